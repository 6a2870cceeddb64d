/*
 * Shows a progress value in a JUCE progress bar that was given the progress member by reference,
 * and passes visibility, bounds and enablement on to that bar.
 */
#include "XBasePercentageBar.h"

XBasePercentageBar::XBasePercentageBar()
    : bar (std::make_unique<juce::ProgressBar> (progress))
{
    // A text of its own keeps the bar from painting JUCE's percentage.
    bar->setTextToDisplay (juce::String (progress));
    bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::grey);
}

XBasePercentageBar::~XBasePercentageBar() = default;

void XBasePercentageBar::XsetVisible (bool isVisible)
{
    XPropertyInputBox::XsetVisible (isVisible);
    bar->setVisible (isVisible);
}

void XBasePercentageBar::XapplyBounds()
{
    bar->setBounds (x, y, width, height);
}

void XBasePercentageBar::XsetEnable (bool enabled)
{
    bar->setEnabled (enabled);
}

void XBasePercentageBar::XsetMultipleDataValue()
{
    // The bar polls progress on its own timer, so no repaint is asked for here.
    progress = 0.0;
}
