/*
 * Starts a program with posix_spawnp, reads its output through a pipe and collects its exit status
 * with waitpid. isRunning() is the one place that reaps the child; waiting, the exit code and
 * reset() go through it, and it notes the result in reaped and status. Starting again first drops
 * the previous child and pipe.
 */
#include "XChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

XChildProcess::~XChildProcess()
{
    reset();
}

void XChildProcess::reset()
{
    if (output >= 0)
        ::close (output);

    output = -1;

    // Reaps a child that has ended; one still running is left to run and forgotten.
    if (child > 0)
        (void) isRunning();

    child = 0;
    reaped = false;
    status = 0;
}

bool XChildProcess::start (const juce::StringArray& arguments, int streamFlags)
{
    reset();

    if (arguments.isEmpty())
        return false;

    const bool piped = (streamFlags & (wantStdOut | wantStdErr)) != 0;
    int ends[2] = { -1, -1 };

    // Close-on-exec: no other child started meanwhile keeps the write end open.
    if (piped && ::pipe2 (ends, O_CLOEXEC) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);

    for (const auto [stream, flag] : { std::pair { STDOUT_FILENO, (int) wantStdOut }, std::pair { STDERR_FILENO, (int) wantStdErr } })
    {
        // The duplicate made by dup2 does not inherit close-on-exec, so it survives into the
        // program while both original pipe ends close.
        if ((streamFlags & flag) != 0)
            posix_spawn_file_actions_adddup2 (&actions, ends[1], stream);
        else
            posix_spawn_file_actions_addopen (&actions, stream, "/dev/null", O_WRONLY, 0);
    }

    std::vector<char*> argv;

    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.toRawUTF8()));

    argv.push_back (nullptr);

    pid_t started = 0;
    const int failed = posix_spawnp (&started, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);

    // The child has its own copy; with this one open, reading would never reach the end of the
    // output.
    if (piped)
        ::close (ends[1]);

    if (failed != 0)
    {
        if (piped)
            ::close (ends[0]);

        return false;
    }

    child = started;
    output = piped ? ends[0] : -1;
    return true;
}

bool XChildProcess::isRunning() const
{
    if (child <= 0 || reaped)
        return false;

    int state = 0;
    pid_t got;

    do
        got = ::waitpid (child, &state, WNOHANG);
    while (got < 0 && errno == EINTR);

    if (got == 0)
        return true;

    // Set on a waitpid error too, so such a child counts as ended, with status 0.
    reaped = true;

    // Exit code 3 gives 3; death by SIGKILL (9) gives 137.
    if (got == child)
        status = WIFEXITED (state) ? WEXITSTATUS (state) : (WIFSIGNALED (state) ? 128 + WTERMSIG (state) : 0);

    return false;
}

int XChildProcess::readProcessOutput (void* destination, int numBytes)
{
    if (output < 0 || destination == nullptr || numBytes <= 0)
        return 0;

    for (;;)
    {
        const auto n = ::read (output, destination, (size_t) numBytes);

        if (n >= 0)
            return (int) n;

        // An interrupted read is tried again; other errors look like the end of the output.
        if (errno != EINTR)
            return 0;
    }
}

juce::String XChildProcess::readAllProcessOutput()
{
    juce::MemoryOutputStream all;
    char buffer[512];

    for (int n; (n = readProcessOutput (buffer, (int) sizeof (buffer))) > 0;)
        all.write (buffer, (size_t) n);

    return all.toString();
}

bool XChildProcess::waitForProcessToFinish (int timeoutMs) const
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (isRunning())
    {
        if (timeoutMs >= 0 && juce::Time::getMillisecondCounter() >= until)
            return false;

        juce::Thread::sleep (2);
    }

    return true;
}

juce::uint32 XChildProcess::getExitCode() const
{
    return isRunning() ? 0 : (juce::uint32) status;
}

bool XChildProcess::kill()
{
    // Once reaped, the process number may belong to another process, so it must not be signalled.
    return child > 0 && ! reaped && ::kill (child, SIGKILL) == 0;
}
