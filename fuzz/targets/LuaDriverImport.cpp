// A Lua driver file the user imports from the driver list: the header check,
// the read into a driver container, the signature look-up, the rewrite under
// the next custom id into the driver cache and the installation.
//
// Input: the file.

#include "XFuzzTarget.h"

#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/container/XBaseContainer.h>

KAVREL_FUZZ_TARGET (LuaDriverImport)
{
    XFuzzScope scope;
    XBaseContainer::XregisterClasses();
    juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();

    const auto before = XLuaDeviceDriverDefinition::C_maxCustomDriverID;
    const auto file = XFuzzScope::writeDataFile ("import.xml", data, size);
    const auto result = XConsoleLuaDriverListScreen::XimportDriverFile (file);

    if (result.kind == XConsoleLuaDriverListScreen::XImportResult::XINSTALLED)
    {
        // Installed under the next custom id, from a cached file that names it.
        XfuzzCheck (result.id == before + 1, "an import was installed under another id");
        auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (result.id);
        XfuzzCheck (driver != nullptr && driver->XgetDefinitionID() == result.id, "an installed import is not held under its id");
        XfuzzCheck (juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (result.id)).existsAsFile(),
                    "an installed import has no cached file");

        // The installed copy carries the signature the save gave it (the
        // imported file's own may be anything): importing that copy again is
        // the same driver.
        const auto again = XConsoleLuaDriverListScreen::XimportDriverFile (
            juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (result.id)));
        XfuzzCheck (again.kind != XConsoleLuaDriverListScreen::XImportResult::XINSTALLED || driver->XgetSignature().isEmpty(),
                    "a driver was imported twice");
    }

    XLuaDeviceDriverDefinition::C_maxCustomDriverID = before;
    XDefinitionLibraryManager::XcleanupLibraries();
    return 0;
}
