#pragma once

#include "XBaseTitleBarPanel.h"
#include "XHalvercottValuePoll.h"
#include "XNetworkViewDisplayListener.h"
#include "XNetworkViewPanelListener.h"
#include "XPanelListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gui/modal/XModalDialog.h>

#include <map>
#include <memory>

class XBaseDevice;
class XControlPanel;
class XEditorPanel;
class XExpandableControlPanelContainer;
class XNetworkViewDisplay;
class XSchematicContainer;
class XCompilableComponent;

//==============================================================================
/**
    The network view: the display of found devices in the panel's scroll
    window, and five buttons along the top edge: create a project from the
    selected devices, set the clock of every device, search a device on
    another network segment, forget every offline device, and ask the
    networks for devices again. The buttons and the display's header stand
    in a toolbar row of their own above the scroll window, so tiles scrolled
    up pass under no button.

    It also opens and owns the live control windows the tiles ask for: a
    DSP processor's design in operate mode, or an expanded control page for
    the wall-plate I/O devices and the fixed-design Halvercott DSP. One
    window of each kind per device; the window's close button deletes it
    with what it shows. A window opens again where the user left it, by its
    device, kept in the settings (XControlWindowPlaces) when it closes.

    Message thread only.
*/
class XNetworkViewPanel : public XBaseTitleBarPanel,
                          public XPanelListener,
                          public XNetworkViewDisplayListener,
                          public juce::Button::Listener
{
public:
    XNetworkViewPanel();
    ~XNetworkViewPanel() override;

    /** Leaves the previous display's listeners, shows display (the scroll
        window owns it from now on) with its header in the toolbar row, and
        joins its listeners. */
    virtual void XsetDisplay (XNetworkViewDisplay* display);

    XNetworkViewDisplay* XgetDisplay() const noexcept { return display; }

    /** Height of the row of buttons above the scroll window. */
    static constexpr int C_toolbarHeight = 34;

    /** The zoom a processor's control window opens at: the design's own
        scale, at which the labels beside its blocks' points read (at 0.7
        they stood about 6 px high). The window's slider zooms it out. */
    static constexpr float C_processorWindowZoom = 1.0f;

    //==============================================================================
    void XpanelSaveHandler (juce::Component*) override {}
    /** Closes a control window this panel opened; other components are ignored. */
    void XpanelCloseHandler (juce::Component* window) override;
    void XpanelSelectedRequestHandler (juce::Component*) override {}
    void XpanelPresetModifiedRequestHandler (unsigned short) override {}

    void XupdateCreateButtonStateHandler (bool anySelected) override;
    /** Opens the DSP control window of a processor's physical device at the
        tile's position (x, y): its design as read from the device, in operate
        mode. A fixed-design Halvercott device gets the simple window instead.
        Nothing for a device already shown, without a design, or of another kind. */
    void XopenDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) override;

    /** Opens the simple control window (the device's expanded control page)
        of a wall-plate I/O device or a Halvercott DSP at (x, y); nothing for a
        device already shown or of another kind. */
    void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) override;

    /** The control windows open on device take its new name as their title. */
    void XdeviceRenamedHandler (XBaseObject* device) override;

    void buttonClicked (juce::Button* button) override;
    void resized() override;

    //==============================================================================
    /** Appends listener unless null or listed; not owned. */
    void XaddNetworkViewListener (XNetworkViewPanelListener* listener);
    void XremoveNetworkViewListener (XNetworkViewPanelListener* listener);

    /** Told of the remote-device dialog's result (under
        C_remoteSearchDialogId); registered right before each show. Not owned. */
    XModalDialogResultListener* remoteSearchResultListener = nullptr;

    /** The remote-device dialog's id: its own, as the first-run dialogs use 1 to 3. */
    static constexpr int C_remoteSearchDialogId = 19;

    juce::TextButton createButton, removeOfflineButton, syncClockButton, searchRemoteButton;
    juce::ImageButton refreshButton;

    /** The open control windows, by device id (null when none). */
    XEditorPanel* XgetDSPControlWindow (juce::uint64 deviceId) const;
    XControlPanel* XgetSimpleControlWindow (juce::uint64 deviceId) const;
    int XgetNumControlWindows() const noexcept   { return (int) (dspWindows.size() + simpleWindows.size()); }

    /** Whether the values of the device are read while its window is open (a Halvercott DSP's). */
    bool XisPollingDeviceValues (juce::uint64 deviceId) const   { return halvercottPoll.XisWatching (deviceId); }

    /** The page template of the Halvercott DSP's simple window. */
    static const juce::String C_halvercottTemplateName;     ///< "HALVERCOTT"

private:
    /** Gives the display the scroll window's size, lays its tiles out and places its header. */
    void xlayOutDisplay();

    void xcreateProject();
    void xremoveOfflineDevices();
    void xsyncClocks();
    void xsearchRemoteDevice();

    /** The DSP window on schematic, titled title, at (x, y); null without a
        schematic. The caller registers both. */
    XEditorPanel* xcreateDSPDeviceControlPanel (const juce::String& title, juce::uint64 key, const juce::String& modelName,
                                                const juce::String& processor, int x, int y, XSchematicContainer* schematic);

    /** The simple window on the page made from module's template (the
        Halvercott template without a module); page receives the page made,
        for the caller to own, even when no window results. */
    XControlPanel* xcreateSimpleDSPDeviceControlPanel (const juce::String& title, juce::uint64 key, XCompilableComponent* module,
                                                       int x, int y, std::unique_ptr<XExpandableControlPanelContainer>& page);

    void xcloseAllControlWindows();

    XNetworkViewDisplay* display = nullptr;
    juce::Array<XNetworkViewPanelListener*> networkViewListeners;

    // Windows are deleted before what they show (see xcloseAllControlWindows).
    std::map<juce::uint64, std::unique_ptr<XEditorPanel>> dspWindows;
    std::map<juce::uint64, std::unique_ptr<XSchematicContainer>> dspSchematics;
    std::map<juce::uint64, std::unique_ptr<XControlPanel>> simpleWindows;
    std::map<juce::uint64, std::unique_ptr<XExpandableControlPanelContainer>> simplePages;
    std::map<juce::uint64, std::unique_ptr<XBaseDevice>> simpleDevices;

    /** Reads the values of the Halvercott DSPs whose windows are open. */
    XHalvercottValuePoll halvercottPoll;

    JUCE_DECLARE_NON_COPYABLE (XNetworkViewPanel)
};
