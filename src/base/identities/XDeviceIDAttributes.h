#pragma once

#include "XDeviceID.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <type_traits>

//==============================================================================
/**
    Writes the attributes of one device identity element, each as one write of
    ` NAME="value"` with the value escaped for XML.

    The writer is sticky: after the first failed write it writes nothing more
    and every call reports false, so an identity lists its attributes one after
    the other and returns ok() at the end:
    @code
    XDeviceIDAttributeWriter w (stream);
    w.unsignedNumber (C_id, deviceID);
    w.textIfNotEmpty (C_name, deviceName);
    return w.ok();
    @endcode

    Not thread-safe; used on the caller's thread for one element.
*/
class XDeviceIDAttributeWriter
{
public:
    explicit XDeviceIDAttributeWriter (juce::OutputStream& target) noexcept : stream (target) {}

    /** True while every write so far has succeeded. */
    bool ok() const noexcept { return good; }

    //==============================================================================
    /** The text, escaped, written always (also when empty). */
    bool text (const juce::String& name, const juce::String& value);

    /** The text, escaped, written only when it is not empty. */
    bool textIfNotEmpty (const juce::String& name, const juce::String& value);

    /** A signed decimal number. */
    bool number (const juce::String& name, juce::int64 value);

    /** An unsigned decimal number. */
    bool unsignedNumber (const juce::String& name, juce::uint64 value);

    /** "TRUE" or "FALSE". */
    bool flag (const juce::String& name, bool value);

    /** "TRUE", written only when the flag is set. */
    bool flagIfSet (const juce::String& name, bool value);

    /** Four bytes as dotted decimal text. */
    bool ip (const juce::String& name, const uint8_t* address);

    /** Six bytes as upper-case hexadecimal pairs joined by "-". */
    bool mac (const juce::String& name, const uint8_t* address);

    /** The group of one Dante interface of the Ostrevin, Pelmor and Halvercott
        identities: DANTE_MAC_n (only when mac is given), DANTE_IP_n,
        DANTE_GATEWAY_n, DANTE_SUBNET_n and DANTE_DHCP_n, the flag byte as a
        decimal number. */
    bool danteInterface (int number, const uint8_t* macAddress, const uint8_t* address,
                         const uint8_t* gateway, const uint8_t* subnetMask, uint8_t dhcp);

private:
    bool write (const juce::String& name, const juce::String& value);

    juce::OutputStream& stream;
    bool good = true;

    JUCE_DECLARE_NON_COPYABLE (XDeviceIDAttributeWriter)
};

//==============================================================================
/**
    Reads the attributes of one device identity element. Names are matched
    exactly, with regard to case; a missing attribute reads as the empty text.
    Nothing here fails: a malformed value reads as 0, false or zero bytes.
*/
class XDeviceIDAttributeReader
{
public:
    explicit XDeviceIDAttributeReader (const juce::XmlElement& source) noexcept : element (source) {}

    /** The text as it stands (the parser has undone the escaping). */
    juce::String text (const juce::String& name) const;

    /** The value as a decimal number (XUtility::XparseUnsigned64): "-1" kept in
        16 bits is -1 again. */
    juce::uint64 number (const juce::String& name) const;

    /** The number kept in the width of T: its low bits. */
    template <typename T>
    T numberAs (const juce::String& name) const   { return static_cast<T> (number (name)); }

    /** True exactly when the text is "TRUE". */
    bool flag (const juce::String& name) const;

    /** Four address bytes; a missing or malformed text gives 0.0.0.0. */
    void ip (const juce::String& name, uint8_t* address) const;

    /** Six MAC bytes; a missing or malformed text gives six zero bytes. */
    void mac (const juce::String& name, uint8_t* address) const;

    /** Reads the group that XDeviceIDAttributeWriter::danteInterface writes;
        macAddress may be null for a family whose interfaces carry none. A
        missing DANTE_DHCP_n gives 0. */
    void danteInterface (int number, uint8_t* macAddress, uint8_t* address, uint8_t* gateway,
                         uint8_t* subnetMask, uint8_t& dhcp) const;

private:
    const juce::XmlElement& element;

    JUCE_DECLARE_NON_COPYABLE (XDeviceIDAttributeReader)
};

//==============================================================================
/** Field-wise comparison and copy of the fixed arrays the identities hold
    (addresses, slots, channel values). */
template <typename T, size_t N>
bool XsameDeviceIDArray (const T (&a)[N], const T (&b)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (! (a[i] == b[i]))
            return false;

    return true;
}

/** Writes a field only when its value changes. A proxy's identity is copied
    into from every heartbeat while its exchanges read the texts on other
    threads; a text written with an equal value would free the buffer such a
    reader may be holding. */
template <typename T>
void XassignIfChanged (T& target, const T& source)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        // Read on those threads through XDeviceID::XreadShared.
        if (target != source)
            XDeviceID::XwriteShared (target, source);
    }
    else if (! (target == source))
    {
        target = source;
    }
}

template <typename T, size_t N>
void XcopyDeviceIDArray (T (&target)[N], const T (&source)[N])
{
    for (size_t i = 0; i < N; ++i)
        XassignIfChanged (target[i], source[i]);
}
