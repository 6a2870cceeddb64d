/*
 * Models a control whose behaviour follows controlType: its settings are read and written as XML
 * attributes, offered as property rows and changed by edits to those rows. Cloning, loading,
 * saving, row building and editing each run the base class step first and then add their own part.
 * The inherited actionValue and sendUnchanged depend on controlType, so xsetControlType changes
 * the three together and a load derives sendUnchanged again. With controlKind 3 the display text
 * of a value comes from optionNames, found by its position in the UI range.
 */
#include "XControlDravoControlComponent.h"
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/component/XComponentXML.h>
#include <model/controls/XControlValueRules.h>
#include <model/drawing/XDrawingPicture.h>

const juce::String XControlDravoControlComponent::C_dravoControlIDTag (XComponentXML::XmakeTag ("CONTROLLER_ID"));
const juce::String XControlDravoControlComponent::C_dravoLabelTag (XComponentXML::XmakeTag ("DRAVO_LABEL"));
const juce::String XControlDravoControlComponent::C_dravoInvertTag (XComponentXML::XmakeTag ("REVERSE"));
const juce::String XControlDravoControlComponent::C_dravoActionTag (XComponentXML::XmakeTag ("ACTION_TYPE"));
const juce::String XControlDravoControlComponent::C_dravoOnTextTag (XComponentXML::XmakeTag ("TOGGLE_ON_TEXT"));
const juce::String XControlDravoControlComponent::C_dravoOffTextTag (XComponentXML::XmakeTag ("TOGGLE_OFF_TEXT"));
const juce::String XControlDravoControlComponent::C_dravoAdvanceTag (XComponentXML::XmakeTag ("ADVANCE"));
const juce::String XControlDravoControlComponent::C_dravoOptionStringTag (XComponentXML::XmakeTag ("OPT_STR"));
const juce::String XControlDravoControlComponent::C_dravoLabelImageTag (XComponentXML::XmakeTag ("LABEL_IMAGE"));
const juce::String XControlDravoControlComponent::C_dravoImageNameTag (XComponentXML::XmakeTag ("IMAGE"));
const juce::String XControlDravoControlComponent::C_dravoImageDataTag (XComponentXML::XmakeTag ("IMAGE_DATA"));
const juce::String XControlDravoControlComponent::C_dravoSliderTimeoutTag (XComponentXML::XmakeTag ("SLIDER_TIMEOUT"));

namespace
{
    // These numbers are saved under ACTION_TYPE, so renumbering them would change the meaning of
    // stored panels. The property row carries the number plus 1: typeSlider is 3 here and choice 4
    // there.
    enum ControlType
    {
        typeNone = 0,
        typeToggle = 1,
        typeAction = 2,
        typeSlider = 3,
        typeSelectionList = 4,
        typeMomentary = 5
    };

    constexpr int labelTooLongMessageRow = 473;
    constexpr int labelEmptyMessageRow = 474;
    constexpr int tooManyValuesMessageRow = 425;
}

//==============================================================================
void XControlDravoControlComponent::XobjectInitialize()
{
    // These defaults match what XupdateXMLAttribute leaves out, so a skipped attribute loads back
    // to the same state. The picture bytes need the reset here, because a load without picture
    // text does not touch them.
    controllerID = 0;
    label.clear();
    controlType = typeNone;
    reverse = 0;
    onText.clear();
    offText.clear();
    advancedOnly = false;
    optionNames.clear();
    labelAsImage = false;
    imageName.clear();
    imageData.reset();
    sliderTimeout = 0;

    XControlBaseComponent::XobjectInitialize();
}

void XControlDravoControlComponent::XobjectClone (XBaseObject* target, bool copy)
{
    // Runs before the target's type is looked at, so the base part is handled even when the fields
    // below are not copied.
    XControlBaseComponent::XobjectClone (target, copy);

    auto* item = XControlWidgetRules::XcloneTarget<XControlDravoControlComponent> (target, "XControlDravoControlComponent::XobjectClone: Invalid object type!");

    if (item == nullptr)
        return;

    if (item == this)
        return;

    item->controllerID = controllerID;
    item->label = label;
    item->reverse = reverse;
    item->controlType = controlType;
    item->onText = onText;
    item->offText = offText;
    item->advancedOnly = advancedOnly;
    item->optionNames = optionNames;
    item->labelAsImage = labelAsImage;
    item->imageName = imageName;
    item->imageData = imageData;
    item->sliderTimeout = sliderTimeout;
}

//==============================================================================
bool XControlDravoControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // The ID is held in 8 bits, 0 to 255, and the cast keeps only the low byte of the stored
    // number: 257 loads as 1.
    controllerID = (juce::uint8) XComponentXML::XreadInt (element, C_dravoControlIDTag, 0);
    label = XComponentXML::XreadText (element, C_dravoLabelTag, {});
    reverse = (juce::uint8) XComponentXML::XreadInt (element, C_dravoInvertTag, 0);
    controlType = XComponentXML::XreadInt (element, C_dravoActionTag, typeNone);
    onText = XComponentXML::XreadText (element, C_dravoOnTextTag, {});
    offText = XComponentXML::XreadText (element, C_dravoOffTextTag, {});
    advancedOnly = XComponentXML::XreadFlag (element, C_dravoAdvanceTag);
    XsetGenericControlOptionStringList (XComponentXML::XreadText (element, C_dravoOptionStringTag, {}));
    labelAsImage = XComponentXML::XreadFlag (element, C_dravoLabelImageTag);
    imageName = XComponentXML::XreadText (element, C_dravoImageNameTag, {});

    // A text without the count and its dot is no picture; the bytes stay.
    if (const auto* text = XComponentXML::XfindValue (element, C_dravoImageDataTag); text != nullptr && text->containsChar ('.'))
        XDrawingPicture::XdecodePictureText (*text, imageData);

    sliderTimeout = XComponentXML::XreadInt (element, C_dravoSliderTimeoutTag, 0);
    // Not a setting of its own but derived from the type, so it has to follow the read of
    // controlType and replaces any value set earlier.
    sendUnchanged = controlType == typeAction;
    return true;
}

// One chain of && in which a field at its default counts as success without writing, and the first
// failed write stops the rest and returns false.
bool XControlDravoControlComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    auto text = [stream] (const juce::String& tag, const juce::String& value)
    {
        return value.isEmpty() || XComponentXML::XwriteText (stream, tag, value);
    };

    // The picture is written in JUCE's own base64 form, byte count, dot, then data, which is why
    // the load looks for a dot before decoding.
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (controllerID == 0 || XComponentXML::XwriteRaw (stream, C_dravoControlIDTag, juce::String ((int) controllerID)))
        && text (C_dravoLabelTag, label)
        && (reverse != 1 || XComponentXML::XwriteRaw (stream, C_dravoInvertTag, "1"))
        && (controlType == typeNone || XComponentXML::XwriteInt (stream, C_dravoActionTag, controlType))
        && text (C_dravoOnTextTag, onText)
        && text (C_dravoOffTextTag, offText)
        && (! advancedOnly || XComponentXML::XwriteFlag (stream, C_dravoAdvanceTag))
        && (! labelAsImage || XComponentXML::XwriteFlag (stream, C_dravoLabelImageTag))
        && text (C_dravoImageNameTag, imageName)
        && (imageData.isEmpty() || XComponentXML::XwriteRaw (stream, C_dravoImageDataTag, imageData.toBase64Encoding()))
        && (sliderTimeout == 0 || XComponentXML::XwriteInt (stream, C_dravoSliderTimeoutTag, sliderTimeout))
        && text (C_dravoOptionStringTag, optionNames.joinIntoString (XControlBaseComponent::C_optionStringTokens));
}

//==============================================================================
void XControlDravoControlComponent::XsetGenericControlOptionStringList (const juce::String& text)
{
    // Replaces the whole list. The order matters, since a name is later found by its index alone.
    optionNames = XControlValueRules::XsplitOptionString (text, C_optionStringTokens, C_optionStringQuotes);
}

void XControlDravoControlComponent::XsetLabelImageFileName (const juce::String& name)
{
    imageName = name;
    XpropagateParentModifiedState (true);
}

const juce::StringArray& XControlDravoControlComponent::XgetParameterStringList()
{
    if (controlKind == 3)
        return optionNames;

    return XControlBaseComponent::XgetParameterStringList();
}

// For kind 3 the raw value is turned into an index by counting steps from uiMin. With uiMin 10 and
// uiStep 5, raw 20 gives index 2, the third name; raw 22 gives 2 as well, as the division drops
// the remainder. A value outside the range, or one with no name at its index, gets the base class
// text.
juce::String XControlDravoControlComponent::XgetDSPDisplayStirngFromDisplayRawValue (int displayRaw)
{
    // A step of 0 or less names no option.
    if (controlKind == 3 && uiStep > 0 && uiMin <= displayRaw && displayRaw <= uiMax)
    {
        // Widened before subtracting, since the distance between two int limits can exceed an int.
        // The range test above keeps the result from being negative, so only the upper end is
        // checked next.
        const auto index = ((juce::int64) displayRaw - (juce::int64) uiMin) / uiStep;

        if (index < optionNames.size())
            return optionNames[(int) index];
    }

    return XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (displayRaw);
}

juce::String XControlDravoControlComponent::XgetDSPDisplayStringFromDSPValue (int dspRaw)
{
    if (controlKind != 3)
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (dspRaw);

    // Option names are indexed on the UI raw scale, so the DSP value is first converted to a
    // display value and from there to a UI raw value.
    return XgetDSPDisplayStirngFromDisplayRawValue (XconvertDisplayDoubleToDisplayRawValue (XconvertDSPtoDoubleDisplayValue (dspRaw)));
}

//==============================================================================
bool XControlDravoControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // Has to come first: the removals below act on rows already in the list.
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    const bool readOnly = XControlWidgetRules::XisPanelItemReadOnly (editing, dragAndDrop);

    list.XremovePropertyData (KPROP_SHOW_VALUE_UNIT);

    if (! parameterIDs.isEmpty())
    {
        list.XaddPropertyData (KPROP_WALL_CONTROL_TYPE, readOnly, controlType + 1);
        list.XaddPropertyData (KPROP_ADVANCE_MODE_ONLY, readOnly, advancedOnly);
    }

    if (controlType == typeSlider)
    {
        // A stored 0 stands for the default and is shown as C_defaultTimeoutChoice; the edit maps
        // that choice back to 0, which the save then omits.
        list.XaddPropertyData (KPROP_TIMEOUT, readOnly, sliderTimeout == 0 ? C_defaultTimeoutChoice : sliderTimeout);
    }
    else
    {
        // Only the rows go; uiMin, uiMax and uiStep keep their values and still count in the
        // selection list check of xsetControlType.
        for (auto id : { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE })
            list.XremovePropertyData (id);
    }

    if (controlType == typeToggle || controlType == typeMomentary)
    {
        list.XaddPropertyData (KPROP_INVERT, readOnly, reverse == 1);
        list.XaddPropertyData (KPROP_ON_LABEL, readOnly, onText);
        list.XaddPropertyData (KPROP_OFF_LABEL, readOnly, offText);
    }

    if (controlType == typeAction)
        XControlWidgetRules::XaddActionValueRows (*this, list, readOnly);

    return true;
}

// Takes the row's choice, which is the type plus 1, and returns true only when the type really
// changed. A refused choice leaves all fields as they were.
bool XControlDravoControlComponent::xsetControlType (int choice)
{
    // The size check runs before the test for an unchanged type, so choosing the list again can
    // also bring up the warning.
    if (choice == typeSelectionList + 1)
    {
        juce::int64 range = 0, step = 0;

        if (parameterDefinition != nullptr)
        {
            // The overlap of the parameter's range and the UI limits: a parameter of 0 to 100 with
            // limits of 20 to 500 gives 100 - 20 = 80, which at a step of 5 is 16 steps.
            range = juce::jmin ((juce::int64) parameterDefinition->XgetMaximum(), (juce::int64) uiMax)
                  - juce::jmax ((juce::int64) parameterDefinition->XgetMinimum(), (juce::int64) uiMin);
            // The coarser step wins. C_noLimitMax in uiStep means no step of its own, so it must
            // not enter the comparison.
            step = uiStep == XControlValueRules::C_noLimitMax ? parameterDefinition->XgetStep()
                                                               : juce::jmax (uiStep, parameterDefinition->XgetStep());
        }
        else
        {
            range = (juce::int64) uiMax - (juce::int64) uiMin;
            step = uiStep;
        }

        // A step of 0 or less would make every value an entry.
        if (step <= 0 || range / step > C_maximumSelectionSteps)
        {
            xshowWarningMessage (XUtility::XgetMessage (tooManyValuesMessageRow, "Selection list has too many values. Max supported items : ")
                                 + juce::String (C_maximumSelectionSteps));
            return false;
        }

        if (controlType == typeSelectionList)
            return false;

        controlType = typeSelectionList;
        actionValue = -1;
        sendUnchanged = false;
        return true;
    }

    // Choosing none is ignored, so a control that has a type cannot be set back to typeNone here.
    if (choice == typeNone + 1 || choice == controlType + 1)
        return false;

    // Set before the next two lines, which test the new type. An action starts at the effective
    // minimum; the other types hold -1.
    controlType = choice - 1;
    actionValue = controlType == typeAction ? XControlWidgetRules::XeffectiveMinimum (*this) : -1;
    sendUnchanged = controlType == typeAction;
    return true;
}

bool XControlDravoControlComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // An id the base class accepts ends here and never reaches the switch.
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    // Stays true for the plain assignments; the helpers that can refuse an edit overwrite it.
    bool changed = true;

    switch ((int) id)
    {
        case KPROP_CONTROL_ACTION_VALUE:         changed = XControlWidgetRules::XeditActionValueText (*this, value); break;
        case KPROP_CONTROL_ACTION_VALUE_OPTION:  changed = XControlWidgetRules::XeditActionValueChoice (*this, value); break;
        case KPROP_WALL_CONTROL_TYPE:            changed = xsetControlType ((int) value); break;
        case KPROP_INVERT:                       reverse = (bool) value ? 1 : 0; break;
        case KPROP_ON_LABEL:                     onText = value.toString(); break;
        case KPROP_OFF_LABEL:                    offText = value.toString(); break;
        case KPROP_ADVANCE_MODE_ONLY:            advancedOnly = (bool) value; break;

        case KPROP_TIMEOUT:
        {
            const int choice = (int) value;
            sliderTimeout = choice == C_defaultTimeoutChoice ? 0 : choice;
            break;
        }

        case KPROP_LABEL_TEXT:
        {
            const auto text = value.toString();

            // Both label checks return before label is assigned, so a refused text keeps the old
            // label and marks nothing as modified. A text of exactly C_maximumLabelLength
            // characters is accepted.
            if (text.length() > C_maximumLabelLength)
            {
                xshowWarningMessage (XUtility::XgetMessage (labelTooLongMessageRow,
                                                            "Number of characters in control object label is over display limit of : ")
                                     + juce::String (C_maximumLabelLength));
                return false;
            }

            if (text.isEmpty())
            {
                xshowWarningMessage (labelEmptyMessageRow);
                return false;
            }

            label = text;
            break;
        }

        default:
            return false;
    }

    if (changed)
        XpropagateParentModifiedState (true);

    return changed;
}
