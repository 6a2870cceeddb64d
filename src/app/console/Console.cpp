/*
 * Builds the Console's collaborators, lays out the views and menu bar items, and switches between
 * the network, Dante, project and Lua driver editor views. Construction also registers classes and
 * installs the seams that views and model work through, so it has to finish before they are used.
 * After that most calls go straight to the collaborator that does the work, while layout and view
 * state stay here. Layout and view switching accept panels and buttons that do not exist, but use
 * the collaborators unchecked.
 */
#include "Console.h"

#include "XConsoleCaptures.h"
#include "XConsoleDanteErrors.h"
#include "XConsoleDownloads.h"
#include "XConsoleLuaDriverEditor.h"
#include "XConsoleProjectFiles.h"
#include "XConsoleProjectOpening.h"
#include "XConsolePrompts.h"
#include "XConsoleRecovery.h"
#include "XConsoleShutdown.h"
#include "XConsoleStartup.h"
#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/modal/XModelPrompt.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <lua/XLuaScriptHost.h>
#include <model/lua/XLuaDriverContainer.h>
#include <model/container/XModelRegistration.h>
#include <network/logic/XCTLSocketTransport.h>
#include <proxy/dsp/XDSPProxyLiveValues.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/core/XProxyDeviceSeam.h>
#include <proxy/dsp/XProxyDSPSeam.h>
#include <app/lua/XLuaDriverApprovalPrompt.h>

using namespace XConsoleTexts;

// Static, so one checker serves the whole process and is destroyed at program exit, not with a
// Console.
XVersionChecker Console::C_versionChecker;

// Shared by all Consoles and kept when one is destroyed.
juce::String Console::C_version, Console::C_helpVersion, Console::C_versionNote, Console::C_downloadURL;
bool Console::C_swChanged = false, Console::C_fwChanged = false, Console::C_helpChanged = false;

// The collaborators receive the Console while it is still being constructed, so their constructors
// can rely only on members set up before them.
Console::Console (const XConsoleEnvironment& env) : environment (env)
{
    // Made here, on the message thread, so other threads only ever copy it.
    selfPointer = this;

    // Comes first because the Lua driver editor, project files, captures and recovery are each
    // built with a reference to it.
    prompts = std::make_unique<XConsolePrompts> (environment, *this, *this);
    luaDriverEditor = std::make_unique<XConsoleLuaDriverEditor> (*this, *prompts);
    projectFiles = std::make_unique<XConsoleProjectFiles> (*this, *prompts);
    projectOpening = std::make_unique<XConsoleProjectOpening> (*this);
    captures = std::make_unique<XConsoleCaptures> (*prompts);
    recovery = std::make_unique<XConsoleRecovery> (*prompts);
    downloads = std::make_unique<XConsoleDownloads> (*this);
    danteErrors = std::make_unique<XConsoleDanteErrors> (environment, startupRunning);
    startup = std::make_unique<XConsoleStartup> (*this);
    shutdown = std::make_unique<XConsoleShutdown> (*this);

    // The layout reaches the Lua driver editor's panel: the collaborators first.
    setSize (800, 600);

    // Before any view exists: the canvases and twins draw with these.
    XGUIConstant::XinitializeConstant();
    XModelRegistration::XregisterClasses();
    XGUITwinRegistration::XregisterClasses();
    XEditorRegistration::XregisterClasses();
    XPelmorProxyRegistration::XregisterClasses();
    XProxyDeviceSeam::XinstallSeam();
    XProxyDSPSeam::XinstallSeam();
    // The modules take the devices' current values from the proxies (going
    // back to design mode with Save).
    XDSPProxyLiveValues::XinstallSource();
    // The control-logic network blocks open their sockets through this layer.
    XCTLSocketTransport::XinstallTransport();
    // Lua script blocks run their scripts on hosts of this layer.
    XLuaScriptHost::XinstallSeam();
    // The Lua driver host asks the user about driver scripts from outside.
    XLuaDriverApprovalPrompt::XinstallSeam();
    // The model builds its message texts (the driver check at opening among
    // them) through this seam, with or without a window.
    XModelPrompt::XinstallSeam();
    // The views' download queues (design templates) are this layer's loaders.
    XDownloadQueue::XsetFactory ([] { return std::make_unique<XURLFileLoader>(); });
}

Console::~Console()
{
    // The recovery device leaves its proxy's listener lists now; the proxy
    // itself stays until the shut-down has ended the commands queued on it.
    recovery->XreleaseDevice();
    // Runs in the destructor's body, while the collaborators still exist; the members are
    // destroyed only after the body has ended.
    shutdown->XrunShutdown();
    // Cleared after the shut-down, so the source stays in place while that runs but not once the
    // Console is gone.
    XDSPLiveValueSource::XsetSource (nullptr);
}

//==============================================================================
void Console::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffe6e6e6));
}

// First runs from setSize in the constructor, when no view exists yet, hence the null checks. The
// Lua driver editor object is dereferenced without one and has to exist by then.
void Console::resized()
{
    const int w = getWidth(), h = getHeight();
    xlayOutMenuBarItems();

    if (networkViewPanel != nullptr)
        networkViewPanel->setBounds (0, 0, w, h);

    if (danteViewPanel != nullptr)
        danteViewPanel->setBounds (0, 0, w, h);

    const auto work = xgetWorkArea();

    // The side panels take what the work area leaves. At 800 wide with both collapsed it spans 20
    // to 780, so the left panel is 20 wide and the right one starts at 780, also 20 wide.
    if (componentSelectionPanel != nullptr)
        componentSelectionPanel->setBounds (0, 0, work.getX(), h);

    if (propertyPanel != nullptr)
        propertyPanel->setBounds (work.getRight(), 0, w - work.getRight(), h);

    // Both editors can share the same bounds because xapplyView shows at most one of them.
    for (auto* editor : std::initializer_list<juce::Component*> { projectEditorPanel.get(), luaDriverEditor->luaDriverEditorPanel.get() })
        if (editor != nullptr)
            editor->setBounds (work);

    if (startupLabel != nullptr)
        startupLabel->setBounds (0, 0, w, h);

    if (shutdownLabel != nullptr)
        shutdownLabel->setBounds (0, 0, w, h);
}

// A collapsed panel keeps a 20 pixel strip and its stored width is left alone, so expanding it
// restores the old size. With a left width of 200, the right panel collapsed and a window of 800
// by 600, the area starts at 200 and is 580 wide and 600 high.
juce::Rectangle<int> Console::xgetWorkArea() const
{
    const int left = leftPanelCollapsed ? 20 : leftPanelWidth;
    const int right = rightPanelCollapsed ? 20 : rightPanelWidth;
    return { left, 0, getWidth() - left - right, getHeight() };
}

// Gathers the inputs for XMenuBarLayout, which decides the positions: the width, the end of the
// menu names and the state of each item. The result is then applied to the items that exist.
void Console::xlayOutMenuBarItems()
{
    // The menu bar places its names from the left in its look and feel's
    // widths; the items go right of where the last name ends.
    int namesEnd = 0;

    // With no menu bar the end of the names stays 0, as if there were no names.
    if (auto* bar = dynamic_cast<juce::MenuBarComponent*> (menuBarComponent.getComponent()))
    {
        const auto names = getMenuBarNames();

        // The widths add up: names of 50, 60 and 70 pixels end at 180.
        for (int i = 0; i < names.size(); ++i)
            namesEnd += bar->getLookAndFeel().getMenuBarItemWidth (*bar, i, names[i]);
    }

    // The layout tells an item that does not exist from one that is merely hidden. The watcher is
    // handed the pointer at each layout, before the null check, so it also gets null.
    auto state = [this] (juce::Component* item)
    {
        menuBarItemWatcher.XwatchComponent (item);

        if (item == nullptr)
            return XMenuBarLayout::XABSENT;

        // Reads the item's own flag, not whether its parents are showing, so the layout is the
        // same while the window is hidden.
        return item->isVisible() ? XMenuBarLayout::XSHOWN : XMenuBarLayout::XHIDDEN;
    };

    XMenuBarLayout::XItems items;
    items.danteView = state (danteViewButton.get());
    items.networkView = state (networkViewButton.get());
    items.projectView = state (projectViewButton.get());
    items.projectLabel = state (projectInfoLabel.get());
    items.stopCapture = state (stopCaptureButton.get());

    const auto bounds = XMenuBarLayout::XlayOut (getWidth(), namesEnd, items);

    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] =
    {
        { danteViewButton.get(), bounds.danteView }, { networkViewButton.get(), bounds.networkView },
        { projectViewButton.get(), bounds.projectView }, { projectInfoLabel.get(), bounds.projectLabel },
        { stopCaptureButton.get(), bounds.stopCapture }
    };

    // Hidden items get their rectangle as well; only missing ones are skipped.
    for (auto& [item, area] : placed)
        if (item != nullptr)
            item->setBounds (area);
}

// One handler serves all four buttons and tells them apart by address.
void Console::buttonClicked (juce::Button* button)
{
    if (button == networkViewButton.get())
        xnetworkViewSelected();
    else if (button == projectViewButton.get())
        xprojectViewSelected();
    else if (button == danteViewButton.get())
        xdanteViewSelected();
    else if (button == stopCaptureButton.get())
    {
        // Hidden before the capture is stopped; xstartNetworkMessageCapture shows it again for the
        // next one.
        stopCaptureButton->setVisible (false);
        XLogger::XnetworkCaptureStop();
    }

    // Takes the keyboard focus off the clicked button, so later key presses do not go to it.
    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        juce::Component::unfocusAllComponents();
}

//==============================================================================
void Console::xsetViewButtonColours (juce::TextButton* button, juce::Colour background, juce::Colour text)
{
    if (button == nullptr)
        return;

    // The on and off states get the same colours, so a button's toggle state makes no difference
    // to its look.
    button->setColour (juce::TextButton::buttonColourId, background);
    button->setColour (juce::TextButton::buttonOnColourId, background);
    button->setColour (juce::TextButton::textColourOffId, text);
    button->setColour (juce::TextButton::textColourOnId, text);
}

void Console::xnetworkViewSelected()
{
    // Drivers installed since the last rebuild show up in the device tree
    // now, with the branches left as the user had them.
    if (deviceTreeRebuildPending && componentSelectionPanel != nullptr)
    {
        // Cleared so that later visits do not rebuild again. Without a panel the flag stays set
        // and the next visit tries again.
        deviceTreeRebuildPending = false;

        if (auto* palette = componentSelectionPanel->XgetPalette())
            palette->XreConstructDeviceTree (true);
    }

    xapplyView (XVIEW_NETWORK);
}

void Console::xdanteViewSelected()
{
    xapplyView (XVIEW_DANTE);
}

// Does not check for an open project; xapplyView shows the button that leads here only while there
// is one.
void Console::xprojectViewSelected()
{
    xapplyView (XVIEW_PROJECT);
}

// Stores the view and derives the visibility of the panels and the button colours from it, so
// nothing depends on which view was shown before. Each call also reads afresh whether a project is
// open.
void Console::xapplyView (int view)
{
    currentView = view;

    // Accepts null, because a view can be selected before all panels and buttons are made.
    auto show = [] (juce::Component* component, bool visible)
    {
        if (component != nullptr)
            component->setVisible (visible);
    };

    // Governs only the project button and label; the panels follow the view alone.
    const bool projectOpen = project != nullptr;

    show (networkViewPanel.get(), view == XVIEW_NETWORK);
    show (danteViewPanel.get(), view == XVIEW_DANTE);
    show (projectEditorPanel.get(), view == XVIEW_PROJECT);
    show (luaDriverEditor->luaDriverEditorPanel.get(), view == XVIEW_LUA_EDITOR);
    // The project editor and the Lua driver editor share the two side panels. The network and
    // Dante views fill the whole area, so both panels are hidden for them.
    show (componentSelectionPanel, view == XVIEW_PROJECT || view == XVIEW_LUA_EDITOR);
    show (propertyPanel, view == XVIEW_PROJECT || view == XVIEW_LUA_EDITOR);
    show (networkViewButton.get(), true);
    show (danteViewButton.get(), true);
    show (projectViewButton.get(), projectOpen);
    show (projectInfoLabel.get(), projectOpen);

    // The view being shown is drawn in the darker colours.
    auto colour = [this] (juce::TextButton* button, bool selected)
    {
        if (selected)
            xsetViewButtonColours (button, juce::Colours::grey, juce::Colours::black);
        else
            xsetViewButtonColours (button, juce::Colours::lightgrey, juce::Colours::darkgrey);
    };

    // One button is dark at a time, except in the Lua driver editor, which has no button here: all
    // three are then light.
    colour (networkViewButton.get(), view == XVIEW_NETWORK);
    colour (danteViewButton.get(), view == XVIEW_DANTE);
    colour (projectViewButton.get(), view == XVIEW_PROJECT);
}

//==============================================================================
// What the collaborators do, under the names the rest of the application calls.
void Console::XbeginStartup (bool firstRun)                  { startup->XbeginStartup (firstRun); }
// The timer drives the start-up: each tick lets the start-up object run its pending step.
void Console::timerCallback()                                { startup->XrunPendingStep(); }

void Console::xnewProject()                                  { projectFiles->XnewProject(); }
void Console::xopenProject()                                 { projectFiles->XopenChosenProject(); }
// A given path goes straight to the opening code, while the overload without one goes through the
// project files object.
void Console::xopenProject (const juce::String& path)        { projectOpening->XopenProject (path); }
bool Console::xsaveProject()                                 { return projectFiles->XsaveProject(); }
bool Console::xsaveAsProject()                               { return projectFiles->XsaveAsProject(); }
bool Console::xcloseProject()                                { return projectFiles->XcloseProject(); }
void Console::xdeleteProjectAndViews()                       { projectFiles->XdeleteProjectAndViews(); }
bool Console::xprojectSavedForReport()                       { return projectFiles->XprojectSavedForReport(); }
void Console::xshowPrintDialog()                             { projectFiles->XshowPrintDialog(); }
void Console::xshowBOMDialog()                               { projectFiles->XshowBOMDialog(); }
void Console::xshow3rdPartyManagerDialog()                   { projectFiles->Xshow3rdPartyManagerDialog(); }
bool Console::xrenumberLuaDrivers()                          { return projectOpening->XrenumberLuaDrivers(); }
bool Console::XcheckAndPrepareToExitApplication()            { return shutdown->XprepareToExit(); }

// Reads no member of the Console and forwards to a static function, so no collaborator object is
// involved. XprojectBackupFile and XdanteFailureReason work the same way.
juce::String Console::XremapQuestion (int projectID, int installedID, const juce::String& manufacturer,
                                      const juce::String& author)
{
    return XConsoleProjectOpening::XremapQuestion (projectID, installedID, manufacturer, author);
}

juce::File Console::XprojectBackupFile (const juce::File& projectFile, const juce::String& version)
{
    return XConsoleProjectOpening::XprojectBackupFile (projectFile, version);
}

bool Console::xcloseLuaDriverEditor()                        { return luaDriverEditor->XcloseEditor(); }
bool Console::xsaveLuaDriver()                               { return luaDriverEditor->XsaveDriver(); }
void Console::xstartLuaDriverDialog()                        { luaDriverEditor->XstartDriverListDialog(); }
// Takes and returns void pointers, the signature JUCE uses for functions called on the message
// thread.
void* Console::XdisplayLuaDriverDialog (void* note)          { return XConsoleLuaDriverEditor::XdisplayNewDriversNotice (note); }

bool Console::xopenLuaDriverContainer (XLuaDriverEditAction action, juce::uint32 driverID)
{
    return luaDriverEditor->XopenDriverContainer (action, driverID);
}

void Console::xforEachMissingOfficialLuaDriver (
    const std::function<void (juce::uint32, XLuaDeviceDriverDefinition&, const juce::String&)>& visit)
{
    XConsoleDownloads::XforEachMissingOfficialLuaDriver (visit);
}

void Console::xshowNewSoftwareDialog (bool software, bool firmware, bool help, const juce::String& helpVersion)
{
    downloads->XshowNewSoftwareDialog (software, firmware, help, helpVersion);
}

juce::String Console::XdanteFailureReason (const juce::String& text)  { return XConsoleDanteErrors::XfailureReason (text); }

// The recoveries and diagnostic boots share one recovery object, whose device the destructor
// releases before the shut-down runs.
void Console::xperformOstrevinDeviceUSBUpgrade()             { recovery->XperformOstrevinDeviceUSBUpgrade(); }
void Console::xperformOstrevinDeviceDiagnosticUpgrade()      { recovery->XperformOstrevinDeviceDiagnosticUpgrade(); }
void Console::xstartBoardRecovery (int kind)                 { recovery->XstartBoardRecovery (kind); }
void Console::xstartWallPlateRecovery (int kind)             { recovery->XstartWallPlateRecovery (kind); }
void Console::xperformPelmorRecoeryBoot()                    { recovery->XperformPelmorRecoveryBoot(); }
void Console::xstartDiagnosticBoot (int kind)                { recovery->XstartDiagnosticBoot (kind); }

void Console::xstartHeartbeatMonitor()                       { captures->XstartHeartbeatMonitor(); }

void Console::xstartNetworkMessageCapture()
{
    // The capture is started first and the stop button appears only if that succeeded. A missing
    // button does not prevent the capture, since it is checked afterwards.
    if (captures->XstartNetworkMessageCapture() && stopCaptureButton != nullptr)
        stopCaptureButton->setVisible (true);
}
