#include "XPelmorCurrentValueTargets.h"

#include <base/utilities/XUTF8Text.h>

#include <cstring>

juce::uint64 XPelmorCurrentValueTargets::xhashBytes (const unsigned char* data, size_t length) noexcept
{
    // Eight bytes a step, each step mixed by a multiply and a rotation: every
    // value of a read looks its target up, so this runs some 40,000 times per
    // read. Two targets sharing a hash are told apart by their bytes.
    constexpr juce::uint64 multiplier = 0x9E3779B97F4A7C15ull;
    juce::uint64 hash = 0xcbf29ce484222325ull ^ (juce::uint64) length;
    size_t i = 0;

    for (; i + 8 <= length; i += 8)
    {
        juce::uint64 word;
        std::memcpy (&word, data + i, 8);
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    }

    juce::uint64 tail = 0;

    for (size_t shift = 0; i < length; ++i, shift += 8)
        tail |= (juce::uint64) data[i] << shift;

    hash = (hash ^ tail) * multiplier;
    return hash ^ (hash >> 32);
}

bool XPelmorCurrentValueTargets::xdecode (XDSPKavrelParameterID& parameter, juce::uint64 deviceId,
                                          const unsigned char* target, size_t length)
{
    parameter.dspType = 1;
    parameter.XsetDevicePhysicalID (deviceId);
    parameter.XgenerateProxyKey();

    // The device's bytes are repaired before they become text: a sequence
    // cut short would otherwise be read beyond its end later.
    if (! parameter.XdecodeParameterFromControlString (XUTF8Text::XrepairedText (target, length)))
        return false;

    parameter.XsetDevicePhysicalID (deviceId);
    parameter.XregenerateProxyKey();
    return true;
}

void XPelmorCurrentValueTargets::xclear()
{
    kept.clear();
    keptBytes.clear();
    slots.clear();
}

void XPelmorCurrentValueTargets::xgrowIndex()
{
    std::vector<XSlot> grown (juce::jmax ((size_t) 64, slots.size() * 2));
    const auto mask = grown.size() - 1;

    for (auto& slot : slots)
    {
        if (slot.entry == 0)
            continue;

        auto i = (size_t) slot.hash & mask;

        while (grown[i].entry != 0)
            i = (i + 1) & mask;

        grown[i] = slot;
    }

    slots.swap (grown);
}

XDSPKavrelParameterID* XPelmorCurrentValueTargets::XfindOrDecode (juce::uint64 deviceId, const unsigned char* target, size_t length)
{
    if (deviceId != keptDevice)
    {
        xclear();
        keptDevice = deviceId;
    }

    const auto hash = xhashBytes (target, length);

    if (! slots.empty())
    {
        const auto mask = slots.size() - 1;

        for (auto i = (size_t) hash & mask; slots[i].entry != 0; i = (i + 1) & mask)
        {
            if (slots[i].hash != hash)
                continue;

            const auto& entry = kept[slots[i].entry - 1];

            if (entry.length == length && std::memcmp (keptBytes.data() + entry.offset, target, length) == 0)
                return entry.parameter.get();
        }
    }

    if (kept.size() >= C_maximumTargets)
        return xdecode (uncached, deviceId, target, length) ? &uncached : nullptr;

    if ((kept.size() + 1) * 2 > slots.size())
        xgrowIndex();

    XKeptTarget entry;
    entry.offset = keptBytes.size();
    entry.length = length;
    keptBytes.insert (keptBytes.end(), target, target + length);
    entry.parameter = std::make_unique<XDSPKavrelParameterID>();

    if (! xdecode (*entry.parameter, deviceId, target, length))
        entry.parameter.reset();

    kept.push_back (std::move (entry));

    const auto mask = slots.size() - 1;
    auto i = (size_t) hash & mask;

    while (slots[i].entry != 0)
        i = (i + 1) & mask;

    slots[i] = { hash, (juce::uint32) kept.size() };
    return kept.back().parameter.get();
}

const char* XPelmorCurrentValueTargets::XterminatedValue (const unsigned char* data, size_t length)
{
    if (data == nullptr || length == 0)
        return "";

    if (std::memchr (data, 0, length) != nullptr || ! XUTF8Text::XisWellFormed (data, length))
        return nullptr;

    if (valueText.size() < length + 1)
        valueText.resize (length + 1);

    std::memcpy (valueText.data(), data, length);
    valueText[length] = 0;
    return valueText.data();
}
