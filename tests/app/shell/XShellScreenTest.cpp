// The main window, its dialogs, menus and views as the X server shows them:
// read back from the screen under Xvfb, not painted afresh, so that pictures
// left behind and items drawn over others show up. Nothing moves the mouse.
// The screenshots are written beside the test program for a person to see.

#include "../XAppTestSupport.h"

#include <XScreenCapture.h>

#include <app/shell/ConsoleWindow.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/BinaryData.h>
#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/text/XTextTables.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using XScreenCapture::XcaptureScreen;
    using XScreenCapture::XwriteBesideTestProgram;

    /** True when a and b hold the same pixels. */
    bool xShellScreensAgree (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        const auto rowBytes = (size_t) (da.width * da.pixelStride);

        for (int y = 0; y < da.height; ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), rowBytes) != 0)
                return false;

        return true;
    }

    struct ShellOnScreen : public ::testing::Test
    {
        ShellOnScreen()
        {
            XScreenCapture::XparkPointer();
            XSystemSetting::XgetApplicationSupportFolder().getChildFile ("Pelmor (China)").deleteRecursively();
            XTextTables::XsetCurrentLanguage (0);

            // A first run, offline, into the network view.
            presenter.answerDialog = [] (juce::Component& content, const juce::String&)
            {
                return XfirstRunAnswer (content, true);
            };

            window = XcreateConsoleApplication (test.environment);
        }

        ~ShellOnScreen() override
        {
            window.reset();
            XreleaseConsoleSingletons();
        }

        bool started()
        {
            return XrunUntilInNetworkView (*window);
        }

        /** Runs the message loop for ms milliseconds. */
        static void runFor (int ms)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

            while (juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        /** The screen once it has stopped changing: two captures 200 ms of
            message loop apart that agree. A fixed wait before one capture is
            too short on a loaded machine, where the repaint timer, this
            program or the X server can go without a processor for longer;
            after 5 s of change the last capture is taken as it is. */
        static juce::Image settledScreen()
        {
            auto last = XcaptureScreen();
            const auto end = juce::Time::getMillisecondCounter() + 5000;

            while (juce::Time::getMillisecondCounter() < end)
            {
                runFor (200);
                auto next = XcaptureScreen();

                if (xShellScreensAgree (last, next))
                    return next;

                last = next;
            }

            return last;
        }

        /** The screen once shows(capture) holds, or after 10 s the last
            capture. Where the window below is to repaint what a closed window
            uncovered, that repaint can come seconds late on a loaded machine,
            well after the screen has looked still for a while; a picture
            that stays behind still fails the check that follows. */
        static juce::Image screenOnce (const std::function<bool (const juce::Image&)>& shows)
        {
            auto last = XcaptureScreen();
            const auto end = juce::Time::getMillisecondCounter() + 10000;

            while (! shows (last) && juce::Time::getMillisecondCounter() < end)
            {
                runFor (100);
                last = XcaptureScreen();
            }

            return last;
        }

        /** The window at (0, 0) with the given size, drawn. */
        void place (int width, int height)
        {
            window->setBounds (0, 0, width, height);
            settledScreen();
        }

        /** Where the menu bar's names end, in its own pixels. */
        int menuNamesEnd()
        {
            auto* bar = dynamic_cast<juce::MenuBarComponent*> (window->getMenuBarComponent());
            const auto names = window->console->getMenuBarNames();
            int end = 0;

            for (int i = 0; i < names.size(); ++i)
                end += bar->getLookAndFeel().getMenuBarItemWidth (*bar, i, names[i]);

            return end;
        }

        XScriptedPresenter presenter;
        XTestEnvironment test;
        std::unique_ptr<ConsoleWindow> window;
    };

    /** The share of pixels of area that are the same in a and b. */
    float sameShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());

        if (area.isEmpty())
            return 0.0f;

        int same = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                same += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 1 : 0;

        return (float) same / (float) (area.getWidth() * area.getHeight());
    }

    float brightShare (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        int bright = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                bright += image.getPixelAt (x, y).getPerceivedBrightness() > 0.5f ? 1 : 0;

        return area.isEmpty() ? 0.0f : (float) bright / (float) (area.getWidth() * area.getHeight());
    }
}

//==============================================================================
TEST_F (ShellOnScreen, TheSizeLimitsReachTheWindowSystem)
{
    ASSERT_TRUE (started());
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);

    XScreenCapture::XWindowSizeHints hints;
    XrunMessageLoopUntil ([&]
    {
        hints = XScreenCapture::XreadSizeHints (peer->getNativeHandle());
        return hints.minWidth > 0;
    });

    EXPECT_EQ (hints.minWidth, 400);
    EXPECT_EQ (hints.minHeight, 300);
    EXPECT_EQ (hints.maxWidth, 8192);
    EXPECT_EQ (hints.maxHeight, 8192);

    // The framework places the window again on its first paint after an idle
    // spell of 3 s and writes hints without the limits; they come back.
    runFor (3500);
    window->repaint();
    runFor (100);
    EXPECT_TRUE (XrunMessageLoopUntil ([&]
    {
        hints = XScreenCapture::XreadSizeHints (peer->getNativeHandle());
        return hints.minWidth == 400 && hints.minHeight == 300;
    }));
}

TEST_F (ShellOnScreen, NothingCoversTheMenuNames)
{
    ASSERT_TRUE (started());
    auto* console = window->console;
    juce::Component* items[] = { console->danteViewButton.get(), console->networkViewButton.get(),
                                 console->projectViewButton.get(), console->projectInfoLabel.get(),
                                 console->stopCaptureButton.get() };

    for (int width : { 800, 1000, 1280 })
    {
        SCOPED_TRACE (width);
        place (width, 600);
        const int namesEnd = menuNamesEnd();
        const auto names = window->getMenuBarComponent()->getScreenBounds().withWidth (namesEnd);
        const auto withItems = settledScreen();
        XwriteBesideTestProgram (withItems, "MainWindow_" + juce::String (width) + ".png");

        for (auto* item : items)
        {
            if (item->isVisible() && ! item->getBounds().isEmpty())
            {
                EXPECT_GE (item->getX(), namesEnd) << item->getName();
            }
        }

        // Wide enough, both view buttons are there to be used.
        if (width >= 1000)
        {
            EXPECT_FALSE (console->danteViewButton->getBounds().isEmpty());
            EXPECT_FALSE (console->networkViewButton->getBounds().isEmpty());
        }

        // The names look the same with the items taken away.
        juce::Array<juce::Component*> hidden;

        for (auto* item : items)
        {
            if (item->isVisible())
            {
                hidden.add (item);
                item->setVisible (false);
            }
        }

        const auto withoutItems = settledScreen();

        for (auto* item : hidden)
            item->setVisible (true);

        EXPECT_EQ (sameShare (withItems, withoutItems, names), 1.0f);
    }
}

TEST_F (ShellOnScreen, TheNetworkViewShowsItsRefreshButton)
{
    ASSERT_TRUE (started());
    place (1000, 600);

    int size = 0;
    ASSERT_NE (BinaryData::getNamedResource ("RefreshButton_png", size), nullptr);

    auto& button = window->console->networkViewPanel->refreshButton;
    ASSERT_TRUE (button.isShowing());
    EXPECT_TRUE (button.getNormalImage().isValid());
    const auto area = button.getScreenBounds();
    ASSERT_FALSE (area.isEmpty());

    const auto shown = settledScreen();
    XwriteBesideTestProgram (shown, "NetworkView.png");
    button.setVisible (false);
    const auto without = settledScreen();
    button.setVisible (true);

    // The picture changes a good part of the button's area.
    EXPECT_LT (sameShare (shown, without, area), 0.8f);
}

TEST_F (ShellOnScreen, AboutKeepsItsSizeShowsTheLogoAndLeavesNoPicture)
{
    ASSERT_TRUE (started());
    place (800, 600);
    XModalDialog::XsetPresenter (nullptr);      // the dialogs on screen from here

    auto* about = XAboutDialog::XgetInstance();
    auto dialogWindow = [about] { return about->findParentComponentOfClass<juce::DialogWindow>(); };
    const auto before = settledScreen();

    for (int opening = 1; opening <= 5; ++opening)
    {
        SCOPED_TRACE (opening);
        window->console->perform (juce::ApplicationCommandTarget::InvocationInfo (0x2130));
        ASSERT_TRUE (XrunMessageLoopUntil ([&] { return dialogWindow() != nullptr && dialogWindow()->isShowing(); }));
        const auto bounds = dialogWindow()->getScreenBounds();
        EXPECT_EQ (bounds.getWidth(), 250);
        EXPECT_EQ (bounds.getHeight(), 300);

        const auto shown = settledScreen();
        XwriteBesideTestProgram (shown, "About_" + juce::String (opening) + ".png");

        // The logo: a light word mark on the black screen, where the screen draws it.
        auto& screen = *XAboutDialog::C_aboutScreen;
        ASSERT_GT (screen.logoWidth, 0);
        const int drawn = screen.getWidth() < 290 ? screen.getWidth() - 20 : 270;
        const auto logo = screen.localAreaToGlobal (juce::Rectangle<int> ((screen.getWidth() - drawn) / 2, screen.topOffset + 10,
                                                                          drawn, screen.logoHeight * drawn / screen.logoWidth));
        EXPECT_GT (brightShare (shown, logo), 0.03f);
        EXPECT_LT (brightShare (shown, logo), 0.7f);

        about->okButton.triggerClick();
        ASSERT_TRUE (XrunMessageLoopUntil ([&] { return dialogWindow() == nullptr; }));

        // Closed with nobody touching the mouse, it has gone from the screen too.
        const auto closed = screenOnce ([&] (const juce::Image& shot) { return sameShare (before, shot, bounds) > 0.99f; });

        if (opening == 5)
            XwriteBesideTestProgram (closed, "About_closed.png");

        EXPECT_GT (sameShare (before, closed, bounds), 0.99f);
    }
}

TEST_F (ShellOnScreen, AMenuClosedByChoosingAnItemLeavesNoPicture)
{
    ASSERT_TRUE (started());
    place (800, 600);
    const auto before = settledScreen();
    auto& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();

    // The View menu; its first entry shows the network view, which is shown already.
    // On a loaded machine the window system can take a menu down before it is
    // drawn; such a menu is opened again, a bounded number of times.
    juce::Component::SafePointer<juce::Component> menu;
    juce::Rectangle<int> area;
    juce::Image shown;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (XrunMessageLoopUntil ([&] { return desktop.getNumComponents() == windows; }));
        dynamic_cast<juce::MenuBarComponent*> (window->getMenuBarComponent())->showMenu (2);
        ASSERT_TRUE (XrunMessageLoopUntil ([&] { return desktop.getNumComponents() > windows; }));
        menu = desktop.getComponent (desktop.getNumComponents() - 1);
        area = menu->getScreenBounds();
        shown = settledScreen();
        if (menu != nullptr && sameShare (before, shown, area) < 0.9f)
            break;
    }
    XwriteBesideTestProgram (shown, "ViewMenu_shown.png");
    ASSERT_NE (menu, nullptr);
    EXPECT_LT (sameShare (before, shown, area), 0.9f);

    // Chosen from the keyboard, as the mouse must not move.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return desktop.getNumComponents() == windows; }));

    const auto closed = screenOnce ([&] (const juce::Image& shot) { return sameShare (before, shot, area) > 0.99f; });
    XwriteBesideTestProgram (closed, "ViewMenu_closed.png");
    EXPECT_GT (sameShare (before, closed, area), 0.99f);
    EXPECT_EQ (window->console->currentView, 0);
}
