#pragma once

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Tells a Dante rig benchmark when the layer has registered for remote
    statuses. The stand-in passes a device's status on only to a client so
    registered, and it answers the layer's registrations in the order they were
    sent, the global subscription last; the layer logs that answer. A status
    sent before it is dropped, and on a loaded machine the set-up then waited
    in vain for a device that never got its interfaces.

    Made before the layer starts and gone after it has stopped: the log's
    folder and switch are settings the layer's threads read. The log takes
    debug lines only until the answer is seen, then its level is as before, so
    what the benchmark times logs as it did.
*/
class XDanteBenchRegistration
{
public:
    XDanteBenchRegistration()
    {
        folder.createDirectory();
        auto& settings = XSystemSetting::XgetSettings();
        settings.dataFolder = folder.getFullPathName();
        settings.logToFile = true;
        XLogger::XresetLogFileForTesting();
        XLogger::C_CurrentLogLevel = XLOG_DEBUG;
    }

    ~XDanteBenchRegistration()
    {
        XLogger::C_CurrentLogLevel = previousLevel;
        auto& settings = XSystemSetting::XgetSettings();
        settings.dataFolder = previousFolder;
        settings.logToFile = previousLogToFile;
        XLogger::XresetLogFileForTesting();
        folder.deleteRecursively();
    }

    XDanteBenchRegistration (const XDanteBenchRegistration&) = delete;
    XDanteBenchRegistration& operator= (const XDanteBenchRegistration&) = delete;

    /** True once the global registration's answer is logged; the log's level
        is then put back. A condition for the benchmark's own bounded wait. */
    bool XisRegistered()
    {
        if (! registered)
        {
            const auto log = XLogger::XgetLogFile();
            registered = log.existsAsFile() && log.loadFileAsString().contains ("Conmon Global status registration successful.");

            if (registered)
                XLogger::C_CurrentLogLevel = previousLevel;
        }

        return registered;
    }

private:
    const int previousLevel = XLogger::C_CurrentLogLevel.load();
    const juce::String previousFolder = XSystemSetting::XgetSettings().dataFolder;
    const bool previousLogToFile = XSystemSetting::XgetSettings().logToFile;
    const juce::File folder = xlogParent().getNonexistentChildFile ("KavrelDanteBenchLog", {}, false);

    /** Memory rather than the disk where there is such a folder: the layer
        writes its log lines on its own threads, and on a busy disk each
        write would delay what the benchmark times. */
    static juce::File xlogParent()
    {
        const juce::File memory ("/dev/shm");
        return memory.isDirectory() && memory.hasWriteAccess() ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
    }
    bool registered = false;
};
