// "Devices.xml" in the data folder: the devices of earlier runs, restored at
// start-up into the proxy managers as offline devices.

#include "XFuzzTarget.h"

#include <app/network/XDeviceListRestore.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyShutdown.h>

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
    // The shipped models, so that listed Pelmor devices become proxies and
    // physical devices as at start-up; loaded once for the whole run.
    static const bool libraries = []
    {
        XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
        XPelmorProxyRegistration::XregisterClasses();
        return true;
    }();
    juce::ignoreUnused (libraries);

    XFuzzScope scope;
    const auto file = XFuzzScope::writeDataFile (XPhysicalDeviceManager::C_deviceListFileName, data, size);

    auto* physical = XPhysicalDeviceManager::XgetInstance();
    physical->XsetDeviceListSaving (false);

    physical->XlistenToProxyManagers (true);

    XDeviceListRestore::XProxyManagerTarget managers;
    XDeviceListRestore::XrestoreDeviceListFile (file, managers);

    // What the physical devices would write back as the new list.
    juce::MemoryOutputStream list;
    XfuzzCheck (physical->XwriteDeviceList (list), "writing the device list to memory failed");
    XfuzzCheckReadsBack (list, "the device list is written as text that does not read back");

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
