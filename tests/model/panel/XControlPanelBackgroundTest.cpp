/*
 * Checks how a panel page takes in its background picture, either from a full path or from a name
 * looked up in the data folder. Short generated PNG headers with a text mark stand for pictures,
 * so comparing bytes tells which file was loaded. The tests lay out files, links and special
 * files, call a loader, then check its result, its message and the bytes the page holds. A path
 * may lead anywhere, while a name is held to the allowed folders once links are followed. Both
 * ways accept only regular files that are pictures, and a refusal keeps the page's earlier bytes.
 */
#include "XPanelTestSupport.h"

#include <base/settings/XSystemSetting.h>

#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    /** A PNG file's signature and header chunk (a 1 x 1 picture), then
        zeros up to size bytes, or a mark after the header. */
    juce::MemoryBlock pictureBytes (size_t size, const char* mark = "")
    {
        // There is no pixel data after this, so loads that succeed with it depend on how the file
        // begins and not on decoding a whole picture.
        const unsigned char header[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                         0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0 };
        juce::MemoryBlock bytes (header, sizeof (header));
        // strlen leaves out the closing zero, so only the letters of the mark are added, and an
        // empty mark adds nothing.
        bytes.append (mark, std::strlen (mark));

        // Only ever grows the block: with size 0 the header and mark stay as they are. The true
        // flag clears the new bytes, so equal arguments give equal blocks.
        if (bytes.getSize() < size)
            bytes.ensureSize (size, true);

        return bytes;
    }

    juce::File writeFileOfSize (const juce::File& file, size_t size)
    {
        const auto bytes = pictureBytes (size);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File writePicture (const juce::File& file, const char* mark)
    {
        const auto bytes = pictureBytes (0, mark);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    bool holdsPicture (const XControlPanelContainer& page, const char* mark)
    {
        // Builds the expected bytes afresh and compares the whole block, so another mark, a
        // different length or extra bytes at the end all count as a mismatch.
        return page.backgroundImageData == pictureBytes (0, mark);
    }

    /** The panel classes, a data folder of the settings and a folder outside it. */
    struct XBackgroundFolders
    {
        // The constructor body runs after the members below are built, so dataFolder already has
        // its value here.
        XBackgroundFolders()  { XSystemSetting::XgetSettings().dataFolder = dataFolder.getFullPathName(); }

        XScopedPanelClasses classes;
        XScopedSettings settings;
        XTestFolder outside;
        // Must stay declared after settings, since members are built in the order of their
        // declaration and this one is read from settings.
        const juce::File dataFolder { settings.dataFolder() };
    };
}

TEST (XControlPanelBackground, PicturesUpToTwoMebibytesLoadAndLargerOnesAreRefusedWithTheirSize)
{
    XScopedPanelClasses classes;
    XTestFolder folder;
    auto page = XmakePage<XControlPanelPCContainer>();
    juce::String message;

    // The limit is 2 * 1024 * 1024 = 2097152 bytes and is itself allowed. The next file is a
    // single byte larger and is refused.
    const auto fits = writeFileOfSize (folder.file ("fits.png"), 2097152);
    ASSERT_TRUE (page->XloadBackgroundImageDataFromFile (fits.getFullPathName(), message)) << message;
    EXPECT_EQ (page->backgroundImageData.getSize(), 2097152u);

    const auto large = writeFileOfSize (folder.file ("large.png"), 2097153);
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (large.getFullPathName(), message));
    EXPECT_EQ (message, "Image File larger than 2M image size limit, size =2097153");
    EXPECT_EQ (page->backgroundImageData.getSize(), 2097152u) << "a refusal keeps the bytes";

    // An empty path, a file that does not exist and a folder get the same answer, with the path
    // repeated as it was given.
    const struct { juce::String path; } missing[] = { { "" }, { folder.file ("none.png").getFullPathName() },
                                                      { folder.folder().getFullPathName() } };

    for (const auto& m : missing)
    {
        EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (m.path, message));
        EXPECT_EQ (message, "Image File Not Found:" + m.path);
    }
}

TEST (XControlPanelBackground, NamesFromFilesStayInsideTheDataFolder)
{
    XBackgroundFolders folders;
    auto& outside = folders.outside;
    const auto& dataFolder = folders.dataFolder;

    writePicture (dataFolder.getChildFile ("hall.png"), "hall");
    writePicture (outside.file ("secret.png"), "secret");

    auto page = XmakePage<XControlPanelPCContainer>();
    juce::String message;

    // A new page has no image name, and that has its own message, so it is not mistaken for a
    // missing file.
    EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
    EXPECT_EQ (message, "No image name specified. Please retry.");

    page->backgroundImageName = "hall.png";
    // Set by hand, to show that a successful load by name clears the flag.
    page->backgroundReloadPending = true;
    ASSERT_TRUE (page->XloadBackgroundImageDataFromImageName (message)) << message;
    EXPECT_TRUE (holdsPicture (*page, "hall"));
    EXPECT_FALSE (page->backgroundReloadPending);

    // An absolute path, a climb to a neighbouring folder, a climb hidden behind a subfolder, and
    // one with a backslash. In the third, "sub" and the first ".." cancel out, and the second ".."
    // leaves the data folder.
    const juce::String refused[] =
    {
        outside.file ("secret.png").getFullPathName(),
        "../" + outside.folder().getFileName() + "/secret.png",
        "sub/../../secret.png",
        "..\\secret.png",
    };

    for (const auto& name : refused)
    {
        SCOPED_TRACE (name);
        page->backgroundImageName = name;
        EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
        EXPECT_EQ (message, "Image File Lies Outside the Project and Data Folders:" + name);
        EXPECT_TRUE (holdsPicture (*page, "hall"));
    }

    // An embedded picture is found by its file name.
    page->backgroundImageName = "TemplateNotLoaded.png";
    ASSERT_TRUE (page->XloadBackgroundImageDataFromImageName (message)) << message;
    EXPECT_GT (page->backgroundImageData.getSize(), 4u);

    page->backgroundImageName = "nowhere.png";
    EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
    // This message gives the full path that was tried, whereas the refusals above repeat the bare
    // name.
    EXPECT_EQ (message, "Image File Not Found:" + dataFolder.getFullPathName() + "/nowhere.png");
}

TEST (XControlPanelBackground, LinksAreFollowedBeforeTheFolderCheckAndOnlyPicturesAreTaken)
{
    XScopedPanelClasses classes;
    XScopedSettings settings;
    XTestFolder outside;
    const auto realData = settings.dataFolder();
    writePicture (realData.getChildFile ("hall.png"), "hall");
    writePicture (outside.file ("secret.png"), "secret");
    ASSERT_TRUE (outside.file ("notes.txt").replaceWithText ("a secret that is no picture"));

    // The data folder is reached through a link of its own, and holds links.
    const auto dataFolder = outside.file ("data");
    // In JUCE the object is the target and the argument is the link to be made; true replaces a
    // file already there.
    ASSERT_TRUE (realData.createSymbolicLink (dataFolder, true));
    // The setting names the link, while hall.png really lies in the other folder. Both sides have
    // to be resolved before they are compared, or even a plain picture in the data folder would
    // count as outside.
    XSystemSetting::XgetSettings().dataFolder = dataFolder.getFullPathName();
    ASSERT_TRUE (outside.file ("secret.png").createSymbolicLink (realData.getChildFile ("linked.png"), true));
    ASSERT_TRUE (outside.folder().createSymbolicLink (realData.getChildFile ("sub"), true));
    ASSERT_TRUE (realData.getChildFile ("hall.png").createSymbolicLink (realData.getChildFile ("inside.png"), true));
    ASSERT_TRUE (outside.file ("notes.txt").createSymbolicLink (realData.getChildFile ("notes.png"), true));
    ASSERT_TRUE (realData.getChildFile ("text.png").replaceWithText ("no picture"));

    auto page = XmakePage<XControlPanelPCContainer>();
    juce::String message;

    // The field loads holds the mark of the picture expected on the page, or null where the name
    // must be refused.
    struct Case { const char* name; const char* loads; };
    const Case cases[] = {
        { "hall.png", "hall" },
        { "inside.png", "hall" },          // a link that stays inside
        { "linked.png", nullptr },         // a link to a picture outside
        { "sub/secret.png", nullptr },     // through a linked folder
        { "notes.png", nullptr },          // a link to a file that is no picture
        { "text.png", nullptr },           // a file that is no picture
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A refusal keeps the old bytes, so without this the picture from an earlier case would
        // still be there when the check expects none.
        page->backgroundImageData.reset();
        page->backgroundImageName = c.name;
        EXPECT_EQ (page->XloadBackgroundImageDataFromImageName (message), c.loads != nullptr) << message;

        if (c.loads != nullptr)
            EXPECT_TRUE (holdsPicture (*page, c.loads));
        else
            EXPECT_TRUE (page->backgroundImageData.isEmpty());
    }

    // A file the user picks may lie anywhere, but must be a picture.
    const auto notes = outside.file ("notes.txt").getFullPathName();
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (notes, message));
    EXPECT_EQ (message, "Error opening image file :" + notes);
    EXPECT_TRUE (page->XloadBackgroundImageDataFromFile (outside.file ("secret.png").getFullPathName(), message)) << message;
    EXPECT_TRUE (holdsPicture (*page, "secret"));
}

TEST (XControlPanelBackground, OnlyRegularFilesAreReadAPipeNeverMakesTheReaderWaitAndEachRefusalNamesItsReason)
{
    XBackgroundFolders folders;
    auto& outside = folders.outside;
    const auto& dataFolder = folders.dataFolder;
    const auto pipe = dataFolder.getChildFile ("pipe.png");
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a loader that simply opened the file would hang.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (pipe.createSymbolicLink (dataFolder.getChildFile ("linked-pipe.png"), true));
    // A symbolic link only stores a path, so it can be made before its target exists; the picture
    // is written on the next line.
    ASSERT_TRUE (outside.file ("outside.png").createSymbolicLink (dataFolder.getChildFile ("leaves.png"), true));
    writePicture (outside.file ("outside.png"), "outside");

    // A socket, which no open reaches, and two links that lead to each other.
    const auto socketFile = dataFolder.getChildFile ("socket.png");
    const int listening = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path is a short array of fixed size. The byte count leaves out the closing zero, so it
    // must be strictly smaller for the copy below to fit.
    ASSERT_LT (socketFile.getFullPathName().getNumBytesAsUTF8(), sizeof (address.sun_path));
    std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
    // bind alone creates the socket file; no listen or accept is needed for it to exist.
    ASSERT_EQ (::bind (listening, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    ASSERT_TRUE (dataFolder.getChildFile ("loop-b.png").createSymbolicLink (dataFolder.getChildFile ("loop-a.png"), true));
    ASSERT_TRUE (dataFolder.getChildFile ("loop-a.png").createSymbolicLink (dataFolder.getChildFile ("loop-b.png"), true));

    auto page = XmakePage<XControlPanelPCContainer>();

    // Each load on a thread of its own, so that one that waits fails the test
    // instead of holding it: a writer then lets it go.
    const auto load = [&] (auto&& loader)
    {
        juce::String message;
        // The launch policy matters: a deferred call would not start until get(), and wait_for
        // would never report it as ready. The lambda writes to the local message, which is read
        // only after get() has returned.
        auto done = std::async (std::launch::async, [&] { return loader (message); });

        if (done.wait_for (std::chrono::seconds (3)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the read waits for a writer";
            // With O_NONBLOCK this opens at once if a reader is waiting and fails instead of
            // blocking if none is. Opening and closing the writing end lets the waiting read
            // finish, so that get() below can return.
            const int writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            ::close (writer);
        }

        // Each load run through this helper is expected to be refused, so it cannot be used for
        // one that should succeed.
        EXPECT_FALSE (done.get());
        return message;
    };

    // The messages repeat the name stored in the page, not the place a link leads to:
    // linked-pipe.png is reported under its own name.
    const struct { const char* name; const char* message; } names[] = {
        { "pipe.png",        "Image File Is Not a Regular File:pipe.png" },
        { "linked-pipe.png", "Image File Is Not a Regular File:linked-pipe.png" },
        { "leaves.png",      "Image File Lies Outside the Project and Data Folders:leaves.png" },
        { "socket.png",      "Image File Is Not a Regular File:socket.png" },
        { "loop-a.png",      "Image File Is a Link Loop:loop-a.png" },
    };

    for (const auto& n : names)
    {
        SCOPED_TRACE (n.name);
        page->backgroundImageName = n.name;
        EXPECT_EQ (load ([&] (juce::String& m) { return page->XloadBackgroundImageDataFromImageName (m); }), n.message);
    }

    // Paths are not held to a folder, so here the kind of file alone must lead to the refusal.
    // Reading /dev/zero would never reach an end, and /dev/null would give an empty file.
    for (const juce::String path : { pipe.getFullPathName(), juce::String ("/dev/zero"), juce::String ("/dev/null"),
                                     socketFile.getFullPathName() })
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (load ([&] (juce::String& m) { return page->XloadBackgroundImageDataFromFile (path, m); }),
                   "Image File Is Not a Regular File:" + path);
    }

    const auto loop = dataFolder.getChildFile ("loop-b.png").getFullPathName();
    EXPECT_EQ (load ([&] (juce::String& m) { return page->XloadBackgroundImageDataFromFile (loop, m); }),
               "Image File Is a Link Loop:" + loop);

    ::close (listening);
    // The same page went through all these loads, so this shows that not one of them left bytes
    // behind.
    EXPECT_TRUE (page->backgroundImageData.isEmpty());
}
