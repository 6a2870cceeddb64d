#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Where the start-up learns the computer's network interfaces. The application
    asks the operating system (XSystemNetworkInterfaceProvider); tests hand in a
    fixed list, so both the offline and the online start can be walked without
    touching a real network.

    Called on the message thread.
*/
class XNetworkInterfaceProvider
{
public:
    virtual ~XNetworkInterfaceProvider() = default;

    /** The interface address of every configured interface, in enumeration
        order, IPv6 ones included; the caller picks what it can use. */
    virtual juce::Array<juce::IPAddress> XgetInterfaceAddresses() = 0;

    /** The usable IPv4 addresses among addresses, as dotted texts in their
        order: each distinct address once, without "127.0.0.1", "0.0.0.0" and
        multicast addresses (224 to 239). */
    static juce::StringArray XcollectUsableAddresses (const juce::Array<juce::IPAddress>& addresses);
};

//==============================================================================
/** The operating system's interface list, through JUCE. */
class XSystemNetworkInterfaceProvider : public XNetworkInterfaceProvider
{
public:
    juce::Array<juce::IPAddress> XgetInterfaceAddresses() override;
};
