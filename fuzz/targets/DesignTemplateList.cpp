// "DSPTemplateList.xml", downloaded from the host and cached in the data
// folder: read at start-up and after each download.

#include "XFuzzTarget.h"

#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XSystemSetting.h>

KAVREL_FUZZ_TARGET (DesignTemplateList)
{
    XFuzzScope scope;
    XFuzzScope::writeDataFile (XDSPDesignInfo::C_fileName, data, size);

    XDSPDesignInfo::XloadDesignListFromFile();

    const auto cacheFolder = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_designTemplateFolder);

    for (const auto& design : *XDSPDesignInfo::XgetSnapshot())
    {
        // The downloader writes to these paths and XclearCacheFiles deletes them.
        XfuzzCheck (juce::File (design->designFile).getParentDirectory() == cacheFolder
                     && juce::File (design->imageFile).getParentDirectory() == cacheFolder,
                    "a design template cache file lies outside the template folder");

        design->XfitsModel ("BRASK");
        design->XgetImage();
        design->XclearCacheFiles();
    }

    XDSPDesignArray fitting;
    XDSPDesignInfo::XgetAllDesignDescription ("BRASK", fitting);
    XDSPDesignInfo::XhasDesignDescription ({});
    return 0;
}
