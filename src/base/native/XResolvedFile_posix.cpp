/*
 * Lets realpath walk the path and hands its answer on as UTF-8 text; an empty path and any failure
 * of realpath both give an empty file.
 */
#include "XResolvedFile.h"

#include <climits>
#include <cstdlib>
#include <memory>

juce::File XresolveLinks (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return {};

    // realpath allocates the result when given no buffer.
    const std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (path.toRawUTF8(), nullptr), &std::free);

    if (resolved == nullptr)
        return {};

    return juce::File (juce::String::fromUTF8 (resolved.get()));
}
