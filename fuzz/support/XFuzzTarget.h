#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>

//==============================================================================
/**
    The entry point of one fuzz target:

    @code
    KAVREL_FUZZ_TARGET (ZipArchive)
    {
        XFuzzScope scope;
        XUtility::XisZipData (data, size);
        return 0;
    }
    @endcode

    In the fuzzing build (KAVREL_FUZZ) every target is its own program and the
    body becomes libFuzzer's LLVMFuzzerTestOneInput. In the normal build one
    replay program links every target: the body gets a name of its own and
    registers itself under the target's name, so the replay can run any target
    on the files of its corpus. The name must be the target's file name without
    ".cpp"; the build derives the program name and the corpus folder from it.
*/
#if KAVREL_FUZZ_REPLAY
 #define KAVREL_FUZZ_TARGET(name) \
    static int kavrelFuzzEntry_##name (const std::uint8_t* data, std::size_t size); \
    static const XFuzzRegistration kavrelFuzzRegistration_##name (#name, kavrelFuzzEntry_##name); \
    static int kavrelFuzzEntry_##name (const std::uint8_t* data, std::size_t size)
#else
 #define KAVREL_FUZZ_TARGET(name) \
    extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size); \
    extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
#endif

//==============================================================================
/** What the replay program keeps of each target: its name and its entry point. */
using XFuzzEntryPoint = int (*) (const std::uint8_t* data, std::size_t size);

/** Registers a target with the replay program during static initialisation. */
struct XFuzzRegistration
{
    XFuzzRegistration (const char* name, XFuzzEntryPoint entry);
};

/** The registered entry point of name, or null. */
XFuzzEntryPoint XfindFuzzTarget (const juce::String& name);

/** The registered names in alphabetical order. */
juce::StringArray XgetFuzzTargetNames();

//==============================================================================
/**
    Reads an input from its front: option bytes first, then the rest as the
    payload. Reading past the end gives zeros and empty blocks, never an error,
    so every input is a valid one.
*/
class XFuzzInput
{
public:
    XFuzzInput (const std::uint8_t* data, std::size_t size) noexcept : next (data), left (size) {}

    std::uint8_t takeByte() noexcept;
    std::uint16_t takeUint16() noexcept;   ///< big-endian
    std::uint32_t takeUint32() noexcept;   ///< big-endian

    /** count bytes (fewer when the input runs out). */
    juce::MemoryBlock takeBytes (std::size_t count);

    /** Bytes up to the next separator byte, which is consumed; everything left
        when there is none. */
    juce::MemoryBlock takeUntil (std::uint8_t separator);

    /** Everything not read yet. */
    juce::MemoryBlock takeRest();

    const std::uint8_t* remainingData() const noexcept { return next; }
    std::size_t remainingSize() const noexcept { return left; }

private:
    const std::uint8_t* next;
    std::size_t left;
};

//==============================================================================
/**
    The scratch state of one input. The first scope of a process creates a
    fresh folder under the system's temporary folder, points the settings at it
    as their data folder (and as the application-support folder) and removes it
    when the process ends. Each scope leaves the folder empty and the settings
    singleton at its initial values when it ends, so no input sees what an
    earlier one left and nothing accumulates over a long run.

    A target touches nothing outside this folder and never the network.
*/
class XFuzzScope
{
public:
    XFuzzScope();
    ~XFuzzScope();

    /** The data folder (also the settings' dataFolder). */
    static juce::File dataFolder();

    /** Writes bytes to name inside the data folder (creating sub-folders) and
        returns the file. Aborts when the write fails: a fuzz run on a full disk
        must not look like a clean run. */
    static juce::File writeDataFile (const juce::String& name, const void* bytes, std::size_t numBytes);
    static juce::File writeDataFile (const juce::String& name, const juce::MemoryBlock& bytes);

    JUCE_DECLARE_NON_COPYABLE (XFuzzScope)
};

//==============================================================================
/** Stops the run as a crash, with what went wrong, when condition is false: an
    answer the code promises that the input broke. */
void XfuzzCheck (bool condition, const char* what);

/** The document the bytes hold, or null: for targets that take XML elements
    rather than files. Parses through the program's one XML entry point, as
    every reader of files and downloads does. */
std::unique_ptr<juce::XmlElement> XfuzzParseXml (const void* bytes, std::size_t numBytes);

/** Checks that text written by a saver reads back as XML. */
void XfuzzCheckReadsBack (const juce::MemoryOutputStream& written, const char* what);
