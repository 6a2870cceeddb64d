#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <base/settings/XDownloadedListFile.h>

#include <memory>
#include <vector>

//==============================================================================
/**
    One downloadable firmware version of a device model, as the download host's
    list "FirmwareVersion.xml" offers it.

    Built by the list reader and never changed afterwards, except for cached.
*/
struct XFirmwareVersionDesc
{
    juce::String name;              ///< the model's name
    juce::String firmwareVersion;   ///< FW_VERSION
    juce::String cacheFile;         ///< full path inside "FirmwareCache"; always a direct child of it
    juce::String url;               ///< where the file is downloaded from
    juce::String descriptionName;   ///< the VERSION_DESC whose text describes this version
    bool unzip = false;             ///< the download is a zip archive to unpack

    /** The cache file existed when the list was read. The downloader sets it when
        a download has completed; deleting the file does not clear it. Any thread. */
    mutable std::atomic<bool> cached { false };
};

using XFirmwareVersionArray = std::vector<std::shared_ptr<const XFirmwareVersionDesc>>;

//==============================================================================
/**
    One complete reading of "FirmwareVersion.xml". Immutable once published, so
    any number of threads may read a snapshot without a lock while a newer list
    replaces it.
*/
class XFirmwareVersionList
{
public:
    /** The versions offered for a boot id, in file order, or null when the list
        has none. The array lives as long as this list. */
    const XFirmwareVersionArray* XgetVersions (short bootId) const;

    /** The accepted boot ids in file order; a boot id given by two FIRMWARE
        elements is listed twice. */
    const juce::Array<short>& XgetBootIds() const noexcept   { return bootIds; }

    /** The text of the VERSION_DESC called descName, one line feed after each
        line; empty when there is none. */
    juce::String XgetDescription (const juce::String& descName) const;

    bool XisEmpty() const noexcept   { return versions.empty() && descriptions.empty(); }

private:
    friend class XDeviceFirmwareInfo;

    std::map<short, XFirmwareVersionArray> versions;
    std::map<juce::String, juce::String> descriptions;
    juce::Array<short> bootIds;
};

//==============================================================================
/**
    The firmware versions the download host offers per device model, read from
    "FirmwareVersion.xml" in the data folder. The one instance is the member
    firmwareInfo of the settings singleton; the static functions act on it.

    The version checker reloads the list on its own thread while the GUI reads
    it. A reload builds a new list and swaps it in whole; readers hold a
    snapshot, which stays valid and unchanged for as long as they keep it:

    @code
    if (auto versions = XDeviceFirmwareInfo::XgetFirmwareList (bootId))
        for (auto& v : *versions)
            addOption (v->firmwareVersion, v->cached);
    @endcode

    Every function may be called from any thread.
*/
class XDeviceFirmwareInfo
{
public:
    XDeviceFirmwareInfo();
    ~XDeviceFirmwareInfo();

    //==============================================================================
    /** Replaces the list with the content of "FirmwareVersion.xml" and stores its
        FIRMWARE_FILE_VERSION in the settings' firmwareListVersion. A missing or
        unreadable file is logged and leaves the list empty and the version text
        as it was. A version whose FW_FILE is not a bare file name is logged and
        left out. Concurrent loads run one after the other. */
    static void XloadFirmwareListFromFile();

    /** Empties the list. Snapshots taken before stay intact. */
    void XcleanupList();

    //==============================================================================
    /** The current list; never null. */
    static std::shared_ptr<const XFirmwareVersionList> XgetSnapshot();

    /** The versions offered for a boot id in file order, or null when there are
        none. The array keeps its whole list alive, whatever reloads follow. */
    static std::shared_ptr<const XFirmwareVersionArray> XgetFirmwareList (short bootId);

    //==============================================================================
    /** Marks a version's cache file as being downloaded, or no longer. The mark
        belongs to the file, so it outlives reloads of the list. Returns false
        when the mark already had that state, so a second download of the same
        file can be refused. */
    static bool XsetDownloading (const XFirmwareVersionDesc& version, bool downloading);

    /** True while a download of the version's cache file is marked. */
    static bool XisDownloading (const XFirmwareVersionDesc& version);

    //==============================================================================
    static const juce::String C_fileName;              ///< "FirmwareVersion.xml"

    static const juce::String C_firmwareTag;           ///< "FIRMWARE"
    static const juce::String C_versionTag;            ///< "VERSION"
    static const juce::String C_versionDescTag;        ///< "VERSION_DESC"
    static const juce::String C_descTag;               ///< "DESC"
    static const juce::String C_fileVersionAttribute;  ///< "FIRMWARE_FILE_VERSION"
    static const juce::String C_nameAttribute;         ///< "NAME"
    static const juce::String C_oemAttribute;          ///< "OEM"
    static const juce::String C_bootIdAttribute;       ///< "BOOT_ID"
    static const juce::String C_fwVersionAttribute;    ///< "FW_VERSION"
    static const juce::String C_fwFileAttribute;       ///< "FW_FILE"
    static const juce::String C_fwURLAttribute;        ///< "FW_URL"
    static const juce::String C_unzipAttribute;        ///< "UNZIP"
    static const juce::String C_fwDescNameAttribute;   ///< "FW_DESC_NAME"
    static const juce::String C_descNameAttribute;     ///< "DESC_NAME"
    static const juce::String C_textAttribute;         ///< "TEXT"

    /** The boot id of a BOOT_ID text: its hex digits, anything else skipped, as
        one hexadecimal number of which the low 16 bits count. */
    static short XparseBootId (const juce::String& text);

private:
    XDownloadedList<XFirmwareVersionList> state;

    JUCE_DECLARE_NON_COPYABLE (XDeviceFirmwareInfo)
};
