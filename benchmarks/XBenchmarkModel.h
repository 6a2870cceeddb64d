#pragma once

#include <model/container/XProjectContainer.h>

#include <memory>

class XBaseDevice;
class XDSPCompilableComponent;
class XSchematicContainer;

//==============================================================================
/**
    The set-up the model benchmarks share: the classes and shipped libraries a
    project is built from, a new project, a device holding a DSP schematic,
    and a scratch folder for the files a benchmark writes.

    Everything here runs before the timing starts. Message thread.
*/
namespace XBenchmarkModel
{
    /** Registers the classes of projects (IO points, links, containers,
        project parts, devices) with the factory and loads the shipped
        definition libraries. */
    void XprepareModel();

    /** A new project as the factory makes it; null when it cannot. */
    std::unique_ptr<XProjectContainer> XmakeProject();

    /** A device and the DSP schematic it holds; both owned by the project. */
    struct XDeviceWithSchematic
    {
        XBaseDevice* device = nullptr;
        XSchematicContainer* schematic = nullptr;
    };

    /** Adds a device of model to project with a new empty schematic of DSP
        type 1 over cores cores. Either pointer is null when the factory could
        not make that object. */
    XDeviceWithSchematic XaddDeviceWithSchematic (XProjectContainer& project, KavrelObjectID model, int cores);

    /** Adds a module of kind (DSP type 1) with inputGroups channel groups to
        schematic, at grid place index (40 to a row, 40 x 160 pixels apart).
        Null when the factory could not make a module of kind. */
    XDSPCompilableComponent* XaddModule (XSchematicContainer& schematic, KavrelObjectID kind, int inputGroups, int index);

    /** Wires output 0 of from to input 0 of to, when both have that point. */
    void XchainModules (XDSPCompilableComponent& from, XDSPCompilableComponent& to);

    /** Adds count single-channel modules to schematic in chains of
        chainLength wired output to input. Module m takes
        kinds[(m % chainLength + m / chainLength) % kinds.size()]: each chain
        starts one kind further on, so every hop holds all kinds. */
    void XaddModuleChains (XSchematicContainer& schematic, int count, int chainLength,
                           const juce::Array<KavrelObjectID>& kinds);

    /** Gives the design's device mips / mipsDivisor MIPS per core and twice
        the memory of every kind the design needs (Data Mem A another 64 x
        4096 words for the IO buffers), so the compile asks nothing. */
    void XgiveDesignResources (XSchematicContainer& schematic, double mipsDivisor);

    /** A folder of this process's own in the temporary folder, named after
        name and the process id, made when constructed and removed with
        everything in it when destroyed, so that runs side by side never share
        or delete each other's files.

        With KAVREL_BENCH_KEEP=1 in the environment, the files passed to
        XkeepWhenAsked stay (the folder with them) and their paths are printed
        to standard error, for comparisons outside the benchmark. */
    struct XScratchFolder
    {
        explicit XScratchFolder (const juce::String& name);
        ~XScratchFolder();

        /** Marks file, inside the folder, as one that KAVREL_BENCH_KEEP keeps. */
        void XkeepWhenAsked (const juce::File& file);

        /** True when KAVREL_BENCH_KEEP=1 is set. */
        static bool XkeepingAsked();

        juce::File folder;
        juce::Array<juce::File> kept;
    };
}
