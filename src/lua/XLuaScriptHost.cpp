#include "XLuaScriptHost.h"

#include <lua5.3/lauxlib.h>
#include <lua5.3/lua.h>
#include <lua5.3/lualib.h>

#include <cstdlib>
#include <cstring>

/*  Lua reports errors by a long jump out of the C functions below. They hold
    no object with a destructor while they call into Lua: anything they hand
    back is stored into the caller's objects between two Lua calls. */

namespace
{
    constexpr int hookPeriod = 1000;

    XLuaScriptHost*& hostOf (lua_State* state)
    {
        return *static_cast<XLuaScriptHost**> (lua_getextraspace (state));
    }

    /** The bytes of a Lua string up to its first zero byte, as text. */
    juce::String textOf (const char* bytes, size_t length)
    {
        return juce::String::fromUTF8 (bytes, (int) strnlen (bytes, length));
    }

    // The sandbox's own load: the same call with the mode forced to text, so
    // no precompiled chunk gets past the byte-code checks it never had.
    constexpr const char* sandboxSetup =
        "local baseLoad = load\n"
        "dofile, loadfile = nil, nil\n"
        "load = function (chunk, name, mode, ...)\n"
        "  if select ('#', ...) > 0 then return baseLoad (chunk, name, 't', ...) end\n"
        "  return baseLoad (chunk, name, 't')\n"
        "end\n";

    struct Inputs
    {
        const std::vector<XCTLScriptHost::Pin>* pins;
        const std::vector<XCTLScriptHost::Value>* values;
    };

    /** Arguments: the Inputs. Result: the input table. */
    int buildInputs (lua_State* state)
    {
        const auto& inputs = *static_cast<const Inputs*> (lua_touserdata (state, 1));
        lua_createtable (state, 0, (int) inputs.pins->size());

        for (size_t i = 0; i < inputs.pins->size(); ++i)
        {
            const auto& pin = (*inputs.pins)[i];
            const auto& value = (*inputs.values)[i];

            switch (pin.kind)
            {
                case XCTLScriptHost::PinKind::logic:    lua_pushboolean (state, value.logic ? 1 : 0); break;
                case XCTLScriptHost::PinKind::number:   lua_pushnumber (state, (lua_Number) value.number); break;
                case XCTLScriptHost::PinKind::bytes:
                    lua_pushlstring (state, static_cast<const char*> (value.bytes.getData()), value.bytes.getSize());
                    break;
            }

            lua_setfield (state, -2, pin.name.toRawUTF8());
        }

        return 1;
    }

    struct Results
    {
        const std::vector<XCTLScriptHost::Pin>* pins;
        XCTLScriptHost::Outcome* outcome;
    };

    /** Arguments: the returned table, the debug value, the Results. */
    int readResults (lua_State* state)
    {
        auto& results = *static_cast<Results*> (lua_touserdata (state, 3));
        auto& outcome = *results.outcome;
        size_t length = 0;
        const char* debug = lua_tolstring (state, 2, &length);
        outcome.debugText = textOf (debug, length);

        for (size_t k = 0; k < results.pins->size(); ++k)
        {
            const auto& pin = (*results.pins)[k];
            const int type = lua_getfield (state, 1, pin.name.toRawUTF8());
            auto& value = outcome.outputs[k];

            if (pin.kind == XCTLScriptHost::PinKind::logic && type == LUA_TBOOLEAN)
            {
                value.logic = lua_toboolean (state, -1) != 0;
                outcome.taken[k] = true;
            }
            else if (pin.kind == XCTLScriptHost::PinKind::number && type == LUA_TNUMBER)
            {
                value.number = (double) lua_tonumber (state, -1);
                outcome.taken[k] = true;
            }
            else if (pin.kind == XCTLScriptHost::PinKind::bytes && type == LUA_TSTRING)
            {
                const char* bytes = lua_tolstring (state, -1, &length);

                if (length == 0)
                    value.bytes.reset();
                else
                    value.bytes.replaceAll (bytes, length);

                outcome.taken[k] = true;
            }

            lua_pop (state, 1);
        }

        return 0;
    }

    /** Argument: a string or number. Result: it as a string. */
    int toText (lua_State* state)
    {
        lua_tolstring (state, 1, nullptr);
        return 1;
    }

    void countInstructions (lua_State* state, lua_Debug*)
    {
        if (! hostOf (state)->XcountInstructions (hookPeriod))
            luaL_error (state, "script ran too long");
    }
}

//==============================================================================
XLuaScriptHost::XLuaScriptHost()
{
    state = lua_newstate (&XLuaScriptHost::xallocate, this);

    if (state == nullptr)
        return;

    hostOf (state) = this;
    const luaL_Reg libraries[] = {
        { "_G", luaopen_base }, { LUA_STRLIBNAME, luaopen_string }, { LUA_TABLIBNAME, luaopen_table },
        { LUA_MATHLIBNAME, luaopen_math }, { LUA_UTF8LIBNAME, luaopen_utf8 },
    };

    for (const auto& library : libraries)
    {
        luaL_requiref (state, library.name, library.func, 1);
        lua_pop (state, 1);
    }

    if (luaL_loadstring (state, sandboxSetup) != LUA_OK || lua_pcall (state, 0, 0, 0) != LUA_OK)
    {
        // A state whose load is not confined runs nothing.
        lua_close (state);
        state = nullptr;
        return;
    }

    lua_sethook (state, &countInstructions, LUA_MASKCOUNT, hookPeriod);
}

XLuaScriptHost::~XLuaScriptHost()
{
    if (state != nullptr)
        lua_close (state);
}

void XLuaScriptHost::XinstallSeam()
{
    XCTLScriptHost::XinstallMaker ([] { return std::make_unique<XLuaScriptHost>(); });
}

bool XLuaScriptHost::XcountInstructions (int count) noexcept
{
    instructions += count;
    return instructions <= C_maxInstructions;
}

void* XLuaScriptHost::xallocate (void* host, void* block, size_t oldSize, size_t newSize)
{
    auto& self = *static_cast<XLuaScriptHost*> (host);
    const size_t held = block != nullptr ? oldSize : 0;

    if (newSize == 0)
    {
        std::free (block);
        self.usedBytes -= held;
        return nullptr;
    }

    if (newSize > held && newSize - held > C_maxBytes - std::min (self.usedBytes, C_maxBytes))
        return nullptr;

    void* moved = std::realloc (block, newSize);

    if (moved != nullptr)
        self.usedBytes = self.usedBytes - held + newSize;

    return moved;
}

juce::String XLuaScriptHost::xpopErrorText()
{
    const int type = lua_type (state, -1);

    if (type == LUA_TNUMBER)
    {
        lua_pushcfunction (state, &toText);
        lua_insert (state, -2);

        if (lua_pcall (state, 1, 1, 0) != LUA_OK)
        {
            lua_pop (state, 1);
            return {};
        }
    }
    else if (type != LUA_TSTRING)
    {
        lua_pop (state, 1);
        return {};
    }

    size_t length = 0;
    const char* bytes = lua_tolstring (state, -1, &length);
    auto text = textOf (bytes, length);
    lua_pop (state, 1);
    return text;
}

void XLuaScriptHost::Xrun (const juce::String& script, const std::vector<Pin>& inputPins,
                           const std::vector<Value>& inputValues, const std::vector<Pin>& outputPins,
                           Outcome& outcome)
{
    outcome.failure = Failure::none;
    outcome.errorText = {};
    outcome.debugText = {};
    // Reset in place: the framework's copy of an empty byte block hands
    // memcpy a null pointer.
    outcome.outputs.resize (outputPins.size());

    for (auto& value : outcome.outputs)
    {
        value.logic = false;
        value.number = 0.0;
        value.bytes.reset();
    }

    outcome.taken.assign (outputPins.size(), false);

    if (state == nullptr)
    {
        outcome.failure = Failure::load;
        outcome.errorText = "not enough memory";
        return;
    }

    if (lua_gettop (state) != 0)
    {
        outcome.failure = Failure::stackNotEmpty;
        lua_settop (state, 0);
        return;
    }

    instructions = 0;
    const char* text = script.toRawUTF8();

    if (luaL_loadbufferx (state, text, std::strlen (text), text, "t") != LUA_OK)
    {
        outcome.failure = Failure::load;
        outcome.errorText = xpopErrorText();
        lua_settop (state, 0);
        return;
    }

    Inputs inputs { &inputPins, &inputValues };
    lua_pushcfunction (state, &buildInputs);
    lua_pushlightuserdata (state, &inputs);

    if (lua_pcall (state, 1, 1, 0) != LUA_OK || lua_pcall (state, 1, 2, 0) != LUA_OK)
    {
        outcome.failure = Failure::call;
        outcome.errorText = xpopErrorText();
        lua_settop (state, 0);
        return;
    }

    const bool isTable = lua_type (state, 1) == LUA_TTABLE;
    const int debugType = lua_type (state, 2);
    const bool isText = debugType == LUA_TSTRING || debugType == LUA_TNUMBER;

    if (lua_gettop (state) != 2 || ! isTable || ! isText)
    {
        outcome.failure = Failure::results;
        outcome.problem = lua_gettop (state) != 2 ? ResultProblem::both
                        : ! isTable                ? ResultProblem::table
                                                   : ResultProblem::debugText;
        lua_settop (state, 0);
        return;
    }

    Results results { &outputPins, &outcome };
    lua_pushcfunction (state, &readResults);
    lua_insert (state, 1);
    lua_pushlightuserdata (state, &results);

    if (lua_pcall (state, 3, 0, 0) != LUA_OK)
    {
        outcome.failure = Failure::call;
        outcome.errorText = xpopErrorText();
        outcome.taken.assign (outputPins.size(), false);
    }

    lua_settop (state, 0);
}
