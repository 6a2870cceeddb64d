#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/widgets/XTextEditor.h>
#include <gui/windows/XScrollWindow.h>

#include <memory>

class XProjectContainer;
class XDocumentContainer;

//==============================================================================
/**
    The title-block data of a design, in two groups: the project's company
    name and address, author, description and notes, and one document's
    name, number and date. A group shows only when its container is given.

    Any text is taken, empty text included. Message thread only.
*/
class XConsoleDocumentDataScreen : public juce::Component
{
public:
    XConsoleDocumentDataScreen();
    ~XConsoleDocumentDataScreen() override;

    /** Writes each shown editor whose text differs (exactly) from its field
        back to it. A project with a changed field is marked modified; the
        document is marked modified when one of its fields or of the
        project's changed. */
    void XacceptScreen();

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;
    int projectTop = 10, documentTop = 295;

    XTextEditor companyName, companyAddress, author, description, notes;
    XTextEditor documentTitle, documentNumber, documentDate;

    /** The eight labels, in the editors' order. */
    juce::OwnedArray<juce::Label> labels;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataScreen)
};

//==============================================================================
/**
    The document data dialog: the screen in a scrolling view, "Ok" (writes
    the screen back, result 1) and "Cancel" (writes nothing, result 0). A
    window closed through its title bar writes nothing either.

    Opened by the console for the project alone and by the document editor
    for the project and the edited drawing. One per process, kept until
    shut-down; message thread only. The containers are not owned and must
    outlive the showing.
*/
class XConsoleDocumentDataDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener
{
public:
    XConsoleDocumentDataDialog();
    ~XConsoleDocumentDataDialog() override;

    /** The dialog, made on first use. */
    static XConsoleDocumentDataDialog* XgetInstance();

    /** Deletes the dialog, its screen and its view (shut-down). */
    static void XdeleteInstance();

    /** Loads project, document or both (either may be null): shows the group
        of each given container, fills its editors from its fields (a hidden
        group's editors keep their text) and sizes the screen: 410 high with
        both, 285 with the project, 125 with the document, 0 with neither. */
    void XsetupDialog (XProjectContainer* project, XDocumentContainer* document);

    static constexpr int C_okResult = 1;
    static constexpr int C_cancelResult = 0;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleDocumentDataScreen* C_documentScreen;
    static XScrollWindow* C_documentScroll;

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;
    juce::TextButton okButton, cancelButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsoleDocumentDataScreen> documentScreen;
    std::unique_ptr<XScrollWindow> documentScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataDialog)
};
