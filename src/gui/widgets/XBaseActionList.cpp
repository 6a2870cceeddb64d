/*
 * Draws a grey box per entry and places a delete button beside it. paint and resized use the same
 * row formula, so a button's index in deleteButtons is also the entry index that a press reports.
 * The array itself is only read here.
 */
#include "XBaseActionList.h"

#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>

XBaseActionList::XBaseActionList()
{
    for (auto& button : deleteButtons)
    {
        button.setButtonText (XLabelText::XgetText (XLABEL_DELETE));
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
        button.addListener (this);
    }
}

XBaseActionList::~XBaseActionList()
{
    for (auto& button : deleteButtons)
        button.removeListener (this);
}

void XBaseActionList::XsetEnable (bool enabled)
{
    // Reads entryCount as it is now, so the owner sets the count and keepOne before calling this.
    if (entryCount == 1 && keepOne)
        enabled = false;

    for (auto& button : deleteButtons)
    {
        button.setEnabled (enabled);
        button.setColour (juce::TextButton::buttonColourId,
                          enabled ? juce::Colours::pink : C_disabledBackgroundColour);
    }
}

void XBaseActionList::XsetMultipleDataValue()
{
    entries = nullptr;
    entryCount = 0;
}

void XBaseActionList::paint (juce::Graphics& g)
{
    if (entries == nullptr)
        return;

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    const int boxWidth = getWidth() - 36;

    // entryCount is set apart from the array, so the array's own size bounds the loop too.
    for (int i = 0; i < entryCount && i < C_maxEntries && i < entries->size(); ++i)
    {
        // Rows are 35 pixels apart: row 2 starts at 88 and its box ends at 116, 7 above row 3.
        const int top = 18 + 35 * i;

        g.setColour (C_disabledBackgroundColour);
        g.fillRect (2, top, boxWidth, 28);

        g.setColour (juce::Colours::black);
        g.drawFittedText (entries->getReference (i).toString(), 2, top, boxWidth, 18,
                          juce::Justification::left, 2, 0.0f);
    }
}

void XBaseActionList::resized()
{
    for (int i = 0; i < juce::jmin (entryCount, C_maxEntries); ++i)
        deleteButtons[i].setBounds (getWidth() - 32, 18 + 35 * i, 30, 18);
}

void XBaseActionList::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < juce::jmin (entryCount, C_maxEntries); ++i)
    {
        if (button == &deleteButtons[i])
        {
            juce::var value (i);
            XreportValue (value);
            return;
        }
    }
}
