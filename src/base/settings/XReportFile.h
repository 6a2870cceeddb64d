#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The placing of a report the user asked for (a drawing, a workbook, the
    pictures beside a drawing) into the folder they chose. Each operation
    either leaves the target whole or leaves it as it was, and a failure comes
    back as a value whose message names the path and the system's reason,
    e.g. "/home/ann/plans/Hall.dxf: Permission denied", ready for one log line.

    Static only; any thread, but two writers of one target must not overlap.
*/
struct XReportFile
{
    /** Ok when a file can be made in folder: a probe file is created there
        and removed again. Run before a report is assembled, so that a folder
        that cannot take it costs no work and leaves nothing behind. */
    static juce::Result XcheckFolder (const juce::File& folder);

    /** Ok when target can be written: no folder stands at its path and a
        file can be made in its folder (XcheckFolder). */
    static juce::Result XcheckTarget (const juce::File& target);

    /** Moves complete, a finished file elsewhere, into target's place,
        replacing a file there: one rename within a file system; across file
        systems the bytes go to a temporary file beside target first, which
        then takes target's place in one rename. complete is removed either
        way. A folder at target is never replaced. */
    static juce::Result XplaceFile (const juce::File& complete, const juce::File& target);

    /** Writes bytes as target, through a temporary file beside it. */
    static juce::Result XwriteFile (const juce::File& target, const juce::MemoryBlock& bytes);

    XReportFile() = delete;
};
