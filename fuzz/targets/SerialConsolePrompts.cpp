// The receive buffer of the Pelmor boot loaders' serial console: console
// output arriving in pieces, searched for the prompts and replies the
// recovery dialogues wait for, and the two-byte boot-ID decision.
// Checked: the fill stays within the buffer, a found reply shortens it by at
// least the reply, a full buffer that holds no prompt keeps less than the
// prompt, and a lone byte never decides a boot ID before the time-out.
//
// Input: byte 0 sets the piece length (1 to 256), byte 1 the time-out poll;
// the rest is the console output.

#include "XFuzzTarget.h"

#include <proxy/pelmor/XSerialConsoleBuffer.h>

#include <cstring>

KAVREL_FUZZ_TARGET (SerialConsolePrompts)
{
    if (size < 2)
        return 0;

    const std::size_t piece = (std::size_t) data[0] + 1;
    const int timeoutAt = data[1];
    data += 2;
    size -= 2;

    static const char* const prompts[] = { "Hit any key to stop autoboot: ", "Hit 'ENTER' to stop autoboot: ", "Seting MAC Address" };
    static const juce::uint8 replies[][4] = { { 0x0C, 0x06, 0x09, 0 }, { 0x06, 0x02, 0x03, 0 }, { 0x01, 0x02, 0x03, 0x04 }, { 0xBF, 0x0D, 0x00, 0x00 } };
    const juce::uint8 bootIDs[2][2] = { { 0x20, 0x50 }, { 0x21, 0x50 } };

    auto buffer = std::make_unique<XSerialConsoleBuffer>();
    int poll = 0;

    // A 1 MiB console in pieces, more than one buffer's worth when repeated.
    for (int round = 0; round < 4; ++round)
    {
        for (std::size_t at = 0; at < size; at += piece, ++poll)
        {
            const int n = (int) std::min (piece, size - at);
            const int before = buffer->XgetFill();
            const int taken = buffer->Xappend (data + at, n);
            XfuzzCheck (taken >= 0 && taken <= n && buffer->XgetFill() == before + taken, "append counts what it takes");
            XfuzzCheck (buffer->XgetFill() <= XSerialConsoleBuffer::C_capacity, "the fill stays in the buffer");

            const int length = (int) std::strlen (prompts[poll % 3]);
            const int filled = buffer->XgetFill();
            const bool full = filled == XSerialConsoleBuffer::C_capacity;

            if (buffer->XfindText (prompts[poll % 3]))
                XfuzzCheck (buffer->XgetFill() <= filled - length, "a found prompt is taken out with what precedes it");
            else if (full)
                XfuzzCheck (buffer->XgetFill() == length - 1, "a full buffer keeps only a prompt's possible start");

            const auto& reply = replies[poll % 4];
            const int replyLength = reply[3] == 0 && poll % 4 < 2 ? 3 : 4;
            const int beforeReply = buffer->XgetFill();

            if (buffer->Xfind (reply, replyLength))
                XfuzzCheck (buffer->XgetFill() <= beforeReply - replyLength, "a found reply is taken out");

            const int beforeDecision = buffer->XgetFill();
            const auto decision = buffer->XdecidePair (bootIDs, 2, poll == timeoutAt);

            if (beforeDecision < 2 && poll != timeoutAt)
                XfuzzCheck (decision == XSerialConsoleBuffer::XUNDECIDED, "a lone byte does not decide");

            if (decision != XSerialConsoleBuffer::XUNDECIDED)
                buffer->Xclear();
        }
    }

    return 0;
}
