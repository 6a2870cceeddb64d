#include "XDSPPhysicalDevice.h"

#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorFirmware.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/images/XCompiledImage.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <model/schematic/XSchematicContainer.h>

const juce::String XPelmorDSPPhysicalDevice::C_exportPrefix ("XPelmorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");

namespace
{
    constexpr KavrelObjectID xDSPPhysicalDeviceSchematicID = 130005;
    constexpr int xDSPPhysicalDeviceOstrevinPresets = 70;
    constexpr juce::uint32 xDSPPhysicalDeviceOstrevinLastPosition = 4093;
    constexpr juce::uint32 xDSPPhysicalDeviceOstrevinFlags = 0x200;
    constexpr juce::uint32 xDSPPhysicalDeviceOstrevinValues = 0x1200;

    const juce::String xDSPPhysicalDeviceOstrevinPrefix ("XOstrevinDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");

    void xDSPPhysicalDeviceLog (const juce::String& prefix, const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + text);
    }

    std::unique_ptr<XSchematicContainer> xDSPPhysicalDeviceMakeSchematic()
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (xDSPPhysicalDeviceSchematicID, nullptr, nullptr));

        if (dynamic_cast<XSchematicContainer*> (object.get()) == nullptr)
            return nullptr;

        return std::unique_ptr<XSchematicContainer> (static_cast<XSchematicContainer*> (object.release()));
    }

    /** Loads schematic bytes into a fresh container and takes the device's
        current values; null, logged under prefix, on failure. */
    std::unique_ptr<XSchematicContainer> xDSPPhysicalDeviceLoad (const juce::String& prefix, const juce::MemoryBlock& schematic,
                                                                 juce::uint64 deviceID)
    {
        auto container = xDSPPhysicalDeviceMakeSchematic();

        if (container == nullptr)
        {
            xDSPPhysicalDeviceLog (prefix, "error creating schematic. Operation aborted!");
            return nullptr;
        }

        if (schematic.getSize() == 0)
        {
            xDSPPhysicalDeviceLog (prefix, "cannot obtain device schematic or preset data. operation aborted!");
            return nullptr;
        }

        // The loader takes a mutable buffer; it gets its own copy.
        juce::MemoryBlock bytes (schematic);

        if (! container->XloadContainerXMLFromDataBuffer (static_cast<unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize()))
        {
            xDSPPhysicalDeviceLog (prefix, "Error updating schamatic with current value. operation aborted!");
            return nullptr;
        }

        container->XsetCurrentValueFromPhysicalDevice (deviceID);
        return container;
    }

    bool xDSPPhysicalDeviceSave (const juce::String& prefix, XSchematicContainer& container, juce::File& file)
    {
        if (container.XsaveSchematicXML (file, true))
            return true;

        xDSPPhysicalDeviceLog (prefix, "Error saving schematic to file. operation aborted!");
        return false;
    }

    void xDSPPhysicalDevicePut (XSchematicContainer& container, juce::uint16 preset, XDSPKavrelParameterID& id, int value)
    {
        container.XsetDataValueToPreset (preset, id.XgetModulePermID(), id.XgetDSPModType(), id.XgetDSPChannelID(),
                                         id.XgetDSPAuxID(), id.XgetDSPParamID(), juce::var (value));
    }
}

//==============================================================================
// The older family.
namespace
{
    const XOstrevinDeviceID* xDSPPhysicalDeviceOstrevinID (XDeviceProxy* proxy)
    {
        return dynamic_cast<XOstrevinDSPDeviceProxy*> (proxy) != nullptr ? dynamic_cast<const XOstrevinDeviceID*> (proxy->XgetDeviceID())
                                                                          : nullptr;
    }

    const XPelmorDeviceID* xDSPPhysicalDevicePelmorID (XDeviceProxy* proxy)
    {
        return dynamic_cast<XPelmorDSPDeviceProxy*> (proxy) != nullptr ? dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID())
                                                                        : nullptr;
    }

    juce::String xDSPPhysicalDevicePresetHash (const XDeviceID* id, int preset)
    {
        if (id == nullptr || preset < 0 || preset > 0x7fff)
            return {};

        const auto found = id->devicePresetHashes.find ((int16_t) preset);
        return found != id->devicePresetHashes.end() ? found->second : juce::String();
    }
}

juce::String XOstrevinDSPPhysicalDevice::XgetPhysicalDeviceNetlistHash() const
{
    auto* id = xDSPPhysicalDeviceOstrevinID (XgetDeviceProxy());
    return id != nullptr ? id->deviceNetlistHash : juce::String();
}

juce::String XOstrevinDSPPhysicalDevice::XgetPhysicalDeviceSchematicHash() const
{
    auto* id = xDSPPhysicalDeviceOstrevinID (XgetDeviceProxy());
    return id != nullptr ? id->deviceSchematicHash : juce::String();
}

juce::String XOstrevinDSPPhysicalDevice::XgetPhysicalDevicePresetHash (int preset) const
{
    return xDSPPhysicalDevicePresetHash (xDSPPhysicalDeviceOstrevinID (XgetDeviceProxy()), preset);
}

bool XOstrevinDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (juce::File& file)
{
    const auto& prefix = xDSPPhysicalDeviceOstrevinPrefix;
    auto* dsp = dynamic_cast<XOstrevinDSPDeviceProxy*> (XgetDeviceProxy());

    if (dsp == nullptr || xDSPPhysicalDeviceMakeSchematic() == nullptr)
    {
        xDSPPhysicalDeviceLog (prefix, "error creating schematic. Operation aborted!");
        return false;
    }

    // Online checks and pushes hold the claim while they rewrite the images.
    if (! dsp->XtryClaimDevice ("design export"))
    {
        xDSPPhysicalDeviceLog (prefix, "cannot obtain device schematic or preset data. operation aborted!");
        return false;
    }

    struct Value { juce::uint16 preset, module; juce::uint8 type, channel, aux, parameter; int value; };
    std::vector<Value> values;
    juce::MemoryBlock schematic;
    const auto deviceID = (juce::uint64) XgetIdentityID();

    {
        const auto& image = dsp->XgetDeviceSchematic();

        if (image.XgetBuffer() != nullptr && image.XgetBufferSize() > 0)
            schematic.replaceAll (image.XgetBuffer(), image.XgetBufferSize());

        auto& netlist = const_cast<XDSPOstrevinNetlist&> (dsp->XgetDeviceNetlist());
        auto& presets = dsp->XgetDevicePresets();
        juce::uint32 position = 0;
        XDSPKavrelParameterID id;

        while (position <= xDSPPhysicalDeviceOstrevinLastPosition && netlist.XobtainParamIDFromIndex (position, id))
        {
            id.XsetDevicePhysicalID (deviceID);
            id.XupdateKavrelControlString();
            XLogger::Xlog (XLOG_ERROR, "Ostrevin DSP Parameter:" + juce::String (" Protocol Type: ") + juce::String (id.dspType)
                                         + " Pelmor processor type: " + juce::String ((int) id.processType)
                                         + " Protocol Target String: " + id.controlString
                                         + " Physical Device: " + juce::String ((juce::int64) id.XgetDevicePhysicalID())
                                         + " mod ID:" + juce::String (id.XgetModulePermID()) + " -> " + id.XgetModuleDefinitionName()
                                         + " ModType:" + juce::String (id.XgetDSPModType()) + " Ch:" + juce::String (id.XgetDSPChannelID())
                                         + " Aux:" + juce::String (id.XgetDSPAuxID()) + " Param:" + juce::String (id.XgetDSPParamID()));

            for (int p = 0; p < xDSPPhysicalDeviceOstrevinPresets; ++p)
            {
                const auto slot = (juce::uint16) p;
                juce::uint32 length = 0;
                const auto* block = presets.XhasPreset (slot) ? presets.XgetFilledPresetBuffer (slot, length) : nullptr;
                const auto flagAt = xDSPPhysicalDeviceOstrevinFlags + position;
                const auto valueAt = xDSPPhysicalDeviceOstrevinValues + 4 * position;

                if (block != nullptr && valueAt + 4 <= length && flagAt < length && block[flagAt] == 0)
                    values.push_back ({ slot, id.XgetModulePermID(), id.XgetDSPModType(), id.XgetDSPChannelID(), id.XgetDSPAuxID(),
                                        id.XgetDSPParamID(), (int) XCompiledImage::XgetBigEndian32 (block + valueAt) });
            }

            ++position;
        }
    }

    dsp->XreleaseDevice();

    if (schematic.getSize() == 0)
    {
        xDSPPhysicalDeviceLog (prefix, "cannot obtain device schematic or preset data. operation aborted!");
        return false;
    }

    auto container = xDSPPhysicalDeviceLoad (prefix, schematic, deviceID);

    if (container == nullptr)
        return false;

    for (auto& v : values)
        container->XsetDataValueToPreset (v.preset, v.module, v.type, v.channel, v.aux, v.parameter, juce::var (v.value));

    return xDSPPhysicalDeviceSave (prefix, *container, file);
}

//==============================================================================
// The newer family.
juce::String XPelmorDSPPhysicalDevice::XgetPhysicalDeviceNetlistHash() const
{
    auto* id = xDSPPhysicalDevicePelmorID (XgetDeviceProxy());
    return id != nullptr ? id->deviceNetlistHash : juce::String();
}

juce::String XPelmorDSPPhysicalDevice::XgetPhysicalDeviceSchematicHash() const
{
    auto* id = xDSPPhysicalDevicePelmorID (XgetDeviceProxy());
    return id != nullptr ? id->deviceSchematicHash : juce::String();
}

juce::String XPelmorDSPPhysicalDevice::XgetPhysicalDevicePresetHash (int preset) const
{
    return xDSPPhysicalDevicePresetHash (xDSPPhysicalDevicePelmorID (XgetDeviceProxy()), preset);
}

juce::String XPelmorDSPPhysicalDevice::XgetPhysicalGlivenConfigFileHash() const
{
    auto* id = xDSPPhysicalDevicePelmorID (XgetDeviceProxy());
    return id != nullptr ? id->deviceGlivenConfigHash : juce::String();
}

bool XPelmorDSPPhysicalDevice::XgetReportedProjectRoles (XReportedProjectRoles& roles) const
{
    roles = {};

    if (auto* id = xDSPPhysicalDevicePelmorID (XgetDeviceProxy()))
    {
        roles.scheduler = id->deviceSchedulerEnabled;
        roles.controller = id->deviceControllerEnabled;
        roles.schedulerHash = id->deviceSchedulerHash;
        roles.controllerHash = id->deviceControllerHash;
    }

    return true;
}

int XPelmorDSPPhysicalDevice::XgetPhysicalDeviceSamplingRate() const
{
    auto* id = xDSPPhysicalDevicePelmorID (XgetDeviceProxy());
    return id != nullptr ? (int) id->deviceSamplingRate : 0;
}

int XPelmorDSPPhysicalDevice::XgetPhysicalDeviceActivePreset() const
{
    auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (XgetDeviceProxy());
    return dsp != nullptr ? dsp->XgetActivePreset() : -1;
}

bool XPelmorDSPPhysicalDevice::XhasDanteOptionCardInstalled() const
{
    auto* id = xDSPPhysicalDevicePelmorID (XgetDeviceProxy());
    return id != nullptr && id->deviceDanteCardID != 0;
}

void XPelmorDSPPhysicalDevice::XsetDeviceSamplingRate (int rate)
{
    if (auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (XgetDeviceProxy()))
        dsp->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_SAMPLING_RATE, juce::var (rate));
}

void XPelmorDSPPhysicalDevice::XreadProjectBackupFile (const juce::String& localPath)
{
    if (auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (XgetDeviceProxy()))
        dsp->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_PROJECT_BACKUP, juce::var (localPath));
}

bool XPelmorDSPPhysicalDevice::XsubmitDesignPush (const XPelmorDesignPushRequest& request)
{
    auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (XgetDeviceProxy());
    return dsp != nullptr && dsp->XqueueDesignPush (request);
}

//==============================================================================
bool XPelmorDSPPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                                              juce::File& file, juce::String& error)
{
    auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (XgetDeviceProxy());
    const auto bootID = xbootID (dsp);

    if (kind != XFIRMWARE_PELMOR || dsp == nullptr || bootID == 0 || dsp->XgetPelmorDeviceID() == nullptr)
        return false;

    auto image = xstartUpgrade (*dsp, error);

    if (image == nullptr)
        return false;

    const auto* id = dsp->XgetPelmorDeviceID();
    const bool cpuReady = XUtility::XcheckDeviceVersion (XPelmorFirmware::C_cpuNewUpgradeVersion, id->deviceVersion);
    const bool mainReady = XPelmorFirmware::XsupportNetworkMainBoardUpgrade (bootID, id->XextractMainBoardVersionFromVersionString());
    bool loaded = true;

    switch (upgradeType)
    {
        case XPELMOR_UPGRADE_XFW:
        case XPELMOR_UPGRADE_FRONT_PANEL_XFW:
            if (! cpuReady || ! mainReady)
            {
                // The table's rows end in their own blank line.
                error = xmessage (441, "Device Firmware version does not support network upgrade of your device components.\n\n");

                if (! cpuReady)
                    error << xmessage (442, "Please upgrade the device to latest firmware version first.\n\n");

                if (! mainReady)
                    error << xmessage (443, "Please upgrade the Main Board BIOS to latest version using USB firmware recovery.\n\n");

                return xdropImage();
            }

            loaded = image->XloadXFWFirmwareFile (upgradeType, file, error);
            break;

        case XPELMOR_UPGRADE_CPU_MAIN:
            if (image->XisFirmwareIncludeCPUAndMain (bootID, file, error))
            {
                loaded = image->XloadFirmwareIncludeCPUAndMain (bootID, kind, upgradeType, file, error)
                          && image->XvalidateFirmwareData (bootID, 0, error);
                break;
            }

            [[fallthrough]];

        case XPELMOR_UPGRADE_CPU:
            loaded = image->XloadFirmwareFile (XFIRMWARE_PELMOR, file, error) && image->XvalidateFirmwareData (bootID, 0, error);
            break;

        case XPELMOR_UPGRADE_IO_CARDS_ZIP:
            loaded = image->XloadDataFromPlainZipFirmwareFile (kind, file, upgradeType, error);
            break;

        case XPELMOR_UPGRADE_CPU_FRONT_PANEL:
        case XPELMOR_UPGRADE_5:
        case XPELMOR_UPGRADE_ALL:
        case XPELMOR_UPGRADE_8:
        default:
            // The proxy's load refuses an image without data on its own thread.
            break;
    }

    if (! loaded)
        return xdropImage();

    return dsp->XloadFirmwareFile (image.get(), error);
}

//==============================================================================
bool XPelmorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (juce::File& file)
{
    auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (XgetDeviceProxy());

    if (dsp == nullptr)
    {
        xDSPPhysicalDeviceLog (C_exportPrefix, "error creating schematic. Operation aborted!");
        return false;
    }

    XPelmorDesignCopy copy;

    if (! dsp->XcopyCachedDesign (copy))
    {
        xDSPPhysicalDeviceLog (C_exportPrefix, "cannot obtain device schematic or preset data. operation aborted!");
        return false;
    }

    return XexportDesign (copy, (juce::uint64) XgetIdentityID(), file);
}

bool XPelmorDSPPhysicalDevice::XexportDesign (const XPelmorDesignCopy& copy, juce::uint64 deviceID, juce::File& file)
{
    auto container = xDSPPhysicalDeviceLoad (C_exportPrefix, copy.schematic, deviceID);

    if (container == nullptr)
        return false;

    XDSPKavrelParameterID id;
    id.dspType = 1;
    id.XregenerateProxyKey();

    for (int p = 0; p < XPelmorDesignCopy::C_presetCount; ++p)
    {
        const auto& text = copy.presetText[(size_t) p];

        if (! copy.hasPreset[(size_t) p] || text.getSize() == 0)
            continue;

        const auto* bytes = static_cast<const unsigned char*> (text.getData());
        const auto length = (juce::uint32) juce::jmin (text.getSize(), (size_t) XDSPPelmorPreset::C_valueTextCapacity);
        juce::uint32 position = 0;
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;
        juce::uint32 targetLength = 0, dataLength = 0;

        while (XUtility::XobtainNextTargetDataPairFromBuffer (bytes, length, position, target, targetLength, data, dataLength))
        {
            if (target == nullptr || targetLength == 0)
                break;

            const auto targetText = juce::String::fromUTF8 (reinterpret_cast<const char*> (target), (int) targetLength);
            const int value = data != nullptr ? XUtility::XatoiText (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) dataLength))
                                              : 0;

            id.XsetDevicePhysicalID (copy.presetDeviceID);

            if (! id.XdecodeParameterFromControlString (targetText))
            {
                // Its value reaches no module: a stale decode must not be reused.
                XLogger::Xlog (XLOG_ERROR, "XDSPPelmorPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : " + targetText);
                continue;
            }

            id.XregenerateProxyKey();
            xDSPPhysicalDevicePut (*container, (juce::uint16) p, id, value);
        }
    }

    container->XclearAllCardModuleFromSchematic();
    return xDSPPhysicalDeviceSave (C_exportPrefix, *container, file);
}
