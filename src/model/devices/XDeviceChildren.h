#pragma once

#include <base/core/XBaseObject.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** The first of a device's children that is a Container (a page, a
    schematic, a project part), or null when none is. */
template <class Container>
Container* XfirstChildOf (const juce::Array<XBaseObject*>& children)
{
    for (auto* child : children)
        if (auto* container = dynamic_cast<Container*> (child))
            return container;

    return nullptr;
}
