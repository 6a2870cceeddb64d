/*
 * Carries a label's shown text and its per-channel template between the XML element, the property
 * sheet, clones and the DXF drawing. The clone, load, save and property methods let a base class
 * do its share first and then add the label's own part. Only labelText can be edited or drawn
 * here; dynamicLabelText just travels through loading, saving and cloning.
 */
#include "XDrawingLabelComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

const juce::String XDrawingLabelComponent::C_labelTextTag (XComponentXML::XmakeTag ("LABEL_TEXT"));
const juce::String XDrawingLabelComponent::C_labelDynTextTag (XComponentXML::XmakeTag ("DYNAMIC_LABEL_TEXT"));
const juce::String XDrawingLabelComponent::C_labelNameTag (XComponentXML::XmakeTag ("NAME"));

const juce::String XDrawingLabelComponent::C_inputSubstitudeString ("#i");
const juce::String XDrawingLabelComponent::C_outputSubstitudeString ("#o");
const juce::String XDrawingLabelComponent::C_frequencySubstitudeString ("#f");
const juce::String XDrawingLabelComponent::C_frequencyStringSubtitudeString ("#GEQFrequency");

void XDrawingLabelComponent::XobjectInitialize()
{
    labelText.clear();
    xinitializeDrawing (60, 20, C_shapePasteTargets);
}

void XDrawingLabelComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* label = XBaseObject::XcloneTarget<XDrawingLabelComponent> (target, "XDrawingLabelComponent::XobjectClone: Invalid object type!");

    if (label == nullptr)
        return;

    label->labelText = labelText;
    label->dynamicLabelText = dynamicLabelText;
}

bool XDrawingLabelComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    // A missing attribute gives an empty string, which is what the fallback below tests. An
    // element with only NAME="Gain" loads as "Gain"; with LABEL_TEXT="Mute" as well, NAME is not
    // looked at.
    labelText = XComponentXML::XreadText (element, C_labelTextTag, {});
    dynamicLabelText = XComponentXML::XreadText (element, C_labelDynTextTag, {});

    // Older files kept the text in NAME; it is written back as LABEL_TEXT.
    if (labelText.isEmpty())
        labelText = XComponentXML::XreadText (element, C_labelNameTag, {});

    return true;
}

bool XDrawingLabelComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The chain stops at the first failed write and returns false. An empty text counts as success
    // without writing anything, and loading restores it as empty.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && (labelText.isEmpty() || XComponentXML::XwriteText (stream, C_labelTextTag, labelText))
        && (dynamicLabelText.isEmpty() || XComponentXML::XwriteText (stream, C_labelDynTextTag, dynamicLabelText));
}

bool XDrawingLabelComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    // The template gets no row, so the property sheet cannot change it.
    list.XaddPropertyData (KPROP_LABEL_TEXT, xisReadOnlyRow (editing, dragAndDrop), labelText);
    return true;
}

bool XDrawingLabelComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base is asked first; an id it accepts never reaches the test below.
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_LABEL_TEXT)
        return false;

    // The new text is stored before the owners are told. It is not compared with the old one, so
    // entering the same text also marks them modified.
    labelText = value.toString();
    XpropagateParentModifiedState (true);
    return true;
}

bool XDrawingLabelComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                 juce::Point<int>*, unsigned int& handle, unsigned int)
{
    // Having no origin or lying outside the range is not an error: the label is left out and true
    // is returned.
    if (origin == nullptr || ! xisInDxfRange (*origin))
        return true;

    const auto topLeft = xgetDxfTopLeft (*origin);

    // The fill is written first, so a viewer that paints in file order does not cover the outline
    // and text with it. The same handle variable is passed by reference through all three calls.
    XDxfDocWriter::XwriteFillRectangle (stream, handle, topLeft, compWidth, compHeight, C_cornerRadius,
                                        XUtility::XgetColourRGBForName (compColourName));
    XDxfDocWriter::XwriteRectangle (stream, handle, topLeft, compWidth, compHeight, C_cornerRadius,
                                    XUtility::XgetColourRGBForName (compBorderColourName));

    // Half the font size, truncated before it becomes the text height.
    XDxfDocWriter::XwriteString (stream, handle, labelText, topLeft, compWidth, compHeight,
                                 (float) (compFontSize / 2), XDXF_ALIGN_MIDDLE_CENTRE,
                                 XUtility::XgetColourRGBForName (compTextColourName));
    return true;
}
