#include "XBasePercentageBar.h"

XBasePercentageBar::XBasePercentageBar()
    : bar (std::make_unique<juce::ProgressBar> (progress))
{
    // A text of its own keeps the bar from painting JUCE's percentage.
    bar->setTextToDisplay (juce::String (progress));
    bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::grey);
}

XBasePercentageBar::~XBasePercentageBar() = default;

void XBasePercentageBar::XsetEnable (bool enabled)
{
    bar->setEnabled (enabled);
}

void XBasePercentageBar::XsetMultipleDataValue()
{
    progress = 0.0;
}
