/*
 * Lays a coloured sheet over a whole view and stands between the mouse and that view.
 * XsetCoverShown makes the sheet at its first showing and later adds it to the owner or takes it
 * off, while the caller's unique_ptr keeps it alive. Mouse events run through xpass to the owner,
 * in the owner's coordinates. During a drag isInterestedInDragSource sets dropHover, paint picks
 * its colour by it, and leaving or dropping clears it.
 */
#include "XControlSelectThumb.h"

#include "XGUIControlComponent.h"

#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/widgets/XDragAndDropData.h>

XControlSelectThumb::XControlSelectThumb (KavrelControlThumbType coverKind, XGUISizableComponent* coverOwner)
    : kind (coverKind), owner (coverOwner)
{
    setInterceptsMouseClicks (true, false);
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

void XControlSelectThumb::XsetSize (int width, int height)
{
    // The real size is compared too, because setBounds can change it without touching the stored
    // size that paint fills by.
    if (coverWidth == width && coverHeight == height && getWidth() == width && getHeight() == height)
        return;

    coverWidth = width;
    coverHeight = height;
    setBounds (0, 0, width, height);
}

XControlSelectThumb& XControlSelectThumb::XmakeCover (std::unique_ptr<XControlSelectThumb>& cover,
                                                     KavrelControlThumbType coverKind, XGUISizableComponent* coverOwner)
{
    // An existing cover comes back as it is; coverKind and coverOwner count only when one is made,
    // since kind and owner are const.
    if (cover == nullptr)
        cover = std::make_unique<XControlSelectThumb> (coverKind, coverOwner);

    return *cover;
}

void XControlSelectThumb::XshowOverOwner()
{
    jassert (owner != nullptr);     // a cover is always made over its view

    XsetSize (owner->getWidth(), owner->getHeight());
    setVisible (true);

    if (getParentComponent() != owner)
        owner->addAndMakeVisible (*this);

    // Lifts the cover over children the owner gained since the last showing; false leaves the
    // keyboard focus where it is.
    toFront (false);
}

void XControlSelectThumb::XtakeOffOwner (XControlSelectThumb* thumb)
{
    // The parent test skips a cover that was never added or is already off. removeChildComponent
    // does not delete, so the cover can be shown again.
    if (thumb != nullptr && thumb->owner != nullptr && thumb->getParentComponent() == thumb->owner)
        thumb->owner->removeChildComponent (thumb);
}

void XControlSelectThumb::XsetCoverShown (std::unique_ptr<XControlSelectThumb>& cover, KavrelControlThumbType coverKind,
                                          XGUISizableComponent* coverOwner, bool shown)
{
    if (shown)
        XmakeCover (cover, coverKind, coverOwner).XshowOverOwner();
    else
        XtakeOffOwner (cover.get());
}

void XControlSelectThumb::xpass (KavrelControlSelectThumbAction action, const juce::MouseEvent& e)
{
    // The offline cover keeps the control underneath from being worked.
    if (kind == XCONTROL_COVER_OFFLINE || owner == nullptr)
        return;

    owner->XperformControlThumbAction (action, e.getEventRelativeTo (owner));
}

void XControlSelectThumb::mouseDown (const juce::MouseEvent& e)        { xpass (XCONTROL_THUMB_MOUSE_DOWN, e); }
void XControlSelectThumb::mouseDrag (const juce::MouseEvent& e)        { xpass (XCONTROL_THUMB_DRAG, e); }
void XControlSelectThumb::mouseUp (const juce::MouseEvent& e)          { xpass (XCONTROL_THUMB_MOUSE_UP, e); }
void XControlSelectThumb::mouseDoubleClick (const juce::MouseEvent& e) { xpass (XCONTROL_THUMB_DOUBLE_CLICK, e); }

void XControlSelectThumb::paint (juce::Graphics& g)
{
    switch (kind)
    {
        case XCONTROL_COVER_OFFLINE:    g.setColour (XGUIConstant::C_controlOffLineColour); break;
        case XCONTROL_COVER_SELECTION:  g.setColour (XGUIConstant::C_controlSelectedColour); break;
        case XCONTROL_COVER_EDITING:
            g.setColour (dropHover ? XGUIConstant::C_controlAllowDropColour : XGUIConstant::C_controlEditingColour);
            break;
        default:
            return;
    }

    g.fillRect (0, 0, coverWidth, coverHeight);
}

//==============================================================================
void XControlSelectThumb::xsetDropHover (bool hover)
{
    // JUCE asks for interest again and again while a drag moves, so an unchanged answer must not
    // cost a repaint.
    if (dropHover == hover)
        return;

    dropHover = hover;
    repaint();
}

bool XControlSelectThumb::isInterestedInDragSource (const SourceDetails& details)
{
    // An owner that is no control view gives null here, and the drag is refused.
    auto* view = dynamic_cast<XGUIControlComponent*> (owner);
    auto* data = XDragAndDropData::XfromVar (details.description);

    if (kind != XCONTROL_COVER_EDITING || view == nullptr || data == nullptr || ! view->xcheckDropOkay (data))
        return false;

    xsetDropHover (true);
    return true;
}

void XControlSelectThumb::itemDropped (const SourceDetails& details)
{
    auto* view = dynamic_cast<XGUIControlComponent*> (owner);
    auto* data = XDragAndDropData::XfromVar (details.description);

    // The description keeps the data alive while the drop runs.
    const juce::var keep (details.description);

    // The drop runs inside this condition, so the order counts: xcheckDropOkay is asked again
    // before xperformDrop, and the payload is read only after a successful drop.
    if (kind == XCONTROL_COVER_EDITING && view != nullptr && data != nullptr
         && view->xcheckDropOkay (data) && view->xperformDrop (data) && data->kind == DRAG_TYPE_COMPONENTS
         && data->payload.Xget<juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>>() != nullptr)
    {
        // A copy, so the walk does not depend on the payload staying unchanged.
        const auto dropped = *data->payload.Xget<juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>>();

        for (auto* item : dropped)
            if (auto* control = dynamic_cast<XGUIControlComponent*> (item))
                control->XtriggerContainerDeSelect();
    }

    xsetDropHover (false);
}

void XControlSelectThumb::itemDragExit (const SourceDetails&)
{
    xsetDropHover (false);
}
