// The preset manager, the new-preset dialog and the preset detail dialog on
// a project with a processor of each family: what each button changes in the
// project and the devices, what it says, and what each dialog hands back.

#include "../../XScopedLanguage.h"
#include "../../XScriptedDialogPresenter.h"
#include "../../XWidgetTestSupport.h"
#include "XScopedManagerLibraries.h"
#include "XScopedObjectFactory.h"

#include <definitions/library/BinaryData.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/dialogs/presets/XConsolePresetDetailDialog.h>
#include <gui/dialogs/presets/XConsolePresetManagerDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XModulePreset.h>
#include <model/project/XProjectPreset.h>
#include <model/schematic/XSchematicContainer.h>

#include <gtest/gtest.h>

namespace
{
    // The object id that addDevice hands to XcreateObject for its modules.
    constexpr KavrelObjectID xPresetTestHighPass = 9;

    // Builds a small project with one device of either family, and two modules in each, so that a
    // test can check that a preset action reaches four modules in two devices. The modules are
    // also kept in a flat list, which addPreset and anyModuleHolds walk without going through the
    // device tree.
    struct XPresetDialogsFixture : public ::testing::Test
    {
        // The order matters: classes are registered and the library text is loaded before the
        // first object is made, and the project exists before its preset container and the
        // devices, which are attached to it.
        XPresetDialogsFixture()
        {
            XModelRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();

            int size = 0;

            // getNamedResource gives null for a name that is not built in. The library then stays
            // as it was and the constructor goes on without reporting anything.
            if (const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size))
                libraries.manager.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            project->presetContainer.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, project.get(), nullptr)));

            pelmor = addDevice (new XPelmorDSPDevice (nullptr), "Stage Rack");
            ostrevin = addDevice (new XOstrevinDSPDevice (nullptr), "Lobby Box");
            // Clears whatever building the project did to the flag, so that a test starts from an
            // unmodified project.
            project->modified = false;
        }

        // The dialogs go first because the manager was set up with pointers to the project and its
        // preset container. The project is reset by hand, since as a member it would otherwise
        // outlive the body and be destroyed only after XreleaseConstant. From the reset on,
        // modules, pelmor and ostrevin no longer point at anything usable.
        ~XPresetDialogsFixture() override
        {
            XConsolePresetManagerDialog::XdeleteInstance();
            XConsolePresetDetailDialog::XdeleteInstance();
            XConsoleNewPresetDialog::XdeleteInstance();
            project.reset();
            XGUIConstant::XreleaseConstant();
        }

        /** device named name, with a schematic of two high-pass modules, added to the project. */
        template <class Device>
        Device* addDevice (Device* device, const juce::String& name)
        {
            device->compName = name;
            auto* schematic = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, device, nullptr));
            // A non-fatal check, because ASSERT_NE returns without a value and so does not compile
            // in a function that returns the device.
            EXPECT_NE (schematic, nullptr);
            schematic->dspType = 1;
            schematic->numCores = 1;

            // The names are deliberately usable as a sorting check: "Low Cut" is added before
            // "Input Filter", and the constructor adds "Stage Rack" before "Lobby Box", both the
            // reverse of alphabetical order. DetailsListEveryValueWithRunsBlanked relies on that.
            for (auto* moduleName : { "Low Cut", "Input Filter" })
            {
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (xPresetTestHighPass, schematic, nullptr));
                EXPECT_NE (module, nullptr);
                module->dspDeviceType = 1;
                module->numInGroups = 1;
                // Called after the device type and the number of input groups are set on the
                // module, so that the points are rebuilt with those values in place.
                module->XreConstructIOPointsFromDefinition();
                module->compName = moduleName;
                schematic->XaddChild (module);
                // A plain pointer for the helpers. The list grows over both addDevice calls, so it
                // ends with 2 x 2 = 4 entries.
                modules.push_back (module);
            }

            device->XaddChild (schematic);
            project->XaddChild (device);
            return device;
        }

        /** A preset of the project whose values every module keeps. */
        void addPreset (juce::uint16 number, const juce::String& name, bool noMute = false)
        {
            // A failed ASSERT leaves only this helper, not the test that called it. The values
            // below are then not stored, and the test runs on with the failure recorded.
            ASSERT_TRUE (presets().XaddProjectPresetData (number, name, noMute));

            for (auto* module : modules)
                module->XsetCurrentValueToPreset (number);
        }

        // One module holding the number is enough for true. So a false result speaks for the four
        // modules in both devices, while a true one only says that at least one of them has
        // values.
        bool anyModuleHolds (juce::uint16 number) const
        {
            for (auto* module : modules)
                if (module->XgetPreset (number) != nullptr)
                    return true;

            return false;
        }

        // The texts in the order they were shown, counted from the start of the test, since
        // nothing here empties presenter.boxes. An expected list must therefore include the
        // messages of earlier steps too.
        juce::StringArray shownMessages() const
        {
            juce::StringArray shown;

            for (auto& box : presenter.boxes)
                shown.add (box.message);

            return shown;
        }

        static juce::String message (int row)    { return XTextTables::XlookupMessage (row); }

        XProjectPresetContainer& presets()      { return *project->presetContainer; }

        // The instance is fetched before C_managerScreen is read. Calling this again sets the
        // dialog up afresh from the container, and a test may go on using the screen reference
        // from its first call.
        XConsolePresetManagerScreen& openManager()
        {
            auto* dialog = XConsolePresetManagerDialog::XgetInstance();
            dialog->XsetupDialog (project.get(), project->presetContainer.get());
            return *XConsolePresetManagerDialog::C_managerScreen;
        }

        // Members are destroyed in reverse order, so JUCE is started before the other members and
        // shut down after them. The factory and the libraries likewise outlive the project
        // declared below them.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScopedObjectFactory factory;
        XScopedManagerLibraries libraries;
        XScriptedDialogPresenter presenter;
        std::unique_ptr<XProjectContainer> project;
        std::vector<XDSPCompilableComponent*> modules;
        XPelmorDSPDevice* pelmor = nullptr;
        XOstrevinDSPDevice* ostrevin = nullptr;
    };

    // Records the dialog id along with the result, in the order heard, so a test can tell both
    // which dialog ended and how often it reported.
    struct XPresetResults : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int result) override   { results.push_back ({ id, result }); }
        std::vector<std::pair<int, int>> results;
    };
}

//==============================================================================
TEST_F (XPresetDialogsFixture, NewPresetOffersTheFreeNumbersWithinTheCount)
{
    addPreset (0, "Morning");
    addPreset (1, "Noon");
    addPreset (3, "Night");

    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    dialog->XsetupDialog (&presets(), 200, "Create");
    // 200 numbers less the three taken leave 197. The list shows the user's numbers, one above the
    // container's: with 0, 1 and 3 taken, the free ones begin 2, 4 and read "3", "5", up to "200"
    // at index 196.
    ASSERT_EQ (dialog->numberChoice.getNumItems(), 197);
    EXPECT_EQ (dialog->numberChoice.getItemText (0), "3");
    EXPECT_EQ (dialog->numberChoice.getItemText (1), "5");
    EXPECT_EQ (dialog->numberChoice.getItemText (196), "200");
    // The item id is the shown number, not the container's. That also keeps it off 0, which a JUCE
    // ComboBox reserves for no selection.
    EXPECT_EQ (dialog->numberChoice.getSelectedId(), 3);
    EXPECT_EQ (dialog->nameEditor.getText(), "Preset 3");

    dialog->XsetupDialog (&presets(), 70, "Create");
    // The same three presets against a count of 70: 70 - 3 = 67 items, the last of them "70" at
    // index 66. Setting up again replaces the earlier list rather than adding to it.
    EXPECT_EQ (dialog->numberChoice.getNumItems(), 67);
    EXPECT_EQ (dialog->numberChoice.getItemText (66), "70");

    // Duplicate names are refused exactly; another letter case is a new name.
    dialog->nameEditor.setText ("Noon", false);
    EXPECT_EQ (dialog->XapplyChoice(), XConsoleNewPresetDialog::C_stayOpen);
    EXPECT_TRUE (dialog->nameEditor.isEmpty());
    // The refusal of "Noon" emptied the editor, so this second call, with nothing typed in
    // between, meets the empty-name refusal. That is why message 88 comes before 87.
    EXPECT_EQ (dialog->XapplyChoice(), XConsoleNewPresetDialog::C_stayOpen);
    EXPECT_EQ (shownMessages(), juce::StringArray (message (88), message (87)));

    dialog->nameEditor.setText ("noon", false);
    dialog->muteToggle.setToggleState (true, juce::dontSendNotification);
    // On success the result is the container's number of the new preset: the item "3" was
    // selected, so 2 comes back and the preset is found under 2.
    EXPECT_EQ (dialog->XapplyChoice(), 2);
    ASSERT_NE (presets().XgetProjectPreset (2), nullptr);
    EXPECT_TRUE (presets().XgetProjectPreset (2)->noMute);
    EXPECT_EQ (presets().XgetProjectPreset (2)->presetName, "noon");
}

TEST_F (XPresetDialogsFixture, NewPresetWithNoFreeNumberRefusesAndCancelAndCloseGiveMinusOne)
{
    // Numbers 0 to 69 fill a count of 70 exactly, which leaves the choice empty.
    for (juce::uint16 i = 0; i < 70; ++i)
        ASSERT_TRUE (presets().XaddProjectPresetData (i, "P" + juce::String (i), false));

    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    dialog->XsetupDialog (&presets(), 70, "Create");
    EXPECT_EQ (dialog->numberChoice.getNumItems(), 0);
    EXPECT_EQ (dialog->nameEditor.getText(), "Preset 0");
    EXPECT_EQ (dialog->XapplyChoice(), XConsoleNewPresetDialog::C_stayOpen);
    // Only message 86 appears: the missing number is reported alone, without a remark about the
    // name.
    EXPECT_EQ (shownMessages(), juce::StringArray (message (86)));

    // Ending through the dialog's own listeners (no window encloses it).
    XPresetResults heard;
    dialog->dialogId = 1;
    dialog->resultListeners.add (&heard);
    dialog->cancelButton.triggerClick();
    // triggerClick only posts the click in JUCE, so the result is not heard until the message loop
    // has run.
    XpumpMessages();
    // Without a container there is nowhere to put a preset, and Ok then ends with -1 just as
    // Cancel does.
    dialog->XsetupDialog (nullptr, 200, "Create");
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, (std::vector<std::pair<int, int>> { { 1, -1 }, { 1, -1 } }));
    // The two values must stay equal, so that a caller can treat a closed window and a pressed
    // Cancel alike.
    EXPECT_EQ (XModalDialog::C_dismissedResult, XConsoleNewPresetDialog::C_cancelResult);
}

TEST_F (XPresetDialogsFixture, NewPresetLayoutFollowsTheWidth)
{
    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 480, 260));
    EXPECT_EQ (dialog->heading.getBounds(), juce::Rectangle<int> (40, 20, 400, 25));
    EXPECT_EQ (dialog->numberChoice.getBounds(), juce::Rectangle<int> (40, 75, 400, 20));
    EXPECT_EQ (dialog->nameEditor.getBounds(), juce::Rectangle<int> (40, 125, 400, 20));
    EXPECT_EQ (dialog->muteToggle.getBounds(), juce::Rectangle<int> (40, 165, 400, 20));
    // The buttons lie symmetrically in the 480 width: 130 free on the left, and 480 - (280 + 70) =
    // 130 on the right.
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (130, 220, 70, 30));
    EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> (280, 220, 70, 30));

    dialog->setSize (400, 300);
    // The side margins shrink with the dialog: 480 - 2 x 40 gives fields of 400, and 400 - 2 x 20
    // gives 360. The vertical place stays at 125.
    EXPECT_EQ (dialog->nameEditor.getBounds(), juce::Rectangle<int> (20, 125, 360, 20));

    // A grey frame and nothing else painted.
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (image);
    dialog->paint (g);
    EXPECT_EQ (image.getPixelAt (0, 150), juce::Colours::grey);
    // The image starts out transparent, so an alpha of 0 in the middle proves that paint left the
    // inside alone. Calling paint directly also keeps the child components out of the picture.
    EXPECT_EQ (image.getPixelAt (200, 150).getAlpha(), 0);
}

//==============================================================================
TEST_F (XPresetDialogsFixture, ManagerRowsFollowTheContainer)
{
    addPreset (0, "Morning", true);
    addPreset (4, "Evening");
    auto& screen = openManager();
    auto* dialog = XConsolePresetManagerDialog::C_Singleton;

    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 670, 400));
    // Centred in the 666 of the scroll area, not in the dialog's 670: (666 - 70) / 2 = 298.
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (298, 356, 70, 30));
    EXPECT_EQ (XConsolePresetManagerDialog::C_managerScroll->getBounds(), juce::Rectangle<int> (0, 0, 666, 346));
    EXPECT_EQ (screen.getBounds().getWidth(), 650);
    // Room for 200 rows of 25 with 50 to spare. Rows start at 35, so row 4 has its name at 35 + 4
    // x 25 = 135, and the last row starts at 5010.
    EXPECT_EQ (screen.getHeight(), 5050);
    screen.resized();
    EXPECT_EQ (screen.rows[4]->name.getBounds(), juce::Rectangle<int> (125, 135, 300, 20));
    EXPECT_EQ (screen.rows[199]->remove.getBounds(), juce::Rectangle<int> (581, 35 + 25 * 199, 40, 17));

    EXPECT_EQ (screen.rows[0]->number.getText(), "Preset 1 :");
    EXPECT_EQ (screen.rows[0]->name.getText(), "Morning");
    EXPECT_TRUE (screen.rows[0]->mute.getToggleState());
    EXPECT_FALSE (screen.rows[4]->mute.getToggleState());
    EXPECT_TRUE (screen.rows[4]->copy.isEnabled());
    // Number 1 has no preset. Its row still exists, because rows are indexed by preset number, but
    // its name cannot be edited and its details button is hidden.
    EXPECT_FALSE (screen.rows[1]->name.isEnabled());
    EXPECT_FALSE (screen.rows[1]->details.isVisible());

    // The red frame around the first eight rows.
    juce::Image image (juce::Image::ARGB, 650, 300, true);
    juce::Graphics g (image);
    screen.paint (g);
    // The frame is one pixel wide and 10 in from either side: x = 10 and x = 639 of 650 are red, x
    // = 11 is not. Eight rows end at 35 + 8 x 25 = 235, so y = 233 still falls on its right edge.
    EXPECT_EQ (image.getPixelAt (10, 100), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (639, 233), juce::Colours::red);
    EXPECT_NE (image.getPixelAt (11, 100), juce::Colours::red);

    // A mute click sets the flag as shown and marks the project.
    screen.rows[4]->mute.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (presets().XgetProjectPreset (4)->noMute);
    EXPECT_TRUE (project->modified);

    // Done ends with 0.
    XPresetResults heard;
    dialog->dialogId = 5;
    dialog->resultListeners.add (&heard);
    dialog->doneButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, (std::vector<std::pair<int, int>> { { 5, 0 } }));
}

TEST_F (XPresetDialogsFixture, ManagerRenameRefusesAnotherPresetsNameOnly)
{
    addPreset (0, "Morning");
    addPreset (1, "Evening");
    auto& screen = openManager();
    project->modified = false;

    screen.xsetPresetName (1, "Morning");
    EXPECT_EQ (presets().XgetProjectPreset (1)->presetName, "Evening");
    screen.xsetPresetName (1, "");
    EXPECT_EQ (shownMessages(), juce::StringArray (message (88), message (87)));

    // Its own name: nothing to do, nothing marked.
    screen.xsetPresetName (1, "Evening");
    // The flag was cleared before the two refused names, so this also shows that neither refusal
    // marked the project.
    EXPECT_FALSE (project->modified);

    // Letter case makes another name.
    screen.xsetPresetName (1, "morning");
    EXPECT_EQ (presets().XgetProjectPreset (1)->presetName, "morning");
    EXPECT_TRUE (project->modified);
    EXPECT_EQ (presenter.boxes.size(), 2u);
    // The container keeps its names in optionNames as well as in the presets, and a rename has to
    // bring both up to date.
    EXPECT_TRUE (presets().optionNames.contains ("morning"));
}

TEST_F (XPresetDialogsFixture, ManagerDeleteRemovesThePresetAndItsValuesFromBothFamilies)
{
    addPreset (2, "Show");
    ASSERT_TRUE (anyModuleHolds (2));
    auto& screen = openManager();

    // "No" keeps everything.
    presenter.answers.push_back ({ false, {} });
    // The answer is queued before the click, because the question is asked and answered while the
    // messages are pumped.
    screen.rows[2]->remove.triggerClick();
    XpumpMessages();
    EXPECT_NE (presets().XgetProjectPreset (2), nullptr);

    presenter.answers.push_back ({ true, {} });
    screen.rows[2]->remove.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XQUESTION);
    // Index 1 is the second question, as the one answered with "No" was recorded too. The text
    // gives the user's number, 2 + 1 = 3.
    EXPECT_EQ (presenter.boxes[1].message, message (91) + "(3) - Show");
    EXPECT_EQ (presets().XgetProjectPreset (2), nullptr);
    EXPECT_FALSE (anyModuleHolds (2));
    EXPECT_TRUE (project->modified);

    // The row keeps its buttons in sight, disabled.
    EXPECT_TRUE (screen.rows[2]->remove.isVisible());
    EXPECT_FALSE (screen.rows[2]->remove.isEnabled());
    EXPECT_FALSE (screen.rows[2]->copy.isEnabled());
    EXPECT_TRUE (screen.rows[2]->name.isEmpty());

    openManager();
    // Deleting only disables the row's buttons; setting the dialog up again is what hides them.
    EXPECT_FALSE (screen.rows[2]->remove.isVisible());
}

TEST_F (XPresetDialogsFixture, CopyIsOfferedOnlyWhileANumberIsFree)
{
    for (juce::uint16 i = 0; i < 200; ++i)
        ASSERT_TRUE (presets().XaddProjectPresetData (i, "P" + juce::String (i + 1), false));

    auto& screen = openManager();

    // With 200 presets no number is left for a copy to go to, so the button is disabled even on
    // rows that hold a preset.
    for (auto* row : screen.rows)
        ASSERT_FALSE (row->copy.isEnabled());

    presenter.answers.push_back ({ true, {} });
    screen.rows[7]->remove.triggerClick();
    XpumpMessages();

    // Deleting number 7 makes one number free, which enables copying on the other 199 rows. Row 7
    // itself stays disabled, having no preset to copy.
    for (int r = 0; r < 200; ++r)
        EXPECT_EQ (screen.rows[r]->copy.isEnabled(), r != 7) << r;
}

TEST_F (XPresetDialogsFixture, CopyGoesThroughTheNewPresetDialogIntoEveryDevice)
{
    addPreset (0, "Morning");
    auto& screen = openManager();
    project->modified = false;
    // Makes the later check meaningful: values found under 70 can then only have come from the
    // copy.
    ASSERT_FALSE (anyModuleHolds (70));

    screen.rows[0]->copy.triggerClick();

    XpumpMessages();
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, XLabelText::XgetText ((XLabelTextID) 308));
    auto* newPreset = XConsoleNewPresetDialog::C_Singleton;
    EXPECT_EQ (newPreset->heading.getText(), XLabelText::XgetText ((XLabelTextID) 310) + "(1) - Morning");

    // A close of the window copies nothing into preset 1 and says nothing.
    presenter.XendLastDialog (XModalDialog::C_dismissedResult);
    // copySource is back at -1, the value for no copy under way, so a later result cannot be taken
    // for the end of this one.
    EXPECT_EQ (screen.copySource, -1);
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_FALSE (project->modified);

    // Number 70 (the user's 71): copied, then the seventy-preset warning.
    screen.rows[0]->copy.triggerClick();
    XpumpMessages();
    newPreset->numberChoice.setSelectedId (71, juce::dontSendNotification);
    newPreset->nameEditor.setText ("Late", false);
    // XapplyChoice is called directly and gives the number. The manager learns of it only when
    // that number is handed over as the dialog's result below.
    const int created = newPreset->XapplyChoice();
    ASSERT_EQ (created, 70);
    presenter.XendLastDialog (created);

    EXPECT_TRUE (anyModuleHolds (70));
    EXPECT_EQ (screen.rows[70]->name.getText(), "Late");
    EXPECT_TRUE (screen.rows[70]->copy.isEnabled());
    EXPECT_TRUE (project->modified);
    // The only message of the whole test, so the closed window in the first round really was
    // silent.
    EXPECT_EQ (shownMessages(), juce::StringArray (message (262)));
    EXPECT_EQ (screen.copySource, -1);
    // The manager must leave the callback list once its copy is done, or it would also hear the
    // results of later dialogs.
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (&screen));
}

//==============================================================================
TEST_F (XPresetDialogsFixture, DetailsListEveryValueWithRunsBlanked)
{
    addPreset (5, "Show");
    auto& screen = openManager();
    screen.rows[5]->details.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, XLabelText::XgetText ((XLabelTextID) 553));

    auto* detail = XConsolePresetDetailDialog::C_presetDetailScreen;
    ASSERT_GT (detail->getNumRows(), 4);
    const auto na = XLabelText::XgetText ((XLabelTextID) 551);

    // Sorted by device, then module: "Lobby Box" before "Stage Rack".
    EXPECT_EQ (detail->XgetCellText (0, 1), "Lobby Box");
    EXPECT_EQ (detail->XgetCellText (0, 2), "Input Filter");
    // Row 1 belongs to the same device and module as row 0, so both names are left blank. A name
    // is shown only where its run begins.
    EXPECT_EQ (detail->XgetCellText (1, 1), "");
    EXPECT_EQ (detail->XgetCellText (1, 2), "");
    EXPECT_EQ (detail->XgetCellText (0, 3), "1");
    EXPECT_EQ (detail->XgetCellText (0, 4), na);

    int deviceStarts = 0, moduleStarts = 0;

    for (int r = 0; r < detail->getNumRows(); ++r)
    {
        // Each non-empty cell marks the start of a run, so counting them counts the groups: two
        // devices, and 2 x 2 = 4 modules. Names that were not sorted together would start extra
        // runs and raise the counts.
        deviceStarts += detail->XgetCellText (r, 1).isNotEmpty() ? 1 : 0;
        moduleStarts += detail->XgetCellText (r, 2).isNotEmpty() ? 1 : 0;
        EXPECT_TRUE (detail->XgetCellText (r, 5).isNotEmpty());
    }

    EXPECT_EQ (deviceStarts, 2);
    EXPECT_EQ (moduleStarts, 4);

    // The header and the Ok result.
    EXPECT_EQ (detail->table.getHeader().getNumColumns (true), 6);
    EXPECT_EQ (detail->table.getHeader().getColumnWidth (1), 180);
    auto* dialog = XConsolePresetDetailDialog::C_Singleton;
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 760, 580));
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (343, 541, 70, 30));
    presenter.XendLastDialog (XConsolePresetDetailDialog::C_okResult);
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (&screen));

    // A preset nobody stores lists nothing.
    detail->XfillPresetValues (project.get(), 9);
    // Number 9 was never added. Filling again must replace the rows of preset 5, not leave them
    // standing.
    EXPECT_EQ (detail->getNumRows(), 0);
}

//==============================================================================
TEST_F (XPresetDialogsFixture, PicturesOfTheThreeDialogs)
{
    addPreset (0, "Morning", true);
    addPreset (1, "Evening");
    addPreset (4, "Show");
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    // Draws a component at its own size, children included, and writes it beside the test
    // executable. It returns nothing, so ASSERT_TRUE may be used inside, though a failure leaves
    // only the lambda.
    const auto write = [&folder] (juce::Component& c, const juce::String& name)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        {
            // The graphics context lives in its own block so that drawing is finished before the
            // image is encoded.
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
        }
        auto file = folder.getChildFile ("Dialog_" + name + ".png");
        // A JUCE FileOutputStream appends to a file that exists, so a picture from an earlier run
        // has to go first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    };

    auto& screen = openManager();
    write (*XConsolePresetManagerDialog::C_Singleton, "PresetManager");

    screen.rows[1]->copy.triggerClick();
    XpumpMessages();
    write (*XConsoleNewPresetDialog::C_Singleton, "NewPreset");
    // Ends the copy without creating a preset, so the manager is free again before the details are
    // opened.
    presenter.XendLastDialog (XModalDialog::C_dismissedResult);

    screen.rows[4]->details.triggerClick();
    XpumpMessages();
    write (*XConsolePresetDetailDialog::C_Singleton, "PresetDetail");
}
