#include "XDSPFeedbackModuleComponent.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrelNetlist.h>

namespace
{
    XCompilableIO* compilable (XIO* point)
    {
        return XCompilableIO::XcompilableOf (point);
    }
}

bool XDSPFeedbackModuleComponent::XcheckLinkLoop (XComponent*, bool, unsigned int)
{
    return true;
}

bool XDSPFeedbackModuleComponent::XcompileObject()
{
    if (compiled)
        return true;

    // Its inputs are read only to keep the walk's state alike on every module:
    // the source half's place does not follow from them.
    int highest = 0;
    xfindInputHopCount (highest);

    // The source half runs first whatever feeds the sink half.
    outputHopCount = 1;
    compiled = true;

    for (auto* point : outputPoints)
        if (auto* output = compilable (point); output != nullptr && output->ioConnected)
            output->XsetOutputHopCount (1);

    juce::Array<unsigned short> visited;

    for (auto* point : outputPoints)
        if (auto* output = compilable (point); output != nullptr && output->ioConnected)
            if (! output->XcompileDestinationObject (visited))
                compiled = false;

    return compiled;
}

void XDSPFeedbackModuleComponent::XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    if (hopCount != 1 && hopCount != outputHopCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPFeedbackModuleComponent::XassignIOBuffer: coding logic issue. Calling assign IO buffer at wrong hop count!");
        return;
    }

    if (! readyForAssignment)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPFeedbackModuleComponent::XassignIOBuffer: Module not ready for assignment");
        return;
    }

    if (hopCount == 1)
    {
        for (auto* point : outputPoints)
            if (auto* output = compilable (point))
            {
                output->XassignPointAndLinkIOBuffer (output->ioConnected
                                                         ? XgetNextIOBuffer (output->ioPointType, highestAudio, highestLogic)
                                                         : XgetEmptyOutputIOBuffer (output->ioPointType, highestAudio, highestLogic));
                outputBuffersReleased = false;
            }

        return;
    }

    for (auto* point : inputPoints)
        if (auto* input = compilable (point); input != nullptr && ! input->ioConnected)
            input->XassignPointAndLinkIOBuffer (XgetEmptyInputIOBuffer (input->ioPointType, highestAudio, highestLogic));

    XreleaseAllInputPointIOBuffers();
}

bool XDSPFeedbackModuleComponent::XcompileInitialization (juce::uint16& moduleCount, juce::uint16& pinCount)
{
    countHalf = writeHalf = 1;

    if (! XDSPCompilableComponent::XcompileInitialization (moduleCount, pinCount))
        return false;

    return XDSPCompilableComponent::XcompileInitialization (moduleCount, pinCount);
}

bool XDSPFeedbackModuleComponent::XupdateModuleCountAndIOPin (juce::Array<juce::uint16>& moduleCounts,
                                                              juce::Array<juce::uint16>& pinCounts)
{
    countHalf = (juce::uint8) (1 - countHalf);
    const int index = countHalf;

    if (juce::isPositiveAndBelow (index, moduleCounts.size()))
        moduleCounts.set (index, (juce::uint16) (moduleCounts[index] + 1));

    if (juce::isPositiveAndBelow (index, pinCounts.size()))
        pinCounts.set (index, (juce::uint16) (pinCounts[index] + inputPoints.size() + outputPoints.size() + 1));

    return true;
}

void XDSPFeedbackModuleComponent::XfillInSequenceArray (int hopCount, juce::Array<XDSPCompilableComponent*>& sequence,
                                                        int& length, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    if (hopCount != 1)
    {
        XDSPCompilableComponent::XfillInSequenceArray (hopCount, sequence, length, highestAudio, highestLogic);
        return;
    }

    ++length;
    readyForAssignment = true;
    sequence.add (this);
    XassignIOBuffer (1, highestAudio, highestLogic);
}

juce::uint16 XDSPFeedbackModuleComponent::XwriteNetlistData (XDSPKavrelNetlist* netlist, bool remap,
                                                             std::map<juce::int16, juce::int16>& audioMap,
                                                             std::map<juce::int16, juce::int16>&)
{
    if (netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPFeedbackModuleComponent::XwriteNetlistData: null netlist parameter");
        return 0;
    }

    const juce::uint32 section = 1u - writeHalf;
    const bool sourceHalf = writeHalf == 1;
    writeHalf = (juce::uint8) (1 - writeHalf);

    // Without the second section the sink half would be lost and the source
    // half would feed a slot nothing writes.
    if (section >= netlist->XgetCoreCount())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPFeedbackModuleComponent::XwriteNetlistData: no netlist section " + juce::String (section)
                                       + " for the feedback return");
        return 0;
    }

    auto write = [&] (juce::uint16 word) { netlist->XwriteBinaryDataArray (section, word); };
    auto bufferOf = [&] (const XCompilableIO& point) -> juce::uint16
    {
        const auto signedBuffer = (juce::int16) point.ioBuffer;

        if (! remap || (signedBuffer >= 0 && signedBuffer <= 4095))
            return point.ioBuffer;

        const auto found = audioMap.find (signedBuffer);
        return found != audioMap.end() ? (juce::uint16) found->second : (juce::uint16) 0;
    };

    const auto points = (juce::uint16) inputPoints.size();
    write (C_recordType);
    write (points);
    write (points);
    write (0);

    for (int i = 0; i < numInGroups; ++i)
    {
        const auto slot = (juce::uint16) (C_firstSlot + i);

        if (sourceHalf)
        {
            if (auto* output = compilable (XgetPointAt (outputPoints, i)))
            {
                write (slot);
                write (bufferOf (*output));
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPFeedbackModuleComponent::XwriteNetlistData: null output point. logic error!");
            }
        }
        else if (auto* input = compilable (XgetPointAt (inputPoints, i)))
        {
            write (bufferOf (*input));
            write (slot);
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPFeedbackModuleComponent::XwriteNetlistData: null input point. logic error!");
        }
    }

    if (netlist->XgetNetlistPos (section) % 4 != 0)
        write (0);

    return netlist->XgetNetlistPos (section);
}

void XDSPFeedbackModuleComponent::XreMapInterCoreIOBuffers (std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                                                            std::map<juce::int16, juce::int16>&, juce::uint16&)
{
    for (auto* point : outputPoints)
        if (auto* output = compilable (point); output != nullptr && output->ioConnected)
        {
            const auto key = (juce::int16) output->ioBuffer;

            if (audioMap.find (key) == audioMap.end())
            {
                audioMap[key] = (juce::int16) audioCounter;
                audioCounter = (juce::uint16) (audioCounter + 1);
            }
        }
}
