#pragma once

#include <model/connectivity/XModuleConnectivityComponent.h>

//==============================================================================
/**
    An accessory of the system view: passive equipment, or another maker's,
    that only appears in the drawing and the bill of materials (loudspeakers,
    amplifiers, microphones, generic sources and destinations, Dante virtual
    transmitters and receivers, an Ethernet switch...). One class serves every
    accessory kind; the system-component definition of its object kind gives
    its description, picture and port groups.

    Its ports are the system ports, read back under the system tables of
    element names (XIO::C_SystemAllowedInputIO and its two companions). Saved
    as "COMPONENT" with its ports and the cables that start at them. Its
    manufacturer and model (properties 20 and 42, O_MANUFACTURER and O_MODEL)
    are the user's overrides, empty until edited; they are what the bill of
    materials lists.

    Message thread only.
*/
class XSystemComponent : public XModuleConnectivityComponent
{
public:
    XSystemComponent() = default;
    ~XSystemComponent() override = default;

    /** The module initialisation, then the system tables of port elements. */
    void XobjectInitialize() override;

    /** The accessory and its ports; false when a port could not be made or read. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The module attributes; true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<COMPONENT", the attributes, every port with its cables, "\n</COMPONENT>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The module entries, then 20 (manufacturer) and 42 (model), read-only
        when readOnly is set. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool readOnly, bool second) override;

    /** Body and name bar, then the definition's picture inside the body. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** The overrides as manufacturer and model (the definition's maker is not
        used), then one row per cable ending here, the first in bom; "None"
        without any. */
    void XfillBOMList (XBOMData* bom, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool newItem, int& itemCounter, int& subCounter) override;

    /** The name of the definition's picture; empty without a system-component definition. */
    juce::String XgetImageName() const;

    static const juce::String C_elementName;       ///< "COMPONENT"

private:
    JUCE_DECLARE_NON_COPYABLE (XSystemComponent)
};
