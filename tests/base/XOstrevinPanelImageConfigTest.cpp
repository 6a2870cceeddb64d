/*
 * Adds memory blocks to an image list and checks the names handed back, which count from 1,
 * against the lookup, which counts from 0. The list keeps bare pointers, so a block has to outlive
 * its use there.
 */
#include <base/images/XOstrevinPanelImageConfig.h>

#include <gtest/gtest.h>

TEST (XOstrevinPanelImageConfig, NamesImagesByTheirNumberInOrder)
{
    juce::MemoryBlock first ("a", 1), second ("bb", 2), third ("ccc", 3);
    XOstrevinPanelImageConfig::Ptr config (new XOstrevinPanelImageConfig());

    EXPECT_EQ (config->XsetNextImage (&first), "PanelImage_1");
    EXPECT_EQ (config->XsetNextImage (&second), "PanelImage_2");
    EXPECT_EQ (config->XsetNextImage (&third), "PanelImage_3");

    // The list points at the blocks; it does not copy them.
    ASSERT_EQ (config->XgetNumImages(), 3);
    EXPECT_EQ (config->XgetImage (0), &first);
    EXPECT_EQ (config->XgetImage (2), &third);
    EXPECT_EQ (config->XgetImage (3), nullptr);
}

TEST (XOstrevinPanelImageConfig, NullImageIsNotListed)
{
    XOstrevinPanelImageConfig config;
    juce::MemoryBlock image ("a", 1);

    EXPECT_TRUE (config.XsetNextImage (nullptr).isEmpty());
    EXPECT_EQ (config.XgetNumImages(), 0);
    // The refused null used up no number, so the first real image is still 1.
    EXPECT_EQ (config.XsetNextImage (&image), "PanelImage_1");
}
