#pragma once

#include "XPanelListener.h"

#include <gui/editor/XSelectableDisplayListener.h>
#include <gui/titlebars/XTitleBar.h>
#include <gui/twins/KavrelGUITypes.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class XBaseContainer;
class XComponentEditingAttributes;
class XDeviceGenericParameterID;
class XScrollWindow;

/** The title bar a panel is built with. */
enum KavrelTitleBarTypes : int
{
    TITLE_BAR_PLAIN     = 0,    ///< child windows: XTitleBar, 15 pixels
    TITLE_BAR_PROJECT   = 1,    ///< the project panel: XProjectTitleBar, 30 pixels
    TITLE_BAR_LUA       = 2,    ///< the Lua driver editor panel: XLuaEditorTitleBar, 30 pixels
    TITLE_BAR_NONE      = 3     ///< and above: no title bar (the network view)
};

//==============================================================================
/**
    The framed window of the main work area: a title bar of one of three kinds
    (or none) over a scroll window that holds the panel's content.

    A panel with a parent panel is a child window: it lives inside its parent's
    content as a plain component (no window manager), has a 3-pixel resizable
    border, is dragged by its title bar in steps of 10 pixels, can be maximised
    and restored, and can be placed by the tile layout. No child window is
    smaller than 120 x 50 pixels or leaves its parent's room.

    With editing attributes set (the model's stored window geometry), moving,
    placing and zooming in design mode store the geometry and mark the document
    modified (XsetContentModified); a border resize stores the size only.

    The panel tells its owner of save, close, selection and preset changes
    through XPanelListener, last added first.

    Message thread only.
*/
class XBaseTitleBarPanel : public XTitleBarListener,
                           public XSelectableDisplayListener,
                           public juce::Component,
                           public juce::ChangeListener
{
public:
    static constexpr int C_minimumWidth = 120;
    static constexpr int C_minimumHeight = 50;
    static constexpr int C_dragStep = 10;

    /** A child window (plain title bar) of parent, or a top-level panel when
        parent is null. */
    explicit XBaseTitleBarPanel (XBaseTitleBarPanel* parent);
    XBaseTitleBarPanel (XBaseTitleBarPanel* parent, KavrelTitleBarTypes kind);
    ~XBaseTitleBarPanel() override;

    //==============================================================================
    /** The title-bar height of a kind: 15, 30, 30, then 0. */
    static int XgetTitleBarHeight (int kind) noexcept;

    /** The top limit of a child window inside a panel of kind: the title-bar
        height plus 2. */
    static int XgetTopLimit (int kind) noexcept     { return XgetTitleBarHeight (kind) + 2; }

    //==============================================================================
    /** Appends listener (not owned); null or a listener already listed is ignored. */
    void XaddPanelListener (XPanelListener* listener);
    void XremovePanelListener (XPanelListener* listener);

    /** Sets the title text and repaints the title bar (nothing without one). */
    void XsetPanelName (const juce::String& name);

    /** Places the window within the room its parent offers (clamped, at least
        120 x 50); in design mode stores the geometry and, when it changed,
        marks the document modified. */
    void XsetSizeAndPosition (int x, int y, int width, int height);

    /** Recomputes the room the parent offers and keeps the window inside it. */
    void XupdateMaximumPanelSize();

    /** Puts a child window into the tile layout as tile position (1-based) of
        count (2 to 4). Refused and logged when maximised, top-level, or the
        position is invalid. */
    void XtilePanel (int count, int position);

    /** Takes a tiled window out of the tile layout, back to its normal bounds. */
    void XresumeTilePanel();

    /** Re-places a tiled window after its parent changed size. */
    void XrepositionTilePanel();

    /** The stored geometry of the model (not owned); set by the owner after it
        applied it, so restoring does not mark the document modified. */
    void XsetEditingAttributes (XComponentEditingAttributes* attributes) noexcept { editingAttributes = attributes; }

    //==============================================================================
    /** @name Title-bar events (XTitleBarListener) */
    /** @{ */
    void XtitleDragStartHandler() override;
    void XtitleDragEndHandler() override;
    void XtitleDragEventHandler (int dx, int dy) override;
    void XtitleDoubleClickedHandler() override {}
    void XtitleSelectedHandler() override;
    void XtitleButtonActionHandler (int buttonId) override;
    void XtitleComboBoxActionHandler (int) override {}
    void XtitleZoomScaleChangedHandler (double scale) override;
    /** @} */

    //==============================================================================
    virtual void XshowPanel();
    virtual void XhidePanel();
    virtual void XsetSelectState (bool selected);
    virtual void XsetPanelSelected (XBaseTitleBarPanel* selectedPanel);
    virtual void XsetPanelComponentPresetHighlightState (unsigned short) {}
    virtual void XsetPanelComponent3rdPartyControlConfigHighlightState() {}
    virtual void XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId, XDeviceGenericParameterID* genericId);
    virtual void XsynchronizePanel3rdPartyControlDataFromNetwork() {}

    /** The document shown was changed through the window (geometry, zoom);
        subclasses mark it modified. */
    virtual void XsetContentModified() {}

    /** Moves the zoom slider and, in design mode with editing attributes,
        stores a scale that differs by at least 0.01. */
    virtual void XsetContentZoomScale (float scale);

    //==============================================================================
    /** @name Requests of the displays inside (XSelectableDisplayListener) */
    /** @{ */
    void XdisplaySelectedRequest (XBaseContainer* container) override;
    void XdisplayPresetModifiedRequest (unsigned short presetNumber) override;
    void XdisplaySwipeRequest (KavrelSwipeType) override {}
    void XdisplayZoomChangeRequest (float delta) override;
    /** @} */

    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    //==============================================================================
    int XgetTitleBarKind() const noexcept                       { return titleBarKind; }

    /** What the panel's frame takes beside its content: the width and
        height a panel needs beyond a content of a given size to show it whole. */
    juce::Point<int> XgetFrameAllowance() const noexcept
    {
        return { contentLeftInset + 4, contentTopInset + XgetTitleBarHeight (titleBarKind) + 2 };
    }

    XTitleBar* XgetTitleBar() const noexcept                    { return titleBar.get(); }
    XScrollWindow* XgetScrollWindow() const noexcept            { return scrollWindow.get(); }
    juce::Component* XgetContentComponent() const noexcept      { return contentComponent; }
    XBaseTitleBarPanel* XgetParentPanel() const noexcept        { return parentPanel; }
    juce::ResizableBorderComponent* XgetBorder() const noexcept { return border.get(); }
    XComponentEditingAttributes* XgetEditingAttributes() const noexcept { return editingAttributes; }

    bool XisHidden() const noexcept                 { return hidden; }
    bool XisSelected() const noexcept               { return selected; }
    bool XisMaximized() const noexcept              { return maximised; }
    bool XisTiled() const noexcept                  { return tiled; }
    bool XisDragging() const noexcept               { return dragging; }
    KavrelGUIOperatingMode XgetOperatingMode() const noexcept    { return operatingMode; }
    long long XgetAssociatedDeviceId() const noexcept            { return associatedDeviceId; }
    XDeviceGenericParameterID* XgetGenericParameterId() const noexcept { return genericParameterId; }

    /** True when neither this panel nor any panel on its parent chain is hidden. */
    bool XisVisibleInTree() const noexcept;

    juce::Rectangle<int> XgetNormalBounds() const noexcept      { return normalBounds; }
    juce::Point<int> XgetMaximumSize() const noexcept           { return { maximumWidth, maximumHeight }; }
    juce::Point<int> XgetTileSize() const noexcept              { return { tileWidth, tileHeight }; }

protected:
    /** Calls call on every panel listener, last added first; a listener may
        remove listeners, or destroy this panel, during the call. */
    void xcallPanelListeners (const std::function<void (XPanelListener&)>& call);

    /** Stores scale in SCALE when it differs by 0.01 or more (design mode with
        editing attributes) and then marks the content modified. */
    void xstoreZoomScale (float scale);

    /** Shows shown (a display or editor inside the content) at scale: its
        transform, its bounds at the container's size (container may be null)
        and the content's size scaled, keeping the view position the scroll
        window allows. Operated, both are at least as large as the scroll
        window's view. */
    void xzoomContent (juce::Component& shown, const XBaseContainer* container, float scale);

    /** Shows or hides the title bar's zoom slider, as the content placed in
        the panel asks; nothing without a title bar. */
    void xshowZoomSlider (bool shown);

    int contentLeftInset = 0;
    int contentTopInset = 0;

private:
    void xinitializePanel (XBaseTitleBarPanel* parent);
    void xbuildTitleBar();
    void xmaximize();
    void xrestore();
    void xsetTitleBarButtonsForNormalState();

    const int titleBarKind;
    std::unique_ptr<XScrollWindow> scrollWindow;
    std::unique_ptr<XTitleBar> titleBar;
    juce::Component* contentComponent = nullptr;
    XBaseTitleBarPanel* parentPanel = nullptr;
    KavrelGUIOperatingMode operatingMode = XGUI_MODE_EDIT;
    long long associatedDeviceId = 0;
    XDeviceGenericParameterID* genericParameterId = nullptr;
    bool hidden = false;
    bool selected = false;
    bool maximised = false;
    bool maximisedWhenHidden = false;   ///< hidden while maximised: shown again maximised
    bool tiled = false;
    juce::Array<XPanelListener*> panelListeners;
    XComponentEditingAttributes* editingAttributes = nullptr;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::Rectangle<int> normalBounds { 0, 0, 400, 400 };
    int maximumWidth = 400, maximumHeight = 400;
    int tileWidth = 400, tileHeight = 400;
    bool hasParent = false;
    int tileCount = 0, tilePosition = 0;
    bool dragging = false;
    juce::Point<int> dragOrigin;

    JUCE_DECLARE_NON_COPYABLE (XBaseTitleBarPanel)
};
