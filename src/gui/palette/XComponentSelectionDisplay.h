#pragma once

#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/palette/XPaletteDownloader.h>
#include <gui/windows/XTreeItems.h>
#include <model/container/KavrelContainerTypes.h>
#include <model/container/XProjectPresetContainer.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class XObjectDefinition;

//==============================================================================
/**
    The sibling order of the palette's trees: branches by their order, equal
    orders by text ignoring case; leaves by their definitions' DISPLAY_ORDER.
    Anything else (a branch against a leaf, a leaf without definition) is equal.
*/
struct XCategoryOrderComparator
{
    static int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b);
};

/** The order of the innermost branches and of search results: two leaves with
    definitions by DISPLAY_ORDER (unsigned); anything else is equal. */
struct XDefinitionDisplayOrderComparator
{
    static int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b);
};

//==============================================================================
/**
    The palette: six trees of everything that can be placed into a design (the
    project's devices, grouped by maker or by kind; DSP modules; control-logic
    blocks; panel controls with the project's preset buttons; the project's
    presets; the controls of Lua-driven devices), one shown at a time, the one
    the active editor asks for. Dragging a leaf hands the editor an
    XDragAndDropData of the leaf's drag type and its definition or preset.

    Above the tree sit a search box that narrows the shown tree to matching
    leaves, and, for the device trees, two buttons switching between the two
    groupings. Which branches are open is remembered in the settings.

    Leaves of Lua-driven devices whose driver is missing are greyed out and
    fetch the driver on a double click, on the palette's own download thread.

    Owned by the component-library side panel. Message thread only, except the
    download completion (see XfileDownloadCompleted).
*/
class XComponentSelectionDisplay  : public XProjectPresetContainerListener,
                                    public XTreeItemListener,
                                    public XPaletteDownloadListener,
                                    public juce::Component,
                                    public juce::DragAndDropContainer,
                                    public juce::Button::Listener,
                                    public juce::TextEditor::Listener
{
public:
    XComponentSelectionDisplay();
    ~XComponentSelectionDisplay() override;

    //==============================================================================
    /** Rebuilds both device trees from the libraries; with keepState the open
        branches of every remembered tree are saved first and the device trees'
        restored afterwards. Ends no search but empties its result first. */
    void XreConstructDeviceTree (bool keepState);

    /** Shows the tree an editor asks for; nothing when kind is already shown. */
    void XsetSelectionTree (KavrelSelectionPanelTreeItems kind);

    /** The preset container whose presets the palette lists (not owned); the
        side panel sets it and registers the palette with it. */
    void XsetPresetContainer (XProjectPresetContainer* container) noexcept  { presetContainer = container; }
    XProjectPresetContainer* XgetPresetContainer() const noexcept          { return presetContainer; }

    /** Writes the open branches of the five remembered trees into the
        settings (the application saves them at shut-down). */
    void XstoreTreeStates()                                                { xsaveTreeStates(); }

    /** Rebuilds the preset leaves from container (an XProjectPresetContainer or null). */
    void XpresetModified (XBaseObject* container) override;

    //==============================================================================
    // Tree items
    void XtreeItemDoubleClicked (XTreeLeafItem* leaf, int row, const XDragPayload& payload) override;
    void XtreeItemSelected (int, const XDragPayload&) override {}
    void XtreeDropped (int, const XDragPayload&) override {}

    /** Called on the downloader's thread: hands the completion to the message thread. */
    void XfileDownloadCompleted (juce::String fileName, bool ok) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    //==============================================================================
    /** Opens and closes the branches of root (three levels) from a state string. */
    static void xinitializeBranchOpenState (XTreeBranchItem* root, const juce::String& state);

    /** The state string of root: one token per explicitly open branch. */
    static void xobtainBranchOpenState (XTreeBranchItem* root, juce::String& state);

    /** The brand device tree's state when its setting is empty. */
    static const juce::String C_defaultBrandTreeState;   ///< "(Devices->Kavrel)(Devices)(Other System Components)"

    //==============================================================================
    /** What a test, a benchmark or the harness looks at. */
    KavrelSelectionPanelTreeItems XgetCurrentTreeKind() const noexcept  { return currentTreeKind; }
    bool XisSearchActive() const noexcept                               { return searchActive; }
    bool XisGroupedByFirstCategory() const noexcept                     { return groupByFirstCategory; }
    juce::TreeView& XgetTreeView() noexcept                             { return treeView; }
    juce::TextEditor& XgetSearchBox() noexcept                          { return searchBox; }
    juce::TextButton& XgetDoneButton() noexcept                         { return doneButton; }
    juce::TextButton& XgetManufacturerButton() noexcept                 { return manufacturerButton; }
    juce::TextButton& XgetTypeButton() noexcept                         { return typeButton; }
    XTreeBranchItem& XgetSearchResultRoot() noexcept                    { return *searchResultRoot; }

    /** The root of tree kind 1 to 6 (kind 1: the brand tree, or the type tree
        when byType), or null. */
    XTreeBranchItem* XgetTreeRoot (KavrelSelectionPanelTreeItems kind, bool byType = false) const noexcept;

    /** The number of leaves below root, at any depth. */
    static int XcountLeaves (const juce::TreeViewItem* root);

    /** The driver ids whose download is under way. */
    juce::Array<juce::uint32> XgetPendingDownloads() const;

    /** Gives the palette the way it fetches Lua drivers (the application's
        file loader); without one a double click on a missing driver does nothing. */
    void XsetDownloader (std::unique_ptr<XPaletteDownloader> downloader);

private:
    //==============================================================================
    void xcreateTopLevelDeviceItems (XTreeBranchItem* parent, KavrelDefintionLibraryType lib, XDragAndDropType type,
                                     bool firstCategoryFirst, const juce::StringArray& exclude, bool addToSearch,
                                     juce::Array<XTreeLeafItem*>& searchList);
    void xcreateCategoryDeviceItems (XTreeBranchItem* parent, KavrelDefintionLibraryType lib, XDragAndDropType type,
                                     const juce::String& category, juce::Array<XTreeLeafItem*>& searchList);
    void xaddDefinitionLeaf (XTreeBranchItem* parent, XObjectDefinition& definition, XDragAndDropType type,
                             const juce::String& first, const juce::String& second, bool addToSearch,
                             bool useManufacturerOnSearch, juce::Array<XTreeLeafItem*>& searchList);
    XTreeLeafItem* xmakeDefinitionLeaf (XObjectDefinition& definition, XDragAndDropType type, const juce::String& text);
    static void xsortTree (XTreeBranchItem* root, bool open);
    void xclearDeviceTreeSearchItems();
    void xsaveTreeStates();
    void xrestoreDeviceTreeStates();

    //==============================================================================
    void xrestoreSelectionTree();
    void xapplySelectionTree();
    void xconstructSearchResult (const juce::String& text);
    void xsetSortButtonEnableState();
    void xstartSearch (const juce::String& text);

    //==============================================================================
    void xcheckTreeLeafLuaProtocolStatus (XTreeLeafItem* leaf);
    void xfinishDownload (const juce::String& fileName);
    void xrefreshLuaLeaves (juce::uint32 driverID);
    static void xupdateLeafNodeState (XTreeLeafItem* leaf);

    //==============================================================================
    XProjectPresetContainer* presetContainer = nullptr;
    juce::TreeView treeView;

    std::unique_ptr<XTreeBranchItem> brandDeviceTree, typeDeviceTree, dspModuleTree, ctlTree,
                                     panelControlTree, presetTree, luaUITree;
    XTreeBranchItem* panelPresetBranch = nullptr;     ///< owned by panelControlTree
    XTreeBranchItem* devicesBranch = nullptr;         ///< owned by brandDeviceTree
    XTreeBranchItem* otherComponentsBranch = nullptr; ///< owned by brandDeviceTree
    std::unique_ptr<XTreeBranchItem> searchResultRoot;

    bool groupByFirstCategory = true;
    bool searchActive = false;
    KavrelSelectionPanelTreeItems currentTreeKind = XSELECTION_NONE;
    juce::Array<XTreeLeafItem*>* currentSearchList = nullptr;

    // The leaves a search may show; owned here, borrowed by the search result root.
    juce::Array<XTreeLeafItem*> deviceSearchList, dspSearchList, ctlSearchList, controlSearchList,
                                presetSearchList, luaUISearchList;

    juce::Label searchLabel;
    juce::TextButton doneButton;
    juce::TextEditor searchBox;
    juce::TextButton manufacturerButton, typeButton;

    // Downloads under way, by driver id: leaves may be rebuilt meanwhile, so the
    // completion finds them again instead of holding pointers.
    mutable juce::CriticalSection downloadLock;
    juce::Array<juce::uint32> downloadList;
    std::unique_ptr<XPaletteDownloader> fileLoader;

    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XComponentSelectionDisplay)
};
