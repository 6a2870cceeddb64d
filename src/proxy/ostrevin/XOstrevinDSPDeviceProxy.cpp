#include "XOstrevinDSPDeviceProxy.h"
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include "XOstrevinProxyRequests.h"
#include <proxy/core/XProxyProcessorPool.h>

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>

namespace
{
    constexpr unsigned int xOstrevinDSPEmptyImage = 0xFFFFFFFFu;
    constexpr int xOstrevinDSPLabelReadingCurrentValue = 256;

    void xOstrevinDSPLog (XLogLevel level, const char* text)
    {
        XLogger::Xlog (level, juce::String ("XOstrevinDSPDeviceProxy->") + text);
    }

    int xOstrevinDSPRandom (int range)
    {
        return range > 0 ? (int) ((juce::uint64) juce::Time::currentTimeMillis() % (juce::uint64) range) : 0;
    }
}

std::atomic<int> XOstrevinDSPDeviceProxy::C_onlineRetryPauseMs { 5000 };

XOstrevinDSPDeviceProxy::XOstrevinDSPDeviceProxy (XDeviceID* id) : XOstrevinDeviceProxy (id)
{
    deviceConfig.XinitializeBuffer();
    const int period = XSystemSetting::XgetSettings().dspPeriodicRead;
    syncCountdown = period > 0 ? -xOstrevinDSPRandom (period) : 0;
}

XOstrevinDSPDeviceProxy::~XOstrevinDSPDeviceProxy() = default;

int XOstrevinDSPDeviceProxy::XgetNumOwnedDSPProxies() const
{
    return ownedDSPProxies.XgetNumHeld();
}

//==============================================================================
bool XOstrevinDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
        {
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus ((juce::int64) (identity != nullptr ? identity->deviceID : 0), true);

            if (XProxyProcessorPool::XretryWithPause (3, C_onlineRetryPauseMs.load(),
                                                      [this] { return xcheckDSPDeviceOnlineAction (false, true, true); }))
            {
                // An empty device stays "No Data" until a design is pushed.
                if (! designAbsent)
                    XchangeReadyStatus (XDEVICE_READY);

                return true;
            }

            xOstrevinDSPLog (XLOG_ERROR, "XperformRemoteCommand: Online Full Read action failed after all retry.");
            return false;
        }

        case XPROXY_CMD_DEVICE_OFFLINE:
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus ((juce::int64) (identity != nullptr ? identity->deviceID : 0), false);
            return true;

        case XPROXY_CMD_ONLINE_CHECK:
            if (! xcheckDSPDeviceOnlineAction (false, true, true))
                return false;

            if (! designAbsent)
                XchangeReadyStatus (XDEVICE_READY);

            return true;

        case XPROXY_CMD_READ_ALL_DSP:
            return XupdateAllDSPValueFromNetwork();

        default:
            return XOstrevinDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XOstrevinDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    if (command != XPROXY_RECALL_PRESET)
        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1);

    const auto preset = (juce::uint16) (int) a1;
    XOstrevinProxyRequest<XOstrevinCPUCommandMessage> request (XOSTREVIN_CPU_RECALL_PRESET, preset);

    if (XostrevinProxyAcknowledged (ostrevinService, identity.get(), request))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDevicePresetRecallRequest: Error sending TCP preset recall message to device!");
    return false;
}

bool XOstrevinDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3,
                                                     juce::var a4, juce::var a5)
{
    if (command != XPROXY_LOAD_DSP_DESIGN && command != XPROXY_FORCE_LOAD_DSP_DESIGN)
        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4, a5);

    auto* netlist = dynamic_cast<XDSPKavrelNetlist*> (a1.getObject());
    auto* schematic = dynamic_cast<XDSPKavrelSchematic*> (a2.getObject());
    auto* presets = dynamic_cast<XDSPKavrelPreset*> (a3.getObject());
    auto* config = dynamic_cast<XDSPKavrel3rdPartyControlConfig*> (a4.getObject());

    if (netlist == nullptr || schematic == nullptr || presets == nullptr || config == nullptr)
        return false;

    return xloadDeviceNetlistPresetSchematic (netlist, presets, schematic, config, a5.toString(),
                                              command == XPROXY_FORCE_LOAD_DSP_DESIGN);
}

//==============================================================================
void XOstrevinDSPDeviceProxy::XsetDeviceDefinitionCache (XObjectDefinition* definition)
{
    XOstrevinDeviceProxy::XsetDeviceDefinitionCache (definition);

    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();

    if (id == nullptr)
        return;

    const auto deviceId = id->deviceID;
    deviceNetlist.XinitializeNetlistHeader (deviceId, 1);

    // A cache the device has moved past (or none, at the first contact) is
    // ordinary: clearing the hash has the images read from the device.
    if (! deviceNetlist.XloadFromCacheFile() || deviceNetlist.XgenerateHash() != id->deviceNetlistHash)
    {
        xOstrevinDSPLog (XLOG_INFO, "XsetDeviceDefinitionCache: netlist local cache and hash mismatch");
        xOstrevinDSPLog (XLOG_INFO, "XsetDeviceDefinitionCache: clearing device ID hash value");
        id->deviceNetlistHash.clear();
    }

    deviceSchematic.XsetDeviceID (deviceId, {}, XDSPKavrelSchematic::C_defaultPowerOnPreset);

    if (! deviceSchematic.XloadFromCacheFile() || deviceSchematic.XgenerateHash() != id->deviceSchematicHash
         || deviceSchematic.XgetBufferSize() != id->deviceSchematicSize)
    {
        xOstrevinDSPLog (XLOG_INFO, "XsetDeviceDefinitionCache: schematic local cache and hash mismatch");
        xOstrevinDSPLog (XLOG_INFO, "XsetDeviceDefinitionCache: clearing device ID schematic hash value");
        id->deviceSchematicHash.clear();
    }

    devicePresets.XinitializePresetHeader (deviceId);

    if (! devicePresets.XloadFromCacheFile())
        xOstrevinDSPLog (XLOG_INFO, "XsetDeviceDefinitionCache: Error loading preset local cache");

    devicePresets.XgenerateAllHash();
    deviceConfig.XsetDevicePhysicalID (deviceId);
}

//==============================================================================
bool XOstrevinDSPDeviceProxy::xreadDesignInfo (unsigned int& netlistSize, juce::String& netlistHash,
                                               unsigned int& schematicSize, juce::String& schematicHash)
{
    return XOstrevinService::XsendNetlistInfoRequest (identity.get(), &netlistSize, netlistHash)
        && XOstrevinService::XsendSchematicInfoRequest (identity.get(), &schematicSize, schematicHash);
}

bool XOstrevinDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool forceFullRead, bool readCurrentValues, bool updateCache)
{
    return xrunOnlineCheckOnce ([&]
    {
        if (! XtryClaimDevice ("online check"))
            return false;

        const bool result = [&]
        {
            auto* id = xostrevinIdentity();

            if (id == nullptr)
            {
                xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: Invalid Device ID object");
                return false;
            }

            unsigned int netlistSize = 0, schematicSize = 0;
            juce::String netlistHash, schematicHash;

            if (! xreadDesignInfo (netlistSize, netlistHash, schematicSize, schematicHash))
            {
                xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error reading Netlist or Schematic info!");
                XchangeReadyStatus (XDEVICE_LOAD_FAILED);
                return false;
            }

            // A device without a design is in its ordinary state before its
            // first push, not a failed check: trying again would find the same.
            designAbsent = netlistSize == xOstrevinDSPEmptyImage || schematicSize == xOstrevinDSPEmptyImage;

            if (designAbsent)
            {
                xOstrevinDSPLog (XLOG_INFO, "xcheckDSPDeviceOnlineAction: Empty Netlist and Schematic");
                XchangeReadyStatus (XDEVICE_LOADING);
                return true;
            }

            bool designChanged = false;

            if (forceFullRead || netlistHash != XgetOstrevinIdentityCopy()->deviceNetlistHash)
            {
                juce::HeapBlock<juce::uint8> read (deviceNetlist.XgetTotalSize(), true);

                if (deviceNetlist.XgetTotalSize() == 0
                     || ! XOstrevinService::XreadNetlistFromDevice (identity.get(), read.get(), deviceNetlist.XgetTotalSize())
                     || ! deviceNetlist.XloadFromMemoryBuffer (read.get(), deviceNetlist.XgetTotalSize()))
                {
                    xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error reading Netlist Data from Device!");
                    XchangeReadyStatus (XDEVICE_LOAD_FAILED);
                    return false;
                }

                deviceNetlist.XgenerateHash();

                if (updateCache)
                {
                    {
                        const juce::ScopedLock sl (deviceMutex);
                        id->deviceNetlistHash = deviceNetlist.XgetHash();
                        id->deviceNetlistSize = XDSPOstrevinNetlist::C_coreSize;
                    }

                    if (! deviceNetlist.XwriteToCacheFile())
                        xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error writing Netlist to cache file!");

                    designChanged = true;
                }
            }

            const auto held = XgetOstrevinIdentityCopy();

            if (forceFullRead || schematicSize != held->deviceSchematicSize || schematicHash != held->deviceSchematicHash)
            {
                // A reported size is the device's word: it is bounded by what
                // one transfer can carry before anything is allocated.
                auto* buffer = schematicSize <= 65535u * 512u ? deviceSchematic.XcreateSchematicBuffer (schematicSize) : nullptr;

                if (buffer == nullptr || ! XOstrevinService::XreadSchematicFromDevice (identity.get(), buffer, schematicSize)
                     || (updateCache && ! deviceSchematic.XwriteToCacheFile()))
                {
                    xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error reading Schematic Data from Device!");
                    XchangeReadyStatus (XDEVICE_LOAD_FAILED);
                    return false;
                }

                deviceSchematic.XgenerateHash();

                if (updateCache)
                {
                    {
                        const juce::ScopedLock sl (deviceMutex);
                        id->deviceSchematicHash = deviceSchematic.XgetHash();
                        id->deviceSchematicSize = schematicSize;
                    }

                    if (! deviceSchematic.XwriteToCacheFile())
                    {
                        xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error writing Schematic to cache file!");
                        return false;
                    }

                    designChanged = true;
                }
            }

            bool presetsChanged = false;

            if (! xcheckPresets (updateCache, presetsChanged))
                return false;

            if (readCurrentValues && ! XupdateAllDSPValueFromNetwork())
            {
                xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error reading or applying Current Value from Device!");
                return false;
            }

            if (designChanged || presetsChanged)
                XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

            return true;
        }();

        XreleaseDevice();
        return result;
    });
}

bool XOstrevinDSPDeviceProxy::xcheckPresets (bool updateCache, bool& changed)
{
    constexpr int count = (int) XDSPOstrevinPreset::C_presetCount;
    unsigned char states[count] = {};
    juce::String names[count], hashes[count];

    if (! XOstrevinService::XsendPresetInfoRequest (identity.get(), states, names, hashes))
    {
        xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error reading preset info!");
        return false;
    }

    for (juce::uint16 i = 0; i < count; ++i)
    {
        if (states[i] != 0xFF && hashes[i] != devicePresets.XgetHash (i))
        {
            if (hashes[i].isNotEmpty())
            {
                juce::uint32 length = 0;
                auto* buffer = devicePresets.XgetEntirePresetBuffer (i, length);

                if (buffer == nullptr || ! XOstrevinService::XreadPresetDataFromDevice (identity.get(), i, buffer, length))
                {
                    xOstrevinDSPLog (XLOG_ERROR, "xcheckDSPDeviceOnlineAction: error reading preset data!");
                    return false;
                }

                devicePresets.XgenerateHash (i);
                changed = true;
            }
            else if (devicePresets.XgetHash (i).isNotEmpty())
            {
                devicePresets.XclearPreset (i);
                changed = true;
            }
        }
        else if (states[i] == 0xFF && devicePresets.XhasPreset (i))
        {
            devicePresets.XclearPreset (i);
            changed = true;
        }
    }

    if (changed && updateCache)
        devicePresets.XwriteToCacheFile();

    const juce::ScopedLock sl (deviceMutex);

    if (auto* id = xostrevinIdentity())
    {
        id->devicePresetHashes.clear();

        for (juce::uint16 i = 0; i < count; ++i)
            if (devicePresets.XhasPreset (i) && hashes[i].isNotEmpty())
                id->XsetDevicePresetHash (i, hashes[i]);
    }

    return true;
}

//==============================================================================
bool XOstrevinDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    if (valueReadBusy.exchange (true))
        return true;

    juce::HeapBlock<juce::uint8> buffer (XDSPOstrevinPreset::C_presetBufferSize, true);

    if (! progressPlanOwned)
        XsetLocalProgressSteps (1);

    XOstrevinCPUPresetLoadMessage data;
    data.XinitializeMessage();
    data.XloadCommand (XOSTREVIN_CPU_READ_PRESET_DATA, (juce::uint16) C_currentValuePreset);

    bool result = identity != nullptr
                  && XOstrevinService::xtcpSendCommandSequenceAndGetReply (identity.get(), XOSTREVIN_SEQUENCE_DOWNLOAD,
                                                                           XOSTREVIN_CPU_READ_PRESET_BEGIN, XOSTREVIN_CPU_READ_PRESET_END,
                                                                           512, &data, buffer.get(), XDSPOstrevinPreset::C_presetBufferSize,
                                                                           false, xOstrevinDSPLabelReadingCurrentValue);

    if (result)
        result = xapplyCurrentValues (buffer.get(), XDSPOstrevinPreset::C_presetBufferSize);

    xreleaseStepPlan();
    valueReadBusy = false;
    return result;
}

bool XOstrevinDSPDeviceProxy::XreadCurrentValues (XDSPOstrevinNetlist& netlist, const juce::uint8* buffer, juce::uint32 size,
                                                  const std::function<void (XDSPKavrelParameterID&, juce::int32)>& take)
{
    juce::uint32 modules = 0;

    for (juce::uint32 core = 0; core < netlist.XgetCoreCount(); ++core)
        modules += netlist.XgetModuleCount (core);

    if (juce::jmin ((juce::uint16) (netlist.XgetCoreCount() * 512), (juce::uint16) modules) == 0)
    {
        xOstrevinDSPLog (XLOG_ERROR, "xapplyDeviceCurrentValueToDSPProxy: Invalid Netlist Data");
        return false;
    }

    if (buffer == nullptr || size == 0 || buffer[0] != 0x00)
    {
        xOstrevinDSPLog (XLOG_ERROR, "xapplyDeviceCurrentValueToDSPProxy: Current Preset Value not enabled");
        return false;
    }

    for (juce::uint32 i = 0; i < XDSPOstrevinNetlist::C_maxParameters; ++i)
    {
        const auto offset = C_currentValueOffset + 4 * i;
        XDSPKavrelParameterID parameter;
        auto index = i;

        if (offset + 4 > size || ! netlist.XobtainParamIDFromIndex (index, parameter))
            break;

        take (parameter, (juce::int32) juce::ByteOrder::bigEndianInt (buffer + offset));
    }

    return true;
}

bool XOstrevinDSPDeviceProxy::xapplyCurrentValues (const juce::uint8* buffer, juce::uint32 size)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    const auto deviceId = (juce::int64) (identity != nullptr ? identity->deviceID : 0);

    return XreadCurrentValues (deviceNetlist, buffer, size, [&] (XDSPKavrelParameterID& parameter, juce::int32 value)
    {
        if (! manager->XhasDSPProxy (deviceId, &parameter))
        {
            auto* created = manager->XgetDSPProxyObject (deviceId, &parameter);

            if (created == nullptr)
                return;

            ownedDSPProxies.Xhold (created);
        }

        if (auto* proxy = manager->XgetDSPProxyObject ((juce::int64) parameter.XgetDevicePhysicalID(), &parameter))
        {
            proxy->XupdateUIObject (juce::var ((int) value));
            proxy->XsetProxyOnlineStatus (true);
            proxy->XmarkValueReceived();
        }
    });
}

//==============================================================================
void XOstrevinDSPDeviceProxy::xrestartSyncCountdown (int period)
{
    if (syncCountdown.load() > 0)
        syncCountdown = -xOstrevinDSPRandom (period);
}

void XOstrevinDSPDeviceProxy::XtimerCallback()
{
    XOstrevinDeviceProxy::XtimerCallback();

    const int period = XSystemSetting::XgetSettings().dspPeriodicRead;

    if (period <= 0)
    {
        xrestartSyncCountdown (60);
        return;
    }

    if (onlineCountdown.load() <= 0)
    {
        xrestartSyncCountdown (period);
        return;
    }

    if (syncCountdown.fetch_add (1) > period)
    {
        syncCountdown = 0;

        if (! XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_ALL_DSP))
            XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
    }
}
