#pragma once

#include <juce_core/juce_core.h>

struct XDSP3rdPartyConfigData;
class XDSPModuleComponent;
struct XModuleValue;
class XSchematicContainer;
class XUniqueName;

//==============================================================================
/**
    The schematic's view of the presets and third-party control
    configurations that its modules keep each for themselves. The modules are
    visited in one order: hardware, system, second-core system and CPU module
    (each when present), then every DSP-module child in child order. The
    device asks every schematic in turn and owns the configuration count and
    name set across them, so nothing here resets what it is handed.

    Owned by the schematic, whose modules it reaches; it calls only the
    modules' preset and configuration methods.

    Message thread only.
*/
class XSchematicPresets
{
public:
    explicit XSchematicPresets (const XSchematicContainer& schematic);

    /** See XSchematicContainer::XhasPresetDefined. */
    bool XhasPresetDefined (juce::uint16 presetID) const;

    /** See XSchematicContainer::Xhas3rdPartyConfigDefined. */
    bool Xhas3rdPartyConfigDefined() const;

    /** See XSchematicContainer::XsetCurrentValueToPreset. */
    bool XsetCurrentValueToPreset (juce::uint16 presetID) const;

    /** See XSchematicContainer::XsetCurrentValueFromPhysicalDevice. */
    void XsetCurrentValueFromPhysicalDevice (juce::uint64 physicalDeviceID) const;

    /** See XSchematicContainer::XcopyPresetValues. */
    bool XcopyPresetValues (juce::uint16 source, juce::uint16 destination) const;

    /** See XSchematicContainer::XremovePresetValues. */
    void XremovePresetValues (juce::uint16 presetID) const;

    /** See XSchematicContainer::XapplyOfflinePreset. */
    void XapplyOfflinePreset (juce::uint16 presetID) const;

    /** See XSchematicContainer::Xcheck3rdPartyControlConfigCount. */
    void Xcheck3rdPartyControlConfigCount (unsigned int& count) const;

    /** See XSchematicContainer::Xregenerate3rdPartyControlNameChecker. */
    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names) const;

    /** See XSchematicContainer::XfillSchematic3rdPartyControlConfigList. */
    void XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, int& position,
                                                  juce::uint16 deviceProjectID, const juce::String& deviceName) const;

    /** See XSchematicContainer::XfillSchematicPresetList. */
    void XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                   const juce::String& deviceName) const;

    /** See XSchematicContainer::XsetDataValueToPreset. */
    void XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 moduleID, juce::uint8 moduleType,
                                juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, const juce::var& value) const;

    /** See XSchematicContainer::Xset3rdPartyControlConfig. */
    bool Xset3rdPartyControlConfig (int key, juce::uint16 moduleID, const juce::String& name,
                                    XUniqueName& names, unsigned int& count) const;

    /** See XSchematicContainer::Xremove3rdPartyControlConfig. */
    bool Xremove3rdPartyControlConfig (int key, juce::uint16 moduleID, XUniqueName& names, unsigned int& count) const;

    /** See XSchematicContainer::XfindModuleByComponentID. */
    XDSPModuleComponent* XfindModuleByComponentID (juce::uint16 moduleID) const;

    /** The modules in the visiting order. */
    juce::Array<XDSPModuleComponent*> XgetModulesInOrder() const;

private:
    const XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicPresets)
};
