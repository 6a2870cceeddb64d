/*
 * Gives the palette tests a filled catalogue and turns tree items back into plain texts for
 * comparison. XPaletteScope loads the libraries on construction and has to exist before a palette
 * is built from them. The free functions just read a tree, and a null item gives an empty list or
 * null instead of a crash.
 */
#pragma once

#include <KavrelTestSupport.h>
#include <XScopedManagerLibraries.h>

#include <base/settings/XSystemSetting.h>
#include <gui/palette/XComponentSelectionDisplay.h>

#include <gtest/gtest.h>

//==============================================================================
/** The palette tests' catalogue (XPaletteTestLibrary.xml) loaded into emptied
    libraries, in a data folder and settings of their own. */
struct XPaletteScope
{
    XPaletteScope()
    {
        const juce::File file (KAVREL_PALETTE_TEST_LIBRARY);
        auto root = juce::parseXML (file);
        EXPECT_NE (root, nullptr);

        // The failure is already recorded; the test goes on with libraries that got nothing from
        // the catalogue.
        if (root == nullptr)
            return;

        for (auto* document : root->getChildIterator())
        {
            // SLOT picks the library by number, so the values in the catalogue must agree with the
            // XLibrarySlot enum. A missing attribute reads as 0.
            auto* library = XDefinitionLibraryManager::XgetLibrary ((XDefinitionLibraryManager::XLibrarySlot) document->getIntAttribute ("SLOT"));
            EXPECT_NE (library, nullptr);
            EXPECT_TRUE (library != nullptr && library->XloadLibraryText (document->toString()));
        }
    }

    // The constructor body runs after all three are up; on the way out JUCE goes first, then the
    // libraries, then the log.
    XLogCapture log { XLOG_ERROR };
    XScopedManagerLibraries libraries;
    juce::ScopedJuceInitialiser_GUI gui;
};

//==============================================================================
/** The branch reached from root by the texts of path, or null. */
inline XTreeBranchItem* XpaletteBranch (juce::TreeViewItem* root, const juce::StringArray& path)
{
    auto* item = root;

    for (auto& text : path)
    {
        juce::TreeViewItem* next = nullptr;

        // Of several branches with the same text the last one wins.
        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (item->getSubItem (i)); branch != nullptr && branch->name == text)
                next = branch;

        // Without a match item becomes null and stays null for the remaining texts. With an empty
        // path it is still root.
        item = next;
    }

    return dynamic_cast<XTreeBranchItem*> (item);
}

/** The texts of item's children in order (branches and leaves alike). */
inline juce::StringArray XpaletteChildren (const juce::TreeViewItem* item)
{
    juce::StringArray names;

    for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
    {
        auto* child = item->getSubItem (i);

        // A child that is neither leaf nor branch is left out, so an index into the result can
        // differ from the sub item index.
        if (auto* leaf = dynamic_cast<const XTreeLeafItem*> (child))
            names.add (leaf->name);
        else if (auto* branch = dynamic_cast<const XTreeBranchItem*> (child))
            names.add (branch->name);
    }

    return names;
}

/** Every leaf text below item, at any depth. */
inline juce::StringArray XpaletteAllLeaves (const juce::TreeViewItem* item)
{
    juce::StringArray names;

    for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
    {
        auto* child = item->getSubItem (i);

        // A leaf ends the descent. Other items add no text of their own, just the leaves found
        // below them.
        if (auto* leaf = dynamic_cast<const XTreeLeafItem*> (child))
            names.add (leaf->name);
        else
            names.addArray (XpaletteAllLeaves (child));
    }

    return names;
}
