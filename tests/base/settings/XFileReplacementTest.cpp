/*
 * Checks that a file is replaced as a whole or not at all: the target ends up with the new
 * content, or it stays as it was and the half-made file is gone. Two ways in are run, through a
 * temp_ sibling filled by a callback and by moving a file completed elsewhere, and
 * XReportFile::XplaceFile is held to the same outcome. A call recorder alive during a successful
 * replacement is then asked for a fault in the order of the calls, and must have none to report.
 * The failure cases compare the returned result with what is left on the disk.
 */
#include <base/settings/XFileReplacement.h>
#include <base/settings/XReportFile.h>

#include <KavrelTestSupport.h>
#include <XFileCallRecorder.h>

#include <gtest/gtest.h>

//==============================================================================
TEST (XFileReplacement, TheNewFileIsOnTheDiskBeforeItsRenameAndTheRenameBeforeTheReturn)
{
    XTestFolder folder;
    const auto target = folder.file ("Devices.xml");
    const auto temporary = folder.file ("temp_Devices.xml");
    const auto complete = folder.file ("assembled.bin");

    struct Case
    {
        const char* what;
        juce::File written;    ///< the file renamed onto the target
        std::function<XFileReplacement()> replace;
    };

    const Case cases[] = {
        { "through the temporary file", temporary, [&]
          {
              return XreplaceFileThroughTemporary (target, true, [] (juce::OutputStream& out) { return out.writeText ("new", false, false, nullptr); });
          } },
        { "a file written elsewhere", complete, [&]
          {
              // Written inside the call, when the recorder is already alive, so the write of the
              // source falls into its lifetime together with the rename.
              complete.replaceWithText ("new");
              return XmoveFileIntoPlace (complete, target);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Puts the old content back for each case, so that "new" has to come from the replacement
        // under test.
        ASSERT_TRUE (target.replaceWithText ("old"));
        XFileCallRecorder calls;

        ASSERT_EQ (c.replace(), XFileReplacement::done);
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_FALSE (c.written.exists());
        EXPECT_EQ (calls.XreplacementFault (c.written, target), juce::String());
    }
}

TEST (XFileReplacement, AFailedReplacementKeepsTheTargetAndLeavesNoTemporaryFile)
{
    XTestFolder folder;
    const auto target = folder.file ("Devices.xml");
    const auto temporary = folder.file ("temp_Devices.xml");

    struct Case
    {
        const char* what;
        bool folderAtTarget;
        bool writes;
        // What the check callback answers. It does not matter in the first case, where the failed
        // write ends things before the check.
        bool accepted;
        XFileReplacement expected;
        const char* reason;
    };

    const Case cases[] = {
        { "a write that fails", false, false, true, XFileReplacement::cannotWrite, "" },
        { "a check that refuses what was written", false, true, false, XFileReplacement::cannotWrite, ": refused" },
        { "a folder where the file goes", true, true, true, XFileReplacement::cannotReplace, ": Is a directory" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The last case needs a folder where the cases before it left a file, so whatever stands
        // there goes first.
        target.deleteRecursively();

        // The child makes the folder non-empty; that it survives shows the folder was not cleared
        // away to make room.
        if (c.folderAtTarget)
            ASSERT_TRUE (target.getChildFile ("kept").create().wasOk());
        else
            ASSERT_TRUE (target.replaceWithText ("old"));

        juce::String reason, checked;
        const auto result = XreplaceFileThroughTemporary (target, false, [&] (juce::OutputStream& out)
        {
            // The text goes to the stream before c.writes is looked at, so even the failing case
            // has written something that must be cleaned up.
            return out.writeText ("whole", false, false, nullptr) && c.writes;
        }, &reason, [&] (const juce::File& written)
        {
            // Read during the callback, because the temporary file no longer exists once the call
            // has returned.
            checked = written.loadFileAsString();
            return c.accepted;
        });

        EXPECT_EQ (result, c.expected);
        EXPECT_FALSE (temporary.exists());
        EXPECT_TRUE (reason.startsWith (target.getFullPathName() + ": ")) << reason;
        EXPECT_TRUE (reason.endsWith (c.reason)) << reason;
        // The check sees the whole file, closed, and only a complete one.
        EXPECT_EQ (checked, c.writes && ! c.folderAtTarget ? "whole" : "");

        if (c.folderAtTarget)
            EXPECT_TRUE (target.getChildFile ("kept").existsAsFile());
        else
            EXPECT_EQ (target.loadFileAsString(), "old");
    }

    // A file put in place elsewhere goes when it cannot take the target's place.
    const auto complete = folder.file ("assembled.bin");
    ASSERT_TRUE (complete.replaceWithText ("new"));
    // The target is still the folder left by the last case above, which is what makes this move
    // fail.
    EXPECT_EQ (XmoveFileIntoPlace (complete, target), XFileReplacement::cannotReplace);
    EXPECT_FALSE (complete.exists());
    EXPECT_TRUE (target.getChildFile ("kept").existsAsFile());
}

TEST (XReportFile, AFileWrittenElsewhereTakesTheTargetsPlaceOnTheDiskOrGoes)
{
    XTestFolder folder;
    const auto complete = folder.file ("assembled.xlsx");
    const auto target = folder.file ("Report.xlsx");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_TRUE (complete.replaceWithText ("new"));

    {
        XFileCallRecorder calls;
        EXPECT_TRUE (XReportFile::XplaceFile (complete, target).wasOk());
        EXPECT_EQ (calls.XreplacementFault (complete, target), juce::String());
    }

    EXPECT_EQ (target.loadFileAsString(), "new");

    // Into a folder that is not there: refused, and the file written goes.
    ASSERT_TRUE (complete.replaceWithText ("new"));
    const auto result = XReportFile::XplaceFile (complete, folder.file ("missing").getChildFile ("Report.xlsx"));
    // The message names the destination, not the source, followed by the system's text for the
    // error.
    EXPECT_EQ (result.getErrorMessage(), folder.file ("missing").getChildFile ("Report.xlsx").getFullPathName() + ": No such file or directory");
    EXPECT_FALSE (complete.exists());
    // The parent folder is not created on the way.
    EXPECT_FALSE (folder.file ("missing").exists());
}
