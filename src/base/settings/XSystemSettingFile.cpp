/*
 * Keeps the settings as attributes of a single element in Settings.xml and reads them back. Writer
 * and reader form a pair: a value left out when it equals its default relies on the reader
 * supplying that same default. XsaveSystemXML writes the file before it returns, while
 * XsaveSystemXMLInBackground takes the settings as bytes in memory and leaves the disk to a job.
 * Both go through the same element and file writers under saveLock, and a running number keeps an
 * older background save from replacing a newer one.
 */
#include "XSystemSetting.h"
#include "XControlWindowPlaces.h"
#include "XSerialPortFolderSetting.h"

#include <base/core/XLogger.h>
#include <base/native/XProcessEndWatch.h>
#include <base/utilities/XUtility.h>
#include "XXMLReader.h"
#include "XXMLUtility.h"

#include <cstdlib>

// XinitializeApplication also takes the absence of this file as the sign of a first run.
const juce::String XSystemSetting::C_settingsFileName ("Settings.xml");
const juce::String XSystemSetting::C_settingsTag ("SYSTEM_SETTINGS");

namespace
{
    // The keys of "Settings.xml", in the order they are written. Some are
    // misspelt; stored files rely on the spelling.
    const juce::String keyLanguage ("LANGUAGE");
    const juce::String keyRegion ("REGION");
    const juce::String keySuperUser ("SUPER_USER");
    const juce::String keyFactoryMode ("FACTORY_MODE");
    const juce::String keyDisplayStartup ("DISPLAY_STARTUP");
    const juce::String keySkipDante ("SKIP_DANTE");
    const juce::String keyLogToFile ("LOG_TO_FILE");
    const juce::String keyLogDSPDebug ("LOG_DSP_DEBUG");
    const juce::String keyLastUsedIP ("LAST_USED_IP");
    const juce::String keyLastUsedMAC ("LAST_USED_MAC");
    const juce::String keyLastControlWidth ("LAST_CONTROL_WIDTH");
    const juce::String keyLastControlHeight ("LAST_CONTROL_HEIGTH");
    const juce::String keyEulaVersion ("EULA_VERSIOIN");
    const juce::String keyEditingSimplifyCount ("CONSOLE_EDITING_SIMPLIFY_COUNT");
    const juce::String keyOfflineTolerance ("OFFLINE_TORANCE");
    const juce::String keyFullParamRead ("FULL_PARAM_READ");
    const juce::String keyDSPPeriodicRead ("DSP_PERIODIC_READ");
    const juce::String keyThirdPartyPeriodicRead ("DSP_3RD_PARTY_PERIODIC_READ");
    const juce::String keyProxyProcessorLimit ("PROXY_PROCESSOR_LIMIT");
    // The keys ending in an underscore are prefixes: a language or slot number is appended, giving
    // SELECTED_FONT_0 or RECENT_9.
    const juce::String keySelectedFont ("SELECTED_FONT_");
    const juce::String keyFontSize ("FONT_SIZE_");
    const juce::String keyRecent ("RECENT_");
    const juce::String keyDisplayNewVersion ("DISPLAY_NEW_VERSION_MSG");
    const juce::String keyLastSoftwareVersion ("LAST_DETECTED_SW_VERSION");
    const juce::String keyLastHelpVersion ("LAST_DETECTED_HELP_VERSION_");
    const juce::String keyInstalledDrivers ("INSTALLED_DRIVERS");
    const juce::String keyAdvanceProperty ("ADVANCE_PROPERTY");
    const juce::String keyBrandTree ("SYSTEM_OSTREVIN_BRAND_TREE");
    const juce::String keyTypeTree ("SYSTEM_OSTREVIN_TYPE_TREE");
    const juce::String keyDSPTree ("DSP_TREE");
    const juce::String keyControlTree ("CONTROL_TREE");
    const juce::String keyCTLTree ("CTL_TREE");
    const juce::String keyTLSExceptionHosts ("TLS_EXCEPTION_HOSTS");
    const juce::String keyLuaDriverMemoryLimit ("LUA_DRIVER_MEMORY_LIMIT_MB");
    const juce::String keyLuaDriverCPULimit ("LUA_DRIVER_CPU_LIMIT_MS");
    const juce::String keyLuaDriverSleepLimit ("LUA_DRIVER_SLEEP_LIMIT_MS");
    const juce::String keyLuaDriverReplyLimit ("LUA_DRIVER_REPLY_LIMIT_MB");
    const juce::String keyAllowedLuaDriverScripts ("ALLOWED_LUA_DRIVER_SCRIPTS");

    // Writer and reader both loop to this count, so recentProjects needs at least this many
    // entries; the keys run from RECENT_0 to RECENT_9.
    constexpr int numRecentProjects = 10;

    /** Writes attributes one call each and stops at the first failed write. */
    struct AttributeWriter
    {
        // Not owned; it must outlive the writer.
        juce::OutputStream* stream;
        // Once false it stays false and later calls write nothing, so the caller checks it a
        // single time at the end.
        bool ok = true;

        void text (const juce::String& key, const juce::String& value)
        {
            if (ok)
                ok = XXMLUtility::XappendText (stream, XXMLUtility::XattributeText (key, value));
        }

        // Leaving out an empty text loses nothing, since the reader returns empty text for a
        // missing key.
        void textIfNotEmpty (const juce::String& key, const juce::String& value)  { if (value.isNotEmpty()) text (key, value); }
        void integer (const juce::String& key, int value)                         { text (key, juce::String (value)); }
        // Fits only settings whose reader takes 0 for a missing key.
        void integerIfNotZero (const juce::String& key, int value)                { if (value != 0) integer (key, value); }
        // The reader must be given the same usual value, or an omitted setting comes back as a
        // different number.
        void integerIfNot (const juce::String& key, int value, int usual)         { if (value != usual) integer (key, value); }
        // False is stored as no attribute at all, so a setting written this way cannot default to
        // true when its key is missing.
        void boolean (const juce::String& key, bool value)                        { if (value) text (key, XXMLUtility::C_strue); }
    };

    /** Reads attributes by exact name; a missing key gives the caller's value. */
    struct AttributeReader
    {
        // A reference, so the reader must not outlive the parsed element.
        const juce::XmlElement& element;

        int integer (const juce::String& key, int missing) const
        {
            // Only an absent key gives the caller's value; an attribute that is present but empty
            // still goes through the number conversion.
            return element.hasAttribute (key) ? XUtility::XatoiText (element.getStringAttribute (key)) : missing;
        }

        /** A limit: a value below 1 is no limit anyone meant, so it falls
            back to the default, logged. */
        int limit (const juce::String& key, int usual) const
        {
            // A missing key yields usual itself and so passes without a warning, provided the
            // default is at least 1.
            const int value = integer (key, usual);

            if (value >= 1)
                return value;

            XLogger::Xlog (XLOG_WARNING, "XSystemSetting::XloadSystemSettingXMLAttribute: " + key + " "
                                            + juce::String (value) + " is not a limit, using " + juce::String (usual));
            return usual;
        }

        bool boolean (const juce::String& key) const
        {
            // The comparison is exact: anything but the text that the writer uses, other capitals
            // included, reads as false.
            return element.getStringAttribute (key) == XXMLUtility::C_strue;
        }

        juce::String text (const juce::String& key) const
        {
            return element.getStringAttribute (key);
        }
    };

    // Writes the IDs in decimal with one space between them, the form splitIDs reads: 7 and
    // 4294967295 become "7 4294967295".
    juce::String joinIDs (const juce::Array<unsigned int>& ids)
    {
        juce::String text;

        for (int i = 0; i < ids.size(); ++i)
            text << (i > 0 ? " " : "") << juce::String (ids[i]);

        return text;
    }

    // The inverse of joinIDs. A piece "-1" wraps to 4294967295 in the cast, is saved as that
    // number and then reads back unchanged.
    juce::Array<unsigned int> splitIDs (const juce::String& text)
    {
        juce::Array<unsigned int> ids;

        // Matches the writer, which leaves the key out when no driver is installed.
        if (text.isEmpty())
            return ids;

        // Every piece counts, an empty one between two separators too.
        juce::StringArray pieces;
        // Keeps empty pieces: "5  9" with two spaces gives three entries, not two.
        pieces.addTokens (text, " \t\r\n", {});

        // Read over the whole unsigned range: an int reader saturated at
        // 2147483647 the id it had itself written from a negative piece, so
        // a saved file read back as other settings.
        for (auto& piece : pieces)
            ids.add ((unsigned int) XUtility::XparseInteger64 (piece));

        return ids;
    }

    /** A value outside the table it indexes falls back to its default; every
        user indexes a fixed table with it. */
    int checkedIndex (int value, int count, int fallback, const char* what)
    {
        // With a count of 8, the values 0 to 7 pass, while -1 and 8 are logged and replaced.
        if (value >= 0 && value < count)
            return value;

        XLogger::Xlog (XLOG_WARNING, juce::String ("XSystemSetting::XloadSystemSettingXMLAttribute: ")
                                        + what + " " + juce::String (value) + " is out of range, using "
                                        + juce::String (fallback));
        return fallback;
    }
}

//==============================================================================
bool XSystemSetting::XupdateSystemSettingXMLAttribute (juce::OutputStream* stream)
{
    // Every attribute goes through this one writer, so the first failed write silences the rest
    // and decides the result returned at the end.
    AttributeWriter w { stream };

    w.integer (keyLanguage, language);
    w.integer (keyRegion, region);
    w.boolean (keySuperUser, superUser);
    w.boolean (keyFactoryMode, factoryMode);
    w.boolean (keyDisplayStartup, displayStartup);
    w.boolean (keySkipDante, skipDante);
    w.boolean (keyLogToFile, logToFile);
    w.boolean (keyLogDSPDebug, logDSPDebug);
    w.text (keyLastUsedIP, lastUsedIP);
    w.text (keyLastUsedMAC, lastUsedMAC);
    w.integerIfNotZero (keyLastControlWidth, lastControlWidth);
    w.integerIfNotZero (keyLastControlHeight, lastControlHeight);
    w.integerIfNotZero (keyEulaVersion, eulaVersion);
    w.integer (keyEditingSimplifyCount, editingSimplifyCount);
    w.integer (keyOfflineTolerance, offlineTolerance);
    w.boolean (keyFullParamRead, fullParamRead);
    w.integer (keyDSPPeriodicRead, dspPeriodicRead);
    w.integer (keyThirdPartyPeriodicRead, thirdPartyPeriodicRead);
    // Written only when changed, so that files of earlier versions keep their shape.
    if (proxyProcessorLimit != 32)
        w.integer (keyProxyProcessorLimit, proxyProcessorLimit);

    // The size is stored only beside a font name; for a language without a chosen font it reads
    // back as 1.
    for (int n = 0; n < XLANGUAGE_COUNT; ++n)
    {
        if (selectedFont[n].isNotEmpty())
        {
            w.text (keySelectedFont + juce::String (n), selectedFont[n]);
            w.integer (keyFontSize + juce::String (n), fontSize[n]);
        }
    }

    for (int n = 0; n < numRecentProjects; ++n)
        w.textIfNotEmpty (keyRecent + juce::String (n), recentProjects[n]);

    w.boolean (keyDisplayNewVersion, displayNewVersionMessage);
    w.text (keyLastSoftwareVersion, lastDetectedSoftwareVersion);

    // Unlike the recent projects, these are written even when empty, one for each language.
    for (int n = 0; n < XLANGUAGE_COUNT; ++n)
        w.text (keyLastHelpVersion + juce::String (n), lastDetectedHelpVersion[n]);

    if (! installedLuaDrivers.isEmpty())
        w.text (keyInstalledDrivers, joinIDs (installedLuaDrivers));

    w.boolean (keyAdvanceProperty, advanceProperty);
    w.textIfNotEmpty (keyBrandTree, ostrevinBrandTreeState);
    w.textIfNotEmpty (keyTypeTree, ostrevinTypeTreeState);
    w.textIfNotEmpty (keyDSPTree, dspTreeState);
    w.textIfNotEmpty (keyControlTree, controlTreeState);
    w.textIfNotEmpty (keyCTLTree, ctlTreeState);
    // A space separates the hosts, so an entry that contained white space would come back as two.
    // The allowed scripts below follow the same rule.
    w.textIfNotEmpty (keyTLSExceptionHosts, tlsExceptionHosts.joinIntoString (" "));
    // A limit equal to its default is left out, so a file without the key follows the default if
    // that constant is ever changed.
    w.integerIfNot (keyLuaDriverMemoryLimit, luaDriverMemoryLimitMB, C_defaultLuaDriverMemoryLimitMB);
    w.integerIfNot (keyLuaDriverCPULimit, luaDriverCPULimitMs, C_defaultLuaDriverCPULimitMs);
    w.integerIfNot (keyLuaDriverSleepLimit, luaDriverSleepLimitMs, C_defaultLuaDriverSleepLimitMs);
    w.integerIfNot (keyLuaDriverReplyLimit, luaDriverReplyLimitMB, C_defaultLuaDriverReplyLimitMB);
    w.textIfNotEmpty (keyAllowedLuaDriverScripts, allowedLuaDriverScripts.joinIntoString (" "));
    // The last two texts are held by their own classes rather than by this object; here they only
    // share the file.
    w.textIfNotEmpty (XSerialPortFolderSetting::C_key, XSerialPortFolderSetting::XgetText());
    w.textIfNotEmpty (XControlWindowPlaces::C_key, XControlWindowPlaces::XgetText());

    return w.ok;
}

void XSystemSetting::XloadSystemSettingXMLAttribute (juce::XmlElement* element)
{
    // Without an element nothing is touched and the current settings stay.
    if (element == nullptr)
        return;

    // The values go into the singleton. Each setting below is assigned even when its key is
    // missing, so nothing from before the load survives in it.
    auto& s = C_Singleton;
    const AttributeReader r { *element };

    s.language = checkedIndex (r.integer (keyLanguage, 0), XLANGUAGE_COUNT, 0, "LANGUAGE");
    // A missing key reads as 0, while a number outside the table becomes 1, so the two cases end
    // in different regions.
    s.region = checkedIndex (r.integer (keyRegion, 0), XREGION_COUNT, 1, "REGION");
    s.superUser = r.boolean (keySuperUser);
    s.factoryMode = r.boolean (keyFactoryMode);
    s.displayStartup = r.boolean (keyDisplayStartup);
    s.skipDante = r.boolean (keySkipDante);
    s.logToFile = r.boolean (keyLogToFile);
    s.logDSPDebug = r.boolean (keyLogDSPDebug);
    s.lastUsedIP = r.text (keyLastUsedIP);
    s.lastUsedMAC = r.text (keyLastUsedMAC);
    s.lastControlWidth = r.integer (keyLastControlWidth, 0);
    s.lastControlHeight = r.integer (keyLastControlHeight, 0);
    s.eulaVersion = r.integer (keyEulaVersion, 0);
    s.editingSimplifyCount = r.integer (keyEditingSimplifyCount, 0);
    // The writer stores this one whatever its value, so the 3 applies only to files that lack the
    // key.
    s.offlineTolerance = r.integer (keyOfflineTolerance, 3);
    s.fullParamRead = r.boolean (keyFullParamRead);
    s.dspPeriodicRead = r.integer (keyDSPPeriodicRead, 0);
    s.thirdPartyPeriodicRead = r.integer (keyThirdPartyPeriodicRead, 5);
    // Must equal the 32 the writer tests for: it omits the key at that value, and another number
    // here would change the setting on the next load.
    s.proxyProcessorLimit = r.integer (keyProxyProcessorLimit, 32);

    for (int n = 0; n < XLANGUAGE_COUNT; ++n)
    {
        s.fontSize[n] = r.integer (keyFontSize + juce::String (n), 1);
        s.selectedFont[n] = r.text (keySelectedFont + juce::String (n));
    }

    for (int n = 0; n < XLANGUAGE_COUNT; ++n)
        s.lastDetectedHelpVersion[n] = r.text (keyLastHelpVersion + juce::String (n));

    for (int n = 0; n < numRecentProjects; ++n)
        s.recentProjects[n] = r.text (keyRecent + juce::String (n));

    s.displayNewVersionMessage = r.boolean (keyDisplayNewVersion);
    s.lastDetectedSoftwareVersion = r.text (keyLastSoftwareVersion);
    s.installedLuaDrivers = splitIDs (r.text (keyInstalledDrivers));
    s.advanceProperty = r.boolean (keyAdvanceProperty);
    s.ostrevinBrandTreeState = r.text (keyBrandTree);
    s.ostrevinTypeTreeState = r.text (keyTypeTree);
    s.dspTreeState = r.text (keyDSPTree);
    s.controlTreeState = r.text (keyControlTree);
    s.ctlTreeState = r.text (keyCTLTree);
    s.tlsExceptionHosts = juce::StringArray::fromTokens (r.text (keyTLSExceptionHosts), " \t\r\n", {});
    // Two spaces in a row would otherwise leave an empty host in the list; the driver IDs, by
    // contrast, keep such pieces.
    s.tlsExceptionHosts.removeEmptyStrings();
    // A limit of 0 or below never reaches the members; each of the four falls back to its own
    // default.
    s.luaDriverMemoryLimitMB = r.limit (keyLuaDriverMemoryLimit, C_defaultLuaDriverMemoryLimitMB);
    s.luaDriverCPULimitMs = r.limit (keyLuaDriverCPULimit, C_defaultLuaDriverCPULimitMs);
    s.luaDriverSleepLimitMs = r.limit (keyLuaDriverSleepLimit, C_defaultLuaDriverSleepLimitMs);
    s.luaDriverReplyLimitMB = r.limit (keyLuaDriverReplyLimit, C_defaultLuaDriverReplyLimitMB);
    s.allowedLuaDriverScripts = juce::StringArray::fromTokens (r.text (keyAllowedLuaDriverScripts), " \t\r\n", {});
    s.allowedLuaDriverScripts.removeEmptyStrings();
    // Passed on even when the key is missing, so these classes then receive an empty text.
    XSerialPortFolderSetting::XsetText (r.text (XSerialPortFolderSetting::C_key));
    XControlWindowPlaces::XsetText (r.text (XControlWindowPlaces::C_key));
}

//==============================================================================
bool XSystemSetting::xwriteSettingsElement (juce::OutputStream& out)
{
    // Both kinds of save build the element here, so they produce the same content. The result is
    // false as soon as one attribute could not be written.
    return XXMLUtility::XwriteElement (out, C_settingsTag, [this] (juce::OutputStream& o)
                                       { return XupdateSystemSettingXMLAttribute (&o); });
}

// Both callers hold saveLock while they are in here, which keeps two writes from overlapping. The
// body supplies what goes inside the frame, and a failure is logged here, so the callers only have
// to stop.
bool XSystemSetting::xreplaceSettingsFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& body)
{
    // The last argument is false here, whereas the system device file, which holds passwords,
    // passes true.
    const auto result = XXMLUtility::XwriteFramedFile (target, XML_TYPE_PROJECT, body, false);

    if (result.failed())
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XsaveSystemXML: " + result.getErrorMessage());
        return false;
    }

    return true;
}

bool XSystemSetting::XsaveSystemXML()
{
    if (! C_classInitialized)
        XsingletonInitialization();

    // One temporary file serves every save, so saves from the message thread,
    // the download threads and the background must not overlap.
    const juce::ScopedLock sl (saveLock);
    // Lives until the method returns, on the failing paths too, and is released before the lock
    // because it was made after it.
    const XProcessEndWatch::Token owed;

    if (dataFolder.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XsaveSystemXML: No data folder");
        return false;
    }

    // Numbers order the saves by when their settings were taken. If a background save took 4 and
    // this one takes 5 and writes first, the job later finds 4 below savedNumber 5 and leaves the
    // file alone.
    const auto number = ++savesTaken;

    if (! xreplaceSettingsFile (XgetDataFile (C_settingsFileName), [this] (juce::OutputStream& out) { return xwriteSettingsElement (out); }))
        return false;

    // Reached only after a successful write. A failed one leaves settingsChanged as it was and
    // savedNumber unraised, so an older job still waiting may write its settings.
    savedNumber = number;
    settingsChanged = false;
    return true;
}

void XSystemSetting::XsaveSystemXMLInBackground()
{
    if (! C_classInitialized)
        XsingletonInitialization();

    if (dataFolder.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XsaveSystemXML: No data folder");
        return;
    }

    // An exit while a save is on its way destroys the objects made at start-up
    // (the XML texts, the logger's) under the writing thread, and this
    // object's own wait in its destructor may come only after them. A wait
    // registered now, after all of those were made, runs before any of them
    // goes.
    static const bool waitsAtExit = std::atexit ([] { C_Singleton.XwaitForBackgroundSave(); }) == 0;
    // The static is initialised once, by the first call that gets this far, so the wait is
    // registered a single time; its value is not needed.
    juce::ignoreUnused (waitsAtExit);

    // Taken here, in memory, so that the settings written are those of this
    // moment whenever the disk gets to them.
    juce::MemoryOutputStream element;

    // Returns before the flag is cleared or a number is taken, so after a failure the settings
    // still count as they did before the call.
    if (! xwriteSettingsElement (element))
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XsaveSystemXML: the settings could not be written out");
        return;
    }

    // Cleared here rather than once the file is in place, so that only the
    // caller's thread writes it; the settings it stands for are taken.
    settingsChanged = false;
    // Taken together with the bytes on the calling thread, so that it ranks the moment of the
    // settings and not the moment the job runs.
    const auto number = ++savesTaken;
    // The caller goes on as if the file were written: a request to end the
    // process waits for the job, or for the job that replaced it (an orderly
    // end waits in the shut-down, an exit in this object's destructor).
    backgroundSaves.Xpost ([this, number, target = XgetDataFile (C_settingsFileName), bytes = element.getMemoryBlock(),
                            owed = XProcessEndWatch::XoweWork()]
    {
        // Taken inside the job, so the caller never waits for the disk here. The comparison, the
        // write and the new savedNumber must stay under this one lock, or a direct save could slip
        // in between and be overwritten by older bytes. The job works from its own copies of the
        // path and the bytes and reads no settings.
        const juce::ScopedLock sl (saveLock);

        // A save asked for later has written newer settings already.
        if (number < savedNumber)
            return;

        if (! xreplaceSettingsFile (target, [&bytes] (juce::OutputStream& out) { return out.write (bytes.getData(), bytes.getSize()); }))
            return;

        savedNumber = number;
    });
}

// Must not be called by a thread that holds saveLock: the job needs that lock to finish, and the
// two would wait for each other.
void XSystemSetting::XwaitForBackgroundSave()
{
    backgroundSaves.XwaitUntilIdle();
}

// True only when a settings element was found and read. A missing file is the normal first start
// and gives false without a log entry, while unreadable XML or a missing element is logged. In
// each false case the members keep the values they had.
bool XSystemSetting::XloadSystemXML()
{
    const auto file = XgetDataFile (C_settingsFileName);

    if (dataFolder.isEmpty() || ! file.existsAsFile())
        return false;

    juce::String error;
    const auto root = XXMLReader::XparseFile (file, &error);

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XloadSystemXML: " + file.getFullPathName()
                                     + " is not readable XML (" + error
                                     + "), default settings are used");
        return false;
    }

    // The first matching element is used and later ones are ignored. Its tag may be in any case,
    // but the attribute names inside must match exactly.
    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (C_settingsTag))
        {
            XloadSystemSettingXMLAttribute (child);
            return true;
        }
    }

    XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XloadSystemXML: " + file.getFullPathName()
                                 + " has no " + C_settingsTag + " element, default settings are used");
    return false;
}
