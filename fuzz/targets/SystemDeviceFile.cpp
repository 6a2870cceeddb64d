// "SystemDevice.xml" in the data folder: the computer's own identity as the
// devices see it, read at start-up and written back with the current address.

#include "XFuzzTarget.h"

#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>

KAVREL_FUZZ_TARGET (SystemDeviceFile)
{
    XFuzzScope scope;
    XFuzzScope::writeDataFile (XSystemSetting::C_systemDeviceFileName, data, size);

    auto& settings = XSystemSetting::XgetSettings();
    settings.XinitializeSystemDevice (new XPelmorDeviceID(), "00-1A-2B-3C-4D-5E", "127.0.0.1", { "127.0.0.1" });
    XfuzzCheck (settings.systemDevice != nullptr, "the system device is gone");

    // Saved as read, the identity must read back.
    XfuzzCheck (settings.XsaveSystemDeviceXML(), "saving the system device failed");
    juce::MemoryBlock saved;
    settings.XgetDataFile (XSystemSetting::C_systemDeviceFileName).loadFileAsData (saved);
    XfuzzCheck (XfuzzParseXml (saved.getData(), saved.getSize()) != nullptr, "the saved system device does not read back");

    settings.systemDevice.reset();
    return 0;
}
