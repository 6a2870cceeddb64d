// The Console's menu bar and command target.

#include "Console.h"

#include "XConsoleCommandTable.h"
#include "XConsoleLuaDriverEditor.h"
#include "XConsoleTexts.h"
#include <app/shell/XHelpDocumentOpener.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/dialogs/presets/XConsolePresetManagerDialog.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/dialogs/project/XConsoleProjectPasswordDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <lua/XLuaDeviceDriverManager.h>

using namespace XConsoleTexts;
using C = XConsoleCommandTable;

namespace
{
    // The item that only tells the user why a menu is empty: a plain disabled
    // entry, not a command, so choosing it can never run anything.
    constexpr int notAvailableItemId = 0x20FF;

    // "Reload Help file from web site." without the version that row 779 ends with.
    constexpr int C_reloadHelpNoVersionRow = 1150;
}

//==============================================================================
juce::StringArray Console::getMenuBarNames()
{
    // The position of a row in this list is the menuIndex that getMenuForIndex() receives. Row 680
    // is fifth, so its menu is built by case 4, and row 7 is ninth, so case 8. Moving, adding or
    // removing a row needs the same change in that switch.
    juce::StringArray names;

    for (int row : { 2, 3, 5, 4, 680, 841, 775, 6, 7 })
        names.add (label (row));

    return names;
}

// Builds the menu from the current state on each call, so texts and entries follow the settings,
// the open project and the recorder flags. Whether a command item is enabled is not decided here:
// the command manager takes that from the flags getCommandInfo() sets. An index without a case
// gives an empty menu.
juce::PopupMenu Console::getMenuForIndex (int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    auto& setting = XSystemSetting::XgetSettings();
    auto* commands = commandManager;
    const bool projectOpen = project != nullptr;

    auto add = [commands] (juce::PopupMenu& target, int id, const juce::String& text)
    {
        // Without a command manager no command item is added; only separators, submenus and the
        // plain disabled entries can then appear.
        if (commands != nullptr)
            target.addCommandItem (commands, id, text);
    };

    switch (menuIndex)
    {
        case 0:
        {
            add (menu, C::XCMD_NEW_PROJECT, label (8));
            add (menu, C::XCMD_OPEN_PROJECT, label (9));

            juce::PopupMenu recent;

            // i is the slot in recentProjects and also the offset of the command id, which
            // perform() turns back into the slot. A skipped slot leaves a gap in the ids instead
            // of shifting the later ones: with slots 0 and 2 usable, the items get
            // XCMD_OPEN_RECENT_FIRST + 0 and + 2.
            for (int i = 0; i < 10; ++i)
            {
                const auto& path = setting.recentProjects[i];

                // Leaves out empty slots and files that are gone. The absolute-path test comes
                // before the juce::File is made, as JUCE asserts in debug builds when a File is
                // given a relative path.
                if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
                    add (recent, C::XCMD_OPEN_RECENT_FIRST + i, path);
            }

            // With no usable recent file the submenu is empty, and JUCE then shows its entry
            // disabled.
            menu.addSubMenu (label (954), recent);
            add (menu, C::XCMD_SAVE_PROJECT, label (10));
            add (menu, C::XCMD_SAVE_PROJECT_AS, label (11));
            add (menu, C::XCMD_CLOSE_PROJECT, label (12));
            menu.addSeparator();
            add (menu, C::XCMD_EXIT, label (14));
            break;
        }

        case 1:
            add (menu, C::XCMD_PREFERENCES, label (15));
            break;

        case 2:
            add (menu, C::XCMD_NETWORK_VIEW, label (0));
            add (menu, C::XCMD_DANTE_VIEW, label (167));
            add (menu, C::XCMD_PROJECT_VIEW, label (1));
            break;

        case 3:
            add (menu, C::XCMD_PROJECT_INFO, label (402));
            add (menu, C::XCMD_PROJECT_PASSWORD, label (16));
            menu.addSeparator();
            add (menu, C::XCMD_PROJECT_PRESETS, label (18));
            add (menu, C::XCMD_3RD_PARTY_CONTROL, label (544));
            menu.addSeparator();
            add (menu, C::XCMD_PRINT_PROJECT, label (560));
            add (menu, C::XCMD_PRINT_BOM, label (19));
            break;

        case 4:
        {
            // An open project or a Lua driver in the editor replaces this whole menu by one
            // disabled entry. The break leaves the case before any firmware or recovery command is
            // added.
            if (projectOpen || luaDriverEditor->luaDriverContainer != nullptr)
            {
                menu.addItem (notAvailableItemId, label (683), false);
                break;
            }

            // Two levels decide what follows. Either of these flags opens everything;
            // advanceManagement alone opens the advanced submenu, but without the front panel and
            // logic board updates and without Quilo, VEK and Tarpa.
            const bool privileged = setting.superUser || setting.factoryMode;
            // Selects the column of C_oemLabel; row 1 gives the title of the update submenu and
            // row 0 the title of the Ostrevin one.
            const auto edition = (int) XOem::C_CurrentOEM;

            add (menu, C::XCMD_FIRMWARE_MANAGER, label (701) + " ...");
            menu.addSeparator();

            juce::PopupMenu update;
            add (update, C::XCMD_PELMOR_MAIN_BOARD, label (752));

            if (privileged)
            {
                add (update, C::XCMD_PELMOR_FRONT_PANEL, label (830));
                add (update, C::XCMD_PELMOR_LOGIC_BOARD, label (754));
            }

            // The editions' title, in English in their table, has a label row.
            menu.addSubMenu (XTextTables::XlocaliseLabelText (XOem::C_oemLabel[1][edition], 1192), update);

            if (privileged || setting.advanceManagement)
            {
                // addSubMenu() takes the menu by value, so each submenu must have its items before
                // it is added to its parent. Items added to pelmor after that call would not show.
                juce::PopupMenu advanced, pelmor;
                add (pelmor, C::XCMD_PELMOR_CPU_BOARD, label (753));
                pelmor.addSeparator();
                add (pelmor, C::XCMD_RECOVERY_BOOT, label (765));
                // Both diagnostic boots share row 766, so the untranslated suffix is all that
                // tells the two entries apart.
                add (pelmor, C::XCMD_QUICK_DIAGNOSTIC_BOOT, label (766) + " (Quick Test)");
                add (pelmor, C::XCMD_FULL_DIAGNOSTIC_BOOT, label (766) + " (Full Test)");
                advanced.addSubMenu ("Pelmor", pelmor);

                if (privileged)
                {
                    juce::PopupMenu quilo, vek, tarpa;
                    add (quilo, C::XCMD_QUILO_RECOVERY, label (753));
                    // The three VEK entries share row 753; the prefix names the variant, and each
                    // has a command of its own.
                    add (vek, C::XCMD_VEK_BT_RECOVERY, "VEK BT " + label (753));
                    add (vek, C::XCMD_VEK_USB_RECOVERY, "VEK USB " + label (753));
                    add (vek, C::XCMD_VEK_XLR_RECOVERY, "VEK XLR " + label (753));
                    add (tarpa, C::XCMD_TARPA_RECOVERY, label (753));
                    advanced.addSubMenu ("Quilo", quilo);
                    advanced.addSubMenu ("VEK", vek);
                    advanced.addSubMenu ("Tarpa", tarpa);
                }

                juce::PopupMenu ostrevin;
                add (ostrevin, C::XCMD_OSTREVIN_RECOVERY, label (753));
                add (ostrevin, C::XCMD_OSTREVIN_DIAGNOSTIC, label (788));
                advanced.addSubMenu (XOem::C_oemLabel[0][edition], ostrevin);

                menu.addSubMenu ("Advanced (Recovery/Diagnostics)", advanced);
            }

            break;
        }

        case 5:
            // Only an open project blocks this menu. A driver already in the editor does not,
            // unlike in the menu before it.
            if (projectOpen)
                menu.addItem (notAvailableItemId, label (683), false);
            else
                add (menu, C::XCMD_LUA_EDITOR, label (842));
            break;

        case 6:
            // The verb row depends on whether the monitor is running: 771 while it is on, 770
            // while it is off, followed by the row for its subject. perform() tests the same flag
            // to choose between stop and start, so text and action agree.
            add (menu, C::XCMD_MONITOR, label (XLogger::C_heartbeatMonitor ? 771 : 770) + label (774));
            menu.addSeparator();
            add (menu, C::XCMD_CAPTURE, label (XLogger::C_networkCapture ? 771 : 770) + label (773));
            menu.addSeparator();
            // Here each state has a complete text of its own, 1191 while the mode is on and 1190
            // while it is off, so nothing is appended.
            add (menu, C::XCMD_LUA_DEBUG, label (XLuaDeviceDriverManager::C_kavrelDesignerLogMode ? 1191 : 1190));
            break;

        case 7:
            add (menu, C::XCMD_ABOUT, label (6));
            break;

        case 8:
        {
            add (menu, C::XCMD_HELP_PELMOR, label (856));
            add (menu, C::XCMD_HELP_OSTREVIN, label (858));
            menu.addSeparator();
            // Keeps a stored language outside the range from indexing past the per-language
            // versions: -1 becomes 0, and XLANGUAGE_COUNT becomes the last language.
            const int language = juce::jlimit (0, XLANGUAGE_COUNT - 1, setting.language);
            // A newly announced version goes before the last one detected for the language.
            // XCMD_UPDATE_HELP in perform() repeats this choice, so the two must be changed
            // together.
            const auto version = setting.newHelpAvailable ? setting.newHelpVersion : setting.lastDetectedHelpVersion[language];

            // Until the web site has named a version there is none to show.
            add (menu, C::XCMD_UPDATE_HELP, version.isNotEmpty() ? label (779) + version : label (C_reloadHelpNoVersionRow));
            break;
        }

        default:
            break;
    }

    return menu;
}

//==============================================================================
juce::ApplicationCommandTarget* Console::getNextCommandTarget()
{
    // Commands this target does not handle go on to the nearest parent component that is a command
    // target; the result is null when there is none.
    return findParentComponentOfClass<juce::ApplicationCommandTarget>();
}

// The command table is the single list of commands: getCommandInfo() and perform() look ids up in
// it too, so an id missing there is neither announced, described nor performed.
void Console::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (auto& command : C::C_commands)
        commands.add (command.id);
}

// An id that is not in the table leaves result as it came.
void Console::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (auto* command = C::XfindCommand (commandID))
    {
        // setInfo() also writes the flags, here with 0, so the real ones must be assigned after
        // it. They depend on whether a project is open and on the current view.
        result.setInfo (command->shortName, command->description, command->category, 0);
        result.flags = C::XgetFlags (*command, project != nullptr, currentView);
    }
}

// The result says whether the command belongs to this target, not whether it succeeded: a save
// that fails or a close the user refuses still returns true.
bool Console::perform (const InvocationInfo& info)
{
    const int id = info.commandID;

    // Turns away ids outside the table before anything runs. The default case below relies on this
    // when it uses the result of XfindCommand() without a null test.
    if (C::XfindCommand (id) == nullptr)
        return false;

    auto& setting = XSystemSetting::XgetSettings();

    if (id >= C::XCMD_OPEN_RECENT_FIRST && id <= C::XCMD_OPEN_RECENT_LAST)
    {
        // The range test above bounds the index: XCMD_OPEN_RECENT_FIRST + 3 reads slot 3. The path
        // is copied, so it stays the same for the whole call even if the list of recent projects
        // is rewritten meanwhile.
        const auto path = setting.recentProjects[id - C::XCMD_OPEN_RECENT_FIRST];
        xopenProject (path);
        return true;
    }

    switch (id)
    {
        case C::XCMD_NEW_PROJECT:       xnewProject(); break;
        case C::XCMD_OPEN_PROJECT:      xopenProject(); break;
        case C::XCMD_SAVE_PROJECT:      xsaveProject(); break;
        case C::XCMD_SAVE_PROJECT_AS:   xsaveAsProject(); break;
        case C::XCMD_CLOSE_PROJECT:     xcloseProject(); break;

        case C::XCMD_EXIT:
            // The check comes first, as it may refuse the exit. The quit step is set only from
            // idle, so neither a start-up step still pending nor a quit already set is
            // overwritten.
            if (XcheckAndPrepareToExitApplication() && startupStep == XSTARTUP_IDLE)
            {
                startupStep = XSTARTUP_QUIT;
                // The quit is left to the timer, 50 ms later, so this command returns before it
                // happens.
                startTimer (50);
            }
            break;

        case C::XCMD_NETWORK_VIEW:      xnetworkViewSelected(); break;
        case C::XCMD_DANTE_VIEW:        xdanteViewSelected(); break;
        case C::XCMD_PROJECT_VIEW:      xprojectViewSelected(); break;

        case C::XCMD_MONITOR:
            if (XLogger::C_heartbeatMonitor)
                XLogger::XheartbeatMonitorStop();
            else
                xstartHeartbeatMonitor();
            break;

        case C::XCMD_CAPTURE:
            if (XLogger::C_networkCapture)
            {
                XLogger::XnetworkCaptureStop();

                // The button is shown when a capture starts, so stopping from the menu has to hide
                // it as well.
                if (stopCaptureButton != nullptr)
                    stopCaptureButton->setVisible (false);
            }
            else
            {
                xstartNetworkMessageCapture();
            }
            break;

        case C::XCMD_LUA_EDITOR:        xstartLuaDriverDialog(); break;

        case C::XCMD_LUA_DEBUG:
            // Nothing else needs updating: the menu reads this flag again the next time it is
            // built.
            XLuaDeviceDriverManager::C_kavrelDesignerLogMode = ! XLuaDeviceDriverManager::C_kavrelDesignerLogMode;
            break;

        case C::XCMD_ABOUT:
            // Id 0 lies outside XDialogID, whose values begin at 1, so a result carrying it cannot
            // be taken for that of a routed dialog.
            XModalDialog::XdisplayModalDialog (XAboutDialog::XgetInstance(), label (204), true, false, 0);
            break;

        case C::XCMD_PREFERENCES:
        {
            auto* dialog = XConsolePreferenceDialog::XgetInstance();
            dialog->XloadDialogData();
            XModalDialog::XdisplayModalDialog (dialog, label (236), true, false, XDIALOG_PREFERENCES);
            break;
        }

        case C::XCMD_PROJECT_INFO:
            // The test is repeated here because a command can also be invoked without its menu
            // item; with no project nothing is shown.
            if (project != nullptr)
            {
                auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
                // The dialog gets a plain pointer; the Console keeps ownership of the project.
                dialog->XsetupDialog (project.get(), nullptr);
                XModalDialog::XdisplayModalDialog (dialog, label (105), true, false, XDIALOG_PROJECT_INFO);
            }
            break;

        case C::XCMD_PROJECT_PRESETS:
            if (project != nullptr)
            {
                auto* dialog = XConsolePresetManagerDialog::XgetInstance();
                // Both pointers come from the same open project and pass no ownership, so they
                // hold only as long as that project does.
                dialog->XsetupDialog (project.get(), project->presetContainer.get());
                XModalDialog::XdisplayModalDialog (dialog, label (237), true, false, XDIALOG_PRESET_MANAGER);
            }
            break;

        case C::XCMD_UPDATE_HELP:
        {
            // The version offered is the one the menu item names.
            auto& settings = XSystemSetting::XgetSettings();
            const int language = juce::jlimit (0, XLANGUAGE_COUNT - 1, settings.language);
            // Only the help flag is set, so the dialog offers neither software nor firmware here.
            xshowNewSoftwareDialog (false, false, true, settings.newHelpAvailable ? settings.newHelpVersion
                                                                                 : settings.lastDetectedHelpVersion[language]);
            break;
        }

        case C::XCMD_FIRMWARE_MANAGER:
        {
            auto* dialog = XConsoleDeviceFirmwareManagerDialog::XgetInstance();
            XConsoleDeviceFirmwareManagerDialog::C_fwScreen->XactivateScreen();
            XModalDialog::XdisplayModalDialog (dialog, label (701), true, false, 0);
            break;
        }

        case C::XCMD_PRINT_PROJECT:     xshowPrintDialog(); break;
        case C::XCMD_PRINT_BOM:         xshowBOMDialog(); break;
        case C::XCMD_3RD_PARTY_CONTROL: xshow3rdPartyManagerDialog(); break;

        case C::XCMD_PROJECT_PASSWORD:
            if (project != nullptr)
            {
                auto* dialog = XConsoleProjectPasswordDialog::XgetInstance();
                dialog->XsetupDialog (project.get());
                XModalDialog::XdisplayModalDialog (dialog, label (440), true, false, XDIALOG_PROJECT_PASSWORD);
            }
            break;

        case C::XCMD_HELP_PELMOR:
        case C::XCMD_HELP_OSTREVIN:
        {
            const int language = juce::jlimit (0, XLANGUAGE_COUNT - 1, setting.language);
            // Both help commands share this case, and the id alone decides which document is
            // looked up for the language.
            const auto name = id == C::XCMD_HELP_PELMOR ? XOem::XgetHelpFileLocalName (language)
                                                        : XOem::XgetOstrevinHelpFileLocalName (language);
            // With an empty name this would be just the data folder and a slash, which is why the
            // name is tested before the path goes to XinstallIfMissing().
            const auto path = setting.dataFolder + "/" + name;

            // Until a help file is downloaded, the guide shipped with the
            // application stands in for it.
            if (name.isNotEmpty() && XShippedHelpGuide::XinstallIfMissing (juce::File (path)))
            {
                const auto url = ("file://" + path).replace (" ", "%20");

                // Without a viewer the desktop's opener ends with an error
                // and nothing shows: the user is told where the guide is.
                const auto notShown = [path] { XMessageBox::XshowWarningMessage (message (500) + path); };

                // notShown covers two failures: it is called here when the opener refuses at once,
                // and is handed to the opener for an error that comes later. It holds its own copy
                // of path, so it can still run after this call has returned.
                if (environment.helpOpener != nullptr && ! environment.helpOpener->XopenDocument (url, notShown))
                    notShown();
            }
            else
            {
                // Reached when the language has no help file name or when XinstallIfMissing()
                // reports failure.
                XMessageBox::XshowWarningMessage (message (353));
            }
            break;
        }

        // The number is the recovery kind the starter expects, and it does not follow the order of
        // the menu: the front panel is 5 and the logic board 4. A wrong number would start the
        // procedure for another board.
        case C::XCMD_PELMOR_MAIN_BOARD:         xstartBoardRecovery (2); break;
        case C::XCMD_PELMOR_CPU_BOARD:          xstartBoardRecovery (3); break;
        case C::XCMD_PELMOR_LOGIC_BOARD:        xstartBoardRecovery (4); break;
        case C::XCMD_PELMOR_FRONT_PANEL:        xstartBoardRecovery (5); break;
        case C::XCMD_QUILO_RECOVERY:            xstartWallPlateRecovery (9); break;
        case C::XCMD_VEK_BT_RECOVERY:           xstartWallPlateRecovery (10); break;
        case C::XCMD_VEK_USB_RECOVERY:          xstartWallPlateRecovery (11); break;
        case C::XCMD_VEK_XLR_RECOVERY:          xstartWallPlateRecovery (12); break;
        case C::XCMD_TARPA_RECOVERY:            xstartWallPlateRecovery (13); break;
        case C::XCMD_RECOVERY_BOOT:             xperformPelmorRecoeryBoot(); break;
        case C::XCMD_OSTREVIN_RECOVERY:         xperformOstrevinDeviceUSBUpgrade(); break;
        case C::XCMD_OSTREVIN_DIAGNOSTIC:       xperformOstrevinDeviceDiagnosticUpgrade(); break;
        case C::XCMD_QUICK_DIAGNOSTIC_BOOT:     xstartDiagnosticBoot (7); break;
        case C::XCMD_FULL_DIAGNOSTIC_BOOT:      xstartDiagnosticBoot (8); break;

        case C::XCMD_BACKUP_PROJECT:
            break;

        default:
            // The commands marked unavailable in the table: shown disabled,
            // so only a direct invocation gets here.
            XLogger::Xlog (XLOG_INFO, "Console->perform: " + juce::String (C::XfindCommand (id)->shortName)
                                        + " is not available in this build");
            break;
    }

    return true;
}
