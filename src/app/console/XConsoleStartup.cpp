// The Console's start-up: the timer's state machine, the network check of
// step 1 and the sections of step 2.

#include "XConsoleStartup.h"

#include "Console.h"
#include "XConsoleDanteErrors.h"
#include "XConsoleDownloads.h"
#include "XConsoleTexts.h"
#include <app/network/XNetworkInterfaceProvider.h>
#include <app/network/XConsoleGoOnlineServices.h>
#include <app/network/XNetworkStartup.h>
#include <app/downloads/XPaletteURLDownloader.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/core/XLookAndFeelFactory.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XTextTables.h>
#include <dante/XDanteBase.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>

using namespace XConsoleTexts;

//==============================================================================
XConsoleStartup::XConsoleStartup (Console& o) : owner (o)
{
}

// Starts one of two paths. A first run only opens the region dialog and arms no timer: its answer
// opens the language dialog, and that answer calls this method again with false. Otherwise the
// timer is armed with the network check, and the rest of the start-up follows from there.
void XConsoleStartup::XbeginStartup (bool firstRun)
{
    if (firstRun)
    {
        // The data is loaded and the owner registered before the dialog is displayed. The id
        // passed last must match the case in XhandleDialogResult that continues the chain.
        auto* region = XConsoleRegionSetupDialog::XgetInstance();
        region->XloadDialogData();
        XModalDialog::XaddDialogResultListener (&owner);
        XModalDialog::XdisplayModalDialog (region, label (532), true, false, Console::XDIALOG_REGION);
        return;
    }

    // currentView doubles as the start choice: xrunStartupBuild switches on it when no project
    // file is given. An answer from the start-up dialog overwrites this default.
    owner.currentView = Console::XVIEW_NETWORK;
    // The step is set before the timer starts, because XrunPendingStep finds out what to run only
    // from startupStep.
    owner.startupStep = Console::XSTARTUP_NETWORK_CHECK;
    owner.startTimer (50);
}

// Runs one step per timer start. A step that wants a successor sets startupStep and starts the
// timer again itself; if it does neither, the sequence rests there until a dialog answer or the
// quit step arms it.
void XConsoleStartup::XrunPendingStep()
{
    // A JUCE timer repeats until stopped, so it is stopped before the step runs; a step may show a
    // message box, and the timer could otherwise fire again in the meantime. The step is copied
    // and set to idle first for a similar reason: clearing it after the switch would wipe out the
    // successor that xrunNetworkCheck had just queued.
    owner.stopTimer();
    const int step = owner.startupStep;
    owner.startupStep = Console::XSTARTUP_IDLE;

    switch (step)
    {
        case Console::XSTARTUP_NETWORK_CHECK:    xrunNetworkCheck(); break;
        case Console::XSTARTUP_BUILD:            xrunStartupBuild(); break;

        case Console::XSTARTUP_QUIT:
            // The quit hook is optional; without one this step does nothing.
            if (owner.environment.requestQuit)
                owner.environment.requestQuit();
            break;

        // A callback with no step pending also lands here, since idle has no case of its own.
        default:
            XLogger::Xlog (XLOG_ERROR, "Pelmor::timerCallback: Unexpected timer event type!");
            break;
    }
}

//==============================================================================
void XConsoleStartup::xrunNetworkCheck()
{
    // Stays empty when the environment has no interface provider, and is then filtered like a real
    // list.
    juce::Array<juce::IPAddress> found;

    if (owner.environment.interfaces != nullptr)
        found = owner.environment.interfaces->XgetInterfaceAddresses();

    const auto addresses = XNetworkInterfaceProvider::XcollectUsableAddresses (found);
    auto& setting = XSystemSetting::XgetSettings();
    // Online is assumed afresh at each check, so an offline flag left from before does not carry
    // over; only an empty address list sets it again.
    setting.offlineMode = false;

    if (addresses.isEmpty())
    {
        setting.offlineMode = true;
        XLogger::Xlog (XLOG_ERROR, "Console->timerCallback:  No network interface detected.");

        // Yes carries on offline with the empty address list; No leaves without arming the timer.
        if (! XMessageBox::XshowYesNoMessage (message (230)))
        {
            // Declined: the start-up ends here, with the label still up; Exit
            // from the menu can still quit because no step is pending.
            XMessageBox::XshowOkCancelMessage (message (24));
            return;
        }
    }

    // This also runs offline. Indexing a JUCE array outside its range gives a default value
    // instead of failing, so with no addresses the system device gets the null address 0.0.0.0.
    setting.XinitializeSystemDevice (new XOstrevinDeviceID(), "00-00-00-00-00-65", addresses[0], addresses);

    // With the start-up dialog switched off, or a project file to open, there is no choice to ask
    // for. The build is queued on the timer rather than called, so this callback returns to the
    // message loop first.
    if (! setting.displayStartup || owner.environment.startProjectFile.isNotEmpty())
    {
        owner.startupStep = Console::XSTARTUP_BUILD;
        owner.startTimer (100);
        return;
    }

    // No timer is armed on this path: the build waits until XhandleDialogResult receives the
    // dialog's answer.
    auto* dialog = XConsoleStartUpDialog::XgetInstance();
    dialog->XloadDialogData (XOem::XgetImageName(), XOem::XgetProductName() + label (525));
    XModalDialog::XaddDialogResultListener (&owner);
    XModalDialog::XdisplayModalDialog (dialog, label (524), true, false, Console::XDIALOG_STARTUP);
}

//==============================================================================
void XConsoleStartup::xrunStartupBuild()
{
    // Builds in dependency order: libraries first, then the views, then the network services and
    // Dante when online, and last the project or view to show, which needs the panels and buttons
    // made before it.
    auto& setting = XSystemSetting::XgetSettings();
    // Stays set until the build is done; it marks the time in which Dante reports are held back.
    owner.startupRunning = true;

    if (owner.startupLabel != nullptr)
    {
        owner.removeChildComponent (owner.startupLabel.get());
        owner.startupLabel.reset();
    }

    //==============================================================================
    // Libraries, the about screen and the Lua drivers.
    const auto versionText = XOem::XgetProductName() + " " + setting.applicationVersion;
    XAboutDialog::XgetInstance();

    if (auto* screen = XAboutDialog::C_aboutScreen)
    {
        // The logo comes first because its width and height go into the content height computed
        // below.
        XBaseDialog::XloadLogo (XOem::XgetImageName(), screen->logo, screen->logoWidth, screen->logoHeight);

        screen->titleLabel.setText (versionText, juce::dontSendNotification);
        screen->noticeLabel.setText (XOem::XgetCopyright(), juce::dontSendNotification);
        screen->contentHeight = XAboutScreen::XcomputeContentHeight (screen->getWidth(), screen->logoWidth, screen->logoHeight);
        screen->topOffset = 0;

        if (auto* parent = screen->getParentComponent())
        {
            // Centres content that is shorter than its parent. With a parent of 600 and content of
            // 400, topOffset becomes (600 - 400) / 2 = 100 and contentHeight grows to 600. The
            // offset must be computed before contentHeight is overwritten. Taller content keeps
            // offset 0 and its own height.
            if (parent->getHeight() > screen->contentHeight)
            {
                screen->topOffset = (parent->getHeight() - screen->contentHeight) / 2;
                screen->contentHeight = parent->getHeight();
            }
        }

        // Called by hand because changing these fields does not alter the component's bounds, so
        // JUCE would not lay it out again.
        screen->resized();
    }

    // A library that fails is logged and the others still load, so the
    // application starts with what it has.
    juce::String driverErrors;
    XDefinitionLibraryManager::XloadLibraries (driverErrors);

    if (driverErrors.isNotEmpty())
        XMessageBox::XshowWarningMessage (driverErrors);

    owner.downloads->XqueueMissingOfficialDrivers();

    //==============================================================================
    // The views.
    owner.networkViewPanel = std::make_unique<XNetworkViewPanel>();
    {
        auto& panel = *owner.networkViewPanel;
        auto* display = new XNetworkViewDisplay (setting.localAddressList);

        // The owner is registered with the panel before the display is set and before known
        // devices are replayed into it.
        panel.XaddPanelListener (&owner);
        panel.XaddNetworkViewListener (&owner);
        panel.remoteSearchResultListener = &owner;
        panel.XsetDisplay (display);
        owner.addAndMakeVisible (panel);

        // The devices restored or found before the display existed.
        if (auto* devices = XPhysicalDeviceManager::XgetExistingInstance())
            for (auto id : devices->XgetDeviceIds())
                if (auto* device = devices->XgetDevice (id))
                    display->XdeviceAddedHandler (device);
    }

    owner.danteViewPanel = std::make_unique<XDanteConnectionViewPanel>();
    owner.addAndMakeVisible (*owner.danteViewPanel);

    owner.componentSelectionPanel = XComponentSelectionPanel::XgetInstance();
    owner.componentSelectionPanel->XaddResizeListener (&owner);

    if (auto* palette = owner.componentSelectionPanel->XgetPalette())
        palette->XsetDownloader (std::make_unique<XPaletteURLDownloader>());

    owner.addAndMakeVisible (owner.componentSelectionPanel);

    owner.propertyPanel = XObjectPropertyPanel::XgetInstance();
    owner.propertyPanel->XaddResizeListener (&owner);
    owner.addAndMakeVisible (owner.propertyPanel);

    // Fills the owner's button member through the reference. addChildComponent leaves the visible
    // flag as it was set, where addAndMakeVisible would show the hidden project button too.
    // Without a menu bar the button still exists, but has no parent.
    auto makeViewButton = [this] (std::unique_ptr<juce::TextButton>& button, int textRow, int tooltipRow, bool visible)
    {
        button = std::make_unique<juce::TextButton> (label (textRow));
        Console::xsetViewButtonColours (button.get(), juce::Colours::grey, juce::Colours::black);
        button->addListener (&owner);
        button->setTooltip (tooltip (tooltipRow));
        button->setVisible (visible);

        if (owner.menuBarComponent != nullptr)
            owner.menuBarComponent->addChildComponent (*button);
    };

    makeViewButton (owner.networkViewButton, 0, 168, true);
    // Starts hidden, as a project is opened or created only further down.
    makeViewButton (owner.projectViewButton, 1, 170, false);

    owner.projectInfoLabel = std::make_unique<juce::Label>();
    // Lets clicks on the label pass through to the menu bar beneath it.
    owner.projectInfoLabel->setInterceptsMouseClicks (false, false);
    owner.projectInfoLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    owner.projectInfoLabel->setColour (juce::Label::textColourId, juce::Colours::black);
    owner.projectInfoLabel->setJustificationType (juce::Justification::centredRight);

    if (owner.menuBarComponent != nullptr)
        owner.menuBarComponent->addChildComponent (*owner.projectInfoLabel);

    // Built without makeViewButton because its text joins two rows, it is red and it has no
    // tooltip. It is never made visible here, and JUCE components start out hidden.
    owner.stopCaptureButton = std::make_unique<juce::TextButton> (label (771) + label (773));
    Console::xsetViewButtonColours (owner.stopCaptureButton.get(), juce::Colours::red, juce::Colours::black);
    owner.stopCaptureButton->addListener (&owner);

    if (owner.menuBarComponent != nullptr)
        owner.menuBarComponent->addChildComponent (*owner.stopCaptureButton);

    makeViewButton (owner.danteViewButton, 167, 169, true);

    //==============================================================================
    // The network services, the device managers and the restored devices;
    // offline none of them is touched. The texts the layers below show (a USB
    // recovery's progress among them) are there either way.
    XNetworkStartup::XinstallTextTables();

    if (! setting.offlineMode)
    {
        // The environment's hook replaces the default service start; the steps after it run in
        // both cases.
        if (owner.environment.startNetworkServices)
            owner.environment.startNetworkServices();
        else
            XNetworkStartup::XstartNetworkServices();

        // The managers are connected before devices are restored, and the network view's display
        // already exists by then.
        XNetworkStartup::XconnectDeviceManagers();
        XNetworkStartup::XrestoreDevices();
        XNetworkStartup::XprepareDSPProxyManager();

        // Going online switches these services from now on.
        XConsoleGoOnlineServices::XinstallServices (true);
    }

    //==============================================================================
    // Dante, the start choice and the version check.
    if (! setting.offlineMode)
    {
        auto* dante = XDanteBase::XgetInstance();
        // The owner listens before processing starts, so that errors raised by the start itself
        // can reach it.
        dante->XaddSystemErrorListener (&owner);
        XLogger::Xlog (XLOG_INFO, "XDanteBase->XstartDanteProcessing: Starting Dante Network Protocol ...");

        dante->XstartDanteProcessing();
    }

    // A given project file takes precedence over currentView. If opening it leaves no project, the
    // network view is shown instead, so the window is not left without a view.
    if (owner.environment.startProjectFile.isNotEmpty())
    {
        owner.xopenProject (owner.environment.startProjectFile);

        if (owner.project == nullptr)
            owner.xnetworkViewSelected();
    }
    else
    {
        // Uses the numbers XhandleDialogResult stores. Dialog answer 2, for example, becomes
        // currentView 3, which opens a project and falls back to the network view if none results.
        switch (owner.currentView)
        {
            case 0:     owner.xnetworkViewSelected(); break;
            case 1:     owner.xdanteViewSelected(); break;
            case 2:     owner.xnewProject(); break;

            case 3:
                owner.xopenProject();

                if (owner.project == nullptr)
                    owner.xnetworkViewSelected();
                break;

            case 4:     owner.xnetworkViewSelected(); break;
            default:    break;
        }
    }

    // Lays out the panels and buttons added above, now that all of them exist.
    owner.resized();

    if (! setting.offlineMode)
    {
        // The listener is added before the thread starts, so a quick result is not missed.
        Console::C_versionChecker.XaddListener (&owner);
        Console::C_versionChecker.startThread();
    }

    // Cleared before the held reports are released, so they are shown with the start-up marked as
    // over.
    owner.startupRunning = false;

    // Dante reports that came in while step 2 ran are shown now, one after the
    // other, from the message loop.
    owner.danteErrors->XreleaseHeldReports();
}

//==============================================================================
void XConsoleStartup::XhandleDialogResult (int dialogId, int result)
{
    auto& settings = XSystemSetting::XgetSettings();

    switch (dialogId)
    {
        case Console::XDIALOG_REGION:
        {
            // The answer is read from the list whatever ended the dialog.
            settings.region = XConsoleRegionSetupDialog::XgetInstance()->choices.getSelectedId() - 1;
            // Saved at once, so the region is kept even if the language dialog is never answered.
            settings.settingsChanged = true;
            settings.XsaveSystemXML();

            auto* language = XConsoleLanguageSetupDialog::XgetInstance();
            language->XloadDialogData();
            XModalDialog::XaddDialogResultListener (&owner);
            XModalDialog::XdisplayModalDialog (language, label (714), true, false, Console::XDIALOG_LANGUAGE);
            break;
        }

        case Console::XDIALOG_LANGUAGE:
            // JUCE combo box ids start at 1, because 0 means no selection; the stored index is
            // therefore one less, and the first entry becomes 0.
            settings.language = XConsoleLanguageSetupDialog::XgetInstance()->choices.getSelectedId() - 1;
            settings.settingsChanged = true;
            settings.XsaveSystemXML();
            // The language is switched before the menu is rebuilt, since the menu fetches its
            // names from the current tables.
            XTextTables::XsetCurrentLanguage (settings.language);

            // The typeface follows at once: the English one may have no glyphs
            // for the chosen language (on Linux it has none for Chinese).
            if (XSystemSetting::C_lookAndFeelFactory != nullptr)
                XSystemSetting::C_lookAndFeelFactory->XapplyLanguageFont (settings);

            // The menu bar asks for its names again in the new language.
            owner.menuItemsChanged();

            // Ends the first-run chain and joins the normal path: the network check is due 50 ms
            // later.
            XbeginStartup (false);
            break;

        case Console::XDIALOG_STARTUP:
        {
            // A window closed without an answer ends with the Exit code too;
            // only the Exit button itself leaves the application.
            if (result == XConsoleStartUpDialog::C_exitResult && XConsoleStartUpDialog::XgetInstance()->XwasExitChosen())
            {
                XLogger::Xlog (XLOG_ERROR, "Console->XmodalDialogResultCallback:  Exit Console Application");

                if (owner.environment.requestQuit)
                    owner.environment.requestQuit();

                break;
            }

            // Any answer but the four choices shows the network view, so the
            // start-up never stops short of a view.
            switch (result)
            {
                // Translates the dialog's answer into the start choice: 1 gives a new project, 2
                // opens one, 4 shows the Dante view and the rest show the network view.
                case 1:     owner.currentView = 2; break;
                case 2:     owner.currentView = 3; break;
                case 4:     owner.currentView = 1; break;
                default:    owner.currentView = 0; break;
            }

            owner.startupStep = Console::XSTARTUP_BUILD;
            // The short timer lets this callback return before the build begins.
            owner.startTimer (10);
            break;
        }

        default:
            break;
    }
}
