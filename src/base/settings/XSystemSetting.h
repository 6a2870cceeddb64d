#pragma once

#include <base/core/KavrelTypes.h>
#include "XDSPDesignInfo.h"
#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/utilities/XNewestJobThread.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

class XDeviceID;
class XLookAndFeelFactory;

namespace juce { class LookAndFeel; }

//==============================================================================
/**
    The application's settings and the run-time facts the whole program shares.

    There is exactly one object, C_Singleton; its members are public and read
    and assigned directly. Before any use a caller applies the access rule:

    @code
    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();
    @endcode

    Members with a key in the settings file ("Settings.xml") survive from one
    run to the next; the others live for the run only.

    Threads: filled on the message thread during start-up before any service
    thread exists; afterwards the message thread assigns members and service
    threads read a few of them. Saves are serialised by one lock, so the version
    checker and download threads may save too.
*/
class XSystemSetting
{
public:
    XSystemSetting();
    ~XSystemSetting();

    XSystemSetting (const XSystemSetting&) = delete;
    XSystemSetting& operator= (const XSystemSetting&) = delete;

    //==============================================================================
    /** Makes the singleton ready: sets C_classInitialized first, then gives every
        member it names its initial value. Runs once per process in practice. */
    static void XsingletonInitialization();

    /** C_Singleton after the access rule above. */
    static XSystemSetting& XgetSettings()
    {
        if (! C_classInitialized)
            XsingletonInitialization();

        return C_Singleton;
    }

    //==============================================================================
    /** Writes "Settings.xml" through "temp_Settings.xml", moved onto the target
        only after a complete write. Clears settingsChanged on success. A failure
        is logged, the previous file stays and false is returned. */
    bool XsaveSystemXML();

    /** The same save without waiting for the disk: the settings are taken as
        they are now, and "Settings.xml" is written from a thread of the
        settings' own at once, replacing the file as XsaveSystemXML does;
        settingsChanged is cleared as they are taken. A save of either kind
        asked for later supersedes this one; a failure is logged. Message
        thread: for saves inside a user's action, where a slow disk would
        freeze the window. */
    void XsaveSystemXMLInBackground();

    /** Returns once no background save waits or runs. Shut-down and tests. */
    void XwaitForBackgroundSave();

    /** Writes every attribute of the key table to the stream, in key order.
        False at the first failed write; nothing after it is written. */
    bool XupdateSystemSettingXMLAttribute (juce::OutputStream* stream);

    /** Reads every key of the table from a SYSTEM_SETTINGS element into
        C_Singleton; missing keys take their "missing" values. Out-of-range
        language and region values fall back to their defaults and are logged. */
    static void XloadSystemSettingXMLAttribute (juce::XmlElement* element);

    /** Reads "Settings.xml" from the data folder: finds the SYSTEM_SETTINGS child
        of its root (letter case ignored) and loads it. A missing, unparsable or
        element-less file leaves the settings as they are; the last two are
        logged. Returns true when the element was read. */
    bool XloadSystemXML();

    //==============================================================================
    /** Prepares the data folder at start-up: fixes dataFolder as the per-user
        application-support folder + "/" + applicationName, creates it and its
        cache folders, reads "Settings.xml", creates the look and feel, applies
        the language and loads the two cached download lists. Returns true when
        the data folder did not exist before (the first run). */
    bool XinitializeApplication (const char* applicationName, const char* productName,
                                 bool webBrowserEnabled, bool nativeControlStringEnabled);

    /** Takes ownership of device and makes it the system device: loads it from
        "SystemDevice.xml" (or the embedded default), then gives it the address,
        the hardware address (and the id formed from it) and the application
        version, and saves the settings. */
    void XinitializeSystemDevice (XDeviceID* device, const juce::String& macText,
                                  const juce::String& ipText, const juce::StringArray& addresses);

    /** Writes "SystemDevice.xml" through "temp_SystemDevice.xml", readable by the
        user only since it holds device passwords. False, and logged, on failure;
        the previous file then stays. */
    bool XsaveSystemDeviceXML();

    //==============================================================================
    /** Puts path at the front of the ten recent projects, then saves in the
        background (XsaveSystemXMLInBackground): opening and saving projects
        put their file here. */
    void XupdateRecentProjectList (const juce::String& path);

    /** Removes every occurrence of id from the installed Lua drivers, then saves. */
    void XremoveLocallyInstalledLuaDriverID (unsigned int id);

    //==============================================================================
    /** The per-user application-support folder in which the data folder lies:
        JUCE's userApplicationDataDirectory, or C_applicationSupportOverride when
        that is set (tests point it at a temporary folder). */
    static juce::File XgetApplicationSupportFolder();

    /** The data folder's child of the given name. */
    juce::File XgetDataFile (const juce::String& name) const;

    //==============================================================================
    static XSystemSetting C_Singleton;
    static bool C_classInitialized;
    static juce::File C_applicationSupportOverride;

    /** Called by XsingletonInitialization with the language, so the localised
        text tables follow it; installed by the text tables. */
    static void (*C_textLanguageHook) (int language);

    /** Creates and styles the look and feel at start-up; installed by the GUI
        toolkit. Not owned. */
    static XLookAndFeelFactory* C_lookAndFeelFactory;

    static const juce::String C_firmwareCacheFolder;    ///< "FirmwareCache"
    static const juce::String C_designTemplateFolder;   ///< "DSPDesignTemplate"
    static const juce::String C_luaDriverCacheFolder;   ///< "LuaDriverCache"
    static const juce::String C_systemDeviceFileName;   ///< "SystemDevice.xml"

    static const juce::String C_languageName[XLANGUAGE_COUNT];
    static const juce::String C_regionName[XREGION_COUNT];
    static const juce::String C_samplingRateName[3];
    static const juce::String C_bluetoothProfileName[3];
    static const juce::String C_bluetoothConnectModeName[2];
    static const juce::String C_usbConnectionTypeName[3];
    static const juce::StringArray C_defaultFontArray;
    static const juce::String C_swReleaseNote;

    static const juce::String C_settingsFileName;       ///< "Settings.xml"
    static const juce::String C_settingsTag;            ///< "SYSTEM_SETTINGS"

    //==============================================================================
    std::unique_ptr<XDeviceID> systemDevice;   ///< the computer's own identity
    bool webBrowserEnabled = false;
    bool settingsChanged = false;
    bool superUser = false;
    bool factoryMode = false;
    bool offlineMode = false;
    bool displayStartup = false;
    bool advanceManagement = false;
    bool skipDante = false;
    bool logToFile = false;
    bool logDSPDebug = false;
    bool nativeControlStringEnabled = false;
    int language = 0;                          ///< 0 to 6, index of C_languageName
    int region = 0;                            ///< 0 to 7, index of C_regionName
    juce::String dataFolder;                   ///< absolute, no trailing separator
    juce::String applicationName;
    juce::String productName;
    juce::String applicationVersion;
    juce::String lastUsedIP;
    juce::String lastUsedMAC;
    int lastControlWidth = 0;
    int lastControlHeight = 0;
    int eulaVersion = 0;
    juce::String recentProjects[10];           ///< most recent first; free slots empty
    juce::String ostrevinBrandTreeState;
    juce::String ostrevinTypeTreeState;
    juce::String dspTreeState;
    juce::String ctlTreeState;
    juce::String controlTreeState;
    juce::StringArray localAddressList;
    bool advanceProperty = false;
    int editingSimplifyCount = 0;
    int offlineTolerance = 0;                  ///< seconds a device may stay silent
    bool fullParamRead = false;
    int dspPeriodicRead = 0;
    int thirdPartyPeriodicRead = 0;            ///< seconds between polling passes
    int proxyProcessorLimit = 32;              ///< most "Proxy_Processor" threads at once; more commands queue
    juce::String selectedFont[XLANGUAGE_COUNT];
    int fontSize[XLANGUAGE_COUNT] = {};
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    std::unique_ptr<juce::LookAndFeel> glivenLookAndFeel;
    std::unique_ptr<juce::LookAndFeel> glivenSmallLabelLookAndFeel;
    std::unique_ptr<juce::LookAndFeel> glivenMediumLabelLookAndFeel;
    std::unique_ptr<juce::LookAndFeel> glivenLargeLabelLookAndFeel;
    bool displayNewVersionMessage = false;
    juce::String lastDetectedSoftwareVersion;
    juce::String lastDetectedHelpVersion[XLANGUAGE_COUNT];
    bool newHelpAvailable = false;
    juce::String newHelpVersion;
    juce::String luaDriverListVersion;
    XDeviceFirmwareInfo firmwareInfo;
    juce::String firmwareListVersion;
    XDSPDesignInfo designInfo;
    juce::String designListVersion;
    juce::Array<unsigned int> installedLuaDrivers;
    /** Hosts whose HTTPS servers are used without checking their certificate
        or host name (devices with self-signed certificates); compared with a
        URL's host, ignoring case. Read by HTTP request threads. */
    juce::StringArray tlsExceptionHosts;
    juce::File lastBrowseFolder;

    /** The limits of each Lua driver: memory its state may hold, CPU time one
        callback may take, the longest XSleep, and the largest URL or HTTP
        reply it reads. Saved only when they differ from these defaults. */
    int luaDriverMemoryLimitMB = C_defaultLuaDriverMemoryLimitMB;
    int luaDriverCPULimitMs = C_defaultLuaDriverCPULimitMs;
    int luaDriverSleepLimitMs = C_defaultLuaDriverSleepLimitMs;
    int luaDriverReplyLimitMB = C_defaultLuaDriverReplyLimitMB;

    /** SHA-256 digests (lower-case hex) of the Lua driver scripts the user
        allowed to run, and those written in this installation's editor. Read
        and changed through XLuaDriverTrust, under its lock. */
    juce::StringArray allowedLuaDriverScripts;

    /** Lets every Lua driver script run without being allowed first. Never
        saved: tests set it. */
    bool allowAllLuaDriverScripts = false;

    static constexpr int C_defaultLuaDriverMemoryLimitMB = 64;
    static constexpr int C_defaultLuaDriverCPULimitMs = 2000;
    static constexpr int C_defaultLuaDriverSleepLimitMs = 10000;
    static constexpr int C_defaultLuaDriverReplyLimitMB = 16;

private:
    /** The settings element with every saved attribute. */
    bool xwriteSettingsElement (juce::OutputStream& out);

    /** Replaces "Settings.xml" with body framed; false, logged, on failure.
        Under saveLock. */
    bool xreplaceSettingsFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& body);

    juce::CriticalSection saveLock;

    /** Numbers the saves in the order their settings were taken; a save
        writes only when no later-numbered one has written yet. */
    std::atomic<juce::uint64> savesTaken { 0 };
    juce::uint64 savedNumber = 0;       ///< under saveLock: the number last written

    // Last, so that it is the first to go and its thread ends while the rest
    // is still there.
    XNewestJobThread backgroundSaves { "Settings Save" };
};
