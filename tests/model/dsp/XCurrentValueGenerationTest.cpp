/*
 * Exercises the generation of a module's value list apart from any module. XshapeOf turns group
 * and band counts into a shape, and Xgenerate walks that shape and the definition to fill a
 * preset, either in place or into a fresh one. XpruneTo and XspreadWholeModuleValues then adapt
 * saved presets to the same shape. The expected numbers rest on the test definition, where the
 * default is ten times the parameter id, so 20 marks an untouched parameter 2.
 */
#include "XDSPTestSupport.h"

#include <model/dsp/XCurrentValueGeneration.h>

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XDSPModuleDefinition.h>

namespace
{
    /** GEN_TEST: parameter id p has policy p (1-5) and default 10 x p, module type 0. */
    constexpr KavrelObjectID generationDefinition = 800;

    const XDSPModuleDefinition& definition()
    {
        auto* dsp = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) generationDefinition));
        EXPECT_NE (dsp, nullptr);
        return *dsp;
    }

    // The module type is fixed at 0. Channel 255 stands for the whole module, which is where a
    // MODULE parameter such as id 1 is kept.
    juce::int32 key (int channel, int aux, int parameter)
    {
        return XModuleValue::XmakeKey (0, (juce::uint8) channel, (juce::uint8) aux, (juce::uint8) parameter);
    }

    // Gives -1 for a missing key, so one comparison checks both presence and value; no value
    // expected in these tests is -1.
    int valueAt (const XModulePreset& preset, juce::int32 k)
    {
        const auto* stored = preset.XgetValue (k);
        return stored != nullptr ? (int) stored->value : -1;
    }
}

TEST (XCurrentValueGeneration, TheShapeStopsWhereAKeyCanNumber)
{
    XDSPScope scope;
    struct Case { int in, out, bands; int channels, aux; };

    // The aux count follows the output groups and falls back to the bands when there are none: 3
    // outputs with 9 bands give 3, 0 outputs with 9 bands give 9. Both counts are at least 1.
    // Channels and aux are one byte each in a key, and channel 255 is taken by the whole module,
    // so 300 channels end at 255 (0 to 254) and 1000 bands at 256 (0 to 255).
    for (const auto& c : { Case { 0, 0, 0, 1, 1 }, Case { 2, 3, 9, 2, 3 }, Case { 2, 0, 9, 2, 9 },
                           Case { 300, 0, 1000, 255, 256 }, Case { -4, -1, -1, 1, 1 } })
    {
        const auto shape = XCurrentValueGeneration::XshapeOf (c.in, c.out, c.bands, &definition());
        EXPECT_EQ (shape.channels, c.channels) << c.in << "/" << c.out << "/" << c.bands;
        EXPECT_EQ (shape.aux, c.aux) << c.in << "/" << c.out << "/" << c.bands;
        EXPECT_EQ (shape.parameters, definition().XgetParameterIDs().size());
    }

    EXPECT_EQ (XCurrentValueGeneration::XshapeOf (1, 1, 0, nullptr).parameters, 0);
}

TEST (XCurrentValueGeneration, InPlaceATunedValueStaysUnlessResetOrTheDeviceGivesOne)
{
    XDSPScope scope;
    const auto shape = XCurrentValueGeneration::XshapeOf (2, 1, 0, &definition());

    struct Case { const char* name; bool reset; bool live; int tuned; int other; };
    const Case cases[] =
    {
        { "refresh",            false, false, 99, 20 },
        { "reset",              true,  false, 20, 20 },
        { "from the device",    false, true,  99, 7 },
    };

    for (const auto& c : cases)
    {
        // A new preset for each case, since Xgenerate changes it in place and the next case must
        // start from 99 and 55 again.
        XModulePreset current;
        current.XsetValue (key (0, 0, 2), 99);      // CHANNEL, channel 0: tuned
        current.XsetValue (key (1, 0, 2), 55);      // CHANNEL, channel 1: the device's place

        XCurrentValueGeneration::XLiveValue live;

        // Without a device the callback stays empty. With one it answers for parameter 2 on
        // channel 1 only; returning false means no live value, so channel 0 keeps its tuned 99.
        if (c.live)
            live = [] (const XParameterDefinition&, int id, juce::uint8 channel, int, juce::var& value)
            {
                if (id != 2 || channel != 1)
                    return false;

                value = 7;
                return true;
            };

        XCurrentValueGeneration::Xgenerate (definition(), shape, &current, nullptr, c.reset, live);
        EXPECT_EQ (valueAt (current, key (0, 0, 2)), c.tuned) << c.name;
        // A plain refresh leaves 55 alone, so the 20 in that row is not used; a reset gives the
        // default 20 and the device gives 7.
        EXPECT_EQ (valueAt (current, key (1, 0, 2)), c.reset || c.live ? c.other : 55) << c.name;
        EXPECT_EQ (valueAt (current, key (255, 0, 1)), 10) << c.name << ": a missing key is added";
        // Two channels and one aux place, by policy: MODULE 1, CHANNEL 2, AUX 1, AUX_CHNL0 1,
        // CHANNEL_AUX 2, seven in all. Only two were there before, so five were added.
        EXPECT_EQ (current.XgetNumValues(), 1 + 2 + 1 + 1 + 2) << c.name;
    }
}

TEST (XCurrentValueGeneration, IntoAFreshListTheKeptValuesMoveAndTheOthersStay)
{
    XDSPScope scope;
    XModulePreset current, fresh;
    current.XsetValue (key (0, 0, 2), 99);          // a place of the new shape
    current.XsetValue (key (5, 0, 2), 42);          // a channel the new shape no longer has

    XCurrentValueGeneration::Xgenerate (definition(), XCurrentValueGeneration::XshapeOf (2, 1, 0, &definition()),
                                        &current, &fresh, false, {});

    // Channel 0 takes over the tuned 99, channel 1 had no value and gets the default 20, and
    // channel 5 lies outside the two-channel shape, so its value remains behind in the old list.
    EXPECT_EQ (valueAt (fresh, key (0, 0, 2)), 99);
    EXPECT_EQ (valueAt (fresh, key (1, 0, 2)), 20);
    EXPECT_FALSE (fresh.XhasValue (key (5, 0, 2)));
    EXPECT_FALSE (current.XhasValue (key (0, 0, 2))) << "moved, not copied";
    EXPECT_EQ (valueAt (current, key (5, 0, 2)), 42);

    XModulePreset stored;
    stored.XsetValue (key (0, 0, 2), 1);
    stored.XsetValue (key (5, 0, 2), 2);
    // The first argument is the measure and the second is trimmed: stored loses channel 5 because
    // fresh has no such key.
    XCurrentValueGeneration::XpruneTo (fresh, stored);
    EXPECT_TRUE (stored.XhasValue (key (0, 0, 2)));
    EXPECT_FALSE (stored.XhasValue (key (5, 0, 2)));
}

TEST (XCurrentValueGeneration, AWholeModuleValueOfAPerChannelParameterGoesToEachChannelWithoutOne)
{
    XDSPScope scope;
    XModulePreset preset;
    preset.XsetValue (key (255, 0, 2), 5);          // CHANNEL parameter saved for the whole module
    preset.XsetValue (key (1, 0, 2), 9);
    preset.XsetValue (key (255, 0, 1), 3);          // MODULE parameter: its place is the whole module

    XCurrentValueGeneration::XspreadWholeModuleValues (definition(), XCurrentValueGeneration::XshapeOf (2, 1, 0, &definition()),
                                                       preset);

    // The saved 5 fills only channel 0, as channel 1 already has its own 9. The whole-module key
    // is then removed, because a CHANNEL parameter has no place there, while the MODULE parameter
    // keeps its 3 at the same channel number.
    EXPECT_EQ (valueAt (preset, key (0, 0, 2)), 5);
    EXPECT_EQ (valueAt (preset, key (1, 0, 2)), 9);
    EXPECT_FALSE (preset.XhasValue (key (255, 0, 2)));
    EXPECT_EQ (valueAt (preset, key (255, 0, 1)), 3);
}
