#pragma once

#include <definitions/components/XConnectivityObjectDefinition.h>
#include <definitions/library/XObjectDefinitionLibrary.h>

//==============================================================================
/**
    One kind of option card for a card slot of a card-based device (analog,
    logic, control, AES, USB audio, Dante, network logic or voltage, custom):
    the IO groups the card adds (connectivity data) plus whether its IO is fixed,
    whether it is a master card, the DSP module kind that stands for it in the
    schematic, its point counts, the cards that belong with it, its sampling rate
    and its product code.

    Read at start-up, read-only afterwards, never written back; a clone carries
    every field.
*/
class XIOBoardDefinition : public XConnectivityObjectDefinition
{
public:
    static constexpr int C_noCardModule = 9999999;   ///< card module id of a card without module
    static constexpr int C_everySamplingRate = 4;    ///< supported rate of a card that fits every rate
    static constexpr int C_maxSelectableCounts = 65536; ///< larger point ranges are refused (logged)

    XIOBoardDefinition() = default;
    ~XIOBoardDefinition() override = default;

    /** Base fields, then "IOFIX", "MASTER", "CARD_MODULE_ID" (9999999 when
        absent), "NUM_OF_POINTS" (0), "MIN_NUM_OF_POINTS" (the number of points),
        "SUPPORT_RATE" (4), the "AFFELIATES" list and "SKU". Counts from the
        minimum up to the number of points become selectable when the minimum is
        at least 1 and below the number. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; every field of this class when target is an XIOBoardDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    bool XisIOFixed() const noexcept                                    { return ioFixed; }
    bool XisMaster() const noexcept                                     { return master; }
    int XgetCardModuleID() const noexcept                               { return cardModuleID; }
    int XgetMinNumberOfPoints() const noexcept                          { return minNumberOfPoints; }
    int XgetNumberOfPoints() const noexcept                             { return numberOfPoints; }
    const juce::Array<int>& XgetSelectablePointCounts() const noexcept  { return selectablePointCounts; }
    const juce::StringArray& XgetSelectablePointTexts() const noexcept  { return selectablePointTexts; }
    const juce::Array<int>& XgetAffiliatedCards() const noexcept        { return affiliatedCards; }
    /** A KavrelDSPSamplingRate value (0 48 kHz, 1 96 kHz, 2 192 kHz), or 4 for every rate. */
    int XgetSupportedSamplingRate() const noexcept                      { return supportedSamplingRate; }
    const juce::String& XgetProductCode() const noexcept                { return productCode; }

    /** True when a box fitted with one card works as a design holding the
        other: the same id, or either board lists the other among its
        affiliated cards (a partner firm's card stands in for the maker's and
        the maker's for the partner's). 0 is no card, which only a board
        listing 0 accepts. Looks the boards up in the definition library. */
    static bool XareCardsEquivalent (int firstCard, int secondCard);

    /** The board named boardName in the definition library; null when the name
        is empty, unknown or names another kind of definition. */
    static const XIOBoardDefinition* XfindBoard (const juce::String& boardName);

    static const juce::String C_ioFixTag;           ///< "IOFIX"
    static const juce::String C_masterTag;          ///< "MASTER"
    static const juce::String C_cardModuleIDTag;    ///< "CARD_MODULE_ID"
    static const juce::String C_numOfPointsTag;     ///< "NUM_OF_POINTS"
    static const juce::String C_minNumOfPointsTag;  ///< "MIN_NUM_OF_POINTS"
    static const juce::String C_supportRateTag;     ///< "SUPPORT_RATE"
    static const juce::String C_affiliatesTag;      ///< "AFFELIATES"
    static const juce::String C_skuTag;             ///< "SKU"

protected:
    bool ioFixed = false;
    bool master = false;
    int cardModuleID = C_noCardModule;
    int minNumberOfPoints = 0;
    int numberOfPoints = 0;
    juce::Array<int> selectablePointCounts;
    juce::StringArray selectablePointTexts;
    juce::Array<int> affiliatedCards;
    int supportedSamplingRate = C_everySamplingRate;
    juce::String productCode;
};

//==============================================================================
/** The IO board definitions, read before any card-based device definition.
    Filled at start-up, read without locks. */
class XIOBoardDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XIOBoardDefinitionLibrary() = default;
    ~XIOBoardDefinitionLibrary() override = default;

    /** Creates, loads and adds an XIOBoardDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
