#pragma once

#include <juce_core/juce_core.h>

#include <functional>

//==============================================================================
/**
    How the driver host asks the user whether a driver script from outside
    (a project, a library file, a download) may run on this computer. The
    application installs the one implementation at start-up; without one no
    such script runs.

    Message thread.
*/
class XLuaDriverApprovalSeam
{
public:
    virtual ~XLuaDriverApprovalSeam() = default;

    /** Asks about the script of driverName, which is to control the device at
        address; digest (XLuaDriverTrust::XgetDigest) tells equal texts apart.
        Calls answer (true to allow) once, on the message thread, now or later. */
    virtual void XaskToAllowScript (const juce::String& driverName, const juce::String& address,
                                    const juce::String& digest, std::function<void (bool)> answer) = 0;
};
