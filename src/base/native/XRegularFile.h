#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Reads a whole file that must be a regular one, of a bounded size. The file
    is opened once, in a way that never waits (a named pipe opens at once,
    with no writer needed, and a device is not made the controlling
    terminal), and then what was opened is checked, so nothing can be put in
    its place between a check and the read. Any thread.
*/
struct XRegularFile
{
    /** Why a file was not read. */
    enum class XRefusal
    {
        none,         ///< read whole
        missing,      ///< nothing at the path (or a link that leads nowhere)
        linkLoop,     ///< links that lead round to each other, or too many of them
        folder,       ///< a folder
        notRegular,   ///< a named pipe, a device or a socket
        tooLarge,     ///< larger than the limit
        unreadable    ///< it could not be opened or read
    };

    struct XResult
    {
        XRefusal refusal = XRefusal::unreadable;
        juce::int64 size = 0;   ///< the size of what was opened, 0 when unknown
        juce::File opened;      ///< what was opened (or found, when it cannot be opened), every link resolved; empty when unknown
    };

    /** Reads file (links followed) into bytes, replacing what it held, when it
        is a regular file of at most maxBytes; bytes is left empty otherwise. */
    static XResult XreadWhole (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);
};
