#pragma once

#include "KavrelTypes.h"

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    The process-wide diagnostic log, with the network-capture and heartbeat
    recorders the troubleshooting commands switch on.

    A log line is written to "PelmorSystem.log" in the data folder when its level
    does not exceed C_CurrentLogLevel, the current level is not TUNING and the
    setting LOG_TO_FILE is on. The file is recreated by the first line of each
    run. Texts begin with the class and the method ("XFoo::Xbar: message").

    What outside input can make of the log is bounded: a message is cut at
    C_maxMessageLength characters; lines of one kind are limited per second
    (XLogRepeatLimiter), the rest counted in a summary line; and a file that
    would pass C_logFileLimit bytes becomes "PelmorSystem.log.1", replacing
    the one before, and a new file begins.

    Every function may be called from any thread.
*/
class XLogger
{
public:
    //==============================================================================
    /** Writes one line at the given level. */
    static void Xlog (XLogLevel level, const char* text);
    static void Xlog (XLogLevel level, const juce::String& text);

    /** The log file of this run, or a null file before the first line. */
    static juce::File XgetLogFile();

    //==============================================================================
    /** Starts recording network messages into file, replacing an earlier capture
        file; the file is recreated empty, readable by the user only. */
    static void XnetworkCaptureStart (const juce::File& file);

    /** Appends one record: time stamp, a header for the type, the hex dump. */
    static void XnetworkCapture (const juce::String& peer, int port, XNetworkCaptureType type,
                                 const unsigned char* data, unsigned int length);

    /** Ends the capture; the file stays. */
    static void XnetworkCaptureStop();

    /** Starts the heartbeat monitor into file, replacing an earlier one; the file
        is recreated and gets its "Starting heartbeat monitor" line. */
    static void XheartbeatMonitorStart (const juce::File& file);

    /** Appends one heartbeat line for a device. */
    static void XheartbeatMonitor (XHeartBeatMonitorType type, const juce::String& name,
                                   const juce::String& mac, const juce::String& ip);

    /** Ends the monitor with a "Stopping heartbeat monitor" line. */
    static void XheartbeatMonitorStop();

    //==============================================================================
    /** Reset for tests: forgets the run's log file, so the next line recreates it. */
    static void XresetLogFileForTesting();

    static std::atomic<int> C_CurrentLogLevel;   ///< XLogLevel; ERROR at start, not saved
    static const juce::String C_logName[6];      ///< level words, 7 characters each

    static std::atomic<bool> C_networkCapture;   ///< callers test it before building a record
    static std::atomic<bool> C_heartbeatMonitor;
    static int C_captureIndex;                   ///< number of the last record; guarded by C_captureLock
    static juce::CriticalSection C_captureLock;
    static juce::CriticalSection C_heartbeatLock;

    static const juce::String C_logFileName;     ///< "PelmorSystem.log"
    static const juce::String C_fullLogSuffix;   ///< ".1", after the name of a full log

    /** The most a log file holds, in bytes (8 MiB); tests lower it. */
    static std::atomic<juce::int64> C_logFileLimit;

    /** The most characters of one message written; the rest is counted. */
    static constexpr int C_maxMessageLength = 4000;
};
