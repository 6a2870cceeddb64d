#pragma once

#include "XKavrelFirmware.h"

//==============================================================================
/**
    The firmware of a network upgrade of a Pelmor-family device (Brask and Tolk1
    processors, Quilo and Vek wall plates, Tarpa amplifier).

    The unit that is verified is the Pelmor image (big-endian, n its length):

    @code
    0   4       standard CRC-32 (as in zip) of bytes 4 .. n-1
    4   4       n - 8
    8   1       boot id, high byte
    9   1       boot id, low byte
    10  n - 10  the firmware, opaque
    @endcode

    The files that carry it:
    - single-image file: a zip whose first entry is a Pelmor image;
    - package: a zip with top-level entries named prefix + version + suffix: the
      CPU part (its own zip holding a Pelmor image), the main-board part and
      the front-panel part, the prefixes chosen by the device's boot id;
    - ".xfw" file and plain zip: held whole, not examined.

    A package is first tested with XisFirmwareIncludeCPUAndMain, which finds the
    versions that XloadFirmwareIncludeCPUAndMain then uses to name the entries:

    @code
    XPelmorFirmware::Ptr firmware (new XPelmorFirmware());
    if (firmware->XisFirmwareIncludeCPUAndMain (bootID, file, message)
         && firmware->XloadFirmwareIncludeCPUAndMain (bootID, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message)
         && firmware->XvalidateFirmwareData (bootID, 0, message))
    {
        // hand firmware to the device's proxy
    }
    @endcode

    A failure leaves whatever was filled before it; the caller drops the object.
    Threads: as XKavrelFirmware.
*/
class XPelmorFirmware : public XKavrelFirmware
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XPelmorFirmware>;

    XPelmorFirmware();
    ~XPelmorFirmware() override = default;

    //==============================================================================
    /** Reads a single-image file: firmwareData := the file, firmwareImage := the
        image unzipped from its first entry; then checks the image. False with
        "Invalid CRC32 checksum" or "Detected invalid Pelmor DSP fimware file!"
        (length field) in message; false with "Cannot read fimware file!" when
        the file cannot be read, and with C_refusedFileText and the reason when
        it is no zip, its image is shorter than 10 bytes, or file and image
        together would take more than C_maxPackageBytes (all logged).
        On success firmwareBootID and firmwareType are set. */
    bool XloadFirmwareFile (KavrelFirmwareType type, juce::File& file, juce::String& message) override;

    /** True when firmwareBootID is one the device accepts: Brask and Tolk1
        (0x5020, 0x5021) take each other's images, as do the wall plates and the
        amplifier (0x6120 to 0x6124) and the wall controller's two boot ids
        (0x6024, 0x3022); any other device only its own. kind is ignored. On a
        mismatch message := "Invalid Firmware File Type. (Expected->Actual) : "
        + the device's boot id in hex + "->" + the image's two bytes as "%2x%2x". */
    bool XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 kind, juce::String& message) override;

    //==============================================================================
    /** True when file is a package holding every part the model of bootID needs
        (only 0x6122 may lack its front panel). Fills cpuVersion,
        mainBoardVersion and frontPanelVersion from the first entry, in archive
        order, that starts with each prefix. On false, message names the first
        missing part, or the unsupported boot id, or the missing file. */
    bool XisFirmwareIncludeCPUAndMain (juce::uint16 bootID, juce::File& file, juce::String& message);

    /** Loads the parts of a package that XisFirmwareIncludeCPUAndMain has
        accepted on this object: firmwareData := the CPU entry (still zipped),
        firmwareImage := its checked image, plus the main-board and front-panel
        parts. The file, every part taken out of it and the image together may
        take no more than C_maxPackageBytes, each part no more than
        C_maxImageBytes. On false message says why: the texts of
        XloadFirmwareFile, or C_refusedFileText and the reason for a part that
        is missing, damaged or over its limit. */
    bool XloadFirmwareIncludeCPUAndMain (juce::uint16 bootID, KavrelFirmwareType type,
                                         KavrelPelmorFWUpgradeType upgradeType, juce::File& file,
                                         juce::String& message);

    /** xfwData := the whole ".xfw" file; false with "Cannot read fimware
        file!" when it cannot be read, or C_refusedFileText and its size when
        it is larger than C_maxPackageBytes. */
    bool XloadXFWFirmwareFile (KavrelPelmorFWUpgradeType upgradeType, juce::File& file, juce::String& message);

    /** firmwareData := the whole plain zip. type is not stored: the object keeps
        kind 4. False with "Cannot read fimware file!" when it cannot be read,
        or C_refusedFileText and its size when it is larger than
        C_maxPackageBytes. */
    bool XloadDataFromPlainZipFirmwareFile (KavrelFirmwareType type, juce::File& file,
                                            KavrelPelmorFWUpgradeType upgradeType, juce::String& message);

    /** Whether the main board of a Brask (0x5020, at least C_braskNewMainVersion)
        or Tolk1 (0x5021, at least C_tolkNewMainVersion) takes a network upgrade;
        false for every other boot id and for an empty version. */
    static bool XsupportNetworkMainBoardUpgrade (juce::uint16 bootID, const juce::String& mainBoardVersion);

    //==============================================================================
    static const juce::String C_cpuFWPrefix;          ///< "pelmor_unified_v"
    static const juce::String C_braskFWPrefix;        ///< "pelmor_brask_main_v"
    static const juce::String C_tolkFWPrefix;         ///< "pelmor_tolk1_v"
    static const juce::String C_quiloCpuFWPrefix;     ///< "quilo_v"
    static const juce::String C_quiloMainFWPrefix;    ///< "quilo_mainboard_v"
    static const juce::String C_vekCpuFWPrefix;       ///< "vek_v"
    static const juce::String C_vekBTMainFWPrefix;    ///< "vek_bt_mainboard_v"
    static const juce::String C_vekBTFPFWPrefix;      ///< "bm83_v"
    static const juce::String C_vekUSBMainFWPrefix;   ///< "vek_usb_mainboard_v"
    static const juce::String C_vekUSBFPFWPrefix;     ///< "vek_usb_lpc_v"
    static const juce::String C_tarpaCpuFWPrefix;     ///< "tarpa_v"
    static const juce::String C_tarpaFPFWPrefix;      ///< "tarpa_amp_v"
    static const juce::String C_zipSubfix;            ///< ".zip"
    static const juce::String C_xfwSubfix;            ///< ".xfw"
    static const juce::String C_binSubfix;            ///< ".bin"
    static const juce::String C_braskNewMainVersion;  ///< "6.0"
    static const juce::String C_tolkNewMainVersion;   ///< "4.1"
    static const juce::String C_cpuNewUpgradeVersion; ///< "4.1.0"

    static const juce::String C_invalidCRCText;       ///< "Invalid CRC32 checksum"
    static const juce::String C_invalidImageText;     ///< "Detected invalid Pelmor DSP fimware file!"
    static const juce::String C_cannotReadText;       ///< "Cannot read fimware file!"

    /** The most an image or a part of a package may unpack to. The family's
        images run to a few MiB and its largest flash part (the recovery
        image's second part) to 32 MiB; an archive claiming more is refused
        before anything is allocated. */
    static constexpr juce::int64 C_maxImageBytes = 64 * 1024 * 1024;

    /** The most one firmware file takes in memory while it loads: the file,
        each part taken out of it and the image unpacked from its CPU part,
        together. A package of the family holds a few MiB; a small file whose
        parts each stay under C_maxImageBytes could otherwise claim several
        times that. */
    static constexpr juce::int64 C_maxPackageBytes = C_maxFileBytes;

    //==============================================================================
    juce::uint8 firmwareBootID[2] = { 0, 0 };        ///< high, low: bytes 8 and 9 of the image
    juce::MemoryBlock firmwareImage;                  ///< the unzipped Pelmor image
    KavrelPelmorFWUpgradeType upgradeType = XPELMOR_UPGRADE_CPU;
    juce::String cpuVersion;
    juce::String mainBoardVersion;
    juce::String frontPanelVersion;
    juce::uint32 mainBoardSize = 0;
    juce::HeapBlock<juce::uint8> mainBoardData;
    juce::uint32 xfwSize = 0;
    juce::HeapBlock<juce::uint8> xfwData;
    juce::uint32 frontPanelSize = 0;
    juce::HeapBlock<juce::uint8> frontPanelData;

private:
    /** The entry names of one model's package; an empty prefix: no such part. */
    struct PackageLayout
    {
        juce::String cpuPrefix, mainBoardPrefix, frontPanelPrefix, frontPanelSuffix;
        bool frontPanelOptional = false;
    };

    static bool XgetPackageLayout (juce::uint16 bootID, PackageLayout& layout);

    /** Steps shared by both image loaders: length, CRC and length field.
        message receives the user text of each failure. */
    bool XcheckFirmwareImage (juce::String& message, const char* caller) const;

    /** XcheckFirmwareImage, then firmwareBootID from the image and
        firmwareType := type. */
    bool XacceptFirmwareImage (KavrelFirmwareType type, juce::String& message, const char* caller);

    /** Opens file for a whole read; null, with message set and the reason
        logged under caller, when it cannot be opened or is larger than
        C_maxPackageBytes. */
    static std::unique_ptr<juce::FileInputStream> XopenFirmwareFile (const juce::File& file, const char* caller,
                                                                     juce::String& message);

    /** Reads file whole into data, size its length: XopenFirmwareFile under
        caller, then XreadIntoBuffer; false with message set when either fails. */
    static bool xreadWholeFile (const juce::File& file, const char* caller, juce::HeapBlock<juce::uint8>& data,
                                juce::uint32& size, juce::String& message);

    JUCE_DECLARE_NON_COPYABLE (XPelmorFirmware)
};
