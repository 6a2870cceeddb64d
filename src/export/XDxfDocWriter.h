#pragma once

#include "XDxfDrawing.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** Where a text sits in its box, numbered as the attachment points of a DXF
    MTEXT: 1 to 3 top, 4 to 6 middle, 7 to 9 bottom, each left, centre, right.
    Callers use the middle row only. */
enum KavrelDXFStringAlignment : int
{
    XDXF_ALIGN_TOP_LEFT      = 1,
    XDXF_ALIGN_TOP_CENTRE    = 2,
    XDXF_ALIGN_TOP_RIGHT     = 3,
    XDXF_ALIGN_MIDDLE_LEFT   = 4,
    XDXF_ALIGN_MIDDLE_CENTRE = 5,
    XDXF_ALIGN_MIDDLE_RIGHT  = 6,
    XDXF_ALIGN_BOTTOM_LEFT   = 7,
    XDXF_ALIGN_BOTTOM_CENTRE = 8,
    XDXF_ALIGN_BOTTOM_RIGHT  = 9
};

//==============================================================================
/**
    The DXF drawing writer: XsaveDXF assembles one drawing file (AutoCAD 2004
    text form) from the embedded section templates "HEADER_dxf",
    "CLASSES_dxf", "TABLES_dxf", "BLOCKS_dxf" and "OBJECTS_dxf" and the
    entities the drawings write through the entity writers below.

    There is one state object, C_SingletonDXF; its members are public and read
    and assigned directly by the save and by the print methods of the objects
    being drawn. It starts empty with the x offset at 50; every save sets the
    offset back to 50. Changed only during an export, on the message thread.
*/
class XDxfDocWriter
{
public:
    //==============================================================================
    /** One raster image registered for the drawing being saved. */
    struct ImageInfo
    {
        juce::String name;                  ///< image file name part, or embedded resource name
        unsigned int handle = 0;            ///< handle of the image's definition object
        const juce::MemoryBlock* data = nullptr;  ///< encoded image bytes, not owned; null for a resource
        int pixelWidth = 0;                 ///< the image's size in pixels; 0 while unknown,
        int pixelHeight = 0;                ///< then it is drawn square
    };

    XDxfDocWriter() = default;

    //==============================================================================
    /** @name Entity writers
        Each appends one complete entity to the ENTITIES section of the drawing
        being written: a line feed in front of every line, none behind. The
        entity takes its handle from the caller's counter, which then advances
        by one. Coordinates are drawing units with y pointing up; a shape's
        origin is its top-left corner and it hangs down and to the right.
        Colours are 0x00RRGGBB; 0xFF000000 means "no colour group" where a
        writer tests it, and any other value is written as the signed decimal
        of its 32 bits.

        The writers trust their caller: they check neither the stream nor the
        arguments and ignore the results of the writes. Message thread, during
        an export.
    */
    /** @{ */

    /** A line feed and value in signed decimal. */
    static void XwriteInt (juce::OutputStream* stream, int value);

    /** A line feed and value with six significant digits, as printf's %g
        writes it in the "C" locale (50, 0.5, 1234.57, 1.5e+06). */
    static void XwriteFloat (juce::OutputStream* stream, float value);

    /** One LINE from start to end. */
    static void XwriteLine (juce::OutputStream* stream, unsigned int& handle,
                            juce::Point<int> start, juce::Point<int> end, unsigned int colour);

    /** One ELLIPSE inscribed in the box: centred in it, its major axis along
        the box's longer side (vertical for a square), a full turn. A box
        without width or height has no ellipse: nothing is written and the
        handle does not move. */
    static void XwriteEllipse (juce::OutputStream* stream, unsigned int& handle,
                               juce::Point<int> topLeft, int width, int height, unsigned int colour);

    /** One solid HATCH filling the ellipse inscribed in the box, its one
        loop an ellipse edge. The hatch is associative: it names the entity
        whose handle is boundary (the outline ellipse, written by the caller)
        as its source boundary. Nothing for a box without width or height. */
    static void XwriteFillEllipse (juce::OutputStream* stream, unsigned int& handle, unsigned int boundary,
                                   juce::Point<int> topLeft, int width, int height, unsigned int colour);

    /** One closed LWPOLYLINE around the box: four vertices, or eight with a
        quarter-circle bulge at each corner when corner is not 0. */
    static void XwriteRectangle (juce::OutputStream* stream, unsigned int& handle,
                                 juce::Point<int> topLeft, int width, int height,
                                 unsigned short corner, unsigned int colour);

    /** One solid HATCH filling the box, its boundary eight edges: four corner
        arcs of radius corner (0 included) between the four sides. */
    static void XwriteFillRectangle (juce::OutputStream* stream, unsigned int& handle,
                                     juce::Point<int> topLeft, int width, int height,
                                     unsigned short corner, unsigned int colour);

    /** One solid HATCH triangle in the box: pointing left, its apex is the
        middle of the box's left edge and its base the right edge; otherwise
        the apex is the middle of the right edge. Always carries its colour. */
    static void XwriteFillTriangle (juce::OutputStream* stream, unsigned int& handle,
                                    juce::Point<int> topLeft, int width, int height,
                                    bool pointsLeft, unsigned int colour);

    /** One MTEXT of text in the box, at half the box's height, placed by
        alignment. Every character is written as "\U+" and four hexadecimal
        digits of its code point, so no text can break the file; a line break
        is "\P" and a character beyond U+FFFF is U+FFFD. A text of more than
        250 characters of escapes is split into "3" chunks before the last,
        "1", at escape boundaries. */
    static void XwriteString (juce::OutputStream* stream, unsigned int& handle,
                              const juce::String& text, juce::Point<int> topLeft,
                              int width, int height, float textHeight,
                              KavrelDXFStringAlignment alignment, unsigned int colour);

    /** One IMAGE of image hanging from topLeft's y in an area width units
        wide: at its own pixel size, shrunk (never enlarged) to fit the width
        and centred across it (one pixel while its size is unknown). Refers to
        the image's definition handle. */
    static void XwriteImage (juce::OutputStream* stream, unsigned int& handle,
                             juce::Point<int> topLeft, int width, const ImageInfo& image);

    /** The colour value that writes no colour group. */
    static constexpr unsigned int C_noColour = 0xFF000000u;

    /** @} */

    //==============================================================================
    /** Writes drawings side by side into the file target: the first at
        x = 50, each next one 50 units right of the previous, all with their
        lower edge at y = 50. Each registered image is written to the folder
        target base name + "_images" beside the file, as its name reduced to
        letters, digits, "_" and "-", plus ".png". The file is assembled as
        "temp_DXFfile.dxf" in the data folder and moved over target only when
        complete. False when a file could not be written: the drawing's
        folder is checked before anything is assembled, and an image that
        cannot be written leaves no drawing file (the pictures written
        before it stay, each whole). One log line then names the path and the system's
        reason. */
    static bool XsaveDXF (const juce::Array<XDxfDrawing*>& drawings, const juce::File& target);

    /** The file name an image of that name gets in the images folder,
        without the ".png": a trailing ".png" is dropped and every character
        other than A-Z, a-z, 0-9, "_" and "-" becomes "_"; never empty. */
    static juce::String XgetImageFileStem (const juce::String& imageName);

    /** Writes the two lines "0" and "ENDSEC". */
    static void XwriteEndsec (juce::OutputStream* stream);

    //==============================================================================
    /** The image registered under name for the drawing being saved; the first
        request registers it and takes its definition handle from the
        caller's counter, later ones get the same record. Never null. */
    ImageInfo* XaddImage (const juce::String& name, unsigned int& handle);

    //==============================================================================
    juce::String targetFolder;              ///< the target's folder, ending with "/"; empty without one
    juce::String targetBaseName;            ///< the target's file name without extension
    int xOffset = 50;                       ///< x of the next drawing's origin
    int drawingWidth = 0;                   ///< width of the drawing being written
    int originX = 0;                        ///< origin of the container being drawn; links add it
    int originY = 0;                        ///< to their coordinates
    bool oneFilePerDrawing = false;         ///< the export dialog's mode, kept for it; no writer reads it
    juce::String outputFolder;              ///< the export dialog's folder, kept for it
    juce::OwnedArray<ImageInfo> imageList;  ///< images registered during the current save

    //==============================================================================
    static XDxfDocWriter C_SingletonDXF;
    static bool C_classDXFInitialized;      ///< false at load; set by the drawing export

private:
    JUCE_DECLARE_NON_COPYABLE (XDxfDocWriter)
};
