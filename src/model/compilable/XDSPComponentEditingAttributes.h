#pragma once

#include <model/component/XComponentEditingAttributes.h>

/** A three-way switch of a saved view setting. */
enum KavrelBooleanAttribute : int
{
    XBOOLEAN_NOT_SET = 0,   ///< the view's own default applies
    XBOOLEAN_OFF     = 1,
    XBOOLEAN_ON      = 2
};

//==============================================================================
/**
    The editing state a DSP module keeps beside its parameters: its editor
    window (the base's X, Y, WIDTH, HEIGHT, SCALE) and how the response graph
    of a graph control bound to it is shown: its vertical range and which
    curves it draws.

    @code
    <EDIT_ATTR DEF_ID="231002" X="40" GARPH_MIN="-60" GRAPH_SHOW_MAG="2">
    </EDIT_ATTR>
    @endcode

    The minimum is saved as GARPH_MIN, the file format's own spelling. Each
    graph attribute is written only when it differs from its default (40,
    -40, not set, not set). A clone copies only the object fields, as the
    window's does.

    Message thread only.
*/
class XDSPComponentEditingAttributes : public XComponentEditingAttributes
{
public:
    XDSPComponentEditingAttributes() = default;
    ~XDSPComponentEditingAttributes() override = default;

    /** The window's attributes, then GRAPH_MAX and GARPH_MIN (40 and -40 when
        absent) and GRAPH_SHOW_MAG and GRAPH_SHOW_PHASE (0 when absent). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The window's attributes, then each graph attribute that differs from
        its default; false at the first failed write. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** A value as the graph attributes carry it: at most six significant
        digits, a point, no trailing zeros (20, 12.5, -60, 1e+20). */
    static juce::String XformatGraphValue (double value);

    //==============================================================================
    double graphMaximum = C_defaultGraphMaximum;    ///< GRAPH_MAX
    double graphMinimum = C_defaultGraphMinimum;    ///< GARPH_MIN
    int showMagnitude = XBOOLEAN_NOT_SET;           ///< GRAPH_SHOW_MAG, KavrelBooleanAttribute
    int showPhase = XBOOLEAN_NOT_SET;               ///< GRAPH_SHOW_PHASE, KavrelBooleanAttribute

    static constexpr double C_defaultGraphMaximum = 40.0;
    static constexpr double C_defaultGraphMinimum = -40.0;
    static constexpr KavrelObjectID C_objectID = 231002;

    static const juce::String C_graphMaxTag;        ///< " GRAPH_MAX=\""
    static const juce::String C_graphMinTag;        ///< " GARPH_MIN=\""
    static const juce::String C_showMagnitudeTag;   ///< " GRAPH_SHOW_MAG=\""
    static const juce::String C_showPhaseTag;       ///< " GRAPH_SHOW_PHASE=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPComponentEditingAttributes)
};
