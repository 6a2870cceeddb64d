#include "ConsoleWindow.h"

#include <app/console/XConsoleShutdown.h>
#include <app/console/XConsoleTexts.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <gui/lookandfeel/XGUILookAndFeelFactory.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XModelPrompt.h>
#include <gui/text/XTextTables.h>
#include <gui/windows/XDesktopWatcher.h>
#include <gui/panels/XTopLevelSidePanel.h>

#include <csignal>

const char* const ConsoleWindow::C_title = "Kavrel Designer (China)";

ConsoleWindow::ConsoleWindow (const XConsoleEnvironment& env)
    : juce::DocumentWindow (C_title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons, true),
      environment (env)
{
}

ConsoleWindow::~ConsoleWindow()
{
    stopTimer();
    setMenuBar (nullptr);
    clearContentComponent();
    console = nullptr;
}

bool ConsoleWindow::XhandleQuitRequest()
{
    if (quitRequested)
        return true;

    closeButtonPressed();
    return false;
}

void ConsoleWindow::closeButtonPressed()
{
    if (console != nullptr && console->XcheckAndPrepareToExitApplication())
        startTimer (50);
}

void ConsoleWindow::timerCallback()
{
    stopTimer();
    quitRequested = true;

    if (environment.requestQuit)
        environment.requestQuit();
}

//==============================================================================
std::unique_ptr<ConsoleWindow> XcreateConsoleApplication (const XConsoleEnvironment& environment)
{
    auto window = std::make_unique<ConsoleWindow> (environment);
    window->setResizable (true, false);
    window->setResizeLimits (400, 300, 8192, 8192);
    window->setUsingNativeTitleBar (true);

    // The native title bar comes with a new peer, which the framework would
    // give the window's limits only after a move or resize on screen; until
    // then the peer publishes no size hints and a window manager lets the
    // window shrink below them.
    if (auto* peer = window->getPeer())
        peer->setConstrainer (window->getConstrainer());

    // The window goes on screen first, empty: what follows reads the
    // settings and the installed typefaces, builds the look and the menus,
    // and would keep a user looking at nothing.
    window->centreWithSize (window->getParentMonitorArea().getWidth(), window->getParentMonitorArea().getHeight());
    window->setFullScreen (false);
    window->setVisible (true);

    // The framework leaves its map request in the connection's buffer until
    // it next waits for the server; asking the server something sends it now.
    if (auto* peer = window->getPeer())
        peer->isFocused();

    // Events the framework leaves unread would keep closed dialogs and menus
    // on screen and the hints unpublished (see XDesktopWatcher).
    XDesktopWatcher::XstartWatching();

    auto console = std::make_unique<Console> (environment);

    // Writes to a socket whose peer has gone must fail, not end the process.
    std::signal (SIGPIPE, SIG_IGN);

    XOem::C_CurrentOEM = OEM_ORVANE;

    static XGUILookAndFeelFactory lookAndFeelFactory;
    XSystemSetting::C_lookAndFeelFactory = &lookAndFeelFactory;
    XTextTables::XinstallSeams();
    XModelPrompt::XinstallSeam();

    auto& settings = XSystemSetting::XgetSettings();
    const bool firstRun = settings.XinitializeApplication ("Pelmor (China)", XOem::XgetProductName().toRawUTF8(), false, true);

    XLogger::Xlog (XLOG_INFO, "Pelmor->Pelmor: Starting Pelmor China System");

    juce::LookAndFeel::setDefaultLookAndFeel (settings.lookAndFeel.get());

    console->startupLabel = std::make_unique<juce::Label> ("Startup", juce::String());
    console->startupLabel->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeHuge)));
    console->startupLabel->setText (XConsoleTexts::message (20), juce::dontSendNotification);
    console->startupLabel->setJustificationType (juce::Justification::centred);
    console->addAndMakeVisible (*console->startupLabel);

    console->tooltipWindow = std::make_unique<XTooltipWindow>();

    console->urlLoader.XaddDownloadListener (console.get());

    window->console = console.get();
    console->commandManager = &window->commandManager;
    window->commandManager.registerAllCommandsForTarget (console.get());

    // With nothing focused the framework would find no target and show every
    // command disabled; the Console answers for the whole window.
    window->commandManager.setFirstCommandTarget (console.get());

    if (auto* application = juce::JUCEApplication::getInstance())
        window->commandManager.registerAllCommandsForTarget (application);

    auto* consolePointer = console.release();
    window->setContentOwned (consolePointer, false);
    window->setMenuBar (consolePointer);
    consolePointer->menuBarComponent = window->getMenuBarComponent();

    // The dialogs come last, over a window that is already on screen.
    consolePointer->XbeginStartup (firstRun);
    return window;
}

void XreleaseConsoleSingletons()
{
    XdeleteConsoleDeviceDialogs();
    XdeleteConsoleDialogs();
    XComponentSelectionPanel::XdeleteInstance();
    XObjectPropertyPanel::XdeleteInstance();
    XDanteBase::XdeleteInstance();
}
