#pragma once

#include "XBaseObject.h"

#include <unordered_map>

//==============================================================================
/**
    Calls visit (XBaseObject&) on the children with display order 0, 1, 2 ...
    in turn, the first child of each order, and stops at the first order no
    child has: a child after a gap, or of a negative order, is not visited.
    The first child of each order is found in one pass before the first
    visit, so visit may add views of the children but must change neither
    the list nor an order.
*/
template <class Children, class Visit>
void XvisitInDisplayOrder (const Children& children, Visit&& visit)
{
    // One pass, not a walk per order: a design of many blocks would cost
    // the square of their number.
    std::unordered_map<int, XBaseObject*> first;
    first.reserve ((size_t) children.size());

    for (auto* child : children)
        first.emplace (child->displayOrder, child);

    for (int k = 0;; ++k)
    {
        const auto found = first.find (k);

        if (found == first.end())
            return;

        visit (*found->second);
    }
}
