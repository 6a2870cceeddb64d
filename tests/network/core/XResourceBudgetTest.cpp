/*
 * Tests a budget that hands out holds on several resources at once, up to a bound for each. A hold
 * takes its whole cost or nothing and gives it back when released, replaced or destroyed. Shares
 * draw on a common whole, so a request must fit both bounds. The tests compare the amount in use
 * before and after each step, and one of them takes holds from several threads.
 */
#include <network/core/XResourceBudget.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using XCost = XResourceBudget::XCost;
using XResource = XResourceBudget::XResource;

TEST (XResourceBudget, ACostThatWouldPassAnyBoundIsRefusedWholeAndNamesTheFirst)
{
    const auto budget = XResourceBudget::Xcreate ({ 4, 10, 2, 3, 100 });

    // Leaves 1 thread, 6 descriptors, 2 connections, 3 requests and 100 bytes.
    auto first = budget->XtryTake ({ 3, 4 });
    ASSERT_TRUE (first.XisHeld());

    // {2, 1} would need 3 + 2 = 5 of 4 threads, and {1, 7} would need 4 + 7 = 11 of 10
    // descriptors. The last row takes exactly what is left and must succeed, so reaching a bound
    // is allowed.
    const struct { XCost cost; bool held; XResource exceeded; } rows[] = {
        { { 2, 1 }, false, XResource::threads },
        { { 1, 7 }, false, XResource::descriptors },
        { { 0, 0, 3 }, false, XResource::connections },
        { { 0, 0, 0, 4 }, false, XResource::requests },
        { { 0, 0, 0, 1, 101 }, false, XResource::requestBytes },
        { { 1, 6, 2, 3, 100 }, true, XResource::threads },
    };

    for (const auto& row : rows)
    {
        auto exceeded = XResource::threads;
        // The hold ends with each pass, so the successful last row has given its cost back by the
        // final check.
        auto hold = budget->XtryTake (row.cost, &exceeded);
        EXPECT_EQ (hold.XisHeld(), row.held);

        if (! row.held)
        {
            EXPECT_EQ (exceeded, row.exceeded) << XResourceBudget::XgetName (row.exceeded);
            EXPECT_EQ (budget->XgetInUse(), (XCost { 3, 4 })) << "a refusal takes nothing";
        }
    }

    EXPECT_EQ (budget->XgetInUse(), (XCost { 3, 4 }));
}

TEST (XResourceBudget, AHoldGivesItsCostBackWhenItGoesAndOnceWhenItIsHandedOn)
{
    const auto budget = XResourceBudget::Xcreate ({ 2, 2 });

    {
        auto hold = budget->XtryTake ({ 1, 1 });
        auto handedOn = std::move (hold);
        EXPECT_FALSE (hold.XisHeld());
        EXPECT_TRUE (handedOn.XisHeld());
        EXPECT_EQ (budget->XgetInUse(), (XCost { 1, 1 }));

        // The second hold fills the budget to {2, 2}, so the assignment that follows must free one
        // cost to get back to {1, 1}.
        XResourceBudget::XHold replaced = budget->XtryTake ({ 1, 1 });
        replaced = std::move (handedOn);
        EXPECT_EQ (budget->XgetInUse(), (XCost { 1, 1 })) << "the replaced hold gave its cost back";

        replaced.Xrelease();
        EXPECT_EQ (budget->XgetInUse(), XCost());
        // A second release must change nothing; giving back twice would drive the amount below
        // zero.
        replaced.Xrelease();
        EXPECT_EQ (budget->XgetInUse(), XCost());
    }

    EXPECT_EQ (budget->XgetInUse(), XCost());
}

TEST (XResourceBudget, AHoldOutlivesTheOwnerOfItsBudget)
{
    XResourceBudget::XHold kept;
    std::weak_ptr<XResourceBudget> watched;

    {
        const auto budget = XResourceBudget::Xcreate ({ 1 });
        watched = budget;
        // The hold shares ownership of the budget, so it can still give its cost back after the
        // owner's pointer is gone.
        kept = budget->XtryTake ({ 1 });
    }

    EXPECT_FALSE (watched.expired());
    // Releasing also drops that ownership, so the budget goes although kept still exists.
    kept.Xrelease();
    EXPECT_TRUE (watched.expired());
}

TEST (XResourceBudget, ThreadsTakingAtOnceNeverHoldMoreThanTheBound)
{
    const auto budget = XResourceBudget::Xcreate ({ 50 });
    std::atomic<int> held { 0 }, most { 0 };
    std::vector<std::thread> takers;

    for (int t = 0; t < 8; ++t)
    {
        takers.emplace_back ([&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                auto hold = budget->XtryTake ({ 1 });

                if (hold.XisHeld())
                {
                    // Counted after taking and uncounted before the hold ends, so held never
                    // exceeds the number of real holds.
                    const int now = ++held;
                    int seen = most.load();

                    // Raises most to now. A failed exchange reloads seen, and the loop ends once
                    // another thread has stored a value at least as high.
                    while (now > seen && ! most.compare_exchange_weak (seen, now)) {}

                    --held;
                }
            }
        });
    }

    for (auto& taker : takers)
        taker.join();

    EXPECT_LE (most.load(), 50);
    EXPECT_EQ (budget->XgetInUse(), XCost());
}

TEST (XResourceBudget, AShareHoldsFromItsWholeAndIsRefusedAtEitherBound)
{
    const auto whole = XResourceBudget::Xcreate ({ 10, 10 });
    // The shares may promise more than the whole has: 8 + 8 descriptors against 10.
    const auto first = XResourceBudget::XcreateShare (whole, { 4, 8 });
    const auto second = XResourceBudget::XcreateShare (whole, { 4, 8 });

    auto firstHold = first->XtryTake ({ 4, 6 });
    ASSERT_TRUE (firstHold.XisHeld());
    EXPECT_EQ (whole->XgetInUse(), (XCost { 4, 6 }));

    // The first share is out of threads. {1, 5} fits the second's 8 descriptors, but the whole
    // would reach 6 + 5 = 11 of 10. {4, 4} brings the whole to exactly 8 and 10.
    const struct { const char* name; XResourceBudget* share; XCost cost; bool held; XResource exceeded; bool byWhole; } rows[] = {
        { "past the first's own bound", first.get(), { 1 }, false, XResource::threads, false },
        { "within the second's, past the whole's", second.get(), { 1, 5 }, false, XResource::descriptors, true },
        { "within both", second.get(), { 4, 4 }, true, XResource::threads, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Both outputs start with values that no refusal expects, so a refused row passes only if
        // the call writes them.
        auto exceeded = XResource::requests;
        bool byWhole = ! row.byWhole;
        auto hold = row.share->XtryTake (row.cost, &exceeded, &byWhole);
        EXPECT_EQ (hold.XisHeld(), row.held);

        if (! row.held)
        {
            EXPECT_EQ (exceeded, row.exceeded);
            EXPECT_EQ (byWhole, row.byWhole);
            EXPECT_EQ (whole->XgetInUse(), (XCost { 4, 6 })) << "a refusal takes nothing";
            EXPECT_EQ (second->XgetInUse(), XCost());
        }
        else
        {
            EXPECT_EQ (whole->XgetInUse(), (XCost { 8, 10 }));
            EXPECT_EQ (second->XgetInUse(), (XCost { 4, 4 }));
        }
    }

    // A hold gives back to both.
    EXPECT_EQ (whole->XgetInUse(), (XCost { 4, 6 }));
    firstHold.Xrelease();
    EXPECT_EQ (whole->XgetInUse(), XCost());
    EXPECT_EQ (first->XgetInUse(), XCost());
}
