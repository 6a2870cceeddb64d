#include "XBaseContainer.h"

#include <model/component/XComponent.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XComponentXML.h>
#include <model/component/XNamedComponent.h>
#include <model/connectivity/XConnectivityComponent.h>

#include <base/core/XLogger.h>
#include <export/XDxfDocWriter.h>

#include <algorithm>
#include <vector>

const juce::String XBaseContainer::C_containerWidthTag (XComponentXML::XmakeTag ("CONTAINER_WIDTH"));
const juce::String XBaseContainer::C_containerHeightTag (XComponentXML::XmakeTag ("CONTAINER_HEIGHT"));
const juce::String XBaseContainer::C_endQuoteTag ("\"");

XBaseContainer::~XBaseContainer()
{
    editingAttributes.reset();

    for (auto* child : children)
        if (! child->keptForUndo)
            delete child;

    children.clear();
    componentIDMap.clear();
}

XBaseObject* XBaseContainer::xgetContainerObject()
{
    return dynamic_cast<XBaseObject*> (this);
}

//==============================================================================
bool XBaseContainer::XupdateContainerXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    for (auto* child : children)
        if (! child->XupdateXML (stream, full, second, third))
            return false;

    return editingAttributes == nullptr || editingAttributes->XupdateXML (stream, full, second, third);
}

bool XBaseContainer::XloadContainerXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    for (auto* childElement : element->getChildIterator())
    {
        const auto kind = (KavrelObjectID) XComponentXML::XreadInt (childElement, XBaseObject::C_objectIDTag, 0);
        std::unique_ptr<XBaseObject> child (XBaseObject::XcreateObject (kind, xgetContainerObject(), nullptr));

        if (child == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XloadContainerXML: Cannot create child " + childElement->getTagName()
                                           + " of object ID " + juce::String (kind));
            return false;
        }

        if (childElement->getTagName().equalsIgnoreCase (XComponentEditingAttributes::C_elementName))
        {
            auto* attributes = dynamic_cast<XContainerEditingAttributes*> (child.get());

            if (attributes == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XloadContainerXML: Editing attributes of object ID "
                                               + juce::String (kind) + " do not belong to a container");
                return false;
            }

            attributes->XloadXMLAttribute (childElement);
            child.release();
            editingAttributes.reset (attributes);
            continue;
        }

        // An editing window saves itself as EDIT_ATTR whatever its tag was, so
        // taken as a child it would come back as something else.
        if (dynamic_cast<XComponentEditingAttributes*> (child.get()) != nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XloadContainerXML: Editing attributes of object ID "
                                           + juce::String (kind) + " under the tag " + childElement->getTagName());
            return false;
        }

        if (! child->XloadXML (childElement))
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XloadContainerXML: Cannot load child " + childElement->getTagName()
                                           + " of object ID " + juce::String (kind));
            return false;
        }

        XaddChild (child.release());
    }

    return true;
}

bool XBaseContainer::XprintContainerDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                                         juce::Point<int>* extent, unsigned int& handle)
{
    if (extent != nullptr)
    {
        XDxfDocWriter::C_SingletonDXF.originX = extent->x;
        XDxfDocWriter::C_SingletonDXF.originY = extent->y;
    }

    std::vector<XBaseObject*> ordered (children.begin(), children.end());
    std::stable_sort (ordered.begin(), ordered.end(),
                      [] (const XBaseObject* a, const XBaseObject* b) { return a->displayOrder < b->displayOrder; });

    for (auto* child : ordered)
    {
        if (auto* childContainer = dynamic_cast<XBaseContainer*> (child))
            if (childContainer->childDrawing)
                continue;

        if (! child->XprintDXF (stream, origin, extent, handle))
            return false;
    }

    return true;
}

XBaseObject* XBaseContainer::XgetChildComponent (unsigned short componentID) const
{
    const auto found = componentIDMap.find (componentID);
    return found != componentIDMap.end() ? found->second : nullptr;
}

void XBaseContainer::XaddChild (XBaseObject* child)
{
    if (child == nullptr)
        return;

    auto* self = xgetContainerObject();
    child->owner = self;

    if (auto* component = dynamic_cast<XComponent*> (child))
        component->XupdateParentContainer (dynamic_cast<XComponent*> (self));

    if (auto* named = dynamic_cast<XNamedComponent*> (child); named != nullptr && uniqueNames != nullptr)
    {
        auto name = named->compName;

        while (uniqueNames->XisNameUsed (name))
            name = uniqueNames->XgenerateName (name);

        named->XsetName (name);
        uniqueNames->XaddName (name);
    }

    children.add (child);
    componentIDMap[child->componentID] = child;
}

void XBaseContainer::XsetUniqueNameSet (std::unique_ptr<XUniqueName> names)
{
    uniqueNames = std::move (names);
}

void XBaseContainer::XsetUnique32BitIDPool (std::unique_ptr<XUnique32BitID> pool)
{
    idPool = std::move (pool);
}

bool XBaseContainer::XreConnectChildComponentLinks()
{
    bool result = true;

    for (auto* child : children)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (child);

        if (component == nullptr)
            continue;

        for (auto* list : { &component->inputPoints, &component->outputPoints })
        {
            const int count = list == &component->inputPoints ? component->numInPoints : component->numOutPoints;

            for (int i = 0; i < count && i < list->size() && i < XConnectivityComponent::C_maxPointsPerList; ++i)
                if (auto* point = list->getUnchecked (i))
                    if (! point->XreConnectIOLinks())
                        result = false;
        }
    }

    return result;
}
