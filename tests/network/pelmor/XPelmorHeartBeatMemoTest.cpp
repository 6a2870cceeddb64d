/*
 * Checks a memo that stores the parsed result of a heartbeat frame and gives it back when the same
 * frame comes again. A hit needs the same sender, the same bytes and the same own MAC. The tests
 * store with remember, ask with recall, and then change one part of the key, switch the MAC or
 * exceed the sender limit to see what is forgotten.
 */
#include <network/pelmor/service/XPelmorHeartBeat.h>

#include <gtest/gtest.h>

namespace
{
    // 17 is the length of the dashed text without its terminator; the two addresses differ in the
    // last group alone.
    const juce::MemoryBlock C_mac ("00-11-22-33-44-55", 17);
    const juce::MemoryBlock C_otherMac ("00-11-22-33-44-66", 17);

    /** A frame's bytes; the memo compares bytes only. */
    juce::MemoryBlock frame (const char* text)  { return juce::MemoryBlock (text, std::strlen (text)); }

    XPelmorHeartBeat beatOf (juce::uint64 id, const char* ip)
    {
        XPelmorHeartBeat beat;
        beat.deviceID = id;
        beat.status = 7;
        beat.ip = ip;
        return beat;
    }

    bool recall (const XPelmorHeartBeatMemo& memo, const char* sender, const juce::MemoryBlock& bytes,
                 const juce::MemoryBlock& mac, XPelmorHeartBeat* out = nullptr)
    {
        XPelmorHeartBeat beat;
        // Starts at a value other than the one stored, so a hit that fails to hand back the
        // remembered result counts as a miss below.
        auto result = XPelmorHeartBeat::XINCOMPLETE;
        const bool found = memo.Xrecall (sender, static_cast<const unsigned char*> (bytes.getData()),
                                         (juce::uint32) bytes.getSize(), mac, beat, result);

        // On a miss the caller's object keeps its old content.
        if (found && out != nullptr)
            *out = beat;

        return found && result == XPelmorHeartBeat::XACCEPTED;
    }

    void remember (XPelmorHeartBeatMemo& memo, const char* sender, const juce::MemoryBlock& bytes,
                   const juce::MemoryBlock& mac, const XPelmorHeartBeat& beat)
    {
        memo.Xremember (sender, static_cast<const unsigned char*> (bytes.getData()), (juce::uint32) bytes.getSize(),
                        mac, beat, XPelmorHeartBeat::XACCEPTED);
    }
}

TEST (XPelmorHeartBeatMemo, RecallsOnlyTheSameBytesFromTheSameSenderUnderTheSameMac)
{
    XPelmorHeartBeatMemo memo;
    const auto beat = frame ("\x1b" "HeartBeat A\r");
    remember (memo, "10.0.0.5", beat, C_mac, beatOf (5, "10.0.0.5"));

    XPelmorHeartBeat said;
    ASSERT_TRUE (recall (memo, "10.0.0.5", beat, C_mac, &said));
    EXPECT_EQ (said.deviceID, 5u);
    EXPECT_EQ (said.status, 7u);
    EXPECT_EQ (said.ip, "10.0.0.5");

    struct Case { const char* what; const char* sender; juce::MemoryBlock bytes; juce::MemoryBlock mac; };
    // Each row changes one part of the remembered key. The longer and the cut frame show that the
    // length counts too, so a matching beginning is not enough.
    const Case misses[] = {
        { "another status",  "10.0.0.5", frame ("\x1b" "HeartBeat B\r"),  C_mac },
        { "a longer frame",  "10.0.0.5", frame ("\x1b" "HeartBeat A \r"), C_mac },
        { "a cut frame",     "10.0.0.5", frame ("\x1b" "HeartBeat A"),    C_mac },
        { "another sender",  "10.0.0.6", beat,                            C_mac },
        { "another own MAC", "10.0.0.5", beat,                            C_otherMac },
    };

    for (const auto& c : misses)
        EXPECT_FALSE (recall (memo, c.sender, c.bytes, c.mac)) << c.what;
}

TEST (XPelmorHeartBeatMemo, ANewOwnMacOrTooManySendersForgetWhatWasRemembered)
{
    XPelmorHeartBeatMemo memo;
    const auto beat = frame ("\x1b" "HeartBeat A\r");
    remember (memo, "10.0.0.5", beat, C_mac, beatOf (5, "10.0.0.5"));
    remember (memo, "10.0.0.6", beat, C_otherMac, beatOf (6, "10.0.0.6"));

    EXPECT_FALSE (recall (memo, "10.0.0.5", beat, C_otherMac));
    // Asking again under the first MAC shows that the old entry is really gone and not just hidden
    // by the MAC comparison.
    EXPECT_FALSE (recall (memo, "10.0.0.5", beat, C_mac));
    EXPECT_TRUE (recall (memo, "10.0.0.6", beat, C_otherMac));

    // Senders from ever new addresses cannot grow it past its limit.
    XPelmorHeartBeatMemo flooded;

    for (size_t i = 0; i <= XPelmorHeartBeatMemo::C_maximumSenders; ++i)
    {
        const auto sender = "10.1." + juce::String ((int) (i / 256)) + "." + juce::String ((int) (i % 256));
        remember (flooded, sender.toRawUTF8(), beat, C_mac, beatOf (i, "x"));
    }

    EXPECT_FALSE (recall (flooded, "10.1.0.0", beat, C_mac));
    EXPECT_TRUE (recall (flooded, "10.1.16.0", beat, C_mac));

    // A sender already remembered is renewed without forgetting the others.
    remember (flooded, "10.1.16.0", frame ("\x1b" "HeartBeat B\r"), C_mac, beatOf (1, "x"));
    // Asks with the B bytes, so a hit shows that the entry now holds the new frame.
    EXPECT_TRUE (recall (flooded, "10.1.16.0", frame ("\x1b" "HeartBeat B\r"), C_mac));
}
