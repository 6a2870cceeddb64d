#include "XOnScreenFixture.h"

#include <base/identities/XDanteDeviceID.h>
#include <gui/dante/XDanteViewEditors.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/windows/XScrollWindow.h>

#include <XScreenCapture.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
    /** A real window on the test's own X server, driven by xdotool as a user
        would drive it; every state is written beside the test program. */
    class XNetworkViewOnScreen : public XOnScreenFixture<XNetworkViewTest>
    {
    protected:
        void SetUp() override
        {
            XOnScreenFixture::SetUp();
            XModalDialog::XsetPresenter (nullptr);
        }

        /** Answers what the next click opens: keys after a pause, typed from a
            thread of its own while the message loop keeps running here. */
        struct XAnswer
        {
            std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>> (false);
            std::thread worker;

            void finish()
            {
                while (! done->load())
                    pump (10);

                worker.join();
            }
        };

        /** Tells from the message thread, where the modal stack may be read,
            whether a message box is up; its flag is read by an answering thread. */
        struct XMessageBoxWatch  : private juce::Timer
        {
            std::shared_ptr<std::atomic<bool>> up = std::make_shared<std::atomic<bool>> (false);

            XMessageBoxWatch()             { startTimer (20); }
            ~XMessageBoxWatch() override   { stopTimer(); }

            void timerCallback() override
            {
                auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
                *up = dynamic_cast<juce::AlertWindow*> (modal) != nullptr;
            }
        };

        static std::unique_ptr<XAnswer> answerLater (juce::StringArray keys, const juce::String& picture = {},
                                                     std::shared_ptr<std::atomic<bool>> boxUp = {})
        {
            auto answer = std::make_unique<XAnswer>();
            auto done = answer->done;
            answer->worker = std::thread ([keys, picture, done, boxUp]
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (800));

                // A key meant for a message box waits for the box: on a loaded
                // machine it comes well after the choice that asks for it.
                for (int waited = 0; boxUp != nullptr && ! boxUp->load() && waited < 30000; waited += 20)
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));

                if (picture.isNotEmpty())
                    XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), picture);

                for (auto& key : keys)
                {
                    XScreenCapture::XtypeKey (key.toRawUTF8());
                    std::this_thread::sleep_for (std::chrono::milliseconds (400));
                }

                *done = true;
            });
            return answer;
        }

    };
}

TEST_F (XNetworkViewOnScreen, ProjectFromTwoTilesAndOfflineDevicesRemoved)
{
    struct Recorder : public XNetworkViewPanelListener
    {
        void XcreateNewProjectHandler (juce::Array<long long>& ids) override  { created = ids; }
        juce::Array<long long> created;
    } recorder;

    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay (juce::StringArray { "198.18.0.2" });
    panel.XsetDisplay (display);
    panel.XaddNetworkViewListener (&recorder);

    const auto first = brask (1, true);
    const auto second = brask (2, true);
    brask (3, false);
    brask (4, false);
    show (panel, 1100, 600);
    picture ("NetworkView_1100_4tiles.png");

    const auto tiles = display->XgetTiles();
    ASSERT_EQ (tiles.size(), 4);
    EXPECT_EQ (tiles[3]->getPosition(), juce::Point<int> (20, 180));

    click (*tiles[1]);
    click (*tiles[0], "ctrl");
    EXPECT_EQ (display->XgetSelection(), (juce::Array<XNVDeviceGUIComponent*> { tiles[1], tiles[0] }));
    EXPECT_TRUE (panel.createButton.isEnabled());
    picture ("NetworkView_1100_2selected.png");

    click (panel.createButton);
    EXPECT_EQ (recorder.created, (juce::Array<long long> { (long long) second, (long long) first }));

    // "Yes" is the box's first button, which Return presses.
    auto answering = answerLater ({ "Return" }, "NetworkView_RemoveOfflineQuestion.png");
    click (panel.removeOfflineButton);
    answering->finish();
    pump (300);
    EXPECT_EQ (display->XgetTiles().size(), 2);
    picture ("NetworkView_1100_afterRemoveOffline.png");
    panel.XremoveNetworkViewListener (&recorder);
}

TEST_F (XNetworkViewOnScreen, DanteViewFoldsResizesScrollsAndAsksForTheInterface)
{
    XDanteConnectionViewPanel panel;
    show (panel, 1200, 700);
    picture ("DanteView_empty.png");

    std::vector<std::unique_ptr<XDeviceProxy>> proxies;
    auto* physical = XPhysicalDeviceManager::XgetInstance();

    for (int i = 0; i < 3; ++i)
    {
        proxies.push_back (XnetworkViewTestDanteDevice (0x001DC1200000 + (juce::uint64) i, "Stage-" + juce::String (i), 32, 16));
        physical->XproxyAddedHandler (proxies.back().get());
        pump();
        proxies.back()->XsetDeviceOnlineStatus (true);
        proxies.back()->XsendActionLetter (XPROXY_ACTION_DANTE_ONLINE);
        pump();
    }

    ASSERT_EQ (panel.XgetListedDevices().size(), 3);
    picture ("DanteView_3devices.png");

    click (*panel.minimiseButton);
    EXPECT_TRUE (panel.minimised);
    EXPECT_EQ (panel.gridWindow->getX(), 185);
    picture ("DanteView_folded.png");
    click (*panel.resumeButton);
    EXPECT_FALSE (panel.minimised);

    // The receiver area's right edge dragged far right stops at 600.
    const auto edge = panel.receiverWindow->getScreenBounds();
    xdotool ("mousemove " + juce::String (edge.getRight() - 1) + " " + juce::String (edge.getY() + 100));
    xdotool ("mousedown 1 mousemove_relative --sync 300 0 mousemove_relative --sync 400 0 mouseup 1");
    pump (300);
    EXPECT_EQ (panel.receiverWidth, 600);

    // The wheel over the grid scrolls it, and the receiver header with it.
    const auto grid = panel.gridWindow->getScreenBounds().getCentre();
    xdotool ("mousemove " + juce::String (grid.x) + " " + juce::String (grid.y) + " click 5 click 5 click 5");
    pump (300);
    EXPECT_GT (panel.gridWindow->getViewPositionY(), 0);
    EXPECT_EQ (panel.receiverEditor->getY(), -panel.gridWindow->getViewPositionY());
    picture ("DanteView_resized_scrolled.png");

    // An interface choice answered "No": the primary comes back.
    std::thread reports ([&] { panel.XdanteCMMAvailableNetworkInterfaceUpdated ({ "eth0", "eth1", "eth2" });
                               panel.XdanteCMMCurrentPrimaryInterfaceUpdated ("eth0"); });

    while (panel.interfaceBox->getSelectedId() != 1)
        pump (10);

    reports.join();
    XMessageBoxWatch question;
    auto choosing = answerLater ({ "Down", "Return" });
    auto answering = answerLater ({ "Escape" }, "DanteView_InterfaceQuestion.png", question.up);
    click (*panel.interfaceBox);
    choosing->finish();
    answering->finish();
    pump (300);
    EXPECT_EQ (panel.interfaceBox->getSelectedId(), 1);

    for (auto& proxy : proxies)
        physical->XproxyRemovedHandler (proxy.get());
}
