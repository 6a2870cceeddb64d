/*
 * Works out which values a module must hold and brings its presets to that set. XshapeOf turns the
 * counts into limited loop bounds, and Xgenerate visits the channels, aux indices and parameters
 * within them, starting from XbandDefault and letting a live reading replace it.
 * XspreadWholeModuleValues and XpruneTo adapt existing presets, the first by adding per-channel
 * keys, the second by removing keys a reference lacks.
 */
#include "XCurrentValueGeneration.h"
#include "XModulePreset.h"
#include "XParameterPlaces.h"

#include <base/core/XLogger.h>
#include <definitions/modules/XDSPModuleDefinition.h>

#include <cmath>

XCurrentValueGeneration::XShape XCurrentValueGeneration::XshapeOf (int inputGroups, int outputGroups, int bands,
                                                                   const XDSPModuleDefinition* dsp) noexcept
{
    // A value key holds the channel and the aux index in one byte each, so a
    // larger count read from a file could only repeat keys (and walk billions
    // of them); the shape stops where the keys do.
    XShape shape;
    // Channels stop at 255 because Xgenerate also visits the index equal to the count, while aux
    // indices end one below theirs. With no output groups the bands count instead: 0 groups and 5
    // bands give 5.
    shape.channels = juce::jlimit (1, 255, inputGroups);
    shape.aux = juce::jlimit (1, 256, outputGroups > 0 ? outputGroups : bands);
    shape.parameters = dsp != nullptr ? dsp->XgetParameterIDs().size() : 0;
    return shape;
}

// Equalizer bands start an octave apart around the default, each further band
// in the next free octave (1 kHz, 500 Hz, 2 kHz, 250 Hz ...): one added later
// never lands on a band already there.
juce::var XCurrentValueGeneration::XbandDefault (const XDSPModuleDefinition& dsp, const XParameterDefinition& parameter, int aux)
{
    const auto& fallback = parameter.XgetDefaultValue();

    if (aux <= 0 || ! dsp.XisMultiFrequency() || dsp.XgetCategory1() != "EQUALIZERS"
        || parameter.XgetDuplicatePolicy() != XParameterDefinition::XDUP_CHANNEL_AUX
        || ! parameter.XgetUnit().trim().equalsIgnoreCase ("Hz") || ! fallback.isInt())
        return fallback;

    // Odd indices go down and even ones up: aux 3 gives -(3 + 1) / 2 = -2, aux 4 gives 2.
    const int octave = (aux % 2 == 1) ? -(aux + 1) / 2 : aux / 2;
    // Rounded in 64 bits so that the limits apply before narrowing: 1000 at aux 44 is 22 octaves
    // up, about 4.19 billion, which an int cannot hold.
    const auto raw = (juce::int64) std::llround ((double) (int) fallback * std::pow (2.0, octave));
    return (int) juce::jlimit ((juce::int64) parameter.XgetMinimum(), (juce::int64) parameter.XgetMaximum(), raw);
}

void XCurrentValueGeneration::Xgenerate (const XDSPModuleDefinition& dsp, const XShape& shape, XModulePreset* current,
                                         XModulePreset* fresh, bool reset, const XLiveValue& live)
{
    // Without fresh, current is updated where it stands. With fresh, current may be null, as on a
    // first generation, and then each place gets a new value.
    const bool inPlace = fresh == nullptr;

    if (inPlace && current == nullptr)
        return;

    // Runs one past the last channel index; XpolicySelects decides which passes place a parameter
    // and under which channel.
    for (int i = 0; i <= shape.channels; ++i)
    {
        for (int j = 0; j < shape.aux; ++j)
        {
            for (auto id : dsp.XgetParameterIDs())
            {
                auto* parameter = dsp.XgetParameter (id);

                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, C_parameterMissingLog + juce::String ((int) id));
                    continue;
                }

                juce::uint8 channel = 0;

                if (parameter->XisNonCurrentValue()
                    || ! XParameterPlaces::XpolicySelects (parameter->XgetDuplicatePolicy(), i, j, shape.channels, channel))
                    continue;

                juce::var value = XbandDefault (dsp, *parameter, j);
                const bool fromDevice = live != nullptr && live (*parameter, (int) id, channel, j, value);
                const auto key = XModuleValue::XmakeKey (parameter->XgetModuleType(), channel, (juce::uint8) j, (juce::uint8) id);

                if (inPlace)
                {
                    // A parameter the device gave no value for keeps the
                    // design's: taking the default would undo what the
                    // designer tuned.
                    if (! current->XhasValue (key) || reset || fromDevice)
                        current->XsetValue (key, value);
                }
                else if (auto kept = current != nullptr ? current->XreleaseValue (key) : nullptr)
                {
                    if (reset)
                        kept->XsetValue (value);

                    // The value object itself moves over. Whatever is never released stays behind
                    // in current, which is how places outside the new shape are lost.
                    fresh->XaddValue (std::move (kept));
                }
                else
                {
                    fresh->XsetValue (key, value);
                }
            }
        }
    }
}

// Replaces a shared value by one per channel. With two channels, a shared 5 and an own 3 on
// channel 0, the result is 3 and 5. A second run finds no shared key and changes nothing.
void XCurrentValueGeneration::XspreadWholeModuleValues (const XDSPModuleDefinition& dsp, const XShape& shape, XModulePreset& preset)
{
    for (auto id : dsp.XgetParameterIDs())
    {
        auto* parameter = dsp.XgetParameter (id);

        if (parameter == nullptr)
            continue;

        const auto policy = parameter->XgetDuplicatePolicy();

        if (policy != XParameterDefinition::XDUP_CHANNEL && policy != XParameterDefinition::XDUP_CHANNEL_AUX)
            continue;

        for (int j = 0; j < shape.aux; ++j)
        {
            const auto shared = XModuleValue::XmakeKey (parameter->XgetModuleType(), XParameterPlaces::C_wholeModuleChannel,
                                                        (juce::uint8) j, (juce::uint8) id);
            const auto* stored = preset.XgetValue (shared);

            if (stored == nullptr)
                continue;

            // Copied because the loop below adds entries to the same preset.
            const auto value = stored->value;

            for (int c = 0; c < shape.channels; ++c)
            {
                const auto own = XModuleValue::XmakeKey (parameter->XgetModuleType(), (juce::uint8) c, (juce::uint8) j, (juce::uint8) id);

                if (! preset.XhasValue (own))
                    preset.XsetValue (own, value);
            }

            preset.XremoveValue (shared);
        }
    }
}

void XCurrentValueGeneration::XpruneTo (const XModulePreset& reference, XModulePreset& preset)
{
    // Only keys are compared, never values. Taking the iterator from erase keeps the loop from
    // stepping on from a removed entry.
    for (auto it = preset.values.begin(); it != preset.values.end();)
        it = reference.values.count (it->first) == 0 ? preset.values.erase (it) : std::next (it);
}
