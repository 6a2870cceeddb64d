#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

//==============================================================================
/**
    One protected call of a driver script's global: its name and the
    arguments it gets, in order, and optionally a table pushed last.

    The bytes belong to the caller, who keeps them until the call returned.
*/
struct XLuaDriverCall
{
    struct XValue
    {
        enum class Kind { number, integer, boolean, bytes } kind = Kind::number;
        double number = 0.0;
        juce::int64 integer = 0;
        bool boolean = false;
        const void* data = nullptr;
        size_t size = 0;
    };

    struct XEntry
    {
        std::string key;
        XValue value;
        std::string bytes;   ///< the value's bytes when it has any
    };

    const char* name = nullptr;
    std::vector<XValue> arguments;
    const std::vector<XEntry>* table = nullptr;   ///< pushed last, when given

    /** Ids and counts: the script sees a Lua integer. */
    void integer (juce::int64 v)            { XValue a; a.kind = XValue::Kind::integer; a.integer = v; arguments.push_back (a); }
    void boolean (bool v)                   { XValue a; a.kind = XValue::Kind::boolean; a.boolean = v; arguments.push_back (a); }
    void bytes (const void* d, size_t s)    { XValue a; a.kind = XValue::Kind::bytes; a.data = d; a.size = s; arguments.push_back (a); }
    void text (const std::string& t)        { bytes (t.data(), t.size()); }
};
