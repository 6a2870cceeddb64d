#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Waits until a connected stream socket takes data. The framework's own wait
    shares one guard with the socket's reads, so a write wait fails at once
    while another thread waits for data on the same socket; this one waits on
    the socket's handle alone.

    @returns 1 when writable, 0 after timeoutMs, -1 when the socket is closed
             or in error.
*/
int XwaitUntilWritable (const juce::StreamingSocket& socket, int timeoutMs);

/** Sends what a connected stream socket takes at once, without waiting.

    @returns the count of bytes taken, 0 when the socket takes none now (its
             send buffer is full), -1 when it is closed or in error.
*/
int XsendWithoutWaiting (const juce::StreamingSocket& socket, const void* data, int length);

/** True when the remote end of a connected stream socket has closed it and
    nothing is left to read: the next write would only find that out. Does
    not wait and reads nothing. */
bool XpeerHasClosed (const juce::StreamingSocket& socket);
