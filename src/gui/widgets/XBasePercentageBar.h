#pragma once

#include "XPropertyInputBox.h"

//==============================================================================
/**
    Displays a value as a bar with a text of the owner's choosing; reports
    nothing. Owners show a value by writing progress (0 to 1), the bar's text
    (setTextToDisplay) and its foreground colour; the two thresholds (0 = not
    used) are theirs to compare the progress with.

    Message thread only.
*/
class XBasePercentageBar  : public XPropertyInputBox
{
public:
    XBasePercentageBar();
    ~XBasePercentageBar() override;

    void XsetEnable (bool enabled) override;
    juce::Component* XgetPropertyUI() override  { return bar.get(); }

    /** progress := 0; the text stays. */
    void XsetMultipleDataValue() override;

    /** The value the bar displays; the bar reads it when it repaints. */
    double progress = 0.0;
    double yellowThreshold = 0.0;
    double redThreshold = 0.0;

    std::unique_ptr<juce::ProgressBar> bar;

private:
    JUCE_DECLARE_NON_COPYABLE (XBasePercentageBar)
};
