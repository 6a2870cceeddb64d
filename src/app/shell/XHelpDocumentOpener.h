#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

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

    /** Opens url; false when the desktop's opener could not be started.
        notShown is called later, on the message thread, when the opener
        ended without showing the document (no viewer for it). */
    virtual bool XopenDocument (const juce::String& url, std::function<void()> notShown) = 0;
};

//==============================================================================
/**
    Opens documents with the desktop's opener (xdg-open). The opener runs as a
    child process that is waited for: its exit status tells whether a viewer
    took the document, and a child that ended is reaped rather than left a
    zombie. An opener still running when this object goes is left to go on.
*/
class XDesktopHelpDocumentOpener : public XHelpDocumentOpener,
                                   private juce::Timer
{
public:
    /** opener: the program given the document's path (the desktop's by default). */
    explicit XDesktopHelpDocumentOpener (juce::String opener = "xdg-open");
    ~XDesktopHelpDocumentOpener() override;

    bool XopenDocument (const juce::String& url, std::function<void()> notShown) override;

    /** The openers not yet seen to end. */
    int XgetRunningCount() const noexcept   { return (int) launches.size(); }

private:
    void timerCallback() override;

    struct Launch
    {
        std::unique_ptr<juce::ChildProcess> process;
        juce::String path;
        std::function<void()> notShown;
    };

    juce::String opener;
    std::vector<Launch> launches;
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
