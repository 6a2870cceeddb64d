/*
 * Checks how a second-family processor device turns its design into netlist, preset, schematic and
 * third-party images and sends them to a box. The static generic functions come first, driven
 * through the compile and push helpers with a box passed in directly. The later tests use the
 * device's own methods, with a box bound through the recording seam. The order matters there:
 * presets and design are set up, the box is bound, a compile makes the images, and a push sends
 * them and lets them go. The fake boxes record commands and calls, which the tests read back.
 */
#include "XDeviceTestSupport.h"
#include "XProcessorHashReport.h"

#include "schematic/XSchematicTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>

#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    /** A second-family processor device (no model definition) in a project
        with presets, and a box of the family it can be bound to. */
    struct XOstrevinDSPWorld
    {
        XOstrevinDSPWorld()
        {
            XProjectContainer::XregisterClasses();
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));
            project.reset (dynamic_cast<XProjectContainer*> (made.get()));

            // Just one pointer may own the project. If the cast succeeds, made gives it up; if it
            // fails, project stays null and made still deletes the object.
            if (project != nullptr)
                made.release();

            device = std::make_unique<XOstrevinDSPDevice> (nullptr);
            // The device is built directly and not through the factory, so the initialisation is
            // called by hand.
            device->XobjectInitialize();
            device->compName = "Stage";
            device->owner = project.get();

            // The ID 77 comes back in the image headers and in the name of the temporary schematic
            // file. Both classes are set to the family's own, so a test can spoil one of them at a
            // time.
            box.id = 77;
            box.physicalClass = KavrelPhysicalDeviceClass::ostrevinDSP;
            box.proxyClass = KavrelProxyClass::ostrevinDSP;
        }

        /** A second-family schematic named name added to the device. */
        XSchematicContainer& addSchematic (const juce::String& name)
        {
            auto schematic = XmakeSchematic (0, 1);
            schematic->compName = name;
            auto* added = schematic.release();
            device->XaddChild (added);
            return *added;
        }

        void bind()
        {
            // The bound fake is a separate object that takes just the ID and the two classes from
            // box. After bind, settings and checks have to go through bound(), because changes to
            // box no longer reach the device.
            auto& fake = seam.add (box.id);
            fake.physicalClass = box.physicalClass;
            fake.proxyClass = box.proxyClass;
            // A failed assertion leaves bind but not the test that called it.
            ASSERT_TRUE (device->XmapPhysicalDevice (fake.id));
        }

        // The cast is unchecked and the mapping is read without a null test, so this may be used
        // only after bind has succeeded.
        XFakePhysicalDevice& bound()    { return *static_cast<XFakePhysicalDevice*> (device->mappedPhysicalDevice); }

        juce::File dataFile (const juce::String& name) const
        {
            return juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (name);
        }

        XLogCapture log;
        XSchematicScope schematics;
        XScriptedPrompt prompt;
        XRecordingDeviceSeam seam;
        // Members are destroyed from the last to the first, so the device goes before the project
        // it names as its owner and before the seam that holds its bound box.
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XOstrevinDSPDevice> device;
        XFakePhysicalDevice box;
    };

    /** The four images as a compile makes them. */
    struct XImages
    {
        XImages()
        {
            // The headers carry the same ID 77 as the world's box. The schematic image gets no
            // header here.
            netlist->XinitializeNetlistHeader (77, 1);
            preset->XinitializePresetHeader (77);
        }

        XDSPKavrelNetlist::Ptr netlist { new XDSPOstrevinNetlist() };
        XDSPKavrelPreset::Ptr preset { new XDSPOstrevinPreset() };
        XDSPKavrelSchematic::Ptr schematic { new XDSPKavrelSchematic() };
        XDSPKavrel3rdPartyControlConfig::Ptr config { new XDSPOstrevin3rdPartyControlConfig() };
    };

    bool compile (XOstrevinDSPWorld& w, XPhysicalDevice* box, XImages& images, KavrelResultStatus& status,
                  juce::String& message)
    {
        // The device and its child list are separate arguments, which lets a test pass a null
        // device together with a real design.
        return XOstrevinDSPDevice::XgenericCompileDSPDevice (w.device.get(), w.device->children, "Stage", box,
                                                             images.netlist.get(), images.preset.get(),
                                                             images.schematic.get(), images.config.get(), status, message);
    }

    bool push (XOstrevinDSPWorld& w, XPhysicalDevice* box, XImages& images, juce::Array<XPhysicalDevice*>& devices,
               bool force, juce::String& message)
    {
        return XOstrevinDSPDevice::XgenericPushProjectToPhysicalDevice ("Stage", w.device->children, box,
                                                                        images.netlist.get(), images.preset.get(),
                                                                        images.schematic.get(), images.config.get(),
                                                                        devices, force, message);
    }
}

//==============================================================================
TEST (XOstrevinDSPGenericCompile, RefusesWithoutABoxOfTheFamily)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    XFakePhysicalDevice pelmorBox;
    pelmorBox.physicalClass = KavrelPhysicalDeviceClass::pelmorControl;

    // A missing box and a box of another class get the same answer. The casts give both list
    // entries one type, which a braced list in a range-for needs.
    for (XPhysicalDevice* box : { (XPhysicalDevice*) nullptr, (XPhysicalDevice*) &pelmorBox })
    {
        XImages images;
        KavrelResultStatus status = XRESULT_OK;
        // The compile appends to the message, so "before " has to survive in front of the refusal.
        juce::String message ("before ");
        EXPECT_FALSE (compile (w, box, images, status, message));
        EXPECT_EQ (message, "before <12>Stage<15>\n");
        // The status stays OK although the compile failed, so a caller has to go by the return
        // value. A device without a design, in the next test, does set XRESULT_ERROR.
        EXPECT_EQ (status, XRESULT_OK);
        EXPECT_EQ (images.schematic->XgetBufferSize(), 0u);
    }
}

TEST (XOstrevinDSPGenericCompile, RefusesADeviceWithoutADesign)
{
    XOstrevinDSPWorld w;
    XImages images;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
    EXPECT_FALSE (compile (w, &w.box, images, status, message));
    EXPECT_EQ (message, "<69>Stage\n");
    EXPECT_EQ (status, XRESULT_ERROR);
    EXPECT_TRUE (w.log.contains ("XOstrevinDSPDevice::XgenericCompileDSPDevice: no schematic"));
}

TEST (XOstrevinDSPGenericCompile, ValidationLinesAreWrappedInTheUnsupportedModulesText)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    XImages images;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    // Without a project device the validation refuses every design.
    EXPECT_FALSE (XOstrevinDSPDevice::XgenericCompileDSPDevice (nullptr, w.device->children, "Stage", &w.box,
                                                                images.netlist.get(), images.preset.get(),
                                                                images.schematic.get(), images.config.get(), status,
                                                                message));
    // The validation's own lines stand between an opening text with the quoted device name and a
    // closing text. The checks fix both ends, with SCH0007 as the end of the last line before
    // <126>.
    EXPECT_TRUE (message.startsWith ("<125>\"Stage\"\n\n")) << message;
    EXPECT_TRUE (message.endsWith ("SCH0007\n<126>")) << message;
    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_EQ (images.schematic->XgetBufferSize(), 0u);
}

TEST (XOstrevinDSPGenericCompile, TheImageHoldsTheFirstDesignAsSavedWithItsHash)
{
    XOstrevinDSPWorld w;
    auto& first = w.addSchematic ("First");
    w.addSchematic ("Second");
    XImages images;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
    ASSERT_TRUE (compile (w, &w.box, images, status, message)) << message;

    // The reference is saved from the first schematic on its own, so the image can be compared
    // with it byte for byte.
    const auto reference = w.dataFile ("reference.xml");
    ASSERT_TRUE (first.XsaveSchematicXML (reference, false));
    juce::MemoryBlock expected;
    ASSERT_TRUE (reference.loadFileAsData (expected));

    // The sizes have to match before memcmp runs, or it could read past the end of the shorter
    // buffer.
    ASSERT_EQ (images.schematic->XgetBufferSize(), (juce::uint32) expected.getSize());
    EXPECT_EQ (std::memcmp (images.schematic->XgetBuffer(), expected.getData(), expected.getSize()), 0);
    EXPECT_TRUE (expected.toString().contains ("NAME=\"First\""));
    EXPECT_FALSE (expected.toString().contains ("Second"));
    // The hash is the MD5 of exactly the bytes in the image, in hexadecimal.
    EXPECT_EQ (images.schematic->XgetHash(), juce::MD5 (expected).toHexString());
    // The compile goes through a temporary file named after the box ID, here 77, and must not
    // leave it behind.
    EXPECT_FALSE (w.dataFile ("77temp_Schematic.xml").exists());
}

TEST (XOstrevinDSPGenericCompile, ABoxWithoutProxyUsesIdZeroAndLeavesNoFile)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    w.box.proxy = false;
    const auto leftover = w.dataFile ("0temp_Schematic.xml");
    // Without a proxy the ID in the file name is 0. A file of that name is planted first, so the
    // compile has to replace its content and then remove it; old text must not get into the image.
    ASSERT_TRUE (leftover.replaceWithText ("left over from an earlier run"));

    XImages images;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
    ASSERT_TRUE (compile (w, &w.box, images, status, message)) << message;
    EXPECT_FALSE (leftover.exists());
    // The length is passed because the buffer is a block of bytes, with no promise of a closing
    // zero.
    const juce::String image ((const char*) images.schematic->XgetBuffer(), (size_t) images.schematic->XgetBufferSize());
    EXPECT_FALSE (image.contains ("left over"));
    EXPECT_TRUE (image.contains ("<SCHEMATIC"));
}

//==============================================================================
TEST (XOstrevinDSPGenericPush, SendsOneLoadCommandWithTheImagesInOrder)
{
    for (bool force : { false, true })
    {
        XOstrevinDSPWorld w;
        w.addSchematic ("Main");
        // The two starting states differ from each other and from LOADING, so both later checks
        // prove a change.
        w.box.readyStatus = XDEVICE_READY;
        w.box.proxyReadyStatus = XDEVICE_LOAD_FAILED;
        XImages images;
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        ASSERT_TRUE (push (w, &w.box, images, devices, force, message)) << message;

        ASSERT_EQ (w.box.commands.size(), 1u);
        const auto& command = w.box.commands.front();
        EXPECT_EQ (command.mode, XPROXY_MODE_POOL_THREAD);
        // The load command is 13, or 14 when the push is forced.
        EXPECT_EQ (command.command, force ? 14 : 13);
        ASSERT_EQ (command.values.size(), 5);
        // The order in the command differs from the order of the arguments: the schematic comes
        // before the preset. Comparing addresses shows that the images themselves are sent and not
        // copies.
        EXPECT_EQ (command.values[0].getObject(), images.netlist.get());
        EXPECT_EQ (command.values[1].getObject(), images.schematic.get());
        EXPECT_EQ (command.values[2].getObject(), images.preset.get());
        EXPECT_EQ (command.values[3].getObject(), images.config.get());
        EXPECT_EQ (command.values[4].toString(), "Stage");
        // The fake notes both states at the moment the command is queued. They have to be LOADING
        // by then, because the command runs on a pool thread and a state set afterwards could
        // overwrite a later one.
        EXPECT_EQ (command.readyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (command.proxyReadyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (w.box.XgetReadyStatus(), XDEVICE_LOADING);
        EXPECT_EQ (w.box.XgetProxyReadyStatus(), XDEVICE_LOADING);
        // Two states change, but just one ready message goes out.
        EXPECT_EQ (w.box.readyMessages, 1);
        EXPECT_EQ (devices, juce::Array<XPhysicalDevice*> { &w.box });
        EXPECT_TRUE (message.isEmpty());
    }
}

TEST (XOstrevinDSPGenericPush, Refusals)
{
    enum Case { notMapped, otherProxy, noProxy, refused, noDesign, noImage };

    struct Row
    {
        Case what;
        const char* message;
        // Tells whether the box is in the devices list after the refusal.
        bool listed;
    };

    // The box is listed once mapping, design and images have passed, even if the command then
    // fails. The list therefore names boxes the push got as far as trying, and those three
    // failures share the <67> text.
    const Row rows[] = {
        { notMapped,  "<12>Stage<15>\n", false },
        { otherProxy, "<67>Stage\n",     true },
        { noProxy,    "<67>Stage\n",     true },
        { refused,    "<67>Stage\n",     true },
        { noDesign,   "<69>Stage\n",     false },
        { noImage,    "<68>Stage\n",     false },
    };

    for (const auto& row : rows)
    {
        XOstrevinDSPWorld w;

        if (row.what != noDesign)
            w.addSchematic ("Main");

        // Apart from the row's own fault the setup is complete, so a refusal has one cause.
        w.box.physicalClass = row.what == notMapped ? KavrelPhysicalDeviceClass::other : KavrelPhysicalDeviceClass::ostrevinDSP;
        w.box.proxyClass = row.what == otherProxy ? KavrelProxyClass::pelmorControl : KavrelProxyClass::ostrevinDSP;
        w.box.proxy = row.what != noProxy;
        w.box.acceptCommands = row.what != refused;
        w.box.readyStatus = XDEVICE_READY;

        XImages images;

        if (row.what == noImage)
            images.config = nullptr;

        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        EXPECT_FALSE (push (w, &w.box, images, devices, false, message)) << row.message;
        EXPECT_EQ (message, row.message);
        EXPECT_EQ (devices.contains (&w.box), row.listed) << row.message;
        // In the refused case the state was LOADING when the command was queued, so READY here
        // means that it was put back.
        EXPECT_EQ (w.box.XgetReadyStatus(), XDEVICE_READY) << row.message;
        EXPECT_EQ (w.box.readyMessages, 0) << row.message;
        // The fake records a command even when it refuses it, hence the 1. The other cases have to
        // stop before anything is queued.
        EXPECT_EQ (w.box.commands.size(), row.what == refused ? 1u : 0u) << row.message;
    }
}

//==============================================================================
TEST (XOstrevinDSPDevice, AnUnboundDeviceCompilesNothingAndRefusesThePush)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    XDeviceCompileRun run;
    // Being unbound is not a failure of the compile: it returns true with a warning, is not
    // selected and makes no images.
    EXPECT_TRUE (run.run (*w.device));
    EXPECT_FALSE (run.selected);
    EXPECT_EQ (run.status, XRESULT_WARNING);
    EXPECT_TRUE (run.message.isEmpty());
    EXPECT_EQ (w.device->netlistImage, nullptr);
    EXPECT_EQ (w.device->schematicImage, nullptr);

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    // The push is stricter than the compile and fails with the text the generic push gives for a
    // box of another class.
    EXPECT_FALSE (w.device->XpushProjectToPhysicalDevice (devices, false, false, message));
    EXPECT_EQ (message, "<12>Stage<15>\n");
}

TEST (XOstrevinDSPDevice, ACompileWithoutAProjectFails)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    w.bind();
    // The owner is removed after binding, so the box is in order and the project is the one thing
    // absent.
    w.device->owner = nullptr;
    XDeviceCompileRun run;
    EXPECT_FALSE (run.run (*w.device));
    EXPECT_TRUE (run.selected);
    EXPECT_EQ (run.status, XRESULT_ERROR);
    // The caller gets an error status but no text; the reason stands only in the log.
    EXPECT_TRUE (run.message.isEmpty());
    EXPECT_TRUE (w.log.contains ("XOstrevinDSPDevice::XcompileDevice: no project or project presets for Stage"));
}

TEST (XOstrevinDSPDevice, TheCompileComparesNetlistDesignAndTheSeventyPresets)
{
    for (const auto& row : XprocessorHashCases())
    {
        XOstrevinDSPWorld w;
        w.addSchematic ("Main");
        EXPECT_TRUE (w.project->presetContainer->XaddProjectPresetData (3, "Morning", false));
        // With seventy presets numbered from 0, 69 is the last one compared. Together with 3 it
        // covers the end of the range and a place inside it.
        EXPECT_TRUE (w.project->presetContainer->XaddProjectPresetData (69, "Last", true));
        w.bind();
        // Every case starts from a new world, so one row's images and reported hashes cannot
        // affect the next.
        EXPECT_EQ (XcompileAgainstReport (*w.device, w.bound(), row.change), row.expected) << row.what;
    }
}

TEST (XOstrevinDSPDevice, OnlyNamedProjectPresetsBelowSeventyAreEnabled)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    ASSERT_TRUE (w.project->presetContainer->XaddProjectPresetData (3, "Morning", false));
    // Number 75 lies past 69, the last that fits, and must not make the compile fail. Number 4,
    // checked below, is in range but was not added, so it stays disabled.
    ASSERT_TRUE (w.project->presetContainer->XaddProjectPresetData (75, "Late", true));
    w.project->powerOnPreset = 3;
    w.bind();

    XDeviceCompileRun run;
    ASSERT_TRUE (run.run (*w.device)) << run.message;
    auto& presets = *w.device->presetImage;
    EXPECT_TRUE (presets.XhasPreset (3));
    EXPECT_EQ (presets.XgetPresetName (3), "Morning");
    EXPECT_FALSE (presets.XhasPreset (4));
    // The schematic image also carries the power-on preset and the ID of the bound box.
    EXPECT_EQ (w.device->schematicImage->XgetPowerOnPreset(), 3);
    EXPECT_EQ (w.device->schematicImage->XgetDeviceID(), 77u);
}

TEST (XOstrevinDSPDevice, ThePushSendsTheCompiledImagesAndReleasesThem)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    w.bind();

    XDeviceCompileRun run;
    ASSERT_TRUE (run.run (*w.device)) << run.message;
    // This reference keeps the netlist alive after the device has let go of it, so the address
    // compared below still belongs to the same object.
    XDSPKavrelNetlist::Ptr netlist = w.device->netlistImage;

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (w.device->XpushProjectToPhysicalDevice (devices, true, true, message)) << message;
    auto& box = w.bound();
    ASSERT_EQ (box.commands.size(), 1u);
    EXPECT_EQ (box.commands.front().command, 14);
    EXPECT_EQ (box.commands.front().values[0].getObject(), netlist.get());
    // A successful push empties all four image pointers, so another push needs a new compile
    // first.
    EXPECT_EQ (w.device->netlistImage, nullptr);
    EXPECT_EQ (w.device->presetImage, nullptr);
    EXPECT_EQ (w.device->schematicImage, nullptr);
    EXPECT_EQ (w.device->thirdPartyImage, nullptr);

    // A second push without a compile has no images left to send.
    message.clear();
    // The box is still bound and the design is still there, so the refusal comes from the released
    // images alone, with the text of the noImage case above.
    EXPECT_FALSE (w.device->XpushProjectToPhysicalDevice (devices, false, true, message));
    EXPECT_EQ (message, "<68>Stage\n");
}

TEST (XOstrevinDSPDevice, TheDantePartFollowsOnlyASuccessfulLoad)
{
    for (bool accepted : { true, false })
    {
        XOstrevinDSPWorld w;
        w.addSchematic ("Main");
        w.bind();
        // Two transmit names and one receive name lead to three calls when the load is accepted:
        // two labels emptied and one receive channel cleared.
        w.bound().transmitNames = { "t0", "t1" };
        w.bound().receiveNames = { "r0" };
        w.bound().acceptCommands = accepted;

        XDeviceCompileRun run;
        ASSERT_TRUE (run.run (*w.device)) << run.message;
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        EXPECT_EQ (w.device->XpushProjectToPhysicalDevice (devices, false, false, message), accepted);

        // The device has no Dante points: every channel of the box is cleared.
        const juce::StringArray expected = accepted ? juce::StringArray { "txlabel 0 ''", "txlabel 1 ''", "rxclear 0" }
                                                    : juce::StringArray();
        // The whole list is compared, so order and number of calls count, and a refused load must
        // leave the channels untouched.
        EXPECT_EQ (w.bound().calls, expected) << accepted;
    }
}

TEST (XOstrevinDSPDevice, AnOnlinePresetRecallIsCommandTwentyOne)
{
    XOstrevinDSPWorld w;
    w.addSchematic ("Main");
    EXPECT_TRUE (w.device->XactivateDevicePreset (true, 5));     // unbound: nothing to do

    w.bind();
    // The test adds no preset to the project, yet the recall is sent: the number 5 goes to the box
    // as the command's first value.
    EXPECT_TRUE (w.device->XactivateDevicePreset (true, 5));
    ASSERT_EQ (w.bound().commands.size(), 1u);
    EXPECT_EQ (w.bound().commands.front().command, 21);
    EXPECT_EQ (w.bound().commands.front().mode, XPROXY_MODE_POOL_THREAD);
    EXPECT_EQ ((int) w.bound().commands.front().values[0], 5);

    // With another proxy class the recall fails before anything is queued, so the count stays at
    // the one command from before.
    w.bound().proxyClass = KavrelProxyClass::other;
    EXPECT_FALSE (w.device->XactivateDevicePreset (true, 6));
    EXPECT_EQ (w.bound().commands.size(), 1u);
}
