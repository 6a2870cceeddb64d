#pragma once

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    Reads an XML list that the version checker stored after downloading it from
    the host. Such a file may be cut short by a broken download, or be no XML at
    all, and is then refused as a whole rather than read in part.

    Returns the root element, or null with reason set: "File not found" when the
    file is missing or a folder, otherwise "Cannot parse " + path + ": " and why.
    Any thread.
*/
std::unique_ptr<juce::XmlElement> XreadDownloadedListFile (const juce::File& file, juce::String& reason);

/** Logs context + reason for a list file that XreadDownloadedListFile refused:
    at level INFO when nothing lies at the path (not downloaded yet: the first
    start, or no connection to the host so far), at level ERROR when a folder
    or an unreadable file does. Any thread. */
void XlogDownloadedListFileRefusal (const juce::File& file, const juce::String& context, const juce::String& reason);

//==============================================================================
/**
    The shared state of a list fetched from the download host: the current list,
    swapped in whole by a reload, and the download marks of its cache files.

    A reload runs on the version checker's thread while the GUI reads, so readers
    take a snapshot (never null) that stays valid whatever reloads follow. The
    marks belong to the files, not to a list, so they outlive reloads.
*/
template <typename List>
class XDownloadedList
{
public:
    XDownloadedList() : list (std::make_shared<const List>()) {}

    /** The current list; never null. Any thread. */
    std::shared_ptr<const List> snapshot() const
    {
        const juce::ScopedLock sl (listLock);
        return list;
    }

    /** Swaps newList in. The old list may die here, outside the lock. */
    void publish (std::shared_ptr<const List> newList)
    {
        std::shared_ptr<const List> old;

        {
            const juce::ScopedLock sl (listLock);
            old = std::exchange (list, std::move (newList));
        }
    }

    /** Sets or clears the download mark of a cache file; false when the mark
        already had that state, so a caller can claim a download with it. */
    bool setDownloading (const juce::String& file, bool downloading)
    {
        const juce::ScopedLock sl (listLock);

        if (downloading)
            return downloadingFiles.addIfNotAlreadyThere (file);

        if (! downloadingFiles.contains (file))
            return false;

        downloadingFiles.removeString (file);
        return true;
    }

    bool isDownloading (const juce::String& file) const
    {
        const juce::ScopedLock sl (listLock);
        return downloadingFiles.contains (file);
    }

    /** Runs action when file has no download mark, holding the marks' lock so no
        download can start on it meanwhile. Returns whether it ran. */
    template <typename Action>
    bool unlessDownloading (const juce::String& file, Action&& action)
    {
        const juce::ScopedLock sl (listLock);

        if (downloadingFiles.contains (file))
            return false;

        action();
        return true;
    }

    /** Loads the list anew from file, holding loadLock: build makes the new
        list from the file's root element (and returns it); a refused file is
        logged with context and leaves an empty list. The version checker's
        thread. */
    template <typename Build>
    void reload (const juce::File& file, const juce::String& context, Build&& build)
    {
        const juce::ScopedLock loading (loadLock);

        juce::String reason;
        const auto root = XreadDownloadedListFile (file, reason);

        if (root == nullptr)
        {
            XlogDownloadedListFileRefusal (file, context, reason);
            publish (std::make_shared<const List>());
            return;
        }

        // Swapped in whole, so a reader sees the old list or the new one, never a
        // half-read or momentarily empty one.
        publish (build (*root));
    }

    /** Serialises whole loads; held while the file is read. */
    juce::CriticalSection loadLock;

private:
    juce::CriticalSection listLock;   // guards list and downloadingFiles, held briefly
    std::shared_ptr<const List> list;
    juce::StringArray downloadingFiles;

    JUCE_DECLARE_NON_COPYABLE (XDownloadedList)
};
