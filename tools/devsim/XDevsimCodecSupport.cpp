// The few foundation functions the shared Pelmor codec calls, for this program
// alone: its log lines go to stderr, buffer dumps are discarded as they are in
// the application, and numbers are read as atoi reads them.

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <cstdio>

void XLogger::Xlog (XLogLevel level, const char* text)
{
    if (level <= XLOG_ERROR)
        std::fprintf (stderr, "devsim: %s\n", text);
}

void XLogger::Xlog (XLogLevel level, const juce::String& text)
{
    Xlog (level, text.toRawUTF8());
}

void XUtility::XdumpBuffer (const juce::String&, const void*, int)
{
}

int XUtility::XatoiText (const juce::String& text) noexcept
{
    return text.getIntValue();
}
