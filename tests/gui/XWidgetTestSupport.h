#pragma once

#include <gui/widgets/XPropertyInputBox.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <XMessagePump.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

/** Runs the message loop for 20 ms and then on until the messages posted
    before the call (the widgets' asynchronous notifications) are delivered:
    on a loaded machine 20 ms can pass before the first of them is. */
inline void XpumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (XdeliverPostedMessages()) << "posted messages were not delivered";
}

/** Records every report of a property widget. */
struct XRecordingPropertyListener  : public XPropertyInputBoxListener
{
    void XpropertyDataChangedHandler (int propertyId, juce::var& value) override
    {
        reports.emplace_back (propertyId, value);
    }

    std::vector<std::pair<int, juce::var>> reports;
};
