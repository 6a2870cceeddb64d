/*
 * Keeps one file-local pointer, which the setter overwrites and the getter returns.
 */
#include "XGoOnlineServices.h"

namespace
{
    XGoOnlineServices* xGoOnlineServicesInstalled = nullptr;
}

void XGoOnlineServices::XsetServices (XGoOnlineServices* services) noexcept
{
    xGoOnlineServicesInstalled = services;
}

XGoOnlineServices* XGoOnlineServices::XgetServices() noexcept
{
    // Null until services are installed.
    return xGoOnlineServicesInstalled;
}
