// The application started offline: the texts the layers below the console
// show (a USB recovery's progress, the services' messages) come from its
// tables as they do when the network services start.

#include "../XAppTestSupport.h"

#include <app/console/Console.h>
#include <app/shell/ConsoleWindow.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <network/services/XGenericDSPService.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>

#include <gtest/gtest.h>

TEST (XOfflineStart, TheUSBRecoveryTextsAreThereWithoutTheNetworkServices)
{
    XTextTables::XsetCurrentLanguage (0);
    XOstrevinDeviceProxy::C_literalText = nullptr;
    XGenericDSPService::C_literalText = nullptr;

    XScriptedPresenter presenter;
    presenter.answerDialog = [] (juce::Component& content, const juce::String&) { return XfirstRunAnswer (content, true); };
    XTestEnvironment test;
    bool servicesStarted = false;
    test.environment.startNetworkServices = [&servicesStarted] { servicesStarted = true; return 0; };
    auto window = XcreateConsoleApplication (test.environment);
    ASSERT_TRUE (XrunUntilInNetworkView (*window));

    EXPECT_TRUE (XSystemSetting::XgetSettings().offlineMode);
    EXPECT_FALSE (servicesStarted);

    // "Sending firmware data to device ..." and "USB upgrade successful.", as
    // the progress of a main board's recovery reads them.
    for (int row : { 252, 253 })
    {
        auto* table = XOstrevinDeviceProxy::C_literalText.load();
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table (row), XLiteral::XgetText (row));
        EXPECT_TRUE (table (row).isNotEmpty());
    }

    EXPECT_NE (XGenericDSPService::C_literalText.load(), nullptr);
    window.reset();
    XreleaseConsoleSingletons();
}
