#include "XSamplingRateUndoState.h"
#include "XSchematicContainer.h"

#include <base/core/XLogger.h>

namespace
{
    std::array<XDSPCompilableComponent*, 4> samplingRateUndoStateSystemModules (const XSchematicContainer& schematic)
    {
        return { schematic.hardwareModule.get(), schematic.cpuModule.get(), schematic.systemModule.get(),
                 schematic.secondCoreSystemModule.get() };
    }

    const XCardConnectivityComponent* samplingRateUndoStateDevice (const XSchematicContainer& schematic)
    {
        return dynamic_cast<const XCardConnectivityComponent*> (schematic.owner);
    }
}

XSamplingRateUndoState::XSamplingRateUndoState (XSchematicContainer& schematic, const juce::String& processor)
    : samplingRate (schematic.samplingRate),
      processorName (processor),
      hasCards (samplingRateUndoStateDevice (schematic) != nullptr),
      cards (hasCards ? samplingRateUndoStateDevice (schematic)->XgetCardChoice() : XCardConnectivityComponent::XCardChoice())
{
    const auto modules = samplingRateUndoStateSystemModules (schematic);

    for (size_t i = 0; i < modules.size(); ++i)
    {
        auto* values = modules[i] != nullptr ? modules[i]->XgetCurrentValues() : nullptr;

        if (values == nullptr)
            continue;

        auto copy = std::make_unique<XModulePreset>();
        copy->objectID = XModulePreset::C_objectID;
        copy->owner = modules[i];
        copy->XobjectInitialize();
        values->XobjectClone (copy.get(), false);
        systemValues[i] = std::move (copy);
    }
}

void XSamplingRateUndoState::XrestoreUndoState (XUndoableContainer& container)
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (&container);

    if (schematic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSamplingRateUndoState::XrestoreUndoState: the container is no schematic");
        return;
    }

    juce::var rate (samplingRate + 1);
    schematic->XupdatePropertyAttributes (KPROP_SAMPLING_RATE, rate);

    if (hasCards)
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (schematic->owner))
            device->XrestoreCardChoice (cards);

    // The modules the change marked as unfit are fit again, and the other way round.
    juce::String unsupported;
    schematic->XreValidateDSPModule (processorName, unsupported);

    const auto modules = samplingRateUndoStateSystemModules (*schematic);

    for (size_t i = 0; i < modules.size(); ++i)
    {
        auto* values = modules[i] != nullptr ? modules[i]->XgetCurrentValues() : nullptr;

        if (values == nullptr || systemValues[i] == nullptr)
            continue;

        // Value by value: the live table keeps its entries, which others may point at.
        for (const auto& [key, saved] : systemValues[i]->values)
            if (auto* live = values->XgetValue ((juce::int32) key))
                live->value = saved->value;
    }
}
