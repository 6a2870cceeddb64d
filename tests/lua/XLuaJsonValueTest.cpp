/*
 * Checks how a value is picked out of a JSON reply by key and kind, and that the parser turns down
 * text nested too deeply. Each table row goes through the parse once and then through a pick for
 * text, integer and real, so a row shows which kind accepts the element and that the others refuse
 * it.
 */
#include <lua/XLuaJsonValue.h>
#include <network/http/XHTTPBody.h>

#include <gtest/gtest.h>

namespace
{
    /** The three picks of key from reply text, as "found:value" each. */
    juce::String xPicks (const juce::String& text, const juce::String& key)
    {
        // Starts void and stays so when the parse refuses the text. The parse result is therefore
        // not checked: the picks find nothing in a void reply and give "false:" three times.
        juce::var reply;
        XHTTPBody::XparseJSONReply (text, reply);
        juce::StringArray parts;

        for (auto kind : { XLuaJsonValue::XKind::text, XLuaJsonValue::XKind::integer, XLuaJsonValue::XKind::real })
        {
            juce::var value;
            const bool found = XLuaJsonValue::Xpick (reply, key, kind, value);
            // A failed pick must leave value void, which prints as nothing; anything written to it
            // would show after "false:".
            parts.add (juce::String (found ? "true:" : "false:") + value.toString());
        }

        return parts.joinIntoString (" ");
    }
}

TEST (XLuaJsonValue, PicksTheFirstElementOfANamedArrayByItsKind)
{
    // The number's spelling decides its kind: 21 is an integer, while 21.0 and 2e1 are reals. An
    // integer outside the range does not fall back to real, so 2147483648 matches no kind, and
    // neither does -2147483648. A dot in a key is part of the name, not a path.
    const struct { const char* text; const char* key; const char* picks; } cases[] =
    {
        { R"({"v": [21]})",                 "v",  "false: true:21 false:" },
        { R"({"v": [21.5]})",               "v",  "false: false: true:21.5" },
        { R"({"v": [21.0]})",               "v",  "false: false: true:21.0" },
        { R"({"v": [2e1]})",                "v",  "false: false: true:20.0" },
        { R"({"v": ["a", 2]})",             "v",  "true:a false: false:" },
        { R"({"v": [2, "a"]})",             "v",  "false: true:2 false:" },
        { R"({"v": 5})",                    "v",  "false: false: false:" },
        { R"({"v": []})",                   "v",  "false: false: false:" },
        { R"({"v": [true]})",               "v",  "false: false: false:" },
        { R"({"v": [null]})",               "v",  "false: false: false:" },
        { R"({"v": [[1]]})",                "v",  "false: false: false:" },
        { R"({"v": [2147483647]})",         "v",  "false: true:2147483647 false:" },
        { R"({"v": [2147483648]})",         "v",  "false: false: false:" },
        { R"({"v": [-2147483648]})",        "v",  "false: false: false:" },
        { R"({"V": [1]})",                  "v",  "false: false: false:" },
        { R"({"a.b": [1]})",                "a.b", "false: true:1 false:" },
        { R"([{"v": [1]}])",                "v",  "false: false: false:" },
        { R"({"t": ["say \"hi\""]})",       "t",  "true:say \"hi\" false: false:" },
        { R"("{\"v\": [3]}")",              "v",  "false: true:3 false:" },
        // What JUCE's parser must never see is no JSON at all.
        { R"({"v": [12345678901234567890]})", "v", "false: false: false:" },
        { R"({"v": [-x]})",                 "v",  "false: false: false:" },
        // A real too large for a double is an infinity, as Lua's math.huge.
        { R"({"v": [1e999]})",              "v",  "false: false: true:inf" },
        { R"({"v": [-1e999]})",             "v",  "false: false: true:-inf" },
        // A repeated name: the later value, as most parsers do.
        { R"({"v": [1], "v": ["a"]})",      "v",  "true:a false: false:" },
        { "<html>",                         "v",  "false: false: false:" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (xPicks (c.text, c.key), c.picks) << c.text;
}

TEST (XLuaJsonValue, RefusesNestingBeyondTheLimitWithoutParsing)
{
    // A preset value shows that a refused text leaves the caller's variable as it was.
    juce::var reply ("untouched");
    // A parser that recurses takes stack for each open bracket, so 100000 of them must be refused
    // before such a parser runs.
    EXPECT_FALSE (XHTTPBody::XparseJSONReply (juce::String::repeatedString ("[", 100000), reply));
    EXPECT_EQ (reply.toString(), "untouched");
}
