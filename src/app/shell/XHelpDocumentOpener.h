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

//==============================================================================
/**
    The user guide that ships inside the application (the embedded resource
    "PelmorHelp_pdf"): what the Help menu opens while no help document has
    been downloaded.

    Message thread.
*/
struct XShippedHelpGuide
{
    /** Writes the shipped guide to target unless a file is there already:
        into a temporary file beside it first, moved into place only when
        complete, so a failed write never leaves half a document. False,
        logged, when nothing is shipped or the file cannot be written. */
    static bool XinstallIfMissing (const juce::File& target);

    static const char* const C_resourceName;    ///< "PelmorHelp_pdf"
};
