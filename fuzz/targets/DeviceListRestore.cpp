// "Devices.xml" in the data folder: the devices of earlier runs, restored at
// start-up into the proxy managers as offline devices.

#include "XFuzzTarget.h"

#include <app/XDeviceListRestore.h>
#include <proxy/XDeviceProxyManager.h>
#include <proxy/XProxyShutdown.h>

namespace
{
    // Every restored identity is kept, and saved again with the device list.
    void saveIdentities (XDeviceProxyManager& manager, juce::MemoryOutputStream& saved)
    {
        manager.XforEachDeviceProxy ([&saved] (XDeviceProxy& proxy)
        {
            if (const auto* identity = proxy.XgetDeviceID())
                XfuzzCheck (identity->XupdateDeviceIDXML (saved), "writing an identity to memory failed");

            proxy.XgetDeviceName();
        });
    }
}

KAVREL_FUZZ_TARGET (DeviceListRestore)
{
    XFuzzScope scope;
    const auto file = XFuzzScope::writeDataFile (XDeviceListRestore::C_fileName, data, size);

    XDeviceListRestore::XProxyManagerTarget managers;
    XDeviceListRestore::XrestoreDeviceListFile (file, managers);

    juce::MemoryOutputStream saved;
    saved << "<DEVICES>";
    saveIdentities (*XOstrevinDeviceProxyManager::XgetInstance(), saved);
    saveIdentities (*XPelmorDeviceProxyManager::XgetInstance(), saved);
    saveIdentities (*XDanteDeviceProxyManager::XgetInstance(), saved);
    saveIdentities (*XQB770DeviceProxyManager::XgetInstance(), saved);
    saved << "</DEVICES>";
    XfuzzCheckReadsBack (saved, "a restored device is saved as text that does not read back");

    // The managers go in the application's shut-down order: left to the end
    // of the process, the DSP proxy manager would outlive the services it
    // leaves on its way out.
    XProxyShutdown::XdeleteManagers();
    return 0;
}
