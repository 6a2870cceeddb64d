// The container core's loops over its children: reading them from an element
// through the object factory, writing them, reconnecting their links, copying
// them into another container and drawing them.

#include "XBaseContainer.h"
#include "XContainerChildStream.h"

#include <model/component/XComponent.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XComponentXML.h>
#include <model/component/XNamedComponent.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLinkRouter.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

#include <memory>
#include <unordered_map>

namespace
{
    // Drawing images and lines share their ids with the two Dante IO system
    // components, which are told apart by the name they were saved with.
    constexpr KavrelObjectID drawingImageID = 70015;
    constexpr KavrelObjectID drawingLineID = 70016;
    constexpr KavrelObjectID danteTransmitterID = 70019;
    constexpr KavrelObjectID danteReceiverID = 70020;

    const juce::String danteTransmitterName ("SYSTEM_DANTE_IO_TRANSMITTER");
    const juce::String danteReceiverName ("SYSTEM_DANTE_IO_RECEIVER");

    // Gives an id that images and lines share with the Dante components its final value, going by
    // the saved name: 70015 or 70016 saved as SYSTEM_DANTE_IO_RECEIVER becomes 70020, and with a
    // name that is neither of the two it stays as it is. Only the name decides which Dante id
    // results, not which of the shared ids was saved.
    KavrelObjectID remapSharedID (KavrelObjectID id, const juce::XmlElement& element)
    {
        // Ids outside the shared pair return before the name is read, so a component of another
        // kind that bears a Dante name keeps its id.
        if (id != drawingImageID && id != drawingLineID)
            return id;

        const auto& name = element.getStringAttribute (XBaseContainer::C_objectNameAttribute);

        if (name == danteTransmitterName)
            return danteTransmitterID;

        if (name == danteReceiverName)
            return danteReceiverID;

        return id;
    }
}

//==============================================================================
bool XBaseContainer::XloadContainerXML (juce::XmlElement* element)
{
    // The order below matters: children first, then the editing attributes, then the links, which
    // can be reconnected only once the children they lead to exist.
    auto* self = xgetContainerObject();

    if (self == nullptr)
    {
        XLogger::Xlog (XLOG_INFO, "XBaseContainer->XloadContainerXML: Non Base Object passed in. Invalid object!");
        return false;
    }

    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadContainerXML: Null element");
        return false;
    }

    if (XContainerChildStream::XisStreamed (*element))
    {
        // Every element child was left out of the tree; what is not built
        // here is kept in it for the passes that follow.
        using Outcome = XContainerChildStream::Outcome;

        const bool read = XContainerChildStream::XreadChildren (*element, [this] (juce::XmlElement& childElement)
        {
            // An element that is no child of this container must be kept, so that the pass over
            // element further down finds it. XloadContainerChildXML makes the same test but
            // answers true for a skipped element, which would count as taken here and drop it.
            if (! XisAllowedTag (childElement.getTagName()) || ! childElement.hasAttribute (C_objectIDAttribute))
                return Outcome::kept;

            return XloadContainerChildXML (childElement) ? Outcome::taken : Outcome::failed;
        });

        if (! read)
            return false;
    }
    else
    {
        // The whole tree is present in this branch, so a skipped element simply stays where it is
        // for the next pass.
        for (auto* childElement : element->getChildIterator())
            if (! XloadContainerChildXML (*childElement))
                return false;
    }

    // Serves both branches; after a streamed read, the kept children have been put back into
    // element by now.
    for (auto* childElement : element->getChildIterator())
        if (! XloadContainerEditingXML (*childElement))
            return false;

    if (! XreConnectChildComponentLinks())
    {
        XLogger::Xlog (XLOG_INFO, "XBaseContainer->XloadContainerXML: Error re-connecting all links");
        return false;
    }

    return true;
}

// Builds one child from its element and adds it. True can also mean that the element was skipped:
// its tag is not allowed, it has no id attribute, or its id is XOBJECT_ID_NONE. False ends the
// load of the whole container.
bool XBaseContainer::XloadContainerChildXML (juce::XmlElement& childElement)
{
    auto* self = xgetContainerObject();

    if (self == nullptr)
    {
        XLogger::Xlog (XLOG_INFO, "XBaseContainer->XloadContainerXML: Non Base Object passed in. Invalid object!");
        return false;
    }

    if (! XisAllowedTag (childElement.getTagName()) || ! childElement.hasAttribute (C_objectIDAttribute))
        return true;

    auto id = (KavrelObjectID) XUtility::XatoiText (childElement.getStringAttribute (C_objectIDAttribute));
    // The remapping has to come before the factory call, since the id selects what is built: a
    // transmitter saved as 70015 must be 70019 by then.
    id = remapSharedID (id, childElement);

    if (id == XOBJECT_ID_NONE)
        return true;

    // The pointer owns the child until XaddChild, so each early return below deletes it.
    std::unique_ptr<XBaseObject> child (XBaseObject::XcreateObject (id, self, nullptr));

    if (child == nullptr)
        return false;

    // Only placed objects are children; anything else (an editing window,
    // a list of a module) would be written back as something else.
    if (dynamic_cast<XComponent*> (child.get()) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadContainerXML: Object ID " + juce::String (id)
                                       + " under " + childElement.getTagName() + " is not a component");
        return false;
    }

    // Asked before XloadXML, so a kind the container refuses is turned away before its content is
    // read.
    if (! XacceptsChild (child.get()))
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadContainerXML: Object ID " + juce::String (id)
                                       + " under " + childElement.getTagName() + " is not a kind this container holds");
        return false;
    }

    {
        // The scope covers the child's own reading and ends before the child is added.
        const XComponentXML::Scope scope (childElement);

        if (! child->XloadXML (&childElement))
            return false;
    }

    // Ownership passes to the container only after a complete read, so a child that failed to load
    // is never listed.
    XaddChild (child.release());
    return true;
}

// Reads the editing attributes when the tag matches, ignoring case; other elements pass with true.
// Each match makes a new object, so of two such elements the later one counts.
bool XBaseContainer::XloadContainerEditingXML (juce::XmlElement& childElement)
{
    if (! childElement.getTagName().equalsIgnoreCase (XComponentEditingAttributes::C_elementName))
        return true;

    auto attributes = std::make_unique<XContainerEditingAttributes>();
    attributes->XobjectInitialize();
    attributes->guiObjectID = XOBJECT_ID_NONE;
    // Stored before it is read and reset on failure: a failed read leaves no attributes at all,
    // not even those held before the call.
    editingAttributes = std::move (attributes);

    if (! editingAttributes->XloadXMLAttribute (&childElement))
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadXML: Error loading Editing Attriubte!");
        editingAttributes.reset();
        return false;
    }

    return true;
}

// Accepts every child by default; a container that holds one kind overrides it, as
// XCANControllerContainer does with a class test.
bool XBaseContainer::XacceptsChild (XBaseObject*) const
{
    return true;
}

// Writes the children in list order and the editing attributes last. A null child or a failed
// write stops it, and what was written before remains in the stream. The start and end tags come
// from the caller.
bool XBaseContainer::XupdateContainerXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    for (auto* child : children)
        if (child == nullptr || ! child->XupdateXML (stream, full, second, third))
            return false;

    return editingAttributes == nullptr || editingAttributes->XupdateXML (stream, full, second, third);
}

//==============================================================================
bool XBaseContainer::XreConnectChildComponentLinks()
{
    // Failures are collected instead of returned at once, so one broken link does not keep the
    // other children from being connected.
    bool result = true;

    for (auto* child : children)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (child);

        if (component == nullptr)
            continue;

        bool failed = false;

        auto reconnect = [&failed] (const juce::Array<XIO*>& points, int count, const char* message)
        {
            // Three limits apply together: the component's own count, the real length of the list
            // and the fixed maximum. With a count of 4 and a list of 3, indices 0 to 2 are
            // visited.
            for (int i = 0; i < count && i < points.size() && i < XConnectivityComponent::C_maxPointsPerList; ++i)
            {
                // A null entry is passed over and does not count as a failure.
                if (auto* point = points.getUnchecked (i); point != nullptr && ! point->XreConnectIOLinks())
                {
                    XLogger::Xlog (XLOG_ERROR, message + juce::String (i));
                    failed = true;
                }
            }
        };

        reconnect (component->outputPoints, component->numOutPoints,
                   "XConnectivityComponent::XreConnectComponentLinks: Error conencting Output Point index:");
        reconnect (component->inputPoints, component->numInPoints,
                   "XConnectivityComponent::XreConnectComponentLinks: Error conencting Input Point index:");

        if (failed)
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XreConnectChildComponentLinks: Error connecting component ID:"
                                           + juce::String ((unsigned int) component->componentID)
                                           + " Component Name:" + component->compName);
            result = false;
        }
    }

    return result;
}

//==============================================================================
void XBaseContainer::XcontainerClone (XBaseContainer* destination)
{
    // Children are created under this object, so without one there is nothing to copy into and the
    // call returns before changing the destination.
    auto* target = destination != nullptr ? destination->xgetContainerObject() : nullptr;

    if (target == nullptr)
        return;

    destination->containerWidth = containerWidth;
    destination->containerHeight = containerHeight;

    for (auto* child : children)
    {
        std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (child->objectID, target, nullptr));

        if (copy == nullptr)
            continue;

        child->XobjectClone (copy.get(), true);

        // A nested container is filled before its copy joins the destination, so XaddChild gets a
        // complete subtree. The recursion ends at children that are not containers.
        if (auto* childContainer = dynamic_cast<XBaseContainer*> (child))
            if (auto* copyContainer = dynamic_cast<XBaseContainer*> (copy.get()))
                childContainer->XcontainerClone (copyContainer);

        destination->XaddChild (copy.release());
    }

    // Done once all copies are in, and over the destination's whole list, so children it held
    // before the call are updated too.
    if (auto* parent = dynamic_cast<XComponent*> (target))
    {
        for (auto* child : destination->children)
            if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
                component->XupdateParentContainer (parent);
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XupdateChildParentContainer: Invalid parent container object!");
    }

    // Comes last for the same reason as in loading: the copies a link leads to must exist. The
    // result is not passed on; failures show in the log.
    destination->XreConnectChildComponentLinks();
}

//==============================================================================
bool XBaseContainer::XprintContainerDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                                         juce::Point<int>* extent, unsigned int& handle)
{
    // A schematic that no window has shown yet still has the sizes and the
    // unrouted wires of its file: it is drawn as its editor would show it.
    XLinkRouter::XlayOutUnshown (*this);

    // The origin goes into the one shared writer; with a null origin, the values it already holds
    // stay in force.
    if (origin != nullptr)
    {
        XDxfDocWriter::C_SingletonDXF.originX = origin->x;
        XDxfDocWriter::C_SingletonDXF.originY = origin->y;
    }

    // The first child of each display order; the walk stops at the first
    // order that no child holds.
    std::unordered_map<int, XBaseObject*> byOrder;

    // emplace keeps the entry that is already there. With display orders 0, 1, 1 and 3, the child
    // at 0 and the first one at 1 are drawn, and the walk ends at 2.
    for (auto* child : children)
        if (child != nullptr)
            byOrder.emplace (child->displayOrder, child);

    for (int order = 0;; ++order)
    {
        const auto found = byOrder.find (order);

        // The only successful way out of the loop; an empty container leaves here at order 0.
        if (found == byOrder.end())
            return true;

        auto* child = found->second;

        // A container flagged childDrawing is passed over, but its order still counts as held, so
        // the walk goes on.
        if (auto* childContainer = dynamic_cast<XBaseContainer*> (child); childContainer != nullptr && childContainer->childDrawing)
            continue;

        // Every child gets fresh copies, so changes it makes to them reach neither its siblings
        // nor the caller. The handle is passed by reference instead and runs on through all of
        // them.
        juce::Point<int> originCopy, extentCopy;

        if (origin != nullptr)
            originCopy = *origin;

        if (extent != nullptr)
            extentCopy = *extent;

        if (! child->XprintDXF (stream, origin != nullptr ? &originCopy : nullptr,
                                extent != nullptr ? &extentCopy : nullptr, handle))
            return false;
    }
}
