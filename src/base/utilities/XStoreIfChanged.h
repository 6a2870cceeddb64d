#pragma once

//==============================================================================
/**
    Stores value into field when it differs, both compared as the field's type;
    true when it did. Callers that tell listeners or send updates do so only
    for what changed.
*/
template <typename Field, typename Value>
bool XstoreIfChanged (Field& field, const Value& value)
{
    if (field == (Field) value)
        return false;

    field = (Field) value;
    return true;
}
