#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <mutex>
#include <thread>

//==============================================================================
/**
    The framework's web input stream, made safe to cancel from any thread
    while the thread that made this object connects to it and reads it.

    The framework's stream cancels under a lock that its connect and its
    waits for data take as well, but its error test reads the handle a
    cancel frees without that lock, and once connected every read and every
    status or length query begins with that test. A cancel from another
    thread could meet the test; here it never does. It is made at once while
    the reading thread is outside the stream, in its connect, or asleep in a
    read's wait for data (which comes after the test and after the stream's
    lock), and otherwise as soon as the read running returns or goes to
    sleep, by the reading thread or by a watch of this object's own. No
    caller waits: a stream that is receiving returns from its read within
    one piece, one that is not sleeps in its wait, and the framework's wait
    ends within a second of the cancel.

    The queries never connect: before a connect that succeeded they answer
    as without a connection, and the reads read nothing.

    Threads: Xconnect, the queries and the reads on the thread that made the
    object; Xcancel on any. The stream must outlive this object, and a
    canceller must be done with it before it is deleted.
*/
class XCancellableWebStream : public juce::InputStream
{
public:
    /** Wraps stream, configured and not yet connected. */
    explicit XCancellableWebStream (juce::WebInputStream& stream);

    /** Ends the watch, if one was started. */
    ~XCancellableWebStream() override;

    //==============================================================================
    /** Connects without a progress listener. False when it was cancelled or
        no answer came. */
    bool Xconnect();

    /** The HTTP status of the answer; 0 without a connection. */
    int XgetStatusCode();

    /** True when there is no connection, or the transfer failed, ended
        early or was cancelled. */
    bool XisError();

    /** Cancels the stream as soon as that cannot meet the reading thread in
        the stream's error test, and returns at once: a connect or a read in
        progress ends, and no later one connects. Any thread. */
    void Xcancel();

    //==============================================================================
    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int bytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 position) override;

private:
    /** Cancels the stream once; under mutex, where it cannot meet the reading thread's test. */
    void xcancelNow();

    /** True when the stream may be cancelled now; under mutex. */
    bool xmayCancel() const;

    /** Runs one of the stream's reads (read or skip) as a read that a cancel may find. */
    template <typename Read>
    auto xreading (Read&& readStream);

    juce::WebInputStream& stream;
    const int readerThreadId;
    mutable std::mutex mutex;             // everything below; the stream's queries run under it
    std::condition_variable changed;
    bool connected = false;
    bool reading = false;                 // the reading thread is inside one of the stream's reads
    bool cancelRequested = false;
    bool streamCancelled = false;
    bool closing = false;
    std::thread watch;                    // started by a cancel that found a read running

    JUCE_DECLARE_NON_COPYABLE (XCancellableWebStream)
};
