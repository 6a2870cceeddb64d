/*
 * Keeps a card's point counts per kind and direction, together with two running totals that cap
 * later edits. Initialisation fills the counts from the board definition, loading replaces them
 * from XML, and the setters change one at a time through xsetCount. The totals are stored rather
 * than computed on demand, so whatever writes the counts must also update them: initialisation and
 * loading call XrecomputeTotals, xsetCount adjusts them by the difference, and cloning copies
 * them. None of this touches the device's points, which follow the counts only at a rebuild.
 */
#include "XDeviceIOCard.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/devices/XIOBoardDefinition.h>

#include <limits>

// Indexed by card kind, giving the point kind: card kind 0 maps to 4 and card kind 11 to 20. The
// position in this table is also the number in the saved attribute names and sets the order in
// which the device lays out its points, so moving entries would change how saved counts are
// understood.
const int XDeviceIOCard::C_IOTypeMapping[C_numCardIOTypes] = { 4, 2, 5, 3, 8, 7, 9, 10, 11, 12, 13, 20 };

const juce::String XDeviceIOCard::C_emptyLabel;
const juce::String XDeviceIOCard::C_elementName ("DEVICE_IO_CARD");

// Adjacent string literals are joined by the compiler, so prefix and suffix must be literals. The
// list has to match C_numCardIOTypes: a missing entry would leave an empty tag at the end of each
// array.
#define KAVREL_CARD_TAGS(prefix, suffix) \
    { XComponentXML::XmakeTag (prefix "0" suffix), XComponentXML::XmakeTag (prefix "1" suffix), \
      XComponentXML::XmakeTag (prefix "2" suffix), XComponentXML::XmakeTag (prefix "3" suffix), \
      XComponentXML::XmakeTag (prefix "4" suffix), XComponentXML::XmakeTag (prefix "5" suffix), \
      XComponentXML::XmakeTag (prefix "6" suffix), XComponentXML::XmakeTag (prefix "7" suffix), \
      XComponentXML::XmakeTag (prefix "8" suffix), XComponentXML::XmakeTag (prefix "9" suffix), \
      XComponentXML::XmakeTag (prefix "10" suffix), XComponentXML::XmakeTag (prefix "11" suffix) }

const juce::String XDeviceIOCard::C_inputTags[C_numCardIOTypes] = KAVREL_CARD_TAGS ("TYPE_", "_IN");
const juce::String XDeviceIOCard::C_inputOutputTags[C_numCardIOTypes] = KAVREL_CARD_TAGS ("_INOUT", "_INOUT");
const juce::String XDeviceIOCard::C_outputTags[C_numCardIOTypes] = KAVREL_CARD_TAGS ("TYPE_", "_OUT");

#undef KAVREL_CARD_TAGS

namespace
{
    // The IO group of a board definition that describes a card's points.
    constexpr int deviceIOCardCardGroup = 3;
}

//==============================================================================
void XDeviceIOCard::XregisterClasses()
{
    XObjectFactory::XgetInstance().XregisterClass ("XDeviceIOCard", [] (const XObjectExtra& extra) -> XBaseObject*
    {
        // The definition must be known before XobjectInitialize, which takes
        // the card's counts from it.
        auto* card = new XDeviceIOCard();
        card->cardDefinition = extra.XgetBoard();
        return card;
    });
}

//==============================================================================
void XDeviceIOCard::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();

    for (int i = 0; i < C_numCardIOTypes; ++i)
    {
        // The definition is asked by point kind while the counts are stored by card kind: for i =
        // 1 the count of point kind 2 goes to index 1.
        const int type = C_IOTypeMapping[i];
        const bool defined = cardDefinition != nullptr;
        customInputPoints[i] = defined ? cardDefinition->XgetIOCount (deviceIOCardCardGroup, type, XIOBoardDefinition::XIO_IN) : 0;
        customOutputPoints[i] = defined ? cardDefinition->XgetIOCount (deviceIOCardCardGroup, type, XIOBoardDefinition::XIO_OUT) : 0;
        customInputOutputPoints[i] = defined ? cardDefinition->XgetIOCount (deviceIOCardCardGroup, type, XIOBoardDefinition::XIO_INOUT) : 0;
    }

    XrecomputeTotals();
}

void XDeviceIOCard::XrecomputeTotals() noexcept
{
    // Summed wide: counts come from definitions and files, and a sum that
    // wrapped around could pass the 256 limit.
    juce::int64 inputs = 0, outputs = 0;

    for (int i = 0; i < C_numCardIOTypes; ++i)
    {
        // An in-out point counts as an input only, never as an output, in line with its place in
        // the device's input list.
        inputs += (juce::int64) customInputPoints[i] + customInputOutputPoints[i];
        outputs += customOutputPoints[i];
    }

    // Limiting keeps an oversized sum large instead of letting the narrowing change it: two counts
    // of 2000000000 add up to 4000000000 and are stored as 2147483647, still above the limit.
    totalInputPoints = (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), inputs);
    totalOutputPoints = (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), outputs);
}

void XDeviceIOCard::XobjectClone (XBaseObject* target, bool copy)
{
    XBaseObject::XobjectClone (target, copy);

    auto* card = XBaseObject::XcloneTarget<XDeviceIOCard> (target, "XDeviceIOCard::XobjectClone: Invalid object type!");

    // The root's part has already been applied to the target by now; only the card's own fields
    // are left out for an object of another class.
    if (card == nullptr)
        return;

    card->cardDefinition = cardDefinition;
    card->totalInputPoints = totalInputPoints;
    card->totalOutputPoints = totalOutputPoints;

    for (int i = 0; i < C_numCardIOTypes; ++i)
    {
        card->customInputPoints[i] = customInputPoints[i];
        card->customInputOutputPoints[i] = customInputOutputPoints[i];
        card->customOutputPoints[i] = customOutputPoints[i];
    }
}

//==============================================================================
bool XDeviceIOCard::XloadXML (juce::XmlElement* element)
{
    return XloadXMLAttribute (element);
}

bool XDeviceIOCard::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceIOCard::XloadXMLAttribute: Null element");
        return false;
    }

    // Read into local arrays first, so that a bad value found at a late kind cannot leave the card
    // with some counts new and some old.
    int inputs[C_numCardIOTypes], inOuts[C_numCardIOTypes], outputs[C_numCardIOTypes];

    for (int i = 0; i < C_numCardIOTypes; ++i)
    {
        inputs[i] = XComponentXML::XreadInt (element, C_inputTags[i], 0);
        inOuts[i] = XComponentXML::XreadInt (element, C_inputOutputTags[i], 0);
        outputs[i] = XComponentXML::XreadInt (element, C_outputTags[i], 0);

        // A negative count would lower the totals that keep the points of a
        // device within their limit.
        if (inputs[i] < 0 || inOuts[i] < 0 || outputs[i] < 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XDeviceIOCard::XloadXMLAttribute: Negative point count for IO type "
                                           + juce::String (i) + ", card not read");
            return false;
        }
    }

    std::copy (std::begin (inputs), std::end (inputs), customInputPoints);
    std::copy (std::begin (inOuts), std::end (inOuts), customInputOutputPoints);
    std::copy (std::begin (outputs), std::end (outputs), customOutputPoints);
    // Needed before the next edit, because xsetCount starts from the stored total and would
    // otherwise measure against the previous counts.
    XrecomputeTotals();
    return true;
}

bool XDeviceIOCard::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    // The opening text leaves the tag unclosed on purpose, so the root's part with the attributes
    // has to come directly after it. The chain stops at the first write that fails.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XDeviceIOCard::XupdateXMLAttribute (juce::OutputStream* stream, bool, bool)
{
    if (! XBaseObject::XupdateXMLAttribute (stream, false, false))
        return false;

    for (int i = 0; i < C_numCardIOTypes; ++i)
    {
        // A count of 0 skips its write and is not taken as a failure; only an attempted write that
        // fails ends the loop.
        if ((customInputPoints[i] > 0 && ! XComponentXML::XwriteInt (stream, C_inputTags[i], customInputPoints[i]))
            || (customInputOutputPoints[i] > 0
                && ! XComponentXML::XwriteInt (stream, C_inputOutputTags[i], customInputOutputPoints[i]))
            || (customOutputPoints[i] > 0 && ! XComponentXML::XwriteInt (stream, C_outputTags[i], customOutputPoints[i])))
            return false;
    }

    return true;
}

//==============================================================================
bool XDeviceIOCard::XisConfigurable() const noexcept
{
    return cardDefinition != nullptr && ! cardDefinition->XisIOFixed();
}

int XDeviceIOCard::XgetCount (int kind, int direction) const noexcept
{
    if (! juce::isPositiveAndBelow (kind, C_numCardIOTypes))
        return 0;

    // XCardSet::XpointsOf passes its direction straight through, so these numbers must agree with
    // XIO_INPUT, XIO_OUTPUT and XIO_INOUT.
    switch (direction)
    {
        case 0:  return customInputPoints[kind];
        case 1:  return customOutputPoints[kind];
        case 2:  return customInputOutputPoints[kind];
        default: return 0;
    }
}

// The checks run from cheapest to most specific and come before any write, so a refusal leaves
// count and total as they were. The kind has to be checked before it is used as an index into
// counts.
bool XDeviceIOCard::xsetCount (const char* context, const char* exceedMessage, int* counts, int& total,
                               KavrelIOCardAvailableType kind, int count)
{
    const juce::String prefix = juce::String ("XDeviceIOCard::") + context + ": ";

    if (! juce::isPositiveAndBelow ((int) kind, C_numCardIOTypes) || count < 0)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid IO type " + juce::String ((int) kind) + " or count " + juce::String (count));
        return false;
    }

    if (! XisConfigurable())
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Card NON-Configurable");
        return false;
    }

    // The old count is taken out before the new one goes in. With a total of 250 and 8 points of
    // this kind, 14 gives 256 and is accepted, while 16 gives 258 and is refused. The sum is 64
    // bits wide so that a huge count cannot wrap below the limit. A card loaded with more than 256
    // accepts only an edit that brings the total down to 256 or less.
    const juce::int64 newTotal = (juce::int64) total - counts[kind] + count;

    if (newTotal > C_maxPoints)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + exceedMessage);
        return false;
    }

    total = (int) newTotal;
    counts[kind] = count;
    return true;
}

bool XDeviceIOCard::XsetCustomInputPointsForType (KavrelIOCardAvailableType kind, int count)
{
    return xsetCount ("XsetCustomInputPointsForType", "Exceed max number of Input points",
                      customInputPoints, totalInputPoints, kind, count);
}

bool XDeviceIOCard::XsetCustomInputOutputPointsForType (KavrelIOCardAvailableType kind, int count)
{
    // Shares the input total with the input setter: 200 inputs leave room for 56 in-out points.
    return xsetCount ("XsetCustomInputOutputPointsForType", "Exceed max number of Input points",
                      customInputOutputPoints, totalInputPoints, kind, count);
}

bool XDeviceIOCard::XsetCustomOutputPointsForType (KavrelIOCardAvailableType kind, int count)
{
    // Outputs have a total of their own, so a card may hold 256 inputs and 256 outputs at once.
    return xsetCount ("XsetCustomOutputPointsForType", "Exceed max number of Output points",
                      customOutputPoints, totalOutputPoints, kind, count);
}
