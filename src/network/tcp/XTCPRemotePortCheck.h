#pragma once

#include <juce_core/juce_core.h>

#include <set>

//==============================================================================
/**
    The check a pooled TCP client makes before it connects: a remote end
    without a usable port (0 is what an identity holds before the device has
    told its ports) is refused, with one log line per remote end for the
    client's life, so that a caller retrying every few seconds does not fill
    the log.

    Any thread: guarded by its own lock.
*/
class XTCPRemotePortCheck
{
public:
    /** owner names the client in the log line ("XTCPPelmorClient"). */
    explicit XTCPRemotePortCheck (const juce::String& owner) : ownerName (owner) {}

    /** True for a port from 1 to 65535; otherwise logs the refusal the first
        time for ip and port, and returns false. */
    bool Xadmit (const juce::String& ip, int port);

    /** True for a port a connection can be made to. */
    static bool XisUsablePort (int port) noexcept     { return port > 0 && port <= 65535; }

private:
    const juce::String ownerName;
    juce::CriticalSection lock;
    std::set<juce::String> refused;     // guarded by lock
};
