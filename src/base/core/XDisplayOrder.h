#pragma once

#include "XBaseObject.h"

//==============================================================================
/**
    Calls visit (XBaseObject&) on the children with display order 0, 1, 2 ...
    in turn, the first child of each order, and stops at the first order no
    child has: a child after a gap, or of a negative order, is not visited.
    Each order is looked up when it is reached, so visit may add views of the
    children but must not change the list itself.
*/
template <class Children, class Visit>
void XvisitInDisplayOrder (const Children& children, Visit&& visit)
{
    for (int k = 0;; ++k)
    {
        XBaseObject* found = nullptr;

        for (auto* child : children)
        {
            if (child->displayOrder == k)
            {
                found = child;
                break;
            }
        }

        if (found == nullptr)
            return;

        visit (*found);
    }
}
