#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The preset directory a Pelmor processor answers for "/Dev/PresetInfo": one
    80-byte record per stored preset, numbers big-endian.

    @code
    offset  size  content
    0       2     preset index, from 0; only 0 to 199 are used
    2       4     data size in bytes; 0: no preset, the record is skipped
    6       1     not read
    7       32    a text, UTF-8, ending at the first zero byte
    39      32    the preset's hash text, the same way
    71      9     not read
    @endcode

    A pure reader; any thread.
*/
struct XPelmorPresetDirectory
{
    static constexpr int C_recordSize = 80;
    static constexpr int C_presetCount = 200;
    static constexpr juce::uint8 C_absent = 0xFF;
    static constexpr juce::uint8 C_present = 0;

    /** Sets all C_presetCount entries of the four arrays to absent, 0 and
        empty texts. */
    static void Xreset (juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes);

    /** Enters every whole record of data whose index is below 200 and whose
        size is not 0 (a later record of an index overwrites an earlier one);
        returns the number of records entered. Bytes past the last whole
        record are ignored. */
    static int Xread (const unsigned char* data, juce::uint32 length,
                      juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes);
};
