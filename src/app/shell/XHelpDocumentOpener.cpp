/*
 * Launches an external opener for a help document and, separately, writes the embedded guide to
 * disk. XopenDocument starts a child process and queues it in launches; timerCallback polls that
 * list, drops the children that ended and reports failures through their callbacks. The timer runs
 * only while launches has entries. XShippedHelpGuide shares no state with the opener.
 */
#include "XHelpDocumentOpener.h"

#include <base/core/XLogger.h>
#include <definitions/library/BinaryData.h>

XDesktopHelpDocumentOpener::XDesktopHelpDocumentOpener (juce::String openerToUse)
    : opener (std::move (openerToUse))
{
}

XDesktopHelpDocumentOpener::~XDesktopHelpDocumentOpener()
{
    stopTimer();
}

bool XDesktopHelpDocumentOpener::XopenDocument (const juce::String& url, std::function<void()> notShown)
{
    const juce::URL address (url);
    const auto path = address.isLocalFile() ? address.getLocalFile().getFullPathName() : url;
    auto process = std::make_unique<juce::ChildProcess>();

    // No pipes: the opener's output goes nowhere, so it can never block on a
    // full pipe while nobody reads it.
    if (! process->start (juce::StringArray { opener, path }, 0))
    {
        XLogger::Xlog (XLOG_WARNING, "XDesktopHelpDocumentOpener: cannot start " + opener + " for " + path);
        return false;
    }

    launches.push_back ({ std::move (process), path, std::move (notShown) });

    // One timer serves all launches. Restarting it while it runs would reset its countdown and put
    // off the check of earlier launches.
    if (! isTimerRunning())
        startTimer (200);

    return true;
}

void XDesktopHelpDocumentOpener::timerCallback()
{
    for (auto it = launches.begin(); it != launches.end();)
    {
        if (it->process->isRunning())
        {
            ++it;
            continue;
        }

        // Asking for the exit code waits for the ended child, which reaps it.
        const auto status = it->process->getExitCode();
        // The callback and the path are taken out first, because erase destroys the entry and both
        // are needed afterwards.
        auto notShown = std::move (it->notShown);
        const auto path = it->path;
        it = launches.erase (it);

        if (status != 0)
        {
            XLogger::Xlog (XLOG_WARNING, opener + " ended with status " + juce::String ((int) status) + " for " + path);

            if (notShown)
                notShown();
        }
    }

    if (launches.empty())
        stopTimer();
}

//==============================================================================
const char* const XShippedHelpGuide::C_resourceName = "PelmorHelp_pdf";

bool XShippedHelpGuide::XinstallIfMissing (const juce::File& target)
{
    // An existing file is kept whatever it contains, so a document already stored under this name
    // is not overwritten.
    if (target.existsAsFile())
        return true;

    int size = 0;
    const char* data = BinaryData::getNamedResource (C_resourceName, size);

    if (data == nullptr || size <= 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XShippedHelpGuide::XinstallIfMissing: no guide shipped");
        return false;
    }

    juce::TemporaryFile temporary (target);

    // The order matters: the temporary file lies in the target's folder, so that folder must exist
    // before the data is written, and the move comes last. The first step that fails skips the
    // rest.
    if (! target.getParentDirectory().createDirectory().wasOk()
         || ! temporary.getFile().replaceWithData (data, (size_t) size)
         || ! temporary.overwriteTargetFileWithTemporary())
    {
        XLogger::Xlog (XLOG_ERROR, "XShippedHelpGuide::XinstallIfMissing: cannot write " + target.getFullPathName());
        return false;
    }

    return true;
}
