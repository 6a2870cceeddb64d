#pragma once

#include "XDragableDefinition.h"

//==============================================================================
/**
    A definition with IO: point counts and labels per IO dimension, the legal
    input and output group sizes, label propagation and the IO offset, read from
    the "IO" children of the DEFINITION element.

    A dimension is (group g 0..3, type t 0..20, direction d 0 IN, 1 OUT, 2 INOUT);
    its index is g * 63 + t * 3 + d and its attribute name "G_g_T_t_DIR". The
    label of point n of a dimension is keyed dimension index * 256 + n.

    IO data is read and cloned, never written.
*/
class XConnectivityObjectDefinition : public XDragableDefinition
{
public:
    static constexpr int C_numGroups = 4;
    static constexpr int C_numTypes = 21;
    static constexpr int C_numDirections = 3;
    static constexpr int C_numGroupSizeNames = 256;

    enum XIODirection : int { XIO_IN = 0, XIO_OUT = 1, XIO_INOUT = 2 };

    XConnectivityObjectDefinition() = default;
    ~XConnectivityObjectDefinition() override = default;

    /** Base fields, then every "IO" child (tag compared without regard to case)
        in document order; several IO children add up, the last one sets the
        propagation flag and the IO offset. A dimension given twice is logged at
        ERROR; the first count and its labels stay. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; all IO data when target is an XConnectivityObjectDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    /** g * 63 + t * 3 + d. */
    static juce::int64 XgetDimensionIndex (int group, int type, int direction) noexcept;

    /** dimension index * 256 + point. */
    static juce::int64 XgetLabelKey (juce::int64 dimensionIndex, int point) noexcept;

    /** The point count of a dimension; 0 when it has none or the arguments are out of range. */
    int XgetIOCount (int group, int type, int direction) const;

    /** The label of point n of a dimension, empty when it has none. */
    juce::String XgetIOLabel (int group, int type, int direction, int point) const;

    const juce::HashMap<juce::int64, int>& XgetIOCountMap() const noexcept          { return ioCounts; }
    const juce::HashMap<juce::int64, juce::String>& XgetIOLabelMap() const noexcept { return ioLabels; }

    int XgetIOOffset() const noexcept                                  { return ioOffset; }
    bool XisSupportPropagate() const noexcept                          { return supportPropagate; }
    const juce::Array<int>& XgetInputGroupSizes() const noexcept       { return inputGroupSizes; }
    const juce::Array<int>& XgetOutputGroupSizes() const noexcept      { return outputGroupSizes; }
    const juce::StringArray& XgetInputGroupTexts() const noexcept      { return inputGroupTexts; }
    const juce::StringArray& XgetOutputGroupTexts() const noexcept     { return outputGroupTexts; }

    /** Whether some dimension of that group / type / direction has points; false out of range. */
    bool XisGroupUsed (int group) const noexcept;
    bool XisTypeUsed (int type) const noexcept;
    bool XisDirectionUsed (int direction) const noexcept;

    //==============================================================================
    /** [group][type][direction] -> "G_0_T_0_IN" ... "G_3_T_20_INOUT". */
    static const juce::String C_dimensionName[C_numGroups][C_numTypes][C_numDirections];
    /** "IN_1".."IN_128" in entries 0..127, empty names after. */
    static const juce::String C_inGroupName[C_numGroupSizeNames];
    /** "OUT_1".."OUT_128" in entries 0..127, empty names after. */
    static const juce::String C_outGroupName[C_numGroupSizeNames];

    static const juce::String C_ioTag;                 ///< "IO"
    static const juce::String C_supportPropagateTag;   ///< "SUPPORT_PROPAGATE"
    static const juce::String C_ioOffsetTag;           ///< "INPUTOUTPUT_OFFSET"
    static const juce::String C_in1To64Tag;            ///< "IN_1_TO_64"
    static const juce::String C_in2To64Tag;            ///< "IN_2_TO_64"
    static const juce::String C_out1To64Tag;           ///< "OUT_1_TO_64"

protected:
    int ioOffset = 0;
    bool supportPropagate = true;
    juce::HashMap<juce::int64, int> ioCounts;
    juce::HashMap<juce::int64, juce::String> ioLabels;
    juce::Array<int> inputGroupSizes;
    juce::Array<int> outputGroupSizes;
    juce::StringArray inputGroupTexts;
    juce::StringArray outputGroupTexts;
    bool groupsUsed[C_numGroups] {};
    bool typesUsed[C_numTypes] {};
    bool directionsUsed[C_numDirections] {};

private:
    void xreadIOElement (const juce::XmlElement& io);
};
