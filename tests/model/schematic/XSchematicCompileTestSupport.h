#pragma once

#include "XSchematicTestSupport.h"

#include <model/compilable/XCompilableLink.h>
#include <model/devices/XBaseDevice.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/images/XDSPKavrelPreset.h>
#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

#include <memory>
#include <vector>

class XDeviceProcessorDefinition;
class XProjectContainer;

//==============================================================================
/** A project device that answers the IO counts and processor name the
    compile asks for. */
class XCompileTestDevice : public XBaseDevice
{
public:
    XCompileTestDevice() : XBaseDevice (nullptr) {}

    juce::uint16 XgetDeviceMaxAudioIO() override            { return audio; }
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override     { return network; }
    juce::uint16 XgetDeviceMaxLogicIO() override            { return logic; }
    juce::uint16 XgetDeviceMaxControlIO() override          { return control; }
    juce::uint16 XgetDeviceMaxTriggerIO() override          { return trigger; }
    juce::uint16 XgetDeviceMaxReservedIO() override         { return reserved; }
    juce::String XgetDevicePhysicalProcessorName() override { return processor; }

    /** Answers the IO counts and name of a processor definition. */
    void XanswerAs (const XDeviceProcessorDefinition& definition);

    juce::uint16 audio = 0, network = 0, logic = 0, control = 0, trigger = 0, reserved = 0;
    juce::String processor;
};

/** The shipped module and processor catalogues, and nothing else: the
    schematic fixtures reuse ids of real modules. */
struct XShippedCatalogueScope
{
    XShippedCatalogueScope();

    XScopedObjectFactory factoryBefore;
    XScopedManagerLibraries libraries;
    bool loaded = false;
};

/** The fixture kinds of SchematicFixtureKinds.xml: one audio input and one
    audio output each. */
namespace XCompileKinds
{
    constexpr KavrelObjectID shared = 5;        ///< 100 MIPS per MIPS group
    constexpr KavrelObjectID perCore = 6;       ///< two per core, "Two per core"
    constexpr KavrelObjectID plainKind = 7;         ///< 30 MIPS, 40 words of kind 1
    constexpr KavrelObjectID pelmorOutput = 117;    ///< "POutAud0", an output module
    constexpr KavrelObjectID feedback = 64000;      ///< "AFB____0", source and output
}

/** A project made by the factory (its classes registered first); null when
    it could not be made or has no preset container. */
std::unique_ptr<XProjectContainer> XmakeProjectWithPresets();

/** The three images a compile of the family writes (0 the older family, 1 the
    main one), new and not yet initialised. */
void XmakeFamilyImages (int family, XDSPKavrelNetlist::Ptr& netlist, XDSPKavrelPreset::Ptr& preset,
                        XDSPKavrel3rdPartyControlConfig::Ptr& config);

/** Wires output o of from to input i of to; both in the same schematic. */
XCompilableLink& XwireModules (XDSPCompilableComponent& from, int o, XDSPCompilableComponent& to, int i);

/** The pre-compile of a schematic run as the compile runs it, with the
    family's pools installed, entry ids and maps of its own. */
struct XSchematicPreCompileRun
{
    XSchematicPreCompileRun (XSchematicContainer& schematic, XBaseDevice* device, bool showMessages,
                    juce::uint16 entryAudio = 0, juce::uint16 entryLogic = 0);

    bool result = false;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
    XSchematicContainer::XModuleSequence sequence;
    juce::uint16 moduleCount = 0, pinCount = 0, audioMax = 0, logicMax = 0;
    juce::uint16 lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    bool multiCore = false;
    XSchematicContainer::XBufferMap audioMap, logicMap;
};

/** What a compile test's design holds: its world (Scope, made first and
    gone last), a project with its schematic and modules, the device the
    compile asks and the family's three images, and the compile's outcome. */
template <typename Scope>
struct XCompileDesign
{
    bool compile()
    {
        return schematic->XcompileSchematic (&device, netlist.get(), preset.get(), config.get(), status, message);
    }

    Scope scope;
    XScriptedPrompt prompt;
    std::unique_ptr<XProjectContainer> project;
    std::unique_ptr<XSchematicContainer> schematic;     ///< owned here, owner the project
    std::vector<XDSPCompilableComponent*> modules;
    XCompileTestDevice device;
    XDSPKavrelNetlist::Ptr netlist;
    XDSPKavrelPreset::Ptr preset;
    XDSPKavrel3rdPartyControlConfig::Ptr config;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
};

/** The IO buffer of a compilable point. */
juce::uint16 XbufferOf (XIO* point);
