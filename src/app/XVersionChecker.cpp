/*
 * Keeps a lock-guarded listener list around a thread whose run logs one line and ends, so no
 * listener is called. The destructor gives the thread up to ten seconds to finish.
 */
#include "XVersionChecker.h"

#include <base/XLogger.h>

XVersionChecker::XVersionChecker() : juce::Thread ("Version Checker Thread")
{
}

XVersionChecker::~XVersionChecker()
{
    stopThread (10000);
}

void XVersionChecker::XaddListener (XVersionCheckerListener* listener)
{
    const juce::ScopedLock sl (lock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XVersionChecker::XremoveListener (XVersionCheckerListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

void XVersionChecker::run()
{
    XLogger::Xlog (XLOG_INFO, "XVersionChecker::run: the version check is not available in this build");
}
