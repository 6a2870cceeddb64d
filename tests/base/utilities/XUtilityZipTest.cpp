/*
 * Builds zip archives in memory and feeds them to the XUtility zip functions, checking what they
 * return, what they log and what they leave on disk. Archives come from the framework's builder or
 * are written field by field, and reach the readers as a pointer and a size, or as a file where
 * names are listed. Refusal tests mostly pair the false result with a look at the folder, since a
 * refused archive must leave nothing behind. The tests share constants and helpers but no changing
 * state. Where a message matters, the log capture is constructed before the call that should write
 * it.
 */
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    // Input for buildZip. A name ending in a slash with empty content stands for a folder, as
    // "emptydir/" does further down.
    struct Entry
    {
        juce::String name;
        juce::String content;
    };

    // Entries keep the order of the list, which tests rely on when they speak of the first entry
    // or of "entry 2". Compression 0 stores the content unchanged, so a test can find it in the
    // raw bytes; 9 deflates as hard as possible. The fixed time keeps the result independent of
    // the clock.
    juce::MemoryBlock buildZip (const std::vector<Entry>& entries, int compression = 0)
    {
        juce::ZipFile::Builder builder;

        // The builder takes ownership of the stream, hence the bare new. It reads the stream
        // later, in writeToStream, so the stream is told to keep its own copy of the text. Months
        // count from 0 in juce::Time, which makes this 1 January.
        for (const auto& e : entries)
            builder.addEntry (new juce::MemoryInputStream (e.content.toRawUTF8(), e.content.getNumBytesAsUTF8(), true),
                              compression, e.name, juce::Time (2024, 0, 1, 0, 0));

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    // Stored entries written byte by byte, for what the builder cannot make: a
    // symbolic-link entry, or a header that claims more bytes than it carries.
    struct RawEntry
    {
        // A std::string because juce::String holds text, while some tests need names that are not
        // valid UTF-8 or that contain a zero byte.
        std::string name;                 // stored byte for byte
        juce::String content;
        // For an entry marked as made on Unix, the upper 16 bits hold the file mode, including the
        // file type.
        juce::uint32 externalAttributes = 0;
        // Goes into the compressed and the uncompressed size of both headers, while the real
        // content is still what gets written: 100000 with "only a few bytes" promises 100000 bytes
        // and delivers 16. It is 64 bits wide so that -1 stays distinct from the claim 0xFFFFFFFF.
        juce::int64 claimedSize = -1;     // -1: the content's real size
    };

    // Writes a local header, name and content per entry into one stream while collecting the
    // matching directory records in a second, then appends the directory and the end record. An
    // empty list gives a bare end record of 22 bytes. The stream's writeShort and writeInt are
    // little-endian, as the zip format requires.
    juce::MemoryBlock craftZip (const std::vector<RawEntry>& entries)
    {
        juce::MemoryOutputStream out, directory;

        // The local header and the directory record share this run of fields, from the method to
        // the extra length. Writing both through one function keeps them in agreement, even about
        // a false size.
        auto writeSizesAndName = [] (juce::MemoryOutputStream& s, const RawEntry& e, juce::uint32 size)
        {
            s.writeShort (0);                                 // stored
            s.writeShort (0);                                 // time
            // A DOS date has the day in the low five bits and the month above them: month 1 is
            // 0x20, plus day 1 gives 0x21, and year bits of zero mean 1980. A plain 0 would name
            // month 0 and day 0.
            s.writeShort (0x21);                              // date: 1980-01-01
            // The checksum covers the real content even when the size is a false claim. It has to
            // be right, because unpacking verifies it and one crafted archive below must unpack
            // successfully.
            s.writeInt ((int) ~XUtility::XcalculateCRC32 (0, (const unsigned char*) e.content.toRawUTF8(),
                                                          (int) e.content.getNumBytesAsUTF8()));
            s.writeInt ((int) size);                          // compressed
            s.writeInt ((int) size);                          // uncompressed
            s.writeShort ((short) e.name.size());
            s.writeShort (0);                                 // extra field
        };

        for (const auto& e : entries)
        {
            // Taken before the local header is written, since the directory record has to point at
            // that header's signature.
            const auto offset = (juce::uint32) out.getPosition();
            const auto size = (juce::uint32) (e.claimedSize >= 0 ? e.claimedSize
                                                                 : (juce::int64) e.content.getNumBytesAsUTF8());

            // Signature, version needed and flags. With the shared fields this makes the 30 fixed
            // bytes that precede the name. Flags of 0 mean that the sizes stand in the header
            // itself and not in a descriptor after the data.
            out.writeInt (0x04034b50);
            out.writeShort (10);
            out.writeShort (0);
            writeSizesAndName (out, e, size);
            out.write (e.name.data(), e.name.size());
            out.write (e.content.toRawUTF8(), e.content.getNumBytesAsUTF8());

            // The directory record has 46 fixed bytes before the name. sharedStreamZip depends on
            // the same layout when it copies parts of a record.
            directory.writeInt (0x02014b50);
            // The high byte 3 means Unix. Without it the upper half of the external attributes
            // would not count as a Unix mode, and the symbolic-link entries would be ordinary
            // files.
            directory.writeShort (0x0314);                    // made on Unix
            directory.writeShort (10);
            directory.writeShort (0);
            writeSizesAndName (directory, e, size);
            directory.writeShort (0);                         // comment
            directory.writeShort (0);                         // disk
            directory.writeShort (0);                         // internal attributes
            directory.writeInt ((int) e.externalAttributes);
            directory.writeInt ((int) offset);
            directory.write (e.name.data(), e.name.size());
        }

        // Must be read before the directory is appended, because the end record gives the position
        // where the directory starts.
        const auto directoryStart = (juce::uint32) out.getPosition();
        out << directory.getMemoryBlock();

        // End record: signature, two disk numbers, the entry count for this disk and in total,
        // directory size, directory offset, and a comment length of 0. With no comment the record
        // is exactly the last 22 bytes of the archive.
        out.writeInt (0x06054b50);
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) entries.size());
        out.writeShort ((short) entries.size());
        out.writeInt ((int) directory.getDataSize());
        out.writeInt ((int) directoryStart);
        out.writeShort (0);
        return out.getMemoryBlock();
    }

    // The upper half, 0xA1FF, is the Unix mode 0120777 in octal: type symbolic link, with all
    // permissions set.
    constexpr juce::uint32 symbolicLinkAttributes = 0xA1FF0000;

    // The callers' limits are tested on their own; elsewhere any entry goes.
    const XUtility::XUnzipLimit anySize { INT_MAX, "any entry" };

    /** An archive of copies entries that all point at one stream, the
        deflated form of bytes bytes of one character: each entry unpacks the
        whole stream again. 4,096 entries of 256 KiB make 250 KB a gigabyte. */
    juce::MemoryBlock sharedStreamZip (int bytes, int copies)
    {
        // The single entry supplies the deflated stream and a valid directory record, which serves
        // as the template for the copies.
        const auto one = buildZip ({ { "shared.bin", juce::String::repeatedString ("0", bytes) } }, 9);
        const auto* raw = static_cast<const juce::uint8*> (one.getData());

        // The end record is the last 22 bytes: the one entry's header follows the stream.
        const auto directoryAt = (size_t) juce::ByteOrder::littleEndianInt (raw + one.getSize() - 22 + 16);
        juce::MemoryOutputStream out, directory;
        // Keeps everything before the old directory, so the local header and the stream are
        // present once, however many copies follow.
        out.write (raw, directoryAt);

        for (int i = 0; i < copies; ++i)
        {
            // Padding gives distinct names of equal length up to 9999, such as "shared-0007.bin"
            // with 15 characters. Each directory record then takes 46 + 15 = 61 bytes, and 4,096
            // of them come to 249,856 bytes.
            const auto name = "shared-" + juce::String (i).paddedLeft ('0', 4) + ".bin";
            // The first 28 bytes run from the signature to the uncompressed size. The three length
            // fields that follow are written anew, and the 12 bytes from position 34 complete the
            // record with the unchanged offset of the one local header.
            directory.write (raw + directoryAt, 28);
            directory.writeShort ((short) name.length());
            directory.writeShort (0);                      // no extra field
            directory.writeShort (0);                      // no comment
            directory.write (raw + directoryAt + 34, 12);     // disk, attributes, the stream's offset
            directory << name;
        }

        const auto directoryStart = (int) out.getPosition();
        out << directory.getMemoryBlock();
        out.writeInt (0x06054b50);
        out.writeShort (0);
        out.writeShort (0);
        // The count is a 16-bit field, so copies must stay below 65536.
        out.writeShort ((short) copies);
        out.writeShort ((short) copies);
        out.writeInt ((int) directory.getDataSize());
        out.writeInt (directoryStart);
        out.writeShort (0);
        return out.getMemoryBlock();
    }

    // Copies the first size bytes. The size must not exceed the block's own, because the data is
    // read straight from its memory.
    juce::MemoryBlock truncated (const juce::MemoryBlock& block, size_t size)
    {
        return juce::MemoryBlock (block.getData(), size);
    }

    // Counts folders as well as files, at every depth. A symbolic link is listed as itself and not
    // entered, so what lies behind a link never mixes into the count.
    juce::Array<juce::File> everythingIn (const juce::File& folder)
    {
        return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);
    }
}

TEST (XUtilityZipTest, BytesThatAreNoArchiveAreRefusedEverywhere)
{
    const auto good = buildZip ({ { "a.txt", "alpha" } });
    const juce::String text ("This is a plain text file, not an archive.\n");

    struct Row { const char* what; juce::MemoryBlock bytes; };

    // Cutting 10 bytes leaves 12 of the 22 in the end record: its signature is still there, but
    // the record is incomplete. Thirty bytes are the fixed part of the first local header, and
    // four are just its signature.
    const Row rows[] =
    {
        { "empty",              {} },
        { "text",               juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) },
        { "no entries",         craftZip ({}) },
        { "cut before the end", truncated (good, good.getSize() - 10) },
        { "header only",        truncated (good, 30) },
        { "four bytes",         truncated (good, 4) },
    };

    for (const auto& row : rows)
    {
        // A fresh block and folder per row, so that nothing from one row can hide or cause a
        // failure in the next.
        juce::MemoryBlock out;
        XTestFolder folder;

        EXPECT_FALSE (XUtility::XisZipData (row.bytes.getData(), row.bytes.getSize())) << row.what;
        EXPECT_FALSE (XUtility::XunzipMemoryToMemory (row.bytes.getData(), row.bytes.getSize(), out, anySize)) << row.what;
        EXPECT_FALSE (XUtility::XunzipIndividualFileMemoryToMemory (row.bytes.getData(), row.bytes.getSize(), "a.txt", out, anySize)) << row.what;
        EXPECT_FALSE (XUtility::XunzipBinaryData (row.bytes.getData(), row.bytes.getSize(), folder.folder())) << row.what;
        EXPECT_TRUE (everythingIn (folder.folder()).isEmpty()) << row.what;
    }

    // A null pointer is refused even with a size that is not zero. The intact archive on the next
    // line is the counterpart: it shows that the cut rows above fail because of the cut.
    EXPECT_FALSE (XUtility::XisZipData (nullptr, 100));
    EXPECT_TRUE (XUtility::XisZipData (good.getData(), good.getSize()));
}

// The return values are ignored on purpose, as some damaged archives may still be readable. What
// counts is that each call returns and that no file appears outside the target. The fixed seed
// repeats the same damage on every run, so a failure can be reproduced.
TEST (XUtilityZipTest, GarbageNeverCrashes)
{
    // Random bytes in a real archive make the reader follow nonsense offsets,
    // sizes and counts; it must come back with a refusal or a short result.
    // The bytes stay below 0x80 only so that entry names remain valid UTF-8
    // and the framework's debug assertion on names stays quiet; sizes and
    // offsets still take wild values.
    juce::Random random (4711);
    XTestFolder folder;

    for (int round = 0; round < 100; ++round)
    {
        // Even rounds store the entries and odd rounds deflate them, so the damage also reaches
        // the decompressor.
        auto bytes = buildZip ({ { "a.txt", "alpha" }, { "dir/b.txt", "beta beta" } }, round % 2 == 0 ? 0 : 9);
        auto* raw = static_cast<juce::uint8*> (bytes.getData());

        // Eight writes at random positions with values from 0 to 127. A position can be hit twice
        // or receive the value it already had, so a round may change fewer than eight bytes.
        for (int flips = 0; flips < 8; ++flips)
            raw[random.nextInt ((int) bytes.getSize())] = (juce::uint8) random.nextInt (128);

        juce::MemoryBlock out;
        XUtility::XisZipData (bytes.getData(), bytes.getSize());
        XUtility::XunzipMemoryToMemory (bytes.getData(), bytes.getSize(), out, anySize);
        XUtility::XunzipIndividualFileMemoryToMemory (bytes.getData(), bytes.getSize(), "dir/b.txt", out, anySize);
        // The target is not cleared between rounds, so files from readable archives may pile up
        // there. The check below still holds: everything in the folder must equal the contents of
        // the target plus the target itself, once it exists.
        XUtility::XunzipBinaryData (bytes.getData(), bytes.getSize(), folder.file ("target"));

        // Whatever was unpacked stayed inside the target.
        EXPECT_EQ (everythingIn (folder.folder()).size(), everythingIn (folder.file ("target")).size()
                                                          + (folder.file ("target").isDirectory() ? 1 : 0));
    }
}

// The names come back in the order of the entries and not sorted: "Third" stays last, though
// sorting would move it by case or by letter.
TEST (XUtilityZipTest, EntryNamesOfAFileInArchiveOrder)
{
    XTestFolder folder;
    const auto zip = buildZip ({ { "first.txt", "1" }, { "dir/second.bin", "22" }, { "Third", "333" } });

    auto archive = folder.file ("package.zip");
    archive.replaceWithData (zip.getData(), zip.getSize());

    EXPECT_EQ (XUtility::XgetZipFileNames (archive), juce::StringArray ({ "first.txt", "dir/second.bin", "Third" }));

    auto textFile = folder.file ("notes.txt");
    textFile.replaceWithText ("no archive");

    // A text file, a missing file, a folder and an empty juce::File all give an empty list. A
    // caller cannot tell these cases apart, or tell them from a refused archive.
    EXPECT_TRUE (XUtility::XgetZipFileNames (textFile).isEmpty());
    EXPECT_TRUE (XUtility::XgetZipFileNames (folder.file ("missing.zip")).isEmpty());
    EXPECT_TRUE (XUtility::XgetZipFileNames (folder.folder()).isEmpty());
    EXPECT_TRUE (XUtility::XgetZipFileNames (juce::File()).isEmpty());
}

// XunzipMemoryToMemory reads the first entry and no other. It enlarges the block when needed but
// does not shrink it, so a caller who passes a larger block cannot learn the entry's length from
// the block's size.
TEST (XUtilityZipTest, FirstEntryIntoMemory)
{
    const juce::String hundred = juce::String::repeatedString ("0123456789", 10);
    const auto zip = buildZip ({ { "data.bin", hundred }, { "other.bin", "x" } });

    // A larger block keeps its size and its tail.
    juce::MemoryBlock block (500);
    // The filler makes stray writes visible. The entry has 100 bytes, so index 100 is the first
    // byte that must still be 0xEE and index 499 the last.
    block.fillWith (0xEE);

    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (zip.getData(), zip.getSize(), block, anySize));
    EXPECT_EQ (block.getSize(), 500u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), 100), hundred);
    EXPECT_EQ ((juce::uint8) block[100], 0xEE);
    EXPECT_EQ ((juce::uint8) block[499], 0xEE);

    // A smaller block grows to the entry; compression makes no difference.
    const auto big = juce::String::repeatedString ("compressible ", 10000);
    const auto packed = buildZip ({ { "big.txt", big } }, 9);
    juce::MemoryBlock grown (3);

    // Makes sure that the entry really was deflated; otherwise the comparison below would say
    // nothing about compression.
    ASSERT_LT (packed.getSize(), (size_t) big.length());
    // The block must grow from 3 bytes to exactly the 130,000 of the entry, because toString in
    // the next check takes in the whole block.
    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (packed.getData(), packed.getSize(), grown, anySize));
    EXPECT_EQ (grown.toString(), big);

    // An empty first entry is refused even when a later one holds data.
    const auto emptyFirst = buildZip ({ { "empty.txt", "" }, { "full.txt", "data" } });
    juce::MemoryBlock out;
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (emptyFirst.getData(), emptyFirst.getSize(), out, anySize));

    // A header that claims more than the archive carries is a short read.
    const auto lying = craftZip ({ { "short.bin", "only a few bytes", 0, 100000 } });
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (lying.getData(), lying.getSize(), out, anySize));

    // A claim that no archive of this size could unpack to is refused before
    // the block is enlarged to it.
    const auto absurd = craftZip ({ { "huge.bin", "tiny", 0, 2000000000 } });
    // Starts with size 0 and is passed to both readers, so a size of 0 at the end proves that
    // neither enlarged it before refusing.
    juce::MemoryBlock untouched;
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (absurd.getData(), absurd.getSize(), untouched, anySize));
    EXPECT_FALSE (XUtility::XunzipIndividualFileMemoryToMemory (absurd.getData(), absurd.getSize(), "huge.bin", untouched, anySize));
    EXPECT_EQ (untouched.getSize(), 0u);
}

TEST (XUtilityZipTest, AnEntryOverTheCallersLimitIsRefusedBeforeItIsAllocated)
{
    // Four MiB of zeros deflate to a few KiB: a small archive may claim a
    // thousand times its size.
    const juce::String zeros = juce::String::repeatedString ("0", 4 * 1024 * 1024);
    const auto bomb = buildZip ({ { "firmware.bin", zeros }, { "second.bin", zeros } }, 9);
    // Two entries of 4 MiB in less than 64 KiB are a ratio above 128 to 1, yet the claim is true.
    // It is therefore the caller's limit that refuses the entry, and not the check for claims that
    // are impossible for the archive's size.
    ASSERT_LT (bomb.getSize(), (size_t) 65536);

    // The text becomes the end of the logged message, so it has to read well after "more than the
    // 1048576 of".
    const XUtility::XUnzipLimit oneMiB { 1024 * 1024, "a firmware image" };

    // Both readers must apply the limit to the entry they are about to read: the first entry
    // without a name, the second when "second.bin" is asked for. Messages count entries from 1, so
    // the expected numbers are 1 and 2.
    for (const bool byName : { false, true })
    {
        XLogCapture log;
        juce::MemoryBlock untouched;
        const bool read = byName ? XUtility::XunzipIndividualFileMemoryToMemory (bomb.getData(), bomb.getSize(), "second.bin", untouched, oneMiB)
                                 : XUtility::XunzipMemoryToMemory (bomb.getData(), bomb.getSize(), untouched, oneMiB);
        EXPECT_FALSE (read) << byName;
        EXPECT_EQ (untouched.getSize(), 0u) << byName;
        EXPECT_TRUE (log.contains (juce::String (byName ? "XUtility::XunzipIndividualFileMemoryToMemory" : "XUtility::XunzipMemoryToMemory")
                                   + ": the archive is refused: entry " + (byName ? "2" : "1")
                                   + " unpacks to 4194304 bytes, more than the 1048576 of a firmware image")) << log.text();
    }

    // At the limit it is read whole.
    juce::MemoryBlock whole;
    // The limit is inclusive: 4,194,304 bytes pass a limit of 4,194,304.
    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (bomb.getData(), bomb.getSize(), whole, { 4 * 1024 * 1024, "a firmware image" }));
    EXPECT_EQ (whole.getSize(), (size_t) 4 * 1024 * 1024);
}

// A name matches by its full path and by case, and the first of two equal names wins:
// "dir/Second.bin" gives "two" and not "duplicate". Neither the bare file name nor an empty name
// finds anything.
TEST (XUtilityZipTest, NamedEntryIntoMemoryMatchesExactly)
{
    const auto zip = buildZip ({ { "first.txt", "one" }, { "dir/Second.bin", "two" }, { "dir/Second.bin", "duplicate" } });

    struct Row { const char* name; bool found; const char* content; };

    const Row rows[] =
    {
        { "dir/Second.bin", true,  "two" },
        { "first.txt",      true,  "one" },
        { "dir/second.bin", false, "" },
        { "Second.bin",     false, "" },
        { "missing",        false, "" },
        { "",               false, "" },
    };

    for (const auto& row : rows)
    {
        juce::MemoryBlock block;
        EXPECT_EQ (XUtility::XunzipIndividualFileMemoryToMemory (zip.getData(), zip.getSize(), row.name, block, anySize), row.found) << row.name;

        // Content is compared for names that are found; what the block holds after a miss is left
        // open here.
        if (row.found)
        {
            EXPECT_EQ (block.toString(), row.content) << row.name;
        }
    }
}

TEST (XUtilityZipTest, UnpackCreatesFoldersAndReplacesFiles)
{
    XTestFolder folder;
    const auto target = folder.file ("target");
    // create() also makes the missing parent folder, so the target exists before the unpack.
    target.getChildFile ("a.txt").create();
    // The old text is longer than the new one, so that writing over it without cutting the file
    // would show up as "new content that is longer".
    target.getChildFile ("a.txt").replaceWithText ("old content that is longer");

    // "sub/deeper" has no entry of its own, so the unpack has to create the parents of a file. The
    // trailing slash marks "emptydir/" as a folder, which must appear although it holds nothing.
    const auto zip = buildZip ({ { "a.txt", "new" }, { "sub/deeper/b.txt", "bee" }, { "emptydir/", "" } }, 6);

    ASSERT_TRUE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), target));
    EXPECT_EQ (XreadFileText (target.getChildFile ("a.txt")), "new");
    EXPECT_EQ (XreadFileText (target.getChildFile ("sub/deeper/b.txt")), "bee");
    EXPECT_TRUE (target.getChildFile ("emptydir").isDirectory());
}

TEST (XUtilityZipTest, UnpackRefusesEntriesThatLeaveTheFolder)
{
    XTestFolder folder;
    const auto outside = folder.file ("outside");
    outside.createDirectory();

    struct Row { const char* what; juce::MemoryBlock zip; };

    // Each archive puts a harmless entry first, which would land if entries were checked one at a
    // time while writing. "sub/../escaped.txt" would end up inside the target and is refused all
    // the same: the rule is about the ".." part and not about where the path leads. The symbolic
    // link's content is the path it points to.
    const Row rows[] =
    {
        { "parent",             buildZip ({ { "ok.txt", "ok" }, { "../escaped.txt", "x" } }) },
        { "deep parent",        buildZip ({ { "ok.txt", "ok" }, { "sub/../../escaped.txt", "x" } }) },
        { "parent inside",      buildZip ({ { "ok.txt", "ok" }, { "sub/../escaped.txt", "x" } }) },
        { "backslash parent",   buildZip ({ { "ok.txt", "ok" }, { "..\\escaped.txt", "x" } }) },
        { "absolute",           buildZip ({ { "ok.txt", "ok" }, { outside.getChildFile ("escaped.txt").getFullPathName(), "x" } }) },
        { "backslash absolute", buildZip ({ { "ok.txt", "ok" }, { "\\escaped.txt", "x" } }) },
        { "home",               buildZip ({ { "ok.txt", "ok" }, { "~/escaped.txt", "x" } }) },
        { "drive",              buildZip ({ { "ok.txt", "ok" }, { "C:/escaped.txt", "x" } }) },
        { "symbolic link",      craftZip ({ { "ok.txt", "ok" }, { "link", outside.getFullPathName(), symbolicLinkAttributes } }) },
    };

    for (const auto& row : rows)
    {
        const auto target = folder.file ("target");
        target.deleteRecursively();
        target.createDirectory();

        // These archives are well formed, so XisZipData accepts them. The refusal belongs to
        // unpacking, and a caller must not take a true result here as permission to unpack.
        EXPECT_TRUE (XUtility::XisZipData (row.zip.getData(), row.zip.getSize())) << row.what;
        EXPECT_FALSE (XUtility::XunzipBinaryData (row.zip.getData(), row.zip.getSize(), target)) << row.what;

        // Checked before anything is written: not even the harmless entry lands.
        EXPECT_TRUE (everythingIn (target).isEmpty()) << row.what;
        EXPECT_TRUE (everythingIn (outside).isEmpty()) << row.what;
        // From the target, "../escaped.txt" would land in the test folder itself, beside the
        // target.
        EXPECT_FALSE (folder.file ("escaped.txt").exists()) << row.what;
    }
}

// Here the archive's names are harmless and the danger is already on disk: "link" in the target
// points at the outside folder, so a path that looks local would write through it.
TEST (XUtilityZipTest, UnpackDoesNotFollowALinkInTheFolder)
{
    XTestFolder folder;
    const auto outside = folder.file ("outside");
    const auto target = folder.file ("target");
    outside.createDirectory();
    target.createDirectory();
    // The receiver is what the link points to, and the argument is the link that gets made. This
    // has to be an ASSERT: without the link, the unpack would simply create a folder named "link"
    // and the test would prove nothing.
    ASSERT_TRUE (outside.createSymbolicLink (target.getChildFile ("link"), true));

    const auto zip = buildZip ({ { "link/escaped.txt", "x" } });

    EXPECT_FALSE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), target));
    EXPECT_FALSE (outside.getChildFile ("escaped.txt").exists());
}

TEST (XUtilityZipTest, EntryNamesAreCheckedAsBytesBeforeAnyPathIsMade)
{
    // A name that is no UTF-8 gives a string that the framework's path
    // functions overrun (File::isAChildOf recursed until the stack was gone);
    // such an archive is refused by every reader, before anything is written.
    struct Row { const char* what; std::string name; const char* reason; };

    // Examples of the bytes: C0 AE is an overlong form of a dot, ED A0 80 encodes the surrogate
    // U+D800, and F4 90 80 80 would be U+110000. The last row passes its length, 6 + 1 + 4 = 11,
    // because a string made from the bare literal would end at the zero byte and become plain
    // "ok.txt".
    const Row malformed[] =
    {
        { "lead byte before a slash", "a\xE2/b",             "has a name that is not UTF-8" },
        { "cut inside a character", "a\xE2\x82",             "has a name that is not UTF-8" },
        { "lone lead byte",         "\xC3",                  "has a name that is not UTF-8" },
        { "overlong dots",          "\xC0\xAE\xC0\xAE/x",     "has a name that is not UTF-8" },
        { "surrogate",              "\xED\xA0\x80.txt",       "has a name that is not UTF-8" },
        { "beyond U+10FFFF",        "\xF4\x90\x80\x80",       "has a name that is not UTF-8" },
        { "stray continuation",     "dir/\x80",              "has a name that is not UTF-8" },
        { "zero byte",              std::string ("ok.txt\0../x", 11), "has a zero byte in its name" },
    };

    for (const auto& row : malformed)
    {
        XLogCapture log;
        XTestFolder folder;
        // The bad name belongs to the second entry, while the memory readers below ask for the
        // first. They must refuse anyway, which shows that every name in the directory is checked
        // and not just that of the entry being read.
        const auto zip = craftZip ({ { "ok.txt", "ok" }, { row.name, "x" } });
        juce::MemoryBlock out;

        EXPECT_FALSE (XUtility::XisZipData (zip.getData(), zip.getSize())) << row.what;
        EXPECT_FALSE (XUtility::XunzipMemoryToMemory (zip.getData(), zip.getSize(), out, anySize)) << row.what;
        EXPECT_FALSE (XUtility::XunzipIndividualFileMemoryToMemory (zip.getData(), zip.getSize(), "ok.txt", out, anySize)) << row.what;
        EXPECT_FALSE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), folder.folder())) << row.what;
        EXPECT_TRUE (everythingIn (folder.folder()).isEmpty()) << row.what;

        // Written after the check for an empty folder, because the archive file itself would
        // otherwise be counted there.
        const auto file = folder.file ("package.zip");
        file.replaceWithData (zip.getData(), zip.getSize());
        EXPECT_TRUE (XUtility::XgetZipFileNames (file).isEmpty()) << row.what;

        // The function's name in the expected text ties the message to the unpack, as the same log
        // also covers the other readers' calls.
        EXPECT_TRUE (log.contains (juce::String ("XUtility::XunzipBinaryData: the archive is refused: entry 2 ") + row.reason))
            << row.what << ": " << log.text();
    }

    // Names that are sound text but no place to unpack to: the archive can be
    // read, but not unpacked.
    const Row unsafe[] =
    {
        { "empty",                 "",                 "has no name" },
        { "parent",                "..",               "leads out of the folder with \"..\"" },
        { "parent at the end",     "sub/..",           "leads out of the folder with \"..\"" },
        { "backslash parents",     "a\\..\\..\\x",     "leads out of the folder with \"..\"" },
        { "mixed separators",      "a/..\\x",          "leads out of the folder with \"..\"" },
        { "absolute",              "/tmp/x",           "has an absolute path" },
        { "backslash absolute",    "\\\\server\\x",    "has an absolute path" },
        { "drive",                 "c:x",              "has an absolute path" },
        { "home",                  "~x",               "has an absolute path" },
    };

    // The memory readers accept these archives because they make no path from a name;
    // XunzipBinaryData does and must refuse. Backslashes count as separators on every platform, so
    // "a/..\x" contains a parent part, and "c:x" counts as absolute without any slash.
    for (const auto& row : unsafe)
    {
        XLogCapture log;
        XTestFolder folder;
        const auto zip = craftZip ({ { "ok.txt", "ok" }, { row.name, "x" } });
        juce::MemoryBlock out;

        EXPECT_TRUE (XUtility::XisZipData (zip.getData(), zip.getSize())) << row.what;
        EXPECT_TRUE (XUtility::XunzipMemoryToMemory (zip.getData(), zip.getSize(), out, anySize)) << row.what;
        EXPECT_FALSE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), folder.folder())) << row.what;
        EXPECT_TRUE (everythingIn (folder.folder()).isEmpty()) << row.what;
        EXPECT_TRUE (log.contains (juce::String ("XUtility::XunzipBinaryData: the archive is refused: entry 2 ") + row.reason))
            << row.what << ": " << log.text();
    }

    // Dots that are no parent part are fine.
    XTestFolder folder;
    const auto zip = craftZip ({ { "./a..b/...", "dots" } });
    // Parts are compared whole and not searched for two dots, so "a..b" and "..." are ordinary
    // names. The leading "." part drops out of the path.
    ASSERT_TRUE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), folder.folder()));
    EXPECT_EQ (XreadFileText (folder.folder().getChildFile ("a..b/...")), "dots");
}

TEST (XUtilityZipTest, NamesAreCheckedInTheDirectoryTheFrameworkReads)
{
    // An end record that points just past the directory's first signature is
    // corrected by the framework; the names checked must be the ones it reads.
    const auto shiftDirectory = [] (juce::MemoryBlock zip)
    {
        // The directory offset starts at byte 16 of the 22-byte end record, which is 6 bytes
        // before the end: four for the field and two for the comment length. The block was taken
        // by value, so the caller's archive is not changed.
        auto* offsetField = static_cast<juce::uint8*> (zip.getData()) + zip.getSize() - 6;
        // Four bytes are the length of one signature, so the offset now points just behind the
        // first one.
        const auto shifted = juce::ByteOrder::littleEndianInt (offsetField) + 4;

        for (int i = 0; i < 4; ++i)
            offsetField[i] = (juce::uint8) (shifted >> (8 * i));

        return zip;
    };

    // Both archives are shifted in the same way and differ in the second entry. That the sound one
    // is accepted shows that the other is refused for its name and not for the shifted offset.
    const auto sound = shiftDirectory (craftZip ({ { "good.txt", "g" }, { "fine", "f" } }));
    const auto broken = shiftDirectory (craftZip ({ { "good.txt", "g" }, { "bad\xC3", "b" } }));

    EXPECT_TRUE (XUtility::XisZipData (sound.getData(), sound.getSize()));
    EXPECT_FALSE (XUtility::XisZipData (broken.getData(), broken.getSize()));
}

TEST (XUtilityZipTest, AFailedUnpackLeavesTheTargetAsItWas)
{
    // Every archive below holds a good "a.txt" first, so that an unpack
    // straight into the target would already have replaced the old one.
    XTestFolder folder;
    const auto outside = folder.file ("outside");
    outside.createDirectory();

    // Stored and not deflated, so that the text of "sub/b.txt" can be found and altered in the raw
    // bytes below.
    const auto good = buildZip ({ { "a.txt", "new" }, { "sub/b.txt", "beta beta beta" } });

    auto flipped = good;
    {
        const juce::String beta ("beta beta beta");
        auto* raw = static_cast<char*> (flipped.getData());
        // The length is passed because an archive contains zero bytes, at which a plain C string
        // would end.
        const auto at = std::string (raw, flipped.getSize()).find (beta.toStdString());
        ASSERT_NE (at, std::string::npos);
        // Changes one letter and no length, so the headers stay consistent and the checksum alone
        // can reveal the damage. This row gets past the directory checks and fails during
        // unpacking.
        raw[at] = 'B';
    }

    // A null logged text means that the row makes no demand on the message.
    struct Row { const char* what; juce::MemoryBlock zip; const char* logged; };

    // The 4 GB claim, 0xFFFFFFFF, is the largest that the 32-bit field can hold and would be -1 if
    // read as a signed int, so a signed comparison could let it pass. Cutting 30 bytes removes the
    // whole end record and 8 bytes of the directory.
    const Row rows[] =
    {
        { "parent",          buildZip ({ { "a.txt", "new" }, { "../Settings.xml", "x" } }), "leads out of the folder" },
        { "absolute",        buildZip ({ { "a.txt", "new" }, { outside.getChildFile ("x.txt").getFullPathName(), "x" } }), "has an absolute path" },
        { "symbolic link",   craftZip ({ { "a.txt", "new" }, { "link", outside.getFullPathName(), symbolicLinkAttributes } }),
                             "the archive is refused: entry 2 is a symbolic link" },
        // Refused from the directory, before anything is unpacked.
        { "entry too large", craftZip ({ { "a.txt", "new" }, { "b.txt", "only a few bytes", 0, 1000 } }),
                             "the archive is refused: entry 2 claims more bytes than the archive can hold" },
        { "entry of 4 GB",   craftZip ({ { "a.txt", "" }, { "b.txt", "only a few bytes", 0, 0xFFFFFFFF } }),
                             "the archive is refused: entry 2 claims more bytes than the archive can hold" },
        { "damaged entry",   flipped,                                                       "entry 2 fails its checksum" },
        { "archive cut",     truncated (good, good.getSize() - 30),                        nullptr },
        { "no archive",      truncated (good, 40),                                         nullptr },
    };

    for (const auto& row : rows)
    {
        const auto target = folder.file ("target");
        target.deleteRecursively();
        // Creating "sub" creates the target as well, so each row starts from the same three items:
        // "sub", "a.txt" and "keep.txt".
        target.getChildFile ("sub").createDirectory();
        target.getChildFile ("a.txt").replaceWithText ("old a");
        target.getChildFile ("keep.txt").replaceWithText ("kept");

        XLogCapture log;
        EXPECT_FALSE (XUtility::XunzipBinaryData (row.zip.getData(), row.zip.getSize(), target)) << row.what;

        EXPECT_EQ (XreadFileText (target.getChildFile ("a.txt")), "old a") << row.what;
        EXPECT_EQ (XreadFileText (target.getChildFile ("keep.txt")), "kept") << row.what;
        // Three items as before; a stray "sub/b.txt" from the unpack would be the fourth.
        EXPECT_EQ (everythingIn (target).size(), 3) << row.what;
        EXPECT_TRUE (everythingIn (outside).isEmpty()) << row.what;

        // Neither the unpack folder nor the set-aside folder is left behind.
        EXPECT_EQ (folder.folder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2) << row.what;

        if (row.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (row.logged)) << row.what << ": " << log.text();
        }
    }

    // The same target missing stays missing.
    const auto absent = folder.file ("absent");
    // The flipped archive fails late, while its entries are being unpacked, so this shows that
    // even then the target folder has not been created.
    EXPECT_FALSE (XUtility::XunzipBinaryData (flipped.getData(), flipped.getSize(), absent));
    EXPECT_FALSE (absent.exists());
}

TEST (XUtilityZipTest, AnArchiveWhoseEntriesShareOneStreamIsRefusedBeforeAnythingIsWritten)
{
    XTestFolder folder;
    const auto target = folder.file ("target");
    target.getChildFile ("keep.txt").create();
    target.getChildFile ("keep.txt").replaceWithText ("kept");

    // What one archive may unpack in all is what its own bytes can hold:
    // entries that read one stream again are refused, two of them already,
    // while entries of their own, however well they pack, are unpacked.
    const auto bomb = sharedStreamZip (256 * 1024, 4096);
    // The directory records take 249,856 bytes, and the small deflated stream and the headers fit
    // in what remains up to 266,240.
    ASSERT_LT (bomb.getSize(), 260u * 1024u);
    // Two copies are the smallest case. Deflate shrinks data at most about 1032 to 1, so the 1 MiB
    // stream keeps over 1000 bytes; read twice, it outweighs an archive made of one stream and
    // under 200 bytes of headers.
    const struct { const char* what; juce::MemoryBlock zip; } refused[] = {
        { "4,096 entries of one stream (1 GiB)", bomb },
        { "two entries of one stream",           sharedStreamZip (1024 * 1024, 2) },
    };

    for (const auto& row : refused)
    {
        SCOPED_TRACE (row.what);
        XLogCapture log;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (XUtility::XunzipBinaryData (row.zip.getData(), row.zip.getSize(), target));
        // The time is printed and not checked, so a slow machine cannot fail the test.
        std::printf ("%s in %zu bytes: refused after %.0f ms\n", row.what, row.zip.getSize(),
                     juce::Time::getMillisecondCounterHiRes() - started);
        EXPECT_TRUE (log.contains ("XUtility::XunzipBinaryData: the archive is refused: its entries read ")) << log.text();
        EXPECT_TRUE (log.contains ("more than the archive's " + juce::String ((juce::int64) row.zip.getSize()) + " bytes")) << log.text();
        EXPECT_EQ (everythingIn (target).size(), 1) << "nothing is written";
        EXPECT_EQ (folder.folder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1) << "nothing is left beside it";
    }

    // Equal content, but each entry brings its own stream, so the bytes read add up to less than
    // the archive. This is the limit of the rule: repeated content is fine, a repeated stream is
    // not.
    std::vector<Entry> own;

    for (int i = 0; i < 4; ++i)
        own.push_back ({ "own-" + juce::String (i) + ".bin", juce::String::repeatedString ("0", 256 * 1024) });

    const auto packed = buildZip (own, 9);
    ASSERT_TRUE (XUtility::XunzipBinaryData (packed.getData(), packed.getSize(), target));
    EXPECT_EQ (target.getChildFile ("own-3.bin").getSize(), 256 * 1024);
    // The four new files and "keep.txt", in the same target that survived the refusals above.
    EXPECT_EQ (everythingIn (target).size(), 5);
}

TEST (XUtilityZipTest, AnUnpackIsMovedIntoPlaceWhole)
{
    XTestFolder folder;
    const auto target = folder.file ("target");
    target.getChildFile ("sub").createDirectory();
    target.getChildFile ("a.txt").replaceWithText ("old a");
    target.getChildFile ("sub/old.txt").replaceWithText ("old sub");
    target.getChildFile ("keep.txt").replaceWithText ("kept");

    // Covers the ways an entry meets the target: "a.txt" replaces a file, "sub/b.txt" joins a
    // folder that already has content, and "fresh/d.txt" brings a new folder. Whatever the archive
    // does not name must remain.
    const auto zip = buildZip ({ { "a.txt", "new a" }, { "sub/b.txt", "bee" }, { "fresh/d.txt", "dee" } }, 9);

    ASSERT_TRUE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), target));
    EXPECT_EQ (XreadFileText (target.getChildFile ("a.txt")), "new a");
    EXPECT_EQ (XreadFileText (target.getChildFile ("sub/b.txt")), "bee");
    EXPECT_EQ (XreadFileText (target.getChildFile ("sub/old.txt")), "old sub");
    EXPECT_EQ (XreadFileText (target.getChildFile ("keep.txt")), "kept");
    EXPECT_EQ (XreadFileText (target.getChildFile ("fresh/d.txt")), "dee");
    // The target is the sole item left, so no working folder stays beside it after a success
    // either.
    EXPECT_EQ (folder.folder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);

    // A target that does not exist yet is made; one that is a file is refused.
    const auto made = folder.file ("made/deeper");
    // The parent "made" is missing too and has to be created along with the target.
    ASSERT_TRUE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), made));
    EXPECT_EQ (XreadFileText (made.getChildFile ("fresh/d.txt")), "dee");

    const auto plain = folder.file ("plain");
    plain.replaceWithText ("a file");
    EXPECT_FALSE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), plain));
    EXPECT_EQ (XreadFileText (plain), "a file");

    // A file where the archive has a folder, or the reverse, is not replaced:
    // nothing of the archive lands.
    for (const bool fileInTheWay : { true, false })
    {
        const auto clash = folder.file ("clash");
        clash.deleteRecursively();
        clash.createDirectory();

        if (fileInTheWay)
            clash.getChildFile ("sub").replaceWithText ("a file named sub");
        else
            clash.getChildFile ("a.txt/mine.txt").create();

        // "fresh/d.txt" conflicts with nothing, so its absence shows that one clash stops the
        // whole archive. The counts are what was there before: the file "sub" alone, or the folder
        // "a.txt" with "mine.txt" in it.
        EXPECT_FALSE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), clash)) << fileInTheWay;
        EXPECT_FALSE (clash.getChildFile ("fresh").exists()) << fileInTheWay;
        EXPECT_EQ (everythingIn (clash).size(), fileInTheWay ? 1 : 2) << fileInTheWay;
    }

    // The target, "made", "plain" and "clash", and nothing left over from the refused or the
    // successful unpacks.
    EXPECT_EQ (folder.folder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 4);
}

// The optional last argument bounds the sum of all entries. Each entry here is just half of the
// bound or slightly more, so a check of single entries would not catch it.
TEST (XUtilityZipTest, AnArchiveIsRefusedWholeWhenItUnpacksToMoreThanItsCallerBounds)
{
    XLogCapture log;
    XTestFolder folder;
    const auto target = folder.file ("target");

    // An honest deflate archive: 1 MiB of zeros in two entries, 2 KB packed.
    const auto half = juce::String::repeatedString ("0", 512 * 1024);
    const auto zip = buildZip ({ { "a.bin", half }, { "sub/b.bin", half } }, 9);
    ASSERT_LT (zip.getSize(), (size_t) 8192);

    // Two entries of 524,288 bytes make 1,048,576, one byte over this bound.
    EXPECT_FALSE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), target, 1024 * 1024 - 1));
    EXPECT_TRUE (log.contains ("XUtility::XunzipBinaryData: the archive is refused: its entries unpack to 1048576 bytes "
                               "together, more than the 1048575 such a package may hold")) << log.text();
    // The refusal comes before the target is created, and the recursive count below confirms that
    // nothing else was written.
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (folder.folder().findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);

    // The same archive passes when the bound equals its total, so the bound is inclusive and the
    // refusal above was due to that one byte.
    ASSERT_TRUE (XUtility::XunzipBinaryData (zip.getData(), zip.getSize(), target, 1024 * 1024));
    EXPECT_EQ (target.getChildFile ("sub/b.bin").getSize(), 512 * 1024);
}
