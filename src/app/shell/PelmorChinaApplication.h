#pragma once

#include "ConsoleWindow.h"
#include "XHelpDocumentOpener.h"
#include <app/console/XConsoleManagers.h>
#include <app/network/XNetworkInterfaceProvider.h>

#include <thread>

//==============================================================================
/**
    The application object: builds the device services and managers and then
    the main window at start, and deletes them in the reverse order at the
    end. Several instances may run side by side.
*/
class PelmorChinaApplication : public juce::JUCEApplication
{
public:
    PelmorChinaApplication();
    ~PelmorChinaApplication() override;

    const juce::String getApplicationName() override       { return "KavrelDesignerChina"; }
    const juce::String getApplicationVersion() override    { return "4.9.0.1"; }
    bool moreThanOneInstanceAllowed() override             { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    std::unique_ptr<ConsoleWindow> mainWindow;

private:
    void xwriteSnapshotAndQuit (const juce::File& target);

    XSystemNetworkInterfaceProvider interfaces;
    XDesktopHelpDocumentOpener helpOpener;
    XConsoleEnvironment environment;
    std::unique_ptr<XConsoleManagers> managers;   ///< from before the window until after it
    std::thread textTables;     ///< converts the text tables while the window comes up
};
