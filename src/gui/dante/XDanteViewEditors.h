#pragma once

#include "XDanteConnectionPanelListener.h"

#include <model/container/XContainerListener.h>
#include <model/devices/XDanteConnectionDetailDevice.h>
#include <model/system/XDanteConnectionDetailContainer.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class XSystemDanteConnectionDetailIO;
class XSystemDanteConnectionDetailLink;

//==============================================================================
/** Where one device stands in the channel areas: its transmit columns start
    at x, its receive rows at y (grid coordinates). */
struct XDanteViewBlock
{
    XDanteConnectionDetailDevice* device = nullptr;
    int x = 0, y = 0;
    int numTransmit = 0, numReceive = 0;
    int width = 0, height = 0;          ///< the column block and the row block

    /** Where channel k's column (or row) starts. */
    int XgetTransmitPosition (int k) const noexcept;
    int XgetReceivePosition (int k) const noexcept;
};

//==============================================================================
/**
    The four areas of the Dante view, each showing the devices of one
    XDanteConnectionDetailContainer in display order: the overview column,
    the transmit-channel header, the receive-channel header and the routing
    grid between them.

    Each follows the container's additions and removals and the devices'
    channel and detail changes by itself; device changes are gathered into
    one relayout per message-loop turn. It leaves the container's and the
    devices' lists when destroyed (the container must outlive it).

    Message thread only.
*/
class XDanteViewEditor : public juce::Component,
                         public XContainerListener,
                         public XDanteConnectionListener,
                         public XDanteDetailListener,
                         private juce::AsyncUpdater
{
public:
    explicit XDanteViewEditor (XDanteConnectionDetailContainer* container);
    ~XDanteViewEditor() override;

    /** Follows the devices present and sizes the area to its content. */
    virtual void XinstantiateContainerGUIComponent();

    /** Lays out from the container (display order included) and repaints. */
    virtual void XguiComponentParentContainerRepaintRequestHandler();

    /** The room the panel gives the area. */
    void XsetContainerSize (int width, int height);

    void XchildAddedHandler (XBaseObject* child) override;
    void XchildRemovedHandler (XBaseObject* child) override;
    void XcontainerSizeChangedHandler (int, int) override {}
    void XcontainerBackgroundChangedHandler (juce::String&, juce::String&) override {}
    void XcontainerUndoOperationStart() override {}
    void XcontainerUndoOperationEnd() override {}

    /** Device changes: gathered, handled on the next message-loop turn. */
    void XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType, XBaseDevice*, int, const XDanteChannelValue&) override   { triggerAsyncUpdate(); }
    void XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType, XBaseDevice*, int, const XDanteChannelValue&) override  { triggerAsyncUpdate(); }
    void XdanteDeviceDetailUpdatedHandler() override                                                          { triggerAsyncUpdate(); }

    /** Runs a gathered relayout now (tests, benchmarks). */
    void XflushPendingUpdate()      { handleUpdateNowIfNeeded(); }

    /** The listed devices in display order. */
    juce::Array<XDanteConnectionDetailDevice*> XgetDevicesInDisplayOrder() const;

    /** The devices' column and row blocks, in display order. */
    juce::Array<XDanteViewBlock> XgetBlocks() const;

    //==============================================================================
    /** The extent of the column or row block of a device with channels
        channels: 13 pixels a channel plus 23, rounded up to ten, at least 50. */
    static int XgetBlockExtent (int channels) noexcept;

    /** The channel of a block starting at blockStart that position hits, or
        -1 (outside the channels, or in the 1-pixel gap after one). */
    static int XgetChannelAt (int position, int blockStart, int channels) noexcept;

    static int XgetNumTransmit (const XDanteConnectionDetailDevice& device);
    static int XgetNumReceive (const XDanteConnectionDetailDevice& device);

    /** The channel's model point, or null. */
    static XSystemDanteConnectionDetailIO* XgetReceivePoint (const XDanteConnectionDetailDevice& device, int k);
    static XSystemDanteConnectionDetailIO* XgetTransmitPoint (const XDanteConnectionDetailDevice& device, int k);

    /** The route ending at receive channel k, or null. */
    static XSystemDanteConnectionDetailLink* XgetRoute (const XDanteConnectionDetailDevice& device, int k);

    static constexpr int C_channelPitch = 13;
    static constexpr int C_channelOffset = 10;
    static constexpr int C_channelWidth = 12;

    int containerWidth = 0, containerHeight = 0;

protected:
    /** Sizes the area to its content. */
    virtual void xlayout() = 0;

    /** What a gathered device change does beyond the relayout. */
    virtual void xdevicesChanged() {}

    XDanteConnectionDetailContainer* container;

private:
    void handleAsyncUpdate() override;
    void xfollow (XBaseObject* child, bool follow);

    juce::Array<XDanteConnectionDetailDevice*> followed;
};

//==============================================================================
/**
    The overview column: one 270 x 120 tile per device (name, each Dante
    interface's link, address and clock state, clock synchronisation and the
    preferred-master mark). A click selects a tile and brackets it with the
    devices it exchanges audio with; a tile dragged onto another is put
    before or after it, and the reorder listeners are told.
*/
class XDanteOverviewEditor : public XDanteViewEditor
{
public:
    using XDanteViewEditor::XDanteViewEditor;

    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XchildRemovedHandler (XBaseObject* child) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void XaddPanelListener (XDanteConnectionPanelListener* listener)      { panelListeners.addIfNotAlreadyThere (listener); }
    void XremovePanelListener (XDanteConnectionPanelListener* listener)   { panelListeners.removeAllInstancesOf (listener); }

    /** Selects device's tile (null: none) and shows its partners. */
    void XselectDevice (XDanteConnectionDetailDevice* device);
    XDanteConnectionDetailDevice* XgetSelectedDevice() const noexcept     { return selected; }

    /** The devices that receive from or send to the selected one. */
    const juce::Array<XDanteConnectionDetailDevice*>& XgetPartners() const noexcept { return partners; }

    /** Puts moved before target, or after it with after; renumbers the
        display orders 0 to n-1 and tells the reorder listeners. */
    void XmoveDevice (XDanteConnectionDetailDevice* moved, XDanteConnectionDetailDevice* target, bool after);

    /** Opens the Dante device setup dialog on device (the tile popup's
        "Dante Device Setup"). */
    static void XopenSetupDialog (XDanteConnectionDetailDevice* device);

    /** The tile popup's entry. */
    static constexpr int C_setupMenuItem = 30;

    /** The tile of the device at display position i. */
    static juce::Rectangle<int> XgetTileBounds (int i) noexcept;

    static constexpr int C_tileWidth = 270;
    static constexpr int C_tileHeight = 120;
    static constexpr int C_tileSpacing = 20;
    static constexpr int C_width = 320;

private:
    void xlayout() override;
    void xdevicesChanged() override     { xshowSelectedDeviceLink(); }
    void xshowSelectedDeviceLink();
    void xpaintTile (juce::Graphics& g, XDanteConnectionDetailDevice& device, juce::Rectangle<int> bounds);
    int xtileAt (juce::Point<int> p, const juce::Array<XDanteConnectionDetailDevice*>& devices) const;

    juce::Array<XDanteConnectionPanelListener*> panelListeners;
    XDanteConnectionDetailDevice* selected = nullptr;
    juce::Array<XDanteConnectionDetailDevice*> partners;

    XDanteConnectionDetailDevice* dragged = nullptr;
    XDanteConnectionDetailDevice* dropTarget = nullptr;
    bool dropAfter = false;
};

//==============================================================================
class XDanteDetailConnectionEditor;

/**
    Shared by the two channel headers: lights markers, knows which receive
    channel has which subscription, and routes by dragging a marker of one
    header onto a marker of the other.

    A transmit marker dropped on a receive marker (or the reverse) asks the
    receiver to subscribe, through the grid, which keeps the pending mark. A
    receive marker that is already subscribed takes no drop; a receive marker
    dragged onto a transmit marker may be subscribed already (the new route
    takes the old one's place). Markers of the same device never pair.
*/
class XDanteChannelHeaderEditor : public XDanteViewEditor
{
public:
    using XDanteViewEditor::XDanteViewEditor;

    /** One channel marker of a header. */
    struct XMarker
    {
        XDanteViewBlock block;
        int channel = -1;
        bool transmit = false;
        bool XisValid() const noexcept      { return block.device != nullptr && channel >= 0; }
        bool operator== (const XMarker& o) const noexcept
        {
            return block.device == o.block.device && channel == o.channel && transmit == o.transmit;
        }
    };

    /** The marker at p (this header's coordinates), or an invalid one. */
    virtual XMarker XgetMarkerAt (juce::Point<int> p) const = 0;

    /** Whether target takes a drop of source. */
    static bool XisDropOkay (const XMarker& source, const XMarker& target);

    /** Drops source on the marker of target at p: the grid asks the receiver
        to subscribe. False when refused here or by the grid, or without one. */
    bool XdropMarker (const XMarker& source, XDanteChannelHeaderEditor& target, juce::Point<int> p);

    /** The grid that makes the requests; set by XDanteDetailConnectionEditor::XsetHeaderEditors. */
    void XsetGridEditor (XDanteDetailConnectionEditor* grid) noexcept  { gridEditor = grid; }

    void XchildRemovedHandler (XBaseObject* child) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The marker colour of a channel point. */
    static juce::Colour XgetMarkerColour (const XSystemDanteConnectionDetailIO* point, bool connected);

    /** The colour of marker, lit while it is dragged or takes a drop. */
    juce::Colour xmarkerColour (const XMarker& marker, const XSystemDanteConnectionDetailIO* point, bool connected) const;

    static constexpr int C_nameBarHeight = 29;

    XMarker dragSource, dropHighlight;

protected:
    /** The marker of the channel at position along the header (x for the
        transmit header, y for the receive header); invalid unless onMarkers. */
    XMarker xmarkerAt (int position, bool onMarkers, bool transmit) const;

private:
    void xsetDropHighlight (XDanteChannelHeaderEditor* target, const XMarker& marker);

    XDanteDetailConnectionEditor* gridEditor = nullptr;
    XDanteChannelHeaderEditor* highlighted = nullptr;     ///< the header whose marker is lit as drop target
    bool dragging = false;
};

/** The transmit-channel header: the devices side by side, one column per
    channel with the channel's label (or name) and its marker. */
class XDanteHorTransmitterEditor : public XDanteChannelHeaderEditor
{
public:
    using XDanteChannelHeaderEditor::XDanteChannelHeaderEditor;
    void paint (juce::Graphics& g) override;
    XMarker XgetMarkerAt (juce::Point<int> p) const override;

private:
    void xlayout() override;
};

/** The receive-channel header: the devices one above the other, one row per
    channel with its name, its marker and its subscription as tooltip. */
class XDanteVerReceiverEditor : public XDanteChannelHeaderEditor,
                                public juce::TooltipClient
{
public:
    using XDanteChannelHeaderEditor::XDanteChannelHeaderEditor;
    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override;
    XMarker XgetMarkerAt (juce::Point<int> p) const override;

    /** A receive channel's route as its marker shows it: green with a grey
        arrow when a route of the view carries its subscription, the
        unrouted orange with a red arrow when the subscription names a device
        or channel the view does not have (a transmitter renamed or gone). */
    XDanteConnectionDetailContainer::XReceiveRoute XgetReceiveRoute (const XDanteConnectionDetailDevice& device, int channel) const;
    static juce::Colour XgetArrowColour (XDanteConnectionDetailContainer::XReceiveRoute route);

private:
    void xlayout() override;
};

//==============================================================================
/**
    The routing grid: one translucent column per transmit channel and one row
    per receive channel. A click on a crossing asks the receiver to subscribe
    the row's channel to the column's channel and shows a pending mark until
    the device reports the route; a reported route is a lime mark, which a
    left click asks the device to drop. The mouse over a crossing lights the
    two header markers. Marks the device never answers end after 10 s.
*/
class XDanteDetailConnectionEditor : public XDanteViewEditor,
                                     private juce::Timer
{
public:
    explicit XDanteDetailConnectionEditor (XDanteConnectionDetailContainer* container);
    ~XDanteDetailConnectionEditor() override;

    /** Forgets the device's marks and lit markers, then the base's. */
    void XchildRemovedHandler (XBaseObject* child) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    /** The header areas repainted when a marker lights up. */
    void XsetHeaderEditors (juce::Component* transmitter, juce::Component* receiver);

    /** A crossing of the grid: transmit channel and receive channel. */
    struct XCrossing
    {
        XDanteViewBlock transmitter, receiver;
        int transmitChannel = -1, receiveChannel = -1;
        bool XisValid() const noexcept  { return transmitChannel >= 0 && receiveChannel >= 0; }
    };

    /** The crossing at grid position p, or an invalid one. */
    XCrossing XlocateCrossing (juce::Point<int> p) const;

    /** Asks the receiver to subscribe the crossing's receive channel to its
        transmit channel; false when refused here (same device, rates). */
    bool XrequestRoute (const XCrossing& crossing);

    /** Asks the receiver to drop the route of its receive channel k. */
    void XrequestRouteRemoval (XDanteConnectionDetailDevice& receiver, int k);

    /** How long an unanswered request keeps its mark. */
    static constexpr int C_pendingTimeoutMs = 10000;

    /** The clock the timeouts use; tests move it. */
    std::function<juce::uint32()> now = [] { return juce::Time::getMillisecondCounter(); };

    /** Ends the marks whose time is up (the timer calls it each second). */
    void XexpirePendingMarks();

private:
    void xlayout() override;
    void xdevicesChanged() override;
    void timerCallback() override       { XexpirePendingMarks(); }
    void xsetHover (XSystemDanteConnectionDetailIO* transmit, XSystemDanteConnectionDetailIO* receive);
    static juce::Rectangle<int> xmarkBounds (int x, int y) noexcept    { return { x, y, C_channelWidth, C_channelWidth }; }

    juce::Component* transmitterHeader = nullptr;
    juce::Component* receiverHeader = nullptr;
    XSystemDanteConnectionDetailIO* hoverTransmit = nullptr;
    XSystemDanteConnectionDetailIO* hoverReceive = nullptr;

    /** Receive channels with a pending mark, and those whose route removal
        is pending: when each was asked. */
    using XChannelKey = std::pair<XDanteConnectionDetailDevice*, int>;
    std::map<XChannelKey, juce::uint32> pendingSince, removalSince;
    XCrossing pressedRoute;
};
