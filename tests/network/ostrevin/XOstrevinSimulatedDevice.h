#pragma once

#include "XOstrevinTestSupport.h"

#include <network/ostrevin/XOstrevinCPUCommand.h>
#include <network/ostrevin/XOstrevinCPUMessage.h>

#include <functional>
#include <mutex>

//==============================================================================
/** The fields of a received request frame the tests look at. */
struct XSeenRequest
{
    XBytes frame;

    juce::uint16 length() const      { return XOstrevinBytes::XreadUint16 (frame.data() + 1); }
    juce::uint8 payloadType() const  { return frame[17]; }
    juce::uint16 command() const     { return frame.size() > 20 ? XOstrevinBytes::XreadUint16 (frame.data() + 19) : 0xFFFF; }
    juce::uint16 parameter() const   { return frame.size() > 22 ? XOstrevinBytes::XreadUint16 (frame.data() + 21) : 0; }
    juce::uint16 sequence() const    { return frame.size() > 24 ? XOstrevinBytes::XreadUint16 (frame.data() + 23) : 0; }

    /** The data bytes of a chunk: behind the 6-byte CPU header, L - 24 of them. */
    XBytes chunk() const             { return XBytes (frame.begin() + 25, frame.begin() + 25 + (length() - 24)); }
};

//==============================================================================
/**
    A device of the older line on ip:10001 for the service's TCP exchanges: it
    reassembles request frames (extended ones too), records them and writes
    what respond returns (nothing for an empty answer). One connection at a
    time, on its own thread.

    The default answers are a device's: image reads from image with the
    sequence echoed, information replies, and an acknowledgement for the
    rest. The knobs below inject what a faulty or busy device does.
*/
class XSimulatedOstrevinDevice : private juce::Thread
{
public:
    explicit XSimulatedOstrevinDevice (const juce::String& address, int port = 10001);
    ~XSimulatedOstrevinDevice() override;

    bool isListening() const noexcept  { return listening; }

    std::vector<XSeenRequest> requests() const;
    std::vector<juce::uint16> commands() const;

    /** Replaces the default answer; an empty result sends nothing. */
    std::function<XBytes (const XSeenRequest&)> respond;

    // Knobs of the default answer.
    XBytes image;                           ///< what image reads return
    juce::uint16 readChunk = 1024;          ///< data bytes per read reply
    bool exactReadReplies = false;          ///< the last read reply carries only what is left
    int busyReplies = 0;                    ///< the next this many answers carry result 20
    juce::uint8 failureResult = 0;          ///< result of every other answer
    bool badChecksum = false;               ///< every answer's checksum is off by one
    int wrongSequenceAt = -1;               ///< the read reply of this segment says sequence 0
    int failPresetExchange = -1;            ///< the preset exchange (0 to 6) answered with result 5

    /** The default answer to request. */
    XBytes deviceAnswer (const XSeenRequest& request);

    /** An acknowledgement of request: its command | 0x8000, its parameter and
        sequence, the given result. */
    static XBytes acknowledgement (const XSeenRequest& request, juce::uint8 result);

private:
    void run() override;
    void serve (juce::StreamingSocket& connection);
    XBytes finish (XOstrevinMessage& reply, const XSeenRequest& request);

    juce::StreamingSocket listener;
    bool listening = false;
    mutable std::mutex lock;
    std::vector<XSeenRequest> seen;
    std::unique_ptr<juce::StreamingSocket> current;
    int presetExchanges = 0;
};
