#pragma once

#include "XGUIDrawingPageButtonListener.h"

#include <gui/twins/XGUIDragableComponent.h>

class XDrawingPageButtonComponent;

//==============================================================================
/**
    The view of a page button (XDrawingPageButtonComponent) on a control panel
    page, and of the page-logout and panel-logout buttons derived from it.

    It draws the button's label (or its page name) on a plain button face. In
    operate mode a release over the button tells every listener, last added
    first: a page button XpageButtonPressedHandler with its page name, a
    page-logout button XpageLogoutPressedHandler, a panel-logout button
    XpanelLogoutPressedHandler. In edit mode it is a plain dragable twin.

    Message thread only.
*/
class XGUIDrawingPageButtonComponent : public XGUIDragableComponent
{
public:
    using XGUIDragableComponent::XGUIDragableComponent;
    ~XGUIDrawingPageButtonComponent() override = default;

    /** Appends listener (not owned) unless null or listed already. */
    void XaddPageButtonListener (XGUIDrawingPageButtonListener* listener);

    /** Removes the first occurrence of listener. */
    void XremovePageButtonListener (XGUIDrawingPageButtonListener* listener);

    /** Tells the listeners what this kind of button asks for. */
    virtual void XnotifyPressed();

    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::Array<XGUIDrawingPageButtonListener*> pageButtonListeners;    ///< not owned

protected:
    XDrawingPageButtonComponent* xgetPageButton() const;

private:
    bool pressed = false;
};

//==============================================================================
/** The view of a page-logout button: a release asks to log out of the page. */
class XGUIDrawingPageLogoutButtonComponent : public XGUIDrawingPageButtonComponent
{
public:
    using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;
    void XnotifyPressed() override;
};

/** The view of a panel-logout button: a release asks to log out of the panel. */
class XGUIDrawingPanelLogoutButtonComponent : public XGUIDrawingPageButtonComponent
{
public:
    using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;
    void XnotifyPressed() override;
};
