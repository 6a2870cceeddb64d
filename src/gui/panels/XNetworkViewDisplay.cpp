#include "XNetworkViewDisplay.h"

XNetworkViewDisplay::XNetworkViewDisplay()
{
}

juce::String XNetworkViewDisplay::XbuildInterfaceText (const juce::String& heading, const juce::StringArray& addresses)
{
    auto text = heading;

    if (addresses.isEmpty())
        return text + "No interface detected.";

    for (auto& address : addresses)
        text << "  [" << address << "]";

    return text;
}

void XNetworkViewDisplay::resized()
{
    interfaceLabel.setBounds (10, 5, juce::jmax (0, getWidth() - 20), 24);
}
