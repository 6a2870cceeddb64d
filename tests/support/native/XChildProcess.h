#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

//==============================================================================
/**
    A program a test starts and reads: the calls of juce::ChildProcess, on a
    pipe this class closes exactly once.

    juce::ChildProcess closes its pipe twice once the output has been read
    (fclose, then close), and the second close takes whichever descriptor
    another thread opened in between: a socket, a log file, the sanitizer's
    own pipe. Its pipe is also not closed on exec, so a child started on
    another thread at the same moment keeps the write end, and a read to the
    end of the output waits for that child to end too.

    The child is not killed on destruction, as with juce::ChildProcess; an
    ended one is reaped. One reader at a time; kill() may come from another
    thread while it reads.
*/
class XChildProcess
{
public:
    enum StreamFlags
    {
        wantStdOut = 1,
        wantStdErr = 2
    };

    XChildProcess() = default;
    ~XChildProcess();

    /** Starts arguments[0], looked up on PATH, with the rest as its
        arguments. The streams not asked for go to /dev/null; standard input
        is this program's. False when there is no program or it cannot start. */
    bool start (const juce::StringArray& arguments, int streamFlags = wantStdOut | wantStdErr);

    /** True until the child has ended (reaping it when it has). */
    bool isRunning() const;

    /** Reads what the child wrote, blocking until some comes; 0 at the end of
        its output (or when nothing was asked for). */
    int readProcessOutput (void* destination, int numBytes);

    /** Reads the child's output to its end. */
    juce::String readAllProcessOutput();

    /** Waits for the child to end, up to timeoutMs (forever when negative). */
    bool waitForProcessToFinish (int timeoutMs) const;

    /** The ended child's exit status; 128 plus the signal for one killed;
        0 while it runs. */
    juce::uint32 getExitCode() const;

    /** Sends the child SIGKILL. */
    bool kill();

private:
    void reset();

    pid_t child = 0;
    int output = -1;
    mutable bool reaped = false;
    mutable int status = 0;

    JUCE_DECLARE_NON_COPYABLE (XChildProcess)
};
