#pragma once

#include <base/utilities/XUtility.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    One row of the bill of materials, as the placed objects fill it.

    A fresh row has both numbers at -1 and every text empty. The equipment name
    is not copied: the row refers to the name string of the component that
    filled it, so a row must not outlive that component.

    The component model fills the numbers, names and connections; a system
    cable adds its texts. Message thread.
*/
struct XBOMData
{
    int itemNumber = -1;
    int relatedItemNumber = -1;        ///< 0 or below: no related cable
    juce::String inputConnections;     ///< "None" when the component has no incoming connection
    juce::String manufacturer;
    juce::String model;
    juce::String modelOptions;         ///< follows the model: fitted option cards ("2 x (A), 1 x (B)")

    /** @name A cable's texts
        Not copied: the row refers to the strings of the cable that filled it. */
    /** @{ */
    const juce::String* cableType = &XUtility::C_stringEmpty;
    const juce::String* cableID = &XUtility::C_stringEmpty;
    const juce::String* cableLength = &XUtility::C_stringEmpty;
    const juce::String* cableDescription = &XUtility::C_stringEmpty;
    /** @} */

    /** The name the row lists; empty until a component refers the row to its name. */
    const juce::String& XgetEquipmentName() const noexcept   { return *equipmentName; }

    /** Refers the row to name, which stays owned by its component. */
    void XsetEquipmentName (const juce::String& name) noexcept   { equipmentName = &name; }

private:
    const juce::String* equipmentName = &XUtility::C_stringEmpty;
};
