/*
 * Builds the component palette, drives it as a user would and reads back its trees, search
 * results, remembered branch states and preset leaves. Settings, language and definitions have to
 * be in place before a palette is made, because its trees are already filled when the constructor
 * returns. Branches are found from a tree's root by the names shown, so those lookups depend on
 * the interface language. The project kind has two trees, one grouped by maker and one by type,
 * the second being asked for with an extra true. The settings are shared by the whole process, so
 * tests that change them put them back or hold them in a scope. The last two tests load the
 * shipped libraries and check the real catalogue.
 */
#include "XPaletteTestSupport.h"
#include "../XScopedLanguage.h"

#include <functional>
#include <iterator>

#include <base/settings/XOem.h>

#include <gui/palette/XPaletteCategoryTable.h>
#include <gui/text/XLabelText.h>
#include <model/container/XProjectPresetContainer.h>

namespace
{
    /** Types text into the search box as a user would (the box tells its
        listeners later, so the palette is told here at once). */
    void xpaletteType (XComponentSelectionDisplay& palette, const juce::String& text)
    {
        // The false keeps the box from sending a change message of its own, so the search runs
        // once, from the call below.
        palette.XgetSearchBox().setText (text, false);
        palette.textEditorTextChanged (palette.XgetSearchBox());
    }

    XTreeBranchItem* xpaletteDevices (XComponentSelectionDisplay& palette)
    {
        // Only the tree by maker is searched, and "Devices" is an English label, so under another
        // interface language this finds no such branch.
        return XpaletteBranch (palette.XgetTreeRoot (XSELECTION_PROJECT), { "Devices" });
    }

    juce::StringArray xpaletteEverywhere (XComponentSelectionDisplay& palette)
    {
        juce::StringArray all;

        // The kinds are walked by number and cast to the enum. The project tree by type has no
        // number of its own, which is why it is added separately below.
        for (int kind = 1; kind <= 6; ++kind)
            all.addArray (XpaletteAllLeaves (palette.XgetTreeRoot ((KavrelSelectionPanelTreeItems) kind)));

        all.addArray (XpaletteAllLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT, true)));
        return all;
    }
}

//==============================================================================
TEST (XPaletteCategoryTable, LabelsAndOrdersFollowTheTable)
{
    const auto& rows = XPaletteCategoryTable::XgetRows();
    // The fixed indices below go up to 54, the last row, so a shorter table has to end the test
    // here.
    ASSERT_EQ (rows.size(), 55);

    struct Row { int index; const char* keyword; int label; int order; };
    // Rows are checked by position because a keyword does not identify one: "CONFERENCING" stands
    // at 22 with order 121 and again at 33 with order 210.
    const Row expected[] = {
        { 0, "Kavrel", 583, 10 },           { 1, "PELMOR", 86, 100 },        { 2, "NERITH", 852, 101 },
        { 3, "KAVREL_IO", 819, 102 },       { 4, "OSTREVIN", 41, 103 },      { 5, "CORRAN", 995, 104 },
        { 8, "KAVREL_TOVRIN", 460, 107 },   { 22, "CONFERENCING", 872, 121 },{ 24, "LEGACY", 983, 201 },
        { 33, "CONFERENCING", 960, 210 },   { 40, "3RD_PARTY_CONTROL", 426, 400 },
        { 49, "CTL_SCRIPT", 874, 1000 },    { 53, "OTHERS", 72, 1004 },      { 54, "HIDDEN", 60, 0 },
    };

    for (auto& e : expected)
    {
        SCOPED_TRACE (e.keyword);
        EXPECT_EQ (rows[e.index].keyword, e.keyword);
        EXPECT_EQ (rows[e.index].labelRow, e.label);
        EXPECT_EQ (rows[e.index].order, e.order);
    }

    // Every row's label exists in the label table.
    for (auto& row : rows)
        EXPECT_NE (XLabelText::XgetGuardedText ((XLabelTextID) row.labelRow), "*** Unknown ***") << row.keyword;
}

TEST (XPaletteCategoryTable, MalformedLinesAreSkippedAndLogged)
{
    XLogCapture log { XLOG_ERROR };
    const auto rows = XPaletteCategoryTable::XparseTable ("# note\nA\t1\t2\nB\tx\t3\nC\t4\n\nD\t5\t-6\n");
    ASSERT_EQ (rows.size(), 2);
    EXPECT_EQ (rows[1].keyword, "D");
    EXPECT_EQ (rows[1].order, -6);
    EXPECT_TRUE (log.contains ("XPaletteCategoryTable::XparseTable: Malformed line 3: B\tx\t3"));
    EXPECT_TRUE (log.contains ("XPaletteCategoryTable::XparseTable: Malformed line 4: C\t4"));
}

//==============================================================================
TEST (XComponentSelectionDisplay, BranchesSortByCategoryOrderAndLeavesByDisplayOrder)
{
    // Has to come before the palette, whose constructor builds the trees, and outlives it because
    // locals are destroyed in reverse order.
    XPaletteScope scope;
    XComponentSelectionDisplay palette;

    auto* brand = palette.XgetTreeRoot (XSELECTION_PROJECT);
    EXPECT_EQ (XpaletteChildren (brand), juce::StringArray ({ "Devices", "Other System Components" }));

    // Maker rows first (Kavrel 10), another maker's own name at 900; a bare
    // item is equal to every branch, so its place among them is not fixed.
    auto top = XpaletteChildren (xpaletteDevices (palette));
    EXPECT_EQ (top.size(), 3);
    EXPECT_TRUE (top.contains ("Bare item"));
    top.removeString ("Bare item");
    EXPECT_EQ (top, juce::StringArray ({ "Kavrel", "Acme" }));

    // The series of the maker by their orders; a family of no row at 900.
    EXPECT_EQ (XpaletteChildren (XpaletteBranch (brand, { "Devices", "Kavrel" })),
               juce::StringArray ({ "Pelmor Processors", "Nerith Processors", "Corran Processors", "Amplifiers",
                                    "Microphones", "Special Purpose Devices", "NEW_FAMILY" }));
    EXPECT_EQ (XpaletteBranch (brand, { "Devices", "Kavrel", "NEW_FAMILY" })->order, 900);
    EXPECT_EQ (XpaletteChildren (XpaletteBranch (brand, { "Devices", "Kavrel", "Pelmor Processors" })),
               juce::StringArray ({ "Pelmor P4", "Pelmor P8" }));

    // A keyword of no row labels its branch itself at 900, in every tree.
    auto* logic = XpaletteBranch (palette.XgetTreeRoot (XSELECTION_CONTROL_SCHEMATIC), { "CTL_STRANGE" });
    ASSERT_NE (logic, nullptr);
    EXPECT_EQ (logic->order, 900);

    // "CONFERENCING" is listed twice: a module (CAT1 alone) scans on and takes the later row.
    EXPECT_NE (XpaletteBranch (palette.XgetTreeRoot (XSELECTION_DSP_SCHEMATIC), { "Conferencing" }), nullptr);
}

TEST (XComponentSelectionDisplay, FiltersHideSuperUserRegionAndEditionItems)
{
    // The four flags after the region say which leaves must be present: "Staff test jig", "Europe
    // amplifier", "World amplifier" and "Foreign-edition mic". The second and fourth cases share
    // region 2, so it is the super user setting alone that brings the other three back beside
    // "World amplifier".
    struct Case { bool superUser; int region; bool staff, europe, world, foreign; };
    const Case cases[] = {
        { false, 0, false, true,  true, false },   // region 0 ignores REGION
        { false, 2, false, false, true, false },   // North America: "All" stays, "Europe" goes
        { false, 1, false, true,  true, false },   // Europe
        { true,  2, true,  true,  true, true  },   // the staff see everything
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.superUser ? "super " : "") + juce::String (c.region));
        XPaletteScope scope;
        auto& settings = XSystemSetting::XgetSettings();
        // Both filters are set before the palette is made, as they decide which leaves its trees
        // receive.
        settings.superUser = c.superUser;
        settings.region = c.region;

        XComponentSelectionDisplay palette;
        const auto devices = XpaletteAllLeaves (xpaletteDevices (palette));
        EXPECT_EQ (devices.contains ("Staff test jig"), c.staff);
        EXPECT_EQ (devices.contains ("Europe amplifier"), c.europe);
        EXPECT_EQ (devices.contains ("World amplifier"), c.world);
        EXPECT_EQ (devices.contains ("Foreign-edition mic"), c.foreign);
        EXPECT_TRUE (devices.contains ("Two-edition mic"));     // OEM by containment under "Devices"

        if (c.staff)
        {
            // The keyword has no row of its own in the category table, so the branch carries the
            // keyword as its name and sorts at 900.
            auto* branch = XpaletteBranch (xpaletteDevices (palette), { "SUPER_USER" });
            ASSERT_NE (branch, nullptr);
            EXPECT_EQ (branch->order, 900);
        }

        // Hidden items are in no tree and no search.
        for (auto& text : xpaletteEverywhere (palette))
            EXPECT_FALSE (text.contains ("Hidden")) << text;

        // A search covers the tree currently selected, so the project tree has to be chosen before
        // the text is typed.
        palette.XsetSelectionTree (XSELECTION_PROJECT);
        xpaletteType (palette, "Hidden");
        EXPECT_EQ (palette.XgetSearchResultRoot().getNumSubItems(), 0);

        // The settings object is shared and outlives this loop, so super user and region go back
        // to false and 0 for whatever comes next.
        settings.superUser = false;
        settings.region = 0;
    }
}

TEST (XComponentSelectionDisplay, OtherComponentsUseEditionEqualityAndGenericGoesToTheTypeTreeOnly)
{
    XPaletteScope scope;
    XComponentSelectionDisplay palette;
    auto* brand = palette.XgetTreeRoot (XSELECTION_PROJECT);

    const auto others = XpaletteAllLeaves (XpaletteBranch (brand, { "Other System Components" }));
    // Under "Devices" it is enough that a definition's editions contain the running one, as
    // "Two-edition mic" shows in the test above. Here the whole text has to be equal, so a
    // definition for two editions drops out.
    EXPECT_TRUE (others.contains ("Own user box"));
    EXPECT_FALSE (others.contains ("User box"));          // OEM "Kavrel Orvane" is not equal to "Kavrel"
    EXPECT_TRUE (others.contains ("Line"));
    EXPECT_TRUE (others.contains ("Photo"));

    EXPECT_FALSE (XpaletteAllLeaves (brand).contains ("Generic speaker"));
    EXPECT_TRUE (XpaletteAllLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT, true)).contains ("Generic speaker"));

    // Grouped by kind, a device goes under its family and then its maker.
    EXPECT_NE (XpaletteBranch (palette.XgetTreeRoot (XSELECTION_PROJECT, true), { "Pelmor Processors", "Kavrel" }), nullptr);

    // A definition without categories sits right under the branch given.
    EXPECT_TRUE (XpaletteChildren (xpaletteDevices (palette)).contains ("Bare item"));

    // Obsolete modules are left out.
    EXPECT_FALSE (XpaletteAllLeaves (palette.XgetTreeRoot (XSELECTION_DSP_SCHEMATIC)).contains ("Old EQ"));
}

TEST (XComponentSelectionDisplay, LeavesCarryTheirDragTypeAndDefinition)
{
    XPaletteScope scope;
    XComponentSelectionDisplay palette;

    struct Case { KavrelSelectionPanelTreeItems tree; const char* leaf; XDragAndDropType type; juce::uint32 id; };
    // "Line" stands in two trees with the same id, 920001: one definition offered as a leaf in
    // each, with the same drag type.
    const Case cases[] = {
        { XSELECTION_PROJECT,           "Pelmor P4",        DRAG_TYPE_DEVICE,            910002 },
        { XSELECTION_PROJECT,           "Line",             DRAG_TYPE_SYSTEM_COMPONENT,  920001 },
        { XSELECTION_DSP_SCHEMATIC,     "Delay",            DRAG_TYPE_DSP_MODULE,        930003 },
        { XSELECTION_DSP_SCHEMATIC,     "Line",             DRAG_TYPE_SYSTEM_COMPONENT,  920001 },
        { XSELECTION_CONTROL_SCHEMATIC, "AND gate",         DRAG_TYPE_CTL_MODULE,        940001 },
        { XSELECTION_CONTROL_PANEL,     "Dial",             DRAG_TYPE_CONTROL,           950001 },
        { XSELECTION_CONTROL_PANEL,     "String sender",    DRAG_TYPE_3RD_PARTY_CONTROL, 960001 },
        { XSELECTION_LUA_CONTROL_PANEL, "Lua button",       DRAG_TYPE_LUA_CONTROL,       970001 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.leaf);
        XTreeLeafItem* found = nullptr;

        // A std::function, because the lambda calls itself by name. The walk goes on after a
        // match, so the last leaf of that name wins, and a null item simply ends that path.
        std::function<void (juce::TreeViewItem*)> walk = [&] (juce::TreeViewItem* item)
        {
            for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
            {
                if (auto* leaf = dynamic_cast<XTreeLeafItem*> (item->getSubItem (i)); leaf != nullptr && leaf->name == c.leaf)
                    found = leaf;

                walk (item->getSubItem (i));
            }
        };

        walk (palette.XgetTreeRoot (c.tree));
        ASSERT_NE (found, nullptr);

        // Kept in a local so that the dragged data stays alive while data points to it.
        auto description = found->getDragSourceDescription();
        auto* data = XDragAndDropData::XfromVar (description);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (data->kind, c.type);
        // The payload is asked for by type, and the id may be read only once this has shown that
        // it holds a definition.
        ASSERT_NE (data->payload.Xget<XObjectDefinition>(), nullptr);
        EXPECT_EQ (data->payload.Xget<XObjectDefinition>()->XgetDefinitionID(), c.id);
        EXPECT_EQ (found->tooltipId, 9);
    }
}

TEST (XComponentSelectionDisplay, RebuildsKeepTheLeafCount)
{
    XPaletteScope scope;
    XComponentSelectionDisplay palette;

    // Counted before any rebuild, as the measure for every round below.
    const int brand = XComponentSelectionDisplay::XcountLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT));
    const int type = XComponentSelectionDisplay::XcountLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT, true));
    // Empty trees would keep their count too, so the comparison means something only if there are
    // leaves to lose.
    ASSERT_GT (brand, 10);

    // A search showing device leaves is running while they are rebuilt.
    palette.XsetSelectionTree (XSELECTION_PROJECT);
    xpaletteType (palette, "Pelmor");
    // The two hits are "Pelmor P4" and "Pelmor P8".
    ASSERT_EQ (palette.XgetSearchResultRoot().getNumSubItems(), 2);

    // Repeated because leaves that were added again instead of replaced, or dropped on the way,
    // would move the count further with each round.
    for (int i = 0; i < 3; ++i)
    {
        palette.XreConstructDeviceTree (true);
        EXPECT_EQ (XComponentSelectionDisplay::XcountLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT)), brand);
        EXPECT_EQ (XComponentSelectionDisplay::XcountLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT, true)), type);
        // The search is expected to survive the rebuild, with its results neither lost nor
        // doubled.
        EXPECT_EQ (palette.XgetSearchResultRoot().getNumSubItems(), 2);
    }
}

//==============================================================================
TEST (XComponentSelectionDisplay, SearchListsMatchesByDisplayOrderAndEscapeGoesBack)
{
    XPaletteScope scope;
    XComponentSelectionDisplay palette;
    palette.setSize (250, 400);
    palette.XsetSelectionTree (XSELECTION_DSP_SCHEMATIC);
    // Kept to show later that leaving a search brings back this same root item, not a newly built
    // one.
    auto* tree = palette.XgetTreeRoot (XSELECTION_DSP_SCHEMATIC);
    ASSERT_EQ (palette.XgetTreeView().getRootItem(), tree);
    EXPECT_FALSE (palette.XgetDoneButton().isEnabled());

    xpaletteType (palette, "EQ");
    EXPECT_TRUE (palette.XisSearchActive());
    EXPECT_TRUE (palette.XgetDoneButton().isEnabled());
    // A search swaps the view's root for the result branch and leaves the selected tree itself as
    // it was.
    ASSERT_EQ (palette.XgetTreeView().getRootItem(), &palette.XgetSearchResultRoot());
    EXPECT_EQ (palette.XgetSearchResultRoot().name, "Component Search Result");
    // Case is ignored, so "EQ" finds "Graphic Eq" and "Feedback eq suppressor" too. The order is
    // neither alphabetical nor that of the tree's branches, and the obsolete "Old EQ" stays out
    // here as well.
    EXPECT_EQ (XpaletteChildren (&palette.XgetSearchResultRoot()),
               juce::StringArray ({ "Graphic Eq", "Feedback eq suppressor", "Parametric EQ" }));

    // Escape undoes all of the search together: the root, the text, the result leaves and the Done
    // button.
    palette.textEditorEscapeKeyPressed (palette.XgetSearchBox());
    EXPECT_FALSE (palette.XisSearchActive());
    EXPECT_EQ (palette.XgetTreeView().getRootItem(), tree);
    EXPECT_TRUE (palette.XgetSearchBox().isEmpty());
    EXPECT_EQ (palette.XgetSearchResultRoot().getNumSubItems(), 0);
    EXPECT_FALSE (palette.XgetDoneButton().isEnabled());

    // Return on an emptied box keeps the tree, as the emptying did; the
    // preset tree never matches.
    xpaletteType (palette, "EQ");
    xpaletteType (palette, "");
    palette.textEditorReturnKeyPressed (palette.XgetSearchBox());
    EXPECT_FALSE (palette.XisSearchActive());
    EXPECT_EQ (palette.XgetTreeView().getRootItem(), tree);
    EXPECT_FALSE (palette.XgetDoneButton().isEnabled());

    palette.XsetSelectionTree (XSELECTION_SCHEDULE);
    xpaletteType (palette, "e");
    EXPECT_EQ (palette.XgetSearchResultRoot().getNumSubItems(), 0);

    // A device search matches the maker too.
    palette.XsetSelectionTree (XSELECTION_PROJECT);
    // "Beamer 9" has no "acme" in its own name, so it can be found only through its maker, which
    // the result puts in front of the name.
    xpaletteType (palette, "acme");
    auto makers = XpaletteChildren (&palette.XgetSearchResultRoot());
    // Sorted so that the check does not depend on the order of these two.
    makers.sort (false);
    EXPECT_EQ (makers, juce::StringArray ({ "Acme - Acme Mixer 12", "Acme - Beamer 9" }));

    // The same tree kind again changes nothing: the search stays.
    palette.XsetSelectionTree (XSELECTION_PROJECT);
    EXPECT_TRUE (palette.XisSearchActive());
}

TEST (XComponentSelectionDisplay, SortButtonsSwitchTheDeviceTree)
{
    XPaletteScope scope;
    XComponentSelectionDisplay palette;
    palette.setSize (260, 400);
    palette.XsetSelectionTree (XSELECTION_PROJECT);
    EXPECT_TRUE (palette.XgetManufacturerButton().isVisible());
    EXPECT_FALSE (palette.XgetTreeView().isRootItemVisible());
    // The tree starts at 45 and takes the remaining 355 of 400. Without the sort buttons it starts
    // at 25, as the end of this test shows, so their row accounts for 20.
    EXPECT_EQ (palette.XgetTreeView().getBounds(), juce::Rectangle<int> (0, 45, 260, 355));

    xpaletteType (palette, "Pelmor");
    palette.buttonClicked (&palette.XgetManufacturerButton());   // already grouped so: nothing
    EXPECT_TRUE (palette.XisSearchActive());

    // A new grouping puts another tree in the view, so the running search ends and its text is
    // cleared. Pressing the button of the current grouping, as above, must leave the search alone.
    palette.buttonClicked (&palette.XgetTypeButton());
    EXPECT_FALSE (palette.XisGroupedByFirstCategory());
    EXPECT_FALSE (palette.XisSearchActive());
    EXPECT_TRUE (palette.XgetSearchBox().isEmpty());
    EXPECT_EQ (palette.XgetTreeView().getRootItem(), palette.XgetTreeRoot (XSELECTION_PROJECT, true));
    // The root item is shown for the tree by type but hidden for the tree by maker.
    EXPECT_TRUE (palette.XgetTreeView().isRootItemVisible());

    // Other kinds have no second grouping, so both buttons go and the tree moves up into their
    // row.
    palette.XsetSelectionTree (XSELECTION_CONTROL_PANEL);
    EXPECT_FALSE (palette.XgetManufacturerButton().isVisible());
    EXPECT_FALSE (palette.XgetTypeButton().isVisible());
    EXPECT_EQ (palette.XgetTreeView().getBounds(), juce::Rectangle<int> (0, 25, 260, 375));
}

//==============================================================================
TEST (XComponentSelectionDisplay, BranchStatesRoundTripThroughTheSettings)
{
    XPaletteScope scope;
    auto& settings = XSystemSetting::XgetSettings();
    // With nothing remembered, the palette opens the default branches, which the first check below
    // relies on.
    settings.ostrevinBrandTreeState.clear();

    {
        XComponentSelectionDisplay palette;
        auto* brand = palette.XgetTreeRoot (XSELECTION_PROJECT);
        juce::String state;
        // Each open branch is written as its path in brackets, with "->" between the names and a
        // child ahead of its parent, hence "(Devices->Kavrel)" before "(Devices)". Closed branches
        // are simply not there.
        XComponentSelectionDisplay::xobtainBranchOpenState (brand, state);
        EXPECT_EQ (state, "(Devices->Kavrel)(Devices)(Other System Components)");
        EXPECT_EQ (state, XComponentSelectionDisplay::C_defaultBrandTreeState);

        // Two levels down open under a closed parent: still recorded.
        XpaletteBranch (brand, { "Devices", "Kavrel", "Pelmor Processors" })->setOpen (true);
        XpaletteBranch (brand, { "Devices", "Kavrel" })->setOpen (false);
        XpaletteBranch (palette.XgetTreeRoot (XSELECTION_DSP_SCHEMATIC), { "Delays" })->setOpen (false);

        // Rebuilding the device trees first stores the open branches of the schematic tree as
        // well, as the dspTreeState checks show.
        palette.XreConstructDeviceTree (true);
        // Closing "Kavrel" removes its own entry but not that of the open branch below it, so a
        // state can name a child whose parent is closed.
        EXPECT_EQ (settings.ostrevinBrandTreeState, "(Devices->Kavrel->Pelmor Processors)(Devices)(Other System Components)");
        EXPECT_FALSE (settings.dspTreeState.contains ("(Delays)"));
        EXPECT_TRUE (settings.dspTreeState.contains ("(Equalizers)"));
        // Looked up again from the root, as the rebuild may have replaced the branch that was
        // opened above.
        EXPECT_TRUE (XpaletteBranch (palette.XgetTreeRoot (XSELECTION_PROJECT), { "Devices", "Kavrel", "Pelmor Processors" })->isOpen());
    }

    // A new palette (the next run) opens what was remembered.
    XComponentSelectionDisplay again;
    auto* brand = again.XgetTreeRoot (XSELECTION_PROJECT);
    EXPECT_TRUE (XpaletteBranch (brand, { "Devices", "Kavrel", "Pelmor Processors" })->isOpen());
    EXPECT_FALSE (XpaletteBranch (brand, { "Devices", "Kavrel" })->isOpen());
    EXPECT_FALSE (XpaletteBranch (again.XgetTreeRoot (XSELECTION_DSP_SCHEMATIC), { "Delays" })->isOpen());

    // A state written in another language matches nothing: everything closes.
    XComponentSelectionDisplay::xinitializeBranchOpenState (brand, juce::String::fromUTF8 ("(Ger\xc3\xa4te)"));
    juce::String state;
    XComponentSelectionDisplay::xobtainBranchOpenState (brand, state);
    EXPECT_EQ (state, "");
    // Cleared so that later palettes start from the defaults and not from the branches opened
    // here.
    settings.ostrevinBrandTreeState.clear();
    settings.dspTreeState.clear();
}

//==============================================================================
TEST (XComponentSelectionDisplay, PresetLeavesFollowThePresetContainer)
{
    XPaletteScope scope;
    XComponentSelectionDisplay palette;
    auto* panelPresets = XpaletteBranch (palette.XgetTreeRoot (XSELECTION_CONTROL_PANEL), { "Project Presets" });
    ASSERT_NE (panelPresets, nullptr);
    // The branch exists from the start but stays empty until the palette is told about presets for
    // the first time.
    EXPECT_EQ (panelPresets->getNumSubItems(), 0);

    // Null is accepted and treated like a container without presets: one placeholder leaf tells
    // the user that there is nothing to choose.
    palette.XpresetModified (nullptr);
    ASSERT_EQ (panelPresets->getNumSubItems(), 1);
    EXPECT_EQ (static_cast<XTreeLeafItem*> (panelPresets->getSubItem (0))->name, "No Preset Defined");

    XProjectPresetContainer presets;
    palette.XpresetModified (&presets);
    // Still one leaf: each notification replaces the children instead of adding to them.
    ASSERT_EQ (panelPresets->getNumSubItems(), 1);
    auto* placeholder = static_cast<XTreeLeafItem*> (palette.XgetTreeRoot (XSELECTION_SCHEDULE)->getSubItem (0));
    EXPECT_EQ (placeholder->colour, juce::Colours::red);
    // The placeholder stands for no preset, so it must not be draggable.
    EXPECT_EQ (placeholder->dragKind, DRAG_TYPE_NONE);
    EXPECT_EQ (placeholder->tooltipId, 13);

    // Added as 3 and then 1, but listed as "Morning", "Evening": the leaves follow the preset
    // number, not the order of adding.
    ASSERT_TRUE (presets.XaddProjectPresetData (3, "Evening", false));
    ASSERT_TRUE (presets.XaddProjectPresetData (1, "Morning", false));
    palette.XpresetModified (&presets);
    // The same presets appear in two trees. The panel's leaves carry the "Preset Button : "
    // prefix, as what is dropped there is a button, while the schedule shows the bare names.
    EXPECT_EQ (XpaletteChildren (panelPresets), juce::StringArray ({ "Preset Button : Morning", "Preset Button : Evening" }));
    EXPECT_EQ (XpaletteChildren (palette.XgetTreeRoot (XSELECTION_SCHEDULE)), juce::StringArray ({ "Morning", "Evening" }));

    // Index 1 is "Evening", the preset with number 3.
    auto* leaf = static_cast<XTreeLeafItem*> (panelPresets->getSubItem (1));
    EXPECT_EQ (leaf->dragKind, DRAG_TYPE_PRESET);
    // The addresses are compared, so the leaf has to point at the container's own preset and not
    // at a copy.
    EXPECT_EQ (leaf->payload.Xget<XProjectPreset>(), presets.XgetProjectPreset (3));
    EXPECT_EQ (leaf->tooltipId, 14);
}


//==============================================================================
namespace
{
    /** "branch: text" for every text that two leaves of one branch below item share. */
    void xpaletteTwins (const juce::TreeViewItem* item, const juce::String& path, juce::StringArray& twins)
    {
        // Starts anew for every branch, so the same name in two different branches is no twin. The
        // comparison respects case, and a name used three times in one branch is reported twice.
        juce::StringArray seen;

        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
        {
            auto* child = item->getSubItem (i);

            if (auto* leaf = dynamic_cast<const XTreeLeafItem*> (child))
            {
                if (seen.contains (leaf->name))
                    twins.add (path + ": " + leaf->name);

                seen.add (leaf->name);
            }
            else if (auto* branch = dynamic_cast<const XTreeBranchItem*> (child))
            {
                xpaletteTwins (branch, path + " > " + branch->name, twins);
            }
        }
    }
}

TEST (XComponentSelectionDisplay, TheShippedCatalogueNamesEveryDeviceOfABranchApart)
{
    // The China edition offers the world's models and its own, which are other
    // devices (their own boot ids): side by side they must read apart.
    struct Case { KavrelOemID edition; int region; };
    // The China edition is tried with region 6 and with region 0, as the region filter changes
    // which models meet in one branch.
    const Case cases[] = { { OEM_ORVANE, 6 }, { OEM_ORVANE, 0 }, { OEM_KAVREL, 0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.edition) + " region " + juce::String (c.region));
        // Settings, edition and libraries are each held by a scope that ends with the loop body,
        // so no case sees what the one before it loaded or set.
        XScopedSettings settings;
        XScopedEdition edition { c.edition };
        XScopedManagerLibraries libraries;
        juce::ScopedJuceInitialiser_GUI gui;
        // Asserted because a library that failed to load would leave nothing to compare, and an
        // empty list of twins would then pass.
        ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources,
                                                                       (int) std::size (XDefinitionLibraryManager::C_libraryResources)));
        XSystemSetting::XgetSettings().region = c.region;

        XComponentSelectionDisplay palette;
        juce::StringArray twins;
        // Both groupings are checked: models that sit in different branches by maker can come
        // together in one by type.
        xpaletteTwins (palette.XgetTreeRoot (XSELECTION_PROJECT), "by maker", twins);
        xpaletteTwins (palette.XgetTreeRoot (XSELECTION_PROJECT, true), "by type", twins);
        EXPECT_TRUE (twins.isEmpty()) << twins.joinIntoString ("\n");

        // The China models are there, told apart from the world's.
        if (c.edition == OEM_ORVANE && c.region == 6)
            EXPECT_TRUE (XpaletteAllLeaves (xpaletteDevices (palette)).contains ("Ostrevin 0808 (China)"));
    }
}

// The drawing and image elements are named in the interface language in
// every tree that lists them: the sheets', the schematics' and the panels'.
TEST (XComponentSelectionDisplay, TheDrawingElementsReadInTheInterfaceLanguage)
{
    XScopedSettings settings;
    XScopedManagerLibraries libraries;
    juce::ScopedJuceInitialiser_GUI gui;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources,
                                                                   (int) std::size (XDefinitionLibraryManager::C_libraryResources)));

    struct Name { const char* english; const char* simplified; const char* traditional; };
    // The order matters, as each tree below checks only the first few names. "Rectangle" reads the
    // same in both Chinese scripts, so that row alone cannot tell languages 1 and 2 apart.
    const Name names[] = {
        { "Label", u8"标签", u8"標籤" }, { "Rectangle", u8"矩形", u8"矩形" }, { "Line", u8"直线", u8"直線" },
        { "Ellipse", u8"椭圆", u8"橢圓" }, { "Image", u8"图像", u8"影像" }, { "Web Browser", u8"网页浏览器", u8"網頁瀏覽器" },
    };

    struct Tree { KavrelSelectionPanelTreeItems kind; int count; };
    // The count is how many names from the front of the list the tree must hold: 4 stops after
    // "Ellipse", 5 adds "Image" and 6 adds "Web Browser".
    const Tree trees[] = { { XSELECTION_PROJECT, 5 }, { XSELECTION_DSP_SCHEMATIC, 4 }, { XSELECTION_CONTROL_SCHEMATIC, 4 },
                           { XSELECTION_CONTROL_PANEL, 6 } };

    for (const int language : { 0, 1, 2 })
    {
        // Comes before the palette, because the leaves take their names when the trees are built.
        // A new palette is made for each language for the same reason.
        XScopedLanguage scoped (language);
        XComponentSelectionDisplay palette;

        for (const auto& tree : trees)
        {
            const auto leaves = XpaletteAllLeaves (palette.XgetTreeRoot (tree.kind));

            for (int i = 0; i < tree.count; ++i)
            {
                const auto& name = names[i];
                const auto wanted = juce::String::fromUTF8 (language == 0 ? name.english : language == 1 ? name.simplified : name.traditional);
                EXPECT_TRUE (leaves.contains (wanted)) << wanted << " in tree " << (int) tree.kind;

                // In language 0 the English name is the wanted one. In the others it must be
                // absent, or an untranslated leaf could stand beside the translated one unnoticed.
                if (language != 0)
                    EXPECT_FALSE (leaves.contains (name.english)) << name.english << " in tree " << (int) tree.kind;
            }
        }
    }
}
