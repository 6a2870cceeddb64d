/*
 * Drives network-view tiles through a real display and checks which tile class, foot button, popup
 * menu, dialog and remote command a given device state yields. A shared fixture builds proxies
 * that record commands, announces them to the physical device manager and finds the tile the
 * display made for each. Tests then change identity fields or proxy status, send the matching
 * notification, pump the message loop and read the tile back. Questions and file choosers get
 * their answers from scripts, so an answer has to be queued before the action that asks for it.
 * Proxies must leave the manager before they are destroyed, which the teardown sees to.
 */
#include "XNetworkViewTestSupport.h"

#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/devices/XNVDeviceTileActions.h>
#include <gui/devices/XNVHalvercottDSPDeviceGUIComponent.h>
#include <gui/devices/XNVOstrevinDSPDeviceGUIComponent.h>
#include <gui/devices/XNVPelmorControlDeviceGUIComponent.h>
#include <gui/devices/XNVPelmorZNBIODeviceGUIComponent.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XGlivenDeviceProxy.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>
#include <proxy/physical/XHalvercottDSPPhysicalDevice.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinMiniDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinPanelDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinSMDeviceProxy.h>
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

#include <condition_variable>

namespace
{
    /** A proxy of any family that records its remote commands instead of
        running them: nothing reaches a network. */
    template <class Proxy>
    class XNVFamilyRecordingProxy : public Proxy
    {
    public:
        using Proxy::Proxy;

        // The result has one entry per recorded call, in call order, so its size doubles as a call
        // counter. A call made without arguments still adds an entry, a void var. The array is
        // built under the lock and returned by value, so the caller can read it without holding
        // the lock.
        juce::Array<juce::var> argsOf (int command)
        {
            const std::lock_guard<std::mutex> lock (callLock);
            juce::Array<juce::var> result;

            for (const auto& call : recorded)
                if (call.first == command)
                    result.add (call.second);

            return result;
        }

    protected:
        // Keeps the command number and the first argument only; further arguments are dropped and
        // cannot be checked. Returning true makes the calling proxy code go on as if the command
        // had been accepted, which later success messages in the tests depend on.
        bool xprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command, const juce::var* args, int count) override
        {
            const std::lock_guard<std::mutex> lock (callLock);
            recorded.push_back ({ (int) command, count > 0 ? args[0] : juce::var() });
            return true;
        }

    private:
        // Guards the list below, so a command may be recorded on one thread while a test reads on
        // another.
        std::mutex callLock;
        // Grows for the life of the proxy and is not reset between steps, so a count covers the
        // whole test so far.
        std::vector<std::pair<int, juce::var>> recorded;
    };

    /** Answers file choosers from a script and keeps what they asked. */
    struct XNVFamilyChooser : XFileChooserSeam
    {
        // Construction installs this object as the file box's chooser and destruction resets it to
        // null. Keep one per test as a local: a second one would replace the first, and whichever
        // goes first would uninstall the other.
        XNVFamilyChooser()  { XFileSelectionBox::XsetFileChooser (this); }
        ~XNVFamilyChooser() override { XFileSelectionBox::XsetFileChooser (nullptr); }

        // An empty answer plays the part of Cancel: the pattern is still noted, but false is
        // returned.
        bool XbrowseForFileToOpen (const juce::String&, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            asked.add (pattern);
            chosen = answer;
            return answer != juce::File();
        }

        // The "save " prefix tells a save request from an open request in the same list, for
        // example "save *.sxml" against "*.zip".
        bool XbrowseForFileToSave (const juce::String&, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            asked.add ("save " + pattern);
            chosen = answer;
            return answer != juce::File();
        }

        // Patterns in the order they were asked for; tests clear it between steps when they
        // compare the whole list.
        juce::StringArray asked;
        // Given to every request until a test changes it. The default, an empty file, means
        // Cancel.
        juce::File answer;
    };

    /** Tells a tile class. */
    template <class T> struct Is { bool operator() (XNVDeviceGUIComponent* t) const { return dynamic_cast<T*> (t) != nullptr; } };

    /** Records the control windows a tile asks for. */
    struct XNVFamilyControlListener : XNVDeviceGUIComponentListener
    {
        void XnvComponentDeleteRequestHandler (XBaseObject*) override {}
        // Ordinary and simple requests go to separate lists, so a test can prove that a tile used
        // the one kind and not the other.
        void XnvComponentOpenControlRequestHandler (XBaseObject* device, int, int) override          { opened.add (device); }
        void XnvComponentLocateDeviceRequestHandler (XBaseObject*) override {}
        void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* device, int, int) override { simple.add (device); }
        // Pointers are kept for comparison only and are not owned.
        juce::Array<XBaseObject*> opened, simple;
    };

    /** The menu the tile would open now. */
    juce::StringArray xNVFamilyMenu (XNVDeviceGUIComponent& tile)
    {
        // A fresh menu is prepared on each call and is not shown, so the text reflects the tile's
        // state at this moment. Entries read as item number and caption, with " (off)" for a
        // disabled item and "--" for a separator.
        juce::PopupMenu menu;
        tile.XpreparePopup (&menu);
        return XnetworkViewTestMenu (menu);
    }

    /** Every device family, made as its proxy manager makes it, on loopback
        addresses, and shown by a network-view display. */
    class XNVFamilyTilesTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            XNetworkViewTest::SetUp();
            // Follows the base setup; the teardown releases the constants before the base
            // teardown, in the reverse order.
            XGUIConstant::XinitializeConstant();
        }

        void TearDown() override
        {
            // Waits before the sender is replaced, so no recovery request is still running with
            // the old one.
            XNVDeviceTileActions::XwaitForRecoveryBootRequests();
            XNVDeviceTileActions::XsetRecoveryBootSender ({});

            // The manager has to drop its hold while the proxies still exist; the pump after the
            // loop lets queued reactions run before the proxies are destroyed.
            for (auto& proxy : proxies)
                XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());

            pump();
            proxies.clear();
            // The firmware information sits in the global settings and outlives the fixture.
            // Without this cleanup a list loaded by one test would turn the next test's file
            // chooser into a version dialog.
            XSystemSetting::XgetSettings().firmwareInfo.XcleanupList();
            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        /** A device of the proxy class for definition model, n its number. */
        template <class Proxy, class Identity = XPelmorDeviceID>
        XNVFamilyRecordingProxy<Proxy>& add (int n, const juce::String& model, bool online)
        {
            // Filled in completely before the proxy is built on it, since the proxy and later the
            // tile read the name, model and address from here.
            auto* identity = new Identity();
            // The number n feeds the device id, the name and the last address byte: n = 2 gives id
            // 0x0A0B0C0D0E02, "Room-2" and 127.0.73.2. It must differ for each device within a
            // test and fit in one byte.
            identity->deviceID = 0x0A0B0C0D0E00 + (juce::uint64) n;
            identity->deviceName = "Room-" + juce::String (n);
            identity->deviceModelName = model;
            const juce::uint8 ip[4] { 127, 0, 73, (juce::uint8) n };
            identity->XsetDeviceIP (ip);

            auto proxy = std::make_unique<XNVFamilyRecordingProxy<Proxy>> (identity);
            // Taken before the move into the vector, which leaves the unique pointer empty.
            auto* made = proxy.get();

            // Ostrevin proxies take the definition as the library returns it; the other families,
            // Halvercott included, take it cast to the Pelmor type, which gives null for a
            // definition of another type. The choice is made at compile time, so the branch not
            // taken need not compile for that proxy class.
            if constexpr (std::is_base_of_v<XOstrevinDeviceProxy, Proxy>)
                made->XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition (model));
            else
                made->XsetDeviceDefinitionCache (dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (model)));

            // Status and online state are set before the manager hears of the proxy, so the tile
            // is built with them. In these tests 1 is the ready status and 3 a status that is not
            // ready.
            made->XsetReadyStatus (1);
            made->XsetDeviceOnlineStatus (online);
            // The fixture owns the proxy from here on. The vector holds pointers, so growing it
            // does not move a proxy, and the returned reference stays valid until the teardown.
            proxies.push_back (std::move (proxy));
            // The announcement leads to the display's tile, and the pump lets pending messages
            // finish, so tileOf can be called as soon as this method returns.
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (made);
            pump (5);
            return *made;
        }

        // Matches by the proxy's address, not by name or id. Tiles without a physical device are
        // skipped.
        XNVDeviceGUIComponent& tileOf (XDeviceProxy& proxy)
        {
            for (auto* tile : display.XgetTiles())
                if (tile->XgetPhysicalDevice() != nullptr && tile->XgetPhysicalDevice()->XgetDeviceProxy() == &proxy)
                    return *tile;

            // The failure is recorded but does not end the test, so checks after it may then speak
            // of another device's tile.
            ADD_FAILURE() << "no tile for " << proxy.XgetDeviceName();
            return *display.XgetTiles().getFirst();
        }

        /** The device reports new status words, as its heartbeat would. */
        void report (XDeviceProxy& proxy, juce::uint32 word, juce::uint32 local)
        {
            // Both words are written before the letters go out, because a letter carries no value
            // and its receivers read the identity. The tests use 0x800 in the first word for
            // recovery, and in the local word 0x8 for an unsupported firmware version and 0x80 for
            // the wall plate's reload.
            proxy.XgetDeviceID()->deviceStatusFlag = word;
            proxy.XgetDeviceID()->deviceLocalStatusFlag = local;
            proxy.XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
            proxy.XsendActionLetter (XPROXY_ACTION_LOCAL_PROGRESS);
            pump (5);
        }

        void setReady (XDeviceProxy& proxy, int status)
        {
            // The proxy gets the new status first, then the tile's handler is called directly, so
            // the tile has been told when this returns and no pumping is needed for that.
            proxy.XsetReadyStatus (status);
            tileOf (proxy).XdeviceReadyStatusChangedHandler (tileOf (proxy).XgetPhysicalDevice(), status);
        }

        /** A firmware list for bootId: versions "1.0", "2.0", "3.0"; the
            ones in cached have their file in the firmware cache. */
        static void firmwareList (const char* bootId, std::initializer_list<int> cached)
        {
            auto& settings = XSystemSetting::XgetSettings();
            auto cache = settings.XgetDataFile (XSystemSetting::C_firmwareCacheFolder);
            cache.createDirectory();
            juce::String versions;

            // All three versions enter the list whether or not their file is cached. With cached =
            // { 1, 3 } the list names fw_1.xfw to fw_3.xfw, but fw_2.xfw is absent from the
            // folder, which is how a version not yet downloaded looks.
            for (int v = 1; v <= 3; ++v)
            {
                const auto file = "fw_" + juce::String (v) + ".xfw";
                versions << "<VERSION FW_VERSION=\"" << v << ".0\" FW_FILE=\"" << file << "\" FW_URL=\"http://127.0.0.1/"
                         << file << "\" FW_DESC_NAME=\"" << file << "\"/>";
                // Deleted first, so a file left by an earlier call with other arguments cannot
                // pass for a cached one.
                cache.getChildFile (file).deleteFile();

                if (std::find (cached.begin(), cached.end(), v) != cached.end())
                    cache.getChildFile (file).replaceWithText ("image " + juce::String (v));
            }

            // The edition code ties the list to the running edition and bootId to the kind of
            // device, so a test has to pass the boot id its device looks for.
            settings.XgetDataFile (XDeviceFirmwareInfo::C_fileName).replaceWithText (
                "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"1\"><FIRMWARE NAME=\"Test\" OEM=\"" + XOem::XgetEditionCode()
                + "\" BOOT_ID=\"" + bootId + "\">" + versions + "</FIRMWARE></FIRMWARE_LIST>");
            // Reads back the file just written; until then the settings still hold the previous
            // list or none.
            XDeviceFirmwareInfo::XloadFirmwareListFromFile();
        }

        // Holds what add made; proxies created by a proxy manager itself are not in here and must
        // be taken out by the test that caused them.
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        // Built together with the fixture, before SetUp runs, so it is already there when the
        // first proxy is announced.
        XNetworkViewDisplay display { juce::StringArray {} };
    };
}

//==============================================================================
TEST_F (XNVFamilyTilesTest, FactoryBuildsEachFamilysTileAndItsPictureLeavesTheLinesAboveTheFootButton)
{
    struct Row
    {
        XDeviceProxy* proxy;
        int objectId;
        // A std::function, since each row carries a predicate of a different template type.
        std::function<bool (XNVDeviceGUIComponent*)> isClass;
    };

    // Building the table also registers the devices, so all twelve tiles exist before the first is
    // checked. An object id is not unique to a model: PELMOR_CONTROL and PELMOR_GLIVEN50 share
    // 410009, PELMOR_DRAVO and ZNB-QUILO share 410011.
    const Row rows[] =
    {
        { &add<XOstrevinDSPDeviceProxy, XOstrevinDeviceID> (2, "OSTREVIN-0808", true), 410002, Is<XNVOstrevinDSPDeviceGUIComponent>() },
        { &add<XOstrevinMiniDeviceProxy, XOstrevinDeviceID> (3, "OSTREVIN-MINI-B4", true), 410003, Is<XNVOstrevinMiniDeviceGUIComponent>() },
        { &add<XOstrevinTouchDeviceProxy, XOstrevinDeviceID> (4, "OSTREVIN-TOUCH7", true), 410004, Is<XNVOstrevinTouchDeviceGUIComponent>() },
        { &add<XOstrevinPCDeviceProxy, XOstrevinDeviceID> (5, "OSTREVIN-PC", true), 410005, Is<XNVOstrevinPCDeviceGUIComponent>() },
        { &add<XOstrevinSMDeviceProxy, XOstrevinDeviceID> (6, "OSTREVIN-SM", true), 410006, Is<XNVOstrevinSMDeviceGUIComponent>() },
        { &add<XPelmorDSPDeviceProxy> (8, "PELMOR_BRASK", true), 410008, Is<XNVPelmorDSPDeviceGUIComponent>() },
        { &add<XPelmorControlDeviceProxy> (9, "PELMOR_CONTROL", true), 410009, Is<XNVPelmorControlDeviceGUIComponent>() },
        { &add<XGlivenDeviceProxy> (10, "PELMOR_GLIVEN50", true), 410009, Is<XNVPelmorControlDeviceGUIComponent>() },
        { &add<XDravoDeviceProxy> (11, "PELMOR_DRAVO", true), 410011, Is<XNVDravoDeviceGUIComponent>() },
        { &add<XZNBQuiloDeviceProxy> (12, "ZNB-QUILO", true), 410011, Is<XNVDravoDeviceGUIComponent>() },
        { &add<XPelmorZNBIODeviceProxy> (13, "ZNB-IO-USB", true), 410012, Is<XNVPelmorZNBIODeviceGUIComponent>() },
        { &add<XHalvercottDSPDeviceProxy, XHalvercottDeviceID> (14, "HALVERCOTT_DSP", true), 410013, Is<XNVHalvercottDSPDeviceGUIComponent>() },
    };

    for (const auto& row : rows)
    {
        auto& tile = tileOf (*row.proxy);
        const auto name = row.proxy->XgetDeviceID()->deviceModelName + " (" + juce::String (row.objectId) + ")";
        EXPECT_EQ ((int) tile.XgetPhysicalDevice()->XgetNetworkViewGUIObjectID(), row.objectId) << name;
        EXPECT_TRUE (row.isClass (&tile)) << name;
        EXPECT_EQ (tile.getBounds().getWidth(), 320);
        EXPECT_EQ (tile.getBounds().getHeight(), 160);

        // The picture and the five identity lines end where the foot button starts.
        tile.createComponentSnapshot (tile.getLocalBounds());
        const auto picture = XNVDeviceGUIComponent::XloadTilePicture (tile.XgetPhysicalDevice()->XgetDeviceImageName());
        // Stops here on a missing picture, because an invalid image has height 0 and would make
        // the height check below too easy to pass.
        ASSERT_TRUE (picture.isValid()) << name;
        // Five lines of 15 pixels and 6 more take 81 of the 130 above the button, so body top and
        // picture height may add up to 49 at most. A picture 32 high leaves 17 for the body top.
        EXPECT_LE (tile.XgetBodyTop() + picture.getHeight() + 6 + 5 * 15, 130) << name;
    }

    // Index 11 is the Halvercott row; keep it last or adjust the index when adding rows.
    EXPECT_NE (dynamic_cast<XHalvercottDSPPhysicalDevice*> (tileOf (*rows[11].proxy).XgetPhysicalDevice()), nullptr);
    EXPECT_TRUE (XNVDeviceGUIComponent::XloadTilePicture ("device_garvo_png").getHeight() == 32) << "the tile's own picture";
    // An unknown name yields an invalid image, which callers can test for.
    EXPECT_FALSE (XNVDeviceGUIComponent::XloadTilePicture ("no_such_png").isValid());
}

TEST_F (XNVFamilyTilesTest, ProcessorFootButtonFollowsItsTooltipPrecedence)
{
    // Both devices start offline, so the first reason the button can give is the missing
    // connection. The steps below remove one obstacle at a time and so uncover the next reason.
    auto& pelmor = add<XPelmorDSPDeviceProxy> (1, "PELMOR_BRASK", false);
    auto& older = add<XOstrevinDSPDeviceProxy, XOstrevinDeviceID> (2, "OSTREVIN-0808", false);

    // The casts give both list entries the same pointer type, which the braced list needs.
    for (XDeviceProxy* proxy : { (XDeviceProxy*) &pelmor, (XDeviceProxy*) &older })
    {
        auto& tile = tileOf (*proxy);
        auto& button = tile.openButton;
        const auto model = proxy->XgetDeviceID()->deviceModelName;
        ASSERT_EQ (button.getParentComponent(), &tile) << model;
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (70, 130, 180, 20)) << model;

        // Checks state and tooltip together, since a greyed button must also name the right
        // reason.
        auto expect = [&] (bool enabled, const char* tooltip)
        {
            EXPECT_EQ (button.isEnabled(), enabled) << model << ": " << tooltip;
            EXPECT_EQ (button.getTooltip(), tooltip) << model;
        };

        expect (false, "Device not Online.");
        proxy->XsetDeviceOnlineStatus (true);
        pump (5);
        // The device is online now, so the tooltip moves on to the ready status.
        setReady (*proxy, 3);
        expect (false, "Device not Ready.");

        // The export is listed but waits for a ready device.
        EXPECT_EQ (xNVFamilyMenu (tile)[0], "12 Export Device Design to File ... (off)") << model;

        setReady (*proxy, 1);
        report (*proxy, 0, 0);
        EXPECT_EQ (xNVFamilyMenu (tile)[0], "12 Export Device Design to File ...") << model;
        expect (true, "Open device to control the DSP modules");

        // The compatibility bit alone recomputes the button.
        report (*proxy, 0, 0x8);
        expect (false, "Does not support this firmware version.");
        // Clears the bit again, so the login reason that follows is not hidden by it.
        report (*proxy, 0, 0);

        // The password is a member of the two concrete identity classes, hence the casts. With a
        // password set and none entered locally, the device counts as not logged in.
        if (auto* id = dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()))
            id->devicePassword = "SECRET";
        else
            dynamic_cast<XOstrevinDeviceID*> (proxy->XgetDeviceID())->devicePassword = "SECRET";

        // Writing the password field sends no notification; changing the selection is what makes
        // the tile work out its button again.
        tile.XsetSelectState (true);
        expect (false, "Device not login.");
    }

    // The enabled button asks the display for the control window.
    XNVFamilyControlListener listener;

    auto& tile = tileOf (pelmor);
    // An empty password means no login is needed; as above, the selection change that follows
    // brings the button up to date.
    dynamic_cast<XPelmorDeviceID*> (pelmor.XgetDeviceID())->devicePassword.clear();
    tile.XsetSelectState (false);
    tile.XaddNVComponentListener (&listener);
    // Must hold before the click, since a disabled button would not pass it on and the count below
    // would fail for the wrong reason.
    ASSERT_TRUE (tile.openButton.isEnabled());
    // The click is posted as a message, not run at once, so the listener hears of it during the
    // pump.
    tile.openButton.triggerClick();
    pump (5);
    EXPECT_EQ (listener.opened.size(), 1);
    EXPECT_TRUE (listener.simple.isEmpty());
    // The listener is a local and must be taken off the tile before it goes out of scope, as the
    // tile lives on until the teardown.
    tile.XremoveNVComponentListener (&listener);
}

TEST_F (XNVFamilyTilesTest, MainFamilyProcessorOffersRecoveryAloneAndChoosesFirmwareByKind)
{
    auto& proxy = add<XPelmorDSPDeviceProxy> (1, "PELMOR_BRASK", true);
    auto& tile = tileOf (proxy);
    XNetworkViewPresenter presenter;
    XNVFamilyChooser chooser;

    // The recovery bit replaces the whole menu by a single item; going offline then only disables
    // that item.
    report (proxy, 0x800, 0);
    EXPECT_EQ (xNVFamilyMenu (tile), juce::StringArray ("18 Firmware Recovery"));
    proxy.XsetDeviceOnlineStatus (false);
    pump (5);
    EXPECT_EQ (xNVFamilyMenu (tile), juce::StringArray ("18 Firmware Recovery (off)")) << "nothing else, not even the removal";
    proxy.XsetDeviceOnlineStatus (true);
    // Online again and with the bit cleared, the full menu returns for the checks that follow.
    report (proxy, 0, 0);

    const auto menu = xNVFamilyMenu (tile);
    EXPECT_TRUE (menu.contains ("8 Mute Device"));
    EXPECT_TRUE (menu.contains ("5 I/O Card Update (All)"));
    EXPECT_TRUE (menu.contains ("7 Front Panel BIOS Upgrade"));

    // No downloaded list: the question, then a "*.zip" chooser.
    presenter.answers.push_back ({ true });
    // The chooser's answer is still empty, so the action ends with the cancelled chooser and
    // leaves just the one box, the question.
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (207));
    EXPECT_EQ (chooser.asked, juce::StringArray ("*.zip"));
    EXPECT_TRUE (presenter.dialogs.empty());

    // Single card and front panel go straight to "*.xfw", even right after a list.
    firmwareList ("0x5020", { 1, 2, 3 });
    presenter.answers.push_back ({ true });
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    // Ends the version dialog with 1, which is Cancel; 0 accepts the selection. The list stays
    // loaded, so the loop below can show that the two other updates take no notice of it.
    presenter.XendLastDialog (1);

    for (int id : { (int) XNVDeviceGUIComponent::XMENU_IO_CARD_SINGLE, (int) XNVDeviceGUIComponent::XMENU_FRONT_PANEL_FW })
    {
        chooser.asked.clear();
        presenter.boxes.clear();
        tile.XperformPopupAction (id);
        EXPECT_EQ (chooser.asked, juce::StringArray ("*.xfw")) << id;
        EXPECT_TRUE (presenter.boxes.empty()) << "no question for " << id;
        // The count is still 1 from the dialog above, so a further dialog would raise it to 2.
        EXPECT_EQ (presenter.dialogs.size(), 1u) << "no list for " << id;
    }

    // Three versions, the second not downloaded: row 3 loads the third (the
    // device then judges the file), row 2 is refused, row 4 falls to the chooser.
    firmwareList ("0x5020", { 1, 3 });
    // Rows count from 1 and 0 means nothing selected. Both 0 and 4, one past the three versions,
    // lead to the file chooser. "warning" is a marker for the kind of box, not its text, and an
    // empty box means no second box is checked.
    const struct { int row; juce::String box; int choosers; } cases[] =
    {
        { 3, "warning", 0 },
        { 2, XTextTables::XlookupMessage (296), 0 },
        { 4, {}, 1 },
        { 0, {}, 1 },
    };

    for (const auto& c : cases)
    {
        chooser.asked.clear();
        presenter.boxes.clear();
        // Accepts the erase question, which becomes box 0; whatever the chosen version leads to is
        // box 1.
        presenter.answers.push_back ({ true });
        tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
        ASSERT_FALSE (presenter.dialogs.empty());
        EXPECT_EQ (presenter.dialogs.back().title, "Firmware Version Selection");
        // The dialog is a shared instance, and the previous case left its own row in it, so this
        // proves that the selection is reset on each opening.
        EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstance()->selectedIndex, 0);
        XAsyncUserSelectionDialog::XgetInstance()->selectedIndex = c.row;
        presenter.XendLastDialog (0);

        EXPECT_EQ (chooser.asked.size(), c.choosers) << "row " << c.row;

        if (c.box == "warning")
        {
            ASSERT_EQ (presenter.boxes.size(), 2u) << "row " << c.row;
            EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING) << "the device's verdict on fw_3.xfw";
        }
        else if (c.box.isNotEmpty())
        {
            ASSERT_EQ (presenter.boxes.size(), 2u) << "row " << c.row;
            EXPECT_EQ (presenter.boxes[1].message, c.box);
        }
    }

    // The listener list is static and outlives the tile, so a tile left in it would be a dangling
    // pointer once the display drops it.
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (dynamic_cast<XModalDialogResultListener*> (&tile)));
}

TEST_F (XNVFamilyTilesTest, QuestionsWhoseOkCannotBeUndoneTakeReturnForCancel)
{
    auto& pelmor = add<XPelmorDSPDeviceProxy> (1, "PELMOR_BRASK", true);
    auto& ostrevin = add<XOstrevinDSPDeviceProxy, XOstrevinDeviceID> (2, "OSTREVIN-0808", true);
    XNetworkViewPresenter presenter;
    XNVFamilyChooser chooser;

    struct Case
    {
        XNVDeviceGUIComponent& tile;
        int item;
        const char* question;
        // A function, not a number, because it has to be evaluated after the question was
        // answered.
        std::function<int()> sent;      // the commands the answer Ok would have sent
    };

    // The firmware row counts file choosers instead of commands: Cancel must stop the update
    // before a file is even asked for.
    const Case cases[] =
    {
        { tileOf (pelmor), XNVDeviceGUIComponent::XMENU_CLEAR_DATA, "Will clear all user data for device: Room-1",
          [&] { return pelmor.argsOf (XPROXY_CMD_CLEAR_USER_DATA).size(); } },
        { tileOf (pelmor), XNVDeviceGUIComponent::XMENU_REBOOT, "This will remotely reboot the device : Room-1",
          [&] { return pelmor.argsOf (XPROXY_CMD_RESET_DEVICE).size(); } },
        { tileOf (pelmor), XNVDeviceGUIComponent::XMENU_FIRMWARE, "A firmware upgrade will ERASE ALL DATA",
          [&] { return chooser.asked.size(); } },
        { tileOf (ostrevin), XNVDeviceGUIComponent::XMENU_CLEAR_DATA, "Will clear all user data for device: Room-2",
          [&] { return ostrevin.argsOf (XPROXY_CMD_CLEAR_USER_DATA).size(); } },
        { tileOf (ostrevin), XNVDeviceGUIComponent::XMENU_REBOOT, "This will remotely reboot the device : Room-2",
          [&] { return ostrevin.argsOf (XPROXY_CMD_RESET_DEVICE).size(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.question);
        presenter.boxes.clear();
        // Queues Cancel for this case alone; each case uses up one answer, so the queue and the
        // questions stay in step.
        presenter.answers.push_back ({ false });
        c.tile.XperformPopupAction (c.item);
        pump (5);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        // Compares only the beginning, since the text may go on after the part given in the table.
        EXPECT_TRUE (presenter.boxes[0].message.startsWith (c.question)) << presenter.boxes[0].message;
        EXPECT_TRUE (presenter.boxes[0].secondIsDefault) << "Return would take the answer that cannot be undone";
        EXPECT_EQ (c.sent(), 0);
    }

    // Ok still clears.
    presenter.answers.push_back ({ true });
    tileOf (pelmor).XperformPopupAction (XNVDeviceGUIComponent::XMENU_CLEAR_DATA);
    pump (5);
    // The recorder keeps calls from the whole test, so exactly 1 also confirms that the cancelled
    // questions before it sent nothing.
    EXPECT_EQ (pelmor.argsOf (XPROXY_CMD_CLEAR_USER_DATA).size(), 1);
}

TEST_F (XNVFamilyTilesTest, ControlTileAndWallControllerUpdateRecoverAndTellTheTouchPanelNote)
{
    auto& control = add<XPelmorControlDeviceProxy> (1, "PELMOR_CONTROL", true);
    auto& dravo = add<XDravoDeviceProxy> (2, "PELMOR_DRAVO", true);
    auto& panel = add<XGlivenDeviceProxy> (3, "PELMOR_GLIVEN50", true);
    XNetworkViewPresenter presenter;
    XNVFamilyChooser chooser;

    // The order and the separators count too, including the one at the end, because the whole menu
    // is compared as one string.
    const juce::StringArray controlMenu
    {
        "3 Device Setup...", "--",
        "10 Flash Front Panel", "11 Stop Front Panel Flashing (off)", "--",
        "4 Firmware update", "--",
        "14 Reboot Device", "--",
    };
    EXPECT_EQ (xNVFamilyMenu (tileOf (control)).joinIntoString ("\n"), controlMenu.joinIntoString ("\n"));

    // Logging in works here as on the processors, in upper case.
    auto* identity = dynamic_cast<XPelmorDeviceID*> (panel.XgetDeviceID());
    ASSERT_NE (identity, nullptr);
    identity->devicePassword = "ABC";
    EXPECT_EQ (xNVFamilyMenu (tileOf (panel))[0], "1 Login to Device");
    // Typed in lower case against the password "ABC"; the check below finds the stored local
    // password in upper case.
    presenter.answers.push_back ({ true, "abc" });
    tileOf (panel).XperformPopupAction (XNVDeviceGUIComponent::XMENU_LOGIN);
    EXPECT_EQ (identity->deviceLocalPassword, "ABC");
    EXPECT_EQ (xNVFamilyMenu (tileOf (panel))[1], "2 Logout from Device");
    // Takes the password away again, so the panel's firmware step further down runs with no login
    // pending.
    identity->devicePassword.clear();

    // "Pelmor_xfw" updates from a "*.zip"; the recovery takes "*.xfw".
    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    tileOf (dravo).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    EXPECT_EQ (chooser.asked, juce::StringArray ("*.zip"));

    // Cleared so that the comparison after the recovery sees the recovery's pattern alone.
    chooser.asked.clear();
    report (dravo, 0x800, 0);
    EXPECT_EQ (xNVFamilyMenu (tileOf (dravo)), juce::StringArray ("18 Firmware Recovery"));
    dravo.XsetDeviceOnlineStatus (false);
    pump (5);
    EXPECT_EQ (xNVFamilyMenu (tileOf (dravo)), juce::StringArray ("18 Firmware Recovery (off)")) << "no removal either";

    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    tileOf (dravo).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FW_RECOVERY);
    ASSERT_FALSE (presenter.boxes.empty());
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (328));
    EXPECT_EQ (chooser.asked, juce::StringArray ("*.xfw"));

    // While its firmware is being updated the wall controller wears the veil.
    auto& dravoTile = tileOf (dravo);
    // Taken before the flag is set, as the reference for the brightness check.
    const auto plain = dravoTile.createComponentSnapshot (dravoTile.getLocalBounds());
    // A bare field write that the tile does not hear of; the call after it makes the tile read the
    // identity again.
    dynamic_cast<XPelmorDeviceID*> (dravo.XgetDeviceID())->deviceUpgrading = true;
    dravoTile.XobtainDataFromModel();
    ASSERT_NE (dynamic_cast<XNVDravoDeviceGUIComponent*> (&dravoTile), nullptr);
    EXPECT_TRUE (dynamic_cast<XNVDravoDeviceGUIComponent*> (&dravoTile)->XisFirmwareUpgrading());
    const auto veiled = dravoTile.createComponentSnapshot (dravoTile.getLocalBounds());
    // The point lies in the tile's body, right of the foot button, which ends at x = 250, so the
    // button's own look has no part in it. Brightness runs from 0 to 1, and the margin of 0.1
    // keeps slight drawing differences from counting as a veil.
    EXPECT_GT (veiled.getPixelAt (300, 148).getBrightness(), plain.getPixelAt (300, 148).getBrightness() + 0.1f) << "white over the body";
    dynamic_cast<XPelmorDeviceID*> (dravo.XgetDeviceID())->deviceUpgrading = false;
    // Reads the cleared flag back, so the tile is plain again for what follows.
    dravoTile.XobtainDataFromModel();

    // A touch-panel archive that the device takes: the note to finish on the panel.
    juce::TemporaryFile archive ("panel.zip");
    ASSERT_TRUE (archive.getFile().replaceWithText ("panel archive"));
    // From here the chooser returns a real file, which counts as accepted. The archive lives as
    // long as its local object, which deletes it at the end of the test.
    chooser.answer = archive.getFile();
    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    tileOf (panel).XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    // Box 0 is the erase question and box 1 the note. The recording proxy accepts the load
    // command, so the tile takes the success path although nothing is sent.
    ASSERT_EQ (presenter.boxes.size(), 2u) << (presenter.boxes.size() > 1 ? presenter.boxes[1].message : juce::String());
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (209));
    EXPECT_EQ (panel.argsOf (XPROXY_CMD_LOAD_FIRMWARE).size(), 1);

    // Cancelling the version dialog takes the tile out of the result listeners.
    firmwareList ("0x6020", { 1 });
    presenter.answers.push_back ({ true });
    auto& controlTile = tileOf (control);
    auto* listener = dynamic_cast<XModalDialogResultListener*> (&controlTile);
    controlTile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_FIRMWARE);
    // Makes sure the tile was registered at all; otherwise its absence after the cancel would
    // prove nothing.
    EXPECT_TRUE (XModalDialog::C_callbackListener.contains (listener));
    presenter.XendLastDialog (1);
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (listener));
}

TEST_F (XNVFamilyTilesTest, ControlDeviceHeardByHeartbeatGetsTheControlTileAndOffersItsLogin)
{
    // As on a network: the heartbeat, going online, then the device's report.
    constexpr juce::uint64 id = 0x001A2B3C4F20;
    // The manager creates the proxy here instead of add, so the path from the first heartbeat to
    // the tile is tested as a whole.
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    pelmor->XNewDeviceHeartBeatReceived (id, "PELMOR_CONTROL", "198.18.0.40", "198.18.0.1", "255.255.255.0", false);
    pelmor->XupdateDeviceOnlineCount (id, 0);
    pump (50);

    auto* proxy = dynamic_cast<XPelmorControlDeviceProxy*> (pelmor->XgetDeviceProxy (id));
    ASSERT_NE (proxy, nullptr);
    auto& tile = tileOf (*proxy);
    EXPECT_TRUE (Is<XNVPelmorControlDeviceGUIComponent>() (&tile));
    // The class test uses dynamic_cast and also accepts derived classes, so the Dravo class is
    // ruled out separately.
    EXPECT_FALSE (Is<XNVDravoDeviceGUIComponent>() (&tile));
    EXPECT_EQ ((int) tile.XgetPhysicalDevice()->XgetNetworkViewGUIObjectID(), 410009);
    EXPECT_TRUE (tile.XgetPhysicalDevice()->XisDeviceOnline());
    EXPECT_FALSE (xNVFamilyMenu (tile).contains ("1 Login to Device")) << "no password reported yet";

    XPelmorDeviceID report;
    // Starts from a copy of the current identity, so name and password are the only fields the
    // report changes.
    report.XcopyFromIDObject (proxy->XgetDeviceID(), false);
    report.deviceName = "Lobby-Panel";
    report.devicePassword = "GATE";
    // Only now does the device have a password, and so the login item appears.
    pelmor->XDeviceInfoReceived (id, &report, true, false);
    pump (50);
    EXPECT_EQ (xNVFamilyMenu (tile)[0], "1 Login to Device");

    XNetworkViewPresenter presenter;
    presenter.answers.push_back ({ true, "gate" });
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_LOGIN);
    EXPECT_TRUE (tile.XgetPhysicalDevice()->XisDevicePasswordValid());
    EXPECT_EQ (xNVFamilyMenu (tile)[1], "2 Logout from Device");

    // This proxy is not among the fixture's own, so the teardown would not remove it; the test has
    // to tell the manager itself.
    XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy);
    pump();
}

TEST_F (XNVFamilyTilesTest, WallPlateReloadsOnlyOnlineAndHalvercottOpensWithoutLogin)
{
    auto& plate = add<XPelmorZNBIODeviceProxy> (1, "ZNB-IO-USB", true);
    auto& tile = tileOf (plate);
    XNetworkViewPresenter presenter;

    setReady (plate, 1);
    // The local bit 0x80 turns the plate's foot button from opening the configuration into
    // reloading the settings.
    report (plate, 0, 0x80);
    EXPECT_EQ (tile.openButton.getButtonText(), "Reload Device Settings");
    EXPECT_TRUE (tile.openButton.isEnabled());
    EXPECT_EQ (tile.openButton.getTooltip(), XTooltips::XgetText (225));

    // The question names what is lost; Cancel sends nothing, Ok clears.
    presenter.answers.push_back ({ false });
    tile.openButton.triggerClick();
    pump (5);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes[0].message.contains ("Will clear all user data for device: Room-1"));
    EXPECT_TRUE (presenter.boxes[0].secondIsDefault) << "Return keeps the data";
    EXPECT_TRUE (plate.argsOf (XPROXY_CMD_CLEAR_USER_DATA).isEmpty());
    // Same click, now answered with Ok; the count of 1 after it covers both clicks.
    presenter.answers.push_back ({ true });
    tile.openButton.triggerClick();
    pump (5);
    EXPECT_EQ (plate.argsOf (XPROXY_CMD_CLEAR_USER_DATA).size(), 1);

    // The 0x80 bit is still set in the identity, yet being offline wins: the button falls back to
    // its ordinary caption and is disabled.
    plate.XsetDeviceOnlineStatus (false);
    pump (5);
    EXPECT_EQ (tile.openButton.getButtonText(), "Open Device Configuration");
    EXPECT_FALSE (tile.openButton.isEnabled());
    EXPECT_EQ (tile.openButton.getTooltip(), "Device not Online.");

    auto& halvercott = add<XHalvercottDSPDeviceProxy, XHalvercottDeviceID> (2, "HALVERCOTT_DSP", true);
    auto& dsp = tileOf (halvercott);
    ASSERT_EQ (dsp.openButton.getParentComponent(), &dsp);
    EXPECT_EQ (dsp.openButton.getBounds(), juce::Rectangle<int> (70, 130, 180, 20));
    setReady (halvercott, 1);
    EXPECT_TRUE (dsp.openButton.isEnabled()) << "no login on this device";
    EXPECT_EQ (dsp.openButton.getTooltip(), "Open device to control the DSP modules");
    setReady (halvercott, 3);
    EXPECT_FALSE (dsp.openButton.isEnabled());
    EXPECT_EQ (dsp.openButton.getTooltip(), "Device not Ready.");

    // The maker its model names, not the "Unknown" of a device without one.
    EXPECT_EQ (dsp.XgetIdentityLine (3).joinIntoString ("|"), "Manufacturer :|Halvercott");
}

TEST_F (XNVFamilyTilesTest, HalvercottMenuAsksForTheControlWindowAsItsButtonDoes)
{
    auto& halvercott = add<XHalvercottDSPDeviceProxy, XHalvercottDeviceID> (2, "HALVERCOTT_DSP", true);
    auto& tile = tileOf (halvercott);

    XNVFamilyControlListener listener;
    tile.XaddNVComponentListener (&listener);

    // The offline row must stay last, because the loop takes the device offline and does not bring
    // it back.
    const struct
    {
        const char* state;
        bool online;
        int ready;
        juce::StringArray menu;
    } rows[] =
    {
        { "online and ready", true,  1, { "1000 Open Device Configuration" } },
        { "not ready",        true,  3, { "1000 Open Device Configuration (off)" } },
        { "offline",          false, 1, { "1000 Open Device Configuration (off)", "--", "15 Remove Device From Designer" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.state);

        if (! row.online)
            halvercott.XsetDeviceOnlineStatus (false);

        setReady (halvercott, row.ready);
        pump (5);
        EXPECT_EQ (xNVFamilyMenu (tile), row.menu);
        EXPECT_EQ (tile.openButton.isEnabled(), row.online && row.ready == 1) << "the item and the button agree";

        // The item is the button's request: the window of the tile's device.
        if (row.online && row.ready == 1)
        {
            tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_OPEN_CONTROL);
            // One row of the table is both online and ready, so the listener has heard exactly one
            // request at this point.
            ASSERT_EQ (listener.opened.size(), 1);
            EXPECT_EQ (listener.opened[0], tile.XgetPhysicalDevice());
            EXPECT_TRUE (listener.simple.isEmpty());
        }
    }

    tile.XremoveNVComponentListener (&listener);
}

TEST_F (XNVFamilyTilesTest, RecoveryBootIsAskedFirstAndANeverAnsweringDeviceKeepsTheGUILive)
{
    auto& plate = add<XPelmorZNBIODeviceProxy> (1, "ZNB-IO-USB", true);
    auto& tile = tileOf (plate);
    XNetworkViewPresenter presenter;

    // A device that never answers: the request waits until the test lets go.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    // Atomic, because the sender may write them on another thread while the test reads them.
    std::atomic<int> sent { 0 };
    std::atomic<juce::uint64> sentTo { 0 };

    // The sender captures locals of this test by reference, so the test must wait for it to finish
    // before returning.
    XNVDeviceTileActions::XsetRecoveryBootSender ([&] (XDeviceID& identity)
    {
        // Stored before the wait, so the target can be checked while the request is still blocked.
        sentTo = identity.deviceID;
        std::unique_lock<std::mutex> hold (lock);
        // The predicate covers a wake-up without cause as well as a release that came before the
        // wait began.
        released.wait (hold, [&] { return release; });
        // Counts on the way out, so 0 means that no request has finished yet.
        ++sent;
        return false;
    });

    // Cancel comes first; if it sent a request after all, the final count would not be 1.
    presenter.answers.push_back ({ false });
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_RECOVERY_BOOT);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("Boot device into Recovery mode : Room-1"));

    presenter.answers.push_back ({ true });
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_RECOVERY_BOOT);

    bool ranMeanwhile = false;
    // Runs only if the message loop keeps turning, and notes whether the request was still blocked
    // at that time.
    juce::MessageManager::callAsync ([&] { ranMeanwhile = sent == 0; });
    pump (50);
    EXPECT_TRUE (ranMeanwhile) << "the message thread went on while the device was silent";
    EXPECT_EQ (sentTo.load(), plate.XgetDeviceID()->deviceID);

    {
        // The flag changes under the same lock the sender waits with, so the change cannot slip in
        // between its check and its wait and be missed.
        const std::lock_guard<std::mutex> hold (lock);
        release = true;
    }

    released.notify_all();
    // Returns once the request has ended, so the count is final and the captured locals are no
    // longer in use.
    XNVDeviceTileActions::XwaitForRecoveryBootRequests();
    EXPECT_EQ (sent.load(), 1);
}

TEST_F (XNVFamilyTilesTest, GalleryShowsEachTileOnlineOfflineAndInRecovery)
{
    std::vector<XDeviceProxy*> devices
    {
        &add<XOstrevinDSPDeviceProxy, XOstrevinDeviceID> (2, "OSTREVIN-0808", true),
        &add<XOstrevinMiniDeviceProxy, XOstrevinDeviceID> (3, "OSTREVIN-MINI-B4", true),
        &add<XOstrevinTouchDeviceProxy, XOstrevinDeviceID> (4, "OSTREVIN-TOUCH7", true),
        &add<XOstrevinPCDeviceProxy, XOstrevinDeviceID> (5, "OSTREVIN-PC", true),
        &add<XOstrevinSMDeviceProxy, XOstrevinDeviceID> (6, "OSTREVIN-SM", true),
        &add<XPelmorDSPDeviceProxy> (8, "PELMOR_BRASK", true),
        &add<XPelmorControlDeviceProxy> (9, "PELMOR_CONTROL", true),
        &add<XGlivenDeviceProxy> (10, "PELMOR_GLIVEN50", true),
        &add<XDravoDeviceProxy> (11, "PELMOR_DRAVO", true),
        &add<XZNBQuiloDeviceProxy> (12, "ZNB-QUILO", true),
        &add<XPelmorZNBIODeviceProxy> (13, "ZNB-IO-USB", true),
        &add<XHalvercottDSPDeviceProxy, XHalvercottDeviceID> (14, "HALVERCOTT_DSP", true),
    };

    // Columns: online and ready, offline, in recovery; one row per family.
    juce::Image gallery (juce::Image::ARGB, 3 * 330, (int) devices.size() * 170, true);
    // Cells of 330 by 170 leave 10 pixels beside and below each 320 by 160 tile; three columns and
    // twelve rows make an image of 990 by 2040.
    juce::Graphics g (gallery);
    g.fillAll (juce::Colours::darkgrey);

    for (size_t row = 0; row < devices.size(); ++row)
    {
        auto& proxy = *devices[row];
        auto& tile = tileOf (proxy);
        juce::StringArray hashes;

        for (int column = 0; column < 3; ++column)
        {
            // Set anew for each column, because the recovery column needs the device online again
            // after the offline one.
            proxy.XsetDeviceOnlineStatus (column != 1);
            pump (5);
            setReady (proxy, 1);
            // Row 10 is the ZNB-IO-USB plate. Its first column also sets 0x80, so the gallery
            // shows its foot button in the reload state; keep the index in step with the device
            // list.
            report (proxy, column == 2 ? 0x800u : 0u, column == 0 && row == 10 ? 0x80u : 0u);
            const auto image = tile.createComponentSnapshot (tile.getLocalBounds(), true, 1.0f);
            g.drawImageAt (image, column * 330, (int) row * 170);

            juce::MemoryOutputStream bytes;
            juce::PNGImageFormat().writeImageToStream (image, bytes);
            // Equal pictures give equal hashes and are stored once, so a size of 3 means that all
            // three states differ.
            hashes.addIfNotAlreadyThere (juce::MD5 (bytes.getMemoryBlock()).toHexString());
        }

        EXPECT_EQ (hashes.size(), 3) << proxy.XgetDeviceID()->deviceModelName << ": each state looks different";
    }

    auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("networkview-family-tiles-gallery.png");
    // The output stream appends to an existing file, so an older gallery has to go first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    juce::PNGImageFormat().writeImageToStream (gallery, stream);
}

TEST_F (XNVFamilyTilesTest, ProcessorsConfirmMuteAndReportTheDesignExport)
{
    auto& proxy = add<XOstrevinDSPDeviceProxy, XOstrevinDeviceID> (2, "OSTREVIN-0808", true);
    auto& tile = tileOf (proxy);
    XNetworkViewPresenter presenter;
    XNVFamilyChooser chooser;

    EXPECT_TRUE (xNVFamilyMenu (tile).contains ("8 Mute Device"));
    // Cancel for the unmute, then Ok for the mute, so the recorded list must hold the mute alone.
    presenter.answers.push_back ({ false });
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_UNMUTE);
    presenter.answers.push_back ({ true });
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_MUTE);
    pump (5);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[0].message, "Will unmute device: Room-2" + XTextTables::XlookupMessage (36));
    // Compares the whole list, count as well as value.
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_MUTE), juce::Array<juce::var> (juce::var (true))) << "only the confirmed one";

    // Cancelling the chooser keeps the shared folder; a device without a
    // design read back gives the export's warning.
    auto& folder = XSystemSetting::XgetSettings().lastBrowseFolder;
    // A copy is needed: folder is a reference into the settings, and comparing it with itself
    // would prove nothing.
    const auto before = folder;
    presenter.boxes.clear();
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_EXPORT_DESIGN);
    EXPECT_EQ (chooser.asked, juce::StringArray ("save *.sxml"));
    EXPECT_EQ (folder, before);
    EXPECT_TRUE (presenter.boxes.empty());

    juce::TemporaryFile target ("design.sxml");
    // With a file chosen, the export goes on to the device and ends in a warning, as this one has
    // no design read back.
    chooser.answer = target.getFile();
    tile.XperformPopupAction (XNVDeviceGUIComponent::XMENU_EXPORT_DESIGN);
    // The shared folder follows the accepted file even though the export itself then fails.
    EXPECT_EQ (folder, target.getFile().getParentDirectory());
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (136));
}

namespace
{
    /** The family tiles in a window of their own on the test's X server. */
    class XNVTileClicksTest : public XNVFamilyTilesTest
    {
    protected:
        // JUCE takes a program for standalone when this factory pointer is set, so a factory
        // returning null is enough. An existing factory is left alone, and the pointer stays set
        // after this suite.
        static void SetUpTestSuite()
        {
            // Without a window manager some window properties are refused; JUCE
            // ignores such X errors only in a standalone application.
            if (juce::JUCEApplicationBase::createInstance == nullptr)
                juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        }
    };
}

TEST_F (XNVTileClicksTest, ARightClickOnAChildOfTheTileOpensTheTilesMenu)
{
    // An offline processor: its foot button is greyed, its menu offers the removal.
    auto& tile = tileOf (add<XPelmorDSPDeviceProxy> (1, "PELMOR_BRASK", false));
    ASSERT_EQ (tile.openButton.getParentComponent(), &tile);
    ASSERT_FALSE (tile.openButton.isEnabled());

    display.setBounds (0, 0, 700, 400);
    // Gives the display a native window and with it the peer that the mouse events are fed to.
    display.addToDesktop (0);
    display.setVisible (true);
    auto* peer = display.getPeer();
    ASSERT_NE (peer, nullptr);

    // A press and a release of a mouse button at a point of the tile, as the
    // window system hands them over; whether a menu opened.
    const auto click = [&] (juce::Point<int> inTile, juce::ModifierKeys button)
    {
        // The peer expects positions relative to the window's component, so the tile's point is
        // converted to the display's coordinates.
        const auto at = display.getLocalPoint (&tile, inTile).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        // First a move without buttons, so the pointer is over the target, then the press and the
        // release, each a millisecond later to keep the events in order.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, button, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, now + 1);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, now + 2);
        pump (5);
        // Closes an open menu and tells whether there was one, so the next click starts with no
        // menu in the way.
        return juce::PopupMenu::dismissAllActiveMenus();
    };

    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier), left (juce::ModifierKeys::leftButtonModifier);
    // The centre of the button at (70, 130), 180 by 20, is (160, 140).
    const auto button = tile.openButton.getBounds().getCentre();
    // At x = 300 and 20 pixels below the body top, clear of the button.
    const juce::Point<int> ground (tile.getWidth() - 20, tile.XgetBodyTop() + 20);
    // Both points are checked first, so a result below really belongs to the tile's own ground or
    // to the button, not to some other child.
    ASSERT_EQ (tile.getComponentAt (ground), &tile);
    ASSERT_EQ (tile.getComponentAt (button), &tile.openButton);

    // Repeated to show that a dismissed menu does not keep the next right click from opening it
    // again.
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_TRUE (click (ground, right)) << round;
        EXPECT_TRUE (click (button, right)) << round;
        // A left click on the greyed button must not open the menu.
        EXPECT_FALSE (click (button, left)) << round;
    }

    // Takes the native window away while the tiles still exist, before the teardown removes the
    // device.
    display.removeFromDesktop();
}
