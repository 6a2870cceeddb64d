#include "XDanteConnectionDetailDevice.h"
#include "XDanteLuaDevice.h"
#include "XGenericDevice.h"
#include "XOstrevinSMDevice.h"
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>
#include <model/devices/pelmor/XDravoDevice.h>
#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/devices/pelmor/XPelmorZNBIODevice.h>

#include <model/devices/panels/XOstrevinMiniDevice.h>
#include <model/devices/panels/XOstrevinPCDevice.h>
#include <model/devices/panels/XOstrevinTouchDevice.h>

#include <base/core/XObjectFactory.h>

namespace
{
    /** The factory's extra argument of a device is the physical device it is
        made for, or null. */
    template <class Device>
    void registerDevice (const char* name)
    {
        XObjectFactory::XgetInstance().XregisterClass (name, [] (const XObjectExtra& extra) -> XBaseObject*
        {
            return new Device (extra.XgetPhysicalDevice());
        });
    }
}

void XBaseDevice::XregisterClasses()
{
    registerDevice<XGenericDevice> ("XGenericDevice");
    registerDevice<X3rdPartyDevice> ("X3rdPartyDevice");
    registerDevice<XDanteDevice> ("XDanteDevice");
    registerDevice<XDanteConnectionDetailDevice> ("XDanteConnectionDetailDevice");
    registerDevice<XOstrevinSMDevice> ("XOstrevinSMDevice");
    registerDevice<XOstrevinDSPDevice> ("XOstrevinDSPDevice");
    registerDevice<XQevConsoleDevice> ("XQevConsoleDevice");
    registerDevice<XOstrevinMiniDevice> ("XOstrevinMiniDevice");
    registerDevice<XOstrevinPCDevice> ("XOstrevinPCDevice");
    registerDevice<XOstrevinTouchDevice> ("XOstrevinTouchDevice");
    registerDevice<XDanteLuaDevice> ("XDanteLuaDevice");
    registerDevice<XPelmorDSPDevice> ("XPelmorDSPDevice");
    registerDevice<XPelmorControlDevice> ("XPelmorControlDevice");
    registerDevice<XDravoDevice> ("XDravoDevice");
    registerDevice<XZNBQuiloDevice> ("XZNBQuiloDevice");
    registerDevice<XPelmorZNBIODevice> ("XPelmorZNBIODevice");
    registerDevice<XHalvercottDSPDevice> ("XHalvercottDSPDevice");
}
