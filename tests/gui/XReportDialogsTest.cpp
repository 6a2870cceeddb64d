// The bill-of-materials and print dialogs, headless: a scripted presenter
// answers their boxes and fake choosers their file questions.

#include "XScopedLanguage.h"
#include "XScriptedDialogPresenter.h"
#include "XWidgetTestSupport.h"

#include "KavrelTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/dialogs/project/XConsoleProjectPrintDialog.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/component/XBOMData.h>
#include <model/container/XDocumentContainer.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingRegistration.h>
#include <model/container/XProjectContainer.h>

#include <gtest/gtest.h>

namespace
{
    /** Where the tests keep their pictures of the dialogs, to be looked at;
        nothing is kept when KAVREL_REPORT_PNG is not set. */
    void xReportDialogsKeep (juce::Component& component, const char* name)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("KAVREL_REPORT_PNG", {});

        if (folder.isEmpty())
            return;

        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        juce::FileOutputStream out (juce::File (folder).getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    struct XReportDialogs : public ::testing::Test
    {
        XReportDialogs()
        {
            XGUIConstant::XinitializeConstant();
            project.compName = "Hall";
            project.author = "R. Quill";
        }

        ~XReportDialogs() override
        {
            XConsoleBOMDialog::XdeleteInstance();
            XConsoleProjectPrintDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();

            // The off-screen editor of a JPEG export feeds the side panels,
            // which it makes on first use, as the application's editors do.
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        /** A chooser that answers with file and records its question. */
        std::function<juce::File (const juce::String&, const juce::File&, const juce::String&)> answering (juce::File file)
        {
            return [this, file] (const juce::String& title, const juce::File&, const juce::String& pattern)
            {
                asked.add (title + "|" + pattern);
                return file;
            };
        }

        juce::StringArray messages() const
        {
            juce::StringArray shown;

            for (auto& box : presenter.boxes)
                shown.add (box.message);

            return shown;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScopedSettings settings;
        XTestFolder output;
        XScriptedDialogPresenter presenter;
        XProjectContainer project;
        juce::StringArray asked;
    };

    /** A failure's box: the warning icon and title, one "Ok"; never the
        information box. */
    void xReportDialogsExpectWarning (const XMessageBoxRequest& box)
    {
        EXPECT_EQ (box.kind, XMessageBoxRequest::XWARNING);
        EXPECT_EQ (box.title, "Warning Detected.");
        EXPECT_EQ (box.firstButton, "Ok");
        EXPECT_TRUE (box.secondButton.isEmpty());
    }

    /** One table row as the devices fill them. */
    XBOMData* xReportDialogsRow (int item, int cable, const juce::String& name, const juce::String& input)
    {
        static juce::StringArray names;
        names.add (name);

        auto* row = new XBOMData();
        row->itemNumber = item;
        row->relatedItemNumber = cable;
        row->XsetEquipmentName (names.getReference (names.size() - 1));
        row->manufacturer = "Maker";
        row->model = "PA-4";
        row->inputConnections = input;
        return row;
    }

    /** A document of the project with a name, a size and a printable flag. */
    XDocumentContainer* xReportDialogsSheet (XProjectContainer& project, const juce::String& name, int w, int h)
    {
        auto* sheet = new XDocumentContainer();
        sheet->compName = name;
        sheet->childDrawing = true;
        sheet->containerWidth = w;
        sheet->containerHeight = h;
        project.children.add (sheet);
        return sheet;
    }
}

//==============================================================================
TEST_F (XReportDialogs, BOMTableShowsItemColumnsOnceAndExportsTheWorkbook)
{
    auto* dialog = XConsoleBOMDialog::XgetInstance();
    auto& screen = *XConsoleBOMDialog::C_BOMScreen;
    // At least the usual 900, and wide enough for every column whole.
    EXPECT_GE (dialog->getWidth(), 900);
    EXPECT_EQ (screen.table.getHeader().getNumColumns (true), 11);
    EXPECT_GE (screen.table.getWidth(), screen.table.getHeader().getTotalWidth() + 2);
    // As it opens the table stands whole in the scroll window: no scroll bar.
    EXPECT_GE (XConsoleBOMDialog::C_BOMScroll->getMaximumVisibleHeight(), screen.getHeight());
    EXPECT_FALSE (XConsoleBOMDialog::C_BOMScroll->getVerticalScrollBar().isVisible());

    XConsoleBOMDialog::XsetupDialog (&project);
    EXPECT_EQ (screen.getNumRows(), 0);
    EXPECT_FALSE (screen.exportButton.isEnabled());

    // A device with three cabled inputs, then one without inputs.
    for (int input = 1; input <= 3; ++input)
        screen.rows.add (xReportDialogsRow (1, input, "Amp", "Input " + juce::String (input) + "(Analog)"));

    screen.rows.add (xReportDialogsRow (2, 3, "Panel", "None"));
    screen.exportButton.setEnabled (true);
    screen.table.updateContent();

    dialog->setSize (900, 580);
    juce::Image image (juce::Image::ARGB, 200, 20, true);
    {
        juce::Graphics g (image);
        screen.paintRowBackground (g, 1, 200, 20, false);
    }
    EXPECT_EQ (image.getPixelAt (100, 10).getARGB(), 0xFFEEEEEEu);

    auto cellPixels = [&screen] (int row, int column)
    {
        juce::Image cell (juce::Image::ARGB, 60, 20, true);
        juce::Graphics g (cell);
        screen.paintCell (g, row, column, 60, 20, false);
        int dark = 0;

        for (int y = 0; y < 18; ++y)
            for (int x = 2; x < 58; ++x)
                dark += cell.getPixelAt (x, y).getBrightness() < 0.5f && cell.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        return dark;
    };

    EXPECT_GT (cellPixels (0, 1), 0);     // the item number on the item's first row
    EXPECT_EQ (cellPixels (1, 1), 0);     // and not on the others
    EXPECT_EQ (cellPixels (1, 2), 0);
    EXPECT_GT (cellPixels (1, 6), 0);     // the input on every row
    EXPECT_GT (cellPixels (2, 7), 0);     // a new cable number
    EXPECT_EQ (cellPixels (3, 7), 0);     // the count carried by a row without a cable

    // A model's long name shows whole in its column, and a column nothing
    // fills is as narrow as its heading allows, not 150 px of nothing.
    const juce::String longModel ("Pelmor Brask1 Processor with Dante 64");
    screen.rows[0]->model = longModel;
    screen.XfitColumnsToRows();
    auto& header = screen.table.getHeader();
    EXPECT_GE ((float) header.getColumnWidth (4) - 4.0f, XConsoleBOMScreen::XgetCellFont().getStringWidthFloat (longModel));
    const int headingOfOptions = XLookAndFeel::XgetTableHeaderTitleWidth (header.getHeight(), header.getColumnName (5)) + 12;
    EXPECT_EQ (header.getColumnWidth (5), headingOfOptions);
    EXPECT_LT (header.getColumnWidth (5), 150);

    xReportDialogsKeep (*dialog, "bom-dialog.png");

    // Cancelled chooser: nothing written, nothing said.
    screen.chooseSaveFile = answering (juce::File());
    screen.exportButton.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (asked[0], XTextTables::XlookupMessage (186) + "|*.xlsx");

    const auto target = output.file ("bom.xlsx");
    screen.chooseSaveFile = answering (target);
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_TRUE (target.existsAsFile());
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (187) + target.getFullPathName());
    EXPECT_EQ (XSystemSetting::XgetSettings().lastBrowseFolder, output.folder());
    EXPECT_TRUE (XUtility::XgetZipFileNames (target).contains ("xl/worksheets/sheet2.xml"));

    // A name typed without the extension gets it: the workbook is "Hall.xlsx",
    // never a file "Hall" that no spreadsheet program offers to open.
    presenter.boxes.clear();
    screen.chooseSaveFile = answering (output.file ("Hall"));
    screen.exportButton.triggerClick();
    XpumpMessages();
    EXPECT_FALSE (output.file ("Hall").exists());
    ASSERT_TRUE (output.file ("Hall.xlsx").existsAsFile());
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (187) + output.file ("Hall.xlsx").getFullPathName());

    // The chooser warned about "Hall" only: replacing "Hall.xlsx" is asked,
    // and declining writes nothing.
    presenter.boxes.clear();
    const auto firstWrite = output.file ("Hall.xlsx").getLastModificationTime();
    presenter.answers.push_back ({ false, {} });
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes[0].message.contains ("\"Hall.xlsx\""));
    EXPECT_EQ (output.file ("Hall.xlsx").getLastModificationTime(), firstWrite);

    // A target that cannot be written: the failure message, not the success
    // one, in a warning box.
    presenter.boxes.clear();
    screen.chooseSaveFile = answering (output.file ("no/such/folder/bom.xlsx"));
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (188));
    xReportDialogsExpectWarning (presenter.boxes[0]);

    XConsoleBOMDialog::C_BOMScreen->XclearScreen();
}

TEST_F (XReportDialogs, PrintDialogListsDrawingsAndFollowsTheFormat)
{
    auto* dialog = XConsoleProjectPrintDialog::XgetInstance();
    auto& screen = *XConsoleProjectPrintDialog::C_PrintScreen;
    XpumpMessages();   // the asynchronous first selections

    xReportDialogsSheet (project, "Main/Left", 800, 600);
    XConsoleProjectPrintDialog::XsetupDialog (&project);
    dialog->setSize (700, 580);

    ASSERT_EQ (screen.checkBoxes.size(), 2);
    EXPECT_EQ (screen.checkBoxes[0]->getButtonText(), "Hall" + XTextTables::XlookupLabel (621));
    EXPECT_EQ (screen.checkBoxes[1]->getButtonText(), "Main/Left");   // a container of no device: its own name
    EXPECT_EQ (screen.getHeight(), 150 + 45 + 40 + 50);
    EXPECT_FALSE (screen.saveModeBox.isVisible());
    EXPECT_EQ (screen.exportButton.getButtonText(), XTextTables::XlookupLabel (618));
    EXPECT_TRUE (screen.exportButton.isEnabled());

    for (auto* box : screen.checkBoxes)
        box->triggerClick();

    XpumpMessages();
    EXPECT_FALSE (screen.exportButton.isEnabled());
    screen.checkBoxes[1]->triggerClick();
    XpumpMessages();
    EXPECT_TRUE (screen.exportButton.isEnabled());

    screen.formatBox.setSelectedId (XConsoleProjectPrintScreen::C_formatDXF, juce::sendNotificationSync);
    EXPECT_TRUE (screen.saveModeBox.isVisible());
    EXPECT_EQ (screen.exportButton.getButtonText(), XTextTables::XlookupLabel (591));
    EXPECT_EQ (screen.note.getText(), XTextTables::XlookupLabel (620));
    screen.saveModeBox.setSelectedId (XConsoleProjectPrintScreen::C_singleFile, juce::sendNotificationSync);
    EXPECT_EQ (screen.note.getText(), XTextTables::XlookupLabel (619));

    screen.checkBoxes[0]->triggerClick();
    XpumpMessages();
    xReportDialogsKeep (*dialog, "print-dialog.png");

    // One file with both drawings.
    const auto single = output.file ("all.dxf");
    screen.chooseSaveFile = answering (single);
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_TRUE (single.existsAsFile());
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (198) + single.getFullPathName());
    // The second drawing's frame starts 50 right of the first.
    EXPECT_TRUE (single.loadFileAsString().contains ("\n10\n" + juce::String (project.containerWidth + 100) + "\n"));

    // One file per drawing, "/" turned into ":"; existing files are asked about.
    screen.saveModeBox.setSelectedId (XConsoleProjectPrintScreen::C_filePerDrawing, juce::sendNotificationSync);
    screen.chooseFolder = answering (output.folder());
    presenter.boxes.clear();
    screen.exportButton.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (output.file ("Hall.dxf").existsAsFile());
    EXPECT_TRUE (output.file ("Main:Left.dxf").existsAsFile());
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (200) + output.folder().getFullPathName());

    output.file ("Hall.dxf").replaceWithText ("old");
    presenter.boxes.clear();
    presenter.answers.push_back ({ false, {} });   // "No"
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (208) + "\"Hall.dxf\"\n\"Main:Left.dxf\"\n" + XTextTables::XlookupMessage (199));
    EXPECT_EQ (output.file ("Hall.dxf").loadFileAsString(), "old");

    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (screen.checkBoxes.isEmpty());
    EXPECT_EQ (screen.project, nullptr);
}

TEST_F (XReportDialogs, JpegHasTheDrawingsSize)
{
    XConsoleProjectPrintDialog::XgetInstance();
    auto& screen = *XConsoleProjectPrintDialog::C_PrintScreen;
    XpumpMessages();

    project.containerWidth = 2000;
    project.containerHeight = 1500;
    XConsoleProjectPrintDialog::XsetupDialog (&project);
    screen.formatBox.setSelectedId (XConsoleProjectPrintScreen::C_formatJPEG, juce::sendNotificationSync);
    screen.chooseFolder = answering (output.folder());
    screen.exportButton.triggerClick();
    XpumpMessages();

    const auto written = juce::ImageFileFormat::loadFrom (output.file ("Hall.jpg"));
    ASSERT_TRUE (written.isValid());
    EXPECT_EQ (written.getWidth(), 2000);
    EXPECT_EQ (written.getHeight(), 1500);
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (194) + output.folder().getFullPathName());

    // A folder that cannot take the picture: a warning box naming it, one
    // log line with the path and the reason, and nothing rendered or written.
    presenter.boxes.clear();
    output.file ("notes.txt").replaceWithText ("kept");
    screen.chooseFolder = answering (output.file ("notes.txt"));
    XLogCapture log (XLOG_DEBUG);
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (6) + "\n\nHall.jpg");
    xReportDialogsExpectWarning (presenter.boxes[0]);
    EXPECT_EQ (juce::StringArray::fromLines (log.text().trim()).size(), 1) << log.text();
    EXPECT_TRUE (log.contains ("XConsoleProjectPrintScreen::XexportDrawings: cannot write " + output.file ("notes.txt").getFullPathName()
                               + ": Not a directory")) << log.text();
    EXPECT_EQ (output.file ("notes.txt").loadFileAsString(), "kept");
    screen.XdeActivateScreen();
}

TEST_F (XReportDialogs, ADrawingWhoseImageCannotBeWrittenIsReportedAsFailed)
{
    XConsoleProjectPrintDialog::XgetInstance();
    auto& screen = *XConsoleProjectPrintDialog::C_PrintScreen;
    XpumpMessages();

    // A sheet with a picture, whose images folder cannot be made: a file holds its place.
    auto* sheet = xReportDialogsSheet (project, "Plan", 800, 600);
    XDrawingRegistration::XregisterClasses();
    auto* picture = dynamic_cast<XDrawingImageComponent*> (XBaseObject::XcreateObject (70015, sheet, nullptr));
    ASSERT_NE (picture, nullptr);
    juce::Image pixels (juce::Image::RGB, 40, 20, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, png));
    picture->imageName = "logo.png";
    picture->XsetImageData (png.getMemoryBlock());
    picture->compWidth = 40;
    picture->compHeight = 20;
    sheet->XaddChild (picture);
    output.file ("Plan_images").replaceWithText ("taken");

    XConsoleProjectPrintDialog::XsetupDialog (&project);
    screen.formatBox.setSelectedId (XConsoleProjectPrintScreen::C_formatDXF, juce::sendNotificationSync);
    screen.saveModeBox.setSelectedId (XConsoleProjectPrintScreen::C_singleFile, juce::sendNotificationSync);
    screen.checkBoxes[0]->triggerClick();   // the project's own drawing left out
    XpumpMessages();

    XLogCapture log (XLOG_ERROR);
    const auto target = output.file ("Plan.dxf");
    screen.chooseSaveFile = answering (target);
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (messages()[0], XTextTables::XlookupMessage (6) + "\n\n" + target.getFullPathName());
    xReportDialogsExpectWarning (presenter.boxes[0]);
    EXPECT_TRUE (log.contains ("XDxfDocWriter::XsaveDXF: cannot write image file " + output.file ("Plan_images").getFullPathName()
                               + ": File exists")) << log.text();
    EXPECT_FALSE (target.exists());

    // Separate files, the project's drawing among them again, into a folder
    // that cannot take them: one warning box naming the drawings, and one log
    // line naming the folder and the reason, not one for each drawing.
    presenter.boxes.clear();
    output.file ("notes.txt").replaceWithText ("kept");
    screen.checkBoxes[0]->triggerClick();
    screen.saveModeBox.setSelectedId (XConsoleProjectPrintScreen::C_filePerDrawing, juce::sendNotificationSync);
    screen.chooseFolder = answering (output.file ("notes.txt"));
    XLogCapture folderLog (XLOG_DEBUG);
    screen.exportButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (messages()[0].startsWith (XTextTables::XlookupMessage (6) + "\n\n")) << messages()[0];
    EXPECT_TRUE (messages()[0].contains ("\nPlan.dxf")) << messages()[0];
    xReportDialogsExpectWarning (presenter.boxes[0]);
    EXPECT_EQ (juce::StringArray::fromLines (folderLog.text().trim()).size(), 1) << folderLog.text();
    EXPECT_TRUE (folderLog.contains ("XConsoleProjectPrintScreen::XexportDrawings: cannot write " + output.file ("notes.txt").getFullPathName()
                                     + ": Not a directory")) << folderLog.text();
    EXPECT_EQ (output.file ("notes.txt").loadFileAsString(), "kept");
    screen.XdeActivateScreen();
}
