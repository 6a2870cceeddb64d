#include "XDanteInterfaces.h"

#include "XDeviceIDAttributes.h"

//==============================================================================
void XDanteInterfaces::xreadDanteInterfaces (const XDeviceIDAttributeReader& in, uint8_t* mac1, uint8_t* mac2)
{
    in.danteInterface (1, mac1, deviceDanteIP1, deviceDanteGateway1, deviceDanteSubnetMask1, deviceDanteDHCP1);
    in.danteInterface (2, mac2, deviceDanteIP2, deviceDanteGateway2, deviceDanteSubnetMask2, deviceDanteDHCP2);
}

void XDanteInterfaces::xwriteDanteInterfaces (XDeviceIDAttributeWriter& out, const uint8_t* mac1,
                                              const uint8_t* mac2) const
{
    out.danteInterface (1, mac1, deviceDanteIP1, deviceDanteGateway1, deviceDanteSubnetMask1, deviceDanteDHCP1);
    out.danteInterface (2, mac2, deviceDanteIP2, deviceDanteGateway2, deviceDanteSubnetMask2, deviceDanteDHCP2);
}

bool XDanteInterfaces::xsameDanteInterfaces (const XDanteInterfaces& other) const
{
    return XsameDeviceIDArray (deviceDanteIP1, other.deviceDanteIP1)
        && XsameDeviceIDArray (deviceDanteGateway1, other.deviceDanteGateway1)
        && XsameDeviceIDArray (deviceDanteSubnetMask1, other.deviceDanteSubnetMask1)
        && XsameDeviceIDArray (deviceDanteIP2, other.deviceDanteIP2)
        && XsameDeviceIDArray (deviceDanteGateway2, other.deviceDanteGateway2)
        && XsameDeviceIDArray (deviceDanteSubnetMask2, other.deviceDanteSubnetMask2)
        && deviceDanteDHCP1 == other.deviceDanteDHCP1
        && deviceDanteDHCP2 == other.deviceDanteDHCP2;
}

void XDanteInterfaces::xcopyDanteInterfaces (const XDanteInterfaces& other)
{
    XcopyDeviceIDArray (deviceDanteIP1, other.deviceDanteIP1);
    XcopyDeviceIDArray (deviceDanteGateway1, other.deviceDanteGateway1);
    XcopyDeviceIDArray (deviceDanteSubnetMask1, other.deviceDanteSubnetMask1);
    deviceDanteDHCP1 = other.deviceDanteDHCP1;
    XcopyDeviceIDArray (deviceDanteIP2, other.deviceDanteIP2);
    XcopyDeviceIDArray (deviceDanteGateway2, other.deviceDanteGateway2);
    XcopyDeviceIDArray (deviceDanteSubnetMask2, other.deviceDanteSubnetMask2);
    deviceDanteDHCP2 = other.deviceDanteDHCP2;
}
