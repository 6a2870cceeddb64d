// The control schematic as a file of its own, for the processor that runs the
// project's control logic.

#include "XControlSchematicContainer.h"

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

bool XControlSchematicContainer::XsaveControlSchematicXML (const juce::File& target, juce::String& hash)
{
    hash = {};

    enum class Step { none, header, schematic, footer, done };
    auto step = Step::none;

    const auto result = XreplaceFileThroughTemporary (target, false, [&] (juce::OutputStream& out)
    {
        step = Step::header;

        if (! XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_SCHEMATIC))
            return false;

        step = Step::schematic;

        if (! XupdateXML (&out, true, false, false))
            return false;

        step = Step::footer;

        if (! XXMLUtility::XwriteXMLFooter (&out))
            return false;

        step = Step::done;
        return true;
    });

    if (result != XFileReplacement::done)
    {
        const char* reason = "Error copying temp file";

        switch (step)
        {
            case Step::none:       reason = "Error creating temp file"; break;
            case Step::header:     reason = "Error writing header"; break;
            case Step::schematic:  reason = "Error writing schematic XML"; break;
            case Step::footer:     reason = "Error writing footer"; break;
            case Step::done:       if (result == XFileReplacement::cannotWrite) reason = "Error writing footer"; break;
        }

        XLogger::Xlog (XLOG_ERROR, juce::String ("XControlSchematicContainer::XsaveControlSchematicXML: ") + reason);
        return false;
    }

    XpropagateChildModifiedState (false);
    hash = XUtility::XgenerateFileHashCode (target);
    return true;
}
