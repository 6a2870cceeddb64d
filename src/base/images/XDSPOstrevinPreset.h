#pragma once

#include "XDSPKavrelPreset.h"

//==============================================================================
/**
    The presets of an older-family (Ostrevin) processor: 70 slots after
    XinitializePresetHeader, each a fixed buffer of 20992 bytes that is always
    sent whole.

    Slot layout (numbers big-endian):
      0            presence mark: 0x00 present, 0xFF absent
      1..32        name, UTF-8, zero-padded, not terminated at 32 bytes
      33..64       the slot's hash text
      65           no-mute flag: 0xFF set, 0x00 clear
      512 + i      0x00 when value i is set by the preset (i from 0 to 4093)
      4608 + 4 i   value i, signed 32-bit

    The value index i is the parameter index of the netlist's parameter
    columns; the module components append one value per parameter, set or not,
    in that order. The hash is the MD5 of all 20992 bytes with the hash field
    blanked to 0xFF.

    The cache file holds one 20992-byte record per slot below the preset count
    (0xFF throughout for a slot without a buffer).
*/
class XDSPOstrevinPreset : public XDSPKavrelPreset
{
public:
    XDSPOstrevinPreset();
    ~XDSPOstrevinPreset() override;

    //==============================================================================
    /** Sets 70 slots of 20992 bytes, then prepares them as the base does. */
    void XinitializePresetHeader (juce::uint64 deviceID) override;

    using XDSPKavrelPreset::XwriteNextPresetValue;

    /** Marks value number "filled size" as set, stores it and counts it. False
        for an invalid slot, a slot without a buffer (both silently) or a full
        slot (4094 values; logged). */
    bool XwriteNextPresetValue (juce::uint16 slot, juce::int32 value) override;

    /** Counts one value as not set (its bytes stay 0xFF); false as above. */
    bool XwriteNextDisabledPresetValue (juce::uint16 slot) override;

    juce::String XgenerateHash (juce::uint16 slot) override;
    juce::String XgetPresetName (juce::uint16 slot) override;

    /** Always the buffer size: a present slot is sent whole. */
    juce::uint32 xgetFilledSize (juce::uint16 slot) override;

    bool XwriteToCacheFile() override;

    /** Reads one record per slot below the preset count. The file must be a
        whole, non-zero number of 20992-byte records, else it is refused (and
        logged) and the image is left as it was. A record marked present
        becomes the slot's buffer; any other record, and a slot beyond the
        records of the file, leaves the slot without one. Hashes, names and
        filled sizes are not touched. */
    bool XloadFromCacheFile() override;

    /** The value of parameter index of a present slot, when the preset sets it. */
    bool XgetPresetDataValue (juce::uint16 slot, juce::uint32 index, juce::int32& value);

    //==============================================================================
    static constexpr juce::uint32 C_presetBufferSize = 20992;     ///< 0x5200
    static constexpr juce::uint32 C_presetCount = 70;
    static constexpr juce::int32 C_maxValueCount = 4094;          ///< indexes 0 to 4093

    static constexpr int C_presenceOffset = 0;
    static constexpr int C_nameOffset = 1;
    static constexpr int C_nameSize = 32;
    static constexpr int C_hashOffset = 33;
    static constexpr int C_hashSize = 32;
    static constexpr int C_noMuteOffset = 65;
    static constexpr int C_valueMarkOffset = 0x200;
    static constexpr int C_valueOffset = 0x1200;

    static constexpr juce::uint8 C_presentMark = 0x00;
    static constexpr juce::uint8 C_valueSetMark = 0x00;

protected:
    void xwritePresetHeader (juce::uint16 slot, XPresetSlotBuffer& buffer,
                             const juce::String& name, bool noMute) override;
    bool xisPresent (juce::uint16 slot, const XPresetSlotBuffer& buffer) const override;

private:
    /** The next value's index when the slot can take one more value. */
    bool xnextValueIndex (juce::uint16 slot, const char* caller, juce::int32& index);

    JUCE_DECLARE_NON_COPYABLE (XDSPOstrevinPreset)
};
