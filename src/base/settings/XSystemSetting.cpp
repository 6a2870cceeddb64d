#include "XSystemSetting.h"

#include <base/identities/XDeviceID.h>

#include <juce_gui_basics/juce_gui_basics.h>

XSystemSetting XSystemSetting::C_Singleton;
bool XSystemSetting::C_classInitialized = false;
juce::File XSystemSetting::C_applicationSupportOverride;
void (*XSystemSetting::C_textLanguageHook) (int) = nullptr;

XSystemSetting::XSystemSetting() = default;
XSystemSetting::~XSystemSetting() = default;

void XSystemSetting::XsingletonInitialization()
{
    C_classInitialized = true;

    auto& s = C_Singleton;

    s.systemDevice.reset();

    s.superUser = false;
    s.factoryMode = false;
    s.offlineMode = false;
    s.displayStartup = true;
    s.language = 0;
    s.advanceManagement = false;
    s.skipDante = false;
    s.logToFile = false;
    s.logDSPDebug = false;
    s.displayNewVersionMessage = true;

    s.lastDetectedSoftwareVersion.clear();
    s.luaDriverListVersion.clear();
    s.firmwareListVersion.clear();
    s.designListVersion.clear();

    for (auto& v : s.lastDetectedHelpVersion)
        v.clear();

    s.newHelpAvailable = false;
    s.newHelpVersion.clear();

    s.editingSimplifyCount = 0;
    s.offlineTolerance = 3;
    s.eulaVersion = 0;
    s.dspPeriodicRead = 0;
    s.thirdPartyPeriodicRead = 5;
    s.proxyProcessorLimit = 32;
    s.fullParamRead = true;
    s.region = 1;
    s.applicationVersion = "4.9.0.1";

    for (int i = 0; i < XLANGUAGE_COUNT; ++i)
    {
        s.selectedFont[i].clear();
        s.fontSize[i] = 1;
    }

    if (C_textLanguageHook != nullptr)
        C_textLanguageHook (s.language);

    for (auto& p : s.recentProjects)
        p.clear();

    s.advanceProperty = false;
    s.ostrevinBrandTreeState.clear();
    s.ostrevinTypeTreeState.clear();
    s.dspTreeState.clear();
    s.ctlTreeState.clear();
    s.controlTreeState.clear();
    s.tlsExceptionHosts.clear();
    s.luaDriverMemoryLimitMB = C_defaultLuaDriverMemoryLimitMB;
    s.luaDriverCPULimitMs = C_defaultLuaDriverCPULimitMs;
    s.luaDriverSleepLimitMs = C_defaultLuaDriverSleepLimitMs;
    s.luaDriverReplyLimitMB = C_defaultLuaDriverReplyLimitMB;
    s.allowedLuaDriverScripts.clear();
    s.allowAllLuaDriverScripts = false;

    s.lastBrowseFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File XSystemSetting::XgetApplicationSupportFolder()
{
    if (C_applicationSupportOverride != juce::File())
        return C_applicationSupportOverride;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File XSystemSetting::XgetDataFile (const juce::String& name) const
{
    return juce::File (dataFolder + "/" + name);
}

//==============================================================================
void XSystemSetting::XupdateRecentProjectList (const juce::String& path)
{
    auto carried = path;

    for (auto& slot : recentProjects)
    {
        if (slot == path)
        {
            slot = carried;
            break;
        }

        std::swap (slot, carried);
    }

    settingsChanged = true;
    XsaveSystemXMLInBackground();
}

void XSystemSetting::XremoveLocallyInstalledLuaDriverID (unsigned int id)
{
    installedLuaDrivers.removeAllInstancesOf (id);

    settingsChanged = true;
    XsaveSystemXML();
}
