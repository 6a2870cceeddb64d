#include "XPelmorFirmware.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <climits>
#include <cstdio>

namespace
{
    constexpr size_t imageHeaderLength = 10;
    constexpr juce::uint64 imageLengthFieldBias = 8;   // the length field excludes CRC and itself

    juce::uint16 bootIDOf (const juce::uint8* highLow) noexcept
    {
        return (juce::uint16) ((highLow[0] << 8) | highLow[1]);
    }

    /** Boot ids whose devices take one another's images. */
    bool isInterchangeable (juce::uint16 device, juce::uint16 image) noexcept
    {
        auto either = [] (juce::uint16 id, juce::uint16 a, juce::uint16 b) { return id == a || id == b; };

        if (either (device, 0x5020, 0x5021))
            return either (image, 0x5020, 0x5021);

        if (device >= 0x6120 && device <= 0x6124)
            return image >= 0x6120 && image <= 0x6124;

        if (either (device, 0x6024, 0x3022))
            return either (image, 0x6024, 0x3022);

        return image == device;
    }

    /** What a firmware file may still take in memory while it loads: the
        file, then each part taken out of it and the image unpacked, counted
        as they are made. Each part gets the image limit, or what is left when
        that is less. A part that is copied into its place counts twice, as
        both are held while it is copied. */
    class PelmorFirmwareBudget
    {
    public:
        PelmorFirmwareBudget (juce::int64 fileBytes, juce::String& refusalText)
            : left (XPelmorFirmware::C_maxPackageBytes - fileBytes), refusal (refusalText)
        {
        }

        XUtility::XUnzipLimit limitFor (const char* what, int copies) const
        {
            const auto share = left / copies;

            if (share < XPelmorFirmware::C_maxImageBytes)
                return { share, copies > 1 ? "what is left, for a part and its copy, of the 67108864 bytes a firmware file may take"
                                           : "what is left of the 67108864 bytes a firmware file may take", &refusal };

            return { XPelmorFirmware::C_maxImageBytes, what, &refusal };
        }

        void spend (size_t bytes, int copies) noexcept     { left -= (juce::int64) bytes * copies; }

    private:
        juce::int64 left;
        juce::String& refusal;
    };

    static_assert (XPelmorFirmware::C_maxPackageBytes == 67108864, "the budget's text names the limit");

    constexpr const char* pelmorImageWhat = "a firmware image";
    constexpr const char* pelmorPartWhat = "a part of a firmware package";

    /** Takes one entry out of a package into a fresh block, and spends it
        and the copy the caller keeps of it. */
    bool takePart (const juce::uint8* package, juce::uint32 packageSize, const juce::String& name,
                   juce::MemoryBlock& part, PelmorFirmwareBudget& budget)
    {
        if (! XUtility::XunzipIndividualFileMemoryToMemory (package, packageSize, name, part, budget.limitFor (pelmorPartWhat, 2)))
            return false;

        budget.spend (part.getSize(), 2);
        return true;
    }

    /** The version between prefix and the last occurrence of suffix. */
    juce::String versionInEntryName (const juce::String& name, const juce::String& prefix, const juce::String& suffix)
    {
        return name.substring (prefix.length()).upToLastOccurrenceOf (suffix, false, false);
    }
}

//==============================================================================
const juce::String XPelmorFirmware::C_cpuFWPrefix          ("pelmor_unified_v");
const juce::String XPelmorFirmware::C_braskFWPrefix        ("pelmor_brask_main_v");
const juce::String XPelmorFirmware::C_tolkFWPrefix         ("pelmor_tolk1_v");
const juce::String XPelmorFirmware::C_quiloCpuFWPrefix     ("quilo_v");
const juce::String XPelmorFirmware::C_quiloMainFWPrefix    ("quilo_mainboard_v");
const juce::String XPelmorFirmware::C_vekCpuFWPrefix       ("vek_v");
const juce::String XPelmorFirmware::C_vekBTMainFWPrefix    ("vek_bt_mainboard_v");
const juce::String XPelmorFirmware::C_vekBTFPFWPrefix      ("bm83_v");
const juce::String XPelmorFirmware::C_vekUSBMainFWPrefix   ("vek_usb_mainboard_v");
const juce::String XPelmorFirmware::C_vekUSBFPFWPrefix     ("vek_usb_lpc_v");
const juce::String XPelmorFirmware::C_tarpaCpuFWPrefix     ("tarpa_v");
const juce::String XPelmorFirmware::C_tarpaFPFWPrefix      ("tarpa_amp_v");
const juce::String XPelmorFirmware::C_zipSubfix            (".zip");
const juce::String XPelmorFirmware::C_xfwSubfix            (".xfw");
const juce::String XPelmorFirmware::C_binSubfix            (".bin");
const juce::String XPelmorFirmware::C_braskNewMainVersion  ("6.0");
const juce::String XPelmorFirmware::C_tolkNewMainVersion   ("4.1");
const juce::String XPelmorFirmware::C_cpuNewUpgradeVersion ("4.1.0");

const juce::String XPelmorFirmware::C_invalidCRCText       ("Invalid CRC32 checksum");
const juce::String XPelmorFirmware::C_invalidImageText     ("Detected invalid Pelmor DSP fimware file!");
const juce::String XPelmorFirmware::C_cannotReadText       ("Cannot read fimware file!");

//==============================================================================
XPelmorFirmware::XPelmorFirmware()
{
    firmwareType = XFIRMWARE_PELMOR;
}

bool XPelmorFirmware::xreadWholeFile (const juce::File& file, const char* caller, juce::HeapBlock<juce::uint8>& data,
                                      juce::uint32& size, juce::String& message)
{
    auto stream = XopenFirmwareFile (file, caller, message);

    if (stream == nullptr)
        return false;

    size = (juce::uint32) stream->getTotalLength();

    if (! XreadIntoBuffer (*stream, data, size))
    {
        message = C_cannotReadText;
        return false;
    }

    return true;
}

bool XPelmorFirmware::XloadFirmwareFile (KavrelFirmwareType type, juce::File& file, juce::String& message)
{
    if (xisMissing (file, message))
        return false;

    if (! xreadWholeFile (file, "XPelmorFirmware::XloadFirmwareFile", firmwareData, firmwareSize, message))
        return false;

    // The unzip only ever enlarges its block; start empty so the block's size is the image's.
    firmwareImage.reset();
    juce::String refusal;
    const PelmorFirmwareBudget budget (firmwareSize, refusal);

    if (! XUtility::XunzipMemoryToMemory (firmwareData, firmwareSize, firmwareImage, budget.limitFor (pelmorImageWhat, 1)))
    {
        message = C_refusedFileText + refusal;
        return false;
    }

    return XacceptFirmwareImage (type, message, "XPelmorFirmware::XloadFirmwareFile");
}

bool XPelmorFirmware::XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 kind, juce::String& message)
{
    juce::ignoreUnused (kind);

    if (isInterchangeable (bootID, bootIDOf (firmwareBootID)))
        return true;

    char imageText[8] = {};
    std::snprintf (imageText, sizeof (imageText), "%2x%2x", (unsigned int) firmwareBootID[0], (unsigned int) firmwareBootID[1]);

    // The label reads "(Expected->Actual)": the device's boot id, then the image's.
    message = XliteralText (XLITERAL_INVALID_FILE_TYPE) + juce::String::toHexString ((int) bootID) + "->" + juce::String (imageText);
    return false;
}

//==============================================================================
bool XPelmorFirmware::XisFirmwareIncludeCPUAndMain (juce::uint16 bootID, juce::File& file, juce::String& message)
{
    if (xisMissing (file, message))
        return false;

    cpuVersion.clear();
    mainBoardVersion.clear();
    frontPanelVersion.clear();

    PackageLayout layout;

    if (! XgetPackageLayout (bootID, layout))
    {
        message = XliteralText (XLITERAL_UNSUPPORTED_BOOT_ID) + juce::String::formatted ("0x%04x", (unsigned int) bootID);
        return false;
    }

    bool cpuFound = false, mainBoardFound = false, frontPanelFound = false;

    for (auto& name : XUtility::XgetZipFileNames (file))
    {
        if (layout.cpuPrefix.isNotEmpty() && ! cpuFound && name.startsWith (layout.cpuPrefix))
        {
            cpuVersion = versionInEntryName (name, layout.cpuPrefix, C_zipSubfix);
            cpuFound = true;
        }
        else if (layout.mainBoardPrefix.isNotEmpty() && ! mainBoardFound && name.startsWith (layout.mainBoardPrefix))
        {
            mainBoardVersion = versionInEntryName (name, layout.mainBoardPrefix, C_xfwSubfix);
            mainBoardFound = true;
        }
        else if (layout.frontPanelPrefix.isNotEmpty() && ! frontPanelFound && name.startsWith (layout.frontPanelPrefix))
        {
            frontPanelVersion = versionInEntryName (name, layout.frontPanelPrefix, layout.frontPanelSuffix);
            frontPanelFound = true;
        }
    }

    if (layout.cpuPrefix.isNotEmpty() && ! cpuFound)
    {
        message = XliteralText (XLITERAL_NO_CPU_PART);
        return false;
    }

    if (layout.mainBoardPrefix.isNotEmpty() && ! mainBoardFound)
    {
        message = XliteralText (XLITERAL_NO_MAIN_BOARD_PART);
        return false;
    }

    if (layout.frontPanelPrefix.isNotEmpty() && ! frontPanelFound && ! layout.frontPanelOptional)
    {
        message = XliteralText (XLITERAL_NO_FRONT_PANEL_PART);
        return false;
    }

    return true;
}

bool XPelmorFirmware::XloadFirmwareIncludeCPUAndMain (juce::uint16 bootID, KavrelFirmwareType type,
                                                      KavrelPelmorFWUpgradeType newUpgradeType, juce::File& file,
                                                      juce::String& message)
{
    if (xisMissing (file, message))
        return false;

    upgradeType = newUpgradeType;

    PackageLayout layout;

    if (! XgetPackageLayout (bootID, layout))
    {
        message = XliteralText (XLITERAL_UNSUPPORTED_BOOT_ID) + juce::String::formatted ("0x%04x", (unsigned int) bootID);
        return false;
    }

    juce::uint32 packageSize = 0;
    juce::HeapBlock<juce::uint8> package;

    if (! xreadWholeFile (file, "XPelmorFirmware::XloadFirmwareIncludeCPUAndMain", package, packageSize, message))
        return false;

    juce::String refusal;
    PelmorFirmwareBudget budget (packageSize, refusal);

    const auto refuse = [&message, &refusal, &file]
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorFirmware::XloadFirmwareIncludeCPUAndMain: " + file.getFileName() + " refused: " + refusal);
        message = C_refusedFileText + refusal;
        return false;
    };

    // Fresh blocks throughout: the unzip never shrinks a block, so a reused
    // one would keep stale bytes. Each part's block goes as soon as it is
    // copied, so that no more than one part is held twice.
    {
        juce::MemoryBlock cpuEntry;

        if (! takePart (package, packageSize, layout.cpuPrefix + cpuVersion + C_zipSubfix, cpuEntry, budget))
            return refuse();

        firmwareImage.reset();

        if (! XUtility::XunzipMemoryToMemory (cpuEntry.getData(), cpuEntry.getSize(), firmwareImage, budget.limitFor (pelmorImageWhat, 1)))
            return refuse();

        budget.spend (firmwareImage.getSize(), 1);

        if (! XacceptFirmwareImage (type, message, "XPelmorFirmware::XloadFirmwareIncludeCPUAndMain"))
            return false;

        XstoreCopy (firmwareData, firmwareSize, cpuEntry.getData(), (juce::uint32) cpuEntry.getSize());
    }

    if (layout.mainBoardPrefix.isNotEmpty())
    {
        juce::MemoryBlock entry;

        if (! takePart (package, packageSize, layout.mainBoardPrefix + mainBoardVersion + C_xfwSubfix, entry, budget))
            return refuse();

        XstoreCopy (mainBoardData, mainBoardSize, entry.getData(), (juce::uint32) entry.getSize());
    }

    if (layout.frontPanelPrefix.isNotEmpty())
    {
        juce::MemoryBlock entry;

        if (takePart (package, packageSize, layout.frontPanelPrefix + frontPanelVersion + layout.frontPanelSuffix, entry, budget))
            XstoreCopy (frontPanelData, frontPanelSize, entry.getData(), (juce::uint32) entry.getSize());
        else if (layout.frontPanelOptional)
            XstoreCopy (frontPanelData, frontPanelSize, nullptr, 0);
        else
            return refuse();
    }

    return true;
}

//==============================================================================
bool XPelmorFirmware::XloadXFWFirmwareFile (KavrelPelmorFWUpgradeType newUpgradeType, juce::File& file, juce::String& message)
{
    if (xisMissing (file, message))
        return false;

    upgradeType = newUpgradeType;

    return xreadWholeFile (file, "XPelmorFirmware::XloadXFWFirmwareFile", xfwData, xfwSize, message);
}

bool XPelmorFirmware::XloadDataFromPlainZipFirmwareFile (KavrelFirmwareType type, juce::File& file,
                                                         KavrelPelmorFWUpgradeType newUpgradeType, juce::String& message)
{
    // The object stays kind 4 whatever the caller names.
    juce::ignoreUnused (type);

    if (xisMissing (file, message))
        return false;

    if (! xreadWholeFile (file, "XPelmorFirmware::XloadDataFromPlainZipFirmwareFile", firmwareData, firmwareSize, message))
        return false;

    upgradeType = newUpgradeType;
    return true;
}

bool XPelmorFirmware::XsupportNetworkMainBoardUpgrade (juce::uint16 bootID, const juce::String& mainBoardVersion)
{
    switch (bootID)
    {
        case 0x5020: return XUtility::XcheckDeviceVersion (C_braskNewMainVersion, mainBoardVersion);
        case 0x5021: return XUtility::XcheckDeviceVersion (C_tolkNewMainVersion, mainBoardVersion);
        default:     return false;
    }
}

//==============================================================================
bool XPelmorFirmware::XgetPackageLayout (juce::uint16 bootID, PackageLayout& layout)
{
    switch (bootID)
    {
        case 0x5020: layout = { C_cpuFWPrefix,      C_braskFWPrefix,      {},                 {},          false }; return true;
        case 0x5021: layout = { C_cpuFWPrefix,      C_tolkFWPrefix,       {},                 {},          false }; return true;
        case 0x6120: layout = { C_quiloCpuFWPrefix, C_quiloMainFWPrefix,  {},                 {},          false }; return true;
        case 0x6121: layout = { C_vekCpuFWPrefix,   C_vekBTMainFWPrefix,  C_vekBTFPFWPrefix,  C_binSubfix, false }; return true;
        case 0x6122: layout = { C_vekCpuFWPrefix,   C_vekUSBMainFWPrefix, C_vekUSBFPFWPrefix, C_xfwSubfix, true  }; return true;
        case 0x6123: layout = { C_vekCpuFWPrefix,   {},                   {},                 {},          false }; return true;
        case 0x6124: layout = { C_tarpaCpuFWPrefix, {},                   C_tarpaFPFWPrefix,  C_binSubfix, false }; return true;
        default:     return false;
    }
}

std::unique_ptr<juce::FileInputStream> XPelmorFirmware::XopenFirmwareFile (const juce::File& file, const char* caller,
                                                                          juce::String& message)
{
    juce::String reason;
    auto stream = XopenForWholeRead (file, caller, &reason);

    if (stream == nullptr)
        message = reason.isEmpty() ? C_cannotReadText : C_refusedFileText + reason;

    return stream;
}

bool XPelmorFirmware::XacceptFirmwareImage (KavrelFirmwareType type, juce::String& message, const char* caller)
{
    if (! XcheckFirmwareImage (message, caller))
        return false;

    const auto* image = static_cast<const juce::uint8*> (firmwareImage.getData());
    firmwareBootID[0] = image[8];
    firmwareBootID[1] = image[9];
    firmwareType = type;
    return true;
}

bool XPelmorFirmware::XcheckFirmwareImage (juce::String& message, const char* caller) const
{
    const auto length = firmwareImage.getSize();
    const auto* image = static_cast<const juce::uint8*> (firmwareImage.getData());

    const auto refuse = [&message, caller] (const juce::String& reason)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": " + reason);
        message = C_refusedFileText + reason;
        return false;
    };

    if (length < imageHeaderLength)
        return refuse ("firmware image of " + juce::String ((juce::uint64) length) + " bytes is shorter than its 10-byte header");

    if (length - 4 > (size_t) INT_MAX)
        return refuse ("firmware image of " + juce::String ((juce::uint64) length) + " bytes is too large for its checksum");

    const auto stored = XreadBigEndian32 (image);
    const auto computed = XstandardCRC32 (image + 4, length - 4);

    if (stored != computed)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": CRC-32 mismatch (expected 0x"
                                       + juce::String::toHexString ((juce::int64) stored) + ", computed 0x"
                                       + juce::String::toHexString ((juce::int64) computed) + ")");
        message = C_invalidCRCText;
        return false;
    }

    // 64-bit, so that a length field near 2^32 cannot wrap onto a match.
    const auto declared = (juce::uint64) XreadBigEndian32 (image + 4) + imageLengthFieldBias;

    if (declared != (juce::uint64) length)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": firmware image length field says "
                                       + juce::String (declared) + " bytes, image has " + juce::String ((juce::uint64) length));
        message = C_invalidImageText;
        return false;
    }

    return true;
}
