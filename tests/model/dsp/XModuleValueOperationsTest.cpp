#include "XDSPTestSupport.h"

namespace
{
    constexpr KavrelObjectID moduleValueOperationsGeneration = 800;
    constexpr KavrelObjectID moduleValueOperationsOperations = 801;
    constexpr KavrelObjectID withoutPresets = 802;
}

TEST (XModuleValueOperations, ParameterRangeInDisplayUnits)
{
    XDSPScope scope;
    auto module = XmakeModule (moduleValueOperationsOperations, 1, 1);
    struct Case { juce::uint8 parameter; double maximum, minimum; int rawMaximum, rawMinimum; const char* unit; };
    const Case cases[] = { { 1, 12.0, -100.0, 120, -1000, "dB" }, { 99, 0, 0, 0, 0, "" } };

    for (const auto& c : cases)
    {
        double maximum = -1, minimum = -1;
        int rawMaximum = -1, rawMinimum = -1;
        juce::String unit ("x");
        module->XgetModuleParameterRange (c.parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
        EXPECT_EQ (maximum, c.maximum);
        EXPECT_EQ (minimum, c.minimum);
        EXPECT_EQ (rawMaximum, c.rawMaximum);
        EXPECT_EQ (rawMinimum, c.rawMinimum);
        EXPECT_EQ (unit, c.unit);
    }
}

TEST (XModuleValueOperations, SettingAValueTellsTheListenersLastFirst)
{
    XDSPScope scope;
    auto module = XmakeModule (moduleValueOperationsGeneration, 1, 1);
    std::vector<XRecordingModuleListener*> order;

    struct Ordered : public XRecordingModuleListener
    {
        Ordered (std::vector<XRecordingModuleListener*>& o) : log (o) {}
        void XcurrentValueUpdatedHandler (unsigned int key, bool all) override
        {
            log.push_back (this);
            XRecordingModuleListener::XcurrentValueUpdatedHandler (key, all);
        }
        std::vector<XRecordingModuleListener*>& log;
    } a (order), b (order);

    module->XaddModuleListener (&a);
    module->XaddModuleListener (&b);
    module->XaddModuleListener (&a);

    EXPECT_TRUE (module->XsetCurrentValue (0, 0, 0, 2, 5));
    EXPECT_EQ (order, (std::vector<XRecordingModuleListener*> { &b, &a }));
    EXPECT_EQ (a.values, (std::vector<std::pair<unsigned int, bool>> { { 0x00000002u, false } }));
    EXPECT_TRUE (module->modified);

    juce::var value;
    EXPECT_TRUE (module->XgetCurrentValue (0, 0, 0, 2, value));
    EXPECT_EQ ((int) value, 5);
    value = 99;
    EXPECT_FALSE (module->XgetCurrentValue (0, 9, 0, 2, value));
    EXPECT_EQ ((int) value, 99);

    module->XapplyDefaultValueToModule();
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00000002u), 20);
    EXPECT_EQ (a.values.back(), (std::pair<unsigned int, bool> { 0u, true }));
}

TEST (XModuleValueOperations, CopyingStoredPresets)
{
    XDSPScope scope;
    auto module = XmakeModule (moduleValueOperationsGeneration, 1, 1);
    ASSERT_TRUE (module->XsetCurrentValueToPreset (5));

    struct Case { juce::uint16 source; bool emptySource; };

    for (const auto& c : { Case { 3, true }, Case { 3, false }, Case { 250, true } })
    {
        module->xcreateEmptyPreset (5);
        module->XgetPreset (5)->XsetValue (0x00FF0001, 1);

        if (! c.emptySource)
            module->xcreateEmptyPreset (c.source);
        else if (c.source < 200)
            module->presets[c.source].reset();

        EXPECT_TRUE (module->XcopyPreset (c.source, 5));
        EXPECT_EQ (module->XgetPreset (5), nullptr);
    }

    module->XsetCurrentValueToPreset (3);
    EXPECT_TRUE (module->XcopyPreset (3, 7));
    EXPECT_EQ (XkeysOf (*module->XgetPreset (7)), XkeysOf (*module->XgetCurrentValues()));
    EXPECT_FALSE (module->XcopyPreset (3, 200));
}

TEST (XModuleValueOperations, StoringIntoPresets)
{
    XDSPScope scope;
    auto noPresets = XmakeModule (withoutPresets, 1, 0);
    EXPECT_TRUE (noPresets->XsetCurrentValueToPreset (2));
    EXPECT_EQ (noPresets->XgetPreset (2), nullptr);

    auto module = XmakeModule (moduleValueOperationsGeneration, 1, 1);
    XLogCapture log (XLOG_ERROR);
    EXPECT_FALSE (module->XsetCurrentValueToPreset (200));
    EXPECT_TRUE (log.contains ("XCompilableComponent::XsetCurrentValueToPreset: Error copying Preset ID:200"));
}

TEST (XModuleValueOperations, NoPresetParametersResetByChannel)
{
    XDSPScope scope;
    auto module = XmakeModule (moduleValueOperationsOperations, 3, 2);
    auto& values = *module->XgetCurrentValues();

    for (auto& entry : values.values)
        entry.second->XsetValue (1);

    XRecordingModuleListener listener;
    module->XaddModuleListener (&listener);
    module->XresetNoPresetValueParamToModule (2);

    // Only the NO_PRESET parameters repeated by channel, at aux 0: "Level" and "Peak".
    for (const auto& [key, value] : values.values)
        EXPECT_EQ ((int) value->value, key == 0x00020004u ? -1000 : key == 0x00020005u ? -500 : 1)
            << juce::String::toHexString ((int) key);

    EXPECT_EQ (listener.values.size(), 1u);
}

TEST (XModuleValueOperations, LimitedPowerCount)
{
    XDSPScope scope;
    auto module = XmakeModule (moduleValueOperationsOperations, 3, 1);
    module->XsetCurrentValue (4, 0, 0, 2, 1);
    module->XsetCurrentValue (4, 1, 0, 2, 1);
    module->XsetCurrentValue (4, 2, 0, 2, 2);
    module->XsetCurrentValue (0, 255, 0, 3, 1);
    module->XsetCurrentValue (0, 255, 0, 7, 1);     // not a LIMIT parameter
    EXPECT_EQ (module->XcheckNumberOfLimitedPowerDSPParameter(), 3);
}

TEST (XModuleValueOperations, TheCopyBufferPastesOnlyOntoTheSameShape)
{
    XDSPScope scope;
    auto source = XmakeModule (moduleValueOperationsGeneration, 2, 1);
    source->XsetCurrentValue (0, 1, 0, 2, 222);
    source->XgetCurrentValues()->XsetValue (0x7F000000, 1);   // a key targets lack
    ASSERT_TRUE (source->XsetCurrentValueToParamCopyBuffer());

    auto& buffer = XCompilableComponent::C_globalModuleParamCopyBuffer();
    EXPECT_EQ (buffer.definitionName, "GEN_TEST");
    EXPECT_EQ (buffer.numChannels, 2);

    auto other = XmakeModule (moduleValueOperationsGeneration, 3, 1);
    EXPECT_FALSE (other->XapplyParamCopyBuffer());
    EXPECT_EQ ((int) XvalueOf (*other->XgetCurrentValues(), 0x00010002u), 20);

    auto same = XmakeModule (moduleValueOperationsGeneration, 2, 1);
    XRecordingModuleListener listener;
    same->XaddModuleListener (&listener);
    EXPECT_TRUE (same->XapplyParamCopyBuffer());
    EXPECT_EQ ((int) XvalueOf (*same->XgetCurrentValues(), 0x00010002u), 222);
    EXPECT_FALSE (same->XgetCurrentValues()->XhasValue (0x7F000000));
    EXPECT_EQ (listener.values, (std::vector<std::pair<unsigned int, bool>> { { 0u, true } }));

    // A second copy replaces the first one's values and identity.
    auto ops = XmakeModule (moduleValueOperationsOperations, 1, 1);
    ASSERT_TRUE (ops->XsetCurrentValueToParamCopyBuffer());
    EXPECT_EQ (buffer.definitionName, "OPS_TEST");
    EXPECT_EQ (XkeysOf (buffer), XkeysOf (*ops->XgetCurrentValues()));
}

TEST (XModuleValueOperations, PresetListingIsOrderedAndSkipsMetersAndNoPresetValues)
{
    XDSPScope scope;
    auto gain = XmakeModule (moduleValueOperationsOperations, 2, 1);
    gain->XsetName ("Gain");
    auto eq = XmakeModule (moduleValueOperationsOperations, 1, 1);
    eq->XsetName ("eq");
    eq->XsetCurrentValueToPreset (0);
    gain->XsetCurrentValueToPreset (0);

    const juce::String device ("Device");
    juce::Array<XModuleValue*> list;
    eq->XfillModulePresetList (list, 0, device);
    gain->XfillModulePresetList (list, 0, device);

    ASSERT_FALSE (list.isEmpty());
    EXPECT_EQ (*list.getFirst()->listing->moduleName, "Gain");
    EXPECT_EQ (*list.getLast()->listing->moduleName, "eq");

    for (int i = 1; i < list.size(); ++i)
    {
        const auto* a = list[i - 1];
        const auto* b = list[i];

        if (*a->listing->moduleName == *b->listing->moduleName)
        {
            EXPECT_LE (a->listing->listingChannel, b->listing->listingChannel);
        }

        EXPECT_NE (b->description.dspParamID, 8);   // the meter
        EXPECT_NE (b->description.dspParamID, 4);   // not held by presets
    }

    auto* mode = list.getFirst();
    for (auto* value : list)
        if (value->description.dspParamID == 7)
            mode = value;

    EXPECT_EQ (mode->listing->displayText, "On");
    EXPECT_EQ (*mode->listing->parameterName, "Mode");
    EXPECT_EQ (mode->listing->ownerName, &device);
}
