// The schematic's view of the presets and third-party control configurations
// that its modules keep each for themselves. The device asks every schematic
// in turn and owns the configuration count and name set across them, so
// nothing here resets what it is handed.

#include "XSchematicPresets.h"
#include "XSchematicContainer.h"

#include <base/parameters/XUniqueName.h>

namespace
{
    // A preset exists for a module when its slot yields a non-null pointer; the values inside are
    // not looked at, so an empty preset still counts as defined.
    bool holdsPreset (const XDSPModuleComponent& module, juce::uint16 presetID)
    {
        return module.XgetPreset (presetID) != nullptr;
    }
}

//==============================================================================
XSchematicPresets::XSchematicPresets (const XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

// Builds a fresh list of non-owning pointers on each call, so the loops below walk a snapshot and
// not the schematic's own child list. The pointers stay valid only as long as the schematic keeps
// the modules.
juce::Array<XDSPModuleComponent*> XSchematicPresets::XgetModulesInOrder() const
{
    juce::Array<XDSPModuleComponent*> modules;

    // The fixed modules go in first because the lookup by id returns the first match. Those the
    // schematic does not have are null and are left out, so callers need no null checks.
    for (auto* fixed : { schematic.hardwareModule.get(), schematic.systemModule.get(),
                         schematic.secondCoreSystemModule.get(), schematic.cpuModule.get() })
        if (fixed != nullptr)
            modules.add (fixed);

    // Children that are not DSP modules fail the cast and are skipped.
    for (auto* child : schematic.children)
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            modules.add (module);

    return modules;
}

//==============================================================================
XDSPModuleComponent* XSchematicPresets::XfindModuleByComponentID (juce::uint16 id) const
{
    // The fixed modules win over a child of an old file that carries one of
    // their ids.
    for (auto* module : XgetModulesInOrder())
        if (module->componentID == id)
            return module;

    return nullptr;
}

//==============================================================================
bool XSchematicPresets::XhasPresetDefined (juce::uint16 presetID) const
{
    for (auto* module : XgetModulesInOrder())
        if (holdsPreset (*module, presetID))
            return true;

    return false;
}

// A module without a list counts as having no configurations. One non-empty list anywhere is
// enough, and the search stops there.
bool XSchematicPresets::Xhas3rdPartyConfigDefined() const
{
    for (auto* module : XgetModulesInOrder())
        if (module->thirdPartyList != nullptr && ! module->thirdPartyList->configurations.empty())
            return true;

    return false;
}

// Stops at the first module that refuses, so later modules are not asked while earlier ones keep
// what they have already done. With no modules at all the result is true.
bool XSchematicPresets::XsetCurrentValueToPreset (juce::uint16 presetID) const
{
    for (auto* module : XgetModulesInOrder())
        if (! module->XsetCurrentValueToPreset (presetID))
            return false;

    return true;
}

void XSchematicPresets::XsetCurrentValueFromPhysicalDevice (juce::uint64 physicalDeviceID) const
{
    for (auto* module : XgetModulesInOrder())
        module->xreGenerateCurrentValueList (false, true, physicalDeviceID);
}

// Ends at the first failed copy, as XsetCurrentValueToPreset does: false can mean that the modules
// ahead of the failing one have already been copied.
bool XSchematicPresets::XcopyPresetValues (juce::uint16 source, juce::uint16 destination) const
{
    for (auto* module : XgetModulesInOrder())
        if (! module->XcopyPreset (source, destination))
            return false;

    return true;
}

void XSchematicPresets::XremovePresetValues (juce::uint16 presetID) const
{
    // Valid ids run from 0 to C_numPresets - 1. The check comes first because the removal goes
    // straight to the modules' preset store.
    if (presetID >= XModulePreset::C_numPresets)
        return;

    for (auto* module : XgetModulesInOrder())
        module->presets.XremovePreset (presetID);
}

void XSchematicPresets::XapplyOfflinePreset (juce::uint16 presetID) const
{
    for (auto* module : XgetModulesInOrder())
    {
        auto* preset = module->XgetPreset (presetID);

        // A module without this preset keeps its current values, and it is neither announced to
        // listeners nor marked as modified.
        if (preset == nullptr)
            continue;

        // The values are written before the listeners are called, so a handler that reads the
        // module back sees the preset's values.
        preset->XapplyPreset (module->currentValues.get());

        // Bound controls follow only the modules whose values moved; a
        // listener may leave the list while it is told, so it is walked by
        // index from the end.
        for (int i = module->moduleListeners.size(); --i >= 0;)
            if (auto* listener = module->moduleListeners[i])
                listener->XcurrentValueUpdatedHandler (0, true);

        module->XpropagateParentModifiedState (true);
    }
}

//==============================================================================
void XSchematicPresets::Xcheck3rdPartyControlConfigCount (unsigned int& count) const
{
    // Adds to the caller's running total: a count of 4 passed over modules holding 2 and 3
    // configurations comes back as 9.
    for (auto* module : XgetModulesInOrder())
        if (module->thirdPartyList != nullptr)
            count += (unsigned int) module->thirdPartyList->configurations.size();
}

void XSchematicPresets::Xregenerate3rdPartyControlNameChecker (XUniqueName& names) const
{
    for (auto* module : XgetModulesInOrder())
    {
        if (module->thirdPartyList == nullptr)
            continue;

        // The map may hold null entries, which have no name to register; they are passed over
        // here.
        for (const auto& entry : module->thirdPartyList->configurations)
            if (entry.second != nullptr)
                names.XaddName (entry.second->name);
    }
}

// The position goes by reference through each module in turn, so an advance made by one carries on
// into the next, and from one schematic to the next.
void XSchematicPresets::XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list,
                                                                   int& position, juce::uint16 deviceProjectID,
                                                                   const juce::String& deviceName) const
{
    for (auto* module : XgetModulesInOrder())
        module->XfillModule3rdPartyControlConfigList (list, position, deviceProjectID, deviceName);
}

void XSchematicPresets::XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                                    const juce::String& deviceName) const
{
    for (auto* module : XgetModulesInOrder())
        module->XfillModulePresetList (list, presetID, deviceName);
}

//==============================================================================
void XSchematicPresets::XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 moduleID,
                                                 juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                                 juce::uint8 parameter, const juce::var& value) const
{
    // A device file naming a preset beyond the slots has nowhere to keep it.
    if (presetID >= XModulePreset::C_numPresets)
        return;

    auto* module = XfindModuleByComponentID (moduleID);

    // A value for an id that no module carries is dropped silently.
    if (module == nullptr)
        return;

    // The slot is created on the first value that arrives for it; later values for the same preset
    // and module find it and add to it.
    if (module->XgetPreset (presetID) == nullptr)
        module->xcreateEmptyPreset (presetID);

    // The preset is fetched again because the pointer tested above was null before the creation,
    // and it is checked in case there is still none.
    if (auto* preset = module->XgetPreset (presetID))
        preset->XsetValue (moduleType, channel, aux, parameter, value);
}

bool XSchematicPresets::Xset3rdPartyControlConfig (int key, juce::uint16 moduleID, const juce::String& name,
                                                     XUniqueName& names, unsigned int& count) const
{
    auto* module = XfindModuleByComponentID (moduleID);
    // False covers both an unknown module and a refusal by the module itself. The name set and
    // count are handed on for the module to use.
    return module != nullptr && module->Xset3rdPartyConfig (key, name, names, count);
}

bool XSchematicPresets::Xremove3rdPartyControlConfig (int key, juce::uint16 moduleID, XUniqueName& names,
                                                        unsigned int& count) const
{
    // Id 0 addresses every module instead of a single one, so a module carrying that id cannot be
    // singled out here.
    if (moduleID != 0)
    {
        auto* module = XfindModuleByComponentID (moduleID);
        return module != nullptr && module->Xremove3rdPartyConfig (key, names, count);
    }

    // The individual results are ignored, since a key need not be present in each module; the call
    // reports true even when nothing was removed.
    for (auto* module : XgetModulesInOrder())
        module->Xremove3rdPartyConfig (key, names, count);

    return true;
}
