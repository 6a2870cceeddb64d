#include <base/utilities/XBackupArchive.h>

#include <XFileCallRecorder.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    struct XBackupArchiveTest : public ::testing::Test
    {
        XBackupArchiveTest()
        {
            folder.createDirectory();
        }

        ~XBackupArchiveTest() override
        {
            XBackupArchive::XwaitUntilWritten (-1);
            folder.deleteRecursively();
        }

        juce::String entryText() const
        {
            juce::ZipFile zip (archive);

            if (zip.getNumEntries() != 1 || zip.getEntry (0)->filename != "zipFile.zip")
                return "(not one entry zipFile.zip)";

            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
            return in != nullptr ? in->readEntireStreamAsString() : juce::String ("(unreadable)");
        }

        bool write()
        {
            return XBackupArchive::XwriteArchive (project, archive, "zipFile.zip", limit);
        }

        juce::File folder { juce::File::createTempFile ("backup-archive") };
        juce::File project { folder.getChildFile ("Site plan.kvp") };
        juce::File archive { folder.getChildFile ("TempProjectXML.zip") };
        juce::int64 limit = 1000000;
    };
}

TEST_F (XBackupArchiveTest, EachVersionOfTheProjectIsCompressedOnce)
{
    const auto stamp = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    project.replaceWithText ("<PROJECT>first</PROJECT>");
    project.setLastModificationTime (stamp);
    const int before = XBackupArchive::XgetCompressionCount();

    {
        // Whole on the disk before it takes its name, and its name after.
        XFileCallRecorder recorder;
        ASSERT_TRUE (write());
        EXPECT_EQ (recorder.XreplacementFault (folder.getChildFile ("temp_TempProjectXML.zip"), archive), juce::String());
    }

    EXPECT_EQ (entryText(), "<PROJECT>first</PROJECT>");
    ASSERT_TRUE (write());
    EXPECT_EQ (XBackupArchive::XgetCompressionCount() - before, 1);

    // Saved again: a new version, of the same size and of another.
    project.replaceWithText ("<PROJECT>other</PROJECT>");
    project.setLastModificationTime (stamp + juce::RelativeTime::seconds (1));
    ASSERT_TRUE (write());
    EXPECT_EQ (entryText(), "<PROJECT>other</PROJECT>");
    project.replaceWithText ("<PROJECT>longer text</PROJECT>");
    project.setLastModificationTime (stamp + juce::RelativeTime::seconds (2));
    ASSERT_TRUE (write());
    EXPECT_EQ (entryText(), "<PROJECT>longer text</PROJECT>");
    EXPECT_EQ (XBackupArchive::XgetCompressionCount() - before, 3);

    // An archive replaced or removed by someone else is written anew.
    archive.deleteFile();
    ASSERT_TRUE (write());
    EXPECT_EQ (entryText(), "<PROJECT>longer text</PROJECT>");
    EXPECT_EQ (XBackupArchive::XgetCompressionCount() - before, 4);
}

TEST_F (XBackupArchiveTest, RefusedProjectsLeaveNoArchive)
{
    project.replaceWithText ("<PROJECT>kept</PROJECT>");
    ASSERT_TRUE (write());

    // Too large for the boxes, then gone: neither leaves the old archive.
    limit = 10;
    EXPECT_FALSE (write());
    EXPECT_FALSE (archive.exists());

    limit = 1000000;
    ASSERT_TRUE (write());
    project.deleteFile();
    EXPECT_FALSE (write());
    EXPECT_FALSE (archive.exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (XBackupArchiveTest, ABackgroundWriteIsWaitedForByItsReaders)
{
    // Large enough that the compression is still running when the wait starts.
    juce::MemoryOutputStream rows;

    for (int i = 0; i < 200000; ++i)
        rows << "<P M=\"" << (i * 7919) % 2000 << "\" V=\"" << (i * 9973) % 240 << "\"/>\n";

    ASSERT_TRUE (project.replaceWithData (rows.getData(), rows.getDataSize()));
    const auto text = rows.toString();
    limit = project.getSize() + 1;
    XBackupArchive::XstartWriting (project, archive, "zipFile.zip", limit);
    ASSERT_TRUE (XBackupArchive::XwaitUntilWritten (60000));
    EXPECT_EQ (entryText(), text);

    // A second start waits for the first; the same version is not compressed again.
    const int before = XBackupArchive::XgetCompressionCount();
    XBackupArchive::XstartWriting (project, archive, "zipFile.zip", limit);
    XBackupArchive::XstartWriting (project, archive, "zipFile.zip", limit);
    ASSERT_TRUE (XBackupArchive::XwaitUntilWritten (60000));
    EXPECT_EQ (XBackupArchive::XgetCompressionCount(), before);
}
