/*
 * Builds, reads back, hashes and caches presets held as text behind a fixed header in per-slot
 * buffers. The length of a slot's text is kept twice, as the fill count behind xfilledSize and as
 * a big-endian number in the header, and both appends and cache loads set the two together. The
 * overloads that write a single value end in the batch writer, which does the room check and the
 * formatting. Hashing and decoding go by the fill count, whereas the cache writer goes by the
 * header. Appending leaves the stored hash alone, so XgenerateHash has to run after the last write
 * of a slot.
 */
#include "XDSPPelmorPreset.h"
#include "XCompiledImage.h"
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

namespace
{
    const juce::String dspPelmorPresetRemovalMessage ("error removing old preset File:");

    // Length as the header states it, which need not be plausible: callers compare it with
    // C_valueTextCapacity before using it as a size.
    juce::uint32 headerLength (const juce::uint8* header) noexcept
    {
        return XCompiledImage::XgetBigEndian32 (header + XDSPPelmorPreset::C_lengthOffset);
    }
}

XDSPPelmorPreset::XDSPPelmorPreset()
    // Only the header is held at first; the text takes memory as it is written.
    : XDSPKavrelPreset (C_presetBufferSize, C_headerSize, (juce::int32) C_valueTextCapacity)
{
}

XDSPPelmorPreset::~XDSPPelmorPreset() = default;

//==============================================================================
void XDSPPelmorPreset::XinitializePresetHeader (juce::uint64 id)
{
    // Both values are in place before the base call, which prepares the slots.
    presetCount = C_maxPresetCount;
    bufferSize = C_presetBufferSize;
    XDSPKavrelPreset::XinitializePresetHeader (id);
}

void XDSPPelmorPreset::xwritePresetHeader (juce::uint16 slot, XPresetSlotBuffer& buffer,
                                           const juce::String& name, bool noMute)
{
    // The hash field and the nine bytes from offset 71 are not set here and keep what the buffer
    // held.
    auto* bytes = buffer.XmaterialiseBytes (C_headerSize);
    XCompiledImage::XputBigEndian16 (bytes + C_slotOffset, slot);
    // A zero length also keeps the slot out of the cache file until a value is appended.
    XCompiledImage::XputBigEndian32 (bytes + C_lengthOffset, 0);
    bytes[C_noMuteOffset] = noMute ? 0xFF : 0x00;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (bytes + C_nameOffset), C_nameSize, name);
}

bool XDSPPelmorPreset::xisPresent (juce::uint16 slot, const XPresetSlotBuffer&) const
{
    // Presence depends on text: a slot that has a header and a name but no values counts as
    // absent.
    return XgetDataSize (slot) > 0;
}

//==============================================================================
bool XDSPPelmorPreset::XwriteNextPresetValue (juce::uint16 slot, const juce::String& target, juce::int32 value)
{
    // The byte count excludes the terminating NUL, so none ends up in the preset text.
    return XwriteNextPresetValue (slot, target.toRawUTF8(), target.getNumBytesAsUTF8(), value);
}

bool XDSPPelmorPreset::XwriteNextPresetValue (juce::uint16 slot, const char* target, size_t targetBytes, juce::int32 value)
{
    // The entry borrows the target's bytes for the duration of the call; nothing is copied before
    // the pair is put.
    const XTargetValue entry { target, targetBytes, value };
    return XwriteNextPresetValues (slot, &entry, 1);
}

bool XDSPPelmorPreset::XwriteNextPresetValues (juce::uint16 slot, const XTargetValue* entries, size_t count)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPPelmorPreset->XwriteNextPresetValue", slot);
        return false;
    }

    auto* buffer = xgetBuffer (slot);

    // A missing buffer is refused silently, unlike an invalid slot.
    if (buffer == nullptr)
        return false;

    constexpr size_t longestValue = 11;     // "-2147483648"
    auto position = (juce::uint32) xfilledSize (slot);
    // Upper bound for the end of the text, in 64 bits so that large batches do not wrap. With the
    // text at 100 and one 10-byte target it becomes 100 + 10 + 11 + 2 = 123, the 2 being ":" and
    // the carriage return.
    juce::uint64 reach = position;

    for (size_t i = 0; i < count; ++i)
        reach += std::min (entries[i].targetLength, (size_t) C_valueTextCapacity + 1) + longestValue + 2;

    // Only the bytes the entries can reach are held (beyond them a slot reads
    // as its fill bytes all the same); each pair writer is given exactly its own.
    auto* bytes = buffer->XmaterialiseBytes (C_headerSize + (size_t) std::min (reach, (juce::uint64) C_valueTextCapacity));
    bool written = bytes != nullptr;

    // Each entry's room is checked here as the pair writer would check it, so
    // the pairs are put without its checks: a compile writes some hundred
    // thousand of them.
    for (size_t i = 0; written && i < count; ++i)
    {
        // std::to_chars writes no terminator, so the length comes from the returned pointer.
        // Twelve bytes hold the longest value of 11 characters, which means the conversion cannot
        // run out of room.
        char valueText[12];
        const auto valueLength = (juce::uint32) (std::to_chars (valueText, valueText + sizeof (valueText), entries[i].value).ptr - valueText);
        // Clamped before narrowing to 32 bits, as a huge length could otherwise wrap to a small
        // one. Capacity + 1 is still too long at any position, so the check below refuses it.
        const auto targetLength = (juce::uint32) std::min (entries[i].targetLength, (size_t) C_valueTextCapacity + 1);
        // Target "/A" with value -5 at position 0 needs 0 + 2 + 2 + 2 = 6 bytes. The ";" between
        // entries costs nothing extra because it overwrites the previous carriage return.
        const auto needed = (juce::uint64) position + targetLength + valueLength + 2;
        const auto* target = reinterpret_cast<const unsigned char*> (entries[i].target);

        // An entry that ends exactly at the capacity is still accepted.
        if (needed > C_valueTextCapacity)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPPelmorPreset->XwriteNextPresetValue: Preset full, value refused for preset ID:"
                                         + juce::String (slot));
            written = false;
            break;
        }

        // Vetting comes before the put, so a refused pair leaves no partial entry behind.
        if (! XUtility::XvetNumericPair (target, targetLength, reinterpret_cast<const unsigned char*> (valueText), valueLength))
        {
            written = false;
            break;
        }

        // Moves position past the new entry, which is where the next round starts.
        XUtility::XputNumericPair (bytes + C_headerSize, position, target, targetLength,
                                   reinterpret_cast<const unsigned char*> (valueText), valueLength);
    }

    // Runs after a refusal too, so the entries accepted before it are counted. Fill count and
    // header length must change together, or the cache file would hold a different amount of text
    // than the hash covers.
    if (bytes != nullptr && position != (juce::uint32) xfilledSize (slot))
    {
        xfilledSize (slot) = (juce::int32) position;
        XCompiledImage::XputBigEndian32 (bytes + C_lengthOffset, position);
    }

    return written;
}

//==============================================================================
juce::String XDSPPelmorPreset::XgenerateHash (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPPelmorPreset->XgenerateHash", slot);
        return {};
    }

    // Materialising the bytes changes the slot too.
    const std::lock_guard<std::recursive_mutex> sl (hashLock);
    auto* buffer = xgetBuffer (slot);
    const auto filled = xfilledSize (slot);

    // A slot without buffer or text still goes through the shared helper, with no bytes, instead
    // of returning early.
    if (buffer == nullptr || filled <= 0)
        return xhashIntoField (slot, nullptr, 0, C_hashOffset, C_hashSize);

    // The hash covers header and text with its own field blanked, and is then
    // stored in it.
    const auto length = C_headerSize + (juce::uint32) filled;
    // With 20 bytes of text, 100 bytes are hashed; unused capacity has no influence on the result.
    return xhashIntoField (slot, buffer->XmaterialiseBytes (length), length, C_hashOffset, C_hashSize);
}

juce::String XDSPPelmorPreset::XgetPresetName (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPPelmorPreset->XgetPresetName", slot);
        return {};
    }

    auto* buffer = xgetBuffer (slot);

    if (buffer == nullptr)
        return {};

    // Needs the header alone, so a slot without values still yields its name. The size limit
    // matters because a 32-byte name has no terminator.
    const auto* bytes = buffer->XmaterialiseBytes (C_headerSize);
    return XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (bytes + C_nameOffset), C_nameSize);
}

juce::uint32 XDSPPelmorPreset::xgetFilledSize (juce::uint16 slot)
{
    return (juce::uint32) XgetDataSize (slot) + C_headerSize;
}

//==============================================================================
bool XDSPPelmorPreset::XobtainParamIDAndDateFromBuffer (juce::uint16 slot, juce::uint32& position,
                                                        XDSPKavrelParameterID& id, juce::int32& value)
{
    const char* caller = "XDSPPelmorPreset->XobtainParamIDAndDateFromBuffer";

    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot (caller, slot);
        return false;
    }

    // The position counts from the start of the text, not of the header, so 1048575 is the highest
    // one that passes.
    if (position > C_valueTextCapacity - 1 || position >= bufferSize)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": BufferIndex out of range." + " Max size of buffer:"
                                     + juce::String (bufferSize));
        return false;
    }

    auto* buffer = xgetBuffer (slot);
    const auto filled = xfilledSize (slot);

    if (buffer == nullptr || filled <= 0)
        return false;

    const auto* text = buffer->XmaterialiseBytes (C_headerSize + (size_t) filled) + C_headerSize;
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    if (! XUtility::XobtainNextTargetDataPairFromBuffer (text, (juce::uint32) filled, position,
                                                         target, targetLength, data, dataLength))
        return false;

    const auto targetText = juce::String::fromUTF8 (reinterpret_cast<const char*> (target), (int) targetLength);
    // An entry without data reads as 0. The value is stored before the target is decoded, so after
    // a false return the caller must not rely on it.
    value = data != nullptr ? XUtility::XatoiText (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) dataLength))
                            : 0;

    id.XsetDevicePhysicalID (deviceID);

    if (! id.XdecodeParameterFromControlString (targetText))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": Cannot decode target : " + targetText);
        return false;
    }

    return true;
}

//==============================================================================
bool XDSPPelmorPreset::XwriteToCacheFile()
{
    return XCompiledImage::XwriteCacheFile (deviceID, XCompiledImage::C_presetSuffix,
                                            "XDSPPelmorPreset->XwriteToCacheFile", dspPelmorPresetRemovalMessage,
                                            [this] (juce::OutputStream& out)
    {
        for (juce::uint32 slot = 0; slot < presetCount; ++slot)
        {
            auto* buffer = xgetBuffer ((juce::uint16) slot);

            if (buffer == nullptr)
                continue;

            const auto* header = buffer->XmaterialiseBytes (C_headerSize);
            const auto length = headerLength (header);

            // The header has to carry the slot's own index and a non-zero length; anything else is
            // not a preset worth storing.
            if (XCompiledImage::XgetBigEndian16 (header + C_slotOffset) != slot || length == 0)
                continue;

            // A header placed from the device may claim more text than a slot holds.
            if (length > C_valueTextCapacity)
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPPelmorPreset->XwriteToCacheFile: Invalid data length, preset left out:"
                                             + juce::String (slot));
                continue;
            }

            // Records follow each other without padding: 20 bytes of text make a 100-byte record,
            // and the loader finds the next one through the length field. A failed write ends the
            // whole run.
            if (! out.write (buffer->XmaterialiseBytes (C_headerSize + length), C_headerSize + length))
                return false;
        }

        return true;
    });
}

bool XDSPPelmorPreset::XloadFromCacheFile()
{
    const char* caller = "XDSPPelmorPreset->XloadFromCacheFile";
    juce::File file;
    auto in = XCompiledImage::XopenCacheFile (deviceID, XCompiledImage::C_presetSuffix, caller, file);

    if (in == nullptr)
        return false;

    // Everything is read before any slot changes, so a refused file leaves the
    // image as it was. A later record of the same slot replaces an earlier one.
    std::map<juce::uint16, std::unique_ptr<XPresetSlotBuffer>> loaded;
    // Counts the bytes still unread. An empty file skips the loop and loads successfully, changing
    // no slot.
    auto remaining = in->getTotalLength();

    while (remaining > 0)
    {
        juce::uint8 header[C_headerSize];

        if (remaining < (juce::int64) C_headerSize || ! XCompiledImage::XreadExactly (*in, header, C_headerSize))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": Cannot read in full preset header. Invalid preset file"
                                         + file.getFullPathName());
            return false;
        }

        remaining -= C_headerSize;

        const auto slot = XCompiledImage::XgetBigEndian16 (header + C_slotOffset);
        const auto length = headerLength (header);

        // Checked before the buffer is made, which limits a record to 1048656 bytes whatever its
        // header claims.
        if (slot >= presetCount || length > C_valueTextCapacity)
            continue;

        auto buffer = xcreateBuffer();
        auto* bytes = buffer->XmaterialiseBytes (C_headerSize + length);
        std::memcpy (bytes, header, C_headerSize);

        // A length of 0 passes here and yields a slot with a header and no text.
        if (remaining < (juce::int64) length || ! XCompiledImage::XreadExactly (*in, bytes + C_headerSize, length))
        {
            XLogger::Xlog (XLOG_ERROR, "Cannot read in full data segment of size :" + juce::String (length));
            return false;
        }

        remaining -= length;
        loaded[slot] = std::move (buffer);
    }

    for (auto& [slot, buffer] : loaded)
    {
        // Read before the buffer is moved into the slot, as the local pointer gives it up there.
        const auto length = headerLength (buffer->XmaterialiseBytes (C_headerSize));
        xsetBuffer (slot, std::move (buffer));
        // Must precede XgenerateHash, which takes the number of bytes to hash from this count.
        // Slots that the file does not mention keep their contents.
        xfilledSize (slot) = (juce::int32) length;
        XgenerateHash (slot);
    }

    return true;
}
