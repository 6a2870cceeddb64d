#include "XLuaHostCall.h"

#include "XLuaSandbox.h"

#include <base/utilities/XUTF8Text.h>

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    /** The bytes of a string argument, or the text of a number argument. */
    std::string xLuaHostCallBytes (lua_State* state, int index)
    {
        const int type = lua_type (state, index);

        if (type == LUA_TSTRING)
        {
            size_t length = 0;
            const char* bytes = lua_tolstring (state, index, &length);
            return std::string (bytes, length);
        }

        if (type == LUA_TNUMBER)
            return XLuaSandbox::XnumberText (state, index).toStdString();

        return {};
    }
}

//==============================================================================
bool XLuaHostCall::XhasArguments (lua_State* state, const char* kinds)
{
    for (int index = 1; *kinds != 0; ++kinds, ++index)
        if (! (*kinds == 'n' ? XisNumber (state, index) : XisText (state, index)))
            return false;

    return true;
}

bool XLuaHostCall::XisNumber (lua_State* state, int index)
{
    return lua_isnumber (state, index) != 0;
}

int XLuaHostCall::XtoInteger (lua_State* state, int index)
{
    const double value = std::trunc ((double) lua_tonumber (state, index));

    if (std::isnan (value))
        return 0;

    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    return (int) value;
}

bool XLuaHostCall::XisText (lua_State* state, int index)
{
    return lua_isstring (state, index) != 0;
}

juce::String XLuaHostCall::XtoLatin1Text (lua_State* state, int index)
{
    const auto bytes = xLuaHostCallBytes (state, index);
    return XUTF8Text::XbytesAsCharacters (bytes.data(), bytes.size());
}

juce::String XLuaHostCall::XtoUTF8Text (lua_State* state, int index)
{
    const auto bytes = xLuaHostCallBytes (state, index);
    return XUTF8Text::XrepairedText (bytes.data(), strnlen (bytes.data(), bytes.size()));
}

juce::MemoryBlock XLuaHostCall::XtoBytes (lua_State* state, int index)
{
    const auto bytes = xLuaHostCallBytes (state, index);
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

//==============================================================================
void XLuaHostCall::XResults::XaddBoolean (bool value)
{
    XValue v;
    v.kind = XValue::Kind::boolean;
    v.boolean = value;
    values.push_back (std::move (v));
}

void XLuaHostCall::XResults::XaddNumber (double value)
{
    XValue v;
    v.kind = XValue::Kind::number;
    v.number = value;
    values.push_back (std::move (v));
}

void XLuaHostCall::XResults::XaddInteger (juce::int64 value)
{
    XValue v;
    v.kind = XValue::Kind::integer;
    v.integer = value;
    values.push_back (std::move (v));
}

void XLuaHostCall::XResults::XaddText (const juce::String& text)
{
    XaddBytes (text.toRawUTF8(), XUTF8Text::XgetStoredByteCount (text));
}

void XLuaHostCall::XResults::XaddBytes (const void* data, size_t size)
{
    XValue v;
    v.kind = XValue::Kind::bytes;

    if (data != nullptr && size > 0)
        v.bytes.assign (static_cast<const char*> (data), size);

    values.push_back (std::move (v));
}

//==============================================================================
namespace
{
    /** Argument: the result values. Results: the values. */
    int xLuaHostCallPush (lua_State* state)
    {
        // Nothing with a destructor lives here: a push that fails for memory
        // leaves by a long jump.
        const auto& values = *static_cast<const std::vector<XLuaHostCall::XResults::XValue>*> (lua_touserdata (state, 1));
        lua_settop (state, 0);

        for (const auto& value : values)
        {
            switch (value.kind)
            {
                case XLuaHostCall::XResults::XValue::Kind::boolean:  lua_pushboolean (state, value.boolean ? 1 : 0); break;
                case XLuaHostCall::XResults::XValue::Kind::number:   lua_pushnumber (state, (lua_Number) value.number); break;
                case XLuaHostCall::XResults::XValue::Kind::integer:  lua_pushinteger (state, (lua_Integer) value.integer); break;
                case XLuaHostCall::XResults::XValue::Kind::bytes:    lua_pushlstring (state, value.bytes.data(), value.bytes.size()); break;
            }
        }

        return lua_gettop (state);
    }
}

int XLuaHostCall::xpushProtected (lua_State* state, XResults& results)
{
    lua_pushcfunction (state, &xLuaHostCallPush);
    lua_pushlightuserdata (state, &results.values);
    return lua_pcall (state, 1, LUA_MULTRET, 0);
}

int XLuaHostCall::xraise (lua_State* state)
{
    return lua_error (state);
}
