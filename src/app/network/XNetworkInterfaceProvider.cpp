#include "XNetworkInterfaceProvider.h"

#include <base/utilities/XUtility.h>

juce::StringArray XNetworkInterfaceProvider::XcollectUsableAddresses (const juce::Array<juce::IPAddress>& addresses)
{
    juce::Array<juce::IPAddress> distinct;

    for (auto& address : addresses)
        if (! address.isIPv6)
            distinct.addIfNotAlreadyThere (address);

    juce::StringArray usable;

    for (auto& address : distinct)
    {
        const auto text = address.toString();

        if (text == XUtility::C_filterOutIPs[0] || text == XUtility::C_filterOutIPs[1])
            continue;

        juce::uint8 bytes[4] = {};

        if (! XUtility::XconvertStringToIPAddress (text, bytes))
            continue;

        if ((bytes[0] & 0xF0) == 0xE0)
            continue;

        usable.add (text);
    }

    return usable;
}

juce::Array<juce::IPAddress> XSystemNetworkInterfaceProvider::XgetInterfaceAddresses()
{
    return juce::IPAddress::getAllAddresses (true);
}
