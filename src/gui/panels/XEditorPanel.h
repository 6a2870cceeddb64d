#pragma once

#include "XBaseTitleBarPanel.h"

#include <gui/editor/XControlPanelPageChangeListener.h>
#include <gui/editor/XEditorListener.h>

class XBaseEditor;
class XSizableComponent;
class XControlPanel;
class XControlPanelContainer;
class XMultiPageControlPanel;
class XCompilableComponent;

//==============================================================================
/**
    The title-bar panel hosting one editor of a design document in its scroll
    window, and owning every window that editor opens: child editor windows
    for containers opened from inside it, and control windows for modules and
    devices.

    It is the editor's XEditorListener (the editor asks it to open and close
    those windows), the XPanelListener of its child windows (their save,
    close, selection and preset notices reach it) and the page listener of the
    displays in its single control windows. Mode changes, selection,
    highlights, layout and show/hide go down to the child windows, which pass
    them on to theirs, so a whole tree of windows follows the top-level panel.

    Each child window map is keyed as follows: the child editor windows and
    their containers by (container component type x 65536) + component id;
    the control windows, their containers and devices, and the paged control
    windows and their devices, by the object's signed 16-bit component id.

    Message thread only.
*/
class XEditorPanel : public XBaseTitleBarPanel,
                     public XPanelListener,
                     public XEditorListener,
                     public XControlPanelPageChangeListener
{
public:
    /** A child editor window of parent (plain title bar). */
    explicit XEditorPanel (XBaseTitleBarPanel* parent);

    /** A top-level panel with a title bar of kind. */
    XEditorPanel (XBaseTitleBarPanel* parent, KavrelTitleBarTypes kind);

    /** Leaves the hosted editor, then deletes the child windows (control
        windows before their containers) and, when owned, the editor. */
    ~XEditorPanel() override;

    //==============================================================================
    /** Shows editor: clears the content, lets the editor build its twins and
        hosts it. Nothing for a null editor. */
    virtual void XsetEditor (XBaseEditor* editor);

    /** Hosts editor (already built): joins its three listener lists once,
        refreshes the property sheet, shows the zoom slider of a zooming
        editor and puts the editor into the content. Nothing for null or the
        hosted editor; another hosted editor is detached first. */
    void xenableEditor (XBaseEditor* editor);

    /** Detaches the hosted editor without deleting it. */
    void XclearEditor();

    XBaseEditor* XgetEditor() const noexcept              { return editor; }

    /** The size of this window that shows, at scale, all the hosted editor
        holds (XBaseEditor::XgetShownContentBounds) beside the window's title
        bar, frame and insets; the frame alone without an editor. */
    virtual juce::Point<int> XgetWantedWindowSize (double scale) const;

    /** Whether a child window (not their children) is maximised. */
    bool XisAnyChildPanelMaximized() const;

    /** Re-evaluates the live values of the child control windows (and of the
        child editor windows' own) against the visibility of each. */
    void XrecheckChildControlPanelVisibility();

    /** Lets the side panels show this panel's editor the user worked in
        last: the one inside it (child windows' included) that fed them most
        recently and is not in a hidden window, else the hosted editor. The
        panel does it whenever it is shown again or brought to the front by
        its title bar, since a window closed elsewhere meanwhile (a control
        window of the network view) may have emptied them. */
    void XfeedSidePanels();

    //==============================================================================
    void XtitleButtonActionHandler (int buttonId) override;
    void XshowPanel() override;
    void XhidePanel() override;
    void XsetPanelSelected (XBaseTitleBarPanel* selectedPanel) override;
    void XsetPanelComponentPresetHighlightState (unsigned short presetNumber) override;
    void XsetPanelComponent3rdPartyControlConfigHighlightState() override;
    void XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId, XDeviceGenericParameterID* genericId) override;
    void XsynchronizePanel3rdPartyControlDataFromNetwork() override;
    void XsetContentModified() override;
    void XsetContentZoomScale (float scale) override;
    void resized() override;
    void visibilityChanged() override;
    void XtitleSelectedHandler() override;

    //==============================================================================
    /** @name Notices of the child windows (XPanelListener) */
    /** @{ */
    void XpanelSaveHandler (juce::Component*) override {}

    /** Hides the child window (it stays in its map) and lowers the count of
        open child windows, never below 0. */
    void XpanelCloseHandler (juce::Component* panel) override;
    void XpanelSelectedRequestHandler (juce::Component* panel) override;
    void XpanelPresetModifiedRequestHandler (unsigned short presetNumber) override;
    /** @} */

    //==============================================================================
    /** @name Requests of the hosted editor (XEditorListener), in XEditorPanelRequests.cpp */
    /** @{ */
    void XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer* container, int flag) override;
    void XdestroyContainerEditorRequest (unsigned short id, XBaseContainer* container) override;
    void XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent* module) override;
    void XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent* module) override;
    void XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice* device, juce::String& name, XDSPModuleComponent* module) override;
    void XeditDSPMicPreParameterRequest (unsigned short id, juce::String& name, XDSPModuleComponent* card,
                                         XDSPModuleComponent* first, XDSPModuleComponent* second) override;
    void XeditSystemMIPsRequest (unsigned short id, XDSPModuleComponent* first, XDSPModuleComponent* second) override;
    void XdestroyDSPCTLParameterEditorRequest (unsigned short id) override;
    void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short id, bool& opened) override;
    void XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent* module) override;
    void XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) override;
    void XdestroyDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) override;
    void XeditComponentRemoveRequest (unsigned short id) override;
    void XeditorResized (int width, int height) override;
    void XeditorDragAndDropMousePosition (int x, int y) override;
    /** @} */

    //==============================================================================
    /** @name Buttons of the displays in the single control windows */
    /** @{ */
    /** The mic-pre page of a schematic's device opens its preamplifier window;
        any other page name does nothing here. */
    void XpageChangeRequestHandler (const juce::String& pageName) override;
    void XpageLogoutRequestHandler() override   {}
    void XpanelLogoutRequestHandler() override  {}
    /** @} */

    //==============================================================================
    /** The key of a child editor window: (type x 65536) + component id. */
    static int XgetChildEditorKey (KavrelContainerComponentType type, unsigned short componentId) noexcept
    {
        return (int) type * 65536 + (int) componentId;
    }

    /** Builds and registers the single control window of id at (x, y) from
        the template "Kavrel_" + templateName + "_xml", expanded for the first
        module's channels; null when nothing could be built. */
    XControlPanel* XcreateChildControlPanel (unsigned short id, int x, int y, const juce::String& templateName,
                                             juce::Array<XCompilableComponent*>& modules, juce::String& unused);

    /** Destroys the child editor window of key; false when there is none. */
    bool XdeleteChildEditorPanel (unsigned int key);

    /** Destroys the single control window of id and its container; false when there is none. */
    bool XdeleteChildControlPanel (unsigned short id);

    /** One axis of the drag auto-scroll: the view start after a pointer at
        pointer (scaled content coordinates) near an edge, kept inside the content. */
    static int XautoScrollAxis (int view, int visible, int content, int pointer) noexcept;

    static constexpr int C_mapSlots = 101;

    bool ownsEditor = true;                 ///< the destructor deletes the hosted editor
    int openChildWindowCount = 0;           ///< never below 0
    bool tileMode = false;                  ///< child windows are re-tiled on every layout

    juce::HashMap<int, XEditorPanel*> childEditorWindows { C_mapSlots };                        ///< owned
    juce::HashMap<int, XBaseContainer*> childEditorContainers { C_mapSlots };                   ///< not owned
    juce::HashMap<juce::int16, XControlPanel*> childControlWindows { C_mapSlots };              ///< owned
    juce::HashMap<juce::int16, XControlPanelContainer*> childControlContainers { C_mapSlots };   ///< owned
    juce::HashMap<juce::int16, XBaseDevice*> childControlDevices { C_mapSlots };                ///< not owned
    juce::HashMap<juce::int16, XMultiPageControlPanel*> childPagedControlWindows { C_mapSlots }; ///< owned
    juce::HashMap<juce::int16, XBaseDevice*> childPagedControlDevices { C_mapSlots };           ///< not owned

    /** The size a new sheet window (a schematic, a zone, a scheduler) opens
        at, from the least size, the size that shows its content whole
        (wanted), the size that shows the whole sheet (whole, at least
        wanted) and the room its parent offers. Content that does not fit the
        room in one direction keeps that size there (the window shows what
        the room allows and scrolls) and takes the room in the other, as far
        as the sheet goes: the designer works and adds in it. Content that
        fits gets C_roomToAdd more each way, within the sheet and the room.
        Never below least; a room of 0 or less bounds nothing. */
    static juce::Point<int> XgetFirstSheetWindowSize (juce::Point<int> least, juce::Point<int> wanted,
                                                      juce::Point<int> whole, juce::Point<int> room);

    /** The room a sheet that fits keeps beside and below its content: about
        a block and its links. */
    static constexpr int C_roomToAdd = 200;

protected:
    /** Calls call on every child window: editor windows, control windows,
        then paged control windows; null entries skipped. */
    void xforEachChildWindow (const std::function<void (XBaseTitleBarPanel&)>& call) const;

    XBaseEditor* editor = nullptr;

    /** The title-bar zoom factor, 1.0 without a title bar. */
    float xzoomFactor() const;

    /** The top-left of the visible area of the scroll window; (0, 0) without one. */
    juce::Point<int> xviewPosition() const;

    /** Where a window for object opens on screen: 30 px right of and below a
        placed object as it is seen, else (10, 10) for null. */
    juce::Point<int> xplaceFor (const XSizableComponent* placed) const;

    /** An on-screen window position in stored (unzoomed) form. */
    juce::Point<int> xstoredPosition (juce::Point<int> onScreen) const;

    /** The size a new window opens at: whole, the size that shows all its
        content, kept within the screen's user area, and never below least. */
    static juce::Point<int> xfitWindowSize (juce::Point<int> least, juce::Point<int> whole);

private:
    struct ControlLayout;

    XEditorPanel* xcreateChildEditorPanel (int key, XBaseContainer* container, juce::Point<int> place);
    XControlPanel* xbuildControlWindow (unsigned short id, juce::Point<int> place, const juce::String& templateName,
                                        const juce::Array<XCompilableComponent*>& modules,
                                        const ControlLayout& layout, XBaseDevice* device);
    void xreexpandControlWindow (XControlPanel& window, const juce::Array<XCompilableComponent*>& modules, const ControlLayout& layout);
    XControlPanel* xopenModuleWindow (unsigned short id, juce::Point<int> place, const juce::String& templateName,
                                      const juce::Array<XCompilableComponent*>& modules,
                                      const ControlLayout& layout, XBaseDevice* device);
    bool xshowModuleWindow (XControlPanel* window, const juce::String& title);
    void xeditModuleRequest (unsigned short id, XCompilableComponent* module, const char* refusal);
    void xshowChildWindow (XBaseTitleBarPanel& window, const juce::String& title);
    void xhighlightProjectPreset (XBaseTitleBarPanel& window);
    void xremoveChildWindow (juce::Component* window);
    bool xhasControlWindowEntry (juce::int16 key) const;
    bool xdeletePagedControlWindow (juce::int16 key);

    void xinitializeEditorPanel();
    void xcheckEditorSubscription (bool online);

    JUCE_DECLARE_NON_COPYABLE (XEditorPanel)
};
