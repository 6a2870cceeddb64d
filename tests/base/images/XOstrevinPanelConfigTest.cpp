#include <base/images/XOstrevinPanelConfig.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    juce::File ostrevinPanelConfigCacheFile (juce::uint64 id)
    {
        return juce::File (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_Panel.xml");
    }

    juce::uint8* fill (juce::uint8* buffer, const char* text)
    {
        std::memcpy (buffer, text, std::strlen (text));
        return buffer;
    }
}

//==============================================================================
TEST (XOstrevinPanelConfig, HashesAndCachesOnlyTheConfiguration)
{
    XScopedSettings settings;
    XOstrevinPanelConfig config;
    config.XsetDeviceID (9001);

    const char* panel = "<PANEL NAME=\"Lobby\"/>\n";
    const char* protocols = "<DEFINITION/>";
    fill (config.XcreatePanelConfigBuffer ((juce::uint32) std::strlen (panel)), panel);
    fill (config.XcreatePanelGenericProtocolBuffer ((juce::uint32) std::strlen (protocols)), protocols);

    EXPECT_EQ (config.XgetPanelConfigSize(), std::strlen (panel));
    EXPECT_EQ (config.XgetGenericProtocolSize(), std::strlen (protocols));
    EXPECT_EQ (config.XgenerateHash(), juce::MD5 (panel, std::strlen (panel)).toHexString());
    EXPECT_EQ (config.XgetHash(), juce::MD5 (panel, std::strlen (panel)).toHexString());

    ASSERT_TRUE (config.XwriteToCacheFile());
    EXPECT_EQ (XreadFileText (ostrevinPanelConfigCacheFile (9001)), panel);
}

TEST (XOstrevinPanelConfig, NewBuffersAreZeroedAndReplaceTheOldOnes)
{
    XOstrevinPanelConfig config;
    EXPECT_EQ (config.XgetPanelConfig(), nullptr);
    EXPECT_EQ (config.XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");

    fill (config.XcreatePanelConfigBuffer (4), "abcd");
    const auto* buffer = config.XcreatePanelConfigBuffer (3);
    EXPECT_EQ (config.XgetPanelConfigSize(), 3u);
    EXPECT_EQ (buffer[0] | buffer[1] | buffer[2], 0);
    EXPECT_EQ (config.XgenerateHash(), juce::MD5 ("\0\0\0", 3).toHexString());

    EXPECT_EQ (config.XcreatePanelGenericProtocolBuffer (0), nullptr);
    EXPECT_EQ (config.XgetGenericProtocolSize(), 0u);
}

TEST (XOstrevinPanelConfig, CacheWriteRefusesDeviceZero)
{
    XLogCapture log;
    XOstrevinPanelConfig config;
    fill (config.XcreatePanelConfigBuffer (3), "<a>");

    EXPECT_FALSE (config.XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XOstrevinPanelConfig->XwriteToCacheFile: Cannot read, device ID 0"));
}
