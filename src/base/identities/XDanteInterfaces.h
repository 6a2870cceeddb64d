#pragma once

#include <cstdint>

class XDeviceIDAttributeReader;
class XDeviceIDAttributeWriter;

//==============================================================================
/**
    The settings of the two Dante interfaces of a Pelmor or Halvercott
    identity, each with its own MAC address: a part of those identities, saved
    as their DANTE_MAC_n, DANTE_IP_n, DANTE_GATEWAY_n, DANTE_SUBNET_n and
    DANTE_DHCP_n attributes (n = 1, 2). DHCP starts on (1).

    No lock of its own: the identity's thread rules hold.
*/
struct XDanteInterfaces
{
    uint8_t deviceDanteMAC1[6] = {};
    uint8_t deviceDanteIP1[4] = {};
    uint8_t deviceDanteGateway1[4] = {};
    uint8_t deviceDanteSubnetMask1[4] = {};
    uint8_t deviceDanteDHCP1 = 1;
    uint8_t deviceDanteMAC2[6] = {};
    uint8_t deviceDanteIP2[4] = {};
    uint8_t deviceDanteGateway2[4] = {};
    uint8_t deviceDanteSubnetMask2[4] = {};
    uint8_t deviceDanteDHCP2 = 1;

protected:
    /** Both interfaces from the identity element; missing attributes read as 0. */
    void xreadDanteInterfaces (const XDeviceIDAttributeReader& in);

    /** Both interfaces, interface 1 first. */
    void xwriteDanteInterfaces (XDeviceIDAttributeWriter& out) const;

    bool xsameDanteInterfaces (const XDanteInterfaces& other) const;

    /** Takes other's settings; bytes that are equal are not written. */
    void xcopyDanteInterfaces (const XDanteInterfaces& other);
};
