#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    XSystemSetting& settings() { return XSystemSetting::C_Singleton; }

    juce::File deviceFirmwareInfoListFile()    { return settings().XgetDataFile ("FirmwareVersion.xml"); }
    juce::File deviceFirmwareInfoCacheFolder() { return settings().XgetDataFile ("FirmwareCache"); }

    const juce::String deviceFirmwareInfoErrorPrefix (" *ERROR  * XDeviceFirmwareInfo::XloadFirmwareListFromFile: ");
    const juce::String deviceFirmwareInfoNotYetPrefix (" *INFO   * XDeviceFirmwareInfo::XloadFirmwareListFromFile: ");

    void deviceFirmwareInfoWriteList (const juce::String& body, const juce::String& version = "3.2")
    {
        deviceFirmwareInfoListFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\""
                                    + version + "\">\n" + body + "</FIRMWARE_LIST>\n");
    }

    juce::String firmware (const juce::String& name, const juce::String& oem, const juce::String& bootId,
                           const juce::String& versions = {})
    {
        return "<FIRMWARE NAME=\"" + name + "\" OEM=\"" + oem + "\" BOOT_ID=\"" + bootId + "\">" + versions + "</FIRMWARE>\n";
    }

    juce::String version (const juce::String& fw, const juce::String& file)
    {
        return "<VERSION FW_VERSION=\"" + fw + "\" FW_FILE=\"" + file + "\"/>";
    }

    juce::StringArray versionTexts (short bootId)
    {
        juce::StringArray texts;

        if (auto versions = XDeviceFirmwareInfo::XgetFirmwareList (bootId))
            for (auto& v : *versions)
                texts.add (v->firmwareVersion);

        return texts;
    }

    /** A fresh data folder with logging on; the list is emptied afterwards. */
    class XDeviceFirmwareInfoList : public ::testing::Test
    {
    protected:
        void SetUp() override     { deviceFirmwareInfoCacheFolder().createDirectory(); }
        void TearDown() override  { settings().firmwareInfo.XcleanupList(); }

        XLogCapture log;
    };
}

//==============================================================================
TEST_F (XDeviceFirmwareInfoList, ReadsEveryFieldOfATakenModel)
{
    deviceFirmwareInfoCacheFolder().getChildFile ("x300_1.xfw").replaceWithText ("image");

    deviceFirmwareInfoWriteList (firmware ("X300", "Kavrel,Orvane", "0x1A2B",
                         "<VERSION FW_VERSION=\"1.0.4\" FW_FILE=\"x300_1.xfw\" FW_URL=\"https://host/x300_1.xfw\""
                         " UNZIP=\"TRUE\" FW_DESC_NAME=\"x300\"/>"
                         "<version FW_VERSION=\"1.0.5\" FW_FILE=\"x300_2.zip\" UNZIP=\"true\"/>")
               + "<VERSION_DESC DESC_NAME=\"x300\"><DESC TEXT=\"First line\"/><desc TEXT=\"Second line\"/></VERSION_DESC>\n");

    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    const auto versions = XDeviceFirmwareInfo::XgetFirmwareList (0x1A2B);
    ASSERT_NE (versions, nullptr);
    ASSERT_EQ (versions->size(), 2u);

    const auto& first = *(*versions)[0];
    EXPECT_EQ (first.name, "X300");
    EXPECT_EQ (first.firmwareVersion, "1.0.4");
    EXPECT_EQ (first.cacheFile, settings().dataFolder + "/FirmwareCache/x300_1.xfw");
    EXPECT_EQ (first.url, "https://host/x300_1.xfw");
    EXPECT_EQ (first.descriptionName, "x300");
    EXPECT_TRUE (first.unzip);
    EXPECT_TRUE (first.cached);
    EXPECT_FALSE (XDeviceFirmwareInfo::XisDownloading (first));

    const auto& second = *(*versions)[1];
    EXPECT_EQ (second.firmwareVersion, "1.0.5");
    EXPECT_FALSE (second.unzip);          // only "TRUE" exactly
    EXPECT_FALSE (second.cached);
    EXPECT_TRUE (second.url.isEmpty());
    EXPECT_TRUE (second.descriptionName.isEmpty());

    const auto snapshot = XDeviceFirmwareInfo::XgetSnapshot();
    EXPECT_EQ (snapshot->XgetBootIds(), juce::Array<short> ({ (short) 0x1A2B }));
    EXPECT_EQ (snapshot->XgetDescription ("x300"), "First line\nSecond line\n");
    EXPECT_TRUE (snapshot->XgetDescription ("other").isEmpty());
    EXPECT_EQ (settings().firmwareListVersion, "3.2");
}

TEST_F (XDeviceFirmwareInfoList, TakesOnlyModelsOfTheCurrentEdition)
{
    deviceFirmwareInfoWriteList (firmware ("Both", "Kavrel,Orvane", "11", version ("b", "b.xfw"))
               + firmware ("OnlyKavrel", "Kavrel", "12", version ("k", "k.xfw"))
               + firmware ("OnlyOrvane", "Orvane", "13", version ("o", "o.xfw"))
               + firmware ("NoEdition", "", "14", version ("n", "n.xfw"))
               + firmware ("WrongCase", "orvane,kavrel", "15", version ("w", "w.xfw"))
               + firmware ("", "Kavrel,Orvane", "16", version ("e", "e.xfw"))
               + firmware ("BootIdZero", "Kavrel,Orvane", "10000", version ("z", "z.xfw")));

    const struct { KavrelOemID edition; juce::Array<short> bootIds; } cases[] =
    {
        { OEM_KAVREL, { 0x11, 0x12 } },
        { OEM_ORVANE, { 0x11, 0x13 } },
        { OEM_MUREK,  {} },
    };

    for (const auto& c : cases)
    {
        XScopedEdition edition (c.edition);
        XDeviceFirmwareInfo::XloadFirmwareListFromFile();

        EXPECT_EQ (XDeviceFirmwareInfo::XgetSnapshot()->XgetBootIds(), c.bootIds) << (int) c.edition;

        for (short id = 0x11; id <= 0x16; ++id)
            EXPECT_EQ (XDeviceFirmwareInfo::XgetFirmwareList (id) != nullptr, c.bootIds.contains (id))
                << (int) c.edition << " " << id;
    }
}

TEST (XDeviceFirmwareInfo, BootIdIsTheLow16BitsOfTheHexDigits)
{
    const struct { const char* text; short bootId; } cases[] =
    {
        { "0x1A2B", 0x1A2B },
        { "1a2b", 0x1A2B },
        { "10000", 0 },
        { "FFFF", -1 },
        { "123456789ABCDEF", (short) 0xCDEF },
        { "--12--", 0x12 },
        { "xyz", 0 },
        { "", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XDeviceFirmwareInfo::XparseBootId (c.text), c.bootId) << c.text;
}

TEST_F (XDeviceFirmwareInfoList, CachedIsFixedAtLoad)
{
    const auto file = deviceFirmwareInfoCacheFolder().getChildFile ("a.xfw");
    file.replaceWithText ("image");
    deviceFirmwareInfoCacheFolder().getChildFile ("folder.xfw").createDirectory();
    deviceFirmwareInfoWriteList (firmware ("A", "Kavrel", "1", version ("1", "a.xfw") + version ("2", "folder.xfw")));

    XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    const auto versions = XDeviceFirmwareInfo::XgetFirmwareList (1);
    ASSERT_NE (versions, nullptr);
    EXPECT_TRUE ((*versions)[0]->cached);
    EXPECT_FALSE ((*versions)[1]->cached);   // a folder is no cached file

    file.deleteFile();
    EXPECT_TRUE ((*versions)[0]->cached);

    XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    EXPECT_FALSE ((*XDeviceFirmwareInfo::XgetFirmwareList (1))[0]->cached);
}

TEST_F (XDeviceFirmwareInfoList, RepeatedBootIdKeepsTheLastVersions)
{
    deviceFirmwareInfoWriteList (firmware ("First", "Kavrel", "0x21", version ("1.0", "f1.xfw") + version ("1.1", "f2.xfw"))
               + firmware ("Other", "Kavrel", "0x22", version ("9", "o.xfw"))
               + firmware ("Second", "Kavrel", "0x21", version ("2.0", "s1.xfw")));

    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    EXPECT_EQ (versionTexts (0x21), juce::StringArray ("2.0"));
    EXPECT_EQ ((*XDeviceFirmwareInfo::XgetFirmwareList (0x21))[0]->name, "Second");
    EXPECT_EQ (XDeviceFirmwareInfo::XgetSnapshot()->XgetBootIds(), juce::Array<short> ({ 0x21, 0x22, 0x21 }));
}

TEST_F (XDeviceFirmwareInfoList, RefusesFileNamesThatLeaveTheCacheFolder)
{
    const char* refused[] = { "../x", "/abs/x", "a/b", "", "a\\b", "..", ".", "~", "~root", "x..y" };

    juce::String versions = version ("good", "good.xfw");

    for (auto* name : refused)
        versions += version (juce::String ("bad ") + name, name);

    deviceFirmwareInfoWriteList (firmware ("M", "Kavrel", "5", versions));
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    EXPECT_EQ (versionTexts (5), juce::StringArray ("good"));

    const auto text = log.text();

    for (auto* name : refused)
        EXPECT_TRUE (text.contains (deviceFirmwareInfoErrorPrefix + "Refused firmware file name \"" + name + "\" of M")) << name;
}

TEST_F (XDeviceFirmwareInfoList, UnreadableFilesGiveAnEmptyListAndAReason)
{
    deviceFirmwareInfoWriteList (firmware ("A", "Kavrel", "1", version ("1", "a.xfw")), "7");
    const auto complete = deviceFirmwareInfoListFile().loadFileAsString();

    const auto truncated = complete.substring (0, complete.length() - 20);
    const auto cutInEndTag = complete.trimEnd().dropLastCharacters (3);
    const auto cutInATag = complete.upToFirstOccurrenceOf ("BOOT_ID=\"", true, false);
    const char garbage[] = "\x01\x7f PK\x03\x04 \xc3\x28 \xff\xfe <<<>>";
    const char hangs[] = "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"8\"><?x?>b</FIRMWARE_LIST>";
    const char overruns[] = "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"8\">\xE2\x82<FIRMWARE_LIST>";

    const struct { const char* what; const void* bytes; size_t size; const char* reason; } cases[] =
    {
        { "missing",      nullptr, 0, "File not found" },
        { "folder",       nullptr, 0, "File not found" },
        { "empty",        "", 0, "Cannot parse" },
        { "truncated",    truncated.toRawUTF8(), truncated.getNumBytesAsUTF8(), "Cannot parse" },
        { "cut in a tag", cutInATag.toRawUTF8(), cutInATag.getNumBytesAsUTF8(), "Cannot parse" },
        { "cut in the end tag", cutInEndTag.toRawUTF8(), cutInEndTag.getNumBytesAsUTF8(), "Cannot parse" },
        { "garbage",      garbage, sizeof (garbage) - 1, "Cannot parse" },
        // A list the parser would hang on, cached by an earlier download, must
        // not stop every start that reads it.
        { "instruction in the root", hangs, sizeof (hangs) - 1, "Cannot parse" },
        { "not UTF-8",    overruns, sizeof (overruns) - 1, "Cannot parse" },
    };

    for (const auto& c : cases)
    {
        XDeviceFirmwareInfo::XloadFirmwareListFromFile();
        ASSERT_NE (XDeviceFirmwareInfo::XgetFirmwareList (1), nullptr);
        settings().firmwareListVersion = "previous";

        deviceFirmwareInfoListFile().deleteRecursively();

        if (juce::String (c.what) == "folder")
        {
            deviceFirmwareInfoListFile().createDirectory();
        }
        else if (c.bytes != nullptr)
        {
            ASSERT_TRUE (deviceFirmwareInfoListFile().create() && deviceFirmwareInfoListFile().appendData (c.bytes, c.size));
        }

        const auto logged = log.text().length();
        XDeviceFirmwareInfo::XloadFirmwareListFromFile();

        EXPECT_EQ (XDeviceFirmwareInfo::XgetFirmwareList (1), nullptr) << c.what;
        EXPECT_TRUE (XDeviceFirmwareInfo::XgetSnapshot()->XisEmpty()) << c.what;
        EXPECT_EQ (settings().firmwareListVersion, "previous") << c.what;
        // A list not downloaded yet is no error; a folder in its place is.
        const auto& prefix = juce::String (c.what) == "missing" ? deviceFirmwareInfoNotYetPrefix : deviceFirmwareInfoErrorPrefix;
        EXPECT_TRUE (log.text().substring (logged).contains (prefix + c.reason)) << c.what;

        deviceFirmwareInfoListFile().deleteRecursively();
        deviceFirmwareInfoListFile().replaceWithText (complete);
    }
}

TEST_F (XDeviceFirmwareInfoList, SnapshotOutlivesReloadsUnchanged)
{
    deviceFirmwareInfoWriteList (firmware ("Old", "Kavrel", "1", version ("1.0", "old.xfw")));
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    const auto oldSnapshot = XDeviceFirmwareInfo::XgetSnapshot();
    const auto oldVersions = XDeviceFirmwareInfo::XgetFirmwareList (1);
    ASSERT_NE (oldVersions, nullptr);

    deviceFirmwareInfoWriteList (firmware ("New", "Kavrel", "2", version ("2.0", "new.xfw")), "4.0");
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    settings().firmwareInfo.XcleanupList();
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    ASSERT_EQ (oldVersions->size(), 1u);
    EXPECT_EQ ((*oldVersions)[0]->name, "Old");
    EXPECT_EQ ((*oldVersions)[0]->firmwareVersion, "1.0");
    EXPECT_EQ (oldSnapshot->XgetBootIds(), juce::Array<short> ({ 1 }));
    EXPECT_EQ (oldSnapshot->XgetVersions (1), oldVersions.get());

    EXPECT_EQ (XDeviceFirmwareInfo::XgetFirmwareList (1), nullptr);
    EXPECT_EQ (versionTexts (2), juce::StringArray ("2.0"));
    EXPECT_EQ (settings().firmwareListVersion, "4.0");
}

TEST_F (XDeviceFirmwareInfoList, ReadersAndAReloadingThreadShareTheList)
{
    deviceFirmwareInfoWriteList (firmware ("A", "Kavrel", "1", version ("1.0", "a.xfw") + version ("1.1", "b.xfw")));
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    std::thread reloader ([]
    {
        for (int n = 0; n < 40; ++n)
            XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    });

    int wrong = 0;

    for (int n = 0; n < 400; ++n)
    {
        const auto versions = XDeviceFirmwareInfo::XgetFirmwareList (1);

        if (versions == nullptr || versions->size() != 2 || (*versions)[1]->firmwareVersion != "1.1")
            ++wrong;
    }

    reloader.join();
    EXPECT_EQ (wrong, 0);
}

TEST_F (XDeviceFirmwareInfoList, DownloadingMarkBelongsToTheFileAndOutlivesReloads)
{
    deviceFirmwareInfoWriteList (firmware ("A", "Kavrel", "1", version ("1.0", "a.xfw") + version ("1.1", "b.xfw")));
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    const auto versions = XDeviceFirmwareInfo::XgetFirmwareList (1);
    const auto& a = *(*versions)[0];

    EXPECT_TRUE (XDeviceFirmwareInfo::XsetDownloading (a, true));
    EXPECT_FALSE (XDeviceFirmwareInfo::XsetDownloading (a, true));
    EXPECT_TRUE (XDeviceFirmwareInfo::XisDownloading (a));
    EXPECT_FALSE (XDeviceFirmwareInfo::XisDownloading (*(*versions)[1]));

    XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    const auto& reloaded = *(*XDeviceFirmwareInfo::XgetFirmwareList (1))[0];
    EXPECT_TRUE (XDeviceFirmwareInfo::XisDownloading (reloaded));

    EXPECT_TRUE (XDeviceFirmwareInfo::XsetDownloading (reloaded, false));
    EXPECT_FALSE (XDeviceFirmwareInfo::XsetDownloading (reloaded, false));
    EXPECT_FALSE (XDeviceFirmwareInfo::XisDownloading (a));
}
