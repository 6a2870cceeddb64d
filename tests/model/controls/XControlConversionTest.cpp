/*
 * Checks how numbers travel between the device, the control's integer value and the text on
 * screen. The first tests call the arithmetic rules directly; later ones send values through
 * controls with maker, third-party and generic bindings, and the last links a delay to the
 * selector of its unit. XupdateNetworkDSPValue goes from the UI value to dspValue, and
 * xupdateObjectDSPValue comes back from the device to displayRawValue. Conversions use the cached
 * binding or definition, so a binding inserted straight into parameterIDs needs
 * XupdateDSPParameterCache before a value is sent.
 */
#include "XControlTestSupport.h"

#include <model/controls/XControlValueRules.h>
#include <model/controls/XDelayUnitRules.h>

#include <gtest/gtest.h>

using Rules = XControlValueRules;

//==============================================================================
TEST (XControlValueRules, LinearMapComputesWideAndTruncatesTowardZero)
{
    struct Case
    {
        int value, fromMin, fromMax, toMin, toMax, expected;
    };

    // The offset from fromMin is multiplied by the target span before the division, so 50 becomes
    // 127 and comes back as 49: a round trip may lose one. Values outside the source range are
    // extrapolated, not clamped (-50 gives -127). The fourth row multiplies two spans of
    // 4294967294, beyond signed 64 bits, and must still end exactly on the target maximum.
    const std::vector<Case> cases = {
        { 50, 0, 100, 0, 255, 127 },           // 12750 / 100
        { 127, 0, 255, 0, 100, 49 },           // back: 12700 / 255
        { -50, 0, 100, 0, 255, -127 },         // toward zero, not down
        { 2147483647, -2147483647, 2147483647, -2147483647, 2147483647, 2147483647 },
        { -2147483647, -2147483647, 2147483647, 0, 255, 0 },
        { 5, 3, 3, 10, 20, 10 },               // an empty source range gives the target minimum
        { 2147483647, 0, 1, 0, 2147483647, 1 },      // (2^31 - 1)^2 kept in 32 bits
    };

    for (const auto& c : cases)
        EXPECT_EQ (Rules::XmapLinear (c.value, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected)
            << c.value << " " << c.fromMin << ".." << c.fromMax << " -> " << c.toMin << ".." << c.toMax;
}

TEST (XControlValueRules, StepSnapWorksOnlyInsideTheLimitsAndWithARealStep)
{
    struct Case
    {
        int v;
        juce::int64 lower, upper, step;
        int expected;
    };

    // Steps count from the lower limit and round down: from -11 in steps of 3, -5 lies two steps
    // up and stays, though it is no multiple of 3. Values on or outside a limit pass unchanged, as
    // they do with a step of zero or less. In the row with the huge step the distance is
    // 4294967293, which needs 64 bits; one whole step fits, giving 0.
    const std::vector<Case> cases = {
        { 12, 0, 100, 5, 10 },
        { 99, 0, 100, 5, 95 },
        { 100, 0, 100, 5, 100 },
        { 104, 0, 100, 5, 104 },
        { 0, 0, 100, 5, 0 },
        { 7, 0, 100, 0, 7 },
        { 7, 0, 100, -3, 7 },
        { 2147483646, -2147483647, 2147483647, 2147483647, -2147483647 + 2147483647 },
        { -5, -11, 0, 3, -5 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Rules::XsnapToStep (c.v, c.lower, c.upper, c.step), c.expected) << c.v << " step " << c.step;

    // The larger step wins, except that 2147483647 as the first argument gives way to the second.
    EXPECT_EQ (Rules::XeffectiveStep (2147483647, 5), 5);
    EXPECT_EQ (Rules::XeffectiveStep (3, 5), 5);
    EXPECT_EQ (Rules::XeffectiveStep (10, 5), 10);
    EXPECT_EQ (Rules::XeffectiveStep (0, 5), 5);
    EXPECT_EQ (Rules::XeffectiveStep (-2, 5), 5);
}

TEST (XControlValueRules, DecimalScaleOnlyForOneToFourDecimals)
{
    EXPECT_DOUBLE_EQ (Rules::XscaleToDisplay (1234, 0), 1234.0);
    EXPECT_DOUBLE_EQ (Rules::XscaleToDisplay (1234, 2), 12.34);
    EXPECT_DOUBLE_EQ (Rules::XscaleToDisplay (1234, 4), 0.1234);
    EXPECT_DOUBLE_EQ (Rules::XscaleToDisplay (1234, 5), 1234.0);
    EXPECT_DOUBLE_EQ (Rules::XscaleFromDisplay (1.5, 3), 1500.0);
    // Halves go up, toward positive infinity: -0.5 gives 0 and -0.6 gives -1. Huge values saturate
    // and NaN gives 0, because converting either to int directly is undefined in C++.
    EXPECT_EQ (Rules::XroundHalfUp (-0.5), 0);
    EXPECT_EQ (Rules::XroundHalfUp (-0.6), -1);
    EXPECT_EQ (Rules::XroundHalfUp (1e300), 2147483647);
    EXPECT_EQ (Rules::XroundHalfUp (std::nan ("")), 0);
}

//==============================================================================
TEST (XControlConversion, MakerParameterRoundsHalfUpAndRespectsItsRange)
{
    XControlScope scope;
    auto control = XmakeBoundControl (1);   // PRECISION 1, -1000 .. 100

    struct Case
    {
        double display;
        int expectedRaw;          // of the checked conversion
        int expectedDSP;          // dspValue afterwards
    };

    // The rows share one control and depend on their order. 9.96 scales to 99.6 and rounds to 100;
    // 10.06 becomes 101, above the maximum, so dspValue keeps the 100 of the row before. In the
    // same way -100.06 becomes -1001 and leaves -1000.
    const std::vector<Case> cases = {
        { 9.96, 100, 100 },
        { 10.06, 100, 100 },      // raw 101 is outside: value unchanged
        { -0.04, 0, 0 },
        { -0.06, -1, -1 },
        { -100.0, -1000, -1000 },
        { -100.06, -1000, -1000 },
    };

    for (const auto& c : cases)
    {
        control->XconvertDisplayDoubleToDSPRawValue (c.display);
        EXPECT_EQ ((int) control->dspValue, c.expectedDSP) << c.display;
        // An out-of-range result makes the checked conversion return the present displayRawValue,
        // so that field is first brought level with dspValue.
        control->displayRawValue = control->dspValue;
        EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (c.display), c.expectedRaw) << c.display;
    }

    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (10.06), 101);
    EXPECT_DOUBLE_EQ (control->XconvertDisplayRawValueToDisplayDouble (-15), control->parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (-15));
}

TEST (XControlConversion, ThirdPartyMapsLinearlyAndScalesByItsDecimals)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->controlKind = 2;
    control->uiMin = 0;
    control->uiMax = 100;
    auto* binding = new XDSP3rdPartyParameterID();
    binding->dspMin = 0;
    binding->dspMax = 255;
    binding->dspDecimals = 1;
    binding->dspUnit = "%";
    control->parameterIDs.add (binding);
    control->XupdateDSPParameterCache();
    ASSERT_EQ (control->thirdPartyParameterCache, binding);

    juce::var fromDevice (127);
    control->xupdateObjectDSPValue (fromDevice);
    EXPECT_EQ (control->displayRawValue, 49);

    // 50 * 255 / 100 truncates to 127 for the device, while the display divides the raw 50 by 10
    // for its one decimal and shows 5.0.
    control->XupdateNetworkDSPValue (50);
    EXPECT_EQ ((int) control->dspValue, 127);
    EXPECT_DOUBLE_EQ (control->displayValue, 5.0);
    EXPECT_TRUE (control->displayString.endsWith ("%"));
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (4.86), 49);
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (10.1), 50);    // 101 is outside 0..100
    EXPECT_EQ (control->XgetDSPDisplayStringFromDSPValue (255), "100");
    binding->valueFormat = THIRD_PARTY_VALUE_DECIMAL;
    EXPECT_EQ (control->XgetDSPDisplayStringFromDSPValue (255), "10.0");
    EXPECT_DOUBLE_EQ (control->XconvertDSPtoDoubleDisplayValue (255), 10.0);
}

TEST (XControlConversion, GenericValueTableWinsOverTheLinearMap)
{
    XControlScope scope;
    XTestValueTable table;
    auto control = XmakeControl();
    control->XcreateInitialGenericControlParameter();
    control->uiMin = 0;
    control->uiMax = 10;
    auto* binding = control->genericParameterCache;
    ASSERT_NE (binding, nullptr);
    binding->dspMin = 0;
    binding->dspMax = 100;
    binding->valueTable = &table;

    // The table sends 1 to 16 where the linear map would give 10. For 2 there is no entry, so the
    // linear 2 * 100 / 10 = 20 applies.
    control->XupdateNetworkDSPValue (1);
    EXPECT_EQ ((int) control->dspValue, 16);
    control->XupdateNetworkDSPValue (2);
    EXPECT_EQ ((int) control->dspValue, 20);

    juce::var sixteen (16);
    control->xupdateObjectDSPValue (sixteen);
    EXPECT_EQ (control->displayRawValue, 1);
    juce::var fifty (50);
    control->xupdateObjectDSPValue (fifty);
    EXPECT_EQ (control->displayRawValue, 5);
}

TEST (XControlConversion, GenericBindingReadFromAFileConvertsThroughItsProtocolTable)
{
    XControlScope scope;
    // The library has to be loaded before a control is read, because reading already connects the
    // binding to the table. The text maps device value 16 to UI value 1 with the name Low, and
    // message 11 refers to that table.
    ASSERT_TRUE (scope.libraries.manager.genericProtocolLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"2000005\" NAME=\"Tabled\">"
        "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"16\" UI=\"1\" DS=\"Low\"/></VALUE_TABLE>"
        "<MSG ID=\"10\"/><MSG ID=\"11\" LOOKUP_TABLE=\"0\"/>"
        "</DEFINITION></LIBRARY></KAVREL>"));
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (2000005));
    ASSERT_NE (protocol, nullptr);

    // Only ids of generic protocols are looked up: 830 is the fixture's DSP module.
    struct Case { const char* protocolID; bool table; };
    const Case cases[] = {
        { "2000005", true },
        { "2000099", false },
        { "830",     false },
        { "4000001", false },
    };

    for (const auto& c : cases)
    {
        bool ok = false;
        auto control = XreadControl (juce::String ("<COMPONENT DEF_ID=\"112000\" GENERIC=\"TRUE\">"
                                                   "<GENERIC_CONTROL IP=\"127.0.0.2\" PROTOCOL=\"") + c.protocolID
                                         + "\" WRITE_MSG_ID=\"10\" READ_MSG_ID=\"11\" DSP_MAX=\"100\" DSP_MIN=\"0\">"
                                           "</GENERIC_CONTROL></COMPONENT>", &ok);
        ASSERT_TRUE (ok) << c.protocolID;
        auto* binding = control->genericParameterCache;
        ASSERT_NE (binding, nullptr) << c.protocolID;
        // Compares addresses: the binding points at the table held by the protocol definition, not
        // at a copy, so the definition must outlive the binding's use of it.
        EXPECT_EQ (binding->valueTable, c.table ? protocol->XgetLookupTable (10, 0, 11, 0) : nullptr) << c.protocolID;

        if (! c.table)
            continue;

        control->uiMin = 0;
        control->uiMax = 10;
        control->XupdateNetworkDSPValue (1);
        EXPECT_EQ ((int) control->dspValue, 16);
        EXPECT_EQ (binding->XconvertUIRawToUIString (1), "Low");
        control->XupdateNetworkDSPValue (2);
        EXPECT_EQ ((int) control->dspValue, 20);

        juce::var sixteen (16);
        control->xupdateObjectDSPValue (sixteen);
        EXPECT_EQ (control->displayRawValue, 1);
    }
}

TEST (XControlConversion, EqualRangesGiveTheTargetMinimum)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->controlKind = 2;
    // Both ranges are a single value, so the linear map would have a span of zero to divide by.
    // Each direction must return its target minimum instead: 40 toward the device and 7 back, even
    // for 99.
    control->uiMin = control->uiMax = 7;
    auto* binding = new XDSP3rdPartyParameterID();
    binding->dspMin = binding->dspMax = 40;
    control->parameterIDs.add (binding);
    control->XupdateDSPParameterCache();

    control->XupdateNetworkDSPValue (7);
    EXPECT_EQ ((int) control->dspValue, 40);
    juce::var fromDevice (99);
    control->xupdateObjectDSPValue (fromDevice);
    EXPECT_EQ (control->displayRawValue, 7);
}

TEST (XControlConversion, DynamicNamesReplaceNonEmptyEntries)
{
    XControlScope scope;
    auto control = XmakeBoundControl (1);
    control->hasDynName = true;
    control->dynDisplayNames = { "First", "", "Third" };

    // dynDisplayNames is indexed by raw value. Index 1 is an empty entry and 3 lies past the end;
    // both fall back to the definition's text with its unit.
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (0), "First");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (1), control->parameterDefinition->XconvertRawValueToDisplayString (1) + "dB");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (2), "Third");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (3), control->parameterDefinition->XconvertRawValueToDisplayString (3) + "dB");

    // The string getters carry the unit whatever showUnit says; the cached text follows it.
    control->showUnit = false;
    EXPECT_TRUE (control->XgetDSPDisplayStringFromDSPValue (5).endsWith ("dB"));
    control->XforceUpdateDisplayString();
    EXPECT_FALSE (control->displayString.endsWith ("dB"));
}

TEST (XControlConversion, WithoutACacheTheControlFallsBackToItsOwnValue)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->displayRawValue = 42;
    control->displayValue = 4.2;

    // With no cache there is no scale to apply. Typed input is ignored and the current raw 42
    // returned; the way to the device gives -1, raw to display gives 0.0, and a device value gives
    // the control's own 4.2.
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (9.0), 42);
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (9.0), 42);
    EXPECT_DOUBLE_EQ (control->XconvertDisplayRawValueToDisplayDouble (9), 0.0);
    EXPECT_DOUBLE_EQ (control->XconvertDSPtoDoubleDisplayValue (9), 4.2);
    EXPECT_EQ ((int) control->XconvertDisplayDoubleToDSPRawValue (9.0), -1);
    EXPECT_TRUE (control->XgetDSPDisplayStirngFromDisplayRawValue (1).isEmpty());
    EXPECT_TRUE (control->XgetDSPDisplayStringFromDSPValue (1).isEmpty());
    EXPECT_EQ (&control->XgetParameterStringList(), &XControlBaseComponent::C_emptyStringArray);
}

//==============================================================================
TEST (XDelayUnitRules, SampleCountsReadInEachUnitAndBack)
{
    using Unit = XDelayUnitRules;

    struct Case
    {
        const char* name;
        juce::int64 samples;
        const char* text;
        double typed;
        int typedSamples;
    };

    // The rows imply 48000 samples per second: 480 samples are 10 ms, and sound at 343 m/s covers
    // 3.43 m or 11.25 ft in that time. Text has two decimals for ms and ft and three for m. Typed
    // values round to whole samples, so 0.01 ms becomes 0.
    const std::vector<Case> cases = {
        { "samples", 480, "480", 10.0, 10 },
        { "ms", 480, "10.00", 10.0, 480 },
        { "ms", 1, "0.02", 0.01, 0 },           // 0.48 samples rounds down
        { "ms", 96000, "2000.00", 2000.0, 96000 },
        { "m", 480, "3.430", 10.0, 1399 },      // 10 m / 343 m/s = 1399.4 samples
        { "ft", 480, "11.25", 10.0, 427 },      // 3.048 m = 426.5 samples, halves up
    };

    for (const auto& c : cases)
    {
        XDelayUnitRules::Unit unit;
        ASSERT_TRUE (Unit::XunitOfName (c.name, unit)) << c.name;
        EXPECT_EQ (Unit::XunitName (unit), juce::String (c.name));
        EXPECT_EQ (Unit::Xtext (c.samples, unit), juce::String (c.text)) << c.name;
        EXPECT_EQ (Unit::XtoSamples (c.typed, unit), c.typedSamples) << c.name;
    }

    XDelayUnitRules::Unit unit;
    EXPECT_FALSE (Unit::XunitOfName ("dB", unit));
    EXPECT_FALSE (Unit::XunitOfName ("", unit));
}

TEST (XControlConversion, ADelayOnlineReadsAndTakesTheUnitItsSelectorChoosesWhileTheDeviceKeepsSamples)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto delay = XmakeBoundControl (7);
    auto selector = XmakeBoundControl (8);
    auto gain = XmakeBoundControl (1);
    ASSERT_TRUE (delay->xremapAllDSPProxy());
    ASSERT_TRUE (selector->xremapAllDSPProxy());
    auto* delayProxy = seam.proxyFor (0, *delay->parameterIDs[0]);
    auto* unitProxy = seam.proxyFor (0, *selector->parameterIDs[0]);
    ASSERT_NE (delayProxy, nullptr);
    ASSERT_NE (unitProxy, nullptr);

    XControlBaseComponent::XlinkDisplayUnitSelectors ({ delay.get(), selector.get(), gain.get() });
    EXPECT_EQ (delay->XgetDisplayUnitSource(), selector.get());
    EXPECT_EQ (gain->XgetDisplayUnitSource(), nullptr);

    delayProxy->report (480);
    delayProxy->deliver();
    unitProxy->report (1);
    unitProxy->deliver();
    // The selector's value picks the unit: 1 is samples, 0 milliseconds and 3 metres.
    EXPECT_EQ (delay->XgetDisplayString(), "480samples");

    // The device answers with another unit: the delay reads in it at once.
    XRecordingControlListener views;
    delay->XaddControlComponentListener (&views);
    unitProxy->report (0);
    unitProxy->deliver();
    EXPECT_EQ (delay->XgetDisplayString(), "10.00ms");
    // The delay's raw value has not changed, yet its listeners must be told, because the text they
    // show has.
    EXPECT_GT (views.valueEvents, 0);

    // The user picks metres and types 10: the device is sent samples.
    selector->XupdateNetworkDSPValue (3);
    EXPECT_EQ (delay->XgetDisplayString(), "3.430m");
    EXPECT_EQ (delay->XgetDSPDisplayStirngFromDisplayRawValue (4800), "34.300m");
    // 10 m is 1399.4 samples and the device takes whole ones, so it is sent 1399. Read back, 1399
    // * 343 / 48000 is 9.997, which is why the text differs from the 10 typed.
    delay->XupdateNetworkDSPValue (delay->XconvertDisplayDoubleToDisplayRawValue (10.0));
    ASSERT_FALSE (delayProxy->writes.empty());
    EXPECT_EQ ((int) delayProxy->writes.back().value, 1399);
    EXPECT_EQ (delay->XgetDisplayString(), "9.997m");

    // The selector going away leaves the delay in samples.
    selector.reset();
    // Destroying the selector has to clear the link, or the delay would ask a destroyed object for
    // its unit at the next text update.
    EXPECT_EQ (delay->XgetDisplayUnitSource(), nullptr);
    delay->XforceUpdateDisplayString();
    EXPECT_EQ (delay->XgetDisplayString(), "1399samples");
    // views was declared after delay and is destroyed first, so it must be taken off the listener
    // list while it still exists.
    delay->XremoveControlComponentListener (&views);
}
