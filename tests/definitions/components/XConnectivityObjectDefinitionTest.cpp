/*
 * Checks how a connectivity definition reads its IO children: counts and labels per group, type
 * and direction, the propagation flag, the offset and the group sizes. Apart from the name tables,
 * each case loads a small xml text through one helper and reads the result back through the
 * getters. Directions are numbered 0 for IN, 1 for OUT and 2 for INOUT.
 */
#include <definitions/components/XConnectivityObjectDefinition.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // ioChildren is inserted as raw xml, so a case can give no IO element, one or several. A
    // result other than 1 fails the test, but the definition is still returned.
    std::unique_ptr<XConnectivityObjectDefinition> connectivityObjectDefinitionLoad (const juce::String& ioChildren)
    {
        auto e = juce::parseXML ("<DEFINITION ID=\"1\">" + ioChildren + "</DEFINITION>");
        auto d = std::make_unique<XConnectivityObjectDefinition>();
        EXPECT_EQ (d->XloadXML (e.get()), 1u);
        return d;
    }
}

TEST (XConnectivityObjectDefinition, DimensionNamesFollowGroupTypeDirection)
{
    EXPECT_EQ (XConnectivityObjectDefinition::C_dimensionName[0][0][0], "G_0_T_0_IN");
    EXPECT_EQ (XConnectivityObjectDefinition::C_dimensionName[1][20][1], "G_1_T_20_OUT");
    EXPECT_EQ (XConnectivityObjectDefinition::C_dimensionName[3][20][2], "G_3_T_20_INOUT");
    EXPECT_EQ (XConnectivityObjectDefinition::C_inGroupName[0], "IN_1");
    EXPECT_EQ (XConnectivityObjectDefinition::C_inGroupName[127], "IN_128");
    // The names end at 128 while the table goes on with empty entries; IN_129 likewise adds no
    // group size further down.
    EXPECT_TRUE (XConnectivityObjectDefinition::C_inGroupName[128].isEmpty());
    EXPECT_EQ (XConnectivityObjectDefinition::C_outGroupName[127], "OUT_128");
    EXPECT_TRUE (XConnectivityObjectDefinition::C_outGroupName[255].isEmpty());
}

TEST (XConnectivityObjectDefinition, StoresCountsAndNonEmptyLabels)
{
    auto d = connectivityObjectDefinitionLoad ("<IO G_1_T_0_IN=\"2\" G_1_T_0_IN_0=\"Left\" G_1_T_0_IN_1=\"\"/>");
    EXPECT_EQ (d->XgetIOCountMap().size(), 1);
    // The keys are flat. With 21 types and 3 directions, group 1, type 0, IN is 1 * 21 * 3 = 63;
    // with 256 labels per dimension, its label 0 is 63 * 256 = 16128.
    EXPECT_EQ (d->XgetIOCountMap()[63], 2);
    EXPECT_EQ (d->XgetIOLabelMap().size(), 1);
    EXPECT_EQ (d->XgetIOLabelMap()[16128], "Left");
    EXPECT_TRUE (d->XisGroupUsed (1));
    EXPECT_FALSE (d->XisGroupUsed (0));
    EXPECT_TRUE (d->XisTypeUsed (0));
    EXPECT_TRUE (d->XisDirectionUsed (0));
    EXPECT_FALSE (d->XisDirectionUsed (1));
}

TEST (XConnectivityObjectDefinition, NonPositiveCountsStoreNothing)
{
    // The label x is dropped together with its count of -3.
    auto d = connectivityObjectDefinitionLoad ("<IO G_0_T_2_OUT=\"0\" G_0_T_3_OUT=\"-3\" G_0_T_3_OUT_0=\"x\"/>");
    EXPECT_EQ (d->XgetIOCountMap().size(), 0);
    EXPECT_EQ (d->XgetIOLabelMap().size(), 0);
    EXPECT_FALSE (d->XisGroupUsed (0));
    EXPECT_FALSE (d->XisTypeUsed (3));
    EXPECT_FALSE (d->XisDirectionUsed (1));
}

TEST (XConnectivityObjectDefinition, DuplicateDimensionKeepsTheFirst)
{
    XLogCapture log;
    // Only the repeated dimension and its label are skipped; the other attributes of the second
    // element still take effect.
    auto d = connectivityObjectDefinitionLoad ("<IO G_0_T_1_INOUT=\"1\" G_0_T_1_INOUT_0=\"first\"/><io G_0_T_1_INOUT=\"4\" G_0_T_1_INOUT_0=\"second\""
                   " G_2_T_5_OUT=\"1\" SUPPORT_PROPAGATE=\"FALSE\" INPUTOUTPUT_OFFSET=\"8\"/>");
    EXPECT_EQ (d->XgetIOCount (0, 1, 2), 1);
    EXPECT_EQ (d->XgetIOLabel (0, 1, 2, 0), "first");
    EXPECT_EQ (d->XgetIOCount (2, 5, 1), 1);   // the lower-case child is read too
    EXPECT_FALSE (d->XisSupportPropagate());
    EXPECT_EQ (d->XgetIOOffset(), 8);
    EXPECT_TRUE (log.contains ("XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :G_0_T_1_INOUT. Skipping!"));
}

TEST (XConnectivityObjectDefinition, PropagationIsFalseOnlyForExactFALSE)
{
    // The last row has no IO child and keeps the default, true.
    const struct { const char* io; bool propagate; } cases[] = {
        { "<IO/>", true }, { "<IO SUPPORT_PROPAGATE=\"\"/>", true }, { "<IO SUPPORT_PROPAGATE=\"false\"/>", true },
        { "<IO SUPPORT_PROPAGATE=\"FALSE\"/>", false }, { "", true },
    };

    for (auto& c : cases)
        EXPECT_EQ (connectivityObjectDefinitionLoad (c.io)->XisSupportPropagate(), c.propagate) << c.io;
}

TEST (XConnectivityObjectDefinition, GroupSizes)
{
    const auto range = [] (int from, int to) { juce::Array<int> a; for (int n = from; n <= to; ++n) a.add (n); return a; };

    // In the first row IN_1_TO_64 overrides the other inputs; in the third OUT_2_TO_64 has no
    // effect, which leaves 7. Sizes from several IO children are appended, so IN_1 twice gives {
    // 1, 1 }.
    const struct { const char* io; juce::Array<int> in; juce::Array<int> out; } cases[] = {
        { "<IO IN_1_TO_64=\"TRUE\" IN_100=\"TRUE\" IN_2_TO_64=\"TRUE\"/>", range (1, 64), {} },
        { "<IO IN_2_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>", range (2, 64), range (1, 64) },
        { "<IO IN_2=\"TRUE\" IN_128=\"TRUE\" IN_129=\"TRUE\" IN_3=\"true\" OUT_2_TO_64=\"TRUE\" OUT_7=\"TRUE\"/>", { 2, 128 }, { 7 } },
        { "<IO IN_1=\"TRUE\"/><IO IN_1=\"TRUE\"/>", { 1, 1 }, {} },
    };

    for (auto& c : cases)
    {
        auto d = connectivityObjectDefinitionLoad (c.io);
        EXPECT_EQ (d->XgetInputGroupSizes(), c.in) << c.io;
        EXPECT_EQ (d->XgetOutputGroupSizes(), c.out) << c.io;
        // The loop indexes the texts by the expected size, so a different size has to end the test
        // first.
        ASSERT_EQ (d->XgetInputGroupTexts().size(), c.in.size());
        for (int i = 0; i < c.in.size(); ++i)
            EXPECT_EQ (d->XgetInputGroupTexts()[i], juce::String (c.in[i]));
    }
}

TEST (XConnectivityObjectDefinition, HugeCountReadsAtMost256Labels)
{
    // The count is the largest int and is stored unchanged, while labels stop at index 255. With
    // 256 keys per dimension, index 256 would fall on label 0 of the next one.
    auto d = connectivityObjectDefinitionLoad ("<IO G_0_T_0_IN=\"2147483647\" G_0_T_0_IN_255=\"last\" G_0_T_0_IN_256=\"beyond\"/>");
    EXPECT_EQ (d->XgetIOCount (0, 0, 0), 2147483647);
    EXPECT_EQ (d->XgetIOLabel (0, 0, 0, 255), "last");
    EXPECT_EQ (d->XgetIOLabelMap().size(), 1);
}
