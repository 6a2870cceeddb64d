#pragma once

#include "XEditorPanel.h"

#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDeviceSeam.h>

#include <mutex>

class XBaseEditor;
class XProjectEditor;
class XPelmorControlDevice;

//==============================================================================
/**
    The framed panel of the project view: the project title bar (save, preset
    box, tile and untile, the online toggle) over the project's editor, and the
    child windows opened inside it. It tiles and untiles those windows, follows
    the project's presets, and takes the project online and back:

    - the toggle marks the panel online, covers the side panels and shows the
      preparation label and progress bar; 200 ms later the project is saved
      (when the user wants), compiled and checked (firmware, passwords, Dante
      sampling rates), and the go-online dialog asks what to load;
    - on Ok the windows go into operate mode, the project backup archive is
      rewritten and every chosen device is loaded; the panel then waits, with
      no time-out, until each loaded box reports ready, runs the devices'
      post-processing and starts the periodic read;
    - going back offline may first read the boxes' run-time values back into
      the project and have the panel's listeners save it (Save), or not
      (Discard).

    States: offline design, preparing, choosing, loading, live (see the
    flags). The boxes' reports arrive on the message thread; the monitored
    list is guarded by a recursive lock all the same, since a load started
    under the lock may report back at once.

    Message thread only.
*/
class XProjectEditorPanel : public XEditorPanel,
                            public XPhysicalDeviceStatusListener,
                            public XProjectPresetContainerListener,
                            public XProject3rdPartyConfigListener,
                            public XModalDialogResultListener,
                            private juce::Timer
{
public:
    /** A top-level panel in design mode with the project title bar. */
    XProjectEditorPanel();
    ~XProjectEditorPanel() override;

    //==============================================================================
    /** Installs the project editor (not owned; null removes it): its canvas
        fills the content, its requests for child windows reach this panel,
        and the panel follows the project's presets and third-party
        configuration. */
    void XsetEditor (XBaseEditor* editor) override;

    /** The project the hosted editor shows, or null. */
    XProjectContainer* XgetProjectContainer() const;

    bool XhasPanelListener (XPanelListener* listener) const;
    const juce::String& XgetPanelName() const noexcept          { return panelName; }
    /** Sets the shown title (and keeps it for XgetPanelName). */
    void XsetPanelName (const juce::String& name);

    /** The save button of the title bar (KavrelTitleBarButtons 1). */
    void XshowSaveButton();
    void XhideSaveButton();
    bool XisSaveButtonShown() const noexcept                    { return saveButtonShown; }

    XProjectTitleBar& XgetProjectTitleBar() const;

    //==============================================================================
    /** @name Child windows
        The windows the project editor opens (XEditorPanel), tiled side by side
        and back by the title bar's tile and untile buttons. */
    /** @{ */
    int XgetOpenChildWindowCount() const noexcept               { return openChildWindowCount; }
    bool XisChildWindowsTiled() const noexcept                  { return tileMode; }

    /** Shows tile (4) or untile (5) as the windows allow. */
    void XrefreshTileButtons();
    /** @} */

    //==============================================================================
    /** @name Going online */
    /** @{ */
    /** Switches to online (true) or back to design mode; ask allows the
        question about the boxes' run-time values on the way back. Values read
        back leave the project modified, and the panel's listeners are asked
        to save it (XpanelSaveHandler). Still online afterwards when the user
        cancelled or a read-back failed. */
    void xgoOnline (bool online, bool ask);

    /** Compiles and checks the project and opens the go-online dialog; false
        when going online failed or was cancelled before the dialog. */
    bool xprojectGoOnline();

    /** Stops waiting for the loaded boxes. */
    void xstopMonitorDevieList();

    bool XisOnline() const noexcept                             { return onlineFlag; }
    bool XisOnlineReady() const noexcept                        { return onlineReady; }
    bool XisMonitoring() const;
    bool XisPreparing() const noexcept                          { return isTimerRunning(); }
    double XgetProgressValue() const noexcept                   { return progressValue; }
    juce::Array<XPhysicalDevice*> XgetMonitoredDevices() const;
    const XGoOnlineRecord& XgetGoOnlineRecord() const noexcept  { return record; }
    juce::Label& XgetPreparationLabel() noexcept                { return preparationLabel; }
    juce::ProgressBar& XgetProgressBar() noexcept               { return *progressBar; }

    /** Rebuilds what a Pelmor control device tells its box about the DSP
        devices its controls drive: the physical id of every maker DSP
        parameter bound to a control (kind 1) on its panels, once each in the
        order met, and for each the netlist hash of the first Pelmor DSP device
        of rows bound to a box of that id (an unbound device counts as id 0),
        empty when none is or it has no compiled netlist. */
    static void XrebuildAssociatedDSPLists (XPelmorControlDevice& control, const juce::Array<XBaseDevice*>& rows);

    /** The dialog id of the go-online dialog. */
    static constexpr int C_goOnlineDialogId = 1;
    /** The delay between the toggle and the compile, in ms. */
    static constexpr int C_preparationDelayMs = 200;
    /** The project backup archive in the data folder, and its one entry. */
    static const char* const C_backupArchiveName;       ///< "TempProjectXML.zip"
    static const char* const C_backupEntryName;         ///< "zipFile.zip"
    /** The largest project file the backup takes (the project's own limit
        applies first). */
    static constexpr juce::int64 C_backupSizeLimit = 52480000;

    /** Writes the backup archive of projectFile to archive through a
        temporary file that is checked before it replaces archive. An archive
        already there is deleted first, also when no new one is written.
        False when nothing was written. */
    static bool XwriteBackupArchive (const juce::File& projectFile, const juce::File& archive);
    /** @} */

    //==============================================================================
    void XtitleButtonActionHandler (int buttonId) override;
    void XtitleComboBoxActionHandler (int itemId) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** A child window was closed: hidden, and counted closed. */
    void XpanelCloseHandler (juce::Component* component) override;

    /** The editor panel's answer, then the tile buttons follow the open windows. */
    void XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer* container, int flag) override;
    void XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent* module) override;
    void XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent* module) override;
    void XeditDSPMicPreParameterRequest (unsigned short id, juce::String& name, XDSPModuleComponent* card,
                                         XDSPModuleComponent* first, XDSPModuleComponent* second) override;
    void XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent* module) override;
    void XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) override;
    void XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice* device, juce::String& name, XDSPModuleComponent* module) override;

    void XdeviceReadyStatusChangedHandler (XPhysicalDevice*, int) override;
    void XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*) override;
    void XdeviceDestroyedHandler (XPhysicalDevice* device) override;
    void XpresetModified (XBaseObject* container) override;
    void X3rdPartyConfigModified() override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

    void XsetContentModified() override;

private:
    void timerCallback() override;

    void xtile();
    void xuntile();
    juce::Array<XBaseTitleBarPanel*> xvisibleChildWindows (bool tiledOnes) const;
    void xclearDeviceMonitorList();
    void xstartMonitorDevieList();
    void xcheckMonitoredDeviceReady();

    /** A monitored box whose load failed for good: the loads end, the
        failure is logged and shown, and the project goes back offline.
        False, and nothing done, when there is none. */
    bool xfinishFailedLoads();
    void xremovePreparationDisplay();
    void xshowPreparationDisplay();
    bool xcheckDevices (juce::String& error, KavrelResultStatus& status);
    void xloadDevices (XProjectContainer& project, juce::String& error, KavrelResultStatus& status, bool& failed);
    void xsetPanelOperatingModeAll (KavrelGUIOperatingMode mode);
    /** The mode label and button, the title bar's colour and the side panels'
        notice show the project online or in design mode. */
    void xshowModeLook (bool online);
    /** The preset list and the blocks' highlights show the design's own
        preset (the last chosen offline). */
    void xshowDesignPreset();
    void xhandOnTitleButton (int button);
    void xleaveProject();

    XProjectContainer* followedProject = nullptr;   ///< whose lists the panel joined
    juce::String panelName;
    bool saveButtonShown = false;

    mutable std::recursive_mutex monitorLock;
    bool onlineFlag = false;
    bool onlineReady = false;
    bool monitoring = false;
    juce::Label preparationLabel;
    juce::Array<XPhysicalDevice*> monitoredDevices;  ///< not owned
    double progressValue = 0.0;
    std::unique_ptr<juce::ProgressBar> progressBar;
    XGoOnlineRecord record;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectEditorPanel)
};
