#pragma once

#include "XPresetSlotBuffer.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <mutex>

//==============================================================================
/**
    The compiled presets of one processor: one buffer per preset slot, each with
    a small header (name, no-mute flag, the preset's own hash) and the preset's
    parameter values. The families lay the slots out differently
    (XDSPOstrevinPreset, XDSPPelmorPreset).

    A compile constructs an image, sets the device id, enables the slots the
    project defines and clears the others, lets the module components append
    one value per parameter to every enabled slot and finally computes the
    hashes; the push and the proxy then share it by counted reference.

    A slot has a buffer only after XenablePreset, XgetEntirePresetBuffer or a
    cache load; the memory of a buffer is taken as its bytes are written (see
    XPresetSlotBuffer), while every byte outside what was written reads 0xFF.

    Every write is kept inside the slot's area: a value that does not fit is
    refused (false) and logged. Logs at level 1 through XLogger; never throws.
    Not thread-safe: filled by the compile thread, then only read.
*/
class XDSPKavrelPreset : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKavrelPreset>;

    /** Slots an image can hold. */
    static constexpr int C_maxPresetCount = 200;

    ~XDSPKavrelPreset() override;

    //==============================================================================
    /** Prepares all slots for a new compile: sets the family's preset count and
        buffer size, stores the device id, empties the hashes and filled sizes of
        the slots below the count and makes their buffers read 0xFF again
        (buffers stay allocated). */
    virtual void XinitializePresetHeader (juce::uint64 deviceID);

    /** Gives the slot a buffer (an existing one is kept as it is), empties its
        hash and filled size and writes its header with name and no-mute flag.
        False, and logged, for a slot not below the preset count. */
    virtual bool XenablePreset (juce::uint16 slot, const juce::String& name, bool noMute);

    /** True when the slot has a buffer and holds a preset by the family's rule;
        an invalid slot is logged. */
    virtual bool XhasPreset (juce::uint16 slot);

    /** Computes the slot's hash over the family's range (the hash field blanked
        to 0xFF), stores it and copies it into the header; returns it. */
    virtual juce::String XgenerateHash (juce::uint16 slot) = 0;

    /** The name from the slot's header; empty without a buffer. */
    virtual juce::String XgetPresetName (juce::uint16 slot) = 0;

    /** Reads the "_Preset.dat" cache file of the device into the slots. */
    virtual bool XloadFromCacheFile() = 0;

    /** Writes the "_Preset.dat" cache file of the device. */
    virtual bool XwriteToCacheFile() = 0;

    /** Appends a set value (older family only; here: logged, false). */
    virtual bool XwriteNextPresetValue (juce::uint16 slot, juce::int32 value);

    /** Appends a target/value entry (newer family only; here: logged, false). */
    virtual bool XwriteNextPresetValue (juce::uint16 slot, const juce::String& target, juce::int32 value);

    /** Appends a not-set value (older family only; here: logged, false). */
    virtual bool XwriteNextDisabledPresetValue (juce::uint16 slot);

    /** Bytes of the slot that are sent and cached. */
    virtual juce::uint32 xgetFilledSize (juce::uint16 slot) = 0;

    //==============================================================================
    /** Sets the slot's filled size after its bytes were placed through
        XgetEntirePresetBuffer. A size below 0 or above what the slot can hold
        (XgetMaxDataSize) is refused and logged, since the filled size decides
        how many bytes are later read from the buffer. */
    void XupdatePresetDataSize (juce::uint16 slot, juce::int32 size);

    /** Frees the slot's buffer and empties its hash and filled size. */
    void XclearPreset (juce::uint16 slot);

    /** The slot's buffer and, in length, xgetFilledSize; null (length untouched)
        for an invalid slot or a slot without a buffer, both logged. The pointer
        stays valid until the slot is written, cleared or reloaded. */
    juce::uint8* XgetFilledPresetBuffer (juce::uint16 slot, juce::uint32& length);

    /** The slot's whole buffer of XgetBufferSize bytes, created (all 0xFF, filled
        size 0) when missing, for a preset read back from the device; null for an
        invalid slot (logged). Follow with XupdatePresetDataSize and
        XgenerateHash. */
    juce::uint8* XgetEntirePresetBuffer (juce::uint16 slot, juce::uint32& length);

    /** XgetEntirePresetBuffer with only the first numBytes held in memory, for
        a preset read back whose size the device declared: a slot's whole area
        is a megabyte, most presets take a few kilobytes. Null for an invalid
        slot (logged) or numBytes beyond XgetBufferSize. */
    juce::uint8* XgetPresetBufferPrefix (juce::uint16 slot, juce::uint32 numBytes);

    /** XgenerateHash for every slot below the preset count. */
    void XgenerateAllHash();

    /** The stored hash; empty for an invalid slot (logged) or when not computed. */
    juce::String XgetHash (juce::uint16 slot);

    //==============================================================================
    void XsetDevicePhysicalID (juce::uint64 id) noexcept     { deviceID = id; }
    juce::uint64 XgetDevicePhysicalID() const noexcept       { return deviceID; }

    /** Slots in use: 200 after construction, the family's count after
        XinitializePresetHeader. */
    juce::uint32 XgetPresetCount() const noexcept            { return presetCount; }

    /** The logical bytes of each slot's buffer. */
    juce::uint32 XgetBufferSize() const noexcept             { return bufferSize; }

    /** The largest filled size a slot takes: values (older family) or bytes of
        value text (newer family). */
    juce::int32 XgetMaxDataSize() const noexcept             { return maxDataSize; }

    /** The slot's filled size as stored (values or bytes of value text); 0 for
        an invalid slot. */
    juce::int32 XgetDataSize (juce::uint16 slot) const noexcept;

    /** True when the slot holds a buffer, present or not. */
    bool XhasBuffer (juce::uint16 slot) const noexcept;

    /** Memory held by all slot buffers, in bytes. */
    size_t XgetMaterialisedSize() const noexcept;

protected:
    /** bufferSize: logical bytes per slot; materialisedOnCreate: bytes a new
        buffer holds at once; maxData: the largest filled size. */
    XDSPKavrelPreset (juce::uint32 bufferSize, size_t materialisedOnCreate, juce::int32 maxData);

    /** Writes the family's header into a freshly enabled slot. */
    virtual void xwritePresetHeader (juce::uint16 slot, XPresetSlotBuffer& buffer,
                                     const juce::String& name, bool noMute) = 0;

    /** The family's presence rule for a slot that has a buffer. */
    virtual bool xisPresent (juce::uint16 slot, const XPresetSlotBuffer& buffer) const = 0;

    bool xisValidSlot (juce::uint16 slot) const noexcept     { return slot < presetCount; }

    /** The slot's buffer or null; the slot must be valid. */
    XPresetSlotBuffer* xgetBuffer (juce::uint16 slot) const noexcept { return slots[slot].buffer.get(); }

    /** The slot's buffer, created (all 0xFF) when missing; the slot must be valid. */
    XPresetSlotBuffer& xgetOrCreateBuffer (juce::uint16 slot);

    /** Replaces the slot's buffer; the slot must be valid. */
    void xsetBuffer (juce::uint16 slot, std::unique_ptr<XPresetSlotBuffer> buffer);

    /** A new buffer of the family's size, all 0xFF. */
    std::unique_ptr<XPresetSlotBuffer> xcreateBuffer() const;

    juce::int32& xfilledSize (juce::uint16 slot) noexcept    { return slots[slot].filledSize; }
    /** The hash of the slot's length bytes with its field of fieldSize bytes
        at fieldOffset read blank, stored as the slot's hash and written into
        that field (its text, then fill bytes), each only when it changes: a
        push sending the same image on another thread sees the same bytes
        throughout. An empty slot (null bytes) stores and returns no hash. */
    juce::String xhashIntoField (juce::uint16 slot, juce::uint8* bytes, juce::uint32 length, int fieldOffset, int fieldSize);

    /** Logs caller + ": Invalid preset ID:" + slot. */
    static void xlogInvalidSlot (const char* caller, juce::uint16 slot);

    /** Held while a slot's hash is made or read: one image goes to many
        devices, each push on a thread of its own. */
    mutable std::recursive_mutex hashLock;
    juce::uint64 deviceID = 0;
    juce::uint32 presetCount = C_maxPresetCount;
    juce::uint32 bufferSize;
    size_t materialisedOnCreate;
    juce::int32 maxDataSize;

private:
    struct Slot
    {
        juce::String hash;
        std::unique_ptr<XPresetSlotBuffer> buffer;
        juce::int32 filledSize = 0;
    };

    std::array<Slot, C_maxPresetCount> slots;

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrelPreset)
};
