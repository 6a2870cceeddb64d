#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Static conversions shared by every subsystem. The helpers never throw and
    never log: a parser returns bool and zeroes its output on failure, a
    converter returns the empty text for an empty input.
*/
class XUtility
{
public:
    /** The current local time as "%4d-%02d-%02d %02d:%02d:%02d.%03d", read once
        with millisecond resolution; 23 characters with a four-digit year. */
    static juce::String XgetCurrentTimeStamp();

    /** Reads text the way the C library's atoi does: leading white space, an
        optional sign, decimal digits up to the first other character; 0 when
        there are none. Values beyond the int range saturate instead of
        overflowing. */
    static int XatoiText (const juce::String& text) noexcept;

    /** The application-wide empty text, never changed. */
    static const juce::String C_stringEmpty;

    //==============================================================================
    // Addresses and Ethernet settings (XUtilityAddress.cpp)
    // -- section: address --
    // -- end: address --

    //==============================================================================
    // Text, hex and typed values (XUtilityText.cpp)
    // -- section: text --
    // -- end: text --

    //==============================================================================
    // Names, versions, time texts and event strings (XUtilityNames.cpp)
    // -- section: names --
    // -- end: names --

    //==============================================================================
    // Hashes, file digest and file signature (XUtilityHash.cpp)
    // -- section: hash --
    // -- end: hash --

    //==============================================================================
    // Zip archives (XUtilityZip.cpp)
    // -- section: zip --
    // -- end: zip --

    //==============================================================================
    // CRC-32 (XUtilityCRC.cpp)
    // -- section: crc --
    // -- end: crc --

    //==============================================================================
    // Second-family USB firmware image text (XUtilityOstrevinFirmware.cpp)
    // -- section: ostrevin firmware --
    // -- end: ostrevin firmware --

    //==============================================================================
    // Colour names and utility texts (XUtilityColours.cpp)
    // -- section: colours --
    // -- end: colours --

    //==============================================================================
    // Target and data pair buffers (XUtilityPairBuffer.cpp)
    // -- section: pair buffer --
    // -- end: pair buffer --

    //==============================================================================
    // Coefficient and configuration files (XUtilityFileLoaders.cpp)
    // -- section: file loaders --
    // -- end: file loaders --
};
