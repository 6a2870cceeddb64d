/*
 * Makes the items that container tests add and turns a container's children into one string, so a
 * whole order is checked by a single comparison. Items come from the object factory, so XnewItem
 * gives an XTestItem only while an XContainerTestKinds has the kinds registered.
 */
#include "XContainerTestSupport.h"

#include <model/component/XComponentEditingAttributes.h>

XContainerTestKinds::XContainerTestKinds()
{
    auto& factory = XObjectFactory::XgetInstance();

    for (auto* name : { "XDSPCompilableComponent", "XDrawingLineComponent", "XSystemComponent" })
        factory.XregisterClass (name, [] (const XObjectExtra&) -> XBaseObject* { return new XTestItem(); });

    XComponentEditingAttributes::XregisterClasses();
}

XTestItem* XnewItem (const juce::String& name, uint16_t id, int displayOrder)
{
    // The cast gives null when kind 1 is made as some other class; the expectation then records a
    // failure without ending the test, and the caller receives null.
    auto* item = dynamic_cast<XTestItem*> (XBaseObject::XcreateObject (1, nullptr, nullptr));
    EXPECT_NE (item, nullptr);

    if (item == nullptr)
        return nullptr;

    item->compName = name;
    item->componentID = id;
    item->displayOrder = displayOrder;
    return item;
}

namespace
{
    template <typename Fn>
    juce::String join (const XBaseContainer& container, Fn&& fn)
    {
        juce::StringArray parts;

        for (auto* child : container.children)
            parts.add (fn (*child));

        return parts.joinIntoString (" ");
    }
}

juce::String XidsOf (const XBaseContainer& container)
{
    return join (container, [] (XBaseObject& c) { return juce::String ((unsigned int) c.componentID); });
}

juce::String XordersOf (const XBaseContainer& container)
{
    return join (container, [] (XBaseObject& c) { return juce::String (c.displayOrder); });
}

juce::String XnamesOf (const XBaseContainer& container)
{
    return join (container, [] (XBaseObject& c) { return XRecordingContainerListener::nameOf (&c); });
}
