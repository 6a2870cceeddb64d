// Zip archives from downloads: firmware packages, design templates, Lua
// drivers and software updates all arrive this way.

#include "XFuzzTarget.h"

#include <base/utilities/XUtility.h>

namespace
{
    // Deep enough that an entry climbing out of the target by a few ".." still
    // lands inside the scratch folder, where the check below sees it.
    const juce::String unpackFolderName ("a/b/c/d/unpacked");
    const juce::String archiveName ("download.zip");

    // As the firmware loader unpacks: what it allocates stays below its limit.
    const XUtility::XUnzipLimit firmwareLimit { 64 * 1024 * 1024, "a firmware image" };
}

KAVREL_FUZZ_TARGET (ZipArchive)
{
    XFuzzScope scope;

    XUtility::XisZipData (data, size);

    juce::MemoryBlock first;

    if (XUtility::XunzipMemoryToMemory (data, size, first, firmwareLimit))
    {
        // Firmware packages hold archives inside the archive.
        juce::MemoryBlock nested;
        XUtility::XunzipMemoryToMemory (first.getData(), first.getSize(), nested, firmwareLimit);
    }

    const auto archive = XFuzzScope::writeDataFile (archiveName, data, size);
    const auto names = XUtility::XgetZipFileNames (archive);

    for (const auto& name : names)
    {
        juce::MemoryBlock entry;
        XUtility::XunzipIndividualFileMemoryToMemory (data, size, name, entry, firmwareLimit);
    }

    const auto folder = XFuzzScope::dataFolder().getChildFile (unpackFolderName);
    folder.createDirectory();
    XUtility::XunzipBinaryData (data, size, folder);

    // Whatever the archive says, nothing may land outside the target folder,
    // and what lands is no more than the archive's bytes can unpack to, its
    // entries together (deflate's 1,032 to 1, and 258 bytes an entry).
    juce::int64 unpacked = 0;

    for (const auto& file : XFuzzScope::dataFolder().findChildFiles (juce::File::findFiles, true))
    {
        XfuzzCheck (file == archive || file.isAChildOf (folder), "an archive entry was unpacked outside its folder");
        unpacked += file == archive ? 0 : file.getSize();
    }

    XfuzzCheck (unpacked <= (juce::int64) size * 1032 + (juce::int64) names.size() * 258,
                "an archive unpacked to more than its bytes can hold");

    return 0;
}
