// The walk over children in display order: the first child of each order,
// from 0 up to the first order no child has.

#include <base/core/XBaseObject.h>
#include <base/core/XDisplayOrder.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST (XDisplayOrder, VisitsTheFirstChildOfEachOrderUpToTheFirstGap)
{
    struct Case { std::vector<int> orders; std::vector<int> visited; };     // visited: indices into orders
    const Case cases[] = {
        { { 2, 0, 1 }, { 1, 2, 0 } },
        { { 0, 0, 1 }, { 0, 2 } },              // the first of a shared order only
        { { 0, 1, 3, 4 }, { 0, 1 } },           // nothing after a gap
        { { -1, 0, -5, 1 }, { 1, 3 } },         // negative orders never
        { { 1, 2 }, {} },                       // no order 0: nothing
        { {}, {} },
    };

    for (const auto& c : cases)
    {
        std::vector<std::unique_ptr<XBaseObject>> owned;
        juce::Array<XBaseObject*> children;

        for (const int order : c.orders)
        {
            owned.push_back (std::make_unique<XBaseObject>());
            owned.back()->displayOrder = order;
            children.add (owned.back().get());
        }

        std::vector<int> visited;
        XvisitInDisplayOrder (children, [&] (XBaseObject& child) { visited.push_back (children.indexOf (&child)); });
        EXPECT_EQ (visited, c.visited) << c.orders.size();
    }
}
