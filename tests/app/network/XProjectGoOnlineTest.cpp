// The console's project panel with its project editor going online and back,
// and the services that going online switches in the application.

#include "../XAppTestSupport.h"

#include <app/network/XConsoleGoOnlineServices.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/services/X3rdPartyService.h>
#include <network/tcp/XTCPClient.h>
#include <proxy/dsp/XDSPProxyManager.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    // Timers and posted messages run only inside this call, so nothing moves on between two steps
    // of a test unless it is called.
    void xProjectGoOnlineTestPump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }
}

TEST (XProjectGoOnline, TheConsolesProjectPanelGoesOnlineWithItsEditorAndStaysThere)
{
    XTextTables::XsetCurrentLanguage (0);
    XScopedEdition edition { OEM_KAVREL };
    XScopedSettings settings;
    XScriptedPresenter presenter;
    // Answers each dialog with the Ok result at once, so going online never waits for a user. The
    // presenter also records the dialogs, which are counted below.
    presenter.answerDialog = [] (juce::Component&, const juce::String&) -> std::optional<int>
    {
        return XConsoleGoOnlineDialog::C_okResult;
    };
    XTestEnvironment test;
    Console console { test.environment };

    console.xnewProject();
    auto* panel = console.projectEditorPanel.get();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (console.projectEditor, nullptr);
    EXPECT_EQ (panel->XgetEditor(), console.projectEditor.get());
    EXPECT_EQ (panel->XgetProjectContainer(), console.project.get());
    EXPECT_TRUE (console.projectEditor->editorListeners.contains (panel));
    console.project->modified = false;

    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    // Online is already true when the button handler returns; being ready comes later, through the
    // message loop.
    EXPECT_TRUE (panel->XisOnline());

    // The 200 ms step, the dialog's Ok, nothing to load: live.
    for (int i = 0; i < 40 && ! panel->XisOnlineReady(); ++i)
        xProjectGoOnlineTestPump (50);

    // The loop above gives it at most 40 x 50 = 2000 ms and ends early once the panel is ready.
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_TRUE (panel->XisOnlineReady());
    // Going online must ask exactly once; a second dialog would be answered just as quietly and
    // show only in this count.
    EXPECT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (console.projectEditor->operatingMode, XGUI_MODE_OPERATE);

    // Still online long after the step that used to drop it.
    xProjectGoOnlineTestPump (400);
    EXPECT_TRUE (panel->XisOnline());

    panel->xgoOnline (false, false);
    EXPECT_FALSE (panel->XisOnline());
    // Leaving online must also bring the editor back to edit mode, not just clear the panel's own
    // state.
    EXPECT_EQ (console.projectEditor->operatingMode, XGUI_MODE_EDIT);

    // Closing deletes the panel, then the editor, then the project.
    console.xdeleteProjectAndViews();
    EXPECT_EQ (console.projectEditor, nullptr);
    // The listener list is static while the console is a local, so the console's pointer is taken
    // out before the console is destroyed.
    XModalDialog::C_callbackListener.remove (&console);
    XConsoleGoOnlineDialog::XdeleteInstance();
}

TEST (XProjectGoOnline, TheApplicationsServicesFollowGoingOnline)
{
    XScopedSettings settings;
    XConsoleGoOnlineServices::XinstallServices (true);
    auto* services = XGoOnlineServices::XgetServices();
    ASSERT_NE (services, nullptr);

    // The periodic read, restarted at the setting's period.
    XSystemSetting::XgetSettings().thirdPartyPeriodicRead = 2;
    // Noted before XgetInstance is called, so that the end of the test deletes the manager only if
    // it was not there beforehand.
    const bool hadManager = XDSPProxyManager::XgetExistingInstance() != nullptr;
    auto* manager = XDSPProxyManager::XgetInstance();
    // The setting 2 is turned into a countdown of 2000, the value the manager must then report.
    services->XsetDSPPeriodicRead (true, XGoOnlineServices::XperiodicReadCountdown (2));
    EXPECT_TRUE (manager->XisPeriodicRead());
    EXPECT_EQ (manager->XgetPeriodicReadCountdown(), 2000);
    services->XsetDSPPeriodicRead (false, 2000);
    EXPECT_FALSE (manager->XisPeriodicRead());

    // A third-party connection to a loopback listener goes inactive.
    juce::StreamingSocket listener;
    // Port 0 lets the system pick a free port, which getBoundPort tells afterwards. The listener
    // never accepts; the system completes the connection from the listen queue.
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));
    auto* thirdParty = X3rdPartyService::XgetInstance();
    ASSERT_TRUE (thirdParty->XstartService());
    auto client = thirdParty->XgetTCPClient();
    ASSERT_NE (client, nullptr);
    auto* connection = client->xgetConnection ("127.0.0.1", listener.getBoundPort(), false);
    ASSERT_NE (connection, nullptr);
    EXPECT_TRUE (connection->XisActive());
    // Releasing gives the connection back but must leave the object in place, as it is read again
    // below.
    client->XreleaseConnection (connection);

    services->XdeactivateThirdPartyConnections();
    EXPECT_FALSE (connection->XisActive());
    // Called directly instead of waiting for the timer. The inactive, released connection is
    // dropped here, so the pointer must not be used after this line.
    client->XtimerCallback();
    EXPECT_EQ (client->XgetConnectionCount(), 0);
    // The test gives up its own hold on the client before the service is stopped.
    client.reset();
    thirdParty->XstopService();

    // Clearing makes no Lua driver manager that was not there.
    const bool hadLua = XLuaDeviceDriverManager::XgetExistingInstance() != nullptr;
    services->XclearAllLuaDeviceDriverProcessing();
    services->XclearAllGenericProtocolProcessing();
    // The check compares with the state before, so it holds whether or not an earlier test had
    // already made a manager.
    EXPECT_EQ (XLuaDeviceDriverManager::XgetExistingInstance() != nullptr, hadLua);

    XConsoleGoOnlineServices::XinstallServices (false);
    EXPECT_EQ (XGoOnlineServices::XgetServices(), nullptr);

    if (! hadManager)
        XDSPProxyManager::XdeleteInstance();
}
