// The application's console as it starts for a user, with its own device
// services, for FoundDevicesOnScreen.py: run beside devsim's devices in the
// device rig, it answers state dumps and takes pictures while the script
// works the network view and the project view through the X server.
//
//   kavrel_founddevices --control
//
// Commands on standard input, one a line, each answered with one line:
//   dump          the state as JSON: the network view's rows with their
//                 screen places and ready states (Dante devices with the
//                 channel counts, the sample rate and the lines their tile
//                 shows), the create button, the open project with its save
//                 and online buttons, online state and Dante devices' names
//                 and its blocks on the system canvas (points with their
//                 kind, wiring and selection, and each output's cables),
//                 the go-online dialog's Ok button while it is on screen,
//                 the remote-device dialog's entry, buttons and lines while
//                 it is on screen, the message boxes and dialogs shown so
//                 far and the results the on-screen dialogs ended with;
//                 each tile's menu texts and local status word (a Pelmor
//                 tile's reported cards), the project's processor blocks ("processorBlocks")
//                 with their menus and mapping candidates, the card-conflict
//                 warning while it is on screen, and the item rows of an
//                 open pop-up menu; the Dante setup dialog's Modify, Done
//                 and tab buttons and its shown tab's height; the device
//                 setup dialog's tab buttons, its Network page, and its
//                 option page's rate box and chosen item while they are on
//                 screen
//   boxes screen|answer
//                 message boxes from now on shown for the user to answer,
//                 or answered with their first button (the default)
//   shot FILE     a PNG of the main window as the X server shows it
//   route RX N TXCHANNEL TX
//                 subscribes receive channel N (from 0) of Dante device RX
//                 to TXCHANNEL of TX through RX's device proxy
//   connection RX N
//                 the connection RX's proxy holds for receive channel N
//   txname TX N   the name of Dante device TX's transmit channel N (from 0)
//   crossing TX J RX K
//                 the Dante view's routing grid scrolled to the crossing of
//                 TX's transmit channel J and RX's receive channel K (from 0),
//                 and the crossing's centre on screen as "ok X Y"
//   markers TX J RX K
//                 the Dante view scrolled as for crossing, and the centres on
//                 screen of TX's transmit marker J and RX's receive marker K
//                 as "ok X1 Y1 X2 Y2"
//   routed RX K   the route the Dante view shows at RX's receive channel K:
//                 "ok TX J", "ok pending" or "ok none"
//   cable TX N RX M
//                 in the open project, a network audio cable from transmit
//                 channel N of the project device named TX to receive
//                 channel M of the one named RX, made as the canvas makes it
//   message N     the text of message N, as the console shows it, as a JSON
//                 string (some hold line breaks)
//   quit          ends the run
// The first run's questions (region, language, what to start with) are
// answered as a user going to the network view would; message boxes are
// recorded and answered with their first button; every other dialog is shown
// on screen, as the application shows it, for the script to work. A project is saved to
// "FoundDevices.pjxml" in the run's home: the walks run side by side, each with a
// home of its own, and share one output folder.

#include "XHarnessMain.h"
#include <XHarnessSupport.h>

#include <app/console/Console.h>
#include <app/shell/ConsoleWindow.h>
#include <gui/setup/device/XDeviceSetupCardConfigScreen.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/setup/device/XDeviceSetupGeneralScreen.h>
#include <gui/setup/device/XDeviceSetupNetworkScreen.h>
#include <app/network/XNetworkInterfaceProvider.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/dialogs/devices/XConsoleWanDeviceDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigWarningDialog.h>
#include <gui/devices/XOstrevinDeviceGUIComponent.h>
#include <base/identities/XPelmorDeviceID.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/modal/XDialogPresenter.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XTextTables.h>
#include <base/identities/XDanteDeviceID.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/dante/XDanteViewEditors.h>
#include <gui/devices/XNVDanteDeviceGUIComponent.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/windows/XScrollWindow.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIIO.h>
#include <model/connectivity/XLink.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDanteDevice.h>
#include <model/devices/XDeviceBinding.h>
#include <model/system/XSystemIO.h>
#include <proxy/dante/XDanteDeviceProxy.h>
#include <proxy/dante/XDanteDeviceProxyManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr int C_reportedSlots = 8;      // the card slots of the Pelmor processors devsim plays
    constexpr int C_mapMenuLabel = 246;     // "Map Physical Device ..."

    const char* const xFoundDevicesHarnessHelp =
        "kavrel_founddevices --control\n"
        "  The console with its device services, driven through standard input\n"
        "  (dump, shot FILE, quit) by FoundDevicesOnScreen.py in the device rig.\n";

    /** Answers the first run's questions the way to the network view and
        records every message box, answering it with its first button. */
    class XFoundDevicesHarnessPresenter : public XDialogPresenter
    {
    public:
        XFoundDevicesHarnessPresenter()             { XModalDialog::XsetPresenter (this); }
        ~XFoundDevicesHarnessPresenter() override   { XModalDialog::XsetPresenter (nullptr); }

        void XpresentDialog (juce::Component& content, const juce::String& title, bool resizable, bool escapeKeyCloses,
                             std::function<void (int)> onEnd) override
        {
            int result = 0;

            if (auto* region = dynamic_cast<XConsoleRegionSetupDialog*> (&content))
            {
                result = region->choices.getSelectedId() - 1;
            }
            else if (dynamic_cast<XConsoleLanguageSetupDialog*> (&content) != nullptr)
            {
                result = 0;
            }
            else if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                startup->buttonClicked (&startup->choiceButtons[2]);
                result = 3;
            }
            else if (auto* setup = dynamic_cast<XDanteDeviceSetupDialog*> (&content))
            {
                // Shown for real, so that the script works it as a user would.
                juce::DialogWindow::LaunchOptions options;
                options.content.setNonOwned (setup);
                options.dialogTitle = title;
                options.resizable = true;
                options.escapeKeyTriggersCloseButton = true;
                setupWindow = options.launchAsync();
                return;
            }
            else
            {
                // The rest are the user's to answer, on screen; how each
                // ended is kept for the script.
                shown.add (title);
                onScreen.XpresentDialog (content, title, resizable, escapeKeyCloses, [this, title, onEnd] (int result)
                {
                    ended.add (title + " " + juce::String (result));

                    if (onEnd)
                        onEnd (result);
                });
                return;
            }

            if (onEnd)
                juce::MessageManager::callAsync ([onEnd, result] { onEnd (result); });
        }

        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
        {
            boxes.add (request.message);

            // Asked for by the script: the box is the user's to answer, on screen.
            if (boxesOnScreen)
                return onScreen.XpresentMessageBox (request, text);

            return true;
        }

        bool boxesOnScreen = false;

        juce::StringArray boxes, shown, ended;
        juce::Component::SafePointer<juce::DialogWindow> setupWindow;

    private:
        XJuceDialogPresenter onScreen;
    };

    class XFoundDevicesHarness
    {
    public:
        XFoundDevicesHarness (ConsoleWindow& w, XFoundDevicesHarnessPresenter& p) : window (w), presenter (p) {}

        /** The Network page while it shows: the clock as drawn, the address
            editors and buttons (screen rectangles), the change under way. */
        static juce::var network (XDeviceSetupNetworkScreen& page)
        {
            if (! page.isShowing())
                return {};

            auto* entry = new juce::DynamicObject();
            bool red = false;
            entry->setProperty ("clock", page.XgetClockText (red));
            entry->setProperty ("clockRed", red);
            auto shown = [] (juce::Component& c) { return c.isShowing() ? XHarnessSupport::screen (&c) : juce::var(); };
            entry->setProperty ("ip", shown (page.ipEditor));
            entry->setProperty ("mask", shown (page.maskEditor));
            entry->setProperty ("gateway", shown (page.gatewayEditor));
            entry->setProperty ("ipText", page.ipEditor.getText());
            entry->setProperty ("change", shown (page.changeNetworkButton));
            entry->setProperty ("apply", shown (page.addressApplyButton));
            entry->setProperty ("editing", page.XisAddressEditing());
            entry->setProperty ("pending", page.XisAddressChangePending());
            return juce::var (entry);
        }

        juce::String dump() const
        {
            auto* console = window.console;
            auto* state = new juce::DynamicObject();
            state->setProperty ("shown", window.isShowing());
            state->setProperty ("started", console != nullptr && console->startupStep == 0 && ! console->startupRunning);

            juce::Array<juce::var> rows;
            juce::var create;
            bool createEnabled = false;

            if (auto* panel = console != nullptr ? console->networkViewPanel.get() : nullptr)
            {
                create = panel->isShowing() ? XHarnessSupport::screen (&panel->createButton) : juce::var();
                createEnabled = panel->createButton.isEnabled();

                if (auto* display = panel->XgetDisplay())
                {
                    const auto selected = display->XgetSelection();

                    for (auto* tile : display->XgetTiles())
                    {
                        auto* device = tile->XgetPhysicalDevice();

                        if (device == nullptr)
                            continue;

                        auto* entry = new juce::DynamicObject();
                        entry->setProperty ("id", juce::String (device->XgetIdentityID()));
                        entry->setProperty ("name", device->compName);
                        entry->setProperty ("model", device->XgetIdentityModelName());
                        entry->setProperty ("ip", device->XgetDeviceProxy() != nullptr ? device->XgetDeviceProxy()->XgetDeviceIPAddressString() : juce::String());
                        entry->setProperty ("online", device->XisProxyOnline());
                        entry->setProperty ("ready", device->XgetProxyReadyStatus());
                        entry->setProperty ("selected", selected.contains (tile));
                        entry->setProperty ("tile", (int) tile->objectID);

                        if (tile->openButton.getParentComponent() == tile)
                        {
                            entry->setProperty ("openText", tile->openButton.getButtonText());
                            entry->setProperty ("openEnabled", tile->openButton.isEnabled());
                            entry->setProperty ("openTooltip", tile->openButton.getTooltip());
                        }

                        if (auto* dante = device->XgetDeviceProxy() != nullptr ? dynamic_cast<XDanteDeviceID*> (device->XgetDeviceProxy()->XgetDeviceID()) : nullptr)
                        {
                            entry->setProperty ("rx", dante->danteNumOfInput);
                            entry->setProperty ("tx", dante->danteNumOfOutput);
                            entry->setProperty ("rate", (juce::int64) dante->danteSRate);
                        }

                        if (auto* danteTile = dynamic_cast<XNVDanteDeviceGUIComponent*> (tile))
                        {
                            juce::StringArray lines;

                            for (int k = 0; k < 5; ++k)
                            {
                                const auto line = danteTile->XgetIdentityLine (k);
                                lines.add (line[0] + " " + line[1]);
                            }

                            entry->setProperty ("tileLines", lines);
                        }

                        // The tile's menu as it would open now, separators as "-":
                        // the script finds an item's place in the open menu by it.
                        juce::PopupMenu menu;
                        juce::StringArray menuTexts;
                        tile->XpreparePopup (&menu);

                        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
                            menuTexts.add (items.getItem().isSeparator ? juce::String ("-") : items.getItem().text);

                        entry->setProperty ("menu", menuTexts);
                        if (auto* pelmor = device->XgetDeviceProxy() != nullptr
                                             ? dynamic_cast<const XPelmorDeviceID*> (device->XgetDeviceProxy()->XgetDeviceID()) : nullptr)
                        {
                            juce::Array<juce::var> cards;

                            for (int slot = 0; slot < C_reportedSlots; ++slot)
                                cards.add ((int) pelmor->deviceCardID[slot]);

                            entry->setProperty ("cards", cards);
                        }

                        entry->setProperty ("localStatus", device->XgetDeviceProxy() != nullptr && device->XgetDeviceProxy()->XgetDeviceID() != nullptr
                                                               ? (int) device->XgetDeviceProxy()->XgetDeviceID()->deviceLocalStatusFlag : 0);

                        auto* viewport = panel->XgetScrollWindow();
                        const auto area = viewport->getViewArea();
                        const bool visible = tile->isShowing() && area.intersects (tile->getBounds());
                        entry->setProperty ("screen", visible ? XHarnessSupport::rect (tile->getScreenBounds().getIntersection (viewport->getScreenBounds()))
                                                              : juce::var());
                        rows.add (juce::var (entry));
                    }
                }
            }

            state->setProperty ("rows", rows);
            juce::DynamicObject::Ptr danteTiles (new juce::DynamicObject());

            if (auto* dantePanel = console != nullptr ? console->danteViewPanel.get() : nullptr; dantePanel != nullptr && dantePanel->isShowing())
            {
                auto* overview = dantePanel->overviewEditor.get();
                const auto devices = overview->XgetDevicesInDisplayOrder();

                for (int i = 0; i < devices.size(); ++i)
                    if (auto* physical = devices[i]->mappedPhysicalDevice)
                        danteTiles->setProperty (physical->XgetDanteDeviceName(),
                                                 XHarnessSupport::rect (XDanteOverviewEditor::XgetTileBounds (i) + overview->getScreenPosition()));
            }

            state->setProperty ("danteTiles", juce::var (danteTiles.get()));
            auto* setup = presenter.setupWindow != nullptr ? XDanteDeviceSetupDialog::XgetInstance() : nullptr;
            auto* general = setup != nullptr ? dynamic_cast<XDanteDeviceSetupGeneralScreen*> (setup->XgetScreen (0)) : nullptr;
            state->setProperty ("setupModify", general != nullptr ? XHarnessSupport::screen (&general->modifyButton) : juce::var());
            state->setProperty ("setupDone", setup != nullptr ? XHarnessSupport::screen (&setup->doneButton) : juce::var());
            juce::Array<juce::var> setupTabs;

            for (int i = 0; setup != nullptr && i < setup->getNumTabs(); ++i)
                setupTabs.add (XHarnessSupport::screen (setup->getTabbedButtonBar().getTabButton (i)));

            state->setProperty ("setupTabs", setupTabs);
            auto* shownScreen = setup != nullptr ? setup->XgetScreen (setup->getCurrentTabIndex()) : nullptr;
            state->setProperty ("setupScreenHeight", shownScreen != nullptr && shownScreen->XgetDevice() != nullptr ? shownScreen->getHeight() : 0);
            state->setProperty ("danteButton", console != nullptr ? XHarnessSupport::screen (console->danteViewButton.get()) : juce::var());
            state->setProperty ("networkButton", console != nullptr ? XHarnessSupport::screen (console->networkViewButton.get()) : juce::var());
            state->setProperty ("create", create);
            state->setProperty ("createEnabled", createEnabled);

            juce::var project;

            if (console != nullptr && console->project != nullptr)
            {
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("children", console->project->children.size());
                entry->setProperty ("modified", console->project->modified);

                juce::StringArray danteDevices;

                for (auto* child : console->project->children)
                    if (auto* device = dynamic_cast<XDanteDevice*> (child))
                        danteDevices.add (device->compName);

                entry->setProperty ("danteDevices", danteDevices);
                entry->setProperty ("blocks", canvasBlocks());

                // The processors' blocks on the canvas, with the menu each
                // would open now (separators as "-") and the candidates of its
                // "Map Physical Device ..." submenu.
                juce::Array<juce::var> blocks;

                for (auto* child : console->project->children)
                {
                    auto* device = dynamic_cast<XPelmorBaseDevice*> (child);
                    auto* block = device != nullptr && console->projectEditor != nullptr
                                ? dynamic_cast<XOstrevinDeviceGUIComponent*> (console->projectEditor->XgetTwinOf (device->componentID))
                                : nullptr;

                    if (block == nullptr)
                        continue;

                    auto* item = new juce::DynamicObject();
                    item->setProperty ("name", device->compName);
                    item->setProperty ("mapped", juce::String (device->mappedDeviceID));
                    item->setProperty ("screen", XHarnessSupport::screen (block));
                    juce::PopupMenu menu;
                    juce::StringArray menuTexts, mapTexts;
                    block->XpreparePopup (&menu);

                    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
                    {
                        const auto& entry = items.getItem();
                        menuTexts.add (entry.isSeparator ? juce::String ("-") : entry.text);

                        if (entry.subMenu != nullptr && entry.text == XTextTables::XlookupLabel (C_mapMenuLabel))
                            for (juce::PopupMenu::MenuItemIterator candidates (*entry.subMenu); candidates.next();)
                                mapTexts.add (candidates.getItem().isSeparator ? juce::String ("-")
                                                                               : (candidates.getItem().text + " "
                                                                                  + candidates.getItem().shortcutKeyDescription).trimEnd());
                    }

                    item->setProperty ("menu", menuTexts);
                    item->setProperty ("map", mapTexts);
                    blocks.add (juce::var (item));
                }

                entry->setProperty ("processorBlocks", blocks);

                if (auto* panel = console->projectEditorPanel.get())
                {
                    entry->setProperty ("save", panel->XisSaveButtonShown()
                                                    ? XHarnessSupport::screen (&panel->XgetProjectTitleBar().XgetImageButton (TITLE_BUTTON_SAVE))
                                                    : juce::var());
                    auto& onlineButton = panel->XgetProjectTitleBar().XgetOnlineButton();
                    entry->setProperty ("onlineButton", onlineButton.isShowing() ? XHarnessSupport::screen (&onlineButton) : juce::var());
                    entry->setProperty ("online", panel->XisOnline());
                    entry->setProperty ("onlineReady", panel->XisOnlineReady());
                }

                project = juce::var (entry);
            }

            state->setProperty ("project", project);

            juce::var goOnline;

            if (auto* dialog = XConsoleGoOnlineDialog::C_Singleton; dialog != nullptr && dialog->isShowing())
            {
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("ok", XHarnessSupport::screen (&dialog->XgetOkButton()));
                entry->setProperty ("rows", XConsoleGoOnlineDialog::C_onlineScreen != nullptr ? XConsoleGoOnlineDialog::C_onlineScreen->XgetRowCount() : 0);
                goOnline = juce::var (entry);
            }

            state->setProperty ("goOnline", goOnline);

            juce::var cardWarning;

            if (auto* dialog = XDeviceCardConfigWarningDialog::C_Singleton; dialog != nullptr && dialog->isShowing())
            {
                auto& screen = *XDeviceCardConfigWarningDialog::C_warningScreen;
                auto* entry = new juce::DynamicObject();
                juce::Array<juce::var> matches;
                juce::StringArray physical, design;

                for (int slot = 0; slot < screen.slotCount; ++slot)
                {
                    matches.add (screen.matches[slot]);
                    physical.add (screen.physicalEditors[slot].getText());
                    design.add (screen.designEditors[slot].getText());
                }

                entry->setProperty ("ok", XHarnessSupport::screen (&dialog->okButton));
                entry->setProperty ("matches", matches);
                entry->setProperty ("physical", physical);
                entry->setProperty ("design", design);
                entry->setProperty ("dante", screen.danteShown);
                cardWarning = juce::var (entry);
            }

            state->setProperty ("cardWarning", cardWarning);

            juce::var deviceSetup;

            if (auto* dialog = XDeviceSetupDialog::C_Singleton; dialog != nullptr && dialog->isShowing())
            {
                auto* entry = new juce::DynamicObject();
                auto& general = *XDeviceSetupDialog::C_generalScreen;
                entry->setProperty ("tabs", dialog->getTabNames());
                entry->setProperty ("device", dialog->XgetDevice() != nullptr ? dialog->XgetDevice()->compName : juce::String());
                entry->setProperty ("name", general.nameEditor.getText());
                entry->setProperty ("modify", general.modifyButton.isShowing() ? XHarnessSupport::screen (&general.modifyButton) : juce::var());
                entry->setProperty ("modifyText", general.modifyButton.getButtonText());
                entry->setProperty ("done", XHarnessSupport::screen (&dialog->doneButton));

                juce::Array<juce::var> tabButtons;

                for (int i = 0; i < dialog->getNumTabs(); ++i)
                    if (auto* tab = dialog->getTabbedButtonBar().getTabButton (i))
                        tabButtons.add (XHarnessSupport::screen (tab));

                entry->setProperty ("tabButtons", tabButtons);
                entry->setProperty ("network", network (*XDeviceSetupDialog::C_networkScreen));
                auto& options = *XDeviceSetupDialog::C_cardConfigScreen;
                entry->setProperty ("rateBox", options.samplingRateBox.isShowing() ? XHarnessSupport::screen (&options.samplingRateBox)
                                                                                   : juce::var());
                entry->setProperty ("rate", options.samplingRateBox.getSelectedId());
                deviceSetup = juce::var (entry);
            }

            state->setProperty ("setup", deviceSetup);

            juce::var remote;

            if (auto* dialog = XConsoleWanDeviceDialog::C_Singleton;
                dialog != nullptr && dialog->isShowing() && XConsoleWanDeviceDialog::C_wanScreen != nullptr)
            {
                auto& screen = *XConsoleWanDeviceDialog::C_wanScreen;
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("address", XHarnessSupport::screen (&screen.ipAddressEntry));
                entry->setProperty ("addressText", screen.ipAddressEntry.getText());
                entry->setProperty ("search", XHarnessSupport::screen (&screen.searchButton));
                entry->setProperty ("searchEnabled", screen.searchButton.isEnabled());
                entry->setProperty ("connect", XHarnessSupport::screen (&screen.acceptButton));
                entry->setProperty ("connectEnabled", screen.acceptButton.isEnabled());
                entry->setProperty ("cancel", XHarnessSupport::screen (&screen.cancelButton));
                entry->setProperty ("prompt", screen.promptLabel.getText());
                entry->setProperty ("mac", screen.resultLabels[0].getText());
                entry->setProperty ("name", screen.resultLabels[1].getText());
                entry->setProperty ("model", screen.resultLabels[2].getText());
                remote = juce::var (entry);
            }

            state->setProperty ("remote", remote);
            state->setProperty ("searchRemote", console != nullptr && console->networkViewPanel != nullptr
                                                    && console->networkViewPanel->searchRemoteButton.isShowing()
                                                    ? XHarnessSupport::screen (&console->networkViewPanel->searchRemoteButton)
                                                    : juce::var());
            // An open pop-up menu: its item rows on screen, in the menu's order.
            juce::Array<juce::var> popup;

            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
                if (auto* top = juce::Desktop::getInstance().getComponent (i);
                    top != nullptr && top->isShowing() && top->getNumChildComponents() > 0
                     && dynamic_cast<juce::TopLevelWindow*> (top) == nullptr)
                {
                    for (auto* item : top->getChildren())
                        popup.add (XHarnessSupport::rect (item->getScreenBounds()));
                    break;
                }

            state->setProperty ("popup", popup);
            state->setProperty ("boxesOnScreen", presenter.boxesOnScreen);
            state->setProperty ("boxes", presenter.boxes);
            // A box on screen: where its buttons are, to be looked at and clicked.
            state->setProperty ("alert", XHarnessSupport::alert());
            state->setProperty ("dialogs", presenter.shown);
            state->setProperty ("ended", presenter.ended);
            return juce::JSON::toString (juce::var (state), true);
        }

        bool perform (const juce::String& line)
        {
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
                XHarnessSupport::answer (dump());
            else if (command == "screen")
                XHarnessSupport::answer ((XHarnessSupport::savePicture (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getSmallestIntegerContainer(), argument)
                                              ? "ok " : "failed ") + argument);
            else if (command == "shot")
                XHarnessSupport::answer ((XHarnessSupport::savePicture (window, argument) ? "ok " : "failed ") + argument);
            else if (command == "route" || command == "connection" || command == "txname")
                XHarnessSupport::answer (dante (command, juce::StringArray::fromTokens (argument, " ", "")));
            else if (command == "crossing" || command == "routed" || command == "markers")
                XHarnessSupport::answer (danteView (command, juce::StringArray::fromTokens (argument, " ", "")));
            else if (command == "cable")
                XHarnessSupport::answer (cable (juce::StringArray::fromTokens (argument, " ", "")));
            else if (command == "message")
                XHarnessSupport::answer (juce::JSON::toString (juce::var (XTextTables::XlookupMessage (argument.getIntValue()))));
            else if (command == "boxes" && (argument == "screen" || argument == "answer"))
            {
                presenter.boxesOnScreen = argument == "screen";
                XHarnessSupport::answer ("ok boxes " + argument);
            }
            else if (command == "quit")
                return false;
            else
                XHarnessSupport::answer ("unknown " + command);

            return true;
        }

    private:
        /** The Dante view's grid: where a crossing shows, what a row holds. */
        juce::String danteView (const juce::String& command, const juce::StringArray& words) const
        {
            auto* panel = window.console != nullptr ? window.console->danteViewPanel.get() : nullptr;

            if (panel == nullptr || panel->gridEditor == nullptr)
                return "no Dante view";

            auto* grid = panel->gridEditor.get();
            const auto blocks = grid->XgetBlocks();
            auto find = [&] (const juce::String& name) -> const XDanteViewBlock*
            {
                for (const auto& block : blocks)
                    if (block.device->mappedPhysicalDevice != nullptr && block.device->mappedPhysicalDevice->XgetDanteDeviceName() == name)
                        return &block;

                return nullptr;
            };

            if (command == "routed")
            {
                const auto* rx = words.size() == 2 ? find (words[0]) : nullptr;

                if (rx == nullptr)
                    return "routed RX K";

                const int k = words[1].getIntValue();

                if (auto* route = XDanteViewEditor::XgetRoute (*rx->device, k))
                    if (auto* from = dynamic_cast<XDanteConnectionDetailDevice*> (route->sourceComponent); from != nullptr && from->mappedPhysicalDevice != nullptr)
                        return "ok " + from->mappedPhysicalDevice->XgetDanteDeviceName() + " " + juce::String (route->linkSourceOutIndex);

                auto* point = XDanteViewEditor::XgetReceivePoint (*rx->device, k);
                return point != nullptr && point->pendingLinkX > 0 ? "ok pending" : "ok none";
            }

            const auto* tx = words.size() == 4 ? find (words[0]) : nullptr;
            const auto* rx = words.size() == 4 ? find (words[2]) : nullptr;

            if (tx == nullptr || rx == nullptr)
                return "crossing TX J RX K";

            const juce::Point<int> at (tx->XgetTransmitPosition (words[1].getIntValue()) + 6, rx->XgetReceivePosition (words[3].getIntValue()) + 6);
            auto* window = panel->gridWindow.get();
            window->setViewPosition (juce::jmax (0, at.x - window->getViewWidth() / 2), juce::jmax (0, at.y - window->getViewHeight() / 2));
            const auto onScreen = grid->localPointToGlobal (at);

            if (command == "markers")
            {
                // The headers follow the grid's scrolling.
                panel->XscrollPositionChangedHandler (window, window->getViewPositionX(), window->getViewPositionY());
                auto* transmitter = panel->transmitterEditor.get();
                auto* receiver = panel->receiverEditor.get();
                const auto from = transmitter->localPointToGlobal (juce::Point<int> (at.x, transmitter->getHeight() - 13));
                const auto to = receiver->localPointToGlobal (juce::Point<int> (receiver->getWidth() - 13, at.y));
                return "ok " + juce::String (from.x) + " " + juce::String (from.y) + " " + juce::String (to.x) + " " + juce::String (to.y);
            }

            return "ok " + juce::String (onScreen.x) + " " + juce::String (onScreen.y);
        }

        /** A Dante device proxy's channel: a receive channel subscribed or its
            connection read, a transmit channel's name read. */
        static juce::String dante (const juce::String& command, const juce::StringArray& words)
        {
            auto* manager = XDanteDeviceProxyManager::XgetInstance();
            auto* proxy = words.size() >= 2 ? manager->XfindDeviceProxy (words[0]) : nullptr;
            const int channel = words[1].getIntValue();

            if (proxy == nullptr || ! juce::isPositiveAndBelow (channel, XDanteDeviceProxy::C_numChannels))
                return "no such receive channel";

            if (command == "connection")
                return "ok " + proxy->XgetDanteReceiveConnectionName (channel);

            if (command == "txname")
                return "ok " + proxy->XgetDanteTransmitChannelName (channel);

            if (words.size() != 4)
                return "route RX N TXCHANNEL TX";

            proxy->XconfigConnectDeviceReceiveChannel ((unsigned) channel, words[3], words[2]);
            return "ok";
        }

        /** One point of a block on the system canvas: where it shows, its
            kind, whether it is wired and whether it is selected. */
        static juce::var canvasPoint (const XGUIIO* view)
        {
            auto* entry = new juce::DynamicObject();
            auto* point = view != nullptr ? dynamic_cast<XIO*> (view->model) : nullptr;
            entry->setProperty ("screen", XHarnessSupport::screen (view));
            entry->setProperty ("kind", point != nullptr ? point->ioPointType : -1);
            entry->setProperty ("connected", point != nullptr && point->ioConnected);
            entry->setProperty ("selected", view != nullptr && view->selected);
            return juce::var (entry);
        }

        /** The open project's blocks on the system canvas, in the project's
            order: name, screen place, points; and the cables each output
            holds (the id of the block and the input it ends at). */
        juce::var canvasBlocks() const
        {
            juce::Array<juce::var> blocks;
            auto* console = window.console;

            if (console == nullptr || console->project == nullptr || console->projectEditor == nullptr)
                return blocks;

            for (auto* child : console->project->children)
            {
                auto* twin = dynamic_cast<XGUIConnectivityComponent*> (console->projectEditor->XgetTwinOf (child->componentID));
                auto* named = dynamic_cast<XNamedComponent*> (child);

                if (twin == nullptr || named == nullptr)
                    continue;

                auto* entry = new juce::DynamicObject();
                entry->setProperty ("id", (int) child->componentID);
                entry->setProperty ("name", named->compName);
                entry->setProperty ("screen", XHarnessSupport::screen (twin));
                juce::Array<juce::var> inputs, outputs, cables;

                for (int i = 0; i < twin->inputPoints.size(); ++i)
                    inputs.add (canvasPoint (twin->inputPoints[i]));

                for (int i = 0; i < twin->outputPoints.size(); ++i)
                {
                    outputs.add (canvasPoint (twin->outputPoints[i]));

                    if (auto* point = dynamic_cast<XIO*> (twin->outputPoints[i]->model))
                        for (auto* link : point->ioOutputLinks)
                            if (auto* cable = dynamic_cast<XLink*> (link))
                                cables.add (juce::Array<juce::var> { i, (int) cable->linkDestCompID, cable->linkDestInIndex });
                }

                entry->setProperty ("inputs", inputs);
                entry->setProperty ("outputs", outputs);
                entry->setProperty ("cables", cables);
                blocks.add (juce::var (entry));
            }

            return blocks;
        }

        /** The open project's Dante device called name, or null. */
        XDanteDevice* projectDanteDevice (const juce::String& name) const
        {
            auto* console = window.console;

            if (console == nullptr || console->project == nullptr)
                return nullptr;

            for (auto* child : console->project->children)
                if (auto* device = dynamic_cast<XDanteDevice*> (child); device != nullptr && device->compName == name)
                    return device;

            return nullptr;
        }

        /** A cable between two project devices' network audio points, made
            from the source point as a drag on the canvas ends: the link is
            owned by the transmit point and attached at the receive point,
            which is what the push reads the subscription from. */
        juce::String cable (const juce::StringArray& words) const
        {
            if (words.size() != 4)
                return "cable TX N RX M";

            auto* transmitter = projectDanteDevice (words[0]);
            auto* receiver = projectDanteDevice (words[2]);

            if (transmitter == nullptr || receiver == nullptr)
                return "no such project device";

            const auto sources = XDeviceBinding::XgetNetworkAudioPoints (transmitter->outputPoints);
            const auto destinations = XDeviceBinding::XgetNetworkAudioPoints (receiver->inputPoints);
            auto* source = sources[words[1].getIntValue()];
            auto* destination = destinations[words[3].getIntValue()];

            if (source == nullptr || destination == nullptr)
                return "no such channel";

            const auto sourceID = transmitter->componentID;
            const auto destinationID = receiver->componentID;
            const int destinationIndex = receiver->inputPoints.indexOf (destination);

            if (source->XcheckLinkAlreadyExists (sourceID, source->ioPointNum, destinationID, destinationIndex))
                return "ok";

            return source->XcreateNewOutputLink (sourceID, source->ioPointNum, destinationID, destinationIndex) != nullptr
                       ? "ok" : "refused";
        }

        ConsoleWindow& window;
        XFoundDevicesHarnessPresenter& presenter;
    };
}

XHarnessProgram XdescribeHarnessProgram()
{
    XHarnessProgram program;
    program.name = "kavrel_founddevices";
    program.help = xFoundDevicesHarnessHelp;
    program.run = [] (bool control)
    {
        XSystemNetworkInterfaceProvider interfaces;
        XConsoleEnvironment environment;
        environment.interfaces = &interfaces;
        environment.requestQuit = [] { juce::MessageManager::getInstance()->stopDispatchLoop(); };
        environment.chooseSaveFile = [] (const juce::String&, const juce::File&, const juce::String&)
        {
            return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("FoundDevices.pjxml");
        };

        XFoundDevicesHarnessPresenter presenter;
        auto window = XcreateConsoleApplication (environment);

        {
            XFoundDevicesHarness harness (*window, presenter);
            XrunHarnessLoop (harness, control);
        }

        window.reset();
        XreleaseConsoleSingletons();
        return 0;
    };
    return program;
}
