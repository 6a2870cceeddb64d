/*
 * Checks how Lua drivers reach the driver library and the matching device library, either from the
 * official list file or from cached driver files. A test writes XML into the data folder, runs the
 * install step and then looks at both libraries, the saved settings and the log. The two libraries
 * belong to a Store object, while settings and name checkers are static and shared by the tests.
 * For official drivers the list is installed first and the cached files are read after it. The
 * last tests cover generated names, ids taken from file names and the conversion of device
 * parameters into typed attributes.
 */
#include <definitions/thirdparty/XLuaDriverStore.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::File dataFolder()
    {
        // The setting is read again on each call, so the helper follows the singleton when its
        // folder changes.
        return juce::File (XSystemSetting::C_Singleton.dataFolder);
    }

    juce::File cachedFile (juce::uint32 id)
    {
        return juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
    }

    /** A driver file of the given header type holding the definitions. */
    juce::String driverFile (const juce::String& definitions, int type = 15, const juce::String& luaVersion = "1.0")
    {
        // The definitions sit in a DRIVER_DEF inside LIBRARY. XML_LUA_VERSION in the header is the
        // version that is compared with a driver's own VERSION.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  <KAVREL_HEADER XML_TYPE=\"" + juce::String (type)
             + "\" XML_CONSOLE_APP=\"PelmorConsole\" XML_LUA_VERSION=\"" + luaVersion + "\"></KAVREL_HEADER>\n"
             + "<LIBRARY><DRIVER_DEF>" + definitions + "</DRIVER_DEF></LIBRARY></KAVREL>";
    }

    void writeCached (juce::uint32 id, const juce::String& text)
    {
        auto file = cachedFile (id);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    void writeOfficialList (const juce::String& text)
    {
        // The name is written out here, so these tests also pin the name and spelling that
        // XgetOfficialDriverListFile has to answer with.
        ASSERT_TRUE (dataFolder().getChildFile ("LuaOfficalDriver.xml").replaceWithText (text));
    }

    /** Each test starts and ends with empty libraries and free names. */
    struct Store
    {
        // The destructor also runs when an ASSERT leaves a test early. Without it, names held in
        // the static checkers would still count as used in the next test.
        ~Store()
        {
            drivers.XcleanupLibraries();
            devices.XcleanupLibraries();
        }

        XLuaOfficialDriverList parseList() const
        {
            // Parsing yields a separate list value and touches neither library, so a test can look
            // at the result before installing it.
            return XLuaDriverStore::XparseOfficialDriverList (XLuaDriverStore::XgetOfficialDriverListFile());
        }

        void installList()
        {
            XLuaDriverStore::XinstallOfficialDriverList (parseList(), drivers, devices);
        }

        XLuaDeviceDriverDefinition* driver (juce::uint32 id) const
        {
            // An unknown id and a definition of another class both give null here, which is why
            // tests check the pointer before using it.
            return dynamic_cast<XLuaDeviceDriverDefinition*> (drivers.XgetDefinition (id));
        }

        XPelmorDeviceDefinition* device (juce::uint32 id) const
        {
            return dynamic_cast<XPelmorDeviceDefinition*> (devices.XgetDefinition (id));
        }

        XLuaDeviceDriverDefinitionLibrary drivers;
        XPelmorDeviceDefinitionLibrary devices;
    };

    // The list mixes upper-case and lower-case tags, an ID of zero, a missing ID and a second,
    // empty list. The two usable definitions are expected in both libraries, and the version of
    // the last list, 8, wins over 7.
    const juce::String officialList =
        "<ROOT><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"7\">"
        "<DEFINITION ID=\"4000001\" NAME=\"Projector\" DESC=\"Projector driver\" VERSION=\"2.0\" SIGN=\"sig-p\"/>"
        "<definition ID=\"4000002\" NAME=\"Camera\" DESC=\"Camera driver\"/>"
        "<DEFINITION ID=\"0\" NAME=\"Zero\"/><DEFINITION NAME=\"NoID\"/>"
        "</LUA_DRIVER_LIST><lua_driver_list DRIVER_FILE_VERSION=\"8\"/></ROOT>";
}

//==============================================================================
TEST (XLuaDriverStore, OfficialListInstallsDriversAndDevicesWithTheirCacheStatus)
{
    XLogCapture log;
    Store store;
    writeOfficialList (officialList);
    // The header alone is enough for the status. The cached version 1.0 against 2.0 in the list
    // makes the driver installed but different.
    writeCached (4000001, driverFile ({}, 15, "1.0"));

    store.installList();

    EXPECT_EQ (XSystemSetting::C_Singleton.luaDriverListVersion, "8");
    EXPECT_EQ (store.drivers.XgetNumDefinitions(), 2);
    EXPECT_EQ (store.devices.XgetNumDefinitions(), 2);
    ASSERT_NE (store.driver (4000001), nullptr);
    ASSERT_NE (store.device (4000001), nullptr);
    EXPECT_EQ (store.device (4000002)->XgetName(), "Camera");
    EXPECT_TRUE (store.driver (4000001)->XisInstalled());
    EXPECT_TRUE (store.driver (4000001)->XisCachedVersionDifferent());
    EXPECT_FALSE (store.driver (4000002)->XisInstalled());
    // Entries with a zero or missing ID are passed over without a word in the log.
    EXPECT_FALSE (log.contains ("Zero"));
    EXPECT_FALSE (log.contains ("NoID"));

    // The 99 put in beforehand must vanish, which shows that the call empties the array before
    // filling it. 4000001 is left out because it has a cached file, even though that file has
    // another version.
    juce::Array<juce::uint32> nonCached { 99u };
    XLuaDriverStore::XgetListOfAllNonCachedOfficialLuaDriverID (nonCached, store.drivers);
    EXPECT_EQ (nonCached, juce::Array<juce::uint32> { 4000002u });

    // Official drivers are never found by signature.
    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ("sig-p", store.drivers), 0u);
}

TEST (XLuaDriverStore, ListIsAcceptedAsRootOrChildInAnyCase)
{
    // The list may be the root itself or a child of some other root, and its tags may be in mixed
    // case.
    const juce::String lists[] = {
        "<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"3\"><DEFINITION ID=\"4000005\" NAME=\"A\"/></LUA_DRIVER_LIST>",
        "<x><Lua_Driver_List DRIVER_FILE_VERSION=\"3\"><Definition ID=\"4000005\" NAME=\"A\"/></Lua_Driver_List></x>" };

    for (const auto& text : lists)
    {
        XLogCapture log;
        // Each round gets its own Store, so the id and name used by the first text are free again
        // for the second.
        Store store;
        writeOfficialList (text);
        store.installList();
        EXPECT_EQ (XSystemSetting::C_Singleton.luaDriverListVersion, "3") << text;
        EXPECT_NE (store.driver (4000005), nullptr) << text;
        EXPECT_NE (store.device (4000005), nullptr) << text;
    }
}

TEST (XLuaDriverStore, ReloadKeepsTheObjectsAndMovesARenamedDriversName)
{
    XLogCapture log;
    Store store;
    writeOfficialList (officialList);
    store.installList();
    auto* projector = store.driver (4000001);
    auto* projectorDevice = store.device (4000001);

    writeOfficialList (officialList.replace ("NAME=\"Projector\"", "NAME=\"Beamer\""));
    store.installList();

    // A reload updates the existing objects in place, so pointers taken before it stay valid.
    EXPECT_EQ (store.driver (4000001), projector);
    EXPECT_EQ (store.device (4000001), projectorDevice);
    EXPECT_EQ (projector->XgetName(), "Beamer");
    // The id is already present, so the add step logs a duplicate, yet the new name still arrives.
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=4000001"));
    EXPECT_EQ (store.drivers.XgetDefinition (juce::String ("Beamer")), projector);
    // The old name has to leave both the library's name lookup and the static checker; otherwise
    // it would still find this driver and could not be given to another.
    EXPECT_EQ (store.drivers.XgetDefinition (juce::String ("Projector")), nullptr);
    EXPECT_EQ (store.devices.XgetDefinition (juce::String ("Beamer")), projectorDevice);
    EXPECT_TRUE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Beamer"));
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Projector"));
}

TEST (XLuaDriverStore, MissingOrBrokenListChangesNothingAndSaysWhy)
{
    XLogCapture log;
    Store store;
    // A marker value, so that any write to the version by a failed install would show at the end.
    XSystemSetting::C_Singleton.luaDriverListVersion = "old";

    store.installList();
    EXPECT_TRUE (log.contains ("XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found"));

    // The first 120 characters end inside the first DEFINITION tag, so the text is not well-formed
    // XML.
    writeOfficialList (officialList.substring (0, 120));
    const auto list = store.parseList();
    EXPECT_FALSE (list.valid);
    // Installing an invalid list must be harmless: the libraries stay empty and the version stays
    // as it was.
    XLuaDriverStore::XinstallOfficialDriverList (list, store.drivers, store.devices);
    EXPECT_TRUE (log.contains ("XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: Cannot Parse XML from file:"));

    // A list the parser would loop forever on is refused with the reason.
    writeOfficialList (officialList.replace ("<DEFINITION ", "<?x?>b<DEFINITION "));
    EXPECT_FALSE (store.parseList().valid);
    EXPECT_TRUE (log.contains (" *** Error : processing instruction inside the root element"));

    EXPECT_EQ (XSystemSetting::C_Singleton.luaDriverListVersion, "old");
    EXPECT_EQ (store.drivers.XgetNumDefinitions(), 0);
    EXPECT_EQ (store.devices.XgetNumDefinitions(), 0);
}

//==============================================================================
TEST (XLuaDriverStore, CustomDriverReinstallsFromItsCacheAndIsFoundBySignature)
{
    XLogCapture log;
    Store store;
    juce::String errors;

    // Id 0 means there is nothing to install, and that counts as success.
    EXPECT_TRUE (XLuaDriverStore::XreInstallSpecificLuaDriverDefinition (0, errors, store.drivers, store.devices));
    EXPECT_EQ (store.drivers.XgetNumDefinitions(), 0);

    writeCached (4500001, driverFile ("<DEFINITION ID=\"4500001\" NAME=\"Mine\" DESC=\"My driver\" SIGN=\"abc\"/>"));
    ASSERT_TRUE (XLuaDriverStore::XreInstallSpecificLuaDriverDefinition (4500001, errors, store.drivers, store.devices));
    EXPECT_TRUE (errors.isEmpty());
    ASSERT_NE (store.driver (4500001), nullptr);
    ASSERT_NE (store.device (4500001), nullptr);
    // A successful reinstall records the id in the settings and also saves them, which is why
    // Settings.xml exists afterwards.
    EXPECT_EQ (XSystemSetting::C_Singleton.installedLuaDrivers, juce::Array<unsigned int> { 4500001u });
    EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").existsAsFile());

    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ("abc", store.drivers), 4500001u);
    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ("abd", store.drivers), 0u);

    // A second reinstall re-reads the same objects with the new signature and
    // does not list the id twice; an empty signature matches nothing.
    auto* mine = store.driver (4500001);
    writeCached (4500001, driverFile ("<DEFINITION ID=\"4500001\" NAME=\"Mine2\" DESC=\"My driver\" SIGN=\"\"/>"));
    ASSERT_TRUE (XLuaDriverStore::XreInstallSpecificLuaDriverDefinition (4500001, errors, store.drivers, store.devices));
    EXPECT_EQ (store.driver (4500001), mine);
    EXPECT_EQ (XSystemSetting::C_Singleton.installedLuaDrivers.size(), 1);
    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ("abc", store.drivers), 0u);
    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ({}, store.drivers), 0u);
    // Renaming to Mine2 must free the former name in the checker.
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Mine"));

    // After the empty signature, a new one has to enter the lookup again, so a reload must refresh
    // the mapping in both directions.
    writeCached (4500001, driverFile ("<DEFINITION ID=\"4500001\" NAME=\"Mine2\" DESC=\"My driver\" SIGN=\"xyz\"/>"));
    ASSERT_TRUE (XLuaDriverStore::XreInstallSpecificLuaDriverDefinition (4500001, errors, store.drivers, store.devices));
    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ("xyz", store.drivers), 4500001u);

    XLuaDriverStore::XremoveLuaDeviceAndDriverID (4500001, store.drivers, store.devices);
    // Removal marks the objects and does not delete them. They can still be found by id and old
    // pointers stay usable, but the signature no longer leads to the driver.
    EXPECT_TRUE (mine->XisRemoved());
    EXPECT_TRUE (store.device (4500001)->XisRemoved());
    EXPECT_EQ (store.driver (4500001), mine);
    EXPECT_EQ (XLuaDriverStore::XsearchLuaDefinitionIDWithSignature ("xyz", store.drivers), 0u);
}

TEST (XLuaDriverStore, FailedReloadLeavesTheDriverAsItWas)
{
    Store store;
    auto first = juce::parseXML ("<DEFINITION ID=\"4500002\" NAME=\"Kept\" SIGN=\"k\" VERSION=\"1\"/>");
    ASSERT_TRUE (store.drivers.xloadComponentDefinition (first.get()));
    auto* kept = store.driver (4500002);

    auto otherID = juce::parseXML ("<DEFINITION ID=\"4500003\" NAME=\"Other\" SIGN=\"o\" VERSION=\"2\"/>");
    // The element carries id 4500003 while the driver is 4500002, so the reload is refused. The
    // checks below require all or nothing: id, name, version, signature mapping and registered
    // name stay as they were.
    EXPECT_FALSE (store.drivers.XreloadDriver (*kept, otherID.get()));

    EXPECT_EQ (kept->XgetDefinitionID(), 4500002u);
    EXPECT_EQ (kept->XgetName(), "Kept");
    EXPECT_EQ (kept->XgetVersion(), "1");
    EXPECT_EQ (store.drivers.XgetDriverIDForSignature ("k"), 4500002u);
    EXPECT_TRUE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("Kept"));
}

TEST (XLuaDriverStore, BadDriverFilesAreRefusedWithAReason)
{
    struct Case { const char* what; juce::String text; bool answer; const char* line; };
    // The lines are the start of the expected message, to which the path is added. In "other root"
    // the replacement hits only the outer tags, since KAVREL_HEADER does not contain "KAVREL>".
    // "Truncated" loses the 32 closing characters and 8 of the definition. The last text has 37
    // plain characters and two bytes of a three-byte UTF-8 character, which gives the length 39.
    const Case cases[] = {
        { "wrong type", driverFile ("<DEFINITION ID=\"4500010\" NAME=\"T\"/>", 4), false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" },
        { "not XML", "Lua driver \x01 garbage", false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" },
        { "truncated", driverFile ("<DEFINITION ID=\"4500010\" NAME=\"T\"/>").dropLastCharacters (40), false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" },
        { "other root", driverFile ("<DEFINITION ID=\"4500010\" NAME=\"T\"/>").replace ("KAVREL>", "OTHER>"), false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" },
        { "no id", driverFile ("<DEFINITION NAME=\"NoID\"/><DEFINITION ID=\"4500010\" NAME=\"T\"/>"), false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Cannot obtain proper protocol ID for file : " },
        // The parser loops forever on the first and reads past the end of the second.
        { "instruction in the root", driverFile ("<DEFINITION ID=\"4500010\" NAME=\"T\"/><?x?>b"), false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" },
        { "cut inside a character", juce::String::fromUTF8 ("<KAVREL><KAVREL_HEADER XML_TYPE=\"15\">\xE2\x82", 39), false,
          "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        Store store;
        writeCached (4500010, c.text);
        const auto path = cachedFile (4500010).getFullPathName();

        EXPECT_EQ (store.drivers.XreInstallLuaDriverXML (path), c.answer) << c.what;
        EXPECT_TRUE (log.contains (juce::String (c.line) + path)) << c.what;
    }

    // Without an id the driver walk goes on, the device walk stops.
    XLogCapture log;
    Store store;
    // Index 4 is the "no id" case, so putting a new case before it means changing this number.
    writeCached (4500010, cases[4].text);
    const auto path = cachedFile (4500010).getFullPathName();
    store.drivers.XreInstallLuaDriverXML (path);
    // The call answers false, yet the valid definition behind the bad one was still loaded. A
    // false result therefore does not mean that the library is unchanged.
    EXPECT_NE (store.driver (4500010), nullptr);
    EXPECT_FALSE (XLuaDriverStore::XreInstallLuaDriverDeviceXML (store.devices, path));
    EXPECT_EQ (store.device (4500010), nullptr);

    EXPECT_FALSE (store.drivers.XreInstallLuaDriverXML (dataFolder().getChildFile ("missing.xml").getFullPathName()));
    // A relative path is reported as a file that was not found, and the log repeats it as given.
    EXPECT_FALSE (store.drivers.XreInstallLuaDriverXML ("relative/Lua_1.xml"));
    EXPECT_TRUE (log.contains ("XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Driver file not found. Skipping config file : relative/Lua_1.xml"));
}

TEST (XLuaDriverStore, StartUpReinstallsCachedAndCustomDriversAndCollectsFailures)
{
    XLogCapture log;
    Store store;
    // Start-up raises this static maximum, so the old value is kept here and put back at the end
    // for the tests that follow.
    const auto previousMaximum = XLuaDeviceDriverDefinition::C_maxCustomDriverID;

    writeOfficialList ("<R><LUA_DRIVER_LIST><DEFINITION ID=\"4000001\" NAME=\"P\" VERSION=\"1\"/></LUA_DRIVER_LIST></R>");
    writeCached (4000001, driverFile ("<DEFINITION ID=\"4000001\" NAME=\"P\" VERSION=\"1\" DESC=\"from cache\"/>"));
    writeCached (4500004, driverFile ("<DEFINITION ID=\"4500004\" NAME=\"Custom\" SIGN=\"c\"/>"));
    // The ids stand for a repeated driver, no driver, and a driver without a cached file. Only the
    // last may add to the errors.
    XSystemSetting::C_Singleton.installedLuaDrivers = { 4500004u, 4500004u, 0u, 4600000u };
    store.installList();

    juce::String errors;
    XLuaDriverStore::XinstallCachedDrivers (errors, store.drivers, store.devices);

    // The official list gives this driver no DESC, so the text proves that the cached file was
    // read after the list.
    EXPECT_EQ (store.driver (4000001)->XgetDescription(), "from cache");
    EXPECT_NE (store.device (4500004), nullptr);
    // The maximum follows the recorded ids and not the successful loads: 4600000 counts although
    // its file is missing.
    EXPECT_EQ (XLuaDeviceDriverDefinition::C_maxCustomDriverID, 4600000u);
    // Comparing the whole text shows that neither the repeated id nor the zero left a message of
    // its own.
    EXPECT_EQ (errors, "Lua Driver ID : 4600000 Error loading in driver definition cache file : "
                           + cachedFile (4600000).getFullPathName() + "\n");

    XLuaDeviceDriverDefinition::C_maxCustomDriverID = previousMaximum;
}

//==============================================================================
TEST (XLuaDriverStore, GeneratedNamesAreFreeAndRegisterNothing)
{
    Store store;
    auto element = juce::parseXML ("<DEFINITION ID=\"4500020\" NAME=\"Relay\" DESC=\"Relay box\"/>");
    ASSERT_TRUE (store.drivers.xloadComponentDefinition (element.get()));

    // The comparison ignores case: "relay" is taken because "Relay" is loaded, and the result must
    // differ by more than its case.
    const auto name = XLuaDriverStore::XgenerateLuaDriverName ("relay");
    EXPECT_NE (name.toUpperCase(), "RELAY");
    EXPECT_TRUE (name.startsWithIgnoreCase ("relay"));
    // The generated name is only returned and not reserved, so it stays free until something
    // registers it.
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (name));
    EXPECT_EQ (XLuaDriverStore::XgenerateLuaDriverName ("Dimmer"), "Dimmer");
    EXPECT_NE (XLuaDriverStore::XgenerateLuaDriverDescription ("Relay box"), "Relay box");
    EXPECT_EQ (XLuaDriverStore::XgenerateLuaDriverDescription ("Dimmer box"), "Dimmer box");
}

TEST (XLuaDriverStore, DriverIDIsReadFromTheCachedFileName)
{
    struct Case { const char* name; juce::uint32 id; };
    // The digits after the last "Lua_" are read up to the first other character, so 12abc gives
    // 12. A missing ".xml" or a number beyond 32 bits gives 0. Without "Lua_" the expected results
    // fit skipping three characters: abc99 gives 99, while abcd99 starts at the d and gives 0.
    const Case cases[] = {
        { "Lua_4500001.xml", 4500001u }, { "/cache/Lua_4000007.xml", 4000007u }, { "Lua_.xml", 0u },
        { "Lua_12abc.xml", 12u }, { "Lua_5", 0u }, { "abc99.xml", 99u }, { "abcd99.xml", 0u },
        { "Lua_1.xml.Lua_2.xml", 2u }, { "Lua_99999999999.xml", 0u } };

    for (const auto& c : cases)
        EXPECT_EQ (XLuaDeviceDriverDefinition::XgetLuaDriverIDFromFileName (c.name), c.id) << c.name;

    XScopedSettings settings;
    // The id must also survive the full path that the cache itself uses, not just a bare file
    // name.
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetLuaDriverIDFromFileName (
                   XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500123)), 4500123u);
}

TEST (XLuaDriverStore, DeviceParametersBecomeTypedAttributes)
{
    XLuaDeviceDriverDefinition driver;
    juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> parameters;
    // Each pair is a type number and its text. Integers wrap to their width: 300 - 256 = 44, -1
    // becomes 65535, -129 + 256 = 127 and 70000 - 65536 = 4464. Bytes are read as hexadecimal, and
    // an empty text gives a single zero byte. For type 11 the text 1 is true and 2 is false. Type
    // 99 is not known and adds nothing.
    const std::pair<int, const char*> values[] = {
        { 1, "0a ff\t1" }, { 1, "" }, { 2, "300" }, { 3, "-1" }, { 4, "  42x" }, { 5, "123456789012" },
        { 6, "-129" }, { 7, "70000" }, { 8, "-5" }, { 9, "-9000000000" }, { 10, "2.5" }, { 11, "2" },
        { 11, "1" }, { 12, "a b" }, { 13, "0.1" }, { 99, "ignored" } };

    for (auto& [type, text] : values)
        parameters.add ({ parameters.size(), type, "p", text });

    driver.XsetDeviceParameters (parameters);

    XDeviceGenericParameterID id;
    // This earlier attribute must be gone afterwards, because the call replaces the list instead
    // of adding to it.
    id.XaddDeviceAttr (7);
    driver.XinitializeDeviceParameterIDData (&id);

    // The casts choose the overload and with it the type of each attribute, so they have to match
    // the type numbers above in the same order.
    XDeviceGenericParameterID expected;
    const unsigned char bytes[] = { 10, 255, 1 };
    const unsigned char zero[] = { 0 };
    expected.XaddDeviceAttr (bytes, 3);
    expected.XaddDeviceAttr (zero, 1);
    expected.XaddDeviceAttr ((unsigned char) 44);
    expected.XaddDeviceAttr ((unsigned short) 65535);
    expected.XaddDeviceAttr ((unsigned int) 42);
    expected.XaddDeviceAttr ((unsigned long long) 123456789012ull);
    expected.XaddDeviceAttr ((signed char) 127);
    expected.XaddDeviceAttr ((short) 4464);
    expected.XaddDeviceAttr (-5);
    expected.XaddDeviceAttr ((long long) -9000000000ll);
    expected.XaddDeviceAttr (2.5);
    expected.XaddDeviceAttr (false);
    expected.XaddDeviceAttr (true);
    expected.XaddDeviceAttr (juce::String ("a b"));
    expected.XaddDeviceAttr (0.1f);

    juce::MemoryOutputStream got, want;
    ASSERT_TRUE (id.XupdateDeviceParamXML (&got));
    ASSERT_TRUE (expected.XupdateDeviceParamXML (&want));
    // Sixteen parameters went in, and the one of unknown type is dropped, which leaves 15.
    EXPECT_EQ (id.deviceAttributes.count, 15);
    EXPECT_EQ (got.toString(), want.toString());

    // Null is accepted and ignored, here and in the static call at the end.
    driver.XinitializeDeviceParameterIDData (nullptr);

    XDSPGenericParameterID dspID;
    dspID.XaddKeyAttr (juce::String ("old"));
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&dspID);
    // The old key is replaced, so exactly one key with the text Default remains.
    ASSERT_EQ (dspID.keyAttributes.count, 1);
    EXPECT_EQ (dspID.keyAttributes.XgetValueText (0), "Default");
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (nullptr);
}
