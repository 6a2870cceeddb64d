#include "XUtility.h"

#include <climits>

namespace
{
    // The archive is read in place: the stream wraps the caller's bytes.
    std::unique_ptr<juce::ZipFile> openArchive (const void* data, size_t size)
    {
        if (data == nullptr || size == 0)
            return {};

        return std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (data, size, false), true);
    }

    // The entry path as the framework will join it to the target folder.
    juce::String unpackPath (const juce::ZipFile::ZipEntry& entry)
    {
       #if JUCE_WINDOWS
        return entry.filename;
       #else
        return entry.filename.replaceCharacter ('\\', '/');
       #endif
    }

    bool isAbsolutePath (const juce::String& path)
    {
        if (path.startsWithChar ('/') || path.startsWithChar ('\\') || path.startsWithChar ('~'))
            return true;

        // A drive letter ("C:") means a root of its own on Windows.
        return path.length() >= 2 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':';
    }

    bool hasParentPart (const juce::String& path)
    {
        juce::StringArray parts;
        parts.addTokens (path, "/\\", {});
        return parts.contains ("..");
    }

    // Every entry is checked before anything is written, so that a hostile
    // archive leaves no trace in the folder.
    bool isSafeToUnpack (const juce::ZipFile& archive, const juce::File& folder)
    {
        for (int i = 0; i < archive.getNumEntries(); ++i)
        {
            const auto* entry = archive.getEntry (i);

            if (entry == nullptr || entry->isSymbolicLink)
                return false;

            const auto path = unpackPath (*entry);

            if (path.isEmpty())
                continue;

            if (isAbsolutePath (path) || hasParentPart (path))
                return false;

            if (! folder.getChildFile (path).isAChildOf (folder))
                return false;
        }

        return true;
    }

    // Deflate turns at most 2 bits into 258 bytes, so no entry can unpack to
    // more than this from an archive of archiveSize bytes. A damaged header that
    // claims more is refused before the caller's block is enlarged to it.
    juce::int64 largestPossibleEntry (size_t archiveSize) noexcept
    {
        return archiveSize > (size_t) INT_MAX ? (juce::int64) INT_MAX
                                              : (juce::int64) archiveSize * 1032 + 258;
    }

    bool readEntry (juce::ZipFile& archive, size_t archiveSize, int index, juce::MemoryBlock& block)
    {
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr)
            return false;

        // The entry is read with one int-sized request.
        const auto length = entry->uncompressedSize;

        if (length <= 0 || length > INT_MAX || length > largestPossibleEntry (archiveSize))
            return false;

        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (index));

        if (in == nullptr)
            return false;

        if (block.getSize() < (size_t) length)
            block.setSize ((size_t) length);

        return in->read (block.getData(), (int) length) == (int) length;
    }
}

bool XUtility::XisZipData (const void* data, size_t size)
{
    try
    {
        const auto archive = openArchive (data, size);
        return archive != nullptr && archive->getNumEntries() > 0;
    }
    catch (...)
    {
        return false;
    }
}

juce::StringArray XUtility::XgetZipFileNames (const juce::File& file)
{
    juce::StringArray names;

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return names;

    try
    {
        juce::ZipFile archive (file);

        for (int i = 0; i < archive.getNumEntries(); ++i)
            if (const auto* entry = archive.getEntry (i))
                names.add (entry->filename);
    }
    catch (...)
    {
    }

    return names;
}

bool XUtility::XunzipBinaryData (const void* data, size_t size, const juce::File& folder)
{
    try
    {
        const auto archive = openArchive (data, size);

        // Bytes that are no archive would otherwise "unpack" to nothing and
        // look like a success to the download threads.
        if (archive == nullptr || archive->getNumEntries() == 0)
            return false;

        if (folder.getFullPathName().isEmpty() || ! isSafeToUnpack (*archive, folder))
            return false;

        for (int i = 0; i < archive->getNumEntries(); ++i)
        {
            // FollowSymlinks::no also refuses a path that leads through a link
            // already lying in the folder.
            const auto result = archive->uncompressEntry (i, folder,
                                                          juce::ZipFile::OverwriteFiles::yes,
                                                          juce::ZipFile::FollowSymlinks::no);
            if (result.failed())
                return false;
        }

        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool XUtility::XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& block)
{
    try
    {
        const auto archive = openArchive (data, size);
        return archive != nullptr && archive->getNumEntries() > 0 && readEntry (*archive, size, 0, block);
    }
    catch (...)
    {
        return false;
    }
}

bool XUtility::XunzipIndividualFileMemoryToMemory (const void* data, size_t size,
                                                   const juce::String& name,
                                                   juce::MemoryBlock& block)
{
    try
    {
        const auto archive = openArchive (data, size);

        if (archive == nullptr)
            return false;

        const auto index = archive->getIndexOfFileName (name, false);
        return index >= 0 && readEntry (*archive, size, index, block);
    }
    catch (...)
    {
        return false;
    }
}
