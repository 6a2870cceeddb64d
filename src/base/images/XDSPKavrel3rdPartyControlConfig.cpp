/*
 * Builds a binary table of control records: a count field, then records of one fixed size, in a
 * buffer whose size never follows the number of records. To append, a derived class asks for the
 * next free record, writes its own target fields and then has the common fields written, which
 * raises the count as the last step. The count lives only in the buffer and decides where the next
 * record goes. Hash and cache file take the whole buffer, so unused bytes matter to both.
 */
#include "XDSPKavrel3rdPartyControlConfig.h"
#include "XCompiledImage.h"
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <algorithm>

// countFieldSize does two jobs: it selects the width of the count and is the offset of the first
// record.
XDSPKavrel3rdPartyControlConfig::XDSPKavrel3rdPartyControlConfig (juce::uint32 maxRecordCount, juce::uint32 bufferSize,
                                                                  juce::uint32 countFieldSize, juce::uint32 recordBytes)
    : maxRecords (maxRecordCount),
      buffer (bufferSize, XCompiledImage::C_fillByte),
      countSize (countFieldSize),
      recordSize (recordBytes)
{
    // xnextRecord checks only the number of records, so the room for maxRecords of them has to be
    // guaranteed here. jassert tests this in debug builds only.
    jassert (countSize + (size_t) maxRecords * recordSize <= buffer.size());
    // The fill bytes would read as a count of 255 or 65535, so the count must be set before the
    // first record is added.
    xsetNumOfConfig (0);
}

XDSPKavrel3rdPartyControlConfig::~XDSPKavrel3rdPartyControlConfig() = default;

//==============================================================================
void XDSPKavrel3rdPartyControlConfig::XinitializeBuffer()
{
    // The records are overwritten as well as the count, so that bytes of an earlier table cannot
    // affect the hash of the next one. deviceID is kept.
    std::fill (buffer.begin(), buffer.end(), XCompiledImage::C_fillByte);
    xsetNumOfConfig (0);
}

juce::uint32 XDSPKavrel3rdPartyControlConfig::XgetNumOfConfig()
{
    // Any countSize other than 1 means a 16-bit big-endian count in the first two bytes.
    return countSize == 1 ? buffer[0] : XCompiledImage::XgetBigEndian16 (buffer.data());
}

void XDSPKavrel3rdPartyControlConfig::xsetNumOfConfig (juce::uint32 count) noexcept
{
    // The casts keep only the low bits: 256 in a one-byte count would be stored as 0. maxRecords
    // therefore has to stay within 255 for one byte and 65535 for two.
    if (countSize == 1)
        buffer[0] = (juce::uint8) count;
    else
        XCompiledImage::XputBigEndian16 (buffer.data(), (juce::uint16) count);
}

juce::String XDSPKavrel3rdPartyControlConfig::XgenerateHash() const
{
    return XCompiledImage::XhashText (buffer.data(), buffer.size());
}

bool XDSPKavrel3rdPartyControlConfig::XwriteToCacheFile() const
{
    return XCompiledImage::XwriteCacheFile (deviceID, XCompiledImage::C_3rdPartySuffix,
                                            "XDSPKavrel3rdPartyControlConfig->XwriteToCacheFile",
                                            "error removing old 3rd Party Config File:",
                                            buffer.data(), buffer.size());
}

//==============================================================================
juce::uint8* XDSPKavrel3rdPartyControlConfig::xnextRecord (const char* caller)
{
    // Nothing is reserved here. Until xwriteCommonFields raises the count, another call returns
    // the same record.
    const auto count = XgetNumOfConfig();

    if (count >= maxRecords)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": reached max number of 3rd Party control config :"
                                     + juce::String (maxRecords));
        return nullptr;
    }

    // With a two-byte count and records of 100 bytes, a count of 3 gives offset 2 + 3 * 100 = 302,
    // the fourth record.
    return buffer.data() + countSize + (size_t) count * recordSize;
}

void XDSPKavrel3rdPartyControlConfig::xwriteCommonFields (juce::uint8* record, const juce::String& controlName,
                                                          juce::uint8 flags, juce::uint8 stringType, juce::uint8 decimals,
                                                          juce::int32 scale, juce::int32 minimum, juce::int32 maximum)
{
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (record), C_nameSize, controlName);
    record[C_flagsOffset] = flags;
    record[C_stringTypeOffset] = stringType;
    record[C_decimalsOffset] = decimals;
    // The cast keeps the bit pattern of negative values: a scale, minimum or maximum of -10 is
    // stored as FF FF FF F6.
    XCompiledImage::XputBigEndian32 (record + C_scaleOffset, (juce::uint32) scale);
    XCompiledImage::XputBigEndian32 (record + C_minimumOffset, (juce::uint32) minimum);
    XCompiledImage::XputBigEndian32 (record + C_maximumOffset, (juce::uint32) maximum);
    // This makes the record part of the table, so it must happen exactly once for each record
    // obtained from xnextRecord.
    xsetNumOfConfig (XgetNumOfConfig() + 1);
}

//==============================================================================
juce::uint8 XDSPKavrel3rdPartyControlConfig::XcomputeControlFlags (bool toggle, bool increment,
                                                                    juce::uint8 thirdType, juce::uint8 modType) noexcept
{
    // Bit 0 is toggle, bit 1 increment, thirdType starts at bit 2, and bit 4 is set for any
    // modType but 1. Toggle with thirdType 2 and modType 3 gives 1 + 8 + 16 = 25. The parts stay
    // apart only for a thirdType from 0 to 3, since 4 * 4 already reaches bit 4.
    return (juce::uint8) ((toggle ? 1 : 0) + (increment ? 2 : 0) + thirdType * 4 + (modType != 1 ? 16 : 0));
}

juce::int32 XDSPKavrel3rdPartyControlConfig::XcomputeScale (juce::uint16 precision) noexcept
{
    // Unsigned, so that an absurd precision wraps instead of overflowing.
    juce::uint32 scale = 1;

    // Gives 10 to the power of precision: 3 gives 1000, and 9 is the largest that fits the signed
    // result. After 32 rounds the product is a multiple of 2 to the 32nd and wraps to 0, where it
    // would stay, so the loop stops there even for a precision of 65535.
    for (juce::uint32 i = 0; i < precision && scale != 0; ++i)
        scale *= 10;

    return (juce::int32) scale;
}

juce::String XDSPKavrel3rdPartyControlConfig::XcomputeProtocolTarget (int valueType, const juce::String& moduleDefinitionName,
                                                                       juce::uint16 modulePermID, juce::uint8 modType,
                                                                       juce::uint8 channel, juce::uint8 aux, juce::uint8 param)
{
    // Any valueType other than 0 selects the binary command.
    return XDSPKavrelParameterID::XgenerateProtocolTargetString (valueType != 0 ? XPELMOR_PROCESS_DSP_BINARY : XPELMOR_PROCESS_DSP,
                                                                 moduleDefinitionName, modulePermID, modType,
                                                                 channel, aux, param);
}

//==============================================================================
XDSPOstrevin3rdPartyControlConfig::XDSPOstrevin3rdPartyControlConfig()
    : XDSPKavrel3rdPartyControlConfig (C_maxRecords, C_bufferSize, C_firstRecordOffset, C_recordSize)
{
}

bool XDSPOstrevin3rdPartyControlConfig::XwriteOstrevinNextConfigValue (const juce::String& controlName, juce::uint8 flags,
                                                                       juce::uint8 stringType, juce::uint8 decimals,
                                                                       juce::int32 scale, juce::int32 minimum, juce::int32 maximum,
                                                                       juce::uint32 modulePermID, juce::uint32 channel,
                                                                       juce::uint32 aux, juce::uint32 param)
{
    auto* record = xnextRecord ("XDSPOstrevin3rdPartyControlConfig->XwriteOstrevinNextConfigValue");

    // The table is full and xnextRecord has logged it; the buffer is unchanged.
    if (record == nullptr)
        return false;

    // Here the target is four 32-bit numbers, where the Pelmor layout holds it as text. They go in
    // before the common fields, so the count covers only a complete record.
    XCompiledImage::XputBigEndian32 (record + C_modulePermIDOffset, modulePermID);
    XCompiledImage::XputBigEndian32 (record + C_channelOffset, channel);
    XCompiledImage::XputBigEndian32 (record + C_auxOffset, aux);
    XCompiledImage::XputBigEndian32 (record + C_paramOffset, param);
    xwriteCommonFields (record, controlName, flags, stringType, decimals, scale, minimum, maximum);
    return true;
}

//==============================================================================
XDSPPelmor3rdPartyControlConfig::XDSPPelmor3rdPartyControlConfig()
    : XDSPKavrel3rdPartyControlConfig (C_maxRecords, C_bufferSize, C_firstRecordOffset, C_recordSize)
{
}

bool XDSPPelmor3rdPartyControlConfig::XwritePelmorNextConfigValue (const juce::String& controlName, juce::uint8 flags,
                                                                   juce::uint8 stringType, juce::uint8 decimals,
                                                                   juce::int32 scale, juce::int32 minimum, juce::int32 maximum,
                                                                   const juce::String& target)
{
    auto* record = xnextRecord ("XDSPPelmor3rdPartyControlConfig->XwritePelmorNextConfigValue");

    if (record == nullptr)
        return false;

    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (record + C_targetOffset), C_targetSize, target);
    // Sets the rest of the record to the fill byte whatever it held before, so that the hash
    // depends on the record's contents alone.
    std::fill (record + C_padOffset, record + C_recordSize, XCompiledImage::C_fillByte);
    xwriteCommonFields (record, controlName, flags, stringType, decimals, scale, minimum, maximum);
    return true;
}
