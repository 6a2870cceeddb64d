// A large XML file read one child of an element at a time (the project file
// is opened so): every file the reader accepts must be one the whole-tree
// reader accepts too, with the same element, attributes and children.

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

    return 0;
}
