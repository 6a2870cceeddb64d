/*
 * Paints the schematics' points and wires and decides which wires a physical card's point accepts.
 * The shaped point kinds share one paint and differ in the table of paths and colours their
 * constructor passes on; a point without a usable shape shows as a red box. Physical points paint
 * a labelled shape instead and answer two drop questions, one about the points and one about their
 * owners. Coloured wires have a single stroke, which selection and loop display both rewrite.
 */
#include "XGUISchematicPoints.h"

#include <gui/twins/XGUIConstant.h>
#include <model/connectivity/XIO.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

const juce::PathStrokeType XGUIDSPPhysicalIO::C_strokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
// The constructors in the header copy these texts into labelName, so no physical point may be
// created during the static initialisation of another source file, when they may still be empty.
const juce::String XGUIDSPPhysicalAudioIO::C_labelName ("A");
const juce::String XGUIDSPPhysicalLogicIO::C_labelName ("G");
const juce::String XGUIDSPPhysicalControlIO::C_labelName ("GC");

namespace
{
    using XGUISchematicShapes = XGUIShapedIO::XShapes;

    // The tables hold the addresses of the path pointers, not the paths, so a path made after this
    // table is still found when painting. Entries follow the field order of XShapes; the two
    // colours have the same type, so swapping them would compile and show linked points as plain.
    const XGUISchematicShapes xGUISchematicAudio { &XGUIConstant::C_audioInputPath, &XGUIConstant::C_audioOutputPath,
                                                   &XGUIConstant::C_audioInputOutputPath,
                                                   &XGUIConstant::C_localIOConnectedColour, &XGUIConstant::C_localIOColour };
    const XGUISchematicShapes xGUISchematicLogic { &XGUIConstant::C_logicInputPath, &XGUIConstant::C_logicOutputPath,
                                                   &XGUIConstant::C_logicInputOutputPath,
                                                   &XGUIConstant::C_localIOConnectedColour, &XGUIConstant::C_localIOColour };
    const XGUISchematicShapes xGUISchematicControl { &XGUIConstant::C_controlInputPath, &XGUIConstant::C_controlOutputPath,
                                                     &XGUIConstant::C_controlInputOutputPath,
                                                     &XGUIConstant::C_localIOConnectedColour, &XGUIConstant::C_localIOColour };
    // Control-logic points share the linked colour with the local ones and differ in the plain
    // colour; this table even uses the same paths as the local logic table.
    const XGUISchematicShapes xGUISchematicCTLLogic { &XGUIConstant::C_logicInputPath, &XGUIConstant::C_logicOutputPath,
                                                      &XGUIConstant::C_logicInputOutputPath,
                                                      &XGUIConstant::C_localIOConnectedColour, &XGUIConstant::C_ctlIOColour };
    const XGUISchematicShapes xGUISchematicCTLNumeric { &XGUIConstant::C_numericInputPath, &XGUIConstant::C_numericOutputPath,
                                                        &XGUIConstant::C_numericInputOutputPath,
                                                        &XGUIConstant::C_localIOConnectedColour, &XGUIConstant::C_ctlIOColour };
    const XGUISchematicShapes xGUISchematicCTLByteStream { &XGUIConstant::C_byteStreamInputPath, &XGUIConstant::C_byteStreamOutputPath,
                                                           &XGUIConstant::C_byteStreamInputOutputPath,
                                                           &XGUIConstant::C_localIOConnectedColour, &XGUIConstant::C_ctlIOColour };

    // Makes a missing model, direction or path visible at the point's place, where painting
    // nothing would hide the point.
    void xGUISchematicRedBox (juce::Graphics& g, const XGUIIO& point)
    {
        g.setColour (juce::Colour (0xFFFF0000u));
        g.fillRect (0, 0, point.pointWidth, point.pointHeight);
    }

    /** Every point kind here is 15 by 10, the base size. */
    void xGUISchematicSize (XGUIIO& point)
    {
        point.pointWidth = 15;
        point.pointHeight = 10;
    }
}

//==============================================================================
XGUIShapedIO::XGUIShapedIO (XComponent* m, const XShapes& s)
    : XGUIIO (m), shapes (s)
{
    // Size is set in the body because the two fields belong to the base class and cannot stand in
    // this initialiser list.
    xGUISchematicSize (*this);
}

// The table's pointers are followed at the time of the call, so the result may be null even for a
// known direction. Callers have to test it before drawing.
const juce::Path* XGUIShapedIO::XshapeFor (const XShapes& shapes, const XIO* point)
{
    if (point == nullptr)
        return nullptr;

    if (point->ioInOut == XIO_INPUT)        return *shapes.in;
    if (point->ioInOut == XIO_OUTPUT)       return *shapes.out;
    if (point->ioInOut == XIO_INOUT)        return *shapes.inOut;

    return nullptr;
}

void XGUIShapedIO::paint (juce::Graphics& g)
{
    const auto* shape = XshapeFor (shapes, XgetIOModel());

    if (shape == nullptr)
        return xGUISchematicRedBox (g, *this);

    // Both colours are handed over and xpointColour picks by the point's state; the table supplies
    // just the linked and the plain one.
    g.setColour (xpointColour (*shapes.connected, *shapes.plain));
    g.fillPath (*shape);
}

XGUIDSPLocalAudioIO::XGUIDSPLocalAudioIO (XComponent* m)     : XGUIShapedIO (m, xGUISchematicAudio) {}
XGUIDSPLocalLogicIO::XGUIDSPLocalLogicIO (XComponent* m)     : XGUIShapedIO (m, xGUISchematicLogic) {}
XGUIDSPLocalControlIO::XGUIDSPLocalControlIO (XComponent* m) : XGUIShapedIO (m, xGUISchematicControl) {}
XGUICTLLogicIO::XGUICTLLogicIO (XComponent* m)               : XGUIShapedIO (m, xGUISchematicCTLLogic) {}
XGUICTLNumericIO::XGUICTLNumericIO (XComponent* m)           : XGUIShapedIO (m, xGUISchematicCTLNumeric) {}
XGUICTLByteStreamIO::XGUICTLByteStreamIO (XComponent* m)     : XGUIShapedIO (m, xGUISchematicCTLByteStream) {}

//==============================================================================
XGUIDSPPhysicalIO::XGUIDSPPhysicalIO (XComponent* m, const juce::String& label, const juce::String& tooltip)
    : XGUIIO (m), labelName (label)
{
    xGUISchematicSize (*this);
    setTooltip (tooltip);
}

XGUIDSPPhysicalIO::~XGUIDSPPhysicalIO()
{
    setTooltip ({});
}

// Judges the two points alone; their owners are judged in XisDropParentOkay. A point that already
// has a wire refuses here, which keeps it to one wire, and so does one of another signal type.
bool XGUIDSPPhysicalIO::XisDropOkay (XIODescription* d)
{
    auto* point = XgetIOModel();

    if (point == nullptr || d == nullptr || point->ioConnected || d->ioType != point->ioPointType)
        return false;

    // Opposite directions match, and an in-out partner fits both. An input point takes an output
    // or in-out description but refuses another input.
    if (behaviour == XIO_INPUT)
        return d->behaviour == XIO_OUTPUT || d->behaviour == XIO_INOUT;

    if (behaviour == XIO_OUTPUT)
        return d->behaviour == XIO_INPUT || d->behaviour == XIO_INOUT;

    // A point whose own behaviour is neither input nor output accepts nothing.
    return false;
}

bool XGUIDSPPhysicalIO::XisDropParentOkay (XBaseObject* sourceOwner, XBaseObject* targetOwner)
{
    // Comes first, so two null owners count as the same owner and are refused, while a single null
    // owner passes the next test.
    if (sourceOwner == targetOwner)
        return false;

    // A source that is no physical card may go to any other owner. From here on the source is a
    // card, so the target decides: card to module is accepted, card to card refused.
    if (sourceOwner == nullptr || targetOwner == nullptr
        || dynamic_cast<XDSPPhysicalIOCardComponent*> (sourceOwner) == nullptr)
        return true;

    return dynamic_cast<XDSPPhysicalIOCardComponent*> (targetOwner) == nullptr;
}

void XGUIDSPPhysicalIO::paint (juce::Graphics& g)
{
    auto* point = XgetIOModel();
    // Input points get the input shape; all other directions, in-out included, get the output
    // shape.
    const juce::Path* shape = point == nullptr ? nullptr
                            : (point->ioInOut == XIO_INPUT ? XGUIConstant::C_physicalInputPath : XGUIConstant::C_physicalOutputPath);

    if (shape == nullptr)
        return xGUISchematicRedBox (g, *this);

    // Fill, outline and letters go on in this order, since each would otherwise be covered by the
    // one before it.
    g.setColour (xpointColour (XGUIConstant::C_physicalIOConnectedColour, XGUIConstant::C_physicalIOColour));
    g.fillPath (*shape);
    g.setColour (juce::Colour (0xFF000000u));
    g.strokePath (*shape, C_strokeType);
    g.setColour (juce::Colour (0xFFD3D3D3u));
    g.setFont (juce::Font (10.0f));
    // The text area leaves out 2 pixels at the right of an input and 1 at the left of an output.
    // In a point 15 wide the label is thus centred at 6.5 or at 8.
    const auto area = point->ioInOut == XIO_INPUT ? juce::Rectangle<int> (0, 0, 13, 8) : juce::Rectangle<int> (1, 0, 14, 8);
    g.drawText (labelName, area, juce::Justification::centred, true);
}

//==============================================================================
XGUIColouredLink::XGUIColouredLink (XComponent* m, juce::Colour initial, juce::Colour plain)
    : XGUILink (m), plainColour (plain)
{
    // Sets the colour for the time until the first state change; plainColour takes over from then
    // on.
    setStrokeFill (juce::FillType (initial));
}

void XGUIColouredLink::XsetSelectState (bool state)
{
    // When the base reports nothing to apply, the stroke stays as it is, a loop display included.
    if (! xapplySelectState (state))
        return;

    // A wire selected without all its corners keeps the plain look.
    if (wholeSelected && selected)
        xsetStroke (XGUIConstant::C_highlightedLinkColour, 4.0f);
    else
        xsetStroke (plainColour, 1.0f);
}

void XGUIColouredLink::XshowLinkLoop (bool show)
{
    // Writes the same stroke as XsetSelectState without looking at the selection, so the later of
    // the two calls decides the look.
    xsetStroke (show ? juce::Colour (0xFFFF0000u) : plainColour, show ? 4.0f : 1.0f);
}

XGUIDSPLocalLink::XGUIDSPLocalLink (XComponent* m)
    : XGUIColouredLink (m, XGUIConstant::C_localLinkColour, XGUIConstant::C_localLinkColour)
{
}

XGUICTLKindLink::XGUICTLKindLink (XComponent* m)
    : XGUIColouredLink (m, XGUIConstant::C_localLinkColour, XGUIConstant::C_ctlLinkColour)
{
}
