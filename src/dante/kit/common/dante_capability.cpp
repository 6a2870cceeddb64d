/*
 * Handles capability masks of up to 4 bytes, in which a capability counts only when its bit is set
 * in both the mask and the values array. Comparison works on that combination, while copy and AND
 * treat the two arrays separately. The writing functions other than init fill the destination up
 * to its own length and never change that length, so it must be set beforehand.
 */
#include "dante_common.h"

#include <algorithm>

namespace
{
    /** A length the record can hold: the arrays are 4 bytes. */
    std::uint16_t danteCapabilityLength (const dante_capability_mask* mask)
    {
        return std::min<std::uint16_t> (mask->length, 4);
    }

    // For example, mask 0x0F with values 0x3C gives 0x0C: value bits outside the mask don't count.
    std::uint8_t danteCapabilityEffective (const dante_capability_mask* mask, int i)
    {
        return (std::uint8_t) (mask->mask[i] & mask->values[i]);
    }
}

// Makes 27 bits valid (three full bytes plus 0x07) with every value off, so no capability is in
// effect.
void dante_capability_mask_init (dante_capability_mask* mask)
{
    if (mask == nullptr)
        return;

    *mask = { 4, { 0xFF, 0xFF, 0xFF, 0x07 }, { 0, 0, 0, 0 } };
}

aud_error_t dante_capability_mask_copy (dante_capability_mask* dst, const dante_capability_mask* src)
{
    if (dst == nullptr || src == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const int dstLength = danteCapabilityLength (dst);
    const int srcLength = danteCapabilityLength (src);
    const int n = std::min (dstLength, srcLength);

    for (int i = 0; i < n; ++i)
    {
        dst->mask[i] = src->mask[i];
        dst->values[i] = src->values[i];
    }

    if (dstLength <= srcLength)
        return AUD_SUCCESS;

    for (int i = n; i < dstLength; ++i)
        dst->mask[i] = dst->values[i] = 0;

    return AUD_ERR_TRUNCATED;
}

// Masks of different length are equal when the longer one's extra bytes have no effective bits: 2
// bytes match 4 if the first two agree and the last two come to 0. Two nulls are equal; one null
// is not.
bool dante_capability_mask_equals (const dante_capability_mask* a, const dante_capability_mask* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;

    const int aLength = danteCapabilityLength (a);
    const int bLength = danteCapabilityLength (b);
    const int shorter = std::min (aLength, bLength);

    for (int i = 0; i < shorter; ++i)
        if (danteCapabilityEffective (a, i) != danteCapabilityEffective (b, i))
            return false;

    const dante_capability_mask* longer = aLength > bLength ? a : b;

    for (int i = shorter; i < danteCapabilityLength (longer); ++i)
        if (danteCapabilityEffective (longer, i) != 0)
            return false;

    return true;
}

aud_error_t dante_capability_mask_logical_and (dante_capability_mask* dst, const dante_capability_mask* a,
                                               const dante_capability_mask* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Read both inputs first: dst may be one of them.
    const dante_capability_mask left = *a, right = *b;
    const int dstLength = danteCapabilityLength (dst);
    const int shorter = std::min (danteCapabilityLength (&left), danteCapabilityLength (&right));
    const int n = std::min (dstLength, shorter);

    for (int i = 0; i < n; ++i)
    {
        // ANDing the arrays separately still gives exactly the capabilities effective in both
        // inputs.
        dst->mask[i] = (std::uint8_t) (left.mask[i] & right.mask[i]);
        dst->values[i] = (std::uint8_t) (left.values[i] & right.values[i]);
    }

    if (dstLength <= shorter)
    {
        // The destination is full, so the rest is only checked. With length 2 and 4-byte inputs
        // sharing value bit 0x10 in byte 2, the result is TRUNCATED, though the first two bytes
        // are already written.
        for (int i = dstLength; i < shorter; ++i)
            if ((left.values[i] & right.values[i]) != 0)
                return AUD_ERR_TRUNCATED;

        return AUD_SUCCESS;
    }

    // Bytes that an input lacks count as 0, so the longer destination loses no shared capability.
    for (int i = n; i < dstLength; ++i)
        dst->mask[i] = dst->values[i] = 0;

    return AUD_SUCCESS;
}
