#include "XRecordTestSupport.h"

namespace
{
    const char* const recordLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"870\" NAME=\"PARAM_TEST\" DESC=\"Parameter records\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" IN_2=\"TRUE\" IN_3=\"TRUE\" IN_4=\"TRUE\""
        " OUT_0=\"TRUE\" OUT_1=\"TRUE\" OUT_2=\"TRUE\" OUT_3=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Module\" VT=\"0\" DEFAULT=\"10\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Channel\" VT=\"0\" DEFAULT=\"20\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Aux\" VT=\"0\" DEFAULT=\"30\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"ChannelAux\" VT=\"0\" DEFAULT=\"40\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL_AUX\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"AuxChannel0\" VT=\"0\" DEFAULT=\"50\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX_CHNL0\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"Command\" VT=\"0\" DEFAULT=\"60\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Level\" VT=\"0\" DEFAULT=\"70\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"Meter\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"5\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"871\" NAME=\"HW_TEST\" DESC=\"Channel filters\">"
        "<IO G_1_T_0_IN=\"1\" IN_6=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"MicPre\" VT=\"0\" DEFAULT=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MIC_PRE_PARAM=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Usb\" VT=\"0\" DEFAULT=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" USB_CTL_PARAM=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"LogicOut\" VT=\"0\" DEFAULT=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" HW_LOGIC_OUT_PARAM=\"TRUE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"872\" NAME=\"TYPES\" DESC=\"Value types\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Int\" VT=\"0\" DEFAULT=\"12\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Empty\" VT=\"3\" DEFAULT=\"\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Text\" VT=\"3\" DEFAULT=\"ab\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Real\" VT=\"2\" DEFAULT=\"1.5\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"Blob\" VT=\"4\" DEFAULT=\"0a0b\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"873\" NAME=\"METER_TEST\" DESC=\"Meter\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Meter\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"1\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"874\" NAME=\"PRE_TEST\" DESC=\"Presets\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\" IN_2=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Chan\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"NoPre\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Text\" VT=\"3\" DEFAULT=\"\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"875\" NAME=\"THIRD_TEST\" DESC=\"Third-party control\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\""
        " PRECISION=\"2\" D_STEP=\"1\" D_MIN=\"-1000\" D_MAX=\"1000\""
        " THIRD_TYPE=\"2\" THIRD_INC=\"TRUE\" THIRD_TOGGLE=\"TRUE\" THIRD_STRING_TYPE=\"3\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Meter\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"1\" DUPLICATE_POLICY=\"MODULE\""
        " D_MIN=\"0\" D_MAX=\"100\" THIRD_TYPE=\"2\" THIRD_INC=\"TRUE\" THIRD_TOGGLE=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Label\" VT=\"3\" DEFAULT=\"\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"876\" NAME=\"MIXED_TEST\" DESC=\"A parameter of another kind\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Dsp\" VT=\"0\" DEFAULT=\"5\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<CTL_PARAMETER ID=\"2\" NAME=\"Ctl\" VT=\"0\" DEFAULT=\"6\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";
}

XRecordScope::XRecordScope()
{
    EXPECT_TRUE (dsp.libraries.manager.dspLibrary.XloadLibraryText (recordLibrary));
}

std::vector<juce::uint8> XbytesAt (const juce::uint8* data, size_t offset, size_t count)
{
    return std::vector<juce::uint8> (data + offset, data + offset + count);
}

std::string XjoinEntries (const std::vector<std::string>& entries)
{
    std::string text;

    for (const auto& entry : entries)
        text += (text.empty() ? "" : ";") + entry;

    return text + "\r";
}
