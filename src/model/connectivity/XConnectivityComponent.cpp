/*
 * Keeps a component's input and output points and carries work on the component through to them.
 * Saving, drawing, disconnecting and changes of state go through xforEachPoint, which takes inputs
 * before outputs and stops at the count, the list's end or the 256th point, so a count that is too
 * low hides points from it. Building the points is left to subclasses: cloning and a change of
 * kind set the target's state first and then call XreConstructIOPointsFromDefinition. A label
 * request takes a path of its own, from an input to the one output xgetPairedOutput finds for it.
 */
#include "XConnectivityComponent.h"

#include <model/component/XBOMData.h>
#include <model/component/XComponentPrompt.h>
#include <model/component/XComponentXML.h>
#include <model/container/XBaseContainer.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/components/XConnectivityObjectDefinition.h>
#include <export/XDxfDocWriter.h>

const juce::String XConnectivityComponent::C_numInPointTag (XComponentXML::XmakeTag ("NUM_IN_IO"));
const juce::String XConnectivityComponent::C_numOutPointTag (XComponentXML::XmakeTag ("NUM_OUT_IO"));
const juce::String XConnectivityComponent::C_inOffsetTag (XComponentXML::XmakeTag ("IN_OFFSET"));
const juce::String XConnectivityComponent::C_outOffsetTag (XComponentXML::XmakeTag ("OUT_OFFSET"));
const juce::String XConnectivityComponent::C_chOffsetDoneTag (XComponentXML::XmakeTag ("CH_OFFSET_DONE"));
// Bare names, not built by XmakeTag like the tags above: these two name elements, not attributes.
const juce::String XConnectivityComponent::C_oldInputElementName ("IN");
const juce::String XConnectivityComponent::C_oldOutputElementName ("OUT");

namespace
{
    // Offsets in drawing units for XprintDXF: the first two place the rows, the insets move a
    // point inward from the left edge (inputs) or the right edge (outputs).
    constexpr int connectivityComponentDxfPointTop = 37;
    constexpr int connectivityComponentDxfPointStep = 10;
    constexpr int dxfInputInset = 2;
    constexpr int dxfOutputInset = 15;
}

//==============================================================================
XConnectivityComponent::~XConnectivityComponent()
{
    // The lists hold raw pointers and free nothing themselves, so the points have to be deleted
    // here.
    xdeletePoints();
}

void XConnectivityComponent::xdeletePoints()
{
    // Every point, not just the first 256 a walk visits: each is owned here.
    for (auto* list : { &inputPoints, &outputPoints })
    {
        for (auto* point : *list)
            delete point;

        // Emptied after the deletes so that no list is left holding pointers to freed points.
        list->clear();
    }
}

XIO* XConnectivityComponent::XgetPointAt (const juce::Array<XIO*>& list, int index) noexcept
{
    // A negative index and one equal to the size both give null, which makes the unchecked read
    // valid. An empty place in the list gives null too, so callers need one test for both cases.
    return juce::isPositiveAndBelow (index, list.size()) ? list.getUnchecked (index) : nullptr;
}

bool XConnectivityComponent::XcheckDanteChannelLabel (const juce::Array<XIO*>& channels, const XIO* point, int pointType,
                                                      const juce::String& newLabel, juce::String& message)
{
    constexpr int emptyLabelRow = 224, duplicateLabelRow = 225;

    // Tested before the walk, so an empty label gets its own message even when another channel's
    // label is empty as well.
    if (newLabel.isEmpty())
    {
        message = XComponentPrompt::XmessageText (emptyLabelRow);
        return false;
    }

    for (auto* other : channels)
    {
        // The point itself is skipped, so giving a channel the label it already has passes. With
        // "A" and "B" shown on two points of one type, renaming the second to "A" fails, to "a"
        // succeeds.
        if (other == nullptr || other == point || other->ioPointType != pointType)
            continue;

        if (other->XgetDisplayLabel() == newLabel)
        {
            message = XComponentPrompt::XmessageText (duplicateLabelRow) + newLabel;
            return false;
        }
    }

    return true;
}

void XConnectivityComponent::xsetAllowedTags (const juce::String* inputs, const juce::String* outputs,
                                              const juce::String* inOuts, int count) noexcept
{
    // Only the pointers are kept, and a clone receives the same ones, so the tables must outlive
    // every component that uses them.
    allowedInputTags = inputs;
    allowedOutputTags = outputs;
    allowedInOutTags = inOuts;
    numAllowedTags = count;
}

//==============================================================================
void XConnectivityComponent::XobjectInitialize()
{
    inOffset = 0;
    outOffset = 0;
    numInPoints = 0;
    numOutPoints = 0;
    chOffsetDone = false;
    inputPoints.clear();
    outputPoints.clear();
    // This drops any tables set earlier, so a concrete class must call this method before it sets
    // its own.
    xsetAllowedTags (nullptr, nullptr, nullptr, 0);
    XNamedComponent::XobjectInitialize();
}

void XConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The call names XSizableComponent rather than the direct base, so the name is copied by hand
    // below. It gets false whatever deep is; deep matters only for the points.
    XSizableComponent::XobjectClone (target, false);

    if (auto* named = dynamic_cast<XNamedComponent*> (target))
        named->compName = compName;
    else
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XobjectClone: Invalid object type!");

    // A target of another type has by now received what it could take, and the method ends here
    // without touching points.
    auto* component = XBaseObject::XcloneTarget<XConnectivityComponent> (target, "XConnectivityComponent::XobjectClone: Invalid object type!");

    if (component == nullptr)
        return;

    component->xsetAllowedTags (allowedInputTags, allowedOutputTags, allowedInOutTags, numAllowedTags);
    component->numInPoints = numInPoints;
    component->numOutPoints = numOutPoints;
    component->chOffsetDone = chOffsetDone;
    // The rebuild is virtual, so the target's own class decides which points exist. It has to come
    // before the cloning below, which fills points already there and creates none.
    component->XreConstructIOPointsFromDefinition();

    auto clonePoints = [deep] (const juce::Array<XIO*>& from, const juce::Array<XIO*>& into, int count)
    {
        // Bounded by the count and by both lists: with 4 source points and 3 on the target, places
        // 0 to 2 are cloned. A place that is null on either side is passed over.
        for (int i = 0; i < count && i < from.size() && i < into.size(); ++i)
            if (auto* source = from.getUnchecked (i))
                if (auto* copy = into.getUnchecked (i))
                    source->XobjectClone (copy, deep);
    };

    clonePoints (inputPoints, component->inputPoints, numInPoints);
    clonePoints (outputPoints, component->outputPoints, numOutPoints);
}

//==============================================================================
bool XConnectivityComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XNamedComponent::XloadXMLAttribute (element);

    numInPoints = XComponentXML::XreadInt (element, C_numInPointTag, 0);
    numOutPoints = XComponentXML::XreadInt (element, C_numOutPointTag, 0);
    inOffset = XComponentXML::XreadInt (element, C_inOffsetTag, 0);
    outOffset = XComponentXML::XreadInt (element, C_outOffsetTag, 0);
    chOffsetDone = XComponentXML::XreadFlag (element, C_chOffsetDoneTag);

    // Walks over the points run up to these counts before the points are read.
    static const char* const method = "XConnectivityComponent::XloadXMLAttribute";
    // The chain stops at the first value out of range, so one message is logged per refusal. The
    // fields already hold the values read by then, so after false the component must not be used
    // as loaded.
    return xcountAllowed (method, C_numInPointTag, numInPoints, C_maxPointsPerList)
        && xcountAllowed (method, C_numOutPointTag, numOutPoints, C_maxPointsPerList)
        && xcountAllowed (method, C_inOffsetTag, inOffset, C_maxPointsPerList)
        && xcountAllowed (method, C_outOffsetTag, outOffset, C_maxPointsPerList);
}

bool XConnectivityComponent::xcountAllowed (const char* method, const juce::String& tag, int count, int most) const
{
    // Both ends are allowed: with most at 256, the values 0 and 256 pass, while -1 and 257 are
    // logged and refused.
    if (count >= 0 && count <= most)
        return true;

    // The tag reads " NAME=\"": the name alone goes into the message.
    XLogger::Xlog (XLOG_ERROR, juce::String (method) + ": " + tag.trim().upToFirstOccurrenceOf ("=", false, false)
                                   + " of " + compName + " is " + juce::String (count) + ", outside 0 to "
                                   + juce::String (most) + "; the file is refused");
    return false;
}

bool XConnectivityComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // XBaseObject's version is named directly and gets false in place of full; full itself goes on
    // to the container's children and the points. The attributes must be written first, since the
    // children follow the start tag.
    if (! XBaseObject::XupdateXML (stream, false, second, third))
        return false;

    // This class is no container itself. The cast succeeds when the concrete class also derives
    // from XBaseContainer.
    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        if (! container->XupdateContainerXML (stream, full, second, third))
            return false;

    // A point that cannot be written loses its links from the file, so it
    // fails the component and with it the save.
    return xforEachPoint ([&] (XIO& point, int, bool) { return point.XupdateXML (stream, full, second, third); });
}

bool XConnectivityComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Zeros and a false flag are left out, matching the 0 that XloadXMLAttribute gives as the
    // default for each number. The first failed write ends the chain and fails the whole.
    return XNamedComponent::XupdateXMLAttribute (stream, second, third)
        && (numInPoints == 0 || XComponentXML::XwriteInt (stream, C_numInPointTag, numInPoints))
        && (numOutPoints == 0 || XComponentXML::XwriteInt (stream, C_numOutPointTag, numOutPoints))
        && (! chOffsetDone || XComponentXML::XwriteFlag (stream, C_chOffsetDoneTag))
        && (inOffset == 0 || XComponentXML::XwriteInt (stream, C_inOffsetTag, inOffset))
        && (outOffset == 0 || XComponentXML::XwriteInt (stream, C_outOffsetTag, outOffset));
}

//==============================================================================
bool XConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    // XobjectClone and XreMapObjectID call this method, so a subclass without its own version logs
    // this error on each of them.
    XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XreConstructIOPointsFromDefinition: Function NOT IMPLEMENTED");
    return false;
}

void XConnectivityComponent::XreMapObjectID (KavrelObjectID newID)
{
    // The new kind must be in place before the rebuild, which would otherwise work from the old
    // definition.
    XNamedComponent::XreMapObjectID (newID);
    XreConstructIOPointsFromDefinition();
}

bool XConnectivityComponent::XcheckLinkLoop (XComponent*, bool, unsigned int)
{
    return true;
}

//==============================================================================
bool XConnectivityComponent::XconnectInputPoint (int index, XComponent* link)
{
    if (auto* point = XgetPointAt (inputPoints, index))
        return point->XaddInputLink (link);

    XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:"
                                   + juce::String (index) + " Available Points:" + juce::String (inputPoints.size()));
    return false;
}

bool XConnectivityComponent::XconnectInOutDestPoint (int index, XComponent* link)
{
    // In-out points live in the input list, so index counts along that list. With plain inputs at
    // 0 and 1 and an in-out point at 2, index 2 connects and index 1 is logged and refused.
    auto* point = XgetPointAt (inputPoints, index);

    if (point != nullptr && point->ioInOut == XIO_INOUT)
        return point->XaddInOutDestLink (link);

    XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:"
                                   + juce::String (index));
    return false;
}

//==============================================================================
XIO* XConnectivityComponent::xgetPairedOutput (bool propagate, XComponent* source) const
{
    if (! propagate)
        return nullptr;

    // A missing definition, or one of another type, gives null here and ends the request quietly:
    // the callers take null as nothing more to ask.
    auto* io = dynamic_cast<const XConnectivityObjectDefinition*> (definition);
    auto* input = dynamic_cast<XIO*> (source);

    if (io == nullptr || ! io->XisSupportPropagate() || input == nullptr)
        return nullptr;

    // All four values must match, so an input numbered 3 in repetition 1 of its group never pairs
    // with output 3 of repetition 0. The source is excluded because it may be an output itself.
    for (auto* point : outputPoints)
        if (point != nullptr && point != input && point->ioPointType == input->ioPointType
            && point->ioGroupType == input->ioGroupType && point->ioGroupIndex == input->ioGroupIndex
            && point->ioPointNum == input->ioPointNum)
            return point;

    return nullptr;
}

bool XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source,
                                                                          XComponent* requester, juce::String& newLabel,
                                                                          juce::String& message)
{
    auto* paired = xgetPairedOutput (propagate, source);
    // No paired output means no objection, hence true. The pair is asked with a null source, for
    // which xgetPairedOutput finds no partner should the request come back to this component.
    return paired == nullptr
        || paired->XtriggerConnectivityComponentCheckLabelName (true, nullptr, requester, newLabel, message);
}

bool XConnectivityComponent::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source,
                                                                       XComponent* requester, bool flag,
                                                                       juce::String& newLabel)
{
    auto* paired = xgetPairedOutput (propagate, source);
    // Unlike the other two requests, this one names the pair as its own source, and the exclusion
    // in xgetPairedOutput keeps it from being paired with itself.
    return paired == nullptr
        || paired->XtriggerConnectivityComponentLabelChange (true, paired, requester, flag, newLabel);
}

bool XConnectivityComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                                     XComponent* requester,
                                                                                     juce::String& newLabel)
{
    // The owner goes first, with the arguments unchanged; if it answers false, the paired output
    // is never told.
    if (auto* parent = xgetOwnerComponent())
        if (! parent->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, source, requester, newLabel))
            return false;

    auto* paired = xgetPairedOutput (propagate, source);
    return paired == nullptr
        || paired->XtriggerConnectivityComponentPostLabelChangeProcessing (true, nullptr, requester, newLabel);
}

//==============================================================================
void XConnectivityComponent::XdisconnectComponent()
{
    // The callback answers true whatever happens, because false would end the walk and leave the
    // later points connected.
    xforEachPoint ([] (XIO& point, int, bool) { point.XdisconnectComponent(); return true; });
}

void XConnectivityComponent::XupdateParentContainer (XComponent* container)
{
    XComponent::XupdateParentContainer (container);
    xforEachPoint ([container] (XIO& point, int, bool) { point.XupdateParentContainer (container); return true; });
}

bool XConnectivityComponent::XpropagateChildModifiedState (bool m)
{
    // Compared before the flag is set; afterwards the two would be equal and the component's own
    // change would go unreported.
    bool changed = modified != m;
    XsetModifiedFlag (m);

    // Listeners are told each time m is true, even if the flag was already set; clearing it sends
    // nothing from here.
    if (m)
        sendChangeMessage();

    xforEachPoint ([&] (XIO& point, int, bool)
    {
        // The call stands alone in the test: joined behind changed with an "or", it would be
        // skipped for every point after the first change.
        if (point.XpropagateChildModifiedState (m))
            changed = true;

        return true;
    });

    return changed;
}

//==============================================================================
void XConnectivityComponent::XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                                           bool newItem, int& itemCounter, int& subCounter)
{
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XfillBOMList: null bomData");
        return;
    }

    bom->XsetEquipmentName (compName);
    xnumberBOMRow (*bom, addToList, added, list, newItem, itemCounter, subCounter);

    // The first incoming link fills the component's own row; the later ones
    // get rows of their own.
    bool found = false;

    // found has two jobs: by value it is the point's addToList, by reference the flag the point
    // raises. Once an input has raised it, later inputs get a null row and addToList true.
    for (int i = 0; i < numInPoints && i < inputPoints.size() && i < C_maxPointsPerList; ++i)
        if (auto* point = inputPoints.getUnchecked (i))
            point->XfillBOMList (found ? nullptr : bom, found, found, list, false, itemCounter, subCounter);

    // Label row 453, "None" in the interface language, as the BOM's readers see it.
    if (! found)
        bom->inputConnections = XUtility::XgetLabel (453, "None");
}

//==============================================================================
bool XConnectivityComponent::XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                                        juce::Point<int>* extent, unsigned int& handle)
{
    if (! XprintDXFAttribute (stream, origin, extent, handle, XDxfDocWriter::C_noColour))
        return false;

    if (auto* container = dynamic_cast<XBaseContainer*> (this); container != nullptr && container->childDrawing)
        if (! container->XprintContainerDXF (stream, origin, extent, handle))
            return false;

    // Without an origin the points have no position, so the drawing ends after the box and still
    // counts as a success.
    if (origin == nullptr)
        return true;

    juce::Point<int> size (compWidth, compHeight);

    return xforEachPoint ([&] (XIO& point, int i, bool input)
    {
        // Y grows upward in the drawing, so rows are subtracted. With origin (0, 500), compX 100,
        // compY 20 and width 80, input 3 lands at (102, 413) and output 3 at (165, 413). The index
        // restarts for the outputs, which keeps both columns level.
        juce::Point<int> position (input ? origin->x + compX + dxfInputInset
                                         : origin->x + compX + compWidth - dxfOutputInset,
                                   origin->y - compY - connectivityComponentDxfPointTop - connectivityComponentDxfPointStep * i);
        return point.XprintDXF (stream, &position, &size, handle);
    });
}

bool XConnectivityComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                 juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    // The answer is true in any case, so XprintDXF stops at its first step only for an override
    // that returns false.
    XNamedComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);
    return true;
}

//==============================================================================
void XConnectivityComponent::XgetInputPointLabelList (int first, juce::Array<juce::String*>& out)
{
    // A negative first counts as 0. Missing points add null instead of being skipped, so the entry
    // appended k places on belongs to input first + k. The strings still belong to their points
    // and must not be deleted by the caller.
    for (int i = juce::jmax (0, first); i < numInPoints; ++i)
    {
        auto* point = XgetPointAt (inputPoints, i);
        out.add (point != nullptr ? const_cast<juce::String*> (&point->XgetDisplayLabel()) : nullptr);
    }
}

void XConnectivityComponent::XgetInputChannelLabelList (juce::Array<juce::String*>& out)
{
    // Missing and in-out points are skipped here, so a place in out is not a point number: with an
    // in-out point at 1 between inputs 0 and 2, the second label is that of point 2.
    for (int i = 0; i < numInPoints; ++i)
        if (auto* point = XgetPointAt (inputPoints, i); point != nullptr && ! point->XisInOut())
            out.add (const_cast<juce::String*> (&point->XgetDisplayLabel()));
}

void XConnectivityComponent::XgetOutputPointLabelList (int first, juce::Array<juce::String*>& out)
{
    for (int i = juce::jmax (0, first); i < numOutPoints; ++i)
    {
        auto* point = XgetPointAt (outputPoints, i);
        out.add (point != nullptr ? const_cast<juce::String*> (&point->XgetDisplayLabel()) : nullptr);
    }
}

XIO* XConnectivityComponent::xinOrOutPoint (XComponent* source, const juce::Array<XIO*>*& points) const
{
    auto* point = dynamic_cast<XIO*> (source);

    // In-out points are turned away although they sit in the input list. On null, points is left
    // as it was, so the caller must test the result before using it.
    if (point == nullptr || (point->ioInOut != XIO_INPUT && point->ioInOut != XIO_OUTPUT))
        return nullptr;

    // The list is chosen by direction alone; whether the point is really in it is not checked.
    points = point->ioInOut == XIO_INPUT ? &inputPoints : &outputPoints;
    return point;
}
