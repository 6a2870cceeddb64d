#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    What the owner of an HTTP connection hears from it (the Lua driver host,
    the Halvercott service). Each connection passes the ID its owner gave it,
    so one listener can serve many connections.

    Both calls come from the connection's worker thread, never the message
    thread; listeners are called last added first.
*/
class XURLConnectionListener
{
public:
    virtual ~XURLConnectionListener() = default;

    /** A background request of XURLClientConnection finished. statusCode is the
        HTTP status, 0 when no connection was made; response is the body text,
        empty when none was read; jsonParsed tells whether the body parsed as
        JSON (the connection's background JSON value then holds it). */
    virtual void XURLCompleted (int connectionID, juce::String url, bool getRequest, int statusCode,
                                bool& jsonParsed, juce::String response) = 0;

    /** Data of a streaming XURLCurlClientConnection request arrived: text is
        what came since the previous call, decoded as UTF-8. value is always 0. */
    virtual void XHTTPAsyncMessageHandler (int connectionID, int value, juce::String text) = 0;
};
