#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XProjectContainer;
class XDocumentContainer;

//==============================================================================
/**
    The document data dialog: the project's company name, address and author,
    and the title, number and date of one document, edited together. "Ok"
    writes the fields back (marking what changed modified) and ends the dialog
    with 1; "Cancel" ends it with 0 and changes nothing.

    One instance, made by its first caller and kept until shut-down; shown
    through XModalDialog. Message thread only.
*/
class XConsoleDocumentDataDialog : public juce::Component
{
public:
    XConsoleDocumentDataDialog();
    ~XConsoleDocumentDataDialog() override;

    /** The dialog, made on first use. */
    static XConsoleDocumentDataDialog* XgetInstance();

    /** Deletes the dialog (shut-down). */
    static void XdeleteInstance();

    /** Loads the fields of project and document (either may be null; its
        fields are then empty and disabled). Neither is owned; both must
        outlive the dialog's showing. */
    void XsetupDialog (XProjectContainer* project, XDocumentContainer* document);

    /** Writes the fields back; what "Ok" does before the dialog ends. */
    void XapplyChanges();

    void resized() override;

    juce::TextEditor companyName, companyAddress, author, documentTitle, documentNumber, documentDate;

private:
    void xend (int result);

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;
    juce::OwnedArray<juce::Label> labels;
    juce::TextButton okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataDialog)
};
