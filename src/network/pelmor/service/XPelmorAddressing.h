#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    How Pelmor datagrams and device records name devices: by MAC address text
    ("/Int/SrcMac", "/Int/DestMac", "/Sys/Mac"), read as a 48-bit number for
    the device ID, and how the services read the texts and numbers of segment
    data.

    Pure functions; any thread.
*/
struct XPelmorAddressing
{
    /** The device ID of the MAC text in data (up to length bytes or the first
        zero byte). False when the text is localMac itself (this application's
        own message) or not a MAC address. */
    static bool XsourceDeviceID (const unsigned char* data, juce::uint32 length,
                                 const juce::MemoryBlock& localMac, juce::uint64& deviceID);

    /** True when an "/Int/DestMac" value names this application: it equals
        localMac byte for byte, or is the broadcast "00-00-00-00-00-00". */
    static bool XdestinationMatches (const unsigned char* data, juce::uint32 length, const juce::MemoryBlock& localMac);

    /** The six bytes as one big-endian number, the first byte in bits 47..40. */
    static juce::uint64 XdeviceIDFromMac (const juce::uint8* mac) noexcept;

    /** Segment data as text: UTF-8 up to length bytes or the first zero byte;
        malformed sequences are repaired, never dropped. Null gives "". */
    static juce::String Xtext (const unsigned char* data, juce::uint32 length);

    /** Segment data read as C's atoi reads it: leading blanks, an optional
        sign, the digits up to the first other byte; 0 without digits. Values
        past the int range saturate. */
    static int Xdecimal (const unsigned char* data, juce::uint32 length) noexcept;

    /** True when the data is exactly text's bytes. */
    static bool Xequals (const unsigned char* data, juce::uint32 length, const char* text) noexcept;
};
