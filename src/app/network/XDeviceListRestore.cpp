#include "XDeviceListRestore.h"

#include <base/core/XLogger.h>
#include <base/settings/XXMLReader.h>
#include <base/utilities/XBigEndian.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

const char* const XDeviceListRestore::C_devicesTag = "DEVICES";
const char* const XDeviceListRestore::C_pelmorControlModelName = "PELMOR_CONTROL";

namespace
{
    template <typename Visit>
    void forEachChildWithTag (const juce::XmlElement& parent, const juce::String& tag, Visit&& visit)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                visit (*child);
    }

    void replayDanteDevice (XDanteDeviceID& identity, XDanteNetworkListener& dante)
    {
        const auto& name = identity.deviceName;
        const auto deviceId = identity.deviceID;

        dante.XdeviceIdentityUpdateHandler (name, identity.danteVendor, identity.danteManufacturerID,
                                            identity.danteProductType, identity.danteModelID,
                                            identity.danteProductVersion);
        dante.XdeviceNumberOfDanteIOUpdateHandler (name, identity.danteNumOfInput, identity.danteNumOfOutput);

        // The identity keeps the interface count within its two slots (its
        // loader clamps and logs a wrong count), so the loop never reads past them.
        const auto interfaceCount = juce::jlimit (0, (int) XDanteDeviceID::C_maxInterfaces, (int) identity.danteNumOfInterface);

        for (int i = 0; i < interfaceCount; ++i)
        {
            dante.XdeviceInterfaceUpdateHandler (name, deviceId, interfaceCount, i, identity.XgetDanteDeviceMac (i),
                                                 XBigEndian::Xread32 (identity.danteIP[i]));

            // The address mode as the file keeps it: without it the device
            // reads as fixed until the network reports it again, and the
            // list is rewritten so.
            dante.XdeviceInterfaceDetailUpdateHandler (name, i, XBigEndian::Xread32 (identity.danteSubnetMask[i]),
                                                       XBigEndian::Xread32 (identity.danteGateway[i]),
                                                       XBigEndian::Xread32 (identity.danteDNS[i]), identity.danteDHCP[i]);
            dante.XdeviceInterfaceOnlineStatusUpdateHandler (name, deviceId, i, false, 0);
        }
    }
}

//==============================================================================
bool XDeviceListRestore::XrestoreDeviceListFile (const juce::File& file, XDeviceListRestoreTarget& target)
{
    if (! file.existsAsFile() || file.getSize() <= 0)
        return false;

    juce::String error;
    auto root = XXMLReader::XparseFile (file, &error);

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceListRestore->XrestoreDeviceListFile: cannot parse " + file.getFullPathName()
                                     + " *** Error : " + error);
        return false;
    }

    XrestoreDeviceList (*root, target);
    return true;
}

void XDeviceListRestore::XrestoreDeviceList (const juce::XmlElement& root, XDeviceListRestoreTarget& target)
{
    forEachChildWithTag (root, C_devicesTag, [&] (const juce::XmlElement& devices)
    {
        forEachChildWithTag (devices, XOstrevinDeviceID::C_elementTag, [&] (const juce::XmlElement& entry)
        {
            XOstrevinDeviceID identity;

            if (! identity.XloadDeviceIDXMLAttribute (&entry))
                return;

            if (identity.deviceModelName != C_pelmorControlModelName)
                target.XostrevinDeviceRestored (identity.deviceID, identity);

            if (identity.deviceLocalPassword.isNotEmpty())
                target.XloginRestored (identity.deviceID, identity.deviceLocalPassword);
        });

        forEachChildWithTag (devices, XPelmorDeviceID::C_elementTag, [&] (const juce::XmlElement& entry)
        {
            XPelmorDeviceID identity;

            if (! identity.XloadDeviceIDXMLAttribute (&entry))
                return;

            target.XpelmorDeviceRestored (identity.deviceID, identity, identity.deviceWanBased);

            if (identity.deviceLocalPassword.isNotEmpty())
                target.XloginRestored (identity.deviceID, identity.deviceLocalPassword);
        });

        forEachChildWithTag (devices, XDanteDeviceID::C_elementTag, [&] (const juce::XmlElement& entry)
        {
            XDanteDeviceID identity;

            if (! identity.XloadDeviceIDXMLAttribute (&entry))
                return;

            if (target.XisDanteDeviceFound (identity))
                target.XdanteDeviceFoundFirst (identity);
            else
                replayDanteDevice (identity, target.XgetDanteListener());
        });

        forEachChildWithTag (devices, XQB770DeviceID::C_elementTag, [&] (const juce::XmlElement& entry)
        {
            XQB770DeviceID identity;

            if (identity.XloadDeviceIDXMLAttribute (&entry))
                target.Xqb770DeviceRestored (identity.deviceID, identity);
        });
    });
}

//==============================================================================
namespace
{
    // The network services start before the list is read: a device that
    // answered first has a proxy made from what it said of itself, its name
    // and its online state among it, which an entry of an earlier run must
    // neither replace nor take offline until its next heartbeat.
    bool foundInThisRun (XDeviceProxyManager& manager, juce::uint64 deviceId)
    {
        return manager.XgetDeviceProxy (deviceId) != nullptr;
    }

    /** A network thread makes the proxy of a device that answered and then
        waits for the message thread, which runs this restore, to hand it
        on: until then the lists written must keep the device's entry. */
    void keepUntilHandedOn (juce::uint64 deviceId, const XDeviceID& entry)
    {
        juce::MemoryOutputStream text;

        if (entry.XupdateDeviceIDXML (text))
            XPhysicalDeviceManager::XgetInstance()->XkeepListedEntry (deviceId, text.toString());
    }

    /** Restores an entry through restore unless its device answered first.
        A device may answer while its entry is restored: its network thread
        then puts its proxy in before the restore's own, which only updates
        it, and that proxy too waits for the message thread to be handed on.
        Either way the entry is kept until it is. */
    template <typename Restore>
    void restoreOrKeep (XDeviceProxyManager& manager, juce::uint64 deviceId, const XDeviceID& entry, Restore&& restore)
    {
        if (! foundInThisRun (manager, deviceId))
            restore();

        if (foundInThisRun (manager, deviceId))
            keepUntilHandedOn (deviceId, entry);
    }
}

void XDeviceListRestore::XProxyManagerTarget::XostrevinDeviceRestored (juce::uint64 deviceId, XOstrevinDeviceID& identity)
{
    auto* manager = XOstrevinDeviceProxyManager::XgetInstance();
    restoreOrKeep (*manager, deviceId, identity, [&] { manager->XDeviceInfoReceived (deviceId, &identity, false); });
}

void XDeviceListRestore::XProxyManagerTarget::XpelmorDeviceRestored (juce::uint64 deviceId, XPelmorDeviceID& identity, bool remote)
{
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    restoreOrKeep (*manager, deviceId, identity, [&] { manager->XDeviceInfoReceived (deviceId, &identity, false, remote); });
}

void XDeviceListRestore::XProxyManagerTarget::Xqb770DeviceRestored (juce::uint64 deviceId, XQB770DeviceID& identity)
{
    auto* manager = XQB770DeviceProxyManager::XgetInstance();
    restoreOrKeep (*manager, deviceId, identity, [&] { manager->XQB770DeviceInfoReceived (deviceId, &identity, false); });
}

void XDeviceListRestore::XProxyManagerTarget::XloginRestored (juce::uint64 deviceId, const juce::String& password)
{
    // The network services start before the restore: a device that answered
    // first has a proxy made from its own report, which the restored entry
    // only updates and which never carries the password entered here.
    XPhysicalDeviceManager::XgetInstance()->XtakeSavedLogin (deviceId, password);
}

XDanteNetworkListener& XDeviceListRestore::XProxyManagerTarget::XgetDanteListener()
{
    return *XDanteDeviceProxyManager::XgetInstance();
}

bool XDeviceListRestore::XProxyManagerTarget::XisDanteDeviceFound (const XDanteDeviceID& entry)
{
    // Heard under its id, or under its name before its id came: a replay
    // would move a renamed device back to the entry's name, and mark the
    // interfaces of a live one down.
    auto* manager = XDanteDeviceProxyManager::XgetInstance();
    return foundInThisRun (*manager, entry.deviceID) || manager->XfindDeviceProxy (entry.deviceName) != nullptr;
}

void XDeviceListRestore::XProxyManagerTarget::XdanteDeviceFoundFirst (XDanteDeviceID& entry)
{
    keepUntilHandedOn (entry.deviceID, entry);
}
