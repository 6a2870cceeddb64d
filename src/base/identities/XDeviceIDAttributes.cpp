#include "XDeviceIDAttributes.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

#include <cstring>
#include <limits>

namespace
{
    const juce::String danteMacPrefix ("DANTE_MAC_");
    const juce::String danteIPPrefix ("DANTE_IP_");
    const juce::String danteGatewayPrefix ("DANTE_GATEWAY_");
    const juce::String danteSubnetPrefix ("DANTE_SUBNET_");
    const juce::String danteDHCPPrefix ("DANTE_DHCP_");

    /** The address attributes of Dante interface suffix, read or written by io
        in the order they are saved; the MAC only where one is given. */
    template <class Attributes, class Bytes>
    void danteInterfaceAddresses (Attributes& io, const juce::String& suffix, Bytes macAddress, Bytes address,
                                  Bytes gateway, Bytes subnetMask)
    {
        if (macAddress != nullptr)
            io.mac (danteMacPrefix + suffix, macAddress);

        io.ip (danteIPPrefix + suffix, address);
        io.ip (danteGatewayPrefix + suffix, gateway);
        io.ip (danteSubnetPrefix + suffix, subnetMask);
    }
}

//==============================================================================
bool XDeviceIDAttributeWriter::write (const juce::String& name, const juce::String& value)
{
    // Once a write has failed the element is broken; adding more bytes behind
    // the gap would only make the damage harder to see.
    if (good)
        good = XXMLUtility::XappendText (&stream, XXMLUtility::XattributeText (name, value));

    return good;
}

bool XDeviceIDAttributeWriter::text (const juce::String& name, const juce::String& value)
{
    return write (name, value);
}

bool XDeviceIDAttributeWriter::textIfNotEmpty (const juce::String& name, const juce::String& value)
{
    return value.isEmpty() ? good : write (name, value);
}

bool XDeviceIDAttributeWriter::number (const juce::String& name, juce::int64 value)
{
    return write (name, juce::String (value));
}

bool XDeviceIDAttributeWriter::unsignedNumber (const juce::String& name, juce::uint64 value)
{
    return write (name, juce::String (value));
}

bool XDeviceIDAttributeWriter::flag (const juce::String& name, bool value)
{
    return write (name, value ? XXMLUtility::C_strue : XXMLUtility::C_sfalse);
}

bool XDeviceIDAttributeWriter::flagIfSet (const juce::String& name, bool value)
{
    return value ? write (name, XXMLUtility::C_strue) : good;
}

bool XDeviceIDAttributeWriter::ip (const juce::String& name, const uint8_t* address)
{
    return write (name, XUtility::XconvertIpAddressToString (address));
}

bool XDeviceIDAttributeWriter::mac (const juce::String& name, const uint8_t* address)
{
    return write (name, XUtility::XconvertMacAddressToString (address));
}

bool XDeviceIDAttributeWriter::danteInterface (int n, const uint8_t* macAddress, const uint8_t* address,
                                               const uint8_t* gateway, const uint8_t* subnetMask, uint8_t dhcp)
{
    const juce::String suffix (n);
    danteInterfaceAddresses (*this, suffix, macAddress, address, gateway, subnetMask);
    return unsignedNumber (danteDHCPPrefix + suffix, dhcp);
}

//==============================================================================
juce::String XDeviceIDAttributeReader::text (const juce::String& name) const
{
    return element.getStringAttribute (name, XUtility::C_stringEmpty);
}

juce::uint64 XDeviceIDAttributeReader::number (const juce::String& name) const
{
    return XUtility::XparseUnsigned64 (text (name));
}

bool XDeviceIDAttributeReader::flag (const juce::String& name) const
{
    return text (name) == XXMLUtility::C_strue;
}

void XDeviceIDAttributeReader::ip (const juce::String& name, uint8_t* address) const
{
    if (! XUtility::XconvertStringToIPAddress (text (name), address))
        std::memset (address, 0, 4);
}

void XDeviceIDAttributeReader::mac (const juce::String& name, uint8_t* address) const
{
    if (! XUtility::XconvertStringToMacAddress (text (name), address))
        std::memset (address, 0, 6);
}

void XDeviceIDAttributeReader::danteInterface (int n, uint8_t* macAddress, uint8_t* address, uint8_t* gateway,
                                               uint8_t* subnetMask, uint8_t& dhcp) const
{
    const juce::String suffix (n);
    danteInterfaceAddresses (*this, suffix, macAddress, address, gateway, subnetMask);
    dhcp = numberAs<uint8_t> (danteDHCPPrefix + suffix);
}

