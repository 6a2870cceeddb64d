// The archive "Lua_<id>.zip" downloaded for an official Lua driver: only the
// entry "Lua_<id>.xml" may reach the driver cache, and only when it is a Lua
// driver file; nothing else of the archive is written anywhere.
//
// Input: the archive.

#include "XFuzzTarget.h"

#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

KAVREL_FUZZ_TARGET (LuaDriverDownload)
{
    XFuzzScope scope;
    const juce::File cache (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory());
    cache.createDirectory();

    constexpr juce::uint32 id = 4000001;
    const auto archive = XFuzzScope::writeDataFile ("Lua_4000001.zip", data, size);
    const bool installed = XConsoleLuaDriverListScreen::XinstallDownloadedDriver (archive, id);

    const auto files = cache.findChildFiles (juce::File::findFilesAndDirectories, true);
    XfuzzCheck (files.size() <= (installed ? 1 : 0), "a download wrote more than the driver file");

    if (installed)
    {
        XLuaDeviceDriverDefinition driver;
        driver.XsetDefinitionID (id);
        driver.XupdateDriverDefinitionStatus();
        XfuzzCheck (driver.XisInstalled(), "a downloaded driver was installed without the driver header");
    }

    return 0;
}
