/*
 * Drives the version checker, the file loader and the software loader against an HTTP server on
 * the loopback address. The fixture points the static download host at that server and gives each
 * test a fresh data folder. A test sets the server's answers, runs a loader's thread, waits for
 * its listener or joins the thread, and then compares files, settings, log text and request
 * counts. Much of it is about failure: an answer that is refused, cut off, stalled, too large or
 * damaged must leave existing files as they were. Listeners are called on the loader's thread, so
 * results are read after a join or under a lock.
 */
#include <app/downloads/XSoftwareLoader.h>
#include <app/downloads/XURLFileLoader.h>
#include <app/downloads/XVersionChecker.h>
#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>

#include <KavrelTestSupport.h>
#include <XLoopbackHTTPServer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using XMode = XLoopbackHTTPServer::XMode;

namespace
{
    constexpr int joinLimitMs = 30000;   // a bound for a thread that must end, never a measured time

    const juce::String versionPath   = "/designer/Software/KavrelDesignerVersion.xml";
    const juce::String firmwarePath  = "/designer/Software/FirmwareVersion.xml";
    const juce::String templatePath  = "/designer/Software/DSPTemplateList.xml";
    const juce::String luaDriverPath = "/designer/Software/LuaOfficalDriver.xml";

    // The versions 7, 3 and 5 in these lists have to agree with versionList and markListsCurrent.
    // If one of them is changed alone, a list counts as new in tests that expect it to be current.
    const juce::String firmwareList  = "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"7\"></FIRMWARE_LIST>";
    const juce::String templateList  = "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"3\"></DESIGN_LIST>";
    const juce::String luaDriverList = "<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"5\" LUA_DRIVER_NOTE=\"Two new drivers\"></LUA_DRIVER_LIST>";

    // Builds the top list. The software and firmware versions vary, while the template version
    // stays 3 and the Lua driver version 5. The second note element is written in lower case on
    // purpose: the first-run test expects "abc", so the notes must be found whatever their case
    // and joined in document order.
    juce::String versionList (const juce::String& softwareVersion, const juce::String& firmwareVersion)
    {
        return "<PELMOR_CONSOLE_VERSION CONSOLE_SOFTWARE_VERSION=\"" + softwareVersion
             + "\" FIRMWARE_FILE_VERSION=\"" + firmwareVersion
             + "\" DESIGN_TEMPLATE_VERSION=\"3\" LUA_DRIVER_LIST_VERSION=\"5\" HELP_FILE_VERSION=\"2.1\""
               " MAC_SOFTWARE_URL=\"https://example.invalid/KavrelDesigner.zip\">"
               "<NOTE TEXT=\"a\"/><note TEXT=\"b\"/><NOTE TEXT=\"c\"/></PELMOR_CONSOLE_VERSION>";
    }

    // The folder is read from the settings at each call, so the result follows the data folder in
    // force at that moment.
    juce::File dataFile (const juce::String& name)
    {
        return juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + name);
    }

    /** Logs to a fresh data folder and points the download host at a loopback
        server for the test's lifetime. */
    class XDownloadHostFixture : public ::testing::Test
    {
    protected:
        // The host base is a static shared by all tests. Its old value is saved before the body
        // replaces it, and the destructor writes it back.
        XDownloadHostFixture() : previousBase (XOem::C_downloadHostBase)
        {
            XOem::C_downloadHostBase = server.base();
        }

        ~XDownloadHostFixture() override
        {
            // Stalled answers are let go here because the server is destroyed only after this
            // body, and it should not go while an answer is still held back.
            server.releaseStalls();
            XOem::C_downloadHostBase = previousBase;
        }

        void serveAllLists (const juce::String& softwareVersion)
        {
            server.answer (versionPath, 200, versionList (softwareVersion, "7"));
            server.answer (firmwarePath, 200, firmwareList);
            server.answer (templatePath, 200, templateList);
            server.answer (luaDriverPath, 200, luaDriverList);
        }

        XScopedEdition edition { OEM_KAVREL };   // the version list of this edition is served below
        XLogCapture log;
        XLoopbackHTTPServer server;
        juce::String previousBase;
    };

    //==============================================================================
    struct XRecordingVersionListener : public XVersionCheckerListener
    {
        struct Software { bool softwareChanged, firmwareListChanged; juce::String version, help, url, notes; };

        void XsoftwareVersionModifiedHandler (bool sw, bool fw, juce::String& version, juce::String& help,
                                              juce::String& url, juce::String& notes) override
        {
            software.push_back ({ sw, fw, version, help, url, notes });
        }

        void XluaDriverModifiedHandler (juce::String& note) override { luaNotes.add (note); }

        std::vector<Software> software;   // written on the checker's thread, read after it was joined
        juce::StringArray luaNotes;
    };

    /** Runs one pass of a checker that tells listener; true when it ended
        within a bound. */
    bool runPass (XRecordingVersionListener& listener)
    {
        XVersionChecker checker;
        checker.XaddListener (&listener);
        checker.startThread();
        return checker.waitForThreadToExit (joinLimitMs);
    }

    /** Marks the cached firmware, template and Lua driver lists as the ones
        serveAllLists announces. */
    void markListsCurrent()
    {
        auto& settings = XSystemSetting::C_Singleton;
        settings.firmwareListVersion = "7";
        settings.designListVersion = "3";
        settings.luaDriverListVersion = "5";
    }

    // Collects one line per finished request, the target followed by "ok" or "failed". Unlike the
    // version listener it may be read while the loader's thread still runs, so both sides take the
    // lock.
    struct XRecordingFileListener : public XURLFileLoaderListener
    {
        void XfileDownloadCompleted (juce::String target, bool success) override
        {
            {
                const juce::ScopedLock sl (lock);
                outcomes.add (target + (success ? " ok" : " failed"));
            }

            // Signalled after the lock is released, so a woken test can read the outcomes at once.
            // The event stays set until a wait consumes it, so an outcome that comes before the
            // wait is not lost. Several outcomes can merge into one signal, though, which is why
            // the test with three requests joins the thread instead.
            told.signal();
        }

        juce::StringArray results() const
        {
            const juce::ScopedLock sl (lock);
            return outcomes;
        }

        juce::CriticalSection lock;
        juce::StringArray outcomes;
        juce::WaitableEvent told;
    };
}

//==============================================================================
TEST_F (XDownloadHostFixture, FirstRunStoresEveryListAndTellsNewSoftwareWithNotes)
{
    serveAllLists ("4.9.0.2");
    XRecordingVersionListener listener;
    ASSERT_TRUE (runPass (listener));

    EXPECT_EQ (XreadFileText (dataFile ("KavrelDesignerVersion.xml")), versionList ("4.9.0.2", "7"));
    EXPECT_EQ (XreadFileText (dataFile ("FirmwareVersion.xml")), firmwareList);
    EXPECT_EQ (XreadFileText (dataFile ("DSPTemplateList.xml")), templateList);
    EXPECT_EQ (XreadFileText (dataFile ("LuaOfficalDriver.xml")), luaDriverList);

    // The lists pass through files with this prefix on their way to the data folder. None may stay
    // behind after a pass that succeeded.
    for (auto name : { "KavrelDesignerVersion.xml", "FirmwareVersion.xml", "DSPTemplateList.xml", "LuaOfficalDriver.xml" })
        EXPECT_FALSE (dataFile (juce::String ("temp_") + name).exists()) << name;

    // The versions are stored in the settings as well. Without that, the next pass would fetch the
    // same lists again.
    EXPECT_EQ (XSystemSetting::C_Singleton.firmwareListVersion, "7");
    EXPECT_EQ (XSystemSetting::C_Singleton.designListVersion, "3");

    ASSERT_EQ (listener.software.size(), 1u);
    const auto& told = listener.software.front();
    EXPECT_TRUE (told.softwareChanged);
    EXPECT_TRUE (told.firmwareListChanged);
    EXPECT_EQ (told.version, "4.9.0.2");
    EXPECT_EQ (told.help, "2.1");
    EXPECT_EQ (told.url, "https://example.invalid/KavrelDesigner.zip");
    EXPECT_EQ (told.notes, "abc");
    EXPECT_EQ (listener.luaNotes, juce::StringArray ("Two new drivers"));
}

TEST_F (XDownloadHostFixture, UnchangedVersionListIsNotRewrittenAndCurrentListsAreNotFetched)
{
    // The same text is cached and served, so the checker has nothing to write.
    const auto list = versionList ("4.9.0.1", "7");
    serveAllLists ("4.9.0.1");
    const auto cached = dataFile ("KavrelDesignerVersion.xml");
    ASSERT_TRUE (cached.replaceWithText (list));
    // Months count from zero in juce::Time, so this is 1 January 2001. A rewrite would move the
    // time to the present even if the text stayed the same, so the time shows what a comparison of
    // contents could not.
    const juce::Time old (2001, 0, 1, 0, 0);
    ASSERT_TRUE (cached.setLastModificationTime (old));

    markListsCurrent();

    XRecordingVersionListener listener;
    ASSERT_TRUE (runPass (listener));

    EXPECT_EQ (cached.getLastModificationTime(), old);
    EXPECT_EQ (server.requestCount (versionPath), 1);

    // The version list is asked for once to learn the versions. As they equal the stored ones, the
    // three detail lists are not requested at all.
    for (auto path : { firmwarePath, templatePath, luaDriverPath })
        EXPECT_EQ (server.requestCount (path), 0) << path;

    EXPECT_TRUE (listener.software.empty());
    EXPECT_TRUE (listener.luaNotes.isEmpty());
}

TEST (XVersionChecker, ComparesVersionsNumberByNumber)
{
    struct Case { const char* announced; bool newer; };

    const Case cases[] =
    {
        { "4.9.0.2", true }, { "4.10", true }, { "5", true }, { "4.9.0.1.1", true },
        { "4.9.0.1", false }, { "4.9", false }, { "4.8.9.9", false }, { "4.9.0.0", false },
        { "", false }, { "abc", false }, { "4..9", false }, { "4.9.x", false }
    };

    for (const auto& c : cases)
        EXPECT_EQ (XVersionChecker::XisNewerVersion (c.announced, "4.9.0.1"), c.newer) << c.announced;
}

TEST_F (XDownloadHostFixture, LowerOrMissingSoftwareVersionIsNeverOfferedAsNew)
{
    for (auto announced : { "4.8.0.0", "" })
    {
        serveAllLists (announced);
        // Repeated for each version, so that nothing but the announced software version could
        // cause a message to the listener.
        markListsCurrent();

        XRecordingVersionListener listener;
        ASSERT_TRUE (runPass (listener));
        EXPECT_TRUE (listener.software.empty()) << announced;
    }
}

TEST_F (XDownloadHostFixture, RefusedVersionListChangesNothingAndTellsNobody)
{
    // A list that does not come is routine (no internet, the host down or
    // answering with a failure): a warning. One that comes and is no list is
    // the host's fault: an error.
    struct Case { const char* what; int status; juce::String body; XMode mode; XLogLevel level; };

    // Each list except the empty one announces 9.0, which would be offered as new software if the
    // list were accepted, so a silent listener proves the refusal. The cut-off body ends after 40
    // characters: 24 for the root's name with its bracket and space, then the 16 of
    // CONSOLE_SOFTWARE, in the middle of an attribute name.
    const Case cases[] =
    {
        { "404 with a body",     404, versionList ("9.0", "7"), XMode::complete, XLOG_WARNING },
        { "self-closing root",   200, "<PELMOR_CONSOLE_VERSION CONSOLE_SOFTWARE_VERSION=\"9.0\"/>", XMode::complete, XLOG_ERROR },
        { "empty body",          200, {},                       XMode::complete, XLOG_WARNING },
        { "dropped connection",  200, versionList ("9.0", "7"), XMode::drop,     XLOG_WARNING },
        { "cut-off body",        200, versionList ("9.0", "7").substring (0, 40), XMode::noLength, XLOG_ERROR }
    };

    const juce::String skipped ("XVersionChecker::run: Cannot obtain software version XML file form web site. Skipping check!");

    for (const auto& c : cases)
    {
        server.answer (versionPath, c.status, c.body, c.mode);
        XRecordingVersionListener listener;
        // A new capture for each case, so that a line logged by an earlier case cannot satisfy or
        // spoil the checks of this one.
        XLogCapture passLog;
        ASSERT_TRUE (runPass (listener));

        EXPECT_FALSE (dataFile ("KavrelDesignerVersion.xml").exists()) << c.what;
        EXPECT_FALSE (dataFile ("temp_KavrelDesignerVersion.xml").exists()) << c.what;
        EXPECT_TRUE (listener.software.empty()) << c.what;
        // The server's count runs on through all cases, so zero here means that no case so far
        // went on to the detail lists.
        EXPECT_EQ (server.requestCount (firmwarePath), 0) << c.what;
        EXPECT_TRUE (passLog.contains ("*" + XLogger::C_logName[c.level] + "* " + skipped)) << c.what << "\n" << passLog.text();
        // Checks both directions: an error line must be there when the case expects an error, and
        // must be missing when a warning is expected.
        EXPECT_EQ (passLog.contains ("*" + XLogger::C_logName[XLOG_ERROR] + "*"), c.level == XLOG_ERROR) << c.what;
    }

    // No download host at all, as on a computer without internet.
    XOem::C_downloadHostBase = "http://127.0.0.1:1";
    XRecordingVersionListener listener;
    XLogCapture offline;
    ASSERT_TRUE (runPass (listener));
    EXPECT_TRUE (offline.contains ("*" + XLogger::C_logName[XLOG_WARNING] + "* " + skipped)) << offline.text();
    EXPECT_FALSE (offline.contains ("*" + XLogger::C_logName[XLOG_ERROR] + "*")) << offline.text();
    EXPECT_TRUE (listener.software.empty());
}

TEST_F (XDownloadHostFixture, FailedDetailListsKeepTheirFilesAndStillReportTheFirmwareList)
{
    // The software version is not newer, but firmware version 8 differs from the stored one. The
    // settings are not marked as current, so all three detail lists are requested, and each then
    // fails in its own way: one with status 404, two with a root element that has no content.
    server.answer (versionPath, 200, versionList ("4.9.0.1", "8"));
    server.answer (firmwarePath, 404, "<FIRMWARE_LIST></FIRMWARE_LIST>");
    server.answer (templatePath, 200, "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"4\"/>");
    server.answer (luaDriverPath, 200, "<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"6\"/>");

    for (auto name : { "FirmwareVersion.xml", "DSPTemplateList.xml", "LuaOfficalDriver.xml" })
        ASSERT_TRUE (dataFile (name).replaceWithText ("old"));

    XRecordingVersionListener listener;
    ASSERT_TRUE (runPass (listener));

    for (auto name : { "FirmwareVersion.xml", "DSPTemplateList.xml", "LuaOfficalDriver.xml" })
        EXPECT_EQ (XreadFileText (dataFile (name)), "old") << name;

    // The firmware change is known from the version list alone, so the listener hears of it
    // although the detail list did not come. The Lua driver note is part of the detail list itself
    // and so cannot be told.
    ASSERT_EQ (listener.software.size(), 1u);
    EXPECT_FALSE (listener.software.front().softwareChanged);
    EXPECT_TRUE (listener.software.front().firmwareListChanged);
    EXPECT_TRUE (listener.luaNotes.isEmpty());
    EXPECT_TRUE (log.contains ("XVersionChecker::run: Cannot obtain firmware detail version XML file form web site. Skipping check!"));
    EXPECT_TRUE (log.contains ("XVersionChecker::run: Cannot obtain template detail version XML file form web site. Skipping check!"));
    EXPECT_TRUE (log.contains ("XVersionChecker::run: Cannot obtain Lua Driver detail version XML file form web site. Skipping check!"));
}

TEST_F (XDownloadHostFixture, LuaDriverListThatCannotBeStoredIsStillReported)
{
    serveAllLists ("4.9.0.1");
    auto& settings = XSystemSetting::C_Singleton;
    // Firmware and template versions are set as current and the Lua driver version is left out, so
    // only that list is fetched and the listener gets no software message.
    settings.firmwareListVersion = "7";
    settings.designListVersion = "3";
    // A folder under the list's name makes the final replacement fail after a good download. The
    // note must still be told, and the temporary file must be gone.
    ASSERT_TRUE (dataFile ("LuaOfficalDriver.xml").createDirectory().wasOk());

    XRecordingVersionListener listener;
    ASSERT_TRUE (runPass (listener));

    EXPECT_TRUE (dataFile ("LuaOfficalDriver.xml").isDirectory());
    EXPECT_FALSE (dataFile ("temp_LuaOfficalDriver.xml").exists());
    EXPECT_EQ (listener.luaNotes, juce::StringArray ("Two new drivers"));
    EXPECT_TRUE (listener.software.empty());
}

TEST_F (XDownloadHostFixture, ListsTheParserCannotBeTrustedWithAreNeverCached)
{
    // A cached list is read at every start. The parser loops forever on a
    // processing instruction inside the root and reads past a text cut inside
    // a character, so such a list was stored and then stopped every start.
    server.answer (versionPath, 200, versionList ("4.9.0.1", "8"));
    // The root's start tag is 41 characters long: 14 for the bracket and name, one space, 21 for
    // the attribute name, 4 for the equals sign and quoted 8, and the closing bracket. The
    // processing instruction thus begins at offset 41, the number expected in the log below.
    server.answer (firmwarePath, 200, "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"8\"><?x?>b</FIRMWARE_LIST>");
    // E2 announces a UTF-8 character of three bytes, but after 82 the next byte is already the
    // bracket of the end tag. The answer is given as raw bytes because it is no valid text, and
    // the terminating zero of the array is left out of its size.
    const char cutCharacter[] = "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"4\">\xE2\x82</DESIGN_LIST>";
    server.answer (templatePath, { 200, juce::MemoryBlock (cutCharacter, sizeof (cutCharacter) - 1) });
    server.answer (luaDriverPath, 200, "<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"6\"><?x?>b</LUA_DRIVER_LIST>");

    for (auto name : { "FirmwareVersion.xml", "DSPTemplateList.xml", "LuaOfficalDriver.xml" })
        ASSERT_TRUE (dataFile (name).replaceWithText ("old"));

    XRecordingVersionListener listener;
    ASSERT_TRUE (runPass (listener));

    for (auto name : { "FirmwareVersion.xml", "DSPTemplateList.xml", "LuaOfficalDriver.xml" })
        EXPECT_EQ (XreadFileText (dataFile (name)), "old") << name;

    EXPECT_TRUE (listener.luaNotes.isEmpty());
    EXPECT_TRUE (log.contains ("XVersionChecker::run: Cannot obtain firmware detail version XML file form web site. Skipping check!"));
    EXPECT_TRUE (log.contains ("XVersionChecker::run: processing instruction inside the root element at offset 41"));

    // The version list itself is refused the same way.
    server.answer (versionPath, 200, "<PELMOR_CONSOLE_VERSION CONSOLE_SOFTWARE_VERSION=\"9.0\"><?x?>b</PELMOR_CONSOLE_VERSION>");
    XRecordingVersionListener second;
    ASSERT_TRUE (runPass (second));
    // The first pass stored its version list, and the refused second one must leave that copy in
    // place. Its 9.0 would have been offered as new, so the silent listener shows the refusal too.
    EXPECT_EQ (XreadFileText (dataFile ("KavrelDesignerVersion.xml")), versionList ("4.9.0.1", "8"));
    EXPECT_TRUE (second.software.empty());
}

TEST_F (XDownloadHostFixture, StalledVersionListDoesNotBlockShutDown)
{
    server.answer (versionPath, 200, "<PELMOR_CONSOLE_VERSION", XMode::stall);
    XRecordingVersionListener listener;
    XVersionChecker checker;
    // Both limits are ten minutes, far beyond the 30 seconds allowed for the join. A join that
    // succeeds therefore shows that the stop broke off the download, and not that the download
    // timed out.
    checker.XsetDownloadLimits ({ 600000, 600000 });
    checker.XaddListener (&listener);
    checker.startThread();

    // Waits up to 3000 times 10 ms, that is 30 seconds, for the request to reach the server.
    // Stopping earlier could end the thread before it began to download, and the test would prove
    // nothing.
    for (int i = 0; i < 3000 && server.requestCount (versionPath) == 0; ++i)
        juce::Thread::sleep (10);

    EXPECT_TRUE (checker.XstopAndJoin (joinLimitMs));
    EXPECT_TRUE (listener.software.empty());
    EXPECT_FALSE (dataFile ("KavrelDesignerVersion.xml").exists());
}

//==============================================================================
TEST_F (XDownloadHostFixture, PlainRequestReplacesItsTargetOnlyWhenComplete)
{
    const auto target = dataFile ("Firmware.bin");
    // The target has contents beforehand, so the test sees a replacement and not just a new file.
    ASSERT_TRUE (target.replaceWithText ("old"));
    server.answer ("/new.bin", 200, "new firmware");

    XRecordingFileListener listener;
    XURLFileLoader loader;
    loader.XaddDownloadListener (&listener);
    // With an empty folder and no unpacking, the body is stored under the target's name as it
    // came.
    ASSERT_TRUE (loader.XaddFileToLoader (target.getFullPathName(), {}, server.url ("/new.bin"), false));
    loader.startThread();
    ASSERT_TRUE (listener.told.wait (joinLimitMs));

    EXPECT_EQ (listener.results(), juce::StringArray (target.getFullPathName() + " ok"));
    EXPECT_EQ (XreadFileText (target), "new firmware");
    EXPECT_FALSE (dataFile ("temp_Firmware.bin").exists());
}

TEST_F (XDownloadHostFixture, FailedRequestsKeepTheOldFile)
{
    struct Case { const char* what; const char* name; int status; juce::String body; XMode mode; bool unzip; };

    // The last two cases get a complete answer with status 200 and fail on its contents. "e.ZIP"
    // is not to be unpacked, yet its name alone demands a zip archive, in capitals as well.
    // "f.bin" has a neutral name and fails because unpacking was asked for.
    const Case cases[] =
    {
        { "404 with a body",        "a.bin", 404, "<html>gone</html>", XMode::complete, false },
        { "empty body",             "b.bin", 200, {},                  XMode::complete, false },
        { "dropped connection",     "c.bin", 200, "data",              XMode::drop,     false },
        { "cut-off body",           "d.bin", 200, "data",              XMode::stall,    false },
        { "no zip for a .ZIP name", "e.ZIP", 200, "no archive",        XMode::complete, false },
        { "no zip to unpack",       "f.bin", 200, "no archive",        XMode::complete, true }
    };

    for (const auto& c : cases)
    {
        const auto target = dataFile (c.name);
        ASSERT_TRUE (target.replaceWithText ("old"));
        const auto path = juce::String ("/") + c.name;
        server.answer (path, c.status, c.body, c.mode);

        XRecordingFileListener listener;
        XURLFileLoader loader;
        loader.XsetDownloadLimits ({ 15000, 2000 });   // ends the cut-off body; no case depends on its length
        loader.XaddDownloadListener (&listener);
        ASSERT_TRUE (loader.XaddFileToLoader (target.getFullPathName(), dataFile ("unpacked").getFullPathName(),
                                              server.url (path), c.unzip));
        loader.startThread();
        ASSERT_TRUE (listener.told.wait (joinLimitMs)) << c.what;

        EXPECT_EQ (listener.results(), juce::StringArray (target.getFullPathName() + " failed")) << c.what;
        EXPECT_EQ (XreadFileText (target), "old") << c.what;
        // The folder must not even be created, since nothing was there to unpack.
        EXPECT_FALSE (dataFile ("unpacked").exists()) << c.what;
        // Joined inside the loop, because listener and loader are destroyed at the end of each
        // turn and the thread uses both.
        EXPECT_TRUE (loader.XstopAndJoin (joinLimitMs));
    }

    server.releaseStalls();
}

TEST_F (XDownloadHostFixture, DriverArchiveIsUnpackedIntoTheCacheFolder)
{
    juce::StringPairArray entries;
    // One entry lies at the top and one in a subfolder, so the test also sees that the folder
    // structure of the archive is kept.
    entries.set ("Lua_1234.xml", "<LUA_DRIVER/>");
    entries.set ("scripts/driver.lua", "return 1");
    const auto archive = XmakeZipArchive (entries);
    server.answer ("/drivers/1234.zip", { 200, archive, XMode::complete });

    const auto cache = dataFile ("LuaDriverCache");
    XRecordingFileListener listener;
    XURLFileLoader loader;
    loader.XaddDownloadListener (&listener);
    // For an archive the first argument is just the name under which the outcome is told. The
    // files go to the cache folder under the names they have in the archive.
    ASSERT_TRUE (loader.XaddFileToLoader ("Lua_1234.xml", cache.getFullPathName(), server.url ("/drivers/1234.zip"), true));
    loader.startThread();
    ASSERT_TRUE (listener.told.wait (joinLimitMs));

    EXPECT_EQ (listener.results(), juce::StringArray ("Lua_1234.xml ok"));
    EXPECT_EQ (XreadFileText (cache.getChildFile ("Lua_1234.xml")), "<LUA_DRIVER/>");
    EXPECT_EQ (XreadFileText (cache.getChildFile ("scripts/driver.lua")), "return 1");
}

TEST_F (XDownloadHostFixture, DuplicateTargetIsRefusedWhilePending)
{
    server.answer ("/x.bin", 200, "x");
    const auto target = dataFile ("x.bin").getFullPathName();

    XRecordingFileListener listener;
    XURLFileLoader loader;
    loader.XaddDownloadListener (&listener);
    ASSERT_TRUE (loader.XaddFileToLoader (target, {}, server.url ("/x.bin"), false));
    // Folder, address and unpacking all differ from the first request, and still it is refused:
    // the target alone decides what counts as a duplicate. The thread has not been started yet, so
    // the first request is certain to be pending.
    EXPECT_FALSE (loader.XaddFileToLoader (target, "elsewhere", server.url ("/y.bin"), true));
    EXPECT_EQ (loader.XgetQueueSize(), 1);

    loader.startThread();
    ASSERT_TRUE (listener.told.wait (joinLimitMs));
    // The thread ends by itself once the queue is empty. Joining it makes the counts below final,
    // so a late second request could not be missed.
    ASSERT_TRUE (loader.waitForThreadToExit (joinLimitMs));
    EXPECT_EQ (server.requestCount ("/x.bin"), 1);
    EXPECT_EQ (server.requestCount ("/y.bin"), 0);
    EXPECT_EQ (listener.results().size(), 1);

    // Once taken, the same target may be queued again.
    EXPECT_TRUE (loader.XaddFileToLoader (target, {}, server.url ("/x.bin"), false));

    // Requests are keyed by the 64-bit text hash, so two targets of equal key
    // are one request: 'A' * 101 + 0xA6 == 'B' * 101 + 'A'.
    const juce::String first = juce::CharPointer_UTF8 ("A\xc2\xa6"), second = "BA";
    ASSERT_EQ (first.hashCode64(), second.hashCode64());
    EXPECT_TRUE (loader.XaddFileToLoader (first, {}, server.url ("/x.bin"), false));
    EXPECT_FALSE (loader.XaddFileToLoader (second, {}, server.url ("/x.bin"), false));
}

TEST_F (XDownloadHostFixture, EveryQueuedRequestIsServedAndToldOnce)
{
    XRecordingFileListener listener;
    XURLFileLoader loader;
    loader.XaddDownloadListener (&listener);
    juce::StringArray expected;

    for (auto name : { "one.bin", "two.bin", "three.bin" })
    {
        const auto path = juce::String ("/") + name;
        // The body is the file's own name, so a download that landed in the wrong target would
        // show in the comparison at the end.
        server.answer (path, 200, name);
        ASSERT_TRUE (loader.XaddFileToLoader (dataFile (name).getFullPathName(), {}, server.url (path), false));
        expected.add (dataFile (name).getFullPathName() + " ok");
    }

    loader.startThread();
    ASSERT_TRUE (loader.waitForThreadToExit (joinLimitMs));

    auto results = listener.results();
    // Both lists are sorted because the order of serving is not part of what is tested. A request
    // told twice or not at all still makes them differ.
    results.sort (false);
    expected.sort (false);
    EXPECT_EQ (results, expected);

    for (auto name : { "one.bin", "two.bin", "three.bin" })
        EXPECT_EQ (XreadFileText (dataFile (name)), name);
}

TEST_F (XDownloadHostFixture, PlainHTTPIsRefusedAwayFromTheLoopbackAddress)
{
    struct Case { const char* url; bool permitted; };

    // Plain http is accepted for the loopback address by number and by name, whatever the port.
    // The loopback address does not help another scheme such as ftp, and an empty address is
    // refused.
    const Case cases[] =
    {
        { "https://download.kavrel.com/a.xml", true },
        { "http://127.0.0.1:8080/a.xml", true },
        { "http://localhost/a.xml", true },
        { "http://download.kavrel.com/a.xml", false },
        { "ftp://127.0.0.1/a.xml", false },
        { "", false }
    };

    for (const auto& c : cases)
        EXPECT_EQ (XisPermittedDownloadURL (juce::URL (c.url)), c.permitted) << c.url;

    // The production address is moved to the host base in force, here the test server, and keeps
    // its path. The other tests rely on this to reach the answers they have set.
    EXPECT_EQ (XOem::XonDownloadHost (XOem::C_oemConsoleFirmwareDetailURL[0]).toString (true),
               server.url (firmwarePath));
}

TEST_F (XDownloadHostFixture, StalledDownloadDoesNotBlockShutDown)
{
    server.answer ("/slow.bin", 200, "partial", XMode::stall);
    const auto target = dataFile ("slow.bin");

    XRecordingFileListener listener;
    XURLFileLoader loader;
    loader.XsetDownloadLimits ({ 600000, 600000 });
    loader.XaddDownloadListener (&listener);
    ASSERT_TRUE (loader.XaddFileToLoader (target.getFullPathName(), {}, server.url ("/slow.bin"), false));
    loader.startThread();

    for (int i = 0; i < 3000 && server.requestCount ("/slow.bin") == 0; ++i)
        juce::Thread::sleep (10);

    EXPECT_TRUE (loader.XstopAndJoin (joinLimitMs));
    // A download ended by the shutdown counts neither as done nor as failed: the listener hears
    // nothing, and the part already received does not appear under the target's name.
    EXPECT_TRUE (listener.results().isEmpty());
    EXPECT_FALSE (target.exists());
}

//==============================================================================
namespace
{
    // Its loader pointer must be set before the thread starts, because the callback uses it
    // without a check. The outcomes have no lock, so the tests join the thread before they read
    // them.
    struct XRecordingSoftwareListener : public XSoftwareLoaderListener
    {
        void XsoftwareDownloadCompleted (bool success) override
        {
            outcomes.add (success);

            // A request from within the callback is refused: the loader is busy
            // until its listeners have been told.
            juce::String location ("http://127.0.0.1:1/none.zip"), folder ("/tmp");
            refusedInCallback = ! loader->XaddSoftwareToLoader (location, folder);
            // Comes last, so that refusedInCallback already has its value when the waiting test
            // wakes up.
            told.signal();
        }

        XSoftwareLoader* loader = nullptr;
        juce::Array<bool> outcomes;
        bool refusedInCallback = false;
        juce::WaitableEvent told;
    };
}

TEST_F (XDownloadHostFixture, SoftwarePackageIsUnpackedIntoTheChosenFolder)
{
    juce::StringPairArray entries;
    entries.set ("KavrelDesigner/readme.txt", "4.9.0.2");
    server.answer ("/package.zip", { 200, XmakeZipArchive (entries), XMode::complete });

    XSoftwareLoader loader;
    XRecordingSoftwareListener listener;
    listener.loader = &loader;
    loader.XaddDownloadListener (&listener);

    juce::String location = server.url ("/package.zip"), folder = dataFile ("install").getFullPathName();
    ASSERT_TRUE (loader.XaddSoftwareToLoader (location, folder));
    // The loader holds one request at a time, so even the same request is refused while the first
    // is waiting.
    EXPECT_FALSE (loader.XaddSoftwareToLoader (location, folder));
    loader.startThread();
    ASSERT_TRUE (listener.told.wait (joinLimitMs));
    // The listener is told before the loader is idle again. Joining first lets the new request at
    // the end of this test meet an idle loader.
    ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));

    EXPECT_EQ (listener.outcomes, juce::Array<bool> (true));
    EXPECT_TRUE (listener.refusedInCallback);
    EXPECT_EQ (XreadFileText (dataFile ("install/KavrelDesigner/readme.txt")), "4.9.0.2");

    // Idle again: a new request is accepted.
    EXPECT_TRUE (loader.XaddSoftwareToLoader (location, folder));
}

TEST_F (XDownloadHostFixture, SoftwareLoaderRefusesWhatIsNoPackage)
{
    // An archive without entries arrives complete and with status 200, and still counts as a
    // failed package. The other answer fails by its status.
    server.answer ("/empty.zip", { 200, XmakeZipArchive ({}), XMode::complete });
    server.answer ("/missing.zip", 404, "<html>Not Found</html>");

    for (auto path : { "/empty.zip", "/missing.zip" })
    {
        XSoftwareLoader loader;
        XRecordingSoftwareListener listener;
        listener.loader = &loader;
        loader.XaddDownloadListener (&listener);

        juce::String location = server.url (path), folder = dataFile ("install").getFullPathName();
        ASSERT_TRUE (loader.XaddSoftwareToLoader (location, folder));
        loader.startThread();
        ASSERT_TRUE (listener.told.wait (joinLimitMs)) << path;
        ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));

        EXPECT_EQ (listener.outcomes, juce::Array<bool> (false)) << path;
        EXPECT_FALSE (dataFile ("install").exists()) << path;
    }
}

TEST (XSoftwareLoader, ThreadWithoutRequestEndsAndTellsNobody)
{
    XSoftwareLoader loader;
    XRecordingSoftwareListener listener;
    listener.loader = &loader;
    loader.XaddDownloadListener (&listener);
    // Started with an empty queue, the thread has to end by itself, without a stop request and
    // without reporting a failure to the listener.
    loader.startThread();

    EXPECT_TRUE (loader.waitForThreadToExit (joinLimitMs));
    EXPECT_TRUE (listener.outcomes.isEmpty());
}

TEST_F (XDownloadHostFixture, HostileOrDamagedArchivesLeaveTheFolderAsItWas)
{
    // Each archive's first entry is harmless and would replace "a.txt" if the
    // loaders unpacked straight into the folder.
    const auto archiveOf = [] (const juce::String& name)
    {
        juce::StringPairArray entries;
        entries.set ("a.txt", "new");
        entries.set (name, "hostile hostile");
        return XmakeZipArchive (entries);
    };

    // The checksum the directory records for "b.txt" no longer matches it.
    auto damaged = archiveOf ("b.txt");
    {
        auto* raw = static_cast<char*> (damaged.getData());
        const std::string bytes (raw, damaged.getSize());
        // Each entry has a directory header that starts with these four bytes. The inner search
        // finds the one of "a.txt", and the outer one goes on four bytes later and so finds that
        // of "b.txt". The bytes are copied with their length, since the archive contains zeros
        // that would end a plain C string.
        const auto at = bytes.find ("PK\x01\x02", bytes.find ("PK\x01\x02") + 4);
        ASSERT_NE (at, std::string::npos);
        // The checksum starts 16 bytes into the directory header. XOR with a value other than zero
        // changes the byte whatever it was, so the mismatch is certain.
        raw[at + 16] ^= 0x5A;
    }

    struct Case { const char* path; juce::MemoryBlock archive; };

    // The first name would put Settings.xml one level above the folder, into the data folder
    // itself, and the second names a file there by its full path. The checks at the end of the
    // loop look in both places.
    const Case cases[] =
    {
        { "/parent.zip",   archiveOf ("../Settings.xml") },
        { "/absolute.zip", archiveOf (dataFile ("escaped.txt").getFullPathName()) },
        { "/damaged.zip",  damaged },
    };

    const auto folder = dataFile ("unpacked");

    for (const auto& c : cases)
    {
        server.answer (c.path, { 200, c.archive, XMode::complete });

        for (const bool software : { false, true })
        {
            // The folder is rebuilt for each loader, with one old file in it, so that nothing left
            // by the previous run can influence the count below.
            folder.deleteRecursively();
            ASSERT_TRUE (folder.createDirectory().wasOk());
            ASSERT_TRUE (folder.getChildFile ("a.txt").replaceWithText ("old"));

            if (software)
            {
                XSoftwareLoader loader;
                XRecordingSoftwareListener listener;
                listener.loader = &loader;
                loader.XaddDownloadListener (&listener);

                juce::String location = server.url (c.path), into = folder.getFullPathName();
                ASSERT_TRUE (loader.XaddSoftwareToLoader (location, into));
                loader.startThread();
                ASSERT_TRUE (listener.told.wait (joinLimitMs)) << c.path;
                ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));
                EXPECT_EQ (listener.outcomes, juce::Array<bool> (false)) << c.path;
            }
            else
            {
                XRecordingFileListener listener;
                XURLFileLoader loader;
                loader.XaddDownloadListener (&listener);
                ASSERT_TRUE (loader.XaddFileToLoader ("a.txt", folder.getFullPathName(), server.url (c.path), true));
                loader.startThread();
                ASSERT_TRUE (listener.told.wait (joinLimitMs)) << c.path;
                ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));
                EXPECT_EQ (listener.results(), juce::StringArray ("a.txt failed")) << c.path;
            }

            EXPECT_EQ (XreadFileText (folder.getChildFile ("a.txt")), "old") << c.path << " software " << software;
            // Exactly one entry may be left, the old "a.txt". Other files, subfolders or remains
            // of a half-finished unpacking would raise the count.
            EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1) << c.path;
            EXPECT_FALSE (XreadFileText (dataFile ("Settings.xml")).contains ("hostile")) << c.path;
            EXPECT_FALSE (dataFile ("escaped.txt").exists()) << c.path;
            EXPECT_TRUE (log.contains ("XUtility::XunzipBinaryData: the archive is refused")) << c.path;
        }
    }
}

//==============================================================================
TEST_F (XDownloadHostFixture, EveryDownloadStopsPastItsSizeLimit)
{
    // A server that never stops sending, and one announcing more than it may.
    juce::MemoryBlock piece (64 * 1024);
    piece.fillWith ('x');
    server.answer (versionPath, { 200, piece, XMode::endless });
    server.answer ("/endless.zip", { 200, piece, XMode::endless });
    server.answer ("/announced.bin", { 200, piece, XMode::stall });

    const auto limitText = [] (juce::int64 limit)
    {
        return "more than the " + juce::String (limit) + " bytes this download may bring came from ";
    };

    {
        XRecordingVersionListener listener;
        // The checker runs with its own limits here, so the bound it reports must be the one meant
        // for lists.
        ASSERT_TRUE (runPass (listener));
        EXPECT_TRUE (listener.software.empty());
        EXPECT_FALSE (dataFile ("KavrelDesignerVersion.xml").exists());
        EXPECT_TRUE (log.contains ("XVersionChecker::run: " + limitText (XDownloadLimits::C_listBytes))) << log.text();
    }

    struct Case { const char* what; juce::int64 limit; const char* path; bool unzip; juce::String logged; };
    // The first case is unpacked and the second is not, and both must stop while data is still
    // coming. In the third the answer announces the 65536 bytes of the piece and 1000 more, 66536
    // in all. As that is above 4096, it is refused for its announced length, which has a log text
    // of its own.
    const Case cases[] = {
        { "a driver archive", XDownloadLimits::C_driverBytes, "/endless.zip", true, limitText (XDownloadLimits::C_driverBytes) },
        { "a file", 1024 * 1024, "/endless.zip", false, limitText (1024 * 1024) },
        { "an answer announcing too much", 4096, "/announced.bin", false,
          "announces " + juce::String (piece.getSize() + 1000) + " bytes, more than the 4096 this download may bring" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = dataFile ("endless.zip");
        XRecordingFileListener listener;
        XURLFileLoader loader (c.limit);
        loader.XaddDownloadListener (&listener);
        ASSERT_TRUE (loader.XaddFileToLoader (target.getFullPathName(), dataFile ("drivers").getFullPathName(),
                                              server.url (c.path), c.unzip));
        loader.startThread();
        ASSERT_TRUE (listener.told.wait (joinLimitMs));
        ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));

        EXPECT_EQ (listener.results(), juce::StringArray (target.getFullPathName() + " failed"));
        // Neither the target nor the folder for unpacking may exist, so the part received before
        // the stop has left no trace.
        EXPECT_FALSE (target.exists());
        EXPECT_FALSE (dataFile ("drivers").exists());
        EXPECT_TRUE (log.contains ("XURLFileLoader::run: download of " + target.getFullPathName() + " failed: ")) << log.text();
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }

    XSoftwareLoader software;
    XRecordingSoftwareListener listener;
    listener.loader = &software;
    software.XaddDownloadListener (&listener);
    // The third number is the bound in bytes, 2 MiB or 2097152, which appears in the expected log
    // text.
    software.XsetDownloadLimits ({ 15000, 600000, 2 * 1024 * 1024 });
    juce::String location = server.url ("/endless.zip"), folder = dataFile ("install").getFullPathName();
    ASSERT_TRUE (software.XaddSoftwareToLoader (location, folder));
    software.startThread();
    ASSERT_TRUE (listener.told.wait (joinLimitMs));
    ASSERT_TRUE (software.XstopAndJoin (joinLimitMs));
    EXPECT_EQ (listener.outcomes, juce::Array<bool> (false));
    EXPECT_FALSE (dataFile ("install").exists());
    EXPECT_TRUE (log.contains ("XSoftwareLoader::run: download failed: " + limitText (2 * 1024 * 1024))) << log.text();
}

//==============================================================================
namespace
{
    /** An archive of one deflated entry that claims unpacked bytes, with as
        many compressed bytes (zeros) as deflate needs to make that many; it
        is refused before its stream is read. */
    juce::MemoryBlock xArchiveClaiming (juce::int64 unpacked)
    {
        // The largest ratio of deflate is 1032 to 1, and adding 1031 before the division rounds
        // up. For 1048576 unpacked bytes the result is 1049349 / 1032, which gives 1016 compressed
        // bytes. The claim must be at least 258 bytes and fit into 32 bits, the width of the size
        // fields.
        const auto compressed = (juce::uint32) ((unpacked - 258 + 1031) / 1032);
        const std::string name = "KavrelDesigner/installer.bin";
        juce::MemoryOutputStream out;

        // These fields follow each other in the same order in the local header and in the
        // directory header, so one function writes both and they cannot disagree. JUCE writes the
        // numbers in little-endian order, as the zip format requires.
        const auto sizesAndName = [&] (juce::MemoryOutputStream& s)
        {
            s.writeShort (8);                                  // deflated
            s.writeShort (0);                                  // time
            // The date packs the month shifted left by five bits and the day: 1 * 32 + 1 is 33, or
            // 0x21. The year counts from 1980 and is zero.
            s.writeShort (0x21);                               // date: 1980-01-01
            s.writeInt (0);                                    // checksum
            s.writeInt ((int) compressed);
            s.writeInt ((int) (juce::uint32) unpacked);
            s.writeShort ((short) name.size());
            s.writeShort (0);                                  // extra field
        };

        out.writeInt (0x04034b50);
        out.writeShort (20);
        out.writeShort (0);
        sizesAndName (out);
        out.write (name.data(), name.size());
        juce::MemoryBlock zeros (compressed, true);
        out << zeros;

        // The end record has to state where the directory starts and how long it is. Both are
        // taken from the stream position, the start before its header is written and the size
        // before the end record follows.
        const auto directoryAt = (int) out.getPosition();
        out.writeInt (0x02014b50);
        out.writeShort (0x0314);
        out.writeShort (20);
        out.writeShort (0);
        sizesAndName (out);
        out.writeShort (0);                                    // comment
        out.writeShort (0);                                    // disk
        out.writeShort (0);                                    // internal attributes
        out.writeInt (0);                                      // external attributes
        out.writeInt (0);                                      // offset
        out.write (name.data(), name.size());
        const auto directorySize = (int) out.getPosition() - directoryAt;

        // The end record: two disk numbers of zero, the entry count of one for this disk and for
        // the whole archive, size and start of the directory, and no comment.
        out.writeInt (0x06054b50);
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort (1);
        out.writeShort (1);
        out.writeInt (directorySize);
        out.writeInt (directoryAt);
        out.writeShort (0);
        return out.getMemoryBlock();
    }

    // Spells out the complete refusal with both numbers, so a match proves which bound was applied
    // and that the sizes were added up correctly.
    juce::String xUnpackRefusal (juce::int64 unpacked, juce::int64 bound)
    {
        return "XUtility::XunzipBinaryData: the archive is refused: its entries unpack to " + juce::String (unpacked)
             + " bytes together, more than the " + juce::String (bound) + " such a package may hold";
    }
}

TEST_F (XDownloadHostFixture, HelpAndSoftwarePackagesUnpackNoMoreThanSuchAPackageHolds)
{
    // The software package: past its installers' bound by a byte, in 1 MB.
    const auto software = xArchiveClaiming (XDownloadLimits::C_softwareUnpackedBytes + 1);
    // Keeps the test honest: the archive must stay small as a download, so that it is refused for
    // what it claims to unpack to and not for its length.
    ASSERT_LT (software.getSize(), (size_t) 1100000);
    server.answer ("/software.zip", { 200, software, XMode::complete });

    {
        XSoftwareLoader loader;
        XRecordingSoftwareListener listener;
        listener.loader = &loader;
        loader.XaddDownloadListener (&listener);

        juce::String location = server.url ("/software.zip"), folder = dataFile ("install").getFullPathName();
        ASSERT_TRUE (loader.XaddSoftwareToLoader (location, folder));
        loader.startThread();
        ASSERT_TRUE (listener.told.wait (joinLimitMs));
        ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));

        EXPECT_EQ (listener.outcomes, juce::Array<bool> (false));
        EXPECT_TRUE (log.contains (xUnpackRefusal (XDownloadLimits::C_softwareUnpackedBytes + 1,
                                                   XDownloadLimits::C_softwareUnpackedBytes))) << log.text();
        // The folder may exist after the refusal or not, but nothing may be in it.
        EXPECT_EQ (dataFile ("install").findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
    }

    // A help archive, honest: 1 MiB of zeros in 2 KB, under a bound lowered
    // to a byte less, then to just what it holds.
    const auto half = juce::String::repeatedString ("0", 512 * 1024);
    // Each guide has 524288 bytes, which is below either bound by itself. Only the two together
    // reach 1048576, so the bound has to apply to the sum of the entries.
    juce::StringPairArray guides;
    guides.set ("PelmorHelp/PelmorHelp.pdf", half);
    guides.set ("PelmorHelp/OstrevinHelp.pdf", half);
    server.answer ("/help.zip", { 200, XmakeZipArchive (guides), XMode::complete });

    // The first bound is 1048575, one byte too small, and the second is exactly 1048576. The pair
    // shows that an archive may fill its bound completely and is refused from the first byte
    // beyond it.
    for (const juce::int64 bound : { (juce::int64) 1024 * 1024 - 1, (juce::int64) 1024 * 1024 })
    {
        // A folder for each bound, so that files unpacked in one turn cannot be mistaken for
        // results of the other.
        const auto folder = dataFile ("help-" + juce::String (bound));
        XRecordingFileListener listener;
        XURLFileLoader loader;
        // Only the unpacked size is changed here. The other limits keep their defaults, so they
        // are the same in both turns.
        XDownloadLimits limits;
        limits.maxUnpackedBytes = bound;
        loader.XsetDownloadLimits (limits);
        loader.XaddDownloadListener (&listener);
        ASSERT_TRUE (loader.XaddFileToLoader ("help", folder.getFullPathName(), server.url ("/help.zip"), true));
        loader.startThread();
        ASSERT_TRUE (listener.told.wait (joinLimitMs));
        ASSERT_TRUE (loader.XstopAndJoin (joinLimitMs));

        const bool fits = bound >= 1024 * 1024;
        EXPECT_EQ (listener.results(), juce::StringArray (fits ? "help ok" : "help failed")) << bound;
        EXPECT_EQ (folder.getChildFile ("PelmorHelp/OstrevinHelp.pdf").existsAsFile(), fits) << bound;
        // The bound is part of the text, so the line logged for the smaller bound does not match
        // in the second turn, although both turns share one log.
        EXPECT_EQ (log.contains (xUnpackRefusal (1024 * 1024, bound)), ! fits) << bound;
    }
}
