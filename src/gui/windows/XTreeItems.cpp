/*
 * Paints the branches and leaves of the application's trees and passes their events on to
 * listeners. A leaf's drag carries an XDragAndDropData inside a juce::var; a branch unpacks it
 * through XgetPageDrop, both when asked for its interest and when the drop comes. Clicks,
 * selections and drops go to the item's own listener list, last added first.
 */
#include "XTreeItems.h"

#include <base/core/XListenerList.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTooltips.h>

namespace
{
    // Returns null both for a description that holds no drag data and for a drag of another kind,
    // so callers need one check for the two.
    XDragAndDropData* XgetPageDrop (const juce::DragAndDropTarget::SourceDetails& details)
    {
        auto* data = XDragAndDropData::XfromVar (details.description);
        return data != nullptr && data->kind == DRAG_TYPE_PAGE ? data : nullptr;
    }
}

//==============================================================================
juce::Colour XTreeBranchItem::C_textColour[C_styleCount] = { juce::Colour (0xff000000), juce::Colour (0xff000000),
                                                             juce::Colour (0xff000000), juce::Colour (0xff000000) };
// With the item height of 18, style 0 gives 0.9 * 18 = 16.2 and style 3 gives 12.6, before the
// look and feel's font scale.
const float XTreeBranchItem::C_textHeight[C_styleCount] = { 0.9f, 0.8f, 0.8f, 0.7f };

void XTreeBranchItem::paintItem (juce::Graphics& g, int width, int height)
{
    // The style is a public field that any owner can set; clamping keeps it inside the two tables,
    // so a style of 7 paints as 3.
    const int s = juce::jlimit (0, C_styleCount - 1, style);

    g.setColour (C_textColour[s]);
    g.setFont (C_textHeight[s] * (float) height * XLookAndFeel::C_fontScaleFactor);
    g.drawText (name, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

bool XTreeBranchItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    return acceptsDrops && XgetPageDrop (details) != nullptr;
}

void XTreeBranchItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    if (! acceptsDrops)
        return;

    auto* data = XgetPageDrop (details);

    // A page drag may come without a payload; isInterestedInDragSource accepts it, but listeners
    // are not told of it.
    if (data == nullptr || data->payload == nullptr)
        return;

    const auto dropped = data->payload;
    XcallListenersLastFirst (listeners, [=] (XTreeItemListener& l) { l.XtreeDropped (insertIndex, dropped); });
}

//==============================================================================
XTreeLeafItem::XTreeLeafItem (int tooltipRow, XDragAndDropType kind)
    : tooltipId (tooltipRow), dragKind (kind)
{
}

void XTreeLeafItem::XsetItemName (const juce::String& newName)
{
    name = newName;
}

void XTreeLeafItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (juce::Colour (0x4c0000ff));

    g.setColour (draggable ? colour : disabledColour);
    g.setFont (0.7f * (float) height * XLookAndFeel::C_fontScaleFactor);
    g.drawText (name, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void XTreeLeafItem::itemDoubleClicked (const juce::MouseEvent&)
{
    if (! doubleClickEnabled)
        return;

    // Read once before the calls, so that every listener gets the same row even if an earlier one
    // changes the tree. The item itself must outlive the calls, since the lambda reads its payload
    // each time.
    const int rowNumber = getRowNumberInTree();
    XcallListenersLastFirst (listeners, [this, rowNumber] (XTreeItemListener& l)
                        {
                            l.XtreeItemDoubleClicked (this, rowNumber, payload);
                        });
}

void XTreeLeafItem::itemSelectionChanged (bool isNowSelected)
{
    // Moving the selection from one leaf to another changes both; only the newly selected one
    // reports.
    if (! isNowSelected)
        return;

    const int rowNumber = getRowNumberInTree();
    XcallListenersLastFirst (listeners, [this, rowNumber] (XTreeItemListener& l) { l.XtreeItemSelected (rowNumber, payload); });
}

juce::String XTreeLeafItem::getTooltip()
{
    return XTooltips::XgetGuardedText (tooltipId);
}

juce::var XTreeLeafItem::getDragSourceDescription()
{
    // The juce::var returned below shares ownership of this object by reference count, so it is
    // not deleted here.
    auto* data = new XDragAndDropData (draggable ? dragKind : DRAG_TYPE_NONE);
    data->payload = payload;

    // Keeps a tree or canvas under a still pointer scrolling during the drag.
    juce::Component::beginDragAutoRepeat (50);

    return juce::var (data);
}
