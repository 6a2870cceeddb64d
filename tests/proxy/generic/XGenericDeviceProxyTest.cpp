/*
 * Drives generic-protocol devices from library text to bytes on a socket and back. A protocol text
 * loaded into the library yields a definition, which fills a parameter; the manager hands out that
 * parameter's proxy, and XupdateNetwork sends the value through the service to a peer played by
 * the test. Reports travel the other way, through the service's listeners to the proxy manager.
 * The library, service and manager are singletons, so a test builds its scope before it uses them,
 * and registers the device through the seam before it expects traffic.
 */
#include "XGenericPeer.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/generic/XGenericMessage.h>
#include <network/services/XGenericDSPService.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyDeviceSeam.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    constexpr juce::uint32 xGenericDeviceAcmeID = 2500101;

    /** The Acme protocol in the library, the generic service running with the
        DSP proxy manager as its listener; all undone at the end. */
    struct XGenericDeviceScope
    {
        XGenericDeviceScope()
        {
            // Empties the library first, so that definitions left by an earlier test cannot mix
            // with this one's.
            XDefinitionLibraryManager::XcleanupLibraries();
            EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.genericProtocolLibrary.XloadLibraryText (
                XgenericFixtureText ("AcmeTextAmplifier.xml")));
            service->XstartService();
            service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());
        }

        ~XGenericDeviceScope()
        {
            // The listeners go first: the manager registered in the constructor is deleted below,
            // and a late report must not reach it.
            service->dspListeners.XremoveAllListeners();
            service->XstopService();
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        XGenericDSPService* service = XGenericDSPService::XgetInstance();
        // As a member it is destroyed after the destructor's body, so its hold on the message
        // manager lasts while the service stops and the singletons are deleted.
        juce::ScopedJuceInitialiser_GUI messageManager;
    };

    /** A parameter of channel of the Acme device at ip, written with SetMute
        and answered with MuteReport. */
    void xGenericDeviceMute (XDSPGenericParameterID& parameter, const juce::String& ip, juce::int32 channel)
    {
        auto* definition = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (xGenericDeviceAcmeID));
        ASSERT_NE (definition, nullptr);
        definition->XgetProtocolDescription().XinitializeParameterIDData (&parameter);
        // The channel is handed over as the raw bytes of the local value, so the length 4 has to
        // match juce::int32.
        XGenericMessage::XreplaceParamIDKeyAttribute (&parameter, X_FIELD_INT32, 0, reinterpret_cast<const unsigned char*> (&channel), 4);
        parameter.ipAddress = ip;
        parameter.protocolID = xGenericDeviceAcmeID;
        parameter.writeMessageID = 5;
        parameter.writeReplyMessageID = 4;
        parameter.XregenerateProxyKey();
    }

    bool xGenericDevicePumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        // Counts requested slices, not clock time, and tests the condition before each: a
        // timeoutMs of 50 gives slices at 0, 20 and 40, three in all. Messages are dispatched on
        // the calling thread, so what they change is visible to the condition without further
        // waiting.
        for (int waited = 0; waited < timeoutMs && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        // Asked once more because the last slice may have fulfilled it.
        return condition();
    }
}

//==============================================================================
TEST_F (XNetworkTest, AGenericDeviceLogsInIsWrittenInGoldenBytesAndFollowsItsReports)
{
    XGenericDeviceScope scope;
    // The delay sets the two unasked lines apart from the reply to the write, so they count as the
    // device's own reports.
    XGenericPeers::load (0, "tcp 5000\naccept\n"
                            "expect tcp 4C 4F 47 49 4E 20 61 63 6D 65 0D\n"          // LOGIN acme
                            "expect tcp 4D 55 54 45 20 33 20 4F 4E 0D\n"             // MUTE 3 ON
                            "reply 4D 55 54 45 20 33 20 4F 4E 0D\n"
                            "delay 600\n"
                            "send tcp 4D 55 54 45 20 33 20 4F 46 46 0D\n"            // MUTE 3 OFF
                            "send tcp 4D 55 54 45 20 35 20 4F 4E 0D\n");             // MUTE 5 ON
    const auto ip = XGenericPeers::address (0);

    // The project's device registers through the seam, with the protocol's
    // device attributes (the password "acme").
    XProxyDeviceSeam seam;
    XDeviceGenericParameterID attributes;
    ASSERT_TRUE (seam.XinitializeGenericProtocolParameter ((int) xGenericDeviceAcmeID, attributes));
    juce::String message;
    // Registered before the write, since the script takes the MUTE line only after the LOGIN line.
    ASSERT_TRUE (seam.XregisterGenericProtocolProcessing (ip, (int) xGenericDeviceAcmeID, &attributes, message)) << message;

    XDSPGenericParameterID mute;
    xGenericDeviceMute (mute, ip, 3);
    auto* manager = XDSPProxyManager::XgetInstance();
    auto* proxy = manager->XgetDSPProxyObject ((juce::int64) mute.XgetDevicePhysicalID(), &mute);
    ASSERT_NE (proxy, nullptr);
    // Opens the span in which the proxy is written and pumped; the matching finish call closes it
    // at the end of the test.
    proxy->XpreppareProxyObjectForAsyncProcessing();

    // The value 1 leaves as ON, and the later OFF report comes back as 0.
    juce::var on (1);
    ASSERT_TRUE (proxy->XupdateNetwork (on, false));

    // The device's own reports: channel 3 goes off, channel 5 gets a proxy.
    XDSPGenericParameterID other;
    // Serves only as a lookup key: no proxy is requested for channel 5, so finding one proves that
    // the report created it.
    xGenericDeviceMute (other, ip, 5);
    EXPECT_TRUE (xGenericDevicePumpUntil ([&] { return proxy->XcopyProxyValue() == juce::var (0); }));
    EXPECT_TRUE (xGenericDevicePumpUntil ([&] { return manager->XhasDSPProxy ((juce::int64) other.XgetDevicePhysicalID(), &other); }));

    // The counters are read only after the script has ended, when every expected line has been
    // compared.
    EXPECT_TRUE (XGenericPeers::waitForScriptEnd (0));
    EXPECT_EQ (XGenericPeers::statusValue (0, "mismatched"), 0);
    EXPECT_EQ (XGenericPeers::statusValue (0, "errors"), 0);
    proxy->XfinishProxyObjectForAsyncProcessing();
}

TEST_F (XNetworkTest, AWriteWithoutItsMessageOrProtocolFailsAndLeavesTheProxyIdle)
{
    XGenericDeviceScope scope;
    XDSPGenericParameterID parameter;
    xGenericDeviceMute (parameter, "127.0.0.9", 1);
    // Takes back the 5 set by the helper; 0 counts as no write message.
    parameter.writeMessageID = 0;
    auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((juce::int64) parameter.XgetDevicePhysicalID(), &parameter);
    ASSERT_NE (proxy, nullptr);
    proxy->XpreppareProxyObjectForAsyncProcessing();

    juce::var value (1);
    // The result is not checked here: the failure is read from the log, and from the proxy's
    // return to state 0.
    proxy->XupdateNetwork (value, false);
    EXPECT_TRUE (xGenericDevicePumpUntil ([&] { return log.contains ("XDSPGenericProxy->xDSPWrite: No write message for this parameter."); }));
    EXPECT_TRUE (xGenericDevicePumpUntil ([&] { return proxy->XgetState() == 0; }));
    proxy->XfinishProxyObjectForAsyncProcessing();
}

//==============================================================================
namespace
{
    /** A UDP device on the loopback that keeps each datagram with the port it
        came from. */
    struct XGenericDeviceUDPPeer
    {
        // A constructor cannot use ASSERT, so a failed bind is kept in bound for the test to
        // check.
        explicit XGenericDeviceUDPPeer (int port)  { bound = socket.bindToPort (port, "127.0.0.1"); }

        /** The next datagram within timeoutMs, or nothing. */
        std::vector<juce::uint8> next (int& senderPort, int timeoutMs = 5000)
        {
            // A timeout (0) and a socket error (-1) both give an empty vector and leave senderPort
            // as it was.
            if (socket.waitUntilReady (true, timeoutMs) != 1)
                return {};

            juce::uint8 buffer[512];
            juce::String sender;
            const int got = socket.read (buffer, (int) sizeof (buffer), false, sender, senderPort);
            return got > 0 ? std::vector<juce::uint8> (buffer, buffer + got) : std::vector<juce::uint8>();
        }

        juce::DatagramSocket socket;
        bool bound = false;
    };
}

TEST_F (XNetworkTest, AUDPServerOnASystemPortIsNamedInTheFramesAndIsTheirSource)
{
    // Bound before the device is registered, so the first registration datagram finds a socket;
    // UDP would not repeat a lost one.
    XGenericDeviceUDPPeer device (6100);
    ASSERT_TRUE (device.bound);

    XGenericDeviceScope scope;
    ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.genericProtocolLibrary.XloadLibraryText (
        XgenericFixtureText ("TessalyPagingAmplifier.xml")));
    constexpr juce::uint32 tessaly = 2500104;

    XProxyDeviceSeam seam;
    XDeviceGenericParameterID attributes;
    ASSERT_TRUE (seam.XinitializeGenericProtocolParameter ((int) tessaly, attributes));
    juce::String message;
    ASSERT_TRUE (seam.XregisterGenericProtocolProcessing ("127.0.0.1", (int) tessaly, &attributes, message)) << message;

    const int port = scope.service->XgetUDPServerPort (XGenericDSPService::XgetKeyText ("127.0.0.1", 0));
    ASSERT_GT (port, 0);
    ASSERT_NE (port, 6100);
    // The frames carry the port high byte first: 50000 is 0xC350, so hi is 0xC3 and lo is 0x50.
    const auto hi = (juce::uint8) (port >> 8), lo = (juce::uint8) (port & 0xFF);

    // The periodic registration tells the device where to answer, from there.
    int source = 0;
    EXPECT_EQ (device.next (source), (std::vector<juce::uint8> { 0x02, 0x52, hi, lo, 0x03 }));
    EXPECT_EQ (source, port);

    // A write leaves from the same port and names it.
    auto* definition = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (tessaly));
    ASSERT_NE (definition, nullptr);
    XDSPGenericParameterID volume;
    definition->XgetProtocolDescription().XinitializeParameterIDData (&volume);     // zone 1
    volume.ipAddress = "127.0.0.1";
    volume.protocolID = tessaly;
    volume.writeMessageID = 1;
    volume.XregenerateProxyKey();
    auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((juce::int64) volume.XgetDevicePhysicalID(), &volume);
    ASSERT_NE (proxy, nullptr);
    proxy->XpreppareProxyObjectForAsyncProcessing();

    juce::var level (40);
    ASSERT_TRUE (proxy->XupdateNetwork (level, true));
    // The zone goes out as 0x01 and the level 40 as a single byte, behind the same port bytes as
    // in the registration.
    const std::vector<juce::uint8> write { 0x02, 0x56, hi, lo, 0x01, 40, 0x03 };
    std::vector<juce::uint8> got;

    // Reads at most five datagrams of up to five seconds each and stops at the write, so source
    // then holds the write's sender.
    for (int i = 0; i < 5 && got != write; ++i)    // periodic registrations may come between
        got = device.next (source);

    EXPECT_EQ (got, write) << log.text();
    EXPECT_EQ (source, port);
    // This device never answers, so the proxy has to become idle without a reply.
    EXPECT_TRUE (xGenericDevicePumpUntil ([&] { return proxy->XgetState() == 0; }));
    EXPECT_FALSE (log.contains ("XGenericDSPService->XsendDSPUDPCommand")) << log.text();
    proxy->XfinishProxyObjectForAsyncProcessing();
}
