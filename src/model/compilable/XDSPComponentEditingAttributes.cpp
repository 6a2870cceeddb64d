/*
 * Loads and saves the graph range and the magnitude and phase switches of a DSP component's
 * editor, on top of the base attributes. Values equal to their default or not set are left out
 * when saving, and loading puts the same defaults back for absent attributes, so both sides must
 * use the same constants.
 */
#include "XDSPComponentEditingAttributes.h"

#include <model/component/XComponentXML.h>

#include <locale>
#include <sstream>

const juce::String XDSPComponentEditingAttributes::C_graphMaxTag (XComponentXML::XmakeTag ("GRAPH_MAX"));
const juce::String XDSPComponentEditingAttributes::C_graphMinTag (XComponentXML::XmakeTag ("GARPH_MIN"));
const juce::String XDSPComponentEditingAttributes::C_showMagnitudeTag (XComponentXML::XmakeTag ("GRAPH_SHOW_MAG"));
const juce::String XDSPComponentEditingAttributes::C_showPhaseTag (XComponentXML::XmakeTag ("GRAPH_SHOW_PHASE"));

juce::String XDSPComponentEditingAttributes::XformatGraphValue (double value)
{
    // The stream's general form in the classic locale, whatever the user's.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    // The default precision keeps six significant digits: 20.0 becomes "20" and 0.1234567 becomes
    // "0.123457", so finer detail is lost on saving.
    text << value;
    return juce::String (text.str());
}

bool XDSPComponentEditingAttributes::XloadXMLAttribute (juce::XmlElement* element)
{
    XComponentEditingAttributes::XloadXMLAttribute (element);
    graphMaximum = XComponentXML::XreadDouble (element, C_graphMaxTag, C_defaultGraphMaximum);
    graphMinimum = XComponentXML::XreadDouble (element, C_graphMinTag, C_defaultGraphMinimum);
    showMagnitude = XComponentXML::XreadInt (element, C_showMagnitudeTag, XBOOLEAN_NOT_SET);
    showPhase = XComponentXML::XreadInt (element, C_showPhaseTag, XBOOLEAN_NOT_SET);
    return true;
}

bool XDSPComponentEditingAttributes::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Exact comparison works here because an absent attribute loads as the very same constant.
    // Each group either skips its value or writes it, and the first failed write ends the chain
    // with false.
    return XComponentEditingAttributes::XupdateXMLAttribute (stream, second, third)
        && (graphMaximum == C_defaultGraphMaximum
            || XComponentXML::XwriteRaw (stream, C_graphMaxTag, XformatGraphValue (graphMaximum)))
        && (graphMinimum == C_defaultGraphMinimum
            || XComponentXML::XwriteRaw (stream, C_graphMinTag, XformatGraphValue (graphMinimum)))
        && (showMagnitude == XBOOLEAN_NOT_SET || XComponentXML::XwriteInt (stream, C_showMagnitudeTag, showMagnitude))
        && (showPhase == XBOOLEAN_NOT_SET || XComponentXML::XwriteInt (stream, C_showPhaseTag, showPhase));
}
