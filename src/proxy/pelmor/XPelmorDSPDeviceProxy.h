#pragma once

#include <proxy/dsp/XHeldDSPProxies.h>
#include "XPelmorCurrentValueTargets.h"
#include <model/devices/pelmor/XPelmorDesignPushRequest.h>
#include "XPelmorDeviceProxy.h"

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

class XDSPProxy;

//==============================================================================
/**
    The design running on a newer-family processor, copied out of its proxy's
    caches: the schematic XML, each preset slot's value text (the target and
    value pairs after the slot's header) and the device id the presets were
    recorded for. A copy, so the export never reads caches an online check
    may be rewriting.
*/
struct XPelmorDesignCopy
{
    static constexpr int C_presetCount = 200;

    juce::MemoryBlock schematic;
    std::array<juce::MemoryBlock, C_presetCount> presetText;
    std::array<bool, C_presetCount> hasPreset {};
    juce::uint64 presetDeviceID = 0;
};


//==============================================================================
/**
    The live counterpart of one DSP processor of the Pelmor family: besides
    what every Pelmor device does, it keeps copies of the design images last
    seen on the processor (netlist, schematic, presets, third-party control
    configuration) in per-device cache files, checks them against the device
    when it comes online (reading only what changed), reads the processor's
    current values into the DSP proxies (on command 15 and every
    DSP_PERIODIC_READ seconds), and pushes designs (commands 13 and 14, at
    most C_maxConcurrentPushes at a time in the whole application).

    @code
    proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_LOAD_DSP_DESIGN,
                                  netlist, schematic, presets, config,
                                  juce::var (false), juce::var ("Hall"), juce::var (projectPath));
    @endcode

    The processor device's push hands its request over typed
    (XqueueDesignPush); the commands' values are read once into one. The
    push itself (XpushDesign) sees only the request.

    Threads: pooled commands 6, 7 and 13 to 15 of one processor run one after
    another in the order they were queued, so a late "went offline" never
    overtakes the online check before it; the others run as they come. The
    timer runs on the message thread and only queues the periodic read, which
    it skips while a push is queued or running. One current-value read at a
    time (a second returns true at once); one online check at a time (a second
    returns true at once).
*/
class XPelmorDSPDeviceProxy : public XPelmorDeviceProxy
{
public:
    /** Takes ownership of identity. */
    explicit XPelmorDSPDeviceProxy (XDeviceID* identity);

    /** Gives back the uses it holds on the DSP proxies it made. */
    ~XPelmorDSPDeviceProxy() override;

    //==============================================================================
    using XPelmorDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                juce::var a5, juce::var a6, juce::var a7) override;

    /** A multi-part package (kind 4): by its upgrade kind the CPU image, the
        main-board image (only on a processor whose main board takes network
        upgrades and runs another version), the front-panel or I/O-card image
        or the all-I/O-cards archive, each uploaded and read back; then the
        upgrade type is selected (a processor from 4.1.0 on) or the run request
        sent. Other firmware: the Pelmor load. Pool thread. */
    bool xloadDeviceFirmware (XKavrelFirmware* firmware) override;

    static const char* const C_ioFrontPanelFirmwarePath;   ///< "/root/tmp/board/io-fp.xfw"
    static const char* const C_allIOCardsFirmwarePath;     ///< "/root/tmp/board/io.zip"

    /** The Pelmor update, then: bit 0x20 cleared re-reads the device's files
        and values; bit 0x80 cleared drops the control connection. */
    bool XsetDeviceIDStatusFlag (unsigned int flags) override;

    /** The line's tick, then the periodic value read. Message thread. */
    void XtimerCallback() override;

    /** The line's check, then local status bit 0x20 from the main-board version. */
    void XupdateDeviceFirmwareStatus() override;

    /** Stores the definition and prepares the cached images from their files,
        clearing identity hashes that the files do not match. */
    void XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition) override;
    using XPelmorDeviceProxy::XsetDeviceDefinitionCache;

    /** "Run /Dev/ClearData"; ready status 3 whatever the answer; the cached
        presets are cleared only when the device took it. */
    bool xperformClearAllUserData() override;

    //==============================================================================
    /** @name Online check and current values */
    /** Reads what the processor holds and differs from the cached images (the
        netlist and schematic always with forceRead), optionally the current
        values, optionally keeping the result in the identity and the cache
        files. False on any failure (ready status 2 for an unreadable summary,
        3 for an empty device); true at once while another check runs. */
    virtual bool xcheckDSPDeviceOnlineAction (bool forceRead, bool readValues, bool commit);

    /** Presence and hashes of the report, backup and touch-panel files;
        changed becomes true (never false) when a stored hash changed. */
    void xcheckDSPDeviceConfigFileStatus (bool& changed);

    /** Reads and applies every current value; true at once while another read runs. */
    virtual bool XupdateAllDSPValueFromNetwork();

    /** Waits until a running current-value read has ended, at most timeoutMs;
        true at once when none runs, false when it still ran at the limit. The
        bound keeps a service thread from hanging on a read stuck in its own
        exchanges. */
    bool XwaitForValueRead (int timeoutMs);

    bool XisValueReadRunning() const noexcept                            { return valueReadActive.load(); }

    /** Applies a current-value buffer to the DSP proxies of this device,
        making those that do not exist yet. Always true. */
    bool xapplyDeviceCurrentValueToDSPProxy (const juce::uint8* buffer, juce::uint32 length);

    /** Walks the "target:value" pairs of a current-value buffer, handing take
        each pair with a target (value empty when there is none). Never reads
        outside the buffer; stops at the first malformed pair. */
    static void XforEachCurrentValue (const juce::uint8* buffer, juce::uint32 length,
                                      const std::function<void (const juce::String& target, const juce::String& value)>& take);

    /** Eight "/CPU/..." usage numbers into the identity; "e". */
    bool xreadDeviceResourceInfo();

    //==============================================================================
    /** @name Design push */
    /** Runs the push of request once one of the C_maxConcurrentPushes places
        is free, and records its outcome in the local status bit
        C_pushFailedBit. Pool thread: it waits for the place. */
    bool XpushDesign (const XPelmorDesignPushRequest& request);

    /** Queues the push of request on a pool thread, in turn with the ordered
        commands as commands 13 and 14 are; false (logged) when it could not
        be queued. The outcome arrives as the ready status. Any thread. */
    bool XqueueDesignPush (const XPelmorDesignPushRequest& request);

    /** Loads what the device lacks of a design, verifies it by reading it back,
        records it in the caches and the identity, sets power-on preset and name,
        starts the netlist when it was loaded and reads the values. Ready status
        1 on success. */
    virtual bool xloadDeviceNetlistPresetSchematic (const XPelmorDesignPushRequest& request);

    /** Pushes running now in the whole application. */
    static int XgetConcurrentPushes();

    //==============================================================================
    const XDSPPelmorNetlist& XgetCachedNetlist() const noexcept          { return cachedNetlist; }
    const XDSPKavrelSchematic& XgetCachedSchematic() const noexcept      { return cachedSchematic; }
    XDSPPelmorPreset& XgetCachedPresets() noexcept                       { return cachedPresets; }
    /** Copies the design read back from the device (schematic, each preset
        slot's value text, the presets' device id) into copy under the device
        mutex; false, copy untouched, while an online check may be rewriting
        them. Any thread. */
    bool XcopyCachedDesign (XPelmorDesignCopy& copy);

    int XgetPeriodicReadCounter() const noexcept                         { return periodicReadCounter.load(); }
    int XgetNumHeldDSPProxies() const;
    bool XhasDiagnosticReport() const noexcept                           { return hasDiagnosticReport.load(); }
    bool XhasProjectBackup() const noexcept                              { return hasProjectBackup.load(); }
    bool XhasGlivenConfig() const noexcept                               { return hasGlivenConfig.load(); }

    /** The preset (0 to 199) the processor runs, as it said when it was read
        last (online, after a push) or as recalled since; C_noActivePreset
        when it runs none, -1 before it was asked or when it did not answer.
        Any thread. */
    int XgetActivePreset() const noexcept                                { return activePreset.load(); }
    static constexpr int C_noActivePreset = 200;

    /** Sets the ready status, posting "b" when it changes. */
    void XchangeReadyStatus (int status);

    //==============================================================================
    static const char* const C_diagnosticFileName;        ///< "/root/report"
    static const char* const C_projectBackupFileName;     ///< "/root/data/ProjectFileBackup.xml"
    static const char* const C_glivenConfigFileName;      ///< "/root/data/GlivenConfig.xml"
    static const juce::Array<int> C_emptySamplingRateList;

    static constexpr int C_maxConcurrentPushes = 50;

    /** Longest wait of a device's update for a running current-value read. */
    static std::atomic<int> C_valueReadWaitLimitMs;
    static constexpr juce::uint32 C_currentValueCapacity = 1048576;

    /** The largest schematic a device may declare; a larger one is unreadable. */
    static constexpr juce::uint32 C_maxSchematicSize = 64u * 1024u * 1024u;

    /** Pause between the attempts of command 6, and before a sampling-rate
        change; shortened by tests. */
    static std::atomic<int> C_onlineRetryPauseMs;
    static std::atomic<int> C_samplingRatePauseMs;

    static constexpr juce::uint32 C_clockInvalidBit = 0x2;
    static constexpr juce::uint32 C_clockAheadBit = 0x10;
    static constexpr juce::uint32 C_firmwareOutdatedBit = 0x20;
    static constexpr juce::uint32 C_pushFailedBit = 0x40;

protected:
    bool xprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, const juce::var* args, int count) override;


    /** Reads a "Get" of one target on the control connection: its value, or
        false (logged under operation) without an "Ok" reply. */
    bool xreadEnableFlag (const char* target, const char* operation, bool& enabled);

    /** Reads the device's third-party configuration back: true when its
        entry count is config's and, with entries, its bytes hash as config's. */
    bool xverifyThirdPartyConfig (XDSPKavrel3rdPartyControlConfig& config);

    /** Ends a progress plan (busy flag and step counters). */
    void xclearProgressPlan();

    /** The last online check found a device without a design ("No Data"):
        the device-online command then succeeds without making it ready. */
    std::atomic<bool> designAbsent { false };

    XDSPPelmorNetlist cachedNetlist;
    XDSPKavrelSchematic cachedSchematic;
    XDSPPelmorPreset cachedPresets;
    XDSPPelmor3rdPartyControlConfig cachedThirdPartyConfig;

private:
    bool xonlineCheck (bool forceRead, bool readValues, bool commit, bool& changed);
    bool xcheckPresets (bool commit, bool& presetChanged);
    bool xreadSchematic (juce::uint32 size);
    /** Asks the processor which preset it runs ("/Dev/CurrentPreset"); a
        failed read leaves it unknown. */
    void xreadActivePreset();
    void xreadOptionState (const char* target, const char* operation, const char* file, bool& enabled, juce::String& hash);
    bool xpush (const XPelmorDesignPushRequest& request);
    bool xverifyPush (const XPelmorDesignPushRequest& request, bool needDesign);
    bool xpushFiles (XDSPPelmorNetlist* netlist, bool withGlivenConfig, const juce::String& backupTag);
    bool xsendLocalFile (const juce::File& file, const char* devicePath);
    void xnotifyProgress (bool start, bool end, int labelRow, const char* english, double fraction);

    // Ordered commands: a ticket each, served one after the other.
    bool xisOrderedCommand (XProxyCommandType command) const noexcept;
    void xwaitForTurn (juce::uint64 ticket);
    void xendTurn (juce::uint64 ticket);

    /** Queues work on a pool thread with the next ticket; push counts it as
        a waiting push. False (logged) when the pool refused it. */
    bool xqueueInTurn (bool push, std::function<void()> work);

    // A read's end is told through a condition rather than by waiting on the
    // read's own lock: the flag is up before that lock is taken, and a waiter
    // coming in between would not have waited at all.
    std::atomic<bool> valueReadActive { false };
    std::mutex valueReadEndLock;
    std::condition_variable valueReadEnded;
    std::recursive_mutex valueReadLock;
    std::atomic<int> periodicReadCounter { 0 };
    std::atomic<bool> hasDiagnosticReport { false };
    std::atomic<bool> hasProjectBackup { false };
    std::atomic<bool> hasGlivenConfig { false };
    std::atomic<int> pushesWaiting { 0 };
    std::atomic<int> activePreset { -1 };

    XHeldDSPProxies heldProxies;
    XPelmorCurrentValueTargets valueTargets;    // guarded by valueReadLock

    std::mutex submitLock;
    std::mutex turnLock;
    std::condition_variable turnChanged;
    juce::uint64 nextTicket = 0, servingTicket = 0;    // guarded by turnLock
    std::set<juce::uint64> abandonedTickets;            // guarded by turnLock

    friend struct XPelmorDSPDeviceProxyTurn;
};
