#include <base/parameters/XUniqueAudioIOBufferID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Operation = juce::uint16 (XUniqueAudioIOBufferID::*)();

    struct UniqueAudioIOBufferIDCategory
    {
        const char* name;
        Operation operation;
    };

    const UniqueAudioIOBufferIDCategory uniqueAudioIOBufferIDCategories[] =
    {
        { "XgetNextAnalogInputID",   &XUniqueAudioIOBufferID::XgetNextAnalogInputID },
        { "XgetNextNetworkInputID",  &XUniqueAudioIOBufferID::XgetNextNetworkInputID },
        { "XgetNextAnalogOutputID",  &XUniqueAudioIOBufferID::XgetNextAnalogOutputID },
        { "XgetNextNetworkOutputID", &XUniqueAudioIOBufferID::XgetNextNetworkOutputID },
    };

    /** Every id the operation hands out until it refuses; the refusal ends the list. */
    std::vector<int> uniqueAudioIOBufferIDDrain (XUniqueAudioIOBufferID& pool, Operation operation)
    {
        std::vector<int> ids;

        for (int i = 0; i < 70000; ++i)
        {
            const auto id = (pool.*operation)();
            ids.push_back (id);

            if (id == 0xFFFF)
                break;
        }

        return ids;
    }

    std::vector<int> uniqueAudioIOBufferIDRun (int first, int last)
    {
        std::vector<int> ids;

        for (int i = first; i <= last; ++i)
            ids.push_back (i);

        ids.push_back (0xFFFF);
        return ids;
    }

    struct UniqueAudioIOBufferIDLayoutCase
    {
        juce::uint16 audio, network, reserved;
        std::vector<int> expected[4];       // per category, in the order of categories
        int emptyInput, emptyOutput, firstGeneral;
    };

    const std::vector<int> uniqueAudioIOBufferIDNone { 0xFFFF };

    const UniqueAudioIOBufferIDLayoutCase uniqueAudioIOBufferIDLayoutCases[] =
    {
        { 8, 16, 4, { uniqueAudioIOBufferIDRun (0, 7), uniqueAudioIOBufferIDRun (8, 23), uniqueAudioIOBufferIDRun (24, 31), uniqueAudioIOBufferIDRun (32, 47) }, 52, 53, 54 },
        { 0, 2, 1,  { uniqueAudioIOBufferIDNone, uniqueAudioIOBufferIDRun (0, 1), uniqueAudioIOBufferIDNone, uniqueAudioIOBufferIDRun (2, 3) },                    5,  6,  7 },
        { 3, 0, 0,  { uniqueAudioIOBufferIDRun (0, 2), uniqueAudioIOBufferIDNone, uniqueAudioIOBufferIDRun (3, 5), uniqueAudioIOBufferIDNone },                    6,  7,  8 },
        { 0, 0, 0,  { uniqueAudioIOBufferIDNone, uniqueAudioIOBufferIDNone, uniqueAudioIOBufferIDNone, uniqueAudioIOBufferIDNone },                                0,  1,  2 },
    };
}

//==============================================================================
TEST (XUniqueAudioIOBufferID, OstrevinLayoutFollowsDeviceCounts)
{
    for (auto& c : uniqueAudioIOBufferIDLayoutCases)
    {
        SCOPED_TRACE (juce::String (c.audio) + "/" + juce::String (c.network) + "/" + juce::String (c.reserved));
        XUniqueOstrevinAudioIOBufferID pool (c.audio, c.network, c.reserved);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (uniqueAudioIOBufferIDDrain (pool, uniqueAudioIOBufferIDCategories[i].operation), c.expected[i]) << uniqueAudioIOBufferIDCategories[i].name;

        EXPECT_EQ (pool.XgetEmptyInputIOBufferID(), c.emptyInput);
        EXPECT_EQ (pool.XgetEmptyOutputIOBufferID(), c.emptyOutput);
        EXPECT_EQ (pool.XgetLargestIOBufferID(), c.firstGeneral);
        EXPECT_EQ (pool.XgetNextIOBufferID(), c.firstGeneral);
        EXPECT_EQ (pool.XgetNextIOBufferID(), c.firstGeneral + 1);
    }
}

TEST (XUniqueAudioIOBufferID, ExhaustedCategoryLogsAndStaysRefused)
{
    XLogCapture log;
    XUniqueOstrevinAudioIOBufferID pool (8, 16, 4);

    for (auto& category : uniqueAudioIOBufferIDCategories)
    {
        uniqueAudioIOBufferIDDrain (pool, category.operation);
        EXPECT_EQ ((pool.*category.operation)(), 0xFFFF);   // the call after the first refusal too
        EXPECT_TRUE (log.contains (juce::String ("XUniqueOstrevinAudioIOBufferID::") + category.name
                                   + ": Object ID exceed maximum count")) << category.name;
    }
}

TEST (XUniqueAudioIOBufferID, PelmorRefusesCategoriesAndStartsGeneralAt4098)
{
    XLogCapture log;
    XUniquePelmorAudioIOBufferID pool;

    for (auto& category : uniqueAudioIOBufferIDCategories)
    {
        EXPECT_EQ ((pool.*category.operation)(), 0xFFFF);
        EXPECT_TRUE (log.contains (juce::String ("XUniquePelmorAudioIOBufferID::") + category.name
                                   + ": Should not be called. Error")) << category.name;
    }

    EXPECT_EQ (pool.XgetEmptyInputIOBufferID(), 4096);
    EXPECT_EQ (pool.XgetEmptyOutputIOBufferID(), 4097);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4098);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4099);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4100);

    pool.XreleaseIOBufferID (4098);
    pool.XreleaseIOBufferID (5000);              // never handed out: ignored
    EXPECT_EQ (pool.XgetLargestIOBufferID(), 4098);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 4098);
    EXPECT_EQ (pool.XgetLargestIOBufferID(), 4101);
}

TEST (XUniqueAudioIOBufferID, GeneralIdsEndAt0xFFF3)
{
    XLogCapture log;
    XUniqueOstrevinAudioIOBufferID pool (0, 0, 0xFFF0);    // empty ids 0xFFF0, 0xFFF1

    EXPECT_EQ (pool.XgetNextIOBufferID(), 0xFFF2);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 0xFFF3);
    EXPECT_EQ (pool.XgetNextIOBufferID(), 0xFFFF);
    EXPECT_TRUE (log.contains ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));

    EXPECT_EQ (pool.XgetLargestIOBufferID(), 0);
    EXPECT_TRUE (log.contains ("XUniqueAudioIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count"));

    pool.XreleaseIOBufferID (0xFFF2);
    EXPECT_EQ (pool.XgetLargestIOBufferID(), 0xFFF2);
}

// Counts whose sums pass 16 bits must not wrap into low ids or into each other.
TEST (XUniqueAudioIOBufferID, OversizedCountsNeverWrap)
{
    struct Case { juce::uint16 audio, network, reserved; int analogIn, networkIn, emptyIn, emptyOut; };

    const Case cases[] =
    {
        { 0xFFFF, 0xFFFF, 0xFFFF, 0,      0xFFFF, 0xFFFF, 0xFFFF },
        { 0,      0,      0xFFFE, 0xFFFF, 0xFFFF, 0xFFFE, 0xFFFF },
        { 0,      0x8000, 0,      0xFFFF, 0,      0xFFFF, 0xFFFF },   // 2N is 0 in 16 bits
    };

    XLogCapture log;

    for (auto& c : cases)
    {
        XUniqueOstrevinAudioIOBufferID pool (c.audio, c.network, c.reserved);
        EXPECT_EQ (pool.XgetNextAnalogInputID(), c.analogIn);
        EXPECT_EQ (pool.XgetNextNetworkInputID(), c.networkIn);
        EXPECT_EQ (pool.XgetEmptyInputIOBufferID(), c.emptyIn);
        EXPECT_EQ (pool.XgetEmptyOutputIOBufferID(), c.emptyOut);
        EXPECT_EQ (pool.XgetNextIOBufferID(), 0xFFFF);
    }
}
