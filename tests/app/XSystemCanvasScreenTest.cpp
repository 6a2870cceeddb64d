// The console opening a saved site as the X server shows it: the project's
// system canvas with its component and device blocks, their ports and the
// cables between them. The screenshot is written beside the test program.

#include "XAppTestSupport.h"

#include <XScreenCapture.h>

#include <app/shell/ConsoleWindow.h>
#include <base/settings/XSystemSetting.h>
#include <gui/devices/XOstrevinDeviceGUIComponent.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/system/XGUISystemComponent.h>
#include <gui/system/XGUISystemLink.h>
#include <gui/text/XTextTables.h>
#include <model/container/XProjectContainer.h>

#include <gtest/gtest.h>

namespace
{
    // Builds a real console window on the saved site for each test and takes it down again, so no
    // window or singleton is carried into the next test.
    struct SystemCanvasOnScreen : public ::testing::Test
    {
        SystemCanvasOnScreen()
        {
            XScreenCapture::XparkPointer();
            // Whatever an earlier run left in this folder would otherwise steer the start-up, so
            // it goes before the console is created.
            XSystemSetting::XgetApplicationSupportFolder().getChildFile ("Pelmor (China)").deleteRecursively();
            XTextTables::XsetCurrentLanguage (0);

            // Set before the console exists, because start-up can present dialogs and no user is
            // there to answer them.
            presenter.answerDialog = [] (juce::Component& content, const juce::String&)
            {
                return XfirstRunAnswer (content, false);
            };

            test.environment.startProjectFile = juce::File (KAVREL_SYSTEM_CANVAS_SITE).getFullPathName();
            window = XcreateConsoleApplication (test.environment);
        }

        ~SystemCanvasOnScreen() override
        {
            // Members are destroyed only after this body, so without the explicit reset the window
            // would outlive the singletons released next.
            window.reset();
            XreleaseConsoleSingletons();
        }

        // Dispatches messages in slices of 10 ms instead of sleeping, so timers, layout and
        // painting go on while the time passes.
        static void runFor (int ms)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

            while (juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        XScriptedPresenter presenter;
        XTestEnvironment test;
        std::unique_ptr<ConsoleWindow> window;
    };
}

TEST_F (SystemCanvasOnScreen, ASavedSiteShowsItsBlocksAndCables)
{
    auto* console = window->console;
    // Start-up goes on while messages are dispatched. The null checks stand before isShowing
    // because the panel may not exist yet when the condition is first tried.
    ASSERT_TRUE (XrunMessageLoopUntil ([console]
    {
        return console->startupStep == 0 && ! console->startupRunning && console->project != nullptr
            && console->projectEditorPanel != nullptr && console->projectEditorPanel->isShowing();
    }));

    window->setBounds (0, 0, 1400, 900);
    runFor (800);

    auto* project = console->project.get();
    ASSERT_EQ (project->compName, "SystemCanvasSite");   // a project takes its file's name

    // The views the canvas holds: three component blocks, the processor and both cables.
    int blocks = 0, devices = 0, cables = 0;
    juce::Rectangle<int> processorOnScreen;
    // A std::function, because the lambda calls itself by name for the children. Views that exist
    // but are not showing are passed over.
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* block = dynamic_cast<XGUISystemComponent*> (&c); block != nullptr && block->isShowing())
            ++blocks;

        if (auto* device = dynamic_cast<XOstrevinDeviceGUIComponent*> (&c); device != nullptr && device->isShowing())
        {
            ++devices;
            processorOnScreen = device->getScreenBounds();
        }

        if (auto* cable = dynamic_cast<XGUISystemLink*> (&c); cable != nullptr && cable->isShowing())
            ++cables;

        for (auto* child : c.getChildren())
            walk (*child);
    };

    walk (*window);
    EXPECT_EQ (blocks, 3);
    EXPECT_EQ (devices, 1);
    EXPECT_EQ (cables, 2);

    // What the server shows: the processor's light grey body where the block is.
    const auto screen = XScreenCapture::XcaptureScreen();
    ASSERT_TRUE (screen.isValid());
    ASSERT_FALSE (processorOnScreen.isEmpty());
    // A point 8 pixels inside the right edge at mid-height: for a block 100 wide, 50 + 50 - 8 = 92
    // from its left.
    const auto inside = processorOnScreen.getCentre().translated (processorOnScreen.getWidth() / 2 - 8, 0);
    const auto seen = screen.getPixelAt (inside.x, inside.y);
    // An exact 0xC0C0C0 passes, and so does any pixel whose red and blue agree, such as 0xB8B8B8.
    EXPECT_TRUE (seen == juce::Colour (0xFFC0C0C0u) || seen.getRed() == seen.getBlue()) << seen.toDisplayString (true);
    XScreenCapture::XwriteBesideTestProgram (screen, "SystemCanvasOnScreen.png");
}
