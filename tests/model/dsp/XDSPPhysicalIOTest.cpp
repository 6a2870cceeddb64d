/*
 * Checks how physical I/O points read their link children and how they draw themselves into DXF
 * text. Both tests open an XDSPScope first and get their points from the object factory by numeric
 * kind. readPoint builds a point from XML and checks the load result, while symbols reduces the
 * drawn DXF to a short string of shapes and one colour that a table can state.
 */
#include "XDSPTestSupport.h"

#include <model/compilable/XDSPPhysicalIO.h>

namespace
{
    std::unique_ptr<XIO> readPoint (KavrelObjectID kind, const juce::String& text, bool expected)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        auto* point = dynamic_cast<XIO*> (object.get());
        EXPECT_NE (point, nullptr);
        // object and point name the same instance, so object gives it up before owned takes it;
        // two owners would delete it twice.
        object.release();
        std::unique_ptr<XIO> owned (point);
        auto element = juce::parseXML (text);
        EXPECT_EQ (owned->XloadXML (element.get()), expected) << text;
        return owned;
    }

    /** The fills drawn after the label: 'R' a box, 'L'/'r' a triangle pointing
        left/right, each with its left x; and the colour of the first fill. */
    juce::String symbols (XIO& point, juce::String& colour)
    {
        juce::MemoryOutputStream out;
        juce::Point<int> position (100, 50), extent (40, 10);
        unsigned int handle = 1;
        EXPECT_TRUE (point.XprintDXFAttribute (&out, &position, &extent, handle, 0));

        juce::String shapes;
        auto lines = juce::StringArray::fromLines (out.toString());

        for (int i = 0; i + 7 < lines.size(); ++i)
            if (lines[i] == "93")
                shapes << (lines[i + 1] == "8" ? "R" : (lines[i + 7].getFloatValue() == 47.0f ? "L" : "r")) << lines[i + 5] << " ";

        // The colour is the line after the first 420 code that follows HATCH, and stays empty when
        // nothing was filled.
        colour = out.toString().fromFirstOccurrenceOf ("HATCH", false, false)
                     .fromFirstOccurrenceOf ("\n420\n", false, false).upToFirstOccurrenceOf ("\n", false, false);
        return shapes.trim();
    }
}

TEST (XDSPPhysicalIO, LinkChildrenOfOutputPointsOnly)
{
    XDSPScope scope;
    const juce::String output ("<PA_OUT DEF_ID=\"280014\" BLBL=\"In 1\" PT=\"14\" IO=\"1\">"
                               "<LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\"></LA_LNK></PA_OUT>");
    auto point = readPoint (280014, output, true);
    ASSERT_EQ (point->ioOutputLinks.size(), 1);
    EXPECT_EQ (point->ioOutputLinks[0]->objectID, 290000);

    juce::MemoryOutputStream out;
    out << "\n";
    ASSERT_TRUE (point->XupdateXML (&out, true, false, false));
    auto reread = readPoint (280014, out.toString(), true);
    EXPECT_EQ (reread->ioOutputLinks.size(), 1);

    // replace changes both the opening and the closing tag, so the text still parses. Without IO
    // the same link child is dropped, yet the read succeeds.
    auto input = readPoint (280014, output.replace ("PA_OUT", "PA_IN").replace (" IO=\"1\"", ""), true);
    EXPECT_TRUE (input->ioOutputLinks.isEmpty());
    EXPECT_EQ (input->ioInputLink, nullptr);

    struct Case { const char* link; bool reads; int links; };
    // A link whose DEF_ID is absent or 9999999 is passed over, while 123456 makes the load of the
    // point return false.
    const Case cases[] = {
        { "<LA_LNK DEF_ID=\"9999999\"/>", true, 0 },
        { "<LA_LNK SRCID=\"1\"/>", true, 0 },
        { "<LA_LNK DEF_ID=\"123456\"/>", false, 0 },
    };

    for (const auto& c : cases)
    {
        auto p = readPoint (280014, juce::String ("<PA_OUT PT=\"14\" IO=\"1\">") + c.link + "</PA_OUT>", c.reads);
        EXPECT_EQ (p->ioOutputLinks.size(), c.links) << c.link;
    }
}

TEST (XDSPPhysicalIO, SymbolsByKindDirectionAndConnection)
{
    XDSPScope scope;
    struct Case { KavrelObjectID kind; int direction; const char* shapes; };
    // Kind 280016 draws both shapes, box first for an input and triangle first for an output,
    // hence the second x of 109 or 104.
    const Case cases[] = {
        { 280014, XIO_INPUT, "R100" }, { 280014, XIO_OUTPUT, "R100" }, { 280014, XIO_INOUT, "R100" },
        { 280015, XIO_INPUT, "r100" }, { 280015, XIO_OUTPUT, "L100" }, { 280015, XIO_INOUT, "" },
        { 280016, XIO_INPUT, "R100 r109" }, { 280016, XIO_OUTPUT, "L100 R104" }, { 280016, XIO_INOUT, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.direction));
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.kind, nullptr, nullptr));
        auto* point = dynamic_cast<XDSPPhysicalIO*> (object.get());
        ASSERT_NE (point, nullptr);
        point->ioInOut = c.direction;
        juce::String colour;
        EXPECT_EQ (symbols (*point, colour), c.shapes);

        // A point without fills has no colour to compare. The DXF holds decimal text, so 0x0C0C40
        // is looked for as 789568.
        if (juce::String (c.shapes).isNotEmpty())
        {
            EXPECT_EQ (colour, juce::String (0x0C0C40)) << colour;
            point->ioConnected = true;
            symbols (*point, colour);
            EXPECT_EQ (colour, juce::String (0x2020A0));
        }
    }
}
