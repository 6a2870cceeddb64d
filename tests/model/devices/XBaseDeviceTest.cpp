#include "XDeviceTestSupport.h"

#include <model/devices/XGenericDevice.h>

using namespace XDeviceFixture;

//==============================================================================
TEST (XBaseDevice, BindingJoinsEachListenerListOnce)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (77);
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel);

    EXPECT_TRUE (device->XmapPhysicalDevice (77));
    EXPECT_TRUE (device->XmapPhysicalDevice (77));
    EXPECT_EQ (box.statusListeners.size(), 1);
    EXPECT_EQ (box.danteListeners.size(), 1);
    EXPECT_EQ (box.danteDetailListeners.size(), 1);
    EXPECT_EQ (device->mappedDeviceID, 77);
    EXPECT_EQ (device->mappedPhysicalDevice, &box);

    // Going away leaves every list.
    device.reset();
    EXPECT_TRUE (box.statusListeners.isEmpty());
    EXPECT_TRUE (box.danteListeners.isEmpty());
    EXPECT_TRUE (box.danteDetailListeners.isEmpty());
}

TEST (XBaseDevice, ABoxWithoutDanteGetsOnlyTheStatusListener)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (5);
    box.dante = false;
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel, &box);

    EXPECT_EQ (device->mappedDeviceID, 5);
    EXPECT_EQ (box.statusListeners.size(), 1);
    EXPECT_TRUE (box.danteListeners.isEmpty());
}

TEST (XBaseDevice, AnUnknownIDKeepsTheStoredOneOfAnUnboundDevice)
{
    XDeviceScope scope;
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
    device->mappedDeviceID = 1234;

    EXPECT_FALSE (device->XmapPhysicalDevice (999));
    EXPECT_EQ (device->mappedDeviceID, 1234);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);

    // A bound device is unbound first, and ends with id 0.
    auto& box = scope.seam.add (8);
    ASSERT_TRUE (device->XmapPhysicalDevice (8));
    EXPECT_FALSE (device->XmapPhysicalDevice (999));
    EXPECT_EQ (device->mappedDeviceID, 0);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_TRUE (box.statusListeners.isEmpty());
}

TEST (XBaseDevice, DestroyedBoxUnbindsOnlyItsOwnDevice)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (8);
    auto& other = scope.seam.add (9);
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel, &box);

    device->XdeviceDestroyedHandler (&other);
    EXPECT_EQ (device->mappedPhysicalDevice, &box);
    device->XdeviceDestroyedHandler (&box);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_EQ (device->mappedDeviceID, 0);
}

TEST (XBaseDevice, ControlIDOfTheControlAddress)
{
    XDeviceScope scope;
    struct Case { const char* ip; juce::uint64 id; bool valid; };
    const Case cases[] = {
        { "10.0.0.1", 0x0F0000000A000001ull, true },
        { "192.168.1.10", 0x0F000000C0A8010Aull, true },
        { "0.0.0.0", 0x0F00000000000000ull, true },
        { "", 0, false },
        { "10.0.0", 0, false },
        { "10.0.0.256", 0, false },
        { "host.example", 0, false },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
        EXPECT_EQ (device->XsetControlDeviceID (c.ip), c.valid) << c.ip;
        EXPECT_EQ (device->controlDeviceID, c.id) << c.ip;
        EXPECT_EQ (device->controlDeviceIP, juce::String (c.ip));
        EXPECT_EQ (log.contains ("XsetControlDeviceID"), ! c.valid) << c.ip;
        EXPECT_TRUE (device->XclearControlDeviceID());
        EXPECT_EQ (device->controlDeviceID, 0u);
        EXPECT_TRUE (device->controlDeviceIP.isEmpty());
    }
}

TEST (XBaseDevice, OnlineNeedsABoundBoxWhoseProxyIsOnline)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (3);
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
    device->mappedDeviceID = 3;
    EXPECT_FALSE (device->XisOnline());

    ASSERT_TRUE (device->XmapPhysicalDevice (3));
    EXPECT_TRUE (device->XisOnline());
    box.proxyOnline = false;
    EXPECT_FALSE (device->XisOnline());
    box.proxyOnline = true;
    box.proxy = false;
    EXPECT_FALSE (device->XisOnline());
}

TEST (XBaseDevice, DanteInterfaceGettersCheckTheInterfaceNumber)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (3);
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
    EXPECT_EQ (device->XgetDanteDeviceIp (0), nullptr);

    ASSERT_TRUE (device->XmapPhysicalDevice (3));
    EXPECT_EQ (device->XgetDanteDeviceIp (1), box.ip);
    EXPECT_EQ (device->XgetDanteDeviceDHCP (0), 1);

    XLogCapture log;
    EXPECT_EQ (device->XgetDanteDeviceIp (2), nullptr);
    EXPECT_EQ (device->XgetDanteDeviceGateway (-1), nullptr);
    EXPECT_EQ (device->XgetDanteDeviceDHCP (5), 0);
    EXPECT_TRUE (log.contains ("XBaseDevice->XgetDanteDeviceIp: Invalid interface Number 2"));
    EXPECT_TRUE (log.contains ("XBaseDevice->XgetDanteDeviceGateway: Invalid interface Number -1"));
    EXPECT_TRUE (log.contains ("XBaseDevice->XgetDanteDeviceDHCP: Invalid interface Number 5"));
}
