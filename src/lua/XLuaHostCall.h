#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

struct lua_State;

//==============================================================================
/**
    The calling rules every host function of the Lua driver host shares:
    reading its arguments and pushing its results.

    Arguments are read without a call that can raise a Lua error (a number
    given as a text argument is written out here rather than converted on the
    stack), so a host function may keep C++ objects while it reads and works.
    Its results are collected in XResults and pushed in protected mode by
    Xinvoke; when that fails for memory, the error is raised only once every
    object of the host function is gone.

    @code
    int XLuaDeviceDriverManager::XStopTimer (lua_State* state)
    {
        return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
        {
            ...
            results.XaddBoolean (true);
        });
    }
    @endcode

    The driver's own Lua thread only.
*/
class XLuaHostCall
{
public:
    //==============================================================================
    /** True when the arguments from 1 on are of the kinds kinds names, one
        character each: 'n' a number argument, 't' a text argument. */
    static bool XhasArguments (lua_State* state, const char* kinds);

    /** True when the argument is a number or a text Lua converts to one in full. */
    static bool XisNumber (lua_State* state, int index);

    /** A number argument truncated toward zero to 32 bits (clamped at the ends
        of the range; not a number gives 0). */
    static int XtoInteger (lua_State* state, int index);

    /** True when the argument is a string or a number. */
    static bool XisText (lua_State* state, int index);

    /** A text argument as 8-bit text: each byte up to the first zero the
        character of the same code. Any other value gives empty text. */
    static juce::String XtoLatin1Text (lua_State* state, int index);

    /** A text argument as UTF-8 text, up to the first zero byte; malformed
        sequences become U+FFFD. Any other value gives empty text. */
    static juce::String XtoUTF8Text (lua_State* state, int index);

    /** A text argument's bytes, all of them, zero bytes included (a number
        as its Lua text). Any other value gives no bytes. */
    static juce::MemoryBlock XtoBytes (lua_State* state, int index);

    //==============================================================================
    /** The results of one call, pushed in order. */
    class XResults
    {
    public:
        void XaddBoolean (bool value);
        void XaddNumber (double value);

        /** A whole number, which the script sees as a Lua integer (ids print as 1, not 1.0). */
        void XaddInteger (juce::int64 value);

        /** Text as its UTF-8 bytes. */
        void XaddText (const juce::String& text);

        void XaddBytes (const void* data, size_t size);

        int XgetCount() const noexcept      { return (int) values.size(); }

        struct XValue
        {
            enum class Kind { boolean, number, integer, bytes } kind = Kind::boolean;
            bool boolean = false;
            double number = 0.0;
            juce::int64 integer = 0;
            std::string bytes;
        };

    private:
        friend class XLuaHostCall;
        std::vector<XValue> values;
    };

    /** Runs body (lua_State*, XResults&) and pushes the results it left;
        returns their count. */
    template <typename Body>
    static int Xinvoke (lua_State* state, Body&& body)
    {
        int status = 0, count = 0;

        {
            XResults results;
            body (state, results);
            count = results.XgetCount();
            status = xpushProtected (state, results);
        }

        // Only now, with every object of the call gone, may the error leave
        // by its long jump.
        if (status != 0)
            return xraise (state);

        return count;
    }

private:
    static int xpushProtected (lua_State* state, XResults& results);
    /** Raises the error value on top of the stack; never returns. */
    static int xraise (lua_State* state);
};
