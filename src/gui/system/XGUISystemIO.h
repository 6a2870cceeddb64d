#pragma once

#include <gui/schematic/XGUISchematicPoints.h>

//==============================================================================
/**
    The ports of the system canvas: one view kind per port kind of the system
    models (XSystemIO and its kinds). They wire like any point (XGUIIO); what
    they add is their look.

    The shape kinds (audio, logic, control and their network twins) fill the
    input, output or in-out shape of their signal; the plate kinds (Ethernet,
    potentiometer, USB, RS232, RS485) fill a small rounded plate and put their
    picture on it. The colour says the state: red while an acceptable wire
    drag hovers, orange while selected, the kind's solid colour while a cable
    is attached, its translucent colour otherwise.

    All are 15 by 10 pixels. Message thread only.
*/
class XGUISystemIO : public XGUIIO
{
public:
    explicit XGUISystemIO (XComponent* model);

    /** The plain port: a white rounded rectangle, red while selected. */
    void paint (juce::Graphics& g) override;

    /** The rounded rectangle of the whole point in colour. */
    void xpaintDefaultRectangle (juce::Graphics& g, juce::Colour colour);

    /** White, or red while selected. */
    juce::Colour xdefaultColour() const;

    static constexpr int C_width = 15;
    static constexpr int C_height = 10;
    static constexpr float C_cornerSize = 2.0f;
};

//==============================================================================
/** A port drawn as the shape of its signal and direction. */
class XGUISystemShapedIO : public XGUISystemIO
{
public:
    /** The three shapes and two colours of a kind, as the schematic points have them. */
    using XShapes = XGUIShapedIO::XShapes;

    XGUISystemShapedIO (XComponent* model, const XShapes& shapes);

    void paint (juce::Graphics& g) override;

private:
    const XShapes shapes;
};

/** A port drawn as a coloured plate carrying a small picture. */
class XGUISystemPlateIO : public XGUISystemIO
{
public:
    XGUISystemPlateIO (XComponent* model, const juce::Image* picture);

    void paint (juce::Graphics& g) override;

private:
    const juce::Image* picture;
};

//==============================================================================
class XGUISystemAudioIO : public XGUISystemShapedIO          { public: explicit XGUISystemAudioIO (XComponent* model); };
class XGUISystemLogicIO : public XGUISystemShapedIO          { public: explicit XGUISystemLogicIO (XComponent* model); };
class XGUISystemControlIO : public XGUISystemShapedIO        { public: explicit XGUISystemControlIO (XComponent* model); };
class XGUISystemNetworkAudioIO : public XGUISystemShapedIO   { public: explicit XGUISystemNetworkAudioIO (XComponent* model); };
class XGUISystemNetworkLogicIO : public XGUISystemShapedIO   { public: explicit XGUISystemNetworkLogicIO (XComponent* model); };
class XGUISystemNetworkControlIO : public XGUISystemShapedIO { public: explicit XGUISystemNetworkControlIO (XComponent* model); };
class XGUISystemEthernetIO : public XGUISystemPlateIO        { public: explicit XGUISystemEthernetIO (XComponent* model); };
class XGUISystemPotIO : public XGUISystemPlateIO             { public: explicit XGUISystemPotIO (XComponent* model); };
class XGUISystemUSBIO : public XGUISystemPlateIO             { public: explicit XGUISystemUSBIO (XComponent* model); };
class XGUISystemRS232IO : public XGUISystemPlateIO           { public: explicit XGUISystemRS232IO (XComponent* model); };
class XGUISystemRS485IO : public XGUISystemPlateIO           { public: explicit XGUISystemRS485IO (XComponent* model); };
