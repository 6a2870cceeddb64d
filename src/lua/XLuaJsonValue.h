#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The one document shape the JSON value functions of the driver host read:
    a JSON object whose member, named exactly by a key, is an array; the value
    is the array's first element, when it is of the kind asked for.

    Pure; any thread.
*/
struct XLuaJsonValue
{
    /** The kinds of first element the three functions accept: a string, a
        number written without point or exponent that fits 32 bits, and a
        number written with a point or an exponent. */
    enum class XKind
    {
        text,
        integer,
        real
    };

    /** True, with value set to the first element (text, int or double), when
        reply is an object whose member key (case included) is an array whose
        first element is of kind. Otherwise false and value untouched. */
    static bool Xpick (const juce::var& reply, const juce::String& key, XKind kind, juce::var& value);
};
