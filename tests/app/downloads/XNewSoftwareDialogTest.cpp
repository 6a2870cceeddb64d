// The new-software dialog against a loopback download host: its rows and
// height, the install package fetched into a chosen directory (only unpacked
// there), the help file, and what "Ok" keeps in the settings.

#include "../XAppTestSupport.h"

#include <app/downloads/XConsoleNewSWDetectedDialog.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

#include <KavrelTestSupport.h>
#include <XFileCallRecorder.h>
#include <XLoopbackHTTPServer.h>

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock xNewSWZip (std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        juce::ZipFile::Builder builder;

        for (auto& [name, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text, strlen (text), true), 0, name, juce::Time());

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    struct XNewSoftwareDialogTest : public ::testing::Test
    {
        XNewSoftwareDialogTest() : previousBase (XOem::C_downloadHostBase)
        {
            XTextTables::XsetCurrentLanguage (0);
            XGUIConstant::XinitializeConstant();
            XOem::C_downloadHostBase = server.base();
            Console::C_version = "5.1.0.0";
            Console::C_downloadURL = server.base() + "/pkg/KavrelDesigner.zip";
            Console::C_versionNote = "Faster compile\nNew wall plate";
            dialog = XConsoleNewSWDetectedDialog::XgetInstance();
            dialog->resultListeners.add (&endings);
            dialog->chooseFolder = [this] (const juce::String& title, const juce::File&, const juce::String&)
            {
                chooserTitles.add (title);
                return chosen;
            };
        }

        ~XNewSoftwareDialogTest() override
        {
            XConsoleNewSWDetectedDialog::XdeleteInstance();
            XOem::C_downloadHostBase = previousBase;
            XGUIConstant::XreleaseConstant();
        }

        struct Endings : public XModalDialogResultListener
        {
            void XmodalDialogResultCallback (int id, int result) override  { endings.add (juce::String (id) + ":" + juce::String (result)); }
            juce::StringArray endings;
        };

        juce::String previousBase;
        XLogCapture log;
        XLoopbackHTTPServer server;
        XScriptedPresenter presenter;
        XTestFolder target;
        juce::File chosen;
        juce::StringArray chooserTitles;
        Endings endings;
        XConsoleNewSWDetectedDialog* dialog = nullptr;
    };
}

TEST_F (XNewSoftwareDialogTest, RowsAndHeightFollowTheFlags)
{
    dialog->XsetUpDialog (false, false, true, "3.2");
    EXPECT_EQ (dialog->getHeight(), 195);
    EXPECT_TRUE (XConsoleNewSWDetectedDialog::C_helpDownloadButton->isVisible());
    EXPECT_FALSE (XConsoleNewSWDetectedDialog::C_swDownloadButton->isVisible());
    EXPECT_FALSE (dialog->doNotShow.isVisible());
    EXPECT_FALSE (dialog->releaseScroll.isVisible());
    EXPECT_EQ (XConsoleNewSWDetectedDialog::C_helpDownloadButton->getBounds(), juce::Rectangle<int> (500, 65, 120, 40));
    EXPECT_EQ (dialog->helpText.getText(), XTextTables::XlookupMessage (341) + "3.2" + XTextTables::XlookupMessage (342));

    dialog->XsetUpDialog (true, true, false, "3.2");
    EXPECT_EQ (dialog->getHeight(), 435);
    EXPECT_TRUE (dialog->releaseScroll.isVisible());
    EXPECT_EQ (dialog->releaseHeading.getY(), 65 + 2 * 65);
    EXPECT_EQ (dialog->softwareText.getText(), XTextTables::XlookupMessage (293) + "5.1.0.0" + XTextTables::XlookupMessage (294));
    EXPECT_FALSE (XTextTables::XlookupMessage (294).containsIgnoreCase ("www"));
    EXPECT_EQ (dialog->releaseText.getText(), "Faster compile\nNew wall plate");
}

TEST_F (XNewSoftwareDialogTest, ThePackageIsOnlyUnpackedIntoTheChosenDirectory)
{
    XSystemSetting::XgetSettings().displayNewVersionMessage = true;
    dialog->XsetUpDialog (true, false, false, "3.2");

    // A cancelled chooser changes nothing.
    XConsoleNewSWDetectedDialog::C_swDownloadButton->triggerClick();
    XrunMessageLoopUntil ([this] { return ! chooserTitles.isEmpty(); });
    EXPECT_EQ (chooserTitles[0], XTextTables::XlookupMessage (325));
    EXPECT_FALSE (XConsoleNewSWDetectedDialog::C_loadingSoftware);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (335));
    EXPECT_FALSE (presenter.boxes[0].message.contains ("pacakge"));

    // Data that is no archive: message 321.
    chosen = target.folder();
    server.answer ("/pkg/KavrelDesigner.zip", 200, "<html>moved</html>");
    XConsoleNewSWDetectedDialog::C_swDownloadButton->triggerClick();
    XrunMessageLoopUntil ([] { return XConsoleNewSWDetectedDialog::C_loadingSoftware; });
    EXPECT_EQ (XConsoleNewSWDetectedDialog::C_swDownloadButton->getButtonText(), XLabelText::XgetText ((XLabelTextID) 744));
    EXPECT_FALSE (XConsoleNewSWDetectedDialog::C_helpDownloadButton->isEnabled());
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return presenter.boxShown (XTextTables::XlookupMessage (321)); }));
    EXPECT_TRUE (XConsoleNewSWDetectedDialog::C_swDownloadButton->isEnabled());

    // An archive: unpacked, told with the version and the directory.
    server.answer ("/pkg/KavrelDesigner.zip", { 200, xNewSWZip ({ { "KavrelDesigner/install.sh", "echo" } }) });
    XConsoleNewSWDetectedDialog::C_swDownloadButton->triggerClick();
    const auto told = XTextTables::XlookupMessage (322) + "5.1.0.0" + XTextTables::XlookupMessage (323)
                      + target.folder().getFullPathName() + XTextTables::XlookupMessage (326);
    ASSERT_TRUE (XrunMessageLoopUntil ([this, told] { return presenter.boxShown (told); }))
        << presenter.boxes.back().message << "\n" << log.text();
    EXPECT_TRUE (target.folder().getChildFile ("KavrelDesigner/install.sh").existsAsFile());
    EXPECT_TRUE (XConsoleNewSWDetectedDialog::C_downloadSuccessful);

    // "Do not show this message again." and Ok.
    dialog->doNotShow.setToggleState (true, juce::dontSendNotification);
    dialog->okButton.triggerClick();
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return ! endings.endings.isEmpty(); }));
    EXPECT_TRUE (endings.endings[0].endsWith (":0"));
    EXPECT_FALSE (XSystemSetting::XgetSettings().displayNewVersionMessage);
}

TEST_F (XNewSoftwareDialogTest, OkDuringADownloadAsksAndNoKeepsTheDialog)
{
    dialog->XsetUpDialog (true, true, true, "3.2");
    chosen = target.folder();
    server.answer ("/pkg/KavrelDesigner.zip", 200, "slow", XLoopbackHTTPServer::XMode::stall);
    presenter.boxAnswers = { true, false };
    XConsoleNewSWDetectedDialog::C_swDownloadButton->triggerClick();
    XrunMessageLoopUntil ([] { return XConsoleNewSWDetectedDialog::C_loadingSoftware; });

    // A picture of the download in progress, for a look by eye.
    juce::Image image (juce::Image::ARGB, dialog->getWidth(), dialog->getHeight(), true);
    {
        juce::Graphics g (image);
        dialog->paintEntireComponent (g, false);
    }
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("Dialog_NewSoftware.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream));

    dialog->okButton.triggerClick();
    XrunMessageLoopUntil ([this] { return presenter.boxes.size() == 2; });
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (324));
    EXPECT_TRUE (endings.endings.isEmpty());
    EXPECT_FALSE (XConsoleNewSWDetectedDialog::C_swDownloadButton->isEnabled());

    // Deleting the dialog mid-download ends the loader's thread.
    XConsoleNewSWDetectedDialog::XdeleteInstance();
    server.releaseStalls();
}

TEST_F (XNewSoftwareDialogTest, TheHelpFileAloneComesInAndItsVersionIsKept)
{
    const auto url = XOem::XonDownloadHost (XOem::XgetHelpURLZIPName (0));
    const auto path = "/" + url.getSubPath (false);
    auto& settings = XSystemSetting::XgetSettings();
    const juce::File data (settings.dataFolder);
    data.getChildFile ("Settings.xml").replaceWithText ("<SETTINGS/>");
    const auto helpName = XOem::XgetHelpFileLocalName (0);
    server.answer (path, { 200, xNewSWZip ({ { helpName.toRawUTF8(), "help text" }, { "Settings.xml", "<HIJACKED/>" } }) });
    settings.newHelpAvailable = true;
    settings.newHelpVersion = "3.2";
    const auto guide = data.getChildFile (helpName);
    ASSERT_TRUE (guide.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (guide.replaceWithText ("old help")) << guide.getFullPathName();

    {
        // The new guide takes the old one's place in one rename, on the
        // disk before it; the old one is never removed first.
        XFileCallRecorder calls;
        dialog->XsetUpDialog (false, false, true, "3.2");
        XConsoleNewSWDetectedDialog::C_helpDownloadButton->triggerClick();
        ASSERT_TRUE (XrunMessageLoopUntil ([this] { return presenter.boxShown (XTextTables::XlookupMessage (345)); }))
            << presenter.boxes.back().message << "\n" << log.text();
        const auto staged = data.getChildFile (XConsoleNewSWDetectedDialog::C_helpStagingFolder).getChildFile (helpName);
        EXPECT_EQ (calls.XreplacementFault (staged, guide), juce::String());
    }

    EXPECT_EQ (guide.loadFileAsString(), "help text");
    EXPECT_FALSE (data.getChildFile ("Settings.xml").loadFileAsString().contains ("HIJACKED"));
    EXPECT_FALSE (data.getChildFile (XConsoleNewSWDetectedDialog::C_helpStagingFolder).exists());
    EXPECT_EQ (settings.lastDetectedHelpVersion[0], "3.2");
    EXPECT_FALSE (settings.newHelpAvailable);

    // An archive without the help file is a failure.
    server.answer (path, { 200, xNewSWZip ({ { "other.pdf", "x" } }) });
    XConsoleNewSWDetectedDialog::C_helpDownloadButton->triggerClick();
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return presenter.boxShown (XTextTables::XlookupMessage (344)); }));
}
