#pragma once

#include <network/pelmor/XPelmorMessage.h>

//==============================================================================
/** Appending segments by path or system target with text or byte data; texts
    travel as their whole UTF-8 byte sequence. Each returns false when the
    codec refused the segment. */
namespace XPelmorSegments
{
    inline bool XaddBytes (XPelmorMessage& message, KavrelPelmorCommandID command, const juce::String& path,
                           const unsigned char* data, juce::uint32 length)
    {
        const auto* target = path.toRawUTF8();
        return message.XaddSegment (command, reinterpret_cast<const unsigned char*> (target),
                                    (juce::uint32) path.getNumBytesAsUTF8(), data, length) != 0;
    }

    inline bool XaddText (XPelmorMessage& message, KavrelPelmorCommandID command, const juce::String& path, const juce::String& text)
    {
        return XaddBytes (message, command, path, reinterpret_cast<const unsigned char*> (text.toRawUTF8()),
                          (juce::uint32) text.getNumBytesAsUTF8());
    }

    inline bool XaddText (XPelmorMessage& message, KavrelPelmorCommandID command, KavrelSystemTargetID target, const juce::String& text)
    {
        XPelmorMessage::XbuildProtocolTables();
        return XaddText (message, command, XPelmorMessage::C_systemTargetString[target], text);
    }

    inline bool XaddEmpty (XPelmorMessage& message, KavrelPelmorCommandID command, const juce::String& path)
    {
        return XaddBytes (message, command, path, nullptr, 0);
    }
}
