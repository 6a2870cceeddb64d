/*
 * Sets up and tears down the state the DSP tests share: registered classes, the shipped libraries
 * with a small fixture library on top, and the global parameter copy buffer. A test holds an
 * XDSPScope for its whole length and makes its modules while the scope lives. The free functions
 * turn a module or preset into text, keys and values that tests can compare.
 */
#include "XDSPTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/container/XBaseContainer.h>
#include <model/dsp/XCompilableComponent.h>

namespace
{
    // The pieces join into one XML text, so a line that goes on with attributes starts with a
    // space to keep them apart. In an IO element the number after G is the group, the one after T
    // the signal type, and the value the count: 811 has a G_0_T_0_OUT of 2, its two audio outputs.
    // Tests spell out these names, ids and defaults, such as GEN_TEST in the parameter files, so a
    // change here must be matched there.
    const char* const dspTestSupportFixtureLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"800\" NAME=\"GEN_TEST\" DESC=\"Generation\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" IN_2=\"TRUE\" IN_3=\"TRUE\""
        " OUT_0=\"TRUE\" OUT_1=\"TRUE\" OUT_2=\"TRUE\" OUT_3=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Module\" VT=\"0\" DEFAULT=\"10\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Channel\" VT=\"0\" DEFAULT=\"20\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Aux\" VT=\"0\" DEFAULT=\"30\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"AuxChannel0\" VT=\"0\" DEFAULT=\"40\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX_CHNL0\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"ChannelAux\" VT=\"0\" DEFAULT=\"50\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL_AUX\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"Nowhere\" VT=\"0\" DEFAULT=\"60\" MODTYPE=\"0\" DUPLICATE_POLICY=\"NONE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Command\" VT=\"0\" DEFAULT=\"70\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"801\" NAME=\"OPS_TEST\" DESC=\"Operations\" IS_USE_AUX=\"TRUE\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" IN_2=\"TRUE\" IN_3=\"TRUE\" OUT_1=\"TRUE\" OUT_2=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"120\" D_MIN=\"-1000\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Phantom\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"2\" MODTYPE=\"4\" DUPLICATE_POLICY=\"CHANNEL\" LIMIT=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Boost\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"2\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" LIMIT=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Level\" VT=\"0\" DEFAULT=\"-1000\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"Peak\" VT=\"0\" DEFAULT=\"-500\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL_AUX\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"Hold\" VT=\"0\" DEFAULT=\"7\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Mode\" VT=\"0\" DEFAULT=\"1\" D_MAX=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"Meter\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"1\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"802\" NAME=\"NOPR_TEST\" DESC=\"Without presets\" NO_PRESET=\"TRUE\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Module\" VT=\"0\" DEFAULT=\"10\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"803\" NAME=\"MULTI_TEST\" DESC=\"Bands\" IS_MULTI_FREQUENCY=\"TRUE\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_FREQUENCY FRQ_31=\"TRUE\" FRQ_32=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Band\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"810\" NAME=\"REC_TEST\" DESC=\"One in one out\">"
        "<IO G_0_T_0_IN=\"1\" G_0_T_0_OUT=\"1\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"811\" NAME=\"REC2_TEST\" DESC=\"One in two out\">"
        "<IO G_0_T_0_IN=\"1\" G_0_T_0_OUT=\"2\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"812\" NAME=\"LOGIC_TEST\" DESC=\"Audio in, logic out\">"
        "<IO G_0_T_0_IN=\"1\" G_0_T_1_OUT=\"1\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"813\" NAME=\"XIO_NET_TEST\" DESC=\"Network card input\" IS_PHYSICAL_IO=\"TRUE\""
        " IS_XIO_NETWORK_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\">"
        "<IO G_1_T_0_OUT=\"1\" G_1_T_6_OUT=\"1\" IN_4=\"TRUE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"814\" NAME=\"PHYS_OUT_TEST\" DESC=\"Physical output\" IS_PHYSICAL_IO=\"TRUE\""
        " IS_SIGNAL_OUTPUT=\"TRUE\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_14_OUT=\"1\" IN_1=\"TRUE\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";
}

// The members are built before this body runs, factoryBefore first, so the shipped libraries are
// in place when the fixture goes in. On the way out the copy buffer is cleared first, then
// libraries and last factoryBefore are destroyed.
XDSPScope::XDSPScope()
{
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XBaseContainer::XregisterClasses();

    // GoogleTest's ASSERT macros can't be used in a constructor, so a failed load is reported here
    // while the test still runs on.
    EXPECT_TRUE (libraries.loaded);
    EXPECT_TRUE (libraries.manager.dspLibrary.XloadLibraryText (dspTestSupportFixtureLibrary));
    XCompilableComponent::C_globalModuleParamCopyBuffer().values.clear();
}

XDSPScope::~XDSPScope()
{
    // The copy buffer outlives the scope; emptying its values and name keeps one test's copy from
    // showing up in the next.
    XCompilableComponent::C_globalModuleParamCopyBuffer().values.clear();
    XCompilableComponent::C_globalModuleParamCopyBuffer().definitionName.clear();
}

juce::String XmoduleText (XBaseObject& module, bool full)
{
    // Tests use this text as a snapshot of the module, for instance to show that a refused import
    // changed nothing.
    juce::MemoryOutputStream out;
    EXPECT_TRUE (module.XupdateXML (&out, full, false, false));
    return out.toString();
}

std::vector<juce::uint32> XkeysOf (const XModulePreset& preset)
{
    std::vector<juce::uint32> keys;

    // Keys are taken in the table's own order, unsorted, so comparing them with an ascending list
    // checks that order too.
    for (const auto& entry : preset.values)
        keys.push_back (entry.first);

    return keys;
}

juce::var XvalueOf (const XModulePreset& preset, juce::uint32 key)
{
    // The lookup takes a signed key, so 0xC8FF0003 goes in as a negative number with the same
    // bits. A missing key gives a void var, which reads as 0 when cast to int.
    auto* value = preset.XgetValue ((juce::int32) key);
    return value != nullptr ? value->value : juce::var();
}
