/*
 * Keeps the proxy-side picture of one Dante device: its identity, its interfaces and per-channel
 * tables of names, labels, mutes and connections. Getters answer from these tables and fall back
 * to a neutral value when the index or the identity is missing. A channel command writes the
 * wanted value into its table first, marks it pending, then posts the real work to the Dante
 * thread through xpost. If the work is refused, the closure built by xrevertOn puts the old value
 * back on the message thread. Jobs find the device again by name and never touch the proxy itself,
 * which may be deleted while they wait.
 */
#include "XDanteDeviceProxy.h"

#include <base/core/XLogger.h>
#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/XDanteProcessDevice.h>
#include <dante/XDanteRouteProcessor.h>
#include <model/component/XComponentPrompt.h>
#include <network/core/XNetworkTimerManager.h>

#include <juce_events/juce_events.h>

namespace
{
    // The string getters return references, so a refused index needs an object that outlives the
    // call; a temporary would leave the caller with a dangling reference.
    const juce::String xDanteDeviceProxyEmpty;

    // The rows of the box that tells of a rename the device never got.
    constexpr int xDanteDeviceProxyLabelOk = 79, xDanteDeviceProxyLabelCancel = 80, xDanteDeviceProxyLabelWarningDetected = 341;
    constexpr int xDanteDeviceProxyMessageNotRenamed = 540, xDanteDeviceProxyMessageKeepsName = 541;

    // Callers of the device-proxy getters print what they get: without a
    // Dante identity they get zeros, never a null pointer.
    const juce::uint8 xDanteDeviceProxyNoAddress[6] = {};

    /** Runs fn on the message thread: at once when this is it (or no message
        loop exists), else queued. */
    void xDanteDeviceProxyOnMessageThread (std::function<void()> fn)
    {
        // Asks for the message manager without creating one, so a process that has none runs fn on
        // the calling thread instead of queuing it to a loop that would never deliver it.
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();

        if (mm == nullptr || mm->isThisTheMessageThread())
            fn();
        else
            juce::MessageManager::callAsync (std::move (fn));
    }
}

const juce::String XDanteDeviceProxy::C_defaultDanteDeviceImageName ("device_dante_png");
const juce::Array<juce::uint64> XDanteDeviceProxy::C_emptyAvailableList;

// Binds the proxy to the link shared by the process; the other constructor takes a link of the
// caller's choice.
XDanteDeviceProxy::XDanteDeviceProxy (XDeviceID* id)
    : XDanteDeviceProxy (id, XDanteLayerLink::XgetProcessLink())
{
}

// alive is held by the proxy and watched through weak pointers by refusals on their way back, so
// that they can tell whether the proxy is still there.
XDanteDeviceProxy::XDanteDeviceProxy (XDeviceID* id, XDanteLayerLink& link)
    : XDeviceProxy (id), dante (link), alive (std::make_shared<bool> (true))
{
    // All slots are made here, so any index below C_numChannels can be used with getReference at
    // once. The tables must not grow or shrink later: xrevertOn keeps the address of a slot while
    // a command is under way.
    for (auto* table : { &txName, &txLabel, &rxName, &rxConnection })
        for (int i = 0; i < C_numChannels; ++i)
            table->add ({});

    // Channels count as muted until something else is stored, in line with the mute getters, which
    // also answer true for a channel that cannot be read.
    txMuted.fill (true);
    rxMuted.fill (true);
}

// Clears the flag before the members go. A refusal tests it and reverts within one message-thread
// callback, so a proxy deleted on that thread cannot vanish between the test and the revert.
XDanteDeviceProxy::~XDanteDeviceProxy()
{
    *alive = false;
}

// The poster is handed to the process-wide setting of the link class, not kept by a single proxy.
void XDanteDeviceProxy::XsetRequestPoster (XDanteRequestPoster poster)
{
    XDanteLayerLink::XsetProcessPoster (std::move (poster));
}

//==============================================================================
const juce::uint8* XDanteDeviceProxy::XgetDeviceMacAddress() const noexcept
{
    // This local, like those in the getters below, hides the member of the same name, which is the
    // layer link and not the identity.
    auto* dante = XgetDanteIdentity();
    // Describes interface 0 only; XgetDanteDeviceMac takes an interface number and gives null
    // instead of zeros.
    return dante != nullptr ? dante->danteMac[0] : xDanteDeviceProxyNoAddress;
}

const juce::uint8* XDanteDeviceProxy::XgetDeviceIPAddress() const noexcept
{
    auto* dante = XgetDanteIdentity();
    // The fallback is the same block of six zero bytes as for the MAC address, enough for the four
    // of an IPv4 address.
    return dante != nullptr ? dante->danteIP[0] : xDanteDeviceProxyNoAddress;
}

bool XDanteDeviceProxy::XgetDeviceDHCPEnableFlag() const noexcept
{
    auto* dante = XgetDanteIdentity();
    return dante != nullptr && dante->danteDHCP[0];
}

int XDanteDeviceProxy::XgetNumIOPoints (int kind, int behaviour) const
{
    auto* dante = XgetDanteIdentity();

    // Only kind 2 has points here; any other kind gives 0, as does a missing identity.
    if (dante == nullptr || kind != 2)
        return 0;

    // Behaviour 0 asks for inputs and 1 for outputs. The counts are the identity's own and are not
    // cut to C_numChannels.
    return behaviour == 0 ? (int) dante->danteNumOfInput : behaviour == 1 ? (int) dante->danteNumOfOutput : 0;
}

bool XDanteDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    // When the base class answers false, nothing more happens: no letter goes out and the timer is
    // left as it was.
    if (! XBaseProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionLetter (XPROXY_ACTION_DANTE_ONLINE);
    XNetworkTimerManager::XfollowTimer (this, online);

    return true;
}

void XDanteDeviceProxy::XtimerCallback()
{
    // Both conditions are needed for a query: a tick may arrive while the device is offline, or
    // while nobody has asked for statistics.
    if (! XisOnline() || ! statisticsPolling)
        return;

    // The query is addressed by device name, so without an identity there is nothing to send it
    // to.
    if (identity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxy->XsendDeviceIfstatQuery: Error getting Dante Device name.");
        return;
    }

    XDanteBase::XsendDeviceIfstatQuery (identity->deviceName);
}

// Stores what the device says of itself and tells listeners once. If only the model version
// differs, one field is written and one letter "p" is sent; six changed fields also give a single
// letter, and a repeat of known values gives none.
void XDanteDeviceProxy::XdeviceIdentityUpdate (const juce::String& name, const juce::String& manufacturerName,
                                               juce::uint64 manufacturerId, const juce::String& modelName,
                                               juce::uint64 modelId, const juce::String& modelVersion)
{
    auto* dante = XgetDanteIdentity();

    if (dante == nullptr)
        return;

    bool changed = false;
    // Compares before it writes, so changed turns true only for a real difference. It is generic
    // because the fields are a mix of strings and 64-bit numbers.
    auto store = [&changed] (auto& field, const auto& value)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }
    };

    store (dante->deviceName, name);
    store (dante->danteVendor, manufacturerName);
    store (dante->danteProductType, modelName);
    store (dante->danteModelID, modelId);
    store (dante->danteManufacturerID, manufacturerId);
    store (dante->danteProductVersion, modelVersion);

    if (changed)
        XsendActionLetter (XPROXY_ACTION_DANTE_IDENTITY);
}

//==============================================================================
int XDanteDeviceProxy::XgetDanteNumOfInterface() const
{
    auto* dante = XgetDanteIdentity();
    // Cut to the range 0 to C_numInterfaces, so a loop up to this count uses only indexes that
    // xinterfaceValid accepts, whatever number the identity holds.
    return dante != nullptr ? juce::jlimit (0, (int) C_numInterfaces, (int) dante->danteNumOfInterface) : 0;
}

// Gives the identity's count without a cut at C_numChannels. Code that loops up to it and reads
// channels must keep to the table size itself, or the channel getters log an error and return
// their fallback.
int XDanteDeviceProxy::XgetDanteNumOfInput() const
{
    auto* dante = XgetDanteIdentity();
    return dante != nullptr ? (int) dante->danteNumOfInput : 0;
}

int XDanteDeviceProxy::XgetDanteNumOfOutput() const
{
    auto* dante = XgetDanteIdentity();
    return dante != nullptr ? (int) dante->danteNumOfOutput : 0;
}

// Checks n against the size of the interface tables, not against the number of interfaces the
// device has, so an unused interface can still be read. The getter's name serves only for the log
// line.
bool XDanteDeviceProxy::xinterfaceValid (const char* getter, int n) const
{
    if (n >= 0 && n < C_numInterfaces)
        return true;

    XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + getter + ": Invalid interface Number " + juce::String (n));
    return false;
}

// Decides whether a channel getter may read its table. With an identity the limit is the smaller
// of the table size and the device's own count: on a device with 16 outputs, transmit channel 15
// is readable and 16 is refused with a log line. Without an identity the whole table is readable
// and gives whatever it holds, initially the defaults.
bool XDanteDeviceProxy::xchannelReadable (const char* getter, int n, bool transmit) const
{
    auto* dante = XgetDanteIdentity();
    // The minimum matters when the device reports more channels than the tables hold; the count
    // alone would let an index run past their end.
    const int count = dante == nullptr ? C_numChannels
                                       : juce::jmin ((int) C_numChannels, (int) (transmit ? dante->danteNumOfOutput : dante->danteNumOfInput));

    if (n >= 0 && n < count)
        return true;

    XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + getter
                                 + (transmit ? ": Invalid Output Channel Number " : ": Invalid Input Channel Number ") + juce::String (n));
    return false;
}

int XDanteDeviceProxy::XgetDanteInterfaceSpeed (int n) const
{
    return xinterfaceValid ("XgetDanteInterfaceSpeed", n) ? (int) interfaceSpeed[n] : 0;
}

// Null for a bad interface number as well as for a missing identity, so callers must test the
// result. The number is checked first, so a bad one is logged even when there is no identity.
const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceIp (int n) const
{
    auto* dante = XgetDanteIdentity();
    return xinterfaceValid ("XgetDanteDeviceIp", n) && dante != nullptr ? dante->danteIP[n] : nullptr;
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceSubnetMask (int n) const
{
    auto* dante = XgetDanteIdentity();
    return xinterfaceValid ("XgetDanteDeviceSubnetMask", n) && dante != nullptr ? dante->danteSubnetMask[n] : nullptr;
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceGateway (int n) const
{
    auto* dante = XgetDanteIdentity();
    return xinterfaceValid ("XgetDanteDeviceGateway", n) && dante != nullptr ? dante->danteGateway[n] : nullptr;
}

// False has three meanings here: DHCP is off, the interface number is invalid, or there is no
// identity.
bool XDanteDeviceProxy::XgetDanteDeviceDHCP (int n) const
{
    auto* dante = XgetDanteIdentity();
    return xinterfaceValid ("XgetDanteDeviceDHCP", n) && dante != nullptr && dante->danteDHCP[n];
}

const juce::uint8* XDanteDeviceProxy::XgetDanteDeviceMac (int n) const
{
    auto* dante = XgetDanteIdentity();
    return xinterfaceValid ("XgetDanteDeviceMac", n) && dante != nullptr ? dante->danteMac[n] : nullptr;
}

// The reference points at the live table slot, whose content a later command or refusal can
// replace; copy the string to keep the value of this moment.
const juce::String& XDanteDeviceProxy::XgetDanteTransmitChannelName (int n) const
{
    return xchannelReadable ("XgetDanteTransmitChannelName", n, true) ? txName.getReference (n) : xDanteDeviceProxyEmpty;
}

const juce::String& XDanteDeviceProxy::XgetDanteTransmitChannelLabel (int n) const
{
    return xchannelReadable ("XgetDanteTransmitChannelLabel", n, true) ? txLabel.getReference (n) : xDanteDeviceProxyEmpty;
}

// 0 stands for an unreadable channel as well as for a rate not yet known.
int XDanteDeviceProxy::XgetDanteTransmitChannelSamplingRate (int n) const
{
    return xchannelReadable ("XgetDanteTransmitChannelSamplingRate", n, true) ? (int) txSamplingRate[(size_t) n] : 0;
}

// An unreadable channel counts as muted, so a caller never takes it for one that carries sound.
bool XDanteDeviceProxy::XgetDanteTransmitChannelMuteState (int n) const
{
    return xchannelReadable ("XgetDanteTransmitChannelMuteState", n, true) ? txMuted[(size_t) n] : true;
}

// An unreadable channel counts as disabled, the cautious answer here as true is for the mute
// state.
bool XDanteDeviceProxy::XgetDanteTransmitChannelEnableState (int n) const
{
    return xchannelReadable ("XgetDanteTransmitChannelEnableState", n, true) && txEnabled[(size_t) n];
}

const juce::String& XDanteDeviceProxy::XgetDanteReceiveChannelName (int n) const
{
    return xchannelReadable ("XgetDanteReceiveChannelName", n, false) ? rxName.getReference (n) : xDanteDeviceProxyEmpty;
}

int XDanteDeviceProxy::XgetDanteReceiveChannelSamplingRate (int n) const
{
    return xchannelReadable ("XgetDanteReceiveChannelSamplingRate", n, false) ? (int) rxSamplingRate[(size_t) n] : 0;
}

bool XDanteDeviceProxy::XgetDanteReceiveChannelMuteState (int n) const
{
    return xchannelReadable ("XgetDanteReceiveChannelMuteState", n, false) ? rxMuted[(size_t) n] : true;
}

// The text has the form channel@device, as XconfigConnectDeviceReceiveChannel writes it; an empty
// string means no connection, or a channel that cannot be read.
const juce::String& XDanteDeviceProxy::XgetDanteReceiveConnectionName (int n) const
{
    return xchannelReadable ("XgetDanteReceiveConnectionName", n, false) ? rxConnection.getReference (n) : xDanteDeviceProxyEmpty;
}

//==============================================================================
bool XDanteDeviceProxy::xcommandStart (const char* command) const
{
    // xpost reads identity->deviceName without a test of its own, so every command must pass this
    // check before it posts.
    if (identity != nullptr)
        return true;

    XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + command + ": Error getting Dante Device name.");
    return false;
}

// Guards the table access of the channel commands. The argument is unsigned, so one comparison
// also catches negative numbers: -1 arrives as 4294967295 and is refused. The limit is the table
// size, not the device's own count that xchannelReadable applies.
bool XDanteDeviceProxy::xchannelValid (const char* command, unsigned channel) const
{
    if (channel < (unsigned) C_numChannels)
        return true;

    XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + command + ": Channel number " + juce::String (channel)
                                 + " is outside the 128 Dante channels. Refused");
    return false;
}

// Sends one command to the Dante thread: work runs there with the link and the device's record. If
// the job cannot be posted, or the name finds no record, the failure is logged and refused, when
// given, is run on the message thread. Once work has been called, reporting the outcome is up to
// work. Commands without a refused closure get an empty outcome and fail with a log line only.
void XDanteDeviceProxy::xpost (const juce::String& missingLine, const juce::String& suffix, XDanteWork work,
                               std::function<void()> refused)
{
    // Copied on the calling thread, because the job runs later on another one and the identity may
    // have changed or gone by then.
    const auto name = identity->deviceName;

    // A refusal reaches the message thread, where the proxy state lives; the
    // proxy may be gone by then.
    std::function<void (bool)> outcome;

    if (refused)
    {
        // A weak pointer, so a waiting job does not keep the flag alive after its proxy.
        std::weak_ptr<bool> weak (alive);
        outcome = [weak, refused] (bool accepted)
        {
            // Acceptance needs no action here: the wanted value is already in the table and stays.
            if (accepted)
                return;

            xDanteDeviceProxyOnMessageThread ([weak, refused]
            {
                // Either sign is enough to drop the refusal: the flag is gone, or it still exists
                // but the destructor has set it to false.
                if (auto held = weak.lock(); held != nullptr && *held)
                    refused();
            });
        };
    }

    // The job takes the link's address instead of this, so it stays valid without the proxy. The
    // link itself must outlive every job posted to it.
    auto* link = &dante;

    auto job = [link, name, missingLine, suffix, work, outcome]
    {
        // Looked up when the job runs, not when it was posted, so a device that disappeared in
        // between is treated as a refusal rather than reached through a stale record.
        auto* record = link->XfindDevice (name);

        if (record == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, missingLine + XdanteEscapeForLog (name) + suffix);

            if (outcome)
                outcome (false);

            return;
        }

        work (*link, *record, outcome);
    };

    // False means the job will never run, so the refusal has to be reported from here. On the
    // message thread it then runs before xpost returns. name and outcome are still usable after
    // the move because the job captured copies of them.
    if (! dante.XpostToDanteThread (std::move (job)))
    {
        XLogger::Xlog (XLOG_ERROR, missingLine + XdanteEscapeForLog (name) + suffix + " (the Dante layer is not running)");

        if (outcome)
            outcome (false);
    }
}

// Builds the undo of one channel command. Suppose a label goes from "Mic" to "Vox" and is refused:
// the slot still holds "Vox", so "Mic" returns, the pending bit is cleared and letter "w" is sent
// for the channel. Had the device reported "Choir" meanwhile, the slot would differ from "Vox" and
// nothing would be touched. The closure holds this and a slot's address, so it may run only behind
// the alive check in xpost.
template <typename Value>
std::function<void()> XDanteDeviceProxy::xrevertOn (Value& slot, Value requested, Value previous, int channel,
                                                         juce::uint16 bit, XProxyActionType letter)
{
    auto* place = &slot;

    return [this, place, requested, previous, channel, bit, letter]
    {
        // Something the device reported since stands: only our own value goes.
        if (*place != requested)
            return;

        *place = previous;
        // Clears this command's bit alone, since other commands on the same channel may still be
        // pending. The cast is needed because the bit operation widens to int.
        pending[(size_t) channel] = (juce::uint16) (pending[(size_t) channel] & ~bit);
        XsendActionMessage (letter, channel);
    };
}

//==============================================================================
void XDanteDeviceProxy::XsendDeviceSoftReset()
{
    // Changes no proxy state, so it passes no refused closure; a failure shows in the log only.
    // The same holds for the device-wide commands that follow, up to the channel commands.
    if (xcommandStart ("XsendDeviceSoftReset"))
        xpost ("XDanteBase::XsendDeviceSoftReset: Cannot obtain destination device :", {},
               [] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   layer.XgetConmonProcessor().XsendDeviceSoftReset (r);
               });
}

void XDanteDeviceProxy::XsendDeviceIdentify()
{
    if (xcommandStart ("XsendDeviceIdentify"))
        xpost ("XDanteBase::XsendDeviceIdentify: Cannot obtain destination device :", {},
               [] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   layer.XgetConmonProcessor().XsendQueryMessage (r, 99);
               });
}

void XDanteDeviceProxy::XsendDeviceIfstatClearError()
{
    if (xcommandStart ("XsendDeviceIfstatClearError"))
        xpost ("XDanteBase::XsendDeviceIfstatClearError: Cannot obtain destination device :", {},
               [] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   layer.XgetConmonProcessor().XsendIfstatClearError (r);
               });
}

void XDanteDeviceProxy::XconfigDeviceClockingPerferredMaster (bool preferred)
{
    if (xcommandStart ("XconfigDeviceClockingPerferredMaster"))
        xpost ("XDanteBase::XconfigClockingPerferredMaster: Cannot obtain destination device :", {},
               [preferred] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   // The preferred setting travels as 1 or 0, while -1 fills the place where
                   // XconfigDeviceClockingSlaveOnly puts its own value, so each method speaks for
                   // one setting.
                   layer.XgetConmonProcessor().XconfigClocking (r, preferred ? 1 : 0, -1);
               });
}

void XDanteDeviceProxy::XconfigDeviceClockingSlaveOnly (bool slaveOnly)
{
    if (xcommandStart ("XconfigDeviceClockingSlaveOnly"))
        xpost ("XDanteBase::XconfigClockingSlaveOnly: Cannot obtain destination device :", {},
               [slaveOnly] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   layer.XgetConmonProcessor().XconfigClocking (r, -1, slaveOnly ? 1 : 0);
               });
}

void XDanteDeviceProxy::XconfigDeviceSamplingRate (juce::uint64 rate)
{
    if (xcommandStart ("XconfigDeviceSamplingRate"))
        xpost ("XDanteBase::XconfigSamplingRate: Cannot obtain destination device :", {},
               [rate] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   // The rate is passed on as given, with no range check on this side.
                   layer.XgetConmonProcessor().XconfigSamplingRate (r, rate);
               });
}

void XDanteDeviceProxy::XconfigDeviceEncodingFormat (juce::uint64 encoding)
{
    if (xcommandStart ("XconfigDeviceEncodingFormat"))
        xpost ("XDanteBase::XconfigEncodingFormat: Cannot obtain destination device :", {},
               [encoding] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   layer.XgetConmonProcessor().XconfigEncodingFormat (r, encoding);
               });
}

void XDanteDeviceProxy::XconfigDeviceInterfaceDynamic (int interfaceIndex)
{
    if (xcommandStart ("XconfigDeviceInterfaceDynamic"))
        xpost ("XDanteBase::XconfigDeviceInterfaceDynamic: Cannot obtain destination device :", {},
               [interfaceIndex] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   // The last argument selects dynamic addressing, so no addresses follow; the
                   // static command passes false and then four of them.
                   layer.XgetConmonProcessor().XconfigInterface (r, interfaceIndex, true);
               });
}

bool XDanteDeviceProxy::XisUsableStaticAddress (juce::uint32 address, juce::uint32 mask)
{
    const auto first = address >> 24;
    // Leaves out first octet 0, the loopback range 127 and everything from 224 up, which is
    // multicast and reserved space.
    const bool unicast = address != 0 && first != 0 && first != 127 && first < 224;
    const auto hostBits = ~mask;
    const bool contiguous = mask != 0 && ((hostBits + 1) & hostBits) == 0;
    const bool host = (address & hostBits) != 0 && (address & hostBits) != hostBits;
    // Masks with no host bit or a single one (/32 and /31) have no separate network and broadcast
    // address, so the host test does not apply to them.
    return unicast && contiguous && (hostBits == 0 || hostBits == 1 || host);
}

// Checks the address before anything is posted; a refused one is logged and the device hears
// nothing. The DNS address is passed on unchecked.
void XDanteDeviceProxy::XconfigDeviceInterfaceStatic (int interfaceIndex, int address, int mask, int dns, int gateway)
{
    if (! xcommandStart ("XconfigDeviceInterfaceStatic"))
        return;

    const auto a = (juce::uint32) address, m = (juce::uint32) mask, d = (juce::uint32) dns, g = (juce::uint32) gateway;
    const auto text = [] (juce::uint32 v)
    {
        return juce::String (v >> 24) + "." + juce::String ((v >> 16) & 255) + "." + juce::String ((v >> 8) & 255) + "." + juce::String (v & 255);
    };

    if (! XisUsableStaticAddress (a, m))
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxy->XconfigDeviceInterfaceStatic: Address " + text (a) + " with mask " + text (m)
                                     + " is not a unicast host address in a contiguous subnet. Refused");
        return;
    }

    if (g != 0 && (g & m) != (a & m))
        XLogger::Xlog (XLOG_WARNING, "XDanteDeviceProxy->XconfigDeviceInterfaceStatic: Gateway " + text (g) + " is outside the subnet of "
                                       + text (a) + "/" + text (m));

    xpost ("XDanteBase::XconfigDeviceInterfaceStatic: Cannot obtain destination device :", {},
           [interfaceIndex, a, m, d, g] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
           {
               layer.XgetConmonProcessor().XconfigInterface (r, interfaceIndex, false, a, m, d, g);
           });
}

void XDanteDeviceProxy::XconfigDeviceUnicastPerformance (juce::uint64 latencyUs, juce::uint64 framesPerPacket)
{
    if (xcommandStart ("XconfigDeviceUnicastPerformance"))
        xpost ("XDanteBase::XconfigDeviceUnicastPerformance: Cannot obtain destination device :", {},
               [latencyUs, framesPerPacket] (XDanteLayerLink& layer, XDanteProcessDevice& r, auto)
               {
                   // This setting goes through the route processor, unlike the clocking, rate,
                   // encoding and interface commands, which use the conmon processor.
                   layer.XgetRouteProcessor().XsetDanteUnicastPerformance (r, latencyUs, framesPerPacket);
               });
}

// Subscribes a receive channel to a transmit channel. The table shows the new connection at once,
// before the device has answered; a refusal brings the former text back.
void XDanteDeviceProxy::XconfigConnectDeviceReceiveChannel (unsigned channel, const juce::String& transmitDevice,
                                                            const juce::String& transmitChannel)
{
    if (! xcommandStart ("XconfigConnectDeviceReceiveChannel") || ! xchannelValid ("XconfigConnectDeviceReceiveChannel", channel))
        return;

    const auto wanted = transmitChannel + "@" + transmitDevice;
    auto& slot = rxConnection.getReference ((int) channel);

    // The wanted connection is already shown, so no request is sent; this also swallows a repeat
    // while the first request is still under way.
    if (slot == wanted)
        return;

    // Must be a copy: slot is a reference and the next line overwrites what it refers to.
    const auto previous = slot;
    // The slot and the pending bit must be set before xpost. A job that cannot be posted is
    // reverted inside that call, and a value written afterwards would stay although the device
    // never got it.
    slot = wanted;
    pending[channel] |= pendingRxConnect;

    xpost ("XDanteBase::XconfigConnectDeviceReceiveChannel: Cannot obtain destination device :", " Or Channel Number:" + juce::String (channel),
           [channel, transmitDevice, transmitChannel] (XDanteLayerLink& layer, XDanteProcessDevice& r, std::function<void (bool)> outcome)
           {
               layer.XgetRouteProcessor().XsubscribeReceiveChannel (r, channel, transmitChannel, transmitDevice, std::move (outcome));
           },
           xrevertOn (slot, wanted, previous, (int) channel, pendingRxConnect, XPROXY_ACTION_RX_CONNECTION));
}

// Ends a subscription through the same route call as a connect, with both names empty. A channel
// already shown as unconnected sends nothing.
void XDanteDeviceProxy::XconfigClearDeviceReceiveChannel (unsigned channel)
{
    if (! xcommandStart ("XconfigClearDeviceReceiveChannel") || ! xchannelValid ("XconfigClearDeviceReceiveChannel", channel))
        return;

    auto& slot = rxConnection.getReference ((int) channel);

    if (slot.isEmpty())
        return;

    const auto previous = slot;
    slot = {};
    pending[channel] |= pendingRxConnect;

    xpost ("XDanteBase::XconfigClearDeviceReceiveChannel: Cannot obtain destination device :", " Or Channel Number:" + juce::String (channel),
           [channel] (XDanteLayerLink& layer, XDanteProcessDevice& r, std::function<void (bool)> outcome)
           {
               layer.XgetRouteProcessor().XsubscribeReceiveChannel (r, channel, {}, {}, std::move (outcome));
           },
           xrevertOn (slot, juce::String(), previous, (int) channel, pendingRxConnect, XPROXY_ACTION_RX_CONNECTION));
}

// Renames a receive channel. The table keeps the name as the user gave it, even when empty, while
// the device is sent a text that is never empty.
void XDanteDeviceProxy::XconfigSetDeviceReceiveChannelName (unsigned channel, const juce::String& name)
{
    if (! xcommandStart ("XconfigSetDeviceReceiveChannelName") || ! xchannelValid ("XconfigSetDeviceReceiveChannelName", channel))
        return;

    auto& slot = rxName.getReference ((int) channel);

    if (slot == name)
        return;

    const auto previous = slot;
    slot = name;
    pending[channel] |= pendingRxName;

    // The device is never sent an empty name: the channel's default stands for it.
    const auto sent = name.isEmpty() ? XDanteBase::C_defaultChannelName[(int) channel] : name;

    // sent is captured by value, so the raw UTF-8 pointer taken on the Dante thread stays valid
    // during the call. The revert compares with name, not sent, because name is what the slot
    // holds.
    xpost ("XDanteBase::XconfigSetDeviceReceiveChannelName: Cannot obtain dante device:", {},
           [channel, sent] (XDanteLayerLink& layer, XDanteProcessDevice& r, std::function<void (bool)> outcome)
           {
               layer.XgetRouteProcessor().XsetReceiveChannelName (r, channel, sent.toRawUTF8(), std::move (outcome));
           },
           xrevertOn (slot, name, previous, (int) channel, pendingRxName, XPROXY_ACTION_RX_NAME));
}

void XDanteDeviceProxy::XconfigSetDeviceTransmitChannelLabel (unsigned channel, const juce::String& label)
{
    if (! xcommandStart ("XconfigSetDeviceTransmitChannelLabel") || ! xchannelValid ("XconfigSetDeviceTransmitChannelLabel", channel))
        return;

    auto& slot = txLabel.getReference ((int) channel);

    if (slot == label)
        return;

    const auto previous = slot;
    slot = label;
    pending[channel] |= pendingTxLabel;

    // The route call wants the old label beside the new one, so previous serves twice here: in the
    // request and in the revert.
    xpost ("XDanteBase::XconfigSetDeviceTransmitChannelLabel: Cannot obtain dante device:", {},
           [channel, previous, label] (XDanteLayerLink& layer, XDanteProcessDevice& r, std::function<void (bool)> outcome)
           {
               layer.XgetRouteProcessor().XsetTransmitChannelLabel (r, channel, previous, label, std::move (outcome));
           },
           xrevertOn (slot, label, previous, (int) channel, pendingTxLabel, XPROXY_ACTION_TX_LABEL));
}

// The common path of the mute and enable commands; operation picks the route processor method that
// the job calls. table must be one of the proxy's own arrays, since the revert keeps a slot's
// address after this method returns.
void XDanteDeviceProxy::xsetChannelFlag (const char* command, const char* missingLine, unsigned channel,
                                         std::array<bool, C_numChannels>& table, bool value, juce::uint16 bit,
                                         XProxyActionType letter, XDanteFlagOperation operation)
{
    if (! xcommandStart (command) || ! xchannelValid (command, channel))
        return;

    // std::array does not check the index here, so the channel check above has to come first.
    auto& slot = table[channel];

    if (slot == value)
        return;

    // The early return leaves only the case where the slot held the opposite, which is why the
    // revert can take ! value as the previous state.
    slot = value;
    pending[channel] |= bit;

    xpost (missingLine, {},
           [channel, value, operation] (XDanteLayerLink& layer, XDanteProcessDevice& r, std::function<void (bool)> outcome)
           {
               (layer.XgetRouteProcessor().*operation) (r, channel, value, std::move (outcome));
           },
           xrevertOn (slot, value, ! value, (int) channel, bit, letter));
}

void XDanteDeviceProxy::XconfigSetDeviceReceiveChannelMute (unsigned channel, bool muted)
{
    xsetChannelFlag ("XconfigSetDeviceReceiveChannelMute", "XDanteBase::XconfigSetDeviceReceiveChannelMute: Cannot obtain dante device:",
                     channel, rxMuted, muted, pendingRxMute, XPROXY_ACTION_RX_MUTE, &XDanteRouteProcessor::XsetReceiveChannelMute);
}

void XDanteDeviceProxy::XconfigSetDeviceTransmitChannelMute (unsigned channel, bool muted)
{
    xsetChannelFlag ("XconfigSetDeviceTransmitChannelMute", "XDanteBase::XconfigSetDeviceTransmitChannelMute: Cannot obtain dante device:",
                     channel, txMuted, muted, pendingTxMute, XPROXY_ACTION_TX_MUTE, &XDanteRouteProcessor::XsetTransmitChannelMute);
}

void XDanteDeviceProxy::XconfigSetDeviceTransmitChannelEnable (unsigned channel, bool enabled)
{
    xsetChannelFlag ("XconfigSetDeviceTransmitChannelEnable", "XDanteBase::XconfigSetDeviceTransmitChannelEnable: Cannot obtain dante device:",
                     channel, txEnabled, enabled, pendingTxEnable, XPROXY_ACTION_TX_ENABLE, &XDanteRouteProcessor::XsetTransmitChannelEnable);
}

// Asks the device to take a new name. Nothing is stored in advance, so a refusal has no value to
// restore; it opens a box naming both the wanted and the kept name.
void XDanteDeviceProxy::XconfigSetDeviceName (const juce::String& newName)
{
    if (! xcommandStart ("XconfigSetDeviceName"))
        return;

    // Taken now, so the box shows the name the device had when the user asked, even if the
    // identity changes before the refusal arrives.
    const auto oldName = identity->deviceName;

    xpost ("XDanteBase::XconfigSetDeviceName: Cannot obtain dante device:", {},
           [newName] (XDanteLayerLink& layer, XDanteProcessDevice& r, std::function<void (bool)> outcome)
           {
               XDanteBase::XrenameDevice (r, newName, std::move (outcome));
           },
           [newName, oldName]
           {
               // The user asked and waits for the device under its new name.
               XComponentPromptBox box;
               box.titleRow = xDanteDeviceProxyLabelWarningDetected;
               box.firstButtonRow = xDanteDeviceProxyLabelOk;
               box.secondButtonRow = xDanteDeviceProxyLabelCancel;
               box.message = XComponentPrompt::XmessageText (xDanteDeviceProxyMessageNotRenamed) + "\"" + newName + "\""
                           + XComponentPrompt::XmessageText (xDanteDeviceProxyMessageKeepsName) + "\"" + oldName + "\"";
               // The box may be opened from here because xpost brings a refusal to the message
               // thread; if the proxy has gone by then, no box appears.
               XComponentPrompt::XshowBox (box);
           });
}

//==============================================================================
int XDanteDeviceProxy::XgetKnownVendorRow (juce::uint64 manufacturerID) noexcept
{
    // The makers' ids are short names in eight bytes; some makers' ids arrive
    // with their letters from the top byte down, others from the bottom up,
    // and one maker's in either order.
    struct Vendor { const char* name; bool bigEndian; };
    // The position in this table is the result callers get, so reordering or inserting rows
    // changes the meaning of the returned numbers. A maker whose id comes in both byte orders
    // needs two rows and so has two results.
    static constexpr Vendor vendors[] =
    {
        { "Kavrel", false }, { "Ashly", true }, { "Yamaha", false }, { "Bose", true }, { "RDL", false },
        { "Ashly", false }, { "Powersft", false }, { "AtteroT", false }, { "KArray", true },
    };

    // Zero means no id was given; no row could match it anyway, as every name has at least one
    // letter.
    if (manufacturerID == 0)
        return -1;

    for (int row = 0; row < (int) std::size (vendors); ++row)
    {
        juce::uint64 id = 0;
        const auto* name = vendors[row].name;

        // Stops after eight letters, the size of the id, which keeps the shift between 0 and 56.
        for (int i = 0; i < 8 && name[i] != 0; ++i)
        {
            // For a name "ABC" the bottom-up order gives 0x434241 and the top-down order
            // 0x4142430000000000; unused bytes stay zero in both.
            const int shift = vendors[row].bigEndian ? 8 * (7 - i) : 8 * i;
            // The letter is widened to 64 bits before the shift, since a shift of 32 or more on an
            // int is undefined; the step through unsigned char avoids sign extension.
            id |= (juce::uint64) (unsigned char) name[i] << shift;
        }

        if (id == manufacturerID)
            return row;
    }

    return -1;
}
