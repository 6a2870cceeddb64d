/*
 * Runs the panel around the project editor: it turns title bar clicks and preset choices into
 * actions on the project, and keeps the title bar in step with the project and the child windows.
 * XsetEditor ties the panel to a project by registering it as a listener, and xleaveProject undoes
 * that through followedProject, so a change of editor must pass through both. onlineFlag decides
 * whether a preset choice goes to the design or to the online device. tileMode and the number of
 * open child windows decide which tile button shows.
 */
#include "XProjectEditorPanel.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>

XProjectEditorPanel::XProjectEditorPanel()
    : XEditorPanel (nullptr, TITLE_BAR_PROJECT)
{
    // The main controller owns the project editor.
    ownsEditor = false;

    auto& bar = XgetProjectTitleBar();
    // The bar starts offline with the close button; save is added once XsetEditor brings an
    // editor.
    bar.XshowButton (TITLE_BUTTON_CLOSE);
    bar.XsetOnlineState (false);
    bar.XsetTitleBarColour (XGUIConstant::C_editorProjectTitleBarColour);
    bar.repaint();

    preparationLabel.setText (XLabelText::XgetText (XLABEL_PREPARING_TO_GO_ONLINE_WITH_HARDWARE),
                              juce::dontSendNotification);
    preparationLabel.setColour (juce::Label::backgroundColourId, XGUIConstant::C_projectGoingOnlineColour);
    preparationLabel.setColour (juce::Label::textColourId, XGUIConstant::C_projectGoingOnlineTextColour);
    preparationLabel.setJustificationType (juce::Justification::centred);
    preparationLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));

    // The bar keeps a reference to progressValue and reads it as it repaints, so the value must
    // outlive the bar.
    progressBar = std::make_unique<juce::ProgressBar> (progressValue);
    progressBar->setPercentageDisplay (true);

    // monitoring and monitoredDevices belong together and are changed under this lock, here and in
    // the destructor.
    const std::lock_guard<std::recursive_mutex> lock (monitorLock);
    monitoring = false;
    monitoredDevices.clear();
}

XProjectEditorPanel::~XProjectEditorPanel()
{
    // Stopped first, so that no timer callback meets a panel that is partly taken down.
    stopTimer();

    // The dialog outlives the panel; it must not keep the record.
    if (auto* screen = XConsoleGoOnlineDialog::C_onlineScreen)
        screen->XdetachRecord (&record);

    XModalDialog::C_callbackListener.remove (this);

    {
        // Held just for this block. The panel leaves each device's listener list before the list
        // is emptied, since afterwards there is no way left here to reach the devices.
        const std::lock_guard<std::recursive_mutex> lock (monitorLock);

        for (auto* device : monitoredDevices)
            device->XremoveStatusListener (this);

        monitoredDevices.clear();
        monitoring = false;
    }

    // Unregisters from the project before the editor goes, so that neither the project nor its
    // presets can call a deleted panel.
    xleaveProject();
    xremovePreparationDisplay();
    progressBar.reset();
    XclearEditor();
}

//==============================================================================
XProjectTitleBar& XProjectEditorPanel::XgetProjectTitleBar() const
{
    // The base builds a project title bar for this kind, always.
    return *static_cast<XProjectTitleBar*> (XgetTitleBar());
}

// Gives null unless the editor is a project editor and its model is a project. A missing editor is
// covered too, because dynamic_cast of null gives null. Callers must test the result.
XProjectContainer* XProjectEditorPanel::XgetProjectContainer() const
{
    if (dynamic_cast<XProjectEditor*> (editor) == nullptr)
        return nullptr;

    return dynamic_cast<XProjectContainer*> (editor->modelContainer);
}

bool XProjectEditorPanel::XhasPanelListener (XPanelListener* listener) const
{
    bool found = false;
    // The walk over the listeners is not const, hence the cast; the callback compares addresses
    // and changes nothing. The walk cannot stop early, so found keeps an earlier match.
    const_cast<XProjectEditorPanel*> (this)->xcallPanelListeners ([&found, listener] (XPanelListener& l)
    {
        found = found || &l == listener;
    });
    return found;
}

void XProjectEditorPanel::XsetPanelName (const juce::String& name)
{
    panelName = name;
    XBaseTitleBarPanel::XsetPanelName (name);
}

void XProjectEditorPanel::XshowSaveButton()
{
    saveButtonShown = true;
    XgetProjectTitleBar().XshowButton (TITLE_BUTTON_SAVE);
}

void XProjectEditorPanel::XhideSaveButton()
{
    saveButtonShown = false;
    XgetProjectTitleBar().XhideButton (TITLE_BUTTON_SAVE);
}

void XProjectEditorPanel::XsetContentModified()
{
    if (auto* project = XgetProjectContainer())
        project->XpropagateParentModifiedState (true);
}

//==============================================================================
void XProjectEditorPanel::xleaveProject()
{
    // A null followedProject means the panel is registered nowhere, so calling this twice does no
    // harm.
    if (followedProject == nullptr)
        return;

    followedProject->XremoveProject3rdPartyConfigListener (this);

    if (followedProject->presetContainer != nullptr)
        followedProject->presetContainer->XremovePresetListener (this);

    followedProject = nullptr;
}

// Swaps the editor and moves the listener registrations with it. The old project is left first,
// whatever comes next; a null editor then just clears the panel.
void XProjectEditorPanel::XsetEditor (XBaseEditor* newEditor)
{
    xleaveProject();

    if (newEditor == nullptr)
    {
        XclearEditor();
        return;
    }

    // Must come before XgetProjectContainer below, which looks the project up through the current
    // editor.
    XEditorPanel::XsetEditor (newEditor);
    newEditor->XsetEditingState (XgetOperatingMode() == XGUI_MODE_EDIT);
    XshowSaveButton();
    XgetProjectTitleBar().resized();

    // Other kinds of editor get the editing state and the save button, but have no project to
    // follow.
    if (dynamic_cast<XProjectEditor*> (newEditor) == nullptr)
        return;

    if (auto* project = XgetProjectContainer(); project != nullptr && project->presetContainer != nullptr)
    {
        // Remembered so that xleaveProject unregisters from this very project, even when the
        // editor has changed by then.
        followedProject = project;
        project->XaddProject3rdPartyConfigListener (this);
        project->presetContainer->XaddPresetListener (this);
        // Called by hand to fill the preset list now; the listener just added hears of later
        // changes only.
        XpresetModified (project->presetContainer.get());
        // Brings the stored number into 0 to 200: 12 stays 12, while 65535 becomes 200.
        newEditor->XsetEditorComponentPresetHighlightState (
            (unsigned short) juce::jmin<int> (project->presetContainer->lastOfflinePreset, 200));
    }

    newEditor->XsetEditorComponent3rdPartyControlConfigHighlightState();
}

void XProjectEditorPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The change comes some messages after it was made: a project saved since
    // (the way back from online saves what it read at once) has nothing to save.
    if (auto* project = XgetProjectContainer(); project != nullptr && ! project->modified)
        return;

    XgetProjectTitleBar().XshowButton (TITLE_BUTTON_SAVE);
    XgetProjectTitleBar().resized();
}

void XProjectEditorPanel::resized()
{
    const int w = getWidth(), h = getHeight();

    if (auto* project = XgetProjectContainer())
    {
        // The minimum size can grow here but not shrink. A panel 800 wide raises the minimum width
        // to at least 796; narrowing it to 600 afterwards leaves that as it is. Both values must
        // be set before the container is resized from them.
        project->minimumWidth = juce::jmax (project->minimumWidth, w - 4);
        project->minimumHeight = juce::jmax (project->minimumHeight, h - 32);
        project->XresizeDocumentContainerBasedOnChild();
    }

    // The child windows keep to the panel's new room; tiled ones fill it again.
    XEditorPanel::resized();

    // The label starts 33 pixels down. A panel only 20 high would give a height of -13, which jmax
    // turns into 0.
    preparationLabel.setBounds (0, 33, w, juce::jmax (0, h - 33));

    if (progressBar != nullptr)
        progressBar->setBounds (2, 30, juce::jmax (0, w - 4), 15);
}

//==============================================================================
void XProjectEditorPanel::XtitleButtonActionHandler (int buttonId)
{
    // Tiling is done at once, save and close are put off to the message loop, and the online
    // button leaves the switch for the checks below it.
    switch (buttonId)
    {
        case TITLE_BUTTON_TILE:
            xtile();
            return;

        case TITLE_BUTTON_TILE_RESUME:
            xuntile();
            return;

        case TITLE_BUTTON_ONLINE:
            break;

        case TITLE_BUTTON_SAVE:
        case TITLE_BUTTON_CLOSE:
            xhandOnTitleButton (buttonId);
            return;

        default:
            XEditorPanel::XtitleButtonActionHandler (buttonId);
            return;
    }

    // The toggle means nothing while the panel prepares or the dialog is open:
    // the way back is the dialog's Cancel.
    if (onlineFlag && ! onlineReady && ! XisMonitoring())
        return;

    // Offline, the button starts going online. Online without monitoring, it goes back without
    // asking. While monitoring, the user must confirm first, and a No leaves everything as it is.
    if (! onlineFlag)
    {
        xgoOnline (true, true);
    }
    else if (! XisMonitoring())
    {
        xgoOnline (false, true);
    }
    else if (XMessageBox::XshowYesNoMessage (XLiteral::XgetText (XLITERAL_YOU_ARE_TRYING_TO_SWITCH_BACK)))
    {
        xgoOnline (false, true);
    }
}

// Called by the title bar from inside its button's click. A close may delete
// this panel and its title bar, so the request is handed on from the message
// loop, after the click has returned.
void XProjectEditorPanel::xhandOnTitleButton (int button)
{
    // Becomes null if the panel is deleted before the message arrives, and the request is then
    // dropped.
    juce::Component::SafePointer<XProjectEditorPanel> self (this);

    juce::MessageManager::callAsync ([self, button]
    {
        // The base version is named on purpose: a plain call would reach this class's override,
        // which would post the same button again without end.
        if (self != nullptr)
            self->XEditorPanel::XtitleButtonActionHandler (button);
    });
}

// Item ids are one above the preset index, as id 0 means no selection in a JUCE combo box. Id 1 is
// preset 0, id 200 is preset 199, id 201 gives index 200 for no preset, and id 202 is refused.
void XProjectEditorPanel::XtitleComboBoxActionHandler (int itemId)
{
    if (itemId <= 0)
        return;

    const auto index = (unsigned short) (itemId - 1);

    if (index > 200)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectEditorPanel::XtitleComboBoxActionHandler: Invalid presetID :" + juce::String (index));
        return;
    }

    auto* project = XgetProjectContainer();

    if (project == nullptr || project->presetContainer == nullptr)
        return;

    auto& presets = *project->presetContainer;

    // Index 200 has nothing to activate and skips this call. A failed activation returns before
    // the stored numbers and the highlight are touched.
    if (index < 200 && ! XProjectEditor::XprojectActivatePreset (project, onlineFlag, index))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (onlineFlag ? XLITERAL_ERROR_APPLYING_PRESET_TO_ONLINE_DEVICE
                                                                         : XLITERAL_ERROR_APPLYING_PRESET_TO_PROJECT_DESIGN));
        return;
    }

    // Any number from 200 up means no preset.
    const auto storedOffline = (unsigned short) juce::jmin<int> (presets.lastOfflinePreset, 200);

    if (onlineFlag)
    {
        // An online choice is kept apart from the design's own and does not mark the project as
        // modified.
        presets.lastOnlinePreset = index;
    }
    else if (storedOffline != index)
    {
        // Reached only for a real change. With 65535 stored, choosing no preset compares 200 with
        // 200, so the project stays unmodified.
        presets.lastOfflinePreset = index;
        presets.XpropagateParentModifiedState (true);
    }

    XsetPanelComponentPresetHighlightState (index);

    // Choosing no preset is silent.
    if (index < 200)
        XMessageBox::XshowInfoMessage (XLiteral::XgetText (onlineFlag ? XLITERAL_SUCCESSFULLY_APPLIED_PRESET_TO_ONLINE_DEVICE
                                                                       : XLITERAL_SUCCESSFULLY_APPLIED_PRESET_TO_DESIGN));
}

void XProjectEditorPanel::XpresetModified (XBaseObject* container)
{
    auto* project = XgetProjectContainer();

    // Ignores any container other than the current project's own presets.
    if (project == nullptr || project->presetContainer == nullptr || container != project->presetContainer.get())
        return;

    auto& presets = *project->presetContainer;
    juce::String* names[XProjectTitleBar::C_presetSlotCount] {};

    // The title bar only reads the names.
    for (int i = 0; i < XProjectTitleBar::C_presetSlotCount; ++i)
        names[i] = const_cast<juce::String*> (presets.XgetPresetNameEntry ((uint16_t) i));

    XgetProjectTitleBar().XsetPresetItems (names, (unsigned short) juce::jmin<int> (presets.lastOfflinePreset, 200));
}

void XProjectEditorPanel::X3rdPartyConfigModified()
{
    XsetPanelComponent3rdPartyControlConfigHighlightState();
}

//==============================================================================
void XProjectEditorPanel::XpanelCloseHandler (juce::Component* component)
{
    // The base goes first, because the tile buttons depend on the windows that remain afterwards.
    // The edit requests below keep the same order.
    XEditorPanel::XpanelCloseHandler (component);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer* container, int flag)
{
    XEditorPanel::XeditContainerRequest (id, kind, container, flag);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent* module)
{
    XEditorPanel::XeditDSPParameterRequest (id, module);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent* module)
{
    XEditorPanel::XeditAWDSPParameterRequest (id, module);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditDSPMicPreParameterRequest (unsigned short id, juce::String& name, XDSPModuleComponent* card,
                                                          XDSPModuleComponent* first, XDSPModuleComponent* second)
{
    XEditorPanel::XeditDSPMicPreParameterRequest (id, name, card, first, second);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent* module)
{
    XEditorPanel::XeditCTLParameterRequest (id, module);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice* device)
{
    XEditorPanel::XeditDeviceControlContainerRequest (id, device);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice* device, juce::String& name,
                                                                XDSPModuleComponent* module)
{
    XEditorPanel::XeditSimpleDSPDeviceParameterRequest (id, device, name, module);
    XrefreshTileButtons();
}

void XProjectEditorPanel::XrefreshTileButtons()
{
    auto& bar = XgetProjectTitleBar();

    // In tile mode the windows are not counted, so the way back stays on offer however many
    // remain.
    if (tileMode)
    {
        bar.XshowButton (TITLE_BUTTON_TILE_RESUME);
        return;
    }

    // Showing one of the pair hides the other; hiding tile hides both.
    const int open = (int) xvisibleChildWindows (false).size();

    // Tiling is offered for two to four untiled windows: one or five hide the button, and so does
    // a maximized child.
    if (open >= 2 && open <= 4 && ! XisAnyChildPanelMaximized())
        bar.XshowButton (TITLE_BUTTON_TILE);
    else
    {
        bar.XhideButton (TITLE_BUTTON_TILE);
        bar.XhideButton (TITLE_BUTTON_TILE_RESUME);
    }
}

juce::Array<XBaseTitleBarPanel*> XProjectEditorPanel::xvisibleChildWindows (bool tiledOnes) const
{
    juce::Array<XBaseTitleBarPanel*> found;

    xforEachChildWindow ([&] (XBaseTitleBarPanel& panel)
    {
        // isParentOf leaves out windows that are not inside this panel at the moment.
        if (panel.XisTiled() == tiledOnes && panel.isVisible() && ! panel.XisHidden() && isParentOf (&panel))
            found.add (&panel);
    });

    return found;
}

void XProjectEditorPanel::xtile()
{
    if (tileMode)
        return;

    tileMode = true;

    auto windows = xvisibleChildWindows (false);

    // By the normal top edge, then the left edge; equal ones keep their order.
    std::stable_sort (windows.begin(), windows.end(), [] (XBaseTitleBarPanel* a, XBaseTitleBarPanel* b)
    {
        // Compares tops first. Windows at (5, 40), (300, 10) and (0, 40), given as left and top,
        // are ordered (300, 10), (0, 40), (5, 40).
        const auto ra = a->XgetNormalBounds(), rb = b->XgetNormalBounds();
        return ra.getY() != rb.getY() ? ra.getY() < rb.getY() : ra.getX() < rb.getX();
    });

    // The windows that are open now, not the ones ever opened.
    const int count = windows.size();

    // Positions count from 1: three windows are given 1, 2 and 3, each with the total of 3.
    for (int p = 0; p < count; ++p)
        windows.getUnchecked (p)->XtilePanel (count, p + 1);

    XrefreshTileButtons();
}

void XProjectEditorPanel::xuntile()
{
    if (! tileMode)
        return;

    tileMode = false;

    // The loop runs over a separate array, so windows may lose their tiled state without
    // disturbing it.
    for (auto* window : xvisibleChildWindows (true))
        window->XresumeTilePanel();

    // Comes after tileMode is cleared and the windows are resumed, since it reads the flag and
    // counts untiled windows.
    XrefreshTileButtons();
}
