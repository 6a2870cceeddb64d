#pragma once

#include "XSerialPort.h"

//==============================================================================
/**
    Writes to a serial line from its own thread ("SerialOutThread"): write()
    only appends to a buffer and returns, and the thread sends the buffer to the
    line in pieces of at most C_chunkSize bytes. Bytes the line does not take
    stay buffered for the next pass.

    The thread starts at construction and runs until the stream is deleted or
    the port's line closes; writes to a port that is not open are accepted and
    never sent.

    One owner thread writes; the stream's lock keeps it and the writer thread
    apart on the buffer.
*/
class XSerialPortOutputStream : public juce::OutputStream,
                                private juce::Thread
{
public:
    /** Starts the writer on port (not owned, must outlive the stream). */
    explicit XSerialPortOutputStream (XSerialPort* port);

    /** Stops the writer; bytes not sent by then are dropped. */
    ~XSerialPortOutputStream() override;

    /** Does nothing: the writer sends as soon as it can. */
    void flush() override {}

    /** The stream cannot seek: false and -1. */
    bool setPosition (juce::int64) override   { return false; }
    juce::int64 getPosition() override        { return -1; }

    /** Buffers count bytes for the writer and returns true at once. */
    bool write (const void* data, size_t count) override;

    /** Bytes accepted by write() that the writer has not handed to the line yet. */
    int XgetPendingBytes() const;

    static constexpr int C_chunkSize = 128;

private:
    void run() override;

    XSerialPort* port;
    int bufferedBytes = 0;
    juce::MemoryBlock buffer;
    mutable juce::CriticalSection lock;
    juce::WaitableEvent dataEvent;

    JUCE_DECLARE_NON_COPYABLE (XSerialPortOutputStream)
};
