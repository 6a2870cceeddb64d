/*
 * Checks how the definition classes load from XML attributes, write themselves back as attribute
 * text and copy themselves into one another. A test usually parses a small DEFINITION element,
 * hands it to XloadXML, whose return value is the ID or 0 for a refusal, and then reads the fields
 * through the getters. Written output goes to an XRecordingOutputStream, which keeps the separate
 * writes and can be told to fail, while an XLogCapture that exists before the load holds the
 * messages.
 */
#include <definitions/components/XConnectivityObjectDefinition.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The caller owns the returned tree and has to keep it alive while XloadXML reads the raw
    // pointer. Malformed text trips the jassert in debug builds only; otherwise it comes back as
    // null.
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        jassert (element != nullptr);
        return element;
    }
}

TEST (XObjectDefinition, LoadsBaseFieldsAndReturnsTheID)
{
    // UNKNOWN is an attribute with no matching getter here; it must not disturb the load or the
    // returned ID.
    auto e = parse ("<DEFINITION ID=\"12\" NAME=\"Gain\" DESC=\"d\" HIDDEN=\"TRUE\" CAT1=\"a\" CAT2=\"b\" UNKNOWN=\"x\"/>");
    XObjectDefinition d;
    EXPECT_EQ (d.XloadXML (e.get()), 12u);
    EXPECT_EQ (d.XgetName(), "Gain");
    EXPECT_EQ (d.XgetDescription(), "d");
    EXPECT_TRUE (d.XisHidden());
    EXPECT_EQ (d.XgetCategory1(), "a");
    EXPECT_EQ (d.XgetCategory2(), "b");
}

TEST (XObjectDefinition, RefusesMissingOrZeroIDAndReadsNothingElse)
{
    // A missing ID, a zero ID and one without digits must all count as 0. Each text also carries a
    // name, a manufacturer and an IO child, so the emptiness checks below prove that a refusal
    // stops the base and the derived classes alike.
    for (auto text : { "<DEFINITION NAME=\"n\" MANUFACTURER=\"m\"><IO G_0_T_0_IN=\"2\"/></DEFINITION>",
                       "<DEFINITION ID=\"0\" NAME=\"n\" MANUFACTURER=\"m\"><IO G_0_T_0_IN=\"2\"/></DEFINITION>",
                       "<DEFINITION ID=\"abc\" NAME=\"n\" MANUFACTURER=\"m\"><IO G_0_T_0_IN=\"2\"/></DEFINITION>" })
    {
        XLogCapture log;
        auto e = parse (text);
        XConnectivityObjectDefinition d;
        EXPECT_EQ (d.XloadXML (e.get()), 0u) << text;
        EXPECT_TRUE (log.contains ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"));
        EXPECT_TRUE (d.XgetName().isEmpty());
        EXPECT_TRUE (d.XgetManufacturer().isEmpty());
        EXPECT_EQ (d.XgetIOCountMap().size(), 0);
    }

    XLogCapture log;
    XObjectDefinition d;
    EXPECT_EQ (d.XloadXML (nullptr), 0u);
    EXPECT_TRUE (log.contains ("XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!"));
}

TEST (XObjectDefinition, FlagsAreTrueOnlyForExactTRUE)
{
    // The comparison is case-sensitive and accepts no other spelling of truth: "true", "1" and an
    // empty value all give false.
    const struct { const char* text; bool hidden; bool limited; } cases[] = {
        { "TRUE", true, true }, { "true", false, false }, { "1", false, false }, { "", false, false },
    };

    for (auto& c : cases)
    {
        juce::XmlElement e ("DEFINITION");
        e.setAttribute ("ID", 3);
        e.setAttribute ("HIDDEN", c.text);
        e.setAttribute ("LIMITED_OBJ", c.text);
        // This class carries both flags, the inherited hidden one and its own limited one, so one
        // load tests both against the same text.
        XDragableDefinition d;
        ASSERT_EQ (d.XloadXML (&e), 3u);
        EXPECT_EQ (d.XisHidden(), c.hidden) << c.text;
        EXPECT_EQ (d.XisLimitedObject(), c.limited) << c.text;
    }
}

TEST (XObjectDefinition, DragableReadsItsAttributes)
{
    // The numbers probe the parsing: " -7x" skips the leading blank and stops at the x, giving -7.
    // The limit 99999999999 does not fit in an int and must end at the largest int, 2147483647,
    // instead of wrapping round.
    auto e = parse ("<DEFINITION ID=\"4\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"R\" IMAGE=\"img\" DRAG_CUR=\"cur\""
                    " DRAG_TYPE=\"DSP\" DISPLAY_ORDER=\" -7x\" LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"99999999999\"/>");
    XDragableDefinition d;
    ASSERT_EQ (d.XloadXML (e.get()), 4u);
    EXPECT_EQ (d.XgetManufacturer(), "M");
    EXPECT_EQ (d.XgetOEM(), "O");
    EXPECT_EQ (d.XgetRegion(), "R");
    EXPECT_EQ (d.XgetImage(), "img");
    EXPECT_EQ (d.XgetDragCursor(), "cur");
    EXPECT_EQ (d.XgetDragType(), "DSP");
    EXPECT_EQ (d.XgetDisplayOrder(), -7);
    EXPECT_TRUE (d.XisLimitedObject());
    EXPECT_EQ (d.XgetTotalLimit(), std::numeric_limits<int>::max());
}

TEST (XObjectDefinition, WritesBaseAndManufacturerAttributesEscapedInOrder)
{
    // The parser decodes the entities, so the object holds A&B and the writer has to escape again.
    // Attribute values without that step could not be parsed back.
    auto e = parse ("<DEFINITION ID=\"7\" NAME=\"A&amp;B\" DESC=\"say &quot;hi&quot;\" HIDDEN=\"TRUE\" CAT1=\"&lt;c&gt;\""
                    " CAT2=\"it&apos;s\" MANUFACTURER=\"M\" OEM=\"\" REGION=\"EU\"/>");
    XManufacturerDefinition d;
    ASSERT_EQ (d.XloadXML (e.get()), 7u);

    XRecordingOutputStream out;
    ASSERT_TRUE (d.XupdateXML (&out));
    // One entry stands for one write, so this fixes the order and the splitting as well as the
    // text. Each chunk brings its own leading blank, which lets the read-back below append them
    // straight to the tag name. An empty OEM is still written, and HIDDEN is absent although it
    // was loaded as TRUE.
    const std::vector<juce::String> expected = {
        " ID=\"7\"", " NAME=\"A&amp;B\"", " DESC=\"say &quot;hi&quot;\"", " CAT1=\"&lt;c&gt;\"",
        " CAT2=\"it&apos;s\"", " MANUFACTURER=\"M\"", " OEM=\"\"", " REGION=\"EU\"",
    };
    EXPECT_EQ (out.chunks, expected);

    // Read back: equal, but not hidden (flags are never written).
    auto back = parse ("<DEFINITION" + out.text() + "/>");
    XManufacturerDefinition r;
    ASSERT_EQ (r.XloadXML (back.get()), 7u);
    EXPECT_EQ (r.XgetName(), d.XgetName());
    EXPECT_EQ (r.XgetDescription(), d.XgetDescription());
    EXPECT_EQ (r.XgetCategory1(), d.XgetCategory1());
    EXPECT_EQ (r.XgetCategory2(), d.XgetCategory2());
    EXPECT_EQ (r.XgetRegion(), "EU");
    EXPECT_FALSE (r.XisHidden());
}

TEST (XObjectDefinition, NegativeIDIsWrittenUnsigned)
{
    // The ID is kept in 32 unsigned bits, so -1 becomes 4294967296 - 1 = 4294967295. That is not
    // 0, so the definition is accepted. In the same way -500001 below becomes 4294467295.
    auto e = parse ("<DEFINITION ID=\"-1\"/>");
    XObjectDefinition d;
    EXPECT_EQ (d.XloadXML (e.get()), 4294967295u);
    XRecordingOutputStream out;
    ASSERT_TRUE (d.XupdateXML (&out));
    EXPECT_EQ (out.chunks.front(), " ID=\"4294967295\"");

    // What is written reads back as the same id; beyond 32 bits only the low bits count.
    for (auto [text, id] : { std::pair<const char*, juce::uint32> { "4294967295", 4294967295u }, { "-500001", 4294467295u },
                             { "3000000000", 3000000000u }, { "12abc", 12u }, { "4294967297", 1u } })
    {
        XObjectDefinition back;
        // The temporary tree lives until the end of this full statement, so the pointer from get()
        // stays valid during the load.
        back.XloadXML (parse ("<DEFINITION ID=\"" + juce::String (text) + "\"/>").get());
        EXPECT_EQ (back.XgetDefinitionID(), id) << text;
    }
}

TEST (XObjectDefinition, StopsAtFirstFailedWrite)
{
    // This class makes eight writes, one for each attribute, so the loop puts the first failure at
    // each of them in turn.
    for (int failFrom = 1; failFrom <= 8; ++failFrom)
    {
        XManufacturerDefinition d;
        d.XsetDefinitionID (1);
        XRecordingOutputStream out (failFrom);
        EXPECT_FALSE (d.XupdateXML (&out));
        // With failFrom 3 the count must be 3: the failing write is attempted, and nothing is
        // tried after it.
        EXPECT_EQ (out.attempts, failFrom);
    }
}

TEST (XObjectDefinition, CloneCopiesByClassAndKeepsRemovedFlag)
{
    auto e = parse ("<DEFINITION ID=\"9\" NAME=\"n\" DESC=\"d\" HIDDEN=\"TRUE\" CAT1=\"1\" CAT2=\"2\" MANUFACTURER=\"M\""
                    " OEM=\"O\" REGION=\"R\" IMAGE=\"i\" DRAG_TYPE=\"t\" DISPLAY_ORDER=\"5\" LIMITED_OBJ=\"TRUE\""
                    " TOTAL_LIMIT=\"2\"><IO G_1_T_0_IN=\"2\" G_1_T_0_IN_0=\"L\" IN_4=\"TRUE\" SUPPORT_PROPAGATE=\"FALSE\""
                    " INPUTOUTPUT_OFFSET=\"3\"/></DEFINITION>");
    XConnectivityObjectDefinition source;
    ASSERT_EQ (source.XloadXML (e.get()), 9u);
    // Set on the source alone, so that both targets below must still report false: the removed
    // flag stays with its object and is not cloned.
    source.XsetRemoved (true);

    // The class of the target limits the copy: a plain base object takes just the base fields,
    // although the source has many more.
    XObjectDefinition plain;
    source.XcloneObject (&plain);
    EXPECT_EQ (plain.XgetDefinitionID(), 9u);
    EXPECT_EQ (plain.XgetName(), "n");
    EXPECT_TRUE (plain.XisHidden());
    EXPECT_FALSE (plain.XisRemoved());

    XConnectivityObjectDefinition clone;
    source.XcloneObject (&clone);
    EXPECT_EQ (clone.XgetManufacturer(), "M");
    EXPECT_EQ (clone.XgetDisplayOrder(), 5);
    EXPECT_TRUE (clone.XisLimitedObject());
    // The indices are group, type and direction, so G_1_T_0_IN is read as (1, 0, 0). The label
    // lookup adds the point number, which is the last 0 of G_1_T_0_IN_0.
    EXPECT_EQ (clone.XgetIOCount (1, 0, 0), 2);
    EXPECT_EQ (clone.XgetIOLabel (1, 0, 0, 0), "L");
    // The size is part of the attribute name: IN_4 set to TRUE yields the group size 4.
    EXPECT_EQ (clone.XgetInputGroupSizes(), juce::Array<int> ({ 4 }));
    EXPECT_FALSE (clone.XisSupportPropagate());
    EXPECT_EQ (clone.XgetIOOffset(), 3);
    EXPECT_TRUE (clone.XisGroupUsed (1));
    EXPECT_FALSE (clone.XisRemoved());

    // Equal output covers the written attributes only. Flags such as HIDDEN never reach the
    // stream, which is why the getters are checked separately above.
    XRecordingOutputStream a, b;
    ASSERT_TRUE (source.XupdateXML (&a));
    ASSERT_TRUE (clone.XupdateXML (&b));
    EXPECT_EQ (a.text(), b.text());

    // A null target has no expectation of its own; the call merely has to return.
    source.XcloneObject (nullptr);
}

TEST (XObjectDefinition, InitForLuaDriverSetsUserCategories)
{
    XManufacturerDefinition d;
    // Hidden is switched on first, so the false at the end shows that the initialisation resets it
    // and does not just leave a default alone.
    d.XsetHidden (true);
    d.XinitDefinitionForLuaDriver();
    EXPECT_EQ (d.XgetCategory1(), "Custom Defined");
    EXPECT_EQ (d.XgetCategory2(), "Others");
    EXPECT_EQ (d.XgetManufacturer(), "User Defined");
    EXPECT_FALSE (d.XisHidden());
}
