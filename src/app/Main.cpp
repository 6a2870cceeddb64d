#include <base/XLogger.h>
#include <base/XOem.h>
#include <base/XOstrevinDeviceID.h>
#include <base/XSystemSetting.h>
#include <base/XUtility.h>

#include <iostream>

int main()
{
    XOem::C_CurrentOEM = OEM_ORVANE;

    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();

    auto& settings = XSystemSetting::C_Singleton;
    const bool firstRun = settings.XinitializeApplication ("Pelmor (China)", XOem::XgetProductName().toRawUTF8(),
                                                           false, true);

    // The computer takes part in the Ostrevin protocol as a device of its own,
    // on the first usable IPv4 interface.
    juce::StringArray addresses;

    for (auto& address : juce::IPAddress::getAllAddresses (false))
        if ((address.address[0] & 0xF0) != 0xE0 && address.toString() != XUtility::C_filterOutIPs[0]
             && address.toString() != XUtility::C_filterOutIPs[1])
            addresses.add (address.toString());

    settings.XinitializeSystemDevice (new XOstrevinDeviceID(), "00-00-00-00-00-65", addresses[0], addresses);

    XLogger::Xlog (XLOG_ERROR, "Main: " + settings.productName + " " + settings.applicationVersion + " started");

    if (! settings.XsaveSystemXML())
    {
        std::cerr << "Cannot write " << settings.XgetDataFile (XSystemSetting::C_settingsFileName).getFullPathName() << std::endl;
        return 1;
    }

    std::cout << settings.productName << " " << settings.applicationVersion << "\n"
              << (firstRun ? "Created" : "Using") << " the data folder " << settings.dataFolder << "\n"
              << "Settings in " << settings.XgetDataFile (XSystemSetting::C_settingsFileName).getFullPathName() << "\n"
              << "System device " << settings.systemDevice->deviceName << " ("
              << settings.systemDevice->deviceModelName << ") at "
              << (addresses.isEmpty() ? juce::String ("no network interface") : addresses[0]) << "\n"
              << "Log file " << settings.XgetDataFile (XLogger::C_logFileName).getFullPathName()
              << (settings.logToFile ? " (logging on)" : " (logging off: LOG_TO_FILE is not set)") << "\n"
              << "The application window is not part of this build yet." << std::endl;

    // What the settings own goes before JUCE's own statics do.
    settings.systemDevice.reset();
    settings.firmwareInfo.XcleanupList();
    settings.designInfo.XcleanupList();
    return 0;
}
