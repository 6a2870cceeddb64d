#pragma once

#include "XTopLevelPanelResizeListener.h"

#include <gui/widgets/XClickableLabel.h>
#include <gui/widgets/XRotatableLabel.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class XComponentSelectionDisplay;
class XObjectPropertyDisplay;
class XProjectPresetContainer;
class XScrollWindow;

//==============================================================================
/**
    What both side panels of the main window share: a title row with a fold
    button, an inner edge the user drags to make the panel wider or narrower
    (100 to 350 pixels), a 20-pixel folded state with a vertical title, and a
    cover that locks the content while the project is online.

    The panel only reports changes of size and of the folded state to its
    resize listeners; its owner places it (full height at its window edge, 20
    pixels wide while folded, else at the width last dragged to).

    Message thread only.
*/
class XTopLevelSidePanel : public XClickableLabelListener,
                           public juce::Component,
                           public juce::Button::Listener
{
public:
    /** The folded strip's width in pixels. */
    static constexpr int C_foldedWidth = 20;
    static constexpr int C_minimumWidth = 100;
    static constexpr int C_maximumWidth = 350;

    ~XTopLevelSidePanel() override;

    //==============================================================================
    /** Appends listener unless null or already listed; not owned. */
    void XaddResizeListener (XTopLevelPanelResizeListener* listener);

    /** Removes listener when listed. */
    void XremoveResizeListener (XTopLevelPanelResizeListener* listener);

    /** Folds the panel to its strip (true) or unfolds it, and tells the
        listeners; the current state again changes nothing and tells nobody. */
    void xminimizePanel (bool minimise);

    /** Covers the content while online so that nothing can be picked or
        edited; the inner edge and the fold button stay usable. */
    void XsetOnlineState (bool online);

    bool XisCollapsed() const noexcept                      { return minimised; }
    bool XisOnline() const noexcept                         { return onlineState != 0; }
    KavrelTopLevelPanelType XgetPanelType() const noexcept  { return panelType; }

    /** The cover shown while online, a child only while online. */
    juce::Label& XgetOnlineCover() noexcept                 { return onlineCover; }
    juce::Label& XgetTitle() noexcept                       { return title; }
    juce::Button& XgetMinimiseButton() noexcept             { return minimiseButton; }
    juce::Button& XgetRestoreButton() noexcept              { return restoreButton; }
    XClickableLabel& XgetStrip() noexcept                   { return strip; }
    juce::ComponentBoundsConstrainer& XgetConstrainer() noexcept { return *constrainer; }

    //==============================================================================
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** A release on the folded strip unfolds the panel. */
    void XclickableLabelMouseUp (const juce::MouseEvent& event) override;

protected:
    /** Builds the frame of a panel of type at the given edge (left panel:
        the draggable edge is on the right). */
    XTopLevelSidePanel (KavrelTopLevelPanelType type, int titleLabelRow, int titleTooltipRow,
                        juce::Colour titleBackground, juce::Colour titleText, juce::Colour coverBackground);

    /** Places the content (palette or sheet) in the area below the title. */
    virtual void xlayOutContent (int width, int height) = 0;

    /** Content that hides itself while online (besides the cover). */
    virtual void xapplyOnlineStateToContent (bool) {}

private:
    void xtellListeners();
    bool xisLeftPanel() const noexcept      { return panelType == KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION; }

    const KavrelTopLevelPanelType panelType;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    juce::Label title;
    XRotatableLabel verticalTitle;
    XClickableLabel strip;
    juce::ImageButton minimiseButton;
    juce::ImageButton restoreButton;
    juce::Label onlineCover;
    bool minimised = false;
    int onlineState = 0;
    juce::Array<XTopLevelPanelResizeListener*> resizeListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTopLevelSidePanel)
};

//==============================================================================
/** The left side panel: the component library, hosting the palette the
    user drags from into the editors. One per process. */
class XComponentSelectionPanel : public XTopLevelSidePanel
{
public:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    /** The singleton, created on first call. */
    static XComponentSelectionPanel* XgetInstance();

    /** The panel when it has been made, else null (never makes it). */
    static XComponentSelectionPanel* XgetExistingInstance() noexcept;

    /** Deletes the singleton; the application's shut-down calls it after the
        main window is gone. */
    static void XdeleteInstance();

    /** The palette, owned by the panel; the editors pick its tree through it. */
    XComponentSelectionDisplay* XgetPalette() const noexcept        { return palette.get(); }

    /** Lets the palette list the presets of container (the open project's)
        and follow their changes; null detaches it from the previous one.
        The caller detaches before the container is deleted. */
    void XsetProjectPreset (XProjectPresetContainer* container);

private:
    void xlayOutContent (int width, int height) override;
    void xapplyOnlineStateToContent (bool online) override;

    std::unique_ptr<XComponentSelectionDisplay> palette;
};

//==============================================================================
/** The right side panel: the property sheet of the current selection, in a
    scroll window. One per process. */
class XObjectPropertyPanel : public XTopLevelSidePanel
{
public:
    /** The narrowest width the sheet is laid out for; a narrower panel scrolls it. */
    static constexpr int C_minimumSheetWidth = 200;

    XObjectPropertyPanel();
    ~XObjectPropertyPanel() override;

    static XObjectPropertyPanel* XgetInstance();
    static void XdeleteInstance();

    /** The panel when it has been made, else null (never makes it). */
    static XObjectPropertyPanel* XgetExistingInstance() noexcept;

    /** The property sheet, owned by the panel (the scroll window only views it). */
    XObjectPropertyDisplay* XgetPropertyDisplay() const noexcept    { return propertyDisplay.get(); }
    XScrollWindow* XgetScrollWindow() const noexcept                { return scrollWindow.get(); }

private:
    void xlayOutContent (int width, int height) override;
    void xapplyOnlineStateToContent (bool online) override;

    std::unique_ptr<XObjectPropertyDisplay> propertyDisplay;
    std::unique_ptr<XScrollWindow> scrollWindow;
};
