#include "XLuaSandbox.h"

#include "XLuaMeteredFunctions.h"
#include "XLuaStringLibrary.h"
#include "XLuaTableLibrary.h"

#include <base/utilities/XUTF8Text.h>

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    XLuaSandbox*& xLuaSandboxOf (lua_State* state)
    {
        return *static_cast<XLuaSandbox**> (lua_getextraspace (state));
    }

    // Run in the fresh state after the libraries are open and metered:
    // setmetatable refuses finalisers, which Lua runs with the hooks switched
    // off.
    constexpr const char* xLuaSandboxSetup =
        "local baseSetMetatable, rawget, type, error = setmetatable, rawget, type, error\n"
        "dofile, loadfile = nil, nil\n"
        "setmetatable = function (t, mt)\n"
        "  if type (mt) == 'table' and rawget (mt, '__gc') ~= nil then\n"
        "    error ('__gc metamethods are not allowed', 2)\n"
        "  end\n"
        "  return baseSetMetatable (t, mt)\n"
        "end\n";

    // Drivers keep three functions of os: the rest reaches files, processes
    // and the environment. The full table stays only in the registry, which
    // no script can reach without the debug library.
    constexpr const char* xLuaSandboxDriverSetup =
        "local time, clock, date = os.time, os.clock, os.date\n"
        "os = { time = time, clock = clock, date = date }\n";
}

//==============================================================================
XLuaSandbox::XLuaSandbox (XLibraries libraries, size_t limit, XBudget* b, int period, std::shared_ptr<XLuaMemoryPool> memory)
    : pool (std::move (memory)),
      maxBytes (pool != nullptr ? std::min (limit, pool->XgetShare()) : limit),
      budget (b),
      hookPeriod (juce::jmax (1, period))
{
    state = lua_newstate (&XLuaSandbox::xallocate, this);

    if (state == nullptr)
        return;

    xLuaSandboxOf (state) = this;

    const luaL_Reg common[] = {
        { "_G", luaopen_base }, { LUA_STRLIBNAME, luaopen_string }, { LUA_TABLIBNAME, luaopen_table },
        { LUA_MATHLIBNAME, luaopen_math }, { LUA_UTF8LIBNAME, luaopen_utf8 },
    };

    const luaL_Reg driverOnly[] = {
        { LUA_COLIBNAME, luaopen_coroutine }, { LUA_OSLIBNAME, luaopen_os },
    };

    bool ready = true;

    // Opening a library allocates, so it runs in protected mode like any
    // other call that may fail for memory.
    auto open = [this, &ready] (const luaL_Reg& library)
    {
        lua_pushcfunction (state, [] (lua_State* s) -> int
        {
            auto* reg = static_cast<const luaL_Reg*> (lua_touserdata (s, 1));
            luaL_requiref (s, reg->name, reg->func, 1);
            return 0;
        });
        lua_pushlightuserdata (state, const_cast<luaL_Reg*> (&library));
        ready = ready && lua_pcall (state, 1, 0, 0) == LUA_OK;
    };

    for (const auto& library : common)
        open (library);

    if (libraries == XLibraries::driver)
        for (const auto& library : driverOnly)
            open (library);

    // The functions whose work the count hook cannot see count it themselves,
    // before the setup below copies any of them.
    for (auto install : { &XLuaStringLibrary::Xinstall, &XLuaTableLibrary::Xinstall, &XLuaMeteredFunctions::Xinstall })
    {
        lua_pushcfunction (state, install);
        ready = ready && lua_pcall (state, 0, 0, 0) == LUA_OK;
    }

    auto run = [this, &ready] (const char* chunk)
    {
        ready = ready && luaL_loadstring (state, chunk) == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK;
    };

    run (xLuaSandboxSetup);

    if (libraries == XLibraries::driver)
        run (xLuaSandboxDriverSetup);

    if (! ready)
    {
        // A state whose load is not confined runs nothing.
        lua_close (state);
        state = nullptr;
        return;
    }

    lua_settop (state, 0);

    // The budget may be its owner, still being made: it is first asked at
    // the first call.
    if (budget != nullptr)
    {
        watch = std::make_unique<XLuaWatchdog::XWatch> (state, [b = budget] { return b->XisStopRequested(); });
        lua_sethook (state, &XLuaSandbox::xhook, LUA_MASKCOUNT, hookPeriod);
    }
}

XLuaSandbox::~XLuaSandbox()
{
    // No interrupt reaches the state once the watch is gone.
    watch.reset();

    if (state != nullptr)
        lua_close (state);

    if (pool != nullptr)
        pool->XgiveBack (poolBytes);
}

XLuaSandbox* XLuaSandbox::XgetSandbox (lua_State* s) noexcept
{
    return s != nullptr ? xLuaSandboxOf (s) : nullptr;
}

void XLuaSandbox::XbeginCall()
{
    workSinceCheck = 0;

    if (state == nullptr || budget == nullptr)
        return;

    const auto limit = budget->XbeginCall();

    if (limit.limitMs >= 0.0)
        watch->XbeginCall (limit.startMs, limit.limitMs);
    else
        lua_interrupt (state, 0);

    lua_sethook (state, &XLuaSandbox::xhook, LUA_MASKCOUNT, hookPeriod);
}

void XLuaSandbox::XendCall()
{
    if (watch != nullptr)
        watch->XendCall();
}

const char* XLuaSandbox::XspendWork (lua_State* s, long long steps)
{
    auto* self = XgetSandbox (s);

    if (self == nullptr || self->budget == nullptr)
        return nullptr;

    self->workSinceCheck += juce::jmax (0LL, steps);

    // A call the watchdog ended ends here, before the library function
    // goes on with its work.
    const bool ended = lua_isinterrupted (s) != 0;

    while (self->workSinceCheck >= self->hookPeriod || ended)
    {
        const long long checked = juce::jmin (self->workSinceCheck, (long long) self->hookPeriod);
        self->workSinceCheck -= checked;

        if (const char* refusal = self->budget->XcheckBudget (checked, ended))
        {
            self->workSinceCheck = 0;
            self->xendCall (s);
            return refusal;
        }

        if (ended)
            break;
    }

    return nullptr;
}

void XLuaSandbox::XspendWorkOrRaise (lua_State* state, long long steps)
{
    if (const char* refusal = XspendWork (state, steps))
        luaL_error (state, "%s", refusal);
}

void XLuaSandbox::XreplaceFunctions (lua_State* s, const char* library, const luaL_Reg* functions)
{
    lua_getglobal (s, library);
    luaL_checktype (s, -1, LUA_TTABLE);
    luaL_setfuncs (s, functions, 0);
    lua_pop (s, 1);
}

int XLuaSandbox::XloadText (const char* text, size_t length, const char* chunkName)
{
    return luaL_loadbufferx (state, text, length, chunkName, "t");
}

//==============================================================================
void* XLuaSandbox::xallocate (void* sandbox, void* block, size_t oldSize, size_t newSize)
{
    auto& self = *static_cast<XLuaSandbox*> (sandbox);
    const size_t held = block != nullptr ? oldSize : 0;

    if (newSize == 0)
    {
        std::free (block);
        self.usedBytes -= held;
        self.xgiveSpareToPool();
        return nullptr;
    }

    if (newSize > held && (newSize - held > self.maxBytes - std::min (self.usedBytes, self.maxBytes)
                           || ! self.xtakeFromPool (self.usedBytes - held + newSize)))
        return nullptr;

    void* moved = std::realloc (block, newSize);

    if (moved != nullptr)
        self.usedBytes = self.usedBytes - held + newSize;

    if (newSize < held)
        self.xgiveSpareToPool();

    return moved;
}

bool XLuaSandbox::xtakeFromPool (size_t needed)
{
    if (pool == nullptr || needed <= poolBytes)
        return true;

    constexpr auto step = XLuaMemoryPool::C_stepBytes;
    const auto more = (needed - poolBytes + step - 1) / step * step;

    if (! pool->XtryTake (more))
        return false;

    poolBytes += more;
    return true;
}

void XLuaSandbox::xgiveSpareToPool()
{
    // A step of room stays beyond the step in use, so that a state that
    // allocates and frees around one size does not ask the pool every time.
    constexpr auto step = XLuaMemoryPool::C_stepBytes;
    const auto kept = (usedBytes / step + 2) * step;

    if (pool != nullptr && poolBytes > kept)
    {
        pool->XgiveBack (poolBytes - kept);
        poolBytes = kept;
    }
}

void XLuaSandbox::xhook (lua_State* s, lua_Debug*)
{
    auto* self = xLuaSandboxOf (s);

    if (self == nullptr || self->budget == nullptr)
        return;

    const char* refusal = self->budget->XcheckBudget (lua_gethookcount (s), lua_isinterrupted (s) != 0);

    if (refusal == nullptr)
    {
        // A coroutine left over from a refused call gets the period back.
        if (lua_gethookcount (s) != self->hookPeriod)
            lua_sethook (s, &XLuaSandbox::xhook, LUA_MASKCOUNT, self->hookPeriod);

        return;
    }

    self->xendCall (s);

    // Nothing with a destructor lives here: the error leaves by a long jump.
    luaL_error (s, "%s", refusal);
}

void XLuaSandbox::xendCall (lua_State* running)
{
    // Interrupted, the state runs no handler of the error, and pcall,
    // xpcall, load and coroutine.resume pass it on to the host's own
    // protected call. Should any code of the call run on all the same,
    // each of its instructions fails too, here and in the main thread.
    lua_interrupt (state, 1);
    lua_sethook (running, &XLuaSandbox::xhook, LUA_MASKCOUNT, 1);

    if (running != state)
        lua_sethook (state, &XLuaSandbox::xhook, LUA_MASKCOUNT, 1);
}

//==============================================================================
juce::String XLuaSandbox::XnumberText (lua_State* s, int index)
{
    char text[64] = {};

    if (lua_isinteger (s, index))
    {
        std::snprintf (text, sizeof (text), LUA_INTEGER_FMT, (LUAI_UACINT) lua_tointeger (s, index));
    }
    else
    {
        std::snprintf (text, sizeof (text), LUA_NUMBER_FMT, (LUAI_UACNUMBER) lua_tonumber (s, index));

        // Lua marks a float that reads like an integer.
        if (text[std::strspn (text, "-0123456789")] == '\0')
            std::strncat (text, ".0", sizeof (text) - std::strlen (text) - 1);
    }

    return juce::String (text);
}

bool XLuaSandbox::XpopErrorText (lua_State* s, juce::String& text)
{
    const int type = lua_type (s, -1);

    if (type == LUA_TNUMBER)
    {
        text = XnumberText (s, -1);
        lua_pop (s, 1);
        return true;
    }

    if (type != LUA_TSTRING)
    {
        lua_pop (s, 1);
        return false;
    }

    size_t length = 0;
    const char* bytes = lua_tolstring (s, -1, &length);
    const auto kept = strnlen (bytes, length);

    // A script may raise a text of many megabytes, on every call.
    if (kept <= C_errorTextLimit)
        text = XUTF8Text::XrepairedText (bytes, kept);
    else
        text = XUTF8Text::XrepairedText (bytes, C_errorTextLimit) + " ... [" + juce::String ((juce::int64) (kept - C_errorTextLimit))
             + " more bytes]";

    lua_pop (s, 1);
    return true;
}
