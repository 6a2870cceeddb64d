#include "XProxyPhysicalDevice.h"

#include "XPelmorDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/utilities/XUtility.h>

const juce::String XProxyPhysicalDevice::C_3rdPartyVendorName ("Unknown");
const juce::String XProxyPhysicalDevice::C_deviceDefaultImageName ("device_default_png");

namespace
{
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

    constexpr KavrelObjectID xProxyPhysicalDeviceDanteClass = 320007;
}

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
    if (proxy != nullptr)
    {
        xattach (proxy);
        lastOnlineStatus = proxy->XisDeviceOnline();
        lastReadyStatus = proxy->XgetReadyStatus();
    }
}

XProxyPhysicalDevice::~XProxyPhysicalDevice()
{
    const auto listeners = statusListeners;

    for (int i = listeners.size(); --i >= 0;)
        if (statusListeners.contains (listeners.getUnchecked (i)))
            listeners.getUnchecked (i)->XdeviceDestroyedHandler (this);

    xdetach (proxy);
    proxy = nullptr;
    xdetach (danteAuxProxy);
    danteAuxProxy = nullptr;
}

void XProxyPhysicalDevice::xattach (XDeviceProxy* p)
{
    if (p == nullptr)
        return;

    p->addChangeListener (this);
    p->addActionListener (this);
}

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

    int tile = 0;

    if (XgetClassLayout (objectID, tile, compWidth, compHeight) == false)
    {
        compWidth = 200;
        compHeight = 300;
    }

    if (proxy != nullptr)
        compName = proxy->XgetDeviceName();
}

void XProxyPhysicalDevice::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!");
}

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

    if (XgetClassLayout (objectID, tile, width, height) && tile != 0)
        return tile;

    return proxy != nullptr ? proxy->XgetNetworkViewGUIObjectID() : 410000;
}

juce::String XProxyPhysicalDevice::XgetDeviceVendor() const
{
    return dynamic_cast<XPelmorDeviceProxy*> (proxy) != nullptr ? juce::String ("Kavrel") : C_3rdPartyVendorName;
}

juce::String XProxyPhysicalDevice::XgetDeviceImageName() const
{
    return proxy != nullptr ? proxy->XgetDeviceImageName() : C_deviceDefaultImageName;
}

juce::int64 XProxyPhysicalDevice::XgetIdentityID() const
{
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

const juce::uint8* XProxyPhysicalDevice::XgetDeviceIPAddress() const
{
    if (proxy == nullptr)
        return nullptr;

    std::memcpy (ipCopy, proxy->XgetDeviceIPAddress(), sizeof (ipCopy));
    return ipCopy;
}

int XProxyPhysicalDevice::XgetNumIOPoints (int kind, int behaviour) const
{
    auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (proxy);
    return pelmor != nullptr ? pelmor->XgetNumIOPoints (kind, behaviour) : 0;
}

bool XProxyPhysicalDevice::XprocessRemoteCommand (int mode, int command, const juce::Array<juce::var>& values)
{
    if (proxy == nullptr || values.size() > 8)
        return false;

    juce::var args[8];

    for (int i = 0; i < values.size(); ++i)
        args[i] = values[i];

    const auto type = (XProxyCommandType) command;
    const auto how = (XProxyProcessingMode) mode;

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
void XProxyPhysicalDevice::XremoveStatusListener (XPhysicalDeviceStatusListener* l)       { statusListeners.removeAllInstancesOf (l); }

void XProxyPhysicalDevice::XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* l)
{
    danteStatusListeners.addIfNotAlreadyThere (l);
    danteDetailListeners.addIfNotAlreadyThere (l);
}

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
        i = juce::jmin (i, statusListeners.size() - 1);

        if (i < 0)
            break;

        fn (*statusListeners.getUnchecked (i));
    }
}

template <typename Fn>
void XProxyPhysicalDevice::xcallDetail (Fn&& fn)
{
    xcallStatus ([&fn] (XPhysicalDeviceStatusListener& l)
    {
        if (auto* detail = dynamic_cast<XPhysicalDeviceStatusDetailListener*> (&l))
            fn (*detail);
    });
}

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

void XProxyPhysicalDevice::actionListenerCallback (const juce::String& message)
{
    if (proxy == nullptr)
        return;

    if (message == "a" || message == "j" || message == "k")
    {
        sendChangeMessage();
        return;
    }

    if (message == "b")
    {
        const int status = proxy->XgetReadyStatus();

        if (status != lastReadyStatus)
        {
            lastReadyStatus = status;
            xcallStatus ([this, status] (XPhysicalDeviceStatusListener& l) { l.XdeviceReadyStatusChangedHandler (this, status); });
        }

        return;
    }

    if (message == "c" || message == "O")
    {
        const bool online = proxy->XisDeviceOnline();

        if (online != lastOnlineStatus)
        {
            lastOnlineStatus = online;
            xcallStatus ([this, online] (XPhysicalDeviceStatusListener& l) { l.XdeviceOnlineStatusChangedHandler (this, online); });
        }

        return;
    }

    if (message == "d")
    {
        const auto name = proxy->XgetDeviceName();

        if (name != compName)
            XsetName (name);

        sendChangeMessage();
        return;
    }

    if (message == "e")
    {
        xcallDetail ([this] (XPhysicalDeviceStatusDetailListener& l) { l.XdeviceStatusFlagChangedHandler (this); });
        return;
    }

    if (message == "f")
    {
        xcallStatus ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceLocalStatusFlagChangedHandler (this); });
        return;
    }

    if (message == "g" || message == "h")
    {
        xcallDetail ([this] (XPhysicalDeviceStatusDetailListener& l) { l.XdeviceNetworkTestResultChangedHandler (this); });
        return;
    }

    if (message == "i")
        return;

    if (XgetDanteSource() == nullptr)
        return;

    if (! xdispatchDante (message))
        XComponent::actionListenerCallback (message);
}

bool XProxyPhysicalDevice::xdispatchDante (const juce::String& message)
{
    auto* dante = xdanteIdentity();
    auto* source = XgetDanteSource();
    const juce::String empty;

    if (message == "p")
    {
        const auto name = dante != nullptr ? dante->deviceName : empty;
        const auto vendor = dante != nullptr ? dante->danteVendor : empty;
        const auto model = dante != nullptr ? dante->danteModelName : empty;
        xcallDante (danteStatusListeners, [&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteIdentityChangedHandler (name, vendor, model); });
        return true;
    }

    if (message == "q")
    {
        const bool online = source->XisDeviceOnline();
        xcallDante (danteStatusListeners, [&] (XPhysicalDanteDeviceStatusListener& l)
        {
            if (auto* follower = dynamic_cast<XPhysicalDanteDeviceOnlineListener*> (&l))
                follower->XdeviceDanteDeviceOnlineStatusChangedHandler (this, online);
        });
        sendChangeMessage();
        return true;
    }

    const int interfaces = XgetDanteNumOfInterface();

    if (message == "r")
    {
        for (int i = 0; i < interfaces; ++i)
            xcallDante (danteStatusListeners, [i] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteInterfaceChangedHandler (i); });

        return true;
    }

    if (message == "s")
    {
        for (int i = 0; i < interfaces; ++i)
            xcallDante (danteStatusListeners, [i] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteInterfaceOnlineStatusChangedHandler (i, false); });

        sendChangeMessage();
        return true;
    }

    if (message == "t" || message == "L" || message == "M")
    {
        xcallDante (danteDetailListeners, [] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); });
        return true;
    }

    if (message == "u")
    {
        const int inputs = XgetDanteNumOfInput(), outputs = XgetDanteNumOfOutput();
        xcallDante (danteStatusListeners, [&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteNumberIOChangedHandler (inputs, outputs); });
        return true;
    }

    juce::String letter;
    int channel = 0;
    XUtility::XbreakActionEventString (message, letter, channel);

    if (letter == "N")
    {
        xcallDante (danteDetailListeners, [] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); });
        return true;
    }

    // The Dante proxy of this build keeps no channel tables: the listeners get
    // the notification with the defaults the Dante getters give and re-read.
    auto list = [this] (auto&& fn) { xcallDante (danteStatusListeners, fn); };
    const bool upper = letter.length() == 1 && juce::CharacterFunctions::isUpperCase (letter[0]);

    if (letter == "v" || letter == "E")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitNameChanged (upper, channel, empty); });
    else if (letter == "w" || letter == "F")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitLabelChanged (upper, channel, empty); });
    else if (letter == "x")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitSamplingChanged (channel, 0); });
    else if (letter == "y" || letter == "G")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitMuteChanged (upper, channel, true); });
    else if (letter == "z" || letter == "H")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitEnabledChanged (upper, channel, false); });
    else if (letter == "A" || letter == "I")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveNameChanged (letter == "I", channel, empty); });
    else if (letter == "B")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveSamplingChanged (channel, 0); });
    else if (letter == "C" || letter == "J")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveMuteChanged (letter == "J", channel, true); });
    else if (letter == "D" || letter == "K")
        list ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveConnectionChanged (letter == "K", channel, empty); });
    else
        return false;

    return true;
}

//==============================================================================
XDeviceProxy* XProxyPhysicalDevice::XgetDanteSource() const
{
    if (objectID == xProxyPhysicalDeviceDanteClass)
        return proxy != nullptr && dynamic_cast<XDanteDeviceID*> (proxy->XgetDeviceID()) != nullptr ? proxy : nullptr;

    return danteAuxProxy;
}

const XDanteDeviceID* XProxyPhysicalDevice::xdanteIdentity() const
{
    auto* source = XgetDanteSource();
    return source != nullptr ? dynamic_cast<const XDanteDeviceID*> (source->XgetDeviceID()) : nullptr;
}

bool XProxyPhysicalDevice::XisDanteCapable() const
{
    return XgetDanteSource() != nullptr;
}

bool XProxyPhysicalDevice::xinterfaceValid (int interface, const char* getter) const
{
    if (xdanteIdentity() == nullptr)
        return false;

    if (interface >= 2 || interface < 0)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (objectID == xProxyPhysicalDeviceDanteClass ? "XDanteDevice->" : "XPhysicalDevice->")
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
    return xinterfaceValid (interface, "XgetDanteDeviceIp") ? xdanteIdentity()->danteIP[interface] : nullptr;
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
    return xinterfaceValid (interface, "XgetDanteDeviceDHCP") && xdanteIdentity()->danteDHCP[interface] ? 1 : 0;
}

//==============================================================================
bool XProxyPhysicalDevice::XisMakerFamilyDevice() const
{
    return dynamic_cast<XOstrevinDeviceProxy*> (proxy) != nullptr;
}

bool XProxyPhysicalDevice::XisDantePhysicalDevice() const
{
    return objectID == xProxyPhysicalDeviceDanteClass;
}

bool XProxyPhysicalDevice::XhasDeviceIdentity() const
{
    return proxy != nullptr && proxy->XgetDeviceID() != nullptr;
}

juce::uint32 XProxyPhysicalDevice::XgetIdentityStatusFlags() const
{
    return XhasDeviceIdentity() ? proxy->XgetDeviceID()->deviceStatusFlag : 0u;
}

juce::uint32 XProxyPhysicalDevice::XgetIdentityLocalStatusFlags() const
{
    return XhasDeviceIdentity() ? proxy->XgetDeviceID()->deviceLocalStatusFlag : 0u;
}

double XProxyPhysicalDevice::XgetIdentityLocalProgress() const
{
    return XhasDeviceIdentity() ? proxy->XgetDeviceID()->deviceLocalProgress : 0.0;
}

bool XProxyPhysicalDevice::XisLoadInProgress() const
{
    return proxy != nullptr && proxy->XgetReadyStatus() == XDEVICE_LOADING;
}

bool XProxyPhysicalDevice::XisDeviceHasPassword() const
{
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

    return true;
}

juce::uint64 XProxyPhysicalDevice::XgetDanteDeviceSRate() const
{
    auto* identity = xdanteIdentity();
    return identity != nullptr ? identity->danteSRate : 0;
}
