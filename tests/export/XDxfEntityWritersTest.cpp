/*
 * Pins the text that the DXF entity writers append, group by group, for lines, rectangles, fills,
 * text, ellipses and images. A writer runs against a memory stream through one helper, which
 * supplies the entity handle and can report its value afterwards, while a second helper builds the
 * expected text. DXF is a sequence of line pairs, a group code and then its value, so the lists
 * below read in twos. The boxes are given by their top left corner with y pointing up, so a height
 * is subtracted from y.
 */
#include <export/XDxfDocWriter.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Writer = std::function<void (juce::OutputStream*, unsigned int&)>;

    /** What write appends, with handle starting at first; handle's end value in after. */
    juce::String written (const Writer& write, unsigned int first = 1000, unsigned int* after = nullptr)
    {
        // The writer gets the handle by reference, so the caller can see through after whether an
        // entity used one up.
        juce::MemoryOutputStream out;
        unsigned int handle = first;
        write (&out, handle);

        if (after != nullptr)
            *after = handle;

        return out.toUTF8();
    }

    /** Lines joined with line feeds, each line behind its own line feed. */
    juce::String lines (std::initializer_list<const char*> items)
    {
        // The leading line feed matches the writers, which put it before a line and not behind it:
        // { "0", "LINE" } becomes "\n0\nLINE". Texts built this way can be joined with + without a
        // separator.
        juce::String text;

        for (auto* item : items)
            text << "\n" << item;

        return text;
    }
}

TEST (XDxfDocWriter, NumbersAreSignedDecimalAndSixDigitFloats)
{
    // The last case is a colour with its top bit set. Read as a signed 32-bit number, 0xFFC0C0C0
    // is 4290822336 - 4294967296 = -4144960.
    struct IntCase { int value; const char* text; };
    for (const auto& c : { IntCase { 0, "\n0" }, IntCase { 1000, "\n1000" }, IntCase { -15, "\n-15" },
                           IntCase { (int) 0xFFC0C0C0u, "\n-4144960" } })
        EXPECT_EQ (written ([&] (juce::OutputStream* s, unsigned int&) { XDxfDocWriter::XwriteInt (s, c.value); }), c.text);

    // Six significant digits, not six decimals: 1234.5678 keeps two places, and 1.5e6 has seven
    // digits before the point and so turns to exponent form. Trailing zeros and a bare point are
    // dropped.
    struct FloatCase { float value; const char* text; };
    for (const auto& c : { FloatCase { 50.0f, "\n50" }, FloatCase { 0.5f, "\n0.5" }, FloatCase { 1234.5678f, "\n1234.57" },
                           FloatCase { 1.5e6f, "\n1.5e+06" }, FloatCase { 0.0f, "\n0" }, FloatCase { -12.5f, "\n-12.5" },
                           FloatCase { 20.0f / 51.0f, "\n0.392157" } })
        EXPECT_EQ (written ([&] (juce::OutputStream* s, unsigned int&) { XDxfDocWriter::XwriteFloat (s, c.value); }), c.text);
}

TEST (XDxfDocWriter, LineGoldenWithAndWithoutColour)
{
    // Handle 1009 is followed by 1010, not by 100A: the handle counts in decimal. Colour 0 is
    // black and gets its 420 group, and the negative y goes out unchanged.
    unsigned int after = 0;
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteLine (s, h, { 10, -20 }, { 30, 40 }, 0); }, 1009, &after),
               lines ({ "0", "LINE", "5", "1009", "100", "AcDbEntity", "420", "0", "100", "AcDbLine",
                        "10", "10", "20", "-20", "11", "30", "21", "40" }));
    EXPECT_EQ (after, 1010u);

    // 0xFF000000 means "no colour" here: the 420 group is missing and the rest of the entity stays
    // the same.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteLine (s, h, { 1, 2 }, { 3, 4 }, 0xFF000000u); }),
               lines ({ "0", "LINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbLine",
                        "10", "1", "20", "2", "11", "3", "21", "4" }));
}

TEST (XDxfDocWriter, RectangleGoldenSquareAndRounded)
{
    // Four corners clockwise from the top left: (10, 100), (60, 100), (60, 80), (10, 80). Group 70
    // with 1 closes the outline, so the first corner is not repeated.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteRectangle (s, h, { 10, 100 }, 50, 20, 0, 0xFF000000u); }),
               lines ({ "0", "LWPOLYLINE", "5", "1000", "100", "AcDbEntity", "100", "AcDbPolyline",
                        "90", "4", "70", "1", "43", "0.0",
                        "10", "10", "20", "100", "10", "60", "20", "100", "10", "60", "20", "80", "10", "10", "20", "80" }));

    // Radius 5 turns each corner into two points, hence 8 vertices. The bulge in group 42 belongs
    // to the point where an arc starts and bends the segment to the next one: from (10, 95) to
    // (15, 100), for example. Its size is the tangent of a quarter of the arc's angle, tan(22.5
    // degrees) = 0.4142, and the minus sign makes the arc run clockwise. The points without a
    // bulge start the straight sides.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteRectangle (s, h, { 10, 100 }, 50, 20, 5, 0x2F4F4F); }),
               lines ({ "0", "LWPOLYLINE", "5", "1000", "100", "AcDbEntity", "420", "3100495", "100", "AcDbPolyline",
                        "90", "8", "70", "1", "43", "0.0",
                        "10", "10", "20", "95", "42", "-0.4142135623730951",
                        "10", "15", "20", "100",
                        "10", "55", "20", "100", "42", "-0.4142135623730951",
                        "10", "60", "20", "95",
                        "10", "60", "20", "85", "42", "-0.4142135623730951",
                        "10", "55", "20", "80",
                        "10", "15", "20", "80", "42", "-0.4142135623730951",
                        "10", "10", "20", "85" }));
}

TEST (XDxfDocWriter, FillRectangleGolden)
{
    // Same box and radius as the rounded outline above, now as a hatch whose boundary is a closed
    // loop of 8 edges.
    const auto text = written ([] (juce::OutputStream* s, unsigned int& h)
                               { XDxfDocWriter::XwriteFillRectangle (s, h, { 10, 100 }, 50, 20, 5, 0x808080); });

    // Edge type 2 is an arc and type 1 a line, and each edge has to start where the one before it
    // ended. The arcs have direction flag 0, clockwise, and their angles count clockwise from the
    // right: the first, around (15, 95) from 180 to 270, leads from (10, 95) up to (15, 100),
    // where the top line begins. The third ends at 450 and not at 90, so that its end stays above
    // its start of 360.
    EXPECT_EQ (text, lines ({ "0", "HATCH", "5", "1000", "100", "AcDbEntity", "420", "8421504", "100", "AcDbHatch",
                              "10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
                              "2", "SOLID", "70", "1", "71", "1", "91", "1", "92", "1", "93", "8",
                              "72", "2", "10", "15", "20", "95", "40", "5", "50", "180", "51", "270", "73", "0",
                              "72", "1", "10", "15", "20", "100", "11", "55", "21", "100",
                              "72", "2", "10", "55", "20", "95", "40", "5", "50", "270", "51", "360", "73", "0",
                              "72", "1", "10", "60", "20", "95", "11", "60", "21", "85",
                              "72", "2", "10", "55", "20", "85", "40", "5", "50", "360", "51", "450", "73", "0",
                              "72", "1", "10", "55", "20", "80", "11", "15", "21", "80",
                              "72", "2", "10", "15", "20", "85", "40", "5", "50", "90", "51", "180", "73", "0",
                              "72", "1", "10", "10", "20", "85", "11", "10", "21", "95",
                              "97", "0", "75", "0", "76", "1", "98", "1", "10", "0.0", "20", "0.0",
                              "450", "0", "451", "0", "460", "0.0", "461", "0.0", "452", "1", "462", "1.0",
                              "453", "2", "463", "0.0", "463", "1.0", "470", "LINEAR" }));

    // Radius 0 keeps the eight edges, the arcs of radius 0; no colour group for "no colour".
    const auto square = written ([] (juce::OutputStream* s, unsigned int& h)
                                 { XDxfDocWriter::XwriteFillRectangle (s, h, { 0, 0 }, 4, 4, 0, 0xFF000000u); });
    EXPECT_TRUE (square.contains (lines ({ "93", "8", "72", "2", "10", "0", "20", "0", "40", "0" })));
    // The line feeds on both sides make this match a whole line, so digits inside a longer number
    // do not count.
    EXPECT_FALSE (square.contains ("\n420\n"));
}

TEST (XDxfDocWriter, FillTriangleGoldenBothDirections)
{
    // Everything around the three edges is the same for both directions, so the cases below differ
    // just in edges and colour.
    const auto frame = [] (std::initializer_list<const char*> edges, const char* colour)
    {
        return lines ({ "0", "HATCH", "5", "1000", "100", "AcDbEntity", "420" }) + lines ({ colour })
             + lines ({ "100", "AcDbHatch", "10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
                        "2", "SOLID", "70", "1", "71", "1", "91", "1", "92", "1", "93", "3" })
             + lines (edges)
             + lines ({ "97", "0", "75", "0", "76", "1", "98", "1", "10", "0.0", "20", "0.0",
                        "450", "0", "451", "0", "460", "0.0", "461", "0.0", "452", "1", "462", "1.0",
                        "453", "2", "463", "0.0", "463", "1.0", "470", "LINEAR" });
    };

    // Pointing left: the apex lies on the left side at half the height, (0, 10 - 6 / 2) = (0, 7),
    // and the base runs from (4, 4) to (4, 10). The colour 0x93777B is 9664379 in decimal.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteFillTriangle (s, h, { 0, 10 }, 4, 6, true, 0x93777B); }),
               frame ({ "72", "1", "10", "0", "20", "7", "11", "4", "21", "4",
                        "72", "1", "10", "4", "20", "4", "11", "4", "21", "10",
                        "72", "1", "10", "4", "20", "10", "11", "0", "21", "7" }, "9664379"));

    // Pointing right; "no colour" is still written, as a colour.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteFillTriangle (s, h, { 9, 10 }, 4, 6, false, 0xFF000000u); }),
               frame ({ "72", "1", "10", "9", "20", "10", "11", "13", "21", "7",
                        "72", "1", "10", "13", "20", "7", "11", "9", "21", "4",
                        "72", "1", "10", "9", "20", "4", "11", "9", "21", "10" }, "-16777216"));

    // An odd height puts the apex between two units.
    EXPECT_TRUE (written ([] (juce::OutputStream* s, unsigned int& h)
                          { XDxfDocWriter::XwriteFillTriangle (s, h, { 0, 0 }, 13, 5, true, 0); })
                     .contains (lines ({ "72", "1", "10", "0", "20", "-2.5" })));
}

TEST (XDxfDocWriter, StringGoldenAndAlignments)
{
    // The anchor is the middle of the box: x = 100 + 61 / 2 = 130 and y = 200 - 15 / 2 = 193, both
    // in whole units. Group 41 carries the full width of 61 as the wrapping width, and 71 with 5
    // attaches the text at its middle centre.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteString (s, h, "AB", { 100, 200 }, 61, 15, 7.0f, XDXF_ALIGN_MIDDLE_CENTRE, 0); }),
               lines ({ "0", "MTEXT", "5", "1000", "100", "AcDbEntity", "420", "0", "100", "AcDbMText",
                        "10", "130", "20", "193", "40", "7", "41", "61", "71", "5", "72", "1",
                        "1", "\\U+0041\\U+0042", "73", "1", "44", "1.0" }));

    // Left, centre and right move x to the start, half or end of the width. Top and bottom do not
    // move y: it is half the height below the origin in all the cases. For height -15 the half is
    // -7, so y = 200 + 7 = 207, where rounding down would have given 208.
    struct Case { KavrelDXFStringAlignment alignment; int width; int height; const char* x; const char* y; };
    const Case cases[] = {
        { XDXF_ALIGN_MIDDLE_LEFT, 60, 10, "100", "195" },
        { XDXF_ALIGN_MIDDLE_RIGHT, 60, 10, "160", "195" },
        { XDXF_ALIGN_MIDDLE_CENTRE, 61, -15, "130", "207" },     // halves truncate towards zero
        { XDXF_ALIGN_TOP_LEFT, 60, 10, "100", "195" },
        { XDXF_ALIGN_BOTTOM_RIGHT, 60, 10, "160", "195" },
    };

    for (const auto& c : cases)
    {
        const auto text = written ([&] (juce::OutputStream* s, unsigned int& h)
                                   { XDxfDocWriter::XwriteString (s, h, "x", { 100, 200 }, c.width, c.height, 1.5f,
                                                                  c.alignment, 0xFF000000u); });
        // The searched part begins at the entity marker and goes straight on to AcDbMText, which
        // also shows that no colour group was written. It stops at the text height and leaves the
        // attachment group unchecked.
        EXPECT_TRUE (text.contains (lines ({ "100", "AcDbEntity", "100", "AcDbMText", "10", c.x, "20", c.y, "40", "1.5" })))
            << (int) c.alignment << text;
    }
}

TEST (XDxfDocWriter, StringEscapesEveryCharacterAndBreaksLines)
{
    // Plain letters are escaped too, so a brace or backslash in the text cannot act as MTEXT
    // formatting. The escape has room for four hexadecimal digits, which is why a character above
    // U+FFFF becomes U+FFFD. A line feed, a carriage return and the pair of both each give one \P.
    struct Case { juce::String text; const char* line; };
    const Case cases[] = {
        { "", "" },
        { "A b", "\\U+0041\\U+0020\\U+0062" },
        { juce::String::fromUTF8 ("\xc3\xa9\n{"), "\\U+00E9\\P\\U+007B" },
        { "a\r\nb\rc", "\\U+0061\\P\\U+0062\\P\\U+0063" },
        { juce::String::charToString ((juce::juce_wchar) 0x1F600), "\\U+FFFD" },   // no surrogate pairs in MTEXT
    };

    for (const auto& c : cases)
    {
        const auto text = written ([&] (juce::OutputStream* s, unsigned int& h)
                                   { XDxfDocWriter::XwriteString (s, h, c.text, { 0, 0 }, 10, 10, 5.0f,
                                                                  XDXF_ALIGN_MIDDLE_CENTRE, 0xFF000000u); });
        // The group behind the text is part of the search, so the value has to match to its end.
        // For the empty string this means an empty line after code 1: leaving the line out would
        // shift all later pairs.
        EXPECT_TRUE (text.contains ("\n1\n" + juce::String (c.line) + "\n73\n1\n44\n1.0")) << text;
    }
}

TEST (XDxfDocWriter, LongStringGoesOutInChunksCutBetweenEscapes)
{
    // 40 characters of 7-character escapes: 35 fit in the first 250-character
    // chunk (245), the remaining 5 form the last "1" line.
    const auto text = written ([] (juce::OutputStream* s, unsigned int& h)
                               { XDxfDocWriter::XwriteString (s, h, juce::String::repeatedString ("x", 40), { 0, 0 },
                                                              10, 10, 5.0f, XDXF_ALIGN_MIDDLE_LEFT, 0xFF000000u); });
    const auto chunk = juce::String::repeatedString ("\\U+0078", 35);
    const auto last = juce::String::repeatedString ("\\U+0078", 5);
    // Code 3 holds the leading chunk and code 1 the last one. A 36th escape would bring the chunk
    // to 252 characters, and cutting at exactly 250 would split it into unreadable pieces.
    EXPECT_TRUE (text.contains ("\n3\n" + chunk + "\n1\n" + last + "\n73\n1")) << text;
}

TEST (XDxfDocWriter, EllipseGoldenAxesAndEmptyBoxes)
{
    unsigned int after = 0;
    // The centre is (100 + 51 / 2, 200 - 20 / 2) = (125.5, 190), with the half not truncated.
    // Group 11 is the end of the major axis relative to the centre, 25.5 to the right, and 40 is
    // the ratio of the short to the long axis, 20 / 51 = 0.392157. The parameters from 0 to 2 pi
    // make it a full ellipse.
    EXPECT_EQ (written ([] (juce::OutputStream* s, unsigned int& h)
                        { XDxfDocWriter::XwriteEllipse (s, h, { 100, 200 }, 51, 20, 0xFF0000); }, 1000, &after),
               lines ({ "0", "ELLIPSE", "5", "1000", "100", "AcDbEntity", "420", "16711680", "100", "AcDbEllipse",
                        "10", "125.5", "20", "190", "11", "25.5", "21", "0.0", "40", "0.392157",
                        "41", "0", "42", "6.283185307179586" }));
    EXPECT_EQ (after, 1001u);

    // A square is tall: its major axis is vertical, ratio 1.
    EXPECT_TRUE (written ([] (juce::OutputStream* s, unsigned int& h)
                          { XDxfDocWriter::XwriteEllipse (s, h, { 0, 0 }, 10, 10, 0); })
                     .contains (lines ({ "10", "5", "20", "-5", "11", "0.0", "21", "5", "40", "1", "41" })));

    // No width or no height: no entity at all (a ratio of 0 or NaN breaks readers).
    for (auto size : { juce::Point<int> (0, 10), juce::Point<int> (10, 0), juce::Point<int> (0, 0) })
    {
        EXPECT_EQ (written ([&] (juce::OutputStream* s, unsigned int& h)
                            { XDxfDocWriter::XwriteEllipse (s, h, { 0, 0 }, size.x, size.y, 0);
                              XDxfDocWriter::XwriteFillEllipse (s, h, 7, { 0, 0 }, size.x, size.y, 0); }, 1000, &after),
                   juce::String());
        // The handle must not move either, otherwise a skipped shape would use up a number without
        // an entity.
        EXPECT_EQ (after, 1000u);
    }
}

TEST (XDxfDocWriter, FillEllipseNamesItsBoundary)
{
    // The outline is taken to have handle 1000, so the hatch itself starts at 1001.
    const auto text = written ([] (juce::OutputStream* s, unsigned int& h)
                               { XDxfDocWriter::XwriteFillEllipse (s, h, 1000, { 0, 10 }, 20, 10, 0); }, 1001);
    EXPECT_TRUE (text.startsWith (lines ({ "0", "HATCH", "5", "1001", "100", "AcDbEntity", "420", "0", "100", "AcDbHatch" })));
    // One edge of type 3, an ellipse: centre (10, 5), major axis 10 to the right, ratio 0.5, from
    // 0 to 360 degrees. Group 97 announces one source object and 330 names it by its handle, where
    // the other fills have 97 with 0.
    EXPECT_TRUE (text.contains (lines ({ "93", "1", "72", "3", "10", "10", "20", "5", "11", "10", "21", "0.0", "40", "0.5",
                                         "50", "0.0", "51", "360", "73", "1", "97", "1", "330", "1000", "75", "1" })));
    // The rectangle and triangle fills have 1 in this group, the ellipse has 0.
    EXPECT_TRUE (text.contains (lines ({ "452", "0", "462" })));
}

TEST (XDxfDocWriter, ImageShrinksToFitButNeverGrowsAndIsCentred)
{
    // An image of 200 by 100 pixels, to be placed with its top at y = 500.
    XDxfDocWriter::ImageInfo image;
    image.handle = 77;
    image.pixelWidth = 200;
    image.pixelHeight = 100;

    struct Case { int width; const char* x; const char* y; const char* scale; };

    for (const auto& c : { Case { 100, "0", "450", "0.5" },     // shrunk to the width
                           Case { 400, "100", "400", "1" },     // its own size, centred
                           Case { 200, "0", "400", "1" } })
    {
        const auto text = written ([&] (juce::OutputStream* s, unsigned int& h)
                                   { XDxfDocWriter::XwriteImage (s, h, { 0, 500 }, c.width, image); });
        // Groups 10 and 20 are the lower left corner, 11 and 22 the size of one pixel. At width
        // 100 the scale is 100 / 200 = 0.5, so the height is 50 and y = 450. At width 400 the
        // scale stays 1, x = (400 - 200) / 2 = 100 and y = 400. Groups 13 and 23 keep the pixel
        // size unscaled, and 340 refers to the image definition.
        EXPECT_TRUE (text.contains (lines ({ "10", c.x, "20", c.y, "30", "0.0", "11", c.scale, "21", "0.0", "31", "0.0",
                                             "12", "0.0", "22", c.scale, "32", "0.0", "13", "200", "23", "100", "340", "77" })))
            << c.width << text;
    }
}
