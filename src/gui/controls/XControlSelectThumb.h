#pragma once

#include <gui/twins/KavrelGUITypes.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XGUISizableComponent;

//==============================================================================
/** The three covers of a control or drawing view. */
enum KavrelControlThumbType : int
{
    XCONTROL_COVER_OFFLINE   = 0,   ///< swallows the mouse while the device is not available
    XCONTROL_COVER_SELECTION = 1,   ///< over a selected view
    XCONTROL_COVER_EDITING   = 2    ///< over every view in edit mode; the drop target
};

//==============================================================================
/**
    A rectangle over a whole control or drawing view.

    The offline cover (0) is white at alpha 0xB2 and swallows every click. The
    selection cover (1, orange at alpha 0x4C) and the editing cover (2,
    transparent) pass presses, drags, releases and double-clicks to the
    owner's XperformControlThumbAction. The editing cover of a control view is
    also a drop target: it asks the view's xcheckDropOkay while a drag
    hovers, turns green (alpha 0xB2) when the answer is yes, and hands an
    accepted drop to the view's xperformDrop.

    The owner (not owned) sizes it with XsetSize and setBounds; over an
    unavailable control the owner gives the offline cover a tooltip that
    says why. Message thread only.
*/
class XControlSelectThumb : public juce::DrawableRectangle,
                            public juce::DragAndDropTarget,
                            public juce::SettableTooltipClient
{
public:
    XControlSelectThumb (KavrelControlThumbType kind, XGUISizableComponent* owner);
    ~XControlSelectThumb() override = default;

    /** Stores the size and covers (0, 0, width, height). */
    void XsetSize (int width, int height);

    /** Makes cover a thumb of kind over owner when it is none yet. */
    static XControlSelectThumb& XmakeCover (std::unique_ptr<XControlSelectThumb>& cover,
                                            KavrelControlThumbType kind, XGUISizableComponent* owner);

    /** Shows the thumb on top of its owner, sized to the whole owner, adding
        it to the owner's children when needed. */
    void XshowOverOwner();

    /** Takes thumb (null: nothing) off its owner's children without deleting it. */
    static void XtakeOffOwner (XControlSelectThumb* thumb);

    /** Shows cover over owner (made when it is none yet) or takes it off,
        keeping it for the next showing. */
    static void XsetCoverShown (std::unique_ptr<XControlSelectThumb>& cover, KavrelControlThumbType kind,
                                XGUISizableComponent* owner, bool shown);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool hitTest (int, int) override      { return true; }
    void paint (juce::Graphics& g) override;

    /** The owner places the thumb; a drawable would fit its bounds to its empty path here. */
    void parentHierarchyChanged() override {}

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    const KavrelControlThumbType kind;
    XGUISizableComponent* const owner;
    int coverWidth = 0, coverHeight = 0;
    bool dropHover = false;

private:
    void xpass (KavrelControlSelectThumbAction action, const juce::MouseEvent& e);
    void xsetDropHover (bool hover);

    JUCE_DECLARE_NON_COPYABLE (XControlSelectThumb)
};
