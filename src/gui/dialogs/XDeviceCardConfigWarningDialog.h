#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XCardConnectivityComponent;
class XPelmorPhysicalDevice;

//==============================================================================
/**
    The screen of the card-conflict warning: one line per option-card slot
    and one for the master card, each with the card the design holds and the
    card the discovered device reports ("-" for none), a line that differs
    marked.
*/
class XDeviceCardConfigWarningScreen : public juce::Component
{
public:
    XDeviceCardConfigWarningScreen();

    /** Fills the lines from design's cards and device's reported ones. */
    void XactivateScreen (XCardConnectivityComponent* design, XPelmorPhysicalDevice* device);

    void resized() override;

    juce::StringArray lines;    ///< what the list shows

private:
    juce::TextEditor list;
};

//==============================================================================
/**
    Tells the user that a processor was mapped to a discovered device whose
    option cards do not match its design; the mapping stands. "Ok" ends it.

    A singleton kept for the run; message thread only.
*/
class XDeviceCardConfigWarningDialog : public juce::Component
{
public:
    XDeviceCardConfigWarningDialog();

    static XDeviceCardConfigWarningDialog* XgetInstance();
    static void XdeleteInstance();

    void resized() override;

    XDeviceCardConfigWarningScreen screen;

private:
    juce::TextButton okButton;
};
