#pragma once

#include <cstdint>

class XDeviceIDAttributeReader;
class XDeviceIDAttributeWriter;

//==============================================================================
/**
    The addresses of the two Dante interfaces of an Ostrevin, Pelmor or
    Halvercott identity: a part of those identities, saved as their
    DANTE_IP_n, DANTE_GATEWAY_n, DANTE_SUBNET_n and DANTE_DHCP_n attributes
    (n = 1, 2). DHCP starts on (1). The Pelmor and Halvercott identities keep a
    MAC address per interface as well, which they hand to the reading and
    writing here so that it stands in the group as DANTE_MAC_n.

    No lock of its own: the identity's thread rules hold.
*/
struct XDanteInterfaces
{
    uint8_t deviceDanteIP1[4] = {};
    uint8_t deviceDanteGateway1[4] = {};
    uint8_t deviceDanteSubnetMask1[4] = {};
    uint8_t deviceDanteDHCP1 = 1;
    uint8_t deviceDanteIP2[4] = {};
    uint8_t deviceDanteGateway2[4] = {};
    uint8_t deviceDanteSubnetMask2[4] = {};
    uint8_t deviceDanteDHCP2 = 1;

protected:
    /** Both interfaces from the identity element, each with its MAC address
        when a buffer is given for it; missing attributes read as 0. */
    void xreadDanteInterfaces (const XDeviceIDAttributeReader& in, uint8_t* mac1 = nullptr,
                               uint8_t* mac2 = nullptr);

    /** Both interfaces, interface 1 first, each with its MAC address when one
        is given. */
    void xwriteDanteInterfaces (XDeviceIDAttributeWriter& out, const uint8_t* mac1 = nullptr,
                                const uint8_t* mac2 = nullptr) const;

    bool xsameDanteInterfaces (const XDanteInterfaces& other) const;

    /** Takes other's addresses; bytes that are equal are not written. */
    void xcopyDanteInterfaces (const XDanteInterfaces& other);
};
