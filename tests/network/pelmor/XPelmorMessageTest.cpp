/*
 * Checks how messages are written to and read from frames of the form ESC, command word, blank,
 * segments, CR. A writer is initialised with a command, then takes target and data pairs, and its
 * buffer is compared byte for byte. A reader first attaches to a frame with
 * XinterpretMessageBuffer and is then walked with XinterpretNextSegment until that returns false.
 * Numeric, string and binary messages share this interface and differ in how data is ended or
 * encoded, so the helpers work on the base class and the tables pick the kind.
 */
#include <KavrelTestSupport.h>
#include <network/pelmor/XPelmorMessage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using PelmorMessageBytes = std::vector<unsigned char>;

    PelmorMessageBytes pelmorMessageBytesOf (const std::string& text)   { return PelmorMessageBytes (text.begin(), text.end()); }

    // Returns a copy, so a frame taken before a refused change can be compared with the buffer
    // afterwards.
    PelmorMessageBytes frameOf (const XPelmorMessage& m)
    {
        return PelmorMessageBytes (m.XgetMessageBuffer(), m.XgetMessageBuffer() + m.XgetMessageLength());
    }

    // Passes on the result of XaddSegment: the number of segments the message now has, or 0 when
    // the segment was refused. The first success therefore gives 1 and the second 2.
    juce::uint8 add (XPelmorMessage& m, KavrelPelmorCommandID command, const std::string& target, const PelmorMessageBytes& data)
    {
        return m.XaddSegment (command, reinterpret_cast<const unsigned char*> (target.data()), (juce::uint32) target.size(),
                              data.data(), (juce::uint32) data.size());
    }

    struct Segment
    {
        std::string target;
        PelmorMessageBytes data;
        // Tells a null data pointer from data of length zero. Both would leave the vector empty,
        // yet the reader reports absent data as null and the tests rely on that.
        bool dataIsNull = false;

        bool operator== (const Segment& o) const { return target == o.target && data == o.data && dataIsNull == o.dataIsNull; }
    };

    // The message must already be attached to a frame. Target and data are copied out at once
    // because the pointers are overwritten by the next call. The walk moves the message's read
    // position, so it is done once per attached frame.
    std::vector<Segment> readSegments (XPelmorMessage& m)
    {
        std::vector<Segment> segments;
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;
        juce::uint32 targetLength = 0, dataLength = 0;

        while (m.XinterpretNextSegment (target, targetLength, data, dataLength))
            segments.push_back ({ std::string (reinterpret_cast<const char*> (target), targetLength),
                                  data != nullptr ? PelmorMessageBytes (data, data + dataLength) : PelmorMessageBytes(), data == nullptr });

        return segments;
    }

    // A separate string, so letters such as D after the ESC cannot be read as part of its hex
    // escape.
    const std::string esc ("\x1b");
    // Built by count, since a string made from the literal "\0" would be empty.
    const std::string nul (1, '\0');

    /** head, then the stuffed bytes, then the closing CR. */
    PelmorMessageBytes concatFrame (const std::string& head, const PelmorMessageBytes& stuffed)
    {
        auto frame = pelmorMessageBytesOf (head);
        frame.insert (frame.end(), stuffed.begin(), stuffed.end());
        frame.push_back (0x0D);
        return frame;
    }
}

//==============================================================================
TEST (XPelmorMessageWriting, BuildsTheFramesByteForByte)
{
    {
        XPelmorNumericMessage ok;
        ASSERT_TRUE (ok.XinitializeMessage (PELMOR_COMMAND_OK));
        // ESC, O, k, blank, CR. The blank stays even when no segment follows, and the reader
        // refuses a command word without it.
        EXPECT_EQ (frameOf (ok), (PelmorMessageBytes { 0x1B, 0x4F, 0x6B, 0x20, 0x0D }));
    }

    {
        XPelmorNumericMessage set;
        ASSERT_TRUE (set.XinitializeMessage (PELMOR_COMMAND_SET));
        ASSERT_TRUE (set.XaddNumericSystemSegment (PELMOR_COMMAND_SET, PELMOR_TARGET_DEV_MUTE, 1));
        EXPECT_EQ (frameOf (set), pelmorMessageBytesOf (esc + "Set /Dev/Mute:1\r"));
        EXPECT_EQ (set.XgetSegmentCount(), 1);

        // The second segment replaces the closing CR with a semicolon and writes a new CR at the
        // end. The value is the smallest 32-bit integer, written as a subtraction because
        // 2147483648 does not fit an int literal.
        ASSERT_TRUE (set.XaddNumericSystemSegment (PELMOR_COMMAND_SET, PELMOR_TARGET_DEV_CURRENT_PRESET, -2147483647 - 1));
        EXPECT_EQ (frameOf (set), pelmorMessageBytesOf (esc + "Set /Dev/Mute:1;/Dev/CurrentPreset:-2147483648\r"));
    }

    {
        XPelmorStringMessage setStr;
        ASSERT_TRUE (setStr.XinitializeMessage (PELMOR_COMMAND_SET_STR));
        // The semicolon in the name is plain data here, since a zero byte ends each text. Numeric
        // data has no such end mark, and there a semicolon is refused.
        EXPECT_EQ (add (setStr, PELMOR_COMMAND_SET_STR, "/Dev/Name", pelmorMessageBytesOf ("Hall;A")), 1);
        EXPECT_EQ (add (setStr, PELMOR_COMMAND_SET_STR, "/Sys/TimeZone", pelmorMessageBytesOf ("UTC+8")), 2);
        EXPECT_EQ (frameOf (setStr), pelmorMessageBytesOf (esc + "SetStr /Dev/Name:Hall;A" + nul + ";/Sys/TimeZone:UTC+8" + nul + "\r"));
    }

    {
        XPelmorBinaryMessage upload;
        ASSERT_TRUE (upload.XinitializeMessage (PELMOR_COMMAND_UPLOAD));
        EXPECT_EQ (add (upload, PELMOR_COMMAND_UPLOAD, "/CPU/File/Upload", { 0x11, 0x22, 0x00, 0x33 }), 1);
        // The expected bytes fit zero-removing byte stuffing followed by XOR with 0x0D. The data
        // splits at its zero into the blocks 03 11 22 and 02 33, where the first byte counts
        // itself and its data. XOR turns them into 0E 1C 2F and 0F 3E. As no stuffed byte is zero,
        // none can become 0x0D, the CR that closes the frame.
        EXPECT_EQ (frameOf (upload), concatFrame (esc + "Upload /CPU/File/Upload:", { 0x0E, 0x1C, 0x2F, 0x0F, 0x3E }));
    }

    {
        XPelmorBinaryMessage empty;
        ASSERT_TRUE (empty.XinitializeMessage (PELMOR_COMMAND_DOWNLOAD));
        EXPECT_EQ (add (empty, PELMOR_COMMAND_DOWNLOAD, "/CPU/File/Download", {}), 1);
        // Empty data adds nothing after the colon, not even a count byte.
        EXPECT_EQ (frameOf (empty), pelmorMessageBytesOf (esc + "Download /CPU/File/Download:\r"));
    }
}

TEST (XPelmorMessageWriting, SeparatorsAndClosingBytesAtTheBufferEdgeGrowItInPlace)
{
    // Targets of every length that puts a ":", ";", zero or the closing CR on
    // the last byte of the 128-byte buffer, on the first past it, and so on
    // up to the 256-byte step.
    for (int pad = 100; pad <= 130; ++pad)
    {
        // A one-segment Set frame takes pad + 9 bytes, so it fills the 128 bytes exactly at pad
        // 119 and passes them at 120. The SetStr and Download frames take pad + 13 and reach the
        // edge at 115.
        const auto target = "/" + std::string ((size_t) pad, 'a');

        XPelmorNumericMessage set;
        ASSERT_TRUE (set.XinitializeMessage (PELMOR_COMMAND_SET));
        ASSERT_EQ (add (set, PELMOR_COMMAND_SET, target, pelmorMessageBytesOf ("7")), 1) << pad;
        // With the second segment the frame takes 2 * pad + 13 bytes: 255 at pad 121 and 257 at
        // 122, which crosses the next step as well.
        ASSERT_EQ (add (set, PELMOR_COMMAND_SET, target, pelmorMessageBytesOf ("7")), 2) << pad;
        EXPECT_EQ (frameOf (set), pelmorMessageBytesOf (esc + "Set " + target + ":7;" + target + ":7\r")) << pad;
        EXPECT_GE (set.XgetBufferCapacity(), set.XgetMessageLength()) << pad;

        XPelmorStringMessage setStr;
        ASSERT_TRUE (setStr.XinitializeMessage (PELMOR_COMMAND_SET_STR));
        ASSERT_EQ (add (setStr, PELMOR_COMMAND_SET_STR, target, pelmorMessageBytesOf ("x")), 1) << pad;
        EXPECT_EQ (frameOf (setStr), pelmorMessageBytesOf (esc + "SetStr " + target + ":x" + nul + "\r")) << pad;

        XPelmorBinaryMessage download;
        ASSERT_TRUE (download.XinitializeMessage (PELMOR_COMMAND_DOWNLOAD));
        ASSERT_EQ (add (download, PELMOR_COMMAND_DOWNLOAD, target, {}), 1) << pad;
        EXPECT_EQ (frameOf (download), pelmorMessageBytesOf (esc + "Download " + target + ":\r")) << pad;
    }
}

TEST (XPelmorMessageWriting, RefusesWhatCannotTravelAndLeavesTheFrameAsItWas)
{
    XLogCapture log;

    XPelmorNumericMessage numeric;
    // A numeric message does not accept a string command. The refusal leaves it without a buffer,
    // so the add below must return 0 and not write.
    EXPECT_FALSE (numeric.XinitializeMessage (PELMOR_COMMAND_SET_STR));
    EXPECT_EQ (numeric.XgetMessageBuffer(), nullptr);
    EXPECT_EQ (add (numeric, PELMOR_COMMAND_SET, "/Dev/Mute", pelmorMessageBytesOf ("1")), 0) << "not initialised";

    EXPECT_FALSE (numeric.XinitializeMessage (PELMOR_COMMAND_NONE));
    EXPECT_TRUE (log.contains ("XPelmorNumericMessage::XvalidateMessageCommandType: Invalid Command!"));

    // The two refused attempts do not spoil the object: it can still be initialised with a fitting
    // command.
    ASSERT_TRUE (numeric.XinitializeMessage (PELMOR_COMMAND_SET));
    ASSERT_EQ (add (numeric, PELMOR_COMMAND_SET, "/Dev/Mute", pelmorMessageBytesOf ("1")), 1);
    // Taken while the message holds one valid segment, so a refused one that left even a separator
    // behind would show up.
    const auto before = frameOf (numeric);

    struct Case
    {
        const char* name;
        KavrelPelmorCommandID command;
        std::string target;
        PelmorMessageBytes data;
    };

    // Colon, semicolon and CR are the marks a numeric frame is split by, so a target or value that
    // holds one would be read back as something else. The first row is well formed and fails just
    // because its command belongs to string messages.
    const Case cases[] =
    {
        { "a command of another kind",      PELMOR_COMMAND_SET_STR, "/Dev/Name",  pelmorMessageBytesOf ("x") },
        { "a target without its slash",     PELMOR_COMMAND_SET,     "Dev/Mute",   pelmorMessageBytesOf ("1") },
        { "an empty target",                PELMOR_COMMAND_SET,     "",           pelmorMessageBytesOf ("1") },
        { "a colon in the target",          PELMOR_COMMAND_SET,     "/Dev:Mute",  pelmorMessageBytesOf ("1") },
        { "a semicolon in the target",      PELMOR_COMMAND_SET,     "/Dev;Mute",  pelmorMessageBytesOf ("1") },
        { "a semicolon in numeric data",    PELMOR_COMMAND_SET,     "/Dev/Mute",  pelmorMessageBytesOf ("1;2") },
        { "a CR in numeric data",           PELMOR_COMMAND_SET,     "/Dev/Mute",  pelmorMessageBytesOf ("1\r") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (add (numeric, c.command, c.target, c.data), 0);
        EXPECT_EQ (frameOf (numeric), before);
        EXPECT_EQ (numeric.XgetSegmentCount(), 1);
    }

    XPelmorStringMessage text;
    ASSERT_TRUE (text.XinitializeMessage (PELMOR_COMMAND_SET_STR));
    EXPECT_EQ (add (text, PELMOR_COMMAND_SET_STR, "/Dev/Name", { 'a', 0, 'b' }), 0) << "a zero byte would end the text";
    // The log line names the data as what failed, at which point the target was already accepted.
    // The frame still has to be the bare command with its closing CR, with no trace of that
    // target.
    EXPECT_EQ (frameOf (text), pelmorMessageBytesOf (esc + "SetStr \r"));
    EXPECT_TRUE (log.contains ("XPelmorMessage::XaddSegment: error writing data value"));
}

TEST (XPelmorMessageWriting, BinaryMessagesRefuseText)
{
    // The using declaration makes xwriteData public in this local type, so the test can call it
    // directly and not through XaddSegment.
    struct ExposedBinary : public XPelmorBinaryMessage
    {
        using XPelmorBinaryMessage::xwriteData;
    };

    XLogCapture log;
    ExposedBinary binary;
    ASSERT_TRUE (binary.XinitializeMessage (PELMOR_COMMAND_UPLOAD_FILE));
    EXPECT_FALSE (binary.xwriteData (juce::String ("text")));
    EXPECT_TRUE (log.contains ("XPelmorBinaryMessage::xwriteData: Binary message does not support string data"));
}

TEST (XPelmorMessageWriting, GrowsInStepsAndResetKeepsTheBufferFor3601Resets)
{
    XPelmorBinaryMessage message;
    ASSERT_TRUE (message.XinitializeMessage (PELMOR_COMMAND_UPLOAD_FILE));
    EXPECT_EQ (message.XgetBufferCapacity(), 128u);

    // More data than the first 128 bytes can hold, so the buffer has to grow. The checks ask for a
    // multiple of 128 that covers the frame and leave the exact size open.
    const PelmorMessageBytes big (1000, 0x55);
    ASSERT_EQ (add (message, PELMOR_COMMAND_UPLOAD_FILE, "/CPU/File/Upload", big), 1);
    const auto grown = message.XgetBufferCapacity();
    EXPECT_EQ (grown % 128, 0u);
    EXPECT_GE (grown, message.XgetMessageLength());
    EXPECT_GT (grown, 128u);

    {
        XLogCapture log;
        // The reset hands back no result here, so the refusal is read from the log and from the
        // unchanged length. It also must not count as a reset: the loop below expects 3601 more
        // that keep the buffer.
        message.XresetMessage (PELMOR_COMMAND_DOWNLOAD_FILE);
        EXPECT_TRUE (log.contains ("XPelmorMessage::XresetMessage: reset a message to a different command is invalid"));
        EXPECT_GT (message.XgetMessageLength(), 1000u) << "a refused reset leaves the message as it was";
    }

    const auto bare = pelmorMessageBytesOf (esc + "UploadFile \r");

    // The capacity is compared after each pass, so a rebuild that comes too early is reported with
    // its number.
    for (int reset = 1; reset <= 3601; ++reset)
    {
        message.XresetMessage (PELMOR_COMMAND_UPLOAD_FILE);
        ASSERT_EQ (message.XgetBufferCapacity(), grown) << "reset " << reset;
    }

    EXPECT_EQ (frameOf (message), bare);
    EXPECT_EQ (message.XgetSegmentCount(), 0);

    // The rebuild gives back the memory taken by the large segment, and the frame must look the
    // same as after a plain reset.
    message.XresetMessage (PELMOR_COMMAND_UPLOAD_FILE);
    EXPECT_EQ (message.XgetBufferCapacity(), 128u) << "the 3602nd reset rebuilds the buffer";
    EXPECT_EQ (frameOf (message), bare);

    XPelmorNumericMessage sized;
    // The requested 1000 bytes are rounded up to the next multiple of 128, which is 8 * 128 =
    // 1024.
    ASSERT_TRUE (sized.XinitializeMessage (PELMOR_COMMAND_SUBSCRIBE, 1000));
    EXPECT_EQ (sized.XgetBufferCapacity(), 1024u);
}

//==============================================================================
TEST (XPelmorMessageReading, FindsTheCommandOnlyInAWellFramedWord)
{
    struct Case
    {
        const char* name;
        std::string frame;
        KavrelPelmorCommandID command;
    };

    // DownloadFile has 12 letters and is the longest word accepted, so DownloadFiles with 13 tests
    // the bound from the other side. The other failing rows each break one condition: the ESC, the
    // CR, the blank after the word, or a match in the command table.
    const Case cases[] =
    {
        { "bare Ok",                          esc + "Ok \r",                       PELMOR_COMMAND_OK },
        { "the longest word",                 esc + "DownloadFile /a:1\r",         PELMOR_COMMAND_DOWNLOAD_FILE },
        { "no ESC in front",                  "Ok \r",                             PELMOR_COMMAND_NONE },
        { "no CR at the end",                 esc + "Ok ",                          PELMOR_COMMAND_NONE },
        { "a 13-byte word",                   esc + "DownloadFiles /a:1\r",        PELMOR_COMMAND_NONE },
        { "a word outside the table",         esc + "Hello \r",                    PELMOR_COMMAND_NONE },
        { "the placeholder word",             esc + "* \r",                        PELMOR_COMMAND_NONE },
        { "case matters",                     esc + "ok \r",                       PELMOR_COMMAND_NONE },
        { "no blank before the CR",           esc + "Ok\r",                        PELMOR_COMMAND_NONE },
        { "ESC and CR only",                  esc + "\r",                          PELMOR_COMMAND_NONE },
    };

    // Opened before the loop so it covers the whole table; the check after the loop then speaks
    // for all the frames together.
    XLogCapture log;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto frame = pelmorMessageBytesOf (c.frame);
        EXPECT_EQ (XPelmorMessage::XobtainValidateCommandID (frame.data(), (juce::uint32) frame.size()), c.command);
    }

    EXPECT_EQ (log.text(), juce::String()) << "a bad frame is not logged";
}

TEST (XPelmorMessageReading, WalksSegmentsOfEveryKind)
{
    struct Case
    {
        const char* name;
        int kind;
        std::string frame;
        // The expected result of XinterpretMessageBuffer, which is false just for the ID that
        // lacks its closing bracket.
        bool attaches;
        KavrelPelmorCommandID command;
        int messageID;
        std::vector<Segment> segments;
    };

    // A segment with a colon but no data is still reported, with null data, while a target without
    // a colon ends the walk, and the valid segment behind it is not reported. In the first binary
    // row the wire bytes 0F 3B become 02 36 after XOR with 0x0D: a count byte and the one data
    // byte 0x36. The 3B looks like a semicolon on the wire and must not split the segment.
    const Case cases[] =
    {
        { "bare Ok",                     PELMOR_KIND_NUMERIC, esc + "Ok \r", true, PELMOR_COMMAND_OK, 0, {} },
        { "a message ID",                PELMOR_KIND_NUMERIC, esc + "Get <12>/Dev/Mute:1\r", true, PELMOR_COMMAND_GET, 12,
          { { "/Dev/Mute", pelmorMessageBytesOf ("1") } } },
        { "an ID without its end",       PELMOR_KIND_NUMERIC, esc + "Get <12/Dev/Mute:1\r", false, PELMOR_COMMAND_GET, 0, {} },
        { "three numeric segments",      PELMOR_KIND_NUMERIC, esc + "Update /a/b:1;/c:-2;/d:300\r", true, PELMOR_COMMAND_UPDATE, 0,
          { { "/a/b", pelmorMessageBytesOf ("1") }, { "/c", pelmorMessageBytesOf ("-2") }, { "/d", pelmorMessageBytesOf ("300") } } },
        { "numeric data ended by CR",    PELMOR_KIND_NUMERIC, esc + "Set /Dev/Mute:\r", true, PELMOR_COMMAND_SET, 0,
          { { "/Dev/Mute", {}, true } } },
        { "a target without a colon",    PELMOR_KIND_NUMERIC, esc + "Get /Dev/Mute;/Dev/Name:1\r", true, PELMOR_COMMAND_GET, 0, {} },
        { "text may hold a semicolon",   PELMOR_KIND_STRING, esc + "SetStr /Dev/Name:a;b" + nul + ";/Sys/TimeZone:UTC" + nul + "\r",
          true, PELMOR_COMMAND_SET_STR, 0, { { "/Dev/Name", pelmorMessageBytesOf ("a;b") }, { "/Sys/TimeZone", pelmorMessageBytesOf ("UTC") } } },
        { "text without its zero",       PELMOR_KIND_STRING, esc + "SetStr /Dev/Name:abc\r", true, PELMOR_COMMAND_SET_STR, 0,
          { { "/Dev/Name", {}, true } } },
        { "Ok read as text",             PELMOR_KIND_STRING, esc + "Ok \r", true, PELMOR_COMMAND_OK, 0, {} },
        { "binary keeps a semicolon",    PELMOR_KIND_BINARY, esc + "Upload /CPU/File/Upload:\x0F\x3B\r", true, PELMOR_COMMAND_UPLOAD, 0,
          { { "/CPU/File/Upload", { 0x36 } } } },
        { "binary with a zero",          PELMOR_KIND_BINARY, esc + "Download /x:\x0E\x1C\x2F\x0F\x3E\r", true, PELMOR_COMMAND_DOWNLOAD, 0,
          { { "/x", { 0x11, 0x22, 0x00, 0x33 } } } },
        { "binary without data",         PELMOR_KIND_BINARY, esc + "Upload /CPU/File/Upload:\r", true, PELMOR_COMMAND_UPLOAD, 0,
          { { "/CPU/File/Upload", {}, true } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // One reader of each kind is made anew per case, so no read position or command carries
        // over. The reference then picks the one the row asks for.
        XPelmorNumericMessage numeric;
        XPelmorStringMessage text;
        XPelmorBinaryMessage binary;
        XPelmorMessage& m = c.kind == PELMOR_KIND_NUMERIC ? static_cast<XPelmorMessage&> (numeric)
                          : c.kind == PELMOR_KIND_STRING  ? static_cast<XPelmorMessage&> (text)
                                                          : static_cast<XPelmorMessage&> (binary);
        const auto frame = pelmorMessageBytesOf (c.frame);

        XLogCapture log;
        ASSERT_EQ (m.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()), c.attaches);
        // Checked before the failing row leaves the loop: the command is known even when the
        // message ID behind it makes the frame unusable.
        EXPECT_EQ (m.XgetCommandID(), c.command);
        EXPECT_EQ (m.XgetMessageID(), c.messageID);

        if (! c.attaches)
        {
            EXPECT_TRUE (log.contains ("XPelmorMessage::XinterpretMessageBuffer: cannot find message ID termination char"));
            continue;
        }

        EXPECT_EQ (readSegments (m), c.segments);
    }
}

TEST (XPelmorMessageReading, StopsAfterTheSemicolonOfATargetWithoutData)
{
    const auto frame = pelmorMessageBytesOf (esc + "Get /Dev/Mute;/Dev/Name:1\r");
    XPelmorNumericMessage m;
    ASSERT_TRUE (m.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()));

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;
    EXPECT_FALSE (m.XinterpretNextSegment (target, targetLength, data, dataLength));
    // ESC, "Get ", the nine letters of the target and the semicolon make 15 bytes. The reader
    // stops there and not at the end of the frame.
    EXPECT_EQ (m.XgetReadPosition(), (juce::uint32) std::string (esc + "Get /Dev/Mute;").size());
}

TEST (XPelmorMessageReading, ReadsWhatItWrote)
{
    XPelmorBinaryMessage writer, reader;
    // More than 65535 bytes, so a length kept in 16 bits anywhere on the way would be noticed.
    PelmorMessageBytes raw (70000);

    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = (unsigned char) (i * 7 % 251);

    ASSERT_TRUE (writer.XinitializeMessage (PELMOR_COMMAND_UPLOAD_FILE));
    // Blanks and brackets are allowed in a target; here they must come back unchanged.
    ASSERT_EQ (add (writer, PELMOR_COMMAND_UPLOAD_FILE, "/CPU/File/Upload[0 70000 70000]", raw), 1);

    const auto frame = frameOf (writer);
    ASSERT_TRUE (reader.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()));
    EXPECT_EQ (reader.XgetCommandID(), PELMOR_COMMAND_UPLOAD_FILE);
    EXPECT_EQ (readSegments (reader), (std::vector<Segment> { { "/CPU/File/Upload[0 70000 70000]", raw } }));
}

TEST (XPelmorMessageReading, ChopsACorruptedBinaryFrameAndSaysSo)
{
    XLogCapture log;
    // The second block announces two more bytes than the frame holds.
    const auto frame = concatFrame (esc + "Upload /x:", { 0x0E, 0x1C, 0x2F, 0x11, 0x3E });

    XPelmorBinaryMessage m;
    ASSERT_TRUE (m.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()));
    // The first block is complete and comes back as 11 22, together with the zero that separated
    // it from the next. The second block is dropped whole, so its one byte, 3E on the wire, does
    // not appear as 33.
    EXPECT_EQ (readSegments (m), (std::vector<Segment> { { "/x", { 0x11, 0x22, 0x00 } } }));
    EXPECT_TRUE (log.contains ("XPelmorBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped"));
}

TEST (XPelmorMessageReading, EveryCutOfAFrameReadsCleanly)
{
    // Truncations and single-byte corruptions of frames of each kind: the reader
    // must stay inside the bytes it was given (the sanitizer build checks) and
    // never report more segments than the whole frame has.
    XPelmorStringMessage textWriter;
    ASSERT_TRUE (textWriter.XinitializeMessage (PELMOR_COMMAND_SET_STR));
    add (textWriter, PELMOR_COMMAND_SET_STR, "/Dev/Name", pelmorMessageBytesOf ("Hall"));
    add (textWriter, PELMOR_COMMAND_SET_STR, "/Sys/TimeZone", pelmorMessageBytesOf ("UTC"));

    XPelmorBinaryMessage binaryWriter;
    ASSERT_TRUE (binaryWriter.XinitializeMessage (PELMOR_COMMAND_UPLOAD));
    // 300 bytes without a zero are more than the 254 one stuffed block can hold, so cuts can also
    // fall in or after a second block.
    add (binaryWriter, PELMOR_COMMAND_UPLOAD, "/CPU/File/Upload", PelmorMessageBytes (300, 0x5A));

    const std::vector<std::pair<int, PelmorMessageBytes>> frames =
    {
        { PELMOR_KIND_NUMERIC, pelmorMessageBytesOf (esc + "Update <7>/a:1;/b:2;/c:3\r") },
        { PELMOR_KIND_STRING, frameOf (textWriter) },
        { PELMOR_KIND_BINARY, frameOf (binaryWriter) },
    };

    XLogCapture log;

    for (const auto& [kind, whole] : frames)
    {
        // Runs up to and including the full length, so the uncut frame is read too.
        for (size_t length = 1; length <= whole.size(); ++length)
        {
            // The first pass, with -1, changes nothing. After that the step is a seventh of the
            // length but at least 1: a cut of 28 bytes has the bytes 3, 7, 11 and so on up to 27
            // changed, one per pass.
            for (int corrupt = -1; corrupt < (int) length; corrupt += juce::jmax (1, (int) length / 7))
            {
                // An exact-size heap copy, so a read past its end is caught.
                std::unique_ptr<unsigned char[]> copy (new unsigned char[length]);
                std::memcpy (copy.get(), whole.data(), length);

                if (corrupt >= 0)
                    copy[(size_t) corrupt] ^= 0x5A;

                XPelmorNumericMessage numeric;
                XPelmorStringMessage text;
                XPelmorBinaryMessage binary;
                XPelmorMessage& m = kind == PELMOR_KIND_NUMERIC ? static_cast<XPelmorMessage&> (numeric)
                                  : kind == PELMOR_KIND_STRING  ? static_cast<XPelmorMessage&> (text)
                                                                : static_cast<XPelmorMessage&> (binary);

                // Refusing a damaged frame is a valid outcome, so there is nothing to check when
                // this returns false.
                if (m.XinterpretMessageBuffer (copy.get(), (juce::uint32) length))
                {
                    // 3 is the segment count of the numeric frame, the largest of the three, and
                    // serves as the bound for the other kinds as well. The copy outlives this
                    // walk, which reads from it.
                    EXPECT_LE (readSegments (m).size(), 3u);
                }
            }
        }
    }
}
