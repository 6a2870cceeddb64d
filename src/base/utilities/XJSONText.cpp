#include "XJSONText.h"

#include <base/core/XLogger.h>

bool XJSONText::XisSafeForParser (const juce::String& text, int maximumNesting)
{
    enum class Part { integer, fraction, exponent };

    int depth = 0, digits = 0;
    auto part = Part::integer;
    bool inString = false, escaped = false, afterMinus = false;
    juce::juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                inString = false;

            continue;
        }

        if (afterMinus && ! juce::CharacterFunctions::isWhitespace (c))
        {
            if (! juce::CharacterFunctions::isDigit (c))
                return false;

            afterMinus = false;
        }

        if (juce::CharacterFunctions::isDigit (c))
        {
            ++digits;

            if ((part == Part::integer && digits > C_maximumIntegerDigits)
                || (part == Part::exponent && digits > C_maximumExponentDigits))
                return false;

            continue;
        }

        digits = 0;

        if (c == '.')
        {
            part = Part::fraction;
        }
        else if (c == 'e' || c == 'E')
        {
            part = Part::exponent;
        }
        else if (c == '-' || c == '+')
        {
            afterMinus = c == '-';

            if (part != Part::exponent)
                part = Part::integer;
        }
        else
        {
            part = Part::integer;

            if (c == '"' || c == '\'')
            {
                inString = true;
                quote = c;
            }
            else if (c == '[' || c == '{')
            {
                if (++depth > maximumNesting)
                    return false;
            }
            else if (c == ']' || c == '}')
            {
                --depth;
            }
        }
    }

    return ! afterMinus;
}

bool XJSONText::Xparse (const juce::String& text, juce::var& result, const char* caller, int maximumNesting)
{
    result = juce::var();

    if (! XisSafeForParser (text, maximumNesting))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": JSON text of " + juce::String (text.length())
                                       + " characters refused: it nests deeper than " + juce::String (maximumNesting)
                                       + " levels, holds a number too long to read or ends in a minus sign");
        return false;
    }

    return juce::JSON::parse (text, result).wasOk();
}
