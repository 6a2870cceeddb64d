// A compilable DSP module's record in the netlist: its definition, shape and
// the buffer of every point in the order of its definition's groups.

#include "XModuleNetlistRecord.h"
#include "XDSPCompilableComponent.h"
#include "XDSPPhysicalIOCardComponent.h"

#include <model/compilable/XCompilableLink.h>
#include <model/compilable/XDSPPhysicalIO.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

namespace
{
    constexpr juce::uint16 logicBit = 0x8000;
    constexpr juce::uint16 firstRemapped = 0x1000;
    constexpr int pointTypes[] = { XIOTYPE_LOCAL_AUDIO, XIOTYPE_LOCAL_LOGIC, XIOTYPE_LOCAL_CONTROL };
    constexpr int groups = 4;

    juce::uint16 bufferWord (const XCompilableIO& point, bool remap, const std::map<juce::int16, juce::int16>& audioMap,
                             const std::map<juce::int16, juce::int16>& logicMap)
    {
        const auto buffer = point.ioBuffer;
        const bool audio = point.ioPointType == XIOTYPE_LOCAL_AUDIO;

        if (! remap || buffer < firstRemapped)
            return audio ? buffer : (juce::uint16) (buffer | logicBit);

        const auto& map = audio ? audioMap : logicMap;
        const auto found = map.find ((juce::int16) buffer);
        const auto mapped = found != map.end() ? (juce::uint16) found->second : (juce::uint16) 0;
        return audio ? mapped : (juce::uint16) (mapped | logicBit);
    }

    XDSPPhysicalIOCardComponent* cardOf (XComponent* component)
    {
        return dynamic_cast<XDSPPhysicalIOCardComponent*> (component);
    }

    /** The physical word of a point of group 1 of an IO module; false with
        nothing to write for an unknown device type. */
    bool physicalWord (XDSPCompilableComponent& module, bool inputSide, int ioType, int channel, int index, juce::uint16& word)
    {
        const bool audio = ioType == XIOTYPE_LOCAL_AUDIO;
        auto* audioPool = XCompilableComponent::C_audioIOBufferSequencePtr;
        auto* logicPool = XCompilableComponent::C_logicIOBufferSequencePtr;
        const auto dspType = module.XgetDSPDeviceType();

        if (dspType == 0)
        {
            // Each word takes the next physical channel, so the channels follow
            // the order in which the records are written.
            if (audio)
            {
                const bool network = module.moduleDefinition != nullptr && module.moduleDefinition->XisNetworkIO();

                if (audioPool == nullptr)
                    word = XUniqueAudioIOBufferID::C_invalidIOBufferID;
                else if (inputSide)
                    word = network ? audioPool->XgetNextNetworkOutputID() : audioPool->XgetNextAnalogOutputID();
                else
                    word = network ? audioPool->XgetNextNetworkInputID() : audioPool->XgetNextAnalogInputID();
            }
            else
            {
                const auto number = logicPool == nullptr ? XUniqueLogicIOBufferID::C_invalidIOBufferID
                                                         : inputSide ? logicPool->XgetNextLogicOutputID()
                                                                     : logicPool->XgetNextLogicInputID();
                word = (juce::uint16) (number | logicBit);
            }

            return true;
        }

        if (dspType != 1)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: Invalid DSP device Type:" + juce::String (dspType));
            return false;
        }

        // The network cards sit at fixed places of the buffer space.
        if (module.moduleDefinition != nullptr && module.moduleDefinition->XisXIONetworkIO())
        {
            word = (juce::uint16) ((ioType == XIOTYPE_LOCAL_CONTROL ? 320 : 64) + channel);
            return true;
        }

        juce::uint16 number = XCompilableIO::C_noBuffer;

        if (inputSide)
        {
            auto* point = dynamic_cast<XDSPPhysicalIO*> (XConnectivityComponent::XgetPointAt (module.outputPoints, index));

            if (point != nullptr && point->ioConnected && point->XisOutput() && ! point->ioOutputLinks.isEmpty())
                if (auto* wire = XCompilableLink::XcompilableOf (point->ioOutputLinks.getFirst()))
                    if (auto* card = cardOf (wire->destComponent))
                        number = card->XgetIOBufferForPhysicalPoint (wire->linkDestInIndex);
        }
        else
        {
            auto* point = dynamic_cast<XDSPPhysicalIO*> (XConnectivityComponent::XgetPointAt (module.inputPoints, index));

            if (point != nullptr && point->ioConnected && point->XisInput())
                if (auto* wire = XCompilableLink::XcompilableOf (point->ioInputLink))
                    if (auto* card = cardOf (wire->sourceComponent))
                        number = card->XgetIOBufferForPhysicalPoint (wire->linkSourceOutIndex);
        }

        if (number == XCompilableIO::C_noBuffer)
        {
            if (audio)
                number = audioPool == nullptr ? XCompilableIO::C_noBuffer
                                              : inputSide ? audioPool->XgetEmptyOutputIOBufferID() : audioPool->XgetEmptyInputIOBufferID();
            else
                number = logicPool == nullptr ? XCompilableIO::C_noBuffer
                                              : inputSide ? logicPool->XgetEmptyOutputIOBufferID() : logicPool->XgetEmptyInputIOBufferID();
        }

        word = audio ? number : (juce::uint16) (number | logicBit);
        return true;
    }
}

//==============================================================================
juce::uint16 XModuleNetlistRecord::Xwrite (XDSPCompilableComponent& module, XDSPKavrelNetlist* netlist, bool remap,
                                           std::map<juce::int16, juce::int16>& audioMap,
                                           std::map<juce::int16, juce::int16>& logicMap)
{
    if (netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: null netlist parameter");
        return 0;
    }

    auto* def = module.xcurrentDefinition();
    const auto core = module.coreNumber;
    const bool physical = def != nullptr && def->XisPhysicalIO();
    auto write = [&] (juce::uint16 word) { netlist->XwriteBinaryDataArray (core, word); };

    write (def != nullptr ? (juce::uint16) def->XgetDefinitionID() : (juce::uint16) 0);
    write ((juce::uint16) (physical && def->XisSignalSource() ? module.numOutPoints : module.numInPoints));
    write ((juce::uint16) (physical && def->XisSignalOutput() ? module.numInPoints : module.numOutPoints));
    write ((juce::uint16) module.bandCount);

    bool matched = true;
    int inputIndex = 0, outputIndex = 0;

    for (int group = 0; def != nullptr && group < groups; ++group)
    {
        if (! def->XisGroupUsed (group))
            continue;

        const int repeats = group == 1 ? module.numInGroups : group == 2 ? module.numOutGroups : 1;

        for (int channel = 0; channel < repeats; ++channel)
        {
            for (auto type : pointTypes)
            {
                if (! def->XisTypeUsed (type))
                    continue;

                for (int n = def->XgetIOCount (group, type, XIO_INPUT); --n >= 0; ++inputIndex)
                {
                    auto* point = XCompilableIO::XcompilableOf (XConnectivityComponent::XgetPointAt (module.inputPoints, inputIndex));

                    if (point != nullptr && point->ioPointType == type)
                    {
                        write (bufferWord (*point, remap, audioMap, logicMap));
                    }
                    else
                    {
                        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:" + juce::String (type));
                        matched = false;
                    }

                    juce::uint16 word = 0;

                    if (group == 1 && physical && physicalWord (module, true, type, channel, inputIndex, word))
                        write (word);
                }
            }

            for (auto type : pointTypes)
            {
                if (! def->XisTypeUsed (type))
                    continue;

                for (int n = def->XgetIOCount (group, type, XIO_OUTPUT); --n >= 0; ++outputIndex)
                {
                    juce::uint16 word = 0;

                    if (group == 1 && physical && physicalWord (module, false, type, channel, outputIndex, word))
                        write (word);

                    auto* point = XCompilableIO::XcompilableOf (XConnectivityComponent::XgetPointAt (module.outputPoints, outputIndex));

                    if (point != nullptr && point->ioPointType == type)
                    {
                        write (bufferWord (*point, remap, audioMap, logicMap));
                    }
                    else
                    {
                        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: unmatch Output point type:" + juce::String (type));
                        matched = false;
                    }
                }
            }
        }
    }

    if (netlist->XgetNetlistPos (core) % 4 != 0)
        write (0);

    // A record shorter than its definition would shift every module after it.
    if (! matched)
        return 0;

    return netlist->XgetNetlistPos (core);
}
