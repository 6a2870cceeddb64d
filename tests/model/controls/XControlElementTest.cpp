/*
 * Pins down the XML form of a control: what it writes, what it reads back and what a clone takes
 * over. Text is read through XreadControl or, for attributes alone, through XloadXMLAttribute; the
 * fields are then checked, and some tests write the control again and expect the same text.
 * Bindings end up in parameterIDs and parameterKeys and feed the cached definition and display
 * text, while graph links go into the slot of their type. Several write tests compare whole
 * attribute strings, so order and spacing count as much as values.
 */
#include "XControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The attributes are appended directly behind the DEF_ID value, so a non-empty string has to
    // start with a space.
    juce::String componentWith (const juce::String& attributes, const juce::String& children = {})
    {
        return "<COMPONENT DEF_ID=\"112000\"" + attributes + ">" + children + "</COMPONENT>";
    }

    const juce::String dspControl ("<DSP_CONTROL MN=\"CTLW_TEST\" MID=\"7\" DEVICE_PERM_ID=\"2\" MT=\"0\" C=\"0\" A=\"0\" P=\"1\"></DSP_CONTROL>");
}

//==============================================================================
TEST (XControlElement, FreshControlWritesNothingOfItsOwnAndReadsBackTheDefaults)
{
    XControlScope scope;
    auto control = XmakeControl();

    // The same box as a plain draggable component: nothing of the control's own.
    auto plain = XmakeComponent<XDragableComponent> (nullptr, 112000);
    // The comparison below is on the whole attribute text, so size and paste targets have to be
    // brought in line with the control's; any other difference would then be an attribute the
    // control added.
    plain->compWidth = 60;
    plain->compHeight = 40;
    plain->allowedPasteTargets = control->allowedPasteTargets;
    EXPECT_EQ (XattributesOf (*control), XattributesOf (*plain));
    // 0xD8 has bits 3, 4, 6 and 7 set, and a fresh control must carry all four; further bits are
    // allowed.
    EXPECT_EQ (control->allowedPasteTargets & 0xD8u, 0xD8u);

    const auto text = XelementTextOf (*control);
    EXPECT_EQ (text, "\n<COMPONENT" + XattributesOf (*plain) + ">\n</COMPONENT>");

    bool ok = false;
    auto reread = XreadControl (text, &ok);
    ASSERT_TRUE (ok);
    EXPECT_EQ (reread->controlKind, 1);
    EXPECT_TRUE (reread->showUnit);
    EXPECT_EQ (reread->uiMax, 2147483647);
    // The default minimum is -2147483647, one above the smallest int. The smallest int itself is
    // therefore an ordinary value that gets written, as the next test shows.
    EXPECT_EQ (reread->uiMin, -2147483647);
    EXPECT_EQ (reread->uiStep, 2147483647);
    EXPECT_EQ (reread->actionValue, -1);
    EXPECT_EQ (reread->networkDelay, -1);
    EXPECT_FALSE (reread->toAllDevices);
    EXPECT_TRUE (reread->parameterIDs.isEmpty());
    EXPECT_EQ (XelementTextOf (*reread), text);
}

TEST (XControlElement, AttributesAreWrittenOnlyWhenTheyDifferFromTheirReadingDefault)
{
    XControlScope scope;

    struct Case
    {
        std::function<void (XControlBaseComponent&)> set;
        juce::String expected;   // written after the base attributes
    };

    // The smallest int is spelled as a subtraction because the literal 2147483648 does not fit an
    // int. The device cases show that IDs and types are written in pairs: three IDs with two types
    // give two of each, and one ID without a type gives two empty lists, with both attributes
    // still present.
    const std::vector<Case> cases = {
        { [] (auto& c) { c.uiMin = -2147483647; }, "" },
        { [] (auto& c) { c.uiMin = -2147483647 - 1; }, " MIN=\"-2147483648\"" },
        { [] (auto& c) { c.uiMax = 10; c.uiMin = -5; c.uiStep = 3; }, " MAX=\"10\" MIN=\"-5\" STEP=\"3\"" },
        { [] (auto& c) { c.showUnit = false; }, " SHOW_UNIT=\"FALSE\"" },
        { [] (auto& c) { c.actionValue = 4; c.description = "a<b"; }, " VALUE=\"4\" CTRL_DESC=\"a&lt;b\"" },
        { [] (auto& c) { c.nonControllable = c.onlineDisabled = c.useAux = c.alwaysOnline = true; c.networkDelay = 150; },
          " NON_CONTROLLABLE=\"TRUE\" ONLINE_DISABLE=\"TRUE\" USE_AUX=\"TRUE\" ALWAYS_ONLINE=\"TRUE\" NET_DELAY=\"150\"" },
        { [] (auto& c) { c.controlKind = 2; }, " THIRD_PARTY=\"TRUE\"" },
        { [] (auto& c) { c.controlKind = 3; }, " GENERIC=\"TRUE\"" },
        { [] (auto& c) { c.controlKind = 4; }, " LUA_DRIVER=\"TRUE\"" },
        { [] (auto& c) { c.controlKind = 5; }, " HALVERCOTT=\"TRUE\"" },
        { [] (auto& c) { c.toAllDevices = true; c.allDeviceIDs = { 11, 18446744073709551615ull, 13 }; c.allDSPTypes = { 1, -1 }; },
          " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11 18446744073709551615\" ALL_DSP_TYPE=\"1 -1\"" },
        { [] (auto& c) { c.toAllDevices = true; c.allDeviceIDs = { 11 }; }, " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"\" ALL_DSP_TYPE=\"\"" },
    };

    // Taken from an untouched control, so that each case states just the text its own change adds
    // behind the base attributes.
    const auto base = XattributesOf (*XmakeControl());

    for (size_t i = 0; i < cases.size(); ++i)
    {
        auto control = XmakeControl();
        cases[i].set (*control);
        EXPECT_EQ (XattributesOf (*control), base + cases[i].expected) << "case " << i;
    }
}

TEST (XControlElement, FlagsAndKindAreReadExactly)
{
    XControlScope scope;

    struct Case
    {
        juce::String attributes;
        int kind;
        bool showUnit;
        bool nonControllable;
    };

    // Flags match in upper case only: "false" leaves SHOW_UNIT on and "True" leaves the kind at 1.
    // Either spelling of the third-party attribute is enough for kind 2, even if the other says
    // FALSE. Where two kinds are claimed at once, the lower number wins: GENERIC with LUA_DRIVER
    // gives 3, LUA_DRIVER with HALVERCOTT gives 4.
    const std::vector<Case> cases = {
        { " SHOW_UNIT=\"false\"", 1, true, false },
        { " SHOW_UNIT=\"FALSE\"", 1, false, false },
        { " NON_CONTROLLABLE=\"true\"", 1, true, false },
        { " NON_CONTROLLABLE=\"TRUE\"", 1, true, true },
        { " THIRD_PARTY=\"FALSE\" 3RD_PARTY=\"TRUE\"", 2, true, false },
        { " GENERIC=\"TRUE\" LUA_DRIVER=\"TRUE\"", 3, true, false },
        { " LUA_DRIVER=\"TRUE\" HALVERCOTT=\"TRUE\"", 4, true, false },
        { " HALVERCOTT=\"TRUE\"", 5, true, false },
        { " GENERIC=\"True\"", 1, true, false },
    };

    for (const auto& c : cases)
    {
        auto control = XmakeControl();
        auto element = XelementWith (c.attributes);
        // A value that is not recognised is no error: the call still returns true and the field
        // keeps its default.
        EXPECT_TRUE (control->XloadXMLAttribute (element.get()));
        EXPECT_EQ (control->controlKind, c.kind) << c.attributes;
        EXPECT_EQ (control->showUnit, c.showUnit) << c.attributes;
        EXPECT_EQ (control->nonControllable, c.nonControllable) << c.attributes;
    }
}

TEST (XControlElement, DeviceListsPairUpToTheShorterList)
{
    XControlScope scope;

    struct Case
    {
        juce::String attributes;
        std::vector<juce::uint64> devices;
        std::vector<int> types;
    };

    // Tabs, line feeds and runs of spaces all separate entries without producing empty ones.
    // Surplus entries of the longer list are dropped, so 11 12 13 with two types keeps 11 and 12.
    // An ID of -1 wraps to the largest 64-bit number, and a type that is not a number reads as 0.
    // With the flag in lower case the lists are not read at all.
    const std::vector<Case> cases = {
        { " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11 12 13\" ALL_DSP_TYPE=\"4 4\"", { 11, 12 }, { 4, 4 } },
        { " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11&#9;12&#10;13\" ALL_DSP_TYPE=\" 1  0 1 \"", { 11, 12, 13 }, { 1, 0, 1 } },
        { " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"11 12\" ALL_DSP_TYPE=\"\"", {}, {} },
        { " TO_ALL_DEVICES=\"true\" ALL_DEVICE_ID=\"11 12\" ALL_DSP_TYPE=\"1 1\"", {}, {} },
        { " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"-1\" ALL_DSP_TYPE=\"x\"", { 18446744073709551615ull }, { 0 } },
    };

    for (const auto& c : cases)
    {
        auto control = XmakeControl();
        auto element = XelementWith (c.attributes);
        control->XloadXMLAttribute (element.get());
        EXPECT_EQ (std::vector<juce::uint64> (control->allDeviceIDs.begin(), control->allDeviceIDs.end()), c.devices) << c.attributes;
        EXPECT_EQ (std::vector<int> (control->allDSPTypes.begin(), control->allDSPTypes.end()), c.types) << c.attributes;
    }
}

//==============================================================================
TEST (XControlElement, ToAllDevicesWritesOneBindingThatExpandsAgainOnReading)
{
    XControlScope scope;
    bool ok = false;
    // One binding is given for device 2 together with three listed devices. Reading turns it into
    // three bindings, one for each listed ID in list order, so the second belongs to device 22 and
    // none keeps device 2.
    auto control = XreadControl (componentWith (" TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"21 22 23\" ALL_DSP_TYPE=\"1 1 0\"", dspControl), &ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (control->parameterIDs.size(), 3);
    EXPECT_EQ (control->parameterIDs[1]->XgetDevicePhysicalID(), 22u);

    const auto text = XelementTextOf (*control);
    // Equal first and last positions mean that the tag does not occur twice; that it does occur is
    // shown by the three bindings read back below.
    EXPECT_EQ (text.indexOf ("<DSP_CONTROL"), text.lastIndexOf ("<DSP_CONTROL"));

    auto reread = XreadControl (text, &ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (reread->parameterIDs.size(), 3);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (reread->parameterIDs[i]->XgetDevicePhysicalID(), (juce::uint64) (21 + i));

    EXPECT_EQ (XelementTextOf (*reread), text);
}

TEST (XControlElement, ToAllDevicesWithoutDevicesKeepsEachBindingAsRead)
{
    XControlScope scope;
    bool ok = false;
    // With no device list there is nothing to expand over, so both elements stay. They are
    // identical and yield the same key, which is why parameterKeys holds one entry for two
    // bindings.
    auto control = XreadControl (componentWith (" TO_ALL_DEVICES=\"TRUE\"", dspControl + dspControl), &ok);
    ASSERT_TRUE (ok);
    EXPECT_EQ (control->parameterIDs.size(), 2);
    EXPECT_EQ (control->parameterKeys.size(), 1);
}

TEST (XControlElement, BindingFamiliesAreReadInFamilyOrderAndTheFirstFeedsTheCache)
{
    XControlScope scope;
    bool ok = false;
    // The third-party element comes first in the text but second in parameterIDs, because the
    // families are read one after another and not in document order. The display text "Low" is a
    // value name of parameter 3, so the cache was fed by the DSP binding in place 0.
    auto control = XreadControl (componentWith ("",
        "<third_party_control IP=\"10.0.0.1\" PORT=\"5000\"></third_party_control>"
        "<DSP_CONTROL MN=\"CTLW_TEST\" MID=\"7\" MT=\"0\" C=\"0\" A=\"0\" P=\"3\"></DSP_CONTROL>"), &ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (control->parameterIDs.size(), 2);
    EXPECT_NE (dynamic_cast<XDSPKavrelParameterID*> (control->parameterIDs[0]), nullptr);
    EXPECT_NE (dynamic_cast<XDSP3rdPartyParameterID*> (control->parameterIDs[1]), nullptr);
    ASSERT_NE (control->parameterDefinition, nullptr);
    EXPECT_EQ (control->displayString, "Low");
}

TEST (XControlElement, GenericBindingWithoutDescriptionTakesTheControlDescription)
{
    XControlScope scope;
    bool ok = false;
    auto control = XreadControl (componentWith (" GENERIC=\"TRUE\" CTRL_DESC=\"Volume\"", "<GENERIC_CONTROL IP=\"10.0.0.2\"></GENERIC_CONTROL>"), &ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (control->parameterIDs.size(), 1);
    EXPECT_EQ (control->parameterIDs[0]->XgetParameterDescriptionName(), "Volume");
    // The cache is the very binding held in parameterIDs and not a copy, so it is valid only as
    // long as that binding stays in the list.
    EXPECT_EQ (control->genericParameterCache, control->parameterIDs[0]);
}

TEST (XControlElement, GraphLinksTakeTheirSlotAndASecondOfATypeIsDropped)
{
    XControlScope scope;
    XLogCapture log;
    bool ok = false;
    auto control = XreadControl (componentWith ("",
        "<GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"4\"></GRAPH_CONTROL>"
        "<GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"9\"></GRAPH_CONTROL>"
        "<GRAPH_CONTROL GRAPH_TYPE=\"1\"></GRAPH_CONTROL>"), &ok);
    ASSERT_TRUE (ok);
    // The graph type is the slot number. The first link of type 3 keeps its module 4, and the
    // later one with module 9 is logged and dropped without failing the read. Slot 1 being filled
    // shows that reading went on after the duplicate.
    ASSERT_NE (control->graphIDs[3], nullptr);
    EXPECT_EQ (control->graphIDs[3]->moduleID, 4);
    EXPECT_NE (control->graphIDs[1], nullptr);
    EXPECT_TRUE (log.contains ("XControlBaseComponent->XloadXML: Duplicate graph type definition ID:3"));

    // Written slot by slot.
    const auto text = XelementTextOf (*control);
    EXPECT_LT (text.indexOf ("GRAPH_TYPE=\"1\""), text.indexOf ("GRAPH_TYPE=\"3\""));
}

TEST (XControlElement, OlderBindingAndGraphFormsLoad)
{
    XControlScope scope;
    bool ok = false;
    // Here the binding and the graph link are attributes of the component itself and not child
    // elements. Graph type 100 is no slot of its own but fills slots 0, 5 and 6.
    auto control = XreadControl (componentWith (" MOD_DEF_NAME=\"CTLW_TEST\" MOD_ID=\"7\" MOD_TYPE=\"0\" CHNL_ID=\"0\" AUX_ID=\"0\" PARAM_ID=\"2\""
                                                " GRAPH_TYPE=\"100\" DEVICE_PERM_ID=\"70000\""), &ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (control->parameterIDs.size(), 1);
    EXPECT_EQ (control->parameterIDs[0]->XgetDSPParamID(), 2);
    // A binding from this form has to be entered in the key set too, just like one from a child
    // element.
    EXPECT_TRUE (control->parameterKeys.contains (control->parameterIDs[0]->XgenerateParamKey()));
    ASSERT_NE (control->parameterDefinition, nullptr);

    for (int slot : { 0, 5, 6 })
    {
        ASSERT_NE (control->graphIDs[(size_t) slot], nullptr) << slot;
        EXPECT_EQ (control->graphIDs[(size_t) slot]->graphType, slot);
        EXPECT_EQ (control->graphIDs[(size_t) slot]->moduleDefinitionName, "CTLW_TEST");
        // The module ID has 16 bits, so 70000 is stored as 70000 - 65536 = 4464.
        EXPECT_EQ (control->graphIDs[(size_t) slot]->moduleID, (juce::uint16) 70000);
    }

    auto single = XreadControl (componentWith (" GRAPH_TYPE=\"2\" MOD_DEF_NAME=\"CTLW_TEST\" DEVICE_PERM_ID=\"5\""), &ok);
    ASSERT_TRUE (ok);
    ASSERT_NE (single->graphIDs[2], nullptr);
    EXPECT_EQ (single->graphIDs[2]->moduleID, 5);
}

TEST (XControlElement, ReadFailuresLogTheirTextAndEndTheRead)
{
    XControlScope scope;

    struct Case
    {
        juce::String text;
        juce::String log;
        bool result;
    };

    // Type 100 claims slot 5 as well, so a child link of type 5 collides with it and the read
    // fails. A plain type 4 given twice is only logged, and the read still succeeds.
    const std::vector<Case> cases = {
        { componentWith (" GRAPH_TYPE=\"100\"", "<GRAPH_CONTROL GRAPH_TYPE=\"5\"></GRAPH_CONTROL>"),
          "XControlBaseComponent->XloadXML: Error loading QevConsole LoudSpeaker Graph ID: Duplicate ID", false },
        { componentWith (" GRAPH_TYPE=\"4\"", "<GRAPH_CONTROL GRAPH_TYPE=\"4\"></GRAPH_CONTROL>"),
          "XControlBaseComponent->XloadXML: Duplicate QevConsole graph type definition ID:4", true },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        // Starts as the opposite of the expected result, so a read that never sets it fails the
        // test.
        bool ok = ! c.result;
        XreadControl (c.text, &ok);
        EXPECT_EQ (ok, c.result) << c.text;
        EXPECT_TRUE (log.contains (c.log)) << c.text;
    }
}

TEST (XControlElement, DefinitionBlockWalksTheEffectiveRange)
{
    XControlScope scope;

    struct Case
    {
        int uiMax;
        int uiStep;
        juce::String expected;
    };

    // The value 2147483647 means that the control sets no limit or step of its own and the
    // parameter's applies. A limit of 2 ends the names at "Mid". A step of 2 visits 0 and 2 and
    // leaves out 3, since the next value would be 4, yet D_MAX still says 3.
    const std::vector<Case> cases = {
        { 2147483647, 2147483647, " D_MAX=\"3\" D_MIN=\"0\" D_STEP=\"1\" UNIT=\"\" PRECISION=\"0\" MAP_STR=\"TRUE\""
                                  " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\"" },
        { 2, 2147483647, " D_MAX=\"2\" D_MIN=\"0\" D_STEP=\"1\" UNIT=\"\" PRECISION=\"0\" MAP_STR=\"TRUE\""
                         " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\"" },
        { 2147483647, 2, " D_MAX=\"3\" D_MIN=\"0\" D_STEP=\"2\" UNIT=\"\" PRECISION=\"0\" MAP_STR=\"TRUE\""
                         " STR_0=\"Off\" STR_2=\"Mid\"" },
    };

    for (const auto& c : cases)
    {
        auto control = XmakeBoundControl (3);
        control->uiMax = c.uiMax;
        control->uiStep = c.uiStep;
        // The same control is written with and without the block, so the difference between the
        // two texts is the block alone and it must come last.
        XRecordingOutputStream withDefinition, without;
        ASSERT_TRUE (control->XupdateXMLAttribute (&withDefinition, true, false));
        ASSERT_TRUE (control->XupdateXMLAttribute (&without, false, false));
        EXPECT_EQ (withDefinition.text(), without.text() + c.expected);
    }
}

TEST (XControlElement, DefinitionBlockOverAZeroStepStopsAtItsBound)
{
    XControlScope scope;
    // Adding a step of zero would never get past the minimum, so the walk needs a bound to end.
    // The last name stands 65535 above the first: -2147483647 + 65535 = -2147418112, and the value
    // after it must be absent.
    auto control = XmakeBoundControl (6);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (control->XupdateXMLAttribute (&out, true, false));
    const auto text = out.toString();
    EXPECT_TRUE (text.contains (" STR_-2147483647=\""));
    EXPECT_TRUE (text.contains (" STR_-2147418112=\""));
    EXPECT_FALSE (text.contains (" STR_-2147418111=\""));
}

TEST (XControlElement, EveryFailedWriteStopsTheWriter)
{
    XControlScope scope;
    auto control = XmakeBoundControl (3);
    // The limit, the description and the graph link give the writer more to put out, and with it
    // more places at which a write can fail.
    control->uiMax = 2;
    control->description = "d";
    control->graphIDs[2] = std::make_unique<XControlGraphID>();
    control->graphIDs[2]->graphType = 2;

    // The lambda repeats the complete write on whatever stream it is handed and passes on the
    // result, which is what the helper judges.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return control->XupdateXML (&out, true, true, false); });
}

//==============================================================================
TEST (XControlElement, CloneCopiesTheClonedFieldsAndDeepCopiesBindings)
{
    XControlScope scope;
    auto source = XmakeBoundControl (2);
    source->XaddDSPParameter (XmakeKavrelBinding (1, 3));
    source->uiStep = 10;
    source->description = "desc";
    source->toAllDevices = true;
    source->allDeviceIDs = { 5 };
    source->allDSPTypes = { 1 };
    source->graphIDs[4] = std::make_unique<XControlGraphID>();
    source->graphIDs[4]->moduleID = 12;
    // Set to values other than those the target must end with: the clone has mode 1 and is ready,
    // so the source's online state is not carried over.
    source->valuePathMode = 0;
    source->onlineReady = false;

    auto target = XmakeControl();
    source->XobjectClone (target.get(), true);

    EXPECT_EQ (target->uiStep, 10);
    EXPECT_EQ (target->description, "desc");
    EXPECT_EQ (target->allDeviceIDs, source->allDeviceIDs);
    EXPECT_EQ (target->valuePathMode, 1);
    EXPECT_TRUE (target->onlineReady);
    ASSERT_EQ (target->parameterIDs.size(), 2);
    // Bindings and graph links must be objects of the clone's own, since a shared one would be
    // changed or freed from two sides. The parameter definition, by contrast, is the same object
    // in both controls.
    EXPECT_NE (target->parameterIDs[0], source->parameterIDs[0]);
    EXPECT_EQ (target->parameterIDs[1]->XgetDeviceProjectPermID(), 3);
    EXPECT_EQ (target->parameterKeys.size(), 2);
    EXPECT_EQ (target->parameterDefinition, source->parameterDefinition);
    ASSERT_NE (target->graphIDs[4], nullptr);
    EXPECT_NE (target->graphIDs[4].get(), source->graphIDs[4].get());
    EXPECT_EQ (target->graphIDs[4]->moduleID, 12);
}

TEST (XControlElement, CloneRefusesWrongTargetsAndKinds)
{
    XControlScope scope;

    {
        // Each half has its own log capture in its own block, so a message from one cannot satisfy
        // the other.
        XLogCapture log;
        auto source = XmakeBoundControl (1);
        auto target = XmakeComponent<XDragableComponent>();
        source->XobjectClone (target.get(), true);
        EXPECT_TRUE (log.contains ("XControlBaseComponent::XobjectClone: Invalid object type!"));
    }

    {
        XLogCapture log;
        auto source = XmakeBoundControl (1);
        // Kind 9 lies outside the kinds 1 to 5 that the element can name. The graph link is there
        // to show that the refusal leaves the target without bindings and without graph links.
        source->controlKind = 9;
        source->graphIDs[1] = std::make_unique<XControlGraphID>();
        auto target = XmakeControl();
        source->XobjectClone (target.get(), true);
        EXPECT_TRUE (log.contains ("XControlBaseComponent::XobjectClone: Invalid Control Type"));
        EXPECT_TRUE (target->parameterIDs.isEmpty());
        EXPECT_EQ (target->graphIDs[1], nullptr);
    }
}
