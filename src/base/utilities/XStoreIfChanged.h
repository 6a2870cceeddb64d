#pragma once

#include <type_traits>

//==============================================================================
/**
    Stores value into field when it differs, both compared as the field's type;
    true when it did. Callers that tell listeners or send updates do so only
    for what changed.
*/
template <typename Field, typename Value>
bool XstoreIfChanged (Field& field, const Value& value)
{
    // A value of the field's own type (a text, a list) is compared and stored
    // as it is, not through a converted copy.
    if constexpr (std::is_same_v<Field, Value>)
    {
        if (field == value)
            return false;

        field = value;
    }
    else
    {
        const auto wanted = (Field) value;

        if (field == wanted)
            return false;

        field = wanted;
    }

    return true;
}
