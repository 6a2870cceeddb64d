/*
 * Drives one editor panel through hosting, closing, zooming, mode changes, hiding, saving,
 * selection and deletion, and checks what reaches its editor and child windows. The fixture puts a
 * top panel with an editor over the document sheet, and its helpers enter child windows straight
 * into the panel's maps, so a test starts with them already open. Calls then mostly go in at the
 * top panel, and the results are read back from the children. Counted windows and pages write
 * their end into one shared list, which gives the order of deletion. The panel deletes its editor,
 * counted windows and pages, while sheet has to outlive it.
 */
#include "XControlWindowTestSupport.h"

#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/panels/XEditorPanel.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/component/XSizableComponent.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/container/XUndoableContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    /** The order in which the counted windows and containers went. */
    juce::StringArray xEditorPanelTestGone;

    // The entry is written as the destructor starts, before the base class part goes, so the list
    // holds the order in which deletions began.
    struct XCountedControlWindow : public XControlPanel
    {
        XCountedControlWindow (XBaseTitleBarPanel* parent, const juce::String& n) : XControlPanel (parent), name (n) {}
        ~XCountedControlWindow() override   { xEditorPanelTestGone.add ("window " + name); }
        juce::String name;
    };

    // Carries the same name as the window that shows it, so that "window 1" and "page 1" can be
    // looked up as a pair.
    struct XCountedPage : public XControlPanelContainer
    {
        explicit XCountedPage (const juce::String& n) : name (n)
        {
            containerWidth = 300;
            containerHeight = 200;
        }

        ~XCountedPage() override    { xEditorPanelTestGone.add ("page " + name); }
        juce::String name;
    };

    /** A document that takes its save as the owner would: clears its mark on success. */
    struct XEditorPanelTestOwner : public XPanelListener
    {
        // Counts the request even when the save is to fail, and then leaves the document's mark
        // set. Nothing is returned to the panel, so that mark is what tells a failed save from a
        // good one.
        void XpanelSaveHandler (juce::Component*) override
        {
            ++saves;

            if (succeed && document != nullptr)
                document->XpropagateChildModifiedState (false);
        }

        void XpanelCloseHandler (juce::Component*) override {}
        void XpanelSelectedRequestHandler (juce::Component* panel) override     { selected = panel; }
        void XpanelPresetModifiedRequestHandler (unsigned short preset) override { lastPreset = preset; }

        // Not owned. While it is null a save is counted but no mark is touched.
        XComponent* document = nullptr;
        bool succeed = true;
        int saves = 0;
        juce::Component* selected = nullptr;
        // Lies outside the range of unsigned short, so a handler that was never called can't pass
        // for preset 0.
        int lastPreset = -1;
    };

    struct XEditorPanelTest : public ::testing::Test
    {
        XEditorPanelTest()
        {
            sheet.containerWidth = 1000;
            sheet.containerHeight = 800;
            host.setBounds (0, 0, 1200, 900);
            // Without a parent this panel is the top of the tree; the child windows are given it
            // as their parent.
            panel = std::make_unique<XEditorPanel> (nullptr, TITLE_BAR_PROJECT);
            host.addAndMakeVisible (*panel);
            panel->setBounds (0, 0, 600, 400);
            // Takes its bounds of 1000 x 800 from sheet, which is why sheet is sized above. The
            // panel owns the editor from the next call on, and the raw pointer only serves the
            // tests.
            editor = new XBaseEditor (&sheet);
            panel->XsetEditor (editor);
            panel->resized();       // as the owner lays the panel out
            // The list is global, and the previous test's windows still add to it while their
            // fixture is torn down, so it is emptied before each test.
            xEditorPanelTestGone.clear();
        }

        ~XEditorPanelTest() override
        {
            // Takes down the editor, windows and pages while sheet, host and scope still stand, as
            // members go only after this body. A test may have reset the panel already; a second
            // reset does nothing.
            panel.reset();
        }

        /** A single control window under key showing a page with one control. */
        XControlPanel* addControlWindow (juce::int16 key, XBaseDevice* device)
        {
            // The key doubles as the name: key 1 gives the entries "window 1" and "page 1".
            auto* page = new XCountedPage (juce::String (key));
            XControlWindowScope::addControl (*page, 10);
            auto* window = new XCountedControlWindow (panel.get(), juce::String (key));
            panel->XgetContentComponent()->addAndMakeVisible (window);
            window->XsetDisplay (XControlWindowScope::makeDisplay (*page));
            // Window, page and device are kept in separate maps, so all three need the same key. A
            // null device is stored too, and the window then gets the device ID passed with the
            // operating mode.
            panel->childControlWindows.set (key, window);
            panel->childControlContainers.set (key, page);
            panel->childControlDevices.set (key, device);
            ++panel->openChildWindowCount;
            return window;
        }

        // Unlike addControlWindow, this leaves openChildWindowCount alone and sets no editor. The
        // shown container stays with the caller and is not deleted with the window.
        XEditorPanel* addEditorWindow (int key, XBaseContainer* shown)
        {
            auto* window = new XEditorPanel (panel.get());
            panel->XgetContentComponent()->addAndMakeVisible (window);
            panel->childEditorWindows.set (key, window);
            panel->childEditorContainers.set (key, shown);
            return window;
        }

        XControlWindowScope scope;
        juce::Component host;
        XUndoableContainer sheet;
        std::unique_ptr<XEditorPanel> panel;
        XBaseEditor* editor = nullptr;
    };
}

TEST_F (XEditorPanelTest, HostsTheEditorAndReleasesItWhenCleared)
{
    EXPECT_EQ (panel->XgetEditor(), editor);
    EXPECT_EQ (editor->getParentComponent(), panel->XgetContentComponent());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1000, 800));
    EXPECT_TRUE (editor->editorListeners.contains (panel.get()));
    EXPECT_TRUE (editor->displayListeners.contains (panel.get()));

    // Enabling the same editor again must not register the panel twice, or each editor event would
    // arrive doubled.
    panel->xenableEditor (editor);
    EXPECT_EQ (editor->editorListeners.size(), 1);

    // Clearing detaches the editor without deleting it, so the pointer stays valid below and the
    // test holds the only reference until the editor is handed back.
    panel->XclearEditor();
    EXPECT_EQ (panel->XgetEditor(), nullptr);
    EXPECT_EQ (editor->getParentComponent(), nullptr);
    EXPECT_FALSE (editor->editorListeners.contains (panel.get()));

    panel->xenableEditor (editor);      // owned again, deleted with the panel
    EXPECT_EQ (panel->XgetEditor(), editor);
}

TEST_F (XEditorPanelTest, ClosingChildWindowsHidesThemAndTheCountNeverDropsBelowZero)
{
    auto* first = addControlWindow (5, nullptr);
    auto* second = addControlWindow (6, nullptr);
    // Set one too low on purpose: two windows are open but the count says 1. The first close
    // brings it to 0, and the second would reach -1 if it were not held there.
    panel->openChildWindowCount = 1;

    panel->XpanelCloseHandler (first);
    EXPECT_TRUE (first->XisHidden());
    EXPECT_EQ (panel->openChildWindowCount, 0);
    panel->XpanelCloseHandler (second);
    EXPECT_EQ (panel->openChildWindowCount, 0);
    // A close without a window must be tolerated and leave the count as it is.
    panel->XpanelCloseHandler (nullptr);
    EXPECT_EQ (panel->openChildWindowCount, 0);

    // Closed windows stay in their map, to be shown again.
    EXPECT_EQ (panel->childControlWindows[5], first);
}

TEST_F (XEditorPanelTest, ZoomInDesignModeStoresTheScaleAndOnlineOnlyScales)
{
    // Smaller than the scaled content, so the view can stay where it is. At 0.5 the content is 500
    // x 400, which leaves about 200 to scroll each way in a 300 x 200 panel, enough for the
    // position 100, 50.
    panel->setBounds (0, 0, 300, 200);
    XComponentEditingAttributes attributes;
    panel->XsetEditingAttributes (&attributes);
    panel->XgetScrollWindow()->setViewPosition (100, 50);

    panel->XsetContentZoomScale (0.5f);
    EXPECT_EQ (panel->XgetContentComponent()->getBounds(), juce::Rectangle<int> (-100, -50, 500, 400));
    // The editor keeps its unscaled bounds and is shrunk by its transform alone, while the content
    // component takes the scaled size, 1000 x 0.5 by 800 x 0.5.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1000, 800));
    EXPECT_TRUE (editor->getTransform() == juce::AffineTransform::scale (0.5f));
    EXPECT_EQ (panel->XgetScrollWindow()->getViewPosition(), juce::Point<int> (100, 50));
    EXPECT_DOUBLE_EQ (attributes.editorScale, 0.5);
    EXPECT_TRUE (sheet.modified);

    panel->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    // The first zoom has set the mark, so it is cleared to show that zooming while operating
    // leaves it alone. The content still follows, 1000 x 0.8 by 800 x 0.8, but the stored scale
    // remains 0.5.
    sheet.modified = false;
    panel->XsetContentZoomScale (0.8f);
    EXPECT_EQ (panel->XgetContentComponent()->getBounds(), juce::Rectangle<int> (-100, -50, 800, 640));
    EXPECT_DOUBLE_EQ (attributes.editorScale, 0.5);
    EXPECT_FALSE (sheet.modified);
    EXPECT_FALSE (editor->editing);
}

TEST_F (XEditorPanelTest, TheOperatingModeReachesEveryChildWindowWithItsDevice)
{
    XBaseDevice bound (nullptr), unbound (nullptr), paged (nullptr);
    bound.mappedDeviceID = 0x1122334455LL;
    paged.controlDeviceID = 0x0F000000C0A80021ULL;
    // Both windows use number 7, so the kind must be part of the key; with equal keys the second
    // entry would replace the first in the map.
    auto* boundWindow = addEditorWindow (XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 7), &bound);
    auto* unboundWindow = addEditorWindow (XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_CHILD, 7), &unbound);
    auto* moduleWindow = addControlWindow (9, nullptr);
    auto* deviceWindow = addControlWindow (10, &bound);
    auto* pagedWindow = new XMultiPageControlPanel (panel.get());
    panel->childPagedControlWindows.set (10, pagedWindow);
    panel->childPagedControlDevices.set (10, &paged);
    auto* pagedWithoutDevice = new XMultiPageControlPanel (panel.get());
    panel->childPagedControlWindows.set (11, pagedWithoutDevice);

    panel->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0x77, nullptr);
    EXPECT_EQ (boundWindow->XgetAssociatedDeviceId(), 0x1122334455LL);
    // An editor window whose device has no mapped ID gets 0, not the 0x77 passed in. Only the
    // control windows without a device, single or paged, take over 0x77.
    EXPECT_EQ (unboundWindow->XgetAssociatedDeviceId(), 0);
    EXPECT_EQ (moduleWindow->XgetAssociatedDeviceId(), 0x77);
    EXPECT_EQ (deviceWindow->XgetAssociatedDeviceId(), 0x1122334455LL);
    EXPECT_EQ (pagedWindow->XgetAssociatedDeviceId(), (long long) 0x0F000000C0A80021ULL);
    EXPECT_EQ (pagedWithoutDevice->XgetAssociatedDeviceId(), 0x77);

    // The casts give the list one element type, which the compiler can't deduce from three
    // different pointer types.
    for (auto* window : { (XBaseTitleBarPanel*) boundWindow, (XBaseTitleBarPanel*) moduleWindow, (XBaseTitleBarPanel*) pagedWindow })
        EXPECT_EQ (window->XgetOperatingMode(), XGUI_MODE_OPERATE);

    EXPECT_TRUE (moduleWindow->XgetDisplay()->subscribed);

    panel->XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    EXPECT_FALSE (moduleWindow->XgetDisplay()->subscribed);
    EXPECT_EQ (moduleWindow->XgetAssociatedDeviceId(), 0);
    EXPECT_TRUE (editor->editing);
}

TEST_F (XEditorPanelTest, HidingThePanelStopsTheLiveValuesOfItsControlWindows)
{
    auto* child = addEditorWindow (3, &sheet);
    auto* direct = addControlWindow (4, nullptr);
    // Sits two levels below the top panel, so hiding and showing must pass through child to reach
    // it.
    auto* nested = new XControlPanel (child);
    child->XgetContentComponent()->addAndMakeVisible (nested);
    auto* page = new XCountedPage ("nested");
    XBaseDevice device (nullptr);
    device.mappedDeviceID = 0x42;
    child->childControlWindows.set (1, nested);
    child->childControlContainers.set (1, page);
    child->childControlDevices.set (1, &device);
    XControlWindowScope::addControl (*page, 10);
    nested->XsetDisplay (XControlWindowScope::makeDisplay (*page));

    panel->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0x99, nullptr);
    EXPECT_TRUE (direct->XgetDisplay()->subscribed);
    EXPECT_TRUE (nested->XgetDisplay()->subscribed);

    panel->XhidePanel();
    EXPECT_FALSE (direct->XgetDisplay()->subscribed);
    EXPECT_FALSE (nested->XgetDisplay()->subscribed);

    panel->XshowPanel();
    EXPECT_TRUE (direct->XgetDisplay()->subscribed);
    EXPECT_TRUE (nested->XgetDisplay()->subscribed);

    // Hiding the child stops only what lies beneath it; its sibling direct goes on.
    child->XhidePanel();
    EXPECT_FALSE (nested->XgetDisplay()->subscribed);
    EXPECT_TRUE (direct->XgetDisplay()->subscribed);
}

TEST_F (XEditorPanelTest, DestructionDeletesControlWindowsBeforeTheirContainers)
{
    addControlWindow (1, nullptr);
    addControlWindow (2, nullptr);
    auto* child = addEditorWindow (3, &sheet);
    auto* nestedPage = new XCountedPage ("nested");
    auto* nested = new XCountedControlWindow (child, "nested");
    child->childControlWindows.set (1, nested);
    child->childControlContainers.set (1, nestedPage);
    nested->XsetDisplay (XControlWindowScope::makeDisplay (*nestedPage));

    panel.reset();

    // Three windows and three pages. The plain editor window under key 3 isn't counted.
    EXPECT_EQ (xEditorPanelTestGone.size(), 6);
    EXPECT_LT (xEditorPanelTestGone.indexOf ("window nested"), xEditorPanelTestGone.indexOf ("page nested"));

    for (auto* key : { "1", "2" })
    {
        // indexOf gives -1 for a missing entry, which would also pass the "less than" check below,
        // so the window's entry is first shown to exist.
        EXPECT_GE (xEditorPanelTestGone.indexOf (juce::String ("window ") + key), 0);
        EXPECT_LT (xEditorPanelTestGone.indexOf (juce::String ("window ") + key), xEditorPanelTestGone.indexOf (juce::String ("page ") + key));
    }

    // The edited document stays.
    EXPECT_EQ (sheet.containerWidth, 1000);
}

TEST_F (XEditorPanelTest, SaveClearsTheEditorsMarkOnlyWhenTheDocumentWasSaved)
{
    XEditorPanelTestOwner owner;
    owner.document = &sheet;
    panel->XaddPanelListener (&owner);

    // The failing save runs first and must leave the editor marked. Both marks are set anew in
    // each round, as the successful one clears them.
    for (bool succeed : { false, true })
    {
        owner.succeed = succeed;
        editor->modified = true;
        sheet.modified = true;
        panel->XtitleButtonActionHandler (TITLE_BUTTON_SAVE);
        EXPECT_EQ (editor->modified, ! succeed);
    }

    EXPECT_EQ (owner.saves, 2);
    panel->XremovePanelListener (&owner);
}

TEST_F (XEditorPanelTest, SelectionLeavesOnlyTheSelectedWindowsEditorWithASelection)
{
    // The editor builds a twin for a new block through the factory, so the class has to be
    // registered before the block is added to sheet.
    XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", [] (const XObjectExtra& extra) -> XBaseObject*
    {
        return new XGUISizableComponent (dynamic_cast<XComponent*> (extra.XgetObject()));
    });
    auto* block = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (70011, nullptr, nullptr));
    ASSERT_NE (block, nullptr);
    block->compWidth = 100;
    block->compHeight = 50;
    sheet.XaddChild (block);
    auto* twin = editor->XgetTwinOf (block->componentID);
    ASSERT_NE (twin, nullptr);
    editor->XguiComponentSingleSelectRequestHandler (twin);
    ASSERT_EQ (editor->selectedComponents.size(), 1);

    auto* child = addEditorWindow (3, &sheet);
    auto* window = addControlWindow (4, nullptr);
    XEditorPanelTestOwner owner;
    panel->XaddPanelListener (&owner);

    // The request is only passed up to the listener; the selection itself changes with
    // XsetPanelSelected below.
    panel->XpanelSelectedRequestHandler (window);
    EXPECT_EQ (owner.selected, window);
    panel->XpanelPresetModifiedRequestHandler (12);
    EXPECT_EQ (owner.lastPreset, 12);

    panel->XsetPanelSelected (panel.get());
    EXPECT_EQ (editor->selectedComponents.size(), 1);

    // Selecting another window empties the top editor's own selection, whereas selecting the panel
    // itself, as above, keeps it.
    panel->XsetPanelSelected (child);
    EXPECT_TRUE (editor->selectedComponents.isEmpty());
    EXPECT_FALSE (panel->XisSelected());
    EXPECT_TRUE (child->XisSelected());
    EXPECT_FALSE (window->XisSelected());

    panel->XsetPanelSelected (panel.get());
    EXPECT_TRUE (panel->XisSelected());
    EXPECT_FALSE (child->XisSelected());
    // owner is local and goes before the fixture's panel, so it has to leave the listener list
    // first.
    panel->XremovePanelListener (&owner);
}

TEST_F (XEditorPanelTest, MuteButtonsOfAChildPanelAreLogged)
{
    auto* child = addEditorWindow (3, &sheet);
    XLogCapture log (XLOG_ERROR);
    // The two buttons go to different panels: the child logs its press as unexpected, while the
    // top panel takes the other without an error.
    child->XtitleButtonActionHandler (TITLE_BUTTON_MUTE);
    panel->XtitleButtonActionHandler (TITLE_BUTTON_UNMUTE);
    EXPECT_TRUE (log.contains ("XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:6"));
    EXPECT_FALSE (log.contains ("ID:7"));
}

TEST_F (XEditorPanelTest, ASchematicWindowOffersTheDeviceResourceButtonOnlyOnline)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());
    ASSERT_NE (schematic, nullptr);
    auto* child = addEditorWindow (XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, 8), schematic);
    auto* schematicEditor = new XSchematicEditor (schematic);
    child->XsetEditor (schematicEditor);

    auto resourceButtonShown = [child]
    {
        // A button that is absent counts as not shown, just like one that is there but invisible.
        auto* button = child->XgetTitleBar()->XgetButton (TITLE_BUTTON_DEVICE_RESOURCE);
        return button != nullptr && button->isVisible();
    };

    EXPECT_FALSE (resourceButtonShown());
    panel->XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0x5, nullptr);
    EXPECT_TRUE (resourceButtonShown());
    EXPECT_FALSE (schematicEditor->editing);
    EXPECT_EQ (schematicEditor->operatingMode, XGUI_MODE_OPERATE);

    panel->XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    EXPECT_FALSE (resourceButtonShown());
    EXPECT_TRUE (schematicEditor->editing);

    // The windows and their editors go before the schematic.
    panel.reset();
}
