/*
 * Keeps a multi-core program image in one byte buffer and turns it into a hash, a cache file and
 * lookup maps. The positions of headers, trailers and sections are offsets held in members, and
 * the writers test them against the buffer size before storing a big-endian value. In a compile,
 * words and ids are appended at running positions, then XupdateNetlistSize must run before
 * XgenerateHash because the size trailers lie inside the hashed core area. A load runs the other
 * way: allocate, check the length, copy the bytes, and let XUpdateCacheFromBuffer rebuild the
 * module counts and maps from them.
 */
#include "XDSPKavrelNetlist.h"
#include "XCompiledImage.h"
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <cstring>

const juce::String XDSPKavrelNetlist::C_dumpFileName ("DSP_paramDebug.txt");

namespace
{
    // These strings are built during static initialisation, so static initialisers in other source
    // files cannot rely on them.
    const juce::String dspKavrelNetlistClassName ("XDSPKavrelNetlist");
    const juce::String dspKavrelNetlistWriteCaller ("XDSPKavrelNetlist->XwriteToCacheFile");
    const juce::String dspKavrelNetlistLoadCaller ("XDSPKavrelNetlist->XloadFromCacheFile");
    const juce::String memoryCaller ("XDSPKavrelNetlist->XloadFromMemoryBuffer");
    const juce::String dspKavrelNetlistRemovalMessage ("error removing old netlist File:");
    const juce::String badLengthMessage (": File data less than netlist size or larger than buffer. Invalid netlist file");

    // Distance in bytes between names in the module name section: the name of entry 3 starts at
    // byte 24 of that section.
    constexpr juce::uint32 dspKavrelNetlistModuleNameBytes = 8;

    using CE = XCompiledImage;
}

//==============================================================================
XDSPKavrelNetlist::XDSPKavrelNetlist (juce::uint32 coreBytesToUse)
    : coreBytes (coreBytesToUse)
{
}

XDSPKavrelNetlist::~XDSPKavrelNetlist() = default;

// Only the bytes and totalSize change here; reallocateFor records the core area afterwards.
// HeapBlock::malloc leaves memory uninitialised, so the fill is what gives unwritten bytes a
// defined value and makes the hash repeatable.
void XDSPKavrelNetlist::allocateBuffer (juce::uint32 total)
{
    buffer.free();
    buffer.malloc (total);
    std::memset (buffer.get(), CE::C_fillByte, total);
    totalSize = total;
}

bool XDSPKavrelNetlist::reallocateFor (juce::uint32 area, juce::uint32 total)
{
    // Both sizes must match, because the same total can be split differently between cores and
    // sections. On a match the bytes already in the buffer survive and are not refilled.
    if (buffer != nullptr && coreAreaSize == area && totalSize == total)
        return false;

    allocateBuffer (total);
    coreAreaSize = area;
    return true;
}

void XDSPKavrelNetlist::logInvalidCore (const char* operation, juce::uint32 core)
{
    XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistClassName + "::" + operation + ": Invalid core number :" + juce::String (core));
}

juce::uint8* XDSPKavrelNetlist::headerFor (juce::uint32 core, const char* operation)
{
    // Tested before the range check: with a count of 0 every core number would be out of range and
    // each header setter would log an error.
    if (coreCount == 0)
        return nullptr;

    if (core >= coreCount || core >= (juce::uint32) C_maxCores)
    {
        logInvalidCore (operation, core);
        return nullptr;
    }

    const auto start = coreHeaderPosition[core];

    // The whole 24-byte header has to fit, so that setHeaderField needs no bounds test of its own.
    // The sum is made in 64 bits: in 32 bits, 0xFFFFFFFF + 24 would wrap to 23 and look valid.
    if (buffer == nullptr || start == C_notPlaced || (juce::uint64) start + C_coreHeaderSize > totalSize)
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistClassName + "::" + operation + ": No netlist buffer");
        return nullptr;
    }

    return buffer + start;
}

//==============================================================================
void XDSPKavrelNetlist::XinitializeNetlistHeader (juce::uint64 newDeviceID, juce::uint32 newCoreCount)
{
    // Stored even without a buffer, since both load methods pass this core count to
    // XreAllocateMemory and refuse to work for device id 0.
    deviceID = newDeviceID;
    coreCount = newCoreCount;

    if (buffer == nullptr)
        return;

    // The count comes from the caller and may exceed the position arrays, so each loop over cores
    // also stops at C_maxCores.
    for (juce::uint32 core = 0; core < coreCount && core < (juce::uint32) C_maxCores; ++core)
    {
        const auto start = coreHeaderPosition[core];

        if (start != C_notPlaced && (juce::uint64) start + C_coreHeaderSize <= totalSize)
            std::memset (buffer + start, 0, C_coreHeaderSize);
    }
}

bool XDSPKavrelNetlist::XwriteBinaryDataArray (juce::uint32 core, juce::uint16 word)
{
    if (coreCount == 0)
        return false;

    if (core >= coreCount || core >= (juce::uint32) C_maxCores)
    {
        logInvalidCore ("XwriteBinaryDataArray", core);
        return false;
    }

    const auto start = coreHeaderPosition[core];

    if (buffer == nullptr || start == C_notPlaced)
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistClassName + "::XwriteBinaryDataArray: No netlist buffer");
        return false;
    }

    // The program ends where the core's size trailer begins; past it the word
    // would be overwritten by the trailer or spill into the next core.
    const auto position = (juce::uint32) coreWritePosition[core];
    const auto programEnd = coreBytes - C_coreTrailerSize;

    // With a core of 4096 bytes the program ends at 4092: a word at 4090 still fits, one at 4092
    // is refused. Starting from 24, that leaves room for 2034 words. The second test covers a core
    // placed too close to the end of the buffer.
    if (position + 2 > programEnd || (juce::uint64) start + position + 2 > totalSize)
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistClassName + "::XwriteBinaryDataArray: Core full, word refused. Core :"
                                     + juce::String (core));
        return false;
    }

    CE::XputBigEndian16 (buffer + start + position, word);
    // The position moves only after the word is stored, and it cannot pass the program end, at
    // most 8188 for the larger core size, so 16 bits hold it.
    coreWritePosition[core] = (juce::uint16) (position + 2);
    return true;
}

juce::uint16 XDSPKavrelNetlist::XgetNetlistPos (juce::uint32 core)
{
    // Unlike the header setters, this also logs for a core count of 0. The result 0 is distinct
    // from an empty core, whose position starts at 24.
    if (core >= coreCount || core >= (juce::uint32) C_maxCores)
    {
        logInvalidCore ("XgetNetlistPos", core);
        return 0;
    }

    return coreWritePosition[core];
}

//==============================================================================
void XDSPKavrelNetlist::setHeaderField (juce::uint32 core, const char* operation, juce::uint32 offset,
                                        int width, juce::uint32 value)
{
    auto* h = headerFor (core, operation);

    if (h == nullptr)
        return;

    // Any width other than 4 or 2 stores a single byte. The cast keeps the low 16 bits of a wider
    // value.
    if (width == 4)
        CE::XputBigEndian32 (h + offset, value);
    else if (width == 2)
        CE::XputBigEndian16 (h + offset, (juce::uint16) value);
    else
        h[offset] = (juce::uint8) value;
}

// The offset and width in these calls fix the header layout. Bytes 12, 13 and 22 have no setter
// and keep the zeros from XinitializeNetlistHeader.
void XDSPKavrelNetlist::XsetHeaderNumOfModule (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfModule", 0, 2, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfAudioIOBuffer (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfAudioIOBuffer", 2, 2, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfIOPin (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfIOPin", 4, 2, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfIIR (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfIIR", 6, 2, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfEQ (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfEQ", 8, 2, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfBand (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfBand", 10, 2, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfInterCoreAudioBuffer (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfInterCoreAudioBuffer", 14, 2, value); }
// The only 32-bit field; it fills bytes 16 to 19, right up to the next field at 20.
void XDSPKavrelNetlist::XsetHeaderNumOfFIR (juce::uint32 core, juce::uint32 value) { setHeaderField (core, "XsetHeaderNumOfFIR", 16, 4, value); }
void XDSPKavrelNetlist::XsetHeaderNumOfLogicIOBuffer (juce::uint32 core, juce::uint16 value) { setHeaderField (core, "XsetHeaderNumOfLogicIOBuffer", 20, 2, value); }
void XDSPKavrelNetlist::XsetHeaderSamplingRate (juce::uint32 core, juce::uint8 value) { setHeaderField (core, "XsetHeaderSamplingRate", 23, 1, value); }

//==============================================================================
bool XDSPKavrelNetlist::writeNextModuleID (juce::uint16& fillIndex, juce::uint32 section,
                                           juce::uint16 value, const char* operation)
{
    // The smaller bound wins: 2 cores of 100 modules in a section of 150 entries give 150. While
    // maxModulesPerCore or idSectionEntries is still 0, each write is refused.
    const auto limit = juce::jmin (coreCount * maxModulesPerCore, idSectionEntries);

    // Entry 5 takes bytes 10 and 11, so the section needs 12 bytes inside the buffer; hence the
    // index plus one.
    if (buffer == nullptr || section == C_notPlaced || fillIndex >= limit
         || (juce::uint64) section + 2u * ((juce::uint64) fillIndex + 1) > totalSize)
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistClassName + "::" + operation + ": Module table full or not placed. Index :"
                                     + juce::String (fillIndex));
        return false;
    }

    CE::XputBigEndian16 (buffer + section + 2u * fillIndex, value);
    ++fillIndex;
    return true;
}

// Perm ids and dynamic ids have separate fill indexes, and a load pairs them by index alone.
// Append both ids of a module in the same module order, or the map will link the wrong ones.
bool XDSPKavrelNetlist::XwriteNextPermID (juce::uint16 permID)
{
    return writeNextModuleID (permIDFillIndex, permIDSection, permID, "XwriteNextPermID");
}

bool XDSPKavrelNetlist::XwriteNextDynamicID (juce::uint16 dynamicID)
{
    return writeNextModuleID (dynamicIDFillIndex, dynamicIDSection, dynamicID, "XwriteNextDynamicID");
}

//==============================================================================
void XDSPKavrelNetlist::XupdateNetlistSize()
{
    if (buffer == nullptr)
        return;

    for (juce::uint32 core = 0; core < coreCount && core < (juce::uint32) C_maxCores; ++core)
    {
        const auto trailer = coreTrailerPosition[core];

        // A core without a placed trailer is skipped silently, and the others are still updated.
        if (trailer == C_notPlaced || (juce::uint64) trailer + C_coreTrailerSize > totalSize)
            continue;

        // The stored size includes the header: a core with 10 words holds 24 + 20 = 44, written as
        // 00 2C.
        CE::XputBigEndian16 (buffer + trailer, coreWritePosition[core]);
        buffer[trailer + 2] = 0;
        buffer[trailer + 3] = 0;
    }
}

juce::String XDSPKavrelNetlist::XgenerateHash()
{
    // The stored hash is a snapshot; changes to the core area after this call show only when it is
    // called again.
    hash = CE::XhashText (buffer.get(), buffer == nullptr ? 0 : juce::jmin (coreAreaSize, totalSize));
    return hash;
}

//==============================================================================
bool XDSPKavrelNetlist::XwriteToCacheFile()
{
    // The lower of the two sizes keeps the write inside the allocation.
    return CE::XwriteCacheFile (deviceID, CE::C_netlistSuffix, dspKavrelNetlistWriteCaller, dspKavrelNetlistRemovalMessage,
                                buffer.get(), buffer == nullptr ? 0 : juce::jmin (usedSize, totalSize));
}

bool XDSPKavrelNetlist::XloadFromCacheFile()
{
    juce::File file;
    auto in = CE::XopenCacheFile (deviceID, CE::C_netlistSuffix, dspKavrelNetlistLoadCaller, file);

    if (in == nullptr)
        return false;

    // The length test below relies on the sizes of the allocated layout. Opening the file first
    // means that a missing one leaves the present buffer alone.
    XreAllocateMemory (coreCount);

    const auto length = in->getTotalLength();

    // Compared as signed 64-bit values, so a stream that reports an unknown length as -1 is
    // refused, and a huge length is not truncated into range.
    if (buffer == nullptr || length < (juce::int64) coreAreaSize || length > (juce::int64) totalSize)
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistLoadCaller + badLengthMessage + file.getFullPathName());
        return false;
    }

    // Read aside first, so a file that ends early leaves the image untouched.
    juce::MemoryBlock bytes ((size_t) length);

    if (! CE::XreadExactly (*in, bytes.getData(), (size_t) length))
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistLoadCaller + ": Cannot read " + file.getFullPathName());
        return false;
    }

    if (length > 0)
        std::memcpy (buffer.get(), bytes.getData(), (size_t) length);

    // Makes length the used size, so a later cache write emits as many bytes as were loaded.
    XUpdateCacheFromBuffer ((juce::uint32) length);
    return true;
}

bool XDSPKavrelNetlist::XloadFromMemoryBuffer (const void* data, juce::uint32 length)
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, memoryCaller + ": Cannot load, device ID 0");
        return false;
    }

    XreAllocateMemory (coreCount);

    // Checked after the allocation for the same reason as in the file load. The source is already
    // complete in memory, so no intermediate copy is needed.
    if (buffer == nullptr || data == nullptr || length < coreAreaSize || length > totalSize)
    {
        XLogger::Xlog (XLOG_ERROR, memoryCaller + ": data less than netlist size or larger than buffer.");
        return false;
    }

    if (length > 0)
        std::memcpy (buffer.get(), data, length);

    XUpdateCacheFromBuffer (length);
    return true;
}

//==============================================================================
juce::uint16 XDSPKavrelNetlist::loadedModuleEntries() const noexcept
{
    juce::uint16 total = 0;

    for (juce::uint32 core = 0; core < coreCount && core < (juce::uint32) C_maxCores; ++core)
        total = (juce::uint16) (total + moduleCount[core]);

    // With 2 cores of at most 100 modules, header counts of 150 and 90 add up to 240 and give 200.
    // The sum wraps at 65536, so counts of 65535 and 2 give 1.
    return (juce::uint16) juce::jmin ((juce::uint32) total, (juce::uint32) (juce::uint16) (coreCount * maxModulesPerCore));
}

void XDSPKavrelNetlist::XUpdateCacheFromBuffer (juce::uint32 length)
{
    // A length beyond the buffer would make the cache write read past it.
    usedSize = juce::jmin (length, totalSize);

    // The maps must be emptied first: the loops below keep the first value found for a key, so
    // entries of an earlier load would block the new ones.
    moduleNames.clear();
    dynamicIDs.clear();

    for (auto& count : moduleCount)
        count = 0;

    if (buffer == nullptr)
        return;

    for (juce::uint32 core = 0; core < coreCount && core < (juce::uint32) C_maxCores; ++core)
    {
        const auto start = coreHeaderPosition[core];

        // Two bytes are enough here, because the module count is the first field of the header.
        if (start != C_notPlaced && (juce::uint64) start + 2 <= totalSize)
            moduleCount[core] = CE::XgetBigEndian16 (buffer + start);
    }

    // Without both id sections the maps stay empty, but the module counts read above remain valid.
    if (permIDSection == C_notPlaced || dynamicIDSection == C_notPlaced)
        return;

    // The device lists three entries beyond the header's module count; the
    // walk takes them too, but never reads past the end of the id sections.
    const auto entries = juce::jmin ((juce::uint32) loadedModuleEntries() + 3, idSectionEntries);

    for (juce::uint32 j = 0; j < entries; ++j)
    {
        // Perm ids are keyed as signed 16-bit values, as the lookups expect: 40000 becomes -25536,
        // and an entry still holding the 0xFF fill becomes -1.
        const auto key = (juce::int16) CE::XgetBigEndian16 (buffer + permIDSection + 2 * j);

        // When a perm id occurs twice, the first entry counts.
        if (! dynamicIDs.contains (key))
            dynamicIDs.set (key, CE::XgetBigEndian16 (buffer + dynamicIDSection + 2 * j));
    }

    if (moduleNameSection == C_notPlaced)
        return;

    // Names share the index of the perm ids, so entry j of both sections describes the same
    // module.
    for (juce::uint32 j = 0; j < entries; ++j)
    {
        const auto key = (juce::int16) CE::XgetBigEndian16 (buffer + permIDSection + 2 * j);

        if (! moduleNames.contains (key))
            moduleNames.set (key, XUtility::XcreateStringFromCharArray (
                                      reinterpret_cast<const char*> (buffer + moduleNameSection + dspKavrelNetlistModuleNameBytes * j),
                                      (int) dspKavrelNetlistModuleNameBytes));
    }
}

//==============================================================================
juce::uint16 XDSPKavrelNetlist::XgetModuleCount (juce::uint32 core) const noexcept
{
    // Checked against the array size rather than the core count; a core beyond the count reads 0
    // because each load clears all slots first.
    return core < (juce::uint32) C_maxCores ? moduleCount[core] : (juce::uint16) 0;
}

bool XDSPKavrelNetlist::XgetDynamicID (juce::int16 permID, juce::uint16& dynamicID) const
{
    // HashMap returns a default value for a missing key, which would look like a real id of 0;
    // this test tells them apart. On false, dynamicID is left unchanged.
    if (! dynamicIDs.contains (permID))
        return false;

    dynamicID = dynamicIDs[permID];
    return true;
}

juce::String XDSPKavrelNetlist::XgetModuleName (juce::int16 permID) const
{
    return moduleNames.contains (permID) ? moduleNames[permID] : juce::String();
}

//==============================================================================
void XDSPKavrelNetlist::appendHexLines (juce::MemoryOutputStream& out, const juce::uint8* data, juce::uint32 size,
                                        const std::function<void (juce::MemoryOutputStream&, const juce::uint8*)>& extra)
{
    char line[128];

    // Only full rows are written: for a size of 40 there are rows at 0 and 16, and the last 8
    // bytes are left out.
    for (juce::uint32 offset = 0; offset + 16 <= size; offset += 16)
    {
        const auto* b = data + offset;
        std::snprintf (line, sizeof (line),
                       "%06d: %02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x ",
                       (int) offset, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                       b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        out.write (line, std::strlen (line));

        // Calling an empty std::function would throw, so the tail is optional. It receives the
        // start of the current 16-byte row.
        if (extra != nullptr)
            extra (out, b);

        out.write ("\n", 1);
    }
}

bool XDSPKavrelNetlist::writeDumpFile (const juce::MemoryBlock& text)
{
    // The data folder comes from the settings singleton, which must be initialised before it is
    // asked for a path.
    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();

    const auto file = XSystemSetting::C_Singleton.XgetDataFile (C_dumpFileName);

    juce::MemoryOutputStream converted (text.getSize() + text.getSize() / 8);
    const auto* bytes = static_cast<const char*> (text.getData());

    // Each line feed gets its own carriage return, so the text must use bare line feeds; an
    // existing "\r\n" would turn into "\r\r\n".
    for (size_t i = 0; i < text.getSize(); ++i)
    {
        if (bytes[i] == '\n')
            converted.write ("\r\n", 2);
        else
            converted.writeByte (bytes[i]);
    }

    file.deleteFile();

    if (! file.replaceWithData (converted.getData(), converted.getDataSize()))
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelNetlistClassName + "::XdumpParamSection: Cannot write " + file.getFullPathName());
        return false;
    }

    return true;
}
