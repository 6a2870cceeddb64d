/*
 * Covers the property sheet of a control in both directions. XloadPropertyAttributes fills a list
 * of rows, whose presence, read-only state and value depend on the control's kind, the super-user
 * setting, the lock and the editing flag. XupdatePropertyAttributes takes an edit for one row,
 * writes it to the control or its binding and returns whether it was accepted; some refusals also
 * open a warning box, which a scripted prompt records. A row list shows the control as it was when
 * loaded, so the tests load a new one after a change.
 */
#include "XControlTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

namespace
{
    /** Switches super-user mode for one test. */
    struct XScopedSuperUser
    {
        // The old value is saved before the body overwrites it. The setting is shared by the whole
        // process, so the destructor puts it back even when a failed ASSERT leaves the test early.
        explicit XScopedSuperUser (bool on) : previous (XSystemSetting::XgetSettings().superUser)
        {
            XSystemSetting::XgetSettings().superUser = on;
        }

        ~XScopedSuperUser()    { XSystemSetting::XgetSettings().superUser = previous; }

        bool previous;
    };

    struct ControlPropertyRowsRows
    {
        explicit ControlPropertyRowsRows (XControlBaseComponent& control, bool editing = true, bool dragAndDrop = true)
        {
            // An EXPECT, because the fatal ASSERT macros cannot be used in a constructor.
            EXPECT_TRUE (control.XloadPropertyAttributes (list, editing, dragAndDrop));
        }

        bool has (KavrelPropertyID id) const          { return list.entries[id].present; }
        bool readOnly (KavrelPropertyID id) const     { return list.entries[id].readOnly; }
        const juce::var& value (KavrelPropertyID id) const { return list.entries[id].value; }

        XPropertyDataList list;
    };

    // Kind 4 gets the first binding of a Lua driver control and any other number that of a generic
    // one; the tests pass 3 and 4.
    std::unique_ptr<XControlBaseComponent> genericControl (XBaseObject* owner, int kind)
    {
        auto control = XmakeControl (owner);

        if (kind == 4)
            control->XcreateInitialLuaDriverControlParameter();
        else
            control->XcreateInitialGenericControlParameter();

        return control;
    }
}

//==============================================================================
TEST (XControlPropertyRows, RowsPerKindWithSuperUserOnAndOff)
{
    XControlScope scope;
    XTestProject project;
    // Gives the project the device with ID 2 to which the bindings refer, so that they can be
    // resolved to a name.
    XaddBindingDevice (project, 2, "Dsp");

    struct Case
    {
        juce::String name;
        std::function<std::unique_ptr<XControlBaseComponent>()> make;
        bool superUser;
        std::vector<KavrelPropertyID> shown;
        std::vector<KavrelPropertyID> hidden;
        std::vector<KavrelPropertyID> readOnly;
        std::vector<KavrelPropertyID> editable;
    };

    auto maker = [&] { return XmakeBoundControl (1, &project); };
    auto thirdParty = [&] {
        auto control = XmakeControl (&project);
        control->controlKind = 2;
        // The binding goes straight into the control's list, which owns it from then on. The cache
        // has to be updated by hand afterwards, as adding to the list does not do so.
        auto* binding = new XDSP3rdPartyParameterID();
        binding->transport = 1;
        control->parameterIDs.add (binding);
        control->XupdateDSPParameterCache();
        return control;
    };
    auto generic = [&] { return genericControl (&project, 3); };
    auto lua = [&] { return genericControl (&project, 4); };
    auto halvercott = [&] { auto control = XmakeControl (&project); control->controlKind = 5; return control; };

    // Super-user mode brings a generic control's network rows into view and unlocks its decimals,
    // unit and description, but the device name stays read-only. For a Halvercott control the
    // non-controllable row stays hidden even then.
    const std::vector<Case> cases = {
        { "maker", maker, false, { KPROP_MODULE_TYPE_NUM, KPROP_PARAMETER_ID, KPROP_CONTROL_LIST }, { KPROP_NON_CONTROLLABLE },
          { KPROP_MODULE_TYPE_NUM, KPROP_PARAMETER_ID }, { KPROP_CONTROL_LIST } },
        { "maker super", maker, true, { KPROP_NON_CONTROLLABLE }, {}, {}, { KPROP_NON_CONTROLLABLE } },
        { "3rd party", thirdParty, false, { KPROP_NUM_OF_DECIMAL, KPROP_DISPLAY_UNIT, KPROP_3RD_PARTY_DESCRIPTION, KPROP_DEVICE_IP,
          KPROP_PORT, KPROP_PROTOCOL, KPROP_PERIODIC_READ }, { KPROP_KEEP_CONNECTED }, {}, { KPROP_PORT } },
        { "generic", generic, false, { KPROP_NUM_OF_DECIMAL, KPROP_DISPLAY_UNIT, KPROP_DEVICE_NAME, KPROP_CONTROL_DESCRIPTION },
          { KPROP_DEVICE_IP, KPROP_PERIODIC_READ, KPROP_NETWORK_DELAY_MS, KPROP_NON_CONTROLLABLE },
          { KPROP_NUM_OF_DECIMAL, KPROP_DISPLAY_UNIT, KPROP_CONTROL_DESCRIPTION, KPROP_DEVICE_NAME }, {} },
        { "generic super", generic, true, { KPROP_DEVICE_IP, KPROP_PERIODIC_READ, KPROP_NETWORK_DELAY_MS, KPROP_NON_CONTROLLABLE }, {},
          { KPROP_DEVICE_NAME }, { KPROP_NUM_OF_DECIMAL, KPROP_DISPLAY_UNIT, KPROP_CONTROL_DESCRIPTION } },
        { "lua", lua, false, { KPROP_NUM_OF_DECIMAL, KPROP_DISPLAY_UNIT, KPROP_CONTROL_DESCRIPTION, KPROP_NON_CONTROLLABLE,
          KPROP_LUA_UI_OBJECT_NAME, KPROP_DEVICE_NAME }, { KPROP_CONTROL_LIST }, { KPROP_DEVICE_NAME }, { KPROP_LUA_UI_OBJECT_NAME } },
        { "halvercott", halvercott, true, { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE, KPROP_SHOW_VALUE_UNIT },
          { KPROP_NUM_OF_DECIMAL, KPROP_CONTROL_LIST, KPROP_NON_CONTROLLABLE, KPROP_DEVICE_NAME }, {}, {} },
    };

    for (const auto& c : cases)
    {
        // Has to be in force before the rows are loaded, since the setting is looked at during
        // loading, and it lasts until the end of this pass.
        XScopedSuperUser superUser (c.superUser);
        auto control = c.make();
        ControlPropertyRowsRows rows (*control);

        for (auto id : c.shown)
            EXPECT_TRUE (rows.has (id)) << c.name << " row " << (int) id;

        for (auto id : c.hidden)
            EXPECT_FALSE (rows.has (id)) << c.name << " row " << (int) id;

        for (auto id : c.readOnly)
            EXPECT_TRUE (rows.readOnly (id)) << c.name << " row " << (int) id;

        for (auto id : c.editable)
            EXPECT_FALSE (rows.readOnly (id)) << c.name << " row " << (int) id;
    }
}

TEST (XControlPropertyRows, SuperUserRowsIgnoreTheLockAndOtherRowsHonourIt)
{
    XControlScope scope;
    XTestProject project;
    XScopedSuperUser superUser (true);
    auto control = genericControl (&project, 3);
    control->nonEditable = true;

    ControlPropertyRowsRows rows (*control);
    // In super-user mode the number of decimals and the description stay editable on a locked
    // control, while the device address follows the lock.
    EXPECT_FALSE (rows.readOnly (KPROP_NUM_OF_DECIMAL));
    EXPECT_FALSE (rows.readOnly (KPROP_CONTROL_DESCRIPTION));
    EXPECT_TRUE (rows.readOnly (KPROP_DEVICE_IP));
    EXPECT_FALSE (rows.readOnly (KPROP_UI_MAX_VALUE));   // the sheet rule does not look at the lock

    // Loading with editing switched off does make the range rows read-only, although the lock did
    // not.
    ControlPropertyRowsRows viewing (*control, false, true);
    EXPECT_TRUE (viewing.readOnly (KPROP_UI_MAX_VALUE));
}

TEST (XControlPropertyRows, ControlListNamesEveryBindingAndRemovesDownToOne)
{
    XControlScope scope;
    XTestProject project;
    XaddBindingDevice (project, 2, "Dsp");
    auto control = XmakeBoundControl (1, &project);
    // Channel and aux are given counting from 0 and shown counting from 1, so the last two
    // arguments 1 and 2 appear as "Ch 2 Aux 3".
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 0, 0, 1, 2));
    control->XaddDSPParameter (XmakeKavrelBinding (3, 2, 0, 0, 3, 0));

    ControlPropertyRowsRows rows (*control);
    const auto* entries = rows.value (KPROP_CONTROL_LIST).getArray();
    ASSERT_NE (entries, nullptr);
    ASSERT_EQ (entries->size(), 3);
    EXPECT_EQ ((*entries)[1].toString(), "Dsp\n  Module7 (7): Ch 2 Aux 3");

    // The same index serves for each call because the later bindings move up after a removal. Two
    // removals at 0 leave the third binding, and the next call is refused because one has to
    // remain.
    juce::var index (0);
    EXPECT_TRUE (control->XupdatePropertyAttributes (KPROP_CONTROL_LIST, index));
    EXPECT_EQ (control->parameterIDs.size(), 2);
    EXPECT_TRUE (control->XupdatePropertyAttributes (KPROP_CONTROL_LIST, index));
    EXPECT_FALSE (control->XupdatePropertyAttributes (KPROP_CONTROL_LIST, index));
    EXPECT_EQ (control->parameterIDs.size(), 1);
    EXPECT_EQ (control->displayString, "Low");   // the remaining binding feeds the cache
}

TEST (XControlPropertyRows, RefusedEditsWarnWithTheirRowAndChangeNothing)
{
    XControlScope scope;

    struct Case
    {
        KavrelPropertyID id;
        juce::var value;
        int warning;
    };

    // An address part may not exceed 255, and a port must lie between 1 and 65535. The limits
    // start at -1 and 9, so a maximum of -1 or a minimum of 9 would make both equal; that is
    // already refused, not just crossed limits.
    const std::vector<Case> cases = {
        { KPROP_DEVICE_IP, "300.1.1.1", 53 },
        { KPROP_PORT, 0, 143 },
        { KPROP_PORT, 70000, 143 },
        { KPROP_UI_MAX_VALUE, "-1", 145 },
        { KPROP_UI_MIN_VALUE, "9", 146 },
    };

    for (const auto& c : cases)
    {
        XScriptedPrompt prompt;
        auto control = XmakeControl();
        control->controlKind = 2;
        control->uiMin = -1;
        control->uiMax = 9;
        auto* binding = new XDSP3rdPartyParameterID();
        binding->ipAddress = "10.0.0.1";
        binding->port = 80;
        control->parameterIDs.add (binding);
        control->XupdateDSPParameterCache();

        // The call gets a copy, so whatever it does to its argument leaves the table untouched.
        auto value = c.value;
        EXPECT_FALSE (control->XupdatePropertyAttributes (c.id, value)) << (int) c.id;
        // Fatal on failure, because the next line reads the first box and would run past an empty
        // list.
        ASSERT_EQ (prompt.boxes.size(), 1u) << (int) c.id;
        EXPECT_EQ (prompt.boxes[0].messageRow, c.warning);
        EXPECT_EQ (binding->ipAddress, "10.0.0.1");
        EXPECT_EQ (binding->port, 80);
        EXPECT_EQ (control->uiMax, 9);
        EXPECT_EQ (control->uiMin, -1);
    }

    // Removing from a third-party control is refused with row 63.
    XScriptedPrompt prompt;
    // Two bindings, so the refusal cannot come from the rule that the last one has to stay.
    auto control = XmakeControl();
    control->controlKind = 2;
    control->parameterIDs.add (new XDSP3rdPartyParameterID());
    control->parameterIDs.add (new XDSP3rdPartyParameterID());
    juce::var index (1);
    EXPECT_FALSE (control->XupdatePropertyAttributes (KPROP_CONTROL_LIST, index));
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_EQ (prompt.boxes[0].messageRow, 63);
}

TEST (XControlPropertyRows, AcceptedEditsChangeTheControlOrItsBinding)
{
    XControlScope scope;
    XScriptedPrompt prompt;
    auto control = XmakeControl();
    control->controlKind = 2;
    auto* binding = new XDSP3rdPartyParameterID();
    binding->port = 80;
    control->parameterIDs.add (binding);
    control->XupdateDSPParameterCache();

    struct Case
    {
        KavrelPropertyID id;
        juce::var value;
        bool result;
    };

    // The edits run in order on one control, so the port of 80 has to be tried before 8080
    // replaces it. Choice rows count from 1: protocol 2 stores transport 1, and decimals 3 stores
    // two places.
    const std::vector<Case> cases = {
        { KPROP_PORT, 80, false },             // the current port changes nothing
        { KPROP_PORT, 8080, true },
        { KPROP_DEVICE_IP, "192.168.1.2", true },
        { KPROP_PROTOCOL, 2, true },
        { KPROP_NUM_OF_DECIMAL, 1, true },     // "None" is 0 decimals, already set: still modified
        { KPROP_NUM_OF_DECIMAL, 7, false },
        { KPROP_NUM_OF_DECIMAL, 3, true },
        { KPROP_UI_STEP_SIZE, "0", true },
        { KPROP_UI_STEP_SIZE, "abc", false },
        { KPROP_SHOW_VALUE_UNIT, false, true },
        { KPROP_DISPLAY_UNIT, "Hz", true },
    };

    for (const auto& c : cases)
    {
        auto value = c.value;
        EXPECT_EQ (control->XupdatePropertyAttributes (c.id, value), c.result) << (int) c.id << " " << c.value.toString();
    }

    // The edits above that returned false were turned down silently; none of them may open a box.
    EXPECT_TRUE (prompt.boxes.empty());
    EXPECT_EQ (binding->port, 8080);
    EXPECT_EQ (binding->ipAddress, "192.168.1.2");
    EXPECT_EQ (binding->transport, 1);
    EXPECT_EQ (binding->dspDecimals, 2);
    // Zero is a valid step and was stored; the text "abc" that followed did not overwrite it.
    EXPECT_EQ (control->uiStep, 0);
    EXPECT_FALSE (control->showUnit);
    EXPECT_EQ (binding->dspUnit, "Hz");
    EXPECT_TRUE (control->modified);
}

TEST (XControlPropertyRows, LuaObjectNameComesFromTheFirstTextKey)
{
    XControlScope scope;
    auto control = genericControl (nullptr, 4);
    ControlPropertyRowsRows rows (*control);
    EXPECT_EQ (rows.value (KPROP_LUA_UI_OBJECT_NAME).toString(), "Default");

    juce::var name ("Fader1");
    EXPECT_TRUE (control->XupdatePropertyAttributes (KPROP_LUA_UI_OBJECT_NAME, name));
    ControlPropertyRowsRows renamed (*control);
    EXPECT_EQ (renamed.value (KPROP_LUA_UI_OBJECT_NAME).toString(), "Fader1");

    // Without any key there is no text to take the name from, and the row falls back to a fixed
    // one instead of staying empty.
    control->genericParameterCache->keyAttributes.XclearData();
    ControlPropertyRowsRows unnamed (*control);
    EXPECT_EQ (unnamed.value (KPROP_LUA_UI_OBJECT_NAME).toString(), "Unknown object name");
}

TEST (XControlPropertyRows, RangeRowsShowTheEffectiveValues)
{
    XControlScope scope;
    auto control = XmakeBoundControl (2);   // 0 .. 100, step 5
    control->uiMax = 80;
    // Finer than the parameter's own step of 5, so the row below has to show 5. The maximum of 80
    // lies within 0 to 100 and is kept, and the unset minimum shows as 0.
    control->uiStep = 3;

    ControlPropertyRowsRows rows (*control);
    EXPECT_EQ (rows.value (KPROP_UI_MAX_VALUE).toString(), control->XgetDSPDisplayStirngFromDisplayRawValue (80));
    EXPECT_EQ (rows.value (KPROP_UI_MIN_VALUE).toString(), control->XgetDSPDisplayStirngFromDisplayRawValue (0));
    EXPECT_EQ (rows.value (KPROP_UI_STEP_SIZE).toString(), control->XgetDSPDisplayStirngFromDisplayRawValue (5));
}

TEST (XControlPropertyRows, TheStepRowIsANumberWhereTheValuesHaveNames)
{
    XControlScope scope;

    // The limits read as the values they are; the step is a difference.
    const struct { int parameter; const char* maximum; const char* minimum; const char* step; } cases[] =
    {
        { 3, "High",  "Off",     "1" },      // named values, as a mute's "Unmuted" and "Muted"
        { 2, "100",   "0",       "5" },
        { 1, "10.0dB", "-100.0dB", "0.1dB" },
    };

    for (const auto& c : cases)
    {
        auto control = XmakeBoundControl (c.parameter);
        ControlPropertyRowsRows rows (*control);
        EXPECT_EQ (rows.value (KPROP_UI_MAX_VALUE).toString(), c.maximum) << c.parameter;
        EXPECT_EQ (rows.value (KPROP_UI_MIN_VALUE).toString(), c.minimum) << c.parameter;
        EXPECT_EQ (rows.value (KPROP_UI_STEP_SIZE).toString(), c.step) << c.parameter;
    }
}
