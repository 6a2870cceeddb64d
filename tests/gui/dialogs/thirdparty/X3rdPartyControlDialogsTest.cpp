// The third-party control name dialog and the project-wide manager, answered
// by a scripted presenter, on a module and devices that keep their names as
// processors do (unique within a device, letter case ignored).

#include "KavrelTestSupport.h"
#include "../../XScopedLanguage.h"
#include "../../XScriptedDialogPresenter.h"
#include "../../XWidgetTestSupport.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XUniqueName.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlConfigDialog.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlManagerDialog.h>
#include <gui/dialogs/thirdparty/XConsoleNativeControlStringDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XBaseTableComponent.h>
#include <model/compilable/XDSP3rdPartyControlList.h>
#include <model/container/XProjectContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <proxy/dsp/XDSPProxy.h>
#include <XChildProcess.h>

#include <gtest/gtest.h>

namespace
{
    //==============================================================================
    /** A module whose owner answers the name requests as a processor does. */
    struct X3rdPartyTestModule : public XDSPModuleComponent
    {
        // An empty name passes without a look-up. Any other name is free while the list does not
        // hold it, and letter case is ignored there: once "Other" is listed, "other" is refused.
        bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, juce::String& name) override
        {
            return name.isEmpty() || ! names.XisNameUsed (name);
        }

        // The limit test writes count directly, so a full device can be had without creating a
        // hundred or a thousand configurations.
        int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short) override   { return (int) count; }

        // Hands the module's own name list and count to the real setter, so that creating or
        // renaming a configuration works on the same data the two requests above answer from.
        bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short, unsigned short, juce::String& name) override
        {
            return Xset3rdPartyConfig (key, name, names, count);
        }

        // The counterpart of the setter: it gets the same list and count, so a removed name can be
        // used again.
        bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short, unsigned short) override
        {
            return Xremove3rdPartyConfig (key, names, count);
        }

        XUniqueName names;
        unsigned int count = 0;
    };

    //==============================================================================
    /** A DSP device whose configurations are listed as the processors list
        theirs. */
    struct X3rdPartyTestDevice : public XGenericDevice,
                                 public XDSPBaseDevice
    {
        X3rdPartyTestDevice() : XGenericDevice (nullptr) {}

        bool XisDSPDevice() override                                    { return true; }
        juce::String XgetDSPModuleName (juce::uint16) override          { return {}; }
        juce::String XgetDSPModuleParamName (juce::uint16, juce::uint8) override { return {}; }
        void XgetDSPModuleParameterRange (juce::uint16, juce::uint8, double&, double&, int&, int&, juce::String&) override {}
        bool XhasPresetDefined (juce::uint16) override                  { return false; }

        // Compares with all entries, including the one being renamed, so an entry's own name
        // counts as used here. The setter below is the one that leaves the entry itself out.
        bool Xcheck3rdPartyControlConfigName (juce::String& name) override
        {
            for (auto& entry : entries)
                if (entry->name.equalsIgnoreCase (name))
                    return false;

            return true;
        }

        int Xget3rdPartyControlConfigCount() override                   { return (int) entries.size(); }

        // The returned pointer is borrowed from entries and is null when no entry has the key.
        XDSP3rdPartyConfigData* find (int key)
        {
            for (auto& entry : entries)
                if (entry->XgetKey() == key)
                    return entry.get();

            return nullptr;
        }

        // Renames an existing entry only; an unknown key fails and creates nothing. The name is
        // written after all checks, so a refusal leaves the old one in place.
        bool Xset3rdPartyControlConfig (int key, juce::uint16, juce::String& name) override
        {
            auto* entry = find (key);

            if (entry == nullptr)
                return false;

            for (auto& other : entries)
                if (other.get() != entry && other->name.equalsIgnoreCase (name))
                    return false;

            entry->name = name;
            return true;
        }

        bool Xremove3rdPartyControlConfig (int key, juce::uint16) override
        {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if ((*it)->XgetKey() == key)
                {
                    // Erasing destroys the entry, so pointers to it from an earlier fill are dead
                    // and the list has to be filled again. It also invalidates the iterator, hence
                    // the immediate return.
                    entries.erase (it);
                    return true;
                }

            return false;
        }

        // Adds to whatever the list already holds, so several devices can fill one list in turn.
        // The list receives borrowed pointers; the entries stay with the device.
        void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override
        {
            XDSP3rdPartyConfigComparator order;
            int position = 0;

            for (auto& entry : entries)
            {
                // Numbers follow the order of creation within the device, not the sorted order. An
                // entry added third keeps number 3 even when its module sorts to the front, and a
                // refill after a removal closes the gap.
                entry->listPosition = ++position;
                // Points at the device's own name instead of copying it, which is fine because the
                // entries belong to the device and go with it.
                entry->deviceName = &compName;
                entry->deviceProjectID = componentID;
                list.addSorted (order, entry.get());
            }
        }

        /** An entry of module moduleName (component id module) for channel,
            aux and parameter p. */
        XDSP3rdPartyConfigData& add (const juce::String& name, const juce::String* moduleName, juce::uint16 module,
                                     int channel, int aux, int p)
        {
            // moduleName is kept as a pointer, so the caller's string must live as long as the
            // entry.
            auto entry = std::make_unique<XDSP3rdPartyConfigData>();
            entry->name = name;
            entry->description.dspModType = 3;
            // The description holds single bytes, so the values are clamped into range: aux -1
            // becomes 0. The plain channel and aux are kept further down, because the table needs
            // them to tell "N/A" from a real number.
            entry->description.dspChannelID = (unsigned char) juce::jmin (channel, 255);
            entry->description.dspAuxID = (unsigned char) juce::jmax (aux, 0);
            entry->description.dspParamID = (unsigned char) p;
            entry->filled = true;
            entry->moduleName = moduleName;
            entry->moduleComponentID = module;
            entry->channel = channel;
            entry->aux = aux;
            entry->parameterName = &parameterName;
            entry->thirdPartyType = 3;
            // The raw limits and their texts are separate values that go to different columns.
            // Here one unit is ten raw steps, so 100 reads "10.0" and -105 reads "-10.5".
            entry->rawMaximum = 100;
            entry->rawMinimum = -105;
            entry->maximumText = "10.0";
            entry->minimumText = "-10.5";
            entries.push_back (std::move (entry));
            // The vector holds pointers, so this reference stays good when the vector grows; it
            // ends when the entry is removed.
            return *entries.back();
        }

        std::vector<std::unique_ptr<XDSP3rdPartyConfigData>> entries;
        juce::String parameterName { "Gain" };
    };

    //==============================================================================
    struct XResultRecorder : public XModalDialogResultListener
    {
        // Keeps the dialog id with the result, so a test can see that the dialog reports under the
        // id it was given.
        void XmodalDialogResultCallback (int dialogId, int result) override   { results.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> results;
    };

    using XAnswer = XScriptedDialogPresenter::Answer;
    const XAnswer xYes { true, {} };
    const XAnswer xNo { false, {} };

    // Builds the attributes a parameter definition is loaded from. The increment flag is fixed to
    // FALSE, while the toggle flag follows the argument, which gives the "Yes" and "No" rows of
    // the first test.
    juce::String xDefinitionXml (int maximum, int minimum, int type, bool toggle)
    {
        return "<PARAM NAME=\"Gain\" D_MAX=\"" + juce::String (maximum) + "\" D_MIN=\"" + juce::String (minimum)
             + "\" THIRD_TYPE=\"" + juce::String (type) + "\" THIRD_TOGGLE=\"" + juce::String (toggle ? "TRUE" : "FALSE")
             + "\" THIRD_INC=\"FALSE\"/>";
    }

    //==============================================================================
    struct X3rdPartyConfigFixture : public ::testing::Test
    {
        // Leaves the tests with a control bound to a parameter from 0 to 50, but does not call
        // XsetupDialog. Each test does that itself, after any change to the control that the
        // dialog should show.
        X3rdPartyConfigFixture()
        {
            XGUIConstant::XinitializeConstant();
            dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
            screen = XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen;
            dialog->resultListeners.add (&recorder);
            dialog->dialogId = 2;
            bind (50, 0, 3, true, 0);
        }

        ~X3rdPartyConfigFixture() override
        {
            // Unhooks the borrowed definition and module before the dialog and the control are
            // taken down.
            control.parameterDefinition = nullptr;
            control.offlineModule = nullptr;
            XConsole3rdPartyControlConfigDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        // Can be called again within a test to change the range or the processor type. The
        // definition is reloaded in place, so the pointer in the control stays valid.
        void bind (int maximum, int minimum, int type, bool toggle, int dspType)
        {
            auto xml = juce::parseXML (xDefinitionXml (maximum, minimum, type, toggle));
            definition.XloadXML (xml.get());
            control.controlKind = 1;
            control.valuePathMode = 0;
            control.parameterDefinition = &definition;
            control.offlineModule = &module;
            module.componentID = 9;

            // The parameter id is made on the first call only. Later calls find it and change just
            // its dspType, so the control keeps a single id.
            if (control.parameterIDs.isEmpty())
            {
                auto* id = new XDSPKavrelParameterID();
                id->XsetDSPModType (3);
                id->XsetDSPParamID (7);
                control.parameterIDs.add (id);
            }

            static_cast<XDSPKavrelParameterID*> (control.parameterIDs.getFirst())->dspType = dspType;
        }

        // Worked out afresh at each call from the control's current id, and used to look up what
        // the dialog has stored.
        int key()   { return control.parameterIDs.getFirst()->XgenerateParamKey(); }

        void type (const juce::String& text)
        {
            // The true asks for a change message, as typing would cause. JUCE posts that message,
            // so the checks on the name run during the pump.
            screen->nameField.setText (text, true);
            XpumpMessages();
        }

        // Without answers it expects the dialog to ask nothing. Boxes from earlier steps are not
        // cleared here, so messages() keeps growing until a test empties it.
        void pressOk (std::initializer_list<XAnswer> answers = {})
        {
            presenter.answers.assign (answers);
            dialog->okButton.triggerClick();
            XpumpMessages();
        }

        juce::StringArray messages() const
        {
            juce::StringArray shown;

            for (auto& box : presenter.boxes)
                shown.add (box.message);

            return shown;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScriptedDialogPresenter presenter;
        XResultRecorder recorder;
        X3rdPartyTestModule module;
        XDSPParameterDefinition definition;
        XControlBaseComponent control;
        XConsole3rdPartyControlConfigDialog* dialog = nullptr;
        XConsole3rdPartyControlConfigScreen* screen = nullptr;
    };
}

//==============================================================================
TEST_F (X3rdPartyConfigFixture, SetupShowsTheParameterAndTheEffectiveRange)
{
    // The control's own range of -100 to 100 is wider than the parameter's 0 to 50. The effective
    // range is cut to the parameter's, so both pairs of limits read 50 and 0.
    control.uiMax = 100;
    control.uiMin = -100;
    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);

    EXPECT_EQ (screen->nameField.getText(), "");
    const juce::StringArray expected { "Number", "Read and Write", "50", "0", "50", "0", "Yes", "No" };

    for (int i = 0; i < XConsole3rdPartyControlConfigScreen::C_rowCount; ++i)
    {
        EXPECT_EQ (screen->XgetRowText (i), expected[i]) << "row " << i;
        EXPECT_FALSE (screen->fields[i].isEnabled());
    }

    EXPECT_EQ (dialog->getWidth(), 600);
    EXPECT_EQ (dialog->getHeight(), 380);
    EXPECT_EQ (screen->getHeight(), 325);
    EXPECT_EQ (screen->nameField.getBounds(), juce::Rectangle<int> (175, 30, 580 - 260, 20));
    // The last of the eight rows starts at 75 + 20 + 25 * 7 = 270.
    EXPECT_EQ (screen->fields[7].getBounds().getY(), 75 + 20 + 25 * 7);

    dialog->setSize (600, 380);
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (188, 341, 70, 30));
    EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> (338, 341, 70, 30));

    auto image = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavrel-3rdparty-config-dialog.png");
    // A JUCE file stream appends to an existing file, so a picture from an earlier run has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    EXPECT_EQ (image.getPixelAt (52, 40 + 75 - 30).getARGB(), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
}

TEST_F (X3rdPartyConfigFixture, NamesAreCheckedAsTheyAreTyped)
{
    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);
    // Each of these characters takes two bytes in UTF-8. The 32 of them make 64 bytes and must
    // pass, which shows that the limit counts characters.
    const juce::String thirtyTwo = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa4"), 32);

    // An empty message means that no box may appear. shown is what the field holds afterwards: a
    // refused name is cleared, an accepted one stays.
    struct Case { juce::String text; juce::String message; juce::String shown; };
    const Case cases[] = {
        { "a b", "Name not valid. Cannot contain invalid char :  ", "" },
        { "a=\"", "Name not valid. Cannot contain invalid char : =\"", "" },
        { thirtyTwo, {}, thirtyTwo },
        { thirtyTwo + "x", "3rd party control string name can only be max 32 characters long. Please re-enter a shorter name.", "" },
    };

    for (auto& c : cases)
    {
        presenter.boxes.clear();
        type (c.text);
        EXPECT_EQ (screen->nameField.getText(), c.shown) << c.text;
        EXPECT_EQ (messages().joinIntoString ("|"), c.message) << c.text;
        // Empties the field, so the next case starts from nothing even after the accepted name.
        type ({});
    }
}

TEST_F (X3rdPartyConfigFixture, OkCreatesRenamesAndRemoves)
{
    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);

    pressOk();
    EXPECT_TRUE (recorder.results.empty()) << "both names empty: stays open";

    type ("Main");
    pressOk();
    // The list is checked before it is used, because a module need not have one until its first
    // configuration is stored.
    ASSERT_NE (module.thirdPartyList, nullptr);
    ASSERT_NE (module.thirdPartyList->XgetConfig (key()), nullptr);
    EXPECT_EQ (module.thirdPartyList->XgetConfig (key())->name, "Main");
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (recorder.results[0], std::make_pair (2, 1));

    // Set up again after each closing, as a new showing would be, so that the dialog takes the
    // stored name as its starting point.
    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);
    EXPECT_EQ (screen->nameField.getText(), "Main");
    pressOk();
    EXPECT_EQ (recorder.results.size(), 1u) << "unchanged: stays open";

    // The look-up ignores letter case, so the control's own "Main" would seem taken; the rename
    // must get past that.
    type ("MAIN");
    pressOk();
    EXPECT_EQ (module.thirdPartyList->XgetConfig (key())->name, "MAIN") << "a change of letter case is a rename";
    EXPECT_EQ (recorder.results.size(), 2u);

    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);
    // An empty field over a stored name means removal, while empty over empty, at the start of
    // this test, did nothing.
    type ({});
    pressOk();
    EXPECT_EQ (module.thirdPartyList->XgetConfig (key()), nullptr);
    EXPECT_EQ (recorder.results.size(), 3u);
    // Covers the whole test, so the removal too went through without a question.
    EXPECT_TRUE (presenter.boxes.empty());
}

TEST_F (X3rdPartyConfigFixture, ReturnAppliesAFreeNameAndRefusesAUsedOne)
{
    juce::String other ("Other");
    // Entered straight into the name list, so the name is taken without a configuration behind it.
    module.names.XaddName (other);

    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);
    type ("other");
    // Calls the listener method directly, so its effects can be checked without pumping. A used
    // name brings the message, clears the field and leaves the dialog open.
    screen->textEditorReturnKeyPressed (screen->nameField);
    EXPECT_EQ (messages().joinIntoString ("|"), "Name already used. Please select a different name.");
    EXPECT_EQ (screen->nameField.getText(), "");
    EXPECT_TRUE (recorder.results.empty());

    type ("Fader");
    screen->textEditorReturnKeyPressed (screen->nameField);
    // Return with a free name does the work of Ok: the dialog ends and the name is stored.
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (module.thirdPartyList->XgetConfig (key())->name, "Fader");

    screen->textEditorEscapeKeyPressed (screen->nameField);
    EXPECT_EQ (screen->nameField.getText(), "Fader");
}

TEST_F (X3rdPartyConfigFixture, CancelEndsWithZeroAndChangesNothing)
{
    XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);
    type ("Main");
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (recorder.results[0].second, 0);
    // Both states count as unchanged: no list at all, or a list without this key.
    EXPECT_TRUE (module.thirdPartyList == nullptr || module.thirdPartyList->XgetConfig (key()) == nullptr);
}

TEST_F (X3rdPartyConfigFixture, TheLimitDependsOnTheProcessorType)
{
    // Type 0 allows 100 configurations and type 1 allows 1000. Each round tries one new name with
    // the device full and one with a single place left.
    for (auto [dspType, limit] : { std::make_pair (0, 100), std::make_pair (1, 1000) })
    {
        bind (50, 0, 3, true, dspType);
        XConsole3rdPartyControlConfigDialog::XsetupDialog (&control);
        // Set after the setup, so the limit has to be checked against the count at the time of the
        // request. With 100 in use, one more is refused and the field is cleared.
        module.count = (unsigned int) limit;
        presenter.boxes.clear();
        type ("Main");
        pressOk();
        EXPECT_EQ (messages().joinIntoString ("|"),
                   "Cannot add 3rd Party Control Objects.\n\nThe number of 3rd Party Control for this device has reached its maximum of : "
                       + juce::String (limit));
        EXPECT_EQ (screen->nameField.getText(), "");

        module.count = (unsigned int) limit - 1;
        // Storing and removing a probe makes sure that the module has its list, since the next
        // lines write to it.
        module.Xset3rdPartyConfig (key(), "Probe", module.names, module.count);
        module.Xremove3rdPartyConfig (key(), module.names, module.count);
        module.thirdPartyList->maximumConfigurations = limit;
        // Written again because the probe was passed the count and may have changed it. With 99 of
        // 100 in use, the next name must be accepted.
        module.count = (unsigned int) limit - 1;
        type ("Main");
        pressOk();
        ASSERT_NE (module.thirdPartyList->XgetConfig (key()), nullptr) << limit;
        // Leaves the module without this configuration, so that the next round again starts with
        // an empty name.
        module.Xremove3rdPartyConfig (key(), module.names, module.count);
    }
}

//==============================================================================
namespace
{
    struct X3rdPartyManagerFixture : public ::testing::Test
    {
        X3rdPartyManagerFixture()
        {
            // The classes must be registered first, because the project below is created through
            // its object id.
            XProjectContainer::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            dialog = XConsole3rdPartyControlManagerDialog::XgetInstance();
            screen = XConsole3rdPartyControlManagerDialog::C_3rdPartyScreen;
            dialog->resultListeners.add (&recorder);
            dialog->dialogId = 8;
        }

        ~X3rdPartyManagerFixture() override
        {
            // The dialog goes before the project, as its rows point at entries held by the
            // project's devices.
            XConsole3rdPartyControlManagerDialog::XdeleteInstance();
            project.reset();
            XGUIConstant::XreleaseConstant();
        }

        // The project receives the device; the returned pointer is for the test to add entries
        // with, and must not be deleted by it.
        X3rdPartyTestDevice* addDevice (const juce::String& name)
        {
            auto* device = new X3rdPartyTestDevice();
            device->compName = name;
            project->XaddChild (device);
            return device;
        }

        // Gives the first six cells as the table shows them, so repeated names come back as empty
        // texts.
        juce::StringArray row (int r)
        {
            juce::StringArray texts;

            for (int c = 1; c <= 6; ++c)
                texts.add (screen->XgetCellText (r, c));

            return texts;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScriptedDialogPresenter presenter;
        XResultRecorder recorder;
        std::unique_ptr<XProjectContainer> project;
        XConsole3rdPartyControlManagerDialog* dialog = nullptr;
        XConsole3rdPartyControlManagerScreen* screen = nullptr;
        // The entries hold pointers to these strings. They are members so that they last until the
        // destructor body has released the project.
        juce::String mixer { "Mixer" }, gain { "Gain" };
    };
}

TEST_F (X3rdPartyManagerFixture, AnEmptyProjectSaysSoAndCannotExport)
{
    XConsole3rdPartyControlManagerDialog::XsetupDialog (project.get());
    EXPECT_EQ (screen->getNumRows(), 0);
    EXPECT_FALSE (screen->exportButton.isEnabled());
    EXPECT_EQ (dialog->getWidth(), 940);
    EXPECT_EQ (screen->getWidth(), 920);

    auto& header = screen->table.getHeader();
    EXPECT_EQ (header.getNumColumns (false), 16);
    // Columns 10 to 16 are seven, which leaves 16 - 7 = 9.
    EXPECT_EQ (header.getNumColumns (true), 9) << "columns 10 to 16 hidden at first";
    EXPECT_EQ (header.getColumnWidth (7), 210);

    dialog->okButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (recorder.results[0], std::make_pair (8, 1));
}

TEST_F (X3rdPartyManagerFixture, RowsShowNamesOnlyWhereTheyChange)
{
    // Added out of order on purpose: the rows come out by device name and then by module name, so
    // Foyer precedes Hall, and Gain precedes Mixer although it was added last.
    auto* hall = addDevice ("Hall");
    auto* foyer = addDevice ("Foyer");
    hall->add ("Main", &mixer, 3, 0, -1, 1);
    // Channel 255 means no channel and shows as "N/A", as aux -1 does. Real numbers count from 0
    // and show one higher, so aux 2 reads "3".
    hall->add ("Trim", &mixer, 3, 255, 2, 2);
    hall->add ("Level", &gain, 4, 1, 0, 1);
    foyer->add ("Main", &mixer, 3, 0, -1, 1);

    XConsole3rdPartyControlManagerDialog::XsetupDialog (project.get());
    ASSERT_EQ (screen->getNumRows(), 4);
    EXPECT_TRUE (screen->exportButton.isEnabled());

    EXPECT_EQ (row (0).joinIntoString ("|"), "Foyer|1|Mixer|1|N/A|Gain");
    EXPECT_EQ (row (1).joinIntoString ("|"), "Hall|3|Gain|2|1|Gain");
    // The device repeats the row above and is left blank, but the module changed from Gain to
    // Mixer and is written. In the next row both repeat, so both are blank.
    EXPECT_EQ (row (2).joinIntoString ("|"), "|1|Mixer|1|N/A|Gain");
    EXPECT_EQ (row (3).joinIntoString ("|"), "|2||N/A|3|Gain");
    EXPECT_EQ (screen->XgetCellText (0, 9), "Number");
    EXPECT_EQ (screen->XgetCellText (0, 13), "100");
    EXPECT_EQ (screen->XgetCellText (0, 15), "No");

    screen->setSize (920, 530);
    auto image = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavrel-3rdparty-manager-dialog.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

TEST_F (X3rdPartyManagerFixture, RenamingFollowsTheNameRules)
{
    auto* hall = addDevice ("Hall");
    auto* foyer = addDevice ("Foyer");
    hall->add ("Main", &mixer, 3, 0, -1, 1);
    hall->add ("Trim", &mixer, 3, 0, -1, 2);
    foyer->add ("Level", &mixer, 3, 0, -1, 1);
    XConsole3rdPartyControlManagerDialog::XsetupDialog (project.get());
    ASSERT_EQ (screen->getNumRows(), 3);
    // The cases below address row 1, so the order of the rows is confirmed first.
    ASSERT_EQ (screen->rows[1]->name, "Main");

    // The cases run in order on one row, and an accepted name is the start of the next. The
    // unchanged "Main" passes, and "Level" passes although Foyer uses it, because names need to be
    // unique within one device only.
    struct Case { juce::String text; bool accepted; juce::String message; };
    const Case cases[] = {
        { "", false, "Component name cannot be empty. Please Retry." },
        { "Main", true, "" },
        { "a b", false, "Name not valid. Cannot contain invalid char :  " },
        { juce::String::repeatedString ("x", 33), false, "3rd party control string name can only be max 32 characters long. Please re-enter a shorter name." },
        { "trim", false, "Name already used. Please select a different name." },
        { "Level", true, "" },
        { "LEVEL", true, "" },
    };

    for (auto& c : cases)
    {
        presenter.boxes.clear();
        auto text = c.text;
        EXPECT_EQ (screen->XupdateStringValue (1, 7, text), c.accepted) << c.text;
        // Without a box the message counts as empty, which avoids indexing into an empty list.
        EXPECT_EQ (presenter.boxes.empty() ? juce::String() : presenter.boxes[0].message, c.message) << c.text;
    }

    EXPECT_EQ (screen->rows[1]->name, "LEVEL");
}

TEST_F (X3rdPartyManagerFixture, DeletingAsksAndRefills)
{
    auto* hall = addDevice ("Hall");
    hall->add ("Main", &mixer, 3, 0, -1, 1);
    hall->add ("Trim", &mixer, 3, 0, -1, 2);
    XConsole3rdPartyControlManagerDialog::XsetupDialog (project.get());

    presenter.answers.assign ({ xNo });
    // A refused question returns false and leaves both rows in place.
    EXPECT_FALSE (screen->XperformAction (0, 8, TABLE_ACTION_DELETE));
    EXPECT_EQ (screen->getNumRows(), 2);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Removing 3rd Party Control Config \"Main\".\n\n\nDo you want to proceed?");

    presenter.answers.assign ({ xYes });
    EXPECT_TRUE (screen->XperformAction (0, 8, TABLE_ACTION_DELETE));
    // The table is filled again after a removal, since the row's entry no longer exists.
    ASSERT_EQ (screen->getNumRows(), 1);
    EXPECT_EQ (screen->rows[0]->name, "Trim");
    // "Trim" was number 2 and moves up to 1, because the positions are counted anew with each
    // fill.
    EXPECT_EQ (screen->XgetCellText (0, 2), "1") << "numbered afresh";

    presenter.answers.assign ({ xYes });
    EXPECT_TRUE (screen->XperformAction (0, 8, TABLE_ACTION_DELETE));
    EXPECT_EQ (screen->getNumRows(), 0);
    EXPECT_TRUE (screen->exportButton.isEnabled()) << "keeps its state until the next setup";

    // Row 5 does not exist any more. The table must answer null for it and not reach past the end
    // of its rows.
    auto* cell = screen->refreshComponentForCell (5, 8, false, nullptr);
    EXPECT_EQ (cell, nullptr);
}

TEST_F (X3rdPartyManagerFixture, TheExportIsReadBackAsTheTableShowsIt)
{
    XScopedSettings settings;
    XTestFolder output;
    // The ampersand and angle brackets have a meaning in XML, which an xlsx workbook is made of,
    // so they must be escaped for the file to be readable.
    project->compName = "Hall & <Annex>";
    auto* hall = addDevice ("Hall");
    auto* foyer = addDevice ("Foyer");
    hall->add ("Main", &mixer, 3, 0, -1, 1);
    hall->add ("Trim", &mixer, 3, 255, 2, 2);
    foyer->add ("Level", &gain, 4, 1, 0, 1);
    XConsole3rdPartyControlManagerDialog::XsetupDialog (project.get());
    ASSERT_EQ (screen->getNumRows(), 3);
    // Fifteen values from sixteen columns: column 8, which holds the delete action, is left out,
    // while the hidden columns 10 to 16 are included.
    EXPECT_EQ (screen->XgetExportRow (2).joinIntoString ("|"), "|2||N/A|3|Gain|Trim|Number|Read and Write|10.0|-10.5|100|-105|No|No");

    juce::StringArray asked;
    juce::File target;
    // Takes the place of the file chooser. target is captured by reference, so the empty file of
    // the first click acts as a cancel, and assigning it later makes the second click save.
    screen->chooseSaveFile = [&] (const juce::String& title, const juce::File&, const juce::String& filter)
    {
        asked.add (title + " " + filter);
        return target;
    };

    screen->exportButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (asked.joinIntoString ("|"), "Please select the file to save the 3rd party control configuration *.xlsx");
    EXPECT_TRUE (presenter.boxes.empty()) << "a cancelled choice says nothing";

    target = output.file ("controls.xlsx");
    screen->exportButton.triggerClick();
    XpumpMessages();
    ASSERT_TRUE (target.existsAsFile());
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Successfully saved 3rd Party Control Configuration to file:\n\n" + target.getFullPathName());

    XChildProcess reader;
    // A separate Python program opens the workbook, so the check does not rest on the code that
    // wrote it.
    ASSERT_TRUE (reader.start (juce::StringArray { "/usr/bin/python3", KAVREL_REPORT_READER, "manager", target.getFullPathName() }));
    // The output is drained before the wait, since a process that fills its pipe would stop and
    // never end. The text is shown if the exit code is not zero.
    const auto report = reader.readAllProcessOutput();
    reader.waitForProcessToFinish (120000);
    EXPECT_EQ (reader.getExitCode(), 0u) << report;
}

//==============================================================================
namespace
{
    /** A proxy whose native commands spell the value it was asked to write. */
    class XNativeStringProxy : public XDSPProxy
    {
    public:
        XDeviceID* XgetDeviceIDCache() override    { return nullptr; }
        void XclearDeviceIDCache() override        {}

        // Puts the value into the text as plain decimal, so a dspValue of 42 gives "02 10 42 0d "
        // and shows that the control's value reached the proxy.
        void XobtainDSPWriteCommandString (juce::var value, juce::String& text) override   { text = "02 10 " + value.toString() + " 0d "; }
        void XobtainDSPReadCommandString (juce::String& text) override                     { text = "02 11 0d "; }

    protected:
        // Reads and writes report success without touching a device.
        bool xDSPWrite() override   { return true; }
        bool xDSPRead() override    { return true; }
    };
}

TEST (X3rdPartyNativeStrings, GroupsFollowTheControlAndItsProxy)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language { 0 };
    XGUIConstant::XinitializeConstant();
    auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
    auto* screen = XConsoleNativeControlStringDialog::C_nativeScreen;
    XResultRecorder recorder;
    dialog->resultListeners.add (&recorder);
    dialog->dialogId = 6;

    XNativeStringProxy proxy;
    XControlBaseComponent control;
    control.dspValue = 42;
    // The list gets the address of a local, so it is emptied again before the test ends.
    control.proxies.add (&proxy);

    // Each group is 90 high: three make 270, a periodic broadcast drops the write group and leaves
    // 180, and without a control one remains. readTop moves up from 180 to 90 with it; -1 marks
    // the case where it is not checked.
    struct Case { bool broadcast; bool withProxy; bool withControl; int height; juce::String write, read; int readTop; };
    const Case cases[] = {
        { false, true, true, 270, "02 10 42 0d ", "02 11 0d ", 180 },
        { true, true, true, 180, "", "02 11 0d ", 90 },
        { false, false, true, 270, "", "", 180 },
        { false, true, false, 90, "", "", -1 },
    };

    for (auto& c : cases)
    {
        control.periodicBroadcast = c.broadcast;

        // Takes the proxy away and does not put it back, so the cases that expect command texts
        // have to come first.
        if (! c.withProxy)
            control.proxies.clear();

        XConsoleNativeControlStringDialog::XsetupDialog (c.withControl ? &control : nullptr);
        EXPECT_EQ (screen->getHeight(), c.height);
        EXPECT_EQ (screen->writeBox.isShowing() || screen->writeBox.isVisible(), c.withControl && ! c.broadcast);
        EXPECT_EQ (screen->readBox.isVisible(), c.withControl);
        // For a broadcast the write box is removed from the screen, not just hidden.
        EXPECT_EQ (screen->writeBox.getParentComponent() == screen, c.withControl && ! c.broadcast);

        if (c.withControl && ! c.broadcast)
        {
            // Without a proxy the group still shows, with an empty box.
            EXPECT_EQ (screen->writeBox.getText(), c.write);
            // The write group starts at 90 and its box 20 lower, at 110.
            EXPECT_EQ (screen->writeBox.getBounds(), juce::Rectangle<int> (75, 110, 580 - 145, 40));
        }

        if (c.withControl)
        {
            EXPECT_EQ (screen->readBox.getText(), c.read);
            EXPECT_EQ (screen->readTop, c.readTop);
            EXPECT_TRUE (screen->readBox.isReadOnly());
            EXPECT_TRUE (screen->readBox.isEnabled()) << "selectable, so it can be copied";
        }
    }

    // Emptied before the proxy is added, so the list holds it once whatever the cases left behind.
    control.proxies.clear();
    control.periodicBroadcast = false;
    control.proxies.add (&proxy);
    XConsoleNativeControlStringDialog::XsetupDialog (&control);
    dialog->setSize (600, 340);
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (263, 301, 70, 30));

    auto image = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavrel-native-strings-dialog.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    EXPECT_EQ (image.getPixelAt (80, 90 + 20 + 30).getARGB(), juce::Colour::fromRGB (154, 154, 154).getARGB());

    dialog->okButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (recorder.results[0], std::make_pair (6, 1));

    // The control lets go of the local proxy first, then the dialog is deleted, and the constants
    // it draws with are released last.
    control.proxies.clear();
    XConsoleNativeControlStringDialog::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
}

//==============================================================================
#include <XScreenCapture.h>

#include <XChildProcess.h>

namespace
{
    // Puts the dialog on the real screen, where outside programs can click and type into it. The
    // window does not own the content, which still belongs to the shared instance.
    class XNativeStringsOnScreenWindow : public juce::DocumentWindow
    {
    public:
        explicit XNativeStringsOnScreenWindow (juce::Component& content)
            : juce::DocumentWindow ("Native", juce::Colours::lightgrey, 0, true)
        {
            // Read before the content is attached, because the window lays its content out to its
            // own size from then on.
            const auto size = content.getBounds();
            setUsingNativeTitleBar (true);
            setContentNonOwned (&content, false);
            setBounds (0, 0, size.getWidth(), size.getHeight());
            setVisible (true);
        }
    };

    bool xNativeStringsRun (const juce::StringArray& command)
    {
        XChildProcess process;
        // True only if the command starts, ends within ten seconds and returns 0; a failure at one
        // step skips the rest.
        return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    }
}

// A native string is copied with the keyboard, as a user copies it into a
// program of their own, and read back from the X clipboard by xclip.
TEST (X3rdPartyNativeStringsOnScreen, AStringCopiedWithTheKeyboardReachesTheClipboard)
{
    // JUCE takes itself for a standalone application when this pointer is set. The function itself
    // creates nothing; it is there so that the pointer is not null.
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language { 0 };
    XGUIConstant::XinitializeConstant();

    XNativeStringProxy proxy;
    XControlBaseComponent control;
    control.dspValue = 7;
    control.proxies.add (&proxy);

    auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
    XConsoleNativeControlStringDialog::XsetupDialog (&control);

    {
        XNativeStringsOnScreenWindow window (*dialog);
        // Gives the window time to appear and be laid out, so that the position read next is where
        // the box really is.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (600);

        const auto box = XConsoleNativeControlStringDialog::C_nativeScreen->readBox.getScreenBounds().getCentre();
        // The click gives the box the keyboard focus, without which the keys sent below would not
        // reach it.
        ASSERT_TRUE (xNativeStringsRun ({ "xdotool", "mousemove", juce::String (box.x), juce::String (box.y), "click", "1" }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        ASSERT_TRUE (xNativeStringsRun ({ "xdotool", "key", "ctrl+a", "ctrl+c" }));
        // The key presses wait as events until the message loop runs, so the copy happens here.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "NativeStrings_copied.png");

        // The application owns the selection: it answers xclip from its message loop.
        XChildProcess xclip;
        ASSERT_TRUE (xclip.start (juce::StringArray { "xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING" }));

        // Waits at most 100 * 50 ms, about five seconds, while the loop keeps running. A plain
        // blocking wait would leave xclip without an answer, since this same thread has to supply
        // the text.
        for (int i = 0; i < 100 && xclip.isRunning(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        // This is the read command, which has no value in it; the 7 set above appears in the write
        // command only.
        EXPECT_EQ (xclip.readAllProcessOutput(), "02 11 0d ");
    }

    // The window has closed with the block above, so the dialog is no longer its content when it
    // is deleted.
    control.proxies.clear();
    XConsoleNativeControlStringDialog::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
}
