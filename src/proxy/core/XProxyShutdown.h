#pragma once

//==============================================================================
/**
    The shut-down of the proxy layer's managers, in the one order that keeps
    each from outliving what it reports to: the physical devices, the device
    proxy managers of the QB770, Dante, Ostrevin and Pelmor kinds, then the
    DSP proxy manager, which leaves the services' listener lists on its way
    out (the services outlive the managers).

    Message thread, after the network services stopped.
*/
struct XProxyShutdown
{
    static void XdeleteManagers();

    XProxyShutdown() = delete;
};
