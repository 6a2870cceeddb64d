// Going online with a control device: the compile binds its pages and lists
// the Lua drivers they use, the push sends the device element with the
// generic protocols, and the universal export keeps the pages as a file.

#include "XPelmorControlDevice.h"

#include <model/devices/XPanelConfigFiles.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/core/XLogger.h>

// Name handed to the page writer during the push; the universal export writes to the caller's own
// target instead.
const juce::String XPelmorControlDevice::C_deviceFileName ("PelmorControlDevice.xml");

namespace
{
    // Picks the pages out of a child list for the XPanelConfigFiles helpers, so the drivers listed
    // by the compile and the protocols added by the push come from the same children.
    bool isPage (const XBaseObject* child)
    {
        return dynamic_cast<const XControlPanelContainer*> (child) != nullptr;
    }

    bool isControlBox (XPhysicalDevice* box)
    {
        // A null box is classed as other and so fails the test below.
        const auto kind = box != nullptr ? box->XgetPhysicalDeviceClass() : KavrelPhysicalDeviceClass::other;
        return kind == KavrelPhysicalDeviceClass::pelmorControl || kind == KavrelPhysicalDeviceClass::gliven;
    }
}

//==============================================================================
bool XPelmorControlDevice::XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                           XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           bool& selected, juce::String& targetName, bool& targetOnline,
                                           KavrelDSPNetlistModifiedType& modifiedType, juce::String& message,
                                           KavrelResultStatus& status)
{
    // An unbound device still compiles: the go-online flow decides about it.
    auto* box = mappedDeviceID != 0 && isControlBox (mappedPhysicalDevice) ? mappedPhysicalDevice : nullptr;
    selected = box != nullptr;

    // Being unbound lowers the result to a warning and leaves targetName as the caller passed it;
    // the pages below are compiled all the same.
    if (selected)
        targetName = box->XgetIdentityName();
    else
        status = XRESULT_WARNING;

    modifiedType = XNETLIST_NOT_COMPARED;

    // A page that fails ends the compile here, before installedDrivers is rebuilt and targetOnline
    // is set, so both keep their earlier values.
    for (auto* child : children)
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            if (! page->XcompilePanel (ids, dspIds, genericParameters, dspTypes, status, message))
                return false;

    // The list is kept for the push, which turns it into the driver text. It is rebuilt from
    // nothing so that drivers of deleted pages drop out, and an id met twice is kept once: 5, 7, 5
    // gives 5, 7.
    installedDrivers.clearQuick();

    for (auto id : XPanelConfigFiles::XcollectControlIDs (children, isPage, true))
        installedDrivers.addIfNotAlreadyThere (id);

    // Where the box has a proxy, the proxy's state decides and the box's own is not asked. An
    // unbound device counts as offline.
    targetOnline = box != nullptr && (box->XhasProxy() ? box->XisProxyOnline() : box->XisDeviceOnline());
    return true;
}

//==============================================================================
bool XPelmorControlDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool,
                                                         bool skipDante, juce::String& message)
{
    const auto name = compName;

    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    // Null means the pages could not be written, and then nothing is sent.
    panelConfig = xwritePanelConfig (C_deviceFileName, C_designXMLType, false, false,
                                     "XPelmorControlDevice::XsavePelmorControlDeviceXML", C_panelSaveErrorRow, message);

    if (panelConfig == nullptr)
        return false;

    // Has to come before the send, because the protocols go into the image that is handed over
    // there.
    XPanelConfigFiles::XaddGenericProtocols (*panelConfig, children, isPage, mappedDeviceID);

    const bool pushed = XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, panelConfig, devices,
                                                             XPanelConfigFiles::XdriverListText (installedDrivers), message);

    // A queued load holds a reference of its own.
    panelConfig = nullptr;

    if (! pushed)
        return false;

    // The family's part of the push runs only after the pages were sent successfully.
    XPelmorBaseDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);
    return true;
}

//==============================================================================
bool XPelmorControlDevice::XexportUniversalControlDesign (const juce::File& target)
{
    // The pages alone: no device element, so no passwords, drivers or DSP list.
    const auto writePages = [this] (juce::OutputStream& out) { return XupdateContainerXML (&out, false, false, false); };

    return XPanelConfigFiles::XwriteFramedFile (target, C_designXMLType, writePages,
                                                "XPelmorControlDevice::XexportUniversalControlDesign");
}
