/*
 * Loads the definition of a single parameter from XML and turns raw integer values into what a
 * user sees. The base load reads type, range, step and precision first, because the choice list
 * and the display format are derived from them. Raw values are fixed-point: the number shown is
 * the raw value divided by ten to the power of precision. The conversion methods then work from
 * the stored text map, precision and decimal count without touching the XML again. The two derived
 * classes run the base load and add their own attributes.
 */
#include "XParameterDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/utilities/XUtility.h>

#include <cmath>
#include <cstdio>

// The position of a name is cast to XDuplicatePolicy when loading, so this order has to match the
// enum's values.
const juce::String XParameterDefinition::C_policyString[C_numPolicies] =
    { "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" };

// The position is the raw value the text stands for, from 0 to 256, so the table must stay in
// order and without gaps.
const juce::String XParameterDefinition::C_stringMapName[C_numStringMapNames] =
{
    "STR_0", "STR_1", "STR_2", "STR_3", "STR_4", "STR_5", "STR_6", "STR_7", "STR_8", "STR_9",
    "STR_10", "STR_11", "STR_12", "STR_13", "STR_14", "STR_15", "STR_16", "STR_17", "STR_18", "STR_19",
    "STR_20", "STR_21", "STR_22", "STR_23", "STR_24", "STR_25", "STR_26", "STR_27", "STR_28", "STR_29",
    "STR_30", "STR_31", "STR_32", "STR_33", "STR_34", "STR_35", "STR_36", "STR_37", "STR_38", "STR_39",
    "STR_40", "STR_41", "STR_42", "STR_43", "STR_44", "STR_45", "STR_46", "STR_47", "STR_48", "STR_49",
    "STR_50", "STR_51", "STR_52", "STR_53", "STR_54", "STR_55", "STR_56", "STR_57", "STR_58", "STR_59",
    "STR_60", "STR_61", "STR_62", "STR_63", "STR_64", "STR_65", "STR_66", "STR_67", "STR_68", "STR_69",
    "STR_70", "STR_71", "STR_72", "STR_73", "STR_74", "STR_75", "STR_76", "STR_77", "STR_78", "STR_79",
    "STR_80", "STR_81", "STR_82", "STR_83", "STR_84", "STR_85", "STR_86", "STR_87", "STR_88", "STR_89",
    "STR_90", "STR_91", "STR_92", "STR_93", "STR_94", "STR_95", "STR_96", "STR_97", "STR_98", "STR_99",
    "STR_100", "STR_101", "STR_102", "STR_103", "STR_104", "STR_105", "STR_106", "STR_107", "STR_108", "STR_109",
    "STR_110", "STR_111", "STR_112", "STR_113", "STR_114", "STR_115", "STR_116", "STR_117", "STR_118", "STR_119",
    "STR_120", "STR_121", "STR_122", "STR_123", "STR_124", "STR_125", "STR_126", "STR_127", "STR_128", "STR_129",
    "STR_130", "STR_131", "STR_132", "STR_133", "STR_134", "STR_135", "STR_136", "STR_137", "STR_138", "STR_139",
    "STR_140", "STR_141", "STR_142", "STR_143", "STR_144", "STR_145", "STR_146", "STR_147", "STR_148", "STR_149",
    "STR_150", "STR_151", "STR_152", "STR_153", "STR_154", "STR_155", "STR_156", "STR_157", "STR_158", "STR_159",
    "STR_160", "STR_161", "STR_162", "STR_163", "STR_164", "STR_165", "STR_166", "STR_167", "STR_168", "STR_169",
    "STR_170", "STR_171", "STR_172", "STR_173", "STR_174", "STR_175", "STR_176", "STR_177", "STR_178", "STR_179",
    "STR_180", "STR_181", "STR_182", "STR_183", "STR_184", "STR_185", "STR_186", "STR_187", "STR_188", "STR_189",
    "STR_190", "STR_191", "STR_192", "STR_193", "STR_194", "STR_195", "STR_196", "STR_197", "STR_198", "STR_199",
    "STR_200", "STR_201", "STR_202", "STR_203", "STR_204", "STR_205", "STR_206", "STR_207", "STR_208", "STR_209",
    "STR_210", "STR_211", "STR_212", "STR_213", "STR_214", "STR_215", "STR_216", "STR_217", "STR_218", "STR_219",
    "STR_220", "STR_221", "STR_222", "STR_223", "STR_224", "STR_225", "STR_226", "STR_227", "STR_228", "STR_229",
    "STR_230", "STR_231", "STR_232", "STR_233", "STR_234", "STR_235", "STR_236", "STR_237", "STR_238", "STR_239",
    "STR_240", "STR_241", "STR_242", "STR_243", "STR_244", "STR_245", "STR_246", "STR_247", "STR_248", "STR_249",
    "STR_250", "STR_251", "STR_252", "STR_253", "STR_254", "STR_255", "STR_256",
};

const juce::String XParameterDefinition::C_valueTypeTag ("VT");
const juce::String XParameterDefinition::C_defaultTag ("DEFAULT");
const juce::String XParameterDefinition::C_maxTag ("D_MAX");
const juce::String XParameterDefinition::C_minTag ("D_MIN");
const juce::String XParameterDefinition::C_stepTag ("D_STEP");
const juce::String XParameterDefinition::C_mapStringTag ("MAP_STR");
const juce::String XParameterDefinition::C_moduleTypeTag ("MODTYPE");
const juce::String XParameterDefinition::C_unitTag ("UNIT");
const juce::String XParameterDefinition::C_precisionTag ("PRECISION");
const juce::String XParameterDefinition::C_noReadTag ("NOREAD");
const juce::String XParameterDefinition::C_nonCurrentValueTag ("NON_CURRENT_VALUE_PARAM");
const juce::String XParameterDefinition::C_noPresetTag ("NO_PRESET");
const juce::String XParameterDefinition::C_duplicatePolicyTag ("DUPLICATE_POLICY");

const juce::String XDSPParameterDefinition::C_miniControlTypeTag ("MINI_CONTROL_TYPE");
const juce::String XDSPParameterDefinition::C_micPreParamTag ("MIC_PRE_PARAM");
const juce::String XDSPParameterDefinition::C_hwLogicOutParamTag ("HW_LOGIC_OUT_PARAM");
const juce::String XDSPParameterDefinition::C_usbControlParamTag ("USB_CTL_PARAM");
const juce::String XDSPParameterDefinition::C_limitTag ("LIMIT");
const juce::String XDSPParameterDefinition::C_thirdToggleTag ("THIRD_TOGGLE");
const juce::String XDSPParameterDefinition::C_thirdIncTag ("THIRD_INC");
const juce::String XDSPParameterDefinition::C_thirdTypeTag ("THIRD_TYPE");
const juce::String XDSPParameterDefinition::C_thirdStringTypeTag ("THIRD_STRING_TYPE");
const juce::String XDSPParameterDefinition::C_miniControlDial ("MINI_CONTROL_DIAL");
const juce::String XDSPParameterDefinition::C_miniControlButton ("MINI_CONTROL_BUTTON");
const juce::String XDSPParameterDefinition::C_miniControlDialButton ("MINI_CONTROL_DIAL_BUTTON");

const juce::String XAWDSPParameterDefinition::C_handleTag ("HANDLE");

//==============================================================================
XParameterDefinition::XParameterDefinition()
{
    // Parameters are keyed by their module, not looked up by id, so an element
    // without an id still loads.
    idOptional = true;
}

juce::uint32 XParameterDefinition::XloadXML (juce::XmlElement* element)
{
    // A zero id does not stop the load here, as it does for a module, because the constructor made
    // the id optional. Only a null element ends it early.
    const auto id = XObjectDefinition::XloadXML (element);

    if (element == nullptr)
        return id;

    valueType = (KavrelValueDataType) XDefinitionXML::XreadInt (*element, C_valueTypeTag, 0);
    // The type has to be known before the default text is converted, since the conversion is told
    // which type to produce.
    XUtility::XconvertStringToVarDataValue (defaultValue, valueType, XDefinitionXML::XreadText (*element, C_defaultTag));

    maximum         = XDefinitionXML::XreadInt (*element, C_maxTag, 1);
    minimum         = XDefinitionXML::XreadInt (*element, C_minTag, 0);
    step            = XDefinitionXML::XreadInt (*element, C_stepTag, 1);
    unit            = XDefinitionXML::XreadText (*element, C_unitTag);
    // The mask keeps the low 16 bits, so 65536 becomes 0 and -1 becomes 65535. The module type
    // below is cut to 8 bits in the same way.
    precision       = (juce::uint16) (XDefinitionXML::XreadInt (*element, C_precisionTag, 0) & 0xFFFF);
    noRead          = XDefinitionXML::XreadFlag (*element, C_noReadTag);
    mapString       = XDefinitionXML::XreadFlag (*element, C_mapStringTag);
    moduleType      = (juce::uint8) (XDefinitionXML::XreadInt (*element, C_moduleTypeTag, 0) & 0xFF);
    nonCurrentValue = XDefinitionXML::XreadFlag (*element, C_nonCurrentValueTag);
    noPreset        = XDefinitionXML::XreadFlag (*element, C_noPresetTag);

    // Must follow the reads above: the list depends on mapString, minimum, maximum, step and
    // precision.
    xbuildChoiceList (*element);

    const auto policyText = XDefinitionXML::XreadText (*element, C_duplicatePolicyTag);
    // Set before the search so that a text matching no name leaves no policy. The match is exact
    // and case-sensitive: "AUX" gives index 3, "aux" gives XDUP_NONE.
    duplicatePolicy = XDUP_NONE;

    for (int i = 0; i < C_numPolicies; ++i)
        if (policyText == C_policyString[i])
            duplicatePolicy = (XDuplicatePolicy) i;

    // A format that is already set is kept, and with it the decimal count that belongs to it.
    if (displayFormat.isEmpty())
        xderiveDisplayFormat();

    return id;
}

// Fills valueTexts and valueNumbers side by side, one entry per choice, where the number is the
// raw value plus one. Named parameters take their texts from the STR_ attributes; others get plain
// numbers, and only for short whole-number ranges.
void XParameterDefinition::xbuildChoiceList (const juce::XmlElement& element)
{
    if (mapString)
    {
        for (int c = 0; c < C_numStringMapNames; ++c)
        {
            const auto text = element.getStringAttribute (C_stringMapName[c]);

            // Texts outside the minimum to maximum range are stored as well, so such a raw value
            // can still be shown by name. An existing entry is not replaced.
            if (text.isNotEmpty() && ! stringMap.contains (c))
                stringMap.set (c, text);

            // Inside the range even an empty text is added, so that positions stay tied to values.
            // With a range of 2 to 4 and STR_3 missing, the texts are STR_2's, an empty one and
            // STR_4's, with the numbers 3, 4 and 5.
            if (minimum <= c && c <= maximum)
            {
                valueTexts.add (text);
                valueNumbers.add (c + 1);
            }
        }

        // Named parameters stop here, so they never receive numeric choices in addition.
        return;
    }

    // A step of 0 or below never reaches the maximum, so such a range offers no choices.
    if (step > 0 && minimum >= 0 && precision == 0 && maximum >= minimum
        && ((juce::int64) maximum - minimum) / step <= 19)
    {
        // The limit of 19 whole steps allows at most 20 choices: 0 to 19 by 1 gives 20, 0 to 20
        // gives none, and 0 to 39 by 2 gives 20, ending at 38. The counter is 64-bit so that
        // adding a step near the top of the int range passes the maximum instead of overflowing.
        for (juce::int64 v = minimum; v <= maximum; v += step)
        {
            valueTexts.add (juce::String (v));
            valueNumbers.add ((int) v + 1);
        }
    }
}

// Chooses how many decimals are shown from the size of one step, so digits too small for a step to
// change are left out. It sets the decimal count and the format as a pair, and the two must stay
// in agreement.
void XParameterDefinition::xderiveDisplayFormat()
{
    const int p = precision;
    const double s = step;
    int d = 0;

    // Finds the smallest k for which ten to the power k exceeds the step. With precision 2, a step
    // of 1 stops at k = 1 and gives 2 decimals, and a step of 10 stops at k = 2 and gives 1. A
    // step of 100 is a whole displayed unit, so the loop runs out and d stays 0.
    for (int k = 0; k <= p; ++k)
    {
        if (std::pow (10.0, k) > s)
        {
            d = p - k + 1;
            break;
        }
    }

    // A step of 0 or below already stops at k = 0, which gives p + 1; without this cap it would
    // show one decimal more than the raw value holds.
    if (d > p)
        d = p;

    static const char* const formats[] = { "%.0f", "%.1f", "%.2f", "%.3f" };

    // Also keeps the index within the four formats. A d of 4 or more falls back to 0 decimals, not
    // to 3.
    displayDecimals = (d >= 1 && d <= 3) ? d : 0;
    displayFormat = formats[displayDecimals];
}

//==============================================================================
juce::String XParameterDefinition::XconvertRawValueToDisplayString (int rawValue) const
{
    // The limits are those of the STR_ table. A named parameter whose value has no text falls
    // through to the number, so the user sees "7" rather than nothing.
    if (rawValue >= 0 && rawValue <= 256 && mapString && stringMap.contains (rawValue))
        return stringMap[rawValue];

    return XconvertRawValueToNumberString (rawValue);
}

juce::String XParameterDefinition::XconvertRawValueToNumberString (int rawValue) const
{
    // A definition never read from a library has no format and shows nothing.
    if (displayFormat.isEmpty())
        return {};

    // pow returns a double, so this is not an integer division: raw -1234 with precision 2 becomes
    // -12.34, which prints as "-12.3" when one decimal is shown.
    const double value = rawValue / std::pow (10.0, (double) precision);

    // displayDecimals always matches displayFormat (both come from
    // xderiveDisplayFormat), so the precision argument gives the same text without
    // handing a stored text to printf as a format.
    char buffer[400] = {};
    // An int scaled down by a power of ten needs at most ten digits before the point, so the
    // buffer has ample room, and snprintf ends the text with a null in any case.
    std::snprintf (buffer, sizeof (buffer), "%.*f", juce::jlimit (0, 3, displayDecimals), value);
    return juce::String (buffer);
}

// The numeric counterpart of the display string: the same scaling and decimal count, but rounded
// here and returned as a double. With no decimals, raw 25 at precision 1 is 2.5 and gives 3, and
// raw -25 gives -3.
double XParameterDefinition::XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (int rawValue) const
{
    const double value = rawValue / std::pow (10.0, (double) precision);

    // Halves go away from zero through floor / ceil of +-0.5, not std::round:
    // the two differ for values just below a half (0.49999999999999994).
    if (displayDecimals <= 0)
        return value < 0 ? std::ceil (value - 0.5) : std::floor (value + 0.5);

    // Shifts the wanted decimals in front of the point, rounds, and shifts back. Raw 1236 with
    // precision 3 and 2 decimals goes from 1.236 to 123.6, rounds to 124 and returns 1.24.
    const double scale = std::pow (10.0, displayDecimals);
    return (value < 0 ? std::ceil (value * scale - 0.5) : std::floor (value * scale + 0.5)) / scale;
}

//==============================================================================
juce::uint32 XDSPParameterDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XParameterDefinition::XloadXML (element);

    // The same rule as in the base: an id of 0 is accepted, and only a null element leaves the
    // fields below at their earlier values.
    if (element == nullptr)
        return id;

    micPreParam     = XDefinitionXML::XreadFlag (*element, C_micPreParamTag);
    hwLogicOutParam = XDefinitionXML::XreadFlag (*element, C_hwLogicOutParamTag);
    usbControlParam = XDefinitionXML::XreadFlag (*element, C_usbControlParamTag);
    limitedPower    = XDefinitionXML::XreadFlag (*element, C_limitTag);

    const auto mini = XDefinitionXML::XreadText (*element, C_miniControlTypeTag);
    // Exact, case-sensitive comparison; a text that matches none of the three names counts as no
    // mini control.
    miniControlType = mini == C_miniControlDial         ? XMINI_CONTROL_DIAL
                    : mini == C_miniControlButton       ? XMINI_CONTROL_BUTTON
                    : mini == C_miniControlDialButton   ? XMINI_CONTROL_DIAL_BUTTON
                                                        : XMINI_CONTROL_NONE;

    // Both type codes keep only their low 8 bits, so 256 is stored as 0.
    thirdPartyType       = (juce::uint8) (XDefinitionXML::XreadInt (*element, C_thirdTypeTag, 0) & 0xFF);
    thirdPartyStringType = (juce::uint8) (XDefinitionXML::XreadInt (*element, C_thirdStringTypeTag, 0) & 0xFF);
    thirdPartyToggle     = XDefinitionXML::XreadFlag (*element, C_thirdToggleTag);
    thirdPartyIncrement  = XDefinitionXML::XreadFlag (*element, C_thirdIncTag);
    return id;
}

juce::uint32 XAWDSPParameterDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XParameterDefinition::XloadXML (element);

    // The base has already run by now, so with a null element only the handle is left unread and
    // the base's id is still returned.
    if (element != nullptr)
        handle = XDefinitionXML::XreadText (*element, C_handleTag);

    return id;
}
