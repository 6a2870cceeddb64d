/*
 * Drives a local proxy manager through adding, replacing and clearing proxies and checks what its
 * two listener lists are told. The shared physical device manager and a recorder sit in both
 * lists, and the recorder reads each proxy's name when told, so the order of its events also shows
 * the order of the manager's steps.
 */
#include <base/identities/XOstrevinDeviceID.h>
#include <proxy/XDeviceProxyManager.h>
#include <proxy/XPhysicalDeviceManager.h>

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<XDeviceProxy> makeProxy (juce::uint64 deviceId, const juce::String& name)
    {
        // The raw pointer is handed to the proxy below and is not deleted here.
        auto* identity = new XOstrevinDeviceID();
        identity->deviceID = deviceId;
        identity->deviceName = name;
        return std::make_unique<XDeviceProxy> (identity);
    }

    /** Writes "added <name>" or "removed <name>"; reading the name shows the
        proxy still exists when it is told. */
    struct RecordingListener : public XProxyListener
    {
        void XproxyAddedHandler (XDeviceProxy* proxy) override    { events.add ("added " + proxy->XgetDeviceName()); }
        void XproxyRemovedHandler (XDeviceProxy* proxy) override  { events.add ("removed " + proxy->XgetDeviceName()); }
        void XproxyUpdatedHandler (XDeviceProxy* proxy) override  { events.add ("updated " + proxy->XgetDeviceName()); }

        juce::StringArray events;
    };
}

//==============================================================================
TEST (XDeviceProxyManager, ReplacedAndClearedProxiesAreToldBeforeTheyAreDeleted)
{
    constexpr juce::uint64 firstId = 0x7A0000000001, secondId = 0x7A0000000002;
    auto* physical = XPhysicalDeviceManager::XgetInstance();

    // Declared before the manager, so it is destroyed after it and is still there for whatever the
    // manager tells its lists on the way out.
    RecordingListener recorder;
    XDeviceProxyManager manager;

    for (auto* list : { &manager.addedProxyListeners, &manager.removedProxyListeners })
    {
        list->XaddListener (physical);
        list->XaddListener (&recorder);
    }

    manager.XaddDeviceProxy (firstId, makeProxy (firstId, "Old"));
    // The same id again replaces the first proxy: "removed Old" has to come before "added New".
    manager.XaddDeviceProxy (firstId, makeProxy (firstId, "New"));
    manager.XaddDeviceProxy (secondId, makeProxy (secondId, "Other"));

    EXPECT_EQ (recorder.events, juce::StringArray ({ "added Old", "removed Old", "added New", "added Other" }));
    EXPECT_EQ (physical->XgetDeviceProxy (firstId), manager.XgetDeviceProxy (firstId));
    EXPECT_EQ (physical->XgetDeviceProxy (secondId), manager.XgetDeviceProxy (secondId));

    recorder.events.clear();
    manager.XclearDeviceProxies();

    EXPECT_EQ (recorder.events, juce::StringArray ({ "removed New", "removed Other" }));
    // The physical manager is shared and outlives this test's manager, so a device left here would
    // keep pointing at a deleted proxy.
    EXPECT_EQ (physical->XgetDevice (firstId), nullptr);
    EXPECT_EQ (physical->XgetDevice (secondId), nullptr);
    EXPECT_EQ (manager.XgetNumDeviceProxies(), 0);
}
