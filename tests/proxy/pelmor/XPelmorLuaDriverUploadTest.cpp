/*
 * Runs the upload's check on seven pairs of driver id and file bytes, of which only the whole,
 * untouched file of a driver still listed may pass. Three drivers are listed, then one file is
 * rewritten and one entry flagged as removed. The table is filled after those changes, so it holds
 * the files as they end up.
 */
#include "../XPelmorProxyTestSupport.h"

#include <proxy/pelmor/XPelmorLuaDriverUpload.h>

TEST (XPelmorLuaDriverUpload, ADriverIsSentOnlyAsTheDriverListHoldsIt)
{
    XScopedSettings settings;
    XListedLuaDrivers drivers;
    drivers.add (4000011, "-- listed");
    drivers.add (4000012, "-- listed, then changed");
    drivers.add (4000013, "-- listed, then removed");
    XListedLuaDrivers::write (4000012, "-- changed");
    XListedLuaDrivers::write (4000014, "-- never listed");
    // The entry is flagged but its cached file is left alone, so the flag is all that sets this
    // case apart from the accepted one.
    XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary.XgetDefinition (4000013)->XsetRemoved (true);

    const auto cached = [] (juce::uint32 id)
    {
        juce::MemoryBlock bytes;
        juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)).loadFileAsData (bytes);
        return bytes;
    };

    const struct { const char* name; juce::uint32 id; juce::MemoryBlock bytes; bool sent; } cases[] = {
        { "as listed",                         4000011, cached (4000011), true },
        { "changed since it was listed",       4000012, cached (4000012), false },
        { "removed from the list",             4000013, cached (4000013), false },
        { "not in the list",                   4000014, cached (4000014), false },
        { "another driver's file",             4000011, cached (4000014), false },
        { "no driver file",                    4000011, juce::MemoryBlock ("-- listed", 9), false },
        { "cut short",                         4000011, juce::MemoryBlock (cached (4000011).getData(), cached (4000011).getSize() / 2), false },
    };

    for (auto& c : cases)
        EXPECT_EQ (XPelmorLuaDriverUpload::XmatchesDriverList (c.id, c.bytes.getData(), c.bytes.getSize()), c.sent) << c.name;

    // The script comes back without what the driver file wraps around it.
    EXPECT_EQ (XPelmorLuaDriverUpload::XgetDriverFileScript (cached (4000011).getData(), cached (4000011).getSize(), 4000011), "-- listed");
}
