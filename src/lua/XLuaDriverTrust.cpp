#include "XLuaDriverTrust.h"

#include <base/settings/XSystemSetting.h>

#include <juce_cryptography/juce_cryptography.h>

juce::CriticalSection XLuaDriverTrust::C_lock;

juce::String XLuaDriverTrust::XgetDigest (const juce::String& script)
{
    return juce::SHA256 (script.toRawUTF8(), script.getNumBytesAsUTF8()).toHexString();
}

bool XLuaDriverTrust::XisAllowed (const juce::String& script)
{
    const auto digest = XgetDigest (script);
    const juce::ScopedLock sl (C_lock);
    const auto& settings = XSystemSetting::XgetSettings();
    return settings.allowAllLuaDriverScripts || settings.allowedLuaDriverScripts.contains (digest);
}

void XLuaDriverTrust::XallowScript (const juce::String& script)
{
    const auto digest = XgetDigest (script);

    {
        const juce::ScopedLock sl (C_lock);
        auto& settings = XSystemSetting::XgetSettings();

        if (settings.allowedLuaDriverScripts.contains (digest))
            return;

        settings.allowedLuaDriverScripts.add (digest);
        settings.settingsChanged = true;
    }

    XSystemSetting::XgetSettings().XsaveSystemXML();
}
