#include "XComponentSelectionDisplay.h"

#include <gui/twins/XGUIConstant.h>

namespace
{
    juce::String xComponentSelectionToken (juce::TreeViewItem* b1, juce::TreeViewItem* b2, juce::TreeViewItem* b3)
    {
        auto text = [] (juce::TreeViewItem* item) { return static_cast<XTreeBranchItem*> (item)->name; };

        if (b2 == nullptr)
            return "(" + text (b1) + ")";

        if (b3 == nullptr)
            return "(" + text (b1) + "->" + text (b2) + ")";

        return "(" + text (b1) + "->" + text (b2) + "->" + text (b3) + ")";
    }

    bool xComponentSelectionIsExplicitlyOpen (juce::TreeViewItem* item)
    {
        return item->getOpenness() == juce::TreeViewItem::Openness::opennessOpen;
    }

    template <typename Visit>
    void xComponentSelectionWalkBranches (XTreeBranchItem* root, Visit&& visit)
    {
        for (int i = 0; i < root->getNumSubItems(); ++i)
        {
            auto* b1 = dynamic_cast<XTreeBranchItem*> (root->getSubItem (i));

            if (b1 == nullptr)
                continue;

            for (int j = 0; j < b1->getNumSubItems(); ++j)
            {
                auto* b2 = dynamic_cast<XTreeBranchItem*> (b1->getSubItem (j));

                if (b2 == nullptr)
                    continue;

                for (int k = 0; k < b2->getNumSubItems(); ++k)
                    if (auto* b3 = dynamic_cast<XTreeBranchItem*> (b2->getSubItem (k)))
                        visit (b3, xComponentSelectionToken (b1, b2, b3));

                visit (b2, xComponentSelectionToken (b1, b2, nullptr));
            }

            visit (b1, xComponentSelectionToken (b1, nullptr, nullptr));
        }
    }
}

//==============================================================================
void XComponentSelectionDisplay::XsetSelectionTree (KavrelSelectionPanelTreeItems kind)
{
    if (kind == currentTreeKind)
        return;

    currentTreeKind = kind;
    xapplySelectionTree();
}

void XComponentSelectionDisplay::xrestoreSelectionTree()
{
    xapplySelectionTree();
}

void XComponentSelectionDisplay::xapplySelectionTree()
{
    searchActive = false;

    switch (currentTreeKind)
    {
        case XSELECTION_NONE:
            treeView.setRootItem (nullptr);
            currentSearchList = nullptr;
            break;

        case XSELECTION_PROJECT:
            treeView.setRootItemVisible (! groupByFirstCategory);
            treeView.setRootItem (groupByFirstCategory ? brandDeviceTree.get() : typeDeviceTree.get());
            currentSearchList = &deviceSearchList;
            break;

        case XSELECTION_DSP_SCHEMATIC:
        case XSELECTION_CONTROL_SCHEMATIC:
        case XSELECTION_CONTROL_PANEL:
        case XSELECTION_SCHEDULE:
        case XSELECTION_LUA_CONTROL_PANEL:
        {
            juce::Array<XTreeLeafItem*>* lists[] = { &dspSearchList, &ctlSearchList, &controlSearchList, &presetSearchList, &luaUISearchList };
            treeView.setRootItemVisible (true);
            treeView.setRootItem (XgetTreeRoot (currentTreeKind));
            currentSearchList = lists[(int) currentTreeKind - (int) XSELECTION_DSP_SCHEMATIC];
            break;
        }

        default:
            break;
    }

    doneButton.setEnabled (searchActive);
    searchBox.setText ({}, juce::dontSendNotification);
    searchLabel.setColour (juce::Label::textColourId, juce::Colours::grey);

    xconstructSearchResult ({});
    xsetSortButtonEnableState();
    resized();
}

void XComponentSelectionDisplay::buttonClicked (juce::Button* button)
{
    if (button == &doneButton)
    {
        xrestoreSelectionTree();
    }
    else if (button == &manufacturerButton || button == &typeButton)
    {
        const bool byMaker = button == &manufacturerButton;

        if (groupByFirstCategory == byMaker)
            return;

        currentTreeKind = XSELECTION_NONE;
        groupByFirstCategory = byMaker;
        XsetSelectionTree (XSELECTION_PROJECT);
    }
}

void XComponentSelectionDisplay::xsetSortButtonEnableState()
{
    const bool shown = currentTreeKind == XSELECTION_PROJECT;
    manufacturerButton.setVisible (shown);
    typeButton.setVisible (shown);

    if (! shown || searchActive)
        return;

    auto colour = [] (juce::TextButton& b, bool active)
    {
        const auto background = active ? XGUIConstant::C_objectSelectionBackgroundColour : juce::Colours::lightgrey;
        const auto text = active ? juce::Colours::black : juce::Colours::darkgrey;
        b.setColour (juce::TextButton::buttonColourId, background);
        b.setColour (juce::TextButton::buttonOnColourId, background);
        b.setColour (juce::TextButton::textColourOnId, text);
        b.setColour (juce::TextButton::textColourOffId, text);
    };

    colour (manufacturerButton, groupByFirstCategory);
    colour (typeButton, ! groupByFirstCategory);
}

//==============================================================================
void XComponentSelectionDisplay::xstartSearch (const juce::String& text)
{
    searchActive = true;
    doneButton.setEnabled (true);
    searchLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    treeView.setRootItem (searchResultRoot.get());
    xsetSortButtonEnableState();
    xconstructSearchResult (text);
}

void XComponentSelectionDisplay::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();

    if (text.isNotEmpty())
        xstartSearch (text);
    else
        xrestoreSelectionTree();
}

void XComponentSelectionDisplay::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // An empty search would leave the library empty until Done.
    if (editor.getText().isEmpty())
        xrestoreSelectionTree();
    else
        xstartSearch (editor.getText());
}

void XComponentSelectionDisplay::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xrestoreSelectionTree();
}

void XComponentSelectionDisplay::xconstructSearchResult (const juce::String& text)
{
    if (currentSearchList == nullptr)
        return;

    // The leaves belong to the search lists: take them out, never delete them.
    while (searchResultRoot->getNumSubItems() > 0)
        searchResultRoot->removeSubItem (0, false);

    if (text.isEmpty())
        return;

    int taken = 0;

    for (auto* leaf : *currentSearchList)
    {
        if (leaf->name.containsIgnoreCase (text))
        {
            searchResultRoot->addSubItem (leaf);
            ++taken;
        }
    }

    if (taken > 1)
    {
        XDefinitionDisplayOrderComparator order;
        searchResultRoot->sortSubItems (order);
    }

    searchResultRoot->setOpen (true);
}

//==============================================================================
void XComponentSelectionDisplay::xinitializeBranchOpenState (XTreeBranchItem* root, const juce::String& state)
{
    if (root == nullptr || state.isEmpty())
        return;

    xComponentSelectionWalkBranches (root, [&state] (XTreeBranchItem* branch, const juce::String& token)
    {
        branch->setOpen (state.contains (token));
    });
}

void XComponentSelectionDisplay::xobtainBranchOpenState (XTreeBranchItem* root, juce::String& state)
{
    state.clear();

    if (root == nullptr)
        return;

    xComponentSelectionWalkBranches (root, [&state] (XTreeBranchItem* branch, const juce::String& token)
    {
        if (xComponentSelectionIsExplicitlyOpen (branch))
            state << token;
    });
}

//==============================================================================
void XComponentSelectionDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    searchLabel.setBounds (0, 4, 37, 18);
    doneButton.setBounds (w - 33, 3, 30, 20);
    searchBox.setBounds (40, 3, w - 75, 18);

    const bool deviceTree = currentTreeKind == XSELECTION_PROJECT;

    if (deviceTree)
    {
        manufacturerButton.setBounds (0, 25, w / 2, 20);
        typeButton.setBounds (w / 2, 25, w / 2, 20);
    }

    const int d = deviceTree ? 20 : 0;
    treeView.setBounds (0, 25 + d, w, h - 25 - d);
}

void XComponentSelectionDisplay::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_objectSelectionBackgroundColour);
    g.setColour (juce::Colours::grey);
    g.drawLine (0.0f, 25.0f, (float) (getWidth() - 2), 25.0f);
}
