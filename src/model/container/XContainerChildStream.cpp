#include "XContainerChildStream.h"

#include <base/settings/XXMLStreamReader.h>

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
    return currentReader != nullptr && currentReader->XgetNumDeferredChildren (element) >= 0;
}

bool XContainerChildStream::XreadChildren (juce::XmlElement& element, const std::function<Outcome (juce::XmlElement&)>& read)
{
    if (currentReader == nullptr)
        return false;

    const int count = currentReader->XgetNumDeferredChildren (element);
    std::unique_ptr<juce::XmlElement> child;

    for (int i = 0; i < count; ++i)
    {
        bool firstTime = false;
        child = currentReader->XreadDeferredChild (element, i, std::move (child), &firstTime);

        if (child == nullptr)
            return false;

        const auto outcome = read (*child);

        if (outcome == Outcome::failed)
            return false;

        if (outcome == Outcome::kept && firstTime)
            element.addChildElement (child.release());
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
