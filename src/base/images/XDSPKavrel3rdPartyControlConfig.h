#pragma once

#include <juce_core/juce_core.h>

#include <vector>

//==============================================================================
/**
    The 3rd-party control configuration of one processor: a table of named
    controls through which outside systems address module parameters. The
    compile constructs an image, sets the device id and appends one record per
    3rd-party control entry of every module (XDSPOstrevin3rdPartyControlConfig,
    XDSPPelmor3rdPartyControlConfig); the push loads it into the device and, on
    success, writes the "_3rdParty.dat" cache file.

    The image starts with the record count (big-endian, 1 byte for the older
    family, 2 for the newer) followed by fixed-size records; every byte no
    record covers is 0xFF. The hash is the MD5 of the whole buffer.

    The record fields are filled from the DSP parameter definition of the
    entry's parameter; XcomputeControlFlags, XcomputeScale and
    XcomputeProtocolTarget turn the definition's values into them.

    Not thread-safe: filled by the compile thread, then only read.
*/
class XDSPKavrel3rdPartyControlConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKavrel3rdPartyControlConfig>;

    ~XDSPKavrel3rdPartyControlConfig() override;

    //==============================================================================
    /** Empties the table for reuse: all 0xFF, count 0. */
    virtual void XinitializeBuffer();

    /** The record count stored in the image. */
    virtual juce::uint32 XgetNumOfConfig();

    /** The MD5 of the whole buffer as 32 lower-case hexadecimal digits; not stored. */
    juce::String XgenerateHash() const;

    /** Writes the whole buffer to the device's "_3rdParty.dat" cache file. False,
        and logged, for device id 0 or a failed write; the old file then stays. */
    bool XwriteToCacheFile() const;

    //==============================================================================
    const juce::uint8* XgetBuffer() const noexcept          { return buffer.data(); }
    juce::uint32 XgetBufferSize() const noexcept            { return (juce::uint32) buffer.size(); }
    juce::uint32 XgetMaxRecords() const noexcept            { return maxRecords; }

    void XsetDevicePhysicalID (juce::uint64 id) noexcept    { deviceID = id; }
    juce::uint64 XgetDevicePhysicalID() const noexcept      { return deviceID; }

    //==============================================================================
    /** The flag byte of a record: bit 0 the definition's "THIRD_TOGGLE", bit 1
        its "THIRD_INC", bits 2 and up its "THIRD_TYPE", plus 16 when its
        "MODTYPE" is not 1; kept to 8 bits. */
    static juce::uint8 XcomputeControlFlags (bool toggle, bool increment, juce::uint8 thirdType, juce::uint8 modType) noexcept;

    /** 10 to the power of the definition's "PRECISION", in 32 bits with
        wrap-around (1 for precision 0). */
    static juce::int32 XcomputeScale (juce::uint16 precision) noexcept;

    /** The newer family's target of an entry: "/D_B/" when the definition's
        value type ("VT") is not 0, else "/DSP/", followed by the module name and
        the numbers. */
    static juce::String XcomputeProtocolTarget (int valueType, const juce::String& moduleDefinitionName,
                                                juce::uint16 modulePermID, juce::uint8 modType,
                                                juce::uint8 channel, juce::uint8 aux, juce::uint8 param);

    static constexpr int C_nameSize = 33;
    static constexpr int C_flagsOffset = 33;
    static constexpr int C_stringTypeOffset = 34;
    static constexpr int C_decimalsOffset = 35;
    static constexpr int C_scaleOffset = 36;
    static constexpr int C_minimumOffset = 40;
    static constexpr int C_maximumOffset = 44;

protected:
    /** An image of bufferSize bytes for maxRecords records of recordSize bytes
        after a count field of countSize bytes. */
    XDSPKavrel3rdPartyControlConfig (juce::uint32 maxRecords, juce::uint32 bufferSize,
                                     juce::uint32 countSize, juce::uint32 recordSize);

    /** The start of the next record, or null when the table is full (logged with
        caller and the maximum). */
    juce::uint8* xnextRecord (const char* caller);

    /** Writes the fields every record shares (name to maximum) and counts the
        record; record must come from xnextRecord. */
    void xwriteCommonFields (juce::uint8* record, const juce::String& controlName, juce::uint8 flags,
                             juce::uint8 stringType, juce::uint8 decimals, juce::int32 scale,
                             juce::int32 minimum, juce::int32 maximum);

    void xsetNumOfConfig (juce::uint32 count) noexcept;

private:
    juce::uint32 maxRecords;
    std::vector<juce::uint8> buffer;
    juce::uint64 deviceID = 0;
    juce::uint32 countSize;
    juce::uint32 recordSize;

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrel3rdPartyControlConfig)
};

//==============================================================================
/**
    The older family's table: 8192 bytes, a 1-byte count and up to 100 records
    of 64 bytes from offset 1.

    Record (numbers big-endian): 0..32 name (UTF-8, zero-padded, not terminated
    at 33 bytes), 33 flags, 34 string type, 35 decimals, 36 scale, 40 minimum,
    44 maximum, 48 module perm id, 52 channel, 56 aux, 60 parameter number (the
    last four unsigned 32-bit).
*/
class XDSPOstrevin3rdPartyControlConfig : public XDSPKavrel3rdPartyControlConfig
{
public:
    XDSPOstrevin3rdPartyControlConfig();

    /** Appends one record; false, with nothing written, when the table already
        holds 100 (logged). Names longer than 33 bytes are cut. */
    bool XwriteOstrevinNextConfigValue (const juce::String& controlName, juce::uint8 flags, juce::uint8 stringType,
                                        juce::uint8 decimals, juce::int32 scale, juce::int32 minimum, juce::int32 maximum,
                                        juce::uint32 modulePermID, juce::uint32 channel, juce::uint32 aux,
                                        juce::uint32 param);

    static constexpr juce::uint32 C_maxRecords = 100;
    static constexpr juce::uint32 C_bufferSize = 0x2000;
    static constexpr juce::uint32 C_recordSize = 64;
    static constexpr juce::uint32 C_firstRecordOffset = 1;
    static constexpr int C_modulePermIDOffset = 48;
    static constexpr int C_channelOffset = 52;
    static constexpr int C_auxOffset = 56;
    static constexpr int C_paramOffset = 60;
};

//==============================================================================
/**
    The newer family's table: 131072 bytes, a 2-byte big-endian count and up to
    1000 records of 128 bytes from offset 2.

    Record: 0..32 name, 33 flags, 34 string type, 35 decimals, 36 scale,
    40 minimum, 44 maximum (as in the older record), 48..111 the protocol target
    text (zero-padded, not terminated at 64 bytes), 112..127 0xFF.
*/
class XDSPPelmor3rdPartyControlConfig : public XDSPKavrel3rdPartyControlConfig
{
public:
    XDSPPelmor3rdPartyControlConfig();

    /** Appends one record; false, with nothing written, when the table already
        holds 1000 (logged). Names longer than 33 bytes and targets longer than
        64 bytes are cut. */
    bool XwritePelmorNextConfigValue (const juce::String& controlName, juce::uint8 flags, juce::uint8 stringType,
                                      juce::uint8 decimals, juce::int32 scale, juce::int32 minimum, juce::int32 maximum,
                                      const juce::String& target);

    static constexpr juce::uint32 C_maxRecords = 1000;
    static constexpr juce::uint32 C_bufferSize = 0x20000;
    static constexpr juce::uint32 C_recordSize = 128;
    static constexpr juce::uint32 C_firstRecordOffset = 2;
    static constexpr int C_targetOffset = 48;
    static constexpr int C_targetSize = 64;
    static constexpr int C_padOffset = 112;
};
