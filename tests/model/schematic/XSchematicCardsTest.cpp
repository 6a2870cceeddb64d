/*
 * Exercises the placing, pairing, numbering and removal of I/O card components in a schematic,
 * checking child components, positions and log text after each call. Each test builds its own
 * schematic, through pelmorSchematic() for the supported type or XmakeSchematic (0) for a refused
 * one, then drives it through the replace, network replace and clear calls. cardsIn() and cardAt()
 * look the resulting cards up by slot and side, so the tests hold borrowed pointers into the
 * schematic and often edit a card's fields directly to set up the next call. The order of calls
 * within a test matters, because later expectations build on the cards left by earlier steps.
 */
#include "XSchematicTestSupport.h"

#include <base/core/XLogRepeatLimiter.h>

#include <model/dsp/XDSPPhysicalIOCardComponent.h>

namespace
{
    // An ...In and an ...Out name mark the two sides of one kind. For the serial, Dante and
    // network logic kinds the tests pass just the input ID and expect the output card to appear
    // with it.
    constexpr KavrelObjectID analogIn = 65527, analogOut = 65526, usbIn = 65513, aesOut = 65514;
    constexpr KavrelObjectID logicIn = 65523, logicOut = 65522, relayOut = 65505, controlIn = 65521;
    constexpr KavrelObjectID serialIn = 65507, serialOut = 65506;
    constexpr KavrelObjectID danteIn = 65525, danteOut = 65524, networkLogicIn = 65511, networkLogicOut = 65510;
    constexpr KavrelObjectID triggerOut = 65520;
    // Passed in place of a card ID, this asks the replace calls to empty the slot.
    constexpr KavrelObjectID noCard = XSchematicContainer::C_noCardObjectID;

    // Returns the cards of a slot in child order, both sides together. The pointers are borrowed
    // from the schematic, and the vector is a snapshot that later replace or clear calls do not
    // update.
    std::vector<XDSPPhysicalIOCardComponent*> cardsIn (XSchematicContainer& schematic, unsigned int slot)
    {
        std::vector<XDSPPhysicalIOCardComponent*> cards;

        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->slot == slot)
                cards.push_back (card);

        return cards;
    }

    /** The one card of slot on a side; fails the test when there is not exactly one. */
    XDSPPhysicalIOCardComponent* cardAt (XSchematicContainer& schematic, unsigned int slot, bool input)
    {
        // Stays null when the slot has no card on that side, which is why callers assert on the
        // result before using it. With several matches the last one in child order is returned.
        XDSPPhysicalIOCardComponent* found = nullptr;
        int count = 0;

        for (auto* card : cardsIn (schematic, slot))
        {
            if (card->inputCard == input)
            {
                found = card;
                ++count;
            }
        }

        // EXPECT rather than ASSERT, since a Google Test ASSERT needs a function returning void.
        // The test therefore carries on after a wrong count.
        EXPECT_EQ (count, 1) << "slot " << slot << (input ? " input" : " output");
        return found;
    }

    // A null card gives (-1, -1), so a missing card shows up as a failed position comparison
    // instead of a null dereference.
    juce::Point<int> placeOf (const XDSPPhysicalIOCardComponent* card)
    {
        return card != nullptr ? juce::Point<int> (card->compX, card->compY) : juce::Point<int> (-1, -1);
    }

    /** A Pelmor schematic with its system modules, as a device builds it. */
    std::unique_ptr<XSchematicContainer> pelmorSchematic()
    {
        auto schematic = XmakeSchematic (1);

        const auto make = [&] (KavrelObjectID id)
        {
            // The factory hands back a base pointer, held here so that the object is freed if the
            // cast below fails.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
            auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
            EXPECT_NE (module, nullptr) << id;

            // Ownership moves to the returned pointer only when the cast worked. Releasing without
            // this check would leak an object of the wrong type, and not releasing at all would
            // delete the module twice.
            if (module != nullptr)
                object.release();

            return std::unique_ptr<XDSPCompilableComponent> (module);
        };

        // The three modules go into members of the schematic, not into its child list, so the
        // child counts in the tests are counts of cards alone. New cards are expected to point at
        // these same modules.
        schematic->hardwareModule = make (65519);
        schematic->systemModule = make (65518);
        schematic->cpuModule = make (65517);
        return schematic;
    }
}

//==============================================================================
TEST (XSchematicCards, TheFirstCardOfEachColumnGoesToItsTop)
{
    // Declared before the schematic, so it is destroyed after it. The other tests keep the same
    // order.
    XSchematicScope scope;

    for (bool input : { true, false })
    {
        auto schematic = pelmorSchematic();
        // Read before the card is added, so the expected output column at width - 150 comes from
        // the schematic's original width.
        const int width = schematic->containerWidth;
        schematic->XreplaceCardModuleToSchematic (input ? analogIn : analogOut, 3, 8);

        auto* card = cardAt (*schematic, 3, input);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (placeOf (card), input ? juce::Point<int> (10, 40) : juce::Point<int> (width - 150, 40));
        EXPECT_EQ (card->slot, 3u);
        EXPECT_EQ (card->pointsPerCard, 8);
        EXPECT_EQ (card->numInGroups, 8);
        EXPECT_EQ (card->objectID, input ? analogIn : analogOut);
        EXPECT_EQ (card->compName, "Analog Audio Card S3");
        EXPECT_EQ (card->owner, schematic.get());
        EXPECT_EQ (card->hardwareModule, schematic->hardwareModule.get());
        EXPECT_EQ (card->systemModule, schematic->systemModule.get());
        EXPECT_EQ (card->cpuModule, schematic->cpuModule.get());
        EXPECT_EQ (schematic->children.size(), 1);
    }
}

TEST (XSchematicCards, ANewCardGoesTenBelowTheLowestOfItsColumn)
{
    XSchematicScope scope;

    // The expected y is the first card's y of 40, plus the larger of its height and the room for
    // its points, plus a gap of 10. The room fits 50 + 10 per point: 8 points need 130, giving 40
    // + 130 + 10 = 180, while a box of 200 gives 250.
    struct Case { int height; int points; int x; int expectedY; };
    const Case cases[] = {
        { 100, 8, 10, 180 },    // the points need 130, more than the box
        { 200, 8, 10, 250 },    // the box is taller
        { 100, 8, 30, 180 },    // the column keeps the smallest x of its cards
        { 10, 0, 10, 100 },     // an empty card still takes 50
    };

    for (const auto& c : cases)
    {
        auto schematic = pelmorSchematic();
        schematic->XreplaceCardModuleToSchematic (analogIn, 1, 8);
        auto* first = cardAt (*schematic, 1, true);
        ASSERT_NE (first, nullptr);
        // The card is edited in place after creation, so each case controls exactly what the next
        // placement has to measure.
        first->compX = c.x;
        first->compY = 40;
        first->compHeight = c.height;
        first->pointsPerCard = c.points;

        // An output card in the other column does not move the input column.
        schematic->XreplaceCardModuleToSchematic (aesOut, 2, 16);
        // This is the call under test. Had the 16 point output card of slot 2 been counted, the y
        // would no longer match the input column's own sum.
        schematic->XreplaceCardModuleToSchematic (usbIn, 5, 2);
        EXPECT_EQ (placeOf (cardAt (*schematic, 5, true)), juce::Point<int> (c.x, c.expectedY)) << c.height << " " << c.points;
    }
}

TEST (XSchematicCards, ASerialCardTakesItsPredecessorsPlaceAndBringsItsCompanion)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();
    schematic->XreplaceCardModuleToSchematic (analogOut, 1, 8);
    auto* output = cardAt (*schematic, 1, false);
    ASSERT_NE (output, nullptr);
    const int outputX = output->compX;
    // 130 is the room for the 8 points of the card in slot 1, used when its box is shorter than
    // that.
    const int outputBottom = output->compY + juce::jmax (output->compHeight, 130);

    schematic->XreplaceCardModuleToSchematic (serialIn, 3, 4);
    auto* oldInput = cardAt (*schematic, 3, true);
    auto* oldOutput = cardAt (*schematic, 3, false);
    ASSERT_NE (oldInput, nullptr);
    ASSERT_NE (oldOutput, nullptr);
    EXPECT_EQ (oldOutput->objectID, serialOut);
    EXPECT_EQ (placeOf (oldOutput), juce::Point<int> (outputX, outputBottom + 10));
    // Both serial cards are moved away from where stacking would put them. The second replace then
    // shows which card inherits its predecessor's place (y 300) and which is stacked anew (not y
    // 900).
    oldInput->compY = 300;
    oldOutput->compY = 900;

    schematic->XreplaceCardModuleToSchematic (serialIn, 3, 4);

    auto* newInput = cardAt (*schematic, 3, true);
    auto* newOutput = cardAt (*schematic, 3, false);
    ASSERT_NE (newInput, nullptr);
    ASSERT_NE (newOutput, nullptr);
    // The old cards are still alive, so a new card cannot reuse their addresses and unequal
    // pointers do prove that new objects were made.
    EXPECT_NE (newInput, oldInput);       // the removed ones wait in the undo buffer
    EXPECT_NE (newOutput, oldOutput);
    // Slot 1's output card plus the new serial pair; the old pair has left the child list.
    EXPECT_EQ (schematic->children.size(), 3);
    EXPECT_EQ (placeOf (newInput), juce::Point<int> (10, 300));

    // The scan ended at the old input (before the old output in child
    // order), so the companion stacks under slot 1's card only.
    EXPECT_EQ (placeOf (newOutput), juce::Point<int> (outputX, outputBottom + 10));
    EXPECT_EQ (newOutput->objectID, serialOut);
    EXPECT_NE (newOutput->definition, nullptr);
    EXPECT_EQ (newOutput->guiObjectID, XSchematicContainer::C_cardEditorObjectID);
    EXPECT_EQ (newOutput->owner, schematic.get());
    EXPECT_EQ (newOutput->pointsPerCard, 4);
    EXPECT_EQ (newOutput->cpuModule, schematic->cpuModule.get());
    // The companion must be of the serial class itself, not just a general card that carries the
    // serial output ID.
    EXPECT_EQ (dynamic_cast<XDSPSerialPhysicalIOCardComponent*> (newOutput) != nullptr, true);
}

TEST (XSchematicCards, ANetworkSlotIsOnlyResizedOnceItHoldsItsCards)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();
    const int width = schematic->containerWidth;

    // One call with the input ID fills both sides of the slot, each at the top of its own column.
    schematic->XreplaceNetworkCardModuleToSchematic (danteIn, 31, 16);
    auto* input = cardAt (*schematic, 31, true);
    auto* output = cardAt (*schematic, 31, false);
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (placeOf (input), juce::Point<int> (10, 40));
    EXPECT_EQ (placeOf (output), juce::Point<int> (width - 150, 40));
    EXPECT_EQ (output->objectID, danteOut);
    EXPECT_EQ (output->numInGroups, 16);

    // Moved off the default y of 40, so that a card that was rebuilt or placed again during the
    // resize would be noticed.
    input->compY = 70;
    schematic->XreplaceNetworkCardModuleToSchematic (danteIn, 31, 32);

    // The same pointers as before: the second call changes numInGroups from 16 to 32 on the
    // existing cards, while pointsPerCard keeps its first value of 16.
    EXPECT_EQ (cardAt (*schematic, 31, true), input);
    EXPECT_EQ (cardAt (*schematic, 31, false), output);
    EXPECT_EQ (input->numInGroups, 32);
    EXPECT_EQ (output->numInGroups, 32);
    EXPECT_EQ (input->pointsPerCard, 16);
    EXPECT_EQ (placeOf (input), juce::Point<int> (10, 70));
    EXPECT_EQ (schematic->children.size(), 2);

    // Another network kind in its own slot stacks under the Dante cards.
    schematic->XreplaceNetworkCardModuleToSchematic (networkLogicIn, 33, 8);
    EXPECT_EQ (cardAt (*schematic, 33, false)->objectID, networkLogicOut);
    // 210 is the room for 16 points, 50 + 16 * 10, so stacking follows pointsPerCard and not the
    // 32 in numInGroups. With a box no taller than 210 the new card lands at y 70 + 210 + 10 =
    // 290.
    EXPECT_EQ (placeOf (cardAt (*schematic, 33, true)).y, 70 + juce::jmax (input->compHeight, 210) + 10);

    // Only "no card" empties a network slot.
    schematic->XreplaceNetworkCardModuleToSchematic (noCard, 31, 0);
    EXPECT_TRUE (cardsIn (*schematic, 31).empty());
    // The two children left are the pair in slot 33.
    EXPECT_EQ (schematic->children.size(), 2);
}

TEST (XSchematicCards, SlotsOutsideTheirRangeAreRefused)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();
    schematic->XreplaceCardModuleToSchematic (analogIn, 1, 8);

    // Each operation has its own range. Slot 31 is refused for an ordinary card but taken by the
    // network call, and slot 32 is the other way round. The texts must match the logged lines to
    // the letter, including the missing space before the network slot number.
    struct Case { const char* operation; unsigned int slot; const char* text; };
    const Case cases[] = {
        { "replace", 0,  "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 0" },
        { "replace", 25, "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 25" },
        { "replace", 30, "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 30" },
        { "replace", 31, "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 31" },
        { "network", 32, "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots32" },
        { "network", 1,  "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots1" },
        { "clear",   25, "XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot 25" },
        { "clear",   30, "XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot 30" },
        { "clear",   35, "XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot 35" },
    };

    for (const auto& c : cases)
    {
        // A fresh capture for each case, so a message logged by an earlier case cannot satisfy
        // this one.
        XLogCapture log;
        const juce::String operation (c.operation);

        if (operation == "replace")
            schematic->XreplaceCardModuleToSchematic (analogOut, c.slot, 8);
        else if (operation == "network")
            schematic->XreplaceNetworkCardModuleToSchematic (danteIn, c.slot, 8);
        else
            EXPECT_FALSE (schematic->xclearCardModuleFromSchematic (c.slot));

        EXPECT_TRUE (log.contains (c.text)) << c.text << "\n" << log.text();
        // The one child is the analog card in slot 1. The count shows that a refused call neither
        // adds a card nor removes that one, even when the network call names slot 1 itself.
        EXPECT_EQ (schematic->children.size(), 1) << c.text;
    }

    // The trigger-action card has slot 32.
    schematic->XreplaceCardModuleToSchematic (triggerOut, 32, 8);
    EXPECT_NE (cardAt (*schematic, 32, false), nullptr);
}

TEST (XSchematicCards, SlotZeroOfAnOldFileCanStillBeCleared)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();
    // Loading is the way to get a card into slot 0, because the replace call refuses that slot.
    // 65527 is the ID held in analogIn.
    auto element = juce::parseXML ("<SCHEMATIC DSP_TYPE=\"1\"><COMPONENT DEF_ID=\"65527\" Slot=\"0\" PointsPerCard=\"8\" NUM_IN=\"8\"/></SCHEMATIC>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));
    ASSERT_EQ (cardsIn (*schematic, 0).size(), 1u);

    EXPECT_TRUE (schematic->xclearCardModuleFromSchematic (0));
    EXPECT_TRUE (schematic->children.isEmpty());
    // The slot is now empty, and false reports that nothing was removed.
    EXPECT_FALSE (schematic->xclearCardModuleFromSchematic (0));
}

TEST (XSchematicCards, AKindTheFactoryRefusesLeavesTheSlotAlone)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();
    // A serial card fills both sides, so the test covers the companion as well as the input.
    schematic->XreplaceCardModuleToSchematic (serialIn, 4, 4);
    const auto before = cardsIn (*schematic, 4);
    ASSERT_EQ (before.size(), 2u);

    for (KavrelObjectID refused : { 65535, 7 })      // an unknown id; a DSP module that is no card
    {
        XLogCapture log;
        schematic->XreplaceCardModuleToSchematic (refused, 4, 4);
        EXPECT_TRUE (log.contains ("XSchematicContainer::XreplaceCardModuleToSchematic: Cannot create card module of object ID "
                                   + juce::String (refused))) << log.text();
        // Compares pointers and their order, so the very same two cards must still be there.
        // Clearing the slot before knowing that the new card could be created would break this.
        EXPECT_EQ (cardsIn (*schematic, 4), before);
        EXPECT_EQ (schematic->children.size(), 2);
    }
}

TEST (XSchematicCards, OtherFamiliesAreRefused)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (0);

    {
        // The block ends this capture before the second one starts below.
        XLogCapture log;
        schematic->XreplaceCardModuleToSchematic (analogIn, 1, 8);
        schematic->XreplaceNetworkCardModuleToSchematic (danteIn, 31, 8);
        schematic->XreplaceCardModuleToSchematic (noCard, 1, 8);
        schematic->xreOrderCardModulesInSchematic();

        EXPECT_TRUE (log.contains ("XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Pelmor system. Abort!"));
        EXPECT_TRUE (log.contains ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Pelmor system. Abort!"));
        // Nothing here calls xclearCardModuleFromSchematic directly. Its message has to come
        // through the calls above, where passing noCard asks for a removal.
        EXPECT_TRUE (log.contains ("XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Pelmor system. Abort!"));
        EXPECT_TRUE (log.contains ("XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type"));
        EXPECT_TRUE (schematic->children.isEmpty());
    }

    XLogCapture log;

    // One line per slot, however alike they read.
    XLogRepeatLimiter::C_enabled = false;
    // The flag is static and outlives the test, so a destructor turns limiting back on however the
    // test is left. With limiting on, similar lines could be held back and the count below would
    // fall short.
    struct XLimitAgain { ~XLimitAgain() { XLogRepeatLimiter::C_enabled = true; } } limitAgain;

    EXPECT_FALSE (schematic->XclearAllCardModuleFromSchematic());
    int refusals = 0;

    for (const auto& line : juce::StringArray::fromLines (log.text()))
        refusals += line.contains ("xclearCardModuleFromSchematic: Not supported") ? 1 : 0;

    // Counts the slots visited, not cards, as this schematic is empty.
    EXPECT_EQ (refusals, 28);
}

TEST (XSchematicCards, CardsAreNumberedWithinTheirKindInSlotOrder)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();

    // Cards are added out of slot order, so numbering by order of creation would give different
    // results from numbering by slot.
    schematic->XreplaceCardModuleToSchematic (analogIn, 5, 8);
    schematic->XreplaceCardModuleToSchematic (usbIn, 2, 2);
    schematic->XreplaceCardModuleToSchematic (analogIn, 9, 8);
    schematic->XreplaceCardModuleToSchematic (relayOut, 4, 4);
    schematic->XreplaceCardModuleToSchematic (logicOut, 1, 8);
    schematic->XreplaceCardModuleToSchematic (logicIn, 7, 8);
    schematic->XreplaceCardModuleToSchematic (controlIn, 8, 8);
    schematic->XreplaceCardModuleToSchematic (analogOut, 6, 8);
    schematic->XreplaceCardModuleToSchematic (triggerOut, 32, 8);
    schematic->XreplaceNetworkCardModuleToSchematic (danteIn, 31, 16);

    struct Case { unsigned int slot; bool input; int typeOrder; };
    // Analog and USB inputs share one numbering: slot 2 gets 0, slot 5 gets 1 and slot 9 gets 2,
    // though slot 5 was filled first. The control input in slot 8 gets 0 despite the logic input
    // in slot 7, so those two kinds count separately.
    const Case cases[] = {
        { 2, true, 0 }, { 5, true, 1 }, { 9, true, 2 },     // audio inputs in slot order
        { 6, false, 0 },                                    // audio outputs count apart
        { 1, false, 0 }, { 4, false, 1 },                   // logic and relay outputs share a numbering
        { 7, true, 0 },                                     // logic inputs count apart
        { 8, true, 0 },
    };

    for (const auto& c : cases)
    {
        auto* card = cardAt (*schematic, c.slot, c.input);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->typeOrder, c.typeOrder) << c.slot << (c.input ? " in" : " out");
    }

    // "No card" for an empty slot changes nothing, not even the numbering.
    auto* relay = cardAt (*schematic, 4, false);
    ASSERT_NE (relay, nullptr);
    // A marker value that numbering would not give here. Any renumbering would put it back to 1,
    // so finding 9 afterwards shows that none took place.
    relay->typeOrder = 9;
    const int count = schematic->children.size();
    schematic->XreplaceCardModuleToSchematic (noCard, 11, 0);
    EXPECT_EQ (schematic->children.size(), count);
    EXPECT_EQ (relay->typeOrder, 9);

    // Removing slots 1 and 2 renumbers the rest.
    schematic->XreplaceCardModuleToSchematic (noCard, 1, 0);
    schematic->XreplaceCardModuleToSchematic (noCard, 2, 0);
    EXPECT_TRUE (cardsIn (*schematic, 2).empty());
    // The relay card moves from 1 to 0 because the logic output before it is gone, which also
    // shows that a real removal overwrites the marker.
    EXPECT_EQ (relay->typeOrder, 0);
    // Without the USB card in slot 2, the analog inputs in slots 5 and 9 move down from 1 and 2 to
    // 0 and 1.
    EXPECT_EQ (cardAt (*schematic, 5, true)->typeOrder, 0);
    EXPECT_EQ (cardAt (*schematic, 9, true)->typeOrder, 1);
}

TEST (XSchematicCards, ClearingAllTakesEverySlotButZero)
{
    XSchematicScope scope;
    auto schematic = pelmorSchematic();
    schematic->XreplaceCardModuleToSchematic (analogIn, 1, 8);
    // 24 is the highest slot in the ordinary run, as 25 is refused.
    schematic->XreplaceCardModuleToSchematic (analogIn, 24, 8);
    schematic->XreplaceNetworkCardModuleToSchematic (danteIn, 31, 8);
    schematic->XreplaceCardModuleToSchematic (triggerOut, 32, 8);
    // Loaded after the other cards are in place, to give slot 0 a card that clearing all has to
    // leave behind.
    auto element = juce::parseXML ("<SCHEMATIC DSP_TYPE=\"1\"><COMPONENT DEF_ID=\"65527\" Slot=\"0\" PointsPerCard=\"8\" NUM_IN=\"8\"/></SCHEMATIC>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));

    EXPECT_TRUE (schematic->XclearAllCardModuleFromSchematic());      // slot 32 went last
    EXPECT_EQ (schematic->children.size(), 1);
    EXPECT_EQ (cardsIn (*schematic, 0).size(), 1u);
    // The second call finds nothing it may remove and returns false, although slot 0 still holds
    // its card. The result therefore does not tell whether the schematic is empty.
    EXPECT_FALSE (schematic->XclearAllCardModuleFromSchematic());
}
