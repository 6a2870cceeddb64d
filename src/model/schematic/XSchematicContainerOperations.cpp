// What the schematic is asked to do and hands to its rooms: the resource
// figures and the device's physical IO, the module presets and third-party
// configurations, the IO cards, and the compile and its checks.

#include "XSchematicContainer.h"
#include "XSchematicCards.h"
#include "XSchematicCompiler.h"
#include "XSchematicNetlistWriter.h"
#include "XSchematicPhysicalIO.h"
#include "XSchematicPreCompiler.h"
#include "XSchematicPresets.h"
#include "XSchematicResources.h"
#include "XSchematicValidator.h"

//==============================================================================
void XSchematicContainer::XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 maxAudio,
                                              juce::uint32 maxNetwork, const juce::Array<int>& rates)
{
    // The memory pointer travels without a length, so the caller must supply one entry for each
    // memory kind.
    resources->XsetDeviceResource (mips, memory, maxAudio, maxNetwork, rates);
}

// The two usage results are passed on as they come and are not cleared here. A caller should give
// them a starting value rather than rely on their being written.
void XSchematicContainer::xreGenerateSchematicResource (bool recalculate, int audio, int logic,
                                                        juce::uint32& mipsUsed, juce::uint32* memoryUsed)
{
    resources->xreGenerateSchematicResource (recalculate, audio, logic, mipsUsed, memoryUsed);
}

// The paid groups are const here: asking for a module's cost can look up what has been paid but
// cannot record a payment. That is left to xassignObjectPerCoreLimit, which takes the same groups
// as modifiable references.
void XSchematicContainer::xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate,
                                                    juce::uint32& mips, juce::uint32* memory,
                                                    const XPaidGroups& mipsGroups, const XPaidGroups& memoryGroups)
{
    resources->xobtainComponentResource (module, recalculate, mips, memory, mipsGroups, memoryGroups);
}

// Belongs after xobtainComponentResource for the same module. Groups and counter are the caller's
// running state, so one set has to be carried through all the modules of a run and a new run needs
// a fresh set.
void XSchematicContainer::xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XPaidGroups& mipsGroups,
                                                     XPaidGroups& memoryGroups, XPerCoreCounter& counter)
{
    resources->xassignObjectPerCoreLimit (module, mipsGroups, memoryGroups, counter);
}

// The two counts have the same type and sit side by side, so swapping inputs and outputs would
// compile without complaint.
void XSchematicContainer::XsetAvailablePhysicalIO (int ioType, juce::uint32 inputs, juce::uint32 outputs)
{
    physicalIO->XsetAvailablePhysicalIO (ioType, inputs, outputs);
}

// The label is a modifiable reference, so a caller needs a named string and cannot pass a
// temporary.
void XSchematicContainer::XsetIOModulePointLabel (int ioType, int behaviour, int index, juce::String& label)
{
    physicalIO->XsetIOModulePointLabel (ioType, behaviour, index, label);
}

// Takes the same arguments as XsetIOModulePointLabel but concerns the points of IO cards. Nothing
// here picks between the two, so the caller has to know which kind of IO the device uses.
void XSchematicContainer::XsetPhysicalIOCardModulePointLabel (int ioType, int behaviour, int index, juce::String& label)
{
    physicalIO->XsetPhysicalIOCardModulePointLabel (ioType, behaviour, index, label);
}

//==============================================================================
bool XSchematicContainer::XhasPresetDefined (juce::uint16 presetID)
{
    return presets->XhasPresetDefined (presetID);
}

bool XSchematicContainer::Xhas3rdPartyConfigDefined()
{
    return presets->Xhas3rdPartyConfigDefined();
}

// The result has to be looked at by the caller, as a refusal is reported in no other way through
// this call.
bool XSchematicContainer::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    return presets->XsetCurrentValueToPreset (presetID);
}

// Takes a 64-bit device ID, not a 16-bit preset ID, and returns nothing, so the caller gets no
// sign of whether values were taken over.
void XSchematicContainer::XsetCurrentValueFromPhysicalDevice (juce::uint64 physicalDeviceID)
{
    presets->XsetCurrentValueFromPhysicalDevice (physicalDeviceID);
}

// The source comes first. Both IDs have the same type, so a swapped pair compiles and would copy
// in the wrong direction.
bool XSchematicContainer::XcopyPresetValues (juce::uint16 source, juce::uint16 destination)
{
    return presets->XcopyPresetValues (source, destination);
}

void XSchematicContainer::XremovePresetValues (juce::uint16 presetID)
{
    presets->XremovePresetValues (presetID);
}

void XSchematicContainer::XapplyOfflinePreset (juce::uint16 presetID)
{
    presets->XapplyOfflinePreset (presetID);
}

// The count belongs to the caller and is handed over by reference, so one counter can be carried
// through several schematics.
void XSchematicContainer::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    presets->Xcheck3rdPartyControlConfigCount (count);
}

// The name checker also belongs to the caller. Xset3rdPartyControlConfig and
// Xremove3rdPartyControlConfig take one as well, and for one set of configurations all three calls
// need the same checker.
void XSchematicContainer::Xregenerate3rdPartyControlNameChecker (XUniqueName& names)
{
    presets->Xregenerate3rdPartyControlNameChecker (names);
}

// The position is a reference, which lets a caller go on filling one list from one device to the
// next. The device's project ID and name come from the caller because the list may span devices.
void XSchematicContainer::XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list,
                                                                   int& position, juce::uint16 deviceProjectID,
                                                                   const juce::String& deviceName)
{
    presets->XfillSchematic3rdPartyControlConfigList (list, position, deviceProjectID, deviceName);
}

// The list holds plain pointers, so its entries are not freed when the array goes away.
void XSchematicContainer::XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                                    const juce::String& deviceName)
{
    presets->XfillSchematicPresetList (list, presetID, deviceName);
}

// Module type, channel, aux and parameter are four neighbouring arguments of one type, as are the
// two IDs before them. The compiler cannot catch a wrong order, so check it at each call.
void XSchematicContainer::XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 moduleID,
                                                 juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                                 juce::uint8 parameter, const juce::var& value)
{
    presets->XsetDataValueToPreset (presetID, moduleID, moduleType, channel, aux, parameter, value);
}

// The name checker and the count go along with the change so that they can follow it. Passing a
// copy, or a different pair from the one used for removal, would let them drift apart.
bool XSchematicContainer::Xset3rdPartyControlConfig (int key, juce::uint16 moduleID, const juce::String& name,
                                                     XUniqueName& names, unsigned int& count)
{
    return presets->Xset3rdPartyControlConfig (key, moduleID, name, names, count);
}

// Needs no name, since the key and the module ID identify the entry.
bool XSchematicContainer::Xremove3rdPartyControlConfig (int key, juce::uint16 moduleID, XUniqueName& names,
                                                        unsigned int& count)
{
    return presets->Xremove3rdPartyControlConfig (key, moduleID, names, count);
}

// The method is const but returns a modifiable module, so a const schematic does not protect its
// modules from changes made through this pointer.
XDSPModuleComponent* XSchematicContainer::XfindModuleByComponentID (juce::uint16 moduleID) const
{
    return presets->XfindModuleByComponentID (moduleID);
}

//==============================================================================
void XSchematicContainer::XreplaceCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points)
{
    cards->XreplaceCardModuleToSchematic (cardID, slot, points);
}

// Has the same signature as XreplaceCardModuleToSchematic. The slot is not checked here against
// the kind of card, so choosing the right call is up to the caller.
void XSchematicContainer::XreplaceNetworkCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points)
{
    cards->XreplaceNetworkCardModuleToSchematic (cardID, slot, points);
}

// Addresses a single slot, while XclearAllCardModuleFromSchematic takes none and covers the whole
// schematic. Both report back with a bool.
bool XSchematicContainer::xclearCardModuleFromSchematic (unsigned int slot)
{
    return cards->xclearCardModuleFromSchematic (slot);
}

void XSchematicContainer::xreOrderCardModulesInSchematic()
{
    cards->xreOrderCardModulesInSchematic();
}

bool XSchematicContainer::XclearAllCardModuleFromSchematic()
{
    return cards->XclearAllCardModuleFromSchematic();
}

//==============================================================================
bool XSchematicContainer::XcompileSchematic (XBaseDevice* device, XDSPKavrelNetlist* netlist,
                                             XDSPKavrelPreset* presetImage,
                                             XDSPKavrel3rdPartyControlConfig* configImage,
                                             KavrelResultStatus& status, juce::String& message)
{
    // The outcome comes back in three ways: the return value, the status and the message. The
    // netlist, preset and configuration images are the caller's objects and are passed as plain
    // pointers.
    return compiler->XcompileSchematic (device, netlist, presetImage, configImage, status, message);
}

// The counts, the buffer maximums, the multi-core flag and the buffer maps are references because
// this step hands its findings on through them. xgenerateSchematicNetlist takes the same values as
// input, so it belongs after this call and should receive the very same variables.
bool XSchematicContainer::xpreCompileSchematic (XBaseDevice* device, XModuleSequence& sequence, XDSPKavrelNetlist* netlist,
                                                juce::uint16& moduleCount, juce::uint16& ioPinCount,
                                                juce::uint16& audioMax, juce::uint16& logicMax,
                                                juce::uint16& lastInterCoreAudio, juce::uint16& lastInterCoreLogic,
                                                bool& multiCore, XBufferMap& audioMap, XBufferMap& logicMap,
                                                bool showMessages, KavrelResultStatus& status, juce::String& message)
{
    return preCompiler->xpreCompileSchematic (device, sequence, netlist, moduleCount, ioPinCount, audioMax, logicMax,
                                              lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap, logicMap,
                                              showMessages, status, message);
}

// The audio and logic maximums are taken by value here and can no longer change for the caller,
// while the last inter-core positions and both buffer maps are still references and can.
bool XSchematicContainer::xgenerateSchematicNetlist (XBaseDevice* device, XModuleSequence& sequence,
                                                     XModuleSequence& sortedModules, XDSPKavrelNetlist* netlist,
                                                     juce::uint32 cores, juce::uint16 audioMax, juce::uint16 logicMax,
                                                     juce::uint16& lastInterCoreAudio, juce::uint16& lastInterCoreLogic,
                                                     bool multiCore, XBufferMap& audioMap, XBufferMap& logicMap,
                                                     KavrelResultStatus& status, juce::String& message)
{
    return netlistWriter->xgenerateSchematicNetlist (device, sequence, sortedModules, netlist, cores, audioMax, logicMax,
                                                     lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap,
                                                     logicMap, status, message);
}

bool XSchematicContainer::XvalidateSchematic (XBaseDevice* device, KavrelResultStatus& status, juce::String& message)
{
    return validator->XvalidateSchematic (device, status, message);
}

// Reports through the return value and the message only; there is no status as in
// XvalidateSchematic.
bool XSchematicContainer::XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice* physicalDevice, juce::String& message)
{
    return validator->XvalidateDSPModules (device, physicalDevice, message);
}

// Works from a processor name alone, so it can be called without a device at hand.
bool XSchematicContainer::XreValidateDSPModule (const juce::String& processorName, juce::String& message)
{
    return validator->XreValidateDSPModule (processorName, message);
}

// Goes to the pre-compiler, not to the physical IO room, because buffer positions belong to the
// work of xpreCompileSchematic.
void XSchematicContainer::xupdatePhysicalIOCardIOBufferPosition()
{
    preCompiler->xupdatePhysicalIOCardIOBufferPosition();
}
