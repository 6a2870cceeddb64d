#include "aud_interface.h"

#include <cstdlib>
#include <cstring>

namespace
{
    /** Runs found on the first listed interface for which match is true;
        NOTFOUND when none matches. */
    template <typename Match>
    aud_error_t audInterfaceFind (aud_interface* out, Match match)
    {
        aud_interface* list = nullptr;
        std::uint32_t count = 0;
        const aud_error_t result = aud_interface_list (&list, &count);

        if (result != AUD_SUCCESS)
            return result;

        aud_error_t found = AUD_ERR_NOTFOUND;

        for (std::uint32_t i = 0; i < count; ++i)
        {
            if (match (list[i]))
            {
                if (out != nullptr)
                    *out = list[i];

                found = AUD_SUCCESS;
                break;
            }
        }

        aud_interface_list_free (list);
        return found;
    }
}

aud_error_t aud_interface_list (aud_interface** list, std::uint32_t* count)
{
    return aud_interface_list_with_env (nullptr, list, count);
}

void aud_interface_list_free (aud_interface* list)
{
    std::free (list);
}

aud_error_t aud_interface_get_by_index (aud_interface* out, std::uint32_t index)
{
    return audInterfaceFind (out, [index] (const aud_interface& i) { return i.index == index; });
}

aud_error_t aud_interface_get_loopback (aud_interface* out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return audInterfaceFind (out, [] (const aud_interface& i) { return i.loopback != 0; });
}

aud_error_t aud_interface_get_identifiers (aud_env*, aud_interface_identifier* identifiers, std::uint32_t count)
{
    if (identifiers == nullptr || count == 0)
        return AUD_ERR_INVALIDPARAMETER;

    aud_interface* list = nullptr;
    std::uint32_t numInterfaces = 0;
    const aud_error_t result = aud_interface_list (&list, &numInterfaces);

    if (result != AUD_SUCCESS)
        return result;

    if (numInterfaces == 0)
        return AUD_ERR_NOTFOUND;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        aud_interface_identifier& id = identifiers[i];
        const aud_interface* match = nullptr;

        for (std::uint32_t j = 0; j < numInterfaces && match == nullptr; ++j)
        {
            if ((id.flags & AUD_INTERFACE_IDENTIFIER_INDEX) != 0)
            {
                if (list[j].index == id.index)
                    match = &list[j];
            }
            else if ((id.flags & AUD_INTERFACE_IDENTIFIER_NAME) != 0)
            {
                if (std::strncmp (list[j].name, id.name, sizeof (id.name)) == 0)
                    match = &list[j];
            }
        }

        if (match != nullptr)
        {
            std::memcpy (id.name, match->name, sizeof (id.name));
            id.index = match->index;
            id.flags = AUD_INTERFACE_IDENTIFIER_NAME | AUD_INTERFACE_IDENTIFIER_INDEX;
        }
        else
        {
            id.flags = 0;
        }
    }

    aud_interface_list_free (list);
    return AUD_SUCCESS;
}
