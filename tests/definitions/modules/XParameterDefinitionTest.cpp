/*
 * Loads parameter definitions from one-element XML strings and checks what is derived from the
 * attributes: defaults, choice lists, display format and converted values. parameterDefinitionLoad
 * parses the string, loads a new definition and compares the returned ID, after which a test reads
 * the getters. The expected values depend on how attributes combine, so a changed default for
 * range, step or precision shifts results in several tests at once.
 */
#include <definitions/modules/XParameterDefinition.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Definition defaults to the base type and is named explicitly for derived ones. An element
    // without an ID attribute loads with the result 0, hence the default of expectedID. The check
    // is EXPECT_EQ because the ASSERT macros of GoogleTest need a function returning void.
    template <class Definition = XParameterDefinition>
    std::unique_ptr<Definition> parameterDefinitionLoad (const juce::String& attributes, juce::uint32 expectedID = 0)
    {
        // The attribute text is pasted in unescaped, so it must already be well-formed XML. The
        // element dies when this function returns, before a test calls the getters.
        auto e = juce::parseXML ("<DSP_PARAMETER " + attributes + "/>");
        auto d = std::make_unique<Definition>();
        EXPECT_EQ (d->XloadXML (e.get()), expectedID) << attributes;
        return d;
    }
}

TEST (XParameterDefinition, LoadsWithoutIDAndTakesDefaults)
{
    // The capture has to exist before the load, or the check at the end of this block could not
    // notice a message about the missing ID.
    XLogCapture log;
    auto d = parameterDefinitionLoad ("NAME=\"Gain\" DESC=\"g\" CAT1=\"c\"");
    EXPECT_TRUE (d->XisIDOptional());
    EXPECT_EQ (d->XgetName(), "Gain");
    EXPECT_EQ (d->XgetCategory1(), "c");
    EXPECT_EQ (d->XgetMaximum(), 1);
    EXPECT_EQ (d->XgetMinimum(), 0);
    EXPECT_EQ (d->XgetStep(), 1);
    // Without range attributes the range is 0 to 1 in steps of 1, which gives two choices. The
    // numbers are the raw values plus one: 0 becomes 1 and 1 becomes 2.
    EXPECT_EQ (d->XgetValueTexts(), juce::StringArray ({ "0", "1" }));
    EXPECT_EQ (d->XgetValueNumbers(), juce::Array<int> ({ 1, 2 }));
    EXPECT_TRUE (d->XgetDefaultValue().isInt());
    EXPECT_EQ ((int) d->XgetDefaultValue(), 0);
    EXPECT_EQ (d->XgetDuplicatePolicy(), XParameterDefinition::XDUP_NONE);
    EXPECT_FALSE (log.contains ("Cannot find definition ID"));

    auto withID = parameterDefinitionLoad ("ID=\"42\" UNIT=\"dB\" NOREAD=\"TRUE\" NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\"", 42);
    EXPECT_EQ (withID->XgetUnit(), "dB");
    EXPECT_TRUE (withID->XisNoRead());
    EXPECT_TRUE (withID->XisNonCurrentValue());
    EXPECT_TRUE (withID->XisNoPreset());
}

TEST (XParameterDefinition, ChoiceListFromTheRange)
{
    // The count is (max - min) / step + 1. From 0 to 19 that is 20 entries, still listed; 0 to 20
    // would be 21, and the list stays empty. A negative minimum, a precision above 0, a step of 0
    // or less, or a minimum above the maximum gives no list either. The last row holds 2147483640
    // and 2147483645; the next step would pass the largest int, so the walk must end without
    // overflowing.
    const struct { const char* attributes; int count; } cases[] = {
        { "D_MIN=\"0\" D_MAX=\"19\" D_STEP=\"1\"", 20 },
        { "D_MIN=\"0\" D_MAX=\"20\" D_STEP=\"1\"", 0 },
        { "D_MIN=\"-10\" D_MAX=\"10\" D_STEP=\"5\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"1\" PRECISION=\"1\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"0\"", 0 },
        { "D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"-1\"", 0 },
        { "D_MIN=\"5\" D_MAX=\"2\" D_STEP=\"1\"", 0 },
        { "D_MIN=\"2147483640\" D_MAX=\"2147483647\" D_STEP=\"5\"", 2 },
    };

    // Texts and numbers run in parallel, so both must have the same length, also when no list is
    // made.
    for (auto& c : cases)
    {
        auto d = parameterDefinitionLoad (c.attributes);
        EXPECT_EQ (d->XgetValueTexts().size(), c.count) << c.attributes;
        EXPECT_EQ (d->XgetValueNumbers().size(), c.count) << c.attributes;
    }

    // The numbers follow the values and not the positions: 3, 6 and 9 give 4, 7 and 10, where
    // positions would give 1, 2 and 3.
    auto d = parameterDefinitionLoad ("D_MIN=\"3\" D_MAX=\"9\" D_STEP=\"3\"");
    EXPECT_EQ (d->XgetValueTexts(), juce::StringArray ({ "3", "6", "9" }));
    EXPECT_EQ (d->XgetValueNumbers(), juce::Array<int> ({ 4, 7, 10 }));
}

TEST (XParameterDefinition, ChoiceListFromTheStringMap)
{
    // The range picks the choices, while the map takes texts from outside it too. Values 2 to 4
    // are listed, with an empty text for 3, which has no STR_3. The map holds 0, 2 and 4, so its
    // size is 3; STR_257 lies past the last name read.
    auto d = parameterDefinitionLoad ("MAP_STR=\"TRUE\" D_MIN=\"2\" D_MAX=\"4\" STR_2=\"Low\" STR_4=\"High\" STR_0=\"Zero\" STR_257=\"no\"");
    EXPECT_EQ (d->XgetValueTexts(), juce::StringArray ({ "Low", "", "High" }));
    EXPECT_EQ (d->XgetValueNumbers(), juce::Array<int> ({ 3, 4, 5 }));
    EXPECT_EQ (d->XgetStringMap().size(), 3);
    EXPECT_EQ (d->XgetStringMap()[2], "Low");
    EXPECT_EQ (d->XgetStringMap()[4], "High");
    // The empty text in the choice list does not create a map entry for 3.
    EXPECT_FALSE (d->XgetStringMap().contains (3));
    EXPECT_FALSE (d->XgetStringMap().contains (257));
    EXPECT_EQ (XParameterDefinition::C_stringMapName[256], "STR_256");
}

TEST (XParameterDefinition, DisplayFormatFromPrecisionAndStep)
{
    // The step lowers the decimals that the precision asks for: with precision 2, a step of 1
    // shows two, a step of 10 shows one and a step of 100 none. A step of 0 takes nothing away.
    // Precision 4 falls back to no decimals, as if it were 0.
    const struct { int precision; int step; const char* format; int decimals; } cases[] = {
        { 1, 1, "%.1f", 1 }, { 2, 10, "%.1f", 1 }, { 2, 1, "%.2f", 2 }, { 3, 1, "%.3f", 3 },
        { 0, 1, "%.0f", 0 }, { 1, 0, "%.1f", 1 }, { 4, 1, "%.0f", 0 }, { 2, 100, "%.0f", 0 },
    };

    for (auto& c : cases)
    {
        auto d = parameterDefinitionLoad ("PRECISION=\"" + juce::String (c.precision) + "\" D_STEP=\"" + juce::String (c.step) + "\"");
        EXPECT_EQ (d->XgetDisplayFormat(), c.format) << c.precision << " " << c.step;
        EXPECT_EQ (d->XgetDisplayDecimals(), c.decimals) << c.precision << " " << c.step;
    }
}

TEST (XParameterDefinition, ReadsPolicyTypesAndNarrowFields)
{
    // Names match in full and by case, so "channel" ends at XDUP_NONE just like the unknown
    // "OTHER".
    const struct { const char* text; XParameterDefinition::XDuplicatePolicy policy; } policies[] = {
        { "NONE", XParameterDefinition::XDUP_NONE }, { "MODULE", XParameterDefinition::XDUP_MODULE },
        { "CHANNEL", XParameterDefinition::XDUP_CHANNEL }, { "AUX", XParameterDefinition::XDUP_AUX },
        { "AUX_CHNL0", XParameterDefinition::XDUP_AUX_CHNL0 }, { "CHANNEL_AUX", XParameterDefinition::XDUP_CHANNEL_AUX },
        { "channel", XParameterDefinition::XDUP_NONE }, { "OTHER", XParameterDefinition::XDUP_NONE },
    };

    for (auto& p : policies)
        EXPECT_EQ (parameterDefinitionLoad ("DUPLICATE_POLICY=\"" + juce::String (p.text) + "\"")->XgetDuplicatePolicy(), p.policy) << p.text;

    // The field keeps eight bits: 300 - 256 = 44.
    EXPECT_EQ (parameterDefinitionLoad ("MODTYPE=\"300\"")->XgetModuleType(), 44);
    // 65537 is 65536 + 1 and comes back as 1, so the high bits are dropped before the precision is
    // used.
    EXPECT_EQ (parameterDefinitionLoad ("PRECISION=\"65537\" D_STEP=\"1\"")->XgetPrecision(), 1);

    // VT selects the type of the default value. With VT 1 the text is read as a number, so "TRUE"
    // gives false and "1" gives true, unlike flag attributes such as NOREAD, which expect "TRUE".
    auto boolean = parameterDefinitionLoad ("VT=\"1\" DEFAULT=\"TRUE\"");
    EXPECT_TRUE (boolean->XgetDefaultValue().isBool());
    EXPECT_FALSE ((bool) boolean->XgetDefaultValue());
    EXPECT_TRUE ((bool) parameterDefinitionLoad ("VT=\"1\" DEFAULT=\"1\"")->XgetDefaultValue());
    EXPECT_DOUBLE_EQ ((double) parameterDefinitionLoad ("VT=\"2\" DEFAULT=\"-1.5\"")->XgetDefaultValue(), -1.5);
    EXPECT_EQ (parameterDefinitionLoad ("VT=\"3\" DEFAULT=\"abc\"")->XgetDefaultValue().toString(), "abc");
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    EXPECT_EQ ((int) parameterDefinitionLoad ("DEFAULT=\" 12abc\"")->XgetDefaultValue(), 12);
}

TEST (XParameterDefinition, ConvertsRawValuesForDisplay)
{
    // A value without a text in the map is shown as a plain number, even inside the range, as 2 is
    // here.
    auto mapped = parameterDefinitionLoad ("MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"300\" STR_1=\"On\"");
    EXPECT_EQ (mapped->XconvertRawValueToDisplayString (1), "On");
    EXPECT_EQ (mapped->XconvertRawValueToDisplayString (2), "2");
    EXPECT_EQ (mapped->XconvertRawValueToDisplayString (-1), "-1");

    // Precision 1 means the raw value counts tenths: -125 / 10 = -12.5.
    auto tenths = parameterDefinitionLoad ("PRECISION=\"1\" D_STEP=\"1\"");
    EXPECT_EQ (tenths->XconvertRawValueToDisplayString (-125), "-12.5");
    EXPECT_DOUBLE_EQ (tenths->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (-125), -12.5);

    // Raw values count hundredths, but the step of 10 leaves one decimal. 1234 is 12.34 and shows
    // 12.3; 1235 is 12.35 and rounds away from zero to 12.4, and -1235 likewise to -12.4.
    auto coarse = parameterDefinitionLoad ("PRECISION=\"2\" D_STEP=\"10\"");
    EXPECT_EQ (coarse->XconvertRawValueToDisplayString (1234), "12.3");
    EXPECT_DOUBLE_EQ (coarse->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (1235), 12.4);
    EXPECT_DOUBLE_EQ (coarse->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (-1235), -12.4);

    // Precision 4 still divides by 10000 although no decimals are shown, so 25000 is 2.5. The
    // numeric path gives 3 and the text path 2: the two may differ on an exact half.
    auto whole = parameterDefinitionLoad ("PRECISION=\"4\" D_STEP=\"1\"");
    EXPECT_DOUBLE_EQ (whole->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (25000), 3.0);
    EXPECT_EQ (whole->XconvertRawValueToDisplayString (25000), "2");   // printf rounds half to even
}

TEST (XParameterDefinition, DSPAndAudioWeaverParametersReadTheirOwnFields)
{
    // Flags need "TRUE" in capitals, so THIRD_INC stays false. THIRD_TYPE keeps eight bits: 259 -
    // 256 = 3.
    auto dsp = parameterDefinitionLoad<XDSPParameterDefinition> ("ID=\"3\" MIC_PRE_PARAM=\"TRUE\" HW_LOGIC_OUT_PARAM=\"TRUE\" USB_CTL_PARAM=\"TRUE\""
                                              " LIMIT=\"TRUE\" THIRD_TOGGLE=\"TRUE\" THIRD_INC=\"true\" THIRD_TYPE=\"259\""
                                              " THIRD_STRING_TYPE=\"6\" MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL_BUTTON\"", 3);
    EXPECT_TRUE (dsp->XisMicPreParam());
    EXPECT_TRUE (dsp->XisHWLogicOutParam());
    EXPECT_TRUE (dsp->XisUSBControlParam());
    EXPECT_TRUE (dsp->XisLimitedPower());
    EXPECT_TRUE (dsp->XisThirdPartyToggle());
    EXPECT_FALSE (dsp->XisThirdPartyIncrement());
    EXPECT_EQ (dsp->XgetThirdPartyType(), 3);
    EXPECT_EQ (dsp->XgetThirdPartyStringType(), 6);
    EXPECT_EQ (dsp->XgetMiniControlType(), XDSPParameterDefinition::XMINI_CONTROL_DIAL_BUTTON);

    // The text must match as a whole, since MINI_CONTROL_DIAL is also the start of
    // MINI_CONTROL_DIAL_BUTTON. Lower case gives XMINI_CONTROL_NONE.
    const struct { const char* text; XDSPParameterDefinition::XMiniControlType type; } minis[] = {
        { "MINI_CONTROL_DIAL", XDSPParameterDefinition::XMINI_CONTROL_DIAL },
        { "MINI_CONTROL_BUTTON", XDSPParameterDefinition::XMINI_CONTROL_BUTTON },
        { "mini_control_dial", XDSPParameterDefinition::XMINI_CONTROL_NONE },
    };

    for (auto& m : minis)
        EXPECT_EQ (parameterDefinitionLoad<XDSPParameterDefinition> ("MINI_CONTROL_TYPE=\"" + juce::String (m.text) + "\"")->XgetMiniControlType(), m.type);

    auto aw = parameterDefinitionLoad<XAWDSPParameterDefinition> ("HANDLE=\"gain1\" D_MAX=\"5\"");
    EXPECT_EQ (aw->XgetHandle(), "gain1");
    EXPECT_EQ (aw->XgetMaximum(), 5);

    // Nothing is loaded here, so the optional ID must already hold after construction.
    XCTLParameterDefinition ctl;
    EXPECT_TRUE (ctl.XisIDOptional());
}
