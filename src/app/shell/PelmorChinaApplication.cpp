#include "PelmorChinaApplication.h"

#include <gui/modal/XPlatformFileChooser.h>
#include <gui/text/XTextTables.h>

#include <cstdio>

PelmorChinaApplication::PelmorChinaApplication()
{
    environment.interfaces = &interfaces;
    environment.helpOpener = &helpOpener;
    environment.requestQuit = [this] { systemRequestedQuit(); };
    environment.chooseFile = &XPlatformFileChooser::XchooseFileToOpen;
    environment.chooseSaveFile = &XPlatformFileChooser::XchooseFileToSave;
    environment.chooseFolder = &XPlatformFileChooser::XchooseFolder;
}

PelmorChinaApplication::~PelmorChinaApplication()
{
    mainWindow.reset();
    managers.reset();

    if (textTables.joinable())
        textTables.join();
}

void PelmorChinaApplication::initialise (const juce::String& commandLine)
{
    // A project handed over by the system (an opened file) comes as the one
    // argument; options are not ours to read.
    const auto arguments = juce::StringArray::fromTokens (commandLine, true);

    if (arguments.size() == 1 && ! arguments[0].unquoted().startsWithChar ('-'))
        environment.startProjectFile = arguments[0].unquoted();

    // Without a display JUCE lists no screen, and the first window placed
    // would read the primary screen through a null pointer.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fputs ("KavrelDesigner: there is no display to show the window on (is DISPLAY set?)\n", stderr);
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Thousands of texts are converted before the first is needed, which is
    // after the window is on screen; a lookup meanwhile waits for its table.
    textTables = std::thread ([] { XTextTables::XbuildTables(); });

    managers = std::make_unique<XConsoleManagers>();
    mainWindow = XcreateConsoleApplication (environment);

    // For unattended checks only: KAVREL_SNAPSHOT_FILE names a PNG file that
    // receives a picture of the main window shortly after start, and the
    // application then quits.
    const auto snapshot = juce::SystemStats::getEnvironmentVariable ("KAVREL_SNAPSHOT_FILE", {});

    if (snapshot.isNotEmpty())
        juce::Timer::callAfterDelay (3000, [this, snapshot] { xwriteSnapshotAndQuit (juce::File (snapshot)); });
}

void PelmorChinaApplication::xwriteSnapshotAndQuit (const juce::File& target)
{
    if (mainWindow != nullptr)
    {
        auto image = mainWindow->createComponentSnapshot (mainWindow->getLocalBounds());
        juce::FileOutputStream stream (target);

        if (stream.openedOk())
        {
            stream.setPosition (0);
            stream.truncate();
            juce::PNGImageFormat().writeImageToStream (image, stream);
        }
    }

    if (mainWindow != nullptr)
        mainWindow->quitRequested = true;

    quit();
}

void PelmorChinaApplication::shutdown()
{
    if (textTables.joinable())
        textTables.join();

    mainWindow.reset();
    XreleaseConsoleSingletons();

    // After the Console's shut-down stopped the services and the window's
    // views left the managers' listener lists.
    managers.reset();
}

void PelmorChinaApplication::systemRequestedQuit()
{
    if (mainWindow == nullptr || mainWindow->XhandleQuitRequest())
        quit();
}
