#include "XPelmorDeviceDefinition.h"
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XDefinitionXML.h>
#include "XDeviceModelDefinitionLibrary.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

const juce::String XPelmorDeviceDefinition::C_noProcessorString ("NO_PROCESSOR");
const juce::Array<int> XPelmorDeviceDefinition::C_emptySamplingArray;
const int XPelmorDeviceDefinition::C_emptyDeviceMemory[XDeviceProcessorDefinition::C_numMemoryKinds] {};

const juce::String XPelmorDeviceDefinition::C_processorTag ("PROCESSOR");
const juce::String XPelmorDeviceDefinition::C_networkGPIOAvailableTag ("NETWORK_GPIO_AVAILABLE");
const juce::String XPelmorDeviceDefinition::C_networkLogicTypeTag ("NETWORK_LOGIC_TYPE");
const juce::String XPelmorDeviceDefinition::C_networkVoltageTypeTag ("NETWORK_VOLTAGE_TYPE");
const juce::String XPelmorDeviceDefinition::C_seriesModelTag ("SERIES_MODEL");
const juce::String XPelmorDeviceDefinition::C_childTag ("CHILD");
const juce::String XPelmorDeviceDefinition::C_hwPanelNameTag ("HW_PANEL_NAME");
const juce::String XPelmorDeviceDefinition::C_sysPanelNameTag ("SYS_PANEL_NAME");
const juce::String XPelmorDeviceDefinition::C_cpuPanelNameTag ("CPU_PANEL_NAME");
const juce::String XPelmorDeviceDefinition::C_deviceChildDragTypeTag ("DEVICE_CHILD_DRAG_TYPE");
const juce::String XPelmorDeviceDefinition::C_dspDeviceTypeTag ("DSP_D_TYPE");
const juce::String XPelmorDeviceDefinition::C_excludeProjectTypeTag ("EXCLUDE_PROJECT_TYPE");
const juce::String XPelmorDeviceDefinition::C_firmwareTypeTag ("FWTYPE");

namespace
{
    const juce::String countTags[XPelmorDeviceDefinition::XCOUNT_NUM] =
    {
        "NUM_IN", "NUM_OUT", "NUM_NET_IN", "NUM_NET_OUT", "NUM_LOG_IN", "NUM_LOG_OUT",
        "MAX_HW_MIC_PRE_CHNL", "MAX_HW_LOGIC_OUT_CHNL", "MAX_HW_CHNL", "MAX_SYS_CHNL",
        "MAX_CPU_CHNL", "MAX_ANALOG_IN", "MAX_ANALOG_OUT", "MAX_PHANTOM"
    };

    const juce::String checkTags[XPelmorDeviceDefinition::XCHECK_NUM] =
    {
        "CHECK_SCHEMATIC", "CHECK_MINI", "CHECK_TOUCH", "CHECK_CLOCK", "NEED_INIT", "FIXED_ARCHI", "FIXED_MODS"
    };

    const juce::String capabilityTags[XPelmorDeviceDefinition::XCAP_NUM] =
    {
        "HIDE_MIPS", "CLEAR_DATA", "EXPORT_DSG", "IMPORT_DSG", "FLASH", "MUTE", "SCHEDULER", "CONTROLLER",
        "CAN", "PRESET_TRIGGER", "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE", "QUORV_RECOVERY", "SET_NET",
        "NET_TEST", "SET_NAME", "SET_PASS", "REMOTE_RST", "PELMOR_CTL"
    };

    KavrelFirmwareType firmwareTypeFromText (const juce::String& text) noexcept
    {
        if (text == "Ostrevin_img")  return XFIRMWARE_OSTREVIN_IMAGE;
        if (text == "Ostrevin_zip")  return XFIRMWARE_OSTREVIN_ZIP;
        if (text == "Android_zip")   return XFIRMWARE_ANDROID_ZIP;
        if (text == "Pelmor_xfw")    return XFIRMWARE_PELMOR;
        return XFIRMWARE_NONE;
    }
}

juce::uint32 XPelmorDeviceDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XCardBasedDeviceDefinition::XloadXML (element);

    if (id == 0)
        return 0;

    processorName        = XDefinitionXML::XreadText (*element, C_processorTag, C_noProcessorString);
    networkGPIOAvailable = XDefinitionXML::XreadFlag (*element, C_networkGPIOAvailableTag);
    networkLogicType     = XDefinitionXML::XreadText (*element, C_networkLogicTypeTag);
    networkVoltageType   = XDefinitionXML::XreadText (*element, C_networkVoltageTypeTag);

    seriesModels = XsplitQuotedTokens (XDefinitionXML::XreadText (*element, C_seriesModelTag));

    child = XDefinitionXML::XreadText (*element, C_childTag);

    // 16-bit fields keep the low 16 bits of what atoi reads.
    for (int i = 0; i < XCOUNT_NUM; ++i)
        counts[i] = (juce::uint16) (juce::uint32) XDefinitionXML::XreadInt (*element, countTags[i]);

    hardwarePanelName = XDefinitionXML::XreadText (*element, C_hwPanelNameTag);
    systemPanelName   = XDefinitionXML::XreadText (*element, C_sysPanelNameTag);
    cpuPanelName      = XDefinitionXML::XreadText (*element, C_cpuPanelNameTag);

    for (int i = 0; i < XCHECK_NUM; ++i)
        checkFlags[i] = XDefinitionXML::XreadFlag (*element, checkTags[i]);

    deviceChildDragType = XDefinitionXML::XreadText (*element, C_deviceChildDragTypeTag);

    for (int i = 0; i < XCAP_NUM; ++i)
        capabilities[i] = XDefinitionXML::XreadFlag (*element, capabilityTags[i]);

    dspDeviceType        = XDefinitionXML::XreadInt (*element, C_dspDeviceTypeTag);
    excludedProjectTypes = XDefinitionXML::XreadText (*element, C_excludeProjectTypeTag);
    firmwareType         = firmwareTypeFromText (XDefinitionXML::XreadText (*element, C_firmwareTypeTag));

    deviceModelDefinition = nullptr;

    if (bootID != 0)
    {
        deviceModelDefinition = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

        if (deviceModelDefinition == nullptr)
            XLogger::Xlog (XLOG_WARNING, "XPelmorDeviceDefinition->XloadXML: cannot locate BootID for device= "
                                             + juce::String (id) + " ID=" + juce::String ((int) bootID));
    }

    processorDefinition = nullptr;

    if (processorName.isNotEmpty())
    {
        processorDefinition = dynamic_cast<XDeviceProcessorDefinition*> (XDefinitionLibraryManager::XgetDefinition (processorName));

        if (processorDefinition == nullptr)
            XLogger::Xlog (XLOG_WARNING, "XPelmorDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor="
                                             + processorName);
    }

    return id;
}

juce::uint16 XPelmorDeviceDefinition::XgetCount (XCount which) const noexcept
{
    return which >= 0 && which < XCOUNT_NUM ? counts[which] : (juce::uint16) 0;
}

bool XPelmorDeviceDefinition::XgetCheckFlag (XCheckFlag which) const noexcept
{
    return which >= 0 && which < XCHECK_NUM && checkFlags[which];
}

bool XPelmorDeviceDefinition::XhasCapability (XCapability which) const noexcept
{
    return which >= 0 && which < XCAP_NUM && capabilities[which];
}

const juce::String& XPelmorDeviceDefinition::XgetCapabilityTag (XCapability which)
{
    return which >= 0 && which < XCAP_NUM ? capabilityTags[which] : XUtility::C_stringEmpty;
}

//==============================================================================
bool XPelmorDeviceDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XPelmorDeviceDefinition>(), element,
                                "XPelmorDeviceDefinitionLibrary");
}
