/*
 * Fetches one download into memory under limits on address, time and size, and stops download
 * threads. XfetchDownload checks the address, connects and reads in blocks, while an XFetchGuard
 * cancels the stream at the deadline or when the thread is told to exit. XstopDownloadThread sends
 * that exit signal, so a blocked transfer ends early and the thread can be joined.
 */
#include "XDownloadFetch.h"

#include <network/http/XCancellableWebStream.h>

#include <condition_variable>
#include <mutex>
#include <thread>

// Accepts https with a non-empty host, and plain http only to this machine. The host must match
// exactly, so a longer name that merely begins with localhost is refused.
bool XisPermittedDownloadURL (const juce::URL& url)
{
    const auto scheme = url.getScheme().toLowerCase();

    if (scheme == "https")
        return url.getDomain().isNotEmpty();

    if (scheme != "http")
        return false;

    const auto host = url.getDomain().toLowerCase();
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

namespace
{
    // Cancels the stream from whichever thread gives up on it first: the
    // deadline's watchdog or the owner asking the download thread to exit.
    class XFetchGuard : private juce::Thread::Listener
    {
    public:
        XFetchGuard (juce::Thread& t, XCancellableWebStream& s, int totalTimeMs)
            : thread (t), stream (s)
        {
            thread.addListener (this);

            // A steady clock keeps changes of the system time from moving the deadline. It covers
            // connecting and reading together.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (1, totalTimeMs));

            watchdog = std::thread ([this, deadline]
            {
                std::unique_lock<std::mutex> l (mutex);

                // The wait returns false only if the deadline passes with finished still unset.
                // timedOut is set before the cancel, so a reader woken by it sees the cause.
                if (! condition.wait_until (l, deadline, [this] { return finished; }))
                {
                    timedOut = true;
                    stream.Xcancel();
                }
            });
        }

        ~XFetchGuard() override
        {
            {
                // The lock is released before the join; the watchdog needs the mutex to wake, so
                // joining while holding it would deadlock.
                const std::lock_guard<std::mutex> l (mutex);
                finished = true;
            }

            condition.notify_all();
            watchdog.join();
            thread.removeListener (this);
        }

        bool hasTimedOut() const
        {
            const std::lock_guard<std::mutex> l (mutex);
            return timedOut;
        }

    private:
        // Called on the thread that requests the exit, not on the download thread, hence the lock.
        void exitSignalSent() override
        {
            const std::lock_guard<std::mutex> l (mutex);

            if (! finished)
                stream.Xcancel();
        }

        juce::Thread& thread;
        XCancellableWebStream& stream;
        mutable std::mutex mutex;
        std::condition_variable condition;
        bool finished = false;
        bool timedOut = false;
        std::thread watchdog;
    };
}

bool XfetchDownload (const juce::URL& url, juce::Thread& thread, const XDownloadLimits& limits,
                     juce::MemoryBlock& body, juce::String& reason)
{
    // The body is emptied here and again on failure after reading, so only a true result comes
    // with content.
    body.reset();

    if (! XisPermittedDownloadURL (url))
    {
        reason = "refused address " + url.toString (true);
        return false;
    }

    juce::WebInputStream web (url, false);
    web.withConnectionTimeout (juce::jmax (1, limits.connectTimeoutMs));
    // A redirect could lead to an address that was never checked. Unfollowed, a 302 answer fails
    // the status test below.
    web.withNumRedirectsToFollow (0);
    XCancellableWebStream stream (web);

    bool complete = false;
    bool timedOut = false;
    bool tooLarge = false;

    {
        XFetchGuard guard (thread, stream, limits.totalTimeMs);

        // An exit signal sent before the guard was registered does not reach it, so the flag is
        // tested once here; later signals cancel the stream.
        if (thread.threadShouldExit())
        {
            reason = "stopped";
            return false;
        }

        if (! stream.Xconnect())
        {
            reason = guard.hasTimedOut() ? "time limit reached" : "cannot connect to " + url.toString (true);
            return false;
        }

        const int status = stream.XgetStatusCode();

        if (status < 200 || status > 299)
        {
            reason = "status " + juce::String (status) + " from " + url.toString (true);
            return false;
        }

        // A negative length means unknown. It passes the announced-size test, and the limit is
        // then enforced while reading.
        const auto expected = stream.getTotalLength();
        const auto maxBytes = juce::jmax ((juce::int64) 0, limits.maxBytes);

        if (expected > maxBytes)
        {
            reason = "the answer from " + url.toString (true) + " announces " + juce::String (expected)
                   + " bytes, more than the " + juce::String (maxBytes) + " this download may bring";
            return false;
        }

        juce::MemoryOutputStream out (body, false);
        juce::HeapBlock<char> buffer (8192);

        while (! thread.threadShouldExit())
        {
            // Asking only for what is still due keeps a read from waiting for
            // bytes that a complete answer never sends.
            int wanted = 8192;

            if (expected >= 0)
            {
                // With 10000 bytes expected and a full first read of 8192, the next asks for 1808;
                // then nothing remains and the answer is complete.
                const auto remaining = expected - (juce::int64) out.getDataSize();

                if (remaining <= 0)
                {
                    complete = true;
                    break;
                }

                wanted = (int) juce::jmin ((juce::int64) wanted, remaining);
            }

            // One byte past the limit tells an answer that is too large from
            // one that is exactly as large as allowed.
            wanted = (int) juce::jmin ((juce::int64) wanted, maxBytes + 1 - (juce::int64) out.getDataSize());
            // With a limit of 10000, unknown length and 8192 bytes held, wanted is 1809. Receiving
            // all of them gives 10001 and trips the limit.
            const int got = stream.read (buffer.get(), wanted);

            if (got > 0)
            {
                out.write (buffer.get(), (size_t) got);

                if ((juce::int64) out.getDataSize() > maxBytes)
                {
                    tooLarge = true;
                    break;
                }

                continue;
            }

            // Zero bytes: the end of the connection, a silent connection, or
            // a cancel; only the first completes an answer of unknown length.
            complete = (expected < 0 && stream.isExhausted() && ! guard.hasTimedOut());
            break;
        }

        // Flushing trims the block to the bytes written, since the stream allocates ahead.
        out.flush();
        // Read before the guard goes out of scope. Below, a stop request outranks the time limit,
        // and both outrank an incomplete answer, which either can cause.
        timedOut = guard.hasTimedOut();
    }

    if (thread.threadShouldExit())
        reason = "stopped";
    else if (tooLarge)
        reason = "more than the " + juce::String (limits.maxBytes) + " bytes this download may bring came from "
               + url.toString (true) + "; stopped";
    else if (timedOut)
        reason = "time limit reached";
    else if (! complete)
        reason = "incomplete answer from " + url.toString (true);
    else if (body.isEmpty())
        reason = "empty answer from " + url.toString (true);
    else
        return true;

    body.reset();
    return false;
}

bool XstopDownloadThread (juce::Thread& thread, int timeoutMs)
{
    // Also reached from destructors of static loaders at program exit, when
    // the framework's record of the current thread may be gone already.
    if (! thread.isThreadRunning())
        return true;

    jassert (juce::Thread::getCurrentThreadId() != thread.getThreadId());   // a thread cannot wait for itself

    // The signal also reaches a running fetch's guard, which cancels its stream; notify() wakes a
    // thread that is in wait().
    thread.signalThreadShouldExit();
    thread.notify();
    // False means the thread is still running after the timeout; it is not killed, so what it uses
    // must stay alive.
    return thread.waitForThreadToExit (timeoutMs);
}
