// The design push of a Pelmor DSP processor: what the device lacks goes over,
// is read back, and only then recorded in the caches and the identity.

#include "XPelmorDSPDeviceProxy.h"
#include "XPelmorLuaDriverUpload.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/images/XCompiledImage.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XBackupArchive.h>
#include <base/utilities/XUtility.h>
#include <network/pelmor/service/XPelmorService.h>

#include <memory>

namespace
{
    // Brings a processor to a given design: it works out what differs, uploads that, lets the
    // online check read it back, and records it once the hashes match. The entry method checks the
    // request and clears the progress plan on failure, xpush runs the sequence, xpushFiles sends
    // the option files and xverifyPush compares. The order matters: caches and identity are stored
    // after verification, the run command follows the power-on preset and the name, and current
    // values are read last. A push that fails stops where it is; what was already sent is not
    // rolled back.
    const juce::String xPelmorDSPPushPrefix ("XPelmorDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");
    // Thirty-two spaces, written with size 0 as both hashes while the design on the device is
    // being replaced.
    const juce::String xPelmorDSPPushBlankHash (juce::String::repeatedString (" ", 32));
    constexpr int xPelmorDSPPushPresets = XDSPKavrelPreset::C_maxPresetCount;
    constexpr int xPelmorDSPPushMaxGroup = 256;

    // The longest a push waits for the project backup being compressed.
    constexpr int xPelmorDSPPushBackupWaitMs = 60000;

    void xPelmorDSPPushLog (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, xPelmorDSPPushPrefix + text);
    }

    juce::File xPelmorDSPPushDataFile (const juce::String& name)
    {
        const auto folder = XSystemSetting::XgetSettings().dataFolder;
        // With no data folder set this is an empty juce::File, which does not exist, so callers
        // treat it like a file that is missing.
        return folder.isEmpty() ? juce::File() : juce::File (folder).getChildFile (name);
    }
}

//==============================================================================
void XPelmorDSPDeviceProxy::xnotifyProgress (bool start, bool end, int labelRow, const char* english, double fraction)
{
    const auto deviceId = identity != nullptr ? identity->deviceID : 0;
    const auto label = XUtility::XgetLabel (labelRow, english);

    XcallListenersLastFirst (pelmorService.deviceListeners.XgetListeners(), [&] (XPelmorDeviceServiceListener& l)
    {
        l.XDeviceLocalProgressUpdate (deviceId, start, end, label, fraction);
    });
}

bool XPelmorDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (const XPelmorDesignPushRequest& request)
{
    // These checks let xpush use the four images and the device identity without testing them
    // again.
    if (request.netlist == nullptr || request.preset == nullptr || request.schematic == nullptr || request.config == nullptr)
    {
        xPelmorDSPPushLog ("Null netlist, preset, schematic or config passed in!");
        return false;
    }

    if (XgetPelmorDeviceID() == nullptr)
    {
        xPelmorDSPPushLog ("Invalid Device ID object");
        return false;
    }

    const bool pushed = xpush (request);

    // xpush can leave at many points, so a failed plan is cleared here in one place. After a
    // success the closing value read has cleared it.
    if (! pushed)
        xclearProgressPlan();

    return pushed;
}

bool XPelmorDSPDeviceProxy::xpush (const XPelmorDesignPushRequest& request)
{
    auto* netlist = request.netlist.get();
    auto* preset = request.preset.get();
    auto* schematic = request.schematic.get();
    auto* config = request.config.get();
    const auto& deviceName = request.deviceName;
    auto* service = &pelmorService;
    auto* device = identity.get();
    // Null for a netlist of another class. The card words and network configurations are then left
    // out, and xpushFiles takes both options as off.
    auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (netlist);

    const auto netlistSize = netlist->XgetUsedSize();
    const auto& netlistHash = netlist->XgetHash();
    const auto schematicSize = schematic->XgetBufferSize();
    const auto& schematicHash = schematic->XgetHash();
    // Stays true for a forced push, which does not ask the device what it holds.
    bool needDesign = true;

    if (! request.force)
    {
        // The device's project id goes to a local: the image is shared.
        juce::String projectID = schematic->XgetProjectID(), deviceNetlistHash, deviceSchematicHash;
        juce::uint32 deviceNetlistSize = 0, deviceSchematicSize = 0;

        if (! service->XreadDeviceConfigInfo (device, projectID, deviceNetlistHash, deviceNetlistSize,
                                              deviceSchematicHash, deviceSchematicSize))
        {
            xPelmorDSPPushLog ("error reading Netlist or Schematic info!");
            return false;
        }

        // Hashes and schematic size must all agree before the design is skipped. Only the design
        // is skipped: changed presets, the third-party configuration, group list, files and name
        // still go over.
        if (deviceNetlistHash == netlistHash && deviceSchematicSize == schematicSize && deviceSchematicHash == schematicHash)
        {
            XLogger::Xlog (XLOG_INFO, xPelmorDSPPushPrefix + "No need to load same netlist to device. Return.");
            needDesign = false;
        }
    }

    // Has to come before the loop below, which decides by these hashes alone.
    preset->XgenerateAllHash();

    juce::Array<juce::uint16> uploads;
    juce::Array<unsigned short> removals;

    for (juce::uint16 slot = 0; slot < (juce::uint16) xPelmorDSPPushPresets; ++slot)
    {
        if (preset->XhasPreset (slot))
        {
            // The comparison is with the cache, not with the device, so it depends on an earlier
            // online check having filled it. A slot with the same hash on both sides is left
            // alone, one with a new or different hash is uploaded, and one found only in the cache
            // is removed.
            if (preset->XgetHash (slot) != cachedPresets.XgetHash (slot))
                uploads.add (slot);
        }
        else if (cachedPresets.XgetHash (slot).isNotEmpty())
        {
            removals.add (slot);
        }
    }

    // Without any configuration a count of zero in two bytes is still sent, so an earlier
    // configuration does not stay on the device. xverifyThirdPartyConfig reads these bytes back as
    // count 0.
    const juce::uint8 noConfig[2] = { 0, 0 };
    const bool hasConfig = config->XgetNumOfConfig() != 0;
    const auto* payload = hasConfig ? config->XgetBuffer() : noConfig;
    const auto payloadLength = hasConfig ? config->XgetBufferSize() : (juce::uint32) sizeof (noConfig);

    // With a new design and 5 presets to upload this gives 4 + 10 + 3 = 17 steps; with neither it
    // gives 3. Taking ownership afterwards keeps the closing value read from starting a plan of
    // its own.
    XsetLocalProgressSteps ((needDesign ? 4 : 0) + 2 * uploads.size() + 3);
    progressPlanOwned = true;

    if (needDesign)
    {
        // The stored hashes are blanked before the first image goes over and set to the real ones
        // only after the second. If the transfer breaks off between them, the blank record no
        // longer matches the design, so the next push sends it again. The chain stops at its first
        // failure.
        if (! service->XsendTCPStringCommand (device, PELMOR_COMMAND_RUN, "/Dev/NetlistInit", "1")
            || ! service->XsetDeviceConfigInfo (device, {}, xPelmorDSPPushBlankHash, 0, xPelmorDSPPushBlankHash, 0)
            || ! service->XloadDeviceNetlist (device, netlist->XgetBuffer(), netlistSize)
            || ! service->XloadDeviceSchematic (device, schematic->XgetBuffer(), schematicSize)
            || ! service->XsetDeviceConfigInfo (device, schematic->XgetProjectID(), netlistHash, netlistSize,
                                                schematicHash, schematicSize))
        {
            xPelmorDSPPushLog ("error updating device Netlist/Schematic!");
            return false;
        }

        if (pelmorNetlist != nullptr && pelmorNetlist->XgetCardConfigurationCount() > 0)
        {
            // Each card word travels big-endian, as every number of the protocol.
            const auto count = pelmorNetlist->XgetCardConfigurationCount();
            juce::HeapBlock<juce::uint8> words (count * 4);

            // Four bytes per card, highest byte first: the word 0x01020304 is stored as 01 02 03
            // 04, and 3 cards make 12 bytes.
            for (juce::uint32 i = 0; i < count; ++i)
                XCompiledImage::XputBigEndian32 (words.get() + 4 * i, (juce::uint32) pelmorNetlist->XgetCardConfiguration()[i]);

            if (! service->XloadDeviceCardConfigInfo (device, words.get(), count * 4))
            {
                xPelmorDSPPushLog ("error loading card config to device");
                return false;
            }
        }
    }

    for (auto slot : uploads)
    {
        juce::uint32 length = 0;
        auto* data = preset->XgetFilledPresetBuffer (slot, length);
        const auto failure = "error loading preset data for Preset ID:" + juce::String ((int) slot);

        if (data == nullptr || length == 0)
        {
            xPelmorDSPPushLog (failure);
            return false;
        }

        xnotifyProgress (true, false, 261, "Loading Preset", 0.0);

        // Slots count from 0 here but from 1 in the device's path, so slot 0 goes to
        // /Dev/Preset/1. The error text keeps the number counted from 0.
        if (! service->XsendTCPBinaryCommand (device, PELMOR_COMMAND_UPLOAD, "/Dev/Preset/" + juce::String ((int) slot + 1),
                                              data, (int) length))
        {
            xPelmorDSPPushLog (failure);
            return false;
        }

        xnotifyProgress (false, true, 261, "Loading Preset", 1.0);
    }

    if (! removals.isEmpty() && ! service->XremoveDevicePreset (device, removals))
    {
        xPelmorDSPPushLog ("error deleting old preset data");
        return false;
    }

    if (! service->XloadDevice3rdPartyConfig (device, payload, payloadLength))
    {
        xPelmorDSPPushLog ("error updating device 3rd Party Config!");
        return false;
    }

    if (pelmorNetlist != nullptr)
    {
        // A failure with either of these two files is logged and the push goes on, unlike the
        // steps around them.
        if (pelmorNetlist->XgetNetworkLogicConfigSize() > 0
            && ! service->XloadDeviceFile (device, "/root/data/NetworkLogicConfig.xml", pelmorNetlist->XgetNetworkLogicConfig(),
                                           pelmorNetlist->XgetNetworkLogicConfigSize()))
            xPelmorDSPPushLog ("error uploading Logic network config buffer");

        if (pelmorNetlist->XgetNetworkVoltageConfigSize() > 0
            && ! service->XloadDeviceFile (device, "/root/data/NetworkVoltageConfig.xml", pelmorNetlist->XgetNetworkVoltageConfig(),
                                           pelmorNetlist->XgetNetworkVoltageConfigSize()))
            xPelmorDSPPushLog ("error uploading Voltage network config buffer");
    }

    const auto& group = schematic->XgetProjectGroupID();

    // An empty list ends the push, so the count below is at least 1.
    if (group.isEmpty())
    {
        xPelmorDSPPushLog ("error updating empty device group ID!");
        return false;
    }

    {
        // Ids beyond the limit are not sent. A list of 300 gives a count of 256 and, at eight
        // bytes each, 2048 bytes.
        const int count = juce::jmin (group.size(), xPelmorDSPPushMaxGroup);
        juce::HeapBlock<juce::uint8> ids ((size_t) count * 8);

        for (int i = 0; i < count; ++i)
            XCompiledImage::XputBigEndian64 (ids.get() + 8 * i, (juce::uint64) group[i]);

        xnotifyProgress (true, false, 697, "Loading Project Group List", 0.0);

        if (! service->XsendTCPBinaryCommand (device, PELMOR_COMMAND_PROJECT_GROUP, "/Dev/GroupID", ids.get(), count * 8))
        {
            xPelmorDSPPushLog ("error updating device group ID!");
            return false;
        }

        xnotifyProgress (false, true, 697, "Loading Project Group List", 1.0);
    }

    if (! xpushFiles (pelmorNetlist, request.withGlivenConfig, request.backupTag))
        return false;

    // Until this call the netlist, schematic and preset caches may still hold the device's earlier
    // state; the check inside it fills them from what the device now returns. Writing them to file
    // any earlier would store the old content.
    if (! xverifyPush (request, needDesign))
        return false;

    if (! cachedNetlist.XwriteToCacheFile() || ! cachedSchematic.XwriteToCacheFile() || ! cachedPresets.XwriteToCacheFile()
        || ! cachedThirdPartyConfig.XwriteToCacheFile())
    {
        xPelmorDSPPushLog ("error saving netlist, schematic, preset or 3rd party config to cache file!");
        return false;
    }

    // The verification ran with commit off and so recorded neither hash. That is made up for here,
    // after the cache files have been written.
    if (auto* pelmor = XgetPelmorDeviceID())
    {
        const juce::ScopedLock sl (deviceMutex);
        pelmor->deviceNetlistHash = cachedNetlist.XgetHash();
        pelmor->deviceNetlistSize = netlistSize;
        pelmor->deviceSchematicHash = cachedSchematic.XgetHash();
        pelmor->deviceSchematicSize = cachedSchematic.XgetBufferSize();
    }

    XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

    // Has to reach the device before the run command below, since the run recalls this preset.
    if (! service->XsendDevicePowerOnPresetRequest (device, schematic->XgetPowerOnPreset()))
    {
        xPelmorDSPPushLog ("error setting device power on preset!");
        return false;
    }

    // The name is tested first, so one that is not acceptable as a device value is never sent; the
    // push then fails.
    if (! XisSafePelmorValue (deviceName)
        || ! service->XsendTCPStringCommand (device, PELMOR_COMMAND_SET_STR, "/Dev/Name", deviceName))
    {
        xPelmorDSPPushLog ("error setting device name!");
        return false;
    }

    // The device is named after the block now: its tile and the load list
    // show what it holds.
    XtakeDeviceNameSet (deviceName);

    // Needed only when the design was replaced; after a push of presets or files alone the device
    // is not told to run its netlist again.
    if (needDesign && ! service->XsendTCPStringCommand (device, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"))
    {
        xPelmorDSPPushLog ("error issuing netlist run command to device!");
        return false;
    }

    // A device reached over a WAN has its connection dropped and set up again before the values
    // are read.
    if (XisWanBasedDevice())
    {
        service->XdisconnectRemoteDevice (device, false);
        service->XreconnectRemoteDeviceUpdateConnection (device);
    }

    // This read also ends the progress plan the push has owned since its start.
    if (! XupdateAllDSPValueFromNetwork())
    {
        xPelmorDSPPushLog ("error reading back current value from device!");
        return false;
    }

    // The run recalled the power-on preset, or none.
    xreadActivePreset();
    // Ready comes last, once the values are in, so each earlier failure returns without setting
    // it.
    XchangeReadyStatus (XDEVICE_READY);
    return true;
}

//==============================================================================
bool XPelmorDSPDeviceProxy::xsendLocalFile (const juce::File& file, const char* devicePath)
{
    juce::MemoryBlock content;

    // A file that is missing or cannot be loaded counts as success with nothing sent. False
    // therefore means one thing to the callers: the transfer itself failed.
    if (! file.existsAsFile() || ! file.loadFileAsData (content))
        return true;

    return pelmorService.XloadDeviceFile (identity.get(), devicePath,
                                                             static_cast<const unsigned char*> (content.getData()),
                                                             (unsigned int) content.getSize());
}

bool XPelmorDSPDeviceProxy::xpushFiles (XDSPPelmorNetlist* netlist, bool withGlivenConfig, const juce::String& backupTag)
{
    auto* service = &pelmorService;
    auto* device = identity.get();
    // Role 1 switches the scheduler and role 2 the controller. Without a netlist both are off, and
    // are sent to the device as off.
    const bool scheduleOption = netlist != nullptr && netlist->XgetProjectRoles()[1] != 0;
    const bool controllerOption = netlist != nullptr && netlist->XgetProjectRoles()[2] != 0;

    if (scheduleOption && ! xsendLocalFile (xPelmorDSPPushDataFile ("systemScheduler.conf"), "/root/data/scheduler.conf"))
    {
        xPelmorDSPPushLog ("error loading scheduler config file");
        return false;
    }

    if (controllerOption)
    {
        if (! xsendLocalFile (xPelmorDSPPushDataFile ("ProjectControlSchematic.xml"), "/root/data/ProjectControlSchematic.xml"))
        {
            xPelmorDSPPushLog ("error loading controller config file");
            return false;
        }

        const juce::String protocolPath ("/root/data/CustomGenericProtocolConf.xml");

        // With the controller on, the definition on the device is either replaced or deleted, so
        // one from an earlier project cannot stay in use. With it off the file is not touched.
        if (netlist->XgetGenericProtocolBufferSize() > 0 && netlist->XgetGenericProtocolBuffer() != nullptr)
        {
            if (! service->XloadDeviceFile (device, protocolPath, netlist->XgetGenericProtocolBuffer(),
                                            netlist->XgetGenericProtocolBufferSize()))
            {
                XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDeviceProxy::xloadDeviceNetlistPresetSchematic error updating device generic protocol definition!");
                return false;
            }
        }
        else if (! service->XdeleteDeviceFile (device, protocolPath))
        {
            xPelmorDSPPushLog ("error deleting device generic protocol definition!");
            return false;
        }

        // No result is looked at here, so a driver that fails to upload does not stop the push at
        // this step.
        XPelmorLuaDriverUpload::XuploadDrivers (pelmorService, device, netlist->XgetLuaDriverList(), XPelmorLuaDriverUpload::C_dataFolder,
                                                "XPelmorDSPDeviceProxy->xloadDeviceNetlistPresetSchematic");
    }

    // Sent after the files, so an option is not switched on before its configuration has gone
    // over. Both flags are sent each time, which turns off an option the new project no longer
    // uses.
    if (! service->XsendTCPCommand (device, "/Dev/Scheduler/Enable", scheduleOption ? "1" : "0")
        || ! service->XsendTCPCommand (device, "/Dev/Controller/Enable", controllerOption ? "1" : "0"))
    {
        xPelmorDSPPushLog ("Device option setup error");
        return false;
    }

    auto* pelmor = XgetPelmorDeviceID();
    const auto backup = xPelmorDSPPushDataFile ("TempProjectXML.zip");

    // The archive of the project going online may still be compressing.
    if (scheduleOption && backupTag.isNotEmpty() && ! XBackupArchive::XwaitUntilWritten (xPelmorDSPPushBackupWaitMs))
        xPelmorDSPPushLog ("the project backup file was not ready in time");

    if (scheduleOption && backupTag.isNotEmpty() && backup.existsAsFile())
    {
        // The recorded hash comes from the last look at the device's files; if it equals the local
        // archive's hash, the device already holds this backup and the upload is saved.
        if (XUtility::XgenerateFileHashCode (backup) != pelmor->deviceProjectHash
            && ! xsendLocalFile (backup, C_projectBackupFileName))
        {
            xPelmorDSPPushLog ("error loading project backup file");
            return false;
        }
    }
    else if (hasProjectBackup.load())
    {
        // Reached when the scheduler is off, the tag is empty or the archive does not exist. The
        // result is not checked, so a backup that cannot be deleted does not fail the push.
        service->XdeleteDeviceFile (device, C_projectBackupFileName);
    }

    if (withGlivenConfig)
    {
        // Each device has its own file: device 42 uses 42temp_GlivenConfig.xml. If that file is
        // missing, the one already on the device stays as it is.
        const auto touch = xPelmorDSPPushDataFile (juce::String (pelmor->deviceID) + "temp_GlivenConfig.xml");

        if (touch.existsAsFile() && XUtility::XgenerateFileHashCode (touch) != pelmor->deviceGlivenConfigHash
            && ! xsendLocalFile (touch, C_glivenConfigFileName))
        {
            xPelmorDSPPushLog ("error loading touch panel configuration file");
            return false;
        }
    }
    else if (hasGlivenConfig.load())
    {
        service->XdeleteDeviceFile (device, C_glivenConfigFileName);
    }

    return true;
}

bool XPelmorDSPDeviceProxy::xverifyPush (const XPelmorDesignPushRequest& request, bool needDesign)
{
    auto* netlist = request.netlist.get();
    auto* preset = request.preset.get();
    auto* schematic = request.schematic.get();
    auto* config = request.config.get();

    // A design that was just sent is read back by force; otherwise the check reads it only if its
    // hash or size differs from the record. Values are left out because the run command has not
    // been sent yet, and commit is off so that nothing unproven is recorded.
    if (! xcheckDSPDeviceOnlineAction (needDesign, false, false)
        || cachedNetlist.XgetHash() != netlist->XgetHash() || cachedSchematic.XgetHash() != schematic->XgetHash())
    {
        xPelmorDSPPushLog ("Netlist verification error");
        return false;
    }

    // The hashes are made again from the cached presets before they are compared with the pushed
    // ones.
    cachedPresets.XgenerateAllHash();

    for (juce::uint16 slot = 0; slot < (juce::uint16) xPelmorDSPPushPresets; ++slot)
    {
        // Only slots the pushed set contains are compared; a removed slot is not looked at here.
        if (preset->XhasPreset (slot) && preset->XgetHash (slot) != cachedPresets.XgetHash (slot))
        {
            xPelmorDSPPushLog ("Preset:" + juce::String ((int) slot) + " verification error!");
            return false;
        }
    }

    if (! xverifyThirdPartyConfig (*config))
    {
        xPelmorDSPPushLog ("3rd party config verification error!");
        return false;
    }

    return true;
}

bool XPelmorDSPDeviceProxy::xverifyThirdPartyConfig (XDSPKavrel3rdPartyControlConfig& config)
{
    // The larger of the two sizes is needed because the hash below runs over config's full buffer
    // size, which must not reach past the end of the read-back.
    const auto capacity = juce::jmax (cachedThirdPartyConfig.XgetBufferSize(), config.XgetBufferSize());
    juce::HeapBlock<juce::uint8> readBack (capacity, true);
    const auto count = config.XgetNumOfConfig();

    // The first two bytes are the count, highest byte first, so 00 03 stands for 3. A count of 0
    // on both sides is enough for a match; otherwise the hash over the whole buffer has to agree
    // too.
    return pelmorService.XreadDevice3rdPartyConfig (identity.get(), readBack.get(), capacity)
        && XCompiledImage::XgetBigEndian16 (readBack.get()) == count
        && (count == 0 || config.XgenerateHash() == XCompiledImage::XhashText (readBack.get(), config.XgetBufferSize()));
}
