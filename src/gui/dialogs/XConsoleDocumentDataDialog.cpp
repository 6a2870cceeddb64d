/*
 * Loads the project's and the document's texts into six text fields and copies them back when "Ok"
 * is pressed. XsetupDialog has to run before each showing, since the single instance keeps its
 * pointers and field contents from the showing before. From there "Ok" goes through XapplyChanges
 * and then xend, while "Cancel" goes straight to xend, so edits stay in the fields until "Ok". The
 * containers are reached through plain pointers, which XapplyChanges follows without any check
 * beyond null.
 */
#include "XConsoleDocumentDataDialog.h"

#include <gui/text/XLabelText.h>
#include <model/container/XDocumentContainer.h>
#include <model/container/XProjectContainer.h>

#include <memory>

namespace
{
    std::unique_ptr<XConsoleDocumentDataDialog> xConsoleDocumentDataDialogInstance;
    constexpr int xConsoleDocumentDataDialogRow = 26;
    constexpr int xConsoleDocumentDataDialogLabelWidth = 130;
}

XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
{
    // The order must match that of the fields array below and of the one in resized(): label i is
    // paired with field i by position alone.
    const XLabelTextID rows[] = { XLABEL_COMPANY_NAME, XLABEL_COMPANY_ADDRESS, XLABEL_AUTHOR,
                                  XLABEL_TITLE_396, XLABEL_NUMBER_397, XLABEL_DATE_398 };
    juce::TextEditor* fields[] = { &companyName, &companyAddress, &author, &documentTitle, &documentNumber, &documentDate };

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        auto* label = labels.add (new juce::Label ({}, XLabelText::XgetText (rows[i])));
        addAndMakeVisible (label);
        addAndMakeVisible (fields[i]);
    }

    // The address alone may span several lines, with word wrap; Return then adds a line break to
    // the text.
    companyAddress.setMultiLine (true, true);
    companyAddress.setReturnKeyStartsNewLine (true);

    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    cancelButton.setButtonText (XLabelText::XgetText (XLABEL_CANCEL_80));
    // The fields are written back before the modal state ends, so code that runs on result 1 finds
    // the containers already updated.
    okButton.onClick = [this] { XapplyChanges(); xend (1); };
    cancelButton.onClick = [this] { xend (0); };
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    // Twelve rows of 26 give 312 pixels. The layout takes 300: 16 of margin, nine rows for the
    // fields (the address counts as four), six gaps of 4 and one button row.
    setSize (460, 8 * xConsoleDocumentDataDialogRow + 4 * xConsoleDocumentDataDialogRow);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog() = default;

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::XgetInstance()
{
    if (xConsoleDocumentDataDialogInstance == nullptr)
        xConsoleDocumentDataDialogInstance = std::make_unique<XConsoleDocumentDataDialog>();

    return xConsoleDocumentDataDialogInstance.get();
}

void XConsoleDocumentDataDialog::XdeleteInstance()
{
    xConsoleDocumentDataDialogInstance.reset();
}

void XConsoleDocumentDataDialog::XsetupDialog (XProjectContainer* p, XDocumentContainer* d)
{
    project = p;
    document = d;

    // Every field is set, also for a null container, so nothing from the previous showing remains.
    // The false argument keeps the editors from sending a text change message.
    companyName.setText (p != nullptr ? p->companyName : juce::String(), false);
    companyAddress.setText (p != nullptr ? p->companyAddress : juce::String(), false);
    author.setText (p != nullptr ? p->author : juce::String(), false);
    documentTitle.setText (d != nullptr ? d->documentTitle : juce::String(), false);
    documentNumber.setText (d != nullptr ? d->documentNumber : juce::String(), false);
    documentDate.setText (d != nullptr ? d->documentDate : juce::String(), false);

    for (auto* field : { &companyName, &companyAddress, &author })
        field->setEnabled (p != nullptr);

    for (auto* field : { &documentTitle, &documentNumber, &documentDate })
        field->setEnabled (d != nullptr);
}

void XConsoleDocumentDataDialog::XapplyChanges()
{
    // Comparing first means that "Ok" without an edit leaves the project's modified state alone.
    // One differing field is enough to write all three.
    if (project != nullptr
        && (project->companyName != companyName.getText() || project->companyAddress != companyAddress.getText()
            || project->author != author.getText()))
    {
        project->companyName = companyName.getText();
        project->companyAddress = companyAddress.getText();
        project->author = author.getText();
        project->XpropagateParentModifiedState (true);
    }

    // Checked apart from the project, so a new title marks the document without this method
    // marking the project directly.
    if (document != nullptr
        && (document->documentTitle != documentTitle.getText() || document->documentNumber != documentNumber.getText()
            || document->documentDate != documentDate.getText()))
    {
        document->documentTitle = documentTitle.getText();
        document->documentNumber = documentNumber.getText();
        document->documentDate = documentDate.getText();
        document->XpropagateParentModifiedState (true);
    }
}

void XConsoleDocumentDataDialog::xend (int result)
{
    // Does nothing when the component is not inside a DialogWindow.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

void XConsoleDocumentDataDialog::resized()
{
    auto area = getLocalBounds().reduced (8);
    // The buttons take their row from the bottom before the fields are laid out from the top.
    // "Cancel" is cut off first and so sits rightmost.
    auto buttons = area.removeFromBottom (xConsoleDocumentDataDialogRow);
    cancelButton.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    okButton.setBounds (buttons.removeFromRight (90));

    juce::TextEditor* fields[] = { &companyName, &companyAddress, &author, &documentTitle, &documentNumber, &documentDate };

    for (int i = 0; i < labels.size(); ++i)
    {
        const int height = fields[i] == &companyAddress ? 4 * xConsoleDocumentDataDialogRow : xConsoleDocumentDataDialogRow;
        auto row = area.removeFromTop (height);
        area.removeFromTop (4);
        labels[i]->setBounds (row.removeFromLeft (xConsoleDocumentDataDialogLabelWidth));
        fields[i]->setBounds (row);
    }
}
