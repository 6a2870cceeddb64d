#include "XDSPOstrevinPreset.h"
#include "XCompiledImage.h"
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    const juce::String dspOstrevinPresetRemovalMessage ("error removing old preset File:");
}

XDSPOstrevinPreset::XDSPOstrevinPreset()
    // The whole slot is sent and hashed, so it is held in memory from the start.
    : XDSPKavrelPreset (C_presetBufferSize, C_presetBufferSize, C_maxValueCount)
{
}

XDSPOstrevinPreset::~XDSPOstrevinPreset() = default;

//==============================================================================
void XDSPOstrevinPreset::XinitializePresetHeader (juce::uint64 id)
{
    presetCount = C_presetCount;
    bufferSize = C_presetBufferSize;
    XDSPKavrelPreset::XinitializePresetHeader (id);
}

void XDSPOstrevinPreset::xwritePresetHeader (juce::uint16, XPresetSlotBuffer& buffer,
                                             const juce::String& name, bool noMute)
{
    auto* bytes = buffer.XmaterialiseBytes (bufferSize);
    bytes[C_presenceOffset] = C_presentMark;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (bytes + C_nameOffset), C_nameSize, name);
    bytes[C_noMuteOffset] = noMute ? 0xFF : 0x00;
}

bool XDSPOstrevinPreset::xisPresent (juce::uint16, const XPresetSlotBuffer& buffer) const
{
    return buffer.XgetByte (C_presenceOffset) == C_presentMark;
}

//==============================================================================
bool XDSPOstrevinPreset::xnextValueIndex (juce::uint16 slot, const char* caller, juce::int32& index)
{
    if (! xisValidSlot (slot) || xgetBuffer (slot) == nullptr)
        return false;

    index = xfilledSize (slot);

    if (index < 0 || index >= C_maxValueCount)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": Preset full, value refused for preset ID:" + juce::String (slot));
        return false;
    }

    return true;
}

bool XDSPOstrevinPreset::XwriteNextPresetValue (juce::uint16 slot, juce::int32 value)
{
    juce::int32 index = 0;

    if (! xnextValueIndex (slot, "XDSPOstrevinPreset->XwriteNextPresetValue", index))
        return false;

    auto* bytes = xgetBuffer (slot)->XmaterialiseBytes (bufferSize);
    bytes[C_valueMarkOffset + index] = C_valueSetMark;
    XCompiledImage::XputBigEndian32 (bytes + C_valueOffset + 4 * index, (juce::uint32) value);
    xfilledSize (slot) = index + 1;
    return true;
}

bool XDSPOstrevinPreset::XwriteNextDisabledPresetValue (juce::uint16 slot)
{
    juce::int32 index = 0;

    if (! xnextValueIndex (slot, "XDSPOstrevinPreset->XwriteNextDisabledPresetValue", index))
        return false;

    xfilledSize (slot) = index + 1;
    return true;
}

//==============================================================================
juce::String XDSPOstrevinPreset::XgenerateHash (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPOstrevinPreset->XgenerateHash", slot);
        return {};
    }

    // Materialising the bytes changes the slot too.
    const std::lock_guard<std::recursive_mutex> sl (hashLock);
    auto* buffer = xgetBuffer (slot);

    // The hash covers the slot with its own field blanked, and is then stored in it.
    return xhashIntoField (slot, buffer != nullptr ? buffer->XmaterialiseBytes (bufferSize) : nullptr, bufferSize,
                           C_hashOffset, C_hashSize);
}

juce::String XDSPOstrevinPreset::XgetPresetName (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPOstrevinPreset->XgetPresetName", slot);
        return {};
    }

    auto* buffer = xgetBuffer (slot);

    if (buffer == nullptr || buffer->XgetByte (C_presenceOffset) == XCompiledImage::C_fillByte)
        return {};

    const auto* bytes = buffer->XmaterialiseBytes (C_nameOffset + C_nameSize);
    return XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (bytes + C_nameOffset), C_nameSize);
}

juce::uint32 XDSPOstrevinPreset::xgetFilledSize (juce::uint16)
{
    return bufferSize;
}

//==============================================================================
bool XDSPOstrevinPreset::XgetPresetDataValue (juce::uint16 slot, juce::uint32 index, juce::int32& value)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPOstrevinPreset->XgetPresetDataValue", slot);
        return false;
    }

    if (index >= (juce::uint32) C_maxValueCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOstrevinPreset->XgetPresetDataValue: Invalid data index:" + juce::String (index));
        return false;
    }

    if (! XhasPreset (slot))
        return false;

    const auto* bytes = xgetBuffer (slot)->XmaterialiseBytes (bufferSize);

    if (bytes[C_valueMarkOffset + index] != C_valueSetMark)
        return false;

    value = (juce::int32) XCompiledImage::XgetBigEndian32 (bytes + C_valueOffset + 4 * index);
    return true;
}

//==============================================================================
bool XDSPOstrevinPreset::XwriteToCacheFile()
{
    return XCompiledImage::XwriteCacheFile (deviceID, XCompiledImage::C_presetSuffix,
                                            "XDSPOstrevinPreset->XwriteToCacheFile", dspOstrevinPresetRemovalMessage,
                                            [this] (juce::OutputStream& out)
    {
        // A slot without a buffer is written as the bytes it stands for.
        const std::vector<juce::uint8> absent (bufferSize, XCompiledImage::C_fillByte);

        for (juce::uint32 slot = 0; slot < presetCount; ++slot)
        {
            auto* buffer = xgetBuffer ((juce::uint16) slot);
            const auto* bytes = buffer != nullptr ? buffer->XmaterialiseBytes (bufferSize) : absent.data();

            if (! out.write (bytes, bufferSize))
                return false;

            out.flush();
        }

        return true;
    });
}

bool XDSPOstrevinPreset::XloadFromCacheFile()
{
    const char* caller = "XDSPOstrevinPreset->XloadFromCacheFile";
    juce::File file;
    auto in = XCompiledImage::XopenCacheFile (deviceID, XCompiledImage::C_presetSuffix, caller, file);

    if (in == nullptr)
        return false;

    const auto length = in->getTotalLength();

    if (length <= 0 || length % bufferSize != 0)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller)
                                     + ": File size is not a whole number of presets. Invalid preset file"
                                     + file.getFullPathName());
        return false;
    }

    // Everything is read before any slot changes, so a failed read leaves the
    // image as it was.
    const auto records = (juce::uint32) juce::jmin ((juce::int64) presetCount, length / bufferSize);
    std::vector<std::unique_ptr<XPresetSlotBuffer>> loaded (records);
    std::unique_ptr<XPresetSlotBuffer> spare;

    for (juce::uint32 slot = 0; slot < records; ++slot)
    {
        auto buffer = spare != nullptr ? std::move (spare) : xcreateBuffer();

        if (! XCompiledImage::XreadExactly (*in, buffer->XmaterialiseBytes (bufferSize), bufferSize))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": Cannot read " + file.getFullPathName());
            return false;
        }

        if (buffer->XgetByte (C_presenceOffset) == C_presentMark)
            loaded[slot] = std::move (buffer);
        else
            spare = std::move (buffer);
    }

    for (juce::uint32 slot = 0; slot < presetCount; ++slot)
        xsetBuffer ((juce::uint16) slot, slot < records ? std::move (loaded[slot]) : nullptr);

    return true;
}
