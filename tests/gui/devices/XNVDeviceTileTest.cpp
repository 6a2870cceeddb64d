#include "XNetworkViewTestSupport.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/devices/XNVOstrevinDeviceGUIComponent.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <network/serial/XSerialPort.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

#include <pty.h>
#include <unistd.h>

namespace
{
    /** Older-line processors (QEV-OSTREVIN-0808: mute, flash, clear data,
        firmware, reboot) handed to the physical-device manager, shown by a
        network-view display. */
    class XNVDeviceTileTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            XNetworkViewTest::SetUp();
            XGUIConstant::XinitializeConstant();
        }

        void TearDown() override
        {
            // The display is a fixture member and outlives TearDown, so the proxies are withdrawn
            // and pending messages pumped while the proxy objects still exist; only then are they
            // destroyed.
            for (auto& proxy : proxies)
                XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());

            pump();
            proxies.clear();
            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        XRecordingOstrevinProxy& add (int n, bool online, const juce::String& model = "QEV-OSTREVIN-0808")
        {
            auto* identity = new XOstrevinDeviceID();
            // The device number runs through all the identity: n = 1 gives the ID ending in 01,
            // the name Hall-1, version 3.1.1 and address 192.168.1.21.
            identity->deviceID = 0xAABBCCDDEE00 + (juce::uint64) n;
            identity->deviceName = "Hall-" + juce::String (n);
            identity->deviceModelName = model;
            identity->deviceVersion = "3.1." + juce::String (n);
            const juce::uint8 ip[4] { 192, 168, 1, (juce::uint8) (20 + n) };
            const juce::uint8 mask[4] { 255, 255, 255, 0 };
            identity->XsetDeviceIP (ip);
            std::copy (mask, mask + 4, identity->deviceSubnetMask);
            identity->deviceDHCP = false;

            // Takes the MAC from the ID, highest byte first, so n = 1 reads AA-BB-CC-DD-EE-01 on
            // the tile.
            for (int i = 0; i < 6; ++i)
                identity->deviceMAC[i] = (juce::uint8) (identity->deviceID >> (8 * (5 - i)));

            proxies.push_back (std::make_unique<XRecordingOstrevinProxy> (identity));
            auto& proxy = *proxies.back();
            // The definition goes in before the manager hears of the proxy, because the tile class
            // is chosen from the model definition.
            proxy.XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition (model));
            proxy.XsetDeviceOnlineStatus (online);
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (&proxy);
            pump (5);
            return proxy;
        }

        XNVDeviceGUIComponent& tile (int index)
        {
            // The tile list is fetched anew on each call, so an index refers to the display's
            // present tiles, in the order the devices were added.
            auto tiles = display.XgetTiles();
            EXPECT_GT (tiles.size(), index);
            return *tiles[index];
        }

        /** The device reports a new status word (as its heartbeat would). */
        void report (XRecordingOstrevinProxy& proxy, juce::uint32 word, juce::uint32 local = 0)
        {
            // Both words are stored before either letter goes out, since the letters carry no
            // value and the receiver has to read the identity.
            proxy.XgetDeviceID()->deviceStatusFlag = word;
            proxy.XgetDeviceID()->deviceLocalStatusFlag = local;
            proxy.XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
            proxy.XsendActionLetter (XPROXY_ACTION_LOCAL_PROGRESS);
            pump (5);
        }

        static juce::Image snapshot (XNVDeviceGUIComponent& t)
        {
            // Painted at scale 1 from the tile's own bounds, so pixel coordinates in the image
            // equal coordinates in the tile.
            return t.createComponentSnapshot (t.getLocalBounds(), true, 1.0f);
        }

        std::vector<std::unique_ptr<XRecordingOstrevinProxy>> proxies;
        XNetworkViewDisplay display { juce::StringArray {} };
    };
}

//==============================================================================
TEST_F (XNVDeviceTileTest, FactoryBuildsTheGenericAndTheOlderLineTile)
{
    add (1, true);
    // Asks the factory for 410000 directly, with the device of an existing tile, to show that this
    // number gives the plain base tile even for an older-line model.
    auto* generic = dynamic_cast<XNVDeviceGUIComponent*> (XBaseObject::XcreateObject (410000, nullptr,
                                                                                       tile (0).XgetPhysicalDevice()));
    ASSERT_NE (generic, nullptr);
    EXPECT_EQ (dynamic_cast<XNVOstrevinDeviceGUIComponent*> (generic), nullptr);
    // The tile made here was not added to the display, so the test has to delete it.
    delete generic;

    EXPECT_NE (dynamic_cast<XNVOstrevinDeviceGUIComponent*> (&tile (0)), nullptr) << "410001 from the model definition";
    EXPECT_EQ (tile (0).getWidth(), 320);
    EXPECT_EQ (tile (0).getHeight(), 160);
}

TEST_F (XNVDeviceTileTest, TilePaintsBodyLampAndIdentityLines)
{
    auto& online = add (1, true);
    add (2, false);
    // Changed after add() has returned and without a report, so the "(DHCP)" expected below must
    // come from the identity's current flag.
    online.XgetDeviceID()->deviceDHCP = true;

    auto on = snapshot (tile (0));
    auto off = snapshot (tile (1));

    // Samples the body near the lower left corner, away from the lamp, which is sampled at (33,
    // 9).
    EXPECT_EQ (on.getPixelAt (5, 150).getARGB(), 0xFF57578Eu);
    EXPECT_EQ (on.getPixelAt (33, 9), juce::Colours::green);
    EXPECT_EQ (off.getPixelAt (33, 9), juce::Colours::red);

    const juce::StringArray expected[] =
    {
        { "Mac Addr. :", "AA-BB-CC-DD-EE-01" },
        { "IP Addr. :", "192.168.1.21 (DHCP)" },
        { "Model :", online.XgetDeviceModelDescription() },
        { "Manufacturer :", "Kavrel" },
        { "Version :", "3.1.1" },
    };

    // Joining caption and value makes one comparison cover both, and a failure prints the whole
    // line.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (tile (0).XgetIdentityLine (k).joinIntoString ("|"), expected[k].joinIntoString ("|")) << "line " << k;

    EXPECT_EQ (tile (1).XgetIdentityLine (1)[1], "192.168.1.22 (FIXED IP)");
    EXPECT_TRUE (tile (0).XisShown (tile (0).XgetIdentifyButton()));
    EXPECT_EQ (tile (0).XgetIdentifyButton().getBounds(), juce::Rectangle<int> (270, 130, 40, 20));
    EXPECT_EQ (tile (0).XgetIdentifyButton().getButtonText(), "Identify");
}

TEST_F (XNVDeviceTileTest, ASimplifiedChineseTileSpeaksChineseThroughout)
{
    // The language is set through a static call and would carry over into later tests. The texts
    // are therefore copied first and the language is put back to 0 before anything is compared.
    XTextTables::XsetCurrentLanguage (1);
    add (1, true).XgetDeviceID()->deviceDHCP = false;
    const auto line = tile (0).XgetIdentityLine (1)[1];
    const auto identify = tile (0).XgetIdentifyButton().getButtonText();
    XTextTables::XsetCurrentLanguage (0);

    EXPECT_EQ (line, juce::String::fromUTF8 (u8"192.168.1.21 （固定 IP）"));
    EXPECT_EQ (identify, juce::String::fromUTF8 (u8"识别"));
}

TEST_F (XNVDeviceTileTest, StatusWordsBecomeOverlaysIconsAndTooltips)
{
    auto& proxy = add (1, true);
    auto& t = tile (0);
    using I = XNVDeviceGUIComponent;

    struct Case
    {
        juce::uint32 word;
        std::vector<I::XIcon> icons;         // shown, in row order
        juce::String tooltip;                // of the first icon
    };

    // The cases run in sequence on one tile, so each also checks that the icons of the word before
    // are gone. From the second to the third the same icon stays, but its tooltip must shrink from
    // two lines to one. The closing 0 must empty the row.
    const Case cases[] =
    {
        { 0x4000 | 0x80000, { I::XICON_AMP_WARNING }, "Amp DC voltage fault\nAmp over temp warning\n" },
        { 0x40000 | 0x100000, { I::XICON_AMP_SHUTDOWN }, "Amp over temp fault. Shutdown!\nAmp fault shutdown\n" },
        { 0x40000, { I::XICON_AMP_SHUTDOWN }, "Amp over temp fault. Shutdown!\n" },
        { 0x8 | 0x400000 | 0x800000, { I::XICON_TEMP_INFO, I::XICON_TEMP_WARNING, I::XICON_TEMP_CRITICAL }, {} },
        { 0x800000, { I::XICON_TEMP_WARNING }, {} },
        { 0x4 | 0x2000, { I::XICON_MUTED, I::XICON_UPGRADE_FAILED }, "Device audio muted" },
        { 0, {}, {} },
    };

    for (const auto& c : cases)
    {
        report (proxy, c.word);
        // x is the left edge expected for the next visible icon. With three temperature icons the
        // second must start at 8 plus the width of the first; hidden icons take no room.
        int shown = 0, x = 8;

        // Walks the icons in enum order, so the list in each case has to be written in that order
        // too.
        for (int i = 0; i < I::XICON_COUNT; ++i)
        {
            auto& icon = t.XgetIcon ((I::XIcon) i);

            if (! t.XisShown (icon))
                continue;

            // Guards the lookup on the next line: an unexpected extra icon would otherwise index
            // past the end of the case's list.
            ASSERT_LT (shown, (int) c.icons.size()) << "word " << juce::String::toHexString ((int) c.word);
            EXPECT_EQ (i, (int) c.icons[(size_t) shown]);
            EXPECT_EQ (icon.getX(), x) << "the row closes up from x 8";
            // Works out to a top edge of 153 minus the mute image height for each icon, so icons
            // of different heights line up at the top.
            EXPECT_EQ (icon.getBottom(), 160 - 7 - XGUIConstant::C_deviceMuteImageHeight + icon.getHeight());

            if (shown == 0 && c.tooltip.isNotEmpty())
                EXPECT_EQ (icon.getTooltip(), c.tooltip);

            x += icon.getWidth();
            ++shown;
        }

        // The loop catches icons that should not be there; this count catches those that are
        // missing.
        EXPECT_EQ (shown, (int) c.icons.size()) << "word " << juce::String::toHexString ((int) c.word);
    }

    report (proxy, 0x2);
    EXPECT_TRUE (t.XisShown (t.XgetFlashingOverlay()));
    EXPECT_EQ (t.XgetFlashingOverlay().getText(), "Flashing");
    EXPECT_EQ (t.XgetFlashingOverlay().getBounds(), t.getLocalBounds());
    // Both start as true, so a false in self can only have been written by the overlay.
    bool self = true, children = true;
    t.XgetFlashingOverlay().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self) << "the tile's menu still opens";
    EXPECT_FALSE (t.XisShown (t.XgetIdentifyButton()));
    EXPECT_TRUE (t.XisFlashing());

    // This word lacks 0x2, so the flashing overlay must go and the Identify button return, while
    // the recovery overlay, the top right label and the busy picture appear together.
    report (proxy, 0x800 | 0x1000 | 0x1);
    EXPECT_FALSE (t.XisShown (t.XgetFlashingOverlay()));
    EXPECT_TRUE (t.XisShown (t.XgetIdentifyButton())) << "back once the bit clears";
    EXPECT_EQ (t.XgetRecoveryOverlay().getText(), "FW Recovery");
    EXPECT_TRUE (t.XisShown (t.XgetRecoveryOverlay()));
    EXPECT_TRUE (t.XisShown (t.XgetTopRightLabel()));
    EXPECT_EQ (t.XgetTopRightLabel().getText(), "Sampling Rate Error");
    // The label starts 100 pixels left of the Dante icon's width and is 96 wide, which leaves a
    // gap of 4 pixels before the icon's area.
    EXPECT_EQ (t.XgetTopRightLabel().getBounds(), juce::Rectangle<int> (320 - XGUIConstant::C_danteIconImageWidth - 100, 19, 96, 13));
    EXPECT_TRUE (t.XisShown (t.XgetBusyPicture()));
    EXPECT_EQ (t.XgetBusyPicture().getBounds().getCentre(), t.getLocalBounds().getCentre());

    // The same word again changes nothing, even what was changed behind it.
    t.removeChildComponent (&t.XgetRecoveryOverlay());
    report (proxy, 0x800 | 0x1000 | 0x1);
    EXPECT_FALSE (t.XisShown (t.XgetRecoveryOverlay()));
}

TEST_F (XNVDeviceTileTest, LoadingAndConfigErrorShareTheStatusLabel)
{
    auto& proxy = add (1, true);
    auto& t = tile (0);

    report (proxy, 0x20);
    EXPECT_TRUE (t.XisShown (t.XgetStatusLabel()));
    EXPECT_EQ (t.XgetStatusLabel().getText(), "Loading ...");

    // The status word stays 0x20 and only the local word changes, so a tile that compared the
    // status word alone would go on showing "Loading ...".
    report (proxy, 0x20, 0x40);
    EXPECT_EQ (t.XgetStatusLabel().getText(), "Config. Load Error");

    report (proxy, 0x24, 0x40);
    EXPECT_TRUE (t.XisShown (t.XgetStatusLabel())) << "a word without loading keeps the load error";
    EXPECT_EQ (t.XgetStatusLabel().getText(), "Config. Load Error");

    // Both words have to be cleared here, because either of them can put text in this label.
    report (proxy, 0, 0);
    EXPECT_FALSE (t.XisShown (t.XgetStatusLabel()));
}

TEST_F (XNVDeviceTileTest, ReadyStateTwoTellsATCPErrorFromAnAddressOnAnotherSubnet)
{
    add (1, true);
    auto& t = tile (0);
    auto* device = t.XgetPhysicalDevice();
    // A reference to the shared settings, so assigning to it in the loop changes what the tile
    // finds when its handler runs.
    auto& addresses = XSystemSetting::XgetSettings().localAddressList;

    const struct { juce::StringArray local; int status; juce::String text; } cases[] =
    {
        { { "192.168.1.5" }, 2, "TCP Error" },
        { { "10.0.0.5" }, 2, "IP Issue" },
        { {}, 2, "IP Issue" },
        { { "10.0.0.5", "192.168.1.200" }, 2, "TCP Error" },
        { {}, 3, "No Data" },
        { {}, 1, {} },
    };

    for (const auto& c : cases)
    {
        addresses = c.local;
        // The handler is called directly, so the states can be tried without a connection to a
        // device.
        t.XdeviceReadyStatusChangedHandler (device, c.status);
        EXPECT_EQ (t.XisShown (t.XgetReadyLabel()), c.text.isNotEmpty()) << c.status;

        if (c.text.isNotEmpty())
        {
            EXPECT_EQ (t.XgetReadyLabel().getText(), c.text);
            EXPECT_EQ (t.XgetReadyLabel().getBounds(), juce::Rectangle<int> (6, 19, 61, 13));
        }
    }
}

TEST_F (XNVDeviceTileTest, IdentifyFlashesItsDeviceAndStopsOnlyOtherFlashingOnlineDevices)
{
    // Four devices cover the combinations: a is online and idle, b online and flashing, c online
    // and idle, d offline yet still marked as flashing.
    auto& a = add (1, true);
    auto& b = add (2, true);
    auto& c = add (3, true);
    auto& d = add (4, false);
    report (b, 0x2);
    report (d, 0x2);

    // triggerClick() only posts the click, so the commands exist after the pump and not before.
    tile (0).XgetIdentifyButton().triggerClick();
    pump (5);

    // Compares the whole list of arguments, so a second flash command to the same device would
    // fail the test as well.
    EXPECT_EQ (a.argsOf (XPROXY_CMD_FLASH_PANEL), juce::Array<juce::var> (juce::var (true)));
    EXPECT_EQ (b.argsOf (XPROXY_CMD_FLASH_PANEL), juce::Array<juce::var> (juce::var (false)));
    EXPECT_TRUE (c.argsOf (XPROXY_CMD_FLASH_PANEL).isEmpty()) << "not flashing: nothing to stop";
    EXPECT_TRUE (d.argsOf (XPROXY_CMD_FLASH_PANEL).isEmpty()) << "offline devices are passed over";

    // The tile waits for the device's report; a flashing device is not asked again.
    EXPECT_FALSE (tile (0).XisFlashing());
    report (a, 0x2);
    // Goes to the display's handler directly, because the tile hides its Identify button while the
    // device reports 0x2.
    display.XnvComponentLocateDeviceRequestHandler (tile (0).XgetPhysicalDevice());
    EXPECT_EQ (a.argsOf (XPROXY_CMD_FLASH_PANEL).size(), 1);
}

TEST_F (XNVDeviceTileTest, OlderLineMenuFollowsOnlineFlagsAndState)
{
    // The family tile offers no mute: only its processor tile carries it out.
    auto& online = add (1, true);
    add (2, false);
    // The 0x2 bit makes the device flash, which turns the flash item off and leaves the stop item
    // enabled in the list below.
    report (online, 0x4 | 0x2);

    // Each entry is the item's number and text, with "(off)" for a disabled item and "--" for a
    // separator, so numbers, order and enabling are checked together.
    const juce::StringArray expectedOnline
    {
        "3 Device Setup...", "--",
        "10 Flash Front Panel (off)", "11 Stop Front Panel Flashing", "--",
        "13 Clear All User Data", "--",
        "4 Firmware update", "--",
        "14 Reboot Device", "--",
    };

    // Offline, the flash, clear, firmware and reboot items stay in place but are disabled, while
    // USB recovery and removal from the designer are offered in addition.
    const juce::StringArray expectedOffline
    {
        "3 Device Setup...", "--",
        "10 Flash Front Panel (off)", "11 Stop Front Panel Flashing (off)", "--",
        "13 Clear All User Data (off)", "--",
        "4 Firmware update (off)", "16 USB Firmware Recovery", "--",
        "14 Reboot Device (off)", "--",     // juce folds the base's separator into this one
        "15 Remove Device From Designer",
    };

    juce::PopupMenu onMenu, offMenu;
    ASSERT_TRUE (tile (0).XpreparePopup (&onMenu));
    ASSERT_TRUE (tile (1).XpreparePopup (&offMenu));
    EXPECT_EQ (XnetworkViewTestMenu (onMenu).joinIntoString ("\n"), expectedOnline.joinIntoString ("\n"));
    EXPECT_EQ (XnetworkViewTestMenu (offMenu).joinIntoString ("\n"), expectedOffline.joinIntoString ("\n"));

    // A password set: login first, and the typed password goes in upper case.
    auto* identity = dynamic_cast<XOstrevinDeviceID*> (online.XgetDeviceID());
    ASSERT_NE (identity, nullptr);
    // Only the device's password is set and no local one, so the device counts as locked and the
    // login items move to the front of the menu.
    identity->devicePassword = "ABC";

    juce::PopupMenu locked;
    tile (0).XpreparePopup (&locked);
    EXPECT_EQ (XnetworkViewTestMenu (locked)[0], "1 Login to Device");
    EXPECT_EQ (XnetworkViewTestMenu (locked)[1], "2 Logout from Device (off)");
    EXPECT_EQ (XnetworkViewTestMenu (locked)[3], "3 Device Setup...");

    XNetworkViewPresenter presenter;
    // The reply must be queued before the action, as the login prompt takes it while the action
    // runs.
    presenter.answers.push_back ({ true, "abc" });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_LOGIN);
    EXPECT_EQ (identity->deviceLocalPassword, "ABC");
    EXPECT_TRUE (online.XisDevicePasswordValid());
    EXPECT_EQ (tile (0).getTooltip(), "Successfully login to device already");
    // The single box is the login prompt itself; a refused password would have added another.
    ASSERT_EQ (presenter.boxes.size(), 1u) << "no warning after a good password";
}

TEST_F (XNVDeviceTileTest, MenuActionsQueueTheirCommandsOnlyAfterOk)
{
    auto& proxy = add (1, true);
    XNetworkViewPresenter presenter;

    // A Cancel must still show the question, so the box is checked as well as the absence of a
    // command.
    presenter.answers.push_back ({ false });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_REBOOT);
    EXPECT_TRUE (proxy.argsOf (XPROXY_CMD_RESET_DEVICE).isEmpty());
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("This will remotely reboot the device : Hall-1"));

    presenter.answers.push_back ({ true });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_REBOOT);
    presenter.answers.push_back ({ true });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_CLEAR_DATA);
    // No answer is queued for this item: flashing the panel is carried out without a question.
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FLASH);
    pump (5);

    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_RESET_DEVICE).size(), 1);
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_CLEAR_USER_DATA).size(), 1);
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_FLASH_PANEL), juce::Array<juce::var> (juce::var (true)));

    // Each recorded command has to be a pool-thread one, not only the three counted above.
    for (const auto& call : proxy.calls())
        EXPECT_EQ (call.mode, (int) XPROXY_MODE_POOL_THREAD);

    // The clock item does nothing once the device reports its clock in step.
    const auto before = proxy.calls().size();
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_SYNC_CLOCK);
    EXPECT_EQ (proxy.calls().size(), before);
}

namespace
{
    /** Answers file choosers from a script and keeps what they asked. */
    struct XNVDeviceTileTestChooser : XFileChooserSeam
    {
        // Installs itself for its own lifetime, so a test needs only a local object, and the
        // destructor clears the pointer before it could dangle.
        XNVDeviceTileTestChooser()  { XFileSelectionBox::XsetFileChooser (this); }
        ~XNVDeviceTileTestChooser() override { XFileSelectionBox::XsetFileChooser (nullptr); }

        // An empty answer acts as Cancel. The title and pattern are kept as one string, so a test
        // can check both in a single comparison.
        bool XbrowseForFileToOpen (const juce::String& title, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            asked.add (title + " " + pattern);
            chosen = answer;
            return answer != juce::File();
        }

        juce::StringArray asked;
        juce::File answer;
    };
}

TEST_F (XNVDeviceTileTest, FirmwareUpdateWithoutAVersionListGoesStraightToTheFileChooser)
{
    add (1, true);
    XNetworkViewPresenter presenter;
    XNVDeviceTileTestChooser chooser;
    // juce::TemporaryFile picks a path without creating the file, which is what the first case
    // needs, and deletes whatever is there when it goes out of scope.
    juce::TemporaryFile image ("firmware.img");

    // A chosen file that is not there: a warning, not only a log line.
    chooser.answer = image.getFile();
    presenter.answers.push_back ({ true });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);

    ASSERT_EQ (chooser.asked, juce::StringArray (XTextTables::XlookupMessage (215) + " *.img"));
    // One box is the confirmation and the other the warning; the file chooser itself adds none.
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (207));
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_TRUE (presenter.boxes[1].message.startsWith ("Cannot locate firmware file: "));

    // A file that is no image of this model: the device's refusal is shown.
    ASSERT_TRUE (image.getFile().replaceWithText ("not an image"));
    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    // Only the presence of a text is checked, since its wording comes from the check of the image
    // and not from the tile.
    EXPECT_TRUE (presenter.boxes[1].message.isNotEmpty());

    // Cancel at the confirmation: no chooser.
    chooser.asked.clear();
    presenter.answers.push_back ({ false });
    tile (0).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    EXPECT_TRUE (chooser.asked.isEmpty());
}

namespace
{
    /** The ports this computer offers: a pseudo-terminal pair standing for a
        USB serial adapter, or none. */
    struct XNVDeviceTileTestPorts : XSerialPortLister
    {
        XNVDeviceTileTestPorts()    { XSerialPort::XsetLister (this); }

        ~XNVDeviceTileTestPorts() override
        {
            XSerialPort::XsetLister (nullptr);

            // master is set only by a successful openpty(), which opens both ends, so one test
            // covers both descriptors.
            if (master >= 0)
            {
                ::close (master);
                ::close (slave);
            }
        }

        juce::String plugIn()
        {
            char name[128] = {};

            // An empty name reports the failure to the caller, and the port list stays empty.
            if (openpty (&master, &slave, name, nullptr, nullptr) != 0)
                return {};

            // The key is the label for the user and the value is the path to open: /dev/pts/3 is
            // listed as "USB Serial (3)".
            ports.set ("USB Serial (" + juce::File (name).getFileName() + ")", name);
            return name;
        }

        juce::StringPairArray XlistPorts() override     { return ports; }

        juce::StringPairArray ports;
        // Both ends stay open as long as this object lives, because the terminal's path would stop
        // working once the master is closed; -1 means that nothing is plugged in.
        int master = -1, slave = -1;
    };
}

TEST_F (XNVDeviceTileTest, USBRecoveryAsksChoosesAPortAndHandsTheImageToTheDevice)
{
    // The device is offline, the state in which the menu offers USB recovery.
    auto& proxy = add (1, false);
    auto& t = tile (0);
    XNetworkViewPresenter presenter;
    XNVDeviceTileTestChooser chooser;
    XNVDeviceTileTestPorts ports;
    XTestFolder folder;

    // An image of this model: opaque bytes, then the trailer with its boot id.
    const auto boot = juce::String::toHexString ((int) XOstrevinPhysicalDevice::XgetDeviceBootID (&proxy)).paddedLeft ('0', 4);
    auto image = folder.file ("recovery.img");
    ASSERT_TRUE (image.replaceWithText (juce::String::repeatedString ("Z", 64) + "00A1002C" + boot + "00"));
    chooser.answer = image;

    // Reads the proxy's record anew on each use. start() does not clear that record, so the single
    // recovery counted at the end also shows that the earlier rounds sent nothing.
    const auto recoveries = [&proxy] { return proxy.argsOf (XPROXY_CMD_LOAD_USB_FIRMWARE); };
    // Clears what the last round recorded and queues the answers before the action, so box and
    // dialog counts below refer to one round.
    const auto start = [&] (std::initializer_list<bool> answers)
    {
        presenter.boxes.clear();
        presenter.dialogs.clear();
        chooser.asked.clear();

        for (bool a : answers)
            presenter.answers.push_back ({ a });

        t.XperformPopupAction (XNVDeviceGUIComponent::XMENU_USB_RECOVERY);
    };

    // Either question answered Cancel: nothing is chosen.
    for (auto answers : { std::initializer_list<bool> { false }, std::initializer_list<bool> { true, false } })
    {
        start (answers);
        EXPECT_TRUE (chooser.asked.isEmpty());
        EXPECT_TRUE (presenter.dialogs.empty());
    }

    // No port is plugged in yet, so after two accepted questions and a chosen file the third box
    // has to be the warning.
    start ({ true, true });
    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (244));
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (215));
    EXPECT_EQ (chooser.asked, juce::StringArray (XTextTables::XlookupMessage (215) + " *.img"));
    EXPECT_EQ (presenter.boxes[2].kind, XMessageBoxRequest::XWARNING) << "no port: said, not only logged";
    EXPECT_TRUE (presenter.dialogs.empty());

    const auto port = ports.plugIn();
    ASSERT_TRUE (port.isNotEmpty());

    // The port list closed without a choice: a Cancel.
    start ({ true, true });
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, XTextTables::XlookupLabel (679));
    EXPECT_EQ (presenter.dialogs[0].content, XAsyncUserSelectionDialog::XgetInstance());
    // Ends the dialog with the dismissed result and not with a choice, which must not be taken for
    // port 0.
    presenter.XendLastDialog (XModalDialog::C_dismissedResult);
    EXPECT_TRUE (recoveries().isEmpty());

    // The image vanished while the list was open: said, nothing sent.
    start ({ true, true });
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    // Moved while the port dialog is open, so the file has to be looked for again when the dialog
    // ends and not only when it was chosen.
    ASSERT_TRUE (image.moveFileTo (folder.file ("moved.img")));
    XAsyncUserSelectionDialog::XgetInstance()->selectedIndex = 0;
    // Drops the two questions of this round, so the one box counted next is the warning.
    presenter.boxes.clear();
    presenter.XendLastDialog (0);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("Cannot locate firmware file: "));
    EXPECT_TRUE (recoveries().isEmpty());
    // Puts the image back under its first name, which the chooser still returns in the next round.
    ASSERT_TRUE (folder.file ("moved.img").moveFileTo (image));

    // Ok on the port: the image goes to the device through that port, and the
    // progress dialog follows.
    start ({ true, true });
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    XAsyncUserSelectionDialog::XgetInstance()->selectedIndex = 0;
    presenter.XendLastDialog (0);
    pump (5);

    ASSERT_EQ (recoveries().size(), 1);
    auto* firmware = dynamic_cast<XKavrelFirmware*> (recoveries()[0].getObject());
    ASSERT_NE (firmware, nullptr);
    // The firmware must carry the path of the port, not the label shown in the list.
    EXPECT_EQ (firmware->serialPortName, port);
    EXPECT_EQ (firmware->firmwareType, XFIRMWARE_OSTREVIN_IMAGE);
    ASSERT_EQ (presenter.dialogs.size(), 2u);
    EXPECT_EQ (presenter.dialogs[1].title, XTextTables::XlookupLabel (681));
    presenter.XendLastDialog (0);
    // The dialogs are shared instances, so they are deleted here, after the last one has ended, to
    // keep their state out of later tests.
    XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
}

TEST_F (XNVDeviceTileTest, LocalStatusShowsFirmwareIconsAndTheProgressBar)
{
    auto& proxy = add (1, true);
    auto* ostrevin = dynamic_cast<XNVOstrevinDeviceGUIComponent*> (&tile (0));
    ASSERT_NE (ostrevin, nullptr);
    using I = XNVDeviceGUIComponent;

    // Progress and text are set before report(), whose local-progress letter makes the tile read
    // them.
    proxy.XgetDeviceID()->deviceLocalProgress = 0.25;
    proxy.XgetDeviceID()->deviceLocalProgressText = "Loading design";
    report (proxy, 0, 0x4 | 0x8 | 0x1);

    EXPECT_TRUE (ostrevin->XisShown (ostrevin->XgetIcon (I::XICON_FW_OUTDATED)));
    EXPECT_TRUE (ostrevin->XisShown (ostrevin->XgetIcon (I::XICON_FW_INCOMPATIBLE)));
    EXPECT_FALSE (ostrevin->XisShown (ostrevin->XgetIcon (I::XICON_CLOCK_OK))) << "no clock check on this model";
    // The status word is 0, so no amp, mute or temperature icon stands before this one and the row
    // starts with it.
    EXPECT_EQ (ostrevin->XgetIcon (I::XICON_FW_OUTDATED).getX(), 8);
    ASSERT_NE (ostrevin->XgetProgressBar(), nullptr);
    EXPECT_TRUE (ostrevin->XisShown (*ostrevin->XgetProgressBar()));
    // The bar is 280 wide from x 37, so it ends at 317, 3 pixels short of the tile's right edge.
    EXPECT_EQ (ostrevin->XgetProgressBar()->getBounds(), juce::Rectangle<int> (37, 2, 320 - 40, 15));

    // The stored progress is still 0.25, so it is the cleared local word that has to hide the bar.
    report (proxy, 0, 0);
    EXPECT_FALSE (ostrevin->XisShown (ostrevin->XgetIcon (I::XICON_FW_OUTDATED)));
    EXPECT_FALSE (ostrevin->XisShown (*ostrevin->XgetProgressBar()));
}

TEST_F (XNVDeviceTileTest, GalleryOfTileStatesPaintsEveryOverlayIconAndLabel)
{
    // One picture per state, side by side, for a person to look at; the
    // test checks that each state paints something of its own.
    struct State { juce::uint32 word, local; int ready; };
    const State states[] =
    {
        { 0, 0, 1 }, { 0x2, 0, 1 }, { 0x800, 0, 1 }, { 0x1 | 0x1000, 0, 3 }, { 0x4 | 0x2000 | 0x4000 | 0x80000, 0x4, 2 },
        { 0x40000 | 0x100000 | 0x8 | 0x400000 | 0x800000, 0x8, 1 }, { 0x20, 0, 1 }, { 0, 0x40, 1 },
    };

    auto& proxy = add (1, true);
    auto& t = tile (0);
    // This address lies outside the device's subnet, so the state with ready value 2 paints "IP
    // Issue".
    XSystemSetting::XgetSettings().localAddressList = { "10.0.0.5" };
    // Four columns and two rows for the eight states. Cells of 330 by 170 hold tiles of 320 by
    // 160, leaving 10 pixels between them; state 5 lands at (330, 170).
    juce::Image gallery (juce::Image::ARGB, 4 * 330, 2 * 170, true);
    juce::StringArray hashes;

    for (int i = 0; i < (int) std::size (states); ++i)
    {
        report (proxy, states[i].word, states[i].local);
        // The ready state is set for each picture, so a label left by the state before cannot make
        // two pictures differ.
        t.XdeviceReadyStatusChangedHandler (t.XgetPhysicalDevice(), states[i].ready);
        const auto image = snapshot (t);
        juce::Graphics g (gallery);
        g.drawImageAt (image, (i % 4) * 330, (i / 4) * 170);

        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream (image, bytes);
        // Equal pictures encode to equal bytes and so to one hash, which is stored once; two
        // states that look alike would leave 7 hashes instead of 8.
        hashes.addIfNotAlreadyThere (juce::MD5 (bytes.getMemoryBlock()).toHexString());
    }

    EXPECT_EQ (hashes.size(), (int) std::size (states)) << "every state looks different";
    auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("networkview-tile-gallery.png");
    // juce::FileOutputStream appends to an existing file, so a picture from an earlier run has to
    // be removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    juce::PNGImageFormat().writeImageToStream (gallery, stream);
}
