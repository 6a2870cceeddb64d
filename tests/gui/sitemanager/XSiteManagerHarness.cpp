// A site manager's window in a window of its own, beside the component
// library: the web page, schedule and third-party list tabs over a project
// with two processors, presets, schedule entries and exposed parameters. For
// a person to try by hand and for the on-screen test, which drives it with
// xdotool and reads its state through standard input and output.

#include <base/core/XObjectFactory.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XSiteManagerEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/sitemanager/XSM3rdPartyControlEditor.h>
#include <gui/sitemanager/XSchedulerEditor.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/windows/XBaseTableComponent.h>
#include <gui/windows/XTreeItems.h>
#include <gui/windows/XDesktopWatcher.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

#include "XHarnessMain.h"
#include "XListTestDevice.h"
#include "XHarnessSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace
{
    // The command words and the area names "window" and "alert" listed here are compared literally
    // in perform(), so a command changed there has to be changed in this text too.
    const char* const xSiteManagerHarnessHelp =
        "kavrel_sitemanager: a site manager's window beside the component library.\n"
        "\n"
        "Start it by hand from the build folder:\n"
        "    xvfb-run -a -s '-screen 0 1400x900x24' build/test/tests/gui/sitemanager/kavrel_sitemanager\n"
        "\n"
        "Click the tabs under the window's title bar. On \"System Scheduler Editor\"\n"
        "drag a preset from the library onto the list, pick dates in the option boxes,\n"
        "type over a name and press Return, press \"Delete\" at the end of a row. On\n"
        "\"3rd Party Control Elements\" rename entries and sort by device or name.\n"
        "\n"
        "Options:\n"
        "    --help      this text\n"
        "    --control   read commands from standard input, one a line:\n"
        "                  dump          the state as one line of JSON\n"
        "                  shot FILE [window|alert]   a picture, as PNG\n"
        "                  quit\n";

    // Registered with the juce::Desktop, not with one component, so it counts presses on whichever
    // component of this program receives them. A driver can compare the count in two dumps to tell
    // whether its click arrived.
    struct XSiteManagerHarnessPressCounter : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        int presses = 0;
    };

    class XSiteManagerHarnessWindow : public juce::DocumentWindow
    {
    public:
        XSiteManagerHarnessWindow() : DocumentWindow ("Site Manager", juce::Colours::lightgrey, DocumentWindow::closeButton, true) {}
        // Only ends the message loop. The window is a plain member of the harness, so it must not
        // delete itself here.
        void closeButtonPressed() override   { juce::MessageManager::getInstance()->stopDispatchLoop(); }
    };

    //==============================================================================
    class XSiteManagerHarness : public juce::Component,
                                public juce::DragAndDropContainer
    {
    public:
        // Builds the model first, then the views over it, and shows the window last. The harness
        // is the common parent of the library and the editor panel, which is why it is also the
        // drag container: a drag looks for its container among the parents of the component it
        // starts from.
        XSiteManagerHarness()
        {
            // Needs the class registrations that program.run makes before it constructs the
            // harness. The cast gives the derived type that the unique_ptr holds.
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            // The map keys are the module numbers that the third-party entries below refer to: 3
            // and 4 exist on the hall device, 7 on the foyer device.
            auto* hall = addDevice ("Hall DSP", { { 3, "Gain" }, { 4, "Mixer" } });
            auto* foyer = addDevice ("Foyer DSP", { { 7, "Delay" } });
            // The numbers 0 and 4 are the ones the two schedule entries below carry as presetID.
            // They are not consecutive, so the second preset cannot be found by treating its
            // number as a position.
            project->presetContainer->XaddProjectPresetData (0, "Morning", true);
            project->presetContainer->XaddProjectPresetData (4, "Night", true);

            device = new XOstrevinSMDevice (nullptr);
            device->objectID = 701004;
            device->XobjectInitialize();
            device->compName = "Site Manager";
            device->XcreateDefaultChild();
            project->XaddChild (device);

            auto* schedule = device->XgetScheduleContainer();
            // juce::Time counts months from 0, so 5 is June: this is 2 June 2025, 08:30 local
            // time. The stored milliseconds therefore depend on the time zone of the machine.
            addSchedule (*schedule, "Opening", juce::Time (2025, 5, 2, 8, 30, 0, 0, true), 0);
            addSchedule (*schedule, "Closing", juce::Time (2025, 5, 2, 22, 0, 0, 0, true), 4);

            auto* list = device->XgetThirdPartyControlContainer();
            // The last three arguments are module, channel and parameter, and each name repeats
            // the parameter and the channel plus one: parameter 7 on channel 0 gives Gain_P7_1,
            // parameter 2 on channel 255 gives Delay_P2_256.
            addEntry (*list, "Gain_P7_1", hall, 3, 0, 7);
            addEntry (*list, "Delay_P2_256", foyer, 7, 255, 2);
            addEntry (*list, "Mixer_P1_3", hall, 4, 2, 1);

            // A shared instance, not owned through this pointer. Adding it as a child does not
            // transfer ownership either, so the destructor takes it out and deletes it explicitly.
            library = XComponentSelectionPanel::XgetInstance();
            library->XsetProjectPreset (project->presetContainer.get());
            addAndMakeVisible (library);

            top = std::make_unique<XEditorPanel> (nullptr, TITLE_BAR_PROJECT);
            top->XsetEditor (new XBaseEditor (project.get()));
            addAndMakeVisible (*top);

            // Calls resized() at once, which dereferences both library and top, so it must stay
            // below the creation of the two.
            setSize (1380, 820);
            top->XeditContainerRequest (device->componentID, XCONTAINER_EDITOR_OWN, device, 0);
            // The key is built from the same editor kind and component id as the request above, so
            // both lines must change together. If the lookup yields no panel of this type, the
            // pointer is null, and the code below and dump() check for that.
            panel = dynamic_cast<XSiteManagerEditorPanel*> (top->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, device->componentID)]);

            // The panel area is 1380 - 260 = 1120 wide and 820 high, so a window of 1080 by 520
            // placed at 10, 40 ends at 1090 and 560, inside it.
            if (panel != nullptr)
                panel->XsetSizeAndPosition (10, 40, 1080, 520);

            juce::Desktop::getInstance().addGlobalMouseListener (&pressCounter);
            window.setUsingNativeTitleBar (true);
            // Non-owned, because the window is a member of the very component it shows and must
            // not delete it. The second argument fits the window to the content, so the size has
            // to be set before this call.
            window.setContentNonOwned (this, true);
            window.setTopLeftPosition (0, 0);
            window.setVisible (true);
            // As the application does: input that Xlib queued while the framework
            // waited for a reply would otherwise wait for the next input event.
            XDesktopWatcher::XstartWatching();
        }

        // Takes things down from the outside in: the listener, the window's content, the views,
        // the shared instances, and the project last, because the views refer to its objects.
        ~XSiteManagerHarness() override
        {
            // The desktop keeps a bare pointer to the counter, which dies with the harness.
            juce::Desktop::getInstance().removeGlobalMouseListener (&pressCounter);
            window.clearContentComponent();
            removeChildComponent (library);
            // Lets go of the preset container while it still exists, since the project that owns
            // it is freed at the end.
            library->XsetProjectPreset (nullptr);
            // Also destroys the site manager panel, so the panel pointer must not be used after
            // this.
            top.reset();
            XAsyncUserInputDialog::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XObjectPropertyPanel::XdeleteInstance();
            project.reset();
        }

        // The library keeps a fixed 260 pixels on the left and the editor panel takes the rest,
        // 1120 pixels at the initial width.
        void resized() override
        {
            library->setBounds (0, 0, 260, getHeight());
            top->setBounds (260, 0, getWidth() - 260, getHeight());
        }

        // Returns false only for "quit", to tell the caller to stop. Any other line, even an
        // unknown one, gets exactly one answer, so a driver can read one reply per command; "quit"
        // gets none.
        bool perform (const juce::String& line)
        {
            // Without a space the whole line is the command and the argument is empty. "shot a.png
            // alert" splits into "shot" and "a.png alert". A line that starts with a space yields
            // an empty command and is answered as unknown.
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
            {
                XHarnessSupport::answer (dump());
            }
            else if (command == "shot")
            {
                // The file name ends at the first space, so a path with spaces cannot be given.
                const auto file = argument.upToFirstOccurrenceOf (" ", false, false);
                const auto part = argument.fromFirstOccurrenceOf (" ", false, false);
                auto area = getScreenBounds();

                // If the named part is not there, the area stays that of the whole harness and the
                // answer can still be "ok". A driver that wants the alert should first see it in a
                // dump.
                if (part == "window" && panel != nullptr)
                    area = panel->getScreenBounds();
                else if (part == "alert" && xalert() != nullptr)
                    area = xalert()->getScreenBounds();

                XHarnessSupport::answer (XHarnessSupport::savePicture (area, file) ? "ok " + file : "failed " + file);
            }
            else if (command == "quit")
            {
                return false;
            }
            else
            {
                XHarnessSupport::answer ("unknown " + command);
            }

            return true;
        }

    private:
        // The project takes over the new device; the returned pointer is only borrowed, for use
        // while the project lives.
        XListTestDevice* addDevice (const juce::String& name, std::map<juce::uint16, juce::String> modules)
        {
            auto* made = new XListTestDevice();
            made->compName = name;
            made->modules = std::move (modules);
            project->XaddChild (made);
            return made;
        }

        static void addSchedule (XProjectScheduleContainer& schedule, const juce::String& name, juce::Time start, int preset)
        {
            auto* entry = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, dynamic_cast<XBaseObject*> (&schedule), nullptr));
            entry->compName = name;
            entry->presetID = (uint16_t) preset;
            // Start and end are the same moment, in milliseconds since 1970.
            entry->startTime = entry->endTime = start.toMilliseconds();
            schedule.XaddChild (entry);
        }

        // Points an entry at one parameter of a device already added. The definition name and
        // module type are the same for each entry, whatever the module is called in the device's
        // map.
        static void addEntry (XProjectThirdPartyControlContainer& list, const juce::String& name, XListTestDevice* on,
                              int module, int channel, int param)
        {
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, dynamic_cast<XBaseObject*> (&list), nullptr));
            entry->compName = name;
            entry->parameter.XsetDeviceProjectPermID (on->componentID);
            entry->parameter.XsetModulePermID ((unsigned short) module);
            entry->parameter.XsetModuleDefinitionName (juce::String ("MIXER"));
            entry->parameter.XsetDSPModType (3);
            // Stored in one byte, so 255 is the highest channel that fits; 256 would wrap to 0.
            entry->parameter.XsetDSPChannelID ((unsigned char) channel);
            entry->parameter.XsetDSPAuxID (0);
            entry->parameter.XsetDSPParamID ((unsigned char) param);
            list.XaddChild (entry);
        }

        static juce::AlertWindow* xalert()
        {
            // Index 0 is the frontmost modal component. The result is null when nothing is modal,
            // and also when the frontmost one is some other kind of component, even with an alert
            // beneath it.
            return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        }

        /** A table's rows: per row the entry's name, the screen place of its
            name cell and "Delete" button, and, for the schedule, the selected
            ids of the option boxes with their screen places. */
        template <class Table>
        static juce::var tableState (Table& table, int firstBox, int lastBox, int deleteColumn)
        {
            juce::Array<juce::var> rows;

            for (int r = 0; r < table.getNumRows(); ++r)
            {
                // Reference counted: the juce::var made from it at the end of the loop takes it
                // over, so there is no delete.
                auto* row = new juce::DynamicObject();
                row->setProperty ("name", table.XgetEntry (r)->compName);
                // The table may have no component for a cell that is scrolled out of view, in
                // which case a null pointer is passed on.
                row->setProperty ("nameCell", XHarnessSupport::screen (table.list.getCellComponent (2, r)));
                row->setProperty ("delete", XHarnessSupport::screen (table.list.getCellComponent (deleteColumn, r)));
                juce::Array<juce::var> boxes;

                // Both ends are included: 5 to 15 gives eleven boxes. A first column above the
                // last, such as 1 and 0, gives an empty list, which is how a table without option
                // boxes is described.
                for (int c = firstBox; c <= lastBox; ++c)
                {
                    auto* box = dynamic_cast<XComboBoxTableComponent*> (table.list.getCellComponent (c, r));
                    // A missing box still adds an empty value, so positions stay tied to columns:
                    // with firstBox 5, column 7 is always at index 2. Otherwise the three values
                    // are the selected id (0 when nothing is selected), whether the box is
                    // enabled, and its place.
                    boxes.add (box == nullptr ? juce::var()
                                              : juce::var (juce::Array<juce::var> { box->comboBox.getSelectedId(), box->comboBox.isEnabled(),
                                                                                    XHarnessSupport::screen (box) }));
                }

                row->setProperty ("boxes", boxes);
                rows.add (juce::var (row));
            }

            auto* state = new juce::DynamicObject();
            state->setProperty ("rows", rows);
            state->setProperty ("byName", table.sortByNameFlag);
            state->setProperty ("sortByName", XHarnessSupport::screen (&table.sortByName));
            state->setProperty ("screen", XHarnessSupport::screen (&table));
            return juce::var (state);
        }

        /** The page strip: its names with their screen places, the current
            page, the buttons, and the page-name dialog while it shows. */
        juce::var pagesState() const
        {
            // Dereferences panel without a check, so dump() calls this only when there is one.
            auto& strip = panel->XgetPageStrip();
            auto& tree = strip.XgetTreeView();
            juce::Array<juce::var> items;

            for (int i = 0; i < strip.XgetPageRoot().getNumSubItems(); ++i)
            {
                // The unchecked cast relies on the root's direct children all being leaf items.
                auto* leaf = static_cast<XTreeLeafItem*> (strip.XgetPageRoot().getSubItem (i));
                // The item's position is relative to the tree view's corner, so adding the view's
                // screen position gives a point xdotool can click: 8, 24 in a view at 300, 100
                // becomes 308, 124.
                const auto r = leaf->getItemPosition (true) + tree.getScreenPosition();
                items.add (juce::Array<juce::var> { leaf->name, r.getX(), r.getY(), r.getWidth(), r.getHeight() });
            }

            auto* state = new juce::DynamicObject();
            state->setProperty ("items", items);
            state->setProperty ("current", panel->XgetCurrentPage());
            state->setProperty ("stripShown", strip.isShowing());
            state->setProperty ("add", XHarnessSupport::screen (&strip.addButton));
            state->setProperty ("rename", XHarnessSupport::screen (&strip.renameButton));
            // The index is tested first, so a negative current page gives false and is never used
            // to look up an editor.
            state->setProperty ("hostsCurrent", panel->XgetCurrentPage() >= 0
                                                    && panel->XgetEditor() == panel->XgetPageEditors()[panel->XgetCurrentPage()]);
            auto* dialog = XAsyncUserInputDialog::XgetInstance();
            state->setProperty ("dialog", dialog->isShowing());
            state->setProperty ("dialogEditor", XHarnessSupport::screen (&dialog->editor));
            // Written whether or not the dialog shows, so the text means something only together
            // with the "dialog" flag.
            state->setProperty ("dialogText", dialog->editor.getText());
            return juce::var (state);
        }

        // Reads everything afresh, since places change with each scroll, sort or move. The keys
        // about the panel are left out when there is none, and "schedule" and "thirdParty" when
        // their editor does not exist, so a reader must allow for missing keys.
        juce::String dump() const
        {
            auto* state = new juce::DynamicObject();
            state->setProperty ("shown", isShowing() && panel != nullptr && panel->isShowing());
            state->setProperty ("presses", pressCounter.presses);
            state->setProperty ("modified", project->modified);

            if (panel != nullptr)
            {
                state->setProperty ("window", XHarnessSupport::screen (panel));
                state->setProperty ("tab", panel->selectedTab);
                juce::Array<juce::var> tabs;

                for (int i = 0; i < panel->tabBar->getNumTabs(); ++i)
                    tabs.add (XHarnessSupport::screen (panel->tabBar->getTabbedButtonBar().getTabButton (i)));

                state->setProperty ("tabs", tabs);
                const auto* hosted = panel->XgetEditor();
                // The null test has to come first: with no hosted editor and no schedule editor,
                // the next comparison would be null against null and report "schedule". An editor
                // that is neither of the two known ones counts as a page.
                state->setProperty ("hosted", hosted == nullptr ? "none"
                                             : hosted == panel->scheduleEditor ? "schedule"
                                             : hosted == panel->thirdPartyEditor ? "thirdParty" : "page");

                state->setProperty ("pages", pagesState());

                if (panel->scheduleEditor != nullptr)
                    state->setProperty ("schedule", tableState (panel->scheduleEditor->table, 5, 15, 16));

                if (panel->thirdPartyEditor != nullptr)
                {
                    auto& t = panel->thirdPartyEditor->table;
                    // The range 1 to 0 is empty on purpose, as no option boxes are read from this
                    // table; its delete button is in column 10.
                    auto third = tableState (t, 1, 0, 10);
                    // The var refers to the object and does not copy it, so the extra property
                    // ends up in the state added below.
                    third.getDynamicObject()->setProperty ("sortByDevice", XHarnessSupport::screen (&t.sortByOther));
                    state->setProperty ("thirdParty", third);
                }
            }

            auto* palette = library->XgetPalette();
            auto& tree = palette->XgetTreeView();
            juce::Array<juce::var> leaves;

            // Counts only the rows of opened branches, so leaves in a closed branch are not
            // listed. Rows that are not leaf items are skipped by the cast.
            for (int i = 0; i < tree.getNumRowsInTree(); ++i)
            {
                if (auto* leaf = dynamic_cast<XTreeLeafItem*> (tree.getItemOnRow (i)))
                {
                    const auto r = leaf->getItemPosition (true) + tree.getScreenPosition();
                    leaves.add (juce::Array<juce::var> { leaf->name, r.getX(), r.getY(), r.getWidth(), r.getHeight() });
                }
            }

            state->setProperty ("paletteTree", (int) palette->XgetCurrentTreeKind());
            state->setProperty ("leaves", leaves);
            state->setProperty ("alert", xalert() != nullptr ? xalert()->getName() : juce::String());
            juce::Array<juce::var> buttons;

            // Looks at direct children only and picks out the text buttons, giving each one's
            // label and screen place.
            if (auto* alert = xalert())
                for (auto* child : alert->getChildren())
                    if (auto* button = dynamic_cast<juce::TextButton*> (child))
                        buttons.add (juce::Array<juce::var> { button->getButtonText(), XHarnessSupport::screen (button) });

            state->setProperty ("alertButtons", buttons);
            // The second argument keeps the JSON on a single line, which a driver reading line by
            // line depends on.
            return juce::JSON::toString (juce::var (state), true);
        }

        std::unique_ptr<XProjectContainer> project;
        XOstrevinSMDevice* device = nullptr;                // owned by the project
        XComponentSelectionPanel* library = nullptr;
        std::unique_ptr<XEditorPanel> top;
        XSiteManagerEditorPanel* panel = nullptr;           // owned by top
        XSiteManagerHarnessPressCounter pressCounter;
        XSiteManagerHarnessWindow window;
    };
}

XHarnessProgram XdescribeHarnessProgram()
{
    XHarnessProgram program;
    program.name = "kavrel_sitemanager";
    program.help = xSiteManagerHarnessHelp;
    program.run = [] (bool control)
    {
        // The settings go to a folder of this run, not the user's.
        juce::TemporaryFile dataFolder;
        dataFolder.getFile().createDirectory();
        // Set before the registrations and the harness, so that whatever reads the setting from
        // here on finds this folder.
        XSystemSetting::XgetSettings().dataFolder = dataFolder.getFile().getFullPathName();

        XModelRegistration::XregisterClasses();
        XGUITwinRegistration::XregisterClasses();
        XEditorRegistration::XregisterClasses();
        XGUIConstant::XinitializeConstant();

        {
            // The inner scope destroys the harness, and with it the window and the project, before
            // the GUI is released below.
            XSiteManagerHarness harness;
            XrunHarnessLoop (harness, control);
        }

        XreleaseHarnessGUI();
        // Comes last, because the settings still name this folder while the harness and the GUI
        // are being taken down.
        dataFolder.getFile().deleteRecursively();
        return 0;
    };
    return program;
}
