/*
 * Follows a module's current values through their life: generation from the definition and group
 * counts, regeneration after a change of shape, reset, live values from a device, and import of
 * packaged values. Regeneration compares the module's counts with those of the last run, so an
 * unchanged shape is refreshed in place while a new one also prunes the stored presets. Tests
 * therefore change a count first and call xreGenerateCurrentValueList afterwards. Keys are written
 * as hex numbers with one byte each for module type, channel, aux and parameter.
 */
#include "XDSPTestSupport.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/BinaryData.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <model/dsp/XModuleValueImport.h>

namespace
{
    constexpr KavrelObjectID currentValueListGeneration = 800;
    constexpr KavrelObjectID packaged = 65502;   // VEK_USB0, values packaged with the definition

    // Splits the key into its four bytes and adds what identifies the module: device, componentID,
    // definition name and device type. The result depends on the module's state at the call, so
    // those fields must be set before a live value is registered under it.
    juce::int64 proxyKeyOf (XCompilableComponent& module, juce::uint64 device, juce::uint32 key)
    {
        XDSPKavrelParameterID address;
        address.XsetDevicePhysicalID (device);
        address.XsetModulePermID (module.componentID);
        address.XsetModuleDefinitionName (module.XgetModuleDefinitionName());
        address.XsetDSPModType ((unsigned char) (key >> 24));
        address.XsetDSPChannelID ((unsigned char) (key >> 16));
        address.XsetDSPAuxID ((unsigned char) (key >> 8));
        address.XsetDSPParamID ((unsigned char) key);
        address.dspType = module.dspDeviceType;
        return address.XgenerateProxyKey();
    }
}

TEST (XCurrentValueList, OneValuePerParameterInstanceOfTheShape)
{
    XDSPScope scope;
    auto module = XmakeModule (currentValueListGeneration, 2, 3);
    auto* values = module->XgetCurrentValues();
    ASSERT_NE (values, nullptr);
    EXPECT_EQ (values->presetID, 1000);
    // With two channels and three aux places: MODULE 1, CHANNEL 2, AUX 3, AUX_CHNL0 3 and
    // CHANNEL_AUX 2 x 3 = 6, together 15.
    EXPECT_EQ (values->XgetNumValues(), 1 + 2 + 3 + 3 + 6);

    // One key for each policy. 0x00FF0203 is parameter 3 at aux 2 for the whole module (channel
    // FF), 0x00000204 is parameter 4 at aux 2, fixed to channel 0, and 0x00010205 is parameter 5
    // at channel 1, aux 2.
    for (juce::uint32 key : { 0x00FF0001u, 0x00010002u, 0x00FF0203u, 0x00000204u, 0x00010205u })
        EXPECT_TRUE (values->XhasValue ((juce::int32) key)) << juce::String::toHexString ((int) key);

    EXPECT_EQ ((int) XvalueOf (*values, 0x00010205u), 50);
    EXPECT_EQ (module->generatedChannels, 2);
    EXPECT_EQ (module->generatedAux, 3);
    EXPECT_EQ (module->generatedParameters, 7);
}

TEST (XCurrentValueList, AuxCountFromTheBandsWithoutOutputGroups)
{
    XDSPScope scope;
    struct Case { int bands; int aux; };

    for (const auto& c : { Case { 4, 4 }, Case { 0, 1 } })
    {
        // No output groups, so the bands decide. Four bands give 1 + 1 + 4 + 4 + 4 = 14 values;
        // zero bands still leave one aux place and so 5 values. The count is set after the module
        // was made, hence the second generation.
        auto module = XmakeModule (currentValueListGeneration, 1, 0);
        module->numBands = c.bands;
        module->xreGenerateCurrentValueList (false, false, 0);
        EXPECT_EQ (module->generatedAux, c.aux);
        // MODULE + CHANNEL + AUX + AUX_CHNL0 + CHANNEL_AUX with one channel
        EXPECT_EQ (module->XgetCurrentValues()->XgetNumValues(), 1 + 1 + c.aux + c.aux + c.aux) << c.bands;
    }
}

TEST (XCurrentValueList, ANewShapeKeepsValuesAndPrunesStoredPresetsWithoutExtendingThem)
{
    XDSPScope scope;
    struct Case { int from; int to; };

    for (const auto& c : { Case { 2, 3 }, Case { 3, 2 } })
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to));
        auto module = XmakeModule (currentValueListGeneration, c.from, 1);
        // Channel 1 exists in both shapes, so its 77 must survive growing as well as shrinking.
        // Storing to preset 4 before the change gives the pruning something to work on.
        ASSERT_TRUE (module->XsetCurrentValue (0, 1, 0, 2, 77));
        ASSERT_TRUE (module->XsetCurrentValueToPreset (4));
        const auto storedBefore = XkeysOf (*module->XgetPreset (4));

        module->numInGroups = c.to;
        module->xreGenerateCurrentValueList (false, false, 0);
        auto& values = *module->XgetCurrentValues();

        EXPECT_EQ ((int) XvalueOf (values, 0x00010002u), 77);
        // Channel 2 exists only with three input groups; when it is new it starts at the default
        // 20.
        EXPECT_EQ (values.XhasValue (0x00020002), c.to == 3);
        EXPECT_EQ (module->generatedChannels, c.to);

        if (c.to == 3)
        {
            EXPECT_EQ ((int) XvalueOf (values, 0x00020002u), 20);
        }

        const auto stored = XkeysOf (*module->XgetPreset (4));
        EXPECT_FALSE (module->XgetPreset (4)->XhasValue (0x00020002));
        // Growing leaves the stored preset as it was, without the new channel's keys. Going from 3
        // to 2 removes the two keys of channel 2, parameters 2 and 5 at aux 0.
        EXPECT_EQ (stored.size(), c.to == 3 ? storedBefore.size() : storedBefore.size() - 2);

        // The rule behind the pruning: a stored preset holds no key that the current list lacks.
        for (auto key : stored)
            EXPECT_TRUE (values.XhasValue ((juce::int32) key));
    }
}

TEST (XCurrentValueList, InPlaceRegenerationOnlyAddsKeys)
{
    XDSPScope scope;
    auto module = XmakeModule (currentValueListGeneration, 2, 1);
    auto* values = module->XgetCurrentValues();
    values->XsetValue (0x00FF0001, 99);
    values->XremoveValue (0x00000002);
    values->XsetValue (0x7F000000, 5);   // a key the shape does not make stays

    module->xreGenerateCurrentValueList (false, false, 0);
    // The shape did not change, so the list object itself must stay the same; the pointer taken at
    // the start is used again below.
    EXPECT_EQ (module->XgetCurrentValues(), values);
    EXPECT_EQ ((int) XvalueOf (*values, 0x00FF0001u), 99);
    EXPECT_EQ ((int) XvalueOf (*values, 0x00000002u), 20);
    EXPECT_TRUE (values->XhasValue (0x7F000000));

    // The first argument asks for a reset, which puts the tuned 99 back to the default 10.
    module->xreGenerateCurrentValueList (true, false, 0);
    EXPECT_EQ ((int) XvalueOf (*values, 0x00FF0001u), 10);
}

TEST (XCurrentValueList, LiveValuesComeFromTheBoundDevice)
{
    XDSPScope scope;
    XFakeLiveValues live;
    auto module = XmakeModule (currentValueListGeneration, 1, 1);
    // Set before the proxy key is built, because componentID is part of that key.
    module->componentID = 12;
    constexpr juce::uint64 device = 0x0011223344556677ull;
    live.values[{ device, proxyKeyOf (*module, device, 0x00FF0001u) }] = 1234;
    module->XsetCurrentValue (0, 0, 0, 2, 55);

    module->xreGenerateCurrentValueList (false, true, device);
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00FF0001u), 1234);
    // No proxy for the channel value: in place it keeps the design's value,
    // never its default.
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00000002u), 55);

    // The device is left alone in two cases: when no device is bound (id 0) and when a reset is
    // asked for, since defaults then win over live values. The record is cleared first so that it
    // shows these two calls only.
    live.asked.clear();
    module->xreGenerateCurrentValueList (false, true, 0);
    module->xreGenerateCurrentValueList (true, true, device);
    EXPECT_TRUE (live.asked.empty());
}

TEST (XCurrentValueList, LiveValuesReachOnlyNewKeysOfANewShape)
{
    XDSPScope scope;
    XFakeLiveValues live;
    auto module = XmakeModule (currentValueListGeneration, 1, 1);
    constexpr juce::uint64 device = 42;
    module->XsetCurrentValue (0, 0, 0, 2, 55);
    module->numInGroups = 2;
    // The device offers a value for both channels. The list already has channel 0, so its 55 is
    // kept, and only the key added by the second input group takes the live 2.
    live.values[{ device, proxyKeyOf (*module, device, 0x00000002u) }] = 1;
    live.values[{ device, proxyKeyOf (*module, device, 0x00010002u) }] = 2;

    module->xreGenerateCurrentValueList (false, true, device);
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00000002u), 55);
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00010002u), 2);
}

TEST (XCurrentValueList, WithoutADSPDefinitionNothingIsGenerated)
{
    XDSPScope scope;
    XLogCapture log (XLOG_ERROR);
    // An id without a definition still yields a module, but one with no value list, so callers
    // have to expect a null pointer from XgetCurrentValues.
    auto module = XmakeModule (99999, 1, 1);
    EXPECT_EQ (module->XgetCurrentValues(), nullptr);
    module->xreGenerateCurrentValueList (true, false, 0);
    EXPECT_TRUE (log.contains ("XCompilableComponent::xreGenerateCurrentValueList: Module definition not found"));
}

TEST (XCurrentValueList, PackagedValuesReplaceTheDefaults)
{
    XDSPScope scope;
    auto module = XmakeModule (packaged, 2, 0);
    // The packaged file starts the USB volume of channel 0 at -60.
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00000005u), -60);

    XScriptedPrompt prompt;
    juce::String error;
    // Only the count changes here and the list is not regenerated. The file that was taken for two
    // input groups now meets a module with one, and the import reports it through the error text.
    module->numInGroups = 1;
    module->XimportCurrentValueFromResource ("VEK_USB0_Param_xml", error);
    EXPECT_EQ (error, "<292>");

    // Cleared because the text of the previous import would otherwise remain; a resource that does
    // not exist leaves it empty and is no error.
    error.clear();
    module->XimportCurrentValueFromResource ("NoSuchResource_xml", error);
    EXPECT_TRUE (error.isEmpty());
}

TEST (XCurrentValueList, ImportStopsAtTheFirstMismatchingElement)
{
    XDSPScope scope;
    XScriptedPrompt prompt;
    auto module = XmakeModule (currentValueListGeneration, 1, 1);
    auto before = XkeysOf (*module->XgetCurrentValues());

    // The second element names the right definition, but the first does not, and the import ends
    // there. The keys are compared afterwards to show that the list was not rebuilt.
    auto root = juce::parseXML ("<KAVREL>"
                                "<DSP_PARAMETER DSP_DEF_NAME=\"OTHER\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\"/>"
                                "<DSP_PARAMETER DSP_DEF_NAME=\"GEN_TEST\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\">"
                                "<PRESET ID=\"1000\"/></DSP_PARAMETER></KAVREL>");
    EXPECT_EQ (XModuleValueImport::XtakeCurrentValues (*module, *root), XModuleValueImport::XMISMATCH);
    EXPECT_EQ (XkeysOf (*module->XgetCurrentValues()), before);
}

TEST (XCurrentValueList, EmptyPresetSlotsOnlyUpTo199)
{
    XDSPScope scope;
    auto module = XmakeModule (currentValueListGeneration, 1, 1);
    module->xcreateEmptyPreset (199);
    ASSERT_NE (module->XgetPreset (199), nullptr);
    EXPECT_EQ (module->XgetPreset (199)->presetID, 199);
    EXPECT_EQ (module->XgetPreset (199)->owner, module.get());

    // Slot 199 is the last one; the capture begins only now, so the message must come from the
    // request for 200.
    XLogCapture log (XLOG_ERROR);
    module->xcreateEmptyPreset (200);
    EXPECT_TRUE (log.contains ("XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:200"));
}

TEST (XCurrentValueList, EveryShippedDefinitionWithPackagedValuesHasItsResource)
{
    XDSPScope scope;
    int packagedKinds = 0;

    for (auto id : XDefinitionLibraryManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
    {
        auto* dsp = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) id));

        if (dsp == nullptr || ! dsp->XisDefinedParam())
            continue;

        ++packagedKinds;
        int size = 0;
        // The resource name is the definition's name with the suffix appended; getNamedResource
        // returns null for a name it does not know.
        const auto name = dsp->XgetName() + XCompilableComponent::C_definedParamSuffix;
        EXPECT_NE (BinaryData::getNamedResource (name.toRawUTF8(), size), nullptr) << name;
    }

    // Without this the loop would pass even if no definition had packaged values.
    EXPECT_GT (packagedKinds, 0);
}
