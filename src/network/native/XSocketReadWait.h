#pragma once

//==============================================================================
/**
    A wait for a stream socket's data that holds neither the socket nor its
    lock, so other threads keep sending and closing while a reader lies idle
    for seconds instead of waking every few milliseconds to look. Another
    thread ends the wait at once with Xwake (a stop). Another thread may close
    the socket meanwhile: the wait then ends early or reports data that a read
    under the lock will not find, so the caller reads under its lock and
    checks again.
*/
class XSocketReadWait
{
public:
    XSocketReadWait();
    ~XSocketReadWait();

    /** What Xwait found. */
    enum XResult
    {
        XTIMEOUT,   ///< nothing within the wait
        XREADY,     ///< data, an error or a hang-up on the handle
        XWOKEN      ///< Xwake was called (since the last wait)
    };

    /** Waits up to timeoutMs for handle (a negative handle: for a wake only).
        Without a wake descriptor (the system refused one), waits no longer
        than C_fallbackSliceMs, so that callers checking their stop request
        after each wait still see it soon. */
    XResult Xwait (int handle, int timeoutMs);

    /** Ends the current wait, or the next one when none is under way. Any thread. */
    void Xwake();

    static constexpr int C_fallbackSliceMs = 20;

private:
    int wakeHandle = -1;

    XSocketReadWait (const XSocketReadWait&) = delete;
    XSocketReadWait& operator= (const XSocketReadWait&) = delete;
};
