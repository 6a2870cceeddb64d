/*
 * Pins down the fixed strings and the option splitting that controls rely on. The first test
 * compares the tag constants with expected text built from literal names, then checks two module
 * names and two empty arrays. The second passes sample texts to XsplitOptionString together with
 * the separator and quote sets from XControlBaseComponent. Neither test builds a control or loads
 * a library.
 */
#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XControlValueRules.h>

#include <gtest/gtest.h>

TEST (XControlStatics, TagsAreABlankTheNameAndAnOpeningQuote)
{
    // The table keeps the addresses of the constants, so the loop reads the constants themselves
    // and not copies.
    const std::vector<std::pair<const juce::String*, const char*>> tags = {
        { &XControlBaseComponent::C_controlThirdPartyTag, "THIRD_PARTY" },
        { &XControlBaseComponent::C_control3rdPartyTag, "3RD_PARTY" },
        { &XControlBaseComponent::C_controlGenericTag, "GENERIC" },
        { &XControlBaseComponent::C_controlLuaDriverTag, "LUA_DRIVER" },
        { &XControlBaseComponent::C_controlHalvercottTag, "HALVERCOTT" },
        { &XControlBaseComponent::C_controlMaxTag, "MAX" },
        { &XControlBaseComponent::C_controlMinTag, "MIN" },
        { &XControlBaseComponent::C_controlStepTag, "STEP" },
        { &XControlBaseComponent::C_controlTargetTag, "VALUE" },
        { &XControlBaseComponent::C_nonControlTag, "NON_CONTROLLABLE" },
        { &XControlBaseComponent::C_onlineDisabledTag, "ONLINE_DISABLE" },
        { &XControlBaseComponent::C_controlUseAuxTag, "USE_AUX" },
        { &XControlBaseComponent::C_controlToAllDeviceTag, "TO_ALL_DEVICES" },
        { &XControlBaseComponent::C_controlDeviceListTag, "ALL_DEVICE_ID" },
        { &XControlBaseComponent::C_controlDSPTypeListTag, "ALL_DSP_TYPE" },
        { &XControlBaseComponent::C_controlNetworkDelayTag, "NET_DELAY" },
        { &XControlBaseComponent::C_controlAlwaysOnlineTag, "ALWAYS_ONLINE" },
        { &XControlBaseComponent::C_controlDescriptionTag, "CTRL_DESC" },
        { &XControlBaseComponent::C_controlShowUnitTag, "SHOW_UNIT" },
    };

    // A tag ends at the opening quote, so for STEP the expected text is a blank, STEP, an equals
    // sign and one quote; the closing quote is not part of the constant.
    for (const auto& [tag, name] : tags)
        EXPECT_EQ (*tag, juce::String (" ") + name + "=\"");

    EXPECT_EQ (XControlBaseComponent::C_ostrevinPresetModuleDefName, "CPU____0");
    EXPECT_EQ (XControlBaseComponent::C_pelmorPresetModuleDefName, "PELCPU_0");
    EXPECT_TRUE (XControlBaseComponent::C_emptyStringArray.isEmpty());
    EXPECT_TRUE (XControlBaseComponent::C_emptyValueArray.isEmpty());
}

TEST (XControlStatics, OptionStringsSplitOutsideQuotedParts)
{
    struct Case
    {
        juce::String text;
        juce::StringArray entries;
    };

    // A comma inside quotes does not split, and the quotes stay in the entry, so the first text
    // gives three entries. An empty text gives none, yet empty parts around commas count: "a,,b,"
    // gives four. A quote that is never closed covers the rest of the text, comma included.
    const std::vector<Case> cases = {
        { "Low,'Mid, wide',High", { "Low", "'Mid, wide'", "High" } },
        { "", {} },
        { "One", { "One" } },
        { "a,,b,", { "a", "", "b", "" } },
        { "'open,never closed", { "'open,never closed" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XControlValueRules::XsplitOptionString (c.text, XControlBaseComponent::C_optionStringTokens,
                                                           XControlBaseComponent::C_optionStringQuotes), c.entries) << c.text;
}
