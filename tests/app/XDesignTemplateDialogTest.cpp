// The design template dialog against a loopback download host: what the tree
// shows before and after downloads, that queued work is never queued twice,
// that an archive reaching outside the cache is refused, and what "Ok"
// imports.

#include "XAppTestSupport.h"
#include "XTemplateTestSupport.h"

#include <app/downloads/XURLFileLoader.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

#include <KavrelTestSupport.h>
#include <XLoopbackHTTPServer.h>

#include <gtest/gtest.h>

namespace
{
    /** A processor of model "PX-8" whose architecture the test chooses. */
    struct XTemplateTestDevice : public XPelmorDSPDevice
    {
        // The name set here is the one the dialog's message must show in quotes. The model "PX-8"
        // decides which designs are listed.
        XTemplateTestDevice() : XPelmorDSPDevice (nullptr)     { compName = "Hall Processor"; }

        juce::String XgetDevicePhysicalModelName() override    { return "PX-8"; }
        bool XisDeviceFixedArchitecture() override             { return fixed; }

        // While true, a design without a signature is refused before any import is tried; the
        // import test switches it off to get past that check.
        bool fixed = true;
    };

    // Collects the results the dialog ends with, in order. It is registered as a listener on the
    // dialog and so has to outlive it.
    struct XTemplateEndings : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override   { results.push_back (result); }
        std::vector<int> results;
    };

    // Builds a cache, a design list and a host, then opens the dialog on them. The dialog and its
    // screen are plain pointers because XgetInstance and XdeleteInstance manage their lifetime.
    // Tests address the tree by index: items[0] is Cached, 1 Lecture, 2 Escape and 3 Broken.
    struct XDesignTemplateDialogTest : public ::testing::Test
    {
        XDesignTemplateDialogTest()
        {
            XTextTables::XsetCurrentLanguage (0);
            XGUIConstant::XinitializeConstant();
            // Downloads use the real loader, so requests travel over HTTP to the loopback server
            // and can be counted there.
            XDownloadQueue::XsetFactory ([] { return std::make_unique<XURLFileLoader>(); });
            cache = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_designTemplateFolder);
            cache.createDirectory();

            // "Cached" is on disk already; the other three are on the host.
            cache.getChildFile ("cached.xml").replaceWithText ("<design/>");
            // The picture need not be readable: a design counts as cached because its files are
            // there, whatever they contain.
            cache.getChildFile ("cached.png").replaceWithText ("not really a picture");
            const auto design = [this] (const char* name, const char* stem, const char* models)
            {
                // For "Lecture" and "lecture" this gives the description "Lecture for halls", the
                // cache files lecture.xml and lecture.png and the download path /t/lecture.zip.
                return juce::String ("<DESIGN NAME=\"") + name + "\" DESC=\"" + name + " for halls\" DESIGN_CACHE_LOCATION=\"" + stem
                       + ".xml\" IMAGE_CACHE_LOCATION=\"" + stem + ".png\" DESIGN_DOWNLOAD_URL=\"" + server.base() + "/t/" + stem
                       + ".zip\" SUPPORTED_MODEL=\"" + models + "\"/>";
            };
            // The file has to be written before XloadDesignListFromFile reads it, and the list
            // loaded before the dialog asks for it. "Other" supports only PX-16, so it must not
            // show for this device, while "Lecture" names both models and must.
            XSystemSetting::XgetSettings().XgetDataFile (XDSPDesignInfo::C_fileName).replaceWithText (
                "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"3\">" + design ("Cached", "cached", "(PX-8)")
                + design ("Lecture", "lecture", "(PX-8)(PX-16)") + design ("Escape", "escape", "(PX-8)")
                + design ("Broken", "broken", "(PX-8)") + design ("Other", "other", "(PX-16)") + "</DESIGN_LIST>");
            XDSPDesignInfo::XloadDesignListFromFile();

            server.answer ("/t/lecture.zip", { 200, XtemplateZip ({ { "lecture.xml", XtemplateBytes ("<design/>") }, { "lecture.png", XtemplateBytes ("png") } }) });
            // Unpacked as named, the first entry would land beside the cache folder, on
            // Settings.xml. The second entry is harmless, which shows whether an archive is
            // refused as a whole.
            server.answer ("/t/escape.zip", { 200, XtemplateZip ({ { "../Settings.xml", XtemplateBytes ("<overwritten/>") }, { "escape.png", XtemplateBytes ("png") } }) });
            // The host reports success, so the failure can only be noticed when the body is opened
            // as an archive.
            server.answer ("/t/broken.zip", 200, "this is no archive");

            dialog = XConsoleDesignTemplateSelectionDialog::XgetInstance();
            screen = XConsoleDesignTemplateSelectionDialog::C_designScreen;
            dialog->resultListeners.add (&endings);
            dialog->XloadDialogData (&device);
        }

        ~XDesignTemplateDialogTest() override
        {
            // The dialog goes first, while the download factory, the design list and the constants
            // it was built on still exist. The server and the listener are members and outlive it
            // too.
            XConsoleDesignTemplateSelectionDialog::XdeleteInstance();
            XDownloadQueue::XsetFactory ({});
            XSystemSetting::XgetSettings().designInfo.XcleanupList();
            XGUIConstant::XreleaseConstant();
        }

        juce::StringArray shownNames() const
        {
            // The blank design is kept apart from items, so it is added by hand to get the order
            // the tree shows.
            juce::StringArray names { screen->blankItem->name };

            for (auto* item : screen->items)
                names.add (item->name);

            return names;
        }

        XLogCapture log;
        XLoopbackHTTPServer server;
        XScriptedPresenter presenter;
        XTemplateTestDevice device;
        XTemplateEndings endings;
        juce::File cache;
        XConsoleDesignTemplateSelectionDialog* dialog = nullptr;
        XConsoleDesignTemplateSelectionScreen* screen = nullptr;
    };
}

TEST_F (XDesignTemplateDialogTest, TheTreeListsBlankFirstAndMissingTemplatesInRed)
{
    const juce::String missing = XConsoleDesignTemplateSelectionScreen::C_notDownloadedSuffix;
    EXPECT_EQ (shownNames(), juce::StringArray ("Blank Design", "Cached", "Lecture" + missing, "Escape" + missing,
                                                "Broken" + missing));
    EXPECT_EQ (missing, " (Design Not Downloaded Yet)");
    EXPECT_TRUE (screen->message.getText().contains ("\"Hall Processor\""));
    EXPECT_FALSE (screen->items[1]->draggable);
    EXPECT_EQ (screen->items[1]->disabledColour, juce::Colours::red);
    EXPECT_EQ (screen->items[1]->tooltipId, 200);
    EXPECT_TRUE (screen->blankItem->isSelected());
    EXPECT_EQ (screen->description.getText(), "Blank Design - User can design from scratch.");
    EXPECT_TRUE (screen->updateButton.isEnabled());
    EXPECT_TRUE (screen->clearButton.isEnabled());

    // A missing template cannot be chosen: the selection goes back to "Blank Design".
    screen->items[1]->setSelected (true, true);
    // The selection is put back through the message loop and not within setSelected, so the loop
    // has to run before the empty selection can be checked.
    XrunMessageLoopUntil ([this] { return screen->blankItem->isSelected(); });
    EXPECT_TRUE (screen->selection.isEmpty());

    screen->items[0]->setSelected (true, true);
    EXPECT_EQ (screen->selection, cache.getChildFile ("cached.xml").getFullPathName());
    EXPECT_EQ (screen->description.getText(), "Cached for halls");

    // "Clear All": "No" keeps the cache, "Yes" empties it.
    presenter.boxAnswers = { false, true };
    screen->clearButton.triggerClick();
    XrunMessageLoopUntil ([this] { return presenter.boxes.size() == 1; });
    EXPECT_TRUE (cache.getChildFile ("cached.xml").existsAsFile());
    screen->clearButton.triggerClick();
    // The button goes grey once there is nothing left to clear, which marks the end of the
    // deletion. The design then counts as missing again: it regains the suffix, and its selection
    // is dropped.
    XrunMessageLoopUntil ([this] { return ! screen->clearButton.isEnabled(); });
    EXPECT_FALSE (cache.getChildFile ("cached.xml").existsAsFile());
    EXPECT_EQ (screen->items[0]->name, "Cached" + missing);
    EXPECT_TRUE (screen->selection.isEmpty());
    EXPECT_TRUE (screen->updateButton.isEnabled());
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (426));
}

TEST_F (XDesignTemplateDialogTest, UpdateAllFetchesEachTemplateOnceAndRefusesWhatCannotBeTrusted)
{
    screen->updateButton.setEnabled (true);
    // Called twice on purpose: the second call finds the work already queued and must add nothing.
    // The request counts of 1 below prove it.
    screen->XupdateAll();
    screen->XupdateAll();
    EXPECT_FALSE (screen->updateButton.isEnabled());
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return ! XanyTemplateDownloading (screen->templates); }));
    // The downloads end before the screen has caught up, so the loop runs on until the button is
    // enabled again.
    XrunMessageLoopUntil ([this] { return screen->updateButton.isEnabled(); });

    for (auto* path : { "/t/lecture.zip", "/t/escape.zip", "/t/broken.zip" })
        EXPECT_EQ (server.requestCount (path), 1) << path;

    // Already on disk, so it must not be fetched at all.
    EXPECT_EQ (server.requestCount ("/t/cached.zip"), 0);

    // Lecture arrived whole; the escaping archive wrote nothing outside the cache.
    EXPECT_TRUE (screen->templates[1]->XisCached());
    EXPECT_EQ (screen->items[1]->name, "Lecture");
    EXPECT_TRUE (screen->items[1]->draggable);
    EXPECT_FALSE (screen->templates[2]->XisCached());
    EXPECT_FALSE (screen->items[2]->draggable);
    // The harmless picture is missing as well: one bad entry keeps the whole archive from being
    // unpacked.
    EXPECT_FALSE (cache.getChildFile ("escape.png").existsAsFile());
    // A missing Settings.xml reads as an empty string, so the check holds whether or not the file
    // exists.
    EXPECT_FALSE (cache.getSiblingFile ("Settings.xml").loadFileAsString().contains ("overwritten"));
    EXPECT_TRUE (log.contains ("cannot unpack " + cache.getChildFile ("escape.xml").getFullPathName()));
    EXPECT_TRUE (log.contains (cache.getChildFile ("broken.xml").getFullPathName() + " is no zip archive"));
    EXPECT_FALSE (screen->templates[3]->XisCached());

    // Still two to fetch; and the downloaded one can now be chosen.
    EXPECT_TRUE (screen->updateButton.isEnabled());
    // The same item sprang back to the blank design in the first test; now that its files have
    // arrived, the selection stays.
    screen->items[1]->setSelected (true, true);
    EXPECT_EQ (screen->description.getText(), "Lecture for halls");
    XsaveTemplateSnapshot (*dialog, "Dialog_DesignTemplate");
}

TEST_F (XDesignTemplateDialogTest, OkImportsOnlyASignedTemplateIntoAFixedDevice)
{
    // Blank design: nothing imported, the dialog ends with 0.
    dialog->okButton.triggerClick();
    // The dialog ends through the message loop, so the result is not there straight after the
    // click.
    XrunMessageLoopUntil ([this] { return ! endings.results.empty(); });
    EXPECT_EQ (endings.results, std::vector<int> { 0 });
    EXPECT_FALSE (dialog->imported);
    EXPECT_TRUE (presenter.boxes.empty());

    // The cached design carries no signature: refused for the fixed device.
    screen->items[0]->setSelected (true, true);
    // Called directly instead of through the button, so that the return value can be checked:
    // false means the screen does not let the dialog end.
    EXPECT_FALSE (screen->XacceptScreen());
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (142));

    // A free device tries the import, and says why the device refused it.
    device.fixed = false;
    // The signature check no longer applies, so the import itself runs and fails on the bare
    // <design/> element. The message must differ from 142, or the user would be told the wrong
    // reason.
    EXPECT_FALSE (screen->XacceptScreen());
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_NE (presenter.boxes[1].message, XTextTables::XlookupMessage (142));

    // A cache file gone in the meantime: nothing, silently.
    cache.getChildFile ("cached.xml").deleteFile();
    EXPECT_FALSE (screen->XacceptScreen());
    // The count is still 2 from the earlier refusals, so no further box was shown.
    EXPECT_EQ (presenter.boxes.size(), 2u);
}

TEST_F (XDesignTemplateDialogTest, DeletingTheDialogDuringADownloadEndsItsThread)
{
    // The host accepts the request but holds back its answer, which keeps the loader's thread
    // waiting for as long as the test needs.
    server.answer ("/t/lecture.zip", 200, "slow", XLoopbackHTTPServer::XMode::stall);
    screen->XupdateAll();
    // The download is under way once the host has its request.
    ASSERT_TRUE (XwaitUntil ([this] { return server.requestCount ("/t/lecture.zip") == 1; }, 20000));
    // Deleted while the host is still stalling. The stall is released only afterwards, so the
    // deletion has to end the thread by itself and cannot rely on an answer arriving.
    XConsoleDesignTemplateSelectionDialog::XdeleteInstance();
    server.releaseStalls();

    // The marks of what never finished are gone with the queue.
    XDSPDesignArray records;
    // The descriptions are fetched again because the dialog's own list went with it. A mark left
    // behind would make the design look as if it were still being fetched.
    XDSPDesignInfo::XgetAllDesignDescription ("PX-8", records);

    for (auto& record : records)
        EXPECT_FALSE (XDSPDesignInfo::XisDownloading (*record)) << record->name;
}
