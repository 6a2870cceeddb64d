#pragma once

#include "XOstrevinDeviceGUIComponent.h"

#include <array>

//==============================================================================
/** The base of the main processor family's blocks: the second family's menu. */
class XPelmorDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

//==============================================================================
/**
    The block of a main-family processor (and of the wall-plate I/O processor).
    At its bottom it carries a button per editor the processor opens: the
    project's web interface, scheduler and universal controller while it holds
    those roles, its CAN bus controller when its model has one, and the
    touch-panel designs associated with it. Each button is 90 by 20, centred,
    stacked upwards from 32 pixels above the bottom; the block grows by 20 per
    button. The role editors are in its menu too, first, in every mode.

    Message thread only.
*/
class XPelmorDSPDeviceGUIComponent : public XPelmorDeviceGUIComponent,
                                     public juce::Button::Listener
{
public:
    explicit XPelmorDSPDeviceGUIComponent (XComponent* model);
    ~XPelmorDSPDeviceGUIComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void resized() override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void buttonClicked (juce::Button* button) override;

    /** The buttons, by XButton. */
    enum XButton { webButton, schedulerButton, controllerButton, canButton, touchPanelButton, numButtons };

    /** Which buttons the model calls for now. */
    std::array<bool, numButtons> XreadShownFlags() const;

    /** The touch-panel menu's choice k (1-based): the special action for the
        k-th associated control device; nothing for a k out of range. */
    void xopenTouchPanel (int k);

    std::array<juce::TextButton, numButtons> buttons;
    std::array<bool, numButtons> shown {};

    static constexpr int C_buttonWidth = 90;
    static constexpr int C_buttonHeight = 20;
    static constexpr int C_lowestButtonOffset = 32;

    static constexpr int C_webMenuID = 56;
    static constexpr int C_schedulerMenuID = 57;
    static constexpr int C_controllerMenuID = 58;

private:
    void xsendSpecialAction (XBaseObject* object, KavrelGUIAction action);
    void xshowButtons();

    JUCE_DECLARE_NON_COPYABLE (XPelmorDSPDeviceGUIComponent)
};

//==============================================================================
/**
    The block of a main-family control device (a touch panel). Its menu maps
    it to a discovered device of its series, associates its touch-panel design
    with the project's main-family processors (2000001 + j, ticked while
    associated; choosing toggles), and for super users exports its design as a
    universal control panel file (61).

    Message thread only.
*/
class XPelmorControlDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    static constexpr int C_exportMenuID = 61;
    static constexpr int C_firstProcessorMenuID = 2000001;

private:
    void xexportUniversalControlPanel();
};
