/*
 * Exercises how a console device compiles its design into images, pushes them to a bound box and
 * validates or prepares itself for a save, with a fake box in place of hardware. XConsoleWorld
 * sets up the project, the console and the box. A case then binds them, lets XDeviceCompileRun
 * fill the device's image fields, and calls push, after which the box's recorded commands and
 * Dante calls are compared with the expected ones. The order counts: an unbound device is left out
 * of the compile and refused by the push, and a push empties the image fields, so a kind with
 * images needs a new compile before the next one. The save cases at the end need no bound box.
 */
#include "XProcessorHashReport.h"
#include "XQevConsoleTestSupport.h"

#include "project/XProjectTestSupport.h"
#include "schematic/XSchematicTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/panel/XControlPanelPages.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/images/XDSPOstrevinPreset.h>
#include <base/settings/XSystemSetting.h>

using namespace XQevFixture;

namespace
{
    // The digits also stand at the front of the design file names the cases look for, such as
    // 1234temp_PanelDevice.xml, and the images must report the value as their device ID. Changing
    // it means changing those literals too.
    constexpr juce::int64 boxID = 1234;

    /** The processor console of the fixtures with the resources of a real
        one, so that a design with its IO buffers fits. */
    constexpr KavrelObjectID roomyDSP = 950290;

    // The ID in the text must stay equal to roomyDSP, since nothing ties the two together but the
    // number. NUM_NET_IN and NUM_NET_OUT of 2 are what expectDantePart counts on: with other
    // values, other channels of the box would be cleared.
    const char* const roomyModel =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950290\" NAME=\"QEV_TEST_DSP_ROOMY\" DESC=\"Roomy console processor\" MANUFACTURER=\"Kavrel\""
        " PROCESSOR=\"OSTREVIN_DSP\" COMPILE_TYPE=\"OSTREVIN_DSP\" NUM_IN=\"8\" NUM_OUT=\"8\" NUM_NET_IN=\"2\""
        " NUM_NET_OUT=\"2\" NUM_LOG_IN=\"4\" NUM_LOG_OUT=\"4\" MAX_MIPS=\"200000\" MAX_DM=\"32768\" MAX_PM=\"16384\""
        " MAX_EM=\"4194304\" MAX_IO=\"32\" MAX_NETWORK_IO=\"32\" MAX_RESERVED_IO=\"8\" MAX_LOGIC_IO=\"32\" HW_MOD_ID=\"2\""
        " MAX_HW_CHNL=\"2\" SYS_MOD_ID=\"3\" MAX_SYS_CHNL=\"2\" CPU_MOD_ID=\"1\" MAX_CPU_CHNL=\"3\" CONF_MAP=\"TRUE\""
        " DSP_D_TYPE=\"0\">"
        "<IO G_0_T_4_IN=\"8\" G_0_T_4_OUT=\"8\" G_0_T_2_IN=\"2\" G_0_T_2_OUT=\"2\" G_0_T_5_IN=\"4\" G_0_T_5_OUT=\"4\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    /** A console of a model kind in a project, its designs as placing it
        makes them, and a box of the family it can be bound to. */
    struct XConsoleWorld
    {
        // Leaves the box registered but not bound, so that a case can still change the project,
        // the pages or the box before it calls bind(). The default classes serve the cases that
        // never bind.
        explicit XConsoleWorld (KavrelObjectID model, KavrelPhysicalDeviceClass physical = KavrelPhysicalDeviceClass::other,
                                KavrelProxyClass proxyClass = KavrelProxyClass::other)
        {
            // Has to come before XmakeConsole, because the definition behind roomyDSP exists only
            // in this text. EXPECT is used since the ASSERT macros of GoogleTest return from the
            // function, which a constructor does not allow.
            EXPECT_TRUE (scope.libraries.manager.ostrevinDeviceLibrary.XloadLibraryText (roomyModel));
            XProjectContainer::XregisterClasses();
            project = XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
            device = XmakeConsole (model, project.get());
            device->compName = "Desk";
            device->XcreateDefaultChild();

            // An empty design of the family: the processor template of the
            // fixtures is the main family's.
            if (model == roomyDSP)
            {
                // The default design is emptied out first so that the device ends with exactly one
                // schematic. release() gives the new one to the device, and the physical IO is
                // updated last because it is written into the schematic the device holds at that
                // moment.
                device->XclearContainer();
                device->XaddChild (XmakeSchematic (0, 1).release());
                device->xupdateSchematicPhysicalIO();
            }

            // The seam hands back a reference to the box it registered, and the world keeps its
            // address. Cases reach the recorded commands and calls through that pointer.
            auto& fake = scope.seam.add (boxID);
            fake.physicalClass = physical;
            fake.proxyClass = proxyClass;
            // Three transmit channels and one receive channel decide the expected Dante calls. A
            // block with two network outputs covers channels 0 and 1 and leaves channel 2 over,
            // while a block with none leaves 0, 1 and 2 over.
            fake.transmitNames = { "t0", "t1", "t2" };
            fake.receiveNames = { "r0" };
            box = &fake;
        }

        // A failed ASSERT returns from bind() alone, so the calling case runs on with an unbound
        // device and reports further failures after this one.
        void bind()     { ASSERT_TRUE (device->XmapPhysicalDevice (boxID)); }

        // The boxes that took a load are gathered in pushed, which is not emptied between calls. A
        // case that pushes twice therefore sees the sum of both pushes there.
        bool push (juce::String& message, bool force = false)
        {
            return device->XpushProjectToPhysicalDevice (pushed, force, false, message);
        }

        /** The images the device holds, by name, in field order. */
        juce::String images() const
        {
            juce::StringArray held;
            // The names and the order of these calls form the strings in the case tables, for
            // example "panel pictures" for a touch console. A new image field needs a line here,
            // or no case would notice it being built or left behind.
            const auto add = [&held] (bool present, const char* name) { if (present) held.add (name); };
            add (device->netlistImage != nullptr, "netlist");
            add (device->presetImage != nullptr, "preset");
            add (device->schematicImage != nullptr, "schematic");
            add (device->thirdPartyImage != nullptr, "third-party");
            add (device->panelConfig != nullptr, "panel");
            add (device->miniPanelConfig != nullptr, "mini");
            add (device->panelImageConfig != nullptr, "pictures");
            add (device->webFileListConfig != nullptr, "web-files");
            return held.joinIntoString (" ");
        }

        // Builds a path without creating anything, so a case can ask for a file that should be
        // absent. The folder is read from the settings at the time of the call.
        juce::File dataFile (const juce::String& name) const
        {
            return juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (name);
        }

        // Members are destroyed in reverse order, so the device goes first, then the project it
        // was made under, and the scope with the library and the box last. Moving scope down would
        // take these away while the device still exists.
        XQevConsoleScope scope;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XQevConsoleDevice> device;
        XFakePhysicalDevice* box = nullptr;
        juce::Array<XPhysicalDevice*> pushed;
    };

    /** The Dante part a push ends with, as the box records it: the box's
        channels beyond the block's Dante points are cleared. Only the
        processor model has Dante points (two each way, unlabelled, so their
        channels are left alone; the input's subscription is cleared). */
    void expectDantePart (const XFakePhysicalDevice& box, KavrelObjectID model)
    {
        // The lists are compared element by element, so the order of the calls counts and one call
        // too many fails as well. With three transmit channels the processor model yields one
        // txlabel line and the other models three; the single receive channel gives rxclear 0 in
        // both.
        const juce::StringArray expected = model == roomyDSP
            ? juce::StringArray ({ "txlabel 2 ''", "rxclear 0" })
            : juce::StringArray ({ "txlabel 0 ''", "txlabel 1 ''", "txlabel 2 ''", "rxclear 0" });
        EXPECT_EQ (box.calls, expected) << box.calls.joinIntoString ("|");
    }

    // The size is passed on, so the buffer needs no terminating zero and a size of 0 gives an
    // empty text.
    juce::String qevConsoleDeviceCompileTextOf (const juce::uint8* bytes, juce::uint32 size)
    {
        return juce::String::fromUTF8 ((const char*) bytes, (int) size);
    }
}

//==============================================================================
// Compile, push and save cases are suites of their own: CTest runs each suite
// as one test, and each case loads the whole catalogue, so one suite of all of
// them ran alone for minutes on a loaded machine.
TEST (XQevConsoleDeviceCompile, EachKindBuildsItsImages)
{
    struct Row
    {
        KavrelObjectID model;
        KavrelPhysicalDeviceClass physical;
        const char* images;
        bool online;            // targetOnline after the compile of an online box
    };

    using P = KavrelPhysicalDeviceClass;

    // The last two rows are the kinds that build nothing. Their compile still succeeds, but
    // targetOnline stays false. The row for none is bound to a processor box to show that the
    // model and not the box decides what is built.
    const Row rows[] = {
        { roomyDSP,    P::ostrevinDSP,         "netlist preset schematic third-party", true },
        { touch,       P::ostrevinTouch,       "panel pictures",                       true },
        { mini,        P::ostrevinMini,        "schematic mini",                       true },
        { pc,          P::ostrevinPC,          "panel pictures",                       true },
        { siteManager, P::ostrevinSiteManager, "pictures web-files",                   true },
        { consoleControl,     P::pelmorControl,       "panel",                                true },
        { pelmorDSP,   P::pelmorDSP,           "",                                     false },
        { none,        P::ostrevinDSP,         "",                                     false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        // Every row gets a world of its own, because images, log lines and recorded calls of one
        // kind would otherwise mix with those of the next.
        XConsoleWorld w (row.model, row.physical);
        w.bind();

        XDeviceCompileRun run;
        EXPECT_TRUE (run.run (*w.device)) << run.message << w.scope.log.text();
        EXPECT_TRUE (run.selected);
        EXPECT_EQ (run.targetName, "Box");
        EXPECT_EQ (run.targetOnline, row.online);
        // The whole string is compared, so an image that the kind should not have fails the row
        // just as a missing one does.
        EXPECT_EQ (w.images(), row.images);
        // The failure branches tested further down log under this method name, so its absence
        // shows that the compile took none of them.
        EXPECT_FALSE (w.scope.log.contains ("XQevConsoleDevice::XcompileDevice"));
    }
}

// Presets 0 to 69 fit the preset image. The second block sets one on the last place and one just
// past it: the project accepts number 70, but the image leaves it out without failing the compile.
TEST (XQevConsoleDeviceCompile, ImagesCarryTheBoxIdAndThePowerOnPreset)
{
    {
        XConsoleWorld w (mini, KavrelPhysicalDeviceClass::ostrevinMini);
        ASSERT_TRUE (w.project->presetContainer->XaddProjectPresetData (3, "Morning", false));
        // Set before the compile, which copies the number into the schematic image. The image is
        // not expected to follow a later change of the project.
        w.project->powerOnPreset = 3;
        w.bind();

        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;
        EXPECT_EQ (w.device->schematicImage->XgetDeviceID(), (juce::uint64) boxID);
        EXPECT_EQ (w.device->schematicImage->XgetPowerOnPreset(), 3);
        // After the compile of the mini kind the schematic image carries IDs but no design bytes
        // yet. The push cases find the design in that same kind of object, so it is filled on the
        // way to the box. The processor kind differs: its buffer is filled by the compile.
        EXPECT_EQ (w.device->schematicImage->XgetBufferSize(), 0u);
        EXPECT_EQ (w.device->miniPanelConfig->XgetDeviceID(), (juce::uint64) boxID);
    }

    {
        XConsoleWorld w (roomyDSP, KavrelPhysicalDeviceClass::ostrevinDSP);
        ASSERT_TRUE (w.project->presetContainer->XaddProjectPresetData (69, "Last", true));
        ASSERT_TRUE (w.project->presetContainer->XaddProjectPresetData (70, "Beyond", true));
        w.bind();

        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;
        EXPECT_TRUE (w.device->presetImage->XhasPreset (69));
        EXPECT_EQ (w.device->presetImage->XgetPresetName (69), "Last");
        EXPECT_FALSE (w.device->presetImage->XhasPreset (70));
        EXPECT_GT (w.device->schematicImage->XgetBufferSize(), 0u);
        // The processor's design passes through a file in the data folder during the compile. It
        // must be gone at the end, since nothing later in the push would be expected to clear it.
        EXPECT_FALSE (w.dataFile ("1234temp_Schematic.xml").exists());
    }
}

// Being unbound is no error for a compile, which returns true with a warning and no text, so the
// other devices of a project can go on. A push of the same device is refused with a message that
// names it.
TEST (XQevConsoleDeviceCompile, AnUnboundDeviceOfAnyKindIsLeftOut)
{
    for (auto model : { roomyDSP, touch, mini, pc, siteManager, consoleControl, pelmorDSP, none })
    {
        SCOPED_TRACE (model);
        XConsoleWorld w (model);

        XDeviceCompileRun run;
        // Starts at true so that the false expected below must have been written by the compile.
        run.selected = true;
        EXPECT_TRUE (run.run (*w.device));
        EXPECT_FALSE (run.selected);
        EXPECT_EQ (run.status, XRESULT_WARNING);
        EXPECT_TRUE (run.message.isEmpty());
        EXPECT_EQ (w.images(), "");

        juce::String message;
        EXPECT_FALSE (w.push (message));
        EXPECT_EQ (message, "<12>Desk<15>\n");
        EXPECT_TRUE (w.pushed.isEmpty());
        // The box is registered in the scope and could be found by its ID, so the empty list shows
        // that an unbound device does not touch it.
        EXPECT_TRUE (w.box->calls.isEmpty());
    }
}

// Compile, push and validation share text 71 but carry their own codes, COM0001, PSH0001 and
// VAL0001, so the message tells which step failed. The log line holds the reason.
TEST (XQevConsoleDeviceCompile, InternalErrorsWithoutAModelOrProject)
{
    XQevConsoleScope scope;
    auto& box = scope.seam.add (boxID);
    box.physicalClass = KavrelPhysicalDeviceClass::ostrevinDSP;

    // A main-family model is no model of this line: the device has no kind.
    auto foreign = XmakeConsole (XPelmorFixture::processor);
    foreign->compName = "Desk";
    // The box is bound although the device has no kind. Without the binding the compile would stop
    // earlier, as for an unbound device, and return true.
    ASSERT_TRUE (foreign->XmapPhysicalDevice (boxID));

    XDeviceCompileRun run;
    EXPECT_FALSE (run.run (*foreign));
    EXPECT_TRUE (run.selected);
    EXPECT_EQ (run.message, "<71>COM0001\n");
    EXPECT_EQ (run.status, XRESULT_ERROR);
    EXPECT_TRUE (scope.log.contains ("XQevConsoleDevice::XcompileDevice: no model definition for device Desk"));

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    EXPECT_FALSE (foreign->XpushProjectToPhysicalDevice (devices, false, false, message));
    EXPECT_EQ (message, "<71>PSH0001\n");
    // The push gives up before its Dante part, so the channels of the box keep their labels and
    // subscriptions.
    EXPECT_TRUE (box.calls.isEmpty());

    // Starts at XRESULT_OK so that the error must come from the call. The message is cleared
    // because it still holds the text of the push and is compared whole.
    KavrelResultStatus status = XRESULT_OK;
    message.clear();
    EXPECT_FALSE (foreign->XvalidateDeviceForSave (status, message));
    EXPECT_EQ (message, "<71>VAL0001\n");
    EXPECT_EQ (status, XRESULT_ERROR);

    // A model but no project above the device.
    auto orphan = XmakeConsole (touch);
    orphan->compName = "Desk";
    ASSERT_TRUE (orphan->XmapPhysicalDevice (boxID));
    // A new run object, so that no message or status of the first compile can pass for a result of
    // this one.
    XDeviceCompileRun second;
    EXPECT_FALSE (second.run (*orphan));
    EXPECT_EQ (second.message, "<71>COM0001\n");
    EXPECT_EQ (second.status, XRESULT_ERROR);
    // The message is the same COM0001 as for a missing model. The log line is what tells the two
    // causes apart.
    EXPECT_TRUE (scope.log.contains ("XQevConsoleDevice::XcompileDevice: no project for device Desk"));
}

//==============================================================================
TEST (XQevConsoleDeviceCompile, AProcessorKindNeedsAProcessorBox)
{
    // The model asks for a processor while the box is a touch panel. The binding itself is
    // accepted, so the mismatch comes out in the compile.
    XConsoleWorld w (roomyDSP, KavrelPhysicalDeviceClass::ostrevinTouch);
    w.bind();

    XDeviceCompileRun run;
    EXPECT_FALSE (run.run (*w.device));
    EXPECT_EQ (run.status, XRESULT_ERROR);
    // This refusal shows in the status and the log alone. Unlike the internal errors above, it
    // adds no text to the message.
    EXPECT_TRUE (run.message.isEmpty());
    EXPECT_EQ (w.images(), "");
    EXPECT_TRUE (w.scope.log.contains ("XQevConsoleDevice::XcompileDevice: bound to a box that is no processor"));
}

// Each row changes the hashes the box reports and states which differences the compile should
// find. The two presets sit at both ends of the seventy, so a comparison that stops short of
// either end gives a wrong result.
TEST (XQevConsoleDeviceCompile, AProcessorKindComparesNetlistDesignAndTheSeventyPresets)
{
    for (const auto& row : XprocessorHashCases())
    {
        XConsoleWorld w (roomyDSP, KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::ostrevinDSP);
        EXPECT_TRUE (w.project->presetContainer->XaddProjectPresetData (0, "Morning", false));
        EXPECT_TRUE (w.project->presetContainer->XaddProjectPresetData (69, "Evening", true));
        w.bind();
        // The helper takes the device and the box apart from each other because the report belongs
        // to the box and the images to the device. row.what names the row in a failure, as there
        // is no SCOPED_TRACE here.
        EXPECT_EQ (XcompileAgainstReport (*w.device, *w.box, row.change), row.expected) << row.what;
    }

    // An offline box is not compared: the caller's values stay.
    XConsoleWorld w (roomyDSP, KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::ostrevinDSP);
    // Switched off after the world is built and before the compile, which asks for the state of
    // the box. Being offline does not fail the compile: the images can still be built.
    w.box->proxyOnline = false;
    w.bind();
    XDeviceCompileRun run;
    // The value acts as a mark: it must still be there after the compile, which shows that the
    // comparison was skipped.
    run.modified = XNETLIST_NOT_COMPARED;
    EXPECT_TRUE (run.run (*w.device)) << run.message;
    EXPECT_FALSE (run.targetOnline);
    EXPECT_EQ (run.modified, XNETLIST_NOT_COMPARED);
}

//==============================================================================
TEST (XQevConsoleDevicePush, APanelPushSendsItsDesignFileAndEndsWithTheDantePart)
{
    struct Row
    {
        KavrelObjectID model;
        KavrelPhysicalDeviceClass physical;
        KavrelProxyClass proxy;
        int command, designValue;   // the load command and which of its values holds the design
        const char* fileName;
        const char* header;
        const char* element;
    };

    using P = KavrelPhysicalDeviceClass;
    using X = KavrelProxyClass;

    // Touch and PC share load command 17 and differ in the file and element names. The mini kind
    // stands apart: its command is 18, and the design travels in a schematic object as the second
    // value instead of a panel configuration as the first.
    const Row rows[] = {
        { touch,   P::ostrevinTouch, X::ostrevinTouch, 17, 0, "1234temp_PanelDevice.xml",
          "<KAVREL_HEADER XML_TYPE=\"3\"", "QEVPANEL_TOUCH_DEVICE" },
        { mini,    P::ostrevinMini,  X::ostrevinMini,  18, 1, "1234temp_PanelSchematic.xml",
          "<KAVREL_HEADER XML_TYPE=\"6\"", "QEVPANEL_MINI_DEVICE" },
        { pc,      P::ostrevinPC,    X::ostrevinPC,    17, 0, "1234temp_PCPanelDevice.xml",
          "<KAVREL_HEADER XML_TYPE=\"3\"", "QEVPANEL_PC_DEVICE" },
        { consoleControl, P::pelmorControl, X::pelmorControl, 19, 0, "1234temp_PelmorControlDevice.xml",
          "<KAVREL_HEADER XML_TYPE=\"3\"", "PELMOR_CONTROL_DEVICE" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.element);
        XConsoleWorld w (row.model, row.physical, row.proxy);
        w.bind();

        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;

        juce::String message;
        ASSERT_TRUE (w.push (message)) << message;
        EXPECT_TRUE (message.isEmpty()) << message;
        EXPECT_EQ (w.pushed, juce::Array<XPhysicalDevice*> { w.box });
        EXPECT_EQ (w.images(), "");
        EXPECT_FALSE (w.dataFile (row.fileName).exists());
        // A second name is checked too, the same one with temp_ in front, as in
        // temp_1234temp_PanelDevice.xml. Neither may stay in the data folder.
        EXPECT_FALSE (w.dataFile ("temp_" + juce::String (row.fileName)).exists());

        // The size is asserted before front() is used, which has no meaning on an empty container.
        ASSERT_EQ (w.box->commands.size(), 1u);
        const auto& command = w.box->commands.front();
        EXPECT_EQ (command.command, row.command);
        // The last value is the device name for the panel commands. For the mini kind's command 18
        // it is "1".
        EXPECT_EQ (command.values.getLast().toString(), row.command == 18 ? "1" : "Desk");

        juce::String design;

        if (row.designValue == 0)
        {
            // The cast gives null when the value holds an object of another class, and the ASSERT
            // below then ends the case before the pointer is used.
            auto* config = dynamic_cast<XOstrevinPanelConfig*> (command.values[0].getObject());
            ASSERT_NE (config, nullptr);
            design = qevConsoleDeviceCompileTextOf (config->XgetPanelConfig(), config->XgetPanelConfigSize());
            // The hash covers exactly the bytes that are sent. The test computes it again from the
            // decoded text, which works because valid UTF-8 turns back into the same bytes.
            EXPECT_EQ (config->XgetHash(), juce::MD5 (design.toUTF8()).toHexString());
        }
        else
        {
            auto* schematic = dynamic_cast<XDSPKavrelSchematic*> (command.values[1].getObject());
            ASSERT_NE (schematic, nullptr);
            design = qevConsoleDeviceCompileTextOf (schematic->XgetBuffer(), schematic->XgetBufferSize());
            EXPECT_EQ (schematic->XgetHash(), juce::MD5 (design.toUTF8()).toHexString());
        }

        EXPECT_TRUE (design.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  " + juce::String (row.header)))
            << design.substring (0, 200);
        // The line break in front and the space behind tie the match to a start tag with
        // attributes on a line of its own, so a longer element name that begins alike does not
        // count.
        EXPECT_TRUE (design.contains ("\n<" + juce::String (row.element) + " ")) << design.substring (0, 400);
        EXPECT_TRUE (design.contains ("\n</" + juce::String (row.element) + ">"));
        // A project file stores the same device as QEVCONSOLE_DEVICE. Finding that name here would
        // mean that the element was not renamed for the panel.
        EXPECT_FALSE (design.contains ("QEVCONSOLE_DEVICE"));

        expectDantePart (*w.box, row.model);
    }
}

TEST (XQevConsoleDeviceCompile, TheControlKindHandsAnEmptyDriverList)
{
    // A main-family touch panel takes the driver ids between the design and
    // the name.
    XConsoleWorld w (consoleControl, KavrelPhysicalDeviceClass::gliven, KavrelProxyClass::gliven);
    w.bind();
    XDeviceCompileRun run;
    ASSERT_TRUE (run.run (*w.device)) << run.message;

    juce::String message;
    ASSERT_TRUE (w.push (message)) << message;
    ASSERT_EQ (w.box->commands.size(), 1u);
    const auto& values = w.box->commands.front().values;
    ASSERT_EQ (values.size(), 3);
    // The list reads as an empty text but still takes its place among the values. Leaving it out
    // would move the name from index 2 to index 1.
    EXPECT_EQ (values[1].toString(), "");
    EXPECT_EQ (values[2].toString(), "Desk");
}

TEST (XQevConsoleDevicePush, ASecondPushWithoutACompileHasNothingToSend)
{
    using P = KavrelPhysicalDeviceClass;
    using X = KavrelProxyClass;

    // The kinds that have images to lose. The site manager is checked in its own case, and the two
    // kinds without images are absent because their push succeeds with no load at all.
    const struct { KavrelObjectID model; P physical; X proxy; } rows[] = {
        { roomyDSP, P::ostrevinDSP, X::ostrevinDSP },
        { touch, P::ostrevinTouch, X::ostrevinTouch },
        { mini, P::ostrevinMini, X::ostrevinMini },
        { pc, P::ostrevinPC, X::ostrevinPC },
        { consoleControl, P::pelmorControl, X::pelmorControl },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        XConsoleWorld w (row.model, row.physical, row.proxy);
        w.bind();

        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;
        juce::String message;
        ASSERT_TRUE (w.push (message)) << message;
        // A copy, not a reference, so it keeps the state after the first push for the comparison
        // at the end.
        const auto dante = w.box->calls;

        message.clear();
        EXPECT_FALSE (w.push (message));
        // The first push emptied the image fields, so the second finds nothing to send. It says so
        // with text 68 and stops before both the load and the Dante part.
        EXPECT_EQ (message, "<68>Desk\n");
        EXPECT_EQ (w.box->commands.size(), 1u);
        EXPECT_EQ (w.box->calls, dante);    // no second Dante part
    }
}

TEST (XQevConsoleDevicePush, TheProcessorKindSendsItsFourImagesInOneLoad)
{
    for (bool force : { false, true })
    {
        XConsoleWorld w (roomyDSP, KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::ostrevinDSP);
        w.bind();
        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;
        // These pointers hold references of their own. The push empties the device's fields, and
        // the addresses must still belong to living objects when they are compared with the
        // command below.
        XDSPKavrelNetlist::Ptr netlist = w.device->netlistImage;
        XDSPKavrelSchematic::Ptr schematic = w.device->schematicImage;

        juce::String message;
        ASSERT_TRUE (w.push (message, force)) << message;
        ASSERT_EQ (w.box->commands.size(), 1u);
        const auto& command = w.box->commands.front();
        // Forcing changes the command number from 13 to 14. The values that go with it are checked
        // in the same way for both.
        EXPECT_EQ (command.command, force ? 14 : 13);
        ASSERT_EQ (command.values.size(), 5);
        // Comparing addresses shows that the compiled objects themselves are queued and not copies
        // of them.
        EXPECT_EQ (command.values[0].getObject(), netlist.get());
        EXPECT_EQ (command.values[1].getObject(), schematic.get());
        EXPECT_EQ (command.values[4].toString(), "Desk");
        // The state was recorded when the command was queued, so the box must be marked as loading
        // before that point and not after it.
        EXPECT_EQ (command.readyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (w.images(), "");
        expectDantePart (*w.box, roomyDSP);
    }
}

TEST (XQevConsoleDevicePush, ARefusedLoadReleasesTheImagesAndSkipsTheDantePart)
{
    using P = KavrelPhysicalDeviceClass;
    using X = KavrelProxyClass;

    // The text depends on the kind: the touch panel reports a refused load with 75, the processor
    // and the mini panel with 67.
    const struct { KavrelObjectID model; P physical; X proxy; const char* message; } rows[] = {
        { roomyDSP, P::ostrevinDSP, X::ostrevinDSP, "<67>Desk\n" },
        { touch, P::ostrevinTouch, X::ostrevinTouch, "<75>Desk\n" },
        { mini, P::ostrevinMini, X::ostrevinMini, "<67>Desk\n" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        XConsoleWorld w (row.model, row.physical, row.proxy);
        // The refusal applies to commands alone. Compile and binding go through as usual, so the
        // push gets as far as the load.
        w.box->acceptCommands = false;
        w.bind();
        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;

        juce::String message;
        EXPECT_FALSE (w.push (message));
        EXPECT_EQ (message, row.message);
        // The images are dropped on a refusal too. Trying again therefore needs a new compile
        // first.
        EXPECT_EQ (w.images(), "");
        EXPECT_TRUE (w.box->calls.isEmpty());
    }
}

// With nothing to load the push counts as done: it returns true without a text, queues no command
// and adds no box to pushed. Only the Dante channels are set. This differs from a kind whose
// images were already sent, where the push returns false.
TEST (XQevConsoleDevicePush, KindsWithoutImagesPushOnlyTheDantePart)
{
    for (auto model : { none, pelmorDSP })
    {
        SCOPED_TRACE (model);
        XConsoleWorld w (model, KavrelPhysicalDeviceClass::ostrevinDSP, KavrelProxyClass::ostrevinDSP);
        w.bind();
        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device));
        EXPECT_EQ (w.images(), "");

        juce::String message;
        EXPECT_TRUE (w.push (message));
        EXPECT_TRUE (message.isEmpty());
        EXPECT_TRUE (w.box->commands.empty());
        EXPECT_TRUE (w.pushed.isEmpty());
        expectDantePart (*w.box, model);
    }
}

//==============================================================================
TEST (XQevConsoleDevicePush, TheSiteManagerKindPushesThroughTheSiteManagersRoutine)
{
    XConsoleWorld w (siteManager, KavrelPhysicalDeviceClass::ostrevinSiteManager, KavrelProxyClass::ostrevinSiteManager);
    w.bind();
    XDeviceCompileRun run;
    ASSERT_TRUE (run.run (*w.device)) << run.message << w.scope.log.text();
    // Both files are still in the data folder after the compile, unlike the design files of the
    // other kinds, which are removed.
    EXPECT_TRUE (w.dataFile ("scheduler.conf").existsAsFile());
    EXPECT_TRUE (w.dataFile ("translator.conf").existsAsFile());
    // Kept for its address alone. The push empties the field it came from, so the pointer must not
    // be followed afterwards.
    auto* compiledList = w.device->webFileListConfig.get();

    juce::String message;
    ASSERT_TRUE (w.push (message)) << message;
    EXPECT_EQ (w.pushed, juce::Array<XPhysicalDevice*> { w.box });
    ASSERT_EQ (w.box->commands.size(), 1u);
    const auto& command = w.box->commands.front();
    EXPECT_EQ (command.command, 20);
    ASSERT_EQ (command.values.size(), 3);
    auto* sent = dynamic_cast<XOstrevinWebFileListConfig*> (command.values[0].getObject());
    ASSERT_NE (sent, nullptr);
    // The site manager sends a new list object carrying the same box ID. The processor kind, by
    // contrast, queues the very objects it compiled.
    EXPECT_NE (sent, compiledList);
    EXPECT_EQ (sent->XgetDeviceID(), (juce::uint64) boxID);
    EXPECT_EQ (command.values[2].toString(), "Desk");
    EXPECT_EQ (w.images(), "");
    expectDantePart (*w.box, siteManager);

    message.clear();
    EXPECT_FALSE (w.push (message));
    EXPECT_EQ (message, "<68>Desk\n");
}

TEST (XQevConsoleDevicePush, ASiteManagerWithoutItsContainersFailsWithAnInternalError)
{
    XConsoleWorld w (siteManager, KavrelPhysicalDeviceClass::ostrevinSiteManager, KavrelProxyClass::ostrevinSiteManager);
    w.bind();

    // Walks a copy of the child list, because XremoveChild changes the list of the device and a
    // loop over that list itself could skip or overrun an entry. One of the three containers
    // missing is enough to fail the compile.
    for (auto* child : juce::Array<XBaseObject*> (w.device->children))
        if (dynamic_cast<XProjectScheduleContainer*> (child) != nullptr)
        {
            w.device->XremoveChild (child);
        }

    XDeviceCompileRun run;
    EXPECT_FALSE (run.run (*w.device));
    EXPECT_EQ (run.message, "<71>COM0001\n");
    EXPECT_EQ (run.status, XRESULT_ERROR);
    EXPECT_EQ (w.images(), "");
    EXPECT_TRUE (w.scope.log.contains ("XQevConsoleDevice::XcompileDevice: a site-manager container is missing"));
}

//==============================================================================
TEST (XQevConsoleDeviceSave, ValidationBeforeASaveByKind)
{
    struct Row
    {
        KavrelObjectID model;
        KavrelResultStatus expected;
    };

    // The last two kinds have no design to validate: they answer with a warning but still return
    // true, so a save is not held up. The processor kind is left out and handled below the loop.
    const Row rows[] = {
        { touch, XRESULT_OK }, { mini, XRESULT_OK }, { pc, XRESULT_OK }, { siteManager, XRESULT_OK },
        { consoleControl, XRESULT_OK }, { pelmorDSP, XRESULT_WARNING }, { none, XRESULT_WARNING },
    };

    for (const auto& row : rows)
    {
        XConsoleWorld w (row.model);
        // Starts at a warning so that the rows expecting XRESULT_OK show that the call writes the
        // status. No box is bound, as validation does not need one.
        KavrelResultStatus status = XRESULT_WARNING;
        juce::String message;
        EXPECT_TRUE (w.device->XvalidateDeviceForSave (status, message)) << row.model;
        EXPECT_EQ (status, row.expected) << row.model;
        EXPECT_TRUE (message.isEmpty());
    }

    // The processor kind asks its schematic, which refuses a design whose
    // modules the device cannot run; an empty design passes.
    XConsoleWorld w (dsp);
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
    const bool valid = w.device->XvalidateDeviceForSave (status, message);
    KavrelResultStatus direct = XRESULT_OK;
    juce::String directMessage;
    ASSERT_NE (w.device->XgetFirstSchematic(), nullptr);
    // The expected answer is not fixed in the test. The device must hand on the result, status and
    // text of its schematic unchanged, whatever they are.
    EXPECT_EQ (valid, w.device->XgetFirstSchematic()->XvalidateSchematic (w.device.get(), direct, directMessage));
    EXPECT_EQ (status, direct);
    EXPECT_EQ (message, directMessage);
}

//==============================================================================
TEST (XQevConsoleDeviceSave, AProjectHoldingConsolesOfEveryKindSavesLoadsAndSavesTheSameBytes)
{
    XQevConsoleScope scope;
    XTestFolder files;
    XProjectContainer::XregisterClasses();
    auto project = XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
    ASSERT_NE (project, nullptr);
    project->projectID = "1765700000000";
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (1, "Service", false));

    // Shipped consoles: processor, touch, mini, PC, site manager, control.
    const KavrelObjectID models[] = { 200000, 200163, 200171, 200191, 200200, 200202 };
    // Counted up before use, so the six consoles get -41 to -46. The last of them is the value
    // looked for in the saved text.
    juce::int64 id = 40;

    for (auto model : models)
    {
        auto* device = dynamic_cast<XQevConsoleDevice*> (XBaseObject::XcreateObject (model, project.get(), nullptr));
        ASSERT_NE (device, nullptr) << model;
        project->XaddChild (device);
        device->XreConstructIOPointsFromDefinition();
        EXPECT_NE (device->XcreateDefaultChild(), nullptr) << model;
        // The quotes and the ampersand must be escaped in an XML attribute. Parsing the file and
        // comparing the second save with the first would both show a slip.
        device->compName = "Console \"" + juce::String (model) + "\" & co";
        device->mappedDeviceID = -(++id);
    }

    const auto first = files.file ("Site.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (first));
    const auto text = XreadFileText (first);
    // The first element must start a new line: its position is one more than that of the line
    // break before it. If the element were missing, the two sides would be -1 and -2, so that
    // fails as well.
    EXPECT_EQ (text.indexOf ("\n<QEVCONSOLE_DEVICE "), text.indexOf ("<QEVCONSOLE_DEVICE") - 1);
    EXPECT_TRUE (text.contains (" MAPPED_DEVICE_ID=\"-46\""));
    EXPECT_NE (juce::parseXML (first), nullptr);

    auto reread = XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
    ASSERT_NE (reread, nullptr);
    ASSERT_TRUE (reread->XloadProjectXML (first));
    ASSERT_EQ (reread->children.size(), 6);

    for (int i = 0; i < 6; ++i)
    {
        auto* device = dynamic_cast<XQevConsoleDevice*> (reread->children[i]);
        ASSERT_NE (device, nullptr) << i;
        // The models are listed in the order of their kinds, so index 0 must give kind 1 and index
        // 5 kind 6. Kind 5, the site manager, has three containers where the others have one
        // design.
        EXPECT_EQ (device->XgetCompileKind(), i + 1) << i;
        EXPECT_EQ (device->children.size(), i + 1 == 5 ? 3 : 1) << i;
    }

    const auto second = files.file ("Again.pjxml");
    ASSERT_TRUE (reread->XsaveProjectXML (second));
    EXPECT_EQ (XreadFileText (second), text);
}

//==============================================================================
namespace
{
    /** A page that counts its compiles and answers as told. */
    class XCountingPage : public XControlPanelTouchContainer
    {
    public:
        // Replaces the real page compile, so the counts depend on the device's loop alone. The
        // text is added to the message only on a failure, and the status is left as it came in.
        bool XcompilePanel (const XDeviceIDMap&, const XDeviceIDMap&, const XDeviceParameterMap&,
                            const XDeviceDSPTypeMap&, KavrelResultStatus&, juce::String& message) override
        {
            ++compiles;

            if (! succeeds)
                message << "page refused\n";

            return succeeds;
        }

        int compiles = 0;
        bool succeeds = true;
    };

    /** Two counting pages added to device, the first failing when told. */
    std::pair<XCountingPage*, XCountingPage*> addCountingPages (XQevConsoleDevice& device, bool firstFails)
    {
        XCountingPage* pages[2];

        // The loop variable is a reference to the array slot, so the assignment fills pages
        // itself.
        for (auto*& page : pages)
        {
            page = new XCountingPage();
            // The page is made with new and not by the factory, so its object ID is set by hand
            // before it is initialized. XaddChild then passes it to the device, and the returned
            // pointers are for looking at it.
            page->objectID = XControlPanelTouchContainer::C_objectID;
            page->XobjectInitialize();
            device.XaddChild (page);
        }

        pages[0]->succeeds = ! firstFails;
        return { pages[0], pages[1] };
    }
}

TEST (XQevConsoleDeviceCompile, APanelPageThatFailsEndsTheCompileAndReleasesTheImages)
{
    using P = KavrelPhysicalDeviceClass;

    const struct { KavrelObjectID model; P physical; } rows[] = {
        { touch, P::ostrevinTouch }, { pc, P::ostrevinPC }, { consoleControl, P::pelmorControl },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        XConsoleWorld w (row.model, row.physical);
        w.bind();
        // The pages stand behind the default page that the world already made, so the device
        // compiles that one first and then reaches the failing page.
        auto [failing, later] = addCountingPages (*w.device, true);

        XDeviceCompileRun run;
        EXPECT_FALSE (run.run (*w.device));
        EXPECT_EQ (run.message, "page refused\n");
        EXPECT_EQ (failing->compiles, 1);
        // The count of 0 shows that the loop ends at the first failure and does not go on to later
        // pages. The images are then dropped, so no half-built set is left for a push.
        EXPECT_EQ (later->compiles, 0);
        EXPECT_EQ (w.images(), "");
        EXPECT_FALSE (run.targetOnline);
        EXPECT_TRUE (w.scope.log.contains ("XQevConsoleDevice::XcompileDevice: a panel page did not compile"));
    }
}

TEST (XQevConsoleDeviceSave, SavingCompilesThePagesOfThePanelKindsOnly)
{
    struct Row
    {
        KavrelObjectID model;
        int compiles;       // of each page
    };

    // Pages are added to every kind here, including those that would not normally hold them. The
    // zeros therefore show that the kind decides, not the presence of pages.
    const Row rows[] = {
        { touch, 1 }, { pc, 1 }, { consoleControl, 1 }, { mini, 0 }, { siteManager, 0 }, { none, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        XConsoleWorld w (row.model);
        auto [first, second] = addCountingPages (*w.device, false);

        XDeviceIDMap ids, dspIds;
        XDeviceParameterMap parameters;
        XDeviceDSPTypeMap types;
        w.device->XsaveDevicePreProcessing (ids, dspIds, parameters, types);
        EXPECT_EQ (first->compiles, row.compiles);
        EXPECT_EQ (second->compiles, row.compiles);

        // A failing page stops the rest; nothing is reported.
        first->succeeds = false;
        w.device->XsaveDevicePreProcessing (ids, dspIds, parameters, types);
        // For a panel kind the first call brought both counts to 1. In the second the first page
        // fails, so the other must still be at 1 and not 2. For the other kinds it stays at 0.
        EXPECT_EQ (second->compiles, row.compiles);
    }
}
