/*
 * Implements two side panels that fold to a narrow strip, resize at one edge and lie under a
 * notice while online. The shared base builds the title, arrows, cover and edge, and leaves the
 * content to two hooks, xlayOutContent() and xapplyOnlineStateToContent(), which each panel
 * overrides. The flags minimised and onlineState together decide whether the cover is seen, so
 * both setters work it out from the two. Folding changes only what is visible and then tells the
 * resize listeners, which are also told after each layout. The concrete panels are reached through
 * static accessors at the end.
 */
#include "XTopLevelSidePanel.h"

#include "XObjectPropertyDisplay.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <definitions/library/BinaryData.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>

namespace
{
    /** The fold and unfold arrows: full opacity, a little lighter under the
        mouse and while pressed. */
    void xTopLevelSidePanelSetArrow (juce::ImageButton& button, const char* resourceName)
    {
        // An unknown resource name gives an empty image; the button keeps its size all the same.
        int size = 0;
        const char* data = BinaryData::getNamedResource (resourceName, size);
        const auto image = data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
        const auto none = juce::Colours::transparentBlack;

        // The picture is stretched to the button rather than the button fitted to the picture, and
        // the transparent overlay leaves its colours as they are.
        button.setImages (false, true, false, image, 1.0f, none, image, 0.8f, none, image, 0.8f, none);
        button.setSize (20, 20);
    }

    // Also the side length of the square arrow buttons in resized().
    constexpr int xTopLevelSidePanelTitleHeight = 20;
    constexpr int xTopLevelSidePanelEdge = 3;
}

//==============================================================================
XTopLevelSidePanel::XTopLevelSidePanel (KavrelTopLevelPanelType type, int titleLabelRow, int titleTooltipRow,
                                        juce::Colour titleBackground, juce::Colour titleText,
                                        juce::Colour coverBackground)
    : panelType (type)
{
    const bool left = xisLeftPanel();

    constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
    constrainer->setMinimumWidth (C_minimumWidth);
    constrainer->setMaximumWidth (C_maximumWidth);
    // Amounts larger than any panel mean that no part of it may be moved or sized out of the
    // parent's area.
    constrainer->setMinimumOnscreenAmounts (0xfffffff, 0xfffffff, 0xfffffff, 0xfffffff);

    // The border keeps a plain pointer to the constrainer, so the constrainer must exist first and
    // live as long as the border.
    border = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
    // The order is top, left, bottom, right: the left panel can be dragged only at its right edge,
    // the right panel only at its left.
    border->setBorderThickness (left ? juce::BorderSize<int> (0, 0, 0, xTopLevelSidePanelEdge)
                                     : juce::BorderSize<int> (0, xTopLevelSidePanelEdge, 0, 0));
    addAndMakeVisible (*border);

    const auto& titleString = XLabelText::XgetGuardedText ((XLabelTextID) titleLabelRow);

    // The cover is prepared here but not added as a child; XsetOnlineState() does that when the
    // panel goes online.
    onlineCover.setText (XLabelText::XgetText (XLABEL_UNDER_ONLINE_MODE_SELECTION_NOT_AVAILABLE), juce::dontSendNotification);
    onlineCover.setColour (juce::Label::backgroundColourId, coverBackground);
    onlineCover.setColour (juce::Label::textColourId, titleText);
    onlineCover.setJustificationType (juce::Justification::centred);
    onlineCover.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));

    // Each arrow points the way the panel will move: the left panel folds to the left and unfolds
    // to the right, the right panel the other way round.
    xTopLevelSidePanelSetArrow (minimiseButton, left ? "LeftArrowIcon_png" : "RightArrowIcon_png");
    minimiseButton.addListener (this);
    addAndMakeVisible (minimiseButton);

    xTopLevelSidePanelSetArrow (restoreButton, left ? "RightArrowIcon_png" : "LeftArrowIcon_png");
    restoreButton.addListener (this);
    // Added without being shown, like the upright title and the strip below: the panel starts
    // unfolded.
    addChildComponent (restoreButton);

    verticalTitle.backgroundColour = titleBackground;
    verticalTitle.textColour = titleText;
    verticalTitle.rotation = 1;
    verticalTitle.alignment = 0;
    verticalTitle.fontHeight = XLookAndFeel::C_fontSizeTitle;
    verticalTitle.text = titleString;
    addChildComponent (verticalTitle);

    // Draws nothing; it is there to take a click anywhere on the folded panel below the title row.
    strip.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    strip.XaddClickListener (this);
    addChildComponent (strip);

    title.setText (titleString, juce::dontSendNotification);
    title.setColour (juce::Label::backgroundColourId, titleBackground);
    title.setColour (juce::Label::textColourId, titleText);
    title.setJustificationType (juce::Justification::centred);
    title.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    title.setTooltip (XTooltips::XgetGuardedText (titleTooltipRow));
    addAndMakeVisible (title);
}

XTopLevelSidePanel::~XTopLevelSidePanel()
{
    minimiseButton.removeListener (this);
    restoreButton.removeListener (this);
}

//==============================================================================
void XTopLevelSidePanel::XaddResizeListener (XTopLevelPanelResizeListener* listener)
{
    // A listener is held once however often it is added, so it is told once per change and one
    // removal is enough.
    if (listener != nullptr)
        resizeListeners.addIfNotAlreadyThere (listener);
}

void XTopLevelSidePanel::XremoveResizeListener (XTopLevelPanelResizeListener* listener)
{
    resizeListeners.removeFirstMatchingValue (listener);
}

void XTopLevelSidePanel::xtellListeners()
{
    // Last registered first; a listener may leave during the call.
    for (int i = resizeListeners.size(); --i >= 0;)
    {
        // With three listeners, if the call at index 2 removes two of them, one is left: index 1
        // is skipped and index 0 is still told.
        if (i >= resizeListeners.size())
            continue;

        resizeListeners.getUnchecked (i)->XtopLevelPanelResizedHandler (panelType);
    }
}

//==============================================================================
void XTopLevelSidePanel::xminimizePanel (bool minimise)
{
    // Asking for the present state does nothing, so listeners hear only of real changes.
    if (minimised == minimise)
        return;

    minimised = minimise;
    minimiseButton.setVisible (! minimised);
    restoreButton.setVisible (minimised);
    verticalTitle.setVisible (minimised);
    strip.setVisible (minimised);
    // The folded panel has no room for the notice, so the cover returns only on unfolding, and
    // only while online.
    onlineCover.setVisible (! minimised && onlineState == 1);

    // Over the content, the strip catches the clicks of the folded panel.
    if (minimised)
    {
        verticalTitle.toFront (false);
        // The strip starts below the title row, so the restore arrow above it still gets its own
        // clicks.
        strip.toFront (false);
    }

    // Told last, when flag and visibility already agree. No bounds are changed in this method; a
    // later change of size reaches the listeners again through resized().
    xtellListeners();
}

void XTopLevelSidePanel::XsetOnlineState (bool online)
{
    onlineState = online ? 1 : 0;

    if (online)
    {
        // Going online twice in a row must not add the cover a second time.
        if (onlineCover.getParentComponent() != this)
            addChildComponent (onlineCover);

        // Below the edge, the buttons and the strip: the panel stays foldable
        // and resizable while online.
        onlineCover.toFront (false);
        // Each call puts its component above the one before, so the order from the bottom is
        // cover, arrows, upright title, strip, edge. The false keeps the keyboard focus where it
        // is.
        minimiseButton.toFront (false);
        restoreButton.toFront (false);
        verticalTitle.toFront (false);
        strip.toFront (false);
        border->toFront (false);
    }
    else if (onlineCover.getParentComponent() == this)
    {
        // The cover is a member, so it is only detached here and can be added again later.
        removeChildComponent (&onlineCover);
    }

    // A panel folded while going online keeps the cover hidden; xminimizePanel() shows it on
    // unfolding.
    onlineCover.setVisible (online && ! minimised);
    xapplyOnlineStateToContent (online);
}

//==============================================================================
void XTopLevelSidePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = xTopLevelSidePanelTitleHeight;

    xlayOutContent (w, h);
    // The border spans the whole panel but reacts to the mouse only within its 3 pixel edge, so
    // the content beneath stays usable.
    border->setBounds (0, 0, w, h);

    if (xisLeftPanel())
    {
        onlineCover.setBounds (0, t, w - xTopLevelSidePanelEdge, h - t);
        // Both arrows share one place because just one of them is visible at a time; the title
        // takes the rest of the row.
        minimiseButton.setBounds (w - t, 0, t, t);
        restoreButton.setBounds (w - t, 0, t, t);
        title.setBounds (0, 0, w - t, t);
    }
    else
    {
        onlineCover.setBounds (xTopLevelSidePanelEdge, t, w - 2 * xTopLevelSidePanelEdge, h - t);
        minimiseButton.setBounds (0, 0, t, t);
        restoreButton.setBounds (0, 0, t, t);
        title.setBounds (t, 0, w - t, t);
    }

    // The quarter turn maps the label's (x, y) to (y, length - x) in the
    // parent: placed at (-t, 0) it covers the strip from (0, t) to (20, h).
    verticalTitle.setBounds (-t, 0, juce::jmax (0, h - t), C_foldedWidth);
    strip.setBounds (0, t, w, h - t);

    // A listener that sizes this panel in its handler comes back here. That settles once the size
    // stays the same, as setBounds() then no longer calls resized().
    xtellListeners();
}

void XTopLevelSidePanel::buttonClicked (juce::Button* button)
{
    if (button == &minimiseButton)
        xminimizePanel (true);
    else if (button == &restoreButton)
        xminimizePanel (false);
}

void XTopLevelSidePanel::XclickableLabelMouseUp (const juce::MouseEvent&)
{
    // The strip is visible only while folded, so a click on it can only mean unfolding.
    xminimizePanel (false);
}

//==============================================================================
XComponentSelectionPanel::XComponentSelectionPanel()
    : XTopLevelSidePanel (KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION, XLABEL_COMPONENT_LIBRARY, 171,
                          XGUIConstant::C_objectSelectionTitleBackgroundColour,
                          XGUIConstant::C_objectSelectionTitleTextColour,
                          XGUIConstant::C_objectSelectionDisabledBackgroundColour)
{
    palette = std::make_unique<XComponentSelectionDisplay>();
    addAndMakeVisible (*palette);
    // The base constructor has already added the edge, arrows and strip; the palette goes behind
    // them so that they stay reachable.
    palette->toBack();
}

XComponentSelectionPanel::~XComponentSelectionPanel()
{
    // Takes the palette off the container's listener list before the palette is destroyed, or the
    // container would keep a dangling pointer.
    XsetProjectPreset (nullptr);
}

void XComponentSelectionPanel::xlayOutContent (int width, int height)
{
    const int t = xTopLevelSidePanelTitleHeight;
    palette->setBounds (0, t, width, height - t);
}

void XComponentSelectionPanel::xapplyOnlineStateToContent (bool online)
{
    // Besides the cover, the tree itself goes: no leaf can be dragged while online.
    palette->XgetTreeView().setVisible (! online);
}

void XComponentSelectionPanel::XsetProjectPreset (XProjectPresetContainer* container)
{
    if (auto* previous = palette->XgetPresetContainer())
    {
        // This calls into the old container, which must therefore still exist: change or clear the
        // preset before the project is destroyed.
        previous->XremovePresetListener (palette.get());
        palette->XsetPresetContainer (nullptr);

        // The preset leaves point into the container being left: drop them,
        // so that no drag can hand a closed project's preset to an editor.
        if (container == nullptr)
            palette->XpresetModified (nullptr);
    }

    if (container == nullptr)
        return;

    palette->XsetPresetContainer (container);
    // The tree is filled once by hand, since listening brings only later changes. This also
    // replaces the leaves of a previous container, which is why they are cleared separately only
    // for null.
    palette->XpresetModified (container);
    container->XaddPresetListener (palette.get());
}

//==============================================================================
XObjectPropertyPanel::XObjectPropertyPanel()
    : XTopLevelSidePanel (KAVREL_TOP_LEVEL_PANEL_OBJECT_PROPERTY, XLABEL_OBJECT_PROPERTY, 172,
                          XGUIConstant::C_propertyPanelTitleBackgroundColour,
                          XGUIConstant::C_propertyPanelTitleTextColour,
                          XGUIConstant::C_propertyPanelDisabledBackgroundColour)
{
    propertyDisplay = std::make_unique<XObjectPropertyDisplay>();
    scrollWindow = std::make_unique<XScrollWindow>();

    // The panel owns the sheet; the scroll window only views it.
    scrollWindow->setViewedComponent (propertyDisplay.get(), false);
    addAndMakeVisible (*scrollWindow);
    scrollWindow->toBack();
}

XObjectPropertyPanel::~XObjectPropertyPanel()
{
    // Lets go of the sheet before the members are destroyed, so the scroll window never views a
    // deleted component, whichever of the two goes first.
    scrollWindow->setViewedComponent (nullptr, false);
}

void XObjectPropertyPanel::xlayOutContent (int width, int height)
{
    const int t = xTopLevelSidePanelTitleHeight;
    scrollWindow->setBounds (0, t, width, height - t);
    // A panel narrower than C_minimumSheetWidth does not squeeze the sheet; the sheet keeps that
    // width and the scroll window shows part of it.
    propertyDisplay->availableWidth = juce::jmax (width, C_minimumSheetWidth);
    propertyDisplay->visibleHeight = height;
    // Must follow the two assignments, so the attributes are placed for the new size and not the
    // last one.
    propertyDisplay->xrepositionAttributes();
}

void XObjectPropertyPanel::xapplyOnlineStateToContent (bool online)
{
    // The cover is see-through: the sheet goes with the palette's tree, or
    // the notice would be read across its fields.
    scrollWindow->setVisible (! online);
}

//==============================================================================
namespace
{
    // The holders are visible only in this file, so other code has to go through the static
    // functions below.
    XComponentSingletonHolder<XComponentSelectionPanel> xTopLevelSidePanelLibrary;
    XComponentSingletonHolder<XObjectPropertyPanel> xTopLevelSidePanelProperties;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()  { return xTopLevelSidePanelLibrary.XgetInstance(); }
void XComponentSelectionPanel::XdeleteInstance()                     { xTopLevelSidePanelLibrary.XdeleteInstance(); }
XComponentSelectionPanel* XComponentSelectionPanel::XgetExistingInstance() noexcept { return xTopLevelSidePanelLibrary.XgetExistingInstance(); }
XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()          { return xTopLevelSidePanelProperties.XgetInstance(); }
void XObjectPropertyPanel::XdeleteInstance()                         { xTopLevelSidePanelProperties.XdeleteInstance(); }
XObjectPropertyPanel* XObjectPropertyPanel::XgetExistingInstance() noexcept { return xTopLevelSidePanelProperties.XgetExistingInstance(); }
