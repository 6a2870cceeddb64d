// A large XML file read one child of an element at a time (the project file
// is opened so): every file the reader accepts must be one the whole-tree
// reader accepts too, with the same element, attributes and children. Read
// again with the children of each SCHEMATIC among them left out and read back
// one at a time, an accepted file must give the same children once more.

#include "XFuzzTarget.h"

#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLStreamReader.h>

namespace
{
    const juce::XmlElement* findChild (const juce::XmlElement& root, const juce::String& name)
    {
        for (auto* child : root.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                return child;

        return nullptr;
    }

    bool sameAttributes (const juce::XmlElement& a, const juce::XmlElement& b)
    {
        if (a.getNumAttributes() != b.getNumAttributes())
            return false;

        for (int i = 0; i < a.getNumAttributes(); ++i)
            if (a.getAttributeName (i) != b.getAttributeName (i) || a.getAttributeValue (i) != b.getAttributeValue (i))
                return false;

        return true;
    }

    /** Equal but for where text stands among elements: children left out and
        put back follow the text that stayed. */
    bool sameContent (const juce::XmlElement& a, const juce::XmlElement& b)
    {
        if (a.isTextElement() || b.isTextElement())
            return a.isTextElement() && b.isTextElement() && a.getText() == b.getText();

        if (a.getTagName() != b.getTagName() || ! sameAttributes (a, b))
            return false;

        for (const bool text : { false, true })
        {
            juce::Array<const juce::XmlElement*> left, right;

            for (auto* child : a.getChildIterator())
                if (child->isTextElement() == text)
                    left.add (child);

            for (auto* child : b.getChildIterator())
                if (child->isTextElement() == text)
                    right.add (child);

            if (left.size() != right.size())
                return false;

            for (int i = 0; i < left.size(); ++i)
                if (! sameContent (*left[i], *right[i]))
                    return false;
        }

        return true;
    }
}

KAVREL_FUZZ_TARGET (XmlChildStream)
{
    XFuzzScope scope;
    const juce::String name ("PROJECT");
    const auto file = XFuzzScope::writeDataFile ("Stream.xml", data, size);

    XXMLStreamReader reader (file);
    const auto opened = reader.XopenElement (name);
    juce::OwnedArray<juce::XmlElement> children;

    if (opened != nullptr)
        while (auto child = reader.XreadNextChild())
            children.add (child.release());

    if (! reader.XfinishedCleanly())
    {
        XfuzzCheck (reader.XgetError().isNotEmpty(), "a refused file gave no reason");
        return 0;
    }

    XfuzzCheck (opened != nullptr, "an accepted file gave no element");

    const auto whole = XXMLReader::XparseData (data, size, "whole");
    XfuzzCheck (whole != nullptr, "a file read child by child does not parse whole");

    const auto* element = findChild (*whole, name);
    XfuzzCheck (element != nullptr, "the whole tree lacks the element read child by child");
    XfuzzCheck (element->getTagName() == opened->getTagName() && sameAttributes (*element, *opened),
                "the element's start tag reads differently child by child");
    XfuzzCheck (element->getNumChildElements() == children.size(), "the element's children are counted differently");

    for (int i = 0; i < children.size(); ++i)
        XfuzzCheck (element->getChildElement (i)->isEquivalentTo (children[i], false),
                    "a child reads differently on its own");

    XXMLStreamReader leaving (file);
    leaving.XdeferChildrenOf ("SCHEMATIC");
    juce::OwnedArray<juce::XmlElement> restored;

    if (leaving.XopenElement (name) != nullptr)
    {
        while (auto child = leaving.XreadNextChild())
        {
            for (auto* part : child->getChildIterator())
                for (int k = 0; k < leaving.XgetNumDeferredChildren (*part); ++k)
                    if (auto left = leaving.XreadDeferredChild (*part, k))
                        part->addChildElement (left.release());

            restored.add (child.release());
        }
    }

    XfuzzCheck (leaving.XfinishedCleanly(), "a file accepted whole is refused with parts left out");
    XfuzzCheck (restored.size() == children.size(), "children are counted differently with parts left out");

    for (int i = 0; i < restored.size(); ++i)
        XfuzzCheck (sameContent (*children[i], *restored[i]), "a child reads differently with parts left out");

    return 0;
}
