#include "XDSPPelmorNetlist.h"
#include "XCompiledImage.h"
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <cstring>

namespace
{
    using CE = XCompiledImage;

    const juce::String dspPelmorNetlistClassName ("XDSPPelmorNetlist");
}

//==============================================================================
XDSPPelmorNetlist::XDSPPelmorNetlist()
    : XDSPKavrelNetlist (C_coreSize)
{
}

XDSPPelmorNetlist::~XDSPPelmorNetlist() = default;

void XDSPPelmorNetlist::XreAllocateMemory (juce::uint32 cores)
{
    if (cores > (juce::uint32) C_maxCores)
    {
        XLogger::Xlog (XLOG_ERROR, dspPelmorNetlistClassName + "::XreAllocateMemory: exceed max number of core");
        return;
    }

    if (! reallocateFor (cores * C_coreSize, cores * C_coreSize + C_sectionAreaSize))
        return;

    usedSize = 0;

    for (juce::uint32 core = 0; core < (juce::uint32) C_maxCores; ++core)
    {
        coreHeaderPosition[core] = core < cores ? core * C_coreSize : C_notPlaced;
        coreTrailerPosition[core] = core < cores ? core * C_coreSize + C_coreSize - C_coreTrailerSize : C_notPlaced;
    }
}

void XDSPPelmorNetlist::XinitializeNetlistHeader (juce::uint64 newDeviceID, juce::uint32 cores)
{
    if (cores > (juce::uint32) C_maxCores)
    {
        XLogger::Xlog (XLOG_ERROR, dspPelmorNetlistClassName + "::XinitializeNetlistHeader: exceed max number of core");
        return;
    }

    maxModulesPerCore = C_maxModules;
    XreAllocateMemory (cores);
    XDSPKavrelNetlist::XinitializeNetlistHeader (newDeviceID, cores);

    permIDFillIndex = 0;
    dynamicIDFillIndex = 0;
    parameterWritePosition = 0;

    const auto c = coreAreaSize;
    permIDSection = c + C_permIDOffset;
    dynamicIDSection = c + C_dynamicIDOffset;
    actionTriggerSection = c + C_actionTriggerOffset;
    parameterArea = c + C_parameterOffset;
    moduleNameSection = C_notPlaced;
    idSectionEntries = (C_dynamicIDOffset - C_permIDOffset) / 2;
    usedSize = c + C_parameterOffset;

    cardConfigurationCount = 0;
    std::memset (cardConfiguration, 0, sizeof (cardConfiguration));
}

//==============================================================================
bool XDSPPelmorNetlist::parameterSectionPlaced() const noexcept
{
    return buffer != nullptr && parameterArea != C_notPlaced
        && (juce::uint64) parameterArea + C_parameterCapacity <= totalSize;
}

juce::uint32 XDSPPelmorNetlist::parameterCapacity() const noexcept
{
    return totalSize - coreAreaSize - C_parameterOffset;
}

bool XDSPPelmorNetlist::XwriteParameterTarget (const juce::String& target, const juce::String& data)
{
    if (! parameterSectionPlaced())
        return false;

    const auto targetLength = target.getNumBytesAsUTF8();
    const auto dataLength = data.getNumBytesAsUTF8();

    if ((juce::uint64) parameterWritePosition + targetLength + dataLength + 3 > parameterCapacity())
        return false;

    // Every value that is not a whole number takes this road in an ordinary
    // push, hundreds of times: a detail of the netlist's make-up, no fault.
    if (! XUtility::XisTextDataTarget (reinterpret_cast<const unsigned char*> (target.toRawUTF8()), targetLength))
        XLogger::Xlog (XLOG_DEBUG, "XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!");

    auto* section = buffer + parameterArea;
    auto p = parameterWritePosition;

    if (p != 0)
        section[p - 1] = XUtility::C_pairSeparator;

    std::memcpy (section + p, target.toRawUTF8(), targetLength);
    p += (juce::uint32) targetLength;
    section[p++] = XUtility::C_pairTargetEnd;
    std::memcpy (section + p, data.toRawUTF8(), dataLength);
    p += (juce::uint32) dataLength;
    section[p++] = XUtility::C_pairTextEnd;
    section[p++] = XUtility::C_pairListEnd;

    parameterWritePosition = p;
    usedSize = coreAreaSize + C_parameterOffset + parameterWritePosition;
    return true;
}

bool XDSPPelmorNetlist::XwriteNumericParameter (const juce::String& target, const juce::String& data)
{
    return XwriteNumericParameter (target.toRawUTF8(), target.getNumBytesAsUTF8(), data.toRawUTF8(), data.getNumBytesAsUTF8());
}

bool XDSPPelmorNetlist::XwriteNumericParameter (const char* target, size_t targetBytes, const char* data, size_t dataBytes)
{
    if (! parameterSectionPlaced())
        return false;

    if (! XUtility::XaddNextNumericSegmentToBuffer (buffer + parameterArea, parameterCapacity(), parameterWritePosition,
                                                    reinterpret_cast<const unsigned char*> (target), (juce::uint32) targetBytes,
                                                    reinterpret_cast<const unsigned char*> (data), (juce::uint32) dataBytes))
        return false;

    usedSize = coreAreaSize + C_parameterOffset + parameterWritePosition;
    return true;
}

bool XDSPPelmorNetlist::XwriteActionTrigger (juce::uint32 channel, juce::uint32 offset,
                                             const void* data, juce::uint32 numBytes)
{
    const auto placed = buffer != nullptr && actionTriggerSection != C_notPlaced && channel < C_actionTriggerChannels;

    if (! placed || ! CE::XwriteBounded (buffer + actionTriggerSection + channel * C_actionTriggerBlockSize,
                                         C_actionTriggerBlockSize, offset, data, numBytes))
    {
        XLogger::Xlog (XLOG_ERROR, dspPelmorNetlistClassName + "::XwriteActionTrigger: Data does not fit the block. Channel :"
                                     + juce::String (channel) + " offset :" + juce::String (offset)
                                     + " length :" + juce::String (numBytes));
        return false;
    }

    return true;
}

//==============================================================================
juce::uint8* XDSPPelmorNetlist::XcreateGenericProtocolBuffer (juce::uint32 size)
{
    genericProtocolBuffer.free();

    if (size > 0)
        genericProtocolBuffer.malloc (size);

    genericProtocolBufferSize = size;
    return genericProtocolBuffer.get();
}

bool XDSPPelmorNetlist::setNetworkConfig (juce::uint8* table, int index, juce::uint64 peerDeviceID,
                                          juce::int32 value, const char* operation)
{
    if (index < 0 || index >= C_networkConfigEntries)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPPelmorNetlist->" + juce::String (operation) + ": Invalid Index : " + juce::String (index));
        return false;
    }

    auto* entry = table + (juce::uint32) index * C_networkConfigEntrySize;
    CE::XputBigEndian64 (entry, peerDeviceID);
    CE::XputBigEndian32 (entry + 8, (juce::uint32) value);
    return true;
}

void XDSPPelmorNetlist::XsetNetworkLogicConfig (int index, juce::uint64 peerDeviceID, juce::int32 value)
{
    setNetworkConfig (logicNetworkConfig, index, peerDeviceID, value, "XsetNetworkLogicConfig");
}

void XDSPPelmorNetlist::XsetNetworkVoltageConfig (int index, juce::uint64 peerDeviceID, juce::int32 value)
{
    setNetworkConfig (voltageNetworkConfig, index, peerDeviceID, value, "XsetNetworkVoltageConfig");
}

bool XDSPPelmorNetlist::XsetCardConfiguration (const juce::int32* values, juce::uint32 count)
{
    if (count > C_maxCardConfiguration || (values == nullptr && count > 0))
    {
        XLogger::Xlog (XLOG_ERROR, dspPelmorNetlistClassName + "::XsetCardConfiguration: Invalid card count :" + juce::String (count));
        return false;
    }

    std::memset (cardConfiguration, 0, sizeof (cardConfiguration));

    if (count > 0)
        std::memcpy (cardConfiguration, values, count * sizeof (juce::int32));

    cardConfigurationCount = count;
    return true;
}

//==============================================================================
void XDSPPelmorNetlist::XdumpParamSection()
{
    if (! parameterSectionPlaced() || permIDSection == C_notPlaced || actionTriggerSection == C_notPlaced)
        return;

    juce::MemoryOutputStream out;
    const auto title = [&out] (const char* text) { out.write (text, std::strlen (text)); };

    title ("\n\n******** Perm ID Section *********** \n");
    appendHexLines (out, buffer + permIDSection, C_dynamicIDOffset - C_permIDOffset);
    title ("\n\n******** Dynamic ID Section *********** \n");
    appendHexLines (out, buffer + dynamicIDSection, C_actionTriggerOffset - C_dynamicIDOffset);

    title ("******** Action Trigger section *********** \n");

    for (juce::uint32 channel = 0; channel < C_actionTriggerChannels; ++channel)
    {
        title ((juce::String ("     * Channel : ") + juce::String (channel) + "\n").toRawUTF8());
        const auto* block = buffer + actionTriggerSection + channel * C_actionTriggerBlockSize;

        for (juce::uint32 line = 0; line < C_actionTriggerBlockSize; line += 16)
        {
            const auto* b = block + line;
            char text[96];
            std::snprintf (text, sizeof (text),
                           "        %02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x\n",
                           b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                           b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
            title (text);
        }
    }

    title ("******** Parameter section *********** \n");

    const auto* section = buffer + parameterArea;
    const auto length = juce::jmin (parameterWritePosition, C_parameterCapacity);
    juce::uint32 position = 0;

    while (position < C_parameterCapacity)
    {
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;
        juce::uint32 targetLength = 0, dataLength = 0;

        if (! XUtility::XobtainNextTargetDataPairFromBuffer (section, length, position,
                                                             target, targetLength, data, dataLength))
            break;

        if (target != nullptr && targetLength > 0)
            out.write (target, targetLength);
        else
            title ("Null Target");

        title (" : ");

        if (data != nullptr && dataLength > 0)
            out.write (data, dataLength);
        else
            title ("Null Data");

        title ("\n");
    }

    writeDumpFile (out.getMemoryBlock());
}
