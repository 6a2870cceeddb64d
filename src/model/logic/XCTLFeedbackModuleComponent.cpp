/*
 * Answers the loop check with true and the processing query with false, and supplies an empty
 * second half of the evaluation for derived blocks to override.
 */
#include "XCTLFeedbackModuleComponent.h"

bool XCTLFeedbackModuleComponent::XcheckLinkLoop (XComponent*, bool, unsigned int)
{
    return true;
}

bool XCTLFeedbackModuleComponent::XneedToProcessModule (const juce::uint8*)
{
    return false;
}

void XCTLFeedbackModuleComponent::XpostProcessControlModule (juce::var**, juce::uint8*, juce::uint8*, int,
                                                             juce::Array<juce::String*>&, juce::StringArray&)
{
}
