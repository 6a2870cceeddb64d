#pragma once

#include <model/cards/XCardConnectivityComponent.h>
#include <model/container/XUndoableContainer.h>
#include <model/dsp/XModulePreset.h>

#include <array>
#include <memory>

class XSchematicContainer;

//==============================================================================
/**
    A schematic's sampling rate, the cards of the device that owns it and the
    values of the schematic's system-level modules, as they were before the
    user changed the rate. The change may take cards out of the device (and
    their modules out of the schematic, which resets the modules' channels in
    the system-level modules); one undo of its group puts the rate, the cards
    and those values back, while the group's removal entries bring the card
    modules and their links back.

    @code
    schematic.XpushUndoBufferStart();
    schematic.groupOpen = true;
    auto state = std::make_unique<XSamplingRateUndoState> (schematic, processorName);
    // ... the rate changes, the cards that cannot follow go ...
    schematic.XpushUndoState (std::move (state));
    schematic.groupOpen = false;
    @endcode

    Message thread only.
*/
class XSamplingRateUndoState : public XUndoState
{
public:
    /** Takes the rate of schematic and, when its owner is a card-based
        device, that device's slot and Dante cards. processorName is the one
        the modules are checked against when the rate comes back. */
    XSamplingRateUndoState (XSchematicContainer& schematic, const juce::String& processorName);

    /** The rate first (the cards' choices depend on it), then the device's
        cards, then every module checked again against the restored rate,
        last the system-level modules' values.
        Another container than a schematic is logged and left alone. */
    void XrestoreUndoState (XUndoableContainer& container) override;

    const int samplingRate;

private:
    const juce::String processorName;
    const bool hasCards;
    const XCardConnectivityComponent::XCardChoice cards;

    /** The values of the hardware, CPU and the two system modules, in that
        order; null where the schematic has no such module. */
    std::array<std::unique_ptr<XModulePreset>, 4> systemValues;
};
