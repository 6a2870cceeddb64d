/*
 * Gives the kit tests a clock they move by hand, conversion between bytes and hex text, and a
 * bounded loop that serves a DNS-SD socket.
 */
#include "DanteKitTestSupport.h"

#include <chrono>
#include <cstdio>
#include <sys/select.h>

FakeKitClock::FakeKitClock (aud_utime start) : current (start)
{
    aud_utime_set_clock (&FakeKitClock::read, this);
}

FakeKitClock::~FakeKitClock()
{
    aud_utime_set_clock (nullptr, nullptr);
}

void FakeKitClock::advanceMicroseconds (std::int64_t micros)
{
    // 2500000 microseconds are added as 2 seconds and 500000 microseconds.
    current = aud_utime_add (current, { micros / 1000000, (std::int32_t) (micros % 1000000) });
}

aud_error_t FakeKitClock::read (void* context, aud_utime* out)
{
    *out = static_cast<FakeKitClock*> (context)->current;
    return AUD_SUCCESS;
}

KitBytes kitBytes (const std::string& hex)
{
    KitBytes bytes;
    std::string digits;

    for (char c : hex)
        if (c != ' ' && c != '\n')
            digits += c;

    // Digits are taken in pairs across spaces, and an odd last one is dropped: "12 345" gives 0x12
    // and 0x34.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back ((std::uint8_t) std::stoul (digits.substr (i, 2), nullptr, 16));

    return bytes;
}

std::string kitHex (const std::uint8_t* data, size_t size)
{
    std::string text;

    for (size_t i = 0; i < size; ++i)
    {
        // Holds a space, two digits and the terminator.
        char pair[4];
        std::snprintf (pair, sizeof (pair), i == 0 ? "%02X" : " %02X", data[i]);
        text += pair;
    }

    return text;
}

bool kitServeDnsSd (XDnsSdRef ref, const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);
    const int socket = XDnsSdAdapter::XsocketOf (ref);

    // done is asked before any waiting, so a condition already met returns at once.
    while (! done() && std::chrono::steady_clock::now() < end)
    {
        fd_set read;
        FD_ZERO (&read);
        FD_SET (socket, &read);
        // select changes both the set and the timeout, so they are rebuilt each round. The wait of
        // 20 ms lets done be asked again even when the socket stays quiet.
        timeval wait { 0, 20000 };

        if (select (socket + 1, &read, nullptr, nullptr, &wait) > 0 && XDnsSdAdapter::XprocessResult (ref) != XDnsSdNoError)
            return false;
    }

    return done();
}
