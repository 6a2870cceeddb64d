// The share of the project file that every placed object has: the attributes
// of components, sizable, named and expandable components, the editing window
// element "EDIT_ATTR", and a container's children read through the factory;
// each saved, read and saved again until the text settles, which it must after
// one round.
//
// Input: an XML document; each child of its root is read by its tag:
// "COMPONENT", "SIZABLE", "NAMED", "EXPANDABLE", "EDIT_ATTR" or "CONTAINER"
// (whose own children are its children and its editing window).

#include "XFuzzTarget.h"

#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XDragableComponent.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XUndoableContainer.h>

#include <memory>

namespace
{
    class FuzzContainer : public XUndoableContainer
    {
    };

    std::unique_ptr<XBaseObject> makeObject (const juce::String& tag)
    {
        std::unique_ptr<XBaseObject> object;

        if (tag == "COMPONENT")        object = std::make_unique<XComponent>();
        else if (tag == "SIZABLE")     object = std::make_unique<XSizableComponent>();
        else if (tag == "NAMED")       object = std::make_unique<XNamedComponent>();
        else if (tag == "EXPANDABLE")  object = std::make_unique<XDragableComponent>();
        else if (tag == "EDIT_ATTR")   object = std::make_unique<XComponentEditingAttributes>();
        else if (tag == "CONTAINER")
        {
            auto container = std::make_unique<FuzzContainer>();
            container->XsetUniqueNameSet (std::make_unique<XUniqueName>());
            object = std::move (container);
        }

        if (object != nullptr)
            object->XobjectInitialize();

        return object;
    }

    /** The object's element as the concrete classes write it. */
    juce::String componentAttributesSaved (XBaseObject& object, const juce::String& tag)
    {
        juce::MemoryOutputStream out;

        if (dynamic_cast<XComponentEditingAttributes*> (&object) != nullptr)
        {
            XfuzzCheck (object.XupdateXML (&out, true, false, false), "writing editing attributes to memory failed");
            return out.toUTF8();
        }

        out << "\n<" << tag;
        XfuzzCheck (object.XupdateXML (&out, true, false, false), "writing a component to memory failed");
        out << "\n</" << tag << ">";
        return out.toUTF8();
    }

    bool componentAttributesLoad (XBaseObject& object, juce::XmlElement& element)
    {
        if (auto* attributes = dynamic_cast<XComponentEditingAttributes*> (&object))
            return attributes->XloadXMLAttribute (&element);

        return object.XloadXML (&element);
    }

    /** What a fresh object saves after it loaded text, which it must. */
    juce::String componentAttributesSavedAgain (const juce::String& text, const juce::String& tag)
    {
        const auto element = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (element != nullptr, "a saved component does not read back as XML");

        auto object = makeObject (tag);
        XfuzzCheck (componentAttributesLoad (*object, *element), "a saved component does not load again");
        return componentAttributesSaved (*object, tag);
    }
}

KAVREL_FUZZ_TARGET (ComponentAttributes)
{
    XFuzzScope scope;
    XComponentEditingAttributes::XregisterClasses();

    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        const auto tag = child->getTagName();
        auto object = makeObject (tag);

        if (object == nullptr || ! componentAttributesLoad (*object, *child))
            continue;

        // An empty colour name is not written and reads back as the default,
        // so the first save may still change once; after that saving and
        // loading must settle.
        const auto first = componentAttributesSaved (*object, tag);
        const auto second = componentAttributesSavedAgain (first, tag);
        XfuzzCheck (componentAttributesSavedAgain (second, tag) == second, "a saved component saves differently after loading");

        // The edits a property sheet makes must leave a writable object too.
        if (auto* named = dynamic_cast<XNamedComponent*> (object.get()))
        {
            juce::var text (child->getStringAttribute ("EDIT"));
            named->XupdatePropertyAttributes (KPROP_BORDER_COLOR, text);
            named->XsetName (child->getStringAttribute ("EDIT"));
            const auto edited = componentAttributesSaved (*named, tag);
            XfuzzCheck (XfuzzParseXml (edited.toRawUTF8(), edited.getNumBytesAsUTF8()) != nullptr,
                        "an edited component saves as text that does not read back");
        }
    }

    return 0;
}
