#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Told by the version checker, on its own thread, what the download host
    reports. */
class XVersionCheckerListener
{
public:
    virtual ~XVersionCheckerListener() = default;

    virtual void XsoftwareVersionModifiedHandler (bool newSoftware, bool newFirmware, juce::String& version,
                                                  juce::String& helpVersion, juce::String& downloadURL,
                                                  juce::String& note) = 0;

    virtual void XluaDriverModifiedHandler (juce::String& text) = 0;
};

//==============================================================================
/**
    The background check of the download host for new software, help, firmware
    and design-template lists ("Version Checker Thread").

    This build does not fetch the version lists yet: the thread logs that the
    check is not available and ends without reporting anything to its listeners.
*/
class XVersionChecker : public juce::Thread
{
public:
    XVersionChecker();
    ~XVersionChecker() override;

    /** Appends listener unless null or already listed; not owned. */
    void XaddListener (XVersionCheckerListener* listener);

    /** Removes listener when listed. */
    void XremoveListener (XVersionCheckerListener* listener);

    void run() override;

private:
    juce::CriticalSection lock;
    juce::Array<XVersionCheckerListener*> listeners;
};
