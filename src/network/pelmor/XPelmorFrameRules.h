#pragma once

#include <base/core/KavrelTypes.h>

#include "XPelmorMessage.h"

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    What the Pelmor transport needs to know about a frame without being a
    protocol reader: whether a reply is the device's "busy" error, whether a
    frame answers a request, and the copy of a frame that may be recorded.

    Pure functions on caller-owned bytes; any thread.
*/
struct XPelmorFrameRules
{
    /** A message of the class that carries command's kind (numeric for
        commands outside the table). */
    static std::unique_ptr<XPelmorMessage> XmakeMessageFor (KavrelPelmorCommandID command);

    /** An "Error" frame whose first segment is "/Int/Error" with the data
        "10": the device is busy and refuses commands for now. */
    static bool XisBusyReply (const unsigned char* frame, juce::uint32 length);

    /**
        True when reply can be the answer to request. A request is answered by
        "Ok" or "Error"; a "KeepAlive" also by "KeepAlive" (the device's status
        answer) and a "DevInfo" also by "DevInfo". An "Ok" to "Get" or "GetStr"
        answers only when its first segment names the path of the request's
        first segment. Anything else, such as a late "Ok" to a command that was
        sent without waiting for its reply, answers nothing.
    */
    static bool XanswersRequest (const unsigned char* request, juce::uint32 requestLength,
                                 const unsigned char* reply, juce::uint32 replyLength);

    /** A copy of the frame in which the data of "/Dev/Password", "/CPU/BT/PIN"
        and "/CPU/BT/PinCode" is replaced by as many "*": what captures and
        logs may keep. Frames of the binary kind and frames that do not parse
        are copied as they are. */
    static juce::MemoryBlock XmaskSecrets (const unsigned char* frame, juce::uint32 length);

    /** Records the masked frame in the network capture when capture is on. */
    static void Xcapture (const juce::String& peer, int port, XNetworkCaptureType type,
                          const unsigned char* frame, juce::uint32 length);
};
