/*
 * Keeps a fixed array of preset slots, each with a buffer created on demand, a hash and a filled
 * size, and leaves the header layout, the presence rule and the hashed range to the derived
 * families. Slot numbers are checked against presetCount before the array is touched, except in
 * the protected helpers, which index it unchecked. Bytes arrive through a family's own writes or
 * through a raw buffer pointer, after which XupdatePresetDataSize records how much counts. Hashing
 * comes last because it covers the bytes already in place.
 */
#include "XDSPKavrelPreset.h"
#include "XCompiledImage.h"
#include <base/core/XLogger.h>

#include <cstring>
#include <vector>

// No slot gets a buffer here. presetCount starts at the full array size, so until a family lowers
// it, slots 0 to 199 pass xisValidSlot.
XDSPKavrelPreset::XDSPKavrelPreset (juce::uint32 size, size_t materialised, juce::int32 maxData)
    : bufferSize (size),
      materialisedOnCreate (materialised),
      maxDataSize (maxData)
{
}

XDSPKavrelPreset::~XDSPKavrelPreset() = default;

//==============================================================================
void XDSPKavrelPreset::XinitializePresetHeader (juce::uint64 id)
{
    deviceID = id;

    // Runs up to presetCount as it stands on entry, so a family's own count has to be in place
    // before this loop; slots at or above it keep their contents.
    for (juce::uint32 slot = 0; slot < presetCount; ++slot)
    {
        auto& s = slots[slot];
        s.hash.clear();
        s.filledSize = 0;

        // The buffer is kept for the next compile, reading 0xFF throughout again.
        if (s.buffer != nullptr)
        {
            s.buffer->Xreset();
            s.buffer->XmaterialiseBytes (materialisedOnCreate);
        }
    }
}

bool XDSPKavrelPreset::XenablePreset (juce::uint16 slot, const juce::String& name, bool noMute)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XenablePreset", slot);
        return false;
    }

    // A reused buffer is not refilled here, so bytes behind the header survive from earlier use
    // unless XinitializePresetHeader or XclearPreset ran first.
    auto& buffer = xgetOrCreateBuffer (slot);
    slots[slot].hash.clear();
    slots[slot].filledSize = 0;
    xwritePresetHeader (slot, buffer, name, noMute);
    return true;
}

bool XDSPKavrelPreset::XhasPreset (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XhasPreset", slot);
        return false;
    }

    const auto* buffer = xgetBuffer (slot);
    // The null test has to come first, since the family's rule takes the buffer by reference.
    return buffer != nullptr && xisPresent (slot, *buffer);
}

// Not pure virtual, so a family overrides just the append calls its layout supports.
bool XDSPKavrelPreset::XwriteNextPresetValue (juce::uint16, juce::int32)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPKavrelPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPKavrelPreset::XwriteNextPresetValue (juce::uint16, const juce::String&, juce::int32)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPKavrelPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPKavrelPreset::XwriteNextDisabledPresetValue (juce::uint16)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPKavrelPreset::XwriteNextDisabledPresetValue: Program error, should not be called");
    return false;
}

//==============================================================================
void XDSPKavrelPreset::XupdatePresetDataSize (juce::uint16 slot, juce::int32 size)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XupdatePresetDataSize", slot);
        return;
    }

    // The filled size later decides how many bytes are hashed, sent and cached,
    // and where the next value goes; outside the slot's area it would read or
    // write beyond the buffer.
    if (size < 0 || size > maxDataSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelPreset->XupdatePresetDataSize: Invalid preset data size:" + juce::String (size));
        return;
    }

    // Zero and maxDataSize itself are both accepted. The stored hash is left alone, so
    // XgenerateHash has to follow when the contents changed.
    slots[slot].filledSize = size;
}

void XDSPKavrelPreset::XclearPreset (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XclearPreset", slot);
        return;
    }

    auto& s = slots[slot];
    // Unlike XinitializePresetHeader this gives the memory back, so pointers handed out earlier
    // for the slot dangle afterwards.
    s.buffer.reset();
    s.hash.clear();
    s.filledSize = 0;
}

juce::uint8* XDSPKavrelPreset::XgetFilledPresetBuffer (juce::uint16 slot, juce::uint32& length)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XgetFilledPresetBuffer", slot);
        return nullptr;
    }

    auto* buffer = xgetBuffer (slot);

    if (buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelPreset->XgetFilledPresetBuffer: Null buffer detected");
        return nullptr;
    }

    const auto filled = xgetFilledSize (slot);
    // Brings the filled range into memory, so the returned pointer covers all of it; length is set
    // only once this has succeeded.
    auto* bytes = buffer->XmaterialiseBytes (filled);

    if (bytes == nullptr)
        return nullptr;

    length = filled;
    return bytes;
}

juce::uint8* XDSPKavrelPreset::XgetEntirePresetBuffer (juce::uint16 slot, juce::uint32& length)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XgetEntirePresetBuffer", slot);
        return nullptr;
    }

    length = bufferSize;
    return XgetPresetBufferPrefix (slot, bufferSize);
}

juce::uint8* XDSPKavrelPreset::XgetPresetBufferPrefix (juce::uint16 slot, juce::uint32 numBytes)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XgetPresetBufferPrefix", slot);
        return nullptr;
    }

    // Checked before a buffer is created, so a refused size leaves an empty slot empty. numBytes
    // equal to bufferSize passes, which XgetEntirePresetBuffer relies on.
    if (numBytes > bufferSize)
        return nullptr;

    auto* buffer = xgetBuffer (slot);

    // Only a new buffer resets the filled size. An existing one keeps its old value until the
    // caller sets the new one with XupdatePresetDataSize.
    if (buffer == nullptr)
    {
        buffer = &xgetOrCreateBuffer (slot);
        slots[slot].filledSize = 0;
    }

    return buffer->XmaterialiseBytes (numBytes);
}

void XDSPKavrelPreset::XgenerateAllHash()
{
    // Held across all slots, so XgetHash on another thread waits for the whole set. The mutex is
    // recursive because xhashIntoField locks it again when called on this thread.
    const std::lock_guard<std::recursive_mutex> sl (hashLock);

    for (juce::uint32 slot = 0; slot < presetCount; ++slot)
        XgenerateHash ((juce::uint16) slot);
}

juce::String XDSPKavrelPreset::XgetHash (juce::uint16 slot)
{
    if (! xisValidSlot (slot))
    {
        xlogInvalidSlot ("XDSPKavrelPreset->XgetHash", slot);
        return {};
    }

    const std::lock_guard<std::recursive_mutex> sl (hashLock);
    // The returned copy is made before the lock is released.
    return slots[slot].hash;
}

juce::String XDSPKavrelPreset::xhashIntoField (juce::uint16 slot, juce::uint8* bytes, juce::uint32 length, int fieldOffset,
                                               int fieldSize)
{
    const std::lock_guard<std::recursive_mutex> sl (hashLock);
    // Reading the field as blank keeps the result independent of a hash already stored there, so a
    // second run over unchanged bytes gives the same text.
    const auto hash = bytes != nullptr ? XCompiledImage::XhashWithFieldBlanked (bytes, length, (size_t) fieldOffset, (size_t) fieldSize)
                                       : juce::String();

    if (slots[slot].hash != hash)
        slots[slot].hash = hash;

    if (bytes == nullptr)
        return hash;

    std::vector<juce::uint8> wanted ((size_t) fieldSize, XCompiledImage::C_fillByte);
    // Copies no terminator and never more than the field holds: 32 characters in a 40-byte field
    // leave 8 fill bytes, 50 would be cut to 40.
    std::memcpy (wanted.data(), hash.toRawUTF8(), (size_t) juce::jmin (fieldSize, (int) hash.getNumBytesAsUTF8()));
    auto* field = bytes + fieldOffset;

    if (std::memcmp (field, wanted.data(), wanted.size()) != 0)
        std::memcpy (field, wanted.data(), wanted.size());

    return hash;
}

//==============================================================================
juce::int32 XDSPKavrelPreset::XgetDataSize (juce::uint16 slot) const noexcept
{
    return xisValidSlot (slot) ? slots[slot].filledSize : 0;
}

bool XDSPKavrelPreset::XhasBuffer (juce::uint16 slot) const noexcept
{
    return xisValidSlot (slot) && slots[slot].buffer != nullptr;
}

size_t XDSPKavrelPreset::XgetMaterialisedSize() const noexcept
{
    size_t total = 0;

    // Walks the whole array rather than stopping at presetCount, so buffers in slots above a
    // lowered count are included.
    for (const auto& s : slots)
        if (s.buffer != nullptr)
            total += s.buffer->XgetMaterialisedSize();

    return total;
}

//==============================================================================
XPresetSlotBuffer& XDSPKavrelPreset::xgetOrCreateBuffer (juce::uint16 slot)
{
    auto& s = slots[slot];

    if (s.buffer == nullptr)
        s.buffer = xcreateBuffer();

    return *s.buffer;
}

void XDSPKavrelPreset::xsetBuffer (juce::uint16 slot, std::unique_ptr<XPresetSlotBuffer> buffer)
{
    // The old buffer is freed here, but hash and filledSize still describe it, so the caller has
    // to bring both up to date.
    slots[slot].buffer = std::move (buffer);
}

std::unique_ptr<XPresetSlotBuffer> XDSPKavrelPreset::xcreateBuffer() const
{
    auto buffer = std::make_unique<XPresetSlotBuffer> (bufferSize);
    buffer->XmaterialiseBytes (materialisedOnCreate);
    return buffer;
}

void XDSPKavrelPreset::xlogInvalidSlot (const char* caller, juce::uint16 slot)
{
    // With 200 slots, slot 200 is the first one refused, and XhasPreset logs it as
    // "XDSPKavrelPreset->XhasPreset: Invalid preset ID:200".
    XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": Invalid preset ID:" + juce::String (slot));
}
