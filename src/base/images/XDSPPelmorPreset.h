#pragma once

#include "XDSPKavrelPreset.h"

class XDSPKavrelParameterID;

//==============================================================================
/**
    The presets of a newer-family (Pelmor) processor: 200 slots, each an 80-byte
    header followed by up to 1048576 bytes of value text; only the header and
    the text written so far are sent, hashed and cached.

    Slot header (numbers big-endian):
      0..1     slot number
      2..5     length of the value text in bytes
      6        no-mute flag: 0xFF set, 0x00 clear
      7..38    name, UTF-8, zero-padded, not terminated at 32 bytes
      39..70   the slot's hash text
      71..79   0xFF

    Value text: "target:value" entries, each closed by a carriage return that
    becomes ";" when the next entry follows (the numeric entries of the
    netlist's parameter section). The hash is the MD5 of the header and the
    text with the hash field blanked to 0xFF.

    The cache file holds the header and text of every slot that holds text,
    back to back.
*/
class XDSPPelmorPreset : public XDSPKavrelPreset
{
public:
    XDSPPelmorPreset();
    ~XDSPPelmorPreset() override;

    //==============================================================================
    /** Sets 200 slots of 1048656 bytes, then prepares them as the base does. */
    void XinitializePresetHeader (juce::uint64 deviceID) override;

    using XDSPKavrelPreset::XwriteNextPresetValue;

    /** Appends "target:value" to the slot's text and updates the header length.
        False for an invalid slot (logged), a slot without a buffer or an entry
        that does not fit in the 1048576 bytes of text (logged); nothing is
        written then. A "/CTL" or "/D_B" target is written but logged, since
        those targets carry text. */
    bool XwriteNextPresetValue (juce::uint16 slot, const juce::String& target, juce::int32 value) override;

    /** The same with the target as targetLength UTF-8 bytes, for writers that
        build many targets in one buffer. */
    bool XwriteNextPresetValue (juce::uint16 slot, const char* target, size_t targetLength, juce::int32 value);

    /** One entry of XwriteNextPresetValues: its target's bytes and its value. */
    struct XTargetValue
    {
        const char* target = nullptr;
        size_t targetLength = 0;
        juce::int32 value = 0;
    };

    /** XwriteNextPresetValue for each of count entries in turn, the slot's
        bytes made ready once for all of them: a compile writes a module's
        values to a slot one after the other. Stops with false where the
        single writes would: the entries before stay written. */
    bool XwriteNextPresetValues (juce::uint16 slot, const XTargetValue* entries, size_t count);

    juce::String XgenerateHash (juce::uint16 slot) override;
    juce::String XgetPresetName (juce::uint16 slot) override;

    /** The filled size plus the 80 header bytes. */
    juce::uint32 xgetFilledSize (juce::uint16 slot) override;

    bool XwriteToCacheFile() override;

    /** Reads header after header: a header whose slot is below the preset count
        and whose length fits is followed by its text and replaces that slot,
        which is then hashed; any other header is skipped alone (80 bytes). The
        end of the file ends the read. A file cut inside a header or a text is
        refused (logged) and leaves every slot as it was. */
    bool XloadFromCacheFile() override;

    /** Reads the entry at position of the slot's value text into id (device id
        and the fields decoded from the target; the id must be of DSP type 1)
        and value (the data read as C atoi does), and moves position to the
        next entry. False for an invalid slot or position (logged), an empty
        slot, the end of the text and a target that does not decode (logged). */
    bool XobtainParamIDAndDateFromBuffer (juce::uint16 slot, juce::uint32& position,
                                          XDSPKavrelParameterID& id, juce::int32& value);

    //==============================================================================
    static constexpr juce::uint32 C_headerSize = 80;
    static constexpr juce::uint32 C_valueTextCapacity = 1048576;  ///< 0x100000
    static constexpr juce::uint32 C_presetBufferSize = C_headerSize + C_valueTextCapacity;

    static constexpr int C_slotOffset = 0;
    static constexpr int C_lengthOffset = 2;
    static constexpr int C_noMuteOffset = 6;
    static constexpr int C_nameOffset = 7;
    static constexpr int C_nameSize = 32;
    static constexpr int C_hashOffset = 39;
    static constexpr int C_hashSize = 32;

protected:
    void xwritePresetHeader (juce::uint16 slot, XPresetSlotBuffer& buffer,
                             const juce::String& name, bool noMute) override;
    bool xisPresent (juce::uint16 slot, const XPresetSlotBuffer& buffer) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPPelmorPreset)
};
