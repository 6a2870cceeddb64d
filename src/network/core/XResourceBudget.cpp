#include "XResourceBudget.h"

//==============================================================================
juce::int64 XResourceBudget::XCost::Xof (XResource resource) const noexcept
{
    switch (resource)
    {
        case XResource::threads:      return threads;
        case XResource::descriptors:  return descriptors;
        case XResource::connections:  return connections;
        case XResource::requests:     return requests;
        case XResource::requestBytes: return requestBytes;
    }

    return 0;
}

XResourceBudget::XCost XResourceBudget::XCost::operator+ (const XCost& other) const noexcept
{
    return { threads + other.threads, descriptors + other.descriptors, connections + other.connections,
             requests + other.requests, requestBytes + other.requestBytes };
}

XResourceBudget::XCost XResourceBudget::XCost::operator- (const XCost& other) const noexcept
{
    return { threads - other.threads, descriptors - other.descriptors, connections - other.connections,
             requests - other.requests, requestBytes - other.requestBytes };
}

bool XResourceBudget::XCost::operator== (const XCost& other) const noexcept
{
    for (auto resource : XgetResources())
        if (Xof (resource) != other.Xof (resource))
            return false;

    return true;
}

//==============================================================================
XResourceBudget::XHold::XHold (XHold&& other) noexcept
    : budget (std::move (other.budget)), cost (other.cost)
{
    other.budget = nullptr;
    other.cost = {};
}

XResourceBudget::XHold& XResourceBudget::XHold::operator= (XHold&& other) noexcept
{
    if (this != &other)
    {
        Xrelease();
        budget = std::move (other.budget);
        cost = other.cost;
        other.budget = nullptr;
        other.cost = {};
    }

    return *this;
}

void XResourceBudget::XHold::Xrelease()
{
    if (budget != nullptr)
        budget->xgiveBack (cost);

    budget = nullptr;
    cost = {};
}

//==============================================================================
std::shared_ptr<XResourceBudget> XResourceBudget::Xcreate (const XCost& bound)
{
    return std::shared_ptr<XResourceBudget> (new XResourceBudget (bound, nullptr));
}

std::shared_ptr<XResourceBudget> XResourceBudget::XcreateShare (std::shared_ptr<XResourceBudget> whole, const XCost& bound)
{
    return std::shared_ptr<XResourceBudget> (new XResourceBudget (bound, std::move (whole)));
}

XResourceBudget::XHold XResourceBudget::XtryTake (const XCost& cost, XResource* exceeded, bool* byWhole)
{
    auto resource = XResource::threads;
    bool ofWhole = false;

    if (xtake (cost, resource, ofWhole))
        return XHold (shared_from_this(), cost);

    if (exceeded != nullptr)
        *exceeded = resource;

    if (byWhole != nullptr)
        *byWhole = ofWhole;

    return {};
}

bool XResourceBudget::xtake (const XCost& cost, XResource& exceeded, bool& byWhole)
{
    // A share's lock is taken before its whole's, never the other way round.
    const std::lock_guard<std::mutex> lock (mutex);
    const auto after = inUse + cost;

    for (auto resource : XgetResources())
    {
        if (cost.Xof (resource) > 0 && after.Xof (resource) > bound.Xof (resource))
        {
            exceeded = resource;
            byWhole = false;
            return false;
        }
    }

    if (whole != nullptr && ! whole->xtake (cost, exceeded, byWhole))
    {
        byWhole = true;
        return false;
    }

    inUse = after;
    return true;
}

XResourceBudget::XCost XResourceBudget::XgetInUse() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return inUse;
}

void XResourceBudget::xgiveBack (const XCost& cost)
{
    const std::lock_guard<std::mutex> lock (mutex);
    inUse = inUse - cost;

    if (whole != nullptr)
        whole->xgiveBack (cost);
}

const char* XResourceBudget::XgetName (XResource resource) noexcept
{
    switch (resource)
    {
        case XResource::threads:      return "threads";
        case XResource::descriptors:  return "descriptors";
        case XResource::connections:  return "connections";
        case XResource::requests:     return "requests";
        case XResource::requestBytes: return "bytes of requests";
    }

    return "";
}

const std::array<XResourceBudget::XResource, XResourceBudget::C_resourceCount>& XResourceBudget::XgetResources() noexcept
{
    static const std::array<XResource, C_resourceCount> all { XResource::threads, XResource::descriptors,
                                                              XResource::connections, XResource::requests,
                                                              XResource::requestBytes };
    return all;
}
