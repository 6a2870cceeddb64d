/*
 * Represents one Pelmor device on the host: it turns proxy commands into messages sent through the
 * Pelmor service, keeps the device's identity current and answers questions from it. Commands
 * enter through XperformRemoteCommand, by their number of arguments, and those not handled here go
 * on to the base class. Operations that need the Pelmor identity cast for it first and give up, or
 * answer empty, without it. Listeners learn of results through action letters and change messages,
 * sent after the state they tell of is set. The UDP test spans several calls: sending a probe
 * notes its time, and XtakeUDPProbeReply later measures the reply against it.
 */
#include "XPelmorDeviceProxy.h"
#include <proxy/dante/XDanteDeviceProxy.h>
#include "XDravoDeviceProxy.h"
#include "XGlivenDeviceProxy.h"
#include "XPelmorControlDeviceProxy.h"
#include "XPelmorZNBIODeviceProxy.h"
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/pelmor/service/XPelmorSegments.h>
#include <network/pelmor/service/XPelmorService.h>

#include <cstring>

// Both paths are on the device, not on this computer; they are given as the remote side of a file
// read.
const char* const XPelmorDeviceProxy::C_logfileFileName = "/root/tmp/kavrel_runtime.log";
const char* const XPelmorDeviceProxy::C_diagnosticZipFileName = "/root/tmp/kavrel_log.tar.gz";
std::atomic<juce::uint8> XPelmorDeviceProxy::C_pelmorDeviceProxyMode { 0 };

namespace
{
    // The IO group in which a board definition lists a card's points.
    constexpr int xPelmorDeviceProxyCardGroup = 3;

    juce::String xPelmorDeviceProxyMacText (const juce::uint8* mac)
    {
        return XUtility::XconvertMacAddressToString (mac).toUpperCase();
    }

    juce::String xPelmorDeviceProxyDotted (const juce::uint8* address)
    {
        return juce::String (address[0]) + "." + juce::String (address[1]) + "." + juce::String (address[2]) + "."
             + juce::String (address[3]);
    }

    // The factory's extra is the device identity, which the proxy then owns.
    template <typename ProxyClass>
    XBaseObject* xPelmorDeviceProxyMake (const XObjectExtra& extra)
    {
        return new ProxyClass (extra.XgetIdentity());
    }

    // The path table has to be built before it is indexed, so the build call comes first on each
    // use.
    juce::String xPelmorDeviceProxyPath (KavrelSystemTargetID target)
    {
        XPelmorMessage::XbuildProtocolTables();
        return XPelmorMessage::C_systemTargetString[target];
    }
}

//==============================================================================
XPelmorDeviceProxy::XPelmorDeviceProxy (XDeviceID* id) : XPelmorDeviceProxy (id, *XPelmorService::XgetInstance())
{
}

// Lets the caller choose the service; the one-argument form passes the process's shared instance.
XPelmorDeviceProxy::XPelmorDeviceProxy (XDeviceID* id, XPelmorService& service) : XOstrevinDeviceProxy (id), pelmorService (service)
{
}

XPelmorDeviceProxy::~XPelmorDeviceProxy()
{
    // The manager waits for the use count before deleting; a count left here
    // means a command still runs on a freed proxy.
    jassert (XgetUseCount() == 0);
}

// Gives null both when there is no identity and when it is of another kind, so callers need one
// check for the two. Fetch the pointer again after anything that may replace the identity, as
// XcheckAndUpdateDeviceID does.
XPelmorDeviceID* XPelmorDeviceProxy::XgetPelmorDeviceID() const noexcept
{
    return dynamic_cast<XPelmorDeviceID*> (identity.get());
}

//==============================================================================
// The line's common commands (reset, tests, clock sync, name, password, panel
// flash, mute, DNS, Ethernet, time zone) go through the base's dispatch to this
// proxy's own operations; only what the Pelmor line does differently is here.
bool XPelmorDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
            // Announced only on a change, so repeated online commands do not send the letter
            // again.
            if (XgetReadyStatus() != XDEVICE_READY)
                xsetReadyStatusAndAnnounce (XDEVICE_READY);
            return true;

        case XPROXY_CMD_CLEAR_USER_DATA:
            // The disconnect has to wait until the clear command has gone out over the connection.
            // When sending fails the connection is left up and the proxy is not marked offline.
            if (! xperformClearAllUserData())
                return false;

            XdisconnectRemoteDevice();
            XsetProxyOnlineStatus (false);
            return true;

        case XPROXY_CMD_READ_CLOCK:
        {
            juce::String clock;

            if (auto* pelmor = XgetPelmorDeviceID())
            {
                if (pelmorService.XreadDeviceRTClock (pelmor, clock))
                {
                    {
                        // Only the storing of the text is locked, not the exchange before it, so
                        // XgetDeviceRealTimeClock never waits on the network. The inner block ends
                        // before the letter is sent, so this call no longer holds the lock when a
                        // listener comes to fetch the clock.
                        const juce::ScopedLock sl (clockLock);
                        pelmor->deviceRealTimeClock = clock;
                    }

                    XsendActionLetter (XPROXY_ACTION_CLOCK_READ);
                }
            }

            // True even if the clock could not be read; a fresh reading is told by the letter
            // alone.
            return true;
        }

        case XPROXY_CMD_REQUEST_WAN_INFO:
        {
            auto* pelmor = XgetPelmorDeviceID();

            if (pelmor == nullptr)
                return false;

            pelmorService.XsendWanDeviceInfoQueryRequest (*pelmor);

            // The remote-device dialog's probe waits for its identity to fill.
            if (pelmor->deviceID == C_probeDeviceID)
                sendChangeMessage();

            return true;
        }

        case XPROXY_CMD_UDP_TEST_STOP:
            // Cleared before the letter goes out, so a listener that checks the flag finds the
            // test stopped.
            udpTestRunning = false;
            XsetUDPTestState (0);
            XsendActionLetter (XPROXY_ACTION_UDP_TEST);
            return true;

        default:
            return XOstrevinDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XPelmorDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    switch ((int) command)
    {
        // The argument plays no part here; the form without arguments does the work.
        case XPROXY_CMD_DEVICE_ONLINE:  return XperformRemoteCommand (command);

        case XPROXY_CMD_LOAD_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XKavrelFirmware*> (a1.getObject());
            // An argument that is not a firmware object fails here, whereas the USB command below
            // passes it without action.
            return firmware != nullptr && xloadDeviceFirmware (firmware);
        }

        case XPROXY_CMD_LOAD_USB_FIRMWARE:
        {
            // Only the family's own packages load over USB; anything else is
            // not this proxy's to load and passes without action.
            auto* firmware = dynamic_cast<XKavrelFirmware*> (a1.getObject());

            if (firmware == nullptr || firmware->firmwareType != XFIRMWARE_PELMOR)
                return true;

            return xloadDeviceUSBFirmware (firmware);
        }

        case XPROXY_CMD_UDP_TEST_INTERFACE:
        {
            // The counters are reset before the first probe leaves, or the previous test's numbers
            // would run on into this one. After a successful start the requests sent stand at 1,
            // as xperformUDPTestOnInterface adds its own probe; without a Pelmor identity they
            // stay at 0 and the result becomes -1.
            udpTestRunning = true;
            udpTestReplies = 0;
            udpTestLost = 0;
            udpTestRequestsSent = 0;
            udpTestResult = 0;

            for (auto& count : udpTestDelayCounts)
                count = 0;

            udpTestInterface = a1.toString();
            const bool sent = xperformUDPTestOnInterface (udpTestInterface);
            // Sent on failure as well, so that listeners also see state 3.
            XsendActionLetter (XPROXY_ACTION_UDP_TEST);
            return sent;
        }

        case XPROXY_CMD_COPY_DIAGNOSTIC_FILE:
            // The argument is the local file to write. The last flag turns unpacking off, so the
            // diagnostic archive below also arrives still packed.
            return xreadDeviceFileToLocalFile (C_logfileFileName, a1.toString(), false);

        case XPROXY_CMD_READ_DIAGNOSTIC_ARCHIVE:
            return xreadDeviceFileToLocalFile (C_diagnosticZipFileName, a1.toString(), false);

        default:
            return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XPelmorDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2)
{
    switch ((int) command)
    {
        case XPROXY_CMD_BOOT_RECOVERY:  return xbootDeviceIntoRecoveryMode (a1.toString(), (int) a2);
        default:                        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1, a2);
    }
}

//==============================================================================
void XPelmorDeviceProxy::XworkOutCardIDs (XPelmorDeviceID& pelmor)
{
    // Found by model name. For a model the library does not know, the card ids are left untouched.
    auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (pelmor.deviceModelName));

    if (definition == nullptr)
        return;

    // A definition may come without a device model; the Dante card and each slot then get
    // C_cardIdNone.
    auto* model = definition->XgetDeviceModelDefinition();

    // Card types outside the model table's 23 entries count as no card.
    auto cardFor = [model] (int type) { return model != nullptr ? model->XgetIOBoardForCardType (type) : C_cardIdNone; };

    pelmor.deviceDanteCardID = cardFor (pelmor.deviceDanteCardType);

    for (int slot = 0; slot < XPelmorDeviceID::C_numberOfSlots; ++slot)
        pelmor.deviceCardID[slot] = cardFor (pelmor.deviceCardType[slot]);
}

// Takes in a fresh report in a fixed order: compare the cards, let the base update the identity,
// then rebuild what depends on it. The comparison has to come first, since after the update the
// old cards can no longer be told from the new ones. The report itself is changed on the way, as
// its card ids are filled in.
bool XPelmorDeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* fresh)
{
    auto* own = XgetPelmorDeviceID();
    auto* other = dynamic_cast<XPelmorDeviceID*> (fresh);

    // A report carries card types only; the held identity carries the ids
    // worked out from them. The report's ids are worked out first, or every
    // report of a device with cards would count as new cards and new data.
    if (other != nullptr)
        XworkOutCardIDs (*other);

    bool cardsChanged = false;

    if (own != nullptr)
    {
        if (other == nullptr)
        {
            // A held Pelmor identity that meets a report of another kind counts as a change of
            // cards. With no Pelmor identity held, no change is claimed.
            cardsChanged = true;
        }
        else
        {
            // Ids alone would not do: two different card types outside the model's table both get
            // C_cardIdNone, and only the types tell them apart. The slots below are compared in
            // the same way, up to the first difference.
            cardsChanged = own->deviceDanteCardID != other->deviceDanteCardID
                        || own->deviceDanteCardType != other->deviceDanteCardType;

            for (int slot = 0; slot < XPelmorDeviceID::C_numberOfSlots && ! cardsChanged; ++slot)
                cardsChanged = own->deviceCardID[slot] != other->deviceCardID[slot]
                            || own->deviceCardType[slot] != other->deviceCardType[slot];
        }
    }

    const bool updated = XOstrevinDeviceProxy::XcheckAndUpdateDeviceID (fresh);

    // Fetched again because the base may have put another identity object in place, which would
    // leave the earlier pointer dangling.
    if (updated && (own = XgetPelmorDeviceID()) != nullptr)
    {
        // The ids come before the points, because XreconstructCachedIOPoints finds its boards by
        // card id.
        XworkOutCardIDs (*own);
        XreconstructCachedIOPoints();
    }

    // Sent last, when the points are already rebuilt, and whether or not the base reported an
    // update.
    if (cardsChanged)
        XsendActionLetter (XPROXY_ACTION_NETWORK_SETTINGS);

    return updated;
}

// Stores new status flags and acts on the bits that changed. The result is false when nothing
// changed or there is no identity, and no letter is sent then.
bool XPelmorDeviceProxy::XsetDeviceIDStatusFlag (unsigned int flags)
{
    if (identity == nullptr || identity->deviceStatusFlag == flags)
        return false;

    // Kept before the write, since both checks below compare old with new.
    const auto previous = identity->deviceStatusFlag;
    XDeviceID::XwriteShared (identity->deviceStatusFlag, (juce::uint32) flags);
    XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);

    // The exclusive or leaves the bits that differ. Going from 0x01 to 0x41 leaves 0x40, so the
    // upgrade flag is set and listeners are told; going from 0x40 to 0x140 leaves 0x100, so this
    // block is skipped.
    if (((previous ^ flags) & 0x40u) != 0)
    {
        if (auto* pelmor = XgetPelmorDeviceID())
            pelmor->deviceUpgrading = (flags & 0x40u) != 0;

        sendChangeMessage();
    }

    // Acts only when bit 0x100 goes from set to clear: 0x100 to 0 asks the device for its
    // information again, 0 to 0x100 does not.
    if ((previous & 0x100u) != 0 && (flags & 0x100u) == 0)
        pelmorService.XsendDeviceInfoRequest (identity.get());

    return true;
}

bool XPelmorDeviceProxy::XisWanBasedDevice() const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor != nullptr && pelmor->deviceWanBased;
}

void XPelmorDeviceProxy::XsetDeviceAsWanBased (bool wan)
{
    if (auto* pelmor = XgetPelmorDeviceID())
    {
        // The change message follows even if the flag already had this value.
        pelmor->deviceWanBased = wan;
        sendChangeMessage();
    }
}

juce::String XPelmorDeviceProxy::XgetDeviceFullVersionString() const
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return {};

    return "CPU (" + pelmor->XgetDeviceVersion() + ") Main Board (" + pelmor->deviceMainVersion + ")";
}

int XPelmorDeviceProxy::XgetNumIOPoints (int kind, int behaviour) const noexcept
{
    // Both indexes are checked before the table is touched; a kind or behaviour out of range
    // counts as no points.
    if (kind < 0 || kind >= C_ioKinds || behaviour < 0 || behaviour >= C_ioBehaviours)
        return 0;

    return (int) ioPoints[kind][behaviour];
}

void XPelmorDeviceProxy::XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition)
{
    // Kept first because the rebuild at the end reads it. A null definition is allowed: the
    // rebuild then returns at once.
    pelmorDefinition = definition;
    XOstrevinDeviceProxy::XsetDeviceDefinitionCache (definition);
    XreconstructCachedIOPoints();
}

void XPelmorDeviceProxy::XsetDeviceDefinitionCache (XObjectDefinition* definition)
{
    // The overload is picked by the declared type, so a Pelmor definition held as a plain
    // XObjectDefinition lands here. The cast sends it on to the form that also keeps it and
    // rebuilds the points.
    if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        XsetDeviceDefinitionCache (pelmor);
    else
        XOstrevinDeviceProxy::XsetDeviceDefinitionCache (definition);
}

// Recounts the device's points from the boards in its slots. For a model whose cards cannot be
// configured, the counts stay as they are.
void XPelmorDeviceProxy::XreconstructCachedIOPoints()
{
    if (pelmorDefinition == nullptr || ! pelmorDefinition->XisIOCardConfigurable())
        return;

    // Cleared because addBoard adds to the table; without this each rebuild would pile its counts
    // on the last. If the identity is not a Pelmor one, the counts stay at zero.
    std::memset (ioPoints, 0, sizeof (ioPoints));
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return;

    auto addBoard = [this] (int cardId)
    {
        // Tested before the cast to unsigned below, where an id of -1 would turn into 4294967295
        // and be looked up as a real one.
        if (cardId <= 0)
            return;

        auto* board = dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) cardId));

        if (board == nullptr)
            return;

        // Adds the board's points to the totals: two cards with 4 points each of the same kind and
        // behaviour make 8. A negative count is taken as 0, since as an unsigned number it would
        // wrap to a huge total.
        for (int kind = 0; kind < C_ioKinds; ++kind)
            for (int behaviour = 0; behaviour < C_ioBehaviours; ++behaviour)
                ioPoints[kind][behaviour] += (juce::uint32) juce::jmax (0, board->XgetIOCount (xPelmorDeviceProxyCardGroup, kind, behaviour));
    };

    for (int slot = 0; slot < XPelmorDeviceID::C_numberOfSlots; ++slot)
        addBoard (pelmor->deviceCardID[slot]);

    // The Dante card is held apart from the slots but counts like one more board.
    addBoard (pelmor->deviceDanteCardID);
}

//==============================================================================
bool XPelmorDeviceProxy::XisFirmwareUpgrading() const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor != nullptr && pelmor->deviceUpgrading;
}

// Interface 0 is the first port and any other number gives the second; the other Dante getters
// choose alike. No bytes are copied: the pointer leads to the identity's own data, so do not keep
// it past a change of identity. It is null without a Pelmor identity.
const juce::uint8* XPelmorDeviceProxy::XgetDeviceDanteMacAddress (int interface) const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor == nullptr ? nullptr : (interface == 0 ? pelmor->deviceDanteMAC1 : pelmor->deviceDanteMAC2);
}

const juce::uint8* XPelmorDeviceProxy::XgetDeviceDanteIPAddress (int interface) const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor == nullptr ? nullptr : (interface == 0 ? pelmor->deviceDanteIP1 : pelmor->deviceDanteIP2);
}

const juce::uint8* XPelmorDeviceProxy::XgetDeviceDanteSubnetMaskAddress (int interface) const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor == nullptr ? nullptr : (interface == 0 ? pelmor->deviceDanteSubnetMask1 : pelmor->deviceDanteSubnetMask2);
}

const juce::uint8* XPelmorDeviceProxy::XgetDeviceDanteGatewayAddress (int interface) const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor == nullptr ? nullptr : (interface == 0 ? pelmor->deviceDanteGateway1 : pelmor->deviceDanteGateway2);
}

bool XPelmorDeviceProxy::XgetDeviceDanteDHCPEnableFlag (int interface) const
{
    auto* pelmor = XgetPelmorDeviceID();
    // The stored flag is a number, and anything but 0 means on.
    return pelmor != nullptr && (interface == 0 ? pelmor->deviceDanteDHCP1 : pelmor->deviceDanteDHCP2) != 0;
}

const juce::uint8* XPelmorDeviceProxy::XgetDeviceDNSIP() const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor != nullptr ? pelmor->deviceDNSIP : nullptr;
}

bool XPelmorDeviceProxy::XgetDeviceNTPEnabled() const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor != nullptr && pelmor->deviceNTPEnabled;
}

juce::String XPelmorDeviceProxy::XgetDeviceTimeZone() const
{
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor != nullptr ? pelmor->deviceTimeZone : juce::String();
}

juce::String XPelmorDeviceProxy::XgetDeviceRealTimeClock() const
{
    // The same lock guards the store in the clock command, so the text is never copied while it is
    // being replaced.
    const juce::ScopedLock sl (clockLock);
    auto* pelmor = XgetPelmorDeviceID();
    return pelmor != nullptr ? pelmor->deviceRealTimeClock : juce::String();
}

//==============================================================================
std::array<juce::uint8, XPelmorDeviceProxy::C_networkConfigRecordSize>
XPelmorDeviceProxy::XbuildNetworkConfigRecord (const XKavrelNetworkConfig& config)
{
    // Seventeen bytes are filled: address at 0, gateway at 4, subnet mask at 8, the DHCP flag at
    // 12 and the DNS server at 13 to 16. The gateway comes before the mask, so keep this order
    // when editing. The braces zero the record first.
    std::array<juce::uint8, C_networkConfigRecordSize> record {};
    std::memcpy (record.data(), config.ipAddress, 4);
    std::memcpy (record.data() + 4, config.gateway, 4);
    std::memcpy (record.data() + 8, config.subnetMask, 4);
    record[12] = config.dhcpOn ? 1 : 0;
    std::memcpy (record.data() + 13, config.dnsServerAddress, 4);
    return record;
}

// Decides whether a text may be sent as a value. "Hall 2" passes and "Hall:2" is refused; an empty
// text passes.
bool XPelmorDeviceProxy::XisSafePelmorValue (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto length = text.getNumBytesAsUTF8();

    // A NUL inside a juce::String ends its UTF-8 early; the length check
    // catches texts cut that way as well.
    if (std::strlen (bytes) != length)
        return false;

    // Checking single bytes is enough in UTF-8: the bytes of a longer character are 0x80 or above,
    // so they never look like one of these four.
    for (size_t i = 0; i < length; ++i)
        if (bytes[i] == ';' || bytes[i] == ':' || bytes[i] == '\r' || bytes[i] == '\n')
            return false;

    return true;
}

juce::String XPelmorDeviceProxy::XaddressToText (unsigned int address)
{
    // The highest byte comes first: 0x0A000005 gives the parts 10, 0, 0 and 5.
    const juce::uint8 bytes[4] = { (juce::uint8) (address >> 24), (juce::uint8) (address >> 16),
                                   (juce::uint8) (address >> 8), (juce::uint8) address };
    return xPelmorDeviceProxyDotted (bytes);
}

int XPelmorDeviceProxy::XgetUDPDelayBucket (juce::int64 delayMs) noexcept
{
    // The same buckets as the older line's reply histogram.
    static_assert (C_udpDelayBuckets == C_udpReplySlots, "one set of reply-time buckets");
    return XgetUDPReplyTimeSlot (delayMs);
}

int XPelmorDeviceProxy::XgetUDPTestDelayCount (int bucket) const noexcept
{
    // A bucket outside the range reads as 0 instead of reaching past the array.
    return juce::isPositiveAndBelow (bucket, C_udpDelayBuckets) ? udpTestDelayCounts[bucket].load() : 0;
}

// Takes one reply to a UDP probe and tells whether it counted. The time passed in must come from
// the same clock as the send time, juce::Time::currentTimeMillis, or the delay is meaningless.
bool XPelmorDeviceProxy::XtakeUDPProbeReply (juce::int64 nowMs)
{
    // In a single test one reply is the whole answer: state 2 means passed, -1 means no probe is
    // outstanding, and the counters are left alone.
    if (! udpTestContinuous)
    {
        XsetUDPTestState (2);
        udpTestProbeAge = -1;
        return true;
    }

    // Only the reply that clears the outstanding probe counts: a late second
    // answer to the same probe finds it gone.
    int age = udpTestProbeAge.load();

    // A failed exchange loads the current value into age, so the test for -1 runs again with it.
    // If two threads both read 3, one swaps it for -1 and counts its reply; the other then sees -1
    // and returns false.
    do
    {
        if (age == -1)
            return false;
    }
    while (! udpTestProbeAge.compare_exchange_weak (age, -1));

    ++udpTestReplies;
    // The delay is the time now less the time of the last probe: 1250 less 1200 adds one to the
    // bucket for 50 ms.
    ++udpTestDelayCounts[XgetUDPDelayBucket (nowMs - udpTestSendTime.load())];
    return true;
}

//==============================================================================
bool XPelmorDeviceProxy::xsendValue (const char* operation, const juce::String& target, const juce::String& value, bool text)
{
    if (XgetPelmorDeviceID() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorDeviceProxy->") + operation + ": no Pelmor device identity");
        return false;
    }

    if (! XisSafePelmorValue (value))
    {
        // The value itself may be a password: only its refusal is logged.
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorDeviceProxy->") + operation
                                     + ": value refused: it holds \";\", \":\", a line break or a zero byte");
        return false;
    }

    auto* service = &pelmorService;

    if (text)
        return service->XsendTCPStringCommand (identity.get(), PELMOR_COMMAND_SET_STR, target, value);

    return service->XsendTCPCommand (identity.get(), target, value);
}

// Builds one message from alternating paths and values and broadcasts it on all interfaces. A
// broadcast is not tied to one receiver, so the message carries the MAC address of the device it
// is meant for, after the sender's own.
bool XPelmorDeviceProxy::xudpBroadcast (const char* operation, int command, const juce::StringArray& pathsAndValues, bool toUniverse)
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }

    auto* service = &pelmorService;
    const auto kind = (KavrelPelmorCommandID) command;
    XPelmorStringMessage message;
    message.XinitializeMessage (kind);

    bool built = XPelmorSegments::XaddText (message, kind, PELMOR_TARGET_INT_SRC_MAC, service->XgetLocalMacText())
              && XPelmorSegments::XaddText (message, kind, PELMOR_TARGET_INT_DEST_MAC, xPelmorDeviceProxyMacText (pelmor->deviceMAC));

    // Walks the list in pairs, 0 with 1, then 2 with 3; a last path without a value is left out.
    // The first segment that fails ends the loop, and the check below then keeps the unfinished
    // message from being sent.
    for (int i = 0; built && i + 1 < pathsAndValues.size(); i += 2)
        built = XPelmorSegments::XaddText (message, kind, pathsAndValues[i], pathsAndValues[i + 1]);

    if (! built)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorDeviceProxy->") + operation + ": cannot build the UDP message");
        return false;
    }

    const bool sent = service->xudpSendBroadcastCommandToAllInterfaces (&message);

    // The second broadcast is an extra: its failure is logged, but the result stays that of the
    // first.
    if (toUniverse && ! service->xudpSendBroadcastCommand (&message))
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommandtoUniverse: Error writing UDP message to remote");

    return sent;
}

void XPelmorDeviceProxy::xsetReadyStatusAndAnnounce (int status)
{
    // Set before the letter, so a listener that asks for the status gets the new one.
    XsetReadyStatus (status);
    XsendActionLetter (XPROXY_ACTION_READY_STATUS);
}

//==============================================================================
bool XPelmorDeviceProxy::xremoteResetDevice()
{
    if (XgetPelmorDeviceID() == nullptr)
        return false;

    // The device's own connection is tried first; the broadcast is used only when that fails.
    if (pelmorService.XsendSimpleTCPStringCommand (identity.get(), PELMOR_COMMAND_RESET))
        return true;

    return xudpBroadcast ("xremoteResetDevice", PELMOR_COMMAND_RESET, {}, true);
}

bool XPelmorDeviceProxy::xperformClearAllUserData()
{
    // Without a Pelmor identity the second half is not run, so nothing is sent and the result is
    // false.
    const bool cleared = XgetPelmorDeviceID() != nullptr
                      && pelmorService.XsendTCPStringCommand (identity.get(), PELMOR_COMMAND_RUN,
                                                                                "/Dev/ClearData", "1");

    // The proxy goes to loading whether or not the command went out; only the returned value tells
    // the two cases apart. The letter is left out if it was loading already.
    if (XgetReadyStatus() != XDEVICE_LOADING)
        xsetReadyStatusAndAnnounce (XDEVICE_LOADING);

    return cleared;
}

bool XPelmorDeviceProxy::xperformTCPTest()
{
    // The state is 1 while the exchange runs, then 2 for passed or 3 for failed, and the letter
    // follows once the final state is set.
    XsetTCPTestState (1);
    const bool passed = XgetPelmorDeviceID() != nullptr
                     && pelmorService.XsendTCPStringCommand (identity.get(), PELMOR_COMMAND_RUN,
                                                                               "/Int/TcpTest", "1");
    XsetTCPTestState (passed ? 2 : 3);
    XsendActionLetter (XPROXY_ACTION_TCP_TEST);
    return passed;
}

// Sends one probe and does not wait for the answer. True means the probe was tried, with the state
// left at 1; the reply arrives later through XtakeUDPProbeReply.
bool XPelmorDeviceProxy::xperformUDPTest()
{
    XsetUDPTestState (1);

    if (XgetPelmorDeviceID() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XperformUdpTest: Null device to send to! Operation aborted!");
        XsetUDPTestState (3);
        udpTestResult = -1;
        return false;
    }

    xudpBroadcast ("XperformUdpTest", PELMOR_COMMAND_RUN, { xPelmorDeviceProxyPath (PELMOR_TARGET_INT_UDP_TEST), "1" }, false);
    // XtakeUDPProbeReply measures a reply's delay from this moment, and each new probe overwrites
    // it.
    udpTestSendTime = juce::Time::currentTimeMillis();
    ++udpTestRequestsSent;
    udpTestResult = 0;
    return true;
}

// Works like xperformUDPTest, but the message leaves through one chosen interface, so it is built
// here instead of through xudpBroadcast.
bool XPelmorDeviceProxy::xperformUDPTestOnInterface (const juce::String& interfaceAddress)
{
    XsetUDPTestState (1);
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!");
        XsetUDPTestState (3);
        udpTestResult = -1;
        return false;
    }

    auto* service = &pelmorService;
    constexpr auto run = PELMOR_COMMAND_RUN;
    XPelmorStringMessage message;
    message.XinitializeMessage (run);
    XPelmorSegments::XaddText (message, run, PELMOR_TARGET_INT_SRC_MAC, service->XgetLocalMacText());
    XPelmorSegments::XaddText (message, run, PELMOR_TARGET_INT_DEST_MAC, xPelmorDeviceProxyMacText (pelmor->deviceMAC));
    XPelmorSegments::XaddText (message, run, PELMOR_TARGET_INT_UDP_TEST, "1");

    // The address is used only if it is among this computer's addresses in the settings; otherwise
    // the service is handed an empty one.
    const bool known = XSystemSetting::XgetSettings().localAddressList.contains (interfaceAddress);
    service->xudpSendBroadcastCommandToSpecificInterface (&message, known ? interfaceAddress : juce::String());

    udpTestSendTime = juce::Time::currentTimeMillis();
    ++udpTestRequestsSent;
    udpTestResult = 0;
    return true;
}

bool XPelmorDeviceProxy::xsetDeviceName (const juce::String& name)
{
    if (! xsendValue ("xsetDeviceName", "/Dev/Name", name, true))
        return false;

    // The device is asked to report itself again, so that the new name comes from the device and
    // not from what was typed. False can therefore also mean that the name was sent but this
    // request was not.
    return pelmorService.XsendDeviceInfoRequest (identity.get());
}

bool XPelmorDeviceProxy::xsetDevicePassword (const juce::String& password)
{
    if (! xsendValue ("xsetDevicePassword", "/Dev/Password", password, true))
        return false;

    // As after a rename: the device tells the password it now keeps, which
    // is what the setup page waits for before it logs in with it.
    return pelmorService.XsendDeviceInfoRequest (identity.get());
}

// Sends the settings as one binary record over TCP and, if that fails, as separate text values in
// a broadcast, which needs no connection to the device. Both forms carry the same five settings,
// so a new one has to be added to each.
bool XPelmorDeviceProxy::xsetDeviceEthernet (XKavrelNetworkConfig* config)
{
    if (config == nullptr || XgetPelmorDeviceID() == nullptr)
        return false;

    const auto record = XbuildNetworkConfigRecord (*config);
    auto* service = &pelmorService;
    bool delivered = service->XsendTCPBinaryCommand (identity.get(), PELMOR_COMMAND_UPLOAD, "/Sys/NetworkConfig",
                                                     record.data(), (int) record.size());

    if (! delivered)
        delivered = xudpBroadcast ("xsetDeviceEthernet", PELMOR_COMMAND_SET_ETHERNET,
                                   { "/Sys/Ip", xPelmorDeviceProxyDotted (config->ipAddress),
                                     "/Sys/Gateway", xPelmorDeviceProxyDotted (config->gateway),
                                     "/Sys/Subnet", xPelmorDeviceProxyDotted (config->subnetMask),
                                     "/Sys/Dhcp", config->dhcpOn ? "1" : "0",
                                     "/Sys/DNSIp", xPelmorDeviceProxyDotted (config->dnsServerAddress) },
                                   true);

    // Information is asked for only after one of the two ways has worked; when neither did, the
    // result is false and no request is sent.
    return delivered && service->XsendDeviceInfoRequest (identity.get());
}

bool XPelmorDeviceProxy::xflashDeviceFrontPanel (bool on)
{
    // On and off travel as "1" and "0" through the plain command, not the string one; muting does
    // the same.
    return xsendValue ("xflashDeviceFrontPanel", "/Dev/Flash", on ? "1" : "0", false);
}

bool XPelmorDeviceProxy::xmuteDevice (bool on)
{
    return xsendValue ("xmuteDevice", "/Dev/Mute", on ? "1" : "0", false);
}

// Sets the device's clock from this computer, reads it back and compares the two. True means the
// comparison was made, not that the clocks agree; that is told by the status bits.
bool XPelmorDeviceProxy::xsyncDeviceRealTimeClock()
{
    const auto now = XUtility::XgetCurrentTimeStampUpToSecond();
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr || ! xsendValue ("xsyncDeviceRealTimeClock", "/Sys/Clock", now, true))
        return false;

    juce::String readBack;

    // Without a reading there is nothing to compare, so the status bits keep their earlier values.
    if (! pelmorService.XreadDeviceRTClock (pelmor, readBack))
        return false;

    bool ahead = false;
    const bool inStep = XUtility::XvalidateTimeWithSystemClock (readBack, ahead);

    // Both bits are written on each run, so a warning from an earlier run goes away once the
    // clocks agree. Bit 0x2 stands for out of step, bit 0x10 for the device being ahead.
    xsetLocalStatusBit (0x2u, ! inStep);
    xsetLocalStatusBit (0x10u, ahead);
    return true;
}

bool XPelmorDeviceProxy::xsetDNSIP (unsigned int address)
{
    return xsendValue ("xsetDNSIP", "/Sys/DNSIp", XaddressToText (address), true);
}

bool XPelmorDeviceProxy::xsetTimeZone (bool ntpEnabled, const juce::String& zone)
{
    // The zone goes first, and the NTP switch is sent only if that worked. If the second send
    // fails, the zone has already gone out.
    return xsendValue ("xsetTimeZone", "/Sys/TimeZone", zone, true)
        && xsendValue ("xsetTimeZone", "/Sys/NTPEnable", ntpEnabled ? "1" : "0", false);
}

//==============================================================================
bool XPelmorDeviceProxy::xreadDeviceFileToLocalFile (const juce::String& devicePath, const juce::String& localPath, bool unzip)
{
    // juce::File expects an absolute path, so a relative one is refused before the device is asked
    // for anything.
    if (devicePath.isEmpty() || localPath.isEmpty() || ! juce::File::isAbsolutePath (localPath))
        return false;

    auto* service = &pelmorService;
    unsigned int size = 0;
    juce::String hash;

    // A file of size 0 counts as a failed read, so an empty file is never written locally.
    if (! service->XreadDeviceFileInfo (identity.get(), devicePath, size, hash) || size == 0)
        return false;

    // The size is the device's word; a bigger file than any log or archive of
    // the family is refused rather than allocated.
    if (size > C_maxDeviceFileSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxy->xreadDeviceFileToLocalFile: device file too large: " + juce::String (size));
        return false;
    }

    // Allocated only once the size has passed both checks, and freed by itself on each way out
    // below.
    juce::HeapBlock<unsigned char> buffer (size);

    if (! service->XreadDeviceFile (identity.get(), devicePath, buffer.get(), size))
        return false;

    const juce::File target (localPath);
    // Declared out here because data may point into it until the file is written; inside the block
    // below it would be gone too early.
    juce::MemoryBlock unpacked;
    const void* data = buffer.get();
    size_t length = size;

    // An archive that will not unpack (refused over the limit, logged) is
    // kept as read.
    if (unzip && XUtility::XisZipData (buffer.get(), size)
        && XUtility::XunzipMemoryToMemory (buffer.get(), size, unpacked, { C_maxUnpackedDeviceFileSize, "a design file read off a device" }))
    {
        data = unpacked.getData();
        length = unpacked.getSize();
    }

    // A file kept from an earlier read stays whole until the new one takes
    // its place.
    juce::String reason;
    // The write's own result is handed back, so that an incomplete write can be told from a full
    // one. Pointer and length are captured by value, but the bytes stay in the buffers above.
    const auto written = XreplaceFileThroughTemporary (target, false, [data, length] (juce::OutputStream& out)
    {
        return out.write (data, length);
    }, &reason);

    if (written == XFileReplacement::cannotWrite)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxy->xreadDeviceFileToLocalFile: cannot write " + reason);
        return false;
    }

    if (written == XFileReplacement::cannotReplace)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxy->xreadDeviceFileToLocalFile: cannot move the file into place: " + reason);
        return false;
    }

    return true;
}

//==============================================================================
bool XPelmorDeviceProxy::XdisconnectRemoteDevice()
{
    return pelmorService.XdisconnectRemoteDevice (identity.get(), true);
}

namespace
{
    // The worker owns its copy: the device may go while the exchange waits.
    std::shared_ptr<XPelmorDeviceID> xPelmorDeviceProxyIdentityCopy (XDeviceID* identity)
    {
        // Shared ownership also suits std::function, which needs captures it can copy: each copy
        // of the request keeps the same identity alive, and the last one frees it.
        auto copy = std::make_shared<XPelmorDeviceID>();
        copy->XcopyFromIDObject (identity, false);
        return copy;
    }
}

// Hands back a function and sends nothing itself. The function captures the service and not this
// proxy, and the device to act on is given by whoever calls it.
XPelmorDeviceProxy::XRecoveryBootRequest XPelmorDeviceProxy::XgetRecoveryBootRequest() const
{
    auto* service = &pelmorService;
    return [service] (XDeviceID& target) { return service->XsendDeviceFirmwareUpgradeSetRequest (&target, XPELMOR_UPGRADE_8); };
}

// The log is prepared when the returned function is called, not here. It works on a copy of the
// identity taken now, so later changes to the proxy's identity do not reach it.
std::function<bool()> XPelmorDeviceProxy::XgetLogPrepareRequest() const
{
    auto* service = &pelmorService;
    auto copy = xPelmorDeviceProxyIdentityCopy (XgetDeviceID());
    return [service, copy] { return service->XsendTCPCommand (copy.get(), "/CPU/Log/Prepare", "1"); };
}

std::function<bool()> XPelmorDeviceProxy::XgetDiagnosticArchiveQuery() const
{
    auto* service = &pelmorService;
    auto copy = xPelmorDeviceProxyIdentityCopy (XgetDeviceID());

    return [service, copy]
    {
        unsigned int size = 0;
        juce::String hash;
        // The archive counts as ready only when the query succeeds and the size is not 0. The hash
        // is received because the call fills it in, but it is not looked at.
        return service->XreadDeviceFileInfo (copy.get(), C_diagnosticZipFileName, size, hash, true) && size != 0;
    };
}

//==============================================================================
void XPelmorProxyRegistration::XregisterClasses()
{
    // Ties each class name to a function that makes that proxy; no proxy is created here. The
    // names are looked up as text, so they must match what the factory is asked for letter by
    // letter. A class added to this list needs a constructor that takes the identity, because
    // xPelmorDeviceProxyMake passes nothing else.
    auto& factory = XObjectFactory::XgetInstance();
    factory.XregisterClass ("XPelmorDSPDeviceProxy", &xPelmorDeviceProxyMake<XPelmorDSPDeviceProxy>);
    factory.XregisterClass ("XPelmorControlDeviceProxy", &xPelmorDeviceProxyMake<XPelmorControlDeviceProxy>);
    factory.XregisterClass ("XGlivenDeviceProxy", &xPelmorDeviceProxyMake<XGlivenDeviceProxy>);
    factory.XregisterClass ("XDravoDeviceProxy", &xPelmorDeviceProxyMake<XDravoDeviceProxy>);
    factory.XregisterClass ("XPelmorZNBIODeviceProxy", &xPelmorDeviceProxyMake<XPelmorZNBIODeviceProxy>);
    factory.XregisterClass ("XZNBQuiloDeviceProxy", &xPelmorDeviceProxyMake<XZNBQuiloDeviceProxy>);
    factory.XregisterClass ("XHalvercottDSPDeviceProxy", &xPelmorDeviceProxyMake<XHalvercottDSPDeviceProxy>);
    factory.XregisterClass ("XPelmorWanDeviceProxy", &xPelmorDeviceProxyMake<XPelmorWanDeviceProxy>);
    factory.XregisterClass ("XDanteDeviceProxy", &xPelmorDeviceProxyMake<XDanteDeviceProxy>);
}
