/*
 * Holds a wire between two points, with its ends known by component ID and point index and its
 * path by a start, an end and bend points. The same tag strings serve reading and writing the XML
 * attributes, and a value of zero is left out on writing because reading gives zero for a missing
 * one. Label edits made on the wire are checked at the end points and then applied there, while
 * label calls that arrive from a point are passed on to the destination point. The wire can also
 * be drawn as a DXF polyline and numbered as a row of the parts list.
 */
#include "XLink.h"

#include "XConnectivityComponent.h"
#include "XIO.h"

#include <model/component/XBOMData.h>
#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>
#include <export/XDxfDocWriter.h>

#include <array>
#include <charconv>
#include <cstring>
#include <memory>

// These names are the file format: XloadXMLAttribute looks for exactly what XupdateXMLAttribute
// writes. After a rename, the value in an existing file would silently be read as its default.
const juce::String XLink::C_linkBehaviorTag (XComponentXML::XmakeTag ("B"));
const juce::String XLink::C_linkSourceCompIDTag (XComponentXML::XmakeTag ("SRCID"));
const juce::String XLink::C_linkDestCompIDTag (XComponentXML::XmakeTag ("DSTID"));
const juce::String XLink::C_linkSourceOutIndexTag (XComponentXML::XmakeTag ("SRCIDX"));
const juce::String XLink::C_linkDestInIndexTag (XComponentXML::XmakeTag ("DSTIDX"));
const juce::String XLink::C_linkXStartTag (XComponentXML::XmakeTag ("SX"));
const juce::String XLink::C_linkYStartTag (XComponentXML::XmakeTag ("SY"));
const juce::String XLink::C_linkXEndTag (XComponentXML::XmakeTag ("EX"));
const juce::String XLink::C_linkYEndTag (XComponentXML::XmakeTag ("EY"));
const juce::String XLink::C_linkTypeTag (XComponentXML::XmakeTag ("T"));
const juce::String XLink::C_linkIsTagTag (XComponentXML::XmakeTag ("TAG"));
const juce::String XLink::C_linkTagNameTag (XComponentXML::XmakeTag ("TAG_N"));
// The bend point tags are kept in pieces with the point's number between them, so the x of point 3
// reads P3X after the leading space that parts it from the attribute before.
const juce::String XLink::C_linkPointTag (" P");
const juce::String XLink::C_linkXCoordTag ("X=\"");
const juce::String XLink::C_linkYCoordTag ("Y=\"");

namespace
{
    /** The tag of bend point i's x or y: " P", i, "X=\"" or "Y=\"". Made once:
        every wire of a file asks for all of them. */
    const juce::String& bendPointTag (int i, bool y)
    {
        // Built on the first call, not at program start, because it joins string constants that
        // must be constructed by then. Each point takes two neighbouring slots, x before y: the y
        // of point 1 is in slot 2 * 1 + 1 = 3.
        static const auto tags = []
        {
            std::array<juce::String, 2 * XLink::C_maxBendPoints> made;

            for (int k = 0; k < XLink::C_maxBendPoints; ++k)
                for (const bool isY : { false, true })
                    made[(size_t) (2 * k + (isY ? 1 : 0))] = XLink::C_linkPointTag + juce::String (k)
                                                             + (isY ? XLink::C_linkYCoordTag : XLink::C_linkXCoordTag);

            return made;
        }();

        return tags[(size_t) (2 * i + (y ? 1 : 0))];
    }

    /** The number of bend points a path type uses. */
    int bendPointsOfType (int type) noexcept
    {
        // Types 2, 3 and 4 have 2, 4 and 6 bend points; any other type has none and runs straight
        // from start to end.
        return type >= 2 && type <= 4 ? 2 * type - 2 : 0;
    }

    void writeDxfLine (juce::OutputStream* stream, const char* text)
    {
        // The line break goes in front of the text, so each call starts a line of its own and
        // leaves it open.
        XXMLUtility::XappendText (stream, juce::String ("\n") + text);
    }
}

//==============================================================================
void XLink::XobjectInitialize()
{
    linkSourceCompID = 0;
    linkDestCompID = 0;
    linkSourceOutIndex = 0;
    linkDestInIndex = 0;
    linkBehavior = XLINK_OUTPUT_TO_INPUT;
    linkXStart = linkYStart = linkXEnd = linkYEnd = 0;

    for (int i = 0; i < C_maxBendPoints; ++i)
        linkXCoord[i] = linkYCoord[i] = 0;

    linkType = 0;
    linkPointCount = 0;
    // The IDs and indexes say where the wire belongs; these pointers stay null until it is
    // connected.
    sourceComponent = nullptr;
    destComponent = nullptr;
    linkCustomPath = false;
    linkIsTag = false;
    linkTagName.clear();

    XComponent::XobjectInitialize();
}

void XLink::XobjectClone (XBaseObject* target, bool copy)
{
    // The base part is copied first. A target that is no XLink then gets nothing more.
    XComponent::XobjectClone (target, copy);

    auto* link = XBaseObject::XcloneTarget<XLink> (target, "XLink::XobjectClone: Invalid object type!");

    if (link == nullptr)
        return;

    // The ends are copied as IDs and indexes only. sourceComponent and destComponent are left out,
    // so a copy is not connected to the original's components and has to be connected on its own.
    link->linkSourceCompID = linkSourceCompID;
    link->linkDestCompID = linkDestCompID;
    link->linkSourceOutIndex = linkSourceOutIndex;
    link->linkDestInIndex = linkDestInIndex;
    link->linkBehavior = linkBehavior;
    link->linkXStart = linkXStart;
    link->linkYStart = linkYStart;
    link->linkXEnd = linkXEnd;
    link->linkYEnd = linkYEnd;

    for (int i = 0; i < C_maxBendPoints; ++i)
    {
        link->linkXCoord[i] = linkXCoord[i];
        link->linkYCoord[i] = linkYCoord[i];
    }

    link->linkType = linkType;
    link->linkPointCount = linkPointCount;
    link->linkCustomPath = linkCustomPath;
    link->linkIsTag = linkIsTag;
    link->linkTagName = linkTagName;
}

//==============================================================================
bool XLink::XloadXML (juce::XmlElement* element)
{
    // Only a null element fails the load; missing attributes take their defaults.
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XloadXML: Null element");
        return false;
    }

    return XloadXMLAttribute (element);
}

bool XLink::XloadXMLAttribute (juce::XmlElement* element)
{
    XComponent::XloadXMLAttribute (element);

    linkBehavior = XComponentXML::XreadInt (element, C_linkBehaviorTag, 0);
    // IDs are 16 bits wide, so the cast keeps just the low 16 bits of the number read: 65537 would
    // become 1.
    linkSourceCompID = (uint16_t) XComponentXML::XreadInt (element, C_linkSourceCompIDTag, 0);
    linkDestCompID = (uint16_t) XComponentXML::XreadInt (element, C_linkDestCompIDTag, 0);
    linkSourceOutIndex = XComponentXML::XreadInt (element, C_linkSourceOutIndexTag, 0);
    linkDestInIndex = XComponentXML::XreadInt (element, C_linkDestInIndexTag, 0);
    linkXStart = XComponentXML::XreadInt (element, C_linkXStartTag, 0);
    linkYStart = XComponentXML::XreadInt (element, C_linkYStartTag, 0);
    linkXEnd = XComponentXML::XreadInt (element, C_linkXEndTag, 0);
    linkYEnd = XComponentXML::XreadInt (element, C_linkYEndTag, 0);
    linkIsTag = XComponentXML::XreadFlag (element, C_linkIsTagTag);
    linkTagName = XComponentXML::XreadText (element, C_linkTagNameTag, {});
    linkType = XComponentXML::XreadInt (element, C_linkTypeTag, 0);
    // The count is not stored in the file but follows from the type, so a changed type needs a new
    // count as well.
    linkPointCount = bendPointsOfType (linkType);

    // All bend points are read whatever the type uses. One coordinate other than zero is enough to
    // mark the path as custom, so a point at (0, 40) does it.
    for (int i = 0; i < C_maxBendPoints; ++i)
    {
        linkXCoord[i] = XComponentXML::XreadInt (element, bendPointTag (i, false), 0);
        linkYCoord[i] = XComponentXML::XreadInt (element, bendPointTag (i, true), 0);

        if (linkXCoord[i] != 0 || linkYCoord[i] != 0)
            linkCustomPath = true;
    }

    return true;
}

bool XLink::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    // The full flag of the caller is dropped and false is passed on, here and in xupdateNamedXML.
    return XBaseObject::XupdateXML (stream, false, second, third);
}

bool XLink::xupdateNamedXML (const char* elementName, juce::OutputStream* stream, bool, bool second, bool third)
{
    if (stream == nullptr)
        return false;

    // Every wire of a project passes here: the (ASCII) name goes out in pieces.
    const auto length = std::strlen (elementName);

    // The chain stops at the first write that fails, and the caller gets false with the element
    // left incomplete. The lengths 2, 3 and 1 count the bytes of the literals without their
    // closing zero.
    return stream->write ("\n<", 2) && stream->write (elementName, length)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && stream->write ("\n</", 3) && stream->write (elementName, length) && stream->write (">", 1);
}

bool XLink::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    auto writeInt = [stream] (const juce::String& tag, int value)
    {
        // A skipped zero counts as success and keeps the files small, as the loader puts the zero
        // back.
        return value == 0 || XComponentXML::XwriteInt (stream, tag, value);
    };

    // The base's attributes come first. The first failure ends the chain, so nothing after it is
    // written.
    if (! XComponent::XupdateXMLAttribute (stream, second, third)
        || ! writeInt (C_linkBehaviorTag, linkBehavior)
        || ! writeInt (C_linkSourceCompIDTag, linkSourceCompID)
        || ! writeInt (C_linkDestCompIDTag, linkDestCompID)
        || ! writeInt (C_linkSourceOutIndexTag, linkSourceOutIndex)
        || ! writeInt (C_linkDestInIndexTag, linkDestInIndex)
        || ! writeInt (C_linkXStartTag, linkXStart)
        || ! writeInt (C_linkYStartTag, linkYStart)
        || ! writeInt (C_linkXEndTag, linkXEnd)
        || ! writeInt (C_linkYEndTag, linkYEnd)
        || ! writeInt (C_linkTypeTag, linkType)
        || ! (! linkIsTag || XComponentXML::XwriteFlag (stream, C_linkIsTagTag))
        || ! (linkTagName.isEmpty() || XComponentXML::XwriteText (stream, C_linkTagNameTag, linkTagName)))
        return false;

    // The bend points' tags are written in pieces, not joined into strings.
    auto writeBend = [stream] (int i, bool y, int value)
    {
        // Each coordinate is judged alone: for a bend at (0, 40) only the y is written, and the x
        // is read back as 0.
        if (value == 0)
            return true;

        // Sixteen characters hold any 32-bit int with its sign. to_chars adds no closing zero, so
        // the length has to come from the end pointer it returns.
        char index[16];
        const auto end = std::to_chars (index, index + sizeof (index), i).ptr;

        return XXMLUtility::XappendText (stream, C_linkPointTag)
            && stream->write (index, (size_t) (end - index))
            && XXMLUtility::XappendNumberAttribute (stream, y ? C_linkYCoordTag : C_linkXCoordTag, value);
    };

    for (int i = 0; i < C_maxBendPoints; ++i)
        if (! writeBend (i, false, linkXCoord[i]) || ! writeBend (i, true, linkYCoord[i]))
            return false;

    return true;
}

//==============================================================================
bool XLink::XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool)
{
    // The base is given false for both flags, whatever the caller asked for; editable counts only
    // for the rows added below.
    XComponent::XloadPropertyAttributes (list, false, false);

    // An end that cannot be found simply has no row, so a half-connected wire still shows the
    // label of its other end.
    if (auto* source = XgetSourcePoint())
        list.XaddPropertyData (KPROP_SOURCE_LABEL, ! editable, juce::var (source->XgetDisplayLabel()));

    if (auto* destination = XgetDestinationPoint())
    {
        list.XaddPropertyData (KPROP_DEST_LABEL, ! editable, juce::var (destination->XgetDisplayLabel()));
        // This row starts blank because it shows no label of its own: text entered here is given
        // to both ends by XupdatePropertyAttributes.
        list.XaddPropertyData (KPROP_PROPAGATE_LABEL, ! editable, juce::var (juce::String()));
    }

    if (linkIsTag)
        list.XaddPropertyData (KPROP_WIRE_TAG_LABEL, ! editable, juce::var (linkTagName));

    return true;
}

bool XLink::xcheckEndLabel (XIO& point, bool propagate, juce::String& newLabel)
{
    // The point fills in the message when it refuses the label, and the user sees it here.
    // newLabel is passed by reference, so a point may adjust the text that the later steps use.
    juce::String message;

    if (point.XtriggerConnectivityComponentCheckLabelName (propagate, &point, &point, newLabel, message))
        return true;

    xshowWarningMessage (message);
    return false;
}

void XLink::xapplyEndLabel (XIO& point, bool propagate, juce::String& newLabel)
{
    // The label changes first, then the follow-up work runs on the new label, and the views are
    // told last so that they draw the finished state. The results are not looked at, as
    // xcheckEndLabel has to be passed beforehand.
    point.XtriggerConnectivityComponentLabelChange (propagate, &point, &point, false, newLabel);
    point.XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, &point, &point, newLabel);
    point.XtriggerSizableComponentDataModelUpdatedCallback();
}

bool XLink::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base has the first say; an ID it handles never reaches the label code.
    if (XComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_SOURCE_LABEL && id != KPROP_DEST_LABEL && id != KPROP_PROPAGATE_LABEL)
        return false;

    auto newLabel = value.toString();
    // The source label needs only the source, the destination label only the destination, and
    // propagating needs both. The end that is not concerned stays null, which the steps below take
    // as "leave alone".
    auto* source = id != KPROP_DEST_LABEL ? XgetSourcePoint() : nullptr;
    auto* destination = id != KPROP_SOURCE_LABEL ? XgetDestinationPoint() : nullptr;

    // A needed end that is missing ends the edit before anything is checked or changed.
    if ((id != KPROP_DEST_LABEL && source == nullptr) || (id != KPROP_SOURCE_LABEL && destination == nullptr))
        return false;

    // Both ends are asked before either changes, so a refusal at one leaves
    // the other as it was.
    if ((source != nullptr && ! xcheckEndLabel (*source, false, newLabel))
        || (destination != nullptr && ! xcheckEndLabel (*destination, id == KPROP_PROPAGATE_LABEL, newLabel)))
        return false;

    // The source is relabelled without propagation even for KPROP_PROPAGATE_LABEL; only the
    // destination is asked to pass the label on.
    if (source != nullptr)
        xapplyEndLabel (*source, false, newLabel);

    if (destination != nullptr)
        xapplyEndLabel (*destination, id == KPROP_PROPAGATE_LABEL, newLabel);

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XLink::XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                       juce::Point<int>* extent, unsigned int& handle)
{
    // C_noColour makes the attribute writer leave out the colour entry.
    return XprintDXFAttribute (stream, origin, extent, handle, XDxfDocWriter::C_noColour);
}

bool XLink::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>*, juce::Point<int>*,
                                unsigned int& handle, unsigned int colour)
{
    // Without a stream there is nothing to draw. This counts as success and uses up no handle.
    if (stream == nullptr)
        return true;

    const auto& writer = XDxfDocWriter::C_SingletonDXF;
    // The count is clamped to the size of the coordinate arrays, so an odd count cannot make the
    // loop read past them.
    const int bends = juce::jlimit (0, C_maxBendPoints, linkPointCount);

    juce::Array<juce::Point<int>> vertices;
    // Vertices run from start to end in drawing order. A type 3 wire has 4 bends and so gives 6
    // vertices.
    vertices.add ({ linkXStart, linkYStart });

    for (int i = 0; i < bends; ++i)
        vertices.add ({ linkXCoord[i], linkYCoord[i] });

    vertices.add ({ linkXEnd, linkYEnd });

    writeDxfLine (stream, "0");
    writeDxfLine (stream, "LWPOLYLINE");
    writeDxfLine (stream, "5");
    // The handle is the caller's counter: given 41, this entity takes 41 and the next one finds
    // 42. Handles must stay unique within a drawing, so the step up may not be left out.
    XDxfDocWriter::XwriteInt (stream, (int) handle++);
    writeDxfLine (stream, "100");
    writeDxfLine (stream, "AcDbEntity");

    if (colour != XDxfDocWriter::C_noColour)
    {
        writeDxfLine (stream, "420");
        XDxfDocWriter::XwriteInt (stream, (int) colour);
    }

    writeDxfLine (stream, "100");
    writeDxfLine (stream, "AcDbPolyline");
    writeDxfLine (stream, "90");
    // The vertex count has to be known before the first vertex is written, which is why the points
    // are gathered in an array beforehand.
    XDxfDocWriter::XwriteInt (stream, vertices.size());

    // The drawing's y axis points up, the canvas's down.
    for (const auto& vertex : vertices)
    {
        writeDxfLine (stream, "10");
        // The offset comes from the shared writer, not from the origin argument. With originX 100
        // and originY 500, the canvas point (30, 120) is written as (130, 380).
        XDxfDocWriter::XwriteInt (stream, vertex.x + writer.originX);
        writeDxfLine (stream, "20");
        XDxfDocWriter::XwriteInt (stream, writer.originY - vertex.y);
    }

    return true;
}

void XLink::XfillBOMList (XBOMData* bom, bool add, bool& used, juce::Array<XBOMData*>& list,
                          bool newGroup, int& itemCounter, int& subCounter)
{
    // A null row is logged, and the flag, the list and both counters stay as they were.
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XfillBOMList: null bomData");
        return;
    }

    // The numbering must see the used flag as the caller passed it, so the flag is set only
    // afterwards.
    xnumberBOMRow (*bom, add, used, list, newGroup, itemCounter, subCounter);
    used = true;
}

//==============================================================================
bool XLink::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent*, XComponent* requester,
                                                         juce::String& newLabel, juce::String& message)
{
    // The wire has no label of its own to check, so the question goes to the destination point,
    // which also takes the place of the sender while the requester is kept. A wire without a
    // destination has nobody to object and answers true.
    auto* destination = XgetDestinationPoint();
    return destination == nullptr
        || destination->XtriggerConnectivityComponentCheckLabelName (propagate, destination, requester, newLabel, message);
}

bool XLink::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent*, XComponent* requester,
                                                      bool flag, juce::String& newLabel)
{
    auto* destination = XgetDestinationPoint();

    // A wire with a loose end does not stop a label change that is travelling through it.
    if (destination == nullptr)
        return true;

    // On a refusal the views are not told, and the false goes back to whoever passed the label on.
    if (! destination->XtriggerConnectivityComponentLabelChange (propagate, destination, requester, flag, newLabel))
        return false;

    destination->XtriggerSizableComponentDataModelUpdatedCallback();
    return true;
}

bool XLink::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent*, XComponent* requester,
                                                                    juce::String& newLabel)
{
    // Passed on in the same way as the check, with a missing destination again counting as
    // success.
    auto* destination = XgetDestinationPoint();
    return destination == nullptr
        || destination->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, destination, requester, newLabel);
}

XComponent* XLink::XgetContainerComponent()
{
    // The container is the one the owning component reports; a wire without an owner has none and
    // gives null.
    auto* parent = xgetOwnerComponent();
    return parent != nullptr ? parent->XgetContainerComponent() : nullptr;
}
