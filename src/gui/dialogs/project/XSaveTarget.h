#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The file an export writes to, from what the user typed in the save chooser.

    The choosers do not add an extension: a workbook saved as "Hall" would be a
    file no spreadsheet program offers to open. The extension is added here;
    since the chooser warned only about replacing the name it saw, an existing
    file of the completed name is confirmed here once more.

    Message thread only (it may ask through XMessageBox).
*/
struct XSaveTarget
{
    /** chosen with extension (".xlsx") appended when its name does not end in
        it, letter case aside; the null file when chosen is null or the user
        declines to replace the completed file. */
    static juce::File XwithExtension (const juce::File& chosen, const juce::String& extension);
};
