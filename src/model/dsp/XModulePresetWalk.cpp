// The records a compilable DSP module adds to a processor's preset image.

#include "XModulePresetWalk.h"
#include "XDSPCompilableComponent.h"
#include "XParameterPlaces.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/parameters/XDSPKavrelParameterID.h>

#include <algorithm>
#include <string>

namespace
{
    const char* const presetDefinitionMissing = "XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed";
    const char* const presetParameterMissing = "XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:";
}

//==============================================================================
void XModulePresetWalk::xwalk (XDSPCompilableComponent& module, XDSPModuleDefinition& def, XDSPKavrelPreset& presetImage)
{
    const auto dspType = module.XgetDSPDeviceType();
    image = &presetImage;
    ostrevin = dspType == 0 ? dynamic_cast<XDSPOstrevinPreset*> (&presetImage) : nullptr;
    pelmor = dspType == 1 ? dynamic_cast<XDSPPelmorPreset*> (&presetImage) : nullptr;
    places.clear();
    targets.clear();
    direct = false;        // a module without parameters writes nothing
    entries.clear();
    entryStarts.clear();
    nextNamed = 0;

    const bool older = ostrevin != nullptr;

    int channels = 0, aux = 0;
    module.xparameterWalkShape (channels, aux);

    if (def.XgetParameterIDs().isEmpty())
        return;

    const auto id = (juce::uint16) module.componentID;
    std::string target;

    for (int i = 0; i <= channels; ++i)
    {
        for (int j = 0; j < aux; ++j)
        {
            for (auto p : def.XgetParameterIDs())
            {
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def.XgetParameter (p));
                XPlace place;

                if (parameter == nullptr)
                {
                    place.missingParameter = (int) p;
                    places.push_back (place);
                    continue;
                }

                juce::uint8 channel = 0;

                // An older-family processor applies entry i of a preset to the
                // netlist's parameter i, and the application reads its values
                // back by that index: the entries follow the netlist's records
                // one for one, a NO_PRESET parameter or a value the preset
                // lacks keeping its place as a disabled entry.
                if (parameter->XisNonCurrentValue()
                    || (! older && parameter->XisNoPreset())
                    || (older && XParameterPlaces::XoutsideChannelLimits (*parameter, i, module.firstChannelLimit,
                                                                         module.secondChannelLimit))
                    || ! XParameterPlaces::XpolicySelects (parameter->XgetDuplicatePolicy(), i, j, channels, channel))
                    continue;

                const auto moduleType = parameter->XgetModuleType();
                place.key = XModuleValue::XmakeKey (moduleType, channel, (juce::uint8) j, (juce::uint8) p);
                place.noPreset = parameter->XisNoPreset();

                if (pelmor != nullptr)
                {
                    XDSPKavrelParameterID::XwriteProtocolTarget (target, XPELMOR_PROCESS_DSP, def.XgetName(), id,
                                                                 moduleType, channel, (juce::uint8) j, (juce::uint8) p);
                    place.targetOffset = targets.size();
                    place.targetLength = target.size();
                    targets += target;
                }

                places.push_back (place);
            }
        }
    }

    // The named presets' values, looked up module by module here rather than
    // preset by preset across every module of the schematic. The newer
    // family's go straight into the entries each preset's write hands over
    // whole, unless a missing parameter's log must fall between its writes.
    const auto numNamed = named != nullptr ? named->size() : 0;
    direct = pelmor != nullptr
          && std::none_of (places.begin(), places.end(), [] (const XPlace& place) { return place.missingParameter >= 0; });
    const auto numPlaces = places.size();
    values.assign (direct ? 0 : numNamed * numPlaces, 0);
    held.assign (direct ? 0 : numNamed * numPlaces, false);
    pending.reserve (pelmor != nullptr && ! direct ? places.size() : 0);

    // The presets, their tables and their values live apart from each other
    // in memory, and one module's are seldom at hand in a large design: each
    // step is taken for all the named presets, its memory asked for, before
    // the next step reads it, so the waits overlap rather than follow one
    // another for every value of the design.
    presets.assign (numNamed, nullptr);

    for (size_t row = 0; row < numNamed; ++row)
        if ((presets[row] = module.XgetPreset ((int) (*named)[row])) != nullptr)
            __builtin_prefetch (presets[row]);

    for (const auto* preset : presets)
        if (preset != nullptr && ! preset->values.empty())
            __builtin_prefetch (&*preset->values.begin());

    // A preset's table is in ascending key order, so the places taken in that
    // order meet their values in one pass along it instead of a search each.
    byKey.clear();

    for (size_t k = 0; k < numPlaces; ++k)
        if (places[k].missingParameter < 0 && ! places[k].noPreset)
            byKey.push_back (k);

    std::sort (byKey.begin(), byKey.end(), [this] (size_t a, size_t b)
    {
        const auto keyA = (juce::uint32) places[a].key, keyB = (juce::uint32) places[b].key;
        return keyA != keyB ? keyA < keyB : a < b;
    });

    found.assign (numNamed * numPlaces, nullptr);

    for (size_t row = 0; row < numNamed; ++row)
    {
        const auto* preset = presets[row];

        if (preset == nullptr)
            continue;

        auto entry = preset->values.begin();
        const auto end = preset->values.end();

        for (const auto k : byKey)
        {
            const auto key = (juce::uint32) places[k].key;

            while (entry != end && entry->first < key)
                ++entry;

            if (entry == end)
                break;

            if (entry->first == key)
            {
                found[row * numPlaces + k] = entry->second.get();
                __builtin_prefetch (entry->second.get());
            }
        }
    }

    for (size_t row = 0; row < numNamed; ++row)
    {
        entryStarts.push_back (entries.size());

        for (size_t k = 0; k < numPlaces; ++k)
        {
            const auto& place = places[k];

            if (const auto* value = found[row * numPlaces + k])
            {
                const auto number = XModuleValue::XtoInt (value->value);

                if (direct)
                {
                    entries.push_back ({ targets.data() + place.targetOffset, place.targetLength, number });
                }
                else
                {
                    values[row * numPlaces + k] = number;
                    held[row * numPlaces + k] = true;
                }
            }
        }
    }

    entryStarts.push_back (entries.size());
}

bool XModulePresetWalk::Xwrite (XDSPCompilableComponent& module, juce::uint16 presetNumber, XDSPKavrelPreset* presetImage)
{
    // The places and targets depend on the module and the image only: every
    // named preset of a compile writes the same ones.
    if (image == nullptr || image != presetImage)
    {
        auto* def = module.xcurrentDefinition();

        if (def == nullptr || presetImage == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, presetDefinitionMissing);
            return false;
        }

        xwalk (module, *def, *presetImage);
    }

    // The row of this preset among the named ones; a preset the compile did
    // not name is looked up as it is written.
    const auto numNamed = named != nullptr ? named->size() : 0;
    auto row = numNamed;

    if (nextNamed < numNamed && (*named)[nextNamed] == presetNumber)
        row = nextNamed++;
    else
        for (size_t r = 0; r < numNamed && row == numNamed; ++r)
            if ((*named)[r] == presetNumber)
                row = r;

    if (direct && row < numNamed)
    {
        const auto start = entryStarts[row], count = entryStarts[row + 1] - start;
        return count == 0 || pelmor->XwriteNextPresetValues (presetNumber, entries.data() + start, count);
    }

    const auto* preset = row == numNamed ? module.XgetPreset ((int) presetNumber) : nullptr;

    // The newer family's values go to the slot together, in their order.
    pending.clear();

    const auto writePending = [&]
    {
        const bool written = pending.empty() || pelmor->XwriteNextPresetValues (presetNumber, pending.data(), pending.size());
        pending.clear();
        return written;
    };

    for (size_t k = 0; k < places.size(); ++k)
    {
        const auto& place = places[k];

        if (place.missingParameter >= 0)
        {
            if (! writePending())
                return false;

            XLogger::Xlog (XLOG_ERROR, presetParameterMissing + juce::String (place.missingParameter));
            continue;
        }

        bool isHeld = false;
        int value = 0;

        if (row < numNamed)
        {
            isHeld = held[row * places.size() + k];
            value = values[row * places.size() + k];
        }
        else if (const auto* stored = preset != nullptr && ! place.noPreset ? preset->XgetValue (place.key) : nullptr)
        {
            isHeld = true;
            value = XModuleValue::XtoInt (stored->value);
        }

        bool written = true;

        if (isHeld && ostrevin != nullptr)
            written = ostrevin->XwriteNextPresetValue (presetNumber, value);
        else if (isHeld && pelmor != nullptr)
            pending.push_back ({ targets.data() + place.targetOffset, place.targetLength, value });
        else if (! isHeld && ostrevin != nullptr)
            written = ostrevin->XwriteNextDisabledPresetValue (presetNumber);

        if (! written)
            return false;
    }

    return writePending();
}
