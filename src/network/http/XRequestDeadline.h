#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

//==============================================================================
/**
    A time limit on one request: when limitMs pass before Xend, onExpiry runs
    once, on a thread of the deadline's own, to cut the request short (it
    cancels the request's stream). The framework's web stream has a time
    limit for its connect and for a stall, but none for a whole request, so a
    server that trickles a byte at a time keeps its caller for as long as it
    likes without one.

    onExpiry may take a lock; the owner must not hold it while calling Xend,
    which waits for a running onExpiry. Made, ended and deleted on one thread.
*/
class XRequestDeadline
{
public:
    /** Starts the watch; limitMs of 0 or less watches nothing. */
    XRequestDeadline (int limitMs, std::function<void()> onExpiry);

    /** Ends the watch (Xend). */
    ~XRequestDeadline();

    /** Ends the watch: once this returns, onExpiry is not running and never
        will. True when it ran, that is, the limit had passed. */
    bool Xend();

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool ending = false;
    bool expired = false;
    std::function<void()> action;
    std::thread watcher;
};
