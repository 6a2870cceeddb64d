#pragma once

#include <base/utilities/XBigEndian.h>
#include <base/utilities/XUtility.h>

#include <juce_core/juce_core.h>

#include <cstring>
#include <type_traits>

//==============================================================================
/**
    Big-endian reads and writes of the Ostrevin wire format. Every multi-byte
    number of an Ostrevin frame is big-endian, whatever the host.
*/
namespace XOstrevinBytes
{
    inline juce::uint16 XreadUint16 (const juce::uint8* p) noexcept              { return XBigEndian::Xread16 (p); }
    inline juce::uint32 XreadUint32 (const juce::uint8* p) noexcept              { return XBigEndian::Xread32 (p); }
    inline void XwriteUint16 (juce::uint8* p, juce::uint16 value) noexcept       { XBigEndian::Xwrite16 (p, value); }
    inline void XwriteUint32 (juce::uint8* p, juce::uint32 value) noexcept       { XBigEndian::Xwrite32 (p, value); }
}

//==============================================================================
/**
    A number field inside a frame buffer: the typed view through which a message
    or payload reads and writes one field in place.

    A field binds only when it lies wholly inside the buffer; an unbound field
    reads as 0 and ignores writes. So a message bound to a buffer that is too
    short for its payload can never touch memory outside it; the receivers
    still check the frame's length before they trust what they read.

    T is one of uint8, uint16, uint32 or int32; the wire order is big-endian.
*/
template <typename T>
class XOstrevinNumberField
{
    static_assert (sizeof (T) == 1 || sizeof (T) == 2 || sizeof (T) == 4, "1, 2 or 4 bytes");

public:
    /** Points the field at buffer + offset when those bytes lie in the buffer. */
    void Xbind (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 offset) noexcept
    {
        at = (buffer != nullptr && (juce::uint64) offset + sizeof (T) <= bufferLength) ? buffer + offset : nullptr;
    }

    void Xunbind() noexcept                 { at = nullptr; }
    bool XisBound() const noexcept          { return at != nullptr; }
    juce::uint8* XgetAddress() const noexcept { return at; }

    T Xget() const noexcept
    {
        if (at == nullptr)
            return T();

        if constexpr (sizeof (T) == 1)  return (T) at[0];
        if constexpr (sizeof (T) == 2)  return (T) XOstrevinBytes::XreadUint16 (at);
        if constexpr (sizeof (T) == 4)  return (T) XOstrevinBytes::XreadUint32 (at);
    }

    void Xset (T value) const noexcept
    {
        if (at == nullptr)
            return;

        if constexpr (sizeof (T) == 1)  at[0] = (juce::uint8) value;
        if constexpr (sizeof (T) == 2)  XOstrevinBytes::XwriteUint16 (at, (juce::uint16) value);
        if constexpr (sizeof (T) == 4)  XOstrevinBytes::XwriteUint32 (at, (juce::uint32) value);
    }

private:
    juce::uint8* at = nullptr;
};

//==============================================================================
/**
    A fixed-width byte field inside a frame buffer: a text, an address or a run
    of raw bytes. Binds, like a number field, only when it fits the buffer.

    Texts are written without a terminator when they fill the field, with zeros
    after them otherwise, and read up to the first zero or 0xFF byte.
*/
class XOstrevinByteField
{
public:
    void Xbind (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 offset, juce::uint32 fieldWidth) noexcept
    {
        const bool fits = buffer != nullptr && (juce::uint64) offset + fieldWidth <= bufferLength;
        at = fits ? buffer + offset : nullptr;
        width = fits ? fieldWidth : 0;
    }

    void Xunbind() noexcept                     { at = nullptr; width = 0; }
    bool XisBound() const noexcept              { return at != nullptr; }
    juce::uint8* XgetAddress() const noexcept   { return at; }
    juce::uint32 XgetWidth() const noexcept     { return width; }

    juce::String XgetText() const
    {
        return at != nullptr ? XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (at), (int) width)
                             : juce::String();
    }

    void XsetText (const juce::String& text) const
    {
        if (at != nullptr)
            XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (at), (int) width, text);
    }

    /** Copies the field's bytes out (count at most its width). */
    void XcopyTo (juce::uint8* destination, juce::uint32 count) const noexcept
    {
        if (at != nullptr && destination != nullptr && count > 0)
            std::memcpy (destination, at, juce::jmin (count, width));
    }

    /** Copies bytes in (count at most its width). */
    void XcopyFrom (const juce::uint8* source, juce::uint32 count) const noexcept
    {
        if (at != nullptr && source != nullptr && count > 0)
            std::memcpy (at, source, juce::jmin (count, width));
    }

private:
    juce::uint8* at = nullptr;
    juce::uint32 width = 0;
};
