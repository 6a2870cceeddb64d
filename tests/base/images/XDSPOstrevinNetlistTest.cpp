/*
 * Tests the one-core netlist image by writing entries through an XDSPOstrevinNetlist and comparing
 * the raw bytes with big-endian layouts. A 4096-byte core (24-byte header, words, four-byte size
 * trailer) comes first and the section area follows it. XinitializeNetlistHeader has to run before
 * any write or byte read, since there is no buffer until then. Load tests feed the netlist either
 * a hand-made image from deviceImage or a cache file found by device id. Cache and dump tests
 * share the folder in XSystemSetting::C_Singleton.dataFolder, so tests that use the same id
 * overwrite each other's files.
 */
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
    using DspOstrevinNetlistDspOstrevinNetlistBytes = std::vector<juce::uint8>;

    // The 4096-byte core plus a section area of 0xF000 bytes (61440) gives 65536. The area's last
    // 1024 bytes, from 0xEC00 on, are the unused tail.
    constexpr juce::uint32 imageSize = 65536;
    constexpr juce::uint32 sections = 4096;   // image offset of the section area

    // Copies the range out, so a snapshot taken here stays unchanged when the netlist is written
    // later. Nothing checks the range: the netlist must be initialised, because XgetBuffer() is
    // null before that, and offset + count must stay inside the image.
    DspOstrevinNetlistDspOstrevinNetlistBytes dspOstrevinNetlistBytesAt (const XDSPKavrelNetlist& netlist, juce::uint32 offset, juce::uint32 count)
    {
        const auto* b = netlist.XgetBuffer() + offset;
        return DspOstrevinNetlistDspOstrevinNetlistBytes (b, b + count);
    }

    // A file that can't be read leaves the block empty, and the result is then an empty vector
    // rather than an error. Comparing it with the expected image bytes still fails the test.
    DspOstrevinNetlistDspOstrevinNetlistBytes dspOstrevinNetlistFileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return DspOstrevinNetlistDspOstrevinNetlistBytes (data, data + block.getSize());
    }

    // Builds the path that the netlist itself uses for its cache file, for example
    // "42_Netlist.dat" for id 42. The id is 64 bits wide, so it must not be narrowed on the way
    // into the name.
    juce::File dspOstrevinNetlistNetlistFile (juce::uint64 id)
    {
        // The cache folder, made for the files a test writes there itself.
        const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_Netlist.dat");
        file.getParentDirectory().createDirectory();
        return file;
    }

    // Has to return void because ASSERT_TRUE leaves the function with a plain return. A failed
    // write therefore ends this helper but not the test that called it.
    void dspOstrevinNetlistWriteFile (const juce::File& file, const DspOstrevinNetlistDspOstrevinNetlistBytes& bytes)
    {
        // JUCE's replaceWithData deletes the file when it is given zero bytes, so empty content
        // takes the create() path.
        if (bytes.empty())
            file.create();
        else
            ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    /** A device image built by hand: all 0xFF, a zeroed header with the module
        count, perm ids, dynamic ids and names at the section offsets. */
    DspOstrevinNetlistDspOstrevinNetlistBytes deviceImage (juce::uint16 moduleCount, const std::vector<int>& permIDs,
                       const std::vector<int>& dynamicIDs, const std::vector<std::string>& names)
    {
        // The vectors are not checked against the section sizes. Up to 512 ids of each kind and
        // 512 names fit; more would run into the next section. Slots that get no value keep 0xFF,
        // which is how an unused entry looks.
        DspOstrevinNetlistDspOstrevinNetlistBytes image (imageSize, 0xFF);
        std::fill (image.begin(), image.begin() + 24, 0);
        // The count is stored high byte first and is independent of the vector lengths. A test can
        // thus declare 3 modules and still supply 7 ids.
        image[0] = (juce::uint8) (moduleCount >> 8);
        image[1] = (juce::uint8) moduleCount;

        for (size_t j = 0; j < permIDs.size(); ++j)
        {
            // Two bytes per id, high byte first: 0x0102 at j = 1 puts 0x01 at 0xE402 and 0x02 at
            // 0xE403 of the section area.
            image[sections + 0xE400 + 2 * j]     = (juce::uint8) (permIDs[j] >> 8);
            image[sections + 0xE400 + 2 * j + 1] = (juce::uint8) permIDs[j];
        }

        for (size_t j = 0; j < dynamicIDs.size(); ++j)
        {
            image[sections + 0xE800 + 2 * j]     = (juce::uint8) (dynamicIDs[j] >> 8);
            image[sections + 0xE800 + 2 * j + 1] = (juce::uint8) dynamicIDs[j];
        }

        for (size_t j = 0; j < names.size(); ++j)
        {
            auto* field = image.data() + sections + 0xD000 + 8 * j;
            // Names sit in fixed fields of 8 bytes, padded with zeros. A name longer than 8
            // characters would spill into the field of the next one, since the copy below doesn't
            // cut it.
            std::fill (field, field + 8, 0);
            std::copy (names[j].begin(), names[j].end(), field);
        }

        return image;
    }

    // Gives each test its own netlist with an empty image. The id matters for cache files, for the
    // refusal of id 0 and for parameter ids; other tests can take the default.
    XDSPOstrevinNetlist::Ptr dspOstrevinNetlistFreshNetlist (juce::uint64 id = 42)
    {
        XDSPOstrevinNetlist::Ptr netlist (new XDSPOstrevinNetlist());
        netlist->XinitializeNetlistHeader (id, 1);
        return netlist;
    }
}

//==============================================================================
TEST (XDSPOstrevinNetlist, FreshImageIsFFExceptTheZeroedHeader)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();

    // Used and total size are equal from the start, because the sections have fixed places and the
    // image is handled as a whole.
    EXPECT_EQ (netlist->XgetTotalSize(), imageSize);
    EXPECT_EQ (netlist->XgetUsedSize(), imageSize);
    EXPECT_EQ (netlist->XgetCoreAreaSize(), 4096u);
    EXPECT_EQ (netlist->XgetMaxModulesPerCore(), 512u);
    EXPECT_EQ (netlist->XgetDeviceID(), 42u);
    // Words begin right behind the 24-byte header, so the write position of an empty core is 24
    // and not 0.
    EXPECT_EQ (netlist->XgetNetlistPos (0), 24);

    const auto image = dspOstrevinNetlistBytesAt (*netlist, 0, imageSize);
    EXPECT_EQ (DspOstrevinNetlistDspOstrevinNetlistBytes (image.begin(), image.begin() + 24), DspOstrevinNetlistDspOstrevinNetlistBytes (24, 0x00));
    EXPECT_EQ (DspOstrevinNetlistDspOstrevinNetlistBytes (image.begin() + 24, image.end()), DspOstrevinNetlistDspOstrevinNetlistBytes (imageSize - 24, 0xFF));

    // The trailer is written by this call and not while words are added. It holds the core's write
    // position in its first two bytes: 24 is 0x0018, followed by two zero bytes.
    netlist->XupdateNetlistSize();
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 4092, 4), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0x00, 0x18, 0x00, 0x00 }));
}

// The refusal must come before any state changes: the buffer stays null and the device id stays 0,
// so the object still counts as uninitialised.
TEST (XDSPOstrevinNetlist, OnlyOneCoreIsAccepted)
{
    XLogCapture log;
    XDSPOstrevinNetlist netlist;

    netlist.XinitializeNetlistHeader (42, 2);
    EXPECT_TRUE (log.contains ("XDSPOstrevinNetlist::XinitializeNetlistHeader: number of core must be 1"));
    EXPECT_EQ (netlist.XgetBuffer(), nullptr);
    EXPECT_EQ (netlist.XgetDeviceID(), 0u);

    // An invalid core yields 0 plus a log message. A valid core can't return 0, since its position
    // starts at 24.
    EXPECT_EQ (netlist.XgetNetlistPos (1), 0);
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist::XgetNetlistPos: Invalid core number :1"));
}

TEST (XDSPOstrevinNetlist, HeaderSettersWriteTheirFields)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();

    // Each value uses bytes that no other case uses, so a setter that writes to the wrong offset
    // or in the wrong byte order shows up. XsetHeaderNumOfFIR covers four bytes and
    // XsetHeaderSamplingRate a single one at offset 23.
    const struct { std::function<void (juce::uint32)> set; juce::uint32 offset; DspOstrevinNetlistDspOstrevinNetlistBytes bytes; const char* name; } cases[] = {
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfModule (c, 0x0102); },               0,  { 0x01, 0x02 }, "XsetHeaderNumOfModule" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfAudioIOBuffer (c, 0x0304); },        2,  { 0x03, 0x04 }, "XsetHeaderNumOfAudioIOBuffer" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfIOPin (c, 0x0506); },                4,  { 0x05, 0x06 }, "XsetHeaderNumOfIOPin" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfIIR (c, 0x0708); },                  6,  { 0x07, 0x08 }, "XsetHeaderNumOfIIR" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfEQ (c, 0x090A); },                   8,  { 0x09, 0x0A }, "XsetHeaderNumOfEQ" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfBand (c, 0x0B0C); },                 10, { 0x0B, 0x0C }, "XsetHeaderNumOfBand" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfInterCoreAudioBuffer (c, 0x0D0E); }, 14, { 0x0D, 0x0E }, "XsetHeaderNumOfInterCoreAudioBuffer" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfFIR (c, 0x11121314); },              16, { 0x11, 0x12, 0x13, 0x14 }, "XsetHeaderNumOfFIR" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderNumOfLogicIOBuffer (c, 0x1516); },        20, { 0x15, 0x16 }, "XsetHeaderNumOfLogicIOBuffer" },
        { [&] (juce::uint32 c) { netlist->XsetHeaderSamplingRate (c, 2); },                   23, { 0x02 }, "XsetHeaderSamplingRate" },
    };

    for (auto& c : cases)
    {
        // The invalid core goes first, against a snapshot of the whole header, to show that a
        // refused call changes no byte. The same setter then has to work for core 0.
        const auto before = dspOstrevinNetlistBytesAt (*netlist, 0, 24);
        c.set (3);
        EXPECT_TRUE (log.contains (juce::String ("XDSPKavrelNetlist::") + c.name + ": Invalid core number :3")) << c.name;
        EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 0, 24), before) << c.name;

        c.set (0);
        EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, c.offset, (juce::uint32) c.bytes.size()), c.bytes) << c.name;
    }

    // Checks all fields together, which would reveal a later setter overwriting an earlier field.
    // Offsets 12, 13 and 22 have no setter in the table and keep their zeros.
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 0, 24), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                                   0x00, 0x00, 0x0D, 0x0E, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x00, 0x02 }));
    // The byte after the header must still be 0xFF; a setter that wrote too far would reach the
    // first program word.
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 24, 1), DspOstrevinNetlistDspOstrevinNetlistBytes (1, 0xFF));
}

TEST (XDSPOstrevinNetlist, WordsStopBeforeTheSizeTrailer)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();

    // A word takes two bytes, high byte first, and moves the position from 24 to 26.
    EXPECT_TRUE (netlist->XwriteBinaryDataArray (0, 0x1234));
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 24, 2), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0x12, 0x34 }));
    EXPECT_EQ (netlist->XgetNetlistPos (0), 26);

    // Goes from 26 to 4092 in steps of two, so 2033 more words fit. The ASSERT stops the test on
    // an early refusal; without it the position would stand still and the loop would never end.
    while (netlist->XgetNetlistPos (0) < 4092)
        ASSERT_TRUE (netlist->XwriteBinaryDataArray (0, 0xABCD));

    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 4090, 2), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0xAB, 0xCD }));

    // The last four bytes belong to the size trailer.
    EXPECT_FALSE (netlist->XwriteBinaryDataArray (0, 0x5555));
    // The second attempt shows that a refused write leaves the position alone, so a full core
    // stays full.
    EXPECT_FALSE (netlist->XwriteBinaryDataArray (0, 0x5555));
    EXPECT_EQ (netlist->XgetNetlistPos (0), 4092);
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist::XwriteBinaryDataArray: Core full"));
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 4092, 4), DspOstrevinNetlistDspOstrevinNetlistBytes (4, 0xFF));

    // The trailer now holds 4092, which is 0x0FFC. The last word at 4090 is untouched, so words
    // and trailer meet without overlapping.
    netlist->XupdateNetlistSize();
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 4090, 6), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0xAB, 0xCD, 0x0F, 0xFC, 0x00, 0x00 }));

    EXPECT_FALSE (netlist->XwriteBinaryDataArray (1, 0x1111));
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist::XwriteBinaryDataArray: Invalid core number :1"));

    // Before initialisation there is nothing to write into.
    XDSPOstrevinNetlist bare;
    EXPECT_FALSE (bare.XwriteBinaryDataArray (0, 0x1111));
}

TEST (XDSPOstrevinNetlist, FilledImageMatchesTheSectionOffsets)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();

    // Two rounds with different values show that each column has its own write position and moves
    // on by one entry per call. Channel, aux and parameter numbers are passed as bytes but stored
    // in two: 3 becomes 00 03.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (netlist->XwriteNextModuleNumber ((juce::uint16) (0x0102 + i)));
        EXPECT_TRUE (netlist->XwriteNextChannel ((juce::uint8) (3 + i)));
        EXPECT_TRUE (netlist->XwriteNextAux ((juce::uint8) (4 + i)));
        EXPECT_TRUE (netlist->XwriteNextParameterNumber ((juce::uint8) (5 + i)));
        EXPECT_TRUE (netlist->XwriteNextModType ((juce::uint8) (6 + i)));
        EXPECT_TRUE (netlist->XwriteNextDefaultValue (-2 - i));
    }

    // Ten characters are cut to the eight of the field, leaving no terminating zero. "EQ" is
    // padded with six zeros, so a reader has to stop at 8 bytes or at a zero, whichever comes
    // first.
    EXPECT_TRUE (netlist->XwriteNextModuleName ("ABCDEFGHIJ"));
    EXPECT_TRUE (netlist->XwriteNextModuleName ("EQ"));
    EXPECT_TRUE (netlist->XwriteNextPermID (0x0102));
    EXPECT_TRUE (netlist->XwriteNextDynamicID (0x0A0B));
    const juce::uint8 config[] { 0xC0, 0xA8, 0x01, 0x0A };
    EXPECT_TRUE (netlist->XwriteNetworkConfig (0, config, 4));

    // Rows end with 0xFF bytes where possible, to show that nothing was written past the last
    // entry. The default values -2 and -3 are four-byte two's complement: FF FF FF FE and FF FF FF
    // FD.
    const struct { juce::uint32 offset; DspOstrevinNetlistDspOstrevinNetlistBytes bytes; } table[] = {
        { sections + 0x0000, { 0x01, 0x02, 0x01, 0x03, 0xFF, 0xFF } },
        { sections + 0x2000, { 0x00, 0x03, 0x00, 0x04, 0xFF, 0xFF } },
        { sections + 0x4000, { 0x00, 0x04, 0x00, 0x05, 0xFF, 0xFF } },
        { sections + 0x6000, { 0x00, 0x05, 0x00, 0x06, 0xFF, 0xFF } },
        { sections + 0x8000, { 0x06, 0x07, 0xFF } },
        { sections + 0x9000, { 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF } },
        { sections + 0xD000, { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'E', 'Q', 0, 0, 0, 0, 0, 0, 0xFF } },
        { sections + 0xE000, { 0xC0, 0xA8, 0x01, 0x0A, 0xFF } },
        { sections + 0xE400, { 0x01, 0x02, 0xFF } },
        { sections + 0xE800, { 0x0A, 0x0B, 0xFF } },
        { sections + 0xEC00, DspOstrevinNetlistDspOstrevinNetlistBytes (1024, 0xFF) },
    };

    for (auto& row : table)
        EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, row.offset, (juce::uint32) row.bytes.size()), row.bytes) << row.offset;
}

// The parameter columns have room for 4096 entries but accept 4094, so their last two slots always
// stay 0xFF. Names and ids accept 512, the number of modules per core.
TEST (XDSPOstrevinNetlist, FullSectionsRefuseFurtherEntries)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();

    const struct { std::function<bool()> write; int capacity; const char* name; } cases[] = {
        { [&] { return netlist->XwriteNextModuleNumber (1); },    4094, "XwriteNextModuleNumber" },
        { [&] { return netlist->XwriteNextChannel (1); },         4094, "XwriteNextChannel" },
        { [&] { return netlist->XwriteNextAux (1); },             4094, "XwriteNextAux" },
        { [&] { return netlist->XwriteNextParameterNumber (1); }, 4094, "XwriteNextParameterNumber" },
        { [&] { return netlist->XwriteNextModType (1); },         4094, "XwriteNextModType" },
        { [&] { return netlist->XwriteNextDefaultValue (1); },    4094, "XwriteNextDefaultValue" },
        { [&] { return netlist->XwriteNextModuleName ("M"); },    512,  "XwriteNextModuleName" },
        { [&] { return netlist->XwriteNextPermID (1); },          512,  "XwriteNextPermID" },
        { [&] { return netlist->XwriteNextDynamicID (1); },       512,  "XwriteNextDynamicID" },
    };

    for (auto& c : cases)
    {
        for (int i = 0; i < c.capacity; ++i)
            ASSERT_TRUE (c.write()) << c.name << " " << i;

        EXPECT_FALSE (c.write()) << c.name;
        // The message may carry the name of either class, depending on which one implements the
        // method, so both prefixes count.
        EXPECT_TRUE (log.contains (juce::String ("XDSPOstrevinNetlist::") + c.name)
                     || log.contains (juce::String ("XDSPKavrelNetlist::") + c.name)) << c.name;
    }

    // Nothing spilled into the neighbouring sections or the unused tail.
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, sections + 0x2000 - 6, 6), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, sections + 0x9000 - 2, 2), DspOstrevinNetlistDspOstrevinNetlistBytes (2, 0xFF));
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, sections + 0xE000, 1024), DspOstrevinNetlistDspOstrevinNetlistBytes (1024, 0xFF));
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, sections + 0xEC00, 1024), DspOstrevinNetlistDspOstrevinNetlistBytes (1024, 0xFF));

    const juce::uint8 config[4] {};
    // The config section is 1024 bytes long: 1020 + 4 ends exactly at its limit, while 1021 + 4 =
    // 1025 is one too many.
    EXPECT_TRUE (netlist->XwriteNetworkConfig (1020, config, 4));
    EXPECT_FALSE (netlist->XwriteNetworkConfig (1021, config, 4));
    // This is byte 1019 of the config section, just before the accepted write. The zeros in config
    // make a write at the wrong offset visible against 0xFF.
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, sections + 0xE400 - 5, 1), DspOstrevinNetlistDspOstrevinNetlistBytes (1, 0xFF));
}

TEST (XDSPOstrevinNetlist, HashCoversTheCoreOnly)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();
    netlist->XwriteBinaryDataArray (0, 0x0001);
    netlist->XsetHeaderNumOfModule (0, 1);
    netlist->XupdateNetlistSize();

    // The expected value is computed over the first 4096 bytes, header and trailer included. It is
    // therefore taken after XupdateNetlistSize, which changes the trailer.
    const auto expected = juce::MD5 (netlist->XgetBuffer(), 4096).toHexString();
    EXPECT_EQ (netlist->XgenerateHash(), expected);
    EXPECT_EQ (netlist->XgetHash(), expected);

    // Section entries lie behind the core and must not change the hash; the extra word below lies
    // inside it and must.
    netlist->XwriteNextModuleNumber (7);
    netlist->XwriteNextModuleName ("DELAY");
    EXPECT_EQ (netlist->XgenerateHash(), expected);

    netlist->XwriteBinaryDataArray (0, 0x0002);
    EXPECT_NE (netlist->XgenerateHash(), expected);
}

TEST (XDSPOstrevinNetlist, CacheFileRoundTrips)
{
    XLogCapture log;
    // The id is larger than 32 bits can hold, so a cut-off id would show up in the file name.
    auto netlist = dspOstrevinNetlistFreshNetlist (1234567890123ull);
    netlist->XwriteBinaryDataArray (0, 0xBEEF);
    netlist->XsetHeaderNumOfModule (0, 1);
    netlist->XwriteNextPermID (5);
    netlist->XwriteNextDynamicID (9);
    netlist->XwriteNextModuleName ("MIXER");
    netlist->XupdateNetlistSize();

    ASSERT_TRUE (netlist->XwriteToCacheFile());
    const auto file = dspOstrevinNetlistNetlistFile (1234567890123ull);
    EXPECT_EQ (file.getFileName(), "1234567890123_Netlist.dat");
    EXPECT_EQ (dspOstrevinNetlistFileBytes (file), dspOstrevinNetlistBytesAt (*netlist, 0, imageSize));

    // The file is found by device id, so the second netlist needs the same one. Its own image is
    // empty, which means that everything compared below came from the file.
    auto loaded = dspOstrevinNetlistFreshNetlist (1234567890123ull);
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*loaded, 0, imageSize), dspOstrevinNetlistBytesAt (*netlist, 0, imageSize));
    EXPECT_EQ (loaded->XgetUsedSize(), imageSize);
    EXPECT_EQ (loaded->XgetModuleCount (0), 1);
    // The lookup runs over the perm id: 5 is entry 0 of the perm id section, so the name comes
    // from name field 0.
    EXPECT_EQ (loaded->XgetModuleName (5), "MIXER");
    // Loading doesn't compute a hash. XgetHash() stays empty until XgenerateHash() is called.
    EXPECT_TRUE (loaded->XgetHash().isEmpty());
    EXPECT_EQ (loaded->XgenerateHash(), netlist->XgenerateHash());
}

TEST (XDSPOstrevinNetlist, CacheFilesOfTheWrongLengthAreRefused)
{
    XLogCapture log;
    // The lengths lie on both sides of each limit: the core alone (4096) is the shortest file
    // accepted, the whole image (65536) the longest.
    const struct { juce::uint32 length; bool loads; } cases[] = {
        { 4095, false }, { 65537, false }, { 4096, true }, { 65536, true },
    };

    for (auto& c : cases)
    {
        // 0x11 differs from the 0xFF of a fresh image, so bytes 24 and 25 tell whether the file
        // got into the buffer. The zeroed header stands for a module count of 0.
        DspOstrevinNetlistDspOstrevinNetlistBytes content (c.length, 0x11);
        std::fill (content.begin(), content.begin() + 24, 0);
        dspOstrevinNetlistWriteFile (dspOstrevinNetlistNetlistFile (42), content);

        auto netlist = dspOstrevinNetlistFreshNetlist();
        EXPECT_EQ (netlist->XloadFromCacheFile(), c.loads) << c.length;

        if (c.loads)
        {
            // The used size follows the length of the loaded file, so a core-only file gives 4096
            // and not the full image size.
            EXPECT_EQ (netlist->XgetUsedSize(), c.length);
            EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 24, 2), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0x11, 0x11 }));
        }
        else
        {
            EXPECT_EQ (dspOstrevinNetlistBytesAt (*netlist, 24, 2), (DspOstrevinNetlistDspOstrevinNetlistBytes { 0xFF, 0xFF }));
        }
    }

    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XloadFromCacheFile: File data less than netlist size or larger than buffer. Invalid netlist file"
                               + dspOstrevinNetlistNetlistFile (42).getFullPathName()));
}

TEST (XDSPOstrevinNetlist, CacheOperationsNeedADeviceIdAndAFile)
{
    XLogCapture log;
    XDSPOstrevinNetlist::Ptr netlist (new XDSPOstrevinNetlist());
    // Initialising with id 0 still creates the image, so the refusals below come from the id
    // alone.
    netlist->XinitializeNetlistHeader (0, 1);

    EXPECT_FALSE (netlist->XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XwriteToCacheFile: Cannot read, device ID 0"));
    EXPECT_FALSE (netlist->XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XloadFromCacheFile: Cannot load, device ID 0"));

    // The data has a valid length, which leaves the id as the one reason to refuse it.
    const DspOstrevinNetlistDspOstrevinNetlistBytes image (imageSize, 0);
    EXPECT_FALSE (netlist->XloadFromMemoryBuffer (image.data(), imageSize));
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XloadFromMemoryBuffer: Cannot load, device ID 0"));

    // No test here writes a cache file for 77. A file left under that id in the data folder would
    // make this check fail.
    auto named = dspOstrevinNetlistFreshNetlist (77);
    EXPECT_FALSE (named->XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XloadFromCacheFile: File Not Found" + dspOstrevinNetlistNetlistFile (77).getFullPathName()));

    // One byte less than the core. The data is all zeros, so the 0xFF at offset 24 proves that
    // nothing was copied before the refusal.
    EXPECT_FALSE (named->XloadFromMemoryBuffer (image.data(), 4095));
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XloadFromMemoryBuffer: data less than netlist size or larger than buffer."));
    EXPECT_EQ (dspOstrevinNetlistBytesAt (*named, 24, 1), DspOstrevinNetlistDspOstrevinNetlistBytes (1, 0xFF));
}

// With a count of 3 the load maps entries 0 to 5. Perm id 14 at entry 5 is still found, while 15
// at entry 6 is not. Perm id 10 occurs at entries 0 and 2, and the first one wins: 100 and "A",
// not 102 and "C".
TEST (XDSPOstrevinNetlist, LoadMapsThreeEntriesBeyondTheModuleCount)
{
    XLogCapture log;
    const auto image = deviceImage (3, { 10, 11, 10, 12, 13, 14, 15 }, { 100, 101, 102, 103, 104, 105, 106 },
                                    { "A", "B", "C", "D", "E", "F", "G" });
    auto netlist = dspOstrevinNetlistFreshNetlist();
    ASSERT_TRUE (netlist->XloadFromMemoryBuffer (image.data(), imageSize));

    const struct { int permID; bool mapped; int dynamicID; const char* name; } cases[] = {
        { 10, true, 100, "A" }, { 11, true, 101, "B" }, { 12, true, 103, "D" },
        { 13, true, 104, "E" }, { 14, true, 105, "F" }, { 15, false, 0, "" },
    };

    for (auto& c : cases)
    {
        juce::uint16 dynamicID = 0;
        EXPECT_EQ (netlist->XgetDynamicID ((juce::int16) c.permID, dynamicID), c.mapped) << c.permID;
        if (c.mapped)
        {
            EXPECT_EQ (dynamicID, c.dynamicID) << c.permID;
        }
        // An unmapped perm id gives an empty name instead of an error, so this check holds for
        // every row.
        EXPECT_EQ (netlist->XgetModuleName ((juce::int16) c.permID), c.name) << c.permID;
    }
}

// With 512 modules the three extra entries would be 512 to 514, past the end of the section. The
// load has to stop at entry 511.
TEST (XDSPOstrevinNetlist, LoadNeverReadsBeyondThePermIdSection)
{
    XLogCapture log;
    std::vector<int> permIDs, dynamicIDs;
    for (int j = 0; j < 512; ++j)
    {
        permIDs.push_back (j);
        dynamicIDs.push_back (1000 + j);
    }

    auto netlist = dspOstrevinNetlistFreshNetlist();
    const auto image = deviceImage (512, permIDs, dynamicIDs, {});
    ASSERT_TRUE (netlist->XloadFromMemoryBuffer (image.data(), imageSize));

    juce::uint16 dynamicID = 0;
    EXPECT_TRUE (netlist->XgetDynamicID (511, dynamicID));
    EXPECT_EQ (dynamicID, 1511);
    // Dynamic id entry 0 lies right behind the perm id section; it is no perm id.
    EXPECT_FALSE (netlist->XgetDynamicID (1000, dynamicID));
}

TEST (XDSPOstrevinNetlist, ParameterIdComesFromTheColumns)
{
    XLogCapture log;
    auto image = deviceImage (3, { 0x0102, 2, 3 }, { 7, 8, 9 }, { "GAIN", "EQ", "DLY" });

    // Fills one row across the parallel columns. The module number column holds the perm id, which
    // leads to the module's name. The high bytes of aux and parameter stay 0xFF and must be
    // ignored just like the 0x77 of the channel.
    const auto setEntry = [&image] (juce::uint32 index, int permID, int modType, int channel, int aux, int param)
    {
        image[sections + 2 * index]              = (juce::uint8) (permID >> 8);
        image[sections + 2 * index + 1]          = (juce::uint8) permID;
        image[sections + 0x8000 + index]         = (juce::uint8) modType;
        image[sections + 0x2000 + 2 * index]     = 0x77;   // the high byte is not read
        image[sections + 0x2000 + 2 * index + 1] = (juce::uint8) channel;
        image[sections + 0x4000 + 2 * index + 1] = (juce::uint8) aux;
        image[sections + 0x6000 + 2 * index + 1] = (juce::uint8) param;
    };

    setEntry (0, 0x0102, 1, 2, 3, 4);
    // 4093 is the last usable index, as the columns accept 4094 entries.
    setEntry (4093, 2, 5, 6, 7, 8);

    auto netlist = dspOstrevinNetlistFreshNetlist (99);
    ASSERT_TRUE (netlist->XloadFromMemoryBuffer (image.data(), imageSize));

    XDSPKavrelParameterID id;
    juce::uint32 index = 0;
    ASSERT_TRUE (netlist->XobtainParamIDFromIndex (index, id));
    // The image holds no device id; 99 comes from the netlist's own initialisation.
    EXPECT_EQ (id.XgetDevicePhysicalID(), 99u);
    EXPECT_EQ (id.XgetModulePermID(), 0x0102);
    EXPECT_EQ (id.XgetDSPModType(), 1);
    EXPECT_EQ (id.XgetDSPChannelID(), 2);
    EXPECT_EQ (id.XgetDSPAuxID(), 3);
    EXPECT_EQ (id.XgetDSPParamID(), 4);
    EXPECT_EQ (id.XgetModuleDefinitionName(), "GAIN");

    index = 4093;
    ASSERT_TRUE (netlist->XobtainParamIDFromIndex (index, id));
    EXPECT_EQ (id.XgetModulePermID(), 2);
    EXPECT_EQ (id.XgetDSPParamID(), 8);
    // Perm id 2 is entry 1 of the perm id section, and name field 1 holds "EQ".
    EXPECT_EQ (id.XgetModuleDefinitionName(), "EQ");
    EXPECT_EQ (index, 4093u);

    // Entry 1 was never filled. An empty entry within range is a normal result and returns false
    // without a message, unlike index 4094, which is out of range and gets logged.
    const auto before = log.text();
    index = 1;
    EXPECT_FALSE (netlist->XobtainParamIDFromIndex (index, id));
    EXPECT_EQ (log.text(), before);

    index = 4094;
    EXPECT_FALSE (netlist->XobtainParamIDFromIndex (index, id));
    EXPECT_TRUE (log.contains ("XDSPOstrevinNetlist->XobtainParamIDFromIndex: Index out of range. Max number of module:3 index:4094"));
}

TEST (XDSPOstrevinNetlist, DumpWritesTheSectionsWithCrLf)
{
    XLogCapture log;
    auto netlist = dspOstrevinNetlistFreshNetlist();
    netlist->XwriteNextModuleNumber (0x0102);
    netlist->XwriteNextDefaultValue (-2);
    netlist->XwriteNextModuleName ("GAIN");

    netlist->XdumpParamSection();
    // The name lines carry the raw bytes, zeros included.
    juce::MemoryBlock raw;
    juce::File (XSystemSetting::C_Singleton.dataFolder + "/DSP_paramDebug.txt").loadFileAsData (raw);
    auto* b = static_cast<juce::uint8*> (raw.getData());
    // A zero byte would end the string early and bytes from 0x80 on are not valid text here, so
    // both are replaced before the conversion. The expected texts below therefore contain ~ for
    // each zero.
    for (size_t i = 0; i < raw.getSize(); ++i)
        b[i] = b[i] == 0 ? '~' : (b[i] >= 0x80 ? '#' : b[i]);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (raw.getData()), (int) raw.getSize());

    // Row offsets are decimal: the second row starts at 000016, not 000010. The 16 bytes are set
    // in groups of four with a wider gap in the middle.
    EXPECT_TRUE (text.startsWith ("******** Module Number Section *********** \r\n"
                                  "000000: 01 02 ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff \r\n"
                                  "000016: ff"));
    // Behind the hex bytes the row repeats them as four signed numbers: ff ff ff fe is -2, and
    // each empty entry reads as -1.
    EXPECT_TRUE (text.contains ("\r\n\r\n******** Default Value Section *********** \r\n"
                                "000000: ff ff ff fe  ff ff ff ff    ff ff ff ff  ff ff ff ff "
                                "(        -2,         -1,         -1,         -1)\r\n"));
    EXPECT_TRUE (text.contains ("\r\n\r\n******** Module Name Section *********** \r\n"
                                "000000: 47 41 49 4e  00 00 00 00    ff ff ff ff  ff ff ff ff (GAIN~~~~"));
    EXPECT_TRUE (text.contains ("\r\n\r\n******** Dynamic ID Section *********** \r\n"));
    // Blank lines have to be CR LF pairs as well; two line feeds in a row would mean a bare one.
    EXPECT_FALSE (text.contains ("\n\n"));
}
