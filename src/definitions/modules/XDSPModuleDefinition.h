#pragma once

#include <definitions/components/XConnectivityObjectDefinition.h>
#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XParameterDefinition.h"

//==============================================================================
/**
    The cost figures of a module kind, one set per processor family (index 0
    the Ostrevin family, 1 the Pelmor family). Memory lists hold one entry per
    memory kind: internal DM, external cached DM, internal PM, external cached
    PM, internal IM, external cached IM, external memory.
*/
struct XDSPModuleResource
{
    static constexpr int C_numFamilies = 2;
    static constexpr int C_numMemoryKinds = 7;

    bool channelOnly[C_numFamilies] {};                          ///< "CH_ONLY"
    bool mipsHardcode[C_numFamilies] {};                         ///< "MIPS_HARDCODE"
    int mipsBase[C_numFamilies] {};                              ///< "MIPS_BASE"
    int mipsFirstChannel[C_numFamilies] {};                      ///< "MIPS_1_CH"
    int mipsAddChannel[C_numFamilies] {};                        ///< "MIPS_ADD_CH"
    bool memoryHardcode[C_numFamilies] {};                       ///< "DM_HARDCODE"
    int perCoreLimit[C_numFamilies] {};                          ///< "PER_CORE_LIMIT", 0 no limit
    bool singleMips[C_numFamilies] {};                           ///< "SINGLE_MIPS"
    int singleMipsGroup[C_numFamilies] {};                       ///< "SINGLE_MIPS_GROUP", 0 no group
    int singleMemoryBase[C_numFamilies][C_numMemoryKinds] {};    ///< "SINGLE_DM_BASE"
    int singleMemoryGroup[C_numFamilies] {};                     ///< "SINGLE_DM_GROUP", 0 no group
    int memoryBase[C_numFamilies][C_numMemoryKinds] {};          ///< "MEM_BASE"
    int memoryFirstChannel[C_numFamilies][C_numMemoryKinds] {};  ///< "MEM_1_CH"
    int memoryAddChannel[C_numFamilies][C_numMemoryKinds] {};    ///< "MEM_ADD_CH"
};

//==============================================================================
/**
    One kind of module of a processor schematic (audio DSP or control logic):
    where it may run, what it excludes, its behaviour flags, its cost per
    processor family, the frequency and delay counts it offers and its
    parameters.

    Loaded once at start-up by XDSPDefinitionLibrary or XCTLDefinitionLibrary and
    read without locks afterwards. Owns its parameter definitions. Never written
    back; a clone carries every field except the parameters, which stay with the
    definition that owns them.
*/
class XDSPModuleDefinition : public XConnectivityObjectDefinition
{
public:
    static constexpr int C_numFrequencyNames = 32;
    static constexpr int C_numDelayNames = 8;

    XDSPModuleDefinition() = default;
    ~XDSPModuleDefinition() override = default;

    /** Base fields; then the processor and sampling-rate texts, the exclusive ids,
        the eleven flags and the children "DSP_OSTREVIN_MIPS", "DSP_PELMOR_MIPS",
        "DSP_FREQUENCY", "DSP_DELAY", "DSP_PARAMETER" and "CTL_PARAMETER" (tags
        compared without regard to case). A parameter whose low 8 bits are
        negative or already taken is logged at ERROR and dropped. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; every field of this class but the parameters when target is
        an XDSPModuleDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    /** Whether the module may run on the named processor: an empty name never;
        otherwise "(" + name + ")" must be in the supported text when that is set,
        else must not be in the excluded text when that is set, else always. */
    bool XisModuleSupportByProcessor (const juce::String& processorName) const;

    /** Whether the module runs at the rate (a KavrelDSPSamplingRate value): true
        unless the excluded-rate text contains the rate in decimal. */
    bool XisModuleSupportSamplingRate (int samplingRate) const;

    /** The parameter under id, or null. */
    XParameterDefinition* XgetParameter (int parameterID) const;

    //==============================================================================
    const juce::String& XgetSupportedProcessors() const noexcept       { return supportedProcessors; }
    const juce::String& XgetExcludedProcessors() const noexcept        { return excludedProcessors; }
    const juce::String& XgetExcludedSamplingRates() const noexcept     { return excludedSamplingRates; }
    const juce::Array<int>& XgetExclusiveModuleIDs() const noexcept    { return exclusiveModuleIDs; }
    bool XisObsolete() const noexcept                                  { return obsolete; }
    bool XisSignalSource() const noexcept                              { return signalSource; }
    bool XisSignalOutput() const noexcept                              { return signalOutput; }
    bool XisUseAux() const noexcept                                    { return useAux; }
    bool XisMultiFrequency() const noexcept                            { return multiFrequency; }
    bool XisDefinedParam() const noexcept                              { return definedParam; }
    bool XisPhysicalIO() const noexcept                                { return physicalIO; }
    bool XisNetworkIO() const noexcept                                 { return networkIO; }
    bool XisXIONetworkIO() const noexcept                              { return xioNetworkIO; }
    bool XisNoPreset() const noexcept                                  { return noPreset; }
    bool XisSupportExportConfig() const noexcept                       { return supportExportConfig; }
    const XDSPModuleResource& XgetResource() const noexcept            { return resource; }
    const juce::Array<int>& XgetFrequencyCounts() const noexcept       { return frequencyCounts; }
    const juce::Array<int>& XgetDelayCounts() const noexcept           { return delayCounts; }
    const juce::StringArray& XgetFrequencyTexts() const noexcept       { return frequencyTexts; }
    const juce::StringArray& XgetDelayTexts() const noexcept           { return delayTexts; }
    /** Accepted parameter ids: the DSP parameters in document order, then the CTL ones. */
    const juce::Array<juce::int8>& XgetParameterIDs() const noexcept   { return parameterIDs; }
    int XgetNumParameters() const noexcept                             { return parameterMap.size(); }

    //==============================================================================
    /** "FRQ_1" .. "FRQ_32". */
    static const juce::String C_frequencyName[C_numFrequencyNames];
    /** "DELAY_1" .. "DELAY_8". */
    static const juce::String C_delayName[C_numDelayNames];

    static const juce::String C_supportedProcessorTag;      ///< "SUPPORTED_PROCESSOR"
    static const juce::String C_excludedProcessorTag;       ///< "EXCLUDED_PROCESSOR"
    static const juce::String C_excludedSamplingRateTag;    ///< "EXCLUDED_SAMPLING_RATE"
    static const juce::String C_exclusiveModuleIDTag;       ///< "EXCLUSIVE_MOD_ID"
    static const juce::String C_obsoleteTag;                ///< "OBSOLETE"
    static const juce::String C_signalSourceTag;            ///< "IS_SIGNAL_SOURCE"
    static const juce::String C_signalOutputTag;            ///< "IS_SIGNAL_OUTPUT"
    static const juce::String C_useAuxTag;                  ///< "IS_USE_AUX"
    static const juce::String C_multiFrequencyTag;          ///< "IS_MULTI_FREQUENCY"
    static const juce::String C_definedParamTag;            ///< "DEFINED_PARAM"
    static const juce::String C_physicalIOTag;              ///< "IS_PHYSICAL_IO"
    static const juce::String C_networkIOTag;               ///< "IS_NETWORK_IO"
    static const juce::String C_xioNetworkIOTag;            ///< "IS_XIO_NETWORK_IO"
    static const juce::String C_noPresetTag;                ///< "NO_PRESET"
    static const juce::String C_supportExportConfigTag;     ///< "SUPPORT_EXPORT_CONFIG"
    static const juce::String C_ostrevinMipsTag;            ///< "DSP_OSTREVIN_MIPS"
    static const juce::String C_pelmorMipsTag;              ///< "DSP_PELMOR_MIPS"
    static const juce::String C_frequencyTag;               ///< "DSP_FREQUENCY"
    static const juce::String C_delayTag;                   ///< "DSP_DELAY"
    static const juce::String C_dspParameterTag;            ///< "DSP_PARAMETER"
    static const juce::String C_ctlParameterTag;            ///< "CTL_PARAMETER"
    static const juce::String C_perCoreLimitTag;            ///< "PER_CORE_LIMIT"
    static const juce::String C_mipsBaseTag;                ///< "MIPS_BASE"
    static const juce::String C_mips1ChTag;                 ///< "MIPS_1_CH"
    static const juce::String C_mipsAddChTag;               ///< "MIPS_ADD_CH"
    static const juce::String C_singleMipsGroupTag;         ///< "SINGLE_MIPS_GROUP"
    static const juce::String C_singleDMGroupTag;           ///< "SINGLE_DM_GROUP"
    static const juce::String C_channelOnlyTag;             ///< "CH_ONLY"
    static const juce::String C_mipsHardcodeTag;            ///< "MIPS_HARDCODE"
    static const juce::String C_dmHardcodeTag;              ///< "DM_HARDCODE"
    static const juce::String C_singleMipsTag;              ///< "SINGLE_MIPS"
    static const juce::String C_singleDMBaseTag;            ///< "SINGLE_DM_BASE"
    static const juce::String C_memBaseTag;                 ///< "MEM_BASE"
    static const juce::String C_mem1ChTag;                  ///< "MEM_1_CH"
    static const juce::String C_memAddChTag;                ///< "MEM_ADD_CH"

protected:
    juce::String supportedProcessors;
    juce::String excludedProcessors;
    juce::String excludedSamplingRates;
    juce::Array<int> exclusiveModuleIDs;
    bool obsolete = false;
    bool signalSource = false;
    bool signalOutput = false;
    bool useAux = false;
    bool multiFrequency = false;
    bool definedParam = false;
    bool physicalIO = false;
    bool networkIO = false;
    bool xioNetworkIO = false;
    bool noPreset = false;
    bool supportExportConfig = false;
    XDSPModuleResource resource;
    juce::Array<int> frequencyCounts;
    juce::Array<int> delayCounts;
    juce::StringArray frequencyTexts;
    juce::StringArray delayTexts;
    juce::Array<juce::int8> parameterIDs;
    juce::OwnedArray<XParameterDefinition> parameters;     // owns what parameterMap points to
    juce::HashMap<int, XParameterDefinition*> parameterMap;

private:
    void xreadResource (const juce::XmlElement& child, int family);
    void xaddParameter (std::unique_ptr<XParameterDefinition> parameter, juce::XmlElement* child);
};

//==============================================================================
/** The audio DSP module definitions. Filled at start-up, read without locks. */
class XDSPDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDSPDefinitionLibrary() = default;
    ~XDSPDefinitionLibrary() override = default;

    /** Creates, loads and adds an XDSPModuleDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

//==============================================================================
/** The control-logic module definitions. Filled at start-up, read without locks. */
class XCTLDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XCTLDefinitionLibrary() = default;
    ~XCTLDefinitionLibrary() override = default;

    /** Creates, loads and adds an XDSPModuleDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
