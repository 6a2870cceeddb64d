#include <base/XLogger.h>
#include <base/XOem.h>
#include <base/XSystemSetting.h>

#include <iostream>

int main()
{
    XOem::C_CurrentOEM = OEM_ORVANE;

    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();

    auto& settings = XSystemSetting::C_Singleton;
    const bool firstRun = settings.XinitializeApplication ("Pelmor (China)", XOem::XgetProductName().toRawUTF8(),
                                                           false, true);

    XLogger::Xlog (XLOG_ERROR, "Main: " + settings.productName + " " + settings.applicationVersion + " started");

    if (! settings.XsaveSystemXML())
    {
        std::cerr << "Cannot write " << settings.XgetDataFile (XSystemSetting::C_settingsFileName).getFullPathName() << std::endl;
        return 1;
    }

    std::cout << settings.productName << " " << settings.applicationVersion << "\n"
              << (firstRun ? "Created" : "Using") << " the data folder " << settings.dataFolder << "\n"
              << "Settings in " << settings.XgetDataFile (XSystemSetting::C_settingsFileName).getFullPathName() << "\n"
              << "Log file " << settings.XgetDataFile (XLogger::C_logFileName).getFullPathName()
              << (settings.logToFile ? " (logging on)" : " (logging off: LOG_TO_FILE is not set)") << "\n"
              << "The application window is not part of this build yet." << std::endl;
    return 0;
}
