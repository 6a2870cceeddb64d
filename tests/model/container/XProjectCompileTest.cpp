/*
 * Compiles whole projects and checks what comes out: the per-device result lists, the schedule and
 * control schematic files with their hashes, the out-of-date and backup answers, and the numbering
 * and wiring of the control logic. A test sets up its scopes, fills a project with scripted
 * devices, schedule entries or logic blocks, and runs the compile through XCompileRun, which keeps
 * the results together. Then it reads those results, the project's fields and the files in the
 * settings' data folder. The scopes must exist before the project is made and outlive it, since
 * they supply the devices, boxes and folder it uses.
 */
#include "XProjectDeviceFakes.h"
#include "logic/XLogicTestSupport.h"

#include <model/devices/XDanteDevice.h>
#include <model/logic/XCTLNumericIOModuleComponent.h>

#include <model/compilable/XCompilableIO.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <filesystem>

namespace
{
    /** The nine lists and the further results of one compile. */
    struct XCompileRun
    {
        // Passes the members in the order the compile expects; it fills them by reference. Use a
        // new object for each compile, as the tests do, because nothing here empties the lists
        // first.
        bool run (XProjectContainer& project)
        {
            return project.xcompileProject (devices, names, bound, boundTexts, online, selected, kinds, outOfDate,
                                            backup, backupMessage, backupAllowed, message, status);
        }

        // The lists run in parallel: index i stands for the same device in each. They follow the
        // order of compiling and not the order of the project's children.
        juce::Array<XBaseDevice*> devices;
        juce::StringArray names, boundTexts;
        juce::Array<bool> bound, online, selected, outOfDate, backup;
        juce::Array<KavrelDSPNetlistModifiedType> kinds;
        juce::String backupMessage, message;
        // Starts as false, so a true read later must have come from the compile.
        bool backupAllowed = false;
        KavrelResultStatus status = XRESULT_OK;
    };

    juce::File projectCompileDataFile (const juce::String& name)
    {
        return XSystemSetting::C_Singleton.XgetDataFile (name);
    }

    // The exact contents of a schedule file without entries: five lines, with no line break after
    // the last. The hash is taken over the same characters, so a changed blank would alter both
    // checks.
    const char* const emptySchedule = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                      "<KAVREL>\n"
                                      "<SCHEDULE_LIST>\n"
                                      "</SCHEDULE_LIST>\n"
                                      "</KAVREL>";

    // The byte count leaves out the terminating zero, so the hash covers the same bytes as a file
    // with this text. The result has 32 hex digits.
    juce::String md5Of (const juce::String& text)
    {
        return juce::MD5 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
    }
}

//==============================================================================
TEST (XProjectCompile, ControlDevicesCompileFirstAndFillTheLists)
{
    XDeviceScope scope;
    XLogCapture log;
    auto project = XmakeTestProject();
    juce::StringArray compiled;

    // Returns the set-up step for one device. The inner lambda copies bound and kind, because the
    // parameters of the outer one are gone by the time the step runs. The log is held by reference
    // and shared by the devices, which is what makes their order visible.
    auto prepare = [&compiled] (bool bound, KavrelDSPNetlistModifiedType kind)
    {
        return [&compiled, bound, kind] (XScriptedDevice& d)
        {
            d.compileLog = &compiled;
            d.boundResult = bound;
            d.onlineResult = bound;
            d.modifiedResult = kind;
        };
    };

    // The children are added as DSP A, Wall 1, Amp, Wall 2. The expected order takes the control
    // devices at positions 1 and 3 first and then the others at 0 and 2, each group in child
    // order.
    XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP A", prepare (true, XNETLIST_SAME));
    XaddScriptedDevice (*project, XScriptedDevice::control, "Wall 1", prepare (true, XNETLIST_DIFFERENT));
    XaddScriptedDevice (*project, XScriptedDevice::plain, "Amp", prepare (false, XNETLIST_NOT_COMPARED));
    XaddScriptedDevice (*project, XScriptedDevice::control, "Wall 2", prepare (false, XNETLIST_SAME));

    XCompileRun run;
    ASSERT_TRUE (run.run (*project)) << run.message;

    EXPECT_EQ (compiled.joinIntoString (","), "Wall 1,Wall 2,DSP A,Amp");
    EXPECT_EQ (run.names.joinIntoString (","), "Wall 1,Wall 2,DSP A,Amp");
    ASSERT_EQ (run.devices.size(), 4);
    // Child 1 is Wall 1, so the first entry of the device list matches the first name.
    EXPECT_EQ (run.devices[0], dynamic_cast<XBaseDevice*> (project->children[1]));
    EXPECT_EQ (run.boundTexts.joinIntoString (","), "box of Wall 1,box of Wall 2,box of DSP A,box of Amp");
    EXPECT_EQ (run.bound, juce::Array<bool> ({ true, false, true, false }));
    EXPECT_EQ (run.selected, run.bound);
    EXPECT_EQ (run.online, run.bound);
    // The kinds give the out-of-date flags below: Wall 1 differs, so true; Wall 2 and DSP A are
    // the same, so false; Amp was not compared, which counts as out of date.
    EXPECT_EQ (run.kinds, juce::Array<KavrelDSPNetlistModifiedType> ({ XNETLIST_DIFFERENT, XNETLIST_SAME, XNETLIST_SAME,
                                                                       XNETLIST_NOT_COMPARED }));
    // Unbound: the role check leaves the kind's answer alone.
    EXPECT_EQ (run.outOfDate, juce::Array<bool> ({ true, false, false, true }));
    // None of these devices has the scheduler role, so none gets the project backup.
    EXPECT_EQ (run.backup, juce::Array<bool> ({ false, false, false, false }));
    EXPECT_EQ (run.status, XRESULT_OK);
}

// The broken device stands in the middle, so one run shows both sides: the device before it has
// compiled and the one after it is never reached.
TEST (XProjectCompile, AFailingDeviceStopsTheCompile)
{
    XDeviceScope scope;
    XLogCapture log;
    auto project = XmakeTestProject();
    juce::StringArray compiled;

    XaddScriptedDevice (*project, XScriptedDevice::plain, "First", [&] (XScriptedDevice& d) { d.compileLog = &compiled; });
    XaddScriptedDevice (*project, XScriptedDevice::plain, "Broken", [&] (XScriptedDevice& d)
                        { d.compileLog = &compiled; d.failCompile = true; });
    XaddScriptedDevice (*project, XScriptedDevice::plain, "Never", [&] (XScriptedDevice& d) { d.compileLog = &compiled; });

    XCompileRun run;
    EXPECT_FALSE (run.run (*project));
    EXPECT_EQ (compiled.joinIntoString (","), "First,Broken");
    // Broken is in the compile log but not in the name list, so a device enters the result lists
    // only once its compile has succeeded.
    EXPECT_EQ (run.names.joinIntoString (","), "First");
    EXPECT_EQ (run.status, XRESULT_ERROR);
    EXPECT_EQ (run.message, "Broken failed\n");
    // A failing device also stops the schedule file from being written. The check needs a data
    // folder that does not hold the file beforehand.
    EXPECT_FALSE (projectCompileDataFile (XProjectContainer::C_schedulerFileName).exists());
}

//==============================================================================
TEST (XProjectCompile, AnEmptyScheduleWritesFiveLines)
{
    XDeviceScope scope;
    XLogCapture log;
    auto project = XmakeTestProject();

    XCompileRun run;
    ASSERT_TRUE (run.run (*project)) << run.message;

    const auto file = projectCompileDataFile ("systemScheduler.conf");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), emptySchedule);
    // The stored hash must match the file's contents, because the role check later compares it
    // with the one a box reports.
    EXPECT_EQ (project->schedulerHash, md5Of (emptySchedule));
    EXPECT_EQ (project->schedulerHash.length(), 32);
}

// The expected entries are produced by the entries' own writer. What this test pins down is the
// frame around them, their order, which is that of the children, and that nothing stands between
// two entries.
TEST (XProjectCompile, ScheduleEntriesStandBetweenTheListTags)
{
    XDeviceScope scope;
    XLogCapture log;
    auto project = XmakeTestProject();

    for (const auto* name : { "Morning", "Evening" })
    {
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (
            XBaseObject::XcreateObject (78103, project->scheduleContainer.get(), nullptr));
        ASSERT_NE (entry, nullptr);
        entry->compName = name;
        entry->presetID = 3;
        project->scheduleContainer->XaddChild (entry);
    }

    XCompileRun run;
    ASSERT_TRUE (run.run (*project)) << run.message;

    juce::String lines;

    for (auto* child : project->scheduleContainer->children)
    {
        juce::MemoryOutputStream out;
        ASSERT_TRUE (dynamic_cast<XProjectScheduleComponent*> (child)->XgenerateScheduleConfigFile (&out));
        lines << out.toString();
    }

    EXPECT_EQ (projectCompileDataFile ("systemScheduler.conf").loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<SCHEDULE_LIST>\n" + lines
               + "</SCHEDULE_LIST>\n</KAVREL>");
}

TEST (XProjectCompile, TheControlSchematicFileIsWrittenAndTheLogicMarkedSaved)
{
    XDeviceScope scope;
    XLogCapture log;
    auto project = XmakeTestProject();
    // Marks the logic as changed first, so that the cleared flag at the end can only come from the
    // compile.
    project->controlSchematic->XpropagateChildModifiedState (true);

    XCompileRun run;
    ASSERT_TRUE (run.run (*project)) << run.message;

    const auto file = projectCompileDataFile ("ProjectControlSchematic.xml");
    const auto text = file.loadFileAsString();
    XRecordingOutputStream element;
    // Written after the compile, so the element already carries the compile's results, such as
    // MAX_IO_BUF. The file has to contain this text unchanged.
    ASSERT_TRUE (project->controlSchematic->XupdateXML (&element, true, false, false));

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>")) << text;
    EXPECT_TRUE (text.contains ("XML_TYPE=\"1\"")) << text;
    EXPECT_TRUE (text.contains (element.text())) << text;
    EXPECT_TRUE (text.contains (" MAX_IO_BUF=\"0\"")) << text;
    // The hash is taken of the finished file. Anything written to the file later would make the
    // stored hash stale.
    EXPECT_EQ (project->controlSchematicHash, XUtility::XgenerateFileHashCode (file));
    EXPECT_FALSE (project->controlSchematic->modified);
    EXPECT_FALSE (projectCompileDataFile ("temp_ProjectControlSchematic.xml").exists());
}

// Each file is written under the name temp_ plus its own and takes its final name afterwards. A
// folder of that temporary name makes the write fail, and the old file has to stay as it was while
// the compile reports an error.
TEST (XProjectCompile, AFailedFileWriteKeepsTheOldFileAndFails)
{
    struct Case { const char* target; const char* logged; };
    const Case cases[] = {
        { "systemScheduler.conf", "XProjectScheduleContainer::XcompileScheduler: Cannot create config files. Scheduler NOT saved!" },
        { "ProjectControlSchematic.xml", "XControlSchematicContainer::XsaveControlSchematicXML: Error creating temp file" },
    };

    // The scopes are built inside the loop, so the blocking folder of one case does not carry over
    // into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        XDeviceScope scope;
        XLogCapture log;
        auto project = XmakeTestProject();

        const auto target = projectCompileDataFile (c.target);
        ASSERT_TRUE (target.replaceWithText ("old"));
        // A folder where the temporary file must go: nothing can be written.
        ASSERT_TRUE (projectCompileDataFile (juce::String ("temp_") + c.target).createDirectory());

        XCompileRun run;
        EXPECT_FALSE (run.run (*project));
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_EQ (run.status, XRESULT_ERROR);
        EXPECT_TRUE (run.message.contains ("NOT saved!")) << run.message;
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }
}

//==============================================================================
TEST (XProjectCompile, RolesAreComparedWithWhatTheBoxReports)
{
    struct Case
    {
        const char* what;
        bool scheduler, controller;              // the device's roles
        KavrelDSPNetlistModifiedType kind;
        // Three conditions for asking the box about its roles: the device is mapped to it, the box
        // is a processor, and there is a proxy to answer.
        bool mapped, pelmorBox, proxy;
        XPhysicalDevice::XReportedProjectRoles reported;   // hashes: "S" and "C" stand for the files' own
        bool outOfDate;
    };

    // Without a held role the reported hash is ignored, as in the second case with x and y. A held
    // role needs both the box's agreement and an equal hash. A role that the box reports but the
    // device lacks counts as a difference too. Without a mapping or a processor box the check is
    // skipped and the kind decides alone. In the last case the box cannot be asked, so the
    // device's scheduler role finds no match and the result is out of date.
    const Case cases[] = {
        { "everything matches", true, true, XNETLIST_SAME, true, true, true, { true, true, "S", "C" }, false },
        { "no roles on either side", false, false, XNETLIST_SAME, true, true, true, { false, false, "x", "y" }, false },
        { "schedule edited", true, false, XNETLIST_SAME, true, true, true, { true, false, "old", "" }, true },
        { "scheduler role moved", false, false, XNETLIST_SAME, true, true, true, { true, false, "S", "" }, true },
        { "logic edited", false, true, XNETLIST_SAME, true, true, true, { false, true, "", "old" }, true },
        { "controller role taken", true, true, XNETLIST_SAME, true, true, true, { true, false, "S", "C" }, true },
        { "design differs already", false, false, XNETLIST_DIFFERENT, true, true, true, { false, false, "", "" }, true },
        { "not bound", true, true, XNETLIST_SAME, false, true, true, { false, false, "", "" }, false },
        { "not a processor box", true, true, XNETLIST_SAME, true, false, true, { false, false, "", "" }, false },
        { "no identity: roles count as not held", true, false, XNETLIST_SAME, true, true, false, { true, false, "S", "" }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        XLogCapture log;
        auto project = XmakeTestProject();

        auto& box = scope.seam.add (77);
        box.pelmorProcessor = c.pelmorBox;
        box.proxy = c.proxy;

        // The device claims to be bound in each case, even in the one named not bound. That case
        // differs by the missing mapping to box 77, which is therefore what the role check looks
        // at.
        auto& dsp = XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP", [&c] (XScriptedDevice& d)
        {
            d.modifiedResult = c.kind;
            d.boundResult = true;
        });
        dsp.roles[XPROJECT_OPTION_SCHEDULER] = c.scheduler;
        dsp.roles[XPROJECT_OPTION_CONTROLLER] = c.controller;

        if (c.mapped)
            ASSERT_TRUE (dsp.XmapPhysicalDevice (77));

        // The hashes the files will have, for the identity to report.
        XCompileRun first;
        // The first compile only serves to get the two hashes. The project is not changed before
        // the second, so its files hash the same and a reported S or C matches.
        ASSERT_TRUE (first.run (*project)) << first.message;
        box.reportedRoles = c.reported;
        // The replacement respects case and swaps just the capital S, so x, old and the empty text
        // stay as they are and cannot match the real hash.
        box.reportedRoles.schedulerHash = box.reportedRoles.schedulerHash.replace ("S", project->schedulerHash);
        box.reportedRoles.controllerHash = box.reportedRoles.controllerHash.replace ("C", project->controlSchematicHash);

        XCompileRun run;
        ASSERT_TRUE (run.run (*project)) << run.message;
        ASSERT_EQ (run.outOfDate.size(), 1);
        EXPECT_EQ (run.outOfDate[0], c.outOfDate);
    }
}

// Two processors take part and one of them is the scheduler. The backup flag must follow the role
// and the size check together: for 52480000 bytes the list is true, false, and for one byte more
// it is false, false.
TEST (XProjectCompile, TheSchedulerGetsTheBackupWhenTheFileMayGo)
{
    struct Case { const char* what; std::uintmax_t size; bool allowed; };
    const Case cases[] = {
        { "never saved", 0, true },
        { "at the limit", 52480000, true },
        { "one byte over", 52480001, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        XLogCapture log;
        XTestFolder files;
        auto project = XmakeTestProject();

        auto& scheduler = XaddScriptedDevice (*project, XScriptedDevice::processor, "Scheduler");
        scheduler.roles[XPROJECT_OPTION_SCHEDULER] = true;
        XaddScriptedDevice (*project, XScriptedDevice::processor, "Other");

        // Size 0 stands for a project without a file path. No file is made, and the backup is
        // still allowed.
        if (c.size > 0)
        {
            const auto file = files.file ("Site.pjxml");
            ASSERT_TRUE (file.replaceWithText ("x"));
            // Grows a file of one byte to the wanted length without writing the contents, which
            // keeps the test fast.
            std::filesystem::resize_file (file.getFullPathName().toStdString(), c.size);   // sparse
            project->filePath = file.getFullPathName();
        }

        XCompileRun run;
        ASSERT_TRUE (run.run (*project)) << run.message;
        EXPECT_EQ (run.backupAllowed, c.allowed);
        EXPECT_EQ (run.backup, juce::Array<bool> ({ c.allowed, false }));
        // The message is filled when the backup is allowed as well, so its presence alone does not
        // mean a refusal.
        EXPECT_FALSE (run.backupMessage.isEmpty());
    }
}

//==============================================================================
TEST (XProjectCompile, ABlockWithMoreThan64InputsIsRefused)
{
    struct Case { int inputs, outputs; bool refused; };
    // Each side is tested alone: 70 inputs with one output, then one input with 65 outputs. 64 on
    // both sides is the largest block that passes.
    const Case cases[] = { { 70, 1, true }, { 1, 65, true }, { 64, 64, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.inputs) + " in, " + juce::String (c.outputs) + " out");
        XDeviceScope scope;
        XLogCapture log;
        auto project = XmakeTestProject();
        juce::StringArray compiled;
        XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP", [&] (XScriptedDevice& d) { d.compileLog = &compiled; });

        // The block gets its point counts directly and no real points, because the limit is judged
        // by these two numbers. After release() the schematic holds the block.
        auto block = XmakeComponent<XCTLCompilableComponent>();
        block->compName = "Wide";
        block->numInPoints = c.inputs;
        block->numOutPoints = c.outputs;
        project->controlSchematic->XaddChild (block.release());

        XCompileRun run;
        const bool result = run.run (*project);

        if (c.refused)
        {
            EXPECT_FALSE (result);
            EXPECT_EQ (run.status, XRESULT_ERROR);
            EXPECT_TRUE (run.message.contains ("\"Wide\"") && run.message.contains ("64")) << run.message;
            EXPECT_TRUE (log.contains ("\"Wide\"")) << log.text();
            EXPECT_TRUE (compiled.isEmpty());    // refused before any device writes the logic
        }
        else
        {
            // Here only the absence of the limit message is required, and the result of the
            // compile is left open.
            EXPECT_FALSE (run.message.contains ("at most 64")) << run.message;
        }
    }
}

// The list starts with 99 and 98, which no block uses. They must be gone afterwards, so the
// compile builds the list anew and does not add to it. Reading 5, 12, 5, 7, 12 and keeping the
// first of each gives 5, 12, 7, unsorted.
TEST (XProjectCompile, InstalledDriversHoldEachProtocolOnceInChildOrder)
{
    XDeviceScope scope;
    XLogCapture log;
    auto project = XmakeTestProject();
    project->controlSchematic->installedDrivers.addArray ({ 99, 98 });

    for (const int protocol : { 5, 12, 5, 7, 12 })
    {
        auto block = XmakeComponent<XCTLNumericIOModuleComponent> (nullptr, XCTLIOModuleComponent::C_numericIOID);
        XDSPGenericParameterID parameter;
        parameter.protocolID = (juce::uint32) protocol;
        ASSERT_TRUE (block->XaddDSPParameter (&parameter));
        project->controlSchematic->XaddChild (block.release());
    }

    XCompileRun run;
    ASSERT_TRUE (run.run (*project)) << run.message;
    EXPECT_EQ (project->controlSchematic->installedDrivers, juce::Array<int> ({ 5, 12, 7 }));
    // The file shows the new list too, so the list has to be finished before the schematic is
    // written.
    EXPECT_TRUE (projectCompileDataFile ("ProjectControlSchematic.xml").loadFileAsString().contains (" INSTALLED_DRIVERS=\"5 12 7\""));
}

TEST (XProjectCompile, TheLogicIsNumberedAndBoundBeforeTheDevicesCompile)
{
    XLogicScope logicScope;     // the block classes; the device scope then replaces the libraries
    XDeviceScope scope;
    XLogCapture log;
    // Three small blocks form a chain: a source with one output, a pass block with one input and
    // one output, and a sink with one input. The library is loaded once both scopes stand, because
    // the later one replaces what was there.
    ASSERT_TRUE (logicScope.libraries.manager.ctlLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"800001\" NAME=\"NUM_IO_T\" DESC=\"Numeric IO\" IS_SIGNAL_SOURCE=\"TRUE\">"
        "<IO G_0_T_17_OUT=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"890002\" NAME=\"PASS___T\" DESC=\"Pass\"><IO G_0_T_17_IN=\"1\" G_0_T_17_OUT=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"890003\" NAME=\"SINK___T\" DESC=\"Sink\" IS_SIGNAL_OUTPUT=\"TRUE\"><IO G_0_T_17_IN=\"1\"/></DEFINITION>"
        "</LIBRARY></KAVREL>"));
    // Two parameters for the protocol; this number comes back as the length of typeList when the
    // logic has been bound.
    scope.seam.protocolParameters[XDeviceFixture::genericProtocol] = 2;

    auto project = XmakeTestProject();
    auto amp = XmakeDevice<XDanteDevice> (XDeviceFixture::amp);
    ASSERT_TRUE (amp->XsetControlDeviceID ("10.0.0.1"));
    ASSERT_NE (amp->XgetGenericControlDeviceParameter(), nullptr);
    // The reference is taken before release() empties the pointer. The device lives on in the
    // project, and its componentID is needed below.
    auto& device = *amp;
    project->XaddChild (amp.release());

    auto& logic = *project->controlSchematic;
    auto& dsp = XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP");

    auto& io = XaddBlock<XCTLNumericIOModuleComponent> (logic, XCTLIOModuleComponent::C_numericIOID, 11);
    auto& pass = XaddBlock (logic, XPassBlock, 12);
    auto& sink = XaddBlock (logic, XSinkBlock, 13);
    ASSERT_TRUE (io.outputPoints.size() == 1 && pass.outputPoints.size() == 1 && sink.inputPoints.size() == 1);
    // The wires are made from the end of the chain backwards, so the numbers 0, 1, 2 expected
    // later cannot come from the order of wiring.
    Xwire (pass, 0, sink, 0);
    Xwire (io, 0, pass, 0);

    XDSPGenericParameterID parameter;
    parameter.protocolID = 4000001;
    // The parameter names its device by component id and carries no address. Binding has to look
    // the device up in the project and fill in 10.0.0.1.
    parameter.deviceProjectPermID = device.componentID;
    ASSERT_TRUE (io.XaddDSPParameter (&parameter));

    // The processor holding the controller role sees the logic as it is now.
    int sinkNumberSeen = -1;
    // Runs while the device compiles and records the sink's number at that moment. A 2 shows the
    // numbering came first; the starting value -1 would show that the callback never ran.
    dsp.onCompile = [&] { sinkNumberSeen = sink.XgetSequenceNumber(); };

    XCompileRun run;
    ASSERT_TRUE (run.run (*project)) << run.message << log.text();

    EXPECT_EQ (io.XgetSequenceNumber(), 0);
    EXPECT_EQ (pass.XgetSequenceNumber(), 1);
    EXPECT_EQ (sink.XgetSequenceNumber(), 2);
    EXPECT_EQ (sinkNumberSeen, 2);

    const auto ioOut = io.XgetOutputIOBufferTable()[0], passIn = pass.XgetInputIOBufferTable()[0];
    const auto passOut = pass.XgetOutputIOBufferTable()[0], sinkIn = sink.XgetInputIOBufferTable()[0];
    // Both ends of a wire use the same buffer, and the two wires use different ones. The tables
    // hold buffer numbers, so the larger of the two is also what maxIOBuffer has to report.
    EXPECT_EQ (ioOut, passIn);
    EXPECT_EQ (passOut, sinkIn);
    EXPECT_NE (ioOut, passOut);
    EXPECT_EQ (passIn, dynamic_cast<XCompilableIO*> (pass.inputPoints[0])->ioBuffer);
    EXPECT_EQ (logic.maxIOBuffer, (int) juce::jmax (ioOut, passOut));

    auto* bound = dynamic_cast<XDSPGenericParameterID*> (io.XgetDSPParameterID());
    ASSERT_NE (bound, nullptr);
    EXPECT_EQ (bound->ipAddress, "10.0.0.1");
    EXPECT_EQ (bound->deviceAttributes.typeList.size(), 2);
    EXPECT_EQ (logic.installedDrivers, juce::Array<int> ({ 4000001 }));

    const auto file = projectCompileDataFile ("ProjectControlSchematic.xml").loadFileAsString();
    EXPECT_TRUE (file.contains (" MAX_IO_BUF=\"" + juce::String (logic.maxIOBuffer) + "\"")) << file;
}
