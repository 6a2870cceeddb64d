/*
 * Builds the palette's trees of draggable components from the definition libraries, and the flat
 * lists of leaves used for searching. The creation methods walk a library, drop definitions that
 * are hidden, meant for another region or edition, or excluded, and hand the rest to one method
 * that finds or makes the category branches and adds a leaf. Trees are sorted once they are
 * filled, and only then are the saved open states applied, because sorting sets the open flags
 * itself. Tree leaves belong to their parent branch, while search leaves belong to the search
 * lists and are only lent to the search result. The device trees can be rebuilt at run time, and
 * the preset branches are refilled from a preset container.
 */
#include "XComponentSelectionDisplay.h"

#include "XPaletteCategoryTable.h"

#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <model/project/XProjectPreset.h>

namespace
{
    constexpr int xComponentSelectionLeafTooltip = 9;
    constexpr int xComponentSelectionNoPresetTooltip = 13;
    constexpr int xComponentSelectionPanelPresetTooltip = 14;
    constexpr int xComponentSelectionPresetTreeTooltip = 33;

    // Takes a plain int so that the literal rows used below and the labelRow of a category table
    // row go through the same cast.
    const juce::String& xComponentSelectionLabel (int row)
    {
        return XLabelText::XgetGuardedText ((XLabelTextID) row);
    }

    // Null for a branch, a preset leaf, or a payload that is not an XDragableDefinition. The
    // comparators rely on this null to treat such items as unordered.
    XDragableDefinition* xComponentSelectionDefinitionOf (juce::TreeViewItem* item)
    {
        // Preset leaves carry presets, every other leaf with a payload a definition.
        auto* leaf = dynamic_cast<XTreeLeafItem*> (item);
        return leaf != nullptr && leaf->dragKind != DRAG_TYPE_PRESET ? dynamic_cast<XDragableDefinition*> (leaf->payload.Xget<XObjectDefinition>()) : nullptr;
    }

    /** Calls visit with every definition of lib that is neither hidden nor
        removed, in the library's order. */
    template <typename Visit>
    void xComponentSelectionForEachListed (KavrelDefintionLibraryType lib, Visit&& visit)
    {
        for (auto id : XDefinitionLibraryManager::XgetDefinitionIDList (lib))
        {
            // An ID for which the manager returns no definition is skipped, so visit gets a
            // non-null pointer. A return inside visit ends the work on that one definition, not
            // the walk.
            auto* definition = XDefinitionLibraryManager::XgetDefinition ((juce::uint32) id);

            if (definition != nullptr && ! definition->XisHidden() && ! definition->XisRemoved())
                visit (definition);
        }
    }

    // The caller owns the new branch until it is added to a parent or given to a smart pointer.
    // The order is what XCategoryOrderComparator sorts by before it looks at the name.
    XTreeBranchItem* xComponentSelectionMakeBranch (const juce::String& text, int level, int order)
    {
        auto* branch = new XTreeBranchItem();
        branch->name = text;
        branch->style = level;
        branch->order = order;
        return branch;
    }

    // Looks only at the direct children of parent and matches by the displayed text, so two
    // keywords with the same label share a branch. Level and order count only when the branch is
    // made: a later call with another order gets the existing branch unchanged. The parent owns
    // the branch.
    XTreeBranchItem* xComponentSelectionFindOrAddBranch (XTreeBranchItem* parent, const juce::String& text, int level, int order)
    {
        for (int i = 0; i < parent->getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (parent->getSubItem (i)))
                if (branch->name == text)
                    return branch;

        auto* branch = xComponentSelectionMakeBranch (text, level, order);
        parent->addSubItem (branch);
        return branch;
    }

    /** Whether an OEM or REGION list admits value: containment, or equality when exact. */
    bool xComponentSelectionListAdmits (const juce::String& list, const juce::String& allValue,
                                        const juce::String& value, bool exact)
    {
        // An empty list sets no restriction. The value for "all" must be the whole list; it is not
        // searched for inside a longer one.
        if (list.isEmpty() || list == allValue)
            return true;

        // For a list "A,B" and the value "A", containment admits the definition and the exact
        // comparison rejects it.
        return exact ? list == value : list.contains (value);
    }

    /** Whether the region and the edition show definition: REGION is ignored
        at region 0, OEM lists the edition (contained, or equal when exactOEM).
        The staff (SUPER_USER) see everything. */
    bool xComponentSelectionShownHere (XObjectDefinition& definition, bool exactOEM)
    {
        auto& settings = XSystemSetting::XgetSettings();
        auto* maker = dynamic_cast<XManufacturerDefinition*> (&definition);

        // Region and OEM are read through XManufacturerDefinition, so a definition of another type
        // has nothing to be filtered by and is shown.
        if (maker == nullptr || settings.superUser)
            return true;

        const int region = settings.region;
        // The clamp only keeps the array index in range. The test for region 0 below uses the
        // value as set, so a negative region reads the name at index 0 but is still filtered.
        const auto& regionName = XSystemSetting::C_regionName[juce::jlimit (0, XREGION_COUNT - 1, region)];

        if (region != 0 && ! xComponentSelectionListAdmits (maker->XgetRegion(), "All", regionName, false))
            return false;

        // Reached only when the region has admitted the definition: both lists must let it
        // through.
        return xComponentSelectionListAdmits (maker->XgetOEM(), "OEM_ALL", XOem::XgetEditionCode(), exactOEM);
    }
}

//==============================================================================
int XDefinitionDisplayOrderComparator::compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b)
{
    auto* da = xComponentSelectionDefinitionOf (a);
    auto* db = xComponentSelectionDefinitionOf (b);

    if (da == nullptr || db == nullptr)
        return 0;

    // Compared as unsigned, so a negative display order sorts after the positive ones: -1 becomes
    // 4294967295. Comparing instead of subtracting avoids a wrapped difference with the wrong
    // sign.
    const auto oa = (juce::uint32) da->XgetDisplayOrder();
    const auto ob = (juce::uint32) db->XgetDisplayOrder();
    return oa < ob ? -1 : (ob < oa ? 1 : 0);
}

// Applied by xrestoreDeviceTreeStates when the settings hold no state for the brand tree. The type
// tree has no such default.
const juce::String XComponentSelectionDisplay::C_defaultBrandTreeState ("(Devices->Kavrel)(Devices)(Other System Components)");

// Branches go by their order, then by name without regard to case: order 10 "Mixers" comes before
// order 20 "Amps", but with order 10 for both, "Amps" comes first. Two leaves go by the display
// order of their definitions. A branch and a leaf compare as equal.
int XCategoryOrderComparator::compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b)
{
    if (a == nullptr || b == nullptr)
        return 0;

    auto* ba = dynamic_cast<XTreeBranchItem*> (a);
    auto* bb = dynamic_cast<XTreeBranchItem*> (b);

    if (ba != nullptr && bb != nullptr)
    {
        if (ba->order != bb->order)
            return ba->order < bb->order ? -1 : 1;

        const int c = ba->name.compareIgnoreCase (bb->name);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    if (ba != nullptr || bb != nullptr)
        return 0;

    return XDefinitionDisplayOrderComparator::compareElements (a, b);
}

//==============================================================================
XComponentSelectionDisplay::XComponentSelectionDisplay()
{
    // These colours are static members of XTreeBranchItem, so setting them here affects the
    // branches of every tree, not just those of one.
    XTreeBranchItem::C_textColour[0] = XGUIConstant::C_objectSelectionTopLevelTextColour;
    XTreeBranchItem::C_textColour[1] = XGUIConstant::C_objectSelectionCategoryTextColour;
    XTreeBranchItem::C_textColour[2] = XGUIConstant::C_objectSelectionCategoryTextColour;
    XTreeBranchItem::C_textColour[3] = XGUIConstant::C_objectSelectionTextColour;

    treeView.setRootItemVisible (true);
    treeView.setIndentSize (10);
    addAndMakeVisible (treeView);
    // The search result root has to exist before the device trees are built, since
    // XreConstructDeviceTree begins by emptying it.
    searchResultRoot.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (584), 0, 0));

    brandDeviceTree.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (39), 0, 0));
    // These two branches are owned by brandDeviceTree once added. The plain pointers stay valid
    // because a rebuild clears only what is below them and never the brand tree itself.
    otherComponentsBranch = xComponentSelectionMakeBranch (xComponentSelectionLabel (645), 0, 0);
    devicesBranch = xComponentSelectionMakeBranch (xComponentSelectionLabel (644), 0, 0);
    brandDeviceTree->addSubItem (otherComponentsBranch);
    brandDeviceTree->addSubItem (devicesBranch);
    otherComponentsBranch->setOpen (true);
    devicesBranch->setOpen (true);
    typeDeviceTree.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (39), 0, 0));
    // Needs both fixed branches and typeDeviceTree in place, as it clears and fills them. It gets
    // false because there is no open state to keep yet, and the DSP, control and panel trees that
    // xsaveTreeStates would also read are not built.
    XreConstructDeviceTree (false);

    const juce::StringArray none;

    dspModuleTree.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (61), 0, 0));
    // Both calls fill the same tree and the same search list, so the drawing elements appear
    // beside the DSP modules. Sorting waits until both are done.
    xcreateTopLevelDeviceItems (dspModuleTree.get(), KAVREL_DEF_LIB_DSP, DRAG_TYPE_DSP_MODULE, true, none, true, dspSearchList);
    xcreateCategoryDeviceItems (dspModuleTree.get(), KAVREL_DEF_LIB_SYSTEM_COMPONENT, DRAG_TYPE_SYSTEM_COMPONENT, "DRAWING_ELEMENTS", dspSearchList);
    xsortTree (dspModuleTree.get(), true);

    ctlTree.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (716), 0, 0));
    xcreateTopLevelDeviceItems (ctlTree.get(), KAVREL_DEF_LIB_CTL, DRAG_TYPE_CTL_MODULE, true, none, true, ctlSearchList);
    xcreateCategoryDeviceItems (ctlTree.get(), KAVREL_DEF_LIB_SYSTEM_COMPONENT, DRAG_TYPE_SYSTEM_COMPONENT, "DRAWING_ELEMENTS", ctlSearchList);
    xsortTree (ctlTree.get(), true);

    panelControlTree.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (71), 0, 0));
    xcreateTopLevelDeviceItems (panelControlTree.get(), KAVREL_DEF_LIB_CONTROL, DRAG_TYPE_CONTROL, true, none, true, controlSearchList);
    xcreateTopLevelDeviceItems (panelControlTree.get(), KAVREL_DEF_LIB_3RD_PARTY_CONTROL, DRAG_TYPE_3RD_PARTY_CONTROL, true, none, true, controlSearchList);
    xsortTree (panelControlTree.get(), true);
    // Added after xsortTree, so the preset branch stays below the control categories whatever its
    // label is. It belongs to panelControlTree and is filled by XpresetModified.
    panelPresetBranch = xComponentSelectionMakeBranch (xComponentSelectionLabel (625), 0, 0);
    panelControlTree->addSubItem (panelPresetBranch);

    presetTree.reset (xComponentSelectionMakeBranch (xComponentSelectionLabel (625), 0, 0));

    luaUITree.reset (xComponentSelectionMakeBranch ("Lua UI Components", 0, 0));
    // The library of controls is walked a second time because a tree item can have only one
    // parent: the Lua tree needs leaves of its own, apart from those in panelControlTree.
    xcreateTopLevelDeviceItems (luaUITree.get(), KAVREL_DEF_LIB_CONTROL, DRAG_TYPE_CONTROL, true, none, true, luaUISearchList);
    xcreateTopLevelDeviceItems (luaUITree.get(), KAVREL_DEF_LIB_GENERIC_CONTROL, DRAG_TYPE_LUA_CONTROL, true, none, true, luaUISearchList);
    xsortTree (luaUITree.get(), true);

    groupByFirstCategory = true;
    searchActive = false;

    searchLabel.setText (xComponentSelectionLabel (586), juce::dontSendNotification);
    searchLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    searchLabel.setColour (juce::Label::textColourId, juce::Colours::grey);
    doneButton.setButtonText (xComponentSelectionLabel (219));
    doneButton.setSize (30, 20);
    doneButton.setTooltip (XTooltips::XgetGuardedText (8));
    doneButton.addListener (this);
    doneButton.setEnabled (false);
    searchBox.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    searchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    searchBox.setColour (juce::TextEditor::textColourId, XGUIConstant::C_objectSelectionTextColour);
    searchBox.setTooltip (XTooltips::XgetGuardedText (7));
    searchBox.addListener (this);
    manufacturerButton.setButtonText (xComponentSelectionLabel (642));
    manufacturerButton.setTooltip (XTooltips::XgetGuardedText (15));
    manufacturerButton.addListener (this);
    typeButton.setButtonText (xComponentSelectionLabel (643));
    typeButton.setTooltip (XTooltips::XgetGuardedText (16));
    typeButton.addListener (this);

    for (juce::Component* c : { (juce::Component*) &searchLabel, (juce::Component*) &doneButton, (juce::Component*) &searchBox,
                                (juce::Component*) &manufacturerButton, (juce::Component*) &typeButton })
        addAndMakeVisible (c);

    xrestoreDeviceTreeStates();
    auto& settings = XSystemSetting::XgetSettings();
    // xsortTree left these trees fully open, so the saved states are applied after it. The Lua and
    // preset trees have no saved state.
    xinitializeBranchOpenState (dspModuleTree.get(), settings.dspTreeState);
    xinitializeBranchOpenState (panelControlTree.get(), settings.controlTreeState);
    xinitializeBranchOpenState (ctlTree.get(), settings.ctlTreeState);
}

XComponentSelectionDisplay::~XComponentSelectionDisplay()
{
    *alive = false;

    // The loader is stopped and its listener cleared before the members go, so that it does not
    // keep a pointer to this object.
    if (fileLoader != nullptr)
    {
        fileLoader->XstopDownloads();
        fileLoader->listener = nullptr;
    }

    if (presetContainer != nullptr)
    {
        presetContainer->XremovePresetListener (this);
        presetContainer = nullptr;
    }

    // TreeView does not own its root item, and JUCE requires it to be detached before the items
    // are deleted.
    treeView.setRootItem (nullptr);

    // Detached without deleting, because these leaves belong to the search lists. Left in place,
    // they would be deleted once by the loop below and again with searchResultRoot.
    while (searchResultRoot->getNumSubItems() > 0)
        searchResultRoot->removeSubItem (0, false);

    // The lists hold plain pointers and own their leaves, so each leaf is deleted by hand. The
    // leaves in the trees are separate objects that go with their branches.
    for (auto* list : { &deviceSearchList, &dspSearchList, &ctlSearchList, &controlSearchList, &presetSearchList, &luaUISearchList })
    {
        for (auto* leaf : *list)
            delete leaf;

        list->clear();
    }
}

//==============================================================================
XTreeBranchItem* XComponentSelectionDisplay::XgetTreeRoot (KavrelSelectionPanelTreeItems kind, bool byType) const noexcept
{
    // Only the project palette has two trees to choose from; byType is ignored for the other
    // kinds. The caller gets a borrowed pointer, null when the kind has no tree.
    switch (kind)
    {
        case XSELECTION_PROJECT:                return byType ? typeDeviceTree.get() : brandDeviceTree.get();
        case XSELECTION_DSP_SCHEMATIC:          return dspModuleTree.get();
        case XSELECTION_CONTROL_SCHEMATIC:      return ctlTree.get();
        case XSELECTION_CONTROL_PANEL:          return panelControlTree.get();
        case XSELECTION_SCHEDULE:               return presetTree.get();
        case XSELECTION_LUA_CONTROL_PANEL:      return luaUITree.get();
        case XSELECTION_NONE:
        default:                                return nullptr;
    }
}

// Counts the leaves below root at any depth, but neither the branches nor root itself: a branch
// with three leaves next to a single leaf gives 4. The placeholder shown when there are no presets
// is a leaf too, and counts as 1.
int XComponentSelectionDisplay::XcountLeaves (const juce::TreeViewItem* root)
{
    if (root == nullptr)
        return 0;

    int count = 0;

    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* item = root->getSubItem (i);
        count += dynamic_cast<const XTreeLeafItem*> (item) != nullptr ? 1 : XcountLeaves (item);
    }

    return count;
}

//==============================================================================
XTreeLeafItem* XComponentSelectionDisplay::xmakeDefinitionLeaf (XObjectDefinition& definition, XDragAndDropType type,
                                                                const juce::String& text)
{
    // The caller takes ownership: xaddDefinitionLeaf gives one such leaf to a branch and another
    // to a search list.
    auto* leaf = new XTreeLeafItem (xComponentSelectionLeafTooltip, type);
    leaf->name = text;
    leaf->colour = XGUIConstant::C_objectSelectionTextColour;
    leaf->disabledColour = juce::Colour (0xffff0000);
    leaf->payload = &definition;
    leaf->draggable = true;
    xcheckTreeLeafLuaProtocolStatus (leaf);
    return leaf;
}

// Turns the two category keywords into up to two nested branches below parent, adds a leaf there
// and, if asked, a second leaf to searchList. There are two leaves because they have different
// owners and may carry different text. When both keywords are empty, the leaf goes directly under
// parent.
void XComponentSelectionDisplay::xaddDefinitionLeaf (XTreeBranchItem* parent, XObjectDefinition& definition, XDragAndDropType type,
                                                     const juce::String& first, const juce::String& second, bool addToSearch,
                                                     bool useManufacturerOnSearch, juce::Array<XTreeLeafItem*>& searchList)
{
    juce::String firstLabel, secondLabel;
    int firstOrder = 0, secondOrder = 0;

    if (first.isNotEmpty() || second.isNotEmpty())
    {
        for (auto& row : XPaletteCategoryTable::XgetRows())
        {
            if (firstLabel.isNotEmpty() && secondLabel.isNotEmpty())
                break;

            // The two tests are independent, so one row may serve both. Equal keywords then give a
            // branch inside a branch of the same label.
            if (first == row.keyword)
            {
                firstLabel = xComponentSelectionLabel (row.labelRow);
                firstOrder = row.order;
            }

            if (second == row.keyword)
            {
                secondLabel = xComponentSelectionLabel (row.labelRow);
                secondOrder = row.order;
            }
        }

        // A keyword without a label in the table is shown as it is, with the order for unknown
        // categories.
        if (firstLabel.isEmpty())
        {
            firstLabel = first;
            firstOrder = XPaletteCategoryTable::C_unknownCategoryOrder;
        }

        // An empty second keyword stays empty here, and no second branch is made for it below.
        if (secondLabel.isEmpty())
        {
            secondLabel = second;
            secondOrder = XPaletteCategoryTable::C_unknownCategoryOrder;
        }
    }

    auto* branch = parent;

    if (firstLabel.isNotEmpty())
        branch = xComponentSelectionFindOrAddBranch (branch, firstLabel, 1, firstOrder);

    if (secondLabel.isNotEmpty())
        branch = xComponentSelectionFindOrAddBranch (branch, secondLabel, 2, secondOrder);

    // The drawing and image elements are named in the interface language;
    // devices and modules by their makers' names.
    const auto& category = definition.XgetCategory1();
    // Asks the definition for its category instead of using first, because the tree by type passes
    // the categories swapped and first is then the second category.
    const auto name = category == "DRAWING_ELEMENTS" || category == "IMAGE_ELEMENTS"
                        ? XTextTables::XgetKindName (definition.XgetDescription()) : definition.XgetDescription();
    branch->addSubItem (xmakeDefinitionLeaf (definition, type, name));

    if (! addToSearch)
        return;

    // Search results are a flat list without category branches, so the maker is put into the text:
    // maker "M" and name "Mixer" give "M - Mixer". Without a maker the name stands alone.
    auto text = name;

    if (useManufacturerOnSearch)
        if (auto* maker = dynamic_cast<XManufacturerDefinition*> (&definition))
            if (maker->XgetManufacturer().isNotEmpty())
                text = maker->XgetManufacturer() + " - " + text;

    searchList.add (xmakeDefinitionLeaf (definition, type, text));
}

// With firstCategoryFirst the outer branch is category 1 and the inner one category 2; otherwise
// they are swapped, which is how the tree by type is made. The library's leaves are added to what
// parent already holds, and sorting is left to the caller.
void XComponentSelectionDisplay::xcreateTopLevelDeviceItems (XTreeBranchItem* parent, KavrelDefintionLibraryType lib,
                                                             XDragAndDropType type, bool firstCategoryFirst,
                                                             const juce::StringArray& exclude, bool addToSearch,
                                                             juce::Array<XTreeLeafItem*>& searchList)
{
    if (parent == nullptr)
        return;

    xComponentSelectionForEachListed (lib, [&] (XObjectDefinition* definition)
    {
        const auto& first = firstCategoryFirst ? definition->XgetCategory1() : definition->XgetCategory2();
        const auto& second = firstCategoryFirst ? definition->XgetCategory2() : definition->XgetCategory1();

        if (first == "HIDDEN" || second == "HIDDEN")
            return;

        // A display filter for the maker's own staff, never an authorisation.
        if ((first == "SUPER_USER" || second == "SUPER_USER") && ! XSystemSetting::XgetSettings().superUser)
            return;

        // Obsolete modules are left out of the palette and, since this comes before the leaf is
        // made, out of the search list as well.
        if (lib == KAVREL_DEF_LIB_DSP)
            if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definition))
                if (module->XisObsolete())
                    return;

        if (! xComponentSelectionShownHere (*definition, false))
            return;

        // Tests only the outer category, after any swap. A definition whose inner category is in
        // the list is still added.
        if (exclude.contains (first))
            return;

        xaddDefinitionLeaf (parent, *definition, type, first, second, addToSearch, true, searchList);
    });
}

// Adds only the definitions whose first category is the one given, each with a search leaf.
// Callers use it to place a category that they excluded from, or did not take from, a whole
// library.
void XComponentSelectionDisplay::xcreateCategoryDeviceItems (XTreeBranchItem* parent, KavrelDefintionLibraryType lib,
                                                             XDragAndDropType type, const juce::String& category,
                                                             juce::Array<XTreeLeafItem*>& searchList)
{
    if (parent == nullptr)
        return;

    xComponentSelectionForEachListed (lib, [&] (XObjectDefinition* definition)
    {
        const auto& first = definition->XgetCategory1();
        const auto& second = definition->XgetCategory2();

        if (first == "HIDDEN" || second == "HIDDEN" || first != category)
            return;

        // Here the OEM entry must equal the edition code, unlike in xcreateTopLevelDeviceItems. An
        // entry "A,B" shows a definition to edition "A" there, but not here.
        if (! xComponentSelectionShownHere (*definition, true))
            return;

        xaddDefinitionLeaf (parent, *definition, type, first, second, true, true, searchList);
    });
}

// Sorts root and two levels of branches below it. The flag open applies to those two levels, while
// root itself is opened in either case. Leaves in second-level branches go by display order alone;
// the levels above may hold branches and need the category order.
void XComponentSelectionDisplay::xsortTree (XTreeBranchItem* root, bool open)
{
    if (root == nullptr)
        return;

    XCategoryOrderComparator categoryOrder;
    XDefinitionDisplayOrderComparator displayOrder;

    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* b1 = dynamic_cast<XTreeBranchItem*> (root->getSubItem (i));

        if (b1 == nullptr)
            continue;

        for (int j = 0; j < b1->getNumSubItems(); ++j)
        {
            if (auto* b2 = dynamic_cast<XTreeBranchItem*> (b1->getSubItem (j)))
            {
                b2->sortSubItems (displayOrder);
                b2->setOpen (open);
            }
        }

        b1->sortSubItems (categoryOrder);
        b1->setOpen (open);
    }

    root->sortSubItems (categoryOrder);
    root->setOpen (true);
}

void XComponentSelectionDisplay::xclearDeviceTreeSearchItems()
{
    // The search result may be showing some of these leaves.
    while (searchResultRoot->getNumSubItems() > 0)
        searchResultRoot->removeSubItem (0, false);

    // The leaves must be off the search result by now, or it would keep pointers to deleted items.
    for (auto* leaf : deviceSearchList)
        delete leaf;

    deviceSearchList.clear();
}

// Reads the branches as they are now, so it must run before a tree is cleared. The Lua and preset
// trees are not recorded.
void XComponentSelectionDisplay::xsaveTreeStates()
{
    auto& settings = XSystemSetting::XgetSettings();
    xobtainBranchOpenState (brandDeviceTree.get(), settings.ostrevinBrandTreeState);
    xobtainBranchOpenState (typeDeviceTree.get(), settings.ostrevinTypeTreeState);
    xobtainBranchOpenState (dspModuleTree.get(), settings.dspTreeState);
    xobtainBranchOpenState (panelControlTree.get(), settings.controlTreeState);
    xobtainBranchOpenState (ctlTree.get(), settings.ctlTreeState);
}

void XComponentSelectionDisplay::xrestoreDeviceTreeStates()
{
    auto& settings = XSystemSetting::XgetSettings();
    // Only an empty brand state is replaced by the default; the type tree gets its saved text even
    // when that is empty.
    xinitializeBranchOpenState (brandDeviceTree.get(), settings.ostrevinBrandTreeState.isEmpty() ? C_defaultBrandTreeState
                                                                                                 : settings.ostrevinBrandTreeState);
    xinitializeBranchOpenState (typeDeviceTree.get(), settings.ostrevinTypeTreeState);
}

// Rebuilds both device trees and their shared search list from the libraries. With keepState the
// current open branches are saved first and come back at the end; without it, the state last held
// in the settings is applied and later changes by the user are lost.
void XComponentSelectionDisplay::XreConstructDeviceTree (bool keepState)
{
    if (keepState)
        xsaveTreeStates();

    xclearDeviceTreeSearchItems();
    // Only the contents are cleared. The roots and the two fixed branches stay the same objects,
    // so pointers to them, including a root on show in the tree view, remain valid.
    devicesBranch->clearSubItems();
    otherComponentsBranch->clearSubItems();
    typeDeviceTree->clearSubItems();

    // Three of these categories are added under otherComponentsBranch below. "GENERIC" is not, so
    // such definitions get no leaf in the brand tree and none in the search list, though the tree
    // by type, which excludes nothing, can still show them.
    const juce::StringArray excluded { "GENERIC", "DRAWING_ELEMENTS", "IMAGE_ELEMENTS", "USER_DEFINED" };
    const juce::StringArray none;

    xcreateTopLevelDeviceItems (devicesBranch, KAVREL_DEF_LIB_PELMOR_DEVICE, DRAG_TYPE_DEVICE, true, excluded, true, deviceSearchList);
    xcreateTopLevelDeviceItems (devicesBranch, KAVREL_DEF_LIB_SYSTEM_COMPONENT, DRAG_TYPE_SYSTEM_COMPONENT, true, excluded, true, deviceSearchList);

    for (auto lib : { KAVREL_DEF_LIB_PELMOR_DEVICE, KAVREL_DEF_LIB_SYSTEM_COMPONENT })
        for (auto* category : { "DRAWING_ELEMENTS", "IMAGE_ELEMENTS", "USER_DEFINED" })
            xcreateCategoryDeviceItems (otherComponentsBranch, lib,
                                        lib == KAVREL_DEF_LIB_PELMOR_DEVICE ? DRAG_TYPE_DEVICE : DRAG_TYPE_SYSTEM_COMPONENT,
                                        category, deviceSearchList);

    // Each call leaves the branch it was given open. The third call, on the brand tree's root,
    // closes both fixed branches again and places them by label, as both have order 0.
    xsortTree (devicesBranch, false);
    xsortTree (otherComponentsBranch, false);
    xsortTree (brandDeviceTree.get(), false);

    // Stays empty, because addToSearch is false: the brand tree has already supplied the search
    // leaves, and adding them again would list a device twice.
    juce::Array<XTreeLeafItem*> unused;
    xcreateTopLevelDeviceItems (typeDeviceTree.get(), KAVREL_DEF_LIB_PELMOR_DEVICE, DRAG_TYPE_DEVICE, false, none, false, unused);
    xcreateTopLevelDeviceItems (typeDeviceTree.get(), KAVREL_DEF_LIB_SYSTEM_COMPONENT, DRAG_TYPE_SYSTEM_COMPONENT, false, none, false, unused);
    xsortTree (typeDeviceTree.get(), false);

    // Must follow the sorting, which has just closed the branches below the roots.
    xrestoreDeviceTreeStates();

    // A search running over the old leaves shows the new ones.
    if (searchActive && currentSearchList == &deviceSearchList)
        xconstructSearchResult (searchBox.getText());
}

//==============================================================================
void XComponentSelectionDisplay::XpresetModified (XBaseObject* container)
{
    // Both targets are made in the constructor; until then there is nothing to fill.
    if (panelPresetBranch == nullptr || presetTree == nullptr)
        return;

    panelPresetBranch->clearSubItems();
    presetTree->clearSubItems();

    // Makes a separate leaf for each of the two places, since an item can have only one parent.
    // The type DRAG_TYPE_NONE marks it as carrying nothing to drag.
    auto addPlaceholders = [this] (juce::Colour colour)
    {
        for (auto* branch : { panelPresetBranch, presetTree.get() })
        {
            auto* leaf = new XTreeLeafItem (xComponentSelectionNoPresetTooltip, DRAG_TYPE_NONE);
            leaf->name = xComponentSelectionLabel (316);
            leaf->colour = colour;
            leaf->disabledColour = XGUIConstant::C_objectSelectionTextDisabledColour;
            branch->addSubItem (leaf);
        }
    };

    if (auto* presets = dynamic_cast<XProjectPresetContainer*> (container))
    {
        bool any = false;

        // Goes through entries 0 to 199 and skips missing or empty names, so gaps do not end the
        // list: names at 0 and 5 only give two leaves in each place.
        for (int j = 0; j < 200; ++j)
        {
            auto* name = presets->XgetPresetNameEntry ((uint16_t) j);

            if (name == nullptr || name->isEmpty())
                continue;

            any = true;
            auto* preset = presets->XgetProjectPreset ((uint16_t) j);

            auto* panelLeaf = new XTreeLeafItem (xComponentSelectionPanelPresetTooltip, DRAG_TYPE_PRESET);
            // The panel leaf puts a label before the name, as it stands among controls; the leaf
            // in presetTree shows the bare name. Both refer to the same preset.
            panelLeaf->name = xComponentSelectionLabel (626) + *name;
            panelLeaf->payload = preset;
            panelLeaf->colour = XGUIConstant::C_objectSelectionTextColour;
            panelLeaf->disabledColour = XGUIConstant::C_objectSelectionTextDisabledColour;
            panelPresetBranch->addSubItem (panelLeaf);

            auto* treeLeaf = new XTreeLeafItem (xComponentSelectionPresetTreeTooltip, DRAG_TYPE_PRESET);
            treeLeaf->name = *name;
            treeLeaf->payload = preset;
            treeLeaf->colour = XGUIConstant::C_objectSelectionTextColour;
            treeLeaf->disabledColour = XGUIConstant::C_objectSelectionTextDisabledColour;
            presetTree->addSubItem (treeLeaf);
        }

        // Red tells a container without any named preset apart from the case below, where there is
        // no preset container at all.
        if (! any)
            addPlaceholders (juce::Colours::red);
    }
    else
    {
        // Also reached when container is null, as the dynamic_cast then gives null.
        addPlaceholders (XGUIConstant::C_objectSelectionTextColour);
    }

    // Opened on each refill, so a branch the user had closed opens again when the presets change.
    panelPresetBranch->setOpen (true);
    presetTree->setOpen (true);
}
