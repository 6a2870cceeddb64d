#pragma once

#include <app/console/Console.h>
#include <app/console/XConsoleLuaDriverEditor.h>
#include <app/console/XConsoleRecovery.h>
#include <app/network/XNetworkInterfaceProvider.h>
#include <gui/modal/XDialogPresenter.h>

#include <functional>
#include <optional>
#include <vector>

//==============================================================================
/** A fixed interface list in place of the operating system's. */
class XFixedInterfaceProvider : public XNetworkInterfaceProvider
{
public:
    juce::Array<juce::IPAddress> addresses;

    juce::Array<juce::IPAddress> XgetInterfaceAddresses() override { return addresses; }
};

//==============================================================================
/**
    Answers every dialog and message box from a script, without a window.
    A dialog's answer comes from answerDialog (nullopt leaves it open) and is
    delivered from the message loop, as an on-screen dialog's would be. Boxes
    take their answers from boxAnswers in order, then answer true.
*/
class XScriptedPresenter : public XDialogPresenter
{
public:
    XScriptedPresenter();
    ~XScriptedPresenter() override;

    struct Shown { juce::String title; juce::Component* content; };

    std::vector<Shown> dialogs;
    std::vector<XMessageBoxRequest> boxes;
    std::vector<bool> boxAnswers;
    std::function<std::optional<int> (juce::Component& content, const juce::String& title)> answerDialog;

    void XpresentDialog (juce::Component& content, const juce::String& title, bool resizable, bool escapeKeyCloses,
                         std::function<void (int)> onEnd) override;
    bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override;

    /** True when some box showed exactly message. */
    bool boxShown (const juce::String& message) const;
};

class ConsoleWindow;

//==============================================================================
/** How a first run, offline, answers its questions: the offered region, the
    first language and, with intoNetworkView, the start-up choices' third
    (the network view); nullopt leaves any other dialog open. */
std::optional<int> XfirstRunAnswer (juce::Component& content, bool intoNetworkView);

/** Runs the message loop until done() holds or 20 s have passed (a start-up
    of the whole shell on a loaded machine takes seconds); true when it held. */
bool XrunMessageLoopUntil (const std::function<bool()>& done);

/** Runs the message loop (XrunMessageLoopUntil) until window's start-up is
    over and its network view is up; true when it was. */
bool XrunUntilInNetworkView (const ConsoleWindow& window);

/** A chooser that adds "title|start folder|pattern" to calls and answers
    with what answer gives. */
XConsoleEnvironment::XFileChooser XrecordingChooser (juce::StringArray& calls, std::function<juce::File()> answer);

/** The application's environment with a fixed interface list and a recorder
    for quit requests. */
struct XTestEnvironment
{
    XTestEnvironment();

    XFixedInterfaceProvider interfaces;
    XConsoleEnvironment environment;
    int quitRequests = 0;
    std::function<void()> onQuit;
};
