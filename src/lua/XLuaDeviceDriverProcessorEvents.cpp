// The driver callbacks: what the transports, the URL and HTTP clients and the
// DSP proxies report is queued here, on their threads, and becomes one
// protected call of the script's callback on the driver's own thread.

#include "XLuaDeviceDriverProcessor.h"

#include <network/http/XURLClientConnection.h>

#include <string>

//==============================================================================
XLuaDeviceDriverProcessor::XEvent XLuaDeviceDriverProcessor::xmakeEvent (XEvent::Kind kind, XSource source, int sourceId,
                                                                        int connectionId)
{
    // Only the kind and the ids are set here; each handler adds its own payload before posting.
    // The ids are what the event keeps of its origin, so no pointer to a connection or client
    // waits in the queue.
    XEvent event;
    event.kind = kind;
    event.source = source;
    event.sourceId = sourceId;
    event.connectionId = connectionId;
    return event;
}

void XLuaDeviceDriverProcessor::XtcpLuaConnectionCreatedHandler (int serverId, int connectionId, XTCPProcessor*, int)
{
    // The connection pointer and the port are dropped, as the callback gets only the two ids. The
    // false marks a control event, which is queued even when the queue is at its limit.
    xpost (xmakeEvent (XEvent::Kind::connectionCreated, XSource::tcpServer, serverId, connectionId), false);
}

void XLuaDeviceDriverProcessor::XtcpLuaConnectionRemovedHandler (int serverId, int connectionId, XTCPProcessor*, int)
{
    // Comes from the network tick on the message thread: it never waits.
    xpost (xmakeEvent (XEvent::Kind::connectionClosed, XSource::tcpServer, serverId, connectionId), false);
}

void XLuaDeviceDriverProcessor::XtcpLuaMessageHandler (int serverId, int connectionId, juce::MemoryBlock& data,
                                                       unsigned int length)
{
    auto event = xmakeEvent (XEvent::Kind::tcpServerMessage, XSource::tcpServer, serverId, connectionId);
    // The bytes are copied because the callback runs later, on another thread. The smaller size
    // wins: a length of 10 with a block of 4 bytes queues 4, so the copy never reads past the
    // block.
    event.bytes.append (data.getData(), juce::jmin ((size_t) length, data.getSize()));
    // The true marks a data event: with the queue at its limit, the reporting thread waits here
    // for room.
    xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XtcpLuaClientMessageHandler (int clientId, void* data, int length)
{
    auto event = xmakeEvent (XEvent::Kind::tcpClientMessage, XSource::tcpClient, clientId);

    // length is signed, and a negative one cast to size_t would become a huge size. With null or
    // no data the event is still posted, and the script's callback runs with empty bytes.
    if (data != nullptr && length > 0)
        event.bytes.append (data, (size_t) length);

    xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XudpLuaMessageHandler (int serverId, juce::MemoryBlock& data, unsigned int length)
{
    auto event = xmakeEvent (XEvent::Kind::udpMessage, XSource::udpServer, serverId);
    event.bytes.append (data.getData(), juce::jmin ((size_t) length, data.getSize()));
    xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XURLCompleted (int clientId, juce::String, bool, int statusCode, bool& jsonParsed,
                                               juce::String reply)
{
    auto event = xmakeEvent (XEvent::Kind::urlReply, XSource::urlClient, clientId);
    event.text = reply;
    event.number = statusCode;
    // jsonParsed is a reference to the caller's variable, so its value is taken now and not when
    // the event is dispatched.
    event.flag = jsonParsed;

    {
        // The client's thread reports one reply at a time and sets its value
        // just before: the value of this very reply travels with it. The
        // client cannot go while its thread is in here.
        const std::lock_guard<std::mutex> lock (queueMutex);

        // The cast relies on the source kind passed to the lookup matching the class. When no
        // client has this id, the reply is still posted, without a value from the client.
        if (auto* client = static_cast<XURLClientConnection*> (xfindSource (XSource::urlClient, clientId)))
            event.value = client->XgetBackgroundJsonResult();
    }

    // Posted once the block above has released queueMutex, since a data event may wait for room.
    xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XHTTPAsyncMessageHandler (int clientId, int number, juce::String reply)
{
    auto event = xmakeEvent (XEvent::Kind::httpReply, XSource::httpClient, clientId);
    event.text = reply;
    event.number = number;
    xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XUIUpdatedHandler (const juce::String& objectName, const juce::String& valueText)
{
    // A control's write has no network source; the 0 is a filler that xdispatch does not pass to
    // the script.
    auto event = xmakeEvent (XEvent::Kind::uiUpdated, XSource::none, 0);
    event.text = objectName;
    event.secondText = valueText;
    xpost (std::move (event), true);
}

//==============================================================================
namespace
{
    /** The callback of each kind of event, and its console text for an error
        value that is no text; in the order of XEvent::Kind. */
    struct XLuaDriverCallback
    {
        const char* name;
        const char* unknownError;
    };

    // Indexed directly by the kind's number, without a range check: a new kind needs its row at
    // the same position, or events reach the wrong callback.
    const XLuaDriverCallback xLuaDriverCallbacks[] = {
        { "LuaTCPServerConnectionCreatedCallback", "Unknown Error when trying to call LuaTCPServerConnectionCreatedCallback\n" },
        { "LuaTCPServerConnectionClosedCallback",  "Unknown Error when trying to call LuaTCPServerConnectionClosedCallback\n" },
        { "LuaTCPServerMessageReceivedCallback",   "Unknown Error when trying to call LuaTCPServerMessageReceivedCallback\n" },
        { "LuaTCPClientMessageReceivedCallback",   "Unknown Error when trying to call LuaTCPClientMessageReceivedCallback\n" },
        { "LuaUDPServerMessageReceivedCallback",   "Unknown Error when trying to call LuaUDPServerMessageReceivedCallback\n" },
        { "LuaURLReplyCallback",                   "Unknown Error when trying to call LuaURLReplyCallback\n" },
        { "LuaHTTPReplyCallback",                  "Unknown Error when trying to call LuaHTTPReplyCallback\n" },
        { "LuaUIUpdatedCallback",                  "Unknown Error when trying to call LuaUIUpdatedCallback\n" },
    };
}

// Turns one queued event into one Lua call. The order of the blocks below is the order of the
// script's arguments: a tcpServerMessage from server 3, connection 7 calls its callback with 3, 7
// and the bytes; a urlReply passes client id, reply, status and JSON flag.
void XLuaDeviceDriverProcessor::xdispatch (XEvent& event)
{
    using Kind = XEvent::Kind;
    const auto& callback = xLuaDriverCallbacks[(int) event.kind];
    // Both strings live until the function returns, so they outlast the call that uses them.
    const auto text = event.text.toStdString();
    const auto secondText = event.secondText.toStdString();

    XCall call;
    call.name = callback.name;

    // The arguments in the order of each callback.
    if (event.kind == Kind::uiUpdated)
    {
        call.text (text);
        call.text (secondText);
    }
    else
    {
        call.integer (event.sourceId);
    }

    if (event.kind == Kind::connectionCreated || event.kind == Kind::connectionClosed || event.kind == Kind::tcpServerMessage)
        call.integer (event.connectionId);

    if (event.kind == Kind::tcpServerMessage || event.kind == Kind::tcpClientMessage || event.kind == Kind::udpMessage)
        call.bytes (event.bytes.getData(), event.bytes.getSize());

    if (event.kind == Kind::urlReply || event.kind == Kind::httpReply)
    {
        call.text (text);
        call.integer (event.number);
    }

    if (event.kind == Kind::urlReply)
    {
        call.boolean (event.flag);
        // Stored before the call, so the value is in place while the callback runs. It is kept per
        // client id, and a client's next reply replaces it.
        urlBackgroundReplies[event.sourceId] = event.value;
    }

    // True only while a reply callback runs. The reset after xcall is reached even when the script
    // fails, because the call is protected and reports its own failure to the console.
    replyCallback = event.kind == Kind::urlReply || event.kind == Kind::httpReply;
    xcall (call, callback.unknownError);
    replyCallback = false;
}
