/*
 * Plays the device end of a TCP exchange on a background thread, taking one connection at a time.
 * Each request frame is reassembled, recorded, then answered either by the test's respond function
 * or by the default answers, which build a reply from the knobs and stamp it in one shared last
 * step. The lock covers the recorded requests and the current connection only. The knobs and
 * respond are read outside it, so a test sets them before the exchange they are meant to affect.
 */
#include "XOstrevinSimulatedDevice.h"

#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinCPUPayloads.h>
#include <network/ostrevin/XOstrevinCPUPresetInfo.h>

namespace
{
    const juce::uint8 controllerID[6] = {};

    // TCP may deliver a frame in pieces, so this loops until count bytes are in: 3 bytes arriving
    // as 1 and then 2 take two reads. A closed or failed socket gives n <= 0 and ends the wait
    // with false.
    bool readExactly (juce::StreamingSocket& socket, juce::uint8* into, int count)
    {
        int done = 0;

        while (done < count)
        {
            const int n = socket.read (into + done, count - done, true);

            if (n <= 0)
                return false;

            done += n;
        }

        return true;
    }

    /** The data bytes per reply of each image read command. */
    int readCapacity (juce::uint16 command, int firmwareChunk)
    {
        switch (command)
        {
            case XOSTREVIN_CPU_READ_NETLIST_DATA:
            case XOSTREVIN_CPU_READ_MINI_PANEL_DATA:  return 1024;
            case XOSTREVIN_CPU_READ_SCHEMATIC_DATA:
            case XOSTREVIN_CPU_READ_PRESET_DATA:
            case XOSTREVIN_CPU_READ_3RD_PARTY_DATA:   return 512;
            case XOSTREVIN_CPU_READ_FIRMWARE_DATA:    return firmwareChunk;
            // Zero tells deviceAnswer that the command is no image read.
            default:                                  return 0;
        }
    }
}

//==============================================================================
XSimulatedOstrevinDevice::XSimulatedOstrevinDevice (const juce::String& address, int port)
    : juce::Thread ("Simulated Ostrevin device")
{
    listening = listener.createListener (port, address);

    // Without a listener no thread runs; a test learns this from isListening().
    if (listening)
        startThread();
}

XSimulatedOstrevinDevice::~XSimulatedOstrevinDevice()
{
    // The order matters: the exit flag is set first, then both sockets are closed to wake a thread
    // blocked in accept or read, and only then is the thread waited for.
    signalThreadShouldExit();
    listener.close();

    {
        std::lock_guard<std::mutex> sl (lock);

        if (current != nullptr)
            current->close();
    }

    stopThread (5000);
}

std::vector<XSeenRequest> XSimulatedOstrevinDevice::requests() const
{
    std::lock_guard<std::mutex> sl (lock);
    return seen;
}

std::vector<juce::uint16> XSimulatedOstrevinDevice::commands() const
{
    std::vector<juce::uint16> result;

    // Works on the copy requests() returns and takes no lock itself, as std::mutex can't be locked
    // twice by one thread.
    for (const auto& request : requests())
        result.push_back (request.command());

    return result;
}

void XSimulatedOstrevinDevice::run()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection == nullptr)
            break;

        {
            std::lock_guard<std::mutex> sl (lock);
            current = std::move (connection);
        }

        // Runs without the lock, because it blocks in reads while requests() and the destructor
        // need to get in.
        serve (*current);

        // Locked again so that the destructor can't close the socket while it is being destroyed.
        std::lock_guard<std::mutex> sl (lock);
        current.reset();
    }
}

void XSimulatedOstrevinDevice::serve (juce::StreamingSocket& connection)
{
    while (! threadShouldExit())
    {
        XBytes frame (25);

        if (! readExactly (connection, frame.data(), 3) || frame[0] != 0x04)
            return;

        juce::uint32 length = XOstrevinBytes::XreadUint16 (frame.data() + 1);

        if (length == 0xFFFF)
        {
            // An extended frame has a 25-byte header whose last four bytes, 21 to 24, hold the
            // real length.
            if (! readExactly (connection, frame.data() + 3, 22))
                return;

            length = XOstrevinBytes::XreadUint32 (frame.data() + 21);
        }

        // Checked before the resize, so a nonsense length drops the connection instead of
        // allocating for it. The minimum of 18 gives a 20-byte frame, enough for payloadType() to
        // read byte 17.
        if (length < 18 || length > 16 * 1024 * 1024)
            return;

        const size_t held = length == XOstrevinBytes::XreadUint16 (frame.data() + 1) ? 3 : 25;
        // The length leaves out two bytes of the frame: a short frame with length 24 is 26 bytes,
        // of which 3 are already here and 23 are still to come.
        frame.resize (length + 2);

        if (! readExactly (connection, frame.data() + held, (int) (frame.size() - held)))
            return;

        XSeenRequest request { frame };

        {
            // Recorded before the answer goes out, so a client holding its reply already finds the
            // request in requests().
            std::lock_guard<std::mutex> sl (lock);
            seen.push_back (request);
        }

        // A respond function replaces the default answer whole, knobs included, unless it calls
        // deviceAnswer itself.
        const auto answer = respond ? respond (request) : deviceAnswer (request);

        // An empty answer keeps the connection open and goes on to the next frame, so the client
        // just sees silence.
        if (! answer.empty() && connection.write (answer.data(), (int) answer.size()) != (int) answer.size())
            return;
    }
}

//==============================================================================
XBytes XSimulatedOstrevinDevice::finish (XOstrevinMessage& reply, const XSeenRequest&)
{
    juce::uint8 result = failureResult;

    // Busy replies come before failureResult: with busyReplies at 2, two answers carry 20 and the
    // third carries failureResult.
    if (busyReplies > 0)
    {
        --busyReplies;
        result = 20;
    }

    reply.XsetResultCode (result);
    reply.XstampAddresses (controllerID, XOSTREVIN_MARKER_TCP);
    reply.XupdateMessageLengthAndCRC();

    auto frame = XframeOf (reply);

    // Done after the checksum is final; the byte wraps from 255 to 0, so it differs in every case.
    if (badChecksum)
        frame[3] = (juce::uint8) (frame[3] + 1);

    return frame;
}

// Doesn't pass through finish, so no knob alters it and no busy reply is used up.
XBytes XSimulatedOstrevinDevice::acknowledgement (const XSeenRequest& request, juce::uint8 result)
{
    XOstrevinCPUCommandMessage reply;
    reply.XinitializeMessage();
    reply.XloadCommand ((juce::uint16) (request.command() | 0x8000), request.parameter());
    reply.XloadPayloadNubmer (request.sequence());
    reply.XsetResultCode (result);
    reply.XstampAddresses (controllerID, XOSTREVIN_MARKER_TCP);
    reply.XupdateMessageLengthAndCRC();
    return XframeOf (reply);
}

XBytes XSimulatedOstrevinDevice::deviceAnswer (const XSeenRequest& request)
{
    const auto command = request.command();
    const auto replyCommand = (juce::uint16) (command | 0x8000);

    if (const int capacity = readCapacity (command, readChunk); capacity > 0)
    {
        // A data reply of the read's kind: its chunk from the image, padded
        // to the full capacity unless the device answers exactly.
        XOstrevinCPUDataLoadMessage reply (new XOstrevinCPUDataLoadPayload ((juce::uint16) capacity));
        const size_t start = (size_t) request.sequence() * (size_t) capacity;
        // With an image of 1300 bytes and a capacity of 512, sequence 2 starts at 1024 and has 276
        // left. An exact reply carries those 276; otherwise it carries 512, the last 236 zero.
        // Past the end nothing is left.
        const size_t left = start < image.size() ? image.size() - start : 0;
        const auto carried = (juce::uint16) (exactReadReplies ? juce::jmin ((size_t) capacity, left) : (size_t) capacity);

        reply.XinitializeMessage();
        reply.XloadCommand (replyCommand, request.parameter());

        XBytes chunk (carried, 0);
        std::copy_n (image.begin() + (std::ptrdiff_t) juce::jmin (start, image.size()), juce::jmin ((size_t) carried, left), chunk.begin());

        const int index = request.sequence();
        // Only the sequence number is falsified; the data is still that of the segment asked for.
        reply.XreadDataSegment (chunk.data(), (juce::uint16) (index == wrongSequenceAt ? 0 : index), carried);
        return finish (reply, request);
    }

    switch (command)
    {
        case XOSTREVIN_CPU_READ_NETLIST_INFO:
        case XOSTREVIN_CPU_READ_SCHEMATIC_INFO:
        {
            XOstrevinCPUNetlistInfoMessage reply;
            reply.XinitializeMessage();
            reply.XloadCommand (replyCommand, 0);
            // A fixed 65536, not taken from image, whatever its size.
            reply.Xpayload().size.Xset (0x00010000);
            reply.Xpayload().hash.XsetText ("0123456789abcdef0123456789abcdef");
            return finish (reply, request);
        }

        case XOSTREVIN_CPU_READ_CLOCK:
        {
            XOstrevinCPURTCMessage reply;
            reply.XinitializeMessage();
            reply.XloadCommand (replyCommand, 0);
            reply.Xpayload().clock.XsetText ("2026-12-14 08:00:00");
            return finish (reply, request);
        }

        case XOSTREVIN_CPU_READ_FILE_INFO:
        {
            XOstrevinCPUFileInfoMessage reply;
            reply.XinitializeMessage();
            reply.XloadCommand (replyCommand, 0);
            reply.Xpayload().fileName.XsetText ("fedcba9876543210fedcba9876543210");
            reply.Xpayload().fileSize.Xset (4242);
            return finish (reply, request);
        }

        case XOSTREVIN_CPU_PRESET_INFO_REQUEST:
        {
            XOstrevinCPUPresetInfoMultiResponseMessage reply;
            reply.XinitializeMessage();
            reply.XloadCommand (replyCommand, request.parameter());

            for (int i = 0; i < 10; ++i)
            {
                if (auto* entry = reply.XgetEntry (i))
                {
                    // A request with parameter 10 is answered with presets 10 to 19, their states
                    // 11 to 20.
                    const int preset = request.parameter() + i;
                    entry->command.Xset (replyCommand);
                    entry->parameter.Xset ((juce::uint16) preset);
                    entry->state.Xset ((juce::uint8) (preset + 1));
                    entry->name.XsetText ("Preset " + juce::String (preset));
                    entry->text.XsetText ("Hash " + juce::String (preset));
                }
            }

            // Counted from 0 over the device's whole life, across connections; the default of -1
            // matches no exchange.
            const bool fail = presetExchanges++ == failPresetExchange;
            auto frame = finish (reply, request);

            if (fail)
            {
                XOstrevinCPUPresetInfoMultiResponseMessage failed;
                failed.XinitializeMessage (frame.data(), (juce::uint32) frame.size());
                failed.XsetResultCode (5);
                failed.XupdateMessageLengthAndCRC();
            }

            return frame;
        }

        // Any other command, even an unknown one, is acknowledged with its parameter and sequence
        // echoed.
        default:
        {
            XOstrevinCPUCommandMessage reply;
            reply.XinitializeMessage();
            reply.XloadCommand (replyCommand, request.parameter());
            reply.XloadPayloadNubmer (request.sequence());
            return finish (reply, request);
        }
    }
}
