#include "XPelmorZNBIODeviceProxy.h"

#include <base/core/XLogger.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/BinaryData.h>
#include <network/pelmor/service/XPelmorService.h>

namespace
{
    const juce::String xPelmorZNBIOOnlinePrefix ("XPelmorZNBIODeviceProxy->xcheckDSPDeviceOnlineAction: ");
    const juce::String xPelmorZNBIOReloadPrefix ("XPelmorZNBIODeviceProxy->xreloadDefaultNetlistSchematic: ");
    const juce::String xPelmorZNBIOPushPrefix ("XPelmorZNBIODeviceProxy->xloadDeviceNetlistPresetSchematic: ");
    const juce::String xPelmorZNBIOBlankHash (juce::String::repeatedString (" ", 32));
    constexpr juce::uint32 xPelmorZNBIOUnreadable = 0xFFFFFFFFu;

    enum class XPelmorZNBIOFeature { none, usb, bluetooth, amplifier };

    struct XPelmorZNBIOModel
    {
        const char* model;
        const char* netlistResource;
        const char* schematicResource;
        XPelmorZNBIOFeature feature;
    };

    const XPelmorZNBIOModel xPelmorZNBIOModels[] = {
        { "ZNB-IO-XLR", "VekXLR_Netlist_dat",   "VekXLR_Schematic_xml",   XPelmorZNBIOFeature::none },
        { "ZNB-IO-USB", "VekUSB_Netlist_dat",   "VekUSB_Schematic_xml",   XPelmorZNBIOFeature::usb },
        { "ZNB-IO-BT",  "VekBT_Netlist_dat",    "VekBT_Schematic_xml",    XPelmorZNBIOFeature::bluetooth },
        { "TARPA-AMP",  "TarpaAmp_Netlist_dat", "TarpaAmp_Schematic_xml", XPelmorZNBIOFeature::amplifier },
    };

    void xPelmorZNBIOLog (const juce::String& prefix, const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + text);
    }
}

//==============================================================================
XPelmorZNBIODeviceProxy::XPelmorZNBIODeviceProxy (XDeviceID* id) : XPelmorDSPDeviceProxy (id)
{
}

XPelmorZNBIODeviceProxy::~XPelmorZNBIODeviceProxy() = default;

bool XPelmorZNBIODeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch ((int) command)
    {
        case XPROXY_CMD_READ_BLUETOOTH:
            if (xreadDeviceBluetoothInfo())
                return true;

            XLogger::Xlog (XLOG_ERROR, "XPelmorZNBIODeviceProxy->XperformRemoteCommand: Error reading device bluetooth info");
            return false;

        case XPROXY_CMD_READ_USB:
            if (xreadDeviceUSBInfo())
                return true;

            XLogger::Xlog (XLOG_ERROR, "XPelmorZNBIODeviceProxy->XperformRemoteCommand: Error reading device usb info");
            return false;

        case XPROXY_CMD_READ_AMPLIFIER:
            if (xreadDeviceAmpInfo())
                return true;

            XLogger::Xlog (XLOG_ERROR, "XPelmorZNBIODeviceProxy->XperformRemoteCommand: Error reading device Amp info");
            return false;

        default:
            return XPelmorDSPDeviceProxy::XperformRemoteCommand (command);
    }
}

//==============================================================================
void XPelmorZNBIODeviceProxy::XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition)
{
    XPelmorDSPDeviceProxy::XsetDeviceDefinitionCache (definition);

    const juce::ScopedLock sl (deviceMutex);
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return;

    hasBluetooth = false;
    hasUSB = false;
    hasAmplifier = false;

    const XPelmorZNBIOModel* model = nullptr;

    for (auto& row : xPelmorZNBIOModels)
    {
        if (pelmor->deviceModelName == row.model)
        {
            model = &row;
            break;
        }
    }

    if (model == nullptr)
    {
        // A plate of the family without a design of its own (one the catalogue
        // knows) meets this on every contact: worth a warning, no fault.
        XLogger::Xlog (XLOG_WARNING, "XPelmorZNBIODeviceProxy->XPelmorZNBIODeviceProxy: Unexpected model name : " + pelmor->deviceModelName);
        return;
    }

    hasUSB = model->feature == XPelmorZNBIOFeature::usb;
    hasBluetooth = model->feature == XPelmorZNBIOFeature::bluetooth;
    hasAmplifier = model->feature == XPelmorZNBIOFeature::amplifier;

    if (definition == nullptr)
        return;

    auto* processor = definition->XgetProcessorDefinition();
    const int cores = processor != nullptr ? processor->XgetNumDSPCores() : 1;
    defaultNetlist.XinitializeNetlistHeader (pelmor->deviceID, (juce::uint32) juce::jmax (1, cores));

    // The load itself refuses an image without device id or of the wrong size.
    int netlistBytes = 0;
    const char* netlistData = BinaryData::getNamedResource (model->netlistResource, netlistBytes);
    defaultNetlist.XloadFromMemoryBuffer (netlistData, (juce::uint32) juce::jmax (0, netlistBytes));
    defaultNetlist.XgenerateHash();

    int schematicBytes = 0;
    const char* schematicData = BinaryData::getNamedResource (model->schematicResource, schematicBytes);
    const auto schematicSize = schematicData != nullptr ? (juce::uint32) juce::jmax (0, schematicBytes) : 0u;

    if (auto* buffer = defaultSchematic.XcreateSchematicBuffer (schematicSize))
        std::memcpy (buffer, schematicData, schematicSize);

    defaultSchematic.XgenerateHash();

    defaultNetlistSize = defaultNetlist.XgetUsedSize();
    defaultSchematicSize = defaultSchematic.XgetBufferSize();
    defaultNetlistHash = defaultNetlist.XgetHash();
    defaultSchematicHash = defaultSchematic.XgetHash();
}

//==============================================================================
bool XPelmorZNBIODeviceProxy::xcheckDSPDeviceOnlineAction (bool forceNetlistRead, bool readCurrentValues, bool writeCache)
{
    return xrunOnlineCheckOnce ([&]
    {
        bool changed = false;
        return xonlineCheck (forceNetlistRead, readCurrentValues, writeCache, changed);
    });
}

bool XPelmorZNBIODeviceProxy::xonlineCheck (bool forceNetlistRead, bool readCurrentValues, bool writeCache, bool& changed)
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
    {
        xPelmorZNBIOLog (xPelmorZNBIOOnlinePrefix, "Invalid Device ID object");
        return false;
    }

    auto* service = &pelmorService;
    juce::String projectID, netlistHash, schematicHash;
    juce::uint32 netlistSize = 0, schematicSize = 0;

    // A size beyond what the netlist image holds is as unreadable as no answer.
    const auto readSummary = [&]
    {
        if (service->XreadDeviceConfigInfo (pelmor, projectID, netlistHash, netlistSize, schematicHash, schematicSize)
            && netlistSize != xPelmorZNBIOUnreadable && netlistSize <= cachedNetlist.XgetTotalSize())
            return true;

        xPelmorZNBIOLog (xPelmorZNBIOOnlinePrefix, "error reading device config!");
        XchangeReadyStatus (XDEVICE_LOAD_FAILED);
        XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);
        return false;
    };

    const auto finish = [&] (bool result)
    {
        if (changed)
            XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

        return result;
    };

    if (! readSummary())
        return false;

    xcheckDSPDeviceConfigFileStatus (changed);

    // The readers log their own failures; the check goes on without them.
    if (hasBluetooth.load())
        xreadDeviceBluetoothInfo();

    if (hasUSB.load())
        xreadDeviceUSBInfo();

    if (hasAmplifier.load())
        xreadDeviceAmpInfo();

    if (netlistSize != 0 && netlistHash.isNotEmpty() && (forceNetlistRead || netlistHash != pelmor->deviceNetlistHash))
    {
        const auto capacity = cachedNetlist.XgetTotalSize();
        juce::HeapBlock<juce::uint8> read (juce::jmax ((juce::uint32) 1, capacity), true);

        if (capacity == 0 || ! service->XreadDeviceNetlist (pelmor, read.get(), capacity)
            || ! cachedNetlist.XloadFromMemoryBuffer (read.get(), netlistSize))
        {
            xPelmorZNBIOLog (xPelmorZNBIOOnlinePrefix, "error reading Netlist Data from Device!");
            XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);
            return false;
        }

        cachedNetlist.XgenerateHash();

        if (writeCache)
        {
            {
                const juce::ScopedLock sl (deviceMutex);
                pelmor->deviceNetlistSize = netlistSize;
            }

            changed = true;

            if (! cachedNetlist.XwriteToCacheFile())
                xPelmorZNBIOLog (xPelmorZNBIOOnlinePrefix, "error writing Netlist to cache file!");
        }
    }

    // A check that keeps nothing (a push's verification) leaves the identity
    // alone: a push records the netlist only once everything is verified.
    if (writeCache)
    {
        const juce::ScopedLock sl (deviceMutex);
        pelmor->deviceNetlistHash = netlistHash;
    }

    if (netlistSize != 0 && netlistHash.isNotEmpty())
    {
        xsetLocalStatusBit (C_designDiffersBit, netlistHash != defaultNetlistHash);
    }
    else
    {
        if (xreloadDefaultNetlistSchematic())
            xsetLocalStatusBit (C_designDiffersBit, false);

        if (! readSummary())
            return false;
    }

    if (netlistSize != 0 && netlistHash.isNotEmpty())
    {
        designAbsent = false;

        {
            const juce::ScopedLock sl (deviceMutex);
            pelmor->devicePresetHashes.clear();
        }

        if (readCurrentValues && ! XupdateAllDSPValueFromNetwork())
        {
            xPelmorZNBIOLog (xPelmorZNBIOOnlinePrefix, "error reading or applying Current Value from Device!");
            return finish (false);
        }

        return finish (true);
    }

    XLogger::Xlog (XLOG_DEBUG, xPelmorZNBIOOnlinePrefix + "detected empty device!");

    for (juce::uint16 slot = 0; slot < (juce::uint16) XDSPKavrelPreset::C_maxPresetCount; ++slot)
        cachedPresets.XclearPreset (slot);

    if (writeCache)
        cachedPresets.XwriteToCacheFile();

    XchangeReadyStatus (XDEVICE_LOADING);

    // A model without a design of its own stays empty until its first push:
    // its ordinary state, not a failed check that trying again would mend.
    // A model whose own design could not be loaded has failed.
    {
        const juce::ScopedLock sl (deviceMutex);
        designAbsent = defaultNetlistSize == 0;
    }

    return finish (designAbsent.load());
}

//==============================================================================
bool XPelmorZNBIODeviceProxy::xwriteNetlist (const juce::uint8* data, juce::uint32 size, const juce::String& netlistHash,
                                             const juce::String& projectID, const juce::String& schematicHash,
                                             juce::uint32 schematicSize)
{
    auto* service = &pelmorService;
    auto* device = identity.get();

    return service->XsendTCPStringCommand (device, PELMOR_COMMAND_RUN, "/Dev/NetlistInit", "1")
        && service->XsetDeviceConfigInfo (device, {}, xPelmorZNBIOBlankHash, 0, xPelmorZNBIOBlankHash, 0)
        && service->XloadDeviceNetlist (device, data, size)
        && service->XsetDeviceConfigInfo (device, projectID, netlistHash, size, schematicHash, schematicSize);
}

bool XPelmorZNBIODeviceProxy::xreloadDefaultNetlistSchematic()
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
    {
        xPelmorZNBIOLog (xPelmorZNBIOReloadPrefix, "Invalid Device ID object");
        return false;
    }

    // A model without a fixed design has nothing that could be reloaded.
    juce::MemoryBlock netlist;
    juce::String netlistHash, schematicHash;
    juce::uint32 schematicSize = 0;

    {
        const juce::ScopedLock sl (deviceMutex);

        if (defaultNetlistSize != 0 && defaultNetlist.XgetBuffer() != nullptr)
            netlist.append (defaultNetlist.XgetBuffer(), defaultNetlistSize);

        netlistHash = defaultNetlistHash;
        schematicHash = defaultSchematicHash;
        schematicSize = defaultSchematicSize;
    }

    if (netlist.isEmpty())
    {
        // Not a fault of the device: a model the application carries no
        // design for. Said once, not at every try of the online check.
        if (! missingDefaultReported.exchange (true))
            XLogger::Xlog (XLOG_WARNING, xPelmorZNBIOReloadPrefix + "no default netlist for this model, nothing reloaded");

        return false;
    }

    progressStep = 0;
    progressPlanOwned = true;

    if (! xwriteNetlist (static_cast<const juce::uint8*> (netlist.getData()), (juce::uint32) netlist.getSize(), netlistHash,
                         {}, schematicHash, schematicSize))
    {
        xPelmorZNBIOLog (xPelmorZNBIOReloadPrefix, "error updating device Netlist!");
        progressPlanOwned = false;
        return false;
    }

    {
        const juce::ScopedLock sl (deviceMutex);
        pelmor->deviceNetlistHash = netlistHash;
        pelmor->deviceNetlistSize = (juce::uint32) netlist.getSize();
    }

    XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

    const bool running = pelmorService.XsendTCPStringCommand (pelmor, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1");
    progressPlanOwned = false;

    if (! running)
        xPelmorZNBIOLog (xPelmorZNBIOReloadPrefix, "error issuing netlist run command to device!");

    return running;
}

//==============================================================================
bool XPelmorZNBIODeviceProxy::xloadDeviceNetlistPresetSchematic (const XPelmorDesignPushRequest& request)
{
    if (request.netlist == nullptr || request.preset == nullptr || request.schematic == nullptr || request.config == nullptr)
    {
        xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, "Null netlist, preset, schematic or config passed in!");
        return false;
    }

    if (XgetPelmorDeviceID() == nullptr)
    {
        xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, "Invalid Device ID object");
        return false;
    }

    return xpush (request.netlist.get(), request.schematic.get(), request.config.get(), request.deviceName, request.force);
}

bool XPelmorZNBIODeviceProxy::xpush (XDSPKavrelNetlist* netlist, XDSPKavrelSchematic* schematic,
                                     XDSPKavrel3rdPartyControlConfig* config, const juce::String& deviceName, bool force)
{
    auto* service = &pelmorService;
    auto* pelmor = XgetPelmorDeviceID();
    const auto netlistSize = netlist->XgetUsedSize();
    const auto netlistHash = netlist->XgetHash();
    const auto schematicSize = schematic->XgetBufferSize();
    const auto schematicHash = schematic->XgetHash();
    bool loadNetlist = true;

    // The device's project id goes to a local: the image is shared.
    juce::String projectID = schematic->XgetProjectID();

    if (! force)
    {
        juce::String deviceNetlistHash, deviceSchematicHash;
        juce::uint32 deviceNetlistSize = 0, deviceSchematicSize = 0;

        if (! service->XreadDeviceConfigInfo (pelmor, projectID, deviceNetlistHash, deviceNetlistSize,
                                              deviceSchematicHash, deviceSchematicSize))
        {
            xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, "error reading Netlist or Schematic info!");
            return false;
        }

        if (deviceNetlistHash == netlistHash)
        {
            XLogger::Xlog (XLOG_INFO, xPelmorZNBIOPushPrefix + "No need to load same netlist to device. Return.");
            loadNetlist = false;
        }
    }

    const juce::uint8 noConfig[2] = { 0, 0 };
    const bool hasConfig = config->XgetNumOfConfig() != 0;
    const auto* payload = hasConfig ? config->XgetBuffer() : noConfig;
    const auto payloadLength = hasConfig ? config->XgetBufferSize() : (juce::uint32) sizeof (noConfig);
    const bool thirdParty = pelmor->deviceThirdPartyControl;

    const auto fail = [this] (const char* text)
    {
        xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, text);
        xclearProgressPlan();
        return false;
    };

    XsetLocalProgressSteps (loadNetlist ? 3 : 1);
    progressPlanOwned = true;

    if (loadNetlist && ! xwriteNetlist (netlist->XgetBuffer(), netlistSize, netlistHash, projectID, schematicHash, schematicSize))
        return fail ("error updating device Netlist!");

    if (thirdParty && ! service->XloadDevice3rdPartyConfig (pelmor, payload, payloadLength))
        return fail ("error updating device 3rd Party Config!");

    if (! xcheckDSPDeviceOnlineAction (loadNetlist, false, false) || cachedNetlist.XgetHash() != netlistHash)
        return fail ("Netlist verification error");

    if (thirdParty && ! xverifyThirdPartyConfig (*config))
        return fail ("3rd party config verification error!");

    if (! cachedNetlist.XwriteToCacheFile() || ! cachedThirdPartyConfig.XwriteToCacheFile())
        return fail ("error saving netlist, preset or 3rd party config to cache file!");

    {
        const juce::ScopedLock sl (deviceMutex);
        pelmor->deviceNetlistHash = cachedNetlist.XgetHash();
        pelmor->deviceNetlistSize = netlistSize;
    }

    XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);
    progressPlanOwned = false;

    if (! XisSafePelmorValue (deviceName)
        || ! service->XsendTCPStringCommand (pelmor, PELMOR_COMMAND_SET_STR, "/Dev/Name", deviceName))
    {
        xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, "error setting device name!");
        return false;
    }

    // Named after the block now, as its tile and the load list show it.
    XtakeDeviceNameSet (deviceName);

    if (loadNetlist && ! service->XsendTCPStringCommand (pelmor, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"))
    {
        xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, "error issuing netlist run command to device!");
        return false;
    }

    if (! XupdateAllDSPValueFromNetwork())
    {
        xPelmorZNBIOLog (xPelmorZNBIOPushPrefix, "error reading back current value from device!");
        return false;
    }

    XchangeReadyStatus (XDEVICE_READY);
    return true;
}
