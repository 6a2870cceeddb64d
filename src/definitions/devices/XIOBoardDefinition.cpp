/*
 * Reads an option card's definition from XML, derives the point counts a user may choose, and
 * copies the result into clones. Loading starts with the connectivity base and stops if that gives
 * id 0. The two lookup functions work on the filled definition library, so they find boards only
 * after start-up loading has added them.
 */
#include "XIOBoardDefinition.h"
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XDefinitionTokenList.h>
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>

const juce::String XIOBoardDefinition::C_ioFixTag ("IOFIX");
const juce::String XIOBoardDefinition::C_masterTag ("MASTER");
const juce::String XIOBoardDefinition::C_cardModuleIDTag ("CARD_MODULE_ID");
const juce::String XIOBoardDefinition::C_numOfPointsTag ("NUM_OF_POINTS");
const juce::String XIOBoardDefinition::C_minNumOfPointsTag ("MIN_NUM_OF_POINTS");
const juce::String XIOBoardDefinition::C_supportRateTag ("SUPPORT_RATE");
const juce::String XIOBoardDefinition::C_affiliatesTag ("AFFELIATES");
const juce::String XIOBoardDefinition::C_skuTag ("SKU");

juce::uint32 XIOBoardDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);

    // Id 0 signals a failed base load; this class's fields then keep their defaults and the caller
    // sees the same 0.
    if (result == 0)
        return 0;

    ioFixed               = XDefinitionXML::XreadFlag (*element, C_ioFixTag);
    master                = XDefinitionXML::XreadFlag (*element, C_masterTag);
    cardModuleID          = XDefinitionXML::XreadInt (*element, C_cardModuleIDTag, C_noCardModule);
    numberOfPoints        = XDefinitionXML::XreadInt (*element, C_numOfPointsTag, 0);
    // Must follow the read of numberOfPoints, which is its fallback: a card giving only
    // NUM_OF_POINTS 8 gets minimum 8 and so no selectable counts.
    minNumberOfPoints     = XDefinitionXML::XreadInt (*element, C_minNumOfPointsTag, numberOfPoints);
    supportedSamplingRate = XDefinitionXML::XreadInt (*element, C_supportRateTag, C_everySamplingRate);
    // Appends to the list rather than replacing it, so loading expects a fresh object, as the
    // library supplies.
    affiliatedCards.addArray (XDefinitionTokenList::XreadIntegers (XDefinitionXML::XreadText (*element, C_affiliatesTag)));
    productCode           = XDefinitionXML::XreadText (*element, C_skuTag);

    // The limit is on the number of entries: 1 to 65536 differs by 65535 and is accepted with
    // 65536 entries, while 1 to 65537 is refused. A refused card still loads and keeps its counts;
    // just the two choice lists stay empty.
    if (minNumberOfPoints >= 1 && numberOfPoints > minNumberOfPoints
         && (juce::int64) numberOfPoints - minNumberOfPoints >= C_maxSelectableCounts)
    {
        // A point range no card has would otherwise fill memory with choices.
        XLogger::Xlog (XLOG_ERROR, "XIOBoardDefinition->XloadXML: Point count range too large for definition ID="
                                       + juce::String (result) + ". No selectable counts!");
    }
    else if (minNumberOfPoints >= 1 && numberOfPoints > minNumberOfPoints)
    {
        // Both ends are included: minimum 4 and number 8 give 4, 5, 6, 7, 8.
        for (int n = minNumberOfPoints; n <= numberOfPoints; ++n)
        {
            // The two lists grow together, so index i in either one stands for minNumberOfPoints +
            // i.
            selectablePointCounts.add (n);
            selectablePointTexts.add (juce::String (n));
        }
    }

    return result;
}

void XIOBoardDefinition::XcloneObject (XObjectDefinition* target)
{
    XConnectivityObjectDefinition::XcloneObject (target);

    // A target of another kind keeps just the base fields copied above.
    if (auto* board = dynamic_cast<XIOBoardDefinition*> (target))
    {
        board->ioFixed = ioFixed;
        board->master = master;
        board->cardModuleID = cardModuleID;
        board->minNumberOfPoints = minNumberOfPoints;
        board->numberOfPoints = numberOfPoints;
        // Assignment replaces the target's lists, so cloning twice does not double the choices.
        board->selectablePointCounts = selectablePointCounts;
        board->selectablePointTexts = selectablePointTexts;
        board->affiliatedCards = affiliatedCards;
        board->supportedSamplingRate = supportedSamplingRate;
        board->productCode = productCode;
    }
}

//==============================================================================
bool XIOBoardDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XIOBoardDefinition>(), element, "XIOBoardDefinitionLibrary");
}

//==============================================================================
const XIOBoardDefinition* XIOBoardDefinition::XfindBoard (const juce::String& boardName)
{
    return boardName.isEmpty() ? nullptr : dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition (boardName));
}

bool XIOBoardDefinition::XareCardsEquivalent (int firstCard, int secondCard)
{
    // Equal ids match without a lookup, even 0 with 0 or an id the library does not know.
    if (firstCard == secondCard)
        return true;

    // Tests one direction only, and an id without a board in the library lists nothing.
    const auto lists = [] (int card, int other)
    {
        auto* board = card != 0 ? dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) card))
                                : nullptr;
        return board != nullptr && board->affiliatedCards.contains (other);
    };

    // One listing in either direction is enough, but the relation is not followed further: if 10
    // lists 20 and 20 lists 30, then 10 and 30 do not match.
    return lists (firstCard, secondCard) || lists (secondCard, firstCard);
}
