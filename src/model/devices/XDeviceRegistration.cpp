#include "XDanteConnectionDetailDevice.h"
#include "XDanteLuaDevice.h"
#include "XGenericDevice.h"
#include "XOstrevinSMDevice.h"

#include <base/core/XObjectFactory.h>

namespace
{
    /** The factory's extra argument of a device is the physical device it is
        made for, or null. */
    template <class Device>
    void registerDevice (const char* name)
    {
        XObjectFactory::XgetInstance().XregisterClass (name, [] (const void* extra) -> XBaseObject*
        {
            return new Device (static_cast<XPhysicalDevice*> (const_cast<void*> (extra)));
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
    registerDevice<XDanteLuaDevice> ("XDanteLuaDevice");
}
