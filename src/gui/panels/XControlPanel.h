#pragma once

#include "XBaseTitleBarPanel.h"
#include "XTopLevelPanelResizeListener.h"

#include <gui/windows/XScrollWindow.h>

#include <base/core/XBaseObject.h>

#include <gui/editor/XControlPanelPageChangeListener.h>

class XBaseEditor;
class XControlDisplay;


//==============================================================================
/**
    A child window showing a control panel in operate mode: one XControlDisplay
    in the window's scroll window.

    The window follows the online state of its panel tree. While its mode is
    online with a device, it binds the displayed controls to that device and
    keeps their live values subscribed exactly while it and all its ancestor
    panels are visible; otherwise the controls show the project's stored
    values. It highlights the controls that hold a value in a preset or a
    third-party control configuration, zooms the display and, in design mode,
    keeps the stored window geometry and scale of the module it shows.

    It owns its display: the display is deleted when replaced or when the
    window goes.

    @code
    auto* window = new XControlPanel (editorPanel);
    window->XsetDisplay (display);                  // built by the page's XcreateControlDisplay
    window->XsetSizeAndPosition (x, y, w, h);
    window->XsetContentZoomScale (scale);
    @endcode

    Message thread only.
*/
class XControlPanel : public XBaseTitleBarPanel,
                      private XScrollWindowListener
{
public:
    /** A child window of parent, without a display. */
    explicit XControlPanel (XBaseTitleBarPanel* parent);

    /** Leaves the display's lists and deletes the display when it owns it. */
    ~XControlPanel() override;

    //==============================================================================
    /** Shows display (may be null); the display shown before is let go, and
        deleted when the window owns it. The same display again changes nothing. */
    virtual void XsetDisplay (XControlDisplay* display);
    XControlDisplay* XgetDisplay() const noexcept          { return display; }
    bool XownsDisplay() const noexcept                     { return ownsDisplay; }

    //==============================================================================
    void XshowPanel() override;
    void XhidePanel() override;
    void XsetPanelSelected (XBaseTitleBarPanel* selectedPanel) override;

    /** Preset 200 (none) clears every highlight; another marks the controls
        holding a value in that preset, never a periodically broadcast one. */
    void XsetPanelComponentPresetHighlightState (unsigned short presetNumber) override;
    void XsetPanelComponent3rdPartyControlConfigHighlightState() override;

    /** Live values off before the binding changes, the binding to the device
        (mode 1) or the stored values, then live values on (mode 1 with a device). */
    void XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId, XDeviceGenericParameterID* genericId) override;

    /** Marks the modules an expanded panel was made from as modified. */
    void XsetContentModified() override;
    void XsetContentZoomScale (float scale) override;

    /** The preset values that mark a control; 200 means no preset. */
    static constexpr unsigned short C_noPreset = 200;

protected:
    /** Stops listening to the shown display and forgets it, deleting nothing. */
    void xdetachDisplay();

    /** Re-evaluates the live-value subscription of the shown display. */
    void xcheckSubscription();

    XControlDisplay* display = nullptr;
    bool ownsDisplay = true;

private:
    /** A crosspoint page keeps its channel labels in view. */
    void XscrollPositionChangedHandler (juce::Viewport* window, int x, int y) override;
    void XscrollWindowResizedHandler (juce::Viewport*) override {}

    JUCE_DECLARE_NON_COPYABLE (XControlPanel)
};

//==============================================================================
/**
    A child window showing one of several control panel pages of a device,
    switched by the page buttons of the shown page.

    The window owns every page display; the one shown is one of them, so
    switching pages only detaches the previous page. Hidden pages follow the
    binding and the zoom as well.

    @code
    auto* window = new XMultiPageControlPanel (editorPanel);
    window->XaddPage ("Home", homeDisplay);         // each display gets the window as page listener
    window->XaddPage ("Mixer", mixerDisplay);
    window->xchangePage (0);
    @endcode

    Message thread only.
*/
class XMultiPageControlPanel : public XControlPanel,
                               public XControlPanelPageChangeListener,
                               public XTopLevelPanelResizeListener
{
public:
    explicit XMultiPageControlPanel (XBaseTitleBarPanel* parent);

    /** Detaches the shown page, then deletes every page display once. */
    ~XMultiPageControlPanel() override;

    //==============================================================================
    /** Appends a page (the window takes display, may be null) named name, and
        registers the window as the display's page listener. */
    void XaddPage (const juce::String& name, XControlDisplay* display);

    /** Shows page (below the page count); a number at or above the count is
        logged and ignored, a negative one shows nothing new. */
    void xchangePage (int page);

    int XgetCurrentPage() const noexcept                                { return currentPage; }
    int XgetPageCount() const noexcept                                  { return pageDisplays.size(); }
    XControlDisplay* XgetPageDisplay (int index) const;
    const juce::StringArray& XgetPageNames() const noexcept             { return pageNames; }

    /** The editor the pages were built for; kept for the creator. Not owned. */
    XBaseEditor* pageOwner = nullptr;

    //==============================================================================
    /** Shows the first page named pageName, ignoring case; no match changes nothing. */
    void XpageChangeRequestHandler (const juce::String& pageName) override;
    void XpageLogoutRequestHandler() override   {}
    void XpanelLogoutRequestHandler() override  {}
    void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType) override;

    void XsetPanelSelected (XBaseTitleBarPanel* selectedPanel) override;
    void XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId, XDeviceGenericParameterID* genericId) override;

    /** Asks the third-party and generic-protocol controls with periodic read
        on every page to read their remote values. */
    void XsynchronizePanel3rdPartyControlDataFromNetwork() override;
    void XsetContentZoomScale (float scale) override;
    void resized() override;

private:
    int currentPage = -1;
    juce::OwnedArray<XBaseObject> pageDisplays;
    juce::StringArray pageNames;

    JUCE_DECLARE_NON_COPYABLE (XMultiPageControlPanel)
};
