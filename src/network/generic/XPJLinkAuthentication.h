#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The bytes of a PJLink (class 1) projector's authentication, as pure
    functions: the greeting a projector sends on each connection, the digest
    that prefixes every command when it asks for a password, and the answer
    it gives to a wrong one. No socket, thread or model object in reach.

    @code
    const auto greeting = XPJLinkAuthentication::XreadGreeting (frame, length);

    if (greeting.kind == XPJLinkAuthentication::XGreeting::needsPassword)
        prefix = XPJLinkAuthentication::XcommandPrefix (greeting.random, password);
    @endcode
*/
struct XPJLinkAuthentication
{
    /** What a projector's first line says. */
    struct XGreeting
    {
        enum Kind
        {
            notGreeting,        ///< not a greeting at all (nothing is assumed)
            open,               ///< "PJLINK 0": commands go without a prefix
            needsPassword       ///< "PJLINK 1 <random>": commands carry the digest
        };

        Kind kind = notGreeting;
        juce::String random;    ///< the projector's random text, for needsPassword
    };

    /** Reads a greeting line, with or without its CR. The random text is 1 to
        C_maximumRandomLength printable ASCII characters; anything else is no
        greeting. */
    static XGreeting XreadGreeting (const void* bytes, int length);

    /** True for "PJLINK ERRA" (with or without its CR): the projector refused
        the digest, so the password is wrong or missing. */
    static bool XisPasswordRefusal (const void* bytes, int length);

    /** The 32 lower-case hex digits of the MD5 digest of random followed by
        password (their UTF-8 bytes): what prefixes every command. */
    static juce::String XcommandPrefix (const juce::String& random, const juce::String& password);

    static constexpr int C_maximumRandomLength = 32;
};
