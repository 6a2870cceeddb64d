#include <base/images/XOstrevinPanelImageConfig.h>

#include <gtest/gtest.h>

namespace
{
    std::shared_ptr<const juce::MemoryBlock> block (const char* text)
    {
        return std::make_shared<const juce::MemoryBlock> (text, std::strlen (text));
    }
}

TEST (XOstrevinPanelImageConfig, NamesImagesByTheirNumberInOrder)
{
    auto first = block ("a"), second = block ("bb"), third = block ("ccc");
    XOstrevinPanelImageConfig::Ptr config (new XOstrevinPanelImageConfig());

    EXPECT_EQ (config->XsetNextImage (first), "PanelImage_1");
    EXPECT_EQ (config->XsetNextImage (second), "PanelImage_2");
    EXPECT_EQ (config->XsetNextImage (third), "PanelImage_3");

    // The list shares the blocks; it does not copy them.
    ASSERT_EQ (config->XgetNumImages(), 3);
    EXPECT_EQ (config->XgetImage (0), first);
    EXPECT_EQ (config->XgetImage (2), third);
    EXPECT_EQ (config->XgetImage (3), nullptr);
    EXPECT_EQ (config->XgetImage (-1), nullptr);
}

TEST (XOstrevinPanelImageConfig, KeepsBlocksAliveAfterTheirOwnerDropsThem)
{
    XOstrevinPanelImageConfig config;
    auto image = block ("picture");
    config.XsetNextImage (image);
    image.reset();

    ASSERT_NE (config.XgetImage (0), nullptr);
    EXPECT_EQ (config.XgetImage (0)->toString(), "picture");
}

TEST (XOstrevinPanelImageConfig, NullImageIsNotListed)
{
    XOstrevinPanelImageConfig config;

    EXPECT_TRUE (config.XsetNextImage (nullptr).isEmpty());
    EXPECT_EQ (config.XgetNumImages(), 0);
    EXPECT_EQ (config.XsetNextImage (block ("a")), "PanelImage_1");
}
