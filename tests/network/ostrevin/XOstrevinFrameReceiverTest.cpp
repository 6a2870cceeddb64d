#include "XOstrevinServiceFixture.h"

#include <network/ostrevin/XOstrevinCPUCommand.h>
#include <network/ostrevin/XOstrevinFrameReceiver.h>
#include <network/ostrevin/XOstrevinServiceStatus.h>

// The receive path alone, with a fake of what it asks of the service: no
// socket, no service thread.
namespace
{
    const juce::uint8 peerMAC[6] = { 0x00, 0x50, 0xC2, 0x65, 0x43, 0x21 };
    const juce::uint8 ownMAC[6]  = { 0x00, 0x50, 0xC2, 0x00, 0x00, 0x01 };

    struct XFakeOwner : public XOstrevinFrameReceiver::XOwner
    {
        const XDeviceID* XgetOwnIdentity() const override   { return own; }
        void XanswerDeviceInfoRequest() override              { ++infoRequests; }
        void XanswerUDPTest() override                        { ++udpTests; }

        const XDeviceID* own = nullptr;
        int infoRequests = 0, udpTests = 0;
    };

    XBytes frameReceiverCPUFrame (juce::uint16 command, juce::uint8 result, const juce::uint8* mac)
    {
        const juce::uint8 everyone[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
        XOstrevinCPUCommandMessage m;
        m.XinitializeMessage();
        m.XloadCommand (command, 0);
        m.XloadPayloadNubmer (9);
        m.XsetResultCode (result);
        m.XstampAddresses (everyone, XOSTREVIN_MARKER_UDP);
        std::copy (mac, mac + 6, m.XgetBuffer() + 5);
        m.XupdateMessageLengthAndCRC();
        return XframeOf (m);
    }
}

TEST (XOstrevinFrameReceiverTest, RequestsGoToTheOwnerAndNoticesToTheListeners)
{
    struct Case { const char* name; juce::uint16 command; juce::uint8 result; bool fromSelf;
                  unsigned char status; int infoRequests, udpTests; size_t heartbeats; };

    const Case cases[] = {
        { "discovery request",   14,     0, false, XOSTREVIN_STATUS_DONE,                1, 0, 0 },
        { "udp test",            55,     0, false, XOSTREVIN_STATUS_DONE,                0, 1, 0 },
        { "heartbeat",           0x8000, 0, false, XOSTREVIN_STATUS_DONE,                0, 0, 1 },
        { "failed heartbeat",    0x8000, 3, false, XOSTREVIN_STATUS_CPU_RESULT_NOT_ZERO, 0, 0, 0 },
        { "own heartbeat",       0x8000, 0, true,  XOSTREVIN_STATUS_DONE,                0, 0, 0 },
        { "own discovery",       14,     0, true,  XOSTREVIN_STATUS_DONE,                0, 0, 0 },
        { "unknown command",     0x8010, 0, false, XOSTREVIN_STATUS_UNEXPECTED_COMMAND,  0, 0, 0 },
    };

    auto own = XmakeOstrevinIdentity ({ ownMAC[0], ownMAC[1], ownMAC[2], ownMAC[3], ownMAC[4], ownMAC[5] });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XListenerList<XOstrevinDeviceServiceListener> devices;
        XListenerList<XOstrevinDSPServiceListener> dsp;
        XRecordingDeviceListener listener;
        devices.XaddListener (&listener);

        XFakeOwner owner;
        owner.own = own.get();
        XOstrevinFrameReceiver receiver (owner, devices, dsp);

        auto frame = frameReceiverCPUFrame (c.command, c.result, c.fromSelf ? ownMAC : peerMAC);
        juce::MemoryBlock block (frame.data(), frame.size());
        unsigned char status = 99;
        receiver.XhandleFrame (block, (unsigned int) frame.size(), &status);

        // The application's own broadcasts come back to it and are not answered.
        EXPECT_EQ (c.fromSelf ? 99 : c.status, status);
        EXPECT_EQ (c.infoRequests, owner.infoRequests);
        EXPECT_EQ (c.udpTests, owner.udpTests);
        EXPECT_EQ (c.heartbeats, listener.heartbeats.size());
    }
}
