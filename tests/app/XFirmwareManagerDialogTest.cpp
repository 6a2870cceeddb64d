// The firmware manager against a loopback download host: the rows of the
// list, one download per file however often it is asked for, what a finished
// or failed download shows, and clearing the cache.

#include "XAppTestSupport.h"

#include <app/downloads/XURLFileLoader.h>
#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/dialogs/common/XUserInfoDisplayDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

#include <KavrelTestSupport.h>
#include <XLoopbackHTTPServer.h>

#include <gtest/gtest.h>

namespace
{
    juce::String xFirmwareTestLabel (int row)   { return XLabelText::XgetText ((XLabelTextID) row); }

    struct XFirmwareManagerDialogTest : public ::testing::Test
    {
        XFirmwareManagerDialogTest()
        {
            XTextTables::XsetCurrentLanguage (0);
            XGUIConstant::XinitializeConstant();
            XDownloadQueue::XsetFactory ([] { return std::make_unique<XURLFileLoader>(); });
            cache = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_firmwareCacheFolder);
            cache.createDirectory();
            cache.getChildFile ("plate_2.xfw").replaceWithText ("image");

            const auto edition = XOem::XgetEditionCode();
            const auto version = [this] (const char* fw, const char* file, bool unzip)
            {
                return juce::String ("<VERSION FW_VERSION=\"") + fw + "\" FW_FILE=\"" + file + "\" FW_URL=\"" + server.base()
                       + "/fw/" + file + (unzip ? ".zip\" UNZIP=\"TRUE\"" : "\"") + " FW_DESC_NAME=\"" + file + "\"/>";
            };
            XSystemSetting::XgetSettings().XgetDataFile (XDeviceFirmwareInfo::C_fileName).replaceWithText (
                "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"7\">"
                "<FIRMWARE NAME=\"Main Processor\" OEM=\"" + edition + "\" BOOT_ID=\"0x0102\">"
                + version ("2.0.1", "main_1.xfw", false) + version ("2.1.0", "main_2.xfw", true) + "</FIRMWARE>"
                "<FIRMWARE NAME=\"Wall Plate\" OEM=\"" + edition + "\" BOOT_ID=\"0x0203\">"
                + version ("1.4", "plate_2.xfw", false) + "</FIRMWARE>"
                "<VERSION_DESC DESC_NAME=\"main_1.xfw\"><DESC TEXT=\"Faster start\"/></VERSION_DESC>"
                "</FIRMWARE_LIST>");
            XDeviceFirmwareInfo::XloadFirmwareListFromFile();

            server.answer ("/fw/main_1.xfw", 200, "firmware image");
            juce::ZipFile::Builder zip;
            zip.addEntry (new juce::MemoryInputStream ("packed image", 12, true), 0, "../escaped.xfw", juce::Time());
            juce::MemoryOutputStream packed;
            zip.writeToStream (packed, nullptr);
            server.answer ("/fw/main_2.xfw.zip", { 200, packed.getMemoryBlock() });

            dialog = XConsoleDeviceFirmwareManagerDialog::XgetInstance();
            screen = XConsoleDeviceFirmwareManagerDialog::C_fwScreen;
            screen->XactivateScreen();
        }

        ~XFirmwareManagerDialogTest() override
        {
            XConsoleDeviceFirmwareManagerDialog::XdeleteInstance();
            XDownloadQueue::XsetFactory ({});
            XSystemSetting::XgetSettings().firmwareInfo.XcleanupList();
            XGUIConstant::XreleaseConstant();
        }

        juce::StringArray actions() const
        {
            juce::StringArray texts;

            for (auto& row : screen->rows)
                texts.add (row.action->getButtonText() + (row.action->isEnabled() ? "" : " (off)"));

            return texts;
        }

        /** Paints the screen, which brings the action buttons up to date. */
        void paintScreen()
        {
            juce::Image image (juce::Image::ARGB, screen->getWidth(), screen->getHeight(), true);
            juce::Graphics g (image);
            screen->paintEntireComponent (g, false);
        }

        XLogCapture log;
        XLoopbackHTTPServer server;
        XScriptedPresenter presenter;
        juce::File cache;
        XConsoleDeviceFirmwareManagerDialog* dialog = nullptr;
        XConsoleDeviceFirmwareManagerScreen* screen = nullptr;
    };
}

TEST_F (XFirmwareManagerDialogTest, RowsFollowTheListAndTheCache)
{
    ASSERT_EQ (screen->headings.size(), 2);
    EXPECT_EQ (screen->headings[0]->getText(), "Main Processor");
    EXPECT_EQ (screen->headings[1]->getBounds(), juce::Rectangle<int> (20, 40 + 45 + 50 + 20, screen->getWidth() - 20, 20));
    ASSERT_EQ (screen->rows.size(), 3u);
    EXPECT_EQ (screen->rows[0].version->getText(), xFirmwareTestLabel (381) + "2.0.1");
    EXPECT_EQ (screen->getHeight(), 40 + 45 + 50 + 45 + 25);
    EXPECT_EQ (actions(), juce::StringArray (xFirmwareTestLabel (745), xFirmwareTestLabel (745),
                                             xFirmwareTestLabel (743) + " (off)"));
    EXPECT_EQ (screen->rows[2].action->findColour (juce::TextButton::textColourOffId), juce::Colours::blue);

    const int w = screen->getWidth();
    EXPECT_EQ (screen->rows[0].action->getBounds(), juce::Rectangle<int> (w - 90, 85, 80, 20));
    EXPECT_EQ (screen->downloadAllButton.getBounds(), juce::Rectangle<int> (w - 180, 20, 170, 30));
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 580, 420));

    // The release note of a version, and an empty one for a version without.
    screen->rows[0].releaseNote->triggerClick();
    XrunMessageLoopUntil ([this] { return ! presenter.dialogs.empty(); });
    ASSERT_NE (XUserInfoDisplayDialog::C_Singleton, nullptr);
    EXPECT_EQ (XUserInfoDisplayDialog::C_Singleton->text, "Faster start\n");
    EXPECT_EQ (presenter.dialogs.back().title, xFirmwareTestLabel (740));
    XUserInfoDisplayDialog::XdeleteInstance();

    EXPECT_FALSE (screen->emptyNote.isVisible());
    EXPECT_TRUE (screen->downloadAllButton.isEnabled());
    EXPECT_TRUE (screen->clearCacheButton.isEnabled());

    // An empty list leaves the two top buttons, whole but off, and says why it is empty.
    XSystemSetting::XgetSettings().firmwareInfo.XcleanupList();
    screen->XactivateScreen();
    EXPECT_TRUE (screen->rows.empty());
    EXPECT_TRUE (screen->headings.isEmpty());
    EXPECT_TRUE (screen->emptyNote.isVisible());
    EXPECT_TRUE (screen->emptyNote.getText().contains ("FirmwareVersion.xml")) << screen->emptyNote.getText();
    EXPECT_FALSE (screen->downloadAllButton.isEnabled());
    EXPECT_FALSE (screen->clearCacheButton.isEnabled());

    for (auto* shown : { (juce::Component*) &screen->downloadAllButton, (juce::Component*) &screen->clearCacheButton,
                         (juce::Component*) &screen->emptyNote })
        EXPECT_TRUE (screen->getLocalBounds().contains (shown->getBounds())) << shown->getBounds().toString();
}

TEST_F (XFirmwareManagerDialogTest, EachFileIsFetchedOnceAndOnlyAFileThatArrivedCounts)
{
    screen->XgetFile (0);
    screen->XgetFile (0);
    EXPECT_EQ (screen->rows[0].action->getButtonText(), xFirmwareTestLabel (744));
    EXPECT_FALSE (screen->rows[0].action->isEnabled());
    screen->XdownloadAll();

    ASSERT_TRUE (XrunMessageLoopUntil ([this]
    {
        paintScreen();
        return ! XDeviceFirmwareInfo::XisDownloading (*screen->rows[0].record)
            && ! XDeviceFirmwareInfo::XisDownloading (*screen->rows[1].record);
    }));
    paintScreen();

    EXPECT_EQ (server.requestCount ("/fw/main_1.xfw"), 1);
    EXPECT_EQ (server.requestCount ("/fw/main_2.xfw.zip"), 1);
    EXPECT_EQ (cache.getChildFile ("main_1.xfw").loadFileAsString(), "firmware image");

    // The archive reaching outside the cache wrote nothing and stays to fetch.
    EXPECT_FALSE (cache.getSiblingFile ("escaped.xfw").exists());
    EXPECT_EQ (actions(), juce::StringArray (xFirmwareTestLabel (743) + " (off)", xFirmwareTestLabel (745),
                                             xFirmwareTestLabel (743) + " (off)"));

    // Clearing the cache deletes the files and offers every version again.
    screen->clearCacheButton.triggerClick();
    XrunMessageLoopUntil ([this] { paintScreen(); return screen->rows[0].action->isEnabled(); });
    EXPECT_FALSE (cache.getChildFile ("main_1.xfw").exists());
    EXPECT_FALSE (cache.getChildFile ("plate_2.xfw").exists());
    EXPECT_EQ (actions(), juce::StringArray (xFirmwareTestLabel (745), xFirmwareTestLabel (745), xFirmwareTestLabel (745)));
}

TEST_F (XFirmwareManagerDialogTest, ShuttingDownDuringADownloadEndsItsThreadAndItsMark)
{
    server.answer ("/fw/main_1.xfw", 200, "slow", XLoopbackHTTPServer::XMode::stall);
    screen->XgetFile (0);
    const auto record = screen->rows[0].record;
    // The download is under way once the host has its request.
    ASSERT_TRUE (XwaitUntil ([this] { return server.requestCount ("/fw/main_1.xfw") == 1; }, 20000));

    // A picture of the download in progress, for a look by eye.
    dialog->setSize (580, 420);
    juce::Image image (juce::Image::ARGB, 580, 420, true);
    {
        juce::Graphics g (image);
        dialog->paintEntireComponent (g, false);
    }
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("Dialog_FirmwareManager.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream));

    XConsoleDeviceFirmwareManagerDialog::XdeleteInstance();
    server.releaseStalls();
    EXPECT_FALSE (XDeviceFirmwareInfo::XisDownloading (*record));
}
