/*
 * Checks what the base class of the parameter identifiers does when a subclass overrides nothing
 * or just the attribute hook. The base stores the description label and answers the address
 * getters, keys and comparisons with fixed defaults. Its writer calls the hook, adds the label if
 * there is one and closes the start tag; the element name and end tag are left to others, so the
 * tests add them before parsing.
 */
#include <base/parameters/XDSPParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** A class that keeps every root behaviour, as a family without keys would. */
    class XPlainParameterID : public XDSPParameterID {};

    /** Writes one attribute of its own, so the order of the root's pieces shows. */
    class XTaggedParameterID : public XDSPParameterID
    {
    public:
        bool XupdateDSPParamXMLAttribute (juce::OutputStream* stream) override
        {
            // The value contains an ampersand, which shows that XwriteAttribute escapes it. The
            // helper also adds the closing quote, since the text passed in opens one and does not
            // close it.
            return XwriteAttribute (stream, " X=\"", "1&2");
        }
    };

    std::unique_ptr<juce::XmlElement> dspParameterIDParse (const juce::String& text)
    {
        return juce::parseXML (text);
    }
}

TEST (XDSPParameterID, RootAnswersItsDefaults)
{
    XPlainParameterID id;
    XPlainParameterID other;

    EXPECT_TRUE (id.XgetParameterDescriptionName().isEmpty());
    // The defaults differ: -1 for the proxy key, which is also the mark for a key not yet
    // generated, but 0 for the param key.
    EXPECT_EQ (id.XgenerateProxyKey(), -1);
    EXPECT_EQ (id.XregenerateProxyKey(), -1);
    EXPECT_EQ (id.XgenerateParamKey(), 0);
    EXPECT_EQ (id.XregenerateParamKey(), 0);
    EXPECT_FALSE (id.XisPeriodicBroadcastFromNetwork());
    EXPECT_TRUE (id.XneedPeriodicQueryFromNetwork());

    using Compare = bool (XDSPParameterID::*) (XDSPParameterID*);
    for (Compare c : { &XDSPParameterID::XisTheSame, &XDSPParameterID::XisSimilarModuleType,
                       &XDSPParameterID::XisTheSameDevice, &XDSPParameterID::XisTheSameModulePermID,
                       &XDSPParameterID::XisSimilarModuleParamType, &XDSPParameterID::XisTheSameChannel,
                       &XDSPParameterID::XisTheSameAux, &XDSPParameterID::XisTheSameParamID })
    {
        EXPECT_FALSE ((id.*c) (&other));
        // Even the object itself is not the same as itself here, because the root has no address
        // to compare.
        EXPECT_FALSE ((id.*c) (&id));
        EXPECT_FALSE ((id.*c) (nullptr));
    }
}

TEST (XDSPParameterID, RootSettersAreIgnoredAndGettersAnswerZero)
{
    XPlainParameterID id;
    id.XsetDevicePhysicalID (5);
    id.XsetDeviceProjectPermID (6);
    id.XsetModulePermID (7);
    id.XsetModuleDefinitionName (juce::String ("ABC"));
    id.XsetModuleDefinitionName ("ABC");
    id.XsetDSPModType (1);
    id.XsetDSPChannelID (2);
    id.XsetDSPAuxID (3);
    id.XsetDSPParamID (4);

    EXPECT_EQ (id.XgetDevicePhysicalID(), 0u);
    EXPECT_EQ (id.XgetDeviceProjectPermID(), 0);
    EXPECT_EQ (id.XgetModulePermID(), 0);
    // Compares addresses, not texts: the getter returns a reference, so the root needs a shared
    // empty string that outlives the call.
    EXPECT_EQ (&id.XgetModuleDefinitionName(), &XUtility::C_stringEmpty);
    EXPECT_EQ (id.XgetDSPModType(), 0);
    EXPECT_EQ (id.XgetDSPChannelID(), 0);
    EXPECT_EQ (id.XgetDSPAuxID(), 0);
    EXPECT_EQ (id.XgetDSPParamID(), 0);
}

TEST (XDSPParameterID, WritesSubclassAttributesThenOptionalDescNameLastThenClose)
{
    // The hook runs before the label is written, and an empty label gives no DESC_NAME at all. The
    // bracket that closes the start tag is a write of its own and comes last.
    const struct { const char* name; std::vector<juce::String> chunks; } cases[] = {
        { "",            { " X=\"1&amp;2\"", ">" } },
        { "Gain",        { " X=\"1&amp;2\"", " DESC_NAME=\"Gain\"", ">" } },
        { "a&b<c>\"d'e", { " X=\"1&amp;2\"", " DESC_NAME=\"a&amp;b&lt;c&gt;&quot;d&apos;e\"", ">" } },
    };

    for (auto& c : cases)
    {
        XTaggedParameterID id;
        id.XsetParameterDescriptionName (c.name);
        XRecordingOutputStream out;
        ASSERT_TRUE (id.XupdateDSPParamXML (&out)) << c.name;
        EXPECT_EQ (out.chunks, c.chunks) << c.name;
    }
}

TEST (XDSPParameterID, DescriptionNameReadsBackUnchanged)
{
    XPlainParameterID writer;
    writer.XsetParameterDescriptionName ("a&b<c>\"d'e");
    XRecordingOutputStream out;
    ASSERT_TRUE (writer.XupdateDSPParamXML (&out));

    // The writer ends inside the element, after the start tag is closed, so an element name goes
    // in front and an end tag behind.
    auto element = dspParameterIDParse ("<E" + out.text() + "</E>");
    ASSERT_NE (element, nullptr);

    XPlainParameterID reader;
    reader.XsetParameterDescriptionName ("old");
    EXPECT_TRUE (reader.XloadDSPParamXML (element.get()));
    EXPECT_EQ (reader.XgetParameterDescriptionName(), "a&b<c>\"d'e");

    // Attribute names are matched by case, so desc_name does not count. The load still succeeds
    // and clears the label read before.
    auto bare = dspParameterIDParse ("<E desc_name=\"case differs\"/>");
    EXPECT_TRUE (reader.XloadDSPParamXML (bare.get()));
    EXPECT_TRUE (reader.XgetParameterDescriptionName().isEmpty());
}

TEST (XDSPParameterID, FailedWriteEndsTheWriterAtOnce)
{
    // With a label there are three writes: the hook, DESC_NAME and the bracket. The failed chunk
    // is not recorded, which leaves failAt - 1 chunks, and the result of the hook must reach the
    // caller.
    for (int failAt = 1; failAt <= 3; ++failAt)
    {
        XTaggedParameterID id;
        id.XsetParameterDescriptionName ("Gain");
        XRecordingOutputStream out (failAt);
        EXPECT_FALSE (id.XupdateDSPParamXML (&out)) << failAt;
        EXPECT_EQ (out.attempts, failAt);
        EXPECT_EQ ((int) out.chunks.size(), failAt - 1);
    }

    XPlainParameterID id;
    EXPECT_FALSE (id.XupdateDSPParamXML (nullptr));
}

TEST (XDSPParameterID, CopyTakesOnlyTheDescriptionNameFromAnyClass)
{
    XDSPKavrelParameterID source;
    source.XsetParameterDescriptionName ("Level");
    source.XsetModulePermID (9);

    XPlainParameterID target;
    target.XcopyFromIDObject (&source);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Level");
    EXPECT_EQ (target.XgetModulePermID(), 0);

    // Copying from null changes nothing, so the label from the first copy is still there.
    target.XcopyFromIDObject (nullptr);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Level");
    EXPECT_EQ (target.XgetCachedProxyKey(), -1);
}
