/*
 * Checks the fixed-design devices of the shipped catalogue: three wall plates and the amplifier.
 * The tests cover the modules their default design contains, the placing of a Dante card by
 * sampling rate, and a save and reload that must reproduce the same text. A device gets its
 * schematic and modules from XcreateDefaultChild, so the tests call it before looking at either.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/devices/pelmor/XPelmorZNBIODevice.h>
#include <model/schematic/XSchematicContainer.h>

using namespace XPelmorFixture;

namespace
{
    // Makes xplaceDefaultDanteCard callable from a test, and inherits the constructors so that
    // XmakePelmorDevice can build this class.
    class XTestWallPlate : public XPelmorZNBIODevice
    {
    public:
        using XPelmorZNBIODevice::XPelmorZNBIODevice;
        using XPelmorZNBIODevice::xplaceDefaultDanteCard;
    };
}

TEST (XPelmorZNBIODevice, FixedDesignsOfTheShippedModels)
{
    XPelmorScope scope;

    // The modules expected for a kind; hardwareChannels is compared with the hardware module's
    // numInGroups, which is 1 for btPlate and 2 for the others.
    struct Case { KavrelObjectID kind; juce::uint32 hardware; int hardwareChannels; };
    const Case cases[] = {
        { usbPlate, 65502, 2 }, { btPlate, 65503, 1 }, { xlrPlate, 65501, 2 }, { amplifier, 65500, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        auto device = XmakePelmorDevice<XPelmorZNBIODevice> (c.kind);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);

        XDSPCompilableComponent* hardware = nullptr;
        XDSPCompilableComponent* system = nullptr;
        XDSPCompilableComponent* cpu = nullptr;
        device->XgetSystemModules (hardware, system, cpu);
        ASSERT_NE (hardware, nullptr);
        EXPECT_EQ (hardware->objectID, c.hardware);
        EXPECT_EQ (hardware->numInGroups, c.hardwareChannels);
        ASSERT_NE (system, nullptr);
        EXPECT_EQ (system->objectID, 65518u);
        ASSERT_NE (cpu, nullptr);
        EXPECT_EQ (cpu->objectID, 65517u);

        // At rate index 0 no Dante card; no other card either.
        auto& schematic = *device->XgetFirstSchematic();
        // Passing false also lists cards that are not input cards, so an empty result rules out
        // both sorts.
        for (unsigned int slot : { 31u, 32u, 33u, 34u })
            EXPECT_TRUE (XcardModulesOfSlot (schematic, slot, false).isEmpty()) << slot;
    }

    // Without XcreateDefaultChild there is no design to search, and the three pointers must stay
    // null.
    auto bare = XmakePelmorDevice<XPelmorZNBIODevice> (usbPlate);
    XDSPCompilableComponent* hardware = nullptr;
    XDSPCompilableComponent* system = nullptr;
    XDSPCompilableComponent* cpu = nullptr;
    bare->XgetSystemModules (hardware, system, cpu);
    EXPECT_TRUE (hardware == nullptr && system == nullptr && cpu == nullptr);
}

TEST (XPelmorZNBIODevice, DanteCardOnlyAtRateIndexOneAndNeverOnTheAmplifier)
{
    XPelmorScope scope;

    // stored is danteNumPoints before the call and clamped its value after it; a null module means
    // slot 31 has to stay empty.
    struct Case { KavrelObjectID kind; int rate; juce::uint32 stored; juce::uint32 clamped; const char* module; };
    // At rate index 1 a wall plate's count is held between 1 and 2: a stored 0 becomes 1 and a
    // stored 5 becomes 2. Where no card is placed, the count is not touched, so 5 stays 5.
    const Case cases[] = {
        { usbPlate, 1, 0, 1, "65525/1" }, { usbPlate, 1, 5, 2, "65525/2" }, { btPlate, 1, 2, 2, "65525/2" },
        { xlrPlate, 1, 1, 1, "65525/1" }, { xlrPlate, 0, 5, 5, nullptr }, { xlrPlate, 2, 5, 5, nullptr },
        { amplifier, 0, 5, 5, nullptr }, { amplifier, 1, 5, 5, nullptr }, { amplifier, 2, 5, 5, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.kind) + " rate " + juce::String (c.rate));
        auto device = XmakePelmorDevice<XTestWallPlate> (c.kind);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        auto& schematic = *device->XgetFirstSchematic();
        // The rate is changed after the default design was made at rate index 0, which leaves slot
        // 31 empty; a card found there comes from the explicit call below.
        schematic.samplingRate = c.rate;
        device->danteNumPoints = c.stored;
        device->xplaceDefaultDanteCard (schematic);

        EXPECT_EQ (device->danteNumPoints, c.clamped);
        EXPECT_EQ (XcardModulesOfSlot (schematic, 31), c.module != nullptr ? juce::StringArray (c.module) : juce::StringArray());
    }
}

TEST (XPelmorZNBIODevice, SaveLoadSaveAsAProcessor)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorZNBIODevice> (xlrPlate);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);

    const auto text = XsaveDevice (*device);
    // A wall plate is saved under the processor's element name; DEF_ID, here 701028 for xlrPlate,
    // tells the models apart.
    EXPECT_TRUE (text.startsWith ("\n<PELMOR_DSP_DEVICE DEF_ID=\"701028\"")) << text;
    // The fresh device gets no XcreateDefaultChild call, so the design in its second save has to
    // come from the element it read.
    auto loaded = XreloadPelmorDevice (*device);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (XsaveDevice (*loaded), text);
}
