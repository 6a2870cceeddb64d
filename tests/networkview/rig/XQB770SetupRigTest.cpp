/*
 * Changes a simulated serial bridge's address and then its serial port through the setup dialog,
 * and checks the result in the dialog, in the proxy's identity and in the simulator's own
 * configuration line. The service reports the bridges it finds to the proxy manager, and the
 * physical device manager listens to the proxy managers, so a bridge can be used once bridge()
 * returns it online. Both applies run in one test because the second has to keep the address set
 * by the first.
 */
#include <XNetworkViewTestSupport.h>
#include <XOstrevinRigSupport.h>

#include <base/identities/XQB770DeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/setup/qb770/XQB770DeviceSetupDialog.h>
#include <gui/setup/qb770/XQB770DeviceSetupNetworkScreen.h>
#include <gui/setup/qb770/XQB770DeviceSetupSerialScreen.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
#include <proxy/physical/XQB770PhysicalDevice.h>
#include <proxy/qb770/XQB770Service.h>

namespace
{
    /** The bridge service, its proxy manager and the physical devices against
        devsim's one bridge (198.18.0.10, MAC 02-51-42-00-00-00, port 4001,
        mode 1, 115200 baud), set up through the dialog as a user would. */
    class XQB770SetupRigTest : public ::testing::Test
    {
    protected:
        // Listeners are joined before the test starts the service, so the first report of the
        // bridge already reaches both managers.
        void SetUp() override
        {
            ASSERT_TRUE (devsim.connected);
            ASSERT_EQ ("1", devsim.ok ("qb770 count"));
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XgetSettings().offlineTolerance = 3;
            XPhysicalDeviceManager::XgetInstance()->XsetDeviceListSaving (false);
            XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (true);
            service->XgetDeviceListeners().XaddListener (XQB770DeviceProxyManager::XgetInstance());
        }

        // The dialog goes first, as it is bound to the bridge. The service is stopped before its
        // listener is removed, and the loop then runs for reports already posted, while the
        // managers they are meant for still exist. The physical devices go before the proxies they
        // use.
        void TearDown() override
        {
            XQB770DeviceSetupDialog::XdeleteInstance();
            service->XstopService();
            service->XgetDeviceListeners().XremoveListener (XQB770DeviceProxyManager::XgetInstance());
            pump (200);
            XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
            XPhysicalDeviceManager::XdeleteInstance();
            XQB770DeviceProxyManager::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        static void pump (int ms)   { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

        /** Runs the message loop until condition holds. */
        static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 8000)
        {
            // Time is counted in slices of 10 ms given to the loop, not by a clock, so slow
            // handlers can stretch the limit. The last check after the loop catches a condition
            // met in the final slice.
            for (int waited = 0; waited < timeoutMs; waited += 10)
            {
                if (condition())
                    return true;

                pump (10);
            }

            return condition();
        }

        static void click (juce::Button& button)
        {
            button.triggerClick();
            pump (5);
        }

        // The MAC address 02-51-42-00-00-00 read as one 48-bit number, which is how the manager
        // looks the device up.
        static constexpr juce::uint64 C_bridgeID = 0x025142000000ull;

        // Null until the bridge has been found, so pumpUntil can poll it from the start.
        XQB770PhysicalDevice* bridge() const
        {
            return dynamic_cast<XQB770PhysicalDevice*> (XPhysicalDeviceManager::XgetInstance()->XgetDevice (C_bridgeID));
        }

        // Empty while any link to the identity is missing, so a comparison fails with a readable
        // value in place of a crash.
        juce::String reportedIP() const
        {
            auto* b = bridge();
            auto* proxy = b != nullptr ? b->XgetDeviceProxy() : nullptr;
            return proxy != nullptr && proxy->XgetDeviceID() != nullptr ? proxy->XgetDeviceID()->deviceIPText : juce::String();
        }

        XScopedSettings settings;
        XDevsim devsim;
        XQB770Service* service = XQB770Service::XgetInstance();
    };
}

//==============================================================================
TEST_F (XQB770SetupRigTest, ANetworkApplyMovesTheBridgeAndASerialApplyKeepsItThere)
{
    ASSERT_TRUE (service->XstartService());
    ASSERT_TRUE (pumpUntil ([&] { return bridge() != nullptr && bridge()->XisProxyOnline(); }));
    EXPECT_EQ (reportedIP(), "198.18.0.10");

    XNetworkViewPresenter presenter;
    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    dialog->setCurrentTabIndex (1);
    dialog->XsetupDevice (bridge());
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    ASSERT_EQ (network.ipEditor.getText(), "198.18.0.10");
    EXPECT_EQ (network.portEditor.getText(), "4001");

    click (network.changeButton);
    network.ipEditor.setText ("198.18.0.77", false);
    click (network.applyButton);

    // The bridge takes the configuration and announces itself from its new
    // address; only then is the change reported done.
    ASSERT_TRUE (pumpUntil ([&] { return presenter.boxes.size() == 1; })) << devsim.ok ("qb770 config 0");
    EXPECT_EQ (presenter.boxes[0].message, "Device IP setup successful.");
    EXPECT_EQ (reportedIP(), "198.18.0.77");
    EXPECT_EQ (network.ipEditor.getText(), "198.18.0.77");
    // rfind with position 0 can only match at the very start, so this asks whether the line begins
    // with the expected fields and ignores whatever follows them.
    EXPECT_EQ (devsim.ok ("qb770 config 0").rfind ("198.18.0.1:5000 198.18.0.77:4001 1 115200 3 100 1 1 270415", 0), 0u)
        << devsim.ok ("qb770 config 0");

    dialog->setCurrentTabIndex (2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    click (serial.modifyButton);
    // The baud item's ID is the rate plus one, so 9601 selects the 9600 expected in the
    // configuration. The notification is sent at once, as it would be for a user's choice.
    serial.baudList.setSelectedId (9601, juce::sendNotificationSync);
    serial.parityList.setSelectedId (25, juce::sendNotificationSync);
    click (serial.applyButton);

    ASSERT_TRUE (pumpUntil ([&] { return presenter.boxes.size() == 2; })) << devsim.ok ("qb770 config 0");
    EXPECT_EQ (presenter.boxes[1].message, "Device serial port setup successful.");
    EXPECT_EQ (devsim.ok ("qb770 config 0").rfind ("198.18.0.1:5000 198.18.0.77:4001 1 9600 27 100 1 2 270415", 0), 0u)
        << devsim.ok ("qb770 config 0");
    EXPECT_EQ (reportedIP(), "198.18.0.77");
    EXPECT_EQ (bridge()->XgetDeviceProxy()->XgetDeviceID()->deviceBroadcastText, "198.18.0.255");

    click (dialog->doneButton);
}
