/*
 * Gives the bridge setup tests a device whose outgoing configurations are kept in memory. make()
 * builds a recording proxy and a logging device over one identity record, and open() hands that
 * device to the shared setup dialog. Configurations that reach the proxy are read back with sent()
 * and lastSent(), while reannounce() plays the bridge's reply in the other direction.
 */
#pragma once

#include "XNetworkViewTestSupport.h"

#include <base/identities/XQB770DeviceID.h>
#include <base/utilities/XUtility.h>
#include <gui/setup/qb770/XQB770DeviceSetupDialog.h>
#include <gui/setup/qb770/XQB770DeviceSetupGeneralScreen.h>
#include <gui/setup/qb770/XQB770DeviceSetupNetworkScreen.h>
#include <gui/setup/qb770/XQB770DeviceSetupSerialScreen.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/qb770/XQB770DeviceProxy.h>
#include <proxy/physical/XQB770PhysicalDevice.h>

//==============================================================================
/** A bridge proxy that records the configurations handed to it instead of
    broadcasting them, and accepts or refuses them (any thread). */
class XRecordingQB770Proxy : public XQB770DeviceProxy
{
public:
    using XQB770DeviceProxy::XQB770DeviceProxy;

    /** The records of the command-22 calls, oldest first. */
    std::vector<XQB770DeviceID::Ptr> sent()
    {
        // The list is copied under the lock, so a caller can walk it while commands still arrive;
        // the records in it are shared, not cloned.
        const std::lock_guard<std::mutex> lock (callLock);
        return records;
    }

    XQB770DeviceID::Ptr lastSent()
    {
        // Null when nothing has been recorded. The lock is taken inside sent(), so this must not
        // be called with callLock held: the mutex is not recursive.
        auto all = sent();
        return all.empty() ? nullptr : all.back();
    }

    std::atomic<bool> accepting { true };

protected:
    bool xprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command, const juce::var* args, int count) override
    {
        const std::lock_guard<std::mutex> lock (callLock);

        // Other commands leave no record but get the same answer. Holding a Ptr keeps the
        // configuration alive after the caller's arguments are gone.
        if (command == XPROXY_CMD_CONFIG_QB770 && count > 0)
            records.push_back (dynamic_cast<XQB770DeviceID*> (args[0].getObject()));

        // A refused configuration has been recorded by now, so a test can check what was tried as
        // well as the refusal.
        return accepting.load();
    }

private:
    std::mutex callLock;
    std::vector<XQB770DeviceID::Ptr> records;
};

/** A bridge that logs who joins and leaves its status listeners, in order. */
class XLoggingQB770Device : public XQB770PhysicalDevice
{
public:
    using XQB770PhysicalDevice::XQB770PhysicalDevice;

    void XaddStatusListener (XPhysicalDeviceStatusListener* listener) override
    {
        // Logged before the base class acts and without a check for duplicates: adding one
        // listener twice gives two entries.
        log.add ({ true, listener });
        XQB770PhysicalDevice::XaddStatusListener (listener);
    }

    void XremoveStatusListener (XPhysicalDeviceStatusListener* listener) override
    {
        log.add ({ false, listener });
        XQB770PhysicalDevice::XremoveStatusListener (listener);
    }

    struct Entry
    {
        bool added;
        XPhysicalDeviceStatusListener* listener;
        // Lets a test compare a whole log with an expected array; listeners are compared by
        // address and never dereferenced.
        bool operator== (const Entry& o) const  { return added == o.added && listener == o.listener; }
    };

    juce::Array<Entry> log;
};

//==============================================================================
/** One bridge, 00:11:22:33:44:55 at 192.168.1.10/24, port 4660, target
    192.168.1.50:3000, in mode 1 at 115200 baud, 8N1; the setup dialog is
    deleted after each test. */
class XQB770SetupTest : public XNetworkViewTest
{
protected:
    void SetUp() override
    {
        XNetworkViewTest::SetUp();
        XGUIConstant::XinitializeConstant();
    }

    void TearDown() override
    {
        // The dialog was handed a raw pointer to device, and device one to proxy, so they go in
        // that order; the base class then deletes the managers.
        XQB770DeviceSetupDialog::XdeleteInstance();
        device.reset();
        proxy.reset();
        XGUIConstant::XreleaseConstant();
        XNetworkViewTest::TearDown();
    }

    static XQB770DeviceID* bridgeRecord()
    {
        auto* record = new XQB770DeviceID();
        // The same six bytes as mac below, most significant first; a test that changes one through
        // edit should change the other.
        record->deviceID = 0x001122334455;
        record->deviceName = "Rack Bridge";
        const juce::uint8 mac[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
        std::memcpy (record->deviceMAC, mac, 6);
        const juce::uint8 mask[4] = { 255, 255, 255, 0 }, gateway[4] = { 192, 168, 1, 1 }, ip[4] = { 192, 168, 1, 10 };
        std::memcpy (record->deviceSubnetMask, mask, 4);
        std::memcpy (record->deviceGateway, gateway, 4);
        record->XsetDeviceIP (ip);
        const juce::uint8 target[4] = { 192, 168, 1, 50 };
        std::memcpy (record->targetIP, target, 4);
        record->targetIPText = "192.168.1.50";
        record->targetPort = 3000;
        record->devicePort = 4660;
        record->qb770Mode = 1;
        record->baudRate = 115200;
        record->qb770Param = 3;
        // The high nibble is 1 and the low nibble 10, in step with the text 1.10 on the next line.
        record->qb770Version = 0x1A;
        record->qb770VersionText = "1.10";
        return record;
    }

    /** Makes the bridge, its record changed by edit first. */
    XLoggingQB770Device& make (bool online = true, std::function<void (XQB770DeviceID&)> edit = {})
    {
        auto* record = bridgeRecord();

        // Runs before the proxy exists, so the bridge starts out with the changed values and no
        // update is announced. An empty function is skipped.
        if (edit)
            edit (*record);

        proxy = std::make_unique<XRecordingQB770Proxy> (record);
        proxy->XsetDeviceOnlineStatus (online);
        device = std::make_unique<XLoggingQB770Device> (proxy.get());
        device->XobjectInitialize();
        pump (5);
        return *device;
    }

    /** The bridge re-announces: its reply carries record. */
    void reannounce (const XQB770DeviceID& record)
    {
        XQB770DeviceID reply;
        reply.XcopyFromIDObject (&record, false);
        // Goes through the proxy's own update path instead of writing to its identity, so
        // reported() shows what the proxy made of the reply.
        proxy->XcheckAndUpdateDeviceID (&reply);
        pump (20);
    }

    // Needs make() first. A negative tab leaves the dialog on its current one; otherwise the tab
    // is chosen before the device is set.
    XQB770DeviceSetupDialog& open (int tab = -1)
    {
        auto* dialog = XQB770DeviceSetupDialog::XgetInstance();

        if (tab >= 0)
            dialog->setCurrentTabIndex (tab);

        dialog->XsetupDevice (device.get());
        return *dialog;
    }

    /** A click as the user makes it: delivered by the message loop. */
    static void click (juce::Button& button)
    {
        // triggerClick only posts the click, so the button's handler runs during the pump that
        // follows.
        button.triggerClick();
        pump (5);
    }

    /** A list choice as the user makes it, its change told at once. */
    static void choose (juce::ComboBox& box, int id)
    {
        box.setSelectedId (id, juce::sendNotificationSync);
    }

    const XQB770DeviceID& reported() const      { return *dynamic_cast<XQB770DeviceID*> (proxy->XgetDeviceID()); }

    static juce::String dotted (const juce::uint8* a)   { return XUtility::XconvertIpAddressToString (a); }

    // Declared before device, so that implicit destruction too would end the device first.
    std::unique_ptr<XRecordingQB770Proxy> proxy;
    std::unique_ptr<XLoggingQB770Device> device;
};
