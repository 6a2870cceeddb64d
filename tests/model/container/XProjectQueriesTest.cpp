/*
 * Checks how a project answers questions about its devices and passes requests on to them: who
 * holds the processor roles, which preset is used at power-on, and what third-party
 * configurations, modules and presets the devices have. Scripted devices take the place of real
 * ones: a test sets their fields, calls the project, then reads what the project returned or what
 * the device noted down. Each project is made after its device scope and so is destroyed before
 * it.
 */
#include "XProjectDeviceFakes.h"

#include <model/compilable/XDSP3rdPartyControlList.h>

#include <base/parameters/XPropertyDataList.h>

namespace
{
    // Adds its own name to a list it shares with other listeners, so the list shows who was told,
    // how often and in what order. The list is held by reference and has to outlive the listener.
    struct XRecordingConfigListener : public XProject3rdPartyConfigListener
    {
        XRecordingConfigListener (juce::StringArray& log, const char* n) : calls (log), name (n) {}
        void X3rdPartyConfigModified() override     { calls.add (name); }

        juce::StringArray& calls;
        juce::String name;
    };

    // Walks the children in order and writes one entry for each processor, "S" for role 0 and "C"
    // for role 1, with "-" where the role is not held. A processor A with role 1 alone gives
    // "A:-C"; devices of other kinds are passed over.
    juce::String rolesOf (XProjectContainer& project)
    {
        juce::StringArray held;

        for (auto* child : project.children)
            if (auto* device = dynamic_cast<XScriptedDevice*> (child); device != nullptr && device->kind == XScriptedDevice::processor)
                held.add (device->compName + ":" + (device->roles[0] ? "S" : "-") + (device->roles[1] ? "C" : "-"));

        return held.joinIntoString (" ");
    }

    /** A new processor whose model supports both roles. */
    void newProcessor (XScriptedDevice& d)
    {
        d.isNew = true;
        d.supported[0] = d.supported[1] = true;
    }
}

//==============================================================================
TEST (XProjectRoles, EachRoleGoesToOneNewProcessor)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();

    XaddScriptedDevice (*project, XScriptedDevice::processor, "A", newProcessor);
    XaddScriptedDevice (*project, XScriptedDevice::processor, "B", newProcessor);
    // A comes first and finds both roles free; B supports them too but gets neither, as each role
    // has one holder.
    EXPECT_EQ (rolesOf (*project), "A:SC B:--");
    EXPECT_TRUE (project->XcheckProjectOptionComponentExists (0));
    EXPECT_TRUE (project->XcheckProjectOptionComponentExists (1));
    // There are two roles, 0 and 1, so an index past them finds no holder.
    EXPECT_FALSE (project->XcheckProjectOptionComponentExists (2));
    EXPECT_EQ (project->XgetProjectOptionComponentDevice (1), dynamic_cast<XBaseDevice*> (project->children[0]));

    // A site manager of the older line takes the schedule from every processor.
    project->XpropagateChildModifiedState (false);
    XaddScriptedDevice (*project, XScriptedDevice::siteManager, "SM");
    EXPECT_EQ (rolesOf (*project), "A:-C B:--");
    EXPECT_TRUE (project->XcheckSiteManagerDeviceExists());
    // The mark was cleared just before the site manager was added, so it can only come from that
    // addition.
    EXPECT_TRUE (project->modified);

    // ... and keeps it: a new processor gets the controller role only if free.
    XaddScriptedDevice (*project, XScriptedDevice::processor, "C", newProcessor);
    // C is new and supports both roles, but S went to the site manager and C is still held by A,
    // so nothing is left for it.
    EXPECT_EQ (rolesOf (*project), "A:-C B:-- C:--");
}

TEST (XProjectRoles, OnlyANewProcessorWhoseModelSupportsARoleTakesIt)
{
    // isNew, scheduler and controller set up the device; roles is the expected text in the form
    // rolesOf writes.
    struct Case { const char* what; bool isNew, scheduler, controller; const char* roles; };
    const Case cases[] = {
        { "new, both supported", true, true, true, "P:SC" },
        { "new, scheduler only", true, true, false, "P:S-" },
        { "new, neither", true, false, false, "P:--" },
        { "read from a file keeps its roles", false, true, true, "P:-C" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        auto project = XmakeTestProject();
        XaddScriptedDevice (*project, XScriptedDevice::processor, "P", [&c] (XScriptedDevice& d)
        {
            d.isNew = c.isNew;
            d.supported[0] = c.scheduler;
            d.supported[1] = c.controller;
            // Role 1 is set in every row, so the rows also show what becomes of a role that is
            // already there. A new device has it replaced by what its model supports ("P:--" for
            // neither), while one read from a file keeps it and is not given role 0 although that
            // is free.
            d.roles[1] = true;          // as a file may have given it
        });
        EXPECT_EQ (rolesOf (*project), c.roles);
        // The look-up by role has to agree with the text: it finds a device for "P:SC" and "P:-C",
        // and none for "P:S-" and "P:--".
        EXPECT_EQ (project->XgetProjectOptionComponentDevice (1) != nullptr, juce::String (c.roles).endsWith ("C"));
    }
}

TEST (XProjectRoles, RemovingAControlDeviceDropsItFromEveryProcessor)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    auto& a = XaddScriptedDevice (*project, XScriptedDevice::processor, "A");
    auto& amp = XaddScriptedDevice (*project, XScriptedDevice::plain, "Amp");
    auto& wall = XaddScriptedDevice (*project, XScriptedDevice::control, "Wall");
    auto& b = XaddScriptedDevice (*project, XScriptedDevice::processor, "B");

    project->XremoveChild (&amp);
    // Processors are told about control devices alone; removing a plain device leaves their lists
    // empty.
    EXPECT_TRUE (a.droppedControls.isEmpty());

    project->XremoveChild (&wall);
    // Comparing whole arrays also proves that each processor is told once. A stands before the
    // removed device in the child list and B after it, so both sides are covered.
    EXPECT_EQ (a.droppedControls, juce::Array<XBaseDevice*> ({ &wall }));
    EXPECT_EQ (b.droppedControls, juce::Array<XBaseDevice*> ({ &wall }));
    EXPECT_FALSE (project->children.contains (&wall));

    // The removal is undoable: the device comes back.
    project->XperformUndoAction();
    // The search is by address, so undo has to bring back the same object and not a copy of it.
    EXPECT_TRUE (project->children.contains (&wall));
}

//==============================================================================
TEST (XProjectQueries, PowerOnPresetProperty)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    // Gives the name "Night" the preset number 4, which the edits further down expect to find.
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (4, "Night", true));

    XPropertyDataList list;
    // For project type 0 the call still succeeds, but the list gets no power-on row.
    project->projectType = 0;
    ASSERT_TRUE (project->XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (list.entries[KPROP_POWER_ON_PRESET].present);

    // The row can be edited only when editing and drag are both set and the project is not locked;
    // each later row of the table breaks one of these conditions.
    struct Case { const char* what; bool editing, drag, locked, readOnly; };
    const Case cases[] = {
        { "editable", true, true, false, false },
        { "not dragging", true, false, false, true },
        { "not editing", false, true, false, true },
        { "locked project", true, true, true, true },
    };

    project->projectType = 1;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        project->nonEditable = c.locked;
        // The list is used again for each case, so it is emptied first; otherwise a row left by
        // the case before could pass for a new one.
        list.XclearAll();
        ASSERT_TRUE (project->XloadPropertyAttributes (list, c.editing, c.drag));
        const auto& entry = list.entries[KPROP_POWER_ON_PRESET];
        EXPECT_TRUE (entry.present);
        EXPECT_EQ (entry.readOnly, c.readOnly);
        EXPECT_EQ (entry.value.toString(), "Last Power Off Value");
        EXPECT_EQ (entry.optionNames, project->presetContainer->optionNames);
    }

    // The edits run in order on one project, so each result depends on the row before. The second
    // "Night" finds 4 already set and reports no change; an unknown name falls back to 1000, the
    // number "Last Power Off Value" also gives.
    struct Edit { const char* text; bool changed; int preset; };
    const Edit edits[] = {
        { "Night", true, 4 },
        { "Night", false, 4 },
        { "No such preset", true, 1000 },
        { "Night", true, 4 },
        { "Last Power Off Value", true, 1000 },
    };

    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.text);
        // Clears the mark before each edit, so that it shows what this edit alone did.
        project->XpropagateChildModifiedState (false);
        juce::var value (e.text);
        EXPECT_EQ (project->XupdatePropertyAttributes (KPROP_POWER_ON_PRESET, value), e.changed);
        EXPECT_EQ (project->powerOnPreset, e.preset);
        EXPECT_EQ (project->modified, e.changed);
    }

    // The document's own rows still reach the document.
    juce::var title ("Plan");
    EXPECT_TRUE (project->XupdatePropertyAttributes (KPROP_TITLE, title));
    EXPECT_EQ (project->documentTitle, "Plan");
}

TEST (XProjectQueries, ThirdPartyRequestsReachTheDSPDeviceOfThatId)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    auto& amp = XaddScriptedDevice (*project, XScriptedDevice::plain, "Amp");
    auto& dsp = XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP");
    dsp.configs.add ("Used");
    const auto dspID = dsp.componentID, ampID = amp.componentID;
    // The requests find their device by id; with equal ids the calls meant to miss would reach the
    // DSP device.
    ASSERT_NE (dspID, ampID);

    juce::StringArray told;
    XRecordingConfigListener first (told, "first"), second (told, "second");
    project->XaddProject3rdPartyConfigListener (&first);
    project->XaddProject3rdPartyConfigListener (&second);
    // Adding a listener that is already registered must not have it told twice: the list checked
    // below holds "first" once.
    project->XaddProject3rdPartyConfigListener (&first);

    juce::String used ("Used"), fresh ("Fresh");
    EXPECT_FALSE (project->XpropagateParentCheck3rdPartyControlConfigNameRequest (dspID, used));
    EXPECT_TRUE (project->XpropagateParentCheck3rdPartyControlConfigNameRequest (dspID, fresh));
    // False here does not mean that the name is taken. It is also the answer when the id belongs
    // to a device that is no DSP device.
    EXPECT_FALSE (project->XpropagateParentCheck3rdPartyControlConfigNameRequest (ampID, fresh));  // no DSP device
    EXPECT_EQ (project->XpropagateParentCheck3rdPartyControlConfigCountRequest (dspID), 1);
    EXPECT_EQ (project->XpropagateParentCheck3rdPartyControlConfigCountRequest (999), 0);

    EXPECT_TRUE (project->XpropagateParentSet3rdPartyControlConfigRequest (0x01020304, dspID, 7, fresh));
    EXPECT_EQ (told.joinIntoString (","), "second,first");
    EXPECT_TRUE (project->XpropagateParentRemove3rdPartyControlConfigRequest (-1, dspID, 0));
    // The device notes the ids in decimal: 0x01020304 is 1 * 16777216 + 2 * 65536 + 3 * 256 + 4 =
    // 16909060. The -1 arrives with its sign.
    EXPECT_EQ (dsp.requests.joinIntoString (","), "set 16909060 7 Fresh,remove -1 0");

    told.clear();
    // Adding 100 gives an id that no device in this project has. The sum is an int, hence the cast
    // back.
    EXPECT_FALSE (project->XpropagateParentSet3rdPartyControlConfigRequest (1, (unsigned short) (dspID + 100), 7, fresh));
    EXPECT_FALSE (project->XpropagateParentRemove3rdPartyControlConfigRequest (1, ampID, 7));
    dsp.refuse = true;
    EXPECT_FALSE (project->XpropagateParentSet3rdPartyControlConfigRequest (1, dspID, 7, fresh));
    // Three requests failed for three reasons: no such device, a device of the wrong kind, and a
    // refusal by the device itself. Listeners hear of successful changes only.
    EXPECT_TRUE (told.isEmpty());

    project->XremoveProject3rdPartyConfigListener (&second);
    dsp.refuse = false;
    EXPECT_TRUE (project->XpropagateParentRemove3rdPartyControlConfigRequest (1, dspID, 7));
    EXPECT_EQ (told.joinIntoString (","), "first");
}

TEST (XProjectQueries, TheConfigurationListGoesDeviceByDevice)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    auto& a = XaddScriptedDevice (*project, XScriptedDevice::processor, "A");
    XaddScriptedDevice (*project, XScriptedDevice::plain, "Amp");
    auto& console = XaddScriptedDevice (*project, XScriptedDevice::dspConsole, "Console");
    a.listed.resize (2);
    a.listed[0].name = "a1";
    a.listed[1].name = "a2";
    console.listed.resize (1);
    console.listed[0].name = "c1";

    // The filling call adds behind what the list already holds. The array keeps plain pointers and
    // deletes none of them, so an entry on the stack can be in it.
    XDSP3rdPartyConfigData earlier;
    earlier.name = "kept";
    juce::Array<XDSP3rdPartyConfigData*> list { &earlier };
    project->XfillProject3rdPartyControlConfigList (list);

    juce::StringArray names;
    for (auto* entry : list)
        names.add (entry->name);

    // Entries follow the order of the children and, within a device, its own order; the plain
    // device between the two adds nothing.
    EXPECT_EQ (names.joinIntoString (","), "kept,a1,a2,c1");
}

TEST (XProjectQueries, ModuleLookUpsByDevice)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    auto& pelmor = XaddScriptedDevice (*project, XScriptedDevice::processor, "Pelmor");
    auto& console = XaddScriptedDevice (*project, XScriptedDevice::dspConsole, "Console");
    auto& amp = XaddScriptedDevice (*project, XScriptedDevice::plain, "Amp");
    // Both devices have a module 3 under different names, so an answer from the wrong device would
    // show.
    pelmor.moduleNames[3] = "Gain 1";
    console.moduleNames[3] = "Mixer";

    EXPECT_EQ (project->XgetProjectDeviceModuleName (pelmor.componentID, 3), "Gain 1");
    EXPECT_EQ (project->XgetProjectDeviceModuleName (console.componentID, 3), "Mixer");
    // A module the device does not know and a device the project does not have both give an empty
    // name.
    EXPECT_EQ (project->XgetProjectDeviceModuleName (console.componentID, 4), "");
    EXPECT_EQ (project->XgetProjectDeviceModuleName (999, 3), "");
    EXPECT_EQ (project->XgetProjectDeviceModuleParamName (pelmor.componentID, 3, 9), "P9");

    struct Case { const char* what; unsigned short device; bool answered; };
    const Case cases[] = {
        { "console device", console.componentID, true },
        { "Pelmor processor", pelmor.componentID, false },
        { "device without a design", amp.componentID, false },
        { "no such device", 999, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // These starting values are markers. A call that finds no console device must leave them
        // as they are, so for the plain device maximum stays 1.5 and unit stays "kept"; the
        // console replaces them with 10.0 and "dB".
        double maximum = 1.5, minimum = 0.5;
        int rawMaximum = 15, rawMinimum = 5;
        juce::String unit ("kept");
        project->XgetProjectDeviceModuleParamRange (c.device, 3, 1, maximum, minimum, rawMaximum, rawMinimum, unit);
        EXPECT_EQ (unit, c.answered ? "dB" : "kept");
        EXPECT_EQ (maximum, c.answered ? 10.0 : 1.5);
        EXPECT_EQ (rawMinimum, c.answered ? -100 : 5);
    }
}

TEST (XProjectQueries, MissingPresetsAreAddedOnce)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    // The two devices overlap on 3, which must give one entry, and 200 must give none. Names count
    // from one, so number 199 becomes "Preset 200".
    XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP").definedPresets.addArray ({ 0, 3 });
    XaddScriptedDevice (*project, XScriptedDevice::dspConsole, "Console").definedPresets.addArray ({ 3, 199, 200 });

    project->XregenerateMissingPresetEntry();
    // The second call finds every entry in place and must add nothing.
    project->XregenerateMissingPresetEntry();

    juce::StringArray presets;
    for (auto* child : project->presetContainer->children)
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            presets.add (juce::String ((int) preset->presetID) + "=" + preset->presetName);

    EXPECT_EQ (presets.joinIntoString (","), "0=Preset 1,3=Preset 4,199=Preset 200");
}

TEST (XProjectRoles, ReadingAProjectRebuildsTheProcessorsControlDevices)
{
    XDeviceScope scope;
    auto project = XmakeTestProject();
    auto& processor = XaddScriptedDevice (*project, XScriptedDevice::processor, "DSP");
    auto& amp = XaddScriptedDevice (*project, XScriptedDevice::plain, "Amp");

    // The element lists no devices, and reading it leaves the two placed above in the project, so
    // their references can still be used below.
    auto element = juce::parseXML ("<PROJECT DEF_ID=\"130001\"/>");
    ASSERT_TRUE (project->XloadXML (element.get()));
    EXPECT_EQ (processor.regenerated, 1);
    EXPECT_EQ (amp.regenerated, 0);
}
