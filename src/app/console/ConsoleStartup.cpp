// The Console's start-up: the timer's state machine, the network check of
// step 1 and the sections of step 2.

#include "Console.h"

#include "XConsoleTexts.h"
#include <app/network/XNetworkInterfaceProvider.h>
#include <app/network/XConsoleGoOnlineServices.h>
#include <app/network/XNetworkStartup.h>
#include <app/downloads/XPaletteURLDownloader.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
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

namespace
{
    float clampedFontSize (float size)      { return juce::jlimit (0.1f, 10000.0f, size); }
}

//==============================================================================
void Console::XbeginStartup (bool firstRun)
{
    if (firstRun)
    {
        auto* region = XConsoleRegionSetupDialog::XgetInstance();
        region->XloadDialogData();
        XModalDialog::XaddDialogResultListener (this);
        XModalDialog::XdisplayModalDialog (region, label (532), true, false, XDIALOG_REGION);
        return;
    }

    currentView = XVIEW_NETWORK;
    startupStep = XSTARTUP_NETWORK_CHECK;
    startTimer (50);
}

void Console::timerCallback()
{
    stopTimer();
    const int step = startupStep;
    startupStep = XSTARTUP_IDLE;

    switch (step)
    {
        case XSTARTUP_NETWORK_CHECK:    xrunNetworkCheck(); break;
        case XSTARTUP_BUILD:            xrunStartupBuild(); break;

        case XSTARTUP_QUIT:
            if (environment.requestQuit)
                environment.requestQuit();
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "Pelmor::timerCallback: Unexpected timer event type!");
            break;
    }
}

//==============================================================================
void Console::xrunNetworkCheck()
{
    juce::Array<juce::IPAddress> found;

    if (environment.interfaces != nullptr)
        found = environment.interfaces->XgetInterfaceAddresses();

    const auto addresses = XNetworkInterfaceProvider::XcollectUsableAddresses (found);
    auto& setting = XSystemSetting::XgetSettings();
    setting.offlineMode = false;

    if (addresses.isEmpty())
    {
        setting.offlineMode = true;
        XLogger::Xlog (XLOG_ERROR, "Console->timerCallback:  No network interface detected.");

        if (! XMessageBox::XshowYesNoMessage (message (230)))
        {
            // Declined: the start-up ends here, with the label still up; Exit
            // from the menu can still quit because no step is pending.
            XMessageBox::XshowOkCancelMessage (message (24));
            return;
        }
    }

    setting.XinitializeSystemDevice (new XOstrevinDeviceID(), "00-00-00-00-00-65", addresses[0], addresses);

    if (! setting.displayStartup || environment.startProjectFile.isNotEmpty())
    {
        startupStep = XSTARTUP_BUILD;
        startTimer (100);
        return;
    }

    auto* dialog = XConsoleStartUpDialog::XgetInstance();
    dialog->XloadDialogData (XOem::XgetImageName(), XOem::XgetProductName() + label (525));
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, label (524), true, false, XDIALOG_STARTUP);
}

//==============================================================================
void Console::xrunStartupBuild()
{
    auto& setting = XSystemSetting::XgetSettings();
    startupRunning = true;

    if (startupLabel != nullptr)
    {
        removeChildComponent (startupLabel.get());
        startupLabel.reset();
    }

    //==============================================================================
    // Libraries, the about screen and the Lua drivers.
    const auto versionText = XOem::XgetProductName() + " " + setting.applicationVersion;
    XAboutDialog::XgetInstance();

    if (auto* screen = XAboutDialog::C_aboutScreen)
    {
        XBaseDialog::XloadLogo (XOem::XgetImageName(), screen->logo, screen->logoWidth, screen->logoHeight);

        screen->titleLabel.setText (versionText, juce::dontSendNotification);
        screen->noticeLabel.setText (XOem::XgetCopyright(), juce::dontSendNotification);
        screen->contentHeight = XAboutScreen::XcomputeContentHeight (screen->getWidth(), screen->logoWidth, screen->logoHeight);
        screen->topOffset = 0;

        if (auto* parent = screen->getParentComponent())
        {
            if (parent->getHeight() > screen->contentHeight)
            {
                screen->topOffset = (parent->getHeight() - screen->contentHeight) / 2;
                screen->contentHeight = parent->getHeight();
            }
        }

        screen->resized();
    }

    // A library that fails is logged and the others still load, so the
    // application starts with what it has.
    juce::String driverErrors;
    XDefinitionLibraryManager::XloadLibraries (driverErrors);

    if (driverErrors.isNotEmpty())
        XMessageBox::XshowWarningMessage (driverErrors);

    xforEachMissingOfficialLuaDriver ([this] (juce::uint32, XLuaDeviceDriverDefinition& driver, const juce::String& fileName)
    {
        if (driver.XisDownloading() || driver.XgetDownloadURL().isEmpty())
            return;

        urlLoader.XaddFileToLoader (fileName, XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory(),
                                    driver.XgetDownloadURL(), true);
        driver.XsetDownloading (true);
    });

    if (urlLoader.XgetQueueSize() > 0 && ! urlLoader.isThreadRunning())
        urlLoader.startThread();

    //==============================================================================
    // The views.
    networkViewPanel = std::make_unique<XNetworkViewPanel>();
    {
        auto& panel = *networkViewPanel;
        auto* display = new XNetworkViewDisplay (setting.localAddressList);

        panel.XaddPanelListener (this);
        panel.XaddNetworkViewListener (this);
        panel.remoteSearchResultListener = this;
        panel.XsetDisplay (display);
        addAndMakeVisible (panel);

        // The devices restored or found before the display existed.
        if (auto* devices = XPhysicalDeviceManager::XgetExistingInstance())
            for (auto id : devices->XgetDeviceIds())
                if (auto* device = devices->XgetDevice (id))
                    display->XdeviceAddedHandler (device);
    }

    danteViewPanel = std::make_unique<XDanteConnectionViewPanel>();
    addAndMakeVisible (*danteViewPanel);

    componentSelectionPanel = XComponentSelectionPanel::XgetInstance();
    componentSelectionPanel->XaddResizeListener (this);

    if (auto* palette = componentSelectionPanel->XgetPalette())
        palette->XsetDownloader (std::make_unique<XPaletteURLDownloader>());

    addAndMakeVisible (componentSelectionPanel);

    propertyPanel = XObjectPropertyPanel::XgetInstance();
    propertyPanel->XaddResizeListener (this);
    addAndMakeVisible (propertyPanel);

    auto makeViewButton = [this] (std::unique_ptr<juce::TextButton>& button, int textRow, int tooltipRow, bool visible)
    {
        button = std::make_unique<juce::TextButton> (label (textRow));
        xsetViewButtonColours (button.get(), juce::Colours::grey, juce::Colours::black);
        button->addListener (this);
        button->setTooltip (tooltip (tooltipRow));
        button->setVisible (visible);

        if (menuBarComponent != nullptr)
            menuBarComponent->addChildComponent (*button);
    };

    makeViewButton (networkViewButton, 0, 168, true);
    makeViewButton (projectViewButton, 1, 170, false);

    projectInfoLabel = std::make_unique<juce::Label>();
    projectInfoLabel->setInterceptsMouseClicks (false, false);
    projectInfoLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    projectInfoLabel->setColour (juce::Label::textColourId, juce::Colours::black);
    projectInfoLabel->setJustificationType (juce::Justification::centredRight);

    if (menuBarComponent != nullptr)
        menuBarComponent->addChildComponent (*projectInfoLabel);

    stopCaptureButton = std::make_unique<juce::TextButton> (label (771) + label (773));
    xsetViewButtonColours (stopCaptureButton.get(), juce::Colours::red, juce::Colours::black);
    stopCaptureButton->addListener (this);

    if (menuBarComponent != nullptr)
        menuBarComponent->addChildComponent (*stopCaptureButton);

    makeViewButton (danteViewButton, 167, 169, true);

    //==============================================================================
    // The network services, the device managers and the restored devices;
    // offline none of them is touched. The texts the layers below show (a USB
    // recovery's progress among them) are there either way.
    XNetworkStartup::XinstallTextTables();

    if (! setting.offlineMode)
    {
        if (environment.startNetworkServices)
            environment.startNetworkServices();
        else
            XNetworkStartup::XstartNetworkServices();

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
        dante->XaddSystemErrorListener (this);
        XLogger::Xlog (XLOG_INFO, "XDanteBase->XstartDanteProcessing: Starting Dante Network Protocol ...");

        dante->XstartDanteProcessing();
    }

    if (environment.startProjectFile.isNotEmpty())
    {
        xopenProject (environment.startProjectFile);

        if (project == nullptr)
            xnetworkViewSelected();
    }
    else
    {
        switch (currentView)
        {
            case 0:     xnetworkViewSelected(); break;
            case 1:     xdanteViewSelected(); break;
            case 2:     xnewProject(); break;

            case 3:
                xopenProject();

                if (project == nullptr)
                    xnetworkViewSelected();
                break;

            case 4:     xnetworkViewSelected(); break;
            default:    break;
        }
    }

    resized();

    if (! setting.offlineMode)
    {
        C_versionChecker.XaddListener (this);
        C_versionChecker.startThread();
    }

    startupRunning = false;

    // Dante reports that came in while step 2 ran are shown now, one after the
    // other, from the message loop.
    for (auto& pending : pendingDanteErrors)
        xpostDanteError (pending.type, pending.text);

    pendingDanteErrors.clear();
}
