/*
 * Checks the id pools XUnique32BitID and XUnique64BitID through their public calls. A table of
 * cases drives one parameterised test: draw ids, release some, draw again, then compare the ids
 * and the last id with the row. A template runs one exhaustion check on both widths, and a last
 * test starts the 64-bit pool far above the 32-bit range. No pool is shared between tests, so each
 * sequence depends only on its own calls.
 */
#include <base/parameters/XUniqueID.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    // Only the addresses matter: they are passed as owners and the values are never read.
    int ownerA, ownerB;

    struct PoolCase
    {
        const char* name;
        juce::uint32 handedOut;                      // XnextID calls before the releases
        std::vector<juce::uint32> released;          // in this order
        std::vector<juce::uint32> expectedNext;      // the following XnextID results
        juce::uint32 expectedLastID;
    };

    const PoolCase poolCases[] =
    {
        { "fresh pool counts up",               0, {},         { 1, 2, 3 },  3 },
        { "released id comes back first",       3, { 2 },      { 2, 4 },     4 },
        { "reuse below last keeps last",        5, { 2 },      { 2 },        5 },
        // Both sit in the 101-slot table by id % 101; the lower slot is walked first.
        { "reuse order follows the slots",      7, { 7, 3 },   { 3, 7, 8 },  8 },
        // 104 shares slot 3 with 3; within a slot the newest entry is walked first.
        { "newest first within one slot",     104, { 3, 104 }, { 104, 3, 105 }, 105 },
        { "twice released comes back once",     3, { 2, 2 },   { 2, 4 },     4 },
        { "never handed out moves last id",     3, { 500 },    { 500, 501 }, 501 },
        { "released 0 is never handed out",     3, { 0 },      { 4, 5 },     5 },
        { "0 parked beside a real id",          3, { 0, 2 },   { 2, 4 },     4 },
    };

    void PrintTo (const PoolCase& c, std::ostream* os)   { *os << c.name; }

    class XUniqueIDPoolTest : public ::testing::TestWithParam<PoolCase> {};
}

TEST_P (XUniqueIDPoolTest, HandsOutExpectedSequence)
{
    const auto& c = GetParam();
    XUnique32BitID ids;

    // A fresh pool counts from 1, as 0 is the answer for no id. ASSERT stops the case here, since
    // the releases below rely on exactly these ids being out.
    for (juce::uint32 i = 0; i < c.handedOut; ++i)
        ASSERT_EQ (ids.XnextID (&ownerA), i + 1);

    for (auto id : c.released)
        ids.XreleaseID (id);

    // The second round draws under another owner, so a released id must come back whoever held it
    // before.
    std::vector<juce::uint32> next;

    for (size_t i = 0; i < c.expectedNext.size(); ++i)
        next.push_back (ids.XnextID (&ownerB));

    EXPECT_EQ (next, c.expectedNext);
    // Read after all draws. With 5 ids out and 2 released, the next draw gives 2 and the last id
    // stays 5.
    EXPECT_EQ (ids.XgetLastID(), c.expectedLastID);
}

INSTANTIATE_TEST_SUITE_P (Cases, XUniqueIDPoolTest, ::testing::ValuesIn (poolCases),
                          [] (const auto& testInfo)
                          {
                              // GoogleTest accepts only letters, digits and underscores in these
                              // names, and they must be unique within the suite.
                              return juce::String (testInfo.param.name).replaceCharacter (' ', '_')
                                                                   .retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789_")
                                                                   .toStdString();
                          });

//==============================================================================
namespace
{
    // The top id is never handed out; with top - 1 in use the pool is exhausted.
    template <typename Pool>
    void expectExhaustedBelowTop()
    {
        using Id = decltype (std::declval<Pool&>().XgetLastID());
        constexpr Id top = std::numeric_limits<Id>::max();

        Pool ids;
        // The value set is itself the next id handed out, not the one before it.
        ids.XsetLastID (top - 1);
        EXPECT_EQ (ids.XnextID (&ownerA), top - 1);

        EXPECT_EQ (ids.XnextID (&ownerA), Id (0));
        EXPECT_EQ (ids.XgetLastID(), top - 1);
        // Asked twice, so that a refused draw is seen to leave the pool refusing.
        EXPECT_EQ (ids.XnextID (&ownerA), Id (0));

        // Nothing else changed: a release is still served from the pool.
        ids.XreleaseID (top - 1);
        EXPECT_EQ (ids.XnextID (&ownerA), top - 1);

        Pool atTop;
        atTop.XsetLastID (top);
        EXPECT_EQ (atTop.XnextID (&ownerA), Id (0));
        EXPECT_EQ (atTop.XgetLastID(), top);
    }
}

TEST (XUniqueIDTest, ExhaustionAtTopMinusOne32)   { expectExhaustedBelowTop<XUnique32BitID>(); }
TEST (XUniqueIDTest, ExhaustionAtTopMinusOne64)   { expectExhaustedBelowTop<XUnique64BitID>(); }

TEST (XUniqueIDTest, SixtyFourBitPoolStartedAt2To48)
{
    constexpr juce::uint64 start = juce::uint64 (1) << 48;
    XUnique64BitID ids (start);

    EXPECT_EQ (ids.XnextID (&ownerA), start);
    EXPECT_EQ (ids.XnextID (&ownerA), start + 1);
    // A null owner still gets an id and uses up a number.
    EXPECT_EQ (ids.XnextID (nullptr), start + 2);

    ids.XreleaseID (start + 1);
    EXPECT_EQ (ids.XnextID (&ownerB), start + 1);
    // start + 2 is still in use, so counting goes on after it once the released id is gone.
    EXPECT_EQ (ids.XnextID (&ownerB), start + 3);
}
