#pragma once

#include "XCanvasPainting.h"
#include "XDrawnText.h"
#include "XGUIComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class XGUIThumb;
class XSizableComponent;

//==============================================================================
/**
    The twin of every model object with a position and a size (an
    XSizableComponent): the on-screen component of a block, a widget or a
    drawing item.

    It keeps its own copy of the geometry (in the canvas's coordinates), paints
    a rounded body with its border and selection ring, and turns mouse presses,
    drags and releases into requests to its display. While selected on an
    editor it shows four red corner thumbs (on the editor's canvas, not on the
    twin) that resize it. During a drag the display answers each reported step
    with XdragMoveResize on every selected twin; the twin then follows the step
    counted from the geometry recorded by XstartMoveResize.

    When built with a model the twin follows it: positions and sizes are taken
    from the model and written back into it. Without one (or with a model that
    is no XSizableComponent) the geometry operations log their "Null data
    model" line and leave everything alone.

    Message thread only.
*/
class XGUISizableComponent : public XGUIComponent,
                             public juce::Component,
                             public juce::SettableTooltipClient
{
public:
    explicit XGUISizableComponent (XComponent* model);

    /** Deletes the thumbs (bottom-right first), then the twin base. */
    ~XGUISizableComponent() override;

    //==============================================================================
    /** Shows the component, sets the default colours, raises the minimums to
        10, takes the geometry and colours from a sizable model (writing a size
        raised to the minimums back into it), drops the thumbs, then runs the
        base initialisation. */
    void XobjectInitialize() override;

    void XtriggerContainerAutoSelectNewComponent (bool on) override;
    void XtriggerContainerMultiObjectUndo (bool on) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;

    /** Takes the model's data and sets the bounds. */
    void XinstantiateGUIChildObject() override;

    /** Hides the thumbs. */
    void XunInstantiateGUIChildObject() override;

    /** Sets the bounds, moves the thumbs and repaints. */
    void XrefreshGUIObject() override;

    /** The display as a component (the owner), cached once found. */
    XComponent* XgetGUIContainerComponent() override;

    /** Shows or hides the thumbs and the move cursor and repaints, when the
        state changes. */
    void XsetSelectState (bool state) override;
    void XsetPresetHighlightState (bool state) override;
    void Xset3rdPartyControlHighlightState (bool state) override;

    void XcalculateBoundingBox (int& left, int& top, int& right, int& bottom,
                                int& widthGrowth, int& heightGrowth, int& widthShrink, int& heightShrink) override;

    /** The rubber-band test of the band with edges x1, y1, x2, y2: caught when
        inside it or, unless containOnly, when touching it; a caught twin asks
        its listeners to add it to the selection. */
    bool XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly) override;

    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply) override;

    /** What the corner thumbs report: start, end, or a drag turned into the
        change of x, y, width and height. */
    void XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int index) override;

    /** Copies the geometry into a sizable model. */
    void XupdateToDataModel() override;

    /** Takes geometry and colours from a sizable model. */
    void XobtainDataFromModel() override;

    //==============================================================================
    /** The captions and labels the view draws, in its own coordinates, with
        the fonts it draws them with; none here. Values shown in value boxes
        are not listed: they change as the user works. */
    virtual XDrawnTexts XgetDrawnTexts() const      { return {}; }

    /** What a widget's selection thumb passes on; nothing here. */
    virtual void XperformControlThumbAction (KavrelControlSelectThumbAction action, const juce::MouseEvent& e);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    //==============================================================================
    /** Stores x and y and moves the component (and the model when followed). */
    void XsetComponentPosition (int x, int y);

    /** Stores the size raised to the minimums and resizes the component (and
        the model when followed); the thumbs stay. */
    void XsetComponentSize (int w, int h);

    /** Places the thumbs on the twin's geometry. */
    void xupdateThumbPosition();

    /** Shows (new) or hides (deletes) the four corner thumbs; only on an editor. */
    void xsetThumbVisible (bool visible);

    /** The end of an asynchronous popup menu; nothing when the twin has gone. */
    static void XpopupMenuCallback (int result, XGUISizableComponent* twin);

    /** The geometry as the twin reports it: from the model when followed
        (sizes raised to the minimums; 0 and logged without a sizable model),
        else the twin's own. */
    int XgetComponentX();
    int XgetComponentY();
    int XgetComponentWidth();
    int XgetComponentHeight();

    /** The model as an XSizableComponent, or null. */
    XSizableComponent* xgetSizableModel() const;

    /** True while one of the thumbs is shown. */
    bool xhasThumbs() const noexcept     { return thumbs[0] != nullptr; }

    /** The least size the user may drag to, also kept as the base that the
        least size returns to. */
    void xsetMinimumSize (int width, int height) noexcept
    {
        baseMinimumWidth = minimumWidth = width;
        baseMinimumHeight = minimumHeight = height;
    }

    /** The least size as xsetMinimumSize, and the largest one. */
    void xsetSizeLimits (int minWidth, int minHeight, int maxWidth, int maxHeight) noexcept
    {
        xsetMinimumSize (minWidth, minHeight);
        maximumWidth = maxWidth;
        maximumHeight = maxHeight;
    }

    /** The thumb of kind 0-3, or null while hidden. */
    XGUIThumb* xgetThumb (int kind) const noexcept;

    //==============================================================================
    bool positionFollowsModel = false;
    bool sizeFollowsModel = false;
    int compX = 0, compY = 0, compWidth = 0, compHeight = 0;
    int baseMinimumWidth = 10, baseMinimumHeight = 10;
    int minimumWidth = 10, maximumWidth = 3000, minimumHeight = 10, maximumHeight = 3000;
    int extraMinimumHeight = 0;
    bool gradient = false;
    juce::Colour baseColour, borderColour, gradientSideColour, bodyColour, textColour;
    int paintOffset = 0;
    bool moveInProgress = false;
    int startX = 0, startY = 0, startWidth = 0, startHeight = 0;

private:
    void xsendToListeners (void (XGUIComponentListener::*request) (XBaseObject*));
    void xtakeColoursFromModel (XSizableComponent& m);
    void xdeleteThumbs();

    std::array<std::unique_ptr<XGUIThumb>, 4> thumbs;
    XCachedRoundedOutline border;
    XCachedRoundedOutline highlight;   ///< the selected or highlighted outline

    JUCE_DECLARE_NON_COPYABLE (XGUISizableComponent)
};

//==============================================================================
/** The base of the dragable twin; adds nothing to the sizable twin. */
class XGUIExpandableComponent : public XGUISizableComponent
{
public:
    using XGUISizableComponent::XGUISizableComponent;
};
