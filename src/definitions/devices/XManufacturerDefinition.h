#pragma once

#include <definitions/library/XObjectDefinition.h>

//==============================================================================
/** A definition that knows who makes the kind: manufacturer, OEM and region.
    Its writer and clone are the last ones that XDragableDefinition's writing
    inherits; a written DEFINITION begins with ID, NAME, DESC, CAT1, CAT2,
    MANUFACTURER, OEM, REGION. */
class XManufacturerDefinition : public XObjectDefinition
{
public:
    XManufacturerDefinition() = default;
    ~XManufacturerDefinition() override = default;

    /** Base fields, then "MANUFACTURER", "OEM", "REGION". */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base attributes, then MANUFACTURER, OEM, REGION (escaped). */
    bool XupdateXML (juce::OutputStream* stream) override;

    /** Base fields; the three of this class when target is an XManufacturerDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    /** As the base, and the manufacturer becomes "User Defined". */
    void XinitDefinitionForLuaDriver() override;

    //==============================================================================
    const juce::String& XgetManufacturer() const noexcept        { return manufacturer; }
    const juce::String& XgetOEM() const noexcept                 { return oem; }
    const juce::String& XgetRegion() const noexcept              { return region; }
    void XsetManufacturer (const juce::String& text)             { manufacturer = text; }
    void XsetOEM (const juce::String& text)                      { oem = text; }
    void XsetRegion (const juce::String& text)                   { region = text; }

    static const juce::String C_manufacturerTag;    ///< "MANUFACTURER"
    static const juce::String C_oemTag;             ///< "OEM"
    static const juce::String C_regionTag;          ///< "REGION"
    static const juce::String C_userDefinedManufacturer;  ///< "User Defined"

protected:
    juce::String manufacturer;
    juce::String oem;
    juce::String region;
};
