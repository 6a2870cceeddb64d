#include "XLuaDriverEditorPanel.h"

#include <gui/panels/XTopLevelSidePanel.h>

#include <base/core/XListenerList.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/editor/XLuaDriverEditor.h>
#include <gui/modal/XMessageBox.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/text/XTextTables.h>
#include <gui/titlebars/XLuaEditorTitleBar.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/lua/XLuaDriverContainer.h>
#include <model/panel/XControlPanelPages.h>

#include <set>

namespace
{
    const juce::String xLuaDriverEditorPanelNoProcessor ("Cannot find Lua processor for IP address : ");

    juce::Array<XDeviceIPMappingParameter> xLuaDriverEditorPanelDescriptions (const XLuaDeviceDriverDefinition* definition)
    {
        return definition != nullptr ? XDeviceIPMappingParameter::XfromDeviceParameters (definition->XgetDeviceParameters())
                                     : juce::Array<XDeviceIPMappingParameter>();
    }
}

//==============================================================================
XLuaDriverEditorPanel::XLuaDriverEditorPanel()
    : XMultiPageEditorPanel (nullptr, TITLE_BAR_LUA)
{
    contentTopInset = 25;

    if (auto* bar = xluaTitleBar())
    {
        bar->XsetOnlineState (false);
        bar->XsetTitleBarColour (XGUIConstant::C_editorProjectTitleBarColour);
    }

    tabBackground.setColour (juce::Label::backgroundColourId, XGUIConstant::C_editorColour);
    addAndMakeVisible (tabBackground);

    juce::Array<juce::String> tabs { "Lua Driver", "Driver Script", "Driver Control Interface" };
    tabBar = std::make_unique<XTabSelectionTitleBar> (tabs, XGUIConstant::C_editorColour);
    tabBar->setTabBarDepth (XTabSelectionTitleBar::C_tabBarDepth);
    addAndMakeVisible (tabBar.get());
    tabBar->XaddTabSelectionListener (this);
}

XLuaDriverEditorPanel::~XLuaDriverEditorPanel()
{
    stopTimer();
    XModalDialog::C_callbackListener.remove (this);

    if (processor != nullptr)
        processor->XremoveDataUpdatedListener (this);

    processor = nullptr;

    // The console never closes the panel in test mode; shut-down may.
    if (testMode)
    {
        juce::String unused;
        if (auto* manager = XLuaDeviceDriverManager::XgetExistingInstance())
            manager->XunregisterLuaDeviceDriverProcessing (deviceAddress, unused);

        XLuaDeviceDriverManager::C_debugMode = false;
    }

    XclearEditor();

    if (driverContainer != nullptr)
        driverContainer->removeChangeListener (this);

    driverContainer = nullptr;

    if (scriptEditor != nullptr)
        scriptEditor->XremoveScriptEditorListener (this);

    driverEditor.reset();
    scriptEditor.reset();
    tabBar.reset();
}

XLuaEditorTitleBar* XLuaDriverEditorPanel::xluaTitleBar() const
{
    return dynamic_cast<XLuaEditorTitleBar*> (XgetTitleBar());
}

void XLuaDriverEditorPanel::XsetupDriver (XBaseContainer* container)
{
    if (container == nullptr)
        return;

    KavrelEditingPanelType panelType {};
    juce::Array<XBaseObject*> editors, pages;
    container->XcreateObjectEditor (nullptr, panelType, editors);

    for (auto* made : editors)
    {
        if (auto* header = dynamic_cast<XLuaDriverEditor*> (made))
        {
            driverEditor.reset (header);
        }
        else if (auto* script = dynamic_cast<XLuaDriverScriptEditor*> (made))
        {
            scriptEditor.reset (script);
            scriptEditor->XaddScriptEditorListener (this);
        }
        else if (auto* page = dynamic_cast<XBaseEditor*> (made))
        {
            pages.add (page);
        }
        else
        {
            delete made;
        }
    }

    // A page added later gets its editor from the container with no owner.
    XsetMultiPageEditors (nullptr, pages, container);

    driverContainer = dynamic_cast<XLuaDriverContainer*> (container);

    if (driverContainer != nullptr)
        driverContainer->addChangeListener (this);

    XtitleBarSelectionChanged (0, {});
}

//==============================================================================
void XLuaDriverEditorPanel::XtitleButtonActionHandler (int buttonId)
{
    if (buttonId != C_testModeButton)
    {
        XMultiPageEditorPanel::XtitleButtonActionHandler (buttonId);
        return;
    }

    if (driverContainer != nullptr && driverContainer->modified)
    {
        // The test runs the driver as saved: the question is about testing,
        // not closing.
        if (! XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (564)))
            return;

        xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });
    }

    if (xluaTitleBar() == nullptr || driverContainer == nullptr)
        return;

    driverID = driverContainer->definition.XgetDefinitionID();

    if (driverID == C_noDriver)
        return;

    driverDefinition = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (driverID);

    if (driverDefinition == nullptr)
        return;

    if (testMode)
    {
        xleaveTestMode();
        return;
    }

    deviceParameters.XclearData();
    driverDefinition->XinitializeDeviceParameterIDData (&deviceParameters);
    XshowDeviceAddressDialog();
}

void XLuaDriverEditorPanel::XshowDeviceAddressDialog()
{
    const auto descriptions = xLuaDriverEditorPanelDescriptions (driverDefinition);
    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
    dialog->XsetupDialog (deviceAddress, &deviceParameters, &descriptions);
    const auto size = XConsoleDeviceIPMappingDialog::XgetContentSize (descriptions.size());
    dialog->setSize (size.x, size.y);

    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (640), true, true, C_addressDialogID);
}

void XLuaDriverEditorPanel::XmodalDialogResultCallback (int dialogId, int result)
{
    if (dialogId != C_addressDialogID)
    {
        XMultiPageEditorPanel::XmodalDialogResultCallback (dialogId, result);
        return;
    }

    XModalDialog::C_callbackListener.remove (this);

    if (result == 1 || result == XModalDialog::C_dismissedResult
        || driverID == C_noDriver || driverDefinition == nullptr)
        return;

    auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
    const auto address = screen != nullptr ? screen->workingIP : juce::String();
    juce::uint8 bytes[4] {};

    if (! XUtility::XconvertStringToIPAddress (address, bytes))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (53));
        XshowDeviceAddressDialog();
        return;
    }

    xenterTestMode (address);
}

void XLuaDriverEditorPanel::xenterTestMode (const juce::String& address)
{
    deviceAddress = address;
    const auto value = XUtility::XconvertStringToIPAddress (address);
    testMode = true;
    XLuaDeviceDriverManager::C_debugMode = true;

    if (auto* bar = xluaTitleBar())
    {
        XsetPanelOperatingMode (XGUI_MODE_OPERATE, XgetDeviceKey (value), &deviceParameters);
        bar->XsetOnlineState (true);
        XsetPanelSelected (nullptr);
        XComponentSelectionPanel::XgetInstance()->XsetOnlineState (true);
        XObjectPropertyPanel::XgetInstance()->XsetOnlineState (true);
        bar->XsetTitleBarColour (XGUIConstant::C_editorProjectOnlineTitleBarColour);

        auto* manager = XLuaDeviceDriverManager::XgetInstance();
        juce::String errorText;

        if (manager->XregisterLuaDeviceDriverProcessing (deviceAddress, driverDefinition, &deviceParameters, errorText)
            && (processor = manager->XgetDeviceDriverProcessor (deviceAddress)) != nullptr)
        {
            processor->XaddDataUpdatedListener (this);
            auto text = processor->XgetConsoleText();
            XLuaDeviceDriverConsoleLogUpdated (text);
        }
        else
        {
            XMessageBox::XshowWarningMessage (errorText);
            xsetDesignLook();
        }
    }

    repaint();
}

void XLuaDriverEditorPanel::xsetDesignLook()
{
    testMode = false;
    XLuaDeviceDriverManager::C_debugMode = false;

    if (auto* bar = xluaTitleBar())
    {
        bar->XsetOnlineState (false);
        bar->XsetTitleBarColour (XGUIConstant::C_editorProjectTitleBarColour);
    }

    XsetPanelSelected (nullptr);
    XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    XComponentSelectionPanel::XgetInstance()->XsetOnlineState (false);
    XObjectPropertyPanel::XgetInstance()->XsetOnlineState (false);
}

void XLuaDriverEditorPanel::xleaveTestMode()
{
    // Read before the mode switch below clears it.
    if (scriptEditor != nullptr && scriptEditor->modifiedDuringTesting)
    {
        const int answer = XMessageBox::XshowThreeChoiceMessage (XTextTables::XlookupMessage (440),
                                                                 (XLabelTextID) 81, (XLabelTextID) 82, (XLabelTextID) 80);

        if (answer == 2)
            return;

        const auto& stored = driverContainer->definition.XgetScript();

        if (answer == 1)
        {
            scriptEditor->XloadScript (stored);
        }
        else
        {
            const auto text = scriptEditor->scriptDocument.getAllContent();

            if (text != stored)
            {
                driverContainer->definition.XsetScript (text);
                driverContainer->XpropagateParentModifiedState (true);
            }
        }
    }

    XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);

    if (processor != nullptr)
        processor->XremoveDataUpdatedListener (this);

    processor = nullptr;

    juce::String report;
    auto* manager = XLuaDeviceDriverManager::XgetInstance();
    juce::uint8 bytes[4] {};
    bool stopped = false;

    if (XUtility::XconvertStringToIPAddress (deviceAddress, bytes) && XUtility::XconvertStringToIPAddress (deviceAddress) != 0)
        stopped = manager->XunregisterLuaDeviceDriverProcessing (deviceAddress, report);

    if (! stopped)
        XMessageBox::XshowWarningMessage (xLuaDriverEditorPanelNoProcessor + deviceAddress);

    xsetDesignLook();
}

//==============================================================================
void XLuaDriverEditorPanel::XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceKey,
                                                    XDeviceGenericParameterID* parameterId)
{
    XMultiPageEditorPanel::XsetPanelOperatingMode (mode, deviceKey, parameterId);

    for (auto* shown : { (XBaseEditor*) driverEditor.get(), (XBaseEditor*) scriptEditor.get() })
    {
        if (shown != nullptr)
        {
            shown->XsetGUIContainerMode (mode);
            shown->XsetEditingState (mode == XGUI_MODE_EDIT);
        }
    }

    for (auto* made : XgetPageEditors())
    {
        auto* page = dynamic_cast<XBaseEditor*> (made);

        if (page == nullptr)
            continue;

        page->XsetGUIContainerMode (mode);
        page->XsetEditingState (mode == XGUI_MODE_EDIT);

        if (auto* controls = dynamic_cast<XControlPanelEditor*> (page))
        {
            if (mode == XGUI_MODE_OPERATE)
            {
                controls->XsetDisplayAssociatedDevice (deviceKey, parameterId);
            }
            else
            {
                for (auto* child : controls->getChildren())
                    if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
                        view->XconnectOfflineDataValueMode();
            }
        }
    }

    xlayOutEditors();
}

void XLuaDriverEditorPanel::XrebuildUINameList()
{
    if (driverContainer == nullptr)
        return;

    std::set<juce::String> names;

    for (auto* child : driverContainer->children)
    {
        auto* page = dynamic_cast<XControlPanelLuaContainer*> (child);

        if (page == nullptr)
            continue;

        for (auto* pageChild : page->children)
        {
            auto* control = dynamic_cast<XControlBaseComponent*> (pageChild);

            if (control == nullptr || control->controlKind != XLuaDriverContainer::C_luaDriverControlKind
                || control->parameterIDs.isEmpty())
                continue;

            auto* generic = dynamic_cast<XDSPGenericParameterID*> (control->parameterIDs.getFirst());

            if (generic == nullptr || generic->keyAttributes.count < 1 || generic->keyAttributes.typeList[0] != 12)
                continue;

            names.insert (juce::String::fromUTF8 ((const char*) generic->keyAttributes.locationList[0],
                                                  (int) generic->keyAttributes.lengthList[0]));
        }
    }

    juce::String list;

    for (auto& name : names)
        list << name << "\n";

    driverContainer->availableUINames = list;
}

void XLuaDriverEditorPanel::XtitleBarSelectionChanged (int index, const juce::String&)
{
    if (! testMode && selectedTab == 2)
        XrebuildUINameList();

    KavrelSelectionPanelTreeItems tree = XSELECTION_NONE;

    if (index == 2)
    {
        if (selectedTab != 2)
        {
            selectedTab = 2;
            stripShown = true;
            xswitchEditor (currentPage);
            contentLeftInset = xstripInset();
            pageStrip.setVisible (true);
            resized();
        }

        tree = XSELECTION_LUA_CONTROL_PANEL;
    }
    else if (index == 0 || index == 1)
    {
        if (selectedTab != index)
        {
            selectedTab = index;
            stripShown = false;
            xenableEditor (index == 1 ? (XBaseEditor*) scriptEditor.get() : (XBaseEditor*) driverEditor.get());
            contentLeftInset = 0;
            pageStrip.setVisible (false);
            resized();
        }
    }
    else
    {
        return;
    }

    if (auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette())
        palette->XsetSelectionTree (tree);
}

void XLuaDriverEditorPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (auto* bar = XgetTitleBar())
    {
        bar->XshowButton (TITLE_BUTTON_SAVE);
        bar->resized();
    }
}

//==============================================================================
void XLuaDriverEditorPanel::XLuaDeviceDriverConsoleLogUpdated (juce::String& text)
{
    const juce::ScopedLock sl (consoleLock);

    if (scriptEditor == nullptr)
        return;

    pendingConsoleText = text;

    // The driver's thread may not touch the timer's message-thread state directly.
    juce::Component::SafePointer<XLuaDriverEditorPanel> self (this);

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        startTimer (10);
    else
        juce::MessageManager::callAsync ([self] { if (self != nullptr) self->startTimer (10); });
}

void XLuaDriverEditorPanel::timerCallback()
{
    stopTimer();
    juce::String text;

    {
        const juce::ScopedLock sl (consoleLock);
        text = pendingConsoleText;
    }

    if (scriptEditor != nullptr)
        scriptEditor->XshowConsoleText (text);
}

void XLuaDriverEditorPanel::XconsoleLogClear()
{
    if (processor != nullptr)
        processor->XclearConsoleLog();
}

void XLuaDriverEditorPanel::XscriptApplied (juce::String& script)
{
    if (processor != nullptr)
        processor->XrestartProcessor (script);
}

//==============================================================================
void XLuaDriverEditorPanel::resized()
{
    XMultiPageEditorPanel::resized();

    const int t = XgetTitleBarHeight (XgetTitleBarKind());
    tabBar->setBounds (2, t + 2, getWidth() - 4, 25);
    tabBackground.setBounds (2, t + 2, getWidth() - 4, 25);
    xlayOutEditors();
}

void XLuaDriverEditorPanel::xlayOutEditors()
{
    if (driverContainer == nullptr)
        return;

    const int visibleWidth = getWidth() - 24, visibleHeight = getHeight() - 60;
    const int width = juce::jmax (visibleWidth, 600);

    if (editor == driverEditor.get() && driverEditor != nullptr)
    {
        driverEditor->visibleWidth = visibleWidth;
        driverEditor->visibleHeight = visibleHeight;
        driverEditor->contentWidth = width;
        driverEditor->contentHeight = XLuaDriverEditor::XgetContentHeightFor (visibleHeight, (int) driverEditor->rows.size());
        driverContainer->XsetContainerSize (width, driverEditor->contentHeight);
        driverEditor->setBounds (0, 0, width, driverEditor->contentHeight);
    }
    else if (editor == scriptEditor.get() && scriptEditor != nullptr)
    {
        scriptEditor->visibleWidth = visibleWidth;
        scriptEditor->visibleHeight = visibleHeight;
        scriptEditor->contentWidth = width;
        scriptEditor->contentHeight = juce::jmax (visibleHeight, scriptEditor->editing ? 250 : 580);
        driverContainer->XsetContainerSize (width, scriptEditor->contentHeight);
        scriptEditor->setBounds (0, 0, width, scriptEditor->contentHeight);
        scriptEditor->resized();
    }
}
