#pragma once

#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>

//==============================================================================
/**
    The IO point and wire kinds of the DSP and control-logic schematics. They
    differ from the base views only in how they look, except the physical
    points of the processor's IO cards, which take one wire at most and never
    a wire from another card.

    Message thread only.
*/

/** A point painted as a shape of its signal kind: the input, output and
    in-out shapes (paths of XGUIConstant, read when painting), coloured by the
    point's state: drop highlight, selected, linked, plain. */
class XGUIShapedIO : public XGUIIO
{
public:
    struct XShapes
    {
        juce::Path** in;
        juce::Path** out;
        juce::Path** inOut;
        const juce::Colour* connected;
        const juce::Colour* plain;
    };

    XGUIShapedIO (XComponent* model, const XShapes& shapes);

    void paint (juce::Graphics& g) override;

    /** The shape of point's direction among shapes; null without a point,
        for a direction none of the three, or before the shapes are made. */
    static const juce::Path* XshapeFor (const XShapes& shapes, const XIO* point);

private:
    const XShapes shapes;
};

//==============================================================================
/** The plain DSP point (500101): the base view. */
class XGUIDSPIO : public XGUIIO
{
public:
    using XGUIIO::XGUIIO;
};

class XGUIDSPLocalAudioIO : public XGUIShapedIO
{
public:
    explicit XGUIDSPLocalAudioIO (XComponent* model);
};

class XGUIDSPLocalLogicIO : public XGUIShapedIO
{
public:
    explicit XGUIDSPLocalLogicIO (XComponent* model);
};

class XGUIDSPLocalControlIO : public XGUIShapedIO
{
public:
    explicit XGUIDSPLocalControlIO (XComponent* model);
};

//==============================================================================
/**
    A point of a physical IO card: a labelled rectangle with a tooltip. It
    holds one wire at most, inputs and outputs alike, and is never wired to
    another physical IO card.
*/
class XGUIDSPPhysicalIO : public XGUIIO,
                          public juce::SettableTooltipClient
{
public:
    XGUIDSPPhysicalIO (XComponent* model, const juce::String& label, const juce::String& tooltip);
    ~XGUIDSPPhysicalIO() override;

    bool XisDropOkay (XIODescription* d) override;
    bool XisDropParentOkay (XBaseObject* sourceOwner, XBaseObject* targetOwner) override;
    void paint (juce::Graphics& g) override;

    const juce::String labelName;

    /** The outline of every physical point: 0.5 wide, mitered, butt ends. */
    static const juce::PathStrokeType C_strokeType;
};

class XGUIDSPPhysicalAudioIO : public XGUIDSPPhysicalIO
{
public:
    explicit XGUIDSPPhysicalAudioIO (XComponent* m) : XGUIDSPPhysicalIO (m, C_labelName, "Physical Audio I/O") {}
    static const juce::String C_labelName;      ///< "A"
};

class XGUIDSPPhysicalLogicIO : public XGUIDSPPhysicalIO
{
public:
    explicit XGUIDSPPhysicalLogicIO (XComponent* m) : XGUIDSPPhysicalIO (m, C_labelName, "Physical GPIO I/O") {}
    static const juce::String C_labelName;      ///< "G"
};

class XGUIDSPPhysicalControlIO : public XGUIDSPPhysicalIO
{
public:
    explicit XGUIDSPPhysicalControlIO (XComponent* m) : XGUIDSPPhysicalIO (m, C_labelName, "Physical GPIO Voltage I/O") {}
    static const juce::String C_labelName;      ///< "GC"
};

//==============================================================================
/** The control-logic point base (no paint of its own) and its three kinds. */
class XGUICTLIO : public XGUIIO
{
public:
    using XGUIIO::XGUIIO;
};

class XGUICTLLogicIO : public XGUIShapedIO
{
public:
    explicit XGUICTLLogicIO (XComponent* model);
};

class XGUICTLNumericIO : public XGUIShapedIO
{
public:
    explicit XGUICTLNumericIO (XComponent* model);
};

class XGUICTLByteStreamIO : public XGUIShapedIO
{
public:
    explicit XGUICTLByteStreamIO (XComponent* model);
};

//==============================================================================
/**
    A wire in a fixed colour: the colour while plain, orange and 4 pixels wide
    while selected with all its corners, red and 4 pixels wide while it shows
    a signal loop.
*/
class XGUIColouredLink : public XGUILink
{
public:
    XGUIColouredLink (XComponent* model, juce::Colour initial, juce::Colour plain);

    void XsetSelectState (bool state) override;
    void XshowLinkLoop (bool show) override;

private:
    const juce::Colour plainColour;
};

/** The plain DSP and control-logic wires (500201, 500250): the base view. */
class XGUIDSPLink : public XGUILink
{
public:
    using XGUILink::XGUILink;
};

class XGUICTLLink : public XGUILink
{
public:
    using XGUILink::XGUILink;
};

/** The local DSP wires of the three signal kinds. */
class XGUIDSPLocalLink : public XGUIColouredLink
{
public:
    explicit XGUIDSPLocalLink (XComponent* model);
};

/** The control-logic wires of the three signal kinds. */
class XGUICTLKindLink : public XGUIColouredLink
{
public:
    explicit XGUICTLKindLink (XComponent* model);
};

class XGUIDSPLocalAudioLink : public XGUIDSPLocalLink       { public: using XGUIDSPLocalLink::XGUIDSPLocalLink; };
class XGUIDSPLocalLogicLink : public XGUIDSPLocalLink       { public: using XGUIDSPLocalLink::XGUIDSPLocalLink; };
class XGUIDSPLocalControlLink : public XGUIDSPLocalLink     { public: using XGUIDSPLocalLink::XGUIDSPLocalLink; };
class XGUICTLLogicLink : public XGUICTLKindLink             { public: using XGUICTLKindLink::XGUICTLKindLink; };
class XGUICTLNumericLink : public XGUICTLKindLink           { public: using XGUICTLKindLink::XGUICTLKindLink; };
class XGUICTLByteStreamLink : public XGUICTLKindLink        { public: using XGUICTLKindLink::XGUICTLKindLink; };
