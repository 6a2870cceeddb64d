// The check before quitting and the Console's shut-down.

#include "XConsoleShutdown.h"

#include "Console.h"
#include "XConsoleLuaDriverEditor.h"
#include "XConsoleTexts.h"
#include <app/downloads/XConsoleNewSWDetectedDialog.h>
#include <app/lua/XLuaDriverApprovalPrompt.h>
#include <app/network/XConsoleGoOnlineServices.h>
#include <app/network/XNetworkStartup.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <model/lua/XLuaDriverContainer.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigWarningDialog.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/dialogs/presets/XConsolePresetDetailDialog.h>
#include <gui/dialogs/presets/XConsolePresetManagerDialog.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/setup/device/XDeviceForceDanteSetupDialog.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/setup/device/XDeviceWithDanteSetupDialog.h>
#include <gui/setup/device/XNetworkInterfaceSelectionDialog.h>
#include <gui/setup/qb770/XQB770DeviceSetupDialog.h>
#include <gui/dialogs/project/XConsoleProjectPasswordDialog.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlConfigDialog.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlManagerDialog.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/dialogs/project/XConsoleProjectPrintDialog.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/dialogs/project/XAsyncControlPageSizeDialog.h>
#include <gui/dialogs/devices/XAsyncCANPanelConfigDialog.h>
#include <gui/dialogs/common/XUserInfoDisplayDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/dialogs/devices/XConsoleWanDeviceDialog.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <lua/XLuaDeviceDriverManager.h>

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/core/XProxyShutdown.h>

using namespace XConsoleTexts;

namespace
{
    // The limit for each download thread; a stalled one is abandoned after it.
    constexpr int C_downloadStopLimitMs = 10000;
}

XConsoleShutdown::XConsoleShutdown (Console& o) : owner (o)
{
}

bool XConsoleShutdown::XprepareToExit()
{
    if (owner.projectEditorPanel != nullptr && owner.projectEditorPanel->XisOnline())
    {
        // A refusal: there is nothing to cancel, so Ok alone.
        XMessageBox::XshowWarningNotice (message (167));
        return false;
    }

    if (owner.project != nullptr && ! owner.xcloseProject())
        return false;

    // The Lua driver editor of this build has no online test mode.
    if (owner.luaDriverEditor->luaDriverContainer != nullptr && ! owner.xcloseLuaDriverEditor())
        return false;

    if (owner.shutdownLabel != nullptr)
        owner.removeChildComponent (owner.shutdownLabel.get());

    owner.shutdownLabel = std::make_unique<juce::Label> ("Shutdown", message (21));
    owner.shutdownLabel->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    owner.shutdownLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    owner.shutdownLabel->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeHuge)));
    owner.shutdownLabel->setJustificationType (juce::Justification::centred);
    owner.shutdownLabel->setBounds (0, 0, owner.getWidth(), owner.getHeight());
    owner.addAndMakeVisible (*owner.shutdownLabel);
    owner.shutdownLabel->toFront (false);
    return true;
}


void XConsoleShutdown::xrecordStep (const char* step)
{
    if (owner.shutdownRecorder)
        owner.shutdownRecorder (step);
}

void XConsoleShutdown::XrunShutdown()
{
    owner.stopTimer();
    XModalDialog::C_callbackListener.remove (&owner);

    // The download threads call the libraries, panels and this console from
    // their own threads, so they end, and the console leaves their lists,
    // before any of those is freed.
    if (! Console::C_versionChecker.XstopAndJoin (C_downloadStopLimitMs))
        XLogger::Xlog (XLOG_ERROR, "Console->~Console: Version checker did not stop in time");

    Console::C_versionChecker.XremoveListener (&owner);

    if (! owner.urlLoader.XstopAndJoin (C_downloadStopLimitMs))
        XLogger::Xlog (XLOG_ERROR, "Console->~Console: URL loader did not stop in time");

    owner.urlLoader.XremoveDownloadListener (&owner);

    if (auto* templates = XConsoleDesignTemplateSelectionDialog::C_designScreen)
        templates->XcleanupList();

    XConsoleDesignTemplateSelectionDialog::XdeleteInstance();

    if (auto* cards = XDeviceCardConfigDialog::C_configScreen)
        cards->XcleanupList();

    XDeviceCardConfigDialog::XdeleteInstance();
    XDeviceCardConfigWarningDialog::XdeleteInstance();

    if (auto* firmware = XConsoleDeviceFirmwareManagerDialog::C_fwScreen)
        firmware->XcleanupList();

    XConsoleDeviceFirmwareManagerDialog::XdeleteInstance();
    XConsoleNewSWDetectedDialog::XdeleteInstance();
    xrecordStep (Console::C_stepStopDownloads);

    auto& settings = XSystemSetting::XgetSettings();

    // Nothing online switches the services once they begin to go.
    XConsoleGoOnlineServices::XinstallServices (false);

    // The Lua drivers stop, and leave the transports and the DSP proxy
    // manager, before any of those goes.
    XLuaDriverApprovalPrompt::XremoveSeam();
    XDownloadQueue::XsetFactory ({});
    XLuaDeviceDriverManager::XdeleteInstance();
    xrecordStep (Console::C_stepLuaDrivers);

    // The proxies' running commands use the services' clients, so they end
    // before the services stop them; the Pelmor service's threads and pools
    // end before the managers they report to; then the Dante event sink.
    // From here a proxy's timer finds a pool that refuses work.
    XProxyProcessorPool::XsetClosed (true);
    XProxyProcessorPool::XdeleteInstance();

    if (! settings.offlineMode)
    {
        XNetworkStartup::XstopNetworkServices();

        if (auto* dante = XDanteBase::XgetExistingInstance())
        {
            XLogger::Xlog (XLOG_INFO, "XDanteBase->XstopDanteProcessing: Stopping Dante Network Protocol ...");
            dante->XremoveSystemErrorListener (&owner);
            XDanteBase::XdeleteInstance();
        }

        xrecordStep (Console::C_stepDante);
    }
    else if (auto* dante = XDanteBase::XgetExistingInstance())
    {
        // Offline, the sink is never started; only this console's entry goes.
        dante->XremoveSystemErrorListener (&owner);
    }

    if (owner.networkViewPanel != nullptr)
    {
        owner.networkViewPanel->XremovePanelListener (&owner);
        owner.networkViewPanel->XremoveNetworkViewListener (&owner);
        owner.removeChildComponent (owner.networkViewPanel.get());
        owner.networkViewPanel.reset();
    }

    xrecordStep (Console::C_stepNetworkViewPanel);

    // The open branches of the library trees go into the settings saved below.
    if (owner.componentSelectionPanel != nullptr)
    {
        if (auto* palette = owner.componentSelectionPanel->XgetPalette())
            palette->XstoreTreeStates();

        owner.componentSelectionPanel->XremoveResizeListener (&owner);
        owner.removeChildComponent (owner.componentSelectionPanel);
        owner.componentSelectionPanel = nullptr;
    }

    XComponentSelectionPanel::XdeleteInstance();

    if (owner.propertyPanel != nullptr)
    {
        owner.propertyPanel->XremoveResizeListener (&owner);
        owner.removeChildComponent (owner.propertyPanel);
        owner.propertyPanel = nullptr;
    }

    XObjectPropertyPanel::XdeleteInstance();
    XdeleteConsoleDeviceDialogs();
    xrecordStep (Console::C_stepSidePanels);

    XProxyShutdown::XdeleteManagers();
    xrecordStep (Console::C_stepProxyManagers);

    // The timer first, so no tick hands the reaper another thread; then the
    // reaper stops whatever is still queued.
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    xrecordStep (Console::C_stepNetworkTimer);

    XdeleteConsoleDialogs();
    xrecordStep (Console::C_stepDialogs);

    // The last save is this one, with everything the run changed; no
    // background save may still be writing once it returns.
    settings.XwaitForBackgroundSave();
    settings.XsaveSystemXML();
    xrecordStep (Console::C_stepSaveSettings);

    settings.systemDevice.reset();

    // The look-and-feel objects are deleted here, so no component may still
    // use them as the default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    settings.lookAndFeel.reset();
    settings.glivenLookAndFeel.reset();
    settings.glivenSmallLabelLookAndFeel.reset();
    settings.glivenMediumLabelLookAndFeel.reset();
    settings.glivenLargeLabelLookAndFeel.reset();

    XDefinitionLibraryManager::XcleanupLibraries();
    XLuaDeviceDriverDefinition::C_nameChecker.XclearNames();
    XLuaDeviceDriverDefinition::C_descriptionChecker.XclearNames();
    xrecordStep (Console::C_stepLibraries);

    delete XMouseMoveEventFilter::C_Singleton;
    XMouseMoveEventFilter::C_Singleton = nullptr;
    xrecordStep (Console::C_stepDragFilter);

    XLogger::Xlog (XLOG_INFO, "Console->~Console: Exiting Console Application");
    xrecordStep (Console::C_stepExitLog);

    for (auto* button : { owner.networkViewButton.get(), owner.projectViewButton.get(), owner.danteViewButton.get(), owner.stopCaptureButton.get() })
        if (button != nullptr)
            button->removeListener (&owner);

    // The panels go before the project and the driver they show.
    owner.projectEditorPanel.reset();
    owner.projectEditor.reset();
    owner.luaDriverEditor->luaDriverEditorPanel.reset();
    owner.project.reset();
    owner.luaDriverEditor->luaDriverContainer.reset();

    // Last: every view that drew with the shared shapes and images has gone.
    XGUIConstant::XreleaseConstant();
}

//==============================================================================
void XdeleteConsoleDeviceDialogs()
{
    XConsoleWanDeviceDialog::XdeleteInstance();
    XDanteDeviceSetupDialog::XdeleteInstance();
    // Its screens leave their bridge's lists while the devices still live.
    XQB770DeviceSetupDialog::XdeleteInstance();
}

void XdeleteConsoleDialogs()
{
    XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
    XConsoleGoOnlineDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
    XConsoleStartUpDialog::XdeleteInstance();
    XConsoleRegionSetupDialog::XdeleteInstance();
    XConsoleLanguageSetupDialog::XdeleteInstance();
    XAboutDialog::XdeleteInstance();
    XConsoleLuaDriverBuilderDialog::XdeleteInstance();
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XConsoleDocumentDataDialog::XdeleteInstance();
    XConsolePresetManagerDialog::XdeleteInstance();
    XConsolePresetDetailDialog::XdeleteInstance();
    XConsoleNewPresetDialog::XdeleteInstance();
    XConsolePreferenceDialog::XdeleteInstance();
    XDeviceSetupDialog::XdeleteInstance();
    XNetworkInterfaceSelectionDialog::XdeleteInstance();
    XDeviceForceDanteSetupDialog::XdeleteInstance();
    XDeviceWithDanteSetupDialog::XdeleteInstance();
    XConsoleProjectPasswordDialog::XdeleteInstance();
    XConsoleDesignTemplateSelectionDialog::XdeleteInstance();

    // The report dialogs hold pointers into the project: emptied before they go.
    if (XConsoleProjectPrintDialog::C_PrintScreen != nullptr)
        XConsoleProjectPrintDialog::C_PrintScreen->XdeActivateScreen();

    if (XConsoleBOMDialog::C_BOMScreen != nullptr)
        XConsoleBOMDialog::C_BOMScreen->XclearScreen();

    XConsoleProjectPrintDialog::XdeleteInstance();
    XConsoleBOMDialog::XdeleteInstance();
    XConsole3rdPartyControlManagerDialog::XdeleteInstance();
    XConsole3rdPartyControlConfigDialog::XdeleteInstance();
    XAsyncUserInputDialog::XdeleteInstance();
    XAsyncControlPageSizeDialog::XdeleteInstance();
    XAsyncCANPanelConfigDialog::XdeleteInstance();
    XUserInfoDisplayDialog::XdeleteInstance();
}
