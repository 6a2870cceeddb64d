#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The compiled program of one of the maker's processors: per DSP core a
    program of big-endian 16-bit words, beside the cores the sections that tell
    the processor and the application which module and parameter sits where.

    Core layout (core size S: 4096 Ostrevin, 8192 Pelmor):
    - bytes 0 to 23: the core header (module count, buffer counts, sampling rate);
    - from 24: the program words, appended by XwriteBinaryDataArray;
    - S - 4, S - 3: the size trailer, bytes used in the core (big-endian);
    - S - 2, S - 1: 0.

    A fresh buffer is all 0xFF. The hash covers the cores only.

    Lifecycle: construct, XinitializeNetlistHeader, module components append
    words and fill the sections, the compile sets the core headers,
    XupdateNetlistSize, XgenerateHash, XwriteToCacheFile after the push. A device
    proxy instead calls XinitializeNetlistHeader with the device's core count,
    then XloadFromCacheFile (or XloadFromMemoryBuffer) and XgenerateHash.

    Every write stays inside the area it belongs to: program words never reach a
    core's size trailer or the next core, section entries never leave their
    section. A write that does not fit is refused with a log line and false, and
    the compile that asked for it fails.

    Filled by one thread (the compile), then shared by counted reference; no
    operation locks.
*/
class XDSPKavrelNetlist : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKavrelNetlist>;

    ~XDSPKavrelNetlist() override;

    //==============================================================================
    /** Stores the device id and core count and zeroes the 24 header bytes of
        each core that the buffer holds. The families override it to place the
        buffer and the sections. */
    virtual void XinitializeNetlistHeader (juce::uint64 deviceID, juce::uint32 coreCount);

    /** Allocates the family's buffer for coreCount cores, all 0xFF; nothing
        happens when the buffer already has that layout. */
    virtual void XreAllocateMemory (juce::uint32 coreCount) = 0;

    /** Writes every core's write position into its size trailer. */
    virtual void XupdateNetlistSize();

    /** After a load: used size = length, module counts from the core headers,
        and the perm id to dynamic id (Ostrevin also module name) maps. */
    virtual void XUpdateCacheFromBuffer (juce::uint32 length);

    /** Writes the sections as hex lines to "DSP_paramDebug.txt" in the data
        folder, a debug aid for the "LOG_DSP_DEBUG" setting. */
    virtual void XdumpParamSection() = 0;

    //==============================================================================
    /** Appends one big-endian word to the core's program.

        False without a message for a core count of 0; false with a log line for
        an invalid core, an image without buffer, or a word that would reach the
        core's size trailer (the words written so far stay, the position does
        not move).
    */
    bool XwriteBinaryDataArray (juce::uint32 core, juce::uint16 word);

    /** The core's write position (header included); 0 with a log line for an
        invalid core. */
    juce::uint16 XgetNetlistPos (juce::uint32 core);

    /** Core header setters. Nothing with a core count of 0; an invalid core is
        logged ("XDSPKavrelNetlist::<setter>: Invalid core number :<core>"). */
    void XsetHeaderNumOfModule (juce::uint32 core, juce::uint16 value);               ///< offset 0
    void XsetHeaderNumOfAudioIOBuffer (juce::uint32 core, juce::uint16 value);        ///< offset 2
    void XsetHeaderNumOfIOPin (juce::uint32 core, juce::uint16 value);                ///< offset 4
    void XsetHeaderNumOfIIR (juce::uint32 core, juce::uint16 value);                  ///< offset 6
    void XsetHeaderNumOfEQ (juce::uint32 core, juce::uint16 value);                   ///< offset 8
    void XsetHeaderNumOfBand (juce::uint32 core, juce::uint16 value);                 ///< offset 10
    void XsetHeaderNumOfInterCoreAudioBuffer (juce::uint32 core, juce::uint16 value); ///< offset 14
    void XsetHeaderNumOfFIR (juce::uint32 core, juce::uint32 value);                  ///< offset 16, 32-bit
    void XsetHeaderNumOfLogicIOBuffer (juce::uint32 core, juce::uint16 value);        ///< offset 20
    void XsetHeaderSamplingRate (juce::uint32 core, juce::uint8 value);               ///< offset 23, 8-bit

    //==============================================================================
    /** Appends a module's perm id (dynamic id) to the perm id (dynamic id)
        section at its fill index. False, with a log line, when the index has
        reached core count x maximum modules per core or the image has no
        sections. */
    bool XwriteNextPermID (juce::uint16 permID);
    bool XwriteNextDynamicID (juce::uint16 dynamicID);

    //==============================================================================
    /** MD5 of the core area (bytes 0 to core count x core size), 32 lower-case
        hex digits; stored and returned. Sections play no part. */
    juce::String XgenerateHash();

    /** Writes image bytes 0 to used size to "<device id>_Netlist.dat" in the
        data folder, through a temporary file. False (logged) for device id 0 or
        when the file cannot be written. */
    bool XwriteToCacheFile();

    /** Reads the cache file into the image and rebuilds the maps. False, logged,
        for device id 0, a missing or unreadable file, a length below the core
        area or above the total size, or a short read; the image then keeps its
        bytes. The hash is not computed here. */
    bool XloadFromCacheFile();

    /** Loads a factory netlist from memory, length bytes; the same length rule
        as the cache file. False, logged, when nothing was loaded. */
    bool XloadFromMemoryBuffer (const void* data, juce::uint32 length);

    //==============================================================================
    juce::uint64 XgetDeviceID() const noexcept                  { return deviceID; }
    const juce::String& XgetHash() const noexcept               { return hash; }
    const juce::uint8* XgetBuffer() const noexcept              { return buffer.get(); }
    juce::uint32 XgetTotalSize() const noexcept                 { return totalSize; }
    /** The bytes that are sent and cached. */
    juce::uint32 XgetUsedSize() const noexcept                  { return usedSize; }
    juce::uint32 XgetCoreAreaSize() const noexcept              { return coreAreaSize; }
    juce::uint32 XgetCoreCount() const noexcept                 { return coreCount; }
    juce::uint32 XgetMaxModulesPerCore() const noexcept         { return maxModulesPerCore; }

    /** The module count read from a core header by the last load; 0 for an invalid core. */
    juce::uint16 XgetModuleCount (juce::uint32 core) const noexcept;

    /** The dynamic id of a module after a load; false when the perm id is not mapped. */
    bool XgetDynamicID (juce::int16 permID, juce::uint16& dynamicID) const;

    /** The module definition name of a module after a load (Ostrevin); empty when not mapped. */
    juce::String XgetModuleName (juce::int16 permID) const;

    //==============================================================================
    static constexpr int C_maxCores = 2;
    static constexpr juce::uint32 C_coreHeaderSize = 24;
    static constexpr juce::uint32 C_coreTrailerSize = 4;
    static constexpr juce::uint32 C_notPlaced = 0xFFFFFFFF;    ///< a section position not set
    static const juce::String C_dumpFileName;                  ///< "DSP_paramDebug.txt"

protected:
    /** coreBytes is the family's core size: 4096 or 8192. */
    explicit XDSPKavrelNetlist (juce::uint32 coreBytes);

    //==============================================================================
    /** Frees the buffer and allocates total bytes of 0xFF. */
    void allocateBuffer (juce::uint32 total);

    /** Gives the image a buffer of total bytes of 0xFF whose first area bytes
        are the cores, unless it has one of that layout already; true when it
        made a new one. */
    bool reallocateFor (juce::uint32 area, juce::uint32 total);

    /** The bytes of the core's header, or null for an invalid core (logged with
        the operation's name) or an image without buffer. */
    juce::uint8* headerFor (juce::uint32 core, const char* operation);

    /** Writes the low width (1, 2 or 4) bytes of value big-endian at offset
        of the core's header; nothing for a core headerFor refuses. */
    void setHeaderField (juce::uint32 core, const char* operation, juce::uint32 offset, int width, juce::uint32 value);

    /** Logs "XDSPKavrelNetlist::<operation>: Invalid core number :<core>". */
    static void logInvalidCore (const char* operation, juce::uint32 core);

    /** The module entries a load reads back: the sum of the header module
        counts, at most core count x maximum modules, both in 16 bits. */
    juce::uint16 loadedModuleEntries() const noexcept;

    /** Writes text to "DSP_paramDebug.txt" with every "\n" turned into "\r\n". */
    static bool writeDumpFile (const juce::MemoryBlock& text);

    /** Appends "%06d: " and 16 hex bytes per line; extra adds a tail per line
        before its line feed. */
    static void appendHexLines (juce::MemoryOutputStream& out, const juce::uint8* data, juce::uint32 size,
                                const std::function<void (juce::MemoryOutputStream&, const juce::uint8*)>& extra = nullptr);

    //==============================================================================
    juce::uint64 deviceID = 0;
    juce::String hash;
    juce::HeapBlock<juce::uint8> buffer;
    juce::uint32 totalSize = 0;
    juce::uint32 usedSize = 0;
    juce::uint32 coreAreaSize = 0;
    juce::uint32 coreCount = 1;
    juce::uint32 maxModulesPerCore = 0;
    juce::uint32 coreHeaderPosition[C_maxCores] { C_notPlaced, C_notPlaced };
    juce::uint32 coreTrailerPosition[C_maxCores] { C_notPlaced, C_notPlaced };
    juce::uint16 coreWritePosition[C_maxCores] { C_coreHeaderSize, C_coreHeaderSize };
    juce::uint32 actionTriggerSection = C_notPlaced;
    juce::uint32 parameterArea = C_notPlaced;
    juce::uint32 permIDSection = C_notPlaced;
    juce::uint32 dynamicIDSection = C_notPlaced;
    juce::uint16 moduleCount[C_maxCores] {};
    juce::HashMap<juce::int16, juce::String> moduleNames;
    juce::HashMap<juce::int16, juce::uint16> dynamicIDs;
    juce::uint16 permIDFillIndex = 0;
    juce::uint16 dynamicIDFillIndex = 0;

    const juce::uint32 coreBytes;                       ///< size of one core
    juce::uint32 idSectionEntries = 0;                  ///< capacity of the perm id and dynamic id sections
    juce::uint32 moduleNameSection = C_notPlaced;       ///< Ostrevin only

private:
    bool writeNextModuleID (juce::uint16& fillIndex, juce::uint32 section, juce::uint16 value, const char* operation);

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrelNetlist)
};
