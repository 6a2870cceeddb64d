/*
 * Checks the text that the logger, its repeat limiter, the network capture and the heartbeat
 * monitor write, mostly by comparing whole lines after the leading time stamp is cut off. The
 * settings, the size limit and the capture counter are static and shared by the tests, so a test
 * that changes one has to leave it fit for the next. The limiter is also driven on its own with
 * times passed in, which keeps those checks independent of the clock.
 */
#include <base/core/XLogRepeatLimiter.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // A 'd' stands for one digit and any other character for itself, 23 characters in all. The
    // number 23 in the substring calls below is this length.
    const juce::String stampPattern = "dddd-dd-dd dd:dd:dd.ddd";

    bool looksLikeStamp (const juce::String& text)
    {
        if (text.length() != stampPattern.length())
            return false;

        for (int i = 0; i < text.length(); ++i)
        {
            const bool digit = juce::CharacterFunctions::isDigit (text[i]);
            // The first half fails when a digit stands where none belongs or is missing where one
            // does; the second half compares the separators. So "2024-01" fits "dddd-dd", while
            // "2024/01" fails at the slash.
            if ((stampPattern[i] == 'd') != digit || (! digit && text[i] != stampPattern[i]))
                return false;
        }

        return true;
    }

    juce::StringArray linesWith (const juce::String& text, const juce::String& fragment)
    {
        juce::StringArray lines;
        lines.addLines (text);

        juce::StringArray found;

        for (const auto& line : lines)
            if (line.contains (fragment))
                found.add (line);

        return found;
    }

    // The condition is tried before the clock is read, so it runs at least once. It is run again
    // about every 10 ms, which matters for a condition that itself writes to the log.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (10);
        }

        return true;
    }

    // Built from the settings at each call, so it follows a data folder that is changed during a
    // test.
    juce::File logFile() { return juce::File (XSystemSetting::C_Singleton.dataFolder + "/PelmorSystem.log"); }

    /** Removes the 23-character time stamp at the start of every line. */
    juce::StringArray withoutStamps (const juce::String& text, int stampedLines)
    {
        juce::StringArray lines;
        // Splitting at the line feed alone keeps the carriage return at the end of each line, so
        // the tests can see it, and yields an empty last entry after a closing line feed.
        lines.addTokens (text, "\n", {});
        for (int i = 0; i < stampedLines && i < lines.size(); ++i)
        {
            // EXPECT and not ASSERT, as the latter can only be used in a function that returns
            // void.
            EXPECT_TRUE (looksLikeStamp (lines[i].substring (0, 23))) << lines[i];
            lines.set (i, lines[i].substring (23));
        }
        return lines;
    }
}

TEST (XLogger, LineFormatAndLevelWords)
{
    XLogCapture capture (XLOG_DEBUG);

    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: broken");
    XLogger::Xlog (XLOG_WARNING, juce::String ("XFoo::Xbaz: odd"));

    const auto lines = withoutStamps (capture.text(), 2);
    // Two written lines and the empty entry behind the last line feed.
    ASSERT_EQ (lines.size(), 3);
    // The level word is padded to seven characters, the length of WARNING, so that the messages
    // line up.
    EXPECT_EQ (lines[0], " *ERROR  * XFoo::Xbar: broken\r");
    EXPECT_EQ (lines[1], " *WARNING* XFoo::Xbaz: odd\r");
    EXPECT_EQ (lines[2], "");
}

TEST (XLogger, LevelFilter)
{
    // A line passes when its level is no higher than the current one, so XLOG_NONE lines pass at
    // each of the first three settings. XLOG_TUNING is the exception: with it as the current level
    // nothing is written.
    const struct { XLogLevel current; std::vector<XLogLevel> written; } cases[] = {
        { XLOG_ERROR, { XLOG_NONE, XLOG_ERROR } },
        { XLOG_NONE, { XLOG_NONE } },
        { XLOG_DEBUG, { XLOG_NONE, XLOG_ERROR, XLOG_WARNING, XLOG_INFO, XLOG_DEBUG } },
        { XLOG_TUNING, {} },
    };

    for (auto& c : cases)
    {
        XLogCapture capture (c.current);

        for (int level = XLOG_NONE; level <= XLOG_TUNING; ++level)
            XLogger::Xlog ((XLogLevel) level, "XTest::Xlevel: " + juce::String (level));

        const auto text = capture.text();
        for (int level = XLOG_NONE; level <= XLOG_TUNING; ++level)
        {
            const bool expected = std::find (c.written.begin(), c.written.end(), level) != c.written.end();
            // The marker before the text and the line end behind it tie the match to one whole
            // line with exactly this level number.
            EXPECT_EQ (text.contains ("* XTest::Xlevel: " + juce::String (level) + "\r\n"), expected)
                << "current " << c.current << " line " << level;
        }
    }
}

TEST (XLogger, LineFeedsInsideTheTextBecomeCrLf)
{
    XLogCapture capture;
    // The text holds a bare line feed and a complete CR LF. The second must stay as it is and not
    // gain another carriage return.
    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: first\nsecond\r\nthird");

    const auto lines = withoutStamps (capture.text(), 1);
    ASSERT_EQ (lines.size(), 4);
    EXPECT_EQ (lines[0], " *ERROR  * XFoo::Xbar: first\r");
    EXPECT_EQ (lines[1], "second\r");
    EXPECT_EQ (lines[2], "third\r");
}

TEST (XLogger, OffLoggingTouchesNoFile)
{
    XLogCapture capture;
    // The known content makes a rewrite, an append or a deletion show up in the comparison below.
    logFile().replaceWithText ("previous run");
    XSystemSetting::C_Singleton.logToFile = false;

    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: dropped");

    EXPECT_EQ (logFile().loadFileAsString(), "previous run");
    // While logging to a file is off, the logger reports an empty file and not the path it would
    // use.
    EXPECT_EQ (XLogger::XgetLogFile(), juce::File());
}

TEST (XLogger, FirstLineOfARunRecreatesTheFile)
{
    XLogCapture capture;
    logFile().replaceWithText ("previous run\r\n");

    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: one");
    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: two");

    // The old content must go with the first line, and the second line must not recreate the file
    // again, or "one" would be lost.
    const auto text = capture.text();
    EXPECT_FALSE (text.contains ("previous run"));
    EXPECT_TRUE (text.contains ("one") && text.contains ("two"));

    // Switching off and on again within the run appends to the same file.
    XSystemSetting::C_Singleton.logToFile = false;
    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: lost");
    XSystemSetting::C_Singleton.logToFile = true;
    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbar: three");

    EXPECT_TRUE (capture.text().contains ("one"));
    EXPECT_TRUE (capture.text().contains ("three"));
    EXPECT_FALSE (capture.text().contains ("lost"));
}

TEST (XLogger, ConcurrentFirstLinesKeepEveryLine)
{
    XLogCapture capture;
    // 8 threads with 50 lines each give 400 lines. They differ only in digits, so the limiter
    // takes them for one kind.
    constexpr int threads = 8, perThread = 50;
    std::vector<std::thread> pool;

    for (int t = 0; t < threads; ++t)
        pool.emplace_back ([t] {
            for (int i = 0; i < perThread; ++i)
                XLogger::Xlog (XLOG_ERROR, "XTest::Xthread: " + juce::String (t) + "/" + juce::String (i));
        });

    for (auto& th : pool)
        th.join();

    // Lines of one kind beyond the limit are counted rather than written:
    // every line is one or the other once the windows have ended.
    ASSERT_TRUE (waitUntil ([&capture] {
        // A summary is handed out only when a later line arrives, so each poll writes one of
        // another kind to bring it on.
        XLogger::Xlog (XLOG_ERROR, "XTest::Xflush: window ended?");
        // A summary quotes a line of its kind and so contains the fragment too. More matches than
        // one window admits mean that a later window or a summary has been reached.
        return linesWith (capture.text(), "XTest::Xthread").size() > XLogRepeatLimiter::C_linesPerWindow;
    }, 10000));

    int written = 0, counted = 0;

    for (const auto& line : linesWith (capture.text(), "XTest::Xthread"))
    {
        if (line.contains (" more times within a second, not written]"))
            counted += line.fromLastOccurrenceOf ("[repeated ", false, false).getIntValue();
        else
            ++written;
    }

    // No line may be lost or counted twice. If the 400 lines fell into one window, 10 would be
    // written and 390 counted.
    EXPECT_EQ (written + counted, threads * perThread);
    EXPECT_LE (written, XLogRepeatLimiter::C_linesPerWindow * 4) << "the lines were written within a second or two";
}

//==============================================================================
TEST (XLogRepeatLimiter, LinesOfOneKindPastTheLimitAreCountedAndSummedUpAfterTheirWindow)
{
    // The limiter takes the time in milliseconds as an argument, so the windows here end when the
    // test says so.
    XLogRepeatLimiter limiter;
    std::vector<XLogRepeatLimiter::XSummary> summaries;
    int admitted = 0;

    // Digits do not make a new kind; other text does.
    for (int i = 0; i < 25; ++i)
        admitted += limiter.XadmitLine ("XFoo->Xbar: bad datagram from port " + juce::String (1000 + i), XLOG_ERROR, 5000, summaries) ? 1 : 0;

    // 25 lines arrive at the same instant. 10 are admitted and the other 15 turn up in the summary
    // below.
    EXPECT_EQ (admitted, XLogRepeatLimiter::C_linesPerWindow);
    EXPECT_TRUE (limiter.XadmitLine ("XFoo->Xother: something else", XLOG_WARNING, 5100, summaries));
    EXPECT_TRUE (summaries.empty());

    // The window ends: the next line of any kind brings the summary.
    EXPECT_TRUE (limiter.XadmitLine ("XFoo->Xother: something else", XLOG_WARNING, 6000, summaries));
    ASSERT_EQ (summaries.size(), 1u);
    // The summary has the level of the lines it stands for, not that of the line that brought it
    // on. It quotes the last one held back: port 1000 + 24 = 1024.
    EXPECT_EQ (summaries[0].level, XLOG_ERROR);
    EXPECT_EQ (summaries[0].text, "XFoo->Xbar: bad datagram from port 1024 [repeated 15 more times within a second, not written]");

    // A new window for the kind.
    summaries.clear();
    // The old window was closed by its summary, so the kind starts counting from nothing and there
    // is nothing left to sum up.
    EXPECT_TRUE (limiter.XadmitLine ("XFoo->Xbar: bad datagram from port 1", XLOG_ERROR, 6001, summaries));
    EXPECT_TRUE (summaries.empty());

    // Kinds past the limit share one count.
    XLogRepeatLimiter crowded;
    int crowdAdmitted = 0;

    for (int i = 0; i < XLogRepeatLimiter::C_maxKinds + 50; ++i)
    {
        // Letters only, as digits would make one kind of them all.
        juce::String name;

        // Writes i in base 26 with the lowest digit first, giving each i a name of its own: 0 is
        // "a", 1 is "b", 26 is "ab". The test for an empty name is there for i = 0, where n > 0
        // would give no letter.
        for (int n = i; n > 0 || name.isEmpty(); n /= 26)
            name += (juce::juce_wchar) ('a' + n % 26);

        crowdAdmitted += crowded.XadmitLine ("XFoo->Xbar: " + name, XLOG_ERROR, 0, summaries) ? 1 : 0;
    }

    // Each of the first C_maxKinds names is a kind of its own and passes. The 50 beyond them share
    // one count, of which a single window's worth passes. The time stays 0, so no window ends in
    // between.
    EXPECT_EQ (crowdAdmitted, XLogRepeatLimiter::C_maxKinds + XLogRepeatLimiter::C_linesPerWindow);

    // A long sample is quoted in part.
    EXPECT_EQ (XLogRepeatLimiter::XsummaryText (juce::String::repeatedString ("y", 500), 3),
               juce::String::repeatedString ("y", 200) + " ... [repeated 3 more times within a second, not written]");
}

TEST (XLogger, ALongMessageIsCutAndAFullFileMovesAside)
{
    XLogCapture capture;
    // The limit is shared by the whole process, so it is kept here and put back at the end of the
    // test.
    const auto previousLimit = XLogger::C_logFileLimit.load();
    XLogger::C_logFileLimit = 20000;

    // The prefix has 12 characters, so the message is 1000012 long. The note at the end of the cut
    // line tells how many of these were dropped.
    XLogger::Xlog (XLOG_ERROR, "XFoo::Xbig: " + juce::String::repeatedString ("z", 1000000));
    const auto big = linesWith (capture.text(), "XFoo::Xbig");
    ASSERT_EQ (big.size(), 1);
    EXPECT_TRUE (big[0].endsWith (" ... [" + juce::String (1000012 - XLogger::C_maxMessageLength) + " more characters not written]"))
        << big[0].getLastCharacters (80);
    // The extra 100 characters leave room for the stamp, the level word and the note about the
    // cut.
    EXPECT_LT (big[0].length(), XLogger::C_maxMessageLength + 100);

    // Lines of different kinds, so that none is held back: the file never
    // passes its limit, the full one is kept beside it.
    for (int i = 0; i < 40; ++i)
        XLogger::Xlog (XLOG_ERROR, "XFoo::Xfill: " + juce::String::repeatedString ("w", i + 1) + juce::String::repeatedString (".", 1000));

    const auto file = XLogger::XgetLogFile();
    const auto full = file.getSiblingFile (XLogger::C_logFileName + XLogger::C_fullLogSuffix);
    EXPECT_LE (file.getSize(), 20000);
    EXPECT_LE (full.getSize(), 20000);
    // The file kept aside has to be reasonably full. The 40 lines come to about 43,000 bytes
    // against a limit of 20,000, so the file moves aside more than once.
    EXPECT_GT (full.getSize(), 10000);
    EXPECT_TRUE (capture.text().contains ("XFoo::Xfill: " + juce::String::repeatedString ("w", 40) + "."));
    // The long line came first, so it has left the current file by now.
    EXPECT_FALSE (capture.text().contains ("XFoo::Xbig"));

    XLogger::C_logFileLimit = previousLimit;
}

//==============================================================================
class XNetworkCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override { XLogger::XnetworkCaptureStart (file); }
    void TearDown() override { XLogger::XnetworkCaptureStop(); }

    // Cuts the stamp of the first record only. Further records in the file keep theirs.
    juce::String recordBody() const { return XreadFileText (file).substring (23); }

    // Declared before the file because members are initialised in this order and the file's path
    // comes from the folder.
    XTestFolder folder;
    juce::File file = folder.file ("capture.txt");
};

TEST_F (XNetworkCaptureTest, SentRecordGolden)
{
    // The counter is raised before it is written, so 11 gives record number 12.
    XLogger::C_captureIndex = 11;
    const unsigned char data[] = { 0x01, 0x02, 0x03 };

    XLogger::XnetworkCapture ("192.168.1.10", 10001, XCAPTURE_SEND, data, 3);

    // The fields are right-aligned: 8 characters for the number, 16 for the address, 6 for the
    // port and 10 for the byte count.
    EXPECT_EQ (recordBody(), "->[      12]Send    192.168.1.10: 10001 [         3] 01 02 03 \r\n");
}

TEST_F (XNetworkCaptureTest, HeaderPerKind)
{
    // A received record has a second colon behind the port. A type outside the enumeration must
    // leave nothing after the first 23 characters.
    const struct { XNetworkCaptureType type; const char* header; } cases[] = {
        { XCAPTURE_SEND,    "->[       1]Send       127.0.0.1:    80 [         0] " },
        { XCAPTURE_RESEND,  "->[       1]Re-S       127.0.0.1:    80 [         0] " },
        { XCAPTURE_RECEIVE, "->[       1]Recv       127.0.0.1:    80: [         0] " },
        { XCAPTURE_IGNORE,  "->[       1]Igno       127.0.0.1:    80 [         0] " },
        { (XNetworkCaptureType) 7, "" },
    };

    for (auto& c : cases)
    {
        // Starting again empties the file and the numbering, so each case reads as record 1.
        XLogger::XnetworkCaptureStart (file);
        XLogger::XnetworkCapture ("127.0.0.1", 80, c.type, nullptr, 0);
        EXPECT_EQ (recordBody(), juce::String (c.header)) << (int) c.type;
    }
}

TEST_F (XNetworkCaptureTest, HexDumpRows)
{
    // 81 bytes are two full rows of 40 and one byte more. The values run from A0 to AF, so
    // toHexString gives two digits for each without padding.
    unsigned char data[81];
    for (int i = 0; i < 81; ++i)
        data[i] = (unsigned char) (0xA0 + (i % 16));

    // Full rows separate the bytes by single spaces; the last, short row puts
    // a space after every byte.
    auto row = [&] (int from, int count, bool shortRow)
    {
        juce::StringArray bytes;
        for (int i = from; i < from + count; ++i)
            bytes.add (juce::String::toHexString ((int) data[i]));
        return shortRow ? bytes.joinIntoString (" ") + " " : bytes.joinIntoString (" ");
    };
    // The indent is the same for each kind: the 23 characters of the stamp and the 54 of a
    // received record's header.
    const auto indent = juce::String::repeatedString (" ", 77);

    // Exactly 40 bytes fill one row, and no empty second row may follow. The next case adds one
    // byte to cross that edge.
    XLogger::XnetworkCapture ("p", 1, XCAPTURE_SEND, data, 40);
    EXPECT_EQ (recordBody(), "->[       1]Send               p:     1 [        40] " + row (0, 40, false) + "\r\n");

    XLogger::XnetworkCaptureStart (file);
    XLogger::XnetworkCapture ("p", 1, XCAPTURE_SEND, data, 41);
    EXPECT_EQ (recordBody(), "->[       1]Send               p:     1 [        41] " + row (0, 40, false) + "\r\n"
                               + indent + row (40, 1, true) + "\r\n");

    XLogger::XnetworkCaptureStart (file);
    XLogger::XnetworkCapture ("p", 1, XCAPTURE_RECEIVE, data, 81);
    EXPECT_EQ (recordBody(), "->[       1]Recv               p:     1: [        81] " + row (0, 40, false) + "\r\n"
                               + indent + row (40, 40, false) + "\r\n" + indent + row (80, 1, true) + "\r\n");
}

TEST_F (XNetworkCaptureTest, ZeroBytesLeaveTheLineOpen)
{
    XLogger::XnetworkCapture ("a", 1, XCAPTURE_SEND, nullptr, 0);
    XLogger::XnetworkCapture ("b", 2, XCAPTURE_SEND, nullptr, 0);

    const auto text = XreadFileText (file);
    // The line end comes with the data rows, so a record without bytes has none and the next
    // record follows on the same line.
    EXPECT_FALSE (text.contains ("\n"));
    EXPECT_TRUE (text.contains ("->[       2]Send"));
}

TEST_F (XNetworkCaptureTest, StopThenStartNumbersFromOneInAFreshOwnerOnlyFile)
{
    XLogger::XnetworkCapture ("a", 1, XCAPTURE_SEND, nullptr, 0);
    XLogger::XnetworkCaptureStop();
    // Capturing is off here, so this call must add nothing to the file.
    XLogger::XnetworkCapture ("a", 1, XCAPTURE_SEND, nullptr, 0);
    EXPECT_EQ (XreadFileText (file).substring (23), "->[       1]Send               a:     1 [         0] ");

    auto second = folder.file ("second.txt");
    // The file exists already with text in it and is made readable to others, so that both the
    // content and the permissions have something to change from.
    second.replaceWithText ("old content");
    ::chmod (second.getFullPathName().toRawUTF8(), 0644);

    XLogger::XnetworkCaptureStart (second);
    XLogger::XnetworkCapture ("a", 1, XCAPTURE_SEND, nullptr, 0);

    EXPECT_TRUE (XreadFileText (second).substring (23).startsWith ("->[       1]Send"));
    struct stat st {};
    ASSERT_EQ (::stat (second.getFullPathName().toRawUTF8(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must be read and write
    // for the owner alone.
    EXPECT_EQ (st.st_mode & 0777, 0600u);
}

TEST_F (XNetworkCaptureTest, ConcurrentRecordsAreNumberedInFileOrder)
{
    std::vector<std::thread> pool;
    const unsigned char data[] = { 0xAB };

    for (int t = 0; t < 4; ++t)
        pool.emplace_back ([&] { for (int i = 0; i < 50; ++i) XLogger::XnetworkCapture ("p", 1, XCAPTURE_SEND, data, 1); });

    for (auto& th : pool)
        th.join();

    juce::StringArray lines;
    lines.addLines (XreadFileText (file));
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 200);

    // Characters 23 to 34 hold the number field behind the stamp. Numbering and writing must be
    // one step: if a thread could take number 5 and write after number 6, the order would break
    // here.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (lines[i].substring (23, 35), "->[" + juce::String (i + 1).paddedLeft (' ', 8) + "]");
}

//==============================================================================
TEST (XHeartbeatMonitor, StartLinesAndStop)
{
    XTestFolder folder;
    auto file = folder.file ("heartbeat.txt");

    XLogger::XheartbeatMonitor (XHEARTBEAT_ONLINE, "before", "", "");   // monitor off: nothing
    XLogger::XheartbeatMonitorStart (file);
    XLogger::XheartbeatMonitor (XHEARTBEAT_ONLINE, "Lobby DSP", "00-1A-2B-3C-4D-5E", "10.0.0.5");
    XLogger::XheartbeatMonitor (XHEARTBEAT_OFFLINE, "Lobby DSP", "00-1A-2B-3C-4D-5E", "10.0.0.5");
    XLogger::XheartbeatMonitor (XHEARTBEAT_MISSED, "Lobby DSP", "00-1A-2B-3C-4D-5E", "10.0.0.5");
    XLogger::XheartbeatMonitor ((XHeartBeatMonitorType) 9, "Odd", "M", "I");
    XLogger::XheartbeatMonitorStop();
    XLogger::XheartbeatMonitor (XHEARTBEAT_ONLINE, "after", "", "");

    juce::StringArray lines;
    lines.addTokens (XreadFileText (file), "\n", {});
    // The start and stop lines are each followed by a blank one. With the four records that makes
    // eight, and the empty entry after the last line feed is the ninth.
    ASSERT_EQ (lines.size(), 9);

    for (int i : { 0, 2, 3, 4, 6 })
    {
        EXPECT_TRUE (looksLikeStamp (lines[i].substring (0, 23))) << lines[i];
        lines.set (i, lines[i].substring (23));
    }

    EXPECT_EQ (lines[0], " Starting heartbeat monitor\r");
    EXPECT_EQ (lines[1], "\r");
    EXPECT_EQ (lines[2], " ONLINE  Lobby DSP - 00-1A-2B-3C-4D-5E 10.0.0.5\r");
    EXPECT_EQ (lines[3], " OFFLINE Lobby DSP - 00-1A-2B-3C-4D-5E 10.0.0.5\r");
    EXPECT_EQ (lines[4], " MISSED  Lobby DSP - 00-1A-2B-3C-4D-5E 10.0.0.5\r");
    EXPECT_EQ (lines[5], "Odd - M I\r");
    EXPECT_EQ (lines[6], " Stopping heartbeat monitor\r");
    EXPECT_EQ (lines[7], "\r");
    EXPECT_EQ (lines[8], "");
    EXPECT_FALSE (XreadFileText (file).contains ("before"));
    EXPECT_FALSE (XreadFileText (file).contains ("after"));
}
