// "LuaOfficalDriver.xml", the official Lua driver list downloaded from the
// host: parsed on the version checker's thread, installed into the driver and
// device libraries on the message thread.

#include "XFuzzTarget.h"

#include <definitions/library/XDefinitionLibraryManager.h>

KAVREL_FUZZ_TARGET (LuaDriverList)
{
    XFuzzScope scope;
    XFuzzScope::writeDataFile (XLuaDriverStore::C_officialListFileName, data, size);

    const auto list = XDefinitionLibraryManager::XparseOfficialLuaDriverList();
    XDefinitionLibraryManager::XinstallOfficialLuaDriverList (list);

    // An installed driver is saved the way it was read; what is saved must read back.
    auto& drivers = XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary;
    juce::MemoryOutputStream saved;
    saved << "<LIBRARY>";

    for (auto id : drivers.XgetDefinitionIDList())
        if (auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (id))
            XfuzzCheck (driver->XupdateXML (&saved), "writing a driver to memory failed");

    saved << "</LIBRARY>";
    XfuzzCheckReadsBack (saved, "a driver from the official list is saved as text that does not read back");

    juce::Array<juce::uint32> notCached;
    XDefinitionLibraryManager::XgetListOfAllNonCachedOfficialLuaDriverID (notCached);

    XDefinitionLibraryManager::XcleanupLibraries();
    return 0;
}
