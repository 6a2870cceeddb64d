#include "XVersionChecker.h"

#include <base/core/XThreadName.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/settings/XFileReplacement.h>
#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <base/utilities/XUtility.h>

namespace
{
    const juce::String versionListName   = "KavrelDesignerVersion.xml";
    const juce::String firmwareListName  = "FirmwareVersion.xml";
    const juce::String templateListName  = "DSPTemplateList.xml";
    const juce::String luaDriverListName = "LuaOfficalDriver.xml";

    const juce::String versionRootTag    = "PELMOR_CONSOLE_VERSION";
    const juce::String firmwareRootTag   = "FIRMWARE_LIST";
    const juce::String templateRootTag   = "DESIGN_LIST";
    const juce::String luaDriverRootTag  = "LUA_DRIVER_LIST";

    const juce::Identifier consoleSoftwareVersion ("CONSOLE_SOFTWARE_VERSION");
    const juce::Identifier firmwareFileVersion ("FIRMWARE_FILE_VERSION");
    const juce::Identifier designTemplateVersion ("DESIGN_TEMPLATE_VERSION");
    const juce::Identifier luaDriverListVersion ("LUA_DRIVER_LIST_VERSION");
    const juce::Identifier helpFileVersion ("HELP_FILE_VERSION");
    const juce::Identifier macSoftwareURL ("MAC_SOFTWARE_URL");
    const juce::Identifier luaDriverNote ("LUA_DRIVER_NOTE");
    const juce::String noteTag = "NOTE";
    const juce::Identifier noteText ("TEXT");

    bool xstore (const juce::File& file, const juce::MemoryBlock& body)
    {
        const auto result = XreplaceFileThroughTemporary (file, false, [&body] (juce::OutputStream& out)
                                                          { return out.write (body.getData(), body.getSize()); });

        if (result == XFileReplacement::done)
            return true;

        XLogger::Xlog (XLOG_ERROR, "XVersionChecker::run: cannot store " + file.getFullPathName());
        return false;
    }
}

XVersionChecker::XVersionChecker() : juce::Thread ("Version Checker Thread")
{
}

XVersionChecker::~XVersionChecker()
{
    XstopDownloadThread (*this, -1);
}

void XVersionChecker::XaddListener (XVersionCheckerListener* listener)
{
    listeners.XaddListener (listener);
}

void XVersionChecker::XremoveListener (XVersionCheckerListener* listener)
{
    listeners.XremoveListener (listener);
}

void XVersionChecker::XsetDownloadLimits (const XDownloadLimits& newLimits)
{
    const juce::ScopedLock sl (lock);
    limits = newLimits;
}

bool XVersionChecker::XstopAndJoin (int timeoutMs)
{
    return XstopDownloadThread (*this, timeoutMs);
}

bool XVersionChecker::XisNewerVersion (const juce::String& announced, const juce::String& running)
{
    auto fields = [] (const juce::String& text, juce::Array<juce::int64>& numbers)
    {
        const auto parts = juce::StringArray::fromTokens (text.trim(), ".", {});

        for (const auto& part : parts)
        {
            if (part.isEmpty() || ! part.containsOnly ("0123456789") || part.length() > 9)
                return false;

            numbers.add (part.getLargeIntValue());
        }

        return ! numbers.isEmpty();
    };

    juce::Array<juce::int64> a, r;

    if (! fields (announced, a))
        return false;

    if (! fields (running, r))
        return true;

    for (int i = 0; i < juce::jmax (a.size(), r.size()); ++i)
    {
        const auto x = a[i], y = r[i];   // a missing field reads 0

        if (x != y)
            return x > y;
    }

    return false;
}

bool XVersionChecker::XhasClosingTag (const juce::MemoryBlock& body, const juce::String& closingTag, bool ignoreCase)
{
    const auto text = body.toString();
    const auto closing = "</" + closingTag + ">";
    return ignoreCase ? text.containsIgnoreCase (closing) : text.contains (closing);
}

bool XVersionChecker::XreadVersionList (const juce::MemoryBlock& body, XVersionAnnouncement& announcement)
{
    const auto root = XXMLReader::XparseData (body, "the software version list");

    if (root == nullptr)
        return false;

    announcement.softwareVersion = root->getStringAttribute (consoleSoftwareVersion);
    announcement.firmwareListVersion = root->getStringAttribute (firmwareFileVersion);
    announcement.templateListVersion = root->getStringAttribute (designTemplateVersion);
    announcement.luaDriverListVersion = root->getStringAttribute (luaDriverListVersion);
    announcement.helpVersion = root->getStringAttribute (helpFileVersion);
    announcement.softwareURL = root->getStringAttribute (macSoftwareURL);
    announcement.notes.clear();

    for (auto* note : root->getChildIterator())
        if (note->getTagName().equalsIgnoreCase (noteTag))
            announcement.notes << note->getStringAttribute (noteText);

    return true;
}

void XVersionChecker::run()
{
    XThreadName::XnameCurrentThread();
    try
    {
        xrunPass();
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XVersionChecker::run: *** Error detected in background version check!!!");
    }
}

bool XVersionChecker::xfetchList (const juce::URL& entry, const juce::String& closingTag, bool ignoreCase,
                                  const juce::String& failureMessage, juce::MemoryBlock& body)
{
    XDownloadLimits fetchLimits;

    {
        const juce::ScopedLock sl (lock);
        fetchLimits = limits;
    }

    juce::String reason;

    // A computer without internet, or a download host that is down, is
    // routine: the check is skipped with a warning. A host that answers with
    // a list that is not one is a fault of the host, and an error.
    if (! XfetchDownload (XOem::XonDownloadHost (entry), *this, fetchLimits, body, reason))
    {
        XLogger::Xlog (XLOG_WARNING, failureMessage);
        XLogger::Xlog (XLOG_WARNING, "XVersionChecker::run: " + reason);
        return false;
    }

    // A list is cached and read again at every start, so one that the XML
    // parser cannot be trusted with is never stored.
    reason = XXMLReader::XcheckData (body.getData(), body.getSize());

    if (reason.isEmpty())
    {
        if (XhasClosingTag (body, closingTag, ignoreCase))
            return true;

        reason = "no </" + closingTag + "> in the answer";
    }

    XLogger::Xlog (XLOG_ERROR, failureMessage);
    XLogger::Xlog (XLOG_ERROR, "XVersionChecker::run: " + reason);
    return false;
}

template <typename Call>
void XVersionChecker::xtell (Call&& call)
{
    const auto toTell = listeners.XgetListeners();

    for (int i = toTell.size(); --i >= 0;)
        call (*toTell.getUnchecked (i));
}

void XVersionChecker::xrunPass()
{
    auto& settings = XSystemSetting::XgetSettings();
    const auto inDataFolder = [&settings] (const juce::String& name) { return juce::File (settings.dataFolder + "/" + name); };
    const auto versionFile = inDataFolder (versionListName);

    juce::MemoryBlock body;

    if (! xfetchList (XOem::XgetVersionCheckURL(), versionRootTag, false,
                      "XVersionChecker::run: Cannot obtain software version XML file form web site. Skipping check!", body))
        return;

    // The cached copy is rewritten only when it differs; an equal one holds
    // the same bytes as body.
    const auto cachedHash = XUtility::XgenerateFileHashCode (versionFile);

    if (cachedHash.isEmpty() || cachedHash != juce::MD5 (body).toHexString())
        xstore (versionFile, body);

    XVersionAnnouncement announcement;

    if (! XreadVersionList (body, announcement))
    {
        XLogger::Xlog (XLOG_ERROR, "XVersionChecker::run: the software version list cannot be parsed");
        return;
    }

    auto& announcedVersion = announcement.softwareVersion;
    const auto& announcedFirmware = announcement.firmwareListVersion;
    const auto& announcedTemplate = announcement.templateListVersion;
    const auto& announcedLuaDriver = announcement.luaDriverListVersion;
    auto& helpVersion = announcement.helpVersion;
    auto& softwareURL = announcement.softwareURL;
    auto& notes = announcement.notes;

    const bool softwareChanged = XisNewerVersion (announcedVersion, settings.applicationVersion);

    // A detail list is fetched when none is cached or the announced version
    // differs from the cached one.
    const auto isDue = [] (const juce::String& cached, const juce::String& announced)
    { return cached.isEmpty() || cached != announced; };

    if (threadShouldExit())
        return;

    const bool firmwareListChanged = isDue (settings.firmwareListVersion, announcedFirmware);

    if (firmwareListChanged
        && xfetchList (XOem::XgetFirmwareListURL(), firmwareRootTag, false,
                       "XVersionChecker::run: Cannot obtain firmware detail version XML file form web site. Skipping check!", body))
    {
        xstore (inDataFolder (firmwareListName), body);
        XDeviceFirmwareInfo::XloadFirmwareListFromFile();
    }

    if (threadShouldExit())
        return;

    if (isDue (settings.designListVersion, announcedTemplate)
        && xfetchList (XOem::XgetTemplateListURL(), templateRootTag, true,
                       "XVersionChecker::run: Cannot obtain template detail version XML file form web site. Skipping check!", body))
    {
        xstore (inDataFolder (templateListName), body);
        XDSPDesignInfo::XloadDesignListFromFile();
    }

    if (threadShouldExit())
        return;

    if (isDue (settings.luaDriverListVersion, announcedLuaDriver)
        && xfetchList (XOem::XgetLuaDriverListURL(), luaDriverRootTag, false,
                       "XVersionChecker::run: Cannot obtain Lua Driver detail version XML file form web site. Skipping check!", body))
    {
        if (auto listRoot = XXMLReader::XparseData (body, "the official Lua driver list"))
        {
            auto note = listRoot->getStringAttribute (luaDriverNote);
            xstore (inDataFolder (luaDriverListName), body);

            if (threadShouldExit())
                return;

            xtell ([&note] (XVersionCheckerListener& l) { l.XluaDriverModifiedHandler (note); });
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XVersionChecker::run: the official Lua driver list cannot be parsed");
        }
    }

    if (threadShouldExit())
        return;

    if (softwareChanged || firmwareListChanged)
        xtell ([&] (XVersionCheckerListener& l)
               { l.XsoftwareVersionModifiedHandler (softwareChanged, firmwareListChanged, announcedVersion,
                                                    helpVersion, softwareURL, notes); });
}
