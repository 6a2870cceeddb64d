/*
 * Puts a processor's editors within reach as buttons on its block and, for the project roles, as
 * menu entries. The model is read into the shown flags; these decide which buttons are child
 * components, how much height is reserved and how the stack is laid out. Refreshing therefore goes
 * from flags to children to layout, in that order. Clicks and menu choices end as a special action
 * sent to the listeners, and the touch-panel button first asks for a device through an
 * asynchronous menu.
 */
#include "XPelmorDeviceGUIComponent.h"

#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <model/devices/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

namespace
{
    // The two numbers are looked up in the text tables and the action is what a click sends. Rows
    // are indexed directly with XButton values, so a new button needs its row at the same
    // position.
    struct XPelmorDSPButtonText
    {
        int label, tooltip;
        KavrelGUIAction action;
    };

    // In XButton order.
    const XPelmorDSPButtonText xPelmorDSPButtonTexts[] =
    {
        { 718, 34,  XGUI_ACTION_PROJECT_WEB_INTERFACE },
        { 719, 35,  XGUI_ACTION_PROJECT_SCHEDULE },
        { 720, 36,  XGUI_ACTION_PROJECT_CONTROL_SCHEMATIC },
        { 867, 206, XGUI_ACTION_CAN_CONTROLLER_CONTAINER },
        { 825, 36,  XGUI_ACTION_CONTROL_DEVICE_CONTAINER },
    };

    // From the bottom up.
    const XPelmorDSPDeviceGUIComponent::XButton xPelmorDSPButtonStack[] =
    {
        XPelmorDSPDeviceGUIComponent::controllerButton, XPelmorDSPDeviceGUIComponent::schedulerButton,
        XPelmorDSPDeviceGUIComponent::canButton, XPelmorDSPDeviceGUIComponent::webButton,
        XPelmorDSPDeviceGUIComponent::touchPanelButton,
    };

    constexpr int xPelmorDSPEditGlivenLabel = 826;      // "Edit Gliven Design : "
    // An associated device whose id has this value is opened with the under-processor action
    // instead of the container action.
    constexpr juce::uint16 xPelmorDSPHeldByProcessor = 0xFFFF;
}

XPelmorDSPDeviceGUIComponent::XPelmorDSPDeviceGUIComponent (XComponent* m)
    : XPelmorDeviceGUIComponent (m)
{
}

XPelmorDSPDeviceGUIComponent::~XPelmorDSPDeviceGUIComponent()
{
    for (auto& button : buttons)
        button.removeListener (this);
}

//==============================================================================
std::array<bool, XPelmorDSPDeviceGUIComponent::numButtons> XPelmorDSPDeviceGUIComponent::XreadShownFlags() const
{
    // Starts all false, so a model that is not a processor calls for no buttons.
    std::array<bool, numButtons> flags {};
    auto* device = dynamic_cast<XPelmorDSPDevice*> (model);

    if (device == nullptr)
        return flags;

    flags[webButton] = device->webRole;
    flags[schedulerButton] = device->XgetProjectRole (XPROJECT_OPTION_SCHEDULER);
    flags[controllerButton] = device->XgetProjectRole (XPROJECT_OPTION_CONTROLLER);
    const auto* definition = device->XgetDeviceDefinition();
    // Depends on the device definition, not on a project role; without a definition there is no
    // button.
    flags[canButton] = definition != nullptr && definition->XhasCapability (XPelmorDeviceDefinition::XCAP_CAN);
    // Both lists need entries, because xopenTouchPanel reads a device and its id at the same
    // position.
    flags[touchPanelButton] = ! device->XgetAssociatedControlDeviceIDList().isEmpty()
                           && ! device->XgetAssociatedControlDeviceList().isEmpty();
    return flags;
}

// Brings the child components in line with shown and works out reservedHeight. It goes by a
// button's present parent rather than by earlier flags, so it can be called repeatedly without
// adding a button twice.
void XPelmorDSPDeviceGUIComponent::xshowButtons()
{
    int count = 0;

    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = buttons[(size_t) i];
        const bool on = shown[(size_t) i];
        count += on ? 1 : 0;

        if (button.getParentComponent() == this)
        {
            if (on)
                button.setVisible (true);
            else
                removeChildComponent (&button);
        }
        else if (on)
        {
            addAndMakeVisible (button);
        }
    }

    // Three shown buttons reserve 60 pixels, none reserves 0.
    reservedHeight = C_buttonHeight * count;
}

void XPelmorDSPDeviceGUIComponent::XobjectInitialize()
{
    if (dynamic_cast<XPelmorDSPDevice*> (model) != nullptr)
        shown = XreadShownFlags();

    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = buttons[(size_t) i];
        const auto& text = xPelmorDSPButtonTexts[i];
        // Removing before adding leaves one registration, however often the block is initialised.
        button.removeListener (this);
        button.addListener (this);
        button.setButtonText (XTextTables::XlookupLabel (text.label));
        button.setColour (juce::TextButton::buttonColourId, XGUIConstant::C_propertyPanelBackgroundColour);
        button.setTooltip (XTooltips::XgetGuardedText (text.tooltip));
    }

    // Settles the children and reservedHeight before the base class takes its turn.
    xshowButtons();
    XDeviceGUIComponent::XobjectInitialize();
}

void XPelmorDSPDeviceGUIComponent::XobtainDataFromModel()
{
    if (dynamic_cast<XPelmorDSPDevice*> (model) == nullptr)
        return XDeviceGUIComponent::XobtainDataFromModel();

    // Compared with the old flags before they are overwritten, since shown is also what resized
    // reads.
    const auto now = XreadShownFlags();
    const bool changed = now != shown;
    shown = now;
    xshowButtons();
    XDeviceGUIComponent::XobtainDataFromModel();

    // The stack can change while the height does not, and JUCE does not call resized for an
    // unchanged size. If the web role goes as the scheduler role arrives, the height stays at 20
    // but another button needs the place.
    if (changed)
        resized();
}

void XPelmorDSPDeviceGUIComponent::resized()
{
    XPelmorDeviceGUIComponent::resized();
    const int x = (getWidth() - C_buttonWidth) / 2;
    // y is the top edge of the next button. In a block 200 high the lowest sits at 168 and the one
    // above it at 148.
    int y = getHeight() - C_lowestButtonOffset;

    for (auto which : xPelmorDSPButtonStack)
    {
        // A button that is not shown takes no slot, so those above it move down.
        if (! shown[(size_t) which])
            continue;

        buttons[(size_t) which].setBounds (x, y, C_buttonWidth, C_buttonHeight);
        y -= C_buttonHeight;
    }
}

//==============================================================================
void XPelmorDSPDeviceGUIComponent::xsendSpecialAction (XBaseObject* object, KavrelGUIAction action)
{
    // The object is this block for the editors, but the chosen control device for a touch-panel
    // design, so handlers have to expect both.
    XcallListenersLastFirst (listeners, [object, action] (XGUIComponentListener& l)
    {
        l.XguiComponentSpecialActionRequestHandler (object, action);
    });
}

bool XPelmorDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = dynamic_cast<XPelmorDSPDevice*> (model);

    if (menu != nullptr && device != nullptr)
    {
        // Read from the model rather than from shown, so the entries are right even if the roles
        // changed since the last refresh.
        const bool web = device->webRole;
        const bool scheduler = device->XgetProjectRole (XPROJECT_OPTION_SCHEDULER);
        const bool controller = device->XgetProjectRole (XPROJECT_OPTION_CONTROLLER);

        if (web)
            menu->addItem (C_webMenuID, XTooltips::XgetGuardedText (xPelmorDSPButtonTexts[webButton].tooltip));

        if (scheduler)
            menu->addItem (C_schedulerMenuID, XTooltips::XgetGuardedText (xPelmorDSPButtonTexts[schedulerButton].tooltip));

        if (controller)
            menu->addItem (C_controllerMenuID, XTooltips::XgetGuardedText (xPelmorDSPButtonTexts[controllerButton].tooltip));

        if (web || scheduler || controller)
            menu->addSeparator();
    }

    return XPelmorDeviceGUIComponent::XpreparePopup (menu);
}

void XPelmorDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    switch (id)
    {
        case C_webMenuID:        return xsendSpecialAction (this, XGUI_ACTION_PROJECT_WEB_INTERFACE);
        case C_schedulerMenuID:  return xsendSpecialAction (this, XGUI_ACTION_PROJECT_SCHEDULE);
        case C_controllerMenuID: return xsendSpecialAction (this, XGUI_ACTION_PROJECT_CONTROL_SCHEMATIC);
        default:                 return XPelmorDeviceGUIComponent::XperformPopupAction (id);
    }
}

// Fetches the lists again, because the associations may have changed while the menu was open. JUCE
// reports 0 for a dismissed menu, which the range test turns away.
void XPelmorDSPDeviceGUIComponent::xopenTouchPanel (int k)
{
    auto* device = dynamic_cast<XPelmorDSPDevice*> (model);

    if (device == nullptr)
        return;

    const auto devices = device->XgetAssociatedControlDeviceList();
    const auto ids = device->XgetAssociatedControlDeviceIDList();

    // Tested against both lists, which are indexed together: k = 2 needs two devices and two ids.
    if (k < 1 || k > devices.size() || k > ids.size())
        return;

    if (auto* control = dynamic_cast<XPelmorControlDevice*> (devices[k - 1]))
        xsendSpecialAction (control, ids[k - 1] == xPelmorDSPHeldByProcessor ? XGUI_ACTION_CONTROL_DEVICE_UNDER_PROCESSOR
                                                                            : XGUI_ACTION_CONTROL_DEVICE_CONTAINER);
}

void XPelmorDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    // Stops before the last button, which needs a menu instead of a fixed action; this relies on
    // touchPanelButton being last in XButton.
    for (int i = 0; i < numButtons - 1; ++i)
        if (button == &buttons[(size_t) i])
            return xsendSpecialAction (this, xPelmorDSPButtonTexts[i].action);

    auto* device = dynamic_cast<XPelmorDSPDevice*> (model);

    if (button != &buttons[touchPanelButton] || ! shown[touchPanelButton] || device == nullptr)
        return;

    juce::PopupMenu menu;
    const auto devices = device->XgetAssociatedControlDeviceList();

    // The item id is the position in the full list plus one, so an entry of another type is left
    // out without shifting the rest. If the second of three is no control device, the menu holds
    // ids 1 and 3, and xopenTouchPanel still finds the right ones.
    for (int i = 0; i < devices.size(); ++i)
        if (auto* control = dynamic_cast<XPelmorControlDevice*> (devices[i]))
            menu.addItem (i + 1, XTextTables::XlookupLabel (xPelmorDSPEditGlivenLabel) + control->compName);

    // The choice may come after the block is gone (the project closed): it
    // keeps only the block's address, checked again then.
    juce::Component::SafePointer<XPelmorDSPDeviceGUIComponent> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button),
                        [self] (int k) { if (self != nullptr) self->xopenTouchPanel (k); });
}
