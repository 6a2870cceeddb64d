#include "XPelmorDSPDeviceProxy.h"
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <network/pelmor/service/XPelmorService.h>

#include <thread>

namespace
{
    void xPelmorDSPProxyLog (const juce::String& text, XLogLevel level = XLOG_ERROR)
    {
        XLogger::Xlog (level, "XPelmorDSPDeviceProxy" + text);
    }

    /** The random start of the periodic read: 0 down to -(period - 1). */
    int xPelmorDSPProxyRandomStart (int period)
    {
        if (period <= 0)
            return 0;

        juce::Random random (juce::Time::currentTimeMillis());
        return -random.nextInt (period);
    }

    const char* const xPelmorDSPProxyResourceTargets[] = {
        "/CPU/PMDA/Used/1", "/CPU/PMDA/Used/2", "/CPU/DMDA/Used/1", "/CPU/DMDA/Used/2",
        "/CPU/ExtMem/Used/1", "/CPU/ExtMem/Used/2", "/CPU/Temperature", "/CPU/DspErr/Write"
    };

    std::mutex xPelmorDSPProxyLoadingLock;
    int xPelmorDSPProxyConcurrentProcessing = 0;    // guarded by xPelmorDSPProxyLoadingLock
}

const char* const XPelmorDSPDeviceProxy::C_diagnosticFileName = "/root/report";
const char* const XPelmorDSPDeviceProxy::C_projectBackupFileName = "/root/data/ProjectFileBackup.xml";
const char* const XPelmorDSPDeviceProxy::C_glivenConfigFileName = "/root/data/GlivenConfig.xml";
const juce::Array<int> XPelmorDSPDeviceProxy::C_emptySamplingRateList;
std::atomic<int> XPelmorDSPDeviceProxy::C_onlineRetryPauseMs { 5000 };
std::atomic<int> XPelmorDSPDeviceProxy::C_samplingRatePauseMs { 3000 };
std::atomic<int> XPelmorDSPDeviceProxy::C_valueReadWaitLimitMs { 2000 };

//==============================================================================
XPelmorDSPDeviceProxy::XPelmorDSPDeviceProxy (XDeviceID* id) : XPelmorDeviceProxy (id)
{
    cachedThirdPartyConfig.XinitializeBuffer();
    periodicReadCounter = xPelmorDSPProxyRandomStart (XSystemSetting::XgetSettings().dspPeriodicRead);
}

XPelmorDSPDeviceProxy::~XPelmorDSPDeviceProxy() = default;

int XPelmorDSPDeviceProxy::XgetNumHeldDSPProxies() const
{
    return heldProxies.XgetNumHeld();
}

int XPelmorDSPDeviceProxy::XgetConcurrentPushes()
{
    const std::lock_guard<std::mutex> lock (xPelmorDSPProxyLoadingLock);
    return xPelmorDSPProxyConcurrentProcessing;
}

void XPelmorDSPDeviceProxy::XchangeReadyStatus (int status)
{
    if (readyStatus.exchange (status) != status)
        XsendActionLetter (XPROXY_ACTION_READY_STATUS);
}

//==============================================================================
// Commands 6, 7 and 13 to 15 change what the proxy believes the device holds;
// they take a ticket when queued and run strictly in ticket order, so the
// pool's separate threads cannot let a late "offline" undo an "online".
struct XPelmorDSPDeviceProxyTurn
{
    XPelmorDSPDeviceProxyTurn (XPelmorDSPDeviceProxy& p, juce::uint64 t) : proxy (p), ticket (t) {}

    ~XPelmorDSPDeviceProxyTurn()
    {
        // A command dropped unrun (the pool shutting down) gives its turn away.
        if (! ran)
        {
            {
                const std::lock_guard<std::mutex> lock (proxy.turnLock);
                proxy.abandonedTickets.insert (ticket);
            }

            proxy.xendTurn (~(juce::uint64) 0);
            proxy.XfinishProxyObjectForAsyncProcessing();
        }
    }

    XPelmorDSPDeviceProxy& proxy;
    const juce::uint64 ticket;
    bool ran = false;
};

bool XPelmorDSPDeviceProxy::xisOrderedCommand (XProxyCommandType command) const noexcept
{
    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
        case XPROXY_CMD_DEVICE_OFFLINE:
        case XPROXY_LOAD_DSP_DESIGN:
        case XPROXY_FORCE_LOAD_DSP_DESIGN:
        case XPROXY_CMD_READ_ALL_DSP:
            return true;
        default:
            return false;
    }
}

void XPelmorDSPDeviceProxy::xwaitForTurn (juce::uint64 ticket)
{
    std::unique_lock<std::mutex> lock (turnLock);
    turnChanged.wait (lock, [&] { return servingTicket == ticket; });
}

void XPelmorDSPDeviceProxy::xendTurn (juce::uint64 ticket)
{
    {
        const std::lock_guard<std::mutex> lock (turnLock);

        if (ticket == servingTicket)
            ++servingTicket;

        for (auto found = abandonedTickets.find (servingTicket); found != abandonedTickets.end();
             found = abandonedTickets.find (servingTicket))
        {
            abandonedTickets.erase (found);
            ++servingTicket;
        }
    }

    turnChanged.notify_all();
}

bool XPelmorDSPDeviceProxy::xprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command,
                                                   const juce::var* args, int count)
{
    if (mode != XPROXY_MODE_POOL_THREAD || ! xisOrderedCommand (command) || count < 0 || count > 8)
        return XPelmorDeviceProxy::xprocessRemoteCommand (mode, command, args, count);

    const std::vector<juce::var> copied (args, args + count);
    const bool push = command == XPROXY_LOAD_DSP_DESIGN || command == XPROXY_FORCE_LOAD_DSP_DESIGN;

    return xqueueInTurn (push, [this, command, copied]
    {
        XperformRemoteCommandWith (command, copied.data(), (int) copied.size());
    });
}

bool XPelmorDSPDeviceProxy::XqueueDesignPush (const XPelmorDesignPushRequest& request)
{
    if (! request.XisComplete())
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDeviceProxy::XqueueDesignPush: a design image is missing; nothing pushed");
        return false;
    }

    return xqueueInTurn (true, [this, request] { XpushDesign (request); });
}

bool XPelmorDSPDeviceProxy::xqueueInTurn (bool push, std::function<void()> work)
{
    // The ticket is taken and the task queued under one lock, so tickets are
    // queued in their own order.
    const std::lock_guard<std::mutex> submit (submitLock);
    juce::uint64 ticket = 0;

    {
        const std::lock_guard<std::mutex> lock (turnLock);
        ticket = nextTicket++;
    }

    XpreppareProxyObjectForAsyncProcessing();

    if (push)
        ++pushesWaiting;

    auto turn = std::make_shared<XPelmorDSPDeviceProxyTurn> (*this, ticket);

    const bool queued = XProxyProcessorPool::XsubmitTaskToPool ([this, turn, push, work = std::move (work)]
    {
        turn->ran = true;
        xwaitForTurn (turn->ticket);
        work();

        if (push)
            --pushesWaiting;

        xendTurn (turn->ticket);
        XfinishProxyObjectForAsyncProcessing();
    }, this);

    if (! queued)
    {
        if (push)
            --pushesWaiting;

        XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!");
        return false;
    }

    return true;
}

//==============================================================================
bool XPelmorDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    const auto deviceId = (juce::int64) (identity != nullptr ? identity->deviceID : 0);

    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
        {
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceId, true);

            if (XProxyProcessorPool::XretryWithPause (3, C_onlineRetryPauseMs.load(),
                                                      [this] { return xcheckDSPDeviceOnlineAction (false, true, true); }))
            {
                // An empty device stays "No Data" until a design is pushed.
                if (! designAbsent)
                    XchangeReadyStatus (XDEVICE_READY);

                return true;
            }

            xPelmorDSPProxyLog ("->XperformRemoteCommand: Online Full Read action failed after all retry.");
            return false;
        }

        case XPROXY_CMD_DEVICE_OFFLINE:
        {
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceId, false);
            const bool disconnected = pelmorService.XdisconnectRemoteDevice (identity.get(), true);
            XsetDeviceIDStatusFlag (0);
            hasDiagnosticReport = false;
            xsetRuntimeLogPresent (false);

            if (! disconnected)
                xPelmorDSPProxyLog ("->XperformRemoteCommand: Error performing device offline action");

            return disconnected;
        }

        case XPROXY_CMD_READ_ALL_DSP:
            return XupdateAllDSPValueFromNetwork();

        case XPROXY_CMD_READ_RESOURCES:
            if (xreadDeviceResourceInfo())
                return true;

            xPelmorDSPProxyLog ("->XperformRemoteCommand: Error reading device usage info");
            return false;

        default:
            return XPelmorDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XPelmorDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    switch ((int) command)
    {
        case XPROXY_RECALL_PRESET:
        {
            const auto preset = (juce::uint32) (juce::int64) a1;

            if (! pelmorService.XsendTCPCommand (identity.get(), "/Dev/CurrentPreset", juce::String (preset)))
                return false;

            activePreset = preset < (juce::uint32) C_noActivePreset ? (int) preset : C_noActivePreset;

            // The device tells what the preset changed only where a value is
            // subscribed, and the panels subscribe meters alone: the values
            // are read back, so the open panels show the recalled ones.
            if (! XupdateAllDSPValueFromNetwork())
                xPelmorDSPProxyLog ("->XperformRemoteCommand: Error reading the values of the recalled preset");

            return true;
        }

        case XPROXY_CMD_COPY_FILE:
            return xreadDeviceFileToLocalFile (C_diagnosticFileName, a1.toString(), false);

        case XPROXY_CMD_READ_PROJECT_BACKUP:
            return xreadDeviceFileToLocalFile (C_projectBackupFileName, a1.toString(), true);

        case XPROXY_CMD_COPY_LOG_FILE:
            return xreadDeviceFileToLocalFile (C_glivenConfigFileName, a1.toString(), false);

        case XPROXY_CMD_SET_SAMPLING_RATE:
        {
            if (! xperformClearAllUserData())
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (C_samplingRatePauseMs.load()));

            if (pelmorService.XsendTCPStringCommandNoReply (identity.get(), PELMOR_COMMAND_SET,
                                                                             "/Dev/SamplingRate", juce::String ((int) a1)))
                return true;

            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendTCPCommandNoReply: Error sending message");
            return false;
        }

        default:
            return XPelmorDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XPelmorDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3,
                                                   juce::var a4, juce::var a5, juce::var a6, juce::var a7)
{
    if (command != XPROXY_LOAD_DSP_DESIGN && command != XPROXY_FORCE_LOAD_DSP_DESIGN)
        return XPelmorDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4, a5, a6, a7);

    const juce::var values[XPelmorDesignPushRequest::C_commandValueCount] { a1, a2, a3, a4, a5, a6, a7 };
    XPelmorDesignPushRequest request;

    if (! XPelmorDesignPushRequest::XfromCommandValues (values, command == XPROXY_FORCE_LOAD_DSP_DESIGN, request))
        return false;

    return XpushDesign (request);
}

bool XPelmorDSPDeviceProxy::XpushDesign (const XPelmorDesignPushRequest& request)
{
    for (;;)
    {
        {
            const std::lock_guard<std::mutex> lock (xPelmorDSPProxyLoadingLock);

            if (xPelmorDSPProxyConcurrentProcessing < C_maxConcurrentPushes)
            {
                ++xPelmorDSPProxyConcurrentProcessing;
                break;
            }
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    // Every push waits a little, admitted or not.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));

    const bool pushed = xloadDeviceNetlistPresetSchematic (request);

    {
        const std::lock_guard<std::mutex> lock (xPelmorDSPProxyLoadingLock);

        if (xPelmorDSPProxyConcurrentProcessing > 0)
            --xPelmorDSPProxyConcurrentProcessing;
    }

    xsetLocalStatusBit (C_pushFailedBit, ! pushed);
    return pushed;
}

//==============================================================================
bool XPelmorDSPDeviceProxy::xreadDeviceResourceInfo()
{
    juce::StringArray targets, values;

    for (auto* target : xPelmorDSPProxyResourceTargets)
        targets.add (target);

    auto* pelmor = XgetPelmorDeviceID();

    if (! pelmorService.XreadDeviceValues (pelmor, "XreadDeviceResourceInfo", targets, values))
        return false;

    {
        const juce::ScopedLock sl (deviceMutex);
        int32_t* fields[] = { &pelmor->devicePMDAUsed1, &pelmor->devicePMDAUsed2, &pelmor->deviceDMDAUsed1,
                              &pelmor->deviceDMDAUsed2, &pelmor->deviceExtMemUsed1, &pelmor->deviceExtMemUsed2,
                              &pelmor->deviceTemperature, &pelmor->deviceDSPWriteErrors };

        for (int i = 0; i < 8; ++i)
            *fields[i] = values[i].getIntValue();
    }

    XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    return true;
}

//==============================================================================
bool XPelmorDSPDeviceProxy::XsetDeviceIDStatusFlag (unsigned int flags)
{
    const auto previous = identity != nullptr ? identity->deviceStatusFlag : 0u;

    if (! XPelmorDeviceProxy::XsetDeviceIDStatusFlag (flags))
        return false;

    auto* service = &pelmorService;

    if ((previous & 0x20u) != 0 && (flags & 0x20u) == 0)
    {
        service->XdisconnectRemoteDevice (identity.get(), false);
        bool changed = false;
        xcheckDSPDeviceConfigFileStatus (changed);
        service->XreconnectRemoteDeviceUpdateConnection (identity.get());

        if (changed)
            XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

        XupdateAllDSPValueFromNetwork();
    }

    if ((previous & 0x80u) != 0 && (flags & 0x80u) == 0)
        service->XdisconnectRemoteDevice (identity.get(), true);

    return true;
}

void XPelmorDSPDeviceProxy::XtimerCallback()
{
    XPelmorDeviceProxy::XtimerCallback();

    const int period = XSystemSetting::XgetSettings().dspPeriodicRead;

    if (period <= 0)
    {
        if (periodicReadCounter.load() > 0)
            periodicReadCounter = xPelmorDSPProxyRandomStart (60);

        return;
    }

    if (onlineCountdown.load() <= 0)
    {
        if (periodicReadCounter.load() > 0)
            periodicReadCounter = xPelmorDSPProxyRandomStart (period);

        return;
    }

    if (periodicReadCounter.fetch_add (1) > period)
    {
        periodicReadCounter = 0;

        // A push reads the values itself when it ends.
        if (pushesWaiting.load() > 0)
            return;

        if (! XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_ALL_DSP))
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
    }
}

void XPelmorDSPDeviceProxy::XupdateDeviceFirmwareStatus()
{
    XPelmorDeviceProxy::XupdateDeviceFirmwareStatus();

    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr || XgetDeviceDefinitionCache() == nullptr)
        return;

    // The library's processor definitions carry no minimum main-board
    // version yet: without one, nothing is outdated.
    const juce::String minimum;
    const bool passes = minimum.isEmpty() || XUtility::XcheckDeviceVersion (minimum, pelmor->XextractMainBoardVersionFromVersionString());
    xsetLocalStatusBit (C_firmwareOutdatedBit, ! passes);
}

void XPelmorDSPDeviceProxy::XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition)
{
    XPelmorDeviceProxy::XsetDeviceDefinitionCache (definition);

    const juce::ScopedLock sl (deviceMutex);
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return;

    const auto deviceId = pelmor->deviceID;
    auto* processor = definition != nullptr ? definition->XgetProcessorDefinition() : nullptr;
    const int cores = processor != nullptr ? processor->XgetNumDSPCores() : 1;

    if (cores <= XDSPKavrelNetlist::C_maxCores)
        cachedNetlist.XinitializeNetlistHeader (deviceId, (juce::uint32) juce::jmax (1, cores));
    else
        XLogger::Xlog (XLOG_ERROR, "XDSPPelmorNetlist::XinitializeNetlistHeader: exceed max number of core");

    // A cache the device has moved past (or none, at the first contact) is
    // ordinary: clearing the hash has the images read from the device.
    if (! cachedNetlist.XloadFromCacheFile() || cachedNetlist.XgenerateHash() != pelmor->deviceNetlistHash)
    {
        xPelmorDSPProxyLog ("::XsetDeviceDefinitionCache: netlist local cache and hash mismatch. Device : " + pelmor->deviceName, XLOG_INFO);
        xPelmorDSPProxyLog ("::XsetDeviceDefinitionCache: clearing device ID netlist hash value", XLOG_INFO);
        pelmor->deviceNetlistHash.clear();
    }

    cachedSchematic.XsetDeviceID (deviceId, {}, XDSPKavrelSchematic::C_defaultPowerOnPreset);

    if (! cachedSchematic.XloadFromCacheFile() || cachedSchematic.XgenerateHash() != pelmor->deviceSchematicHash
         || cachedSchematic.XgetBufferSize() != pelmor->deviceSchematicSize)
    {
        xPelmorDSPProxyLog ("::XsetDeviceDefinitionCache: schematic local cache and hash mismatch. Device : " + pelmor->deviceName, XLOG_INFO);
        xPelmorDSPProxyLog ("::XsetDeviceDefinitionCache: clearing device ID schematic hash value", XLOG_INFO);
        pelmor->deviceSchematicHash.clear();
    }

    cachedPresets.XinitializePresetHeader (deviceId);

    if (! cachedPresets.XloadFromCacheFile())
        xPelmorDSPProxyLog ("::XsetDeviceDefinitionCache: Error loading preset local cache", XLOG_INFO);

    cachedPresets.XgenerateAllHash();
    cachedThirdPartyConfig.XsetDevicePhysicalID (deviceId);
}

bool XPelmorDSPDeviceProxy::xperformClearAllUserData()
{
    const bool cleared = XgetPelmorDeviceID() != nullptr
                      && pelmorService.XsendTCPStringCommand (identity.get(), PELMOR_COMMAND_RUN,
                                                                                "/Dev/ClearData", "1");
    XchangeReadyStatus (XDEVICE_LOADING);

    if (cleared)
    {
        // A design export may be copying the presets on the message thread.
        const juce::ScopedLock sl (deviceMutex);

        for (juce::uint16 slot = 0; slot < (juce::uint16) XDSPKavrelPreset::C_maxPresetCount; ++slot)
            cachedPresets.XclearPreset (slot);
    }

    return cleared;
}

bool XPelmorDSPDeviceProxy::XcopyCachedDesign (XPelmorDesignCopy& copy)
{
    // Online checks rewrite the caches only after they have set their flag
    // under this mutex, so none starts while the copy is taken.
    const juce::ScopedLock sl (deviceMutex);

    if (onlineCheckInProgress)
        return false;

    copy.schematic.reset();

    if (cachedSchematic.XgetBuffer() != nullptr && cachedSchematic.XgetBufferSize() > 0)
        copy.schematic.replaceAll (cachedSchematic.XgetBuffer(), cachedSchematic.XgetBufferSize());
    copy.presetDeviceID = cachedPresets.XgetDevicePhysicalID();

    for (int slot = 0; slot < XPelmorDesignCopy::C_presetCount; ++slot)
    {
        const auto s = (juce::uint16) slot;
        copy.hasPreset[(size_t) slot] = slot < (int) cachedPresets.XgetPresetCount() && cachedPresets.XhasPreset (s);
        copy.presetText[(size_t) slot].reset();

        if (! copy.hasPreset[(size_t) slot] || cachedPresets.XgetDataSize (s) <= 0)
            continue;

        juce::uint32 length = 0;
        const auto* bytes = cachedPresets.XgetFilledPresetBuffer (s, length);

        if (bytes != nullptr && length > XDSPPelmorPreset::C_headerSize)
            copy.presetText[(size_t) slot].replaceAll (bytes + XDSPPelmorPreset::C_headerSize, length - XDSPPelmorPreset::C_headerSize);
    }

    return true;
}
