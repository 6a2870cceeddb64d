#include <base/images/XOstrevinWebFileListConfig.h>

#include <gtest/gtest.h>

TEST (XOstrevinWebFileListConfig, KeepsPairsInTheirOwnArrays)
{
    XOstrevinWebFileListConfig list;
    list.XaddResourceNameToList ("old_css", "styles/old.css");

    list.XclearArrays();
    list.XaddFileNameToList ("/home/u/project/Site.xml", "../conf/Site.xml");
    list.XaddFileNameToList ("/home/u/project/Logo.png", "../conf/Logo.png");

    EXPECT_EQ (list.XgetFileSources(), juce::StringArray ("/home/u/project/Site.xml", "/home/u/project/Logo.png"));
    EXPECT_EQ (list.XgetFileDestinations(), juce::StringArray ("../conf/Site.xml", "../conf/Logo.png"));
    EXPECT_TRUE (list.XgetResourceNames().isEmpty());
    EXPECT_TRUE (list.XgetResourceDestinations().isEmpty());

    list.XaddResourceNameToList ("panel_js", "javascript/panel.js");
    EXPECT_EQ (list.XgetResourceNames(), juce::StringArray ("panel_js"));
    EXPECT_EQ (list.XgetResourceDestinations(), juce::StringArray ("javascript/panel.js"));

    list.XclearArrays();
    EXPECT_TRUE (list.XgetFileSources().isEmpty() && list.XgetFileDestinations().isEmpty()
                 && list.XgetResourceNames().isEmpty() && list.XgetResourceDestinations().isEmpty());
}
