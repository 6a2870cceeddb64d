// How a link's stored ends become live connections and are undone: connecting
// a new link, reconnecting after a load, a paste or an undo, finding the source
// point again, disconnecting, the tag-name check and the path copy.

#include "XLink.h"

#include "XConnectivityComponent.h"
#include "XIO.h"

#include <model/container/XBaseContainer.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectCast.h>

namespace
{
    // Stored indexes may come from a file, so one outside the list gives null instead of a bad
    // read: with 8 entries, -1 and 8 both do. An entry may itself be null, so callers test the
    // result either way.
    XIO* pointAt (const juce::Array<XIO*>& list, int index)
    {
        return juce::isPositiveAndBelow (index, list.size()) ? list.getUnchecked (index) : nullptr;
    }
}

//==============================================================================
XIO* XLink::XgetSourcePoint() const
{
    auto* source = dynamic_cast<XConnectivityComponent*> (sourceComponent);

    if (source == nullptr)
        return nullptr;

    // In-out points stand in the input list, so the same stored index is read against a different
    // list depending on linkBehavior: index 2 of an in-out link is the third input entry.
    return pointAt (XisInOut() ? source->inputPoints : source->outputPoints, linkSourceOutIndex);
}

XIO* XLink::XgetDestinationPoint() const
{
    auto* destination = dynamic_cast<XConnectivityComponent*> (destComponent);
    return destination != nullptr ? pointAt (destination->inputPoints, linkDestInIndex) : nullptr;
}

//==============================================================================
bool XLink::XinitializeNewLink (KavrelLinkBehavior behaviour, unsigned short sourceCompID, int sourceIndex,
                                unsigned short destCompID, int destIndex)
{
    linkBehavior = behaviour;
    linkSourceCompID = sourceCompID;
    linkSourceOutIndex = sourceIndex;
    linkDestCompID = destCompID;
    linkDestInIndex = destIndex;
    // Type 0 marks the path as still to be routed. The fields are set before connecting because
    // XreConnectLinks works from them, and they stay set when it fails.
    linkType = 0;

    if (XreConnectLinks())
        return true;

    XLogger::Xlog (XLOG_ERROR, "XLink::XinitializeNewLink: Error connecting link! Abourt link add");
    return false;
}

bool XLink::XreConnectLinks()
{
    // The two ends are handled apart. The source half just records a pointer and never makes the
    // call fail; the destination half also enters the link at the other component's point, and
    // that is where false comes from.
    auto* container = XobjectCast<XBaseContainer> (containerComponent);

    if (container == nullptr)
        return true;

    if (linkSourceCompID != 0)
    {
        if (auto* source = XobjectCast<XConnectivityComponent> (container->XgetChildComponent (linkSourceCompID)))
        {
            // The source is the point that holds the link. Under another
            // component (two children sharing an id) the link would keep
            // pointing at one that may go while the link stays.
            auto* holder = XobjectCast<XIO> (owner);

            // A link with no owning point passes this test and takes the component the ID finds.
            // On a mismatch sourceComponent keeps its earlier value and the destination is still
            // connected below.
            if (holder != nullptr && holder->owner != source)
            {
                XLogger::Xlog (XLOG_ERROR, "XLink::XreConnectLinks: Source ID " + juce::String (linkSourceCompID)
                                               + " names another component than the one holding the link");
            }
            else
            {
                if (sourceComponent != nullptr && sourceComponent != source)
                    XLogger::Xlog (XLOG_WARNING, "XLink::XreConnectLinks: Reconnecting with a different source object");

                sourceComponent = source;
            }
        }
    }

    if (linkDestCompID == 0)
        return true;

    auto* destination = XobjectCast<XConnectivityComponent> (container->XgetChildComponent (linkDestCompID));

    // A destination that is not in the container is no failure. The stored ID stays, so a later
    // call can find the end once its component is there.
    if (destination == nullptr)
        return true;

    if (destComponent != nullptr && destComponent != destination)
        XLogger::Xlog (XLOG_WARNING, "XLink::XreConnectLinks: Reconnecting with a different destination object");

    const auto id = juce::String (linkDestCompID);
    auto* point = pointAt (destination->inputPoints, linkDestInIndex);

    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :" + id);
        return false;
    }

    // The direction of the point found decides how the link is attached, not linkBehavior. Each
    // refusal returns before the detach below, so destComponent still names the former end.
    if (point->ioInOut == XIO_INOUT)
    {
        if (! destination->XconnectInOutDestPoint (linkDestInIndex, this))
        {
            XLogger::Xlog (XLOG_ERROR, "XLink::XreConnectLinks: Error connecting inout for destination object :" + id);
            return false;
        }
    }
    else if (point->ioInOut == XIO_INPUT)
    {
        if (! destination->XconnectInputPoint (linkDestInIndex, this))
        {
            XLogger::Xlog (XLOG_ERROR, "XLink::XreConnectLinks: Error connecting inputs for destination object :" + id);
            return false;
        }
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XreConnectLinks: Invlid type. Error connecting inputs for destination object :" + id);
        return false;
    }

    // Now attached at its new end, the link lets go of any point that held it
    // before: that point would otherwise keep it after it is deleted.
    xdetachFromDestination (point);
    // Set last, because xdetachFromDestination walks the component this pointer named until now.
    // Set earlier, the search would go through the new component and leave the link listed at the
    // old one.
    destComponent = destination;
    return true;
}

XComponent* XLink::XreObtainSourceIOObject()
{
    auto* container = dynamic_cast<XBaseContainer*> (containerComponent);

    if (container == nullptr || linkSourceCompID == 0)
        return nullptr;

    auto* source = dynamic_cast<XConnectivityComponent*> (container->XgetChildComponent (linkSourceCompID));

    if (source == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :"
                                       + juce::String (linkSourceCompID));
        return nullptr;
    }

    // Set before the look-up, since XgetSourcePoint reads through it. An index outside the list
    // then makes owner null. The link is not entered in the point's list here.
    sourceComponent = source;
    auto* point = XgetSourcePoint();
    owner = point;
    return point;
}

//==============================================================================
void XLink::xdetachFromDestination (const XIO* keep)
{
    auto* destination = dynamic_cast<XConnectivityComponent*> (destComponent);

    if (destination == nullptr)
        return;

    // The whole input list is searched, not just linkDestInIndex, because the link may be held
    // under another index. On a reconnect to the same point, keep spares the attachment just made.
    for (auto* input : destination->inputPoints)
        if (input != nullptr && input != keep && input->XendsLink (this))
            input->XforgetIncomingLink (this);
}

void XLink::XdisconnectComponent()
{
    if (dynamic_cast<XConnectivityComponent*> (destComponent) != nullptr)
    {
        auto* point = XgetDestinationPoint();
        const auto index = juce::String (linkDestInIndex);

        // A failure here is logged and the work goes on, so that the sweep below and the source
        // side still run.
        if (XisInOut())
        {
            if (point == nullptr || point->ioInOut != XIO_INOUT || ! point->XremoveInOutDestLink (this))
                XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting InOut Source Point index:" + index);
        }
        else if (point == nullptr || ! point->XremoveInputLink (this))
        {
            XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:" + index);
        }

        // A point that holds the link under another number must let go too,
        // or it would keep the link after it is deleted.
        xdetachFromDestination();
        destComponent = nullptr;
    }

    // The source side is the point that owns the link, whatever the stored
    // ends say: a file or a caller may name another point.
    auto* source = dynamic_cast<XIO*> (owner);
    // The owner may still be set after an earlier disconnect, so the point's own lists decide
    // whether there is something to remove. Not listed but with sourceComponent set is the error
    // case; with neither, the call passes silently.
    const bool listedAtSource = source != nullptr
                             && (source->ioOutputLinks.contains (this) || source->ioInOutSourceLinks.contains (this));

    if (listedAtSource)
    {
        if (source->ioOutputLinks.contains (this))
            source->XremoveOutputLink (this);

        if (source->ioInOutSourceLinks.contains (this))
            source->XremoveInOutSourceLink (this);
    }
    else if (sourceComponent != nullptr)
    {
        const auto index = juce::String (linkSourceOutIndex);

        XLogger::Xlog (XLOG_ERROR, XisInOut() ? "XConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting InOut Source Point index:" + index
                                              : "XConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:" + index);
    }

    // Cleared last, as the error branch above uses it to tell a connected link from one already
    // taken off.
    sourceComponent = nullptr;
}

//==============================================================================
bool XLink::XcheckLinkTagName (juce::String& name)
{
    // Tags on the link's own source point are skipped further down, so several links from one
    // output may share a name: two tags CLK on one output pass, the same name on another output
    // does not.
    auto* ownSource = XgetSourcePoint();

    if (ownSource == nullptr)
        return false;

    auto* container = dynamic_cast<XBaseContainer*> (XgetContainerComponent());

    if (container == nullptr)
        return false;

    for (auto* child : container->children)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (child);

        if (component == nullptr)
            continue;

        for (int j = 0; j < component->numOutPoints && j < XConnectivityComponent::C_maxPointsPerList; ++j)
        {
            auto* point = pointAt (component->outputPoints, j);

            if (point == nullptr || point == ownSource)
                continue;

            // One point of another direction in an output list ends the whole check, and the name
            // counts as refused.
            if (point->ioInOut != XIO_OUTPUT)
            {
                XLogger::Xlog (XLOG_ERROR, "XIO::XcheckLinkTagName: Trying to check name tag for an input point");
                return false;
            }

            for (auto* entry : point->ioOutputLinks)
                if (auto* link = dynamic_cast<XLink*> (entry))
                    if (link->linkIsTag && link->linkTagName == name)
                        return false;
        }
    }

    return true;
}

void XLink::XcopyLinkPositionWithOffset (XLink* target, int dx, int dy)
{
    if (target == nullptr)
        return;

    target->linkXStart = linkXStart + dx;
    target->linkYStart = linkYStart + dy;
    target->linkXEnd = linkXEnd + dx;
    target->linkYEnd = linkYEnd + dy;

    for (int i = 0; i < C_maxBendPoints; ++i)
    {
        // With 2 bend points in use and dx 20, x values 100, 100, 0, 0, 0, 0 become 120, 120, 0,
        // 0, 0, 0. Shifting the unused zeros would make them non-zero, and they would be saved as
        // bend points.
        const bool moved = i < linkPointCount;
        target->linkXCoord[i] = linkXCoord[i] + (moved ? dx : 0);
        target->linkYCoord[i] = linkYCoord[i] + (moved ? dy : 0);
    }

    target->linkType = linkType;
    target->linkPointCount = linkPointCount;
    target->linkCustomPath = linkCustomPath;
}
