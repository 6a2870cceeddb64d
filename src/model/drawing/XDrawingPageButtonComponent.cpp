/*
 * Holds the model of the page button and its two logout variants: type, page name, label and
 * picture. The picture fields come from the XDrawingPicture part, which also reads and writes them
 * under the tag names handed over here. The button type decides which row the property sheet
 * offers, while every field is kept and saved whatever the type. A new image name only raises a
 * flag, and loading the bytes is left to others. The logout variants reuse everything and just
 * take one row away.
 */
#include "XDrawingPageButtonComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>

const juce::String XDrawingPageButtonComponent::C_pageButtonTypeTag (XComponentXML::XmakeTag ("BUTTON_TYPE"));
const juce::String XDrawingPageButtonComponent::C_pageScreenNameTag (XComponentXML::XmakeTag ("PAGE_NAME"));
const juce::String XDrawingPageButtonComponent::C_pageLabelTag (XComponentXML::XmakeTag ("NAME"));
const juce::String XDrawingPageButtonComponent::C_pageImgNameTag (XComponentXML::XmakeTag ("IMAGE"));
const juce::String XDrawingPageButtonComponent::C_pageImgDataTag (XComponentXML::XmakeTag ("IMAGE_DATA"));
const juce::String XDrawingPageButtonComponent::C_pageImgLocationTag (XComponentXML::XmakeTag ("SYS"));

// The order must match the value list given to XsetPropertyOptions: the first name belongs to type
// 1, the second to type 2.
const juce::StringArray XDrawingPageButtonComponent::C_buttonTypeNames { "Text Label Button", "Image Button" };

void XDrawingPageButtonComponent::XobjectInitialize()
{
    buttonType = XTEXT_LABEL_BUTTON;
    pageName.clear();
    buttonLabel.clear();
    xinitializePicture();
    xinitializeDrawing (80, 40, C_panelPasteTargets);
}

void XDrawingPageButtonComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* button = XBaseObject::XcloneTarget<XDrawingPageButtonComponent> (target, "XDrawingPageButtonComponent::XobjectClone: Invalid object type!");

    if (button == nullptr)
        return;

    button->pageName = pageName;
    button->buttonLabel = buttonLabel;
    button->imageName = imageName;
}

bool XDrawingPageButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    // An element without BUTTON_TYPE loads as a text button.
    buttonType = XComponentXML::XreadInt (element, C_pageButtonTypeTag, XTEXT_LABEL_BUTTON);
    pageName = XComponentXML::XreadText (element, C_pageScreenNameTag, {});
    buttonLabel = XComponentXML::XreadText (element, C_pageLabelTag, {});
    // The picture part is told which tags to use. For a button, NAME holds the label, so the
    // picture's name is stored under IMAGE instead.
    xreadPicture (element, C_pageImgNameTag, C_pageImgDataTag, C_pageImgLocationTag);
    return true;
}

bool XDrawingPageButtonComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Empty texts are skipped and count as success. The first write that fails stops the chain and
    // makes the result false.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && (buttonType == 0 || XComponentXML::XwriteInt (stream, C_pageButtonTypeTag, buttonType))
        && (pageName.isEmpty() || XComponentXML::XwriteText (stream, C_pageScreenNameTag, pageName))
        && (buttonLabel.isEmpty() || XComponentXML::XwriteText (stream, C_pageLabelTag, buttonLabel))
        && xwritePicture (stream, C_pageImgNameTag, C_pageImgDataTag, C_pageImgLocationTag);
}

bool XDrawingPageButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = xisReadOnlyRow (editing, dragAndDrop);

    list.XaddPropertyData (KPROP_PAGE_BUTTON_TYPE, readOnly, buttonType);
    list.XsetPropertyOptions (KPROP_PAGE_BUTTON_TYPE, C_buttonTypeNames, { XTEXT_LABEL_BUTTON, XIMAGE_BUTTON });
    list.XaddPropertyData (KPROP_SCREEN_NAME, readOnly, pageName);

    // The two rows exclude each other, and a type other than 1 or 2 gets neither. The choice is
    // made when the list is filled, so after a change of type the list has to be filled again to
    // show the other row.
    if (buttonType == XIMAGE_BUTTON)
        list.XaddPropertyData (KPROP_BUTTON_IMAGE_NAME, readOnly, imageName);
    else if (buttonType == XTEXT_LABEL_BUTTON)
        list.XaddPropertyData (KPROP_BUTTON_LABEL, readOnly, buttonLabel);

    return true;
}

bool XDrawingPageButtonComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // Ids the base takes are finished here, so the branches below see only what it declined.
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_SCREEN_NAME)
    {
        pageName = value.toString();
    }
    else if (id == KPROP_BUTTON_LABEL)
    {
        buttonLabel = value.toString();
    }
    else if (id == KPROP_BUTTON_IMAGE_NAME)
    {
        // The view reloads the bytes; until then the old picture stays.
        imageName = value.toString();
        // The flag tells the view that imageData no longer belongs to imageName. Without it the
        // new name would stay paired with the old bytes.
        imageReloadPending = true;
    }
    else if (id == KPROP_PAGE_BUTTON_TYPE)
    {
        // Choosing the current type again leaves before the modified mark, so it does not count as
        // a change to the panel. The caller gets the same false as for an unknown id.
        if ((int) value == buttonType)
            return false;

        buttonType = (int) value;
    }
    else
    {
        return false;
    }

    // Reached only when one of the fields above was set.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XDrawingPageLogoutButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // The inherited rows must be in the list before one can be removed. Only the row goes:
    // pageName is still loaded and saved, and the inherited update method still accepts its id.
    XDrawingPageButtonComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XremovePropertyData (KPROP_SCREEN_NAME);
    return true;
}

bool XDrawingPanelLogoutButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // Same order as for the page logout button: fill first, then remove.
    XDrawingPageButtonComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XremovePropertyData (KPROP_SCREEN_NAME);
    return true;
}
