#pragma once

#include "XPropertyInputBox.h"

//==============================================================================
/**
    Shows the entries of an array property, each in a grey box with a "Delete"
    button at its right end; a press reports the entry's index as an int var and
    the owner deletes the entry and shows the new list. At most C_maxEntries rows
    exist. Unlike the other widgets it is its own UI component.

    Owners show a value by pointing entries at the value's array (not owned; the
    owner resets it whenever that array is replaced or freed), setting
    entryCount, making delete buttons 0 to entryCount - 1 visible children and
    removing the others, and giving the row 35 * entryCount + 18 pixels.

    Message thread only.
*/
class XBaseActionList  : public XPropertyInputBox,
                         public juce::Component,
                         public juce::Button::Listener
{
public:
    static constexpr int C_maxEntries = 32;

    XBaseActionList();
    ~XBaseActionList() override;

    /** Enables the delete buttons (pink), or disables them (disabled colour);
        with keepOne set and a single entry they stay disabled. */
    void XsetEnable (bool enabled) override;

    juce::Component* XgetPropertyUI() override  { return this; }

    /** Forgets the entries, so nothing is drawn. */
    void XsetMultipleDataValue() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton deleteButtons[C_maxEntries];
    juce::Array<juce::var>* entries = nullptr;
    int entryCount = 0;
    bool keepOne = false;

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseActionList)
};
