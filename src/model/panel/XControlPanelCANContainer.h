#pragma once

#include "XControlPanelContainer.h"

//==============================================================================
/**
    The page of one controller on a device's CAN bus: CAN_PANEL, with the bus
    id (BUS_ID) and the name of the embedded template it was made from
    (RESOURCE), both always written. No password row.

    Message thread only.
*/
class XControlPanelCANContainer : public XControlPanelContainer
{
public:
    XControlPanelCANContainer();

    /** The page's attributes, then BUS_ID (low 8 bits; absent: 0) and
        RESOURCE (absent: empty). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Reads the page from the first CAN_PANEL element (any letter case) under
        the root of the embedded XML resource of that name; false, logged, when
        the resource does not parse or holds none. */
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    /** Sets the bus id and ends the page name with " (ID:n)". A trailing
        " (ID:m)" of any earlier id is taken off first, so "Kitchen (ID:3)" set
        to 4 reads "Kitchen (ID:4)". */
    void XsetCANBusID (juce::uint8 id);

    /** Nothing to compile for a CAN page. True. */
    bool XcompileCANPanel (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                           const XDeviceParameterMap& genericDevices, const XDeviceDSPTypeMap& deviceTypes,
                           KavrelResultStatus& status, juce::String& message);

    juce::uint8 busID = 0;                  ///< BUS_ID
    juce::String panelResource;             ///< RESOURCE
    juce::String busIDSuffix;               ///< the suffix last appended; not saved

    static constexpr KavrelObjectID C_objectID = 130024;
    static constexpr int C_pasteBit = 5;
    static const juce::String C_allowedXMLNode[1];  ///< "COMPONENT"
    static const juce::String C_elementName;        ///< "CAN_PANEL"
    static const juce::String C_canBusIDTag;        ///< " BUS_ID=\""
    static const juce::String C_panelResourceTag;   ///< " RESOURCE=\""
};
