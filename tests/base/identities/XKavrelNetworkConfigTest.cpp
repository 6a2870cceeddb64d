/*
 * Checks that a new network record starts with zeroed addresses and DHCP flags off, and that its
 * smart pointer is the one holder.
 */
#include <base/identities/XKavrelNetworkConfig.h>

#include <gtest/gtest.h>

TEST (XKavrelNetworkConfig, NewRecordIsAllZero)
{
    XKavrelNetworkConfig::Ptr config (new XKavrelNetworkConfig());

    // Each entry points at a four-byte address inside config, so config must outlive the loop.
    const juce::uint8* addresses[] = { config->ipAddress, config->subnetMask, config->gateway, config->dnsServerAddress,
                                       config->danteIPAddress[0], config->danteIPAddress[1],
                                       config->danteSubnetMask[0], config->danteSubnetMask[1],
                                       config->danteGateway[0], config->danteGateway[1] };

    for (auto* address : addresses)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (address[i], 0);

    EXPECT_FALSE (config->dhcpOn);
    EXPECT_FALSE (config->danteDHCP[0]);
    EXPECT_FALSE (config->danteDHCP[1]);
    // The Ptr above accounts for this single reference.
    EXPECT_EQ (config->getReferenceCount(), 1);
}
