#include <lua/XLuaDriverEvent.h>

#include <gtest/gtest.h>

namespace
{
    /** A call's arguments as text: i7 an integer, b1 a boolean, s'ab' bytes. */
    juce::String xArguments (const XLuaDriverCall& call)
    {
        juce::StringArray parts;

        for (const auto& a : call.arguments)
        {
            switch (a.kind)
            {
                case XLuaDriverCall::XValue::Kind::integer: parts.add ("i" + juce::String (a.integer)); break;
                case XLuaDriverCall::XValue::Kind::boolean: parts.add (a.boolean ? "b1" : "b0"); break;
                case XLuaDriverCall::XValue::Kind::number:  parts.add ("n" + juce::String (a.number)); break;
                case XLuaDriverCall::XValue::Kind::bytes:
                    parts.add ("s'" + juce::String (static_cast<const char*> (a.data), a.size) + "'");
                    break;
            }
        }

        return parts.joinIntoString (" ");
    }
}

TEST (XLuaDriverEvent, EachKindCallsItsCallbackWithTheArgumentsInItsOrder)
{
    using Kind = XLuaDriverEvent::Kind;
    using Source = XLuaDriverSource;

    const struct { Kind kind; Source source; const char* callback; const char* arguments; } cases[] =
    {
        { Kind::connectionCreated, Source::tcpServer,  "LuaTCPServerConnectionCreatedCallback", "i3 i9" },
        { Kind::connectionClosed,  Source::tcpServer,  "LuaTCPServerConnectionClosedCallback",  "i3 i9" },
        { Kind::tcpServerMessage,  Source::tcpServer,  "LuaTCPServerMessageReceivedCallback",   "i3 i9 s'msg'" },
        { Kind::tcpClientMessage,  Source::tcpClient,  "LuaTCPClientMessageReceivedCallback",   "i3 s'msg'" },
        { Kind::udpMessage,        Source::udpServer,  "LuaUDPServerMessageReceivedCallback",   "i3 s'msg'" },
        { Kind::urlReply,          Source::urlClient,  "LuaURLReplyCallback",                   "i3 s'reply' i404 b1" },
        { Kind::httpReply,         Source::httpClient, "LuaHTTPReplyCallback",                  "i3 s'reply' i404" },
        { Kind::uiUpdated,         Source::none,       "LuaUIUpdatedCallback",                  "s'reply' s'on'" },
    };

    for (const auto& c : cases)
    {
        auto event = XLuaDriverEvent::Xmake (c.kind, c.source, 3, 9);
        event.bytes.append ("msg", 3);
        event.text = "reply";
        event.secondText = "on";
        event.number = 404;
        event.flag = true;

        std::string text, secondText;
        const auto call = event.XmakeCall (text, secondText);
        EXPECT_STREQ (call.name, c.callback);
        EXPECT_EQ (xArguments (call), c.arguments) << c.callback;
        EXPECT_EQ (juce::String (XLuaDriverEvent::XgetCallback (c.kind).unknownError),
                   "Unknown Error when trying to call " + juce::String (c.callback) + "\n");
        EXPECT_EQ (event.XisReply(), c.kind == Kind::urlReply || c.kind == Kind::httpReply) << c.callback;
        EXPECT_EQ (call.table, nullptr);
    }
}

TEST (XLuaDriverEvent, AMessageKeepsItsZeroBytes)
{
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::udpMessage, XLuaDriverSource::udpServer, 1);
    const char bytes[] = { 'a', 0, 'b' };
    event.bytes.append (bytes, sizeof (bytes));

    std::string text, secondText;
    const auto call = event.XmakeCall (text, secondText);
    ASSERT_EQ (call.arguments.size(), 2u);
    EXPECT_EQ (std::string (static_cast<const char*> (call.arguments[1].data), call.arguments[1].size), std::string (bytes, 3));
}
