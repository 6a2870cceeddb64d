/*
 * Checks how a byte stream is cut into frames that start with ESC and end with CR, and how single
 * frames are judged once cut. The assembler tests feed bytes in through Xappend, or through
 * XgetWriteSpace followed by XcommitWrite, and take frames out with XnextFrame, watching the
 * buffered size and the capacity. The rules tests need no state: they pass raw frame bytes to
 * static functions that match a reply to its request, spot a busy error and mask secret values.
 */
#include <network/pelmor/XPelmorFrameAssembler.h>
#include <network/pelmor/XPelmorFrameRules.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    // Built from the reported length, not from a terminator or the block's own size, so zero bytes
    // inside a frame survive.
    std::string frameText (const juce::MemoryBlock& block, juce::uint32 length)
    {
        return std::string (static_cast<const char*> (block.getData()), length);
    }

    // Any result other than XFRAME becomes "(none)", an overflow included. The limit test
    // therefore calls XnextFrame itself to see the exact result.
    std::string next (XPelmorFrameAssembler& assembler)
    {
        juce::MemoryBlock frame;
        juce::uint32 length = 0;
        return assembler.XnextFrame (frame, length) == XPelmorFrameAssembler::XFRAME ? frameText (frame, length) : std::string ("(none)");
    }

    bool appendText (XPelmorFrameAssembler& assembler, const std::string& text)
    {
        return assembler.Xappend (text.data(), text.size());
    }
}

TEST (XPelmorFrameAssembler, CutsFramesOutOfTheStream)
{
    struct Case { const char* name; std::vector<std::string> chunks; std::vector<std::string> frames; juce::uint32 left; };

    // Literals such as "\x1b" "Error" are split because a hex escape takes in all hex digits that
    // follow, and E is one. In the fourth case the 4 bytes left are ESC, U, p and d.
    const Case cases[] =
    {
        { "two frames in one read",      { "\x1bOk \r\x1b" "Error /Int/Error:10\r" },      { "\x1bOk \r", "\x1b" "Error /Int/Error:10\r" }, 0 },
        { "noise before the ESC",        { "noise\r\n\x1bOk \r" },                     { "\x1bOk \r" },                                0 },
        { "a frame in two reads",        { "\x1bGet /A", ":1\r" },                      { "\x1bGet /A:1\r" },                           0 },
        { "a started frame is kept",     { "\x1bOk \r\x1bUpd" },                        { "\x1bOk \r" },                                4 },
        { "bytes without ESC are gone",  { "no frame here\r" },                         {},                                             0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XPelmorFrameAssembler assembler;

        // The chunks are all appended before the first frame is asked for, so a frame split over
        // two reads has to be joined inside the buffer.
        for (auto& chunk : c.chunks)
            ASSERT_TRUE (appendText (assembler, chunk));

        for (auto& frame : c.frames)
            EXPECT_EQ (next (assembler), frame);

        // One call more than there are frames. The size is read after it, when noise without an
        // ESC must be gone while a started frame must still be there.
        EXPECT_EQ (next (assembler), "(none)");
        EXPECT_EQ (assembler.XgetBufferedSize(), c.left);
    }
}

TEST (XPelmorFrameAssembler, GrowsForALongFrameAndShrinksAfterTenEmptyingFrames)
{
    XPelmorFrameAssembler assembler;
    std::string big ("\x1bOk /Big:");
    // The head is 9 bytes, so 4990 fillers and the CR make exactly 5000.
    big.append (5000 - big.size() - 1, 'x');
    big += '\r';

    // Filled the way a socket fills it: as much as fits at a time.
    size_t offset = 0;

    while (offset < big.size())
    {
        // The room offered may be less than what is left, so the copy takes the smaller of the two
        // and commits exactly that many bytes. The loop ends only if the assembler keeps offering
        // at least one byte.
        size_t room = 0;
        auto* space = assembler.XgetWriteSpace (room);
        const auto n = std::min (room, big.size() - offset);
        std::memcpy (space, big.data() + offset, n);
        assembler.XcommitWrite (n);
        offset += n;
    }

    // 4096 is too small for 5000 bytes, and 8192 is the next power of two.
    EXPECT_EQ (assembler.XgetCapacity(), 8192u);
    EXPECT_EQ (next (assembler).size(), 5000u);

    // The long frame was the first to empty the buffer, so eight short ones bring the count to
    // nine. Each is taken out before the next is appended, which empties the buffer again.
    for (int i = 0; i < 8; ++i)
    {
        appendText (assembler, "\x1bOk \r");
        next (assembler);
    }

    EXPECT_EQ (assembler.XgetCapacity(), 8192u) << "nine frames so far";

    appendText (assembler, "\x1bOk \r");
    next (assembler);
    EXPECT_EQ (assembler.XgetCapacity(), 1024u) << "the tenth frame shrinks it";
}

TEST (XPelmorFrameAssembler, RefusesAFrameLongerThanItsLimit)
{
    XPelmorFrameAssembler assembler (64);
    // 10 bytes of head and 80 of filler make 90, over the limit of 64, and no CR has come. The
    // append still succeeds; the limit shows when a frame is asked for.
    ASSERT_TRUE (appendText (assembler, "\x1bOk /Long:" + std::string (80, 'y')));

    juce::MemoryBlock frame;
    juce::uint32 length = 0;
    EXPECT_EQ (assembler.XnextFrame (frame, length), XPelmorFrameAssembler::XOVERFLOW);

    XPelmorFrameAssembler fits (64);
    // 11 + 20 + 1 makes 32 bytes, within the same limit.
    ASSERT_TRUE (appendText (fits, "\x1bOk /Short:" + std::string (20, 'y') + "\r"));
    EXPECT_EQ (fits.XnextFrame (frame, length), XPelmorFrameAssembler::XFRAME);
}

//==============================================================================
TEST (XPelmorFrameRules, TellsWhichFrameAnswersARequest)
{
    struct Case { const char* request; const char* reply; bool answers; };

    // A Set is answered by a bare Ok or an Error, while a Get also needs its own target in the Ok.
    // KeepAlive and Update frames can arrive between request and reply and must not be taken for
    // the answer to a Set. Values are not compared, as the DevInfo pair with x and y shows.
    const Case cases[] =
    {
        { "\x1bSet /Dsp/A:1\r",         "\x1bOk \r",                         true  },
        { "\x1bSet /Dsp/A:1\r",         "\x1b" "Error /Int/Error:3\r",        true  },
        { "\x1bSet /Dsp/A:1\r",         "\x1bKeepAlive /Sys/Status:0\r",      false },
        { "\x1bSet /Dsp/A:1\r",         "\x1bUpdate /Dsp/A:1\r",              false },
        { "\x1bKeepAlive \r",           "\x1bKeepAlive /Sys/Status:0\r",      true  },
        { "\x1bGet /Dsp/A:\r",          "\x1bOk /Dsp/A:12\r",                 true  },
        { "\x1bGet /Dsp/A:\r",          "\x1bOk /Dsp/B:12\r",                 false },
        { "\x1bGet /Dsp/A:\r",          "\x1bOk \r",                          false },
        { "\x1bGetStr /Ctl/T:\0\r",     "\x1bOk /Ctl/T:on\0\r",               true  },
        { "\x1b" "DevInfo /Int/SrcMac:x\0\r", "\x1b" "DevInfo /Int/SrcMac:y\0\r", true },
        { "\x1bSet /Dsp/A:1\r",         "garbage\r",                          false },
    };

    for (auto& c : cases)
    {
        // Texts with an embedded zero byte: measure up to the final CR.
        auto length = [] (const char* text) { juce::uint32 n = 0; while (text[n] != '\r' && n < 200) ++n; return text[n] == '\r' ? n + 1 : n; };
        EXPECT_EQ (XPelmorFrameRules::XanswersRequest (reinterpret_cast<const unsigned char*> (c.request), length (c.request),
                                                       reinterpret_cast<const unsigned char*> (c.reply), length (c.reply)),
                   c.answers) << c.request << " / " << c.reply;
    }
}

TEST (XPelmorFrameRules, BusyIsTheErrorCodeTenOnly)
{
    struct Case { std::string frame; bool busy; };

    // The codes 1 and 100 catch a comparison that stops at a shared prefix of 10. The last two
    // carry the right number under the wrong command or the wrong target.
    for (auto& c : { Case { "\x1b" "Error /Int/Error:10\r", true },
                     Case { "\x1b" "Error /Int/Error:1\r", false },
                     Case { "\x1b" "Error /Int/Error:100\r", false },
                     Case { "\x1bOk /Int/Error:10\r", false },
                     Case { "\x1b" "Error /Dsp/A:10\r", false } })
        EXPECT_EQ (XPelmorFrameRules::XisBusyReply (reinterpret_cast<const unsigned char*> (c.frame.data()), (juce::uint32) c.frame.size()),
                   c.busy) << c.frame;
}

TEST (XPelmorFrameRules, MasksPasswordsAndPinsForCaptures)
{
    static const char frameBytes[] = "\x1bOk /Dev/Name:Hall\0;/Dev/Password:secret\0;/CPU/BT/PIN:1\0;/CPU/BT/PinCode:0000\0\r";
    static const char expectedBytes[] = "\x1bOk /Dev/Name:Hall\0;/Dev/Password:******\0;/CPU/BT/PIN:*\0;/CPU/BT/PinCode:****\0\r";
    // The length is given explicitly because the text holds zero bytes; the 1 taken off is the
    // literal's own terminator.
    const std::string frame (frameBytes, sizeof (frameBytes) - 1);
    const std::string expected (expectedBytes, sizeof (expectedBytes) - 1);

    // Each secret character becomes one asterisk, "secret" giving six, so the masked frame keeps
    // its length and its separators. The device name stays readable.
    auto masked = XPelmorFrameRules::XmaskSecrets (reinterpret_cast<const unsigned char*> (frame.data()), (juce::uint32) frame.size());
    EXPECT_EQ (std::string (static_cast<const char*> (masked.getData()), masked.getSize()), expected);
}
