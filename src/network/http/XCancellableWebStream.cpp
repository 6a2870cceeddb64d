#include "XCancellableWebStream.h"

#include <network/native/XThreadWait.h>

#include <chrono>

namespace
{
    // How often the watch looks whether a running read has gone to sleep.
    constexpr std::chrono::milliseconds C_watchSlice { 1 };
}

//==============================================================================
XCancellableWebStream::XCancellableWebStream (juce::WebInputStream& webStream)
    : stream (webStream), readerThreadId (XThreadWait::XcurrentThreadId())
{
}

XCancellableWebStream::~XCancellableWebStream()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        closing = true;
    }

    changed.notify_all();

    if (watch.joinable())
        watch.join();
}

//==============================================================================
bool XCancellableWebStream::Xconnect()
{
    // The connect takes the stream's lock for all that a cancel
    // changes, so a cancel may come at any point of it: it is not a read.
    const bool answered = stream.connect (nullptr);

    const std::lock_guard<std::mutex> lock (mutex);
    connected = answered;
    return connected;
}

int XCancellableWebStream::XgetStatusCode()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return connected ? juce::jmax (0, stream.getStatusCode()) : 0;
}

bool XCancellableWebStream::XisError()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return ! connected || stream.isError();
}

juce::int64 XCancellableWebStream::getTotalLength()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return connected ? stream.getTotalLength() : -1;
}

bool XCancellableWebStream::isExhausted()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return ! connected || stream.isExhausted();
}

juce::int64 XCancellableWebStream::getPosition()
{
    // The position is the reading thread's own count; a cancel leaves it.
    return stream.getPosition();
}

template <typename Read>
auto XCancellableWebStream::xreading (Read&& readStream)
{
    using Result = decltype (readStream());

    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (! connected)
            return Result {};

        reading = true;
    }

    const auto result = readStream();

    {
        const std::lock_guard<std::mutex> lock (mutex);
        reading = false;

        if (cancelRequested)
            xcancelNow();
    }

    changed.notify_all();
    return result;
}

int XCancellableWebStream::read (void* destination, int bytes)
{
    return xreading ([&] { return stream.read (destination, bytes); });
}

bool XCancellableWebStream::setPosition (juce::int64 position)
{
    // Moving on skips through the stream's reads, waits included.
    return xreading ([&] { return stream.setPosition (position); });
}

//==============================================================================
void XCancellableWebStream::Xcancel()
{
    const std::lock_guard<std::mutex> lock (mutex);
    cancelRequested = true;

    if (streamCancelled || closing)
        return;

    if (xmayCancel())
    {
        xcancelNow();
        return;
    }

    // A read is running: it returns (and cancels) or goes to sleep, and a
    // stream that sends nothing more keeps it asleep until its stall limit,
    // so the watch cancels it there.
    if (! watch.joinable())
    {
        watch = std::thread ([this]
        {
            std::unique_lock<std::mutex> held (mutex);

            while (! closing && ! streamCancelled)
            {
                if (xmayCancel())
                {
                    xcancelNow();
                    break;
                }

                changed.wait_for (held, C_watchSlice);
            }
        });
    }
}

bool XCancellableWebStream::xmayCancel() const
{
    // A read asleep in its wait is past the stream's test and has left the
    // stream's lock, which the cancel then takes after it.
    return ! reading || XThreadWait::XisWaitingForDescriptors (readerThreadId);
}

void XCancellableWebStream::xcancelNow()
{
    if (streamCancelled)
        return;

    streamCancelled = true;
    stream.cancel();
}
