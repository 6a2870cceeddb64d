#pragma once

#include "XNetworkViewPanelListener.h"
#include "XPanelListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class XNetworkViewDisplay;

//==============================================================================
/**
    The network view: its command buttons above the device display.

    The create button is enabled while devices are selected in the display
    and hands their ids to the network-view listeners. The remove-offline,
    sync-clock and remote-search buttons, whose operations are not part of
    this build, are disabled by the constructor.

    Message thread.
*/
class XNetworkViewPanel : public juce::Component,
                          public juce::Button::Listener
{
public:
    XNetworkViewPanel();
    ~XNetworkViewPanel() override;

    /** Appends listener unless it is null or already listed; not owned. */
    void XaddPanelListener (XPanelListener* listener);

    /** Takes ownership of display and shows it below the buttons. */
    void XsetDisplay (XNetworkViewDisplay* display);

    XNetworkViewDisplay* XgetDisplay() const noexcept { return display.get(); }

    juce::TextButton createProjectButton, removeOfflineButton, syncClockButton, searchRemoteButton;
    juce::ImageButton refreshButton;

    juce::Array<XPanelListener*> panelListeners;

    /** Told of the create button with the selected devices; not owned. */
    juce::Array<XNetworkViewPanelListener*> networkViewListeners;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XNetworkViewDisplay> display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewPanel)
};
