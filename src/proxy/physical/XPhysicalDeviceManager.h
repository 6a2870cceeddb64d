#pragma once

#include <proxy/core/XProxyListener.h>
#include "XProxyPhysicalDevice.h"

#include <base/core/XSingletonHolder.h>
#include <base/core/XListenerList.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <memory>

//==============================================================================
/**
    The owner of every physical device: one per proxy the four proxy managers
    hold, keyed by 64-bit device id, made through the object factory as the
    proxy's family says. A Dante module of one of the maker's devices (product
    type "Pelmor Module", "ZNB2 Module", "Vek Device", "Tarpa Device", or a
    name shaped like the device's MAC text) becomes that device's Dante
    auxiliary proxy; a module seen first waits until its device comes.

    Views learn of new devices through "P", a message the manager posts to
    itself, so XdeviceAddedHandler always runs on the message thread after the
    handler that made the device. Changes of the devices rewrite "Devices.xml"
    in the data folder while the write switch is on, once per burst: the first
    change schedules a write on the message thread, which waits until a
    quarter of a second passes without a change (or two seconds since the
    first), and leaves the file alone when its text would not change. The
    list replaces the old one through a temporary file readable by the user
    only (XreplaceFileThroughTemporary), so a crash or a power cut leaves
    the old list or the new one, whole.

    Threads: the proxy managers call the handlers on their threads while they
    hold the message-manager lock (or on the message thread). The map lock
    guards the device map and the pending list and is never held while a
    listener is called or the message-manager lock is taken; the waiting lock
    guards the Dante waiting maps and is taken after the map lock.
*/
class XPhysicalDeviceManager : public XProxyListener,
                               public juce::ActionListener,
                               public juce::ActionBroadcaster,
                               private juce::Timer
{
public:
    static XPhysicalDeviceManager* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XPhysicalDeviceManager* XinstallInstance();

    static XPhysicalDeviceManager* XgetExistingInstance();
    static void XdeleteInstance();

    ~XPhysicalDeviceManager() override;

    //==============================================================================
    void XproxyAddedHandler (XDeviceProxy* proxy) override;
    void XproxyRemovedHandler (XDeviceProxy* proxy) override;
    void XproxyUpdatedHandler (XDeviceProxy* proxy) override;

    /** "a", "d", "i", "j", "k": the list is to be rewritten; "P": the
        pending devices are told to the added-listeners. Message thread. */
    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================
    /** The device of this id, or null. */
    XProxyPhysicalDevice* XgetDevice (juce::uint64 deviceId) const;

    /** The proxy of the device of this id, or null. */
    XDeviceProxy* XgetDeviceProxy (juce::uint64 deviceId) const;

    int XgetNumDevices() const;

    /** The first device whose proxy's MAC text equals text, or null. */
    XProxyPhysicalDevice* XgetDeviceWithMacName (const juce::String& text) const;

    /** Appends the ids of the devices of model; true when one was appended. */
    bool XgetDeviceListForModel (const juce::String& model, juce::Array<long long>& ids) const;

    /** True when no device carries name (letter case counts). */
    bool XcheckAvailableDeviceName (const juce::String& name) const;

    /** The ids of all devices, in map order. */
    juce::Array<juce::uint64> XgetDeviceIds() const;

    /** Removes an offline device and its proxy, asking the Ostrevin, Pelmor,
        Dante and QB770 managers in turn; false when none removed it. */
    bool XremoveOfflinePhysicalDevice (juce::uint64 deviceId);

    /** Joins (or leaves) the added and removed lists of the Ostrevin, Pelmor,
        Dante and QB770 proxy managers. */
    void XlistenToProxyManagers (bool listen);

    /** Writes "Devices.xml" now. */
    void xupdateDeviceListXML();

    /** The device list: "Devices.xml" in the settings' data folder; an empty
        file when there is no data folder. */
    static juce::File XgetDeviceListFile();

    /** True while a change waits for its list write. */
    bool XisDeviceListWritePending() const noexcept  { return listWriteQueued.load(); }

    /** Writes the device list to stream: header, DEVICES, each device's
        identity, footer; false at the first failed write of the frame. */
    bool XwriteDeviceList (juce::OutputStream& stream) const;

    //==============================================================================
    /** Views told of added devices and paired Dante modules, and of removed
        devices; each added once, not owned. */
    XListenerList<XPhysicalDeviceListener>& XgetAddedListeners() noexcept      { return addedListeners; }
    XListenerList<XPhysicalDeviceListener>& XgetRemovedListeners() noexcept    { return removedListeners; }

    /** Guards the device map; recursive (the restore holds it while the proxy
        managers call back in). */
    juce::CriticalSection& XgetDeviceLock() const noexcept                     { return deviceLock; }

    /** While set, every change rewrites the device list. */
    bool XisDeviceListSaving() const noexcept                                  { return deviceListSaving.load(); }
    void XsetDeviceListSaving (bool saving) noexcept                           { deviceListSaving = saving; }

    /** The password last entered on this computer for the device deviceId,
        as the device list kept it (empty: nothing). The device's proxy takes
        it now, or when the device is first found, unless it holds one of its
        own by then (a login since): a device found before its entry was read
        has a proxy made from its report alone, and an entry the restore
        leaves out comes back only when its device is found. Message thread. */
    void XtakeSavedLogin (juce::uint64 deviceId, const juce::String& password);

    /** Keeps entry, a device's element of an earlier run's list (as its
        identity writes it), in every list written until a device of the
        id deviceId is added: the restore leaves out a device that answered
        first, whose proxy its manager may not have handed on yet, and a
        list written meanwhile would lose it and its saved login. Nothing
        when the device is here already. Any thread. */
    void XkeepListedEntry (juce::uint64 deviceId, const juce::String& entry);

    /** Number of device-list writes since the manager was made. */
    int XgetDeviceListWrites() const noexcept                                  { return deviceListWrites.load(); }

    static const char* const C_deviceListFileName;   ///< "Devices.xml"

private:
    XListenerList<XPhysicalDeviceListener> addedListeners;
    XListenerList<XPhysicalDeviceListener> removedListeners;
    mutable juce::CriticalSection deviceLock;
    std::atomic<bool> deviceListSaving { true };
    std::atomic<int> deviceListWrites { 0 };

    friend class XSingletonHolder<XPhysicalDeviceManager>;
    XPhysicalDeviceManager();

    XProxyPhysicalDevice* xcreateDevice (XDeviceProxy* proxy, bool& pairing);
    bool xaddDevice (juce::uint64 id, XProxyPhysicalDevice* device);
    bool xsearchDanteComponentForKavrelDevice (XDeviceProxy* proxy, XProxyPhysicalDevice* device);
    void xattachDante (XProxyPhysicalDevice* device, XDeviceProxy* dante);
    void xtellDanteAdded (XProxyPhysicalDevice* device);
    void xforgetDanteProxy (XDeviceProxy* dante);
    void xwriteIfSaving();
    void xgiveSavedLogin (juce::uint64 id, XDeviceProxy* proxy);
    void xwriteDeviceListFile (bool evenWhenUnchanged);
    void timerCallback() override;

    std::map<juce::uint64, std::unique_ptr<XProxyPhysicalDevice>> devices;   // guarded by deviceLock
    juce::Array<XProxyPhysicalDevice*> pendingAdded;                        // guarded by deviceLock
    std::map<juce::uint64, juce::String> keptEntries;                       // guarded by deviceLock

    juce::CriticalSection waitingLock;
    std::map<juce::String, XDeviceProxy*> danteWaitingByName;                // guarded by waitingLock
    std::map<juce::String, XDeviceProxy*> danteWaitingByMac;                 // guarded by waitingLock

    juce::CriticalSection writeLock;
    juce::MemoryBlock lastListWritten;   // guarded by writeLock

    // Given once: a logout and a rediscovery later in the run keep the logout.
    juce::CriticalSection savedLoginLock;
    std::map<juce::uint64, juce::String> savedLogins;                       // guarded by savedLoginLock

    // The coalesced write: changes counted on any thread, the burst timed on
    // the message thread.
    std::atomic<int> listChanges { 0 };
    std::atomic<bool> listWriteQueued { false };
    int listChangesSeen = 0;
    juce::uint32 listBurstStartMs = 0;
};
