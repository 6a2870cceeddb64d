/*
 * Exercises the Ostrevin service in two roles: as receiver of the UDP frames that devices send,
 * and as a device that answers requests over TCP. Builder functions turn message objects into raw
 * frame bytes, which the tests may patch and then either pass straight to a handler or send
 * through loopback sockets. Recording listeners collect what the service passes on, while status
 * codes, replies, log lines and stored files show how it treated the rest. Ports are fixed, and
 * the service and settings are shared by the tests, so a test that changes them has to put them
 * back.
 */
#include "XOstrevinServiceFixture.h"

#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinCPUDeviceInfo.h>
#include <network/ostrevin/XOstrevinCPUPayloads.h>
#include <network/ostrevin/XOstrevinDSPMessage.h>
#include <network/ostrevin/XUDPOstrevinServer.h>
#include <network/tcp/XTCPServer.h>

#include <XFileCallRecorder.h>

namespace
{
    // Read as one number, first byte highest, these six bytes are the deviceId below: 00 50 C2 12
    // 34 56 gives 0x0050C2123456. The service reports a sender under the id that matches its frame
    // address, so the two constants have to change together.
    const juce::uint8 deviceMAC[6] = { 0x00, 0x50, 0xC2, 0x12, 0x34, 0x56 };
    const juce::uint64 deviceId = 0x0050C2123456ull;
    const juce::uint8 everyone[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    /** m finished as a frame that the device with mac sends by UDP. */
    XBytes fromDevice (XOstrevinMessage& m, const juce::uint8* mac = deviceMAC)
    {
        // The order matters. Stamping fills the address fields first, then bytes 5 to 10 are
        // overwritten with the simulated sender, and the length and checksum come last so that
        // they describe the finished bytes.
        m.XstampAddresses (everyone, XOSTREVIN_MARKER_UDP);
        std::copy (mac, mac + 6, m.XgetBuffer() + 5);
        m.XupdateMessageLengthAndCRC();
        return XframeOf (m);
    }

    // The frame is 26 bytes long while its length field says 24. The tests patch and read such
    // frames by offset: length at 1, checksum at 3, sender address at 5, payload type at 17,
    // result code at 18 and command at 19.
    XBytes cpuFrame (juce::uint16 command, juce::uint16 sequence = 0, juce::uint8 result = 0, const juce::uint8* mac = deviceMAC)
    {
        XOstrevinCPUCommandMessage m;
        m.XinitializeMessage();
        m.XloadCommand (command, 0);
        m.XloadPayloadNubmer (sequence);
        m.XsetResultCode (result);
        return fromDevice (m, mac);
    }

    // Entry i carries module 0x100 + i and value -i, so three entries must come back as 0x100,
    // 0x101, 0x102 with 0, -1, -2; a wrong order, index or sign would show. The length field is 20
    // plus 18 per entry, which is 74 for three.
    XBytes multiWrite (int entries)
    {
        XOstrevinDSPMultiWriteMessage m;
        m.XinitializeMessage();
        m.Xpayload().count.Xset ((juce::uint16) entries);

        for (int i = 0; i < entries; ++i)
        {
            auto parameter = XmakeParameter ("EQ", 3, (juce::uint16) (0x100 + i), 1, 0, (juce::uint8) i);
            m.XloadDSPParameter ((juce::uint16) i, *parameter, -i);
        }

        return fromDevice (m);
    }

    XBytes dspWrite (juce::uint16 module, juce::int32 value)
    {
        XOstrevinDSPWriteMessage m;
        m.XinitializeMessage();
        auto parameter = XmakeParameter ("GAIN", 2, module, 0, 0, 1);
        m.Xpayload().XloadDSPParameter (parameter.get());
        m.Xpayload().value.Xset (value);
        return fromDevice (m);
    }

    // The payload names payloadMAC, but the frame is sent under deviceMAC by the default of
    // fromDevice. Passing another address therefore makes a frame whose sender and content
    // disagree.
    XBytes deviceInformation (const juce::uint8* payloadMAC, std::initializer_list<juce::uint8> ip)
    {
        auto identity = XmakeOstrevinIdentity ({ payloadMAC[0], payloadMAC[1], payloadMAC[2], payloadMAC[3], payloadMAC[4], payloadMAC[5] }, ip);
        identity->deviceName = "Rack 3";
        identity->deviceModelName = "OSV-800";
        const juce::uint8 mask[4] = { 255, 255, 0, 0 };
        std::copy (mask, mask + 4, identity->deviceSubnetMask);

        XOstrevinCPUDeviceInfoMessage m;
        m.XinitializeMessage();
        m.XloadCommand (XOSTREVIN_CPU_DEVICE_INFO, 0);
        m.XloadDeviceID (*identity);
        return fromDevice (m);
    }

    // Updates can arrive on a service thread while the test polls count(), so both take the lock.
    // Tests that read updates directly do so after the expected number has arrived.
    class XRecordingDSPListener : public XOstrevinDSPServiceListener
    {
    public:
        void XDSPOstrevinDataUpdated (juce::uint64 id, XDSPKavrelParameterID* parameter, int value) override
        {
            const juce::ScopedLock sl (lock);
            // The module number is taken out during the call and the parameter pointer is not
            // kept, so nothing here depends on how long the parameter lives.
            updates.push_back ({ id, parameter->XgetModulePermID(), value });
        }

        // The answer is only ever raised to true. A listener without interest must not cancel the
        // wish of one that was asked before it.
        void XDSPQueryInterestedInDevice (juce::uint64, bool& wanted) override   { wanted = wanted || interested; }

        size_t count() const  { const juce::ScopedLock sl (lock); return updates.size(); }

        struct Update { juce::uint64 id; int module; int value; };
        juce::CriticalSection lock;
        std::vector<Update> updates;
        bool interested = false;
    };

    class XOstrevinServiceUDPTest : public XOstrevinServiceTest
    {
    protected:
        void SetUp() override
        {
            XOstrevinServiceTest::SetUp();
            service->dspListeners.XaddListener (&dsp);
        }

        void TearDown() override
        {
            // Unregistered before the base class tears down and before dsp is destroyed with the
            // fixture, so the service holds no pointer to a dead listener.
            service->dspListeners.XremoveListener (&dsp);
            XOstrevinServiceTest::TearDown();
        }

        unsigned char handle (const XBytes& frame)
        {
            juce::MemoryBlock block (frame.data(), frame.size());
            // 99 is none of the status values expected from the handler, so getting it back shows
            // that the handler left the status untouched.
            unsigned char status = 99;
            service->XudpMessageHandler (block, (unsigned int) frame.size(), &status);
            return status;
        }

        XRecordingDSPListener dsp;
    };
}

//==============================================================================
TEST_F (XOstrevinServiceUDPTest, CPUNoticesReachTheDeviceListeners)
{
    EXPECT_EQ (0, handle (cpuFrame (0x8000, 77)));
    ASSERT_EQ (1u, listener.heartbeats.size());
    EXPECT_EQ (deviceId, listener.heartbeats[0].first);
    // The sequence number of the frame travels through to the listener as the second half of the
    // recorded heartbeat.
    EXPECT_EQ (77, listener.heartbeats[0].second);

    // Each of these five commands is accepted with status 0, yet just three notices are expected
    // at the end. Status 0 therefore means that a frame was understood, not that a listener was
    // told.
    EXPECT_EQ (0, handle (cpuFrame (0x8002)));
    EXPECT_EQ (0, handle (cpuFrame (0x8035)));
    EXPECT_EQ (0, handle (cpuFrame (0x8037)));
    EXPECT_EQ (0, handle (cpuFrame (0x8001)));
    EXPECT_EQ (0, handle (cpuFrame (50)));

    const auto id = juce::String (deviceId);
    EXPECT_EQ (juce::StringArray ("preset:" + id, "netlist:" + id, "udptest:" + id), listener.XgetNotices());
}

TEST_F (XOstrevinServiceUDPTest, UnexpectedFramesGetTheirStatusAndReachNoListener)
{
    EXPECT_EQ (131, handle (cpuFrame (0x8010)));
    EXPECT_TRUE (log.contains ("XOstrevinService->xhandleUDPCPUMessage: Unexpected CPU command received :0x8010"));

    // Command 0x8000 would normally count as a heartbeat; the result code 3 alone turns it into
    // status 128. The check for an empty heartbeat list at the end relies on this command being
    // used for the refused frames.
    EXPECT_EQ (128, handle (cpuFrame (0x8000, 1, 3)));

    auto other = cpuFrame (0x8000);
    other[17] = 7;
    // The checksum is worked out again over the 24 bytes of the length field, so the frame is
    // refused for its payload type 7 and not for a stale checksum.
    other[3] = XOstrevinMessage::XcalculateChecksum (other.data(), 24);
    EXPECT_EQ (130, handle (other));

    // A datagram cut inside its frame is refused, not read past.
    auto cut = cpuFrame (0x8000);
    // The length field still says 24, which stands for a 26-byte frame, but only 20 bytes are
    // handed over.
    cut.resize (20);
    EXPECT_EQ (130, handle (cut));

    EXPECT_TRUE (listener.heartbeats.empty());
}

TEST_F (XOstrevinServiceUDPTest, MultiWriteIsDecodedOnlyForAnInterestedListener)
{
    const auto frame = multiWrite (3);
    EXPECT_EQ (20u + 3 * 18, XOstrevinBytes::XreadUint16 (frame.data() + 1));

    // Without interest the frame still gets status 0: skipping the decoding is a normal outcome
    // and not an error.
    EXPECT_EQ (0, handle (frame));
    EXPECT_EQ (0u, dsp.count());

    dsp.interested = true;
    EXPECT_EQ (0, handle (frame));
    ASSERT_EQ (3u, dsp.count());

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (deviceId, dsp.updates[(size_t) i].id);
        EXPECT_EQ (0x100 + i, dsp.updates[(size_t) i].module);
        EXPECT_EQ (-i, dsp.updates[(size_t) i].value);
    }

    // A count that disagrees with the length is dropped whole.
    auto lying = frame;
    // Byte 20 belongs to the entry count. Four entries would need a length of 20 + 4 * 18 = 92,
    // but the length field still says 74. The checksum is renewed so that the mismatch alone
    // causes the drop, and the listener stays interested, so the count would rise if any entry
    // were decoded.
    lying[20] = 4;
    lying[3] = XOstrevinMessage::XcalculateChecksum (lying.data(), XOstrevinBytes::XreadUint16 (lying.data() + 1));
    handle (lying);
    EXPECT_EQ (3u, dsp.count());
    EXPECT_TRUE (log.contains ("xhandleMultiWrite: Multi-write of length 74 with 4 entries dropped"));
}

TEST_F (XOstrevinServiceUDPTest, ApplicationsOwnBroadcastsAreIgnored)
{
    auto& settings = XSystemSetting::XgetSettings();
    // The application takes the same address that cpuFrame stamps as sender, so the frame below
    // looks like one of its own broadcasts coming back.
    settings.systemDevice = XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0x12, 0x34, 0x56 });
    juce::Array<int> unbound;
    service->XstartService (unbound);

    const auto status = handle (cpuFrame (0x8000, 5));
    EXPECT_EQ (99, status) << "the status stays as it was";
    EXPECT_TRUE (listener.heartbeats.empty());

    XOstrevinService::XstopService();
    // The static pointer is cleared before the settings release the identity. Both outlive this
    // test, and a system device left behind would make later tests ignore frames sent from
    // deviceMAC.
    XOstrevinMessage::C_systemDevice = nullptr;
    settings.systemDevice.reset();
}

TEST_F (XOstrevinServiceUDPTest, DeviceInformationMustComeFromTheDeviceItNames)
{
    const juce::uint8 otherMAC[6] = { 0x00, 0x50, 0xC2, 0x99, 0x99, 0x99 };
    // The frame comes from deviceMAC but describes otherMAC, which gives status 129. This check
    // compares addresses inside the frame, so it needs no socket.
    EXPECT_EQ (129, handle (deviceInformation (otherMAC, { 127, 0, 0, 1 })));
    EXPECT_TRUE (log.contains ("XOstrevinService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                               + juce::String (deviceId) + " Not match with Device Info Data! Skipping Device Info"));

    // Over the network: the address it states must be the one it sends from.
    XTestUDPPeer peer;
    const auto wrongAddress = deviceInformation (deviceMAC, { 127, 0, 0, 9 });
    ASSERT_TRUE (peer.send (10002, wrongAddress.data(), (int) wrongAddress.size()));
    const auto valid = deviceInformation (deviceMAC, { 127, 0, 0, 1 });
    ASSERT_TRUE (peer.send (10002, valid.data(), (int) valid.size()));

    ASSERT_TRUE (XwaitUntil ([&] { const juce::ScopedLock sl (listener.lock); return ! listener.identities.empty(); }));
    // Leaves time for a second, unwanted report to arrive before the count is checked.
    juce::Thread::sleep (100);

    // Held for the rest of the test, because the receiving thread could still add to the list
    // while its entries are read.
    const juce::ScopedLock sl (listener.lock);
    ASSERT_EQ (1u, listener.identities.size());
    auto& identity = *listener.identities[0].second;
    EXPECT_EQ (deviceId, listener.identities[0].first);
    EXPECT_EQ (deviceId, identity.deviceID);
    EXPECT_TRUE (std::equal (deviceMAC, deviceMAC + 6, identity.deviceMAC));
    EXPECT_EQ (juce::String ("127.0.0.1"), identity.deviceIPText);
    EXPECT_EQ (255, identity.deviceSubnetMask[1]);
    EXPECT_EQ (0, identity.deviceSubnetMask[2]);
    EXPECT_EQ (juce::String ("127.0.255.255"), identity.deviceBroadcastText);
    EXPECT_EQ (juce::String ("Rack 3"), identity.deviceName);
    EXPECT_EQ (juce::String ("OSV-800"), identity.deviceModelName);
    EXPECT_TRUE (log.contains ("sent from \"127.0.0.1\"! Skipping Device Info"));
}

TEST_F (XOstrevinServiceUDPTest, Port10006PassesOnlyDevicesOfTheInterestedSet)
{
    XTestUDPPeer peer;
    const auto frame = dspWrite (0x1234, -1);
    EXPECT_EQ (0xFF, frame[33]);

    ASSERT_TRUE (peer.send (10006, frame.data(), (int) frame.size()));
    // A datagram that is dropped gives nothing to wait for, so the test allows a fixed time before
    // it checks that nothing arrived.
    juce::Thread::sleep (300);
    EXPECT_EQ (0u, dsp.count());

    XOstrevinService::XaddInterestedDSPBroadcastDeviceID ((long long) deviceId);
    XOstrevinService::XaddInterestedDSPBroadcastDeviceID ((long long) deviceId);
    ASSERT_TRUE (peer.send (10006, frame.data(), (int) frame.size()));
    // The listener has not declared interest, yet the single write arrives. Unlike a multi-write,
    // it depends here on the device being in the interested set.
    ASSERT_TRUE (XwaitUntil ([&] { return dsp.count() == 1; }));
    EXPECT_EQ (0x1234, dsp.updates[0].module);
    EXPECT_EQ (-1, dsp.updates[0].value);

    // One removal empties the set again: the second add made no second entry.
    XOstrevinService::XremoveInterestedDSPBroadcastDeviceID ((long long) deviceId);
    // The filter is called directly from here on, which gives an immediate answer without a
    // network wait. The flag starts as false because the filter has to raise it.
    bool drop = false;
    service->XcheckMessageFilter (XNETWORK_PROTOCOL_OSTREVIN, (void*) frame.data(), (unsigned int) frame.size(), &drop);
    EXPECT_TRUE (drop);

    drop = false;
    // The device is put back into the set so that the protocol is the one remaining reason to drop
    // the frame.
    XOstrevinService::XaddInterestedDSPBroadcastDeviceID ((long long) deviceId);
    service->XcheckMessageFilter (XNETWORK_PROTOCOL_PELMOR, (void*) frame.data(), (unsigned int) frame.size(), &drop);
    EXPECT_TRUE (drop) << "other protocols never pass";
    // The set is reached through static methods and outlives the test, so the device must not stay
    // in it.
    XOstrevinService::XremoveInterestedDSPBroadcastDeviceID ((long long) deviceId);
}

TEST_F (XOstrevinServiceUDPTest, StopFreesTheThreePortsAndEndsTheThreadWithinASecond)
{
    ASSERT_TRUE (service->XisServiceRunning());
    XOstrevinService::XstopService();
    EXPECT_TRUE (XwaitUntil ([&] { return ! service->XisServiceRunning(); }, 1000));

    // A port's reader may still be inside its last 20 ms wait on the closed
    // socket, which holds the port until the wait returns.
    for (int port : { 10002, 10006, 10003 })
        EXPECT_TRUE (XwaitUntil ([port] { juce::DatagramSocket socket (false); return socket.bindToPort (port); }, 1000)) << port;
}

//==============================================================================
namespace
{
    // One class plays both parts: as server listener it records the UDP messages that get through,
    // and as filter it can veto them. The TCP callbacks have nothing to do in this test.
    class XRecordingServerListener : public XServerListener, public XMessageFilterListener
    {
    public:
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&, unsigned int*, unsigned char*) override {}
        void XudpMessageHandler (juce::MemoryBlock& m, unsigned int size, unsigned char*) override  { received.add (m.getData(), size); }

        void XcheckMessageFilter (XNetworkProtocol, void* data, unsigned int, bool* drop) override
        {
            // The flag is raised but never cleared, so a veto given by another filter stands. Byte
            // 22 is simply the mark that the test puts into one of its frames.
            if (veto && static_cast<const juce::uint8*> (data)[22] == 0xEE)
                *drop = true;
        }

        XReceivedMessages received;
        bool veto = false;
    };
}

TEST_F (XNetworkTest, OstrevinUDPServerPassesExactlyFramedDatagramsOnly)
{
    bool ok = false;
    // Declared before the server, so they are destroyed after it and the pointers registered with
    // it stay valid for its whole life.
    XRecordingServerListener listener, vetoing, passing;
    vetoing.veto = true;
    auto server = std::make_unique<XUDPOstrevinServer> (20002, ok);
    ASSERT_TRUE (ok);
    server->XaddServerListener (&listener);
    server->XaddMessageFilter (&vetoing);     // registered first, asked last
    server->XaddMessageFilter (&passing);
    server->XsetFiltering (true);
    server->startThread();

    XOstrevinCPUCommandMessage m;
    m.XinitializeMessage();
    m.XloadCommand (0x8000, 0);
    m.XupdateMessageLengthAndCRC();
    auto frame = XframeOf (m);
    ASSERT_EQ (26u, frame.size());

    auto trailing = frame;
    // The datagram grows to 29 bytes while its length field still describes 26. It is expected to
    // pass, with the three extra bytes cut off.
    trailing.insert (trailing.end(), { 1, 2, 3 });
    auto badStart = frame;
    // The log shows this byte as -1, which is 0xFF read as a signed 8-bit number.
    badStart[0] = 0xFF;
    auto vetoed = frame;
    vetoed[22] = 0xEE;
    const XBytes shortOne (frame.begin(), frame.begin() + 20);

    XTestUDPPeer peer;

    // Good frames come first and last with the three unwanted ones between them. Of the five, two
    // may pass, and waiting for the second means that the server has normally dealt with the
    // middle ones too.
    for (const XBytes* datagram : std::initializer_list<const XBytes*> { &frame, &badStart, &shortOne, &vetoed, &trailing })
        ASSERT_TRUE (peer.send (20002, datagram->data(), (int) datagram->size()));

    ASSERT_TRUE (listener.received.waitForCount (2));
    // Gives a datagram that was let through by mistake time to appear before the exact count is
    // checked.
    juce::Thread::sleep (200);
    EXPECT_EQ (2, listener.received.count());
    EXPECT_EQ (26u, listener.received.message (0).getSize());
    EXPECT_EQ (26u, listener.received.message (1).getSize());
    EXPECT_TRUE (log.contains ("XUDPOstrevinServer->run: Invalid Start Byte Read \"-1\". Ignore message."));
    EXPECT_TRUE (log.contains ("XUDPOstrevinServer->run: Message buffer \"20\" shorter than expected message size \"26\". Ignore message."));

    server->XstopServer();
    server->stopThread (10000);
}

//==============================================================================
namespace
{
    /** The device role behind a TCP server of the protocol on 127.0.0.1:10001. */
    class XOstrevinDeviceRoleTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            // The data folder is pointed at the test's own folder before the service starts, so
            // received files are written there and can be checked.
            XSystemSetting::XgetSettings().dataFolder = folder.folder().getFullPathName();
            juce::Array<int> unbound;
            service->XstartService (unbound);
            service->deviceListeners.XaddListener (&listener);

            bool ok = false;
            server = std::make_unique<XTCPServer> (10001, XNETWORK_PROTOCOL_OSTREVIN, ok);
            ASSERT_TRUE (ok);
            server->XaddServerListener (service);
            server->startThread();
            ASSERT_TRUE (controller.connect ("127.0.0.1", 10001, 3000));
        }

        void TearDown() override
        {
            // The order follows who uses whom. The client closes first, then the server thread is
            // stopped, and only then are the listeners it could still call removed. The service
            // itself is stopped after the server is gone.
            controller.close();
            server->XstopServer();
            server->stopThread (10000);
            server->XremoveServerListener (service);
            server.reset();
            service->deviceListeners.XremoveListener (&listener);
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            XNetworkTest::TearDown();
        }

        // Fills in and closes the given message and returns its bytes. Anyone who patches those
        // bytes afterwards, as the rename test does, has to renew the checksum in byte 3.
        static XBytes request (XOstrevinCPUMessage& m, juce::uint16 command, juce::uint16 sequence = 0)
        {
            const juce::uint8 device[6] = { 1, 2, 3, 4, 5, 6 };
            m.XinitializeMessage();
            m.XloadCommand (command, 0);
            m.XloadPayloadNubmer (sequence);
            m.XstampAddresses (device, XOSTREVIN_MARKER_TCP);
            m.XupdateMessageLengthAndCRC();
            return XframeOf (m);
        }

        static XBytes command (juce::uint16 c)
        {
            XOstrevinCPUCommandMessage m;
            return request (m, c);
        }

        static XBytes chunk (juce::uint16 sequence, const XBytes& data)
        {
            XOstrevinCPUPresetLoadMessage m;
            m.XinitializeMessage();
            m.XloadCommand (46, 0);
            m.XreadDataSegment (data.data(), sequence, (juce::uint16) data.size());
            const juce::uint8 device[6] = {};
            m.XstampAddresses (device, XOSTREVIN_MARKER_TCP);
            m.XupdateMessageLengthAndCRC();
            return XframeOf (m);
        }

        // True only if every byte was written; a partial write would leave the server waiting for
        // the rest of a frame.
        bool send (const XBytes& bytes)  { return controller.write (bytes.data(), (int) bytes.size()) == (int) bytes.size(); }

        /** The next 26-byte reply: its command and result code. */
        std::pair<int, int> reply()
        {
            XBytes bytes (26);
            int done = 0;

            // TCP may deliver the reply in pieces, so the loop reads whatever is there and waits
            // up to five seconds for each further piece. A timeout, error or closed connection
            // ends it early, and the caller gets -1, -1, which matches no expected reply.
            while (done < 26 && controller.waitUntilReady (true, 5000) == 1)
            {
                const int n = controller.read (bytes.data() + done, 26 - done, false);

                if (n <= 0)
                    break;

                done += n;
            }

            if (done < 26)
                return { -1, -1 };

            // The checksum covers the 24 bytes of the length field, not all 26 bytes of the reply.
            EXPECT_EQ (XOstrevinMessage::XcalculateChecksum (bytes.data(), 24), bytes[3]);
            return { XOstrevinBytes::XreadUint16 (bytes.data() + 19), bytes[18] };
        }

        XOstrevinService* service = XOstrevinService::XgetInstance();
        XRecordingDeviceListener listener;
        std::unique_ptr<XTCPServer> server;
        juce::StreamingSocket controller;
    };
}

TEST_F (XOstrevinDeviceRoleTest, PresetReceiveFillsItsFileInOrderAndRefusesWhatIsOutOfStep)
{
    const XBytes parts[3] = { XBytes (512, 0xA1), XBytes (512, 0xB2), XBytes (100, 0xC3) };

    // 44 opens a receive, 46 carries data and 48 closes it. These replies repeat the command with
    // the top bit set: 44 is 0x2C and is answered by 0x802C.
    ASSERT_TRUE (send (command (44)));
    EXPECT_EQ (std::make_pair (0x802C, 0), reply());

    // Two frames in one write are answered one after the other.
    auto two = chunk (0, parts[0]);
    const auto second = chunk (1, parts[1]);
    two.insert (two.end(), second.begin(), second.end());
    ASSERT_TRUE (send (two));
    EXPECT_EQ (std::make_pair (0x802E, 0), reply());
    EXPECT_EQ (std::make_pair (0x802E, 0), reply());
    EXPECT_TRUE (log.contains ("XTCPOstrevinProcessor->run: Still has data in buffer size "));

    ASSERT_TRUE (send (chunk (2, parts[2])));
    EXPECT_EQ (std::make_pair (0x802E, 0), reply());

    // After chunks 0, 1 and 2 the service expects 3, so 5 is refused with 136. The refused data
    // must not reach the file, and the receive stays open.
    ASSERT_TRUE (send (chunk (5, parts[2])));
    EXPECT_EQ (std::make_pair (0x802E, 136), reply());
    EXPECT_TRUE (log.contains ("Invalid sequence with size:100 Expecting sequence:3 Got sequence:5"));

    // A second start during a receive gets 133 and must not discard what has arrived, as the file
    // comparison below confirms.
    ASSERT_TRUE (send (command (44)));
    EXPECT_EQ (std::make_pair (0x802C, 133), reply());

    ASSERT_TRUE (send (command (48)));
    EXPECT_EQ (std::make_pair (0x8030, 0), reply());

    juce::MemoryBlock stored;
    ASSERT_TRUE (folder.file ("TempPresetReceiveBuffer").loadFileAsData (stored));
    XBytes expected;

    // The stored file has to equal the three accepted parts in order: 512 + 512 + 100 = 1124
    // bytes.
    for (const auto& part : parts)
        expected.insert (expected.end(), part.begin(), part.end());

    EXPECT_EQ (expected, XBytes (static_cast<const juce::uint8*> (stored.getData()),
                                 static_cast<const juce::uint8*> (stored.getData()) + stored.getSize()));

    // Data and end outside a receive are refused; other commands answered.
    ASSERT_TRUE (send (chunk (0, parts[0])));
    EXPECT_EQ (std::make_pair (0x802E, 134), reply());
    ASSERT_TRUE (send (command (54)));
    EXPECT_EQ (std::make_pair (0x8001, 0), reply());
    ASSERT_TRUE (send (command (13)));
    EXPECT_EQ (std::make_pair (0x800D, 0), reply());
    EXPECT_EQ (juce::StringArray ("flash:1"), listener.XgetNotices());
}

TEST_F (XOstrevinDeviceRoleTest, UnknownPayloadsAndCommandsGetNoReply)
{
    juce::MemoryBlock request, answer (64);
    auto frame = command (54);
    frame[17] = 7;
    request.append (frame.data(), frame.size());
    // Carries the room in the answer buffer into the call and the number of reply bytes out of it,
    // so 0 afterwards means that no reply is to be sent.
    unsigned int answerLength = 64;
    unsigned char status = 0;

    service->XtcpMessageHandler (1, request, 24, answer, &answerLength, &status);
    EXPECT_EQ (130, status);
    EXPECT_EQ (0u, answerLength);
    EXPECT_TRUE (log.contains ("XOstrevinService->XtcpMessageHandler: Unexpected Payload :7"));

    const auto unknown = command (0x1234);
    request.replaceAll (unknown.data(), unknown.size());
    // The first call left 0 here, so the available room has to be stated again.
    answerLength = 64;
    service->XtcpMessageHandler (1, request, 24, answer, &answerLength, &status);
    EXPECT_EQ (131, status);
    EXPECT_EQ (0u, answerLength);
    EXPECT_TRUE (log.contains ("xhandleTCPCPUMessage: Unexpected CPU command received :0x1234"));
}

//==============================================================================
namespace
{
    /** The device role's handler called as a connection processor calls it. */
    struct XHandled
    {
        unsigned char status = 0;
        XBytes reply;

        // Gives -1 for a reply shorter than 26 bytes, so a missing reply compares as a wrong
        // command and nothing is read past the end.
        int command() const  { return reply.size() >= 26 ? XOstrevinBytes::XreadUint16 (reply.data() + 19) : -1; }
    };

    // The length argument is the value of the frame's own length field, not the size of the byte
    // array: 24 for a 26-byte command, and the 32-bit field at offset 21 for an extended frame.
    XHandled handleRequest (const XBytes& frame, juce::uint32 length)
    {
        juce::MemoryBlock request (frame.data(), frame.size()), answer (2048);
        unsigned int answerLength = 2048;
        XHandled handled;
        XOstrevinService::XgetInstance()->XtcpMessageHandler (1, request, length, answer, &answerLength, &handled.status);
        handled.reply.assign (static_cast<const juce::uint8*> (answer.getData()), static_cast<const juce::uint8*> (answer.getData()) + answerLength);
        return handled;
    }

    XBytes computerPanelData (juce::uint16 command, const juce::String& name, const XBytes& data)
    {
        // The message works inside this buffer, so the buffer has to live until XframeOf has made
        // the returned bytes. The extra 100 bytes leave room for the header and name beside the
        // data.
        juce::HeapBlock<juce::uint8> buffer (data.size() + 100, true);
        XOstrevinCPUPCDataLoadMessage m;
        m.XinitializeMessage (buffer.get(), (juce::uint32) data.size() + 100);
        m.XloadCommand (command, 0);
        m.XloadData (name, data.data(), (juce::uint32) data.size());
        const juce::uint8 device[6] = { 1, 2, 3, 4, 5, 6 };
        m.XstampAddresses (device, XOSTREVIN_MARKER_TCP);
        m.XupdateExtendedMessageLengthAndCRC();
        return XframeOf (m);
    }
}

TEST_F (XOstrevinDeviceRoleTest, ComputerPanelDataIsStoredUnderSafeNamesOnly)
{
    const XBytes config (3000, 0x3C), image (700, 0x89);

    struct Case { juce::uint16 command; const char* name; const XBytes* data; const char* file; int status; int reply; const char* notice; };
    // A null file marks a name that must be refused. 0x8200 and 0x8204 store under a fixed name
    // whatever the request says, while 0x8202 keeps the last part of the name: "pictures/logo.png"
    // becomes "logo.png", but "../escape.png" is refused with 131.
    const Case cases[] = {
        { 0x8200, "ignored.xml",      &config, "ControlPanelConfig.xml", 0,   0x8201, "config:0" },
        { 0x8202, "pictures/logo.png", &image, "logo.png",               0,   0x8203, "config:0" },
        { 0x8202, "../escape.png",    &image,  nullptr,                  131, 0x8203, nullptr },
        { 0x8202, "",                 &image,  nullptr,                  131, 0x8203, nullptr },
        { 0x8204, "fw.zip",           &image,  "PelmorControlFW.zip",    0,   0x8205, "firmware:0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The number of notices so far is also the index at which this case's own notice will
        // appear, so the cases can share one listener.
        const auto before = listener.XgetNotices().size();
        const auto frame = computerPanelData (c.command, c.name, *c.data);
        const auto handled = handleRequest (frame, XOstrevinBytes::XreadUint32 (frame.data() + 21));

        EXPECT_EQ (c.status, handled.status);
        ASSERT_EQ (27u, handled.reply.size());
        EXPECT_EQ (c.reply, handled.command());
        EXPECT_EQ (c.status, handled.reply[25]) << "the status in the action byte";

        if (c.file != nullptr)
        {
            juce::MemoryBlock stored;
            ASSERT_TRUE (folder.file (c.file).loadFileAsData (stored));
            EXPECT_EQ (c.data->size(), stored.getSize());
            EXPECT_EQ (juce::String (c.notice), listener.XgetNotices()[before]);
        }
        else
        {
            EXPECT_EQ (before, listener.XgetNotices().size());
        }
    }

    // The refused name pointed one level up, so the parent folder is where a wrongly stored file
    // would have landed.
    EXPECT_FALSE (folder.folder().getParentDirectory().getChildFile ("escape.png").exists());
    EXPECT_FALSE (folder.file ("PelmorControlFW.zip.incoming").exists());

    // A new configuration takes the old one's place in one rename, never
    // removing it first; a folder in its place is an old file not removed.
    const auto kept = folder.file ("ControlPanelConfig.xml");
    // The replacement holds 700 bytes and the stored configuration 3000, so the size alone tells
    // which one is in place afterwards.
    const auto frame = computerPanelData (0x8200, "ignored.xml", image);

    {
        XFileCallRecorder recorder;
        EXPECT_EQ (0, handleRequest (frame, XOstrevinBytes::XreadUint32 (frame.data() + 21)).status);
        EXPECT_EQ (recorder.XreplacementFault (folder.file ("temp_ControlPanelConfig.xml"), kept), juce::String());
    }

    EXPECT_EQ (image.size(), (size_t) kept.getSize());

    ASSERT_TRUE (kept.deleteFile());
    // Creating the child also creates a folder under the configuration's name. Being non-empty,
    // that folder cannot simply be replaced, and the child surviving shows that the service did
    // not clear it away. The temporary file must be gone after the failure.
    ASSERT_TRUE (kept.getChildFile ("inside").create().wasOk());
    EXPECT_EQ (137, handleRequest (frame, XOstrevinBytes::XreadUint32 (frame.data() + 21)).status);
    EXPECT_TRUE (kept.getChildFile ("inside").existsAsFile());
    EXPECT_FALSE (folder.file ("temp_ControlPanelConfig.xml").exists());
    kept.deleteRecursively();
}

TEST_F (XOstrevinDeviceRoleTest, RenameSavesTheSystemDeviceAndFirmwareIsKeptWhole)
{
    auto& settings = XSystemSetting::XgetSettings();
    settings.systemDevice = XmakeOstrevinIdentity ({ 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 });

    XOstrevinCPUDeviceNameMessage rename;
    auto frame = request (rename, XOSTREVIN_CPU_CHANGE_DEVICE_NAME);
    // Copies the 14 characters without a terminator into the name field at offset 25. The frame
    // was already closed by request(), so its checksum is worked out again on the next line.
    std::memcpy (frame.data() + 25, "Front of house", 14);
    frame[3] = XOstrevinMessage::XcalculateChecksum (frame.data(), XOstrevinBytes::XreadUint16 (frame.data() + 1));

    const auto renamed = handleRequest (frame, XOstrevinBytes::XreadUint16 (frame.data() + 1));
    EXPECT_EQ (0, renamed.status);
    EXPECT_EQ (0x800B, renamed.command());
    EXPECT_EQ (juce::String ("Front of house"), settings.systemDevice->deviceName);
    EXPECT_TRUE (folder.file (XSystemSetting::C_systemDeviceFileName).existsAsFile());

    // Firmware: written beside its name, kept under it once the end arrives,
    // in the place of the one received before in one rename.
    ASSERT_TRUE (folder.file ("TempDigitalUpgradeReceiveBuffer").replaceWithText ("earlier"));
    EXPECT_EQ (0, handleRequest (command (34), 24).status);
    XOstrevinCPUFirmwareLoadMessage chunkMessage;
    chunkMessage.XinitializeMessage();
    chunkMessage.XloadCommand (36, 0);
    const XBytes part (512, 0x5A);
    chunkMessage.XreadDataSegment (part.data(), 0, 512);
    chunkMessage.XupdateMessageLengthAndCRC();
    EXPECT_EQ (0, handleRequest (XframeOf (chunkMessage), chunkMessage.XgetLengthField()).status);
    // The chunk has been accepted, yet the final name still shows the old content, so a transfer
    // that breaks off here costs nothing already stored.
    EXPECT_EQ (folder.file ("TempDigitalUpgradeReceiveBuffer").loadFileAsString(), "earlier");

    // Starts just before the end command, so the file calls it records are those of the final
    // replacement and not those of writing the chunk.
    XFileCallRecorder recorder;
    const auto ended = handleRequest (command (38), 24);
    EXPECT_EQ (recorder.XreplacementFault (folder.file ("TempDigitalUpgradeReceiveBuffer.incoming"),
                                           folder.file ("TempDigitalUpgradeReceiveBuffer")), juce::String());
    EXPECT_EQ (0, ended.status);
    EXPECT_EQ (0x8026, ended.command());
    EXPECT_EQ (512, folder.file ("TempDigitalUpgradeReceiveBuffer").getSize());
    EXPECT_FALSE (folder.file ("TempDigitalUpgradeReceiveBuffer.incoming").exists());

    settings.systemDevice.reset();
}

TEST_F (XOstrevinDeviceRoleTest, FramesLargerThanTheReceiveBlockAreReassembledWhole)
{
    // A 4096-byte file chunk and a 100,000-byte extended frame, both beyond
    // the connection's first 2048-byte block, then a small frame again.
    ASSERT_TRUE (send (command (61)));
    EXPECT_EQ (std::make_pair (0x803D, 0), reply());

    XOstrevinCPUFileLoadMessage chunkMessage;
    chunkMessage.XinitializeMessage();
    chunkMessage.XloadCommand (63, 0);
    const XBytes part (4096, 0x42);
    chunkMessage.XreadDataSegment (part.data(), 0, 4096);
    chunkMessage.XupdateMessageLengthAndCRC();
    ASSERT_TRUE (send (XframeOf (chunkMessage)));
    EXPECT_EQ (std::make_pair (0x803F, 0), reply());

    ASSERT_TRUE (send (command (65)));
    EXPECT_EQ (std::make_pair (0x8041, 0), reply());
    EXPECT_EQ (4096, folder.file ("TempFileReceiveBuffer").getSize());

    // 100,000 is more than a 16-bit length can express (65,535), so this also depends on the
    // extended 32-bit length field.
    const XBytes config (100000, 0x3C);
    ASSERT_TRUE (send (computerPanelData (0x8200, "panel", config)));
    // This reply has 27 bytes, one more than reply() reads. Using reply() here would leave a byte
    // in the stream and shift every later reply by one.
    XBytes answer (27);
    int done = 0;

    while (done < 27 && controller.waitUntilReady (true, 5000) == 1)
    {
        const int n = controller.read (answer.data() + done, 27 - done, false);

        if (n <= 0)
            break;

        done += n;
    }

    ASSERT_EQ (27, done);
    EXPECT_EQ (0x8201, XOstrevinBytes::XreadUint16 (answer.data() + 19));
    EXPECT_EQ (100000, folder.file ("ControlPanelConfig.xml").getSize());

    // A small request answered correctly shows that the large frames were consumed exactly, with
    // no bytes left over to be taken for the start of the next frame.
    ASSERT_TRUE (send (command (54)));
    EXPECT_EQ (std::make_pair (0x8001, 0), reply());
}
