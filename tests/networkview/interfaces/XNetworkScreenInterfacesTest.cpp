/*
 * Starts a device's network statistic from the setup screen three times, while the computer has
 * no, one and then two usable loopback addresses, and checks how the screen picks the address to
 * test from. The aliases are really added to the lo interface, so each step builds on the one
 * before. The recording proxy keeps the commands the screen sends, and the presenter keeps the
 * dialogs it opens.
 */
#include <XNetworkViewTestSupport.h>

#include <app/network/XNetworkInterfaceProvider.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/setup/device/XDeviceSetupNetworkScreen.h>
#include <gui/setup/device/XNetworkInterfaceSelectionDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

#include <cstdlib>

namespace
{
    /** The computer's usable addresses as the start-up collects them. */
    juce::StringArray networkScreenInterfacesUsable()
    {
        XSystemNetworkInterfaceProvider provider;
        return XNetworkInterfaceProvider::XcollectUsableAddresses (provider.XgetInterfaceAddresses());
    }

    /** The network view's definitions and managers, in the loopback rig. */
    class XNetworkScreenInterfacesTest : public XNetworkViewTest {};
}

//==============================================================================
TEST_F (XNetworkScreenInterfacesTest, OneLoopbackAliasStartsTheStatisticAtOnceASecondOneAsksFirst)
{
    if (std::getenv ("KAVREL_LOOPBACK_RIG") == nullptr)
        GTEST_SKIP() << "adds loopback addresses: only in the namespace of RunWithLoopbackAliases.sh";

    XGUIConstant::XinitializeConstant();

    auto* identity = new XOstrevinDeviceID();
    identity->deviceID = 0xAABBCCDDEE10;
    identity->deviceModelName = "QEV-OSTREVIN-0808";
    XRecordingOstrevinProxy proxy (identity);
    proxy.XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("QEV-OSTREVIN-0808"));
    proxy.XsetDeviceOnlineStatus (true);
    XOstrevinPhysicalDevice device (&proxy);
    device.XobjectInitialize();

    XDeviceSetupNetworkScreen screen;
    screen.setSize (480, 10);
    XNetworkViewPresenter presenter;

    // The addresses are collected anew on every call, because the test adds aliases between calls.
    // triggerClick only posts the click, so the loop has to run before anything can be checked.
    auto start = [&]
    {
        XSystemSetting::XgetSettings().localAddressList = networkScreenInterfacesUsable();
        screen.XactivateScreen (&device);
        screen.statisticButton.triggerClick();
        pump (10);
    };

    // Only 127.0.0.1, which is never offered: the button does nothing.
    start();
    EXPECT_TRUE (XSystemSetting::XgetSettings().localAddressList.isEmpty());
    EXPECT_FALSE (screen.XisStatisticRunning());
    EXPECT_TRUE (presenter.dialogs.empty());

    ASSERT_EQ (std::system ("ip address add 127.0.0.2/8 dev lo"), 0);
    start();
    EXPECT_EQ (XSystemSetting::XgetSettings().localAddressList, juce::StringArray ("127.0.0.2"));
    EXPECT_TRUE (screen.XisStatisticRunning());
    EXPECT_TRUE (presenter.dialogs.empty());
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_UDP_TEST_INTERFACE), juce::Array<juce::var> (juce::var ("127.0.0.2")));
    // Ends the first run, so that the check after the next start speaks of that start alone.
    screen.XdeActivateScreen();

    ASSERT_EQ (std::system ("ip address add 127.0.0.3/8 dev lo"), 0);
    start();
    EXPECT_EQ (XSystemSetting::XgetSettings().localAddressList, juce::StringArray ("127.0.0.2", "127.0.0.3"));
    EXPECT_FALSE (screen.XisStatisticRunning());
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    // Item indices count from 0, so 1 is the second address offered.
    EXPECT_EQ (XNetworkInterfaceSelectionDialog::C_networkScreen->interfaceBox.getItemText (1), "127.0.0.3");

    presenter.XendLastDialog (2);
    pump (10);
    EXPECT_TRUE (screen.XisStatisticRunning());
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_UDP_TEST_INTERFACE).getLast(), juce::var ("127.0.0.3"));

    screen.XdeActivateScreen();
    XNetworkInterfaceSelectionDialog::XdeleteInstance();
    // The settings are shared by the whole process and would carry the aliases into later tests.
    XSystemSetting::XgetSettings().localAddressList.clear();
    XGUIConstant::XreleaseConstant();
}
