// The project panel in a window of its own, with a project of five devices
// (one of each row kind) bound to boxes whose state the harness holds, and
// three child windows to tile. For a person to try by hand and for the
// on-screen test, which drives it with xdotool and reads its state through
// standard input and output.

#include <XFakeDeviceSeam.h>

#include <base/core/XObjectFactory.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <base/core/XListenerList.h>
#include <gui/editor/XProjectEditor.h>
#include <model/container/XNamedContainer.h>
#include <gui/panels/XGoOnlineServices.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XDesktopWatcher.h>
#include <base/settings/XSystemSetting.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XPelmorBaseDevice.h>

#include "XHarnessMain.h"
#include "XHarnessSupport.h"
#include "XScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <string>

namespace
{
    // These command names are separate literals from the ones perform() compares against, so a
    // command added or renamed there has to be changed here by hand as well.
    const char* const xGoOnlineHarnessHelp =
        "kavrel_goonline: the project panel with five devices on simulated boxes and\n"
        "three child windows.\n"
        "\n"
        "Start it by hand from the build folder:\n"
        "    xvfb-run -a -s '-screen 0 1400x900x24' build/test/tests/gui/goonline/kavrel_goonline --control\n"
        "\n"
        "Press the online button to take the project online: it asks to save, shows\n"
        "the go-online dialog (one row per device), loads the ticked devices and\n"
        "waits until the boxes report ready (the command 'ready'). Press it again to\n"
        "go back (Save, Discard or Cancel). The tile button tiles the child windows.\n"
        "\n"
        "Options:\n"
        "    --help      this text\n"
        "    --control   read commands from standard input, one a line:\n"
        "                  dump          the state as one line of JSON\n"
        "                  shot FILE [panel|dialog|alert]   a picture, as PNG\n"
        "                  ready         every box reports ready\n"
        "                  close         the go-online dialog's window is asked to close\n"
        "                  quit          end\n"
        "                each answered by one line on standard output.\n";

    /** A box whose proxy reports what the harness sets. */
    struct XGoOnlineHarnessBox : public XFakePhysicalDevice
    {
        bool XisMakerFamilyDevice() const override  { return true; }
        bool XhasDeviceIdentity() const override    { return true; }
        juce::uint32 XgetIdentityLocalStatusFlags() const override { return 1; }
        double XgetIdentityLocalProgress() const override { return 0.4; }
        // Derived from the field that report() and a device's push both write, so the load flag
        // cannot disagree with the status: XDEVICE_LOADING makes it true, XDEVICE_READY makes it
        // false again.
        bool XisLoadInProgress() const override     { return proxyReadyStatus == XDEVICE_LOADING; }

        // Sets the box's status and tells its listeners on the calling thread, so whatever they do
        // in the callback is done when this returns.
        void report (int status)
        {
            // Stored before the listeners run, so one that asks XisLoadInProgress() from its
            // callback already gets the new answer.
            proxyReadyStatus = status;

            // A listener may remove itself or others while it is called. Counting down keeps a
            // removal from shifting entries not yet visited, and the second check covers larger
            // removals: if the call at index 2 of three listeners removes two of them, index 1 is
            // past the new end and is skipped, then index 0 still gets its call.
            for (int i = statusListeners.size(); --i >= 0;)
                if (i < statusListeners.size())
                    statusListeners[i]->XdeviceReadyStatusChangedHandler (this, status);
        }
    };

    /** A project device whose compile answers its row kind and whose load
        leaves its box loading. */
    struct XGoOnlineHarnessDevice : public XPelmorBaseDevice
    {
        // A new device has no box and the default row kind; the harness constructor fills in the
        // name, kind, online flag and box before the project gets it.
        XGoOnlineHarnessDevice() : XPelmorBaseDevice (nullptr) {}

        bool XisSupportConfigMapping() override     { return true; }
        // Both parts are needed: a device without a box is offline even while its flag keeps the
        // default of true.
        bool XisOnline() override                   { return box != nullptr && online; }
        juce::String XgetDeviceListName() override  { return compName; }

        // Compiles nothing: it fills in the outputs from the seeded fields and succeeds every
        // time, leaving the maps, the message string and the result status untouched. "Hall DSP"
        // answers selected, "Box Hall", online and XNETLIST_SAME. "Bar Amp" has no box, yet its
        // kind XNETLIST_CONTROL_IP still makes it selected, with the fixed target name and
        // offline.
        bool XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&, bool& selected,
                             juce::String& targetName, bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                             juce::String&, KavrelResultStatus&) override
        {
            selected = box != nullptr || kind == XNETLIST_CONTROL_IP;
            targetName = box != nullptr ? box->name : juce::String ("0F0000000A00002A");
            targetOnline = XisOnline();
            modifiedType = kind;
            return true;
        }

        // Records the call for dump() and starts a load that does not end by itself: the box stays
        // at XDEVICE_LOADING until the command "ready" calls report(). A device without a box
        // still counts the call and returns true, but adds nothing to the list of devices.
        bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool force, bool skipDante,
                                           juce::String&) override
        {
            ++loads;
            forced = force;
            skippedDante = skipDante;

            if (box != nullptr)
            {
                // Written straight to the field, without report(), so the status listeners are not
                // called from inside the push; they first hear of this load when it is reported
                // ready.
                box->proxyReadyStatus = XDEVICE_LOADING;
                devices.addIfNotAlreadyThere (box);
            }

            return true;
        }

        // Succeeds without reading anything; the count is what shows in the dump that the panel
        // asked for the data.
        bool XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String&) override   { ++readBacks; return true; }
        bool XpushProjectPostProcessing (KavrelResultStatus&, juce::String&) override        { return true; }

        // Not owned. The harness keeps the boxes in its own array, and its destructor drops the
        // project, and the devices with it, while the boxes still exist.
        XGoOnlineHarnessBox* box = nullptr;
        bool online = true;
        KavrelDSPNetlistModifiedType kind = XNETLIST_DIFFERENT;
        // Counts of calls, not of finished transfers: loads goes up when a push starts, whether or
        // not the box ever becomes ready.
        int loads = 0, readBacks = 0;
        bool forced = false, skippedDante = false;
    };

    // Registered with the desktop rather than with one component, so it counts presses on the
    // dialog and the child windows too. A script can compare the count before and after a click to
    // tell a press that never arrived from one that had no effect.
    struct XGoOnlineHarnessPressCounter : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        int presses = 0;
    };

    class XGoOnlineHarnessWindow : public juce::DocumentWindow
    {
    public:
        // The last argument puts the window on the desktop at once, but it stays hidden until the
        // harness has given it its content and calls setVisible().
        XGoOnlineHarnessWindow() : DocumentWindow ("Go Online", juce::Colours::lightgrey, DocumentWindow::closeButton, true) {}
        // Stops the message loop instead of deleting the window, which is a member of the harness
        // and goes with it.
        void closeButtonPressed() override   { juce::MessageManager::getInstance()->stopDispatchLoop(); }
    };

    //==============================================================================
    /** A zone of the design that opens in a plain child editor window. */
    struct XGoOnlineHarnessZone : public XNamedContainer
    {
        // Adds exactly one editor to the list, in keeping with the XEDITING_PANEL_SINGLE it
        // reports.
        bool XcreateObjectEditor (XBaseObject*, KavrelEditingPanelType& panelType, juce::Array<XBaseObject*>& editors) override
        {
            panelType = XEDITING_PANEL_SINGLE;
            editors.add (new XBaseEditor (this));
            return true;
        }
    };

    // Owns the model, the panel and the top window, and is itself the content of that window and
    // the listener of that panel. perform() is the way in for commands; dump() and shot() only
    // read the state, while "ready" and "close" act on the boxes and the dialog.
    class XGoOnlineHarness : public juce::Component,
                             public XPanelListener
    {
    public:
        // Builds from the inside out: project and devices, then the editor on the project, the
        // panel on the editor, the child windows in the sized panel, and the visible window last.
        XGoOnlineHarness()
        {
            // Objects are made by class number here, so XModelRegistration::XregisterClasses() has
            // to come first; program.run calls it before it builds the harness.
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            project->presetContainer.reset (dynamic_cast<XProjectPresetContainer*> (
                XBaseObject::XcreateObject (78100, project.get(), nullptr)));

            // The order of the table is also the order of the devices in the dump, so a script
            // that finds them by position depends on it.
            struct Seed { const char* name; KavrelDSPNetlistModifiedType kind; bool bound, online; };
            const Seed seeds[] = {
                { "Lobby Panel", XNETLIST_NOT_COMPARED, true, true },
                { "Hall DSP", XNETLIST_SAME, true, true },
                { "Main DSP", XNETLIST_DIFFERENT, true, true },
                { "Bar Amp", XNETLIST_CONTROL_IP, false, false },
                { "Stage DSP", XNETLIST_RATE_DIFFERENT, true, true },
            };

            // Numbers go to bound devices only, starting at 1. Lobby Panel, Hall DSP and Main DSP
            // get boxes 1 to 3, Bar Amp gets none, and Stage DSP, though fifth in the table, gets
            // box 4.
            int id = 1;

            for (const auto& seed : seeds)
            {
                auto* device = new XGoOnlineHarnessDevice();
                device->compName = seed.name;
                device->kind = seed.kind;
                device->online = seed.online;

                if (seed.bound)
                {
                    auto* box = boxes.add (new XGoOnlineHarnessBox());
                    box->id = id++;
                    // Takes the first word of the device's name: "Stage DSP" gives "Box Stage".
                    box->name = juce::String ("Box ") + juce::String (seed.name).upToFirstOccurrenceOf (" ", false, false);
                    box->dante = false;
                    // The link is made twice: box serves the overrides of the harness device,
                    // while the mapped id and pointer are the base class's own fields. All three
                    // have to name the same box, or the device's answers and the mapping would
                    // differ.
                    device->box = box;
                    device->mappedDeviceID = box->id;
                    device->mappedPhysicalDevice = box;
                }

                // The plain pointer is kept for dump(); it is valid only as long as the project,
                // which owns the device, exists.
                devices.add (device);
                project->XaddChild (device);
            }

            // Set after the devices are added, so the panel starts with unsaved changes and going
            // online has something to ask about. XpanelSaveHandler() clears it.
            project->modified = true;
            editor = std::make_unique<XProjectEditor> (project.get());
            panel.XsetPanelName ("Site Plan");
            panel.XaddPanelListener (this);
            panel.XsetEditor (editor.get());
            addAndMakeVisible (panel);

            // Calls resized() at once, which gives the panel its bounds before the child windows
            // below are opened in it.
            setSize (1260, 760);

            // Three zones of the design open in child windows as the project
            // editor asks, once the panel has its size: 30 px right of and below where each is seen.
            const juce::Rectangle<int> places[] = { { 530, 30, 240, 160 }, { 10, 30, 240, 160 }, { 10, 270, 240, 160 } };
            // Raised before use, so the windows are numbered 1 to 3. dump() looks them up by the
            // same numbers.
            unsigned short n = 0;

            for (auto place : places)
            {
                auto* zone = zones.add (new XGoOnlineHarnessZone());
                zone->compName = "Window " + juce::String (++n);
                zone->compX = place.getX();
                zone->compY = place.getY();
                zone->containerWidth = place.getWidth();
                zone->containerHeight = place.getHeight();
                // The request goes out through the editor's listeners, which the panel must have
                // joined by now; hence the editor is set on the panel further up. The type
                // XCONTAINER_EDITOR_OWN and the number n together form the key by which dump()
                // finds the window again.
                XcallListenersLastFirst (editor->editorListeners, [&] (XEditorListener& l)
                {
                    l.XeditContainerRequest (n, XCONTAINER_EDITOR_OWN, zone, 0);
                });
            }

            juce::Desktop::getInstance().addGlobalMouseListener (&pressCounter);
            window.setUsingNativeTitleBar (true);
            // The window takes its size from this component but must not delete it, since the
            // window is itself a member of the harness.
            window.setContentNonOwned (this, true);
            // At the origin, the content of 1260 by 760 fits on the 1400 by 900 screen that the
            // help text starts.
            window.setTopLeftPosition (0, 0);
            window.setVisible (true);
            // As the application does: input that Xlib queued while the framework
            // waited for a reply would otherwise wait for the next input event.
            XDesktopWatcher::XstartWatching();
        }

        // Undoes the links before the things they point to go: the desktop lets go of the counter,
        // the window of this component, and the panel of the editor. The editor is freed before
        // the project it was made on. The panel itself is a member and is destroyed only after
        // this body, so it must no longer hold the editor by then.
        ~XGoOnlineHarness() override
        {
            juce::Desktop::getInstance().removeGlobalMouseListener (&pressCounter);
            window.clearContentComponent();

            panel.XsetEditor (nullptr);
            editor.reset();
            project.reset();
            // These three are reached through statics, so no member's destructor would free them.
            // Deleting them here ends them before the GUI is released in program.run.
            XConsoleGoOnlineDialog::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XObjectPropertyPanel::XdeleteInstance();
        }

        void resized() override   { panel.XsetSizeAndPosition (0, 0, getWidth(), getHeight()); }

        // Writes no file: it counts the request for the dump and marks the project as unmodified,
        // as a finished save would.
        void XpanelSaveHandler (juce::Component*) override      { ++saves; project->modified = false; }
        void XpanelCloseHandler (juce::Component*) override     {}
        void XpanelSelectedRequestHandler (juce::Component*) override {}
        void XpanelPresetModifiedRequestHandler (unsigned short) override {}

        //==============================================================================

        /** The message box in front, if one is shown. */
        static juce::AlertWindow* xalert()      { return XHarnessSupport::frontAlert(); }

        // Describes the dialog as an object that has "shown" in every case, but the rows and
        // buttons only while both the dialog and its screen exist. A dialog that exists but is
        // hidden still lists its rows, so a reader should look at "shown" first.
        juce::var dialogState() const
        {
            auto* dialog = XConsoleGoOnlineDialog::C_Singleton;
            auto* screen = XConsoleGoOnlineDialog::C_onlineScreen;
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("shown", dialog != nullptr && dialog->isShowing());

            // Wrapping the entry in a var hands it to a reference count, so this early return does
            // not leak it.
            if (dialog == nullptr || screen == nullptr)
                return juce::var (entry);

            juce::Array<juce::var> rows;

            for (int i = 0; i < screen->XgetRowCount(); ++i)
            {
                auto* row = new juce::DynamicObject();
                row->setProperty ("tick", XHarnessSupport::screen (screen->XgetTickBox (i)));
                row->setProperty ("ticked", screen->XgetTickBox (i)->getToggleState());
                row->setProperty ("remark", screen->XgetRemark (i)->getText());
                rows.add (juce::var (row));
            }

            entry->setProperty ("rows", rows);
            entry->setProperty ("ok", XHarnessSupport::screen (&dialog->XgetOkButton()));
            entry->setProperty ("cancel", XHarnessSupport::screen (&dialog->XgetCancelButton()));
            entry->setProperty ("skipDante", XHarnessSupport::screen (&screen->XgetSkipDanteBox()));
            entry->setProperty ("info", screen->XgetInfoLine().getText());
            return juce::var (entry);
        }

        // Collects the whole state afresh on each call and changes nothing. The const_casts are
        // there because some getters of the panel and title bar are not const, though they are
        // only read from here.
        juce::String dump() const
        {
            auto* state = new juce::DynamicObject();
            auto& bar = panel.XgetProjectTitleBar();
            state->setProperty ("shown", window.isShowing());
            state->setProperty ("presses", pressCounter.presses);
            state->setProperty ("online", panel.XisOnline());
            state->setProperty ("ready", panel.XisOnlineReady());
            state->setProperty ("monitoring", panel.XisMonitoring());
            state->setProperty ("preparing", panel.XisPreparing());
            state->setProperty ("progress", panel.XgetProgressValue());
            state->setProperty ("label", const_cast<XProjectEditorPanel&> (panel).XgetPreparationLabel().isShowing());
            // Stored as the enum's number, so a script compares integers and depends on the order
            // of the enum's values.
            state->setProperty ("mode", (int) panel.XgetOperatingMode());
            state->setProperty ("saves", saves);
            state->setProperty ("onlineButton", XHarnessSupport::screen (&const_cast<XProjectTitleBar&> (bar).XgetOnlineButton()));
            state->setProperty ("modeText", const_cast<XProjectTitleBar&> (bar).XgetModeLabel().getText());
            state->setProperty ("tile", XHarnessSupport::screen (&const_cast<XProjectTitleBar&> (bar).XgetImageButton (TITLE_BUTTON_TILE)));
            state->setProperty ("untile", XHarnessSupport::screen (&const_cast<XProjectTitleBar&> (bar).XgetImageButton (TITLE_BUTTON_TILE_RESUME)));
            state->setProperty ("tiled", panel.XisChildWindowsTiled());
            state->setProperty ("dialog", dialogState());

            juce::Array<juce::var> loads;

            for (auto* device : devices)
            {
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("name", device->compName);
                entry->setProperty ("loads", device->loads);
                entry->setProperty ("forced", device->forced);
                entry->setProperty ("skipDante", device->skippedDante);
                entry->setProperty ("readBacks", device->readBacks);
                loads.add (juce::var (entry));
            }

            state->setProperty ("devices", loads);

            juce::Array<juce::var> windows;

            // A window that is not found is left out rather than given as null, so a position in
            // the list is not a window number: with window 2 gone, the list holds 1 and 3.
            for (unsigned short n = 1; n <= 3; ++n)
                if (auto* child = panel.childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, n)])
                    windows.add (XHarnessSupport::rect (child->getBounds()));

            state->setProperty ("windows", windows);

            // The key is there only while a message box is shown; its absence means there is none.
            if (const auto alert = XHarnessSupport::alert(); ! alert.isVoid())
                state->setProperty ("alert", alert);

            // The second argument keeps the JSON on one line, which the one-line-per-answer
            // protocol relies on.
            return juce::JSON::toString (juce::var (state), true);
        }

        // Falls back to the harness's own area when the named part does not exist or the word is
        // unknown. "shot a.png dialog" without a dialog therefore saves the panel and can still
        // answer "ok a.png".
        bool shot (const juce::String& path, const juce::String& what) const
        {
            juce::Rectangle<int> area = getScreenBounds();

            if (what == "dialog" && XConsoleGoOnlineDialog::C_Singleton != nullptr)
                area = XConsoleGoOnlineDialog::C_Singleton->getTopLevelComponent()->getScreenBounds();
            else if (what == "alert" && xalert() != nullptr)
                area = xalert()->getScreenBounds();

            return XHarnessSupport::savePicture (area, path);
        }

        // Carries out one command line and returns false only for "quit", which gives no answer
        // here. The others answer exactly once, an unknown word included, so a script can wait for
        // one line after each.
        bool perform (const juce::String& line)
        {
            // Without a space the whole line is the command and the argument is empty, as in
            // "dump". "shot a.png alert" splits into "shot" and "a.png alert", which the shot
            // branch splits again.
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
            {
                XHarnessSupport::answer (dump());
            }
            else if (command == "shot")
            {
                // The first space ends the file name, so a path given here cannot contain one.
                const auto file = argument.upToFirstOccurrenceOf (" ", false, false);
                const auto part = argument.fromFirstOccurrenceOf (" ", false, false);
                XHarnessSupport::answer (shot (file, part) ? "ok " + file : "failed " + file);
            }
            else if (command == "ready")
            {
                // Reports for every box, loading or not. The listeners run inside report(), so the
                // "ok" follows after they have all been called.
                for (auto* box : boxes)
                    box->report (XDEVICE_READY);

                XHarnessSupport::answer ("ok");
            }
            else if (command == "close")
            {
                auto* dialog = XConsoleGoOnlineDialog::C_Singleton;
                // The request goes to the native window, so the dialog must be on the desktop and
                // have a peer; otherwise the answer is "failed". An "ok" speaks for the request,
                // not for a dialog already gone, which a later dump shows.
                auto* peer = dialog != nullptr ? dialog->getTopLevelComponent()->getPeer() : nullptr;
                XHarnessSupport::answer (peer != nullptr && XScreenCapture::XrequestWindowClose (peer->getNativeHandle()) ? "ok" : "failed");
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
        // Members are destroyed from the last to the first: window and panel go before the zones
        // and boxes they may still refer to. Keep this order when adding one.
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XProjectEditor> editor;
        juce::OwnedArray<XGoOnlineHarnessBox> boxes;
        juce::Array<XGoOnlineHarnessDevice*> devices;      // owned by the project
        juce::OwnedArray<XGoOnlineHarnessZone> zones;      // outlive the panel's windows
        XProjectEditorPanel panel;
        int saves = 0;
        XGoOnlineHarnessPressCounter pressCounter;
        XGoOnlineHarnessWindow window;
    };

}

XHarnessProgram XdescribeHarnessProgram()
{
    XHarnessProgram program;
    program.name = "kavrel_goonline";
    program.help = xGoOnlineHarnessHelp;
    program.run = [] (bool control)
    {
        // The settings go to a folder of this run, not the user's.
        juce::TemporaryFile dataFolder;
        // TemporaryFile only chooses an unused name; the folder has to be made before anything is
        // stored in it.
        dataFolder.getFile().createDirectory();
        auto& settings = XSystemSetting::XgetSettings();
        // Set before the classes are registered and the harness is built, so that both already
        // find this folder.
        settings.dataFolder = dataFolder.getFile().getFullPathName();
        settings.skipDante = false;

        XModelRegistration::XregisterClasses();
        XGUIConstant::XinitializeConstant();

        {
            // The inner scope destroys the harness, with its panel and windows, before the data
            // folder is deleted and the GUI released.
            XGoOnlineHarness harness;
            XrunHarnessLoop (harness, control);
        }

        // Done by hand because the destructor of TemporaryFile does not remove a folder that has
        // files in it.
        dataFolder.getFile().deleteRecursively();
        XreleaseHarnessGUI();
        return 0;
    };
    return program;
}
