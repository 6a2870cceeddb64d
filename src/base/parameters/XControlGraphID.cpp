/*
 * Loads and saves, as XML attributes, the link from a control to the module parameters that its
 * graph draws. The graph type is the key: it selects a row of C_graphTypeValueParam, and that row
 * decides which parameter columns are read from the element and which get a fixed number. Saving
 * does not consult the table but writes each named column whose id is not negative, so the -1 set
 * by the constructor is what keeps unused columns out of the file. The frequency tables and
 * XgetGEQFrequencyIndex stand apart and map an equaliser's band to its frequency and label.
 */
#include "XControlGraphID.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

const juce::String XControlGraphID::C_elementName ("GRAPH_CONTROL");
const juce::String XControlGraphID::C_space (" ");
const juce::String XControlGraphID::C_graphTypeAttribute ("GRAPH_TYPE");
const juce::String XControlGraphID::C_graphModuleIDAttribute ("GRAPH_MODULE_ID");
const juce::String XControlGraphID::C_graphModuleDefNameAttribute ("GRAPH_MODULE_DEF_NAME");
const juce::String XControlGraphID::C_graphGainParamIDAttribute ("GRAPH_GAIN_PARAM_ID");
const juce::String XControlGraphID::C_graphFreqParamIDAttribute ("GRAPH_FREQ_PARAM_ID");
const juce::String XControlGraphID::C_graphBandParamIDAttribute ("GRAPH_BAND_PARAM_ID");
const juce::String XControlGraphID::C_graphSlopeParamIDAttribute ("GRAPH_SLOPE_PARAM_ID");
const juce::String XControlGraphID::C_graphAngleParamIDAttribute ("GRAPH_ANGLE_PARAM_ID");
const juce::String XControlGraphID::C_graphBypassParamIDAttribute ("GRAPH_BYPASS_PARAM_ID");
const juce::String XControlGraphID::C_graphTypeParamIDAttribute ("GRAPH_TYPE_PARAM_ID");
const juce::String XControlGraphID::C_graphPolarityParamIDAttribute ("GRAPH_POLARITY_PARAM_ID");
const juce::String XControlGraphID::C_graphMuteParamIDAttribute ("GRAPH_MUTE_PARAM_ID");
const juce::String XControlGraphID::C_graphNumBandAttribute ("GRAPH_NUM_BAND");
const juce::String XControlGraphID::C_graphBandShapeAttribute ("GRAPH_BAND_SHAPE");
// Indexed by the band shape. Loading searches from entry 1, so the first entry is never matched
// against the file.
const juce::String XControlGraphID::C_bandShapeNames[XBAND_SHAPE_COUNT] = { "", "BAND_PASS", "NOTCH" };

// One row per graph type, one column per ParamColumn, nonzero where the type uses that parameter.
// Row 3, for example, uses frequency, angle and bypass. The columns have to keep the order of
// namedParamAttributes, because the loader walks both with the same index.
const juce::uint8 XControlGraphID::C_graphTypeValueParam[XCONTROL_GRAPH_TYPE_COUNT][XGRAPH_PARAM_COUNT] =
{
    // gain freq band slope angle bypass type  fixed 1-5   polarity mute
    // A band equaliser's type column is its band type (bell, shelves, notch);
    // a band filter's gain column is a band pass's gain or a notch's depth.
    // A pass filter's gain, polarity and mute are those of the crossover band
    // it shapes; the FIR filters' gain column is their level, the custom
    // FIR's bypass passes the signal on.
    {  1,   1,   1,   0,    0,    1,     1,    0, 0, 0, 0, 0,   0,       0 },
    {  1,   1,   1,   0,    0,    1,     0,    0, 0, 0, 0, 0,   0,       0 },
    {  1,   1,   1,   0,    0,    1,     0,    0, 0, 0, 0, 0,   0,       0 },
    {  0,   1,   0,   0,    1,    1,     0,    0, 0, 0, 0, 0,   0,       0 },
    {  1,   1,   1,   0,    0,    1,     0,    0, 0, 0, 0, 0,   0,       0 },
    {  1,   1,   0,   1,    0,    1,     1,    0, 0, 0, 0, 0,   1,       1 },
    {  1,   1,   0,   1,    0,    1,     1,    0, 0, 0, 0, 0,   1,       1 },
    {  1,   0,   0,   0,    0,    1,     0,    0, 0, 0, 0, 0,   0,       0 },
    {  1,   0,   0,   0,    0,    0,     0,    1, 1, 1, 1, 0,   0,       0 },
    {  1,   0,   0,   0,    0,    1,     0,    0, 0, 0, 0, 1,   0,       0 },
};

// Indexed by graph type, together with C_maxNumOfBand. Type 7 runs from 10 to 31 bands, the
// smallest and the largest layout that XgetGEQFrequencyIndex knows.
const juce::uint8 XControlGraphID::C_minNumOfBand[XCONTROL_GRAPH_TYPE_COUNT] = { 1, 1, 1, 1, 1, 1, 1, 10, 1, 1 };
const juce::uint8 XControlGraphID::C_maxNumOfBand[XCONTROL_GRAPH_TYPE_COUNT] = { 8, 1, 1, 1, 1, 1, 1, 31, 10, 10 };

// Ascending, and the order matters: XgetGEQFrequencyIndex computes positions in this table by
// arithmetic.
const double XControlGraphID::C_GEQFreqValue[C_GEQFreqCount] =
{
    20.0, 25.0, 31.5, 40.0, 50.0, 63.0, 80.0, 100.0, 125.0, 160.0, 200.0, 250.0, 315.0, 400.0, 500.0, 630.0,
    800.0, 1000.0, 1250.0, 1600.0, 2000.0, 2500.0, 3150.0, 4000.0, 5000.0, 6300.0, 8000.0, 10000.0,
    12500.0, 16000.0, 20000.0
};

// The labels run parallel to C_GEQFreqValue, so an entry changed in one has to change in the
// other: index 17 is 1000.0 there and "1K" here.
const juce::String XControlGraphID::C_GEQFreqString[C_GEQFreqCount] =
{
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
};

namespace
{
    // The fixed columns have to stay next to each other, since a column's place in fixedParamIDs
    // is its distance from the first one.
    constexpr int firstFixedColumn = XControlGraphID::XGRAPH_PARAM_FIXED_1;
    constexpr int fixedColumnCount = XControlGraphID::XGRAPH_PARAM_FIXED_5 + 1 - firstFixedColumn;

    // Taken by address, so the order in which the texts are constructed does
    // not matter; null for the fixed columns, which no file names.
    const juce::String* const namedParamAttributes[XControlGraphID::XGRAPH_PARAM_COUNT] =
    {
        &XControlGraphID::C_graphGainParamIDAttribute,
        &XControlGraphID::C_graphFreqParamIDAttribute,
        &XControlGraphID::C_graphBandParamIDAttribute,
        &XControlGraphID::C_graphSlopeParamIDAttribute,
        &XControlGraphID::C_graphAngleParamIDAttribute,
        &XControlGraphID::C_graphBypassParamIDAttribute,
        &XControlGraphID::C_graphTypeParamIDAttribute,
        nullptr, nullptr, nullptr, nullptr, nullptr,
        &XControlGraphID::C_graphPolarityParamIDAttribute,
        &XControlGraphID::C_graphMuteParamIDAttribute,
    };

    // The parameter numbers that graph types 8 and 9 always draw from.
    constexpr juce::int16 fixedParamIDs[fixedColumnCount] = { 0, 1, 3, 4, 6 };

    // Links saved before the graph types were numbered 0 to 9 carry a parametric
    // equaliser's ids and no band count.
    constexpr XControlGraphID::ParamColumn olderFormColumns[] =
    {
        XControlGraphID::XGRAPH_PARAM_GAIN, XControlGraphID::XGRAPH_PARAM_FREQUENCY,
        XControlGraphID::XGRAPH_PARAM_BAND, XControlGraphID::XGRAPH_PARAM_BYPASS
    };
    // The same number as the most bands graph type 0 may have.
    constexpr juce::uint8 olderFormBandCount = 8;

    int controlGraphIDReadInt (const juce::XmlElement& element, const juce::String& name)
    {
        return XUtility::XatoiText (element.getStringAttribute (name));
    }

    // An absent attribute gives -1 and not 0, because 0 is a valid parameter number; saving then
    // leaves the attribute out again.
    juce::int16 readParamID (const juce::XmlElement& element, const juce::String& name)
    {
        return element.hasAttribute (name) ? (juce::int16) controlGraphIDReadInt (element, name) : (juce::int16) -1;
    }

    // Puts a blank before the name, so attributes can be written one after another. The value goes
    // out as it is, so text that may hold markup characters has to be escaped by the caller.
    bool controlGraphIDWriteAttribute (juce::OutputStream* stream, const juce::String& name, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, XControlGraphID::C_space + name + "=\"" + value + "\"");
    }
}

//==============================================================================
XControlGraphID::XControlGraphID()
{
    // -1 stands for no parameter, as 0 is a real id.
    std::fill (std::begin (paramIDs), std::end (paramIDs), (juce::int16) -1);
}

bool XControlGraphID::XusesParam (ParamColumn column) const noexcept
{
    // The range tests come first and end the evaluation early, so the table is never read with an
    // index outside it.
    return graphType >= 0 && graphType < XCONTROL_GRAPH_TYPE_COUNT
        && column >= 0 && column < XGRAPH_PARAM_COUNT
        && C_graphTypeValueParam[graphType][column] != 0;
}

int XControlGraphID::XgetGEQFrequencyIndex (int bandCount, int band) noexcept
{
    if (band < 0 || band >= bandCount)
        return -1;

    // The smaller layouts pick evenly spaced entries of the 31. With 15 bands, band 0 is index 1
    // (25 Hz) and band 14 is index 29 (16 kHz); with 10 bands, band 0 is index 2 (31.5 Hz) and
    // band 9 is again index 29. Any other band count has no layout and gives -1.
    switch (bandCount)
    {
        case 31: return band;
        case 15: return 2 * band + 1;
        case 10: return 3 * band + 2;
        default: return -1;
    }
}

//==============================================================================
void XControlGraphID::XloadControlGraphParamXML (const juce::XmlElement* element)
{
    // Without an element the object keeps its present values.
    if (element == nullptr)
        return;

    // Held in a local until its range is known, so that graphType never takes a number from the
    // file that has no row in the table.
    const auto type = controlGraphIDReadInt (*element, C_graphTypeAttribute);
    moduleID = (juce::uint16) controlGraphIDReadInt (*element, C_graphModuleIDAttribute);
    moduleDefinitionName = element->getStringAttribute (C_graphModuleDefNameAttribute);

    // A type out of range marks the older form. Its module id and name are already read above;
    // graphType and bandShape keep what they held. The columns listed for it all have an attribute
    // name, so the pointer followed here is never null.
    if (type < 0 || type >= XCONTROL_GRAPH_TYPE_COUNT)
    {
        for (auto column : olderFormColumns)
            paramIDs[column] = readParamID (*element, *namedParamAttributes[column]);

        numOfBand = olderFormBandCount;
        return;
    }

    graphType = type;
    const auto* uses = C_graphTypeValueParam[type];

    // A used column without an attribute name takes its fixed number. Type 8 gets 0, 1, 3 and 4
    // that way and reads only its gain from the file; type 9 gets 6 and reads gain and bypass.
    // Columns the type does not use are left untouched.
    for (int column = 0; column < XGRAPH_PARAM_COUNT; ++column)
        if (uses[column] != 0)
            paramIDs[column] = namedParamAttributes[column] != nullptr
                                   ? readParamID (*element, *namedParamAttributes[column])
                                   : fixedParamIDs[column - firstFixedColumn];

    // An unknown shape draws as the graph type's own.
    const auto shapeName = element->getStringAttribute (C_graphBandShapeAttribute);
    bandShape = XBAND_SHAPE_OWN;

    // Letter case does not matter, so "notch" selects the same shape as "NOTCH".
    for (int shape = 1; shape < XBAND_SHAPE_COUNT; ++shape)
        if (shapeName.equalsIgnoreCase (C_bandShapeNames[shape]))
            bandShape = (BandShape) shape;

    // The filters draw a single curve whatever the file says.
    const bool singleBandFilter = (type == 5 || type == 6);
    numOfBand = singleBandFilter ? (juce::uint8) 1 : (juce::uint8) controlGraphIDReadInt (*element, C_graphNumBandAttribute);
}

bool XControlGraphID::XupdateControlGraphParamXML (juce::OutputStream* stream) const
{
    // Each part is written only when the one before it succeeded, so a false result can leave an
    // incomplete element in the stream.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XupdateControlGraphParamXMLAttribute (stream)
        && XXMLUtility::XappendText (stream, ">\n</" + C_elementName + ">");
}

bool XControlGraphID::XupdateControlGraphParamXMLAttribute (juce::OutputStream* stream) const
{
    // Escaped so that an unusual module name cannot break the element; the
    // names of the module definitions are plain and come out unchanged.
    if (! (controlGraphIDWriteAttribute (stream, C_graphTypeAttribute, juce::String (graphType))
           && controlGraphIDWriteAttribute (stream, C_graphModuleIDAttribute, juce::String (moduleID))
           && controlGraphIDWriteAttribute (stream, C_graphModuleDefNameAttribute,
                              XXMLUtility::XconvertTextForXML (moduleDefinitionName))))
        return false;

    // Fixed columns are left out because loading restores them from the graph type, and negative
    // ids because an absent attribute reads back as -1.
    for (int column = 0; column < XGRAPH_PARAM_COUNT; ++column)
        if (namedParamAttributes[column] != nullptr && paramIDs[column] >= 0
            && ! controlGraphIDWriteAttribute (stream, *namedParamAttributes[column], juce::String (paramIDs[column])))
            return false;

    // The upper bound also protects the lookup in C_bandShapeNames. The type's own shape is not
    // written, as loading falls back to it when no name matches.
    if (bandShape > XBAND_SHAPE_OWN && bandShape < XBAND_SHAPE_COUNT
        && ! controlGraphIDWriteAttribute (stream, C_graphBandShapeAttribute, C_bandShapeNames[bandShape]))
        return false;

    // A band count of 0 writes no attribute and still counts as success.
    return numOfBand == 0 || controlGraphIDWriteAttribute (stream, C_graphNumBandAttribute, juce::String ((int) numOfBand));
}
