/*
 * Checks a single Lua driver definition and the library that holds such definitions. Driver
 * elements are given as XML text, loaded through small helpers, then written back and compared as
 * text or asked for their values and cache status. Names and descriptions pass through static
 * checkers that outlive a test, so the new-driver and library tests give back what they took. The
 * cache test puts its files under the data folder of its XScopedSettings object.
 */
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <definitions/native/XUserFullName.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::String luaDeviceDriverDefinitionLibrary (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    juce::String luaDeviceDriverDefinitionWrite (XObjectDefinition& definition)
    {
        juce::MemoryOutputStream out;
        // EXPECT is needed here, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE (definition.XupdateXML (&out));
        return out.toString();
    }

    std::unique_ptr<XLuaDeviceDriverDefinition> luaDeviceDriverDefinitionLoad (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        auto driver = std::make_unique<XLuaDeviceDriverDefinition>();
        // The element dies when this helper returns, so the driver may keep no pointer into it.
        driver->XloadXML (element.get());
        return driver;
    }

    void writeCachedFile (const juce::File& dataFolder, unsigned int id, const juce::String& type, const juce::String& version)
    {
        auto folder = dataFolder.getChildFile ("LuaDriverCache");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("Lua_" + juce::String (id) + ".xml")
                         .replaceWithText ("<KAVREL><KAVREL_HEADER XML_TYPE=\"" + type + "\" XML_LUA_VERSION=\"" + version + "\"/></KAVREL>"));
    }
}

TEST (XLuaDeviceDriverDefinition, NewDriverIsACustomDriverWithFreshNames)
{
    XLuaDeviceDriverDefinition first;
    EXPECT_EQ (first.XgetName(), "NewDriver");
    EXPECT_EQ (first.XgetDescription(), "Custom Lua Driver");
    EXPECT_EQ (first.XgetVersion(), "1.0.0");
    EXPECT_TRUE (first.XisCustom());
    EXPECT_EQ (first.XgetAuthor(), XgetUserFullName());
    EXPECT_EQ (first.XgetCreationDate(), first.XgetModificationDate());
    EXPECT_TRUE (first.XgetScript().contains ("function LuaDriverInitialization(id, ip, deviceParamTable)"));
    EXPECT_TRUE (first.XgetScript().contains ("Starting Lua Script initialization for processor ID : "));
    EXPECT_EQ ((int) first.XgetBootID(), 0x4001);
    EXPECT_EQ (first.XgetCardName (0), "CARD_CUSTOM_MASTER");

    // Adding both texts by hand makes them taken for certain, whatever the first constructor
    // recorded, so the second driver has to choose others.
    XLuaDeviceDriverDefinition::C_nameChecker.XaddName ("NewDriver");
    XLuaDeviceDriverDefinition::C_descriptionChecker.XaddName ("Custom Lua Driver");
    XLuaDeviceDriverDefinition second;
    EXPECT_NE (second.XgetName(), "NewDriver");
    EXPECT_TRUE (second.XgetName().startsWith ("NewDriver"));
    EXPECT_NE (second.XgetDescription(), "Custom Lua Driver");
    // The checkers are static: without the release, a later driver in the same process could no
    // longer be called plain NewDriver.
    XLuaDeviceDriverDefinition::C_nameChecker.XreleaseName ("NewDriver");
    XLuaDeviceDriverDefinition::C_descriptionChecker.XreleaseName ("Custom Lua Driver");
}

TEST (XLuaDeviceDriverDefinition, MinimalDriverWritesTheExactElement)
{
    XScopedSettings settings;
    // Four parameter elements go in and two survive: the lower-case tag is accepted, while a
    // negative ID and a missing ID each drop the element.
    auto d = luaDeviceDriverDefinitionLoad ("<DEFINITION ID=\"4500001\" NAME=\"Drv\" LUA_SCRIPT=\"\"><DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\""
                   " NAME=\"User\" DEFAULT=\"a&amp;b\"/><device_param_id ID=\"2\" PARAM_ID_D_TYPE=\"5\"/>"
                   "<DEVICE_PARAM_ID ID=\"-5\"/><DEVICE_PARAM_ID NAME=\"no id\"/></DEFINITION>");
    ASSERT_EQ (d->XgetDefinitionID(), 4500001u);
    ASSERT_EQ (d->XgetDeviceParameters().size(), 2);

    // Loading replaces the constructor's defaults: the absent DESC comes back empty and BOOT_ID as
    // 0x0000, not 0x4001. An empty script and an absent version are left out altogether.
    EXPECT_EQ (luaDeviceDriverDefinitionWrite (*d), "\n<DEFINITION ID=\"4500001\" NAME=\"Drv\" DESC=\"\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"\" OEM=\"\" REGION=\"\""
                           " BOOT_ID=\"0x0000\" CTL_DRIVER_TYPE=\"0\" CTL_PCOL=\"9999999\" SIGN=\"\"\n>"
                           "\n<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"User\" DEFAULT=\"a&amp;b\"></DEVICE_PARAM_ID>"
                           "\n<DEVICE_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"5\" NAME=\"\" DEFAULT=\"\"></DEVICE_PARAM_ID>"
                           "\n</DEFINITION>");
}

TEST (XLuaDeviceDriverDefinition, FullDriverReadsBackAndClonesSaveIdentically)
{
    XScopedSettings settings;
    auto d = luaDeviceDriverDefinitionLoad ("<DEFINITION ID=\"4500002\" NAME=\"Drv2\" SIGN=\"s&quot;1\" VERSION=\"2.0\" AUTHOR=\"Ann\" C_DATE=\"c\" M_DATE=\"m\""
                   " CUSTOM=\"TRUE\" NUM_IN=\"2\" NUM_NET_OUT=\"70000\" DL_URL=\"http://x\" LUA_SCRIPT=\"a = &quot;x&quot; &amp; y&#10;b\"/>");
    // Index 3 reads NUM_NET_OUT, which is kept in 16 bits: 70000 - 65536 = 4464. The reduced
    // number is also what gets saved.
    EXPECT_EQ (d->XgetIOCount (3), 4464);
    const auto written = luaDeviceDriverDefinitionWrite (*d);
    // The &#10; of the input is saved as a raw line break inside the attribute. The second load
    // below must keep that break for the texts to match.
    EXPECT_TRUE (written.contains (" SIGN=\"s&quot;1\" NUM_IN=\"2\" NUM_NET_OUT=\"4464\" VERSION=\"2.0\" AUTHOR=\"Ann\" C_DATE=\"c\" M_DATE=\"m\" CUSTOM=\"TRUE\" \nLUA_SCRIPT=\"a = &quot;x&quot; &amp; y\nb\""));

    auto reread = luaDeviceDriverDefinitionLoad (written);
    EXPECT_EQ (luaDeviceDriverDefinitionWrite (*reread), written);

    XLuaDeviceDriverDefinition clone;
    d->XcloneObject (&clone);
    EXPECT_EQ (luaDeviceDriverDefinitionWrite (clone), written);
    EXPECT_EQ (clone.XgetDownloadURL(), "http://x");

    auto element = juce::parseXML ("<DEFINITION ID=\"4500002\" DL_URL=\"\"/>");
    d->XloadXML (element.get());
    // An empty DL_URL does not clear an address that was loaded earlier.
    EXPECT_EQ (d->XgetDownloadURL(), "http://x");
}

TEST (XLuaDeviceDriverDefinition, StatusFollowsTheCachedFile)
{
    XScopedSettings settings;
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (4500000), "Lua_4500000.xml");
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory(),
               settings.dataFolder().getFullPathName() + "/LuaDriverCache/");

    struct Case { const char* type; const char* version; bool installed; bool differs; };
    // Type 15 counts as installed even when the version differs from the driver's 1.2. Type 14
    // does not count, although its version matches.
    const Case cases[] = { { "15", "1.2", true, false }, { "15", "9.9", true, true }, { "14", "1.2", false, false } };

    for (const auto& c : cases)
    {
        writeCachedFile (settings.dataFolder(), 4000007, c.type, c.version);
        auto d = luaDeviceDriverDefinitionLoad ("<DEFINITION ID=\"4000007\" VERSION=\"1.2\"/>");
        EXPECT_EQ (d->XisInstalled(), c.installed) << c.type << " " << c.version;
        EXPECT_EQ (d->XisCachedVersionDifferent(), c.differs) << c.type << " " << c.version;
        EXPECT_FALSE (d->XisDownloading());
    }

    // The loop left a file for 4000007 only, so this also shows that the lookup goes by id.
    auto missing = luaDeviceDriverDefinitionLoad ("<DEFINITION ID=\"4000008\" VERSION=\"1.2\"/>");
    EXPECT_FALSE (missing->XisInstalled());
}

TEST (XLuaDeviceDriverDefinition, LibraryMapsCustomSignaturesAndKeepsNames)
{
    XLogCapture log (XLOG_DEBUG);
    XLuaDeviceDriverDefinitionLibrary drivers;

    // Two custom drivers share one signature, and the later one, 4500002, takes the mapping. The
    // driver 4000001 gets no mapping at all.
    ASSERT_TRUE (drivers.XloadLibraryText (luaDeviceDriverDefinitionLibrary (
        "<DEFINITION ID=\"4000001\" NAME=\"Official\" DESC=\"O\" SIGN=\"sig-o\"/>"
        "<DEFINITION ID=\"4500001\" NAME=\"Mine\" DESC=\"M\" SIGN=\"sig\"/>"
        "<DEFINITION ID=\"4500002\" NAME=\"Mine2\" DESC=\"M2\" SIGN=\"sig\"/>")));

    EXPECT_EQ (drivers.XgetDriverIDForSignature ("sig-o"), 0u);
    EXPECT_EQ (drivers.XgetDriverIDForSignature ("sig"), 4500002u);
    // Each step multiplies by 101 and adds the next character: 97 * 101 + 98 = 9895.
    EXPECT_EQ (XLuaDeviceDriverDefinitionLibrary::XgetSignatureHash ("ab"), (juce::int64) ('a' * 101 + 'b'));
    EXPECT_TRUE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Mine"));

    drivers.xremoveDefinition (drivers.XgetDefinition ((juce::uint32) 4500002));
    // Removing 4500002 drops the mapping; it does not fall back to 4500001, which carries the same
    // signature.
    EXPECT_EQ (drivers.XgetDriverIDForSignature ("sig"), 0u);
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Mine2"));

    EXPECT_FALSE (drivers.XloadLibraryText (luaDeviceDriverDefinitionLibrary ("<DEFINITION NAME=\"x\"/>")));
    EXPECT_TRUE (log.contains ("XLuaDeviceDriverDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));

    // Emptying the library is what frees the names and descriptions its drivers hold in the static
    // checkers.
    drivers.XcleanupLibraries();
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Mine"));
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed ("O"));
}

TEST (XLuaDeviceDriverDefinition, CloneIntoAnotherClassCopiesOnlyTheCardBasedPart)
{
    XLuaDeviceDriverDefinition d;
    // The id is set by hand so that the value found in the other object can only come from the
    // clone call.
    d.XsetDefinitionID (4500003);
    XCardBasedDeviceDefinition other;
    d.XcloneObject (&other);
    EXPECT_EQ (other.XgetDefinitionID(), 4500003u);
    EXPECT_EQ (other.XgetCardName (0), "CARD_CUSTOM_MASTER");
}
