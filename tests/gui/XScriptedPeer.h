#pragma once

#include <juce_core/juce_core.h>

#include <thread>

#include <XChildProcess.h>

//==============================================================================
/**
    Runs tools/tp-peer as a child process: peers on 127.0.0.1 that answer,
    echo, stay silent, record, never accept or are closed, as the arguments
    given to the script say. The bound ports are read from its first line
    within a time limit; the child is killed and reaped on destruction.
    Used on one thread (the test's).
*/
class XScriptedPeer
{
public:
    /** arguments are the script's peers, e.g. { "tcp", "echo", "closed" }.
        With recordTcp, what the TCP peers receive is kept for recorded(). */
    explicit XScriptedPeer (const juce::StringArray& arguments, bool recordTcp = false, int startMs = 8000)
    {
        juce::StringArray command { KAVREL_TP_PEER, "--ignore-stdin" };

        if (recordTcp)
        {
            recordFile = juce::File::createTempFile (".tp-peer.hex");
            command.addArray ({ "--record", recordFile.getFullPathName() });
        }

        command.addArray (arguments);

        if (! process.start (command, XChildProcess::wantStdOut))
        {
            failure = "tp-peer did not start";
            return;
        }

        readPortLine (startMs);
    }

    ~XScriptedPeer()
    {
        stop();

        if (recordFile != juce::File())
            recordFile.deleteFile();
    }

    /** True when the script reported a port for every peer. */
    bool isReady() const noexcept                  { return failure.isEmpty(); }

    /** Why the script is not ready: empty when it is. */
    const juce::String& error() const noexcept     { return failure; }

    /** The port of the index-th peer given, 0 when there is none. */
    int port (int index = 0) const                 { return ports[index]; }

    /** Every byte the TCP peers have received so far, in the order read. */
    juce::MemoryBlock recorded() const
    {
        return hexLinesToBytes (recordFile);
    }

    /** Reads a file of hex lines, as the script's recorders write them, into one block. */
    static juce::MemoryBlock hexLinesToBytes (const juce::File& file)
    {
        juce::MemoryBlock all;
        juce::StringArray lines;
        file.readLines (lines);

        for (auto& line : lines)
        {
            if (line.trim().isEmpty())
                continue;

            juce::MemoryBlock block;
            block.loadFromHexString (line.trim());
            all.append (block.getData(), block.getSize());
        }

        return all;
    }

    void stop()
    {
        if (process.isRunning())
            process.kill();

        process.waitForProcessToFinish (2000);
    }

private:
    void readPortLine (int limitMs)
    {
        juce::String line;
        juce::WaitableEvent done;

        // A read of the script's output blocks until a byte comes or the pipe closes, so
        // the read runs aside and a silent script is killed to end it.
        std::thread reader ([this, &line, &done]
        {
            char c = 0;

            while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
                line << c;

            done.signal();
        });

        const bool inTime = done.wait (limitMs);

        if (! inTime)
            process.kill();

        reader.join();

        if (! inTime)
        {
            failure = "tp-peer gave no ports within " + juce::String (limitMs) + " ms";
            return;
        }

        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        tokens.removeEmptyStrings();

        for (auto& token : tokens)
            if (token.containsOnly ("0123456789"))
                ports.add (token.getIntValue());

        if (ports.isEmpty() || ports.size() != tokens.size() || ports.contains (0))
            failure = "tp-peer gave no usable ports: \"" + line + "\"";
    }

    XChildProcess process;
    juce::File recordFile;
    juce::Array<int> ports;
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE (XScriptedPeer)
};
