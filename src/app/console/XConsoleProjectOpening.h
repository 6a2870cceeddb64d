#pragma once

#include <juce_core/juce_core.h>

class Console;

//==============================================================================
/**
    Opening a project file: its kind, edition and version checked, read off
    the message thread (backed up first when another version wrote it), its
    Lua drivers checked and re-mapped, its password asked, and then shown as
    the Console's open project.

    Works on the owner it is built with, which outlives it. Message thread
    only.
*/
class XConsoleProjectOpening
{
public:
    explicit XConsoleProjectOpening (Console& owner);

    /** Opens the project file at path; see Console::xopenProject. */
    void XopenProject (const juce::String& path);

    /** The Lua driver step of opening, on the owner's project; see
        Console::xrenumberLuaDrivers. */
    bool XrenumberLuaDrivers();

    /** True while a project file is read off the message thread: the driver
        libraries must not change meanwhile. */
    bool XisReading() const noexcept    { return projectReading; }

    /** The question before a re-map: both ids, the installed driver's
        manufacturer and author. */
    static juce::String XremapQuestion (int projectID, int installedID, const juce::String& manufacturer,
                                        const juce::String& author);

    /** The back-up path of a project file written by another version; see
        Console::XprojectBackupFile. */
    static juce::File XprojectBackupFile (const juce::File& projectFile, const juce::String& version);

private:
    Console& owner;
    bool projectReading = false;

    JUCE_DECLARE_NON_COPYABLE (XConsoleProjectOpening)
};
