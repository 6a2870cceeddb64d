#include "XPelmorDeviceTestSupport.h"

#include <model/schematic/XSchematicContainer.h>

using namespace XPelmorFixture;

namespace
{
    /** A processor of the test model with its default design. */
    std::unique_ptr<XPelmorDSPDevice> designedProcessor()
    {
        auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
        EXPECT_NE (device->XcreateDefaultChild(), nullptr);
        return device;
    }
}

TEST (XPelmorDSPDeviceDesignFile, ExportLeavesTheCardsOutAndImportPutsTheDevicesOwnBack)
{
    XPelmorScope scope;
    XTestFolder folder;
    const auto file = folder.file ("design.xml");

    auto bare = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    EXPECT_FALSE (bare->XexportSchematic (file));
    EXPECT_FALSE (file.exists());

    auto source = designedProcessor();
    source->ownControlDevice = XmakePelmorDevice<XPelmorControlDevice> (control, source.get());
    source->ownControlDevice->panelPassword = "4321";
    ASSERT_FALSE (XcardModulesOfSlot (*source->XgetFirstSchematic(), XPelmorDSPDevice::C_danteSlot).isEmpty());
    ASSERT_TRUE (source->XexportSchematic (file));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<SCHEMATIC")) << text;
    EXPECT_FALSE (text.contains (" Slot=\"")) << text;
    EXPECT_TRUE (text.contains ("<PELMOR_CONTROL_DEVICE")) << text;
    EXPECT_TRUE (XisWellFormed (text.fromFirstOccurrenceOf ("?>", false, false)));

    auto target = designedProcessor();
    target->danteNumPoints = 40;
    juce::String message;
    ASSERT_TRUE (target->XimportSchematic (file, message)) << message;
    ASSERT_EQ (target->children.size(), 1);
    auto& schematic = *target->XgetFirstSchematic();
    // The built-in Dante card comes back at the board's full count, the trigger card with it.
    EXPECT_EQ (XcardModulesOfSlot (schematic, XPelmorDSPDevice::C_danteSlot), juce::StringArray ("65525/64"));
    EXPECT_EQ (XcardModulesOfSlot (schematic, XPelmorDSPDevice::C_presetTriggerSlot, false), juce::StringArray ("65520/8"));
    ASSERT_NE (target->ownControlDevice, nullptr);
    EXPECT_EQ (target->ownControlDevice->panelPassword, "4321");
    EXPECT_EQ (target->associatedIDs, (juce::Array<juce::uint16> { 65535 }));
}

TEST (XPelmorDSPDeviceDesignFile, ImportRefusalsLeaveTheDesignAndTheControlDeviceFollowsTheFile)
{
    XPelmorScope scope;
    XTestFolder folder;
    const auto file = folder.file ("design.xml");
    auto source = designedProcessor();
    ASSERT_TRUE (source->XexportSchematic (file));
    const auto text = file.loadFileAsString();

    struct Case { const char* name; juce::String content; const char* message; };
    const Case cases[] = {
        { "other family", text.replace (" DSP_TYPE=\"1\" NUM_DSP_CORE", " DSP_TYPE=\"2\" NUM_DSP_CORE"), "<261>" },
        { "no schematic", "<KAVREL></KAVREL>", "<260>" },
        { "not XML", "garbage", "<260>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto broken = folder.file ("broken.xml");
        ASSERT_TRUE (broken.replaceWithText (c.content));

        auto target = designedProcessor();
        auto* before = target->XgetFirstSchematic();
        juce::String message;
        EXPECT_FALSE (target->XimportSchematic (broken, message));
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (target->XgetFirstSchematic(), before);
    }

    // A design without a control device takes the built-in one away.
    auto target = designedProcessor();
    target->ownControlDevice = XmakePelmorDevice<XPelmorControlDevice> (control, target.get());
    target->associatedIDs = { 65535, 4 };
    juce::String message;
    ASSERT_TRUE (target->XimportSchematic (file, message)) << message;
    EXPECT_EQ (target->ownControlDevice, nullptr);
    EXPECT_EQ (target->associatedIDs, (juce::Array<juce::uint16> { 4 }));
}

TEST (XPelmorDSPDeviceDesignFile, ADesignOfAnotherRateTakesTheDevicesRate)
{
    XPelmorScope scope;
    XTestFolder folder;
    const auto file = folder.file ("design.xml");
    auto source = designedProcessor();
    ASSERT_EQ (source->XgetFirstSchematic()->samplingRate, 0);
    ASSERT_TRUE (source->XexportSchematic (file));

    auto target = designedProcessor();
    target->XgetFirstSchematic()->samplingRate = 1;
    juce::String message;
    ASSERT_TRUE (target->XimportSchematic (file, message)) << message;
    EXPECT_EQ (target->XgetFirstSchematic()->samplingRate, 1);
    EXPECT_EQ ((int) target->XgetComponentSamplingRate(), 1);
}
