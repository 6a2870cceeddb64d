// The container core: children, component ids, names, display orders and
// listeners. Reading, writing, copying and drawing the children live in
// XBaseContainerXML.cpp.

#include "XBaseContainer.h"

#include <model/component/XComponent.h>
#include <model/component/XNamedComponent.h>
#include <model/component/XSizableComponent.h>

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectCast.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

const juce::String XBaseContainer::C_containerWidthTag (" CONTAINER_WIDTH=\"");
const juce::String XBaseContainer::C_containerHeightTag (" CONTAINER_HEIGHT=\"");
const juce::String XBaseContainer::C_endQuoteTag ("\"");
const juce::String XBaseContainer::C_objectIDAttribute ("DEF_ID");
const juce::String XBaseContainer::C_objectNameAttribute ("DEF_NAME");

XBaseContainer::XBaseContainer() = default;

XBaseContainer::~XBaseContainer()
{
    // An undo buffer has freed what it kept before this runs; whatever is
    // still a child is the container's, whatever its flag says.
    const auto owned = children;
    children.clear();

    for (auto* child : owned)
        delete child;

    componentIDMap.clear();
    editingAttributes.reset();
    idPool.reset();
    uniqueNames.reset();
    componentIDs.Xreset();
    notificationListeners.clear();
    removalListeners.clear();
}

XBaseObject* XBaseContainer::xgetContainerObject() const
{
    return XobjectCast<XBaseObject> (const_cast<XBaseContainer*> (this));
}

//==============================================================================
void XBaseContainer::XaddChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XaddChild: trying to add null child");
        return;
    }

    // The container owns what it holds; its components find their container
    // through it (links reconnect by it, the property sheet keeps boxes inside it).
    auto* self = xgetContainerObject();
    child->owner = self;

    if (auto* component = XobjectCast<XComponent> (child))
        component->XupdateParentContainer (XobjectCast<XComponent> (self));

    if (auto* named = XobjectCast<XNamedComponent> (child); named != nullptr && uniqueNames != nullptr)
    {
        const auto name = uniqueNames->XfirstFreeName (named->compName);
        named->XsetName (name);
        uniqueNames->XaddName (name);
    }

    if (child->componentID != XUnique16BitID::C_noID)
    {
        if (! componentIDs.XregisterID (child->componentID, child))
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :"
                                           + juce::String ((unsigned int) child->componentID));
    }
    else
    {
        child->componentID = componentIDs.XnextID (child);
    }

    if (componentIDMap.count (child->componentID) != 0)
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XaddChild: duplicate child compID :"
                                       + juce::String ((unsigned int) child->componentID));
    else
        componentIDMap.emplace (child->componentID, child);

    // Orders count only relative to one another; a file may hold the largest
    // one, and closing them up keeps the order and leaves room behind it.
    if (child->displayOrder < 0 && highestDisplayOrder == std::numeric_limits<int>::max())
        XreArrangeChildDisplayOrder();

    children.add (child);

    if (child->displayOrder < 0)
        child->displayOrder = ++highestDisplayOrder;
    else
        highestDisplayOrder = juce::jmax (highestDisplayOrder, (int) child->displayOrder);

    xcallListeners (notificationListeners, [child] (XContainerListener& l) { l.XchildAddedHandler (child); });
}

void XBaseContainer::XremoveChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XremoveChild: trying to remove null child");
        return;
    }

    if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        sizable->XdisconnectComponent();

    if (uniqueNames != nullptr)
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            uniqueNames->XreleaseName (named->compName);

    // A child refused as a duplicate does not hold its id: the one that does keeps it.
    componentIDs.XreleaseID (child->componentID, child);
    xforgetIndexEntries (child);
    children.removeAllInstancesOf (child);

    if (! renumberingDeferred)
        XreArrangeChildDisplayOrder();

    xcallListeners (removalListeners, [child] (XContainerListener& l) { l.XchildRemovedHandler (child); });

    if (! child->keptForUndo)
        delete child;
}

void XBaseContainer::xforgetIndexEntries (XBaseObject* child)
{
    // The entry normally stands under the child's own id; one entered under
    // an id the child carried before is found by a walk.
    if (const auto found = componentIDMap.find (child->componentID);
        found != componentIDMap.end() && found->second == child)
    {
        componentIDMap.erase (found);
        return;
    }

    for (auto entry = componentIDMap.begin(); entry != componentIDMap.end();)
    {
        if (entry->second == child)
            entry = componentIDMap.erase (entry);
        else
            ++entry;
    }
}

void XBaseContainer::XremoveChild (uint16_t id)
{
    if (auto* child = XgetChildComponent (id))
        XremoveChild (child);
}

void XBaseContainer::XremoveChildren (const juce::Array<XBaseObject*>& gone)
{
    const bool was = std::exchange (renumberingDeferred, true);

    for (auto* child : gone)
        XremoveChild (child);

    renumberingDeferred = was;

    if (! was)
        XreArrangeChildDisplayOrder();
}

void XBaseContainer::XclearContainer()
{
    const auto snapshot = children;

    for (auto* child : snapshot)
        XremoveChild (child);
}

XBaseObject* XBaseContainer::XcreateDefaultChild()
{
    return nullptr;
}

void XBaseContainer::XreArrangeChildDisplayOrder()
{
    const int n = children.size();

    // Orders already rising in child order only need closing up; otherwise
    // one stable sort keeps equal orders in child order.
    bool rising = true;

    for (int i = 1; i < n && rising; ++i)
        rising = children.getUnchecked (i - 1)->displayOrder < children.getUnchecked (i)->displayOrder;

    if (rising)
    {
        for (int i = 0; i < n; ++i)
            children.getUnchecked (i)->displayOrder = i;
    }
    else
    {
        std::vector<XBaseObject*> ordered (children.begin(), children.end());
        std::stable_sort (ordered.begin(), ordered.end(),
                          [] (const XBaseObject* a, const XBaseObject* b) { return a->displayOrder < b->displayOrder; });

        for (int i = 0; i < n; ++i)
            ordered[(size_t) i]->displayOrder = i;
    }

    highestDisplayOrder = n - 1;
}

//==============================================================================
XBaseObject* XBaseContainer::XgetChildComponent (uint16_t id) const
{
    const auto found = componentIDMap.find (id);
    return found != componentIDMap.end() ? found->second : nullptr;
}

juce::String XBaseContainer::XgetChildComponentName (uint16_t id) const
{
    if (auto* named = dynamic_cast<XNamedComponent*> (XgetChildComponent (id)))
        return named->compName;

    return {};
}

void XBaseContainer::XsetContainerSize (int width, int height)
{
    if (width == containerWidth && height == containerHeight)
        return;

    containerWidth = width;
    containerHeight = height;
    xcallListeners (notificationListeners, [width, height] (XContainerListener& l) { l.XcontainerSizeChangedHandler (width, height); });
}

juce::String XBaseContainer::XobtainAvailableName (juce::String name) const
{
    if (uniqueNames == nullptr)
        return name;

    return uniqueNames->XfirstFreeName (name);
}

bool XBaseContainer::XisAllowedTag (const juce::String& tagName) const
{
    for (int i = 0; i < numAllowedTags && allowedTags != nullptr; ++i)
        if (allowedTags[i] == tagName)
            return true;

    return false;
}

//==============================================================================
bool XBaseContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    XLogger::Xlog (XLOG_ERROR, juce::String ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:")
                                   + (resourceName != nullptr ? resourceName : ""));
    return false;
}

bool XBaseContainer::XloadContainerXMLFromDataBuffer (unsigned char*, unsigned int)
{
    XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented");
    return false;
}

bool XBaseContainer::XcreateObjectEditor (XBaseObject*, KavrelEditingPanelType&, juce::Array<XBaseObject*>&)
{
    XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XcreateObjectEditor: No Editor defined for object!");
    return false;
}

bool XBaseContainer::XcreateObjectControlPanel (XBaseObject*, juce::Array<XBaseObject*>&, juce::StringArray&)
{
    XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!");
    return false;
}

XBaseObject* XBaseContainer::XcreateObjectEditorForChild (XBaseObject*, XBaseObject*)
{
    XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!");
    return nullptr;
}

bool XBaseContainer::XallowComponentPaste (unsigned int)
{
    return false;
}

//==============================================================================
void XBaseContainer::XaddNotificationListener (XContainerListener* listener)
{
    XaddListenerOnce (notificationListeners, listener);
}

void XBaseContainer::XremoveNotificationListener (XContainerListener* listener)
{
    notificationListeners.removeAllInstancesOf (listener);
}

void XBaseContainer::XaddRemovalListener (XContainerListener* listener)
{
    XaddListenerOnce (removalListeners, listener);
}

void XBaseContainer::XremoveRemovalListener (XContainerListener* listener)
{
    removalListeners.removeAllInstancesOf (listener);
}

void XBaseContainer::XsetFirstComponentID (uint16_t firstID)
{
    componentIDs.XsetFirstID (firstID);

    for (auto* child : children)
        componentIDs.XregisterID (child->componentID, child);
}

void XBaseContainer::XsetUniqueNameSet (std::unique_ptr<XUniqueName> names)
{
    uniqueNames = std::move (names);
}

void XBaseContainer::XsetUnique32BitIDPool (std::unique_ptr<XUnique32BitID> pool)
{
    idPool = std::move (pool);
}
