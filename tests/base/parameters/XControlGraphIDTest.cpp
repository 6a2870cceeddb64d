/*
 * Checks how a control graph link is written to and read from its GRAPH_CONTROL element, and the
 * band and frequency tables beside it. Small helpers build a sample link, capture the writer's
 * output through a recording stream and parse text back into a new link, so most tests go from
 * fields to text, from text to fields, or round the full circle. The tests share no changing
 * state, just the constant list of unset ids, and may run in any order. Expected texts are spelled
 * out literally, so attribute order and spacing count as part of the format.
 */
#include <base/parameters/XControlGraphID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using Link = XControlGraphID;

    // Copies the whole id table into a vector of int, so one comparison covers every column and a
    // failure prints the ids as numbers.
    std::vector<int> ids (const Link& link)
    {
        return std::vector<int> (std::begin (link.paramIDs), std::end (link.paramIDs));
    }

    Link readBack (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        // A parse failure is reported but does not end the helper. The loader then gets a null
        // element, which leaves the ids at -1.
        EXPECT_NE (element, nullptr) << xml;
        Link link;
        // The link is newly constructed, so any value that differs from a default must have come
        // from the element.
        link.XloadControlGraphParamXML (element.get());
        return link;
    }

    juce::String written (const Link& link)
    {
        XRecordingOutputStream out;
        // The writer reports success as a bool. Checking it here keeps a truncated text from being
        // compared as if it were complete.
        EXPECT_TRUE (link.XupdateControlGraphParamXML (&out));
        return out.text();
    }

    // The sample is a type 0 link, because graphType stays at its default. Four of its ids are set
    // and the rest stay at -1, so the writer should skip slope, angle and type.
    Link paraEq()
    {
        Link link;
        link.moduleID = 12;
        link.moduleDefinitionName = "ParaEq";
        // Id 0 is a real parameter id, not an unset one. The golden element must therefore carry
        // GRAPH_GAIN_PARAM_ID="0".
        link.paramIDs[Link::XGRAPH_PARAM_GAIN] = 0;
        link.paramIDs[Link::XGRAPH_PARAM_FREQUENCY] = 1;
        link.paramIDs[Link::XGRAPH_PARAM_BAND] = 2;
        link.paramIDs[Link::XGRAPH_PARAM_BYPASS] = 3;
        link.numOfBand = 4;
        return link;
    }

    // Unset is -1 in every column. The parentheses matter: with braces this would be a two-element
    // list holding the count and -1.
    const std::vector<int> noIDs (Link::XGRAPH_PARAM_COUNT, -1);
}

//==============================================================================
TEST (XControlGraphID, NewLinkHasDefaults)
{
    Link link;
    EXPECT_EQ (link.graphType, 0);
    EXPECT_EQ (link.moduleID, 0);
    EXPECT_TRUE (link.moduleDefinitionName.isEmpty());
    EXPECT_EQ (ids (link), noIDs);
    EXPECT_EQ (link.numOfBand, 0);
}

TEST (XControlGraphID, WritesGoldenElementOneAttributePerWrite)
{
    XRecordingOutputStream out;
    ASSERT_TRUE (paraEq().XupdateControlGraphParamXML (&out));

    // One entry stands for one write call, so both the text and its division are fixed. The
    // closing bracket of the start tag goes out together with the end tag, which makes 10 writes
    // in all.
    const std::vector<juce::String> expected
    {
        "\n<GRAPH_CONTROL",
        " GRAPH_TYPE=\"0\"",
        " GRAPH_MODULE_ID=\"12\"",
        " GRAPH_MODULE_DEF_NAME=\"ParaEq\"",
        " GRAPH_GAIN_PARAM_ID=\"0\"",
        " GRAPH_FREQ_PARAM_ID=\"1\"",
        " GRAPH_BAND_PARAM_ID=\"2\"",
        " GRAPH_BYPASS_PARAM_ID=\"3\"",
        " GRAPH_NUM_BAND=\"4\"",
        ">\n</GRAPH_CONTROL>",
    };

    // Comparing chunks instead of the joined text also catches two attributes merged into one
    // write, which would upset the count used by the failing-write test.
    EXPECT_EQ (out.chunks, expected);

    const auto back = readBack (out.text());
    EXPECT_EQ (back.graphType, 0);
    EXPECT_EQ (back.moduleID, 12);
    EXPECT_EQ (back.moduleDefinitionName, "ParaEq");
    EXPECT_EQ (ids (back), ids (paraEq()));
    EXPECT_EQ (back.numOfBand, 4);
}

TEST (XControlGraphID, WritesOnlyWhatIsSet)
{
    Link link;
    link.graphType = 3;
    link.moduleID = 65535;
    link.moduleDefinitionName = "Phase";
    // All ids are -1 and the band count is 0 here, so those attributes are left out, while type,
    // module id and name remain. 65535 is the largest module id that fits in 16 bits.
    EXPECT_EQ (written (link),
               "\n<GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"65535\" GRAPH_MODULE_DEF_NAME=\"Phase\">\n</GRAPH_CONTROL>");

    // The fixed ids are never written; they come back from the graph type.
    link.graphType = 8;
    link.paramIDs[Link::XGRAPH_PARAM_FIXED_1] = 0;
    link.paramIDs[Link::XGRAPH_PARAM_SLOPE] = 7;
    link.numOfBand = 10;
    EXPECT_EQ (written (link),
               "\n<GRAPH_CONTROL GRAPH_TYPE=\"8\" GRAPH_MODULE_ID=\"65535\" GRAPH_MODULE_DEF_NAME=\"Phase\""
               " GRAPH_SLOPE_PARAM_ID=\"7\" GRAPH_NUM_BAND=\"10\">\n</GRAPH_CONTROL>");

    // A crossover band's polarity and mute follow the seven named ids.
    link.graphType = 6;
    // The link is reused from the step above, so its fixed and slope ids are cleared first. A
    // leftover fixed id would not be written, and the read-back comparison at the end would then
    // fail.
    link.paramIDs[Link::XGRAPH_PARAM_FIXED_1] = -1;
    link.paramIDs[Link::XGRAPH_PARAM_SLOPE] = -1;
    link.paramIDs[Link::XGRAPH_PARAM_GAIN] = 6;
    link.paramIDs[Link::XGRAPH_PARAM_POLARITY] = 7;
    link.paramIDs[Link::XGRAPH_PARAM_MUTE] = 8;
    link.numOfBand = 1;
    EXPECT_EQ (written (link),
               "\n<GRAPH_CONTROL GRAPH_TYPE=\"6\" GRAPH_MODULE_ID=\"65535\" GRAPH_MODULE_DEF_NAME=\"Phase\""
               " GRAPH_GAIN_PARAM_ID=\"6\" GRAPH_POLARITY_PARAM_ID=\"7\" GRAPH_MUTE_PARAM_ID=\"8\" GRAPH_NUM_BAND=\"1\">\n</GRAPH_CONTROL>");
    EXPECT_EQ (ids (readBack (written (link).trim())), ids (link));
}

TEST (XControlGraphID, StopsAtFirstFailedWrite)
{
    // 10 writes for the golden link; failing any one of them ends the writer there.
    for (int failing = 1; failing <= 10; ++failing)
    {
        // The argument is the number of the write that fails. With 3, the start of the tag and the
        // type get through and the module id is refused.
        XRecordingOutputStream out (failing);
        EXPECT_FALSE (paraEq().XupdateControlGraphParamXML (&out)) << failing;
        // The failed call counts as an attempt, so equality shows that nothing was tried after it.
        EXPECT_EQ (out.attempts, failing);
    }

    // A null stream is refused with false, the same answer as a failed write.
    EXPECT_FALSE (paraEq().XupdateControlGraphParamXML (nullptr));
}

TEST (XControlGraphID, ReadsOnlyTheIdsOfItsType)
{
    // Every named id present, so what is read shows which columns the type uses.
    const juce::String allIDs (" GRAPH_GAIN_PARAM_ID=\"10\" GRAPH_FREQ_PARAM_ID=\"11\" GRAPH_BAND_PARAM_ID=\"12\""
                               " GRAPH_SLOPE_PARAM_ID=\"13\" GRAPH_ANGLE_PARAM_ID=\"14\" GRAPH_BYPASS_PARAM_ID=\"15\""
                               " GRAPH_TYPE_PARAM_ID=\"16\" GRAPH_POLARITY_PARAM_ID=\"17\" GRAPH_MUTE_PARAM_ID=\"18\""
                               " GRAPH_NUM_BAND=\"4\"");

    // The ids 10 to 18 are all different, so a value landing in the wrong column shows up. The
    // text always asks for 4 bands: types 5 and 6 still read 1, and the older forms read 8.
    const struct { const char* type; int expectedType; std::vector<int> expectedIDs; int expectedBands; } cases[] =
    {
        //                          gain freq band slope angle byp type  fixed 1-5         polarity mute
        // A band equaliser's type column is its band type; a band filter's
        // gain column a band pass's gain or a notch's depth; a pass filter's
        // gain, polarity and mute its crossover band's; the FIRs' gain their
        // level, the custom FIR's bypass its pass-through.
        { " GRAPH_TYPE=\"0\"",  0, { 10, 11, 12, -1, -1, 15, 16,  -1, -1, -1, -1, -1,  -1, -1 }, 4 },
        { "",                   0, { 10, 11, 12, -1, -1, 15, 16,  -1, -1, -1, -1, -1,  -1, -1 }, 4 },
        { " GRAPH_TYPE=\"3\"",  3, { -1, 11, -1, -1, 14, 15, -1,  -1, -1, -1, -1, -1,  -1, -1 }, 4 },
        { " GRAPH_TYPE=\"4\"",  4, { 10, 11, 12, -1, -1, 15, -1,  -1, -1, -1, -1, -1,  -1, -1 }, 4 },
        { " GRAPH_TYPE=\"5\"",  5, { 10, 11, -1, 13, -1, 15, 16,  -1, -1, -1, -1, -1,  17, 18 }, 1 },
        { " GRAPH_TYPE=\"6\"",  6, { 10, 11, -1, 13, -1, 15, 16,  -1, -1, -1, -1, -1,  17, 18 }, 1 },
        { " GRAPH_TYPE=\"7\"",  7, { 10, -1, -1, -1, -1, 15, -1,  -1, -1, -1, -1, -1,  -1, -1 }, 4 },
        { " GRAPH_TYPE=\"8\"",  8, { 10, -1, -1, -1, -1, -1, -1,   0,  1,  3,  4, -1,  -1, -1 }, 4 },
        { " GRAPH_TYPE=\"9\"",  9, { 10, -1, -1, -1, -1, 15, -1,  -1, -1, -1, -1,  6,  -1, -1 }, 4 },
        // Older forms: type stays 0, a parametric equaliser's ids, 8 bands.
        { " GRAPH_TYPE=\"12\"", 0, { 10, 11, 12, -1, -1, 15, -1,  -1, -1, -1, -1, -1,  -1, -1 }, 8 },
        { " GRAPH_TYPE=\"-1\"", 0, { 10, 11, 12, -1, -1, 15, -1,  -1, -1, -1, -1, -1,  -1, -1 }, 8 },
    };

    for (auto& c : cases)
    {
        // The type fragment may be empty, which must read as type 0. It stands before the ids in
        // the text.
        const auto link = readBack (juce::String ("<GRAPH_CONTROL GRAPH_MODULE_ID=\"7\"") + c.type + allIDs + "/>");
        EXPECT_EQ (link.graphType, c.expectedType) << c.type;
        EXPECT_EQ (ids (link), c.expectedIDs) << c.type;
        EXPECT_EQ (link.numOfBand, c.expectedBands) << c.type;
        EXPECT_EQ (link.moduleID, 7);
    }
}

TEST (XControlGraphID, ABandShapeIsReadAndWrittenByItsName)
{
    // The last field is the attribute expected on writing, with null meaning none. Names are read
    // without regard to case but written in capitals, so "notch" comes back as "NOTCH". An unknown
    // name falls back to the link's own shape and is then dropped.
    const struct { const char* attribute; XControlGraphID::BandShape shape; const char* written; } cases[] =
    {
        { "",                                   XControlGraphID::XBAND_SHAPE_OWN,       nullptr },
        { " GRAPH_BAND_SHAPE=\"BAND_PASS\"",    XControlGraphID::XBAND_SHAPE_BAND_PASS, " GRAPH_BAND_SHAPE=\"BAND_PASS\"" },
        { " GRAPH_BAND_SHAPE=\"notch\"",        XControlGraphID::XBAND_SHAPE_NOTCH,     " GRAPH_BAND_SHAPE=\"NOTCH\"" },
        { " GRAPH_BAND_SHAPE=\"WOBBLE\"",       XControlGraphID::XBAND_SHAPE_OWN,       nullptr },
    };

    for (auto& c : cases)
    {
        const auto link = readBack (juce::String ("<GRAPH_CONTROL GRAPH_TYPE=\"4\" GRAPH_FREQ_PARAM_ID=\"0\"") + c.attribute + "/>");
        EXPECT_EQ (link.bandShape, c.shape) << c.attribute;

        juce::MemoryOutputStream out;
        ASSERT_TRUE (link.XupdateControlGraphParamXML (&out));
        const auto text = out.toString();

        // The absence check looks for the bare attribute name, so a shape written with any value
        // at all would fail it.
        if (c.written == nullptr)
            EXPECT_FALSE (text.contains ("GRAPH_BAND_SHAPE")) << text;
        else
            EXPECT_TRUE (text.contains (c.written)) << text;
    }
}

TEST (XControlGraphID, ReadsAbsentAndMalformedValuesAsDefaults)
{
    const auto bare = readBack ("<GRAPH_CONTROL GRAPH_TYPE=\"1\"/>");
    EXPECT_EQ (bare.graphType, 1);
    EXPECT_EQ (bare.moduleID, 0);
    EXPECT_TRUE (bare.moduleDefinitionName.isEmpty());
    EXPECT_EQ (ids (bare), noIDs);
    EXPECT_EQ (bare.numOfBand, 0);

    // atoi reading, cut to the field's width; attribute names match with case.
    const auto odd = readBack ("<GRAPH_CONTROL GRAPH_TYPE=\"2x\" GRAPH_MODULE_ID=\"65537\" GRAPH_GAIN_PARAM_ID=\"abc\""
                               " GRAPH_FREQ_PARAM_ID=\"40000\" graph_band_param_id=\"5\" GRAPH_NUM_BAND=\"260\"/>");
    // Reading stops at the first character that is not a digit, so "2x" gives 2.
    EXPECT_EQ (odd.graphType, 2);
    // The module id keeps 16 bits: 65537 - 65536 = 1.
    EXPECT_EQ (odd.moduleID, 1);
    // Text without digits reads as 0, which is a valid id, whereas a missing attribute leaves -1.
    EXPECT_EQ (odd.paramIDs[Link::XGRAPH_PARAM_GAIN], 0);
    // Ids are signed 16-bit values, so 40000 wraps to 40000 - 65536 = -25536.
    EXPECT_EQ (odd.paramIDs[Link::XGRAPH_PARAM_FREQUENCY], (juce::int16) 40000);
    EXPECT_EQ (odd.paramIDs[Link::XGRAPH_PARAM_BAND], -1);
    // The band count keeps 8 bits: 260 - 256 = 4.
    EXPECT_EQ (odd.numOfBand, 4);

    Link untouched;
    untouched.XloadControlGraphParamXML (nullptr);
    EXPECT_EQ (ids (untouched), noIDs);
}

TEST (XControlGraphID, EveryTypeRoundTrips)
{
    for (int type = 0; type < XCONTROL_GRAPH_TYPE_COUNT; ++type)
    {
        Link link;
        link.graphType = type;
        link.moduleID = (juce::uint16) (100 + type);
        link.moduleDefinitionName = "Mod \"A\" & <B>";    // unusual characters survive the trip
        link.numOfBand = (type == 5 || type == 6) ? 1 : XControlGraphID::C_maxNumOfBand[type];

        // These are the values the reader restores from the graph type for the five fixed columns:
        // type 8 uses the first four and type 9 the last. Any other value would be lost, as fixed
        // ids are not written.
        const juce::int16 fixedValues[] = { 0, 1, 3, 4, 6 };

        for (int column = 0; column < Link::XGRAPH_PARAM_COUNT; ++column)
            if (link.XusesParam ((Link::ParamColumn) column))
                link.paramIDs[column] = column >= Link::XGRAPH_PARAM_FIXED_1 && column <= Link::XGRAPH_PARAM_FIXED_5
                                            ? fixedValues[column - Link::XGRAPH_PARAM_FIXED_1]
                                            : (juce::int16) (20 + column);

        const auto back = readBack (written (link));
        EXPECT_EQ (back.graphType, type);
        EXPECT_EQ (back.moduleID, link.moduleID);
        EXPECT_EQ (back.moduleDefinitionName, link.moduleDefinitionName);
        EXPECT_EQ (ids (back), ids (link)) << type;
        EXPECT_EQ (back.numOfBand, link.numOfBand);
    }
}

TEST (XControlGraphID, BandLimitsMatchTable)
{
    const std::vector<int> fewest (std::begin (XControlGraphID::C_minNumOfBand), std::end (XControlGraphID::C_minNumOfBand));
    const std::vector<int> most (std::begin (XControlGraphID::C_maxNumOfBand), std::end (XControlGraphID::C_maxNumOfBand));
    // Both tables are indexed by graph type. Type 7 allows 10 to 31 bands, while types 8 and 9
    // allow 1 to 10.
    EXPECT_EQ (fewest, (std::vector<int> { 1, 1, 1, 1, 1, 1, 1, 10, 1, 1 }));
    EXPECT_EQ (most, (std::vector<int> { 8, 1, 1, 1, 1, 1, 1, 31, 10, 10 }));
}

TEST (XControlGraphID, GraphicEqualiserTableMatches)
{
    const double hz[] = { 20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800,
                          1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };
    const char* labels[] = { "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315",
                             "400", "500", "630", "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K",
                             "6.3K", "8K", "10K", "12.5K", "16K", "20K" };

    for (int i = 0; i < XControlGraphID::C_GEQFreqCount; ++i)
    {
        EXPECT_EQ (XControlGraphID::C_GEQFreqValue[i], hz[i]) << i;
        EXPECT_EQ (XControlGraphID::C_GEQFreqString[i], labels[i]) << i;
    }

    // 10 bands land on the octave centres, 15 on every second third-octave.
    std::vector<double> octaves, twoThirds;

    // For 10 bands the index is 3 * b + 2, so band 0 is entry 2 (31.5 Hz) and band 9 is entry 29
    // (16000 Hz). The loops stay within accepted counts, as the -1 of a refused pair would index
    // before the table.
    for (int b = 0; b < 10; ++b)
        octaves.push_back (XControlGraphID::C_GEQFreqValue[XControlGraphID::XgetGEQFrequencyIndex (10, b)]);

    // For 15 bands the index is 2 * b + 1, so band 0 is entry 1 (25 Hz) and band 14 is entry 29.
    for (int b = 0; b < 15; ++b)
        twoThirds.push_back (XControlGraphID::C_GEQFreqValue[XControlGraphID::XgetGEQFrequencyIndex (15, b)]);

    EXPECT_EQ (octaves, (std::vector<double> { 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 }));
    EXPECT_EQ (twoThirds, (std::vector<double> { 25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000,
                                                 6300, 10000, 16000 }));
    // With 31 bands the band number is itself the table index.
    EXPECT_EQ (XControlGraphID::XgetGEQFrequencyIndex (31, 30), 30);

    // Refused are a band equal to the count, a negative band, and counts without a layout such as
    // 12 and 0.
    const struct { int count, band; } refused[] = { { 31, 31 }, { 15, 15 }, { 10, -1 }, { 12, 0 }, { 0, 0 } };

    for (auto& r : refused)
        EXPECT_EQ (XControlGraphID::XgetGEQFrequencyIndex (r.count, r.band), -1);
}
