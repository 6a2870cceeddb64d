#pragma once

#include <juce_core/juce_core.h>

class XDSPKavrelParameterID;

//==============================================================================
/**
    The control table of a second-family mini panel: one 64-byte entry per
    control, written back to back from offset 0, up to 240 entries.

    Entry layout (numbers big-endian):
    | offset | size | content |
    |---|---|---|
    | 0  | 8  | device physical id of the parameter's device |
    | 8  | 2  | module perm id |
    | 10 | 1  | module type |
    | 11 | 8  | module definition name, zero-padded, not terminated when 8 bytes long |
    | 19 | 1  | channel |
    | 20 | 1  | aux |
    | 21 | 1  | parameter number |
    | 22 | 16 | maximum, minimum, step and a fourth control value, signed 32-bit each |
    | 38 | 2  | two control setting bytes |
    | 40 | 24 | 0xFF |

    The table is sent, hashed and cached as its filled bytes padded with the
    table's 0xFF bytes up to the next multiple of 1024 (0 stays 0).

    The mini-panel compile calls XresetTable, then XaddEntry per control,
    XgenerateHash; the push sends the padded bytes and calls XwriteToCacheFile.
    A proxy loads its table with XloadFromCacheFile (or XloadFromMemoryBuffer
    when it reads the table back from the device) and hashes it.

    Filled by one thread, then shared by counted reference; no locks.
*/
class XOstrevinMiniPanelConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOstrevinMiniPanelConfig>;

    /** One control of the table. */
    struct Entry
    {
        juce::uint64 devicePhysicalID = 0;
        juce::uint16 modulePermID = 0;
        juce::uint8 moduleType = 0;
        juce::String moduleDefinitionName;      ///< its first 8 UTF-8 bytes are stored
        juce::uint8 channel = 0;
        juce::uint8 aux = 0;
        juce::uint8 parameterNumber = 0;
        juce::int32 maximum = 0;
        juce::int32 minimum = 0;
        juce::int32 step = 0;
        juce::int32 controlValue = 0;           ///< the fourth control value
        juce::uint8 controlSetting[2] {};
    };

    XOstrevinMiniPanelConfig();
    ~XOstrevinMiniPanelConfig() override;

    //==============================================================================
    void XsetDeviceID (juce::uint64 newDeviceID) noexcept   { deviceID = newDeviceID; }

    /** Refills the table with 0xFF and sets write position and filled size to 0. */
    void XresetTable() noexcept;

    /** Writes entry at the write position and advances write position and
        filled size by 64. False, logged, with nothing written, when the table
        holds 240 entries already. */
    bool XaddEntry (const Entry& entry);

    /** Writes an entry of 64 bytes 0xFF (a control bound to nothing) and
        advances like XaddEntry; false, logged, when the table is full. */
    bool XaddBlankEntry();

    /** An entry addressing the parameter: device physical id, module perm id,
        module type, module definition name, channel, aux and parameter number
        from the identifier; the control values are left 0. */
    static Entry XentryForParameter (XDSPKavrelParameterID& parameter);

    /** The 64 bytes of entry at destination. */
    static void XencodeEntry (const Entry& entry, juce::uint8* destination) noexcept;

    //==============================================================================
    /** MD5 of the first XgetPaddedSize() bytes as 32 lower-case hex digits;
        stored and returned. */
    juce::String XgenerateHash();

    /** Writes the first XgetPaddedSize() bytes to "<device id>_MiniPanel.dat" in
        the data folder through a temporary file. False, logged, for device id 0
        or when the file cannot be written. */
    bool XwriteToCacheFile();

    /** Reads the cache file to the start of the table; filled size = the file's
        length. False, logged, for device id 0, a missing or unreadable file, a
        short read (the table stays as it was) or a file above 15360 bytes
        ("cache file size too large"; filled size becomes 0). The write position
        is not changed and the hash is not computed here. */
    bool XloadFromCacheFile();

    /** Takes the table as read back from the device: length bytes to the start
        of the table, write position and filled size = length. False, logged,
        with nothing changed, for a length above 15360 or null data. */
    bool XloadFromMemoryBuffer (const void* data, juce::uint32 length);

    //==============================================================================
    /** The filled size rounded up to a multiple of 1024: what is sent, hashed and cached. */
    juce::uint32 XgetPaddedSize() const noexcept;

    juce::uint64 XgetDeviceID() const noexcept          { return deviceID; }
    const juce::String& XgetHash() const noexcept       { return hash; }
    const juce::uint8* XgetData() const noexcept        { return data; }
    juce::uint32 XgetWritePosition() const noexcept     { return writePosition; }
    juce::uint32 XgetFilledSize() const noexcept        { return filledSize; }

    //==============================================================================
    static constexpr juce::uint32 C_tableSize = 0x3C00;    ///< 15360 bytes
    static constexpr juce::uint32 C_entrySize = 64;
    static constexpr juce::uint32 C_maxEntries = C_tableSize / C_entrySize;
    static constexpr juce::uint32 C_blockSize = 1024;      ///< the unit of the padded size

private:
    juce::uint64 deviceID = 0;
    juce::String hash;
    juce::uint8 data[C_tableSize];
    juce::uint32 writePosition = 0;
    juce::uint32 filledSize = 0;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinMiniPanelConfig)
};
