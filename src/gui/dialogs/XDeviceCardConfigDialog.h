#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XPelmorBaseDevice;

//==============================================================================
/**
    The option-card configuration of a newly placed card-based device, shown
    as a modal dialog (id 2) after the drop. For now it lists the device's
    option slots and the card each holds, read-only, and closes with "Ok";
    changing cards belongs to the device setup dialogs that come later.

    A singleton kept for the run; message thread only.
*/
class XDeviceCardConfigDialog : public juce::Component
{
public:
    XDeviceCardConfigDialog();
    ~XDeviceCardConfigDialog() override = default;

    static XDeviceCardConfigDialog* XgetInstance();
    static void XdeleteInstance();

    /** Lists device's slots (null: none). */
    void XsetupDialog (XPelmorBaseDevice* device);

    void resized() override;

    juce::StringArray slotLines;    ///< what the list shows, one line per slot

private:
    juce::TextEditor list;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigDialog)
};
