/*
 * Checks the physical I/O cards: how definition and slot decide their name, direction and buffers,
 * which module channels they reset, what they save and refuse to load, and how they treat labels.
 * Classes are registered first, since cards are then created by id. XsetCardSlotNumber is the
 * central step, as it names the card and builds its points, so tests set the buffer base before it
 * and ask for buffers after it. For resets, modules with all values at 1 are attached to the card,
 * and a channel found at -1000 has been reset.
 */
#include "XDSPTestSupport.h"

#include <model/compilable/XDSPPhysicalIO.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XObjectFactory.h>

namespace
{
    constexpr KavrelObjectID dspPhysicalIOCardOperations = 801;   // parameter 4: NO_PRESET by channel, default -1000

    // Creates a card by id and returns it only if it really is a physical I/O card. Ownership
    // moves by release after the cast has succeeded; otherwise the object is deleted here and the
    // caller gets null.
    std::unique_ptr<XDSPPhysicalIOCardComponent> dspPhysicalIOCardMakeCard (KavrelObjectID id)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
        EXPECT_NE (card, nullptr) << id;

        if (card != nullptr)
            object.release();

        return std::unique_ptr<XDSPPhysicalIOCardComponent> (card);
    }

    /** The channels of module whose "Level" was reset to -1000. */
    std::vector<int> resetChannels (XCompilableComponent& module)
    {
        std::vector<int> channels;

        // The mask ignores the channel byte and demands parameter 4 with the other bytes 0. Key
        // 0x00030004 with -1000 yields channel 3. Callers compare with rising lists, so they count
        // on the values being walked in key order.
        for (const auto& [key, value] : module.XgetCurrentValues()->values)
            if ((key & 0xFF00FFFFu) == 0x00000004u && (int) value->value == -1000)
                channels.push_back ((int) ((key >> 16) & 0xFF));

        return channels;
    }

    std::unique_ptr<XTestDSPModule> dspPhysicalIOCardSystemModule (int channels)
    {
        auto module = XmakeModule (dspPhysicalIOCardOperations, channels, 1);

        // Level's default is the reset value -1000 itself, so the values are moved to 1 first;
        // otherwise untouched channels would look reset.
        for (auto& entry : module->XgetCurrentValues()->values)
            entry.second->XsetValue (1);

        return module;
    }
}

TEST (XDSPPhysicalIOCard, EveryKindByItsTable)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    struct Case
    {
        KavrelObjectID id; unsigned int slot; int points; juce::uint16 base;
        const char* name; int ioType; bool input; int offset; juce::uint16 firstBuffer;
    };

    // For most slot cards the offset is (slot - 1) x points: slot 3 with 2 points gives 4. Serial
    // cards use slot - 1 alone. First buffers add the base, and relay and serial cards take 4
    // buffers per slot, so a relay card in slot 2 has offset 2 but buffer 4. The cards in slots 31
    // to 34 have offset 0 and start at their base.
    const Case cases[] = {
        { 65527,  3,  2,   0, "Analog Audio Card S3",  4, true,  4,   4 },
        { 65526,  1,  2,   0, "Analog Audio Card S1",  4, false, 0,   0 },
        { 65515,  2,  4,   0, "AES/EBU Card S2",       4, true,  4,   4 },
        { 65514,  2,  4,   0, "AES/EBU Card S2",       4, false, 4,   4 },
        { 65513,  1,  2,   0, "USB Card S1",           4, true,  0,   0 },
        { 65512,  5,  2,   0, "USB Card S5",           4, false, 8,   8 },
        { 65521,  1,  4, 256, "GPIO Voltage Card S1",  8, true,  0, 256 },
        { 65523,  2,  8,   0, "GPIO Card S2",          5, true,  8,   8 },
        { 65522,  1,  8,   0, "GPIO Card S1",          5, false, 0,   0 },
        { 65505,  2,  2,   0, "Relay Card S2",         5, false, 2,   4 },
        { 65507,  2,  1,   0, "Serial",                7, true,  1,   4 },
        { 65506,  3,  2,   0, "Serial",                7, false, 2,   8 },
        { 65525, 31, 16,  64, "Dante Card",            2, true,  0,  64 },
        { 65524, 31, 16,  64, "Dante Card",            2, false, 0,  64 },
        { 65511, 33,  8,  64, "Network Logic",         3, true,  0,  64 },
        { 65510, 33,  8,  64, "Network Logic",         3, false, 0,  64 },
        { 65509, 34,  4, 320, "Network Voltage",       7, true,  0, 320 },
        { 65508, 34,  4, 320, "Network Voltage",       7, false, 0, 320 },
        { 65520, 32,  8, 128, "Action Trigger Module", 5, false, 0, 128 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto card = dspPhysicalIOCardMakeCard (c.id);
        ASSERT_NE (card, nullptr);
        // The base is part of the buffer number: a voltage card in slot 1 with base 256 starts at
        // buffer 256.
        card->ioBufferBase = c.base;
        card->XsetCardSlotNumber (c.slot, c.points);

        EXPECT_EQ (card->compName, c.name);
        EXPECT_EQ (card->ioType, c.ioType);
        EXPECT_EQ (card->inputCard, c.input);
        EXPECT_EQ (card->XgetModuleChannelOffset(), c.offset);
        EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (0), c.firstBuffer);
        // Adding to a 16-bit value gives an int, so the cast brings it back to the type being
        // compared.
        EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (1), (juce::uint16) (c.firstBuffer + 1));
        // The input group count follows the number of points on output cards as well as input
        // cards.
        EXPECT_EQ (card->numInGroups, c.points);
        EXPECT_FALSE (card->XallowDelete());
        EXPECT_FALSE (card->XallowCopy());
    }
}

TEST (XDSPPhysicalIOCard, PointsOfAnAnalogCardAndTheirBuffers)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    auto card = dspPhysicalIOCardMakeCard (65527);
    card->XsetCardSlotNumber (3, 2);
    // An input card carries its points as outputs, because it is a source for the rest of the
    // design.
    ASSERT_EQ (card->outputPoints.size(), 2);
    EXPECT_NE (dynamic_cast<XDSPPhysicalAudioIO*> (card->outputPoints[0]), nullptr);
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (0), 4);
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (1), 5);

    // The same count again renames without rebuilding.
    auto* first = card->outputPoints[0];
    // Comparing the address shows that the point objects survive a move to another slot with the
    // same count, so pointers held to them stay valid; only the name changes.
    card->XsetCardSlotNumber (4, 2);
    EXPECT_EQ (card->outputPoints[0], first);
    EXPECT_EQ (card->compName, "Analog Audio Card S4");
}

TEST (XDSPPhysicalIOCard, ACardOutsideItsSlotsHasNoBuffers)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    auto card = dspPhysicalIOCardMakeCard (65527);
    auto hardware = dspPhysicalIOCardSystemModule (4);
    card->hardwareModule = hardware.get();
    // Slot 0 means the card is in no slot, so it has no channels or buffers of its own.
    card->XsetCardSlotNumber (0, 2);

    XLogCapture log (XLOG_ERROR);
    // 0xFFFF is the answer for no buffer, and an error is logged with it.
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (0), 0xFFFF);
    EXPECT_TRUE (log.contains ("XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint"));
    // Even with a hardware module attached, a card in no slot must not reset channels that belong
    // to other cards.
    card->XresetSystemModuleParameters();
    EXPECT_TRUE (resetChannels (*hardware).empty());
}

TEST (XDSPPhysicalIOCard, LeavingASlotResetsTheKindsChannels)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    struct Case { KavrelObjectID id; unsigned int slot; std::vector<int> hardware; std::vector<int> system; };
    // All rows use slot 2 with 2 points, so a card's own channels are (2 - 1) x 2 = 2 and the
    // next, 3. What differs by kind is which of the two modules is reset.
    const Case cases[] = {
        { 65527, 2, { 2, 3 }, { 2, 3 } },   // analog input: hardware and system
        { 65526, 2, {}, {} },               // analog output: nothing
        { 65522, 2, { 2, 3 }, {} },         // logic output: hardware only
        { 65523, 2, {}, {} },               // logic input: nothing
        { 65505, 2, {}, {} },               // relay: nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto card = dspPhysicalIOCardMakeCard (c.id);
        auto hardware = dspPhysicalIOCardSystemModule (6);
        auto system = dspPhysicalIOCardSystemModule (6);
        // Both modules are attached for every kind, so an empty list means the card chose to leave
        // that module alone, not that it was missing.
        card->hardwareModule = hardware.get();
        card->systemModule = system.get();
        card->XsetCardSlotNumber (c.slot, 2);
        card->XresetSystemModuleParameters();
        EXPECT_EQ (resetChannels (*hardware), c.hardware);
        EXPECT_EQ (resetChannels (*system), c.system);
    }
}

TEST (XDSPPhysicalIOCard, TheTriggerCardClearsTheTriggerChannelsItNoLongerHas)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    struct Case { int points; int firstReset; };

    for (const auto& c : { Case { 8, 8 }, Case { 64, 64 } })
    {
        auto card = dspPhysicalIOCardMakeCard (65520);
        auto cpu = dspPhysicalIOCardSystemModule (64);
        // The CPU module must be attached before the slot is set, because setting the slot and
        // point count is what clears the surplus channels.
        card->cpuModule = cpu.get();
        card->XsetCardSlotNumber (32, c.points);

        std::vector<int> expected;
        // With 8 points the channels 8 to 63 are reset and 0 to 7 keep their 1; with 64 points
        // nothing is left over and the list is empty.
        for (int channel = c.firstReset; channel < 64; ++channel)
            expected.push_back (channel);

        EXPECT_EQ (resetChannels (*cpu), expected) << c.points;

        // Leaving the slot goes further and resets all 64 channels, including those the card still
        // had.
        card->XresetSystemModuleParameters();
        EXPECT_EQ (resetChannels (*cpu).size(), 64u);
    }
}

TEST (XDSPPhysicalIOCard, CardAttributesRoundTrip)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    auto card = dspPhysicalIOCardMakeCard (65523);
    card->XsetCardSlotNumber (5, 8);
    card->typeOrder = 2;
    // Quotes, an ampersand and angle brackets have to be escaped in the attribute and come back
    // unchanged.
    card->nameOverride = "In \"A\" & <B>";

    const auto text = XmoduleText (*card, false);
    EXPECT_TRUE (text.contains (" Slot=\"5\" PointsPerCard=\"8\" NameOverride=\"In &quot;A&quot; &amp; &lt;B&gt;\" TypeOrder=\"2\""))
        << text;

    auto element = juce::parseXML (text);
    auto reread = dspPhysicalIOCardMakeCard (65523);
    ASSERT_TRUE (reread->XloadXML (element.get()));
    EXPECT_EQ (reread->slot, 5u);
    EXPECT_EQ (reread->nameOverride, card->nameOverride);
    // Saving the reread card must give the same text, which covers the attributes not compared one
    // by one.
    EXPECT_EQ (XmoduleText (*reread, false), text);

    // Missing attributes are no error: the slot falls back to 0 and the override to an empty name.
    element->removeAttribute ("Slot");
    element->removeAttribute ("NameOverride");
    auto bare = dspPhysicalIOCardMakeCard (65523);
    ASSERT_TRUE (bare->XloadXML (element.get()));
    EXPECT_EQ (bare->slot, 0u);
    EXPECT_TRUE (bare->nameOverride.isEmpty());

    auto clone = dspPhysicalIOCardMakeCard (65523);
    // Any non-null module will do here, so the card points at itself. The clone must copy the
    // plain attributes but not this link.
    card->hardwareModule = card.get();
    card->XobjectClone (clone.get(), true);
    EXPECT_EQ (clone->typeOrder, 2);
    EXPECT_EQ (clone->hardwareModule, nullptr);
}

TEST (XDSPPhysicalIOCard, CountsADefinitionCannotHaveRefuseTheFile)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    auto card = dspPhysicalIOCardMakeCard (65523);
    card->XsetCardSlotNumber (5, 8);
    const auto text = XmoduleText (*card, false);

    // A count from a file that is larger than the walks over the channels
    // and points can take is refused when read, before anything walks it.
    const struct { const char* attribute; const char* value; const char* logged; } rows[] = {
        { "NUM_IN",        "2147483647",           "NUM_IN of GPIO Card S5 is 2147483647, outside 0 to 256" },
        { "NUM_IN",        "4294967296",           "NUM_IN of GPIO Card S5 is 2147483647, outside 0 to 256" },
        { "NUM_IN",        "18446744073709551616", "NUM_IN of GPIO Card S5 is 2147483647, outside 0 to 256" },
        { "NUM_IN",        "257",                  "NUM_IN of GPIO Card S5 is 257, outside 0 to 256" },
        { "NUM_IN",        "-1",                   "NUM_IN of GPIO Card S5 is -1, outside 0 to 256" },
        { "NUM_OUT",       "2147483647",           "NUM_OUT of GPIO Card S5 is 2147483647, outside 0 to 256" },
        { "NUM_IN_IO",     "2147483647",           "NUM_IN_IO of GPIO Card S5 is 2147483647, outside 0 to 256" },
        { "IN_OFFSET",     "-5",                   "IN_OFFSET of GPIO Card S5 is -5, outside 0 to 256" },
        { "NUM_FRQ",       "2147483647",           "NUM_FRQ of GPIO Card S5 is 2147483647, outside 0 to 65535" },
        { "PointsPerCard", "2147483647",           "PointsPerCard of GPIO Card S5 is 2147483647, outside 0 to 256" },
        { "Slot",          "-1",                   "Slot of GPIO Card S5 is -1, outside 0 to 34" },
        { "Slot",          "35",                   "Slot of GPIO Card S5 is 35, outside 0 to 34" },
        { "TypeOrder",     "4294967296",           "TypeOrder of GPIO Card S5 is 2147483647, outside 0 to 256" },
    };

    // Oversized numbers are held at 2147483647 and not wrapped. 4294967296 is 2 to the power 32
    // and would wrap to 0, which is inside the range and would let a wrong file load.
    for (const auto& row : rows)
    {
        XLogCapture log;
        auto element = juce::parseXML (text);
        ASSERT_NE (element, nullptr);
        // Each row parses the text anew and changes one attribute, so the refusal can only come
        // from that one.
        element->setAttribute (row.attribute, row.value);
        // The new card has not been given a slot, so the "GPIO Card S5" in the message comes from
        // the name in the file.
        auto reread = dspPhysicalIOCardMakeCard (65523);
        EXPECT_FALSE (reread->XloadXML (element.get())) << row.attribute << "=" << row.value;
        EXPECT_TRUE (log.contains (juce::String (row.logged) + "; the file is refused")) << row.attribute << "=" << row.value << "\n" << log.text();
    }

    // The most points a list holds load.
    auto element = juce::parseXML (text);
    // The upper limit itself is allowed: 256 loads where 257 was refused above.
    element->setAttribute ("NUM_IN", 256);
    element->setAttribute ("PointsPerCard", 256);
    auto reread = dspPhysicalIOCardMakeCard (65523);
    EXPECT_TRUE (reread->XloadXML (element.get()));
    EXPECT_EQ (reread->numInGroups, 256);
}

TEST (XDSPPhysicalIOCard, DanteTransmitLabelsMustBeSetAndDistinct)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    XScriptedPrompt prompt;

    // Only the transmit card, 65524, checks its labels. The receive card, 65525, runs the same
    // steps and must accept both labels with no message.
    for (KavrelObjectID id : { 65524, 65525 })
    {
        auto card = dspPhysicalIOCardMakeCard (id);
        card->XsetCardSlotNumber (31, 4);
        // The transmit card takes signals in from the design, so its labelled points are on the
        // input side.
        auto& points = id == 65524 ? card->inputPoints : card->outputPoints;
        ASSERT_EQ (points.size(), 4);
        // The label sits on point 1 while point 0 is the one being checked, so "Stage" counts as a
        // duplicate on another point.
        points[1]->ioLabel = "Stage";

        juce::String empty, duplicate ("Stage"), message;
        const bool output = id == 65524;
        EXPECT_EQ (card->XtriggerConnectivityComponentCheckLabelName (false, points[0], nullptr, empty, message), ! output);
        EXPECT_EQ (message, output ? "<224>" : "");
        // The message is cleared so the second check can't pass on text left by the first.
        message.clear();
        EXPECT_EQ (card->XtriggerConnectivityComponentCheckLabelName (false, points[0], nullptr, duplicate, message), ! output);
        EXPECT_EQ (message, output ? "<225>Stage" : "");
    }
}

TEST (XDSPPhysicalIOCard, LabelsGoUpAsTheDevicesPoints)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    struct Device : public XComponent
    {
        // Stands in for the device that owns the card and records each label handed up as point
        // number, direction, point type and label.
        bool XtriggerConnectivityComponentLabelChange (bool, XComponent* source, XComponent*, bool, juce::String& label) override
        {
            auto* point = dynamic_cast<XIO*> (source);
            seen.add (juce::String (point->ioPointNum) + " " + juce::String (point->ioInOut) + " "
                      + juce::String (point->ioPointType) + " " + label);
            return true;
        }

        juce::StringArray seen;
    } device;

    for (KavrelObjectID id : { 65527, 65520 })
    {
        auto card = dspPhysicalIOCardMakeCard (id);
        // The owner is what receives the label, so it is set before the label change is processed.
        card->owner = &device;
        card->XsetCardSlotNumber (id == 65520 ? 32 : 2, 4);
        card->typeOrder = 1;
        auto& points = card->inputCard ? card->outputPoints : card->inputPoints;
        ASSERT_EQ (points.size(), 4);
        juce::String label ("Lectern");
        // Both cards report success, although only the analog card passes the label on to its
        // owner.
        EXPECT_TRUE (card->XtriggerConnectivityComponentPostLabelChangeProcessing (false, points[2], nullptr, label));
    }

    // The analog input card's output 2 is the device's input 1 x 4 + 2; the trigger card hands nothing up.
    EXPECT_EQ (device.seen, juce::StringArray ("6 0 4 Lectern"));

    // The behaviour is read from the definition alone, without a card. It is the reverse of the
    // card's direction: an input card behaves as an output. A null definition gives 99.
    auto* analogIn = XDefinitionLibraryManager::XgetDefinition (65527u);
    auto* analogOut = XDefinitionLibraryManager::XgetDefinition (65526u);
    EXPECT_EQ (XDSPPhysicalIOCardComponent::XgetIOBehaviour (analogIn), XIO_OUTPUT);
    EXPECT_EQ (XDSPPhysicalIOCardComponent::XgetIOBehaviour (analogOut), XIO_INPUT);
    EXPECT_EQ (XDSPPhysicalIOCardComponent::XgetIOBehaviour (nullptr), 99);
}
