#include "XOstrevinTouchDevice.h"

#include <model/panel/XControlPanelPages.h>

const juce::String XOstrevinTouchDevice::C_allowedXMLNode[1] = { "TOUCH_PANEL" };
const juce::String XOstrevinTouchDevice::C_elementName ("QEVPANEL_TOUCH_DEVICE");
const juce::String XOstrevinTouchDevice::C_designFileName ("PanelDevice.xml");

namespace
{
    bool isTouchPage (XBaseObject* object)
    {
        return dynamic_cast<XControlPanelTouchContainer*> (object) != nullptr;
    }

    const XOstrevinPanelConfigDevice::XKind touchKind {
        XOstrevinTouchDevice::C_allowedXMLNode, &XOstrevinTouchDevice::C_designFileName, true, true,
        "XOstrevinTouchDevice::XsaveTouchDeviceXML", true,
        KavrelPhysicalDeviceClass::ostrevinTouch, KavrelProxyClass::ostrevinTouch,
        XOstrevinTouchDevice::C_editorObjectID, isTouchPage, "XOstrevinTouchDevice::XcreateObjectEditor",
        "XOstrevinTouchDevice->XcreateObjectEditorForChild"
    };
}

XOstrevinTouchDevice::XOstrevinTouchDevice (XPhysicalDevice* device)
    : XOstrevinPanelConfigDevice (device, touchKind)
{
}

XBaseObject* XOstrevinTouchDevice::XcreateDefaultChild()
{
    // Made directly: a touch page has one size and needs no template.
    auto* page = new XControlPanelTouchContainer();
    page->objectID = C_pageObjectID;
    page->owner = this;
    page->XobjectInitialize();
    page->guiObjectID = C_noViewObjectID;
    page->compName = XgetDefaultScreenName();

    XaddChild (page);
    return page;
}

void XOstrevinTouchDevice::xfillImageList (KavrelResultStatus& status, juce::String& message)
{
    XgenericGenerateImageList (children, panelImageList.get(), status, message);
}

bool XOstrevinTouchDevice::XgenericPushProjectToPhysicalDevice (const juce::String& name,
                                                                XPhysicalDevice* physicalDevice,
                                                                const XOstrevinPanelConfig::Ptr& config,
                                                                const XOstrevinPanelImageConfig::Ptr& imageList,
                                                                juce::Array<XPhysicalDevice*>& devices,
                                                                juce::String& message)
{
    return xgenericPushPanelConfig (name, physicalDevice, touchKind.physicalClass, touchKind.proxyClass, config,
                                    imageList, devices, message);
}
