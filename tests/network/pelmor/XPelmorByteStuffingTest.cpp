/*
 * Checks a coding that removes zero bytes by putting a length code before each run of non-zero
 * bytes, then flips every byte with 0x0D so that no carriage return is left on the wire. Helpers
 * wrap the raw-buffer calls in vectors, and the tests compare whole vectors. A table fixes exact
 * wire bytes in both directions, seeded random data covers lengths around the 254-byte block
 * limit, and damaged input must be reported as incomplete while what was decoded before the damage
 * is kept.
 */
#include <network/pelmor/XPelmorByteStuffing.h>

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace
{
    using PelmorByteStuffingBytes = std::vector<unsigned char>;

    PelmorByteStuffingBytes stuff (const PelmorByteStuffingBytes& raw)
    {
        // Xstuff is given no buffer size, so the buffer must hold the worst case first and is then
        // cut to the length returned.
        PelmorByteStuffingBytes out (XPelmorByteStuffing::XmaximumStuffedSize (raw.size()));
        out.resize (XPelmorByteStuffing::Xstuff (raw.data(), raw.size(), out.data()));
        return out;
    }

    PelmorByteStuffingBytes unstuff (const PelmorByteStuffingBytes& stuffed, bool& complete)
    {
        // Xunstuff gets no buffer size either. The extra byte also keeps the vector from being
        // empty when there is no input.
        PelmorByteStuffingBytes out (stuffed.size() + 1);
        const auto result = XPelmorByteStuffing::Xunstuff (stuffed.data(), stuffed.size(), out.data());
        out.resize (result.length);
        complete = result.complete;
        return out;
    }

    PelmorByteStuffingBytes repeat (unsigned char byte, size_t count)   { return PelmorByteStuffingBytes (count, byte); }

    PelmorByteStuffingBytes concat (std::initializer_list<PelmorByteStuffingBytes> parts)
    {
        PelmorByteStuffingBytes all;

        for (auto& p : parts)
            all.insert (all.end(), p.begin(), p.end());

        return all;
    }

    // XOR with 0x0D swaps 0x00 and 0x0D. Coded data holds no zero, so the masked bytes hold no
    // carriage return, and a raw 0x0D travels as 0x00.
    PelmorByteStuffingBytes masked (const PelmorByteStuffingBytes& raw)
    {
        PelmorByteStuffingBytes out (raw);

        for (auto& b : out)
            b ^= 0x0D;

        return out;
    }

    // 254 and 255 bytes of 0x41, which travels as 0x4C.
    const PelmorByteStuffingBytes block254 = repeat (0x41, 254);
    const PelmorByteStuffingBytes block255 = repeat (0x41, 255);

    struct StuffingCase
    {
        const char* name;
        PelmorByteStuffingBytes raw;
        PelmorByteStuffingBytes stuffed;
    };

    // A code is the run length plus one: 11 22 00 33 becomes 03 11 22 02 33, and the mask makes it
    // 0E 1C 2F 0F 3E. A full run of 254 has code FF, sent as F2, and stands for no zero after it.
    // The entries copy block254 and block255, which must stay defined above.
    const StuffingCase stuffingCases[] =
    {
        { "empty data writes nothing",           {},                       {} },
        { "a zero between blocks",               { 0x11, 0x22, 0x00, 0x33 }, { 0x0E, 0x1C, 0x2F, 0x0F, 0x3E } },
        { "one zero byte",                       { 0x00 },                 { 0x0C, 0x0C } },
        { "two zero bytes",                      { 0x00, 0x00 },           { 0x0C, 0x0C, 0x0C } },
        { "raw CR travels as zero",              { 0x0D },                 { 0x0F, 0x00 } },
        { "raw 0x36 travels as a semicolon",     { 0x36 },                 { 0x0F, 0x3B } },
        { "254 non-zero bytes then a final code", block254,                concat ({ { 0xF2 }, masked (block254), { 0x0C } }) },
        { "255 non-zero bytes",                  block255,                 concat ({ { 0xF2 }, masked (block254), { 0x0F, 0x4C } }) },
        { "254 non-zero bytes and a zero",       concat ({ block254, { 0x00 } }),
                                                 concat ({ { 0xF2 }, masked (block254), { 0x0C, 0x0C } }) },
    };
}

TEST (XPelmorByteStuffing, StuffsToTheWireBytes)
{
    for (const auto& c : stuffingCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (stuff (c.raw), c.stuffed);

        bool complete = false;
        EXPECT_EQ (unstuff (c.stuffed, complete), c.raw);
        EXPECT_TRUE (complete);
    }
}

TEST (XPelmorByteStuffing, RoundTripsAnyDataWithoutACarriageReturn)
{
    // The fixed seed gives the same data on each run, so a failure can be repeated.
    juce::Random random (34);

    // 254 and 508 fill one and two blocks exactly; their neighbours fall just short or spill over.
    for (const size_t length : { 1u, 2u, 253u, 254u, 255u, 508u, 509u, 1000u, 65536u })
    {
        for (const int zeroEvery : { 0, 1, 3, 300 })
        {
            PelmorByteStuffingBytes raw (length);

            // With zeroEvery 0 there are no zeros, with 1 nothing but zeros; 300 leaves many runs
            // longer than a block. Other bytes lie in 1 to 255.
            for (auto& b : raw)
                b = (unsigned char) (zeroEvery > 0 && random.nextInt (zeroEvery) == 0 ? 0 : 1 + random.nextInt (255));

            SCOPED_TRACE (juce::String (length) + " bytes, a zero in " + juce::String (zeroEvery));
            const auto stuffed = stuff (raw);

            EXPECT_LE (stuffed.size(), XPelmorByteStuffing::XmaximumStuffedSize (length));
            EXPECT_EQ (std::count (stuffed.begin(), stuffed.end(), (unsigned char) 0x0D), 0);

            bool complete = false;
            EXPECT_EQ (unstuff (stuffed, complete), raw);
            EXPECT_TRUE (complete);
        }
    }
}

TEST (XPelmorByteStuffing, StopsAtABlockThatDoesNotFitTheInput)
{
    struct Case
    {
        const char* name;
        PelmorByteStuffingBytes stuffed;
        PelmorByteStuffingBytes decodedBefore;
    };

    // In the second case 0E takes two bytes and gives 11 22. The next code, 0F, proves that a zero
    // stood between the blocks, so 00 is written before its missing byte is noticed.
    const Case cases[] =
    {
        { "first block runs past the end",      { 0x0E, 0x1C },                 {} },
        { "second block runs past the end",     { 0x0E, 0x1C, 0x2F, 0x0F },     { 0x11, 0x22, 0x00 } },
        { "a full block cut short",             concat ({ { 0xF2 }, repeat (0x4C, 100) }), {} },
        { "a zero code byte (CR on the wire)",  { 0x0F, 0x3E, 0x0D, 0x3E },     { 0x33, 0x00 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts as true, so only the call itself can make the check below pass.
        bool complete = true;
        EXPECT_EQ (unstuff (c.stuffed, complete), c.decodedBefore);
        EXPECT_FALSE (complete);
    }
}
