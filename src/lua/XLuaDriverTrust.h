#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Which Lua driver scripts may run on this computer. A script written in
    this installation's editor may; one that came with a project, a library or
    a download runs only once the user has allowed its text. The SHA-256
    digest of each allowed text is kept in the settings
    (XSystemSetting::allowedLuaDriverScripts), so a text is asked about once.

    Any thread: the driver threads ask, the message thread allows.
*/
class XLuaDriverTrust
{
public:
    /** The SHA-256 digest of the script's UTF-8 bytes, lower-case hex. */
    static juce::String XgetDigest (const juce::String& script);

    /** True when the script may run: its digest is allowed, or the settings
        allow every script. */
    static bool XisAllowed (const juce::String& script);

    /** Allows the script from now on and saves the settings when that is new.
        The editor calls it for the texts it writes. */
    static void XallowScript (const juce::String& script);

private:
    static juce::CriticalSection C_lock;
};
