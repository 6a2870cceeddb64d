/*
 * Checks the console's commands from two sides: the static table, whose ids, texts and flag rules
 * are compared directly, and a real Console, whose menus, command handling, layout and dialog
 * answers are exercised. Menus are flattened into lines of text so that a whole menu can be
 * compared as one string. The scripted presenter and the test environment record boxes, dialogs
 * and quit requests, which the tests read back after each call. Settings, language, edition and
 * the dialog listener list are static and shared by the tests, so a test sets what it depends on
 * and puts back much of what it changes.
 */
#include "../XAppTestSupport.h"

#include <app/console/XConsoleCommandTable.h>
#include <base/core/XBaseObject.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <app/shell/XHelpDocumentOpener.h>
#include <lua/XLuaDeviceDriverManager.h>

#include <KavrelTestSupport.h>

#include <definitions/library/BinaryData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using C = XConsoleCommandTable;

namespace
{
    // The flag tests compare the complete flag word with these values, so an extra bit fails a
    // case as surely as a missing one.
    const int disabled = juce::ApplicationCommandInfo::isDisabled;
    const int ticked = juce::ApplicationCommandInfo::isTicked;

    // The menu's entries as "text|command id|enabled|ticked", sub-menus as
    // "<title" ... ">", separators as "-".
    juce::StringArray describe (const juce::PopupMenu& menu)
    {
        // Sub-menus are spliced flat into the same list between their "<title" and ">" lines, so
        // depth is readable from the brackets alone.
        juce::StringArray lines;

        // The iterator stays on one level by default; nested levels are reached by the recursive
        // call below.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();

            // The order of the tests matters: a separator or a sub-menu title must be recognised
            // before the item is written as a command, because neither is compared by its id.
            if (item.isSeparator)
                lines.add ("-");
            else if (item.subMenu != nullptr)
            {
                lines.add ("<" + item.text);
                lines.addArray (describe (*item.subMenu));
                lines.add (">");
            }
            else
            {
                // The id is lower-case hex without a prefix: a disabled item with id 0x2021 reads
                // "Save Project|2021|off", and id 0x206F appears as 206f in the expected strings.
                lines.add (item.text + "|" + juce::String::toHexString (item.itemID) + "|"
                           + (item.isEnabled ? "on" : "off") + (item.isTicked ? "|ticked" : ""));
            }
        }

        return lines;
    }

    // Gives each test its own console, wired to a command manager so that menu items take their
    // state from the console's own command information.
    struct ConsoleFixture : public ::testing::Test
    {
        ConsoleFixture()
        {
            // The text tables keep their language in static state, so it is set to 0 before any
            // menu text is read.
            XTextTables::XsetCurrentLanguage (0);
            console.commandManager = &manager;
            // The commands must be registered before a menu is built, since JUCE takes an item's
            // name and state from the manager; the console is then made the first target, so it
            // answers for them.
            manager.registerAllCommandsForTarget (&console);
            manager.setFirstCommandTarget (&console);
        }

        ~ConsoleFixture() override
        {
            // The listener list is static and outlives the fixture. A console left in it would be
            // a dangling pointer for the next dialog that reports a result.
            XModalDialog::C_callbackListener.remove (&console);
        }

        static std::string joined (const juce::StringArray& lines)
        {
            return lines.joinIntoString (";").toStdString();
        }

        // The index counts in the order of getMenuBarNames, from 0 for File to 8 for Help, so 4 is
        // Device Management. The menu name is passed empty; the index alone selects the menu.
        juce::StringArray menu (int index)
        {
            // The command manager caches command states; the framework asks
            // again whenever a menu opens.
            manager.commandStatusChanged();
            return describe (console.getMenuForIndex (index, {}));
        }

        // Declaration order matters here: the console comes last, so it is built on a ready
        // environment and destroyed first, while the manager it points to still exists.
        XScopedSettings settings;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        juce::ApplicationCommandManager manager;
        Console console { test.environment };
    };
}

//==============================================================================
TEST (XConsoleCommandTable, ListsTheFiftyCommandsInOrder)
{
    // The ids are not contiguous. 0x2024 is one of the gaps, which lets later tests use it as an
    // id outside the table.
    const int ids[] = { 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
                        0x200B, 0x2021, 0x2022, 0x2023, 0x2025, 0x2040, 0x2050, 0x2051, 0x2052, 0x2053, 0x2054,
                        0x2055, 0x2056, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064, 0x2065, 0x2066, 0x2067, 0x2068,
                        0x2069, 0x206A, 0x206B, 0x206C, 0x206D, 0x206E, 0x206F, 0x2070, 0x2071, 0x2110, 0x2120,
                        0x2121, 0x2122, 0x2130, 0x2140, 0x2142, 0x2144 };
    // Ties the array to the fixed bound of the loop below: removing an id stops the build instead
    // of letting the loop read past the end.
    static_assert (sizeof (ids) / sizeof (ids[0]) == 50, "fifty commands");

    XScriptedPresenter presenter;
    XTestEnvironment test;
    Console console (test.environment);
    juce::Array<juce::CommandID> listed;
    console.getAllCommands (listed);

    // Asserted rather than expected, because comparing position by position tells nothing once the
    // counts differ.
    ASSERT_EQ (listed.size(), 50);

    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (listed[i], ids[i]) << i;
}

TEST (XConsoleCommandTable, NamesDescriptionsAndCategories)
{
    struct Row { int id; const char* name; const char* description; const char* category; };

    // A sample taken across the categories, not the full table. The texts are compared exactly,
    // punctuation included.
    const Row rows[] =
    {
        { 0x2000, "Create New Project File", "Create a project", "File" },
        { 0x2007, "Open Recent Project File", "Open a Recent Project", "File" },
        { 0x2022, "Save Project File As", "Save a Project as..", "File" },
        { 0x2025, "Exit Application", "Exit", "File" },
        { 0x2053, "Manage Project 3rd Party Control Elements", "Manage Project 3rd Party Control Elements ...", "Project" },
        { 0x2056, "Backup Project to Site Manager", "Backup Project to Site Manager ...", "Project" },
        { 0x206A, "Tarpa Amp recovery", "Tarpa Amp firmware recovery", "Device Management" },
        { 0x2110, "Lua Editor", "Lua Editor", "Builder" },
        { 0x2121, "Capture", "Capture", "Troubshooting" },
        { 0x2130, "About", "About", "Abort" },
        { 0x2144, "Update Help File", "Update Help File", "Help" }
    };

    XScriptedPresenter presenter;
    XTestEnvironment test;
    Console console (test.environment);

    for (auto& row : rows)
    {
        juce::ApplicationCommandInfo info (row.id);
        console.getCommandInfo (row.id, info);
        EXPECT_EQ (info.shortName, row.name);
        EXPECT_EQ (info.description, row.description);
        EXPECT_EQ (info.categoryName, row.category);
        // None of the sampled commands brings a keyboard shortcut of its own.
        EXPECT_TRUE (info.defaultKeypresses.isEmpty());
    }

    // For an id in a gap of the table the info object must be left as constructed, with an empty
    // name.
    juce::ApplicationCommandInfo outside (0x2024);
    console.getCommandInfo (0x2024, outside);
    EXPECT_TRUE (outside.shortName.isEmpty());
}

TEST (XConsoleCommandTable, FlagsFollowTheProjectAndTheView)
{
    // The flags expected for one command in one state: whether a project is open and which view is
    // current.
    struct Case { int id; bool projectOpen; int view; int flags; };

    // The three view commands show both effects. 0x206F is ticked in view 0, 0x2070 in view 1 and
    // 0x2071 in view 2; in view 4 the first two are disabled instead. 0x2071 also needs a project:
    // without one it is disabled, and with one but in view 0 it is enabled and unticked.
    const Case cases[] =
    {
        { 0x2000, false, 0, 0 },                { 0x2021, false, 0, disabled },
        { 0x2021, true, 2, 0 },                 { 0x2050, false, 0, disabled },
        { 0x2056, true, 2, disabled },          { 0x2060, false, 0, 0 },
        { 0x2060, true, 2, disabled },          { 0x206E, true, 2, disabled },
        { 0x206F, false, 0, ticked },           { 0x206F, false, 1, 0 },
        { 0x206F, false, 4, disabled },         { 0x2070, false, 1, ticked },
        { 0x2070, false, 4, disabled },         { 0x2071, false, 0, disabled },
        { 0x2071, true, 2, ticked },            { 0x2071, true, 0, 0 },
        { 0x2110, false, 0, 0 },                { 0x2110, false, 4, disabled },
        { 0x2110, false, 1, disabled },         { 0x2120, true, 4, 0 }
    };

    // Uses the overload that takes only the rule, so a command's availability plays no part. The
    // lookup result is dereferenced unchecked, so an id added to the cases must be in the table.
    for (auto& c : cases)
        EXPECT_EQ (C::XgetFlags (C::XfindCommand (c.id)->rule, c.projectOpen, c.view), c.flags)
            << std::hex << c.id << " project " << c.projectOpen << " view " << c.view;
}

TEST (XConsoleCommandTable, EveryCommandFollowsItsRule)
{
    // Every command's dialog exists now, so none is held disabled.
    int available = 0;

    for (auto& command : C::C_commands)
    {
        EXPECT_TRUE (command.available) << std::hex << command.id;
        ++available;

        // Four views times two project states give eight comparisons per command. The overload
        // taking the command must agree with the one taking its rule in each of them.
        for (int view : { 0, 1, 2, 4 })
            for (bool projectOpen : { false, true })
                EXPECT_EQ (C::XgetFlags (command, projectOpen, view), C::XgetFlags (command.rule, projectOpen, view))
                    << std::hex << command.id;
    }

    // The count fails when a command is added or removed, which the loop alone would accept.
    EXPECT_EQ (available, 50);
}

//==============================================================================
TEST_F (ConsoleFixture, MenuBarHasNineMenus)
{
    // The order is part of the contract, because the other tests open menus by their position in
    // this list.
    EXPECT_EQ (console.getMenuBarNames(),
               juce::StringArray ({ "File", "Settings", "View", "Project", "Device Management", "Lua Editor",
                                    "Troubleshooting", "About", "Help" }));
}

TEST_F (ConsoleFixture, MenusWithNoProjectOpen)
{
    // The file has to exist on disk: of the three recent entries set below, a real file, a missing
    // file and a folder, just the real file may appear in the sub-menu.
    const auto existing = settings.dataFolder().getChildFile ("a.kvp");
    existing.create();
    auto& s = XSystemSetting::C_Singleton;
    s.recentProjects[0] = existing.getFullPathName();
    s.recentProjects[1] = settings.dataFolder().getChildFile ("gone.kvp").getFullPathName();
    s.recentProjects[2] = settings.dataFolder().getFullPathName();

    // The surviving recent project takes the first slot with id 2002. With no project open, saving
    // and closing are present but off, so the menu keeps its shape.
    EXPECT_EQ (joined (menu (0)), joined (juce::StringArray (std::initializer_list<juce::String> { "New Project|2000|on", "Open Project...|2001|on", "<Open Recent Project",
                                              existing.getFullPathName() + "|2002|on", ">",
                                              "Save Project|2021|off", "Save Project As|2022|off",
                                              "Close Project|2023|off", "-", "Exit|2025|on" })));
    EXPECT_EQ (joined (menu (1)), "Preferences ...|2040|on");
    EXPECT_EQ (joined (menu (2)), "Network View|206f|on|ticked;Dante View|2070|on;Project View|2071|off");
    // The eight lines of the Project menu stay listed without a project; the next check shows that
    // none of them is enabled.
    EXPECT_EQ (menu (3).size(), 8);
    EXPECT_FALSE (menu (3).joinIntoString (";").contains ("|on"));
    EXPECT_EQ (joined (menu (5)), "Lua Device Drivers|2110|on");
}

TEST_F (ConsoleFixture, TheShippedGuideNamesTheMenuItemsAsTheMenusRead)
{
    // A missing file loads as an empty string, so the assertion after this separates a wrong path
    // from a guide without menu references.
    const auto guide = juce::File (KAVREL_HELP_GUIDE_SOURCE).loadFileAsString();
    ASSERT_TRUE (guide.isNotEmpty());
    const auto menus = console.getMenuBarNames();

    // Every 'Menu > "Item"' of the guide is an item of that menu.
    int named = 0;

    // Each hit is the four characters between a menu name and its quoted item. The search resumes
    // one character on, so a later reference in the same sentence is found too.
    for (int at = guide.indexOf (" > \""); at >= 0; at = guide.indexOf (at + 1, " > \""))
    {
        const auto before = guide.substring (0, at);
        // Takes the single word before the arrow: text ending in "(File" gives File. If no space,
        // bracket or line break precedes it, the search returns -1 and the added 1 makes the name
        // start at 0.
        const auto menuName = before.substring (before.lastIndexOfAnyOf (" (\n") + 1);
        // Skips the four matched characters and reads up to the closing quote.
        const auto item = guide.substring (at + 4).upToFirstOccurrenceOf ("\"", false, false);
        const int index = menus.indexOf (menuName);
        ASSERT_GE (index, 0) << menuName;

        juce::StringArray texts;

        // Keeps just the text before the first bar, since the guide quotes neither ids nor states.
        // Items of sub-menus are in the list too, because the description is flat.
        for (auto& line : menu (index))
            texts.add (line.upToFirstOccurrenceOf ("|", false, false));

        EXPECT_TRUE (texts.contains (item)) << menuName << " > " << item << " in " << texts.joinIntoString (", ");
        ++named;
    }

    // Without a minimum, a guide whose references changed form would match nothing and pass
    // unnoticed.
    EXPECT_GE (named, 4);

    // The names of earlier versions are gone, and the login comes before the push.
    for (auto old : { "Save Project File", "Print Bill Of Material", "Print Project", "Manage Project 3rd Party", "mode button" })
        EXPECT_FALSE (guide.contains (old)) << old;

    // This must hold before the order is compared: a missing phrase gives -1, which would count as
    // coming first.
    ASSERT_GE (guide.indexOf ("\"Login to Device\""), 0);
    EXPECT_LT (guide.indexOf ("\"Login to Device\""), guide.indexOf ("\"Load Design to Device(s)\""));
}

TEST_F (ConsoleFixture, DeviceManagementMenuByPrivilege)
{
    struct Case { bool superUser, advance; juce::StringArray entries; };

    // With no privilege set, the menu ends after the main board update; both lists share these
    // first five lines.
    const juce::StringArray plain { "Device Firmware Manager ...|206e|on", "-", "<Pelmor System (BIOS) Update",
                                    "Main Board Update|2062|on", ">" };

    const juce::StringArray advanced { "Device Firmware Manager ...|206e|on", "-", "<Pelmor System (BIOS) Update",
                                       "Main Board Update|2062|on", ">", "<Advanced (Recovery/Diagnostics)", "<Pelmor",
                                       "Firmware Recovery|2063|on", "-", "Boot device into Recovery mode|206b|on",
                                       "Boot device into Diagnostic mode (Quick Test)|206c|on",
                                       "Boot device into Diagnostic mode (Full Test)|206d|on", ">",
                                       "<Ostrevin / Garvo / Hesk", "Firmware Recovery|2060|on",
                                       "Diagnostic Firmware update|2061|on", ">", ">" };

    // The privileges and the edition are static, so they are set outright rather than assumed from
    // an earlier test.
    auto& s = XSystemSetting::C_Singleton;
    s.superUser = s.factoryMode = s.advanceManagement = false;
    XOem::C_CurrentOEM = OEM_ORVANE;
    EXPECT_EQ (joined (menu (4)), joined (plain));

    s.advanceManagement = true;
    EXPECT_EQ (joined (menu (4)), joined (advanced));

    // Added on top of advanced management. Fragments are checked here instead of the full list,
    // and the trace prints the whole menu when one is absent.
    s.superUser = true;
    const auto full = menu (4).joinIntoString (";");
    SCOPED_TRACE (full.toStdString());
    EXPECT_TRUE (full.contains ("Front Panel Update|2065|on;I/O option card Update|2064|on"));
    EXPECT_TRUE (full.contains ("<Quilo;Firmware Recovery|2066|on;>;<VEK;VEK BT Firmware Recovery|2067|on"));
    EXPECT_TRUE (full.contains ("<Tarpa;Firmware Recovery|206a|on;>"));
    s.superUser = s.advanceManagement = false;
}

// The menu texts the tables had no row for: the editions' system-update
// title and the Lua debug switch.
TEST_F (ConsoleFixture, TheDeviceAndTroubleshootingMenusSpeakTheInterfaceLanguage)
{
    auto& s = XSystemSetting::C_Singleton;
    s.superUser = s.factoryMode = s.advanceManagement = false;
    XOem::C_CurrentOEM = OEM_ORVANE;
    // All three menus are read before the language goes back to 0, and the checks come last, so a
    // failing check cannot leave the other language behind.
    XTextTables::XsetCurrentLanguage (1);
    const auto device = menu (4).joinIntoString (";");
    const auto troubleshooting = menu (6).joinIntoString (";");
    // The item's text names the action it would take, so it reads "turn off" while logging is on
    // and "turn on" while it is off.
    XLuaDeviceDriverManager::C_kavrelDesignerLogMode = true;
    const auto loggingOn = menu (6).joinIntoString (";");
    XLuaDeviceDriverManager::C_kavrelDesignerLogMode = false;
    XTextTables::XsetCurrentLanguage (0);

    EXPECT_TRUE (device.contains (juce::String::fromUTF8 (u8"<Pelmor 系统 (BIOS) 更新;"))) << device;
    EXPECT_TRUE (troubleshooting.contains (juce::String::fromUTF8 (u8"开启 Lua 调试日志|2122"))) << troubleshooting;
    EXPECT_TRUE (loggingOn.contains (juce::String::fromUTF8 (u8"关闭 Lua 调试日志|2122"))) << loggingOn;
    // Read again after the language was restored, which shows that the text is looked up each time
    // the menu is built.
    EXPECT_TRUE (menu (6).joinIntoString (";").contains ("Turn ON Lua Debug Logging|2122"));
}

TEST_F (ConsoleFixture, NoticeEntryIsAPlainDisabledItem)
{
    // The shell only asks whether a project or a Lua driver is held.
    console.luaDriverEditor->luaDriverContainer = std::make_unique<XLuaDriverContainer>();
    console.currentView = 4;
    // While a driver is being edited, the whole Device Management menu shrinks to one notice line
    // that is off.
    auto lines = menu (4);
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("Operation NOT available under project editing mode.|"));
    EXPECT_TRUE (lines[0].endsWith ("|off"));
    // The notice must not carry a real command's id, or it would take its state from that command.
    EXPECT_FALSE (lines[0].contains ("|2060|"));
    EXPECT_EQ (joined (menu (5)), "Lua Device Drivers|2110|off");

    // The driver is released before a project is put in, so the second half tests the project
    // alone.
    console.luaDriverEditor->luaDriverContainer.reset();
    console.project = std::make_unique<XProjectContainer>();
    console.currentView = 2;
    EXPECT_EQ (menu (4).size(), 1);
    lines = menu (5);
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].endsWith ("|off"));
    EXPECT_TRUE (joined (menu (0)).find ("Save Project|2021|on") != std::string::npos);
    // With a project open all three view entries are on, and the tick has moved to the current
    // view, 2.
    EXPECT_EQ (joined (menu (2)), "Network View|206f|on;Dante View|2070|on;Project View|2071|on|ticked");

    // With a project every dialog of the project menu opens.
    lines = menu (3);
    EXPECT_EQ (lines.size(), 8);
    juce::StringArray enabled;

    for (const auto& line : lines)
        if (line.endsWith ("|on"))
            enabled.add (line);

    // Six of the eight lines are enabled; the filter keeps their order, so the joined string also
    // fixes the sequence.
    EXPECT_EQ (enabled.joinIntoString (";"), juce::String ("Project Information ...|2050|on;Project Password ...|2051|on;Project Presets ...|2052|on;"
                                                           "Device 3rd Party Control Elements...|2053|on;Export Project Design Drawings ...|2054|on;"
                                                           "Export Bill Of Materials ...|2055|on"));
    console.xdeleteProjectAndViews();
}

TEST_F (ConsoleFixture, PerformKnowsOnlyTheTable)
{
    // Returning false tells JUCE that this target did not handle the command. 0x2056 returns true
    // although nothing is shown, so true means the id is known, not that a dialog opened.
    EXPECT_FALSE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2024)));
    EXPECT_TRUE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2056)));
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_TRUE (presenter.dialogs.empty());
}

TEST_F (ConsoleFixture, HelpOpensTheDocumentWithSpacesEscaped)
{
    // Stands in for the desktop: it notes each address, claims success and keeps the failure
    // callback so that the test can call it later.
    struct Recorder : public XHelpDocumentOpener
    {
        juce::StringArray opened;
        bool XopenDocument (const juce::String& url, std::function<void()> notShown) override
        {
            opened.add (url);
            lastNotShown = std::move (notShown);
            return true;
        }

        std::function<void()> lastNotShown;
    } recorder;

    // The recorder is local to this test and is destroyed before the fixture, so the console must
    // not open help after the body ends.
    test.environment.helpOpener = &recorder;
    auto& s = XSystemSetting::C_Singleton;
    XOem::C_CurrentOEM = OEM_ORVANE;
    // The space in the folder name is deliberate, since the escaping has nothing to act on without
    // one.
    const auto folder = settings.dataFolder().getChildFile ("with space");
    folder.createDirectory();
    s.dataFolder = folder.getFullPathName();
    s.language = 0;

    // No help file downloaded yet: the guide shipped with the application
    // is put in its place and opened.
    const auto document = folder.getChildFile (XOem::XgetHelpFileLocalName (0));
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2140));
    EXPECT_TRUE (presenter.boxes.empty());
    ASSERT_EQ (recorder.opened.size(), 1);
    // Builds the expected address from the same path: "with space" must arrive as "with%20space".
    EXPECT_EQ (recorder.opened[0], ("file://" + document.getFullPathName()).replace (" ", "%20"));
    EXPECT_FALSE (recorder.opened[0].contains (" "));

    int size = 0;
    const char* shipped = BinaryData::getNamedResource ("PelmorHelp_pdf", size);
    ASSERT_NE (shipped, nullptr);
    juce::MemoryBlock written;
    ASSERT_TRUE (document.loadFileAsData (written));
    // Compares every byte and the length, so a truncated copy fails; the next check confirms that
    // the resource is a PDF.
    EXPECT_EQ (written, juce::MemoryBlock (shipped, (size_t) size));
    EXPECT_TRUE (written.toString().startsWith ("%PDF-"));

    // A downloaded help file is opened as it is, never replaced.
    ASSERT_TRUE (document.replaceWithText ("downloaded"));
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2140));
    EXPECT_EQ (recorder.opened.size(), 2);
    EXPECT_EQ (document.loadFileAsString(), "downloaded");

    // The desktop found no viewer for it: the box says where the guide is.
    ASSERT_TRUE (recorder.lastNotShown != nullptr);
    // Plays the late failure: opening had already returned true, and the box appears only through
    // this callback.
    recorder.lastNotShown();
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (500) + document.getFullPathName());
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("No program on this computer opened the help file."));

    // Where no guide can be written, the box says the help file is missing.
    const auto blocked = settings.dataFolder().getChildFile ("blocked");
    // An ordinary file now occupies the path used as the data folder, so nothing can be created
    // beneath it and the copy must fail.
    ASSERT_TRUE (blocked.replaceWithText ("a file where the help folder would go"));
    s.dataFolder = blocked.getFullPathName();
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2140));
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].message, XLiteral::XgetText (353));
    // Still two: after the failed copy, the opener is not asked to show a file that is not there.
    EXPECT_EQ (recorder.opened.size(), 2);
}

TEST_F (ConsoleFixture, LayoutAtAThousandPixels)
{
    // The widgets are made by hand so that the layout has something to place.
    console.danteViewButton = std::make_unique<juce::TextButton>();
    console.networkViewButton = std::make_unique<juce::TextButton>();
    console.projectViewButton = std::make_unique<juce::TextButton>();
    console.projectInfoLabel = std::make_unique<juce::Label>();
    console.stopCaptureButton = std::make_unique<juce::TextButton>();
    console.setSize (1000, 700);

    // Counted from the right edge: 1000 - 80 - 1 = 919, then 80 less for each button, 839 and 759.
    // The label ends 20 before the last button, 759 - 20 - 200 = 539, and the capture button is
    // centred, (1000 - 150) / 2 = 425.
    EXPECT_EQ (console.danteViewButton->getBounds(), juce::Rectangle<int> (919, 1, 80, 22));
    EXPECT_EQ (console.networkViewButton->getBounds(), juce::Rectangle<int> (839, 1, 80, 22));
    EXPECT_EQ (console.projectViewButton->getBounds(), juce::Rectangle<int> (759, 1, 80, 22));
    EXPECT_EQ (console.projectInfoLabel->getBounds(), juce::Rectangle<int> (539, 1, 200, 22));
    EXPECT_EQ (console.stopCaptureButton->getBounds(), juce::Rectangle<int> (425, 1, 150, 22));
}

//==============================================================================
TEST_F (ConsoleFixture, RegionAnswerSavesAndAsksForTheLanguage)
{
    auto* region = XConsoleRegionSetupDialog::XgetInstance();
    region->XloadDialogData();
    auto& s = XSystemSetting::C_Singleton;
    // Starts from a value other than the expected one, and the settings file is deleted, so both
    // the new region and the save are proved by the call.
    s.region = 1;
    const auto file = s.XgetDataFile (XSystemSetting::C_settingsFileName);
    file.deleteFile();

    // Whatever the result, the list's selection counts.
    console.XmodalDialogResultCallback (1, XModalDialog::C_dismissedResult);

    // Region 6 comes from the selection the dialog has after loading, although the dialog was
    // reported as dismissed.
    EXPECT_EQ (s.region, 6);
    EXPECT_TRUE (file.existsAsFile());
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, "Language Setup");
    EXPECT_EQ (presenter.dialogs[0].content, XConsoleLanguageSetupDialog::XgetInstance());
    EXPECT_EQ (XConsoleLanguageSetupDialog::XgetInstance()->choices.getNumItems(), 3);
}

TEST_F (ConsoleFixture, LanguageAnswerSwitchesTheTablesAndStartsTheSteps)
{
    auto* language = XConsoleLanguageSetupDialog::XgetInstance();
    language->XloadDialogData();
    // Selects the third entry, which belongs to language 2: combo box ids start at 1 because JUCE
    // keeps 0 for no selection. No notification is sent, so only the answer below acts.
    language->choices.setSelectedId (3, juce::dontSendNotification);
    auto& s = XSystemSetting::C_Singleton;

    console.XmodalDialogResultCallback (2, 2);

    EXPECT_EQ (s.language, 2);
    // Each of the three text tables holds its own current language, so all must follow the
    // setting.
    EXPECT_EQ (XLabelText::C_CurrentLanguage.load(), 2);
    EXPECT_EQ (XLiteral::C_CurrentLanguage.load(), 2);
    EXPECT_EQ (XTooltips::C_CurrentLanguage.load(), 2);
    EXPECT_EQ (console.startupStep, 1);
    EXPECT_EQ (console.currentView, 0);
    EXPECT_TRUE (console.isTimerRunning());
    // Stopped at once, so that no later tick carries the start-up steps on into another test.
    console.stopTimer();
    XTextTables::XsetCurrentLanguage (0);
}

TEST_F (ConsoleFixture, StartupAnswersChooseTheView)
{
    struct Case { int result; int view; };
    // Only 1, 2 and 4 lead to a view other than 0. Dismissal and the unlisted value -2 fall back
    // to view 0 and let start-up continue.
    const Case cases[] = { { 0, 0 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 1 }, { 5, 0 }, { -2, 0 },
                           { XModalDialog::C_dismissedResult, 0 } };

    auto* dialog = XConsoleStartUpDialog::XgetInstance();
    dialog->XloadDialogData ({}, "Title");

    for (auto& c : cases)
    {
        // 99 is not an expected view, so a 0 afterwards was really set by the answer.
        console.currentView = 99;
        console.startupStep = 0;
        // Registered anew in every round, because handling the answer takes the console off the
        // list again.
        XModalDialog::XaddDialogResultListener (&console);
        console.XmodalDialogResultCallback (3, c.result);

        EXPECT_EQ (console.currentView, c.view) << c.result;
        EXPECT_EQ (console.startupStep, 2) << c.result;
        EXPECT_TRUE (console.isTimerRunning()) << c.result;
        EXPECT_EQ (XModalDialog::C_callbackListener.size(), 0) << c.result;
        console.stopTimer();
    }

    // Covers all rounds together: none of these results ends the application, unlike -1 in the
    // next test.
    EXPECT_EQ (test.quitRequests, 0);
}

TEST_F (ConsoleFixture, StartupExitLogsAndQuits)
{
    XLogCapture log (XLOG_ERROR);
    auto* dialog = XConsoleStartUpDialog::XgetInstance();
    dialog->XloadDialogData ({}, "Title");
    dialog->buttonClicked (&dialog->exitButton);

    console.startupStep = 0;
    console.XmodalDialogResultCallback (3, -1);

    // Counts the button click and the answer together, so the exit asks to quit exactly once. The
    // step and the timer stay untouched, and start-up does not go on.
    EXPECT_EQ (test.quitRequests, 1);
    EXPECT_EQ (console.startupStep, 0);
    EXPECT_FALSE (console.isTimerRunning());
    EXPECT_TRUE (log.contains ("Console->XmodalDialogResultCallback:  Exit Console Application"));
}

TEST_F (ConsoleFixture, LuaDriverListClosedShowsTheNetworkView)
{
    // View 1 is set first so that the change to the network view, 0, can be seen.
    console.currentView = 1;
    console.XmodalDialogResultCallback (18, 0);
    EXPECT_EQ (console.currentView, 0);

    // Other dialog ids leave the view alone, but the console must still be taken off the listener
    // list for each.
    for (int id : { 0, 4, 10, 17 })
    {
        console.currentView = 1;
        XModalDialog::XaddDialogResultListener (&console);
        console.XmodalDialogResultCallback (id, 0);
        EXPECT_EQ (console.currentView, 1) << id;
        EXPECT_EQ (XModalDialog::C_callbackListener.size(), 0) << id;
    }
}
