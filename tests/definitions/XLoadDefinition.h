#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>

/** A new Definition read from xml by its XloadXML; result, when given, receives
    what XloadXML returned. The xml must parse. */
template <class Definition>
std::unique_ptr<Definition> XloadDefinition (const juce::String& xml, juce::uint32* result = nullptr)
{
    auto element = juce::parseXML (xml);
    EXPECT_NE (element, nullptr) << xml;
    auto definition = std::make_unique<Definition>();
    const auto r = definition->XloadXML (element.get());

    if (result != nullptr)
        *result = r;

    return definition;
}
