/*
 * Draws and operates the Dante connection views: a column of device tiles, two header strips of
 * transmit and receive channels, and the grid where they cross. The strips and the grid take their
 * geometry from XgetBlocks, which recomputes it from the container's devices in display order, so
 * they agree as long as they share a container. A click in the grid or a drag between the headers
 * ends in XrequestRoute, which marks the crossing as pending and sends the command. The mark goes
 * when xdevicesChanged finds a route or when its time runs out. Raw device pointers are held
 * throughout, so the XchildRemovedHandler overrides must drop them before passing the call on.
 */
#include "XDanteViewEditors.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/system/XDanteConnectionDetailContainer.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>

#include <algorithm>

namespace
{
    /** The channels of a run of count channels starting at start that fall
        within [low, high): first and one past the last; empty when none. */
    juce::Range<int> xDanteViewEditorsVisibleChannels (int start, int count, int low, int high)
    {
        const int pitch = XDanteViewEditor::C_channelPitch;
        // Rounds down, so a channel cut by the low edge is included. With a pitch of 10, a start
        // of 100 and the interval 125 to 160, first is 25 / 10 = 2.
        const int first = juce::jlimit (0, count, (low - start) / pitch);
        // Rounds up, so a channel cut by the high edge is included: in the same example (60 + 9) /
        // 10 = 6, which makes channels 2 to 5 visible. The clamps to count cover runs that lie
        // partly or wholly outside.
        const int last = juce::jlimit (0, count, (high - start + pitch - 1) / pitch);
        return { first, juce::jmax (first, last) };
    }

    /** What a transmit column shows: its label, else its name. */
    juce::String xDanteViewEditorsTransmitEntry (const XDanteConnectionDetailDevice& device, int k)
    {
        const auto label = device.XgetTransmitChannelLabel (k);
        return label.isNotEmpty() ? label : device.XgetTransmitChannelName (k);
    }

    juce::String xDanteViewEditorsConnection (const XDanteConnectionDetailDevice& device, int k)
    {
        return device.XgetReceiveConnectionName (k);
    }

    void xDanteViewEditorsFillPath (juce::Graphics& g, const juce::Path* shape, juce::Rectangle<float> area)
    {
        // A shape that is not there leaves its marker undrawn instead of failing the whole paint.
        if (shape == nullptr)
            return;

        juce::Graphics::ScopedSaveState state (g);
        // The path is moved to the area's corner but not scaled, so the clip cuts off what would
        // reach into a neighbouring channel. The saved state lifts the clip again on return.
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        g.fillPath (*shape, juce::AffineTransform::translation (area.getX(), area.getY()));
    }

    juce::Path xDanteViewEditorsRoundedSquare (int x, int y)
    {
        juce::Path square;
        const auto w = (float) XDanteViewEditor::C_channelWidth;
        square.startNewSubPath ((float) x, (float) y);
        square.lineTo ((float) x + w, (float) y);
        square.lineTo ((float) x + w, (float) y + w);
        square.lineTo ((float) x, (float) y + w);
        square.closeSubPath();
        return square.createPathWithRoundedCorners (4.0f);
    }
}

//==============================================================================
int XDanteViewBlock::XgetTransmitPosition (int k) const noexcept
{
    // The same sum serves the header strip, the grid's columns and the pending marks;
    // XgetChannelAt is its inverse and has to change along with it.
    return x + XDanteViewEditor::C_channelOffset + XDanteViewEditor::C_channelPitch * k;
}

int XDanteViewBlock::XgetReceivePosition (int k) const noexcept
{
    return y + XDanteViewEditor::C_channelOffset + XDanteViewEditor::C_channelPitch * k;
}

//==============================================================================
XDanteViewEditor::XDanteViewEditor (XDanteConnectionDetailContainer* c) : container (c)
{
    // Joins the container's lists only. Devices already in the container are picked up later by
    // XinstantiateContainerGUIComponent. With a null container the editor works but shows no
    // devices.
    if (container != nullptr)
    {
        container->XaddNotificationListener (this);
        container->XaddRemovalListener (this);
    }
}

XDanteViewEditor::~XDanteViewEditor()
{
    // Drops a queued handleAsyncUpdate, which would act on an editor that is going.
    cancelPendingUpdate();

    // The pointers are used here, so a device that goes earlier must have left this list through
    // XchildRemovedHandler.
    for (auto* device : followed)
    {
        device->XremoveConnectionListener (this);
        device->XremoveDetailListener (this);
    }

    if (container != nullptr)
    {
        container->XremoveNotificationListener (this);
        container->XremoveRemovalListener (this);
    }
}

void XDanteViewEditor::xfollow (XBaseObject* child, bool follow)
{
    // Children of another kind give null and are ignored, as is a null child.
    auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child);

    if (device == nullptr)
        return;

    // The followed list makes this repeatable: following a device twice joins its lists once, and
    // letting go of one not followed does nothing.
    if (follow && ! followed.contains (device))
    {
        followed.add (device);
        device->XaddConnectionListener (this);
        device->XaddDetailListener (this);
    }
    else if (! follow && followed.contains (device))
    {
        followed.removeFirstMatchingValue (device);
        device->XremoveConnectionListener (this);
        device->XremoveDetailListener (this);
    }
}

void XDanteViewEditor::XchildAddedHandler (XBaseObject* child)
{
    xfollow (child, true);
    XguiComponentParentContainerRepaintRequestHandler();
}

void XDanteViewEditor::XchildRemovedHandler (XBaseObject* child)
{
    // The cast inside looks at the object, so the child must still be intact when the removal is
    // announced.
    xfollow (child, false);
    XguiComponentParentContainerRepaintRequestHandler();
}

void XDanteViewEditor::handleAsyncUpdate()
{
    // Runs before layout and repaint, so that marks settled by the change are already gone when
    // the view is drawn. AsyncUpdater merges several triggers into one such run.
    xdevicesChanged();
    xlayout();
    repaint();
}

juce::Array<XDanteConnectionDetailDevice*> XDanteViewEditor::XgetDevicesInDisplayOrder() const
{
    juce::Array<XDanteConnectionDetailDevice*> devices;

    if (container == nullptr)
        return devices;

    for (auto* child : container->children)
        if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            devices.add (device);

    // A stable sort, so devices with the same displayOrder keep the container's order and do not
    // change places between two calls.
    std::stable_sort (devices.begin(), devices.end(),
                      [] (auto* a, auto* b) { return a->displayOrder < b->displayOrder; });
    return devices;
}

juce::Array<XDanteViewBlock> XDanteViewEditor::XgetBlocks() const
{
    // Blocks advance on both axes at once and so lie along a diagonal: if the first is 50 wide and
    // 60 high, the second starts at (50, 60). The list is built anew on each call and holds device
    // pointers, so it should not be kept beyond the current operation.
    juce::Array<XDanteViewBlock> blocks;
    int x = 0, y = 0;

    for (auto* device : XgetDevicesInDisplayOrder())
    {
        XDanteViewBlock block;
        block.device = device;
        block.x = x;
        block.y = y;
        block.numTransmit = XgetNumTransmit (*device);
        block.numReceive = XgetNumReceive (*device);
        block.width = XgetBlockExtent (block.numTransmit);
        block.height = XgetBlockExtent (block.numReceive);
        x += block.width;
        y += block.height;
        blocks.add (block);
    }

    return blocks;
}

int XDanteViewEditor::XgetBlockExtent (int channels) noexcept
{
    // The channels plus 23 pixels, rounded up to a multiple of ten and at least 50: a run of 101
    // becomes 110. Without channels 23 becomes 30, and the minimum makes it 50, so an empty device
    // still has a visible block.
    const int run = C_channelPitch * juce::jmax (0, channels) + 23;
    return juce::jmax (50, (run + 9) / 10 * 10);
}

int XDanteViewEditor::XgetChannelAt (int position, int blockStart, int channels) noexcept
{
    const int offset = position - blockStart - C_channelOffset;

    // Returns -1 for the gap between two channels too. With a pitch of 13 and a width of 12,
    // offset 25 falls in the gap, since 25 % 13 is 12, while 26 is channel 2. Negative offsets are
    // refused first, as their remainder would be zero or negative and pass the width test.
    if (offset < 0 || offset >= C_channelPitch * channels || offset % C_channelPitch >= C_channelWidth)
        return -1;

    return offset / C_channelPitch;
}

int XDanteViewEditor::XgetNumTransmit (const XDanteConnectionDetailDevice& device)
{
    // Transmit channels are the device's Dante outputs. No physical device, or a negative count,
    // gives 0, so the block is drawn without channels.
    return device.mappedPhysicalDevice != nullptr ? juce::jmax (0, device.mappedPhysicalDevice->XgetDanteNumOfOutput()) : 0;
}

int XDanteViewEditor::XgetNumReceive (const XDanteConnectionDetailDevice& device)
{
    // The counterpart: receive channels are the Dante inputs.
    return device.mappedPhysicalDevice != nullptr ? juce::jmax (0, device.mappedPhysicalDevice->XgetDanteNumOfInput()) : 0;
}

XSystemDanteConnectionDetailIO* XDanteViewEditor::XgetReceivePoint (const XDanteConnectionDetailDevice& device, int k)
{
    // The index is checked against both the declared count and the array's real size, which is
    // what permits getUnchecked. The caller gets null for an index out of range or for an entry of
    // another type.
    return juce::isPositiveAndBelow (k, juce::jmin (device.numInPoints, device.inputPoints.size()))
               ? dynamic_cast<XSystemDanteConnectionDetailIO*> (device.inputPoints.getUnchecked (k)) : nullptr;
}

XSystemDanteConnectionDetailIO* XDanteViewEditor::XgetTransmitPoint (const XDanteConnectionDetailDevice& device, int k)
{
    return juce::isPositiveAndBelow (k, juce::jmin (device.numOutPoints, device.outputPoints.size()))
               ? dynamic_cast<XSystemDanteConnectionDetailIO*> (device.outputPoints.getUnchecked (k)) : nullptr;
}

XSystemDanteConnectionDetailLink* XDanteViewEditor::XgetRoute (const XDanteConnectionDetailDevice& device, int k)
{
    // A route is looked up from its receiving end: the receive point holds a single incoming link,
    // so the receive channel alone identifies it. Null means no route.
    auto* point = XgetReceivePoint (device, k);
    return point != nullptr ? dynamic_cast<XSystemDanteConnectionDetailLink*> (point->ioInputLink) : nullptr;
}

void XDanteViewEditor::XinstantiateContainerGUIComponent()
{
    // Picks up the devices that were in the container before this editor joined its lists; later
    // ones arrive through XchildAddedHandler.
    if (container != nullptr)
        for (auto* child : container->children)
            xfollow (child, true);

    XguiComponentParentContainerRepaintRequestHandler();
}

void XDanteViewEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    xlayout();
    repaint();
}

// The size is stored for xlayout. The tiles and the headers' long sides use it as a minimum, the
// headers' short sides follow it within limits, and the grid's size does not depend on it.
void XDanteViewEditor::XsetContainerSize (int width, int height)
{
    containerWidth = width;
    containerHeight = height;
    XguiComponentParentContainerRepaintRequestHandler();
}

//==============================================================================
juce::Rectangle<int> XDanteOverviewEditor::XgetTileBounds (int i) noexcept
{
    // xtileAt and xlayout repeat this arithmetic, so the top margin of 10 and the step of height
    // plus spacing must change in all three.
    return { 5, 10 + (C_tileHeight + C_tileSpacing) * i, C_tileWidth, C_tileHeight };
}

void XDanteOverviewEditor::xlayout()
{
    const int n = XgetDevicesInDisplayOrder().size();
    // At least as large as the container, so that the empty area below the tiles belongs to this
    // component and a click there can clear the selection.
    setSize (juce::jmax (C_width, containerWidth), juce::jmax (10 + (C_tileHeight + C_tileSpacing) * n, containerHeight));
}

void XDanteOverviewEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    xlayout();
    // The partners depend on the connections, which may be what changed, so they are worked out
    // again before repainting.
    xshowSelectedDeviceLink();
    repaint();

    // A listener may remove itself or another one while being called. The loop therefore walks a
    // copy and checks that each entry is still registered before calling it.
    const auto copy = panelListeners;

    for (int i = copy.size(); --i >= 0;)
        if (panelListeners.contains (copy.getUnchecked (i)))
            copy.getUnchecked (i)->XdanteConnectionPanelComponentReorderedHandler();
}

void XDanteOverviewEditor::XchildRemovedHandler (XBaseObject* child)
{
    // The pointers to the child are dropped before the base handler runs, because that ends in a
    // refresh which works with the selection and the partners.
    if (child == selected)
        selected = nullptr;

    // For a child that is not a device the cast gives null, which the list does not contain, so
    // nothing is removed.
    partners.removeAllInstancesOf (dynamic_cast<XDanteConnectionDetailDevice*> (child));

    // Losing either end cancels the whole drag, so that mouseUp does not move a device that has
    // gone.
    if (child == dragged || child == dropTarget)
        dragged = dropTarget = nullptr;

    XDanteViewEditor::XchildRemovedHandler (child);
}

void XDanteOverviewEditor::XselectDevice (XDanteConnectionDetailDevice* device)
{
    if (device == selected)
        return;

    selected = device;
    xshowSelectedDeviceLink();
    repaint();
}

void XDanteOverviewEditor::xshowSelectedDeviceLink()
{
    // Cleared before the early returns, so that no partners remain when nothing is selected.
    partners.clearQuick();

    if (selected == nullptr)
        return;

    const auto devices = XgetDevicesInDisplayOrder();

    // Compares pointers without following them, so a selection that is no longer in the container
    // is noticed before it is used.
    if (! devices.contains (selected))
    {
        selected = nullptr;
        return;
    }

    auto danteName = [] (const XDanteConnectionDetailDevice& d)
    {
        // A device without a physical device has an empty Dante name; the lookups below must not
        // match on it.
        return d.mappedPhysicalDevice != nullptr ? d.mappedPhysicalDevice->XgetDanteDeviceName() : juce::String();
    };

    auto sender = [&] (const juce::String& connection) -> XDanteConnectionDetailDevice*
    {
        juce::String devicePart, channelPart;
        XUtility::XbreakDanteConnectionName (connection, devicePart, channelPart);

        // Without this check, a connection that names no device would match the first device whose
        // own name is empty.
        if (devicePart.isEmpty())
            return nullptr;

        // If two devices carry the same name, the first in display order is taken.
        for (auto* d : devices)
            if (danteName (*d) == devicePart)
                return d;

        return nullptr;
    };

    // Those the selected device receives from...
    for (int j = 0; j < XgetNumReceive (*selected); ++j)
        if (auto* from = sender (xDanteViewEditorsConnection (*selected, j)); from != nullptr && from != selected)
            partners.addIfNotAlreadyThere (from);

    // ...and those that receive from it.
    const auto selectedName = danteName (*selected);

    for (auto* other : devices)
    {
        // Devices found in the first pass are skipped, which keeps partners free of duplicates. An
        // empty name of the selected device matches nobody.
        if (other == selected || partners.contains (other) || selectedName.isEmpty())
            continue;

        for (int l = 0; l < XgetNumReceive (*other); ++l)
        {
            juce::String devicePart, channelPart;
            XUtility::XbreakDanteConnectionName (xDanteViewEditorsConnection (*other, l), devicePart, channelPart);

            if (devicePart.isNotEmpty() && devicePart == selectedName)
            {
                // One matching channel is enough, so the remaining ones are not examined.
                partners.add (other);
                break;
            }
        }
    }
}

int XDanteOverviewEditor::xtileAt (juce::Point<int> p, const juce::Array<XDanteConnectionDetailDevice*>& devices) const
{
    // The division only proposes a tile. Its bounds then reject the spacing below it and the
    // margins beside it, and a y above the first tile is refused separately because the division
    // rounds towards zero.
    const int i = (p.y - 10) / (C_tileHeight + C_tileSpacing);
    return p.y >= 10 && juce::isPositiveAndBelow (i, devices.size()) && XgetTileBounds (i).contains (p) ? i : -1;
}

void XDanteOverviewEditor::XopenSetupDialog (XDanteConnectionDetailDevice* device)
{
    if (device == nullptr)
        return;

    // One shared dialog instance serves every device, so the device is set before the dialog is
    // shown.
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupConnectionDetailDevice (device);
    dialog->XshowDialog();
}

void XDanteOverviewEditor::mouseDown (const juce::MouseEvent& e)
{
    // Forgets what an earlier drag may have left, so that the early returns below leave no drag
    // armed.
    dragged = dropTarget = nullptr;
    const auto devices = XgetDevicesInDisplayOrder();
    const int i = xtileAt (e.getPosition(), devices);

    // Tested before the left button, because on macOS a control-click is a popup click made with
    // the left button.
    if (e.mods.isPopupMenu())
    {
        if (i < 0)
            return;

        juce::PopupMenu menu;
        menu.addItem (C_setupMenuItem, XTextTables::XlookupLabel (185));
        // showMenuAsync returns at once, so the editor may be gone by the time an item is chosen;
        // the SafePointer then reads as null.
        juce::Component::SafePointer<XDanteOverviewEditor> self (this);
        auto* device = devices.getUnchecked (i);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (
                                juce::Rectangle<int> (1, 1).withPosition (e.getScreenPosition())),
                            [self, device] (int chosen)
                            {
                                // The device may have left while the menu was open.
                                if (chosen == C_setupMenuItem && self != nullptr && self->XgetDevicesInDisplayOrder().contains (device))
                                    XopenSetupDialog (device);
                            });
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    // Nothing is deselected yet: mouseUp does that, provided the mouse was not dragged in between.
    if (i < 0)
        return;

    // A command-click lets go of the selected tile, as on the other canvases;
    // on any other tile it picks it like a plain click.
    if ((e.mods.isCommandDown() || e.mods.isCtrlDown()) && devices.getUnchecked (i) == selected)
    {
        XselectDevice (nullptr);
        return;
    }

    // The press both selects the tile and arms a drag; without a target by the time of release it
    // remains a plain selection.
    dragged = devices.getUnchecked (i);
    XselectDevice (dragged);
}

void XDanteOverviewEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (dragged == nullptr || ! e.mouseWasDraggedSinceMouseDown())
        return;

    const auto devices = XgetDevicesInDisplayOrder();
    const int i = xtileAt (e.getPosition(), devices);
    // The dragged tile itself and the space between tiles are no targets, so releasing there moves
    // nothing.
    auto* target = i >= 0 && devices.getUnchecked (i) != dragged ? devices.getUnchecked (i) : nullptr;
    // The upper half of a tile means "before it", the lower half "after it".
    const bool after = target != nullptr && e.getPosition().y - XgetTileBounds (i).getY() >= C_tileHeight / 2;

    // Repaints only when the drop bar would move, as drag events arrive for each small movement.
    if (target != dropTarget || after != dropAfter)
    {
        dropTarget = target;
        dropAfter = after;
        repaint();
    }
}

void XDanteOverviewEditor::mouseUp (const juce::MouseEvent& e)
{
    auto* moved = dragged;
    auto* target = dropTarget;
    // Cleared before the move, whose repaint would otherwise still show the drop bar.
    dragged = dropTarget = nullptr;

    if (moved != nullptr && target != nullptr)
    {
        XmoveDevice (moved, target, dropAfter);
        return;
    }

    // A click on the background lets go of the selection.
    if (moved == nullptr && e.mods.isLeftButtonDown() && ! e.mouseWasDraggedSinceMouseDown()
        && xtileAt (e.getPosition(), XgetDevicesInDisplayOrder()) < 0)
        XselectDevice (nullptr);

    // Wipes what a drag without a target may have left on the tiles.
    repaint();
}

void XDanteOverviewEditor::XmoveDevice (XDanteConnectionDetailDevice* moved, XDanteConnectionDetailDevice* target, bool after)
{
    auto devices = XgetDevicesInDisplayOrder();

    if (moved == nullptr || target == nullptr || moved == target || ! devices.contains (moved) || ! devices.contains (target))
        return;

    devices.removeFirstMatchingValue (moved);
    // The target's index is taken after the removal, so the shift is already counted. Moving A
    // after C in A, B, C leaves B, C with C at 1, and inserting at 2 gives B, C, A.
    devices.insert (devices.indexOf (target) + (after ? 1 : 0), moved);

    // Renumbers the whole list from 0, which also replaces equal or missing order values. The
    // order is stored in the devices, so other editors that sort by it follow at their next
    // refresh.
    for (int i = 0; i < devices.size(); ++i)
        devices.getUnchecked (i)->displayOrder = i;

    XguiComponentParentContainerRepaintRequestHandler();
}

void XDanteOverviewEditor::xpaintTile (juce::Graphics& g, XDanteConnectionDetailDevice& device, juce::Rectangle<int> bounds)
{
    juce::Graphics::ScopedSaveState state (g);
    // From here on coordinates are relative to the tile's corner; the saved state puts the origin
    // back for the next tile.
    g.setOrigin (bounds.getPosition());
    const int W = bounds.getWidth(), H = bounds.getHeight();
    const auto* physical = device.mappedPhysicalDevice;

    g.setColour (XGUIConstant::C_danteOverviewDeviceColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, 5.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) W - 1.0f, (float) H - 1.0f, 5.0f, 1.0f);

    // The count is 0 without a physical device, so the interface loop below can use physical
    // without a check of its own.
    const int c = physical != nullptr ? juce::jlimit (0, 2, physical->XgetDanteNumOfInterface()) : 0;
    // The width beside the 71 pixels set aside for captions and margins is shared among the
    // interfaces: a tile 271 wide with two gives 100 each. The lower bound of 1 avoids a division
    // by zero.
    const int N = (W - 71) / juce::jmax (c, 1);

    g.setColour (XGUIConstant::C_danteOverviewNameBackgroundColour);
    g.fillRoundedRectangle (3.0f, 2.0f, (float) W - 6.0f, 30.0f, 5.0f);
    g.setColour (juce::Colours::grey);
    g.drawRoundedRectangle (3.5f, 2.5f, (float) W - 7.0f, 29.0f, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_danteNameTextColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.drawFittedText (device.compName, 3, 4, W - 6, 30, juce::Justification::centredTop, 2);

    const int y0 = 34;
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (juce::Colours::lightgrey);
    g.drawText (XTextTables::XlookupLabel (171), 3, y0 + 15, 60, 15, juce::Justification::centredRight, true);
    g.drawText (XTextTables::XlookupLabel (22), 3, y0 + 30, 60, 15, juce::Justification::centredRight, true);
    g.drawText (XTextTables::XlookupLabel (350), 3, y0 + 45, 60, 15, juce::Justification::centredRight, true);

    bool master = false;

    for (int l = 0; l < c; ++l)
    {
        const int x = 68 + l * N;
        const bool online = physical->XgetDanteInterfaceOnline (l);
        g.setColour (juce::Colours::grey);
        g.drawText (XTextTables::XlookupLabel (l == 0 ? 348 : 349), x, y0 - 2, N, 15, juce::Justification::centredLeft, true);

        const auto& port = online ? XGUIConstant::C_interfaceOnImageData : XGUIConstant::C_interfaceOffImageData;

        if (port.isValid())
            g.drawImageAt (port, x, y0 + 15);

        g.setColour (juce::Colours::white);

        if (online)
            g.drawText (juce::String (physical->XgetDanteInterfaceSpeed (l)) + "Mbps", x + 30, y0 + 15, N, 15,
                        juce::Justification::centredLeft, true);

        const auto* ip = physical->XgetDanteDeviceIp (l);
        // An interface without an address leaves its line blank.
        g.drawText (ip != nullptr ? XUtility::XconvertIpAddressToString (ip) : juce::String(), x, y0 + 30, N, 15,
                    juce::Justification::centredLeft, true);
        g.drawText (physical->XgetDanteDeviceClockStateName (l), x, y0 + 45, N, 15, juce::Justification::centredLeft, true);
        // Clock state 6 on a single interface is enough to set master for the tile.
        master = master || physical->XgetDanteDeviceClockState (l) == 6;
    }

    const int d = y0 + 60;
    // master outranks the servo state: the text becomes "SYNC" and the lamp lime whatever the
    // servo reports. Otherwise servo state 3 gives lime and other values yellow, as does a tile
    // without a physical device.
    const bool locked = master || (physical != nullptr && physical->XgetDanteDeviceClockServoState() == 3);
    g.setColour (juce::Colours::white);
    g.drawText (master ? juce::String ("SYNC") : physical != nullptr ? physical->XgetDanteDeviceClockServoStateName() : juce::String(),
                83, d, 55, 15, juce::Justification::centredLeft, true);
    g.setColour (locked ? juce::Colours::lime : juce::Colours::yellow);
    g.fillRoundedRectangle (68.0f, (float) y0 + 62.0f, 12.0f, 12.0f, 5.0f);

    if (physical != nullptr && physical->XgetDanteDeviceClockPreferredMaster())
    {
        const auto& icon = XGUIConstant::C_readyIconImageData;

        if (icon.isValid())
            g.drawImageAt (icon, 138, d);

        g.setColour (juce::Colours::white);
        // The label follows the icon's width; without a valid icon it starts at 143.
        g.drawText (XTextTables::XlookupLabel (361), 138 + 5 + (icon.isValid() ? icon.getWidth() : 0), d, 100, 15,
                    juce::Justification::centredLeft, true);
    }

    if (&device == selected)
    {
        g.setColour (juce::Colours::red);
        g.drawRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, 5.0f, 4.0f);
    }

    // The selected tile and its partners get the highlighted mark, the ends that the brackets in
    // paint join.
    const bool highlight = &device == selected || partners.contains (&device);
    g.setColour (highlight ? XGUIConstant::C_danteOverviewIOHighlightColour : XGUIConstant::C_danteOverviewIOColour);

    if (XGUIConstant::C_danteOverviewIOPath != nullptr)
        g.fillPath (*XGUIConstant::C_danteOverviewIOPath);

    // The bar lies along the edge where the dragged device would be inserted: the bottom when
    // dropAfter is set, else the top.
    if (&device == dropTarget)
    {
        g.setColour (juce::Colours::red);
        g.fillRoundedRectangle (2.0f, dropAfter ? (float) H - 12.0f : 2.0f, (float) W - 4.0f, 10.0f, 5.0f);
    }
}

void XDanteOverviewEditor::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    const auto devices = XgetDevicesInDisplayOrder();

    for (int i = 0; i < devices.size(); ++i)
    {
        const auto tile = XgetTileBounds (i);

        // Tiles run downwards, so the first one below the clip ends the loop.
        if (tile.getY() >= clip.getBottom())
            break;

        if (tile.intersects (clip))
            xpaintTile (g, *devices.getUnchecked (i), tile);
    }

    // Brackets in the margin right of the tiles, from the selected tile's
    // connection mark to each partner's.
    const int s = devices.indexOf (selected);

    // Also covers no selection, since null is not in the list.
    if (s < 0)
        return;

    g.setColour (XGUIConstant::C_danteOverviewLinkColour);
    const auto from = XgetTileBounds (s).getPosition();

    for (auto* partner : partners)
    {
        const int t = devices.indexOf (partner);

        // A partner that is not among the devices has no tile to lead to and is passed over.
        if (t < 0)
            continue;

        const auto to = XgetTileBounds (t).getPosition();
        // The vertical parts share one x, so brackets to several partners run together into one
        // line. For the first tile, whose corner is (5, 10), the bracket leaves at (271.5, 60.5)
        // and turns at x 290.5.
        juce::Path bracket;
        // On pixel centres, so that the 1-pixel line stays crisp.
        bracket.startNewSubPath ((float) from.x + 266.5f, (float) from.y + 50.5f);
        bracket.lineTo ((float) from.x + 285.5f, (float) from.y + 50.5f);
        bracket.lineTo ((float) to.x + 285.5f, (float) to.y + 50.5f);
        bracket.lineTo ((float) to.x + 266.5f, (float) to.y + 50.5f);
        g.strokePath (bracket.createPathWithRoundedCorners (10.0f), juce::PathStrokeType (1.0f));
    }
}

//==============================================================================
juce::Colour XDanteChannelHeaderEditor::XgetMarkerColour (const XSystemDanteConnectionDetailIO* point, bool connected)
{
    // The highlight is set by the grid's xsetHover for the two channels under the mouse, and
    // outranks the connection state.
    if (point != nullptr && point->highlight != 0)
        return juce::Colours::red;

    return connected ? XGUIConstant::C_datneConnectionIOConnectedColour : juce::Colours::orange.withAlpha ((juce::uint8) 0x66);
}

// The order of the tests is the order of precedence: drop target, hovered channel, drag source,
// then the connection state. A drop target thus stays recognisable even if its channel is
// highlighted as well.
juce::Colour XDanteChannelHeaderEditor::xmarkerColour (const XMarker& marker, const XSystemDanteConnectionDetailIO* point,
                                                       bool connected) const
{
    if (dropHighlight.XisValid() && dropHighlight == marker)
        return XGUIConstant::C_danteConnectionIOHighlightColour;

    if (point != nullptr && point->highlight != 0)
        return juce::Colours::red;

    if (dragging && dragSource == marker)
        return XGUIConstant::C_danteConnectionIOHighlightColour;

    return XgetMarkerColour (point, connected);
}

XDanteChannelHeaderEditor::XMarker XDanteChannelHeaderEditor::xmarkerAt (int position, bool onMarkers, bool transmit) const
{
    XMarker marker;
    // Set before the early return, so that even a marker that hits nothing tells which side it
    // belongs to.
    marker.transmit = transmit;

    if (! onMarkers)
        return marker;

    for (const auto& block : XgetBlocks())
    {
        // One search serves both strips: the transmit header works along x with block widths, the
        // receive header along y with block heights.
        const int start = transmit ? block.x : block.y;

        if (position >= start && position < start + (transmit ? block.width : block.height))
        {
            marker.block = block;
            // Between two channels this is -1: the marker then has a block but names no channel.
            marker.channel = XgetChannelAt (position, start, transmit ? block.numTransmit : block.numReceive);
            break;
        }
    }

    return marker;
}

bool XDanteChannelHeaderEditor::XisDropOkay (const XMarker& source, const XMarker& target)
{
    // A route needs a transmit and a receive end on two different devices; the grid refuses a
    // device's crossing with itself as well.
    if (! source.XisValid() || ! target.XisValid() || source.transmit == target.transmit || source.block.device == target.block.device)
        return false;

    // A subscribed receive marker takes no drop; dragged itself it may be
    // subscribed anew.
    return target.transmit || xDanteViewEditorsConnection (*target.block.device, target.channel).isEmpty();
}

bool XDanteChannelHeaderEditor::XdropMarker (const XMarker& source, XDanteChannelHeaderEditor& target, juce::Point<int> p)
{
    // The point must be in the target header's coordinates, not in those of the header where the
    // drag began.
    const auto onto = target.XgetMarkerAt (p);

    // Without a grid editor, which XsetHeaderEditors assigns, the headers cannot make routes,
    // since the request and its pending mark live in the grid.
    if (! XisDropOkay (source, onto) || gridEditor == nullptr)
        return false;

    // A drag may go either way. Dragged from a receive marker onto a transmit marker, the two swap
    // here, so the crossing has its transmitter in the right place.
    const auto& transmit = source.transmit ? source : onto;
    const auto& receive = source.transmit ? onto : source;
    XDanteDetailConnectionEditor::XCrossing crossing;
    crossing.transmitter = transmit.block;
    crossing.transmitChannel = transmit.channel;
    crossing.receiver = receive.block;
    crossing.receiveChannel = receive.channel;
    return gridEditor->XrequestRoute (crossing);
}

void XDanteChannelHeaderEditor::XchildRemovedHandler (XBaseObject* child)
{
    // Both markers hold a device pointer, so they are reset before the base handler lays out and
    // repaints. A drag whose source has gone is ignored by mouseDrag from then on.
    for (auto* marker : { &dragSource, &dropHighlight })
        if (marker->block.device == child)
            *marker = {};

    XDanteViewEditor::XchildRemovedHandler (child);
}

namespace
{
    /** The header under position p of from (in from's coordinates), and the
        position in it. Searched in from's window, where the viewports clip. */
    XDanteChannelHeaderEditor* xDanteViewEditorsHeaderAt (juce::Component& from, juce::Point<int> p, juce::Point<int>& local)
    {
        auto* top = from.getTopLevelComponent();

        // getComponentAt returns the deepest component at the point, so the search climbs through
        // the parents until it meets a header.
        for (auto* c = top->getComponentAt (top->getLocalPoint (&from, p)); c != nullptr; c = c->getParentComponent())
        {
            if (auto* header = dynamic_cast<XDanteChannelHeaderEditor*> (c))
            {
                local = header->getLocalPoint (&from, p);
                return header;
            }
        }

        return nullptr;
    }
}

void XDanteChannelHeaderEditor::xsetDropHighlight (XDanteChannelHeaderEditor* target, const XMarker& marker)
{
    // Skips the repaint while the mouse stays on the same marker, or stays away from valid ones.
    if (highlighted == target && (target == nullptr || target->dropHighlight == marker))
        return;

    // The highlight belongs to the header under the mouse, while the header being dragged from
    // remembers which one it lit. The old one goes dark before the new one is lit, so at most one
    // stays lit by this drag.
    if (highlighted != nullptr)
    {
        highlighted->dropHighlight = {};
        highlighted->repaint();
    }

    highlighted = target;

    if (highlighted != nullptr)
    {
        highlighted->dropHighlight = marker;
        highlighted->repaint();
    }
}

void XDanteChannelHeaderEditor::mouseDown (const juce::MouseEvent& e)
{
    // A press beside the markers gives an invalid source, and mouseDrag then does nothing for the
    // rest of the gesture.
    dragSource = XgetMarkerAt (e.getPosition());
    dragging = false;
}

void XDanteChannelHeaderEditor::mouseDrag (const juce::MouseEvent& e)
{
    // The threshold of 4 pixels applies until the drag has begun; moving back close to the start
    // does not end it.
    if (! dragSource.XisValid() || (! dragging && e.getDistanceFromDragStart() < 4))
        return;

    if (! dragging)
    {
        dragging = true;
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        repaint();
    }

    juce::Point<int> local;
    auto* header = xDanteViewEditorsHeaderAt (*this, e.getPosition(), local);
    // The header's own markers are left out: they are all of one side, and a route needs both.
    const auto marker = header != nullptr && header != this ? header->XgetMarkerAt (local) : XMarker();

    if (XisDropOkay (dragSource, marker))
        xsetDropHighlight (header, marker);
    else
        xsetDropHighlight (nullptr, {});
}

void XDanteChannelHeaderEditor::mouseUp (const juce::MouseEvent& e)
{
    // The gesture is copied and its state reset before the drop, because the request may put up a
    // message box when the sampling rates differ; highlight and cursor are back to normal by then.
    const auto source = dragSource;
    const bool dropped = dragging;
    dragSource = {};
    dragging = false;
    xsetDropHighlight (nullptr, {});
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();

    if (! dropped)
        return;

    juce::Point<int> local;

    if (auto* header = xDanteViewEditorsHeaderAt (*this, e.getPosition(), local); header != nullptr && header != this)
        XdropMarker (source, *header, local);
}

void XDanteHorTransmitterEditor::xlayout()
{
    int width = 0;

    for (const auto& block : XgetBlocks())
        width += block.width;

    // Height follows the container between 50 and 600, so a container 700 high gives 600. While no
    // container height is known the present height is kept, within the same limits. The width has
    // 20 pixels to spare after the last block.
    setSize (juce::jmax (width + 20, containerWidth), juce::jlimit (50, 600, containerHeight > 0 ? containerHeight : getHeight()));
}

void XDanteHorTransmitterEditor::paint (juce::Graphics& g)
{
    // Only the blocks and columns in the clip are drawn: a view of many
    // devices is tens of thousands of pixels wide, of which a screen shows a few.
    const auto clip = g.getClipBounds();
    const int h = getHeight();
    g.fillAll (juce::Colour (0xfffafafa));

    for (const auto& block : XgetBlocks())
    {
        // Blocks are in ascending x, so the first one beyond the clip ends the loop.
        if (block.x >= clip.getRight())
            break;

        if (block.x + block.width <= clip.getX())
            continue;

        const auto& device = *block.device;
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle ((float) block.x + 0.5f, 0.5f, (float) block.width - 1.0f, (float) h - 1.0f, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_danteNameBackgroundColour);
        g.fillRect (block.x + 1, 1, block.width - 2, C_nameBarHeight);
        g.setColour (XGUIConstant::C_danteNameTextColour);
        g.setFont (12.0f);
        g.drawFittedText (device.headerLabel, block.x + 1, 1, block.width - 2, C_nameBarHeight, juce::Justification::centred, 2);

        const auto visible = xDanteViewEditorsVisibleChannels (block.x + C_channelOffset, block.numTransmit, clip.getX(), clip.getRight());
        // What is left between the 30 pixels above the list and the 23 pixels at the bottom for
        // the markers. At the minimum height of 50 that would be -3, hence the lower bound.
        const int listHeight = juce::jmax (0, h - 53);

        for (int k = visible.getStart(); k < visible.getEnd(); ++k)
        {
            const int x = block.XgetTransmitPosition (k);
            g.setColour (XGUIConstant::C_danteIOLabelBackgroundColour);
            g.fillRect (x, 30, C_channelPitch, listHeight);
            {
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (x, 30, C_channelPitch, listHeight);
                // Turns the text a quarter anticlockwise about the bottom left corner of the
                // column, so it reads upwards. In the turned system the width of the text runs
                // along listHeight and its height across the channel.
                g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                                    .translated ((float) x, (float) (30 + listHeight)));
                g.setColour (XGUIConstant::C_danteIOLabelTextColour);
                g.setFont (11.0f);
                g.drawText (xDanteViewEditorsTransmitEntry (device, k), 2, 0, listHeight - 4, C_channelPitch,
                            juce::Justification::centredLeft, true);
            }

            auto* point = XgetTransmitPoint (device, k);
            // Built so that xmarkerColour can compare it with the drag source and the drop target,
            // which are stored in the same form.
            XMarker marker;
            marker.block = block;
            marker.channel = k;
            marker.transmit = true;
            g.setColour (xmarkerColour (marker, point, point != nullptr && point->ioConnected));
            xDanteViewEditorsFillPath (g, XGUIConstant::C_danteDetailTransmitPath,
                                      { (float) x, (float) h - 23.0f, (float) C_channelWidth, 20.0f });
        }
    }
}

XDanteChannelHeaderEditor::XMarker XDanteHorTransmitterEditor::XgetMarkerAt (juce::Point<int> p) const
{
    // The strip where paint draws the markers: 20 pixels high, ending 3 above the bottom edge. The
    // two must change together.
    return xmarkerAt (p.x, p.y >= getHeight() - 23 && p.y < getHeight() - 3, true);
}

//==============================================================================
void XDanteVerReceiverEditor::xlayout()
{
    int height = 0;

    for (const auto& block : XgetBlocks())
        height += block.height;

    // The transmit header's layout with the axes exchanged: the width follows the container
    // between 50 and 600, the height covers the blocks and 20 pixels more.
    setSize (juce::jlimit (50, 600, containerWidth > 0 ? containerWidth : getWidth()), juce::jmax (height + 20, containerHeight));
}

void XDanteVerReceiverEditor::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    const int w = getWidth();
    g.fillAll (juce::Colour (0xfffafafa));

    for (const auto& block : XgetBlocks())
    {
        // Here the blocks ascend in y, so the vertical clip decides where to stop.
        if (block.y >= clip.getBottom())
            break;

        if (block.y + block.height <= clip.getY())
            continue;

        const auto& device = *block.device;
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (0.5f, (float) block.y + 0.5f, (float) w - 1.0f, (float) block.height - 1.0f, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_danteNameBackgroundColour);
        g.fillRect (1, block.y + 1, C_nameBarHeight, block.height - 2);
        {
            juce::Graphics::ScopedSaveState state (g);
            // The device name reads upwards along the left edge, turned about the bottom of the
            // block; the saved state keeps the turn from the channel rows below.
            g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                                .translated (1.0f, (float) (block.y + block.height - 1)));
            g.setColour (XGUIConstant::C_danteNameTextColour);
            g.setFont (12.0f);
            g.drawFittedText (device.headerLabel, 0, 0, block.height - 2, C_nameBarHeight, juce::Justification::centred, 2);
        }

        const auto visible = xDanteViewEditorsVisibleChannels (block.y + C_channelOffset, block.numReceive, clip.getY(), clip.getBottom());
        // The 30 pixels left of the list hold the name bar, the 23 on the right the markers.
        const int listWidth = juce::jmax (0, w - 53);
        g.setFont (11.0f);

        for (int k = visible.getStart(); k < visible.getEnd(); ++k)
        {
            const int y = block.XgetReceivePosition (k);
            g.setColour (XGUIConstant::C_danteIOLabelBackgroundColour);
            g.fillRect (30, y, listWidth, C_channelPitch);
            g.setColour (XGUIConstant::C_danteIOLabelTextColour);
            g.drawText (device.XgetReceiveChannelName (k), 30, y, listWidth - 2, C_channelPitch, juce::Justification::centredRight, true);

            auto* point = XgetReceivePoint (device, k);
            const auto route = XgetReceiveRoute (device, k);
            const juce::Rectangle<float> marker ((float) w - 23.0f, (float) y, 20.0f, (float) C_channelWidth);
            XMarker receiveMarker;
            receiveMarker.block = block;
            receiveMarker.channel = k;
            // Counts as connected when either source says so: the container resolves the
            // subscription, or the point itself is flagged as connected. An unresolved
            // subscription alone keeps the unconnected colour.
            g.setColour (xmarkerColour (receiveMarker, point, route == XDanteConnectionDetailContainer::XReceiveRoute::resolved
                                                                  || (point != nullptr && point->ioConnected)));
            xDanteViewEditorsFillPath (g, XGUIConstant::C_danteDetailReceivePath, marker);

            if (route != XDanteConnectionDetailContainer::XReceiveRoute::none)
            {
                juce::Path arrow;
                // Runs from the marker's right edge towards the channel name, with its tip a third
                // of the way in: for a marker from x 100 to 120 the tip is at about 106.7.
                arrow.addArrow ({ marker.getRight(), marker.getCentreY(), marker.getX() + marker.getWidth() / 3.0f, marker.getCentreY() },
                                1.0f, marker.getHeight() / 2.0f, marker.getWidth() / 3.0f);
                g.setColour (XgetArrowColour (route));
                g.fillPath (arrow);
            }
        }
    }
}

XDanteConnectionDetailContainer::XReceiveRoute XDanteVerReceiverEditor::XgetReceiveRoute (const XDanteConnectionDetailDevice& device,
                                                                                          int channel) const
{
    if (container != nullptr)
        return container->XgetReceiveRoute (device, channel);

    // Without a container there is nothing to resolve the name against, so a subscription that is
    // present counts as resolved.
    return xDanteViewEditorsConnection (device, channel).isNotEmpty() ? XDanteConnectionDetailContainer::XReceiveRoute::resolved
                                                                       : XDanteConnectionDetailContainer::XReceiveRoute::none;
}

juce::Colour XDanteVerReceiverEditor::XgetArrowColour (XDanteConnectionDetailContainer::XReceiveRoute route)
{
    // A subscription that leads nowhere in the view: the arrow of a route in
    // the red of a route not (or no longer) made.
    return route == XDanteConnectionDetailContainer::XReceiveRoute::unresolved ? juce::Colours::red : juce::Colours::lightgrey;
}

XDanteChannelHeaderEditor::XMarker XDanteVerReceiverEditor::XgetMarkerAt (juce::Point<int> p) const
{
    // Along the receive header y picks the channel, and x must lie in the 20 pixel strip where
    // paint puts the markers.
    return xmarkerAt (p.y, p.x >= getWidth() - 23 && p.x < getWidth() - 3, false);
}

juce::String XDanteVerReceiverEditor::getTooltip()
{
    const auto p = getMouseXYRelative();

    // Tooltips belong to the marker strip, including the 3 pixels at the edge that XgetMarkerAt
    // leaves out.
    if (p.x < getWidth() - 23)
        return {};

    for (const auto& block : XgetBlocks())
    {
        // Needs no test of the block's bounds, since a position outside the block's channels gives
        // -1 and the search moves on.
        const int k = XgetChannelAt (p.y, block.y, block.numReceive);

        if (k >= 0)
            return xDanteViewEditorsConnection (*block.device, k).replace (",", "\n");
    }

    return {};
}

//==============================================================================
XDanteDetailConnectionEditor::XDanteDetailConnectionEditor (XDanteConnectionDetailContainer* c) : XDanteViewEditor (c)
{
}

XDanteDetailConnectionEditor::~XDanteDetailConnectionEditor()
{
    stopTimer();
}

void XDanteDetailConnectionEditor::XsetHeaderEditors (juce::Component* transmitter, juce::Component* receiver)
{
    // Kept as plain pointers that are repainted on later changes, so the headers must live as long
    // as the grid uses them.
    transmitterHeader = transmitter;
    receiverHeader = receiver;

    for (auto* header : { transmitter, receiver })
        if (auto* channels = dynamic_cast<XDanteChannelHeaderEditor*> (header))
            channels->XsetGridEditor (this);
}

void XDanteDetailConnectionEditor::XchildRemovedHandler (XBaseObject* child)
{
    auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child);

    if (device != nullptr)
    {
        // The map keys hold the device pointer, and XexpirePendingMarks follows it for the name in
        // the log; entries of a departing device must therefore go now.
        for (auto* marks : { &pendingSince, &removalSince })
            for (auto i = marks->begin(); i != marks->end();)
                i = i->first.first == device ? marks->erase (i) : std::next (i);

        // The hovered points belong to the device, and the next xsetHover would write to their
        // highlight.
        if ((hoverTransmit != nullptr && hoverTransmit->owner == device) || (hoverReceive != nullptr && hoverReceive->owner == device))
            hoverTransmit = hoverReceive = nullptr;

        // Otherwise releasing the mouse would ask for a removal on a device that has gone.
        if (pressedRoute.receiver.device == device || pressedRoute.transmitter.device == device)
            pressedRoute = {};
    }

    XDanteViewEditor::XchildRemovedHandler (child);
}

void XDanteDetailConnectionEditor::xlayout()
{
    int width = 0, height = 0;

    for (const auto& block : XgetBlocks())
    {
        width += block.width;
        height += block.height;
    }

    // Exactly the sum of the blocks, without the spare 20 pixels of the headers and without a
    // minimum taken from the container.
    setSize (width, height);
}

XDanteDetailConnectionEditor::XCrossing XDanteDetailConnectionEditor::XlocateCrossing (juce::Point<int> p) const
{
    XCrossing crossing;

    for (const auto& block : XgetBlocks())
    {
        // The two axes are searched independently: x picks the transmitter, y the receiver,
        // usually from different blocks. Blocks do not overlap on an axis, so at most one fits. A
        // point between two channels leaves that channel at -1.
        if (crossing.transmitChannel < 0 && p.x >= block.x && p.x < block.x + block.width)
        {
            crossing.transmitter = block;
            crossing.transmitChannel = XgetChannelAt (p.x, block.x, block.numTransmit);
        }

        if (crossing.receiveChannel < 0 && p.y >= block.y && p.y < block.y + block.height)
        {
            crossing.receiver = block;
            crossing.receiveChannel = XgetChannelAt (p.y, block.y, block.numReceive);
        }
    }

    return crossing;
}

bool XDanteDetailConnectionEditor::XrequestRoute (const XCrossing& crossing)
{
    // Grid clicks and header drops both arrive here, so the checks are made here whatever the
    // caller has tested. True means that the mark was set, not that the device has agreed.
    if (! crossing.XisValid() || crossing.transmitter.device == crossing.receiver.device)
        return false;

    auto& transmitter = *crossing.transmitter.device;
    auto& receiver = *crossing.receiver.device;
    auto* point = XgetReceivePoint (receiver, crossing.receiveChannel);

    // Both points are checked before anything is changed, so a failure here leaves neither a mark
    // nor a timer behind.
    if (point == nullptr || XgetTransmitPoint (transmitter, crossing.transmitChannel) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Error obtaining IO information. Dante Config Abort!");
        return false;
    }

    const auto* tx = transmitter.mappedPhysicalDevice;
    const auto* rx = receiver.mappedPhysicalDevice;
    // Without a physical device the rate is taken as 0, and a 0 on either side skips the
    // comparison: 48000 against 96000 is refused, 0 against 48000 goes through.
    const juce::uint64 t = tx != nullptr ? tx->XgetDanteDeviceSRate() : 0;
    const juce::uint64 u = rx != nullptr ? rx->XgetDanteDeviceSRate() : 0;

    if (t != 0 && u != 0 && t != u)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: mismatch on sampling rate :"
                                       + juce::String (t) + "->" + juce::String (u));
        // Clears a mark that an earlier request may have left on this receive channel. The point
        // and the time map have to stay in step, so both are reset.
        point->pendingLinkX = -1;
        pendingSince.erase ({ &receiver, crossing.receiveChannel });
        repaint();
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (220) + juce::String (t) + " -- " + juce::String (u));
        return false;
    }

    // The mark is kept as a pixel column, not a channel number; paint draws at this x and
    // mouseDown compares with it. There is one for each receive point, so a new request replaces
    // the earlier mark.
    point->pendingLinkX = crossing.transmitter.XgetTransmitPosition (crossing.transmitChannel);
    // Writing over an existing entry restarts the waiting time for a repeated request.
    pendingSince[{ &receiver, crossing.receiveChannel }] = now();
    repaint (xmarkBounds (point->pendingLinkX, crossing.receiver.XgetReceivePosition (crossing.receiveChannel)));

    // One timer serves both maps. It is not started again while running, since that would put off
    // the next check with each new request.
    if (! isTimerRunning())
        startTimer (1000);

    // Without a transmitter a request would name no channel: the mark stands
    // until its time is up instead.
    const auto* names = tx != nullptr ? tx->XgetDanteTransmitChannelNames() : nullptr;

    if (tx == nullptr || names == nullptr || ! juce::isPositiveAndBelow (crossing.transmitChannel, names->size()))
        return true;

    // The receiving side is named by channel index, the transmitting side by the names of its
    // channel and device, as a Dante subscription is made by name.
    XDanteConnectionDetailDevice::XconfigConnectDeviceReceiveChannel (receiver.mappedPhysicalDevice, (juce::uint32) crossing.receiveChannel,
                                                                      (*names)[crossing.transmitChannel], tx->XgetDanteDeviceName());
    return true;
}

void XDanteDetailConnectionEditor::XrequestRouteRemoval (XDanteConnectionDetailDevice& receiver, int k)
{
    auto* route = XgetRoute (receiver, k);

    // Without a route there is nothing to mark as in progress, so the request ends before a
    // command is sent.
    if (route == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailLink::mouseUp: Cannot obtain dante information to remove link. Abort!");
        return;
    }

    if (auto* physical = receiver.mappedPhysicalDevice; physical != nullptr && physical->XisDanteCapable())
        physical->XconfigClearDeviceReceiveChannel (k);

    // Set even when the command above was not sent: the mark then stands until the timeout takes
    // it away. It shows the route in the in-progress colour meanwhile.
    route->inProgress = 1;
    removalSince[{ &receiver, k }] = now();

    if (! isTimerRunning())
        startTimer (1000);

    repaint();
}

void XDanteDetailConnectionEditor::XexpirePendingMarks()
{
    // Read once, so that the entries of both maps are measured against the same moment.
    const auto time = now();
    bool changed = false;

    auto expire = [&] (std::map<XChannelKey, juce::uint32>& marks, const char* what, auto&& end)
    {
        for (auto i = marks.begin(); i != marks.end();)
        {
            // Unsigned subtraction stays right when the millisecond counter wraps: a mark set at
            // 4294967000 and checked at 9704 gives 296 + 9704 = 10000.
            if (time - i->second < (juce::uint32) C_pendingTimeoutMs)
            {
                ++i;
                continue;
            }

            // Channels are counted from 0 inside and from 1 in the log.
            XLogger::Xlog (XLOG_WARNING, "XDanteDetailConnectionEditor::XexpirePendingMarks: " + juce::String (what)
                                             + " of receive channel " + juce::String (i->first.second + 1) + " of "
                                             + i->first.first->compName + " not confirmed within 10 s");
            // Has to come before the erase, as it reads the device and channel from the entry. The
            // erase then returns the next entry, which keeps the loop valid.
            end (*i->first.first, i->first.second);
            i = marks.erase (i);
            changed = true;
        }
    };

    expire (pendingSince, "subscription", [] (XDanteConnectionDetailDevice& d, int k)
    {
        // The point may have gone since the request, and then there is no mark to clear.
        if (auto* point = XgetReceivePoint (d, k))
            point->pendingLinkX = -1;
    });

    expire (removalSince, "unsubscription", [] (XDanteConnectionDetailDevice& d, int k)
    {
        // The route itself stays: with inProgress back at 0 it is drawn as an ordinary route
        // again, as its removal was not confirmed.
        if (auto* route = XgetRoute (d, k))
            route->inProgress = 0;
    });

    // Nothing is left to wait for; the next request starts the timer again.
    if (pendingSince.empty() && removalSince.empty())
        stopTimer();

    if (changed)
        repaint();
}

void XDanteDetailConnectionEditor::xdevicesChanged()
{
    // A reported route ends the request's mark; a removed route its removal.
    for (auto i = pendingSince.begin(); i != pendingSince.end();)
    {
        auto* point = XgetReceivePoint (*i->first.first, i->first.second);

        // A link on the receive point ends the wait whichever transmitter it comes from. A point
        // that no longer exists ends it too, without a mark to reset.
        if (point == nullptr || point->ioInputLink != nullptr)
        {
            if (point != nullptr)
                point->pendingLinkX = -1;

            i = pendingSince.erase (i);
        }
        else
        {
            ++i;
        }
    }

    for (auto i = removalSince.begin(); i != removalSince.end();)
    {
        auto* route = XgetRoute (*i->first.first, i->first.second);
        // Ends the wait when the route is gone, or when something else has already put inProgress
        // back to 0.
        i = route == nullptr || route->inProgress == 0 ? removalSince.erase (i) : std::next (i);
    }

    // handleAsyncUpdate repaints just the grid, while the colours of the headers' markers depend
    // on the same routes.
    if (transmitterHeader != nullptr)
        transmitterHeader->repaint();

    if (receiverHeader != nullptr)
        receiverHeader->repaint();
}

void XDanteDetailConnectionEditor::mouseDown (const juce::MouseEvent& e)
{
    pressedRoute = {};
    const auto crossing = XlocateCrossing (e.getPosition());

    // Gaps between channels and the dark square where a device crosses itself take no clicks.
    if (! crossing.XisValid() || crossing.transmitter.device == crossing.receiver.device)
        return;

    auto* point = XgetReceivePoint (*crossing.receiver.device, crossing.receiveChannel);
    const int column = crossing.transmitter.XgetTransmitPosition (crossing.transmitChannel);

    // A route mark takes the click itself (removal on release); a pending
    // mark takes it and does nothing.
    if (auto* route = XgetRoute (*crossing.receiver.device, crossing.receiveChannel);
        route != nullptr && route->sourceComponent == crossing.transmitter.device && route->linkSourceOutIndex == crossing.transmitChannel)
    {
        // Remembers the crossing only; the removal waits for the release, and until then
        // XchildRemovedHandler can still cancel it.
        pressedRoute = crossing;
        return;
    }

    // Compares the column, so a pending mark blocks a repeated click on itself, while a click in
    // another column of the row asks for that transmitter instead.
    if (point != nullptr && point->pendingLinkX == column)
        return;

    XrequestRoute (crossing);
}

void XDanteDetailConnectionEditor::mouseUp (const juce::MouseEvent& e)
{
    const auto pressed = pressedRoute;
    // Cleared before the removal is requested, so one press leads to at most one request.
    pressedRoute = {};

    // JUCE still reports the released button as down in mouseUp. The release position is not
    // examined: what counts is the crossing that was pressed. The route is looked up afresh, so
    // one that vanished in between is just logged.
    if (pressed.XisValid() && e.mods.isLeftButtonDown())
        XrequestRouteRemoval (*pressed.receiver.device, pressed.receiveChannel);
}

void XDanteDetailConnectionEditor::xsetHover (XSystemDanteConnectionDetailIO* transmit, XSystemDanteConnectionDetailIO* receive)
{
    // Mouse moves within the same crossing end here and cause no repaint of the headers.
    if (transmit == hoverTransmit && receive == hoverReceive)
        return;

    // The old pair is switched off before the new one is switched on, because they may share a
    // point. Moving along a row keeps the same receive point, and the opposite order would leave
    // it dark.
    for (auto* point : { hoverTransmit, hoverReceive })
        if (point != nullptr)
            point->highlight = 0;

    hoverTransmit = transmit;
    hoverReceive = receive;

    for (auto* point : { hoverTransmit, hoverReceive })
        if (point != nullptr)
            point->highlight = 1;

    // The headers read highlight when they paint, so they must be redrawn to show the hovered
    // channels.
    if (transmitterHeader != nullptr)
        transmitterHeader->repaint();

    if (receiverHeader != nullptr)
        receiverHeader->repaint();
}

void XDanteDetailConnectionEditor::mouseMove (const juce::MouseEvent& e)
{
    const auto crossing = XlocateCrossing (e.getPosition());

    // Between channels and over a device's own square there is no possible route, so the highlight
    // goes out.
    if (! crossing.XisValid() || crossing.transmitter.device == crossing.receiver.device)
    {
        xsetHover (nullptr, nullptr);
        return;
    }

    xsetHover (XgetTransmitPoint (*crossing.transmitter.device, crossing.transmitChannel),
               XgetReceivePoint (*crossing.receiver.device, crossing.receiveChannel));
}

void XDanteDetailConnectionEditor::mouseExit (const juce::MouseEvent&)
{
    // Without this the last crossing's channels would stay red in the headers after the mouse has
    // left.
    xsetHover (nullptr, nullptr);
}

void XDanteDetailConnectionEditor::paint (juce::Graphics& g)
{
    // The grid of 64 devices of 64 channels is some 55000 pixels square:
    // only the strips and marks within the clip are drawn.
    const auto clip = g.getClipBounds();
    g.fillAll (juce::Colours::white);
    const auto blocks = XgetBlocks();
    const int X = getWidth(), Y = getHeight();

    // Drawing goes in layers: channel strips first, then the dark squares over the strips, then
    // the marks on top.
    g.setColour (XGUIConstant::C_danteViewConnectionDetailIOColour);

    for (const auto& block : blocks)
    {
        const auto rows = xDanteViewEditorsVisibleChannels (block.y + C_channelOffset, block.numReceive, clip.getY(), clip.getBottom());

        // Cut to the clip because a strip runs across the whole grid while the visible part is
        // small. The strips end 10 pixels before the edge.
        for (int k = rows.getStart(); k < rows.getEnd(); ++k)
            g.fillRect (juce::Rectangle<int> (0, block.XgetReceivePosition (k), X - 10, C_channelWidth).getIntersection (clip));

        const auto columns = xDanteViewEditorsVisibleChannels (block.x + C_channelOffset, block.numTransmit, clip.getX(), clip.getRight());

        for (int k = columns.getStart(); k < columns.getEnd(); ++k)
            g.fillRect (juce::Rectangle<int> (block.XgetTransmitPosition (k), 0, C_channelWidth, Y - 10).getIntersection (clip));
    }

    const auto selfText = XTextTables::XlookupLabel (183);

    for (const auto& block : blocks)
    {
        // Covers the crossings of a device's transmit channels with its own receive channels,
        // where XrequestRoute refuses a route.
        const juce::Rectangle<int> self (block.x + C_channelOffset, block.y + C_channelOffset,
                                         C_channelPitch * block.numTransmit, C_channelPitch * block.numReceive);

        // Empty when the device has no transmit or no receive channels, since one side is then 0.
        if (self.isEmpty() || ! self.intersects (clip))
            continue;

        g.setColour (juce::Colours::darkgrey);
        g.fillRect (self);
        g.setColour (juce::Colours::grey);
        g.setFont (10.0f);
        g.drawFittedText (selfText, self, juce::Justification::centred, 3);
    }

    // Pending and route marks of the rows in the clip.
    for (const auto& block : blocks)
    {
        // Starts one channel width above the clip, so rows just outside it are looked at as well;
        // the bounds tests below decide what is drawn.
        const auto rows = xDanteViewEditorsVisibleChannels (block.y + C_channelOffset, block.numReceive, clip.getY() - C_channelWidth, clip.getBottom());

        for (int k = rows.getStart(); k < rows.getEnd(); ++k)
        {
            const int y = block.XgetReceivePosition (k);
            auto* point = XgetReceivePoint (*block.device, k);

            // -1 stands for no mark. The column is used as stored, without looking up the
            // transmitter again.
            if (point != nullptr && point->pendingLinkX > 0 && xmarkBounds (point->pendingLinkX, y).intersects (clip))
            {
                g.setColour (XGUIConstant::C_danteConnectionLinkInProgressColour);
                g.fillPath (xDanteViewEditorsRoundedSquare (point->pendingLinkX, y));
            }

            auto* route = XgetRoute (*block.device, k);
            // Null both without a route and when the source is not a Dante device; in either case
            // the row has no route mark.
            auto* from = route != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (route->sourceComponent) : nullptr;

            if (from == nullptr)
                continue;

            for (const auto& transmitter : blocks)
            {
                // Looks for the block of the route's source, which supplies the column. If it is
                // not in the view, or the channel index lies beyond the channels shown, the route
                // is left undrawn.
                if (transmitter.device != from || ! juce::isPositiveAndBelow (route->linkSourceOutIndex, transmitter.numTransmit))
                    continue;

                const int x = transmitter.XgetTransmitPosition (route->linkSourceOutIndex);

                if (xmarkBounds (x, y).expanded (1).intersects (clip))
                {
                    // inProgress is set by XrequestRouteRemoval, so a route being removed shares
                    // the colour of a pending subscription.
                    g.setColour (route->inProgress != 0 ? XGUIConstant::C_danteConnectionLinkInProgressColour
                                                        : XGUIConstant::C_danteConnectionLinkColour);
                    g.fillPath (xDanteViewEditorsRoundedSquare (x, y));
                    // The outline inside the 12 x 12 square, on pixel centres.
                    g.setColour (XGUIConstant::C_systemLinkColour);
                    g.drawRoundedRectangle (xmarkBounds (x, y).toFloat().reduced (0.5f), 4.0f, 1.0f);
                }

                // A device has one block, so the search ends with it whether or not the mark was
                // inside the clip.
                break;
            }
        }
    }
}
