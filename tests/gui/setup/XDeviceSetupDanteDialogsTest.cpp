/*
 * Checks the device setup dialogs for three situations: a device paired with a Dante proxy, one
 * whose card is fitted but has no such proxy, and one without either. Each dialog is a single
 * shared instance that binds a device through XsetupDevice and hands it to the page on show. Pages
 * let go when the tab changes, when Done or the window closes the dialog, and when the device is
 * destroyed. The fixture owns the devices and proxies and deletes the dialogs before them. Clicks
 * and some notices arrive through the message loop, so pump has to run before their effects are
 * checked.
 */
#include "XDeviceSetupPagesTestSupport.h"
#include "../XClipCheck.h"
#include "../XScopedLanguage.h"

#include <gui/dante/XDanteDeviceSetupChannelScreen.h>
#include <gui/dante/XDanteDeviceSetupConfigScreen.h>
#include <gui/dante/XDanteDeviceSetupGeneralScreen.h>
#include <gui/dante/XDanteDeviceSetupNetworkScreen.h>
#include <gui/devices/XNVOstrevinDeviceGUIComponent.h>
#include <gui/setup/device/XDeviceForceDanteSetupDialog.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/setup/device/XDeviceSetupForceDanteNetworkScreen.h>
#include <gui/setup/device/XDeviceSetupResourceScreen.h>
#include <gui/setup/device/XDeviceWithDanteSetupDialog.h>
#include <base/utilities/XUtility.h>
#include <gui/text/XTextTables.h>
#include <proxy/dante/XDanteDeviceProxy.h>

namespace
{
    /** The three setup dialogs deleted after each test. */
    class XDeviceSetupDanteDialogsTest : public XDeviceSetupPagesTest
    {
    protected:
        // The order follows who points at whom: the dialogs may still hold a device, and a device
        // holds a plain pointer to its Dante proxy, so the dialogs go first, then the devices,
        // then the proxies.
        void TearDown() override
        {
            XDeviceWithDanteSetupDialog::XdeleteInstance();
            XDeviceForceDanteSetupDialog::XdeleteInstance();
            XDeviceSetupDialog::XdeleteInstance();
            devices.clear();
            danteProxies.clear();
            XDeviceSetupPagesTest::TearDown();
        }

        /** Pairs device with a Dante device of its own. */
        void pairDante (XPelmorDSPPhysicalDevice& device, const juce::String& danteName)
        {
            auto* identity = new XDanteDeviceID();
            // The number of proxies so far is added to a base value, so each paired device within
            // a case gets its own id: the first plus 0, the second plus 1.
            identity->deviceID = 0x00DDEE0000 + danteProxies.size();
            identity->deviceName = danteName;
            identity->danteNumOfInput = identity->danteNumOfOutput = 2;
            identity->danteNumOfInterface = 1;
            danteProxies.push_back (std::make_unique<XDanteDeviceProxy> (identity));
            // The device receives only a plain pointer; the vector keeps ownership. Growing the
            // vector moves the owning pointers, not the proxies, so earlier devices stay valid.
            device.XsetDanteAuxDeviceProxy (danteProxies.back().get());
            // Lets notices posted by the pairing be delivered before the caller opens a dialog.
            pump (5);
        }

        /** A processor with its Dante option card fitted, whose primary Dante
            interface reports 10.0.0.5/255.0.0.0 without DHCP. */
        XPelmorDSPPhysicalDevice& makeUnseenDante (bool online = true)
        {
            // No Dante proxy is attached here. The card id and the values in the identity are all
            // that is known of the interface, and this is what sets the device apart from one
            // treated by pairDante.
            auto& device = make ("PELMOR_BRASK", online);
            auto& id = identityOf (device);
            id.deviceDanteCardID = 600109;
            const juce::uint8 ip[4] { 10, 0, 0, 5 }, mask[4] { 255, 0, 0, 0 }, gateway[4] { 10, 0, 0, 1 };
            // The identity stores fixed arrays of four bytes, which cannot be assigned as a whole,
            // so each address is copied element by element.
            std::copy (ip, ip + 4, id.deviceDanteIP1);
            std::copy (mask, mask + 4, id.deviceDanteSubnetMask1);
            std::copy (gateway, gateway + 4, id.deviceDanteGateway1);
            id.deviceDanteDHCP1 = 0;
            return device;
        }

        /** Clicks button and lets the click arrive. */
        static void click (juce::Button& button)
        {
            // triggerClick only posts the click; the handler runs once the message loop does, so
            // without the pump callers would check too early.
            button.triggerClick();
            pump (5);
        }

        // Expects a pointer to the four bytes of an address, as the identity and network
        // configuration store it.
        static juce::String dotted (const juce::uint8* address)     { return XUtility::XconvertIpAddressToString (address); }

        // Owns the proxies whose plain pointers the devices hold, so an entry must stay until its
        // device is gone.
        std::vector<std::unique_ptr<XDeviceProxy>> danteProxies;
    };

    /** Deletes a component when asked, counting how often it was asked. */
    struct XDanteDialogsTestDeletionWatch : public XComponentDestroyedListener
    {
        // Counts the notices and nothing else; whatever is being watched is deleted by its owner.
        int calls = 0;
        void XcomponentDestroyedHandler (XBaseObject*) override    { ++calls; }
    };
}

//==============================================================================
TEST_F (XDeviceSetupDanteDialogsTest, DanteDialogOfAnAmplifierHasItsEightTabsInOrder)
{
    auto& amp = make ("TARPA-AMP");
    pairDante (amp, "Amp-01");
    auto* dialog = XDeviceWithDanteSetupDialog::XgetInstance();
    // 600 x 460, wider by as much as the widest caption column needs.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600 + dialog->XgetCaptionAllowance(), 460));
    EXPECT_EQ (dialog->getTabBarDepth(), 25);

    dialog->XsetupDevice (&amp);
    EXPECT_EQ (dialog->getTabNames().joinIntoString ("|"),
               "General|Network|Device Option Configuration|Amp Config|Dante|Dante Network Setup|Dante Config|Dante Channel Setup");
    keep (snapshot (*dialog), "setup-dante-eight-tabs.png");
    // The first page is bound as soon as the device is set up, without a tab change.
    EXPECT_EQ (dialog->XgetScreen (0)->XgetDevice(), &amp);

    // The Dante pages work on a separate object that refers to the physical device. It has no
    // owner in the model tree, so its lifetime is up to the dialog.
    auto* detail = dialog->XgetDetailDevice();
    ASSERT_NE (detail, nullptr);
    EXPECT_EQ (detail->objectID, (KavrelObjectID) 702000);
    EXPECT_EQ (detail->guiObjectID, (KavrelObjectID) 420001);
    EXPECT_EQ (detail->owner, nullptr);
    EXPECT_EQ (detail->mappedPhysicalDevice, &amp);

    // The model tab follows the device; a processor gets resource usage.
    auto& brask = make ("PELMOR_BRASK");
    // The same dialog is set up for another device without being closed in between, so the fourth
    // tab has to be exchanged and not added.
    dialog->XsetupDevice (&brask);
    EXPECT_EQ (dialog->getTabNames()[3], "Resource Usage");
    EXPECT_EQ (dialog->XgetScreen (3), XDeviceWithDanteSetupDialog::C_resourceScreen);

    // Dante pages get the detail device; the device pages the physical one.
    dialog->setCurrentTabIndex (5);
    // Only the page on show holds a device. Switching to tab 5 must therefore unbind page 0 as
    // well as bind the new page, and going back to tab 2 does the reverse.
    EXPECT_EQ (dialog->XgetScreen (0)->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDanteScreen (5)->XgetDevice(), dialog->XgetDetailDevice());
    dialog->setCurrentTabIndex (2);
    EXPECT_EQ (dialog->XgetDanteScreen (5)->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreen (2)->XgetDevice(), &brask);

    dialog->setSize (700, 500);
    // For 700 x 500 this works out at x = 313 and y = 456.
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> ((700 - 74) / 2, 500 - 44, 70, 30));
    // The scrolling area is 4 narrower than the dialog, and the page inside it another 20
    // narrower: 700, 696, 676.
    EXPECT_EQ (XDeviceWithDanteSetupDialog::C_danteChannelScroll->getWidth(), 696);
    EXPECT_EQ (XDeviceWithDanteSetupDialog::C_danteChannelScreen->getWidth(), 676);

    click (dialog->doneButton);
}

TEST_F (XDeviceSetupDanteDialogsTest, EverySetupMakesANewDetailDeviceAndDeletesTheOldAfterItsPageLetGo)
{
    auto& a = make ("PELMOR_BRASK_D");
    auto& b = make ("PELMOR_BRASK_D");
    pairDante (a, "Stage-A");
    pairDante (b, "Stage-B");
    auto* dialog = XDeviceWithDanteSetupDialog::XgetInstance();

    dialog->XsetupDevice (&a);
    dialog->setCurrentTabIndex (XDeviceWithDanteSetupDialog::C_firstDanteTab);
    // Kept only to compare bindings and to attach the listener; the next XsetupDevice deletes the
    // object, after which this pointer must not be followed.
    auto* first = dialog->XgetDetailDevice();
    auto* general = dialog->XgetDanteScreen (XDeviceWithDanteSetupDialog::C_firstDanteTab);
    ASSERT_EQ (general->XgetDevice(), first);

    XDanteDialogsTestDeletionWatch watch;
    // The listener lives on the stack, which works because the watched object is deleted while
    // this case is still running.
    first->XaddDestroyedListener (&watch);

    // Reopened as if the window's close button had been used: the old
    // wrapper goes, its page lets go of it, and only the new one is bound.
    dialog->XsetupDevice (&a);
    // The new object may be placed at the address of the deleted one, so comparing the two
    // pointers would prove nothing. The count of destroyed notices shows the deletion instead.
    auto* second = dialog->XgetDetailDevice();
    EXPECT_EQ (watch.calls, 1);
    EXPECT_NE (second, nullptr);
    // The setup also returns this dialog to its first tab, so the Dante page ends up without a
    // device and page 0 holds the physical one.
    EXPECT_EQ (general->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreen (0)->XgetDevice(), &a);

    // Reopened from the Dante Network Setup tab: that page is deactivated
    // before its wrapper goes, so the interface statistics polling it started stops.
    auto* danteProxy = a.XgetDanteProxy();
    ASSERT_NE (danteProxy, nullptr);
    dialog->setCurrentTabIndex (XDeviceWithDanteSetupDialog::C_firstDanteTab + 1);
    // Makes sure polling really runs before the reopening, otherwise the check that it has stopped
    // would pass for nothing.
    ASSERT_TRUE (danteProxy->XisStatisticsPolling());
    dialog->XsetupDevice (&a);
    EXPECT_FALSE (danteProxy->XisStatisticsPolling());

    // Closed by the window (its close button or Escape) on that tab: the
    // page lets go at once, not at the next opening, as Done has it.
    dialog->setCurrentTabIndex (XDeviceWithDanteSetupDialog::C_firstDanteTab + 1);
    ASSERT_TRUE (danteProxy->XisStatisticsPolling());
    // The result tells the window that it may close. The page is released within this call, so no
    // pump is needed before the checks.
    EXPECT_TRUE (dialog->XcloseRequested());
    EXPECT_FALSE (danteProxy->XisStatisticsPolling());
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDetailDevice(), nullptr);

    // Another device, from a Dante tab again, then Done on the Dante tab:
    // the page is deactivated before its device is deleted.
    dialog->XsetupDevice (&b);
    // Uses the last Dante page so that Done is tried while that page, and not page 0, holds the
    // wrapper.
    dialog->setCurrentTabIndex (7);
    ASSERT_EQ (dialog->XgetDanteScreen (7)->XgetDevice(), dialog->XgetDetailDevice());
    click (dialog->doneButton);
    EXPECT_EQ (dialog->XgetDetailDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDanteScreen (7)->XgetDevice(), nullptr);

    // The device destroyed under an open dialog takes its wrapper along.
    dialog->XsetupDevice (&b);
    dialog->setCurrentTabIndex (4);
    // Removes the device made last, which is the one the dialog shows. Its Dante proxy stays alive
    // in the fixture.
    devices.pop_back();
    pump (5);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDetailDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDanteScreen (4)->XgetDevice(), nullptr);
}

//==============================================================================
TEST_F (XDeviceSetupDanteDialogsTest, ForcedDanteSetupShowsTheDevicesPrimaryInterfaceReadOnly)
{
    auto& device = makeUnseenDante();
    auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
    EXPECT_EQ (dialog->getTabNames().joinIntoString ("|"),
               "General|Network|Device Option Configuration|Resource Usage|Dante Network Setup");

    dialog->XsetupDevice (&device);
    dialog->setCurrentTabIndex (4);
    auto& screen = *XDeviceForceDanteSetupDialog::C_danteNetworkScreen;
    // This page is bound to the physical device itself, not to a wrapper as in the dialog for
    // paired devices.
    EXPECT_EQ (screen.XgetDevice(), &device);
    EXPECT_EQ (dialog->XgetScreen (0)->XgetDevice(), nullptr);
    EXPECT_EQ (screen.getHeight(), 270);
    EXPECT_EQ (screen.XgetGroupTop(), 80);
    EXPECT_EQ (screen.addressEditor.getText(), "10.0.0.5");
    EXPECT_EQ (screen.maskEditor.getText(), "255.0.0.0");
    EXPECT_EQ (screen.gatewayEditor.getText(), "10.0.0.1");
    EXPECT_FALSE (screen.dhcpToggle.getToggleState());
    // The fields only show values until Change is pressed, while Change itself is enabled because
    // the device is online.
    EXPECT_FALSE (screen.addressEditor.isEnabled());
    EXPECT_FALSE (screen.dhcpToggle.isEnabled());
    EXPECT_TRUE (screen.changeButton.isEnabled());
    // Having no parent means the button is not on the page at all; it becomes usable once editing
    // starts.
    EXPECT_EQ (screen.applyButton.getParentComponent(), nullptr);

    // The pages are 24 narrower than the dialog.
    const int w = screen.getWidth();
    ASSERT_EQ (w, XDeviceForceDanteSetupDialog::XgetInstance()->getWidth() - 24);
    // What is left of the page width after 265 fixed pixels is halved in whole numbers, less 5. A
    // page 576 wide would give (576 - 265) / 2 = 155, then 150.
    const int column = (w - 265) / 2 - 5;
    EXPECT_EQ (screen.addressEditor.getBounds(), juce::Rectangle<int> (195, 125, column, 20));
    EXPECT_EQ (screen.dhcpToggle.getBounds(), juce::Rectangle<int> (195, 200, column, 20));
    // At least 150 px wide: as wide as its text needs.
    const int changeWidth = XDeviceSetupScreen::XgetButtonWidth (screen.changeButton, { screen.changeButton.getButtonText() }, 150, 25);
    // The button is centred, so its left edge moves when a longer text makes it wider than 150.
    EXPECT_EQ (screen.changeButton.getBounds(), juce::Rectangle<int> ((w - changeWidth) / 2, 225, changeWidth, 25));

    // Done, then reopened: the tab last shown comes back, bound again.
    click (dialog->doneButton);
    EXPECT_EQ (screen.XgetDevice(), nullptr);
    dialog->XsetupDevice (&device);
    // This dialog keeps its tab over a close, so setting it up again has to bind page 4 directly,
    // with no tab change to trigger it.
    EXPECT_EQ (dialog->getCurrentTabIndex(), 4);
    EXPECT_EQ (screen.XgetDevice(), &device);

    // An offline device shows its fields with Change disabled.
    auto& offline = makeUnseenDante (false);
    // Switches devices while the dialog is open. Both report the same address, so the disabled
    // button is what shows that the offline one is bound.
    dialog->XsetupDevice (&offline);
    EXPECT_EQ (screen.addressEditor.getText(), "10.0.0.5");
    EXPECT_FALSE (screen.changeButton.isEnabled());

    dialog->XsetupDevice (&device);
    keep (snapshot (*dialog), "setup-forced-dante.png");
    click (dialog->doneButton);
}

TEST_F (XDeviceSetupDanteDialogsTest, ForcedDanteSetupShowsEveryTabWholeInEnglishAndChinese)
{
    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        // Deleted after the language is set, so that the instance made below is built with the
        // texts of that language.
        XDeviceForceDanteSetupDialog::XdeleteInstance();
        auto& device = makeUnseenDante();
        auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
        dialog->XsetupDevice (&device);

        // The faults are joined into one string and compared with an empty one, so a failure
        // prints all of them. The callback lets the message loop run for the pages as they are
        // gone through.
        EXPECT_EQ (XClipCheck::faultsOfEveryTab (*dialog, "forced Dante setup", [] { pump (5); }).joinIntoString ("\n"), juce::String())
            << language;

        // Releases the device before the next pass deletes the dialog.
        click (dialog->doneButton);
    }
}

TEST_F (XDeviceSetupDanteDialogsTest, ForcedDanteApplySendsThePrimaryInterfaceAndAnEmptySecondaryUnderDHCP)
{
    auto& device = makeUnseenDante();
    // The proxy records the commands it is given, which lets the case tell what would have gone to
    // the device. The cast is dereferenced at once, so make has to supply this type.
    auto& proxy = *dynamic_cast<XRecordingPelmorDSPProxy*> (device.XgetDeviceProxy());
    auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
    // Chosen before the setup, so the network page is the one that gets the device.
    dialog->setCurrentTabIndex (4);
    dialog->XsetupDevice (&device);
    auto& screen = *XDeviceForceDanteSetupDialog::C_danteNetworkScreen;
    XNetworkViewPresenter presenter;

    // A bad mask: message 53, the device's mask back, nothing sent; the
    // address before it was taken, the gateway after it was not.
    click (screen.changeButton);
    ASSERT_TRUE (screen.XisEditing());
    EXPECT_TRUE (screen.addressEditor.isEnabled());
    screen.addressEditor.setText ("192.168.10.20");
    screen.maskEditor.setText ("255.255.0");
    // Answers the question that comes before the entries are checked; the warning about the mask
    // follows as the second box.
    presenter.answers.push_back ({ true });
    click (screen.applyButton);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[0].message, "Setting IP address for Dante Device :\nDo you want to proceed?") << "no Dante name";
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (53));
    EXPECT_EQ (screen.maskEditor.getText(), "255.0.0.0");
    // One bad field holds back the whole command, even though the address before it was valid.
    EXPECT_TRUE (proxy.argsOf (XPROXY_CMD_SET_ETHERNET).isEmpty());
    // A refused entry also ends editing, so the next attempt has to begin with Change again.
    EXPECT_FALSE (screen.XisEditing());

    // While editing, the device's change messages leave the typed text.
    click (screen.changeButton);
    screen.addressEditor.setText ("192.168.10.20");
    screen.maskEditor.setText ("255.255.255.0");
    screen.gatewayEditor.setText ("192.168.10.1");
    // Delivered at once, without the message loop, so the text can be checked on the next line.
    device.sendSynchronousChangeMessage();
    EXPECT_EQ (screen.addressEditor.getText(), "192.168.10.20");

    // DHCP on disables the editors, but their contents still go.
    click (screen.dhcpToggle);
    ASSERT_TRUE (screen.dhcpToggle.getToggleState());
    EXPECT_FALSE (screen.addressEditor.isEnabled());
    // Restarts the count, so that index 0 is again the question and index 1 the outcome.
    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    click (screen.applyButton);

    auto* config = device.XgetNetworkConfig();
    ASSERT_NE (config, nullptr);
    // Exactly one command for the whole interface, not one for each field.
    ASSERT_EQ (proxy.argsOf (XPROXY_CMD_SET_ETHERNET).size(), 1);
    EXPECT_EQ (dotted (config->danteIPAddress[0]), "192.168.10.20");
    EXPECT_EQ (dotted (config->danteSubnetMask[0]), "255.255.255.0");
    EXPECT_EQ (dotted (config->danteGateway[0]), "192.168.10.1");
    EXPECT_TRUE (config->danteDHCP[0]);
    // Index 0 is the primary interface and index 1 the secondary. The secondary is sent with zero
    // addresses and DHCP on, whatever was typed for the primary.
    EXPECT_EQ (dotted (config->danteIPAddress[1]), "0.0.0.0");
    EXPECT_EQ (dotted (config->danteSubnetMask[1]), "0.0.0.0");
    EXPECT_EQ (dotted (config->danteGateway[1]), "0.0.0.0");
    EXPECT_TRUE (config->danteDHCP[1]);

    // Queued is not done: nothing is said until the device reports DHCP on.
    ASSERT_EQ (presenter.boxes.size(), 1u) << "only the question so far";
    EXPECT_TRUE (screen.XisConfirmationPending());
    // Only the DHCP flag changes in the report; the identity keeps its old address. The
    // confirmation must therefore go by the flag when DHCP was asked for, and not wait for the
    // typed address.
    identityOf (device).deviceDanteDHCP1 = 1;
    device.sendSynchronousChangeMessage();
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (231));
    EXPECT_FALSE (screen.XisConfirmationPending());
    click (dialog->doneButton);
}

TEST_F (XDeviceSetupDanteDialogsTest, ForcedDanteTellsTheDevicesReportOrSilenceAlsoAfterDone)
{
    auto& first = makeUnseenDante();
    auto& second = makeUnseenDante();
    auto* dialog = XDeviceForceDanteSetupDialog::XgetInstance();
    dialog->setCurrentTabIndex (4);
    dialog->XsetupDevice (&first);
    auto& screen = *XDeviceForceDanteSetupDialog::C_danteNetworkScreen;
    // Short enough that the pump of 1200 below runs well past the deadline.
    screen.confirmTimeoutMs = 400;
    // The page looks the device up by its id each time instead of keeping a pointer, so a device
    // destroyed in the meantime comes back as null.
    screen.findDevice = [this] (juce::uint64 id) -> XProxyPhysicalDevice*
    {
        for (auto& d : devices)
            if (identityOf (*d).deviceID == id)
                return d.get();

        return nullptr;
    };
    XNetworkViewPresenter presenter;

    // One full round of Change, a new address and Apply. The answer is queued before the click
    // because the question is asked while the click is handled; mask and gateway stay as the
    // device reported them.
    auto send = [&] (const char* address)
    {
        click (screen.changeButton);
        screen.addressEditor.setText (address);
        presenter.answers.push_back ({ true });
        click (screen.applyButton);
    };

    // An unrelated report confirms nothing; silence ends in the failure box.
    send ("10.0.0.9");
    ASSERT_TRUE (screen.XisConfirmationPending());
    // The identity still holds the old address, so this report must neither confirm the change nor
    // add a box.
    first.sendSynchronousChangeMessage();
    EXPECT_EQ (presenter.boxes.size(), 1u);
    pump (1200);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (55));

    // Done at once and the dialog opened for another device: the first
    // device's report is still told.
    screen.confirmTimeoutMs = 5000;
    // The deadline is now far longer than the pump that follows, so a box that appears can come
    // only from the device's report.
    send ("10.0.0.9");
    click (dialog->doneButton);
    dialog->XsetupDevice (&second);
    // Closing the dialog and binding another device must leave the wait for the first one running.
    ASSERT_TRUE (screen.XisConfirmationPending());
    const juce::uint8 moved[4] { 10, 0, 0, 9 };
    // The new address is written into the first device's identity and no change message is sent,
    // so the confirmation does not depend on one.
    std::copy (moved, moved + 4, identityOf (first).deviceDanteIP1);
    pump (1200);
    // The boxes add up over the case: two from the first round, then one question and one outcome,
    // which makes four.
    ASSERT_EQ (presenter.boxes.size(), 4u);
    EXPECT_EQ (presenter.boxes[3].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[3].message, XTextTables::XlookupMessage (231));
    EXPECT_FALSE (screen.XisConfirmationPending());
    // The first device has moved to a new address and the second has not, so the old one on the
    // page shows that the late report did not overwrite it.
    EXPECT_EQ (screen.addressEditor.getText(), "10.0.0.5") << "the page still shows its own device";

    // A device gone before it reported: the failure box at the deadline, nothing touched.
    screen.confirmTimeoutMs = 400;
    // The dialog is set up for the second device by now, so this request goes to that one.
    send ("10.0.0.11");
    click (dialog->doneButton);
    // Destroys the second device, the last in the list, while its confirmation is pending; the
    // lookup by id then finds nothing.
    devices.pop_back();
    pump (1200);
    ASSERT_EQ (presenter.boxes.size(), 6u);
    EXPECT_EQ (presenter.boxes[5].message, XTextTables::XlookupMessage (55));
    EXPECT_FALSE (screen.XisConfirmationPending());
}

//==============================================================================
TEST_F (XDeviceSetupDanteDialogsTest, TileOpensTheDialogItsDanteInterfaceCallsFor)
{
    // The three devices differ only in what is known of their Dante side: one has a proxy, one has
    // just the fitted card, and one has neither.
    auto& paired = make ("PELMOR_BRASK_D");
    pairDante (paired, "Paired-1");
    auto& unseen = makeUnseenDante();
    auto& plain = make ("PELMOR_BRASK");

    // The dialogs are stored as plain components so they can be compared with the content the
    // presenter records. Being single instances, they are the very objects the tile has to open.
    const struct { XPelmorDSPPhysicalDevice* device; juce::Component* dialog; } cases[] =
    {
        { &paired, XDeviceWithDanteSetupDialog::XgetInstance() },
        { &unseen, XDeviceForceDanteSetupDialog::XgetInstance() },
        { &plain, XDeviceSetupDialog::XgetInstance() },
    };

    for (const auto& c : cases)
    {
        // A new presenter for each device, so exactly one dialog is expected each time.
        XNetworkViewPresenter presenter;
        XNVOstrevinDeviceGUIComponent tile (c.device);
        tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_SETUP);
        ASSERT_EQ (presenter.dialogs.size(), 1u);
        EXPECT_EQ (presenter.dialogs[0].content, c.dialog);
        EXPECT_EQ (presenter.dialogs[0].title, XTextTables::XlookupLabel (216));
        EXPECT_TRUE (presenter.dialogs[0].resizable);
        EXPECT_TRUE (presenter.dialogs[0].escapeKeyCloses);
        // Ends the recorded dialog while the tile and the presenter still exist.
        presenter.XendLastDialog (-1);
    }

    // Ending the dialog through the presenter uses neither Done nor XcloseRequested, so each
    // dialog still holds the device the tile gave it. The teardown deletes the dialogs before
    // those devices.
    EXPECT_EQ (XDeviceWithDanteSetupDialog::XgetInstance()->XgetDevice(), &paired);
    EXPECT_EQ (XDeviceForceDanteSetupDialog::XgetInstance()->XgetDevice(), &unseen);
}
