/*
 * Checks attribute lookup on XML elements, first through plain reads and then with a Scope object
 * alive for the element. A lookup takes a tag built from the attribute name, finds the stored
 * string or null, and the text, integer and flag readers turn that result into a value or a
 * fallback. A Scope works by existing: the reads after its construction are the same calls as
 * before, so the tests compare answers taken without one, inside one and after it has ended.
 */
#include <model/component/XComponentXML.h>

#include <gtest/gtest.h>

#include <vector>

TEST (XComponentXML, ReadersTellAnAbsentAttributeFromAnEmptyOne)
{
    const auto element = juce::parseXML ("<M EMPTY=\"\" N=\"-12\" T=\"a&amp;b\" F=\"TRUE\" G=\"true\" X=\"7x\"/>");
    ASSERT_NE (element, nullptr);

    struct Case { const char* name; bool present; const char* text; int number; };
    // The fallbacks "none" and 99 differ from anything the present attributes yield, so a row
    // shows which path was taken. EMPTY is present and reads as 0, not 99; "7x" gives its leading
    // digits, 7, and "a&b" has none and gives 0.
    const Case cases[] = {
        { "EMPTY",  true,  "",      0 },
        { "N",      true,  "-12",   -12 },
        { "T",      true,  "a&b",   0 },
        { "X",      true,  "7x",    7 },
        { "ABSENT", false, "none",  99 },
        { "n",      false, "none",  99 },     // names are case-sensitive
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto tag = XComponentXML::XmakeTag (c.name);
        const auto* found = XComponentXML::XfindValue (element.get(), tag);
        EXPECT_EQ (found != nullptr, c.present);

        if (found != nullptr)
            EXPECT_EQ (found, &element->getStringAttribute (c.name));   // the element's own text, not a copy

        EXPECT_EQ (XComponentXML::XreadText (element.get(), tag, "none"), c.text);
        EXPECT_EQ (XComponentXML::XreadInt (element.get(), tag, 99), c.number);
    }

    // A flag is true for the exact text TRUE; lower-case true counts as false, just like a missing
    // attribute.
    EXPECT_TRUE (XComponentXML::XreadFlag (element.get(), XComponentXML::XmakeTag ("F")));
    EXPECT_FALSE (XComponentXML::XreadFlag (element.get(), XComponentXML::XmakeTag ("G")));
    EXPECT_FALSE (XComponentXML::XreadFlag (element.get(), XComponentXML::XmakeTag ("ABSENT")));
    EXPECT_EQ (XComponentXML::XfindValue (nullptr, XComponentXML::XmakeTag ("N")), nullptr);
}

TEST (XComponentXML, AScopeAnswersAsTheElementDoesItself)
{
    // Names alike in length and in their ends, a repeated name (the
    // framework's parser keeps both; the first wins), one outside ASCII.
    const auto element = juce::parseXML ("<M GT=\"1\" GI=\"2\" AXB=\"3\" AYB=\"4\" R=\"first\" R=\"second\" "
                                         "E=\"\" LONG_NAME_OF_AN_ATTRIBUTE=\"5\"/>");
    ASSERT_NE (element, nullptr);
    element->setAttribute (juce::Identifier (juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9")), "summer");

    const char* const names[] = { "GT", "GI", "GX", "AXB", "AYB", "AZB", "R", "E", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa8",
                                  "LONG_NAME_OF_AN_ATTRIBUTE", "LONG_NAME_OF_AN_ATTRIBUTF", "", "M", "gt" };

    // XmakeTag takes ASCII only.
    const auto tagOf = [] (const char* name) { return " " + juce::String::fromUTF8 (name) + "=\""; };
    // These answers must be gathered before the Scope below is constructed, since they are the
    // reference it is compared with.
    std::vector<const juce::String*> unscoped;

    for (auto* name : names)
        unscoped.push_back (XComponentXML::XfindValue (element.get(), tagOf (name)));

    // Entries 6 (R) and 8 (the accented name) are pinned to literal text, because the later
    // comparison would also pass if both lookups were wrong in the same way.
    EXPECT_EQ (*unscoped[6], "first");
    EXPECT_EQ (*unscoped[8], "summer");

    const XComponentXML::Scope scope (*element);

    for (size_t i = 0; i < std::size (names); ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (XComponentXML::XfindValue (element.get(), tagOf (names[i])), unscoped[i]);
    }
}

TEST (XComponentXML, ScopesNestAndServeOnlyTheirOwnElement)
{
    auto parent = juce::parseXML ("<P A=\"parent\"><C A=\"child\" B=\"b\"/></P>");
    ASSERT_NE (parent, nullptr);
    auto* child = parent->getChildElement (0);
    const auto tagA = XComponentXML::XmakeTag ("A");
    const auto tagB = XComponentXML::XmakeTag ("B");

    // An element of more attributes than a scope takes is read as without one.
    juce::XmlElement wide ("W");

    // The last name written is N(C_mostAttributes + 5). N69 is found and N70 is not, so the limit
    // works out at 64 and this element holds 70 attributes.
    for (int i = 0; i < XComponentXML::Scope::C_mostAttributes + 6; ++i)
        wide.setAttribute ("N" + juce::String (i), i);

    const XComponentXML::Scope outer (*parent);
    EXPECT_EQ (XComponentXML::XreadText (parent.get(), tagA, {}), "parent");

    {
        const XComponentXML::Scope inner (*child);
        EXPECT_EQ (XComponentXML::XreadText (child, tagA, {}), "child");
        EXPECT_EQ (XComponentXML::XreadText (parent.get(), tagA, {}), "parent");
        // B exists on the child, whose scope is the innermost here; the parent must still report
        // it as absent.
        EXPECT_EQ (XComponentXML::XfindValue (parent.get(), tagB), nullptr);

        const XComponentXML::Scope wideScope (wide);
        EXPECT_EQ (XComponentXML::XreadInt (&wide, XComponentXML::XmakeTag ("N69"), -1), 69);
        EXPECT_EQ (XComponentXML::XreadInt (&wide, XComponentXML::XmakeTag ("N70"), -1), -1);
        EXPECT_EQ (XComponentXML::XreadText (child, tagB, {}), "b");
    }

    // The inner scope ended with the block, so none is found for the child, and the same read must
    // still succeed from the element itself.
    EXPECT_EQ (XComponentXML::Scope::XfindScope (child), nullptr);
    EXPECT_EQ (XComponentXML::XreadText (child, tagB, {}), "b");
}
