#include <base/utilities/XJSONText.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    juce::String jsonTextNested (int levels)
    {
        return juce::String::repeatedString ("[", levels) + juce::String::repeatedString ("]", levels);
    }
}

TEST (XJSONText, RefusesWhatWouldOverflowTheParserAndPassesTheRest)
{
    struct Case { juce::String text; bool safe; };
    const Case cases[] = {
        // Nesting, counted outside strings of either quote.
        { juce::String::repeatedString ("[", 100000), false },
        { "['\"'," + juce::String::repeatedString ("[", 20000), false },
        { "[\"'\"," + juce::String::repeatedString ("[", 20000), false },
        { "{\"a\":" + juce::String::repeatedString ("{\"a\":", 64) + "1" + juce::String::repeatedString ("}", 65), false },
        { jsonTextNested (65), false },
        { jsonTextNested (64), true },
        { "[\"" + juce::String::repeatedString ("[", 1000) + "\"]", true },
        { "['" + juce::String::repeatedString ("{", 1000) + "\\'']", true },
        // Numbers the parser reads into fixed-size arithmetic.
        { "[99999999999999999999]", false },
        { "[1234567890123456789]", false },
        { "[123456789012345678]", true },
        { "[-123456789012345678]", true },
        { "[1e1234567890]", false },
        { "[1e123456789]", true },
        { "[1.2345678901234567890123456789]", true },
        { "[\"99999999999999999999\"]", true },
        // A minus sign with nothing after it.
        { "[-]", false },
        { "[1, -", false },
        { "-", false },
        { "[- 1]", true },
        { "", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XJSONText::XisSafeForParser (c.text), c.safe) << c.text.substring (0, 60);

    EXPECT_TRUE (XJSONText::XisSafeForParser (jsonTextNested (200), 256));
    EXPECT_FALSE (XJSONText::XisSafeForParser (jsonTextNested (257), 256));
}

TEST (XJSONText, ParsesSafeTextAndLogsEveryRefusalUnderItsCaller)
{
    XLogCapture log;
    juce::var result;

    ASSERT_TRUE (XJSONText::Xparse ("{\"mute\": 1, \"name\": 'Zone'}", result, "XCaller::Xread"));
    EXPECT_EQ ((int) result["mute"], 1);
    EXPECT_EQ (result["name"].toString(), "Zone");

    // Not JSON: false and quiet, as a web page would be.
    EXPECT_FALSE (XJSONText::Xparse ("<html></html>", result, "XCaller::Xread"));
    EXPECT_FALSE (log.contains ("XCaller::Xread"));

    result = juce::var (7);
    EXPECT_FALSE (XJSONText::Xparse ("[99999999999999999999]", result, "XCaller::Xread"));
    EXPECT_TRUE (result.isVoid());
    EXPECT_TRUE (log.contains ("XCaller::Xread: JSON text of 22 characters refused"));
}
