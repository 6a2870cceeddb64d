#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The kind of response graph a control-panel control draws, 0 to 9 (7 is the
    graphic equaliser, 5 and 6 the high-pass and low-pass filters). */
using KavrelControlGraphType = juce::int32;

/** Number of graph kinds; a control keeps at most one link per kind. */
constexpr int XCONTROL_GRAPH_TYPE_COUNT = 10;

//==============================================================================
/**
    The link of a control-panel graph to the DSP module it draws: the graph kind,
    the module, and which of the module's parameters carry the curve's gain,
    frequency, bandwidth, slope, phase angle, bypass and filter type.

    A control component owns up to ten links (one per graph type), writes each
    as one "GRAPH_CONTROL" child element and reads them back into freshly
    constructed links. Which parameter ids a graph type uses, and how many bands
    it may have, are in the static tables.

    @code
    XControlGraphID link;
    link.XloadControlGraphParamXML (child);            // a "GRAPH_CONTROL" element
    if (link.XusesParam (XGRAPH_PARAM_GAIN))
        gain = link.paramIDs[XGRAPH_PARAM_GAIN];
    @endcode

    A plain value: copying copies every field. Message thread, like its owner.
*/
class XControlGraphID
{
public:
    /** The columns of C_graphTypeValueParam and the slots of paramIDs. */
    enum ParamColumn : int
    {
        XGRAPH_PARAM_GAIN = 0,
        XGRAPH_PARAM_FREQUENCY,
        XGRAPH_PARAM_BAND,
        XGRAPH_PARAM_SLOPE,
        XGRAPH_PARAM_ANGLE,
        XGRAPH_PARAM_BYPASS,
        XGRAPH_PARAM_FILTER_TYPE,
        XGRAPH_PARAM_FIXED_1,
        XGRAPH_PARAM_FIXED_2,
        XGRAPH_PARAM_FIXED_3,
        XGRAPH_PARAM_FIXED_4,
        XGRAPH_PARAM_FIXED_5,
        XGRAPH_PARAM_POLARITY,      ///< a band's polarity: 1 inverted
        XGRAPH_PARAM_MUTE,          ///< a band's mute: 1 muted
        XGRAPH_PARAM_COUNT
    };

    /** What a band filter's (graph type 4) one band draws: the graph type's
        own second-order all-pass, a band pass (the gain column its gain) or a
        notch (the gain column its depth, in dB below 0). */
    enum BandShape : int
    {
        XBAND_SHAPE_OWN = 0,
        XBAND_SHAPE_BAND_PASS,
        XBAND_SHAPE_NOTCH,
        XBAND_SHAPE_COUNT
    };

    /** A link of graph type 0 to module 0 with no name, every parameter id -1
        and no band. */
    XControlGraphID();

    //==============================================================================
    /** Reads the attributes of a "GRAPH_CONTROL" element into this (fresh) link.

        A GRAPH_TYPE of 0 to 9 becomes the graph type and only the parameter ids
        that type uses are read (absent ones stay -1); types 8 and 9 set their
        fixed ids; types 5 and 6 always have one band, every other type
        GRAPH_NUM_BAND. A GRAPH_TYPE outside 0 to 9 (an older form) leaves the
        type as it was, reads the gain, frequency, band and bypass ids and sets
        8 bands. Numbers are read as C atoi reads them and cut to the field's
        width. Never fails; null does nothing.
    */
    void XloadControlGraphParamXML (const juce::XmlElement* element);

    /** Writes the whole element: "\n<GRAPH_CONTROL", the attributes, then
        ">\n</GRAPH_CONTROL>". False at the first failed write, or for null. */
    bool XupdateControlGraphParamXML (juce::OutputStream* stream) const;

    /** Writes the attributes, one write each: GRAPH_TYPE, GRAPH_MODULE_ID and
        GRAPH_MODULE_DEF_NAME always, each of the nine named parameter ids when
        it is 0 or more, GRAPH_BAND_SHAPE when it is not the own one,
        GRAPH_NUM_BAND when it is not 0. The fixed ids are
        never written. False at the first failed write; later ones are skipped. */
    bool XupdateControlGraphParamXMLAttribute (juce::OutputStream* stream) const;

    //==============================================================================
    /** True when the link's graph type uses the parameter id of column. */
    bool XusesParam (ParamColumn column) const noexcept;

    /** The index into C_GEQFreqValue of band of a graphic equaliser with
        bandCount bands: band for 31 bands, 2 x band + 1 for 15, 3 x band + 2
        for 10; -1 for another band count or a band outside 0 to bandCount - 1. */
    static int XgetGEQFrequencyIndex (int bandCount, int band) noexcept;

    //==============================================================================
    KavrelControlGraphType graphType = 0;
    juce::uint16 moduleID = 0;                     ///< the id of the DSP module drawn
    juce::String moduleDefinitionName;
    juce::int16 paramIDs[XGRAPH_PARAM_COUNT];      ///< by ParamColumn; -1 for none
    juce::uint8 numOfBand = 0;
    BandShape bandShape = XBAND_SHAPE_OWN;        ///< GRAPH_BAND_SHAPE; written when not the own

    //==============================================================================
    /** 1 where a graph type (row) uses the parameter id of a ParamColumn. */
    static const juce::uint8 C_graphTypeValueParam[XCONTROL_GRAPH_TYPE_COUNT][XGRAPH_PARAM_COUNT];
    /** The fewest and the most bands per graph type. */
    static const juce::uint8 C_minNumOfBand[XCONTROL_GRAPH_TYPE_COUNT];
    static const juce::uint8 C_maxNumOfBand[XCONTROL_GRAPH_TYPE_COUNT];

    /** Number of graphic-equaliser frequencies. */
    static constexpr int C_GEQFreqCount = 31;
    /** The ISO 266 third-octave centres from 20 Hz to 20 kHz, in Hz, ascending. */
    static const double C_GEQFreqValue[C_GEQFreqCount];
    /** Their labels: "20" ... "1K", "1.25K" ... "20K". */
    static const juce::String C_GEQFreqString[C_GEQFreqCount];

    static const juce::String C_elementName;                 ///< "GRAPH_CONTROL"
    static const juce::String C_space;                       ///< " "
    static const juce::String C_graphTypeAttribute;          ///< "GRAPH_TYPE"
    static const juce::String C_graphModuleIDAttribute;      ///< "GRAPH_MODULE_ID"
    static const juce::String C_graphModuleDefNameAttribute; ///< "GRAPH_MODULE_DEF_NAME"
    static const juce::String C_graphGainParamIDAttribute;   ///< "GRAPH_GAIN_PARAM_ID"
    static const juce::String C_graphFreqParamIDAttribute;   ///< "GRAPH_FREQ_PARAM_ID"
    static const juce::String C_graphBandParamIDAttribute;   ///< "GRAPH_BAND_PARAM_ID"
    static const juce::String C_graphSlopeParamIDAttribute;  ///< "GRAPH_SLOPE_PARAM_ID"
    static const juce::String C_graphAngleParamIDAttribute;  ///< "GRAPH_ANGLE_PARAM_ID"
    static const juce::String C_graphBypassParamIDAttribute; ///< "GRAPH_BYPASS_PARAM_ID"
    static const juce::String C_graphTypeParamIDAttribute;   ///< "GRAPH_TYPE_PARAM_ID"
    static const juce::String C_graphPolarityParamIDAttribute; ///< "GRAPH_POLARITY_PARAM_ID"
    static const juce::String C_graphMuteParamIDAttribute;   ///< "GRAPH_MUTE_PARAM_ID"
    static const juce::String C_graphNumBandAttribute;       ///< "GRAPH_NUM_BAND"
    static const juce::String C_graphBandShapeAttribute;     ///< "GRAPH_BAND_SHAPE"
    /** The attribute's texts by BandShape: "", "BAND_PASS", "NOTCH". */
    static const juce::String C_bandShapeNames[XBAND_SHAPE_COUNT];
};
