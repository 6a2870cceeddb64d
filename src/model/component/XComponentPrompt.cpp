#include "XComponentPrompt.h"

#include <base/core/XLogger.h>

namespace
{
    XComponentPrompt* installedPrompt = nullptr;
}

void XComponentPrompt::XsetPrompt (XComponentPrompt* prompt) noexcept
{
    installedPrompt = prompt;
}

XComponentPrompt* XComponentPrompt::XgetPrompt() noexcept
{
    return installedPrompt;
}

bool XComponentPrompt::XshowBox (const XComponentPromptBox& box)
{
    if (installedPrompt != nullptr)
        return installedPrompt->XshowPromptBox (box);

    XLogger::Xlog (XLOG_WARNING, "XComponentPrompt::XshowBox: No prompt installed; message row "
                                     + juce::String (box.messageRow) + " text \"" + box.message + "\" answered No");
    return false;
}

juce::String XComponentPrompt::XmessageText (int row)
{
    if (installedPrompt != nullptr)
        return installedPrompt->XgetMessageText (row);

    XLogger::Xlog (XLOG_WARNING, "XComponentPrompt::XmessageText: No prompt installed; message row " + juce::String (row)
                                     + " has no text");
    return {};
}

juce::String XComponentPrompt::XlabelText (int row)
{
    if (installedPrompt != nullptr)
        return installedPrompt->XgetLabelText (row);

    XLogger::Xlog (XLOG_WARNING, "XComponentPrompt::XlabelText: No prompt installed; label row " + juce::String (row)
                                     + " has no text");
    return {};
}
