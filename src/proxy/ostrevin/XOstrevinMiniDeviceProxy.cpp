#include "XOstrevinMiniDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinService.h>

namespace
{
    constexpr int xOstrevinMiniLabelLoad = 279;      // "Load Mini Panel"
    constexpr juce::uint32 xOstrevinMiniEmpty = 0xFFFFFFFFu;
}

XOstrevinMiniDeviceProxy::XOstrevinMiniDeviceProxy (XDeviceID* id) : XOstrevinDeviceProxy (id)
{
    juce::String netlistHash;

    if (auto* ostrevin = xostrevinIdentity())
    {
        devicePanelConfig.XsetDeviceID ((juce::uint64) ostrevin->deviceID);
        netlistHash = ostrevin->deviceNetlistHash;
    }

    const bool loaded = devicePanelConfig.XloadFromCacheFile();

    // A configuration that was not loaded is never compared: its stale hash
    // would say nothing about the panel. A cache older than the device's
    // configuration (or none, at the first contact) is ordinary: the panel's
    // configuration is then read from the device.
    if (! loaded || devicePanelConfig.XgenerateHash() != netlistHash)
    {
        XLogger::Xlog (XLOG_INFO, "XOstrevinMiniDeviceProxy::XOstrevinMiniDeviceProxy: panel mini local cache and hash mismatch");
        XLogger::Xlog (XLOG_INFO, "Cache File Hash:" + devicePanelConfig.XgetHash());
        XLogger::Xlog (XLOG_INFO, "DeviceID Hash:" + netlistHash);
    }

    deviceSchematic.XsetDeviceID (devicePanelConfig.XgetDeviceID(), {}, 1000);
}

XOstrevinMiniDeviceProxy::~XOstrevinMiniDeviceProxy() = default;

juce::uint32 XOstrevinMiniDeviceProxy::XpaddedConfigSize (juce::uint32 size) noexcept
{
    const auto rest = size % XOstrevinMiniPanelConfig::C_blockSize;
    return rest == 0 ? size : size + (XOstrevinMiniPanelConfig::C_blockSize - rest);
}

//==============================================================================
bool XOstrevinMiniDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4)
{
    if (command != XPROXY_LOAD_MINI_PANEL_CONFIG)
        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4);

    auto* config = dynamic_cast<XOstrevinMiniPanelConfig*> (a1.getObject());
    auto* schematic = dynamic_cast<XDSPKavrelSchematic*> (a2.getObject());

    if (config == nullptr || schematic == nullptr)
        return false;

    if (! XtryClaimDevice ("mini panel push"))
        return false;

    const bool pushed = xloadDeviceMiniPanelConfig (*config, *schematic, a3.toString(), (bool) a4);
    XreleaseDevice();
    return pushed;
}

//==============================================================================
bool XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction (bool, bool)
{
    return xrunOnlineCheckOnce ([this] { return xreadPanel(); });
}

bool XOstrevinMiniDeviceProxy::xreadPanel()
{
    if (xostrevinIdentity() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: Invalid Device ID object");
        return false;
    }

    unsigned int configSize = 0, schematicSize = 0;
    juce::String configHash, schematicHash;

    if (! XOstrevinService::XsendNetlistInfoRequest (identity.get(), &configSize, configHash)
         || ! XOstrevinService::XsendSchematicInfoRequest (identity.get(), &schematicSize, schematicHash))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: error reading Config or Schematic info!");
        return false;
    }

    if (configSize == xOstrevinMiniEmpty || schematicSize == xOstrevinMiniEmpty)
    {
        XLogger::Xlog (XLOG_INFO, "XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: Empty Config and Schematic");
        XchangeReadyStatus (XDEVICE_LOADING);
        return false;
    }

    // The table holds 15360 bytes: a larger report is the panel's fault and
    // is refused before anything is read.
    if (configSize > XOstrevinMiniPanelConfig::C_tableSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: reported Config size "
                                        + juce::String (configSize) + " above the table's "
                                        + juce::String (XOstrevinMiniPanelConfig::C_tableSize) + " bytes");
        return false;
    }

    juce::HeapBlock<juce::uint8> read (juce::jmax (1u, configSize), true);

    if (! XOstrevinService::XreadMiniPanelConfigFromDevice (identity.get(), read.get(), configSize)
         || ! devicePanelConfig.XloadFromMemoryBuffer (read.get(), configSize))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: error reading Config Data from Device!");
        return false;
    }

    devicePanelConfig.XgenerateHash();

    auto* buffer = deviceSchematic.XcreateSchematicBuffer (schematicSize);

    if (buffer == nullptr || ! XOstrevinService::XreadSchematicFromDevice (identity.get(), buffer, schematicSize))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading Schematic Data from Device!");
        return false;
    }

    deviceSchematic.XgenerateHash();
    return true;
}

//==============================================================================
bool XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig (XOstrevinMiniPanelConfig& config, XDSPKavrelSchematic& schematic,
                                                           const juce::String& name, bool force)
{
    if (xostrevinIdentity() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object");
        return false;
    }

    const auto paddedSize = XpaddedConfigSize (config.XgetFilledSize());
    const auto configHash = config.XgetHash().isNotEmpty() ? config.XgetHash() : config.XgenerateHash();
    const auto schematicHash = schematic.XgetHash().isNotEmpty() ? schematic.XgetHash() : schematic.XgenerateHash();

    if (! force)
    {
        unsigned int configSize = 0, schematicSize = 0;
        juce::String reportedConfig, reportedSchematic;

        if (! XOstrevinService::XsendNetlistInfoRequest (identity.get(), &configSize, reportedConfig)
             || ! XOstrevinService::XsendSchematicInfoRequest (identity.get(), &schematicSize, reportedSchematic))
        {
            XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig: error reading Config or Schematic info!");
            return false;
        }

        if (configSize == paddedSize && reportedConfig == configHash
             && schematicSize == schematic.XgetBufferSize() && reportedSchematic == schematicHash)
        {
            XLogger::Xlog (XLOG_INFO, "XOstrevinDSPDeviceProxy->xloadDeviceMiniPanelConfig: No need to load same config to device. Return.");
            return true;
        }
    }

    XsetLocalProgressSteps (4);
    progressPlanOwned = true;

    auto fail = [this] (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
        xreleaseStepPlan();
        return false;
    };

    XOstrevinCPUPanelMiniLoadMessage data;
    data.XinitializeMessage();
    data.XloadCommand (XOSTREVIN_CPU_LOAD_MINI_PANEL_DATA, 0);

    const bool loaded = XOstrevinService::XloadNetlistInfoToDevice (identity.get(), 0, {})
        && XOstrevinService::XloadSchematicInfoToDevice (identity.get(), 0, {})
        && XOstrevinService::xtcpSendCommandSequenceAndGetReply (identity.get(), XOSTREVIN_SEQUENCE_UPLOAD,
                                                                 XOSTREVIN_CPU_LOAD_MINI_PANEL_BEGIN, XOSTREVIN_CPU_LOAD_MINI_PANEL_END,
                                                                 (juce::uint16) XOstrevinMiniPanelConfig::C_blockSize, &data,
                                                                 const_cast<juce::uint8*> (config.XgetData()), paddedSize,
                                                                 false, xOstrevinMiniLabelLoad)
        && XOstrevinService::XloadSchematicToDevice (identity.get(), const_cast<juce::uint8*> (schematic.XgetBuffer()),
                                                    schematic.XgetBufferSize())
        && XOstrevinService::XloadNetlistInfoToDevice (identity.get(), paddedSize, configHash)
        && XOstrevinService::XloadSchematicInfoToDevice (identity.get(), schematic.XgetBufferSize(), schematicHash);

    if (! loaded)
        return fail ("XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig: error updating device Panel Config!");

    if (! xcheckMiniDeviceOnlineAction (false, false) || devicePanelConfig.XgetHash() != configHash
         || deviceSchematic.XgetHash() != schematicHash)
        return fail ("XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig: error reading device Panel Config!");

    xreleaseStepPlan();

    if (! devicePanelConfig.XwriteToCacheFile() || ! deviceSchematic.XwriteToCacheFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy->xloadDeviceMiniPanelConfig: error saving config to cache file!");
        return false;
    }

    {
        const juce::ScopedLock sl (deviceMutex);

        if (auto* id = xostrevinIdentity())
        {
            id->deviceNetlistHash = configHash;
            id->deviceNetlistSize = paddedSize;
            id->deviceSchematicHash = deviceSchematic.XgetHash();
            id->deviceSchematicSize = deviceSchematic.XgetBufferSize();
        }
    }

    XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

    if (! xnameDevice (name))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig: error setting device name!");
        return false;
    }

    if (! XOstrevinService::XsendRemoteResetRequest (identity.get(), false))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig: error remote reset device!");
        return false;
    }

    return true;
}
