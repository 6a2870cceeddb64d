/*
 * Reads a device kind's definition from XML, clones it, and answers queries about its memory
 * budgets, flags and capabilities. Loading runs the connectivity base first, then this class's
 * attributes, and finally links the device model by boot id through the definition library. The
 * name tables drive both the loading and the lookup by name, so an attribute name and its array
 * position are tied together in one place. The device models must be in the library before these
 * definitions load, or the link stays null.
 */
#include "XOstrevinDeviceDefinition.h"
#include <definitions/library/XDefinitionXML.h>
#include "XDeviceModelDefinition.h"
#include <definitions/library/XDefinitionLibraryManager.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

const juce::String XOstrevinDeviceDefinition::C_noProcessorString ("NO_PROCESSOR");

// The position of a name is its XDeviceFlag value: loading fills deviceFlags by this index and
// XgetDeviceFlag reads it by enum. Reordering one without the other would silently swap flags.
const juce::String XOstrevinDeviceDefinition::C_deviceFlagNames[XNUM_DEVICE_FLAGS] =
{
    "CHECK_SCHEMATIC", "CHECK_MINI", "CHECK_TOUCH", "CHECK_CLOCK",
    "NEED_INIT", "DANTE", "FIXED_ARCHI", "FIXED_MODS"
};

// Same rule as above, with XCapability as the index. A new capability needs its name at the
// matching position here.
const juce::String XOstrevinDeviceDefinition::C_capabilityNames[XNUM_CAPABILITIES] =
{
    "HIDE_MIPS", "CLEAR_DATA", "EXPORT_DSG", "IMPORT_DSG", "FLASH", "MUTE", "FWUPGRADE",
    "FPFWUPGRADE", "IOFWUPGRADE", "SET_NET", "NET_TEST", "SET_NAME", "SET_PASS",
    "REMOTE_RST", "PELMOR_CTL"
};

// The index is the compile type value that XparseCompileType returns. The 8 is repeated in that
// function's loop, so both must change together.
const juce::String XOstrevinDeviceDefinition::C_compileTypeNames[8] =
{
    "", "OSTREVIN_DSP", "OSTREVIN_TOUCH", "OSTREVIN_MINI", "OSTREVIN_PC",
    "OSTREVIN_SITE_MANAGER", "PELMOR_CONTROL", "PELMOR_DSP"
};

// The index is cast to KavrelFirmwareType, so the order must follow that enum, and the 5 must
// match the loop in XparseFirmwareType.
const juce::String XOstrevinDeviceDefinition::C_firmwareTypeNames[5] =
{
    "", "Ostrevin_img", "Ostrevin_zip", "Android_zip", "Pelmor_xfw"
};

const juce::String XOstrevinDeviceDefinition::C_processorTag ("PROCESSOR");
const juce::String XOstrevinDeviceDefinition::C_physicalModelTag ("PHYSICAL_MODEL");
const juce::String XOstrevinDeviceDefinition::C_bootIDTag ("BOOT_ID");
const juce::String XOstrevinDeviceDefinition::C_compileTypeTag ("COMPILE_TYPE");
const juce::String XOstrevinDeviceDefinition::C_childTag ("CHILD");
const juce::String XOstrevinDeviceDefinition::C_numInTag ("NUM_IN");
const juce::String XOstrevinDeviceDefinition::C_numOutTag ("NUM_OUT");
const juce::String XOstrevinDeviceDefinition::C_numNetInTag ("NUM_NET_IN");
const juce::String XOstrevinDeviceDefinition::C_numNetOutTag ("NUM_NET_OUT");
const juce::String XOstrevinDeviceDefinition::C_numLogInTag ("NUM_LOG_IN");
const juce::String XOstrevinDeviceDefinition::C_numLogOutTag ("NUM_LOG_OUT");
const juce::String XOstrevinDeviceDefinition::C_maxMIPSTag ("MAX_MIPS");
const juce::String XOstrevinDeviceDefinition::C_maxDMTag ("MAX_DM");
const juce::String XOstrevinDeviceDefinition::C_maxPMTag ("MAX_PM");
const juce::String XOstrevinDeviceDefinition::C_maxEMTag ("MAX_EM");
const juce::String XOstrevinDeviceDefinition::C_maxIOTag ("MAX_IO");
const juce::String XOstrevinDeviceDefinition::C_maxNetworkIOTag ("MAX_NETWORK_IO");
const juce::String XOstrevinDeviceDefinition::C_maxReservedIOTag ("MAX_RESERVED_IO");
const juce::String XOstrevinDeviceDefinition::C_maxLogicIOTag ("MAX_LOGIC_IO");
const juce::String XOstrevinDeviceDefinition::C_hwModIDTag ("HW_MOD_ID");
const juce::String XOstrevinDeviceDefinition::C_maxHwChnlTag ("MAX_HW_CHNL");
const juce::String XOstrevinDeviceDefinition::C_hwModDefTag ("HW_MOD_DEF");
const juce::String XOstrevinDeviceDefinition::C_hwPanelNameTag ("HW_PANEL_NAME");
const juce::String XOstrevinDeviceDefinition::C_sysModIDTag ("SYS_MOD_ID");
const juce::String XOstrevinDeviceDefinition::C_maxSysChnlTag ("MAX_SYS_CHNL");
const juce::String XOstrevinDeviceDefinition::C_sysModDefTag ("SYS_MOD_DEF");
const juce::String XOstrevinDeviceDefinition::C_sysPanelNameTag ("SYS_PANEL_NAME");
const juce::String XOstrevinDeviceDefinition::C_cpuModIDTag ("CPU_MOD_ID");
const juce::String XOstrevinDeviceDefinition::C_maxCpuChnlTag ("MAX_CPU_CHNL");
const juce::String XOstrevinDeviceDefinition::C_cpuModDefTag ("CPU_MOD_DEF");
const juce::String XOstrevinDeviceDefinition::C_cpuPanelNameTag ("CPU_PANEL_NAME");
const juce::String XOstrevinDeviceDefinition::C_deviceChildDragTypeTag ("DEVICE_CHILD_DRAG_TYPE");
const juce::String XOstrevinDeviceDefinition::C_baseNameTag ("BASE_NAME");
const juce::String XOstrevinDeviceDefinition::C_firmwareTypeTag ("FWTYPE");
const juce::String XOstrevinDeviceDefinition::C_confMapTag ("CONF_MAP");
const juce::String XOstrevinDeviceDefinition::C_ctlMapTag ("CTL_MAP");
const juce::String XOstrevinDeviceDefinition::C_ctlDriverTypeTag ("CTL_DRIVER_TYPE");
const juce::String XOstrevinDeviceDefinition::C_ctlProtocolTag ("CTL_PCOL");
const juce::String XOstrevinDeviceDefinition::C_dspDeviceTypeTag ("DSP_D_TYPE");

//==============================================================================
XOstrevinDeviceDefinition::XOstrevinDeviceDefinition()
{
    // Gives a new object one sampling rate value, 0. XloadXML reads no rate list of its own, so
    // this entry is what a loaded definition offers.
    samplingRates.add (0);
}

// Finds the text in the name table and returns its position, so "OSTREVIN_TOUCH" gives 2. The
// match is exact, including case; unknown text gives XCOMPILE_NONE.
int XOstrevinDeviceDefinition::XparseCompileType (const juce::String& text)
{
    // Starts at 1 because entry 0 is the placeholder for no type.
    for (int value = 1; value < 8; ++value)
        if (text == C_compileTypeNames[value])
            return value;

    return XCOMPILE_NONE;
}

// Works like XparseCompileType on the firmware names: "Android_zip" gives 3, and text in another
// case gives XFIRMWARE_NONE.
KavrelFirmwareType XOstrevinDeviceDefinition::XparseFirmwareType (const juce::String& text)
{
    for (int value = 1; value < 5; ++value)
        if (text == C_firmwareTypeNames[value])
            return (KavrelFirmwareType) value;

    return XFIRMWARE_NONE;
}

juce::uint32 XOstrevinDeviceDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);

    // Stops before any field of this class changes; 0 is the failure value, so it cannot serve as
    // a definition's id.
    if (result == 0)
        return 0;

    const auto& e = *element;
    auto text  = [&e] (const juce::String& tag) { return XDefinitionXML::XreadText (e, tag); };
    auto flag  = [&e] (const juce::String& tag) { return XDefinitionXML::XreadFlag (e, tag); };
    auto read16 = [&e] (const juce::String& tag)
    {
        // Keeps the low 16 bits instead of clamping: 65537 becomes 1 and -1 becomes 65535.
        return (juce::uint16) (XDefinitionXML::XreadInt (e, tag) & 0xFFFF);
    };

    // A missing attribute yields "NO_PROCESSOR", so code testing for a processor must compare with
    // that constant and not only test for empty text.
    processorName = XDefinitionXML::XreadText (e, C_processorTag, C_noProcessorString);
    physicalModel = text (C_physicalModelTag);
    // The text is hexadecimal, and the parsed number is the key for the device model lookup
    // further down.
    bootID = XUtility::XparseHexBootID (text (C_bootIDTag));

    child         = text (C_childTag);
    numAudioIn    = read16 (C_numInTag);
    numAudioOut   = read16 (C_numOutTag);
    numNetworkIn  = read16 (C_numNetInTag);
    numNetworkOut = read16 (C_numNetOutTag);
    numLogicIn    = read16 (C_numLogInTag);
    numLogicOut   = read16 (C_numLogOutTag);

    maxMIPS      = XDefinitionXML::XreadInt (e, C_maxMIPSTag);
    // Only positions 0, 2 and 6 have attributes here; the other memory kinds keep their initial
    // values. The positions must stay in step with the kind numbers passed to XgetMaxMemory.
    maxMemory[0] = XDefinitionXML::XreadInt (e, C_maxDMTag);
    maxMemory[2] = XDefinitionXML::XreadInt (e, C_maxPMTag);
    maxMemory[6] = XDefinitionXML::XreadInt (e, C_maxEMTag);

    maxAudioIO     = read16 (C_maxIOTag);
    maxNetworkIO   = read16 (C_maxNetworkIOTag);
    maxReservedIO  = read16 (C_maxReservedIOTag);
    maxLogicIO     = read16 (C_maxLogicIOTag);
    hwModuleID     = read16 (C_hwModIDTag);
    maxHwChannels  = read16 (C_maxHwChnlTag);
    hwModuleDef    = read16 (C_hwModDefTag);
    hwPanelName    = text (C_hwPanelNameTag);
    sysModuleID    = read16 (C_sysModIDTag);
    maxSysChannels = read16 (C_maxSysChnlTag);
    sysModuleDef   = read16 (C_sysModDefTag);
    sysPanelName   = text (C_sysPanelNameTag);
    cpuModuleID    = read16 (C_cpuModIDTag);
    maxCpuChannels = read16 (C_maxCpuChnlTag);
    cpuModuleDef   = read16 (C_cpuModDefTag);
    cpuPanelName   = text (C_cpuPanelNameTag);

    // Each flag is its own attribute, named by the table, so adding a flag needs no new line here.
    for (int i = 0; i < XNUM_DEVICE_FLAGS; ++i)
        deviceFlags[i] = flag (C_deviceFlagNames[i]);

    deviceChildDragType = text (C_deviceChildDragTypeTag);
    baseName = text (C_baseNameTag);

    for (int i = 0; i < XNUM_CAPABILITIES; ++i)
        capabilities[i] = flag (C_capabilityNames[i]);

    configurationMapping = flag (C_confMapTag);
    controlMapping       = flag (C_ctlMapTag);

    controlDriverType = XDefinitionXML::XreadInt (e, C_ctlDriverTypeTag);
    // Has its own fallback when absent, unlike the driver type and DSP device type around it.
    controlProtocol   = XDefinitionXML::XreadInt (e, C_ctlProtocolTag, C_defaultControlProtocol);
    dspDeviceType     = XDefinitionXML::XreadInt (e, C_dspDeviceTypeTag);

    firmwareType = XparseFirmwareType (text (C_firmwareTypeTag));

    // Boot id 0 means no model is looked up and no warning is logged.
    if (bootID != 0)
    {
        deviceModel = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

        // An unknown boot id is not fatal: the definition still loads, with a null deviceModel
        // that users must check for. The log prints the id in decimal, so hexadecimal 1F in the
        // XML appears as 31.
        if (deviceModel == nullptr)
            XLogger::Xlog (XLOG_WARNING, "XOstrevinDeviceDefinition->XloadXML: cannot locate BootID for device= "
                                             + juce::String (result) + " ID=" + juce::String ((unsigned int) bootID));
    }

    compileType = XparseCompileType (text (C_compileTypeTag));
    return result;
}

// Copies the base part, then this class's fields one by one. A new field must be added here as
// well, or clones keep their own old value for it.
void XOstrevinDeviceDefinition::XcloneObject (XObjectDefinition* target)
{
    XConnectivityObjectDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XOstrevinDeviceDefinition*> (target);

    // The cast gives null for a target of another kind, which keeps just the base part; copying
    // onto itself has nothing left to do.
    if (other == nullptr || other == this)
        return;

    other->processorName = processorName;
    other->physicalModel = physicalModel;
    other->bootID = bootID;
    other->compileType = compileType;
    other->child = child;
    other->numAudioIn = numAudioIn;
    other->numAudioOut = numAudioOut;
    other->numNetworkIn = numNetworkIn;
    other->numNetworkOut = numNetworkOut;
    other->numLogicIn = numLogicIn;
    other->numLogicOut = numLogicOut;
    other->maxMIPS = maxMIPS;

    // Copies every position, including the kinds that XloadXML does not read.
    for (int i = 0; i < C_numMemoryKinds; ++i)
        other->maxMemory[i] = maxMemory[i];

    other->maxAudioIO = maxAudioIO;
    other->maxNetworkIO = maxNetworkIO;
    other->maxReservedIO = maxReservedIO;
    other->maxLogicIO = maxLogicIO;
    other->hwModuleID = hwModuleID;
    other->maxHwChannels = maxHwChannels;
    other->hwModuleDef = hwModuleDef;
    other->hwPanelName = hwPanelName;
    other->sysModuleID = sysModuleID;
    other->maxSysChannels = maxSysChannels;
    other->sysModuleDef = sysModuleDef;
    other->sysPanelName = sysPanelName;
    other->cpuModuleID = cpuModuleID;
    other->maxCpuChannels = maxCpuChannels;
    other->cpuModuleDef = cpuModuleDef;
    other->cpuPanelName = cpuPanelName;

    for (int i = 0; i < XNUM_DEVICE_FLAGS; ++i)
        other->deviceFlags[i] = deviceFlags[i];

    other->deviceChildDragType = deviceChildDragType;
    other->baseName = baseName;

    for (int i = 0; i < XNUM_CAPABILITIES; ++i)
        other->capabilities[i] = capabilities[i];

    other->firmwareType = firmwareType;
    other->configurationMapping = configurationMapping;
    other->controlMapping = controlMapping;
    other->controlDriverType = controlDriverType;
    other->controlProtocol = controlProtocol;
    other->dspDeviceType = dspDeviceType;
    // Replaces the single entry the target's constructor added, so a clone of a fresh definition
    // has one rate and not two.
    other->samplingRates = samplingRates;
    // The clone refers to the same device model as the source; the boot id is not looked up again.
    other->deviceModel = deviceModel;
}

int XOstrevinDeviceDefinition::XgetMaxMemory (int kind) const noexcept
{
    // The range test comes before the array access, so -1 or C_numMemoryKinds gives 0 and reads
    // nothing outside the array.
    return juce::isPositiveAndBelow (kind, C_numMemoryKinds) ? maxMemory[kind] : 0;
}

bool XOstrevinDeviceDefinition::XgetDeviceFlag (XDeviceFlag flag) const noexcept
{
    // The && keeps an out-of-range value from reaching the array; XNUM_DEVICE_FLAGS itself counts
    // as outside and gives false.
    return juce::isPositiveAndBelow ((int) flag, (int) XNUM_DEVICE_FLAGS) && deviceFlags[flag];
}

bool XOstrevinDeviceDefinition::XgetCapability (XCapability capability) const noexcept
{
    // Same guard as for device flags, against the capability count.
    return juce::isPositiveAndBelow ((int) capability, (int) XNUM_CAPABILITIES) && capabilities[capability];
}

// Looks a flag up by its XML attribute name, matched exactly: device flags first, then
// capabilities, then the two mapping flags. "DANTE" reads deviceFlags[5] and "MUTE" reads
// capabilities[5].
bool XOstrevinDeviceDefinition::XgetFlagByName (const juce::String& attributeName) const
{
    for (int i = 0; i < XNUM_DEVICE_FLAGS; ++i)
        if (attributeName == C_deviceFlagNames[i])
            return deviceFlags[i];

    for (int i = 0; i < XNUM_CAPABILITIES; ++i)
        if (attributeName == C_capabilityNames[i])
            return capabilities[i];

    // The mapping flags are separate members outside both tables, so they need their own
    // comparisons.
    if (attributeName == C_confMapTag)  return configurationMapping;
    if (attributeName == C_ctlMapTag)   return controlMapping;

    // An unknown name gives the same answer as a known flag that is off; a caller cannot tell the
    // two apart.
    return false;
}
