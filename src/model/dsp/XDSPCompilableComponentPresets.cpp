// The records a compilable DSP module adds to a processor's preset image and
// to its third-party control configuration.

#include "XDSPCompilableComponent.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/parameters/XDSPKavrelParameterID.h>

#include <algorithm>
#include <string>

namespace
{
    const char* const presetDefinitionMissing = "XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed";
    const char* const presetParameterMissing = "XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:";
    const char* const configDefinitionMissing = "XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. 3rd party control config build failed";
}

//==============================================================================
bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage)
{
    XPresetWalk walk;
    return XwritePresetData (presetNumber, presetImage, walk);
}

void XDSPCompilableComponent::xwalkPresetPlaces (XDSPModuleDefinition& def, XDSPKavrelPreset& image, XPresetWalk& walk)
{
    const auto dspType = XgetDSPDeviceType();
    walk.image = &image;
    walk.ostrevin = dspType == 0 ? dynamic_cast<XDSPOstrevinPreset*> (&image) : nullptr;
    walk.pelmor = dspType == 1 ? dynamic_cast<XDSPPelmorPreset*> (&image) : nullptr;
    walk.places.clear();
    walk.targets.clear();
    walk.direct = false;        // a module without parameters writes nothing
    walk.entries.clear();
    walk.entryStarts.clear();
    walk.nextNamed = 0;

    const bool ostrevin = walk.ostrevin != nullptr;

    int channels = 0, aux = 0;
    xparameterWalkShape (channels, aux);

    if (def.XgetParameterIDs().isEmpty())
        return;

    const auto id = (juce::uint16) componentID;
    std::string target;

    for (int i = 0; i <= channels; ++i)
    {
        for (int j = 0; j < aux; ++j)
        {
            for (auto p : def.XgetParameterIDs())
            {
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def.XgetParameter (p));
                XPresetWalk::XPlace place;

                if (parameter == nullptr)
                {
                    place.missingParameter = (int) p;
                    walk.places.push_back (place);
                    continue;
                }

                juce::uint8 channel = 0;

                // An older-family processor applies entry i of a preset to the
                // netlist's parameter i, and the application reads its values
                // back by that index: the entries follow the netlist's records
                // one for one, a NO_PRESET parameter or a value the preset
                // lacks keeping its place as a disabled entry.
                if (parameter->XisNonCurrentValue()
                    || (! ostrevin && parameter->XisNoPreset())
                    || (ostrevin && xoutsideChannelLimits (*parameter, i))
                    || ! xpolicySelects (parameter->XgetDuplicatePolicy(), i, j, channels, channel))
                    continue;

                const auto moduleType = parameter->XgetModuleType();
                place.key = XModuleValue::XmakeKey (moduleType, channel, (juce::uint8) j, (juce::uint8) p);
                place.noPreset = parameter->XisNoPreset();

                if (walk.pelmor != nullptr)
                {
                    XDSPKavrelParameterID::XwriteProtocolTarget (target, XPELMOR_PROCESS_DSP, def.XgetName(), id,
                                                                 moduleType, channel, (juce::uint8) j, (juce::uint8) p);
                    place.targetOffset = walk.targets.size();
                    place.targetLength = target.size();
                    walk.targets += target;
                }

                walk.places.push_back (place);
            }
        }
    }

    // The named presets' values, looked up module by module here rather than
    // preset by preset across every module of the schematic. The newer
    // family's go straight into the entries each preset's write hands over
    // whole, unless a missing parameter's log must fall between its writes.
    const auto numNamed = walk.named != nullptr ? walk.named->size() : 0;
    walk.direct = walk.pelmor != nullptr
               && std::none_of (walk.places.begin(), walk.places.end(), [] (const XPresetWalk::XPlace& place)
                                { return place.missingParameter >= 0; });
    const auto numPlaces = walk.places.size();
    walk.values.assign (walk.direct ? 0 : numNamed * numPlaces, 0);
    walk.held.assign (walk.direct ? 0 : numNamed * numPlaces, false);
    walk.pending.reserve (walk.pelmor != nullptr && ! walk.direct ? walk.places.size() : 0);

    // The presets, their tables and their values live apart from each other
    // in memory, and one module's are seldom at hand in a large design: each
    // step is taken for all the named presets, its memory asked for, before
    // the next step reads it, so the waits overlap rather than follow one
    // another for every value of the design.
    walk.presets.assign (numNamed, nullptr);

    for (size_t row = 0; row < numNamed; ++row)
        if ((walk.presets[row] = XgetPreset ((int) (*walk.named)[row])) != nullptr)
            __builtin_prefetch (walk.presets[row]);

    for (const auto* preset : walk.presets)
        if (preset != nullptr && ! preset->values.empty())
            __builtin_prefetch (&*preset->values.begin());

    // A preset's table is in ascending key order, so the places taken in that
    // order meet their values in one pass along it instead of a search each.
    walk.byKey.clear();

    for (size_t k = 0; k < numPlaces; ++k)
        if (walk.places[k].missingParameter < 0 && ! walk.places[k].noPreset)
            walk.byKey.push_back (k);

    std::sort (walk.byKey.begin(), walk.byKey.end(), [&walk] (size_t a, size_t b)
    {
        const auto keyA = (juce::uint32) walk.places[a].key, keyB = (juce::uint32) walk.places[b].key;
        return keyA != keyB ? keyA < keyB : a < b;
    });

    walk.found.assign (numNamed * numPlaces, nullptr);

    for (size_t row = 0; row < numNamed; ++row)
    {
        const auto* preset = walk.presets[row];

        if (preset == nullptr)
            continue;

        auto entry = preset->values.begin();
        const auto end = preset->values.end();

        for (const auto k : walk.byKey)
        {
            const auto key = (juce::uint32) walk.places[k].key;

            while (entry != end && entry->first < key)
                ++entry;

            if (entry == end)
                break;

            if (entry->first == key)
            {
                walk.found[row * numPlaces + k] = entry->second.get();
                __builtin_prefetch (entry->second.get());
            }
        }
    }

    for (size_t row = 0; row < numNamed; ++row)
    {
        walk.entryStarts.push_back (walk.entries.size());

        for (size_t k = 0; k < numPlaces; ++k)
        {
            const auto& place = walk.places[k];

            if (const auto* value = walk.found[row * numPlaces + k])
            {
                const auto number = XModuleValue::XtoInt (value->value);

                if (walk.direct)
                {
                    walk.entries.push_back ({ walk.targets.data() + place.targetOffset, place.targetLength, number });
                }
                else
                {
                    walk.values[row * numPlaces + k] = number;
                    walk.held[row * numPlaces + k] = true;
                }
            }
        }
    }

    walk.entryStarts.push_back (walk.entries.size());
}

bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage, XPresetWalk& walk)
{
    // The places and targets depend on the module and the image only: every
    // named preset of a compile writes the same ones.
    if (walk.image == nullptr || walk.image != presetImage)
    {
        auto* def = xcurrentDefinition();

        if (def == nullptr || presetImage == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, presetDefinitionMissing);
            return false;
        }

        xwalkPresetPlaces (*def, *presetImage, walk);
    }

    auto* ostrevin = walk.ostrevin;
    auto* pelmor = walk.pelmor;

    // The row of this preset among the named ones; a preset the compile did
    // not name is looked up as it is written.
    const auto numNamed = walk.named != nullptr ? walk.named->size() : 0;
    auto row = numNamed;

    if (walk.nextNamed < numNamed && (*walk.named)[walk.nextNamed] == presetNumber)
        row = walk.nextNamed++;
    else
        for (size_t r = 0; r < numNamed && row == numNamed; ++r)
            if ((*walk.named)[r] == presetNumber)
                row = r;

    if (walk.direct && row < numNamed)
    {
        const auto start = walk.entryStarts[row], count = walk.entryStarts[row + 1] - start;
        return count == 0 || pelmor->XwriteNextPresetValues (presetNumber, walk.entries.data() + start, count);
    }

    const auto* preset = row == numNamed ? XgetPreset ((int) presetNumber) : nullptr;

    // The newer family's values go to the slot together, in their order.
    walk.pending.clear();

    const auto writePending = [&]
    {
        const bool written = walk.pending.empty() || pelmor->XwriteNextPresetValues (presetNumber, walk.pending.data(), walk.pending.size());
        walk.pending.clear();
        return written;
    };

    for (size_t k = 0; k < walk.places.size(); ++k)
    {
        const auto& place = walk.places[k];

        if (place.missingParameter >= 0)
        {
            if (! writePending())
                return false;

            XLogger::Xlog (XLOG_ERROR, presetParameterMissing + juce::String (place.missingParameter));
            continue;
        }

        bool held = false;
        int value = 0;

        if (row < numNamed)
        {
            held = walk.held[row * walk.places.size() + k];
            value = walk.values[row * walk.places.size() + k];
        }
        else if (const auto* stored = preset != nullptr && ! place.noPreset ? preset->XgetValue (place.key) : nullptr)
        {
            held = true;
            value = XModuleValue::XtoInt (stored->value);
        }

        bool written = true;

        if (held && ostrevin != nullptr)
            written = ostrevin->XwriteNextPresetValue (presetNumber, value);
        else if (held && pelmor != nullptr)
            walk.pending.push_back ({ walk.targets.data() + place.targetOffset, place.targetLength, value });
        else if (! held && ostrevin != nullptr)
            written = ostrevin->XwriteNextDisabledPresetValue (presetNumber);

        if (! written)
            return false;
    }

    return writePending();
}

//==============================================================================
bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPKavrel3rdPartyControlConfig* configImage)
{
    if (thirdPartyList == nullptr || thirdPartyList->configurations.empty())
        return true;

    auto* def = xcurrentDefinition();

    if (def == nullptr || configImage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, configDefinitionMissing);
        return false;
    }

    auto* ostrevin = dynamic_cast<XDSPOstrevin3rdPartyControlConfig*> (configImage);
    auto* pelmor = dynamic_cast<XDSPPelmor3rdPartyControlConfig*> (configImage);
    const auto id = (juce::uint16) componentID;

    for (const auto& entry : thirdPartyList->configurations)
    {
        const auto& config = *entry.second;
        const auto& address = config.description;
        // Parameter ids are signed bytes in the definition.
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def->XgetParameter ((int) (juce::int8) address.dspParamID));

        if (parameter == nullptr)
            return false;

        const auto moduleType = parameter->XgetModuleType();
        const auto flags = XDSPKavrel3rdPartyControlConfig::XcomputeControlFlags (parameter->XisThirdPartyToggle(),
                                                                                   parameter->XisThirdPartyIncrement(),
                                                                                   parameter->XgetThirdPartyType(),
                                                                                   moduleType);
        const auto stringType = parameter->XgetThirdPartyStringType();
        const auto decimals = (juce::uint8) parameter->XgetDisplayDecimals();
        const auto scale = XDSPKavrel3rdPartyControlConfig::XcomputeScale (parameter->XgetPrecision());

        if (ostrevin != nullptr)
        {
            if (! ostrevin->XwriteOstrevinNextConfigValue (config.name, flags, stringType, decimals, scale,
                                                           parameter->XgetMinimum(), parameter->XgetMaximum(), id,
                                                           address.dspChannelID, address.dspAuxID, address.dspParamID))
                return false;
        }
        else if (pelmor != nullptr)
        {
            const auto target = XDSPKavrel3rdPartyControlConfig::XcomputeProtocolTarget (parameter->XgetValueType(),
                                                                                         def->XgetName(), id, moduleType,
                                                                                         address.dspChannelID,
                                                                                         address.dspAuxID,
                                                                                         address.dspParamID);

            if (! pelmor->XwritePelmorNextConfigValue (config.name, flags, stringType, decimals, scale,
                                                       parameter->XgetMinimum(), parameter->XgetMaximum(), target))
                return false;
        }
        else
        {
            return false;
        }
    }

    return true;
}
