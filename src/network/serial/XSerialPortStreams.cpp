/*
 * Carries bytes between a serial port and its callers through two background threads, one for each
 * direction. The reading thread takes one byte at a time from the line into a growing buffer, from
 * which read and readNextLine take what is there without waiting. In the other direction write
 * only queues, and the sending thread copies chunks out and removes what the line accepted. Each
 * stream guards its buffer and byte count with one lock, which is not held during line access.
 */
#include "XSerialPortInputStream.h"
#include "XSerialPortOutputStream.h"

#include <base/core/XThreadName.h>
#include <base/utilities/XUTF8Text.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
    /** A line error can come back at once (an adapter pulled out); a thread that
        met one pauses this long before it tries again. */
    constexpr int C_errorPauseMs = 100;

    /** How long a deleted stream waits for its thread: the limit the thread is
        given, then a further wait. Every wait of the threads is far shorter. */
    constexpr int C_stopLimitMs = 1000;
    constexpr int C_stopGraceMs = 500;

    // juce::Thread::stopThread kills a thread that misses its time limit, which could leave a lock
    // held, so this waits instead. Call it from the stream's own destructor, while the members
    // that run() uses still exist.
    void stopWithoutForce (juce::Thread& thread)
    {
        thread.signalThreadShouldExit();
        thread.notify();

        // Never killed: its line waits are bounded, so it always ends.
        if (! thread.waitForThreadToExit (C_stopLimitMs + C_stopGraceMs))
            thread.waitForThreadToExit (-1);
    }

    /** Removes count bytes from the front of block, which holds held bytes. */
    void dropFront (juce::MemoryBlock& block, int held, int count)
    {
        if (count >= held)
            return;

        auto* bytes = static_cast<char*> (block.getData());
        // The two ranges can overlap, hence memmove: with 10 bytes held and 3 removed, 7 bytes
        // move from offset 3 to offset 0. The block keeps its size, and the caller lowers its own
        // count.
        std::memmove (bytes, bytes + count, (size_t) (held - count));
    }
}

//==============================================================================
XSerialPortInputStream::XSerialPortInputStream (XSerialPort* serialPort)
    : juce::Thread ("SerialInThread"), port (serialPort)
{
    startThread();
}

XSerialPortInputStream::~XSerialPortInputStream()
{
    stopWithoutForce (*this);
}

juce::int64 XSerialPortInputStream::getTotalLength()
{
    const juce::ScopedLock sl (lock);
    return bufferedBytes;
}

bool XSerialPortInputStream::isExhausted()
{
    const juce::ScopedLock sl (lock);
    return bufferedBytes == 0;
}

int XSerialPortInputStream::read (void* destination, int maxBytes)
{
    const juce::ScopedLock sl (lock);
    const int n = juce::jmin (bufferedBytes, juce::jmax (0, maxBytes));

    if (n == 0)
        return 0;

    std::memcpy (destination, buffer.getData(), (size_t) n);
    dropFront (buffer, bufferedBytes, n);
    bufferedBytes -= n;
    return n;
}

juce::String XSerialPortInputStream::readNextLine()
{
    // Bytes are gathered first and converted as a whole, so a UTF-8 character of several bytes is
    // not split. The loop also ends when the buffer runs empty, so a line whose '\n' has not
    // arrived is returned as far as it came.
    std::vector<char> line;
    char byte = 0;

    while (read (&byte, 1) == 1 && byte != '\n')
        line.push_back (byte);

    return XUTF8Text::XrepairedText (line.data(), line.size()).trim();
}

void XSerialPortInputStream::XsetNotification (int mode, char character)
{
    const juce::ScopedLock sl (lock);
    notifyMode = mode;
    notifyChar = character;
}

void XSerialPortInputStream::run()
{
    XThreadName::XnameCurrentThread();
    // When the line's errors began, with no quiet wait or byte since.
    juce::uint32 failingSince = 0;
    bool failing = false;

    while (port != nullptr && port->XisOpen())
    {
        if (threadShouldExit())
            return;

        const auto started = juce::Time::getMillisecondCounter();
        unsigned char byte = 0;
        const int got = port->XgetLine().XreadByte (byte);

        if (got >= 0)
        {
            // A quiet wait (0) or a byte (1) ends a run of errors, so lineLost is set only when
            // errors go on for C_lineLostMs with neither between them.
            failing = false;
        }
        else if (! failing)
        {
            failing = true;
            failingSince = started;
        }
        else if (juce::Time::getMillisecondCounter() - failingSince >= (juce::uint32) C_lineLostMs)
        {
            lineLost = true;
        }

        if (got == 1)
        {
            bool notify = false;

            {
                const juce::ScopedLock sl (lock);

                // Grown in steps, so a long transfer does not copy the buffer for every byte.
                if ((size_t) bufferedBytes >= buffer.getSize())
                    buffer.setSize (juce::jmax ((size_t) 256, buffer.getSize() * 2));

                static_cast<unsigned char*> (buffer.getData())[bufferedBytes++] = byte;
                // Decided under the lock, so mode and character are a pair as XsetNotification set
                // them; the message itself goes out after the lock is released.
                notify = notifyMode == XNOTIFY_EVERY_BYTE || (notifyMode == XNOTIFY_ON_CHAR && (char) byte == notifyChar);
            }

            if (notify)
                sendChangeMessage();
        }
        else if (got < 0 && juce::Time::getMillisecondCounter() - started < (juce::uint32) C_errorPauseMs)
        {
            wait (C_errorPauseMs);
        }
    }
}

//==============================================================================
XSerialPortOutputStream::XSerialPortOutputStream (XSerialPort* serialPort)
    : juce::Thread ("SerialOutThread"), port (serialPort)
{
    startThread();
}

XSerialPortOutputStream::~XSerialPortOutputStream()
{
    // Wakes the thread from dataEvent.wait, which notify() does not reach. Bytes still queued when
    // the thread stops are not sent.
    dataEvent.signal();
    stopWithoutForce (*this);
}

bool XSerialPortOutputStream::write (const void* data, size_t count)
{
    if (count == 0)
        return true;

    {
        const juce::ScopedLock sl (lock);

        // Keeps the count within an int: with 2147483000 bytes held, 647 more fit, and 648 are
        // refused as a whole.
        if (count > (size_t) (std::numeric_limits<int>::max() - bufferedBytes))
            return false;

        if ((size_t) bufferedBytes + count > buffer.getSize())
            buffer.setSize (juce::jmax ((size_t) bufferedBytes + count, buffer.getSize() * 2));

        std::memcpy (static_cast<char*> (buffer.getData()) + bufferedBytes, data, count);
        bufferedBytes += (int) count;
    }

    dataEvent.signal();
    return true;
}

int XSerialPortOutputStream::XgetPendingBytes() const
{
    const juce::ScopedLock sl (lock);
    return bufferedBytes;
}

void XSerialPortOutputStream::run()
{
    XThreadName::XnameCurrentThread();
    if (port == nullptr)
        return;

    unsigned char chunk[C_chunkSize];

    while (port->XisOpen() && ! threadShouldExit())
    {
        int toSend = 0;

        {
            const juce::ScopedLock sl (lock);
            toSend = bufferedBytes;
        }

        if (toSend == 0)
        {
            dataEvent.wait (100);
            continue;
        }

        {
            const juce::ScopedLock sl (lock);
            toSend = juce::jmin (bufferedBytes, C_chunkSize);
            std::memcpy (chunk, buffer.getData(), (size_t) toSend);
        }

        const int written = port->XgetLine().Xwrite (chunk, toSend);

        if (written > 0)
        {
            const juce::ScopedLock sl (lock);
            // write() appends only at the end and only this thread removes, so the first bytes are
            // still those copied to chunk, though the lock was released in between.
            dropFront (buffer, bufferedBytes, written);
            bufferedBytes -= written;
        }
        else if (written < 0)
        {
            wait (C_errorPauseMs);
        }
    }
}
