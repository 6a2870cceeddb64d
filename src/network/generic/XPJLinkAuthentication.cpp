/*
 * Parses the lines a PJLink projector sends and computes the MD5 prefix for its commands, keeping
 * no state between calls. Both readers strip the line through one helper and then compare exactly,
 * so a difference in case or an extra space makes a line fail. XTCPGenericClientConnection hands
 * the greeting's random text and the password to XcommandPrefix, and tests later answers for a
 * refusal.
 */
#include "XPJLinkAuthentication.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    /** The line without its one trailing CR. */
    juce::String xPJLinkLine (const void* bytes, int length)
    {
        if (bytes == nullptr || length <= 0)
            return {};

        auto* text = static_cast<const char*> (bytes);

        // A lone CR shrinks to length 0 and gives an empty line.
        if (text[length - 1] == '\r')
            --length;

        // Bytes above 0x7F are not PJLink: read as Latin-1 so that they can
        // only fail the comparisons below, never a UTF-8 decode.
        juce::String line;

        for (int i = 0; i < length; ++i)
            line += (juce::juce_wchar) (unsigned char) text[i];

        return line;
    }
}

XPJLinkAuthentication::XGreeting XPJLinkAuthentication::XreadGreeting (const void* bytes, int length)
{
    const auto line = xPJLinkLine (bytes, length);
    XGreeting greeting;

    if (line == "PJLINK 0")
    {
        greeting.kind = XGreeting::open;
        return greeting;
    }

    if (! line.startsWith ("PJLINK 1 "))
        return greeting;

    // The tested prefix has 9 characters: "PJLINK 1 ab12" leaves "ab12".
    const auto random = line.substring (9);

    if (random.isEmpty() || random.length() > C_maximumRandomLength)
        return greeting;

    for (auto c : random)
        if (c <= 0x20 || c >= 0x7F)
            return greeting;

    greeting.kind = XGreeting::needsPassword;
    greeting.random = random;
    return greeting;
}

bool XPJLinkAuthentication::XisPasswordRefusal (const void* bytes, int length)
{
    return xPJLinkLine (bytes, length) == "PJLINK ERRA";
}

juce::String XPJLinkAuthentication::XcommandPrefix (const juce::String& random, const juce::String& password)
{
    const auto text = random + password;
    return juce::MD5 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
}
