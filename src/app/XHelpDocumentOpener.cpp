/*
 * Wraps the address in a juce::URL and returns the launch's result.
 */
#include "XHelpDocumentOpener.h"

bool XDesktopHelpDocumentOpener::XopenDocument (const juce::String& url)
{
    return juce::URL (url).launchInDefaultBrowser();
}
