/*
 * Holds a DSP module's compile state and carries it from reset to netlist. A compile first clears
 * the costs, flags and hop counts, then places the module in the running order by its hop count,
 * and adds its pins to the totals of its core. With several cores, two passes over the outputs
 * fill shared maps that renumber the buffers. Cost figures, netlist records and preset records are
 * worked out by helper classes that are handed the module or its shape. Core number and
 * percentages are also saved, loaded, cloned and shown as properties.
 */
#include "XDSPCompilableComponent.h"
#include "XModuleCostFormula.h"
#include "XModuleNetlistRecord.h"
#include "XModuleParameterRecords.h"

#include <model/compilable/XCompilableLink.h>
#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>

#include <cmath>
#include <cstdio>

// A tag already holds the leading blank, the equals sign and the opening quote, so code that
// writes a value after one has to add just the closing quote.
const juce::String XDSPCompilableComponent::C_compileCoreTag (XComponentXML::XmakeTag ("CORE"));
const juce::String XDSPCompilableComponent::C_compileMIPSTag (XComponentXML::XmakeTag ("MIPS"));
const juce::String XDSPCompilableComponent::C_compileMemoryTag (XComponentXML::XmakeTag ("Memory"));

// The index is the memory kind used by memoryCost, memoryPercentage and the saved Memory numbers,
// so the order here has to match theirs.
const juce::String XDSPCompilableComponent::C_memoryKindName[XDSPModuleResource::C_numMemoryKinds] =
{
    "Data Mem A", "Data Mem B", "Program Mem A", "Program Mem B", "Instruction Mem A", "Instruction Mem B", "External Mem"
};

namespace
{
    /** Appends value at text with six significant digits, trailing zeros
        dropped, exponent form at the ends: the form the saved percentages have
        always had. Most modules of a saved design are not compiled yet, so a
        plain zero skips the formatter. Returns the end of what was written;
        at least 32 bytes must be free at text. */
    char* appendPercent (char* text, double value)
    {
        // Negative zero compares equal to 0.0; the sign test sends it on to the formatter, which
        // writes "-0".
        if (value == 0.0 && ! std::signbit (value))
        {
            *text = '0';
            return text + 1;
        }

        // snprintf returns a negative number on failure and the untruncated length when the text
        // does not fit. The clamp to 0 to 31 keeps the returned end inside the 32 bytes in both
        // cases; 12.5 gives length 4.
        const auto length = std::snprintf (text, 32, "%g", value);
        return text + juce::jlimit (0, 31, length);
    }
}

//==============================================================================
void XDSPCompilableComponent::xtakeDefinition()
{
    // The cast yields null when the definition is of another kind. The cached pointer does not
    // follow later changes of definition, so methods that depend on it call this first.
    moduleDefinition = dynamic_cast<XDSPModuleDefinition*> (definition);
}

void XDSPCompilableComponent::XobjectInitialize()
{
    firstChannelLimit = secondChannelLimit = 0;
    coreNumber = 0;
    mipsCost = 0;
    mipsPercentage = 0.0;

    for (int i = 0; i < XDSPModuleResource::C_numMemoryKinds; ++i)
    {
        memoryCost[i] = 0;
        memoryPercentage[i] = 0.0;
    }

    // The definition is taken after the base initialisation, so that the cached pointer matches
    // whatever that step leaves in place.
    XDSPModuleComponent::XobjectInitialize();
    xtakeDefinition();
}

void XDSPCompilableComponent::XobjectClone (XBaseObject* target, bool copy)
{
    // The base part is cloned before the type check, so a target of the wrong class has already
    // received it when the error is logged. Raw costs, channel limits, sequence number and the
    // cached definition are not copied by this method.
    XDSPModuleComponent::XobjectClone (target, copy);
    auto* module = dynamic_cast<XDSPCompilableComponent*> (target);

    if (module == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }

    module->coreNumber = coreNumber;
    module->mipsPercentage = mipsPercentage;

    for (int i = 0; i < XDSPModuleResource::C_numMemoryKinds; ++i)
        module->memoryPercentage[i] = memoryPercentage[i];
}

bool XDSPCompilableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XDSPModuleComponent::XloadXMLAttribute (element))
        return false;

    coreNumber = (juce::uint32) XComponentXML::XreadInt (element, C_compileCoreTag, 0);

    const auto* mips = XComponentXML::XfindValue (element, C_compileMIPSTag);
    mipsPercentage = mips != nullptr ? mips->getDoubleValue() : 0.0;

    const auto memory = XComponentXML::XreadText (element, C_compileMemoryTag, {});
    juce::StringArray pieces;
    // A number's position decides its memory kind, so empty pieces have to go before indexing: a
    // doubled blank would otherwise shift the later numbers by one. "1 0 2" sets kinds 0 to 2 and
    // leaves the rest; numbers after the seventh are ignored.
    pieces.addTokens (memory, " \n\r\t", {});
    pieces.removeEmptyStrings();

    for (int i = 0; i < juce::jmin (pieces.size(), XDSPModuleResource::C_numMemoryKinds); ++i)
        memoryPercentage[i] = pieces[i].getDoubleValue();

    return true;
}

bool XDSPCompilableComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XDSPModuleComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    // Every module of a design writes these three: the texts are put together
    // on the stack, not in strings.
    char mips[40];
    // appendPercent needs 32 free bytes; the larger buffer leaves room for the closing quote,
    // which overwrites the terminating null.
    auto* mipsEnd = appendPercent (mips, mipsPercentage);
    *mipsEnd++ = '"';

    // Room for seven numbers of up to 31 characters, a blank after each, and the closing quote.
    // Even when the six before it are at full length, the last number still finds the 32 free
    // bytes appendPercent asks for.
    char memory[(32 + 1) * XDSPModuleResource::C_numMemoryKinds + 1];
    auto* memoryEnd = memory;

    for (auto percentage : memoryPercentage)
    {
        memoryEnd = appendPercent (memoryEnd, percentage);
        *memoryEnd++ = ' ';
    }

    *memoryEnd++ = '"';

    // The lengths are passed explicitly because neither buffer is null-terminated any more. The
    // chain stops at the first failed write, so false can leave some of the attributes in the
    // stream.
    return XXMLUtility::XappendNumberAttribute (stream, C_compileCoreTag, coreNumber)
        && XXMLUtility::XappendText (stream, C_compileMIPSTag)
        && stream->write (mips, (size_t) (mipsEnd - mips))
        && XXMLUtility::XappendText (stream, C_compileMemoryTag)
        && stream->write (memory, (size_t) (memoryEnd - memory));
}

bool XDSPCompilableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XDSPModuleComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_DSP_CORE, true, (int) coreNumber + 1);
    list.XaddPropertyData (KPROP_COMPONENT_MIPS, true, mipsPercentage);

    // Adding i to the first identifier relies on the seven memory property identifiers being
    // consecutive and in memory kind order.
    for (int i = 0; i < XDSPModuleResource::C_numMemoryKinds; ++i)
        list.XaddPropertyData ((KavrelPropertyID) (KPROP_COMPONENT_DATA_MEM_A + i), true, memoryPercentage[i]);

    return true;
}

bool XDSPCompilableComponent::XreConstructIOPointsFromDefinition()
{
    if (! XDSPModuleComponent::XreConstructIOPointsFromDefinition())
        return false;

    // Counting down lets a listener remove itself during the call without another one being
    // skipped; null entries are passed over.
    for (int i = resourceListeners.size(); --i >= 0;)
        if (auto* listener = resourceListeners[i])
            listener->XmoduleResourceUpdateRequestHandler (this);

    return true;
}

//==============================================================================
void XDSPCompilableComponent::XcalculateModuleResource (juce::uint32 mipsCapacity, const juce::uint32* memoryCapacity,
                                                        int samplingRate)
{
    // Taken afresh because the definition may have been replaced since the last call, and the cost
    // figures come from it.
    xtakeDefinition();

    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!");
        return;
    }

    XModuleCostFormula::XShape shape;
    // Device type 1 selects the second family's figures; every other type uses the first family's.
    shape.family = XgetDSPDeviceType() == 1 ? 1 : 0;
    shape.definitionID = (int) moduleDefinition->XgetDefinitionID();
    shape.channels = numInGroups;
    shape.aux = numOutGroups;
    shape.bands = bandCount;

    const auto cost = XModuleCostFormula::Xcompute (moduleDefinition->XgetResource(), shape, samplingRate);
    mipsCost = cost.mips;

    // The raw cost is stored even when the capacity is 0; only the division is skipped. A cost of
    // 30 against a capacity of 240 gives 12.5. Converting before dividing keeps the fraction that
    // integer division would lose.
    if (mipsCapacity != 0)
        mipsPercentage = (double) mipsCost / (double) mipsCapacity * 100.0;

    for (int i = 0; i < XDSPModuleResource::C_numMemoryKinds; ++i)
    {
        memoryCost[i] = cost.memory[i];

        // A null memoryCapacity skips the percentages only. When given, it must have an entry for
        // every memory kind.
        if (memoryCapacity != nullptr && memoryCapacity[i] != 0)
            memoryPercentage[i] = (double) memoryCost[i] / (double) memoryCapacity[i] * 100.0;
    }
}

//==============================================================================
juce::uint16 XDSPCompilableComponent::XgetPinCount() const noexcept
{
    const auto inputs = (juce::uint16) numInPoints, outputs = (juce::uint16) numOutPoints;
    // A side without points takes the count of the other side. With 2 inputs and 3 outputs the
    // result is 6, with 2 inputs and no outputs 2 + 2 + 1 = 5, and with no points at all 1.
    return (juce::uint16) ((inputs != 0 ? inputs : outputs) + (outputs != 0 ? outputs : inputs) + 1);
}

bool XDSPCompilableComponent::XcompileInitialization (juce::uint16& moduleCount, juce::uint16& pinCount)
{
    xtakeDefinition();

    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }

    // The totals are raised before the point lists are checked, so they already include this
    // module if a bad point makes the method return false.
    ++moduleCount;
    pinCount = (juce::uint16) (pinCount + XgetPinCount());

    // A hop count of -1 matches no level from 0 upwards, so XfillInSequenceArray leaves the module
    // out until a real hop count has been set. The core number is not reset, since the per-core
    // counting and the remapping read it later.
    outputHopCount = -1;
    maxInputHopCount = 0;
    inputHopCountKnown = compiled = readyForAssignment = outputBuffersReleased = false;
    mipsCost = 0;
    mipsPercentage = 0.0;

    for (int i = 0; i < XDSPModuleResource::C_numMemoryKinds; ++i)
    {
        memoryCost[i] = 0;
        memoryPercentage[i] = 0.0;
    }

    if (numInPoints > 0)
    {
        if (! XCompilableIO::XinitializeCompile (inputPoints, numInPoints,
                                                 "XDSPCompilableComponent::XcompileInitialization: Input point array size invalid", false))
            return false;
    }
    else
    {
        // Without inputs there is nothing to wait for, so the input hop count is known at once and
        // stays 0.
        inputHopCountKnown = true;
    }

    if (numOutPoints > 0
        && ! XCompilableIO::XinitializeCompile (outputPoints, numOutPoints,
                                               "XDSPCompilableComponent::XcompileInitialization: Output point array size invalid", false))
        return false;

    return true;
}

bool XDSPCompilableComponent::XupdateModuleCountAndIOPin (juce::Array<juce::uint16>& moduleCounts,
                                                          juce::Array<juce::uint16>& pinCounts)
{
    // A core outside an array is left uncounted, and the result is still true. Each array is
    // checked against its own size, and a core number too large for int turns negative and is
    // rejected as well.
    const auto core = (int) coreNumber;

    if (juce::isPositiveAndBelow (core, moduleCounts.size()))
        moduleCounts.set (core, (juce::uint16) (moduleCounts[core] + 1));

    if (juce::isPositiveAndBelow (core, pinCounts.size()))
        pinCounts.set (core, (juce::uint16) (pinCounts[core] + XgetPinCount()));

    return true;
}

void XDSPCompilableComponent::XfillInSequenceArray (int hopCount, juce::Array<XDSPCompilableComponent*>& sequence,
                                                    int& length, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    // The match is exact, so the caller has to offer each hop count in turn, and once only:
    // nothing here stops a second call with the same hop count from appending the module again.
    if (hopCount != outputHopCount)
        return;

    ++length;
    readyForAssignment = true;
    sequence.add (this);
    // Buffers are assigned in the order modules join the sequence, with the two highest-number
    // counters passed along from module to module.
    XassignIOBuffer (hopCount, highestAudio, highestLogic);
}

//==============================================================================
namespace
{
    // Gives the point's buffer the next free number unless its map already holds one. With the
    // audio counter at 0, audio buffers 9, 4 and 9 again give 9 to 0 and 4 to 1, and leave the
    // counter at 2. An unknown point type is logged and entered nowhere.
    void enterBuffer (XCompilableIO& point, std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                      std::map<juce::int16, juce::int16>& logicMap, juce::uint16& logicCounter, const char* typeMessage)
    {
        std::map<juce::int16, juce::int16>* map = nullptr;
        juce::uint16* counter = nullptr;

        switch (point.ioPointType)
        {
            case XIOTYPE_LOCAL_AUDIO:   map = &audioMap; counter = &audioCounter; break;
            case XIOTYPE_LOCAL_LOGIC:
            // Logic and control points share one map and one counter, so their buffers are
            // numbered in a single series.
            case XIOTYPE_LOCAL_CONTROL: map = &logicMap; counter = &logicCounter; break;
            default:
                XLogger::Xlog (XLOG_ERROR, typeMessage);
                return;
        }

        const auto key = (juce::int16) point.ioBuffer;

        if (map->find (key) == map->end())
        {
            (*map)[key] = (juce::int16) *counter;
            *counter = (juce::uint16) (*counter + 1);
        }
    }

    // Null for a point that is not compilable or not connected, which both remapping passes take
    // as a reason to skip it.
    XCompilableIO* connectedOutput (const XConnectivityComponent& module, int index)
    {
        auto* point = XCompilableIO::XcompilableOf (XConnectivityComponent::XgetPointAt (module.outputPoints, index));
        return point != nullptr && point->ioConnected ? point : nullptr;
    }
}

// Has to run before XreMapOtherIOBuffers on the same maps and counters, so that buffers read by
// another core get the lowest new numbers.
void XDSPCompilableComponent::XreMapInterCoreIOBuffers (std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                                                        std::map<juce::int16, juce::int16>& logicMap, juce::uint16& logicCounter)
{
    for (int i = 0; i < numOutPoints; ++i)
    {
        auto* point = connectedOutput (*this, i);

        if (point == nullptr)
            continue;

        if (! point->XisOutput())
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!");
            continue;
        }

        bool crosses = false;

        for (auto* link : point->ioOutputLinks)
            if (auto* wire = XCompilableLink::XcompilableOf (link))
            {
                auto* destination = dynamic_cast<XCompilableComponent*> (wire->destComponent);
                // One link to another core is enough. A destination that is no compilable
                // component counts as core 0, so it makes an output of a module on core 1 cross,
                // but not one on core 0.
                crosses = crosses || (destination != nullptr ? destination->XgetCoreNumber() : 0) != XgetCoreNumber();
            }

        if (crosses)
            enterBuffer (*point, audioMap, audioCounter, logicMap, logicCounter,
                         "XDSPCompilableComponent::XreMapInterCoreIOBuffers: Invalid point type!");
    }
}

// Visits all connected outputs again, including those that cross cores. Buffers already in the
// maps keep their numbers, so only the remaining ones are added after them.
void XDSPCompilableComponent::XreMapOtherIOBuffers (std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                                                    std::map<juce::int16, juce::int16>& logicMap, juce::uint16& logicCounter)
{
    for (int i = 0; i < numOutPoints; ++i)
        if (auto* point = connectedOutput (*this, i))
            enterBuffer (*point, audioMap, audioCounter, logicMap, logicCounter,
                         "XDSPCompilableComponent::XreMapOtherIOBuffers: Invalid point type!");
}

//==============================================================================
XDSPModuleDefinition* XDSPCompilableComponent::xcurrentDefinition()
{
    xtakeDefinition();
    return moduleDefinition;
}

// Sets both counts from the module's present groups, bands and connections; nothing is cached, so
// a changed shape shows at the next call.
void XDSPCompilableComponent::xparameterWalkShape (int& channels, int& aux)
{
    const auto dspType = XgetDSPDeviceType();

    if (dspType == 1)
    {
        channels = juce::jmax (1, numInGroups);
    }
    else if (dspType == 0)
    {
        // A physical IO module may connect fewer channels than its points
        // suggest; its parameters follow the channels really connected.
        const auto physicalIn = XgetPhysicalInputConnection();
        const auto physicalOut = XgetPhysicalOutputConnection();

        // Inputs are looked at before outputs. With 8 input points and 3 physically connected,
        // channels is 3; with all 8 or none connected, the outputs are tried the same way, and
        // then the input groups decide.
        if (physicalIn != numInPoints && physicalIn > 0)
            channels = physicalIn;
        else if (physicalOut != numOutPoints && physicalOut > 0)
            channels = physicalOut;
        else
            channels = juce::jmax (1, numInGroups);
    }
    else
    {
        channels = 0;
    }

    // Bands matter only without output groups: 4 groups and 10 bands give 4, no groups and 10
    // bands give 10, and neither gives 1.
    aux = numOutGroups > 0 ? numOutGroups : juce::jmax (1, bandCount);
}

//==============================================================================
juce::uint16 XDSPCompilableComponent::XwriteNetlistData (XDSPKavrelNetlist* netlist, bool remap,
                                                         std::map<juce::int16, juce::int16>& audioMap,
                                                         std::map<juce::int16, juce::int16>& logicMap)
{
    // The maps have to be filled by the two remapping passes beforehand when remap is true, as the
    // record looks its buffers up there.
    return XModuleNetlistRecord::Xwrite (*this, netlist, remap, audioMap, logicMap);
}

bool XDSPCompilableComponent::XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount,
                                                  XDSPKavrelNetlist* netlist)
{
    return XModuleParameterRecords::XwriteNetlistParameters (*this, parameterCount, meterCount, netlist);
}

bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage)
{
    // This walk lasts for one call, so the places are worked out again for every preset. To write
    // several presets, use the overload that takes a walk.
    XPresetWalk walk;
    return walk.Xwrite (*this, presetNumber, presetImage);
}

bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage, XPresetWalk& walk)
{
    // The walk keeps its places once filled, so it has to belong to this module alone and be
    // dropped when the module's shape or definition changes.
    return walk.Xwrite (*this, presetNumber, presetImage);
}

bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPKavrel3rdPartyControlConfig* configImage)
{
    return XModuleParameterRecords::XwriteThirdPartyConfigurations (*this, configImage);
}
