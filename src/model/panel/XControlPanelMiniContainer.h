#pragma once

#include "XControlPanelContainer.h"

//==============================================================================
/**
    The page of a mini wall panel: MINI_PANEL, read from the template its
    device model's definition names, compiled into the 64-byte control records
    the panel loads (XcompileMiniPanel). No password row.

    Message thread only.
*/
class XControlPanelMiniContainer : public XControlPanelContainer
{
public:
    XControlPanelMiniContainer();

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    /** Writes one record per bound parameter of every mini control child (a
        control reaching all devices: one per device and parameter, grouped by
        device; a control without bindings: one record of 0xFF) into config,
        which starts afresh. No config: error status, message 71 and
        "MINI0001"; a 241st record: error status, message 76, false (the
        records written so far stay). */
    bool XcompileMiniPanel (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                            const XDeviceParameterMap& genericDevices, const XDeviceDSPTypeMap& deviceTypes,
                            XOstrevinMiniPanelConfig* config, KavrelResultStatus& status, juce::String& message);

    static constexpr KavrelObjectID C_objectID = 130004;    ///< also 130008, 210000 to 210005
    static constexpr int C_pasteBit = 5;
    static const juce::String C_allowedXMLNode[1];          ///< "COMPONENT"
    static const juce::String C_elementName;                ///< "MINI_PANEL"
    static const juce::String C_noConfigCode;               ///< "MINI0001"
};
