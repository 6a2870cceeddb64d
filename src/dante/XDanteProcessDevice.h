#pragma once

#include <base/core/XLogOncePerSecond.h>
#include <base/parameters/XUniqueID.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

struct dr_device;
struct dr_txchannel;
struct dr_rxchannel;
struct dr_request;

//==============================================================================
/** What the layer remembers of one transmit channel. */
struct XDanteTransmitChannelInfo
{
    juce::String name, label;
    juce::uint32 sampleRate = 0;
    bool enabled = false, muted = false;
};

/** What the layer remembers of one receive channel; connection is
    "channel@device" or empty. */
struct XDanteReceiveChannelInfo
{
    juce::String name, connection;
    juce::uint32 sampleRate = 0;
    bool muted = false;
};

//==============================================================================
/**
    The layer's memory of one Dante device: what conmon status, routing reads
    and the device's answers told so far, and the bookkeeping of the work done
    for it (keep-alive subscription, routing open, ping, identity query).

    Every setter compares, stores, and says whether anything changed, so that
    only changes travel on to the network listeners.

    Dante thread only; the lock guards the current update request, which the
    slot tables clear.
*/
class XDanteProcessDevice
{
public:
    enum
    {
        C_maxChannels   = 128,
        C_maxInterfaces = 2,
        C_initialReopenAttempts = 5,
        C_servoStateNone = 6
    };

    XDanteProcessDevice (const juce::String& deviceName, juce::int64 deviceId, juce::uint64 recordGeneration);

    // Identity and bookkeeping.
    const juce::String name;
    juce::int64 id;
    const juce::uint64 generation;           ///< tells this record from a later one of the same name
    dr_device* routingHandle = nullptr;
    bool online = false;
    bool keepAliveSubscribed = false;
    bool identityKnown = false;
    juce::int64 nextIdentityQueryTime = 0;
    bool routingOpenRequested = false;
    bool routingReady = false;
    int reopenPassCount = 0;
    int reopenAttemptsLeft = C_initialReopenAttempts;
    bool pingOutstanding = false;
    int pingRetriesLeft = -1;
    int errorReopens = 0;                    ///< ERROR-state re-opens in a row, for the back-off
    bool identityFromTxt = false;            ///< identity taken from the conmon TXT record while conmon was down

    // A rename asked before the routing was open (a device found again a
    // moment ago): sent once it opens, given up at its due time. The outcome
    // hears true when sent, false when refused or given up.
    juce::String heldRename;
    juce::int64 heldRenameDueMs = 0;
    std::function<void (bool)> heldRenameOutcome;

    /** The name the device answered a rename with; its record then ends as
        a rename, not as the device leaving. */
    juce::String renamedTo;

    // The device numbers its status messages: a number skipped is a status
    // lost on the way, which is asked for again.
    bool statusSequenceKnown = false;
    juce::uint16 statusSequence = 0;         ///< of the last status message counted
    bool statusRecoveryPending = false;      ///< a loss seen too soon after the last recovery
    juce::int64 lastStatusRecoveryMs = 0;

    juce::CriticalSection lock;
    dr_request* currentUpdateRequest = nullptr;   ///< guarded by lock

    // Identity and versions.
    juce::uint64 manufacturerId = 0, modelId = 0;
    juce::String manufacturerName, modelName, modelVersion;
    juce::String danteModelName, danteSoftwareVersion, danteFirmwareVersion;
    juce::uint32 capabilityFlags = 0;

    // Format.
    juce::uint64 sampleRate = 0;
    juce::Array<juce::uint64> availableSampleRates;
    juce::uint64 encoding = 0;
    juce::Array<juce::uint64> availableEncodings;

    // Unicast latency, from the routing device.
    juce::uint64 txLatencyMin = 0, txFramesPerPacket = 0, rxLatencyMin = 0;

    // Clocking.
    juce::uint32 clockPortState[C_maxInterfaces] {};
    juce::uint32 clockServoState = C_servoStateNone;
    bool clockPreferred = false;
    juce::int32 clockDrift = 0, clockMaxDrift = 0;
    juce::uint16 clockCapabilities = 0;

    // Interface statistics.
    juce::uint32 txUtil[C_maxInterfaces] {}, rxUtil[C_maxInterfaces] {};
    juce::uint32 txErrors[C_maxInterfaces] {}, rxErrors[C_maxInterfaces] {};
    juce::uint16 statFlags[C_maxInterfaces] {};

    // Interfaces; addresses in network byte order as the kit reports them.
    int numInterfaces = 0;
    juce::uint8 mac[C_maxInterfaces][6] {};
    juce::uint32 ip[C_maxInterfaces] {}, subnet[C_maxInterfaces] {}, gateway[C_maxInterfaces] {}, dns[C_maxInterfaces] {};
    bool dhcp[C_maxInterfaces] {};

    // Channels; the kit owns the handles.
    juce::uint16 numTx = 0, numRx = 0;
    dr_txchannel* const* txHandles = nullptr;
    dr_rxchannel* const* rxHandles = nullptr;
    XDanteTransmitChannelInfo tx[C_maxChannels];
    XDanteReceiveChannelInfo rx[C_maxChannels];

    //==============================================================================
    bool XupdateTransmitChannelName (int channel, const juce::String& channelName, const juce::String& label);
    bool XupdateTransmitChannelInfo (int channel, juce::uint32 rate, bool enabled, bool muted);
    bool XupdateReceiveChannelName (int channel, const juce::String& channelName);
    bool XupdateReceiveChannelConnectionName (int channel, const juce::String& connection);
    bool XudpateReceiveChannelInfo (int channel, juce::uint32 rate, bool muted);

    bool XsetDanteDeviceClockState (int port, juce::uint32 state);
    bool XsetDanteDevieIfTxUtil (int index, juce::uint32 value);
    bool XsetDanteDevieIfRxUtil (int index, juce::uint32 value);
    bool XsetDanteDevieIfTxError (int index, juce::uint32 value);
    bool XsetDanteDevieIfRxError (int index, juce::uint32 value);
    bool XsetDanteDevieIfFlags (int index, juce::uint16 value);
    bool XsetDanteDeviceInterfaceMac (int index, const juce::uint8* address);
    bool XsetDanteDeviceInterfaceIP (int index, juce::uint32 value);
    bool XsetDanteDeviceInterfaceSubnet (int index, juce::uint32 value);
    bool XsetDanteDeviceInterfaceGateway (int index, juce::uint32 value);
    bool XsetDanteDeviceInterfaceDNS (int index, juce::uint32 value);
    bool XsetDanteDeviceInterfaceDHCP (int index, bool value);

private:
    JUCE_DECLARE_NON_COPYABLE (XDanteProcessDevice)
};

//==============================================================================
/** How slots and queues name a record: its normalised name and generation. A
    queued entry whose record is gone, or was replaced by a newer one of the
    same name, resolves to nothing. */
struct XDanteRecordRef
{
    juce::String key;
    juce::uint64 generation = 0;

    bool isNull() const noexcept                           { return generation == 0; }
    bool operator== (const XDanteRecordRef& other) const   { return generation == other.generation && key == other.key; }
};

/** What XrestartOrQueue did with a record's walk. */
enum class XDanteWalkQueued { restarted, appended, full };

/** Puts a record's walk of steps (entries of { record, next step }) at the
    end of queue, or, when one already waits there, sends it back to its
    first step: a refresh while the last one's steps wait asks again from
    the first. Full when queue holds limit walks and none is the record's.
    The caller holds the queue's lock. */
template <typename Queue>
XDanteWalkQueued XrestartOrQueue (Queue& queue, const XDanteRecordRef& ref, int limit)
{
    for (auto& entry : queue)
    {
        if (entry.record == ref)
        {
            entry.next = 0;
            return XDanteWalkQueued::restarted;
        }
    }

    if ((int) queue.size() >= limit)
        return XDanteWalkQueued::full;

    queue.push_back ({ ref, 0 });
    return XDanteWalkQueued::appended;
}

//==============================================================================
/**
    The records, by normalised device name and by device id. Names are
    compared whole (Dante names ignore letter case); the 101-hash of the name
    only spreads the buckets. Provisional ids count up from 2^48 and go back
    to the pool when their record ends or gets its MAC-based id.

    Dante thread only.
*/
class XDanteProcessDeviceList
{
public:
    static constexpr juce::int64 C_firstProvisionalId = (juce::int64) 1 << 48;
    enum { C_maxRecords = 1024 };

    XDanteProcessDeviceList();
    ~XDanteProcessDeviceList();

    static XDanteProcessDeviceList* XgetInstance();
    static XDanteProcessDeviceList* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    /** h = h * 101 + c over the name's code points, unsigned 64-bit; "" gives 0. */
    static juce::uint64 XnameHash (const juce::String& name) noexcept;

    /** The form names are compared in. */
    static juce::String XnameKey (const juce::String& name)  { return name.toLowerCase(); }

    XDanteProcessDevice* XfindByName (const juce::String& name) const;
    XDanteProcessDevice* XfindById (juce::int64 id) const;
    XDanteProcessDevice* Xresolve (const XDanteRecordRef& ref) const;

    /** Xresolve on the existing list; null when there is none. */
    static XDanteProcessDevice* XresolveInExisting (const XDanteRecordRef& ref);
    static XDanteRecordRef XrefOf (const XDanteProcessDevice& record);

    /** A fresh record with a provisional id; null (logged) when the name or id
        is taken or the list is full. */
    XDanteProcessDevice* XcreateProcessDevice (const juce::String& name);

    /** Re-keys the named record under newId; a provisional old id goes back
        to the pool. */
    void XchangeProcessDeviceID (const juce::String& name, juce::int64 newId);

    /** Ends the named record; false (logged) when there is none. */
    bool XdestroyProcessDevice (const juce::String& name);

    int Xsize() const noexcept   { return (int) byName.size(); }

    /** Every record, in name order. */
    juce::Array<XDanteProcessDevice*> XgetRecords() const;

private:
    struct Hash { size_t operator() (const juce::String& key) const noexcept { return (size_t) XnameHash (key); } };

    std::unordered_map<juce::String, std::unique_ptr<XDanteProcessDevice>, Hash> byName;
    std::map<juce::int64, XDanteProcessDevice*> byId;
    XUnique64BitID ids { (juce::uint64) C_firstProvisionalId };
    juce::uint64 nextGeneration = 1;
    XLogOncePerSecond fullWarnings {};      // of the devices the full list does not record

    JUCE_DECLARE_NON_COPYABLE (XDanteProcessDeviceList)
};

/** A text from the network or the kit as a string: at most maxBytes bytes up
    to the first NUL; malformed UTF-8 (which JUCE's own reader overruns on)
    keeps its ASCII and turns every other byte into '?'. Null gives "". */
juce::String XdanteTextFromNetwork (const char* text, int maxBytes = 256);

/** Text from the network made safe for one log line: control characters and
    non-ASCII as \xNN, at most 64 characters. */
juce::String XdanteEscapeForLog (const juce::String& text);
