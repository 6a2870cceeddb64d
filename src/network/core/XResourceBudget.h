#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <mutex>

//==============================================================================
/**
    A bound on what a group of network objects holds at once, and the count of
    what they hold: threads, descriptors (sockets and the like), connections
    accepted from peers, requests, and the bytes those requests carry.

    An object takes its cost before it makes what the cost counts and keeps
    the hold it got for as long as it keeps them: the hold gives the cost back
    when it goes (RAII), and it can be handed on (moved). A cost that would
    take any count past its bound is refused whole.

    A budget may be a share of another, the whole (XcreateShare): what the
    share holds is held from the whole as well, and a cost is refused when
    it would take either past its bound. So each of many owners can be kept
    to a part of what all of them together may hold.

    Made shared (Xcreate): every hold keeps its budget alive (and a share its
    whole), so an object that outlives its owner (a thread on its way through
    the reaper) still gives its cost back. Any thread.

    @code
    auto hold = budget->XtryTake (cost);

    if (! hold.XisHeld())
        return refuse();

    object->resourceHold = std::move (hold);   // given back when the object goes
    @endcode
*/
class XResourceBudget : public std::enable_shared_from_this<XResourceBudget>
{
public:
    /** What a budget counts. */
    enum class XResource
    {
        threads,
        descriptors,
        connections,
        requests,
        requestBytes
    };

    static constexpr int C_resourceCount = 5;

    /** An amount of each resource. */
    struct XCost
    {
        juce::int64 threads = 0;
        juce::int64 descriptors = 0;
        juce::int64 connections = 0;
        juce::int64 requests = 0;
        juce::int64 requestBytes = 0;

        juce::int64 Xof (XResource resource) const noexcept;
        XCost operator+ (const XCost& other) const noexcept;
        XCost operator- (const XCost& other) const noexcept;
        bool operator== (const XCost& other) const noexcept;
    };

    //==============================================================================
    /** A cost taken from a budget, given back when the hold goes or is
        released; an empty hold holds nothing. Move-only. The thread that owns
        the holding object. */
    class XHold
    {
    public:
        XHold() = default;
        ~XHold()                                       { Xrelease(); }

        XHold (XHold&& other) noexcept;
        XHold& operator= (XHold&& other) noexcept;

        bool XisHeld() const noexcept                  { return budget != nullptr; }
        const XCost& XgetCost() const noexcept         { return cost; }

        /** Gives the cost back now; the hold is empty afterwards. */
        void Xrelease();

    private:
        friend class XResourceBudget;
        XHold (std::shared_ptr<XResourceBudget> from, const XCost& taken) : budget (std::move (from)), cost (taken) {}

        std::shared_ptr<XResourceBudget> budget;
        XCost cost;

        JUCE_DECLARE_NON_COPYABLE (XHold)
    };

    //==============================================================================
    /** A budget with bound as the most of each resource held at once. */
    static std::shared_ptr<XResourceBudget> Xcreate (const XCost& bound);

    /** A budget with bound as the most of each resource it holds at once,
        whose every hold is also held from whole. */
    static std::shared_ptr<XResourceBudget> XcreateShare (std::shared_ptr<XResourceBudget> whole, const XCost& bound);

    /** The hold of cost, or an empty hold when it would take a count past its
        bound, or a share's whole past the whole's; exceeded, when given, is
        then set to the first such resource, and byWhole to whether it was
        the whole's bound (false for the share's own). */
    XHold XtryTake (const XCost& cost, XResource* exceeded = nullptr, bool* byWhole = nullptr);

    /** What the holds hold now. */
    XCost XgetInUse() const;

    const XCost& XgetBound() const noexcept            { return bound; }

    /** The name of a resource in the plural, for messages: "threads",
        "descriptors", "connections", "requests", "bytes of requests". */
    static const char* XgetName (XResource resource) noexcept;

    /** Every resource in order. */
    static const std::array<XResource, C_resourceCount>& XgetResources() noexcept;

private:
    XResourceBudget (const XCost& limits, std::shared_ptr<XResourceBudget> of) : bound (limits), whole (std::move (of)) {}

    /** Counts cost in when it passes no bound, here and in the whole; the
        first resource that would pass one otherwise, and where. */
    bool xtake (const XCost& cost, XResource& exceeded, bool& byWhole);
    void xgiveBack (const XCost& cost);

    const XCost bound;
    const std::shared_ptr<XResourceBudget> whole;
    mutable std::mutex mutex;
    XCost inUse;

    JUCE_DECLARE_NON_COPYABLE (XResourceBudget)
};
