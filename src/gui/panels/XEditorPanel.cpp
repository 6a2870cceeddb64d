#include "XEditorPanel.h"

#include "XControlPanel.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XNamedContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/KavrelDeviceTypes.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    template <typename Key, typename Window>
    void xEditorPanelVisit (const juce::HashMap<Key, Window*>& windows, const std::function<void (XBaseTitleBarPanel&)>& call)
    {
        for (typename juce::HashMap<Key, Window*>::Iterator i (windows); i.next();)
            if (auto* window = i.getValue())
                call (*window);
    }

    /** Whether an editor within component (itself included) fed the side panels last. */
    bool xEditorPanelHoldsSidePanelFeeder (const juce::Component& component)
    {
        if (auto* editor = dynamic_cast<const XBaseEditor*> (&component))
            if (editor->xfedSidePanelsLast())
                return true;

        for (auto* child : component.getChildren())
            if (xEditorPanelHoldsSidePanelFeeder (*child))
                return true;

        return false;
    }
}

//==============================================================================
XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent)
    : XBaseTitleBarPanel (parent)
{
}

XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent, KavrelTitleBarTypes kind)
    : XBaseTitleBarPanel (parent, kind)
{
}

XEditorPanel::~XEditorPanel()
{
    if (editor != nullptr)
    {
        editor->XremoveEditorListener (this);
        editor->XremoveDisplayListener (this);
        editor->removeChangeListener (this);
    }

    for (decltype (childEditorWindows)::Iterator i (childEditorWindows); i.next();)
        delete i.getValue();

    childEditorWindows.clear();
    childEditorContainers.clear();

    // A control window's display shows its container: the window goes first.
    for (decltype (childControlWindows)::Iterator i (childControlWindows); i.next();)
        delete i.getValue();

    for (decltype (childControlContainers)::Iterator i (childControlContainers); i.next();)
        delete i.getValue();

    childControlWindows.clear();
    childControlContainers.clear();
    childControlDevices.clear();

    for (decltype (childPagedControlWindows)::Iterator i (childPagedControlWindows); i.next();)
        delete i.getValue();

    childPagedControlWindows.clear();
    childPagedControlDevices.clear();

    if (ownsEditor && editor != nullptr)
    {
        auto* owned = editor;
        editor = nullptr;
        delete owned;
    }
}

void XEditorPanel::xforEachChildWindow (const std::function<void (XBaseTitleBarPanel&)>& call) const
{
    xEditorPanelVisit (childEditorWindows, call);
    xEditorPanelVisit (childControlWindows, call);
    xEditorPanelVisit (childPagedControlWindows, call);
}

//==============================================================================
void XEditorPanel::XsetEditor (XBaseEditor* newEditor)
{
    auto* content = XgetContentComponent();

    if (newEditor == nullptr || content == nullptr)
        return;

    for (int i = content->getNumChildComponents(); --i >= 0;)
        content->removeChildComponent (i);

    newEditor->XinstantiateContainerGUIComponent();
    xenableEditor (newEditor);
}

void XEditorPanel::xenableEditor (XBaseEditor* newEditor)
{
    auto* content = XgetContentComponent();

    if (newEditor == nullptr || content == nullptr || newEditor == editor)
        return;

    if (editor != nullptr)
        XclearEditor();

    editor = newEditor;
    editor->XaddEditorListener (this);
    editor->XaddDisplayListener (this);
    editor->addChangeListener (this);
    editor->xupdatePropertyEditor (editor->editing);

    xshowZoomSlider (editor->zoomSlider);

    editor->setVisible (true);
    content->addAndMakeVisible (editor);

    if (editor->modelContainer != nullptr)
        editor->setBounds (0, 0, editor->modelContainer->containerWidth, editor->modelContainer->containerHeight);

    if (auto* panelEditor = dynamic_cast<XControlPanelEditor*> (editor))
        panelEditor->XcheckEditorPelmorSubscriptionState (true, XgetOperatingMode() == XGUI_MODE_OPERATE);
}

void XEditorPanel::XclearEditor()
{
    auto* content = XgetContentComponent();

    if (content == nullptr || editor == nullptr)
        return;

    if (editor->getParentComponent() == content)
        content->removeChildComponent (editor);

    if (auto* panelEditor = dynamic_cast<XControlPanelEditor*> (editor))
        panelEditor->XcheckEditorPelmorSubscriptionState (false, XgetOperatingMode() == XGUI_MODE_OPERATE);

    editor->xdeSelectAll();
    editor->XremoveEditorListener (this);
    editor->XremoveDisplayListener (this);
    editor->removeChangeListener (this);
    editor = nullptr;
}

bool XEditorPanel::XisAnyChildPanelMaximized() const
{
    bool any = false;
    xforEachChildWindow ([&any] (XBaseTitleBarPanel& window) { any = any || window.XisMaximized(); });
    return any;
}

//==============================================================================
void XEditorPanel::xcheckEditorSubscription (bool online)
{
    if (auto* panelEditor = dynamic_cast<XControlPanelEditor*> (editor))
        panelEditor->XcheckEditorPelmorSubscriptionState (XisVisibleInTree(), online);
}

void XEditorPanel::XshowPanel()
{
    XBaseTitleBarPanel::XshowPanel();
    xcheckEditorSubscription (XgetOperatingMode() == XGUI_MODE_OPERATE);
    XrecheckChildControlPanelVisibility();
}

void XEditorPanel::XhidePanel()
{
    XBaseTitleBarPanel::XhidePanel();
    xcheckEditorSubscription (XgetOperatingMode() == XGUI_MODE_OPERATE);
    XrecheckChildControlPanelVisibility();
}

void XEditorPanel::XrecheckChildControlPanelVisibility()
{
    xEditorPanelVisit (childEditorWindows, [] (XBaseTitleBarPanel& window)
    {
        static_cast<XEditorPanel&> (window).XrecheckChildControlPanelVisibility();
    });

    xEditorPanelVisit (childControlWindows, [] (XBaseTitleBarPanel& window)
    {
        if (auto* display = static_cast<XControlPanel&> (window).XgetDisplay())
            display->XcheckControlDisplayPelmorSubscriptionState (window.XisVisibleInTree(),
                                                                  window.XgetOperatingMode() == XGUI_MODE_OPERATE);
    });
}

//==============================================================================
void XEditorPanel::XtitleButtonActionHandler (int buttonId)
{
    switch (buttonId)
    {
        case TITLE_BUTTON_SAVE:
        {
            xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });

            // The owner saves the document; one still holding unsaved changes
            // afterwards was not saved, and the editor keeps its mark.
            auto* document = editor != nullptr ? dynamic_cast<XComponent*> (editor->modelContainer) : nullptr;

            if (editor != nullptr && (document == nullptr || ! document->modified))
                editor->XsetModifiedFlag (false);

            return;
        }

        case TITLE_BUTTON_MUTE:
        case TITLE_BUTTON_UNMUTE:
            if (XgetParentPanel() != nullptr)
                XLogger::Xlog (XLOG_ERROR, "XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:" + juce::String (buttonId));

            return;

        case TITLE_BUTTON_DEVICE_RESOURCE:
        {
            auto* schematic = dynamic_cast<XSchematicEditor*> (editor) != nullptr
                                  ? dynamic_cast<XSchematicContainer*> (editor->modelContainer) : nullptr;

            if (schematic == nullptr || schematic->systemModule == nullptr)
                return;

            auto* system = schematic->systemModule.get();
            auto* secondCore = schematic->secondCoreSystemModule.get();
            const auto id = (unsigned short) static_cast<XBaseObject*> (system)->componentID;
            XcallListenersLastFirst (editor->editorListeners, [&] (XEditorListener& l) { l.XeditSystemMIPsRequest (id, system, secondCore); });
            return;
        }

        default:
            XBaseTitleBarPanel::XtitleButtonActionHandler (buttonId);
            return;
    }
}

//==============================================================================
void XEditorPanel::XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId, XDeviceGenericParameterID* genericId)
{
    if (mode != XGUI_MODE_OPERATE)
        xcheckEditorSubscription (false);

    XBaseTitleBarPanel::XsetPanelOperatingMode (mode, deviceId, genericId);

    if (auto* bar = XgetTitleBar())
        bar->repaint();

    if (editor != nullptr)
    {
        if (dynamic_cast<XSchematicEditor*> (editor) != nullptr)
        {
            if (auto* bar = XgetTitleBar())
            {
                if (mode != XGUI_MODE_EDIT)
                    bar->XshowButton (TITLE_BUTTON_DEVICE_RESOURCE);
                else
                    bar->XhideButton (TITLE_BUTTON_DEVICE_RESOURCE);

                bar->resized();
            }
        }

        editor->XsetGUIContainerMode (mode);
        editor->XsetEditingState (mode == XGUI_MODE_EDIT);
    }

    if (mode == XGUI_MODE_OPERATE)
        xcheckEditorSubscription (true);

    // The sheet fills an operated window and ends at its edge when edited.
    if (editor != nullptr && XgetScrollWindow() != nullptr)
        xzoomContent (*editor, editor->modelContainer, XgetTitleBar() != nullptr ? (float) XgetTitleBar()->XgetSliderScale() : 1.0f);

    for (decltype (childEditorWindows)::Iterator i (childEditorWindows); i.next();)
    {
        auto* window = i.getValue();

        if (window == nullptr)
            continue;

        auto* shown = childEditorContainers[i.getKey()];
        long long id = 0;
        XDeviceGenericParameterID* generic = nullptr;

        if (auto* device = dynamic_cast<XBaseDevice*> (shown))
        {
            id = device->mappedDeviceID;
            generic = device->XgetGenericControlDeviceParameter();
        }
        else if (dynamic_cast<XControlSchematicContainer*> (shown) != nullptr && editor != nullptr && editor->project != nullptr)
        {
            if (auto* controller = editor->project->XgetProjectOptionComponentDevice (XPROJECT_OPTION_CONTROLLER))
                id = controller->mappedDeviceID;
        }

        window->XsetPanelOperatingMode (mode, id, generic);
    }

    for (decltype (childControlWindows)::Iterator i (childControlWindows); i.next();)
    {
        if (auto* window = i.getValue())
        {
            auto* device = childControlDevices[i.getKey()];
            window->XsetPanelOperatingMode (mode, device != nullptr ? device->mappedDeviceID : deviceId, genericId);
        }
    }

    for (decltype (childPagedControlWindows)::Iterator i (childPagedControlWindows); i.next();)
    {
        if (auto* window = i.getValue())
        {
            if (auto* device = childPagedControlDevices[i.getKey()])
                window->XsetPanelOperatingMode (mode, (long long) device->controlDeviceID, device->XgetGenericControlDeviceParameter());
            else
                window->XsetPanelOperatingMode (mode, deviceId, genericId);
        }
    }
}

//==============================================================================
void XEditorPanel::XsetPanelSelected (XBaseTitleBarPanel* selectedPanel)
{
    XsetSelectState (selectedPanel == this);
    xforEachChildWindow ([selectedPanel] (XBaseTitleBarPanel& window) { window.XsetPanelSelected (selectedPanel); });

    if (selectedPanel != this && editor != nullptr)
        editor->xdeSelectAll();
}

void XEditorPanel::XsetPanelComponentPresetHighlightState (unsigned short presetNumber)
{
    if (editor != nullptr)
        editor->XsetEditorComponentPresetHighlightState (presetNumber);

    const auto call = [presetNumber] (XBaseTitleBarPanel& window) { window.XsetPanelComponentPresetHighlightState (presetNumber); };
    xEditorPanelVisit (childEditorWindows, call);
    xEditorPanelVisit (childControlWindows, call);
}

void XEditorPanel::XsetPanelComponent3rdPartyControlConfigHighlightState()
{
    if (editor != nullptr)
        editor->XsetEditorComponent3rdPartyControlConfigHighlightState();

    const auto call = [] (XBaseTitleBarPanel& window) { window.XsetPanelComponent3rdPartyControlConfigHighlightState(); };
    xEditorPanelVisit (childEditorWindows, call);
    xEditorPanelVisit (childControlWindows, call);
}

void XEditorPanel::XsynchronizePanel3rdPartyControlDataFromNetwork()
{
    xforEachChildWindow ([] (XBaseTitleBarPanel& window) { window.XsynchronizePanel3rdPartyControlDataFromNetwork(); });
}

void XEditorPanel::XsetContentModified()
{
    if (editor == nullptr)
        return;

    if (auto* document = dynamic_cast<XNamedContainer*> (editor->modelContainer))
        document->XpropagateParentModifiedState (true);
}

void XEditorPanel::XsetContentZoomScale (float scale)
{
    if (editor != nullptr && XgetScrollWindow() != nullptr)
        xzoomContent (*editor, editor->modelContainer, scale);

    XBaseTitleBarPanel::XsetContentZoomScale (scale);
}

juce::Point<int> XEditorPanel::XgetWantedWindowSize (double scale) const
{
    const auto shown = editor != nullptr ? editor->XgetShownContentBounds() : juce::Rectangle<int>();
    int w = juce::roundToInt (shown.getRight() * scale) + contentLeftInset + 4;
    int h = juce::roundToInt (shown.getBottom() * scale) + contentTopInset + XgetTitleBarHeight (XgetTitleBarKind()) + 2;

    // A sheet larger than what is shown of it scrolls, and so does a window
    // cut to the room its parent offers (once it has one): the bars take
    // room beside and below the content.
    if (editor != nullptr && editor->modelContainer != nullptr && XgetScrollWindow() != nullptr && ! shown.isEmpty())
    {
        const int bar = XgetScrollWindow()->getScrollBarThickness();
        const auto room = XgetMaximumSize();
        const bool sideways = shown.getRight() < editor->modelContainer->containerWidth || (room.x > 0 && w > room.x);
        const bool down = shown.getBottom() < editor->modelContainer->containerHeight || (room.y > 0 && h > room.y);

        if (sideways)
            h += bar;

        if (down)
            w += bar;
    }

    return { w, h };
}

void XEditorPanel::resized()
{
    const auto factor = XgetTitleBar() != nullptr ? (float) XgetTitleBar()->XgetSliderScale() : 1.0f;

    XBaseTitleBarPanel::resized();

    if (editor != nullptr && XgetScrollWindow() != nullptr)
        xzoomContent (*editor, editor->modelContainer, factor);

    const bool retile = tileMode;
    xforEachChildWindow ([retile] (XBaseTitleBarPanel& window)
    {
        window.XupdateMaximumPanelSize();

        if (retile)
            window.XrepositionTilePanel();
    });
}

//==============================================================================
void XEditorPanel::XpanelCloseHandler (juce::Component* panel)
{
    auto* window = dynamic_cast<XBaseTitleBarPanel*> (panel);

    if (window == nullptr)
        return;

    window->XhidePanel();

    if (openChildWindowCount > 0)
        --openChildWindowCount;

    // A closed window is hidden, not deleted: the library and the sheet would
    // go on showing its editor until the one now in front was clicked.
    if (editor != nullptr && xEditorPanelHoldsSidePanelFeeder (*window))
        editor->xupdatePropertyEditor (editor->editing);
}

void XEditorPanel::XfeedSidePanels()
{
    auto* feeder = XBaseEditor::XgetLastSidePanelFeederWithin (*this);

    if (feeder == nullptr)
        feeder = editor;

    if (feeder != nullptr)
        feeder->xupdatePropertyEditor (feeder->editing);
}

void XEditorPanel::visibilityChanged()
{
    XBaseTitleBarPanel::visibilityChanged();

    if (isVisible())
        XfeedSidePanels();
}

void XEditorPanel::XtitleSelectedHandler()
{
    XBaseTitleBarPanel::XtitleSelectedHandler();
    XfeedSidePanels();
}

void XEditorPanel::XpanelSelectedRequestHandler (juce::Component* panel)
{
    xcallPanelListeners ([panel] (XPanelListener& l) { l.XpanelSelectedRequestHandler (panel); });
}

void XEditorPanel::XpanelPresetModifiedRequestHandler (unsigned short presetNumber)
{
    xcallPanelListeners ([presetNumber] (XPanelListener& l) { l.XpanelPresetModifiedRequestHandler (presetNumber); });
}

void XEditorPanel::XpageChangeRequestHandler (const juce::String& pageName)
{
    // The mic-pre page asks the schematic editor for its preamplifier window,
    // which it opens through XeditDSPMicPreParameterRequest.
    if (pageName != "Kavrel_MicPrePanel")
        return;

    if (auto* schematic = dynamic_cast<XSchematicEditor*> (editor))
        schematic->XeditMicPreParameters();
}
