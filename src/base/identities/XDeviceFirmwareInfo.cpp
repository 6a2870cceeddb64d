#include "XDeviceFirmwareInfo.h"

#include <base/utilities/XUtility.h>

#include <base/images/XCacheFileName.h>
#include <base/settings/XDownloadedListFile.h>
#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>

#include <utility>

const juce::String XDeviceFirmwareInfo::C_fileName ("FirmwareVersion.xml");

const juce::String XDeviceFirmwareInfo::C_firmwareTag ("FIRMWARE");
const juce::String XDeviceFirmwareInfo::C_versionTag ("VERSION");
const juce::String XDeviceFirmwareInfo::C_versionDescTag ("VERSION_DESC");
const juce::String XDeviceFirmwareInfo::C_descTag ("DESC");
const juce::String XDeviceFirmwareInfo::C_fileVersionAttribute ("FIRMWARE_FILE_VERSION");
const juce::String XDeviceFirmwareInfo::C_nameAttribute ("NAME");
const juce::String XDeviceFirmwareInfo::C_oemAttribute ("OEM");
const juce::String XDeviceFirmwareInfo::C_bootIdAttribute ("BOOT_ID");
const juce::String XDeviceFirmwareInfo::C_fwVersionAttribute ("FW_VERSION");
const juce::String XDeviceFirmwareInfo::C_fwFileAttribute ("FW_FILE");
const juce::String XDeviceFirmwareInfo::C_fwURLAttribute ("FW_URL");
const juce::String XDeviceFirmwareInfo::C_unzipAttribute ("UNZIP");
const juce::String XDeviceFirmwareInfo::C_fwDescNameAttribute ("FW_DESC_NAME");
const juce::String XDeviceFirmwareInfo::C_descNameAttribute ("DESC_NAME");
const juce::String XDeviceFirmwareInfo::C_textAttribute ("TEXT");

namespace
{
    const juce::String deviceFirmwareInfoLoadContext ("XDeviceFirmwareInfo::XloadFirmwareListFromFile: ");

    XDeviceFirmwareInfo& deviceFirmwareInfoTheInfo() { return XSystemSetting::C_Singleton.firmwareInfo; }
}

//==============================================================================
const XFirmwareVersionArray* XFirmwareVersionList::XgetVersions (short bootId) const
{
    const auto found = versions.find (bootId);
    return found != versions.end() ? &found->second : nullptr;
}

juce::String XFirmwareVersionList::XgetDescription (const juce::String& descName) const
{
    const auto found = descriptions.find (descName);
    return found != descriptions.end() ? found->second : juce::String();
}

//==============================================================================
XDeviceFirmwareInfo::XDeviceFirmwareInfo() = default;

XDeviceFirmwareInfo::~XDeviceFirmwareInfo() = default;

short XDeviceFirmwareInfo::XparseBootId (const juce::String& text)
{
    return (short) XUtility::XparseHexBootID (text);
}

void XDeviceFirmwareInfo::XloadFirmwareListFromFile()
{
    auto& settings = XSystemSetting::XgetSettings();

    settings.firmwareInfo.state.reload (settings.XgetDataFile (C_fileName), deviceFirmwareInfoLoadContext,
                                        [&settings] (const juce::XmlElement& root)
    {
        settings.firmwareListVersion = root.getStringAttribute (C_fileVersionAttribute);

        const auto cacheFolder = settings.XgetDataFile (XSystemSetting::C_firmwareCacheFolder);
        const auto& edition = XOem::XgetEditionCode();
        auto newList = std::make_shared<XFirmwareVersionList>();

        for (auto* firmware : root.getChildIterator())
        {
            if (! firmware->getTagName().equalsIgnoreCase (C_firmwareTag))
                continue;

            const auto name = firmware->getStringAttribute (C_nameAttribute);
            const auto bootId = XparseBootId (firmware->getStringAttribute (C_bootIdAttribute));

            if (name.isEmpty() || bootId == 0 || ! firmware->getStringAttribute (C_oemAttribute).contains (edition))
                continue;

            // A later element with the same boot id replaces the earlier versions.
            auto& versions = newList->versions[bootId];
            versions.clear();
            newList->bootIds.add (bootId);

            for (auto* version : firmware->getChildIterator())
            {
                if (! version->getTagName().equalsIgnoreCase (C_versionTag))
                    continue;

                const auto fileName = version->getStringAttribute (C_fwFileAttribute);
                const auto cacheFile = XresolveCacheFile (cacheFolder, fileName);

                if (cacheFile == juce::File())
                {
                    XLogger::Xlog (XLOG_ERROR, deviceFirmwareInfoLoadContext + "Refused firmware file name \"" + fileName
                                                 + "\" of " + name);
                    continue;
                }

                auto desc = std::make_shared<XFirmwareVersionDesc>();
                desc->name = name;
                desc->firmwareVersion = version->getStringAttribute (C_fwVersionAttribute);
                desc->cacheFile = cacheFile.getFullPathName();
                desc->url = version->getStringAttribute (C_fwURLAttribute);
                desc->descriptionName = version->getStringAttribute (C_fwDescNameAttribute);
                desc->unzip = version->getStringAttribute (C_unzipAttribute) == XXMLUtility::C_strue;
                desc->cached = cacheFile.existsAsFile();
                versions.push_back (std::move (desc));
            }
        }

        for (auto* versionDesc : root.getChildIterator())
        {
            if (! versionDesc->getTagName().equalsIgnoreCase (C_versionDescTag))
                continue;

            juce::String text;

            for (auto* line : versionDesc->getChildIterator())
                if (line->getTagName().equalsIgnoreCase (C_descTag))
                    text << line->getStringAttribute (C_textAttribute) << "\n";

            newList->descriptions[versionDesc->getStringAttribute (C_descNameAttribute)] = text;
        }

        return newList;
    });
}

void XDeviceFirmwareInfo::XcleanupList()
{
    state.publish (std::make_shared<const XFirmwareVersionList>());
}

//==============================================================================
std::shared_ptr<const XFirmwareVersionList> XDeviceFirmwareInfo::XgetSnapshot()
{
    return deviceFirmwareInfoTheInfo().state.snapshot();
}

std::shared_ptr<const XFirmwareVersionArray> XDeviceFirmwareInfo::XgetFirmwareList (short bootId)
{
    auto snapshot = XgetSnapshot();

    if (const auto* versions = snapshot->XgetVersions (bootId))
        return { snapshot, versions };   // shares ownership of the whole list

    return nullptr;
}

bool XDeviceFirmwareInfo::XsetDownloading (const XFirmwareVersionDesc& version, bool downloading)
{
    return deviceFirmwareInfoTheInfo().state.setDownloading (version.cacheFile, downloading);
}

bool XDeviceFirmwareInfo::XisDownloading (const XFirmwareVersionDesc& version)
{
    return deviceFirmwareInfoTheInfo().state.isDownloading (version.cacheFile);
}
