/*
 * Shows one control display in a child window, or switches between several pages of a device. The
 * single-page window deletes each display it lets go of, while the multi-page window keeps its
 * pages in an array and turns that deletion off, so both can use the same XsetDisplay. Mode and
 * device are passed down to the displays, and the live-value subscription is worked out again on
 * show, hide and mode change. For mode, zoom, selection and size, the multi-page overrides call
 * the base for the shown page and then walk all pages, so hidden ones keep up.
 */
#include "XControlPanel.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>

namespace
{
    /** Calls call (view, control) for every control view of display; control
        is null for a view whose model is not a control. */
    template <typename Call>
    void xControlPanelForEachControlView (XControlDisplay& display, Call&& call)
    {
        // The list is walked in place, so call must not add or remove views of this display.
        // Children that are not control views are skipped.
        for (auto* child : display.children)
            if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
                call (*view, dynamic_cast<XControlBaseComponent*> (view->model));
    }

    /** Whether a control reads its remote value periodically by itself. */
    bool xControlPanelReadsPeriodically (const XControlBaseComponent& control)
    {
        // Only the first parameter ID counts, and its class has to fit the control kind: kind 2
        // needs a third-party ID, kind 3 a generic one. A kind 2 control whose first ID has
        // another class ends at false.
        auto* first = control.parameterIDs.getFirst();

        if (control.controlKind == 2)
            if (auto* id = dynamic_cast<XDSP3rdPartyParameterID*> (first))
                return id->periodicRead;

        if (control.controlKind == 3)
            if (auto* id = dynamic_cast<XDSPGenericParameterID*> (first))
                return id->periodicRead;

        return false;
    }
}

//==============================================================================
XControlPanel::XControlPanel (XBaseTitleBarPanel* parent)
    : XBaseTitleBarPanel (parent)
{
    // Scroll positions reported by the window drive XscrollPositionChangedHandler.
    if (auto* window = XgetScrollWindow())
        window->listeners.add (this);
}

XControlPanel::~XControlPanel()
{
    if (auto* window = XgetScrollWindow())
        window->listeners.remove (this);

    // Kept in a local because xdetachDisplay sets display to null. In a multi-page window the
    // derived destructor has already detached and ownsDisplay is false, so nothing is deleted
    // here.
    auto* shown = display;
    xdetachDisplay();

    if (ownsDisplay)
        delete shown;
}

void XControlPanel::xdetachDisplay()
{
    // Undoes both registrations made in XsetDisplay, so a display has to pass through here before
    // it is deleted.
    if (display == nullptr)
        return;

    display->removeChangeListener (this);
    display->XremoveDisplayListener (this);
    display = nullptr;
}

void XControlPanel::XsetDisplay (XControlDisplay* newDisplay)
{
    if (newDisplay == display)
        return;

    auto* content = XgetContentComponent();

    if (display != nullptr)
    {
        // Counts down because each removal shifts the indices of the children after it. The
        // components are only unhooked, not deleted.
        for (int i = content->getNumChildComponents(); --i >= 0;)
            content->removeChildComponent (i);

        auto* previous = display;
        xdetachDisplay();

        if (ownsDisplay)
        {
            // The views go before their display; the page's own objects stay.
            const auto views = previous->children;
            // The selection is cleared while the views it may refer to still exist. The loop below
            // runs over the copied list, so XremoveChild can change the original meanwhile.
            previous->xdeSelectAll();

            if (previous->modelContainer != nullptr)
                for (auto* view : views)
                    if (dynamic_cast<XGUISizableComponent*> (view) != nullptr)
                        previous->XremoveChild (view);

            delete previous;
        }
    }

    display = newDisplay;

    if (display == nullptr)
        return;

    display->addChangeListener (this);
    display->XaddDisplayListener (this);

    xshowZoomSlider (display->zoomSliderShown);

    display->setVisible (true);
    content->addAndMakeVisible (display);

    // Pages of a multi-page window skip this step, so switching to one does not build its views
    // again.
    if (ownsDisplay)
        display->XinstantiateContainerGUIComponent();

    // Outside operate mode the stored scale is applied at once: an editorScale of 0.5 draws the
    // display at half size.
    if (XgetOperatingMode() != XGUI_MODE_OPERATE)
        if (auto* attributes = XgetEditingAttributes())
            display->setTransform (juce::AffineTransform::scale ((float) attributes->editorScale));
}

//==============================================================================
void XControlPanel::xcheckSubscription()
{
    // Show and hide call this after the base has run, because XisVisibleInTree has to see the new
    // hidden state of this panel.
    if (display != nullptr)
        display->XcheckControlDisplayPelmorSubscriptionState (XisVisibleInTree(), XgetOperatingMode() == XGUI_MODE_OPERATE);
}

void XControlPanel::XshowPanel()
{
    XBaseTitleBarPanel::XshowPanel();
    xcheckSubscription();
}

void XControlPanel::XhidePanel()
{
    XBaseTitleBarPanel::XhidePanel();
    xcheckSubscription();
}

void XControlPanel::XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId, XDeviceGenericParameterID* genericId)
{
    // Operate mode with device ID 0 is not live: it drops the subscription, binds to 0 and does
    // not subscribe again.
    const bool live = mode == XGUI_MODE_OPERATE && deviceId != 0;

    // Unsubscribing works through the proxies that the rebinding detaches.
    if (! live && display != nullptr)
        display->XcheckControlDisplayPelmorSubscriptionState (XisVisibleInTree(), false);

    XBaseTitleBarPanel::XsetPanelOperatingMode (mode, deviceId, genericId);

    if (display != nullptr)
        display->XsetDisplayAssociatedDevice (mode == XGUI_MODE_OPERATE ? deviceId : 0, genericId);

    if (live && display != nullptr)
        display->XcheckControlDisplayPelmorSubscriptionState (XisVisibleInTree(), true);
}

void XControlPanel::XsetPanelSelected (XBaseTitleBarPanel* selectedPanel)
{
    // Selection goes by identity, so a null argument deselects this panel just as another panel
    // does.
    XsetSelectState (selectedPanel == this);

    if (selectedPanel != this && display != nullptr)
        display->xdeSelectAll();
}

void XControlPanel::XsetPanelComponentPresetHighlightState (unsigned short presetNumber)
{
    if (display == nullptr || display->children.isEmpty())
        return;

    xControlPanelForEachControlView (*display, [presetNumber] (XGUIControlComponent& view, XControlBaseComponent* control)
    {
        // Views that fail the test are set to false, not skipped, which removes the marks of an
        // earlier preset. A view without a control model is unmarked too.
        const bool marked = presetNumber != C_noPreset && control != nullptr && ! control->periodicBroadcast
                            && control->XhasPresetDefined (presetNumber);
        view.XsetPresetHighlightState (marked);
    });
}

void XControlPanel::XsetPanelComponent3rdPartyControlConfigHighlightState()
{
    if (display == nullptr)
        return;

    xControlPanelForEachControlView (*display, [] (XGUIControlComponent& view, XControlBaseComponent* control)
    {
        view.Xset3rdPartyControlHighlightState (control != nullptr && control->Xhas3rdPartyConfigDefined());
    });
}

void XControlPanel::XsetContentModified()
{
    // Only an expanded panel container has a module list; with another container, or without a
    // display, nothing is marked.
    auto* expanded = display != nullptr ? dynamic_cast<XExpandableControlPanelContainer*> (display->modelContainer) : nullptr;

    if (expanded == nullptr)
        return;

    for (auto* module : expanded->modules)
        if (module != nullptr)
            module->XpropagateParentModifiedState (true);
}

// The position is in the space of the display's parent, and getLocalPoint takes out the display's
// place and transform. With the display at the origin and scaled by 2, (200, 100) becomes (100,
// 50).
void XControlPanel::XscrollPositionChangedHandler (juce::Viewport*, int x, int y)
{
    // The scrolled-to corner in the page's pixels, whatever the zoom.
    if (display != nullptr && display->getParentComponent() != nullptr)
        display->XkeepChannelLabelsInView (display->getLocalPoint (display->getParentComponent(), juce::Point<int> (x, y)));
}

void XControlPanel::XsetContentZoomScale (float scale)
{
    if (display != nullptr && XgetScrollWindow() != nullptr)
        xzoomContent (*display, display->modelContainer, scale);

    XBaseTitleBarPanel::XsetContentZoomScale (scale);
}

//==============================================================================
XMultiPageControlPanel::XMultiPageControlPanel (XBaseTitleBarPanel* parent)
    : XControlPanel (parent)
{
    // The pages belong to pageDisplays. If this stayed true, XsetDisplay and the base destructor
    // would delete a page that the array deletes as well.
    ownsDisplay = false;
}

XMultiPageControlPanel::~XMultiPageControlPanel()
{
    // Comes first so that the base destructor, which runs after the pages are gone, finds no
    // display.
    xdetachDisplay();

    for (auto* page : pageDisplays)
        if (auto* shown = dynamic_cast<XControlDisplay*> (page))
            shown->XremovePageChangeListener (this);

    pageDisplays.clear (true);
    pageNames.clear();
    currentPage = -1;
    pageOwner = nullptr;
}

void XMultiPageControlPanel::XaddPage (const juce::String& name, XControlDisplay* page)
{
    // Names and displays share an index, so a null page still adds its name.
    pageDisplays.add (page);
    pageNames.add (name);

    if (page != nullptr)
        page->XaddPageChangeListener (this);
}

XControlDisplay* XMultiPageControlPanel::XgetPageDisplay (int index) const
{
    // An index outside the array gives null, as does a null page.
    return dynamic_cast<XControlDisplay*> (pageDisplays[index]);
}

void XMultiPageControlPanel::xchangePage (int page)
{
    // With two pages, 2 is logged and currentPage stays as it was. A negative number passes this
    // test and is stored, while the last page stays on display.
    if (page >= pageDisplays.size())
    {
        XLogger::Xlog (XLOG_ERROR, "XMultiPageControlPanel->xchangePage: Invalid Page Number" + juce::String (page));
        return;
    }

    currentPage = page;

    if (page >= 0)
        if (auto* shown = XgetPageDisplay (page))
            XsetDisplay (shown);
}

void XMultiPageControlPanel::XpageChangeRequestHandler (const juce::String& pageName)
{
    for (int i = 0; i < pageNames.size(); ++i)
    {
        // The first match wins, so a second page with the same name cannot be reached by name.
        if (pageNames[i].equalsIgnoreCase (pageName))
        {
            xchangePage (i);
            return;
        }
    }
}

void XMultiPageControlPanel::XtopLevelPanelResizedHandler (KavrelTopLevelPanelType)
{
    resized();
}

void XMultiPageControlPanel::resized()
{
    XControlPanel::resized();

    // Bounds are in unscaled pixels because the zoom sits in the transform: an 800 x 600 page at
    // scale 0.5 still gets 800 x 600.
    for (auto* page : pageDisplays)
        if (auto* shown = dynamic_cast<XControlDisplay*> (page); shown != nullptr && shown->modelContainer != nullptr)
            shown->setBounds (0, 0, shown->modelContainer->containerWidth, shown->modelContainer->containerHeight);
}

void XMultiPageControlPanel::XsetPanelSelected (XBaseTitleBarPanel* selectedPanel)
{
    XControlPanel::XsetPanelSelected (selectedPanel);

    if (selectedPanel == this)
        return;

    // A hidden page can still hold a selection from the time it was shown.
    for (auto* page : pageDisplays)
        if (auto* shown = dynamic_cast<XControlDisplay*> (page))
            shown->xdeSelectAll();
}

void XMultiPageControlPanel::XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId,
                                                     XDeviceGenericParameterID* genericId)
{
    XControlPanel::XsetPanelOperatingMode (mode, deviceId, genericId);

    // Hidden pages are only bound to the device; the base call subscribes live values for the
    // shown page alone.
    for (auto* page : pageDisplays)
        if (auto* shown = dynamic_cast<XControlDisplay*> (page))
            shown->XsetDisplayAssociatedDevice (mode == XGUI_MODE_OPERATE ? deviceId : 0, genericId);
}

void XMultiPageControlPanel::XsetContentZoomScale (float scale)
{
    XControlPanel::XsetContentZoomScale (scale);

    for (auto* page : pageDisplays)
    {
        if (auto* shown = dynamic_cast<XControlDisplay*> (page))
        {
            // Hidden pages are scaled now because XsetDisplay applies no scale when it shows one
            // in operate mode.
            shown->setTransform (juce::AffineTransform::scale (scale));

            if (shown->modelContainer != nullptr)
                shown->setBounds (0, 0, shown->modelContainer->containerWidth, shown->modelContainer->containerHeight);
        }
    }
}

void XMultiPageControlPanel::XsynchronizePanel3rdPartyControlDataFromNetwork()
{
    for (auto* page : pageDisplays)
    {
        auto* shown = dynamic_cast<XControlDisplay*> (page);
        // The walk goes over the controls of the model, not their views, and skips pages with
        // another kind of container.
        auto* container = shown != nullptr ? dynamic_cast<XControlPanelContainer*> (shown->modelContainer) : nullptr;

        if (container == nullptr)
            continue;

        for (auto* child : container->children)
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child); control != nullptr && xControlPanelReadsPeriodically (*control))
                control->XsynchronizeWithRemoteDSPValue();
    }
}
