#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Records the calls that decide what a power cut leaves of a file: fsync and
    fdatasync (by the path of the descriptor), rename, remove and unlink, as
    lines "sync PATH", "rename FROM TO" and "remove PATH", in the order the
    process made them, from any thread, while a recorder exists. The program
    that links it makes these calls through it (they then go on to the C
    library unchanged); paths are as the system names them, links resolved
    for a synced descriptor. One recorder at a time.
*/
class XFileCallRecorder
{
public:
    XFileCallRecorder();
    ~XFileCallRecorder();

    /** The lines recorded so far that name a path under folder. */
    juce::StringArray XcallsUnder (const juce::File& folder) const;

    /** What the calls so far lack of a safe replacement of target by the
        complete file written: written's data synced, then written renamed
        onto target, then target's folder synced, and target never removed.
        Empty when they lack nothing; otherwise what is lacking, and the
        calls that name either file or the folder. */
    juce::String XreplacementFault (const juce::File& written, const juce::File& target) const;
};
