// "FirmwareVersion.xml", downloaded from the host and cached in the data
// folder: read at start-up and after each download.

#include "XFuzzTarget.h"

#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/settings/XSystemSetting.h>

KAVREL_FUZZ_TARGET (FirmwareVersionList)
{
    XFuzzScope scope;
    XFuzzScope::writeDataFile (XDeviceFirmwareInfo::C_fileName, data, size);

    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    const auto cacheFolder = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_firmwareCacheFolder);
    const auto snapshot = XDeviceFirmwareInfo::XgetSnapshot();

    for (auto bootID : snapshot->XgetBootIds())
    {
        const auto versions = XDeviceFirmwareInfo::XgetFirmwareList (bootID);

        if (versions == nullptr)
            continue;

        for (const auto& version : *versions)
        {
            // The downloader writes to this path: a list must never point it elsewhere.
            XfuzzCheck (juce::File (version->cacheFile).getParentDirectory() == cacheFolder,
                        "a firmware cache file lies outside the firmware cache folder");

            snapshot->XgetDescription (version->descriptionName);

            if (XDeviceFirmwareInfo::XsetDownloading (*version, true))
                XDeviceFirmwareInfo::XsetDownloading (*version, false);
        }
    }

    return 0;
}
