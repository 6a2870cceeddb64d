#include "XNetworkViewPanel.h"

#include "XNetworkViewDisplay.h"
#include "XNetworkViewPanelListener.h"

XNetworkViewPanel::XNetworkViewPanel() = default;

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
    // Only the create button reaches the listeners, and it is enabled only
    // when devices are selected, which this build cannot do yet.
    if (button != &createProjectButton)
        return;

    juce::Array<long long> none;

    for (int i = panelListeners.size(); --i >= 0;)
        if (auto* listener = dynamic_cast<XNetworkViewPanelListener*> (panelListeners[i]))
            listener->XcreateNewProjectHandler (none);
}
