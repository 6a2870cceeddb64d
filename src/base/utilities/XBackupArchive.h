#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The project backup that goes to the boxes with a design: a zip archive in
    the data folder holding the project file as its one entry.

    The archive is compressed once per version of the project file (its path,
    size and modification time): asking again for the same version keeps the
    archive already written. Going online starts the write on a thread of its
    own (XstartWriting) so that the message thread does not wait for the
    compression; whoever reads the archive waits for that write first
    (XwaitUntilWritten).

    Threads: any; one write runs at a time.
*/
class XBackupArchive
{
public:
    /** The deflate level: about a third of a second per 10 MB of project on
        one core, within a tenth of the size the strongest level gives. */
    static constexpr int C_compressionLevel = 3;

    /** Writes the archive of projectFile (entry entryName) to archive through
        a temporary file that is checked before it replaces archive; an
        archive of the same version of projectFile already written is kept.
        Otherwise an archive already there is deleted first, also when no new
        one is written (a missing project, one larger than sizeLimit, a failed
        write). False when no archive of projectFile is there. Waits for a
        write started by XstartWriting first. */
    static bool XwriteArchive (const juce::File& projectFile, const juce::File& archive, const juce::String& entryName,
                               juce::int64 sizeLimit);

    /** The same on a thread of its own; returns at once. A write still
        running is waited for first. */
    static void XstartWriting (const juce::File& projectFile, const juce::File& archive, const juce::String& entryName,
                               juce::int64 sizeLimit);

    /** Waits until no write started by XstartWriting runs; false when one
        still runs after timeoutMs. */
    static bool XwaitUntilWritten (int timeoutMs);

    /** The number of archives compressed since the program started. */
    static int XgetCompressionCount();
};
