#pragma once

#include <gui/twins/XGUILink.h>

#include <memory>

//==============================================================================
/**
    A cable of the system canvas (XSystemLink): a wire in the cable's colour,
    with a small yellow label beside its start that names the cable's type
    and identifier.

    The label lives on the editor's canvas, not on the cable, so it stays
    readable above the blocks; it exists only while there is something to
    say. A selected cable is drawn orange and 4 pixels wide.

    Message thread only.
*/
class XGUISystemLink : public XGUILink
{
public:
    explicit XGUISystemLink (XComponent* model);

    /** Takes the label off the canvas. */
    ~XGUISystemLink() override;

    void XinstantiateGUIChildObject() override;

    /** The wire's part, then the label text and the colour from the cable. */
    void XobtainDataFromModel() override;

    void XsetSelectState (bool state) override;
    void XshowLinkLoop (bool show) override;

    /** Redraws the wire, then places the label. */
    void XupdatePathPosition() override;

    /** Makes, updates, places or removes the label on the editor's canvas. */
    void xupdateCableLabel();

    /** The label's text of a cable: type, " ID:" and identifier, or either alone. */
    static juce::String XcableLabelText (const juce::String& type, const juce::String& id);

    /** The label's width: 5 pixels per UTF-8 byte of text, plus 8. */
    static int XcableLabelWidth (const juce::String& text);

    /** The label's x: right of the start unless the route first turns back
        to the left (or straight down), never left of 0. */
    static int XcableLabelX (int startX, int labelWidth, bool hasCorner, int firstCornerX);

    //==============================================================================
    juce::Colour defaultColour;
    juce::Colour cableColour;
    juce::String labelText;
    std::unique_ptr<juce::Label> cableLabel;

    static constexpr int C_labelHeight = 9;

private:
    /** The stroke a selection or a model read leaves. */
    void xapplyStroke();

    JUCE_DECLARE_NON_COPYABLE (XGUISystemLink)
};

/** The network cables (Dante audio, network control and logic): dark grey by default. */
class XGUISystemNetworkLink : public XGUISystemLink
{
public:
    explicit XGUISystemNetworkLink (XComponent* model);
};
