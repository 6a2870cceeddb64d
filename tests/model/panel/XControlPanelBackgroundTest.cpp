#include "XPanelTestSupport.h"

#include <base/settings/XSystemSetting.h>

namespace
{
    juce::File writeFileOfSize (const juce::File& file, size_t size)
    {
        juce::MemoryBlock bytes (size, true);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }
}

TEST (XControlPanelBackground, PicturesUpToTwoMebibytesLoadAndLargerOnesAreRefusedWithTheirSize)
{
    XScopedPanelClasses classes;
    XTestFolder folder;
    auto page = XmakePage<XControlPanelPCContainer>();
    juce::String message;

    const auto fits = writeFileOfSize (folder.file ("fits.png"), 2097152);
    ASSERT_TRUE (page->XloadBackgroundImageDataFromFile (fits.getFullPathName(), message)) << message;
    EXPECT_EQ (page->backgroundImageData.getSize(), 2097152u);

    const auto large = writeFileOfSize (folder.file ("large.png"), 2097153);
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (large.getFullPathName(), message));
    EXPECT_EQ (message, "Image File larger than 2M image size limit, size =2097153");
    EXPECT_EQ (page->backgroundImageData.getSize(), 2097152u) << "a refusal keeps the bytes";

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
    XScopedPanelClasses classes;
    XScopedSettings settings;
    XTestFolder outside;
    const auto dataFolder = settings.dataFolder();
    XSystemSetting::XgetSettings().dataFolder = dataFolder.getFullPathName();

    dataFolder.getChildFile ("hall.png").replaceWithText ("hall");
    outside.file ("secret.png").replaceWithText ("secret");

    auto page = XmakePage<XControlPanelPCContainer>();
    juce::String message;

    EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
    EXPECT_EQ (message, "No image name specified. Please retry.");

    page->backgroundImageName = "hall.png";
    page->backgroundReloadPending = true;
    ASSERT_TRUE (page->XloadBackgroundImageDataFromImageName (message)) << message;
    EXPECT_EQ (page->backgroundImageData.toString(), "hall");
    EXPECT_FALSE (page->backgroundReloadPending);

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
        EXPECT_TRUE (message.startsWith ("Image File Not Found:"));
        EXPECT_EQ (page->backgroundImageData.toString(), "hall");
    }

    // An embedded picture is found by its file name.
    page->backgroundImageName = "TemplateNotLoaded.png";
    ASSERT_TRUE (page->XloadBackgroundImageDataFromImageName (message)) << message;
    EXPECT_GT (page->backgroundImageData.getSize(), 4u);

    page->backgroundImageName = "nowhere.png";
    EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
    EXPECT_EQ (message, "Image File Not Found:" + dataFolder.getFullPathName() + "/nowhere.png");
}
