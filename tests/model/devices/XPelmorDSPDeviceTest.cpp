#include "XPelmorDeviceTestSupport.h"

#include <model/container/XCANControllerContainer.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/dsp/XModulePreset.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XPropertyDataList.h>
#include <export/XDxfDocWriter.h>

using namespace XPelmorFixture;

namespace
{
    juce::String pelmorDSPDeviceStartTagOf (const juce::String& element, const char* tag)
    {
        return element.fromFirstOccurrenceOf (juce::String ("<") + tag, false, false).upToFirstOccurrenceOf (">", false, false);
    }

    std::unique_ptr<juce::XmlElement> elementWith (const juce::String& attributes)
    {
        return XparseElement ("<PELMOR_DSP_DEVICE DEF_ID=\"950101\" COMP_ID=\"9\"" + attributes + "></PELMOR_DSP_DEVICE>");
    }

    /** A project holding processors of kind, each added as the editor adds a device. */
    struct Site
    {
        explicit Site (int count, KavrelObjectID kind = processor)
        {
            for (int i = 0; i < count; ++i)
            {
                auto device = XmakePelmorDevice<XPelmorDSPDevice> (kind, &project);
                processors.push_back (device.get());
                project.XaddChild (device.release());
            }
        }

        juce::String roles() const
        {
            juce::String text;

            for (auto* device : processors)
                text << (device->schedulerRole ? "S" : "-") << (device->controllerRole ? "C" : "-") << " ";

            return text.trim();
        }

        XTestProject project;
        std::vector<XPelmorDSPDevice*> processors;
    };
}

//==============================================================================
TEST (XPelmorDSPDevice, RolesAreWrittenOnlyWhenHeldAndReadOnlyFromTRUE)
{
    XPelmorScope scope;

    struct Case { const char* attributes; bool web, scheduler, controller; };
    const Case cases[] = {
        { "", false, false, false },
        { " WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\"", true, true, true },
        { " WEB_OPTION=\"true\" SCHEDULE_OPTION=\"True\" CONTROLLER_OPTION=\"FALSE\"", false, false, false },
        { " SCHEDULE_OPTION=\"TRUE\"", false, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
        EXPECT_TRUE (device->XisNewDevice());
        auto element = elementWith (c.attributes);
        ASSERT_TRUE (device->XloadXML (element.get()));
        EXPECT_FALSE (device->XisNewDevice());
        EXPECT_EQ (device->webRole, c.web);
        EXPECT_EQ (device->schedulerRole, c.scheduler);
        EXPECT_EQ (device->controllerRole, c.controller);

        const auto start = pelmorDSPDeviceStartTagOf (XsaveDevice (*device), "PELMOR_DSP_DEVICE");
        EXPECT_EQ (start.contains (" WEB_OPTION=\"TRUE\""), c.web);
        EXPECT_EQ (start.contains (" SCHEDULE_OPTION=\"TRUE\""), c.scheduler);
        EXPECT_EQ (start.contains (" CONTROLLER_OPTION=\"TRUE\""), c.controller);
        EXPECT_FALSE (start.contains ("FALSE"));
    }
}

TEST (XPelmorDSPDevice, AssociatedIDsSplitAtAnyBlankAndLeaveTheBuiltInOneUnwritten)
{
    XPelmorScope scope;

    struct Case { const char* attribute; std::vector<int> ids; const char* written; };
    const Case cases[] = {
        { " GLIVEN_ID=\"3  7\t12\"", { 3, 7, 12 }, " GLIVEN_ID=\"3 7 12\"" },
        { " GLIVEN_ID=\"65535 3 7\"", { 3, 7 }, " GLIVEN_ID=\"3 7\"" },      // no built-in device: 65535 dropped
        { " GLIVEN_ID=\"4x\r\n9\"", { 4, 9 }, " GLIVEN_ID=\"4 9\"" },
        { " GLIVEN_ID=\"65535\"", {}, nullptr },
        { "", {}, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
        auto element = elementWith (c.attribute);
        ASSERT_TRUE (device->XloadXML (element.get()));

        std::vector<int> ids;
        for (auto id : device->associatedIDs)
            ids.push_back (id);
        EXPECT_EQ (ids, c.ids);

        const auto start = pelmorDSPDeviceStartTagOf (XsaveDevice (*device), "PELMOR_DSP_DEVICE");
        if (c.written != nullptr)
        {
            EXPECT_TRUE (start.endsWith (c.written)) << start;
        }
        else
        {
            EXPECT_FALSE (start.contains ("GLIVEN_ID")) << start;
        }
    }

    // With a built-in control device 65535 leads the list but is never written.
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    device->ownControlDevice = XmakePelmorDevice<XPelmorControlDevice> (control, device.get());
    device->associatedIDs = { 3, 7 };
    device->xaddDefaultControlDeviceToAssociateList();
    EXPECT_EQ (device->associatedIDs, (juce::Array<juce::uint16> { 65535, 3, 7 }));
    EXPECT_TRUE (pelmorDSPDeviceStartTagOf (XsaveDevice (*device), "PELMOR_DSP_DEVICE").endsWith (" GLIVEN_ID=\"3 7\""));

    device->ownControlDevice.reset();
    device->associatedIDs = { 65535, 4 };
    device->xaddDefaultControlDeviceToAssociateList();
    EXPECT_EQ (device->associatedIDs, (juce::Array<juce::uint16> { 4 }));
}

TEST (XPelmorDSPDevice, SaveLoadSaveIsByteIdenticalWithEveryPart)
{
    XPelmorScope scope;
    auto& box = scope.seam.add (77);
    XTestProject project;

    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor, &project);
    device->compName = "Stage & <left> \"A\"";
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    device->schedulerRole = device->controllerRole = device->webRole = true;
    device->mappedDeviceID = 77;
    device->XsetControlDeviceID ("10.0.0.7");
    device->ownControlDevice = XmakePelmorDevice<XPelmorControlDevice> (control, device.get());
    device->ownControlDevice->compName = "Built-in & <panel>";
    device->ownControlDevice->panelPassword = "p&<\"";
    device->ownControlDevice->XcreateDefaultChild();
    device->associatedIDs = { 12, 4 };
    device->xaddDefaultControlDeviceToAssociateList();
    ASSERT_NE (device->canController, nullptr);

    const auto text = XsaveDevice (*device);
    EXPECT_TRUE (XisWellFormed (text)) << text;
    EXPECT_TRUE (text.contains ("<PELMOR_CONTROL_DEVICE")) << text;
    EXPECT_TRUE (text.contains ("<CAN_CONTROLLER")) << text;
    EXPECT_TRUE (text.contains ("<SCHEMATIC")) << text;
    EXPECT_TRUE (text.endsWith ("</CAN_CONTROLLER>\n</PELMOR_DSP_DEVICE>")) << text.getLastCharacters (200);

    auto loaded = XreloadPelmorDevice (*device, &project);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->mappedPhysicalDevice, &box);
    EXPECT_EQ (loaded->compName, device->compName);
    ASSERT_NE (loaded->ownControlDevice, nullptr);
    EXPECT_EQ (loaded->ownControlDevice->panelPassword, "p&<\"");
    EXPECT_EQ (loaded->associatedIDs, (juce::Array<juce::uint16> { 65535, 12, 4 }));
    EXPECT_NE (loaded->canController, nullptr);
    EXPECT_EQ (XsaveDevice (*loaded), text);

    // Every failed write ends the save.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return device->XupdateXML (&s, true, false, false); });
}

TEST (XPelmorDSPDevice, OnlyTheFirstBuiltInControlDeviceAndCANControllerOfACANModelAreRead)
{
    XPelmorScope scope;

    auto element = XparseElement ("<PELMOR_DSP_DEVICE DEF_ID=\"950101\" COMP_ID=\"9\">"
                                  "<PELMOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"first\"/>"
                                  "<pelmor_control_device DEF_ID=\"701003\" COMP_ID=\"2\" NAME=\"second\"/>"
                                  "</PELMOR_DSP_DEVICE>");
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    ASSERT_NE (device->canController, nullptr);
    ASSERT_TRUE (device->XloadXML (element.get()));
    ASSERT_NE (device->ownControlDevice, nullptr);
    EXPECT_EQ (device->ownControlDevice->compName, "first");
    EXPECT_EQ (device->canController, nullptr);     // a CAN model read without CAN_CONTROLLER has none

    // Cloning it gives the target a new, empty one.
    auto target = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    device->XobjectClone (target.get(), true);
    ASSERT_NE (target->canController, nullptr);
    EXPECT_TRUE (target->canController->children.isEmpty());
    ASSERT_NE (target->ownControlDevice, nullptr);
    EXPECT_EQ (target->ownControlDevice->compName, "first");
    EXPECT_EQ (target->associatedIDs, (juce::Array<juce::uint16> { 65535 }));

    // A built-in control device of a kind no class answers fails the reading.
    auto broken = XparseElement ("<PELMOR_DSP_DEVICE DEF_ID=\"950101\"><PELMOR_CONTROL_DEVICE/></PELMOR_DSP_DEVICE>");
    auto other = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    EXPECT_FALSE (other->XloadXML (broken.get()));
    EXPECT_EQ (other->ownControlDevice, nullptr);

    // A model without the CAN flag reads no CAN controller.
    auto plainElement = XparseElement ("<PELMOR_DSP_DEVICE DEF_ID=\"950102\"><CAN_CONTROLLER DEF_ID=\"130025\"/></PELMOR_DSP_DEVICE>");
    auto plainDevice = XmakePelmorDevice<XPelmorDSPDevice> (plain);
    ASSERT_TRUE (plainDevice->XloadXML (plainElement.get()));
    EXPECT_EQ (plainDevice->canController, nullptr);
}

//==============================================================================
TEST (XPelmorDSPDevice, ScriptedRoleAnswersKeepOneHolderPerProject)
{
    XPelmorScope scope;
    Site site (2);
    auto& first = *site.processors[0];
    auto& second = *site.processors[1];
    EXPECT_EQ (site.roles(), "SC --");     // the project gave the first one both roles

    auto setRow = [] (XPelmorDSPDevice& device, KavrelPropertyID id, const char* text)
    {
        juce::var value (text);
        return device.XupdatePropertyAttributes (id, value);
    };

    // Refused: nothing changes.
    scope.prompt.answer = false;
    EXPECT_FALSE (setRow (second, KPROP_PROJECT_SCHEDULER, "[721]"));
    ASSERT_EQ (scope.prompt.boxes.size(), 1u);
    EXPECT_EQ (scope.prompt.boxes[0].messageRow, 282);
    EXPECT_EQ (site.roles(), "SC --");

    // Accepted: the role moves.
    scope.prompt.answer = true;
    EXPECT_TRUE (setRow (second, KPROP_PROJECT_CONTROLLER, "[721]"));
    EXPECT_EQ (scope.prompt.boxes.back().messageRow, 283);
    EXPECT_EQ (site.roles(), "S- -C");

    // The current state again, and switching off: no question.
    const auto asked = scope.prompt.boxes.size();
    EXPECT_FALSE (setRow (second, KPROP_PROJECT_CONTROLLER, "[721]"));
    EXPECT_TRUE (setRow (first, KPROP_PROJECT_SCHEDULER, "[269]"));
    EXPECT_EQ (scope.prompt.boxes.size(), asked);
    EXPECT_EQ (site.roles(), "-- -C");

    // Nobody holds the scheduler: taken without a question.
    EXPECT_TRUE (setRow (first, KPROP_PROJECT_SCHEDULER, "[721]"));
    EXPECT_EQ (scope.prompt.boxes.size(), asked);
    EXPECT_EQ (site.roles(), "S- -C");

    // The rows show the state as the label texts.
    XPropertyDataList list;
    second.XloadPropertyAttributes (list, true, true);
    EXPECT_EQ (list.entries[KPROP_PROJECT_SCHEDULER].value.toString(), "[269]");
    EXPECT_EQ (list.entries[KPROP_PROJECT_CONTROLLER].value.toString(), "[721]");
    EXPECT_FALSE (list.entries[KPROP_PROJECT_CONTROLLER].readOnly);
}

TEST (XPelmorDSPDevice, ASiteManagerRefusesTheSchedulerAndModelsWithoutTheFlagShowNoRow)
{
    XPelmorScope scope;
    Site site (1);
    auto& device = *site.processors[0];
    device.schedulerRole = false;

    auto manager = std::make_unique<XOstrevinSMDevice> (nullptr);
    manager->objectID = 700070;
    manager->XobjectInitialize();
    site.project.XaddChild (manager.release());

    juce::var value ("[721]");
    EXPECT_FALSE (device.XupdatePropertyAttributes (KPROP_PROJECT_SCHEDULER, value));
    ASSERT_EQ (scope.prompt.boxes.size(), 1u);
    EXPECT_EQ (scope.prompt.boxes[0].messageRow, 286);
    EXPECT_FALSE (device.schedulerRole);

    auto plainDevice = XmakePelmorDevice<XPelmorDSPDevice> (plain);
    XPropertyDataList list;
    plainDevice->XloadPropertyAttributes (list, true, true);
    EXPECT_FALSE (list.entries[KPROP_PROJECT_SCHEDULER].present);
    EXPECT_FALSE (list.entries[KPROP_PROJECT_CONTROLLER].present);
}

//==============================================================================
TEST (XPelmorDSPDevice, DefaultDanteCardIsClampedToItsBoardAndTakesEntryZeroAtUnknownRates)
{
    XPelmorScope scope;

    struct Case { juce::uint32 stored; int rate; juce::uint32 clamped; const char* module; };
    const Case cases[] = {
        { 0, 0, 16, "65525/16" },
        { 80, 0, 64, "65525/64" },
        { 40, 0, 40, "65525/40" },
        { 0, 5, 16, "65525/16" },       // rate code 5 takes entry 0
        { 20, 1, 20, nullptr },         // the board has no entry at index 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stored) + " at rate " + juce::String (c.rate));
        auto device = XmakePelmorDevice<XTestPelmorDSPDevice> (processor);
        device->danteNumPoints = c.stored;
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        auto& schematic = *device->XgetFirstSchematic();
        schematic.xclearCardModuleFromSchematic (XPelmorDSPDevice::C_danteSlot);
        device->danteNumPoints = c.stored;
        schematic.samplingRate = c.rate;
        device->xplaceDefaultDanteCard (schematic);

        EXPECT_EQ (device->danteNumPoints, c.module != nullptr ? c.clamped : c.stored);
        EXPECT_EQ (XcardModulesOfSlot (schematic, XPelmorDSPDevice::C_danteSlot),
                   c.module != nullptr ? juce::StringArray (c.module) : juce::StringArray());
    }

    // The default design also holds the preset-trigger card.
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (XcardModulesOfSlot (*device->XgetFirstSchematic(), XPelmorDSPDevice::C_presetTriggerSlot, false),
               juce::StringArray ("65520/8"));
}

TEST (XPelmorDSPDevice, AMissingDesignGivesNoChildAndALoggedError)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (missing);
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (device->children.isEmpty());
    EXPECT_TRUE (scope.log.contains ("XPelmorDSPDevice::XcreateDefaultChild: Error creating child schematic"));
}

//==============================================================================
TEST (XPelmorDSPDevice, DXFRoleBoxesSitBelowTheBlock)
{
    XPelmorScope scope;

    // The model has a CAN bus: its box, as its button on screen, comes last
    // and whatever the roles.
    struct Case { bool controller, scheduler; std::vector<std::pair<int, const char*>> boxes; };
    const Case cases[] = {
        { true, true, { { 29, "Project Controller" }, { 46, "Project Scheduler" }, { 63, "CAN Bus Controller" } } },
        { false, true, { { 29, "Project Scheduler" }, { 46, "CAN Bus Controller" } } },
        { true, false, { { 29, "Project Controller" }, { 46, "CAN Bus Controller" } } },
        { false, false, { { 29, "CAN Bus Controller" } } },
    };

    for (const auto& c : cases)
    {
        auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
        device->compX = 100;
        device->compY = 40;
        device->compWidth = XPelmorDSPDevice::C_blockWidth;
        device->compHeight = XPelmorDSPDevice::C_blockHeight;
        device->controllerRole = c.controller;
        device->schedulerRole = c.scheduler;

        juce::Point<int> origin (10, 1000), extent (2000, 2000);

        // The block's picture takes a handle when the drawing first names it:
        // named once before, both drawings below reuse it alike.
        {
            XRecordingOutputStream first;
            unsigned int firstHandle = 0x100;
            ASSERT_TRUE (device->XprintDXFAttribute (&first, &origin, &extent, firstHandle, 0));
            EXPECT_TRUE (first.text().contains ("\nIMAGE\n"));
        }

        XRecordingOutputStream withRoles;
        unsigned int handle = 0x100;
        ASSERT_TRUE (device->XprintDXFAttribute (&withRoles, &origin, &extent, handle, 0));

        // What the block draws before its boxes.
        XRecordingOutputStream expected;
        unsigned int expectedHandle = 0x100;
        ASSERT_TRUE (device->XOstrevinDevice::XprintDXFAttribute (&expected, &origin, &extent, expectedHandle, 0));

        // x = 100 + 10 + (250 - 90) / 2; y0 = 1000 - (40 + 120).
        for (const auto& [offset, text] : c.boxes)
        {
            const juce::Point<int> corner (190, 840 + offset);
            XDxfDocWriter::XwriteFillRectangle (&expected, expectedHandle, corner, 90, 15, 2, 0x808080);
            XDxfDocWriter::XwriteString (&expected, expectedHandle, text, corner, 90, 15, 5.0f, XDXF_ALIGN_MIDDLE_CENTRE,
                                         0x0A0A0A);
        }

        EXPECT_EQ (withRoles.text(), expected.text());
        EXPECT_EQ (handle, expectedHandle);
    }
}

//==============================================================================
TEST (XPelmorDSPDevice, CardBlockOfTheNetlist)
{
    XPelmorScope scope;

    struct Case { KavrelObjectID kind; std::vector<int> cards; };
    const Case cases[] = {
        { slots, { 600100, 9999999, 600102, 9999999 } },
        { hard25, {} },                     // more than the block holds: cleared
        { hard2, { 600100, 600102 } },      // the hard-coded list wins over the slots
        { plain, { 7 } },                   // neither: the block is left alone
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        auto device = XmakePelmorDevice<XPelmorDSPDevice> (c.kind);
        XDSPPelmorNetlist netlist;
        const juce::int32 earlier[] = { 7 };
        netlist.XsetCardConfiguration (earlier, 1);
        device->xgenerateDeviceCardConfigInfo (&netlist);

        std::vector<int> cards (netlist.XgetCardConfiguration(),
                                netlist.XgetCardConfiguration() + netlist.XgetCardConfigurationCount());
        EXPECT_EQ (cards, c.cards);
    }
}

TEST (XPelmorDSPDevice, PresetsGoThroughEverySchematicAndListValuesUnderTheDeviceName)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    device->compName = "Processor";
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);

    EXPECT_FALSE (device->XhasPresetDefined (5));
    EXPECT_TRUE (device->XsetCurrentValueToPreset (5));
    EXPECT_TRUE (device->XhasPresetDefined (5));
    EXPECT_TRUE (device->XcopyPresetValues (5, 7));
    EXPECT_TRUE (device->XhasPresetDefined (7));
    EXPECT_TRUE (device->XremovePresetValues (5));
    EXPECT_FALSE (device->XhasPresetDefined (5));
    EXPECT_TRUE (device->XactivateDevicePreset (false, 7));

    juce::Array<XModuleValue*> values;
    device->XfillDevicePresetList (values, 7);
    ASSERT_FALSE (values.isEmpty());

    for (auto* value : values)
    {
        ASSERT_NE (value->listing, nullptr);
        EXPECT_EQ (*value->listing->ownerName, "Processor");
    }

    juce::Array<XModuleValue*> none;
    device->XfillDevicePresetList (none, 5);
    EXPECT_TRUE (none.isEmpty());

    EXPECT_FALSE (device->Xhas3rdPartyConfigDefined());
    unsigned int count = 3;
    device->Xcheck3rdPartyControlConfigCount (count);
    EXPECT_EQ (count, 3u);
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 0);
}
