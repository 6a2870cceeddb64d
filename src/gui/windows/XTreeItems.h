#pragma once

#include <gui/widgets/XDragAndDropData.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XTreeLeafItem;

//==============================================================================
/**
    Told of double clicks and selections of tree leaves and of page drops on a
    branch. Called on the message thread, the last added listener first; a
    listener may remove itself during its call.
*/
class XTreeItemListener
{
public:
    virtual ~XTreeItemListener() = default;

    /** A leaf with double click enabled was double-clicked. */
    virtual void XtreeItemDoubleClicked (XTreeLeafItem* item, int row, const XDragPayload& payload) = 0;

    /** A leaf became selected (not on deselection). */
    virtual void XtreeItemSelected (int row, const XDragPayload& payload) = 0;

    /** A page (drag kind DRAG_TYPE_PAGE with a payload) was dropped on a branch
        that accepts drops. */
    virtual void XtreeDropped (int insertIndex, const XDragPayload& payload) = 0;
};

//==============================================================================
/**
    A branch of the application's trees: a name painted in the colour and size
    of its style (0 to 3), no selection highlight. A branch that accepts drops
    takes pages of the page list and hands them to its listeners.

    Owned by the tree (the root by its owner). Message thread only.
*/
class XTreeBranchItem  : public juce::TreeViewItem
{
public:
    static constexpr int C_styleCount = 4;

    /** Text colour per style; the palette and page list set them when built. */
    static juce::Colour C_textColour[C_styleCount];

    /** Text height per style, as a fraction of the item height. */
    static const float C_textHeight[C_styleCount];

    XTreeBranchItem() = default;

    bool mightContainSubItems() override        { return true; }
    int getItemWidth() const override           { return -1; }
    int getItemHeight() const override          { return 18; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    juce::String name;
    int order = 0;
    int style = 0;
    bool acceptsDrops = false;

    /** Not owned; the owner adds itself once. */
    juce::Array<XTreeItemListener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE (XTreeBranchItem)
};

//==============================================================================
/**
    A leaf of the application's trees: a name (in colour while draggable, in
    disabledColour otherwise), a tool tip from the tool-tip table, and a drag
    of dragKind carrying payload. A leaf that is not draggable still starts a
    drag, of kind DRAG_TYPE_NONE, which no target accepts.

    Owned by the tree. Message thread only.
*/
class XTreeLeafItem  : public juce::TreeViewItem
{
public:
    XTreeLeafItem (int tooltipRow, XDragAndDropType kind);

    bool mightContainSubItems() override        { return false; }
    int getItemWidth() const override           { return -1; }
    int getItemHeight() const override          { return 16; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemDoubleClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::String getTooltip() override;
    juce::var getDragSourceDescription() override;

    /** Replaces the shown name; neither repaints nor tells the tree. */
    void XsetItemName (const juce::String& newName);

    juce::String name;
    juce::Colour colour { juce::Colours::white };
    juce::Colour disabledColour { juce::Colour (0xff808080) };
    int tooltipId;
    XDragPayload payload;
    bool draggable = true;
    bool doubleClickEnabled = false;
    XDragAndDropType dragKind;

    /** Not owned; the owner adds itself once. */
    juce::Array<XTreeItemListener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE (XTreeLeafItem)
};
