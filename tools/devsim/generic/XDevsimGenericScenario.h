#pragma once

#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/**
    The script of one scripted peer of the generic family: a text of steps,
    one a line, run in order. Bytes are literal hexadecimal, in pairs that
    may be separated by blanks ("7E 41 0A" or "7E410A"); "#" starts a comment.

    @code
    tcp 5000                  # listen for TCP on port 5000 of the device address
    udp 5001                  # listen for UDP on port 5001
    accept                    # wait for a TCP connection (one more than the accepts before)
    expect tcp 7E 41 42 0A    # wait until the next bytes on the connection are these
    expect udp 7E 41 0A       # wait for the next datagram, which must be these
    reply 7E 4F 4B 0A         # send to where the last expected bytes came from
    send tcp 41420D 43440D    # one write on the connection (here two frames)
    send udp 127.0.0.1:41000 0A 7E 41 0A   # a datagram from the first UDP port
    sendfrom 127.0.0.9 127.0.0.1:41000 7E 41 0A   # a datagram from another address
    chunks 3 5 7E 41 42 43 0A # the bytes in 3 writes 5 ms apart
    close                     # close the connection
    delay 200                 # wait 200 ms
    @endcode

    Only parsing here; the family runs the steps.
*/
struct XDevsimGenericStep
{
    enum class XKind { listenTCP, listenUDP, accept, expectTCP, expectUDP, reply, sendTCP, sendUDP, sendFrom, chunks, close, delay };

    XKind kind = XKind::delay;
    int number = 0;                 ///< port, chunk count or milliseconds
    int milliseconds = 0;           ///< the pause between chunks
    std::string from;               ///< the sending address of sendfrom
    std::string toAddress;          ///< the address of send udp and sendfrom
    int toPort = 0;
    std::vector<std::uint8_t> bytes;
    int line = 0;                   ///< in the script, for messages
};

struct XDevsimGenericScenario
{
    /** The steps of text; false with the reason (and the line) when a line is
        not a step. */
    static bool parse (const std::string& text, std::vector<XDevsimGenericStep>& steps, std::string& error);

    /** The bytes of the hexadecimal pairs in words (blanks between pairs are
        allowed); false when they are not whole pairs of hexadecimal digits. */
    static bool bytes (const std::vector<std::string>& words, std::size_t first, std::vector<std::uint8_t>& result);
};
