#include "XAppTestSupport.h"

#include <XMessagePump.h>
#include <XPrivateXServer.h>

#include <app/shell/ConsoleWindow.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include <dlfcn.h>

namespace
{
    //==============================================================================
    // The GUI tests need an X display. Without one, the program starts a
    // private Xvfb server for its own run.
    class XGuiEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            const char* display = std::getenv ("DISPLAY");

            if (display == nullptr || *display == 0)
            {
                xvfb = std::make_unique<XPrivateXServer>();

                if (xvfb->isRunning())
                    setenv ("DISPLAY", xvfb->getName().toRawUTF8(), 1);
            }

            // Without a window manager some window properties are refused; JUCE
            // ignores such X errors only in a standalone application, so the
            // test process passes for one (Xlib would otherwise end it).
            // JUCE loads the X libraries itself and unloads them at shut-down;
            // kept loaded, what they allocate stays attributable.
            for (auto* library : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1",
                                   "libXrandr.so.2", "libXrender.so.1" })
                dlopen (library, RTLD_NOW | RTLD_NODELETE);

            if (juce::JUCEApplicationBase::createInstance == nullptr)
                juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            XreleaseConsoleSingletons();

            // Tests that work without a console make what only the console's
            // shut-down deletes: the network timer (by starting network
            // clients) and the shared pictures, paths and cursor of the views.
            XNetworkTimerManager::XdeleteInstance();
            XNetworkThreadCleanupManager::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
            initialiser.reset();

            xvfb.reset();
        }

    private:
        std::unique_ptr<XPrivateXServer> xvfb;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment (new XGuiEnvironment());
}

//==============================================================================
XScriptedPresenter::XScriptedPresenter()
{
    XModalDialog::XsetPresenter (this);
}

XScriptedPresenter::~XScriptedPresenter()
{
    XModalDialog::XsetPresenter (nullptr);
}

void XScriptedPresenter::XpresentDialog (juce::Component& content, const juce::String& title, bool, bool,
                                         std::function<void (int)> onEnd)
{
    dialogs.push_back ({ title, &content });

    if (! answerDialog)
        return;

    if (auto answer = answerDialog (content, title); answer.has_value() && onEnd)
    {
        const int result = *answer;
        juce::MessageManager::callAsync ([onEnd, result] { onEnd (result); });
    }
}

bool XScriptedPresenter::XpresentMessageBox (const XMessageBoxRequest& request, juce::String&)
{
    const auto index = boxes.size();
    boxes.push_back (request);
    return index < boxAnswers.size() ? (bool) boxAnswers[index] : true;
}

bool XScriptedPresenter::boxShown (const juce::String& message) const
{
    for (auto& box : boxes)
        if (box.message == message)
            return true;

    return false;
}

//==============================================================================
std::optional<int> XfirstRunAnswer (juce::Component& content, bool intoNetworkView)
{
    if (auto* region = dynamic_cast<XConsoleRegionSetupDialog*> (&content))
        return region->choices.getSelectedId() - 1;

    if (dynamic_cast<XConsoleLanguageSetupDialog*> (&content) != nullptr)
        return 0;

    if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content); startup != nullptr && intoNetworkView)
    {
        startup->buttonClicked (&startup->choiceButtons[2]);
        return 3;
    }

    return std::nullopt;
}

bool XrunMessageLoopUntil (const std::function<bool()>& done)
{
    return XrunMessagesUntil (done);
}

bool XrunUntilInNetworkView (const ConsoleWindow& window)
{
    return XrunMessageLoopUntil ([&window]
    {
        const auto* c = window.console;
        return c->startupStep == 0 && ! c->startupRunning && c->networkViewPanel != nullptr;
    });
}

XConsoleEnvironment::XFileChooser XrecordingChooser (juce::StringArray& calls, std::function<juce::File()> answer)
{
    return [&calls, answer] (const juce::String& title, const juce::File& start, const juce::String& pattern)
    {
        calls.add (title + "|" + start.getFullPathName() + "|" + pattern);
        return answer();
    };
}

XTestEnvironment::XTestEnvironment()
{
    environment.interfaces = &interfaces;

    // These tests run on the machine's own network: no device service may
    // open its ports there (the network tests own that, in namespaces).
    environment.startNetworkServices = [] { return 0; };
    environment.requestQuit = [this]
    {
        ++quitRequests;

        if (onQuit)
            onQuit();
    };
}
