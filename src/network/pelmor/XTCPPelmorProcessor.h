#pragma once

#include <network/tcp/XTCPProcessor.h>

//==============================================================================
/**
    The reading loop the two Pelmor connection processors share: it cuts the
    received bytes into messages ending with CR, hands each to the server and
    writes back the reply the server's listeners produced. The request block
    starts at 1024 bytes and doubles for a longer message; it and the reply
    block go back to 1024 bytes ten passes after they grew.
*/
class XTCPPelmorLineProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;

    /** Milliseconds: each wait for data; the wait for the socket to take the reply. */
    int readSliceMs = 20;
    int writeWaitMs = 3000;

    static constexpr juce::uint32 C_blockSize = 1024;

protected:
    /** Serves the connection until it ends. escStarts: a message starts at the
        first ESC (bytes before it are dropped); otherwise at the first byte
        that is not CR. prefix heads every log line. */
    void xserve (bool escStarts, const char* prefix);
};

//==============================================================================
/** Serves a connection of a TCP server opened for Pelmor frames (protocol 1):
    each ESC...CR frame is one request. */
class XTCPPelmorProcessor : public XTCPPelmorLineProcessor
{
public:
    using XTCPPelmorLineProcessor::XTCPPelmorLineProcessor;
    ~XTCPPelmorProcessor() override;

private:
    void run() override  { xserve (true, "XTCPPelmorProcessor->run: "); }
};

//==============================================================================
/** Serves a connection of a TCP server opened for 3rd-party controllers
    (protocol 5): each CR-terminated line is one request; CRs before a line
    are dropped. */
class XTCPPelmor3rdPartyControlProcessor : public XTCPPelmorLineProcessor
{
public:
    using XTCPPelmorLineProcessor::XTCPPelmorLineProcessor;
    ~XTCPPelmor3rdPartyControlProcessor() override;

private:
    void run() override  { xserve (false, "XTCPPelmor3rdPartyControlProcessor->run: "); }
};
