/*
 * Drives the block views of a schematic editor and checks what they offer, paint and feed to the
 * property sheet. The fixture loads definitions, creates a project with named presets and makes it
 * the owner of the sheet. A case then adds modules to that sheet, calls makeEditor and reaches
 * each view through its model. Selections go through the editor's request handlers, and the sheet
 * is read back only after xupdatePropertyEditor or a click. The property panel, the palette and
 * the file chooser hook are reached through static access, so the cases share them.
 */
#include "XWireTestSupport.h"

#include <XScreenCapture.h>

#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/schematic/XGUICTLModuleComponent.h>
#include <gui/schematic/XGUIDSPModuleComponent.h>
#include <gui/controls/XGUIControlComponent.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/controls/XControlBaseComponent.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <base/settings/XSystemSetting.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XModulePreset.h>

namespace
{
    /** Two fixture kinds in front of the shipped catalogue: "Level"'s points with
        the export flag (33) and with no presets (34). */
    const char* const xModuleViewKinds =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"33\" NAME=\"EXPTEST0\" DESC=\"Export test\" SUPPORT_EXPORT_CONFIG=\"TRUE\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" IN_2=\"TRUE\"/></DEFINITION>"
        "<DEFINITION ID=\"34\" NAME=\"NOPRTST0\" DESC=\"No preset test\" NO_PRESET=\"TRUE\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    /** Answers every open with file; records the titles asked. */
    struct XScriptedChooser : public XFileChooserSeam
    {
        // The hook is static and holds a plain pointer, so the object registers itself for exactly
        // its own lifetime; the destructor's null keeps later file prompts from reaching a dead
        // chooser.
        XScriptedChooser()  { XFileSelectionBox::XsetFileChooser (this); }
        ~XScriptedChooser() override { XFileSelectionBox::XsetFileChooser (nullptr); }

        // A default-constructed file stands for a cancelled prompt: the title is still recorded,
        // but the result is false.
        bool XbrowseForFileToOpen (const juce::String& title, const juce::File&, const juce::String&, juce::File& chosen) override
        {
            titles.add (title);
            chosen = file;
            return file != juce::File();
        }

        juce::File file;
        juce::StringArray titles;
    };

    // Searches submenus as well, because the iterator is created with recursion on. The first item
    // with the id wins, and null means no such item. The pointer refers into the menu, so it is
    // valid only while that menu lives unchanged.
    const juce::PopupMenu::Item* xfindItem (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();

        return nullptr;
    }

    struct XModuleViewTest : public XWireFixture
    {
        // The libraries are emptied first, then the two fixture kinds go in, then the shipped
        // catalogue, so modules can be made from either source. The project has to exist before
        // the sheet gets its owner and before the preset slots are named.
        XModuleViewTest()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            EXPECT_TRUE (libraries.manager.dspLibrary.XloadLibraryText (xModuleViewKinds));
            int size = 0;
            // The call fills in size, which must be passed on because the text is built from a
            // pointer and a byte count.
            const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size);
            libraries.manager.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            project->presetContainer.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, project.get(), nullptr)));
            sheet.owner = project.get();
            // Slots count from zero while the menu shows them from one. The three are picked
            // around the limits: 4 fits both device types, 69 is the last of the 70 slots on type
            // 0, and 150 exists only on type 1.
            presets().XaddProjectPresetData (4, "Evening", false);
            presets().XaddProjectPresetData (69, "Late", false);
            presets().XaddProjectPresetData (150, "High", false);
        }

        // The project is a member of this class, so it is destroyed before the base fixture. The
        // editor therefore has to go while the project still lives, and the sheet must drop its
        // owner pointer before that pointer dangles.
        ~XModuleViewTest() override
        {
            editor.reset();
            sheet.owner = nullptr;
        }

        XProjectPresetContainer& presets()      { return *project->presetContainer; }

        // Gives null when the model's block is of another view class, so a case that needs the DSP
        // view either asserts on it or relies on the kind it added.
        XGUIDSPModuleComponent* view (XBaseObject& model) const
        {
            return dynamic_cast<XGUIDSPModuleComponent*> (block (model));
        }

        std::unique_ptr<XProjectContainer> project;
    };
}

TEST_F (XModuleViewTest, PresetMenuListsTheNamedSlotsOfTheDeviceType)
{
    auto& small = addModule (100, 100, 1);
    auto& large = addModule (400, 100, 1);
    // The device type decides how many preset slots the menu runs through, so the two modules get
    // different types to compare their menus.
    small.dspDeviceType = 0;
    large.dspDeviceType = 1;
    makeEditor();

    juce::PopupMenu menu;
    ASSERT_TRUE (view (small)->XpreparePopup (&menu));
    // Item ids for presets are 200 plus the slot: slot 4 gives 204 and the caption number 5, slot
    // 69 gives 269, and slot 150 would give 350.
    ASSERT_NE (xfindItem (menu, 204), nullptr);
    EXPECT_EQ (xfindItem (menu, 204)->text, "(5) - Evening");
    EXPECT_NE (xfindItem (menu, 269), nullptr);
    EXPECT_EQ (xfindItem (menu, 350), nullptr);         // 70 slots on type 0
    EXPECT_NE (xfindItem (menu, 401), nullptr);
    EXPECT_FALSE (xfindItem (menu, 204)->isTicked);
    ASSERT_NE (xfindItem (menu, 80), nullptr);
    EXPECT_FALSE (xfindItem (menu, 80)->isEnabled);     // no current preset
    ASSERT_NE (xfindItem (menu, 81), nullptr);
    EXPECT_FALSE (xfindItem (menu, 81)->isEnabled);
    EXPECT_EQ (xfindItem (menu, 81)->text, XLabelText::XgetText (XLABEL_REMOVE_ALL_3RD_PARTY_CONTROL_CONFIGURATION));

    juce::PopupMenu other;
    view (large)->XpreparePopup (&other);
    // Slot 150 is within the range of type 1, so the name that the other menu left out appears
    // here as number 151.
    ASSERT_NE (xfindItem (other, 350), nullptr);
    EXPECT_EQ (xfindItem (other, 350)->text, "(151) - High");
    EXPECT_EQ (xfindItem (other, 81), nullptr);

    // A module holding values of the current preset: ticked, and removable.
    small.xcreateEmptyPreset (4);
    // The tick and the remove item need both conditions: the project's current preset is 4 and
    // this module holds a preset 4. Before this line only the second was true.
    presets().currentPreset = 4;
    // A fresh menu is used for each call, so items from an earlier one cannot be found by mistake.
    juce::PopupMenu again;
    view (small)->XpreparePopup (&again);
    EXPECT_TRUE (xfindItem (again, 204)->isTicked);
    EXPECT_TRUE (xfindItem (again, 80)->isEnabled);

    // One selected component enables 82 to 84; two disable them.
    for (auto [count, enabled] : { std::pair { 1, true }, std::pair { 2, false } })
    {
        // Multiple selection adds to what is already selected, so the selection is emptied first
        // to make the count exactly one or two.
        editor->xdeSelectAll();
        editor->XguiComponentMultipleSelectRequestHandler (view (small));

        if (count == 2)
            editor->XguiComponentMultipleSelectRequestHandler (view (large));

        juce::PopupMenu m;
        view (small)->XpreparePopup (&m);

        // 83 is left out of the loop because it also depends on something having been copied; it
        // stays disabled for either count.
        for (int id : { 82, 84 })
            EXPECT_EQ (xfindItem (m, id)->isEnabled, enabled) << id << " with " << count;

        EXPECT_FALSE (xfindItem (m, 83)->isEnabled);    // nothing copied yet
        EXPECT_EQ (xfindItem (m, 85), nullptr);         // no export on this kind
    }
}

TEST_F (XModuleViewTest, ExportItemsAndPresetPartFollowTheDefinition)
{
    // The last argument picks the definition, here the fixture kind with the export flag; the
    // module below uses the one without presets.
    auto& exporting = addModule (100, 100, 1, 100, 60, 33);
    auto& noPresets = addModule (400, 100, 1, 100, 60, 34);
    makeEditor();
    // The export items are enabled for a selection of one, so this block has to be the only one
    // selected when its menu is built.
    editor->XguiComponentSingleSelectRequestHandler (view (exporting));

    juce::PopupMenu menu;
    view (exporting)->XpreparePopup (&menu);
    ASSERT_NE (xfindItem (menu, 85), nullptr);
    EXPECT_TRUE (xfindItem (menu, 86)->isEnabled);

    // With a second block selected the export items stay in the menu but are disabled, unlike on a
    // kind without the flag, where item 85 is absent.
    editor->XguiComponentMultipleSelectRequestHandler (view (noPresets));
    juce::PopupMenu two;
    view (exporting)->XpreparePopup (&two);
    EXPECT_FALSE (xfindItem (two, 85)->isEnabled);
    EXPECT_FALSE (xfindItem (two, 86)->isEnabled);

    juce::PopupMenu bare;
    view (noPresets)->XpreparePopup (&bare);
    // Slot 4 is named in the project, so the missing item comes from the definition's flag and not
    // from an empty preset list.
    EXPECT_EQ (xfindItem (bare, 204), nullptr);
    EXPECT_EQ (xfindItem (bare, 80), nullptr);

    // In operate mode the menu stays empty.
    view (exporting)->XsetGUIOperatingMode (XGUI_MODE_OPERATE, true);
    juce::PopupMenu operate;
    view (exporting)->XpreparePopup (&operate);
    EXPECT_EQ (operate.getNumItems(), 0);
}

TEST_F (XModuleViewTest, FIRReloadAnnouncesTheTapLimitAndReportsTheTaps)
{
    // The argument is the band choice, not a number of taps. Zero is the answer for a choice that
    // has no limit, which the end of this case uses to provoke a refusal.
    EXPECT_EQ (XGUIDSPModuleComponent::XgetFIRMaximumTaps (7), 1024);
    EXPECT_EQ (XGUIDSPModuleComponent::XgetFIRMaximumTaps (13), 0);

    // Kind 65 is not among the two fixture kinds, so this module depends on the shipped catalogue
    // having been loaded.
    auto& fir = addModule (100, 100, 1, 100, 60, 65);
    makeEditor();
    auto* firView = view (fir);
    ASSERT_NE (firView, nullptr);
    // Goes up to the common base and then down with a checked cast. The reference form throws on a
    // wrong type instead of giving null.
    auto& module = dynamic_cast<XDSPModuleComponent&> (static_cast<XBaseObject&> (fir));
    module.bandCount = 7;

    // The temporary file is deleted when this object leaves scope, so it has to outlive the reload
    // that reads it.
    juce::TemporaryFile temporary (".csv");
    juce::StringArray values;

    // 300 values, from 0 to 0.299, stay under the limit of 1024, so the count reported afterwards
    // must be the full 300.
    for (int i = 0; i < 300; ++i)
        values.add (juce::String (0.001 * i));

    ASSERT_TRUE (temporary.getFile().replaceWithText (values.joinIntoString (",")));

    XScriptedChooser chooser;
    chooser.file = temporary.getFile();
    XScriptedDialogPresenter presenter;
    // One answer is queued, for the box that names the limit; without a yes there the reload would
    // not be expected to go on to its report.
    presenter.answers.push_back ({ true, {} });
    juce::var nothing;
    EXPECT_TRUE (firView->XupdatePropertyAttributes ((KavrelPropertyID) 181, nothing));
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_TRUE (presenter.boxes[0].message.contains ("1024"));
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (408) + "300");
    // The folder is remembered in application-wide settings, not in the view, so it outlives this
    // module.
    EXPECT_EQ (XSystemSetting::XgetSettings().lastBrowseFolder, temporary.getFile().getParentDirectory());

    // A band choice without a tap count is refused before anything is asked.
    module.bandCount = 13;
    // Emptied so that the check below speaks only for the second attempt.
    presenter.boxes.clear();
    EXPECT_FALSE (firView->XupdatePropertyAttributes ((KavrelPropertyID) 181, nothing));
    EXPECT_TRUE (presenter.boxes.empty());
}

TEST_F (XModuleViewTest, IOModuleSaysWhetherItHasPhysicalIO)
{
    auto& io = addModule (100, 100, 1, 160, 80, 3);
    io.dspDeviceType = 0;
    makeEditor();
    auto* ioView = dynamic_cast<XGUIDSPIOModuleComponent*> (block (io));
    ASSERT_NE (ioView, nullptr);
    EXPECT_FALSE (ioView->XallowCopy());
    EXPECT_FALSE (ioView->XallowDelete());
    // Both counts are set to zero after the view was built, so the picture taken next has to
    // reflect the case without physical channels.
    ioView->physicalInputCount = ioView->physicalOutputCount = 0;
    const auto image = ioView->createComponentSnapshot (ioView->getLocalBounds(), false);
    bool grey = false, lime = false;

    // Scans the band of rows 20 to 34, leaving three pixels out at either side to skip the frame.
    // One matching pixel is enough, so the result does not depend on the exact shape of the
    // glyphs.
    for (int y = 20; y < 35; ++y)
        for (int x = 3; x < ioView->getWidth() - 3; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Each channel must lie between 0x71 and 0x8F, a window around 0x80 that leaves room
            // for smoothed edges.
            grey = grey || (c.getRed() > 0x70 && c.getRed() < 0x90 && c.getGreen() > 0x70 && c.getGreen() < 0x90 && c.getBlue() > 0x70 && c.getBlue() < 0x90);
            // Lime means strong green with little red, which the grey above can never satisfy: its
            // green stays below 0x90.
            lime = lime || (c.getGreen() > 0xC0 && c.getRed() < 0x60);
        }

    EXPECT_TRUE (grey);
    EXPECT_FALSE (lime);
}

TEST_F (XModuleViewTest, ControlLogicBlocksKeepTheirSizesAndTheFeedbackBar)
{
    // The models are owned here and declared before the views that point at them, so the views are
    // destroyed first when the case ends.
    std::unique_ptr<XBaseObject> ioModel (XBaseObject::XcreateObject (800001, nullptr, nullptr));
    std::unique_ptr<XBaseObject> feedbackModel (XBaseObject::XcreateObject (800600, nullptr, nullptr));
    ASSERT_NE (ioModel, nullptr);
    ASSERT_NE (feedbackModel, nullptr);

    XGUICTLIOModuleComponent ioView (dynamic_cast<XComponent*> (ioModel.get()));
    // The minimum sizes are read only after initialisation, which has to be called by hand because
    // no editor creates this view.
    ioView.XobjectInitialize();
    EXPECT_GE (ioView.minimumWidth, 120);
    EXPECT_GE (ioView.minimumHeight, 100);
    EXPECT_FALSE (ioView.XallowCopy());
    EXPECT_TRUE (ioView.XallowDelete());

    XGUICTLFeedbackModuleComponent bar (dynamic_cast<XComponent*> (feedbackModel.get()));
    bar.XobjectInitialize();
    // The view has no parent to lay it out, so it needs explicit bounds before it can be painted.
    bar.setBounds (0, 0, 100, 50);
    const auto image = bar.createComponentSnapshot ({ 0, 0, 100, 50 }, false);
    // Compares exact values, so the probes below must hit fully covered pixels rather than
    // smoothed edges.
    auto isBar = [&image] (int x, int y) { auto c = image.getPixelAt (x, y); return c.getRed() == 0x80 && c.getGreen() == 0x80 && c.getBlue() == 0x80; };
    // The probes enclose the bar from two sides. Column 46 is inside and 40 outside, so its left
    // edge lies between them; row 46 is inside and 48 outside, so it ends just above the bottom of
    // the 50-pixel view.
    EXPECT_TRUE (isBar (50, 21));
    EXPECT_TRUE (isBar (50, 46));
    EXPECT_TRUE (isBar (46, 30));
    EXPECT_FALSE (isBar (50, 48));
    EXPECT_FALSE (isBar (40, 30));
}

//==============================================================================
TEST_F (XModuleViewTest, DeletingTheSelectedBlocksEmptiesTheSheet)
{
    // Set before the editor is made, since the kind of container also decides what the sheet and
    // palette show for it.
    sheet.containerKind = XSELECTION_CONTROL_SCHEMATIC;
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    // The id is noted before the deletion and used for the lookup afterwards, which proves that
    // the surviving block is the right one and still has its view.
    const auto kept = b.componentID;
    makeEditor();
    auto& sheetView = *XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();

    editor->XguiComponentSingleSelectRequestHandler (block (a));
    editor->xupdatePropertyEditor (true);
    ASSERT_EQ (sheetView.XgetSelection (0).size(), 1);

    editor->XguiComponentDeleteRequestHandler();
    EXPECT_EQ (sheet.children.size(), 1);
    EXPECT_TRUE (sheetView.XgetSelection (0).isEmpty());
    // With nothing selected the sheet falls back to the editor itself, so the deletion must leave
    // it pointing there and not at the deleted block.
    EXPECT_EQ (sheetView.XgetEditor(), editor.get());
    EXPECT_NE (editor->XgetTwinOf (kept), nullptr);
}

namespace
{
    /** The window manager's atoms made before the framework's display: the
        block's menu opens a window. */
    struct XAtomsFirst
    {
        XScreenCapture::XWindowManagerAtoms atoms;
    };

    // Bases are constructed in the order they are listed, so the atoms exist before anything in
    // the fixture runs, and they are destroyed after it. Swapping the two would break that.
    struct XModuleMenuTest : public XAtomsFirst, public XModuleViewTest {};
}

TEST_F (XModuleMenuTest, ARightClickedBlockIsTheOneTheSheetShows)
{
    sheet.containerKind = XSELECTION_CONTROL_SCHEMATIC;
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    makeEditor();
    auto& sheetView = *XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    const auto shows = [&sheetView] (XBaseObject* twin)
    {
        // The size is checked as well as the first entry, so a sheet that shows this block
        // together with others does not count.
        return sheetView.XgetSelection (0).size() == 1 && sheetView.XgetSelection (0).getFirst() == twin;
    };
    const auto rightClick = [] (juce::Component& on)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // Hands the event straight to the component, without moving a real pointer or hit testing:
        // one right-button press at (5, 5), not dragged.
        on.mouseDown (juce::MouseEvent (source, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, now, { 5.0f, 5.0f }, now, 1, false));
        // Closes the menu that the press opened, so the next click starts without one on screen.
        juce::PopupMenu::dismissAllActiveMenus();
    };

    // The menu opens over a window, as the sheet's is.
    editor->addToDesktop (0);
    editor->setVisible (true);
    // Runs on every way out, including a failed ASSERT, which returns early. Menus are dismissed
    // before the window they opened over is removed.
    const juce::ScopeGuard offDesktop { [this] { juce::PopupMenu::dismissAllActiveMenus(); editor->removeFromDesktop(); } };

    editor->XguiComponentSingleSelectRequestHandler (block (a));
    editor->xupdatePropertyEditor (true);
    ASSERT_TRUE (shows (block (a)));

    // Another block: selected, framed and on the sheet at once.
    rightClick (*block (b));
    EXPECT_TRUE (block (b)->selected);
    EXPECT_FALSE (block (a)->selected);
    EXPECT_TRUE (shows (block (b)));

    // Framed still while another editor fed the sheet: the sheet comes back to it.
    XBaseEditor other (&sheet);
    // The second editor has its own, empty selection, so feeding from it replaces the block on the
    // sheet while the first editor still has that block selected.
    other.xupdatePropertyEditor (true);
    ASSERT_FALSE (shows (block (b)));
    // The selection does not change with this click, so the sheet must be fed even when the block
    // is already the selected one.
    rightClick (*block (b));
    EXPECT_TRUE (shows (block (b)));
}

TEST_F (XModuleViewTest, FeedPrefersComponentsThenLinksThenPointsThenTheEditor)
{
    sheet.containerKind = XSELECTION_CONTROL_SCHEMATIC;
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    makeEditor();

    auto& sheetView = *XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();

    // A group is shown exactly when one of its rows is, as the sheet's table groups them.
    auto groupsFollowTheirRows = [&sheetView]
    {
        // Starts all false; a single visible row is enough to turn its group on, and a group
        // without one must stay hidden.
        std::array<bool, XObjectPropertyDisplay::C_groupCount> expected {};
        int shown = 0;

        for (int id = 0; id < (int) KPROP_COUNT; ++id)
        {
            if (sheetView.XisPropertyShown (id))
            {
                expected[(size_t) XObjectPropertyDisplay::C_PropertyTable[id].group] = true;
                ++shown;
            }
        }

        // Without this check the comparison would also pass with no row and no group shown at all.
        EXPECT_GT (shown, 0);

        for (int g = 0; g < XObjectPropertyDisplay::C_groupCount; ++g)
            EXPECT_EQ (sheetView.XisGroupShown (g), expected[(size_t) g]) << "group " << g;
    };

    // From here one kind of selection is added at a time, with nothing deselected in between, so
    // each step shows that the new kind takes precedence over the earlier ones.
    editor->xdeSelectAll();
    editor->xupdatePropertyEditor (true);
    groupsFollowTheirRows();
    EXPECT_EQ (sheetView.XgetEditor(), editor.get());
    EXPECT_TRUE (sheetView.XgetSelection (0).isEmpty());
    EXPECT_EQ (sheetView.XgetUndoContainer(), &sheet);

    editor->XguiIOMultipleSelectRequestHandler (block (a)->XgetOutputPoint (0));
    editor->xupdatePropertyEditor (true);
    // The sheet keeps its selections by index: 0 for components, 1 for links, 2 for points. The
    // editor is its subject only when all three are empty.
    EXPECT_EQ (sheetView.XgetSelection (2).size(), 1);
    EXPECT_EQ (sheetView.XgetEditor(), nullptr);

    editor->XguiLinkMultipleSelectRequestHandler (wireView (a, 0));
    editor->xupdatePropertyEditor (true);
    groupsFollowTheirRows();
    EXPECT_EQ (sheetView.XgetSelection (1).size(), 1);
    EXPECT_TRUE (sheetView.XgetSelection (2).isEmpty());

    editor->XguiComponentMultipleSelectRequestHandler (block (b));
    // The argument decides whether the sheet is in editing mode, which is why XisEditing is
    // expected to be false below.
    editor->xupdatePropertyEditor (false);
    ASSERT_EQ (sheetView.XgetSelection (0).size(), 1);
    EXPECT_EQ (sheetView.XgetSelection (0)[0], block (b));
    EXPECT_TRUE (sheetView.XgetSelection (1).isEmpty());
    EXPECT_FALSE (sheetView.XisEditing());
    EXPECT_TRUE (sheetView.XisPropertyShown (KPROP_NAME));
    EXPECT_GE (sheetView.XgetRowTop (KPROP_NAME), 0);
    groupsFollowTheirRows();

    // The palette shows the tree of the edited container's kind.
    auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette();
    ASSERT_NE (palette, nullptr);
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_CONTROL_SCHEMATIC);
}

TEST_F (XModuleViewTest, PresetHighlightAndPresetValues)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    makeEditor();
    a.xcreateEmptyPreset (5);

    editor->XsetEditorComponentPresetHighlightState (5);
    EXPECT_TRUE (view (a)->presetHighlight);
    EXPECT_FALSE (view (b)->presetHighlight);

    // No module holds a preset 1000, so this also shows that an earlier highlight is taken away
    // and not only that new ones are set.
    editor->XsetEditorComponentPresetHighlightState (1000);
    EXPECT_FALSE (view (a)->presetHighlight);
    EXPECT_FALSE (view (b)->presetHighlight);

    // Copying values marks the module (and so its document) modified; removing
    // takes the preset away and marks it again.
    b.modified = false;
    editor->XguiComponentSingleSelectRequestHandler (view (b));
    // The module had no preset 7, so copying has to create it; only the selected block takes part.
    editor->XguiComponentCopyValueToPresetRequestHandler (7);
    EXPECT_NE (b.XgetPreset (7), nullptr);
    EXPECT_TRUE (b.modified);

    // Reset so that the flag seen at the end can come only from the removal.
    b.modified = false;
    editor->XguiComponentRemovePresetRequestHandler (7);
    EXPECT_EQ (b.XgetPreset (7), nullptr);
    EXPECT_TRUE (b.modified);
}

TEST_F (XModuleViewTest, AMeterMarkedNoPresetCopiesNothingIntoAPreset)
{
    auto& module = addModule (100, 100, 1);
    makeEditor();
    auto* current = module.XgetCurrentValues();
    ASSERT_NE (current, nullptr);

    // A meter (module type 1, parameter 5) bound offline to the module, whose
    // current values hold 42 for it.
    constexpr juce::int32 key = (1 << 24) | 5;
    // The key carries the module type from bit 24 up and the parameter below it: type 1 and
    // parameter 5 give 16777216 + 5 = 16777221.
    ASSERT_TRUE (current->XsetValue (key, juce::var (42)));

    struct Case
    {
        const char* flag;
        unsigned short preset;
        bool copied;
    };

    // The cases differ in the flag and also in the preset number, so the preset created by the
    // first cannot be mistaken for one created by the second.
    for (const auto& c : { Case { "", 5, true }, Case { " NO_PRESET=\"TRUE\"", 6, false } })
    {
        SCOPED_TRACE (c.flag);
        module.modified = false;

        XDSPParameterDefinition definition;
        auto element = juce::parseXML (juce::String ("<DSP_PARAMETER ID=\"5\" NAME=\"Meter\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"1\"")
                                       + c.flag + "/>");
        ASSERT_NE (element, nullptr);
        definition.XloadXML (element.get());
        // Confirms that the flag was read from the XML before the copy is judged by it.
        ASSERT_EQ (definition.XisNoPreset(), ! c.copied);

        auto meter = std::make_unique<XControlBaseComponent>();
        meter->XobjectInitialize();
        meter->controlKind = 1;
        meter->valuePathMode = 0;
        // The meter is given plain addresses of the module and the definition. Both are declared
        // before it, so they outlive it.
        meter->offlineModule = &module;
        meter->parameterDefinition = &definition;
        auto* binding = new XDSPKavrelParameterID();
        binding->XsetDSPModType (1);
        binding->XsetDSPParamID (5);
        // The key is derived from the two ids, so it is rebuilt after both are set; the next line
        // checks that it matches the one the value was stored under.
        binding->XregenerateParamKey();
        ASSERT_EQ (binding->XgenerateParamKey(), key);
        meter->parameterIDs.add (binding);

        XGUIControlComponent twin (meter.get());
        // The view is not a child of the editor, so it is put into the selection directly. It must
        // be taken out again before it is destroyed at the end of this pass, or the editor would
        // keep a dangling pointer.
        editor->selectedComponents.add (&twin);
        editor->XguiComponentCopyValueToPresetRequestHandler (c.preset);
        editor->selectedComponents.removeAllInstancesOf (&twin);

        auto* preset = module.XgetPreset (c.preset);
        EXPECT_EQ (preset != nullptr, c.copied);
        // The order of the conditions matters: a missing preset or value ends the expression
        // before it is dereferenced.
        EXPECT_EQ (preset != nullptr && preset->XgetValue (key) != nullptr && (int) preset->XgetValue (key)->value == 42, c.copied);
        EXPECT_EQ (module.modified, c.copied);
    }
}
