#pragma once

#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/identities/XQB770DeviceID.h>
#include <dante/XDanteNetworkListener.h>

//==============================================================================
/**
    Where the restored devices go. The start-up hands them to the proxy
    managers (XDeviceListRestore::XProxyManagerTarget); a test records them.
    Every identity is valid only during the call.
*/
class XDeviceListRestoreTarget
{
public:
    virtual ~XDeviceListRestoreTarget() = default;

    virtual void XostrevinDeviceRestored (juce::uint64 deviceId, XOstrevinDeviceID& identity) = 0;
    virtual void XpelmorDeviceRestored (juce::uint64 deviceId, XPelmorDeviceID& identity, bool remote) = 0;
    virtual void Xqb770DeviceRestored (juce::uint64 deviceId, XQB770DeviceID& identity) = 0;

    /** The password last entered on this computer for a device of either
        line (its entry's LOCAL_PASS, not empty), after the device itself,
        also for an entry left out. */
    virtual void XloginRestored (juce::uint64 deviceId, const juce::String& password) = 0;

    /** Stored Dante devices are replayed in the order the Dante layer reports
        a live one. */
    virtual XDanteNetworkListener& XgetDanteListener() = 0;

    /** True for a Dante entry whose device is already known: it is not
        replayed, but handed to XdanteDeviceFoundFirst. None is, unless the
        target says so. */
    virtual bool XisDanteDeviceFound (const XDanteDeviceID& entry)  { juce::ignoreUnused (entry); return false; }

    /** A Dante entry left out because its device is known already. */
    virtual void XdanteDeviceFoundFirst (XDanteDeviceID& entry)       { juce::ignoreUnused (entry); }
};

//==============================================================================
/**
    The start-up restore of "Devices.xml": the devices of earlier runs come
    back as offline devices.

    Under the root, every "DEVICES" element is read in document order, each in
    four passes over its children: "DEVICE_OSTREVIN", "DEVICE_PELMOR",
    "DEVICE_DANTE", then "DEVICE_QB770" (tags compared without case). An
    Ostrevin entry whose MODEL_NAME is exactly "PELMOR_CONTROL" is left out,
    but for its login: the password entered on this computer is restored for
    every entry of either line that keeps one.

    Message thread.
*/
struct XDeviceListRestore
{
    static const char* const C_devicesTag;      ///< "DEVICES"
    static const char* const C_pelmorControlModelName;   ///< "PELMOR_CONTROL"

    /** Restores file into target. A missing file, a directory or an empty
        file: nothing, silently (false). A file that is not well-formed XML:
        logged at ERROR with the file and the parser's error, nothing restored
        (false). Otherwise true. */
    static bool XrestoreDeviceListFile (const juce::File& file, XDeviceListRestoreTarget& target);

    /** Restores the entries of a parsed document's root. */
    static void XrestoreDeviceList (const juce::XmlElement& root, XDeviceListRestoreTarget& target);

    /** The start-up's target: the four proxy managers. A device one of them
        already holds (it answered before the list was read) keeps what it
        reported: its entry is not handed on, but for its login, and the
        lists written until the proxy reaches the physical-device manager
        keep the entry (XPhysicalDeviceManager::XkeepListedEntry). */
    class XProxyManagerTarget : public XDeviceListRestoreTarget
    {
    public:
        void XostrevinDeviceRestored (juce::uint64 deviceId, XOstrevinDeviceID& identity) override;
        void XpelmorDeviceRestored (juce::uint64 deviceId, XPelmorDeviceID& identity, bool remote) override;
        void Xqb770DeviceRestored (juce::uint64 deviceId, XQB770DeviceID& identity) override;
        void XloginRestored (juce::uint64 deviceId, const juce::String& password) override;
        XDanteNetworkListener& XgetDanteListener() override;
        bool XisDanteDeviceFound (const XDanteDeviceID& entry) override;
        void XdanteDeviceFoundFirst (XDanteDeviceID& entry) override;
    };
};
