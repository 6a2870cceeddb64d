/*
 * Exercises the static helpers of XCompiledImage that hash bytes, name, write and open cache
 * files, copy within bounds and store big-endian numbers. The file tests work in the data folder
 * named by the XSystemSetting singleton and look at the disk directly, so a write is not judged by
 * the matching read alone. Each of them uses device IDs of its own, because the ID forms the file
 * name. Refusals are checked twice, by the return value and by the text that XLogCapture collects.
 */
#include <base/images/XCompiledImage.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using CompiledImageBytes = std::vector<juce::uint8>;

    // These texts are passed in and come back in the log: a message starts with the caller, and
    // the removal text is followed by the path with no space between.
    const juce::String caller ("XTestImage->XwriteToCacheFile");
    const juce::String loadCaller ("XTestImage->XloadFromCacheFile");
    const juce::String removal ("error removing old test File:");

    CompiledImageBytes compiledImageFileBytes (const juce::File& file)
    {
        // A missing file and a file of 0 bytes both end as an empty vector, so a test that cares
        // about existence has to check it separately.
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return CompiledImageBytes (data, data + block.getSize());
    }

    juce::File inDataFolder (const juce::String& name)
    {
        return juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + name);
    }

    /** A file of the data folder's device cache folder, the folder made. */
    juce::File inCacheFolder (const juce::String& name)
    {
        const auto folder = inDataFolder ("DeviceCache");
        // Making a folder that already exists succeeds, so this can be called before or after the
        // code under test has made it.
        folder.createDirectory();
        return folder.getChildFile (name);
    }
}

//==============================================================================
TEST (XCompiledImage, HashIsLowerCaseMD5OfTheBytes)
{
    // A null pointer is accepted when the length is 0 and gives the MD5 of empty input.
    EXPECT_EQ (XCompiledImage::XhashText (nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ (XCompiledImage::XhashText ("abc", 3), "900150983cd24fb0d6963f7d28e17f72");

    // MD5 works in blocks of 64 bytes; 5000 bytes are 78 full blocks and 8 bytes more, so both
    // whole blocks and a partial last one are covered.
    CompiledImageBytes bytes (5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (juce::uint8) (i * 7);

    EXPECT_EQ (XCompiledImage::XhashText (bytes.data(), bytes.size()),
               juce::MD5 (bytes.data(), bytes.size()).toHexString());
}

TEST (XCompiledImage, CacheFileNamesAreDecimalIdAndSuffixInTheCacheFolder)
{
    XScopedSettings settings;

    // The ID used here is the largest 64-bit value. Formatted as a signed number it would read -1
    // instead of the 20 digits expected.
    const struct { const juce::String& suffix; const char* name; } cases[] = {
        { XCompiledImage::C_netlistSuffix,   "18446744073709551615_Netlist.dat" },
        { XCompiledImage::C_presetSuffix,    "18446744073709551615_Preset.dat" },
        { XCompiledImage::C_3rdPartySuffix,  "18446744073709551615_3rdParty.dat" },
        { XCompiledImage::C_schematicSuffix, "18446744073709551615_Schematic.xml" },
        { XCompiledImage::C_miniPanelSuffix, "18446744073709551615_MiniPanel.dat" },
        { XCompiledImage::C_panelSuffix,     "18446744073709551615_Panel.xml" },
    };

    for (auto& c : cases)
        EXPECT_EQ (XCompiledImage::XgetCacheFile (0xFFFFFFFFFFFFFFFFull, c.suffix).getFullPathName(),
                   settings.dataFolder().getFullPathName() + "/DeviceCache/" + c.name);
}

TEST (XCompiledImage, CacheFileRoundTripsThroughATemporaryFile)
{
    XLogCapture log;
    // The zero byte would end a C string early, and the 0x0D 0x0A pair would change under line end
    // translation, so only a binary write and read keeps these five bytes.
    const CompiledImageBytes content { 0x00, 0xFF, 0x0D, 0x0A, 0x3B };

    // A longer old file must be replaced, not overwritten in place.
    inCacheFolder ("7_Netlist.dat").replaceWithText ("old content that is longer");

    ASSERT_TRUE (XCompiledImage::XwriteCacheFile (7, XCompiledImage::C_netlistSuffix, caller, removal,
                                                  content.data(), content.size()));
    EXPECT_EQ (compiledImageFileBytes (inCacheFolder ("7_Netlist.dat")), content);
    // The content passes through a file with the prefix temp_, which must be gone once the write
    // has succeeded.
    EXPECT_FALSE (inCacheFolder ("temp_7_Netlist.dat").exists());

    juce::File file;
    auto in = XCompiledImage::XopenCacheFile (7, XCompiledImage::C_netlistSuffix, loadCaller, file);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (file, inCacheFolder ("7_Netlist.dat"));
    EXPECT_EQ (in->getTotalLength(), 5);

    CompiledImageBytes read (5);
    EXPECT_TRUE (XCompiledImage::XreadExactly (*in, read.data(), read.size()));
    EXPECT_EQ (read, content);

    // Nothing is left to read: asking for one more byte is a short read.
    juce::uint8 extra = 0;
    EXPECT_FALSE (XCompiledImage::XreadExactly (*in, &extra, 1));

    // An empty content still makes a file of 0 bytes.
    ASSERT_TRUE (XCompiledImage::XwriteCacheFile (8, XCompiledImage::C_presetSuffix, caller, removal, nullptr, 0));
    EXPECT_TRUE (inCacheFolder ("8_Preset.dat").existsAsFile());
    EXPECT_EQ (inCacheFolder ("8_Preset.dat").getSize(), 0);
}

TEST (XCompiledImage, RefusalsAreLoggedAndKeepTheOldFile)
{
    XLogCapture log;
    const CompiledImageBytes content { 1, 2, 3 };

    // ID 0 stands for no device, so the write is refused although the content is valid.
    EXPECT_FALSE (XCompiledImage::XwriteCacheFile (0, XCompiledImage::C_netlistSuffix, caller, removal,
                                                   content.data(), content.size()));
    EXPECT_TRUE (log.contains ("XTestImage->XwriteToCacheFile: Cannot read, device ID 0"));

    // A writer that fails halfway leaves the previous file as it was.
    const auto target = inCacheFolder ("9_Panel.xml");
    target.replaceWithText ("previous");
    // This form hands the output stream to a callback. It writes one byte and then returns false,
    // so the partial temporary file has to be dropped before it can take the target's place.
    EXPECT_FALSE (XCompiledImage::XwriteCacheFile (9, XCompiledImage::C_panelSuffix, caller, removal,
                                                   [] (juce::OutputStream& out) { out.write ("x", 1); return false; }));
    EXPECT_EQ (target.loadFileAsString(), "previous");
    EXPECT_FALSE (inCacheFolder ("temp_9_Panel.xml").exists());
    EXPECT_TRUE (log.contains ("XTestImage->XwriteToCacheFile: Cannot write " + target.getFullPathName()));

    // A folder where the file belongs cannot be replaced.
    ASSERT_TRUE (inCacheFolder ("10_Panel.xml").createDirectory());
    EXPECT_FALSE (XCompiledImage::XwriteCacheFile (10, XCompiledImage::C_panelSuffix, caller, removal,
                                                   content.data(), content.size()));
    EXPECT_TRUE (log.contains ("XTestImage->XwriteToCacheFile: error removing old test File:"
                               + inCacheFolder ("10_Panel.xml").getFullPathName()));

    juce::File file;
    EXPECT_EQ (XCompiledImage::XopenCacheFile (0, XCompiledImage::C_panelSuffix, loadCaller, file), nullptr);
    EXPECT_TRUE (log.contains ("XTestImage->XloadFromCacheFile: Cannot load, device ID 0"));

    EXPECT_EQ (XCompiledImage::XopenCacheFile (11, XCompiledImage::C_panelSuffix, loadCaller, file), nullptr);
    EXPECT_TRUE (log.contains ("XTestImage->XloadFromCacheFile: File Not Found"
                               + inCacheFolder ("11_Panel.xml").getFullPathName()));

    // The folder made above still stands at this path. Only a regular file counts as found, so the
    // result is the same as for ID 11, where nothing exists.
    EXPECT_EQ (XCompiledImage::XopenCacheFile (10, XCompiledImage::C_panelSuffix, loadCaller, file), nullptr);
    EXPECT_TRUE (log.contains ("XTestImage->XloadFromCacheFile: File Not Found"
                               + inCacheFolder ("10_Panel.xml").getFullPathName()));
}

TEST (XCompiledImage, ACacheOfAnEarlierVersionBesideTheSettingsIsReadThenReplacedInTheCacheFolder)
{
    XLogCapture log;
    const CompiledImageBytes former { 9, 8, 7 }, content { 1, 2 };
    // The file is put directly in the data folder, the second place that opening looks.
    ASSERT_TRUE (inDataFolder ("12_Preset.dat").replaceWithData (former.data(), former.size()));

    juce::File file;
    auto in = XCompiledImage::XopenCacheFile (12, XCompiledImage::C_presetSuffix, loadCaller, file);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (file, inDataFolder ("12_Preset.dat"));
    // The stream is closed before the file is replaced, since on Windows an open file could not be
    // deleted.
    in.reset();

    // Written, it lives in the cache folder alone.
    inDataFolder ("DeviceCache").deleteRecursively();
    ASSERT_TRUE (XCompiledImage::XwriteCacheFile (12, XCompiledImage::C_presetSuffix, caller, removal,
                                                  content.data(), content.size()));
    EXPECT_EQ (compiledImageFileBytes (inCacheFolder ("12_Preset.dat")), content);
    // The write also removes the former file; left behind, it would be found again with outdated
    // content if the cache folder were cleared.
    EXPECT_FALSE (inDataFolder ("12_Preset.dat").exists());

    in = XCompiledImage::XopenCacheFile (12, XCompiledImage::C_presetSuffix, loadCaller, file);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (file, inCacheFolder ("12_Preset.dat"));

    // The cache folder's file wins over a former one.
    in.reset();
    // Both places now hold a file for ID 12, with different content, so the order of the search
    // decides.
    ASSERT_TRUE (inDataFolder ("12_Preset.dat").replaceWithData (former.data(), former.size()));
    in = XCompiledImage::XopenCacheFile (12, XCompiledImage::C_presetSuffix, loadCaller, file);
    EXPECT_EQ (file, inCacheFolder ("12_Preset.dat"));

    // A device met for the first time is no error.
    EXPECT_EQ (XCompiledImage::XopenCacheFile (13, XCompiledImage::C_presetSuffix, loadCaller, file), nullptr);
    // The capture covers the whole test, so none of the reads and writes above may have logged at
    // error level either.
    EXPECT_FALSE (log.contains ("*" + XLogger::C_logName[XLOG_ERROR] + "*")) << log.text();
}

TEST (XCompiledImage, BoundedWritesStayInsideTheirArea)
{
    // The area is 8 bytes long. Offset 8 with count 0 is still inside, offset 9 is not, even with
    // nothing to copy. In the last case offset plus count wraps round to 0, so a bounds check that
    // adds the two would let it through.
    const struct { size_t offset; size_t count; bool fits; } cases[] = {
        { 0, 8, true }, { 4, 4, true }, { 8, 0, true },
        { 5, 4, false }, { 9, 0, false }, { 0, 9, false },
        { 1, (size_t) -1, false },
    };

    // Nine bytes, so that the case with count 9 has a full source to read from.
    const juce::uint8 source[9] { 1, 2, 3, 4, 5, 6, 7, 8, 9 };

    for (auto& c : cases)
    {
        // The two bytes past the 8 usable ones are guards: the source holds only 1 to 9, so a
        // write that runs over would replace their 0xFF.
        juce::uint8 area[10];
        std::fill (std::begin (area), std::end (area), 0xFF);

        EXPECT_EQ (XCompiledImage::XwriteBounded (area, 8, c.offset, source, c.count), c.fits)
            << "offset " << c.offset << " count " << c.count;
        EXPECT_EQ (area[8], 0xFF);
        EXPECT_EQ (area[9], 0xFF);

        if (! c.fits)
        {
            // A copy that does not fit is refused as a whole; no leading part of it may be
            // written.
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ (area[i], 0xFF);
        }
    }

    EXPECT_FALSE (XCompiledImage::XwriteBounded (nullptr, 8, 0, source, 1));
}

TEST (XCompiledImage, BigEndianFieldsPutTheHighByteFirst)
{
    juce::uint8 b[8] {};

    XCompiledImage::XputBigEndian16 (b, 0x1234);
    EXPECT_EQ (CompiledImageBytes (b, b + 2), (CompiledImageBytes { 0x12, 0x34 }));
    EXPECT_EQ (XCompiledImage::XgetBigEndian16 (b), 0x1234);

    XCompiledImage::XputBigEndian32 (b, 0xFFFFFFFE);
    EXPECT_EQ (CompiledImageBytes (b, b + 4), (CompiledImageBytes { 0xFF, 0xFF, 0xFF, 0xFE }));
    EXPECT_EQ (XCompiledImage::XgetBigEndian32 (b), 0xFFFFFFFEu);

    // Eight different bytes make swapped bytes or swapped 32-bit halves visible.
    XCompiledImage::XputBigEndian64 (b, 0x0102030405060708ull);
    EXPECT_EQ (CompiledImageBytes (b, b + 8), (CompiledImageBytes { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (XCompiledImage::XgetBigEndian64 (b), 0x0102030405060708ull);
}
