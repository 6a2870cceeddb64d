/*
 * Checks the IO card: where its point counts come from, how they are written and read back, which
 * changes its setters refuse, and how it is cloned and made by the factory. Each test opens an
 * XCardScope first, since the helpers look boards up in the libraries it loads and make cards
 * through the factory it registers with. In-out points count towards the input total only, and the
 * expected totals throughout rely on that. Error paths are checked through captured log text, so
 * the wording of those messages is part of what is tested.
 */
#include "XCardTestSupport.h"

#include <model/cards/XDeviceIOCard.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XIOBoardDefinition.h>

namespace
{
    // Gives null when the definition found is of another type or there is none, because
    // dynamic_cast passes null through.
    const XIOBoardDefinition* board (KavrelObjectID id)
    {
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) id));
    }

    /** A card made by the factory, as the devices make theirs. */
    std::unique_ptr<XDeviceIOCard> deviceIOCardMakeCard (KavrelObjectID id)
    {
        // The object is held by its base type first, so it is deleted if it turns out not to be a
        // card.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, board (id)));
        auto* card = dynamic_cast<XDeviceIOCard*> (object.get());
        EXPECT_NE (card, nullptr) << id;

        // Ownership moves only once the cast has succeeded. Without the release, two smart
        // pointers would delete the same card; on a failed cast the function returns null.
        if (card != nullptr)
            object.release();

        return std::unique_ptr<XDeviceIOCard> (card);
    }

    juce::String deviceIOCardWritten (XDeviceIOCard& card)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (card.XupdateXML (&out, true, false, false));
        return out.text();
    }
}

//==============================================================================
TEST (XDeviceIOCard, TakesItsCountsFromItsBoard)
{
    XCardScope scope;
    auto master = deviceIOCardMakeCard (XCardFixture::master8);
    ASSERT_NE (master, nullptr);
    EXPECT_EQ (master->cardDefinition, board (XCardFixture::master8));
    EXPECT_EQ (master->customInputPoints[XCARD_IO_AUDIO], 8);
    EXPECT_EQ (master->customOutputPoints[XCARD_IO_AUDIO], 8);
    EXPECT_EQ (master->customOutputPoints[XCARD_IO_LOGIC], 2);
    EXPECT_EQ (master->totalInputPoints, 8);
    // The 10 outputs are 8 audio plus 2 logic.
    EXPECT_EQ (master->totalOutputPoints, 10);
    EXPECT_FALSE (master->XisConfigurable());

    auto dante = deviceIOCardMakeCard (XCardFixture::dante64);
    EXPECT_EQ (dante->customInputPoints[XCARD_IO_DANTE], 64);
    EXPECT_EQ (dante->customOutputPoints[XCARD_IO_DANTE], 64);

    // Each card kind maps to its point kind; the names are those of the points.
    const int mapping[] = { 4, 2, 5, 3, 8, 7, 9, 10, 11, 12, 13, 20 };
    // Both tables are indexed by card kind and need an entry for every kind below
    // C_numCardIOTypes. Names are looked up by the mapped point kind: card kind 1 maps to point
    // kind 2, which is "Dante".
    const char* names[] = { "Audio", "Dante", "Logic", "Net Logic", "Control", "Net Control", "Network", "RS232",
                            "RS485", "POT", "Dante Detail", "USB" };

    for (int i = 0; i < XDeviceIOCard::C_numCardIOTypes; ++i)
    {
        EXPECT_EQ (XDeviceIOCard::C_IOTypeMapping[i], mapping[i]) << i;
        EXPECT_EQ (XIO::C_IOTypeName[mapping[i]], names[i]) << i;
    }

    // A card with no board starts with zero totals.
    XDeviceIOCard blank;
    blank.XobjectInitialize();
    EXPECT_EQ (blank.totalInputPoints, 0);
    EXPECT_EQ (blank.totalOutputPoints, 0);
}

TEST (XDeviceIOCard, ElementRoundTripWithTheInOutNameAsFilesHoldIt)
{
    XCardScope scope;
    auto card = deviceIOCardMakeCard (XCardFixture::customMaster);
    // Zero counts are not written, so an empty card holds only its DEF_ID, yet it still gets a
    // separate closing tag.
    EXPECT_EQ (deviceIOCardWritten (*card), "\n<DEVICE_IO_CARD DEF_ID=\"600000\">\n</DEVICE_IO_CARD>");

    // Logic is set before audio on purpose of the comparison below: the text lists counts by kind
    // number, with inputs before outputs, whatever the order of the calls.
    ASSERT_TRUE (card->XsetCustomInputOutputPointsForType (XCARD_IO_LOGIC, 4));
    ASSERT_TRUE (card->XsetCustomInputPointsForType (XCARD_IO_AUDIO, 8));
    ASSERT_TRUE (card->XsetCustomOutputPointsForType (XCARD_IO_AUDIO, 2));
    ASSERT_TRUE (card->XsetCustomOutputPointsForType (XCARD_IO_USB, 1));
    const juce::String text ("\n<DEVICE_IO_CARD DEF_ID=\"600000\" TYPE_0_IN=\"8\" TYPE_0_OUT=\"2\" _INOUT2_INOUT=\"4\""
                             " TYPE_11_OUT=\"1\">\n</DEVICE_IO_CARD>");
    EXPECT_EQ (deviceIOCardWritten (*card), text);

    // Read into a card whose board gives other counts: every count is
    // replaced, and TYPE_2_INOUT is no name of this element.
    auto reread = deviceIOCardMakeCard (XCardFixture::master8);
    // The added TYPE_2_INOUT="9" has to be ignored; the in-out count must stay 4.
    auto element = XparseElement (juce::String (text).replace ("_INOUT2_INOUT=\"4\"", "_INOUT2_INOUT=\"4\" TYPE_2_INOUT=\"9\""));
    ASSERT_TRUE (reread->XloadXML (element.get()));
    EXPECT_EQ (reread->customInputOutputPoints[XCARD_IO_LOGIC], 4);
    EXPECT_EQ (reread->customInputPoints[XCARD_IO_AUDIO], 8);
    EXPECT_EQ (reread->customOutputPoints[XCARD_IO_AUDIO], 2);
    // MASTER_8 gave 2 logic outputs and the element names none, so reading must reset the count to
    // 0 and not just overwrite the counts it finds.
    EXPECT_EQ (reread->customOutputPoints[XCARD_IO_LOGIC], 0);
    // 8 audio inputs plus 4 logic in-outs make 12. The outputs are 2 audio and 1 USB, without the
    // in-outs.
    EXPECT_EQ (reread->totalInputPoints, 12);
    EXPECT_EQ (reread->totalOutputPoints, 3);

    // The reread card was made on MASTER_8, so it gets the custom master's board and id before
    // being compared with text that holds DEF_ID 600000.
    reread->cardDefinition = card->cardDefinition;
    reread->objectID = card->objectID;
    EXPECT_EQ (deviceIOCardWritten (*reread), text);

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return card->XupdateXML (&out, true, false, false); });
}

TEST (XDeviceIOCard, ReadingAppliesNoLimitButRefusesNegativeCounts)
{
    XCardScope scope;
    XLogCapture log;
    auto card = deviceIOCardMakeCard (XCardFixture::customMaster);
    // Inputs come to 200 plus 100 in-outs, outputs to 300, both beyond the 256 that the setters
    // allow. The parsed element is a temporary that lives until the end of this statement, long
    // enough for the load.
    ASSERT_TRUE (card->XloadXML (XparseElement ("<DEVICE_IO_CARD TYPE_0_IN=\"200\" _INOUT6_INOUT=\"100\" TYPE_1_OUT=\"300\"/>").get()));
    EXPECT_EQ (card->totalInputPoints, 300);
    EXPECT_EQ (card->totalOutputPoints, 300);

    // Above the limit, only a change that ends within it is taken.
    EXPECT_FALSE (card->XsetCustomInputPointsForType (XCARD_IO_AUDIO, 157));
    // With 100 in-outs in place, 157 would end at 257 and is refused although it lowers the total
    // from 300; 156 ends at exactly 256.
    EXPECT_TRUE (card->XsetCustomInputPointsForType (XCARD_IO_AUDIO, 156));
    EXPECT_EQ (card->totalInputPoints, 256);

    EXPECT_FALSE (card->XloadXML (XparseElement ("<DEVICE_IO_CARD TYPE_0_IN=\"5\" TYPE_3_OUT=\"-1\"/>").get()));
    // The valid TYPE_0_IN="5" in the refused element must not be applied either: a failed read
    // leaves all counts as they were.
    EXPECT_EQ (card->customInputPoints[XCARD_IO_AUDIO], 156);
    EXPECT_EQ (card->customOutputPoints[XCARD_IO_DANTE], 300);
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XloadXMLAttribute: Negative point count for IO type 3, card not read"));

    EXPECT_FALSE (card->XloadXMLAttribute (nullptr));
}

TEST (XDeviceIOCard, SettersKeepEachTotalWithinTheLimit)
{
    XCardScope scope;
    XLogCapture log;

    struct Step
    {
        char direction;          // 'i' input, 'b' in-out, 'o' output
        KavrelIOCardAvailableType kind;
        int count;
        bool accepted;
    };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int inputs, outputs;
    };

    // Each step sets a count, it does not add to it. The old count of that kind and direction is
    // taken off before the limit is checked, which is why 256 can be set twice without reaching
    // 512. Inputs and outputs have separate limits, so 256 of each fit on one card. Kind 12 lies
    // just past the last kind, 11.
    const Case cases[] = {
        { "beside 10 in-out points", { { 'b', XCARD_IO_RS232, 10, true }, { 'i', XCARD_IO_AUDIO, 247, false },
                                       { 'i', XCARD_IO_AUDIO, 246, true } }, 256, 0 },
        { "an empty card",           { { 'i', XCARD_IO_LOGIC, 257, false }, { 'i', XCARD_IO_LOGIC, 256, true } }, 256, 0 },
        { "outputs beside inputs",   { { 'i', XCARD_IO_AUDIO, 256, true }, { 'o', XCARD_IO_AUDIO, 256, true },
                                       { 'o', XCARD_IO_LOGIC, 1, false } }, 256, 256 },
        { "the same value again",    { { 'b', XCARD_IO_ETHERNET, 256, true }, { 'b', XCARD_IO_ETHERNET, 256, true } }, 256, 0 },
        { "lowering",                { { 'o', XCARD_IO_USB, 200, true }, { 'o', XCARD_IO_USB, 3, true } }, 0, 3 },
        { "negative or unknown",     { { 'i', XCARD_IO_AUDIO, -1, false }, { 'o', (KavrelIOCardAvailableType) 12, 1, false },
                                       { 'b', (KavrelIOCardAvailableType) -1, 1, false } }, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Every case starts with a new card, while the steps within a case build on each other.
        auto card = deviceIOCardMakeCard (XCardFixture::customMaster);

        for (const auto& step : c.steps)
        {
            // Any direction other than 'i' or 'b' is taken as an output.
            const bool accepted = step.direction == 'i' ? card->XsetCustomInputPointsForType (step.kind, step.count)
                                : step.direction == 'b' ? card->XsetCustomInputOutputPointsForType (step.kind, step.count)
                                                        : card->XsetCustomOutputPointsForType (step.kind, step.count);
            EXPECT_EQ (accepted, step.accepted) << c.name << ": " << step.direction << " " << step.count;
        }

        EXPECT_EQ (card->totalInputPoints, c.inputs) << c.name;
        EXPECT_EQ (card->totalOutputPoints, c.outputs) << c.name;
    }

    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XsetCustomInputPointsForType: Exceed max number of Input points"));
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XsetCustomOutputPointsForType: Exceed max number of Output points"));

    // Fixed boards and cards without a board take no count.
    auto fixed = deviceIOCardMakeCard (XCardFixture::master8);
    // A count of 1 is far within the limit, so the refusal can only come from the board being
    // fixed.
    EXPECT_FALSE (fixed->XsetCustomInputPointsForType (XCARD_IO_AUDIO, 1));
    EXPECT_FALSE (fixed->XsetCustomInputOutputPointsForType (XCARD_IO_AUDIO, 1));
    EXPECT_EQ (fixed->customInputPoints[XCARD_IO_AUDIO], 8);
    XDeviceIOCard blank;
    blank.XobjectInitialize();
    EXPECT_FALSE (blank.XsetCustomOutputPointsForType (XCARD_IO_AUDIO, 1));
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XsetCustomInputPointsForType: Card NON-Configurable"));
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XsetCustomInputOutputPointsForType: Card NON-Configurable"));
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XsetCustomOutputPointsForType: Card NON-Configurable"));
}

TEST (XDeviceIOCard, CloneSharesTheBoardAndCopiesTheCounts)
{
    XCardScope scope;
    auto card = deviceIOCardMakeCard (XCardFixture::customMaster);
    ASSERT_TRUE (card->XsetCustomInputPointsForType (XCARD_IO_POT, 3));
    ASSERT_TRUE (card->XsetCustomOutputPointsForType (XCARD_IO_CONTROL, 5));

    XDeviceIOCard copy;
    copy.XobjectInitialize();
    // The clone copies into an existing object, which is why the target is initialised beforehand.
    card->XobjectClone (&copy, false);
    // The pointers are compared, so both cards must refer to the same board object and not to
    // equal copies.
    EXPECT_EQ (copy.cardDefinition, card->cardDefinition);
    EXPECT_EQ (copy.customInputPoints[XCARD_IO_POT], 3);
    EXPECT_EQ (copy.customOutputPoints[XCARD_IO_CONTROL], 5);
    EXPECT_EQ (copy.totalInputPoints, 3);
    EXPECT_EQ (copy.totalOutputPoints, 5);

    XLogCapture log;
    // A plain base object can't take a card's data, so the clone must report the wrong type in the
    // log.
    XBaseObject other;
    card->XobjectClone (&other, false);
    EXPECT_TRUE (log.contains ("*ERROR  * XDeviceIOCard::XobjectClone: Invalid object type!"));
}

TEST (XDeviceIOCard, FactoryMakesCardsOfEveryBoardRange)
{
    XCardScope scope;

    // Several of these ids have no board in the fixture, so the factory must choose the card class
    // from the id alone.
    for (KavrelObjectID id : { 600000, 600035, 600100, 600143, 601000, 601098 })
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* card = dynamic_cast<XDeviceIOCard*> (object.get());
        ASSERT_NE (card, nullptr) << id;
        EXPECT_EQ (card->objectID, id);
        // Without a board passed in, the card has none, even for 600000, which is in the loaded
        // library. Making a card does not look its board up.
        EXPECT_EQ (card->cardDefinition, nullptr);
    }

    // Passing the board as well sets the definition and brings in its 4 audio inputs.
    auto made = deviceIOCardMakeCard (XCardFixture::ain4);
    EXPECT_EQ (made->cardDefinition, board (XCardFixture::ain4));
    EXPECT_EQ (made->customInputPoints[XCARD_IO_AUDIO], 4);
}
