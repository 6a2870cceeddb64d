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
        other makers' protocols, generic protocols. The Ostrevin and Pelmor
        services run; the protocols of the other three are not part of this
        build, so each of them logs that it is not available and binds no
        port. Returns the number of services that started (2 here). */
    static int XstartNetworkServices();

    /** Hands the text tables of the application to the services and device
        proxies below it, which have none of their own: the USB recovery's
        progress and the service's messages read in the user's language
        whether the network services start or the application runs offline.
        Message thread, at start-up; the start of the services does it too. */
    static void XinstallTextTables();

    /** The Ostrevin service with new clients and its UDP servers on 10002,
        10006 (filtered) and 10003; the ports that cannot be bound are shown
        to the user in one warning box and the service runs without them.
        Then the device and DSP proxy managers join its lists and the
        discovery request goes out. True: the service runs. */
    static bool XstartOstrevinService();

    /** The Pelmor service's pools, then the service with its UDP server on
        port 19153; when that port cannot be bound the user is warned (an OK
        and Cancel box whose answer changes nothing) and the service runs
        without it. True: the service runs. */
    static bool XstartPelmorService();

    /** The shut-down of the services: the managers leave the Ostrevin and
        Pelmor services' lists, then each service and its clients stop. Harmless when they never
        started. */
    static void XstopNetworkServices();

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
