/*
 * Holds the box, colours and font size of a component and carries them through initialisation,
 * cloning, XML, the property sheet, DXF and web output. Derived classes extend these methods by
 * calling them and adding their own part. When the object is also a container, the XML methods and
 * XprintDXF go on to its children after the object's own attributes or drawing. Edited geometry is
 * fitted to the surrounding container, while loaded and cloned values are taken as they are. An
 * edit handled here returns true only after a field was set and the change was reported to the
 * parents.
 */
#include "XSizableComponent.h"
#include <model/component/XWebAppend.h>

#include "XComponentXML.h"

#include <model/container/XBaseContainer.h>
#include <model/container/XUndoableContainer.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectCast.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XSizableComponent::C_compXTag (XComponentXML::XmakeTag ("X"));
const juce::String XSizableComponent::C_compYTag (XComponentXML::XmakeTag ("Y"));
const juce::String XSizableComponent::C_compWidthTag (XComponentXML::XmakeTag ("WIDTH"));
const juce::String XSizableComponent::C_compHeightTag (XComponentXML::XmakeTag ("HEIGHT"));
const juce::String XSizableComponent::C_compColorTag (XComponentXML::XmakeTag ("COMP_COLOR"));
const juce::String XSizableComponent::C_compBorderColorTag (XComponentXML::XmakeTag ("BORDER_COLOR"));
const juce::String XSizableComponent::C_compTextColorTag (XComponentXML::XmakeTag ("TEXT_COLOR"));
const juce::String XSizableComponent::C_compFontSizeTag (XComponentXML::XmakeTag ("F_SIZE"));

namespace
{
    /** Suspends the undo recording of an undoable container while it reads
        itself; cleared on every way out. */
    struct SizableComponentScopedLoading
    {
        explicit SizableComponentScopedLoading (XUndoableContainer* c) : container (c)
        {
            if (container != nullptr)
                container->loading = true;
        }

        ~SizableComponentScopedLoading()
        {
            if (container != nullptr)
                container->loading = false;
        }

        XUndoableContainer* container;
    };
}

//==============================================================================
void XSizableComponent::XobjectInitialize()
{
    compX = 0;
    compY = 0;

    // Device blocks get their canvas size in the constructor, and the factory
    // initialises every object right after building it: a size given that
    // early is the class's own default and survives. A box built without one
    // (both sizes 0 from construction) starts at the smallest size.
    if (compWidth <= 0)
        compWidth = C_minimumSize;

    // Same rule as for the width: a constructor's 300 stays 300, and 0 becomes C_minimumSize.
    if (compHeight <= 0)
        compHeight = C_minimumSize;

    compColourName = C_blackColourName;
    compTextColourName = C_whiteColourName;
    compBorderColourName = C_darkGreyColourName;
    compFontSize = C_defaultFontSize;
    // No paste target until a derived class sets its own, which it has to do after this call;
    // xinitializeDrawing does so.
    allowedPasteTargets = 0;
    XComponent::XobjectInitialize();
}

void XSizableComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XComponent::XobjectClone (target, copy);

    auto* sizable = XBaseObject::XcloneTarget<XSizableComponent> (target, "XSizableComponent::XobjectClone: Invalid object type!");

    if (sizable == nullptr)
        return;

    sizable->compX = compX;
    sizable->compY = compY;
    sizable->compWidth = compWidth;
    sizable->compHeight = compHeight;
    sizable->compColourName = compColourName;
    sizable->compTextColourName = compTextColourName;
    sizable->compBorderColourName = compBorderColourName;
    sizable->compFontSize = compFontSize;
    sizable->allowedPasteTargets = allowedPasteTargets;
}

bool XSizableComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSizableComponent::XloadXML: Null element");
        return false;
    }

    // Covers both the attributes and the children, and the destructor lifts it when either step
    // fails. For an object that is not an undoable container the pointer is null and nothing is
    // suspended.
    const SizableComponentScopedLoading loading (XobjectCast<XUndoableContainer> (this));

    // Attributes come before children, so a container already has its containerWidth and
    // containerHeight when XloadContainerXML runs.
    if (! XloadXMLAttribute (element))
        return false;

    if (auto* container = XobjectCast<XBaseContainer> (this))
        return container->XloadContainerXML (element);

    return true;
}

bool XSizableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XComponent::XloadXMLAttribute (element);

    // A missing number loads as 0, sizes included, replacing what XobjectInitialize had set; the
    // writer drops zeros on that understanding.
    compX = XComponentXML::XreadInt (element, C_compXTag, 0);
    compY = XComponentXML::XreadInt (element, C_compYTag, 0);
    compWidth = XComponentXML::XreadInt (element, C_compWidthTag, 0);
    compHeight = XComponentXML::XreadInt (element, C_compHeightTag, 0);
    compColourName = XComponentXML::XreadText (element, C_compColorTag, C_blackColourName);
    compBorderColourName = XComponentXML::XreadText (element, C_compBorderColorTag, C_darkGreyColourName);
    compTextColourName = XComponentXML::XreadText (element, C_compTextColorTag, C_whiteColourName);
    compFontSize = XComponentXML::XreadInt (element, C_compFontSizeTag, C_defaultFontSize);

    // The container's inner size belongs to the same element, so it is read along with the box. It
    // is separate from compWidth and compHeight, and it later bounds the children's geometry in
    // xupdateGeometry.
    if (auto* container = dynamic_cast<XBaseContainer*> (this))
    {
        container->containerWidth = XComponentXML::XreadInt (element, XBaseContainer::C_containerWidthTag, 0);
        container->containerHeight = XComponentXML::XreadInt (element, XBaseContainer::C_containerHeightTag, 0);
    }

    return true;
}

bool XSizableComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The base is given false for full; the caller's value goes only to the container step, which
    // adds the children.
    if (! XBaseObject::XupdateXML (stream, false, second, third))
        return false;

    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        return container->XupdateContainerXML (stream, full, second, third);

    return true;
}

bool XSizableComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Colour names are free text from the property sheet, so they are escaped
    // like every other text: a typed quote must not end the attribute.
    const bool ok = XComponent::XupdateXMLAttribute (stream, second, third)
        && (compX == 0 || XComponentXML::XwriteInt (stream, C_compXTag, compX))
        && (compY == 0 || XComponentXML::XwriteInt (stream, C_compYTag, compY))
        && (compWidth == 0 || XComponentXML::XwriteInt (stream, C_compWidthTag, compWidth))
        && (compHeight == 0 || XComponentXML::XwriteInt (stream, C_compHeightTag, compHeight))
        && (compColourName.isEmpty() || XComponentXML::XwriteText (stream, C_compColorTag, compColourName))
        && (compBorderColourName.isEmpty() || XComponentXML::XwriteText (stream, C_compBorderColorTag, compBorderColourName))
        && (compTextColourName.isEmpty() || XComponentXML::XwriteText (stream, C_compTextColorTag, compTextColourName))
        && (compFontSize == C_defaultFontSize || XComponentXML::XwriteInt (stream, C_compFontSizeTag, compFontSize));

    // Positions and sizes of 0 and the default font size were left out above, matching the
    // loader's fallbacks, so they come back the same.
    if (! ok)
        return false;

    // Unlike the box, these two are written even when 0.
    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        return XXMLUtility::XappendText (stream, XBaseContainer::C_containerWidthTag + juce::String (container->containerWidth)
                                                     + XBaseContainer::C_endQuoteTag)
            && XXMLUtility::XappendText (stream, XBaseContainer::C_containerHeightTag + juce::String (container->containerHeight)
                                                     + XBaseContainer::C_endQuoteTag);

    return true;
}

//==============================================================================
bool XSizableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;

    // Asked with both flags off, whatever the caller passed, while the rows below follow readOnly.
    XComponent::XloadPropertyAttributes (list, false, false);
    list.XaddPropertyData (KPROP_X, readOnly, compX);
    list.XaddPropertyData (KPROP_Y, readOnly, compY);
    list.XaddPropertyData (KPROP_WIDTH, readOnly, compWidth);
    list.XaddPropertyData (KPROP_HEIGHT, readOnly, compHeight);
    list.XaddPropertyData (KPROP_TEXT_COLOR, readOnly, compTextColourName);
    list.XaddPropertyData (KPROP_BORDER_COLOR, readOnly, compBorderColourName);
    list.XaddPropertyData (KPROP_OBJECT_COLOR, readOnly, compColourName);
    list.XaddPropertyData (KPROP_FONT_SIZE, readOnly, compFontSize);
    return true;
}

bool XSizableComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base gets the first look, and true means it has dealt with the id. Derived classes chain
    // in the same way, so an id unknown here must come back as false for them to try.
    if (XComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_X || id == KPROP_Y || id == KPROP_WIDTH || id == KPROP_HEIGHT)
    {
        if (! xupdateGeometry (id, (int) value))
            return false;
    }
    else if (id == KPROP_OBJECT_COLOR || id == KPROP_BORDER_COLOR || id == KPROP_TEXT_COLOR)
    {
        // Both choices are references: field so that the assignment reaches the member, fallback
        // to name the same default that XobjectInitialize gives that colour.
        auto& field = id == KPROP_OBJECT_COLOR ? compColourName
                    : id == KPROP_BORDER_COLOR ? compBorderColourName
                                               : compTextColourName;
        const auto& fallback = id == KPROP_OBJECT_COLOR ? C_blackColourName
                             : id == KPROP_BORDER_COLOR ? C_darkGreyColourName
                                                        : C_whiteColourName;
        field = value.toString();

        // Exactly "DEFAULT": a colour really named "default" stays as typed.
        if (field == XUtility::C_defaultColourName)
            field = fallback;
    }
    else if (id == KPROP_FONT_SIZE)
    {
        compFontSize = (int) value;
    }
    else
    {
        return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

bool XSizableComponent::xupdateGeometry (KavrelPropertyID id, int value)
{
    auto* container = dynamic_cast<XBaseContainer*> (containerComponent);

    // Without a container there are no bounds to fit into, so the edit is refused.
    if (container == nullptr)
        return false;

    // Rounds towards zero to a grid of 10: 47 becomes 40, and -7 becomes 0 and is accepted, while
    // -12 becomes -10 and is refused below.
    const int snapped = (value / 10) * 10;

    if (snapped < 0)
        return false;

    const bool horizontal = id == KPROP_X || id == KPROP_WIDTH;
    const int limit = horizontal ? container->containerWidth : container->containerHeight;

    // A value beyond the container is refused; one within it that overhangs only together with the
    // box's size or position is fitted below.
    if (snapped > limit)
        return false;

    if (id == KPROP_X || id == KPROP_Y)
    {
        auto& position = horizontal ? compX : compY;
        const int size = horizontal ? compWidth : compHeight;
        // Pulls the box back to the far edge. With a limit of 800 and a size of 100, 650 is kept
        // since it ends at 750, but 750 would end at 850 and becomes 700.
        position = snapped + size <= limit ? snapped : limit - size;
    }
    else
    {
        auto& size = horizontal ? compWidth : compHeight;
        const int position = horizontal ? compX : compY;
        // Here the position stays and the size gives way: at position 700 with a limit of 800, a
        // size of 200 becomes 100.
        const int fitted = position + snapped <= limit ? snapped : limit - position;
        // The class limits come last, so a typed 0 ends up as C_minimumSize.
        size = juce::jlimit (C_minimumSize, C_maximumSize, fitted);
    }

    return true;
}

//==============================================================================
bool XSizableComponent::XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                                   juce::Point<int>* extent, unsigned int& handle)
{
    // A virtual call, so derived classes add to the box before any child is drawn. handle goes
    // through by reference, letting the children carry on from where the object's own entities
    // stopped.
    if (! XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u))
        return false;

    if (auto* container = dynamic_cast<XBaseContainer*> (this); container != nullptr && container->childDrawing)
        return container->XprintContainerDXF (stream, origin, extent, handle);

    return true;
}

void XSizableComponent::XtriggerSizableComponentDataModelUpdatedCallback()
{
    // The JUCE change message is posted, not delivered at once: listeners are called later on the
    // message thread, and several calls in a row may reach them as one.
    sendChangeMessage();
}

XComponent* XSizableComponent::XgetContainerComponent()
{
    return xgetOwnerComponent();
}

bool XSizableComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                           XWebControlHash&, int&, int&)
{
    // html is checked though nothing goes into it here; overrides such as XNamedComponent's rely
    // on this test before they write.
    if (html == nullptr || js == nullptr || definition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSizableComponent::XgenerateWebFiles: null file stream! Abort!");
        return false;
    }

    // The page header takes the top 30 pixels of the browser page.
    XWebAppend::Xappend (*js, "x:" + juce::String (compX) + ", y:" + juce::String (compY + 30)
                     + ", width:" + juce::String (compWidth) + ", height:" + juce::String (compHeight) + ",\n");
    XWebAppend::Xappend (*js, "fontSize:" + juce::String (compFontSize)
                     + ", objColor:\"" + XWebText::XjsString (compColourName)
                     + "\", borderColor:\"" + XWebText::XjsString (compBorderColourName)
                     + "\", textColor:\"" + XWebText::XjsString (compTextColourName) + "\",\n");
    return true;
}

bool XSizableComponent::XgenerateWebConfigFiles (juce::OutputStream*, XWebControlHash&)
{
    // Nothing to write at this level; true lets a caller that chains results go on.
    return true;
}

void XSizableComponent::XgetComponentColourName (juce::String& fill, juce::String& border, juce::String& text) const
{
    fill = compColourName;
    border = compBorderColourName;
    text = compTextColourName;
}
