#include "XLuaScriptHost.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>

/*  Lua reports errors by a long jump out of the C functions below. They hold
    no object with a destructor while they call into Lua: anything they hand
    back is stored into the caller's objects between two Lua calls. */

namespace
{
    constexpr int xLuaScriptHostHookPeriod = 1000;

    // Names the limit, so that a script that fails in a library function
    // (a pattern match that backtracks) says why as plainly as a loop.
    const char* const xLuaScriptHostTooLong = "script ran too long (more than 20000000 instructions)";
    static_assert (XLuaScriptHost::C_maxInstructions == 20'000'000, "the refusal names the limit");
    const char* const xLuaScriptHostTooSlow = "script ran too long (more than 2000 ms of processor time)";
    static_assert (XLuaScriptHost::C_maxProcessorMs == 2000.0, "the refusal names the limit");

    /** The bytes of a Lua string up to its first zero byte, as text. */
    juce::String xLuaScriptHostText (const char* bytes, size_t length)
    {
        return juce::String::fromUTF8 (bytes, (int) strnlen (bytes, length));
    }

    struct XLuaScriptHostInputs
    {
        const std::vector<XCTLScriptHost::Pin>* pins;
        const std::vector<XCTLScriptHost::Value>* values;
    };

    /** Arguments: the Inputs. Result: the input table. */
    int xLuaScriptHostBuildInputs (lua_State* state)
    {
        const auto& inputs = *static_cast<const XLuaScriptHostInputs*> (lua_touserdata (state, 1));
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

    struct XLuaScriptHostResults
    {
        const std::vector<XCTLScriptHost::Pin>* pins;
        XCTLScriptHost::Outcome* outcome;
    };

    /** Arguments: the returned table, the debug value, the Results. */
    int xLuaScriptHostReadResults (lua_State* state)
    {
        auto& results = *static_cast<XLuaScriptHostResults*> (lua_touserdata (state, 3));
        auto& outcome = *results.outcome;
        size_t length = 0;
        const char* debug = lua_tolstring (state, 2, &length);
        outcome.debugText = xLuaScriptHostText (debug, length);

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

}

//==============================================================================
XLuaScriptHost::XLuaScriptHost() : XLuaScriptHost (XLuaMemoryPool::XgetProcessPool())
{
}

XLuaScriptHost::XLuaScriptHost (std::shared_ptr<XLuaMemoryPool> pool)
    : sandbox (std::make_unique<XLuaSandbox> (XLuaSandbox::XLibraries::scriptBlock, C_maxBytes, static_cast<XLuaSandbox::XBudget*> (this),
                                             xLuaScriptHostHookPeriod, std::move (pool))),
      state (sandbox->XgetState())
{
}

XLuaScriptHost::~XLuaScriptHost() = default;

void XLuaScriptHost::XinstallSeam()
{
    XCTLScriptHost::XinstallMaker ([] { return std::make_unique<XLuaScriptHost>(); });
}

XLuaSandbox::XCallLimit XLuaScriptHost::XbeginCall()
{
    instructions = 0;
    cpuMeter.XrestartAt (runStartMs);
    return { runStartMs, C_maxProcessorMs };
}

const char* XLuaScriptHost::XcheckBudget (long long ranInstructions, bool ended)
{
    instructions += ranInstructions;

    if (instructions > C_maxInstructions)
        return xLuaScriptHostTooLong;

    // Work in proportion to an instruction's operands counts as instructions
    // too, at a rate of bytes per instruction; what reads its bytes slower
    // than that (a comparison in a slow locale) the run's processor time
    // bounds, which the watchdog holds inside one operation too.
    return ! ended && cpuMeter.XgetMilliseconds() - runStartMs <= C_maxProcessorMs ? nullptr : xLuaScriptHostTooSlow;
}

juce::String XLuaScriptHost::xpopErrorText()
{
    juce::String text;
    XLuaSandbox::XpopErrorText (state, text);
    return text;
}

void XLuaScriptHost::Xrun (const juce::String& script, const std::vector<Pin>& inputPins,
                           const std::vector<Value>& inputValues, const std::vector<Pin>& outputPins,
                           Outcome& outcome)
{
    sandbox->XbeginCall();
    xrun (script, inputPins, inputValues, outputPins, outcome);
    sandbox->XendCall();
}

void XLuaScriptHost::xrun (const juce::String& script, const std::vector<Pin>& inputPins,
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

    const char* text = script.toRawUTF8();

    if (sandbox->XloadText (text, std::strlen (text), text) != LUA_OK)
    {
        outcome.failure = Failure::load;
        outcome.errorText = xpopErrorText();
        lua_settop (state, 0);
        return;
    }

    XLuaScriptHostInputs inputs { &inputPins, &inputValues };
    lua_pushcfunction (state, &xLuaScriptHostBuildInputs);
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

    XLuaScriptHostResults results { &outputPins, &outcome };
    lua_pushcfunction (state, &xLuaScriptHostReadResults);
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
