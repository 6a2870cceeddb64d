#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The device area of the network view. This build shows the interface line
    only: the device tiles arrive with the physical-device manager, which the
    display will then follow.

    Message thread.
*/
class XNetworkViewDisplay : public juce::Component
{
public:
    XNetworkViewDisplay();

    /** The line naming the interfaces the devices are searched on. */
    juce::Label interfaceLabel;

    /** The interface line for addresses: the heading followed by "  [address]"
        per address, or by "No interface detected." when there is none. */
    static juce::String XbuildInterfaceText (const juce::String& heading, const juce::StringArray& addresses);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewDisplay)
};
