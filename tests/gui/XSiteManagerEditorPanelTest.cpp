// The site-manager window: opened by the project's editor panel for a site
// manager device, three tabs over the web page, schedule and third-party
// editors, the palette tree following the tab, and the list editors sized to
// the window.

#include "XSiteManagerListTestSupport.h"

#include <XMessagePump.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>
#include <model/panel/XControlPanelContainer.h>

#include <map>

#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XSiteManagerEditorPanel.h>
#include <gui/sitemanager/XSM3rdPartyControlEditor.h>
#include <gui/sitemanager/XSchedulerEditor.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/devices/XOstrevinSMDevice.h>

namespace
{
    /** A processor's parameter as the widgets reach it: each write is kept
        with the device it was addressed to. */
    struct XSiteManagerTestProxy : public XDSPProxyHandle
    {
        bool XisProxyOnline() const override           { return true; }
        bool XisValueReceived() const override         { return true; }
        juce::var XcopyProxyValue() override           { return 0; }
        void XreadProxyDSPValueFromNetwork() override  {}
        XDSPParameterID* XgetParameterID() override    { return &parameter; }
        bool XisKavrelProxy() const override           { return true; }

        bool XupdateNetwork (juce::var& value, bool, int) override
        {
            writes.add (value);
            return true;
        }

        XDSPKavrelParameterID parameter;
        juce::Array<juce::var> writes;
    };

    /** The proxy manager: one proxy per device. */
    struct XSiteManagerTestSeam : public XDSPProxySeam
    {
        XSiteManagerTestSeam()             { XDSPProxySeam::XsetSeam (this); }
        ~XSiteManagerTestSeam() override   { XDSPProxySeam::XsetSeam (nullptr); }

        XDSPProxyHandle* XgetDSPProxyObject (juce::int64 device, XDSPParameterID*) override
        {
            auto& proxy = proxies[device];

            if (proxy == nullptr)
                proxy = std::make_unique<XSiteManagerTestProxy>();

            return proxy.get();
        }

        void XsendDSPSubscriptionMessage (XDeviceID*, const juce::StringArray&) override    {}
        void XsendDSPUnsubscriptionMessage (XDeviceID*, const juce::StringArray&) override  {}

        /** The values written to device, as text. */
        juce::StringArray writesTo (juce::int64 device) const
        {
            juce::StringArray written;
            const auto found = proxies.find (device);

            if (found != proxies.end())
                for (const auto& value : found->second->writes)
                    written.add (value.toString());

            return written;
        }

        std::map<juce::int64, std::unique_ptr<XSiteManagerTestProxy>> proxies;
    };

    struct XSiteManagerEditorPanelTest : public ::testing::Test
    {
        XSiteManagerEditorPanelTest()
        {
            device = s.addSiteManager();

            top = std::make_unique<XEditorPanel> (nullptr, TITLE_BAR_PROJECT);
            top->setBounds (0, 0, 1400, 900);
            top->XsetEditor (new XBaseEditor (s.project.get()));
            top->resized();
        }

        ~XSiteManagerEditorPanelTest() override
        {
            top.reset();
        }

        /** Opens the device's window through the request an editor sends. */
        XSiteManagerEditorPanel* open()
        {
            top->XeditContainerRequest (device->componentID, XCONTAINER_EDITOR_OWN, device, 0);
            return dynamic_cast<XSiteManagerEditorPanel*> (top->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, device->componentID)]);
        }

        KavrelSelectionPanelTreeItems paletteTree() const
        {
            return XComponentSelectionPanel::XgetInstance()->XgetPalette()->XgetCurrentTreeKind();
        }

        XSiteManagerListScope s;
        XOstrevinSMDevice* device = nullptr;
        std::unique_ptr<XEditorPanel> top;
    };
}

//==============================================================================
TEST_F (XSiteManagerEditorPanelTest, ThreeTabsSwitchTheEditorAndThePaletteTree)
{
    auto* panel = open();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->XgetTitleBarKind(), TITLE_BAR_PLAIN);
    EXPECT_EQ (panel->tabBar->getTabNames(),
               juce::StringArray ("Web Server Page Editor", "System Scheduler Editor", "3rd Party Control Elements"));
    ASSERT_NE (panel->scheduleEditor, nullptr);
    ASSERT_NE (panel->thirdPartyEditor, nullptr);
    ASSERT_EQ (panel->XgetPageEditors().size(), 1);
    EXPECT_EQ (panel->XgetPagedContainer(), device->XgetWebServerContainer());
    EXPECT_EQ (panel->XgetEditor(), panel->XgetPageEditors()[0]);
    EXPECT_EQ (panel->scheduleEditor->XgetListContainer(), device->XgetScheduleContainer());
    EXPECT_EQ (panel->thirdPartyEditor->XgetListContainer(), device->XgetThirdPartyControlContainer());

    panel->tabBar->setCurrentTabIndex (1);
    EXPECT_EQ (panel->selectedTab, 1);
    EXPECT_EQ (panel->XgetEditor(), panel->scheduleEditor);
    EXPECT_EQ (panel->scheduleEditor->getParentComponent(), panel->XgetContentComponent());
    EXPECT_EQ (paletteTree(), XSELECTION_SCHEDULE);

    panel->tabBar->setCurrentTabIndex (2);
    EXPECT_EQ (panel->XgetEditor(), panel->thirdPartyEditor);
    EXPECT_EQ (paletteTree(), XSELECTION_NONE);
    EXPECT_EQ (panel->scheduleEditor->getParentComponent(), nullptr);

    // The same tab again sets the tree again and changes nothing else.
    XComponentSelectionPanel::XgetInstance()->XgetPalette()->XsetSelectionTree (XSELECTION_PROJECT);
    const auto bounds = panel->XgetScrollWindow()->getBounds();
    panel->XtitleBarSelectionChanged (2, "3rd Party Control Elements");
    EXPECT_EQ (paletteTree(), XSELECTION_NONE);
    EXPECT_EQ (panel->XgetEditor(), panel->thirdPartyEditor);
    EXPECT_EQ (panel->XgetScrollWindow()->getBounds(), bounds);

    panel->tabBar->setCurrentTabIndex (0);
    EXPECT_EQ (panel->XgetEditor(), panel->XgetPageEditors()[0]);
    EXPECT_EQ (paletteTree(), XSELECTION_CONTROL_PANEL);

    panel->XtitleBarSelectionChanged (3, "none");
    EXPECT_EQ (panel->selectedTab, 0);
}

TEST_F (XSiteManagerEditorPanelTest, AClickOnTheTabAlreadyShownBringsItsPaletteTreeBack)
{
    // The project canvas takes the library back to its device tree on its
    // mouse-up, as after the double-click that brings this window forward
    // again; the user's click on the tab on show must bring the tab's tree
    // back without a click into its editor.
    auto* panel = open();
    ASSERT_NE (panel, nullptr);
    auto& buttons = panel->tabBar->getTabbedButtonBar();

    struct Case { int tab; KavrelSelectionPanelTreeItems tree; };
    const Case cases[] = { { 1, XSELECTION_SCHEDULE }, { 0, XSELECTION_CONTROL_PANEL }, { 2, XSELECTION_NONE } };

    for (const auto& c : cases)
    {
        buttons.getTabButton (c.tab)->triggerClick();
        ASSERT_TRUE (XrunMessagesUntil ([&] { return panel->selectedTab == c.tab; }));
        auto* shown = panel->XgetEditor();

        XComponentSelectionPanel::XgetInstance()->XgetPalette()->XsetSelectionTree (XSELECTION_PROJECT);
        buttons.getTabButton (c.tab)->triggerClick();
        ASSERT_TRUE (XdeliverPostedMessages());
        EXPECT_EQ (paletteTree(), c.tree) << "tab " << c.tab;
        EXPECT_EQ (panel->XgetEditor(), shown);
        EXPECT_EQ (buttons.getCurrentTabIndex(), c.tab);
    }
}

TEST_F (XSiteManagerEditorPanelTest, OnlineASliderOnAWebPageWritesToTheProcessorItIsBoundTo)
{
    // The slider was placed while the design was offline, so its binding
    // knows the processor by its place in the project only. Online, the
    // processor answers at 0x10; the site manager box itself is not there,
    // so nothing was compiled for its pages.
    auto* page = dynamic_cast<XControlPanelContainer*> (device->XgetWebServerContainer()->children.getFirst());
    ASSERT_NE (page, nullptr);
    auto* slider = new XControlBaseComponent();
    slider->XobjectInitialize();
    slider->guiObjectID = 501301;
    slider->compWidth = 30;
    slider->compHeight = 120;
    auto* binding = new XDSPKavrelParameterID();
    binding->XsetModulePermID (3);
    binding->XsetDeviceProjectPermID ((juce::uint16) s.hall->componentID);
    binding->XsetDSPParamID (1);
    binding->XregenerateProxyKey();
    slider->parameterIDs.add (binding);
    page->XaddChild (slider);

    XSiteManagerTestSeam seam;
    s.hall->mappedDeviceID = 0x10;
    ASSERT_NE (open(), nullptr);

    top->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    slider->XupdateNetworkDSPValue (5);
    EXPECT_EQ (seam.writesTo (0x10), juce::StringArray ("5"));
    EXPECT_TRUE (seam.writesTo (0).isEmpty());

    // Mapped to another box later, the next time online follows it.
    top->XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    s.hall->mappedDeviceID = 0x20;
    top->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    slider->XupdateNetworkDSPValue (6);
    EXPECT_EQ (seam.writesTo (0x20), juce::StringArray ("6"));

    // Offline again the widgets let the proxies go before the seam does.
    top->XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
}

TEST_F (XSiteManagerEditorPanelTest, TheTabRowSitsUnderTheTitleBarAndTheContentBelowIt)
{
    auto* panel = open();
    ASSERT_NE (panel, nullptr);
    panel->setBounds (10, 10, 700, 500);

    EXPECT_EQ (panel->tabBar->getBounds(), juce::Rectangle<int> (2, 15 + 2, 696, 25));
    EXPECT_EQ (panel->tabBackground.getBounds(), juce::Rectangle<int> (2, 15 + 2, 696, 25));
    EXPECT_EQ (panel->XgetScrollWindow()->getY(), 15 + 25);

    EXPECT_EQ (panel->tabBackground.findColour (juce::Label::backgroundColourId), XGUIConstant::C_editorColour);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel->tabBar->getTabBackgroundColour (i), XGUIConstant::C_editorColour);

    EXPECT_EQ (panel->getIndexOfChildComponent (panel->tabBar.get()), panel->getIndexOfChildComponent (&panel->tabBackground) + 1);
}

TEST_F (XSiteManagerEditorPanelTest, ListEditorsAreSizedToTheirRowsAndTheWindow)
{
    for (int i = 0; i < 10; ++i)
    {
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, dynamic_cast<XBaseObject*> (device->XgetScheduleContainer()), nullptr));
        entry->compName = "S" + juce::String (i);
        device->XgetScheduleContainer()->XaddChild (entry);
    }

    auto* panel = open();
    ASSERT_NE (panel, nullptr);
    auto* schedule = device->XgetScheduleContainer();
    panel->tabBar->setCurrentTabIndex (1);

    struct Case { int height; int view; int containerHeight; };
    const Case cases[] = {
        { 300, 300 - 15 - 29, 330 },
        { 700, 700 - 15 - 29, 700 - 15 - 29 },
    };

    for (const auto& c : cases)
    {
        panel->setSize (800, c.height);
        EXPECT_EQ (panel->scheduleEditor->viewHeight, c.view);
        // As wide as the list's columns, 1050 the least.
        const int width = panel->scheduleEditor->table.XgetFrameWidth();
        EXPECT_GE (width, 1050);
        EXPECT_EQ (schedule->containerWidth, width);
        EXPECT_EQ (schedule->containerHeight, c.containerHeight);
        EXPECT_EQ (panel->scheduleEditor->table.getBounds(), juce::Rectangle<int> (0, 0, width, 330));
    }

    panel->tabBar->setCurrentTabIndex (2);
    const int thirdPartyWidth = panel->thirdPartyEditor->table.XgetFrameWidth();
    EXPECT_GE (thirdPartyWidth, 950);
    EXPECT_EQ (device->XgetThirdPartyControlContainer()->containerWidth, thirdPartyWidth);
    EXPECT_EQ (device->XgetThirdPartyControlContainer()->containerHeight, 700 - 15 - 29);
    EXPECT_EQ (panel->thirdPartyEditor->table.getBounds(), juce::Rectangle<int> (0, 0, thirdPartyWidth, 110));
}

TEST_F (XSiteManagerEditorPanelTest, AContainerThatIsNoSiteManagerIsRefusedWithALogLine)
{
    XLogCapture log;
    XSiteManagerEditorPanel panel (top.get());
    juce::Array<XBaseObject*> editors;
    editors.add (XBaseObject::XcreateObject (220015, nullptr, dynamic_cast<XBaseObject*> (s.schedule.get())));

    panel.XsetSiteManagerEditors (nullptr, editors, s.schedule.get());
    EXPECT_TRUE (log.contains ("XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort."));
    EXPECT_EQ (panel.scheduleEditor, nullptr);
    EXPECT_EQ (panel.XgetEditor(), nullptr);
    EXPECT_TRUE (editors.isEmpty());

    // A device that lacks a list: the panel still takes what there is.
    device->XremoveChild (device->XgetThirdPartyControlContainer());
    auto* opened = open();
    ASSERT_NE (opened, nullptr);
    EXPECT_EQ (opened->thirdPartyEditor, nullptr);
    EXPECT_TRUE (log.contains ("XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort."));
    opened->tabBar->setCurrentTabIndex (2);
    EXPECT_EQ (opened->XgetEditor(), opened->XgetPageEditors()[0]);      // nothing to show: the page stays
}
