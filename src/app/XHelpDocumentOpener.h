#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Opens a help document given as a "file://" address. The application hands
    it to the desktop's opener; tests record the address instead.

    Message thread.
*/
class XHelpDocumentOpener
{
public:
    virtual ~XHelpDocumentOpener() = default;

    /** Opens url; false when the desktop refused it. */
    virtual bool XopenDocument (const juce::String& url) = 0;
};

//==============================================================================
/** Opens documents in the desktop's default browser. */
class XDesktopHelpDocumentOpener : public XHelpDocumentOpener
{
public:
    bool XopenDocument (const juce::String& url) override;
};
