#include <model/dsp/XParameterPlaces.h>

#include <definitions/modules/XParameterDefinition.h>

#include <gtest/gtest.h>

TEST (XParameterPlaces, EachPolicyTakesItsPlacesAndChannelByte)
{
    // A walk over two channels: i = 2 stands for the module as a whole.
    struct Case { int policy; int i, j; bool selects; int channel; };
    const Case cases[] =
    {
        { XParameterDefinition::XDUP_MODULE,      2, 0, true, 255 },
        { XParameterDefinition::XDUP_MODULE,      2, 1, false, 255 },
        { XParameterDefinition::XDUP_MODULE,      0, 0, false, 255 },
        { XParameterDefinition::XDUP_CHANNEL,     1, 0, true, 1 },
        { XParameterDefinition::XDUP_CHANNEL,     1, 1, false, 1 },
        { XParameterDefinition::XDUP_CHANNEL,     2, 0, false, 2 },
        { XParameterDefinition::XDUP_AUX,         2, 3, true, 255 },
        { XParameterDefinition::XDUP_AUX,         0, 3, false, 255 },
        { XParameterDefinition::XDUP_AUX_CHNL0,   2, 3, true, 0 },
        { XParameterDefinition::XDUP_AUX_CHNL0,   1, 0, false, 0 },
        { XParameterDefinition::XDUP_CHANNEL_AUX, 1, 3, true, 1 },
        { XParameterDefinition::XDUP_CHANNEL_AUX, 2, 3, false, 2 },
        { XParameterDefinition::XDUP_NONE,        0, 0, false, 77 },
        { 9,                                      2, 0, false, 77 },
    };

    for (const auto& c : cases)
    {
        juce::uint8 channel = 77;
        EXPECT_EQ (XParameterPlaces::XpolicySelects (c.policy, c.i, c.j, 2, channel), c.selects)
            << "policy " << c.policy << " at " << c.i << "/" << c.j;
        EXPECT_EQ ((int) channel, c.channel) << "policy " << c.policy << " at " << c.i << "/" << c.j;
    }
}

namespace
{
    /** A parameter read from its library element with one flag set (none for an empty flag). */
    std::unique_ptr<XDSPParameterDefinition> flagged (const juce::String& flag)
    {
        auto element = juce::parseXML ("<DSP_PARAMETER ID=\"1\" NAME=\"P\" VT=\"0\" DEFAULT=\"1\" MODTYPE=\"0\""
                                       " DUPLICATE_POLICY=\"CHANNEL\"" + (flag.isEmpty() ? juce::String() : " " + flag + "=\"TRUE\"") + "/>");
        auto parameter = std::make_unique<XDSPParameterDefinition>();
        parameter->XloadXML (element.get());
        return parameter;
    }
}

TEST (XParameterPlaces, ChannelLimitedKindsStopAtTheHardwareLimits)
{
    const auto plain = flagged ({}), micPre = flagged ("MIC_PRE_PARAM"), logicOut = flagged ("HW_LOGIC_OUT_PARAM"),
               usb = flagged ("USB_CTL_PARAM");
    ASSERT_TRUE (micPre->XisMicPreParam() && logicOut->XisHWLogicOutParam() && usb->XisUSBControlParam());

    struct Case { const char* name; const XDSPParameterDefinition& parameter; int i; bool outside; };
    const Case cases[] =
    {
        { "plain beyond both",     *plain,    9, false },
        { "mic preamp inside",     *micPre,   3, false },
        { "mic preamp at limit",   *micPre,   4, true },
        { "logic out inside",      *logicOut, 1, false },
        { "logic out at limit",    *logicOut, 2, true },
        { "USB even inside",       *usb,      2, false },
        { "USB odd inside",        *usb,      1, true },
        { "USB even at limit",     *usb,      4, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XParameterPlaces::XoutsideChannelLimits (c.parameter, c.i, 4, 2), c.outside) << c.name;

    EXPECT_TRUE (XParameterPlaces::XoutsideChannelLimits (*micPre, 0, 0, 0)) << "no limits: no channel";
}
