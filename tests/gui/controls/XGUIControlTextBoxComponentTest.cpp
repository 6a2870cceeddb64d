/*
 * Puts the text box and script editor views on top of their models and checks where an edit ends
 * up: in the text on screen, in the model's dspValue and in the value the module stores. A test
 * usually makes a model, sets its options and binding, builds the view, then types through the
 * label or the editor and compares. Offline, an accepted edit is stored at once, while the online
 * script editor holds it back until Submit. Refusals are read from the fixture's presenter, and
 * file dialogs are answered by a scripted chooser that stays registered for as long as it lives.
 */
#include "XWidgetViewTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <gui/controls/XGUIControlCTLTextBoxComponent.h>
#include <gui/controls/XGUIControlCTLTextEditorComponent.h>
#include <gui/controls/XGUIControlTextBoxComponent.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <XFileCallRecorder.h>

namespace
{
    /** A text box that writes down what reaches the selection handling. */
    struct XRecordingTextBox : public XGUIControlCTLTextBoxComponent
    {
        using XGUIControlCTLTextBoxComponent::XGUIControlCTLTextBoxComponent;

        // Does not call the base class, so a press is noted and no selection follows from it.
        void XperformControlThumbAction (KavrelControlSelectThumbAction action, const juce::MouseEvent&) override
        {
            actions.push_back ((int) action);
        }

        std::vector<int> actions;
    };

    /** Answers the file dialogs with the files the test names; empty: cancelled. */
    struct XScriptChooser : public XFileChooserSeam
    {
        // Registers itself as the one chooser the selection box asks. The destructor takes it out
        // again, so no pointer to a dead local is left for later tests. Two of these must not
        // overlap, because the first to go would clear the registration of the other.
        XScriptChooser()            { XFileSelectionBox::XsetFileChooser (this); }
        ~XScriptChooser() override  { XFileSelectionBox::XsetFileChooser (nullptr); }

        bool XbrowseForFileToOpen (const juce::String&, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            // Noted before the answer is known, so a cancelled dialog leaves its pattern in the
            // list too.
            patterns.add (pattern);
            chosen = open;
            // A default-constructed File is the sign for Cancel; chosen is overwritten with it
            // even then.
            return open != juce::File();
        }

        bool XbrowseForFileToSave (const juce::String&, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            patterns.add (pattern);
            chosen = save;
            return save != juce::File();
        }

        juce::File open, save;
        juce::StringArray patterns;
    };

    /** Ends the field's edit as typing text and pressing Return does. */
    void textBoxTestType (juce::Label& field, const juce::String& text)
    {
        // The synchronous notification runs the label's listeners before setText returns, so a
        // test can check the result on the next line. JUCE notifies only when the text differs
        // from what the label holds, so typing the text already shown would commit nothing.
        field.setText (text, juce::sendNotificationSync);
    }
}

struct XGUIControlTextBoxComponentTest : public XWidgetViewFixture
{
    // Makes an offline box 160 pixels wide; the layout figures in the tests depend on that width.
    // maxASCII stays at -1 in the cases that do not test a length.
    XControlCTLTextBoxComponent& ctlBox (int valueType, int hexOption, int maxASCII = -1)
    {
        auto* box = makeModel<XControlCTLTextBoxComponent> (116005, 160, 30);
        box->valueType = valueType;
        box->hexOption = hexOption;
        box->maxASCII = maxASCII;
        putOffline (*box, 1, 0);
        return *box;
    }

    juce::var storedValue (XControlBaseComponent& control)
    {
        // Looks in the module's own store under the key of the control's first parameter, not in
        // the model. A missing entry gives a void var, so a test sees a failed comparison and not
        // a null pointer.
        const auto* stored = module->currentValues->XgetValue (control.parameterIDs.getFirst()->XgenerateParamKey());
        return stored != nullptr ? stored->value : juce::var();
    }
};

//==============================================================================
TEST_F (XGUIControlTextBoxComponentTest, TextBoxEditsOnDoubleClickCommitsOnFocusLossAndShowsTheModel)
{
    auto* box = makeModel<XControlTextBoxComponent> (116004, 100, 30);
    putOffline (*box, 1, 0);
    auto* view = makeView<XGUIControlTextBoxComponent> (*box);
    auto& field = view->xgetTextField();

    EXPECT_FALSE (field.isEditableOnSingleClick());
    EXPECT_TRUE (field.isEditableOnDoubleClick());
    EXPECT_FALSE (field.doesLossOfFocusDiscardChanges());
    EXPECT_EQ (field.getBounds(), view->getLocalBounds());

    textBoxTestType (field, "Lobby");
    // Checked in the model and in the module separately, since a commit has to reach both.
    EXPECT_EQ (box->dspValue.toString(), "Lobby");
    EXPECT_EQ (storedValue (*box).toString(), "Lobby");
    EXPECT_EQ (field.getText(), "Lobby");

    // A refused entry (no binding takes text for this kind) reverts on screen.
    box->controlKind = 2;
    textBoxTestType (field, "Hall");
    // The label already held "Hall" when the entry was refused, so reading "Lobby" proves that the
    // view wrote the old value back.
    EXPECT_EQ (field.getText(), "Lobby");

    // Inactive: not editable at all.
    box->controlKind = 1;
    box->nonControllable = true;
    // The flag was set directly on the model, so the view is told to read the model again before
    // its field is checked.
    view->XobtainDataFromModel();
    EXPECT_FALSE (field.isEditableOnDoubleClick());

    // Below the minimum the view does not shrink.
    EXPECT_EQ (view->minimumWidth, 40);
    EXPECT_EQ (view->minimumHeight, 20);
}

TEST_F (XGUIControlTextBoxComponentTest, ByteStreamsInHexAndASCII)
{
    // Value type 4 holds raw bytes. Hex option 1 starts in hex with a visible mode button, while
    // option 3, used further down, stays in ASCII and hides it.
    auto& box = ctlBox (4, 1);
    auto* view = makeView<XGUIControlCTLTextBoxComponent> (box);
    auto& field = view->xgetTextField();
    ASSERT_TRUE (view->hexMode);
    EXPECT_EQ (view->xgetModeButton().getButtonText(), "Hex");
    // The button column takes 40 of the 160 pixels, which leaves 120 for the field. The button
    // ends at 120 + 39 = 159 and 1 + 28 = 29, one pixel short of the right and bottom edges.
    EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (0, 0, 120, 30));
    EXPECT_EQ (view->xgetModeButton().getBounds(), juce::Rectangle<int> (120, 1, 39, 28));

    const juce::MemoryBlock expected ("\x0a\x1b\xff", 3);

    for (const char* typed : { "0A:1B ff", "0a1bff" })
    {
        // Cleared in each round, otherwise the bytes stored by the first spelling would let the
        // second pass without storing anything.
        box.dspValue = juce::var();
        textBoxTestType (field, typed);
        // An assertion, because the pointer is dereferenced next and is null when the var holds no
        // binary data.
        ASSERT_NE (box.dspValue.getBinaryData(), nullptr) << typed;
        EXPECT_EQ (*box.dspValue.getBinaryData(), expected) << typed;
        EXPECT_EQ (field.getText(), "0a 1b ff") << typed;
    }

    // Letters beyond f: refused with a warning, nothing stored.
    textBoxTestType (field, "0x1B");
    EXPECT_EQ (*box.dspValue.getBinaryData(), expected);
    ASSERT_EQ (presenter.messages.size(), 1);
    EXPECT_TRUE (presenter.messages[0].startsWith ("Hex data may hold only"));
    EXPECT_EQ (field.getText(), "0a 1b ff");

    // A CR (0x0D) cannot show as ASCII: message 392, the mode stays.
    textBoxTestType (field, "41 0d");
    view->xgetModeButton().triggerClick();
    // triggerClick only posts a message, so the loop has to run briefly before the click is
    // handled. The later switch calls buttonClicked directly and needs no loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_EQ (presenter.messages.size(), 2);
    EXPECT_EQ (presenter.messages[1], "Hex data contains non ASCII data, cannot switch to ASCII display mode.");
    EXPECT_TRUE (view->hexMode);

    // Printable bytes switch, and the caption follows.
    textBoxTestType (field, "41 42");
    view->buttonClicked (&view->xgetModeButton());
    EXPECT_FALSE (view->hexMode);
    EXPECT_EQ (view->xgetModeButton().getButtonText(), "ASCII");
    EXPECT_EQ (field.getText(), "AB");

    // A value from the device that is not ASCII turns the view back to hex.
    box.dspValue = juce::var (juce::MemoryBlock ("\x80\x01", 2));
    // The value is put into the model by hand, so the change handler is called by hand as well.
    // 0x80 lies above the 7-bit ASCII range, which is what forces the return to hex.
    view->XcontrolComponentValueChangedHandler (&box);
    EXPECT_TRUE (view->hexMode);
    EXPECT_EQ (view->xgetModeButton().getButtonText(), "Hex");
    EXPECT_EQ (field.getText(), "80 01");
}

TEST_F (XGUIControlTextBoxComponentTest, ValueTypesRefuseWhatTheyCannotTake)
{
    // A null message marks an entry that must be accepted, and then stored is compared. With a
    // message, the box must stay void.
    struct Case { int valueType; int maxASCII; juce::String typed; const char* message; juce::var stored; };

    const auto thirtyTwo = juce::String::repeatedString ("n", 32);

    // The percentage rows fix both the limit and the rounding. 99.99 is cut to 99.9, not rounded
    // up to 100.0, and 100.05 is refused although cutting it would give a valid 100.0, so the
    // range is tested on the typed value. The integer row keeps the leading digits of "12abc". The
    // text rows sit exactly at 32 characters and one beyond.
    const Case cases[] =
    {
        { 3, -1, "100.0", nullptr, 100.0 },
        { 3, -1, "100.05", "Percentage value need to be within 0.0 and 100.0", juce::var() },
        { 3, -1, "99.99", nullptr, 99.9 },
        { 5, -1, "192.168.1.300", "Invalid IP address.", juce::var() },
        { 5, -1, "192.168.1.30", nullptr, "192.168.1.30" },
        { 0, 32, thirtyTwo + "n", "Text cannot be longer than 32 Characters", juce::var() },
        { 0, 32, thirtyTwo, nullptr, thirtyTwo },
        { 1, -1, "12abc", nullptr, 12 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The presenter is shared by all rows, so messages of an earlier row would spoil the
        // count.
        presenter.messages.clear();
        auto& box = ctlBox (c.valueType, 3, c.maxASCII);
        box.dspValue = juce::var();
        auto* view = makeView<XGUIControlCTLTextBoxComponent> (box);
        textBoxTestType (view->xgetTextField(), c.typed);

        if (c.message != nullptr)
        {
            ASSERT_EQ (presenter.messages.size(), 1);
            EXPECT_EQ (presenter.messages[0], c.message);
            EXPECT_TRUE (box.dspValue.isVoid());
        }
        else
        {
            EXPECT_TRUE (presenter.messages.isEmpty());

            // Doubles are compared as numbers; the rest as text, so the integer 12 matches through
            // its string "12".
            if (c.stored.isDouble())
                EXPECT_DOUBLE_EQ ((double) box.dspValue, (double) c.stored);
            else
                EXPECT_EQ (box.dspValue.toString(), c.stored.toString());
        }
    }
}

TEST_F (XGUIControlTextBoxComponentTest, ASCIIOnlyBoxesAndModifierClicks)
{
    auto& box = ctlBox (4, 3);
    // The length is given because these are bytes, not a C string. Neither 0x0D nor 0x90 is
    // printable, and each becomes a dot; with hex option 3 the view does not fall back to hex as
    // it does in the test above.
    box.dspValue = juce::var (juce::MemoryBlock ("ok\x0d\x90", 4));
    // Built step by step because the recording subclass is created with new here. The field and
    // the button are first read after XinstantiateGUIChildObject has run.
    auto* view = new XRecordingTextBox (&box);
    view->XobjectInitialize();
    views.add (view);
    view->XinstantiateGUIChildObject();

    EXPECT_FALSE (view->hexMode);
    EXPECT_FALSE (view->xgetModeButton().isVisible());
    // The 40 pixels of the mode button stay reserved even though it is hidden.
    EXPECT_EQ (view->xgetTextField().getWidth(), 160 - 40);
    EXPECT_EQ (view->xgetTextField().getText(), "ok..");

    // A Control-press reaches the selection handling even when inactive; the
    // release only while active.
    box.nonControllable = true;
    view->XobtainDataFromModel();
    EXPECT_FALSE (view->xgetTextField().isEditableOnDoubleClick());
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    view->XclickableLabelMouseDown (mouse (view->xgetTextField(), 5, 5, ctrl));
    view->XclickableLabelMouseUp (mouse (view->xgetTextField(), 5, 5, ctrl));
    // One entry, from the press; the release of the inactive box added none.
    EXPECT_EQ (view->actions, std::vector<int> ({ 1 }));
}

//==============================================================================
TEST_F (XGUIControlTextBoxComponentTest, ScriptEditorStoresEveryEditOfflineKeepingCaretAndUndo)
{
    auto* script = makeModel<XControlCTLTextEditorComponent> (116006, 420, 300);
    putOffline (*script, 1, 0);
    // In the model a carriage return is written as two characters, a backslash and an r, while the
    // line feed is a real one. The view turns this into a true CR LF for the document and back
    // again on every store.
    script->dspValue = "a = 1\\r\nb = 2";
    auto* view = makeView<XGUIControlCTLTextEditorComponent> (*script);
    auto* editor = view->xgetEditor();
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (view->xgetDocument().getAllContent(), "a = 1\r\nb = 2");
    // The button row ends at 32 and the editor starts 5 pixels lower. It keeps 2 pixels free at
    // the sides and at the bottom, since 37 + 261 = 298 of 300. The buttons stand 135 apart: 5,
    // 140, 275.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (2, 37, 416, 261));
    EXPECT_EQ (view->xgetSubmitButton().getBounds(), juce::Rectangle<int> (5, 2, 130, 30));
    EXPECT_EQ (view->xgetLoadButton().getBounds(), juce::Rectangle<int> (140, 2, 130, 30));
    EXPECT_EQ (view->xgetSaveButton().getBounds(), juce::Rectangle<int> (275, 2, 130, 30));
    EXPECT_FALSE (view->xgetSubmitButton().isEnabled());

    editor->moveCaretToEnd (false);
    editor->insertTextAtCaret ("\r\nc = 3");
    EXPECT_EQ (script->dspValue.toString(), "a = 1\\r\nb = 2\\r\nc = 3");
    EXPECT_EQ (storedValue (*script).toString(), "a = 1\\r\nb = 2\\r\nc = 3");
    // The store comes back to the view as a model change. Had that reloaded the document, the
    // caret could have left the end.
    EXPECT_EQ (editor->getCaretPos().getPosition(), view->xgetDocument().getNumCharacters());
    EXPECT_FALSE (view->xgetSubmitButton().isEnabled());

    // The model's echo left the undo history alone.
    EXPECT_TRUE (view->xgetDocument().getUndoManager().canUndo());
    // Undo is an edit like any other, so the model must follow it back to the shorter script.
    view->xgetDocument().undo();
    EXPECT_EQ (view->xgetDocument().getAllContent(), "a = 1\r\nb = 2");
    EXPECT_EQ (script->dspValue.toString(), "a = 1\\r\nb = 2");
}

TEST_F (XGUIControlTextBoxComponentTest, ScriptEditorOnlineWaitsForSubmit)
{
    auto* script = makeModel<XControlCTLTextEditorComponent> (116006, 420, 300);
    EXPECT_TRUE (script->XaddDSPParameter (binding (1)));
    auto* view = makeView<XGUIControlCTLTextEditorComponent> (*script);
    auto& proxy = goLive (*view);
    script->onlineReady = true;
    view->XobtainDataFromModel();
    // Drops whatever was sent while going live, so that the counts below cover the edits alone.
    proxy.values.clear();

    view->xgetEditor()->moveCaretToEnd (false);
    view->xgetEditor()->insertTextAtCaret ("1");
    EXPECT_TRUE (view->pending);
    EXPECT_TRUE (view->xgetSubmitButton().isEnabled());
    EXPECT_EQ (view->xgetSubmitButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFFFC0CB));
    view->xgetEditor()->insertTextAtCaret ("2");
    EXPECT_TRUE (proxy.values.empty());

    view->buttonClicked (&view->xgetSubmitButton());
    // Two edits, one transmission: Submit sends the whole document once, with both characters in
    // it.
    EXPECT_EQ (proxy.values.size(), 1u);
    EXPECT_EQ (script->dspValue.toString(), view->xgetDocument().getAllContent());
    EXPECT_TRUE (script->dspValue.toString().endsWith ("12"));
    EXPECT_FALSE (view->pending);
    EXPECT_FALSE (view->xgetSubmitButton().isEnabled());
    EXPECT_EQ (view->xgetSubmitButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFD3D3D3));
}

TEST_F (XGUIControlTextBoxComponentTest, ScriptEditorLoadsAndSavesLuaFiles)
{
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    XScriptChooser chooser;

    auto* script = makeModel<XControlCTLTextEditorComponent> (116006, 420, 300);
    putOffline (*script, 1, 0);
    auto* view = makeView<XGUIControlCTLTextEditorComponent> (*script);

    const auto source = folder.getChildFile ("in.lua");
    // The null line ending makes JUCE write the text unchanged, so the file holds exactly the CR
    // LF given here.
    ASSERT_TRUE (source.replaceWithText ("print('hi')\r\n", false, false, nullptr));
    chooser.open = source;
    view->buttonClicked (&view->xgetLoadButton());
    EXPECT_EQ (view->xgetDocument().getAllContent(), "print('hi')\r\n");
    EXPECT_EQ (script->dspValue.toString(), "print('hi')\\r\n");
    EXPECT_EQ (XSystemSetting::XgetSettings().lastBrowseFolder, folder);

    // An empty file or a cancelled dialog changes nothing.
    const auto empty = folder.getChildFile ("empty.lua");
    ASSERT_TRUE (empty.create().wasOk());
    chooser.open = empty;
    view->buttonClicked (&view->xgetLoadButton());
    chooser.open = juce::File();
    view->buttonClicked (&view->xgetLoadButton());
    EXPECT_EQ (view->xgetDocument().getAllContent(), "print('hi')\r\n");

    // Saving over an existing file replaces it with the document as it is.
    const auto target = folder.getChildFile ("out.lua");
    ASSERT_TRUE (target.replaceWithText ("old", false, false, nullptr));
    chooser.save = target;

    {
        // In one rename, on the disk before it, the folder after it.
        XFileCallRecorder recorder;
        // The recorder is created just before the save, so the writing of "old" above is not among
        // the calls it judges. The temporary file is expected in the target's own folder, under
        // the target's name with temp_ in front.
        view->buttonClicked (&view->xgetSaveButton());
        EXPECT_EQ (recorder.XreplacementFault (folder.getChildFile ("temp_out.lua"), target), juce::String());
    }

    EXPECT_EQ (target.loadFileAsString(), "print('hi')\r\n");
    // Three loads, the cancelled one included, and one save.
    EXPECT_EQ (chooser.patterns, juce::StringArray ({ "*.lua", "*.lua", "*.lua", "*.lua" }));
    EXPECT_TRUE (presenter.messages.isEmpty());

    // A save that cannot be written leaves what was there and says so.
    const auto blocked = folder.getChildFile ("blocked.lua");
    // A folder already bears the target's name, so no file can take its place and the save has to
    // fail.
    ASSERT_TRUE (blocked.createDirectory());
    chooser.save = blocked;
    view->buttonClicked (&view->xgetSaveButton());
    EXPECT_TRUE (blocked.isDirectory());
    ASSERT_EQ (presenter.messages.size(), 1);
    EXPECT_TRUE (presenter.messages[0].startsWith ("Cannot save the script"));

    chooser.save = folder.getChildFile ("missing").getChildFile ("x.lua");
    view->buttonClicked (&view->xgetSaveButton());
    EXPECT_EQ (presenter.messages.size(), 2);
    // The parent folder does not exist, and a failed save must not create the path.
    EXPECT_FALSE (chooser.save.exists());
    // Needed before folderFile goes out of scope: its destructor deletes a file or an empty
    // folder, but not a folder with content.
    folder.deleteRecursively();
}

TEST_F (XGUIControlTextBoxComponentTest, InactiveScriptEditorOnlyDisplays)
{
    auto* script = makeModel<XControlCTLTextEditorComponent> (116006, 300, 200);
    script->nonControllable = true;
    putOffline (*script, 1, 0);
    auto* view = makeView<XGUIControlCTLTextEditorComponent> (*script);

    // Without the button row the editor moves up to 2 and fills the view: 300 - 4 = 296 wide, and
    // 2 + 195 = 197 of 200 high.
    EXPECT_EQ (view->xgetEditor()->getBounds(), juce::Rectangle<int> (2, 2, 296, 195));
    EXPECT_FALSE (view->xgetEditor()->isEnabled());
    EXPECT_FALSE (view->xgetSubmitButton().isVisible());
    EXPECT_FALSE (view->xgetLoadButton().isVisible());
}
