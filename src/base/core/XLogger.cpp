/*
 * Writes three separate text files: the run's log, a network capture and a heartbeat record. A log
 * line passes the level test, the settings, the length cap and the repeat limiter, and is then
 * appended under logFileLock, after the file has been moved aside if it would grow too large. The
 * two recorders run between their start and stop calls, each with its own lock and an atomic flag
 * that is tested before and again under the lock. All three append through appendToFile, which
 * opens the file anew for each write.
 */
#include "XLogger.h"
#include "XLogRepeatLimiter.h"

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <base/native/XEmptyFile.h>

#include <cstdio>

std::atomic<int> XLogger::C_CurrentLogLevel { XLOG_ERROR };

// Indexed by XLogLevel, so the order must follow that enum; the names are padded to seven
// characters to keep the texts after them aligned.
const juce::String XLogger::C_logName[6] = { "NONE   ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  ", "TUNING " };

std::atomic<bool> XLogger::C_networkCapture { false };
std::atomic<bool> XLogger::C_heartbeatMonitor { false };
int XLogger::C_captureIndex = 0;
juce::CriticalSection XLogger::C_captureLock;
juce::CriticalSection XLogger::C_heartbeatLock;

const juce::String XLogger::C_logFileName ("PelmorSystem.log");
const juce::String XLogger::C_fullLogSuffix (".1");
// In bytes, 8388608 at start; Xlog compares it with the UTF-8 size of what it is about to append.
std::atomic<juce::int64> XLogger::C_logFileLimit { 8 * 1024 * 1024 };

namespace
{
    // Guards the run's log file: two threads writing their first lines at once
    // must not both recreate it, and appends through separate streams must not
    // interleave inside one line.
    juce::CriticalSection logFileLock;
    juce::File logFile;                 // guarded by logFileLock; none until the first line

    juce::File captureFile;             // guarded by XLogger::C_captureLock
    juce::File heartbeatFile;           // guarded by XLogger::C_heartbeatLock

    XLogRepeatLimiter repeatLimiter;   // guarded by logFileLock
    juce::int64 logFileSize = 0;       // guarded by logFileLock

    constexpr int appendBufferSize = 16384;
    constexpr unsigned int dumpRowLength = 40;
    constexpr int dumpIndent = 77;

    juce::String withCrLf (const juce::String& text)
    {
        // Existing CR LF pairs are reduced to LF first, or they would come out as CR CR LF. This
        // makes a second conversion harmless, which Xlog relies on when it converts before
        // measuring and appendToFile converts again.
        return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
    }

    /** Appends text to file, line feeds as CR LF; a file that cannot be opened
        drops the text, as the recorders never report their own failures. The
        file's size afterwards, or -1. */
    juce::int64 appendToFile (const juce::File& file, const juce::String& text)
    {
        // A juce::FileOutputStream opens an existing file at its end, so this appends, and the
        // position after the flush is the size of the whole file.
        juce::FileOutputStream out (file, appendBufferSize);

        if (! out.openedOk())
            return -1;

        out.writeText (withCrLf (text), false, false, nullptr);
        out.flush();
        return out.getPosition();
    }

    /** One message cut to the length a line may have. */
    juce::String cappedMessage (const juce::String& text)
    {
        const int length = text.length();

        if (length <= XLogger::C_maxMessageLength)
            return text;

        // The length is counted in characters and the note comes on top of it: a text five
        // characters over the limit keeps its first C_maxMessageLength and ends in " ... [5 more
        // characters not written]".
        return text.substring (0, XLogger::C_maxMessageLength) + " ... ["
             + juce::String (length - XLogger::C_maxMessageLength) + " more characters not written]";
    }

    /** Starts the run's log file, or a new one when the current one is full:
        the full one becomes the ".1" file, replacing the one before. Under
        logFileLock. */
    void startLogFile (const juce::File& file, bool keepFull)
    {
        // keepFull is false for the first line of a run, which deletes the log left by the run
        // before; a ".1" file from then stays until this run fills its own log.
        if (keepFull && file.existsAsFile())
        {
            const auto full = file.getSiblingFile (file.getFileName() + XLogger::C_fullLogSuffix);
            full.deleteFile();
            file.moveFileTo (full);
        }
        else if (file.existsAsFile())
        {
            file.deleteFile();
        }

        file.create();
        logFileSize = 0;
    }

    juce::String logLine (XLogLevel level, const juce::String& text)
    {
        return XUtility::XgetCurrentTimeStamp() + " *" + XLogger::C_logName[level] + "* " + text + "\n";
    }

    juce::String formatCaptureHeader (int index, const juce::String& peer, int port,
                                      XNetworkCaptureType type, unsigned int length)
    {
        static const char* const formats[] = {
            "->[%8d]Send %15s:%6d [%10d] ",
            "->[%8d]Re-S %15s:%6d [%10d] ",
            "->[%8d]Recv %15s:%6d: [%10d] ",
            "->[%8d]Igno %15s:%6d [%10d] "
        };

        // Checked before type is used as an index into formats, whose order follows
        // XNetworkCaptureType. An unknown type gives an empty header, and the record then holds
        // just the time stamp and the dump.
        if (type < XCAPTURE_SEND || type > XCAPTURE_IGNORE)
            return {};

        char header[256];
        // A long peer name is cut by snprintf at the buffer's end instead of running past it.
        std::snprintf (header, sizeof (header), formats[type], index, peer.toRawUTF8(), port, (int) length);
        return juce::String::fromUTF8 (header);
    }

    juce::String formatHexDump (const unsigned char* data, unsigned int length)
    {
        // The first row follows the record's header on the same line, so it gets no indent; later
        // rows are indented. 100 bytes give two full rows of 40 and a last row of 20.
        static const juce::String indent = juce::String::repeatedString (" ", dumpIndent);
        juce::String dump;

        if (data == nullptr || length == 0)
            return dump;

        auto hex = [] (unsigned char b) { return juce::String::toHexString ((int) b).paddedLeft ('0', 2); };

        unsigned int offset = 0;

        for (; offset + dumpRowLength <= length; offset += dumpRowLength)
        {
            if (offset > 0)
                dump << indent;

            for (unsigned int i = 0; i < dumpRowLength; ++i)
                dump << (i > 0 ? " " : "") << hex (data[offset + i]);

            dump << "\n";
        }

        if (offset < length)
        {
            if (offset > 0)
                dump << indent;

            for (; offset < length; ++offset)
                dump << hex (data[offset]) << " ";

            dump << "\n";
        }

        return dump;
    }
}

//==============================================================================
void XLogger::Xlog (XLogLevel level, const char* text)
{
    const int current = C_CurrentLogLevel.load (std::memory_order_relaxed);

    // Tested here as well as in the overload below, so that a filtered line costs no string
    // conversion. With the current level at WARNING (2), ERROR (1) passes and INFO (3) is dropped;
    // with it at XLOG_TUNING no line is written.
    if (current < level || current == XLOG_TUNING || level < XLOG_NONE)
        return;

    Xlog (level, juce::String::fromUTF8 (text != nullptr ? text : ""));
}

void XLogger::Xlog (XLogLevel level, const juce::String& text)
{
    const int current = C_CurrentLogLevel.load (std::memory_order_relaxed);

    if (current < level || current == XLOG_TUNING || level < XLOG_NONE)
        return;

    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();

    auto& settings = XSystemSetting::C_Singleton;

    // Without a data folder the path would land in the file system's root.
    if (! settings.logToFile || settings.dataFolder.isEmpty())
        return;

    // Capped before the limiter sees it, so the sample it keeps for a summary is bounded too.
    const auto message = cappedMessage (text);
    std::vector<XLogRepeatLimiter::XSummary> summaries;

    // Held to the end of the method: the limiter's counts, the size check, the move of a full file
    // and the append must belong together.
    const juce::ScopedLock sl (logFileLock);
    const bool admitted = ! XLogRepeatLimiter::C_enabled.load()
                       || repeatLimiter.XadmitLine (message, level, juce::Time::getMillisecondCounter(), summaries);

    // A refused line may still bring summaries: the limiter has already forgotten the ended
    // windows they came from, so returning here would lose their counts.
    if (! admitted && summaries.empty())
        return;

    // The path is settled by the first line written; a later change of dataFolder does not move
    // the log within the run.
    if (logFile == juce::File())
    {
        logFile = juce::File (settings.dataFolder + "/" + C_logFileName);
        startLogFile (logFile, false);
    }

    juce::String lines;

    for (const auto& summary : summaries)
        lines << logLine ((XLogLevel) summary.level, summary.text);

    if (admitted)
        lines << logLine (level, message);

    // A line never makes the file pass its limit: the file is moved aside
    // first (the CR LF form is what gets written, and converting it again
    // changes nothing).
    lines = withCrLf (lines);

    // Exactly reaching the limit is allowed: at 8388500 bytes a text of 108 still fits, while one
    // of 109 starts a new file. An empty file is not moved aside, so a text larger than the whole
    // limit is still written.
    if (logFileSize > 0 && logFileSize + (juce::int64) lines.getNumBytesAsUTF8() > C_logFileLimit.load())
        startLogFile (logFile, true);

    const auto size = appendToFile (logFile, lines);

    // When the file could not be opened, the last known size is kept.
    if (size >= 0)
        logFileSize = size;
}

juce::File XLogger::XgetLogFile()
{
    // The result is an empty juce::File until the first line has been written.
    const juce::ScopedLock sl (logFileLock);
    return logFile;
}

void XLogger::XresetLogFileForTesting()
{
    const juce::ScopedLock sl (logFileLock);
    // The file on disk is not touched here; the next line written picks its path again and starts
    // it afresh.
    logFile = juce::File();
    logFileSize = 0;
    repeatLimiter.Xreset();
}

//==============================================================================
void XLogger::XnetworkCaptureStart (const juce::File& file)
{
    const juce::ScopedLock sl (C_captureLock);

    captureFile = file;
    XcreateOwnerOnlyFile (captureFile);
    C_captureIndex = 0;
    // Raised last, once the file and the index are ready for the first message.
    C_networkCapture = true;
}

void XLogger::XnetworkCapture (const juce::String& peer, int port, XNetworkCaptureType type,
                               const unsigned char* data, unsigned int length)
{
    // Read without the lock, so that messages cost almost nothing while no capture runs.
    if (! C_networkCapture)
        return;

    const juce::ScopedLock sl (C_captureLock);

    // A stop may have run between the test above and the lock.
    if (! C_networkCapture || captureFile == juce::File())
        return;

    // Raised before use, so the first record after a start is number 1.
    ++C_captureIndex;

    const auto record = XUtility::XgetCurrentTimeStamp()
                      + formatCaptureHeader (C_captureIndex, peer, port, type, length)
                      + formatHexDump (data, length);

    appendToFile (captureFile, record);
}

void XLogger::XnetworkCaptureStop()
{
    const juce::ScopedLock sl (C_captureLock);

    C_networkCapture = false;
    captureFile = juce::File();
    C_captureIndex = 0;
}

//==============================================================================
void XLogger::XheartbeatMonitorStart (const juce::File& file)
{
    const juce::ScopedLock sl (C_heartbeatLock);

    heartbeatFile = file;
    XcreateOwnerOnlyFile (heartbeatFile);
    C_heartbeatMonitor = true;
    // Written under the same lock that events take, so the starting note comes before the first
    // event.
    appendToFile (heartbeatFile, XUtility::XgetCurrentTimeStamp() + " Starting heartbeat monitor\n\n");
}

void XLogger::XheartbeatMonitor (XHeartBeatMonitorType type, const juce::String& name,
                                 const juce::String& mac, const juce::String& ip)
{
    static const char* const words[] = { " ONLINE  ", " OFFLINE ", " MISSED  " };

    if (! C_heartbeatMonitor)
        return;

    const juce::ScopedLock sl (C_heartbeatLock);

    if (! C_heartbeatMonitor || heartbeatFile == juce::File())
        return;

    juce::String line;

    // Guards the index into words; an event of an unknown type is still recorded, without time
    // stamp and word.
    if (type >= XHEARTBEAT_ONLINE && type <= XHEARTBEAT_MISSED)
        line << XUtility::XgetCurrentTimeStamp() << words[type];

    line << name << " - " << mac << " " << ip << "\n";
    appendToFile (heartbeatFile, line);
}

void XLogger::XheartbeatMonitorStop()
{
    const juce::ScopedLock sl (C_heartbeatLock);

    C_heartbeatMonitor = false;

    // The closing note must be written before the file is forgotten below. A second stop finds no
    // file and writes nothing.
    if (heartbeatFile != juce::File())
        appendToFile (heartbeatFile, XUtility::XgetCurrentTimeStamp() + " Stopping heartbeat monitor\n\n");

    heartbeatFile = juce::File();
}
