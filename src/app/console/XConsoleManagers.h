#pragma once

class X3rdPartyService;
class XDanteBase;
class XDanteDeviceProxyManager;
class XDSPProxyManager;
class XGenericDSPService;
class XHalvercottDeviceProxyManager;
class XHalvercottService;
class XOstrevinDeviceProxyManager;
class XOstrevinService;
class XPelmor3rdPartyControlService;
class XPelmorDeviceProxyManager;
class XPelmorService;
class XPhysicalDeviceManager;
class XQB770DeviceProxyManager;
class XQB770Service;

//==============================================================================
/**
    The device services and managers of one application run, built in the
    order they depend on each other and installed behind their XgetInstance
    accessors, so that everything reaching them by name finds these.

    The application holds it next to its XConsoleEnvironment from before the
    main window is made until after the window has gone.
    The Console's shut-down stops the services and removes the proxy managers
    and the Dante sink at its own steps; this object's destructor removes
    whatever is left in the reverse order, ends the process's network timer,
    thread reaper, proxy pool and Lua driver manager with them, and from then
    on the accessors answer null instead of making new objects.

    Usage:
    @code
    XConsoleManagers managers;                  // message thread
    auto window = XcreateConsoleApplication (environment);
    // ... run ...
    window.reset();                             // the Console's shut-down
    @endcode
    and the managers' destructor after it.

    One object exists at a time; a second may be built after the first has
    gone. Message thread.
*/
class XConsoleManagers
{
public:
    XConsoleManagers();
    ~XConsoleManagers();

    //==============================================================================
    /** @name What it built
        Valid from construction until the Console's shut-down removes the
        object (the services until this destructor). */
    XHalvercottService& halvercottService;
    XGenericDSPService& genericService;
    X3rdPartyService& thirdPartyService;
    XPelmor3rdPartyControlService& pelmorControlService;
    XQB770Service& qb770Service;
    XOstrevinService& ostrevinService;
    XPelmorService& pelmorService;
    XDanteBase& dante;
    XDSPProxyManager& dspProxies;
    XPelmorDeviceProxyManager& pelmorProxies;
    XOstrevinDeviceProxyManager& ostrevinProxies;
    XDanteDeviceProxyManager& danteProxies;
    XHalvercottDeviceProxyManager& halvercottProxies;
    XQB770DeviceProxyManager& qb770Proxies;
    XPhysicalDeviceManager& physicalDevices;

private:
    XConsoleManagers (const XConsoleManagers&) = delete;
    XConsoleManagers& operator= (const XConsoleManagers&) = delete;
};
