/*
 * Turns controls and presets dropped on hardware slots into parameter assignments, and shows
 * whether a slot is taken. The shared slot class handles menu, painting and the drop check, asking
 * its subclasses through virtual methods what their hardware accepts. The mini key adds its own
 * drop step, which sets its action fields before the base class handles a dragged control, or
 * builds a recall parameter for a preset. The control's parameter list is the shared state: empty
 * or not decides the colour, the menu entry and which drops are possible.
 */
#include "XGUIControlMiniControlComponent.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlMiniControlComponent.h>
#include <model/widgets/XControlWidgetRules.h>

namespace
{
    using XGUIControlMiniSlotList = juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>;
}

//==============================================================================
XProjectPreset* XGUIControlPanelItem::XpresetOf (XDragAndDropData* data)
{
    // The kind is checked before the payload is read as a preset. Null for another kind lets
    // xperformDrop go on to treat the drag as controls.
    if (data == nullptr || data->kind != DRAG_TYPE_PRESET)
        return nullptr;

    return data->payload.Xget<XProjectPreset>();
}

bool XGUIControlPanelItem::XaddPresetParameter (XControlBaseComponent& control)
{
    auto id = std::make_unique<XDSPKavrelParameterID>();
    id->XsetDeviceProjectPermID (0);
    id->XsetModulePermID (1);
    id->XsetModuleDefinitionName (XControlBaseComponent::C_ostrevinPresetModuleDefName);
    id->XsetDSPModType (7);
    id->XsetDSPChannelID (255);
    id->XsetDSPAuxID (0);
    id->XsetDSPParamID (0);
    // Both keys are regenerated after the last setter, so that they are made from the finished id.
    id->XregenerateProxyKey();
    id->XregenerateParamKey();

    // A control that already has a parameter is not even asked. On either refusal the unique_ptr
    // still owns the id and deletes it on return.
    if (! control.parameterIDs.isEmpty() || ! control.XaddDSPParameter (id.get()))
        return false;

    id.release();   // the control owns it now
    return true;
}

void XGUIControlPanelItem::XaddClearControlEntry (juce::PopupMenu& menu, KavrelGUIOperatingMode mode,
                                                  const XControlBaseComponent* control)
{
    if (mode != XGUI_MODE_EDIT)
        return;

    menu.addSeparator();
    // With no control or no parameter the entry is still added, but greyed out.
    menu.addItem (XGUIControlHardwareSlotComponent::C_menuClearControl, XLabelText::XgetText (XLABEL_CLEAR_CONTROL),
                  control != nullptr && ! control->parameterIDs.isEmpty());
    menu.addSeparator();
}

bool XGUIControlPanelItem::XisToggleButtonType (int buttonType) noexcept
{
    // A type that is not listed, such as 7 or 9, counts as no toggle, and xperformDrop then makes
    // the key an action key.
    switch (buttonType)
    {
        case 4: case 5: case 6: case 8: case 10: case 11: case 12: case 13:
            return true;
        default:
            return false;
    }
}

//==============================================================================
bool XGUIControlHardwareSlotComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // Added before the base class adds its entries, so this one comes first. A null menu skips it
    // but is still passed on, and the result is true whatever the base class answers.
    if (menu != nullptr)
        XGUIControlPanelItem::XaddClearControlEntry (*menu, operatingMode, xgetControlModel());

    XGUIControlComponent::XpreparePopup (menu);
    return true;
}

void XGUIControlHardwareSlotComponent::XperformPopupAction (int id)
{
    if (id != C_menuClearControl)
    {
        XGUIControlComponent::XperformPopupAction (id);
        return;
    }

    if (auto* control = xgetControlModel())
        control->XclearAllDSPControlParameters();

    // paint reads the parameter list afresh, so this repaint is what shows the slot as empty.
    repaint();
}

void XGUIControlHardwareSlotComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);

    auto* control = xgetControlModel();
    const bool hasData = control != nullptr && ! control->parameterIDs.isEmpty();
    g.setColour (hasData ? XGUIConstant::C_controlMiniHasDataColour : XGUIConstant::C_controlMiniNoDataColour);
    // Fills the clip over what the base class painted, so the label has to be drawn after it.
    g.fillRect (g.getClipBounds());

    if (! xshowsLabel())
        return;

    if (auto* mini = dynamic_cast<XControlMiniControlComponent*> (model))
    {
        g.setColour (juce::Colours::lightgrey);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawText (mini->label, 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
    }
}

// Accepts or refuses the drag as a whole: one unsuitable item is enough to refuse it. Nothing is
// changed here. An empty list of controls passes, as no item fails.
bool XGUIControlHardwareSlotComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = xgetControlModel();

    if (control == nullptr || data == nullptr)
        return false;

    // A preset needs an empty slot, while controls may join existing parameters if they are
    // similar enough.
    if (data->kind == DRAG_TYPE_PRESET)
        return xacceptsPreset() && data->payload != nullptr && control->parameterIDs.isEmpty();

    if (data->kind != DRAG_TYPE_COMPONENTS || data->payload.Xget<XGUIControlMiniSlotList>() == nullptr)
        return false;

    // What the dragged items must resemble: the slot's first parameter or, in an empty slot, that
    // of the first dragged item. Dropping A, B and C on an empty slot compares B and C with A.
    XDSPParameterID* reference = control->parameterIDs.isEmpty() ? nullptr : control->parameterIDs.getFirst();

    for (auto* item : *data->payload.Xget<XGUIControlMiniSlotList>())
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (item);
        auto* dragged = view != nullptr ? view->xgetControlModel() : nullptr;

        if (dragged == nullptr || dragged->controlKind != 1 || dragged->parameterIDs.isEmpty())
            return false;

        // A dragged control is judged by its first parameter and its definition; a failed cast of
        // either refuses the drag.
        auto* first = dynamic_cast<XDSPKavrelParameterID*> (dragged->parameterIDs.getFirst());
        auto* definition = dynamic_cast<XDSPParameterDefinition*> (dragged->parameterDefinition);

        if (first == nullptr || first->dspType != xslotDSPType() || ! xacceptsDevice (first->XgetDeviceProjectPermID())
             || definition == nullptr || ! xacceptsMiniType ((int) definition->XgetMiniControlType()))
            return false;

        if (reference == nullptr)
            reference = first;

        if (! reference->XisSimilarModuleParamType (first))
            return false;
    }

    return true;
}

//==============================================================================
bool XGUIControlCANControlComponent::xacceptsDevice (unsigned short deviceProjectID) const
{
    // The device is that of the slot's own model, so a parameter of another device is refused, as
    // is any parameter while there is no model.
    return model != nullptr && deviceProjectID == model->XgetAssociatedDeviceProjectID();
}

//==============================================================================
bool XGUIControlMiniButtonComponent::xperformDrop (XDragAndDropData* data)
{
    auto* key = dynamic_cast<XControlMiniButtonComponent*> (model);

    if (key == nullptr || data == nullptr)
        return false;

    if (auto* preset = XGUIControlPanelItem::XpresetOf (data))
    {
        // Tried before the key's fields are touched, so a key that refuses the parameter keeps its
        // settings. For a preset with id 12 the key ends up as an action key with value 12.
        if (! XGUIControlPanelItem::XaddPresetParameter (*key))
            return false;

        key->toAllDevices = true;
        key->actionValue = preset->presetID;
        key->asAction = true;
        repaint();
        return true;
    }

    // The action fields are set for an empty key alone; a control merged in later leaves them as
    // they are. The test has to come before the base class handles the drop, while the list still
    // shows the state before it.
    if (key->parameterIDs.isEmpty() && data->kind == DRAG_TYPE_COMPONENTS && data->payload.Xget<XGUIControlMiniSlotList>() != nullptr)
    {
        const auto& items = *data->payload.Xget<XGUIControlMiniSlotList>();
        // Of several dragged controls the first one decides the key's action fields.
        auto* view = items.isEmpty() ? nullptr : dynamic_cast<XGUIControlComponent*> (items.getFirst());

        if (auto* source = view != nullptr ? view->xgetControlModel() : nullptr)
        {
            auto* button = dynamic_cast<XControlButtonComponent*> (source);

            if (button != nullptr && XGUIControlPanelItem::XisToggleButtonType (button->buttonType))
            {
                key->asAction = false;
                key->actionValue = -1;
            }
            else
            {
                // Any other source, a dial for example, gives an action key with a fixed value: if
                // its effective minimum is -100, actionValue becomes -100.
                key->asAction = true;
                key->actionValue = XControlWidgetRules::XeffectiveMinimum (*source);
            }
        }
    }

    // Dragged controls are assigned by the base class, also when no action fields were set above.
    return XGUIControlComponent::xperformDrop (data);
}
