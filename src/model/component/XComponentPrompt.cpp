/*
 * Static entry points that forward to the installed prompt, looked up anew on each call, so
 * installing or removing one takes effect at the next call. With none installed they log and
 * return a neutral answer.
 */
#include "XComponentPrompt.h"

#include <base/core/XLogger.h>

bool XComponentPrompt::XshowBox (const XComponentPromptBox& box)
{
    if (auto* prompt = XgetPrompt())
        return prompt->XshowPromptBox (box);

    XLogger::Xlog (XLOG_WARNING, "XComponentPrompt::XshowBox: No prompt installed; message row "
                                     + juce::String (box.messageRow) + " text \"" + box.message + "\" answered No");
    // The same answer as the second button or a dismissal, so without a prompt nothing is ever
    // accepted.
    return false;
}

juce::String XComponentPrompt::XmessageText (int row)
{
    if (auto* prompt = XgetPrompt())
        return prompt->XgetMessageText (row);

    XLogger::Xlog (XLOG_WARNING, "XComponentPrompt::XmessageText: No prompt installed; message row " + juce::String (row)
                                     + " has no text");
    return {};
}

juce::String XComponentPrompt::XlabelText (int row)
{
    if (auto* prompt = XgetPrompt())
        return prompt->XgetLabelText (row);

    XLogger::Xlog (XLOG_WARNING, "XComponentPrompt::XlabelText: No prompt installed; label row " + juce::String (row)
                                     + " has no text");
    return {};
}
