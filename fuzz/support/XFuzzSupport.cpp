#include "XFuzzTarget.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

//==============================================================================
std::uint8_t XFuzzInput::takeByte() noexcept
{
    if (left == 0)
        return 0;

    --left;
    return *next++;
}

std::uint16_t XFuzzInput::takeUint16() noexcept
{
    const auto high = takeByte();
    return (std::uint16_t) ((high << 8) | takeByte());
}

std::uint32_t XFuzzInput::takeUint32() noexcept
{
    const auto high = takeUint16();
    return ((std::uint32_t) high << 16) | takeUint16();
}

juce::MemoryBlock XFuzzInput::takeBytes (std::size_t count)
{
    count = juce::jmin (count, left);
    juce::MemoryBlock block (next, count);
    next += count;
    left -= count;
    return block;
}

juce::MemoryBlock XFuzzInput::takeUntil (std::uint8_t separator)
{
    const auto* found = static_cast<const std::uint8_t*> (std::memchr (next, separator, left));

    if (found == nullptr)
        return takeRest();

    auto block = takeBytes ((std::size_t) (found - next));
    takeByte();
    return block;
}

juce::MemoryBlock XFuzzInput::takeRest()
{
    return takeBytes (left);
}

//==============================================================================
namespace
{
    // Created by the first scope, removed when the process ends normally. A
    // crash leaves it behind in the temporary folder, with the input that
    // caused it saved by the fuzzer elsewhere.
    struct ScratchFolder
    {
        ScratchFolder()
        {
            // JUCE's record of running threads must outlive this folder, so
            // that the threads stopped below can still end: statics go in the
            // reverse order of their making.
            juce::Thread::getCurrentThread();

            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("kavrel_fuzz_" + juce::Uuid().toString());

            if (! folder.createDirectory())
            {
                std::fprintf (stderr, "kavrel fuzz: cannot create %s\n", folder.getFullPathName().toRawUTF8());
                std::abort();
            }
        }

        ~ScratchFolder()
        {
            // A server an input closed hands its port thread to the reaper,
            // which may not even have started it yet on a loaded machine; a
            // thread starting after JUCE's statics are gone writes freed memory.
            XNetworkTimerManager::XdeleteInstance();
            XNetworkThreadCleanupManager::XdeleteInstance();
            folder.deleteRecursively();
        }

        juce::File folder;
    };

    ScratchFolder& scratch()
    {
        static ScratchFolder instance;
        return instance;
    }

    // What the test support's scoped settings restore, plus the two download
    // lists, which live in the singleton as well.
    void restoreSettings()
    {
        XLogger::XresetLogFileForTesting();
        XSystemSetting::XsingletonInitialization();

        auto& s = XSystemSetting::C_Singleton;
        s.dataFolder = scratch().folder.getFullPathName();
        s.installedLuaDrivers.clear();
        s.settingsChanged = false;
        s.lastUsedIP.clear();
        s.lastUsedMAC.clear();
        s.lastControlWidth = 0;
        s.lastControlHeight = 0;
        s.localAddressList.clear();
        s.firmwareInfo.XcleanupList();
        s.designInfo.XcleanupList();
    }
}

XFuzzScope::XFuzzScope()
{
    const auto& folder = scratch().folder;
    XSystemSetting::C_applicationSupportOverride = folder;

    if (! XSystemSetting::C_classInitialized || XSystemSetting::C_Singleton.dataFolder != folder.getFullPathName())
        restoreSettings();
}

XFuzzScope::~XFuzzScope()
{
    // Hidden files too: nothing a reader or saver left may reach the next input.
    for (const auto& child : scratch().folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        child.deleteRecursively();

    restoreSettings();
}

juce::File XFuzzScope::dataFolder()
{
    return scratch().folder;
}

juce::File XFuzzScope::writeDataFile (const juce::String& name, const void* bytes, std::size_t numBytes)
{
    const auto file = scratch().folder.getChildFile (name);
    file.getParentDirectory().createDirectory();

    if (! file.replaceWithData (bytes, numBytes) && numBytes > 0)
    {
        std::fprintf (stderr, "kavrel fuzz: cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::abort();
    }

    // replaceWithData leaves no file behind for no bytes; an empty file is an input too.
    if (numBytes == 0)
        file.create();

    return file;
}

juce::File XFuzzScope::writeDataFile (const juce::String& name, const juce::MemoryBlock& bytes)
{
    return writeDataFile (name, bytes.getData(), bytes.getSize());
}

//==============================================================================
void XfuzzCheck (bool condition, const char* what)
{
    if (condition)
        return;

    std::fprintf (stderr, "kavrel fuzz: broken promise: %s\n", what);
    std::abort();
}

std::unique_ptr<juce::XmlElement> XfuzzParseXml (const void* bytes, std::size_t numBytes)
{
    return XXMLReader::XparseData (bytes, numBytes, "fuzz input");
}

void XfuzzCheckReadsBack (const juce::MemoryOutputStream& written, const char* what)
{
    XfuzzCheck (XfuzzParseXml (written.getData(), written.getDataSize()) != nullptr, what);
}
