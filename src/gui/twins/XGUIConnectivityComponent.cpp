/*
 * Keeps one point view per model point, held in an input and an output array that this block owns
 * and deletes. XobjectInitialize fills the arrays, XinstantiateGUIChildObject makes the views
 * children, and XobtainDataFromModel later compares the arrays with the model and rebuilds a side
 * that differs. The point counts and side codes then drive the minimum size, resized and the
 * labels that paint draws. Selection and other requests travel from the points through this block
 * to its own listeners. Code that changes an array or a count must also call
 * XGUIRoutingScope::XforgetCounts, because a routing batch may hold counts taken from the old
 * state.
 */
#include "XGUIConnectivityComponent.h"

#include "XGUIIO.h"
#include "XGUILink.h"

#include <base/core/XLogger.h>
#include <gui/controls/XValueTextFit.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUITwinMaker.h>
#include <model/connectivity/XConnectivityComponent.h>

namespace
{
    /** The point view's model point when it still has one. */
    XBaseObject* xGUIConnectivityModelOf (XGUIIO* view)
    {
        // A null view and a view whose model point is gone both give null, so a caller needs only
        // one test.
        return view != nullptr ? view->model : nullptr;
    }

    /** A side's count as the twin shows it: more than 256 points are refused. */
    int xGUIConnectivityShownCount (int count, const char* side)
    {
        // The limit is all or nothing: 256 points pass unchanged, while 257 give 0 and the side
        // shows none rather than its first 256.
        if (count <= XGUIConnectivityComponent::C_maxPoints)
            return count;

        XLogger::Xlog (XLOG_ERROR, juce::String ("XGUIConnectivityComponent: ") + side + " points refused, more than 256: "
                                       + juce::String (count));
        return 0;
    }
}

// No point views exist after construction; the arrays stay empty until XobjectInitialize reads the
// model.
XGUIConnectivityComponent::XGUIConnectivityComponent (XComponent* m)
    : XGUINamedComponent (m)
{
    // A canvas of hundreds of blocks repaints them all whenever any part of
    // it is uncovered; each block keeps its last look until it changes.
    setCachedComponentImage (new XBlockImageCache (*this));
}

XGUIConnectivityComponent::~XGUIConnectivityComponent()
{
    // A routing batch must not count at a block that is gone.
    XGUIRoutingScope::XforgetCounts();

    for (auto* list : { &inputPoints, &outputPoints })
    {
        // Places without a view hold null, and deleting null does nothing, so no test is needed
        // here.
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
            delete list->getUnchecked (i);

        list->clear();
    }
}

template <typename Call>
void XGUIConnectivityComponent::xtellListeners (Call&& call)
{
    XcallListenersLastFirst (listeners, std::forward<Call> (call));
}

//==============================================================================
XGUIIO* XGUIConnectivityComponent::xmakePointView (XBaseObject* modelPoint)
{
    // Without a GUI object id there is nothing to choose a twin class by, so the point goes
    // without a view.
    if (modelPoint == nullptr || modelPoint->guiObjectID == XOBJECT_ID_NONE)
        return nullptr;

    auto* view = XcreateGUITwinAs<XGUIIO> (modelPoint->guiObjectID, this, modelPoint);

    if (view == nullptr)
        return nullptr;

    view->pointStyle = pointStyle;

    // The two styles are the same shape turned: 12 by 20 pixels for style 1 and 20 by 12 for style
    // 2. With another style the view keeps the size it was created with.
    if (pointStyle == 1)
    {
        view->pointWidth = 12;
        view->pointHeight = 20;
    }
    else if (pointStyle == 2)
    {
        view->pointWidth = 20;
        view->pointHeight = 12;
    }

    return view;
}

void XGUIConnectivityComponent::xaddPoint (juce::Array<XGUIIO*>& points, int index, XGUIIO* view)
{
    // A null view leaves the array as it is, not even padded up to index. Callers that need the
    // array as long as the point count add the null themselves.
    if (view == nullptr)
        return;

    XGUIRoutingScope::XforgetCounts();

    // With 2 entries and index 4, places 2 and 3 become null and the view is appended at 4. An
    // index inside the array overwrites the pointer without deleting the view that was there, so
    // the caller must have dealt with that one already.
    if (index >= 0)
    {
        // A point without a view keeps its place, so numbers stay indexes.
        while (points.size() < index)
            points.add (nullptr);

        if (index < points.size())
            points.set (index, view);
        else
            points.add (view);
    }

    // Registration happens for a negative index too; such a view is listened to but is in neither
    // array, so this block will not delete it.
    view->XaddGUIIOListener (this);
}

void XGUIConnectivityComponent::xaddInputPoints (int index, XGUIIO* view)     { xaddPoint (inputPoints, index, view); }
void XGUIConnectivityComponent::xaddOutputPoints (int index, XGUIIO* view)    { xaddPoint (outputPoints, index, view); }

void XGUIConnectivityComponent::xdetachPointView (XGUIIO* view)
{
    // A view that is not a child has been taken off already or was not yet shown, so the listeners
    // are not told about it.
    if (view->getParentComponent() != this)
        return;

    // The listeners hear of it while the view is still a child and still alive, so they can drop
    // it from their selection before it goes.
    xtellListeners ([view] (XGUIComponentListener& l) { l.XguiComponentClearIOSelectionHandler (view); });
    removeChildComponent (view);
}

void XGUIConnectivityComponent::xremovePoint (XGUIIO* view)
{
    if (view == nullptr)
        return;

    // The order matters: the counts are forgotten while the view exists, listening ends so that
    // the block hears nothing more from it, the selection lets go of it, and only then is it
    // deleted. The pointer left in the array dangles until the caller clears or replaces it.
    XGUIRoutingScope::XforgetCounts();
    view->XremoveGUIIOListener (this);
    xdetachPointView (view);
    delete view;
}

void XGUIConnectivityComponent::xremoveInputPoints (XGUIIO* view)    { xremovePoint (view); }
void XGUIConnectivityComponent::xremoveOutputPoints (XGUIIO* view)   { xremovePoint (view); }

XGUIIO* XGUIConnectivityComponent::XgetInputPoint (int index) const
{
    // Null has two meanings here: the index is outside the array, or the point at that index has
    // no view.
    return juce::isPositiveAndBelow (index, inputPoints.size()) ? inputPoints.getUnchecked (index) : nullptr;
}

XGUIIO* XGUIConnectivityComponent::XgetOutputPoint (int index) const
{
    return juce::isPositiveAndBelow (index, outputPoints.size()) ? outputPoints.getUnchecked (index) : nullptr;
}

XGUIIO* XGUIConnectivityComponent::xfirstPointView() const
{
    // Only place 0 of each array is looked at. When the first input has no view the first output
    // answers, even if later inputs have views, and callers need a default size for a null result.
    if (! inputPoints.isEmpty() && inputPoints.getFirst() != nullptr)
        return inputPoints.getFirst();

    if (! outputPoints.isEmpty() && outputPoints.getFirst() != nullptr)
        return outputPoints.getFirst();

    return nullptr;
}

//==============================================================================
void XGUIConnectivityComponent::XobjectInitialize()
{
    XGUIRoutingScope::XforgetCounts();
    physicalInputCount = physicalOutputCount = 0;
    inputCount = outputCount = 0;

    // A second initialisation starts from empty arrays.
    for (auto* list : { &inputPoints, &outputPoints })
    {
        // xremovePoint does not touch the array, so walking it while deleting works; the clear
        // that follows drops the dangling pointers.
        for (auto* view : *list)
            xremovePoint (view);

        list->clear();
    }

    if (auto* m = dynamic_cast<XConnectivityComponent*> (model))
    {
        // A side with code 0 counts no points whatever the model holds, and its limit is not
        // checked or logged.
        inputCount = inputSide == 0 ? 0 : xGUIConnectivityShownCount (m->numInPoints, "Input");
        outputCount = outputSide == 0 ? 0 : xGUIConnectivityShownCount (m->numOutPoints, "Output");

        for (int i = 0; i < inputCount && i < C_maxPoints; ++i)
            if (auto* point = XConnectivityComponent::XgetPointAt (m->inputPoints, i))
                xaddInputPoints (i, xmakePointView (point));

        for (int i = 0; i < outputCount && i < C_maxPoints; ++i)
            if (auto* point = XConnectivityComponent::XgetPointAt (m->outputPoints, i))
                xaddOutputPoints (i, xmakePointView (point));

        // Points without a view at the end leave the array short: with 3 points of which the last
        // gets no view, it holds 2 entries and is padded to 3. xreConstructIOPoints compares this
        // size with the model's count and would otherwise see a change where there is none.
        while (inputPoints.size() < inputCount)
            inputPoints.add (nullptr);

        while (outputPoints.size() < outputCount)
            outputPoints.add (nullptr);
    }

    xcomputeMinimumSize();
    XGUINamedComponent::XobjectInitialize();
    labelColour = juce::Colour (0xFFFFFFFFu);
}

void XGUIConnectivityComponent::xcomputeMinimumSize()
{
    // The layout works out the minimum from both counts, starting from the base size; the extra
    // height comes on top and is not part of what the layout sees.
    const auto minimum = xlayout().XgetMinimumSize (inputCount, outputCount, { baseMinimumWidth, baseMinimumHeight });
    minimumWidth = minimum.x;
    minimumHeight = minimum.y + extraMinimumHeight;
}

void XGUIConnectivityComponent::XobtainDataFromModel()
{
    bool rebuilt = false;
    juce::Array<XGUIIO*> reused;

    if (auto* m = dynamic_cast<XConnectivityComponent*> (model))
    {
        const int nIn = xGUIConnectivityShownCount (m->numInPoints, "Input");
        const int nOut = xGUIConnectivityShownCount (m->numOutPoints, "Output");

        // A failed side ends the refresh at once: the counts, the minimum size and the base
        // class's data are not updated on this call.
        if (inputSide != 0 && ! xreConstructIOPoints (XIO_INPUT, nIn, inputPoints, reused, rebuilt))
        {
            XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing input array");
            return;
        }

        if (outputSide != 0 && ! xreConstructIOPoints (XIO_OUTPUT, nOut, outputPoints, reused, rebuilt))
        {
            XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing output array");
            return;
        }

        // The counts decide which points the router reads.
        if (rebuilt || inputCount != nIn || outputCount != nOut)
            XGUIRoutingScope::XforgetCounts();

        inputCount = nIn;
        outputCount = nOut;
        xcomputeMinimumSize();
    }

    XGUINamedComponent::XobtainDataFromModel();

    // This return also ends the nesting below: XinstantiateGUIChildObject calls this method again,
    // which then finds both arrays in step, leaves rebuilt false and stops here.
    if (! rebuilt)
        return;

    XinstantiateGUIChildObject();
    // Called directly because setBounds triggers resized only when the size changes, and a new set
    // of points needs placing even in a block of the same size.
    resized();

    // A kept view holds on to its wires but may have changed its row, for example when a point was
    // inserted above it. Wires leaving it get a new start, the one arriving a new end; this must
    // follow resized, which sets the new positions.
    for (auto* view : reused)
    {
        for (auto* list : { &view->outputLinks, &view->inOutSourceLinks })
            for (auto* wire : *list)
                if (auto* link = dynamic_cast<XGUILink*> (wire))
                    link->XupdateStartPointPosition();

        if (auto* link = dynamic_cast<XGUILink*> (view->inputLink))
            link->XupdateEndPointPosition();
    }
}

// Works in two stages. First it compares views and model points place by place and returns with
// rebuilt untouched when they match. Otherwise it walks the model's points once, with k moving
// forward through the old views, keeping a view that matches and making one where none does. With
// views A, B and model points A, X, B, A is kept, X finds B waiting and gets a new view, then B is
// kept.
bool XGUIConnectivityComponent::xreConstructIOPoints (KavrelIOBehavior direction, int count, juce::Array<XGUIIO*>& points,
                                                      juce::Array<XGUIIO*>& reused, bool& rebuilt)
{
    auto* m = dynamic_cast<XConnectivityComponent*> (model);
    const bool inputSideList = direction != XIO_OUTPUT;
    const juce::Array<XIO*>* modelPoints = m == nullptr ? nullptr : (inputSideList ? &m->inputPoints : &m->outputPoints);

    // A negative count is treated as 0, so it matches an empty array.
    if (points.size() == juce::jmax (count, 0))
    {
        if (count <= 0)
            return true;

        // A null place counts as in step. Otherwise a point for which no view can be made would
        // cause a rebuild at each refresh.
        bool inStep = true;

        for (int j = 0; j < points.size() && inStep; ++j)
            if (auto* view = points.getUnchecked (j))
                inStep = view->model != nullptr && modelPoints != nullptr
                         && view->model == XConnectivityComponent::XgetPointAt (*modelPoints, j);

        if (inStep)
            return true;
    }

    // The old views are now owned through this copy alone: each one must be moved back into points
    // or discarded before the method returns, or it would leak.
    juce::Array<XGUIIO*> old (points);
    points.clearQuick();
    rebuilt = true;

    // The view is taken off the block and lets go of its wires before it is deleted, so no wire
    // stays attached to a deleted point.
    auto discard = [this, inputSideList] (XGUIIO* view)
    {
        view->XunInstantiateGUIChildObject();
        view->XdisconnectGUIComponent();

        if (inputSideList)
            xremoveInputPoints (view);
        else
            xremoveOutputPoints (view);
    };

    // What this rebuild does not keep goes, also when it stops early.
    auto discardFrom = [&old, &discard] (int from)
    {
        for (int i = from; i < old.size(); ++i)
            if (auto* view = old.getUnchecked (i))
            {
                // The entry is emptied before the view is deleted, so no later pass over old can
                // reach it again.
                old.set (i, nullptr);
                discard (view);
            }
    };

    int k = 0;

    if (modelPoints != nullptr && count > 0)
    {
        for (int j = 0; j < count; ++j)
        {
            auto* modelPoint = XConnectivityComponent::XgetPointAt (*modelPoints, j);

            if (modelPoint == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::xreConstructIOPoints: Datamodel array has nullpot");
                // Views already moved to points have been nulled in old, so starting from 0
                // deletes just those not kept. The points array stays filled up to the place of
                // the null.
                discardFrom (0);
                return false;
            }

            bool found = false;

            while (k < old.size())
            {
                auto* view = old.getUnchecked (k);

                if (view == nullptr)
                {
                    ++k;
                    continue;
                }

                // A view whose model point is gone can match nothing more, so it is dropped and
                // the search goes on. This lets the views behind a deleted point be kept: with A,
                // B, C and B deleted, C is still found.
                if (xGUIConnectivityModelOf (view) == nullptr)
                {
                    old.set (k, nullptr);
                    discard (view);
                    ++k;
                    continue;
                }

                if (view->model == modelPoint)
                {
                    points.add (view);
                    reused.add (view);
                    old.set (k, nullptr);
                    ++k;
                    found = true;
                }

                // A view with a live model point that does not match stays at k, as it may belong
                // to a later model point. If its point never comes up, the views from k on are
                // discarded at the end and their points get new ones.
                break;
            }

            if (found)
                continue;

            if (auto* view = xmakePointView (modelPoint))
            {
                if (inputSideList)
                    xaddInputPoints (j, view);
                else
                    xaddOutputPoints (j, view);
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::xreConstructIOPoints: Error creating GUI IO object");
                // The null keeps the array index equal to the model index for the points that
                // follow.
                points.add (nullptr);
            }
        }
    }

    // Entries before k are null by now, so this removes the views left over. With no model or a
    // count of 0 the loop did not run, k is 0 and the whole old array goes.
    discardFrom (k);
    return true;
}

//==============================================================================
void XGUIConnectivityComponent::XinstantiateGUIChildObject()
{
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
            if (auto* view = list->getUnchecked (i))
            {
                // Views that are already children are not added again, so repeated calls, as from
                // XrefreshGUIObject, do not change their stacking order; their own instantiation
                // still runs each time.
                if (view->getParentComponent() != this)
                {
                    view->setVisible (true);
                    addAndMakeVisible (view, -1);
                }

                view->XinstantiateGUIChildObject();
            }

    // May rebuild the arrays and enter this method once more for the new views. The bounds are set
    // afterwards, from the values the refresh left.
    XobtainDataFromModel();
    setBounds (compX, compY, compWidth, compHeight);
}

void XGUIConnectivityComponent::XunInstantiateGUIChildObject()
{
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
            if (auto* view = list->getUnchecked (i))
            {
                // The view takes its own parts off while it is still a child; only then is it
                // detached and the selection told.
                view->XunInstantiateGUIChildObject();
                xdetachPointView (view);
            }

    xsetThumbVisible (false);
}

void XGUIConnectivityComponent::XrefreshGUIObject()
{
    XinstantiateGUIChildObject();
    setBounds (compX, compY, compWidth, compHeight);
    xupdateThumbPosition();
    repaint();
}

void XGUIConnectivityComponent::XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing)
{
    XGUIComponent::XsetGUIOperatingMode (mode, editing);

    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
            if (auto* view = list->getUnchecked (i))
                view->XsetGUIOperatingMode (mode, editing);
}

void XGUIConnectivityComponent::XsetSelectState (bool state)
{
    // Without a change there is nothing to pass on, so the listeners are not asked again for each
    // point.
    if (state == selected)
        return;

    XGUINamedComponent::XsetSelectState (state);

    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
            if (auto* view = list->getUnchecked (i))
            {
                // The points are not marked here: the listeners receive a request for each, the
                // same one that a point's own request leads to.
                if (state)
                    xtellListeners ([view] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (view); });
                else
                    xtellListeners ([view] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (view); });
            }
}

bool XGUIConnectivityComponent::XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly)
{
    const bool blockCaught = XGUINamedComponent::XcheckMultipleSelect (x1, y1, x2, y2, containOnly);
    bool any = blockCaught;

    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
        {
            auto* view = list->getUnchecked (i);

            if (view == nullptr)
                continue;

            // The rectangle is in the coordinates of compX and compY, so the point's place in the
            // block is added. With compX 100, positionX 3 and a width of 15 the point spans 103 to
            // 118: x from 90 to 120 contains it, while 110 to 200 only touches it and catches it
            // only without containOnly.
            const int left = compX + view->positionX, top = compY + view->positionY;
            const int right = left + view->pointWidth, bottom = top + view->pointHeight;
            bool caught = blockCaught || (left >= x1 && right <= x2 && top >= y1 && bottom <= y2);

            if (! caught && ! containOnly)
                caught = left <= x2 && right >= x1 && top <= y2 && bottom >= y1;

            if (caught)
            {
                xtellListeners ([view] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (view); });
                any = true;
            }

            if (list == &outputPoints)
            {
                // The call stands before "|| any" on purpose: the other way round, the first catch
                // would stop later points from testing their wires.
                any = view->XcheckMultipleSelect (x1, y1, x2, y2, containOnly) || any;
                continue;
            }

            // An input view may not have read its direction yet, and the test below needs it.
            // Without a model point it cannot be read, so the wires are left out.
            if (view->behaviour == XGUIIO::C_unknownBehaviour)
            {
                if (view->model == nullptr)
                    continue;

                view->XobtainDataFromModel();
            }

            // In-out points sit in the input array but have wires that start at them, so they are
            // asked as outputs are; a plain input is not.
            if (view->behaviour == XIO_INOUT)
                any = view->XcheckMultipleSelect (x1, y1, x2, y2, containOnly) || any;
        }

    return any;
}

void XGUIConnectivityComponent::XstartMoveResize()
{
    XGUINamedComponent::XstartMoveResize();

    // The labels go with the points, since paint leaves them out while moveInProgress is set.
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* view : *list)
            if (view != nullptr)
                view->setVisible (false);
}

void XGUIConnectivityComponent::XendMoveResize()
{
    XGUINamedComponent::XendMoveResize();

    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* view : *list)
            if (view != nullptr)
                view->setVisible (true);
}

void XGUIConnectivityComponent::XupdateToDataModel()
{
    XGUINamedComponent::XupdateToDataModel();
}

void XGUIConnectivityComponent::XdisconnectGUIComponent()
{
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size() && i < C_maxPoints; ++i)
            if (auto* view = list->getUnchecked (i))
                view->XdisconnectGUIComponent();
}

//==============================================================================
void XGUIConnectivityComponent::resized()
{
    const int width = getWidth(), height = getHeight();
    const bool inputsShown = inputSide != 0 && inputCount > 0;
    const bool outputsShown = outputSide != 0 && outputCount > 0;

    if (! inputsShown && ! outputsShown)
        return;

    // The first view's size stands for the points of both sides; 15 by 10 is used when neither
    // array has a view in its first place.
    int pw = 15, ph = 10;

    if (auto* first = xfirstPointView())
    {
        pw = first->pointWidth;
        ph = first->pointHeight;
    }

    // The model lays the points out the same way for a drawing of a block
    // that no view has shown.
    const auto layout = xlayout();

    auto layOut = [&] (juce::Array<XGUIIO*>& points, int count, int side, bool inputs)
    {
        if (side < 1 || side > 5)
            return;

        int place = 0;

        for (int i = 0; i < count && i < points.size(); ++i)
        {
            auto* view = points.getUnchecked (i);

            if (view == nullptr)
                continue;

            const auto box = layout.XgetPointBox (inputs, place++, { width, height }, { minimumWidth, minimumHeight }, { pw, ph });
            view->positionX = box.getX();
            view->positionY = box.getY();

            // In the grid the layout decides the size of a point as well as its place; on the
            // other sides the view keeps its own size.
            if (side == 5)
            {
                view->pointWidth = box.getWidth();
                view->pointHeight = box.getHeight();
            }

            view->setBounds (box.getX(), box.getY(), view->pointWidth, view->pointHeight);
        }
    };

    if (inputsShown)
        layOut (inputPoints, inputCount, inputSide, true);

    if (outputsShown)
        layOut (outputPoints, outputCount, outputSide, false);
}

void XGUIConnectivityComponent::paint (juce::Graphics& g)
{
    XGUINamedComponent::paint (g);

    if (moveInProgress)
        return;

    const int pw = xfirstPointView() != nullptr ? xfirstPointView()->pointWidth : 15;
    const int width = getWidth(), height = getHeight();
    // The box belongs to physical inputs on the left edge or physical outputs on the right edge;
    // with other sides neither the box nor the green labels appear.
    const bool box = (physicalInputCount > 0 && inputSide == 3) || (physicalOutputCount > 0 && outputSide == 4);

    if (box)
    {
        g.setColour (juce::Colour (0x80808080u));
        // The longer side sets the height: 4 physical inputs and 2 outputs give 10 * 4 + 2 = 42
        // pixels. In a block 70 high with pointMarginY 35 it is cut to 70 - 35 - 3 = 32, so the
        // box stays inside the block.
        const int boxHeight = juce::jmin (10 * juce::jmax (physicalInputCount, physicalOutputCount) + 2,
                                          height - pointMarginY - 3);
        g.fillRoundedRectangle (juce::Rectangle<int> (pointMarginX + pw, pointMarginY - 1,
                                                      width - 2 * (pointMarginX + pw), boxHeight).toFloat(), 4.0f);
    }

    // The labels are laid out once: their places do not depend on the font.
    const auto labels = xportLabels (juce::Font (XLookAndFeel::C_fontSizeSmall));
    g.setFont (xportLabelFont (labels));

    for (const auto& label : labels)
    {
        auto& lines = label.input ? inputLabelLines : outputLabelLines;
        const int physical = label.input ? physicalInputCount : physicalOutputCount;

        // Lines are stored by row, not by the order of drawing, so a label finds its own cached
        // layout again when another row loses its text. Rows without a label leave unused lines
        // between.
        if ((int) lines.size() <= label.index)
            lines.resize ((size_t) label.index + 1);

        g.setColour (box && label.index < physical ? juce::Colour (0xFF00FF00u) : labelColour);
        lines[(size_t) label.index].XdrawText (g, label.drawn.text, label.drawn.box, label.drawn.justification, true);
    }
}

std::vector<XGUIConnectivityComponent::XPortLabel> XGUIConnectivityComponent::xportLabels (const juce::Font& font) const
{
    std::vector<XPortLabel> labels;
    const int pw = xfirstPointView() != nullptr ? xfirstPointView()->pointWidth : 15;
    const int width = getWidth(), pitch = xpitch();

    auto column = [&] (bool input, const juce::Array<XGUIIO*>& points, int count, juce::Rectangle<int> first,
                       juce::Justification justification)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* view = i < points.size() ? points.getUnchecked (i) : nullptr;
            // The text comes from the model point, so a place with no view, or a view whose point
            // is gone, has no label.
            auto* point = view != nullptr ? dynamic_cast<XIO*> (view->model) : nullptr;

            // An empty label still keeps its row.
            if (point == nullptr || point->XgetDisplayLabel().isEmpty())
                continue;

            XDrawnText drawn { point->XgetDisplayLabel(), font, first.translated (0, i * pitch), getLocalBounds(), justification, 1 };
            labels.push_back ({ input, i, drawn });
        }
    };

    // Inputs have labels only on the left edge. In a block 100 wide with margin 3 and pw 15, the
    // text starts at x 18 and is 50 - 18 - 3 = 29 wide; row 2 at a pitch of 10 lies 20 pixels
    // below the first.
    if (inputSide == 3)
        column (true, inputPoints, inputCount, { pointMarginX + pw, pointMarginY - 1, width / 2 - (pointMarginX + pw) - 3, 10 },
                juce::Justification::centredLeft);

    // Outputs on the right start at the middle and stop short of the point: 50 - 15 - 4 = 31
    // pixels in a block 100 wide. Outputs on the left edge use the same half but allow for the
    // margin too.
    if (outputSide == 4)
        column (false, outputPoints, outputCount, { width / 2, pointMarginY - 1, (width - width / 2) - pw - 4, 10 },
                juce::Justification::centredRight);
    else if (outputSide == 3)
        column (false, outputPoints, outputCount, { width / 2, pointMarginY - 1, width / 2 - pointMarginX - pw - 3, 10 },
                juce::Justification::centredRight);

    return labels;
}

juce::Font XGUIConnectivityComponent::XgetPortLabelFont() const
{
    return xportLabelFont (xportLabels (juce::Font (XLookAndFeel::C_fontSizeSmall)));
}

juce::Font XGUIConnectivityComponent::xportLabelFont (const std::vector<XPortLabel>& labels) const
{
    const juce::Font base (XLookAndFeel::C_fontSizeSmall);
    juce::StringArray texts;
    juce::Array<int> widths;

    for (const auto& label : labels)
    {
        texts.add (label.drawn.text);
        widths.add (label.drawn.box.getWidth());
    }

    // The typeface too: the preferences switch it while the blocks are shown.
    const auto face = base.getTypefacePtr();

    // The widths are compared because a resized block leaves the texts alone but changes their
    // room. A hit skips measuring, which matters as paint comes here each time.
    if (texts == fittedLabelTexts && widths == fittedLabelWidths && base == fittedLabelBase && face == fittedLabelFace)
        return fittedLabelFont;

    // The Chinese interface's typeface sets figures wider than the Latin
    // one: "Out 16" beside "Out 1" of a 100 px block, at the same height.
    // Every label of the block gives way together, so the two columns
    // read alike.
    auto font = base;

    for (int i = 0; i < texts.size(); ++i)
    {
        const auto fitted = XValueTextFit::XfittedFont (base, { texts[i] }, (float) widths[i]);

        // The smallest fit wins: if the labels fit at heights 12, 10 and 11, all are drawn at 10.
        // With no labels the small font stays.
        if (fitted.getHeight() < font.getHeight())
            font = fitted;
    }

    // The floor is the lower of 9 and the small font's own height, so a fit of 7 is raised to 9,
    // but a small font already below 9 is not enlarged.
    font.setHeight (juce::jmax (juce::jmin (C_leastPortLabelHeight, base.getHeight()), font.getHeight()));
    fittedLabelTexts = texts;
    fittedLabelWidths = widths;
    fittedLabelBase = base;
    fittedLabelFace = face;
    fittedLabelFont = font;
    return font;
}

XDrawnTexts XGUIConnectivityComponent::XgetDrawnTexts() const
{
    XDrawnTexts texts;
    const auto labels = xportLabels (juce::Font (XLookAndFeel::C_fontSizeSmall));
    const auto font = xportLabelFont (labels);

    for (auto label : labels)
    {
        // The labels were laid out in the small font; the fitted one replaces it in this copy, so
        // the result matches what paint draws.
        label.drawn.font = font;
        texts.push_back (label.drawn);
    }

    return texts;
}

//==============================================================================
void XGUIConnectivityComponent::XguiIOStartSelectRequestHandler()
{
    xtellListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUIConnectivityComponent::XguiIOEndSelectRequestHandler()
{
    xtellListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUIConnectivityComponent::XguiIODeSelectRequestHandler (XBaseObject* p)
{
    xtellListeners ([p] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (p); });
}

void XGUIConnectivityComponent::XguiIOSingleSelectRequestHandler (XBaseObject* p)
{
    xtellListeners ([p] (XGUIComponentListener& l) { l.XguiIOSingleSelectRequestHandler (p); });
}

void XGUIConnectivityComponent::XguiIOMultipleSelectRequestHandler (XBaseObject* p)
{
    xtellListeners ([p] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (p); });
}

void XGUIConnectivityComponent::XguiIOToggleSelectRequestHandler (XBaseObject* p)
{
    xtellListeners ([p] (XGUIComponentListener& l) { l.XguiIOToggleSelectRequestHandler (p); });
}

void XGUIConnectivityComponent::XguiIOClearLinkSelectionHandler (XBaseObject* link)
{
    xtellListeners ([link] (XGUIComponentListener& l) { l.XguiComponentClearLinkSelectionHandler (link); });
}

void XGUIConnectivityComponent::XguiIODanteConnectionSelectRequestHandler (XBaseObject* p, int a, int b)
{
    xtellListeners ([p, a, b] (XGUIComponentListener& l) { l.XguiComponentDanteConnectionRequestHandler (p, a, b); });
}

void XGUIConnectivityComponent::XguiIODanteLocateIOObjectRequestHandler (XBaseObject* p, int a, int b, XBaseObject*& found)
{
    // The listeners share one reference, so what one writes to found is seen by those called after
    // it and by the point that asked.
    xtellListeners ([p, a, b, &found] (XGUIComponentListener& l) { l.XguiComponentDanteLocateIOObjectRequestHandler (p, a, b, found); });
}

//==============================================================================
void XGUIConnectivityComponent::XcheckLinkLoop (XGUIComponent* target, bool, unsigned int pass)
{
    auto* m = dynamic_cast<XConnectivityComponent*> (model);

    if (m == nullptr)
        return;

    // The model is asked first; when it answers true, the wires here are left alone and the block
    // is not marked as visited.
    if (target != nullptr && m->XcheckLinkLoop (target->model, false, pass))
        return;

    // A walk that comes back to this block in the same pass stops here, which keeps it finite on a
    // loop. Each walk therefore needs a new number, and the first one must not be 0, the value
    // linkLoopPass starts with.
    if (linkLoopPass == pass)
        return;

    // Set before going on to the outputs, since their wires can lead back here.
    linkLoopPass = pass;

    if (target == this)
        return;

    // The first output view that answers false ends the walk, so the outputs after it are not
    // visited.
    for (auto* view : outputPoints)
        if (view != nullptr && ! view->XhighlightLinkLoop (target, false, pass))
            break;
}
