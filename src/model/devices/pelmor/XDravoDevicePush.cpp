// Going online with a wall controller: the compile binds its panel and lists
// the Lua drivers it uses; the push sends the device element with the generic
// protocols straight to the wall controller's proxy.

#include "XDravoDevice.h"

#include <model/devices/XPanelConfigFiles.h>
#include <model/panel/XControlPanelPages.h>

const juce::String XDravoDevice::C_deviceFileName ("DravoDevice.xml");

namespace
{
    // Serves as the child filter for both the driver list in the compile and the generic protocols
    // in the push, so the two work from the same set of panels.
    bool isPanel (const XBaseObject* child)
    {
        return dynamic_cast<const DravoPanelContainer*> (child) != nullptr;
    }

    // Accepts null, so the compile and the push can pass mappedPhysicalDevice straight in, bound
    // or not.
    bool isWallController (XPhysicalDevice* box)
    {
        return box != nullptr && box->XgetPhysicalDeviceClass() == KavrelPhysicalDeviceClass::dravo;
    }
}

//==============================================================================
bool XDravoDevice::XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                   XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                                   bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                                   juce::String& message, KavrelResultStatus& status)
{
    auto* box = mappedPhysicalDevice;

    // A device without a matching box is no failure: the compile answers true with its panels
    // uncompiled and installedDrivers as it was. The code below uses box without a null test and
    // relies on this return.
    if (! xselectCompileTarget (isWallController (box), selected, targetName, status))
        return true;

    modifiedType = XNETLIST_NOT_COMPARED;

    for (auto* child : children)
    {
        auto* panel = dynamic_cast<DravoPanelContainer*> (child);

        if (panel != nullptr && ! panel->XcompilePanel (ids, dspIds, genericParameters, dspTypes, status, message))
        {
            // The failing panel ends the loop, so later panels stay uncompiled, and
            // installedDrivers still holds its former list because it is cleared only further
            // down.
            panelConfig = nullptr;
            return false;
        }
    }

    // Rebuilt only after the panels have compiled. Ids keep their first-seen order and repeats are
    // dropped: 7, 9, 7 becomes 7, 9.
    installedDrivers.clearQuick();

    for (auto id : XPanelConfigFiles::XcollectControlIDs (children, isPanel, true))
        installedDrivers.addIfNotAlreadyThere (id);

    // Where the box has a proxy, the proxy's state decides and the device's own state is not
    // asked. The flag is only ever raised here; an offline box leaves targetOnline as it stood.
    if (box->XhasProxy() ? box->XisProxyOnline() : box->XisDeviceOnline())
        targetOnline = true;

    return true;
}

//==============================================================================
bool XDravoDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool, bool skipDante,
                                                 juce::String& message)
{
    const auto name = compName;

    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        panelConfig = nullptr;
        XappendNotBoundMessage (message, name);
        return false;
    }

    panelConfig = xwritePanelConfig (C_deviceFileName, C_designXMLType, true, false, "XDravoDevice::XsaveDravoDeviceXML",
                                     C_designSaveErrorRow, message);

    if (panelConfig == nullptr)
        return false;

    // The protocols have to be in the configuration before XgenerateHash runs below, so that the
    // hash is taken from what is sent.
    XPanelConfigFiles::XaddGenericProtocols (*panelConfig, children, isPanel, mappedDeviceID);
    // Taken from the member as the last compile or load left it; the push collects no driver ids
    // itself.
    const auto drivers = XPanelConfigFiles::XdriverListText (installedDrivers);
    auto* box = mappedPhysicalDevice;
    bool pushed = false;

    if (! isWallController (box))
    {
        XappendNotBoundMessage (message, name);
    }
    else
    {
        // A refused load keeps the box listed: the go-online flow reports it.
        devices.add (box);
        panelConfig->XgenerateHash();

        // The proxy's class is tested first, so a proxy of another class is not handed this
        // argument list. A wrong class and a refused command both end in the same load error.
        pushed = box->XgetProxyClass() == KavrelProxyClass::dravo
              && box->XqueueLoadCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG,
                                         { juce::var (panelConfig.get()), juce::var (drivers), juce::var (name) });

        if (! pushed)
            XappendDeviceMessage (message, C_netlistLoadErrorRow, name);
    }

    // A queued load holds a reference of its own.
    panelConfig = nullptr;

    if (! pushed)
        return false;

    // Reached only with a queued load, which is what the true below reports. The base push always
    // gets false for its second argument.
    XPelmorBaseDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);
    return true;
}
