/*
 * Builds and reads one channel's format record. An added encoding goes either to the PCM fields, a
 * width and a bit map, or to a sorted list, and the comparison and the legacy conversion rely on
 * that split and order. Callers start from a zeroed record, since 0 marks a native field that is
 * still unset.
 */
#include "dante_common.h"

aud_error_t dante_formats_add_encoding (dante_formats* formats, std::uint16_t encoding)
{
    if (formats == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const bool isPcm = encoding >= 1 && encoding <= 64;

    // Tested before native_encoding is touched, so a refused encoding leaves the record unchanged.
    // PCM takes no list slot.
    if (! isPcm && formats->num_encodings >= 8)
        return AUD_ERR_TRUNCATED;

    if (formats->native_encoding == 0)
        formats->native_encoding = encoding;

    if (isPcm)
    {
        // The width is rounded up to whole bytes: 24 gives (24 + 7) / 8 - 1 = 2, so bit 2 is set.
        formats->pcm_map = (std::uint16_t) (formats->pcm_map | (1u << (((encoding + 7) / 8) - 1)));

        if (formats->native_pcm == 0)
            formats->native_pcm = encoding;

        return AUD_SUCCESS;
    }

    std::uint16_t at = formats->num_encodings;

    // Adding 200 to 100, 300 moves 300 up one slot and puts 200 between them.
    while (at > 0 && formats->encodings[at - 1] > encoding)
    {
        formats->encodings[at] = formats->encodings[at - 1];
        --at;
    }

    formats->encodings[at] = encoding;
    ++formats->num_encodings;
    return AUD_SUCCESS;
}

bool dante_formats_equals (const dante_formats* a, const dante_formats* b)
{
    if (a == b)
        return true;

    if (a == nullptr || b == nullptr)
        return false;

    if (a->samplerate != b->samplerate || a->native_encoding != b->native_encoding || a->native_pcm != b->native_pcm
        || a->pcm_map != b->pcm_map || a->num_encodings != b->num_encodings)
        return false;

    for (std::uint16_t i = 0; i < a->num_encodings && i < 8; ++i)
        if (a->encodings[i] != b->encodings[i])
            return false;

    return true;
}

std::uint32_t dante_formats_get_samplerate (const dante_formats* formats)
{
    return formats != nullptr ? formats->samplerate : 0;
}

void dante_formats_get_legacy_encodings (const dante_formats* formats, dante_legacy_encodings* out)
{
    if (out == nullptr)
        return;

    *out = {};

    if (formats == nullptr)
        return;

    if (formats->native_pcm != 0)
        out->encodings[out->num_encodings++] = 24;

    // With PCM and eight further encodings, the highest one is dropped.
    for (std::uint16_t i = 0; i < formats->num_encodings && i < 8 && out->num_encodings < 8; ++i)
        out->encodings[out->num_encodings++] = formats->encodings[i];
}
