/*
 * Checks a XOstrevinDSPDevice as a model object, with no physical box involved: how its schematic
 * child gets its physical IO, how a design is made, imported and edited, and how labels pass
 * between device points and schematic modules. Every test opens an XPelmorScope before it makes a
 * device, and some read the scope's log afterwards. Many start from withTemplateSchematic, which
 * hangs a schematic under the device and then runs the physical IO update on it. The last test
 * repeats the save, load and save comparison for a whole project, where the device is a child of
 * an XProjectContainer.
 */
#include "XPelmorDeviceTestSupport.h"

#include "project/XProjectTestSupport.h"
#include "schematic/XSchematicTestSupport.h"

#include <model/connectivity/XIO.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    /** A shipped second-family processor: DSP type 0, OSTREVIN_DSP (one
        core), 8 audio and 8 logic points each way, hardware 8 channels with
        limits 8 and 8. */
    constexpr KavrelObjectID ostrevin0808 = 700000;

    /** A device of kind with the schematic of the main-family test model's
        template as its child, brought in line with kind's definition. */
    std::unique_ptr<XOstrevinDSPDevice> withTemplateSchematic (KavrelObjectID kind)
    {
        auto device = XmakePelmorDevice<XOstrevinDSPDevice> (kind);
        // The model is the fixture processor's whatever kind is, so for ostrevin0808 the schematic
        // starts with another DSP type's values and the update below has to bring in the right
        // ones.
        const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (
            XDefinitionLibraryManager::XgetDefinition ((int) XPelmorFixture::processor));
        auto schematic = XPelmorDSPDevice::XmakeDefinitionSchematic (*device, model);
        // A fatal assertion returns without a value and so cannot stand in a function that returns
        // a pointer. The check is therefore non-fatal, the null test below guards the use, and on
        // failure the device comes back without a child.
        EXPECT_NE (schematic, nullptr);

        if (schematic != nullptr)
        {
            // 99 is a marker planted before the update: a later 0 shows that the update wrote the
            // available IO, a later 99 that it left it alone. Planted after the update it would
            // prove nothing.
            schematic->availablePhysicalInputs[XIOTYPE_NETWORK_AUDIO] = 99;
            // The unique_ptr has to let go here, or it would delete the schematic at the end of
            // this block while the device still lists it as a child.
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
        // The names do not match the fields they are compared with: hardwareChannels goes with
        // numInGroups, micLimit with firstChannelLimit and logicOutLimit with secondChannelLimit.
        int dspType, hardwareChannels, micLimit, logicOutLimit;
        juce::uint32 cores, audioIn, logicOut, networkIn;
    };

    // Both rows start from the same template. For 700000 the DSP type becomes 0, the audio inputs
    // 8 and the marker 99 turns to 0; for the fixture processor the type is 1, the audio inputs
    // are 0 and the 99 survives.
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
        // A failure here ends the whole test and not just this row, because the lines below read
        // through the pointer.
        ASSERT_NE (schematic, nullptr);
        ASSERT_NE (schematic->hardwareModule, nullptr);
        EXPECT_EQ (schematic->dspType, row.dspType) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->numInGroups, row.hardwareChannels) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->firstChannelLimit, row.micLimit) << row.kind;
        EXPECT_EQ (schematic->hardwareModule->secondChannelLimit, row.logicOutLimit) << row.kind;
        // The DSP type is held twice, in the schematic and in its hardware module, and both have
        // to agree with the row.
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
    // The call both returns the new schematic and adds it to the device, so the test neither adds
    // nor deletes it.
    auto* child = made->XcreateDefaultChild();
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (made->children.size(), 1);
    EXPECT_EQ (made->XgetFirstSchematic(), child);
    // Two groups is the count the fixture processor has in ThePhysicalIOFollowsTheDefinition,
    // which ties the child to that definition.
    EXPECT_EQ (made->XgetFirstSchematic()->hardwareModule->numInGroups, 2);

    // A kind without a usable template still gives a device. The refusal shows as a null result,
    // an empty child list and a log line, so no half-made child stays behind.
    auto missing = XmakePelmorDevice<XOstrevinDSPDevice> (XPelmorFixture::missing);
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
    // The two exports differ in DSP type: main.xml holds type 1 and own.xml type 0. They have to
    // succeed, since a file that was not written would turn the <261> row below into a case of an
    // absent file.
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

    // The rows fail for three separate reasons: a good file for kind 0, no file for a good device,
    // and a readable design of type 1 for a device of type 0. The distinct messages show that a
    // row was refused for its own reason.
    const Row rows[] = {
        { 0, ownDesign, "<140>" },                                      // no model definition
        { ostrevin0808, folder.getChildFile ("absent.xml"), "<260>" },
        { ostrevin0808, mainDesign, "<261>" },                          // another DSP type
    };

    for (const auto& row : rows)
    {
        auto device = withTemplateSchematic (row.kind);
        auto* before = device->XgetFirstSchematic();
        // The import replaces the caller's text: "old text" must be gone afterwards. The generic
        // compile behaves differently and appends to its message.
        juce::String message ("old text");
        EXPECT_FALSE (device->XimportSchematic (row.file, message)) << row.message;
        EXPECT_EQ (message, row.message);
        EXPECT_EQ (device->children.size(), 1);
        // Comparing addresses shows that the very same schematic is still in place, not an equal
        // one read back in.
        EXPECT_EQ (device->XgetFirstSchematic(), before);
    }

    auto device = withTemplateSchematic (ostrevin0808);
    // After a successful import this pointer may no longer point to a living object, so only its
    // address is compared and nothing is read through it.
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
    // Indexing a juce::Array out of range gives null instead of failing, so the size is checked
    // before points 0 and 1 are used.
    ASSERT_GT (device->inputPoints.size(), 1);

    struct Row
    {
        const char* label;
        const char* stored;
    };

    // A label of three blanks is stored as empty, but " a " keeps both outer blanks: text is
    // dropped when it holds nothing but blanks, and is not trimmed otherwise.
    const Row rows[] = { { "   ", "" }, { " a ", " a " }, { "Mic", "Mic" } };

    for (const auto& row : rows)
    {
        auto* point = device->inputPoints[1];
        juce::String label (row.label);
        // With false as the fourth argument the point passed in is one of the device's own. The
        // probe below passes true, and is then matched by kind and by its number within that kind.
        EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (true, point, nullptr, false, label));
        EXPECT_EQ (point->ioLabel, row.stored);
    }

    // By kind: the second point of the first point's kind.
    auto* first = device->inputPoints[0];
    // The probe is not in any list of the device. Type, direction and number are what identify the
    // wanted point, and the number counts from zero, so 1 means the second point of the kind.
    XIO probe;
    probe.ioPointType = first->ioPointType;
    probe.ioInOut = first->ioInOut;
    probe.ioPointNum = 1;
    juce::String label ("By kind");
    int seen = 0;
    XIO* expected = nullptr;

    // The && lets seen grow only on points of the wanted kind. With the kinds audio, logic, audio,
    // the first point meets seen 0, the logic point is skipped, and the third meets 1 and becomes
    // expected.
    for (auto* candidate : device->inputPoints)
        if (candidate->ioPointType == first->ioPointType && seen++ == 1)
            expected = candidate;

    // If the kind has just one point, expected stays null and the call has to answer false, so the
    // result is compared with the search instead of with a fixed true.
    EXPECT_EQ (device->XtriggerConnectivityComponentLabelChange (true, &probe, nullptr, true, label), expected != nullptr);

    if (expected != nullptr)
    {
        EXPECT_EQ (expected->ioLabel, "By kind");
    }

    // A number far past the end of the list has to be refused, not clamped to the last point.
    probe.ioPointNum = 10000;
    EXPECT_FALSE (device->XtriggerConnectivityComponentLabelChange (true, &probe, nullptr, false, label));
}

TEST (XOstrevinDSPDeviceDesign, EditorsNeedASchematicChild)
{
    XPelmorScope scope;
    auto empty = XmakePelmorDevice<XOstrevinDSPDevice> (ostrevin0808);
    // Starting from PAGES makes the later SINGLE meaningful: the panel type is written even when
    // no editor can be made.
    KavrelEditingPanelType panel = XEDITING_PANEL_PAGES;
    juce::Array<XBaseObject*> editors;
    EXPECT_FALSE (empty->XcreateObjectEditor (nullptr, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_SINGLE);
    EXPECT_TRUE (scope.log.contains ("XOstrevinDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device"));

    auto device = withTemplateSchematic (ostrevin0808);
    // The stranger has the right type but is not a child of the device, so the refusal rests on
    // membership and not on class.
    XSchematicContainer stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_TRUE (scope.log.contains ("XOstrevinDSPDevice->XcreateObjectEditorForChild: Child not found!"));
}

TEST (XOstrevinDSPDeviceDesign, SavesLoadsAndSavesTheSameBytes)
{
    XPelmorScope scope;
    auto device = withTemplateSchematic (ostrevin0808);
    // The name and the label are set so that a load that lost either would show as a difference in
    // the second save.
    device->compName = "Hall";
    juce::String label ("Lectern");
    ASSERT_TRUE (device->XtriggerConnectivityComponentLabelChange (true, device->inputPoints[0], nullptr, false, label));

    const auto saved = XsaveDevice (*device);
    EXPECT_TRUE (saved.startsWith ("\n<OSTREVIN_DEVICE "));
    EXPECT_TRUE (saved.endsWith ("\n</OSTREVIN_DEVICE>"));
    EXPECT_TRUE (saved.contains ("<SCHEMATIC"));

    auto loaded = XreloadPelmorDevice (*device);
    ASSERT_NE (loaded, nullptr);
    // Comparing the whole text covers whatever the save writes, without naming the single
    // attributes.
    EXPECT_EQ (XsaveDevice (*loaded), saved);
    EXPECT_EQ (loaded->children.size(), 1);
}

//==============================================================================
namespace
{
    /** The device's schematic of the second family with an input and an
        output module of the audio kind, four channels each. */
    struct XLabelledDevice
    {
        // Fatal assertions cannot be used in a constructor, so a failure is only recorded and
        // leaves input and output null. Tests that use this struct therefore assert both pointers
        // first.
        XLabelledDevice()
        {
            device = withTemplateSchematic (ostrevin0808);
            auto* schematic = device->XgetFirstSchematic();
            EXPECT_NE (schematic, nullptr);

            if (schematic == nullptr)
                return;

            EXPECT_EQ (schematic->dspType, 0);
            // XaddModule returns a reference. Casting its address gives null for another module
            // type, where casting the reference itself would throw.
            input = dynamic_cast<XDSPIOModuleComponent*> (&XaddModule (*schematic, 3, 4));
            output = dynamic_cast<XDSPIOModuleComponent*> (&XaddModule (*schematic, 4, 4));
            EXPECT_TRUE (input != nullptr && output != nullptr);
        }

        /** The index-th device point of kind in list. */
        static XIO* nthOfKind (juce::Array<XIO*>& list, int kind, int index)
        {
            // The index counts down only on points of the wanted kind, because && stops before
            // index-- on the others. With logic, audio, audio and index 1, the first audio point
            // lowers it to 0 and the second is returned.
            for (auto* point : list)
                if (point != nullptr && point->ioPointType == kind && index-- == 0)
                    return point;

            return nullptr;
        }

        static juce::String labelOf (juce::Array<XIO*>& points, int index)
        {
            auto* point = points[index];
            return point != nullptr ? point->ioLabel : juce::String ("<none>");
        }

        std::unique_ptr<XOstrevinDSPDevice> device;
        // Both pointers refer to modules of the schematic under device, so they hold only as long
        // as that schematic is not replaced, for instance by an import.
        XDSPIOModuleComponent* input = nullptr;
        XDSPIOModuleComponent* output = nullptr;
    };
}

TEST (XOstrevinDSPDeviceDesign, DeviceLabelsReachTheSchematicsIOModules)
{
    XPelmorScope scope;
    XLabelledDevice d;
    ASSERT_TRUE (d.input != nullptr && d.output != nullptr);

    // The device's points mix audio and logic; the module point is the one of
    // the same number among the device points of the audio kind.
    struct Row
    {
        int direction, ordinal;
        const char* label;
    };

    const Row rows[] = { { XIO_INPUT, 1, "Lectern" }, { XIO_OUTPUT, 0, "Amp left" }, { XIO_OUTPUT, 3, " Sub 2 " } };

    for (const auto& row : rows)
    {
        // The list is bound by reference, so the point found is the device's own and not one from
        // a copied array.
        auto& list = row.direction == XIO_INPUT ? d.device->inputPoints : d.device->outputPoints;
        auto* point = XLabelledDevice::nthOfKind (list, XIOTYPE_SYSTEM_AUDIO, row.ordinal);
        ASSERT_NE (point, nullptr) << row.label;

        // The device point's own ioLabel is not set here, so the text that arrives in the module
        // comes from this argument.
        juce::String label (row.label);
        EXPECT_TRUE (d.device->XtriggerConnectivityComponentPostLabelChangeProcessing (true, point, nullptr, label));

        // The sides cross over: a device input appears inside the schematic as an output of the
        // input module, and a device output as an input of the output module. Device output 3 is
        // thus read at d.output->inputPoints[3].
        auto& modulePoints = row.direction == XIO_INPUT ? d.input->outputPoints : d.output->inputPoints;
        EXPECT_EQ (XLabelledDevice::labelOf (modulePoints, row.ordinal), row.label) << row.label;
    }

    // Nothing else was touched.
    EXPECT_EQ (XLabelledDevice::labelOf (d.input->outputPoints, 0), "");
    // Input 0 and output 1 lie right beside labelled points, so a label placed one off would show
    // up here.
    EXPECT_EQ (XLabelledDevice::labelOf (d.output->inputPoints, 1), "");

    // A logic point has no audio module to reach, and a device without a
    // schematic answers true all the same.
    auto* logic = XLabelledDevice::nthOfKind (d.device->inputPoints, XIOTYPE_SYSTEM_LOGIC, 0);
    ASSERT_NE (logic, nullptr);
    juce::String label ("Door");
    // The first logic point has the same ordinal as audio channel 0. Matching by number without
    // the kind would write "Door" into that channel, which the next line rules out.
    EXPECT_TRUE (d.device->XtriggerConnectivityComponentPostLabelChangeProcessing (true, logic, nullptr, label));
    EXPECT_EQ (XLabelledDevice::labelOf (d.input->outputPoints, 0), "");

    auto bare = XmakePelmorDevice<XOstrevinDSPDevice> (ostrevin0808);
    EXPECT_TRUE (bare->XtriggerConnectivityComponentPostLabelChangeProcessing (true, bare->inputPoints[0], nullptr, label));
}

TEST (XOstrevinDSPDeviceDesign, LabelsTravelBothWays)
{
    XPelmorScope scope;
    XLabelledDevice d;
    ASSERT_TRUE (d.input != nullptr && d.output != nullptr);

    // From the schematic: the module asks the device by kind, and the device
    // carries the result on into the other module's view of the same point.
    struct Row
    {
        const char* typed;
        const char* stored;
    };

    // The blank row follows "Choir mic" on the same point, so it also shows that an existing label
    // is cleared, in the device and then in the module.
    const Row rows[] = { { "Choir mic", "Choir mic" }, { "   ", "" }, { " a b ", " a b " } };

    for (const auto& row : rows)
    {
        XIO probe;
        probe.ioPointType = XIOTYPE_SYSTEM_AUDIO;
        probe.ioInOut = XIO_INPUT;
        probe.ioPointNum = 2;
        juce::String typed (row.typed);
        ASSERT_TRUE (d.device->XtriggerConnectivityComponentLabelChange (true, &probe, nullptr, true, typed));

        auto* devicePoint = XLabelledDevice::nthOfKind (d.device->inputPoints, XIOTYPE_SYSTEM_AUDIO, 2);
        ASSERT_NE (devicePoint, nullptr);
        EXPECT_EQ (devicePoint->ioLabel, row.stored) << row.typed;

        // The second call gets what the device stored, not what was typed. For "   " that is the
        // empty text, so the module does not end up with blanks that the device has dropped.
        juce::String stored (devicePoint->ioLabel);
        EXPECT_TRUE (d.device->XtriggerConnectivityComponentPostLabelChangeProcessing (true, devicePoint, nullptr, stored));
        EXPECT_EQ (XLabelledDevice::labelOf (d.input->outputPoints, 2), row.stored) << row.typed;
    }
}

namespace
{
    /** A stand-in for the schematic editor of the user interface, which the
        model's tests do not link. */
    struct XStubSchematicEditor : public XBaseObject
    {
        const XBaseObject* shown = nullptr;
    };
}

TEST (XOstrevinDSPDeviceDesign, TheSchematicEditorIsMadeForTheFirstChild)
{
    XPelmorScope scope;
    // The stub has to be registered under this name before an editor is requested. The 4711 is a
    // marker: the checks below expect XOBJECT_ID_NONE, so whoever creates the editor must reset
    // the value.
    const XScopedFactoryClass editorStub ("XSchematicEditor", [] (const XObjectExtra& shown) -> XBaseObject*
    {
        auto* editor = new XStubSchematicEditor();
        editor->shown = shown.XgetObject();
        editor->guiObjectID = 4711;
        return editor;
    });

    auto device = withTemplateSchematic (ostrevin0808);
    auto* schematic = device->XgetFirstSchematic();
    ASSERT_NE (schematic, nullptr);

    XBaseObject owner;
    KavrelEditingPanelType panel = XEDITING_PANEL_PAGES;
    juce::Array<XBaseObject*> editors;
    ASSERT_TRUE (device->XcreateObjectEditor (&owner, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_SINGLE);
    ASSERT_EQ (editors.size(), 1);
    // The array holds plain pointers, so the test takes the editor over and deletes it. The owner
    // is declared earlier and therefore outlives both editors.
    std::unique_ptr<XBaseObject> editor (editors[0]);
    auto* stub = dynamic_cast<XStubSchematicEditor*> (editor.get());
    ASSERT_NE (stub, nullptr);
    EXPECT_EQ (stub->shown, schematic);
    // The stub's factory sets neither owner nor objectID, so these values show what is filled in
    // after the editor has been made.
    EXPECT_EQ (stub->owner, &owner);
    EXPECT_EQ (stub->objectID, XSchematicContainer::C_editorObjectID);
    EXPECT_EQ (stub->guiObjectID, XOBJECT_ID_NONE);

    std::unique_ptr<XBaseObject> forChild (device->XcreateObjectEditorForChild (&owner, schematic));
    auto* childStub = dynamic_cast<XStubSchematicEditor*> (forChild.get());
    ASSERT_NE (childStub, nullptr);
    EXPECT_EQ (childStub->shown, schematic);
    EXPECT_EQ (childStub->guiObjectID, XOBJECT_ID_NONE);
    EXPECT_FALSE (scope.log.contains ("Cannot create editor"));
}

TEST (XOstrevinDSPDeviceDesign, AProjectHoldingTheDeviceSavesLoadsAndSavesTheSameBytes)
{
    XPelmorScope scope;
    XTestFolder files;
    // The classes are registered first because the project below is made through the factory by
    // its ID.
    XProjectContainer::XregisterClasses();
    auto project = XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
    ASSERT_NE (project, nullptr);
    project->projectID = "1765700000000";
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (2, "Evening", true));
    project->powerOnPreset = 2;

    auto* made = XBaseObject::XcreateObject (ostrevin0808, project.get(), nullptr);
    auto* device = dynamic_cast<XOstrevinDSPDevice*> (made);
    ASSERT_NE (device, nullptr);
    project->XaddChild (device);
    // The label calls further down use inputPoints[0], so the points have to exist before them.
    device->XreConstructIOPointsFromDefinition();     // as placing it on the canvas does
    device->chOffsetDone = true;
    ASSERT_FALSE (device->inputPoints.isEmpty());
    // The ampersand and the quotes have to be escaped in XML, and they must come back unchanged
    // after the load.
    device->compName = "Hall & \"Foyer\"";
    device->mappedDeviceID = -9;

    // The design of the processor fixture, made the family's own by the
    // physical IO update, with its IO modules labelled from the device.
    const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (
        XDefinitionLibraryManager::XgetDefinition ((int) XPelmorFixture::processor));
    auto schematic = XPelmorDSPDevice::XmakeDefinitionSchematic (*device, model);
    ASSERT_NE (schematic, nullptr);
    // The plain pointer is kept because the module is added after the unique_ptr has given the
    // schematic up.
    auto* design = schematic.release();
    device->XaddChild (design);
    device->xupdateSchematicPhysicalIO();
    XaddModule (*design, 3, 4);
    juce::String label ("Lectern <1>");
    ASSERT_TRUE (device->XtriggerConnectivityComponentLabelChange (true, device->inputPoints[0], nullptr, false, label));
    // Both calls are made so that the label stands in the device point and in the schematic's
    // module when the project is saved.
    ASSERT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (true, device->inputPoints[0], nullptr, label));

    const auto first = files.file ("Site.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (first));
    const auto text = XreadFileText (first);
    EXPECT_TRUE (text.contains ("\n<OSTREVIN_DEVICE DEF_ID=\"700000\"")) << text.substring (0, 2000);
    EXPECT_TRUE (text.contains (" MAPPED_DEVICE_ID=\"-9\""));
    EXPECT_TRUE (text.contains ("Lectern &lt;1&gt;"));
    // parseXML gives null for malformed text, so this checks the escaping independently of the
    // project's own loader.
    EXPECT_NE (juce::parseXML (first), nullptr);

    auto reread = XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
    ASSERT_NE (reread, nullptr);
    ASSERT_TRUE (reread->XloadProjectXML (first));
    ASSERT_EQ (reread->children.size(), 1);
    // The loader has to pick the class from the saved element; a device restored as some other
    // type would give null here.
    auto* loaded = dynamic_cast<XOstrevinDSPDevice*> (reread->children[0]);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->compName, "Hall & \"Foyer\"");
    EXPECT_EQ (loaded->mappedDeviceID, -9);
    ASSERT_NE (loaded->XgetFirstSchematic(), nullptr);
    EXPECT_EQ (loaded->XgetFirstSchematic()->dspType, 0);
    EXPECT_EQ (loaded->inputPoints[0]->ioLabel, "Lectern <1>");

    const auto second = files.file ("Again.pjxml");
    ASSERT_TRUE (reread->XsaveProjectXML (second));
    // The files have different names, so equality also shows that the file name does not enter the
    // text.
    EXPECT_EQ (XreadFileText (second), text);
}
