/*
 * Draws the ports of the system canvas, either as a filled signal shape or as a small plate with a
 * picture. The concrete port classes hold no drawing code: each constructor only hands its base a
 * table of shapes and colours or the address of a picture. The base's paint then follows those
 * pointers on every repaint and chooses the colour from the port's current state. Where no shape
 * can be found, painting falls back to the plain rounded rectangle of the base port.
 */
#include "XGUISystemIO.h"

#include <gui/twins/XGUIConstant.h>
#include <model/connectivity/XIO.h>

namespace
{
    using XGUISystemIOShapes = XGUISystemShapedIO::XShapes;

    // Entries are positional: input, output and in-out path, then the colour with a cable attached
    // and the colour without. Only addresses are stored, so these tables do not depend on the
    // shared constants being constructed first; the values are read at paint time.
    const XGUISystemIOShapes xGUISystemIOAudio { &XGUIConstant::C_audioInputPath, &XGUIConstant::C_audioOutputPath,
                                                 &XGUIConstant::C_audioInputOutputPath,
                                                 &XGUIConstant::C_systemIOConnectedColour, &XGUIConstant::C_systemIOColour };
    const XGUISystemIOShapes xGUISystemIOLogic { &XGUIConstant::C_logicInputPath, &XGUIConstant::C_logicOutputPath,
                                                 &XGUIConstant::C_logicInputOutputPath,
                                                 &XGUIConstant::C_systemIOConnectedColour, &XGUIConstant::C_systemIOColour };
    const XGUISystemIOShapes xGUISystemIOControl { &XGUIConstant::C_controlInputPath, &XGUIConstant::C_controlOutputPath,
                                                   &XGUIConstant::C_controlInputOutputPath,
                                                   &XGUIConstant::C_systemIOConnectedColour, &XGUIConstant::C_systemIOColour };
    // The network tables reuse the paths of their plain twins and differ only in the two colours,
    // so a changed audio path changes both kinds of audio port.
    const XGUISystemIOShapes xGUISystemIONetworkAudio { &XGUIConstant::C_audioInputPath, &XGUIConstant::C_audioOutputPath,
                                                        &XGUIConstant::C_audioInputOutputPath,
                                                        &XGUIConstant::C_networkIOConnectedColour, &XGUIConstant::C_networkIOColour };
    const XGUISystemIOShapes xGUISystemIONetworkLogic { &XGUIConstant::C_logicInputPath, &XGUIConstant::C_logicOutputPath,
                                                        &XGUIConstant::C_logicInputOutputPath,
                                                        &XGUIConstant::C_networkIOConnectedColour, &XGUIConstant::C_networkIOColour };
    const XGUISystemIOShapes xGUISystemIONetworkControl { &XGUIConstant::C_controlInputPath, &XGUIConstant::C_controlOutputPath,
                                                          &XGUIConstant::C_controlInputOutputPath,
                                                          &XGUIConstant::C_networkIOConnectedColour, &XGUIConstant::C_networkIOColour };
}

//==============================================================================
XGUISystemIO::XGUISystemIO (XComponent* m)
    : XGUIIO (m)
{
    // Every port kind gets its size here, and the rectangle is filled from these two values, so a
    // derived class that changes them also changes its plate.
    pointWidth = C_width;
    pointHeight = C_height;
}

juce::Colour XGUISystemIO::xdefaultColour() const
{
    return selected ? juce::Colour (0xFFFF0000u) : juce::Colour (0xFFFFFFFFu);
}

void XGUISystemIO::xpaintDefaultRectangle (juce::Graphics& g, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) pointWidth, (float) pointHeight, C_cornerSize);
}

void XGUISystemIO::paint (juce::Graphics& g)
{
    xpaintDefaultRectangle (g, xdefaultColour());
}

//==============================================================================
XGUISystemShapedIO::XGUISystemShapedIO (XComponent* m, const XShapes& s)
    : XGUISystemIO (m), shapes (s)
{
}

void XGUISystemShapedIO::paint (juce::Graphics& g)
{
    // Shapes are made when the shared constants are; before that (or for a
    // point of no known direction) the port still shows where it is.
    const auto* shape = XGUIShapedIO::XshapeFor (shapes, XgetIOModel());

    if (shape == nullptr)
        return xpaintDefaultRectangle (g, xdefaultColour());

    // Both colours go in and the base class picks by state, so hover and selection colours are
    // decided in one place for shapes and plates alike.
    g.setColour (xpointColour (*shapes.connected, *shapes.plain));
    g.fillPath (*shape);
}

//==============================================================================
XGUISystemPlateIO::XGUISystemPlateIO (XComponent* m, const juce::Image* p)
    : XGUISystemIO (m), picture (p)
{
}

void XGUISystemPlateIO::paint (juce::Graphics& g)
{
    // Without a model there is no plate, but the picture below is still drawn.
    if (XgetIOModel() != nullptr)
        xpaintDefaultRectangle (g, xpointColour (XGUIConstant::C_ethernetIOConnectedColour, XGUIConstant::C_ethernetIOColour));

    // Images take the context's opacity, which the translucent plate colour set.
    if (picture != nullptr && picture->isValid())
    {
        g.setOpacity (1.0f);
        // Drawn unscaled, 2 pixels in from the left: of the 15 by 10 point, 13 by 10 pixels remain
        // for the picture, and the component's bounds clip the rest.
        g.drawImageAt (*picture, 2, 0);
    }
}

//==============================================================================
XGUISystemAudioIO::XGUISystemAudioIO (XComponent* m)                   : XGUISystemShapedIO (m, xGUISystemIOAudio) {}
XGUISystemLogicIO::XGUISystemLogicIO (XComponent* m)                   : XGUISystemShapedIO (m, xGUISystemIOLogic) {}
XGUISystemControlIO::XGUISystemControlIO (XComponent* m)               : XGUISystemShapedIO (m, xGUISystemIOControl) {}
XGUISystemNetworkAudioIO::XGUISystemNetworkAudioIO (XComponent* m)     : XGUISystemShapedIO (m, xGUISystemIONetworkAudio) {}
XGUISystemNetworkLogicIO::XGUISystemNetworkLogicIO (XComponent* m)     : XGUISystemShapedIO (m, xGUISystemIONetworkLogic) {}
XGUISystemNetworkControlIO::XGUISystemNetworkControlIO (XComponent* m) : XGUISystemShapedIO (m, xGUISystemIONetworkControl) {}
// The plate kinds differ only in their picture; the plate itself takes the Ethernet colours for
// all of them.
XGUISystemEthernetIO::XGUISystemEthernetIO (XComponent* m)             : XGUISystemPlateIO (m, &XGUIConstant::C_interfaceIOImageData) {}
XGUISystemPotIO::XGUISystemPotIO (XComponent* m)                       : XGUISystemPlateIO (m, &XGUIConstant::C_potIOImageData) {}
XGUISystemUSBIO::XGUISystemUSBIO (XComponent* m)                       : XGUISystemPlateIO (m, &XGUIConstant::C_usbIOImageData) {}
XGUISystemRS232IO::XGUISystemRS232IO (XComponent* m)                   : XGUISystemPlateIO (m, &XGUIConstant::C_rs232IOImageData) {}
XGUISystemRS485IO::XGUISystemRS485IO (XComponent* m)                   : XGUISystemPlateIO (m, &XGUIConstant::C_rs485IOImageData) {}
