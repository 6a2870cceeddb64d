#include "XDxfDocWriter.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

XDxfDocWriter XDxfDocWriter::C_SingletonDXF;
bool XDxfDocWriter::C_classDXFInitialized = false;

namespace
{
    // Every line of a DXF file is a line feed followed by its text, so the
    // separator always stands in front: that is what lets the embedded
    // section templates and the entities be concatenated as they are.
    void writeLine (juce::OutputStream* stream, const char* text)
    {
        stream->write ("\n", 1);
        stream->write (text, std::strlen (text));
    }

    void writeLine (juce::OutputStream* stream, const juce::String& text)
    {
        const auto utf8 = text.toUTF8();
        stream->write ("\n", 1);
        stream->write (utf8.getAddress(), utf8.sizeInBytes() - 1);
    }

    void writeGroup (juce::OutputStream* stream, const char* code, const char* value)
    {
        writeLine (stream, code);
        writeLine (stream, value);
    }

    void writeIntGroup (juce::OutputStream* stream, const char* code, int value)
    {
        writeLine (stream, code);
        XDxfDocWriter::XwriteInt (stream, value);
    }

    void writeFloatGroup (juce::OutputStream* stream, const char* code, float value)
    {
        writeLine (stream, code);
        XDxfDocWriter::XwriteFloat (stream, value);
    }

    void writePoint (juce::OutputStream* stream, const char* xCode, const char* yCode, int x, int y)
    {
        writeIntGroup (stream, xCode, x);
        writeIntGroup (stream, yCode, y);
    }

    /** The groups every entity starts with. withColour decides the "420" group,
        which some entity kinds always carry and others only for a real colour. */
    void writeEntityHead (juce::OutputStream* stream, unsigned int& handle, const char* type,
                          const char* subclass, bool withColour, unsigned int colour)
    {
        writeGroup (stream, "0", type);
        writeIntGroup (stream, "5", (int) handle++);
        writeGroup (stream, "100", "AcDbEntity");

        if (withColour)
            writeIntGroup (stream, "420", (int) colour);

        writeGroup (stream, "100", subclass);
    }

    void writeArcEdge (juce::OutputStream* stream, int centreX, int centreY, int radius, int start, int end)
    {
        writeGroup (stream, "72", "2");
        writePoint (stream, "10", "20", centreX, centreY);
        writeIntGroup (stream, "40", radius);
        writeIntGroup (stream, "50", start);
        writeIntGroup (stream, "51", end);
        writeGroup (stream, "73", "0");
    }

    void writeLineEdge (juce::OutputStream* stream, int x1, int y1, int x2, int y2)
    {
        writeGroup (stream, "72", "1");
        writePoint (stream, "10", "20", x1, y1);
        writePoint (stream, "11", "21", x2, y2);
    }

    /** The frame of a solid HATCH up to its one loop's edges, which follow. */
    void writeHatchHead (juce::OutputStream* stream, unsigned int& handle, bool withColour,
                         unsigned int colour, int edgeCount)
    {
        writeEntityHead (stream, handle, "HATCH", "AcDbHatch", withColour, colour);
        writeGroup (stream, "10", "0.0");
        writeGroup (stream, "20", "0.0");
        writeGroup (stream, "30", "0.0");
        writeGroup (stream, "210", "0.0");
        writeGroup (stream, "220", "0.0");
        writeGroup (stream, "230", "1.0");
        writeGroup (stream, "2", "SOLID");
        writeGroup (stream, "70", "1");
        writeGroup (stream, "71", "1");
        writeGroup (stream, "91", "1");
        writeGroup (stream, "92", "1");
        writeIntGroup (stream, "93", edgeCount);
    }

    /** The centre, major-axis end point (relative to the centre) and
        minor-to-major ratio of the ellipse inscribed in a box, each as the
        float the file holds. */
    struct EllipseAxes
    {
        float centreX, centreY, majorX, majorY, ratio;
    };

    /** The axes of the ellipse in the box; false for a box without width or
        height, whose ratio would be 0 or not a number. */
    bool ellipseInBox (juce::Point<int> topLeft, int width, int height, EllipseAxes& axes)
    {
        if (width == 0 || height == 0)
            return false;

        axes.centreX = (float) (topLeft.x + width * 0.5);
        axes.centreY = (float) (topLeft.y - height * 0.5);

        // The major axis lies along the longer side; a square counts as tall.
        if (width > height)
        {
            axes.majorX = axes.centreX - (float) topLeft.x;
            axes.majorY = 0.0f;
            axes.ratio = (float) ((double) height / (double) width);
        }
        else
        {
            axes.majorX = 0.0f;
            axes.majorY = (float) topLeft.y - axes.centreY;
            axes.ratio = (float) ((double) width / (double) height);
        }

        return true;
    }

    /** The centre, major axis and ratio groups shared by ELLIPSE and the
        elliptic hatch edge. */
    void writeEllipseAxes (juce::OutputStream* stream, const EllipseAxes& axes, bool withZ)
    {
        writeFloatGroup (stream, "10", axes.centreX);
        writeFloatGroup (stream, "20", axes.centreY);

        if (withZ)
            writeGroup (stream, "30", "0.0");

        if (axes.majorX != 0.0f)
        {
            writeFloatGroup (stream, "11", axes.majorX);
            writeGroup (stream, "21", "0.0");
        }
        else
        {
            writeGroup (stream, "11", "0.0");
            writeFloatGroup (stream, "21", axes.majorY);
        }

        if (withZ)
            writeGroup (stream, "31", "0.0");
    }

    /** The text of an MTEXT as escapes, each kept whole, so that the text can
        be cut into chunks between them. */
    juce::StringArray mtextEscapes (const juce::String& text)
    {
        juce::StringArray escapes;
        escapes.ensureStorageAllocated (text.length());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (c == '\r' || c == '\n')
            {
                // One break for a CR LF pair.
                if (c == '\r' && *p == '\n')
                    ++p;

                escapes.add ("\\P");
                continue;
            }

            const auto code = c > 0xFFFF ? (juce::juce_wchar) 0xFFFD : c;
            escapes.add ("\\U+" + juce::String::toHexString ((int) code).toUpperCase().paddedLeft ('0', 4));
        }

        return escapes;
    }

    /** What follows the edges of a HATCH: the source boundary objects (none,
        or the one entity boundary names) and the solid-fill groups. */
    void writeHatchTail (juce::OutputStream* stream, const unsigned int* boundary = nullptr)
    {
        if (boundary != nullptr)
        {
            writeGroup (stream, "97", "1");
            writeIntGroup (stream, "330", (int) *boundary);
        }
        else
        {
            writeGroup (stream, "97", "0");
        }

        writeGroup (stream, "75", boundary != nullptr ? "1" : "0");
        writeGroup (stream, "76", "1");
        writeGroup (stream, "98", "1");
        writeGroup (stream, "10", "0.0");
        writeGroup (stream, "20", "0.0");
        writeGroup (stream, "450", "0");
        writeGroup (stream, "451", "0");
        writeGroup (stream, "460", "0.0");
        writeGroup (stream, "461", "0.0");
        writeGroup (stream, "452", boundary != nullptr ? "0" : "1");
        writeGroup (stream, "462", "1.0");
        writeGroup (stream, "453", "2");
        writeGroup (stream, "463", "0.0");
        writeGroup (stream, "463", "1.0");
        writeGroup (stream, "470", "LINEAR");
    }
}

//==============================================================================
void XDxfDocWriter::XwriteInt (juce::OutputStream* stream, int value)
{
    writeLine (stream, juce::String (value));
}

void XDxfDocWriter::XwriteFloat (juce::OutputStream* stream, float value)
{
    // The default float field with precision 6 is exactly printf's %g; the
    // classic locale keeps the decimal point a point whatever the user's is.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text.precision (6);
    text << (double) value;
    writeLine (stream, juce::String (text.str()));
}

void XDxfDocWriter::XwriteLine (juce::OutputStream* stream, unsigned int& handle,
                                juce::Point<int> start, juce::Point<int> end, unsigned int colour)
{
    writeEntityHead (stream, handle, "LINE", "AcDbLine", colour != C_noColour, colour);
    writePoint (stream, "10", "20", start.x, start.y);
    writePoint (stream, "11", "21", end.x, end.y);
}

void XDxfDocWriter::XwriteEllipse (juce::OutputStream* stream, unsigned int& handle,
                                   juce::Point<int> topLeft, int width, int height, unsigned int colour)
{
    EllipseAxes axes;

    if (! ellipseInBox (topLeft, width, height, axes))
        return;

    writeEntityHead (stream, handle, "ELLIPSE", "AcDbEllipse", true, colour);
    writeEllipseAxes (stream, axes, false);
    writeFloatGroup (stream, "40", axes.ratio);
    writeGroup (stream, "41", "0");

    // A whole turn in radians, as readers compare it with 2 pi.
    writeGroup (stream, "42", "6.283185307179586");
}

void XDxfDocWriter::XwriteFillEllipse (juce::OutputStream* stream, unsigned int& handle, unsigned int boundary,
                                       juce::Point<int> topLeft, int width, int height, unsigned int colour)
{
    EllipseAxes axes;

    if (! ellipseInBox (topLeft, width, height, axes))
        return;

    writeHatchHead (stream, handle, true, colour, 1);
    writeGroup (stream, "72", "3");
    writeEllipseAxes (stream, axes, false);
    writeFloatGroup (stream, "40", axes.ratio);
    writeGroup (stream, "50", "0.0");
    writeGroup (stream, "51", "360");
    writeGroup (stream, "73", "1");
    writeHatchTail (stream, &boundary);
}

void XDxfDocWriter::XwriteRectangle (juce::OutputStream* stream, unsigned int& handle,
                                     juce::Point<int> topLeft, int width, int height,
                                     unsigned short corner, unsigned int colour)
{
    const int x = topLeft.x, y = topLeft.y, w = width, h = height, r = corner;

    writeEntityHead (stream, handle, "LWPOLYLINE", "AcDbPolyline", colour != C_noColour, colour);
    writeIntGroup (stream, "90", r != 0 ? 8 : 4);
    writeGroup (stream, "70", "1");
    writeGroup (stream, "43", "0.0");

    if (r == 0)
    {
        writePoint (stream, "10", "20", x, y);
        writePoint (stream, "10", "20", x + w, y);
        writePoint (stream, "10", "20", x + w, y - h);
        writePoint (stream, "10", "20", x, y - h);
        return;
    }

    // A clockwise walk from just below the top-left corner; the segment that
    // leaves each odd vertex bulges into a quarter circle (-tan 22.5 degrees).
    const juce::Point<int> vertices[] = {
        { x, y - r },         { x + r, y },
        { x + w - r, y },     { x + w, y - r },
        { x + w, y - h + r }, { x + w - r, y - h },
        { x + r, y - h },     { x, y - h + r },
    };

    for (int i = 0; i < 8; ++i)
    {
        writePoint (stream, "10", "20", vertices[i].x, vertices[i].y);

        if (i % 2 == 0)
            writeGroup (stream, "42", "-0.4142135623730951");
    }
}

void XDxfDocWriter::XwriteFillRectangle (juce::OutputStream* stream, unsigned int& handle,
                                         juce::Point<int> topLeft, int width, int height,
                                         unsigned short corner, unsigned int colour)
{
    const int x = topLeft.x, y = topLeft.y, w = width, h = height, r = corner;

    writeHatchHead (stream, handle, colour != C_noColour, colour, 8);

    // The corners run clockwise from the top left; the third arc ends at 450
    // rather than 90, which readers take as the same direction.
    writeArcEdge (stream, x + r, y - r, r, 180, 270);
    writeLineEdge (stream, x + r, y, x + w - r, y);
    writeArcEdge (stream, x + w - r, y - r, r, 270, 360);
    writeLineEdge (stream, x + w, y - r, x + w, y - h + r);
    writeArcEdge (stream, x + w - r, y - h + r, r, 360, 450);
    writeLineEdge (stream, x + w - r, y - h, x + r, y - h);
    writeArcEdge (stream, x + r, y - h + r, r, 90, 180);
    writeLineEdge (stream, x, y - h + r, x, y - r);

    writeHatchTail (stream);
}

void XDxfDocWriter::XwriteFillTriangle (juce::OutputStream* stream, unsigned int& handle,
                                        juce::Point<int> topLeft, int width, int height,
                                        bool pointsLeft, unsigned int colour)
{
    const auto x = (float) topLeft.x, y = (float) topLeft.y;
    const auto right = (float) (topLeft.x + width), bottom = (float) (topLeft.y - height);
    const auto middle = (float) (topLeft.y + height * -0.5);

    // The apex sits at mid-height on the side the triangle points to; the
    // last corner repeats the first so the three edges close the loop.
    const juce::Point<float> corners[] = {
        pointsLeft ? juce::Point<float> { x, middle } : juce::Point<float> { x, y },
        pointsLeft ? juce::Point<float> { right, bottom } : juce::Point<float> { right, middle },
        pointsLeft ? juce::Point<float> { right, y } : juce::Point<float> { x, bottom },
        pointsLeft ? juce::Point<float> { x, middle } : juce::Point<float> { x, y },
    };

    writeHatchHead (stream, handle, true, colour, 3);

    for (int i = 0; i < 3; ++i)
    {
        writeGroup (stream, "72", "1");
        writeFloatGroup (stream, "10", corners[i].x);
        writeFloatGroup (stream, "20", corners[i].y);
        writeFloatGroup (stream, "11", corners[i + 1].x);
        writeFloatGroup (stream, "21", corners[i + 1].y);
    }

    writeHatchTail (stream);
}

void XDxfDocWriter::XwriteString (juce::OutputStream* stream, unsigned int& handle,
                                  const juce::String& text, juce::Point<int> topLeft,
                                  int width, int height, float textHeight,
                                  KavrelDXFStringAlignment alignment, unsigned int colour)
{
    // Only the middle row is used; for the others the column alone decides,
    // so every alignment still has an insertion point.
    const int column = ((int) alignment - 1) % 3;
    const int insertionX = column == 1 ? topLeft.x + width / 2
                         : column == 2 ? topLeft.x + width
                                       : topLeft.x;

    writeEntityHead (stream, handle, "MTEXT", "AcDbMText", colour != C_noColour, colour);
    writeIntGroup (stream, "10", insertionX);
    writeIntGroup (stream, "20", topLeft.y - height / 2);
    writeFloatGroup (stream, "40", textHeight);
    writeIntGroup (stream, "41", width);
    writeIntGroup (stream, "71", (int) alignment);
    writeGroup (stream, "72", "1");

    // Every character as a Unicode escape: names may hold braces and
    // backslashes, which MTEXT would otherwise read as formatting. Readers
    // take at most 250 characters a line, so longer texts go out in "3"
    // chunks before the last, "1", and an escape is never cut.
    constexpr int chunkLimit = 250;
    juce::String chunk;

    for (const auto& escape : mtextEscapes (text))
    {
        if (chunk.length() + escape.length() > chunkLimit)
        {
            writeLine (stream, "3");
            writeLine (stream, chunk);
            chunk.clear();
        }

        chunk << escape;
    }

    writeLine (stream, "1");
    writeLine (stream, chunk);
    writeGroup (stream, "73", "1");
    writeGroup (stream, "44", "1.0");
}

void XDxfDocWriter::XwriteEndsec (juce::OutputStream* stream)
{
    writeGroup (stream, "0", "ENDSEC");
}

//==============================================================================
XDxfDocWriter::ImageInfo* XDxfDocWriter::XaddImage (const juce::String& name, unsigned int& handle)
{
    for (auto* image : imageList)
        if (image->name == name)
            return image;

    auto* image = imageList.add (new ImageInfo());
    image->name = name;
    image->handle = handle++;
    return image;
}

void XDxfDocWriter::XwriteImage (juce::OutputStream* stream, unsigned int& handle,
                                 juce::Point<int> topLeft, int width, const ImageInfo& image)
{
    const bool sized = image.pixelWidth > 0 && image.pixelHeight > 0;
    const int pixelWidth = sized ? image.pixelWidth : 1;
    const int pixelHeight = sized ? image.pixelHeight : 1;
    // A picture shrinks to the width it is given but never grows past its own
    // pixels, which would only show them blurred; a narrower one is centred.
    const float unitsPerPixel = juce::jmin (1.0f, (float) width / (float) pixelWidth);
    const float left = ((float) width - unitsPerPixel * (float) pixelWidth) * 0.5f + (float) topLeft.x;
    const float bottom = (float) topLeft.y - unitsPerPixel * (float) pixelHeight;

    // The insertion point of an IMAGE is its lower-left corner.
    writeEntityHead (stream, handle, "IMAGE", "AcDbRasterImage", false, C_noColour);
    writeGroup (stream, "90", "0");
    writeLine (stream, "10");
    XwriteFloat (stream, left);
    writeLine (stream, "20");
    XwriteFloat (stream, bottom);
    writeGroup (stream, "30", "0.0");
    writeLine (stream, "11");
    XwriteFloat (stream, unitsPerPixel);
    writeGroup (stream, "21", "0.0");
    writeGroup (stream, "31", "0.0");
    writeGroup (stream, "12", "0.0");
    writeLine (stream, "22");
    XwriteFloat (stream, unitsPerPixel);
    writeGroup (stream, "32", "0.0");
    writeIntGroup (stream, "13", pixelWidth);
    writeIntGroup (stream, "23", pixelHeight);
    writeIntGroup (stream, "340", (int) image.handle);
    writeGroup (stream, "70", "7");
    writeGroup (stream, "280", "0");
    writeGroup (stream, "281", "50");
    writeGroup (stream, "282", "50");
    writeGroup (stream, "283", "0");
}
