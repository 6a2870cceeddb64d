// The JSON value functions of the Lua driver host over a reply from the
// network: the reply text as a URL client keeps it, parsed as the client
// parses it (as received, then unwrapped), and one member picked out of it
// by key and kind. Whatever the reply, the parse must not reach the parts of
// JUCE's parser that overflow or recurse without end, and a pick must give a
// value of its kind only, and only from the named array.
//
// Input: the key, a 0xFF byte, then the reply's bytes. 0xFF never occurs in
// UTF-8 text.

#include "XFuzzTarget.h"

#include <lua/XLuaJsonValue.h>
#include <network/http/XHTTPBody.h>

#include <cmath>

namespace
{
    // var's own equality compares doubles within an epsilon, which no
    // infinity passes (inf - inf is NaN), and "1e999" parses as one.
    bool xLuaJsonValueSame (const juce::var& a, const juce::var& b)
    {
        if (a.isDouble() && b.isDouble())
        {
            const double x = a, y = b;
            return x == y || (std::isnan (x) && std::isnan (y));
        }

        return a.equalsWithSameType (b);
    }

    void xLuaJsonValueCheckPicks (const juce::var& reply, const juce::String& key)
    {
        for (auto kind : { XLuaJsonValue::XKind::text, XLuaJsonValue::XKind::integer, XLuaJsonValue::XKind::real })
        {
            juce::var value ("untouched");

            if (! XLuaJsonValue::Xpick (reply, key, kind, value))
            {
                XfuzzCheck (value.toString() == "untouched", "a failed pick changed the value");
                continue;
            }

            XfuzzCheck (kind == XLuaJsonValue::XKind::text    ? value.isString()
                        : kind == XLuaJsonValue::XKind::integer ? value.isInt()
                                                                : value.isDouble(),
                        "a pick gave a value of another kind");

            const juce::Array<juce::var>* array = nullptr;

            for (const auto& property : reply.getDynamicObject()->getProperties())
            {
                if (property.name.toString() == key)
                {
                    array = property.value.getArray();
                    break;
                }
            }

            XfuzzCheck (array != nullptr && ! array->isEmpty(), "a pick came from no array");
            XfuzzCheck (xLuaJsonValueSame (array->getReference (0), value), "a pick was not the first element");
        }
    }
}

KAVREL_FUZZ_TARGET (LuaJsonValue)
{
    XFuzzInput input (data, size);
    const auto keyBytes = input.takeUntil (0xFF);
    const auto replyBytes = input.takeRest();

    // The key as a script hands it over, the reply as the client keeps it.
    const auto key = XHTTPBody::XtextUpToZero (keyBytes.getData(), keyBytes.getSize());
    const auto text = XHTTPBody::XtextUpToZero (replyBytes.getData(), replyBytes.getSize());

    juce::var reply ("before");
    const bool parsed = XHTTPBody::XparseJSONReply (text, reply);

    if (! parsed)
        XfuzzCheck (reply.toString() == "before", "a refused reply changed the value");

    xLuaJsonValueCheckPicks (reply, key);

    // Every member of the reply, by its own name.
    if (auto* object = reply.getDynamicObject())
    {
        int checked = 0;

        for (const auto& property : object->getProperties())
        {
            if (++checked > 16)
                break;

            xLuaJsonValueCheckPicks (reply, property.name.toString());
        }
    }

    return 0;
}
