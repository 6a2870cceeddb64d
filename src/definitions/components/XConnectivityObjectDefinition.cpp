/*
 * Reads the IO children of a catalogue element into sparse tables of point counts and labels, plus
 * lists of allowed group sizes. A dimension is a triple of group, type and direction; it is folded
 * into one integer that keys the counts, and that integer combined with a point number keys the
 * labels. Loading also marks which groups, types and directions occur at all, so the queries on
 * them need no search. The getters check their ranges before building a key, because the key
 * arithmetic itself does not.
 */
#include "XConnectivityObjectDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <algorithm>

// Child elements with this tag are the ones the connectivity data is read from; the other tags
// below name attributes on them.
const juce::String XConnectivityObjectDefinition::C_ioTag ("IO");
const juce::String XConnectivityObjectDefinition::C_supportPropagateTag ("SUPPORT_PROPAGATE");
const juce::String XConnectivityObjectDefinition::C_ioOffsetTag ("INPUTOUTPUT_OFFSET");
// The three range flags each stand for a whole run of sizes and take precedence over the
// single-size flags such as IN_12.
const juce::String XConnectivityObjectDefinition::C_in1To64Tag ("IN_1_TO_64");
const juce::String XConnectivityObjectDefinition::C_in2To64Tag ("IN_2_TO_64");
const juce::String XConnectivityObjectDefinition::C_out1To64Tag ("OUT_1_TO_64");

// Names of the 252 IO dimensions, [group][type][direction].
const juce::String XConnectivityObjectDefinition::C_dimensionName[C_numGroups][C_numTypes][C_numDirections] =
{
    {
        { "G_0_T_0_IN", "G_0_T_0_OUT", "G_0_T_0_INOUT" },
        { "G_0_T_1_IN", "G_0_T_1_OUT", "G_0_T_1_INOUT" },
        { "G_0_T_2_IN", "G_0_T_2_OUT", "G_0_T_2_INOUT" },
        { "G_0_T_3_IN", "G_0_T_3_OUT", "G_0_T_3_INOUT" },
        { "G_0_T_4_IN", "G_0_T_4_OUT", "G_0_T_4_INOUT" },
        { "G_0_T_5_IN", "G_0_T_5_OUT", "G_0_T_5_INOUT" },
        { "G_0_T_6_IN", "G_0_T_6_OUT", "G_0_T_6_INOUT" },
        { "G_0_T_7_IN", "G_0_T_7_OUT", "G_0_T_7_INOUT" },
        { "G_0_T_8_IN", "G_0_T_8_OUT", "G_0_T_8_INOUT" },
        { "G_0_T_9_IN", "G_0_T_9_OUT", "G_0_T_9_INOUT" },
        { "G_0_T_10_IN", "G_0_T_10_OUT", "G_0_T_10_INOUT" },
        { "G_0_T_11_IN", "G_0_T_11_OUT", "G_0_T_11_INOUT" },
        { "G_0_T_12_IN", "G_0_T_12_OUT", "G_0_T_12_INOUT" },
        { "G_0_T_13_IN", "G_0_T_13_OUT", "G_0_T_13_INOUT" },
        { "G_0_T_14_IN", "G_0_T_14_OUT", "G_0_T_14_INOUT" },
        { "G_0_T_15_IN", "G_0_T_15_OUT", "G_0_T_15_INOUT" },
        { "G_0_T_16_IN", "G_0_T_16_OUT", "G_0_T_16_INOUT" },
        { "G_0_T_17_IN", "G_0_T_17_OUT", "G_0_T_17_INOUT" },
        { "G_0_T_18_IN", "G_0_T_18_OUT", "G_0_T_18_INOUT" },
        { "G_0_T_19_IN", "G_0_T_19_OUT", "G_0_T_19_INOUT" },
        { "G_0_T_20_IN", "G_0_T_20_OUT", "G_0_T_20_INOUT" },
    },
    {
        { "G_1_T_0_IN", "G_1_T_0_OUT", "G_1_T_0_INOUT" },
        { "G_1_T_1_IN", "G_1_T_1_OUT", "G_1_T_1_INOUT" },
        { "G_1_T_2_IN", "G_1_T_2_OUT", "G_1_T_2_INOUT" },
        { "G_1_T_3_IN", "G_1_T_3_OUT", "G_1_T_3_INOUT" },
        { "G_1_T_4_IN", "G_1_T_4_OUT", "G_1_T_4_INOUT" },
        { "G_1_T_5_IN", "G_1_T_5_OUT", "G_1_T_5_INOUT" },
        { "G_1_T_6_IN", "G_1_T_6_OUT", "G_1_T_6_INOUT" },
        { "G_1_T_7_IN", "G_1_T_7_OUT", "G_1_T_7_INOUT" },
        { "G_1_T_8_IN", "G_1_T_8_OUT", "G_1_T_8_INOUT" },
        { "G_1_T_9_IN", "G_1_T_9_OUT", "G_1_T_9_INOUT" },
        { "G_1_T_10_IN", "G_1_T_10_OUT", "G_1_T_10_INOUT" },
        { "G_1_T_11_IN", "G_1_T_11_OUT", "G_1_T_11_INOUT" },
        { "G_1_T_12_IN", "G_1_T_12_OUT", "G_1_T_12_INOUT" },
        { "G_1_T_13_IN", "G_1_T_13_OUT", "G_1_T_13_INOUT" },
        { "G_1_T_14_IN", "G_1_T_14_OUT", "G_1_T_14_INOUT" },
        { "G_1_T_15_IN", "G_1_T_15_OUT", "G_1_T_15_INOUT" },
        { "G_1_T_16_IN", "G_1_T_16_OUT", "G_1_T_16_INOUT" },
        { "G_1_T_17_IN", "G_1_T_17_OUT", "G_1_T_17_INOUT" },
        { "G_1_T_18_IN", "G_1_T_18_OUT", "G_1_T_18_INOUT" },
        { "G_1_T_19_IN", "G_1_T_19_OUT", "G_1_T_19_INOUT" },
        { "G_1_T_20_IN", "G_1_T_20_OUT", "G_1_T_20_INOUT" },
    },
    {
        { "G_2_T_0_IN", "G_2_T_0_OUT", "G_2_T_0_INOUT" },
        { "G_2_T_1_IN", "G_2_T_1_OUT", "G_2_T_1_INOUT" },
        { "G_2_T_2_IN", "G_2_T_2_OUT", "G_2_T_2_INOUT" },
        { "G_2_T_3_IN", "G_2_T_3_OUT", "G_2_T_3_INOUT" },
        { "G_2_T_4_IN", "G_2_T_4_OUT", "G_2_T_4_INOUT" },
        { "G_2_T_5_IN", "G_2_T_5_OUT", "G_2_T_5_INOUT" },
        { "G_2_T_6_IN", "G_2_T_6_OUT", "G_2_T_6_INOUT" },
        { "G_2_T_7_IN", "G_2_T_7_OUT", "G_2_T_7_INOUT" },
        { "G_2_T_8_IN", "G_2_T_8_OUT", "G_2_T_8_INOUT" },
        { "G_2_T_9_IN", "G_2_T_9_OUT", "G_2_T_9_INOUT" },
        { "G_2_T_10_IN", "G_2_T_10_OUT", "G_2_T_10_INOUT" },
        { "G_2_T_11_IN", "G_2_T_11_OUT", "G_2_T_11_INOUT" },
        { "G_2_T_12_IN", "G_2_T_12_OUT", "G_2_T_12_INOUT" },
        { "G_2_T_13_IN", "G_2_T_13_OUT", "G_2_T_13_INOUT" },
        { "G_2_T_14_IN", "G_2_T_14_OUT", "G_2_T_14_INOUT" },
        { "G_2_T_15_IN", "G_2_T_15_OUT", "G_2_T_15_INOUT" },
        { "G_2_T_16_IN", "G_2_T_16_OUT", "G_2_T_16_INOUT" },
        { "G_2_T_17_IN", "G_2_T_17_OUT", "G_2_T_17_INOUT" },
        { "G_2_T_18_IN", "G_2_T_18_OUT", "G_2_T_18_INOUT" },
        { "G_2_T_19_IN", "G_2_T_19_OUT", "G_2_T_19_INOUT" },
        { "G_2_T_20_IN", "G_2_T_20_OUT", "G_2_T_20_INOUT" },
    },
    {
        { "G_3_T_0_IN", "G_3_T_0_OUT", "G_3_T_0_INOUT" },
        { "G_3_T_1_IN", "G_3_T_1_OUT", "G_3_T_1_INOUT" },
        { "G_3_T_2_IN", "G_3_T_2_OUT", "G_3_T_2_INOUT" },
        { "G_3_T_3_IN", "G_3_T_3_OUT", "G_3_T_3_INOUT" },
        { "G_3_T_4_IN", "G_3_T_4_OUT", "G_3_T_4_INOUT" },
        { "G_3_T_5_IN", "G_3_T_5_OUT", "G_3_T_5_INOUT" },
        { "G_3_T_6_IN", "G_3_T_6_OUT", "G_3_T_6_INOUT" },
        { "G_3_T_7_IN", "G_3_T_7_OUT", "G_3_T_7_INOUT" },
        { "G_3_T_8_IN", "G_3_T_8_OUT", "G_3_T_8_INOUT" },
        { "G_3_T_9_IN", "G_3_T_9_OUT", "G_3_T_9_INOUT" },
        { "G_3_T_10_IN", "G_3_T_10_OUT", "G_3_T_10_INOUT" },
        { "G_3_T_11_IN", "G_3_T_11_OUT", "G_3_T_11_INOUT" },
        { "G_3_T_12_IN", "G_3_T_12_OUT", "G_3_T_12_INOUT" },
        { "G_3_T_13_IN", "G_3_T_13_OUT", "G_3_T_13_INOUT" },
        { "G_3_T_14_IN", "G_3_T_14_OUT", "G_3_T_14_INOUT" },
        { "G_3_T_15_IN", "G_3_T_15_OUT", "G_3_T_15_INOUT" },
        { "G_3_T_16_IN", "G_3_T_16_OUT", "G_3_T_16_INOUT" },
        { "G_3_T_17_IN", "G_3_T_17_OUT", "G_3_T_17_INOUT" },
        { "G_3_T_18_IN", "G_3_T_18_OUT", "G_3_T_18_INOUT" },
        { "G_3_T_19_IN", "G_3_T_19_OUT", "G_3_T_19_INOUT" },
        { "G_3_T_20_IN", "G_3_T_20_OUT", "G_3_T_20_INOUT" },
    },
};

// Sizes above 128 have no name, so they can never be set.
const juce::String XConnectivityObjectDefinition::C_inGroupName[C_numGroupSizeNames] =
{
    "IN_1", "IN_2", "IN_3", "IN_4", "IN_5", "IN_6", "IN_7", "IN_8",
    "IN_9", "IN_10", "IN_11", "IN_12", "IN_13", "IN_14", "IN_15", "IN_16",
    "IN_17", "IN_18", "IN_19", "IN_20", "IN_21", "IN_22", "IN_23", "IN_24",
    "IN_25", "IN_26", "IN_27", "IN_28", "IN_29", "IN_30", "IN_31", "IN_32",
    "IN_33", "IN_34", "IN_35", "IN_36", "IN_37", "IN_38", "IN_39", "IN_40",
    "IN_41", "IN_42", "IN_43", "IN_44", "IN_45", "IN_46", "IN_47", "IN_48",
    "IN_49", "IN_50", "IN_51", "IN_52", "IN_53", "IN_54", "IN_55", "IN_56",
    "IN_57", "IN_58", "IN_59", "IN_60", "IN_61", "IN_62", "IN_63", "IN_64",
    "IN_65", "IN_66", "IN_67", "IN_68", "IN_69", "IN_70", "IN_71", "IN_72",
    "IN_73", "IN_74", "IN_75", "IN_76", "IN_77", "IN_78", "IN_79", "IN_80",
    "IN_81", "IN_82", "IN_83", "IN_84", "IN_85", "IN_86", "IN_87", "IN_88",
    "IN_89", "IN_90", "IN_91", "IN_92", "IN_93", "IN_94", "IN_95", "IN_96",
    "IN_97", "IN_98", "IN_99", "IN_100", "IN_101", "IN_102", "IN_103", "IN_104",
    "IN_105", "IN_106", "IN_107", "IN_108", "IN_109", "IN_110", "IN_111", "IN_112",
    "IN_113", "IN_114", "IN_115", "IN_116", "IN_117", "IN_118", "IN_119", "IN_120",
    "IN_121", "IN_122", "IN_123", "IN_124", "IN_125", "IN_126", "IN_127", "IN_128",
    // entries 128..255 stay empty
};

// Sizes above 128 have no name, so they can never be set.
const juce::String XConnectivityObjectDefinition::C_outGroupName[C_numGroupSizeNames] =
{
    "OUT_1", "OUT_2", "OUT_3", "OUT_4", "OUT_5", "OUT_6", "OUT_7", "OUT_8",
    "OUT_9", "OUT_10", "OUT_11", "OUT_12", "OUT_13", "OUT_14", "OUT_15", "OUT_16",
    "OUT_17", "OUT_18", "OUT_19", "OUT_20", "OUT_21", "OUT_22", "OUT_23", "OUT_24",
    "OUT_25", "OUT_26", "OUT_27", "OUT_28", "OUT_29", "OUT_30", "OUT_31", "OUT_32",
    "OUT_33", "OUT_34", "OUT_35", "OUT_36", "OUT_37", "OUT_38", "OUT_39", "OUT_40",
    "OUT_41", "OUT_42", "OUT_43", "OUT_44", "OUT_45", "OUT_46", "OUT_47", "OUT_48",
    "OUT_49", "OUT_50", "OUT_51", "OUT_52", "OUT_53", "OUT_54", "OUT_55", "OUT_56",
    "OUT_57", "OUT_58", "OUT_59", "OUT_60", "OUT_61", "OUT_62", "OUT_63", "OUT_64",
    "OUT_65", "OUT_66", "OUT_67", "OUT_68", "OUT_69", "OUT_70", "OUT_71", "OUT_72",
    "OUT_73", "OUT_74", "OUT_75", "OUT_76", "OUT_77", "OUT_78", "OUT_79", "OUT_80",
    "OUT_81", "OUT_82", "OUT_83", "OUT_84", "OUT_85", "OUT_86", "OUT_87", "OUT_88",
    "OUT_89", "OUT_90", "OUT_91", "OUT_92", "OUT_93", "OUT_94", "OUT_95", "OUT_96",
    "OUT_97", "OUT_98", "OUT_99", "OUT_100", "OUT_101", "OUT_102", "OUT_103", "OUT_104",
    "OUT_105", "OUT_106", "OUT_107", "OUT_108", "OUT_109", "OUT_110", "OUT_111", "OUT_112",
    "OUT_113", "OUT_114", "OUT_115", "OUT_116", "OUT_117", "OUT_118", "OUT_119", "OUT_120",
    "OUT_121", "OUT_122", "OUT_123", "OUT_124", "OUT_125", "OUT_126", "OUT_127", "OUT_128",
    // entries 128..255 stay empty
};
//==============================================================================
juce::int64 XConnectivityObjectDefinition::XgetDimensionIndex (int group, int type, int direction) noexcept
{
    // There are 21 types of 3 directions, so a group spans 63 indices. Group 2, type 5, direction
    // 1 gives 126 + 15 + 1 = 142, and the last dimension (3, 20, 2) gives 251. The result is
    // unique only for values in range: group 0 with type 21 would give 63, which is group 1, type
    // 0, direction 0.
    return (juce::int64) group * 63 + (juce::int64) type * 3 + direction;
}

juce::int64 XConnectivityObjectDefinition::XgetLabelKey (juce::int64 dimensionIndex, int point) noexcept
{
    // Each dimension owns 256 consecutive keys. Dimension 142, point 7 gives 36352 + 7 = 36359; a
    // point of 256 would land on 36608, the key of point 0 in dimension 143.
    return dimensionIndex * 256 + point;
}

// Guards the key arithmetic, where an out-of-range part could alias another dimension instead of
// failing.
static bool isDimension (int group, int type, int direction) noexcept
{
    return group >= 0 && group < XConnectivityObjectDefinition::C_numGroups
        && type >= 0 && type < XConnectivityObjectDefinition::C_numTypes
        && direction >= 0 && direction < XConnectivityObjectDefinition::C_numDirections;
}

int XConnectivityObjectDefinition::XgetIOCount (int group, int type, int direction) const
{
    if (! isDimension (group, type, direction))
        return 0;

    // A dimension that was not loaded also yields 0, because the map returns a default value for a
    // missing key.
    return ioCounts[XgetDimensionIndex (group, type, direction)];
}

juce::String XConnectivityObjectDefinition::XgetIOLabel (int group, int type, int direction, int point) const
{
    // The upper limit of 255 matches the 256 keys per dimension; a larger point would return a
    // label of the next dimension.
    if (! isDimension (group, type, direction) || point < 0 || point > 255)
        return {};

    // An empty string means the point has no label or lies beyond the dimension's count; the two
    // are not told apart.
    return ioLabels[XgetLabelKey (XgetDimensionIndex (group, type, direction), point)];
}

bool XConnectivityObjectDefinition::XisGroupUsed (int group) const noexcept
{
    // The group, type and direction flags are independent of each other. With counts only for (0,
    // 3, 0) and (2, 5, 1), group 0 and type 5 both read as used although no dimension combines
    // them, so XgetIOCount has to settle whether a given combination exists.
    return group >= 0 && group < C_numGroups && groupsUsed[group];
}

bool XConnectivityObjectDefinition::XisTypeUsed (int type) const noexcept
{
    // True when at least one group and direction had a positive count for this type.
    return type >= 0 && type < C_numTypes && typesUsed[type];
}

bool XConnectivityObjectDefinition::XisDirectionUsed (int direction) const noexcept
{
    // True when at least one group and type had a positive count for this direction.
    return direction >= 0 && direction < C_numDirections && directionsUsed[direction];
}

//==============================================================================
juce::uint32 XConnectivityObjectDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XDragableDefinition::XloadXML (element);

    // An id of 0 means the base part did not load, so no IO data is read.
    if (id == 0)
        return 0;

    // Several IO children add to the same tables; nothing is cleared between them or before the
    // first.
    XDefinitionXML::XforEachChild (*element, C_ioTag, [this] (const juce::XmlElement& io) { xreadIOElement (io); });
    return id;
}

// Merges one IO element into the definition. When there are several, the last one decides the
// propagate flag and the offset, the first one wins for a repeated dimension, and the group sizes
// of all are appended in turn.
void XConnectivityObjectDefinition::xreadIOElement (const juce::XmlElement& io)
{
    supportPropagate = XDefinitionXML::XreadFlagUnlessFalse (io, C_supportPropagateTag);
    ioOffset = XDefinitionXML::XreadInt (io, C_ioOffsetTag, 0);

    // An IO element names a few of the 252 dimensions and their labels; asking
    // the element for each name scans its attributes every time, which made
    // this the costliest step of the catalogue's load. The first of a repeated
    // name counts, as the element's own look-up gives it.
    juce::HashMap<juce::String, juce::String> attributes (juce::jmax (64, io.getNumAttributes() * 2));

    for (int i = 0; i < io.getNumAttributes(); ++i)
    {
        const auto name = io.getAttributeName (i);

        if (! attributes.contains (name))
            attributes.set (name, io.getAttributeValue (i));
    }

    // Walks the known dimension names rather than the attributes, so attributes with unknown names
    // are ignored without a message.
    for (int g = 0; g < C_numGroups; ++g)
    {
        for (int t = 0; t < C_numTypes; ++t)
        {
            for (int d = 0; d < C_numDirections; ++d)
            {
                const auto& dimensionName = C_dimensionName[g][t][d];
                // XatoiText as XDefinitionXML::XreadInt reads it.
                const int count = attributes.contains (dimensionName) ? XUtility::XatoiText (attributes[dimensionName]) : 0;

                // An absent attribute, a zero and a negative number all leave the dimension unset,
                // so a stored count is at least 1.
                if (count <= 0)
                    continue;

                // Marking before the duplicate check does no harm to the flags: a duplicate
                // dimension set the same three when it was first stored.
                groupsUsed[g] = true;
                typesUsed[t] = true;
                directionsUsed[d] = true;

                const auto index = XgetDimensionIndex (g, t, d);

                // Within one element each dimension is visited once, so a hit here comes from an
                // earlier IO element. The earlier count stays, and the labels of the later one are
                // skipped along with its count.
                if (ioCounts.contains (index))
                {
                    XLogger::Xlog (XLOG_ERROR, "XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :"
                                                   + dimensionName + ". Skipping!");
                    continue;
                }

                // For example, G_1_T_4_IN="2" is stored under index 63 + 12 + 0 = 75 with a count
                // of 2, and its labels are then looked for in G_1_T_4_IN_0 and G_1_T_4_IN_1, under
                // keys 19200 and 19201.
                ioCounts.set (index, count);

                // Label keys hold 256 points per dimension; points beyond that have no key
                // of their own, so their labels are not read.
                const int labelledPoints = juce::jmin (count, 256);

                // Points count from 0, unlike the group sizes below, which start at 1. The stored
                // count itself is not capped, so it can exceed the number of labelled points.
                for (int n = 0; n < labelledPoints; ++n)
                {
                    // A missing label attribute reads as an empty string and is not stored; the
                    // getter returns the same empty string for it.
                    const auto label = attributes[dimensionName + "_" + juce::String (n)];
                    const auto key = XgetLabelKey (index, n);

                    if (label.isNotEmpty() && ! ioLabels.contains (key))
                        ioLabels.set (key, label);
                }
            }
        }
    }

    // A group-size list is a whole range named by one flag (1 to 64, or for
    // inputs 2 to 64), else the sizes whose own flags are set.
    auto readGroupSizes = [&io] (juce::Array<int>& sizes, juce::StringArray& texts, const juce::String (&names)[C_numGroupSizeNames],
                                const juce::String& oneTo64Tag, const juce::String* twoTo64Tag)
    {
        // Size and text are added together, so the same position in both lists refers to the same
        // size.
        auto append = [&] (int n) { sizes.add (n); texts.add (juce::String (n)); };
        // 0 means that no range flag is set. If both range flags are set, the one starting at 1
        // wins.
        const int first = XDefinitionXML::XreadFlag (io, oneTo64Tag) ? 1
                        : twoTo64Tag != nullptr && XDefinitionXML::XreadFlag (io, *twoTo64Tag) ? 2 : 0;

        if (first != 0)
        {
            for (int n = first; n <= 64; ++n)
                append (n);

            // Single-size flags are not consulted after a range, so a size above 64 cannot be
            // combined with a range flag in the same element.
            return;
        }

        // Entry n - 1 names size n: IN_12 is at position 11 and adds size 12. The emptiness test
        // skips the unnamed entries at the end of the table, and the rising loop gives the sizes
        // in ascending order.
        for (int n = 1; n <= C_numGroupSizeNames; ++n)
            if (names[n - 1].isNotEmpty() && XDefinitionXML::XreadFlag (io, names[n - 1]))
                append (n);
    };

    // Inputs and outputs differ only in that outputs have no flag for 2 to 64, hence the null
    // pointer in the second call.
    readGroupSizes (inputGroupSizes, inputGroupTexts, C_inGroupName, C_in1To64Tag, &C_in2To64Tag);
    readGroupSizes (outputGroupSizes, outputGroupTexts, C_outGroupName, C_out1To64Tag, nullptr);
}

//==============================================================================
void XConnectivityObjectDefinition::XcloneObject (XObjectDefinition* target)
{
    // The base copies its part first, and does so even when the target turns out not to be a
    // connectivity definition.
    XDragableDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XConnectivityObjectDefinition*> (target);

    // The self check is essential: clearing the target's maps below would otherwise empty the very
    // maps being copied from.
    if (other == nullptr || other == this)
        return;

    other->ioOffset = ioOffset;
    other->supportPropagate = supportPropagate;

    // juce::HashMap cannot be copied, so the entries are moved across one by one. Clearing first
    // keeps the target's former dimensions from surviving beside the new ones.
    other->ioCounts.clear();
    for (juce::HashMap<juce::int64, int>::Iterator it (ioCounts); it.next();)
        other->ioCounts.set (it.getKey(), it.getValue());

    // Labels are keyed by dimension and point, so they have to be replaced together with the
    // counts; leftovers would show up as labels of the new dimensions.
    other->ioLabels.clear();
    for (juce::HashMap<juce::int64, juce::String>::Iterator it (ioLabels); it.next();)
        other->ioLabels.set (it.getKey(), it.getValue());

    // These assignments replace the target's lists. Sizes and texts must both be copied to stay
    // aligned by position.
    other->inputGroupSizes = inputGroupSizes;
    other->outputGroupSizes = outputGroupSizes;
    other->inputGroupTexts = inputGroupTexts;
    other->outputGroupTexts = outputGroupTexts;
    // The used flags are set only while loading and are not derived from the counts on demand, so
    // a copy without them would hold counts but report its groups, types and directions from its
    // earlier state.
    std::copy (std::begin (groupsUsed), std::end (groupsUsed), std::begin (other->groupsUsed));
    std::copy (std::begin (typesUsed), std::end (typesUsed), std::begin (other->typesUsed));
    std::copy (std::begin (directionsUsed), std::end (directionsUsed), std::begin (other->directionsUsed));
}
