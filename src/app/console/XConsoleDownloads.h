#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class Console;
class XLuaDeviceDriverDefinition;

//==============================================================================
/**
    What the downloads and the version checker bring the Console: the official
    Lua drivers missing from the cache (queued on the owner's loader at
    start-up, installed when they arrive), a new official driver list, and the
    version report with its new-software dialog.

    The threads' reports are posted to the message thread, where the owner may
    be gone by then: they go through the owner's safe pointer. Works on the
    owner it is built with. Message thread unless a method says otherwise.
*/
class XConsoleDownloads
{
public:
    explicit XConsoleDownloads (Console& owner);

    /** Queues each missing official Lua driver with a download location on
        the owner's loader, marks it downloading, and starts the loader when
        anything is queued. */
    void XqueueMissingOfficialDrivers();

    /** A download ended; called on the "URL Loader Thread". */
    void XfileDownloadCompleted (const juce::String& fileName, bool ok);

    /** Installs a downloaded official Lua driver; waits while a project is read. */
    void XinstallDownloadedDriver (const juce::String& fileName, bool ok);

    /** A new official Lua driver list; called on the "Version Checker Thread". */
    void XluaDriverListModified (const juce::String& note);

    /** The version report; called on the "Version Checker Thread". */
    void XsoftwareVersionModified (bool softwareChanged, bool firmwareListChanged, const juce::String& softwareVersion,
                                   const juce::String& helpFileVersion, const juce::String& softwareURL,
                                   const juce::String& notes);

    /** Shows the new-software dialog with the rows flagged. */
    void XshowNewSoftwareDialog (bool software, bool firmware, bool help, const juce::String& helpVersion);

    /** Calls visit for each official Lua driver not in the cache that has a
        definition and a cached file name (id 0 skipped). */
    static void XforEachMissingOfficialLuaDriver (
        const std::function<void (juce::uint32, XLuaDeviceDriverDefinition&, const juce::String&)>& visit);

private:
    Console& owner;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDownloads)
};
