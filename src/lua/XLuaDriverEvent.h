#pragma once

#include "XLuaDriverCall.h"

#include <juce_core/juce_core.h>

#include <string>

//==============================================================================
/** What a driver's network objects are, as sources of events. */
enum class XLuaDriverSource { tcpServer, tcpClient, udpServer, urlClient, httpClient, none };

//==============================================================================
/**
    One thing that happened to a Lua driver, waiting on its queue for the
    driver's thread: a connection, a message, a reply, a control's write.

    Each kind of event becomes one call of one script callback; XmakeCall
    turns the event into that call, with the arguments in the callback's
    order. Pure data: no Lua state is in reach.
*/
struct XLuaDriverEvent
{
    /** In the order of the callbacks' table. */
    enum class Kind { connectionCreated, connectionClosed, tcpServerMessage, tcpClientMessage, udpMessage,
                      urlReply, httpReply, uiUpdated };

    Kind kind = Kind::uiUpdated;
    XLuaDriverSource source = XLuaDriverSource::none;
    int sourceId = 0;
    int connectionId = 0;
    juce::MemoryBlock bytes;
    juce::String text, secondText;
    int number = 0;
    bool flag = false;
    juce::var value;

    /** An event of kind from the source, nothing else filled in yet. */
    static XLuaDriverEvent Xmake (Kind kind, XLuaDriverSource source, int sourceId, int connectionId = 0);

    //==============================================================================
    /** The global the script handles an event kind with, and the console text
        of an error value that is no text. */
    struct XCallback
    {
        const char* name;
        const char* unknownError;
    };

    static const XCallback& XgetCallback (Kind kind);

    /** The call of this event's callback. The texts' bytes are kept in
        textBytes and secondTextBytes, which must outlive the call; the
        message bytes are the event's own. */
    XLuaDriverCall XmakeCall (std::string& textBytes, std::string& secondTextBytes) const;

    /** True for the replies of URL and HTTP clients. */
    bool XisReply() const noexcept          { return kind == Kind::urlReply || kind == Kind::httpReply; }
};
