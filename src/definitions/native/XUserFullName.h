#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The full name of the account the application runs under, as the system's
    user database holds it (the first comma-separated field of the GECOS
    entry), or the login name when the entry carries none; empty when neither
    can be found. Used as the author of new user-made drivers.

    Deliberately reads no environment variable: a variable is whatever the
    launching shell says, not who the account is.
*/
juce::String XgetUserFullName();
