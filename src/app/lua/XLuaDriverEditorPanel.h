#pragma once

#include <gui/panels/XMultiPageEditorPanel.h>

#include <base/parameters/XDeviceGenericParameterID.h>
#include <gui/editor/XLuaDriverScriptEditor.h>
#include <gui/modal/XModalDialog.h>
#include <gui/titlebars/XTabSelectionTitleBar.h>
#include <lua/XLuaDeviceDriverListener.h>

#include <memory>

class XControlPanelEditor;
class XLuaDeviceDriverDefinition;
class XLuaDeviceDriverProcessor;
class XLuaDriverContainer;
class XLuaDriverEditor;
class XLuaEditorTitleBar;

//==============================================================================
/**
    The work-area panel in which the user edits one Lua device driver and
    tries it against a device: three tabs over the header editor, the script
    editor and the driver's control pages.

    Test mode (title button 12): the device address and parameters are asked
    for in the device IP mapping dialog (id 1); the driver is then registered
    with the Lua driver host for that address, the control pages are bound to
    the device, the driver's console reaches the script editor (10 ms timer)
    and "Apply Script" restarts the driver with the edited text. Leaving test
    mode asks about a script changed meanwhile, stops and removes the host's
    processor for the address and returns to design mode.

    The control pages: the tab is the multi-page panel with its page strip;
    the other two tabs hide the strip.

    Message thread only, except XLuaDeviceDriverConsoleLogUpdated, which the
    driver's thread may call.
*/
class XLuaDriverEditorPanel : public XMultiPageEditorPanel,
                              public XTabSelectionTitleBarListener,
                              public XLuaDeviceDriverListener,
                              public XLuaDriverScriptEditorListener,
                              public juce::Timer
{
public:
    XLuaDriverEditorPanel();

    /** Leaves test mode silently when it is on, so no host processor keeps
        calling a deleted panel; detaches and deletes the editors. */
    ~XLuaDriverEditorPanel() override;

    /** Lets container build its editors and shows tab 0. The container must
        outlive the panel. */
    void XsetupDriver (XBaseContainer* container);

    //==============================================================================
    void XtitleButtonActionHandler (int buttonId) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;
    void XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceKey, XDeviceGenericParameterID* parameterId) override;
    void XtitleBarSelectionChanged (int index, const juce::String& name) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resized() override;

    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, juce::var&, bool) override {}
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, juce::var&) override {}
    void XLuaDeviceDriverConsoleLogUpdated (juce::String& text) override;
    void XscriptApplied (juce::String& script) override;
    void XconsoleLogClear() override;
    void timerCallback() override;

    //==============================================================================
    /** Opens the device-address dialog as the panel does for test mode. */
    void XshowDeviceAddressDialog();

    /** The device key of an address value: 0x0F00000000000000 + value. */
    static long long XgetDeviceKey (juce::uint32 addressValue) noexcept   { return 0x0F00000000000000LL + (long long) addressValue; }

    /** Rebuilds the container's list of user-interface object names from the
        Lua-driver bindings of its pages. */
    void XrebuildUINameList();

    bool XisTestMode() const noexcept                          { return testMode; }
    XLuaDriverEditor* XgetDriverEditor() const noexcept        { return driverEditor.get(); }
    XLuaDriverScriptEditor* XgetScriptEditor() const noexcept  { return scriptEditor.get(); }
    XTabSelectionTitleBar* XgetTabBar() const noexcept         { return tabBar.get(); }
    int XgetSelectedTab() const noexcept                       { return selectedTab; }
    const juce::String& XgetDeviceAddress() const noexcept     { return deviceAddress; }

    static constexpr int C_testModeButton = 12;
    static constexpr int C_addressDialogID = 1;
    static constexpr unsigned int C_noDriver = 9999999;

private:
    XLuaEditorTitleBar* xluaTitleBar() const;
    void xenterTestMode (const juce::String& address);
    void xleaveTestMode();
    void xsetDesignLook();
    void xlayOutEditors();

    bool testMode = false;
    int selectedTab = 2;
    juce::Label tabBackground;
    std::unique_ptr<XTabSelectionTitleBar> tabBar;
    std::unique_ptr<XLuaDriverEditor> driverEditor;
    std::unique_ptr<XLuaDriverScriptEditor> scriptEditor;
    XLuaDriverContainer* driverContainer = nullptr;
    unsigned int driverID = C_noDriver;
    juce::String deviceAddress;
    XDeviceGenericParameterID deviceParameters;
    XLuaDeviceDriverDefinition* driverDefinition = nullptr;
    XLuaDeviceDriverProcessor* processor = nullptr;
    juce::CriticalSection consoleLock;
    juce::String pendingConsoleText;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverEditorPanel)
};
