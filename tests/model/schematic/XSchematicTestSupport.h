#pragma once

#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <model/schematic/XSchematicContainer.h>

//==============================================================================
/** The schematic tests' world: the module, point and container classes
    registered with the factory, the fixture kinds of
    fixtures/schematic/SchematicFixtureKinds.xml (ids 5 to 8 with costs, 30 to
    35 with parameters) and
    then the shipped DSP library (system modules, IO modules and cards). */
struct XSchematicScope
{
    XSchematicScope();

    XScopedObjectFactory factoryBefore;
    XScopedManagerLibraries libraries;
};

/** A file of fixtures/schematic. */
juce::File XschematicFixture (const juce::String& name);

/** A schematic made by the factory (with its name set and id pools), of the
    given family and number of cores. */
std::unique_ptr<XSchematicContainer> XmakeSchematic (int dspType = 1, juce::uint32 cores = 1, XBaseObject* owner = nullptr);

/** A module of kind id made by the factory, with channels and aux groups,
    points built from its definition, named name (when not empty), added to
    schematic. */
XDSPCompilableComponent& XaddModule (XSchematicContainer& schematic, KavrelObjectID id, int channels = 1, int aux = 0,
                                     const juce::String& name = {});

/** The seven capacities of memory kinds 1 to 7, all but the first 0. */
struct XMemoryCapacities
{
    explicit XMemoryCapacities (juce::uint32 first = 0) : values { first, 0, 0, 0, 0, 0, 0 } {}
    juce::uint32 values[XSchematicContainer::C_numMemoryKinds];
};

/** The element text the schematic writes (full). */
juce::String XschematicText (XSchematicContainer& schematic);
