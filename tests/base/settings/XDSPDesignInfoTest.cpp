/*
 * Checks how the list of DSP design templates is read from DSPTemplateList.xml and served to
 * readers. The helpers write the XML list and the cached design and preview files,
 * XloadDesignListFromFile turns them into entries, and the tests look at these through snapshots
 * or by model. The list and its version live in the XSystemSetting singleton, so the fixture
 * empties the list after each test. Further tests cover broken files, refused cache names, the
 * download mark, and entries held or read while the list is loaded again.
 */
#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    XSystemSetting& dspDesignInfoSettings() { return XSystemSetting::C_Singleton; }

    // The paths are worked out at each call, not stored in globals, so they follow the data folder
    // in force for the running test.
    juce::File dspDesignInfoListFile()    { return dspDesignInfoSettings().XgetDataFile ("DSPTemplateList.xml"); }
    juce::File dspDesignInfoCacheFolder() { return dspDesignInfoSettings().XgetDataFile ("DSPDesignTemplate"); }
    juce::File cached (const juce::String& name) { return dspDesignInfoCacheFolder().getChildFile (name); }

    // Both prefixes name the same function and differ only in the log level, which lets a test
    // check whether a failed load counts as an error or as plain information.
    const juce::String dspDesignInfoErrorPrefix (" *ERROR  * XDSPDesignInfo::XloadDesignListFromFile: ");
    const juce::String dspDesignInfoNotYetPrefix (" *INFO   * XDSPDesignInfo::XloadDesignListFromFile: ");

    // Builds one DESIGN element with the two cache names given freely, so that a test can pass bad
    // ones. The texts are not escaped: a quote, '<' or '&' in an argument would break the XML.
    juce::String designWithFiles (const juce::String& name, const juce::String& models,
                                  const juce::String& designFile, const juce::String& imageFile)
    {
        return "<DESIGN NAME=\"" + name + "\" DESC=\"About " + name + "\" SUPPORTED_MODEL=\"" + models + "\""
             + " DESIGN_CACHE_LOCATION=\"" + designFile + "\" IMAGE_CACHE_LOCATION=\"" + imageFile + "\""
             + " DESIGN_DOWNLOAD_URL=\"https://host/" + name + ".zip\"/>\n";
    }

    juce::String design (const juce::String& name, const juce::String& models)
    {
        return designWithFiles (name, models, name + ".sxml", name + ".png");
    }

    juce::String designList (const juce::String& version, const juce::String& designs)
    {
        return "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"" + version + "\">\n" + designs + "</DESIGN_LIST>\n";
    }

    // Wraps the lists in a DSP_TEMPLATES root, so several design lists can stand side by side in
    // one file.
    void dspDesignInfoWriteList (const juce::String& body)
    {
        dspDesignInfoListFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DSP_TEMPLATES>\n" + body + "</DSP_TEMPLATES>\n");
    }

    // Returns void because ASSERT needs it. A failed ASSERT leaves only this helper, and the
    // calling test runs on.
    void writePng (const juce::File& file, int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::MemoryOutputStream png;
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
        ASSERT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
    }

    juce::StringArray dspDesignInfoNames (const XDSPDesignArray& designs)
    {
        juce::StringArray result;

        for (auto& d : designs)
            result.add (d->name);

        return result;
    }

    // An empty model fits every design, so fitting ({}) gives the names of the whole list.
    juce::StringArray fitting (const juce::String& model)
    {
        XDSPDesignArray result;
        XDSPDesignInfo::XgetAllDesignDescription (model, result);
        return dspDesignInfoNames (result);
    }

    /** A fresh data folder with logging on; the list is emptied afterwards. */
    class XDSPDesignInfoList : public ::testing::Test
    {
    protected:
        // The log member is built before this runs and destroyed after TearDown, so the capture
        // spans the whole test.
        void SetUp() override     { dspDesignInfoCacheFolder().createDirectory(); }
        void TearDown() override  { dspDesignInfoSettings().designInfo.XcleanupList(); }

        XLogCapture log;
    };
}

//==============================================================================
TEST_F (XDSPDesignInfoList, ReadsAllDesignListsIntoOneIndexedList)
{
    // The second list and its last design use lower-case tags, which must be read like the
    // upper-case ones.
    dspDesignInfoWriteList (designList ("1.0", design ("Conference", "(P-808)") + design ("Church", "(P-1616)"))
               + "<design_list DESIGN_TEMPLATE_VERSION=\"2.0\">" + design ("Hotel", "(P-808)")
               + "<design NAME=\"Lower\" DESIGN_CACHE_LOCATION=\"l.sxml\" IMAGE_CACHE_LOCATION=\"l.png\"/></design_list>\n");

    XDSPDesignInfo::XloadDesignListFromFile();

    const auto list = XDSPDesignInfo::XgetSnapshot();
    ASSERT_EQ (list->size(), 4u);
    EXPECT_EQ (dspDesignInfoNames (*list), juce::StringArray ({ "Conference", "Church", "Hotel", "Lower" }));

    // The index runs on across the lists: "Hotel" is first in the second list but has index 2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ ((*list)[(size_t) i]->index, i);

    const auto& first = *list->front();
    EXPECT_EQ (first.description, "About Conference");
    // The file gives bare names; the entry holds full paths below the data folder.
    EXPECT_EQ (first.designFile, dspDesignInfoSettings().dataFolder + "/DSPDesignTemplate/Conference.sxml");
    EXPECT_EQ (first.imageFile, dspDesignInfoSettings().dataFolder + "/DSPDesignTemplate/Conference.png");
    EXPECT_EQ (first.downloadURL, "https://host/Conference.zip");
    EXPECT_EQ (first.supportedModels, "(P-808)");
    // No cache files were written, so a listed design alone does not count as cached.
    EXPECT_FALSE (first.XisCached());
    EXPECT_FALSE (first.XisDownloading());

    const auto& lower = *list->back();   // missing attributes read as empty texts
    EXPECT_TRUE (lower.description.isEmpty());
    EXPECT_TRUE (lower.downloadURL.isEmpty());
    EXPECT_TRUE (lower.supportedModels.isEmpty());

    // One version is kept for the whole file, and here it is that of the later list.
    EXPECT_EQ (dspDesignInfoSettings().designListVersion, "2.0");
}

TEST_F (XDSPDesignInfoList, ARootNamedDesignListHoldsTheDesigns)
{
    dspDesignInfoListFile().replaceWithText ("<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"5\">" + design ("Solo", "(P-808)") + "</DESIGN_LIST>");

    XDSPDesignInfo::XloadDesignListFromFile();

    EXPECT_EQ (fitting ({}), juce::StringArray ("Solo"));
    EXPECT_EQ (dspDesignInfoSettings().designListVersion, "5");
}

TEST_F (XDSPDesignInfoList, ModelsMustBeEnclosedInParentheses)
{
    dspDesignInfoWriteList (designList ("1", design ("Pair", "(P-808)(P-1616)") + design ("Spaced", "P-80 (P-1616), x")
                                + design ("Bare", "P-808")));
    XDSPDesignInfo::XloadDesignListFromFile();

    // The match is on the model with its parentheses and respects case. "P-80" finds nothing:
    // "Spaced" has it without parentheses, and "(P-80)" is not part of "(P-808)". The empty model
    // finds even "Bare".
    const struct { const char* model; juce::StringArray found; } cases[] =
    {
        { "P-808",  { "Pair" } },
        { "P-1616", { "Pair", "Spaced" } },
        { "P-80",   {} },
        { "808",    {} },
        { "p-808",  {} },
        { "",       { "Pair", "Spaced", "Bare" } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (fitting (c.model), c.found) << c.model;
        EXPECT_EQ (XDSPDesignInfo::XhasDesignDescription (c.model), ! c.found.isEmpty()) << c.model;
    }

    XDSPDesignArray result;
    XDSPDesignInfo::XgetAllDesignDescription ("P-808", result);
    // The second call uses the same array on purpose: the result must replace what was there, not
    // be added to it.
    XDSPDesignInfo::XgetAllDesignDescription ("none", result);
    EXPECT_TRUE (result.empty());
}

TEST_F (XDSPDesignInfoList, CachedNeedsBothFilesAndTheImageFallsBackToThePlaceholder)
{
    cached ("Full.sxml").replaceWithText ("<design/>");
    writePng (cached ("Full.png"), 4, 3);
    cached ("NoImage.sxml").replaceWithText ("<design/>");
    cached ("BadImage.sxml").replaceWithText ("<design/>");
    cached ("BadImage.png").replaceWithText ("not a picture");
    cached ("FolderImage.sxml").replaceWithText ("<design/>");
    // A folder under the preview's name exists but is no file, so the design must count as not
    // cached.
    cached ("FolderImage.png").createDirectory();
    cached ("GifImage.sxml").replaceWithText ("<design/>");
    // A 1 x 1 GIF: previews are PNG or JPEG.
    const juce::uint8 gif[] = { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff,
                                0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b };
    ASSERT_TRUE (cached ("GifImage.png").replaceWithData (gif, sizeof (gif)));
    // A download cut short inside the picture's data.
    cached ("CutImage.sxml").replaceWithText ("<design/>");
    juce::MemoryBlock whole;
    ASSERT_TRUE (cached ("Full.png").loadFileAsData (whole));
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also damages the chunk before it.
    // The header stays whole, so the file still looks like a PNG at the start.
    ASSERT_TRUE (cached ("CutImage.png").replaceWithData (whole.getData(), whole.getSize() - 20));

    dspDesignInfoWriteList (designList ("1", design ("Full", "") + design ("NoImage", "") + design ("BadImage", "")
                                + design ("FolderImage", "") + design ("GifImage", "") + design ("CutImage", "")));
    XDSPDesignInfo::XloadDesignListFromFile();

    // Cached asks only whether both files are there, and imageLoaded whether the preview file was
    // read, not whether it decoded. That is why a bad picture gives true, true and width 0, while
    // a missing one gives false, false and the 160 wide placeholder.
    const struct { const char* name; bool cached; bool imageLoaded; int width; } cases[] =
    {
        { "Full",        true,  true,  4 },
        { "NoImage",     false, false, 160 },   // the placeholder
        { "BadImage",    true,  true,  0 },     // opens but does not decode: no image
        { "FolderImage", false, false, 160 },
        { "GifImage",    true,  true,  0 },     // neither PNG nor JPEG: no image
        { "CutImage",    true,  true,  0 },
    };

    const auto list = XDSPDesignInfo::XgetSnapshot();
    // The loop below indexes the list by case number, so a wrong size has to end the test here.
    ASSERT_EQ (list->size(), 6u);

    for (size_t i = 0; i < 6; ++i)
    {
        const auto& c = cases[i];
        const auto& d = *(*list)[i];
        EXPECT_EQ (d.name, c.name);
        EXPECT_EQ (d.XisCached(), c.cached) << c.name;
        EXPECT_EQ (d.XisImageLoaded(), c.imageLoaded) << c.name;
        EXPECT_EQ (d.XgetImage().getWidth(), c.width) << c.name;
    }

    // Once the preview has arrived, the next load reads it instead of the placeholder.
    auto& noImage = *(*list)[1];
    // Written to the path the entry itself holds, with a width of 7 that neither the placeholder
    // nor the other previews have.
    writePng (juce::File (noImage.imageFile), 7, 5);
    noImage.XloadImageDataFromFile();
    EXPECT_TRUE (noImage.XisImageLoaded());
    EXPECT_EQ (noImage.XgetImage().getWidth(), 7);

    // A loaded preview is not read again.
    juce::File (noImage.imageFile).deleteFile();
    // The file is gone by now, so a second read could not give width 7 again.
    noImage.XloadImageDataFromFile();
    EXPECT_EQ (noImage.XgetImage().getWidth(), 7);
}

TEST_F (XDSPDesignInfoList, ClearingTheCacheSparesADesignBeingDownloaded)
{
    cached ("A.sxml").replaceWithText ("<design/>");
    writePng (cached ("A.png"), 4, 3);
    dspDesignInfoWriteList (designList ("1", design ("A", "")));
    XDSPDesignInfo::XloadDesignListFromFile();

    auto a = XDSPDesignInfo::XgetSnapshot()->front();
    ASSERT_TRUE (a->XisCached());

    // The result tells whether the mark changed, so only the first of two requests to start a
    // download gets true.
    EXPECT_TRUE (a->XsetDownloading (true));
    EXPECT_FALSE (a->XsetDownloading (true));

    // The mark belongs to the file, so a reload does not lift it.
    XDSPDesignInfo::XloadDesignListFromFile();
    // Fetched again, because the old pointer still refers to the entry from before the reload.
    a = XDSPDesignInfo::XgetSnapshot()->front();
    EXPECT_TRUE (a->XisDownloading());

    // While the mark is set, clearing must do nothing at all: both files, the cached state and the
    // loaded image stay.
    a->XclearCacheFiles();
    EXPECT_TRUE (cached ("A.sxml").existsAsFile());
    EXPECT_TRUE (cached ("A.png").existsAsFile());
    EXPECT_TRUE (a->XisCached());
    EXPECT_TRUE (a->XisImageLoaded());

    EXPECT_TRUE (a->XsetDownloading (false));
    // The same call now works, as the mark has been lifted.
    a->XclearCacheFiles();
    EXPECT_FALSE (cached ("A.sxml").exists());
    EXPECT_FALSE (cached ("A.png").exists());
    EXPECT_FALSE (a->XisCached());
    EXPECT_FALSE (a->XisImageLoaded());
    // Clearing leaves no image, not the placeholder that a load without a preview file gives.
    EXPECT_TRUE (a->XgetImage().isNull());
    EXPECT_TRUE (dspDesignInfoCacheFolder().isDirectory());
}

TEST_F (XDSPDesignInfoList, RefusesCacheLocationsThatLeaveTheCacheFolder)
{
    // Only a plain file name inside the cache folder is accepted. These go up, start at the root,
    // name a subfolder with either slash, are empty, or stand for a folder.
    const char* refused[] = { "../x", "/abs/x", "a/b", "", "a\\b", "..", ".", "~" };

    juce::String designs = design ("Good", "");

    for (auto* name : refused)
    {
        // Each name is tried once as the design file and once as the image file, with a good name
        // beside it, so one bad name must be enough to drop the entry.
        designs += designWithFiles ("BadDesign", "", name, "ok.png");
        designs += designWithFiles ("BadImage", "", "ok.sxml", name);
    }

    dspDesignInfoWriteList (designList ("1", designs));
    XDSPDesignInfo::XloadDesignListFromFile();

    const auto list = XDSPDesignInfo::XgetSnapshot();
    EXPECT_EQ (dspDesignInfoNames (*list), juce::StringArray ("Good"));
    EXPECT_EQ (list->front()->index, 0);

    const auto text = log.text();

    for (auto* name : refused)
    {
        // The message gives the design file first and the image file second, whichever of them was
        // refused.
        EXPECT_TRUE (text.contains (dspDesignInfoErrorPrefix + "Refused cache file names \"" + name + "\", \"ok.png\" of BadDesign")) << name;
        EXPECT_TRUE (text.contains (dspDesignInfoErrorPrefix + "Refused cache file names \"ok.sxml\", \"" + name + "\" of BadImage")) << name;
    }
}

TEST_F (XDSPDesignInfoList, UnreadableFilesGiveAnEmptyListAndAReason)
{
    dspDesignInfoWriteList (designList ("7", design ("A", "(M)")));
    const auto complete = dspDesignInfoListFile().loadFileAsString();
    // The last 22 characters cover the whole root end tag and reach into </DESIGN_LIST>, so both
    // elements stay open.
    const auto truncated = complete.substring (0, complete.length() - 22);
    // Trimming first drops the line end, so the cut leaves "</DSP_TEMPLAT" as the last text.
    const auto cutInEndTag = complete.trimEnd().dropLastCharacters (3);
    // Ends just after the opening quote of the attribute value.
    const auto cutInATag = complete.upToFirstOccurrenceOf ("SUPPORTED_MODEL=\"", true, false);
    // Holds zero bytes, so its length is taken with sizeof in the table; strlen would stop at the
    // first of them.
    const char garbage[] = "\x89PNG\r\n\x1a\n\x00\x00 \xc3\x28 <DESIGN_LIST";

    // The what text is also tested in the loop: "folder" puts a folder in the file's place, and
    // "missing" expects the information prefix. Null bytes mean that no file is written, whereas
    // "empty" has a pointer and size 0 and so gets an empty file.
    const struct { const char* what; const void* bytes; size_t size; const char* reason; } cases[] =
    {
        { "missing",      nullptr, 0, "File not found" },
        { "folder",       nullptr, 0, "File not found" },
        { "empty",        "", 0, "Cannot parse" },
        { "truncated",    truncated.toRawUTF8(), truncated.getNumBytesAsUTF8(), "Cannot parse" },
        { "cut in a tag", cutInATag.toRawUTF8(), cutInATag.getNumBytesAsUTF8(), "Cannot parse" },
        { "cut in the end tag", cutInEndTag.toRawUTF8(), cutInEndTag.getNumBytesAsUTF8(), "Cannot parse" },
        { "garbage",      garbage, sizeof (garbage) - 1, "Cannot parse" },
    };

    for (const auto& c : cases)
    {
        // Deletes recursively because the "folder" case leaves a folder at this path, which would
        // block the write below.
        dspDesignInfoListFile().deleteRecursively();
        dspDesignInfoListFile().replaceWithText (complete);
        XDSPDesignInfo::XloadDesignListFromFile();
        // Each case starts from a loaded list, so the empty list further down shows that the
        // failed load cleared it and not that it was empty before.
        ASSERT_TRUE (XDSPDesignInfo::XhasDesignDescription ("M"));
        // A marker no file contains: a failed load empties the list but must leave the version
        // alone.
        dspDesignInfoSettings().designListVersion = "previous";

        dspDesignInfoListFile().deleteRecursively();

        if (juce::String (c.what) == "folder")
        {
            dspDesignInfoListFile().createDirectory();
        }
        else if (c.bytes != nullptr)
        {
            // create() is needed for the "empty" case, where there are no bytes to append but the
            // file must exist.
            ASSERT_TRUE (dspDesignInfoListFile().create() && dspDesignInfoListFile().appendData (c.bytes, c.size));
        }

        // Remembers where the log ends now. Several cases expect the same reason, and without this
        // an earlier message would satisfy a later case.
        const auto logged = log.text().length();
        XDSPDesignInfo::XloadDesignListFromFile();

        EXPECT_TRUE (XDSPDesignInfo::XgetSnapshot()->empty()) << c.what;
        // The empty model fits every entry, so false here means there is none.
        EXPECT_FALSE (XDSPDesignInfo::XhasDesignDescription ({})) << c.what;
        EXPECT_EQ (dspDesignInfoSettings().designListVersion, "previous") << c.what;
        // A list not downloaded yet is no error; a folder in its place is.
        const auto& prefix = juce::String (c.what) == "missing" ? dspDesignInfoNotYetPrefix : dspDesignInfoErrorPrefix;
        EXPECT_TRUE (log.text().substring (logged).contains (prefix + c.reason)) << c.what;
    }
}

TEST_F (XDSPDesignInfoList, EntriesOutliveReloadsUnchanged)
{
    cached ("Old.sxml").replaceWithText ("<design/>");
    writePng (cached ("Old.png"), 4, 3);
    dspDesignInfoWriteList (designList ("1", design ("Old", "(M)")));
    XDSPDesignInfo::XloadDesignListFromFile();

    XDSPDesignArray held;
    // Two ways of holding on to old entries are tested: an array filled by model and a snapshot of
    // the whole list.
    XDSPDesignInfo::XgetAllDesignDescription ("M", held);
    const auto snapshot = XDSPDesignInfo::XgetSnapshot();
    ASSERT_EQ (held.size(), 1u);

    dspDesignInfoWriteList (designList ("2", design ("New", "(M)")));
    XDSPDesignInfo::XloadDesignListFromFile();
    // Emptying the list between two loads covers both ways in which the old entries leave it.
    dspDesignInfoSettings().designInfo.XcleanupList();
    XDSPDesignInfo::XloadDesignListFromFile();

    EXPECT_EQ (held.front()->name, "Old");
    EXPECT_TRUE (held.front()->XisCached());
    // The preview goes on living with the held entry, although "Old" is no longer listed.
    EXPECT_EQ (held.front()->XgetImage().getWidth(), 4);
    EXPECT_EQ (dspDesignInfoNames (*snapshot), juce::StringArray ("Old"));

    EXPECT_EQ (fitting ("M"), juce::StringArray ("New"));
    EXPECT_EQ (dspDesignInfoSettings().designListVersion, "2");
}

TEST_F (XDSPDesignInfoList, ReadersAndAReloadingThreadShareTheList)
{
    // Only A has a preview, of width 4, so the reader can tell a fully loaded entry from one still
    // without its image.
    writePng (cached ("A.png"), 4, 3);
    dspDesignInfoWriteList (designList ("1", design ("A", "(M)") + design ("B", "(M)")));
    XDSPDesignInfo::XloadDesignListFromFile();

    // Loads the same unchanged file over and over, so a reader should see the same two designs at
    // any moment. From here to join() nothing may leave the test early: destroying a std::thread
    // that is still joinable ends the program.
    std::thread reloader ([]
    {
        for (int n = 0; n < 40; ++n)
            XDSPDesignInfo::XloadDesignListFromFile();
    });

    int wrong = 0;

    for (int n = 0; n < 400; ++n)
    {
        XDSPDesignArray result;
        XDSPDesignInfo::XgetAllDesignDescription ("M", result);

        // The size is tested first, since front() and back() need at least one entry. Any other
        // size means that a reader saw a list being emptied or only partly filled.
        if (result.size() != 2 || result.front()->XgetImage().getWidth() != 4 || result.back()->name != "B")
            ++wrong;
    }

    // Joined before the test ends, so no load is still running when TearDown empties the list.
    reloader.join();
    EXPECT_EQ (wrong, 0);
}
