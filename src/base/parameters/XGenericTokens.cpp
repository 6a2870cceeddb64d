#include "XGenericTokens.h"

juce::StringArray XGenericTokens::Xsplit (const juce::String& text)
{
    juce::StringArray pieces;

    // The framework keeps the empty piece between two separators, which is
    // what every reader of these lists counts on.
    if (text.isNotEmpty())
        pieces.addTokens (text, " \n\r\t", {});

    return pieces;
}

juce::uint32 XGenericTokens::XhexValue (const juce::String& text) noexcept
{
    juce::uint32 value = 0;

    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (*c);

        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit;
    }

    return value;
}

juce::MemoryBlock XGenericTokens::XhexBytes (const juce::String& text)
{
    juce::MemoryBlock bytes;

    for (const auto& piece : Xsplit (text))
    {
        const auto byte = (juce::uint8) (XhexValue (piece) & 0xFFu);
        bytes.append (&byte, 1);
    }

    return bytes;
}
