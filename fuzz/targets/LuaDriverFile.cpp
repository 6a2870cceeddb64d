// A cached Lua driver file, "LuaDriverCache/Lua_<id>.xml": downloaded from the
// host for an official driver, or written for a custom one, and installed as a
// driver and as a device at start-up and on demand.
//
// Input: an option byte (bit 0: a custom driver id, else an official one), then
// the file.

#include "XFuzzTarget.h"

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    constexpr juce::uint32 officialID = 4000123;
    constexpr juce::uint32 customID = 4500123;
}

KAVREL_FUZZ_TARGET (LuaDriverFile)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto id = (input.takeByte() & 1) != 0 ? customID : officialID;
    XFuzzScope::writeDataFile (XSystemSetting::C_luaDriverCacheFolder + "/" + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id),
                               input.takeRest());

    juce::String errorText;

    if (XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, errorText))
    {
        juce::MemoryOutputStream saved;
        saved << "<LIBRARY>";

        for (auto held : XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary.XgetDefinitionIDList())
            if (auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (held))
                XfuzzCheck (driver->XupdateXML (&saved), "writing a driver to memory failed");

        saved << "</LIBRARY>";
        XfuzzCheckReadsBack (saved, "an installed driver is saved as text that does not read back");

        XDefinitionLibraryManager::XsearchLuaDefinitionIDWithSignature ("signature");
    }

    XDefinitionLibraryManager::XcleanupLibraries();
    return 0;
}
