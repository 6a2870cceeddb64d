#pragma once

#include <juce_core/juce_core.h>

class XControlBaseComponent;

//==============================================================================
/**
    The texts a control derives from its bindings and its project: the names
    of the devices, modules and parameters it is bound to, the description
    of its primary binding and the tooltip of a single maker binding.

    Reads the control's bindings; the project comes from where the control
    sits. Without a project the names are empty. Message thread only.
*/
class XControlDescriptions
{
public:
    explicit XControlDescriptions (XControlBaseComponent& control) noexcept   : owner (control) {}

    juce::String XdeviceNameOf (juce::uint16 deviceID) const;
    juce::String XmoduleNameOf (juce::uint16 deviceID, juce::uint16 moduleID) const;
    juce::String XparameterNameOf (juce::uint16 deviceID, juce::uint16 moduleID, juce::uint8 parameterID) const;

    /** The description of the primary binding ("Unknown" without one). */
    juce::String XfirstBindingDescription() const;

    /** Fills an empty tooltip from a single maker binding. */
    void XfillToolTip();

private:
    XControlBaseComponent& owner;

    JUCE_DECLARE_NON_COPYABLE (XControlDescriptions)
};
