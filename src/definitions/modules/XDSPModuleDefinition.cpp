/*
 * Turns the XML element of one schematic module into a filled XDSPModuleDefinition and answers
 * where that module may run. Loading goes from the base fields to the texts and flags, then
 * through the children for cost figures, frequency and delay counts and lastly the parameters,
 * which load themselves before being registered under a one-byte key. The owning array, the key
 * map and the id list are filled together, so they describe the same set of parameters. The
 * support queries only read the loaded texts, and both libraries pass a new definition of this
 * same type to one loading helper.
 */
#include "XDSPModuleDefinition.h"
#include <definitions/library/XDefinitionTokenList.h>
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>

// XloadXML derives the count from the position, not from the digits in the name, so entry n - 1
// must hold the name for n: "FRQ_12" sits at index 11 and yields 12.
const juce::String XDSPModuleDefinition::C_frequencyName[C_numFrequencyNames] = {
    "FRQ_1",  "FRQ_2",  "FRQ_3",  "FRQ_4",  "FRQ_5",  "FRQ_6",  "FRQ_7",  "FRQ_8",
    "FRQ_9",  "FRQ_10", "FRQ_11", "FRQ_12", "FRQ_13", "FRQ_14", "FRQ_15", "FRQ_16",
    "FRQ_17", "FRQ_18", "FRQ_19", "FRQ_20", "FRQ_21", "FRQ_22", "FRQ_23", "FRQ_24",
    "FRQ_25", "FRQ_26", "FRQ_27", "FRQ_28", "FRQ_29", "FRQ_30", "FRQ_31", "FRQ_32"
};

const juce::String XDSPModuleDefinition::C_delayName[C_numDelayNames] = {
    "DELAY_1", "DELAY_2", "DELAY_3", "DELAY_4", "DELAY_5", "DELAY_6", "DELAY_7", "DELAY_8"
};

// These strings are objects built during static initialisation, whose order across source files
// the language does not fix. Loading a definition from another file's static initialiser could
// therefore meet tags that are not constructed yet.
const juce::String XDSPModuleDefinition::C_supportedProcessorTag ("SUPPORTED_PROCESSOR");
const juce::String XDSPModuleDefinition::C_excludedProcessorTag ("EXCLUDED_PROCESSOR");
const juce::String XDSPModuleDefinition::C_excludedSamplingRateTag ("EXCLUDED_SAMPLING_RATE");
const juce::String XDSPModuleDefinition::C_exclusiveModuleIDTag ("EXCLUSIVE_MOD_ID");
const juce::String XDSPModuleDefinition::C_obsoleteTag ("OBSOLETE");
const juce::String XDSPModuleDefinition::C_signalSourceTag ("IS_SIGNAL_SOURCE");
const juce::String XDSPModuleDefinition::C_signalOutputTag ("IS_SIGNAL_OUTPUT");
const juce::String XDSPModuleDefinition::C_useAuxTag ("IS_USE_AUX");
const juce::String XDSPModuleDefinition::C_multiFrequencyTag ("IS_MULTI_FREQUENCY");
const juce::String XDSPModuleDefinition::C_definedParamTag ("DEFINED_PARAM");
const juce::String XDSPModuleDefinition::C_physicalIOTag ("IS_PHYSICAL_IO");
const juce::String XDSPModuleDefinition::C_networkIOTag ("IS_NETWORK_IO");
const juce::String XDSPModuleDefinition::C_xioNetworkIOTag ("IS_XIO_NETWORK_IO");
const juce::String XDSPModuleDefinition::C_noPresetTag ("NO_PRESET");
const juce::String XDSPModuleDefinition::C_supportExportConfigTag ("SUPPORT_EXPORT_CONFIG");
const juce::String XDSPModuleDefinition::C_ostrevinMipsTag ("DSP_OSTREVIN_MIPS");
const juce::String XDSPModuleDefinition::C_pelmorMipsTag ("DSP_PELMOR_MIPS");
const juce::String XDSPModuleDefinition::C_frequencyTag ("DSP_FREQUENCY");
const juce::String XDSPModuleDefinition::C_delayTag ("DSP_DELAY");
const juce::String XDSPModuleDefinition::C_dspParameterTag ("DSP_PARAMETER");
const juce::String XDSPModuleDefinition::C_ctlParameterTag ("CTL_PARAMETER");
const juce::String XDSPModuleDefinition::C_perCoreLimitTag ("PER_CORE_LIMIT");
const juce::String XDSPModuleDefinition::C_mipsBaseTag ("MIPS_BASE");
const juce::String XDSPModuleDefinition::C_mips1ChTag ("MIPS_1_CH");
const juce::String XDSPModuleDefinition::C_mipsAddChTag ("MIPS_ADD_CH");
const juce::String XDSPModuleDefinition::C_singleMipsGroupTag ("SINGLE_MIPS_GROUP");
const juce::String XDSPModuleDefinition::C_singleDMGroupTag ("SINGLE_DM_GROUP");
const juce::String XDSPModuleDefinition::C_channelOnlyTag ("CH_ONLY");
const juce::String XDSPModuleDefinition::C_mipsHardcodeTag ("MIPS_HARDCODE");
const juce::String XDSPModuleDefinition::C_dmHardcodeTag ("DM_HARDCODE");
const juce::String XDSPModuleDefinition::C_singleMipsTag ("SINGLE_MIPS");
const juce::String XDSPModuleDefinition::C_singleDMBaseTag ("SINGLE_DM_BASE");
const juce::String XDSPModuleDefinition::C_memBaseTag ("MEM_BASE");
const juce::String XDSPModuleDefinition::C_mem1ChTag ("MEM_1_CH");
const juce::String XDSPModuleDefinition::C_memAddChTag ("MEM_ADD_CH");

namespace
{
    /** The list's tokens fill the positions 0..6 they reach; later positions
        keep their value and tokens past the seventh are ignored. */
    void xreadMemoryList (const juce::XmlElement& child, const juce::String& name,
                          int (&target)[XDSPModuleResource::C_numMemoryKinds])
    {
        const auto values = XDefinitionTokenList::XreadIntegers (XDefinitionXML::XreadText (child, name));

        // The bound is the smaller of the token count and the array length, which is what permits
        // getUnchecked and keeps the write inside target. With three tokens, indexes 0 to 2 are
        // written and 3 to 6 stay as they were; with none, the loop does not run.
        for (int i = 0; i < juce::jmin (values.size(), XDSPModuleResource::C_numMemoryKinds); ++i)
            target[i] = values.getUnchecked (i);
    }

    bool xhasTag (const juce::XmlElement& child, const juce::String& tag)
    {
        return child.getTagName().equalsIgnoreCase (tag);
    }
}

// Call this once on a new object: the scalar fields are overwritten, but the id, count and text
// arrays are appended to, so a second load would add to what the first one left.
juce::uint32 XDSPModuleDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);

    // The element is dereferenced only past this point. A zero from the base ends the load with
    // the fields of this class still at their defaults.
    if (result == 0)
        return 0;

    supportedProcessors   = XDefinitionXML::XreadText (*element, C_supportedProcessorTag);
    excludedProcessors    = XDefinitionXML::XreadText (*element, C_excludedProcessorTag);
    excludedSamplingRates = XDefinitionXML::XreadText (*element, C_excludedSamplingRateTag);

    exclusiveModuleIDs.addArray (XDefinitionTokenList::XreadIntegers (XDefinitionXML::XreadText (*element, C_exclusiveModuleIDTag)));

    obsolete            = XDefinitionXML::XreadFlag (*element, C_obsoleteTag);
    signalSource        = XDefinitionXML::XreadFlag (*element, C_signalSourceTag);
    signalOutput        = XDefinitionXML::XreadFlag (*element, C_signalOutputTag);
    useAux              = XDefinitionXML::XreadFlag (*element, C_useAuxTag);
    multiFrequency      = XDefinitionXML::XreadFlag (*element, C_multiFrequencyTag);
    definedParam        = XDefinitionXML::XreadFlag (*element, C_definedParamTag);
    physicalIO          = XDefinitionXML::XreadFlag (*element, C_physicalIOTag);
    networkIO           = XDefinitionXML::XreadFlag (*element, C_networkIOTag);
    xioNetworkIO        = XDefinitionXML::XreadFlag (*element, C_xioNetworkIOTag);
    noPreset            = XDefinitionXML::XreadFlag (*element, C_noPresetTag);
    supportExportConfig = XDefinitionXML::XreadFlag (*element, C_supportExportConfigTag);

    // The family number passed here is the index into every array of the resource, so it must stay
    // below C_numFamilies. A family without a child keeps the zeros and false values it was
    // initialised with.
    for (auto* child : element->getChildIterator())
    {
        if (xhasTag (*child, C_ostrevinMipsTag))
            xreadResource (*child, 0);
        else if (xhasTag (*child, C_pelmorMipsTag))
            xreadResource (*child, 1);
    }

    for (auto* child : element->getChildIterator())
    {
        if (xhasTag (*child, C_frequencyTag))
        {
            for (int n = 1; n <= C_numFrequencyNames; ++n)
            {
                if (XDefinitionXML::XreadFlag (*child, C_frequencyName[n - 1]))
                {
                    // Both lists grow in step, so the same index gives the number and its text. A
                    // child with FRQ_4 and FRQ_8 set adds 4 and 8 to one and "4" and "8" to the
                    // other, in ascending order whatever the order in the XML.
                    frequencyCounts.add (n);
                    frequencyTexts.add (juce::String (n));
                }
            }
        }
    }

    for (auto* child : element->getChildIterator())
    {
        if (xhasTag (*child, C_delayTag))
        {
            for (int n = 1; n <= C_numDelayNames; ++n)
            {
                if (XDefinitionXML::XreadFlag (*child, C_delayName[n - 1]))
                {
                    delayCounts.add (n);
                    delayTexts.add (juce::String (n));
                }
            }
        }
    }

    // DSP parameters first, then the control-logic ones: the id list keeps that order.
    for (auto* child : element->getChildIterator())
        if (xhasTag (*child, C_dspParameterTag))
            xaddParameter (std::make_unique<XDSPParameterDefinition>(), child);

    // A separate pass also settles key clashes: the DSP parameters are already registered, so a
    // control-logic parameter with the same key is the one dropped. Merging the two loops would
    // change both the id order and that outcome.
    for (auto* child : element->getChildIterator())
        if (xhasTag (*child, C_ctlParameterTag))
            xaddParameter (std::make_unique<XCTLParameterDefinition>(), child);

    // A parameter that was dropped does not fail the module; the caller still gets the base's
    // non-zero result.
    return result;
}

// Fills one family's column of the resource. Should a second child name the same family, its
// scalar figures replace the earlier ones, while a memory list changes only at the positions for
// which the new child has a token.
void XDSPModuleDefinition::xreadResource (const juce::XmlElement& child, int family)
{
    resource.perCoreLimit[family]      = XDefinitionXML::XreadInt (child, C_perCoreLimitTag);
    resource.mipsBase[family]          = XDefinitionXML::XreadInt (child, C_mipsBaseTag);
    resource.mipsFirstChannel[family]  = XDefinitionXML::XreadInt (child, C_mips1ChTag);
    resource.mipsAddChannel[family]    = XDefinitionXML::XreadInt (child, C_mipsAddChTag);
    resource.singleMipsGroup[family]   = XDefinitionXML::XreadInt (child, C_singleMipsGroupTag);
    resource.singleMemoryGroup[family] = XDefinitionXML::XreadInt (child, C_singleDMGroupTag);

    resource.channelOnly[family]    = XDefinitionXML::XreadFlag (child, C_channelOnlyTag);
    resource.mipsHardcode[family]   = XDefinitionXML::XreadFlag (child, C_mipsHardcodeTag);
    resource.memoryHardcode[family] = XDefinitionXML::XreadFlag (child, C_dmHardcodeTag);
    resource.singleMips[family]     = XDefinitionXML::XreadFlag (child, C_singleMipsTag);

    xreadMemoryList (child, C_singleDMBaseTag, resource.singleMemoryBase[family]);
    xreadMemoryList (child, C_memBaseTag, resource.memoryBase[family]);
    xreadMemoryList (child, C_mem1ChTag, resource.memoryFirstChannel[family]);
    xreadMemoryList (child, C_memAddChTag, resource.memoryAddChannel[family]);
}

// Takes ownership of an empty definition, lets it load itself from child and registers it if its
// key is free. An id of 0x105 gives key 5, and 0x80 reads as -128 and is refused, so accepted keys
// run from 0 to 127.
void XDSPModuleDefinition::xaddParameter (std::unique_ptr<XParameterDefinition> parameter, juce::XmlElement* child)
{
    // Module definitions key their parameters by the low 8 bits of the id, read as signed.
    const auto key = (int) (juce::int8) (juce::uint8) (parameter->XloadXML (child) & 0xFFu);

    if (key < 0 || parameterMap.contains (key))
    {
        // Negative keys are reported with this text too, so a negative number in the log means the
        // low byte was 0x80 or above, not that the id occurred twice.
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + juce::String (key));
        // The unique_ptr still owns the parameter here, so returning destroys it and nothing
        // refers to it afterwards.
        return;
    }

    // The map stores a plain pointer, so it has to be taken before release() empties the
    // unique_ptr below. It stays valid as long as the parameters array keeps the object.
    parameterMap.set (key, parameter.get());
    parameterIDs.add ((juce::int8) key);
    parameters.add (parameter.release());
}

// A field added to the class must be added here as well, or clones will silently keep the target's
// value. Parameter pointers must not be copied: they belong to this object's array and would
// dangle in a clone that outlives it.
void XDSPModuleDefinition::XcloneObject (XObjectDefinition* target)
{
    XConnectivityObjectDefinition::XcloneObject (target);

    // For a target of another type the cast gives null, and only the base fields are copied.
    if (auto* module = dynamic_cast<XDSPModuleDefinition*> (target))
    {
        module->supportedProcessors = supportedProcessors;
        module->excludedProcessors = excludedProcessors;
        module->excludedSamplingRates = excludedSamplingRates;
        module->exclusiveModuleIDs = exclusiveModuleIDs;
        module->obsolete = obsolete;
        module->signalSource = signalSource;
        module->signalOutput = signalOutput;
        module->useAux = useAux;
        module->multiFrequency = multiFrequency;
        module->definedParam = definedParam;
        module->physicalIO = physicalIO;
        module->networkIO = networkIO;
        module->xioNetworkIO = xioNetworkIO;
        module->noPreset = noPreset;
        module->supportExportConfig = supportExportConfig;
        // The resource is a struct of plain arrays, so this one assignment copies the figures of
        // both families by value.
        module->resource = resource;
        module->frequencyCounts = frequencyCounts;
        module->delayCounts = delayCounts;
        module->frequencyTexts = frequencyTexts;
        module->delayTexts = delayTexts;
    }
}

bool XDSPModuleDefinition::XisModuleSupportByProcessor (const juce::String& processorName) const
{
    if (processorName.isEmpty())
        return false;

    // The brackets make the search match whole names: "(AB)" is not found in "(ABC)", while a bare
    // "AB" would be. The comparison is case-sensitive.
    const auto key = "(" + processorName + ")";

    // A non-empty supported text decides alone. A processor listed in both texts is therefore
    // supported, because the excluded one is not consulted.
    if (supportedProcessors.isNotEmpty())
        return supportedProcessors.contains (key);

    if (excludedProcessors.isNotEmpty())
        return ! excludedProcessors.contains (key);

    return true;
}

bool XDSPModuleDefinition::XisModuleSupportSamplingRate (int samplingRate) const
{
    return excludedSamplingRates.isEmpty() || ! excludedSamplingRates.contains (juce::String (samplingRate));
}

// The id is not reduced to its low byte here, so pass the key as listed in parameterIDs: a
// parameter loaded with id 0x105 is found under 5 and not under 0x105. For an absent key, HashMap
// returns a default value, which for a pointer is null.
XParameterDefinition* XDSPModuleDefinition::XgetParameter (int parameterID) const
{
    return parameterMap[parameterID];
}

//==============================================================================
bool XDSPDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    // Module definitions for audio DSP and control logic share one class; what differs is the
    // library that receives them and the name passed along.
    return xloadDefinitionWith (std::make_unique<XDSPModuleDefinition>(), element, "XDSPDefinitionLibrary");
}

bool XCTLDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XDSPModuleDefinition>(), element, "XCTLDefinitionLibrary");
}
