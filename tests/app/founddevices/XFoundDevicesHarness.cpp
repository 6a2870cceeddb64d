// The application's console as it starts for a user, with its own device
// services, for FoundDevicesOnScreen.py: run beside devsim's devices in the
// device rig, it answers state dumps and takes pictures while the script
// works the network view and the project view through the X server.
//
//   kavrel_founddevices --control
//
// Commands on standard input, one a line, each answered with one line:
//   dump          the state as JSON: the network view's rows with their
//                 screen places (Dante devices with the channel counts, the
//                 sample rate and the lines their tile shows), the create button, the open
//                 project and its save button, the message boxes shown so far
//   shot FILE     a PNG of the main window as the X server shows it
//   route RX N TXCHANNEL TX
//                 subscribes receive channel N (from 0) of Dante device RX
//                 to TXCHANNEL of TX through RX's device proxy
//   connection RX N
//                 the connection RX's proxy holds for receive channel N
//   txname TX N   the name of Dante device TX's transmit channel N (from 0)
//   quit          ends the run
// The first run's questions (region, language, what to start with) are
// answered as a user going to the network view would; message boxes are
// recorded and answered with their first button. A project is saved to
// "FoundDevices.pjxml" in the working folder.

#include <XHarnessControlReader.h>
#include <XHarnessSupport.h>

#include <app/Console.h>
#include <app/ConsoleWindow.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/setup/XDeviceSetupDialog.h>
#include <gui/setup/XDeviceSetupGeneralScreen.h>
#include <app/XNetworkInterfaceProvider.h>
#include <gui/dialogs/XConsoleSetupDialog.h>
#include <gui/dialogs/XConsoleStartUpDialog.h>
#include <gui/modal/XDialogPresenter.h>
#include <gui/modal/XModalDialog.h>
#include <base/identities/XDanteDeviceID.h>
#include <gui/devices/XNVDanteDeviceGUIComponent.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/windows/XScrollWindow.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <model/container/XProjectContainer.h>
#include <proxy/XDanteDeviceProxy.h>
#include <proxy/XDanteDeviceProxyManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
    const char* const xFoundDevicesHarnessHelp =
        "kavrel_founddevices --control\n"
        "  The console with its device services, driven through standard input\n"
        "  (dump, shot FILE, quit) by FoundDevicesOnScreen.py in the device rig.\n";

    /** Answers the first run's questions the way to the network view and
        records every message box, answering it with its first button. */
    class XFoundDevicesHarnessPresenter : public XDialogPresenter
    {
    public:
        XFoundDevicesHarnessPresenter()             { XModalDialog::XsetPresenter (this); }
        ~XFoundDevicesHarnessPresenter() override   { XModalDialog::XsetPresenter (nullptr); }

        void XpresentDialog (juce::Component& content, const juce::String& title, bool resizable, bool escapeKeyCloses,
                             std::function<void (int)> onEnd) override
        {
            int result = 0;

            if (auto* region = dynamic_cast<XConsoleRegionSetupDialog*> (&content))
            {
                result = region->choices.getSelectedId() - 1;
            }
            else if (dynamic_cast<XConsoleLanguageSetupDialog*> (&content) != nullptr)
            {
                result = 0;
            }
            else if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                startup->buttonClicked (&startup->choiceButtons[2]);
                result = 3;
            }
            else if (dynamic_cast<XDeviceSetupDialog*> (&content) != nullptr)
            {
                // Shown as the console shows it, for the mouse and keys to drive.
                onScreen.XpresentDialog (content, title, resizable, escapeKeyCloses, std::move (onEnd));
                return;
            }
            else
            {
                unanswered.add (title);
                return;
            }

            if (onEnd)
                juce::MessageManager::callAsync ([onEnd, result] { onEnd (result); });
        }

        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String&) override
        {
            boxes.add (request.message);
            return true;
        }

        juce::StringArray boxes, unanswered;
        XJuceDialogPresenter onScreen;
    };

    class XFoundDevicesHarness
    {
    public:
        XFoundDevicesHarness (ConsoleWindow& w, XFoundDevicesHarnessPresenter& p) : window (w), presenter (p) {}

        juce::String dump() const
        {
            auto* console = window.console;
            auto* state = new juce::DynamicObject();
            state->setProperty ("shown", window.isShowing());
            state->setProperty ("started", console != nullptr && console->startupStep == 0 && ! console->startupRunning);

            juce::Array<juce::var> rows;
            juce::var create;
            bool createEnabled = false;

            if (auto* panel = console != nullptr ? console->networkViewPanel.get() : nullptr)
            {
                create = panel->isShowing() ? XHarnessSupport::screen (&panel->createButton) : juce::var();
                createEnabled = panel->createButton.isEnabled();

                if (auto* display = panel->XgetDisplay())
                {
                    const auto selected = display->XgetSelection();

                    for (auto* tile : display->XgetTiles())
                    {
                        auto* device = tile->XgetPhysicalDevice();

                        if (device == nullptr)
                            continue;

                        auto* entry = new juce::DynamicObject();
                        entry->setProperty ("id", juce::String (device->XgetIdentityID()));
                        entry->setProperty ("name", device->compName);
                        entry->setProperty ("model", device->XgetIdentityModelName());
                        entry->setProperty ("ip", device->XgetDeviceProxy() != nullptr ? device->XgetDeviceProxy()->XgetDeviceIPAddressString() : juce::String());
                        entry->setProperty ("online", device->XisProxyOnline());
                        entry->setProperty ("selected", selected.contains (tile));

                        if (auto* dante = device->XgetDeviceProxy() != nullptr ? dynamic_cast<XDanteDeviceID*> (device->XgetDeviceProxy()->XgetDeviceID()) : nullptr)
                        {
                            entry->setProperty ("rx", dante->danteNumOfInput);
                            entry->setProperty ("tx", dante->danteNumOfOutput);
                            entry->setProperty ("rate", (juce::int64) dante->danteSRate);
                        }

                        if (auto* danteTile = dynamic_cast<XNVDanteDeviceGUIComponent*> (tile))
                        {
                            juce::StringArray lines;

                            for (const auto& line : danteTile->XgetIdentityLines())
                                lines.add (line.caption + " " + line.value);

                            entry->setProperty ("tileLines", lines);
                        }

                        auto* viewport = panel->XgetScrollWindow();
                        const auto area = viewport->getViewArea();
                        const bool visible = tile->isShowing() && area.intersects (tile->getBounds());
                        entry->setProperty ("screen", visible ? XHarnessSupport::rect (tile->getScreenBounds().getIntersection (viewport->getScreenBounds()))
                                                              : juce::var());
                        rows.add (juce::var (entry));
                    }
                }
            }

            state->setProperty ("rows", rows);
            state->setProperty ("create", create);
            state->setProperty ("createEnabled", createEnabled);

            juce::var project;

            if (console != nullptr && console->project != nullptr)
            {
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("children", console->project->children.size());
                entry->setProperty ("modified", console->project->modified);

                if (auto* panel = console->projectEditorPanel.get())
                    entry->setProperty ("save", panel->XisSaveButtonShown()
                                                    ? XHarnessSupport::screen (&panel->XgetProjectTitleBar().XgetImageButton (TITLE_BUTTON_SAVE))
                                                    : juce::var());

                project = juce::var (entry);
            }

            state->setProperty ("project", project);

            juce::var setup;

            if (auto* dialog = XDeviceSetupDialog::C_Singleton; dialog != nullptr && dialog->isShowing())
            {
                auto* entry = new juce::DynamicObject();
                auto& general = *XDeviceSetupDialog::C_generalScreen;
                entry->setProperty ("tabs", dialog->getTabNames());
                entry->setProperty ("device", dialog->XgetDevice() != nullptr ? dialog->XgetDevice()->compName : juce::String());
                entry->setProperty ("name", general.nameEditor.getText());
                entry->setProperty ("modify", general.modifyButton.isShowing() ? XHarnessSupport::screen (&general.modifyButton) : juce::var());
                entry->setProperty ("modifyText", general.modifyButton.getButtonText());
                entry->setProperty ("done", XHarnessSupport::screen (&dialog->doneButton));
                setup = juce::var (entry);
            }

            state->setProperty ("setup", setup);
            state->setProperty ("boxes", presenter.boxes);
            state->setProperty ("unanswered", presenter.unanswered);
            return juce::JSON::toString (juce::var (state), true);
        }

        bool perform (const juce::String& line)
        {
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
                XHarnessSupport::answer (dump());
            else if (command == "screen")
                XHarnessSupport::answer ((XHarnessSupport::savePicture (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getSmallestIntegerContainer(), argument)
                                              ? "ok " : "failed ") + argument);
            else if (command == "shot")
                XHarnessSupport::answer ((XHarnessSupport::savePicture (window, argument) ? "ok " : "failed ") + argument);
            else if (command == "route" || command == "connection" || command == "txname")
                XHarnessSupport::answer (dante (command, juce::StringArray::fromTokens (argument, " ", "")));
            else if (command == "quit")
                return false;
            else
                XHarnessSupport::answer ("unknown " + command);

            return true;
        }

    private:
        /** A Dante device proxy's channel: a receive channel subscribed or its
            connection read, a transmit channel's name read. */
        static juce::String dante (const juce::String& command, const juce::StringArray& words)
        {
            auto* manager = XDanteDeviceProxyManager::XgetInstance();
            auto* proxy = words.size() >= 2 ? manager->XfindDeviceProxy (words[0]) : nullptr;
            const int channel = words[1].getIntValue();

            if (proxy == nullptr || ! juce::isPositiveAndBelow (channel, XDanteDeviceProxy::C_numChannels))
                return "no such receive channel";

            if (command == "connection")
                return "ok " + proxy->XgetDanteReceiveConnectionName (channel);

            if (command == "txname")
                return "ok " + proxy->XgetDanteTransmitChannelName (channel);

            if (words.size() != 4)
                return "route RX N TXCHANNEL TX";

            proxy->XconfigConnectDeviceReceiveChannel ((unsigned) channel, words[3], words[2]);
            return "ok";
        }

        ConsoleWindow& window;
        XFoundDevicesHarnessPresenter& presenter;
    };
}

int main (int argc, char* argv[])
{
    bool control = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--help" || arg == "-h")
        {
            std::fputs (xFoundDevicesHarnessHelp, stdout);
            return 0;
        }

        if (arg != "--control")
        {
            std::fprintf (stderr, "kavrel_founddevices: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }

        control = true;
    }

    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;

    {
        XSystemNetworkInterfaceProvider interfaces;
        XConsoleEnvironment environment;
        environment.interfaces = &interfaces;
        environment.requestQuit = [] { juce::MessageManager::getInstance()->stopDispatchLoop(); };
        environment.chooseSaveFile = [] (const juce::String&, const juce::File&, const juce::String&)
        {
            return juce::File::getCurrentWorkingDirectory().getChildFile ("FoundDevices.pjxml");
        };

        XFoundDevicesHarnessPresenter presenter;
        auto window = XcreateConsoleApplication (environment);

        {
            XFoundDevicesHarness harness (*window, presenter);
            std::unique_ptr<XHarnessControlReader<XFoundDevicesHarness>> reader;

            if (control)
            {
                reader = std::make_unique<XHarnessControlReader<XFoundDevicesHarness>> (harness);
                reader->startThread();
            }

            juce::MessageManager::getInstance()->runDispatchLoop();
            reader.reset();
        }

        window.reset();
        XreleaseConsoleSingletons();
    }

    return 0;
}
