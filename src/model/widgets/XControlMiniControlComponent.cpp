/*
 * Implements the small panel controls in two levels: a common one with a controller id and a
 * label, and a button that adds inversion and a choice between toggle and action behaviour. Each
 * button method for XML and properties calls the common level first, which in turn calls the base.
 * The reverse field lives in the common level, but only the button loads, saves and edits it.
 * Switching the button's behaviour also resets actionValue, so the two must change together.
 */
#include "XControlMiniControlComponent.h"
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <model/component/XComponentXML.h>

const juce::String XControlMiniControlComponent::C_miniControlIDTag (XComponentXML::XmakeTag ("CONTROLLER_ID"));
const juce::String XControlMiniControlComponent::C_miniLabelTag (XComponentXML::XmakeTag ("MINI_LABEL"));
const juce::String XControlMiniButtonComponent::C_miniInvertTag (XComponentXML::XmakeTag ("REVERSE"));
const juce::String XControlMiniButtonComponent::C_miniAsActionTag (XComponentXML::XmakeTag ("AS_ACTION"));

//==============================================================================
void XControlMiniControlComponent::XobjectInitialize()
{
    // Only reverse is reset at this level; controllerID, label and a button's asAction keep the
    // values they had.
    reverse = 0;
    XControlBaseComponent::XobjectInitialize();
}

void XControlMiniControlComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* mini = XControlWidgetRules::XcloneTarget<XControlMiniControlComponent> (target, "XControlMiniControlComponent::XobjectClone: Invalid object type!");

    if (mini == nullptr)
        return;

    mini->reverse = reverse;
    mini->controllerID = controllerID;
    mini->label = label;

    // Cloning for the button is done here as well, since asAction exists only in that type. It is
    // copied when both sides are buttons; otherwise just the common fields go across.
    auto* key = dynamic_cast<XControlMiniButtonComponent*> (target);
    auto* self = dynamic_cast<XControlMiniButtonComponent*> (this);

    if (key != nullptr && self != nullptr)
        key->asAction = self->asAction;
}

bool XControlMiniControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // The id is held in one byte, so values from 0 to 255 load unchanged. 0 also stands for a
    // missing tag and is not written on saving.
    controllerID = (juce::uint8) XComponentXML::XreadInt (element, C_miniControlIDTag, 0);
    label = XComponentXML::XreadText (element, C_miniLabelTag, {});
    return true;
}

bool XControlMiniControlComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (controllerID == 0 || XComponentXML::XwriteRaw (stream, C_miniControlIDTag, juce::String ((int) controllerID)))
        && (label.isEmpty() || XComponentXML::XwriteText (stream, C_miniLabelTag, label));
}

bool XControlMiniControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_LABEL_TEXT, XControlWidgetRules::XisPanelItemReadOnly (editing, dragAndDrop), label);
    // Removal has to follow the base call, because a row added afterwards would stay in the list.
    list.XremovePropertyData (KPROP_SHOW_VALUE_UNIT);
    return true;
}

bool XControlMiniControlComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_LABEL_TEXT)
        return false;

    // Storing a label counts as an edit even when the text is the same.
    label = value.toString();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XControlMiniButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlMiniControlComponent::XloadXMLAttribute (element))
        return false;

    // Kept as a number rather than a flag: a 2 in the file is saved as 2 again, although the
    // property row shows inversion only for exactly 1.
    reverse = (juce::uint8) XComponentXML::XreadInt (element, C_miniInvertTag, 0);
    asAction = XComponentXML::XreadFlag (element, C_miniAsActionTag);
    return true;
}

bool XControlMiniButtonComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    return XControlMiniControlComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (reverse == 0 || XComponentXML::XwriteRaw (stream, C_miniInvertTag, juce::String ((int) reverse)))
        && (! asAction || XComponentXML::XwriteFlag (stream, C_miniAsActionTag));
}

bool XControlMiniButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlMiniControlComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    const bool readOnly = XControlWidgetRules::XisPanelItemReadOnly (editing, dragAndDrop);
    // The row carries the label text itself, not a flag. XupdatePropertyAttributes compares the
    // returned text with the same lookup, so the label row and the fallback words must stay equal
    // in both places.
    const auto behaviour = asAction ? XUtility::XgetLabel (C_actAsActionLabelRow, "Act as action button")
                                    : XUtility::XgetLabel (C_actAsToggleLabelRow, "Act as toggle button");

    list.XaddPropertyData (KPROP_INVERT, readOnly, reverse == 1);
    list.XaddPropertyData (KPROP_ACT_AS_ACTION_BUTTON, readOnly, behaviour);

    // The action value rows exist only in action mode, so a list built before the behaviour was
    // switched no longer fits and has to be built again.
    if (asAction)
        XControlWidgetRules::XaddActionValueRows (*this, list, readOnly);

    for (auto id : { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE })
        list.XremovePropertyData (id);

    return true;
}

bool XControlMiniButtonComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XControlMiniControlComponent::XupdatePropertyAttributes (id, value))
        return true;

    bool changed = false;

    switch ((int) id)
    {
        case KPROP_CONTROL_ACTION_VALUE:         changed = XControlWidgetRules::XeditActionValueText (*this, value); break;
        case KPROP_CONTROL_ACTION_VALUE_OPTION:  changed = XControlWidgetRules::XeditActionValueChoice (*this, value); break;

        case KPROP_ACT_AS_ACTION_BUTTON:
        {
            // Text other than the action label counts as a choice of toggle.
            const bool chosen = value.toString() == XUtility::XgetLabel (C_actAsActionLabelRow, "Act as action button");

            if (chosen && ! asAction)
            {
                asAction = true;
                // Entering action mode starts from the control's effective minimum, and leaving it
                // sets actionValue to -1. Choosing the current mode again touches neither field,
                // so an action value already set survives.
                actionValue = XControlWidgetRules::XeffectiveMinimum (*this);
                changed = true;
            }
            else if (! chosen && asAction)
            {
                asAction = false;
                actionValue = -1;
                changed = true;
            }

            break;
        }

        case KPROP_INVERT:
            // Normalises the field to 0 or 1, the form the property row tests for, and counts as
            // an edit even if nothing differs.
            reverse = (bool) value ? 1 : 0;
            changed = true;
            break;

        default:
            return false;
    }

    if (changed)
        XpropagateParentModifiedState (true);

    // False can mean a known row whose value stayed the same, not just an unknown id.
    return changed;
}
