#include "XGenericValueTable.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

const juce::String XGenericValueTable::C_elementName ("VALUE_TABLE");
const juce::String XGenericValueTable::C_tableIDTag ("TABLE_ID");
const juce::String XGenericValueTable::C_decimalsTag ("NUM_DECIMAL");
const juce::String XGenericValueTable::C_entryTag ("ENTRY");
const juce::String XGenericValueTable::C_dspTag ("DSP");
const juce::String XGenericValueTable::C_uiTag ("UI");
const juce::String XGenericValueTable::C_displayTag ("DS");

namespace
{
    // Keys are made by multiplying with these doubles and truncating; the
    // parameter identifier scales a typed number the same way, so a number
    // such as 0.29 whose product is not exact still finds its key.
    constexpr double scales[] = { 1.0, 10.0, 100.0, 1000.0, 10000.0 };
}

void XGenericValueTable::XloadXML (const juce::XmlElement& element)
{
    tableID = XDefinitionXML::XreadInt (element, C_tableIDTag, -1);
    decimals = juce::jmin (XDefinitionXML::XreadInt (element, C_decimalsTag, 0), C_maxDecimals);

    XDefinitionXML::XforEachChild (element, C_entryTag, [this] (const juce::XmlElement& entry)
    {
        const int uiValue = XDefinitionXML::XreadInt (entry, C_uiTag, 0);
        auto text = XDefinitionXML::XreadText (entry, C_displayTag);

        if (text.isEmpty())
            text = juce::String (uiValue);

        xaddEntry (XDefinitionXML::XreadInt (entry, C_dspTag, 0), uiValue, text);
    });
}

void XGenericValueTable::xaddEntry (int dspValue, int uiValue, const juce::String& displayText)
{
    if (dspToUI.count (dspValue) != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericValueTable::XloadXML: Duplicate table entry:" + juce::String (dspValue));
    }
    else
    {
        dspToUI.emplace (dspValue, uiValue);
        dspToText.emplace (dspValue, displayText);
    }

    // A repeated DSP value still offers its UI value and display number: the
    // UI-keyed and number-keyed indexes keep whichever entry came first.
    uiToDSP.emplace (uiValue, dspValue);

    // The number at the start of the text ("12.5 dB" gives 12.5), 0 when none.
    const double displayNumber = displayText.getDoubleValue();

    for (int k = 0; k <= C_maxDecimals; ++k)
    {
        if (k > 0 && decimals < k)
            break;

        displayNumberToUI[(size_t) k].emplace (XUtility::XsaturateToInt (displayNumber * scales[k]), uiValue);
    }
}

bool XGenericValueTable::XlookupDSPValue (int uiValue, int& dspValue) const
{
    const auto found = uiToDSP.find (uiValue);

    if (found == uiToDSP.end())
        return false;

    dspValue = found->second;
    return true;
}

bool XGenericValueTable::XlookupUIValue (int dspValue, int& uiValue) const
{
    const auto found = dspToUI.find (dspValue);

    if (found == dspToUI.end())
        return false;

    uiValue = found->second;
    return true;
}

bool XGenericValueTable::XlookupDisplayText (int dspValue, juce::String& text) const
{
    const auto found = dspToText.find (dspValue);

    if (found == dspToText.end())
        return false;

    text = found->second;
    return true;
}

bool XGenericValueTable::XlookupUIValueForDisplayNumber (int numberDecimals, int scaledDisplayNumber, int& uiValue) const
{
    if (decimals < 0 || numberDecimals < 0 || numberDecimals > decimals)
        return false;

    const auto& index = displayNumberToUI[(size_t) numberDecimals];
    const auto found = index.find (scaledDisplayNumber);

    if (found == index.end())
        return false;

    uiValue = found->second;
    return true;
}
