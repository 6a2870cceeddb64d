/*
 * Supplies what sets a PC panel apart from the shared panel-config device: a constant description
 * of its kind, the default page and a static push. Compile, editors and the member push run in the
 * base class, which reads that description to choose file name, writer flags, page test and proxy.
 */
#include "XOstrevinPCDevice.h"

#include <model/panel/XControlPanelPages.h>

#include <base/core/XLogger.h>

const juce::String XOstrevinPCDevice::C_allowedXMLNode[1] = { "PC_PANEL" };
const juce::String XOstrevinPCDevice::C_elementName ("QEVPANEL_PC_DEVICE");
const juce::String XOstrevinPCDevice::C_designFileName ("PCPanelDevice.xml");

namespace
{
    bool ostrevinPCDeviceIsPCPage (XBaseObject* object)
    {
        return dynamic_cast<XControlPanelPCContainer*> (object) != nullptr;
    }

    // The flag after the save log name is false, which makes the base keep the picture list after
    // a push. The design file name is passed by address and read only when a push writes the file.
    const XOstrevinPanelConfigDevice::XKind pcKind {
        XOstrevinPCDevice::C_allowedXMLNode, &XOstrevinPCDevice::C_designFileName, false, true,
        "XOstrevinPCDevice::XsavePCDeviceXML", false,
        KavrelPhysicalDeviceClass::ostrevinPC, KavrelProxyClass::ostrevinPC,
        XOstrevinPCDevice::C_editorObjectID, ostrevinPCDeviceIsPCPage, "XOstrevinPCDevice::XcreateObjectEditor",
        "XOstrevinPCDevice->XcreateObjectEditorForChild"
    };
}

XOstrevinPCDevice::XOstrevinPCDevice (XPhysicalDevice* device)
    : XOstrevinPanelConfigDevice (device, pcKind)
{
}

XBaseObject* XOstrevinPCDevice::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (C_pageObjectID, this, nullptr);

    // No template is loaded for this page, so a null from the factory is the only failure.
    if (page == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinPCDevice::XcreateDefaultChild: Error creating child PC panel");
        return nullptr;
    }

    // The name is set before the page joins the children; an object that is no named component is
    // added without one.
    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->compName = XgetDefaultScreenName();

    XaddChild (page);
    return page;
}

bool XOstrevinPCDevice::XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                             const XOstrevinPanelConfig::Ptr& config,
                                                             const XOstrevinPanelImageConfig::Ptr& imageList,
                                                             juce::Array<XPhysicalDevice*>& devices,
                                                             juce::String& message)
{
    // Class and proxy come from pcKind, the same source the member push uses, so both routes
    // address the same sort of box.
    return xgenericPushPanelConfig (name, physicalDevice, pcKind.physicalClass, pcKind.proxyClass, config, imageList,
                                    devices, message);
}
