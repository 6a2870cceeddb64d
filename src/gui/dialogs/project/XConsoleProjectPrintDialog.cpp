#include "XConsoleProjectPrintDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/core/XLogger.h>
#include <base/settings/XReportFile.h>
#include <base/settings/XSystemSetting.h>
#include <export/XDxfDocWriter.h>
#include <gui/editor/XDocumentEditor.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include "XSaveTarget.h"
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XDocumentContainer.h>
#include <model/container/XProjectContainer.h>

namespace
{
    XComponentSingletonHolder<XConsoleProjectPrintDialog> consoleProjectPrintDialogSingleton;

    const juce::Colour printNoteColour (0xFF808080);

    juce::String printLabel (int row)     { return XTextTables::XlookupLabel (row); }
    juce::String printMessage (int row)   { return XTextTables::XlookupMessage (row); }

    /** The object a drawing belongs to: a DSP schematic's processor. */
    XBaseObject* xprintOwnerOf (XBaseContainer* drawing)
    {
        auto* object = dynamic_cast<XBaseObject*> (drawing);
        return object != nullptr ? object->owner : nullptr;
    }

    void printCaption (juce::Label& label, const juce::String& text, juce::Colour colour)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, colour);
    }
}

//==============================================================================
XConsoleProjectPrintScreen::XConsoleProjectPrintScreen()
{
    printCaption (formatCaption, printLabel (617), XGUIConstant::C_dialogScreenTextColour);
    printCaption (saveModeCaption, printLabel (587), XGUIConstant::C_dialogScreenTextColour);
    printCaption (note, printLabel (620), printNoteColour);
    printCaption (selectionCaption, printLabel (592), printNoteColour);

    formatBox.addItem (printLabel (590), C_formatJPEG);
    formatBox.addItem (printLabel (593), C_formatDXF);
    saveModeBox.addItem (printLabel (588), C_singleFile);
    saveModeBox.addItem (printLabel (589), C_filePerDrawing);

    for (auto* box : { &formatBox, &saveModeBox })
        box->addListener (this);

    // The first notifications bring the screen into its JPEG state before
    // the user acts.
    formatBox.setSelectedId (C_formatJPEG, juce::sendNotificationAsync);
    saveModeBox.setSelectedId (C_filePerDrawing, juce::sendNotificationAsync);

    exportButton.setButtonText (printLabel (618));
    exportButton.setEnabled (false);
    exportButton.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { &formatCaption, &saveModeCaption, &note, &selectionCaption,
                                                                 &formatBox, &saveModeBox, &exportButton })
        addAndMakeVisible (child);

    xupdateFormat();
    setSize (500, 400);
}

XConsoleProjectPrintScreen::~XConsoleProjectPrintScreen()
{
    XdeActivateScreen();
}

void XConsoleProjectPrintScreen::XdeActivateScreen()
{
    printList.clear();

    for (auto* box : checkBoxes)
        removeChildComponent (box);

    checkBoxes.clear();
    names.clear();
    project = nullptr;
}

void XConsoleProjectPrintScreen::XfindPrintContainer (XBaseContainer* container)
{
    if (container == nullptr)
        return;

    for (auto* child : container->children)
    {
        if (auto* inner = dynamic_cast<XBaseContainer*> (child))
        {
            if (inner->childDrawing)
                printList.add (inner);

            XfindPrintContainer (inner);
        }
    }
}

void XConsoleProjectPrintScreen::XsetupScreen (XProjectContainer* newProject)
{
    XdeActivateScreen();
    project = newProject;

    if (project != nullptr)
    {
        printList.add (project);
        XfindPrintContainer (project);
    }

    formatGroupTop = 10;
    drawingGroupTop = 150;

    for (auto* drawing : printList)
    {
        juce::String name, title;

        if (drawing == project)
        {
            name = project->compName;
            title = name + printLabel (621);
        }
        else if (auto* ownerName = dynamic_cast<XNamedComponent*> (xprintOwnerOf (drawing)))
        {
            name = ownerName->compName;
            title = name + printLabel (622);
        }
        else if (auto* named = dynamic_cast<XNamedComponent*> (drawing))
        {
            name = title = named->compName;
        }

        auto* box = checkBoxes.add (new juce::ToggleButton (title));
        box->setToggleState (true, juce::dontSendNotification);
        box->addListener (this);
        addAndMakeVisible (box);
        names.add (name);
    }

    exportButton.setEnabled (XcheckExportEnable());
    resized();
    const int lastTop = drawingGroupTop + 45 + 40 * juce::jmax (0, checkBoxes.size() - 1);
    setSize (getWidth(), lastTop + 50);
}

bool XConsoleProjectPrintScreen::XcheckExportEnable() const
{
    for (auto* box : checkBoxes)
        if (box->getToggleState())
            return true;

    return false;
}

juce::String XConsoleProjectPrintScreen::XgetDrawingFileName (const juce::String& name, const juce::String& extension)
{
    return name.replaceCharacter ('/', ':') + extension;
}

//==============================================================================
void XConsoleProjectPrintScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    const juce::Rectangle<float> groups[] = {
        { 50.0f, (float) formatGroupTop, (float) (w - 100), 130.0f },
        { 50.0f, (float) drawingGroupTop, (float) (w - 100), (float) (40 * checkBoxes.size() + 40) },
    };
    const char* captions[] = { "Format Setting", "Drawing Selection" };

    for (int i = 0; i < 2; ++i)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (groups[i], 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (captions[i], 55, (int) groups[i].getY() + 2, 400, 15, juce::Justification::centredLeft, true);
    }
}

void XConsoleProjectPrintScreen::resized()
{
    const int w = getWidth(), t1 = formatGroupTop, t2 = drawingGroupTop;
    formatCaption.setBounds (75, t1 + 20, 120, 20);
    saveModeCaption.setBounds (75, t1 + 45, 120, 20);
    formatBox.setBounds (195, t1 + 20, w - 265, 20);
    saveModeBox.setBounds (195, t1 + 45, w - 265, 20);
    note.setBounds (195, t1 + 70, w - 265, 20);
    exportButton.setBounds ((w - 200) / 2, t1 + 95, 200, 30);
    selectionCaption.setBounds (75, t2 + 20, 450, 20);

    for (int i = 0; i < checkBoxes.size(); ++i)
        checkBoxes[i]->setBounds (75, t2 + 45 + 40 * i, 450, 30);
}

void XConsoleProjectPrintScreen::xupdateNote()
{
    const bool single = formatBox.getSelectedId() == C_formatDXF && saveModeBox.getSelectedId() == C_singleFile;
    note.setText (printLabel (single ? 619 : 620), juce::dontSendNotification);
}

void XConsoleProjectPrintScreen::xupdateFormat()
{
    const bool dxf = formatBox.getSelectedId() == C_formatDXF;
    saveModeCaption.setVisible (dxf);
    saveModeBox.setVisible (dxf);
    xupdateNote();
    exportButton.setEnabled (XcheckExportEnable());
    exportButton.setButtonText (printLabel (dxf ? 591 : 618));
}

void XConsoleProjectPrintScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &formatBox)
        xupdateFormat();
    else if (box == &saveModeBox)
        xupdateNote();
}

void XConsoleProjectPrintScreen::buttonClicked (juce::Button* button)
{
    if (button == &exportButton)
        XexportDrawings();
    else if (checkBoxes.contains (dynamic_cast<juce::ToggleButton*> (button)))
        exportButton.setEnabled (XcheckExportEnable());
}

//==============================================================================
bool XConsoleProjectPrintScreen::xconfirmReplacing (const juce::File& folder, const juce::StringArray& fileNames) const
{
    juce::String existing;

    for (const auto& name : fileNames)
        if (folder.getChildFile (name).exists())
            existing << "\"" << name << "\"\n";

    return existing.isEmpty() || XMessageBox::XshowYesNoMessage (printMessage (208) + existing + printMessage (199));
}

bool XConsoleProjectPrintScreen::XsaveJPEG (XBaseContainer* container, const juce::File& target)
{
    auto* document = dynamic_cast<XDocumentContainer*> (container);

    if (document == nullptr)
        return false;

    const auto size = document->XgetDxfDrawingSize();

    if (size.x <= 0 || size.y <= 0)
        return false;

    auto failed = [] (const juce::Result& result)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleProjectPrintScreen::XsaveJPEG: cannot write " + result.getErrorMessage());
        return false;
    };

    // Checked before the drawing is rendered: a folder that cannot take the
    // picture costs no work.
    if (const auto checked = XReportFile::XcheckTarget (target); checked.failed())
        return failed (checked);

    juce::Image image;

    {
        XDocumentEditor editor (container);
        editor.titleBlockShown = true;
        editor.XinstantiateContainerGUIComponent();
        editor.setSize (size.x, size.y);
        image = editor.createComponentSnapshot ({ 0, 0, size.x, size.y }, false, 1.0f);
    }

    juce::MemoryOutputStream encoded;

    if (! juce::JPEGImageFormat().writeImageToStream (image, encoded))
        return failed (juce::Result::fail (target.getFullPathName() + ": the picture could not be encoded"));

    if (const auto written = XReportFile::XwriteFile (target, encoded.getMemoryBlock()); written.failed())
        return failed (written);

    return true;
}

void XConsoleProjectPrintScreen::XexportDrawings()
{
    const bool dxf = formatBox.getSelectedId() == C_formatDXF;
    const bool singleFile = dxf && saveModeBox.getSelectedId() == C_singleFile;
    auto& settings = XSystemSetting::XgetSettings();
    juce::File folder;

    if (! singleFile)
    {
        if (chooseFolder == nullptr)
            return;

        folder = chooseFolder (printMessage (195), settings.lastBrowseFolder, "*");

        if (folder == juce::File() || folder.getFullPathName().isEmpty())
            return;

        settings.lastBrowseFolder = folder;
    }

    // Kept for the writer's state as the export modes are chosen; no
    // writer reads them.
    XDxfDocWriter::C_SingletonDXF.oneFilePerDrawing = dxf && ! singleFile;
    XDxfDocWriter::C_SingletonDXF.outputFolder = folder.getFullPathName();

    juce::Array<XBaseContainer*> selection;
    juce::StringArray fileNames;

    for (int i = 0; i < checkBoxes.size(); ++i)
    {
        if (checkBoxes[i]->getToggleState())
        {
            selection.add (printList[i]);
            fileNames.add (XgetDrawingFileName (names[i], dxf ? ".dxf" : ".jpg"));
        }
    }

    juce::StringArray failed;

    if (singleFile)
    {
        if (chooseSaveFile == nullptr)
            return;

        const auto target = XSaveTarget::XwithExtension (chooseSaveFile (printMessage (197), settings.lastBrowseFolder, "*.dxf"),
                                                         ".dxf");

        if (target == juce::File())
            return;

        settings.lastBrowseFolder = target.getParentDirectory();
        juce::Array<XDxfDrawing*> drawings;

        for (auto* container : selection)
            if (auto* document = dynamic_cast<XDocumentContainer*> (container))
                drawings.add (document);

        XMessageBox::XshowSaveOutcome (XDxfDocWriter::XsaveDXF (drawings, target), printMessage (198) + target.getFullPathName(),
                                       printMessage (6) + "\n\n" + target.getFullPathName());

        return;
    }

    // A folder that cannot be written fails every drawing the same way: say
    // so once, before any drawing is laid out or any file replaced.
    if (const auto checked = XReportFile::XcheckFolder (folder); checked.failed())
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleProjectPrintScreen::XexportDrawings: cannot write " + checked.getErrorMessage());
        XMessageBox::XshowSaveOutcome (false, {}, printMessage (6) + "\n\n" + fileNames.joinIntoString ("\n"));
        return;
    }

    if (! xconfirmReplacing (folder, fileNames))
        return;

    for (int i = 0; i < selection.size(); ++i)
    {
        const auto target = folder.getChildFile (fileNames[i]);
        auto* document = dynamic_cast<XDocumentContainer*> (selection[i]);

        if (dxf && document == nullptr)
            continue;

        const bool saved = dxf ? XDxfDocWriter::XsaveDXF ({ document }, target) : XsaveJPEG (selection[i], target);

        if (! saved)
            failed.add (fileNames[i]);
    }

    XMessageBox::XshowSaveOutcome (failed.isEmpty(), printMessage (dxf ? 200 : 194) + folder.getFullPathName(),
                                   printMessage (6) + "\n\n" + failed.joinIntoString ("\n"));
}

//==============================================================================
XConsoleProjectPrintScreen* XConsoleProjectPrintDialog::C_PrintScreen = nullptr;
XScrollWindow* XConsoleProjectPrintDialog::C_PrintScroll = nullptr;

XConsoleProjectPrintDialog::XConsoleProjectPrintDialog()
{
    XbuildScrollingScreen (*this, printScreen, printScroll, C_PrintScreen, C_PrintScroll);

    okButton.setButtonText (printLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    XsetDialogKeys (*this, &okButton, nullptr, XDEFAULT_TAKES_KEYBOARD);
    setSize (700, 580);
}

XConsoleProjectPrintDialog::~XConsoleProjectPrintDialog()
{
    XdropScrollingScreen (*this, printScreen, printScroll, C_PrintScreen, C_PrintScroll);
}

XConsoleProjectPrintDialog* XConsoleProjectPrintDialog::XgetInstance()    { return consoleProjectPrintDialogSingleton.XgetInstance(); }
void XConsoleProjectPrintDialog::XdeleteInstance()                        { consoleProjectPrintDialogSingleton.XdeleteInstance(); }

void XConsoleProjectPrintDialog::XsetupDialog (XProjectContainer* project)
{
    if (C_PrintScreen != nullptr)
        C_PrintScreen->XsetupScreen (project);
}

void XConsoleProjectPrintDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleProjectPrintDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    printScroll->setSize (w - 4, h - 54);
    printScreen->setSize (w < 504 ? 480 : w - 24, printScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsoleProjectPrintDialog::buttonClicked (juce::Button* button)
{
    if (button != &okButton)
        return;

    printScreen->XdeActivateScreen();
    XendDialog (*this, 1);
}
