#pragma once

#include <cstddef>
#include <utility>
#include <vector>

//==============================================================================
/**
    The querier's items (cache entries, names) in the order of the time each
    is next due, so that a review takes only what is due instead of walking
    the whole cache: a binary heap whose items know their place in it, so an
    item is moved or taken out in logarithmic time wherever it is.

    Item has `std::size_t dueSlot`, set to Xnone when the item is in no queue;
    the queue writes it and nothing else of the item. An item must be taken
    out (Xremove or XpopDue) before it is destroyed. Time is any ordered type.
    Not copyable: the items point into it. The owner guards it.
*/
template <typename Item, typename Time>
class XMdnsDueQueue
{
public:
    static constexpr std::size_t Xnone = (std::size_t) -1;

    XMdnsDueQueue() = default;
    XMdnsDueQueue (const XMdnsDueQueue&) = delete;
    XMdnsDueQueue& operator= (const XMdnsDueQueue&) = delete;

    /** Puts the item in at that time, or moves it there when it is in already. */
    void Xset (Item& item, Time due)
    {
        if (item.dueSlot == Xnone)
        {
            item.dueSlot = heap.size();
            heap.push_back ({ due, &item });
            up (item.dueSlot);
            return;
        }

        Slot& slot = heap[item.dueSlot];
        const bool sooner = due < slot.due;
        slot.due = due;

        if (sooner)
            up (item.dueSlot);
        else
            down (item.dueSlot);
    }

    /** Moves the item to that time when that is sooner than its own, or puts it in. */
    void XsetSooner (Item& item, Time due)
    {
        if (item.dueSlot == Xnone || due < heap[item.dueSlot].due)
            Xset (item, due);
    }

    /** Takes the item out; nothing when it is in no queue. */
    void Xremove (Item& item)
    {
        const std::size_t at = item.dueSlot;

        if (at == Xnone)
            return;

        item.dueSlot = Xnone;
        const std::size_t last = heap.size() - 1;

        if (at != last)
        {
            heap[at] = heap[last];
            heap[at].item->dueSlot = at;
        }

        heap.pop_back();

        // The last item, moved into the hole, goes up or down from there.
        if (at < heap.size())
        {
            const Item* moved = heap[at].item;
            up (at);

            if (moved->dueSlot == at)
                down (at);
        }
    }

    /** The first item due at or before now, taken out; null when none is. */
    Item* XpopDue (const Time& now)
    {
        if (heap.empty() || now < heap.front().due)
            return nullptr;

        Item* item = heap.front().item;
        Xremove (*item);
        return item;
    }

    /** The soonest time, or otherwise when the queue is empty. */
    Time XfirstDue (Time otherwise) const { return heap.empty() ? otherwise : heap.front().due; }

    /** The item's time; only for an item in the queue. */
    const Time& XdueOf (const Item& item) const { return heap[item.dueSlot].due; }

    std::size_t size() const noexcept { return heap.size(); }
    bool empty() const noexcept { return heap.empty(); }

private:
    struct Slot
    {
        Time due;
        Item* item;
    };

    void place (std::size_t at, const Slot& slot)
    {
        heap[at] = slot;
        slot.item->dueSlot = at;
    }

    void up (std::size_t at)
    {
        const Slot moving = heap[at];

        while (at > 0)
        {
            const std::size_t parent = (at - 1) / 2;

            if (! (moving.due < heap[parent].due))
                break;

            place (at, heap[parent]);
            at = parent;
        }

        place (at, moving);
    }

    void down (std::size_t at)
    {
        const Slot moving = heap[at];

        for (;;)
        {
            std::size_t child = 2 * at + 1;

            if (child >= heap.size())
                break;

            if (child + 1 < heap.size() && heap[child + 1].due < heap[child].due)
                ++child;

            if (! (heap[child].due < moving.due))
                break;

            place (at, heap[child]);
            at = child;
        }

        place (at, moving);
    }

    std::vector<Slot> heap;
};
