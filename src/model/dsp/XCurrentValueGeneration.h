#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class XDSPModuleDefinition;
class XModulePreset;
class XParameterDefinition;

//==============================================================================
/**
    How a module's current values follow from its definition and its shape:
    one value per parameter place (XParameterPlaces) that the parameter's
    duplicate policy creates, parameters without a current value left out,
    each starting at its default (equalizer bands spread over octaves).

    Pure functions over presets and a definition: the module decides when to
    generate, which values to keep and whom to tell.

    @code
    const auto shape = XCurrentValueGeneration::XshapeOf (inGroups, outGroups, bands, dsp);
    auto fresh = makePreset();
    XCurrentValueGeneration::Xgenerate (*dsp, shape, current.get(), fresh.get(), false, {});
    @endcode
*/
struct XCurrentValueGeneration
{
    /** The places values are generated for: channel indices 0 to channels,
        aux indices 0 to aux - 1, and the definition's parameter count. */
    struct XShape
    {
        int channels = 0;
        int aux = 0;
        int parameters = 0;

        bool operator== (const XShape& other) const noexcept
        {
            return channels == other.channels && aux == other.aux && parameters == other.parameters;
        }
    };

    /** The shape of a module: channels its input groups and aux its output
        groups or else its bands, each held to what a key's byte can number
        (1 to 255 and 1 to 256); the parameters of dsp (0 without one). */
    static XShape XshapeOf (int inputGroups, int outputGroups, int bands, const XDSPModuleDefinition* dsp) noexcept;

    /** The value band aux starts with; see XCompilableComponent::XgetBandDefaultValue. */
    static juce::var XbandDefault (const XDSPModuleDefinition& dsp, const XParameterDefinition& parameter, int aux);

    /** Asked for a device's value of parameter (its id in the definition) at
        channel byte channel and aux index aux; true with value set when the
        device has one. */
    using XLiveValue = std::function<bool (const XParameterDefinition& parameter, int id, juce::uint8 channel, int aux,
                                           juce::var& value)>;

    /** Walks every place of shape. Without fresh, current is refreshed in
        place: a key it lacks is added, and with reset every key (or a key
        live gives a value for) takes the new value. With fresh, every place
        goes into fresh: the value current holds there moves over (set to the
        default with reset), otherwise the default or live's value. A listed
        parameter id without a definition is logged at every place. */
    static void Xgenerate (const XDSPModuleDefinition& dsp, const XShape& shape, XModulePreset* current,
                           XModulePreset* fresh, bool reset, const XLiveValue& live);

    /** A value preset keeps for the whole module (channel 255) of a parameter
        the definition keeps per channel becomes the value of every channel of
        shape that has none of its own; the whole-module value goes. */
    static void XspreadWholeModuleValues (const XDSPModuleDefinition& dsp, const XShape& shape, XModulePreset& preset);

    /** Drops from preset every key that reference lacks: a stored preset
        never holds a value the current values do not. */
    static void XpruneTo (const XModulePreset& reference, XModulePreset& preset);

    /** The log line, before the id, of a listed parameter without a definition. */
    static constexpr const char* C_parameterMissingLog
        = "XCompilableComponent::xreGenerateCurrentValueList: Not able to locate parameter Definition for ID:";
};
