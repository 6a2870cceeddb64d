/*
 * Tests the netlist image for one or two cores by comparing its raw bytes with the expected
 * layout. Each core takes 8192 bytes with its own header and size trailer; perm ids, dynamic ids,
 * action triggers and a growing parameter text follow the last core. Section offsets therefore
 * depend on the core count, and the tests add them to cores * core. Unlike the fixed sections, the
 * parameter text moves the used size, which decides how much goes into the cache file. Network,
 * card, protocol and driver data are kept outside the image. Cache and dump files go to the shared
 * data folder.
 */
#include <base/images/XDSPPelmorNetlist.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using DspPelmorNetlistDspPelmorNetlistBytes = std::vector<juce::uint8>;

    constexpr juce::uint32 core = 8192;
    // 0x6000 bytes of fixed sections plus 0x100000 bytes (1048576) of parameter text.
    constexpr juce::uint32 sectionArea = 0x106000;
    constexpr juce::uint32 parameterCapacity = 1048576;

    // Takes a bare pointer so that it also serves the network configuration buffers, which are not
    // part of the image. The range is not checked; the caller has to keep it inside the buffer.
    DspPelmorNetlistDspPelmorNetlistBytes dspPelmorNetlistBytesAt (const juce::uint8* data, juce::uint32 offset, juce::uint32 count)
    {
        return DspPelmorNetlistDspPelmorNetlistBytes (data + offset, data + offset + count);
    }

    DspPelmorNetlistDspPelmorNetlistBytes dspPelmorNetlistBytesAt (const XDSPKavrelNetlist& netlist, juce::uint32 offset, juce::uint32 count)
    {
        return dspPelmorNetlistBytesAt (netlist.XgetBuffer(), offset, count);
    }

    // Keeps zero bytes inside the text, provided that the string was built with an explicit
    // length. From a plain literal std::string would stop at the first zero.
    DspPelmorNetlistDspPelmorNetlistBytes dspPelmorNetlistBytesOf (const std::string& text)
    {
        return DspPelmorNetlistDspPelmorNetlistBytes (text.begin(), text.end());
    }

    // An unreadable file gives an empty vector, which then fails the comparison with the expected
    // bytes.
    DspPelmorNetlistDspPelmorNetlistBytes dspPelmorNetlistFileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return DspPelmorNetlistDspPelmorNetlistBytes (data, data + block.getSize());
    }

    juce::File dspPelmorNetlistNetlistFile (juce::uint64 id)
    {
        // The cache folder, made for the files a test writes there itself.
        const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_Netlist.dat");
        file.getParentDirectory().createDirectory();
        return file;
    }

    // One or two cores are accepted. With more, initialisation is refused and the returned netlist
    // has no buffer to read from.
    XDSPPelmorNetlist::Ptr dspPelmorNetlistFreshNetlist (juce::uint32 cores, juce::uint64 id = 42)
    {
        XDSPPelmorNetlist::Ptr netlist (new XDSPPelmorNetlist());
        netlist->XinitializeNetlistHeader (id, cores);
        return netlist;
    }
}

//==============================================================================
TEST (XDSPPelmorNetlist, FreshImagesHaveTheirSizesAndTrailers)
{
    XLogCapture log;

    for (juce::uint32 cores : { 1u, 2u })
    {
        auto netlist = dspPelmorNetlistFreshNetlist (cores);
        const auto c = cores * core;

        EXPECT_EQ (netlist->XgetTotalSize(), c + sectionArea);
        // The used size starts behind the fixed sections, since the parameter text is still empty.
        EXPECT_EQ (netlist->XgetUsedSize(), c + 0x6000);
        EXPECT_EQ (netlist->XgetCoreAreaSize(), c);
        EXPECT_EQ (netlist->XgetMaxModulesPerCore(), 1024u);

        netlist->XupdateNetlistSize();

        for (juce::uint32 i = 0; i < cores; ++i)
        {
            EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, i * core, 24), DspPelmorNetlistDspPelmorNetlistBytes (24, 0x00));
            // 8164 bytes lie between header and trailer: 8192 - 24 - 4. Each core gets its own
            // trailer, holding the start position 24 as 0x0018.
            EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, i * core + 24, 8164), DspPelmorNetlistDspPelmorNetlistBytes (8164, 0xFF));
            EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, i * core + 8188, 4), (DspPelmorNetlistDspPelmorNetlistBytes { 0x00, 0x18, 0x00, 0x00 }));
        }

        EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, c, sectionArea), DspPelmorNetlistDspPelmorNetlistBytes (sectionArea, 0xFF));
    }

    // For two cores the total is 16384 + 0x106000 = 1089536 and the used size 16384 + 0x6000 =
    // 40960.
    EXPECT_EQ (dspPelmorNetlistFreshNetlist (2)->XgetTotalSize(), 1089536u);
    EXPECT_EQ (dspPelmorNetlistFreshNetlist (2)->XgetUsedSize(), 40960u);
}

TEST (XDSPPelmorNetlist, MoreThanTwoCoresAreRefused)
{
    XLogCapture log;
    XDSPPelmorNetlist netlist;

    // A refused call leaves the object as it was: no buffer and device id 0.
    netlist.XinitializeNetlistHeader (42, 3);
    EXPECT_TRUE (log.contains ("XDSPPelmorNetlist::XinitializeNetlistHeader: exceed max number of core"));
    EXPECT_EQ (netlist.XgetBuffer(), nullptr);
    EXPECT_EQ (netlist.XgetDeviceID(), 0u);
}

TEST (XDSPPelmorNetlist, WordsOfOneCoreNeverReachTheNext)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (2);

    // Runs until the core refuses a word. The position is then 8188, where the trailer starts,
    // after 4082 words.
    while (netlist->XwriteBinaryDataArray (0, 0xA0A0)) {}

    EXPECT_EQ (netlist->XgetNetlistPos (0), 8188);
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist::XwriteBinaryDataArray: Core full"));

    EXPECT_TRUE (netlist->XwriteBinaryDataArray (1, 0x1234));
    netlist->XsetHeaderNumOfModule (1, 2);
    netlist->XupdateNetlistSize();

    // The range spans the border at 8192: the last two words of core 0, its trailer with 8188 as
    // 0x1FFC, and the start of core 1's header with the module count 2.
    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, 8184, 12), (DspPelmorNetlistDspPelmorNetlistBytes { 0xA0, 0xA0, 0xA0, 0xA0, 0x1F, 0xFC, 0x00, 0x00,
                                                      0x00, 0x02, 0x00, 0x00 }));
    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, 8192 + 24, 3), (DspPelmorNetlistDspPelmorNetlistBytes { 0x12, 0x34, 0xFF }));
    // Core 1 has a write position of its own: 24 plus one word is 26, or 0x001A.
    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, 16380, 4), (DspPelmorNetlistDspPelmorNetlistBytes { 0x00, 0x1A, 0x00, 0x00 }));

    EXPECT_FALSE (netlist->XwriteBinaryDataArray (2, 0x1111));
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist::XwriteBinaryDataArray: Invalid core number :2"));
}

TEST (XDSPPelmorNetlist, ParameterTextHasTheEntryForms)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (1);
    const auto section = core + 0x6000;
    const auto used = netlist->XgetUsedSize();

    // A text entry is target, ":", data, a zero and a CR, here 8 + 1 + 1 + 1 + 1 = 12 bytes. The
    // CR marks the end of the whole text, so the next entry replaces it with ";" and puts a new
    // one behind itself.
    EXPECT_TRUE (netlist->XwriteParameterTarget ("/CTL/A/1", "x"));
    EXPECT_TRUE (netlist->XwriteParameterTarget ("/D_B/B/2", "yz"));

    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, section, 26),
               dspPelmorNetlistBytesOf (std::string ("/CTL/A/1:x\0;/D_B/B/2:yz\0\r\xFF", 26)));
    // The second entry adds 13 bytes, giving 25 with the final CR. Used size and write position
    // have to grow together.
    EXPECT_EQ (netlist->XgetUsedSize(), used + 25);
    EXPECT_EQ (netlist->XgetParameterWritePosition(), 25u);

    // A numeric entry has no zero behind its data. It adds 19 + 1 + 2 + 1 = 23 bytes, which takes
    // the text from 25 to 48.
    EXPECT_TRUE (netlist->XwriteNumericParameter ("/DSP/ABC/12/3/0/1/5", "-7"));
    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, section + 23, 25), dspPelmorNetlistBytesOf (std::string ("\0;/DSP/ABC/12/3/0/1/5:-7\r", 25)));
    EXPECT_EQ (netlist->XgetUsedSize(), used + 48);

    // This has to be checked before the next write. A text entry for a target other than CTL or
    // D_B logs a warning but is still written and returns true.
    EXPECT_FALSE (log.contains ("Detected writing non CTL and D_B target"));
    EXPECT_TRUE (netlist->XwriteParameterTarget ("/DSP/X", "t"));
    EXPECT_TRUE (log.contains ("XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!"));
    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, section + 47, 11), dspPelmorNetlistBytesOf (std::string (";/DSP/X:t\0\r", 11)));

    // The shared pair reader walks the text back.
    const auto* text = netlist->XgetBuffer() + section;
    // The reader moves this position on with each call, so the same variable must be passed again
    // to get the next entry.
    juce::uint32 position = 0;
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (text, netlist->XgetParameterWritePosition(), position,
                                                                target, targetLength, data, dataLength));
    // Targets and data are taken with their lengths, because a numeric entry has no terminating
    // zero. The length leaves out the zero of a text entry: "x" counts as 1.
    EXPECT_EQ (std::string ((const char*) target, targetLength), "/CTL/A/1");
    EXPECT_EQ (std::string ((const char*) data, dataLength), "x");
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (text, netlist->XgetParameterWritePosition(), position,
                                                                target, targetLength, data, dataLength));
    EXPECT_EQ (std::string ((const char*) data, dataLength), "yz");
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (text, netlist->XgetParameterWritePosition(), position,
                                                                target, targetLength, data, dataLength));
    EXPECT_EQ (std::string ((const char*) target, targetLength), "/DSP/ABC/12/3/0/1/5");
    EXPECT_EQ (std::string ((const char*) data, dataLength), "-7");
}

TEST (XDSPPelmorNetlist, ParameterTextStopsAtTheSectionEnd)
{
    XLogCapture log;

    // target 4 bytes + ":" + data + NUL + CR
    const auto fitting = juce::String::repeatedString ("d", (int) parameterCapacity - 7);
    // The entry takes 4 + 1 + (1048576 - 7) + 1 + 1 bytes and fills the section to its last byte.
    // After that even an entry with empty data is refused.
    auto full = dspPelmorNetlistFreshNetlist (1);
    EXPECT_TRUE (full->XwriteParameterTarget ("/CTL", fitting));
    EXPECT_EQ (full->XgetParameterWritePosition(), parameterCapacity);
    EXPECT_EQ (full->XgetUsedSize(), full->XgetTotalSize());
    EXPECT_EQ (dspPelmorNetlistBytesAt (*full, full->XgetTotalSize() - 2, 2), (DspPelmorNetlistDspPelmorNetlistBytes { 0x00, 0x0D }));
    EXPECT_FALSE (full->XwriteParameterTarget ("/CTL", ""));
    EXPECT_FALSE (full->XwriteNumericParameter ("/A", ""));

    // One byte more doesn't fit, and the entry is refused as a whole: the position stays 0 and the
    // first byte is still 0xFF.
    auto over = dspPelmorNetlistFreshNetlist (1);
    EXPECT_FALSE (over->XwriteParameterTarget ("/CTL", fitting + "d"));
    EXPECT_EQ (over->XgetParameterWritePosition(), 0u);
    EXPECT_EQ (dspPelmorNetlistBytesAt (*over, core + 0x6000, 1), DspPelmorNetlistDspPelmorNetlistBytes (1, 0xFF));

    XDSPPelmorNetlist bare;
    EXPECT_FALSE (bare.XwriteParameterTarget ("/CTL", "x"));
}

TEST (XDSPPelmorNetlist, FilledSectionsMatchTheirOffsets)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (2);
    const auto c = 2 * core;

    EXPECT_TRUE (netlist->XwriteNextPermID (0x0102));
    EXPECT_TRUE (netlist->XwriteNextDynamicID (0x0304));
    const juce::uint8 trigger[] { 0xAA, 0xBB, 0xCC, 0xDD };
    // A channel has a block of 256 bytes. Offset 252 plus 4 bytes just fits, and 253 + 4 = 257
    // does not. Channels run from 0 to 63.
    EXPECT_TRUE (netlist->XwriteActionTrigger (63, 252, trigger, 4));
    EXPECT_TRUE (netlist->XwriteActionTrigger (0, 0, trigger, 1));
    EXPECT_FALSE (netlist->XwriteActionTrigger (63, 253, trigger, 4));
    EXPECT_FALSE (netlist->XwriteActionTrigger (64, 0, trigger, 1));
    EXPECT_TRUE (log.contains ("XDSPPelmorNetlist::XwriteActionTrigger: Data does not fit the block. Channel :63"));

    // Channel 63 at offset 252 lands at 63 * 256 + 252 = 16380 in the trigger section, its last
    // four bytes.
    const struct { juce::uint32 offset; DspPelmorNetlistDspPelmorNetlistBytes bytes; } table[] = {
        { c,                   { 0x01, 0x02, 0xFF } },
        { c + 0x1000,          { 0x03, 0x04, 0xFF } },
        { c + 0x2000,          { 0xAA, 0xFF } },
        { c + 0x2000 + 16380,  { 0xAA, 0xBB, 0xCC, 0xDD } },
        { c + 0x6000,          { 0xFF } },
    };

    for (auto& row : table)
        EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, row.offset, (juce::uint32) row.bytes.size()), row.bytes) << row.offset;

    // Two cores take 2048 modules, the capacity of the id sections.
    for (int i = 1; i < 2048; ++i)
        ASSERT_TRUE (netlist->XwriteNextPermID (7));
    EXPECT_FALSE (netlist->XwriteNextPermID (7));
    // The dynamic id section begins right behind the perm ids. Its first byte is still 0x03, so
    // the refused id didn't spill over.
    EXPECT_EQ (dspPelmorNetlistBytesAt (*netlist, c + 0x1000, 1), DspPelmorNetlistDspPelmorNetlistBytes (1, 0x03));

    // The limit follows the core count: with one core the ids end at 1024, not 2048.
    auto single = dspPelmorNetlistFreshNetlist (1);
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE (single->XwriteNextDynamicID (7));
    EXPECT_FALSE (single->XwriteNextDynamicID (7));
    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist::XwriteNextDynamicID"));
}

// The configuration buffers exist without XinitializeNetlistHeader and start as zeros, not as
// 0xFF. Each has 64 entries of 12 bytes, an eight-byte value followed by a four-byte one, which
// makes 768 bytes.
TEST (XDSPPelmorNetlist, NetworkConfigurationEntriesAreBigEndian)
{
    XLogCapture log;
    XDSPPelmorNetlist netlist;

    EXPECT_EQ (netlist.XgetNetworkLogicConfigSize(), 768u);
    EXPECT_EQ (netlist.XgetNetworkVoltageConfigSize(), 768u);
    EXPECT_EQ (dspPelmorNetlistBytesAt (netlist.XgetNetworkLogicConfig(), 0, 768), DspPelmorNetlistDspPelmorNetlistBytes (768, 0));

    // The last valid index: 63 * 12 = 756, so the entry fills the final 12 bytes. All the bytes
    // before it have to stay zero.
    netlist.XsetNetworkLogicConfig (63, 0x0102030405060708ull, 0x0A0B0C0D);
    EXPECT_EQ (dspPelmorNetlistBytesAt (netlist.XgetNetworkLogicConfig(), 756, 12),
               (DspPelmorNetlistDspPelmorNetlistBytes { 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0B, 0x0C, 0x0D }));
    EXPECT_EQ (dspPelmorNetlistBytesAt (netlist.XgetNetworkLogicConfig(), 0, 756), DspPelmorNetlistDspPelmorNetlistBytes (756, 0));

    // Both ends of the range are checked. A refused index is logged and leaves the entries as they
    // were.
    netlist.XsetNetworkLogicConfig (64, 1, 1);
    netlist.XsetNetworkLogicConfig (-1, 1, 1);
    EXPECT_TRUE (log.contains ("XDSPPelmorNetlist->XsetNetworkLogicConfig: Invalid Index : 64"));
    EXPECT_TRUE (log.contains ("XDSPPelmorNetlist->XsetNetworkLogicConfig: Invalid Index : -1"));
    EXPECT_EQ (dspPelmorNetlistBytesAt (netlist.XgetNetworkLogicConfig(), 0, 756), DspPelmorNetlistDspPelmorNetlistBytes (756, 0));

    // The negative second value is stored in two's complement, as four 0xFF bytes.
    netlist.XsetNetworkVoltageConfig (0, 0xFFull, -1);
    EXPECT_EQ (dspPelmorNetlistBytesAt (netlist.XgetNetworkVoltageConfig(), 0, 12),
               (DspPelmorNetlistDspPelmorNetlistBytes { 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }));
}

TEST (XDSPPelmorNetlist, ExtrasAreKeptBesideTheImage)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (1);

    const juce::int32 cards[] { 1, 9999999, 3 };
    EXPECT_TRUE (netlist->XsetCardConfiguration (cards, 3));
    EXPECT_EQ (netlist->XgetCardConfigurationCount(), 3u);
    EXPECT_EQ (netlist->XgetCardConfiguration()[1], 9999999);

    // A list of 25 cards is refused, and the three cards set before stay in place rather than
    // being cleared or partly replaced.
    const juce::int32 tooMany[25] {};
    EXPECT_FALSE (netlist->XsetCardConfiguration (tooMany, 25));
    EXPECT_EQ (netlist->XgetCardConfigurationCount(), 3u);

    // The call hands back writable memory of the requested size, and the caller fills it in. The
    // netlist keeps the buffer, so nothing is released here.
    auto* protocol = netlist->XcreateGenericProtocolBuffer (5);
    ASSERT_NE (protocol, nullptr);
    std::memcpy (protocol, "<XML>", 5);
    netlist->XsetLuaDriverList ("12 34");

    // A new compile clears the cards but keeps the protocol buffer and drivers.
    netlist->XinitializeNetlistHeader (42, 1);
    EXPECT_EQ (netlist->XgetCardConfigurationCount(), 0u);
    EXPECT_EQ (netlist->XgetGenericProtocolBufferSize(), 5u);
    EXPECT_EQ (dspPelmorNetlistBytesAt (netlist->XgetGenericProtocolBuffer(), 0, 5), dspPelmorNetlistBytesOf ("<XML>"));
    EXPECT_EQ (netlist->XgetLuaDriverList(), "12 34");
}

TEST (XDSPPelmorNetlist, HashCoversTheCoresOnly)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (2);
    netlist->XwriteBinaryDataArray (1, 0x4242);
    netlist->XupdateNetlistSize();

    // With two cores the hash covers 16384 bytes. Parameter text and perm ids lie behind them and
    // leave it unchanged, although the text makes the used size grow.
    const auto expected = juce::MD5 (netlist->XgetBuffer(), 2 * core).toHexString();
    EXPECT_EQ (netlist->XgenerateHash(), expected);

    netlist->XwriteParameterTarget ("/CTL/A", "1");
    netlist->XwriteNextPermID (3);
    EXPECT_EQ (netlist->XgenerateHash(), expected);
}

TEST (XDSPPelmorNetlist, CacheFileHoldsTheUsedSize)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (2, 5);
    netlist->XwriteBinaryDataArray (0, 0x0102);
    netlist->XsetHeaderNumOfModule (0, 1);
    netlist->XwriteNextPermID (0x0010);
    netlist->XwriteNextDynamicID (0x0020);
    netlist->XwriteParameterTarget ("/CTL/A/1", "x");
    netlist->XupdateNetlistSize();

    // The parameter entry takes 12 bytes, so 16384 + 24576 + 12 = 40972 bytes go into the file
    // instead of the full image.
    const auto used = 2 * core + 0x6000 + 12;
    ASSERT_EQ (netlist->XgetUsedSize(), used);
    ASSERT_TRUE (netlist->XwriteToCacheFile());
    EXPECT_EQ (dspPelmorNetlistNetlistFile (5).getFileName(), "5_Netlist.dat");
    EXPECT_EQ (dspPelmorNetlistFileBytes (dspPelmorNetlistNetlistFile (5)), dspPelmorNetlistBytesAt (*netlist, 0, used));

    // Core count and id must match those of the writer: the id selects the file, and the core
    // count decides where the sections start.
    auto loaded = dspPelmorNetlistFreshNetlist (2, 5);
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    // The file has no separate length field for the text; the used size after loading equals the
    // length of the file.
    EXPECT_EQ (loaded->XgetUsedSize(), used);
    EXPECT_EQ (dspPelmorNetlistBytesAt (*loaded, 0, used), dspPelmorNetlistBytesAt (*netlist, 0, used));
    EXPECT_EQ (loaded->XgetModuleCount (0), 1);
    EXPECT_EQ (loaded->XgenerateHash(), netlist->XgenerateHash());

    juce::uint16 dynamicID = 0;
    EXPECT_TRUE (loaded->XgetDynamicID (0x0010, dynamicID));
    EXPECT_EQ (dynamicID, 0x0020);

    // Cut short below the cores, or longer than the image: refused, image kept.
    const struct { juce::int64 length; } cases[] = { { 2 * core - 1 }, { 2 * core + sectionArea + 1 } };

    for (auto& c : cases)
    {
        // Files of 16383 and 1089537 bytes, each one byte outside the accepted range. They hold
        // zeros, so a 0xFF at offset 24 afterwards shows that nothing was copied.
        juce::MemoryBlock content ((size_t) c.length, true);
        ASSERT_TRUE (dspPelmorNetlistNetlistFile (5).replaceWithData (content.getData(), content.getSize()));

        auto refused = dspPelmorNetlistFreshNetlist (2, 5);
        EXPECT_FALSE (refused->XloadFromCacheFile()) << c.length;
        EXPECT_EQ (dspPelmorNetlistBytesAt (*refused, 24, 1), DspPelmorNetlistDspPelmorNetlistBytes (1, 0xFF));
    }

    EXPECT_TRUE (log.contains ("XDSPKavrelNetlist->XloadFromCacheFile: File data less than netlist size or larger than buffer. Invalid netlist file"
                               + dspPelmorNetlistNetlistFile (5).getFullPathName()));
}

// Both cores together declare 2048 modules, exactly what the perm id section holds. Reading any
// further would take dynamic ids for perm ids.
TEST (XDSPPelmorNetlist, LoadNeverReadsBeyondThePermIdSection)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (2);
    const auto c = 2 * core;

    juce::MemoryBlock image (c + 0x6000, false);
    image.fillWith (0xFF);
    auto* b = static_cast<juce::uint8*> (image.getData());
    std::fill (b, b + 24, 0);
    // Each core has its own header, so both have to be cleared; the 0xFF fill would otherwise be
    // left in the header fields.
    std::fill (b + core, b + core + 24, 0);
    b[0] = 0x04; b[1] = 0x00;                 // 1024 modules in core 0
    b[core] = 0x04; b[core + 1] = 0x00;       // and 1024 in core 1

    for (juce::uint32 j = 0; j < 2048; ++j)
    {
        // Entry j has perm id j and dynamic id 0x7000 + j, so the two ranges don't overlap. For j
        // = 2047 the dynamic id is 0x77FF.
        b[c + 2 * j] = (juce::uint8) (j >> 8);          b[c + 2 * j + 1] = (juce::uint8) j;
        b[c + 0x1000 + 2 * j] = (juce::uint8) (0x70 + (j >> 8)); b[c + 0x1000 + 2 * j + 1] = (juce::uint8) j;
    }

    ASSERT_TRUE (netlist->XloadFromMemoryBuffer (image.getData(), (juce::uint32) image.getSize()));

    juce::uint16 dynamicID = 0;
    EXPECT_TRUE (netlist->XgetDynamicID (2047, dynamicID));
    EXPECT_EQ (dynamicID, 0x77FF);
    // 0x7000 is the dynamic id of entry 0, the first value behind the perm id section. Finding it
    // as a perm id would mean that the load had read too far.
    EXPECT_FALSE (netlist->XgetDynamicID ((juce::int16) 0x7000, dynamicID));
}

TEST (XDSPPelmorNetlist, DumpListsTheParameterEntries)
{
    XLogCapture log;
    auto netlist = dspPelmorNetlistFreshNetlist (1);
    netlist->XwriteNextPermID (0x0102);
    const juce::uint8 trigger[] { 0x5A };
    netlist->XwriteActionTrigger (1, 0, trigger, 1);
    netlist->XwriteParameterTarget ("/CTL/A/1", "x");
    // Empty data is allowed when writing; the dump shows such an entry as "Null Data".
    netlist->XwriteParameterTarget ("/D_B/B/2", "");
    netlist->XwriteNumericParameter ("/DSP/C/3", "12");

    // The dump always goes to the same file name in the data folder, so it has to be read back
    // before another dump replaces it.
    netlist->XdumpParamSection();
    const auto text = XreadFileText (juce::File (XSystemSetting::C_Singleton.dataFolder + "/DSP_paramDebug.txt"));

    EXPECT_TRUE (text.startsWith ("\r\n\r\n******** Perm ID Section *********** \r\n"
                                  "000000: 01 02 ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff \r\n"));
    EXPECT_TRUE (text.contains ("******** Action Trigger section *********** \r\n     * Channel : 0\r\n"));
    EXPECT_TRUE (text.contains ("     * Channel : 1\r\n"
                                "        5a ff ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff\r\n"));
    // Each entry gets a line of its own, with " : " between target and data. endsWith also shows
    // that the dump stops after the last entry and doesn't list the empty rest of the section.
    EXPECT_TRUE (text.endsWith ("******** Parameter section *********** \r\n"
                                "/CTL/A/1 : x\r\n"
                                "/D_B/B/2 : Null Data\r\n"
                                "/DSP/C/3 : 12\r\n"));
}
