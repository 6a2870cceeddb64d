// Bytes a device of another maker sends, tried against every message of a
// protocol that a user described, as the generic transports deliver them:
// each message decodes them (validated fields, terminators, checksums) and a
// match runs its processing proxies into a parameter identifier. The same
// protocol's messages are also built from the bytes as values and sent
// through the encoder.
//
// Input: the protocol's DEFINITION element, a 0xFF byte (never in UTF-8
// text), then the received bytes.

#include "XFuzzTarget.h"

#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <network/generic/XGenericMessage.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUTF8Text.h>

KAVREL_FUZZ_TARGET (GenericMessageDecoder)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto definitionText = input.takeUntil (0xFF);
    const auto received = input.takeRest();
    auto root = XfuzzParseXml (definitionText.getData(), definitionText.getSize());

    if (root == nullptr || ! root->hasTagName (XGenericProtocolDefinition::C_definitionTag))
        return 0;

    XGenericProtocolDefinition protocol;

    if (protocol.XloadXML (root.get()) == 0)
        return 0;

    const auto& description = protocol.XgetProtocolDescription();
    XDSPGenericParameterID id;
    const auto* bytes = static_cast<const std::uint8_t*> (received.getData());
    const auto length = (int) received.getSize();

    for (const auto& entry : description.messages)
    {
        XGenericMessage message (entry.second.get());

        if (message.XinterpretMessageBuffer (bytes, length))
        {
            description.XinitializeParameterIDData (&id);

            for (auto* proxy : entry.second->processingProxies)
            {
                juce::var value;
                XfuzzCheck (message.XreadMessageProxyParam (proxy, &id, value), "a decoded message gives no parameter");
                id.XregenerateProxyKey();
            }
        }

        // The received bytes as values of an outgoing message: a number, a
        // text and proxy values, with the identifier the device would have.
        description.XinitializeParameterIDData (&id);
        id.dspDecimals = length > 0 ? bytes[0] % 6 : 0;
        juce::var number (length >= 4 ? (int) juce::ByteOrder::bigEndianInt (bytes) : length);
        juce::var text (XUTF8Text::XrepairedText (received.getData(), (size_t) juce::jmin (length, 64)));
        juce::var port (length);
        juce::Array<juce::var*> proxies { &number, nullptr, &text };
        int sequence = length;

        for (auto* value : { &number, &text })
        {
            if (message.XloadMessageParamID (&id, &proxies, *value, port, sequence))
            {
                unsigned int generated = 0;
                const auto* wire = message.XgenerateMessageBuffer (generated);
                XfuzzCheck (wire == nullptr || generated <= (unsigned int) XGenericMessage::C_bufferSize,
                            "a generated message passes its buffer");

                if (wire != nullptr)
                    message.XinterpretMessageBuffer (wire, (int) generated);
            }
        }
    }

    return 0;
}
