/*
 * Checks the console device on its own: the kind it takes from its model, the default designs it
 * creates, its presets, labels and third-party controls, and whether it saves and loads without
 * change. A scope is opened before a console is made, since it provides the catalogue and the
 * registry of fake boxes. XmakeConsole builds a bare device, XcreateDefaultChild or withDesign
 * adds the design, and the device then passes calls on to its schematic, its bound box or its
 * owner. Kinds that have no part in a call must give a fixed neutral answer, and several cases
 * seed the output values to prove that these stay untouched.
 */
#include "XQevConsoleTestSupport.h"

#include "container/XProjectDeviceFakes.h"

#include <model/compilable/XDSP3rdPartyControlList.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/panel/XControlPanelMiniContainer.h>
#include <model/panel/XControlPanelPages.h>
#include <model/dsp/XModulePreset.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemIO.h>

#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>

using namespace XQevFixture;

namespace
{
    // Gives one name per child in child order, so a position in children is also a position in the
    // result. The default design case relies on that to name the returned child.
    juce::StringArray childClasses (const XBaseContainer& device)
    {
        juce::StringArray names;

        for (auto* child : device.children)
        {
            // The first match wins, so a class that derives from another one in this chain has to
            // be tested before it. A child of an unexpected class becomes "?" and makes the
            // comparison fail instead of disappearing from the list.
            if (dynamic_cast<XSchematicContainer*> (child) != nullptr)               names.add ("schematic");
            else if (dynamic_cast<XControlPanelMiniContainer*> (child) != nullptr)   names.add ("mini");
            else if (dynamic_cast<XControlPanelPCContainer*> (child) != nullptr)     names.add ("pc");
            else if (dynamic_cast<XControlPanelTouchContainer*> (child) != nullptr)  names.add ("touch");
            else if (dynamic_cast<XPelmorControlPanelContainer*> (child) != nullptr) names.add ("control");
            else if (dynamic_cast<XProjectWebServerContainer*> (child) != nullptr)   names.add ("web");
            else if (dynamic_cast<XProjectThirdPartyControlContainer*> (child) != nullptr) names.add ("third-party");
            else if (dynamic_cast<XProjectScheduleContainer*> (child) != nullptr)    names.add ("schedule");
            else                                                                     names.add ("?");
        }

        return names;
    }

    /** A kind 1 console with its design from the model's template. */
    std::unique_ptr<XQevConsoleDevice> withDesign (KavrelObjectID kind = dsp)
    {
        // The argument is a model ID and not a kind number. A model without a template fails the
        // EXPECT, but the device is still returned, as an ASSERT cannot be used in a function that
        // returns a value.
        auto device = XmakeConsole (kind);
        EXPECT_NE (device->XcreateDefaultChild(), nullptr);
        return device;
    }
}

//==============================================================================
TEST (XQevConsoleDevice, KindComesFromTheCompileTypeOfTheModel)
{
    XQevConsoleScope scope;

    struct Row { KavrelObjectID model; int kind; bool dspDevice; };
    // Kind 0 stands for no kind. It comes from a model without a usable compile type, from a model
    // of the other library and from the ID 0. Of the eight values only kind 1 counts as a DSP
    // device.
    const Row rows[] = {
        { dsp, 1, true }, { touch, 2, false }, { mini, 3, false }, { pc, 4, false }, { siteManager, 5, false },
        { consoleControl, 6, false }, { pelmorDSP, 7, false }, { none, 0, false },
        { XPelmorFixture::processor, 0, false },     // a model of the other library
        { 0, 0, false },
        { 200000, 1, true }, { 200163, 2, false },   // shipped console models
    };

    for (const auto& row : rows)
    {
        auto device = XmakeConsole (row.model);
        EXPECT_EQ (device->XgetCompileKind(), row.kind) << row.model;
        EXPECT_EQ (device->XisDSPDevice(), row.dspDevice) << row.model;
        EXPECT_EQ (device->XisSiteManagerDevice(), row.kind == 5) << row.model;
        // The network view object and the size do not depend on the kind. Even a device with kind
        // 0 must have them so that it can be drawn.
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410001);
        EXPECT_EQ (device->compWidth, 250);
        EXPECT_EQ (device->compHeight, 120);
    }
}

TEST (XQevConsoleDevice, ShippedIdsAreMadeByTheFactory)
{
    XQevConsoleScope scope;

    for (const KavrelObjectID id : { 200000, 200238 })
    {
        // No owner is passed to the factory, so the test holds the object and frees it at the end
        // of each pass.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* device = dynamic_cast<XQevConsoleDevice*> (made.get());
        ASSERT_NE (device, nullptr) << id;
        EXPECT_EQ (device->guiObjectID, 400001);
    }
}

TEST (XQevConsoleDevice, DefaultDesignsAndTheirLogLinesByKind)
{
    struct Row
    {
        KavrelObjectID model;
        const char* children;       // the classes of the designs made, in child order
        const char* returned;       // the class of the design returned, empty for none
        const char* log;            // a log line that must appear, empty for none
    };

    // Two sorts of empty rows: the models without a child template fail and must log it, while
    // pelmorDSP and none have no design to make and must stay silent. The site manager makes three
    // containers and returns the first.
    const Row rows[] = {
        { dsp, "schematic", "schematic", "" },
        { dspNoChild, "", "", "XQevConsoleDevice::XcreateDefaultChild: Error creating child schematic" },
        { touch, "touch", "touch", "" },
        { mini, "mini", "mini", "" },
        { miniNoChild, "", "", "XQevConsoleDevice::XcreateDefaultChild: Error creating child mini panel" },
        { pc, "pc", "pc", "" },
        { siteManager, "web third-party schedule", "web", "" },
        { consoleControl, "control", "control", "" },
        { pelmorDSP, "", "", "" },
        { none, "", "", "" },
    };

    // The catalogue is loaded once for the table; each row logs apart.
    XQevConsoleScope scope;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        // Opened anew for each row, so a line logged for an earlier model cannot satisfy or spoil
        // the check of a later one.
        XLogCapture log;
        auto device = XmakeConsole (row.model);
        auto* made = device->XcreateDefaultChild();

        EXPECT_EQ (childClasses (*device).joinIntoString (" "), row.children);
        // Looks up the place of the returned child and reads its class name there, for example
        // index 0 and "web" for the site manager. If the child were not in the list, the index
        // would be -1, which a juce::StringArray answers with an empty text, and the row would
        // fail.
        EXPECT_EQ (made != nullptr ? childClasses (*device)[device->children.indexOf (made)] : juce::String(), row.returned);

        if (juce::String (row.log).isNotEmpty())
        {
            EXPECT_TRUE (log.contains (row.log)) << log.text();
        }
        else
        {
            EXPECT_FALSE (log.contains ("XQevConsoleDevice::XcreateDefaultChild")) << log.text();
        }

        // The device must be the owner of what it creates, since the design reaches its parent
        // through this pointer.
        for (auto* child : device->children)
            EXPECT_EQ (child->owner, device.get());
    }
}

TEST (XQevConsoleDevice, PagesOfANewDeviceAreCalledPageOne)
{
    XQevConsoleScope scope;

    for (const auto model : { touch, pc, consoleControl })
    {
        auto device = XmakeConsole (model);
        // The cast goes through the base class with the name, because the three kinds return pages
        // of different classes.
        auto* page = dynamic_cast<XNamedComponent*> (device->XcreateDefaultChild());
        ASSERT_NE (page, nullptr) << model;
        EXPECT_EQ (page->compName, "Page 1");
    }

    auto device = XmakeConsole (touch);
    EXPECT_EQ (device->XcreateDefaultChild()->objectID, 130013);
}

TEST (XQevConsoleDevice, PhysicalIOOfTheDesignFollowsTheModel)
{
    XQevConsoleScope scope;
    auto device = withDesign();
    auto* schematic = device->XgetFirstSchematic();
    ASSERT_NE (schematic, nullptr);

    // These numbers come from the model definition of the fixture. They show that creating the
    // default design also runs the physical IO update, as the test does not call it here.
    EXPECT_EQ (schematic->hardwarePanelName, "Test_HW");
    ASSERT_NE (schematic->hardwareModule, nullptr);
    EXPECT_EQ (schematic->hardwareModule->numInGroups, 2);
    EXPECT_EQ (schematic->hardwareModule->firstChannelLimit, 0);
    EXPECT_EQ (schematic->hardwareModule->secondChannelLimit, 0);
    ASSERT_NE (schematic->cpuModule, nullptr);
    EXPECT_EQ (schematic->cpuModule->numInGroups, 3);
    EXPECT_EQ (schematic->dspType, 0);
    EXPECT_EQ (schematic->numCores, 1u);
    // The arrays are indexed by IO type and kept apart by direction. The three checks take one
    // type each from system audio, network audio and logic, so a mix-up of types or directions
    // would show.
    EXPECT_EQ (schematic->availablePhysicalInputs[XIOTYPE_SYSTEM_AUDIO], 8u);
    EXPECT_EQ (schematic->availablePhysicalOutputs[XIOTYPE_NETWORK_AUDIO], 2u);
    EXPECT_EQ (schematic->availablePhysicalInputs[XIOTYPE_SYSTEM_LOGIC], 4u);
    EXPECT_EQ (schematic->mipsCapacity, 1000u);
    EXPECT_EQ (schematic->memoryCapacity[0], 11u);
    EXPECT_EQ (schematic->memoryCapacity[2], 22u);
    EXPECT_EQ (schematic->memoryCapacity[6], 77u);
    EXPECT_EQ (schematic->maxAudioIO, 32u);
    EXPECT_EQ (schematic->maxNetworkIO, 16u);

    // Another DSP type keeps the available counts the design had.
    auto other = withDesign (dspType1);
    auto* otherSchematic = other->XgetFirstSchematic();
    ASSERT_NE (otherSchematic, nullptr);
    EXPECT_EQ (otherSchematic->dspType, 1);

    // A copy of the counts taken before the second update. The type with dspType 1 must not have
    // them overwritten from the model, so the arrays are equal afterwards.
    juce::uint32 before[XSchematicContainer::C_numIOTypes];
    std::copy (std::begin (otherSchematic->availablePhysicalInputs), std::end (otherSchematic->availablePhysicalInputs), before);
    other->xupdateSchematicPhysicalIO();
    EXPECT_TRUE (std::equal (std::begin (before), std::end (before), std::begin (otherSchematic->availablePhysicalInputs)));
}

TEST (XQevConsoleDevice, DSPInterfaceOfOtherKindsAnswersItsDefaults)
{
    XQevConsoleScope scope;

    for (const auto model : { touch, mini, pc, siteManager, consoleControl, pelmorDSP, none })
    {
        SCOPED_TRACE (model);
        auto device = XmakeConsole (model);
        device->XcreateDefaultChild();

        // The neutral answers are not the same for all calls. Copying, removing and recalling a
        // preset count as done, since there is nothing to do, while storing one or asking for one
        // gives false.
        EXPECT_TRUE (device->XcopyPresetValues (1, 2));
        EXPECT_TRUE (device->XremovePresetValues (1));
        EXPECT_FALSE (device->XsetCurrentValueToPreset (1));
        EXPECT_FALSE (device->XhasPresetDefined (0));
        EXPECT_FALSE (device->Xhas3rdPartyConfigDefined());
        EXPECT_TRUE (device->XactivateDevicePreset (false, 1));
        EXPECT_TRUE (device->XactivateDevicePreset (true, 1));

        juce::String name ("Gain");
        EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName (name));
        EXPECT_FALSE (device->Xset3rdPartyControlConfig (1, 5, name));
        EXPECT_FALSE (device->Xremove3rdPartyControlConfig (1, 5));
        EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 0);

        // The count is passed in and out. Here it must stay at 7, while a processor kind adds its
        // own number of configurations to it.
        unsigned int count = 7;
        device->Xcheck3rdPartyControlConfigCount (count);
        EXPECT_EQ (count, 7u);

        EXPECT_TRUE (device->XgetDSPModuleName (2).isEmpty());
        EXPECT_TRUE (device->XgetDSPModuleParamName (2, 0).isEmpty());

        // Seeded with values that no real range would give by chance, so that they show whether
        // the call wrote to them. The unit text is checked in the same way.
        double maximum = 9.0, minimum = -9.0;
        int rawMaximum = 3, rawMinimum = -3;
        juce::String unit ("u");
        device->XgetDSPModuleParameterRange (2, 0, maximum, minimum, rawMaximum, rawMinimum, unit);
        EXPECT_EQ (maximum, 9.0);
        EXPECT_EQ (rawMinimum, -3);
        EXPECT_EQ (unit, "u");

        juce::String message ("old");
        EXPECT_FALSE (device->XimportSchematic (juce::File(), message));
        // The old text is gone, so the import replaces the message and does not add to it.
        EXPECT_EQ (message, "<140>");
        EXPECT_FALSE (device->XexportSchematic (juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile ("x.xml")));

        juce::String label ("Left");
        // getFirst() gives null when the device has no output points, so these calls must return
        // false without looking at the point.
        EXPECT_FALSE (device->XtriggerConnectivityComponentLabelChange (false, device->outputPoints.getFirst(), nullptr,
                                                                        false, label));
        EXPECT_FALSE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, device->outputPoints.getFirst(),
                                                                                      nullptr, label));
        EXPECT_FALSE (device->XpropagateParentCheck3rdPartyControlConfigNameRequest (1, label));
        EXPECT_EQ (device->XpropagateParentCheck3rdPartyControlConfigCountRequest (1), 0);
    }
}

TEST (XQevConsoleDevice, ImportRefusesAnotherDSPTypeAndKeepsTheOldDesign)
{
    XQevConsoleScope scope;
    const auto folder = juce::File (XSystemSetting::XgetSettings().dataFolder);

    // Two designs are exported, one of DSP type 0 and one of type 1. The first must be accepted by
    // a device of its own type, the second refused.
    auto own = withDesign();
    const auto ownDesign = folder.getChildFile ("own.xml");
    ASSERT_TRUE (own->XexportSchematic (ownDesign));

    auto other = withDesign (dspType1);
    const auto otherDesign = folder.getChildFile ("other.xml");
    ASSERT_TRUE (other->XexportSchematic (otherDesign));

    struct Row { juce::File file; const char* message; };
    // A missing file gives text 260 and a design for another DSP type gives 261, so the two
    // refusals can be told apart.
    const Row rows[] = { { folder.getChildFile ("absent.xml"), "<260>" }, { otherDesign, "<261>" } };

    for (const auto& row : rows)
    {
        auto device = withDesign();
        auto* before = device->XgetFirstSchematic();
        juce::String message ("old text");
        EXPECT_FALSE (device->XimportSchematic (row.file, message));
        EXPECT_EQ (message, row.message);
        EXPECT_EQ (device->children.size(), 1);
        // The same address as before shows that the old design was never taken out. The import
        // must check the file before it removes anything, or a refusal would leave the device
        // empty.
        EXPECT_EQ (device->XgetFirstSchematic(), before);
    }

    auto device = withDesign();
    auto* before = device->XgetFirstSchematic();
    juce::String message;
    EXPECT_TRUE (device->XimportSchematic (ownDesign, message)) << message;
    // Still one child: the imported schematic takes the place of the old one and is not added
    // beside it.
    EXPECT_EQ (device->children.size(), 1);
    EXPECT_NE (device->XgetFirstSchematic(), before);
    EXPECT_EQ (device->XgetFirstSchematic()->hardwarePanelName, "Test_HW");
}

TEST (XQevConsoleDevice, OnlinePresetRecallGoesToTheProcessorProxy)
{
    XQevConsoleScope scope;

    auto unbound = withDesign();
    // Without a bound box there is nowhere to send the recall, and that counts as success.
    EXPECT_TRUE (unbound->XactivateDevicePreset (true, 4));

    struct Row
    {
        KavrelPhysicalDeviceClass physical;
        KavrelProxyClass proxy;
        bool hasProxy, result;
        size_t commands;
    };

    // A command is queued when both the box and its proxy are of the processor class and the proxy
    // exists. A wrong or absent proxy on such a box is a failure. A box of another processor class
    // is passed over with true and no command.
    const Row rows[] = {
        { KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::ostrevinDSP, true, true, 1 },
        { KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::other, true, false, 0 },
        { KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::ostrevinDSP, false, false, 0 },
        { KavrelPhysicalDeviceClass::pelmorDSP, KavrelProxyClass::ostrevinDSP, true, true, 0 },
    };

    int id = 10;

    for (const auto& row : rows)
    {
        // Each row registers a box of its own, with IDs 11 to 14, so its command list starts empty
        // and the ID in a failure points to the row.
        auto& box = scope.seam.add (++id);
        box.physicalClass = row.physical;
        box.proxyClass = row.proxy;
        box.proxy = row.hasProxy;

        auto device = withDesign();
        ASSERT_TRUE (device->XmapPhysicalDevice (id));
        EXPECT_EQ (device->XactivateDevicePreset (true, 4), row.result) << id;
        ASSERT_EQ (box.commands.size(), row.commands) << id;

        if (row.commands > 0)
        {
            // The size was asserted above, which makes the index valid. The one value of command
            // 21 is the preset number passed to the recall.
            EXPECT_EQ (box.commands[0].command, 21);
            ASSERT_EQ (box.commands[0].values.size(), 1);
            EXPECT_EQ ((int) box.commands[0].values[0], 4);
        }
    }
}

TEST (XQevConsoleDevice, LabelsTravelBetweenTheDesignAndTheBlock)
{
    XQevConsoleScope scope;
    auto device = withDesign();
    ASSERT_GE (device->outputPoints.size(), 2);

    struct Row { const char* typed; const char* stored; };
    // A label of nothing but spaces is stored as empty. Any other label keeps its spaces, at the
    // ends as well as in the middle.
    const Row rows[] = { { "Left  main", "Left  main" }, { "   ", "" }, { " Lead ", " Lead " } };

    for (const auto& row : rows)
    {
        // Stands for the point on the design's side. The device finds its own point by direction
        // and number, so ioInOut 1 with ioPointNum 1 leads to outputPoints[1], which is why two
        // outputs are required above.
        XIO mirror;
        mirror.ioPointType = device->outputPoints[1]->ioPointType;
        mirror.ioInOut = 1;
        mirror.ioPointNum = 1;
        juce::String label (row.typed);
        EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (false, &mirror, nullptr, false, label));
        EXPECT_EQ (device->outputPoints[1]->ioLabel, row.stored);
    }

    XIO outside;
    outside.ioInOut = 1;
    // No point has this number, so the change must be refused instead of reaching past the end of
    // the list.
    outside.ioPointNum = 999;
    juce::String label ("x");
    EXPECT_FALSE (device->XtriggerConnectivityComponentLabelChange (false, &outside, nullptr, false, label));
    EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, device->outputPoints[1], nullptr, label));
}

//==============================================================================
TEST (XQevConsoleDevice, EveryKindSavesLoadsAndSavesTheSameBytes)
{
    for (const auto model : { dsp, touch, mini, pc, siteManager, consoleControl, pelmorDSP, none })
    {
        SCOPED_TRACE (model);
        XQevConsoleScope scope;
        // Registered under the same ID that is written to mappedDeviceID below, so that the loaded
        // device can find its box again.
        scope.seam.add (-5);
        auto device = XmakeConsole (model);
        device->componentID = 7;
        device->compName = "Console";
        device->XcreateDefaultChild();
        device->mappedDeviceID = -5;
        device->XsetControlDeviceID ("10.0.0.1");

        const auto first = XsaveDevice (*device);
        EXPECT_TRUE (first.startsWith ("\n<QEVCONSOLE_DEVICE")) << first.substring (0, 80);
        EXPECT_TRUE (first.contains (" MAPPED_DEVICE_ID=\"-5\""));
        EXPECT_TRUE (first.contains (" MAPPED_CONTROL_IP=\"10.0.0.1\""));
        EXPECT_TRUE (first.endsWith ("\n</QEVCONSOLE_DEVICE>"));

        auto loaded = XreloadConsole (*device);
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->mappedDeviceID, -5);
        // The address sits in the low 32 bits, one byte per part: 10, 0, 0 and 1 give 0A000001.
        // The upper half holds the fixed prefix 0F000000.
        EXPECT_EQ (loaded->controlDeviceID, 0x0F0000000A000001ull);
        EXPECT_EQ (childClasses (*loaded), childClasses (*device));

        // The byte comparison is between the save of the loaded device and the save of a device
        // loaded from that one, so whatever loading settles has been settled in both.
        const auto second = XsaveDevice (*loaded);
        auto again = XreloadConsole (*loaded);
        ASSERT_NE (again, nullptr);
        EXPECT_EQ (XsaveDevice (*again), second);
    }
}

TEST (XQevConsoleDevice, ElementUnderAnotherNameForThePanelDesignFile)
{
    XQevConsoleScope scope;
    auto device = XmakeConsole (touch);
    device->XcreateDefaultChild();

    XRecordingOutputStream out;
    // Writes the usual element under a name given by the caller. The closing tag must use that
    // name as well, or the result would not be well formed.
    ASSERT_TRUE (device->XupdateXMLWithNodeName (&out, "QEVPANEL_TOUCH_DEVICE", true));
    EXPECT_TRUE (out.text().startsWith ("\n<QEVPANEL_TOUCH_DEVICE "));
    EXPECT_TRUE (out.text().endsWith ("\n</QEVPANEL_TOUCH_DEVICE>"));
    EXPECT_TRUE (XisWellFormed (out.text()));

    XRecordingOutputStream failing (2);
    // A write that fails must come back as false, since the caller would otherwise take a cut-off
    // element for a complete one.
    EXPECT_FALSE (device->XupdateXMLWithNodeName (&failing, "QEVPANEL_TOUCH_DEVICE", true));
}

TEST (XQevConsoleDevice, IdentityAnswersFromBoxModelOrDefaults)
{
    XQevConsoleScope scope;
    auto& box = scope.seam.add (3);

    auto withModel = XmakeConsole (dsp);
    EXPECT_EQ (withModel->XgetDeviceVendor(), "Kavrel");
    EXPECT_EQ (withModel->XgetDeviceImageName(), "device_ostrevin_png");
    ASSERT_TRUE (withModel->XmapPhysicalDevice (3));
    // The image name came from the model a moment ago. Once a box is bound, the box answers first.
    EXPECT_EQ (withModel->XgetDeviceImageName(), "device_fake_png");

    // This model is not in the console library, so the device falls back to its defaults: a
    // vendor, a default picture and an empty model name. After binding, the model name comes from
    // the box.
    auto without = XmakeConsole (XPelmorFixture::processor);
    EXPECT_EQ (without->XgetDeviceVendor(), "Kavrel");
    EXPECT_EQ (without->XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (without->XgetDeviceModel(), "");
    ASSERT_TRUE (without->XmapPhysicalDevice (3));
    EXPECT_EQ (without->XgetDeviceModel(), box.modelName);
}

TEST (XQevConsoleDevice, PresetsGoThroughTheSchematicOfAProcessorKind)
{
    XQevConsoleScope scope;
    auto device = withDesign();
    device->compName = "Console";

    EXPECT_FALSE (device->XhasPresetDefined (5));
    // The steps build on each other: preset 5 is stored, copied to 7 and then removed. Recalling 7
    // afterwards shows that the copy does not depend on its source.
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
        // The listing is tested first because the next line follows it and then the pointer to the
        // owner's name. The name is that of the device, not of the module holding the value.
        ASSERT_NE (value->listing, nullptr);
        EXPECT_EQ (*value->listing->ownerName, "Console");
    }
}

TEST (XQevConsoleDevice, ThirdPartyControlsAreCountedNamedAndRebuiltOnLoad)
{
    XQevConsoleScope scope;
    auto device = withDesign();
    device->componentID = 12;
    const juce::uint16 hardware = 2;

    juce::String name ("Stage gain");
    // True means that the name is still free. Once a control uses it, the same call gives false,
    // and removing the control frees the name again.
    EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName (name));
    EXPECT_FALSE (device->Xhas3rdPartyConfigDefined());
    ASSERT_TRUE (device->Xset3rdPartyControlConfig (0x02, hardware, name));
    EXPECT_TRUE (device->Xhas3rdPartyConfigDefined());
    EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName (name));
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1);

    unsigned int count = 5;
    device->Xcheck3rdPartyControlConfigCount (count);
    EXPECT_EQ (count, 6u);      // added to what was passed in

    juce::Array<XDSP3rdPartyConfigData*> list;
    device->XfillDevice3rdPartyControlConfigList (list);
    ASSERT_EQ (list.size(), 1);
    // The entry carries the component ID of the device, 12, next to that of the module, so a list
    // gathered from several devices can still be told apart.
    EXPECT_EQ (list[0]->deviceProjectID, 12);
    EXPECT_EQ (list[0]->moduleComponentID, hardware);

    // Loading counts from 0 and names the configurations again.
    auto loaded = XreloadConsole (*device);
    ASSERT_NE (loaded, nullptr);
    // A count of 2 here would mean that loading had added to a number that was already saved or
    // counted.
    EXPECT_EQ (loaded->Xget3rdPartyControlConfigCount(), 1);
    EXPECT_FALSE (loaded->Xcheck3rdPartyControlConfigName (name));

    EXPECT_TRUE (loaded->Xremove3rdPartyControlConfig (0x02, hardware));
    EXPECT_EQ (loaded->Xget3rdPartyControlConfigCount(), 0);
    EXPECT_TRUE (loaded->Xcheck3rdPartyControlConfigName (name));
}

TEST (XQevConsoleDevice, ModuleRequestsReachTheOwnerWithTheDeviceId)
{
    XQevConsoleScope scope;

    for (const auto model : { dsp, touch })
    {
        // Declared before the device, so it outlives the device that points to it.
        XAnsweringOwner owner;
        auto device = XmakeConsole (model, &owner);
        device->componentID = 21;
        const bool processor = model == dsp;

        juce::String name ("Level");
        EXPECT_EQ (device->XpropagateParentCheck3rdPartyControlConfigNameRequest (3, name), processor);
        EXPECT_EQ (device->XpropagateParentCheck3rdPartyControlConfigCountRequest (3), processor ? 7 : 0);
        EXPECT_EQ (device->XpropagateParentSet3rdPartyControlConfigRequest (9, 3, 4, name), processor);
        EXPECT_EQ (device->XpropagateParentRemove3rdPartyControlConfigRequest (9, 3, 4), processor);
        // The device puts its own ID in place of the one passed in: the module's 3 becomes 21,
        // while 9 and 4 go through unchanged. A touch panel answers for itself, so the owner is
        // not asked at all.
        EXPECT_EQ (owner.asked, processor ? "name 21 Level;count 21;set 9 21 4 Level;remove 9 21 4;" : "");
    }

    // With no owner the request ends at the device, which must answer false or 0 and not follow a
    // null pointer.
    auto orphan = XmakeConsole (dsp);
    juce::String name ("Level");
    EXPECT_FALSE (orphan->XpropagateParentCheck3rdPartyControlConfigNameRequest (3, name));
    EXPECT_EQ (orphan->XpropagateParentCheck3rdPartyControlConfigCountRequest (3), 0);
}

//==============================================================================
TEST (XQevConsoleDevice, AProjectOfEveryKindSavesLoadsAndSavesTheSameBytes)
{
    XQevConsoleScope scope;
    XTestFolder files;
    scope.seam.add (-8);

    // The shipped processor templates are not in the store: the first console
    // takes the fixture's design through an import.
    auto source = withDesign();
    const auto design = files.file ("design.xml");
    ASSERT_TRUE (source->XexportSchematic (design));

    auto project = XmakeTestProject();
    ASSERT_NE (project, nullptr);
    // Shipped models: processor, touch, mini, PC, site manager, control, none.
    const KavrelObjectID shipped[] = { 200000, 200163, 200171, 200191, 200200, 200202, 200204 };

    for (const auto id : shipped)
    {
        auto* device = dynamic_cast<XQevConsoleDevice*> (XBaseObject::XcreateObject (id, project.get(), nullptr));
        ASSERT_NE (device, nullptr) << id;
        device->chOffsetDone = true;     // as on every device read from a file

        // Only the processor takes the imported design, and it alone is given a box and a control
        // address. The other kinds create their designs themselves.
        if (device->XisDSPDevice())
        {
            juce::String message;
            ASSERT_TRUE (device->XimportSchematic (design, message)) << message;
            device->mappedDeviceID = -8;
            device->XsetControlDeviceID ("10.1.2.3");
        }
        else
        {
            device->XcreateDefaultChild();
        }

        project->XaddChild (device);
    }

    const auto first = files.file ("Consoles.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (first));
    const auto text = XreadFileText (first);
    EXPECT_TRUE (text.contains ("\n<QEVCONSOLE_DEVICE DEF_ID=\"200000\"")) << text.substring (0, 400);
    // The two attributes are looked for as one piece, so their order and the single space between
    // them are part of the file format being tested.
    EXPECT_TRUE (text.contains (" MAPPED_DEVICE_ID=\"-8\" MAPPED_CONTROL_IP=\"10.1.2.3\""));

    auto reread = XmakeTestProject();
    ASSERT_TRUE (reread->XloadProjectXML (first));
    ASSERT_EQ (reread->children.size(), (int) std::size (shipped));

    for (int i = 0; i < reread->children.size(); ++i)
    {
        // Both projects keep their devices in the order in which they were added, so the same
        // index gives the original and its reloaded copy.
        auto* original = dynamic_cast<XQevConsoleDevice*> (project->children[i]);
        auto* loaded = dynamic_cast<XQevConsoleDevice*> (reread->children[i]);
        ASSERT_NE (loaded, nullptr) << i;
        EXPECT_EQ (loaded->XgetCompileKind(), original->XgetCompileKind());
        EXPECT_EQ (childClasses (*loaded), childClasses (*original)) << i;
    }

    const auto second = files.file ("Again.pjxml");
    ASSERT_TRUE (reread->XsaveProjectXML (second));
    // The whole file is compared, so a value that is lost, reordered or written differently after
    // loading fails here even if no check above names it.
    EXPECT_EQ (XreadFileText (second), text);
}
