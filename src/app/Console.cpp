/*
 * Runs the main component: lays out its view buttons and panels, switches between the network,
 * Dante and project views, and dismantles the lot on exit. A click arrives in buttonClicked, which
 * picks one of the view methods; these set currentView and change which panels are visible, while
 * resized places the panels whether or not they show. Buttons and panels may be null, so the
 * layout and view code tests them before use. The destructor depends on its order: callbacks stop
 * first, then the side panels are detached, the settings saved and the look-and-feel objects
 * released.
 */
#include "Console.h"

#include "XConsoleTexts.h"

#include <base/XBaseObject.h>
#include <base/XLogger.h>
#include <base/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <gui/XLookAndFeel.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <proxy/XOstrevinPhysicalDevice.h>
#include <proxy/XOstrevinDeviceProxy.h>

using namespace XConsoleTexts;

// One checker serves every Console, as it is static and outlives them; the destructor therefore
// has to stop its thread and take this object off its listeners.
XVersionChecker Console::C_versionChecker;

Console::Console (const XConsoleEnvironment& env) : environment (env)
{
    // Made here, on the message thread, so other threads only ever copy it.
    selfPointer = this;
    // setSize calls resized() at once, before any button or panel has been made; the null tests
    // there let this first pass go through with nothing to place.
    setSize (800, 600);
}

Console::~Console()
{
    // The timer goes first so that no tick arrives while the members it may use are being taken
    // apart.
    stopTimer();
    XModalDialog::C_callbackListener.remove (this);

    // Nothing may call back into a Console that is going: the threads first,
    // then every list the start-up put it on.
    C_versionChecker.stopThread (10000);
    // The listener comes off only after the thread has been given up to ten seconds to end; the
    // same order holds for urlLoader below.
    C_versionChecker.XremoveListener (this);
    urlLoader.stopThread (10000);
    urlLoader.XremoveDownloadListener (this);

    if (auto* dante = XDanteBase::XgetExistingInstance())
        dante->XremoveSystemErrorListener (this);

    // Both side panels are plain pointers, unlike the editors: they are detached from this
    // component here but not deleted.
    if (componentSelectionPanel != nullptr)
    {
        componentSelectionPanel->XremoveResizeListener (this);
        removeChildComponent (componentSelectionPanel);
    }

    if (propertyPanel != nullptr)
    {
        propertyPanel->XremoveResizeListener (this);
        removeChildComponent (propertyPanel);
    }

    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();

    auto& settings = XSystemSetting::C_Singleton;
    // Saving comes before the resets, while the settings still hold their device and look-and-feel
    // objects.
    settings.XsaveSystemXML();
    settings.systemDevice.reset();

    // The look-and-feel objects are deleted here, so no component may still
    // use them as the default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    settings.lookAndFeel.reset();
    settings.glivenLookAndFeel.reset();
    settings.glivenSmallLabelLookAndFeel.reset();
    settings.glivenMediumLabelLookAndFeel.reset();
    settings.glivenLargeLabelLookAndFeel.reset();

    // The buttons are members and are destroyed only after this body ends, so they still exist
    // here and can drop their pointer to this object.
    for (auto* button : { networkViewButton.get(), projectViewButton.get(), danteViewButton.get(), stopCaptureButton.get() })
        if (button != nullptr)
            button->removeListener (this);
}

//==============================================================================
void Console::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffe6e6e6));
}

// The top buttons are placed from the right edge inwards, x being the left edge of the last one
// placed. At width 800 Dante starts at 719, network at 639 and project at 559; the project label
// runs from 339 to 539, leaving a gap of 20. With no Dante button x stays at 799, so network moves
// right to 719.
void Console::resized()
{
    const int w = getWidth(), h = getHeight();
    int x = w - 1;

    if (danteViewButton != nullptr)
    {
        danteViewButton->setBounds (w - 81, 1, 80, 22);
        x = w - 81;
    }

    if (networkViewButton != nullptr)
    {
        x -= 80;
        networkViewButton->setBounds (x, 1, 80, 22);
    }

    if (projectViewButton != nullptr)
    {
        x -= 80;
        projectViewButton->setBounds (x, 1, 80, 22);
    }

    if (projectInfoLabel != nullptr)
        projectInfoLabel->setBounds (x - 220, 1, 200, 22);

    if (stopCaptureButton != nullptr)
        stopCaptureButton->setBounds ((w - 150) / 2, 1, 150, 22);

    if (networkViewPanel != nullptr)
        networkViewPanel->setBounds (0, 0, w, h);

    if (danteViewPanel != nullptr)
        danteViewPanel->setBounds (0, 0, w, h);

    // A collapsed side panel keeps a strip 20 wide; the editors take what is left between the two,
    // so at width 800 with both collapsed they get 760.
    const int left = leftPanelCollapsed ? 20 : leftPanelWidth;
    const int right = rightPanelCollapsed ? 20 : rightPanelWidth;

    if (componentSelectionPanel != nullptr)
        componentSelectionPanel->setBounds (0, 0, left, h);

    if (propertyPanel != nullptr)
        propertyPanel->setBounds (w - right, 0, right, h);

    for (auto* editor : { projectEditorPanel.get(), luaDriverEditorPanel.get() })
        if (editor != nullptr)
            editor->setBounds (left, 0, w - left - right, h);

    if (startupLabel != nullptr)
        startupLabel->setBounds (0, 0, w, h);

    if (shutdownLabel != nullptr)
        shutdownLabel->setBounds (0, 0, w, h);
}

void Console::buttonClicked (juce::Button* button)
{
    if (button == networkViewButton.get())
        xnetworkViewSelected();
    else if (button == projectViewButton.get())
        xprojectViewSelected();
    else if (button == danteViewButton.get())
        xdanteViewSelected();
    else if (button == stopCaptureButton.get())
    {
        stopCaptureButton->setVisible (false);
        XLogger::XnetworkCaptureStop();
    }

    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        juce::Component::unfocusAllComponents();
}

//==============================================================================
void Console::xsetViewButtonColours (juce::TextButton* button, juce::Colour background, juce::Colour text)
{
    // Callers pass the raw pointer unchecked, so a button that was never made is skipped here.
    if (button == nullptr)
        return;

    button->setColour (juce::TextButton::buttonColourId, background);
    button->setColour (juce::TextButton::buttonOnColourId, background);
    button->setColour (juce::TextButton::textColourOffId, text);
    button->setColour (juce::TextButton::textColourOnId, text);
}

// Also the view to fall back on: it needs no project, and a refused new project returns to it.
void Console::xnetworkViewSelected()
{
    currentView = XVIEW_NETWORK;

    for (auto* hidden : std::initializer_list<juce::Component*> { danteViewPanel.get(), projectEditorPanel.get(),
                                                                 luaDriverEditorPanel.get(), componentSelectionPanel,
                                                                 propertyPanel })
        if (hidden != nullptr)
            hidden->setVisible (false);

    if (networkViewPanel != nullptr)
        networkViewPanel->setVisible (true);

    if (networkViewButton != nullptr)
        networkViewButton->setVisible (true);

    // The view being shown is drawn in the darker colours.
    xsetViewButtonColours (networkViewButton.get(), juce::Colours::grey, juce::Colours::black);
    xsetViewButtonColours (danteViewButton.get(), juce::Colours::lightgrey, juce::Colours::darkgrey);
    xsetViewButtonColours (projectViewButton.get(), juce::Colours::lightgrey, juce::Colours::darkgrey);

    // The library's device tree is rebuilt with the component library; until
    // that exists, a pending rebuild has nothing to rebuild.
    deviceTreeRebuildPending = false;
}

void Console::xdanteViewSelected()
{
    currentView = XVIEW_DANTE;

    for (auto* hidden : std::initializer_list<juce::Component*> { networkViewPanel.get(), projectEditorPanel.get(),
                                                                 luaDriverEditorPanel.get(), componentSelectionPanel,
                                                                 propertyPanel })
        if (hidden != nullptr)
            hidden->setVisible (false);

    if (danteViewPanel != nullptr)
        danteViewPanel->setVisible (true);

    xsetViewButtonColours (danteViewButton.get(), juce::Colours::grey, juce::Colours::black);
    xsetViewButtonColours (networkViewButton.get(), juce::Colours::lightgrey, juce::Colours::darkgrey);
    xsetViewButtonColours (projectViewButton.get(), juce::Colours::lightgrey, juce::Colours::darkgrey);
}

void Console::xprojectViewSelected()
{
    // Without both a project and its editor the method leaves before touching currentView, so the
    // view on screen stays as it was.
    if (project == nullptr || projectEditorPanel == nullptr)
        return;

    currentView = XVIEW_PROJECT;

    for (auto* hidden : std::initializer_list<juce::Component*> { networkViewPanel.get(), danteViewPanel.get() })
        if (hidden != nullptr)
            hidden->setVisible (false);

    for (auto* shown : std::initializer_list<juce::Component*> { projectEditorPanel.get(), componentSelectionPanel, propertyPanel })
        if (shown != nullptr)
            shown->setVisible (true);
}

void Console::xnewProject()
{
    // The project model is not part of this build: the factory refuses the
    // project container, so no project can be created and the network view
    // stays in front.
    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (130001, nullptr, nullptr));

    if (created == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: the project container cannot be created in this build");
        xnetworkViewSelected();
        return;
    }

    // Reached only if the factory did give an object; created deletes it when the method returns.
    XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: no project editor in this build; project discarded");
    xnetworkViewSelected();
}

void Console::xopenProject()
{
    XLogger::Xlog (XLOG_ERROR, "Console->xopenProject: projects cannot be opened in this build");
}

void Console::xopenProject (const juce::String& path)
{
    XLogger::Xlog (XLOG_ERROR, "Console->xopenProject: projects cannot be opened in this build: " + path);
}

bool Console::XcheckAndPrepareToExitApplication()
{
    // No project and no Lua driver can be open in this build, so nothing can
    // be online or unsaved.
    shutdownLabel = std::make_unique<juce::Label> ("Shutdown", juce::String());
    shutdownLabel->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.5f));
    shutdownLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    shutdownLabel->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeHuge)));
    shutdownLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*shutdownLabel);
    // Adding a child does not size it, so the label is placed by hand; resized() then keeps it
    // covering the window if the size changes.
    shutdownLabel->setBounds (getLocalBounds());
    return true;
}
