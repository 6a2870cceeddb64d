/*
 * Keeps a block's place, size, colours and selection on the canvas in step with its model. The
 * twin holds its own copy of the geometry, and two flags say whether place and size are read from
 * the model instead. Mouse and thumb handlers do not move the block: they send requests to the
 * listeners. A move itself is carried out by XstartMoveResize, XdragMoveResize and XendMoveResize,
 * in that order, measured from the place noted at the start. Selection creates four thumbs as
 * siblings of the block on the editor, so they have to be moved along with it.
 */
#include "XGUISizableComponent.h"

#include "XGUIConstant.h"
#include "XGUIThumb.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <model/component/XSizableComponent.h>

namespace
{
    constexpr int xGUISizableThumbSize = 8;
    constexpr int xGUISizableCorner = 5;

    void xGUISizableNullModel (const char* operation)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XGUISizableComponent->") + operation + " : Null data model");
    }

    /** Fully transparent black or white counts as "no colour" for fills and borders. */
    bool xGUISizableIsInvisible (juce::Colour c)
    {
        // Only these two values count. A colour with zero alpha but other red, green or blue parts
        // is still treated as a colour.
        return c.getARGB() == 0x00000000u || c.getARGB() == 0x00FFFFFFu;
    }

    juce::Colour xGUISizableColourFromName (const juce::String& name, juce::Colour fallback)
    {
        // An empty name means no colour, while a name JUCE does not know gives the fallback. Both
        // transparent names end as the same value, which the test above recognises.
        if (name.isEmpty() || name.equalsIgnoreCase ("transparentBlack")
            || name.equalsIgnoreCase ("transparentWhite") || name.equalsIgnoreCase ("transparent"))
            return juce::Colour (0x00000000u);

        return juce::Colours::findColourForName (name, fallback);
    }
}

XGUISizableComponent::XGUISizableComponent (XComponent* m)
    : XGUIComponent (m),
      positionFollowsModel (m != nullptr),
      sizeFollowsModel (m != nullptr)
{
}

XGUISizableComponent::~XGUISizableComponent()
{
    xdeleteThumbs();
}

void XGUISizableComponent::xdeleteThumbs()
{
    // Bottom-right first, the order they were stacked on the canvas in reverse.
    for (int k = 3; k >= 0; --k)
    {
        // A thumb is taken off its canvas before it is destroyed; one that has no parent is simply
        // deleted.
        if (auto* thumb = thumbs[(size_t) k].get())
            if (auto* parent = thumb->getParentComponent())
                parent->removeChildComponent (thumb);

        thumbs[(size_t) k].reset();
    }
}

XSizableComponent* XGUISizableComponent::xgetSizableModel() const
{
    return dynamic_cast<XSizableComponent*> (model);
}

XGUIThumb* XGUISizableComponent::xgetThumb (int kind) const noexcept
{
    // An unknown kind gives null, and so does a valid one while the block has no thumbs.
    return juce::isPositiveAndBelow (kind, 4) ? thumbs[(size_t) kind].get() : nullptr;
}

//==============================================================================
void XGUISizableComponent::XobjectInitialize()
{
    setEnabled (true);
    setVisible (true);

    bodyColour = XGUIConstant::C_componentDefaultBodyColour;
    borderColour = XGUIConstant::C_componentDefaultBorderColour;
    textColour = XGUIConstant::C_componentDefaultTextColour;
    baseColour = XGUIConstant::C_componentDefaultBaseColour;
    gradientSideColour = XGUIConstant::C_componentDefaultGradientSideColour;
    gradient = false;
    moveInProgress = false;
    repaint();
    startX = startY = startWidth = startHeight = 0;

    // The minimum is raised to at least 10 before any size is taken, because the sizes below are
    // held to it.
    minimumWidth = juce::jmax (minimumWidth, 10);
    minimumHeight = juce::jmax (minimumHeight, 10);

    if (auto* m = xgetSizableModel())
    {
        compX = m->compX;
        compY = m->compY;
        compWidth = juce::jmax (m->compWidth, minimumWidth);
        compHeight = juce::jmax (m->compHeight, minimumHeight);

        // A model smaller than the minimum is corrected too, so both sides agree: 6 by 40 with a
        // minimum of 10 becomes 10 by 40 in the twin and in the model. A model that is large
        // enough is not written to.
        if (m->compWidth < minimumWidth || m->compHeight < minimumHeight)
        {
            m->compX = compX;
            m->compY = compY;
            m->compWidth = compWidth;
            m->compHeight = compHeight;
        }

        xtakeColoursFromModel (*m);
    }
    else
    {
        // Without a sizable model the block starts at the origin in its smallest size.
        compX = compY = 0;
        compWidth = minimumWidth;
        compHeight = minimumHeight;
    }

    xdeleteThumbs();
    XGUIComponent::XobjectInitialize();
}

void XGUISizableComponent::xtakeColoursFromModel (XSizableComponent& m)
{
    juce::String fill, border, text;
    m.XgetComponentColourName (fill, border, text);
    // Only body, border and text colours come from the model; the base colour and the gradient
    // keep what the twin was given. A name that is not recognised falls back to the default for
    // its part.
    bodyColour = xGUISizableColourFromName (fill, XGUIConstant::C_componentDefaultBodyColour);
    borderColour = xGUISizableColourFromName (border, XGUIConstant::C_componentDefaultBorderColour);
    textColour = xGUISizableColourFromName (text, XGUIConstant::C_componentDefaultTextColour);
}

void XGUISizableComponent::XobtainDataFromModel()
{
    auto* m = xgetSizableModel();

    if (m == nullptr)
        return;

    // Place and size are taken separately, so a twin that follows the model in one of them keeps
    // its own value for the other.
    if (sizeFollowsModel)
    {
        compWidth = m->compWidth;
        compHeight = m->compHeight;
    }

    if (positionFollowsModel)
    {
        compX = m->compX;
        compY = m->compY;
    }

    // The minimum also holds for a size the model does not control.
    compWidth = juce::jmax (compWidth, minimumWidth);
    compHeight = juce::jmax (compHeight, minimumHeight);
    xtakeColoursFromModel (*m);

    // The model is written only when the minimum changed its size. A twin whose size is its own
    // must not push that size into the model here.
    if (sizeFollowsModel && (m->compWidth != compWidth || m->compHeight != compHeight))
    {
        m->compX = compX;
        m->compY = compY;
        m->compWidth = compWidth;
        m->compHeight = compHeight;
    }
}

void XGUISizableComponent::XupdateToDataModel()
{
    if (auto* m = xgetSizableModel())
    {
        // All four values are written whatever the follow flags say, so this also stores a place
        // or size that the twin keeps for itself.
        m->compX = compX;
        m->compY = compY;
        m->compWidth = compWidth;
        m->compHeight = compHeight;
    }
}

//==============================================================================
void XGUISizableComponent::xsendToListeners (void (XGUIComponentListener::*request) (XBaseObject*))
{
    // The request is a pointer to a listener method that takes the sender, so one helper serves
    // the select, deselect and double click requests. Each listener gets this block as the sender.
    XcallListenersLastFirst (listeners, [this, request] (XGUIComponentListener& l) { (l.*request) (this); });
}

void XGUISizableComponent::XtriggerContainerAutoSelectNewComponent (bool on)
{
    XcallListenersLastFirst (listeners, [on] (XGUIComponentListener& l) { l.XguiAutoSelectNewlyCreatedComponentRequestHandler (on); });
}

void XGUISizableComponent::XtriggerContainerMultiObjectUndo (bool on)
{
    XcallListenersLastFirst (listeners, [on] (XGUIComponentListener& l) { l.XguiContainerMultiObjectUndo (on); });
}

void XGUISizableComponent::XtriggerContainerSelect()
{
    xsendToListeners (&XGUIComponentListener::XguiComponentSingleSelectRequestHandler);
}

void XGUISizableComponent::XtriggerContainerToggleSelect()
{
    xsendToListeners (&XGUIComponentListener::XguiComponentToggleSelectRequestHandler);
}

void XGUISizableComponent::XtriggerContainerStartMultipleSelect()
{
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUISizableComponent::XtriggerContainerMulitpleSelect()
{
    xsendToListeners (&XGUIComponentListener::XguiComponentMultipleSelectRequestHandler);
}

void XGUISizableComponent::XtriggerContainerEndMultipleSelect()
{
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUISizableComponent::XtriggerContainerDeSelect()
{
    xsendToListeners (&XGUIComponentListener::XguiComponentDeSelectRequestHandler);
}

//==============================================================================
void XGUISizableComponent::XinstantiateGUIChildObject()
{
    // The model has to be read first, because the bounds are set from the twin's own fields.
    XobtainDataFromModel();
    setBounds (compX, compY, compWidth, compHeight);
}

void XGUISizableComponent::XunInstantiateGUIChildObject()
{
    xsetThumbVisible (false);
}

void XGUISizableComponent::XrefreshGUIObject()
{
    // This applies the fields as they stand and does not read the model again;
    // XobtainDataFromModel does that.
    setBounds (compX, compY, compWidth, compHeight);
    xupdateThumbPosition();
    repaint();
}

XComponent* XGUISizableComponent::XgetGUIContainerComponent()
{
    // The owner is cast once and the result kept. While the cast gives null, it is tried again at
    // the next call.
    if (container == nullptr)
        container = dynamic_cast<XComponent*> (owner);

    return container;
}

void XGUISizableComponent::XsetSelectState (bool state)
{
    // Repeating the present state does nothing, which avoids deleting and building the four thumbs
    // again.
    if (state == selected)
        return;

    selected = state;
    xsetThumbVisible (state);
    setMouseCursor (state ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void XGUISizableComponent::XsetPresetHighlightState (bool state)
{
    if (state == presetHighlight)
        return;

    presetHighlight = state;
    repaint();
}

void XGUISizableComponent::Xset3rdPartyControlHighlightState (bool state)
{
    if (state == thirdPartyHighlight)
        return;

    thirdPartyHighlight = state;
    repaint();
}

void XGUISizableComponent::XcalculateBoundingBox (int& left, int& top, int& right, int& bottom,
                                                  int& widthGrowth, int& heightGrowth, int& widthShrink, int& heightShrink)
{
    // The arguments are running totals over several blocks: each call widens the box and adjusts
    // the limits. The caller has to set the starting values before the first block.
    left = juce::jmin (left, compX);
    top = juce::jmin (top, compY);
    right = juce::jmax (right, compX + compWidth);
    bottom = juce::jmax (bottom, compY + compHeight);
    widthGrowth = juce::jmax (widthGrowth, maximumWidth - compWidth);
    heightGrowth = juce::jmax (heightGrowth, maximumHeight - compHeight);
    // The difference is negative while a block can still shrink, and the largest one wins, so the
    // tightest block sets the limit. Widths 100 and 50 with a minimum of 40 give -60 and -10, and
    // the result is -10.
    widthShrink = juce::jmax (widthShrink, minimumWidth - compWidth);
    heightShrink = juce::jmax (heightShrink, minimumHeight - compHeight);
}

bool XGUISizableComponent::XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly)
{
    const int x = compX, y = compY, r = compX + compWidth, b = compY + compHeight;
    // The box has to come with x1 <= x2 and y1 <= y2. A block touching its edge from inside counts
    // as contained.
    bool caught = x >= x1 && r <= x2 && y >= y1 && b <= y2;

    if (! caught && ! containOnly)
    {
        // A box that only crosses the block has an edge within the block's span on one axis and
        // overlaps it on the other. For a block 100 by 50 at the origin, a box from (40, -10) to
        // (60, 80) has both x edges inside and overlaps in y, so it is caught.
        const bool xEdgeInside = (x1 >= x && x1 <= r) || (x2 >= x && x2 <= r);
        const bool yEdgeInside = (y1 >= y && y1 <= b) || (y2 >= y && y2 <= b);
        const bool ySpansOverlap = y <= y2 && b >= y1;
        const bool xSpansOverlap = x <= x2 && r >= x1;
        caught = (xEdgeInside && ySpansOverlap) || (yEdgeInside && xSpansOverlap);
    }

    // The block asks for its own selection here, so the caller needs the result only to know that
    // it was caught.
    if (caught)
        XtriggerContainerMulitpleSelect();

    return caught;
}

//==============================================================================
int XGUISizableComponent::XgetComponentX()
{
    // A twin that does not follow the model answers from its own field. One that should follow but
    // finds no sizable model logs it and answers 0.
    if (! positionFollowsModel)
        return compX;

    if (auto* m = xgetSizableModel())
        return m->compX;

    xGUISizableNullModel ("XgetComponentX");
    return 0;
}

int XGUISizableComponent::XgetComponentY()
{
    if (! positionFollowsModel)
        return compY;

    if (auto* m = xgetSizableModel())
        return m->compY;

    xGUISizableNullModel ("XgetComponentY");
    return 0;
}

int XGUISizableComponent::XgetComponentWidth()
{
    if (! sizeFollowsModel)
        return compWidth;

    // The model may hold less than the minimum, so the width is raised here, as it is when
    // painting. The place has no such limit.
    if (auto* m = xgetSizableModel())
        return juce::jmax (m->compWidth, minimumWidth);

    xGUISizableNullModel ("XgetComponentWidth");
    return 0;
}

int XGUISizableComponent::XgetComponentHeight()
{
    if (! sizeFollowsModel)
        return compHeight;

    if (auto* m = xgetSizableModel())
        return juce::jmax (m->compHeight, minimumHeight);

    xGUISizableNullModel ("XgetComponentHeight");
    return 0;
}

void XGUISizableComponent::XstartMoveResize()
{
    // The getters are used rather than the fields, so the move starts from the model's values
    // where the twin follows it. Each later drag step is added to these four numbers.
    startX = XgetComponentX();
    startY = XgetComponentY();
    startWidth = XgetComponentWidth();
    startHeight = XgetComponentHeight();

    // The thumbs stay allocated: XendMoveResize shows them again at the new place.
    for (auto& thumb : thumbs)
        if (thumb != nullptr)
            thumb->setVisible (false);

    // A block in motion leaves out its labels and icon.
    moveInProgress = true;
    repaint();
}

void XGUISizableComponent::XdragMoveResize (int dx, int dy, int dw, int dh, bool apply)
{
    // A step that is not to be applied leaves the fields, the model and the bounds alone.
    if (! apply)
        return;

    // dx is the whole distance since the start, not since the last step: from 100, steps of 7 and
    // then 12 give 107 and then 112. Adding to compX instead would count the first 7 twice.
    compX = startX + dx;
    compY = startY + dy;
    compWidth = juce::jmax (startWidth + dw, minimumWidth);
    compHeight = juce::jmax (startHeight + dh, minimumHeight);

    // Following the model in either place or size is enough to write all four values to it.
    if (positionFollowsModel || sizeFollowsModel)
    {
        auto* m = xgetSizableModel();

        if (m == nullptr)
        {
            xGUISizableNullModel ("XsetComponentSizeAndPosition");
            return;
        }

        m->compX = compX;
        m->compY = compY;
        m->compWidth = compWidth;
        m->compHeight = compHeight;
    }

    // The bounds come last, so a step that finds no model does not move the block on the canvas.
    setBounds (compX, compY, compWidth, compHeight);
}

void XGUISizableComponent::XendMoveResize()
{
    if (auto* m = xgetSizableModel())
        if (compX != startX || compY != startY || compWidth != startWidth || compHeight != startHeight)
            m->XpropagateParentModifiedState (true);

    moveInProgress = false;
    repaint();
    startX = startY = startWidth = startHeight = 0;

    for (auto& thumb : thumbs)
        if (thumb != nullptr)
            thumb->setVisible (true);

    // The thumbs are not moved during a drag, so they are brought to the block's new corners here.
    xupdateThumbPosition();
    repaint();
    XupdateToDataModel();
}

void XGUISizableComponent::XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int)
{
    // Start and end carry no thumb kind, because listeners handle them as they do those of a drag
    // on the block itself. Only a drag step depends on the corner.
    if (action == XTHUMB_ACTION_START)
    {
        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
        return;
    }

    if (action == XTHUMB_ACTION_END)
    {
        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
        return;
    }

    if (action != XTHUMB_ACTION_DRAG)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISizableComponent->XperformThumbAction : Invalid Thumb action:" + juce::String ((int) action));
        return;
    }

    // Distances are rounded to whole pixels once, so that place and size change by exactly the
    // same amount and the opposite corner does not drift.
    const int x = juce::roundToInt (dx), y = juce::roundToInt (dy);
    int change[4];

    // The four entries are the changes in x, y, width and height. Dragging the top left thumb by
    // (5, 3) gives 5, 3, -5, -3, which keeps the bottom right corner fixed.
    if (kind == XTHUMB_TOP_LEFT)            { change[0] = x; change[1] = y; change[2] = -x; change[3] = -y; }
    else if (kind == XTHUMB_TOP_RIGHT)      { change[0] = 0; change[1] = y; change[2] = x;  change[3] = -y; }
    else if (kind == XTHUMB_BOTTOM_LEFT)    { change[0] = x; change[1] = 0; change[2] = -x; change[3] = y;  }
    else if (kind == XTHUMB_BOTTOM_RIGHT)   { change[0] = 0; change[1] = 0; change[2] = x;  change[3] = y;  }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:" + juce::String ((int) kind));
        return;
    }

    // The change goes to the listeners rather than to this block, so they decide which blocks it
    // applies to.
    XcallListenersLastFirst (listeners, [&change] (XGUIComponentListener& l)
                    { l.XguiComponentDragRequestHandler (change[0], change[1], change[2], change[3]); });
}

void XGUISizableComponent::XperformControlThumbAction (KavrelControlSelectThumbAction, const juce::MouseEvent&) {}

//==============================================================================
void XGUISizableComponent::XsetComponentPosition (int x, int y)
{
    compX = x;
    compY = y;
    int w = compWidth, h = compHeight;

    // When the place follows the model, the new place is stored there and the size for the bounds
    // is read from it. Without a sizable model the bounds stay unchanged.
    if (positionFollowsModel)
    {
        auto* m = xgetSizableModel();

        if (m == nullptr)
        {
            xGUISizableNullModel ("XsetComponentPosition");
            return;
        }

        m->compX = x;
        m->compY = y;
        w = m->compWidth;
        h = m->compHeight;
    }

    // The minimum is applied to the bounds only; neither the twin's nor the model's size is
    // changed by a move.
    setBounds (x, y, juce::jmax (w, minimumWidth), juce::jmax (h, minimumHeight));

    if (selected)
        xupdateThumbPosition();
}

void XGUISizableComponent::XsetComponentSize (int w, int h)
{
    compWidth = juce::jmax (w, minimumWidth);
    compHeight = juce::jmax (h, minimumHeight);

    // With either flag set, the size goes to the model and the bounds use the model's place, not
    // compX and compY.
    if (positionFollowsModel || sizeFollowsModel)
    {
        if (auto* m = xgetSizableModel())
        {
            m->compWidth = compWidth;
            m->compHeight = compHeight;
            setBounds (m->compX, m->compY, compWidth, compHeight);
        }
        else
        {
            xGUISizableNullModel ("XsetComponentSize");
        }

        return;
    }

    setBounds (compX, compY, compWidth, compHeight);
}

void XGUISizableComponent::xupdateThumbPosition()
{
    // Thumbs sit inside the block's corners. For a block 80 by 40 at (100, 50), the 8 pixel thumbs
    // on the far sides start at x = 172 and y = 82.
    const int right = compX + compWidth - xGUISizableThumbSize;
    const int bottom = compY + compHeight - xGUISizableThumbSize;
    // The places are listed in the order of the thumb kinds' numbers, since xsetThumbVisible
    // creates thumb k with kind k. Changing one order without the other would put thumbs on the
    // wrong corners.
    const juce::Point<int> places[4] = { { compX, compY }, { right, compY }, { compX, bottom }, { right, bottom } };

    for (size_t k = 0; k < 4; ++k)
        if (thumbs[k] != nullptr)
            thumbs[k]->XsetThumbPosition (places[k].x, places[k].y);
}

void XGUISizableComponent::xsetThumbVisible (bool visible)
{
    // Thumbs are children of the editor, not of the block, so without an editor as container
    // nothing is created or removed.
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (editor == nullptr)
        return;

    // Old thumbs go in both cases, so showing them twice does not leave a second set on the
    // canvas.
    xdeleteThumbs();

    if (! visible)
        return;

    for (int k = 0; k < 4; ++k)
        thumbs[(size_t) k] = std::make_unique<XGUIThumb> ((KavrelThumbType) k, juce::Colour (0xFFFF0000u),
                                                          xGUISizableThumbSize, xGUISizableThumbSize, this);

    xupdateThumbPosition();

    for (auto& thumb : thumbs)
    {
        thumb->setVisible (! moveInProgress);
        editor->addAndMakeVisible (thumb.get(), -1);
        // addAndMakeVisible has just turned the thumb on, so it is hidden again when the block is
        // in motion.
        thumb->setVisible (! moveInProgress);
    }
}

//==============================================================================
void XGUISizableComponent::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    auto* m = xgetSizableModel();

    if (m == nullptr)
        return;

    // Subclasses add to this offset as they draw downwards, so it has to start from 0 at each
    // paint.
    paintOffset = 0;
    int w = getWidth(), h = getHeight();

    // The model's size is used when it is followed, with the same minimum as elsewhere.
    if (sizeFollowsModel)
    {
        w = juce::jmax (m->compWidth, minimumWidth);
        h = juce::jmax (m->compHeight, minimumHeight);
    }

    const int cx = clip.getX(), cy = clip.getY(), cr = clip.getRight(), cb = clip.getBottom();
    // Only a repaint that reaches within 5 pixels of a corner needs the rounded shape. In a block
    // 100 by 60, a clip from (40, 20) to (50, 30) touches no corner and is filled as a plain
    // rectangle.
    const bool corner = (cx <= 4 && cy <= 4) || (cx <= 4 && cb > h - 5) || (cr > w - 5 && cy <= 4) || (cr > w - 5 && cb > h - 5);
    const juce::Rectangle<float> body (0.0f, 0.0f, (float) w, (float) h);

    if (! xGUISizableIsInvisible (baseColour))
    {
        if (gradient)
            g.setGradientFill (juce::ColourGradient (baseColour, (float) (w / 2), (float) (h / 2),
                                                     gradientSideColour, 0.0f, (float) h, true));
        else
            g.setColour (baseColour);

        if (corner)
            g.fillRoundedRectangle (body, (float) xGUISizableCorner);
        else
            g.fillRect (clip);
    }

    if (selected || presetHighlight)
    {
        // Selection wins over the preset highlight when both are set: orange for selected, red for
        // preset. The thick outline replaces the border, hence the return.
        g.setColour (juce::Colour (selected ? 0xFFFFA500u : 0xFFFF0000u));
        highlight.XdrawRoundedRectangle (g, body, (float) xGUISizableCorner, 5.0f);
        return;
    }

    // The border lies along the edges, so a repaint that touches neither an edge nor a corner can
    // skip it.
    if (! xGUISizableIsInvisible (borderColour) && (corner || cx <= 0 || cy <= 0 || cr >= w || cb >= h))
    {
        g.setColour (borderColour);
        border.XdrawRoundedRectangle (g, juce::Rectangle<float> (1.0f, 1.0f, (float) (w - 2), (float) (h - 2)), 3.0f, 1.0f);
    }
}

void XGUISizableComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The menu acts on this block: the sheet shows it too, also when it
        // was selected already and another window fed the sheet since.
        XtriggerContainerStartMultipleSelect();
        // The select request is sent between the start and end of a multiple selection, and all
        // three must stay in this order.
        XtriggerContainerSelect();
        XtriggerContainerEndMultipleSelect();
        juce::PopupMenu menu;

        // The menu is shown only when XpreparePopup agrees. It opens without blocking, and the
        // choice comes back later through XpopupMenuCallback.
        if (XpreparePopup (&menu))
            menu.showMenuAsync (juce::PopupMenu::Options(),
                                juce::ModalCallbackFunction::forComponent (&XGUISizableComponent::XpopupMenuCallback, this));
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    // Ctrl or Command adds the block to the selection or takes it out; a plain click selects it.
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
        XtriggerContainerToggleSelect();
    else
        XtriggerContainerSelect();

    // The start of a move is announced after the selection request, so listeners that move the
    // selected blocks already know the new selection.
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
}

void XGUISizableComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // JUCE gives the distance from the point where the button went down, which matches
    // XdragMoveResize, where each step is measured from the start. Width and height do not change
    // when the block itself is dragged.
    const int dx = e.getDistanceFromDragStartX(), dy = e.getDistanceFromDragStartY();
    XcallListenersLastFirst (listeners, [dx, dy] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (dx, dy, 0, 0); });
}

void XGUISizableComponent::mouseUp (const juce::MouseEvent& e)
{
    // JUCE still reports the released button in the modifiers of a mouseUp. A right click started
    // no move, so it must not end one.
    if (e.mods.isLeftButtonDown())
        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
}

void XGUISizableComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    xsendToListeners (&XGUIComponentListener::XguiComponentDoubleClickRequestHandler);
}

void XGUISizableComponent::XpopupMenuCallback (int result, XGUISizableComponent* twin)
{
    // JUCE passes null when the block was deleted while its menu was open.
    if (twin != nullptr)
        twin->XperformPopupAction (result);
}
