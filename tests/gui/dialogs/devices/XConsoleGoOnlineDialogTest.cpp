// The go-online dialog: its table rows by kind, the tick boxes, the backup
// info line, the Skip Dante choice and what Ok and Cancel leave behind.

#include "../../XClipCheck.h"
#include "../../XScopedInterface.h"
#include "../../XScriptedDialogPresenter.h"

#include "KavrelTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>

#include <XScreenCapture.h>

#include <gtest/gtest.h>

namespace
{
    struct XGoOnlineRow
    {
        const char* name;
        bool mapped, online, connect, load, master;
        KavrelDSPNetlistModifiedType kind;
    };

    XGoOnlineRecord xmakeRecord (std::initializer_list<XGoOnlineRow> rows, bool backupWanted = false,
                                 const juce::String& info = "Backup fits.")
    {
        XGoOnlineRecord r;

        for (const auto& row : rows)
        {
            r.devices.add (nullptr);
            r.deviceNames.add (row.name);
            r.mapped.add (row.mapped);
            r.physicalNames.add (juce::String ("Box ") + row.name);
            r.online.add (row.online);
            r.connect.add (row.connect);
            r.load.add (row.load);
            r.backupMaster.add (row.master);
            r.kinds.add (row.kind);
        }

        r.backupWanted = backupWanted;
        r.infoText = info;
        return r;
    }

    struct XGoOnlineDialogTest : public ::testing::Test
    {
        XGoOnlineDialogTest()
        {
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XgetSettings().skipDante = false;
        }

        ~XGoOnlineDialogTest() override
        {
            XConsoleGoOnlineDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        XConsoleGoOnlineScreen& fill (XGoOnlineRecord& record)
        {
            XConsoleGoOnlineDialog::XgetInstance();
            auto& screen = *XConsoleGoOnlineDialog::C_onlineScreen;
            screen.XsetDeviceList (record);
            return screen;
        }

        static void click (juce::Button& button, bool state)
        {
            button.setToggleState (state, juce::sendNotificationSync);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedSettings settings;
        XScriptedDialogPresenter presenter;
    };
}

TEST_F (XGoOnlineDialogTest, RowsByKind)
{
    auto record = xmakeRecord ({
        { "k0", true, true, true, true, false, XNETLIST_NOT_COMPARED },
        { "k1", true, true, true, false, false, XNETLIST_SAME },
        { "k2", true, true, true, true, false, XNETLIST_DIFFERENT },
        { "k3", true, false, true, true, false, XNETLIST_CONTROL_IP },
        { "k4", true, true, true, true, false, XNETLIST_RATE_DIFFERENT },
        { "unmapped", false, false, false, true, false, XNETLIST_DIFFERENT },
    });

    auto& screen = fill (record);
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, 850, 225 + 25 * 6));

    struct Expect { bool ticked, shown; juce::String remark; bool remarkShown; };
    const Expect expected[] = {
        { true, true, XLabelText::XgetText (XLABEL_LOAD_DESIGN_TO_DEVICE), true },
        { false, true, "Skip loading! Use device current parameters", true },
        { true, true, "Load design and parameters to device", true },
        { true, true, "Connect to device", true },
        { false, false, "Device sampling rate does not match with design", true },
        { false, false, {}, true },
    };

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (screen.XgetTickBox (i)->getToggleState(), expected[i].ticked);
        EXPECT_EQ (screen.XgetTickBox (i)->isVisible(), expected[i].shown);
        EXPECT_EQ (screen.XgetTickBox (i)->isEnabled(), expected[i].shown);
        EXPECT_EQ (screen.XgetRemark (i)->getText(), expected[i].remark);
        EXPECT_EQ (screen.XgetTickBox (i)->getY(), 225 + 25 * i);
    }

    EXPECT_EQ (screen.XgetPhysicalLabel (5)->getText(), "Device Not Mapped.");
    EXPECT_EQ (screen.XgetPhysicalLabel (5)->findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (screen.XgetPhysicalLabel (0)->getText(), "Box k0");

    // The kind-4 row is cleared and named in the warning shown before the dialog.
    EXPECT_FALSE (screen.XgetRows().connect[4]);
    EXPECT_FALSE (screen.XgetRows().load[4]);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].title, "Warning Detected.");
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("\"Box k4\" : Device sampling rate does not match with design\n\nPlease fix"));

    // The status column: "Unknown" in black for kind 3, "ON" in green for an online row.
    juce::Image image (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true);
    juce::Graphics g (image);
    screen.paint (g);

    auto countPixels = [&image] (juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };

    auto black = [] (juce::Colour c) { return c.getPerceivedBrightness() < 0.2f; };
    auto green = [] (juce::Colour c) { return c.getGreen() > 100 && c.getRed() < 80 && c.getBlue() < 80; };
    EXPECT_GT (countPixels ({ 355, 227 + 75, 70, 20 }, black), 20);
    EXPECT_EQ (countPixels ({ 355, 227 + 75, 70, 20 }, green), 0);
    EXPECT_GT (countPixels ({ 362, 227, 26, 13 }, green), 10);
}

TEST_F (XGoOnlineDialogTest, ADeviceThatTakesPartWithoutABoxReadsNotMapped)
{
    // A wall volume control is compiled as taking part but names no box: its
    // row is not mapped, in red, as an unmapped row of any kind.
    auto record = xmakeRecord ({ { "Wall Volume Control", true, false, true, true, false, XNETLIST_NOT_COMPARED },
                                 { "k0", true, true, true, true, false, XNETLIST_NOT_COMPARED } });
    record.physicalNames.set (0, {});

    auto& screen = fill (record);
    EXPECT_EQ (screen.XgetPhysicalLabel (0)->getText(), "Device Not Mapped.");
    EXPECT_EQ (screen.XgetPhysicalLabel (0)->findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_FALSE (screen.XgetTickBox (0)->isVisible());
    EXPECT_FALSE (screen.XgetTickBox (0)->getToggleState());
    EXPECT_EQ (screen.XgetPhysicalLabel (1)->getText(), "Box k0");
}

TEST_F (XGoOnlineDialogTest, UntickAsksWhenTheInitialLoadWasSet)
{
    auto record = xmakeRecord ({
        { "p", true, true, true, true, false, XNETLIST_DIFFERENT },
        { "q", true, true, true, true, false, XNETLIST_SAME },
    });

    auto& screen = fill (record);

    // "No": the flags stay, the box shows ticked again.
    presenter.answers = { { false, {} } };
    click (*screen.XgetTickBox (0), false);
    EXPECT_TRUE (screen.XgetTickBox (0)->getToggleState());
    EXPECT_TRUE (screen.XgetRows().load[0]);
    EXPECT_EQ (presenter.boxes.back().message, XLiteral::XgetText (XLITERAL_WARNING_DEVICE_CONFIGURATION_IN_THE_PROJECT));
    EXPECT_EQ (presenter.boxes.back().secondButton, "No");

    // "Yes": load and connect off; ticking again sets both, unticking asks again.
    presenter.answers = { { true, {} } };
    click (*screen.XgetTickBox (0), false);
    EXPECT_FALSE (screen.XgetTickBox (0)->getToggleState());
    EXPECT_FALSE (screen.XgetRows().load[0]);
    EXPECT_FALSE (screen.XgetRows().connect[0]);
    click (*screen.XgetTickBox (0), true);
    EXPECT_TRUE (screen.XgetRows().load[0] && screen.XgetRows().connect[0]);
    const auto asked = presenter.boxes.size();
    presenter.answers = { { true, {} } };
    click (*screen.XgetTickBox (0), false);
    EXPECT_EQ (presenter.boxes.size(), asked + 1);

    // A row of equal design stays connected when its load is withdrawn.
    presenter.answers = { { true, {} } };
    click (*screen.XgetTickBox (1), false);
    EXPECT_FALSE (screen.XgetRows().load[1]);
    EXPECT_TRUE (screen.XgetRows().connect[1]);
    EXPECT_EQ (screen.XgetRemark (1)->getText(), "Skip loading! Use device current parameters");

    // The owner's record is untouched until Ok.
    EXPECT_TRUE (record.load[0]);
}

TEST_F (XGoOnlineDialogTest, InfoLineFollowsTheBackupMaster)
{
    // Two ticked masters: nothing is saved yet, so the line keeps the size
    // check's verdict and claims no saving; each master's remark says it.
    auto two = xmakeRecord ({
        { "m1", true, true, true, true, true, XNETLIST_DIFFERENT },
        { "m2", true, true, true, true, true, XNETLIST_NOT_COMPARED },
    }, true);
    auto& screen = fill (two);
    EXPECT_EQ (screen.XgetInfoLine().getText(), "Backup fits.");
    EXPECT_EQ (screen.XgetInfoLine().findColour (juce::Label::textColourId), juce::Colours::grey);
    EXPECT_EQ (screen.XgetRemark (0)->getText(), "Load design and parameters to device (Save Project Backup)");

    // Both unticked: the master is un-selected (458), in red.
    presenter.answers = { { true, {} }, { true, {} } };
    click (*screen.XgetTickBox (1), false);
    click (*screen.XgetTickBox (0), false);
    EXPECT_EQ (screen.XgetInfoLine().getText(), XLiteral::XgetText (XLITERAL_WARNING_PROJECT_BACKUP_FILE_WILL_NOT_458));
    EXPECT_EQ (screen.XgetInfoLine().findColour (juce::Label::textColourId), juce::Colours::red);

    // Ticking one again: the verdict again; Ok names it as the backup's device.
    click (*screen.XgetTickBox (0), true);
    EXPECT_EQ (screen.XgetInfoLine().getText(), "Backup fits.");
    screen.XacceptChoices();
    EXPECT_EQ (two.backupTarget, "Box m1");

    // Both ticked at Ok: the later one takes it.
    auto both = xmakeRecord ({
        { "m1", true, true, true, true, true, XNETLIST_DIFFERENT },
        { "m2", true, true, true, true, true, XNETLIST_NOT_COMPARED },
    }, true);
    fill (both);
    screen.XacceptChoices();
    EXPECT_EQ (both.backupTarget, "Box m2");

    // No master, backup wanted (457); no devices at all: 225 high, same line.
    auto none = xmakeRecord ({}, true);
    fill (none);
    EXPECT_EQ (screen.getHeight(), 225);
    EXPECT_EQ (screen.XgetInfoLine().getText(), XLiteral::XgetText (XLITERAL_WARNING_PROJECT_BACKUP_FILE_WILL_NOT_457));

    // Backup not wanted: the record's info text, red; no device takes a backup.
    auto plain = xmakeRecord ({ { "p", true, true, true, true, false, XNETLIST_DIFFERENT } }, false, "Too big.");
    fill (plain);
    EXPECT_EQ (screen.XgetInfoLine().getText(), "Too big.");
    screen.XacceptChoices();
    EXPECT_EQ (plain.backupTarget, juce::String());
}

TEST_F (XGoOnlineDialogTest, OkWritesChoicesBackAndCancelLeavesEverything)
{
    auto& settings = XSystemSetting::XgetSettings();
    auto record = xmakeRecord ({ { "p", true, true, true, true, false, XNETLIST_DIFFERENT },
                                 { "r", true, true, true, true, false, XNETLIST_RATE_DIFFERENT } });
    auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
    dialog->setSize (900, 490);
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> (343, 446, 70, 30));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), juce::Rectangle<int> (483, 446, 70, 30));

    // Cancel: nothing written, the setting not saved, the record dropped.
    auto& screen = fill (record);
    click (screen.XgetSkipDanteBox(), true);
    presenter.answers = { { true, {} } };
    click (*screen.XgetTickBox (0), false);
    dialog->buttonClicked (&dialog->XgetCancelButton());
    EXPECT_TRUE (record.load[0]);
    EXPECT_TRUE (record.connect[1]);
    EXPECT_FALSE (record.skipDante);
    EXPECT_FALSE (settings.skipDante);
    EXPECT_EQ (screen.XgetOwner(), nullptr);

    // Ok: the choices, the cleared kind-4 row and Skip Dante reach the owner and the settings file.
    fill (record);
    click (screen.XgetSkipDanteBox(), true);
    presenter.answers = { { true, {} } };
    click (*screen.XgetTickBox (0), false);
    dialog->buttonClicked (&dialog->XgetOkButton());
    EXPECT_FALSE (record.load[0]);
    EXPECT_FALSE (record.connect[0]);
    EXPECT_FALSE (record.connect[1]);
    EXPECT_FALSE (record.load[1]);
    EXPECT_TRUE (record.skipDante);
    EXPECT_TRUE (settings.skipDante);
    EXPECT_TRUE (settings.XgetDataFile (XSystemSetting::C_settingsFileName).loadFileAsString().contains ("SKIP_DANTE=\"TRUE\""));
    EXPECT_EQ (screen.XgetRowCount(), 0);
    EXPECT_EQ (screen.XgetTickBox (0), nullptr);

    // A record withdrawn by its owner is never written, and deleting the
    // dialog saves nothing.
    auto gone = xmakeRecord ({ { "p", true, true, true, true, false, XNETLIST_DIFFERENT } });
    fill (gone);
    click (screen.XgetSkipDanteBox(), false);
    screen.XdetachRecord (&gone);
    XConsoleGoOnlineDialog::XdeleteInstance();
    EXPECT_TRUE (settings.skipDante);
}

// A long device name takes the room it needs: its column widens, those right
// of it move along and the dialog with them, rather than the name being
// squeezed into the column's 150 px; past 400 px it is cut and its tip holds
// it whole. In English and in Chinese.
TEST_F (XGoOnlineDialogTest, ALongDeviceNameGetsItsRoom)
{
    for (const int language : { 0, 1 })
    {
        XScopedInterface chosen (language);
        const juce::String longName ("Pelmor XF12 Conference Processor East Hall");
        auto record = xmakeRecord ({ { "k0", true, true, true, true, false, XNETLIST_DIFFERENT },
                                     { "", true, true, true, true, false, XNETLIST_SAME } });
        record.deviceNames.set (1, longName);
        record.physicalNames.set (1, longName + " Rack 2");
        auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
        auto& screen = fill (record);

        for (auto* label : { screen.XgetNameLabel (1), screen.XgetPhysicalLabel (1) })
        {
            juce::StringArray faults;
            XClipCheck::checkLabel (*label, label->getText(), faults);
            EXPECT_EQ (faults.joinIntoString ("\n"), juce::String()) << language;
            EXPECT_TRUE (label->getTooltip().isEmpty()) << language;
        }

        // The columns right of the names follow them; nothing overlaps.
        EXPECT_GE (screen.XgetPhysicalLabel (1)->getX(), screen.XgetNameLabel (1)->getRight());
        EXPECT_GE (screen.XgetTickBox (1)->getX(), screen.XgetPhysicalLabel (1)->getRight());
        EXPECT_GE (screen.XgetRemark (1)->getX(), screen.XgetTickBox (1)->getX() + 20);
        EXPECT_EQ (screen.getWidth(), screen.XgetRemark (1)->getRight());

        // The dialog shows the whole table across: no sideways scrolling.
        dialog->resized();
        EXPECT_GE (XConsoleGoOnlineDialog::C_onlineScroll->getMaximumVisibleWidth(), screen.getWidth()) << language;

        // In the picture the name's letters run its whole width, unsqueezed.
        auto* name = screen.XgetNameLabel (1);
        const auto image = screen.createComponentSnapshot (screen.getLocalBounds(), false);
        int left = -1, right = -1;

        for (int x = name->getX(); x < name->getRight(); ++x)
            for (int y = name->getY(); y < name->getBottom(); ++y)
                if (image.getPixelAt (x, y).getPerceivedBrightness() < 0.45f)
                {
                    left = left < 0 ? x : left;
                    right = x;
                    break;
                }

        EXPECT_GE ((float) (right - left + 1), 0.9f * name->getFont().getStringWidthFloat (longName)) << language;

        // A name past the widest column is cut, and whole in its tip.
        auto endless = xmakeRecord ({ { "k0", true, true, true, true, false, XNETLIST_DIFFERENT } });
        endless.deviceNames.set (0, longName + " " + longName + " " + longName);
        fill (endless);
        EXPECT_LE (screen.XgetNameLabel (0)->getWidth(), XConsoleGoOnlineScreen::C_widestNameColumn);
        EXPECT_EQ (screen.XgetNameLabel (0)->getTooltip(), endless.deviceNames[0]);
        XConsoleGoOnlineDialog::XdeleteInstance();
    }
}

// The push list with a long device name as the console shows it, on the test's
// own X server, in English and in Chinese: the window within the screen and
// the name whole on it. The pictures carry the screen's size in their names.
TEST (XPushListOnScreen, ALongDeviceNameShowsWholeInTheWindow)
{
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XGUIConstant::XinitializeConstant();
    XScreenCapture::XparkPointer();
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    for (const int language : { 0, 1 })
    {
        XScopedInterface chosen (language);
        auto record = xmakeRecord ({ { "Lobby Panel", true, true, true, true, false, XNETLIST_NOT_COMPARED },
                                     { "Hall DSP", true, true, true, true, true, XNETLIST_DIFFERENT },
                                     { "Bar Amp", false, false, false, false, false, XNETLIST_CONTROL_IP } });
        record.deviceNames.set (1, "Pelmor XF12 Conference Processor East Hall");
        record.physicalNames.set (1, "Pelmor XF12 Conference Processor Rack 2");
        auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
        XConsoleGoOnlineDialog::C_onlineScreen->XsetDeviceList (record);
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText ((XLabelTextID) 174), true, false, 1);

        for (int waited = 0; waited < 5000 && ! dialog->isShowing(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        ASSERT_TRUE (dialog->isShowing());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

        const auto shot = XScreenCapture::XcaptureScreen();
        XScreenCapture::XwriteBesideTestProgram (shot, "PushList_" + juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                                                           + "_" + juce::String (language) + ".png");

        auto* window = dialog->getTopLevelComponent();
        EXPECT_TRUE (area.contains (window->getScreenBounds())) << window->getScreenBounds().toString();

        for (auto* label : { XConsoleGoOnlineDialog::C_onlineScreen->XgetNameLabel (1),
                             XConsoleGoOnlineDialog::C_onlineScreen->XgetPhysicalLabel (1) })
        {
            juce::StringArray faults;
            XClipCheck::checkLabel (*label, label->getText(), faults);
            EXPECT_EQ (faults.joinIntoString ("\n"), juce::String()) << language;
            EXPECT_TRUE (window->getScreenBounds().contains (label->getScreenBounds())) << label->getText();
        }

        if (auto* shown = dialog->findParentComponentOfClass<juce::DialogWindow>())
            shown->exitModalState (0);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        XConsoleGoOnlineDialog::XdeleteInstance();
    }

    XGUIConstant::XreleaseConstant();
}
