// The IO-card modules that stand for the cards in a main-family processor's
// slots: replacing a slot's card, placing the new modules in the column of
// their side, clearing slots and numbering the cards of each kind.

#include "XSchematicCards.h"
#include "XSchematicContainer.h"

#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XLogger.h>

#include <memory>

namespace
{
    // The replace, clear and numbering methods compare schematic.dspType with this value. For a
    // schematic of another type they log an error and leave the cards alone.
    constexpr int schematicCardsPelmorDSPType = 1;
    // This slot lies between the network slots but is filled by XreplaceCardModuleToSchematic, not
    // by the network method, which refuses to place a card in it. Clearing accepts it as part of
    // the range 31 to 34.
    constexpr unsigned int triggerActionSlot = 32;
    constexpr unsigned int networkAudioSlot = 31;
    constexpr unsigned int networkLogicSlot = 33;
    constexpr unsigned int networkControlSlot = 34;

    constexpr int inputColumnX = 10;
    // Counted back from the right edge: in a schematic 1000 wide, an empty output column starts at
    // x = 850.
    constexpr int outputColumnInset = 150;
    constexpr int columnTop = 40;
    constexpr int columnGap = 10;
    // Stands for "no input card seen yet". It is large so that the first real x replaces it in the
    // jmin of XColumnExtents::add.
    constexpr int noInputX = 99999999;

    /** The height a card takes in its column: its box, or the room its points need. */
    int occupiedBottom (const XDSPPhysicalIOCardComponent& card)
    {
        // With compY 40, compHeight 60 and 8 points, the points need 10 * 8 + 50 = 130, so the
        // bottom is 170. With compHeight 200 the box wins and the bottom is 240.
        return card.compY + juce::jmax (card.compHeight, 10 * card.pointsPerCard + 50);
    }

    /** Where the cards of each column already sit, gathered card by card. */
    struct XColumnExtents
    {
        int inputX = noInputX;
        // A negative bottom means the column has no card yet, which placeFor tests to fall back to
        // columnTop.
        int inputBottom = -1;
        int outputX = -1;
        int outputBottom = -1;

        void add (const XDSPPhysicalIOCardComponent& card)
        {
            const int bottom = occupiedBottom (card);

            if (card.inputCard)
            {
                // The input column follows its leftmost card and the output column its rightmost
                // one. A card dragged towards the middle therefore does not shift the column:
                // inputs at x 10 and 60 put the next one at 10.
                inputX = juce::jmin (inputX, card.compX);
                inputBottom = juce::jmax (inputBottom, bottom);
            }
            else
            {
                outputX = juce::jmax (outputX, card.compX);
                outputBottom = juce::jmax (outputBottom, bottom);
            }
        }

        juce::Point<int> placeFor (bool input, int schematicWidth) const
        {
            // A new card goes below the lowest card of its side: a lowest bottom of 170 gives y =
            // 180. With no card on that side the column starts at y = 40, at its default x. The
            // existing cards are not moved, and gaps between them are not filled.
            if (input)
                return { inputX == noInputX ? inputColumnX : inputX,
                         inputBottom < 0 ? columnTop : inputBottom + columnGap };

            return { outputX < 0 ? schematicWidth - outputColumnInset : outputX,
                     outputBottom < 0 ? columnTop : outputBottom + columnGap };
        }
    };

    /** The output companion a network input card comes with; 0 for none. */
    KavrelObjectID networkCompanionOf (KavrelObjectID id)
    {
        // Only network inputs are listed. The serial input's companion is handled in
        // XreplaceCardModuleToSchematic, and an output ID gives 0, so placing an output never
        // brings a further card.
        switch (id)
        {
            case 65509: return 65508;
            case 65511: return 65510;
            case 65525: return 65524;
            default:    return 0;
        }
    }

    constexpr KavrelObjectID serialInputCardID = 65507;
    constexpr KavrelObjectID serialOutputCardID = 65506;

    /** A companion is made as its class, not through the factory, as the
        device always brings one with its input card. */
    std::unique_ptr<XDSPPhysicalIOCardComponent> makeCompanion (KavrelObjectID id)
    {
        // Must have a case for each ID that networkCompanionOf can return. For an ID without one,
        // placeCompanion places nothing and logs nothing.
        switch (id)
        {
            case serialOutputCardID:    return std::make_unique<XDSPSerialPhysicalIOCardComponent>();
            case 65508:                 return std::make_unique<XDSPNetworkControlPhysicalIOCardComponent>();
            case 65510:                 return std::make_unique<XDSPNetworkLogicPhysicalIOCardComponent>();
            case 65524:                 return std::make_unique<XDSPNetworkPhysicalIOCardComponent>();
            default:                    return {};
        }
    }

    juce::Array<XDSPPhysicalIOCardComponent*> cardsOf (const XSchematicContainer& schematic)
    {
        // Gives a separate list of the card pointers, in child order, so callers can remove
        // children while they walk it. The schematic keeps ownership, and a pointer must not be
        // used once its card has been removed.
        juce::Array<XDSPPhysicalIOCardComponent*> cards;

        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
                cards.add (card);

        return cards;
    }

    /** Makes the card module of objectID through the factory, owned by the
        schematic but not yet its child; null, logged, when none can be made. */
    std::unique_ptr<XDSPPhysicalIOCardComponent> makeCardModule (XSchematicContainer& schematic, KavrelObjectID id,
                                                                 const char* operation)
    {
        // The guard owns whatever the factory returns, so an object that is not a card module is
        // deleted on the way out.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));

        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get()))
        {
            // Ownership moves to the typed pointer only after the cast has succeeded, so the
            // object has one owner on either path.
            object.release();
            return std::unique_ptr<XDSPPhysicalIOCardComponent> (card);
        }

        XLogger::Xlog (XLOG_ERROR, juce::String ("XSchematicContainer::") + operation
                                       + ": Cannot create card module of object ID " + juce::String (id));
        return {};
    }

    /** Slots the card, puts it at place, points it at the system modules and adds it. */
    void placeCardModule (XSchematicContainer& schematic, std::unique_ptr<XDSPPhysicalIOCardComponent> card,
                          unsigned int slot, int points, juce::Point<int> place)
    {
        // The slot, position and system modules are all set before XaddChild, so the card is
        // complete when the schematic receives it.
        card->XsetCardSlotNumber (slot, points);
        card->compX = place.x;
        card->compY = place.y;
        // These are plain pointers to modules the schematic's own smart pointers hold. The card
        // does not own them.
        card->hardwareModule = schematic.hardwareModule.get();
        card->systemModule = schematic.systemModule.get();
        card->cpuModule = schematic.cpuModule.get();
        // From here the schematic owns the card. Callers have moved their pointer in and must not
        // use it afterwards.
        schematic.XaddChild (card.release());
    }

    /** The companion of id as the factory would make it, placed in the output column. */
    void placeCompanion (XSchematicContainer& schematic, KavrelObjectID id, unsigned int slot, int points,
                         juce::Point<int> place)
    {
        auto companion = makeCompanion (id);

        if (companion == nullptr)
            return;

        // Does by hand what makeCardModule leaves to the factory. The ID and owner are in place
        // before XobjectInitialize runs, and guiObjectID is set after it, so no value the
        // initialization stores there can replace this one.
        companion->objectID = id;
        companion->owner = &schematic;
        companion->XobjectInitialize();
        companion->guiObjectID = XSchematicContainer::C_cardEditorObjectID;
        placeCardModule (schematic, std::move (companion), slot, points, place);
    }
}

//==============================================================================
XSchematicCards::XSchematicCards (XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

//==============================================================================
void XSchematicCards::XreplaceCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points)
{
    // Having no card means emptying the slot. The remaining cards are renumbered only if something
    // was removed, and the schematic type and slot range are checked by the clearing method.
    if (cardID == XSchematicContainer::C_noCardObjectID)
    {
        if (xclearCardModuleFromSchematic (slot))
            xreOrderCardModulesInSchematic();

        return;
    }

    if (schematic.dspType != schematicCardsPelmorDSPType)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Pelmor system. Abort!");
        return;
    }

    // Slot 0 is no card slot: its buffers would wrap into the last card's.
    if (slot == 0 || (slot > XDSPPhysicalIOCardComponent::C_lastOptionSlot && slot != triggerActionSlot))
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot "
                                       + juce::String (slot));
        return;
    }

    // Made before the slot is cleared, so a kind the factory refuses leaves
    // the slot's cards as they were.
    auto card = makeCardModule (schematic, cardID, "XreplaceCardModuleToSchematic");

    if (card == nullptr)
        return;

    XColumnExtents extents;
    const XDSPPhysicalIOCardComponent* predecessor = nullptr;

    // Looks for the module the new card replaces: same slot and same side. Otherwise the loop runs
    // to the end and the extents hold all cards, including one of the other side in this slot that
    // is about to be cleared.
    for (auto* existing : cardsOf (schematic))
    {
        if (existing->slot == slot && existing->inputCard == card->inputCard)
        {
            predecessor = existing;
            break;
        }

        extents.add (*existing);
    }

    // A replaced card hands its position to the new one, so changing the kind of card leaves the
    // layout alone. The coordinates are copied because the clearing below removes the predecessor
    // from the schematic.
    const auto place = predecessor != nullptr ? juce::Point<int> (predecessor->compX, predecessor->compY)
                                              : extents.placeFor (card->inputCard, schematic.containerWidth);
    // Takes out the cards of both sides, so an old serial output goes together with its input. An
    // empty slot is no error here, hence the result is not needed.
    xclearCardModuleFromSchematic (slot);

    // Both places come from the schematic as it was: adding the first card
    // may resize it.
    const auto companionPlace = extents.placeFor (false, schematic.containerWidth);
    const bool serialInput = cardID == serialInputCardID;
    placeCardModule (schematic, std::move (card), slot, points, place);

    if (serialInput)
        placeCompanion (schematic, serialOutputCardID, slot, points, companionPlace);

    // Runs once the slot has its final cards, since one new card can shift the numbers of the same
    // kind in later slots.
    xreOrderCardModulesInSchematic();
}

void XSchematicCards::XreplaceNetworkCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points)
{
    if (cardID == XSchematicContainer::C_noCardObjectID)
    {
        if (xclearCardModuleFromSchematic (slot))
            xreOrderCardModulesInSchematic();

        return;
    }

    if (schematic.dspType != schematicCardsPelmorDSPType)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Pelmor system. Abort!");
        return;
    }

    // Option slots and slot 32 are refused here, as a card placed by this method belongs in slot
    // 31, 33 or 34.
    if (slot != networkAudioSlot && slot != networkLogicSlot && slot != networkControlSlot)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots"
                                       + juce::String (slot));
        return;
    }

    XColumnExtents extents;
    XDSPPhysicalIOCardComponent* slotInput = nullptr;
    XDSPPhysicalIOCardComponent* slotOutput = nullptr;

    for (auto* existing : cardsOf (schematic))
    {
        // Only cards of other slots count towards the extents. They are used only when this slot
        // turns out to be empty, so they are then complete.
        if (existing->slot != slot)
        {
            extents.add (*existing);
            continue;
        }

        // A reference to the pointer of the card's side, so the assignment below fills slotInput
        // or slotOutput. The first card found on each side is kept.
        auto*& side = existing->inputCard ? slotInput : slotOutput;

        if (side == nullptr)
            side = existing;

        // Stopping early leaves the extents incomplete, which does no harm: with a card found, the
        // method updates it and returns without placing anything.
        if (slotInput != nullptr && slotOutput != nullptr)
            break;
    }

    // A network slot keeps its modules (and so their wiring); only the number
    // of channels the network carries changes.
    if (slotInput != nullptr || slotOutput != nullptr)
    {
        // Either side may be missing, so null is skipped. cardID plays no part on this path.
        for (auto* existing : { slotInput, slotOutput })
        {
            if (existing == nullptr)
                continue;

            // The new count is stored before the points are rebuilt, and listeners are told only
            // after that.
            existing->numInGroups = points;
            existing->XreConstructIOPointsFromDefinition();
            existing->sendChangeMessage();
        }

        xreOrderCardModulesInSchematic();
        return;
    }

    auto card = makeCardModule (schematic, cardID, "XreplaceNetworkCardModuleToSchematic");

    if (card == nullptr)
        return;

    // Both places are worked out before the first card is added, because adding it may change
    // containerWidth. They cannot collide when the card is an input, as its companion goes to the
    // output column.
    const auto place = extents.placeFor (card->inputCard, schematic.containerWidth);
    const auto companionPlace = extents.placeFor (false, schematic.containerWidth);
    placeCardModule (schematic, std::move (card), slot, points, place);

    if (const auto companion = networkCompanionOf (cardID); companion != 0)
        placeCompanion (schematic, companion, slot, points, companionPlace);

    xreOrderCardModulesInSchematic();
}

//==============================================================================
bool XSchematicCards::xclearCardModuleFromSchematic (unsigned int slot)
{
    // This check also serves the replace methods, which call here for an empty card ID before they
    // test the type themselves.
    if (schematic.dspType != schematicCardsPelmorDSPType)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Pelmor system. Abort!");
        return false;
    }

    // Slot 0 is accepted so that cards an old file left there can go.
    if (slot > XDSPPhysicalIOCardComponent::C_lastOptionSlot && (slot < networkAudioSlot || slot > networkControlSlot))
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot "
                                       + juce::String (slot));
        return false;
    }

    juce::Array<XDSPPhysicalIOCardComponent*> leaving;

    // The cards to remove are gathered first. An input card and its companion share the slot, so
    // both are found.
    for (auto* card : cardsOf (schematic))
        if (card->slot == slot)
            leaving.add (card);

    for (auto* card : leaving)
    {
        // The card is reset and unwired while it is still a child of the schematic. It is not
        // touched again after XremoveChild.
        card->XresetSystemModuleParameters();
        card->XdisconnectComponent();
        schematic.XremoveChild (card);
    }

    // False means that nothing changed, whether the slot was empty or refused, so callers can skip
    // the renumbering.
    return ! leaving.isEmpty();
}

void XSchematicCards::xreOrderCardModulesInSchematic()
{
    if (schematic.dspType != schematicCardsPelmorDSPType)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type");
        return;
    }

    const auto cards = cardsOf (schematic);
    // Each kind counts its inputs and outputs separately from 0, and the numbers are assigned
    // afresh on each call.
    int audio[2] {}, logic[2] {}, control[2] {};     // [output, input]

    const auto next = [] (int* counters, bool input) { return counters[input ? 1 : 0]++; };

    // The outer loop goes by slot because children may be in any order. Audio inputs in slots 5
    // and 2 get typeOrder 1 and 0, however they were added.
    for (unsigned int slot = 1; slot <= XDSPPhysicalIOCardComponent::C_lastOptionSlot; ++slot)
    {
        for (auto* card : cards)
        {
            if (card->slot != slot)
                continue;

            // The first matching class decides, so the order of these tests matters for a card
            // that fits more than one. A card that fits none, such as a kind not listed here,
            // keeps its typeOrder.
            if (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card) != nullptr)
                card->typeOrder = next (audio, card->inputCard);
            else if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (card) != nullptr)
                card->typeOrder = 0;
            else if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (card) != nullptr)
                card->typeOrder = next (logic, card->inputCard);
            else if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (card) != nullptr)
                card->typeOrder = next (control, card->inputCard);
            else if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (card) != nullptr)
                card->typeOrder = next (logic, false);     // relay and logic outputs share the device's numbering
        }
    }
}

bool XSchematicCards::XclearAllCardModuleFromSchematic()
{
    bool cleared = false;

    for (unsigned int slot = 1; slot <= XDSPPhysicalIOCardComponent::C_lastOptionSlot; ++slot)
        cleared = xclearCardModuleFromSchematic (slot);

    // These slots are named one by one, and xclearCardModuleFromSchematic accepts each of them
    // beside the option slots.
    for (auto slot : { networkAudioSlot, networkLogicSlot, networkControlSlot, triggerActionSlot })
        cleared = xclearCardModuleFromSchematic (slot);

    return cleared;
}
