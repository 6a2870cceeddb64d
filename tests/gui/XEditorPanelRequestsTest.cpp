// The editor's requests to an editor panel: child editor windows for
// containers, single control windows for modules, paged windows for devices,
// their placement, reuse and removal, and the drag auto-scroll.

#include "XControlWindowTestSupport.h"
#include "XCANControllerTestSupport.h"
#include "XScriptedDialogPresenter.h"

#include <base/settings/XSystemSetting.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/panels/XEditorPanel.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XNamedContainer.h>
#include <model/container/XUndoableContainer.h>
#include <model/devices/XBaseDevice.h>
#include <definitions/library/XObjectDefinition.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    /** A placed container whose editor is a plain editor of itself. */
    struct XRequestsTestContainer : public XNamedContainer
    {
        XRequestsTestContainer()
        {
            compName = "Zone A";
            compX = 100;
            compY = 50;
            containerWidth = 1200;
            containerHeight = 300;
        }

        bool XcreateObjectEditor (XBaseObject*, KavrelEditingPanelType& panelType, juce::Array<XBaseObject*>& editors) override
        {
            ++editorsMade;
            panelType = XEDITING_PANEL_SINGLE;
            editors.add (new XBaseEditor (this));
            return true;
        }

        int editorsMade = 0;
    };

    /** A processor whose design opens in a schematic editor. */
    struct XRequestsTestDevice : public XBaseDevice
    {
        XRequestsTestDevice() : XBaseDevice (nullptr)
        {
            design.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr)));
        }

        bool XcreateObjectEditor (XBaseObject*, KavrelEditingPanelType& panelType, juce::Array<XBaseObject*>& editors) override
        {
            panelType = XEDITING_PANEL_SINGLE;
            editors.add (new XSchematicEditor (design.get()));
            return true;
        }

        bool XisDeviceFixedArchitecture() override      { return fixed; }

        std::unique_ptr<XSchematicContainer> design;
        bool fixed = true;
    };

    /** A DSP module of a given definition, with a physical input connection. */
    struct XRequestsTestModule : public XDSPModuleComponent
    {
        XRequestsTestModule (const juce::String& kind, int inputs, int physicalInputs, int dspType)
            : definitionName (kind), physical (physicalInputs)
        {
            compName = kind + " module";
            numInPoints = inputs;
            numOutPoints = inputs;
            dspDeviceType = dspType;
            compX = 40;
            compY = 70;
        }

        juce::String XgetModuleDefinitionName() override    { return definitionName; }
        int XgetPhysicalInputConnection() override          { return physical; }

        juce::String definitionName;
        int physical;
    };

    struct XEditorPanelRequestsTest : public ::testing::Test
    {
        XEditorPanelRequestsTest()
        {
            sheet.containerWidth = 1000;
            sheet.containerHeight = 800;
            panel = std::make_unique<XEditorPanel> (nullptr, TITLE_BAR_PROJECT);
            panel->setBounds (0, 0, 800, 600);
            editor = new XBaseEditor (&sheet);
            panel->XsetEditor (editor);
            panel->resized();
        }

        ~XEditorPanelRequestsTest() override
        {
            panel.reset();
        }

        /** The single control window's page. */
        XExpandableControlPanelContainer* pageOf (juce::int16 id)
        {
            auto* window = panel->childControlWindows[id];
            return window != nullptr && window->XgetDisplay() != nullptr
                       ? dynamic_cast<XExpandableControlPanelContainer*> (window->XgetDisplay()->modelContainer) : nullptr;
        }

        XControlWindowScope scope;
        XScriptedDialogPresenter presenter;
        XUndoableContainer sheet;
        std::unique_ptr<XEditorPanel> panel;
        XBaseEditor* editor = nullptr;
    };
}

TEST_F (XEditorPanelRequestsTest, AContainerOpensOnceWhereItIsSeenAndReopensWhereItWasLeft)
{
    XRequestsTestContainer zone;
    panel->XgetTitleBar()->XsetSliderScale (0.5);
    const int key = XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 12);

    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, &zone, 0);
    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, &zone, 0);

    EXPECT_EQ (zone.editorsMade, 1);
    auto* window = panel->childEditorWindows[key];
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (panel->childEditorContainers[key], &zone);
    EXPECT_EQ (panel->openChildWindowCount, 2);
    EXPECT_EQ (window->getParentComponent(), panel.get());
    EXPECT_EQ (window->XgetTitleBar()->XgetTitle(), "Zone A");

    // 1200 x 300 at (100, 50), seen 30 px off, stored at zoom 0.5 below a 30 px
    // title bar, as large as the whole of it with the window's frame and
    // title bar, and the 12 px scroll bar below it: shown as wide as the
    // panel's room allows, it scrolls sideways.
    ASSERT_NE (zone.editingAttributes, nullptr);
    EXPECT_EQ (zone.editingAttributes->editorX, 65);
    EXPECT_EQ (zone.editingAttributes->editorY, 55);
    EXPECT_EQ (zone.editingAttributes->editorWidth, 1204);
    EXPECT_EQ (zone.editingAttributes->editorHeight, 317 + 12);
    EXPECT_DOUBLE_EQ (zone.editingAttributes->editorScale, 1.0);
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (0, 55, window->XgetMaximumSize().x, 329));
    EXPECT_EQ (window->XgetEditingAttributes(), zone.editingAttributes.get());
    EXPECT_FALSE (zone.modified);

    panel->XpanelCloseHandler (window);
    EXPECT_EQ (panel->openChildWindowCount, 1);
    EXPECT_TRUE (window->XisHidden());

    // Once removed, the next open builds a window where the user left the
    // last one, at the size the user gave it.
    zone.editingAttributes->editorX = 210;
    zone.editingAttributes->editorWidth = 300;
    zone.editingAttributes->editorHeight = 250;
    panel->XeditComponentRemoveRequest (12);
    EXPECT_FALSE (panel->childEditorWindows.contains (key));
    EXPECT_EQ (panel->openChildWindowCount, 1);

    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, &zone, 0);
    ASSERT_NE (panel->childEditorWindows[key], nullptr);
    EXPECT_EQ (panel->childEditorWindows[key]->getBounds(), juce::Rectangle<int> (210, 55, 300, 250));
    EXPECT_EQ (zone.editorsMade, 2);

    XLogCapture log (XLOG_ERROR);
    panel->XeditContainerRequest (13, XCONTAINER_EDITOR_OWN, nullptr, 0);
    EXPECT_TRUE (log.contains ("XEditorPanel::XeditContainerRequest: Cannot edit child container component."));

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, AClosedWindowHandsTheSheetToTheEditorBeneathIt)
{
    ASSERT_NE (XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay(), nullptr);
    XRequestsTestContainer zone, hall;
    hall.compName = "Hall";
    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, &zone, 0);
    panel->XeditContainerRequest (14, XCONTAINER_EDITOR_OWN, &hall, 0);
    auto* zoneWindow = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 12)];
    auto* hallWindow = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 14)];
    ASSERT_NE (zoneWindow, nullptr);
    ASSERT_NE (hallWindow, nullptr);
    auto* zonePanel = dynamic_cast<XEditorPanel*> (zoneWindow);
    ASSERT_NE (zonePanel, nullptr);
    auto* zoneEditor = zonePanel->XgetEditor();
    ASSERT_NE (zoneEditor, nullptr);

    // The window a user worked in closes: the sheet beneath shows again.
    zoneEditor->xupdatePropertyEditor (true);
    panel->XpanelCloseHandler (zoneWindow);
    EXPECT_TRUE (editor->xfedSidePanelsLast());

    // One closed while another window's editor shows leaves that one.
    zoneEditor->xupdatePropertyEditor (true);
    panel->XpanelCloseHandler (hallWindow);
    EXPECT_TRUE (zoneEditor->xfedSidePanelsLast());

    panel.reset();
    XObjectPropertyPanel::XdeleteInstance();
}

TEST_F (XEditorPanelRequestsTest, TheLibraryShowsTheTreeOfTheWindowADoubleClickOpened)
{
    auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette();
    ASSERT_NE (palette, nullptr);
    XRequestsTestContainer zone;
    zone.containerKind = XSELECTION_DSP_SCHEMATIC;
    sheet.containerKind = XSELECTION_PROJECT;
    XGUISizableComponent block (&zone);

    // A double click on the block, as the block reports its two presses and
    // releases: the schematic window opens, and the release that ends the
    // gesture leaves its module library in the library.
    const auto doubleClick = [&]
    {
        for (int press = 0; press < 2; ++press)
        {
            editor->XguiComponentStartMoveResizeRequestHandler();

            if (press == 1)
                editor->XguiComponentDoubleClickRequestHandler (&block);

            editor->XguiComponentEndMoveResizeRequestHandler();

            if (press == 0)
                EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_PROJECT);
        }
    };

    doubleClick();
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);
    auto* window = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, zone.componentID)];
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->XgetEditor()->xfedSidePanelsLast());

    // A plain click on the canvas beneath takes the library back.
    editor->XguiComponentStartMoveResizeRequestHandler();
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_PROJECT);

    // Asked for again while open behind, and again once closed: the same.
    doubleClick();
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);
    panel->XpanelCloseHandler (window);
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_PROJECT);
    doubleClick();
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);

    panel.reset();
    XObjectPropertyPanel::XdeleteInstance();
}

TEST_F (XEditorPanelRequestsTest, AClosedWindowThatFedTheSidePanelsLeavesThemToThePanelShownAgain)
{
    auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette();
    auto* shown = XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    ASSERT_NE (palette, nullptr);
    ASSERT_NE (shown, nullptr);
    sheet.containerKind = XSELECTION_DSP_SCHEMATIC;
    panel->setVisible (true);
    editor->xupdatePropertyEditor (true);
    ASSERT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);

    // The project view is left for the network view, where a device's
    // control window opens, feeds the side panels and is closed again.
    panel->setVisible (false);
    XUndoableContainer design;
    design.containerKind = XSELECTION_PROJECT;

    {
        XEditorPanel window (nullptr, TITLE_BAR_PLAIN);
        window.XsetEditor (new XBaseEditor (&design));
        window.setVisible (true);
        ASSERT_TRUE (window.XgetEditor()->xfedSidePanelsLast());
    }

    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_NONE);
    EXPECT_EQ (shown->XgetEditor(), nullptr);

    // Back in the project view its editor shows in them again, unclicked.
    panel->setVisible (true);
    EXPECT_TRUE (editor->xfedSidePanelsLast());
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);
    EXPECT_EQ (shown->XgetEditor(), editor);

    panel.reset();
    XObjectPropertyPanel::XdeleteInstance();
}

TEST_F (XEditorPanelRequestsTest, APanelShownAgainOrAWindowBroughtToTheFrontFeedsTheEditorLastWorkedIn)
{
    auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette();
    ASSERT_NE (palette, nullptr);
    XRequestsTestContainer zone, hall;
    zone.containerKind = XSELECTION_DSP_SCHEMATIC;
    hall.containerKind = XSELECTION_CONTROL_SCHEMATIC;
    sheet.containerKind = XSELECTION_PROJECT;
    panel->setVisible (true);
    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, &zone, 0);
    panel->XeditContainerRequest (14, XCONTAINER_EDITOR_OWN, &hall, 0);
    auto* zoneWindow = dynamic_cast<XEditorPanel*> (panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 12)]);
    auto* hallWindow = dynamic_cast<XEditorPanel*> (panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 14)]);
    ASSERT_NE (zoneWindow, nullptr);
    ASSERT_NE (hallWindow, nullptr);
    XUndoableContainer elsewhere;
    elsewhere.containerKind = XSELECTION_SCHEDULE;
    XBaseEditor other (&elsewhere);

    // Each row: the editor the user worked in last before the project view
    // was left, whether its window was closed meanwhile, and what the
    // panel shown again feeds.
    const struct { XBaseEditor* workedIn; XEditorPanel* closed; XBaseEditor* fed; KavrelSelectionPanelTreeItems tree; } rows[] =
    {
        { editor,               nullptr,    editor,               XSELECTION_PROJECT },
        { zoneWindow->XgetEditor(), nullptr, zoneWindow->XgetEditor(), XSELECTION_DSP_SCHEMATIC },
        { hallWindow->XgetEditor(), hallWindow, editor,           XSELECTION_PROJECT },
    };

    for (const auto& row : rows)
    {
        row.workedIn->xupdatePropertyEditor (true);

        if (row.closed != nullptr)
            panel->XpanelCloseHandler (row.closed);

        panel->setVisible (false);
        other.xupdatePropertyEditor (true);
        panel->setVisible (true);
        EXPECT_TRUE (row.fed->xfedSidePanelsLast()) << (int) row.tree;
        EXPECT_EQ (palette->XgetCurrentTreeKind(), row.tree);
    }

    // A window brought to the front by its title bar shows its editor there.
    editor->xupdatePropertyEditor (true);
    zoneWindow->XtitleSelectedHandler();
    EXPECT_TRUE (zoneWindow->XgetEditor()->xfedSidePanelsLast());
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);

    panel.reset();
    XObjectPropertyPanel::XdeleteInstance();
}

TEST_F (XEditorPanelRequestsTest, AFixedDesignOpensWithDragAndDropOnlyForTheSuperUser)
{
    struct Case { bool superUser; bool fixed; bool dragAndDrop; };
    const Case cases[] = { { false, true, false }, { true, true, true }, { false, false, true }, { true, false, true } };
    auto& settings = XSystemSetting::XgetSettings();
    const bool before = settings.superUser;
    EXPECT_FALSE (before);
    unsigned short id = 20;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.superUser ? "super user, " : "user, ") + (c.fixed ? "fixed" : "open"));
        settings.superUser = c.superUser;
        XRequestsTestDevice device;
        device.fixed = c.fixed;
        panel->XeditContainerRequest (id, XCONTAINER_EDITOR_OWN, &device, 0);
        auto* window = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, id)];
        ASSERT_NE (window, nullptr);
        auto* schematic = dynamic_cast<XSchematicEditor*> (window->XgetEditor());
        ASSERT_NE (schematic, nullptr);
        EXPECT_EQ (schematic->supportDragAndDrop, c.dragAndDrop);
        panel->XdestroyContainerEditorRequest (id, &device);
        EXPECT_EQ (panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, id)], nullptr);
        ++id;
    }

    settings.superUser = before;

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, AModuleWindowShowsThePhysicalChannelsOnTheMainFamilyOnly)
{
    XRequestsTestModule plain ("Level__0", 8, 4, 0), pelmor ("Level__0", 8, 4, 1);
    panel->XeditDSPParameterRequest (30, &plain);
    panel->XeditDSPParameterRequest (31, &pelmor);

    ASSERT_NE (pageOf (30), nullptr);
    ASSERT_NE (pageOf (31), nullptr);
    EXPECT_EQ (pageOf (30)->lastInputCount, 4);
    EXPECT_EQ (pageOf (31)->lastInputCount, 8);
    EXPECT_EQ (panel->childControlWindows[30]->XgetTitleBar()->XgetTitle(), "Level__0 module");
    EXPECT_EQ (panel->openChildWindowCount, 2);

    // A new window stores its geometry in the module: seen 30 px off its (40, 70).
    auto* attributes = dynamic_cast<XComponentEditingAttributes*> (plain.editingAttributes.get());
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->editorX, 70);
    EXPECT_EQ (attributes->editorY, 100);
    EXPECT_EQ (attributes->editorWidth, pageOf (30)->containerWidth + 4);
    EXPECT_EQ (attributes->editorHeight, pageOf (30)->containerHeight + 27);

    // A second request reuses the window and follows the module's channels.
    auto* window = panel->childControlWindows[30];
    plain.physical = 6;
    panel->XeditDSPParameterRequest (30, &plain);
    EXPECT_EQ (panel->childControlWindows[30], window);
    EXPECT_EQ (pageOf (30)->lastInputCount, 6);
    EXPECT_EQ (panel->openChildWindowCount, 3);

    bool opened = false;
    panel->XcheckDSPCTLParameterEditorOpenedRequest (30, opened);
    EXPECT_TRUE (opened);
    panel->XhidePanel();
    panel->XcheckDSPCTLParameterEditorOpenedRequest (30, opened);
    EXPECT_FALSE (opened);
    panel->XshowPanel();

    panel->XdestroyDSPCTLParameterEditorRequest (30);
    EXPECT_FALSE (panel->childControlWindows.contains (30));
    EXPECT_FALSE (panel->childControlContainers.contains (30));
    panel->XcheckDSPCTLParameterEditorOpenedRequest (30, opened);
    EXPECT_FALSE (opened);

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, AnAudioWeaverModuleOpensThePanelOfItsDefinition)
{
    // The module has no module definition name of its own; its definition names it.
    XObjectDefinition definition;
    definition.XsetName ("AW_SCALER");
    XAWDSPModuleComponent scaler;
    scaler.definition = &definition;
    scaler.compName = "Scaler 1";
    scaler.numChannels = 3;

    panel->XeditAWDSPParameterRequest (53, &scaler);

    ASSERT_NE (pageOf (53), nullptr);
    EXPECT_EQ (pageOf (53)->lastInputCount, 3);
    EXPECT_EQ (panel->childControlWindows[53]->XgetTitleBar()->XgetTitle(), "Scaler 1");
    EXPECT_TRUE (presenter.boxes.empty());
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, ResourceAndPreamplifierWindowsTakeTheirTemplatesAndTitles)
{
    XRequestsTestModule system ("SYS____0", 0, -1, 0), pelmorSystem ("PELSYS_0", 0, -1, 1), secondCore ("PELSYS20", 0, -1, 1);
    panel->XeditSystemMIPsRequest (40, &system, nullptr);
    panel->XeditSystemMIPsRequest (41, &pelmorSystem, &secondCore);

    struct Case { juce::int16 id; int controls; };

    for (const auto& c : { Case { 40, 4 }, Case { 41, 6 } })
    {
        SCOPED_TRACE (c.id);
        ASSERT_NE (pageOf (c.id), nullptr);
        EXPECT_EQ (panel->childControlWindows[c.id]->XgetTitleBar()->XgetTitle(), "Device Resource");
        int controls = 0;

        for (auto* child : pageOf (c.id)->children)
            controls += dynamic_cast<XControlBaseComponent*> (child) != nullptr ? 1 : 0;

        EXPECT_EQ (controls, c.controls);
    }

    // Two modules: no stored geometry.
    EXPECT_EQ (pelmorSystem.editingAttributes, nullptr);

    juce::String micPre ("MicLinePre");
    XRequestsTestModule input ("OHW8___0", 8, 8, 0), cpu ("SYS____0", 0, -1, 0), hardware ("SYS____0", 0, -1, 0);
    panel->XeditDSPMicPreParameterRequest (42, micPre, &input, &cpu, &hardware);
    ASSERT_NE (panel->childControlWindows[42], nullptr);
    EXPECT_EQ (panel->childControlWindows[42]->XgetTitleBar()->XgetTitle(), "Mic/Line Pre Control Panel");

    // The same family reuses its window; the main processor family rebuilds it each time.
    juce::Component::SafePointer<juce::Component> reused (panel->childControlWindows[42]);
    panel->XeditDSPMicPreParameterRequest (42, micPre, &input, &cpu, &hardware);
    EXPECT_NE (reused.getComponent(), nullptr);

    input.dspDeviceType = 1;
    panel->XeditDSPMicPreParameterRequest (42, micPre, &input, &cpu, &hardware);
    EXPECT_EQ (reused.getComponent(), nullptr);
    EXPECT_NE (panel->childControlWindows[42], nullptr);
    EXPECT_TRUE (presenter.boxes.empty());

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, RefusedModuleRequestsAreLoggedAndShown)
{
    XLogCapture log (XLOG_ERROR);
    juce::String micPre ("MicLinePre");
    XRequestsTestModule one ("Level__0", 2, -1, 0), broken ("BrokenTemplate", 2, -1, 0);

    panel->XeditDSPParameterRequest (50, nullptr);
    panel->XeditCTLParameterRequest (51, nullptr);
    panel->XeditAWDSPParameterRequest (52, nullptr);
    panel->XeditDSPMicPreParameterRequest (53, micPre, &one, nullptr, &one);
    panel->XeditDSPParameterRequest (54, &broken);
    panel->XeditDeviceControlContainerRequest (55, nullptr);

    for (auto* text : { "XEditorPanel::XeditDSPParameterRequest: Cannot edit DSP component.",
                        "XEditorPanel::XeditCTLParameterRequest: Cannot edit CTL component.",
                        "XEditorPanel::XeditAWDSPParameterRequest: Cannot edit DSP component.",
                        "XEditorPanel::XeditDSPMicPreParameterRequest: Cannot edit DSP component.",
                        "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component." })
        EXPECT_TRUE (log.contains (text)) << text;

    ASSERT_EQ (presenter.boxes.size(), 5u);

    for (const auto& box : presenter.boxes)
        EXPECT_EQ (box.message, "Cannot locate module for editing. Operation aborted.");

    // The refused template leaves no window; its page waits for the next request.
    EXPECT_EQ (panel->childControlWindows[54], nullptr);
    EXPECT_EQ (panel->openChildWindowCount, 0);

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, AModuleWindowTallerThanItsRoomShowsItsPagesWholeWidthBesideItsScrollBar)
{
    panel->setBounds (0, 0, 1600, 600);
    panel->resized();
    XRequestsTestModule filter ("HPF24__0", 4, 0, 0);
    panel->XeditDSPParameterRequest (40, &filter);
    auto* page = pageOf (40);
    ASSERT_NE (page, nullptr);
    auto* window = panel->childControlWindows[40];
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->XgetScrollWindow(), nullptr);
    ASSERT_GT (page->containerHeight, window->getHeight());

    // It scrolls down only: its bar stands beside the page, not over its right edge.
    window->resized();
    EXPECT_GE (window->XgetScrollWindow()->getMaximumVisibleWidth(), page->containerWidth);
}

TEST_F (XEditorPanelRequestsTest, AWindowAskedForComesToTheFrontSelectedWhetherNewOpenOrClosed)
{
    XRequestsTestContainer zone;
    XRequestsTestModule level ("Level__0", 2, -1, 0);
    panel->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0x42, nullptr);
    const int key = XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 70);

    const auto inFront = [this] (juce::Component* front, juce::Component* behind)
    {
        return panel->getIndexOfChildComponent (front) > panel->getIndexOfChildComponent (behind);
    };

    // Built just now: a window that was never hidden.
    panel->XeditContainerRequest (70, XCONTAINER_EDITOR_OWN, &zone, 0);
    panel->XeditDSPParameterRequest (71, &level);
    auto* zoneWindow = panel->childEditorWindows[key];
    auto* levelWindow = panel->childControlWindows[71];
    ASSERT_NE (zoneWindow, nullptr);
    ASSERT_NE (levelWindow, nullptr);
    EXPECT_TRUE (zoneWindow->XisSelected());
    EXPECT_TRUE (levelWindow->XisSelected());
    EXPECT_TRUE (levelWindow->XgetTitleBar()->XisSelected());
    EXPECT_TRUE (inFront (levelWindow, zoneWindow));

    // Online, the bar is drawn in the online colour itself, not paled.
    auto* bar = levelWindow->XgetTitleBar();
    // Left of the title, which starts 10 px in.
    const auto drawn = bar->createComponentSnapshot (bar->getLocalBounds(), true, 1.0f).getPixelAt (4, 2);
    EXPECT_EQ (drawn.getARGB(), XGUIConstant::C_editorOnlineTitleBarColour.getARGB())
        << drawn.toDisplayString (true) << " against " << XGUIConstant::C_editorOnlineTitleBarColour.toDisplayString (true);

    // Left open behind another window, then asked for again.
    zoneWindow->XsetSelectState (false);
    panel->XeditContainerRequest (70, XCONTAINER_EDITOR_OWN, &zone, 0);
    EXPECT_TRUE (zoneWindow->XisSelected());
    EXPECT_TRUE (inFront (zoneWindow, levelWindow));

    // Closed, then opened again.
    panel->XpanelCloseHandler (levelWindow);
    levelWindow->XsetSelectState (false);
    panel->XeditDSPParameterRequest (71, &level);
    EXPECT_EQ (panel->childControlWindows[71], levelWindow);
    EXPECT_FALSE (levelWindow->XisHidden());
    EXPECT_TRUE (levelWindow->XisSelected());
    EXPECT_TRUE (inFront (levelWindow, zoneWindow));

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, RemovalDestroysEveryWindowOfTheComponent)
{
    XRequestsTestContainer own, held;
    panel->XeditContainerRequest (60, XCONTAINER_EDITOR_OWN, &own, 0);
    panel->XeditContainerRequest (60, XCONTAINER_EDITOR_CHILD, &held, 0);
    EXPECT_EQ (panel->childEditorWindows.size(), 2);

    panel->XeditComponentRemoveRequest (60);
    EXPECT_EQ (panel->childEditorWindows.size(), 0);
    EXPECT_EQ (panel->childEditorContainers.size(), 0);

    XRequestsTestModule module ("Level__0", 2, -1, 0);
    panel->XeditDSPParameterRequest (61, &module);
    ASSERT_NE (panel->childControlWindows[61], nullptr);
    panel->XeditComponentRemoveRequest (61);
    EXPECT_FALSE (panel->childControlWindows.contains (61));

    XLogCapture log (XLOG_DEBUG);
    panel->XeditComponentRemoveRequest (62);
    EXPECT_TRUE (log.contains ("XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:62"));

    // The windows go before the local objects they show.
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, DraggingNearAnEdgeScrollsByTwentyWithinTheContent)
{
    struct Case { int view, visible, content, pointer, expected; };
    const Case cases[] = {
        { 0, 300, 1000, 10, 0 },        // already at the left end
        { 15, 300, 1000, 25, 0 },       // 10 px from the left edge, limited to 0
        { 100, 300, 1000, 119, 80 },    // 19 px in
        { 100, 300, 1000, 120, 100 },   // 20 px in: no scroll
        { 100, 300, 1000, 381, 120 },   // 19 px from the right edge
        { 100, 300, 1000, 380, 100 },
        { 690, 300, 1000, 985, 700 },   // limited to the right end
        { 700, 300, 1000, 995, 700 },   // already at the right end
        { 0, 300, 200, 290, 0 },        // content smaller than the view
    };

    for (const auto& c : cases)
        EXPECT_EQ (XEditorPanel::XautoScrollAxis (c.view, c.visible, c.content, c.pointer), c.expected)
            << c.view << " " << c.pointer;

    auto* scroll = panel->XgetScrollWindow();
    scroll->setViewPosition (15, 40);
    panel->XeditorDragAndDropMousePosition (25, 200);
    EXPECT_EQ (scroll->getViewPosition(), juce::Point<int> (0, 40));

    // At zoom 0.5 the pointer is scaled first: (60, 200) is seen at (30, 100).
    panel->XgetTitleBar()->XsetSliderScale (0.5);
    scroll->setViewPosition (20, 0);
    const auto before = scroll->getViewPosition();
    panel->XeditorDragAndDropMousePosition (60, 200);
    EXPECT_EQ (scroll->getViewPosition().x, before.x == 0 ? 0 : juce::jmax (0, before.x - 20));

    // The same size again leaves the view where it is.
    scroll->setViewPosition (0, 30);
    const auto bounds = panel->XgetContentComponent()->getBounds();
    panel->XeditorResized (bounds.getWidth(), bounds.getHeight());
    EXPECT_EQ (scroll->getViewPosition(), juce::Point<int> (0, 30));

    // The windows go before the local objects they show.
    panel.reset();
}

namespace
{
    /** A device reached at a control address whose control pages open in a paged window. */
    struct XRequestsTestPagedDevice : public XBaseDevice
    {
        XRequestsTestPagedDevice() : XBaseDevice (nullptr)
        {
            controlDeviceID = XBaseDevice::XcontrolDeviceIDOf ("192.168.0.33");

            for (int i = 0; i < 2; ++i)
            {
                auto* page = pages.add (XControlWindowScope::makePage (300 + 20 * i, 200));
                controls.add (XControlWindowScope::addControl (*page, 10));
            }
        }

        bool XcreateObjectControlPanel (XBaseObject*, juce::Array<XBaseObject*>& panels, juce::StringArray& names) override
        {
            ++built;

            // Unsized, as a device's pages come: the window lays them out.
            for (auto* page : pages)
            {
                auto* display = XControlWindowScope::makeDisplay (*page);
                panels.add (display);
                names.add ("Page " + juce::String (names.size() + 1));
            }

            return true;
        }

        uint16_t XgetDeviceProjectPermID() override     { return 77; }

        juce::OwnedArray<XControlPanelContainer> pages;
        juce::Array<XTestWindowControl*> controls;
        int built = 0;
    };
}

TEST_F (XEditorPanelRequestsTest, ACANControllersWindowIsTitledForWhatItIsNotByTheNameEveryComponentStartsWith)
{
    auto controller = XmakeTestCANController ({ 1 });
    ASSERT_NE (controller, nullptr);
    panel->XeditContainerRequest (21, XCONTAINER_EDITOR_OWN, controller.get(), 0);
    auto* window = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 21)];
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->XgetTitleBar()->XgetTitle(), "CAN Bus Controller");
    panel->XdestroyContainerEditorRequest (21, controller.get());
}

TEST_F (XEditorPanelRequestsTest, ADevicesControlPagesOpenOnceInAPagedWindowBoundToItsControlAddress)
{
    XRequestsTestPagedDevice device;
    panel->XeditDeviceControlContainerRequest (70, &device);
    panel->XeditDeviceControlContainerRequest (70, &device);

    EXPECT_EQ (device.built, 1);
    auto* window = panel->childPagedControlWindows[70];
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (panel->childPagedControlDevices[70], &device);
    EXPECT_EQ (window->XgetPageCount(), 2);
    EXPECT_EQ (window->XgetCurrentPage(), 0);
    EXPECT_EQ (window->XgetPageNames(), juce::StringArray ("Page 1", "Page 2"));
    EXPECT_EQ (panel->openChildWindowCount, 2);

    // Unplaced: (10, 10), below the project bar; the largest page's size plus
    // the frame, each page laid out at its own size below the title bar.
    ASSERT_NE (device.editingAttributes, nullptr);
    EXPECT_EQ (device.editingAttributes->editorX, 10);
    EXPECT_EQ (device.editingAttributes->editorY, 10);
    EXPECT_EQ (device.editingAttributes->editorWidth, 324);
    EXPECT_EQ (device.editingAttributes->editorHeight, 227);
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (10, XBaseTitleBarPanel::XgetTopLimit (TITLE_BAR_PROJECT), 324, 227));
    EXPECT_EQ (window->XgetPageDisplay (1)->getBounds().getWidth(), 320);
    EXPECT_EQ (window->XgetPageDisplay (0)->getBounds().getHeight(), 200);

    for (auto* control : device.controls)
        EXPECT_EQ (control->deviceProjectID, 77);

    // Online, the window follows the device at its control address.
    panel->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0x5, nullptr);
    EXPECT_EQ (window->XgetAssociatedDeviceId(), (long long) device.controlDeviceID);

    panel->XdestroyDeviceControlContainerRequest (70, &device);
    EXPECT_FALSE (panel->childPagedControlWindows.contains (70));
    panel.reset();
}

TEST_F (XEditorPanelRequestsTest, ADeviceWithoutControlPagesSaysSoAndOpensNothing)
{
    struct Pageless : public XRequestsTestPagedDevice
    {
        Pageless() { pages.clear(); }
    } device;

    panel->XeditDeviceControlContainerRequest (71, &device);

    EXPECT_EQ (device.built, 1);
    EXPECT_FALSE (panel->childPagedControlWindows.contains (71));
    EXPECT_EQ (panel->openChildWindowCount, 0);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "This device has no control panel to open: its model brings no control pages.");
    panel.reset();
}

namespace
{
    /** A schematic made by the factory, with named blocks placed at the
        rectangles given. */
    std::unique_ptr<XSchematicContainer> requestsSchematic (std::initializer_list<juce::Rectangle<int>> blocks)
    {
        std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (
            XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr)));

        if (schematic == nullptr)
            return schematic;

        schematic->compName = "Processor";
        schematic->compX = 100;
        schematic->compY = 50;
        schematic->containerWidth = 3000;
        schematic->containerHeight = 2000;

        for (auto area : blocks)
        {
            auto* block = new XNamedComponent();
            block->compName = "Block";
            block->compX = area.getX();
            block->compY = area.getY();
            block->compWidth = area.getWidth();
            block->compHeight = area.getHeight();
            schematic->XaddChild (block);
        }

        return schematic;
    }
}

TEST_F (XEditorPanelRequestsTest, ASchematicOpensAsLargeAsItsBlocksNeedAndNeverBelowTheLeast)
{
    panel->setBounds (0, 0, 1900, 1000);
    panel->resized();

    // Blocks out to (1220, 410): the window shows them with a margin, beside its
    // 4 px frame, its 15 + 2 px title bar and frame, and the 12 px scroll bars
    // of the larger sheet, and keeps 200 px more each way to add modules in.
    auto wide = requestsSchematic ({ { 10, 40, 100, 60 }, { 1120, 320, 100, 90 } });
    ASSERT_NE (wide, nullptr);
    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, wide.get(), 0);
    ASSERT_NE (wide->editingAttributes, nullptr);
    EXPECT_EQ (wide->editingAttributes->editorWidth, 1220 + 20 + 4 + 12 + 200);
    EXPECT_EQ (wide->editingAttributes->editorHeight, 410 + 20 + 17 + 12 + 200);
    const auto* window = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 12)];
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getBounds().getWidth(), 1456);
    EXPECT_EQ (window->getBounds().getHeight(), 659);

    // Blocks in a row wider than the room on a tall sheet: not a strip as
    // tall as the blocks, but the room's whole height under the panel's
    // title bar to work in, the row scrolling.
    auto row = requestsSchematic ({ { 10, 40, 100, 300 }, { 2400, 40, 100, 300 } });
    row->containerHeight = 2000;
    panel->XeditContainerRequest (15, XCONTAINER_EDITOR_OWN, row.get(), 0);
    const auto* strip = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 15)];
    ASSERT_NE (strip, nullptr);
    const int top = XBaseTitleBarPanel::XgetTopLimit (panel->XgetTitleBarKind());
    EXPECT_EQ (strip->getBounds().getWidth(), strip->XgetMaximumSize().x);
    EXPECT_EQ (strip->getBounds().getY(), top);
    EXPECT_EQ (strip->getBounds().getBottom(), strip->XgetMaximumSize().y);

    // A few small blocks open the window of the least size, 400 x 400.
    auto small = requestsSchematic ({ { 10, 10, 100, 60 } });
    panel->XeditContainerRequest (13, XCONTAINER_EDITOR_OWN, small.get(), 0);
    EXPECT_EQ (small->editingAttributes->editorWidth, 400);
    EXPECT_EQ (small->editingAttributes->editorHeight, 400);

    // Larger than the room: the window takes the room and scrolls.
    panel->setBounds (0, 0, 900, 500);
    panel->resized();
    auto huge = requestsSchematic ({ { 2000, 1500, 100, 60 } });
    panel->XeditContainerRequest (14, XCONTAINER_EDITOR_OWN, huge.get(), 0);
    const auto* clamped = panel->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 14)];
    ASSERT_NE (clamped, nullptr);
    EXPECT_LE (clamped->getRight(), clamped->XgetMaximumSize().x);
    EXPECT_LE (clamped->getHeight(), clamped->XgetMaximumSize().y);

    panel.reset();
}

TEST (XEditorPanelFirstSheetWindow, ContentThatDoesNotFitTakesTheRoomAndContentThatFitsKeepsRoomToAdd)
{
    struct Case { juce::Point<int> least, wanted, whole, room, expected; const char* what; };
    const Case cases[] =
    {
        { { 400, 400 }, { 1720, 395 }, { 3000, 2000 }, { 1420, 900 }, { 1720, 900 },  "wider than the room: the room's height" },
        { { 400, 400 }, { 900, 1300 }, { 3000, 2000 }, { 1420, 900 }, { 1420, 1300 }, "taller than the room: the room's width" },
        { { 400, 400 }, { 1720, 395 }, { 1720, 395 },  { 1420, 900 }, { 1720, 400 },  "the sheet ends with the blocks: no more than it" },
        { { 400, 400 }, { 600, 300 },  { 3000, 2000 }, { 1420, 900 }, { 800, 500 },   "fits: 200 more each way" },
        { { 400, 400 }, { 1300, 800 }, { 3000, 2000 }, { 1420, 900 }, { 1420, 900 },  "fits: the room bounds what is added" },
        { { 400, 400 }, { 260, 177 },  { 260, 177 },   { 1420, 900 }, { 400, 400 },   "a small sheet: the least" },
        { { 100, 100 }, { 260, 177 },  { 260, 177 },   { 1420, 900 }, { 260, 177 },   "a zone shows itself whole, no more" },
        { { 400, 400 }, { 1720, 395 }, { 3000, 2000 }, { 0, 0 },      { 1920, 595 },  "no room yet: nothing bounds it" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XEditorPanel::XgetFirstSheetWindowSize (c.least, c.wanted, c.whole, c.room), c.expected) << c.what;
}

TEST_F (XEditorPanelRequestsTest, AWindowMovedAndResizedReopensSoFromTheSavedProject)
{
    panel->setBounds (0, 0, 1600, 900);
    panel->resized();
    auto schematic = requestsSchematic ({ { 10, 40, 100, 60 } });
    ASSERT_NE (schematic, nullptr);
    const int key = XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 12);
    panel->XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, schematic.get(), 0);
    auto* window = panel->childEditorWindows[key];
    ASSERT_NE (window, nullptr);

    // Dragged by its title bar, then resized by its border, as the user does.
    window->XtitleDragStartHandler();
    window->XtitleDragEventHandler (200, 100);
    window->XtitleDragEndHandler();
    window->setSize (820, 560);
    const auto left = window->getBounds();
    EXPECT_EQ (left.getWidth(), 820);
    EXPECT_EQ (left.getHeight(), 560);

    juce::MemoryOutputStream written;
    ASSERT_TRUE (schematic->XupdateXML (&written, false, false, false));
    panel.reset();

    const auto text = written.toString();
    EXPECT_TRUE (text.contains ("<EDIT_ATTR")) << text;
    auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr) << text;
    std::unique_ptr<XSchematicContainer> reopened (dynamic_cast<XSchematicContainer*> (
        XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr)));
    ASSERT_TRUE (reopened->XloadXML (element.get()));

    XUndoableContainer sheetAgain;
    sheetAgain.containerWidth = 1000;
    sheetAgain.containerHeight = 800;
    XEditorPanel again (nullptr, TITLE_BAR_PROJECT);
    again.setBounds (0, 0, 1600, 900);
    again.XsetEditor (new XBaseEditor (&sheetAgain));
    again.resized();
    again.XeditContainerRequest (12, XCONTAINER_EDITOR_OWN, reopened.get(), 0);
    ASSERT_NE (again.childEditorWindows[key], nullptr);
    EXPECT_EQ (again.childEditorWindows[key]->getBounds(), left);
}
