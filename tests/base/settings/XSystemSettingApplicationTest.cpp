/*
 * Exercises the start of the application on the XSystemSetting singleton. The first group runs
 * XinitializeApplication, which picks the data folder, tells a first run from a later one, loads
 * Settings.xml and calls the look-and-feel factory and the language hook. The second group calls
 * XinitializeSystemDevice directly and follows the device through its default, its saved
 * SystemDevice.xml and files that need correcting. As the singleton and its static hooks are
 * shared by the whole process, the tests keep scope objects alive while they use them and clear
 * what they install.
 */
#include <base/core/XLookAndFeelFactory.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    XSystemSetting& systemSettingApplicationSettings() { return XSystemSetting::C_Singleton; }

    /** Points the application-support folder at a fresh temporary folder. */
    struct ScopedSupportFolder
    {
        ScopedSupportFolder()  { XSystemSetting::C_applicationSupportOverride = temp.folder(); }
        // Runs before the members are destroyed, so the override has stopped pointing at the
        // temporary folder by the time that folder's object goes.
        ~ScopedSupportFolder() { XSystemSetting::C_applicationSupportOverride = previous; }

        // Declared first, so it is built before the temporary folder and destroyed after it.
        XScopedSettings scoped;
        XTestFolder temp;
        // Initialised before the constructor body runs, and so still sees the old override. Read
        // any later, it would hold the temporary folder and the destructor would restore the wrong
        // one.
        juce::File previous = XSystemSetting::C_applicationSupportOverride;
        // The name must match the application name passed in initialize(), because the data folder
        // is called after it.
        juce::File dataFolder() const { return temp.file ("Pelmor (China)"); }
    };

    // Returns true when the start counts as a first run. The two flags passed last arrive in
    // webBrowserEnabled and nativeControlStringEnabled, in that order.
    bool initialize()
    {
        return systemSettingApplicationSettings().XinitializeApplication ("Pelmor (China)", "Kavrel Designer (China)", false, true);
    }
}

TEST (XSystemSettingApplication, FirstRunCreatesTheDataFolderAndItsCaches)
{
    ScopedSupportFolder support;

    EXPECT_TRUE (initialize());

    EXPECT_EQ (systemSettingApplicationSettings().dataFolder, support.dataFolder().getFullPathName());
    EXPECT_EQ (systemSettingApplicationSettings().applicationName, "Pelmor (China)");
    EXPECT_EQ (systemSettingApplicationSettings().productName, "Kavrel Designer (China)");
    EXPECT_FALSE (systemSettingApplicationSettings().webBrowserEnabled);
    EXPECT_TRUE (systemSettingApplicationSettings().nativeControlStringEnabled);

    for (auto name : { "FirmwareCache", "DSPDesignTemplate", "LuaDriverCache" })
        EXPECT_TRUE (support.dataFolder().getChildFile (name).isDirectory()) << name;

    EXPECT_EQ (systemSettingApplicationSettings().region, 1);
    EXPECT_FALSE (support.dataFolder().getChildFile ("SystemDevice.xml").exists());

    // Until the answers are kept, every start is the first.
    EXPECT_TRUE (initialize());
}

TEST (XSystemSettingApplication, FirstRunIsDecidedByTheSettingsFileNotByTheFolder)
{
    // A name ending in a slash is made as a folder and any other name as a file. The folders show
    // that existing content does not count as an earlier run unless it is the settings file.
    const struct { const char* made; bool firstRun; } cases[] =
    {
        { "",                 true  },   // nothing there
        { "SerialPorts/",     true  },   // a simulator made the folder before the first start
        { "FirmwareCache/",   true  },
        { "Settings.xml",     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.made);
        ScopedSupportFolder support;
        const juce::String made (c.made);

        // Dropping the slash turns "SerialPorts/" into the folder SerialPorts, and its parent, the
        // data folder, is created with it. For a file the data folder has to be created first,
        // which the && below takes care of.
        if (made.endsWithChar ('/'))
            support.dataFolder().getChildFile (made.dropLastCharacters (1)).createDirectory();
        else if (made.isNotEmpty() && support.dataFolder().createDirectory())
            support.dataFolder().getChildFile (made).replaceWithText ("<K><SYSTEM_SETTINGS REGION=\"1\" LANGUAGE=\"1\"/></K>");

        EXPECT_EQ (initialize(), c.firstRun);
        EXPECT_TRUE (support.dataFolder().isDirectory());
    }
}

TEST (XSystemSettingApplication, ReadsTheSettingsFileAndClearsTheChangedFlag)
{
    ScopedSupportFolder support;
    support.dataFolder().createDirectory();
    // The root has an unknown name and the element is in lower case; neither may keep the settings
    // from being found.
    support.dataFolder().getChildFile ("Settings.xml")
        .replaceWithText ("<anything><system_settings LANGUAGE=\"4\" REGION=\"2\"/></anything>");
    // Raised beforehand, so that finding it false afterwards shows the load cleared it.
    systemSettingApplicationSettings().settingsChanged = true;

    EXPECT_FALSE (initialize());

    EXPECT_EQ (systemSettingApplicationSettings().language, 4);
    EXPECT_EQ (systemSettingApplicationSettings().region, 2);
    EXPECT_FALSE (systemSettingApplicationSettings().settingsChanged);
}

TEST (XSystemSettingApplication, LanguageAndLookAndFeelGoThroughTheirSeams)
{
    // Notes each call in order together with the language set at that moment, so a font applied
    // before the file was read would show the wrong number.
    struct Factory : XLookAndFeelFactory
    {
        void XcreateLookAndFeels (XSystemSetting&) override { calls.add ("create"); }
        void XapplyLanguageFont (XSystemSetting& s) override { calls.add ("font " + juce::String (s.language)); }
        juce::StringArray calls;
    } factory;

    // The lambda given to the hook captures nothing and reaches the list through this static
    // pointer.
    static juce::StringArray* sink = nullptr;
    // Assigned apart from the definition, since a static is initialised once per process while
    // factory is new each time the test runs.
    sink = &factory.calls;

    ScopedSupportFolder support;
    support.dataFolder().createDirectory();
    support.dataFolder().getChildFile ("Settings.xml").replaceWithText ("<K><SYSTEM_SETTINGS LANGUAGE=\"5\"/></K>");

    // Installed after the scope object is built, because setting up the singleton calls the
    // language hook too and would add an entry of its own.
    XSystemSetting::C_lookAndFeelFactory = &factory;
    XSystemSetting::C_textLanguageHook = [] (int language) { sink->add ("language " + juce::String (language)); };

    initialize();

    // Both statics are cleared before factory goes out of scope; otherwise the next initialization
    // would reach a dead object.
    XSystemSetting::C_lookAndFeelFactory = nullptr;
    XSystemSetting::C_textLanguageHook = nullptr;

    // The look-and-feels must exist before a font is applied to them, and 5 is the language from
    // the file.
    EXPECT_EQ (factory.calls.joinIntoString ("|"), "create|language 5|font 5");
}

//==============================================================================
#include <base/identities/XOstrevinDeviceID.h>

#include <sys/stat.h>

namespace
{
    juce::File systemDeviceFile() { return systemSettingApplicationSettings().XgetDataFile ("SystemDevice.xml"); }

    // Uses ip both as the device's address and as the first of the two local addresses.
    void initializeSystemDevice (const juce::String& ip = "10.1.2.3")
    {
        systemSettingApplicationSettings().XinitializeSystemDevice (new XOstrevinDeviceID(), "00-00-00-00-00-65", ip, { ip, "10.9.9.9" });
    }
}

TEST (XSystemDevice, FirstRunTakesTheEmbeddedDefaultAndWritesNoFile)
{
    XScopedSettings scoped;

    initializeSystemDevice();

    auto& device = *systemSettingApplicationSettings().systemDevice;
    EXPECT_EQ (device.deviceName, "PELMOR_CONSOLE");
    EXPECT_EQ (device.deviceModelName, "PELMOR_CONSOLE");
    EXPECT_EQ (device.deviceIPText, "10.1.2.3");
    EXPECT_EQ (device.deviceVersion, "4.9.0.1");
    // 101 is 0x65, the last byte of the MAC address passed in.
    EXPECT_EQ (device.deviceID, 101u);
    EXPECT_EQ (systemSettingApplicationSettings().localAddressList, (juce::StringArray { "10.1.2.3", "10.9.9.9" }));
    EXPECT_EQ (systemSettingApplicationSettings().lastUsedIP, "10.1.2.3");
    EXPECT_EQ (systemSettingApplicationSettings().lastUsedMAC, "00-00-00-00-00-65");
    EXPECT_FALSE (systemDeviceFile().exists());
    // The settings file is written even so, with the address just used.
    EXPECT_TRUE (XreadFileText (systemSettingApplicationSettings().XgetDataFile ("Settings.xml")).contains (" LAST_USED_IP=\"10.1.2.3\""));
}

TEST (XSystemDevice, SavedFileIsOwnerOnlyAndReadsBack)
{
    XScopedSettings scoped;
    initializeSystemDevice();
    // The characters &, < and > have to be escaped inside an attribute and must come back
    // unchanged.
    systemSettingApplicationSettings().systemDevice->deviceName = "Front of House <A&B>";

    ASSERT_TRUE (systemSettingApplicationSettings().XsaveSystemDeviceXML());

    struct stat st {};
    ASSERT_EQ (::stat (systemDeviceFile().getFullPathName().toRawUTF8(), &st), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ (st.st_mode & 0777, 0600u);

    const auto text = XreadFileText (systemDeviceFile());
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  <KAVREL_HEADER XML_TYPE=\"4\""));
    EXPECT_TRUE (text.contains ("></KAVREL_HEADER>\n<DEVICE "));
    EXPECT_TRUE (text.contains (" NAME=\"Front of House &lt;A&amp;B&gt;\""));
    EXPECT_TRUE (text.endsWith (">\n</DEVICE>\n</KAVREL>"));
    EXPECT_FALSE (systemSettingApplicationSettings().XgetDataFile ("temp_SystemDevice.xml").exists());

    // Starts again from the saved file: the name comes from the disk, while the address is the one
    // passed now and not the saved 10.1.2.3.
    initializeSystemDevice ("10.4.4.4");
    EXPECT_EQ (systemSettingApplicationSettings().systemDevice->deviceName, "Front of House <A&B>");
    EXPECT_EQ (systemSettingApplicationSettings().systemDevice->deviceIPText, "10.4.4.4");
}

TEST (XSystemDevice, AWrongModelNameIsCorrectedAndTheFileRewritten)
{
    XScopedSettings scoped;
    // Two device elements, the second in lower case and without a model name. "Booth" is expected,
    // so both are matched whatever their case and the later name wins.
    systemDeviceFile().replaceWithText ("<KAVREL><DEVICE NAME=\"Desk\" MODEL_NAME=\"OLD_CONSOLE\"/>"
                                        "<device NAME=\"Booth\"/></KAVREL>");

    initializeSystemDevice();

    EXPECT_EQ (systemSettingApplicationSettings().systemDevice->deviceName, "Booth");
    EXPECT_EQ (systemSettingApplicationSettings().systemDevice->deviceModelName, "PELMOR_CONSOLE");

    const auto text = XreadFileText (systemDeviceFile());
    EXPECT_TRUE (text.contains (" NAME=\"Booth\""));
    EXPECT_TRUE (text.contains (" MODEL_NAME=\"PELMOR_CONSOLE\""));
}

TEST (XSystemDevice, AnUnreadableFileGetsTheDefaultModelAndIsRewritten)
{
    XLogCapture log;
    systemDeviceFile().replaceWithText ("<KAVREL><DEVICE NAME=\"Desk\"");

    initializeSystemDevice();

    EXPECT_EQ (systemSettingApplicationSettings().systemDevice->deviceModelName, "PELMOR_CONSOLE");
    EXPECT_TRUE (log.contains ("SystemDevice.xml is not readable XML"));
    // Unlike a first run, which leaves no file, an unreadable file is replaced with one holding
    // the default.
    EXPECT_TRUE (XreadFileText (systemDeviceFile()).contains (" MODEL_NAME=\"PELMOR_CONSOLE\""));
}

TEST (XSystemDevice, SavingWithoutADeviceOrFolderFails)
{
    XLogCapture log;
    // No initialization comes before this call, so there is no device to write.
    EXPECT_FALSE (systemSettingApplicationSettings().XsaveSystemDeviceXML());
    EXPECT_TRUE (log.contains ("XSystemSetting::XsaveSystemDeviceXML: No system device"));
}
