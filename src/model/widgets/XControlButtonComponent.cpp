#include "XControlButtonComponent.h"
#include <model/component/XWebAppend.h>
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/component/XComponentXML.h>
#include <model/controls/XControlValueRules.h>

const juce::String XControlButtonComponent::C_buttonOffTextTag (XComponentXML::XmakeTag ("BUTTON_TEXT"));
const juce::String XControlButtonComponent::C_buttonOnTextTag (XComponentXML::XmakeTag ("BUTTON_ON_TEXT"));
const juce::String XControlButtonComponent::C_buttonImageNameTag (XComponentXML::XmakeTag ("BUTTON_IMG_NAME"));
const juce::String XControlButtonComponent::C_buttonOnImageNameTag (XComponentXML::XmakeTag ("BUTTON_ON_IMG_NAME"));
const juce::String XControlButtonComponent::C_buttonOffColorTag (XComponentXML::XmakeTag ("BUTTON_OFF_COLOR"));
const juce::String XControlButtonComponent::C_buttonImageDataTag (XComponentXML::XmakeTag ("BUTTON_IMG_DATA"));
const juce::String XControlButtonComponent::C_buttonOnImageDataTag (XComponentXML::XmakeTag ("BUTTON_ON_IMG_DATA"));
const juce::String XControlButtonComponent::C_buttonImgLocationTag (XComponentXML::XmakeTag ("IMG_SYS"));
const juce::String XControlButtonComponent::C_buttonOnImgLocationTag (XComponentXML::XmakeTag ("ON_IMG_SYS"));
const juce::String XControlButtonComponent::C_buffonTypeTag (XComponentXML::XmakeTag ("BUTTON_TYPE"));
const juce::String XControlButtonComponent::C_buttonNameTag (XComponentXML::XmakeTag ("NAME"));
const juce::String XControlButtonComponent::C_buttonReverseTag (XComponentXML::XmakeTag ("REVERSE"));
const juce::String XControlButtonComponent::C_buttonMomentaryMinHoldTimeTag (XComponentXML::XmakeTag ("BUTTON_MIN_HOLD_TIME"));
const juce::String XControlButtonComponent::C_buttonMomentaryRepeatTimeTag (XComponentXML::XmakeTag ("BUTTON_REPEAT_TIME"));
const juce::String XControlButtonComponent::C_qevconsoleButtonTypeTag (XComponentXML::XmakeTag ("DEF_NAME"));

namespace
{
    bool hasLabelPair (int kind)
    {
        return kind == 4 || kind == 5 || kind == 6 || kind == 10 || kind == 11 || kind == 13;
    }

    bool hasOffColour (int kind)
    {
        return kind == 5 || kind == 6 || kind == 10 || kind == 11 || kind == 13;
    }

    bool isMomentary (int kind)
    {
        return kind >= 11 && kind <= 13;
    }
}

//==============================================================================
bool XControlButtonComponent::XisPushKind (int kind) noexcept
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 9;
}

bool XControlButtonComponent::XisImageKind (int kind) noexcept
{
    return kind == 7 || kind == 8 || kind == 12;
}

//==============================================================================
void XControlButtonComponent::XobjectInitialize()
{
    buttonType = 1;
    offText.clear();
    onText.clear();
    offImageName.clear();
    onImageName.clear();
    offColour.clear();
    offImageSystem = onImageSystem = true;
    offImageChanged = onImageChanged = false;
    reverse = false;
    minHoldTime = C_minimumHoldTime;
    repeatTime = 0;

    XControlBaseComponent::XobjectInitialize();

    sendUnchanged = true;
    onlineReady = false;
}

void XControlButtonComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* button = XControlWidgetRules::XcloneTarget<XControlButtonComponent> (target, "XControlButtonComponent::XobjectClone: Invalid object type!");

    if (button == nullptr)
        return;

    if (button == this)
        return;

    button->buttonType = buttonType;
    button->offText = offText;
    button->onText = onText;
    button->offImageName = offImageName;
    button->onImageName = onImageName;
    button->offColour = offColour;
    button->offImage.XsetImageData (offImage.XgetImageData());
    button->onImage.XsetImageData (onImage.XgetImageData());
    button->offImageSystem = offImageSystem;
    button->onImageSystem = onImageSystem;
    button->offImageChanged = offImageChanged;
    button->onImageChanged = onImageChanged;
    button->reverse = reverse;
    button->minHoldTime = minHoldTime;
    button->repeatTime = repeatTime;
}

//==============================================================================
bool XControlButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    offText = XComponentXML::XreadText (element, C_buttonOffTextTag, {});
    onText = XComponentXML::XreadText (element, C_buttonOnTextTag, {});
    offImageName = XComponentXML::XreadText (element, C_buttonImageNameTag, {});
    onImageName = XComponentXML::XreadText (element, C_buttonOnImageNameTag, {});
    offColour = XComponentXML::XreadText (element, C_buttonOffColorTag, {});
    offImage.XsetImageData (XDrawingPicture::XreadPictureText (element, C_buttonImageDataTag));
    onImage.XsetImageData (XDrawingPicture::XreadPictureText (element, C_buttonOnImageDataTag));
    offImageSystem = XComponentXML::XreadFlag (element, C_buttonImgLocationTag);
    onImageSystem = XComponentXML::XreadFlag (element, C_buttonOnImgLocationTag);

    if (offText.isEmpty() && onText.isEmpty())
        offText = onText = XComponentXML::XreadText (element, C_buttonNameTag, {});

    reverse = XComponentXML::XreadFlag (element, C_buttonReverseTag);
    minHoldTime = XComponentXML::XreadInt (element, C_buttonMomentaryMinHoldTimeTag, C_minimumHoldTime);
    repeatTime = XComponentXML::XreadInt (element, C_buttonMomentaryRepeatTimeTag, 0);
    buttonType = XComponentXML::XreadInt (element, C_buffonTypeTag, 0);
    consoleKindName = XComponentXML::XreadText (element, C_qevconsoleButtonTypeTag, {});

    if (buttonType < 0 || buttonType > 9)
        return true;

    if (XisPushKind (buttonType))
    {
        sendUnchanged = true;
    }
    else if (buttonType == 0 && consoleKindName.isNotEmpty())
    {
        buttonType = XControlWidgetRules::XkindOfOlderName (consoleKindName,
            { "ActionButton", "ActionColourButton", "ActionRoundButton", "ToggleButton", "ToggleColorButton", "ToggleRoundButton" });

        if (XisPushKind (buttonType))
            sendUnchanged = true;
    }

    return true;
}

bool XControlButtonComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm))
        return false;

    const bool image = XisImageKind (buttonType);
    const bool onPicture = XhasOnImage (buttonType);
    const auto& offBytes = offImage.XgetImageData();
    const auto& onBytes = onImage.XgetImageData();

    bool ok = true;
    ok = ok && (offText.isEmpty() || XComponentXML::XwriteText (stream, C_buttonOffTextTag, offText));
    ok = ok && (onText.isEmpty() || XComponentXML::XwriteText (stream, C_buttonOnTextTag, onText));
    ok = ok && (offColour.isEmpty() || XComponentXML::XwriteText (stream, C_buttonOffColorTag, offColour));
    ok = ok && (! image || offImageName.isEmpty() || XComponentXML::XwriteText (stream, C_buttonImageNameTag, offImageName));
    ok = ok && (! onPicture || onImageName.isEmpty() || XComponentXML::XwriteText (stream, C_buttonOnImageNameTag, onImageName));
    // The base-64 alphabet needs no escaping.
    ok = ok && (! image || XDrawingPicture::XisEmbeddedResource (offImageName) || offBytes.isEmpty()
                || XComponentXML::XwriteRaw (stream, C_buttonImageDataTag, offBytes.toBase64Encoding()));
    ok = ok && (! onPicture || XDrawingPicture::XisEmbeddedResource (onImageName) || onBytes.isEmpty()
                || XComponentXML::XwriteRaw (stream, C_buttonOnImageDataTag, onBytes.toBase64Encoding()));
    ok = ok && (! image || ! offImageSystem || XComponentXML::XwriteFlag (stream, C_buttonImgLocationTag));
    ok = ok && (! onPicture || ! onImageSystem || XComponentXML::XwriteFlag (stream, C_buttonOnImgLocationTag));
    ok = ok && (buttonType == 0 || XComponentXML::XwriteInt (stream, C_buffonTypeTag, buttonType));
    ok = ok && (! olderPanelForm || onText.isEmpty() || XComponentXML::XwriteText (stream, C_buttonNameTag, onText));
    ok = ok && (! reverse || XComponentXML::XwriteFlag (stream, C_buttonReverseTag));
    ok = ok && (minHoldTime <= C_minimumHoldTime || XComponentXML::XwriteInt (stream, C_buttonMomentaryMinHoldTimeTag, minHoldTime));
    ok = ok && (repeatTime <= 0 || XComponentXML::XwriteInt (stream, C_buttonMomentaryRepeatTimeTag, repeatTime));
    ok = ok && (! olderPanelForm || consoleKindName.isEmpty()
                || XComponentXML::XwriteText (stream, C_qevconsoleButtonTypeTag, consoleKindName));
    return ok;
}

//==============================================================================
bool XControlButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    const bool readOnly = XControlWidgetRules::XisLockedReadOnly (*this, editing, dragAndDrop);

    list.XaddPropertyData (KPROP_BUTTON_TYPE, readOnly, buttonType);

    if (hasLabelPair (buttonType))
    {
        list.XaddPropertyData (KPROP_ON_LABEL, readOnly, onText);
        list.XaddPropertyData (KPROP_OFF_LABEL, readOnly, offText);
    }
    else if (XhasOnImage (buttonType))
    {
        list.XaddPropertyData (KPROP_ON_IMAGE_NAME, readOnly, onImageName);
        list.XaddPropertyData (KPROP_OFF_IMAGE_NAME, readOnly, offImageName);
    }
    else if (buttonType == 7)
    {
        list.XaddPropertyData (KPROP_OFF_IMAGE_NAME, readOnly, offImageName);
    }
    else
    {
        list.XaddPropertyData (KPROP_OFF_LABEL, readOnly, offText);
    }

    list.XaddPropertyData (KPROP_INVERT, readOnly, reverse);

    if (XisPushKind (buttonType))
        XControlWidgetRules::XaddActionValueRows (*this, list, readOnly);

    if (hasOffColour (buttonType))
        list.XaddPropertyData (KPROP_OFF_COLOR, readOnly, offColour);

    if (buttonType == 1 || buttonType == 4)
        list.XremovePropertyData (KPROP_OBJECT_COLOR);

    if (isMomentary (buttonType))
    {
        list.XaddPropertyData (KPROP_MIN_ON_HOLD_TIME_MS, readOnly, minHoldTime);
        list.XaddPropertyData (KPROP_ON_OFF_REPEAT_TIME_MS, readOnly, repeatTime);
    }

    return true;
}

bool XControlButtonComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    auto setText = [] (juce::String& field, const juce::String& text)
    {
        if (field == text)
            return false;

        field = text;
        return true;
    };

    bool changed = false;

    switch ((int) id)
    {
        case KPROP_CONTROL_ACTION_VALUE:         changed = XControlWidgetRules::XeditActionValueText (*this, value); break;
        case KPROP_CONTROL_ACTION_VALUE_OPTION:  changed = XControlWidgetRules::XeditActionValueChoice (*this, value); break;
        case KPROP_ON_LABEL:                     changed = setText (onText, value.toString()); break;
        case KPROP_OFF_LABEL:                    changed = setText (offText, value.toString()); break;
        case KPROP_OFF_COLOR:                    changed = setText (offColour, XControlWidgetRules::XcolourOf (value)); break;

        case KPROP_INVERT:
        {
            const bool flag = (bool) value;
            changed = flag != reverse;
            reverse = flag;
            break;
        }

        case KPROP_ON_IMAGE_NAME:
            changed = setText (onImageName, value.toString());
            onImageChanged = onImageChanged || changed;
            break;

        case KPROP_OFF_IMAGE_NAME:
            changed = setText (offImageName, value.toString());
            offImageChanged = offImageChanged || changed;
            break;

        case KPROP_BUTTON_TYPE:
        {
            const int kind = (int) value;

            if (kind == buttonType)
                return false;

            if (XisPushKind (kind))
            {
                if (! XisPushKind (buttonType))
                    actionValue = XControlWidgetRules::XeffectiveMinimum (*this);

                sendUnchanged = true;
                uiMax = XControlValueRules::C_noLimitMax;
                uiMin = XControlValueRules::C_noLimitMin;
                uiStep = XControlValueRules::C_noLimitMax;
            }
            else
            {
                if (XisPushKind (buttonType))
                    actionValue = -1;

                sendUnchanged = false;
            }

            buttonType = kind;
            changed = true;
            break;
        }

        case KPROP_MIN_ON_HOLD_TIME_MS:
        {
            const int time = juce::jmax (C_minimumHoldTime, (int) value);
            changed = time != minHoldTime;
            minHoldTime = time;
            break;
        }

        case KPROP_ON_OFF_REPEAT_TIME_MS:
        {
            const int time = (int) value;
            changed = time != repeatTime;
            repeatTime = time;
            break;
        }

        default:
            return false;
    }

    if (changed)
        XpropagateParentModifiedState (true);

    return changed;
}

//==============================================================================
bool XControlButtonComponent::XloadButtonImageDataFromFile (const juce::String& fileName, juce::String& error)
{
    return offImage.XloadImageDataFromFile (fileName, error);
}

bool XControlButtonComponent::XloadButtonOnImageDataFromFile (const juce::String& fileName, juce::String& error)
{
    return onImage.XloadImageDataFromFile (fileName, error);
}

bool XControlButtonComponent::XloadButtonImageDataFromName (const juce::String& name, const juce::Array<juce::File>& folders,
                                                            juce::String& error)
{
    return offImage.XloadImageDataFromName (name, folders, error);
}

bool XControlButtonComponent::XloadButtonOnImageDataFromName (const juce::String& name, const juce::Array<juce::File>& folders,
                                                              juce::String& error)
{
    return onImage.XloadImageDataFromName (name, folders, error);
}

//==============================================================================
bool XControlButtonComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                 XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // By kind 1 to 13: the type text and the class (0 action, 1 toggle, 2 momentary).
    static const char* const types[] = { "ActionButton", "ActionColorButton", "ActionRoundButton", "ToggleButton",
                                         "ToggleColorButton", "ToggleRoundButton", "ActionImageButton", "ToggleImageButton",
                                         "ActionSimpleButton", "ToggleSimpleButton", "ToggleRoundButton", "ToggleImageButton",
                                         "ToggleSimpleButton" };
    static const int classes[] = { 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 2, 2, 2 };
    static const char* const comments[] = { "   <!-- Action Button -->\n", "   <!-- Toggle Button -->\n", "   <!-- Momentary Button -->\n" };

    const bool known = buttonType >= 1 && buttonType <= 13;
    const int kindClass = known ? classes[buttonType - 1] : -1;

    if (js != nullptr)
    {
        XopenWebEntry (*js, objectIndex, "");
        XWebAppend::Xappend (*js, "objType:\"" + juce::String (known ? types[buttonType - 1] : "") + "\", objName:\"" + XwebObjectName() + "\", \n");
    }

    if (! XControlBaseComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    if (buttonType == 8 || buttonType == 12)
        XWebAppend::Xappend (*js, ",\nimage:\"" + XWebText::XjsString (offImageName) + "\", onImage:\"" + XWebText::XjsString (onImageName) + "\"");
    else if (buttonType == 7)
        XWebAppend::Xappend (*js, ",\nimage:\"" + XWebText::XjsString (offImageName) + "\"");

    const auto label = XWebText::XjsString (XUtility::XconvertLabelStringToWebLabelString (offText));

    if (kindClass == 0)
        XWebAppend::Xappend (*js, ",\nobjLabel:\"" + label + "\", actionValue:" + juce::String (actionValue) + "\n");
    else if (kindClass > 0)
        XWebAppend::Xappend (*js, ",\nobjLabel:\"" + label + "\", objOnLabel:\""
                         + XWebText::XjsString (XUtility::XconvertLabelStringToWebLabelString (onText))
                         + "\", objOffColor:\"" + XWebText::XjsString (offColour) + "\", reverse:" + (reverse ? "true" : "false") + "\n");

    XWebAppend::Xappend (*js, "\n};\n");

    if (! known)
        return true;

    const auto name = XwebObjectName();
    XWebAppend::Xappend (*html, comments[kindClass]);
    XWebAppend::Xappend (*html, "   <div class=\"XButtonObject\" id=\"" + name + "_Obj\" >\n");
    XWebAppend::Xappend (*html, "   <div class=\"XButtonOffMask\" id=\"" + name + "_OffMask\"></div>\n");
    XWebAppend::Xappend (*html, "   <div class=\"XButtonName\" id=\"" + name + "_Name\"></div>\n");
    XWebAppend::Xappend (*html, "   <div class=\"XButtonAction\" id=\"" + name + "_Action\"></div>\n");
    XWebAppend::Xappend (*html, XwebTailLines());
    return true;
}
