#include "XHelpDocumentOpener.h"

#include <base/core/XLogger.h>
#include <definitions/library/BinaryData.h>

bool XDesktopHelpDocumentOpener::XopenDocument (const juce::String& url)
{
    return juce::URL (url).launchInDefaultBrowser();
}

//==============================================================================
const char* const XShippedHelpGuide::C_resourceName = "PelmorHelp_pdf";

bool XShippedHelpGuide::XinstallIfMissing (const juce::File& target)
{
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

    if (! target.getParentDirectory().createDirectory().wasOk()
         || ! temporary.getFile().replaceWithData (data, (size_t) size)
         || ! temporary.overwriteTargetFileWithTemporary())
    {
        XLogger::Xlog (XLOG_ERROR, "XShippedHelpGuide::XinstallIfMissing: cannot write " + target.getFullPathName());
        return false;
    }

    return true;
}
