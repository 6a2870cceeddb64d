#pragma once

#include "XCardBasedDeviceDefinition.h"
#include "XDeviceProcessorDefinition.h"
#include <definitions/library/XObjectDefinitionLibrary.h>

#include <base/firmware/KavrelFirmwareTypes.h>

class XDeviceModelDefinition;

//==============================================================================
/**
    A device model of the Pelmor family built on the card-based data: its DSP
    processor, fixed IO counts, panel channel limits, capability flags, DSP device
    type and firmware file type, and two resolved references (not owned): the
    device processor definition by name and the device model definition by boot id.

    The device model and device processor libraries must be loaded and registered
    with XDefinitionLibraryManager before these definitions are read. The fields
    of this class are neither written nor cloned (the card-based writer and clone
    serve the Lua-driven devices, which use none of them).
*/
class XPelmorDeviceDefinition : public XCardBasedDeviceDefinition
{
public:
    /** The capability flags, in the order they are read. */
    enum XCapability : int
    {
        XCAP_HIDE_MIPS = 0, XCAP_CLEAR_DATA, XCAP_EXPORT_DSG, XCAP_IMPORT_DSG, XCAP_FLASH,
        XCAP_MUTE, XCAP_SCHEDULER, XCAP_CONTROLLER, XCAP_CAN, XCAP_PRESET_TRIGGER,
        XCAP_FWUPGRADE, XCAP_FPFWUPGRADE, XCAP_IOFWUPGRADE, XCAP_QUORV_RECOVERY, XCAP_SET_NET,
        XCAP_NET_TEST, XCAP_SET_NAME, XCAP_SET_PASS, XCAP_REMOTE_RST, XCAP_PELMOR_CTL,
        XCAP_NUM
    };

    /** The seven check and architecture flags, in the order they are read. */
    enum XCheckFlag : int
    {
        XCHECK_SCHEMATIC = 0, XCHECK_MINI, XCHECK_TOUCH, XCHECK_CLOCK, XCHECK_NEED_INIT,
        XCHECK_FIXED_ARCHI, XCHECK_FIXED_MODS,
        XCHECK_NUM
    };

    /** The sixteen-bit counts and channel limits, in the order they are read. */
    enum XCount : int
    {
        XCOUNT_IN = 0, XCOUNT_OUT, XCOUNT_NET_IN, XCOUNT_NET_OUT, XCOUNT_LOG_IN, XCOUNT_LOG_OUT,
        XCOUNT_MAX_HW_MIC_PRE, XCOUNT_MAX_HW_LOGIC_OUT, XCOUNT_MAX_HW, XCOUNT_MAX_SYS,
        XCOUNT_MAX_CPU, XCOUNT_MAX_ANALOG_IN, XCOUNT_MAX_ANALOG_OUT, XCOUNT_MAX_PHANTOM,
        XCOUNT_NUM
    };

    XPelmorDeviceDefinition() = default;
    ~XPelmorDeviceDefinition() override = default;

    /** Card-based part, then this class's attributes, then the two lookups
        (each failure logged at WARNING, neither makes the definition invalid).
        Returns the card-based result. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    //==============================================================================
    const juce::String& XgetProcessorName() const noexcept          { return processorName; }
    bool XisNetworkGPIOAvailable() const noexcept                   { return networkGPIOAvailable; }
    const juce::String& XgetNetworkLogicType() const noexcept       { return networkLogicType; }
    const juce::String& XgetNetworkVoltageType() const noexcept     { return networkVoltageType; }
    const juce::StringArray& XgetSeriesModels() const noexcept      { return seriesModels; }
    const juce::String& XgetChild() const noexcept                  { return child; }
    juce::uint16 XgetCount (XCount which) const noexcept;
    const juce::String& XgetHardwarePanelName() const noexcept      { return hardwarePanelName; }
    const juce::String& XgetSystemPanelName() const noexcept        { return systemPanelName; }
    const juce::String& XgetCPUPanelName() const noexcept           { return cpuPanelName; }
    bool XgetCheckFlag (XCheckFlag which) const noexcept;
    const juce::String& XgetDeviceChildDragType() const noexcept    { return deviceChildDragType; }
    bool XhasCapability (XCapability which) const noexcept;
    KavrelFirmwareType XgetFirmwareType() const noexcept            { return firmwareType; }
    int XgetDSPDeviceType() const noexcept                          { return dspDeviceType; }
    const juce::String& XgetExcludedProjectTypes() const noexcept   { return excludedProjectTypes; }
    XDeviceProcessorDefinition* XgetProcessorDefinition() const noexcept { return processorDefinition; }
    XDeviceModelDefinition* XgetDeviceModelDefinition() const noexcept   { return deviceModelDefinition; }

    /** The attribute name of a capability flag ("HIDE_MIPS"...). */
    static const juce::String& XgetCapabilityTag (XCapability which);

    //==============================================================================
    static const juce::String C_noProcessorString;                  ///< "NO_PROCESSOR"
    static const juce::Array<int> C_emptySamplingArray;             ///< no KavrelDSPSamplingRate
    static const int C_emptyDeviceMemory[XDeviceProcessorDefinition::C_numMemoryKinds];  ///< all zero

    static const juce::String C_processorTag;              ///< "PROCESSOR"
    static const juce::String C_networkGPIOAvailableTag;   ///< "NETWORK_GPIO_AVAILABLE"
    static const juce::String C_networkLogicTypeTag;       ///< "NETWORK_LOGIC_TYPE"
    static const juce::String C_networkVoltageTypeTag;     ///< "NETWORK_VOLTAGE_TYPE"
    static const juce::String C_seriesModelTag;            ///< "SERIES_MODEL"
    static const juce::String C_childTag;                  ///< "CHILD"
    static const juce::String C_hwPanelNameTag;            ///< "HW_PANEL_NAME"
    static const juce::String C_sysPanelNameTag;           ///< "SYS_PANEL_NAME"
    static const juce::String C_cpuPanelNameTag;           ///< "CPU_PANEL_NAME"
    static const juce::String C_deviceChildDragTypeTag;    ///< "DEVICE_CHILD_DRAG_TYPE"
    static const juce::String C_dspDeviceTypeTag;          ///< "DSP_D_TYPE"
    static const juce::String C_excludeProjectTypeTag;     ///< "EXCLUDE_PROJECT_TYPE"
    static const juce::String C_firmwareTypeTag;           ///< "FWTYPE"

protected:
    juce::String processorName;
    bool networkGPIOAvailable = false;
    juce::String networkLogicType;
    juce::String networkVoltageType;
    juce::StringArray seriesModels;
    juce::String child;
    juce::uint16 counts[XCOUNT_NUM] {};
    juce::String hardwarePanelName;
    juce::String systemPanelName;
    juce::String cpuPanelName;
    bool checkFlags[XCHECK_NUM] {};
    juce::String deviceChildDragType;
    bool capabilities[XCAP_NUM] {};
    KavrelFirmwareType firmwareType = XFIRMWARE_NONE;
    int dspDeviceType = 0;
    juce::String excludedProjectTypes;
    XDeviceProcessorDefinition* processorDefinition = nullptr;
    XDeviceModelDefinition* deviceModelDefinition = nullptr;
};

//==============================================================================
/** The Pelmor family's devices, devices of other makers and the device parts of
    Lua drivers. Filled at start-up (after the device model and processor
    libraries) and when a Lua driver is installed, on the message thread. */
class XPelmorDeviceDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XPelmorDeviceDefinitionLibrary() = default;
    ~XPelmorDeviceDefinitionLibrary() override = default;

    /** Creates, loads and adds an XPelmorDeviceDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
