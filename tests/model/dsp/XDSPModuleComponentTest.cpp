/*
 * Checks how a DSP module loads, saves, clones and edits its presets, third-party configurations,
 * buffer ids and band count. The load tests share one path: moduleElement saves a fresh module and
 * swaps its PRESET children, dspModuleComponentLoad reads the element into a new module, and the
 * test looks values up by key. A key packs MT, channel, A and parameter into four bytes from high
 * to low, so 0x00FF0001 is parameter 1 on channel 255, the whole module, and 0x00010005 is
 * parameter 5 on channel 1. An XDSPScope is opened in each test before a module is made.
 */
#include "XDSPTestSupport.h"

#include <model/compilable/XDSPComponentEditingAttributes.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/parameters/XUniqueName.h>

namespace
{
    constexpr KavrelObjectID dspModuleComponentGeneration = 800;
    constexpr KavrelObjectID multiBand = 803;

    /** The saved element of a fresh module with its PRESET children replaced
        by presets and its attributes changed by attributes (name, value). */
    std::unique_ptr<juce::XmlElement> moduleElement (int dspType, const juce::String& presets,
                                                     std::vector<std::pair<const char*, const char*>> attributes = {})
    {
        auto module = XmakeModule (dspModuleComponentGeneration, 2, 1, dspType);
        auto element = juce::parseXML (XmoduleText (*module));
        EXPECT_NE (element, nullptr);

        // The search starts again from the element after each removal, because removing with true
        // deletes the child and its link to the next sibling goes with it.
        for (auto* child = element->getChildByName ("PRESET"); child != nullptr; child = element->getChildByName ("PRESET"))
            element->removeChildElement (child, true);

        // The X root lets presets hold no element, one or several, since an XML text needs a
        // single root. An empty string leaves X childless and the module without PRESET children.
        if (auto extra = juce::parseXML ("<X>" + presets + "</X>"))
            while (auto* child = extra->getFirstChildElement())
            {
                // Passing false detaches the child without deleting it, so addChildElement can
                // take ownership. The child must leave extra first, or both trees would own it.
                extra->removeChildElement (child, false);
                element->addChildElement (child);
            }

        // A null value means the attribute is taken out, which lets a test tell a missing
        // attribute from one with an odd value.
        for (auto& [name, value] : attributes)
            if (value == nullptr)
                element->removeAttribute (name);
            else
                element->setAttribute (name, value);

        return element;
    }

    // Reads element into a new module without an owner and checks that XloadXML returns expected.
    // The module is handed back after a refused load too.
    std::unique_ptr<XTestDSPModule> dspModuleComponentLoad (juce::XmlElement& element, bool expected = true)
    {
        auto module = XmakeComponent<XTestDSPModule> (nullptr, dspModuleComponentGeneration);
        EXPECT_EQ (module->XloadXML (&element), expected);
        return module;
    }

    // Parameter 1 defaults to 10 in definition 800, so finding -3 shows the value came from this
    // preset.
    const char* const preset70 = "<PRESET DEF_ID=\"230000\" ID=\"70\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"-3\"/></PRESET>";
}

TEST (XDSPModuleComponent, PresetIDsPlaceTheReadPresets)
{
    XDSPScope scope;

    {
        // With DSP type 0 the preset saved as 70 becomes the current values, which carry id 1000.
        auto module = dspModuleComponentLoad (*moduleElement (0, preset70));
        ASSERT_NE (module->XgetCurrentValues(), nullptr);
        EXPECT_EQ (module->XgetCurrentValues()->presetID, 1000);
        EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00FF0001u), -3);
        EXPECT_EQ (module->generatedChannels, 2);
    }

    {
        // On the main family 70 is an ordinary stored preset.
        auto module = dspModuleComponentLoad (*moduleElement (1, preset70));
        ASSERT_NE (module->XgetPreset (70), nullptr);
        EXPECT_EQ ((int) XvalueOf (*module->XgetPreset (70), 0x00FF0001u), -3);
        // The current values stay at the default 10 here, so preset 70 did not leak into them.
        EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00FF0001u), 10);
    }

    // 200 is the first id past the stored presets: 199 loads in the round trip test below, while
    // 200 makes the whole load fail for both types.
    for (int dspType : { 0, 1 })
    {
        XLogCapture log (XLOG_ERROR);
        dspModuleComponentLoad (*moduleElement (dspType, "<PRESET ID=\"200\"/>"), false);
        EXPECT_TRUE (log.contains ("XCompilableComponent->XloadXML: Invalid Preset id:200"));
    }

    // Two presets with the same id do not fail the load; the one read last wins, so preset 5 holds
    // 2 and not 1.
    auto twice = dspModuleComponentLoad (*moduleElement (1, "<PRESET ID=\"5\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"1\"/></PRESET>"
                                          "<PRESET ID=\"5\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"2\"/></PRESET>"));
    ASSERT_NE (twice->XgetPreset (5), nullptr);
    EXPECT_EQ ((int) XvalueOf (*twice->XgetPreset (5), 0x00FF0001u), 2);
}

TEST (XDSPModuleComponent, AWholeModuleValueOfAPerChannelParameterReachesEachChannelOnLoad)
{
    XDSPScope scope;
    // Saved while parameters 2 and 5 were shared: channel 255. Channel 0 of
    // parameter 5 has a value of its own, which stays.
    auto module = dspModuleComponentLoad (*moduleElement (1,
        "<PRESET ID=\"1000\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"5\" V=\"7\"/><DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"5\" V=\"9\"/>"
        "<DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"4\"/></PRESET>"
        "<PRESET ID=\"5\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"2\" V=\"3\"/></PRESET>"));
    const auto& current = *module->XgetCurrentValues();
    // Channel 0 keeps its own 9 although the channel 255 value 7 comes first in the file, and
    // channel 1, which has none, takes the 7.
    EXPECT_EQ ((int) XvalueOf (current, 0x00000005u), 9);
    EXPECT_EQ ((int) XvalueOf (current, 0x00010005u), 7);
    // Once spread over the channels, the channel 255 entry must be gone, or the parameter would
    // have both a shared and a per-channel value.
    EXPECT_FALSE (current.XhasValue ((juce::int32) 0x00FF0005u));
    // A parameter the module shares keeps its one value.
    EXPECT_EQ ((int) XvalueOf (current, 0x00FF0001u), 4);

    // Stored presets are spread like the current values: the single 3 on channel 255 ends up on
    // channels 0 and 1.
    ASSERT_NE (module->XgetPreset (5), nullptr);
    EXPECT_EQ ((int) XvalueOf (*module->XgetPreset (5), 0x00000002u), 3);
    EXPECT_EQ ((int) XvalueOf (*module->XgetPreset (5), 0x00010002u), 3);
    EXPECT_FALSE (module->XgetPreset (5)->XhasValue ((juce::int32) 0x00FF0002u));
}

TEST (XDSPModuleComponent, WithoutPresetsTheCurrentValuesAreTheDefaults)
{
    XDSPScope scope;
    auto module = dspModuleComponentLoad (*moduleElement (1, {}));
    ASSERT_NE (module->XgetCurrentValues(), nullptr);
    // One term for each of parameters 1 to 5. Parameters 2 and 5 have a value per channel and
    // count twice with two channels, which makes 7 in all.
    EXPECT_EQ (module->XgetCurrentValues()->XgetNumValues(), 1 + 2 + 1 + 1 + 2);
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00FF0001u), 10);

    // Without NUM_IN the module has no input groups, yet values are still generated for one
    // channel.
    auto noChannels = dspModuleComponentLoad (*moduleElement (1, "<PRESET ID=\"1000\"/>", { { "NUM_IN", nullptr } }));
    EXPECT_EQ (noChannels->numInGroups, 0);
    EXPECT_EQ (noChannels->generatedChannels, 1);
}

TEST (XDSPModuleComponent, ValidityAndBandAttributes)
{
    XDSPScope scope;
    struct Case { const char* invalid; bool valid; };

    // Only the exact text TRUE marks a module invalid; lower case and a missing attribute both
    // leave it valid.
    for (const auto& c : { Case { "TRUE", false }, Case { "true", true }, Case { nullptr, true } })
    {
        // NUM_FRQ is removed in all three cases, so the band count must fall back to 0 and not to
        // a number left from the fresh module.
        auto module = dspModuleComponentLoad (*moduleElement (1, {}, { { "INVALID", c.invalid }, { "NUM_FRQ", nullptr } }));
        EXPECT_EQ (module->valid, c.valid);
        EXPECT_EQ (module->bandCount, 0);

        const auto text = XmoduleText (*module, false);
        // NUM_FRQ is written even when it is 0, whereas INVALID appears only for an invalid
        // module.
        EXPECT_TRUE (text.contains (" DSP_TYPE=\"1\" NUM_FRQ=\"0\"")) << text;
        EXPECT_EQ (text.contains (" INVALID=\"TRUE\""), ! c.valid);
    }

    // A fresh multi-band module takes 31 bands from its definition, in both the module's bandCount
    // and its numBands.
    auto bands = XmakeComponent<XTestDSPModule> (nullptr, multiBand);
    EXPECT_EQ (bands->bandCount, 31);
    EXPECT_EQ (bands->numBands, 31);
}

TEST (XDSPModuleComponent, AFullModuleSavesLoadsAndSavesTheSameBytes)
{
    XDSPScope scope;
    auto module = XmakeModule (dspModuleComponentGeneration, 2, 2);
    // The arguments follow the key's byte order: MT 0, channel 1, A 1, parameter 5, then the
    // value. A fractional value is used so the round trip also covers how decimals are written.
    module->XsetCurrentValue (0, 1, 1, 5, 2.5);
    module->XsetCurrentValueToPreset (0);
    module->XsetCurrentValue (0, 255, 0, 1, -7);
    module->XsetCurrentValueToPreset (199);
    // The editing attributes have to be created before the cast below can reach them; -60 gives
    // them content to save.
    ASSERT_NE (module->XcreateEditingAttributes(), nullptr);
    static_cast<XDSPComponentEditingAttributes*> (module->editingAttributes.get())->graphMinimum = -60;

    XUniqueName names;
    unsigned int count = 0;
    // The angle brackets in the name must be escaped on saving and restored on loading for the
    // bytes to match.
    ASSERT_TRUE (module->Xset3rdPartyConfig (0x00FF0001, "Main <gain>", names, count));

    const auto saved = XmoduleText (*module);
    EXPECT_TRUE (saved.startsWith ("\n<COMPONENT DEF_ID=\"800\""));
    EXPECT_TRUE (saved.endsWith ("\n</DSP_3RDPARTY_LIST>\n</COMPONENT>"));
    // The saved order is fixed: current values (1000), stored presets by rising id, then the
    // editing attributes.
    EXPECT_LT (saved.indexOf ("ID=\"1000\""), saved.indexOf ("ID=\"0\""));
    EXPECT_LT (saved.indexOf ("ID=\"0\""), saved.indexOf ("ID=\"199\""));
    EXPECT_LT (saved.indexOf ("ID=\"199\""), saved.indexOf ("<EDIT_ATTR"));

    auto element = juce::parseXML (saved);
    auto reread = dspModuleComponentLoad (*element);
    EXPECT_EQ (XmoduleText (*reread), saved);

    auto clone = XmakeComponent<XTestDSPModule> (nullptr, dspModuleComponentGeneration);
    module->XobjectClone (clone.get(), true);
    // Both sides drop their editing attributes after the clone is made, so this comparison covers
    // everything except them.
    clone->editingAttributes.reset();
    module->editingAttributes.reset();
    EXPECT_EQ (XmoduleText (*clone), XmoduleText (*module));

    // The false argument leaves out the PRESET children only; the third-party list is still
    // written.
    const auto withoutChildren = XmoduleText (*module, false);
    EXPECT_FALSE (withoutChildren.contains ("<PRESET"));
    EXPECT_TRUE (withoutChildren.contains ("<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"1000\">"));
}

TEST (XDSPModuleComponent, OnlyTheFirstThirdPartyListIsRead)
{
    XDSPScope scope;
    auto element = moduleElement (0, {});
    // The lower-case tag is deliberate: the list's name matches in any case, so this first list
    // with 7 is read and the second with 9 is ignored. The release hands ownership to element.
    element->addChildElement (juce::parseXML ("<dsp_3rdparty_list MAX_CONFIG=\"7\"/>").release());
    element->addChildElement (juce::parseXML ("<DSP_3RDPARTY_LIST MAX_CONFIG=\"9\"/>").release());
    auto module = dspModuleComponentLoad (*element);
    ASSERT_NE (module->thirdPartyList, nullptr);
    EXPECT_EQ (module->thirdPartyList->maximumConfigurations, 7);
}

TEST (XDSPModuleComponent, ConfigurationsCountAgainstTheDeviceLimit)
{
    XDSPScope scope;
    struct Case { int dspType; unsigned int limit; };

    for (const auto& c : { Case { 0, 100 }, Case { 1, 1000 } })
    {
        auto module = XmakeModule (dspModuleComponentGeneration, 1, 1, c.dspType);
        XUniqueName names;
        // The count belongs to the caller and starts one short of the limit. For type 0 that is
        // 99: the first configuration raises it to 100 and the second is refused.
        unsigned int count = c.limit - 1;
        EXPECT_TRUE (module->Xset3rdPartyConfig (0x00FF0001, "a", names, count));
        EXPECT_EQ (count, c.limit);
        EXPECT_FALSE (module->Xset3rdPartyConfig (0x00000002, "b", names, count));
        EXPECT_EQ (module->thirdPartyList->maximumConfigurations, (int) c.limit);

        module->modified = false;
        // Setting a key that already has a configuration is an edit, not an addition, so it
        // succeeds at the full count. The name is in use only by this same entry, and the module
        // is still marked modified.
        EXPECT_TRUE (module->Xset3rdPartyConfig (0x00FF0001, "a", names, count));
        EXPECT_TRUE (module->modified);

        // Resetting the count makes room again while "a" stays in the list, so the next steps can
        // test names alone.
        count = 0;
        EXPECT_TRUE (module->Xset3rdPartyConfig (0x00000002, "b", names, count));
        // Renaming to a name held by another key is refused. The rename to "c" then succeeds and
        // gives "b" back to the names.
        EXPECT_FALSE (module->Xset3rdPartyConfig (0x00000002, "a", names, count));
        EXPECT_TRUE (module->Xset3rdPartyConfig (0x00000002, "c", names, count));
        EXPECT_FALSE (names.XisNameUsed ("b"));

        EXPECT_FALSE (module->Xremove3rdPartyConfig (0x00000003, names, count));
        // The key -1 removes all configurations, frees their names and leaves the count at 0. An
        // absent key, as just above, returns false.
        EXPECT_TRUE (module->Xremove3rdPartyConfig (-1, names, count));
        EXPECT_EQ (count, 0u);
        EXPECT_FALSE (names.XisNameUsed ("a"));
        EXPECT_TRUE (module->thirdPartyList->configurations.empty());
    }
}

TEST (XDSPModuleComponent, PoolsServeAudioAndLogicPoints)
{
    XDSPScope scope;
    // General ids from 65520: four of them before the pool is full.
    XUniqueOstrevinAudioIOBufferID audio (0, 0, 65518);
    XUniquePelmorLogicIOBufferID logic;
    // These pointers are static and shared by all components, while the pools are locals of this
    // test. The guard below clears them before the pools are destroyed, on an early exit too.
    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
    const juce::ScopeGuard done { [] { XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
                                       XCompilableComponent::C_logicIOBufferSequencePtr = nullptr; } };

    auto module = XmakeModule (dspModuleComponentGeneration, 1, 1);
    juce::uint16 highestAudio = 0, highestLogic = 0;

    for (juce::uint16 id = 65520; id <= 65523; ++id)
        EXPECT_EQ (module->XgetNextIOBuffer (XIOTYPE_LOCAL_AUDIO, highestAudio, highestLogic), id);

    // Each granted id also raises the caller's highest value, passed by reference.
    EXPECT_EQ (highestAudio, 65523);

    {
        XLogCapture log (XLOG_ERROR);
        // An exhausted pool gives 65535 and logs an error, and the highest value rises to 65535
        // with it.
        EXPECT_EQ (module->XgetNextIOBuffer (XIOTYPE_LOCAL_AUDIO, highestAudio, highestLogic), 65535);
        EXPECT_EQ (highestAudio, 65535);
        EXPECT_TRUE (log.contains ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));
    }

    // A released id can be handed out again, so the full pool serves 65523 once more.
    module->XreleaseIOBuffer (XIOTYPE_LOCAL_AUDIO, 65523);
    EXPECT_EQ (module->XgetNextIOBuffer (XIOTYPE_LOCAL_AUDIO, highestAudio, highestLogic), 65523);

    // Control points draw from the logic pool, so it is highestLogic that follows the id.
    const auto control = module->XgetNextIOBuffer (XIOTYPE_LOCAL_CONTROL, highestAudio, highestLogic);
    EXPECT_TRUE (logic.XgetLargestIOBufferID() > control);
    EXPECT_EQ (highestLogic, control);
    EXPECT_EQ (module->XgetEmptyInputIOBuffer (XIOTYPE_LOCAL_LOGIC, highestAudio, highestLogic), logic.XgetEmptyInputIOBufferID());

    XLogCapture log (XLOG_ERROR);
    // Only local point types are served from the pools; a system type gets 0 and a logged error.
    EXPECT_EQ (module->XgetNextIOBuffer (XIOTYPE_SYSTEM_AUDIO, highestAudio, highestLogic), 0);
    EXPECT_TRUE (log.contains ("XDSPModuleComponent::XgetNextIOBuffer: Invalid point type!"));
}

TEST (XDSPModuleComponent, BandEditsRegenerateAndAskForResources)
{
    XDSPScope scope;
    auto module = XmakeModule<XTestDSPModule> (multiBand, 1, 0);
    XRecordingModuleListener listener;
    module->XaddResourceListener (&listener);
    module->XaddModuleListener (&listener);

    juce::var bands (15);
    EXPECT_TRUE (module->XupdatePropertyAttributes (KPROP_NUM_OF_BANDS, bands));
    EXPECT_EQ (module->numBands, 15);
    // With one channel there is one value per band, so going from 31 to 15 bands must rebuild the
    // current values to 15. The resource listener is told once and the band listener not at all.
    EXPECT_EQ (module->XgetCurrentValues()->XgetNumValues(), 15);
    EXPECT_EQ (listener.resources.size(), 1u);
    EXPECT_TRUE (listener.bands.empty());

    juce::var taps (3);
    EXPECT_TRUE (module->XupdatePropertyAttributes (KPROP_NUMBER_OF_TAPS, taps));
    // A tap count takes the other route: the new number, 3, is passed to the module listener.
    EXPECT_EQ (listener.bands, (std::vector<unsigned int> { 3 }));
    EXPECT_TRUE (module->modified);
}

TEST (XDSPModuleComponent, ConfigurationListingOrdersAndDescribesEntries)
{
    XDSPScope scope;
    XUniqueName names;
    unsigned int count = 0;

    auto eq = XmakeModule (801, 3, 1);
    eq->XsetName ("eq");
    eq->componentID = 4;
    auto gain = XmakeModule (801, 3, 1);
    gain->XsetName ("Gain");
    // Channel 2 is added before channel 1, so the expected order can't come from insertion.
    ASSERT_TRUE (eq->Xset3rdPartyConfig ((juce::int32) XModuleValue::XmakeKey (0, 2, 0, 1), "eq 2", names, count));
    ASSERT_TRUE (eq->Xset3rdPartyConfig ((juce::int32) XModuleValue::XmakeKey (0, 1, 0, 1), "eq 1", names, count));
    ASSERT_TRUE (gain->Xset3rdPartyConfig ((juce::int32) XModuleValue::XmakeKey (0, 255, 0, 7), "mode", names, count));
    ASSERT_TRUE (gain->Xset3rdPartyConfig ((juce::int32) XModuleValue::XmakeKey (1, 255, 0, 8), "meter", names, count));

    const juce::String device ("Processor");
    juce::Array<XDSP3rdPartyConfigData*> list;
    int position = 0;
    eq->XfillModule3rdPartyControlConfigList (list, position, 9, device);
    gain->XfillModule3rdPartyControlConfigList (list, position, 9, device);

    ASSERT_EQ (list.size(), 4);
    EXPECT_EQ (position, 4);
    juce::StringArray order;

    for (auto* config : list)
        order.add (config->name);

    // Gain's entries precede those of eq although eq was listed first. Within Gain, mode (MT 0)
    // comes before meter (MT 1), and within eq, channel 1 before channel 2.
    EXPECT_EQ (order.joinIntoString (","), "mode,meter,eq 1,eq 2");

    auto* mode = list[0];
    // This compares addresses: the entry points at the caller's string, which must therefore
    // outlive the entry's use.
    EXPECT_EQ (mode->deviceName, &device);
    EXPECT_EQ (mode->deviceProjectID, 9);
    EXPECT_EQ (*mode->parameterName, "Mode");
    EXPECT_EQ (mode->maximumText, "On");
    EXPECT_EQ (mode->minimumText, "Off");
    EXPECT_EQ (mode->aux, 0);
    EXPECT_FALSE (mode->meter);
    EXPECT_TRUE (list[1]->meter);

    auto* first = list[2];
    EXPECT_EQ (first->channel, 1);
    EXPECT_EQ (first->moduleComponentID, 4);
    // The raw maximum 120 is shown as 12.0, so this parameter's raw value counts tenths.
    EXPECT_EQ (first->rawMaximum, 120);
    EXPECT_EQ (first->maximumText, "12.0");

    // A later listing renumbers but keeps what was recorded.
    list.clear();
    // The position passed in is the last one used, so the first entry listed after 10 gets 11.
    // Clearing the list does not delete the entries, and first stays usable.
    position = 10;
    eq->XsetName ("EQ");
    eq->XfillModule3rdPartyControlConfigList (list, position, 3, device);
    EXPECT_EQ (first->listPosition, 11);
    EXPECT_EQ (first->deviceProjectID, 9);
    // The name is reached through a pointer and so shows the module's new name, while the project
    // id stays 9 although 3 was passed.
    EXPECT_EQ (*first->moduleName, "EQ");
}

TEST (XDSPModuleComponent, OnlyTheConfigurableEchoCancellerOffersModifyConfig)
{
    XDSPScope scope;

    for (KavrelObjectID id : { (KavrelObjectID) 151, (KavrelObjectID) 150, (KavrelObjectID) 801 })
    {
        SCOPED_TRACE (id);
        auto module = XmakeModule (id, 1, 1);
        ASSERT_NE (module, nullptr);

        XPropertyDataList list;
        EXPECT_TRUE (module->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (list.entries[KPROP_MODIFY_CONFIG].present, id == 151);

        if (id == 151)
        {
            EXPECT_EQ (list.entries[KPROP_MODIFY_CONFIG].value.toString(), "Modify Config");
        }
    }
}

TEST (XDSPModuleComponent, BandSelectionPropertiesByDefinition)
{
    XDSPScope scope;
    struct Case { KavrelObjectID id; KavrelPropertyID band; bool options; bool coefficientWords; };
    const Case cases[] = {
        { multiBand, KPROP_NUM_OF_BANDS, true, false },
        { 125, KPROP_NUM_OF_GROUPS, true, false },
        { 65, KPROP_NUMBER_OF_TAPS, false, false },
        { 66, KPROP_NUMBER_OF_TAPS, false, true },
        { dspModuleComponentGeneration, KPROP_NUM_OF_BANDS, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto module = XmakeModule (c.id, 1, 1);
        const bool multi = module->XgetDSPModuleDefinition()->XisMultiFrequency();

        // The expected tap count comes from the size of this block: 12 bytes at 4 bytes per
        // coefficient give 3. It must be set before the properties are loaded.
        if (c.coefficientWords)
            module->XsetCurrentValue (0, 255, 0, 6, juce::var (juce::MemoryBlock (12)));

        XPropertyDataList list;
        EXPECT_TRUE (module->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (list.entries[c.band].present, multi);

        // A definition without multiple frequencies has no band property, so there is no entry to
        // look into further.
        if (! multi)
            continue;

        EXPECT_EQ ((int) list.entries[c.band].value, module->bandCount);
        EXPECT_EQ (list.entries[c.band].hasOptions, c.options);
        EXPECT_EQ (list.entries[KPROP_NUM_OF_TAPS_IN_COEF_DATA].present, c.coefficientWords);

        // The custom FIR's coefficient loader is a button named from the label table.
        EXPECT_EQ (list.entries[KPROP_LOAD_COEFFICIENTS].present, c.coefficientWords);

        if (c.coefficientWords)
        {
            EXPECT_EQ (list.entries[KPROP_LOAD_COEFFICIENTS].value.toString(), "Load Coefficients");
            EXPECT_EQ ((int) list.entries[KPROP_NUM_OF_TAPS_IN_COEF_DATA].value, 3);
            EXPECT_TRUE (list.entries[KPROP_NUM_OF_TAPS_IN_COEF_DATA].readOnly);
        }
    }
}
