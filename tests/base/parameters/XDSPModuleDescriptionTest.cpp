/*
 * Checks how the module part and the four-byte parameter part of an address are written as XML
 * attributes and read back. The writers emit bare attributes without an element, so the tests wrap
 * the output in a tag of their own before parsing it. Both readers look at MOD_DEF_NAME first: if
 * it is filled they use the long attribute names, otherwise the short ones. Objects are filled
 * with junk before a load, which exposes a field that the reader fails to reset.
 */
#include <base/parameters/XDSPModuleDescription.h>
#include <base/parameters/XDSPParameterDescription.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::XmlElement> dspModuleDescriptionParse (const juce::String& text)
    {
        return juce::parseXML (text);
    }

    // The arguments follow the order in which the attributes are written: name, module ID,
    // physical ID, device perm ID.
    XDSPModuleDescription module (const char* name, unsigned short mid, unsigned long long physical, unsigned short perm)
    {
        XDSPModuleDescription d;
        d.moduleDefinitionName = name;
        d.modulePermID = mid;
        d.devicePhysicalID = physical;
        d.deviceProjectPermID = perm;
        return d;
    }
}

TEST (XDSPModuleDescription, WritesOptionalAttributesOnlyWhenSet)
{
    // The name is written even when it is empty, while a number of 0 is left out. The largest
    // values must come out unsigned and in full.
    const struct { XDSPModuleDescription d; std::vector<juce::String> chunks; } cases[] = {
        { module ("ABC", 0, 0, 0), { " MN=\"ABC\"" } },
        { module ("", 0, 0, 0),    { " MN=\"\"" } },
        { module ("ABC", 7, 0, 2), { " MN=\"ABC\"", " MID=\"7\"", " DEVICE_PERM_ID=\"2\"" } },
        { module ("a&<\"", 65535, 18446744073709551615ull, 65535),
          { " MN=\"a&amp;&lt;&quot;\"", " MID=\"65535\"", " DEVICE_PHYSICAL_ID=\"18446744073709551615\"",
            " DEVICE_PERM_ID=\"65535\"" } },
    };

    for (auto& c : cases)
    {
        XRecordingOutputStream out;
        ASSERT_TRUE (c.d.XupdateDSPModuleDescriptionXMLAttribute (&out));
        EXPECT_EQ (out.chunks, c.chunks);

        auto element = dspModuleDescriptionParse ("<E" + out.text() + "/>");
        ASSERT_NE (element, nullptr);
        // A left-out attribute has to read back as 0, so the ones set here must be overwritten for
        // the comparison to hold.
        XDSPModuleDescription back = module ("junk", 1, 1, 1);
        back.XloadDSPModuleDescriptionXMLAttribute (element.get());
        EXPECT_TRUE (back == c.d) << out.text();
    }
}

TEST (XDSPModuleDescription, FailedWriteStopsAtOnce)
{
    // All four values are set, which gives four writes, and the loop below fails each of them
    // once.
    const auto d = module ("ABC", 7, 9, 2);

    for (int failAt = 1; failAt <= 4; ++failAt)
    {
        XRecordingOutputStream out (failAt);
        EXPECT_FALSE (d.XupdateDSPModuleDescriptionXMLAttribute (&out));
        EXPECT_EQ (out.attempts, failAt);
    }

    EXPECT_FALSE (d.XupdateDSPModuleDescriptionXMLAttribute (nullptr));
}

TEST (XDSPModuleDescription, ReadsLongAndShortForms)
{
    // An empty MOD_DEF_NAME counts as missing, so the second row uses the short names. In the long
    // form the physical ID stays 0 although the element has 99. The 16 bit IDs wrap: 70000 becomes
    // 4464 and -1 becomes 65535. The physical ID reads -1 as the largest 64 bit value and also
    // stops there when the number is too long. Text without digits gives 0.
    const struct { const char* xml; XDSPModuleDescription expected; } cases[] = {
        { "<E MOD_DEF_NAME=\"EQ\" MOD_ID=\"4\" DEV_ID=\"3\" DEVICE_PHYSICAL_ID=\"99\" MN=\"X\" MID=\"8\"/>", module ("EQ", 4, 0, 3) },
        { "<E MOD_DEF_NAME=\"\" MN=\"X\" MID=\"8\" DEVICE_PHYSICAL_ID=\"99\" DEVICE_PERM_ID=\"5\"/>",       module ("X", 8, 99, 5) },
        { "<E/>",                                                                                         module ("", 0, 0, 0) },
        { "<E MN=\"X\" MID=\"70000\" DEVICE_PERM_ID=\"-1\" DEVICE_PHYSICAL_ID=\" +42xyz\"/>",              module ("X", 4464, 42, 65535) },
        { "<E MN=\"X\" DEVICE_PHYSICAL_ID=\"-1\"/>",                    module ("X", 0, 18446744073709551615ull, 0) },
        { "<E MN=\"X\" DEVICE_PHYSICAL_ID=\"999999999999999999999999\"/>", module ("X", 0, 18446744073709551615ull, 0) },
        { "<E MN=\"X\" DEVICE_PHYSICAL_ID=\"garbage\" MID=\"\"/>",       module ("X", 0, 0, 0) },
    };

    for (auto& c : cases)
    {
        auto element = dspModuleDescriptionParse (c.xml);
        ASSERT_NE (element, nullptr) << c.xml;
        XDSPModuleDescription d = module ("junk", 1, 1, 1);
        d.XloadDSPModuleDescriptionXMLAttribute (element.get());
        EXPECT_EQ (d.moduleDefinitionName, c.expected.moduleDefinitionName) << c.xml;
        EXPECT_EQ (d.modulePermID, c.expected.modulePermID) << c.xml;
        EXPECT_EQ (d.devicePhysicalID, c.expected.devicePhysicalID) << c.xml;
        EXPECT_EQ (d.deviceProjectPermID, c.expected.deviceProjectPermID) << c.xml;
    }

    // A null element leaves the object as it was, whereas an element without attributes resets it
    // to empty values.
    XDSPModuleDescription untouched = module ("keep", 1, 2, 3);
    untouched.XloadDSPModuleDescriptionXMLAttribute (nullptr);
    EXPECT_TRUE (untouched == module ("keep", 1, 2, 3));
}

//==============================================================================
TEST (XDSPParameterDescription, WritesAllFourBytesAlways)
{
    // Unlike the module IDs, these bytes are written at 0 too, so the output has four attributes
    // in both cases here.
    XDSPParameterDescription zero;
    XRecordingOutputStream out;
    ASSERT_TRUE (zero.XupdateDSPParamDescriptionXMLAttribute (&out));
    EXPECT_EQ (out.chunks, (std::vector<juce::String> { " MT=\"0\"", " C=\"0\"", " A=\"0\"", " P=\"0\"" }));

    XDSPParameterDescription full { 255, 1, 2, 128 };
    XRecordingOutputStream out2;
    ASSERT_TRUE (full.XupdateDSPParamDescriptionXMLAttribute (&out2));
    EXPECT_EQ (out2.text(), " MT=\"255\" C=\"1\" A=\"2\" P=\"128\"");
    // The key packs type, channel, aux and parameter from the highest byte down: 255, 1, 2 and 128
    // give 0xFF010280, a negative int.
    EXPECT_EQ (full.XgetParamKey(), (int) 0xFF010280u);

    for (int failAt = 1; failAt <= 4; ++failAt)
    {
        XRecordingOutputStream failing (failAt);
        EXPECT_FALSE (full.XupdateDSPParamDescriptionXMLAttribute (&failing));
        EXPECT_EQ (failing.attempts, failAt);
    }
}

TEST (XDSPParameterDescription, ReadsByTheFormOfTheModuleName)
{
    // The form is chosen once for the element and the names are not mixed. In the third row MT is
    // ignored because MOD_DEF_NAME is filled, so the type becomes 0, and in the fourth the empty
    // name makes MT win over MOD_TYPE. Numbers are cut to their low byte, so 300 gives 44 and -1
    // gives 255.
    const struct { const char* xml; XDSPParameterDescription expected; } cases[] = {
        { "<E MT=\"1\" C=\"2\" A=\"3\" P=\"4\"/>",                                   { 1, 2, 3, 4 } },
        { "<E MOD_DEF_NAME=\"EQ\" MOD_TYPE=\"5\" CHNL_ID=\"6\" AUX_ID=\"7\" PARAM_ID=\"8\"/>", { 5, 6, 7, 8 } },
        { "<E MOD_DEF_NAME=\"EQ\" MT=\"5\" CHNL_ID=\"6\" AUX_ID=\"7\" PARAM_ID=\"8\"/>",       { 0, 6, 7, 8 } },
        { "<E MOD_DEF_NAME=\"\" MN=\"X\" MT=\"5\" MOD_TYPE=\"9\"/>",                   { 5, 0, 0, 0 } },
        { "<E MT=\"300\" C=\"-1\" A=\"x\" P=\"99999999999\"/>",                        { 44, 255, 0, 255 } },
    };

    for (auto& c : cases)
    {
        auto element = dspModuleDescriptionParse (c.xml);
        ASSERT_NE (element, nullptr) << c.xml;
        // The nines are in none of the expected results, so a byte that the reader skips is
        // noticed.
        XDSPParameterDescription d { 9, 9, 9, 9 };
        d.XloadDSPParamDescriptionXMLAttribute (element.get());
        EXPECT_EQ ((int) d.dspModType, (int) c.expected.dspModType) << c.xml;
        EXPECT_EQ ((int) d.dspChannelID, (int) c.expected.dspChannelID) << c.xml;
        EXPECT_EQ ((int) d.dspAuxID, (int) c.expected.dspAuxID) << c.xml;
        EXPECT_EQ ((int) d.dspParamID, (int) c.expected.dspParamID) << c.xml;
    }
}
