#pragma once

#include "XControlPanelPageChangeListener.h"
#include "XSelectableDisplay.h"

#include <gui/controls/XGUIDrawingPageButtonListener.h>

class XDeviceGenericParameterID;

//==============================================================================
/**
    One control panel page shown for operating the system rather than editing
    it, inside a control-panel window or a page of a multi-page window.

    Its widgets are in operate mode from the moment they are added (without
    drag-and-drop support) and stay there: the display's own mode switch does
    nothing. Its page and logout buttons are forwarded to the windows hosting
    it (XControlPanelPageChangeListener, last added first), which decide what
    happens. It has no editing, no drop target and no hint; widgets can still
    be dragged out of it with a modifier key held.

    The page's background is its colour, or its picture rescaled to the page
    size and painted part by part under the clip (also when zoomed).

    @code
    auto* display = dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (holder));
    display->XaddPageChangeListener (window);
    display->XinstantiateContainerGUIComponent();
    @endcode

    Object id 215000; the factory's extra pointer is the page. Message thread only.
*/
class XControlDisplay : public XSelectableDisplay,
                        public XGUIDrawingPageButtonListener
{
public:
    /** Keeps a crosspoint page's channel labels in view while it scrolls:
        the input labels across its top stay below the view's top edge, the
        output labels down its side right of the view's left edge, both over
        the cells; visibleTopLeft is the scrolled-to corner in the page's
        own (unzoomed) pixels. A page without a crosspoint grid keeps its
        labels where they are. Message thread. */
    void XkeepChannelLabelsInView (juce::Point<int> visibleTopLeft);

    /** A display of container (may be null) in operate mode; a control panel
        page's background is taken at once. */
    explicit XControlDisplay (XBaseContainer* container);
    ~XControlDisplay() override;

    //==============================================================================
    /** Takes the twin as the base does, puts it into operate mode and, for a
        page or logout button, listens to it (once). */
    void XaddChild (XBaseObject* twin) override;

    /** Stops listening to a page button, then lets the base let go of it. */
    void XremoveChild (XBaseObject* twin) override;
    using XSelectableDisplay::XremoveChild;

    /** Ignored: the display stays in operate mode. */
    void XsetGUIContainerMode (KavrelGUIOperatingMode) override {}

    /** Takes the page's background: its picture (the imageName argument is
        not used; the page's own name is read) or its colour. */
    void XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String& imageName) override;

    void paint (juce::Graphics& g) override;

    //==============================================================================
    /** @name Presses of the page buttons, handed to the hosts last added first */
    /** @{ */
    void XpageButtonPressedHandler (const juce::String& pageName) override;
    void XpageLogoutPressedHandler() override;
    void XpanelLogoutPressedHandler() override;
    /** @} */

    /** The hosts join once and leave before they go. */
    void XaddPageChangeListener (XControlPanelPageChangeListener* listener);
    void XremovePageChangeListener (XControlPanelPageChangeListener* listener);

    //==============================================================================
    /** Binds every widget to the live device (deviceId not 0) or back to the
        project's stored values (0). */
    void XsetDisplayAssociatedDevice (long long deviceId, XDeviceGenericParameterID* genericId);

    /** Subscribes the operate-mode widgets for pushed values while visible
        and online, unsubscribes them otherwise; repeated answers do nothing. */
    void XcheckControlDisplayPelmorSubscriptionState (bool visible, bool online);

    //==============================================================================
    bool subscribed = false;
    bool zoomSliderShown = true;            ///< the hosting window shows its zoom slider
    juce::Image backgroundImage;            ///< the page's picture at the page size; null without one
    int backgroundImageWidth = 0;
    int backgroundImageHeight = 0;
    juce::Array<XControlPanelPageChangeListener*> pageChangeListeners;     ///< not owned

    static constexpr juce::uint32 C_objectID = 215000;

private:
    void xloadBackgroundImage();

    JUCE_DECLARE_NON_COPYABLE (XControlDisplay)
};
