#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <array>

namespace
{
    using IP  = std::array<juce::uint8, 4>;
    using MAC = std::array<juce::uint8, 6>;

    const juce::String zeroMessage  ("IP or gateway or subnet mask address cannot be 0.0.0.0. Please fix the issue and try again.");
    const juce::String otherSegment ("IP and gateway need to be on the same network segment. Please fix the issue and try again.");

    juce::String frenchLookup (int row)
    {
        return row == XUtility::C_messageOtherSegment ? juce::String ("segment different") : juce::String();
    }

    struct ScopedMessageLookup
    {
        explicit ScopedMessageLookup (XUtility::XMessageLookup lookup) { XUtility::XsetMessageLookup (lookup); }
        ~ScopedMessageLookup() { XUtility::XsetMessageLookup (nullptr); }
    };
}

//==============================================================================
TEST (XUtilityAddress, CharacterSetsAreExact)
{
    EXPECT_EQ (XUtility::C_validDecimalChar, "0123456789-");
    EXPECT_EQ (XUtility::C_minusSignChar, "-");
    EXPECT_EQ (XUtility::C_validHexChar, "0123456789AaBbCcDdEeFf");
    EXPECT_EQ (XUtility::C_validMacSeparacter, ":-");
}

TEST (XUtilityAddress, IpTextRoundTripAndPackedValue)
{
    IP bytes { 9, 9, 9, 9 };
    ASSERT_TRUE (XUtility::XconvertStringToIPAddress ("192.168.1.10", bytes.data()));
    EXPECT_EQ (bytes, (IP { 0xC0, 0xA8, 0x01, 0x0A }));
    EXPECT_EQ (XUtility::XconvertStringToIPAddress ("192.168.1.10"), 0xC0A8010Au);
    EXPECT_EQ (XUtility::XconvertIpAddressToString (bytes.data()), "192.168.1.10");
}

TEST (XUtilityAddress, IpTextsAcceptedAsAtoiReadsThem)
{
    struct Case { const char* text; IP bytes; };

    const Case cases[] {
        { "192.168.001.010", { 192, 168, 1, 10 } },
        { "-0.0.0.1",        { 0, 0, 0, 1 } },
        { "-.0.0.1",         { 0, 0, 0, 1 } },
        { "0.0.0.0",         { 0, 0, 0, 0 } },
        { "255.255.255.255", { 255, 255, 255, 255 } },
    };

    for (const auto& c : cases)
    {
        IP bytes { 7, 7, 7, 7 };
        EXPECT_TRUE (XUtility::XconvertStringToIPAddress (c.text, bytes.data())) << c.text;
        EXPECT_EQ (bytes, c.bytes) << c.text;
    }
}

TEST (XUtilityAddress, MalformedIpTextsFailAndLeaveZero)
{
    const char* texts[] {
        "", "192.168.1", "192.168.1.10.5", "192.168.1.10.", " 192.168.1.10", ".192.168.1",
        "192.168..10", "192..168.1", "192.168.1.", "192.168.1.256", "192.168.-1.10",
        "192.168.1-.10", "+192.168.1.10", "192.168.1.1a", "192.168.1.99999999999", "1 .2.3.4",
    };

    for (auto* text : texts)
    {
        IP bytes { 7, 7, 7, 7 };
        EXPECT_FALSE (XUtility::XconvertStringToIPAddress (text, bytes.data())) << text;
        EXPECT_EQ (bytes, (IP { 0, 0, 0, 0 })) << text;
        EXPECT_EQ (XUtility::XconvertStringToIPAddress (juce::String (text)), 0u) << text;
    }
}

TEST (XUtilityAddress, NullAddressesAreRefusedWithoutWriting)
{
    EXPECT_FALSE (XUtility::XconvertStringToIPAddress ("1.2.3.4", nullptr));
    EXPECT_FALSE (XUtility::XconvertStringToMacAddress ("00-1A-2B-3C-4D-5E", nullptr));
    EXPECT_EQ (XUtility::XconvertIpAddressToString (nullptr), "");
    EXPECT_EQ (XUtility::XconvertMacAddressToString (nullptr), "");
}

//==============================================================================
TEST (XUtilityAddress, MacTextsAccepted)
{
    struct Case { const char* text; MAC bytes; const char* back; };

    const Case cases[] {
        { "00:1a:2b:3c:4d:5e",      { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, "00-1A-2B-3C-4D-5E" },
        { "00-1A:2B-3C:4D-5E",      { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, "00-1A-2B-3C-4D-5E" },
        { "00-1A-2B-3C-4D-5",       { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x05 }, "00-1A-2B-3C-4D-05" },
        { "00-1A-2B-3C-4D-5E-77",   { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, "00-1A-2B-3C-4D-5E" },
        { "ff-FF-fF-00-01-10xyz",   { 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x10 }, "FF-FF-FF-00-01-10" },
    };

    for (const auto& c : cases)
    {
        MAC bytes {};
        EXPECT_TRUE (XUtility::XconvertStringToMacAddress (c.text, bytes.data())) << c.text;
        EXPECT_EQ (bytes, c.bytes) << c.text;
        EXPECT_EQ (XUtility::XconvertMacAddressToString (bytes.data()), c.back) << c.text;
    }
}

TEST (XUtilityAddress, MalformedMacTextsFailAndLeaveZero)
{
    const char* texts[] {
        "", "001A2B3C4D5E", "00 1A 2B 3C 4D 5E", "00-1A-2B-3C-4D", "00-1A-2B-3C-4D-",
        "00.1A.2B.3C.4D.5E", "00-1G-2B-3C-4D-5E", "0-01A-2B-3C-4D-5E", "00-1A-2B-3C-4", "00-1A-2B-3C-4D5E",
        "00-1A-2B-3C-4D- 5", "\xc3\xa9" "0-1A-2B-3C-4D-5E",
    };

    for (auto* text : texts)
    {
        MAC bytes { 7, 7, 7, 7, 7, 7 };
        EXPECT_FALSE (XUtility::XconvertStringToMacAddress (juce::String::fromUTF8 (text), bytes.data())) << text;
        EXPECT_EQ (bytes, (MAC {})) << text;
    }
}

//==============================================================================
TEST (XUtilityAddress, EthernetSetupCheck)
{
    struct Case { IP ip, gateway, mask; bool dhcp; bool accepted; juce::String message; };

    const Case cases[] {
        { { 192, 168, 1, 10 }, { 192, 168, 2, 1 }, { 255, 255, 255, 0 }, false, false, otherSegment },
        { { 192, 168, 1, 10 }, { 192, 168, 2, 1 }, { 255, 255, 0, 0 },   false, true,  "untouched" },
        { { 192, 168, 1, 10 }, { 0, 0, 0, 0 },     { 255, 255, 255, 0 }, false, false, zeroMessage },
        { { 0, 0, 0, 0 },      { 192, 168, 1, 1 }, { 255, 255, 255, 0 }, false, false, zeroMessage },
        { { 192, 168, 1, 10 }, { 192, 168, 1, 1 }, { 0, 0, 0, 0 },       false, false, zeroMessage },
        { { 0, 0, 0, 0 },      { 0, 0, 0, 0 },     { 0, 0, 0, 0 },       true,  true,  "untouched" },
        { { 192, 168, 1, 10 }, { 10, 0, 0, 1 },    { 255, 255, 255, 0 }, true,  true,  "untouched" },
        // The mask is not tested for contiguous bits.
        { { 10, 1, 2, 3 },     { 10, 9, 2, 4 },    { 255, 0, 255, 0 },   false, true,  "untouched" },
    };

    for (const auto& c : cases)
    {
        juce::String error ("untouched");
        EXPECT_EQ (XUtility::XvalidateEthernetSetup (c.ip.data(), c.gateway.data(), c.mask.data(), c.dhcp, error),
                   c.accepted);
        EXPECT_EQ (error, c.message);
    }
}

TEST (XUtilityAddress, EthernetMessagesComeFromTheInstalledLookupWithEnglishFallback)
{
    ScopedMessageLookup lookup (frenchLookup);

    const IP ip { 192, 168, 1, 10 }, gateway { 192, 168, 2, 1 }, mask { 255, 255, 255, 0 }, zero {};
    juce::String error;

    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (ip.data(), gateway.data(), mask.data(), false, error));
    EXPECT_EQ (error, "segment different");

    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (ip.data(), zero.data(), mask.data(), false, error));
    EXPECT_EQ (error, zeroMessage);
}

TEST (XUtilityAddress, EthernetCheckRefusesAMissingAddress)
{
    const IP ip { 192, 168, 1, 10 }, mask { 255, 255, 255, 0 };
    juce::String error;
    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (ip.data(), nullptr, mask.data(), false, error));
    EXPECT_EQ (error, zeroMessage);
}

TEST (XUtilityAddress, SubnetMaskMustBeOnesThenZeros)
{
    const struct { IP mask; bool contiguous; } cases[] {
        { { 255, 255, 255, 0 }, true },   { { 255, 255, 240, 0 }, true }, { { 255, 255, 255, 255 }, true },
        { { 0, 0, 0, 0 }, true },         { { 128, 0, 0, 0 }, true },     { { 255, 0, 255, 0 }, false },
        { { 255, 255, 255, 1 }, false },  { { 0, 255, 255, 255 }, false }, { { 255, 254, 255, 0 }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisContiguousSubnetMask (c.mask.data()), c.contiguous)
            << (int) c.mask[0] << "." << (int) c.mask[1] << "." << (int) c.mask[2] << "." << (int) c.mask[3];

    EXPECT_FALSE (XUtility::XisContiguousSubnetMask (nullptr));
}
