/*
 * Describes the compilable point kinds to the rest of the model, draws their glyphs in a DXF
 * export and registers the point and link classes with the object factory. Each C_kind row ties a
 * point type to the number and element name of the links it accepts, and the ioPointType a point
 * carries later picks its glyph in XprintDXFAttribute. A new kind therefore needs a C_kind row, a
 * point class and a link class with their registrations, and a case in the drawing switch if it is
 * to have a glyph here.
 */
#include "XCompilableIO.h"

#include "XCompilableLink.h"
#include "XDSPPhysicalIO.h"

#include <base/core/XObjectFactory.h>
#include <export/XDxfDocWriter.h>

namespace
{
    constexpr const char* compilableIOAddFailure = "::XloadXML: Error Adding OLD Link.";
}

// The link element name in a row has to equal the one its link class writes, as "LA_LNK" does in
// XLocalAudioLink; otherwise saved wires would not be found under their point on loading.
const XIO::XPointKind XLocalAudioIO::C_kind    { "XLocalAudioIO",    XIOTYPE_LOCAL_AUDIO,     290000, "LA", "LA_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XLocalLogicIO::C_kind    { "XLocalLogicIO",    XIOTYPE_LOCAL_LOGIC,     290001, "LL", "LL_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XLocalControlIO::C_kind  { "XLocalControlIO",  XIOTYPE_LOCAL_CONTROL,   290006, "LC", "LC_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XCtlLogicIO::C_kind      { "XCtlLogicIO",      XIOTYPE_CTL_LOGIC,       290014, "CL", "CL_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XCtlNumericIO::C_kind    { "XCtlNumericIO",    XIOTYPE_CTL_NUMERIC,     290015, "CN", "CN_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XCtlByteStreamIO::C_kind { "XCtlByteStreamIO", XIOTYPE_CTL_BYTE_STREAM, 290016, "CB", "CB_LNK", false, compilableIOAddFailure };

// Physical points have their own point types and prefixes but share link numbers and element names
// with the local kinds: XDSPPhysicalAudioIO and XLocalAudioIO both use 290000 and "LA_LNK".
const XIO::XPointKind XDSPPhysicalAudioIO::C_kind   { "XDSPPhysicalAudioIO",   XIOTYPE_PHYSICAL_AUDIO,   290000, "PA", "LA_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XDSPPhysicalLogicIO::C_kind   { "XDSPPhysicalLogicIO",   XIOTYPE_PHYSICAL_LOGIC,   290001, "PL", "LL_LNK", false, compilableIOAddFailure };
const XIO::XPointKind XDSPPhysicalControlIO::C_kind { "XDSPPhysicalControlIO", XIOTYPE_PHYSICAL_CONTROL, 290006, "PC", "LC_LNK", false, compilableIOAddFailure };

bool XCompilableIO::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                                        juce::Point<int>* extent, unsigned int& handle, unsigned int extra)
{
    XIO::XprintDXFAttribute (stream, position, extent, handle, extra);

    // Guards the dereference of position and the writes below. The base call has already run by
    // then, so it receives null pointers as well.
    if (stream == nullptr || position == nullptr)
        return true;

    const auto colour = ioConnected ? 0xFFB8C4u : 0x93777Bu;
    // Copied only after the base call, which gets the pointer and could move the point; the glyph
    // starts from whatever position it leaves.
    const auto at = *position;
    // Two flags rather than one, because a point may be neither input nor output. Such a point
    // still gets the audio bar, which has no direction, but no triangle and no control glyph.
    const bool input = ioInOut == XIO_INPUT, output = ioInOut == XIO_OUTPUT;

    switch (ioPointType)
    {
        case XIOTYPE_LOCAL_AUDIO:
            XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 13, 6, 0, colour);
            break;

        case XIOTYPE_LOCAL_LOGIC:
        case XIOTYPE_CTL_LOGIC:
        case XIOTYPE_CTL_NUMERIC:
        case XIOTYPE_CTL_BYTE_STREAM:
            // The output flag doubles as the direction argument: true for an output, false for an
            // input.
            if (input || output)
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 13, 6, output, colour);
            break;

        case XIOTYPE_LOCAL_CONTROL:
            // The small triangle sits on the outer side of the bar.
            if (input)
            {
                // The two parts add up to the 13 units of the other glyphs. With at.x = 100 an
                // input has its bar at 100 and its triangle at 109; an output has the triangle at
                // 100 and the bar at 104.
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 9, 6, 0, colour);
                XDxfDocWriter::XwriteFillTriangle (stream, handle, { at.x + 9, at.y }, 4, 6, false, colour);
            }
            else if (output)
            {
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 4, 6, true, colour);
                XDxfDocWriter::XwriteFillRectangle (stream, handle, { at.x + 4, at.y }, 9, 6, 0, colour);
            }
            break;

        // Other types, the physical ones among them, get nothing here beyond what the base call
        // drew.
        default:
            break;
    }

    return true;
}

// Has to run before the factory is asked for one of these classes by name. Each creator ignores
// its XObjectExtra argument and returns a new, default-constructed object.
void XCompilableIO::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    factory.XregisterClass ("XCompilableIO",         [] (const XObjectExtra&) -> XBaseObject* { return new XCompilableIO(); });
    factory.XregisterClass ("XLocalAudioIO",         [] (const XObjectExtra&) -> XBaseObject* { return new XLocalAudioIO(); });
    factory.XregisterClass ("XLocalLogicIO",         [] (const XObjectExtra&) -> XBaseObject* { return new XLocalLogicIO(); });
    factory.XregisterClass ("XLocalControlIO",       [] (const XObjectExtra&) -> XBaseObject* { return new XLocalControlIO(); });
    factory.XregisterClass ("XCtlLogicIO",           [] (const XObjectExtra&) -> XBaseObject* { return new XCtlLogicIO(); });
    factory.XregisterClass ("XCtlNumericIO",         [] (const XObjectExtra&) -> XBaseObject* { return new XCtlNumericIO(); });
    factory.XregisterClass ("XCtlByteStreamIO",      [] (const XObjectExtra&) -> XBaseObject* { return new XCtlByteStreamIO(); });

    factory.XregisterClass ("XDSPPhysicalAudioIO",   [] (const XObjectExtra&) -> XBaseObject* { return new XDSPPhysicalAudioIO(); });
    factory.XregisterClass ("XDSPPhysicalLogicIO",   [] (const XObjectExtra&) -> XBaseObject* { return new XDSPPhysicalLogicIO(); });
    factory.XregisterClass ("XDSPPhysicalControlIO", [] (const XObjectExtra&) -> XBaseObject* { return new XDSPPhysicalControlIO(); });

    // Link classes are registered by class name, while the C_kind rows refer to links by number
    // and element name, so a change to one does not carry over to the other.
    factory.XregisterClass ("XCompilableLink",       [] (const XObjectExtra&) -> XBaseObject* { return new XCompilableLink(); });
    factory.XregisterClass ("XLocalAudioLink",       [] (const XObjectExtra&) -> XBaseObject* { return new XLocalAudioLink(); });
    factory.XregisterClass ("XLocalLogicLink",       [] (const XObjectExtra&) -> XBaseObject* { return new XLocalLogicLink(); });
    factory.XregisterClass ("XLocalControlLink",     [] (const XObjectExtra&) -> XBaseObject* { return new XLocalControlLink(); });
    factory.XregisterClass ("XCtlLogicLink",         [] (const XObjectExtra&) -> XBaseObject* { return new XCtlLogicLink(); });
    factory.XregisterClass ("XCtlNumericLink",       [] (const XObjectExtra&) -> XBaseObject* { return new XCtlNumericLink(); });
    factory.XregisterClass ("XCtlByteStreamLink",    [] (const XObjectExtra&) -> XBaseObject* { return new XCtlByteStreamLink(); });
}
