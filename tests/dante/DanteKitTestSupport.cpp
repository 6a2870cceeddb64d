#include "DanteKitTestSupport.h"

#include <cstdio>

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

    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back ((std::uint8_t) std::stoul (digits.substr (i, 2), nullptr, 16));

    return bytes;
}

std::string kitHex (const std::uint8_t* data, size_t size)
{
    std::string text;

    for (size_t i = 0; i < size; ++i)
    {
        char pair[4];
        std::snprintf (pair, sizeof (pair), i == 0 ? "%02X" : " %02X", data[i]);
        text += pair;
    }

    return text;
}
