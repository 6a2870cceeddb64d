#include <model/component/XComponentXML.h>

#include <gtest/gtest.h>

TEST (XComponentXML, ReadersTellAnAbsentAttributeFromAnEmptyOne)
{
    const auto element = juce::parseXML ("<M EMPTY=\"\" N=\"-12\" T=\"a&amp;b\" F=\"TRUE\" G=\"true\" X=\"7x\"/>");
    ASSERT_NE (element, nullptr);

    struct Case { const char* name; bool present; const char* text; int number; };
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

    EXPECT_TRUE (XComponentXML::XreadFlag (element.get(), XComponentXML::XmakeTag ("F")));
    EXPECT_FALSE (XComponentXML::XreadFlag (element.get(), XComponentXML::XmakeTag ("G")));
    EXPECT_FALSE (XComponentXML::XreadFlag (element.get(), XComponentXML::XmakeTag ("ABSENT")));
    EXPECT_EQ (XComponentXML::XfindValue (nullptr, XComponentXML::XmakeTag ("N")), nullptr);
}
