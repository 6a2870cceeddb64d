/*
 * Stands in for one physical device in the user interface and answers its questions from an
 * XDeviceProxy. Action messages from the attached proxies enter at actionListenerCallback, which
 * tries the device's own letters first and the Dante letters second, and turns them into listener
 * calls or change messages. The Dante getters and commands go through XgetDanteSource, which picks
 * the main proxy or the auxiliary Dante proxy by object class. Without a suitable proxy or
 * identity, getters give neutral defaults and commands do nothing. The proxies are attached to and
 * detached from here, but not deleted.
 */
#include "XProxyPhysicalDevice.h"

#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XGlivenDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinMiniDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinPanelDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinSMDeviceProxy.h>
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

#include <base/core/XLogger.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/utilities/XUtility.h>
#include <dante/XDanteBase.h>
#include <model/devices/XDanteDevice.h>

// Vendor text for a device whose proxy is not an XPelmorDeviceProxy, which includes having no
// proxy at all.
const juce::String XProxyPhysicalDevice::C_3rdPartyVendorName ("Unknown");
const juce::String XProxyPhysicalDevice::C_deviceDefaultImageName ("device_default_png");

namespace
{
    // One row per object class. A tile of 0 means the class has no tile of its own, and
    // XgetNetworkViewGUIObjectID then looks further.
    struct XProxyPhysicalDeviceLayout
    {
        KavrelObjectID id;
        int tile, width, height;
    };

    // Object id, network-view tile, component size. 320000 takes the proxy's
    // tile (410000 without a proxy).
    constexpr XProxyPhysicalDeviceLayout xProxyPhysicalDeviceLayouts[] =
    {
        { 320000, 0,      200, 300 }, { 320001, 410001, 250, 120 }, { 320002, 410002, 250, 120 },
        { 320003, 410003, 250, 120 }, { 320004, 410004, 250, 120 }, { 320005, 410005, 250, 120 },
        { 320006, 410006, 250, 120 }, { 320007, 410007, 250, 120 }, { 320008, 410008, 250, 120 },
        { 320009, 410009, 250, 120 }, { 320010, 410010, 250, 120 }, { 320011, 410009, 250, 120 },
        { 320012, 410011, 250, 120 }, { 320013, 410012, 250, 120 }, { 320014, 410011, 250, 120 },
        { 320015, 410013, 200, 300 }
    };

    // The class whose main proxy is itself the Dante source. Objects of the other classes reach
    // Dante through danteAuxProxy, so this id decides the branch in XgetDanteSource.
    constexpr KavrelObjectID xProxyPhysicalDeviceDanteClass = 320007;
}

// Scans the table for the id; 320011, for example, gives tile 410009 and a size of 250 by 120.
// Tiles are not unique (320009 shares 410009), so a tile cannot be mapped back to a class. For an
// unknown id the three outputs keep the values the caller gave them and the result is false.
bool XProxyPhysicalDevice::XgetClassLayout (KavrelObjectID id, int& tileId, int& width, int& height)
{
    for (auto& row : xProxyPhysicalDeviceLayouts)
    {
        if (row.id == id)
        {
            tileId = row.tile;
            width = row.width;
            height = row.height;
            return true;
        }
    }

    return false;
}

//==============================================================================
XProxyPhysicalDevice::XProxyPhysicalDevice (XDeviceProxy* p) : proxy (p)
{
    // A device may be built without a proxy, so the methods below test the pointer before they use
    // it.
    if (proxy != nullptr)
    {
        xattach (proxy);
        // The two last-known states are seeded without telling anyone. xdispatchDevice compares
        // against them, so listeners hear of the first real difference and not of the starting
        // state.
        lastOnlineStatus = proxy->XisDeviceOnline();
        lastReadyStatus = proxy->XgetReadyStatus();
    }
}

XProxyPhysicalDevice::~XProxyPhysicalDevice()
{
    // The walk runs over a copy because a handler may remove itself or others from statusListeners
    // while it is being told.
    const auto listeners = statusListeners;

    // Each entry of the copy is looked up in the live list before the call. A listener that an
    // earlier handler removed, and perhaps deleted, is thereby skipped.
    for (int i = listeners.size(); --i >= 0;)
        if (statusListeners.contains (listeners.getUnchecked (i)))
            listeners.getUnchecked (i)->XdeviceDestroyedHandler (this);

    // Detaching comes after the listeners were told, so a handler can still query the device
    // through its proxy. It must happen before the object goes, or the proxies would keep calling
    // a dead listener.
    xdetach (proxy);
    proxy = nullptr;
    xdetach (danteAuxProxy);
    danteAuxProxy = nullptr;
}

// Null is accepted, so callers can pass an absent proxy. The action registration is what brings
// the proxy's messages to actionListenerCallback. Whatever is added here has to be removed in
// xdetach.
void XProxyPhysicalDevice::xattach (XDeviceProxy* p)
{
    if (p == nullptr)
        return;

    p->addChangeListener (this);
    p->addActionListener (this);
}

// Mirrors xattach and takes null too, which lets the destructor and XsetDanteAuxDeviceProxy call
// it without a test.
void XProxyPhysicalDevice::xdetach (XDeviceProxy* p)
{
    if (p == nullptr)
        return;

    p->removeChangeListener (this);
    p->removeActionListener (this);
}

void XProxyPhysicalDevice::XobjectInitialize()
{
    XNamedComponent::XobjectInitialize();

    // Required by XgetClassLayout but not used further here; the tile is looked up again when the
    // network view asks for it.
    int tile = 0;

    // The component size is written straight into the members. A class missing from the table gets
    // 200 by 300, the same size as 320000.
    if (XgetClassLayout (objectID, tile, compWidth, compHeight) == false)
    {
        compWidth = 200;
        compHeight = 300;
    }

    // The first name is copied from the proxy. Later changes arrive as XPROXY_ACTION_NAME_CHANGED,
    // which compares against this value.
    if (proxy != nullptr)
        compName = proxy->XgetDeviceName();
}

// Both arguments are ignored and nothing is copied; a call leaves just an error in the log.
void XProxyPhysicalDevice::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!");
}

// The old proxy is detached before the pointer is overwritten, since afterwards it could no longer
// be reached to unregister. Null is allowed and clears the auxiliary proxy. The detail listeners
// are told in either case, so a handler should check XisDanteCapable rather than assume a source
// is there. For class 320007 the auxiliary proxy is stored but not used as the Dante source.
void XProxyPhysicalDevice::XsetDanteAuxDeviceProxy (XDeviceProxy* dante)
{
    xdetach (danteAuxProxy);
    danteAuxProxy = dante;
    xattach (danteAuxProxy);
    xcallDetail ([this] (XPhysicalDeviceStatusDetailListener& l) { l.XdeviceDanteComponentAddedHandler (this); });
}

//==============================================================================
int XProxyPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    int tile = 0, width = 0, height = 0;

    // Three steps: the class's own tile, then the proxy's, then 410000. Class 320012 stops at the
    // first with 410011, while 320000 has tile 0 in its row and so moves on to its proxy.
    if (XgetClassLayout (objectID, tile, width, height) && tile != 0)
        return tile;

    return proxy != nullptr ? proxy->XgetNetworkViewGUIObjectID() : 410000;
}

juce::String XProxyPhysicalDevice::XgetDeviceVendor() const
{
    // The cast of a null proxy gives null, so a device without a proxy reports the unknown vendor
    // as well.
    return dynamic_cast<XPelmorDeviceProxy*> (proxy) != nullptr ? juce::String ("Kavrel") : C_3rdPartyVendorName;
}

juce::String XProxyPhysicalDevice::XgetDeviceImageName() const
{
    if (proxy == nullptr)
        return C_deviceDefaultImageName;

    // A Dante device of a known maker shows that maker's logo.
    if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
        if (auto* identity = dante->XgetDanteIdentity())
            if (const int row = XDanteDeviceProxy::XgetKnownVendorRow (identity->danteManufacturerID); row >= 0)
                if (const auto& logo = XDanteDevice::C_danteKnownVendorLogo[row]; logo.isNotEmpty())
                    return logo;

    // Reached by a proxy that is not Dante, a Dante proxy without an identity, a maker with a
    // negative row, and a known maker whose logo entry is empty.
    return proxy->XgetDeviceImageName();
}

juce::int64 XProxyPhysicalDevice::XgetIdentityID() const
{
    // Returns 0 both without a proxy and with a proxy that has no device ID yet, so 0 cannot be
    // told apart from a missing identity.
    return proxy != nullptr && proxy->XgetDeviceID() != nullptr ? (juce::int64) proxy->XgetDeviceID()->deviceID : 0;
}

juce::String XProxyPhysicalDevice::XgetIdentityName() const
{
    return proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
}

juce::String XProxyPhysicalDevice::XgetIdentityModelName() const
{
    return proxy != nullptr && proxy->XgetDeviceID() != nullptr ? proxy->XgetDeviceID()->deviceModelName : juce::String();
}

// Copies the address into a buffer of this object and returns that buffer. The caller must not
// free it, and the next call overwrites its contents, so copy the bytes to keep them. The result
// is null without a proxy.
const juce::uint8* XProxyPhysicalDevice::XgetDeviceIPAddress() const
{
    if (proxy == nullptr)
        return nullptr;

    // The proxy has to supply at least as many bytes as ipCopy holds, because the length is taken
    // from the destination.
    std::memcpy (ipCopy, proxy->XgetDeviceIPAddress(), sizeof (ipCopy));
    return ipCopy;
}

// Works like XgetDeviceIPAddress with a buffer of its own, so the two results can be held at the
// same time.
const juce::uint8* XProxyPhysicalDevice::XgetDeviceMacAddress() const
{
    if (proxy == nullptr)
        return nullptr;

    std::memcpy (macCopy, proxy->XgetDeviceMacAddress(), sizeof (macCopy));
    return macCopy;
}

juce::String XProxyPhysicalDevice::XgetDeviceSerialNumber() const
{
    return proxy != nullptr ? proxy->XgetDeviceSerialNumber() : juce::String();
}

int XProxyPhysicalDevice::XgetNumIOPoints (int kind, int behaviour) const
{
    // The Dante cast is tried first and the Pelmor cast second. A proxy of neither type, or no
    // proxy, counts 0 points.
    if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
        return dante->XgetNumIOPoints (kind, behaviour);

    auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (proxy);
    return pelmor != nullptr ? pelmor->XgetNumIOPoints (kind, behaviour) : 0;
}

// Turns a list of values into a call with that many separate arguments. The mode and command
// numbers are cast to their enums without a range check here, so the caller must pass valid ones.
// A false result can mean no proxy, too many values, or a refusal by the proxy.
bool XProxyPhysicalDevice::XprocessRemoteCommand (int mode, int command, const juce::Array<juce::var>& values)
{
    // The limit of 8 matches the size of args and the longest call below; a ninth value would be
    // written past the array.
    if (proxy == nullptr || values.size() > 8)
        return false;

    juce::var args[8];

    for (int i = 0; i < values.size(); ++i)
        args[i] = values[i];

    const auto type = (XProxyCommandType) command;
    const auto how = (XProxyProcessingMode) mode;

    // Each size has its own call so that the proxy receives just the values given: three values go
    // to case 3, not to an eight-argument call padded with empty ones. The default case is exactly
    // 8, since larger sizes were turned away above.
    switch (values.size())
    {
        case 0:  return proxy->XprocessRemoteCommand (how, type);
        case 1:  return proxy->XprocessRemoteCommand (how, type, args[0]);
        case 2:  return proxy->XprocessRemoteCommand (how, type, args[0], args[1]);
        case 3:  return proxy->XprocessRemoteCommand (how, type, args[0], args[1], args[2]);
        case 4:  return proxy->XprocessRemoteCommand (how, type, args[0], args[1], args[2], args[3]);
        case 5:  return proxy->XprocessRemoteCommand (how, type, args[0], args[1], args[2], args[3], args[4]);
        case 6:  return proxy->XprocessRemoteCommand (how, type, args[0], args[1], args[2], args[3], args[4], args[5]);
        case 7:  return proxy->XprocessRemoteCommand (how, type, args[0], args[1], args[2], args[3], args[4], args[5], args[6]);
        default: return proxy->XprocessRemoteCommand (how, type, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    }
}

//==============================================================================
void XProxyPhysicalDevice::XaddStatusListener (XPhysicalDeviceStatusListener* l)          { statusListeners.addIfNotAlreadyThere (l); }
// Removing a listener that is not on the list does nothing. The destructor reads this list, so a
// listener that dies first must be removed through here.
void XProxyPhysicalDevice::XremoveStatusListener (XPhysicalDeviceStatusListener* l)       { statusListeners.removeAllInstancesOf (l); }

// Puts the listener on two lists that xdispatchDante uses for different letters: the detail list
// for detail, latency, clocking and statistics, the status list for the rest. Adding the same
// listener twice has no further effect.
void XProxyPhysicalDevice::XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* l)
{
    danteStatusListeners.addIfNotAlreadyThere (l);
    danteDetailListeners.addIfNotAlreadyThere (l);
}

// Both lists must be cleared together, or a deleted listener would still be called for the letters
// of the other one.
void XProxyPhysicalDevice::XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener* l)
{
    danteStatusListeners.removeAllInstancesOf (l);
    danteDetailListeners.removeAllInstancesOf (l);
}

// Lists are walked the JUCE way: last added first, the index clamped to the
// list's size before each step so a listener may remove itself.
template <typename Fn>
void XProxyPhysicalDevice::xcallStatus (Fn&& fn)
{
    for (int i = statusListeners.size(); --i >= 0;)
    {
        // Example: with 3 listeners the walk starts at index 2. If that handler removes itself and
        // one other, the size is 1, the next index 1 is clamped to 0, and the remaining listener
        // is still told.
        i = juce::jmin (i, statusListeners.size() - 1);

        // If a handler emptied the list, the clamp gives -1 and the walk ends here instead of
        // reading index -1.
        if (i < 0)
            break;

        fn (*statusListeners.getUnchecked (i));
    }
}

// There is no separate list for detail listeners. The status listeners are walked and those that
// also implement the detail interface are picked out by the cast, so they are registered with
// XaddStatusListener like the others.
template <typename Fn>
void XProxyPhysicalDevice::xcallDetail (Fn&& fn)
{
    xcallStatus ([&fn] (XPhysicalDeviceStatusListener& l)
    {
        if (auto* detail = dynamic_cast<XPhysicalDeviceStatusDetailListener*> (&l))
            fn (*detail);
    });
}

// Takes the list by reference, not as a copy, so that a removal made by a handler is seen at the
// next step. The caller chooses between the status list and the detail list.
template <typename Fn>
void XProxyPhysicalDevice::xcallDante (juce::Array<XPhysicalDanteDeviceStatusListener*>& list, Fn&& fn)
{
    for (int i = list.size(); --i >= 0;)
    {
        i = juce::jmin (i, list.size() - 1);

        if (i < 0)
            break;

        fn (*list.getUnchecked (i));
    }
}

// Not tied to an action letter here; whoever calls it supplies both flags, and they reach the
// detail listeners unchanged.
void XProxyPhysicalDevice::xtellUSBStatus (bool finished, bool failed)
{
    xcallDetail ([this, finished, failed] (XPhysicalDeviceStatusDetailListener& l) { l.XdeviceUSBStatusChangedHandler (this, finished, failed); });
}

// Receives the messages of both attached proxies. The callback carries no sender, so device
// letters read their state from the main proxy and Dante letters from the Dante source, whichever
// proxy sent them. Without a main proxy everything is dropped.
void XProxyPhysicalDevice::actionListenerCallback (const juce::String& message)
{
    if (proxy == nullptr)
        return;

    // The letters of the device's own state come bare; a message of the
    // wrong form, or none of the letters, is handed on below.
    XProxyAction action;
    const bool decoded = XBaseProxy::XdecodeActionMessage (message, action);

    // A letter with a number skips the device dispatcher even if its type matches, because the
    // device letters are defined as bare.
    if (decoded && ! action.hasValue && xdispatchDevice (action.type))
        return;

    // Without a Dante source the message ends here and does not reach the base class either. The
    // test also guarantees the non-null source that xdispatchDante relies on.
    if (XgetDanteSource() == nullptr)
        return;

    // The order matters: action may be read only if decoding succeeded, and the short circuit
    // ensures that. Messages nobody claimed go to XComponent.
    if (! decoded || ! xdispatchDante (action))
        XComponent::actionListenerCallback (message);
}

// Returns true when the letter belongs to the device, even if nothing had changed and nobody was
// told; false passes it on to the Dante side. The caller has already made sure that proxy is not
// null.
bool XProxyPhysicalDevice::xdispatchDevice (XProxyActionType type)
{
    switch (type)
    {
        case XPROXY_ACTION_DEVICE_ID_CHANGED:
        case XPROXY_ACTION_VERSION_CHANGED:
        case XPROXY_ACTION_NETWORK_SETTINGS:
            sendChangeMessage();
            return true;

        case XPROXY_ACTION_READY_STATUS:
        {
            const int status = proxy->XgetReadyStatus();

            // A repeated letter with the same status is swallowed, so listeners hear of changes
            // and not of every report.
            if (status != lastReadyStatus)
            {
                // Stored before the listeners are called, so that the same letter arriving during
                // a handler finds no difference and does not start a second round.
                lastReadyStatus = status;
                xcallStatus ([this, status] (XPhysicalDeviceStatusListener& l) { l.XdeviceReadyStatusChangedHandler (this, status); });
            }

            return true;
        }

        // Both letters lead to the same question to the proxy. The letter itself carries no state,
        // so either may arrive with the device online or offline.
        case XPROXY_ACTION_ONLINE_STATUS:
        case XPROXY_ACTION_QB770_ONLINE:
        {
            const bool online = proxy->XisDeviceOnline();

            if (online != lastOnlineStatus)
            {
                lastOnlineStatus = online;
                xcallStatus ([this, online] (XPhysicalDeviceStatusListener& l) { l.XdeviceOnlineStatusChangedHandler (this, online); });
            }

            return true;
        }

        case XPROXY_ACTION_NAME_CHANGED:
        {
            const auto name = proxy->XgetDeviceName();

            // The name is set only when it differs, but the change message below goes out in both
            // cases.
            if (name != compName)
                XsetName (name);

            sendChangeMessage();
            return true;
        }

        // Goes to the detail listeners alone, whereas the local progress letter below reaches the
        // full status list.
        case XPROXY_ACTION_STATUS_FLAGS:
            xcallDetail ([this] (XPhysicalDeviceStatusDetailListener& l) { l.XdeviceStatusFlagChangedHandler (this); });
            return true;

        case XPROXY_ACTION_LOCAL_PROGRESS:
            xcallStatus ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceLocalStatusFlagChangedHandler (this); });
            return true;

        case XPROXY_ACTION_TCP_TEST:
        case XPROXY_ACTION_UDP_TEST:
            xcallDetail ([this] (XPhysicalDeviceStatusDetailListener& l) { l.XdeviceNetworkTestResultChangedHandler (this); });
            return true;

        // Claimed without telling anyone; returning true keeps the letter from the Dante
        // dispatcher and the base class.
        case XPROXY_ACTION_DESIGN_INFO:
            return true;

        default:
            return false;
    }
}

// Handles a decoded letter for the Dante source and returns false for types it does not know. Bare
// letters and numbered ones go through separate switches, so a channel letter without its number
// is not handled. The caller must have checked that XgetDanteSource is not null.
bool XProxyPhysicalDevice::xdispatchDante (const XProxyAction& action)
{
    const juce::String empty;

    // The device-wide letters come bare, the channel letters and the
    // statistics letter with "@" and their number.
    if (! action.hasValue)
    {
        // May be null although there is a source, namely when the source's device ID is not an
        // XDanteDeviceID. The interface and channel counts are then 0 and the interface loops run
        // no rounds.
        auto* dante = xdanteIdentity();
        auto* source = XgetDanteSource();
        const int interfaces = XgetDanteNumOfInterface();

        switch (action.type)
        {
            case XPROXY_ACTION_DANTE_IDENTITY:
            {
                // The three texts are fetched once before the walk, so each listener gets the same
                // values even if a handler causes a change.
                const auto name = dante != nullptr ? dante->deviceName : empty;
                const auto vendor = dante != nullptr ? dante->danteVendor : empty;
                const auto model = dante != nullptr ? dante->danteModelName : empty;
                xcallDante (danteStatusListeners, [&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteIdentityChangedHandler (name, vendor, model); });
                return true;
            }

            case XPROXY_ACTION_DANTE_ONLINE:
            {
                // Asks the Dante source and not the main proxy, so with an auxiliary proxy this
                // state can differ from lastOnlineStatus. It is also sent on without comparing it
                // to an earlier state.
                const bool online = source->XisDeviceOnline();
                xcallDante (danteStatusListeners, [&] (XPhysicalDanteDeviceStatusListener& l)
                {
                    // The online handler belongs to a further interface, so status listeners that
                    // do not implement it are passed over.
                    if (auto* follower = dynamic_cast<XPhysicalDanteDeviceOnlineListener*> (&l))
                        follower->XdeviceDanteDeviceOnlineStatusChangedHandler (this, online);
                });
                sendChangeMessage();
                return true;
            }

            // The letter does not say which interface changed, so listeners get one call for each,
            // numbered from 0.
            case XPROXY_ACTION_DANTE_INTERFACES:
                for (int i = 0; i < interfaces; ++i)
                    xcallDante (danteStatusListeners, [i] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteInterfaceChangedHandler (i); });

                return true;

            case XPROXY_ACTION_DANTE_INTERFACE_ONLINE:
                for (int i = 0; i < interfaces; ++i)
                {
                    const bool up = XgetDanteProxy() != nullptr && XgetDanteProxy()->XgetDanteInterfaceOnline (i);
                    xcallDante (danteStatusListeners, [i, up] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteInterfaceOnlineStatusChangedHandler (i, up); });
                }

                sendChangeMessage();
                return true;

            // Three letters share one handler without arguments; a listener has to fetch the new
            // values through the getters.
            case XPROXY_ACTION_DANTE_DETAIL:
            case XPROXY_ACTION_DANTE_LATENCY:
            case XPROXY_ACTION_DANTE_CLOCKING:
                xcallDante (danteDetailListeners, [] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); });
                return true;

            case XPROXY_ACTION_DANTE_IO_COUNT:
            {
                const int inputs = XgetDanteNumOfInput(), outputs = XgetDanteNumOfOutput();
                xcallDante (danteStatusListeners, [&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteNumberIOChangedHandler (inputs, outputs); });
                return true;
            }

            default:
                return false;
        }
    }

    // Has to be handled before the channel code below, because its number is not a channel. The
    // number itself is not used.
    if (action.type == XPROXY_ACTION_DANTE_STATISTICS)
    {
        xcallDante (danteDetailListeners, [] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); });
        return true;
    }

    // The listeners get the value the proxy now holds with the change; the
    // flagged letters confirm a change this application asked for.
    auto list = [this] (auto&& fn) { xcallDante (danteStatusListeners, fn); };
    // Passed to the listeners as it came, even when out of range; only the table lookups are
    // guarded.
    const int channel = action.value;
    auto* d = XgetDanteProxy();
    // Decides, together with d, whether a table is read. Otherwise listeners get a default: empty
    // text, rate 0, muted, or not enabled.
    const bool inRange = channel >= 0 && channel < XDanteDeviceProxy::C_numChannels;
    // Clamped so that the index is valid in itself. Channel -1 becomes index 0, but inRange is
    // false, so the value of channel 0 is not reported for it.
    const auto c = (size_t) juce::jlimit (0, XDanteDeviceProxy::C_numChannels - 1, channel);
    // The member pointer selects which text table to read, so one lambda serves names, labels and
    // connections.
    auto text = [&] (const juce::StringArray& (XDanteDeviceProxy::* table) () const noexcept) { return d != nullptr && inRange ? (d->*table)()[channel] : empty; };
    // Relies on the order of the enum: the flagged letters must lie together between these two. An
    // unflagged letter inserted among them would be reported as confirmed.
    const bool confirmed = action.type >= XPROXY_ACTION_TX_NAME_FLAGGED && action.type <= XPROXY_ACTION_RX_CONNECTION_FLAGGED;

    switch (action.type)
    {
        case XPROXY_ACTION_TX_NAME:
        case XPROXY_ACTION_TX_NAME_FLAGGED:
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitNameChanged (confirmed, channel, text (&XDanteDeviceProxy::XgetDanteTransmitChannelNames)); });
            return true;

        case XPROXY_ACTION_TX_LABEL:
        case XPROXY_ACTION_TX_LABEL_FLAGGED:
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitLabelChanged (confirmed, channel, text (&XDanteDeviceProxy::XgetDanteTransmitChannelLabels)); });
            return true;

        case XPROXY_ACTION_TX_SAMPLING:
            // Sampling changes have no flagged letter and their handler takes no confirmed
            // argument.
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitSamplingChanged (channel, d != nullptr && inRange ? d->XgetDanteTransmitSamplingRates()[c] : 0); });
            return true;

        case XPROXY_ACTION_TX_MUTE:
        case XPROXY_ACTION_TX_MUTE_FLAGGED:
            // An unknown channel counts as muted, the same default that
            // XgetDanteTransmitChannelMuteState gives without a Dante proxy.
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitMuteChanged (confirmed, channel, d == nullptr || ! inRange || d->XgetDanteTransmitMuteStates()[c]); });
            return true;

        case XPROXY_ACTION_TX_ENABLE:
        case XPROXY_ACTION_TX_ENABLE_FLAGGED:
            // Here the unknown case is false, the opposite of mute, so that an unreadable channel
            // appears as not enabled.
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitEnabledChanged (confirmed, channel, d != nullptr && inRange && d->XgetDanteTransmitEnableStates()[c]); });
            return true;

        case XPROXY_ACTION_RX_NAME:
        case XPROXY_ACTION_RX_NAME_FLAGGED:
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveNameChanged (confirmed, channel, text (&XDanteDeviceProxy::XgetDanteReceiveChannelNames)); });
            return true;

        case XPROXY_ACTION_RX_SAMPLING:
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveSamplingChanged (channel, d != nullptr && inRange ? d->XgetDanteReceiveSamplingRates()[c] : 0); });
            return true;

        case XPROXY_ACTION_RX_MUTE:
        case XPROXY_ACTION_RX_MUTE_FLAGGED:
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveMuteChanged (confirmed, channel, d == nullptr || ! inRange || d->XgetDanteReceiveMuteStates()[c]); });
            return true;

        case XPROXY_ACTION_RX_CONNECTION:
        case XPROXY_ACTION_RX_CONNECTION_FLAGGED:
            list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveConnectionChanged (confirmed, channel, text (&XDanteDeviceProxy::XgetDanteReceiveConnectionNames)); });
            return true;

        // Returning false makes actionListenerCallback hand the original message to XComponent.
        default:
            return false;
    }
}

//==============================================================================
XDanteDeviceProxy* XProxyPhysicalDevice::XgetDanteProxy() const
{
    // Stricter than XgetDanteSource: the result is also null when the source exists but is not an
    // XDanteDeviceProxy. Code that needs channel tables or commands must go through this method.
    return dynamic_cast<XDanteDeviceProxy*> (XgetDanteSource());
}

// Returns the address of the proxy's own table, not a copy. Do not keep the pointer beyond the
// proxy's life or across a change of the auxiliary proxy. Null means there is no Dante proxy, as
// distinct from an empty table.
const juce::StringArray* XProxyPhysicalDevice::XgetDanteReceiveChannelNames() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? &d->XgetDanteReceiveChannelNames() : nullptr;
}

const juce::StringArray* XProxyPhysicalDevice::XgetDanteTransmitChannelNames() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? &d->XgetDanteTransmitChannelNames() : nullptr;
}

const juce::StringArray* XProxyPhysicalDevice::XgetDanteTransmitChannelLabels() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? &d->XgetDanteTransmitChannelLabels() : nullptr;
}

const juce::StringArray* XProxyPhysicalDevice::XgetDanteReceiveConnectionNames() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? &d->XgetDanteReceiveConnectionNames() : nullptr;
}

// The channel is converted to unsigned with no range check here, so callers must pass a
// non-negative number. The same holds for the other setters below that take an int channel.
void XProxyPhysicalDevice::XconfigSetDeviceTransmitChannelMute (int channel, bool mute)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigSetDeviceTransmitChannelMute ((unsigned) channel, mute);
}

void XProxyPhysicalDevice::XconfigSetDeviceTransmitChannelLabel (int channel, const juce::String& label)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigSetDeviceTransmitChannelLabel ((unsigned) channel, label);
}

void XProxyPhysicalDevice::XconfigSetDeviceReceiveChannelName (int channel, const juce::String& name)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigSetDeviceReceiveChannelName ((unsigned) channel, name);
}

void XProxyPhysicalDevice::XconfigConnectDeviceReceiveChannel (juce::uint32 channel, const juce::String& transmitChannel,
                                                               const juce::String& transmitDevice)
{
    // The two names change places: this method takes the transmit channel first, the proxy takes
    // the transmit device first. Both are strings, so the compiler would not notice a mix-up.
    if (auto* d = XgetDanteProxy())
        d->XconfigConnectDeviceReceiveChannel (channel, transmitDevice, transmitChannel);
}

void XProxyPhysicalDevice::XconfigClearDeviceReceiveChannel (int channel)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigClearDeviceReceiveChannel ((unsigned) channel);
}

void XProxyPhysicalDevice::XconfigDeviceUnicastPerformance (juce::uint64 latency, juce::uint64 framesPerPacket)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigDeviceUnicastPerformance (latency, framesPerPacket);
}

// Single point that decides where Dante data comes from. Class 320007 uses its main proxy, and
// only once that proxy holds an XDanteDeviceID; before that the result is null. The other classes
// use danteAuxProxy without looking at its ID, which is why xdanteIdentity checks the type again.
XDeviceProxy* XProxyPhysicalDevice::XgetDanteSource() const
{
    if (objectID == xProxyPhysicalDeviceDanteClass)
        return proxy != nullptr && dynamic_cast<XDanteDeviceID*> (proxy->XgetDeviceID()) != nullptr ? proxy : nullptr;

    return danteAuxProxy;
}

// Gives the identity record behind the source, still owned by the proxy. Null covers both no
// source and a device ID of another type.
const XDanteDeviceID* XProxyPhysicalDevice::xdanteIdentity() const
{
    auto* source = XgetDanteSource();
    return source != nullptr ? dynamic_cast<const XDanteDeviceID*> (source->XgetDeviceID()) : nullptr;
}

bool XProxyPhysicalDevice::XisDanteCapable() const
{
    return XgetDanteSource() != nullptr;
}

// Guards the getters that take an interface number. True means the number is 0 or 1 and
// xdanteIdentity is not null, which lets callers use the identity without another test. A missing
// identity fails silently; a bad number is logged under the getter's name.
bool XProxyPhysicalDevice::xinterfaceValid (int interface, const char* getter, bool sharedClockText) const
{
    if (xdanteIdentity() == nullptr)
        return false;

    if (interface >= 2 || interface < 0)
    {
        // A Dante device's clock getters are the base's, and say so.
        const bool dante = objectID == xProxyPhysicalDeviceDanteClass && ! sharedClockText;
        // For class 320007 and interface 2, XgetDanteDeviceIp logs
        // "XDanteDevice->XgetDanteDeviceIp: Invalid interface Number 2". A clock getter on the
        // same device sets sharedClockText and logs the "XPhysicalDevice->" prefix instead.
        XLogger::Xlog (XLOG_ERROR, juce::String (dante ? "XDanteDevice->" : "XPhysicalDevice->")
                                     + getter + ": Invalid interface Number " + juce::String (interface));
        return false;
    }

    return true;
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceName() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->deviceName : juce::String();
}

int XProxyPhysicalDevice::XgetDanteNumOfInterface() const
{
    auto* dante = xdanteIdentity();
    // The count reported by the device is clamped, so a value above C_maxInterfaces cannot
    // lengthen the loops in xdispatchDante.
    return dante != nullptr ? juce::jlimit (0, XDanteDeviceID::C_maxInterfaces, (int) dante->danteNumOfInterface) : 0;
}

int XProxyPhysicalDevice::XgetDanteNumOfInput() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? (int) dante->danteNumOfInput : 0;
}

int XProxyPhysicalDevice::XgetDanteNumOfOutput() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? (int) dante->danteNumOfOutput : 0;
}

const juce::uint8* XProxyPhysicalDevice::XgetDanteDeviceIp (int interface) const
{
    // The result points into the identity record, so it lives no longer than that record.
    // Evaluating the check first is what makes the unguarded dereference valid.
    return xinterfaceValid (interface, "XgetDanteDeviceIp") ? xdanteIdentity()->danteIP[interface] : nullptr;
}

bool XProxyPhysicalDevice::XgetDanteInterfaceOnline (int interface) const
{
    auto* d = XgetDanteProxy();
    // The interface check comes first, so a bad number is logged even when there is no Dante
    // proxy. The proxy is tested separately because an identity can exist without an
    // XDanteDeviceProxy.
    return xinterfaceValid (interface, "XgetDanteInterfaceOnline") && d != nullptr && d->XgetDanteInterfaceOnline (interface);
}

int XProxyPhysicalDevice::XgetDanteInterfaceSpeed (int interface) const
{
    auto* d = XgetDanteProxy();
    return xinterfaceValid (interface, "XgetDanteInterfaceSpeed") && d != nullptr ? d->XgetDanteInterfaceSpeed (interface) : 0;
}

int XProxyPhysicalDevice::XgetDanteDeviceClockState (int interface) const
{
    auto* d = XgetDanteProxy();
    // The true argument selects the shared log prefix. The returned 0 also stands for a bad
    // interface or no proxy.
    return xinterfaceValid (interface, "XgetDanteDeviceClockState", true) && d != nullptr ? (int) d->XgetDanteClockState (interface) : 0;
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceClockStateName (int interface) const
{
    auto* d = XgetDanteProxy();
    return xinterfaceValid (interface, "XgetDanteDeviceClockStateName", true) && d != nullptr ? d->XgetDanteClockStateName (interface) : juce::String();
}

int XProxyPhysicalDevice::XgetDanteDeviceClockServoState() const
{
    auto* d = XgetDanteProxy();
    // The fallback is 6 here, not 0 as in the neighbouring numeric getters; a caller that tests
    // for 0 would miss the case without a proxy.
    return d != nullptr ? (int) d->XgetDanteClockServoState() : 6;
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceClockServoStateName() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteClockServoStateName() : juce::String();
}

bool XProxyPhysicalDevice::XgetDanteDeviceClockPreferredMaster() const
{
    auto* dante = xdanteIdentity();
    // Read from the identity record, while the servo state and drift come from the Dante proxy, so
    // one may be available without the other.
    return dante != nullptr && dante->danteClockPreferredMaster;
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceVendor() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteVendor : juce::String();
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceProductType() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteProductType : juce::String();
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceProductVersion() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteProductVersion : juce::String();
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceModelName() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteModelName : juce::String();
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceSWVersion() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteSWVersion : juce::String();
}

juce::String XProxyPhysicalDevice::XgetDanteDeviceFWVersion() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteFWVersion : juce::String();
}

juce::uint32 XProxyPhysicalDevice::XgetDanteDeviceCapability() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteCapability : 0;
}

bool XProxyPhysicalDevice::XgetDanteTransmitChannelMuteState (int channel) const
{
    auto* d = XgetDanteProxy();
    // Without a Dante proxy the channel is reported as muted. Otherwise the number goes to the
    // proxy as given, with no range check here.
    return d == nullptr || d->XgetDanteTransmitChannelMuteState (channel);
}

int XProxyPhysicalDevice::XgetDanteDeviceClockDrift() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? (int) d->XgetDanteClockDrift() : 0;
}

int XProxyPhysicalDevice::XgetDanteDeviceClockMaxDrift() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? (int) d->XgetDanteClockMaxDrift() : 0;
}

juce::uint16 XProxyPhysicalDevice::XgetDanteDeviceClockCapabilityFlag() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteClockCapabilityFlag() : (juce::uint16) 0;
}

// Hands out the start of the proxy's table, which xdispatchDante indexes from 0 to C_numChannels -
// 1. The pointer carries no length, so callers must keep to that range themselves, and it is null
// without a Dante proxy. The enable and sampling-rate getters below follow the same rule.
const bool* XProxyPhysicalDevice::XgetDanteTransmitChannelMuteStates() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteTransmitMuteStates().data() : nullptr;
}

const bool* XProxyPhysicalDevice::XgetDanteTransmitChannelEnableStates() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteTransmitEnableStates().data() : nullptr;
}

const int* XProxyPhysicalDevice::XgetDanteTransmitChannelSamplingRates() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteTransmitSamplingRates().data() : nullptr;
}

const bool* XProxyPhysicalDevice::XgetDanteReceiveChannelMuteStates() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteReceiveMuteStates().data() : nullptr;
}

const int* XProxyPhysicalDevice::XgetDanteReceiveChannelSamplingRates() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteReceiveSamplingRates().data() : nullptr;
}

void XProxyPhysicalDevice::XsendDeviceIdentify()
{
    if (auto* d = XgetDanteProxy())
        d->XsendDeviceIdentify();
}

void XProxyPhysicalDevice::XsendDeviceSoftReset()
{
    if (auto* d = XgetDanteProxy())
        d->XsendDeviceSoftReset();
}

// Passes the request on and leaves compName alone; the shown name changes when the proxy reports
// XPROXY_ACTION_NAME_CHANGED.
void XProxyPhysicalDevice::XconfigSetDeviceName (const juce::String& name)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigSetDeviceName (name);
}

const juce::uint8* XProxyPhysicalDevice::XgetDanteDeviceSubnetMask (int interface) const
{
    return xinterfaceValid (interface, "XgetDanteDeviceSubnetMask") ? xdanteIdentity()->danteSubnetMask[interface] : nullptr;
}

const juce::uint8* XProxyPhysicalDevice::XgetDanteDeviceGateway (int interface) const
{
    return xinterfaceValid (interface, "XgetDanteDeviceGateway") ? xdanteIdentity()->danteGateway[interface] : nullptr;
}

int XProxyPhysicalDevice::XgetDanteDeviceDHCP (int interface) const
{
    // The conditional applies to the whole condition, so 0 means DHCP off but also no identity or
    // an invalid interface.
    return xinterfaceValid (interface, "XgetDanteDeviceDHCP") && xdanteIdentity()->danteDHCP[interface] ? 1 : 0;
}

const juce::uint8* XProxyPhysicalDevice::XgetDanteDeviceMac (int interface) const
{
    return xinterfaceValid (interface, "XgetDanteDeviceMac") ? xdanteIdentity()->danteMac[interface] : nullptr;
}

const juce::uint8* XProxyPhysicalDevice::XgetDanteDeviceDNS (int interface) const
{
    return xinterfaceValid (interface, "XgetDanteDeviceDNS") ? xdanteIdentity()->danteDNS[interface] : nullptr;
}

juce::uint16 XProxyPhysicalDevice::XgetDanteInterfaceFlags (int interface) const
{
    auto* d = XgetDanteProxy();
    return xinterfaceValid (interface, "XgetDanteInterfaceFlags") && d != nullptr ? d->XgetDanteInterfaceFlags (interface) : (juce::uint16) 0;
}

// Shared body of the four interface counters below. The member pointer names the proxy's getter
// and the text names the public method, so that a bad interface is logged under the name the
// caller used. A result of 0 may be a true count or a missing proxy.
juce::uint32 XProxyPhysicalDevice::xinterfaceCount (juce::uint32 (XDanteDeviceProxy::* table) (int) const noexcept, int interface,
                                                    const char* getter) const
{
    auto* d = XgetDanteProxy();
    return xinterfaceValid (interface, getter) && d != nullptr ? (d->*table) (interface) : 0;
}

juce::uint32 XProxyPhysicalDevice::XgetDanteInterfaceTxUtil (int interface) const
{
    return xinterfaceCount (&XDanteDeviceProxy::XgetDanteInterfaceTxUtilisation, interface, "XgetDanteInterfaceTxUtil");
}

juce::uint32 XProxyPhysicalDevice::XgetDanteInterfaceRxUtil (int interface) const
{
    return xinterfaceCount (&XDanteDeviceProxy::XgetDanteInterfaceRxUtilisation, interface, "XgetDanteInterfaceRxUtil");
}

juce::uint32 XProxyPhysicalDevice::XgetDanteInterfaceTxError (int interface) const
{
    return xinterfaceCount (&XDanteDeviceProxy::XgetDanteInterfaceTxErrors, interface, "XgetDanteInterfaceTxError");
}

juce::uint32 XProxyPhysicalDevice::XgetDanteInterfaceRxError (int interface) const
{
    return xinterfaceCount (&XDanteDeviceProxy::XgetDanteInterfaceRxErrors, interface, "XgetDanteInterfaceRxError");
}

juce::Array<juce::uint64> XProxyPhysicalDevice::XgetDanteDeviceAvailableSRate() const
{
    auto* dante = xdanteIdentity();
    // The array is returned by value, so the caller may keep it after the identity changes. An
    // empty array also stands for no identity.
    return dante != nullptr ? dante->danteAvailableSRate : juce::Array<juce::uint64>();
}

juce::uint64 XProxyPhysicalDevice::XgetDanteDeviceEnc() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteEnc : 0;
}

juce::Array<juce::uint64> XProxyPhysicalDevice::XgetDanteDeviceAvailabeEnc() const
{
    auto* dante = xdanteIdentity();
    return dante != nullptr ? dante->danteAvailableEnc : juce::Array<juce::uint64>();
}

juce::uint64 XProxyPhysicalDevice::XgetDanteDeviceUnicastLatency() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteUnicastLatency() : 0;
}

juce::uint64 XProxyPhysicalDevice::XgetDanteDeviceLatencyMin() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteLatencyMinimum() : 0;
}

juce::uint64 XProxyPhysicalDevice::XgetDanteDeviceLatencyFPP() const
{
    auto* d = XgetDanteProxy();
    return d != nullptr ? d->XgetDanteLatencyFramesPerPacket() : 0;
}

void XProxyPhysicalDevice::XenableDanteIfstatPeriodicQuery (bool enable)
{
    if (auto* d = XgetDanteProxy())
        d->XsetStatisticsPolling (enable);
}

void XProxyPhysicalDevice::XsendDeviceIfstatClearError()
{
    if (auto* d = XgetDanteProxy())
        d->XsendDeviceIfstatClearError();
}

void XProxyPhysicalDevice::XconfigDeviceInterfaceDynamic (int interface)
{
    // Unlike the getters, the interface commands do not go through xinterfaceValid; the number
    // reaches the proxy unchecked and unlogged from here.
    if (auto* d = XgetDanteProxy())
        d->XconfigDeviceInterfaceDynamic (interface);
}

// Four integers of the same type follow the interface, with the DNS server before the gateway;
// swapping two of them would compile without complaint.
void XProxyPhysicalDevice::XconfigDeviceInterfaceStatic (int interface, int address, int netmask, int dnsServer, int gateway)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigDeviceInterfaceStatic (interface, address, netmask, dnsServer, gateway);
}

void XProxyPhysicalDevice::XconfigDeviceSamplingRate (juce::uint64 rate)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigDeviceSamplingRate (rate);
}

void XProxyPhysicalDevice::XconfigDeviceEncodingFormat (juce::uint64 encoding)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigDeviceEncodingFormat (encoding);
}

void XProxyPhysicalDevice::XconfigDeviceClockingPerferredMaster (bool preferred)
{
    if (auto* d = XgetDanteProxy())
        d->XconfigDeviceClockingPerferredMaster (preferred);
}

// Works by name: the Dante device name is looked up and given to XDanteBase. A missing source is
// silent, while a source without a usable name is logged and nothing is removed.
void XProxyPhysicalDevice::XcleanupAndDisconnectDevice()
{
    if (XgetDanteSource() == nullptr)
        return;

    const auto name = XgetDanteDeviceName();

    // Also the case when the source has no Dante identity, since XgetDanteDeviceName then returns
    // an empty string.
    if (name.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxy->XcleanupAndDisconnectDevice: Error getting Dante Device name.");
        return;
    }

    XDanteBase::xcheckForRemoveDevice (name);
}

//==============================================================================
bool XProxyPhysicalDevice::XisMakerFamilyDevice() const
{
    return dynamic_cast<XOstrevinDeviceProxy*> (proxy) != nullptr;
}

// The first matching cast wins. The result none means there is no proxy, while other means there
// is one but its type is not listed, so the two must not be treated alike.
KavrelProxyClass XProxyPhysicalDevice::XgetProxyClass() const
{
    if (proxy == nullptr)
        return KavrelProxyClass::none;

    // Subclasses before the classes they derive from.
    if (dynamic_cast<XPelmorDSPDeviceProxy*> (proxy) != nullptr)       return KavrelProxyClass::pelmorDSP;
    if (dynamic_cast<XDravoDeviceProxy*> (proxy) != nullptr)           return KavrelProxyClass::dravo;
    if (dynamic_cast<XGlivenDeviceProxy*> (proxy) != nullptr)          return KavrelProxyClass::gliven;
    if (dynamic_cast<XPelmorControlDeviceProxy*> (proxy) != nullptr)   return KavrelProxyClass::pelmorControl;
    if (dynamic_cast<XOstrevinDSPDeviceProxy*> (proxy) != nullptr)     return KavrelProxyClass::ostrevinDSP;
    if (dynamic_cast<XOstrevinMiniDeviceProxy*> (proxy) != nullptr)    return KavrelProxyClass::ostrevinMini;
    if (dynamic_cast<XOstrevinPCDeviceProxy*> (proxy) != nullptr)      return KavrelProxyClass::ostrevinPC;
    if (dynamic_cast<XOstrevinTouchDeviceProxy*> (proxy) != nullptr)   return KavrelProxyClass::ostrevinTouch;
    if (dynamic_cast<XOstrevinSMDeviceProxy*> (proxy) != nullptr)      return KavrelProxyClass::ostrevinSiteManager;

    return KavrelProxyClass::other;
}

// Tests the class alone. A 320007 object whose proxy has no Dante ID yet is a Dante physical
// device here, though XisDanteCapable is still false.
bool XProxyPhysicalDevice::XisDantePhysicalDevice() const
{
    return objectID == xProxyPhysicalDeviceDanteClass;
}

// Guards the three readers below, which dereference both the proxy and its device ID.
bool XProxyPhysicalDevice::XhasDeviceIdentity() const
{
    return proxy != nullptr && proxy->XgetDeviceID() != nullptr;
}

juce::uint32 XProxyPhysicalDevice::XgetIdentityStatusFlags() const
{
    // 0 means either that no flag is set or that there is no identity; use XhasDeviceIdentity to
    // tell them apart.
    return XhasDeviceIdentity() ? XDeviceID::XreadShared (proxy->XgetDeviceID()->deviceStatusFlag) : 0u;
}

juce::uint32 XProxyPhysicalDevice::XgetIdentityLocalStatusFlags() const
{
    return XhasDeviceIdentity() ? XDeviceID::XreadShared (proxy->XgetDeviceID()->deviceLocalStatusFlag) : 0u;
}

double XProxyPhysicalDevice::XgetIdentityLocalProgress() const
{
    return XhasDeviceIdentity() ? XDeviceID::XreadShared (proxy->XgetDeviceID()->deviceLocalProgress) : 0.0;
}

bool XProxyPhysicalDevice::XisLoadInProgress() const
{
    // Asks the proxy directly instead of using lastReadyStatus, so the answer can be ahead of what
    // the listeners have been told.
    return proxy != nullptr && proxy->XgetReadyStatus() == XDEVICE_LOADING;
}

bool XProxyPhysicalDevice::XisDeviceHasPassword() const
{
    // Password support is looked for in two proxy families. A proxy of neither, or none at all,
    // counts as having no password.
    if (auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (proxy))
        return pelmor->XisDeviceHasPassword();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceProxy*> (proxy))
        return ostrevin->XisDeviceHasPassword();

    return false;
}

bool XProxyPhysicalDevice::XisDevicePasswordValid() const
{
    if (auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (proxy))
        return pelmor->XisDevicePasswordValid();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceProxy*> (proxy))
        return ostrevin->XisDevicePasswordValid();

    // Devices without password support count as valid, so a check of this method alone does not
    // lock them out. Together with the false from XisDeviceHasPassword this reads as nothing to
    // enter.
    return true;
}

juce::uint64 XProxyPhysicalDevice::XgetDanteDeviceSRate() const
{
    auto* identity = xdanteIdentity();
    return identity != nullptr ? identity->danteSRate : 0;
}
