#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class XXMLStreamReader;

//==============================================================================
/**
    Lets a container read, one at a time, the children that the project
    file's reader left out of an element (XXMLStreamReader::XdeferChildrenOf):
    each child is parsed, read and freed before the next is parsed, so a
    device's schematic of thousands of modules never stands as one tree and
    each small tree is read while it is still in the cache.

    While one is alive, XisStreamed and XreadChildren answer for the elements
    of the child its reader handed out last; for any other element XisStreamed
    is false. One per thread at a time (a nested one stands in for the outer
    one until it ends); the thread that reads the file.
*/
class XContainerChildStream
{
public:
    explicit XContainerChildStream (XXMLStreamReader& reader) noexcept;
    ~XContainerChildStream();

    /** What a reader of one child did with it. */
    enum class Outcome { taken, kept, failed };

    /** True when the children of element were left out by this thread's reader. */
    static bool XisStreamed (const juce::XmlElement& element) noexcept;

    /** Hands each child left out of element to read, in file order. A child
        read keeps is added to element the first time it is handed out, so
        passes over element that come later (editing window, system modules)
        meet it as in a whole tree; a taken child is freed. False when a child
        does not parse (the reader logged why) or read says failed. */
    static bool XreadChildren (juce::XmlElement& element, const std::function<Outcome (juce::XmlElement&)>& read);

    /** Puts the children left out of root's children back into them, for a
        tree that is read after its reader has moved on. */
    static bool XrestoreChildren (juce::XmlElement& root);

private:
    XXMLStreamReader& reader;
    XContainerChildStream* outer;

    JUCE_DECLARE_NON_COPYABLE (XContainerChildStream)
};
