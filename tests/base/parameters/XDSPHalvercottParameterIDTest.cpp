#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    void dspHalvercottParameterIDAddress (XDSPHalvercottParameterID& id, int instance = 3, const char* module = "Gain1",
                  const char* handle = "gain", int offset = 0)
    {
        id.instance = instance;
        id.awModuleName = module;
        id.handleName = handle;
        id.offset = offset;
        id.moduleDescription.moduleDefinitionName = "AWGain";
        id.moduleDescription.modulePermID = 4;
    }

    std::unique_ptr<juce::XmlElement> dspHalvercottParameterIDParse (const juce::String& text)
    {
        return juce::parseXML (text);
    }
}

//==============================================================================
TEST (XDSPHalvercottParameterID, BuildsTargetPaths)
{
    const struct { int instance; const char* module; const char* handle; int offset; const char* path; } cases[] = {
        { 3,  "Gain1",  "gain",  0,  "/dspcName/3/Gain1/gain/0/1" },
        { 0,  "",       "",      -2, "/dspcName/0///-2/1" },
        { -1, "Gain1",  "gain",  12, "/dspcName/-1/Gain1/gain/12/1" },
        { 1,  "Gain 1", "a/b",   0,  "/dspcName/1/Gain%201/a%2Fb/0/1" },
        { 1,  "%?#&",   "x.y-z_~", 0, "/dspcName/1/%25%3F%23%26/x.y-z_~/0/1" },
        { 1,  "\xc3\xa9", "...", 0,  "/dspcName/1/%C3%A9/.../0/1" },
        { 1,  ".",      "gain",  0,  "" },
        { 1,  "Gain1",  "..",    0,  "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (XDSPHalvercottParameterID::XgenerateProtocolTargetString (c.instance, juce::String::fromUTF8 (c.module),
                                                                             c.handle, c.offset), c.path) << c.path;
}

TEST (XDSPHalvercottParameterID, KeysAreTheHashesOfThePathGolden)
{
    XDSPHalvercottParameterID id;
    dspHalvercottParameterIDAddress (id);
    EXPECT_EQ (id.XgenerateParamKey(), 0) << "no path built yet";

    EXPECT_EQ (id.XregenerateProxyKey(), 3540651076963059012ll);
    EXPECT_EQ (id.targetPath, "/dspcName/3/Gain1/gain/0/1");
    EXPECT_EQ (id.XgenerateParamKey(), 1400875502);
    EXPECT_EQ (id.XregenerateParamKey(), 1400875502);

    id.offset = 5;   // cached until regenerated
    EXPECT_EQ (id.XgenerateProxyKey(), 3540651076963059012ll);
    EXPECT_EQ (id.targetPath, "/dspcName/3/Gain1/gain/0/1");
    EXPECT_NE (id.XregenerateProxyKey(), 3540651076963059012ll);
    EXPECT_EQ (id.targetPath, "/dspcName/3/Gain1/gain/5/1");

    XDSPHalvercottParameterID fresh;
    dspHalvercottParameterIDAddress (fresh);
    EXPECT_EQ (fresh.XgenerateProxyKey(), 3540651076963059012ll) << "first request builds the path";
}

TEST (XDSPHalvercottParameterID, RefusedNamesGiveNoPathAndNoKey)
{
    XDSPHalvercottParameterID id;
    dspHalvercottParameterIDAddress (id, 1, "..", "gain");
    EXPECT_EQ (id.XregenerateProxyKey(), -1);
    EXPECT_TRUE (id.targetPath.isEmpty());
    EXPECT_EQ (id.XgenerateParamKey(), 0);

    id.XsetAWModuleName ("Gain1");
    EXPECT_EQ (id.targetPath, "/dspcName/1/Gain1/gain/0/1");
    EXPECT_EQ (id.XgenerateProxyKey(), (long long) id.targetPath.hashCode64());
}

TEST (XDSPHalvercottParameterID, SetAWModuleNameRebuildsOnlyOnChange)
{
    XDSPHalvercottParameterID id;
    dspHalvercottParameterIDAddress (id);
    id.XsetAWModuleName ("Gain1");
    EXPECT_TRUE (id.targetPath.isEmpty()) << "same name: nothing happens";

    id.XsetAWModuleName ("Gain2");
    EXPECT_EQ (id.targetPath, "/dspcName/3/Gain2/gain/0/1");
    EXPECT_EQ (id.XgetCachedProxyKey(), -1);

    id.offset = 9;
    id.XsetAWModuleName ("Gain2");
    EXPECT_EQ (id.targetPath, "/dspcName/3/Gain2/gain/0/1");
}

//==============================================================================
TEST (XDSPHalvercottParameterID, WritesElementGolden)
{
    XDSPHalvercottParameterID empty;
    XRecordingOutputStream out;
    ASSERT_TRUE (empty.XupdateDSPParamXML (&out));
    EXPECT_EQ (out.chunks, (std::vector<juce::String> { "\n<HALVERCOTT_CONTROL", " MN=\"\"", ">", "\n</HALVERCOTT_CONTROL>" }));

    XDSPHalvercottParameterID full;
    dspHalvercottParameterIDAddress (full, -1, "G&\"1", "<h>", 12);
    full.XsetDevicePhysicalID (9);
    full.XsetDeviceProjectPermID (2);
    full.XsetParameterDescriptionName ("it's");
    full.XregenerateProxyKey();

    XRecordingOutputStream out2;
    ASSERT_TRUE (full.XupdateDSPParamXML (&out2));
    EXPECT_EQ (out2.chunks, (std::vector<juce::String> {
        "\n<HALVERCOTT_CONTROL", " INST=\"-1\"", " MOD=\"G&amp;&quot;1\"", " HANDLE=\"&lt;h&gt;\"", " OFFSET=\"12\"",
        " MN=\"AWGain\"", " MID=\"4\"", " DEVICE_PHYSICAL_ID=\"9\"", " DEVICE_PERM_ID=\"2\"",
        " DESC_NAME=\"it&apos;s\"", ">", "\n</HALVERCOTT_CONTROL>" }));

    for (int failAt = 1; failAt <= (int) out2.chunks.size(); ++failAt)
    {
        XRecordingOutputStream failing (failAt);
        EXPECT_FALSE (full.XupdateDSPParamXML (&failing)) << failAt;
        EXPECT_EQ (failing.attempts, failAt);
    }
}

TEST (XDSPHalvercottParameterID, ReadsBackWithoutTouchingPathOrKey)
{
    XDSPHalvercottParameterID source;
    dspHalvercottParameterIDAddress (source, -1, "G&\"1", "<h>", 12);
    source.XsetDevicePhysicalID (9);
    source.XsetParameterDescriptionName ("it's");
    XRecordingOutputStream out;
    ASSERT_TRUE (source.XupdateDSPParamXML (&out));

    auto element = dspHalvercottParameterIDParse (out.text());
    ASSERT_NE (element, nullptr);
    XDSPHalvercottParameterID id;
    ASSERT_TRUE (id.XloadDSPParamXML (element.get()));
    EXPECT_EQ (id.instance, -1);
    EXPECT_EQ (id.awModuleName, "G&\"1");
    EXPECT_EQ (id.handleName, "<h>");
    EXPECT_EQ (id.offset, 12);
    EXPECT_EQ (id.XgetParameterDescriptionName(), "it's");
    EXPECT_TRUE (id.XisTheSame (&source));
    EXPECT_TRUE (id.targetPath.isEmpty());
    EXPECT_EQ (id.XgenerateParamKey(), 0);
    EXPECT_EQ (id.XgetCachedProxyKey(), -1);

    auto garbage = dspHalvercottParameterIDParse ("<HALVERCOTT_CONTROL INST=\" 7abc\" OFFSET=\"x\" MN=\"m\" MID=\"65537\"/>");
    ASSERT_TRUE (id.XloadDSPParamXML (garbage.get()));
    EXPECT_EQ (id.instance, 7);
    EXPECT_EQ (id.offset, 0);
    EXPECT_TRUE (id.awModuleName.isEmpty());
    EXPECT_EQ (id.moduleDescription.modulePermID, 1);
    EXPECT_TRUE (id.XgetParameterDescriptionName().isEmpty());

    EXPECT_FALSE (id.XloadDSPParamXML (nullptr));
}

//==============================================================================
TEST (XDSPHalvercottParameterID, ComparisonsIgnoreTheInstance)
{
    XDSPHalvercottParameterID a, b;
    dspHalvercottParameterIDAddress (a, 1);
    dspHalvercottParameterIDAddress (b, 2);
    EXPECT_TRUE (a.XisTheSame (&b));
    EXPECT_TRUE (a.XisTheSameDevice (&b));

    b.offset = 1;
    EXPECT_FALSE (a.XisTheSame (&b));
    b.offset = 0;
    b.moduleDescription.modulePermID = 5;
    EXPECT_FALSE (a.XisTheSame (&b));
    b.moduleDescription.deviceProjectPermID = 5;
    EXPECT_FALSE (a.XisTheSameDevice (&b));

    XDSPHalvercottParameterID e1, e2;
    EXPECT_FALSE (e1.XisTheSame (&e2)) << "nameless modules never match";
    EXPECT_TRUE (e1.XisTheSameDevice (&e2));

    XDSPKavrelParameterID foreign;
    EXPECT_FALSE (e1.XisTheSame (&foreign));
    EXPECT_FALSE (e1.XisTheSameDevice (&foreign));
    EXPECT_FALSE (e1.XisTheSameDevice (nullptr));
    EXPECT_FALSE (e1.XisTheSameChannel (&e2));
}

TEST (XDSPHalvercottParameterID, CopyKeepsOwnInstanceAndKey)
{
    XDSPHalvercottParameterID source;
    dspHalvercottParameterIDAddress (source, 3);
    source.XregenerateProxyKey();
    source.XsetParameterDescriptionName ("Level");

    XDSPHalvercottParameterID target;
    target.instance = 8;
    target.XcopyFromIDObject (&source);
    EXPECT_EQ (target.instance, 8);
    EXPECT_EQ (target.targetPath, "/dspcName/3/Gain1/gain/0/1");
    EXPECT_EQ (target.XgetCachedProxyKey(), -1);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Level");
    EXPECT_TRUE (target.XisTheSame (&source));

    XDSPKavrelParameterID foreign;
    foreign.XsetParameterDescriptionName ("Foreign");
    foreign.XsetDevicePhysicalID (5);
    target.XcopyFromIDObject (&foreign);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Foreign");
    EXPECT_EQ (target.XgetDevicePhysicalID(), 0u);
}

TEST (XDSPHalvercottParameterID, ModuleFieldsAreReachedOnlyDirectly)
{
    XDSPHalvercottParameterID id;
    dspHalvercottParameterIDAddress (id);
    id.XsetModuleDefinitionName (juce::String ("Other"));
    id.XsetModuleDefinitionName ("Other");
    id.XsetModulePermID (9);
    id.XsetDSPParamID (9);
    EXPECT_EQ (id.XgetModuleDefinitionName(), "AWGain");
    EXPECT_EQ (id.XgetModulePermID(), 0);
    EXPECT_EQ (id.moduleDescription.modulePermID, 4);
    EXPECT_EQ (id.XgetDSPParamID(), 0);

    id.XsetDevicePhysicalID (11);
    id.XsetDeviceProjectPermID (12);
    EXPECT_EQ (id.XgetDevicePhysicalID(), 11u);
    EXPECT_EQ (id.XgetDeviceProjectPermID(), 12);
}
