/*
 * Shows a tile for each physical device the device manager announces and keeps the list of
 * selected tiles. Manager callbacks create and remove tiles through XaddChild and XremoveChild,
 * which keep listeners, container and component tree in step and then lay the tiles out again.
 * Requests made on a tile come back through its listener interfaces and are mostly passed on to
 * the display's own listeners. The selection holds plain pointers, so a tile has to leave it
 * before it is deleted.
 */
#include "XNetworkViewDisplay.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUITwinMaker.h>
#include <model/container/XUnique16BitID.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

XNetworkViewDisplay::XNetworkViewDisplay() : XNetworkViewDisplay (XSystemSetting::XgetSettings().localAddressList) {}

XNetworkViewDisplay::XNetworkViewDisplay (const juce::StringArray& interfaces)
{
    headerLabel.setText (XbuildInterfaceText (interfaces), juce::dontSendNotification);
    headerLabel.setColour (juce::Label::textColourId, juce::Colours::grey);
    headerLabel.setFont (juce::Font ((float) XLookAndFeel::C_fontSizeLarge));
    addAndMakeVisible (headerLabel);

    auto* manager = XPhysicalDeviceManager::XgetInstance();
    manager->XgetAddedListeners().XaddListener (this);
    manager->XgetRemovedListeners().XaddListener (this);
}

XNetworkViewDisplay::~XNetworkViewDisplay()
{
    // The manager outlives the views at shut-down but not always in tests:
    // never make one just to leave it.
    if (auto* manager = XPhysicalDeviceManager::XgetExistingInstance())
    {
        manager->XgetAddedListeners().XremoveListener (this);
        manager->XgetRemovedListeners().XremoveListener (this);
    }

    stopTimer();
    selection.clear();
    displayListeners.clear();

    // The tiles are only detached here, not deleted. XgetTiles returns a separate array, so the
    // loop does not depend on the lists it changes.
    for (auto* tile : XgetTiles())
    {
        tile->XremoveGUIComponentListener (this);
        tile->XremoveNVComponentListener (this);
        removeChildComponent (tile);
    }
}

juce::String XNetworkViewDisplay::XbuildInterfaceText (const juce::StringArray& interfaces)
{
    auto text = XTextTables::XlookupLabel (176);

    if (interfaces.isEmpty())
        return text + XTextTables::XlookupLabel (1162);   // "No interface detected."

    // Interfaces "a" and "b" append "  [a]  [b]" to the label.
    for (auto& name : interfaces)
        text << "  [" << name << "]";

    return text;
}

//==============================================================================
juce::Array<XNVDeviceGUIComponent*> XNetworkViewDisplay::XgetTiles() const
{
    juce::Array<XNVDeviceGUIComponent*> tiles;

    // Keeps the order of children, which is the order in which xlayoutChild places the tiles.
    for (auto* child : children)
        if (auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child))
            tiles.add (tile);

    return tiles;
}

void XNetworkViewDisplay::XaddChild (XBaseObject* child)
{
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child);

    if (tile == nullptr)
        return;

    tile->XaddGUIComponentListener (this);
    tile->XaddNVComponentListener (this);

    // A twin carries its model's id; the devices' ids are not this container's.
    static_cast<XBaseObject*> (tile)->componentID = XUnique16BitID::C_noID;
    // The tile must be in children before xplaceInDeviceOrder runs, which looks up its index
    // there, and the order must be settled before the layout.
    XBaseContainer::XaddChild (tile);
    xplaceInDeviceOrder (*tile);
    addAndMakeVisible (tile);
    xlayoutChild();
    repaint();
}

void XNetworkViewDisplay::xplaceInDeviceOrder (XNVDeviceGUIComponent& tile)
{
    // Devices answer a first start in whatever order the network gives, and a
    // later start lists the saved devices by id: the tiles keep the ids'
    // order whichever came first. Tiles without a device id stay where added.
    auto key = [] (XNVDeviceGUIComponent& t)
    {
        auto* device = t.XgetPhysicalDevice();
        return device != nullptr && device->XhasProxy() ? (juce::uint64) device->XgetIdentityID() : (juce::uint64) 0;
    };

    const auto own = key (tile);
    const int from = children.indexOf (&tile);

    // Key 0 means no device or no proxy, so there is no id to sort by and the tile stays at the
    // end.
    if (own == 0 || from < 0)
        return;

    // Finds the first earlier tile with a greater id: adding 5 after 3, 7, 9 moves it from index 3
    // to index 1. Tiles with key 0 are never greater, so they are passed over.
    int to = from;

    for (int i = 0; i < from; ++i)
    {
        auto* other = dynamic_cast<XNVDeviceGUIComponent*> (children.getUnchecked (i));

        if (other != nullptr && key (*other) > own)
        {
            to = i;
            break;
        }
    }

    if (to == from)
        return;

    children.move (from, to);

    // displayOrder is numbered afresh so that it agrees with the new array order.
    for (int i = 0; i < children.size(); ++i)
        children.getUnchecked (i)->displayOrder = i;
}

void XNetworkViewDisplay::XremoveChild (XBaseObject* child)
{
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (child);

    if (tile == nullptr)
        return;

    // Everything that still points at the tile is undone while it exists, since the container
    // deletes it further down.
    tile->XsetSelectState (false);
    selection.removeAllInstancesOf (tile);
    tile->XremoveGUIComponentListener (this);
    tile->XremoveNVComponentListener (this);

    // Out of the component tree first: the container deletes the tile.
    if (tile->getParentComponent() == this)
        removeChildComponent (tile);

    XBaseContainer::XremoveChild (tile);
    xlayoutChild();
    repaint();
}

//==============================================================================
void XNetworkViewDisplay::XdeviceAddedHandler (XProxyPhysicalDevice* device)
{
    if (device == nullptr)
        return;

    // The device itself names the kind of tile it wants. When no such tile can be made, the device
    // is simply not shown.
    auto* tile = XcreateGUITwinAs<XNVDeviceGUIComponent> ((KavrelObjectID) device->XgetNetworkViewGUIObjectID(), nullptr, device);

    if (tile == nullptr)
        return;

    tile->XsetComponentSize (XNVDeviceGUIComponent::C_tileWidth, XNVDeviceGUIComponent::C_tileHeight);
    XaddChild (tile);
}

void XNetworkViewDisplay::XdeviceRemovedHandler (XProxyPhysicalDevice* device)
{
    // The index advances only when nothing was removed, because a removal moves the next child
    // into the same place. A null device matches no tile.
    for (int i = 0; i < children.size();)
    {
        auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (children.getUnchecked (i));

        if (tile != nullptr && device != nullptr && tile->model == static_cast<XComponent*> (device))
            XremoveChild (tile);
        else
            ++i;
    }
}

void XNetworkViewDisplay::XdeviceDanteAddedHandler (XProxyPhysicalDevice*)
{
    // Any thread: only the timer is touched here.
    startTimer (0);
}

void XNetworkViewDisplay::timerCallback()
{
    // Stopping first makes this a single shot, so several announcements before the tick lead to
    // one refresh of all tiles.
    stopTimer();

    for (auto* tile : XgetTiles())
        tile->XrefreshGUIObject();
}

//==============================================================================
void XNetworkViewDisplay::XaddDisplayListener (XNetworkViewDisplayListener* listener)
{
    if (listener != nullptr)
        displayListeners.addIfNotAlreadyThere (listener);
}

void XNetworkViewDisplay::XremoveDisplayListener (XNetworkViewDisplayListener* listener)
{
    displayListeners.removeAllInstancesOf (listener);
}

void XNetworkViewDisplay::xtellListeners (const std::function<void (XNetworkViewDisplayListener&)>& call)
{
    // A listener may add or remove listeners while it is called. The loop therefore runs over a
    // copy, and one that was removed meanwhile is skipped by the check against the live list.
    const auto copy = displayListeners;

    for (int i = copy.size(); --i >= 0;)
        if (displayListeners.contains (copy.getUnchecked (i)))
            call (*copy.getUnchecked (i));
}

void XNetworkViewDisplay::xtellSelection()
{
    const bool any = ! selection.isEmpty();
    xtellListeners ([any] (XNetworkViewDisplayListener& l) { l.XupdateCreateButtonStateHandler (any); });
}

void XNetworkViewDisplay::XnvComponentOpenControlRequestHandler (XBaseObject* device, int x, int y)
{
    xtellListeners ([=] (XNetworkViewDisplayListener& l) { l.XopenDSPDeviceControlRequestHandler (device, x, y); });
}

void XNetworkViewDisplay::XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* device, int x, int y)
{
    xtellListeners ([=] (XNetworkViewDisplayListener& l) { l.XopenSimpleDSPDeviceControlRequestHandler (device, x, y); });
}

void XNetworkViewDisplay::XnvComponentRenamedHandler (XBaseObject* device)
{
    xtellListeners ([device] (XNetworkViewDisplayListener& l) { l.XdeviceRenamedHandler (device); });
}

void XNetworkViewDisplay::XnvComponentLocateDeviceRequestHandler (XBaseObject* device)
{
    // Every tile with an online device is handed the device to locate, not just the tile that
    // shows it.
    for (auto* tile : XgetTiles())
        if (auto* physical = tile->XgetPhysicalDevice(); physical != nullptr && physical->XisProxyOnline())
            tile->XsetDeviceFlashingState (device);
}

void XNetworkViewDisplay::XnvComponentDeleteRequestHandler (XBaseObject* object)
{
    if (auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (object))
    {
        auto* device = tile->XgetPhysicalDevice();

        // Only a tile without an online device can be deleted; for an online one the request
        // changes nothing. A tile without a device or proxy asks with id 0.
        if (device == nullptr || ! device->XisProxyOnline())
        {
            const auto id = device != nullptr && device->XhasProxy() ? (juce::uint64) device->XgetIdentityID() : (juce::uint64) 0;
            // The name is read first: a removal that succeeds deletes the tile.
            const auto name = tile->XgetComponentName();

            if (! XPhysicalDeviceManager::XgetInstance()->XremoveOfflinePhysicalDevice (id))
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (30) + name);
        }
    }

    // XremoveChild takes a tile out of the selection without telling anyone, so the listeners
    // learn the new state here.
    xtellSelection();
}

//==============================================================================
void XNetworkViewDisplay::xclearSelection()
{
    for (auto* tile : selection)
        tile->XsetSelectState (false);

    selection.clear();
}

void XNetworkViewDisplay::XguiComponentSingleSelectRequestHandler (XBaseObject* twin)
{
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (twin);

    // Clicking a tile that is already selected keeps the whole selection, so a group of selected
    // tiles stays together. Otherwise the listeners hear of the emptied selection first and then
    // of the new one.
    if (tile != nullptr && ! selection.contains (tile))
    {
        xclearSelection();
        xtellSelection();
        tile->XsetSelectState (true);
        selection.add (tile);
    }

    xtellSelection();
}

void XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler (XBaseObject* twin)
{
    xchangeSelection (twin, true, "XguiComponentToggleSelectRequestHandler");
}

void XNetworkViewDisplay::XguiComponentDeSelectRequestHandler (XBaseObject* twin)
{
    xchangeSelection (twin, false, "XguiComponentDeSelectRequestHandler");
}

void XNetworkViewDisplay::xchangeSelection (XBaseObject* twin, bool toggle, const char* handler)
{
    auto* tile = dynamic_cast<XNVDeviceGUIComponent*> (twin);

    if (tile == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XNetworkViewDisplay::") + handler + ": Trying to handle non-GUI object. Skipped!");
        return;
    }

    // A selected tile is deselected in both modes. An unselected one is added only when toggling,
    // so a plain deselect leaves it as it is; handler serves the log text alone.
    if (selection.contains (tile))
    {
        tile->XsetSelectState (false);
        selection.removeAllInstancesOf (tile);
    }
    else if (toggle)
    {
        tile->XsetSelectState (true);
        selection.add (tile);
    }

    xtellSelection();
}

void XNetworkViewDisplay::XguiComponentClearSelectionHandler (XBaseObject*)
{
    xtellSelection();
}

void XNetworkViewDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Only a left click on the empty background clears the selection; a click that began on a
    // child component is ignored.
    if (! e.mods.isLeftButtonDown() || e.eventComponent != this)
        return;

    xclearSelection();
    xtellSelection();
}

//==============================================================================
void XNetworkViewDisplay::resized()
{
    // The label is placed only while it is a direct child; under another parent its bounds are
    // left alone.
    if (headerLabel.getParentComponent() == this)
        headerLabel.setBounds (20, 2, getWidth() - 120, 15);
}

void XNetworkViewDisplay::xlayoutChild()
{
    const int W = availableWidth, H = availableHeight;
    // Tiles fill rows from the left, and bottom tracks where the next row starts. With W 500,
    // topMargin 30 and tiles of 200 by 100, the first two go to (20, 30) and (235, 30); the third
    // would need 670, over the limit of 475, and goes to (20, 140).
    int x = 20, y = topMargin, bottom = juce::jmin (20, topMargin);

    for (auto* tile : XgetTiles())
    {
        const int w = tile->XgetComponentWidth();
        const int h = tile->XgetComponentHeight();

        // A first tile too wide for the row also comes here and is placed at the starting value of
        // bottom, at most 20.
        if (x + w + 20 > W - 25)
        {
            tile->XsetComponentPosition (20, bottom);
            y = bottom;
            // Reset so that the new row finds its own lowest edge; the line after the branch
            // raises it again at once from the new y.
            bottom = 0;
            x = 20 + w + 15;
        }
        else
        {
            tile->XsetComponentPosition (x, y);
            x += w + 15;
        }

        bottom = juce::jmax (bottom, y + h + 10);
    }

    // Rows that need more than the available height make the view taller than H, and its width is
    // then the same W - 25 the rows were wrapped to. Otherwise it fills the available area less 5
    // pixels each way.
    if (bottom > H)
        setBounds (0, 0, W - 25, bottom);
    else
        setBounds (0, 0, W - 5, H - 5);
}
