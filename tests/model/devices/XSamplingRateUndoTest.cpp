/*
 * Changes the sampling rate of a processor's design and checks that a single undo restores the
 * design, the device's cards and the stored module values. The fixture loads a test processor,
 * fills its two slots and empties the undo buffer, so each test starts with no recorded steps. The
 * tests then go through samplingRateUndoTestChange, which groups the saved state, the rate and the
 * card replacement, and compare text and pointers taken before the change with those after
 * XperformUndoAction.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/schematic/XSamplingRateUndoState.h>
#include <model/schematic/XSchematicContainer.h>

#include <algorithm>

namespace
{
    // A processor with two slots and a built-in Dante card fixed by rate:
    // 32 channels at 48 kHz, 16 at 96 kHz. The USB output card runs at 48 kHz
    // only, the analogue input card at every rate.
    const char* const samplingRateUndoTestDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950190\" NAME=\"TEST_RATE_PROC\" DESC=\"Rate processor\" MANUFACTURER=\"Kavrel\""
        " PROCESSOR=\"PELMOR_DSP\" DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\""
        " SLOT_TYPE=\"CARD_AIN4_MIC CARD_USB_AUDIO_OUT\""
        " DANTE_DEFAULT_TYPE=\"CARD_DANTE_N32x32_48K CARD_DANTE_N16x16_96K\""
        " MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"2\"/>"
        "</LIBRARY></KAVREL>";

    // Must equal the DEFINITION ID in the text above, which the fixture loads before it makes the
    // device.
    constexpr KavrelObjectID samplingRateUndoTestProcessor = 950190;
    constexpr KavrelObjectID samplingRateUndoTestMicInput = 600100, samplingRateUndoTestUSBOutput = 600118;

    // Schematic slots count from one where the device's slotCard counts from zero: the card put in
    // device slot 0 is found here as slot 1. Input and output halves are separate components,
    // hence the extra flag. The schematic keeps ownership of the result, which is null if nothing
    // matches.
    XDSPPhysicalIOCardComponent* samplingRateUndoTestCard (XSchematicContainer& schematic, unsigned int slot, bool input)
    {
        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->slot == slot && card->inputCard == input)
                return card;

        return nullptr;
    }

    // Gives null both when the output index has no point and when the new object is not an XLink,
    // so callers assert on the result.
    XLink* samplingRateUndoTestWire (XDSPPhysicalIOCardComponent& from, int output, XDSPPhysicalIOCardComponent& to, int input)
    {
        auto* point = XConnectivityComponent::XgetPointAt (from.outputPoints, output);
        return point == nullptr ? nullptr
                                : dynamic_cast<XLink*> (point->XcreateNewOutputLink (from.componentID, output, to.componentID, input));
    }

    /** The schematic's file text, its lines sorted: an undo puts children
        back at the end of the child list. */
    juce::StringArray samplingRateUndoTestLines (XSchematicContainer& schematic)
    {
        juce::MemoryOutputStream stream;
        schematic.XupdateXML (&stream, true, false, false);
        auto lines = juce::StringArray::fromLines (stream.toString());
        // Sorting hides a changed order but keeps duplicates, so a line lost or added twice still
        // makes two results differ. The sort is case-sensitive.
        lines.sort (false);
        return lines;
    }

    /** What the schematic editor does on a confirmed rate change of a
        main-family processor: one group with the state before, the rate, and
        the cards that cannot follow. */
    bool samplingRateUndoTestChange (XPelmorDSPDevice& device, XSchematicContainer& schematic, int rate)
    {
        schematic.XpushUndoBufferStart();
        schematic.groupOpen = true;
        // Taken before the property changes, since it has to hold the old rate. It stays in this
        // local until the change is known to have happened; otherwise it is destroyed on return
        // and never recorded.
        auto before = std::make_unique<XSamplingRateUndoState> (schematic, "PELMOR_DSP");
        // The property counts from one while samplingRate counts from zero: rate 1 is passed as 2
        // and reads back as 1.
        juce::var value (rate + 1);
        const bool changed = schematic.XupdatePropertyAttributes (KPROP_SAMPLING_RATE, value);

        if (changed)
        {
            // Pushed ahead of the card replacement, so the state stands in the group before
            // anything the replacement records.
            schematic.XpushUndoState (std::move (before));
            device.XremoveReplaceInvalidIOCardConfig ((KavrelDSPSamplingRate) rate);
        }

        // Closed on both paths. With an unchanged rate the group may hold nothing but its start
        // entry, which is why the tests accept leftover XUNDO_GROUP_START records.
        schematic.groupOpen = false;
        return changed;
    }

    struct XSamplingRateUndoTest : public ::testing::Test
    {
        XSamplingRateUndoTest()
        {
            EXPECT_TRUE (scope.libraries.manager.pelmorDeviceLibrary.XloadLibraryText (samplingRateUndoTestDevices));
            device = XmakePelmorDevice<XPelmorDSPDevice> (samplingRateUndoTestProcessor);
            // Matches the 32 channels of the 48 kHz Dante card and is set before the default
            // design is created. The undo test expects the same 32 afterwards.
            device->danteNumPoints = 32;
            EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            schematic = device->XgetFirstSchematic();
            device->XupdateSlotFromCardID (0, samplingRateUndoTestMicInput);
            device->XupdateSlotFromCardID (1, samplingRateUndoTestUSBOutput);

            // The design as it is read from a file: nothing to take back yet.
            schematic->XclearUndoBuffer();
        }

        // Declared first so that it is destroyed last: the device goes while the scope it was made
        // under still exists.
        XPelmorScope scope;
        std::unique_ptr<XPelmorDSPDevice> device;
        // Not owned here; it points at the design reached through the device.
        XSchematicContainer* schematic = nullptr;
    };
}

//==============================================================================
TEST_F (XSamplingRateUndoTest, OneUndoBringsBackTheRateTheCardsTheirModulesAndTheirWires)
{
    ASSERT_NE (schematic, nullptr);
    auto* mic = samplingRateUndoTestCard (*schematic, 1, true);
    auto* usb = samplingRateUndoTestCard (*schematic, 2, false);
    auto* dante = samplingRateUndoTestCard (*schematic, XPelmorDSPDevice::C_danteSlot, true);
    auto* danteOut = samplingRateUndoTestCard (*schematic, XPelmorDSPDevice::C_danteSlot, false);
    ASSERT_TRUE (mic != nullptr && usb != nullptr && dante != nullptr && danteOut != nullptr);
    // The number after the slash follows the Dante card's channels: 32 here, 16 after the change,
    // 32 again after the undo.
    ASSERT_EQ (XcardModulesOfSlot (*schematic, XPelmorDSPDevice::C_danteSlot), juce::StringArray ("65525/32"));

    // A wire into the card that goes, and one from a Dante channel that goes.
    ASSERT_NE (samplingRateUndoTestWire (*mic, 0, *usb, 0), nullptr);
    // Output 20 exists among 32 channels but not among 16, so the change has to drop this wire and
    // the undo has to bring it back.
    ASSERT_NE (samplingRateUndoTestWire (*dante, 20, *danteOut, 3), nullptr);
    // Forgets the steps recorded while wiring, so that the one undo below can only concern the
    // rate change.
    schematic->XclearUndoBuffer();

    const auto designBefore = samplingRateUndoTestLines (*schematic);
    const auto deviceBefore = XsaveDevice (*device);
    const int pointsBefore = device->inputPoints.size() + device->outputPoints.size();

    ASSERT_TRUE (samplingRateUndoTestChange (*device, *schematic, 1));
    EXPECT_EQ (schematic->samplingRate, 1);
    EXPECT_EQ (device->slotCard[1], nullptr);
    EXPECT_NE (device->slotCard[0], nullptr);
    ASSERT_NE (device->danteCard, nullptr);
    EXPECT_EQ (device->danteCard->cardDefinition->XgetName(), "CARD_DANTE_N16x16_96K");
    EXPECT_EQ (samplingRateUndoTestCard (*schematic, 2, false), nullptr);
    EXPECT_EQ (XcardModulesOfSlot (*schematic, XPelmorDSPDevice::C_danteSlot), juce::StringArray ("65525/16"));
    EXPECT_NE (samplingRateUndoTestLines (*schematic), designBefore);

    // One step: everything at once, and nothing left to take back.
    schematic->XperformUndoAction();
    EXPECT_EQ (schematic->samplingRate, 0);
    ASSERT_NE (device->slotCard[1], nullptr);
    EXPECT_EQ (device->slotCard[1]->cardDefinition->XgetName(), "CARD_USB_AUDIO_OUT");
    ASSERT_NE (device->danteCard, nullptr);
    EXPECT_EQ (device->danteCard->cardDefinition->XgetName(), "CARD_DANTE_N32x32_48K");
    EXPECT_EQ (device->danteNumPoints, 32u);
    EXPECT_EQ (device->inputPoints.size() + device->outputPoints.size(), pointsBefore);
    EXPECT_EQ (XsaveDevice (*device), deviceBefore);
    // Compares addresses, not contents: the undo must put back the very component that was
    // removed, not an equal new one.
    EXPECT_EQ (samplingRateUndoTestCard (*schematic, 2, false), usb);
    EXPECT_EQ (XcardModulesOfSlot (*schematic, XPelmorDSPDevice::C_danteSlot), juce::StringArray ("65525/32"));
    EXPECT_EQ (samplingRateUndoTestLines (*schematic), designBefore);

    const auto& records = schematic->XgetUndoRecords();
    // Start entries alone carry nothing to take back, and an empty buffer passes as well.
    EXPECT_TRUE (std::all_of (records.begin(), records.end(), [] (const XUndoEntry* e) { return e->action == XUNDO_GROUP_START; }));
}

TEST_F (XSamplingRateUndoTest, TheUndoRestoresTheHardwareModulesChannelValues)
{
    ASSERT_NE (schematic, nullptr);
    auto* values = schematic->hardwareModule != nullptr ? schematic->hardwareModule->XgetCurrentValues() : nullptr;
    ASSERT_NE (values, nullptr);
    // Without this an empty map would let both loops below pass without checking a value.
    ASSERT_FALSE (values->values.empty());

    // Every stored value of the hardware module made different from its default.
    std::map<juce::uint32, juce::var> stored;

    for (auto& [key, value] : values->values)
    {
        // The size is read before the entry is stored, so the values run 1234, 1235, 1236 and so
        // on. As no two are alike, values restored under the wrong key are caught too.
        value->value = juce::var (1234 + (int) stored.size());
        stored[key] = value->value;
    }

    // The change rebuilds the module, values and all.
    ASSERT_TRUE (samplingRateUndoTestChange (*device, *schematic, 1));
    schematic->XperformUndoAction();
    // Fetched again because the earlier pointer belongs to the module as it was before the
    // rebuild.
    values = schematic->hardwareModule->XgetCurrentValues();
    ASSERT_NE (values, nullptr);

    for (const auto& [key, value] : stored)
    {
        auto* restored = values->XgetValue ((juce::int32) key);
        ASSERT_NE (restored, nullptr) << key;
        EXPECT_EQ (restored->value, value) << key;
    }
}

TEST_F (XSamplingRateUndoTest, AnUnchangedRateRecordsNothingAndStatesAreDroppedWhileReplaying)
{
    ASSERT_NE (schematic, nullptr);
    // The design is already at rate 0, so the property reports no change and the state made for
    // the group is discarded unpushed.
    EXPECT_FALSE (samplingRateUndoTestChange (*device, *schematic, 0));
    const auto& records = schematic->XgetUndoRecords();
    EXPECT_TRUE (std::all_of (records.begin(), records.end(), [] (const XUndoEntry* e) { return e->action == XUNDO_GROUP_START; }));

    // A copied count, whereas records is a reference that follows the live buffer.
    const auto before = records.size();
    schematic->replaying = true;
    schematic->XpushUndoState (std::make_unique<XSamplingRateUndoState> (*schematic, "PELMOR_DSP"));
    // Lowered before the next push, so that the null state is turned away for being null and not
    // because of the replay flag.
    schematic->replaying = false;
    schematic->XpushUndoState (nullptr);
    EXPECT_EQ (schematic->XgetUndoRecords().size(), before);

    // A state still held when the buffer is emptied goes with it (ASan).
    schematic->XpushUndoState (std::make_unique<XSamplingRateUndoState> (*schematic, "PELMOR_DSP"));
    // Shows that a state pushed outside a replay is kept, so the unchanged count above is not due
    // to pushes never working.
    EXPECT_EQ (schematic->XgetUndoRecords().back()->action, XUNDO_STATE);
    schematic->XclearUndoBuffer();
    EXPECT_TRUE (schematic->XgetUndoRecords().empty());
}
