#pragma once

#include "XConsoleEnvironment.h"
#include <app/shell/XMenuBarLayout.h>
#include <app/downloads/XURLFileLoader.h>
#include <app/downloads/XVersionChecker.h>

#include <dante/XDanteSystemErrorListener.h>
#include <gui/modal/XModalDialog.h>
#include <gui/panels/XNetworkViewPanelListener.h>
#include <gui/panels/XPanelListener.h>
#include <gui/panels/XTopLevelPanelResizeListener.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/windows/XTooltipWindow.h>
#include <model/container/XProjectContainer.h>
#include <model/lua/XLuaDriverContainer.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class XLuaDeviceDriverDefinition;

class XConsolePrompts;
class XConsoleRecovery;
class XConsoleCaptures;
class XConsoleLuaDriverEditor;
class XConsoleProjectFiles;
class XConsoleProjectOpening;
class XConsoleStartup;
class XConsoleShutdown;
class XConsoleDownloads;
class XConsoleDanteErrors;

class XBaseObject;
class XOstrevinDeviceProxy;
class XOstrevinPhysicalDevice;
class XNetworkViewPanel;
class XDanteConnectionViewPanel;
class XComponentSelectionPanel;
class XObjectPropertyPanel;

//==============================================================================
/**
    The main controller of the application, and at the same time the main
    window's content, menu-bar model and command target.

    It owns the views and the open project, answers the menus and commands
    and routes the answers of the dialogs it shows; each other concern is a
    collaborator it builds and forwards to: the prompts (XConsolePrompts), the
    start-up on its timer (XConsoleStartup), the shut-down (XConsoleShutdown),
    the project files (XConsoleProjectFiles, XConsoleProjectOpening), the USB
    recovery procedures (XConsoleRecovery), the troubleshooting recorders
    (XConsoleCaptures), the Lua driver editor (XConsoleLuaDriverEditor), the
    downloads and version reports (XConsoleDownloads) and the Dante error
    reports (XConsoleDanteErrors).

    Message thread only, except the download, Dante error and version handlers,
    which say their thread.
*/

class Console : public XNetworkViewPanelListener,
                public XPanelListener,
                public XTopLevelPanelResizeListener,
                public XModalDialogResultListener,
                public XURLFileLoaderListener,
                public XDanteSystemErrorListener,
                public XVersionCheckerListener,
                public juce::Timer,
                public juce::Component,
                public juce::MenuBarModel,
                public juce::Button::Listener,
                public juce::ApplicationCommandTarget
{
public:
    /** environment: the platform seams, kept by reference; must outlive the Console. */
    explicit Console (const XConsoleEnvironment& environment);
    ~Console() override;

    //==============================================================================
    /** The start-up steps the timer runs. */
    enum XStartupStep : int
    {
        XSTARTUP_IDLE = 0,
        XSTARTUP_NETWORK_CHECK = 1,
        XSTARTUP_BUILD = 2,
        XSTARTUP_QUIT = 3
    };

    /** The views; before the end of start-up step 2 currentView holds the start
        choice instead (0 network view, 1 Dante view, 2 new project, 3 open). */
    enum XView : int
    {
        XVIEW_NETWORK = 0,
        XVIEW_DANTE = 1,
        XVIEW_PROJECT = 2,
        XVIEW_LUA_EDITOR = 4
    };

    /** The dialog ids the Console shows and routes. */
    enum XDialogID : int
    {
        XDIALOG_REGION = 1,
        XDIALOG_LANGUAGE = 2,
        XDIALOG_STARTUP = 3,
        XDIALOG_PREFERENCES = 4,         ///< no listener; nothing to do with the result
        XDIALOG_PRESET_MANAGER = 5,      ///< no listener; the presets change while it is open
        XDIALOG_PROJECT_INFO = 6,        ///< no listener
        XDIALOG_PROJECT_PASSWORD = 7,    ///< no listener
        XDIALOG_3RD_PARTY_MANAGER = 8,   ///< no listener; nothing to do with the result
        XDIALOG_BOM = 9,                 ///< no listener; nothing to do with the result
        XDIALOG_PRINT = 10,              ///< no listener; nothing to do with the result
        XDIALOG_MODEL_SELECTION = 11,
        XDIALOG_PORT_OSTREVIN = 12,
        XDIALOG_PORT_PELMOR = 13,
        XDIALOG_PORT_WALL_PLATE = 14,
        XDIALOG_PORT_BOOT = 15,
        XDIALOG_LUA_DRIVER_LIST = 18,
        /** The USB upgrade dialog; nobody acts on its result, and an id of
            its own keeps it from being taken for another dialog's. */
        XDIALOG_USB_UPGRADE = 19
    };

    //==============================================================================
    /** Starts the first-run chain (region, then language dialog) or, on a later
        run, the start-up steps 50 ms from now. */
    void XbeginStartup (bool firstRun);

    /** Shows the network view alone. */
    void xnetworkViewSelected();
    /** Shows the Dante view alone. */
    void xdanteViewSelected();
    /** Shows the open project with both side panels; nothing without one. */
    void xprojectViewSelected();
    /** Creates an empty project and shows it. */
    void xnewProject();
    /** Asks for a project file and opens it. */
    void xopenProject();
    /** Opens the project file at path. The file is read off the message
        thread; a read that takes longer than C_progressWindowDelayMs shows a
        progress window. The project opens unmodified. */
    void xopenProject (const juce::String& path);

    /** How long a project's reading may take before its progress window shows. */
    static constexpr int C_progressWindowDelayMs = 500;
    /** True when the application may quit; shows the shut-down label then. */
    bool XcheckAndPrepareToExitApplication();

    /** Saves the project to its file, or asks for one when it has none. True when saved. */
    bool xsaveProject();

    /** The reports need the project's file: a project never saved is saved
        first when the user agrees. False when it still has no file. */
    bool xprojectSavedForReport();

    /** The print and bill-of-materials dialogs, shown for the open project. */
    void xshowPrintDialog();
    void xshowBOMDialog();
    void xshow3rdPartyManagerDialog();
    /** Saves the project to a file the user chooses and makes it the project's file. */
    bool xsaveAsProject();
    /** Asks to save unsaved changes, closes the project and shows the network view.
        False when there is no project or the user refused. */
    bool xcloseProject();
    /** Deletes the project panel, then the project editor it shows, then the
        project, in that order (each points into the next). The palette lets
        go of the presets first. */
    void xdeleteProjectAndViews();
    /** Closes the Lua driver editor, offering to save; true when closed. */
    bool xcloseLuaDriverEditor();
    /** Saves the Lua driver being edited to its cache file and, for a custom
        driver, installs it again from there; false when none is open or the
        file cannot be written. */
    bool xsaveLuaDriver();

    /** What the Lua driver list asks of the editor. */
    enum XLuaDriverEditAction
    {
        XLUA_EDIT_DRIVER = 5,   ///< the selected driver
        XLUA_COPY_DRIVER = 6,   ///< a copy of it under the next custom id
        XLUA_NEW_DRIVER  = 7    ///< a new custom driver
    };

    /** Makes the driver container of the Lua driver editor: the selected
        driver read from its cache file (edit, copy) or a new one with its
        first page; a copy and a new driver take the next custom driver id.
        A driver file that does not read is reported to the user and nothing
        is opened. True when the editor (luaDriverEditor) holds the driver. */
    bool xopenLuaDriverContainer (XLuaDriverEditAction action, juce::uint32 driverID);

    /** The Lua driver step of opening: checks every Lua-driven device of
        the project just read, and moves a device whose custom driver is
        installed here under another id to that id when the user agrees
        (XremapQuestion), re-pointing the bindings to it. False, after a
        warning naming the missing drivers or when the user declines, and
        the project is then not to be opened. */
    bool xrenumberLuaDrivers();

    /** The question before a re-map: both ids, the installed driver's
        manufacturer and author. */
    static juce::String XremapQuestion (int projectID, int installedID, const juce::String& manufacturer,
                                        const juce::String& author);

    /** What a fatal Dante report names as its cause in the box: the report
        without a question of its own at its end, as the box asks one after
        it. A report that is nothing but a question stays whole. */
    static juce::String XdanteFailureReason (const juce::String& text);

    /** The back-up path of a project file written by another version: the
        file's path, "_", and the version text reduced to letters, digits, ".",
        "_" and "-" ("UnknownVersion" when nothing is left), so it stays a
        file name inside the project's folder. */
    static juce::File XprojectBackupFile (const juce::File& projectFile, const juce::String& version);

    /** Calls visit for each official Lua driver not in the cache that has a
        definition and a cached file name (id 0 skipped). Message thread. */
    static void xforEachMissingOfficialLuaDriver (
        const std::function<void (juce::uint32, XLuaDeviceDriverDefinition&, const juce::String&)>& visit);

    /** The notice of new official Lua drivers: message row 439 followed by the
        text note points to (a juce::String, or null), in an information box
        that does not wait. Message thread; returns null. */
    static void* XdisplayLuaDriverDialog (void* note);

    /** Opens the Lua driver list (dialog 18), reset to report action 3, driver
        0, not editable, with the console registered for its result. */
    void xstartLuaDriverDialog();

    /** Called with a step name at each step of the destructor's shut-down,
        in order; tests record it. Set before the Console is deleted. */
    std::function<void (const char* step)> shutdownRecorder;

    /** The shut-down steps the destructor runs, in this order; each is told to
        shutdownRecorder when it has run. */
    static constexpr const char* C_stepStopDownloads = "stop downloads";
    static constexpr const char* C_stepLuaDrivers = "lua drivers";
    static constexpr const char* C_stepDante = "dante";
    static constexpr const char* C_stepNetworkViewPanel = "network view panel";
    static constexpr const char* C_stepSidePanels = "side panels";
    static constexpr const char* C_stepProxyManagers = "proxy managers";
    static constexpr const char* C_stepNetworkTimer = "network timer";
    static constexpr const char* C_stepDialogs = "dialogs";
    static constexpr const char* C_stepSaveSettings = "save settings";
    static constexpr const char* C_stepLibraries = "libraries";
    static constexpr const char* C_stepDragFilter = "drag filter";
    static constexpr const char* C_stepExitLog = "exit log";

    //==============================================================================
    /** Sets the current view and the panels, buttons and label it shows. */
    void xapplyView (int view);

    /** The area between the two side panels, where the editors go. */
    juce::Rectangle<int> xgetWorkArea() const;

    /** The colours of a menu-bar button; nothing for null. */
    static void xsetViewButtonColours (juce::TextButton* button, juce::Colour background, juce::Colour text);

    //==============================================================================
    /** USB firmware recovery of an Ostrevin-family device (kind 0): asks, takes
        the ".img" image, offers the device models of its boot ID that this
        edition sells (dialog 11). Ends silently on any cancel or bad file. */
    void xperformOstrevinDeviceUSBUpgrade();
    /** USB diagnostic firmware (kind 1): the model list comes, unfiltered, from
        the device's normal image; the diagnostic image is a second file. */
    void xperformOstrevinDeviceDiagnosticUpgrade();
    /** Asks, takes a file to write, empties it and switches the heartbeat
        monitor on, with one ONLINE line for each device online already. */
    void xstartHeartbeatMonitor();
    /** Asks, takes a file to write, empties it, switches the network message
        capture on and shows the stop-capture button. */
    void xstartNetworkMessageCapture();

    /** The last result of the version check for the version dialog and the
        new-software dialog: the announced software version, help version,
        notes and package location, and whether software, firmware list and
        help changed. Written by XsoftwareVersionModifiedHandler's work on the
        message thread; read on the message thread. */
    static juce::String C_version, C_helpVersion, C_versionNote, C_downloadURL;
    static bool C_swChanged, C_fwChanged, C_helpChanged;

    /** Shows the new-software dialog with the rows flagged (message thread). */
    void xshowNewSoftwareDialog (bool software, bool firmware, bool help, const juce::String& helpVersion);

    //==============================================================================
    /** The USB recovery starters: board recovery (kinds 2 to 5), wall-plate and
        amplifier recovery (kinds 9 to 13), the recovery boot (kind 6) and the
        diagnostic boots (kinds 7 and 8). */
    void xstartBoardRecovery (int kind);
    void xstartWallPlateRecovery (int kind);
    void xperformPelmorRecoeryBoot();
    void xstartDiagnosticBoot (int kind);

    //==============================================================================
    // Listener operations (their threads are named where they are declared).
    void XcreateNewProjectHandler (juce::Array<long long>& deviceIds) override;
    void XpanelSaveHandler (juce::Component* panel) override;
    void XpanelCloseHandler (juce::Component* panel) override;
    void XpanelSelectedRequestHandler (juce::Component* panel) override;
    void XpanelPresetModifiedRequestHandler (unsigned short preset) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;
    void XfileDownloadCompleted (juce::String fileName, bool ok) override;
    void XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text) override;
    void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type) override;
    void XsoftwareVersionModifiedHandler (bool newSoftware, bool newFirmware, juce::String& version,
                                          juce::String& helpVersion, juce::String& downloadURL,
                                          juce::String& note) override;
    void XluaDriverModifiedHandler (juce::String& text) override;

    //==============================================================================
    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int menuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    //==============================================================================
    static XVersionChecker C_versionChecker;

    juce::ApplicationCommandManager* commandManager = nullptr;
    std::unique_ptr<XNetworkViewPanel> networkViewPanel;
    std::unique_ptr<XProjectEditorPanel> projectEditorPanel;
    std::unique_ptr<XProjectEditor> projectEditor;       ///< the project's canvas, shown by the project panel
    std::unique_ptr<XDanteConnectionViewPanel> danteViewPanel;
    std::unique_ptr<juce::TextButton> danteViewButton;
    int startupStep = XSTARTUP_IDLE;
    std::unique_ptr<juce::Label> startupLabel;
    std::unique_ptr<juce::Label> shutdownLabel;
    std::unique_ptr<juce::TextButton> networkViewButton;
    std::unique_ptr<juce::TextButton> projectViewButton;
    std::unique_ptr<juce::Label> projectInfoLabel;
    std::unique_ptr<juce::TextButton> stopCaptureButton;
    std::unique_ptr<XTooltipWindow> tooltipWindow;
    int currentView = XVIEW_NETWORK;
    int leftPanelWidth = 250;
    bool leftPanelCollapsed = false;
    int rightPanelWidth = 250;
    bool rightPanelCollapsed = false;
    std::unique_ptr<XProjectContainer> project;         ///< the open project, or none
    /** True while start-up step 2 runs; Dante reports wait for its end. */
    bool startupRunning = false;
    XURLFileLoader urlLoader { XDownloadLimits::C_driverBytes };   // the drivers of the project opened at start-up
    XComponentSelectionPanel* componentSelectionPanel = nullptr;
    XObjectPropertyPanel* propertyPanel = nullptr;
    juce::Component::SafePointer<juce::Component> menuBarComponent;   ///< the window's; it goes before the Console
    std::atomic<bool> deviceTreeRebuildPending { false };

    //==============================================================================
    // The collaborators, built in the constructor and handed what they use.
    // Declared in this order so they go in the reverse one: the recovery's
    // proxy before the loader, as it always went.
    std::unique_ptr<XConsolePrompts> prompts;
    std::unique_ptr<XConsoleLuaDriverEditor> luaDriverEditor;       ///< the Lua driver in the editor and its panel
    std::unique_ptr<XConsoleProjectFiles> projectFiles;
    std::unique_ptr<XConsoleProjectOpening> projectOpening;        ///< knows when a project file is being read
    std::unique_ptr<XConsoleCaptures> captures;
    std::unique_ptr<XConsoleRecovery> recovery;                     ///< the USB recovery procedures and their device
    std::unique_ptr<XConsoleDownloads> downloads;
    std::unique_ptr<XConsoleDanteErrors> danteErrors;
    std::unique_ptr<XConsoleStartup> startup;
    std::unique_ptr<XConsoleShutdown> shutdown;

    /** The platform seams the Console was built with. */
    const XConsoleEnvironment& environment;

    /** Made on the message thread; other threads only ever copy it. */
    juce::Component::SafePointer<Console> selfPointer;

private:
    /** Places the view buttons, the project label and the stop-capture button
        on the menu bar, clear of the menu names (XMenuBarLayout). */
    void xlayOutMenuBarItems();

    // Showing or hiding a menu-bar item changes who gets the bar's free part.
    XVisibilityWatcher menuBarItemWatcher { [this] { xlayOutMenuBarItems(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Console)
};
