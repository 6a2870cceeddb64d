#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

#include <map>

class XDSPCompilableComponent;

//==============================================================================
/** The modules of a compile, in compile or component-id order; not owned. */
using XSchematicModuleSequence = juce::Array<XDSPCompilableComponent*>;

/** Old IO buffer id to new id, filled by the renumbering on two cores. */
using XSchematicBufferMap = std::map<juce::int16, juce::int16>;

/** Which kinds of a group have already paid a shared cost, in the order they
    paid. */
using XSchematicPaidGroups = juce::Array<juce::uint32>;

/** Per module object id, how many more modules of a per-core limited kind fit
    the current core. */
using XSchematicPerCoreCounter = std::map<KavrelObjectID, int>;
