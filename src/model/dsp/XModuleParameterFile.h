#pragma once

#include <juce_core/juce_core.h>

class XCompilableComponent;

//==============================================================================
/**
    The module parameter file (".dspxml"): one module's current values, saved
    to be taken by another module of the same kind and shape.

    The file is the common header with file type 12 around one DSP_PARAMETER
    element, the form XModuleValueImport reads.

    Holds nothing: it reads the module's identity and current values and, on
    a read, replaces them. Telling the module's listeners is the module's
    part. Message thread only.
*/
struct XModuleParameterFile
{
    /** Writes the module's current values to file through a temporary file
        beside it (XreplaceFileThroughTemporary), so that a failure leaves the
        old file whole and nothing else. False with message set (text 71 and
        a code) on failure. */
    static bool Xwrite (const XCompilableComponent& module, const juce::File& file, juce::String& message);

    /** Replaces the module's current values by those of file when it is a
        parameter file for the module's kind and shape. False with message set
        (the values unchanged) otherwise. */
    static bool Xread (XCompilableComponent& module, const juce::File& file, juce::String& message);
};
