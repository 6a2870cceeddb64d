#include "XDeviceProcessorDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/utilities/XUtility.h>

const juce::String XDeviceProcessorDefinition::C_numDSPCoreTag    ("NUM_OF_DSP_CORE");
const juce::String XDeviceProcessorDefinition::C_maxMIPSTag       ("MAX_MIPS");
const juce::String XDeviceProcessorDefinition::C_maxMemTag        ("MAX_MEM");
const juce::String XDeviceProcessorDefinition::C_maxAudioIOTag    ("MAX_AUDIO_IO");
const juce::String XDeviceProcessorDefinition::C_maxNetworkIOTag  ("MAX_NETWORK_IO");
const juce::String XDeviceProcessorDefinition::C_maxReservedIOTag ("MAX_RESERVED_IO");
const juce::String XDeviceProcessorDefinition::C_maxLogicIOTag    ("MAX_LOGIC_IO");
const juce::String XDeviceProcessorDefinition::C_maxControlIOTag  ("MAX_CONTROL_IO");
const juce::String XDeviceProcessorDefinition::C_maxTriggerIOTag  ("MAX_TRIGGER_IO");
const juce::String XDeviceProcessorDefinition::C_hwModIDTag       ("HW_MOD_ID");
const juce::String XDeviceProcessorDefinition::C_hwModDefTag      ("HW_MOD_DEF");
const juce::String XDeviceProcessorDefinition::C_sysModIDTag      ("SYS_MOD_ID");
const juce::String XDeviceProcessorDefinition::C_sysModDefTag     ("SYS_MOD_DEF");
const juce::String XDeviceProcessorDefinition::C_cpuModIDTag      ("CPU_MOD_ID");
const juce::String XDeviceProcessorDefinition::C_cpuModDefTag     ("CPU_MOD_DEF");
const juce::String XDeviceProcessorDefinition::C_sampleRatesTag   ("SAMPLE_RATES");

//==============================================================================
juce::StringArray XDeviceProcessorDefinition::XsplitListAttribute (const juce::String& text)
{
    juce::StringArray tokens;
    juce::String current;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
        {
            tokens.add (current);
            current.clear();
        }
        else
        {
            current += juce::String::charToString (c);
        }
    }

    if (current.isNotEmpty())
        tokens.add (current);

    return tokens;
}

juce::uint32 XDeviceProcessorDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XObjectDefinition::XloadXML (element);

    if (result == 0)
        return 0;

    numDSPCores = XDefinitionXML::XreadInt (*element, C_numDSPCoreTag, 1);
    maxMIPS     = XDefinitionXML::XreadInt (*element, C_maxMIPSTag);

    const auto memory = XsplitListAttribute (XDefinitionXML::XreadText (*element, C_maxMemTag));

    for (int i = 0; i < juce::jmin (memory.size(), (int) C_numMemoryKinds); ++i)
        maxMemory[i] = XUtility::XatoiText (memory[i]);

    auto read16 = [element] (const juce::String& tag)
    {
        return (juce::uint16) (XDefinitionXML::XreadInt (*element, tag) & 0xFFFF);
    };

    maxAudioIO        = read16 (C_maxAudioIOTag);
    maxNetworkIO      = read16 (C_maxNetworkIOTag);
    maxReservedIO     = read16 (C_maxReservedIOTag);
    maxLogicIO        = read16 (C_maxLogicIOTag);
    maxControlIO      = read16 (C_maxControlIOTag);
    maxTriggerIO      = read16 (C_maxTriggerIOTag);
    hardwareModuleID  = read16 (C_hwModIDTag);
    hardwareModuleDef = read16 (C_hwModDefTag);
    systemModuleID    = read16 (C_sysModIDTag);
    systemModuleDef   = read16 (C_sysModDefTag);
    cpuModuleID       = read16 (C_cpuModIDTag);
    cpuModuleDef      = read16 (C_cpuModDefTag);

    for (const auto& token : XsplitListAttribute (XDefinitionXML::XreadText (*element, C_sampleRatesTag)))
        samplingRates.add (XUtility::XatoiText (token));

    return result;
}

void XDeviceProcessorDefinition::XcloneObject (XObjectDefinition* target)
{
    XObjectDefinition::XcloneObject (target);

    if (auto* processor = dynamic_cast<XDeviceProcessorDefinition*> (target))
    {
        processor->numDSPCores = numDSPCores;
        processor->maxMIPS = maxMIPS;

        for (int i = 0; i < C_numMemoryKinds; ++i)
            processor->maxMemory[i] = maxMemory[i];

        processor->maxAudioIO        = maxAudioIO;
        processor->maxNetworkIO      = maxNetworkIO;
        processor->maxReservedIO     = maxReservedIO;
        processor->maxLogicIO        = maxLogicIO;
        processor->maxControlIO      = maxControlIO;
        processor->maxTriggerIO      = maxTriggerIO;
        processor->hardwareModuleID  = hardwareModuleID;
        processor->hardwareModuleDef = hardwareModuleDef;
        processor->systemModuleID    = systemModuleID;
        processor->systemModuleDef   = systemModuleDef;
        processor->cpuModuleID       = cpuModuleID;
        processor->cpuModuleDef      = cpuModuleDef;
        processor->samplingRates     = samplingRates;
    }
}

int XDeviceProcessorDefinition::XgetMaxMemory (int kind) const noexcept
{
    return juce::isPositiveAndBelow (kind, C_numMemoryKinds) ? maxMemory[kind] : 0;
}
