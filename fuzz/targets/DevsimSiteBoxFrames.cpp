// devsim's site manager programs reading the processors' Pelmor frames: the
// byte stream of a connection cut into frames, heartbeats (the processor's
// id, address and control port), the values of "Update" frames, the value in
// a "Get" reply and the update port of a keep-alive reply.
//
// Input: one byte giving the size of the chunks the stream arrives in (1 to
// 256), then the stream.

#include "XFuzzTarget.h"

#include <sitebox/XDevsimSiteBoxReaders.h>

#include <network/pelmor/XPelmorMessage.h>

KAVREL_FUZZ_TARGET (DevsimSiteBoxFrames)
{
    XFuzzInput input (data, size);
    const std::size_t chunk = (std::size_t) input.takeByte() + 1;
    const auto stream = input.takeRest();
    const auto* bytes = static_cast<const unsigned char*> (stream.getData());

    std::vector<unsigned char> pending;

    for (std::size_t at = 0; at < stream.getSize(); at += chunk)
    {
        const auto frames = XDevsimSiteBox::takeFrames (pending, bytes + at, std::min (chunk, stream.getSize() - at));
        XfuzzCheck (pending.size() <= 65536, "a frame in the making stays bounded");

        for (const auto& frame : frames)
        {
            XfuzzCheck (frame.size() >= 2 && frame.front() == XPelmorMessage::C_frameStart
                            && frame.back() == XPelmorMessage::C_frameEnd, "a frame runs from its start byte to its end byte");

            const auto id = XDevsimSiteBox::heartBeatDeviceID (frame);
            XfuzzCheck (id.empty() || (id.size() == 12 && XDevsimSiteBox::deviceID (id) == id), "a heard id has twelve digits");
            XDevsimSiteBox::heartBeatField (frame, "/Sys/Ip");

            for (const auto& [target, value] : XDevsimSiteBox::updatedValues (frame))
                XfuzzCheck (target.size() + value.size() <= frame.size(), "an update holds no more than its frame");

            std::string value;

            if (XDevsimSiteBox::replyValue (frame, "/DSP/Gain 1/3/12/0/0/1", value))
                XfuzzCheck (XDevsimSiteBox::isSignedNumber (value) && XDevsimSiteBox::isOkReply (frame), "a read value is a number of an OK");

            XfuzzCheck (XDevsimSiteBox::keepAliveUpdatePort (frame).size() <= frame.size(), "a port holds no more than its frame");
        }
    }

    return 0;
}
