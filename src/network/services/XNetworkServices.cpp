#include "XNetworkServices.h"

#include <base/core/XLogger.h>

bool XNetworkService::XstartService()
{
    XLogger::Xlog (XLOG_WARNING, juce::String (name) + "->XstartService: service not available in this build; no port bound, no thread started");
    return false;
}

// Static singletons: they live for the whole run, like the service threads
// they stand for.
XQB770Service* XQB770Service::XgetInstance()            { static XQB770Service service;     return &service; }
