#pragma once

#include <definitions/library/XObjectDefinition.h>

//==============================================================================
/**
    One tunable parameter of a module kind: value type and default, raw range
    and step, how raw values are shown (unit, precision, display format, string
    map, choice list), how the device treats it and how it repeats across
    channels and aux bands.

    Owned by its module definition, which constructs it, calls XloadXML once and
    keeps or destroys it by its own rules. The id is optional: XloadXML always
    reads every attribute and returns the parameter id (possibly 0), not a
    success flag. Parameters are never written; a clone carries the
    XObjectDefinition fields only.
*/
class XParameterDefinition : public XObjectDefinition
{
public:
    /** How the parameter repeats within a module. */
    enum XDuplicatePolicy : int
    {
        XDUP_NONE = 0,
        XDUP_MODULE = 1,
        XDUP_CHANNEL = 2,
        XDUP_AUX = 3,
        XDUP_AUX_CHNL0 = 4,
        XDUP_CHANNEL_AUX = 5
    };

    static constexpr int C_numPolicies = 6;
    static constexpr int C_numStringMapNames = 257;

    XParameterDefinition();
    ~XParameterDefinition() override = default;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    //==============================================================================
    /** The mapped text for 0..256 when strings are mapped and one is held, else
        raw / 10^precision with the display format. */
    juce::String XconvertRawValueToDisplayString (int rawValue) const;

    /** raw / 10^precision with the display format, mapped texts or not: how
        a difference of values (a step) reads. Empty without a format. */
    juce::String XconvertRawValueToNumberString (int rawValue) const;

    /** raw / 10^precision rounded half away from zero to the display decimals. */
    double XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (int rawValue) const;

    //==============================================================================
    KavrelValueDataType XgetValueType() const noexcept          { return valueType; }
    const juce::var& XgetDefaultValue() const noexcept          { return defaultValue; }
    int XgetMaximum() const noexcept                            { return maximum; }
    int XgetMinimum() const noexcept                            { return minimum; }
    int XgetStep() const noexcept                               { return step; }
    bool XisMapString() const noexcept                          { return mapString; }
    juce::uint8 XgetModuleType() const noexcept                 { return moduleType; }
    const juce::String& XgetUnit() const noexcept               { return unit; }
    juce::uint16 XgetPrecision() const noexcept                 { return precision; }
    bool XisNoRead() const noexcept                             { return noRead; }
    const juce::String& XgetDisplayFormat() const noexcept      { return displayFormat; }
    int XgetDisplayDecimals() const noexcept                    { return displayDecimals; }
    const juce::StringArray& XgetValueTexts() const noexcept    { return valueTexts; }
    const juce::Array<int>& XgetValueNumbers() const noexcept   { return valueNumbers; }
    const juce::HashMap<juce::int64, juce::String>& XgetStringMap() const noexcept { return stringMap; }
    bool XisNonCurrentValue() const noexcept                    { return nonCurrentValue; }
    bool XisNoPreset() const noexcept                           { return noPreset; }
    XDuplicatePolicy XgetDuplicatePolicy() const noexcept       { return duplicatePolicy; }

    //==============================================================================
    /** "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX". */
    static const juce::String C_policyString[C_numPolicies];
    /** "STR_0" .. "STR_256". */
    static const juce::String C_stringMapName[C_numStringMapNames];

    static const juce::String C_valueTypeTag;        ///< "VT"
    static const juce::String C_defaultTag;          ///< "DEFAULT"
    static const juce::String C_maxTag;              ///< "D_MAX"
    static const juce::String C_minTag;              ///< "D_MIN"
    static const juce::String C_stepTag;             ///< "D_STEP"
    static const juce::String C_mapStringTag;        ///< "MAP_STR"
    static const juce::String C_moduleTypeTag;       ///< "MODTYPE"
    static const juce::String C_unitTag;             ///< "UNIT"
    static const juce::String C_precisionTag;        ///< "PRECISION"
    static const juce::String C_noReadTag;           ///< "NOREAD"
    static const juce::String C_nonCurrentValueTag;  ///< "NON_CURRENT_VALUE_PARAM"
    static const juce::String C_noPresetTag;         ///< "NO_PRESET"
    static const juce::String C_duplicatePolicyTag;  ///< "DUPLICATE_POLICY"

protected:
    KavrelValueDataType valueType = XVALUE_TYPE_INT;
    juce::var defaultValue { 0 };
    int maximum = 0;
    int minimum = 0;
    int step = 0;
    bool mapString = false;
    juce::uint8 moduleType = 0;
    juce::String unit;
    juce::uint16 precision = 0;
    bool noRead = false;
    juce::String displayFormat;
    int displayDecimals = 0;
    juce::StringArray valueTexts;
    juce::Array<int> valueNumbers;
    juce::HashMap<juce::int64, juce::String> stringMap;
    bool nonCurrentValue = false;
    bool noPreset = false;
    XDuplicatePolicy duplicatePolicy = XDUP_NONE;

private:
    void xbuildChoiceList (const juce::XmlElement& element);
    void xderiveDisplayFormat();
};

//==============================================================================
/** A parameter of a DSP module: wall-panel control kind, special-purpose flags
    and its description to the 3rd-party control feature. */
class XDSPParameterDefinition : public XParameterDefinition
{
public:
    enum XMiniControlType : int
    {
        XMINI_CONTROL_NONE = 0,
        XMINI_CONTROL_DIAL = 1,
        XMINI_CONTROL_BUTTON = 2,
        XMINI_CONTROL_DIAL_BUTTON = 3
    };

    XDSPParameterDefinition() = default;
    ~XDSPParameterDefinition() override = default;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    XMiniControlType XgetMiniControlType() const noexcept   { return miniControlType; }
    bool XisMicPreParam() const noexcept                    { return micPreParam; }
    bool XisHWLogicOutParam() const noexcept                { return hwLogicOutParam; }
    bool XisUSBControlParam() const noexcept                { return usbControlParam; }
    bool XisLimitedPower() const noexcept                   { return limitedPower; }
    bool XisThirdPartyToggle() const noexcept               { return thirdPartyToggle; }
    bool XisThirdPartyIncrement() const noexcept            { return thirdPartyIncrement; }
    juce::uint8 XgetThirdPartyType() const noexcept         { return thirdPartyType; }
    juce::uint8 XgetThirdPartyStringType() const noexcept   { return thirdPartyStringType; }

    static const juce::String C_miniControlTypeTag;   ///< "MINI_CONTROL_TYPE"
    static const juce::String C_micPreParamTag;       ///< "MIC_PRE_PARAM"
    static const juce::String C_hwLogicOutParamTag;   ///< "HW_LOGIC_OUT_PARAM"
    static const juce::String C_usbControlParamTag;   ///< "USB_CTL_PARAM"
    static const juce::String C_limitTag;             ///< "LIMIT"
    static const juce::String C_thirdToggleTag;       ///< "THIRD_TOGGLE"
    static const juce::String C_thirdIncTag;          ///< "THIRD_INC"
    static const juce::String C_thirdTypeTag;         ///< "THIRD_TYPE"
    static const juce::String C_thirdStringTypeTag;   ///< "THIRD_STRING_TYPE"
    static const juce::String C_miniControlDial;        ///< "MINI_CONTROL_DIAL"
    static const juce::String C_miniControlButton;      ///< "MINI_CONTROL_BUTTON"
    static const juce::String C_miniControlDialButton;  ///< "MINI_CONTROL_DIAL_BUTTON"

protected:
    XMiniControlType miniControlType = XMINI_CONTROL_NONE;
    bool micPreParam = false;
    bool hwLogicOutParam = false;
    bool usbControlParam = false;
    bool limitedPower = false;
    bool thirdPartyToggle = false;
    bool thirdPartyIncrement = false;
    juce::uint8 thirdPartyType = 0;
    juce::uint8 thirdPartyStringType = 0;
};

//==============================================================================
/** A parameter of a control-logic module; nothing of its own. */
class XCTLParameterDefinition : public XParameterDefinition
{
public:
    XCTLParameterDefinition() = default;
    ~XCTLParameterDefinition() override = default;
};

//==============================================================================
/** A parameter of an Audio Weaver module, with the handle under which the
    module addresses it. */
class XAWDSPParameterDefinition : public XParameterDefinition
{
public:
    XAWDSPParameterDefinition() = default;
    ~XAWDSPParameterDefinition() override = default;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    const juce::String& XgetHandle() const noexcept   { return handle; }

    static const juce::String C_handleTag;   ///< "HANDLE"

    /** The tag a writer streams before a handle value: " HANDLE=\"". */
    static const juce::String C_handleNameTag;

protected:
    juce::String handle;
};
