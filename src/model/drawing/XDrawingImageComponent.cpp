/*
 * Carries a picture's name, bytes, SYS setting and reload flag through creation, cloning, XML,
 * property editing and DXF output. Cloning and XML run the expandable base first and then handle
 * the picture, with the same three tags for reading and writing. Editing the name loads nothing
 * here: it only raises a flag for a later reload.
 */
#include "XDrawingImageComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>

const juce::String XDrawingImageComponent::C_imgNameTag (XComponentXML::XmakeTag ("IMAGE"));
const juce::String XDrawingImageComponent::C_imgDataTag (XComponentXML::XmakeTag ("IMAGE_DATA"));
const juce::String XDrawingImageComponent::C_imgLocationTag (XComponentXML::XmakeTag ("SYS"));

void XDrawingImageComponent::XobjectInitialize()
{
    xinitializePicture();
    xinitializeDrawing (60, 60, C_panelPasteTargets);
}

void XDrawingImageComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* image = XBaseObject::XcloneTarget<XDrawingImageComponent> (target, "XDrawingImageComponent::XobjectClone: Invalid object type!");

    if (image == nullptr)
        return;

    image->imageName = imageName;
    image->imageData = imageData;   // shared: neither side changes a block in place
    image->systemImage = systemImage;
    // Copied too, so a clone taken between a name change and the reload still gets the new
    // picture.
    image->imageReloadPending = imageReloadPending;
}

bool XDrawingImageComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    xreadPicture (element, C_imgNameTag, C_imgDataTag, C_imgLocationTag);
    return true;
}

bool XDrawingImageComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The picture's attributes are written only after the base has succeeded, and a failure in
    // either part is returned.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && xwritePicture (stream, C_imgNameTag, C_imgDataTag, C_imgLocationTag);
}

bool XDrawingImageComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_IMAGE_FILE_NAME, xisReadOnlyRow (editing, dragAndDrop), imageName);
    return true;
}

bool XDrawingImageComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base gets the first chance at the id; false below means that neither it nor the image
    // knows the property.
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_IMAGE_FILE_NAME)
        return false;

    imageName = value.toString();

    if (imageName.isNotEmpty())
    {
        // No comparison with the former name is made, so entering the same name again also asks
        // for a reload.
        imageReloadPending = true;
    }
    else
    {
        XclearImageData();
        // A reload still pending from an earlier name is cancelled, since there is no longer a
        // name to load.
        imageReloadPending = false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

bool XDrawingImageComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                 juce::Point<int>*, unsigned int& handle, unsigned int)
{
    // Only the width is handed over; compHeight has no part in this call. A picture that is
    // skipped still returns true.
    if (origin != nullptr && xisInDxfRange (*origin))
        XwriteDxfPicture (stream, handle, xgetDxfTopLeft (*origin), compWidth);

    return true;
}
