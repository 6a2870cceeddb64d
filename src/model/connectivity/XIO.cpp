#include "XIO.h"

#include "XLink.h"

#include <model/component/XBOMData.h>
#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/settings/XXMLUtility.h>
#include <export/XDxfDocWriter.h>

#include <cstring>
#include <memory>

const KavrelObjectID XIO::C_IOTypeToObjectID[C_numIOTypes] =
{
    280000, 280001, 280002, 280003, 280004, 280005, 280006, 280007, 280008, 280009, 280010,
    280011, 280012, 280013, 280014, 280015, 280016, 280017, 280018, 280019, 280020
};

const juce::String XIO::C_IOTypeName[C_numIOTypes] =
{
    "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control", "Net Control", "Control", "Network",
    "RS232", "RS485", "POT", "Dante Detail", "H/W Audio", "H/W Logic", "H/W Control", "Controller Logic",
    "Controller Numeric", "Controller Byte Stream", "USB"
};

const juce::String XIO::C_DSPAllowedInputIO[C_numDSPAllowedIO] =
    { "LA_IN", "LL_IN", "LC_IN", "PA_IN", "PL_IN", "PC_IN", "SA_IN", "SL_IN", "SC_IN" };
const juce::String XIO::C_DSPAllowedOutputIO[C_numDSPAllowedIO] =
    { "LA_OUT", "LL_OUT", "LC_OUT", "PA_OUT", "PL_OUT", "PC_OUT", "SA_OUT", "SL_OUT", "SC_OUT" };
const juce::String XIO::C_DSPAllowedInputOutputIO[C_numDSPAllowedIO] =
    { "LA_INOUT", "LL_INOUT", "LC_INOUT", "SA_INOUT", "SL_INOUT", "SC_INOUT", "", "", "" };

const juce::String XIO::C_CTLAllowedInputIO[C_numCTLAllowedIO] = { "CL_IN", "CN_IN", "CB_IN" };
const juce::String XIO::C_CTLAllowedOutputIO[C_numCTLAllowedIO] = { "CL_OUT", "CN_OUT", "CB_OUT" };
const juce::String XIO::C_CTLAllowedInputOutputIO[C_numCTLAllowedIO] = { "CL_INOUT", "CN_INOUT", "CB_INOUT" };

#define KAVREL_SYSTEM_POINT_NAMES(suffix) \
    { "SA_" suffix, "SL_" suffix, "SC_" suffix, "NA_" suffix, "NL_" suffix, "NC_" suffix, \
      "SE_" suffix, "S232_" suffix, "S485_" suffix, "SPOT_" suffix, "SUSB_" suffix }

const juce::String XIO::C_SystemAllowedInputIO[C_numSystemAllowedIO] = KAVREL_SYSTEM_POINT_NAMES ("IN");
const juce::String XIO::C_SystemAllowedOutputIO[C_numSystemAllowedIO] = KAVREL_SYSTEM_POINT_NAMES ("OUT");
const juce::String XIO::C_SystemAllowedInputOutputIO[C_numSystemAllowedIO] = KAVREL_SYSTEM_POINT_NAMES ("INOUT");
const juce::String XIO::C_DeviceAllowedInputIO[C_numDeviceAllowedIO] = KAVREL_SYSTEM_POINT_NAMES ("IN");
const juce::String XIO::C_DeviceAllowedOutputIO[C_numDeviceAllowedIO] = KAVREL_SYSTEM_POINT_NAMES ("OUT");
const juce::String XIO::C_DeviceAllowedInputOutputIO[C_numDeviceAllowedIO] = KAVREL_SYSTEM_POINT_NAMES ("INOUT");

#undef KAVREL_SYSTEM_POINT_NAMES

const juce::String XIO::C_ioLabelTag (XComponentXML::XmakeTag ("LBL"));
const juce::String XIO::C_ioBaseLabelTag (XComponentXML::XmakeTag ("BLBL"));
const juce::String XIO::C_ioPointTypeTag (XComponentXML::XmakeTag ("PT"));
const juce::String XIO::C_ioInOutTag (XComponentXML::XmakeTag ("IO"));
const juce::String XIO::C_ioPointNumTag (XComponentXML::XmakeTag ("NU"));
const juce::String XIO::C_ioGroupTypeTag (XComponentXML::XmakeTag ("GT"));
const juce::String XIO::C_ioGroupIndexTag (XComponentXML::XmakeTag ("GI"));
const juce::String XIO::C_oldLinkElementName ("LNK");

namespace
{
    constexpr int dxfLabelHeight = 6;
    constexpr float dxfLabelTextHeight = 5.0f;
    constexpr int dxfOutputLabelGap = 2;
    constexpr int dxfInputLabelOffset = 15;
}

//==============================================================================
XIO::~XIO()
{
    for (auto* link : ioOutputLinks)
        delete link;

    for (auto* link : ioInOutSourceLinks)
        delete link;

    ioOutputLinks.clear();
    ioInOutSourceLinks.clear();
    ioInOutDestLinks.clear();
    ioInputLink = nullptr;
}

void XIO::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();
    factory.XregisterClass ("XIO", [] (const XObjectExtra&) -> XBaseObject* { return new XIO(); });
    factory.XregisterClass ("XLink", [] (const XObjectExtra&) -> XBaseObject* { return new XLink(); });
}

juce::String XIO::XgetElementName (const juce::String& prefix, int direction)
{
    return prefix + (direction == XIO_INPUT ? "_IN" : direction == XIO_OUTPUT ? "_OUT" : "_INOUT");
}

//==============================================================================
void XIO::XobjectInitialize()
{
    ioPointType = XIOTYPE_LOCAL_AUDIO;
    ioInOut = XIO_INPUT;
    ioPointNum = 0;
    ioConnected = false;
    ioGroupType = 0;
    ioGroupIndex = 0;
    ioCardSlot = -1;
    ioLabel.clear();
    ioBaseLabel.clear();
    ioTypeIndex = 0;

    ioOutputLinks.clearQuick();
    ioInOutSourceLinks.clearQuick();
    ioInOutDestLinks.clearQuick();
    ioInputLink = nullptr;

    XComponent::XobjectInitialize();
}

void XIO::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);

    auto* point = XBaseObject::XcloneTarget<XIO> (target, "XIO::XobjectClone: Invalid object type!");

    if (point == nullptr)
        return;

    point->ioPointType = ioPointType;
    point->ioInOut = ioInOut;
    point->ioPointNum = ioPointNum;
    point->ioLabel = ioLabel;
    point->ioBaseLabel = ioBaseLabel;
    point->ioTypeIndex = ioTypeIndex;
    point->ioGroupType = ioGroupType;
    point->ioGroupIndex = ioGroupIndex;
    point->ioCardSlot = ioCardSlot;
    point->ioConnected = ioConnected;

    if (! deep)
        return;

    // The copies belong to the target point: it lists them, so it owns them,
    // and a link's owner is the point it starts at.
    auto cloneInto = [this, point] (const juce::Array<XComponent*>& from, juce::Array<XComponent*>& into)
    {
        for (auto* link : from)
        {
            if (link == nullptr)
                continue;

            std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (XgetLinkObjectID(), point, nullptr));
            auto* copyComponent = dynamic_cast<XComponent*> (copy.get());

            if (copyComponent == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XIO::XobjectClone: Cannot create link object for point #" + juce::String (ioPointNum));
                continue;
            }

            link->XobjectClone (copyComponent, true);
            into.add (copyComponent);
            copy.release();
        }
    };

    cloneInto (ioOutputLinks, point->ioOutputLinks);
    cloneInto (ioInOutSourceLinks, point->ioInOutSourceLinks);
}

//==============================================================================
bool XIO::XloadXMLAttribute (juce::XmlElement* element)
{
    XComponent::XloadXMLAttribute (element);

    if (const auto type = XComponentXML::XreadInt (element, C_ioPointTypeTag, C_absentPointType); type != C_absentPointType)
        ioPointType = type;

    if (const auto direction = XComponentXML::XreadInt (element, C_ioInOutTag, C_absentDirection); direction != C_absentDirection)
        ioInOut = direction;

    ioPointNum = XComponentXML::XreadInt (element, C_ioPointNumTag, 0);
    ioGroupType = XComponentXML::XreadInt (element, C_ioGroupTypeTag, 0);
    ioGroupIndex = XComponentXML::XreadInt (element, C_ioGroupIndexTag, 0);
    ioLabel = XComponentXML::XreadText (element, C_ioLabelTag, {});
    ioBaseLabel = XComponentXML::XreadText (element, C_ioBaseLabelTag, {});
    return true;
}

bool XIO::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XloadXML: Null element");
        return false;
    }

    if (! XloadXMLAttribute (element))
        return false;

    if (ioInOut != XIO_OUTPUT && ioInOut != XIO_INOUT)
        return true;

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (C_oldLinkElementName))
            continue;

        std::unique_ptr<XLink> link (xmakeLink (nullptr));
        const XComponentXML::Scope scope (*child);

        if (link == nullptr || ! link->XloadXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, "XIO::XloadXML: Error loading OLD Link for point #" + juce::String (ioPointNum));
            return false;
        }

        // Older versions wrote only output links; one under an in-out point
        // can only be an in-out link, whatever behaviour it carries.
        bool added;

        if (ioInOut == XIO_INOUT)
        {
            link->linkBehavior = XLINK_INOUT;
            added = XaddInOutSourceLink (link.get());
        }
        else
        {
            added = XaddOutputLink (link.get());
        }

        if (! added)
        {
            XLogger::Xlog (XLOG_ERROR, "XIO::XloadXML: Error Adding OLD Link for point #" + juce::String (ioPointNum));
            return false;
        }

        link.release();
    }

    return true;
}

bool XIO::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (! XBaseObject::XupdateXML (stream, false, second, third))
        return false;

    // A link that cannot be written loses the wire from the file, so it fails
    // the point and with it the save.
    for (auto* list : { &ioOutputLinks, &ioInOutSourceLinks })
        for (auto* link : *list)
            if (link != nullptr && ! link->XupdateXML (stream, full, second, third))
                return false;

    return true;
}

bool XIO::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XComponent::XupdateXMLAttribute (stream, second, third)
        && (ioLabel.isEmpty() || XComponentXML::XwriteText (stream, C_ioLabelTag, ioLabel))
        && (ioBaseLabel.isEmpty() || XComponentXML::XwriteText (stream, C_ioBaseLabelTag, ioBaseLabel))
        && (ioGroupType == 0 || XComponentXML::XwriteInt (stream, C_ioGroupTypeTag, ioGroupType))
        && (ioGroupIndex == 0 || XComponentXML::XwriteInt (stream, C_ioGroupIndexTag, ioGroupIndex))
        && (ioPointType == 0 || XComponentXML::XwriteInt (stream, C_ioPointTypeTag, ioPointType))
        && (ioInOut == 0 || XComponentXML::XwriteInt (stream, C_ioInOutTag, ioInOut))
        && (ioPointNum == 0 || XComponentXML::XwriteInt (stream, C_ioPointNumTag, ioPointNum));
}

//==============================================================================
bool XIO::xupdateKindXML (const XPointKind& kind, juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (kind.elementPrefix == nullptr)
        return XIO::XupdateXML (stream, full, second, third);

    if (stream == nullptr)
        return false;

    // Every point of every module passes here on a save: the element name
    // goes out in pieces (the prefixes are ASCII) rather than as joined strings.
    const char* const suffix = ioInOut == XIO_INPUT ? "_IN" : ioInOut == XIO_OUTPUT ? "_OUT" : "_INOUT";
    const auto writeName = [stream, &kind, suffix]
    {
        return stream->write (kind.elementPrefix, std::strlen (kind.elementPrefix))
            && stream->write (suffix, std::strlen (suffix));
    };

    return stream->write ("\n<", 2) && writeName()
        && XIO::XupdateXML (stream, full, second, third)
        && (kind.lineBreakBeforeEndTag ? stream->write ("\n</", 3) : stream->write ("</", 2))
        && writeName() && stream->write (">", 1);
}

bool XIO::xloadKindXML (const XPointKind& kind, juce::XmlElement* element)
{
    if (! XIO::XloadXML (element))
        return false;

    if ((ioInOut != XIO_OUTPUT && ioInOut != XIO_INOUT) || kind.linkElementName == nullptr)
        return true;

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (kind.linkElementName))
            continue;

        // A child without an id is passed over as one with the none id is.
        const auto id = (KavrelObjectID) XComponentXML::XreadInt (child, XBaseObject::C_objectIDTag, XOBJECT_ID_NONE);

        if (id == XOBJECT_ID_NONE)
            continue;

        // The child's own id decides the class, so a file can name any kind;
        // only a link of the point's own kind can be kept in its link lists.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));

        if (object == nullptr)
            return false;

        auto* link = dynamic_cast<XLink*> (object.get());

        if (link == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (kind.className) + "::XloadXML: Object ID " + juce::String (id)
                                           + " under " + child->getTagName() + " is not a link");
            return false;
        }

        // Saved, a link takes the element name of its own kind, which this
        // point does not read back: the link would be lost at the next open.
        if (id != kind.linkObjectID)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (kind.className) + "::XloadXML: Link ID " + juce::String (id)
                                           + " under " + child->getTagName() + " is not of the point's kind "
                                           + juce::String (kind.linkObjectID));
            return false;
        }

        const XComponentXML::Scope scope (*child);

        if (! link->XloadXML (child))
            return false;

        if (! (ioInOut == XIO_OUTPUT ? XaddOutputLink (link) : XaddInOutSourceLink (link)))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (kind.className) + kind.addFailureMessage);
            return false;
        }

        object.release();
    }

    return true;
}

//==============================================================================
//==============================================================================
void XIO::XsetPointIndex (int number)
{
    if (number == ioPointNum)
        return;

    ioPointNum = number;

    auto renumber = [number] (XComponent* entry, bool destination)
    {
        if (auto* link = dynamic_cast<XLink*> (entry))
        {
            auto& index = destination ? link->linkDestInIndex : link->linkSourceOutIndex;

            if (index != number)
            {
                index = number;
                link->sendChangeMessage();
            }
        }
    };

    renumber (ioInputLink, true);

    for (auto* link : ioInOutDestLinks)
        renumber (link, true);

    for (auto* link : ioInOutSourceLinks)
        renumber (link, false);

    for (auto* link : ioOutputLinks)
        renumber (link, false);
}

//==============================================================================
bool XIO::XprintDXF (juce::OutputStream* stream, juce::Point<int>* position,
                     juce::Point<int>* extent, unsigned int& handle)
{
    if (! XprintDXFAttribute (stream, position, extent, handle, XDxfDocWriter::C_noColour))
        return false;

    for (auto* list : { &ioOutputLinks, &ioInOutSourceLinks })
        for (auto* link : *list)
            if (link != nullptr && ! link->XprintDXF (stream, position, extent, handle))
                return false;

    return true;
}

bool XIO::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                              juce::Point<int>* extent, unsigned int& handle, unsigned int)
{
    if (stream == nullptr || position == nullptr || extent == nullptr)
        return true;

    const int width = extent->x;
    const bool output = ioInOut == XIO_OUTPUT;
    const juce::Point<int> anchor (output ? position->x - width - dxfOutputLabelGap : position->x + dxfInputLabelOffset,
                                   position->y - 1);

    XDxfDocWriter::XwriteString (stream, handle, XgetDisplayLabel(), anchor, width, dxfLabelHeight, dxfLabelTextHeight,
                                 output ? XDXF_ALIGN_MIDDLE_RIGHT : XDXF_ALIGN_MIDDLE_LEFT, ioDXFLabelColour);
    return true;
}

//==============================================================================
void XIO::XfillBOMList (XBOMData* bom, bool newRows, bool& added, juce::Array<XBOMData*>& list,
                        bool, int& itemCounter, int& subCounter)
{
    if (bom != nullptr && newRows)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XfillBOMList: bomData should be null");
        return;
    }

    const auto connection = "Input " + juce::String ((juce::int64) ioPointNum + 1) + "("
                          + (juce::isPositiveAndBelow (ioPointType, C_numIOTypes) ? C_IOTypeName[ioPointType] : juce::String())
                          + ")";

    auto fillRow = [&] (XComponent* link)
    {
        std::unique_ptr<XBOMData> fresh (newRows ? new XBOMData() : nullptr);
        auto* row = newRows ? fresh.get() : bom;

        if (row == nullptr)
            return;

        row->inputConnections = connection;
        link->XfillBOMList (row, newRows, added, list, false, itemCounter, subCounter);

        // A row that joined the list belongs to it.
        if (fresh != nullptr && list.contains (fresh.get()))
            fresh.release();
    };

    if (ioInputLink != nullptr)
        fillRow (ioInputLink);

    for (auto* link : ioInOutDestLinks)
        if (link != nullptr)
            fillRow (link);
}

bool XIO::XpropagateChildModifiedState (bool m)
{
    bool changed = modified != m;
    XsetModifiedFlag (m);

    if (m)
        sendChangeMessage();

    for (auto* list : { &ioOutputLinks, &ioInOutSourceLinks })
        for (auto* link : *list)
            if (link != nullptr && link->XpropagateChildModifiedState (m))
                changed = true;

    return changed;
}

XComponent* XIO::XgetContainerComponent()
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr ? parent->XgetContainerComponent() : nullptr;
}

void XIO::XupdateParentContainer (XComponent* container)
{
    XComponent::XupdateParentContainer (container);

    for (auto* list : { &ioOutputLinks, &ioInOutSourceLinks })
        for (auto* link : *list)
            if (link != nullptr)
                link->XupdateParentContainer (container);
}
