/*
 * Feeds made-up address lists to XNetworkInterfaceProvider::XcollectUsableAddresses and compares
 * the strings it returns, so the result does not depend on the machine's own interfaces.
 */
#include <app/network/XNetworkInterfaceProvider.h>

#include <gtest/gtest.h>

namespace
{
    juce::Array<juce::IPAddress> addressesOf (std::initializer_list<const char*> texts)
    {
        juce::Array<juce::IPAddress> list;

        for (auto* text : texts)
            list.add (juce::IPAddress (text));

        return list;
    }
}

TEST (XNetworkInterfaceProvider, KeepsUsableIPv4AddressesOnceInOrder)
{
    struct Case { std::initializer_list<const char*> found; juce::StringArray usable; };

    const Case cases[] =
    {
        { { "127.0.0.1", "0.0.0.0" },                                  {} },
        { { "239.255.0.1", "192.168.1.10" },                           { "192.168.1.10" } },
        { { "224.0.0.1", "239.255.255.255", "240.0.0.1" },             { "240.0.0.1" } },
        { { "10.0.0.5", "192.168.1.10", "10.0.0.5" },                  { "10.0.0.5", "192.168.1.10" } },
        { { "fe80::1", "::1", "172.16.0.2" },                          { "172.16.0.2" } },
        { {},                                                          {} }
    };

    for (auto& c : cases)
        EXPECT_EQ (XNetworkInterfaceProvider::XcollectUsableAddresses (addressesOf (c.found)), c.usable)
            << c.usable.joinIntoString (",");
}

