/*
 * Checks how image objects and page buttons load, save, share and drop picture bytes, and how a
 * picture's format and size are read from its first bytes. Files of chosen sizes are written to a
 * temporary folder, so the byte count after a load tells which file was used. One loader takes a
 * path as given, absolute or relative to the working directory; the other takes a name with a list
 * of folders and is much stricter. Both report through a bool and an error text, and the tests
 * compare that text exactly.
 */
#include "XDrawingTestSupport.h"

#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XPictureHeader.h>

namespace
{
    // Start of the expected messages. The tests append the requested path or the byte count, so
    // the wording and the missing space before the value must match the loader.
    const juce::String notFound ("Image File Not Found:");
    const juce::String tooLarge ("Image File larger than 2M image size limit, size =");

    // Makes the parent folders too, so callers can name nested paths such as sub/small.gif
    // directly. A failed write is reported but does not stop the test.
    juce::File writeFile (const juce::File& file, size_t size, char fill = 'p')
    {
        file.getParentDirectory().createDirectory();

        // Writing no bytes would delete the file rather than empty it.
        if (size == 0)
        {
            // create() leaves a file that already exists as it is, so size 0 gives an empty file
            // only for a new path.
            EXPECT_TRUE (file.create());
            return file;
        }

        // The block is not initialised, so it is filled before it goes to disk.
        juce::MemoryBlock bytes (size);
        bytes.fillWith ((juce::uint8) fill);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    /** Runs in folder as the working directory. */
    struct ScopedWorkingDirectory
    {
        // The old directory is stored by the initialiser before the body changes it. The setting
        // belongs to the whole process, so without the destructor later tests would run in the
        // wrong folder.
        explicit ScopedWorkingDirectory (const juce::File& folder)
            : previous (juce::File::getCurrentWorkingDirectory())    { folder.setAsCurrentWorkingDirectory(); }
        ~ScopedWorkingDirectory()                                     { previous.setAsCurrentWorkingDirectory(); }

        juce::File previous;
    };
}

//==============================================================================
TEST (XDrawingPicture, PickedFilesLoadUpToTwoMebibytes)
{
    XTestFolder temp;
    // Declared after temp, so the process leaves the folder before temp is destroyed.
    const ScopedWorkingDirectory cwd (temp.folder());

    struct Case { const char* what; juce::String path; bool ok; juce::String error; size_t loaded; };
    const auto limit = (size_t) XDrawingPicture::C_maximumPictureBytes;
    // One file at the limit and one a byte above it. The error text expects 2097153, which is 2 *
    // 1024 * 1024 + 1, so the limit itself still loads.
    writeFile (temp.file ("exact.png"), limit);
    writeFile (temp.file ("over.png"), limit + 1);
    writeFile (temp.file ("sub/small.gif"), 5);
    writeFile (temp.file ("empty.png"), 0);
    // A folder with a picture's name: the loader has to notice that it is no file, whatever its
    // ending says.
    temp.file ("folder.png").createDirectory();

    // An empty file is a success that leaves no bytes, whereas an empty path is an error. Relative
    // paths are resolved against the working directory set above.
    const Case cases[] = {
        { "exactly the limit",       "exact.png",                                  true,  {},                        limit },
        { "one byte over",           "over.png",                                   false, tooLarge + "2097153",      0 },
        { "relative to the cwd",     "sub/small.gif",                              true,  {},                        5 },
        { "absolute as picked",      temp.file ("sub/small.gif").getFullPathName(), true, {},                        5 },
        { "an empty file",           "empty.png",                                  true,  {},                        0 },
        { "empty path",              "",                                           false, notFound,                  0 },
        { "a folder",                "folder.png",                                 false, notFound + "folder.png",   0 },
        { "missing",                 "none.png",                                   false, notFound + "none.png",     0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto image = XmakeDrawing<XDrawingImageComponent> (70015);
        // Three old bytes make the outcomes distinct: an empty file replaces them with 0 bytes,
        // and a failed load must leave all 3.
        image->XsetImageData (juce::MemoryBlock ("old", 3));
        juce::String error;

        EXPECT_EQ (image->XloadImageDataFromFile (c.path, error), c.ok);
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (image->XgetImageData().getSize(), c.ok ? c.loaded : 3u);   // a failure keeps the old bytes
    }
}

TEST (XDrawingPicture, NamesFromFilesStayInsideTheirFolders)
{
    XTestFolder temp;
    const auto project = temp.file ("project"), images = temp.file ("images");
    // Both folders hold a logo.png, of 4 and 6 bytes. Loading 4 bytes shows that the project
    // folder is searched first.
    writeFile (project.getChildFile ("logo.png"), 4, 'a');
    writeFile (images.getChildFile ("logo.png"), 6, 'b');
    writeFile (images.getChildFile ("sets/icon.png"), 7, 'c');
    writeFile (images.getChildFile ("big.png"), (size_t) XDrawingPicture::C_maximumPictureBytes + 1);
    // Lies next to both folders, so ../secret.png would reach a real file from either of them. The
    // refusal can't be explained by a missing file.
    writeFile (temp.file ("secret.png"), 8);
    project.createDirectory();

    const juce::Array<juce::File> folders { project, images };

    struct Case { const char* what; juce::String name; bool ok; juce::String error; size_t loaded; };
    // The form of the name counts, not just where it leads: sets/../logo.png would end inside the
    // image folder and is refused all the same. Refused names get the same message as missing
    // files, while big.png is found and reported by its size.
    const Case cases[] = {
        { "project folder first",  "logo.png",                                  true,  {},                               4 },
        { "then the image folder", "sets/icon.png",                             true,  {},                               7 },
        { "back slashes too",      "sets\\icon.png",                            false, notFound + "sets\\icon.png",      0 },
        { "climbing out",          "../secret.png",                             false, notFound + "../secret.png",       0 },
        { "climbing inside",       "sets/../logo.png",                          false, notFound + "sets/../logo.png",    0 },
        { "absolute",              temp.file ("secret.png").getFullPathName(),  false,
                                   notFound + temp.file ("secret.png").getFullPathName(),                                0 },
        { "drive letter",          "C:/secret.png",                             false, notFound + "C:/secret.png",       0 },
        { "too large",             "big.png",                                   false, tooLarge + "2097153",             0 },
        { "nowhere",               "gone.png",                                  false, notFound + "gone.png",            0 },
        { "empty",                 "",                                          false, notFound,                         0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new button holds no bytes, so a failed load must end with 0.
        auto button = XmakeDrawing<XDrawingPageButtonComponent> (112016);
        juce::String error;
        EXPECT_EQ (button->XloadImageDataFromName (c.name, folders, error), c.ok);
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (button->XgetImageData().getSize(), c.loaded);
    }
}

TEST (XDrawingPicture, SavedBytesRoundTripUnlessTheNameIsAResource)
{
    auto image = XmakeDrawing<XDrawingImageComponent> (112101);
    EXPECT_TRUE (XattributesOf (*image).endsWith (" SYS=\"TRUE\""));

    juce::MemoryBlock bytes;

    // On a little-endian machine this appends the low byte of i: 0 to 255, then 0 to 43. Every
    // byte value thus passes through the encoding at least once.
    for (int i = 0; i < 300; ++i)
        bytes.append (&i, 1);

    struct Case { const char* name; bool withData; };
    // A resource name needs no bytes in the project, because the picture is already in the
    // program. The match is exact: with a dot instead of the underscore the name is an ordinary
    // file and its bytes are saved.
    const Case cases[] = {
        { "TemplateNotLoaded_png", false },   // the exact name of an embedded resource
        { "TemplateNotLoaded.png", true },    // a file name: its bytes travel with the project
        { "",                      true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        image->imageName = c.name;
        image->XsetImageData (bytes);
        const auto written = XattributesOf (*image);
        EXPECT_EQ (written.contains (" IMAGE_DATA=\"" + bytes.toBase64Encoding() + "\""), c.withData);
        // The equals sign keeps this from matching IMAGE_DATA.
        EXPECT_EQ (written.contains (" IMAGE="), juce::String (c.name).isNotEmpty());

        auto reread = XexpectRoundTrip (*image);

        if (c.withData)
        {
            // For the resource name no bytes were written, so there is nothing to compare.
            EXPECT_EQ (reread->XgetImageData(), bytes);
        }
    }

    // Without SYS the picture is not the system's.
    auto older = XmakeDrawing<XDrawingImageComponent> (70015);
    older->XloadXMLAttribute (XelementWith (" IMAGE=\"a &amp; b.png\"").get());
    // A missing SYS reads as false, although the fresh image above writes SYS as TRUE.
    EXPECT_FALSE (older->systemImage);
    EXPECT_EQ (older->imageName, "a & b.png");
    EXPECT_TRUE (older->XgetImageData().isEmpty());
    EXPECT_TRUE (XattributesOf (*older).endsWith (" IMAGE=\"a &amp; b.png\""));
}

TEST (XDrawingPicture, SavedTextClaimingTooManyBytesIsRefused)
{
    XLogCapture log (XLOG_ERROR);

    struct Case { const char* text; size_t size; bool logged; };
    // The text is a byte count, a dot and the encoded bytes. The count is checked against the
    // picture limit, so a short text can't ask for a huge block; a negative, missing or unreadable
    // count leaves the output empty as well.
    const Case cases[] = {
        { "3.gI1X",             3, false },
        { "2097153.AAAA",        0, true  },   // above the picture limit
        { "99999999999999.AAAA", 0, true  },
        { "-5.AAAA",             0, true  },
        { "abc",                 0, true  },
        { ".AAAA",               0, true  },
        { "",                    0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Filled beforehand, so a size of 0 proves that refused text also clears what the caller
        // passed in.
        juce::MemoryBlock out ("junk", 4);
        XDrawingPicture::XdecodePictureText (c.text, out);
        EXPECT_EQ (out.getSize(), c.size);
    }

    EXPECT_TRUE (log.contains ("XDrawingPicture::XdecodePictureText: Picture data refused, byte count 2097153"));

    // Read through an element: a refused text leaves the picture empty.
    auto image = XmakeDrawing<XDrawingImageComponent> (70015);
    // This count doesn't fit into a signed 32-bit integer and must still be seen as too large.
    image->XloadXMLAttribute (XelementWith (" IMAGE_DATA=\"4000000000.AAAA\"").get());
    EXPECT_TRUE (image->XgetImageData().isEmpty());
}

TEST (XDrawingPicture, NameEditsReloadOrFreeAndClonesShareTheBytes)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    auto image = XmakeDrawing<XDrawingImageComponent> (70015);
    image->XsetImageData (juce::MemoryBlock ("abc", 3));
    // A second handle on the same bytes, used below to show that freeing the picture on the object
    // doesn't pull them away from another holder.
    const auto taken = image->imageData;   // as the panel image list holds it

    juce::var name ("new.png");
    EXPECT_TRUE (image->XupdatePropertyAttributes (KPROP_IMAGE_FILE_NAME, name));
    // A new name only asks for a reload. The 3 old bytes stay until then, so there is still a
    // picture to show.
    EXPECT_TRUE (image->imageReloadPending);
    EXPECT_EQ (image->XgetImageData().getSize(), 3u);

    auto clone = XmakeDrawing<XDrawingImageComponent> (112101);
    image->XobjectClone (clone.get(), true);
    EXPECT_EQ (clone->imageName, "new.png");
    // Unlike the page button's clone, an image clone also receives the bytes and the pending
    // reload.
    EXPECT_EQ (clone->XgetImageData().getSize(), 3u);
    EXPECT_TRUE (clone->imageReloadPending);
    // With source and target the same, clearing the target before copying would lose the picture.
    image->XobjectClone (image.get(), true);   // onto itself: nothing lost
    EXPECT_EQ (image->XgetImageData().getSize(), 3u);

    juce::var empty ("");
    image->modified = false;
    // An empty name leaves nothing to reload, so the bytes go at once and the pending reload is
    // cancelled.
    EXPECT_TRUE (image->XupdatePropertyAttributes (KPROP_IMAGE_FILE_NAME, empty));
    EXPECT_TRUE (image->modified);
    EXPECT_TRUE (image->XgetImageData().isEmpty());
    EXPECT_FALSE (image->imageReloadPending);

    // Freed on the page, still whole where it was taken.
    EXPECT_EQ (taken->getSize(), 3u);
    EXPECT_EQ (clone->XgetImageData().getSize(), 3u);

    auto button = XmakeDrawing<XDrawingPageButtonComponent> (112016);
    button->XsetImageData (juce::MemoryBlock ("xy", 2));
    // The button treats the same edit differently: it keeps its 2 bytes and marks a reload.
    EXPECT_TRUE (button->XupdatePropertyAttributes (KPROP_BUTTON_IMAGE_NAME, empty));
    EXPECT_TRUE (button->imageReloadPending);
    EXPECT_EQ (button->XgetImageData().getSize(), 2u);

    // Every picture slot is found through the one base class.
    for (XBaseObject* object : { static_cast<XBaseObject*> (image.get()), static_cast<XBaseObject*> (button.get()) })
        EXPECT_NE (dynamic_cast<XDrawingPicture*> (object), nullptr);
}

//==============================================================================
TEST (XPictureHeader, ReadsFormatAndSizeFromTheFirstBytes)
{
    struct Case { const char* what; std::vector<juce::uint8> bytes; XPictureHeader::Format format; int width, height; };
    // PNG and JPEG store sizes with the high byte first, GIF with the low byte first, so 300 is
    // 0x01 0x2C in one and 0x2C 0x01 in the other. A known signature is enough for the format; if
    // the size can't be read or doesn't fit, both width and height are 0. The JPEG cases need the
    // reader to step over segments by their length and to stop at a length of 0, at one that runs
    // past the end and where the image data starts.
    const Case cases[] = {
        { "PNG",
          { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x00, 0xC8 },
          XPictureHeader::XPNG, 300, 200 },
        { "PNG cut in its IHDR",
          { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00 },
          XPictureHeader::XPNG, 0, 0 },
        { "PNG of 2^31 pixels",
          { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
            0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 },
          XPictureHeader::XPNG, 0, 0 },
        { "GIF89a", { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x2C, 0x01, 0xC8, 0x00 }, XPictureHeader::XGIF, 300, 200 },
        { "GIF87a", { 0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x01, 0x00, 0x02, 0x00 }, XPictureHeader::XGIF, 1, 2 },
        { "JPEG after an APP0 segment and fill bytes",
          { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0xC8,
            0x01, 0x2C, 0x03 },
          XPictureHeader::XJPEG, 300, 200 },
        { "JPEG skips its Huffman tables",
          { 0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x02, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x02, 0x00, 0x03 },
          XPictureHeader::XJPEG, 3, 2 },
        { "JPEG whose data starts before a frame",
          { 0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x0B, 0x08, 0x00, 0x02, 0x00, 0x03 }, XPictureHeader::XJPEG, 0, 0 },
        { "JPEG segment running past the end",
          { 0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0x00 }, XPictureHeader::XJPEG, 0, 0 },
        { "JPEG segment of length 0", { 0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x00, 0xFF, 0xC0 }, XPictureHeader::XJPEG, 0, 0 },
        { "BMP", { 0x42, 0x4D, 0x00, 0x00 }, XPictureHeader::XUNKNOWN, 0, 0 },
        { "nothing", {}, XPictureHeader::XUNKNOWN, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // For the empty case data() may be null, with a size of 0.
        const auto header = XPictureHeader::XreadHeader (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (header.format, c.format);
        EXPECT_EQ (header.width, c.width);
        EXPECT_EQ (header.height, c.height);
    }

    // A null pointer has to be caught even when the size claims there are bytes.
    EXPECT_EQ (XPictureHeader::XreadHeader (nullptr, 10).format, XPictureHeader::XUNKNOWN);
    EXPECT_STREQ (XPictureHeader::XextensionOf (XPictureHeader::XJPEG), ".jpg");
    EXPECT_STREQ (XPictureHeader::XextensionOf (XPictureHeader::XGIF), ".gif");
    EXPECT_STREQ (XPictureHeader::XextensionOf (XPictureHeader::XPNG), ".png");
    // An unknown format still gets an extension, so callers can build a file name without a
    // special case.
    EXPECT_STREQ (XPictureHeader::XextensionOf (XPictureHeader::XUNKNOWN), ".png");
}
