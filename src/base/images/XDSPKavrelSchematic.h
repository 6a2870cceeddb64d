#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The copy of the schematic that a processor keeps, so that the design can be
    read back from the device: the bytes of the saved schematic file, with the
    identity the push hands over beside it (project id, power-on preset, the
    project's group ids).

    The device compile saves the schematic to a temporary file, sizes the buffer
    with XcreateSchematicBuffer, reads the file into it and calls XgenerateHash;
    the push sends it and on success calls XwriteToCacheFile. A proxy loads its
    own copy with XloadFromCacheFile and hashes it.

    Filled by one thread, then shared by counted reference; no locks.
*/
class XDSPKavrelSchematic : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKavrelSchematic>;

    XDSPKavrelSchematic();
    ~XDSPKavrelSchematic() override;

    //==============================================================================
    /** Stores the device id, the project id (empty for console devices) and the
        power-on preset. */
    void XsetDeviceID (juce::uint64 deviceID, const juce::String& projectID, juce::uint16 powerOnPreset);

    /** Copies the project's group ids; the push sends at most the first 256. */
    void XsetProjectGroupID (const juce::Array<juce::int64>& groupIDs);

    /** Replaces the buffer by an uninitialised one of size bytes, stores the
        size and returns the buffer for the caller to fill (null for size 0). */
    juce::uint8* XcreateSchematicBuffer (juce::uint32 size);

    /** MD5 of the buffer's bytes as 32 lower-case hex digits; stored and returned. */
    juce::String XgenerateHash();

    /** Writes the buffer to "<device id>_Schematic.xml" in the data folder
        through a temporary file. False, logged, for device id 0 or a failed write. */
    bool XwriteToCacheFile();

    /** Reads the cache file into a new buffer of the file's length. False,
        logged, for device id 0, a missing or unreadable file or a short read;
        the image then stays as it was. The hash is not recomputed. */
    bool XloadFromCacheFile();

    //==============================================================================
    juce::uint64 XgetDeviceID() const noexcept                          { return deviceID; }
    const juce::String& XgetProjectID() const noexcept                  { return projectID; }
    juce::uint16 XgetPowerOnPreset() const noexcept                     { return powerOnPreset; }
    const juce::Array<juce::int64>& XgetProjectGroupID() const noexcept { return projectGroupIDs; }
    const juce::String& XgetHash() const noexcept                       { return hash; }
    juce::uint32 XgetBufferSize() const noexcept                        { return bufferSize; }
    const juce::uint8* XgetBuffer() const noexcept                      { return buffer.get(); }

    //==============================================================================
    /** Key names of the module list a Halvercott DSP device reports as JSON. */
    static const juce::String C_modNameTag;      ///< "mod_name"
    static const juce::String C_classIDTag;      ///< "classID"
    static const juce::String C_IDTag;           ///< "ID"
    static const juce::String C_ctrlListTag;     ///< "ctrlList"
    static const juce::String C_ctrlNameTag;     ///< "ctrl_name"
    static const juce::String C_ctrlHandleTag;   ///< "handle"
    static const juce::String C_ctrlMaskTag;     ///< "mask"
    static const juce::String C_ctrlSizeTag;     ///< "size"

    static constexpr juce::uint16 C_defaultPowerOnPreset = 1000;

private:
    juce::uint64 deviceID = 0;
    juce::String projectID;
    juce::uint16 powerOnPreset = C_defaultPowerOnPreset;
    juce::Array<juce::int64> projectGroupIDs;
    juce::String hash;
    juce::uint32 bufferSize = 0;
    juce::HeapBlock<juce::uint8> buffer;

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrelSchematic)
};
