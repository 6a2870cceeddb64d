#include "XCardTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XIOBoardDefinition.h>

using namespace XCardFixture;

namespace
{
    bool cardConfigurationChoose (XFixtureCardDevice& device, KavrelPropertyID id, const juce::String& text)
    {
        juce::var value (text);
        return device.XupdatePropertyAttributes (id, value);
    }

    bool setInt (XFixtureCardDevice& device, KavrelPropertyID id, int count)
    {
        juce::var value (count);
        return device.XupdatePropertyAttributes (id, value);
    }

    KavrelPropertyID cardConfigurationSlotEntry (int slot)   { return (KavrelPropertyID) (KPROP_CARD_SLOT_1 + slot - 1); }

    juce::String boardName (const std::unique_ptr<XDeviceIOCard>& card)
    {
        return card != nullptr && card->cardDefinition != nullptr ? card->cardDefinition->XgetName() : juce::String ("-");
    }
}

//==============================================================================
TEST (XCardConfiguration, DefaultCardsComeFromTheDeviceDefinition)
{
    XCardScope scope;
    auto device = XmakeCardDevice (slots);
    EXPECT_EQ (boardName (device->masterCard), "CARD_CUSTOM_MASTER");
    EXPECT_TRUE (device->XhasCustomMasterCard());
    EXPECT_EQ (device->masterCard->owner, device.get());
    EXPECT_EQ (boardName (device->slotCard[3]), "LOG8");
    EXPECT_EQ (device->slotCardName[3], "LOG8");

    for (int i : { 0, 1, 2, 4, 23 })
    {
        EXPECT_EQ (device->slotCard[i], nullptr) << i;
        EXPECT_TRUE (device->slotCardName[i].isEmpty()) << i;
    }

    EXPECT_TRUE (device->danteOptionName.isEmpty());
    EXPECT_EQ (device->danteCard, nullptr);
    EXPECT_EQ (boardName (device->networkLogicCard), "NETLOG");
    EXPECT_EQ (boardName (device->networkControlCard), "NETCTL");
    EXPECT_TRUE (device->XhasOptionCardDefined());
    EXPECT_TRUE (device->inputPoints.isEmpty());

    // A fixed Dante card follows the rate; it is made with its range.
    struct Case { int rate; const char* dante; int minimum, maximum; };
    const Case cases[] = { { XSAMPLING_48KHZ, "DANTE_64", 0, 64 }, { XSAMPLING_96KHZ, "DANTE_16", 16, 16 },
                           { XSAMPLING_192KHZ, "DANTE_16", 16, 16 }, { 3, "DANTE_64", 0, 64 }, { 7, "DANTE_64", 0, 64 } };

    for (const auto& c : cases)
    {
        auto fixedDevice = XmakeCardDevice (fixed, c.rate);
        EXPECT_EQ (fixedDevice->danteOptionName, c.dante) << c.rate;
        EXPECT_EQ (boardName (fixedDevice->danteCard), c.dante) << c.rate;
        EXPECT_EQ (fixedDevice->danteMinPoints, c.minimum) << c.rate;
        EXPECT_EQ (fixedDevice->danteMaxPoints, c.maximum) << c.rate;
        EXPECT_EQ (boardName (fixedDevice->masterCard), "MASTER_8");
        EXPECT_FALSE (fixedDevice->XhasCustomMasterCard());
        EXPECT_FALSE (fixedDevice->XhasOptionCardDefined());
    }

    EXPECT_EQ (XmakeCardDevice (bare)->masterCard, nullptr);
}

TEST (XCardConfiguration, UnknownCardsAndDefinitionsAreLogged)
{
    XCardScope scope;
    XLogCapture log;
    auto device = XmakeCardDevice (unknown);
    EXPECT_EQ (device->masterCard, nullptr);
    EXPECT_EQ (device->slotCard[1], nullptr);
    EXPECT_EQ (device->slotCardName[1], "NO_SUCH_CARD");
    EXPECT_EQ (device->networkLogicCard, nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XobjectInitialize: Unknown master card definition :NO_SUCH_MASTER"));
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XobjectInitialize: Unknown IO card definition :NO_SUCH_CARD for IO Slot #:1"));
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network logic option card definition :NO_SUCH_LOGIC"));
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown IO card definition :NO_SUCH_CARD for IO Slot #:1"));

    auto noDevice = XmakeCardDevice (XFIXTURE_PASSING);
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XobjectInitialize: Cannot obtain Device Definition for ID :700"));
    EXPECT_FALSE (noDevice->XhasOptionCardDefined());
    XPropertyDataList list;
    noDevice->XloadIOCardConfigPropertyAttributes (list, true, true);
    EXPECT_FALSE (list.entries[KPROP_CARD_SLOT_1].present);
    EXPECT_FALSE (list.entries[KPROP_DANTE_OPTION_CARD].present);
}

TEST (XCardConfiguration, SlotChoicesFollowTheRateByDisplayText)
{
    XCardScope scope;

    struct Case { int rate; juce::StringArray slot1; };
    const Case cases[] = {
        { XSAMPLING_48KHZ,  { "None", "Analog In 4", "Analog Out 4", "Big 200" } },
        { XSAMPLING_96KHZ,  { "None", "Analog In 4", "Logic 8", "Big 200" } },
        { XSAMPLING_192KHZ, { "None", "Analog In 4", "Big 200" } },
        { 3,                { "None", "Analog In 4", "Analog Out 4", "Big 200" } },
    };

    for (const auto& c : cases)
    {
        auto device = XmakeCardDevice (slots, c.rate);
        XPropertyDataList list;
        device->XloadPropertyAttributes (list, true, true);
        const auto& slot1 = list.entries[KPROP_CARD_SLOT_1];
        EXPECT_TRUE (slot1.present) << c.rate;
        EXPECT_FALSE (slot1.readOnly);
        EXPECT_EQ (slot1.optionNames, c.slot1) << c.rate;
        EXPECT_EQ (slot1.value.toString(), "None") << c.rate;
        EXPECT_EQ (list.entries[cardConfigurationSlotEntry (4)].optionNames, juce::StringArray ({ "Logic 8" })) << c.rate;
        EXPECT_EQ (list.entries[cardConfigurationSlotEntry (4)].value.toString(), "Logic 8");
        EXPECT_FALSE (list.entries[cardConfigurationSlotEntry (5)].present);
    }

    auto device = XmakeCardDevice (slots);
    EXPECT_FALSE (cardConfigurationChoose (*device, KPROP_CARD_SLOT_1, "Logic 8"));     // not offered at 48 kHz
    EXPECT_TRUE (device->hooks.isEmpty());
    EXPECT_FALSE (device->modified);

    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_CARD_SLOT_1, "Analog In 4"));
    EXPECT_EQ (device->slotCardName[0], "AIN4");
    EXPECT_EQ (boardName (device->slotCard[0]), "AIN4");
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 4);
    EXPECT_TRUE (device->modified);

    XPropertyDataList list;
    device->XloadPropertyAttributes (list, false, true);
    EXPECT_EQ (list.entries[KPROP_CARD_SLOT_1].value.toString(), "Analog In 4");
    EXPECT_TRUE (list.entries[KPROP_CARD_SLOT_1].readOnly);

    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_CARD_SLOT_1, "None"));
    EXPECT_TRUE (device->slotCardName[0].isEmpty());
    EXPECT_EQ (device->slotCard[0], nullptr);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 0);
    EXPECT_EQ (device->hooks, juce::StringArray ({ "slot 1 65505 4", "slot 1 9999999 0" }));
}

TEST (XCardConfiguration, DanteChoiceClampsTheCountIntoTheCardsRange)
{
    XCardScope scope;
    auto device = XmakeCardDevice (slots);

    XPropertyDataList list;
    device->XloadPropertyAttributes (list, true, true);
    EXPECT_EQ (list.entries[KPROP_DANTE_OPTION_CARD].optionNames, juce::StringArray ({ "None", "Dante 2-8", "Dante 64" }));
    EXPECT_EQ (list.entries[KPROP_DANTE_OPTION_CARD].value.toString(), "None");
    EXPECT_FALSE (list.entries[KPROP_NUM_OF_DANTE].present);

    device->danteNumPoints = 16;
    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_DANTE_OPTION_CARD, "Dante 2-8"));
    EXPECT_EQ (device->danteOptionName, "DANTE_2_8");
    EXPECT_EQ (device->danteNumPoints, 8u);
    EXPECT_EQ (device->danteMinPoints, 2);
    EXPECT_EQ (device->danteMaxPoints, 8);

    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_DANTE_OPTION_CARD, "None"));
    EXPECT_EQ (device->danteCard, nullptr);
    EXPECT_TRUE (device->danteOptionName.isEmpty());
    EXPECT_EQ (device->danteNumPoints, 0u);
    EXPECT_EQ (device->danteMaxPoints, 0);

    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_DANTE_OPTION_CARD, "Dante 2-8"));
    EXPECT_EQ (device->danteNumPoints, 2u);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_INPUT], 2);

    XPropertyDataList withDante;
    device->XloadPropertyAttributes (withDante, true, true);
    EXPECT_EQ (withDante.entries[KPROP_DANTE_OPTION_CARD].value.toString(), "Dante 2-8");
    const auto& count = withDante.entries[KPROP_NUM_OF_DANTE];
    EXPECT_TRUE (count.present);
    EXPECT_EQ ((int) count.value, 2);
    EXPECT_EQ (count.optionValues, juce::Array<int> ({ 2, 3, 4, 5, 6, 7, 8 }));

    EXPECT_FALSE (setInt (*device, KPROP_NUM_OF_DANTE, 2));             // unchanged
    ASSERT_TRUE (setInt (*device, KPROP_NUM_OF_DANTE, 5));
    EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_OUTPUT], 5);
    ASSERT_TRUE (setInt (*device, KPROP_NUM_OF_NETWORK_LOGIC, 3));
    EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_LOGIC][XIO_INPUT], 3);
    ASSERT_TRUE (setInt (*device, KPROP_NUM_OF_NETWORK_VOLTAGE, 4));
    EXPECT_EQ (device->hooks, juce::StringArray ({ "dante 65510 8", "dante 9999999 0", "dante 65510 2", "dante 65510 5",
                                                   "logic 9999999 3", "control 9999999 4" }));

    // A card whose range is one value offers no count.
    auto fixedDevice = XmakeCardDevice (fixed, XSAMPLING_96KHZ);
    XPropertyDataList fixedList;
    fixedDevice->XloadPropertyAttributes (fixedList, true, true);
    EXPECT_FALSE (fixedList.entries[KPROP_NUM_OF_DANTE].present);
    EXPECT_FALSE (fixedList.entries[KPROP_DANTE_OPTION_CARD].present);
    auto slower = XmakeCardDevice (fixed, XSAMPLING_48KHZ);
    XPropertyDataList slowerList;
    slower->XloadPropertyAttributes (slowerList, true, true);
    EXPECT_TRUE (slowerList.entries[KPROP_NUM_OF_DANTE].present);
}

TEST (XCardConfiguration, DanteSlotFromACardID)
{
    XCardScope scope;
    auto device = XmakeCardDevice (slots);
    device->danteNumPoints = 40;
    device->XupdateDanteSlotFromCardID (dante64);
    EXPECT_EQ (device->danteOptionName, "DANTE_64");
    EXPECT_EQ (device->danteNumPoints, 40u);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_INPUT], 40);
    EXPECT_FALSE (device->modified);

    for (KavrelObjectID id : { 0, -5, XOBJECT_ID_NONE, (int) slots })
    {
        device->XupdateDanteSlotFromCardID (dante2to8);
        device->XupdateDanteSlotFromCardID (id);
        EXPECT_EQ (device->danteCard, nullptr) << id;
        EXPECT_TRUE (device->danteOptionName.isEmpty()) << id;
        EXPECT_EQ (device->danteNumPoints, 0u) << id;
    }

    EXPECT_EQ (device->hooks[0], "dante 65511 40");
    EXPECT_EQ (device->hooks[1], "dante 65510 8");
    EXPECT_EQ (device->hooks[2], "dante 9999999 0");
}

TEST (XCardConfiguration, CardsThatDoNotFitTheRateAreRemovedOrReplaced)
{
    XCardScope scope;
    auto device = XmakeCardDevice (slots);
    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_CARD_SLOT_1, "Analog Out 4"));     // 48 kHz only
    ASSERT_TRUE (cardConfigurationChoose (*device, cardConfigurationSlotEntry (2), "Analog In 4"));          // every rate
    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_DANTE_OPTION_CARD, "Dante 64"));   // 48 kHz only
    device->hooks.clear();
    device->modified = false;

    device->XremoveReplaceInvalidIOCardConfig (XSAMPLING_192KHZ);
    EXPECT_EQ (device->slotCard[0], nullptr);
    EXPECT_EQ (boardName (device->slotCard[1]), "AIN4");
    EXPECT_EQ (device->slotCard[3], nullptr);                               // LOG8: 96 kHz only
    EXPECT_EQ (device->danteCard, nullptr);
    EXPECT_EQ (device->hooks, juce::StringArray ({ "slot 1 9999999 0", "slot 4 9999999 0", "dante 9999999 0" }));
    EXPECT_TRUE (device->modified);

    // A fixed Dante card gives way to the fixed card of the new rate.
    auto fixedDevice = XmakeCardDevice (fixed);
    fixedDevice->XremoveReplaceInvalidIOCardConfig (XSAMPLING_192KHZ);
    EXPECT_EQ (fixedDevice->danteOptionName, "DANTE_16");
    EXPECT_EQ (boardName (fixedDevice->danteCard), "DANTE_16");
    EXPECT_EQ (fixedDevice->danteNumPoints, 16u);
    EXPECT_EQ (fixedDevice->hooks, juce::StringArray ({ "dante 65512 16" }));

    // Cards for every rate stay at every rate.
    fixedDevice->hooks.clear();
    fixedDevice->XremoveReplaceInvalidIOCardConfig (XSAMPLING_48KHZ);
    EXPECT_EQ (boardName (fixedDevice->danteCard), "DANTE_16");
    EXPECT_TRUE (fixedDevice->hooks.isEmpty());
}

TEST (XCardConfiguration, SlotChangesAreValidatedAgainstTheAnalogAndPointLimits)
{
    XCardScope scope;
    XScriptedPrompt prompt;
    auto device = XmakeCardDevice (slots);
    ASSERT_TRUE (cardConfigurationChoose (*device, KPROP_CARD_SLOT_1, "Analog In 4"));
    ASSERT_TRUE (cardConfigurationChoose (*device, cardConfigurationSlotEntry (2), "Analog In 4"));

    struct Case { int slotIndex; const char* choice; bool accepted; const char* message; };
    const Case cases[] = {
        { 2, "Analog In 4",  false, "<412>8<414>" },     // 4 + 4 + 4 analog inputs
        { 0, "Analog In 4",  true,  "" },                // the card replaces itself: 8
        { 2, "Analog Out 4", true,  "" },
        { 2, "Big 200",      false, "<412>8<414>" },
        { 2, "Logic 8",      true,  "" },                // not offered at this rate
        { 2, "None",         true,  "" },
        { 2, "Nothing like it", true, "" },
    };

    for (const auto& c : cases)
    {
        juce::String choice (c.choice), message;
        EXPECT_EQ (device->XvalidateCardSlotChange (c.slotIndex, choice, message), c.accepted) << c.choice;
        EXPECT_EQ (message, c.message) << c.choice;
    }

    ASSERT_TRUE (cardConfigurationChoose (*device, cardConfigurationSlotEntry (3), "Analog Out 4"));
    juce::String choice ("Analog Out 4"), message;
    EXPECT_FALSE (device->XvalidateCardSlotChange (0, choice, message));
    EXPECT_EQ (message, "<413>4<414>");

    // The point lists too. At 96 kHz, beside the master: two AIN4 (8 inputs),
    // LOG8 (8), one network-logic and two network-control points: 19 inputs.
    auto faster = XmakeCardDevice (slots, XSAMPLING_96KHZ);
    ASSERT_TRUE (cardConfigurationChoose (*faster, KPROP_CARD_SLOT_1, "Analog In 4"));
    ASSERT_TRUE (cardConfigurationChoose (*faster, cardConfigurationSlotEntry (2), "Analog In 4"));
    juce::String logic ("Logic 8");

    for (int master : { 229, 230 })
    {
        XsetMasterAudioInputs (*faster, master);
        ASSERT_EQ (faster->masterCard->customInputPoints[XCARD_IO_AUDIO], master);
        message.clear();
        EXPECT_EQ (faster->XvalidateCardSlotChange (2, logic, message), master == 229);
        EXPECT_EQ (message, master == 229 ? "" : "<192>256");
    }

    EXPECT_TRUE (prompt.boxes.empty());
}

TEST (XCardConfiguration, MasterCountChangesAreValidatedOverAllCards)
{
    XCardScope scope;
    auto device = XmakeCardDevice (slots);
    // Beside the master: LOG8 (8 inputs), the network-logic card (4 and 4) and
    // the network-control card (4 inputs): 16 inputs, 4 outputs.
    XsetMasterAudioInputs (*device, 200);

    struct Case { KavrelIOCardAvailableType kind; KavrelIOBehavior direction; int count; bool accepted; };
    const Case cases[] = {
        { XCARD_IO_AUDIO, XIO_INPUT, 240, true }, { XCARD_IO_AUDIO, XIO_INPUT, 241, false },
        { XCARD_IO_RS232, XIO_INOUT, 40, true },  { XCARD_IO_RS232, XIO_INOUT, 41, false },
        { XCARD_IO_AUDIO, XIO_OUTPUT, 252, true }, { XCARD_IO_AUDIO, XIO_OUTPUT, 253, false },
        { XCARD_IO_AUDIO, (KavrelIOBehavior) 3, 1, false }, { (KavrelIOCardAvailableType) 12, XIO_INPUT, 1, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (device->XvalidatePointSizeChangedForComponent (c.kind, c.direction, c.count), c.accepted)
            << c.kind << "/" << c.direction << "/" << c.count;

    auto bareDevice = XmakeCardDevice (bare);
    EXPECT_FALSE (bareDevice->XvalidatePointSizeChangedForComponent (XCARD_IO_AUDIO, XIO_INPUT, 0));
}

TEST (XCardConfiguration, CustomMasterCardTakesItsCountsWithFreshTotals)
{
    XCardScope scope;
    XLogCapture log;
    auto device = XmakeCardDevice (bare);
    device->modified = false;
    XsetMasterAudioInputs (*device, 250);
    ASSERT_NE (device->masterCard, nullptr);
    EXPECT_EQ (device->masterCard->objectID, customMaster);
    EXPECT_EQ (device->masterCard->guiObjectID, XOBJECT_ID_NONE);
    EXPECT_EQ (device->masterCard->owner, device.get());
    EXPECT_EQ (device->masterCard->totalInputPoints, 250);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 250);
    EXPECT_FALSE (device->modified);

    // The totals count what was copied: the limit still holds for the setters.
    EXPECT_FALSE (device->masterCard->XsetCustomInputPointsForType (XCARD_IO_LOGIC, 7));
    EXPECT_TRUE (device->masterCard->XsetCustomInputPointsForType (XCARD_IO_LOGIC, 6));

    // Counts that put the lists beyond 256 points keep the master card as it is.
    auto* master = device->masterCard.get();
    int inputs[XDeviceIOCard::C_numCardIOTypes] {}, none[XDeviceIOCard::C_numCardIOTypes] {};
    inputs[XCARD_IO_AUDIO] = 200;
    inputs[XCARD_IO_LOGIC] = 57;
    device->XsetCustomMasterCardConfig (inputs, none, none);
    EXPECT_EQ (device->masterCard.get(), master);
    EXPECT_TRUE (log.contains ("XCardConnectivityComponent::XsetCustomMasterCardConfig: The cards would give more than 256 input points, master card kept"));

    inputs[XCARD_IO_LOGIC] = -1;
    device->XsetCustomMasterCardConfig (inputs, none, none);
    device->XsetCustomMasterCardConfig (nullptr, none, none);
    EXPECT_EQ (device->masterCard.get(), master);
    EXPECT_TRUE (log.contains ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Negative point count for IO type 2"));
}

TEST (XCardConfiguration, CustomMasterCardNeedsAConfigurableBoard)
{
    XConnectivityScope scope;
    XDeviceIOCard::XregisterClasses();
    XLogCapture log;

    // Without the custom board.
    auto device = XmakeCardDevice (XFIXTURE_PASSING);
    XsetMasterAudioInputs (*device, 2);
    EXPECT_EQ (device->masterCard, nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XsetCustomMasterCardConfig: Cannot obtain custom master card definition"));

    // With a custom board of fixed architecture.
    ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.ioBoardLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" IOFIX=\"TRUE\"/></LIBRARY></KAVREL>"));
    XsetMasterAudioInputs (*device, 2);
    ASSERT_NE (device->masterCard, nullptr);
    EXPECT_EQ (device->masterCard->customInputPoints[XCARD_IO_AUDIO], 0);
    EXPECT_TRUE (device->inputPoints.isEmpty());
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card."));
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points"));
}
