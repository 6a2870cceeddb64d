#pragma once

#include "XSerialPort.h"

#include <juce_events/juce_events.h>

#include <atomic>

//==============================================================================
/**
    Reads a serial line on its own thread ("SerialInThread"), one byte at a
    time, into a buffer, and serves reads and whole lines from that buffer
    without ever waiting for the line.

    It may send a change message when a chosen byte arrives or for every byte
    (XsetNotification); the message is delivered later on the message thread.

    The thread starts at construction and runs until the stream is deleted or
    the port's line closes. A port that is not open gives a stream whose reads
    return nothing.

    One owner thread reads; the stream's lock keeps it and the reader thread
    apart on the buffer.
*/
class XSerialPortInputStream : public juce::InputStream,
                               public juce::ChangeBroadcaster,
                               private juce::Thread
{
public:
    /** Starts reading port (not owned, must outlive the stream). */
    explicit XSerialPortInputStream (XSerialPort* port);

    /** Stops the reader, which sees the request within half a second. */
    ~XSerialPortInputStream() override;

    /** Bytes received and not read yet. */
    juce::int64 getTotalLength() override;

    /** True when nothing is buffered. */
    bool isExhausted() override;

    /** Takes up to maxBytes buffered bytes; 0 when none are buffered. */
    int read (void* destination, int maxBytes) override;

    /** The buffered bytes up to the next line feed (consumed), without white
        space at either end; as much as has arrived when the line feed has not,
        the rest following with the next call. Bytes are read as UTF-8. */
    juce::String readNextLine() override;

    /** True once the line has failed on every read for C_lineLostMs without a
        quiet wait or a byte in between: the adapter was pulled out or the
        other end of the line closed. Any thread. */
    bool XisLineLost() const noexcept             { return lineLost.load(); }

    static constexpr int C_lineLostMs = 1000;

    /** The stream cannot seek: -1 and false. */
    juce::int64 getPosition() override           { return -1; }
    bool setPosition (juce::int64) override       { return false; }

    //==============================================================================
    enum : int
    {
        XNOTIFY_NONE = 0,      ///< no change messages (the start)
        XNOTIFY_ON_CHAR = 1,   ///< a change message when notifyChar arrives
        XNOTIFY_EVERY_BYTE = 2
    };

    /** Chooses when the reader sends a change message. */
    void XsetNotification (int mode, char notifyChar);

private:
    void run() override;

    XSerialPort* port;
    int bufferedBytes = 0;
    juce::MemoryBlock buffer;
    juce::CriticalSection lock;
    int notifyMode = XNOTIFY_NONE;
    char notifyChar = 0;
    std::atomic<bool> lineLost { false };

    JUCE_DECLARE_NON_COPYABLE (XSerialPortInputStream)
};
