#include "XLuaDriverResources.h"

namespace
{
    // The resolve of a host name runs on a thread of libcurl's own, which
    // signals its end through a socket pair.
    constexpr int xLuaResolveThreads = 1;
    constexpr int xLuaResolveDescriptors = 2;

    // A libcurl request: its connection and the wake-up socket pair of the
    // multi handle that drives it.
    constexpr int xLuaCurlRequestDescriptors = 3;
}

const XLuaDriverResources::XCost XLuaDriverResources::C_bound { C_maxThreads, C_maxDescriptors, C_maxConnections,
                                                              C_maxRequests, C_maxRequestBytes };

const XLuaDriverResources::XCost XLuaDriverResources::C_tcpServer { 1, 1 };
const XLuaDriverResources::XCost XLuaDriverResources::C_tcpConnection { 1, 1, 1 };
const XLuaDriverResources::XCost XLuaDriverResources::C_udpServer { 2, 1 };
const XLuaDriverResources::XCost XLuaDriverResources::C_tcpClient { 1, 1 };
const XLuaDriverResources::XCost XLuaDriverResources::C_udpDestination { 0, 1 };

// Its worker and the deadline of the request under way.
const XLuaDriverResources::XCost XLuaDriverResources::C_urlClient {
    2 + xLuaResolveThreads, xLuaCurlRequestDescriptors + xLuaResolveDescriptors };

// On the driver's own thread: only the deadline's.
const XLuaDriverResources::XCost XLuaDriverResources::C_blockingURLRequest {
    1 + xLuaResolveThreads, xLuaCurlRequestDescriptors + xLuaResolveDescriptors };

// Its worker; the blocking transfers run in a multi handle of curl's own,
// with a wake-up pair and a kept connection of its own.
const XLuaDriverResources::XCost XLuaDriverResources::C_httpClient {
    1 + xLuaResolveThreads, xLuaCurlRequestDescriptors + 3 + xLuaResolveDescriptors };

const XLuaDriverResources::XCost& XLuaDriverResources::XcostOf (XLuaDriverSource kind)
{
    static const XCost nothing;

    switch (kind)
    {
        case XLuaDriverSource::tcpServer:  return C_tcpServer;
        case XLuaDriverSource::tcpClient:  return C_tcpClient;
        case XLuaDriverSource::udpServer:  return C_udpServer;
        case XLuaDriverSource::urlClient:  return C_urlClient;
        case XLuaDriverSource::httpClient: return C_httpClient;
        case XLuaDriverSource::none:       break;
    }

    return nothing;
}

XLuaDriverResources::XCost XLuaDriverResources::XrequestCost (const juce::String& url, const juce::String& headers,
                                                              const juce::String& body)
{
    XCost cost;
    cost.requests = 1;
    cost.requestBytes = (juce::int64) (url.getNumBytesAsUTF8() + headers.getNumBytesAsUTF8() + body.getNumBytesAsUTF8());
    return cost;
}

XLuaDriverResources::XCost XLuaDriverResources::XshareOf (const XCost& bound)
{
    return { bound.threads / C_shares, bound.descriptors / C_shares, bound.connections / C_shares,
             bound.requests / C_shares, bound.requestBytes / C_shares };
}

//==============================================================================
XLuaDriverResources::XLuaDriverResources() : XLuaDriverResources (XBounds())
{
}

XLuaDriverResources::XLuaDriverResources (const XBounds& bounds)
    : whole (nullptr), budget (XResourceBudget::Xcreate (bounds.process)), memory (bounds.memory)
{
}

XLuaDriverResources::XLuaDriverResources (XShareOf, XLuaDriverResources& allDrivers)
    : whole (&allDrivers),
      budget (XResourceBudget::XcreateShare (allDrivers.budget, XshareOf (allDrivers.XgetBound()))),
      memory (allDrivers.memory)
{
}

juce::String XLuaDriverResources::XrefusalText (XResourceBudget::XResource resource, bool byWhole) const
{
    const auto& bound = byWhole && whole != nullptr ? whole->XgetBound() : XgetBound();
    return juce::String ("Error too many ") + XResourceBudget::XgetName (resource)
         + (byWhole || whole == nullptr ? " of all Lua drivers, at most : " : " of one Lua driver, at most : ")
         + juce::String (bound.Xof (resource));
}

XLuaDriverResources::XHold XLuaDriverResources::Xtake (const XCost& cost, const juce::String& function,
                                                       const XLuaDriverConsoleLog& console)
{
    return xtake (cost, function, &console);
}

XLuaDriverResources::XHold XLuaDriverResources::XtakeFor (const XCost& cost, const juce::String& what)
{
    return xtake (cost, what, nullptr);
}

XLuaDriverResources::XHold XLuaDriverResources::xtake (const XCost& cost, const juce::String& refused,
                                                       const XLuaDriverConsoleLog* console)
{
    auto resource = XResourceBudget::XResource::threads;
    bool byWhole = false;
    auto hold = budget->XtryTake (cost, &resource, &byWhole);

    if (hold.XisHeld())
        return hold;

    const auto text = XrefusalText (resource, byWhole);

    if (console != nullptr && *console)
        (*console) (refused + ": " + text);

    (whole != nullptr ? whole->refusals : refusals)
        .Xlog ("XLuaDriverResources: " + refused + " refused: " + text.fromFirstOccurrenceOf ("Error ", false, false));
    return hold;
}
