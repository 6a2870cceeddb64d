/*
 * Drives the device setup dialog as a user would and checks its tabs, page binding, renames,
 * password changes, captions and height. A test hands a device to XsetupDevice, queues answers in
 * a presenter, clicks buttons and pumps the message loop so that the posted clicks run. The
 * device's side is played by writing to its identity and then, usually, sending an action letter
 * through its proxy, in that order, because the page looks at the identity when the letter
 * arrives. The dialog and its pages are shared instances that outlive a test body, so the device
 * is let go with Done or by teardown. Only the final test uses a real window and real keystrokes.
 */
#include "XNetworkViewTestSupport.h"
#include "XOnScreenFixture.h"
#include "../XClipCheck.h"
#include "../XScopedLanguage.h"

#include <XScreenCapture.h>

#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <gui/devices/XNVDeviceTileActions.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/setup/device/XDeviceSetupNetworkScreen.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/setup/device/XDeviceSetupGeneralScreen.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

namespace
{
    /** Older-line devices built directly on recording proxies, and the setup
        dialog, deleted after each test. */
    class XDeviceSetupDialogTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            XNetworkViewTest::SetUp();
            XGUIConstant::XinitializeConstant();
        }

        // Undoes the setup in reverse. The dialog goes first because its pages may still be bound
        // to a device, then the devices, then the proxies they are built on.
        void TearDown() override
        {
            XDeviceSetupDialog::XdeleteInstance();
            devices.clear();
            proxies.clear();
            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        /** A device of model (the definition of that name when there is one). */
        XOstrevinPhysicalDevice& make (const juce::String& name, const juce::String& model = "QEV-OSTREVIN-0808", bool online = true)
        {
            auto* identity = new XOstrevinDeviceID();
            // The id is a base plus the number of devices held, so the first device gets
            // 0xAABBCCDDEE00 and the third 0xAABBCCDDEE02. Ids stay distinct as long as a test
            // does not remove a device and then make another.
            identity->deviceID = 0xAABBCCDDEE00 + (juce::uint64) devices.size();
            identity->deviceName = name;
            identity->deviceModelName = model;
            return XaddRecordedDevice (identity, model, online, proxies, devices);
        }

        // Gives access to the commands recorded for a device. It needs a device whose proxy is a
        // recording one, as those from make are: for another kind the cast yields null and must
        // not be dereferenced.
        XRecordingOstrevinProxy& proxyOf (XOstrevinPhysicalDevice& device)
        {
            return *dynamic_cast<XRecordingOstrevinProxy*> (device.XgetDeviceProxy());
        }

        // Declared before devices because members are destroyed in reverse order, so a device
        // never outlives its proxy even without TearDown.
        std::vector<std::unique_ptr<XRecordingOstrevinProxy>> proxies;
        std::vector<std::unique_ptr<XOstrevinPhysicalDevice>> devices;
    };

    /** The dialog in a window of its own on the test's own X server, opened
        as the tile opens it and typed into with xdotool as a user types. */
    class XDeviceSetupOnScreen : public XOnScreenFixture<XDeviceSetupDialogTest>
    {
    protected:
        /** Runs the message loop until done holds, for at most three seconds. */
        static bool waitFor (const std::function<bool()>& done)
        {
            // The condition is tested before each 20 ms pump, at most 150 pumps, and once more at
            // the end, so a change made by the last pump still counts. It is called many times and
            // must therefore have no side effects.
            for (int waited = 0; waited < 3000 && ! done(); waited += 20)
                pump (20);

            return done();
        }
    };
}

//==============================================================================
TEST_F (XDeviceSetupDialogTest, FrameAndTheFourthTabChosenByTheExactModelText)
{
    auto* dialog = XDeviceSetupDialog::XgetInstance();
    // 600 x 460, wider by as much as the widest caption column needs.
    const int w = 600 + dialog->XgetCaptionAllowance();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, w, 460));
    EXPECT_EQ (dialog->getTabBarDepth(), 25);
    // With no caption allowance w is 600, so the button starts at x = 263 and y = 416, which
    // leaves 14 pixels below its 30.
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> ((w - 74) / 2, 460 - 44, 70, 30));
    EXPECT_EQ (dialog->doneButton.getButtonText(), "Done");

    // The last two models differ from the first only by a trailing space and by case. Both fall
    // back to the usual fourth tab, which shows that the text is neither trimmed nor case-folded
    // before it is compared.
    const struct { juce::String model; juce::String tab; } cases[] =
    {
        { "ZNB-IO-BT", "Bluetooth Configuration" },
        { "ZNB-IO-USB", "USB Config" },
        { "TARPA-AMP", "Amp Config" },
        { "ZNB-IO-BT ", "Resource Usage" },
        { "znb-io-bt", "Resource Usage" },
    };

    for (const auto& c : cases)
    {
        auto& device = make ("Dev " + c.model, c.model);
        dialog->XsetupDevice (&device);
        EXPECT_EQ (dialog->getTabNames().joinIntoString ("|"), "General|Network|Device Option Configuration|" + c.tab) << c.model;
    }

    XOstrevinPhysicalDevice bare (nullptr);
    dialog->XsetupDevice (&bare);
    EXPECT_EQ (dialog->getTabNames()[3], "Resource Usage") << "no proxy";
    // The device is a local and dies before TearDown deletes the dialog, so the dialog has to let
    // go of it here. The click is only posted; the pump is what runs it.
    dialog->doneButton.triggerClick();
    pump (5);
}

TEST_F (XDeviceSetupDialogTest, OnlyTheVisibleTabsPageIsBoundThroughTabChangesDoneAndAnotherDevice)
{
    auto& a = make ("Stage A");
    auto& b = make ("Stage B");
    auto* dialog = XDeviceSetupDialog::XgetInstance();

    // Lists the device each of the four pages holds, in tab order, so an expected array reads as a
    // row with the device at the visible tab and null elsewhere.
    auto bound = [dialog]
    {
        juce::Array<XProxyPhysicalDevice*> result;

        for (int i = 0; i < 4; ++i)
            result.add (dialog->XgetScreen (i)->XgetDevice());

        return result;
    };

    dialog->XsetupDevice (&a);
    EXPECT_EQ (bound(), juce::Array<XProxyPhysicalDevice*> ({ &a, nullptr, nullptr, nullptr }));

    dialog->setCurrentTabIndex (1);
    EXPECT_EQ (bound(), juce::Array<XProxyPhysicalDevice*> ({ nullptr, &a, nullptr, nullptr }));

    dialog->setCurrentTabIndex (3);
    EXPECT_EQ (bound(), juce::Array<XProxyPhysicalDevice*> ({ nullptr, nullptr, nullptr, &a }));

    // Reopened for another device without Done: the tab reset unbinds A.
    dialog->XsetupDevice (&b);
    EXPECT_EQ (bound(), juce::Array<XProxyPhysicalDevice*> ({ &b, nullptr, nullptr, nullptr }));

    XNetworkViewPresenter presenter;
    juce::Array<int> results;

    // Appends the id and the result of a callback as two entries. The two-element array expected
    // below therefore also proves that the listeners were told exactly once.
    struct Recorder : XModalDialogResultListener
    {
        juce::Array<int>& out;
        explicit Recorder (juce::Array<int>& o) : out (o) {}
        void XmodalDialogResultCallback (int id, int result) override { out.add (id); out.add (result); }
    } recorder (results);

    dialog->resultListeners.add (&recorder);
    dialog->doneButton.triggerClick();
    pump (5);
    // The recorder is a local while the dialog lives on until TearDown, so it must leave the
    // listener list before the test returns.
    dialog->resultListeners.removeAllInstancesOf (&recorder);

    EXPECT_EQ (bound(), juce::Array<XProxyPhysicalDevice*> ({ nullptr, nullptr, nullptr, nullptr }));
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (results, juce::Array<int> ({ -1, 0 })) << "outside a window Done tells the listeners";
}

TEST_F (XDeviceSetupDialogTest, DestroyingTheDeviceUnderAnOpenDialogUnbindsEverything)
{
    make ("Lobby");
    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (devices.back().get());
    // Moves the binding off the first page, so that the destruction is tested with a page other
    // than the one the dialog opens on.
    dialog->setCurrentTabIndex (1);

    // Destroys the device alone; its proxy stays in proxies until TearDown.
    devices.pop_back();
    pump (5);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (dialog->XgetScreen (i)->XgetDevice(), nullptr);

    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    // Changing tabs would normally bind the newly visible page, and here it has to cope with there
    // being no device left.
    dialog->setCurrentTabIndex (0);
    dialog->doneButton.triggerClick();
}

TEST_F (XDeviceSetupDialogTest, GeneralScreenRefusesBadNamesWithoutContactingTheDevice)
{
    auto& device = make ("Lobby");
    auto* known = XPhysicalDeviceManager::XgetInstance()->XgetDevice (brask (1, false));
    ASSERT_NE (known, nullptr);
    // Gives a second device, known to the manager, the name that the third case below tries to
    // take.
    known->XgetDeviceProxy()->XgetDeviceID()->deviceName = "Stage Left";

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (&device);
    auto& screen = *XDeviceSetupDialog::C_generalScreen;
    EXPECT_TRUE (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_RESET));
    EXPECT_FALSE (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_LOG)) << "older line";
    EXPECT_EQ (screen.nameEditor.getText(), "Lobby");
    ASSERT_TRUE (screen.modifyButton.isEnabled());

    XNetworkViewPresenter presenter;
    // In turn: the name left as it was, a name of spaces only, and a name another device already
    // has. The numbers are the message rows expected in the warning box.
    const struct { juce::String name; int message; } cases[] =
    {
        { "Lobby", 101 }, { "   ", 51 }, { "Stage Left", 52 },
    };

    for (const auto& c : cases)
    {
        presenter.boxes.clear();
        // The first click opens the field for editing and turns the button into Apply; the second
        // one submits the name. The answer is queued before the second click, since the box takes
        // it as soon as it is shown.
        screen.modifyButton.triggerClick();
        pump (5);
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Apply");
        screen.nameEditor.setText (c.name, false);
        presenter.answers.push_back ({ true });
        screen.modifyButton.triggerClick();
        pump (5);

        ASSERT_EQ (presenter.boxes.size(), 1u) << c.name;
        EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
        EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (c.message));
        // A refusal puts the old name back and locks the field, so every case starts from the same
        // state.
        EXPECT_EQ (screen.nameEditor.getText(), "Lobby");
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Modify");
        EXPECT_FALSE (screen.nameEditor.isEnabled());
    }

    // Checked after all three cases, since the proxy keeps its record of commands throughout.
    EXPECT_TRUE (proxyOf (device).argsOf (XPROXY_CMD_SET_NAME).isEmpty());

    // A good name is queued, and reported done only once the device says so.
    presenter.boxes.clear();
    screen.modifyButton.triggerClick();
    pump (5);
    screen.nameEditor.setText ("Foyer", false);
    presenter.answers.push_back ({ true });
    screen.modifyButton.triggerClick();
    pump (5);

    // One entry in the record means that the name was sent once, and that the refused names left
    // nothing behind.
    EXPECT_EQ (proxyOf (device).argsOf (XPROXY_CMD_SET_NAME), juce::Array<juce::var> (juce::var ("Foyer")));
    ASSERT_EQ (presenter.boxes.size(), 1u) << "only the question so far";
    EXPECT_TRUE (screen.XisRenamePending());

    // The new name must be in the identity before the letter goes out, because the letter only
    // prompts the page to compare the name it waits for with the reported one.
    proxyOf (device).XgetDeviceID()->deviceName = "Foyer";
    proxyOf (device).XsendActionLetter (XPROXY_ACTION_NAME_CHANGED);
    pump (10);

    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (49));
    EXPECT_FALSE (screen.XisRenamePending());
    EXPECT_EQ (screen.nameEditor.getText(), "Foyer");
    dialog->doneButton.triggerClick();
}

TEST_F (XDeviceSetupDialogTest, GeneralScreenShowsTheSerialNumberAPelmorDeviceReports)
{
    const auto id = brask (2, true);
    auto* device = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
    ASSERT_NE (device, nullptr);

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    auto& screen = *XDeviceSetupDialog::C_generalScreen;
    dialog->XsetupDevice (device);
    // The height before a serial number is stored. The same device is set up again below, and the
    // difference is the added row.
    const int without = screen.getHeight();
    ASSERT_TRUE (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_IDENTITY));

    // The information reader stores "/Dev/SerialNumber" in the identity.
    auto* identity = dynamic_cast<XPelmorDeviceID*> (device->XgetDeviceProxy()->XgetDeviceID());
    ASSERT_NE (identity, nullptr);
    identity->XsetDeviceSerialNumber ("KV-2231-0042");
    dialog->XsetupDevice (device);
    EXPECT_EQ (screen.getHeight(), without + 25) << "the identity group grows by the serial number's row";

    // The row reads the serial number beside its caption.
    screen.setSize (600, screen.getHeight());
    const auto image = screen.createComponentSnapshot (screen.getLocalBounds(), true, 1.0f);
    // The rows of a section begin 20 pixels below its top, and the log button further down uses
    // the same offset.
    const int row = screen.XgetSectionTop (XDeviceSetupGeneralScreen::XSECTION_IDENTITY) + 20;
    // Counts dark pixels in a box of 140 by 20, which is 2800 pixels. Captions and values are
    // painted and are no components, so the picture is the only place to look; a minimum count
    // avoids depending on exact glyph shapes.
    int dark = 0;

    for (int y = row; y < row + 20; ++y)
        for (int x = 195; x < 335; ++x)
            dark += image.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;

    EXPECT_GT (dark, 40);

    // "Firmware Version :" reads both boards, the third row under the serial number's.
    identity->deviceVersion = "4.2.7";
    identity->XsetDeviceMainBoardVersion ("2.3");
    EXPECT_EQ (device->XgetDeviceProxy()->XgetDeviceFullVersionString(), "CPU (4.2.7) Main Board (2.3)");
    const auto shown = screen.createComponentSnapshot (screen.getLocalBounds(), true, 1.0f);
    // Rows are 25 high: one step passes the serial number and 50 more pass two further rows. With
    // the section top at 0, row is 20 and versionRow is 95.
    const int versionRow = row + 25 + 50;
    int versionDark = 0;

    for (int y = versionRow; y < versionRow + 20; ++y)
        for (int x = 195; x < 400; ++x)
            versionDark += shown.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;

    EXPECT_GT (versionDark, 60);

    // Done lets go of the device while the page still stands: it may be
    // painted once more, without the device.
    dialog->doneButton.triggerClick();
    pump (5);
    ASSERT_EQ (screen.XgetDevice(), nullptr);
    // Painting straight into an image runs the page's own paint with a null device, so an
    // unguarded use of the device would show up here.
    juce::Image after (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true);
    juce::Graphics g (after);
    screen.paint (g);
    EXPECT_TRUE (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_IDENTITY));
}

TEST_F (XDeviceSetupDialogTest, GeneralScreenOfAMainFamilyProcessorShowsTheLogButtonAndResetsIt)
{
    const auto id = brask (1, true);
    auto* device = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
    ASSERT_NE (device, nullptr);

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (device);
    auto& screen = *XDeviceSetupDialog::C_generalScreen;

    ASSERT_TRUE (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_LOG));
    EXPECT_EQ (screen.logButton.getButtonText(), "Request Log Files");
    EXPECT_EQ (screen.logButton.getBounds().getY(), screen.XgetSectionTop (XDeviceSetupGeneralScreen::XSECTION_LOG) + 20);
    // The log section takes 65 pixels and ends the page unless the reset section follows with 65
    // more. With the log section at 300 the page is 365 or 430 high.
    EXPECT_EQ (screen.getHeight(), screen.XgetSectionTop (XDeviceSetupGeneralScreen::XSECTION_LOG) + 65
                                     + (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_RESET) ? 65 : 0));

    dialog->doneButton.triggerClick();
    EXPECT_EQ (screen.logButton.getButtonText(), "Request Log Files");
    EXPECT_TRUE (screen.logButton.isEnabled());
}

TEST_F (XDeviceSetupDialogTest, PasswordChangesLogInOnlyOnceTheDeviceReportsThem)
{
    auto& device = make ("Lobby");
    auto& proxy = proxyOf (device);
    auto* identity = dynamic_cast<XOstrevinDeviceID*> (proxy.XgetDeviceID());
    ASSERT_NE (identity, nullptr);

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (&device);
    auto& screen = *XDeviceSetupDialog::C_generalScreen;
    // Shortened so that the unconfirmed change below fails within a 400 ms pump.
    screen.confirmTimeoutMs = 200;
    ASSERT_TRUE (screen.XisSectionShown (XDeviceSetupGeneralScreen::XSECTION_SECURITY));
    EXPECT_EQ (screen.passwordButton.getButtonText(), XTextTables::XlookupLabel (224));
    EXPECT_FALSE (screen.clearPasswordButton.isEnabled());

    XNetworkViewPresenter presenter;
    // Returns the texts of the boxes shown since the last call and empties the list, so each check
    // covers only the step just before it.
    const auto messages = [&presenter]
    {
        juce::StringArray texts;

        for (const auto& box : presenter.boxes)
            texts.add (box.message);

        presenter.boxes.clear();
        return texts;
    };
    const auto m = [] (int id) { return XTextTables::XlookupMessage (id); };
    // Queues the answers in the order the boxes will ask for them, then clicks. An answer is the
    // button choice and, where there is an entry field, the typed text.
    const auto press = [&] (juce::Button& button, std::vector<XScriptedDialogPresenter::Answer> answers)
    {
        for (auto& a : answers)
            presenter.answers.push_back (a);

        button.triggerClick();
        pump (5);
    };
    // The record is never emptied, so the sizes checked below count all passwords sent since the
    // test began.
    const auto sent = [&proxy] { return proxy.argsOf (XPROXY_CMD_SET_PASSWORD); };

    // Two entries that differ (case aside they must match): nothing is sent.
    press (screen.passwordButton, { { true, "abc12" }, { true, "abd12" } });
    // Boxes 41 and 42 take the password and its repetition; 46 appears because abc12 and abd12
    // differ.
    EXPECT_EQ (messages(), juce::StringArray (m (41), m (42), m (46)));
    EXPECT_TRUE (sent().isEmpty());

    // Typed in any case, the password is sent upper case and not yet used.
    press (screen.passwordButton, { { true, "abc12" }, { true, "ABC12" } });
    EXPECT_EQ (messages(), juce::StringArray (m (41), m (42)));
    EXPECT_EQ (sent(), juce::Array<juce::var> (juce::var ("ABC12")));
    EXPECT_TRUE (screen.XisPasswordChangePending());
    EXPECT_TRUE (identity->deviceLocalPassword.isEmpty()) << "not logged in with a password the device has not taken";

    // devicePassword stands for what the device reports and deviceLocalPassword for what the
    // console logs in with. The second may follow only after the first matches the pending change.
    identity->devicePassword = "ABC12";
    proxy.XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);
    pump (10);
    EXPECT_EQ (messages(), juce::StringArray (m (43)));
    EXPECT_FALSE (screen.XisPasswordChangePending());
    EXPECT_EQ (identity->deviceLocalPassword, "ABC12");
    EXPECT_EQ (screen.passwordButton.getButtonText(), XTextTables::XlookupLabel (223));
    EXPECT_TRUE (screen.clearPasswordButton.isEnabled());

    // Changing or clearing it asks for the current one first.
    press (screen.passwordButton, { { true, "xyz" } });
    // XYZ is not the ABC12 the device keeps, so box 47 refuses and the new password is never asked
    // for.
    EXPECT_EQ (messages(), juce::StringArray (m (40), m (47)));
    EXPECT_EQ (sent().size(), 1);

    // A clear the device never confirms: the failure box, and the console
    // keeps the password the device still has.
    press (screen.clearPasswordButton, { { true, "abc12" }, { true } });
    EXPECT_EQ (messages(), juce::StringArray (m (40), m (48)));
    EXPECT_EQ (sent().size(), 2);
    // Clearing uses the same command as setting, with an empty text.
    EXPECT_EQ (sent()[1], juce::var (juce::String()));
    // Outlasts the 200 ms limit, so the wait ends without a confirmation.
    pump (400);
    EXPECT_EQ (messages(), juce::StringArray (m (44)));
    EXPECT_FALSE (screen.XisPasswordChangePending());
    EXPECT_EQ (identity->deviceLocalPassword, "ABC12");

    // Confirmed after all, too late: nothing more is said.
    identity->devicePassword.clear();
    // The timeout has already ended the pending change, so this letter finds nothing to complete.
    proxy.XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);
    pump (10);
    EXPECT_TRUE (messages().isEmpty());

    // A Pelmor device tells the password it keeps in its next information,
    // which changes no id and no name: nothing tells the page, which looks
    // again and again while it waits.
    screen.confirmTimeoutMs = 5000;
    press (screen.passwordButton, { { true, "xyz12" }, { true, "xyz12" } });
    // Box 40 does not come first this time, because the reported password was cleared above and
    // there is no current one to ask for.
    EXPECT_EQ (messages(), juce::StringArray (m (41), m (42)));
    ASSERT_TRUE (screen.XisPasswordChangePending());
    identity->devicePassword = "XYZ12";
    // No letter is sent here. The success box must come from the page's own repeated look at the
    // identity, well before the 5000 ms limit.
    pump (600);
    EXPECT_EQ (messages(), juce::StringArray (m (43)));
    EXPECT_EQ (identity->deviceLocalPassword, "XYZ12");

    identity->devicePassword.clear();
    identity->deviceLocalPassword.clear();
    dialog->doneButton.triggerClick();
}

TEST_F (XDeviceSetupDialogTest, TheLoginAndTheSetupCheckTakeAPasswordByOneRule)
{
    auto& device = make ("Foyer");
    auto& proxy = proxyOf (device);
    auto* identity = dynamic_cast<XOstrevinDeviceID*> (proxy.XgetDeviceID());
    ASSERT_NE (identity, nullptr);

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (&device);
    auto& screen = *XDeviceSetupDialog::C_generalScreen;
    XNetworkViewPresenter presenter;

    // The entry is upper-cased and must then equal what the device keeps.
    struct Case { const char* kept; const char* typed; bool accepted; };
    // For example, secrets becomes SECRETS, which is not SECRET. A kept Secret cannot be matched
    // at all, since whatever is typed is compared as SECRET.
    const Case cases[] = {
        { "SECRET", "secret", true },
        { "SECRET", "SeCrEt", true },
        { "SECRET", "secrets", false },
        { "Secret", "Secret", false },   // no entry becomes lower case
        { "secret", "secret", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kept) + " / " + c.typed);
        identity->devicePassword = c.kept;
        // Logs the console out, so that an accepted case cannot make the next one look valid.
        identity->deviceLocalPassword.clear();
        proxy.XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);
        pump (5);

        // The tile's login.
        presenter.boxes.clear();
        presenter.answers.push_back ({ true, c.typed });
        // The return value is true for refused entries as well, so the outcome is read from the
        // number of boxes and from XisDevicePasswordValid.
        EXPECT_TRUE (XNVDeviceTileActions::Xlogin (device));
        EXPECT_EQ (presenter.boxes.size(), c.accepted ? 1u : 2u);

        if (! c.accepted && presenter.boxes.size() == 2)
            EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (47));

        EXPECT_EQ (device.XisDevicePasswordValid(), c.accepted);

        // The setup's check before a change: refused, it says so and asks nothing more.
        presenter.boxes.clear();
        presenter.answers.push_back ({ true, c.typed });
        // Declines the question for a new password that follows an accepted entry, so nothing is
        // changed. A refused entry never reaches that question.
        presenter.answers.push_back ({ false });
        screen.passwordButton.triggerClick();
        pump (5);
        ASSERT_GE (presenter.boxes.size(), 2u);
        EXPECT_EQ (presenter.boxes[1].message, c.accepted ? XTextTables::XlookupMessage (41) : XTextTables::XlookupMessage (47));
        // After a refusal the declining answer is still queued, and it would otherwise answer the
        // next case's login.
        presenter.answers.clear();
    }

    identity->devicePassword.clear();
    dialog->doneButton.triggerClick();
}

TEST_F (XDeviceSetupDialogTest, ARenameTheDeviceNeverReportsEndsInTheFailureBox)
{
    auto& device = make ("Lobby");
    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (&device);
    auto& screen = *XDeviceSetupDialog::C_generalScreen;
    screen.confirmTimeoutMs = 200;

    XNetworkViewPresenter presenter;
    // Both clicks are posted and run in order during the pump: the first opens the field, the
    // second submits the name already set in it.
    screen.modifyButton.triggerClick();
    screen.nameEditor.setText ("Foyer", false);
    presenter.answers.push_back ({ true });
    screen.modifyButton.triggerClick();
    pump (5);
    ASSERT_TRUE (screen.XisRenamePending());
    ASSERT_EQ (presenter.boxes.size(), 1u);

    pump (400);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (50));
    EXPECT_TRUE (presenter.boxes[1].secondButton.isEmpty()) << "a failure leaves nothing to cancel: Ok alone";
    EXPECT_FALSE (screen.XisRenamePending());
    EXPECT_EQ (screen.nameEditor.getText(), "Lobby");

    // A pending rename ends with the screen: no box for a closed dialog.
    screen.modifyButton.triggerClick();
    screen.nameEditor.setText ("Atrium", false);
    presenter.answers.push_back ({ true });
    screen.modifyButton.triggerClick();
    pump (5);
    ASSERT_TRUE (screen.XisRenamePending());
    dialog->doneButton.triggerClick();
    pump (400);
    // The third box is the question for Atrium. A failure report would have come as a fourth
    // within the 400 ms, twice the confirmation limit.
    EXPECT_EQ (presenter.boxes.size(), 3u);
}

TEST_F (XDeviceSetupDialogTest, EveryTabShowsItsCaptionsLabelsAndButtonsWholeInEnglishAndChinese)
{
    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        // Deletes the dialog so that the next XgetInstance builds one in the scoped language;
        // otherwise the second pass would measure the texts of the first.
        XDeviceSetupDialog::XdeleteInstance();
        auto& device = make ("Stage " + juce::String (language));
        auto* dialog = XDeviceSetupDialog::XgetInstance();
        dialog->XsetupDevice (&device);

        // The faults are joined and compared with an empty text, so a failing run prints every one
        // of them.
        EXPECT_EQ (XClipCheck::faultsOfEveryTab (*dialog, "setup").joinIntoString ("\n"), juce::String()) << language;

        // The painted captions, which are no components: each within its column.
        const juce::Font large (XLookAndFeel::C_fontSizeLarge);
        const auto& network = *XDeviceSetupDialog::C_networkScreen;

        // The label rows are listed by hand, so a caption newly painted on the page is measured
        // only once its row is added here.
        for (int row : { 22, 231, 232, 233, 686, 350, 687, 688, 689, 690 })
            EXPECT_LE (large.getStringWidthFloat (XTextTables::XlookupLabel (row)), (float) network.XgetCaptionWidth())
                << XTextTables::XlookupLabel (row);

        const auto& general = *XDeviceSetupDialog::C_generalScreen;

        for (int row : { 188, 957, 21, 23, 192 })
            EXPECT_LE (large.getStringWidthFloat (XTextTables::XlookupLabel (row)), (float) general.XgetCaptionWidth())
                << XTextTables::XlookupLabel (row);

        dialog->doneButton.triggerClick();
        pump (5);
    }
}

TEST_F (XDeviceSetupDialogTest, TheDialogOpensAsTallAsItsTallestPageAndKeepsThatHeightOnEveryTab)
{
    // A main-family processor: its network page, the tallest, holds the
    // address, the time and the test sections, the test section without the
    // histogram's room until a statistic runs. An older-line device: only a
    // short network page. Either way the dialog's height, set as it opens,
    // is its tallest page's and stays so from tab to tab.
    auto* processor = XPhysicalDeviceManager::XgetInstance()->XgetDevice (brask (1, true));
    ASSERT_NE (processor, nullptr);
    const std::pair<XProxyPhysicalDevice*, juce::String> cases[] = { { processor, "processor" }, { &make ("Stage"), "older" } };

    for (const auto& [device, name] : cases)
    {
        auto* dialog = XDeviceSetupDialog::XgetInstance();
        dialog->XsetupDevice (device);
        // Taken before any tab is visited, so a dialog that grew or shrank on a tab change would
        // differ from it in the loop.
        const int opened = dialog->getHeight();
        int tallest = 0;

        for (int tab = 0; tab < dialog->getNumTabs(); ++tab)
        {
            dialog->setCurrentTabIndex (tab);
            ASSERT_NE (dialog->XgetScreen (tab), nullptr);
            // Read only after the tab is selected, because a page holds the device only while it
            // is visible and its height depends on that device.
            tallest = juce::jmax (tallest, dialog->XgetScreen (tab)->getHeight());
            EXPECT_EQ (dialog->getHeight(), opened) << name << " tab " << tab;
            // The pictures, such as setup-older-tab-0.png, are there to be looked at; no check
            // reads them.
            XScreenCapture::XwriteBesideTestProgram (dialog->createComponentSnapshot (dialog->getLocalBounds()),
                                                     "setup-" + name + "-tab-" + juce::String (tab) + ".png");
        }

        // The sum is 525. Only the processor's height is fixed to a number; for the older device
        // it is enough that the dialog fits its tallest page.
        if (device == processor)
            EXPECT_EQ (tallest, 10 + 190 + 215 + 110);

        EXPECT_EQ (opened, tallest + XDeviceSetupDialogFrame::C_pageChromeHeight) << name;
        dialog->doneButton.triggerClick();
    }
}

//==============================================================================
TEST_F (XDeviceSetupOnScreen, EscapeWhileRenamingDropsTheNameAndClosesTheDialog)
{
    auto& device = make ("Lobby");
    XNVDeviceTileActions::XopenSetupDialog (device);
    auto* dialog = XDeviceSetupDialog::XgetInstance();
    auto& screen = *XDeviceSetupDialog::C_generalScreen;
    // Focus is awaited as well as visibility, since xdotool's keystrokes go to whichever window
    // has the keyboard.
    ASSERT_TRUE (waitFor ([&] { return dialog->isShowing() && dialog->hasKeyboardFocus (true); }));

    // Modify hands the name the keyboard.
    ASSERT_TRUE (XScreenCapture::XclickAt (screen.modifyButton.getScreenBounds().getCentre()));
    ASSERT_TRUE (waitFor ([&] { return screen.nameEditor.hasKeyboardFocus (false); }));
    // Selects the old name so that typing replaces it; without this the new text would be added to
    // Lobby.
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+a" }));
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", "Foyer" }));
    // The keys arrive through the X server some time after xdotool returns, so the text is awaited
    // before Escape is pressed.
    ASSERT_TRUE (waitFor ([&] { return screen.nameEditor.getText() == "Foyer"; })) << screen.nameEditor.getText();

    ASSERT_TRUE (XScreenCapture::XtypeKey ("Escape"));
    EXPECT_TRUE (waitFor ([&] { return ! dialog->isShowing(); })) << "Escape left the dialog open";
    // Lets whatever the closing has queued run before the final state is read, and gives a wrongly
    // sent rename time to appear in the record.
    pump (200);
    EXPECT_EQ (screen.nameEditor.getText(), "Lobby");
    EXPECT_FALSE (screen.nameEditor.isEnabled());
    EXPECT_EQ (screen.modifyButton.getButtonText(), "Modify");
    EXPECT_TRUE (proxyOf (device).argsOf (XPROXY_CMD_SET_NAME).isEmpty());

    // The check on Escape does not stop the test, so a modal window may still be open here. It is
    // ended and pumped away so that it does not reach into the teardown.
    if (auto* window = dialog->findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (XModalDialog::C_dismissedResult);

    pump (200);
}
