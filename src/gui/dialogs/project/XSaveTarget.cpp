/*
 * Completes a chosen save path with the wanted extension and asks before an existing file of the
 * completed name is replaced.
 */
#include "XSaveTarget.h"

#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>

juce::File XSaveTarget::XwithExtension (const juce::File& chosen, const juce::String& extension)
{
    if (chosen == juce::File() || chosen.getFileName().endsWithIgnoreCase (extension))
        return chosen;

    // "Hall.v2" keeps its dot: the extension is appended, never swapped in.
    const auto completed = chosen.getSiblingFile (chosen.getFileName() + extension);

    // exists() comes first, so the question is put only when, say, "Hall" became "Hall.xlsx" and
    // that file is there.
    if (completed.exists()
         && ! XMessageBox::XshowChoiceMessageSecondByDefault (XTextTables::XlookupMessage (208) + "\"" + completed.getFileName()
                                                                  + "\"\n" + XTextTables::XlookupMessage (199),
                                                              XLABEL_YES_81, XLABEL_NO))
        return {};

    return completed;
}
