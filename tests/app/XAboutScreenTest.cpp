#include <gui/dialogs/common/XAboutDialog.h>

#include <gtest/gtest.h>

TEST (XAboutScreen, ContentHeightFollowsTheScaledLogo)
{
    struct Case { int screenWidth, imageWidth, imageHeight, height; };

    const Case cases[] =
    {
        { 400, 600, 200, 175 },     // 85 + 200 * 270 / 600
        { 250, 460, 101, 135 },     // 85 + 101 * 230 / 460 = 85 + 50.5, truncated
        { 400, 0, 200, 85 },
        { 400, 600, 0, 85 }
    };

    for (auto& c : cases)
        EXPECT_EQ (XAboutScreen::XcomputeContentHeight (c.screenWidth, c.imageWidth, c.imageHeight), c.height)
            << c.screenWidth << " " << c.imageWidth << "x" << c.imageHeight;
}
