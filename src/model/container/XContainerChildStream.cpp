/*
 * Feeds children that a stream reader left out of an element to a callback, one at a time, and
 * adds those it keeps to the element. The constructor makes an instance current for its thread and
 * the destructor brings back the outer one, which is how the static methods find their reader.
 * Instances must therefore end in reverse order of creation.
 */
#include "XContainerChildStream.h"

#include <base/settings/XXMLFlatChildren.h>
#include <base/settings/XXMLStreamReader.h>
#include <model/dsp/XModulePreset.h>

#include <memory>

namespace
{
    thread_local XContainerChildStream* containerChildStreamCurrent = nullptr;
    thread_local XXMLStreamReader* currentReader = nullptr;
}

XContainerChildStream::XContainerChildStream (XXMLStreamReader& source) noexcept
    : reader (source), outer (containerChildStreamCurrent)
{
    containerChildStreamCurrent = this;
    currentReader = &reader;
}

XContainerChildStream::~XContainerChildStream()
{
    containerChildStreamCurrent = outer;
    currentReader = outer != nullptr ? &outer->reader : nullptr;
}

bool XContainerChildStream::XisStreamed (const juce::XmlElement& element) noexcept
{
    // Zero counts as streamed: such an element has no children to hand out, while a negative count
    // marks one that was not deferred.
    return currentReader != nullptr && currentReader->XgetNumDeferredChildren (element) >= 0;
}

bool XContainerChildStream::XreadChildren (juce::XmlElement& element, const std::function<Outcome (juce::XmlElement&)>& read)
{
    if (currentReader == nullptr)
        return false;

    const int count = currentReader->XgetNumDeferredChildren (element);

    // A module's values are most of its elements: they are kept as rows,
    // which the preset reads while the child is read.
    XXMLFlatChildren rows (XModulePreset::C_elementName, XModuleValue::C_elementName);
    std::unique_ptr<juce::XmlElement> child;

    for (int i = 0; i < count; ++i)
    {
        bool firstTime = false;
        // Gives the previous element back to the reader; it is null on the first round and after a
        // kept child was released.
        child = currentReader->XreadDeferredChild (element, i, std::move (child), &firstTime, &rows);

        if (child == nullptr)
            return false;

        auto outcome = Outcome::failed;

        {
            const XXMLFlatChildren::Scope scope (rows);
            outcome = read (*child);
        }

        if (outcome == Outcome::failed)
            return false;

        // On a repeated read firstTime is false and the kept child is already in element, so
        // adding it again would duplicate it.
        if (outcome == Outcome::kept && firstTime)
        {
            // Later passes read it as a whole tree.
            rows.XrestoreInto();
            element.addChildElement (child.release());
        }
    }

    return true;
}

bool XContainerChildStream::XrestoreChildren (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (XisStreamed (*child) && ! XreadChildren (*child, [] (juce::XmlElement&) { return Outcome::kept; }))
            return false;

    return true;
}
