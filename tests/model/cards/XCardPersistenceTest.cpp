/*
 * Checks that a device's cards, their counts and the points they give survive saving, reading and
 * cloning, and that the property entries and the drawing show them correctly. State goes in
 * through property entries, through element text or by setting fields directly. It is read back
 * from the saved text, the point lists, the property list or the parsed drawing. configuredDevice
 * supplies one richly filled device to the save, clone and wiring tests, so a change to its
 * choices shifts the expected texts and point positions in them. Master card entries hold the
 * count plus one, while the Dante and network counts are entered as they are.
 */
#include "XCardTestSupport.h"

#include <base/parameters/XPropertyDataList.h>

using namespace XCardFixture;

namespace
{
    // Makes a choice as the property sheet would and passes on whether the device accepted it. The
    // local copy lets callers pass literals such as 9 or "Analog In 4", while the update call gets
    // a named variable that is not const.
    bool cardPersistenceChoose (XFixtureCardDevice& device, KavrelPropertyID id, const juce::var& v)
    {
        juce::var value (v);
        return device.XupdatePropertyAttributes (id, value);
    }

    // Slots count from 1 and their entries are consecutive, so slot 2 gives 114 + 1 = 115. There
    // is no range check: a slot above 24 would land on an entry that belongs to something else.
    KavrelPropertyID cardPersistenceSlotEntry (int slot)   { return (KavrelPropertyID) (KPROP_CARD_SLOT_1 + slot - 1); }

    /** A device with every kind of card state the file carries. */
    std::unique_ptr<XFixtureCardDevice> configuredDevice()
    {
        auto device = XmakeCardDevice (slots);
        // Master card entries are one more than the count, which leaves 1 to stand for no points.
        // So 9 gives 8 audio inputs, 3 gives 2 audio outputs and 2 gives one Ethernet point.
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_INPUT_AUDIO, 9));
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_OUTPUT_AUDIO, 3));
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_ETHERNET, 2));
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_CARD_SLOT_1, "Analog In 4"));
        EXPECT_TRUE (cardPersistenceChoose (*device, cardPersistenceSlotEntry (2), "Analog Out 4"));
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_DANTE_OPTION_CARD, "Dante 2-8"));
        // These two entries carry no offset: 4 is saved as DANTE_NUM_PTS 4 and 3 as
        // NET_LOGIC_NUM_PTS 3.
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_NUM_OF_DANTE, 4));
        EXPECT_TRUE (cardPersistenceChoose (*device, KPROP_NUM_OF_NETWORK_LOGIC, 3));
        device->componentID = 5;
        // The name holds characters that XML reserves, so a save that forgot to escape them would
        // show up in the text comparison.
        device->XsetName ("Rack & <1>");
        // Input 9 is the second point of the slot 1 card: the master card's eight audio inputs
        // stand at 0 to 7 and the slot's four at 8 to 11. A label on a slot card's point shows
        // that labels are matched to the right point after reading or cloning.
        device->in (9).ioLabel = "Guitar";
        return device;
    }

    /** The value of the first entity group code after the entity's own. */
    struct XDrawnText { int x, y; juce::String text; };

    // Collects the slot marks in drawing order. The text is written as character codes, so a mark
    // starts with the code of the letter S; in DXF, group codes 10 and 20 are the position and 1
    // is the text. Fractions of a coordinate are dropped.
    std::vector<XDrawnText> slotMarks (const std::vector<XDxfEntity>& entities)
    {
        std::vector<XDrawnText> marks;

        for (const auto& entity : entities)
            if (entity.type == "MTEXT" && entity.value ("1").startsWith ("\\U+0053"))
                marks.push_back ({ entity.value ("10").getIntValue(), entity.value ("20").getIntValue(), entity.value ("1") });

        return marks;
    }

    // The direction matters: the first point must be the start (codes 10 and 20) and the second
    // the end (11 and 21). The same line drawn from right to left is not found.
    bool hasLine (const std::vector<XDxfEntity>& entities, int x1, int y1, int x2, int y2)
    {
        for (const auto& entity : entities)
            if (entity.type == "LINE" && entity.value ("10").getIntValue() == x1 && entity.value ("20").getIntValue() == y1
                && entity.value ("11").getIntValue() == x2 && entity.value ("21").getIntValue() == y2)
                return true;

        return false;
    }

    juce::String cardPersistenceDrawn (XCardConnectivityComponent& device, bool baseOnly = false)
    {
        // Stream, origin, extent and handle start afresh on each call, so two drawings of equal
        // content can be compared as plain text. The qualified call in the baseOnly case goes past
        // the override and draws the device as a plain connectivity component.
        XRecordingOutputStream out;
        juce::Point<int> origin (100, 500), extent (0, 0);
        unsigned int handle = 100;
        const bool ok = baseOnly ? device.XConnectivityComponent::XprintDXF (&out, &origin, &extent, handle)
                                 : device.XprintDXF (&out, &origin, &extent, handle);
        EXPECT_TRUE (ok);
        return out.text();
    }
}

//==============================================================================
TEST (XCardPersistence, SavesLoadsAndSavesTheSameBytes)
{
    // Declared before the devices and therefore destroyed after them, as locals are destroyed in
    // reverse order.
    XCardScope scope;
    auto device = configuredDevice();
    // Slot names are saved under an index from 0, so slot 1 is CARD_NAME_0. CARD_NAME_3 is the
    // card that this kind of device already has in slot 4, and slot 3 is empty and writes nothing.
    // The 13 saved outputs are 2 from the master card, 4 from slot 2, 4 Dante and 3 network logic.
    const auto first = device->XsaveElement();

    for (const char* attribute : { " CARD_NAME_0=\"AIN4\" CARD_NAME_1=\"AOUT4\" CARD_NAME_3=\"LOG8\" DANTE_OPTION_NAME=\"DANTE_2_8\""
                                   " DANTE_NUM_PTS=\"4\" NET_LOGIC_NUM_PTS=\"3\" NET_CONTROL_NUM_PTS=\"2\">",
                                   " NAME=\"Rack &amp; &lt;1&gt;\"" })
        EXPECT_TRUE (first.contains (attribute)) << attribute << "\n" << first;

    // The custom master card follows the points, last.
    EXPECT_TRUE (first.endsWith ("\n<DEVICE_IO_CARD DEF_ID=\"600000\" TYPE_0_IN=\"8\" TYPE_0_OUT=\"2\" _INOUT6_INOUT=\"1\">"
                                 "\n</DEVICE_IO_CARD>\n</DEVICE>")) << first;
    EXPECT_GT (first.indexOf ("<DEVICE_IO_CARD"), first.lastIndexOf ("_IN "));

    // The cards laid the points out: a device made anew counts its offsets as
    // computed, as a device read does, so the bytes read are the bytes written.
    EXPECT_TRUE (first.contains (" NUM_OUT_IO=\"13\" CH_OFFSET_DONE=\"TRUE\"")) << first;
    auto reread = XloadCardDevice (first, slots);
    const auto second = reread->XsaveElement();
    EXPECT_EQ (second, first);
    EXPECT_EQ (reread->slotCardName[0], "AIN4");
    EXPECT_EQ (reread->masterCard->customInputOutputPoints[XCARD_IO_ETHERNET], 1);
    // The count in the file wins over the maximum of 8 that the Dante card would otherwise give
    // when it is made during reading.
    EXPECT_EQ (reread->danteNumPoints, 4u);
    // The definitions are compared rather than the cards, since each device has a card object of
    // its own.
    EXPECT_EQ (reread->danteCard->cardDefinition, device->danteCard->cardDefinition);
    EXPECT_EQ (XdescribePoints (reread->inputPoints), XdescribePoints (device->inputPoints));
    EXPECT_EQ (XdescribePoints (reread->outputPoints), XdescribePoints (device->outputPoints));
    EXPECT_EQ (reread->in (9).ioLabel, "Guitar");
    EXPECT_TRUE (reread->chOffsetDone);

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return device->XupdateXML (&out, true, false, false); });
}

TEST (XCardPersistence, MissingCountsAndFixedCardsOnReading)
{
    XCardScope scope;

    // A Dante card made while reading gives its maximum.
    auto chosen = XloadCardDevice ("<DEVICE DEF_ID=\"701500\" DANTE_OPTION_NAME=\"DANTE_2_8\"/>", slots);
    // With no DANTE_NUM_PTS in the element the count becomes the card's maximum, 8 for this card,
    // and the input points follow it.
    EXPECT_EQ (chosen->danteNumPoints, 8u);
    EXPECT_EQ (chosen->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_INPUT], 8);
    EXPECT_TRUE (chosen->slotCardName[3].isEmpty());     // no CARD_NAME_3 in the file

    // A fixed Dante card exists already: its range is 0 then, and the file's
    // choice is not taken.
    auto fixedDevice = XloadCardDevice ("<DEVICE DEF_ID=\"701501\" DANTE_OPTION_NAME=\"DANTE_2_8\" CARD_NAME_5=\"AIN4\">"
                                        "<DEVICE_IO_CARD TYPE_0_IN=\"2\"/></DEVICE>", fixed);
    EXPECT_EQ (fixedDevice->danteOptionName, "DANTE_64");
    // Zero does not mean no points here: the fixed card still gives all its 64 inputs, as the next
    // check shows.
    EXPECT_EQ (fixedDevice->danteNumPoints, 0u);
    EXPECT_EQ (fixedDevice->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_INPUT], 64);
    EXPECT_TRUE (fixedDevice->slotCardName[5].isEmpty());
    // The element asks for 2 audio inputs, but a fixed master card keeps the 8 of its definition.
    EXPECT_EQ (fixedDevice->masterCard->customInputPoints[XCARD_IO_AUDIO], 8);

    // Fixed cards come from the device definition, so none of them may be written. The file would
    // otherwise seem to hold a choice that reading ignores.
    const auto saved = fixedDevice->XsaveElement();
    EXPECT_FALSE (saved.contains ("DEVICE_IO_CARD")) << saved;
    EXPECT_FALSE (saved.contains ("DANTE_OPTION_NAME")) << saved;
    EXPECT_FALSE (saved.contains ("CARD_NAME_")) << saved;
    EXPECT_FALSE (saved.contains ("DANTE_NUM_PTS")) << saved;

    // A negative count in the master card's element refuses the device.
    XLogCapture log;
    // The log is captured from just before this load, so the message cannot come from the devices
    // read above.
    XloadCardDevice ("<DEVICE DEF_ID=\"701500\"><DEVICE_IO_CARD TYPE_0_IN=\"-2\"/></DEVICE>", slots, false);
    EXPECT_TRUE (log.contains ("XDeviceIOCard::XloadXMLAttribute: Negative point count for IO type 0"));
}

TEST (XCardPersistence, CardNamesAreWrittenEscaped)
{
    XCardScope scope;
    XLogCapture log;
    auto device = XmakeCardDevice (slots);
    // Setting the fields directly gives the device names without making cards for them. The
    // attributes are written from the names, so they must appear even though no such card exists.
    device->slotCardName[2] = "R&D \"<1>\"";
    device->danteOptionName = "D&D";
    const auto attributes = XattributesOf (*device);
    EXPECT_TRUE (attributes.contains (" CARD_NAME_2=\"R&amp;D &quot;&lt;1&gt;&quot;\"")) << attributes;
    EXPECT_TRUE (attributes.contains (" DANTE_OPTION_NAME=\"D&amp;D\"")) << attributes;

    auto reread = XmakeCardDevice (slots);
    // The temporary element lives until the call has returned, so the raw pointer is valid for as
    // long as it is read here.
    ASSERT_TRUE (reread->XloadXMLAttribute (XelementWith (attributes).get()));
    EXPECT_EQ (reread->slotCardName[2], device->slotCardName[2]);
    EXPECT_EQ (reread->danteOptionName, "D&D");
    // An unknown name is kept as text while its slot stays without a card. Reading still succeeds,
    // and the unknown Dante name is reported in the log.
    EXPECT_EQ (reread->slotCard[2], nullptr);
    EXPECT_TRUE (log.contains ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown dante option card definition :D&D"));
}

TEST (XCardPersistence, MasterCountEntriesOnlyForACustomMasterCard)
{
    // The entries as the property sheet numbers them.
    const std::pair<KavrelPropertyID, int> ids[] = {
        { KPROP_ETHERNET, 96 }, { KPROP_USB, 100 }, { KPROP_INPUT_AUDIO, 101 }, { KPROP_OUTPUT_CONTROL, 106 },
        { KPROP_OUTPUT_DANTE_AUDIO, 108 }, { KPROP_CARD_SLOT_1, 114 }, { KPROP_CARD_SLOT_24, 137 },
        { KPROP_DANTE_OPTION_CARD, 162 }, { KPROP_NUM_OF_DANTE, 184 }, { KPROP_NUM_OF_NETWORK_VOLTAGE, 186 },
    };

    // The numbers are pinned because code counts along them: slot entries are found by adding to
    // KPROP_CARD_SLOT_1, with slot 24 at 114 + 23 = 137, and the last loop of this test runs from
    // 96 to 108.
    for (const auto& [id, number] : ids)
        EXPECT_EQ ((int) id, number);

    XCardScope scope;
    auto device = XmakeCardDevice (slots);
    ASSERT_TRUE (cardPersistenceChoose (*device, KPROP_OUTPUT_LOGIC, 4));

    XPropertyDataList list;
    device->XloadPropertyAttributes (list, true, true);

    // None of these counts was set, so each entry shows 1, which is a count of 0 plus one. The
    // logic output entry chosen above reads back as 4, meaning three points.
    for (auto id : { KPROP_ETHERNET, KPROP_RS232, KPROP_RS485, KPROP_POT, KPROP_INPUT_AUDIO, KPROP_INPUT_LOGIC,
                     KPROP_INPUT_CONTROL, KPROP_OUTPUT_AUDIO, KPROP_OUTPUT_CONTROL })
    {
        EXPECT_TRUE (list.entries[id].present) << (int) id;
        EXPECT_EQ ((int) list.entries[id].value, 1) << (int) id;
        EXPECT_FALSE (list.entries[id].readOnly) << (int) id;
    }

    EXPECT_EQ ((int) list.entries[KPROP_OUTPUT_LOGIC].value, 4);
    EXPECT_FALSE (list.entries[KPROP_USB].present);
    EXPECT_FALSE (list.entries[KPROP_INPUT_DANTE_AUDIO].present);
    EXPECT_FALSE (list.entries[KPROP_OUTPUT_DANTE_AUDIO].present);
    EXPECT_TRUE (list.entries[KPROP_NAME].present);

    // The Dante entries are listed once the master card may carry Dante points. An entry of 3 then
    // gives 2 network audio inputs.
    device->danteOnMasterCard = true;
    ASSERT_TRUE (cardPersistenceChoose (*device, KPROP_INPUT_DANTE_AUDIO, 3));
    XPropertyDataList withDante;
    device->XloadPropertyAttributes (withDante, true, true);
    EXPECT_EQ ((int) withDante.entries[KPROP_INPUT_DANTE_AUDIO].value, 3);
    EXPECT_TRUE (withDante.entries[KPROP_OUTPUT_DANTE_AUDIO].present);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_INPUT], 2);

    // The flag shows up in a list loaded after it was set, which is why a fresh list is filled
    // each time.
    device->nonEditable = true;
    XPropertyDataList locked;
    device->XloadPropertyAttributes (locked, true, true);
    EXPECT_TRUE (locked.entries[KPROP_INPUT_AUDIO].readOnly);
    EXPECT_TRUE (locked.entries[KPROP_CARD_SLOT_1].readOnly);

    auto fixedDevice = XmakeCardDevice (fixed);
    XPropertyDataList fixedList;
    fixedDevice->XloadPropertyAttributes (fixedList, true, true);

    // Walks the whole master card range by number, so an entry added between these two ends is
    // covered as well.
    for (int id = KPROP_ETHERNET; id <= KPROP_OUTPUT_DANTE_AUDIO; ++id)
        EXPECT_FALSE (fixedList.entries[id].present) << id;
}

TEST (XCardPersistence, RefusedMasterCountsShowTheWarningBox)
{
    XCardScope scope;
    XScriptedPrompt prompt;
    XLogCapture log;
    auto device = XmakeCardDevice (slots);
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    // Cleared after building the points, so that the flag seen below can only come from the
    // accepted choice.
    device->modified = false;

    ASSERT_TRUE (cardPersistenceChoose (*device, KPROP_INPUT_AUDIO, 9));
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 8);
    EXPECT_TRUE (device->modified);

    struct Case { KavrelPropertyID id; int value; const char* message; };
    // The device already has 19 inputs: 8 master audio, 8 from the slot 4 card, 1 network logic
    // and 2 network control. An entry of 242 asks for 241 logic inputs, and 241 + 19 = 260 is over
    // the limit of 256.
    const Case cases[] = {
        { KPROP_OUTPUT_AUDIO, 300, "<193>256" },     // beyond the card and the device
        { KPROP_INPUT_LOGIC, 242, "<192>256" },      // the card takes it, the device not
        { KPROP_RS485, 250, "<192>256" },
    };

    for (const auto& c : cases)
    {
        prompt.boxes.clear();
        EXPECT_FALSE (cardPersistenceChoose (*device, c.id, c.value)) << (int) c.id;
        // ASSERT rather than EXPECT, because the lines below read boxes[0], which does not exist
        // if no box was shown. Clearing the list on each round makes this count belong to a single
        // choice.
        ASSERT_EQ (prompt.boxes.size(), 1u) << (int) c.id;
        EXPECT_EQ (prompt.boxes[0].titleRow, 341);
        EXPECT_EQ (prompt.boxes[0].firstButtonRow, 79);
        EXPECT_EQ (prompt.boxes[0].secondButtonRow, 80);
        EXPECT_EQ (prompt.boxes[0].message, c.message) << (int) c.id;
    }

    // A refused choice must leave no trace: the master card's counts are back at 0, and the 8
    // audio inputs accepted earlier remain.
    EXPECT_EQ (device->masterCard->customOutputPoints[XCARD_IO_AUDIO], 0);
    EXPECT_EQ (device->masterCard->customInputPoints[XCARD_IO_LOGIC], 0);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 8);

    // Without a master card there is nothing to set, and nothing to show.
    prompt.boxes.clear();
    auto bareDevice = XmakeCardDevice (bare);
    EXPECT_FALSE (cardPersistenceChoose (*bareDevice, KPROP_INPUT_AUDIO, 2));
    EXPECT_TRUE (prompt.boxes.empty());
    EXPECT_TRUE (log.contains ("XCardConnectivityComponent::XupdatePropertyAttributes: No master card for property"));
    EXPECT_FALSE (cardPersistenceChoose (*bareDevice, KPROP_NUM_OF_INPUT, 2));
}

TEST (XCardPersistence, SlotCardsAreMarkedBesideTheirPointsInTheDrawing)
{
    XCardScope scope;
    auto device = XmakeCardDevice (slots);
    ASSERT_TRUE (cardPersistenceChoose (*device, KPROP_CARD_SLOT_1, "Analog In 4"));
    ASSERT_TRUE (cardPersistenceChoose (*device, cardPersistenceSlotEntry (2), "Analog Out 4"));
    // With the origin at (100, 500) the device's left edge is at x 110 and its top at y 480, as y
    // grows upwards in the drawing. Inputs fill the left half from x 111 to 159 and outputs the
    // right half from 161 to 209.
    device->compX = 10;
    device->compY = 20;
    device->compWidth = 101;       // half: 50
    device->compHeight = 200;

    // Inputs: slot 1 at 0-3, slot 4 at 4-11, then the network cards; outputs:
    // slot 2 at 0-3, then the network-logic card.
    const auto entities = XparseDxfEntities (cardPersistenceDrawn (*device));
    const auto marks = slotMarks (entities);
    // The marks come inputs first and then outputs, each in point order, which gives S1, S4 and
    // S2.
    ASSERT_EQ (marks.size(), 3u);
    EXPECT_EQ (marks[0].text, "\\U+0053\\U+0031");
    EXPECT_EQ (marks[0].x, 131 + 14);
    // Each point takes 10 units of height, so four points span 443 down to 404, a height of 39.
    // The mark sits halfway, at 443 - 19 = 424. The eight points of slot 4 start at 403 and span
    // 79, which puts their mark at 364.
    EXPECT_EQ (marks[0].y, 443 - 39 / 2);
    EXPECT_EQ (marks[1].text, "\\U+0053\\U+0034");
    EXPECT_EQ (marks[1].x, 131 + 14);
    EXPECT_EQ (marks[1].y, 403 - 79 / 2);
    EXPECT_EQ (marks[2].text, "\\U+0053\\U+0032");
    EXPECT_EQ (marks[2].x, 161 + 14);
    EXPECT_EQ (marks[2].y, 443 - 39 / 2);

    EXPECT_TRUE (hasLine (entities, 111, 443, 159, 443));
    EXPECT_TRUE (hasLine (entities, 111, 404, 159, 404));
    EXPECT_TRUE (hasLine (entities, 111, 403, 159, 403));
    EXPECT_TRUE (hasLine (entities, 111, 324, 159, 324));
    EXPECT_TRUE (hasLine (entities, 161, 443, 209, 443));
    EXPECT_TRUE (hasLine (entities, 161, 404, 209, 404));

    int hatches = 0;

    for (const auto& entity : entities)
        hatches += entity.type == "HATCH" ? 1 : 0;

    // A lower bound, one for each marked card, so hatches from the rest of the drawing do not
    // break the test.
    EXPECT_GE (hatches, 3);

    // Without a card in a slot the drawing is the connectivity component's.
    auto fixedDevice = XmakeCardDevice (fixed);
    ASSERT_TRUE (fixedDevice->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (cardPersistenceDrawn (*fixedDevice), cardPersistenceDrawn (*fixedDevice, true));
    // Removes the card objects but leaves the points and names alone. The marks must depend on the
    // card being there, not on the slot number that the points still carry.
    device->slotCard[0].reset();
    device->slotCard[1].reset();
    device->slotCard[3].reset();
    EXPECT_EQ (cardPersistenceDrawn (*device), cardPersistenceDrawn (*device, true));
}

TEST (XCardPersistence, ACloneOwnsCopiesOfTheCards)
{
    XCardScope scope;
    auto device = configuredDevice();
    auto copy = XmakeCardDevice (slots);
    auto* targetsOwnMaster = copy->masterCard.get();
    device->XobjectClone (copy.get(), true);

    ASSERT_NE (copy->masterCard, nullptr);
    EXPECT_NE (copy->masterCard.get(), device->masterCard.get());
    EXPECT_NE (copy->masterCard.get(), targetsOwnMaster);
    // The copied card must point back to its new device. If it kept the old owner, it would refer
    // to the source and be left dangling once the source is destroyed.
    EXPECT_EQ (copy->masterCard->owner, copy.get());
    EXPECT_EQ (copy->masterCard->customInputPoints[XCARD_IO_AUDIO], 8);
    EXPECT_EQ (copy->slotCardName[1], "AOUT4");
    ASSERT_NE (copy->slotCard[1], nullptr);
    EXPECT_NE (copy->slotCard[1].get(), device->slotCard[1].get());
    EXPECT_EQ (copy->slotCard[1]->cardDefinition, device->slotCard[1]->cardDefinition);
    EXPECT_EQ (copy->danteOptionName, "DANTE_2_8");
    EXPECT_EQ (copy->danteNumPoints, 4u);
    EXPECT_EQ (copy->danteMaxPoints, device->danteMaxPoints);
    EXPECT_EQ (XdescribePoints (copy->inputPoints), XdescribePoints (device->inputPoints));
    EXPECT_EQ (copy->in (9).ioLabel, "Guitar");
    // Comparing the saved text also covers what the file holds but the lines above do not check,
    // such as the escaped device name.
    EXPECT_EQ (copy->XsaveElement(), device->XsaveElement());

    // A device without a master card leaves the target's; its empty slots
    // empty the target's.
    auto bareDevice = XmakeCardDevice (bare);
    auto target = XmakeCardDevice (slots);
    auto* master = target->masterCard.get();
    bareDevice->XobjectClone (target.get(), true);
    EXPECT_EQ (target->masterCard.get(), master);
    EXPECT_EQ (target->slotCard[3], nullptr);
    EXPECT_TRUE (target->slotCardName[3].isEmpty());

    XLogCapture log;
    // The target is of another class, so the clone cannot be made and the error is logged.
    auto named = XmakeComponent<XNamedComponent>();
    device->XobjectClone (named.get(), true);
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XobjectClone: Invalid object type!"));
}

TEST (XCardPersistence, WiredDevicesAreClonedRebuiltAndDestroyed)
{
    XCardScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto source = configuredDevice();
    source->componentID = 1;
    // The plain pointer is taken before release() empties the unique_ptr. From then on the
    // container owns the device, and the pointer is valid for as long as the container lives.
    auto* sourceDevice = source.get();
    schematic->XaddChild (source.release());
    auto target = XmakeCardDevice (fixed);
    target->componentID = 2;
    target->XsetName ("Target");
    ASSERT_TRUE (target->XreConstructIOPointsFromDefinition());
    auto* targetDevice = target.get();
    schematic->XaddChild (target.release());

    // Links outputs 0 to 3 of device 1 to the same inputs of device 2. Outputs 0 and 1 belong to
    // the source's master card, and 2 and 3 are the first two of its slot 2 card.
    for (int k = 0; k < 4; ++k)
        ASSERT_NE (sourceDevice->out (k).XcreateNewOutputLink (1, k, 2, k), nullptr) << k;

    auto copy = XmakeCardDevice (slots);
    sourceDevice->XobjectClone (copy.get(), true);
    // The clone carries the link of output 0 although it was never added to the schematic.
    EXPECT_EQ (copy->out (0).ioOutputLinks.size(), 1);

    juce::var none ("None");
    // Emptying slot 2 takes away the points behind links 2 and 3, so the target's inputs 2 and 3
    // must lose their link while input 0 keeps its own.
    ASSERT_TRUE (sourceDevice->XupdatePropertyAttributes (cardPersistenceSlotEntry (2), none));
    ASSERT_TRUE (targetDevice->XreConstructIOPointsFromDefinition());
    EXPECT_NE (targetDevice->in (0).ioInputLink, nullptr);
    EXPECT_EQ (targetDevice->in (2).ioInputLink, nullptr);
    EXPECT_EQ (targetDevice->in (3).ioInputLink, nullptr);
    // Set last, so that the flag is on while the container destroys the wired devices. The clone
    // was declared later and is destroyed before the container.
    schematic->loading = true;
}
