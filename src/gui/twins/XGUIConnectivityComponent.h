#pragma once

#include "XCanvasPainting.h"
#include "XGUIIOListener.h"
#include "XGUINamedComponent.h"
#include "XGUIRoutingScope.h"

#include <model/connectivity/KavrelConnectivityTypes.h>
#include <model/connectivity/XBlockLayout.h>

class XGUIIO;

//==============================================================================
/**
    The twin of a block with IO points (XConnectivityComponent): a named twin
    that owns one point view (XGUIIO) per model point, in an input array (which
    also holds the in-out points) and an output array, places them along the
    chosen sides of the block, paints their labels and keeps the arrays in step
    with the model's point lists.

    Side codes: 0 no points, 1 top, 2 bottom, 3 left, 4 right, 5 grid (inputs
    as rows across the block, outputs as columns down it). The pitch between
    points is 10 pixels with point style 0 and 13 with any other style.

    Selecting the block selects its points, a rubber band catches points and
    wires too, the points hide while the block moves, and every request of a
    point goes on to the block's display. The block also holds the channel
    finders and anchors the wire router uses.

    At most 256 points a side are shown; a model with more is refused (logged)
    and shows none on that side.

    Message thread only.
*/
class XGUIConnectivityComponent : public XGUINamedComponent,
                                  public XGUIIOListener,
                                  public XRoutingBlock
{
public:
    explicit XGUIConnectivityComponent (XComponent* model);

    /** Deletes every point view. */
    ~XGUIConnectivityComponent() override;

    //==============================================================================
    /** Makes the point views of the model's points (not yet children), the
        minimum size, then the sizable initialisation; labels white. */
    void XobjectInitialize() override;

    /** Makes the point views children and shows their wires; lays out. */
    void XinstantiateGUIChildObject() override;

    /** Takes the point views (and their wires) off; the views stay. */
    void XunInstantiateGUIChildObject() override;

    void XrefreshGUIObject() override;
    void XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing) override;
    void XsetSelectState (bool state) override;
    bool XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XupdateToDataModel() override;

    /** Rebuilds the point arrays when the model's lists changed, then the
        geometry; re-anchors the wires of the points kept. */
    void XobtainDataFromModel() override;

    /** Every point view lets go of its wires. */
    void XdisconnectGUIComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The port labels as paint draws them, inputs first, in the shared
        font of XgetPortLabelFont. */
    XDrawnTexts XgetDrawnTexts() const override;

    /** The font every port label of the block is drawn in: the small font,
        or, where a label would not fit its place beside its point, the
        largest smaller one at which every label fits, down to
        C_leastPortLabelHeight; a label too long even then loses its end to
        an ellipsis. */
    juce::Font XgetPortLabelFont() const;

    /** The least height a port label is drawn at, in pixels: about the
        height below which the figures of "Out 16" no longer read. */
    static constexpr float C_leastPortLabelHeight = 9.0f;

    //==============================================================================
    void XguiIOStartSelectRequestHandler() override;
    void XguiIOEndSelectRequestHandler() override;
    void XguiIODeSelectRequestHandler (XBaseObject* point) override;
    void XguiIOSingleSelectRequestHandler (XBaseObject* point) override;
    void XguiIOMultipleSelectRequestHandler (XBaseObject* point) override;
    void XguiIOToggleSelectRequestHandler (XBaseObject* point) override;
    void XguiIOClearLinkSelectionHandler (XBaseObject* link) override;
    void XguiIODanteConnectionSelectRequestHandler (XBaseObject* point, int a, int b) override;
    void XguiIODanteLocateIOObjectRequestHandler (XBaseObject* point, int a, int b, XBaseObject*& found) override;

    //==============================================================================
    /** Brings points (the input array for behaviour 0 and 2, else the output
        array) in step with the model's first count points of that direction;
        every view kept is appended to reused, rebuilt set when anything
        changed. False when the model's list is short or holds a null. */
    virtual bool xreConstructIOPoints (KavrelIOBehavior behaviour, int count, juce::Array<XGUIIO*>& points,
                                       juce::Array<XGUIIO*>& reused, bool& rebuilt);

    /** Stores view at index (appends when the array is shorter; index < 0
        only registers) and listens to it. */
    void xaddInputPoints (int index, XGUIIO* view);
    void xaddOutputPoints (int index, XGUIIO* view);

    /** Stops listening to view, takes it off the block and deletes it; the
        array entry is the caller's. */
    void xremoveInputPoints (XGUIIO* view);
    void xremoveOutputPoints (XGUIIO* view);

    /** Takes the loop colour away from the wires of a loop through this block
        that leads back to target. */
    void XcheckLinkLoop (XGUIComponent* target, bool highlight, unsigned int pass);

    //==============================================================================
    /** @name Wire anchors and channels (the router's, XLinkRouter) */
    /** @{ */
    bool XgetInputPointContainerPosition (int index, int& x, int& y);
    bool XgetOutputPointContainerPosition (int index, int& x, int& y);

    juce::Rectangle<int> XgetBlockBounds() const override;
    int XgetPointCount (bool inputs) const override;
    bool XhasPoint (bool inputs, int index) const override;
    bool XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const override;
    bool XisChannelUsed (bool inputs, int index, bool vertical, int c) const override;
    /** Asks each point view of the side once, directly. */
    bool XshowsAnyPoint (bool inputs) const override;
    /** Walks the side's point views and their wires; while a routing scope
        lives (XGUIRoutingScope), a side whose walk is long answers from the
        counts of its channels instead. */
    bool XisSideChannelUsed (bool inputs, bool vertical, int c) const override;
    XGUIIO* XgetInputPointAtPosition (int y, int unused = 0);
    XGUIIO* XgetOutputPointAtPosition (int x, int unused = 0);

    /** What the router's channel questions have cost this block so far: the
        questions (XisSideChannelUsed) and the point views and wires looked
        at to answer them. Tests and benchmarks read it. */
    struct XRoutingWork
    {
        juce::int64 tests = 0, looks = 0;
    };

    XRoutingWork XgetRoutingWork() const noexcept   { return routingWork; }
    /** @} */

    /** @name Attaching wires at their destination */
    /** @{ */
    bool XconnectInputPoint (int index, XGUIComponent* wire);
    bool XconnectInOutDestPoint (int index, XGUIComponent* wire);
    /** @} */

    /** The input-side (or output) point at index, or null. */
    XGUIIO* XgetInputPoint (int index) const;
    XGUIIO* XgetOutputPoint (int index) const;

    /** The first input view, else the first output view, else null. */
    XGUIIO* xfirstPointView() const;

    //==============================================================================
    int inputSide = 3;
    int outputSide = 4;
    int pointMarginX = 3;
    int pointMarginY = 35;
    int physicalInputCount = 0;
    int physicalOutputCount = 0;
    int pointStyle = 0;
    int inputCount = 0;
    int outputCount = 0;
    juce::Colour labelColour { 0xFFFFFFFFu };
    juce::Array<XGUIIO*> inputPoints;       ///< owned
    juce::Array<XGUIIO*> outputPoints;      ///< owned
    unsigned int linkLoopPass = 0;

    static constexpr int C_maxPoints = 256;

    /** The pitch between points: 10 with style 0, 13 otherwise. */
    int xpitch() const noexcept     { return xlayout().XgetPitch(); }

    /** The sides, margins and point style as the model's layout takes them. */
    XBlockLayout xlayout() const noexcept   { return { inputSide, outputSide, pointMarginX, pointMarginY, pointStyle }; }

protected:
    /** Minimum width and height from the point counts and sides. */
    void xcomputeMinimumSize();

    /** Makes a view for model point (by its GUI object id) with this block as
        owner, sized by the point style; null when none can be made. */
    XGUIIO* xmakePointView (XBaseObject* modelPoint);

    /** Calls request on every listener of the twin, the last registered first. */
    template <typename Call> void xtellListeners (Call&& call);

private:
    /** The laid-out port labels, one line per input and output shown. */
    std::vector<XCachedTextLine> inputLabelLines, outputLabelLines;

    /** One port label to draw: its side, its row and the text in its place. */
    struct XPortLabel
    {
        bool input = true;
        int index = 0;
        XDrawnText drawn;
    };

    /** The labels of the points on the left and right edges that have a
        text, in the font given. */
    std::vector<XPortLabel> xportLabels (const juce::Font& font) const;

    /** XgetPortLabelFont for the labels laid out in the small font. */
    juce::Font xportLabelFont (const std::vector<XPortLabel>& labels) const;

    /** What the port label font was fitted to last, and the font: the
        fit measures every label, a paint only compares. */
    mutable juce::StringArray fittedLabelTexts;
    mutable juce::Array<int> fittedLabelWidths;
    mutable juce::Font fittedLabelBase, fittedLabelFont;
    mutable juce::Typeface::Ptr fittedLabelFace;

    mutable XRoutingWork routingWork;

    /** Outputs, inputs: the channel counts of the routing scope living. */
    mutable XGUIRoutingScope::XSide routingSides[2];
    friend class XGUIRoutingScope;

    /** The shared part of the two add operations. */
    void xaddPoint (juce::Array<XGUIIO*>& points, int index, XGUIIO* view);

    /** Takes view off the block (telling the listeners) when it is a child. */
    void xdetachPointView (XGUIIO* view);

    /** The shared part of the two remove operations. */
    void xremovePoint (XGUIIO* view);

    JUCE_DECLARE_NON_COPYABLE (XGUIConnectivityComponent)
};

/** A module block's twin: decides whether Delete and Copy of its menu are on. */
class XGUIModuleConnectivityComponent : public XGUIConnectivityComponent
{
public:
    using XGUIConnectivityComponent::XGUIConnectivityComponent;

    virtual bool XallowDelete() = 0;
    virtual bool XallowCopy() = 0;
};
