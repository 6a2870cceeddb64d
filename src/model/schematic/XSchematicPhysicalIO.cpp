// The device's physical IO counts and point labels passed on to the IO
// modules and IO cards of the schematic.

#include "XSchematicPhysicalIO.h"
#include "XSchematicContainer.h"

#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XLogger.h>

namespace
{
    constexpr int schematicPhysicalIOOstrevinFamily = 0, schematicPhysicalIOPelmorFamily = 1;
    // Both ends belong to the range, so slots 31, 32, 33 and 34 count as network slots.
    constexpr int firstNetworkSlot = 31, lastNetworkSlot = 34;
}

//==============================================================================
XSchematicPhysicalIO::XSchematicPhysicalIO (XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

// Keeps the counts in the schematic and then hands them to every IO module of this kind, not just
// the first one found.
void XSchematicPhysicalIO::XsetAvailablePhysicalIO (int ioType, juce::uint32 inputs, juce::uint32 outputs)
{
    // ioType indexes the two arrays below, so a value out of range is dropped without a log entry.
    if (ioType < 0 || ioType >= XSchematicContainer::C_numIOTypes)
        return;

    schematic.availablePhysicalInputs[ioType] = inputs;
    schematic.availablePhysicalOutputs[ioType] = outputs;

    for (auto* child : schematic.children)
        if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
            module != nullptr && module->XgetIOType() == ioType && module->XgetDSPModuleDefinition() != nullptr)
            module->XsetAvailablePhysicalIO ((int) inputs, (int) outputs);
}

// Labels one device point on an IO module. This works in family 0 only; family 1 has cards instead
// and uses XsetPhysicalIOCardModulePointLabel.
void XSchematicPhysicalIO::XsetIOModulePointLabel (int ioType, int behaviour, int index, juce::String& label)
{
    if (schematic.dspType != schematicPhysicalIOOstrevinFamily)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type");
        return;
    }

    // Any other behaviour is ignored silently, unlike a wrong family, which is logged.
    if (behaviour != XIO_INPUT && behaviour != XIO_OUTPUT)
        return;

    // A device input comes into the schematic out of the input module, a
    // device output leaves it through the output module.
    const bool deviceInput = behaviour == XIO_INPUT;

    for (auto* child : schematic.children)
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);

        if (module == nullptr || module->XgetIOType() != ioType)
            continue;

        // The definition tells which way the module faces, so a module without one cannot be
        // matched and is passed over.
        const auto* kind = module->XgetDSPModuleDefinition();

        if (kind == nullptr || kind->XisSignalSource() != deviceInput)
            continue;

        if (deviceInput)
            module->XsetOutputPointLabel (index, label);
        else
            module->XsetInputPointLabel (index, label);

        // The first module of the right kind and direction takes the label; a second one like it
        // would keep its old text.
        return;
    }
}

// Finds the card that stands for one device point and labels the matching point on it. The index
// counts across all cards of a type, so it is first turned into a position on a single card.
void XSchematicPhysicalIO::XsetPhysicalIOCardModulePointLabel (int ioType, int behaviour, int index, juce::String& label)
{
    if (schematic.dspType != schematicPhysicalIOPelmorFamily)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type");
        return;
    }

    for (auto* child : schematic.children)
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);

        if (card == nullptr || card->ioType != ioType || dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr)
            continue;

        // 1 for a card whose points feed the schematic, 0 for one fed by it.
        const int source = XDSPPhysicalIOCardComponent::XgetIOBehaviour (card->definition);
        // Cards in the network slots use the device index unchanged.
        int position = index;

        if (card->slot < (unsigned int) firstNetworkSlot || card->slot > (unsigned int) lastNetworkSlot)
        {
            // typeOrder counts from 0. With typeOrder 2 and 8 points per card, the card covers
            // indices 16 to 23, so index 19 becomes position 3 and index 24 is left to another
            // card.
            const int first = card->typeOrder * card->pointsPerCard;

            if (source == behaviour || index < first || index >= first + card->pointsPerCard)
                continue;

            position = index - first;
        }

        // Card and device are seen from opposite sides: a device output is fed by the schematic,
        // so its label belongs on the card's input points.
        if (behaviour == XIO_OUTPUT && source == XIO_INPUT)
        {
            card->XsetInputPointLabel (position, label);
            return;
        }

        // The reverse case: a device input enters the schematic through the card's output points.
        // A card facing the wrong way matches neither test, and the search goes on.
        if (behaviour == XIO_INPUT && source == XIO_OUTPUT)
        {
            card->XsetOutputPointLabel (position, label);
            return;
        }
    }
}
