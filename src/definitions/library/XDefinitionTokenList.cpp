#include "XDefinitionTokenList.h"

#include <base/utilities/XUtility.h>

juce::StringArray XDefinitionTokenList::XsplitTokens (const juce::String& text)
{
    juce::StringArray tokens;

    if (text.isEmpty())
        return tokens;

    auto start = text.getCharPointer();

    for (auto p = start; ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
        {
            tokens.add (juce::String (start, p));
            start = p + 1;
        }
    }

    tokens.add (juce::String (start));
    return tokens;
}

juce::Array<int> XDefinitionTokenList::XreadIntegers (const juce::String& text)
{
    juce::Array<int> values;

    for (auto& token : XsplitTokens (text))
        values.add (XUtility::XatoiText (token));

    return values;
}
