#include "XUtility.h"


const juce::String XUtility::C_validDecimalChar   ("0123456789-");
const juce::String XUtility::C_minusSignChar      ("-");
const juce::String XUtility::C_validHexChar       ("0123456789AaBbCcDdEeFf");
const juce::String XUtility::C_validMacSeparacter (":-");

namespace
{
    juce::String localisedMessage (int row)
    {
        if (row == XUtility::C_messageZeroAddress)
            return XUtility::XgetMessage (row, "IP or gateway or subnet mask address cannot be 0.0.0.0. Please fix the issue and try again.");

        return XUtility::XgetMessage (row, "IP and gateway need to be on the same network segment. Please fix the issue and try again.");
    }

    bool isValidAddressNumber (const juce::String& number)
    {
        return number.isNotEmpty()
            && number.containsOnly (XUtility::C_validDecimalChar)
            && number.lastIndexOf (XUtility::C_minusSignChar) <= 0;
    }

    bool isZeroAddress (const juce::uint8* address)
    {
        return address == nullptr
            || (address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == 0);
    }
}

//==============================================================================
bool XUtility::XconvertStringToIPAddress (const juce::String& text, juce::uint8* address)
{
    if (address == nullptr)
        return false;

    std::fill (address, address + 4, (juce::uint8) 0);

    const int dot1 = text.indexOfChar ('.');
    const int dot2 = dot1 > 0 ? text.indexOfChar (dot1 + 1, '.') : -1;
    const int dot3 = dot2 > dot1 + 1 ? text.indexOfChar (dot2 + 1, '.') : -1;

    if (dot1 <= 0 || dot2 <= dot1 + 1 || dot3 <= dot2 + 1)
        return false;

    const juce::String numbers[4] { text.substring (0, dot1),
                                    text.substring (dot1 + 1, dot2),
                                    text.substring (dot2 + 1, dot3),
                                    text.substring (dot3 + 1) };

    for (int i = 0; i < 4; ++i)
    {
        const int value = isValidAddressNumber (numbers[i]) ? XatoiText (numbers[i]) : -1;

        if (value < 0 || value > 255)
        {
            std::fill (address, address + 4, (juce::uint8) 0);
            return false;
        }

        address[i] = (juce::uint8) value;
    }

    return true;
}

juce::uint32 XUtility::XconvertStringToIPAddress (const juce::String& text)
{
    juce::uint8 bytes[4] {};

    if (! XconvertStringToIPAddress (text, bytes))
        return 0;

    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16)
         | ((juce::uint32) bytes[2] << 8)  |  (juce::uint32) bytes[3];
}

juce::String XUtility::XconvertIpAddressToString (const juce::uint8* address)
{
    if (address == nullptr)
        return {};

    return juce::String (address[0]) + "." + juce::String (address[1]) + "."
         + juce::String (address[2]) + "." + juce::String (address[3]);
}

//==============================================================================
bool XUtility::XconvertStringToMacAddress (const juce::String& text, juce::uint8* address)
{
    if (address == nullptr)
        return false;

    // Positions are counted in characters; a character of several UTF-8 bytes
    // can never be a hex digit or a separator, so it fails wherever it stands.
    const int length = text.length();

    for (int k = 0; k < 6; ++k)
    {
        const int start = 3 * k;
        const auto group = text.substring (start, start + 2);

        const bool valid = start < length
                        && group.isNotEmpty()
                        && group.containsOnly (C_validHexChar)
                        && (k == 5 || (start + 2 < length && C_validMacSeparacter.containsChar (text[start + 2])));

        if (! valid)
        {
            std::fill (address, address + 6, (juce::uint8) 0);
            return false;
        }

        address[k] = (juce::uint8) group.getHexValue32();
    }

    return true;
}

juce::String XUtility::XconvertMacAddressToString (const juce::uint8* address)
{
    if (address == nullptr)
        return {};

    return juce::MACAddress (address).toString().toUpperCase();
}

//==============================================================================
bool XUtility::XvalidateEthernetSetup (const juce::uint8* ip, const juce::uint8* gateway,
                                       const juce::uint8* mask, bool dhcp, juce::String& error)
{
    if (dhcp)
        return true;

    if (isZeroAddress (ip) || isZeroAddress (gateway) || isZeroAddress (mask))
    {
        error = localisedMessage (C_messageZeroAddress);
        return false;
    }

    for (int i = 0; i < 4; ++i)
    {
        if (((ip[i] ^ gateway[i]) & mask[i]) != 0)
        {
            error = localisedMessage (C_messageOtherSegment);
            return false;
        }
    }

    return true;
}

bool XUtility::XisContiguousSubnetMask (const juce::uint8* mask) noexcept
{
    if (mask == nullptr)
        return false;

    const juce::uint32 bits = ((juce::uint32) mask[0] << 24) | ((juce::uint32) mask[1] << 16)
                            | ((juce::uint32) mask[2] << 8) | (juce::uint32) mask[3];

    // Ones then zeros: the inverted mask plus one is a power of two (or wraps to 0).
    const juce::uint32 hostBits = ~bits;
    return (hostBits & (hostBits + 1)) == 0;
}
