#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

//==============================================================================
/** A fresh, empty folder under the system's temporary folder, removed with its
    content when the object goes. */
class XTestFolder
{
public:
    XTestFolder();
    ~XTestFolder();

    const juce::File& folder() const noexcept { return root; }
    juce::File file (const juce::String& name) const { return root.getChildFile (name); }

private:
    juce::File root;
    JUCE_DECLARE_NON_COPYABLE (XTestFolder)
};

//==============================================================================
/** Points the settings singleton at a fresh data folder with its initial values
    and restores the defaults afterwards. */
class XScopedSettings
{
public:
    XScopedSettings();
    ~XScopedSettings();

    const juce::File& dataFolder() const noexcept { return temp.folder(); }

private:
    XTestFolder temp;
};

//==============================================================================
/** Switches file logging on in a fresh data folder, at the given level, and
    reads back what was logged. */
class XLogCapture
{
public:
    explicit XLogCapture (XLogLevel level = XLOG_DEBUG);
    ~XLogCapture();

    /** Everything logged since construction. */
    juce::String text() const;

    /** True when some line contains fragment. */
    bool contains (const juce::String& fragment) const { return text().contains (fragment); }

private:
    XScopedSettings settings;
    int previousLevel;
};

//==============================================================================
/** An output stream that records every write as its own chunk and fails every
    write from number failFrom (1-based) on; 0 never fails. */
class XRecordingOutputStream : public juce::OutputStream
{
public:
    explicit XRecordingOutputStream (int failFrom = 0) : failFromWrite (failFrom) {}

    bool write (const void* data, size_t numBytes) override;
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return (juce::int64) written.getDataSize(); }

    std::vector<juce::String> chunks;     ///< one per successful write
    int attempts = 0;

    /** Everything written successfully. */
    juce::MemoryBlock bytes() const { return written.getMemoryBlock(); }
    juce::String text() const { return written.toUTF8(); }

private:
    int failFromWrite;
    // A memory block grown by each write is copied whole each time: a drawing
    // of many small writes then took most of a minute.
    juce::MemoryOutputStream written;
};

//==============================================================================
/** Makes folder unwritable for the scope. As root, permissions alone do not
    stop writes, so the effective user is dropped to "nobody" meanwhile. */
class XScopedReadOnlyFolder
{
public:
    explicit XScopedReadOnlyFolder (const juce::File& folder);
    ~XScopedReadOnlyFolder();

private:
    juce::File folder;
    bool droppedRoot = false;
};

/** The file's bytes as text, line ends untouched. */
juce::String XreadFileText (const juce::File& file);

/** Makes file size bytes long, zeros but for a last byte of 1, without
    writing the zeros (the file is sparse); the file. */
juce::File XwriteSparseFile (const juce::File& file, juce::int64 size);

/** Polls condition every few milliseconds, on this thread, for at most
    timeoutMs; true when it came true. */
bool XwaitUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop (message thread only) until condition holds or
    timeoutMs have passed; true when it came true. */
bool XpumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 10000);

//==============================================================================
/** Runs the scope as the given edition and restores the previous one. */
class XScopedEdition
{
public:
    explicit XScopedEdition (KavrelOemID edition);
    ~XScopedEdition();

private:
    KavrelOemID previous;
};
