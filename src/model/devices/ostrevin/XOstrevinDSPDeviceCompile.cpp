// Compile and push of the processor: the family's four images, the check
// against what the box already runs, and the one load command that carries
// them to the box.

#include "XOstrevinDSPDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/project/XProjectPreset.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/settings/XSystemSetting.h>


namespace
{
    constexpr int ostrevinDSPDeviceCompileLiteralLoadError = 67, ostrevinDSPDeviceCompileLiteralNoCompiledData = 68, literalNoDesign = 69;

    juce::String ostrevinDSPDeviceCompileText (int row)
    {
        return XComponentPrompt::XmessageText (row);
    }

    void ostrevinDSPDeviceCompileAppendRow (juce::String& message, int row, const juce::String& name)
    {
        message << ostrevinDSPDeviceCompileText (row) << name << "\n";
    }

    bool ostrevinDSPDeviceCompileIsProcessorBox (const XPhysicalDevice* device)
    {
        return device != nullptr && device->XgetPhysicalDeviceClass() == KavrelPhysicalDeviceClass::ostrevinDSP;
    }

    bool holdsSchematic (const juce::Array<XBaseObject*>& children)
    {
        for (auto* child : children)
            if (dynamic_cast<XSchematicContainer*> (child) != nullptr)
                return true;

        return false;
    }

    void ostrevinDSPDeviceCompileLogCompileRefusal (const juce::String& reason, const juce::String& name)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDevice::XgenericCompileDSPDevice: " + reason + " for device " + name);
    }
}

//==============================================================================
bool XOstrevinDSPDevice::XisPhysicalDeviceOnline (const XPhysicalDevice& device)
{
    return device.XhasProxy() ? device.XisProxyOnline() : device.XisDeviceOnline();
}

bool XOstrevinDSPDevice::XgenericCompileDSPDevice (XBaseDevice* device, juce::Array<XBaseObject*>& children,
                                                   const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                   XDSPKavrelNetlist* netlist, XDSPKavrelPreset* preset,
                                                   XDSPKavrelSchematic* schematic,
                                                   XDSPKavrel3rdPartyControlConfig* thirdPartyConfig,
                                                   KavrelResultStatus& status, juce::String& message)
{
    if (! ostrevinDSPDeviceCompileIsProcessorBox (physicalDevice))
    {
        ostrevinDSPDeviceCompileLogCompileRefusal ("not bound to a processor of the family", deviceName);
        XappendNotBoundMessage (message, deviceName);
        return false;
    }

    const juce::File designFile (XSystemSetting::XgetSettings().dataFolder + "/"
                                 + juce::String (physicalDevice->XgetIdentityID()) + C_temporaryDesignName);

    for (auto* child : children)
    {
        auto* design = dynamic_cast<XSchematicContainer*> (child);

        if (design == nullptr)
            continue;

        return XDSPDeviceDesignFile::XcompileAndReadBackDesign ("XOstrevinDSPDevice", *design, device, physicalDevice,
                                                                netlist, preset, schematic, thirdPartyConfig,
                                                                designFile, deviceName, true, status, message);
    }

    ostrevinDSPDeviceCompileLogCompileRefusal ("no schematic", deviceName);
    ostrevinDSPDeviceCompileAppendRow (message, literalNoDesign, deviceName);
    status = XRESULT_ERROR;
    return false;
}

bool XOstrevinDSPDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName,
                                                              juce::Array<XBaseObject*>& children,
                                                              XPhysicalDevice* physicalDevice, XDSPKavrelNetlist* netlist,
                                                              XDSPKavrelPreset* preset, XDSPKavrelSchematic* schematic,
                                                              XDSPKavrel3rdPartyControlConfig* thirdPartyConfig,
                                                              juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                                              juce::String& message)
{
    if (! ostrevinDSPDeviceCompileIsProcessorBox (physicalDevice))
    {
        XappendNotBoundMessage (message, deviceName);
        return false;
    }

    if (netlist == nullptr || preset == nullptr || schematic == nullptr || thirdPartyConfig == nullptr)
    {
        ostrevinDSPDeviceCompileAppendRow (message, ostrevinDSPDeviceCompileLiteralNoCompiledData, deviceName);
        return false;
    }

    if (! holdsSchematic (children))
    {
        ostrevinDSPDeviceCompileAppendRow (message, literalNoDesign, deviceName);
        return false;
    }

    devices.add (physicalDevice);

    if (physicalDevice->XgetProxyClass() != KavrelProxyClass::ostrevinDSP)
    {
        ostrevinDSPDeviceCompileAppendRow (message, ostrevinDSPDeviceCompileLiteralLoadError, deviceName);
        return false;
    }

    // The values hold counted references: the images outlive the device's own
    // references while the pool thread loads them.
    const juce::Array<juce::var> values { juce::var (netlist), juce::var (schematic), juce::var (preset),
                                          juce::var (thirdPartyConfig), juce::var (deviceName) };

    if (! physicalDevice->XqueueLoadCommand (forceLoad ? XPROXY_FORCE_LOAD_DSP_DESIGN : XPROXY_LOAD_DSP_DESIGN, values))
    {
        ostrevinDSPDeviceCompileAppendRow (message, ostrevinDSPDeviceCompileLiteralLoadError, deviceName);
        return false;
    }

    return true;
}

//==============================================================================
bool XOstrevinDSPDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&,
                                         bool& selected, juce::String& targetName, bool& targetOnline,
                                         KavrelDSPNetlistModifiedType& modifiedType, juce::String& message,
                                         KavrelResultStatus& status)
{
    auto* box = mappedPhysicalDevice;

    if (! xselectCompileTarget (ostrevinDSPDeviceCompileIsProcessorBox (box), selected, targetName, status))
        return true;

    auto* project = XBaseObject::XfindSelfOrOwner<XProjectContainer> (owner);
    auto* presets = project != nullptr ? project->presetContainer.get() : nullptr;

    if (presets == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDevice::XcompileDevice: no project or project presets for " + compName);
        status = XRESULT_ERROR;
        return false;
    }

    return XcompileProcessorImages (this, children, compName, *box, mappedDeviceID, *project, netlistImage, presetImage,
                                    schematicImage, thirdPartyImage, targetOnline, modifiedType, status, message);
}

bool XOstrevinDSPDevice::XcompileProcessorImages (XBaseDevice* device, juce::Array<XBaseObject*>& children,
                                                  const juce::String& deviceName, XPhysicalDevice& box, juce::int64 id,
                                                  XProjectContainer& project, XDSPKavrelNetlist::Ptr& netlist,
                                                  XDSPKavrelPreset::Ptr& preset, XDSPKavrelSchematic::Ptr& schematic,
                                                  XDSPKavrel3rdPartyControlConfig::Ptr& thirdPartyConfig,
                                                  bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                                                  KavrelResultStatus& status, juce::String& message)
{
    const auto deviceID = (juce::uint64) id;
    auto& presets = *project.presetContainer;

    netlist = new XDSPOstrevinNetlist();
    netlist->XinitializeNetlistHeader (deviceID, 1);
    preset = new XDSPOstrevinPreset();
    preset->XinitializePresetHeader (deviceID);
    schematic = new XDSPKavrelSchematic();
    schematic->XsetDeviceID (deviceID, {}, project.powerOnPreset);
    auto* table = new XDSPOstrevin3rdPartyControlConfig();
    table->XsetDevicePhysicalID (deviceID);
    thirdPartyConfig = table;

    for (juce::uint16 n = 0; n < C_numDevicePresets; ++n)
    {
        const auto* name = presets.XgetPresetNameEntry (n);
        const auto* projectPreset = presets.XgetProjectPreset (n);

        if (name != nullptr && name->isNotEmpty() && projectPreset != nullptr)
            preset->XenablePreset (n, *name, projectPreset->noMute);
        else
            preset->XclearPreset (n);
    }

    if (! XgenericCompileDSPDevice (device, children, deviceName, &box, netlist.get(), preset.get(), schematic.get(),
                                    thirdPartyConfig.get(), status, message))
    {
        netlist = nullptr;
        preset = nullptr;
        schematic = nullptr;
        thirdPartyConfig = nullptr;
        return false;
    }

    if (! XisPhysicalDeviceOnline (box))
        return true;

    // A preset changed on its own changes neither netlist nor design, so the
    // presets are compared as well; otherwise it would never reach the box.
    targetOnline = true;
    modifiedType = XNETLIST_DIFFERENT;

    if (netlist->XgetHash() != box.XgetPhysicalDeviceNetlistHash()
        || schematic->XgetHash() != box.XgetPhysicalDeviceSchematicHash())
        return true;

    preset->XgenerateAllHash();

    for (juce::uint16 n = 0; n < C_numDevicePresets; ++n)
        if (preset->XgetHash (n) != box.XgetPhysicalDevicePresetHash (n))
            return true;

    modifiedType = XNETLIST_SAME;
    return true;
}

bool XOstrevinDSPDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                                       bool skipDante, juce::String& message)
{
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        XreleaseImages();
        XappendNotBoundMessage (message, compName);
        return false;
    }

    const bool pushed = XgenericPushProjectToPhysicalDevice (compName, children, mappedPhysicalDevice, netlistImage.get(),
                                                             presetImage.get(), schematicImage.get(),
                                                             thirdPartyImage.get(), devices, forceLoad, message);
    XreleaseImages();

    if (! pushed)
        return false;

    XOstrevinDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);
    return true;
}

bool XOstrevinDSPDevice::XactivateDevicePreset (bool online, juce::uint16 preset)
{
    if (! online)
    {
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                schematic->XapplyOfflinePreset (preset);

        return true;
    }

    auto* box = mappedPhysicalDevice;

    if (! ostrevinDSPDeviceCompileIsProcessorBox (box))
        return true;

    if (box->XgetProxyClass() != KavrelProxyClass::ostrevinDSP)
        return false;

    return box->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_RECALL_PRESET, { juce::var ((int) preset) });
}
