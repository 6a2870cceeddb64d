#pragma once

#include "XBaseTitleBarPanel.h"
#include "XNetworkViewDisplayListener.h"
#include "XNetworkViewPanelListener.h"
#include "XPanelListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gui/modal/XModalDialog.h>

#include <memory>

class XNetworkViewDisplay;

//==============================================================================
/**
    The network view: the display of found devices in the panel's scroll
    window, and five buttons along the top edge: create a project from the
    selected devices, set the clock of every device, search a device on
    another network segment, forget every offline device, and ask the
    networks for devices again.

    The control windows the tiles ask for (a DSP schematic in operate mode,
    or a device's expanded control page) are not opened yet: the requests
    are logged and refused.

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
        window owns it from now on) and joins its listeners. */
    virtual void XsetDisplay (XNetworkViewDisplay* display);

    XNetworkViewDisplay* XgetDisplay() const noexcept { return display; }

    //==============================================================================
    void XpanelSaveHandler (juce::Component*) override {}
    void XpanelCloseHandler (juce::Component*) override {}
    void XpanelSelectedRequestHandler (juce::Component*) override {}
    void XpanelPresetModifiedRequestHandler (unsigned short) override {}

    void XupdateCreateButtonStateHandler (bool anySelected) override;
    void XopenDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) override;
    void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) override;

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

private:
    void xcreateProject();
    void xremoveOfflineDevices();
    void xsyncClocks();
    void xsearchRemoteDevice();

    XNetworkViewDisplay* display = nullptr;
    juce::Array<XNetworkViewPanelListener*> networkViewListeners;

    JUCE_DECLARE_NON_COPYABLE (XNetworkViewPanel)
};
