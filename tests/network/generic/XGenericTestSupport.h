#pragma once

#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <network/generic/XGenericMessage.h>

#include <base/parameters/XDSPGenericParameterID.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

//==============================================================================
/** Bytes as upper-case hexadecimal pairs separated by blanks ("7E 41 0A"). */
inline std::string XgenericHex (const void* data, size_t size)
{
    std::string text;
    const auto* bytes = static_cast<const unsigned char*> (data);

    for (size_t i = 0; i < size; ++i)
    {
        static const char digits[] = "0123456789ABCDEF";

        if (i > 0)
            text += ' ';

        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }

    return text;
}

/** The bytes of "7E 41 0A". */
inline std::vector<unsigned char> XgenericBytes (const std::string& hex)
{
    std::vector<unsigned char> bytes;
    const auto pieces = juce::StringArray::fromTokens (juce::String (hex), " ", {});

    for (const auto& piece : pieces)
        if (piece.isNotEmpty())
            bytes.push_back ((unsigned char) piece.getHexValue32());

    return bytes;
}

/** A field of type appended to message, with WIDTH width (-1: variable). */
inline XGenericFieldDescription& XgenericAddField (XGenericMessageDescription& message, int type, int width = -1)
{
    auto& field = *message.xcreateField();
    field.id = (juce::uint8) (message.fields.size() - 1);
    field.dataType = type;
    field.width = width;
    field.fixedWidth = width > 0;
    return field;
}

/** The bytes of description loaded from id and value, in hex; "refused" when
    the load or the generate refuses. */
inline std::string XgenericBuild (const XGenericMessageDescription& description, XDSPGenericParameterID& id, const juce::var& value)
{
    XGenericMessage message (&description);
    juce::var port, copy (value);
    int sequence = 0;
    unsigned int length = 0;

    if (! message.XloadMessageParamID (&id, nullptr, copy, port, sequence))
        return "refused";

    const auto* bytes = message.XgenerateMessageBuffer (length);
    return bytes != nullptr ? XgenericHex (bytes, length) : std::string ("refused");
}

/** Generates message (loaded with value when given) and returns its bytes in hex. */
inline std::string XgenericEncode (const XGenericMessageDescription& description, const juce::var& value = {},
                                   XDSPGenericParameterID* id = nullptr)
{
    XDSPGenericParameterID none;

    if (! value.isVoid() || id != nullptr)
        return XgenericBuild (description, id != nullptr ? *id : none, value);

    XGenericMessage message (&description);
    unsigned int length = 0;
    const auto* bytes = message.XgenerateMessageBuffer (length);
    return bytes != nullptr ? XgenericHex (bytes, length) : std::string ("refused");
}

//==============================================================================
/** The text of a fixture file of this folder. */
inline juce::String XgenericFixtureText (const juce::String& name)
{
    return juce::File (KAVREL_GENERIC_FIXTURE_DIR).getChildFile (name).loadFileAsString();
}

/** The DEFINITION element of a protocol library text, read by a definition. */
inline std::unique_ptr<XGenericProtocolDefinition> XgenericLoadDefinition (const juce::String& libraryText)
{
    auto root = juce::parseXML (libraryText);

    if (root == nullptr)
        return nullptr;

    auto* element = root->getChildByName ("LIBRARY") != nullptr ? root->getChildByName ("LIBRARY")->getChildByName ("DEFINITION")
                                                                : root.get();
    auto protocol = std::make_unique<XGenericProtocolDefinition>();

    if (element == nullptr || protocol->XloadXML (element) == 0)
        return nullptr;

    return protocol;
}

/** A protocol read from a DEFINITION element written in text. */
inline std::unique_ptr<XGenericProtocolDefinition> XgenericProtocol (const juce::String& definitionText)
{
    return XgenericLoadDefinition (definitionText);
}

/** What the definition writes. */
inline juce::String XgenericWrite (XGenericProtocolDefinition& protocol)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (protocol.XupdateXML (&out));
    return out.toString();
}
