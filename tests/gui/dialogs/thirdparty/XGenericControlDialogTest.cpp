// The generic-protocol binding dialog on a protocol of the test's own.

#include "../../XScopedLanguage.h"
#include "../../XScriptedDialogPresenter.h"
#include "../../XWidgetTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/thirdparty/XConsoleGenericControlDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <model/controls/XControlBaseComponent.h>

#include <gtest/gtest.h>

namespace
{
    // The five key parameters carry the type codes 1, 2, 5, 11 and 10, and the tests rely on their
    // order: row 0 is Object and row 4 is Gain. Changing a type, a DEFAULT or the order here
    // changes the expected texts in the tests below.
    const char* const xGenericDialogProtocol =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"2500901\" NAME=\"Dialog amp\" DESC=\"Dialog amplifier\" REMOTE_PORT=\"5000\" TRANSPORT=\"0\" FRAME_TYPE=\"4\">"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Object\" DEFAULT=\"00 00\"></KEY_PARAM_ID>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"1\"></KEY_PARAM_ID>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"5\" NAME=\"Serial\" DEFAULT=\"0\"></KEY_PARAM_ID>"
        "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"11\" NAME=\"Mute\" DEFAULT=\"0\"></KEY_PARAM_ID>"
        "<KEY_PARAM_ID ID=\"4\" PARAM_ID_D_TYPE=\"10\" NAME=\"Gain\" DEFAULT=\"0\"></KEY_PARAM_ID>"
        "<MSG ID=\"1\" NAME=\"SetGain\" DESC=\"Set\" IN_OUT=\"0\"><FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"01\"></FIELD></MSG>"
        "<MSG ID=\"2\" NAME=\"GetGain\" DESC=\"Get\" IN_OUT=\"0\"><FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"></FIELD></MSG>"
        "</DEFINITION></LIBRARY></KAVREL>";

    // Keeps the results in the order they arrive as pairs of dialog id and result, so a test can
    // check both how many times a dialog closed and how it closed each time.
    struct XGenericResultRecorder : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override   { results.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> results;
    };

    // Holds one control with one generic binding and the shared dialog instance. Tests open the
    // dialog on that pair, drive its screen directly and then compare three places: the editor
    // text, the screen's workingCopy and the binding itself.
    struct XGenericControlFixture : public ::testing::Test
    {
        XGenericControlFixture()
        {
            XGUIConstant::XinitializeConstant();
            library = XDefinitionLibraryManager::XgetLibrary (XDefinitionLibraryManager::XLIB_GENERIC_PROTOCOL);
            EXPECT_TRUE (library->XloadLibraryText (xGenericDialogProtocol));
            // The screen pointer is read from a static member, so the instance is fetched first.
            // The recorder and dialogId 5 are set before a test opens the dialog, because the
            // expected result pair starts with that 5.
            dialog = XConsoleGenericControlDialog::XgetInstance();
            screen = XConsoleGenericControlDialog::C_genericScreen;
            dialog->resultListeners.add (&recorder);
            dialog->dialogId = 5;
            control.controlKind = 3;
            binding = new XDSPGenericParameterID();
            binding->ipAddress = "10.0.0.5";
            control.parameterIDs.add (binding);
        }

        ~XGenericControlFixture() override
        {
            // Teardown runs in the reverse order of the setup. It happens in the destructor body,
            // while the recorder, the control and the JUCE initialiser still exist, since members
            // are destroyed only after the body ends.
            XConsoleGenericControlDialog::XdeleteInstance();
            library->XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        // Enters a value as a user would finish it. The false argument keeps setText from
        // notifying listeners, so the text takes effect through the return-key handler alone, and
        // that handler is what the tests exercise.
        void commit (juce::TextEditor& editor, const juce::String& text)
        {
            editor.setText (text, false);
            screen->textEditorReturnKeyPressed (editor);
        }

        // Declared first so that it is constructed before the other members and destroyed after
        // them; JUCE components and messages need it alive.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScriptedDialogPresenter presenter;
        XGenericResultRecorder recorder;
        XObjectDefinitionLibrary* library = nullptr;
        XControlBaseComponent control;
        XDSPGenericParameterID* binding = nullptr;   // owned by control
        XConsoleGenericControlDialog* dialog = nullptr;
        XConsoleGenericControlScreen* screen = nullptr;
    };
}

TEST_F (XGenericControlFixture, AProtocolBringsItsRowsAndMessages)
{
    dialog->XsetupDialog (&control, binding);
    // Without a protocol there are no parameter rows and the height is 360. Five rows of 25 pixels
    // bring it to 330 + 125 + 30 = 485 further down.
    EXPECT_EQ (screen->getHeight(), 330 + 30);
    EXPECT_EQ (screen->protocolBox.getSelectedId(), 1);
    EXPECT_EQ (screen->writeBox.getNumItems(), 1) << "only None";

    // The DEFINITION's ID doubles as the item id in the box. The synchronous notification runs the
    // change handler before the call returns, so the checks that follow see the new rows without
    // pumping messages.
    screen->protocolBox.setSelectedId (2500901, juce::sendNotificationSync);
    EXPECT_EQ (screen->workingCopy.protocolID, 2500901u);
    EXPECT_EQ (screen->getHeight(), 330 + 25 * 5 + 30);
    // An assertion rather than an expectation, because the lines after it index into rows and
    // would read past the end if fewer had been built.
    ASSERT_EQ (screen->rows.size(), 5u);
    EXPECT_EQ (screen->rows[1]->name.getText(), "Channel :");
    EXPECT_EQ (screen->rows[0]->value.getText(), "00 00");
    EXPECT_EQ (screen->rows[1]->value.getText(), "1");
    EXPECT_EQ (screen->writeBox.getNumItems(), 2);

    // The item id is the message's own ID, here 1 for SetGain, and that number is what lands in
    // the working copy.
    screen->writeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (screen->workingCopy.writeMessageID, 1u);
}

TEST_F (XGenericControlFixture, ValuesAreStoredByTheirKind)
{
    binding->protocolID = 2500901;
    dialog->XsetupDialog (&control, binding);
    // A combo box does not notify when asked for the id it already has. Going to 1 first makes the
    // return to 2500901 a real change, whatever XsetupDialog had selected.
    screen->protocolBox.setSelectedId (1, juce::sendNotificationSync);
    screen->protocolBox.setSelectedId (2500901, juce::sendNotificationSync);
    ASSERT_EQ (screen->rows.size(), 5u);

    struct Case { int row; const char* typed; const char* shown; size_t warnings; };
    // Object bytes are read as hex words: 100 is 256, whose low byte is 00, and the double space
    // yields an empty word that becomes 00. For Channel, 300 exceeds 255, so one warning appears
    // and the default 1 returns; that case must come before the one that stores 200. Serial takes
    // the largest unsigned 64-bit number, Mute turns any non-zero 2 into 1, and Gain shows a
    // million in six-digit float form.
    const Case cases[] = {
        { 0, "1 ff 100", "01 ff 00", 0 },
        { 0, "01  02", "01 00 02", 0 },
        { 1, "300", "1", 1 },
        { 1, "200", "200", 0 },
        { 2, "18446744073709551615", "18446744073709551615", 0 },
        { 3, "2", "1", 0 },
        { 4, "1000000", "1e+06", 0 },
    };

    for (auto& c : cases)
    {
        // The presenter collects boxes across commits, so without clearing it the warning for 300
        // would be counted again in the case after it.
        presenter.boxes.clear();
        commit (screen->rows[(size_t) c.row]->value, c.typed);
        EXPECT_EQ (screen->rows[(size_t) c.row]->value.getText(), c.shown) << c.typed;
        EXPECT_EQ (presenter.boxes.size(), c.warnings) << c.typed;
    }
}

TEST_F (XGenericControlFixture, OkWritesBackAndCancelDoesNot)
{
    dialog->XsetupDialog (&control, binding);
    // The refused address raises one box, and the field returns to the address the binding was
    // given in the fixture.
    commit (screen->ipEditor, "0.0.0.0");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Invalid IP address format. Please retry.");
    EXPECT_EQ (screen->ipEditor.getText(), "10.0.0.5");

    // Halves round upwards, not away from zero: 12.5 becomes 13 and -1.5 becomes -1. The two
    // values together tell this apart from rounding -1.5 to -2.
    commit (screen->maxEditor, "12.5");
    EXPECT_EQ (screen->workingCopy.dspMax, 13);
    commit (screen->minEditor, "-1.5");
    EXPECT_EQ (screen->workingCopy.dspMin, -1);
    commit (screen->maxEditor, "99999999999");
    EXPECT_EQ (screen->workingCopy.dspMax, 13) << "outside 32 bits: ignored";

    // triggerClick posts a message instead of calling the handler, so the queue has to be pumped
    // before the result can be checked.
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    // The 13 was held in the working copy only; after Cancel the binding still has its initial
    // maximum of 1.
    EXPECT_EQ (binding->dspMax, 1);
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (recorder.results[0], std::make_pair (5, 1));

    // The same control and binding are opened a second time. The recorder is not cleared in
    // between, so its count goes to two and the OK result sits at index 1.
    dialog->XsetupDialog (&control, binding);
    commit (screen->maxEditor, "50");
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (binding->dspMax, 50);
    // OK reaches beyond the binding: the control's own maximum follows the new dspMax and the
    // control is flagged as modified.
    EXPECT_EQ (control.uiMax, 50);
    EXPECT_EQ (control.uiStep, 1);
    EXPECT_TRUE (control.modified);
    ASSERT_EQ (recorder.results.size(), 2u);
    EXPECT_EQ (recorder.results[1].second, 0);

    screen->setSize (825, screen->getHeight());
    auto image = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavrel-generic-binding-dialog.png");
    // A JUCE file stream appends to an existing file, so a picture from an earlier run would stay
    // in front of the new one if it were not deleted.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

//==============================================================================
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>

// Uses no fixture, so it sets up and tears down by hand: constants before the dialog, and the
// dialog deleted before the constants are released.
TEST (XDeviceIPMappingKinds, ValuesOutOfTheirRangeAreRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language { 0 };
    XGUIConstant::XinitializeConstant();
    XScriptedDialogPresenter presenter;

    XDeviceGenericParameterID device;
    // The attributes are matched to the descriptions by position, so their C++ types must follow
    // the same order: an unsigned char for kind 2, an unsigned 64-bit number for kind 5 and a bool
    // for kind 11.
    device.XclearData();
    device.deviceAttributes.XaddAttr ((unsigned char) 7);
    device.deviceAttributes.XaddAttr ((unsigned long long) 1);
    device.deviceAttributes.XaddAttr (true);
    juce::Array<XDeviceIPMappingParameter> descriptions;
    descriptions.add ({ "Zone", 2 });
    descriptions.add ({ "Serial", 5 });
    descriptions.add ({ "Enabled", 11 });

    XConsoleDeviceIPMappingDialog::XgetInstance();
    auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
    // Null descriptions are accepted and leave the screen at its short height. The second call, on
    // the same instance, shows that the rows appear once descriptions are given.
    XConsoleDeviceIPMappingDialog::XgetInstance()->XsetupDialog ("10.0.0.9", &device, nullptr);
    EXPECT_EQ (screen->getHeight(), 65);
    XConsoleDeviceIPMappingDialog::XgetInstance()->XsetupDialog ("10.0.0.9", &device, &descriptions);
    EXPECT_EQ (screen->getHeight(), 180);
    ASSERT_EQ (screen->rows.size(), 3u);
    EXPECT_EQ (screen->rows[2]->value.getText(), "1");

    // A row is its name and its field, below the address field and as wide;
    // the kind a field takes is the empty field's grey hint, no caption
    // beside the name that reads as its value.
    for (const auto& row : screen->rows)
    {
        EXPECT_FALSE (row->kind.isVisible());
        EXPECT_EQ (row->value.getTextToShowWhenEmpty(), row->kind.getText());
        EXPECT_EQ (row->value.getX(), screen->ipEditor.getX());
        EXPECT_EQ (row->value.getWidth(), screen->ipEditor.getWidth());
    }

    // The hint text comes from a table indexed by the kind code, so Serial, described with 5,
    // takes entry 5.
    EXPECT_EQ (screen->rows[1]->kind.getText(), XDeviceGenericParameterID::C_paramTypeName[5]);

    struct Case { int row; const char* typed; const char* shown; size_t warnings; };
    // Zone starts at 7, so the refused 300 falls back to 7 with one warning, while 200 fits a byte
    // and stays. The last case turns the Enabled attribute, true at the start, into 0.
    const Case cases[] = {
        { 0, "300", "7", 1 },
        { 0, "200", "200", 0 },
        { 1, "18446744073709551615", "18446744073709551615", 0 },
        { 2, "0", "0", 0 },
    };

    for (auto& c : cases)
    {
        presenter.boxes.clear();
        auto& editor = screen->rows[(size_t) c.row]->value;
        editor.setText (c.typed, false);
        screen->textEditorReturnKeyPressed (editor);
        EXPECT_EQ (editor.getText(), c.shown) << c.typed;
        EXPECT_EQ (presenter.boxes.size(), c.warnings) << c.typed;
    }

    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
}
