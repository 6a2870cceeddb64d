#pragma once

#include "XOstrevinPanelConfigDevice.h"

//==============================================================================
/**
    A computer-based control panel of the second family: PC_PANEL pages,
    saved as QEVPANEL_PC_DEVICE.

    Its compile leaves the picture list empty: the pages' pictures travel
    inside the design file ("<id>temp_PCPanelDevice.xml", writer flags false,
    true). The push keeps the list, so a push needs an earlier compile but
    not a fresh one.

    Message thread only.
*/
class XOstrevinPCDevice : public XOstrevinPanelConfigDevice
{
public:
    /** No images; device may be null. */
    explicit XOstrevinPCDevice (XPhysicalDevice* device);

    /** A PC page (object 130007) named "Page 1", added and returned; null,
        logged, when the factory makes none. */
    XBaseObject* XcreateDefaultChild() override;

    /** Load command 17 on a PC panel's proxy; see
        XOstrevinPanelConfigDevice::xgenericPushPanelConfig. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                     const XOstrevinPanelConfig::Ptr& config,
                                                     const XOstrevinPanelImageConfig::Ptr& imageList,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    //==============================================================================
    static const juce::String C_allowedXMLNode[1];      ///< "PC_PANEL"
    static const juce::String C_elementName;            ///< "QEVPANEL_PC_DEVICE"
    static const juce::String C_designFileName;         ///< "PCPanelDevice.xml"
    static constexpr KavrelObjectID C_pageObjectID = 130007;
    static constexpr KavrelObjectID C_editorObjectID = 220004;

protected:
    const juce::String& xgetElementName() const override       { return C_elementName; }
    void xfillImageList (KavrelResultStatus&, juce::String&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinPCDevice)
};
