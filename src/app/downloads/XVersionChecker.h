#pragma once

#include "XDownloadFetch.h"

#include <base/core/XListenerList.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** Told by the version checker, on its own thread, what the download host
    announces. */
class XVersionCheckerListener
{
public:
    virtual ~XVersionCheckerListener() = default;

    /** The version list announces newer software (softwareChanged) or a new
        firmware list was due (firmwareListChanged). Called on the "Version
        Checker Thread". */
    virtual void XsoftwareVersionModifiedHandler (bool softwareChanged, bool firmwareListChanged,
                                                  juce::String& softwareVersion, juce::String& helpFileVersion,
                                                  juce::String& softwareURL, juce::String& notes) = 0;

    /** A new official Lua driver list was fetched; note is its LUA_DRIVER_NOTE.
        Called on the "Version Checker Thread". */
    virtual void XluaDriverModifiedHandler (juce::String& note) = 0;
};

//==============================================================================
/** What the software version list ("KavrelDesignerVersion.xml") announces. */
struct XVersionAnnouncement
{
    juce::String softwareVersion;        ///< CONSOLE_SOFTWARE_VERSION
    juce::String firmwareListVersion;    ///< FIRMWARE_FILE_VERSION
    juce::String templateListVersion;    ///< DESIGN_TEMPLATE_VERSION
    juce::String luaDriverListVersion;   ///< LUA_DRIVER_LIST_VERSION
    juce::String helpVersion;            ///< HELP_FILE_VERSION
    juce::String softwareURL;            ///< MAC_SOFTWARE_URL
    juce::String notes;                  ///< the TEXT of every NOTE child, in order, run together
};

//==============================================================================
/**
    The once-per-run check of the download host ("Version Checker Thread").

    One pass fetches the software version list of the running edition, keeps a
    copy as "KavrelDesignerVersion.xml" in the data folder (rewritten only when
    its MD5 changed), fetches each of the firmware, design-template and official
    Lua driver lists whose announced version differs from the cached one, and
    tells the listeners. Every file is replaced through "temp_" + its name, and
    only by a complete, accepted download. Software counts as new only when the
    announced version is higher than the running one, compared number by number.

    The console adds itself and calls startThread() once at the end of its
    start-up; shut-down stops it with XstopAndJoin.
*/
class XVersionChecker : public juce::Thread
{
public:
    XVersionChecker();
    ~XVersionChecker() override;

    /** Appends listener unless null or already listed; not owned. */
    void XaddListener (XVersionCheckerListener* listener);

    /** Removes listener when listed; remove a listener that is being freed only
        after XstopAndJoin. */
    void XremoveListener (XVersionCheckerListener* listener);

    /** The limits of each download; set before starting the thread. */
    void XsetDownloadLimits (const XDownloadLimits& newLimits);

    /** Cuts a running pass short and waits up to timeoutMs for the thread to
        end. True when it has ended. Never from a listener. */
    bool XstopAndJoin (int timeoutMs);

    /** True when announced is a version higher than running, both read as
        numbers separated by ".": missing fields read 0. An empty announced
        version, or one with a field that is not a number, is never higher. */
    static bool XisNewerVersion (const juce::String& announced, const juce::String& running);

    /** True when a downloaded list holds its closing tag ("</" + closingTag + ">",
        letter case ignored when asked): a cut-off text or a self-closing root
        (an empty list) would otherwise replace a good cached list. */
    static bool XhasClosingTag (const juce::MemoryBlock& body, const juce::String& closingTag, bool ignoreCase);

    /** Reads a downloaded software version list; false, with announcement
        untouched, when body does not parse. */
    static bool XreadVersionList (const juce::MemoryBlock& body, XVersionAnnouncement& announcement);

    void run() override;

private:
    void xrunPass();
    bool xfetchList (const juce::URL& entry, const juce::String& closingTag, bool ignoreCase,
                     const juce::String& failureMessage, juce::MemoryBlock& body);
    template <typename Call>
    void xtell (Call&& call);

    XListenerList<XVersionCheckerListener> listeners;
    juce::CriticalSection lock;   // guards limits
    XDownloadLimits limits { 15000, 120000, XDownloadLimits::C_listBytes };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XVersionChecker)
};
