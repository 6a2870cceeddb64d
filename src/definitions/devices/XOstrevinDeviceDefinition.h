#pragma once

#include <definitions/components/XConnectivityObjectDefinition.h>

#include <base/firmware/KavrelFirmwareTypes.h>

class XDeviceModelDefinition;

//==============================================================================
/**
    One device model of the second processor family: processor name, physical
    model and boot id, the compile type, fixed IO counts, its own DSP budget
    (MIPS and memory entries 0, 2 and 6), IO and channel limits with the panel
    module ids, capability flags, control mapping and firmware type.

    Unlike the Pelmor devices it carries its DSP budget itself. The device model
    is resolved from the boot id through the device model library registered
    with XDefinitionLibraryManager, which is loaded first at start-up.

    Read at start-up, read-only afterwards; never written; a clone copies every field.
*/
class XOstrevinDeviceDefinition : public XConnectivityObjectDefinition
{
public:
    static constexpr int C_numMemoryKinds = 7;

    /** Values of "COMPILE_TYPE". */
    enum XCompileType : int
    {
        XCOMPILE_NONE = 0,
        XCOMPILE_OSTREVIN_DSP = 1,
        XCOMPILE_OSTREVIN_TOUCH = 2,
        XCOMPILE_OSTREVIN_MINI = 3,
        XCOMPILE_OSTREVIN_PC = 4,
        XCOMPILE_OSTREVIN_SITE_MANAGER = 5,
        XCOMPILE_PELMOR_CONTROL = 6,
        XCOMPILE_PELMOR_DSP = 7
    };

    /** The eight device flags, in their reading order. */
    enum XDeviceFlag : int
    {
        XFLAG_CHECK_SCHEMATIC = 0, XFLAG_CHECK_MINI, XFLAG_CHECK_TOUCH, XFLAG_CHECK_CLOCK,
        XFLAG_NEED_INIT, XFLAG_DANTE, XFLAG_FIXED_ARCHI, XFLAG_FIXED_MODS,
        XNUM_DEVICE_FLAGS
    };

    /** The fifteen capability flags, in their reading order. */
    enum XCapability : int
    {
        XCAP_HIDE_MIPS = 0, XCAP_CLEAR_DATA, XCAP_EXPORT_DSG, XCAP_IMPORT_DSG, XCAP_FLASH,
        XCAP_MUTE, XCAP_FWUPGRADE, XCAP_FPFWUPGRADE, XCAP_IOFWUPGRADE, XCAP_SET_NET,
        XCAP_NET_TEST, XCAP_SET_NAME, XCAP_SET_PASS, XCAP_REMOTE_RST, XCAP_PELMOR_CTL,
        XNUM_CAPABILITIES
    };

    XOstrevinDeviceDefinition();
    ~XOstrevinDeviceDefinition() override = default;

    /** Connectivity part, then the attributes of this class in their fixed order.
        A boot id that no device model carries is logged at WARNING; the
        definition stays valid. Returns the base result. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; this class's fields too when target is an XOstrevinDeviceDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    const juce::String& XgetProcessorName() const noexcept     { return processorName; }
    const juce::String& XgetPhysicalModel() const noexcept     { return physicalModel; }
    juce::uint16 XgetBootID() const noexcept                   { return bootID; }
    int XgetCompileType() const noexcept                       { return compileType; }
    const juce::String& XgetChild() const noexcept             { return child; }
    juce::uint16 XgetNumAudioInputs() const noexcept           { return numAudioIn; }
    juce::uint16 XgetNumAudioOutputs() const noexcept          { return numAudioOut; }
    juce::uint16 XgetNumNetworkInputs() const noexcept         { return numNetworkIn; }
    juce::uint16 XgetNumNetworkOutputs() const noexcept        { return numNetworkOut; }
    juce::uint16 XgetNumLogicInputs() const noexcept           { return numLogicIn; }
    juce::uint16 XgetNumLogicOutputs() const noexcept          { return numLogicOut; }
    int XgetMaxMIPS() const noexcept                           { return maxMIPS; }
    /** Memory budget of kind 0..6 (only 0, 2 and 6 are read); 0 outside. */
    int XgetMaxMemory (int kind) const noexcept;
    juce::uint16 XgetMaxAudioIO() const noexcept               { return maxAudioIO; }
    juce::uint16 XgetMaxNetworkIO() const noexcept             { return maxNetworkIO; }
    juce::uint16 XgetMaxReservedIO() const noexcept            { return maxReservedIO; }
    juce::uint16 XgetMaxLogicIO() const noexcept               { return maxLogicIO; }
    juce::uint16 XgetHardwareModuleID() const noexcept         { return hwModuleID; }
    juce::uint16 XgetMaxHardwareChannels() const noexcept      { return maxHwChannels; }
    juce::uint16 XgetHardwareModuleDef() const noexcept        { return hwModuleDef; }
    const juce::String& XgetHardwarePanelName() const noexcept { return hwPanelName; }
    juce::uint16 XgetSystemModuleID() const noexcept           { return sysModuleID; }
    juce::uint16 XgetMaxSystemChannels() const noexcept        { return maxSysChannels; }
    juce::uint16 XgetSystemModuleDef() const noexcept          { return sysModuleDef; }
    const juce::String& XgetSystemPanelName() const noexcept   { return sysPanelName; }
    juce::uint16 XgetCPUModuleID() const noexcept              { return cpuModuleID; }
    juce::uint16 XgetMaxCPUChannels() const noexcept           { return maxCpuChannels; }
    juce::uint16 XgetCPUModuleDef() const noexcept             { return cpuModuleDef; }
    const juce::String& XgetCPUPanelName() const noexcept      { return cpuPanelName; }
    /** False outside the enum. */
    bool XgetDeviceFlag (XDeviceFlag flag) const noexcept;
    bool XgetCapability (XCapability capability) const noexcept;
    /** The device or capability flag stored under that attribute name; false for
        an unknown name. */
    bool XgetFlagByName (const juce::String& attributeName) const;
    const juce::String& XgetDeviceChildDragType() const noexcept { return deviceChildDragType; }
    const juce::String& XgetBaseName() const noexcept          { return baseName; }
    KavrelFirmwareType XgetFirmwareType() const noexcept       { return firmwareType; }
    bool XisConfigurationMapping() const noexcept              { return configurationMapping; }
    bool XisControlMapping() const noexcept                    { return controlMapping; }
    int XgetControlDriverType() const noexcept                 { return controlDriverType; }
    int XgetControlProtocol() const noexcept                   { return controlProtocol; }
    int XgetDSPDeviceType() const noexcept                     { return dspDeviceType; }
    /** KavrelDSPSamplingRate values; always the single rate 0. */
    const juce::Array<int>& XgetSamplingRates() const noexcept { return samplingRates; }
    /** The device model of the boot id, or null (not owned). */
    XDeviceModelDefinition* XgetDeviceModelDefinition() const noexcept { return deviceModel; }

    //==============================================================================
    /** "OSTREVIN_DSP" 1 ... "PELMOR_DSP" 7, matched with case; anything else 0. */
    static int XparseCompileType (const juce::String& text);
    /** "Ostrevin_img" 1, "Ostrevin_zip" 2, "Android_zip" 3, "Pelmor_xfw" 4, else 0. */
    static KavrelFirmwareType XparseFirmwareType (const juce::String& text);

    static const juce::String C_noProcessorString;       ///< "NO_PROCESSOR"
    static const juce::String C_deviceFlagNames[XNUM_DEVICE_FLAGS];
    static const juce::String C_capabilityNames[XNUM_CAPABILITIES];
    static const juce::String C_compileTypeNames[8];     ///< index = value; entry 0 empty
    static const juce::String C_firmwareTypeNames[5];    ///< index = value; entry 0 empty

    static const juce::String C_processorTag, C_physicalModelTag, C_bootIDTag, C_compileTypeTag,
                              C_childTag, C_numInTag, C_numOutTag, C_numNetInTag, C_numNetOutTag,
                              C_numLogInTag, C_numLogOutTag, C_maxMIPSTag, C_maxDMTag, C_maxPMTag,
                              C_maxEMTag, C_maxIOTag, C_maxNetworkIOTag, C_maxReservedIOTag,
                              C_maxLogicIOTag, C_hwModIDTag, C_maxHwChnlTag, C_hwModDefTag,
                              C_hwPanelNameTag, C_sysModIDTag, C_maxSysChnlTag, C_sysModDefTag,
                              C_sysPanelNameTag, C_cpuModIDTag, C_maxCpuChnlTag, C_cpuModDefTag,
                              C_cpuPanelNameTag, C_deviceChildDragTypeTag, C_baseNameTag,
                              C_firmwareTypeTag, C_confMapTag, C_ctlMapTag, C_ctlDriverTypeTag,
                              C_ctlProtocolTag, C_dspDeviceTypeTag;

    static constexpr int C_defaultControlProtocol = 9999999;

protected:
    juce::String processorName;
    juce::String physicalModel;
    juce::uint16 bootID = 0;
    int compileType = XCOMPILE_NONE;
    juce::String child;
    juce::uint16 numAudioIn = 0, numAudioOut = 0, numNetworkIn = 0, numNetworkOut = 0,
                 numLogicIn = 0, numLogicOut = 0;
    int maxMIPS = 0;
    int maxMemory[C_numMemoryKinds] {};
    juce::uint16 maxAudioIO = 0, maxNetworkIO = 0, maxReservedIO = 0, maxLogicIO = 0;
    juce::uint16 hwModuleID = 0, maxHwChannels = 0, hwModuleDef = 0;
    juce::String hwPanelName;
    juce::uint16 sysModuleID = 0, maxSysChannels = 0, sysModuleDef = 0;
    juce::String sysPanelName;
    juce::uint16 cpuModuleID = 0, maxCpuChannels = 0, cpuModuleDef = 0;
    juce::String cpuPanelName;
    bool deviceFlags[XNUM_DEVICE_FLAGS] {};
    juce::String deviceChildDragType;
    juce::String baseName;
    bool capabilities[XNUM_CAPABILITIES] {};
    KavrelFirmwareType firmwareType = XFIRMWARE_NONE;
    bool configurationMapping = false;
    bool controlMapping = false;
    int controlDriverType = 0;
    int controlProtocol = C_defaultControlProtocol;
    int dspDeviceType = 0;
    juce::Array<int> samplingRates;
    XDeviceModelDefinition* deviceModel = nullptr;
};
