#pragma once

#include <base/core/XInstalledSeam.h>

//==============================================================================
/**
    The services above the GUI that taking a project online and offline
    switches: the DSP proxy manager's periodic read, the third-party
    service's connections, the generic protocol and Lua driver processing.
    Whoever owns those services installs an implementation; tests install a
    recording fake. Without one, going online switches none of them.

    Message thread only.
*/
class XGoOnlineServices
{
public:
    virtual ~XGoOnlineServices() = default;

    /** Switches the periodic read of the DSP proxy manager and restarts its
        countdown at countdownMs. */
    virtual void XsetDSPPeriodicRead (bool on, int countdownMs) = 0;

    /** Marks every connection of the third-party service's TCP client
        inactive, so that the client cleans it up. */
    virtual void XdeactivateThirdPartyConnections() = 0;

    /** Forgets every generic-protocol and Lua-driven device. */
    virtual void XclearAllGenericProtocolProcessing() = 0;
    virtual void XclearAllLuaDeviceDriverProcessing() = 0;

    //==============================================================================
    /** Installs services (not owned; they must outlive their use); null removes them. */
    static void XsetServices (XGoOnlineServices* services) noexcept    { XInstalledSeam<XGoOnlineServices>::Xinstall (services); }
    static XGoOnlineServices* XgetServices() noexcept                  { return XInstalledSeam<XGoOnlineServices>::Xget(); }

    /** The periodic read's countdown for a setting of seconds: 1000 times it
        when 1 or more, else 5000 ms. */
    static int XperiodicReadCountdown (int seconds) noexcept   { return seconds >= 1 ? seconds * 1000 : 5000; }
};
