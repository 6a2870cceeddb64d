#pragma once

#include "XOstrevinPanelConfigDevice.h"

//==============================================================================
/**
    A touch panel of the second family: TOUCH_PANEL pages of 800 x 430,
    saved as QEVPANEL_TOUCH_DEVICE.

    Its compile fills the picture list with every page's pictures; the push
    sends them beside the design file ("<id>temp_PanelDevice.xml", writer
    flags true, true) and drops both images, so each push needs a compile
    before it.

    Message thread only.
*/
class XOstrevinTouchDevice : public XOstrevinPanelConfigDevice
{
public:
    /** No images; device may be null. */
    explicit XOstrevinTouchDevice (XPhysicalDevice* device);

    /** A touch page (object 130013, 800 x 430) named "Page 1", made without
        template, added and returned. */
    XBaseObject* XcreateDefaultChild() override;

    /** Load command 17 on a touch panel's proxy; see
        XOstrevinPanelConfigDevice::xgenericPushPanelConfig. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                     const XOstrevinPanelConfig::Ptr& config,
                                                     const XOstrevinPanelImageConfig::Ptr& imageList,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    //==============================================================================
    static const juce::String C_allowedXMLNode[1];      ///< "TOUCH_PANEL"
    static const juce::String C_elementName;            ///< "QEVPANEL_TOUCH_DEVICE"
    static const juce::String C_designFileName;         ///< "PanelDevice.xml"
    static constexpr KavrelObjectID C_pageObjectID = 130013;
    static constexpr KavrelObjectID C_editorObjectID = 220011;

protected:
    const juce::String& xgetElementName() const override       { return C_elementName; }

    /** Every page's background and pictures, in child order. */
    void xfillImageList (KavrelResultStatus& status, juce::String& message) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinTouchDevice)
};
