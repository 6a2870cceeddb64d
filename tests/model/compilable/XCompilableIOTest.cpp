/*
 * Builds connection points and their links through the object factory, by numeric kind, and
 * compares what they write or draw with fixed text. Two helpers do the setup: one makes a point
 * with a given direction, the other wires it to a made-up destination, so no schematic or second
 * component is needed. The tests then cover the saved elements, the pairing of point kinds with
 * link kinds, a save and reload, and the shapes and colours drawn for a DXF plot. Each test opens
 * its connectivity scope before the first point is made.
 */
#include "connectivity/XConnectivityTestSupport.h"

namespace
{
    // Null when the factory gives no such point. The expectation here does not stop the test, so a
    // caller that goes on to use the point in a loop over kinds asserts on it first.
    std::unique_ptr<XCompilableIO> compilableIOMakePoint (KavrelObjectID kind, int direction)
    {
        auto* point = dynamic_cast<XCompilableIO*> (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        EXPECT_NE (point, nullptr) << kind;

        if (point != nullptr)
            point->ioInOut = direction;

        return std::unique_ptr<XCompilableIO> (point);
    }

    /** A link made by point (its own kind) to destination component 2, input 1. */
    XCompilableLink& linkFrom (XCompilableIO& point)
    {
        // The point itself names the kind of link to make, so a test that passes a wrong point
        // kind also gets a wrong element name and DEF_ID in the written text.
        auto* link = dynamic_cast<XCompilableLink*> (XBaseObject::XcreateObject (point.XgetLinkObjectID(), &point, nullptr));
        EXPECT_NE (link, nullptr);
        link->linkSourceCompID = 1;
        link->linkDestCompID = 2;
        link->linkDestInIndex = 1;
        // Behaviour and list go together: an in-out point takes the link as an in-out source, any
        // other direction takes it as an output link. Both are chosen from the point's direction,
        // which therefore has to be set before this call.
        link->linkBehavior = point.ioInOut == XIO_INOUT ? XLINK_INOUT : XLINK_OUTPUT_TO_INPUT;
        EXPECT_TRUE (point.ioInOut == XIO_INOUT ? point.XaddInOutSourceLink (link) : point.XaddOutputLink (link));
        return *link;
    }
}

//==============================================================================
TEST (XCompilableIO, PointsAndLinksWriteTheirGoldenElements)
{
    XConnectivityScope scope;

    // An output audio point with one wire: no line feed before the point's end tag.
    auto audio = compilableIOMakePoint (280000, XIO_OUTPUT);
    audio->ioBaseLabel = "Out 1";
    linkFrom (*audio);
    EXPECT_EQ (XwrittenBy (*audio),
               "\n<LA_OUT DEF_ID=\"280000\" BLBL=\"Out 1\" IO=\"1\">"
               "\n<LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\">\n</LA_LNK>"
               "</LA_OUT>");

    auto input = compilableIOMakePoint (280000, XIO_INPUT);
    // An unlabelled, unwired input writes neither BLBL nor IO, and its end tag follows directly.
    // The direction shows in the element name, LA_IN instead of LA_OUT.
    EXPECT_EQ (XwrittenBy (*input), "\n<LA_IN DEF_ID=\"280000\"></LA_IN>");

    // A byte-stream link of a control-logic block.
    auto bytes = compilableIOMakePoint (280019, XIO_OUTPUT);
    auto& stream = linkFrom (*bytes);
    // Even without children a link puts a line feed before its own end tag, unlike the point
    // around it.
    EXPECT_EQ (XwrittenBy (stream), "\n<CB_LNK DEF_ID=\"290016\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\">\n</CB_LNK>");
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return stream.XupdateXML (&s, true, false, false); });
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return audio->XupdateXML (&s, true, false, false); });
}

// The type number is the point kind less 280000. Up to type 6 the link kind here is 290000 plus
// the type, but the control-logic types 17 to 19 sit three lower: 17 gives 290014, not 290017. A
// rule that simply adds the type would break on the last three rows.
TEST (XCompilableIO, ControlLogicKindsMakeLinks290014To290016)
{
    XConnectivityScope scope;

    struct Case { KavrelObjectID point; int type; KavrelObjectID link; const char* element; };
    const Case cases[] = {
        { 280000, 0,  290000, "LA_LNK" },
        { 280001, 1,  290001, "LL_LNK" },
        { 280006, 6,  290006, "LC_LNK" },
        { 280017, 17, 290014, "CL_LNK" },
        { 280018, 18, 290015, "CN_LNK" },
        { 280019, 19, 290016, "CB_LNK" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto point = compilableIOMakePoint (c.point, XIO_OUTPUT);
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (point->ioPointType, c.type);
        EXPECT_EQ (point->XgetLinkObjectID(), c.link);

        // A new point and a new wire hold no compile result yet.
        EXPECT_EQ (point->hopCount, -1);
        EXPECT_EQ (point->ioBuffer, 65535);
        EXPECT_TRUE (point->bufferReleased);
        EXPECT_FALSE (point->compiled);

        auto& link = linkFrom (*point);
        EXPECT_EQ (link.objectID, c.link);
        EXPECT_TRUE (link.released);
        EXPECT_EQ (link.ioBuffer, 65535);
        EXPECT_TRUE (XwrittenBy (link).startsWith (juce::String ("\n<") + c.element + " DEF_ID=\"" + juce::String (c.link) + "\""));
        EXPECT_TRUE (XwrittenBy (link).endsWith (juce::String (">\n</") + c.element + ">"));
    }

    // The generic links write no element name of their own.
    for (KavrelObjectID generic : { 90001, 90003 })
    {
        std::unique_ptr<XBaseObject> link (XBaseObject::XcreateObject (generic, nullptr, nullptr));
        // Still a compilable link by class, though the text it writes starts at the attributes,
        // with the leading space and no opening bracket.
        ASSERT_NE (dynamic_cast<XCompilableLink*> (link.get()), nullptr);
        EXPECT_TRUE (XwrittenBy (*link).startsWith (" DEF_ID=\"" + juce::String (generic) + "\""));
    }
}

TEST (XCompilableIO, AWireSurvivesSaveLoadSave)
{
    XConnectivityScope scope;
    auto point = compilableIOMakePoint (280018, XIO_OUTPUT);
    // The ampersand and angle brackets must be escaped on writing and restored on reading, or the
    // text would not parse or the second save would differ.
    point->ioBaseLabel = "N & <1>";
    linkFrom (*point);
    const auto text = XwrittenBy (*point);

    auto reread = compilableIOMakePoint (280018, XIO_OUTPUT);
    const auto element = XparseElement (text);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (reread->XloadXML (element.get()));
    ASSERT_EQ (reread->ioOutputLinks.size(), 1);
    EXPECT_EQ (reread->ioOutputLinks[0]->objectID, 290015);
    // Comparing the whole text also covers the label, source, destination and input index, which
    // are not checked one by one.
    EXPECT_EQ (XwrittenBy (*reread), text);
}

TEST (XCompilableIO, GlyphsByKindDirectionAndConnection)
{
    XConnectivityScope scope;

    /** The fills the point draws after its label: 'R' for a rectangle, 'L' or
        'r' for a triangle pointing left or right, each with its top-left x. */
    const auto glyphs = [] (XCompilableIO& point)
    {
        juce::MemoryOutputStream out;
        juce::Point<int> position (100, 50), extent (40, 10);
        unsigned int handle = 1;
        EXPECT_TRUE (point.XprintDXFAttribute (&out, &position, &extent, handle, 0));

        juce::String shapes;
        auto lines = juce::StringArray::fromLines (out.toString());

        // In a DXF hatch, 93 is the code for the number of edges and the next line is its value.
        // From there the first edge runs 72, type, 10, x, 20, y, which puts x at i + 5 and y at i
        // + 7. A juce::StringArray gives an empty string for an index past its end, so a cut-off
        // hatch yields a wrong shape, not a bad read.
        for (int i = 0; i + 1 < lines.size(); ++i)
        {
            if (lines[i] != "93")
                continue;

            // Each edge starts with "72" and its first x; a triangle's first
            // corner tells its direction: pointing left starts at mid-height.
            const auto firstY = lines[i + 7].getFloatValue();
            // A count of 8 is taken for the rectangle, any other for a triangle. With the point
            // placed at y 50, a first corner at y 47 means pointing left. A rectangle at 100
            // followed by a right triangle at 109 gives "R100 r109".
            shapes << (lines[i + 1] == "8" ? "R" : (firstY == 47.0f ? "L" : "r")) << lines[i + 5] << " ";
        }

        return shapes.trim();
    };

    // An empty string means no fill at all, as for in-out points of kinds 280001 and 280006. The
    // order of shapes within a string is the order of drawing.
    struct Case { KavrelObjectID kind; int direction; const char* shapes; };
    const Case cases[] = {
        { 280000, XIO_INPUT,  "R100" },          { 280000, XIO_OUTPUT, "R100" },  { 280000, XIO_INOUT, "R100" },
        { 280001, XIO_INPUT,  "r100" },          { 280001, XIO_OUTPUT, "L100" },  { 280001, XIO_INOUT, "" },
        { 280017, XIO_OUTPUT, "L100" },          { 280018, XIO_INPUT,  "r100" },  { 280019, XIO_OUTPUT, "L100" },
        { 280006, XIO_INPUT,  "R100 r109" },     { 280006, XIO_OUTPUT, "L100 R104" }, { 280006, XIO_INOUT, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.direction));
        auto point = compilableIOMakePoint (c.kind, c.direction);
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (glyphs (*point), c.shapes);
    }

    // Dark until linked, light after.
    const auto colourOf = [] (XCompilableIO& point)
    {
        juce::MemoryOutputStream out;
        juce::Point<int> position (0, 0), extent (40, 10);
        unsigned int handle = 1;
        point.XprintDXFAttribute (&out, &position, &extent, handle, 0);
        const auto text = out.toString();
        // Skips to the first hatch before looking for code 420, the true colour, so that a colour
        // set for the label is not picked up. The value is a decimal number: 0x93777B is read as
        // 9664379.
        return text.fromFirstOccurrenceOf ("HATCH", false, false).fromFirstOccurrenceOf ("\n420\n", false, false).upToFirstOccurrenceOf ("\n", false, false);
    };

    auto logic = compilableIOMakePoint (280001, XIO_OUTPUT);
    EXPECT_EQ (colourOf (*logic), juce::String (0x93777B));
    // The same point is drawn before and after, so the link is the one thing that can change the
    // colour.
    linkFrom (*logic);
    EXPECT_EQ (colourOf (*logic), juce::String (0xFFB8C4));
}
