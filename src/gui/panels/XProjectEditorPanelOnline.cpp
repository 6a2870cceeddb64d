/*
 * Takes the project from design mode to running on its boxes and back, driven by a flag, a timer,
 * a dialog and status reports. xgoOnline sets the flag and starts the timer; timerCallback then
 * runs xprojectGoOnline, which saves if needed, compiles and checks. The dialog's answer arrives
 * in XmodalDialogResultCallback, which pushes the designs and starts monitoring. Status reports
 * re-examine the monitored list until every box is ready or one has failed for good. The go-online
 * record carries the compile's results to the dialog and the loads. A failure or cancel on the way
 * up leads back through xgoOnline (false, false).
 */
#include "XProjectEditorPanel.h"

#include "XGoOnlineServices.h"
#include "XTopLevelSidePanel.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XBackupArchive.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/devices/pelmor/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XControlPanelContainer.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <model/devices/ostrevin/XOstrevinBaseDevice.h>
#include <model/logic/XCTLCompilableComponent.h>

const char* const XProjectEditorPanel::C_backupArchiveName = "TempProjectXML.zip";
const char* const XProjectEditorPanel::C_backupEntryName = "zipFile.zip";

namespace
{
    // Mask 8, tested against XgetIdentityStatusFlags. The progress mask below belongs to a
    // different word, XgetIdentityLocalStatusFlags, so the two must not be combined.
    constexpr int xProjectEditorPanelStatusFirmwareMismatch = 1 << 3;
    constexpr int xProjectEditorPanelStatusLocalProgress = 1 << 0;

    void xProjectEditorPanelShowOnlineError (const juce::String& error)
    {
        // The heading, then the error it asks to fix, as the offline one
        // reads; the text's own leading blank lines would stand above it.
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_ERROR_SETTING_PROJECT_ONLINE_PLEASE_FIX).trimStart() + error);
    }

    void xProjectEditorPanelShowOfflineError (const juce::String& error)
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_ERROR_SETTING_PROJECT_OFFLINE_PLEASE_FIX) + error);
    }

    /** True for a box whose load, once failed, stays failed: the panels and
        the site manager of the older line take their files once per push and
        report the end of it. Other boxes may report a failure on the way and
        come back ready by themselves, so they are still awaited. */
    bool xProjectEditorPanelLoadFailureIsFinal (XPhysicalDevice& box)
    {
        const auto kind = box.XgetProxyClass();
        return box.XgetProxyReadyStatus() == XDEVICE_LOAD_FAILED
            && (kind == KavrelProxyClass::ostrevinSiteManager || kind == KavrelProxyClass::ostrevinPC
                || kind == KavrelProxyClass::ostrevinTouch);
    }

    /** The device takes part in the checks: mappable, bound and online. */
    XPhysicalDevice* xProjectEditorPanelCheckedBox (XBaseDevice& device)
    {
        // The id and the pointer are tested separately, since a device can carry a mapped id while
        // no box is attached. A device dropped here is left out of the firmware, password and
        // sampling rate checks alike.
        if (! device.XisSupportConfigMapping() || device.mappedDeviceID == 0 || device.mappedPhysicalDevice == nullptr
            || ! device.XisOnline())
            return nullptr;

        return device.mappedPhysicalDevice;
    }
}

//==============================================================================
bool XProjectEditorPanel::XisMonitoring() const
{
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);
    return monitoring;
}

juce::Array<XPhysicalDevice*> XProjectEditorPanel::XgetMonitoredDevices() const
{
    // The caller gets a copy taken under the lock, so it can walk the list while the panel changes
    // its own. The boxes pointed to are still not owned.
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);
    return monitoredDevices;
}

void XProjectEditorPanel::xshowPreparationDisplay()
{
    progressValue = 0.0;
    // The text is set anew on each start because the Ok branch of the dialog callback may have
    // replaced it with one that also names the backup target.
    preparationLabel.setText (XLabelText::XgetText (XLABEL_PREPARING_TO_GO_ONLINE_WITH_HARDWARE), juce::dontSendNotification);
    addAndMakeVisible (preparationLabel);

    if (progressBar != nullptr)
        addAndMakeVisible (*progressBar);

    // Adding a child does not lay the panel out again, so the layout is run by hand.
    resized();
}

// Several paths call this one after the other, for example a stop of the monitoring followed by
// the end of the ready check. Removing a component that is no longer a child does nothing, so the
// repeats are harmless.
void XProjectEditorPanel::xremovePreparationDisplay()
{
    removeChildComponent (&preparationLabel);

    if (progressBar != nullptr)
        removeChildComponent (progressBar.get());
}

// The title bar colour is taken from onlineFlag and not from mode, so callers must have updated
// the flag before they come here.
void XProjectEditorPanel::xsetPanelOperatingModeAll (KavrelGUIOperatingMode mode)
{
    // The editor and every child window follow, each with its own device.
    XsetPanelOperatingMode (mode, 0, nullptr);

    // The project bar keeps the project's own colours.
    XgetProjectTitleBar().XsetTitleBarColour (onlineFlag ? XGUIConstant::C_editorProjectOnlineTitleBarColour
                                                          : XGUIConstant::C_editorProjectTitleBarColour);
}

//==============================================================================
void XProjectEditorPanel::xgoOnline (bool online, bool ask)
{
    // A request for the current mode ends here with a log entry. That is why callers that only
    // want to be sure of being offline test onlineFlag first.
    if (online == onlineFlag)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XProjectEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :")
                                       + (onlineFlag ? "Online" : "Offline"));
        return;
    }

    auto* services = XGoOnlineServices::XgetServices();
    auto* project = XgetProjectContainer();
    bool readBack = false;

    if (online)
    {
        if (XisMonitoring())
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_ALREADY_TRYING_TO_PUT_PROJECT_ONLINE));
            xstopMonitorDevieList();
            return;
        }

        // The compile runs from the timer so that this call can return and the message loop can
        // paint the preparation display first. onlineFlag is set further down in this same call,
        // before the callback can run on the message thread, and the callback depends on it.
        startTimer (C_preparationDelayMs);
    }
    else
    {
        // Every way offline ends a pending preparation step.
        stopTimer();

        if (XisMonitoring())
        {
            // The boxes go on loading by themselves; nothing is read back.
            xstopMonitorDevieList();
        }
        else if (ask)
        {
            // The answers count in label order: 0 is Save, 1 is Discard and 2 is Cancel. Cancel
            // returns before onlineFlag changes, so the panel stays online.
            const int choice = XMessageBox::XshowThreeChoiceMessage (XLiteral::XgetText (XLITERAL_DO_YOU_WISH_TO_SAVE_THE),
                                                                     XLABEL_SAVE, XLABEL_DISCARD, XLABEL_CANCEL_80);
            if (choice == 2)
                return;

            readBack = choice == 0;
        }

        // Must come after the monitoring was stopped above, because the list refuses to be cleared
        // while it is being monitored.
        xclearDeviceMonitorList();

        // A panel that hosts no editor has loaded nothing and has nothing to
        // read back: it just goes back. One whose editor shows no project
        // cannot tell.
        if (project == nullptr && editor != nullptr)
        {
            xProjectEditorPanelShowOfflineError ("\n" + XLiteral::XgetText (XLITERAL_CANNOT_LOCATE_PROJECT_PLEASE_RETRY));
            return;
        }

        // The values are read while the boxes still run their loaded designs,
        // before any service is stopped: a failure leaves the panel live.
        if (readBack && project != nullptr)
        {
            juce::String error;
            KavrelResultStatus status = XRESULT_OK;
            bool failed = false, anyRead = false;

            for (auto* child : project->children)
            {
                auto* device = dynamic_cast<XBaseDevice*> (child);

                // A device that is not online has no run-time values to fetch, and its design
                // values stay as they are.
                if (device == nullptr || ! device->XisOnline())
                    continue;

                anyRead = true;

                // A failure does not end the loop: the remaining devices are still read, and the
                // failure is reported once after all of them.
                if (! device->XretreveDataFromPhysicalDevice (status, error))
                    failed = true;

                if (device->XisPelmorDSPDevice() && device->XgetProjectRole (XPROJECT_OPTION_CONTROLLER)
                    && project->controlSchematic != nullptr)
                {
                    // The control logic lives in the project's schematic and not under the device,
                    // so its blocks refresh their current values separately, for the id of the DSP
                    // device that acts as controller.
                    for (auto* block : project->controlSchematic->children)
                        if (auto* logic = dynamic_cast<XCTLCompilableComponent*> (block))
                            logic->xreGenerateCurrentValueList (false, true, (juce::uint64) device->mappedDeviceID);
                }
            }

            // Comes before the failure test because devices read successfully may already have
            // changed the project, even when another one failed.
            if (anyRead)
                project->XpropagateParentModifiedState (true);

            if (failed)
            {
                xProjectEditorPanelShowOfflineError (error);
                return;
            }
        }

        if (services != nullptr)
        {
            services->XclearAllGenericProtocolProcessing();
            services->XclearAllLuaDeviceDriverProcessing();
        }
    }

    if (services != nullptr)
    {
        // Done in both directions. On the way up the periodic read stays off through compile and
        // load, and xcheckMonitoredDeviceReady turns it on once the post-processing has succeeded.
        services->XsetDSPPeriodicRead (false, XGoOnlineServices::XperiodicReadCountdown (
                                                  XSystemSetting::XgetSettings().thirdPartyPeriodicRead));
        services->XdeactivateThirdPartyConnections();
    }

    xremovePreparationDisplay();
    onlineReady = false;
    // Set before the look is changed, since xsetPanelOperatingModeAll picks its colour from it.
    // The early returns above leave it untouched, which is how a cancelled or failed way offline
    // keeps the panel online.
    onlineFlag = online;
    XsetPanelSelected (nullptr);

    // On the way online the project still is in design mode while it is
    // saved, compiled and its devices are chosen: it shows online only once
    // the loads start (the dialog's Ok), and nothing has changed when the
    // user stops on the way.
    if (online)
    {
        xshowPreparationDisplay();
        return;
    }

    xsetPanelOperatingModeAll (XGUI_MODE_EDIT);
    xshowModeLook (false);

    // Without the read-back the modules show the design's own values again,
    // and the preset list the design's preset, not the one the devices ran.
    if (! readBack)
        xshowDesignPreset();

    // The question offered to save the values "to the project file": they go
    // there now, as the title bar's save button would write them, and not
    // only into the project in memory that a close without a question drops.
    if (readBack && project != nullptr && project->modified)
        xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });
}

void XProjectEditorPanel::xshowDesignPreset()
{
    auto* project = XgetProjectContainer();

    if (project == nullptr || project->presetContainer == nullptr)
        return;

    // Numbers above 200 are shown as 200: a stored 250 gives 200, while 12 stays 12.
    const auto preset = (unsigned short) juce::jmin<int> (project->presetContainer->lastOfflinePreset, 200);
    XsetPanelComponentPresetHighlightState (preset);
    XgetProjectTitleBar().XshowActivePreset (preset);
}

// Changes appearance only. The flags and the operating mode of the editor and child windows are
// set elsewhere, so this goes together with xsetPanelOperatingModeAll.
void XProjectEditorPanel::xshowModeLook (bool online)
{
    XgetProjectTitleBar().XsetOnlineState (online);
    XComponentSelectionPanel::XgetInstance()->XsetOnlineState (online);
    XObjectPropertyPanel::XgetInstance()->XsetOnlineState (online);
    XgetProjectTitleBar().XsetTitleBarColour (online ? XGUIConstant::C_editorProjectOnlineTitleBarColour
                                                     : XGUIConstant::C_editorProjectTitleBarColour);
    XgetProjectTitleBar().repaint();
}

void XProjectEditorPanel::timerCallback()
{
    // A juce timer repeats until stopped, so without this the compile would be started again every
    // 200 ms. It also ends the state that XisPreparing reports.
    stopTimer();

    // A way offline may have overtaken the step.
    if (! onlineFlag)
        return;

    if (! xprojectGoOnline())
        xgoOnline (false, false);
}

//==============================================================================
bool XProjectEditorPanel::xcheckDevices (juce::String& error, KavrelResultStatus& status)
{
    // The project is used without a null test, so the caller has to make sure there is one, as
    // xprojectGoOnline does. The loop goes through all devices instead of stopping at the first
    // refusal, so that one message lists everything to put right.
    auto* project = XgetProjectContainer();
    bool refused = false;
    bool rateMismatch = false;
    juce::uint64 firstRate = 0;
    juce::String rates;

    for (auto* child : project->children)
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        auto* box = device != nullptr ? xProjectEditorPanelCheckedBox (*device) : nullptr;

        if (box == nullptr)
            continue;

        const bool pelmor = dynamic_cast<XPelmorBaseDevice*> (device) != nullptr;
        const bool ostrevin = dynamic_cast<XOstrevinBaseDevice*> (device) != nullptr;

        if (pelmor || ostrevin)
        {
            const bool family = box->XisMakerFamilyDevice() && box->XhasProxy();
            // There are two ways to pass: a maker box with a proxy whose mismatch bit is clear, or
            // a Pelmor device on a Dante box, for which the bit is not read. Flags of 9 contain
            // the mask 8 and fail on the first way; flags of 1 pass. An Ostrevin device has only
            // the first way, so a box without a proxy is refused as a mismatch.
            const bool firmwareFine = (family && (box->XgetIdentityStatusFlags() & xProjectEditorPanelStatusFirmwareMismatch) == 0)
                                       || (pelmor && box->XisDantePhysicalDevice());

            if (! firmwareFine)
            {
                error << "\n" << XLiteral::XgetText (XLITERAL_DEVICE) << box->XgetIdentityName()
                      << XLiteral::XgetText (XLITERAL_HAS_DETECTED_A_FIRMWARE_MISMATCH_PLEASE);
                status = XRESULT_ERROR;
                refused = true;
            }

            // Independent of the firmware test, so one box can add both lines to the error text.
            if (family && box->XisDeviceHasPassword() && ! box->XisDevicePasswordValid())
            {
                error << "\n" << XLiteral::XgetText (XLITERAL_DEVICE) << box->XgetIdentityName()
                      << XLiteral::XgetText (XLITERAL_IS_PASSWORD_PROTECTED_BEFORE_LOADING_THE);
                status = XRESULT_ERROR;
                refused = true;
            }
        }

        if (box->XisDanteCapable())
        {
            const auto rate = box->XgetDanteDeviceSRate();

            // Every rate is compared with the first one reported: a box that
            // reports none in between does not reset the comparison.
            if (rate != 0 && firstRate != 0 && rate != firstRate)
                rateMismatch = true;

            // Stays 0 until a box reports a rate. With 48000, 0 and 44100 the first sets 48000,
            // the second is not compared, and the third differs and raises the mismatch. The text
            // lists all three, the 0 included.
            if (firstRate == 0)
                firstRate = rate;

            rates << "\n" << box->XgetIdentityName() << XLiteral::XgetText (XLITERAL_SAMPLING_RATE)
                  << juce::String ((juce::int64) rate);
        }
    }

    if (rateMismatch)
    {
        error << "\n" << XLiteral::XgetText (XLITERAL_DANTE_SYSTEM_SAMPLING_RATE_NOT_MATCH) << rates;

        // An error found earlier keeps its higher status. The rate mismatch still refuses the
        // project either way, because the result rests on refused and not on status.
        if (status == XRESULT_OK)
            status = XRESULT_WARNING;

        refused = true;
    }

    return ! refused;
}

// True means only that the dialog was put up. Nothing is loaded yet, and the rest follows in
// XmodalDialogResultCallback. On false the caller, timerCallback, switches the panel back offline.
bool XProjectEditorPanel::xprojectGoOnline()
{
    juce::String error;
    KavrelResultStatus status = XRESULT_OK;

    if (dynamic_cast<XProjectEditor*> (editor) == nullptr)
        return false;

    auto* project = XgetProjectContainer();

    if (project != nullptr && project->modified)
    {
        if (! XMessageBox::XshowYesCancelMessage (XLiteral::XgetText (XLITERAL_DO_YOU_WISH_TO_SAVE_NEW)))
            return false;

        juce::Component::SafePointer<XProjectEditorPanel> self (this);
        xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });

        if (self == nullptr)
            return false;
    }

    record.XclearRecord();

    if (project == nullptr)
        return false;

    // The arrays of the record run in parallel: entry i of devices, online, connect, kinds and
    // load describes the same device. xloadDevices relies on that, so entries must not be added to
    // or removed from one of them alone.
    if (! project->xcompileProject (record.devices, record.deviceNames, record.mapped, record.physicalNames,
                                    record.online, record.connect, record.kinds, record.load, record.backupMaster,
                                    record.infoText, record.backupWanted, error, status))
    {
        xProjectEditorPanelShowOnlineError (error);
        return false;
    }

    if (! xcheckDevices (error, status))
    {
        xProjectEditorPanelShowOnlineError (error);
        return false;
    }

    // Joined for this one dialog. The callback takes the panel off again first thing, so each
    // opening has to join anew.
    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XConsoleGoOnlineDialog::XgetInstance();

    if (auto* screen = XConsoleGoOnlineDialog::C_onlineScreen)
        screen->XsetDeviceList (record);

    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_LOAD_DESIGN_TO_DEVICE_S), true, false,
                                       C_goOnlineDialogId);
    return true;
}

//==============================================================================
bool XProjectEditorPanel::XwriteBackupArchive (const juce::File& projectFile, const juce::File& archive)
{
    return XBackupArchive::XwriteArchive (projectFile, archive, C_backupEntryName, C_backupSizeLimit);
}

// The two lists stay parallel. Parameters with the ids 7, 9, 7 and 0 give dspDevices 7, 9, 0. If
// the rows hold a compiled DSP device on box 9 and a compiled unbound one, dspHashes becomes an
// empty text, the hash of the first and the hash of the second.
void XProjectEditorPanel::XrebuildAssociatedDSPLists (XPelmorControlDevice& control, const juce::Array<XBaseDevice*>& rows)
{
    // Both lists are emptied together, since a hash left over from an earlier run would shift all
    // later hashes against their ids.
    control.dspDevices.clearQuick();
    control.dspHashes.clearQuick();

    for (auto* child : control.children)
    {
        auto* panel = dynamic_cast<XControlPanelContainer*> (child);

        if (panel == nullptr)
            continue;

        for (auto* element : panel->children)
        {
            auto* widget = dynamic_cast<XControlBaseComponent*> (element);

            if (widget == nullptr || widget->controlKind != 1)
                continue;

            for (auto* parameter : widget->parameterIDs)
                if (auto* maker = dynamic_cast<XDSPKavrelParameterID*> (parameter))
                    control.dspDevices.addIfNotAlreadyThere ((juce::int64) maker->XgetDevicePhysicalID());
        }
    }

    // An entry is added for each id, even without a matching row, to keep the positions equal.
    for (auto id : control.dspDevices)
    {
        juce::String hash;

        for (auto* row : rows)
        {
            auto* dsp = dynamic_cast<XPelmorDSPDevice*> (row);

            if (dsp == nullptr)
                continue;

            const auto* box = dsp->mappedPhysicalDevice;
            const juce::int64 boxID = box != nullptr ? box->XgetIdentityID() : 0;

            if (boxID == id)
            {
                if (dsp->netlistImage != nullptr)
                    hash = dsp->netlistImage->XgetHash();

                // The first match decides even when it has no netlist; a later row for the same
                // box is not consulted.
                break;
            }
        }

        control.dspHashes.add (hash);
    }
}

void XProjectEditorPanel::xloadDevices (XProjectContainer& project, juce::String& error, KavrelResultStatus& status,
                                        bool& failed)
{
    juce::ignoreUnused (project, status);

    for (int i = 0; i < record.devices.size(); ++i)
    {
        auto* device = record.devices.getUnchecked (i);

        if (device == nullptr)
            continue;

        // The control boxes come first in the record: their lists go out with their own loads.
        if (auto* control = dynamic_cast<XPelmorControlDevice*> (device))
            XrebuildAssociatedDSPLists (*control, record.devices);

        const bool connect = record.connect[i];
        const bool online = record.online[i];
        // kinds may be shorter than devices; a missing entry counts as not compared.
        const auto kind = juce::isPositiveAndBelow (i, record.kinds.size()) ? record.kinds.getUnchecked (i)
                                                                            : XNETLIST_NOT_COMPARED;

        // A device the user did not choose to connect is skipped. A chosen one must be online,
        // unless its kind is XNETLIST_CONTROL_IP, which is pushed while offline too. The load
        // choice is not tested here but handed to the push. One failed push does not keep the
        // remaining devices from being pushed.
        if (connect && (online || kind == XNETLIST_CONTROL_IP))
            if (! device->XpushProjectToPhysicalDevice (monitoredDevices, record.load[i], record.skipDante, error))
                failed = true;
    }
}

void XProjectEditorPanel::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    if (dialogId != C_goOnlineDialogId)
        return;

    // Held while the loads are started. The list methods and the ready check called below take the
    // same lock again on this thread, which works only because it is recursive; a plain mutex
    // would block forever.
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);
    xclearDeviceMonitorList();

    // Cancel, the window's close button and anything but Ok load nothing.
    if (result != XConsoleGoOnlineDialog::C_okResult)
    {
        // The screen was handed this panel's record when the dialog was opened, so it is told to
        // let go of it when nothing is going to be loaded.
        if (auto* screen = XConsoleGoOnlineDialog::C_onlineScreen)
            screen->XdetachRecord (&record);

        if (onlineFlag)
            xgoOnline (false, false);

        return;
    }

    auto* project = XgetProjectContainer();

    // Without its project nothing can be loaded; the panel does not stay in
    // a state the toggle ignores.
    if (project == nullptr)
    {
        if (onlineFlag)
            xgoOnline (false, false);

        return;
    }

    juce::String error;
    KavrelResultStatus status = XRESULT_OK;
    // Reached with onlineFlag already set by xgoOnline, so the title bar turns to the online
    // colour here. This is the first visible change of mode.
    xsetPanelOperatingModeAll (XGUI_MODE_OPERATE);
    xshowModeLook (true);

    if (project->filePath.isNotEmpty())
    {
        const auto archive = XSystemSetting::XgetSettings().XgetDataFile (C_backupArchiveName);
        juce::String limitMessage;

        // The compression runs beside the compile and the dialog; the
        // devices' pushes wait for it before they send the archive.
        if (project->XcheckProjectBackupFileSizeLimit (limitMessage))
        {
            XBackupArchive::XstartWriting (juce::File (project->filePath), archive, C_backupEntryName, C_backupSizeLimit);

            // Only now is the backup on its way to its device.
            if (record.backupTarget.isNotEmpty())
                preparationLabel.setText (XLabelText::XgetText (XLABEL_PREPARING_TO_GO_ONLINE_WITH_HARDWARE) + "\n\n"
                                            + XLiteral::XgetText (XLITERAL_SAVING_PROJECT_BACKUP_FILE_TO_DEVICE) + record.backupTarget,
                                          juce::dontSendNotification);
        }
        else
        {
            // An archive still being written is waited for first, as the write could otherwise put
            // the file back after the delete. A project over the limit thus leaves no older
            // archive behind that could pass for its backup.
            XBackupArchive::XwaitUntilWritten (-1);

            if (archive.existsAsFile())
                archive.deleteFile();
        }
    }

    bool failed = false;
    // monitoredDevices was emptied above and is passed to each push; what it holds after this call
    // is the set of boxes waited for.
    xloadDevices (*project, error, status, failed);

    if (! failed)
    {
        XsynchronizePanel3rdPartyControlDataFromNetwork();
        xstartMonitorDevieList();
        // The check is run once by hand because no report may be coming: the pushes may have put
        // no box on the list, or all boxes may have become ready before the panel joined their
        // listeners.
        XdeviceReadyStatusChangedHandler (nullptr, XDEVICE_LOADING);
        return;
    }

    XMessageBox::XshowWarningMessage (error);
    xgoOnline (false, false);
}

//==============================================================================
void XProjectEditorPanel::xclearDeviceMonitorList()
{
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);

    // Stopping needs the list to find the boxes whose listeners the panel joined. Emptying it
    // first would leave the panel registered with them.
    if (monitoring)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectEditorPanel::xclearDeviceMonitorList: Monitoring in progress! Cannot clear list! Error!");
        return;
    }

    monitoredDevices.clear();
}

void XProjectEditorPanel::xstartMonitorDevieList()
{
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);

    if (monitoring)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectEditorPanel::xstartMonitorDevieList: Monitoring already started! Error!");
        return;
    }

    // Set before the listeners are joined, so that a report arriving during the loop does not find
    // the monitoring switched off.
    monitoring = true;

    for (auto* device : monitoredDevices)
        if (device != nullptr)
            device->XaddStatusListener (this);
}

// The list itself is kept, and callers that are finished with it clear it afterwards. Calling this
// without a running monitor only writes a log entry, which is why callers ask XisMonitoring first.
void XProjectEditorPanel::xstopMonitorDevieList()
{
    {
        const std::lock_guard<std::recursive_mutex> lock (monitorLock);

        if (! monitoring)
        {
            XLogger::Xlog (XLOG_ERROR, "XProjectEditorPanel::xstopMonitorDevieList: Monitoring NOT started! Error!");
            return;
        }

        for (auto* device : monitoredDevices)
            if (device != nullptr)
                device->XremoveStatusListener (this);

        monitoring = false;
    }

    xremovePreparationDisplay();
}

// Which box reported and what it reported do not matter, as every report leads to a fresh look at
// the whole list.
void XProjectEditorPanel::XdeviceReadyStatusChangedHandler (XPhysicalDevice*, int)
{
    xcheckMonitoredDeviceReady();
}

void XProjectEditorPanel::xcheckMonitoredDeviceReady()
{
    // Outside the monitor lock: the failure is shown in a message box.
    if (XisMonitoring() && xfinishFailedLoads())
        return;

    bool finishAnyway = false;

    {
        const std::lock_guard<std::recursive_mutex> lock (monitorLock);

        if (! monitoring)
        {
            XLogger::Xlog (XLOG_ERROR, "XProjectEditorPanel::xcheckMonitoredDeviceReady: Monitoring NOT started! Error!");
            finishAnyway = true;
        }
        else
        {
            // One box that is not ready ends the check, and the next report tries again. An empty
            // list passes at once, while a null entry or a box without a proxy holds it back.
            for (auto* device : monitoredDevices)
                if (device == nullptr || ! device->XhasProxy() || device->XgetProxyReadyStatus() != XDEVICE_READY)
                    return;
        }
    }

    bool postFailed = false;
    juce::String error;

    if (! finishAnyway)
    {
        KavrelResultStatus status = XRESULT_OK;

        if (auto* project = XgetProjectContainer())
        {
            for (auto* child : project->children)
            {
                auto* device = dynamic_cast<XBaseDevice*> (child);

                // Goes through every online device of the project, not only those loaded in this
                // run, and stops at the first failure.
                if (device != nullptr && device->XisOnline() && ! device->XpushProjectPostProcessing (status, error))
                {
                    postFailed = true;
                    break;
                }
            }
        }

        if (! postFailed)
            if (auto* services = XGoOnlineServices::XgetServices())
                services->XsetDSPPeriodicRead (true, XGoOnlineServices::XperiodicReadCountdown (
                                                         XSystemSetting::XgetSettings().thirdPartyPeriodicRead));
    }

    // Stop, then clear: the list cannot be emptied while the monitoring runs. The state is asked
    // again because the lock was not held by this method during the post-processing.
    if (XisMonitoring())
        xstopMonitorDevieList();

    xclearDeviceMonitorList();
    xremovePreparationDisplay();

    // A box that could not be finished is not live: say so and go back.
    if (postFailed)
    {
        xProjectEditorPanelShowOnlineError (error);

        if (onlineFlag)
            xgoOnline (false, false);

        return;
    }

    onlineReady = true;

    // The list shows what the processors run now, not what was chosen before.
    auto* project = XgetProjectContainer();
    // Without a project the maximum preset id stands in for the active one.
    const auto active = project != nullptr ? project->XgetOnlineActivePreset() : XProjectPresetContainer::C_maximumPresetID;

    if (project != nullptr && project->presetContainer != nullptr)
        project->presetContainer->lastOnlinePreset = active;

    XsetPanelComponentPresetHighlightState (active);
    XgetProjectTitleBar().XshowActivePreset (active);
}

// Works in two steps: the failed boxes are copied under the lock, and the messages and the way
// offline then use that copy, since stopping and clearing change the monitored list.
bool XProjectEditorPanel::xfinishFailedLoads()
{
    juce::Array<XPhysicalDevice*> failed;

    {
        const std::lock_guard<std::recursive_mutex> lock (monitorLock);

        for (auto* device : monitoredDevices)
            if (device != nullptr && device->XhasProxy() && xProjectEditorPanelLoadFailureIsFinal (*device))
                failed.add (device);
    }

    if (failed.isEmpty())
        return false;

    // Named as the refusal of a push names the device, by its project name.
    juce::String error;

    for (auto* box : failed)
    {
        // The box's own name is the fallback. If several devices of the record are bound to the
        // box, the last one gives the name.
        auto name = box->XgetIdentityName();

        for (auto* device : record.devices)
            if (auto* named = dynamic_cast<XNamedComponent*> (device); named != nullptr && device->mappedPhysicalDevice == box)
                name = named->compName;

        XLogger::Xlog (XLOG_ERROR, "XProjectEditorPanel::xcheckMonitoredDeviceReady: the device \"" + name
                                     + "\" did not take its load");
        error << XLiteral::XgetText (XLITERAL_ERROR_LOADING_PANEL_CONFIG_TO_DEVICE) << name << "\n";
    }

    if (XisMonitoring())
        xstopMonitorDevieList();

    xclearDeviceMonitorList();
    xremovePreparationDisplay();
    XMessageBox::XshowWarningMessage (error);

    if (onlineFlag)
        xgoOnline (false, false);

    return true;
}

// The progress is the mean over all monitored boxes, between 0 and 1. Take four boxes: one loading
// at 0.5, one loading at 0.25, one no longer loading and one without a proxy. They count 0.5,
// 0.25, 1 and 0, which gives 1.75 / 4 = 0.4375.
void XProjectEditorPanel::XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*)
{
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);

    // Also keeps the division at the end from dividing by zero.
    if (monitoredDevices.isEmpty())
    {
        // Nothing left to wait for.
        progressValue = 1.0;
        return;
    }

    double sum = 0.0;

    for (auto* device : monitoredDevices)
    {
        if (device == nullptr || ! device->XhasProxy() || ! device->XhasDeviceIdentity())
            continue;

        const bool reporting = (device->XgetIdentityLocalStatusFlags() & xProjectEditorPanelStatusLocalProgress) != 0;
        // A box counts as done unless it both flags local progress and has a load running; the
        // limit keeps an out-of-range report from pushing the mean beyond 0 to 1.
        sum += reporting && device->XisLoadInProgress() ? juce::jlimit (0.0, 1.0, device->XgetIdentityLocalProgress()) : 1.0;
    }

    progressValue = sum / monitoredDevices.size();
}

void XProjectEditorPanel::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);

    if (device == nullptr)
        return;

    device->XremoveStatusListener (this);
    // The list does not own its boxes, so each entry for this one has to go before the pointer
    // becomes invalid; later checks and the stop would otherwise follow it.
    monitoredDevices.removeAllInstancesOf (device);
}
