#include "XUtility.h"
#include "XUTF8Text.h"

#include <base/core/XLogger.h>

#include <climits>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    juce::uint16 readShort (const juce::uint8* p) noexcept  { return (juce::uint16) (p[0] | (p[1] << 8)); }

    juce::uint32 utilityZipReadInt (const juce::uint8* p) noexcept
    {
        return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
    }

    /** The stored names of an archive's entries, exactly as juce::ZipFile will
        find them: the framework turns every name into a juce::String, and a
        name that is no UTF-8 gives a string that its path functions overrun
        (File::isAChildOf recurses until the stack is gone). So the names are
        read here, byte for byte, before the framework opens the archive. */
    struct RawEntryNames
    {
        /** Follows the framework's own search: the end record is looked for
            backwards from the end in steps of 22 bytes, within the last MB, and
            the directory is walked entry by entry for as many entries as that
            record announces, stopping at the first that does not fit. */
        RawEntryNames (const juce::uint8* data, juce::int64 size)
        {
            int count = 0;
            const auto directory = findDirectory (data, size, count);

            if (directory < 0 || directory >= size)
                return;

            const auto length = (size_t) (size - directory);
            const auto* headers = data + directory;
            size_t position = 0;

            for (int i = 0; i < count; ++i)
            {
                if (position + 46 > length)
                    break;

                const auto* header = headers + position;
                const size_t nameLength = readShort (header + 28);

                if (position + 46 + nameLength > length)
                    break;

                names.push_back ({ header + 46, nameLength, utilityZipReadInt (header + 16), readShort (header + 10),
                                   utilityZipReadInt (header + 20), utilityZipReadInt (header + 24) });
                position += 46 + nameLength + readShort (header + 30) + readShort (header + 32);
            }
        }

        static juce::int64 findDirectory (const juce::uint8* data, juce::int64 size, int& count)
        {
            auto position = size;
            const auto lowest = juce::jmax ((juce::int64) 0, position - 1048576);
            juce::uint8 buffer[32] = {};

            // The read position never goes below 0, and a read near the end
            // leaves the rest of the buffer as it was.
            const auto read = [data, size] (juce::uint8* into, juce::int64 from, juce::int64 wanted)
            {
                const auto available = juce::jlimit ((juce::int64) 0, wanted, size - from);
                std::memcpy (into, data + from, (size_t) available);
                return available;
            };

            while (position > lowest)
            {
                position = juce::jmax ((juce::int64) 0, position - 22);
                std::memcpy (buffer + 22, buffer, 4);

                if (read (buffer, position, 22) != 22)
                    return 0;

                for (int i = 0; i < 22; ++i)
                {
                    if (utilityZipReadInt (buffer + i) != 0x06054b50)
                        continue;

                    read (buffer, position + i, 22);
                    count = readShort (buffer + 10);
                    auto offset = (juce::int64) utilityZipReadInt (buffer + 16);

                    // The framework accepts an offset that points just past
                    // the first header's signature.
                    if (offset >= 4)
                    {
                        const auto signatureAt = [data, size] (juce::int64 at)
                        {
                            return at >= 0 && at + 4 <= size && utilityZipReadInt (data + at) == 0x02014b50;
                        };

                        if (! signatureAt (offset) && signatureAt (offset - 4))
                            offset -= 4;
                    }

                    return offset;
                }
            }

            return 0;
        }

        struct Name
        {
            const juce::uint8* bytes;
            size_t length;
            juce::uint32 crc;   // as the directory records it, as are the rest
            juce::uint16 method;
            juce::uint32 compressedSize;
            juce::uint32 uncompressedSize;
        };

        std::vector<Name> names;
    };

    juce::String describe (size_t index)
    {
        return "entry " + juce::String ((juce::uint64) index + 1) + " ";
    }

    /** Why a name cannot be turned into a string; empty when it can. */
    juce::String checkNameText (const RawEntryNames::Name& name, size_t index)
    {
        if (std::memchr (name.bytes, 0, name.length) != nullptr)
            return describe (index) + "has a zero byte in its name";

        if (! XUTF8Text::XisWellFormed (name.bytes, name.length))
            return describe (index) + "has a name that is not UTF-8";

        return {};
    }

    /** Why a name cannot be unpacked below a folder; empty when it can. Both
        separators count, since the framework reads a backslash as one. */
    juce::String checkNamePath (const RawEntryNames::Name& name, size_t index)
    {
        const auto* bytes = reinterpret_cast<const char*> (name.bytes);
        const auto length = name.length;
        const auto isSeparator = [] (char c) { return c == '/' || c == '\\'; };

        if (length == 0)
            return describe (index) + "has no name";

        if (isSeparator (bytes[0]) || bytes[0] == '~'
            || (length >= 2 && juce::CharacterFunctions::isLetter (bytes[0]) && bytes[1] == ':'))
            return describe (index) + "has an absolute path";

        for (size_t start = 0; start <= length;)
        {
            size_t end = start;

            while (end < length && ! isSeparator (bytes[end]))
                ++end;

            if (end - start == 2 && bytes[start] == '.' && bytes[start + 1] == '.')
                return describe (index) + "leads out of the folder with \"..\"";

            start = end + 1;
        }

        return {};
    }

    /** Opens the bytes in place, after every entry name was checked; null
        (with the reason logged under method, and stored in refusal when
        given) when a name is refused. The directory's entries as read here
        go to entries when given. */
    std::unique_ptr<juce::ZipFile> openArchive (const void* data, size_t size, const char* method,
                                                bool forUnpacking = false,
                                                std::vector<RawEntryNames::Name>* entries = nullptr,
                                                juce::String* refusal = nullptr)
    {
        const auto refuse = [refusal] (const juce::String& reason) -> std::unique_ptr<juce::ZipFile>
        {
            if (refusal != nullptr)
                *refusal = reason;

            return {};
        };

        if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<juce::int64>::max())
            return refuse ("the file is empty");

        const RawEntryNames names (static_cast<const juce::uint8*> (data), (juce::int64) size);

        for (size_t i = 0; i < names.names.size(); ++i)
        {
            auto reason = checkNameText (names.names[i], i);

            if (reason.isEmpty() && forUnpacking)
                reason = checkNamePath (names.names[i], i);

            if (reason.isNotEmpty())
            {
                XLogger::Xlog (XLOG_ERROR, juce::String ("XUtility::") + method + ": the archive is refused: " + reason);
                return refuse (reason);
            }
        }

        auto archive = std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (data, size, false), true);

        // Both readers follow the same steps; should they ever part, the
        // framework's entries were not the ones checked.
        if (archive->getNumEntries() != (int) names.names.size())
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XUtility::") + method + ": the archive is refused: its directory could not be checked");
            return refuse ("its directory could not be checked");
        }

        if (entries != nullptr)
            *entries = names.names;

        return archive;
    }

    /** Writes one entry below folder; the reason when it fails. The framework's
        own unpack writes whatever a damaged or cut entry yields and calls it a
        success, so the length and the checksum are checked here. */
    juce::String unpackZipEntry (juce::ZipFile& archive, int index, juce::uint32 crc, const juce::File& folder,
                                 juce::int64& archiveBytesLeft)
    {
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr)
            return describe ((size_t) index) + "cannot be read";

        const auto path = entry->filename.replaceCharacter ('\\', '/');
        const auto target = folder.getChildFile (path);

        if (path.endsWithChar ('/'))
            return target.createDirectory().wasOk() ? juce::String() : "cannot create " + target.getFullPathName();

        if (! target.getParentDirectory().createDirectory().wasOk() || ! target.deleteFile())
            return "cannot write " + target.getFullPathName();

        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (index));

        if (in == nullptr)
            return describe ((size_t) index) + "cannot be read";

        XUtility::XinitializeCRC32Table();
        auto sum = 0xFFFFFFFFu;
        juce::int64 written = 0;

        {
            juce::FileOutputStream out (target);

            if (out.failedToOpen())
                return "cannot write " + target.getFullPathName();

            juce::HeapBlock<juce::uint8> buffer (65536);

            for (;;)
            {
                const auto got = in->read (buffer.get(), 65536);

                if (got <= 0)
                    break;

                written += got;
                archiveBytesLeft -= got;

                if (written > entry->uncompressedSize)
                    return describe ((size_t) index) + "holds more than its header says";

                if (archiveBytesLeft < 0)
                    return "the entries unpack to more than the archive can hold";

                for (int i = 0; i < got; ++i)
                    sum = XUtility::C_crcLookupTable[(sum ^ buffer[i]) & 0xFF] ^ (sum >> 8);

                if (! out.write (buffer.get(), (size_t) got))
                    return "cannot write " + target.getFullPathName();
            }

            out.flush();

            if (out.getStatus().failed())
                return "cannot write " + target.getFullPathName();
        }

        if (written != entry->uncompressedSize)
            return describe ((size_t) index) + "is cut short";

        if (~sum != crc)
            return describe ((size_t) index) + "fails its checksum";

        target.setLastModificationTime (entry->fileTime);
        return {};
    }

    // Deflate turns at most 2 bits into 258 bytes, so no entry can unpack to
    // more than this from compressed bytes; a stored one holds them as they are.
    juce::int64 largestUnpackOf (juce::uint16 method, juce::int64 compressed) noexcept
    {
        return method == 0 ? compressed : compressed * 1032 + 258;
    }


    // The entries' streams of an archive lie side by side in it, so that
    // together they are never longer than the archive, and each unpacks to
    // no more than largestUnpackOf: what the archive may unpack in all is
    // bounded by its own size. A directory whose entries all point at one
    // stream unpacks it once per entry (4,096 entries of one 256 KiB stream
    // turned 250 KB into a gigabyte): its entries read more than the
    // archive holds, and it is refused before anything is written.
    juce::int64 largestUnpackOfArchive (size_t archiveSize, size_t entries) noexcept
    {
        return juce::jmin (XUtility::C_mostUnpackedBytes, largestUnpackOf (8, (juce::int64) archiveSize)
                                                              + (juce::int64) entries * 258);
    }

    // Every entry is checked before anything is written, so that a hostile
    // archive leaves no trace in the folder: why one cannot be unpacked, or
    // empty. The names passed the byte check already; this catches what only
    // the file system can tell, links, and sizes the archive cannot hold (an
    // entry that claims 4 GB of a few bytes would otherwise be written out
    // before it is found cut short), and entries that together read or
    // unpack more than the archive can hold.
    juce::String checkUnpackable (const juce::ZipFile& archive, const std::vector<RawEntryNames::Name>& entries,
                                  size_t archiveSize, const juce::File& folder, juce::int64 mostBytes)
    {
        juce::int64 compressed = 0, unpacked = 0;

        for (int i = 0; i < archive.getNumEntries(); ++i)
        {
            const auto* entry = archive.getEntry (i);

            if (entry == nullptr || entry->uncompressedSize < 0 || (size_t) i >= entries.size())
                return describe ((size_t) i) + "cannot be read";

            if (entry->isSymbolicLink)
                return describe ((size_t) i) + "is a symbolic link";

            const auto& declared = entries[(size_t) i];

            if ((juce::int64) declared.compressedSize > (juce::int64) archiveSize
                || (juce::int64) declared.uncompressedSize > largestUnpackOf (declared.method, declared.compressedSize)
                || entry->uncompressedSize > largestUnpackOf (declared.method, declared.compressedSize))
                return describe ((size_t) i) + "claims more bytes than the archive can hold";

           #if JUCE_WINDOWS
            const auto path = entry->filename;
           #else
            const auto path = entry->filename.replaceCharacter ('\\', '/');
           #endif

            if (! folder.getChildFile (path).isAChildOf (folder))
                return describe ((size_t) i) + "leads out of the folder";

            compressed += declared.compressedSize;
            unpacked += entry->uncompressedSize;
        }

        if (compressed > (juce::int64) archiveSize)
            return "its entries read " + juce::String (compressed) + " compressed bytes together, more than the archive's "
                 + juce::String ((juce::int64) archiveSize) + " bytes: they share their data";

        const auto bound = largestUnpackOfArchive (archiveSize, entries.size());

        if (unpacked > bound)
            return "its entries claim more than " + juce::String (bound) + " bytes together";

        // What a deflate archive may hold is a thousand times its size; what
        // the caller's kind of package holds is far less.
        if (unpacked > mostBytes)
            return "its entries unpack to " + juce::String (unpacked) + " bytes together, more than the "
                 + juce::String (mostBytes) + " such a package may hold";

        return {};
    }

    /** Moves what a complete unpack left in a fresh folder into the target,
        file by file, so that the target only ever holds whole results. Every
        file it replaces is first moved aside; should any step fail, the steps
        done are undone in reverse and the target is as it was. */
    class ZipMoveIntoPlace
    {
    public:
        ZipMoveIntoPlace (const juce::File& stagingFolder, const juce::File& targetFolder, const juce::File& asideFolder)
            : staging (stagingFolder), target (targetFolder), aside (asideFolder)
        {
        }

        bool run()
        {
            if ((target.exists() && ! target.isDirectory()) || ! isClear (staging, target))
                return false;

            if (! moveChildren (staging, target))
            {
                undo();
                return false;
            }

            return true;
        }

        /** False when a replaced file could not be put back: the folder it
            was set aside in must then be kept. */
        bool allPutBack() const noexcept   { return putBack; }

    private:
        struct Step
        {
            juce::File placed;      // where a staged item now lies in the target
            juce::File source;      // where it came from
            juce::File setAside;    // what it replaced, moved aside; none when nothing was there
            bool createdFolder = false;
        };

        // A link anywhere in the target where a staged item goes would carry
        // the move out of the folder. A folder where the archive has a file,
        // or the reverse, is refused too: replacing one would throw away
        // whatever the user keeps there.
        static bool isClear (const juce::File& from, const juce::File& into)
        {
            if (into.isSymbolicLink())
                return false;

            for (const auto& child : from.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                          juce::File::FollowSymlinks::no))
            {
                const auto destination = into.getChildFile (child.getFileName());

                if (destination.isSymbolicLink())
                    return false;

                if (destination.exists() && child.isDirectory() != destination.isDirectory())
                    return false;

                if (child.isDirectory() && destination.isDirectory() && ! isClear (child, destination))
                    return false;
            }

            return true;
        }

        bool moveChildren (const juce::File& from, const juce::File& into)
        {
            if (! into.isDirectory())
            {
                if (! into.createDirectory().wasOk())
                    return false;

                steps.push_back ({ into, {}, {}, true });
            }

            for (const auto& child : from.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                          juce::File::FollowSymlinks::no))
            {
                const auto destination = into.getChildFile (child.getFileName());

                if (child.isDirectory() && destination.isDirectory())
                {
                    if (! moveChildren (child, destination))
                        return false;

                    continue;
                }

                Step step { destination, child, {}, false };

                if (destination.exists())
                {
                    step.setAside = aside.getChildFile (juce::String ((juce::int64) steps.size()));

                    if (! destination.moveFileTo (step.setAside))
                        return false;
                }

                if (! child.moveFileTo (destination))
                {
                    if (step.setAside != juce::File())
                        step.setAside.moveFileTo (destination);

                    return false;
                }

                steps.push_back (step);
            }

            return true;
        }

        void undo()
        {
            for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            {
                if (it->createdFolder)
                {
                    it->placed.deleteRecursively (false);
                    continue;
                }

                if (it->source != juce::File())
                    it->placed.moveFileTo (it->source);

                if (it->setAside != juce::File() && ! it->setAside.moveFileTo (it->placed))
                {
                    putBack = false;
                    XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipBinaryData: cannot put back " + it->placed.getFullPathName()
                                                 + "; it lies in " + it->setAside.getFullPathName());
                }
            }

            steps.clear();
        }

        const juce::File staging, target, aside;
        std::vector<Step> steps;
        bool putBack = true;
    };

    // Deflate turns at most 2 bits into 258 bytes, so no entry can unpack to
    // more than this from an archive of archiveSize bytes. A damaged header that
    // claims more is refused before the caller's block is enlarged to it.
    juce::int64 largestPossibleEntry (size_t archiveSize) noexcept
    {
        return archiveSize > (size_t) INT_MAX ? (juce::int64) INT_MAX
                                              : (juce::int64) archiveSize * 1032 + 258;
    }

    /** False, with reason stored where the caller asked for it. */
    bool refuseEntry (const XUtility::XUnzipLimit& limit, const juce::String& reason)
    {
        if (limit.refusal != nullptr)
            *limit.refusal = reason;

        return false;
    }

    bool readEntry (juce::ZipFile& archive, size_t archiveSize, int index, juce::MemoryBlock& block,
                    const XUtility::XUnzipLimit& limit, const char* method)
    {
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr)
            return refuseEntry (limit, describe ((size_t) index) + "cannot be read");

        // The entry is read with one int-sized request.
        const auto length = entry->uncompressedSize;

        if (length <= 0)
            return refuseEntry (limit, describe ((size_t) index) + "is empty");

        if (length > INT_MAX || length > largestPossibleEntry (archiveSize))
            return refuseEntry (limit, describe ((size_t) index) + "claims more bytes than the archive can hold");

        // Deflate lets a small archive claim a thousand times its size; the
        // caller knows how large what it unpacks can be, and nothing larger
        // is allocated.
        if (length > limit.largestEntry)
        {
            const auto reason = describe ((size_t) index) + "unpacks to " + juce::String (length) + " bytes, more than the "
                              + juce::String (juce::jmax ((juce::int64) 0, limit.largestEntry)) + " of " + limit.what;
            XLogger::Xlog (XLOG_ERROR, juce::String ("XUtility::") + method + ": the archive is refused: " + reason);
            return refuseEntry (limit, reason);
        }

        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (index));

        if (in == nullptr)
            return refuseEntry (limit, describe ((size_t) index) + "cannot be read");

        if (block.getSize() < (size_t) length)
            block.setSize ((size_t) length);

        if (in->read (block.getData(), (int) length) != (int) length)
            return refuseEntry (limit, describe ((size_t) index) + "is cut short");

        return true;
    }
}

bool XUtility::XisZipData (const void* data, size_t size)
{
    try
    {
        const auto archive = openArchive (data, size, "XisZipData");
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
        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
            return names;

        if (const auto archive = openArchive (bytes.getData(), bytes.getSize(), "XgetZipFileNames"))
            for (int i = 0; i < archive->getNumEntries(); ++i)
                if (const auto* entry = archive->getEntry (i))
                    names.add (entry->filename);
    }
    catch (...)
    {
    }

    return names;
}

bool XUtility::XunzipBinaryData (const void* data, size_t size, const juce::File& folder, juce::int64 mostBytes)
{
    try
    {
        std::vector<RawEntryNames::Name> entries;
        const auto archive = openArchive (data, size, "XunzipBinaryData", true, &entries);

        // Bytes that are no archive would otherwise "unpack" to nothing and
        // look like a success to the download threads.
        if (archive == nullptr || archive->getNumEntries() == 0 || folder.getFullPathName().isEmpty())
            return false;

        if (const auto refusal = checkUnpackable (*archive, entries, size, folder, mostBytes); refusal.isNotEmpty())
        {
            XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipBinaryData: the archive is refused: " + refusal);
            return false;
        }

        // Unpacked beside the target, on the same file system, so that the
        // moves into place are renames and a cut archive touches nothing.
        const auto parent = folder.getParentDirectory();
        const auto staging = parent.getNonexistentChildFile ("." + folder.getFileName() + "-unpacking", {}, false);
        const auto aside = parent.getNonexistentChildFile ("." + folder.getFileName() + "-replaced", {}, false);

        if (! parent.createDirectory().wasOk() || ! staging.createDirectory().wasOk())
            return false;

        struct Cleanup
        {
            ~Cleanup()
            {
                staging.deleteRecursively (false);

                if (! keepAside)
                    aside.deleteRecursively (false);
            }

            const juce::File& staging;
            const juce::File& aside;
            bool keepAside = false;
        } cleanup { staging, aside };

        // The bytes written are counted too, all entries together: the bound
        // holds by what was written, whatever a header said.
        auto bytesLeft = juce::jmin (mostBytes, largestUnpackOfArchive (size, entries.size()));

        for (int i = 0; i < archive->getNumEntries(); ++i)
        {
            const auto failure = unpackZipEntry (*archive, i, entries[(size_t) i].crc, staging, bytesLeft);

            if (failure.isNotEmpty())
            {
                XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipBinaryData: the archive is refused: " + failure);
                return false;
            }
        }

        if (! aside.createDirectory().wasOk())
            return false;

        ZipMoveIntoPlace move (staging, folder, aside);

        if (! move.run())
        {
            cleanup.keepAside = ! move.allPutBack();
            XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipBinaryData: cannot move the unpacked files into " + folder.getFullPathName());
            return false;
        }

        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool XUtility::XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& block, const XUnzipLimit& limit)
{
    try
    {
        const auto archive = openArchive (data, size, "XunzipMemoryToMemory", false, nullptr, limit.refusal);

        if (archive == nullptr)
            return false;

        if (archive->getNumEntries() == 0)
            return refuseEntry (limit, "it is no zip archive, or one without entries");

        return readEntry (*archive, size, 0, block, limit, "XunzipMemoryToMemory");
    }
    catch (...)
    {
        return refuseEntry (limit, "it cannot be read");
    }
}

bool XUtility::XunzipIndividualFileMemoryToMemory (const void* data, size_t size,
                                                   const juce::String& name,
                                                   juce::MemoryBlock& block,
                                                   const XUnzipLimit& limit)
{
    try
    {
        const auto archive = openArchive (data, size, "XunzipIndividualFileMemoryToMemory", false, nullptr, limit.refusal);

        if (archive == nullptr)
            return false;

        const auto index = archive->getIndexOfFileName (name, false);

        if (index < 0)
            return refuseEntry (limit, "it holds no entry " + name);

        return readEntry (*archive, size, index, block, limit, "XunzipIndividualFileMemoryToMemory");
    }
    catch (...)
    {
        return refuseEntry (limit, "it cannot be read");
    }
}
