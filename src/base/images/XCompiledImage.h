#pragma once

#include <base/utilities/XBigEndian.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

//==============================================================================
/**
    What every compiled device image shares (netlist, presets, 3rd-party control
    configuration, schematic, panel configurations): the hash text, the cache
    file of one device and image kind, and the big-endian field access of the
    image bytes.

    The image classes themselves derive from juce::ReferenceCountedObject and
    keep their own device id and hash; this class only holds the mechanics, so
    that every image names its files, hashes its bytes and refuses a bad cache
    file the same way.

    Cache files lie directly in the data folder of the settings singleton and
    are called "<decimal device id><suffix>", e.g. "42_Netlist.dat". A device id
    of 0 means "not set" and is refused.

    Log texts start with the caller, the class and operation joined by "->"
    (e.g. "XDSPKavrelNetlist->XwriteToCacheFile"), then ": " and the message.

    Stateless; any thread. Two threads must not write the cache file of the same
    device and kind at the same time (they would share the temporary file).
*/
class XCompiledImage
{
public:
    XCompiledImage() = delete;

    //==============================================================================
    /** The MD5 digest of numBytes bytes from data as 32 lower-case hexadecimal
        digits. No bytes (or null data) give the digest of nothing,
        "d41d8cd98f00b204e9800998ecf8427e". */
    static juce::String XhashText (const void* data, size_t numBytes);

    /** XhashText of the bytes as they would be with fieldSize bytes from
        fieldOffset set to C_fillByte (an image's own hash field), read
        without changing them: an image may be sent by another push meanwhile. */
    static juce::String XhashWithFieldBlanked (const juce::uint8* data, size_t numBytes, size_t fieldOffset, size_t fieldSize);

    //==============================================================================
    /** The cache file of a device: data folder + "/" + C_cacheFolderName + "/"
        + decimal id + suffix. Initialises the settings singleton when nobody
        has yet. */
    static juce::File XgetCacheFile (juce::uint64 deviceID, const juce::String& suffix);

    /** Where earlier versions kept the cache file of a device: the data folder
        itself. Still read while the cache folder has no file of that name, and
        removed once the file has been written to the cache folder. */
    static juce::File XgetFormerCacheFile (juce::uint64 deviceID, const juce::String& suffix);

    /** Writes the content of one device's cache file.

        Returns false, with a log line at level 1, when
        - deviceID is 0: caller + ": Cannot read, device ID 0";
        - the temporary file cannot be created or opened, writeContent returns
          false or a write or the flush fails: caller + ": Cannot write " + path;
        - a folder stands at the path or an old file cannot be replaced:
          caller + ": " + removalMessage + path (removalMessage is the image's
          own text, e.g. "error removing old netlist File:").

        The cache folder is made when missing. The content goes to "temp_<name>" beside the target with a 32768-byte
        stream buffer and is moved onto the target only when completely written,
        so a failed write keeps the previous file. writeContent writes the image's
        bytes to the stream and returns false at the first failed write.
    */
    static bool XwriteCacheFile (juce::uint64 deviceID, const juce::String& suffix,
                                 const juce::String& caller, const juce::String& removalMessage,
                                 const std::function<bool (juce::OutputStream&)>& writeContent);

    /** Convenience for the common case: the content is numBytes bytes from data. */
    static bool XwriteCacheFile (juce::uint64 deviceID, const juce::String& suffix,
                                 const juce::String& caller, const juce::String& removalMessage,
                                 const void* data, size_t numBytes);

    /** Opens one device's cache file for reading.

        Returns null, with a log line at level 1, when
        - deviceID is 0: caller + ": Cannot load, device ID 0";
        - no file lies at the path (or a folder does), nor at the former path:
          caller + ": File Not Found" + path, at level INFO (a device met for
          the first time);
        - the file does not open: caller + ": Cannot open " + path.
        file receives the path in every case but the first. The caller checks the
        length (getTotalLength) against what its image takes and reads with
        XreadExactly.
    */
    static std::unique_ptr<juce::FileInputStream> XopenCacheFile (juce::uint64 deviceID, const juce::String& suffix,
                                                                  const juce::String& caller, juce::File& file);

    /** Reads exactly numBytes into destination; false when fewer arrive. */
    static bool XreadExactly (juce::InputStream& in, void* destination, size_t numBytes);

    //==============================================================================
    /** Copies numBytes from source to offset of an area of areaSize bytes; false,
        with nothing written, when they do not fit entirely inside the area.
        Every write into an image goes through a bound like this, so that one
        section never spills into the next. */
    static bool XwriteBounded (juce::uint8* area, size_t areaSize, size_t offset,
                               const void* source, size_t numBytes) noexcept;

    //==============================================================================
    /** Big-endian fields of image bytes; the caller keeps them inside the image. */
    static void XputBigEndian16 (juce::uint8* p, juce::uint16 value) noexcept    { XBigEndian::Xwrite16 (p, value); }
    static void XputBigEndian32 (juce::uint8* p, juce::uint32 value) noexcept    { XBigEndian::Xwrite32 (p, value); }
    static void XputBigEndian64 (juce::uint8* p, juce::uint64 value) noexcept    { XBigEndian::Xwrite64 (p, value); }
    static juce::uint16 XgetBigEndian16 (const juce::uint8* p) noexcept         { return XBigEndian::Xread16 (p); }
    static juce::uint32 XgetBigEndian32 (const juce::uint8* p) noexcept         { return XBigEndian::Xread32 (p); }
    static juce::uint64 XgetBigEndian64 (const juce::uint8* p) noexcept         { return XBigEndian::Xread64 (p); }

    //==============================================================================
    static const juce::String C_netlistSuffix;     ///< "_Netlist.dat"
    static const juce::String C_presetSuffix;      ///< "_Preset.dat"
    static const juce::String C_3rdPartySuffix;    ///< "_3rdParty.dat"
    static const juce::String C_schematicSuffix;   ///< "_Schematic.xml"
    static const juce::String C_miniPanelSuffix;   ///< "_MiniPanel.dat"
    static const juce::String C_panelSuffix;       ///< "_Panel.xml"

    /** The data folder's sub-folder of the device caches. */
    static const juce::String C_cacheFolderName;   ///< "DeviceCache"

    /** Every fresh image buffer starts as this byte; bytes no writer touches keep it. */
    static constexpr juce::uint8 C_fillByte = 0xFF;
};
