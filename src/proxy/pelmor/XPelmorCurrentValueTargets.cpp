#include "XPelmorCurrentValueTargets.h"

#include <base/utilities/XUTF8Text.h>
#include <proxy/dsp/XDSPProxy.h>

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

namespace
{
    /** memcmp's answer for the short targets of a read, without its call. */
    bool xPelmorCurrentValueTargetsSameBytes (const unsigned char* a, const unsigned char* b, size_t length) noexcept
    {
        size_t i = 0;

        for (; i + 8 <= length; i += 8)
        {
            juce::uint64 x, y;
            std::memcpy (&x, a + i, 8);
            std::memcpy (&y, b + i, 8);

            if (x != y)
                return false;
        }

        for (; i < length; ++i)
            if (a[i] != b[i])
                return false;

        return true;
    }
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
    previous = 0;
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

XPelmorCurrentValueTargets::XReadTarget& XPelmorCurrentValueTargets::XfindOrDecode (juce::uint64 deviceId, const unsigned char* target, size_t length)
{
    if (deviceId != keptDevice)
    {
        xclear();
        keptDevice = deviceId;
    }

    // A device lists its values in the same order read after read: the target
    // that followed the previous one last time is tried first, without a hash.
    if (previous != 0)
    {
        const auto guess = kept[previous - 1].next;

        if (guess != 0 && xholds (kept[guess - 1], target, length))
            return xfound (guess);
    }

    const auto hash = xhashBytes (target, length);

    if (! slots.empty())
    {
        const auto mask = slots.size() - 1;

        for (auto i = (size_t) hash & mask; slots[i].entry != 0; i = (i + 1) & mask)
            if (slots[i].hash == hash && xholds (kept[slots[i].entry - 1], target, length))
                return xfound (slots[i].entry);
    }

    if (kept.size() >= C_maximumTargets)
    {
        previous = 0;
        uncached.proxy = nullptr;
        uncached.parameter = xdecode (uncachedParameter, deviceId, target, length) ? &uncachedParameter : nullptr;
        return uncached;
    }

    if ((kept.size() + 1) * 2 > slots.size())
        xgrowIndex();

    XKeptTarget entry;
    entry.offset = keptBytes.size();
    entry.length = length;
    keptBytes.insert (keptBytes.end(), target, target + length);
    entry.parameter = std::make_unique<XDSPKavrelParameterID>();

    if (xdecode (*entry.parameter, deviceId, target, length))
        entry.read.parameter = entry.parameter.get();
    else
        entry.parameter.reset();

    kept.push_back (std::move (entry));

    const auto mask = slots.size() - 1;
    auto i = (size_t) hash & mask;

    while (slots[i].entry != 0)
        i = (i + 1) & mask;

    slots[i] = { hash, (juce::uint32) kept.size() };
    return xfound ((juce::uint32) kept.size());
}

bool XPelmorCurrentValueTargets::xholds (const XKeptTarget& entry, const unsigned char* target, size_t length) const noexcept
{
    return entry.length == length && xPelmorCurrentValueTargetsSameBytes (keptBytes.data() + entry.offset, target, length);
}

XPelmorCurrentValueTargets::XReadTarget& XPelmorCurrentValueTargets::xfound (juce::uint32 entry) noexcept
{
    if (previous != 0)
        kept[previous - 1].next = entry;

    previous = entry;
    return kept[entry - 1].read;
}

void XPelmorCurrentValueTargets::XholdForRead (XReadTarget& target, XDSPProxy* proxy)
{
    heldThisRead.push_back (proxy);

    if (&target != &uncached)
        target.proxy = proxy;
}

void XPelmorCurrentValueTargets::XendRead()
{
    if (heldThisRead.empty())
        return;

    for (auto& entry : kept)
        entry.read.proxy = nullptr;

    for (auto* proxy : heldThisRead)
        proxy->XfinishProxyObjectForAsyncProcessing();

    heldThisRead.clear();
}

const char* XPelmorCurrentValueTargets::XterminatedValue (const unsigned char* data, size_t length)
{
    if (data == nullptr || length == 0)
        return "";

    if (valueText.size() < length + 1)
        valueText.resize (length + 1);

    // Values are short numbers: plain ASCII is copied and checked in one pass.
    size_t i = 0;

    for (; i < length && data[i] != 0 && data[i] < 0x80; ++i)
        valueText[i] = (char) data[i];

    if (i == length)
    {
        valueText[length] = 0;
        return valueText.data();
    }

    if (std::memchr (data, 0, length) != nullptr || ! XUTF8Text::XisWellFormed (data, length))
        return nullptr;

    std::memcpy (valueText.data(), data, length);
    valueText[length] = 0;
    return valueText.data();
}
