#include "XConsoleDocumentDataDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XDocumentContainer.h>
#include <model/container/XProjectContainer.h>

XConsoleDocumentDataScreen* XConsoleDocumentDataDialog::C_documentScreen = nullptr;
XScrollWindow* XConsoleDocumentDataDialog::C_documentScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XConsoleDocumentDataDialog> xConsoleDocumentDataDialogSingleton;

    const juce::String& xDocumentDataLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }

    constexpr int xDocumentDataLabelRows[8] = { 403, 404, 401, 405, 406, 407, 408, 409 };

    // Where each row stands below its group's top, and how high it is.
    constexpr int xDocumentDataRowOffsets[8] = { 20, 45, 120, 145, 170, 20, 45, 70 };
    constexpr int xDocumentDataRowHeights[8] = { 20, 70, 20, 20, 100, 20, 20, 20 };

    // A changed editor replaces its field; true when it did.
    bool xDocumentDataTake (const juce::TextEditor& editor, juce::String& field)
    {
        const auto text = editor.getText();

        if (text == field)
            return false;

        field = text;
        return true;
    }
}

//==============================================================================
XConsoleDocumentDataScreen::XConsoleDocumentDataScreen()
{
    XTextEditor* editors[8] = { &companyName, &companyAddress, &author, &description, &notes,
                                &documentTitle, &documentNumber, &documentDate };
    const juce::Font large (XLookAndFeel::C_fontSizeLarge);

    for (int i = 0; i < 8; ++i)
    {
        auto* label = labels.add (new juce::Label ({}, xDocumentDataLabel (xDocumentDataLabelRows[i])));
        label->setFont (large);
        label->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
        label->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (label);

        editors[i]->setFont (large);
        XBaseDialog::XsetFieldColours (*editors[i]);
        addAndMakeVisible (editors[i]);
    }

    for (auto* multi : { &companyAddress, &notes })
    {
        multi->setMultiLine (true, true);
        multi->setReturnKeyStartsNewLine (true);
    }

    setSize (500, 400);
}

XConsoleDocumentDataScreen::~XConsoleDocumentDataScreen() = default;

void XConsoleDocumentDataScreen::XacceptScreen()
{
    bool projectChanged = false;

    if (project != nullptr)
    {
        // Each field is compared on its own, so every change is taken.
        projectChanged |= xDocumentDataTake (companyName, project->companyName);
        projectChanged |= xDocumentDataTake (companyAddress, project->companyAddress);
        projectChanged |= xDocumentDataTake (author, project->author);
        projectChanged |= xDocumentDataTake (description, project->description);
        projectChanged |= xDocumentDataTake (notes, project->note);

        if (projectChanged)
            project->XpropagateParentModifiedState (true);
    }

    if (document != nullptr)
    {
        bool documentChanged = false;
        documentChanged |= xDocumentDataTake (documentTitle, document->documentTitle);
        documentChanged |= xDocumentDataTake (documentNumber, document->documentNumber);
        documentChanged |= xDocumentDataTake (documentDate, document->documentDate);

        // A drawing shows the project's fields in its title block too.
        if (documentChanged || projectChanged)
            document->XpropagateParentModifiedState (true);
    }
}

void XConsoleDocumentDataScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();

    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    const auto drawGroup = [&] (int top, int height, int captionRow)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (w - 100), (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (xDocumentDataLabel (captionRow), 55, top + 2, 400, 15, juce::Justification::centredLeft);
    };

    if (project != nullptr)
        drawGroup (projectTop, 275, 410);

    if (document != nullptr)
        drawGroup (documentTop, 105, 394);
}

void XConsoleDocumentDataScreen::resized()
{
    XTextEditor* editors[8] = { &companyName, &companyAddress, &author, &description, &notes,
                                &documentTitle, &documentNumber, &documentDate };
    const int editorWidth = juce::jmax (0, getWidth() - 265);

    for (int i = 0; i < 8; ++i)
    {
        const int y = (i < 5 ? projectTop : documentTop) + xDocumentDataRowOffsets[i];
        labels[i]->setBounds (70, y, 120, 20);
        editors[i]->setBounds (195, y, editorWidth, xDocumentDataRowHeights[i]);
    }
}

//==============================================================================
XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
{
    XbuildScrollingScreen (*this, documentScreen, documentScroll, C_documentScreen, C_documentScroll);

    okButton.setButtonText (xDocumentDataLabel (79));
    cancelButton.setButtonText (xDocumentDataLabel (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    // The fields only collect the texts that Ok writes back: Return in a
    // one-line field is Ok, in the address and notes a new line.
    XsetDialogKeys (*this, &okButton, nullptr, XFIELDS_HAND_ON_RETURN);
    setSize (630, 490);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog()
{
    XdropScrollingScreen (*this, documentScreen, documentScroll, C_documentScreen, C_documentScroll);
}

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::XgetInstance()
{
    return xConsoleDocumentDataDialogSingleton.XgetInstance();
}

void XConsoleDocumentDataDialog::XdeleteInstance()
{
    xConsoleDocumentDataDialogSingleton.XdeleteInstance();
}

void XConsoleDocumentDataDialog::XsetupDialog (XProjectContainer* newProject, XDocumentContainer* newDocument)
{
    project = newProject;
    document = newDocument;

    auto& screen = *documentScreen;
    screen.project = newProject;
    screen.document = newDocument;
    screen.projectTop = 10;
    screen.documentTop = newProject != nullptr ? 295 : 10;

    XTextEditor* projectEditors[5] = { &screen.companyName, &screen.companyAddress, &screen.author,
                                       &screen.description, &screen.notes };
    XTextEditor* documentEditors[3] = { &screen.documentTitle, &screen.documentNumber, &screen.documentDate };

    for (int i = 0; i < 5; ++i)
    {
        projectEditors[i]->setVisible (newProject != nullptr);
        screen.labels[i]->setVisible (newProject != nullptr);
    }

    for (int i = 0; i < 3; ++i)
    {
        documentEditors[i]->setVisible (newDocument != nullptr);
        screen.labels[5 + i]->setVisible (newDocument != nullptr);
    }

    if (newProject != nullptr)
    {
        screen.companyName.setText (newProject->companyName, false);
        screen.companyAddress.setText (newProject->companyAddress, false);
        screen.author.setText (newProject->author, false);
        screen.description.setText (newProject->description, false);
        screen.notes.setText (newProject->note, false);
    }

    if (newDocument != nullptr)
    {
        screen.documentTitle.setText (newDocument->documentTitle, false);
        screen.documentNumber.setText (newDocument->documentNumber, false);
        screen.documentDate.setText (newDocument->documentDate, false);
    }

    const int height = newProject != nullptr ? (newDocument != nullptr ? 410 : 285) : (newDocument != nullptr ? 125 : 0);
    screen.setSize (screen.getWidth(), height);
    screen.resized();
    screen.repaint();
}

void XConsoleDocumentDataDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDocumentDataDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    documentScroll->setSize (w - 4, juce::jmax (0, h - 54));
    documentScreen->setSize (juce::jmax (480, w - 24), documentScreen->getHeight());
    XplaceOkCancelButtons (okButton, cancelButton, w, h);
}

void XConsoleDocumentDataDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        documentScreen->XacceptScreen();
        XendDialog (*this, C_okResult);
    }
    else if (button == &cancelButton)
    {
        XendDialog (*this, C_cancelResult);
    }
}
