// The Lua driver list and the Lua driver editor panel in real windows, driven
// through the X server with xdotool as a user would drive them. The test
// runner gives the suite an X server of its own; pictures are written beside
// the test program.

#include "../XAppTestSupport.h"

#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XLuaDriverEditor.h>
#include <gui/modal/XModalDialog.h>
#include <app/lua/XLuaDriverEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/lua/XLuaDriverContainer.h>

#include <KavrelTestSupport.h>
#include <XScreenCapture.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // The tests of this suite share one JUCE GUI session, held in static members: it starts before
    // the first test and ends after the last. Whatever a test leaves in singletons or static
    // fields is therefore still there for the next one, which is why each test cleans up at its
    // end.
    class XLuaDriverOnScreen : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // JUCE takes a non-null createInstance as the sign of a standalone application. This
            // factory makes no application object, so code asking for the running application
            // still gets null. A factory that is already set is kept.
            if (::juce::JUCEApplicationBase::createInstance == nullptr)
                ::juce::JUCEApplicationBase::createInstance = [] () -> ::juce::JUCEApplicationBase* { return nullptr; };

            // The atoms are made before JUCE starts and released after it has shut down, so they
            // are there for the whole GUI session.
            atoms = std::make_unique<XScreenCapture::XWindowManagerAtoms>();
            gui = std::make_unique<::juce::ScopedJuceInitialiser_GUI>();
        }

        static void TearDownTestSuite()
        {
            gui.reset();
            atoms.reset();
        }

        // Clicks and keys sent by xdotool arrive as X events and are handled only while this loop
        // runs. A test must call it after sending input and before reading the result.
        static void runFor (int milliseconds)
        {
            ::juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        }

        static void capture (const ::juce::String& name)
        {
            // Repaints are asynchronous, so pending ones get 300 ms to reach the screen before it
            // is grabbed.
            runFor (300);
            XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), name);
        }

        static std::unique_ptr<XScreenCapture::XWindowManagerAtoms> atoms;
        static std::unique_ptr<::juce::ScopedJuceInitialiser_GUI> gui;
    };

    std::unique_ptr<XScreenCapture::XWindowManagerAtoms> XLuaDriverOnScreen::atoms;
    std::unique_ptr<::juce::ScopedJuceInitialiser_GUI> XLuaDriverOnScreen::gui;

    // A plain top-level window around a component it doesn't own. The content must outlive the
    // window or be detached first; the tests declare the window after its content, so the window
    // is destroyed first.
    class XLuaDriverOnScreenWindow : public ::juce::DocumentWindow
    {
    public:
        XLuaDriverOnScreenWindow (::juce::Component& content, int width, int height)
            : ::juce::DocumentWindow ("Lua", ::juce::Colours::lightgrey, 0, true)
        {
            setUsingNativeTitleBar (true);
            // The false keeps the window from taking its size from the content; the content is
            // fitted to the bounds set next.
            setContentNonOwned (&content, false);
            setBounds (0, 0, width, height);
            setVisible (true);
        }
    };
}

//==============================================================================
TEST_F (XLuaDriverOnScreen, TypingReachesTheDriverThroughTheEditors)
{
    XScopedSettings settings;
    XTextTables::XsetCurrentLanguage (0);
    XModelRegistration::XregisterClasses();
    XEditorRegistration::XregisterClasses();
    XGUIConstant::XinitializeConstant();

    // The panel is handed a plain pointer to this container, so it is declared outside the panel's
    // block and outlives it.
    XLuaDriverContainer driver;
    driver.definition.XsetDefinitionID (4500001);
    driver.definition.XsetName ("Beam");
    driver.definition.XsetDescription ("Beam projector");
    driver.definition.XsetManufacturer ("Acme");
    driver.definition.XsetVersion ("1.0.0");
    driver.definition.XsetDates ("2026-12-15 18:00:00", "2026-12-15 18:00:00");
    driver.definition.XsetScript ("-- Beam projector\nlocal power = \"on\"\n\nfunction LuaDriverInitialization (id, address, parameters)\n"
                                  "  XConsoleLog (id, 'start ' .. address .. '\\n')\n  return 42\nend\n");
    juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> parameters;
    parameters.add ({ 0, 10, "Port", "4352" });
    parameters.add ({ 1, 12, "User", "admin" });
    driver.definition.XsetDeviceParameters (parameters);
    driver.XsetContainerSize (500, 500);

    {
        XLuaDriverEditorPanel panel;
        panel.XsetupDriver (&driver);
        XLuaDriverOnScreenWindow window (panel, 1000, 760);
        runFor (500);
        // Filling the editors from the driver must not count as a user's edit, even after 500 ms
        // of messages.
        EXPECT_FALSE (driver.modified);
        capture ("LuaDriverHeader_design.png");

        auto* header = panel.XgetDriverEditor();
        ASSERT_NE (header, nullptr);

        // The script tab, clicked; typing at the end reaches the container.
        auto* tab = panel.XgetTabBar()->getTabbedButtonBar().getTabButton (1);
        // The mouse works in screen coordinates, so the component's bounds are converted before
        // the click.
        ASSERT_TRUE (XScreenCapture::XclickAt (tab->getScreenBounds().getCentre()));
        runFor (400);
        EXPECT_EQ (panel.XgetSelectedTab(), 1);

        auto* script = panel.XgetScriptEditor();
        // The point lies 40 pixels right of and 20 above the pane's lower left corner: for a
        // corner at (10, 700) it is (50, 680). The click only has to give the pane the keyboard
        // focus, as ctrl+End then moves the caret to the end of the text.
        ASSERT_TRUE (XScreenCapture::XclickAt (script->scriptPane->getScreenBounds().getBottomLeft().translated (40, -20)));
        runFor (200);
        ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+End" }));
        ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", "typed = 1" }));
        runFor (400);
        EXPECT_TRUE (driver.definition.XgetScript().endsWith ("typed = 1")) << driver.definition.XgetScript();
        // The editor's document and the container must hold the same text, so the typing changed
        // nothing else on its way through.
        EXPECT_EQ (driver.definition.XgetScript(), script->scriptDocument.getAllContent());
        capture ("LuaDriverScript_design.png");

        // Testing mode as the panel shows it (no device here): the console
        // above, the script below, typing held back for Apply.
        panel.XsetPanelOperatingMode (XGUI_MODE_OPERATE, XLuaDriverEditorPanel::XgetDeviceKey (0x7f000001u), nullptr);
        panel.resized();
        script->consoleDocument.replaceAllContent ("Lua Processor ID : 1\nstart 127.0.0.1\n");
        runFor (200);
        // Taken after the first typing, so it already ends with "typed = 1". The "x" typed next
        // must show up in the editor only.
        const auto stored = driver.definition.XgetScript();
        ASSERT_TRUE (XScreenCapture::XclickAt (script->scriptPane->getScreenBounds().getBottomLeft().translated (40, -20)));
        ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+End" }));
        ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", "x" }));
        runFor (400);
        EXPECT_EQ (driver.definition.XgetScript(), stored);
        // The edit held back from the driver shows as an enabled Apply button.
        EXPECT_TRUE (script->applyButton.isEnabled());
        capture ("LuaDriverScript_testing.png");

        ASSERT_TRUE (XScreenCapture::XclickAt (panel.XgetTabBar()->getTabbedButtonBar().getTabButton (0)->getScreenBounds().getCentre()));
        runFor (400);
        capture ("LuaDriverHeader_testing.png");
        EXPECT_FALSE (header->headerEditors[0].isEnabled());

        // Edit mode is restored while the panel and its window still exist.
        panel.XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    }

    // These shared instances outlive the panel's block. They are deleted once the panel is gone
    // and before the suite shuts JUCE down.
    XComponentSelectionPanel::XdeleteInstance();
    XObjectPropertyPanel::XdeleteInstance();
}

TEST_F (XLuaDriverOnScreen, TheListShowsOfficialAndCustomDriversAndReportsCreate)
{
    XScopedSettings settings;
    XTextTables::XsetCurrentLanguage (0);
    XModelRegistration::XregisterClasses();
    XGUIConstant::XinitializeConstant();
    juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();
    // The highest custom id is a static value that this test overwrites, so it is kept here and
    // put back at the end.
    const auto savedMaxID = XLuaDeviceDriverDefinition::C_maxCustomDriverID;

    // Ids from 4500000 up are set up as custom: 4000001 becomes the official "Projector" and
    // 4500001 the custom "Beam".
    for (auto id : { 4000001u, 4500001u })
    {
        XLuaDriverContainer driver;
        driver.definition.XsetDefinitionID (id);
        driver.definition.XsetControlProtocol ((int) id);
        driver.definition.XsetName (id < 4500000 ? "Projector" : "Beam");
        driver.definition.XsetDescription (id < 4500000 ? "Official projector" : "Beam projector, custom");
        driver.definition.XsetManufacturer ("Acme");
        driver.definition.XsetCategory1 ("Acme");
        driver.definition.XsetVersion ("1.0.0");
        driver.definition.XsetDates ("2026-12-15 18:00:00", "2026-12-15 18:00:00");
        driver.definition.XsetCustom (id >= 4500000);
        ASSERT_TRUE (driver.XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)));
        juce::String errors;
        // The install call gets only the id, not the driver object, so the XML file has to be
        // saved under that id beforehand.
        ASSERT_TRUE (XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, errors)) << errors;
    }

    // With 4500001 as the highest custom id, Create must offer 4500001 + 1 = 4500002, which is
    // checked after the click.
    XLuaDeviceDriverDefinition::C_maxCustomDriverID = 4500001;
    auto* dialog = XConsoleLuaDriverBuilderDialog::XgetInstance();
    // A value other than the expected 7, so the check after the click can't pass on a leftover.
    dialog->reportedAction = 3;
    auto* list = XConsoleLuaDriverBuilderDialog::C_driverList;
    list->xrefreshDriverDescList();
    // The table has to be told that its number of rows may have changed, or it keeps showing the
    // old ones.
    list->table.updateContent();

    {
        XLuaDriverOnScreenWindow window (*dialog, 1000, 700);
        runFor (600);
        capture ("LuaDriverList.png");

        EXPECT_EQ (list->getNumRows(), 2);
        ASSERT_TRUE (XScreenCapture::XclickAt (list->createButton.getScreenBounds().getCentre()));
        runFor (400);
        EXPECT_EQ (dialog->reportedAction, 7);
        EXPECT_EQ (dialog->driverId, 4500002u);
        // The dialog is a shared instance that is shown again below, so it is taken out of this
        // window before the window goes.
        window.setContentNonOwned (nullptr, false);
    }

    {
        // Shown as the console shows it, the list answers Return with Done.
        struct Heard : public XModalDialogResultListener
        {
            void XmodalDialogResultCallback (int, int result) override
            {
                // The listener list is static and heard is a local, so the listener takes itself
                // out before the block ends; it also hears one result only.
                XModalDialog::C_callbackListener.remove (this);
                told = result;
            }

            // Empty means no answer yet. A plain int could not tell that from the expected result
            // 0.
            std::optional<int> told;
        } heard;

        dialog->reportedAction = 3;
        XModalDialog::XaddDialogResultListener (&heard);
        XModalDialog::XdisplayModalDialog (dialog, "Lua Device Drivers", true, false, 18);
        runFor (600);
        ASSERT_TRUE (dialog->isShowing());
        ASSERT_TRUE (XScreenCapture::XtypeKey ("Return"));

        // Waits at most 100 x 20 = 2000 ms and stops as soon as the result is in.
        for (int round = 0; round < 100 && ! heard.told.has_value(); ++round)
            runFor (20);

        ASSERT_TRUE (heard.told.has_value()) << "Return ended nothing";
        EXPECT_EQ (*heard.told, 0);
        // Still the value set before showing, so Return did not set off Create, which would have
        // left 7.
        EXPECT_EQ (dialog->reportedAction, 3);
        runFor (300);
    }

    // The dialog with its list goes first, then the libraries the two drivers were installed into.
    XConsoleLuaDriverBuilderDialog::XdeleteInstance();
    XDefinitionLibraryManager::XcleanupLibraries();
    XLuaDeviceDriverDefinition::C_maxCustomDriverID = savedMaxID;
}
