#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using UtilityPairBufferBytes = std::string;

    const unsigned char* utilityPairBufferBytesOf (const UtilityPairBufferBytes& text)
    {
        return reinterpret_cast<const unsigned char*> (text.data());
    }

    // A heap array of exactly the content's size, so the address sanitizer
    // catches any read past its end.
    struct ExactBuffer
    {
        explicit ExactBuffer (const UtilityPairBufferBytes& content)
            : size ((juce::uint32) content.size()),
              bytes (new unsigned char[content.size() > 0 ? content.size() : 1])
        {
            std::copy (content.begin(), content.end(), bytes.get());
        }

        UtilityPairBufferBytes text() const { return UtilityPairBufferBytes (reinterpret_cast<const char*> (bytes.get()), size); }

        juce::uint32 size;
        std::unique_ptr<unsigned char[]> bytes;
    };

    bool append (ExactBuffer& buffer, juce::uint32& position, const UtilityPairBufferBytes& target, const UtilityPairBufferBytes& data)
    {
        return XUtility::XaddNextNumericSegmentToBuffer (buffer.bytes.get(), buffer.size, position,
                                                         utilityPairBufferBytesOf (target), (juce::uint32) target.size(),
                                                         utilityPairBufferBytesOf (data), (juce::uint32) data.size());
    }

    struct Pair
    {
        UtilityPairBufferBytes target;
        UtilityPairBufferBytes data;
        bool hasDataPointer;
        juce::uint32 next;

        bool operator== (const Pair& o) const
        {
            return target == o.target && data == o.data && hasDataPointer == o.hasDataPointer && next == o.next;
        }
    };

    std::ostream& operator<< (std::ostream& s, const Pair& p)
    {
        return s << "{" << p.target << ", " << p.data << ", " << p.hasDataPointer << ", " << p.next << "}";
    }

    // Walks the whole buffer as the callers do: from 0 until the reader says no.
    std::vector<Pair> walk (const UtilityPairBufferBytes& content, juce::uint32& endPosition)
    {
        const ExactBuffer buffer (content);
        std::vector<Pair> pairs;
        juce::uint32 position = 0;

        for (;;)
        {
            const unsigned char* target = nullptr;
            const unsigned char* data = nullptr;
            juce::uint32 targetLength = 99, dataLength = 99;

            if (! XUtility::XobtainNextTargetDataPairFromBuffer (buffer.bytes.get(), buffer.size, position,
                                                                  target, targetLength, data, dataLength))
                break;

            EXPECT_EQ (target, buffer.bytes.get() + (pairs.empty() ? 0 : pairs.back().next));
            pairs.push_back ({ UtilityPairBufferBytes (reinterpret_cast<const char*> (target), targetLength),
                               data != nullptr ? UtilityPairBufferBytes (reinterpret_cast<const char*> (data), dataLength) : UtilityPairBufferBytes(),
                               data != nullptr, position });

            EXPECT_TRUE (data != nullptr || dataLength == 0);

            if (pairs.size() > 100)
                break;
        }

        endPosition = position;
        return pairs;
    }
}

//==============================================================================
TEST (XUtilityPairBuffer, TwoPairsAreWrittenWithSeparatorAndClosingReturn)
{
    ExactBuffer buffer (UtilityPairBufferBytes (20, '\xEE'));
    juce::uint32 position = 0;

    ASSERT_TRUE (append (buffer, position, "/A", "1"));
    EXPECT_EQ (position, 5u);
    ASSERT_TRUE (append (buffer, position, "/B", "2"));
    EXPECT_EQ (position, 10u);

    EXPECT_EQ (buffer.text(), UtilityPairBufferBytes ("/A:1;/B:2\r") + UtilityPairBufferBytes (10, '\xEE'));
}

TEST (XUtilityPairBuffer, EmptyDataWritesTargetColonAndReturn)
{
    ExactBuffer buffer (UtilityPairBufferBytes (4, '\xEE'));
    juce::uint32 position = 0;

    ASSERT_TRUE (append (buffer, position, "/A", ""));
    EXPECT_EQ (buffer.text(), "/A:\r");
    EXPECT_EQ (position, 4u);
}

TEST (XUtilityPairBuffer, APairThatDoesNotFitIsRefusedAndNothingWritten)
{
    // "/A" + "12" + position 5 + 2 = 11 bytes.
    const UtilityPairBufferBytes start = UtilityPairBufferBytes ("/X:9\r") + UtilityPairBufferBytes (6, '\xEE');

    ExactBuffer exact (start);
    juce::uint32 position = 5;
    ASSERT_TRUE (append (exact, position, "/A", "12"));
    EXPECT_EQ (exact.text(), "/X:9;/A:12\r");
    EXPECT_EQ (position, 11u);

    ExactBuffer tight (start.substr (0, 10));
    position = 5;
    EXPECT_FALSE (append (tight, position, "/A", "12"));
    EXPECT_EQ (tight.text(), start.substr (0, 10));
    EXPECT_EQ (position, 5u);
}

TEST (XUtilityPairBuffer, LengthsThatWouldWrapRoundAreRefused)
{
    struct Case { juce::uint32 size, position, targetLength, dataLength; };

    // Each sum is beyond the buffer, though in 32 bits it would wrap to a
    // small value that fits.
    const Case cases[] =
    {
        { 16, 0,          0xFFFFFFFEu, 0 },
        { 16, 0,          2,           0xFFFFFFFFu },
        { 16, 0xFFFFFFFFu, 2,          1 },
        { 16, 17,         0,           0 },
    };

    for (const auto& c : cases)
    {
        ExactBuffer buffer (UtilityPairBufferBytes (c.size, '\xEE'));
        const UtilityPairBufferBytes before = buffer.text();
        auto position = c.position;
        const unsigned char target[] = { '/', 'A' };

        EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (buffer.bytes.get(), buffer.size, position,
                                                                target, c.targetLength, target, c.dataLength));
        EXPECT_EQ (position, c.position);
        EXPECT_EQ (buffer.text(), before);
    }

    juce::uint32 position = 0;
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (nullptr, 100, position,
                                                            utilityPairBufferBytesOf ("/A"), 2, utilityPairBufferBytesOf ("1"), 1));
    EXPECT_EQ (position, 0u);
}

TEST (XUtilityPairBuffer, NumericDataForTextTargetsIsWrittenButLogged)
{
    XLogCapture log;
    ExactBuffer buffer (UtilityPairBufferBytes (32, '\xEE'));
    juce::uint32 position = 0;

    ASSERT_TRUE (append (buffer, position, "/A", "1"));
    EXPECT_FALSE (log.contains ("Detected writing numeric data"));

    ASSERT_TRUE (append (buffer, position, "/D_B/g", "5"));
    EXPECT_EQ (buffer.text().substr (0, 14), "/A:1;/D_B/g:5\r");
    EXPECT_TRUE (log.contains ("ERROR"));
    EXPECT_TRUE (log.contains ("Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!"));
}

//==============================================================================
TEST (XUtilityPairBuffer, WalksFollowTheGrammar)
{
    using namespace std::string_literals;

    struct Case
    {
        const char* what;
        UtilityPairBufferBytes content;
        std::vector<Pair> pairs;
        juce::uint32 end;
    };

    const std::vector<Case> cases =
    {
        { "numeric pairs",        "/A:1;/B:2\r",          { { "/A", "1", true, 5 }, { "/B", "2", true, 9 } }, 9 },
        { "text then numeric",    "/CTL/x:ab\0;/A:1\r"s,  { { "/CTL/x", "ab", true, 11 }, { "/A", "1", true, 15 } }, 15 },
        { "text without NUL",     "/CTL/x:abc\r",         { { "/CTL/x", "abc", true, 11 } }, 11 },
        { "D_B text",             "/D_B:q\0\r"s,          { { "/D_B", "q", true, 7 } }, 7 },
        { "text holds ; and CR",  "/CTL:a;b\rc\0;/A:1\r"s, { { "/CTL", "a;b\rc", true, 12 }, { "/A", "1", true, 16 } }, 16 },
        { "empty text data",      "/CTL:\0;/A:1\r"s,      { { "/CTL", "", false, 7 }, { "/A", "1", true, 11 } }, 11 },
        { "empty numeric data",   "/A:;",                 { { "/A", "", false, 4 } }, 4 },
        { "short target numeric", "/CT:1;/A:2\r",         { { "/CT", "1", true, 6 }, { "/A", "2", true, 10 } }, 10 },
        { "no terminator",        "/A:12",                {}, 0 },
        { "no slash",             "x/A:1\r",              {}, 0 },
        { "separator in target",  "/A;B:1\r",             {}, 0 },
        { "return in target",     "/A\r:1\r",             {}, 0 },
        { "no colon",             "/A",                   {}, 0 },
        { "colon is last byte",   "/A:",                  {}, 0 },
        { "slash alone",          "/",                    {}, 0 },
        { "empty buffer",         "",                     {}, 0 },
        { "truncated second",     "/A:1;/B",              { { "/A", "1", true, 5 } }, 5 },
        // Targets and data of eight bytes and more, their ends on either side
        // of an eight-byte step from the target's second byte.
        { "colon closes a step",  "/ABCDEFGH:1;/A:2\r",   { { "/ABCDEFGH", "1", true, 12 }, { "/A", "2", true, 16 } }, 16 },
        { "colon opens a step",   "/ABCDEFGHI:12345678\r", { { "/ABCDEFGHI", "12345678", true, 19 } }, 19 },
        { "long pair then more",  "/DSP/Gain/1000/2/0/0/1:-90;/DSP/Gain/1/1/0/0/1:123456789012345678\r",
          { { "/DSP/Gain/1000/2/0/0/1", "-90", true, 27 }, { "/DSP/Gain/1/1/0/0/1", "123456789012345678", true, 65 } }, 65 },
        { "separator late in a long target", "/ABCDEFGHIJKLMN;:1\r", {}, 0 },
        { "return late in a long target",    "/ABCDEFGHIJKLMNOPQ\r:1\r", {}, 0 },
        { "colon after a separator in one step", "/AB;C:D:1\r", {}, 0 },
        { "long data, no terminator",        "/A:123456789012345678", {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::uint32 end = 0;
        EXPECT_EQ (walk (c.content, end), c.pairs);
        EXPECT_EQ (end, c.end);
    }
}

TEST (XUtilityPairBuffer, FailedReadKeepsPositionButMayHoldTheTarget)
{
    const ExactBuffer buffer ("/A:12");
    juce::uint32 position = 0;
    const unsigned char* target = nullptr;
    const unsigned char* data = utilityPairBufferBytesOf ("junk");
    juce::uint32 targetLength = 0, dataLength = 7;

    EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer.bytes.get(), buffer.size, position,
                                                                  target, targetLength, data, dataLength));
    EXPECT_EQ (position, 0u);
    EXPECT_EQ (target, buffer.bytes.get());
    EXPECT_EQ (targetLength, 2u);
    EXPECT_EQ (data, nullptr);
    EXPECT_EQ (dataLength, 0u);

    EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (nullptr, 10, position,
                                                                  target, targetLength, data, dataLength));
    EXPECT_EQ (target, nullptr);
    EXPECT_EQ (targetLength, 0u);
}

TEST (XUtilityPairBuffer, WrittenPairsWalkBackUnchanged)
{
    ExactBuffer buffer (UtilityPairBufferBytes (64, '\0'));
    juce::uint32 position = 0;

    ASSERT_TRUE (append (buffer, position, "/P/gain", "-3.5"));
    ASSERT_TRUE (append (buffer, position, "/P/mute", ""));
    ASSERT_TRUE (append (buffer, position, "/P/freq", "1000"));

    juce::uint32 end = 0;
    const std::vector<Pair> expected =
    {
        { "/P/gain", "-3.5", true, 13 }, { "/P/mute", "", false, 22 }, { "/P/freq", "1000", true, 34 }
    };
    EXPECT_EQ (walk (buffer.text().substr (0, position), end), expected);
    EXPECT_EQ (end, position - 1);
}

//==============================================================================
TEST (XUtilityPairBuffer, EscapedCarriageReturnsBecomeRealOnes)
{
    struct Case { const char* text; const char* expected; };

    const Case cases[] =
    {
        { "a\\rb",      "a\rb" },
        { "a\\Rb",      "a\\Rb" },
        { "a\\nb",      "a\\nb" },
        { "\\r\\r",     "\r\r" },
        { "\\\\r",      "\\\r" },
        { "",           "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XreplaceEscapedCRtoStringCR (c.text), juce::String (c.expected)) << c.text;
}
