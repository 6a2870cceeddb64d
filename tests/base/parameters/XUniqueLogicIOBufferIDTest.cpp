/*
 * Checks how the logic IO pools divide one 16-bit id range among logic, control and trigger ids,
 * two empty buffer ids and general ids. A table of member pointers lets the same loops run all
 * five category calls on either pool class. The layout test drains each category up to its 0xFFFF
 * refusal and compares the whole sequence with a row. The other tests cover the logged refusals,
 * the reuse of general ids and the upper end of the range.
 */
#include <base/parameters/XUniqueLogicIOBufferID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using UniqueLogicIOBufferIDOperation = juce::uint16 (XUniqueLogicIOBufferID::*)();

    // Ties a call to its name, because the refusal test builds the expected log text from that
    // name. The pointers are to members of the base class, so one table serves both derived pools.
    struct UniqueLogicIOBufferIDUniqueLogicIOBufferIDCategory
    {
        const char* name;
        UniqueLogicIOBufferIDOperation operation;
    };

    // The order here is the order of the expected columns in the layout cases; a row moved or
    // added here needs the same change there.
    const UniqueLogicIOBufferIDUniqueLogicIOBufferIDCategory uniqueLogicIOBufferIDCategories[] =
    {
        { "XgetNextLogicInputID",    &XUniqueLogicIOBufferID::XgetNextLogicInputID },
        { "XgetNextLogicOutputID",   &XUniqueLogicIOBufferID::XgetNextLogicOutputID },
        { "XgetNextControlInputID",  &XUniqueLogicIOBufferID::XgetNextControlInputID },
        { "XgetNextControlOutputID", &XUniqueLogicIOBufferID::XgetNextControlOutputID },
        { "XgetNextTriggerOutputID", &XUniqueLogicIOBufferID::XgetNextTriggerOutputID },
    };

    constexpr int categoryCount = (int) std::size (uniqueLogicIOBufferIDCategories);

    // Calls one operation until it refuses and returns everything it gave, the closing 0xFFFF
    // included, so a category that ends too early or too late compares unequal.
    std::vector<int> uniqueLogicIOBufferIDDrain (XUniqueLogicIOBufferID& pool, UniqueLogicIOBufferIDOperation operation)
    {
        std::vector<int> ids;

        // The bound is above the 65536 values of a uint16, so a pool that never refuses fails the
        // comparison instead of hanging the test.
        for (int i = 0; i < 70000; ++i)
        {
            const auto id = (pool.*operation)();
            ids.push_back (id);

            if (id == 0xFFFF)
                break;
        }

        return ids;
    }

    // Builds what a drain should return for the ids first to last, both included: (4, 4) gives 4,
    // 0xFFFF.
    std::vector<int> uniqueLogicIOBufferIDRun (int first, int last)
    {
        std::vector<int> ids;

        for (int i = first; i <= last; ++i)
            ids.push_back (i);

        ids.push_back (0xFFFF);
        return ids;
    }

    // A category with no ids refuses at once. Keep this above the layout table, which copies it
    // while the file's globals are initialised in order of definition.
    const std::vector<int> uniqueLogicIOBufferIDNone { 0xFFFF };

    struct UniqueLogicIOBufferIDUniqueLogicIOBufferIDLayoutCase
    {
        juce::uint16 logic, control, trigger;
        std::vector<int> expected[categoryCount];   // in the order of categories
        // These follow directly after the last category id. For 16, 8, 4 the categories take 2 *
        // 16 + 2 * 8 + 4 = 52 ids, 0 to 51, so the empty ids are 52 and 53 and general ids start
        // at 54. Triggers count once because they have outputs only.
        int emptyInput, emptyOutput, firstGeneral;
    };

    const UniqueLogicIOBufferIDUniqueLogicIOBufferIDLayoutCase uniqueLogicIOBufferIDLayoutCases[] =
    {
        { 16, 8, 4, { uniqueLogicIOBufferIDRun (0, 15), uniqueLogicIOBufferIDRun (16, 31), uniqueLogicIOBufferIDRun (32, 39), uniqueLogicIOBufferIDRun (40, 47), uniqueLogicIOBufferIDRun (48, 51) }, 52, 53, 54 },
        // A device without logic IO.
        { 0, 2, 1,  { uniqueLogicIOBufferIDNone, uniqueLogicIOBufferIDNone, uniqueLogicIOBufferIDRun (0, 1), uniqueLogicIOBufferIDRun (2, 3), uniqueLogicIOBufferIDRun (4, 4) },                     5,  6,  7 },
        { 0, 0, 0,  { uniqueLogicIOBufferIDNone, uniqueLogicIOBufferIDNone, uniqueLogicIOBufferIDNone, uniqueLogicIOBufferIDNone, uniqueLogicIOBufferIDNone },                                       0,  1,  2 },
    };
}

//==============================================================================
TEST (XUniqueLogicIOBufferID, OstrevinLayoutFollowsDeviceCounts)
{
    for (auto& c : uniqueLogicIOBufferIDLayoutCases)
    {
        SCOPED_TRACE (juce::String (c.logic) + "/" + juce::String (c.control) + "/" + juce::String (c.trigger));
        XUniqueOstrevinLogicIOBufferID pool (c.logic, c.control, c.trigger);

        // All categories are drained on the same pool, so running one dry must not shift the ids
        // of the next.
        for (int i = 0; i < categoryCount; ++i)
            EXPECT_EQ (uniqueLogicIOBufferIDDrain (pool, uniqueLogicIOBufferIDCategories[i].operation), c.expected[i]) << uniqueLogicIOBufferIDCategories[i].name;

        EXPECT_EQ (pool.XgetEmptyInputIOBufferID(), c.emptyInput);
        EXPECT_EQ (pool.XgetEmptyOutputIOBufferID(), c.emptyOutput);
        EXPECT_EQ (pool.XgetNextIOBufferID(), c.firstGeneral);
        // Depends on the draw just above: with 54 as the only general id out, the result is 55,
        // one past the highest id.
        EXPECT_EQ (pool.XgetLargestIOBufferID(), c.firstGeneral + 1);
    }
}

TEST (XUniqueLogicIOBufferID, RefusalsLogTheirClassAndOperation)
{
    XLogCapture log;
    XUniqueOstrevinLogicIOBufferID noLogicIO (0, 0, 0);
    XUniquePelmorLogicIOBufferID pelmor;

    for (auto& category : uniqueLogicIOBufferIDCategories)
    {
        // Both pools refuse with the same value but for different reasons: this one has zero ids
        // in each category, while the other does not offer these calls at all. Only the log text
        // tells them apart.
        EXPECT_EQ ((noLogicIO.*category.operation)(), 0xFFFF);
        EXPECT_EQ ((pelmor.*category.operation)(), 0xFFFF);
        EXPECT_TRUE (log.contains (juce::String ("XUniqueOstrevinLogicIOBufferID::") + category.name
                                   + ": Object ID exceed maximum count")) << category.name;
        EXPECT_TRUE (log.contains (juce::String ("XUniquePelmorLogicIOBufferID::") + category.name
                                   + ": Should not be called. Error")) << category.name;
    }
}

TEST (XUniqueLogicIOBufferID, PelmorGeneralIdsAreReusedLowestFirst)
{
    XUniquePelmorLogicIOBufferID pool;

    EXPECT_EQ (pool.XgetEmptyInputIOBufferID(), 4096);
    EXPECT_EQ (pool.XgetEmptyOutputIOBufferID(), 4097);
    // General ids start right after the two empty ids.
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4098);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4099);

    pool.XreleaseIOBufferID (4098);
    // The released id comes before the unused 4100.
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4098);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4100);
}

TEST (XUniqueLogicIOBufferID, GeneralIdsEndAt0xFFF3)
{
    XLogCapture log;
    // The trigger ids 0 to 0xFFF0 fill the range from the bottom, which leaves exactly one general
    // id to draw.
    XUniqueOstrevinLogicIOBufferID pool (0, 0, 0xFFF1);    // empty ids 0xFFF1, 0xFFF2

    EXPECT_EQ (pool.XgetNextIOBufferID(), 0xFFF3);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 0xFFFF);
    // With 0xFFF3 in use, one past the highest id would be 0xFFF4; the call reports 0 and logs
    // instead.
    EXPECT_EQ (pool.XgetLargestIOBufferID(), 0);
    EXPECT_TRUE (log.contains ("XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));
    EXPECT_TRUE (log.contains ("XUniqueLogicIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count"));
}
