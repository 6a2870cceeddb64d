#pragma once

#include "XLuaDriverEvent.h"
#include "XLuaMemoryPool.h"

#include <base/core/XOncePerSecondLog.h>
#include <network/core/XResourceBudget.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Writes one text to a Lua driver's console. */
using XLuaDriverConsoleLog = std::function<void (const juce::String&)>;

//==============================================================================
/**
    What all Lua drivers together may hold at once, and what one of them
    may hold of it. The manager's instance is the whole: one XResourceBudget
    that every driver's servers, clients, accepted connections, UDP
    destinations and web requests take their cost from before they make a
    thread or a descriptor (or queue a request), and give back when they go,
    and the pool of Lua memory (XLuaMemoryPool) of every driver and script
    block. Each driver holds a share of it (made with the whole), through
    which its objects take their costs. The per driver caps
    (XLuaDriverSockets, XLuaDriverWebClients) count its objects; the share
    keeps what they cost to a fair part of the process.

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
    it in 100 ms sleeps. Every thread polls (a read slice of 20 ms), so the
    bound on threads is also what bounds the busy cores of idle drivers.

    The fair share: one driver may hold at most a C_shares-th of each bound
    (128 threads, 64 descriptors, 32 connections, 128 requests, 8 MiB of
    them), and its Lua state at most a C_shares-th of the memory pool,
    whoever else is registered. A real driver needs a fraction of that (a
    URL client, a UDP and a TCP server and a client with a few peers: some 12
    descriptors), so the share never stands in its way, though a driver that
    opens web clients up to their caps meets its descriptors first (twelve
    URL clients hold 60); and while a driver
    holds all its share, seven times as much is left to the others, so that
    the next driver started still opens its clients and servers and runs its
    requests. Only eight drivers at their caps at once take all. A fixed part
    rather than the bound less a reserve for each other registered driver:
    such a reserve is kept only for the drivers already there, and the
    next one started, after the first took all the rest, would find none.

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

    A script that meets its share or the bound gets what a per-driver cap
    gives (0 or false) and its console the line "<function>: Error too many
    <resource> of one Lua driver, at most : <share>", or "... of all Lua
    drivers, at most : <bound>"; the log gets one line a second at most, for
    all drivers together, with a count of the refusals since the last.

    The whole is made by XLuaDeviceDriverManager, a share by each driver with
    the whole the manager hands it. Any thread.
*/
class XLuaDriverResources
{
public:
    static constexpr int C_maxThreads = 1024;
    static constexpr int C_maxDescriptors = 512;
    static constexpr int C_maxConnections = 256;
    static constexpr int C_maxRequests = 1024;
    static constexpr juce::int64 C_maxRequestBytes = 64 * 1024 * 1024;

    /** A driver may hold this part of every bound: one C_shares-th. */
    static constexpr int C_shares = XLuaMemoryPool::C_shares;

    using XCost = XResourceBudget::XCost;
    using XHold = XResourceBudget::XHold;

    /** All of the above. */
    static const XCost C_bound;

    /** What all drivers together may hold: the shipped bounds, or smaller
        ones a test gives. */
    struct XBounds
    {
        XCost process = C_bound;
        std::shared_ptr<XLuaMemoryPool> memory = XLuaMemoryPool::XgetProcessPool();
    };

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

    /** A driver's share of bound: a C_shares-th of each count. */
    static XCost XshareOf (const XCost& bound);

    //==============================================================================
    /** The whole: what all drivers together may hold, up to the shipped
        bounds or bounds. */
    XLuaDriverResources();
    explicit XLuaDriverResources (const XBounds& bounds);

    /** Marks the making of a share. */
    struct XShareOf {};

    /** One driver's share of allDrivers (a whole), which must outlive it. */
    XLuaDriverResources (XShareOf, XLuaDriverResources& allDrivers);

    /** The hold of cost for what a script asked of function; an empty hold,
        with the console line and one log line a second, when it would pass
        the share or the bound. The caller's thread. */
    XHold Xtake (const XCost& cost, const juce::String& function, const XLuaDriverConsoleLog& console);

    /** The hold of cost for what no script asked (a peer's connection); an
        empty hold, with one log line a second naming what, when it would
        pass the share or the bound. */
    XHold XtakeFor (const XCost& cost, const juce::String& what);

    /** What the drivers hold now: all of them for the whole, one for a share. */
    XCost XgetInUse() const                      { return budget->XgetInUse(); }

    /** The most they may hold: the bound for the whole, a share's own for a share. */
    const XCost& XgetBound() const noexcept      { return budget->XgetBound(); }

    /** The pool the Lua states of the drivers take their memory from. */
    const std::shared_ptr<XLuaMemoryPool>& XgetMemoryPool() const noexcept   { return memory; }

    /** The text a script meets at the bound of resource, after its function
        and ": ": of the whole when byWhole, else of this share. */
    juce::String XrefusalText (XResourceBudget::XResource resource, bool byWhole) const;

private:
    /** refused names what asked: the script's function, on its console
        when one is given, or the object, in the log. */
    XHold xtake (const XCost& cost, const juce::String& refused, const XLuaDriverConsoleLog* console);

    XLuaDriverResources* const whole;   ///< null for the whole itself
    std::shared_ptr<XResourceBudget> budget;
    const std::shared_ptr<XLuaMemoryPool> memory;
    XOncePerSecondLog refusals;   ///< the whole's is written for every share

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverResources)
};
