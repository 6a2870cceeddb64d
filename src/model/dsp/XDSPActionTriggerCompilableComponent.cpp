/*
 * Copies the enabled channels of a processor-control module's current values into the netlist's
 * action-trigger table. Two casts pick out the module and netlist kinds concerned, then a loop
 * reads two values per channel and writes one fixed-size entry. The first enabled channel that
 * cannot be written ends the loop with false.
 */
#include "XDSPActionTriggerCompilableComponent.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPPelmorNetlist.h>

#include <cstring>

bool XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (XDSPCompilableComponent* cpuModule,
                                                                   int dspDeviceType, XDSPKavrelNetlist* netlist)
{
    auto* trigger = dynamic_cast<XDSPActionTriggerCompilableComponent*> (cpuModule);
    auto* pelmor = dynamic_cast<XDSPPelmorNetlist*> (netlist);
    auto* values = trigger != nullptr ? trigger->XgetCurrentValues() : nullptr;

    // Having nothing to write counts as success; false is kept for an entry that was due and could
    // not be written.
    if (dspDeviceType != 1 || pelmor == nullptr || trigger == nullptr || trigger->numInGroups <= 0 || values == nullptr)
        return true;

    // A key holds the channel in one byte: channels beyond it have no values.
    const int channels = juce::jmin (trigger->numInGroups, 256);

    for (int c = 0; c < channels; ++c)
    {
        auto* enable = values->XgetValue (XModuleValue::XmakeKey (C_triggerModuleType, (juce::uint8) c, 0,
                                                                  C_triggerEnableParameter));
        auto* setting = values->XgetValue (XModuleValue::XmakeKey (C_triggerModuleType, (juce::uint8) c, 0,
                                                                   C_triggerValueParameter));

        if (enable == nullptr || setting == nullptr || XModuleValue::XtoInt (enable->value) != 1)
            continue;

        // Tested after the enable check, so channel 70 switched off is passed over, while channel
        // 70 switched on fails the call.
        if (c >= (int) XDSPPelmorNetlist::C_actionTriggerChannels)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable: "
                                       "No action trigger entry for channel :" + juce::String (c));
            return false;
        }

        juce::uint8 entry[XDSPPelmorNetlist::C_actionTriggerBlockSize];
        // The fill must come first, as the bytes set below overwrite its start. A value of 300
        // (0x012C) gives 01 01 2C, then FF to the end.
        std::memset (entry, 0xFF, sizeof (entry));
        const auto value = (juce::uint16) XModuleValue::XtoInt (setting->value);
        entry[0] = 1;
        entry[1] = (juce::uint8) (value >> 8);
        entry[2] = (juce::uint8) (value & 0xFF);

        if (! pelmor->XwriteActionTrigger ((juce::uint32) c, 0, entry, sizeof (entry)))
            return false;
    }

    return true;
}
