#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

class XSchematicContainer;

//==============================================================================
/**
    The IO-card modules that stand for the cards in a main-family processor's
    slots: replacing a slot's card, placing the new modules in the column of
    their side, clearing slots and numbering the cards of each kind.

    Owned by the schematic, to which it adds and from which it removes the
    card modules (with their undo); it may call the factory and the card
    modules.

    Message thread only.
*/
class XSchematicCards
{
public:
    explicit XSchematicCards (XSchematicContainer& schematic);

    /** See XSchematicContainer::XreplaceCardModuleToSchematic. */
    void XreplaceCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points);

    /** See XSchematicContainer::XreplaceNetworkCardModuleToSchematic. */
    void XreplaceNetworkCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points);

    /** See XSchematicContainer::xclearCardModuleFromSchematic. */
    bool xclearCardModuleFromSchematic (unsigned int slot);

    /** See XSchematicContainer::xreOrderCardModulesInSchematic. */
    void xreOrderCardModulesInSchematic();

    /** See XSchematicContainer::XclearAllCardModuleFromSchematic. */
    bool XclearAllCardModuleFromSchematic();

private:
    XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicCards)
};
