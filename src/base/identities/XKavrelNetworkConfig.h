#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The network settings a second-family device is asked to take: its own IPv4
    set-up and that of its two Dante interfaces. Every IPv4 address is four
    bytes, first octet first; a new record is all zero.

    The physical device fills it when the user changes the network settings
    (fields not being changed are copied from the device's current settings)
    and hands it, reference-counted, to the device proxy as the object of a
    remote command; the proxies read it to build their Ethernet set-up
    messages. Filled on the message thread and only read afterwards.
*/
class XKavrelNetworkConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKavrelNetworkConfig>;

    XKavrelNetworkConfig() = default;
    ~XKavrelNetworkConfig() override = default;

    /** Number of Dante interface entries; whoever fills the record writes no more. */
    static constexpr int C_danteInterfaceCount = 2;

    juce::uint8 ipAddress[4] {};
    juce::uint8 subnetMask[4] {};
    juce::uint8 gateway[4] {};
    bool dhcpOn = false;
    juce::uint8 dnsServerAddress[4] {};

    juce::uint8 danteIPAddress[C_danteInterfaceCount][4] {};
    juce::uint8 danteSubnetMask[C_danteInterfaceCount][4] {};
    juce::uint8 danteGateway[C_danteInterfaceCount][4] {};
    bool danteDHCP[C_danteInterfaceCount] {};

private:
    JUCE_DECLARE_NON_COPYABLE (XKavrelNetworkConfig)
};
