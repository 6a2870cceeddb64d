/*
 * Gives the compiled images one way to hash their bytes, to store and open their cache files and
 * to copy data within bounds. A write goes through a temporary file and, once that has replaced
 * the target, removes the copy at the former location. Opening looks in the cache folder first and
 * at the former location second, so a device keeps its cache until the next successful write moves
 * it. Callers get a stream or a plain success flag; for most failures the reason is found only in
 * the log.
 */
#include "XCompiledImage.h"
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XFileReplacement.h>

#include <juce_cryptography/juce_cryptography.h>

#include <cstring>

const juce::String XCompiledImage::C_netlistSuffix ("_Netlist.dat");
const juce::String XCompiledImage::C_presetSuffix ("_Preset.dat");
const juce::String XCompiledImage::C_3rdPartySuffix ("_3rdParty.dat");
const juce::String XCompiledImage::C_schematicSuffix ("_Schematic.xml");
const juce::String XCompiledImage::C_miniPanelSuffix ("_MiniPanel.dat");
const juce::String XCompiledImage::C_panelSuffix ("_Panel.xml");
const juce::String XCompiledImage::C_cacheFolderName ("DeviceCache");

//==============================================================================
juce::String XCompiledImage::XhashText (const void* data, size_t numBytes)
{
    // The framework copies from the pointer even for no bytes.
    static const char noBytes = 0;

    if (data == nullptr || numBytes == 0)
        return juce::MD5 (&noBytes, 0).toHexString();

    return juce::MD5 (data, numBytes).toHexString();
}

juce::String XCompiledImage::XhashWithFieldBlanked (const juce::uint8* data, size_t numBytes, size_t fieldOffset,
                                                    size_t fieldSize)
{
    // Keeps null away from the stream below, whose read copies from the pointer, and gives the
    // same text as XhashText for no bytes.
    if (data == nullptr || numBytes == 0)
        return XhashText (nullptr, 0);

    /** The bytes, with the field read as fill bytes. */
    struct XBlankedStream : juce::InputStream
    {
        // Both ends of the field are limited to the data. With 100 bytes and a field of 16 from
        // offset 96, fieldEnd becomes 100 and four bytes are blanked; a field starting past the
        // end blanks nothing.
        XBlankedStream (const juce::uint8* d, size_t n, size_t from, size_t count)
            : bytes (d), size (n), fieldStart (juce::jmin (from, n)), fieldEnd (juce::jmin (from + count, n)) {}

        juce::int64 getTotalLength() override   { return (juce::int64) size; }
        bool isExhausted() override              { return position >= size; }
        juce::int64 getPosition() override       { return (juce::int64) position; }
        // position never passes size, here or in read. The unsigned size - position there relies
        // on this, as it would wrap to a huge count otherwise.
        bool setPosition (juce::int64 p) override { position = (size_t) juce::jlimit<juce::int64> (0, (juce::int64) size, p); return true; }

        int read (void* destination, int maxBytes) override
        {
            const auto n = (size_t) juce::jmin ((juce::int64) juce::jmax (0, maxBytes), (juce::int64) (size - position));
            auto* out = static_cast<juce::uint8*> (destination);
            std::memcpy (out, bytes + position, n);

            // The part of the field within this read.
            const auto from = juce::jmax (fieldStart, position), to = juce::jmin (fieldEnd, position + n);

            // A field may be split over several reads. For a field from 16 to 32, a read of 20
            // bytes at position 10 has from = 16 and to = 30 and fills 14 bytes at out + 6; the
            // next read, at position 30, fills the remaining two at out. Without an overlap from
            // is not below to, and the test also keeps to - from from wrapping.
            if (from < to)
                std::memset (out + (from - position), C_fillByte, to - from);

            position += n;
            return (int) n;
        }

        const juce::uint8* bytes;
        size_t size, fieldStart, fieldEnd, position = 0;
    } stream (data, numBytes, fieldOffset, fieldSize);

    return juce::MD5 (stream).toHexString();
}

//==============================================================================
juce::File XCompiledImage::XgetCacheFile (juce::uint64 deviceID, const juce::String& suffix)
{
    // For id 42 and C_netlistSuffix the path ends in "DeviceCache/42_Netlist.dat".
    return juce::File (XSystemSetting::XgetSettings().dataFolder + "/" + C_cacheFolderName + "/"
                       + juce::String (deviceID) + suffix);
}

juce::File XCompiledImage::XgetFormerCacheFile (juce::uint64 deviceID, const juce::String& suffix)
{
    return juce::File (XSystemSetting::XgetSettings().dataFolder + "/" + juce::String (deviceID) + suffix);
}

bool XCompiledImage::XwriteCacheFile (juce::uint64 deviceID, const juce::String& suffix,
                                      const juce::String& caller, const juce::String& removalMessage,
                                      const std::function<bool (juce::OutputStream&)>& writeContent)
{
    // Without this, all images whose id is not set would share one file, named "0" plus the
    // suffix.
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, caller + ": Cannot read, device ID 0");
        return false;
    }

    const auto target = XgetCacheFile (deviceID, suffix);
    const auto path = target.getFullPathName();

    if (target.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, caller + ": " + removalMessage + path);
        return false;
    }

    // A failure to make the folder shows as the write's own failure below.
    target.getParentDirectory().createDirectory();

    // writeContent runs inside this call. Success and a failed replacement return from their own
    // cases; a failed write leaves the switch for the log line at the end.
    switch (XreplaceFileThroughTemporary (target, false, writeContent))
    {
        case XFileReplacement::done:
        {
            // The copy of an earlier version would otherwise be read again
            // should this one go missing.
            const auto former = XgetFormerCacheFile (deviceID, suffix);

            // Done only after the new file is in place, so a failed write leaves the former copy
            // readable. The result of the deletion does not change the return value, because
            // XopenCacheFile prefers the new file anyway.
            if (former.existsAsFile())
                former.deleteFile();

            return true;
        }

        case XFileReplacement::cannotReplace:
            XLogger::Xlog (XLOG_ERROR, caller + ": " + removalMessage + path);
            return false;

        case XFileReplacement::cannotWrite:
            break;
    }

    XLogger::Xlog (XLOG_ERROR, caller + ": Cannot write " + path);
    return false;
}

bool XCompiledImage::XwriteCacheFile (juce::uint64 deviceID, const juce::String& suffix,
                                      const juce::String& caller, const juce::String& removalMessage,
                                      const void* data, size_t numBytes)
{
    // Refused without a log line. Null with a size of 0 is allowed and makes an empty file.
    if (data == nullptr && numBytes > 0)
        return false;

    // The lambda holds the pointer and not a copy of the bytes, so data must stay valid and
    // unchanged until this call returns.
    return XwriteCacheFile (deviceID, suffix, caller, removalMessage,
                            [data, numBytes] (juce::OutputStream& out)
                            {
                                return numBytes == 0 || out.write (data, numBytes);
                            });
}

std::unique_ptr<juce::FileInputStream> XCompiledImage::XopenCacheFile (juce::uint64 deviceID, const juce::String& suffix,
                                                                       const juce::String& caller, juce::File& file)
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, caller + ": Cannot load, device ID 0");
        return {};
    }

    file = XgetCacheFile (deviceID, suffix);

    // file is switched to the former path only when a file exists there. If neither exists, the
    // message below names the path in the cache folder.
    if (! file.existsAsFile() && XgetFormerCacheFile (deviceID, suffix).existsAsFile())
        file = XgetFormerCacheFile (deviceID, suffix);

    if (! file.existsAsFile())
    {
        // A device met for the first time has no cache yet: its images are
        // then read from the device.
        XLogger::Xlog (XLOG_INFO, caller + ": File Not Found" + file.getFullPathName());
        return {};
    }

    auto in = std::make_unique<juce::FileInputStream> (file);

    if (! in->openedOk())
    {
        XLogger::Xlog (XLOG_ERROR, caller + ": Cannot open " + file.getFullPathName());
        return {};
    }

    return in;
}

bool XCompiledImage::XreadExactly (juce::InputStream& in, void* destination, size_t numBytes)
{
    auto* d = static_cast<char*> (destination);

    // A stream may deliver fewer bytes than requested, so the loop goes on until all have arrived.
    // On failure the destination may already be partly filled.
    while (numBytes > 0)
    {
        // Tested inside the loop so that a null destination is accepted when numBytes is 0.
        if (d == nullptr)
            return false;

        // InputStream::read takes an int count.
        const auto request = (int) juce::jmin (numBytes, (size_t) 0x40000000);
        const auto got = in.read (d, request);

        if (got <= 0)
            return false;

        d += got;
        numBytes -= (size_t) got;
    }

    return true;
}

//==============================================================================
bool XCompiledImage::XwriteBounded (juce::uint8* area, size_t areaSize, size_t offset,
                                    const void* source, size_t numBytes) noexcept
{
    // The order of the tests matters: once offset is known not to exceed areaSize, the subtraction
    // cannot wrap, whereas offset + numBytes could. In an area of 100 bytes at offset 96, four
    // bytes fit and eight are refused.
    if (area == nullptr || offset > areaSize || numBytes > areaSize - offset)
        return false;

    // memcpy must not be given a null pointer even for no bytes, so an empty copy succeeds here
    // without looking at source.
    if (numBytes > 0)
    {
        if (source == nullptr)
            return false;

        std::memcpy (area + offset, source, numBytes);
    }

    return true;
}
