// The querier's order of what comes due: items taken in time order however
// they were put in, moved sooner or later, or taken out from the middle.
#include <dante/kit/dnssd/XMdnsDueQueue.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
    struct DueQueueTestItem
    {
        int id = 0;
        std::size_t dueSlot = XMdnsDueQueue<DueQueueTestItem, int>::Xnone;
    };
}

TEST (MdnsDueQueue, TakesWhatIsDueInTimeOrderThroughMovesAndRemovals)
{
    // A thousand items at random times, a third moved, a sixth taken out: the
    // queue gives the rest in the order of their last times, and only those
    // due.
    std::minstd_rand random (7);
    std::vector<DueQueueTestItem> items (1000);
    std::vector<int> due (items.size());
    XMdnsDueQueue<DueQueueTestItem, int> queue;

    for (std::size_t i = 0; i < items.size(); ++i)
    {
        items[i].id = (int) i;
        due[i] = (int) (random() % 10000);
        queue.Xset (items[i], due[i]);
    }

    for (std::size_t i = 0; i < items.size(); i += 3)
    {
        due[i] = (int) (random() % 10000);
        queue.Xset (items[i], due[i]);
    }

    for (std::size_t i = 1; i < items.size(); i += 6)
    {
        queue.Xremove (items[i]);
        EXPECT_EQ (items[i].dueSlot, (XMdnsDueQueue<DueQueueTestItem, int>::Xnone));
        due[i] = -1;
    }

    queue.Xremove (items[1]);     // taken out already: nothing happens
    EXPECT_EQ (queue.size(), items.size() - (items.size() + 4) / 6);

    // Sooner only: a later time leaves the item where it is.
    queue.XsetSooner (items[0], due[0] + 50);
    EXPECT_EQ (queue.XdueOf (items[0]), due[0]);
    due[0] = std::max (0, due[0] - 50);
    queue.XsetSooner (items[0], due[0]);
    EXPECT_EQ (queue.XdueOf (items[0]), due[0]);

    EXPECT_EQ (queue.XpopDue (-1), nullptr) << "nothing due before every time";
    int last = -1;
    std::size_t taken = 0;

    for (int now = 0; now <= 10000; now += 250)
        while (DueQueueTestItem* item = queue.XpopDue (now))
        {
            EXPECT_LE (due[(std::size_t) item->id], now);
            EXPECT_GE (due[(std::size_t) item->id], last);
            EXPECT_NE (due[(std::size_t) item->id], -1) << "a removed item came back";
            last = due[(std::size_t) item->id];
            ++taken;
        }

    EXPECT_EQ (taken, items.size() - (items.size() + 4) / 6);
    EXPECT_TRUE (queue.empty());
    EXPECT_EQ (queue.XfirstDue (42), 42);
}
