#pragma once

#include "XGUIDrawingPageButtonListener.h"

#include <gui/drawing/XGUIDrawingComponent.h>

class XDrawingPageButtonComponent;

//==============================================================================
/**
    The view of a page button (XDrawingPageButtonComponent) on a control panel
    page, and of the page-logout and panel-logout buttons derived from it.

    A text button (type 1) shows its caption, or its page name when the
    caption is empty, on its body colour; an image button (type 2) shows its
    picture stretched over the view. In operate mode a press shows the button
    pressed, and the release, wherever the pointer then is, tells every
    listener, last added first: a page button XpageButtonPressedHandler with
    its page name, a page-logout button XpageLogoutPressedHandler, a
    panel-logout button XpanelLogoutPressedHandler. In edit mode the editing
    cover takes every click.

    Message thread only.
*/
class XGUIDrawingPageButtonComponent : public XGUIDrawingComponent
{
public:
    explicit XGUIDrawingPageButtonComponent (XComponent* model);
    ~XGUIDrawingPageButtonComponent() override;

    /** Appends listener (not owned) unless null or listed already. */
    void XaddPageButtonListener (XGUIDrawingPageButtonListener* listener);

    /** Removes the first occurrence of listener. */
    void XremovePageButtonListener (XGUIDrawingPageButtonListener* listener);

    /** Tells the listeners what this kind of button asks for. */
    virtual void XnotifyPressed();

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;

    /** Brings the picture up to date from the model (see XGUIDrawingPicture). */
    void xprepareImageCache();

    /** True between a press and the next release in operate mode. */
    bool XisPressed() const noexcept    { return pressed; }

    juce::Array<XGUIDrawingPageButtonListener*> pageButtonListeners;    ///< not owned
    int buttonType = 0;
    juce::Image picture;
    int pictureWidth = 0, pictureHeight = 0;
    std::shared_ptr<const juce::MemoryBlock> pictureSource;    ///< the model's bytes picture shows

protected:
    XDrawingPageButtonComponent* xgetPageButton() const;

private:
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingPageButtonComponent)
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
