#pragma once

//==============================================================================
/*
    The interfaces through which the device services hand their events on.
    The device protocols that would call them are not part of this build, so
    the interfaces carry no events yet; they exist so that the managers can be
    wired to the services in the order the start-up prescribes.
*/
class XOstrevinDeviceServiceListener  { public: virtual ~XOstrevinDeviceServiceListener() = default; };
class XOstrevinDSPServiceListener     { public: virtual ~XOstrevinDSPServiceListener() = default; };
class XPelmorDeviceServiceListener    { public: virtual ~XPelmorDeviceServiceListener() = default; };
class XPelmorDSPServiceListener       { public: virtual ~XPelmorDSPServiceListener() = default; };
class XQB770DeviceServiceListener     { public: virtual ~XQB770DeviceServiceListener() = default; };
class X3rdPartyDSPServiceListener     { public: virtual ~X3rdPartyDSPServiceListener() = default; };
class XGenericDSPServiceListener      { public: virtual ~XGenericDSPServiceListener() = default; };
