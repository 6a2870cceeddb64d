#pragma once

#include <definitions/library/XObjectDefinition.h>

//==============================================================================
/**
    The DSP processor inside a device model: DSP cores, MIPS and memory budget,
    sampling rates, the IO limits of a schematic and the module ids and DSP
    module definition ids of its fixed hardware, system and CPU modules.

    Memory positions: internal DM, external cached DM, internal PM, external
    cached PM, internal IM, external cached IM, external memory (32-bit words).
    Sixteen-bit fields keep the low 16 bits of the number read.

    Read from the processor library at start-up; never written; a clone copies
    every field.
*/
class XDeviceProcessorDefinition : public XObjectDefinition
{
public:
    static constexpr int C_numMemoryKinds = 7;

    XDeviceProcessorDefinition() = default;
    ~XDeviceProcessorDefinition() override = default;

    /** Base fields, then "NUM_OF_DSP_CORE" (absent: 1), "MAX_MIPS", "MAX_MEM"
        (list; positions the list does not reach keep their value), the twelve
        16-bit limits and module ids, and "SAMPLE_RATES" (list). */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; this class's fields too when target is an XDeviceProcessorDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    int XgetNumDSPCores() const noexcept                  { return numDSPCores; }
    int XgetMaxMIPS() const noexcept                      { return maxMIPS; }
    /** The budget of memory kind 0..6; 0 outside. */
    int XgetMaxMemory (int kind) const noexcept;
    juce::uint16 XgetMaxAudioIO() const noexcept          { return maxAudioIO; }
    juce::uint16 XgetMaxNetworkIO() const noexcept        { return maxNetworkIO; }
    juce::uint16 XgetMaxReservedIO() const noexcept       { return maxReservedIO; }
    juce::uint16 XgetMaxLogicIO() const noexcept          { return maxLogicIO; }
    juce::uint16 XgetMaxControlIO() const noexcept        { return maxControlIO; }
    juce::uint16 XgetMaxTriggerIO() const noexcept        { return maxTriggerIO; }
    juce::uint16 XgetHardwareModuleID() const noexcept    { return hardwareModuleID; }
    juce::uint16 XgetHardwareModuleDef() const noexcept   { return hardwareModuleDef; }
    juce::uint16 XgetSystemModuleID() const noexcept      { return systemModuleID; }
    juce::uint16 XgetSystemModuleDef() const noexcept     { return systemModuleDef; }
    juce::uint16 XgetCPUModuleID() const noexcept         { return cpuModuleID; }
    juce::uint16 XgetCPUModuleDef() const noexcept        { return cpuModuleDef; }
    /** KavrelDSPSamplingRate values in the order written. */
    const juce::Array<int>& XgetSamplingRates() const noexcept { return samplingRates; }

    //==============================================================================
    /** Splits a list attribute: every space, line feed, carriage return and tab
        ends a token, so adjacent separators give empty tokens (a leading one
        too); nothing follows a trailing separator; empty text gives no token. */
    static juce::StringArray XsplitListAttribute (const juce::String& text);

    static const juce::String C_numDSPCoreTag;     ///< "NUM_OF_DSP_CORE"
    static const juce::String C_maxMIPSTag;        ///< "MAX_MIPS"
    static const juce::String C_maxMemTag;         ///< "MAX_MEM"
    static const juce::String C_maxAudioIOTag;     ///< "MAX_AUDIO_IO"
    static const juce::String C_maxNetworkIOTag;   ///< "MAX_NETWORK_IO"
    static const juce::String C_maxReservedIOTag;  ///< "MAX_RESERVED_IO"
    static const juce::String C_maxLogicIOTag;     ///< "MAX_LOGIC_IO"
    static const juce::String C_maxControlIOTag;   ///< "MAX_CONTROL_IO"
    static const juce::String C_maxTriggerIOTag;   ///< "MAX_TRIGGER_IO"
    static const juce::String C_hwModIDTag;        ///< "HW_MOD_ID"
    static const juce::String C_hwModDefTag;       ///< "HW_MOD_DEF"
    static const juce::String C_sysModIDTag;       ///< "SYS_MOD_ID"
    static const juce::String C_sysModDefTag;      ///< "SYS_MOD_DEF"
    static const juce::String C_cpuModIDTag;       ///< "CPU_MOD_ID"
    static const juce::String C_cpuModDefTag;      ///< "CPU_MOD_DEF"
    static const juce::String C_sampleRatesTag;    ///< "SAMPLE_RATES"

protected:
    int numDSPCores = 1;
    int maxMIPS = 0;
    int maxMemory[C_numMemoryKinds] {};
    juce::uint16 maxAudioIO = 0;
    juce::uint16 maxNetworkIO = 0;
    juce::uint16 maxReservedIO = 0;
    juce::uint16 maxLogicIO = 0;
    juce::uint16 maxControlIO = 0;
    juce::uint16 maxTriggerIO = 0;
    juce::uint16 hardwareModuleID = 0;
    juce::uint16 hardwareModuleDef = 0;
    juce::uint16 systemModuleID = 0;
    juce::uint16 systemModuleDef = 0;
    juce::uint16 cpuModuleID = 0;
    juce::uint16 cpuModuleDef = 0;
    juce::Array<int> samplingRates;
};
