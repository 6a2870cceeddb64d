/*
 * Checks how the cards of a device are turned into its input and output points, and what becomes
 * of existing points when the cards change. Each test sets up cards through property entries,
 * element text or fields, lets the device rebuild its points, and compares the lists with expected
 * ones put together by the small text helpers. A rebuild reuses point objects by position, so
 * links and labels are checked along with the counts. Rebuilds that would pass 256 inputs, or in
 * which a card fails, must leave the old lists in place.
 */
#include "XCardTestSupport.h"

#include <model/system/XSystemIO.h>

using namespace XCardFixture;

namespace
{
    bool cardPointsChoose (XFixtureCardDevice& device, KavrelPropertyID id, const juce::var& v)
    {
        juce::var value (v);
        return device.XupdatePropertyAttributes (id, value);
    }

    KavrelPropertyID cardPointsSlotEntry (int slot)   { return (KavrelPropertyID) (KPROP_CARD_SLOT_1 + slot - 1); }

    /** A device of kind with its points, added to container under id. */
    XFixtureCardDevice& addDevice (XBaseContainer& container, unsigned short id, KavrelObjectID kind)
    {
        auto device = XmakeCardDevice (kind);
        device->componentID = id;
        device->XsetName ("D" + juce::String (id));
        EXPECT_TRUE (device->XreConstructIOPointsFromDefinition());
        // The reference is taken before release() empties the unique_ptr. The container owns the
        // device afterwards, so the reference must not outlive the container.
        auto& added = *device;
        container.XaddChild (device.release());
        return added;
    }

    std::vector<int> typeIndexes (const juce::Array<XIO*>& points)
    {
        std::vector<int> indexes;

        for (auto* point : points)
            indexes.push_back (point->ioTypeIndex);

        return indexes;
    }

    juce::StringArray repeat (const juce::String& text, int times)
    {
        juce::StringArray texts;

        for (int i = 0; i < times; ++i)
            texts.add (text);

        return texts;
    }

    // Both ends are included: ("Audio", 2, 4) gives Audio 2, Audio 3 and Audio 4.
    juce::StringArray numbered (const juce::String& name, int first, int last)
    {
        juce::StringArray texts;

        for (int i = first; i <= last; ++i)
            texts.add (name + " " + juce::String (i));

        return texts;
    }

    // Flattens the parts into one list in the order given, so that an expected list can be written
    // card by card.
    juce::StringArray joined (std::initializer_list<juce::StringArray> parts)
    {
        juce::StringArray all;

        for (const auto& part : parts)
            all.addArray (part);

        return all;
    }

    /** Fails the points of one slot's card when armed. */
    class XFailingCardDevice : public XFixtureCardDevice
    {
    public:
        bool xconstructCardPoints (XDeviceIOCard& card, juce::uint32 requested, int cardSlot,
                                   KavrelIOCardAvailableType cardKind, KavrelIOType pointKind,
                                   KavrelIOBehavior direction, juce::Array<XIO*>& existing,
                                   juce::Array<XIO*>& newList, int& reusePosition, int& newCount) override
        {
            // Fails before the base class is called, so the failing card adds nothing itself,
            // while cards built earlier in the same rebuild have already done their work.
            if (cardSlot == failingSlot)
                return false;

            return XFixtureCardDevice::xconstructCardPoints (card, requested, cardSlot, cardKind, pointKind, direction,
                                                             existing, newList, reusePosition, newCount);
        }

        // Slot cards count from 1 and the master card uses -1, so 0 matches neither and lets the
        // rebuild go through.
        int failingSlot = 0;
    };
}

//==============================================================================
TEST (XCardPoints, PointsStandByKindThenCardWithTheirLabelsAndIndexes)
{
    XCardScope scope;
    auto device = XmakeCardDevice (fixed);
    // Three points keep the expected lists short. Leaving the count at 0 would give all 64 points
    // of the card.
    device->danteNumPoints = 3;
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());

    // Each text reads kind/direction/slot: 4 is system audio, 2 network audio and 5 logic; 0 is an
    // input and 1 an output; -1 marks a point that does not come from a slot card.
    EXPECT_EQ (XdescribePoints (device->inputPoints), joined ({ repeat ("4/0/-1", 8), repeat ("2/0/-1", 3) }));
    EXPECT_EQ (XbaseLabelsOf (device->inputPoints), joined ({ numbered ("Mic", 1, 8), numbered ("Dante", 1, 3) }));
    EXPECT_EQ (XdescribePoints (device->outputPoints),
               joined ({ repeat ("4/1/-1", 8), repeat ("2/1/-1", 3), repeat ("5/1/-1", 2) }));
    EXPECT_EQ (XbaseLabelsOf (device->outputPoints),
               joined ({ numbered ("Audio", 1, 8), numbered ("Dante", 1, 3), numbered ("Logic", 1, 2) }));
    // The type index starts again at 0 for each kind: 0 to 7 for audio, 0 to 2 for Dante and 0 to
    // 1 for logic. The point number checked below runs through the whole list instead.
    EXPECT_EQ (typeIndexes (device->outputPoints), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 0, 1 }));
    EXPECT_EQ (device->numInPoints, 11);
    EXPECT_EQ (device->numOutPoints, 13);

    for (auto* list : { &device->inputPoints, &device->outputPoints })
    {
        // Starts again for each list, as inputs and outputs number their Dante points separately.
        int dante = 0;

        for (int i = 0; i < list->size(); ++i)
        {
            EXPECT_EQ ((*list)[i]->ioPointNum, i);
            EXPECT_EQ ((*list)[i]->owner, device.get());

            if (auto* network = dynamic_cast<XSystemNetworkAudioIO*> ((*list)[i]))
                EXPECT_EQ (network->danteIndex, dante++);
        }

        // Without this check the loop would also pass if no point were a network audio point.
        EXPECT_EQ (dante, 3);
    }

    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 8);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_OUTPUT], 8);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_OUTPUT], 3);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_LOGIC][XIO_OUTPUT], 2);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_LOGIC][XIO_INOUT], 0);

    // Slot cards: labels restart with each card, and the points carry the slot.
    auto slotted = XmakeCardDevice (slots);
    ASSERT_TRUE (cardPointsChoose (*slotted, KPROP_CARD_SLOT_1, "Analog In 4"));
    ASSERT_TRUE (cardPointsChoose (*slotted, cardPointsSlotEntry (3), "Analog In 4"));
    // Kind comes before card: the audio points of slots 1 and 3 stand together ahead of the logic
    // points of slot 4, which this kind of device has from the start. The network logic and
    // control points come last.
    EXPECT_EQ (XdescribePoints (slotted->inputPoints),
               joined ({ repeat ("4/0/1", 4), repeat ("4/0/3", 4), repeat ("5/0/4", 8), { "3/0/-1", "7/0/-1", "7/0/-1" } }));
    EXPECT_EQ (XbaseLabelsOf (slotted->inputPoints),
               joined ({ { "Line L" }, numbered ("Audio", 2, 4), { "Line L" }, numbered ("Audio", 2, 4), numbered ("Logic", 1, 8),
                         { "Net Logic 1", "Net Control 1", "Net Control 2" } }));
}

TEST (XCardPoints, DanteCountSelectsThePointsOfTheCard)
{
    XCardScope scope;

    struct Case { juce::uint32 requested; int points; };
    // A count of 0 means the whole card, and a count above the card's 64 is cut to 64. Anything
    // between is taken as it is, so 16 gives 8 + 16 = 24 inputs in all.
    const Case cases[] = { { 16, 16 }, { 0, 64 }, { 64, 64 }, { 65, 64 } };

    for (const auto& c : cases)
    {
        auto device = XmakeCardDevice (fixed);
        // Set directly rather than through the property entry, so that a value such as 65 reaches
        // the rebuild.
        device->danteNumPoints = c.requested;
        ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
        EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_INPUT], c.points) << c.requested;
        EXPECT_EQ (device->pointCountByType[XIOTYPE_NETWORK_AUDIO][XIO_OUTPUT], c.points) << c.requested;
        EXPECT_EQ (device->inputPoints.size(), 8 + c.points);
    }
}

TEST (XCardPoints, RebuildingWithTheSameCardsMakesNothingAndKeepsEveryLink)
{
    XCardScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& source = addDevice (*schematic, 1, fixed);
    auto& target = addDevice (*schematic, 2, slots);
    // An entry of 9 means 8 master inputs. With the four of slot 1 the target has 12 audio inputs
    // to link.
    ASSERT_TRUE (cardPointsChoose (target, KPROP_INPUT_AUDIO, 9));
    ASSERT_TRUE (cardPointsChoose (target, KPROP_CARD_SLOT_1, "Analog In 4"));

    std::vector<XComponent*> links;

    // The source has 8 audio outputs for 12 inputs, so the index wraps: outputs 0 to 3 feed two
    // inputs each, which also tests outputs with several links.
    for (int i = 0; i < 12; ++i)
    {
        links.push_back (dynamic_cast<XComponent*> (source.out (i % 8).XcreateNewOutputLink (1, i % 8, 2, i)));
        ASSERT_NE (links.back(), nullptr) << i;
    }

    // Copies of the lists hold the same point objects, so the comparison below shows that the very
    // objects were kept and in the same order.
    const auto inputs = target.inputPoints;
    const auto outputs = source.outputPoints;

    // Declared after the set-up, so the points made there are not counted.
    XPointCreationCounter counter;

    // The second pass starts from lists that were themselves rebuilt, so a fault left behind by
    // the first pass would show.
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE (target.XreConstructIOPointsFromDefinition());
        ASSERT_TRUE (source.XreConstructIOPointsFromDefinition());
    }

    EXPECT_EQ (counter.count(), 0);
    EXPECT_EQ (target.inputPoints, inputs);
    EXPECT_EQ (source.outputPoints, outputs);

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (target.in (i).ioInputLink, links[(size_t) i]) << i;

    schematic->loading = true;
}

TEST (XCardPoints, ReuseFollowsPositionsNotCards)
{
    XCardScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& source = addDevice (*schematic, 1, fixed);
    auto& target = addDevice (*schematic, 2, slots);
    ASSERT_TRUE (cardPointsChoose (target, KPROP_INPUT_AUDIO, 9));                 // 8 master inputs
    ASSERT_TRUE (cardPointsChoose (target, KPROP_CARD_SLOT_1, "Analog In 4"));

    // The master's inputs 5 to 8 and the four slot-1 inputs, linked.
    for (int k = 0; k < 8; ++k)
        ASSERT_NE (source.out (k).XcreateNewOutputLink (1, k, 2, 4 + k), nullptr) << k;

    // The list now holds master inputs at 0 to 7, slot 1 at 8 to 11, the logic card at 12 to 19
    // and three network points. The new links lead to positions 4 to 11.
    const auto before = target.inputPoints;
    XLogCapture log;

    ASSERT_TRUE (cardPointsChoose (target, KPROP_INPUT_AUDIO, 5));                 // 4 master inputs
    // Four points fewer than before: 4 master, 4 from slot 1, 8 logic, 1 network logic and 2
    // network control make 19.
    ASSERT_EQ (target.inputPoints.size(), 4 + 4 + 8 + 1 + 2);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (target.inputPoints[i], before[i]) << i;

    // The slot card's points are the objects that stood at 4 to 7, with the
    // links that were made to the master's inputs 5 to 8.
    for (int i = 4; i < 8; ++i)
    {
        EXPECT_EQ (target.in (i).ioCardSlot, 1);
        ASSERT_NE (target.in (i).ioInputLink, nullptr);
        EXPECT_EQ (source.out (i - 4).ioOutputLinks.size(), 1);
    }

    // A reused point takes the label of the card it now belongs to, so position 4 starts the slot
    // card's labels.
    EXPECT_EQ (XbaseLabelsOf (target.inputPoints)[4], "Line L");
    EXPECT_EQ (XbaseLabelsOf (target.inputPoints)[7], "Audio 4");

    // The former slot-1 points went with their links.
    for (int k = 4; k < 8; ++k)
        EXPECT_TRUE (source.out (k).ioOutputLinks.isEmpty()) << k;

    EXPECT_FALSE (log.contains ("ERROR"));
    schematic->loading = true;
}

TEST (XCardPoints, ADeviceWithoutCardsEndsWithoutPoints)
{
    XCardScope scope;
    // The element lists two inputs and one output, yet points exist only where a card gives them,
    // so none is left after reading.
    auto device = XloadCardDevice ("<DEVICE DEF_ID=\"701502\" CH_OFFSET_DONE=\"TRUE\">"
                                   "<SA_IN DEF_ID=\"280004\"/><SL_IN DEF_ID=\"280005\"/><SA_OUT DEF_ID=\"280004\" IO=\"1\"/>"
                                   "</DEVICE>", bare);
    EXPECT_TRUE (device->inputPoints.isEmpty());
    EXPECT_TRUE (device->outputPoints.isEmpty());
    EXPECT_EQ (device->numInPoints, 0);
    EXPECT_EQ (device->numOutPoints, 0);
}

TEST (XCardPoints, ChangesBeyondTheLimitAreRefusedAndKeepThePoints)
{
    XCardScope scope;
    XScriptedPrompt prompt;
    XLogCapture log;
    auto device = XmakeCardDevice (slots);
    // Beside the master: LOG8, one network-logic and two network-control points.
    XsetMasterAudioInputs (*device, 245);
    // 245 master inputs and the 11 others make exactly 256, which is still allowed. Each choice
    // below goes over: 4 more for the slot card, 1 more for network logic and 8 more for Dante.
    ASSERT_EQ (device->inputPoints.size(), 256);
    const auto before = device->inputPoints;

    EXPECT_FALSE (cardPointsChoose (*device, KPROP_CARD_SLOT_1, "Analog In 4"));
    // The refused card is taken out again together with its name, since a name left behind would
    // be saved without its card.
    EXPECT_EQ (device->slotCard[0], nullptr);
    EXPECT_TRUE (device->slotCardName[0].isEmpty());
    EXPECT_FALSE (cardPointsChoose (*device, KPROP_NUM_OF_NETWORK_LOGIC, 2));
    EXPECT_EQ (device->networkLogicNumPoints, 1u);
    EXPECT_FALSE (cardPointsChoose (*device, KPROP_DANTE_OPTION_CARD, "Dante 2-8"));
    EXPECT_EQ (device->danteCard, nullptr);
    EXPECT_EQ (device->inputPoints, before);
    EXPECT_TRUE (device->hooks.isEmpty());

    ASSERT_EQ (prompt.boxes.size(), 3u);

    for (const auto& box : prompt.boxes)
    {
        EXPECT_EQ (box.kind, XComponentPromptBox::XWARNING);
        EXPECT_EQ (box.titleRow, 341);
        EXPECT_EQ (box.firstButtonRow, 79);
        EXPECT_EQ (box.secondButtonRow, 80);
        EXPECT_EQ (box.message, "<192>256");
    }

    // Read from a file, a master card may hold more; the rebuild refuses it.
    ASSERT_TRUE (device->masterCard->XloadXML (XparseElement ("<DEVICE_IO_CARD TYPE_0_IN=\"250\"/>").get()));
    // 250 + 11 = 261 inputs. The rebuild itself checks the limit, because counts read into the
    // master card do not pass through the property entries.
    EXPECT_FALSE (device->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (device->inputPoints, before);
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XreConstructIOPointsFromDefinition: The cards give more than 256 input points, points kept"));
}

TEST (XCardPoints, AFailingCardLeavesBothListsAsTheyWere)
{
    XCardScope scope;
    XLogCapture log;
    // Made by hand because the shared helper creates the plain fixture class. The kind is set
    // before the device is initialized.
    auto device = std::make_unique<XFailingCardDevice>();
    device->objectID = slots;
    device->XobjectInitialize();
    ASSERT_TRUE (cardPointsChoose (*device, KPROP_INPUT_AUDIO, 3));
    ASSERT_TRUE (cardPointsChoose (*device, KPROP_CARD_SLOT_1, "Analog In 4"));
    const auto inputs = device->inputPoints;
    const auto outputs = device->outputPoints;
    // Kept as text because comparing the pointers alone would not show a kept point that had been
    // relabelled or moved to another card.
    const auto described = XdescribePoints (inputs);
    const auto labels = XbaseLabelsOf (inputs);
    const int counts = device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT];

    device->failingSlot = 1;
    // Takes the count itself, without the offset of the property entry. Going from 2 master inputs
    // to 1 moves the slot card's points up by one, so a rebuild that changed points before the
    // failure would show in the descriptions or labels.
    device->masterCard->XsetCustomInputPointsForType (XCARD_IO_AUDIO, 1);
    EXPECT_FALSE (device->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (device->inputPoints, inputs);
    EXPECT_EQ (device->outputPoints, outputs);
    EXPECT_EQ (XdescribePoints (device->inputPoints), described);
    EXPECT_EQ (XbaseLabelsOf (device->inputPoints), labels);
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], counts);
    // The message counts slots from 0, so the card in slot 1 is reported as number 0.
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing IO Card #:0"));

    // -1 stands for the master card, whose failure has a message of its own.
    device->failingSlot = -1;
    EXPECT_FALSE (device->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (device->inputPoints, inputs);
    EXPECT_TRUE (log.contains ("*ERROR  * XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Master Card!"));

    device->failingSlot = 0;
    EXPECT_TRUE (device->XreConstructIOPointsFromDefinition());
    // The count set before the failures now takes effect: 1 master input and 4 from slot 1 make 5.
    EXPECT_EQ (device->pointCountByType[XIOTYPE_SYSTEM_AUDIO][XIO_INPUT], 5);
}
