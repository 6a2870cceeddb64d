/*
 * Builds the control table in a fixed in-memory array, then hashes it, saves it and loads it back.
 * An entry is encoded into a local 64-byte buffer and copied in at writePosition, which moves on
 * only when the copy succeeded, while filledSize records how far the table counts as filled. Hash
 * and cache file both take XgetPaddedSize() bytes from the start, so they cover the same bytes as
 * long as the table does not change between the two calls. The device id has to be set before the
 * cache file is written or loaded.
 */
#include "XOstrevinMiniPanelConfig.h"
#include "XCompiledImage.h"
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <cstring>

namespace
{
    using CE = XCompiledImage;

    const juce::String ostrevinMiniPanelConfigWriteCaller ("XOstrevinMiniPanelConfig->XwriteToCacheFile");
    const juce::String ostrevinMiniPanelConfigLoadCaller ("XOstrevinMiniPanelConfig->XloadFromCacheFile");
    const juce::String ostrevinMiniPanelConfigRemovalMessage ("error removing old netlist File:");

    // Width of the name field: it takes offsets 11 to 18, which is why the channel follows at 19.
    constexpr int moduleNameSize = 8;
}

XOstrevinMiniPanelConfig::XOstrevinMiniPanelConfig()
{
    XresetTable();
}

XOstrevinMiniPanelConfig::~XOstrevinMiniPanelConfig() = default;

//==============================================================================
void XOstrevinMiniPanelConfig::XresetTable() noexcept
{
    // data is an array member, so sizeof covers all 15360 bytes; as a pointer it would shrink this
    // fill and the bounds given to XwriteBounded.
    std::memset (data, CE::C_fillByte, sizeof (data));
    writePosition = 0;
    filledSize = 0;
}

bool XOstrevinMiniPanelConfig::XaddEntry (const Entry& entry)
{
    juce::uint8 bytes[C_entrySize];
    XencodeEntry (entry, bytes);

    // After 240 entries writePosition is 15360, so the next 64 bytes are refused and both counters
    // keep their values.
    if (! CE::XwriteBounded (data, sizeof (data), writePosition, bytes, sizeof (bytes)))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniPanelConfig->XaddEntry: Mini panel table full, entry dropped: "
                                     + entry.moduleDefinitionName);
        return false;
    }

    writePosition += C_entrySize;
    // filledSize can be ahead of writePosition, since a cache load sets only filledSize. With 1024
    // bytes loaded and writePosition 0, a new entry replaces the first 64 bytes and filledSize
    // stays 1024.
    filledSize = juce::jmax (filledSize, writePosition);
    return true;
}

bool XOstrevinMiniPanelConfig::XaddBlankEntry()
{
    juce::uint8 bytes[C_entrySize];
    std::memset (bytes, 0xFF, sizeof (bytes));

    if (! CE::XwriteBounded (data, sizeof (data), writePosition, bytes, sizeof (bytes)))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniPanelConfig->XaddBlankEntry: Mini panel table full, entry dropped");
        return false;
    }

    // The table already reads 0xFF after a reset, but the advance still matters: with the second
    // of three controls blank, the third lands at offset 128.
    writePosition += C_entrySize;
    filledSize = juce::jmax (filledSize, writePosition);
    return true;
}

XOstrevinMiniPanelConfig::Entry XOstrevinMiniPanelConfig::XentryForParameter (XDSPKavrelParameterID& parameter)
{
    Entry entry;
    entry.devicePhysicalID = parameter.XgetDevicePhysicalID();
    entry.modulePermID = parameter.XgetModulePermID();
    entry.moduleType = parameter.XgetDSPModType();
    entry.moduleDefinitionName = parameter.XgetModuleDefinitionName();
    entry.channel = parameter.XgetDSPChannelID();
    entry.aux = parameter.XgetDSPAuxID();
    entry.parameterNumber = parameter.XgetDSPParamID();
    return entry;
}

void XOstrevinMiniPanelConfig::XencodeEntry (const Entry& entry, juce::uint8* d) noexcept
{
    // Has to come first: the writes below cover offsets 0 to 39, and this fill is what leaves 40
    // to 63 at 0xFF.
    std::memset (d, CE::C_fillByte, C_entrySize);
    CE::XputBigEndian64 (d, entry.devicePhysicalID);
    CE::XputBigEndian16 (d + 8, entry.modulePermID);
    d[10] = entry.moduleType;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (d + 11), moduleNameSize, entry.moduleDefinitionName);
    d[19] = entry.channel;
    d[20] = entry.aux;
    d[21] = entry.parameterNumber;
    // The casts keep the two's complement bits, so -100 is stored as FF FF FF 9C.
    CE::XputBigEndian32 (d + 22, (juce::uint32) entry.maximum);
    CE::XputBigEndian32 (d + 26, (juce::uint32) entry.minimum);
    CE::XputBigEndian32 (d + 30, (juce::uint32) entry.step);
    CE::XputBigEndian32 (d + 34, (juce::uint32) entry.controlValue);
    d[38] = entry.controlSetting[0];
    d[39] = entry.controlSetting[1];
}

//==============================================================================
juce::uint32 XOstrevinMiniPanelConfig::XgetPaddedSize() const noexcept
{
    // 17 entries fill 1088 bytes, leaving a rest of 64 and a padded size of 2048; 16 entries fill
    // exactly 1024 and stay there.
    const auto rest = filledSize % C_blockSize;
    const auto padded = rest == 0 ? filledSize : filledSize + (C_blockSize - rest);
    return juce::jmin (padded, C_tableSize);
}

juce::String XOstrevinMiniPanelConfig::XgenerateHash()
{
    // A snapshot: adding, resetting or loading does not refresh the stored hash, so call this
    // again after any of them.
    hash = CE::XhashText (data, XgetPaddedSize());
    return hash;
}

bool XOstrevinMiniPanelConfig::XwriteToCacheFile()
{
    return CE::XwriteCacheFile (deviceID, CE::C_miniPanelSuffix, ostrevinMiniPanelConfigWriteCaller, ostrevinMiniPanelConfigRemovalMessage,
                                data, XgetPaddedSize());
}

bool XOstrevinMiniPanelConfig::XloadFromCacheFile()
{
    juce::File file;
    auto in = CE::XopenCacheFile (deviceID, CE::C_miniPanelSuffix, ostrevinMiniPanelConfigLoadCaller, file);

    if (in == nullptr)
        return false;

    const auto length = in->getTotalLength();

    // The negative check must precede the casts to size_t below, where -1 would turn into a huge
    // count.
    if (length < 0 || length > (juce::int64) C_tableSize)
    {
        XLogger::Xlog (XLOG_ERROR, ostrevinMiniPanelConfigLoadCaller + ": cache file size too large");
        filledSize = 0;
        return false;
    }

    // Read aside first, so a file that ends early leaves the table as it was.
    juce::uint8 bytes[C_tableSize];

    if (! CE::XreadExactly (*in, bytes, (size_t) length))
    {
        XLogger::Xlog (XLOG_ERROR, ostrevinMiniPanelConfigLoadCaller + ": Cannot read " + file.getFullPathName());
        return false;
    }

    std::memcpy (data, bytes, (size_t) length);
    filledSize = (juce::uint32) length;
    return true;
}

bool XOstrevinMiniPanelConfig::XloadFromMemoryBuffer (const void* source, juce::uint32 length)
{
    // A null source with length 0 is accepted and leaves an empty table.
    if (length > C_tableSize || (source == nullptr && length > 0))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniPanelConfig->XloadFromMemoryBuffer: data larger than the table: "
                                     + juce::String (length));
        return false;
    }

    // memcpy must not be given a null pointer, even for zero bytes.
    if (length > 0)
        std::memcpy (data, source, length);

    // Unlike a cache load this moves writePosition too, so after 128 loaded bytes the next entry
    // goes to offset 128.
    writePosition = length;
    filledSize = length;
    return true;
}
