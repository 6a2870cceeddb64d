// Drawing objects in a DXF drawing. The entity text is read back group by
// group (code line, value line), as a DXF reader does.

#include "XDrawingTestSupport.h"

#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>

namespace
{
    /** The three corner points of a HATCH triangle's edges as "x,y x,y x,y". */
    juce::String triangleOf (const XDxfEntity& hatch)
    {
        // A hatch repeats codes 10 and 20 for every point, so position alone tells them apart.
        // Stopping at three leaves out the seed point that follows the edges. A right-hand arrow
        // gives "55,476 70,470 55,464".
        const auto xs = hatch.values ("10"), ys = hatch.values ("20");
        juce::StringArray points;

        // The first "10"/"20" pair is the hatch's elevation point; the edges follow.
        for (int i = 1; i < xs.size() && points.size() < 3; ++i)
            points.add (xs[i] + "," + ys[i]);

        return points.joinIntoString (" ");
    }

    // Start point from codes 10 and 20, end point from 11 and 21, in the form of the expected
    // texts, such as "10,470 70,470".
    juce::String lineOf (const XDxfEntity& line)
    {
        return line.value ("10") + "," + line.value ("20") + " " + line.value ("11") + "," + line.value ("21");
    }

    // Code 420 holds a colour as one decimal number, red in the high byte, so 0xFF0000 is compared
    // as "16711680".
    juce::String rgb (juce::uint32 colour)    { return juce::String ((int) colour); }

    /** A minimal PNG header of the given size (signature and IHDR). */
    juce::MemoryBlock pngOf (int width, int height)
    {
        // Sizes are stored with the highest byte first: a width of 200 becomes 0, 0, 0, 200. No
        // pixel data follows, so this serves code that reads the size from the header, not code
        // that decodes the picture.
        const juce::uint8 bytes[] = {
            0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
            (juce::uint8) (width >> 24), (juce::uint8) (width >> 16), (juce::uint8) (width >> 8), (juce::uint8) width,
            (juce::uint8) (height >> 24), (juce::uint8) (height >> 16), (juce::uint8) (height >> 8), (juce::uint8) height,
            8, 6, 0, 0, 0
        };
        return { bytes, sizeof (bytes) };
    }
}

//==============================================================================
TEST (XDrawingDxf, FilledEllipseOutlineKeepsTheFirstHandleAndComesLast)
{
    auto ellipse = XmakeDrawing<XDrawingEllipseComponent> (70017);
    ellipse->compX = 10;
    ellipse->compY = 20;
    ellipse->compWidth = 60;
    ellipse->compHeight = 40;
    ellipse->fillArea = true;
    ellipse->compColourName = "Blue";
    ellipse->compBorderColourName = "red";

    // The origin is the drawing's top-left corner and Y is turned over, as DXF counts upwards: the
    // box's top edge lies at 500 - 20 = 480 and its bottom edge at 480 - 40 = 440.
    const XDrawnEntities drawn (*ellipse, { 0, 500 });
    ASSERT_EQ (drawn.types(), juce::StringArray ({ "HATCH", "ELLIPSE" }));

    const auto& fill = drawn.entities[0];
    const auto& outline = drawn.entities[1];
    // The fill has to name the outline as its boundary, so the outline's handle is taken first
    // although its entity is written second. The counter starts at 1000 and ends on the next free
    // number, 1002.
    EXPECT_EQ (fill.value ("5"), "1001");
    EXPECT_EQ (fill.value ("420"), rgb (0x0000FF));
    EXPECT_EQ (fill.value ("97"), "1");       // one source boundary object...
    EXPECT_EQ (fill.value ("330"), "1000");   // ...the outline
    EXPECT_EQ (fill.values ("72"), juce::StringArray ({ "3" }));   // an ellipse edge
    EXPECT_EQ (outline.value ("5"), "1000");
    EXPECT_EQ (outline.value ("420"), rgb (0xFF0000));
    EXPECT_EQ (drawn.handle, 1002u);

    // Centre (40, 460), major axis along the width, ratio 40 / 60.
    EXPECT_EQ (outline.value ("10"), "40");
    EXPECT_EQ (outline.value ("20"), "460");
    EXPECT_EQ (outline.value ("11"), "30");
    // Values are compared as text, so the writer's number format matters: zero comes out as "0.0",
    // while other whole numbers have no decimal point.
    EXPECT_EQ (outline.value ("21"), "0.0");
    EXPECT_EQ (outline.value ("40"), "0.666667");   // six significant digits, as every DXF float

    ellipse->fillArea = false;
    const XDrawnEntities plain (*ellipse, { 0, 500 });
    ASSERT_EQ (plain.types(), juce::StringArray ({ "ELLIPSE" }));
    // Without a fill the outline still gets 1000, and only one handle is used.
    EXPECT_EQ (plain.entities[0].value ("5"), "1000");
    EXPECT_EQ (plain.handle, 1001u);

    // A tall box puts the major axis upright; half units stay exact.
    ellipse->compWidth = 15;
    ellipse->compHeight = 45;
    const XDrawnEntities tall (*ellipse, { 0, 500 });
    // 10 + 15 / 2 = 17.5 and 500 - 20 - 45 / 2 = 457.5. The major axis is given as a vector from
    // the centre, here 0 across and half the height, 22.5, up.
    EXPECT_EQ (tall.entities[0].value ("10"), "17.5");
    EXPECT_EQ (tall.entities[0].value ("20"), "457.5");
    EXPECT_EQ (tall.entities[0].value ("11"), "0.0");
    EXPECT_EQ (tall.entities[0].value ("21"), "22.5");
}

TEST (XDrawingDxf, RectangleIsItsFillThenItsSquareOutline)
{
    auto rectangle = XmakeDrawing<XDrawingRectangleComponent> (112102);
    rectangle->compX = 10;
    rectangle->compY = 20;
    rectangle->fillArea = true;

    const XDrawnEntities drawn (*rectangle, { 100, 500 });
    ASSERT_EQ (drawn.types(), juce::StringArray ({ "HATCH", "LWPOLYLINE" }));
    EXPECT_EQ (drawn.entities[1].value ("90"), "4");     // square corners
    // The corners run clockwise from the top left. X is 100 + 10 = 110 and, with the default width
    // of 60, 170; Y is 500 - 20 = 480 and, with the default height of 60, 420.
    EXPECT_EQ (drawn.entities[1].values ("10"), juce::StringArray ({ "110", "170", "170", "110" }));
    EXPECT_EQ (drawn.entities[1].values ("20"), juce::StringArray ({ "480", "480", "420", "420" }));
    // No colours are set in this test, so these two are the defaults for the fill and the border.
    EXPECT_EQ (drawn.entities[0].value ("420"), rgb (0x000000));
    EXPECT_EQ (drawn.entities[1].value ("420"), rgb (0x2F4F4F));

    rectangle->fillArea = false;
    EXPECT_EQ (XDrawnEntities (*rectangle, { 0, 0 }).types(), juce::StringArray ({ "LWPOLYLINE" }));
}

TEST (XDrawingDxf, LineOfEachTypeGoesAcrossItsBox)
{
    // X 10, Y 20, 60 x 20, thickness 2, origin (0, 500): the box runs from
    // (10, 480) to (70, 460).
    struct Case { int type; std::vector<const char*> entities; };
    // Arrows come before the line, so the order within a case matters. The middle of the box is at
    // 470; an arrow is 15 long and 2 + 10 = 12 high, which gives X 25 and 55 and Y 464 and 476.
    // Types 0 and 17 lie outside the known range and still give one line, with all its coordinates
    // zero.
    const Case cases[] = {
        { 1,  { "LINE 10,470 70,470" } },
        { 2,  { "TRIANGLE 10,470 25,464 25,476", "LINE 10,470 70,470" } },
        { 3,  { "TRIANGLE 55,476 70,470 55,464", "LINE 10,470 70,470" } },
        { 4,  { "TRIANGLE 10,470 25,464 25,476", "TRIANGLE 55,476 70,470 55,464", "LINE 10,470 70,470" } },
        { 5,  { "LINE 40,480 40,460" } },
        { 6,  { "LINE 40,480 40,460" } },      // vertical arrows are not drawn
        { 8,  { "LINE 40,480 40,460" } },
        { 9,  { "LINE 10,460 70,480" } },
        { 12, { "LINE 10,460 70,480" } },
        { 13, { "LINE 10,480 70,460" } },
        { 16, { "LINE 10,480 70,460" } },
        { 0,  { "LINE 0,0 0,0" } },
        { 17, { "LINE 0,0 0,0" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto line = XmakeDrawing<XDrawingLineComponent> (70016);
        line->compX = 10;
        line->compY = 20;
        line->lineThickness = 2;
        line->lineType = c.type;
        // This one colour is expected on every entity, so the arrows' fill follows the border
        // colour as the line does.
        line->compBorderColourName = "LIME";

        const XDrawnEntities drawn (*line, { 0, 500 });
        std::vector<juce::String> got;

        for (const auto& e : drawn.entities)
        {
            EXPECT_EQ (e.value ("420"), rgb (0x00FF00));
            // Hatches are renamed and shown by their corners, the rest by their end points, so a
            // whole drawing compares as a list of short texts.
            got.push_back (e.type == "HATCH" ? "TRIANGLE " + triangleOf (e) : e.type + " " + lineOf (e));
        }

        // The expected texts are turned into strings first; comparing const char pointers would
        // compare addresses.
        EXPECT_EQ (got, std::vector<juce::String> (c.entities.begin(), c.entities.end()));
    }
}

TEST (XDrawingDxf, TypeFourArrowBoxesStartWhereTheyShould)
{
    // The arrow boxes: 15 long, thickness + 10 high, their top-left corners
    // at (10, 476) and (55, 476); a triangle's corners lie on its box.
    auto line = XmakeDrawing<XDrawingLineComponent> (112103);
    line->compX = 10;
    line->compY = 20;
    line->lineThickness = 2;
    line->lineType = 4;

    const XDrawnEntities drawn (*line, { 0, 500 });
    // Both arrow fills come first, the left one before the right, and the loop below relies on
    // that order.
    ASSERT_EQ (drawn.types(), juce::StringArray ({ "HATCH", "HATCH", "LINE" }));

    for (int i = 0; i < 2; ++i)
    {
        const auto xs = drawn.entities[(size_t) i].values ("10");
        const auto ys = drawn.entities[(size_t) i].values ("20");
        // Each bound starts far beyond any coordinate used here, so the first point always
        // replaces it.
        int left = 1 << 30, top = -(1 << 30), right = -(1 << 30), bottom = 1 << 30;

        // The edges' start points: after the elevation point, before the seed point.
        for (int p = 1; p <= 3; ++p)
        {
            left = juce::jmin (left, xs[p].getIntValue());
            right = juce::jmax (right, xs[p].getIntValue());
            top = juce::jmax (top, ys[p].getIntValue());
            bottom = juce::jmin (bottom, ys[p].getIntValue());
        }

        EXPECT_EQ (left, i == 0 ? 10 : 55);
        // The line runs at 480 - 20 / 2 = 470, and half of the arrow's 12 units lies above it.
        EXPECT_EQ (top, 476);
        EXPECT_EQ (right - left, 15);
        EXPECT_EQ (top - bottom, 12);
    }

    EXPECT_EQ (lineOf (drawn.entities[2]), "10,470 70,470");
}

TEST (XDrawingDxf, LabelIsARoundedBoxAndCentredTextOfHalfTheFontSize)
{
    struct Case { int fontSize; const char* height; };
    // Half the font size is an integer division, so 15 gives 7 and 9 gives 4. Size 1 gives a
    // height of 0, and the text entity is written all the same.
    const Case cases[] = { { 15, "7" }, { 9, "4" }, { 1, "0" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fontSize);
        auto label = XmakeDrawing<XDrawingLabelComponent> (112100);
        label->compX = 10;
        label->compY = 20;
        label->compFontSize = c.fontSize;
        label->labelText = "Hi";
        // Set only to show that it stays out of the drawing: the text checked below comes from
        // labelText alone.
        label->dynamicLabelText = "not drawn";
        label->compColourName = "navy";
        label->compTextColourName = "Yellow";

        const XDrawnEntities drawn (*label, { 0, 500 });
        // The fill is there although this test never sets fillArea.
        ASSERT_EQ (drawn.types(), juce::StringArray ({ "HATCH", "LWPOLYLINE", "MTEXT" }));
        EXPECT_EQ (drawn.entities[0].value ("420"), rgb (0x000080));
        EXPECT_EQ (drawn.entities[0].value ("40"), "4");       // corner arcs of radius 4
        // Each rounded corner needs two points, one where its arc begins and one where it ends.
        EXPECT_EQ (drawn.entities[1].value ("90"), "8");       // rounded outline
        EXPECT_EQ (drawn.entities[2].value ("40"), c.height);
        // Attachment point 5 is the middle of the text, so the insertion point has to be the
        // middle of the box: 10 + 60 / 2 = 40.
        EXPECT_EQ (drawn.entities[2].value ("71"), "5");
        EXPECT_EQ (drawn.entities[2].value ("10"), "40");      // centre of the box
        // Even plain letters are written as \U+ and four hexadecimal digits: "H" is 0048 and "i"
        // is 0069.
        EXPECT_EQ (drawn.entities[2].value ("1"), "\\U+0048\\U+0069");
        EXPECT_EQ (drawn.entities[2].value ("420"), rgb (0xFFFF00));
    }
}

TEST (XDrawingDxf, ColourNamesIgnoreCaseAndUnknownOnesDrawWhite)
{
    struct Case { const char* name; juce::uint32 colour; };
    const Case cases[] = {
        { "Red", 0xFF0000 }, { "red", 0xFF0000 }, { "RED", 0xFF0000 },
        { "no such colour", 0xFFFFFF }, { "", 0xFFFFFF },
    };

    // Fill and border get the same name, so one expected colour holds for both entities of the
    // rectangle.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto rectangle = XmakeDrawing<XDrawingRectangleComponent> (70011);
        rectangle->fillArea = true;
        rectangle->compColourName = c.name;
        rectangle->compBorderColourName = c.name;
        const XDrawnEntities drawn (*rectangle, { 0, 0 });

        for (const auto& e : drawn.entities)
            EXPECT_EQ (e.value ("420"), rgb (c.colour));
    }
}

TEST (XDrawingDxf, PageButtonsAndBrowsersAddNothing)
{
    for (KavrelObjectID id : { 112016, 112022, 112023, 112105 })
    {
        SCOPED_TRACE ((int) id);
        auto object = XmakeDrawing<XDrawingComponent> (id);
        const XDrawnEntities drawn (*object, { 0, 500 });
        EXPECT_TRUE (drawn.text.isEmpty());
        // An object that draws nothing must not use up a handle either.
        EXPECT_EQ (drawn.handle, 1000u);
    }
}

//==============================================================================
TEST (XDrawingDxf, ImageIsRegisteredUnderItsNameWithTheDetectedExtension)
{
    auto& images = XDxfDocWriter::C_SingletonDXF.imageList;

    struct Case { const char* name; juce::MemoryBlock bytes; const char* file; };
    const juce::uint8 jpeg[] = { 0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 30, 0, 40, 3, 0, 0, 0 };
    // The data decides the extension, not the name: a ".jpg" with PNG bytes is filed as ".png".
    // Folders are dropped, and data of no known kind, or none at all, falls back to ".png". The
    // GIF bytes contain zeros, so their length has to be given.
    const Case cases[] = {
        { "photos/Hall A.jpg", pngOf (40, 30), "Hall A.png" },
        { "photos/Hall A.png", { jpeg, sizeof (jpeg) }, "Hall A.jpg" },
        { "x.png", juce::MemoryBlock ("GIF89a\x28\0\x1e\0", 10), "x.gif" },
        { "unknown.bmp", juce::MemoryBlock ("BM", 2), "unknown.png" },
        { "", juce::MemoryBlock(), ".png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = XmakeDrawing<XDrawingImageComponent> (70015);
        image->imageName = c.name;
        image->XsetImageData (c.bytes);
        image->compX = 10;
        image->compY = 20;
        image->compWidth = 100;

        const XDrawnEntities drawn (*image, { 0, 500 });
        // The list belongs to a shared writer, so a size of 1 in every round also shows that no
        // picture of an earlier round is left in it.
        ASSERT_EQ (images.size(), 1);
        EXPECT_EQ (images[0]->name, c.file);
        EXPECT_EQ (images[0]->handle, 1000u);
        // The entry points at the component's own data and holds no copy, so the component must
        // live for as long as the entry is used.
        EXPECT_EQ (images[0]->data, &image->XgetImageData());
        ASSERT_EQ (drawn.types(), juce::StringArray ({ "IMAGE" }));
        // The picture's definition takes 1000 before the entity takes 1001, and code 340 of the
        // entity refers back to that definition.
        EXPECT_EQ (drawn.entities[0].value ("5"), "1001");
        EXPECT_EQ (drawn.entities[0].value ("340"), "1000");
    }
}

TEST (XDrawingDxf, PictureKeepsItsPixelSizeScaledDownToTheWidthAndCentred)
{
    struct Case { int pixelWidth, pixelHeight, width; const char* x; const char* y; double scale; };
    // The scale is the width over the pixel width, but at most 1: 100 / 200 = 0.5. The position is
    // the lower left corner: 40 pixels across 100 start at 10 + (100 - 40) / 2 = 40, and a height
    // of 30 puts Y at 480 - 30 = 450. The second case ends at 480 - 100 * 0.5 = 430.
    const Case cases[] = {
        { 40, 30, 100, "40", "450", 1.0 },      // narrower: own size, centred across 100
        { 200, 100, 100, "10", "430", 0.5 },    // wider: scaled down to 100
        { 100, 50, 100, "10", "430", 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pixelWidth);
        auto image = XmakeDrawing<XDrawingImageComponent> (112101);
        image->imageName = "p.png";
        image->XsetImageData (pngOf (c.pixelWidth, c.pixelHeight));
        image->compX = 10;
        image->compY = 20;
        image->compWidth = c.width;
        image->compHeight = 5;   // not used

        const XDrawnEntities drawn (*image, { 0, 500 });
        ASSERT_EQ (drawn.entities.size(), 1u);
        EXPECT_EQ (drawn.entities[0].value ("10"), c.x);
        EXPECT_EQ (drawn.entities[0].value ("20"), c.y);   // hangs from the top edge at 480
        // Code 11 is the width of a single pixel in drawing units, so it equals the scale.
        EXPECT_DOUBLE_EQ (drawn.entities[0].value ("11").getDoubleValue(), c.scale);
        // The size in pixels stays that of the file even when the picture is scaled down.
        EXPECT_EQ (drawn.entities[0].value ("13"), juce::String (c.pixelWidth));
    }
}

TEST (XDrawingDxf, PicturesOfOneNameGetUniqueFilesUnlessTheyAreEqual)
{
    XDxfDocWriter::C_SingletonDXF.imageList.clear();
    // The shared list outlives this test while its entries point at data of the components below,
    // so it is emptied on every way out.
    const juce::ScopeGuard clear { [] { XDxfDocWriter::C_SingletonDXF.imageList.clear(); } };

    auto first = XmakeDrawing<XDrawingImageComponent> (70015);
    auto second = XmakeDrawing<XDrawingImageComponent> (70015);
    auto third = XmakeDrawing<XDrawingImageComponent> (70015);
    auto copy = XmakeDrawing<XDrawingImageComponent> (70015);
    first->imageName = "a/logo.png";
    second->imageName = "b/logo.png";
    third->imageName = "logo.jpg";
    copy->imageName = "c/logo.png";
    first->XsetImageData (pngOf (1, 1));
    second->XsetImageData (pngOf (2, 2));
    third->XsetImageData (pngOf (3, 3));
    copy->XsetImageData (pngOf (1, 1));

    unsigned int handle = 1000;
    EXPECT_EQ (first->XregisterDxfPicture (handle).name, "logo.png");
    EXPECT_EQ (second->XregisterDxfPicture (handle).name, "logo_2.png");
    // Its name ends in ".jpg" but its bytes are PNG, so it becomes "logo.png" too and takes the
    // next free number. Names are compared after the extension has been corrected.
    EXPECT_EQ (third->XregisterDxfPicture (handle).name, "logo_3.png");
    // The same name and the same bytes give back the first entry itself, although the data sits in
    // a separate block. No entry is added and no handle is used, so the counter stops at 1003.
    EXPECT_EQ (&copy->XregisterDxfPicture (handle), XDxfDocWriter::C_SingletonDXF.imageList[0]);
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.imageList.size(), 3);
    EXPECT_EQ (handle, 1003u);
}
