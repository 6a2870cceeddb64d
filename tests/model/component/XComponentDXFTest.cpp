/*
 * Draws components as DXF and checks the entities that come out: their order, handles, colours,
 * corner points and labels. A helper prints an object into memory and parses the text back, so the
 * tests look up values by DXF group code. Component y grows downwards and DXF y grows upwards, so
 * an expected y is the origin's y minus the component's. Printing a container that draws its
 * children also moves the origin held in the writer's shared singleton, and the test that does so
 * puts it back.
 */
#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <export/XDxfDocWriter.h>

namespace
{
    struct Drawing
    {
        std::vector<XDxfEntity> entities;
        // The handle left after printing, which is the next free one: two entities starting at
        // 1000 leave 1002.
        unsigned int handleAfter = 0;
    };

    /** What object draws at origin, starting from handle 1000. */
    Drawing draw (XBaseObject& object, juce::Point<int> origin, juce::Point<int> extent = { 0, 0 })
    {
        XRecordingOutputStream out;
        unsigned int handle = 1000;
        // The handle is passed as a variable because printing advances it; the value returned
        // below is read after the call.
        EXPECT_TRUE (object.XprintDXF (&out, &origin, &extent, handle));
        return { XparseDxfEntities (out.text()), handle };
    }

    /** The vertices of a polyline as "x,y x,y ...". */
    juce::String verticesOf (const XDxfEntity& polyline)
    {
        // Groups 10 and 20 hold x and y, and the two lists are paired by index. This suits an
        // LWPOLYLINE, whose vertices are its only 10/20 pairs; a HATCH has others.
        const auto xs = polyline.values ("10"), ys = polyline.values ("20");
        juce::StringArray points;

        for (int i = 0; i < xs.size(); ++i)
            points.add (xs[i] + "," + ys[i]);

        return points.joinIntoString (" ");
    }

    // Group 420 is compared as signed decimal text. Fills with the top byte set therefore turn
    // negative: 0xFFE4CD05 is expected as -1782523.
    juce::String colourOf (juce::uint32 rgb)    { return juce::String ((int) rgb); }
}

//==============================================================================
TEST (XSizableComponentDXF, BoxIsAFilledRoundedRectangleWithItsBorderColour)
{
    struct Case { const char* border; juce::uint32 outline; };
    const Case cases[] = {
        { "darkslategrey", 0x2F4F4F },
        { "DarkSlateGrey", 0x2F4F4F },     // names are found without regard to case
        { "RED", 0xFF0000 },
        { "NoSuchColour", 0xFFFFFF },      // an unknown name draws white
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.border);
        auto component = XmakeComponent<XSizableComponent>();
        component->compX = 10;
        component->compY = 20;
        component->compWidth = 100;
        component->compHeight = 40;
        component->compBorderColourName = c.border;

        // With the origin at y 500, the top edge is at 500 - 20 = 480 and the bottom at 480 - 40 =
        // 440. The x values run from 10 to 110.
        const auto drawing = draw (*component, { 0, 500 });
        ASSERT_EQ (drawing.entities.size(), 2u);
        EXPECT_EQ (drawing.handleAfter, 1002u);

        // The first 10/20 pair of a HATCH is its elevation point, so index 1 below is the first
        // coordinate of the boundary itself.
        const auto& fill = drawing.entities[0];
        EXPECT_EQ (fill.type, "HATCH");
        EXPECT_EQ (fill.value ("5"), "1000");
        // The fill stays the same grey in all rows; the border colour name reaches only the
        // outline.
        EXPECT_EQ (fill.value ("420"), colourOf (0x808080));
        // The first corner arc: centre 5 in from the top-left corner (10, 480).
        EXPECT_EQ (fill.values ("10")[1] + "," + fill.values ("20")[1], "15,475");
        EXPECT_EQ (fill.value ("40"), "5");

        const auto& outline = drawing.entities[1];
        EXPECT_EQ (outline.type, "LWPOLYLINE");
        EXPECT_EQ (outline.value ("5"), "1001");
        EXPECT_EQ (outline.value ("420"), colourOf (c.outline));
        EXPECT_EQ (outline.value ("90"), "8");
        // Two vertices for each of the four corners, 5 units either side of it: the corner (10,
        // 480) becomes 10,475 and 15,480. The path runs clockwise from the left side.
        EXPECT_EQ (verticesOf (outline), "10,475 15,480 105,480 110,475 110,445 105,440 15,440 10,445");
    }
}

TEST (XSizableComponentDXF, ContainersAndDrawingObjects)
{
    auto container = XmakeContainer (200, 100);
    container->compX = 0;
    container->compY = 0;
    container->compWidth = 200;
    container->compHeight = 100;

    // A container that does not draw its children is a light grey box with its name bar.
    auto drawing = draw (*container, { 50, 150 });
    // Box fill, box outline, name bar and name text, in that order.
    ASSERT_EQ (drawing.entities.size(), 4u);
    EXPECT_EQ (drawing.entities[0].value ("420"), colourOf (0xC0C0C0));

    // One that does is drawn by its children alone, from the writer's new origin.
    auto child = XmakeComponent<XSizableComponent>();
    // The child added first gets the later display order, so insertion order and display order
    // disagree and the test can tell which one is used.
    child->displayOrder = 1;
    auto early = XmakeComponent<XSizableComponent>();
    early->displayOrder = 0;
    early->compBorderColourName = "red";
    container->XaddChild (child.release());
    container->XaddChild (early.release());
    container->childDrawing = true;

    drawing = draw (*container, { 50, 150 }, { 7, 9 });
    // Two children with a fill and an outline each. Index 1 is thus the outline of the child drawn
    // first, which must be the red one.
    ASSERT_EQ (drawing.entities.size(), 4u);
    EXPECT_EQ (drawing.entities[1].value ("420"), colourOf (0xFF0000));   // display order, not insertion
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.originX, 50);
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.originY, 150);
    // The writer is a singleton shared by the whole test process, so the origin is put back for
    // whatever draws next.
    XDxfDocWriter::C_SingletonDXF.originX = 0;
    XDxfDocWriter::C_SingletonDXF.originY = 0;

    // A child container that draws its own children is left out of its parent's drawing.
    auto inner = XmakeContainer (10, 10);
    inner->childDrawing = true;
    container->XaddChild (inner.release());
    // Still the two plain children with two entities each; the inner container adds none.
    EXPECT_EQ (draw (*container, { 0, 0 }).entities.size(), 4u);

    auto drawingObject = XmakeComponent<XDrawingComponent>();
    EXPECT_TRUE (draw (*drawingObject, { 0, 0 }).entities.empty());
}

TEST (XSizableComponentDXF, ModuleFillsAndLabels)
{
    using S = XDxfModuleStyle;

    // One module style and the box expected for it. The style is plain data, so fills and labels
    // are checked here without building a component or drawing anything.
    struct Case { S::Kind kind; bool valid; S::CardClass cardClass; int slot; bool input; int family; bool compilable;
                  juce::uint32 fill; const char* label; };
    // Slots 31 to 34 carry fixed names, while the other card slots read S and the number, slot 0
    // included. Slot 32 takes its own fill even on an audio card. For audio cards the family
    // decides first: families 2 and 1 have greys of their own, and family 0 differs between input
    // and output.
    const Case cases[] = {
        { S::XDSP_MODULE, true, S::XCARD_OTHER, 0, false, 0, false, 0x555555, "" },
        { S::XDSP_MODULE, false, S::XCARD_OTHER, 0, false, 0, false, 0x5A0A0A, "" },
        { S::XPHYSICAL_CARD, true, S::XCARD_AUDIO, 32, true, 2, false, 0xC0C0FF, "Action Trigger" },
        { S::XPHYSICAL_CARD, true, S::XCARD_AUDIO, 1, true, 2, false, 0xFFC0C0C0, "S1" },
        { S::XPHYSICAL_CARD, true, S::XCARD_AUDIO, 2, false, 1, false, 0xFF808080, "S2" },
        { S::XPHYSICAL_CARD, true, S::XCARD_AUDIO, 3, true, 0, false, 0xFF60A060, "S3" },
        { S::XPHYSICAL_CARD, true, S::XCARD_AUDIO, 4, false, 0, false, 0xFF8273FF, "S4" },
        { S::XPHYSICAL_CARD, true, S::XCARD_AUDIO, 5, false, 7, false, 0xFF60A060, "S5" },
        { S::XPHYSICAL_CARD, true, S::XCARD_LOGIC, 6, true, 0, false, 0xFFE0A050, "S6" },
        { S::XPHYSICAL_CARD, true, S::XCARD_LOGIC, 7, false, 0, false, 0xFFD06A3E, "S7" },
        { S::XPHYSICAL_CARD, true, S::XCARD_CONTROL, 8, true, 0, false, 0xFFE0A050, "S8" },
        { S::XPHYSICAL_CARD, true, S::XCARD_CONTROL, 9, false, 0, false, 0xFFD06A3E, "S9" },
        { S::XPHYSICAL_CARD, true, S::XCARD_RELAY_OUTPUT, 10, false, 0, false, 0xFFD06A3E, "S10" },
        { S::XPHYSICAL_CARD, true, S::XCARD_SERIAL, 11, true, 0, false, 0xFFE4CD05, "S11" },
        { S::XPHYSICAL_CARD, true, S::XCARD_NETWORK, 31, true, 0, false, 0xFFC0C0FF, "Dante" },
        { S::XPHYSICAL_CARD, true, S::XCARD_NETWORK_LOGIC, 33, true, 0, false, 0xFFC0C0FF, "Netowrk Logic" },
        { S::XPHYSICAL_CARD, true, S::XCARD_NETWORK_CONTROL, 34, true, 0, false, 0xFFC0C0FF, "Netowrk Voltage" },
        { S::XPHYSICAL_CARD, true, S::XCARD_OTHER, 12, true, 0, true, 0xFFC0C0FF, "S12" },
        { S::XPHYSICAL_CARD, true, S::XCARD_OTHER, 0, true, 0, false, 0x6060FF, "S0" },
    };

    for (const auto& c : cases)
    {
        // A fresh style for each row, so no setting carries over from the row before.
        S style;
        style.kind = c.kind;
        style.valid = c.valid;
        style.cardClass = c.cardClass;
        style.slot = c.slot;
        style.inputCard = c.input;
        style.audioFamily = c.family;
        style.compilable = c.compilable;

        const auto box = S::XgetDxfModuleBox (style);
        EXPECT_EQ (box.fill, c.fill) << c.slot << " " << (int) c.cardClass;
        EXPECT_EQ (box.label, c.label) << c.slot << " " << (int) c.cardClass;
    }
}

TEST (XSizableComponentDXF, CardLabelSitsInTheBoxAndMovesRightForOutputCards)
{
    XScopedManagerLibraries libraries;
    // The card's kind is looked up in this library to tell input from output. Only 701 is marked
    // as a signal source.
    ASSERT_TRUE (libraries.manager.dspLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"700\" NAME=\"OutputCard\"/>"
        "<DEFINITION ID=\"701\" NAME=\"InputCard\" IS_SIGNAL_SOURCE=\"TRUE\"/>"
        "</LIBRARY></KAVREL>"));

    struct Case { KavrelObjectID kind; int x; int labelX; };
    // The output card 700 has its label moved right; 701 and the undefined kind 702 keep it at the
    // box's left edge. The rows fit a shift of 22.5 cut towards zero: 10 + 22.5 = 32.5 gives 32,
    // and -31 + 22.5 = -8.5 gives -8.
    const Case cases[] = { { 700, 10, 32 }, { 701, 10, 10 }, { 702, 10, 10 }, { 700, -31, -8 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto card = XmakeComponent<XTestModule> (nullptr, c.kind);
        card->style.kind = XDxfModuleStyle::XPHYSICAL_CARD;
        card->style.cardClass = XDxfModuleStyle::XCARD_SERIAL;
        card->style.slot = 5;
        card->compX = c.x;
        card->compY = 20;
        card->compWidth = 90;
        card->compHeight = 60;
        card->compFontSize = 14;

        // The box's corner is (x, 480); the label box hangs 15 lower.
        const auto drawing = draw (*card, { 0, 500 });
        // Box fill, outline and label: a card gets a label but no name bar.
        ASSERT_EQ (drawing.entities.size(), 3u);
        EXPECT_EQ (drawing.entities[0].value ("420"), colourOf (0xFFE4CD05));

        const auto& label = drawing.entities[2];
        EXPECT_EQ (label.type, "MTEXT");
        EXPECT_EQ (label.value ("420"), colourOf (0xFFFFFF));
        // The label point is the centre of a box 75 by 45, with halves cut to whole numbers: x is
        // 32 + 37 = 69 in the first row, and y is 465 - 22 = 443.
        EXPECT_EQ (label.value ("10"), juce::String (c.labelX + 75 / 2));
        EXPECT_EQ (label.value ("20"), juce::String (465 - 45 / 2));
        EXPECT_EQ (label.value ("40"), "10");
        EXPECT_EQ (label.value ("41"), "75");
        // Attachment 5 is middle centre, which is why the point above is the centre of the label
        // box and not a corner.
        EXPECT_EQ (label.value ("71"), "5");
        // Text is written as one Unicode escape per character: 0053 is S and 0035 is 5.
        EXPECT_EQ (label.value ("1"), "\\U+0053\\U+0035");
    }

    // A module that is not a card has its box and no label.
    auto module = XmakeComponent<XTestModule>();
    module->style.kind = XDxfModuleStyle::XDSP_MODULE;
    // An invalid module swaps the usual 0x555555 fill for 0x5A0A0A, as in the table of styles
    // above.
    module->style.valid = false;
    const auto drawing = draw (*module, { 0, 0 });
    ASSERT_EQ (drawing.entities.size(), 2u);
    EXPECT_EQ (drawing.entities[0].value ("420"), colourOf (0x5A0A0A));
}

//==============================================================================
TEST (XNamedComponentDXF, NameBarOverTheBox)
{
    auto component = XmakeComponent<XNamedComponent>();
    component->compX = 10;
    component->compY = 20;
    component->compWidth = 100;
    component->compHeight = 40;
    component->compColourName = "Navy";
    component->compTextColourName = "yellow";
    component->XsetName ("Mix");

    const auto drawing = draw (*component, { 0, 500 });
    // The box's fill and outline come first and take handles 1000 and 1001; the bar and the name
    // follow with 1002 and 1003.
    ASSERT_EQ (drawing.entities.size(), 4u);
    EXPECT_EQ (drawing.handleAfter, 1004u);

    const auto& bar = drawing.entities[2];
    EXPECT_EQ (bar.type, "HATCH");
    EXPECT_EQ (bar.value ("420"), colourOf (0x000080));
    // Corner (13, 478), 94 by 15, corners cut by 4: the first arc's centre and the bottom edge.
    EXPECT_EQ (bar.values ("10")[1] + "," + bar.values ("20")[1], "17,474");
    EXPECT_EQ (bar.values ("40")[0], "4");
    // Groups 11 and 21 hold the end point of a straight edge. The bar spans x from 13 to 13 + 94 =
    // 107, so the top side stops at 107 - 4 = 103, where the corner arc begins.
    EXPECT_EQ (bar.values ("11")[0] + "," + bar.values ("21")[0], "103,478");   // the top side ends 4 before 107
    EXPECT_TRUE (bar.values ("20").contains ("463"));                          // 478 - 15

    const auto& name = drawing.entities[3];
    EXPECT_EQ (name.type, "MTEXT");
    EXPECT_EQ (name.value ("420"), colourOf (0xFFFF00));
    EXPECT_EQ (name.value ("10"), "60");            // 13 + 94 / 2
    EXPECT_EQ (name.value ("20"), "471");           // 478 - 15 / 2
    EXPECT_EQ (name.value ("40"), "7");             // half of 15, truncated
    EXPECT_EQ (name.value ("41"), "94");
    EXPECT_EQ (name.value ("1"), "\\U+004D\\U+0069\\U+0078");
}

TEST (XNamedComponentDXF, NoNameBarOnAContainerThatDrawsItsChildren)
{
    // With no children added and its own box and bar left out, nothing remains to be drawn.
    auto container = XmakeContainer (100, 100);
    container->childDrawing = true;
    EXPECT_TRUE (draw (*container, { 0, 0 }).entities.empty());
}
