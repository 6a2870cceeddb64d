// "Settings.xml" in the data folder, read at start-up and written back at
// every change of a setting.

#include "XFuzzTarget.h"

#include <base/settings/XSystemSetting.h>

KAVREL_FUZZ_TARGET (SettingsFile)
{
    XFuzzScope scope;
    XFuzzScope::writeDataFile (XSystemSetting::C_settingsFileName, data, size);

    auto& settings = XSystemSetting::XgetSettings();

    if (settings.XloadSystemXML())
    {
        // The settings are saved as read: the saved file must read again, with the same result.
        settings.logToFile = false;
        XfuzzCheck (settings.XsaveSystemXML(), "saving the settings failed");

        juce::MemoryOutputStream first;
        XfuzzCheck (settings.XupdateSystemSettingXMLAttribute (&first), "writing the settings to memory failed");
        XfuzzCheck (settings.XloadSystemXML(), "saved settings do not read back");
        settings.logToFile = false;

        juce::MemoryOutputStream second;
        XfuzzCheck (settings.XupdateSystemSettingXMLAttribute (&second), "writing the settings to memory failed");
        XfuzzCheck (first.getMemoryBlock() == second.getMemoryBlock(), "saved settings read back as other settings");
    }

    return 0;
}
