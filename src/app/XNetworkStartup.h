#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The network part of start-up step 2, skipped offline: the network services,
    then the device managers, the restored devices and the DSP proxy manager.
    None of these objects has a start operation of its own; these calls are
    their start-up.

    Message thread.
*/
struct XNetworkStartup
{
    /** Starts the five services in order: Ostrevin, Pelmor, QB770 bridge,
        other makers' protocols, generic protocols. Their protocols are not part
        of this build, so each one logs that it is not available and none binds
        a port. Returns the number of services that started (0 here). */
    static int XstartNetworkServices();

    /** Wires the proxy managers to their services (QB770, Dante, Ostrevin,
        Pelmor, with the Pelmor proxy mode set to 1 first), then puts the
        physical-device manager on the added- and removed-proxy lists of the
        Dante, Ostrevin, Pelmor and QB770 managers and sets its device-list
        saving flag. */
    static void XconnectDeviceManagers();

    /** Restores dataFolder/"Devices.xml" into the proxy managers while holding
        the physical-device manager's device lock. */
    static void XrestoreDevices();

    /** Resets the DSP proxy manager's periodic read, rebuilds its parameter
        data-type cache and registers it with the Pelmor, Ostrevin and generic
        services, the Lua driver manager and the network timer manager. */
    static void XprepareDSPProxyManager();
};
