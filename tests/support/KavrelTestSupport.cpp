#include "KavrelTestSupport.h"

#include <base/core/XLogger.h>
#include <base/settings/XControlWindowPlaces.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>

#include <juce_events/juce_events.h>

#include <sys/stat.h>
#include <unistd.h>

XTestFolder::XTestFolder()
{
    // Test cases run as parallel processes: the name must be unique across them,
    // not just within this one.
    root = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getChildFile ("kavrel_test_" + juce::Uuid().toString());
    root.createDirectory();
    // Readable by "nobody", for the tests that drop root privileges.
    ::chmod (root.getFullPathName().toRawUTF8(), 0755);
}

XTestFolder::~XTestFolder()
{
    ::chmod (root.getFullPathName().toRawUTF8(), 0755);
    root.deleteRecursively();
}

//==============================================================================
XScopedSettings::XScopedSettings()
{
    // A save still writing would land in the folder of the settings before.
    XSystemSetting::C_Singleton.XwaitForBackgroundSave();
    XSystemSetting::XsingletonInitialization();
    XSystemSetting::C_Singleton.dataFolder = temp.folder().getFullPathName();
    XSystemSetting::C_Singleton.installedLuaDrivers.clear();
    XControlWindowPlaces::XsetText ({});
    XLogger::XresetLogFileForTesting();
}

XScopedSettings::~XScopedSettings()
{
    XSystemSetting::C_Singleton.XwaitForBackgroundSave();
    XLogger::XresetLogFileForTesting();
    XSystemSetting::XsingletonInitialization();
    XSystemSetting::C_Singleton.dataFolder.clear();
    XSystemSetting::C_Singleton.installedLuaDrivers.clear();
    XSystemSetting::C_Singleton.settingsChanged = false;
    XSystemSetting::C_Singleton.lastUsedIP.clear();
    XSystemSetting::C_Singleton.lastUsedMAC.clear();
    XSystemSetting::C_Singleton.lastControlWidth = 0;
    XSystemSetting::C_Singleton.lastControlHeight = 0;
    XControlWindowPlaces::XsetText ({});
}

//==============================================================================
XLogCapture::XLogCapture (XLogLevel level)
    : previousLevel (XLogger::C_CurrentLogLevel.load())
{
    XSystemSetting::C_Singleton.logToFile = true;
    XLogger::C_CurrentLogLevel = level;
}

XLogCapture::~XLogCapture()
{
    XLogger::C_CurrentLogLevel = previousLevel;
}

juce::String XLogCapture::text() const
{
    return XreadFileText (juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + XLogger::C_logFileName));
}

//==============================================================================
bool XRecordingOutputStream::write (const void* data, size_t numBytes)
{
    ++attempts;

    if (failFromWrite > 0 && attempts >= failFromWrite)
        return false;

    chunks.push_back (juce::String::fromUTF8 (static_cast<const char*> (data), (int) numBytes));
    return written.write (data, numBytes);
}

//==============================================================================
XScopedReadOnlyFolder::XScopedReadOnlyFolder (const juce::File& f) : folder (f)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    if (::geteuid() == 0)
        droppedRoot = (::seteuid (65534) == 0);
}

XScopedReadOnlyFolder::~XScopedReadOnlyFolder()
{
    if (droppedRoot)
        (void) ::seteuid (0);

    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}

bool XwaitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();

        juce::Thread::sleep (2);
    }

    return true;
}

bool XpumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20)
    {
        if (condition())
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    return condition();
}

juce::String XreadFileText (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}

juce::File XwriteSparseFile (const juce::File& file, juce::int64 size)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    const bool written = out.openedOk() && size > 0 && out.setPosition (size - 1) && out.writeByte (1);
    jassert (written);
    juce::ignoreUnused (written);
    return file;
}

//==============================================================================
XScopedEdition::XScopedEdition (KavrelOemID edition) : previous (XOem::C_CurrentOEM)
{
    XOem::C_CurrentOEM = edition;
}

XScopedEdition::~XScopedEdition()
{
    XOem::C_CurrentOEM = previous;
}
