// The card model of a card-based device: the option cards its definition
// names, the choices offered and applied through the property sheet, the
// validation of slot and count changes, the clean-up when the sampling rate
// changes, and the custom master card.

#include "XCardConnectivityComponent.h"
#include "XCardSet.h"

#include <model/connectivity/XPointLimit.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    // Rows of the message table.
    constexpr int messageAnalogInputsLimited = 412;
    constexpr int messageAnalogOutputsLimited = 413;
    // The text that follows the number in both limit messages; XvalidateCardSlotChange joins the
    // row's text, the limit and this one.
    constexpr int messageLimitEnd = 414;

    // The IO dimensions of a board's analog inputs and outputs: group 3,
    // system audio, in and out.
    constexpr int cardConfigurationCardGroup = 3;

    /** Below the minimum becomes the minimum, else above the maximum the
        maximum, compared without sign as the counts are stored. */
    juce::uint32 clampToRange (juce::uint32 count, int minimum, int maximum)
    {
        // With a range of 8 to 32, a count of 4 becomes 8 and 64 becomes 32. A range of 0 to 0,
        // used when there is no card, gives 0.
        return count < (juce::uint32) minimum ? (juce::uint32) minimum
             : count > (juce::uint32) maximum ? (juce::uint32) maximum : count;
    }

    // The module ID is what the slot-changed actions carry, not the definition ID the card was
    // looked up by. No board gives XOBJECT_ID_NONE, which the actions use for an emptied place.
    KavrelObjectID cardConfigurationModuleOf (const XIOBoardDefinition* board)
    {
        return board != nullptr ? (KavrelObjectID) board->XgetCardModuleID() : XOBJECT_ID_NONE;
    }

    KavrelObjectID cardConfigurationModuleOf (const XDeviceIOCard* card)
    {
        return cardConfigurationModuleOf (card != nullptr ? card->cardDefinition : nullptr);
    }
}

//==============================================================================
const XPelmorDeviceDefinition* XCardConnectivityComponent::XgetDeviceDefinition() const
{
    // Null when the definition is of another kind or not set, so callers test the result before
    // they use it.
    return dynamic_cast<const XPelmorDeviceDefinition*> (definition);
}

bool XCardConnectivityComponent::XhasCustomMasterCard() const
{
    return masterCard != nullptr && masterCard->XisConfigurable();
}

int XCardConnectivityComponent::XgetRateIndex()
{
    const int rate = XgetComponentSamplingRate();
    // Also guards the per-rate choice lists: a rate outside 0 to C_numRates - 1 reads the lists of
    // index 0 instead of running past them.
    return juce::isPositiveAndBelow (rate, XCardBasedDeviceDefinition::C_numRates) ? rate : 0;
}

// Asks the object factory for the card by the board's definition ID, with this component as owner.
// Gives null when the factory makes nothing or makes something that is not an IO card; callers
// treat that as no card.
std::unique_ptr<XDeviceIOCard> XCardConnectivityComponent::xmakeCard (const XIOBoardDefinition& board)
{
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((KavrelObjectID) board.XgetDefinitionID(), this, &board));

    if (object == nullptr)
        return nullptr;

    if (auto* card = dynamic_cast<XDeviceIOCard*> (object.get()))
    {
        // Both pointers name the same object, so the first must let go before the second takes it,
        // or it would be deleted twice. When the cast fails, the first still owns the object and
        // deletes it on return.
        object.release();
        return std::unique_ptr<XDeviceIOCard> (card);
    }

    XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::xmakeCard: Object ID " + juce::String (board.XgetDefinitionID())
                                   + " of board " + board.XgetName() + " is not an IO card");
    return nullptr;
}

// Looks at the slot cards only: a Dante or network card alone gives false, and so does a device
// whose IO cards cannot be configured.
bool XCardConnectivityComponent::XhasOptionCardDefined()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr || ! device->XisIOCardConfigurable())
        return false;

    for (const auto& card : slotCard)
        if (card != nullptr)
            return true;

    return false;
}

//==============================================================================
void XCardConnectivityComponent::xreGenerateIOOptionCardObject()
{
    danteMinPoints = danteMaxPoints = 0;
    networkLogicMinPoints = networkLogicMaxPoints = 0;
    networkControlMinPoints = networkControlMaxPoints = 0;

    auto makeOption = [this] (const juce::String& name, std::unique_ptr<XDeviceIOCard>& card, int& minimum, int& maximum,
                              const char* what)
    {
        // An empty name means the option is not used. A card already there is kept, so a repeated
        // call fills only the empty places.
        if (name.isEmpty() || card != nullptr)
            return;

        if (const auto* board = XIOBoardDefinition::XfindBoard (name))
        {
            card = xmakeCard (*board);

            if (card != nullptr && card->cardDefinition != nullptr)
            {
                // Read from the card just made, so the limits remain 0 when no card could be made.
                minimum = card->cardDefinition->XgetMinNumberOfPoints();
                maximum = card->cardDefinition->XgetNumberOfPoints();
            }
        }
        else
        {
            // The name is kept after the error, so a later call looks for the board again.
            XLogger::Xlog (XLOG_ERROR, juce::String ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown ")
                                           + what + " option card definition :" + name);
        }
    };

    makeOption (danteOptionName, danteCard, danteMinPoints, danteMaxPoints, "dante");
    makeOption (networkLogicOptionName, networkLogicCard, networkLogicMinPoints, networkLogicMaxPoints, "network logic");
    makeOption (networkControlOptionName, networkControlCard, networkControlMinPoints, networkControlMaxPoints, "network control");

    for (int i = 0; i < C_numSlots; ++i)
    {
        // The same rule as for the options: only a named slot without a card is filled.
        if (slotCardName[i].isEmpty() || slotCard[i] != nullptr)
            continue;

        if (const auto* board = XIOBoardDefinition::XfindBoard (slotCardName[i]))
            slotCard[i] = xmakeCard (*board);
        else
            XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown IO card definition :"
                                           + slotCardName[i] + " for IO Slot #:" + juce::String (i));
    }
}

//==============================================================================
void XCardConnectivityComponent::xpostCardSlotChangedAction (unsigned int, KavrelObjectID, int) {}
// Empty here, like the slot action above. The calls in the code below come after the IO points are
// rebuilt, and pass the card's module ID and a point count.
void XCardConnectivityComponent::xpostDanteCardSlotChangedAction (KavrelObjectID, int) {}
void XCardConnectivityComponent::xpostNetworkLogicCardSlotChangedAction (KavrelObjectID, int) {}
void XCardConnectivityComponent::xpostNetworkControlCardSlotChangedAction (KavrelObjectID, int) {}

// Called once a new count is stored in danteNumPoints. The rebuild comes first, so that whoever
// acts on the posted change finds the new points in place; without a card there is a rebuild but
// no action.
void XCardConnectivityComponent::xupdateDanteCardConfig()
{
    XreConstructIOPointsFromDefinition();

    if (danteCard != nullptr)
        xpostDanteCardSlotChangedAction (cardConfigurationModuleOf (danteCard.get()), (int) danteNumPoints);
}

void XCardConnectivityComponent::xupdateNetworkLogicConfig()
{
    XreConstructIOPointsFromDefinition();

    if (networkLogicCard != nullptr)
        xpostNetworkLogicCardSlotChangedAction (cardConfigurationModuleOf (networkLogicCard.get()), (int) networkLogicNumPoints);
}

void XCardConnectivityComponent::xupdateNetworkControlConfig()
{
    XreConstructIOPointsFromDefinition();

    if (networkControlCard != nullptr)
        xpostNetworkControlCardSlotChangedAction (cardConfigurationModuleOf (networkControlCard.get()), (int) networkControlNumPoints);
}

// For changes the user makes in the property sheet; changes made by card ID write to the log
// instead.
void XCardConnectivityComponent::xshowPointLimitMessage (bool inputsExceeded)
{
    xshowWarningMessage (XPointLimit::XexceededMessage (inputsExceeded));
}

//==============================================================================
bool XCardConnectivityComponent::xinstallDanteCard (const XIOBoardDefinition* board, const juce::String& name, bool userEdit)
{
    // A null board means the Dante card is to be removed. The new card and its figures stay in
    // locals until the point limit has been checked, so a refusal leaves the installed card, name
    // and count as they were.
    auto card = board != nullptr ? xmakeCard (*board) : nullptr;
    const auto* cardBoard = card != nullptr ? card->cardDefinition : nullptr;
    const int minimum = cardBoard != nullptr ? cardBoard->XgetMinNumberOfPoints() : 0;
    const int maximum = cardBoard != nullptr ? cardBoard->XgetNumberOfPoints() : 0;
    // The count chosen for the old card is carried over into the new card's range: 64 on a board
    // of 8 to 32 points becomes 32.
    const auto count = board != nullptr ? clampToRange (danteNumPoints, minimum, maximum) : 0u;

    auto cards = xcurrentCards();
    // Only the Dante entry of the set is exchanged, so the check counts the new card beside the
    // other cards present. The entry borrows the pointer; the local still owns the card and
    // destroys it on refusal.
    cards.entries[XCardSet::C_dante] = { card.get(), xclampToCard (count, card.get()), C_noSlot };
    bool inputsExceeded = false;

    if (! xfitsPointLimit (cards, inputsExceeded))
    {
        if (userEdit)
            xshowPointLimitMessage (inputsExceeded);
        else
            XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XupdateDanteSlotFromCardID: Dante card " + name
                                           + " gives more than " + juce::String (C_maxPointsPerList) + " points, not installed");
        return false;
    }

    // The change is accepted from here on. All five members are set before the rebuild, which
    // takes no arguments and so has to find them complete.
    danteOptionName = name;
    danteCard = std::move (card);
    danteMinPoints = minimum;
    danteMaxPoints = maximum;
    danteNumPoints = count;

    XreConstructIOPointsFromDefinition();
    // The count posted is the clamped one, and 0 with XOBJECT_ID_NONE when the card was removed.
    xpostDanteCardSlotChangedAction (cardConfigurationModuleOf (board), (int) danteNumPoints);
    return true;
}

void XCardConnectivityComponent::XupdateDanteSlotFromCardID (KavrelObjectID cardID)
{
    if (XgetDeviceDefinition() == nullptr)
        return;

    const XIOBoardDefinition* board = nullptr;

    // An ID of 0 or below, XOBJECT_ID_NONE, or the ID of a definition that is not an IO board
    // leaves board null, and the call then removes the Dante card.
    if (cardID > 0 && cardID != XOBJECT_ID_NONE)
        board = dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) cardID));

    // The last argument marks this as no user edit, so a refusal is logged and no message is
    // shown.
    xinstallDanteCard (board, board != nullptr ? board->XgetName() : juce::String(), false);
}

// slotIndex counts from 0, and an index outside the slots is ignored. As for the Dante card, an ID
// that names no IO board empties the slot.
void XCardConnectivityComponent::XupdateSlotFromCardID (int slotIndex, KavrelObjectID cardID)
{
    if (XgetDeviceDefinition() == nullptr || ! juce::isPositiveAndBelow (slotIndex, C_numSlots))
        return;

    const XIOBoardDefinition* board = nullptr;

    if (cardID > 0 && cardID != XOBJECT_ID_NONE)
        board = dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) cardID));

    auto card = board != nullptr ? xmakeCard (*board) : nullptr;
    auto cards = xcurrentCards();
    // The set is indexed from 0 but the entry's slot number counts from 1: slotIndex 2 fills entry
    // C_firstSlot + 2 as slot 3. A slot card has no selectable count, so all of its points are
    // asked for.
    cards.entries[XCardSet::C_firstSlot + (size_t) slotIndex] = { card.get(), C_allPoints, slotIndex + 1 };
    bool inputsExceeded = false;

    if (! xfitsPointLimit (cards, inputsExceeded))
    {
        XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XupdateSlotFromCardID: card " + juce::String (cardID) + " in slot "
                                       + juce::String (slotIndex + 1) + " gives more than " + juce::String (C_maxPointsPerList)
                                       + " points, not installed");
        // The trial card is destroyed here, and the slot keeps its present card and name.
        return;
    }

    // Name and card change together; a name left behind by a removed card would make
    // xreGenerateIOOptionCardObject build that card again.
    slotCardName[slotIndex] = board != nullptr ? board->XgetName() : juce::String();
    slotCard[slotIndex] = std::move (card);

    XreConstructIOPointsFromDefinition();
    // The slot number posted counts from 1, as in the card set, and the count is the board's full
    // number of points, 0 for an emptied slot.
    xpostCardSlotChangedAction ((unsigned int) (slotIndex + 1), cardConfigurationModuleOf (board),
                                board != nullptr ? board->XgetNumberOfPoints() : 0);
}

void XCardConnectivityComponent::XremoveReplaceInvalidIOCardConfig (KavrelDSPSamplingRate rate)
{
    if (const auto* device = XgetDeviceDefinition())
    {
        // A card fits when its board is marked for every rate or for exactly this one: at
        // XSAMPLING_96KHZ, which is 1, a board marked 1 stays.
        auto supports = [rate] (const XDeviceIOCard& card)
        {
            const int supported = card.cardDefinition != nullptr ? card.cardDefinition->XgetSupportedSamplingRate() : 0;
            return supported == XIOBoardDefinition::C_everySamplingRate || supported == (int) rate;
        };

        for (int i = 0; i < C_numSlots; ++i)
        {
            if (slotCard[i] == nullptr || supports (*slotCard[i]))
                continue;

            // A slot card that does not fit is removed, not replaced. Its name goes too, or the
            // card would be made again from it.
            slotCardName[i].clear();
            slotCard[i].reset();
            // Rebuilt for each emptied slot, so the action posted next matches the points as they
            // then stand.
            XreConstructIOPointsFromDefinition();
            xpostCardSlotChangedAction ((unsigned int) (i + 1), XOBJECT_ID_NONE, 0);
        }

        // Comes after the slots, so the limit check for a replacement no longer counts the slot
        // cards just removed.
        if (danteCard != nullptr && ! supports (*danteCard))
        {
            bool replaced = false;

            // Only a device that offers no Dante choice gets a default card here, since its
            // property sheet has no row to pick one from. Where the choice is offered, the card is
            // just removed.
            if (! device->XisDanteOptionAvailable())
            {
                // Works from the rate passed in, not from XgetRateIndex, with the same fallback to
                // index 0.
                const int index = juce::isPositiveAndBelow ((int) rate, XCardBasedDeviceDefinition::C_numRates) ? (int) rate : 0;

                // replaced stays false when the default board is unknown or its points do not fit;
                // the unsuitable card is then removed below.
                if (const auto* board = XIOBoardDefinition::XfindBoard (device->XgetDanteDefaultCard (index)))
                    replaced = xinstallDanteCard (board, board->XgetName(), false);
            }

            // Removing a card only lowers the points, so it always fits.
            if (! replaced)
                xinstallDanteCard (nullptr, {}, false);
        }
    }

    // Marks the parent modified whether or not a card was changed.
    XpropagateParentModifiedState (true);
}

//==============================================================================
XCardConnectivityComponent::XCardChoice XCardConnectivityComponent::XgetCardChoice() const
{
    // The name of the board a card really has, empty without a card. It is kept beside the stored
    // name because the two can differ, as when a stored name matches no board.
    auto boardOf = [] (const std::unique_ptr<XDeviceIOCard>& card)
    {
        return card != nullptr && card->cardDefinition != nullptr ? card->cardDefinition->XgetName() : juce::String();
    };

    // The choice holds names and numbers, no pointers, so it stays usable after the cards it
    // describes are gone.
    XCardChoice choice;

    for (int i = 0; i < C_numSlots; ++i)
    {
        choice.slotBoards[i] = boardOf (slotCard[i]);
        choice.slotNames[i] = slotCardName[i];
    }

    choice.danteBoard = boardOf (danteCard);
    choice.danteName = danteOptionName;
    choice.danteCount = danteNumPoints;
    choice.danteMinimum = danteMinPoints;
    choice.danteMaximum = danteMaxPoints;
    return choice;
}

void XCardConnectivityComponent::XrestoreCardChoice (const XCardChoice& choice)
{
    // A copy of the present state to compare with, so that only places whose board differs get a
    // new card; the other card objects stay as they are.
    const auto now = XgetCardChoice();

    // A board the library no longer has leaves its place empty rather than
    // holding a card without a definition.
    auto cardOf = [this] (const juce::String& boardName)
    {
        const auto* board = XIOBoardDefinition::XfindBoard (boardName);
        return board != nullptr ? xmakeCard (*board) : nullptr;
    };

    for (int i = 0; i < C_numSlots; ++i)
    {
        // Restored even when the board is the same, since the stored name may differ by itself.
        slotCardName[i] = choice.slotNames[i];

        if (now.slotBoards[i] != choice.slotBoards[i])
            slotCard[i] = cardOf (choice.slotBoards[i]);
    }

    // A changed name or changed limits alone do not count, because the action carries only the
    // module and the point count.
    const bool danteChanged = now.danteBoard != choice.danteBoard || now.danteCount != choice.danteCount;

    if (now.danteBoard != choice.danteBoard)
        danteCard = cardOf (choice.danteBoard);

    danteOptionName = choice.danteName;
    // The count and limits are put back as they were taken, without clamping or a point limit
    // check.
    danteNumPoints = choice.danteCount;
    danteMinPoints = choice.danteMinimum;
    danteMaxPoints = choice.danteMaximum;

    // One rebuild serves all places, after the last of them is set.
    if (! XreConstructIOPointsFromDefinition())
        XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XrestoreCardChoice: the restored cards give no points");

    // Only the Dante change is posted as an action; restored slot cards post none.
    if (danteChanged)
        xpostDanteCardSlotChangedAction (cardConfigurationModuleOf (danteCard.get()), (int) danteNumPoints);

    // Sent last, and also when nothing differed. JUCE delivers it later on the message thread, so
    // listeners see the finished state.
    sendChangeMessage();
}

//==============================================================================
bool XCardConnectivityComponent::XvalidatePointSizeChangedForComponent (KavrelIOCardAvailableType kind,
                                                                        KavrelIOBehavior direction, int count)
{
    // The kind and direction index the count tables, so they are checked first; direction must be
    // 0 to 2. A component without a master card has nothing to change and gives false.
    if (masterCard == nullptr || ! juce::isPositiveAndBelow ((int) kind, XDeviceIOCard::C_numCardIOTypes)
        || ! juce::isPositiveAndBelow ((int) direction, 3))
        return false;

    // 64 bits wide, so adding up int counts over all cards cannot overflow before the limit test.
    juce::int64 inputs = 0, outputs = 0;

    for (const auto& entry : xcurrentCards().entries)
    {
        if (entry.card == nullptr)
            continue;

        for (int k = 0; k < XDeviceIOCard::C_numCardIOTypes; ++k)
        {
            // Points that work both ways are charged to the inputs only.
            inputs += entry.card->customInputPoints[k] + (juce::int64) entry.card->customInputOutputPoints[k];
            outputs += entry.card->customOutputPoints[k];
        }
    }

    (direction == XIO_OUTPUT ? outputs : inputs) += (juce::int64) count - masterCard->XgetCount (kind, direction);
    // The master card's present count was replaced by the new one before this test: 100 inputs in
    // all, 8 of them of this kind, and a count of 20 test 112. Any direction but XIO_OUTPUT is
    // charged to the inputs.
    return ! XPointLimit::Xexceeds (inputs) && ! XPointLimit::Xexceeds (outputs);
}

// Tells whether the slot could take the choice, without changing any card. What cannot be judged
// (no device definition, a text not among the choices, a name without a board) passes as true;
// message is written only when the answer is false.
bool XCardConnectivityComponent::XvalidateCardSlotChange (int slotIndex, juce::String& newChoice, juce::String& message)
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return true;

    const int rate = XgetRateIndex();
    // The choice comes as the text on display. Its position among the descriptions picks the board
    // name at the same position in the names list.
    const int position = device->XgetSlotChoiceDescriptions (slotIndex, rate).indexOf (newChoice);
    const auto& names = device->XgetSlotChoiceNames (slotIndex, rate);

    // indexOf gives -1 for an unknown text; the upper test covers a names list shorter than the
    // descriptions.
    if (position < 0 || position >= names.size())
        return true;

    const auto* board = XIOBoardDefinition::XfindBoard (names[position]);

    if (board == nullptr)
        return true;

    const int slotCount = device->XgetIOCardMax();

    auto withinAnalogLimit = [&] (int limit, int direction, int limitRow)
    {
        // A limit of 0 means no limit. A board without analog points in this direction passes too,
        // even if the other cards are already at the limit, as it adds nothing.
        const int own = board->XgetIOCount (cardConfigurationCardGroup, XIOTYPE_SYSTEM_AUDIO, direction);

        if (limit == 0 || own < 1 || slotCount == 0)
            return true;

        // The slot's present card gives way to the new one, so it is not counted.
        juce::int64 sum = own;

        // Stops at the device's slot count or at the end of the slot array, whichever comes first.
        for (int j = 0; j < slotCount && j < C_numSlots; ++j)
            if (j != slotIndex && slotCard[j] != nullptr)
                sum += slotCard[j]->XgetCount (XCARD_IO_AUDIO, direction);

        // With a limit of 48, a new card of 8 and other cards of 40 just fit; other cards of 44
        // make 52 and are refused.
        if (sum <= limit)
            return true;

        message = XComponentPrompt::XmessageText (limitRow) + juce::String (limit) + XComponentPrompt::XmessageText (messageLimitEnd);
        return false;
    };

    // Inputs are tested first and the second test is skipped when they fail, so the message speaks
    // of inputs when both limits are passed.
    if (! withinAnalogLimit (device->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_ANALOG_IN), XIO_INPUT, messageAnalogInputsLimited)
        || ! withinAnalogLimit (device->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_ANALOG_OUT), XIO_OUTPUT, messageAnalogOutputsLimited))
        return false;

    // The card the slot would hold, made only to be counted.
    XDeviceIOCard candidate;
    // The definition goes in before XobjectInitialize, the same order as for the custom master
    // card.
    candidate.cardDefinition = board;
    candidate.XobjectInitialize();

    auto cards = xcurrentCards();
    // The entry points at the local candidate, so this set must not outlive the function.
    cards.entries[XCardSet::C_firstSlot + (size_t) slotIndex] = { &candidate, C_allPoints, slotIndex + 1 };
    bool inputsExceeded = false;

    if (! xfitsPointLimit (cards, inputsExceeded))
    {
        message = XPointLimit::XexceededMessage (inputsExceeded);
        return false;
    }

    return true;
}

//==============================================================================
void XCardConnectivityComponent::XloadIOCardConfigPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return;

    // Editable only when editing and dragAndDrop are both set and the component is not marked
    // nonEditable.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
    const int rate = XgetRateIndex();

    /** The display text of name among the choices, or fallback when it is not there. */
    auto shown = [] (const juce::StringArray& names, const juce::StringArray& texts, const juce::String& name,
                     const juce::String& fallback)
    {
        // A missing name gives position -1, which the range test turns into the fallback.
        const int position = names.indexOf (name);
        return juce::isPositiveAndBelow (position, texts.size()) ? texts[position] : fallback;
    };

    if (device->XisIOCardConfigurable())
    {
        for (int i = 0; i < C_numSlots && i < device->XgetIOCardMax(); ++i)
        {
            // Relies on the slot property IDs being consecutive: slot index 2 is KPROP_CARD_SLOT_1
            // + 2. XupdateIOCardConfigPropertyAttributes reverses this.
            const auto id = (KavrelPropertyID) (KPROP_CARD_SLOT_1 + i);
            const auto& texts = device->XgetSlotChoiceDescriptions (i, rate);
            list.XsetPropertyOptions (id, texts, device->XgetSlotChoiceValues (i, rate));
            // A slot whose stored name is not offered at this rate shows the first choice, or
            // nothing when there are no choices. The stored name itself is not changed.
            list.XaddPropertyData (id, readOnly, shown (device->XgetSlotChoiceNames (i, rate), texts, slotCardName[i],
                                                        texts.isEmpty() ? juce::String() : texts[0]));
        }
    }

    if (device->XisDanteOptionAvailable())
    {
        const auto& texts = device->XgetDanteChoiceDescriptions (rate);
        list.XsetPropertyOptions (KPROP_DANTE_OPTION_CARD, texts, device->XgetDanteChoiceValues (rate));
        // Unlike a slot, an unknown Dante name shows blank instead of the first choice.
        list.XaddPropertyData (KPROP_DANTE_OPTION_CARD, readOnly,
                               shown (device->XgetDanteChoiceNames (rate), texts, danteOptionName, {}));
    }

    auto addCount = [&] (const std::unique_ptr<XDeviceIOCard>& card, KavrelPropertyID id, juce::uint32 count)
    {
        const auto* board = card != nullptr ? card->cardDefinition : nullptr;

        // A board whose minimum and maximum are equal has a fixed count, so it gets no row.
        if (board == nullptr || board->XgetNumberOfPoints() == board->XgetMinNumberOfPoints())
            return;

        list.XsetPropertyOptions (id, board->XgetSelectablePointTexts(), board->XgetSelectablePointCounts());
        list.XaddPropertyData (id, readOnly, (int) count);
    };

    // Outside the test for the Dante choice, so a Dante card the user cannot exchange still offers
    // its count.
    addCount (danteCard, KPROP_NUM_OF_DANTE, danteNumPoints);

    if (device->XisNetworkGPIOAvailable())
    {
        addCount (networkLogicCard, KPROP_NUM_OF_NETWORK_LOGIC, networkLogicNumPoints);
        addCount (networkControlCard, KPROP_NUM_OF_NETWORK_VOLTAGE, networkControlNumPoints);
    }
}

// Applies one edit from the property sheet. True means that the edit was made and the parent
// marked modified; false means that it was refused, changed nothing, or belongs to a property not
// handled here.
bool XCardConnectivityComponent::XupdateIOCardConfigPropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (id >= KPROP_CARD_SLOT_1 && id <= KPROP_CARD_SLOT_24)
    {
        const auto* device = XgetDeviceDefinition();

        if (device == nullptr)
            return false;

        const int i = id - KPROP_CARD_SLOT_1;
        const int rate = XgetRateIndex();
        // Text to position to name, as in XvalidateCardSlotChange, but here a text that is not
        // among the choices is refused.
        const int position = device->XgetSlotChoiceDescriptions (i, rate).indexOf (value.toString());
        const auto& names = device->XgetSlotChoiceNames (i, rate);

        if (position < 0 || position >= names.size())
            return false;

        // A choice whose name has no board is valid and empties the slot.
        const auto* board = XIOBoardDefinition::XfindBoard (names[position]);
        auto card = board != nullptr ? xmakeCard (*board) : nullptr;

        auto cards = xcurrentCards();
        cards.entries[XCardSet::C_firstSlot + (size_t) i] = { card.get(), C_allPoints, i + 1 };
        bool inputsExceeded = false;

        // The limit is checked again here, so the edit does not depend on XvalidateCardSlotChange
        // having been called.
        if (! xfitsPointLimit (cards, inputsExceeded))
        {
            xshowPointLimitMessage (inputsExceeded);
            return false;
        }

        // From here on the edit takes effect, in the same order as in XupdateSlotFromCardID:
        // members, rebuild, action.
        slotCardName[i] = board != nullptr ? names[position] : juce::String();
        slotCard[i] = std::move (card);

        XreConstructIOPointsFromDefinition();
        xpostCardSlotChangedAction ((unsigned int) (i + 1), cardConfigurationModuleOf (board), board != nullptr ? board->XgetNumberOfPoints() : 0);
        XpropagateParentModifiedState (true);
        return true;
    }

    if (id == KPROP_DANTE_OPTION_CARD)
    {
        const auto* device = XgetDeviceDefinition();

        if (device == nullptr)
            return false;

        const int rate = XgetRateIndex();
        const int position = device->XgetDanteChoiceDescriptions (rate).indexOf (value.toString());
        const auto& names = device->XgetDanteChoiceNames (rate);

        if (position < 0 || position >= names.size())
            return false;

        // The last argument marks a user edit, so a refusal shows the point limit message.
        if (! xinstallDanteCard (XIOBoardDefinition::XfindBoard (names[position]), names[position], true))
            return false;

        XpropagateParentModifiedState (true);
        return true;
    }

    // The three count properties differ only in the stored count, the card and the entry of the
    // card set; once these are picked, they share the steps below.
    juce::uint32* field = nullptr;
    XDeviceIOCard* card = nullptr;
    size_t entry = 0;

    if (id == KPROP_NUM_OF_DANTE)
    {
        field = &danteNumPoints;
        card = danteCard.get();
        entry = XCardSet::C_dante;
    }
    else if (id == KPROP_NUM_OF_NETWORK_LOGIC)
    {
        field = &networkLogicNumPoints;
        card = networkLogicCard.get();
        entry = XCardSet::C_networkLogic;
    }
    else if (id == KPROP_NUM_OF_NETWORK_VOLTAGE)
    {
        field = &networkControlNumPoints;
        card = networkControlCard.get();
        entry = XCardSet::C_networkControl;
    }
    else
    {
        return false;
    }

    const auto count = (juce::uint32) (int) value;

    // An unchanged count ends here, without a rebuild or a modified mark.
    if (count == *field)
        return false;

    auto cards = xcurrentCards();
    // Only the requested count of the entry is replaced; its card stays. The clamped value is used
    // for the check.
    cards.entries[entry].requested = xclampToCard (count, card);
    bool inputsExceeded = false;

    if (! xfitsPointLimit (cards, inputsExceeded))
    {
        xshowPointLimitMessage (inputsExceeded);
        return false;
    }

    *field = count;

    // These post the stored count, so the field has to be set before they are called.
    if (id == KPROP_NUM_OF_DANTE)
        xupdateDanteCardConfig();
    else if (id == KPROP_NUM_OF_NETWORK_LOGIC)
        xupdateNetworkLogicConfig();
    else
        xupdateNetworkControlConfig();

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
void XCardConnectivityComponent::XsetCustomMasterCardConfig (const int* inputs, const int* inOuts, const int* outputs)
{
    const juce::String context ("XCardConnectivityComponent::XsetCustomMasterCardConfig: ");

    // Each array must hold C_numCardIOTypes counts, indexed by IO type. The arrays are checked
    // completely before a card is made, so a bad count leaves the present master card alone.
    if (inputs == nullptr || inOuts == nullptr || outputs == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, context + "Missing point counts");
        return;
    }

    for (int k = 0; k < XDeviceIOCard::C_numCardIOTypes; ++k)
    {
        if (inputs[k] < 0 || inOuts[k] < 0 || outputs[k] < 0)
        {
            XLogger::Xlog (XLOG_ERROR, context + "Negative point count for IO type " + juce::String (k));
            return;
        }
    }

    const auto* board = dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) C_customMasterCardID));

    if (board == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, context + "Cannot obtain custom master card definition");
        return;
    }

    // Made as the factory makes a card, without going through it: the board
    // is the one definition this card can have.
    auto card = std::make_unique<XDeviceIOCard>();
    // These fields are filled by hand because xmakeCard is not used. The definition has to be
    // there before XobjectInitialize, and the configurable test below comes after it.
    card->objectID = C_customMasterCardID;
    card->owner = this;
    card->cardDefinition = board;
    card->XobjectInitialize();
    card->guiObjectID = XOBJECT_ID_NONE;

    if (! card->XisConfigurable())
    {
        masterCard = std::move (card);
        XLogger::Xlog (XLOG_ERROR, "XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card.");
        XLogger::Xlog (XLOG_ERROR, context + "Error re-constructing IO points");
        return;
    }

    std::copy (inputs, inputs + XDeviceIOCard::C_numCardIOTypes, card->customInputPoints);
    std::copy (inOuts, inOuts + XDeviceIOCard::C_numCardIOTypes, card->customInputOutputPoints);
    std::copy (outputs, outputs + XDeviceIOCard::C_numCardIOTypes, card->customOutputPoints);
    // The totals are derived from the three arrays just written, so they are brought up to date
    // before the card is counted.
    card->XrecomputeTotals();

    auto cards = xcurrentCards();
    // Only the card pointer is exchanged; the rest of the master entry stays as xcurrentCards gave
    // it.
    cards.entries[XCardSet::C_master].card = card.get();
    bool inputsExceeded = false;

    if (! xfitsPointLimit (cards, inputsExceeded))
    {
        XLogger::Xlog (XLOG_ERROR, context + "The cards would give more than " + juce::String (C_maxPointsPerList)
                                       + (inputsExceeded ? " input" : " output") + " points, master card kept");
        // The new card is destroyed on return and the old master card, never touched, stays in
        // use.
        return;
    }

    masterCard = std::move (card);

    // A failed rebuild is only logged; the new master card stays installed.
    if (! XreConstructIOPointsFromDefinition())
        XLogger::Xlog (XLOG_ERROR, context + "Error re-constructing IO points");
}
