#include "XLuaJsonValue.h"

bool XLuaJsonValue::Xpick (const juce::var& reply, const juce::String& key, XKind kind, juce::var& value)
{
    auto* object = reply.getDynamicObject();

    if (object == nullptr || reply.isArray())
        return false;

    // Compared as text: a key from the script is not made an identifier,
    // which would keep it in the process's string pool.
    const juce::var* member = nullptr;

    for (const auto& property : object->getProperties())
    {
        if (property.name.toString() == key)
        {
            member = &property.value;
            break;
        }
    }

    if (member == nullptr)
        return false;

    const auto* array = member->getArray();

    if (array == nullptr || array->isEmpty())
        return false;

    const auto& first = array->getReference (0);
    const bool accepted = kind == XKind::text    ? first.isString()
                        : kind == XKind::integer ? first.isInt()
                                                 : first.isDouble();

    if (accepted)
        value = first;

    return accepted;
}
