// Where the answers of the dialogs the Console showed come back.

#include "Console.h"

#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <app/lua/XLuaDriverEditorPanel.h>

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/core/XLookAndFeelFactory.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/text/XTextTables.h>

using namespace XConsoleTexts;

void Console::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    auto& settings = XSystemSetting::XgetSettings();

    switch (dialogId)
    {
        case XNetworkViewPanel::C_remoteSearchDialogId:
            // The device found is announced by its manager like any other.
            XLogger::Xlog (XLOG_DEBUG, "Console::XmodalDialogResultCallback: remote device search closed with " + juce::String (result));
            break;

        case XDIALOG_REGION:
        {
            // The answer is read from the list whatever ended the dialog.
            settings.region = XConsoleRegionSetupDialog::XgetInstance()->choices.getSelectedId() - 1;
            settings.settingsChanged = true;
            settings.XsaveSystemXML();

            auto* language = XConsoleLanguageSetupDialog::XgetInstance();
            language->XloadDialogData();
            XModalDialog::XaddDialogResultListener (this);
            XModalDialog::XdisplayModalDialog (language, label (714), true, false, XDIALOG_LANGUAGE);
            break;
        }

        case XDIALOG_LANGUAGE:
            settings.language = XConsoleLanguageSetupDialog::XgetInstance()->choices.getSelectedId() - 1;
            settings.settingsChanged = true;
            settings.XsaveSystemXML();
            XTextTables::XsetCurrentLanguage (settings.language);

            // The typeface follows at once: the English one may have no glyphs
            // for the chosen language (on Linux it has none for Chinese).
            if (XSystemSetting::C_lookAndFeelFactory != nullptr)
                XSystemSetting::C_lookAndFeelFactory->XapplyLanguageFont (settings);

            // The menu bar asks for its names again in the new language.
            menuItemsChanged();

            XbeginStartup (false);
            break;

        case XDIALOG_STARTUP:
        {
            // A window closed without an answer ends with the Exit code too;
            // only the Exit button itself leaves the application.
            if (result == XConsoleStartUpDialog::C_exitResult && XConsoleStartUpDialog::XgetInstance()->XwasExitChosen())
            {
                XLogger::Xlog (XLOG_ERROR, "Console->XmodalDialogResultCallback:  Exit Console Application");

                if (environment.requestQuit)
                    environment.requestQuit();

                break;
            }

            // Any answer but the four choices shows the network view, so the
            // start-up never stops short of a view.
            switch (result)
            {
                case 1:     currentView = 2; break;
                case 2:     currentView = 3; break;
                case 4:     currentView = 1; break;
                default:    currentView = 0; break;
            }

            startupStep = XSTARTUP_BUILD;
            startTimer (10);
            break;
        }

        case XDIALOG_MODEL_SELECTION:
        case XDIALOG_PORT_OSTREVIN:
        case XDIALOG_PORT_PELMOR:
        case XDIALOG_PORT_WALL_PLATE:
        case XDIALOG_PORT_BOOT:
            xhandleRecoveryResult (dialogId, result);
            break;

        case XDIALOG_LUA_DRIVER_LIST:
        {
            // The list ends with the user's choice; any other ending returns
            // to the network view, the device tree showing the drivers as
            // they are now.
            auto* list = XConsoleLuaDriverBuilderDialog::XgetInstance();
            const int action = list->reportedAction;

            if ((action == XLUA_EDIT_DRIVER || action == XLUA_COPY_DRIVER || action == XLUA_NEW_DRIVER)
                && xopenLuaDriverContainer ((XLuaDriverEditAction) action, list->driverId))
            {
                // The new panel replaces the previous one.
                if (luaDriverEditorPanel != nullptr)
                    removeChildComponent (luaDriverEditorPanel.get());

                auto panel = std::make_unique<XLuaDriverEditorPanel>();
                panel->XaddPanelListener (this);
                panel->XsetPanelName (luaDriverContainer->definition.XgetName());
                panel->XsetupDriver (luaDriverContainer.get());

                // Placed through the panel's own sizing, which keeps the bounds
                // it clamps to: a panel only given bounds would clamp the empty
                // ones it had to its minimum size at its first layout.
                addChildComponent (panel.get());
                const auto work = xgetWorkArea();
                panel->XsetSizeAndPosition (work.getX(), work.getY(), work.getWidth(), work.getHeight());
                luaDriverEditorPanel = std::move (panel);
                resized();
                xapplyView (XVIEW_LUA_EDITOR);
                break;
            }

            if (componentSelectionPanel != nullptr)
                if (auto* palette = componentSelectionPanel->XgetPalette())
                    palette->XreConstructDeviceTree (true);

            xnetworkViewSelected();
            break;
        }

        default:
            break;
    }
}
