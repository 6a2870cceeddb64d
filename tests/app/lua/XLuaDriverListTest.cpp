/*
 * Runs the Lua driver list screen and its dialog through downloading, importing, creating,
 * exporting and deleting drivers, and checks their layout. A loopback HTTP server supplies the
 * official list and the driver archives, while a chooser and a presenter with prepared answers
 * take the user's part. Tests press the row buttons through their callbacks and read the outcome
 * from captions, cached files, settings, and the action and driver id that the dialog reports. The
 * list shows what the definition library holds, so after a change made directly in the library a
 * test has to refresh the screen. The highest custom id is static, and the fixture resets and
 * restores it around each of its tests.
 */
#include "../XAppTestSupport.h"
#include "../../gui/XClipCheck.h"

#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <gui/windows/XBaseTableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/lua/XLuaDriverContainer.h>

#include <KavrelTestSupport.h>
#include <XFileCallRecorder.h>
#include <XLoopbackHTTPServer.h>

#include <gtest/gtest.h>

namespace
{
    /** Answers the file choosers with prepared files and records their titles. */
    struct XLuaListChooser : public XFileChooserSeam
    {
        // Puts itself in place as the file chooser for the whole process and takes itself out when
        // destroyed, so only one can be in use at a time.
        XLuaListChooser()           { XFileSelectionBox::XsetFileChooser (this); }
        ~XLuaListChooser() override { XFileSelectionBox::XsetFileChooser (nullptr); }

        // Gives openFile as the user's choice. A default File plays the cancelled chooser and
        // returns false. Title and pattern are recorded as one string with a bar between them, so
        // a single comparison covers both.
        bool XbrowseForFileToOpen (const juce::String& title, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            titles.add (title + "|" + pattern);
            chosen = openFile;
            return openFile != juce::File();
        }

        // Does the same for saving, from saveFile. Both kinds of request add to titles, in the
        // order of the calls.
        bool XbrowseForFileToSave (const juce::String& title, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            titles.add (title + "|" + pattern);
            chosen = saveFile;
            return saveFile != juce::File();
        }

        juce::File openFile, saveFile;
        juce::StringArray titles;
    };

    // Keeps the result of each ending of the dialog. The tests expect the driver's id after Copy
    // and 0 after Done.
    struct XDialogEnding : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override { results.add (result); }
        juce::Array<int> results;
    };

    /** A driver list on an empty data folder with its cache, the dialog and
        its screen, and scripted boxes and choosers. */
    struct LuaDriverListFixture : public ::testing::Test
    {
        LuaDriverListFixture()
        {
            XTextTables::XsetCurrentLanguage (0);
            XModelRegistration::XregisterClasses();
            juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();
            // New custom drivers are numbered one above this static value. Starting from the first
            // custom id makes the first new driver 4500001, whatever ran before, and the saved
            // value is put back in the destructor.
            savedMaxID = XLuaDeviceDriverDefinition::C_maxCustomDriverID;
            XLuaDeviceDriverDefinition::C_maxCustomDriverID = XLuaDeviceDriverDefinition::C_firstCustomDriverID;
            dialog = XConsoleLuaDriverBuilderDialog::XgetInstance();
            // Read only after XgetInstance, which builds the dialog together with its screen.
            screen = XConsoleLuaDriverBuilderDialog::C_driverList;
            dialog->resultListeners.add (&ending);
            // A starting value that no button in these tests reports: Copy gives 6 and Create 7.
            // If it is still 3 afterwards, the action was left alone.
            dialog->reportedAction = 3;
        }

        ~LuaDriverListFixture() override
        {
            // The listener is taken off first, so that the deletion of the dialog cannot report to
            // it. The dialog goes before the libraries are emptied, because its screen lists their
            // definitions.
            dialog->resultListeners.removeAllInstancesOf (&ending);
            XConsoleLuaDriverBuilderDialog::XdeleteInstance();
            XDefinitionLibraryManager::XcleanupLibraries();
            XLuaDeviceDriverDefinition::C_maxCustomDriverID = savedMaxID;
            XConsoleLuaDriverListScreen::XsetDownloadStagingFolder ({});
        }

        /** A driver file of id outside the cache; its signature follows from the texts. */
        juce::File driverFile (juce::uint32 id, const juce::String& description, const juce::String& name = "Beam")
        {
            XLuaDriverContainer driver;
            driver.definition.XsetDefinitionID (id);
            driver.definition.XsetControlProtocol ((int) id);
            driver.definition.XsetName (name);
            driver.definition.XsetDescription (description);
            driver.definition.XsetManufacturer ("Acme");
            driver.definition.XsetAuthor ("Ann");
            // Fixed dates keep the file the same from run to run, and the message about a
            // duplicate quotes the creation date word for word.
            driver.definition.XsetDates ("2026-03-04 05:06:07", "2026-03-04 05:06:07");
            // The id alone decides the kind: 4000007 makes an official driver's file, 4500001 a
            // custom one.
            driver.definition.XsetCustom (id >= XLuaDeviceDriverDefinition::C_firstCustomDriverID);
            // The name joins the id with the digits of the description: 4000007 with "Imported 1"
            // becomes in_40000071.xml. Two files with the same id stay apart only if the digits in
            // their descriptions differ.
            auto file = files.file ("in_" + juce::String (id) + description.retainCharacters ("0123456789") + ".xml");
            EXPECT_TRUE (driver.XsaveDriverXML (file.getFullPathName()));
            return file;
        }

        /** The official list served by the host, installed as the application installs it. */
        void installOfficialList (const juce::String& downloadURL)
        {
            XLuaDeviceDriverDefinition official;
            official.XsetDefinitionID (4000001);
            official.XsetControlProtocol (4000001);
            official.XsetName ("Projector");
            official.XsetDescription ("Official projector");
            official.XsetManufacturer ("Acme");
            official.XsetCategory1 ("Acme");
            official.XsetVersion ("1.0");
            official.XsetCustom (false);
            official.XsetDownloadURL (downloadURL);
            juce::MemoryOutputStream element;
            ASSERT_TRUE (official.XupdateXML (&element));

            // The address is put into the element as text, as the first attribute of its
            // DEFINITION tag. It is not escaped on the way, so it must not contain characters that
            // XML treats specially.
            server.answer ("/LuaOfficalDriver.xml", 200, "<?xml version=\"1.0\"?>\n<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"1\">"
                                                         + element.toString().replace ("<DEFINITION ", "<DEFINITION DL_URL=\"" + downloadURL + "\" ")
                                                         + "\n</LUA_DRIVER_LIST>\n");
            // Fetched as the application fetches its lists.
            XURLFileLoader loader;
            const auto listFile = XLuaDriverStore::XgetOfficialDriverListFile();
            // The server's answer is already in place here, because the loader may ask for the
            // list as soon as its thread starts.
            ASSERT_TRUE (loader.XaddFileToLoader (listFile.getFullPathName(), listFile.getParentDirectory().getFullPathName(),
                                                  server.url ("/LuaOfficalDriver.xml"), false));
            loader.startThread();
            ASSERT_TRUE (XrunMessageLoopUntil ([&listFile] { return listFile.existsAsFile(); }));
            // The file can be seen while the loader's thread is still running, so the thread is
            // stopped and joined before the list is parsed.
            loader.XstopAndJoin (10000);
            XDefinitionLibraryManager::XinstallOfficialLuaDriverList (XDefinitionLibraryManager::XparseOfficialLuaDriverList());
        }

        // Updates the table first, because JUCE creates and replaces cell components during an
        // update, and a pointer from an earlier call may no longer be valid. The result is null
        // for a cell without a button. Note the order of the arguments: getCellComponent takes the
        // column id before the row.
        XButtonTableComponent* button (int row, int column)
        {
            screen->table.updateContent();
            return dynamic_cast<XButtonTableComponent*> (screen->table.getCellComponent (column, row));
        }

        /** A click on a row button, as the button delivers it. */
        void pressCell (int row, int column)
        {
            auto* cell = button (row, column);
            ASSERT_NE (cell, nullptr);
            cell->buttonClicked (&cell->button);
        }

        // Joins the text and the enabled state into one string, such as "Installed (disabled)", so
        // that one comparison checks both. A cell without a button reads "N/A".
        juce::String caption (int row, int column)
        {
            auto* cell = button (row, column);
            return cell != nullptr ? cell->button.getButtonText() + (cell->button.isEnabled() ? "" : " (disabled)") : "N/A";
        }

        void show()
        {
            // The screen has the size the dialog gives it.
            EXPECT_EQ (screen->getLocalBounds(), juce::Rectangle<int> (976, 626));
            // The descriptions are rebuilt from the library first and the table is updated after
            // that, so that rows and buttons match the new list.
            screen->xrefreshDriverDescList();
            screen->table.updateContent();
        }

        XLogCapture log { XLOG_ERROR };     // a data folder of its own, logging to file
        // Members are destroyed in reverse order, so the server, the chooser and this folder are
        // gone before the log and its data folder.
        XTestFolder files;
        XScriptedPresenter presenter;
        XLuaListChooser chooser;
        XLoopbackHTTPServer server;
        XDialogEnding ending;
        // Both pointers belong to the dialog's shared instance and not to the fixture, and they
        // are no longer valid once XdeleteInstance has run.
        XConsoleLuaDriverBuilderDialog* dialog = nullptr;
        XConsoleLuaDriverListScreen* screen = nullptr;
        juce::uint32 savedMaxID = 0;
    };
}

//==============================================================================
TEST_F (LuaDriverListFixture, LoadDriverDownloadsOnlyTheDriverEntryAndRefusesUnsafeArchives)
{
    installOfficialList (server.url ("/drivers/Lua_4000001.zip"));
    show();
    ASSERT_EQ (screen->XgetShownDriverIDs(), juce::Array<juce::uint32> (4000001u));
    // The row buttons go by column id: 8 loads the driver or shows that it is installed, 9 edits,
    // 10 copies, 11 exports and 12 deletes.
    EXPECT_EQ (caption (0, 8), "Load Driver");
    EXPECT_EQ (caption (0, 9), "N/A");

    // Carries the id and the description of the list's entry, so nothing in the driver itself
    // gives a reason to refuse the first archive.
    const auto driverText = driverFile (4000001, "Official projector").loadFileAsString();

    // An archive with a way out of the cache is refused whole, and logged.
    juce::StringPairArray unsafe;
    // This name leads to the folder above the target, while the other entry is a sound driver.
    // With both in one archive, the test shows that a single refused name keeps the sound entry
    // out as well.
    unsafe.set ("../Settings.xml", "<SETTINGS/>");
    unsafe.set ("Lua_4000001.xml", driverText);
    server.answer ("/drivers/Lua_4000001.zip", { 200, XmakeZipArchive (unsafe) });

    pressCell (0, 8);
    // Checked before the message loop runs again: the caption changes within the click itself, and
    // the button stays disabled while the download is under way.
    EXPECT_EQ (caption (0, 8), "Loading ... (disabled)");
    // The caption returning to its first text marks the end of the attempt, so the file checks
    // below look at a finished state.
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return caption (0, 8) == "Load Driver"; }));
    EXPECT_TRUE (log.contains ("Archive entry refused (../Settings.xml)"));
    // A missing file reads as an empty string, so this holds with or without a settings file in
    // the folder and fails only if the archive's text arrived there.
    EXPECT_NE (juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("Settings.xml").loadFileAsString(), "<SETTINGS/>");
    EXPECT_FALSE (juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).getChildFile ("Settings.xml").exists());
    EXPECT_FALSE (juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4000001)).exists());

    // A clean archive: only the driver entry reaches the cache.
    juce::StringPairArray clean;
    clean.set ("Lua_4000001.xml", driverText);
    clean.set ("notes.txt", "extra");
    // The same path now gives a different archive, so the second press repeats the download with
    // nothing else changed.
    server.answer ("/drivers/Lua_4000001.zip", { 200, XmakeZipArchive (clean) });
    pressCell (0, 8);
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return caption (0, 8) == "Installed (disabled)"; }));

    const juce::File cache (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory());
    EXPECT_EQ (cache.getChildFile ("Lua_4000001.xml").loadFileAsString(), driverText);
    EXPECT_FALSE (cache.getChildFile ("notes.txt").exists());

    // An installed official driver: Copy only.
    EXPECT_EQ (caption (0, 10), "Copy");
    EXPECT_EQ (caption (0, 9), "N/A");
    EXPECT_EQ (caption (0, 11), "N/A");
    EXPECT_EQ (caption (0, 12), "N/A");

    // Copy reports action 6 with the official id.
    pressCell (0, 10);
    EXPECT_EQ (dialog->reportedAction, 6);
    EXPECT_EQ (dialog->driverId, 4000001u);
    // The id arrives twice: in the dialog's driverId and as the result given to its listeners.
    EXPECT_EQ (ending.results, juce::Array<int> (4000001));
}

TEST_F (LuaDriverListFixture, ADownloadedDriverIsInstalledExactlyWhenItsStatusCountsIt)
{
    // Names type 15 and this application, as a driver file does. Two of the bad cases keep it
    // whole and break only what follows, so a look at the header alone would accept them. The
    // other two change one of its attributes each.
    const auto header = juce::String ("<?xml version=\"1.0\"?>\n<KAVREL>\n<KAVREL_HEADER XML_TYPE=\"15\" XML_CONSOLE_APP=\"")
                      + XXMLUtility::C_applicationName + "\" XML_LUA_VERSION=\"1.0\"></KAVREL_HEADER>\n";

    struct Case { const char* what; juce::String entry; bool installed; };
    const Case cases[] = {
        { "a whole driver file",                   driverFile (4000001, "Official projector").loadFileAsString(), true },
        { "a sound header over a cut-off body",    header + "<LIBRARY>\n<DRIVER_DEF>\n", false },
        { "a sound header over broken markup",     header + "<LIBRARY><</LIBRARY>\n</KAVREL>\n", false },
        { "type 15 written by another program",    header.replace (XXMLUtility::C_applicationName, "Elsewhere") + "</KAVREL>\n", false },
        { "another file type",                     header.replace ("\"15\"", "\"14\"") + "</KAVREL>\n", false },
    };

    const juce::File target (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4000001));

    for (const auto& c : cases)
    {
        // Each case starts without an installed file, so a file found afterwards can only come
        // from this install.
        target.deleteFile();
        juce::StringPairArray entries;
        entries.set ("Lua_4000001.xml", c.entry);
        const auto archive = files.file ("Lua_4000001.zip");
        const auto zip = XmakeZipArchive (entries);
        ASSERT_TRUE (archive.replaceWithData (zip.getData(), zip.getSize()));

        EXPECT_EQ (XConsoleLuaDriverListScreen::XinstallDownloadedDriver (archive, 4000001), c.installed) << c.what;
        EXPECT_EQ (target.existsAsFile(), c.installed) << c.what;

        // A new definition that knows only its id has to find out its status from the cache. It
        // must agree with the result of the install, or the list would show a driver as installed
        // that was refused, or the reverse.
        XLuaDeviceDriverDefinition driver;
        driver.XsetDefinitionID (4000001);
        driver.XupdateDriverDefinitionStatus();
        EXPECT_EQ (driver.XisInstalled(), c.installed) << c.what;
        // The new file is prepared beside the target as temp_Lua_4000001.xml. That name must be
        // gone after a success and after a refusal alike.
        EXPECT_FALSE (target.getSiblingFile ("temp_" + target.getFileName()).exists()) << c.what;
    }

    // Over the installed driver, a new one takes its place in one rename; a
    // broken one leaves it as it was.
    const auto& whole = cases[0].entry;
    // With nullptr for the line endings JUCE writes them unchanged, so the file can be compared
    // with the original text afterwards.
    ASSERT_TRUE (target.replaceWithText (whole, false, false, nullptr));

    // The broken file comes first, while the whole one is in place. The target must read the same
    // after both rounds, so only the recorded file calls can tell a replacement from no change.
    for (const auto& c : { cases[1], cases[0] })
    {
        SCOPED_TRACE (c.what);
        juce::StringPairArray entries;
        entries.set ("Lua_4000001.xml", c.entry);
        const auto archive = files.file ("Lua_4000001.zip");
        const auto zip = XmakeZipArchive (entries);
        ASSERT_TRUE (archive.replaceWithData (zip.getData(), zip.getSize()));

        // Created after the archive has been written, so that the record starts with the install.
        XFileCallRecorder recorder;
        EXPECT_EQ (XConsoleLuaDriverListScreen::XinstallDownloadedDriver (archive, 4000001), c.installed);
        EXPECT_EQ (target.loadFileAsString(), whole);
        const auto temporary = target.getSiblingFile ("temp_" + target.getFileName());

        // Calls on the temporary name are allowed in a refused install, but none of them may name
        // the target itself.
        const auto calls = recorder.XcallsUnder (target.getParentDirectory()).joinIntoString ("\n");

        // An empty string from XreplacementFault means that it found nothing wrong with the way
        // the temporary file took the target's place.
        if (c.installed)
            EXPECT_EQ (recorder.XreplacementFault (temporary, target), juce::String());
        else
            EXPECT_FALSE (calls.contains (" " + target.getFullPathName())) << calls;
    }
}

TEST_F (LuaDriverListFixture, ImportCreateExportAndDeleteKeepTheCustomIds)
{
    // Create on a fresh cache: one above 4500000.
    show();
    EXPECT_EQ (screen->getNumRows(), 0);
    screen->buttonClicked (&screen->createButton);
    EXPECT_EQ (dialog->reportedAction, 7);
    // The highest id is still 4500000, so 4500001 is offered. Create only reports the number and
    // does not use it up: the import that follows receives the same one.
    EXPECT_EQ (dialog->driverId, 4500001u);

    // A file carrying an official id is imported under the next custom id.
    chooser.openFile = driverFile (4000007, "Imported 1");
    dialog->reportedAction = 3;
    screen->buttonClicked (&screen->importButton);
    EXPECT_TRUE (chooser.titles[0] == "Select the Lua Device Driver to import to system|*.xml");
    EXPECT_TRUE (presenter.boxShown ("Customer Driver installed successfully to driver ID : 4500001"));
    EXPECT_EQ (XLuaDeviceDriverDefinition::C_maxCustomDriverID, 4500001u);
    EXPECT_EQ (screen->XgetShownDriverIDs(), juce::Array<juce::uint32> (4500001u));
    EXPECT_TRUE (XSystemSetting::C_Singleton.installedLuaDrivers.contains (4500001u));

    // The same file again reports the first copy.
    presenter.boxes.clear();
    // The installed copy has id 4500001 while the file still says 4000007, so the duplicate must
    // be recognised by its signature and not by its id.
    screen->buttonClicked (&screen->importButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message,
               "Detected same driver signature has been installed.\n\nCustom driver ID : 4500001\n"
               "      - Description :Imported 1\n      - Manufacturer :Acme\n      - Author :Ann\n"
               "      - Create Date :2026-03-04 05:06:07\n\n\nIf you are importing a newer version of the driver,"
               " you can delete the existing one before importing.");
    // A refused import uses no number, so the next new driver would still be 4500002.
    EXPECT_EQ (XLuaDeviceDriverDefinition::C_maxCustomDriverID, 4500001u);

    // A file that is not a driver.
    presenter.boxes.clear();
    chooser.openFile = files.file ("not.xml");
    // This is well-formed XML, but its header gives type 4 where a driver file has 15, so the
    // refusal does not come from a parsing error.
    ASSERT_TRUE (chooser.openFile.replaceWithText ("<KAVREL><KAVREL_HEADER XML_TYPE=\"4\"/></KAVREL>"));
    screen->buttonClicked (&screen->importButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, chooser.openFile.getFullPathName() + " - file not found or file is not in Lua Driver format");

    // A custom driver: Edit, Copy, Export, a pink Delete; Type reads Custom in red.
    EXPECT_EQ (caption (0, 8), "Installed (disabled)");
    EXPECT_EQ (caption (0, 9), "Edit");
    EXPECT_EQ (caption (0, 11), "Export");
    EXPECT_EQ (button (0, 12)->button.findColour (juce::TextButton::buttonColourId), juce::Colours::pink);
    EXPECT_EQ (button (0, 12)->button.findColour (juce::TextButton::textColourOffId), juce::Colours::black);

    // The whole seven-digit id fits its column.
    EXPECT_GE (screen->table.getHeader().getColumnWidth (1), juce::roundToInt (juce::Font().getStringWidthFloat ("4500001")) + 4);

    // So does every category listed: a custom driver's "Custom Defined" was
    // cut to "Custom De...".
    auto& library = XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary;
    // The change is made in the library's own definition, so the list has to be refreshed before
    // its rows and widths are checked.
    library.XgetDefinition (4500001)->XsetCategory1 (XObjectDefinition::C_customDefinedCategory);
    screen->xrefreshDriverDescList();
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE (screen->XgetShownDriverIDs().isEmpty());

    for (auto id : screen->XgetShownDriverIDs())
        EXPECT_GE (screen->table.getHeader().getColumnWidth (XConsoleLuaDriverListScreen::C_categoryColumn),
                   juce::Font().getStringWidthFloat (library.XgetDefinition (id)->XgetCategory1()) + 4) << (int) id;

    // Column 7 is painted alone into its own image, so any red in it comes from this cell's text.
    juce::Image cell (juce::Image::ARGB, 50, 20, true);
    {
        juce::Graphics g (cell);
        screen->paintCell (g, 0, 7, 50, 20, false);
    }
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 49; ++x)
            if (cell.getPixelAt (x, y).getRed() > 200 && cell.getPixelAt (x, y).getGreen() < 80)
                ++red;
    // Asks for more than 10 red pixels, so that a few stray ones do not pass for a word.
    EXPECT_GT (red, 10);

    // Export: a byte copy of the cached file, replacing the target.
    chooser.saveFile = files.file ("exported.xml");
    // The target already exists with other content, so the export has to replace a file and not
    // just create one.
    ASSERT_TRUE (chooser.saveFile.replaceWithText ("old"));
    presenter.boxes.clear();

    {
        // The old file is replaced in one rename, never removed first.
        XFileCallRecorder recorder;
        // The recorder lives only for this block, so the reads and comparisons that follow are not
        // in its record.
        pressCell (0, 11);
        EXPECT_EQ (recorder.XreplacementFault (files.file ("temp_exported.xml"), chooser.saveFile), juce::String());
    }

    juce::MemoryBlock cached, exported;
    ASSERT_TRUE (juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500001)).loadFileAsData (cached));
    ASSERT_TRUE (chooser.saveFile.loadFileAsData (exported));
    EXPECT_EQ (cached, exported);
    EXPECT_TRUE (presenter.boxShown ("Driver successfully exported to : \"" + chooser.saveFile.getFullPathName() + "\""));
    // The folder of the exported file becomes the one remembered for browsing.
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, files.folder());

    // Delete: gone from the list and the settings; the highest id stays.
    presenter.boxes.clear();
    pressCell (0, 12);
    EXPECT_EQ (presenter.boxes[0].message, "Are you sure you want to delete custom driver \"Beam (4500001)\"");
    EXPECT_EQ (screen->getNumRows(), 0);
    EXPECT_FALSE (XSystemSetting::C_Singleton.installedLuaDrivers.contains (4500001u));
    EXPECT_EQ (XLuaDeviceDriverDefinition::C_maxCustomDriverID, 4500001u);

    screen->buttonClicked (&screen->createButton);
    // Numbers are not used again: the highest id stayed at 4500001 after the deletion, so Create
    // offers 4500002, and a new driver cannot take over the id of a deleted one.
    EXPECT_EQ (dialog->driverId, 4500002u);
}

TEST_F (LuaDriverListFixture, DoneLeavesTheConsolesActionAndTheLayoutFollowsTheDialog)
{
    show();
    dialog->setSize (1000, 700);
    // JUCE calls resized() from setSize only when the size really changes, so the explicit call
    // lays the dialog out even if it already had this size.
    dialog->resized();
    dialog->buttonClicked (&dialog->doneButton);
    // Still the fixture's starting value: Done ends the dialog with result 0 and reports no action
    // of its own.
    EXPECT_EQ (dialog->reportedAction, 3);
    EXPECT_EQ (ending.results, juce::Array<int> (0));

    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (463, 661, 70, 30));
    EXPECT_EQ (screen->getBounds().getWidth(), 976);
    EXPECT_EQ (screen->importButton.getBounds(), juce::Rectangle<int> (766, 20, 100, 30));
    // The table has the screen's width of 976 less 10 on each side, and it ends at 616, 10 above
    // the screen's lower edge at 626.
    EXPECT_EQ (screen->table.getBounds(), juce::Rectangle<int> (10, 60, 956, 556));

    // Every column, the row buttons' included, fits the table at this size.
    EXPECT_LE (screen->table.getHeader().getTotalWidth(), screen->table.getWidth() - 2 * screen->table.getOutlineThickness());

    // The titles of the columns the user cannot widen show whole ("Driver
    // Installed" was cut), in the bold face the look and feel draws them in.
    auto& header = screen->table.getHeader();
    const juce::Font titleFont ((float) screen->table.getHeaderHeight() * 0.5f, juce::Font::bold);

    // Each title needs its own width and 8 pixels more. The loop covers the type column and the
    // five columns of row buttons.
    for (int id = 7; id <= 12; ++id)
        EXPECT_GE (header.getColumnWidth (id), titleFont.getStringWidthFloat (header.getColumnName (id)) + 8) << header.getColumnName (id);

    EXPECT_EQ (header.getColumnName (8), "Driver Installed");

    // Rows alternate: odd rows light grey, even rows unfilled.
    juce::Image rows (juce::Image::ARGB, 10, 10, true);
    {
        // Row 1 is an odd row. The image starts transparent, so the colour sampled from it can
        // only come from the row's background.
        juce::Graphics g (rows);
        screen->paintRowBackground (g, 1, 10, 10, false);
    }
    EXPECT_EQ (rows.getPixelAt (5, 5), juce::Colour (0xffeeeeeeu));

    // An even row shows the list's background: white under the grey text, not
    // the look and feel's dark one.
    installOfficialList (server.url ("/drivers/Lua_4000001.zip"));
    show();
    // The list had no rows until now, and the official driver becomes row 0, which is an even one.
    ASSERT_EQ (screen->getNumRows(), 1);
    const auto table = screen->table.createComponentSnapshot (screen->table.getLocalBounds());
    // The middle of the first row, measured from the table's top: the header's height plus half a
    // row.
    const auto rowY = screen->table.getHeader().getHeight() + screen->table.getRowHeight() / 2;
    // getColumnPosition counts columns from 0 by their place, unlike getColumnWidth, which takes a
    // column id. Index 1 is therefore the second column, and 5 pixels inside its right edge lies
    // behind the name.
    const auto nameEnd = screen->table.getHeader().getColumnPosition (1).getRight() - 5;     // right of "Projector"
    EXPECT_EQ (table.getPixelAt (nameEnd, rowY), juce::Colours::white);
}

//==============================================================================
// The list's two top buttons keep the 100 pixels of their place and show
// their texts whole in each language: a Chinese text the framework cannot
// break at a space was cut to "创建自定义设备...".
TEST (LuaDriverListButtons, ShowTheirTextsWholeInEveryLanguage)
{
    // No fixture is used here, so the test itself sets up the constants and puts back the language
    // and the look and feel.
    XGUIConstant::XinitializeConstant();
    auto& settings = XSystemSetting::XgetSettings();
    const int savedLanguage = settings.language;

    for (int language : { 0, 1, 2 })
    {
        settings.language = language;
        XTextTables::XsetCurrentLanguage (language);
        XLookAndFeel lookAndFeel;
        lookAndFeel.XpickPerferredFonts();
        // Set before the dialog is built, so that its buttons are measured and drawn with the
        // fonts picked for this language.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        // Built anew in each round, so that the buttons take their texts in the language just set.
        XConsoleLuaDriverBuilderDialog::XgetInstance();
        auto* screen = XConsoleLuaDriverBuilderDialog::C_driverList;
        ASSERT_NE (screen, nullptr);

        for (auto* button : { &screen->importButton, &screen->createButton })
        {
            EXPECT_EQ (button->getWidth(), 100);
            juce::StringArray faults;
            XClipCheck::checkButton (*button, "language " + juce::String (language), faults);
            EXPECT_TRUE (faults.isEmpty()) << faults.joinIntoString ("\n");
        }

        // The dialog goes first, while the look and feel that its components use still exists. The
        // default is cleared next, because the local object it points to ends with this round.
        XConsoleLuaDriverBuilderDialog::XdeleteInstance();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // The settings object is shared by the whole process, so the language found at the start is
    // put back for the tests that follow.
    settings.language = savedLanguage;
    XTextTables::XsetCurrentLanguage (0);
    XGUIConstant::XreleaseConstant();
}
