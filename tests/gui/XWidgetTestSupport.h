#pragma once

#include <gui/widgets/XPropertyInputBox.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

/** Delivers the messages JUCE has posted so far (the widgets' asynchronous
    notifications); the loop returns as soon as the queue is empty long enough. */
inline void XpumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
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
