// What a PJLink projector says first on each connection ("PJLINK 0",
// "PJLINK 1 <random>") and what it answers to a wrong password
// ("PJLINK ERRA"), read before any command is sent.
//
// Input: the received line as it is.

#include "XFuzzTarget.h"

#include <network/generic/XPJLinkAuthentication.h>

KAVREL_FUZZ_TARGET (PJLinkGreeting)
{
    XFuzzScope scope;

    const auto greeting = XPJLinkAuthentication::XreadGreeting (data, (int) size);
    const bool refusal = XPJLinkAuthentication::XisPasswordRefusal (data, (int) size);

    XfuzzCheck (! (refusal && greeting.kind != XPJLinkAuthentication::XGreeting::notGreeting), "a refusal read as a greeting");
    XfuzzCheck ((greeting.kind == XPJLinkAuthentication::XGreeting::needsPassword) == greeting.random.isNotEmpty(),
                "a random text without the greeting that asks for it");
    XfuzzCheck (greeting.random.length() <= XPJLinkAuthentication::C_maximumRandomLength, "a random text longer than allowed");

    if (greeting.kind == XPJLinkAuthentication::XGreeting::needsPassword)
        XfuzzCheck (XPJLinkAuthentication::XcommandPrefix (greeting.random, "p").length() == 32, "a digest that is not 32 digits");

    return 0;
}
