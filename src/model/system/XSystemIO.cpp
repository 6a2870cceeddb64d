/*
 * Holds the fixed records of the system view's port kinds, draws their marks and gives the object
 * factory the creators for ports, cables and the system component. A kind's constructor hands its
 * C_kind record to XKindedPoint and, where it has a mark, the mark to XSystemIO, so one shared
 * drawing method works from stored settings without an override per kind. Two kinds add behaviour:
 * the network audio port saves a Dante index and follows its input cable back to the source port,
 * and the Dante detail port carries view state and refuses cloning.
 */
#include "XSystemIO.h"

#include "XSystemComponent.h"
#include "XSystemDrawing.h"
#include "XSystemLink.h"

#include <model/component/XComponentXML.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/devices/XBaseDevice.h>
#include <base/core/XObjectFactory.h>
#include <base/core/XLogger.h>

namespace
{
    constexpr const char* systemIOAddFailure = "::XloadXML: Error Adding OLD Link.";
}

// In each record the first text equals the name the class is registered under in XregisterClasses,
// and the "_LNK" text equals the one the matching cable class passes to XNamedLink in
// XSystemLink.h. Change either text in both places, or ports and their stored cables no longer
// agree.
const XIO::XPointKind XSystemNetworkAudioIO::C_kind { "XSystemNetworkAudioIO", XIOTYPE_NETWORK_AUDIO, 290002, "NA", "NA_LNK", true, systemIOAddFailure };
const XIO::XPointKind XSystemNetworkLogicIO::C_kind { "XSystemNetworkLogicIO", XIOTYPE_NETWORK_LOGIC, 290003, "NL", "NL_LNK", true, systemIOAddFailure };
const XIO::XPointKind XSystemAudioIO::C_kind { "XSystemAudioIO", XIOTYPE_SYSTEM_AUDIO, 290004, "SA", "SA_LNK", false, systemIOAddFailure };
const XIO::XPointKind XSystemLogicIO::C_kind { "XSystemLogicIO", XIOTYPE_SYSTEM_LOGIC, 290005, "SL", "SL_LNK", false, systemIOAddFailure };
const XIO::XPointKind XSystemNetworkControlIO::C_kind { "XSystemNetworkControlIO", XIOTYPE_NETWORK_CONTROL, 290007, "NC", "NC_LNK", true, systemIOAddFailure };
const XIO::XPointKind XSystemControlIO::C_kind { "XSystemControlIO", XIOTYPE_SYSTEM_CONTROL, 290008, "SC", "SC_LNK", false, systemIOAddFailure };
const XIO::XPointKind XSystemEthernetIO::C_kind { "XSystemEthernetIO", XIOTYPE_ETHERNET, 290009, "SE", "SE_LNK", false, systemIOAddFailure };
const XIO::XPointKind XSystemRS232IO::C_kind { "XSystemRS232IO", XIOTYPE_RS232, 290010, "S232", "S232_LNK", false, systemIOAddFailure };
const XIO::XPointKind XSystemRS485IO::C_kind { "XSystemRS485IO", XIOTYPE_RS485, 290011, "S485", "S485_LNK", false, systemIOAddFailure };
const XIO::XPointKind XSystemPotIO::C_kind { "XSystemPotIO", XIOTYPE_POT, 290012, "SPOT", "SPOT_LNK", false, systemIOAddFailure };
// The one kind with its own failure text; the other eleven share systemIOAddFailure.
const XIO::XPointKind XSystemDanteConnectionDetailIO::C_kind { "XSystemDanteConnectionDetailIO", XIOTYPE_DANTE_DETAIL, 290013, "DD", "DD_LNK", false, "::XloadXML: Error Adding Link." };
const XIO::XPointKind XSystemUSBIO::C_kind { "XSystemUSBIO", XIOTYPE_USB, 290017, "SUSB", "SUSB_LNK", false, systemIOAddFailure };

// Loading and saving share this tag, so the two cannot drift apart.
const juce::String XSystemNetworkAudioIO::C_danteIndexTag (XComponentXML::XmakeTag ("DANTE_IDX"));

//==============================================================================
void XSystemNetworkAudioIO::XobjectInitialize()
{
    danteIndex = 0;
    XKindedPoint::XobjectInitialize();
}

bool XSystemNetworkAudioIO::XloadXMLAttribute (juce::XmlElement* element)
{
    XKindedPoint::XloadXMLAttribute (element);
    // An absent attribute reads as 0, which is what lets the save leave a zero index out: 3 is
    // written and read back, 0 is not written and still comes back as 0.
    danteIndex = XComponentXML::XreadInt (element, C_danteIndexTag, 0);
    return true;
}

bool XSystemNetworkAudioIO::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The order matters: if the point's own attributes fail, the index is not attempted. An index
    // of 0 counts as success without a write.
    return XKindedPoint::XupdateXMLAttribute (stream, second, third)
        && (danteIndex == 0 || XComponentXML::XwriteInt (stream, C_danteIndexTag, danteIndex));
}

// Walks from this input to its cable, to the component at the cable's source, to the port there
// and to the device owning that port. A step that finds nothing, or an object of another type,
// ends the walk.
void XSystemNetworkAudioIO::XgetConnectedDanteSourceInfo (juce::String& deviceName, juce::String& channelName)
{
    // Cleared first, so that each early return below leaves both results empty instead of holding
    // the caller's old texts.
    deviceName = {};
    channelName = {};

    // A dynamic_cast of null is null, so an input without a cable, a cable of another kind and a
    // port that is not an input all end in the same return.
    auto* cable = ioInOut == XIO_INPUT ? dynamic_cast<XSystemNetworkAudioLink*> (ioInputLink) : nullptr;

    if (cable == nullptr)
        return;

    auto* source = dynamic_cast<XConnectivityComponent*> (cable->sourceComponent);

    if (source == nullptr)
        return;

    // The cable's behaviour decides which list its source index refers to. Only an output-to-input
    // cable starts in outputPoints; for the others linkSourceOutIndex counts in inputPoints,
    // despite its name.
    auto& points = cable->linkBehavior != XLINK_OUTPUT_TO_INPUT ? source->inputPoints : source->outputPoints;

    // getUnchecked below does no range check of its own. With 4 points, 0 to 3 pass, while -1 and
    // 4 leave both names empty.
    if (! juce::isPositiveAndBelow (cable->linkSourceOutIndex, points.size()))
        return;

    auto* sourcePoint = dynamic_cast<XSystemNetworkAudioIO*> (points.getUnchecked (cable->linkSourceOutIndex));
    // A source port of another kind leaves device null too, so the single test below covers both
    // casts and sourcePoint may be used after it.
    auto* device = sourcePoint != nullptr ? dynamic_cast<XBaseDevice*> (sourcePoint->owner) : nullptr;

    if (device == nullptr)
        return;

    if (device->mappedPhysicalDevice != nullptr)
        deviceName = device->mappedPhysicalDevice->XgetDanteDeviceName();

    // The channel is named even for an unbound device: the push then clears
    // the subscription because of the empty device name alone.
    channelName = sourcePoint->XgetDisplayLabel();
}

//==============================================================================
void XSystemDanteConnectionDetailIO::XobjectInitialize()
{
    highlight = 0;
    pendingLinkX = -1;
    XKindedPoint::XobjectInitialize();
    // Set after the base initialisation, so the port ends up non-editable whatever value that
    // leaves in the flag.
    nonEditable = true;
}

void XSystemDanteConnectionDetailIO::XobjectClone (XBaseObject*, bool)
{
    // The base clone is deliberately not called: the target stays exactly as it was, and the error
    // log is the only sign of the attempt.
    XLogger::Xlog (XLOG_ERROR, "XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for Dante Connection Detail IO!");
}

//==============================================================================
bool XSystemIO::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                                    juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    // The caller's colour goes to the label only; the mark picks its own below.
    XIO::XprintDXFAttribute (stream, position, extent, handle, colour);

    // Without a position there is nowhere to put a mark, and a labelOnly port has none. Both still
    // count as success.
    if (stream == nullptr || position == nullptr || portMark == XPortMark::labelOnly)
        return true;

    constexpr int height = 6;
    const auto p = *position;
    // Two independent choices: the kind selects the palette and the connection the shade. A
    // connected network port gets 0x202020, an unconnected ordinary one 0x8F8FD1. Image marks do
    // not use the result.
    const auto markColour = networkMarkColours ? (ioConnected ? C_networkConnectedColour : C_networkUnconnectedColour)
                                               : (ioConnected ? C_connectedColour : C_unconnectedColour);

    switch (portMark)
    {
        case XPortMark::rectangle:
            XDxfDocWriter::XwriteFillRectangle (stream, handle, p, 13, height, 0, markColour);
            break;

        case XPortMark::triangle:
            // An in-out port matches neither direction, so it keeps its label and gets no
            // triangle.
            if (ioInOut == XIO_INPUT || ioInOut == XIO_OUTPUT)
                XDxfDocWriter::XwriteFillTriangle (stream, handle, p, 13, height, ioInOut == XIO_OUTPUT, markColour);
            break;

        case XPortMark::arrow:
            if (ioInOut == XIO_OUTPUT)
            {
                // The two parts together fill the 13 units of the other marks. At x = 100 the
                // triangle starts at 100 and the rectangle at 104, ending at 113. Changing one
                // width means changing the other part's offset as well.
                XDxfDocWriter::XwriteFillTriangle (stream, handle, p, 4, height, true, markColour);
                XDxfDocWriter::XwriteFillRectangle (stream, handle, { p.x + 4, p.y }, 9, height, 0, markColour);
            }
            else if (ioInOut == XIO_INPUT)
            {
                // Mirrored for an input: at x = 100 the rectangle starts at 100 and the triangle
                // at 109.
                XDxfDocWriter::XwriteFillRectangle (stream, handle, p, 9, height, 0, markColour);
                XDxfDocWriter::XwriteFillTriangle (stream, handle, { p.x + 9, p.y }, 4, height, false, markColour);
            }
            break;

        case XPortMark::image:
            // Only the width is given; the height of 6 does not apply here. The name is the
            // embedded resource set by the kind's constructor.
            XSystemDrawing::XwriteImage (stream, handle, markImageName, p, 13);
            break;

        // Already handled by the early return; listed so that the switch names each value of
        // XPortMark.
        case XPortMark::labelOnly:
            break;
    }

    return true;
}

//==============================================================================
void XSystemIO::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    // Each creator ignores its argument and returns a new object, keeping no pointer to it. A new
    // port kind needs its line here besides its C_kind record.
    factory.XregisterClass ("XSystemIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemIO(); });
    factory.XregisterClass ("XSystemNetworkAudioIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemNetworkAudioIO(); });
    factory.XregisterClass ("XSystemNetworkLogicIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemNetworkLogicIO(); });
    factory.XregisterClass ("XSystemAudioIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemAudioIO(); });
    factory.XregisterClass ("XSystemLogicIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemLogicIO(); });
    factory.XregisterClass ("XSystemNetworkControlIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemNetworkControlIO(); });
    factory.XregisterClass ("XSystemControlIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemControlIO(); });
    factory.XregisterClass ("XSystemEthernetIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemEthernetIO(); });
    factory.XregisterClass ("XSystemRS232IO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemRS232IO(); });
    factory.XregisterClass ("XSystemRS485IO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemRS485IO(); });
    factory.XregisterClass ("XSystemPotIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemPotIO(); });
    factory.XregisterClass ("XSystemDanteConnectionDetailIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemDanteConnectionDetailIO(); });
    factory.XregisterClass ("XSystemUSBIO", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemUSBIO(); });

    // The cables follow the order of the ports above, one cable class per port class, which makes
    // a forgotten pair easy to spot.
    factory.XregisterClass ("XSystemLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemLink(); });
    factory.XregisterClass ("XSystemNetworkAudioLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemNetworkAudioLink(); });
    factory.XregisterClass ("XSystemNetworkLogicLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemNetworkLogicLink(); });
    factory.XregisterClass ("XSystemAudioLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemAudioLink(); });
    factory.XregisterClass ("XSystemLogicLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemLogicLink(); });
    factory.XregisterClass ("XSystemNetworkControlLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemNetworkControlLink(); });
    factory.XregisterClass ("XSystemControlLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemControlLink(); });
    factory.XregisterClass ("XSystemEthernetLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemEthernetLink(); });
    factory.XregisterClass ("XSystemRS232Link", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemRS232Link(); });
    factory.XregisterClass ("XSystemRS485Link", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemRS485Link(); });
    factory.XregisterClass ("XSystemPotLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemPotLink(); });
    factory.XregisterClass ("XSystemDanteConnectionDetailLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemDanteConnectionDetailLink(); });
    factory.XregisterClass ("XSystemUSBLink", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemUSBLink(); });

    factory.XregisterClass ("XSystemComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XSystemComponent(); });
}
