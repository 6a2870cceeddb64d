#pragma once

#include <model/component/XNamedComponent.h>

#include <base/parameters/XDSPKavrelParameterID.h>

//==============================================================================
/**
    One name under which outside control systems address a device parameter
    through the site-manager device: the entry's name, the full identity of the
    parameter (device, module, channel, aux, parameter) and the precision the
    site-manager compile passes on with it. A third-party control container
    owns it; the name is unique there.

    Saved as THIRD_PARTY_CONTROL_OBJECT: the named attributes, PRECISION (signed
    decimal, absent: 0), then the parameter's attributes. An entry made
    without a precision holds 0.

    Message thread only.
*/
class XProjectThirdPartyControlComponent : public XNamedComponent
{
public:
    XProjectThirdPartyControlComponent() = default;
    ~XProjectThirdPartyControlComponent() override = default;

    /** The named part, then the parameter when target is an entry (logged at
        ERROR otherwise). The precision stays the target's. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The named attributes, the parameter's attributes, then PRECISION. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<THIRD_PARTY_CONTROL_OBJECT", the attributes, ">", the end tag. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    XDSPKavrelParameterID parameter;        ///< owned, the controlled parameter
    int precision = 0;                      ///< PRECISION

    static constexpr KavrelObjectID C_objectID = 78105;

    static const juce::String C_elementName;    ///< "THIRD_PARTY_CONTROL_OBJECT"
    static const juce::String C_precisionTag;   ///< " PRECISION=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectThirdPartyControlComponent)
};
