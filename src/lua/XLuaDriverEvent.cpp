/*
 * Turns a queued event into the call of one script global. The kind picks the row of a fixed table
 * for the name, and decides which fields of the event become arguments and in what order. Texts go
 * through strings the caller supplies, because the call holds only pointers to bytes.
 */
#include "XLuaDriverEvent.h"

XLuaDriverEvent XLuaDriverEvent::Xmake (Kind kind, XLuaDriverSource source, int sourceId, int connectionId)
{
    XLuaDriverEvent event;
    event.kind = kind;
    event.source = source;
    event.sourceId = sourceId;
    event.connectionId = connectionId;
    return event;
}

const XLuaDriverEvent::XCallback& XLuaDriverEvent::XgetCallback (Kind kind)
{
    // Indexed by the enum's value: a kind inserted in the middle without its own row here would
    // shift the name of each later one.
    static const XCallback callbacks[] = {
        { "LuaTCPServerConnectionCreatedCallback", "Unknown Error when trying to call LuaTCPServerConnectionCreatedCallback\n" },
        { "LuaTCPServerConnectionClosedCallback",  "Unknown Error when trying to call LuaTCPServerConnectionClosedCallback\n" },
        { "LuaTCPServerMessageReceivedCallback",   "Unknown Error when trying to call LuaTCPServerMessageReceivedCallback\n" },
        { "LuaTCPClientMessageReceivedCallback",   "Unknown Error when trying to call LuaTCPClientMessageReceivedCallback\n" },
        { "LuaUDPServerMessageReceivedCallback",   "Unknown Error when trying to call LuaUDPServerMessageReceivedCallback\n" },
        { "LuaURLReplyCallback",                   "Unknown Error when trying to call LuaURLReplyCallback\n" },
        { "LuaHTTPReplyCallback",                  "Unknown Error when trying to call LuaHTTPReplyCallback\n" },
        { "LuaUIUpdatedCallback",                  "Unknown Error when trying to call LuaUIUpdatedCallback\n" },
    };

    return callbacks[(int) kind];
}

XLuaDriverCall XLuaDriverEvent::XmakeCall (std::string& textBytes, std::string& secondTextBytes) const
{
    // Both strings are filled before any argument is added, since call.text stores the address of
    // their bytes; changing one afterwards could leave that address dangling.
    textBytes = text.toStdString();
    secondTextBytes = secondText.toStdString();

    XLuaDriverCall call;
    call.name = XgetCallback (kind).name;

    // The arguments in the order of each callback.
    if (kind == Kind::uiUpdated)
    {
        call.text (textBytes);
        call.text (secondTextBytes);
    }
    else
    {
        call.integer (sourceId);
    }

    if (kind == Kind::connectionCreated || kind == Kind::connectionClosed || kind == Kind::tcpServerMessage)
        call.integer (connectionId);

    if (kind == Kind::tcpServerMessage || kind == Kind::tcpClientMessage || kind == Kind::udpMessage)
        call.bytes (bytes.getData(), bytes.getSize());

    if (XisReply())
    {
        call.text (textBytes);
        call.integer (number);
    }

    // A urlReply thus passes sourceId, text, number, flag, while an httpReply ends after number.
    if (kind == Kind::urlReply)
        call.boolean (flag);

    return call;
}
