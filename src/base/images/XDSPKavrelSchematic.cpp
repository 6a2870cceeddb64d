/*
 * Holds one schematic as raw bytes plus identity fields, and leaves hashing and cache file access
 * to XCompiledImage. The device id selects the cache file, so XsetDeviceID comes before a load or
 * a write. Replacing the bytes, by XcreateSchematicBuffer or by a load, leaves the stored hash
 * unchanged until XgenerateHash runs.
 */
#include "XDSPKavrelSchematic.h"
#include "XCompiledImage.h"
#include <base/core/XLogger.h>

const juce::String XDSPKavrelSchematic::C_modNameTag ("mod_name");
const juce::String XDSPKavrelSchematic::C_classIDTag ("classID");
const juce::String XDSPKavrelSchematic::C_IDTag ("ID");
const juce::String XDSPKavrelSchematic::C_ctrlListTag ("ctrlList");
const juce::String XDSPKavrelSchematic::C_ctrlNameTag ("ctrl_name");
const juce::String XDSPKavrelSchematic::C_ctrlHandleTag ("handle");
const juce::String XDSPKavrelSchematic::C_ctrlMaskTag ("mask");
const juce::String XDSPKavrelSchematic::C_ctrlSizeTag ("size");

namespace
{
    using CE = XCompiledImage;

    const juce::String dspKavrelSchematicWriteCaller ("XDSPKavrelSchematic->XwriteToCacheFile");
    const juce::String dspKavrelSchematicLoadCaller ("XDSPKavrelSchematic->XloadFromCacheFile");
    const juce::String dspKavrelSchematicRemovalMessage ("error removing old netlist File:");
}

XDSPKavrelSchematic::XDSPKavrelSchematic() = default;
XDSPKavrelSchematic::~XDSPKavrelSchematic() = default;

void XDSPKavrelSchematic::XsetDeviceID (juce::uint64 newDeviceID, const juce::String& newProjectID,
                                       juce::uint16 newPowerOnPreset)
{
    deviceID = newDeviceID;
    projectID = newProjectID;
    powerOnPreset = newPowerOnPreset;
}

void XDSPKavrelSchematic::XsetProjectGroupID (const juce::Array<juce::int64>& groupIDs)
{
    // XgetProjectGroupID returns a reference to this very array, so its result may be passed back
    // in; the copy is then skipped.
    if (&groupIDs != &projectGroupIDs)
        projectGroupIDs = groupIDs;
}

juce::uint8* XDSPKavrelSchematic::XcreateSchematicBuffer (juce::uint32 size)
{
    // Freed first, so size 0 ends with a null buffer and the old and new blocks are never held
    // together.
    buffer.free();

    if (size > 0)
        buffer.malloc (size);

    bufferSize = size;
    return buffer.get();
}

juce::String XDSPKavrelSchematic::XgenerateHash()
{
    // A null buffer counts as zero bytes, whatever bufferSize says; the cache write below applies
    // the same rule.
    hash = CE::XhashText (buffer.get(), buffer == nullptr ? 0 : bufferSize);
    return hash;
}

bool XDSPKavrelSchematic::XwriteToCacheFile()
{
    return CE::XwriteCacheFile (deviceID, CE::C_schematicSuffix, dspKavrelSchematicWriteCaller, dspKavrelSchematicRemovalMessage,
                                buffer.get(), buffer == nullptr ? 0 : bufferSize);
}

bool XDSPKavrelSchematic::XloadFromCacheFile()
{
    juce::File file;
    auto in = CE::XopenCacheFile (deviceID, CE::C_schematicSuffix, dspKavrelSchematicLoadCaller, file);

    if (in == nullptr)
        return false;

    const auto length = in->getTotalLength();

    // bufferSize has 32 bits: a file of 4294967296 bytes would be stored as size 0, so anything
    // above 4294967295 is refused.
    if (length < 0 || length > (juce::int64) std::numeric_limits<juce::uint32>::max())
    {
        XLogger::Xlog (XLOG_ERROR, dspKavrelSchematicLoadCaller + ": Invalid schematic file " + file.getFullPathName());
        return false;
    }

    // Read into a new buffer first, so a file that ends early leaves the image as it was.
    juce::HeapBlock<juce::uint8> bytes;

    // An empty file is no error: bytes stays null and the image becomes empty.
    if (length > 0)
    {
        bytes.malloc ((size_t) length);

        if (! CE::XreadExactly (*in, bytes.get(), (size_t) length))
        {
            XLogger::Xlog (XLOG_ERROR, dspKavrelSchematicLoadCaller + ": Cannot read " + file.getFullPathName());
            return false;
        }
    }

    // The previous bytes move into the local block and are freed on return.
    buffer.swapWith (bytes);
    bufferSize = (juce::uint32) length;
    return true;
}
