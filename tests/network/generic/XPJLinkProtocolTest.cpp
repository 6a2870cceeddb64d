// The shipped PJLink description and the projector's authentication, from
// literal bytes: the commands and queries sent, the answers that move the
// panel's lamp, input and mute, and the greeting and digest of a projector
// whose authentication is switched on.

#include "XGenericTestSupport.h"

#include <network/generic/XPJLinkAuthentication.h>

namespace
{
    /** The PJLink definition of the shipped protocol library. */
    std::unique_ptr<XGenericProtocolDefinition> xshippedPJLink()
    {
        const auto library = juce::File (KAVREL_RESOURCE_DIR).getChildFile ("libraries/KavrelGenericProtocolConf.xml");
        auto root = juce::parseXML (library.loadFileAsString());

        if (root == nullptr || root->getChildByName ("LIBRARY") == nullptr)
            return nullptr;

        for (auto* element : root->getChildByName ("LIBRARY")->getChildWithTagNameIterator ("DEFINITION"))
        {
            if (element->getIntAttribute ("ID") != 2000001)
                continue;

            auto protocol = std::make_unique<XGenericProtocolDefinition>();
            return protocol->XloadXML (element) != 0 ? std::move (protocol) : nullptr;
        }

        return nullptr;
    }

    /** "Function=value" for each value the frame gives, in order, as the
        generic service reads a received frame: the first message of the
        process list that matches, then each of its processing proxies. */
    std::string xanswers (const XGenericProtocolDescription& protocol, const std::string& text)
    {
        std::string told;

        for (auto* description : protocol.processMessages)
        {
            XGenericMessage message (description);

            if (! message.XinterpretMessageBuffer (text.data(), (int) text.size()))
                continue;

            for (auto* proxy : description->processingProxies)
            {
                XDSPGenericParameterID parameter;
                protocol.XinitializeParameterIDData (&parameter);
                juce::var value;

                if (message.XreadMessageProxyParam (proxy, &parameter, value))
                    told += (told.empty() ? "" : " ") + parameter.keyAttributes.XgetText (0).toStdString() + "=" + value.toString().toStdString();
            }

            return told;
        }

        return "none";
    }
}

TEST (XPJLinkProtocol, CommandsAndQueriesAreSentAsTheProjectorReadsThem)
{
    const auto definition = xshippedPJLink();
    ASSERT_NE (definition, nullptr);
    const auto& protocol = definition->XgetProtocolDescription();

    EXPECT_EQ (protocol.authentication, X_AUTH_PJLINK);
    EXPECT_EQ (protocol.XgetAuthenticationAttributeIndex(), 0);
    ASSERT_EQ (protocol.deviceParameterIDs.size(), 1);
    EXPECT_EQ (protocol.deviceParameterIDs[0]->name, "Password");

    struct Case { int message; int value; const char* bytes; };
    const Case cases[] = {
        { 1, 1,  "25 31 50 4F 57 52 20 31 0D" },            // %1POWR 1
        { 1, 0,  "25 31 50 4F 57 52 20 30 0D" },            // %1POWR 0
        { 2, 31, "25 31 49 4E 50 54 20 33 31 0D" },         // %1INPT 31
        { 3, 1,  "25 31 41 56 4D 54 20 31 31 0D" },         // %1AVMT 11
        { 7, -1, "25 31 50 4F 57 52 20 3F 0D" },            // %1POWR ?
        { 8, -1, "25 31 49 4E 50 54 20 3F 0D" },            // %1INPT ?
        { 9, -1, "25 31 41 56 4D 54 20 3F 0D" },            // %1AVMT ?
        { 15, -1, "25 32 53 56 4F 4C 20 30 0D" },           // %2SVOL 0
        { 16, -1, "25 32 53 56 4F 4C 20 31 0D" },           // %2SVOL 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        const auto* message = protocol.XgetMessage (c.message);
        ASSERT_NE (message, nullptr);
        XDSPGenericParameterID parameter;
        protocol.XinitializeParameterIDData (&parameter);
        EXPECT_EQ (c.value < 0 ? XgenericEncode (*message) : XgenericEncode (*message, c.value, &parameter), c.bytes);
    }

    // The three queries go every 3 s, whatever the panel shows.
    ASSERT_EQ (protocol.tcpPeriodicMessages.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (protocol.tcpPeriodicMessages[i]->message, protocol.XgetMessage (7 + i));
        EXPECT_EQ (protocol.tcpPeriodicMessages[i]->periodicTime, 3000);
    }
}

TEST (XPJLinkProtocol, AnswersNameTheValuesThePanelShows)
{
    const auto definition = xshippedPJLink();
    ASSERT_NE (definition, nullptr);
    const auto& protocol = definition->XgetProtocolDescription();

    struct Case { const char* frame; const char* told; };
    const Case cases[] = {
        // The lamp and the On and Off buttons show the power the projector answers.
        { "%1POWR=1\r",   "Power Status=1 Power=1" },
        { "%1POWR=0\r",   "Power Status=0 Power=0" },
        { "%1POWR=3\r",   "Power Status=3 Power=3" },
        { "%1INPT=31\r",  "Input=31" },
        { "%1AVMT=11\r",  "Picture Mute=1 Sound Mute=0" },
        { "%1AVMT=21\r",  "Sound Mute=1 Picture Mute=0" },
        { "%1AVMT=31\r",  "Picture Mute=1 Sound Mute=1" },
        { "%1AVMT=30\r",  "Picture Mute=0 Sound Mute=0" },
        // Acknowledgements and errors change nothing the panel shows.
        { "%1POWR=OK\r",  "none" },
        { "%1POWR=ERR3\r", "none" },
        { "%1INPT=ERR2\r", "none" },
        { "%1AVMT=OK\r",  "none" },
        { "PJLINK 0\r",   "none" },
        { "PJLINK ERRA\r", "none" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (xanswers (protocol, c.frame), c.told) << c.frame;
}

TEST (XPJLinkAuthentication, GreetingsAreReadByTheirKind)
{
    using Greeting = XPJLinkAuthentication::XGreeting;
    struct Case { std::string bytes; Greeting::Kind kind; const char* random; };
    const Case cases[] = {
        { "PJLINK 0\r",                             Greeting::open,          "" },
        { "PJLINK 0",                               Greeting::open,          "" },
        { "PJLINK 1 498e4a67\r",                    Greeting::needsPassword, "498e4a67" },
        { "PJLINK 1 " + std::string (32, 'a'),      Greeting::needsPassword, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
        { "PJLINK 1 " + std::string (33, 'a'),      Greeting::notGreeting,   "" },
        { "PJLINK 1 \r",                            Greeting::notGreeting,   "" },
        { "PJLINK 1 49 8e\r",                       Greeting::notGreeting,   "" },
        { "PJLINK 1 49\xff" "8e\r",                 Greeting::notGreeting,   "" },
        { "PJLINK ERRA\r",                          Greeting::notGreeting,   "" },
        { "%1POWR=1\r",                             Greeting::notGreeting,   "" },
        { "",                                       Greeting::notGreeting,   "" },
    };

    for (const auto& c : cases)
    {
        const auto read = XPJLinkAuthentication::XreadGreeting (c.bytes.data(), (int) c.bytes.size());
        EXPECT_EQ (read.kind, c.kind) << c.bytes;
        EXPECT_EQ (read.random, c.random) << c.bytes;
    }

    EXPECT_TRUE (XPJLinkAuthentication::XisPasswordRefusal ("PJLINK ERRA\r", 12));
    EXPECT_TRUE (XPJLinkAuthentication::XisPasswordRefusal ("PJLINK ERRA", 11));
    EXPECT_FALSE (XPJLinkAuthentication::XisPasswordRefusal ("PJLINK ERR", 10));
    EXPECT_FALSE (XPJLinkAuthentication::XisPasswordRefusal (nullptr, 0));
}

TEST (XPJLinkAuthentication, CommandsCarryTheDigestOfRandomAndPassword)
{
    // The digest of the protocol's own worked example, then what the
    // projector reads: digest and command as one line.
    const auto prefix = XPJLinkAuthentication::XcommandPrefix ("498e4a67", "JBMIAProjectorLink");
    EXPECT_EQ (prefix, "5d8409bc1c3fa39749434aa3a5c38682");

    const auto line = prefix + "%1POWR 1\r";
    EXPECT_EQ (XgenericHex (line.toRawUTF8(), line.getNumBytesAsUTF8()),
               "35 64 38 34 30 39 62 63 31 63 33 66 61 33 39 37 34 39 34 33 34 61 61 33 61 35 63 33 38 36 38 32 "
               "25 31 50 4F 57 52 20 31 0D");

    // A password beyond ASCII is taken as its UTF-8 bytes.
    EXPECT_EQ (XPJLinkAuthentication::XcommandPrefix ("00000000", juce::String::fromUTF8 ("\xc3\xa9")),
               "f7c44139507bcb80409886e435dcebbb");
}
