#include "XPelmorDeviceTestSupport.h"

#include <model/connectivity/XIO.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/settings/XSystemSetting.h>
#include <definitions/XPelmorDeviceDefinition.h>

namespace
{
    /** A shipped second-family processor: DSP type 0, OSTREVIN_DSP (one
        core), 8 audio and 8 logic points each way, hardware 8 channels with
        limits 8 and 8, its design template not shipped. */
    constexpr KavrelObjectID ostrevin0808 = 700000;

    /** A device of kind with the schematic of the main-family test model's
        template as its child, brought in line with kind's definition. */
    std::unique_ptr<XOstrevinDSPDevice> withTemplateSchematic (KavrelObjectID kind)
    {
        auto device = XmakePelmorDevice<XOstrevinDSPDevice> (kind);
        const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (
            XDefinitionLibraryManager::XgetDefinition ((int) XPelmorFixture::processor));
        auto schematic = XPelmorDSPDevice::XmakeDefinitionSchematic (*device, model);
        EXPECT_NE (schematic, nullptr);

        if (schematic != nullptr)
        {
            schematic->availablePhysicalInputs[XIOTYPE_NETWORK_AUDIO] = 99;
            device->XaddChild (schematic.release());
            device->xupdateSchematicPhysicalIO();
        }

        return device;
    }
}

//==============================================================================
TEST (XOstrevinDSPDeviceDesign, ThePhysicalIOFollowsTheDefinition)
{
    XPelmorScope scope;

    struct Row
    {
        KavrelObjectID kind;
        int dspType, hardwareChannels, micLimit, logicOutLimit;
        juce::uint32 cores, audioIn, logicOut, networkIn;
    };

    const Row rows[] = {
        // The family's own processor takes its available IO from the model.
        { ostrevin0808, 0, 8, 8, 8, 1, 8, 8, 0 },
        // Another DSP type keeps the schematic's available IO as it was.
        { XPelmorFixture::processor, 1, 2, 0, 0, 2, 0, 0, 99 },
    };

    for (const auto& row : rows)
    {
        auto device = withTemplateSchematic (row.kind);
        auto* schematic = device->XgetFirstSchematic();
        ASSERT_NE (schematic, nullptr);
        ASSERT_NE (schematic->hardwareModule, nullptr);
        EXPECT_EQ (schematic->dspType, row.dspType) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->numInGroups, row.hardwareChannels) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->firstChannelLimit, row.micLimit) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->secondChannelLimit, row.logicOutLimit) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->dspDeviceType, row.dspType) << row.kind;
        EXPECT_EQ (schematic->numCores, row.cores) << row.kind;
        EXPECT_EQ (schematic->availablePhysicalInputs[XIOTYPE_SYSTEM_AUDIO], row.audioIn) << row.kind;
        EXPECT_EQ (schematic->availablePhysicalOutputs[XIOTYPE_SYSTEM_LOGIC], row.logicOut) << row.kind;
        EXPECT_EQ (schematic->availablePhysicalInputs[XIOTYPE_NETWORK_AUDIO], row.networkIn) << row.kind;
    }
}

TEST (XOstrevinDSPDeviceDesign, TheDefaultChildComesFromTheTemplate)
{
    XPelmorScope scope;

    auto made = XmakePelmorDevice<XOstrevinDSPDevice> (XPelmorFixture::processor);
    auto* child = made->XcreateDefaultChild();
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (made->children.size(), 1);
    EXPECT_EQ (made->XgetFirstSchematic(), child);
    EXPECT_EQ (made->XgetFirstSchematic()->hardwareModule->numInGroups, 2);

    auto missing = XmakePelmorDevice<XOstrevinDSPDevice> (ostrevin0808);
    EXPECT_EQ (missing->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (missing->children.isEmpty());
    EXPECT_TRUE (scope.log.contains ("XOstrevinDSPDevice::XcreateDefaultChild: Error creating child schematic"));
}

TEST (XOstrevinDSPDeviceDesign, ImportRefusalsKeepTheOldDesign)
{
    XPelmorScope scope;
    const auto folder = juce::File (XSystemSetting::XgetSettings().dataFolder);

    auto mainFamily = withTemplateSchematic (XPelmorFixture::processor);
    const auto mainDesign = folder.getChildFile ("main.xml");
    ASSERT_TRUE (mainFamily->XexportSchematic (mainDesign));

    auto ownFamily = withTemplateSchematic (ostrevin0808);
    const auto ownDesign = folder.getChildFile ("own.xml");
    ASSERT_TRUE (ownFamily->XexportSchematic (ownDesign));

    struct Row
    {
        KavrelObjectID kind;
        juce::File file;
        const char* message;
    };

    const Row rows[] = {
        { 0, ownDesign, "<140>" },                                      // no model definition
        { ostrevin0808, folder.getChildFile ("absent.xml"), "<260>" },
        { ostrevin0808, mainDesign, "<261>" },                          // another DSP type
    };

    for (const auto& row : rows)
    {
        auto device = withTemplateSchematic (row.kind);
        auto* before = device->XgetFirstSchematic();
        juce::String message ("old text");
        EXPECT_FALSE (device->XimportSchematic (row.file, message)) << row.message;
        EXPECT_EQ (message, row.message);
        EXPECT_EQ (device->children.size(), 1);
        EXPECT_EQ (device->XgetFirstSchematic(), before);
    }

    auto device = withTemplateSchematic (ostrevin0808);
    auto* before = device->XgetFirstSchematic();
    juce::String message;
    EXPECT_TRUE (device->XimportSchematic (ownDesign, message)) << message;
    EXPECT_EQ (device->children.size(), 1);
    EXPECT_NE (device->XgetFirstSchematic(), before);
    EXPECT_EQ (device->XgetFirstSchematic()->dspType, 0);
}

TEST (XOstrevinDSPDeviceDesign, DeviceLabelsDropBlankTextAndKeepInnerBlanks)
{
    XPelmorScope scope;
    auto device = withTemplateSchematic (ostrevin0808);
    ASSERT_GT (device->inputPoints.size(), 1);

    struct Row
    {
        const char* label;
        const char* stored;
    };

    const Row rows[] = { { "   ", "" }, { " a ", " a " }, { "Mic", "Mic" } };

    for (const auto& row : rows)
    {
        auto* point = device->inputPoints[1];
        juce::String label (row.label);
        EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (true, point, nullptr, false, label));
        EXPECT_EQ (point->ioLabel, row.stored);
    }

    // By kind: the second point of the first point's kind.
    auto* first = device->inputPoints[0];
    XIO probe;
    probe.ioPointType = first->ioPointType;
    probe.ioInOut = first->ioInOut;
    probe.ioPointNum = 1;
    juce::String label ("By kind");
    int seen = 0;
    XIO* expected = nullptr;

    for (auto* candidate : device->inputPoints)
        if (candidate->ioPointType == first->ioPointType && seen++ == 1)
            expected = candidate;

    EXPECT_EQ (device->XtriggerConnectivityComponentLabelChange (true, &probe, nullptr, true, label), expected != nullptr);

    if (expected != nullptr)
        EXPECT_EQ (expected->ioLabel, "By kind");

    probe.ioPointNum = 10000;
    EXPECT_FALSE (device->XtriggerConnectivityComponentLabelChange (true, &probe, nullptr, false, label));
}

TEST (XOstrevinDSPDeviceDesign, EditorsNeedASchematicChild)
{
    XPelmorScope scope;
    auto empty = XmakePelmorDevice<XOstrevinDSPDevice> (ostrevin0808);
    KavrelEditingPanelType panel = XEDITING_PANEL_PAGES;
    juce::Array<XBaseObject*> editors;
    EXPECT_FALSE (empty->XcreateObjectEditor (nullptr, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_SINGLE);
    EXPECT_TRUE (scope.log.contains ("XOstrevinDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device"));

    auto device = withTemplateSchematic (ostrevin0808);
    XSchematicContainer stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_TRUE (scope.log.contains ("XOstrevinDSPDevice->XcreateObjectEditorForChild: Child not found!"));
}

TEST (XOstrevinDSPDeviceDesign, SavesLoadsAndSavesTheSameBytes)
{
    XPelmorScope scope;
    auto device = withTemplateSchematic (ostrevin0808);
    device->compName = "Hall";
    juce::String label ("Lectern");
    ASSERT_TRUE (device->XtriggerConnectivityComponentLabelChange (true, device->inputPoints[0], nullptr, false, label));

    const auto saved = XsaveDevice (*device);
    EXPECT_TRUE (saved.startsWith ("\n<OSTREVIN_DEVICE "));
    EXPECT_TRUE (saved.endsWith ("\n</OSTREVIN_DEVICE>"));
    EXPECT_TRUE (saved.contains ("<SCHEMATIC"));

    auto loaded = XreloadPelmorDevice (*device);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (XsaveDevice (*loaded), saved);
    EXPECT_EQ (loaded->children.size(), 1);
}
