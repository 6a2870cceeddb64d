/*
 * Opens the Lua driver editors and the panel that hosts them on a driver container, works them
 * through their widgets and listener callbacks, and compares what the container, the widgets and
 * the running driver end up with. The fixture owns the container, the settings and a presenter
 * that answers message boxes and dialogs from prepared data; make() builds a single editor on that
 * container. The panel tests go further: one saves and installs the driver, then lets its script
 * connect to a TCP listener on the loopback address. Results of running drivers and of dialogs
 * come in through the message loop, so those tests pump it before they look.
 */
#include "../XAppTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XLuaDriverEditor.h>
#include <gui/editor/XLuaDriverScriptEditor.h>
#include <app/lua/XLuaDriverEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <model/container/XModelRegistration.h>
#include <model/lua/XLuaDriverContainer.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** Records what the script editor tells its listeners. */
    struct XScriptRecorder : public XLuaDriverScriptEditorListener
    {
        void XscriptApplied (juce::String& script) override  { applied.add (script); }
        void XconsoleLogClear() override                     { ++clears; }

        // Scripts in the order they were applied, so a press of Apply that must do nothing shows
        // up as a missing entry.
        juce::StringArray applied;
        int clears = 0;
    };

    /** A TCP listener on 127.0.0.1 standing in for the driven device: it
        counts the connections it accepts and keeps them open. */
    class XLuaTestPeer
    {
    public:
        XLuaTestPeer()
        {
            // Port 0 lets the system choose a free port, which port() reports afterwards. The
            // socket has to be listening before the worker starts to wait on it.
            listener.createListener (0, "127.0.0.1");
            worker = std::thread ([this]
            {
                while (! ending)
                {
                    // The wait of 50 ms bounds how long the loop goes without looking at ending,
                    // so the join in the destructor returns soon even when nobody connects.
                    if (listener.waitUntilReady (true, 50) == 1)
                        if (auto* accepted = listener.waitForNextConnection())
                        {
                            // The socket is stored because destroying it would close the
                            // connection under the driver. The count goes up last, so a test that
                            // sees the new value knows that the connection is already held.
                            const std::lock_guard<std::mutex> hold (lock);
                            connections.emplace_back (accepted);
                            ++accepts;
                        }
                }
            });
        }

        ~XLuaTestPeer()
        {
            // The flag is set first, so the worker finds its loop over as soon as its wait ends.
            // The join has to finish here, before the members that the worker uses are destroyed.
            ending = true;
            listener.close();
            worker.join();
        }

        int port() const                 { return listener.getBoundPort(); }

        // Raised by the worker and polled by the test's thread while it runs the message loop,
        // hence atomic.
        std::atomic<int> accepts { 0 };

    private:
        juce::StreamingSocket listener;
        std::atomic<bool> ending { false };
        std::mutex lock;
        std::vector<std::unique_ptr<juce::StreamingSocket>> connections;
        // Started in the constructor's body, when the members that its loop reads have all been
        // built.
        std::thread worker;
    };

    /** A driver container with editors, as the console opens one. */
    struct LuaDriverEditorFixture : public ::testing::Test
    {
        LuaDriverEditorFixture()
        {
            XTextTables::XsetCurrentLanguage (0);
            // make() creates editors by class number, so the registrations are done before any
            // test body runs.
            XModelRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            // The test mode test saves its driver file into this folder, so it has to exist.
            juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();

            // One number serves as definition ID and as control protocol. The test mode test uses
            // it again to name the cached file and to reinstall the driver.
            driver.definition.XsetDefinitionID (4500001);
            driver.definition.XsetControlProtocol (4500001);
            driver.definition.XsetName ("Beam");
            driver.definition.XsetDescription ("Beam projector");
            driver.definition.XsetManufacturer ("Acme");
            // The script ends with a newline, so text typed at its end starts on a line of its
            // own.
            driver.definition.XsetScript ("-- a driver\nlocal text = \"on\"\nfunction LuaDriverInitialization (id) return 1 end\n");
            // 500 is less than the header editor needs for three parameters, so that test can tell
            // that the height has grown.
            driver.XsetContainerSize (500, 500);
        }

        // Runs while the driver, the presenter and the settings are still alive, because members
        // are destroyed only after this body. It empties the static libraries, so that a driver
        // installed by one test does not reach the next.
        ~LuaDriverEditorFixture() override
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        // Asks the object factory for number 220021 when Editor is XLuaDriverEditor and for 220020
        // otherwise, and passes the driver as the object to edit. The cast ties the number to the
        // type, so a further editor type needs a number of its own here. The caller owns the
        // editor, which therefore ends with the test body, before the fixture's driver does.
        template <class Editor>
        std::unique_ptr<Editor> make()
        {
            auto* made = XBaseObject::XcreateObject (std::is_same<Editor, XLuaDriverEditor>::value ? 220021 : 220020,
                                                     nullptr, static_cast<XBaseObject*> (&driver));
            auto editor = std::unique_ptr<Editor> (dynamic_cast<Editor*> (made));
            EXPECT_NE (editor, nullptr);
            // The literal rectangles in the editor tests rest on this size, so a change here moves
            // them all.
            editor->setSize (600, 800);
            return editor;
        }

        // Replaces the driver's parameters with count entries whose id equals their index: a count
        // of 3 gives P0, P1 and P2 with ids 0, 1 and 2. Tests that expect rows call it before
        // make(), so that the editor finds the list when it opens.
        void addParameters (int count)
        {
            juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> list;
            for (int i = 0; i < count; ++i)
                list.add ({ i, 12, "P" + juce::String (i), "D" + juce::String (i) });
            driver.definition.XsetDeviceParameters (list);
        }

        // Members are destroyed in reverse order, so the settings, declared first, outlast the
        // presenter and the driver.
        XScopedSettings settings;
        XScriptedPresenter presenter;
        XLuaDriverContainer driver;
    };

    // Counts the pixels in the area that pass the test. Right and bottom are exclusive, so an area
    // of 580 by 20 looks at 11600 pixels. JUCE gives a transparent colour for a point outside the
    // image, so such a point counts only if the test accepts that colour.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }

    // Writes a PNG of the component into a folder under the working directory, for people to look
    // at. No expectation reads the picture back.
    void savePicture (juce::Component& component, const juce::String& name)
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("lua_driver_pictures");
        folder.createDirectory();
        juce::FileOutputStream out (folder.getChildFile (name));
        // A FileOutputStream on an existing file starts at its end. Without the rewind and the
        // cut, a second run would add its PNG behind the old one, and the file would go on showing
        // the old picture.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (component.createComponentSnapshot (component.getLocalBounds()), out);
    }
}

//==============================================================================
TEST_F (LuaDriverEditorFixture, ScriptEditorWritesInDesignModeAndHoldsEditsWhileTesting)
{
    auto editor = make<XLuaDriverScriptEditor>();
    XScriptRecorder recorder;
    editor->XaddScriptEditorListener (&recorder);

    // Opening marks nothing.
    EXPECT_FALSE (driver.modified);
    EXPECT_EQ (editor->scriptDocument.getAllContent(), driver.definition.XgetScript());

    // Design mode: every keystroke reaches the container.
    editor->scriptPane->moveCaretToEnd (false);
    editor->scriptPane->insertTextAtCaret ("x");
    EXPECT_TRUE (driver.modified);
    EXPECT_EQ (driver.definition.XgetScript(), editor->scriptDocument.getAllContent());
    EXPECT_FALSE (editor->applyButton.isVisible());
    EXPECT_FALSE (editor->consolePane->isVisible());
    // The height is 735: 800 less the 55 pixels above the pane and 10 below it. The width is 600
    // less a margin of 10 on each side.
    EXPECT_EQ (editor->scriptPane->getBounds(), juce::Rectangle<int> (10, 55, 580, 800 - 65));
    EXPECT_EQ (editor->title.getBounds(), juce::Rectangle<int> (10, 10, 580, 20));
    savePicture (*editor, "script_editor_design.png");

    // Testing mode: the container is left alone until Apply.
    const auto stored = driver.definition.XgetScript();
    // The script stored just before this switch already holds the x, so any later difference can
    // only come from typing in testing mode.
    editor->XsetGUIContainerMode (XGUI_MODE_OPERATE);
    EXPECT_TRUE (editor->applyButton.isVisible());
    EXPECT_FALSE (editor->applyButton.isEnabled());
    EXPECT_EQ (editor->consolePane->getBounds(), juce::Rectangle<int> (10, 55, 580, 300));
    EXPECT_EQ (editor->clearButton.getBounds(), juce::Rectangle<int> (520, 30, 70, 20));
    // The console covers y 55 to 355, so the script pane starts 40 pixels below its end.
    EXPECT_EQ (editor->scriptPane->getY(), 395);

    editor->scriptPane->insertTextAtCaret ("y");
    EXPECT_EQ (driver.definition.XgetScript(), stored);
    EXPECT_TRUE (editor->applyButton.isEnabled());
    EXPECT_TRUE (editor->modifiedDuringTesting);

    // Gives the console something to show in the picture. The expectations that follow do not
    // depend on it.
    editor->consoleDocument.replaceAllContent ("driver up\n");
    savePicture (*editor, "script_editor_testing.png");

    // The first press hands the script over and disables Apply. The handler is called directly, so
    // the disabled button does not hold back the second press; the single entry in
    // recorder.applied shows that the handler itself ignores it.
    editor->buttonClicked (&editor->applyButton);
    editor->buttonClicked (&editor->applyButton);
    EXPECT_EQ (recorder.applied, juce::StringArray (stored + "y"));
    EXPECT_FALSE (editor->applyButton.isEnabled());

    editor->buttonClicked (&editor->clearButton);
    EXPECT_EQ (recorder.clears, 1);

    // Back to design: the testing widgets go and the script moves up.
    editor->XsetGUIContainerMode (XGUI_MODE_EDIT);
    EXPECT_FALSE (editor->modifiedDuringTesting);
    EXPECT_FALSE (editor->clearButton.isVisible());
    EXPECT_FALSE (editor->consoleCaption.isVisible());
    EXPECT_EQ (editor->scriptPane->getY(), 55);
    // The hidden button does not stop a direct call either. The count staying at 1 shows that
    // Clear has no effect in design mode.
    editor->buttonClicked (&editor->clearButton);
    EXPECT_EQ (recorder.clears, 1);
}

TEST_F (LuaDriverEditorFixture, TheConsoleFollowsItsNewestLine)
{
    auto editor = make<XLuaDriverScriptEditor>();
    editor->XsetGUIContainerMode (XGUI_MODE_OPERATE);
    // The number of visible lines depends on the font and the pane's height, so the text is sized
    // from it and not from a fixed number.
    const int shown = editor->consolePane->getNumLinesOnScreen();
    ASSERT_GT (shown, 3);

    juce::String text;

    // Three screens of text force the pane to scroll. If 18 lines are visible, 54 are written.
    for (int i = 1; i <= 3 * shown; ++i)
        text << "line " << i << "\n";

    editor->XshowConsoleText (text);
    const int first = editor->consolePane->getFirstLineOnScreen();
    EXPECT_GT (first, 0);
    // The first line plus one screen must reach the end of the document, which also counts the
    // empty line behind the last newline. With 18 visible and 54 written there are 55 lines, so
    // the first one shown has to be 37 or later.
    EXPECT_GE (first + shown, editor->consoleDocument.getNumLines());

    // A console that shrank (cleared, or its oldest part dropped) is shown from its top.
    editor->XshowConsoleText ("driver up\n");
    EXPECT_EQ (editor->consolePane->getFirstLineOnScreen(), 0);
}

TEST_F (LuaDriverEditorFixture, ScriptPaneColoursLuaTokens)
{
    // Set before make(), because the editor takes the script when it opens. The text holds one
    // comment, the keywords local and return, one string and one integer, so each type in the loop
    // has something to colour.
    driver.definition.XsetScript ("-- comment\nlocal name = \"text\"\nreturn 42\n");
    auto editor = make<XLuaDriverScriptEditor>();
    auto picture = editor->scriptPane->createComponentSnapshot (editor->scriptPane->getLocalBounds());
    const auto& scheme = editor->luaTokeniser.getDefaultColourScheme();

    // Comment, keyword, string and number each show in their scheme colour.
    for (auto* type : { "Comment", "Keyword", "String", "Integer" })
    {
        SCOPED_TRACE (type);
        juce::Colour colour;
        for (auto& t : scheme.types)
            if (t.name == type)
                colour = t.colour;

        // Smoothed glyph edges blend into the background, so a pixel counts when each channel lies
        // within 20 of the scheme's colour. White is left out so that the background cannot count
        // for a pale scheme colour, and more than 3 hits are needed so that a stray pixel is not
        // enough.
        EXPECT_GT (countPixels (picture, picture.getBounds(), [colour] (juce::Colour c)
                   {
                       return std::abs (c.getRed() - colour.getRed()) < 20 && std::abs (c.getGreen() - colour.getGreen()) < 20
                           && std::abs (c.getBlue() - colour.getBlue()) < 20 && c != juce::Colours::white;
                   }), 3);
    }
}

TEST_F (LuaDriverEditorFixture, HeaderEditorStoresCountsAndParameters)
{
    addParameters (3);
    auto editor = make<XLuaDriverEditor>();
    EXPECT_FALSE (driver.modified);
    ASSERT_EQ (editor->rows.size(), 3u);

    // Count boxes offer 0 to 31.
    for (auto& box : editor->countBoxes)
    {
        EXPECT_EQ (box.getNumItems(), 32);
        EXPECT_EQ (box.getItemText (31), "31");
    }

    // The Dante counts keep CONF_MAP while either is non-zero.
    editor->countBoxes[3].setSelectedId (3, juce::sendNotificationSync);
    // JUCE keeps combo box id 0 for "nothing selected", so ids run one ahead of the counts: id 3
    // is the entry "2", and 2 is what the driver stores.
    EXPECT_EQ (driver.definition.XgetIOCount (3), 2);
    EXPECT_TRUE (driver.definition.XhasConfigurationMap());
    // Id 1 means a count of 0. Box 2 goes to zero while box 3 still holds 2, so the map stays; it
    // goes only when box 3 is zero as well.
    editor->countBoxes[2].setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (driver.definition.XhasConfigurationMap());
    editor->countBoxes[3].setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (driver.definition.XhasConfigurationMap());
    EXPECT_TRUE (driver.modified);

    // Deleting the first of three: indices 0 and 1, the last row of widgets gone.
    editor->buttonClicked (&editor->rows[0]->deleteButton);
    // P1 and P2 move up, and their ids change from 1 and 2 to 0 and 1, so that an id keeps
    // matching its place in the list.
    const auto& left = driver.definition.XgetDeviceParameters();
    ASSERT_EQ (left.size(), 2);
    EXPECT_EQ (left[0].id, 0);
    EXPECT_EQ (left[1].id, 1);
    EXPECT_EQ (left[0].name, "P1");
    EXPECT_EQ (editor->rows.size(), 2u);
    EXPECT_EQ (editor->rows[1]->name.getText(), "P2");
    // Rows start at y 460 and follow each other every 25 pixels, so row 1 is at 485. The button
    // ends at x 590, 10 pixels short of the editor's width.
    EXPECT_EQ (editor->rows[1]->deleteButton.getBounds(), juce::Rectangle<int> (540, 485, 50, 20));

    // Add: a String parameter named "New Parameter".
    editor->buttonClicked (&editor->addButton);
    ASSERT_EQ (driver.definition.XgetDeviceParameters().size(), 3);
    EXPECT_EQ (driver.definition.XgetDeviceParameters()[2].name, "New Parameter");
    EXPECT_EQ (editor->rows[2]->type.getText(), "String");
    // Three rows need 460 + 75 + 20 = 555 pixels, so the container must have grown from the 500
    // that the fixture gave it.
    EXPECT_GE (driver.containerHeight, 460 + 25 * 3 + 20);

    // The manufacturer carries the first category with it; Escape restores, focus loss applies.
    editor->headerEditors[XLuaDriverEditor::XMANUFACTURER].setText ("Bolt");
    // setText puts the text in the box, and the listener method called here is what makes the
    // editor apply it. The Escape and Return cases below work in the same way.
    editor->textEditorFocusLost (editor->headerEditors[XLuaDriverEditor::XMANUFACTURER]);
    EXPECT_EQ (driver.definition.XgetManufacturer(), "Bolt");
    EXPECT_EQ (driver.definition.XgetCategory1(), "Bolt");
    editor->headerEditors[XLuaDriverEditor::XNAME].setText ("Typed");
    editor->textEditorEscapeKeyPressed (editor->headerEditors[XLuaDriverEditor::XNAME]);
    EXPECT_EQ (editor->headerEditors[XLuaDriverEditor::XNAME].getText(), "Beam");

    // A name another driver has: the suggested name is stored on Yes.
    XLuaDeviceDriverDefinition::C_nameChecker.XaddName ("Taken");
    editor->headerEditors[XLuaDriverEditor::XNAME].setText ("Taken");
    editor->textEditorReturnKeyPressed (editor->headerEditors[XLuaDriverEditor::XNAME]);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("Detected duplicated Lua Device name."));
    EXPECT_NE (driver.definition.XgetName(), "Taken");
    // The message ends with the suggested name. Comparing that end with the stored name shows that
    // the name offered is the one kept, without the test knowing how suggestions are formed.
    EXPECT_TRUE (presenter.boxes[0].message.endsWith (driver.definition.XgetName()));
    // The name checker is static and outlives the fixture, so the name is given back; otherwise
    // later tests in this process would find it in use.
    XLuaDeviceDriverDefinition::C_nameChecker.XreleaseName ("Taken");

    // Testing mode: nothing can be changed.
    editor->XsetGUIContainerMode (XGUI_MODE_OPERATE);
    EXPECT_FALSE (editor->headerEditors[0].isEnabled());
    EXPECT_EQ (editor->rows[0]->name.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldDisabledColour);
    EXPECT_FALSE (editor->addButton.isEnabled());
    EXPECT_FALSE (editor->countBoxes[0].isEnabled());
    savePicture (*editor, "driver_editor_testing.png");
}

TEST_F (LuaDriverEditorFixture, HeaderEditorWithoutParametersSaysSoInRed)
{
    auto editor = make<XLuaDriverEditor>();
    editor->XsetGUIContainerMode (XGUI_MODE_EDIT);
    // The image starts transparent and has the editor's own size, so coordinates in the picture
    // are coordinates in the editor.
    juce::Image picture (juce::Image::ARGB, 600, 800, true);
    {
        juce::Graphics g (picture);
        editor->paintEntireComponent (g, false);
    }
    savePicture (*editor, "driver_editor_design.png");

    // Red has to be strong while green and blue stay low, which leaves out greys, white and pale
    // blends of the text's edge.
    const auto red = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; };
    // The message takes the place of the first parameter row, at y 460. The next check finds no
    // red above y 455, so red in this editor means this message alone.
    EXPECT_GT (countPixels (picture, { 10, 460, 580, 20 }, red), 40);
    EXPECT_EQ (countPixels (picture, { 0, 0, 600, 455 }, red), 0);

    // The group frames at their places: the header frame's left edge at x 10.
    EXPECT_EQ (picture.getPixelAt (10, 150).withAlpha (1.0f), XGUIConstant::C_dialogScreenGroupBoxColour.withAlpha (1.0f));
}

//==============================================================================
TEST_F (LuaDriverEditorFixture, TestModeRunsTheDriverAgainstTheDeviceAndRestartsItOnApply)
{
    XSystemSetting::C_Singleton.allowAllLuaDriverScripts = true;
    // Built before the panel, so it is still accepting connections while the panel and its driver
    // shut down.
    XLuaTestPeer peer;
    ASSERT_GT (peer.port(), 0);

    // Each run of this initialization logs one line and opens one connection. The line shows that
    // the console output arrives, and the peer's count shows a restart as a further connection.
    // The address and the port both come in from outside, so the script shows that they were
    // passed on.
    driver.definition.XsetScript (
        "function LuaDriverInitialization (id, address, parameters)\n"
        "  XConsoleLog (id, 'driver up ' .. address .. '\\n')\n"
        "  local client = XTCPClientSetup (id, address, math.tointeger (parameters.Port), 0)\n"
        "  XTCPClientSendMessage (id, client, 'hello\\r')\n"
        "end\n");
    juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> parameters;
    // The peer's port is known only at run time, so it travels as the driver's parameter named
    // Port and not as a number in the script.
    parameters.add ({ 0, 10, "Port", juce::String (peer.port()) });
    driver.definition.XsetDeviceParameters (parameters);
    ASSERT_TRUE (driver.XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500001)));
    juce::String errors;
    ASSERT_TRUE (XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (4500001, errors)) << errors;

    {
        // Lives in an inner block, so that the panel is destroyed before the shared instances are
        // deleted at the end of the test.
        XLuaDriverEditorPanel panel;
        panel.setSize (900, 700);
        panel.XsetupDriver (&driver);
        ASSERT_NE (panel.XgetScriptEditor(), nullptr);
        EXPECT_EQ (panel.XgetSelectedTab(), 0);

        // The address dialog: one parameter row; the user types 127.0.0.1.
        presenter.answerDialog = [] (juce::Component& content, const juce::String& title) -> std::optional<int>
        {
            EXPECT_EQ (title, "Device Control IP Setup");
            EXPECT_EQ (content.getHeight(), 205);
            auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
            // Three groups where an address needs four. The entry has to be refused, which leaves
            // workingIP empty; the message box that goes with it is checked after the dialog has
            // ended.
            screen->ipEditor.setText ("192.168.1");
            screen->textEditorReturnKeyPressed (screen->ipEditor);
            EXPECT_EQ (screen->workingIP, "");
            screen->ipEditor.setText ("127.0.0.1");
            screen->textEditorReturnKeyPressed (screen->ipEditor);
            return 0;
        };

        // The same button enters and leaves test mode. Entering goes through the address dialog,
        // so the message loop has to run before the panel reports the new mode.
        panel.XtitleButtonActionHandler (XLuaDriverEditorPanel::C_testModeButton);
        ASSERT_TRUE (XrunMessageLoopUntil ([&panel] { return panel.XisTestMode(); }));
        EXPECT_TRUE (presenter.boxShown ("Invalid IP address format. Please retry."));
        EXPECT_EQ (panel.XgetDeviceAddress(), "127.0.0.1");

        // The driver connects; its console reaches the console pane.
        ASSERT_TRUE (XrunMessageLoopUntil ([&peer] { return peer.accepts >= 1; }));
        auto* script = panel.XgetScriptEditor();
        // The connection and the console text arrive by separate ways, so an accepted connection
        // does not mean that the text is already there. It needs a wait of its own.
        ASSERT_TRUE (XrunMessageLoopUntil ([script] { return script->consoleDocument.getAllContent().contains ("driver up 127.0.0.1"); }));
        EXPECT_FALSE (script->editable);

        // Typing enables Apply; Apply restarts the driver, which connects again.
        panel.XtitleBarSelectionChanged (1, {});
        // The edit goes to the very end, so that endsWith can recognise it later in the stored
        // script.
        script->scriptPane->moveCaretToEnd (false);
        script->scriptPane->insertTextAtCaret ("-- edited\n");
        EXPECT_TRUE (script->applyButton.isEnabled());
        script->buttonClicked (&script->applyButton);
        // The peer keeps the first connection open, so a count of 2 means that the restarted
        // driver ran its initialization again and connected anew.
        ASSERT_TRUE (XrunMessageLoopUntil ([&peer] { return peer.accepts >= 2; }));
        savePicture (panel, "panel_testing.png");

        // Clear empties the log.
        script->buttonClicked (&script->clearButton);
        ASSERT_TRUE (XrunMessageLoopUntil ([script] { return script->consoleDocument.getAllContent().isEmpty(); }));

        // Leaving with edits asks: Cancel stays in test mode, Yes keeps the edited script.
        const auto question = juce::String ("Lua script has been modified during ONLINE testing mode, do you want to save the"
                                            " modified script to your editing session?");
        // Boxes from earlier steps, such as the one about the address format, are dropped, so that
        // the count of 1 belongs to this question alone.
        presenter.boxes.clear();
        presenter.boxAnswers = { false };
        panel.XtitleButtonActionHandler (XLuaDriverEditorPanel::C_testModeButton);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, question);
        EXPECT_TRUE (panel.XisTestMode());
        EXPECT_NE (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("127.0.0.1"), nullptr);

        presenter.boxes.clear();
        presenter.boxAnswers = { true };
        panel.XtitleButtonActionHandler (XLuaDriverEditorPanel::C_testModeButton);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, question);
        EXPECT_FALSE (panel.XisTestMode());
        EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("127.0.0.1"), nullptr);
        // While testing, the edit was in the editor and the running driver only. Yes is what
        // writes it to the container and marks the container as modified.
        EXPECT_TRUE (driver.definition.XgetScript().endsWith ("-- edited\n"));
        EXPECT_TRUE (driver.modified);
        EXPECT_TRUE (script->editable);
    }

    // These instances are static and do not end with the panel, so the test deletes them itself
    // and the next one starts without them.
    XLuaDeviceDriverManager::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XObjectPropertyPanel::XdeleteInstance();
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
}

TEST_F (LuaDriverEditorFixture, TheControlTabPagesThroughTheStripAndTheOtherTabsHideIt)
{
    // Both pages exist before the panel is set up, so XsetupDriver has to make editors for
    // children it finds already there.
    ASSERT_NE (driver.XcreateDefaultChild(), nullptr);
    ASSERT_NE (driver.XcreateDefaultChild(), nullptr);
    ASSERT_EQ (driver.children.size(), 2);

    XLuaDriverEditorPanel panel;
    panel.setSize (900, 700);
    panel.XsetupDriver (&driver);
    ASSERT_EQ (panel.XgetPageEditors().size(), 2);
    EXPECT_EQ (panel.XgetSelectedTab(), 0);
    EXPECT_FALSE (panel.XgetPageStrip().isVisible());
    // The page editors are built at setup, but the first tab shows the driver's header editor.
    EXPECT_EQ (panel.XgetEditor(), panel.XgetDriverEditor());

    panel.XtitleBarSelectionChanged (2, {});
    EXPECT_TRUE (panel.XgetPageStrip().isVisible());
    EXPECT_EQ (panel.XgetPageStrip().XgetPageRoot().getNumSubItems(), 2);
    EXPECT_EQ (panel.XgetEditor(), panel.XgetPageEditors()[0]);
    // The strip takes a column on the left, so the scroll window has to start at or beyond its
    // width. The check after the switch to the script tab is the reverse of this one.
    EXPECT_GE (panel.XgetScrollWindow()->getX(), XMultiPageEditorPanel::C_defaultStripWidth);

    panel.XgetPageStrip().XselectPageItem (1);
    EXPECT_EQ (panel.XgetEditor(), panel.XgetPageEditors()[1]);

    // A page added here gets its editor from the driver container itself.
    presenter.answerDialog = [] (juce::Component&, const juce::String& title) -> std::optional<int>
    {
        EXPECT_EQ (title, "Rename Page");
        // The typed name is handed back through the dialog's shared instance, so it is set before
        // the answer ends the dialog.
        XAsyncUserInputDialog::XgetInstance()->enteredText = "Remote";
        return 0;
    };
    panel.XpageAddRequest();
    // The new page takes its name once the dialog's result has been handled, so pending messages
    // get 50 ms to run before the children are looked at.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (driver.children.size(), 3);
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (driver.children[2])->compName, "Remote");
    EXPECT_EQ (panel.XgetEditor(), panel.XgetPageEditors()[2]);

    // The script tab hides the strip and gives its column back; the pages keep their place.
    panel.XtitleBarSelectionChanged (1, {});
    EXPECT_FALSE (panel.XgetPageStrip().isVisible());
    EXPECT_EQ (panel.XgetEditor(), panel.XgetScriptEditor());
    EXPECT_LT (panel.XgetScrollWindow()->getX(), XMultiPageEditorPanel::C_defaultStripWidth);

    panel.XtitleBarSelectionChanged (2, {});
    // Page 2 is the one just added. Coming back from the script tab must select it again and not
    // fall back to page 0.
    EXPECT_EQ (panel.XgetCurrentPage(), 2);
    EXPECT_EQ (panel.XgetEditor(), panel.XgetPageEditors()[2]);
    XAsyncUserInputDialog::XdeleteInstance();
}
