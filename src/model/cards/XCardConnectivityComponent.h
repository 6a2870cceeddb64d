#pragma once

#include "XDeviceIOCard.h"

#include <model/connectivity/XConnectivityComponent.h>

#include <memory>

class XIOBoardDefinition;
class XPelmorDeviceDefinition;
struct XCardSet;

//==============================================================================
/**
    The connectivity component of every project device whose IO points are
    given by IO cards; the device base of the Pelmor family and, through it,
    every project device of the main family derives from it.

    A device holds a master card (its built-in IO, or a card of custom
    configuration whose counts the user edits), up to 24 option-card slots, a
    Dante option card and a network-logic and a network-control option card.
    Which cards it may hold, holds by default and offers, comes from its device
    definition (XPelmorDeviceDefinition); the choices depend on the device's
    sampling rate (XgetComponentSamplingRate), through the rate index: the rate
    for 0 to 2, index 0 for anything else.

    The points are derived from the cards and rebuilt after every card change:
    by kind in the order of the card IO kinds, within a kind by card (master,
    Dante, network logic, network control, slots 1 to 24), within a card inputs
    before in-out points. A rebuild reuses the points, with their links, that
    stand at the same position with the same kind and direction. A change that
    would put more than 256 points in a list is refused and keeps the points.

    Saved: the slot card names (CARD_NAME_<k>), the Dante card's name
    (DANTE_OPTION_NAME) where the user picks it, the three option-card counts
    and, for a master card of custom configuration, its DEVICE_IO_CARD element
    after the points. Everything else is derived again when the device is read.

    The device owns its cards. Subclasses learn of card changes through the
    xpost... hooks, called after the points were rebuilt.

    Message thread only.
*/
class XCardConnectivityComponent : public XConnectivityComponent
{
public:
    static constexpr int C_numSlots = 24;
    static constexpr juce::uint32 C_allPoints = 0xFFFFFFFFu;     ///< requested count: every point of the card
    static constexpr int C_noSlot = -1;                          ///< card slot of master and option-card points

    XCardConnectivityComponent() = default;

    /** Deletes the slot cards from slot 24 down, then the network-control,
        network-logic and Dante cards, then the master card; then the points. */
    ~XCardConnectivityComponent() override;

    //==============================================================================
    /** @name Persistence and drawing */
    /** @{ */

    /** Every card deleted and every name and count cleared, the connectivity
        and named initialisation, then the default cards of the device
        definition (logged without one) and the option cards their names ask
        for. Builds no points. */
    void XobjectInitialize() override;

    /** The card state into target when it is a card-based device (logged at
        ERROR otherwise): names, counts and ranges, and a clone of each card
        this device holds, owned by target (target's card of that place
        deleted first); a slot empty here is emptied there. Then the
        connectivity clone, which rebuilds target's points from its cards. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The connectivity reading (attributes and points), the custom master
        card's DEVICE_IO_CARD child, then a rebuild reusing the points read.
        False when the points or the master card cannot be read. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The connectivity attributes (the offsets count as computed), the card
        names and the option cards they name, the three counts; true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The connectivity element content, then a custom master card's element. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The connectivity attributes, then CARD_NAME_<k> (escaped),
        DANTE_OPTION_NAME (escaped), DANTE_NUM_PTS, NET_LOGIC_NUM_PTS and
        NET_CONTROL_NUM_PTS, each only when set. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The named entries; for a custom master card its counts (entries 96 to
        99, 101 to 106, and 107 and 108 with danteOnMasterCard), each shown as
        count + 1; then the card choices. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The named edits; 96 to 108 set a master card count (value - 1) and
        show a warning box (message row 192 or 193 and "256") when refused;
        the card choices. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The connectivity drawing, then, when a slot holds a card, a mark per
        run of points of one slot card beside the points ("S" and the slot). */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                    juce::Point<int>* extent, unsigned int& handle) override;

    /** XNamedComponent's; true. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;
    /** @} */

    //==============================================================================
    /** @name Points from the cards */
    /** @{ */

    /** Rebuilds both point lists from the cards, fills pointCountByType and
        numbers the points. Refused (false, logged, nothing changed) when a
        list would hold more than 256 points or xconstructCardPoints fails. */
    bool XreConstructIOPointsFromDefinition() override;

    /** Makes or reuses the points of one card for one kind and direction and
        appends them to newList: requested points (C_allPoints or 0: every one
        the card has), reused while the point at reuse position in existing has
        the kind and direction, else new. cardSlot is 1 to 24 for slot cards,
        C_noSlot for the others. */
    virtual bool xconstructCardPoints (XDeviceIOCard& card, juce::uint32 requested, int cardSlot,
                                       KavrelIOCardAvailableType cardKind, KavrelIOType pointKind,
                                       KavrelIOBehavior direction, juce::Array<XIO*>& existing,
                                       juce::Array<XIO*>& newList, int& reusePosition, int& newCount);
    /** @} */

    //==============================================================================
    /** @name Card configuration */
    /** @{ */

    /** The device's sampling rate: 48 kHz here; the DSP device answers its
        schematic's. */
    virtual KavrelDSPSamplingRate XgetComponentSamplingRate()   { return XSAMPLING_48KHZ; }

    /** The index of the choice lists: the sampling rate, or 0 for a rate of 3
        or more. */
    int XgetRateIndex();

    /** True when the device has slots and one of them holds a card. */
    bool XhasOptionCardDefined();

    /** Whether the master card may take count points of kind in direction:
        the inputs (in-out points included) and the outputs of all cards stay
        at 256 or below. False without a master card. */
    bool XvalidatePointSizeChangedForComponent (KavrelIOCardAvailableType kind, KavrelIOBehavior direction, int count);

    /** Whether slot slotIndex (0 to 23) may take the card shown as newChoice:
        the analog inputs and outputs of the slot cards stay within the
        device's limits, and the point lists within 256. On false, message
        holds the reason. */
    bool XvalidateCardSlotChange (int slotIndex, juce::String& newChoice, juce::String& message);

    /** Installs board cardID as the Dante option card, or removes the Dante
        card for an id of 0 or less, 9999999 or one that is no IO board.
        Rebuilds and calls the Dante hook; does not mark the device modified.
        Refused, logged, when the points would exceed 256. */
    void XupdateDanteSlotFromCardID (KavrelObjectID cardID);

    /** Installs board cardID in slot slotIndex (0 to 23), named after the
        board, or empties the slot for an id of 0 or less, 9999999 or one that
        is no IO board; rebuilds and calls the slot hook. Refused, logged,
        when the points would exceed 256. Does not mark the device modified. */
    void XupdateSlotFromCardID (int slotIndex, KavrelObjectID cardID);

    /** Removes the slot cards that do not support rate, and removes or
        replaces (by the definition's Dante card of the rate) a Dante card that
        does not; marks the device modified. */
    void XremoveReplaceInvalidIOCardConfig (KavrelDSPSamplingRate rate);

    /** Which cards the slots and the Dante place hold, by board name, with the
        Dante card's count and range: what a rate change may replace. */
    struct XCardChoice
    {
        juce::String slotBoards[C_numSlots];    ///< empty: no card
        juce::String slotNames[C_numSlots];
        juce::String danteBoard;                ///< empty: no Dante card
        juce::String danteName;
        juce::uint32 danteCount = 0;
        int danteMinimum = 0;
        int danteMaximum = 0;
    };

    /** The slot and Dante cards as they are now. */
    XCardChoice XgetCardChoice() const;

    /** Puts the slot and Dante cards of choice back (an undo): the places
        that differ get a new card of their board, or none; the points are
        rebuilt once. The slot hooks are not called, as the undo brings the
        slots' modules back itself; a changed Dante card calls its hook, which
        gives the network modules their channels again. Does not mark the
        device modified. */
    void XrestoreCardChoice (const XCardChoice& choice);

    /** Adds the card-choice entries: slots (114 to 137), Dante card (162),
        Dante, network-logic and network-control counts (184 to 186). */
    void XloadIOCardConfigPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop);

    /** Applies one card-choice entry; true when something changed. A choice
        that would put more than 256 points in a list is refused with a
        warning box. */
    bool XupdateIOCardConfigPropertyAttributes (KavrelPropertyID id, juce::var& value);

    /** Installs a master card of custom configuration (board 600000) with the
        counts of the three arrays of 12 (inputs, in-outs, outputs, by card IO
        kind) and rebuilds. Refused, logged, for a missing argument, a negative
        count, or points beyond 256. Does not mark the device modified. */
    void XsetCustomMasterCardConfig (const int* inputs, const int* inOuts, const int* outputs);
    /** @} */

    //==============================================================================
    /** The device definition, or null. */
    const XPelmorDeviceDefinition* XgetDeviceDefinition() const;

    /** The master card is present and configurable (its element is saved and
        its counts are offered). */
    bool XhasCustomMasterCard() const;

    //==============================================================================
    bool danteOnMasterCard = false;                     ///< the master card's Dante counts are offered
    juce::uint32 danteNumPoints = 0;                    ///< DANTE_NUM_PTS
    juce::uint32 networkLogicNumPoints = 0;             ///< NET_LOGIC_NUM_PTS
    juce::uint32 networkControlNumPoints = 0;           ///< NET_CONTROL_NUM_PTS
    std::unique_ptr<XDeviceIOCard> masterCard;
    juce::String danteOptionName;                       ///< DANTE_OPTION_NAME; empty: none
    std::unique_ptr<XDeviceIOCard> danteCard;
    juce::String networkLogicOptionName;                ///< from the definition, not saved
    std::unique_ptr<XDeviceIOCard> networkLogicCard;
    juce::String networkControlOptionName;              ///< from the definition, not saved
    std::unique_ptr<XDeviceIOCard> networkControlCard;
    juce::String slotCardName[C_numSlots];              ///< CARD_NAME_<k>, slot k + 1; empty: free
    std::unique_ptr<XDeviceIOCard> slotCard[C_numSlots];
    int pointCountByType[XIO::C_numIOTypes][3] {};      ///< points of the last rebuild by kind and direction
    int danteMinPoints = 0;
    int danteMaxPoints = 0;
    int networkLogicMinPoints = 0;
    int networkLogicMaxPoints = 0;
    int networkControlMinPoints = 0;
    int networkControlMaxPoints = 0;

    //==============================================================================
    static const juce::String C_cardNameTags[C_numSlots];     ///< " CARD_NAME_0=\"" ... " CARD_NAME_23=\""
    static const juce::String C_danteOptionNameTag;           ///< " DANTE_OPTION_NAME=\""
    static const juce::String C_danteNumPointsTag;            ///< " DANTE_NUM_PTS=\""
    static const juce::String C_networkLogicNumPointsTag;     ///< " NET_LOGIC_NUM_PTS=\""
    static const juce::String C_networkControlNumPointsTag;   ///< " NET_CONTROL_NUM_PTS=\""

    /** The definition of the custom master card. */
    static constexpr KavrelObjectID C_customMasterCardID = 600000;

protected:
    //==============================================================================
    /** @name Hooks
        Called after the points were rebuilt for a changed card, with the new
        card's CARD_MODULE_ID (9999999 when the card was removed) and its point
        count. Empty here; the DSP device replaces the card's module in its
        schematic. */
    /** @{ */
    virtual void xpostCardSlotChangedAction (unsigned int slot, KavrelObjectID cardModuleID, int pointCount);
    virtual void xpostDanteCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount);
    virtual void xpostNetworkLogicCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount);
    virtual void xpostNetworkControlCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount);
    /** @} */

    /** Makes the cards that have a name but no card yet, and sets the option
        cards' ranges from the cards it makes (0 for the others). */
    void xreGenerateIOOptionCardObject();

    /** Rebuild after a count change of an option card, then its hook. */
    void xupdateDanteCardConfig();
    void xupdateNetworkLogicConfig();
    void xupdateNetworkControlConfig();

    /** Deletes the existing points of kind left at the reuse position. The
        rebuild deletes them once it has succeeded: until then they are only
        taken out of existing. */
    void xremoveExcessPointsForType (int& reusePosition, juce::Array<XIO*>& existing, KavrelIOType pointKind);

    /** Numbers the points of each list by position, their index within each
        run of one kind, and the Dante index of the network audio points. */
    void xreOrderIOPointsIndex();

private:
    /** The card of board made by the factory, owned by this device; null when
        the factory makes none. */
    std::unique_ptr<XDeviceIOCard> xmakeCard (const XIOBoardDefinition& board);

    /** The cards as they are now. */
    XCardSet xcurrentCards();

    /** Whether a rebuild from cards would keep both lists within 256 points;
        false sets inputsExceeded to tell which. */
    static bool xfitsPointLimit (const XCardSet& cards, bool& inputsExceeded);

    /** Shows the refusal of a card edit that would exceed 256 points. */
    static void xshowPointLimitMessage (bool inputsExceeded);

    /** Makes board (null: no card) the Dante card under name, clamps the
        count into the card's range, rebuilds and calls the Dante hook. False,
        with nothing changed, when the points would exceed 256: a warning box
        for a user's edit, a log line otherwise. */
    bool xinstallDanteCard (const XIOBoardDefinition* board, const juce::String& name, bool userEdit);

    /** Clamps count into the range of card's definition; 0 without one. */
    static juce::uint32 xclampToCard (juce::uint32 count, const XDeviceIOCard* card);

    /** Deletes what a finished rebuild let go. */
    juce::Array<XIO*> pendingDeletion;

    JUCE_DECLARE_NON_COPYABLE (XCardConnectivityComponent)
};
