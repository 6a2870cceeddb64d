// Third-party control messages: the raw texts of a parameter (from projects
// and the parameter editor) turned into message bytes, and the replies of the
// device, which arrive from the network, checked and decoded.
//
// Input: twelve framing bytes (string format, start type, start byte, end
// type, end byte, checksum type, checksum start, checksum length, value
// format, value start, value length, decimals; the positions and decimals as
// signed bytes), the raw text, a 0xFF byte, the expected reply, a 0xFF byte,
// then the reply. 0xFF never occurs in UTF-8 text.

#include "XFuzzTarget.h"

#include <base/parameters/X3rdPartyMessage.h>

namespace
{
    X3rdPartyFraming takeFraming (XFuzzInput& input)
    {
        X3rdPartyFraming f;
        f.stringFormat = input.takeByte() % 6;   // 5: a format no text has
        f.startType = (Kavrel3rdPartyStringStart) (input.takeByte() % 2);
        f.customStartByte = input.takeByte();
        f.endType = (Kavrel3rdPartyStringEnd) (input.takeByte() % 5);
        f.customEndByte = input.takeByte();
        f.checkSumType = (Kavrel3rdPartyCheckSumType) (input.takeByte() % 4);
        f.checkSumStart = (juce::int8) input.takeByte();
        f.checkSumLength = (juce::int8) input.takeByte();
        f.valueFormat = (Kavrel3rdPartyValueFormat) (input.takeByte() % 6);
        f.readResultValueStart = (juce::int8) input.takeByte();
        f.readResultValueLength = (juce::int8) input.takeByte();
        f.dspDecimals = (juce::int8) input.takeByte();
        return f;
    }
}

KAVREL_FUZZ_TARGET (ThirdPartyMessage)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto framing = takeFraming (input);
    const auto rawText = input.takeUntil (0xFF);
    const auto expectedReply = input.takeUntil (0xFF);
    const auto reply = input.takeRest();

    // The text as a project holds it: the bytes of an attribute, whatever they are.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (rawText.getData()), (int) rawText.getSize());

    juce::MemoryBlock message;
    juce::StringArray tokens;
    X3rdPartyMessage::xconvertStringToBinary (framing, text, message, tokens, true);
    X3rdPartyMessage::xgenerateCheckSum (framing, message);

    int value = 0;
    X3rdPartyMessage::XinterpretReadResultString (framing, expectedReply, reply, value);

    // The value bytes alone, as the parameter editor's test decodes them.
    X3rdPartyMessage::xobtainValue (framing.valueFormat, framing.dspDecimals,
                                    static_cast<const unsigned char*> (reply.getData()), (int) reply.getSize(), value);

    const auto shown = X3rdPartyMessage::XconvertDSPRawToDSPString (framing.valueFormat, framing.dspDecimals, value);
    X3rdPartyMessage::XconvertUIRawToUIString (framing.dspDecimals, value);
    X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (framing.valueFormat, framing.dspDecimals, shown.getDoubleValue());
    return 0;
}
