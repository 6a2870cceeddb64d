#include "XNetworkViewPanel.h"

#include "XNetworkViewDisplay.h"

XNetworkViewPanel::XNetworkViewPanel()
{
    // Removing offline devices, setting device clocks and searching another
    // LAN segment need the device services, which are not part of this build;
    // the buttons stay disabled rather than do nothing when clicked.
    for (auto* button : { &removeOfflineButton, &syncClockButton, &searchRemoteButton })
        button->setEnabled (false);

    // Enabled while devices are selected in the display.
    createProjectButton.setEnabled (false);
}

XNetworkViewPanel::~XNetworkViewPanel() = default;

void XNetworkViewPanel::XaddPanelListener (XPanelListener* listener)
{
    if (listener != nullptr)
        panelListeners.addIfNotAlreadyThere (listener);
}

void XNetworkViewPanel::XsetDisplay (XNetworkViewDisplay* newDisplay)
{
    display.reset (newDisplay);

    if (display != nullptr)
    {
        display->onSelectionChanged = [this] { createProjectButton.setEnabled (! display->XgetSelectedDeviceIds().isEmpty()); };
        addAndMakeVisible (*display);
        resized();
    }
}

void XNetworkViewPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void XNetworkViewPanel::resized()
{
    // The command row sits at the top; the device display fills the rest.
    const int rowHeight = 26;
    int x = 5;

    for (auto* button : { &createProjectButton, &removeOfflineButton, &syncClockButton, &searchRemoteButton })
    {
        const int width = juce::jmax (120, button->getBestWidthForHeight (rowHeight - 4));
        button->setBounds (x, 2, width, rowHeight - 4);
        x += width + 5;
    }

    refreshButton.setBounds (x, 2, rowHeight - 4, rowHeight - 4);

    if (display != nullptr)
        display->setBounds (0, rowHeight, getWidth(), juce::jmax (0, getHeight() - rowHeight));
}

void XNetworkViewPanel::buttonClicked (juce::Button* button)
{
    // Only the create button acts; the others stay disabled in this build.
    if (button != &createProjectButton || display == nullptr)
        return;

    auto ids = display->XgetSelectedDeviceIds();

    if (ids.isEmpty())
        return;

    for (int i = networkViewListeners.size(); --i >= 0;)
        networkViewListeners.getUnchecked (i)->XcreateNewProjectHandler (ids);
}
