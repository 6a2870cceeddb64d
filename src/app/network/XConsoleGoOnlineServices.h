#pragma once

#include <gui/panels/XGoOnlineServices.h>

//==============================================================================
/**
    The application's side of going online: the project panel switches the
    DSP proxy manager's periodic read, drops the third-party service's TCP
    connections and clears the generic-protocol and Lua driver processing
    through it. Each service is reached through its singleton; one that was
    never made is left alone.

    The console installs one for its lifetime (XinstallServices) and removes
    it before the services stop.

    Message thread only.
*/
class XConsoleGoOnlineServices : public XGoOnlineServices
{
public:
    /** On: the manager's periodic read runs, its countdown restarted at the
        period of the setting DSP_3RD_PARTY_PERIODIC_READ (the same rule as
        countdownMs, which the manager derives itself); off: it stops. */
    void XsetDSPPeriodicRead (bool on, int countdownMs) override;

    /** Every connection of the third-party service's TCP client goes inactive. */
    void XdeactivateThirdPartyConnections() override;

    void XclearAllGenericProtocolProcessing() override;
    void XclearAllLuaDeviceDriverProcessing() override;

    /** Installs the one instance as the project panel's services, or removes it. */
    static void XinstallServices (bool install) noexcept;
};
