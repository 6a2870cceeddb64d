#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

//==============================================================================
/**
    One accepted connection of XLoopbackHTTPServer, plain or TLS: bounded reads,
    whole writes. Used on the connection's own thread only.
*/
class XLoopbackConnection
{
public:
    virtual ~XLoopbackConnection() = default;

    /** Waits up to waitMs for data: the bytes read, 0 when none came, -1 when
        the peer has gone. */
    virtual int read (void* buffer, int maxBytes, int waitMs) = 0;

    /** Writes every byte; false when the peer has gone. */
    virtual bool write (const void* data, int numBytes) = 0;
};

//==============================================================================
/**
    A TLS server side with a certificate made for the test run: a new P-256 key
    and a self-signed certificate for 127.0.0.1 (subject and subject
    alternative name), valid from an hour ago for a day. Nothing is written to
    disk; the key lives only in this object.
*/
class XLoopbackTLSContext
{
public:
    XLoopbackTLSContext();
    ~XLoopbackTLSContext();

    /** True when the key, certificate and context were made. */
    bool isValid() const noexcept;

    /** Runs the server handshake on socket (which must outlive the result):
        null when the client refused it or it did not finish within two
        seconds. */
    std::unique_ptr<XLoopbackConnection> accept (juce::StreamingSocket& socket);

    /** Handshakes that failed, as a client that refuses the certificate makes them. */
    int failedHandshakes() const noexcept   { return failures.load(); }

private:
    struct Pimpl;
    std::unique_ptr<Pimpl> pimpl;
    std::atomic<int> failures { 0 };

    JUCE_DECLARE_NON_COPYABLE (XLoopbackTLSContext)
};
