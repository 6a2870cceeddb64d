// The design push of XOstrevinDSPDeviceProxy: only what differs is loaded,
// then read back and compared before the processor is started.

#include "XOstrevinDSPDeviceProxy.h"
#include "XOstrevinProxyRequests.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/images/XCompiledImage.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>

namespace
{
    constexpr int xOstrevinPushLabelNetlist = 257;
    constexpr int xOstrevinPushLabelPreset = 261;
    constexpr int xOstrevinPushLabel3rdParty = 489;

    void xOstrevinPushLog (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: " + text);
    }

    /** One upload of size bytes with a data message of class Message. */
    template <typename Message>
    bool xOstrevinPushUpload (XDeviceID* target, juce::uint16 dataCommand, juce::uint16 parameter, juce::uint16 begin,
                              juce::uint16 end, juce::uint16 segment, const juce::uint8* data, juce::uint32 size, int label)
    {
        Message message;
        message.XinitializeMessage();
        message.XloadCommand (dataCommand, parameter);

        // An upload only reads the image.
        return XOstrevinService::xtcpSendCommandSequenceAndGetReply (target, XOSTREVIN_SEQUENCE_UPLOAD, begin, end, segment, &message,
                                                                     const_cast<juce::uint8*> (data), size, false, label);
    }
}

bool XOstrevinDSPDeviceProxy::xloadPresetBulk (juce::uint16 preset, juce::uint8* data, juce::uint32 size)
{
    return xOstrevinPushUpload<XOstrevinCPUPresetLoadMessage> (identity.get(), XOSTREVIN_CPU_LOAD_PRESET_DATA, preset,
                                                               XOSTREVIN_CPU_LOAD_PRESET_BEGIN, XOSTREVIN_CPU_LOAD_PRESET_END,
                                                               512, data, size, xOstrevinPushLabelPreset);
}

bool XOstrevinDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPKavrelNetlist* netlist, XDSPKavrelPreset* presets,
                                                                 XDSPKavrelSchematic* schematic, XDSPKavrel3rdPartyControlConfig* config,
                                                                 const juce::String& name, bool force)
{
    if (xostrevinIdentity() == nullptr)
    {
        xOstrevinPushLog ("Invalid Device ID object");
        return false;
    }

    if (netlist == nullptr || presets == nullptr || schematic == nullptr || config == nullptr)
        return false;

    if (! XtryClaimDevice ("design push"))
        return false;

    bool planSet = false;

    auto fail = [&]
    {
        if (planSet)
            progressPlanOwned = false;

        XreleaseDevice();
        return false;
    };

    const auto netlistHash = netlist->XgetHash().isNotEmpty() ? netlist->XgetHash() : netlist->XgenerateHash();
    const auto schematicHash = schematic->XgetHash().isNotEmpty() ? schematic->XgetHash() : schematic->XgenerateHash();
    bool loadNetlist = true;

    if (! force)
    {
        unsigned int netlistSize = 0, schematicSize = 0;
        juce::String reportedNetlist, reportedSchematic;

        if (! xreadDesignInfo (netlistSize, reportedNetlist, schematicSize, reportedSchematic))
        {
            xOstrevinPushLog ("error reading Netlist or Schematic info!");
            return fail();
        }

        if (reportedNetlist == netlistHash && schematicSize == schematic->XgetBufferSize() && reportedSchematic == schematicHash)
        {
            XLogger::Xlog (XLOG_INFO, "XOstrevinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: No need to load same netlist to device. Return.");
            loadNetlist = false;
        }
    }

    constexpr int count = (int) XDSPOstrevinPreset::C_presetCount;
    juce::uint8 mask[count];
    juce::Array<int> marked;
    presets->XgenerateAllHash();

    for (juce::uint16 i = 0; i < count; ++i)
    {
        mask[i] = presets->XhasPreset (i) ? 0x00 : 0xFF;

        if (mask[i] == 0x00 && presets->XgetHash (i) != devicePresets.XgetHash (i))
            marked.add (i);
    }

    const bool hasConfig = config->XgetNumOfConfig() > 0 && config->XgetBufferSize() > 0;

    if (loadNetlist || ! marked.isEmpty() || hasConfig)
    {
        XsetLocalProgressSteps ((loadNetlist ? 5 : 1) + 2 * marked.size() + (hasConfig ? 2 : 0));
        progressPlanOwned = true;
        planSet = true;

        if (loadNetlist)
        {
            const bool loaded = XOstrevinService::XloadNetlistInfoToDevice (identity.get(), 0, {})
                && XOstrevinService::XloadSchematicInfoToDevice (identity.get(), 0, {})
                && xOstrevinPushUpload<XOstrevinCPUNetlistLoadMessage> (identity.get(), XOSTREVIN_CPU_LOAD_NETLIST_DATA, 0,
                                                                        XOSTREVIN_CPU_LOAD_NETLIST_BEGIN, XOSTREVIN_CPU_LOAD_NETLIST_END,
                                                                        1024, netlist->XgetBuffer(), netlist->XgetTotalSize(),
                                                                        xOstrevinPushLabelNetlist)
                && XOstrevinService::XloadSchematicToDevice (identity.get(), const_cast<juce::uint8*> (schematic->XgetBuffer()),
                                                            schematic->XgetBufferSize())
                && XOstrevinService::XloadNetlistInfoToDevice (identity.get(), XDSPOstrevinNetlist::C_coreSize, netlistHash)
                && XOstrevinService::XloadSchematicInfoToDevice (identity.get(), schematic->XgetBufferSize(), schematicHash);

            if (! loaded)
            {
                xOstrevinPushLog ("error updating device Netlist/Schematic!");
                return fail();
            }
        }

        for (auto i : marked)
        {
            juce::uint32 length = 0;
            auto* data = presets->XgetFilledPresetBuffer ((juce::uint16) i, length);

            if (data == nullptr || length == 0 || ! xloadPresetBulk ((juce::uint16) i, data, length))
            {
                xOstrevinPushLog ("error loading preset data for Preset ID:" + juce::String (i));
                return fail();
            }
        }

        if (hasConfig && ! xOstrevinPushUpload<XOstrevinCPU3rdPartyConfigLoadMessage> (identity.get(), XOSTREVIN_CPU_LOAD_3RD_PARTY_DATA, 0,
                                                                                      XOSTREVIN_CPU_LOAD_3RD_PARTY_BEGIN,
                                                                                      XOSTREVIN_CPU_LOAD_3RD_PARTY_END, 512,
                                                                                      config->XgetBuffer(), config->XgetBufferSize(),
                                                                                      xOstrevinPushLabel3rdParty))
        {
            xOstrevinPushLog ("error updating device 3rd Party Config!");
            return fail();
        }

        if (! xverifyPush (netlist, presets, schematic, hasConfig ? config : nullptr, loadNetlist))
            return fail();

        if (! deviceNetlist.XwriteToCacheFile() || ! deviceSchematic.XwriteToCacheFile()
             || ! devicePresets.XwriteToCacheFile() || ! deviceConfig.XwriteToCacheFile())
        {
            xOstrevinPushLog ("error saving netlist, schematic, preset or 3rd party config to cache file!");
            return fail();
        }

        {
            const juce::ScopedLock sl (deviceMutex);

            if (auto* id = xostrevinIdentity())
            {
                id->deviceNetlistHash = deviceNetlist.XgetHash();
                id->deviceNetlistSize = XDSPOstrevinNetlist::C_coreSize;
                id->deviceSchematicHash = deviceSchematic.XgetHash();
                id->deviceSchematicSize = deviceSchematic.XgetBufferSize();
            }
        }

        XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);
    }

    XOstrevinProxyRequest<XOstrevinCPUPresetEnableMaskMessage> maskRequest (XOSTREVIN_CPU_LOAD_PRESET_ENABLE_MASK);
    maskRequest.Xpayload().presets.XcopyFrom (mask, count);

    if (! XostrevinProxyAcknowledged (ostrevinService, identity.get(), maskRequest))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XloadPresetMaskToDevice: Error writing Preset mask to device!");
        xOstrevinPushLog ("error loading preset mask");
        return fail();
    }

    if (! xnameDevice (name))
    {
        xOstrevinPushLog ("error setting device name!");
        return fail();
    }

    if (! XOstrevinService::xtcpSendSimpleCPUActionCommandMessage (identity.get(), XOSTREVIN_CPU_INITIALISE_AFTER_LOAD, 1))
    {
        xOstrevinPushLog ("error initializing device!");
        return fail();
    }

    if (loadNetlist && ! XOstrevinService::XsendDeviceNetlistRunRequest (identity.get()))
    {
        xOstrevinPushLog ("error issuing netlist run command to device!");
        return fail();
    }

    if (! XupdateAllDSPValueFromNetwork())
    {
        xOstrevinPushLog ("error reading back current value from device!");
        return fail();
    }

    XchangeReadyStatus (XDEVICE_READY);
    XreleaseDevice();
    return true;
}

bool XOstrevinDSPDeviceProxy::xverifyPush (XDSPKavrelNetlist* netlist, XDSPKavrelPreset* presets, XDSPKavrelSchematic* schematic,
                                           XDSPKavrel3rdPartyControlConfig* config, bool netlistLoaded)
{
    if (! xcheckDSPDeviceOnlineAction (netlistLoaded, false, false)
         || deviceNetlist.XgetHash() != netlist->XgetHash() || deviceSchematic.XgetHash() != schematic->XgetHash())
    {
        xOstrevinPushLog ("Netlist verification error");
        return false;
    }

    devicePresets.XgenerateAllHash();

    for (juce::uint16 i = 0; i < (juce::uint16) XDSPOstrevinPreset::C_presetCount; ++i)
    {
        if (presets->XhasPreset (i) && devicePresets.XgetHash (i) != presets->XgetHash (i))
        {
            xOstrevinPushLog ("Preset:" + juce::String (i) + " verification error!");
            return false;
        }
    }

    if (config == nullptr)
        return true;

    deviceConfig.XinitializeBuffer();
    juce::HeapBlock<juce::uint8> read (XDSPOstrevin3rdPartyControlConfig::C_bufferSize, true);

    if (! XOstrevinService::Xread3rdPartyConfigFromDevice (identity.get(), read.get(), XDSPOstrevin3rdPartyControlConfig::C_bufferSize)
         || XCompiledImage::XhashText (read.get(), XDSPOstrevin3rdPartyControlConfig::C_bufferSize)
                != XCompiledImage::XhashText (config->XgetBuffer(), config->XgetBufferSize()))
    {
        xOstrevinPushLog ("3rd party config verification error!");
        return false;
    }

    return true;
}
