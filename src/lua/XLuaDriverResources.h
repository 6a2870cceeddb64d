#pragma once

#include "XLuaDriverEvent.h"

#include <base/core/XOncePerSecondLog.h>
#include <network/core/XResourceBudget.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Writes one text to a Lua driver's console. */
using XLuaDriverConsoleLog = std::function<void (const juce::String&)>;

//==============================================================================
/**
    What all Lua drivers together may hold at once: one XResourceBudget that
    every driver's servers, clients, accepted connections, UDP destinations
    and web requests take their cost from before they make a thread or a
    descriptor (or queue a request), and give back when they go. The per
    driver caps (XLuaDriverSockets, XLuaDriverWebClients) keep one driver to
    its share; this keeps all of them together to a share of the process.

    The bound: C_maxThreads threads, C_maxDescriptors descriptors,
    C_maxConnections connections accepted by the drivers' TCP servers (each
    also a thread and a descriptor: peers can take at most half of the
    descriptors), C_maxRequests web requests waiting or under way and
    C_maxRequestBytes bytes of their URLs, headers and bodies. A site of
    fifty drivers that each keep a TCP client, a UDP server and a URL client
    holds 300 threads and 350 descriptors. The descriptors stay well below
    1024 because the rest of the application needs the ones select() can
    wait on: the Dante kit refuses a socket numbered 1024 or more, and libcurl
    leaves such a socket out of the framework's web streams, which then poll
    it in 100 ms sleeps. A driver holding all its caps allow meets the bound,
    and the process and every other part of the application keep going.
    Every thread polls (a read slice of 20 ms), so the bound on threads is
    also what bounds the busy cores of idle drivers.

    The costs are what the objects make, at most (measured; resolving a host
    name costs libcurl a thread and a socket pair while it runs):

    | object | threads | descriptors | other |
    |---|---|---|---|
    | TCP server | 1 (accepts) | 1 | |
    | connection it accepted | 1 | 1 | 1 connection |
    | UDP server | 2 (the port's reader, the receive loop, which delivers) | 1 | |
    | TCP client | 1 (reads) | 1 | |
    | UDP destination | 0 | 1 | |
    | URL client | 3 (works off requests, their deadline, a resolve) | 5 (request, wake-up pair, resolver's pair) | |
    | blocking URL request | 2 (deadline, resolve) | 5 | |
    | HTTP client | 2 (transfers, a resolve) | 8 (transfer, kept connection, two wake-up pairs, resolver's pair) | |
    | web request | 0 | 0 | 1 request, its bytes |

    A script that meets the bound gets what a per-driver cap gives (0 or
    false) and its console the line "<function>: Error too many <resource>
    of all Lua drivers, at most : <bound>"; the log gets one line a second at
    most, with a count of the refusals since the last.

    Made by XLuaDeviceDriverManager, which hands it to every driver. Any thread.
*/
class XLuaDriverResources
{
public:
    static constexpr int C_maxThreads = 1024;
    static constexpr int C_maxDescriptors = 512;
    static constexpr int C_maxConnections = 256;
    static constexpr int C_maxRequests = 1024;
    static constexpr juce::int64 C_maxRequestBytes = 64 * 1024 * 1024;

    using XCost = XResourceBudget::XCost;
    using XHold = XResourceBudget::XHold;

    /** All of the above. */
    static const XCost C_bound;

    //==============================================================================
    static const XCost C_tcpServer;
    static const XCost C_tcpConnection;
    static const XCost C_udpServer;
    static const XCost C_tcpClient;
    static const XCost C_udpDestination;
    static const XCost C_urlClient;
    static const XCost C_blockingURLRequest;
    static const XCost C_httpClient;

    /** The cost of an object of kind (a server or client the scripts open). */
    static const XCost& XcostOf (XLuaDriverSource kind);

    /** The cost of one web request carrying these texts. */
    static XCost XrequestCost (const juce::String& url, const juce::String& headers, const juce::String& body);

    //==============================================================================
    XLuaDriverResources();

    /** The hold of cost for what a script asked of function; an empty hold,
        with the console line and one log line a second, when it would pass
        the bound. The caller's thread. */
    XHold Xtake (const XCost& cost, const juce::String& function, const XLuaDriverConsoleLog& console);

    /** The hold of cost for what no script asked (a peer's connection); an
        empty hold, with one log line a second naming what, when it would
        pass the bound. */
    XHold XtakeFor (const XCost& cost, const juce::String& what);

    /** What every driver together holds now. */
    XCost XgetInUse() const                      { return budget->XgetInUse(); }

    /** The text a script meets at the bound of resource, after its function
        and ": ". */
    static juce::String XrefusalText (XResourceBudget::XResource resource);

private:
    /** refused names what asked: the script's function, on its console
        when one is given, or the object, in the log. */
    XHold xtake (const XCost& cost, const juce::String& refused, const XLuaDriverConsoleLog* console);

    std::shared_ptr<XResourceBudget> budget;
    XOncePerSecondLog refusals;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverResources)
};
