/*
 * Takes control bindings through adding, removing, expansion over many devices and readdressing at
 * compile time, then checks the tooltips, descriptions and logs built from them. Each test opens
 * an XControlScope before it builds a control, then alters parameterIDs through the control's
 * methods or by inserting into the array directly. The binding at index 0 is the primary one: the
 * definition cache and the shown text follow it, so the order of adding matters. parameterKeys
 * goes along with parameterIDs but holds distinct keys, so the two lists can differ in length.
 */
#include "XControlTestSupport.h"

#include <base/parameters/XDSPHalvercottParameterID.h>

#include <gtest/gtest.h>

//==============================================================================
TEST (XControlBinding, OnlyMakerAndHalvercottControlsTakeBindings)
{
    XControlScope scope;

    for (int kind : { 2, 3, 4 })
    {
        auto control = XmakeControl();
        control->controlKind = kind;
        std::unique_ptr<XDSPKavrelParameterID> id (XmakeKavrelBinding (1));
        EXPECT_FALSE (control->XaddDSPParameter (id.get())) << kind;
        EXPECT_TRUE (control->parameterIDs.isEmpty());
        EXPECT_TRUE (control->parameterKeys.isEmpty());
    }
}

TEST (XControlBinding, AddingASecondBindingResetsToTheDefaultOfTheFirst)
{
    XControlScope scope;
    auto control = XmakeBoundControl (3);   // default 1, "Low"
    control->XupdateNetworkDSPValue (2);
    EXPECT_EQ (control->displayString, "Mid");

    // Raw value 2 ("Mid") falls back to 1 ("Low"), the default of the binding at index 0. The
    // newcomer, parameter 1, adds its key but does not supply the value, which is why the size is
    // 2 and the text still comes from parameter 3.
    ASSERT_TRUE (control->XaddDSPParameter (XmakeKavrelBinding (1)));
    EXPECT_EQ (control->displayRawValue, 1);
    EXPECT_EQ (control->displayString, "Low");
    EXPECT_EQ (control->parameterKeys.size(), 2);
}

TEST (XControlBinding, RemovingKeepsASharedKeyAndRefreshesTheCacheOfANewPrimary)
{
    XControlScope scope;
    auto control = XmakeBoundControl (3);
    control->XaddDSPParameter (XmakeKavrelBinding (3, 5));   // same key, other device
    control->XaddDSPParameter (XmakeKavrelBinding (1));
    ASSERT_EQ (control->parameterKeys.size(), 2);

    auto* first = control->parameterIDs[0];
    const int sharedKey = first->XgenerateParamKey();
    ASSERT_TRUE (control->XremoveDSPParameter (first));
    EXPECT_EQ (control->parameterIDs.size(), 2);
    // A key may leave only with its last user. The binding for device 5 still carries sharedKey,
    // so dropping it now would leave a live binding without a key.
    EXPECT_TRUE (control->parameterKeys.contains (sharedKey));

    // The new primary is the gain: its definition feeds the cache.
    ASSERT_TRUE (control->XremoveDSPParameter (control->parameterIDs[0]));
    ASSERT_NE (control->parameterDefinition, nullptr);
    EXPECT_EQ (control->parameterDefinition->XgetUnit(), "dB");
    EXPECT_FALSE (control->parameterKeys.contains (sharedKey));

    XDSPKavrelParameterID stranger;
    EXPECT_FALSE (control->XremoveDSPParameter (&stranger));
}

TEST (XControlBinding, RemovingTheGenericPrimaryNeverLeavesADanglingCache)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->XcreateInitialGenericControlParameter();
    auto* second = new XDSPGenericParameterID();
    second->dspMax = 9;
    control->parameterIDs.add (second);

    ASSERT_TRUE (control->XremoveDSPParameter (control->parameterIDs[0]));
    // genericParameterCache is a bare pointer to a binding of this control. Removing index 0 has
    // to move it on to the new first binding, or XgetDSPMaxValue would read through a pointer to a
    // removed object. The 9 shows whose range is read.
    EXPECT_EQ (control->genericParameterCache, second);
    EXPECT_EQ (control->XgetDSPMaxValue(), 9);
}

TEST (XControlBinding, ThirdPartyBindingsCannotBeRemoved)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->controlKind = 2;
    auto* id = new XDSP3rdPartyParameterID();
    // The binding goes into the array directly because XaddDSPParameter refuses kind 2. The
    // removal then returns false and the binding stays in place.
    control->parameterIDs.add (id);
    EXPECT_FALSE (control->XremoveDSPParameter (id));
    EXPECT_EQ (control->parameterIDs.size(), 1);
}

//==============================================================================
TEST (XControlBinding, ExpansionSwapsThePresetModuleByDeviceFamily)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->toAllDevices = true;
    // allDeviceIDs and allDSPTypes are parallel lists: index i of both describes one device. Type
    // 1 turns module CPU____0 into PELCPU_0 and type 0 leaves the name alone, hence swapped, kept,
    // swapped for the types 1, 0, 1.
    control->allDeviceIDs = { 31, 32, 33 };
    control->allDSPTypes = { 1, 0, 1 };

    XDSPKavrelParameterID model;
    model.XsetModuleDefinitionName (juce::String ("CPU____0"));
    model.XsetDSPParamID (4);
    control->xexpandToAllDeviceDSPParameterList (&model);

    ASSERT_EQ (control->parameterIDs.size(), 3);
    const juce::StringArray expected { "PELCPU_0", "CPU____0", "PELCPU_0" };

    for (int i = 0; i < 3; ++i)
    {
        auto* binding = dynamic_cast<XDSPKavrelParameterID*> (control->parameterIDs[i]);
        ASSERT_NE (binding, nullptr);
        EXPECT_EQ (binding->XgetModuleDefinitionName(), expected[i]);
        EXPECT_EQ (binding->XgetDevicePhysicalID(), (juce::uint64) (31 + i));
        EXPECT_EQ (binding->dspType, control->allDSPTypes[i]);
        EXPECT_EQ (binding->XgetDSPParamID(), 4);
    }

    // A shorter type list gives type 0.
    control->allDeviceIDs.add (34);
    // Four entries, not seven, after the second run: expansion replaces the earlier list rather
    // than appending to it. Index 3 has a device but no type entry, so the lookup must not run
    // past the end of allDSPTypes.
    control->xexpandToAllDeviceDSPParameterList (&model);
    ASSERT_EQ (control->parameterIDs.size(), 4);
    EXPECT_EQ (static_cast<XDSPKavrelParameterID*> (control->parameterIDs[3])->dspType, 0);
}

TEST (XControlBinding, CompileReaddressesThroughTheRolePlaceholders)
{
    XControlScope scope;
    XTestProject project;
    XaddBindingDevice (project, 2, "Plain");
    XaddBindingDevice (project, 4, "Scheduler").roles[XPROJECT_OPTION_SCHEDULER] = true;
    XaddBindingDevice (project, 6, "Controller").roles[XPROJECT_OPTION_CONTROLLER] = true;

    auto control = XmakeControl (&project);
    // 65535 stands for the device with the scheduler role and 65534 for the one with the
    // controller role. They lead to project devices 4 and 6, then through the map to 104 and 106.
    control->XaddDSPParameter (XmakeKavrelBinding (1, 65535));
    control->XaddDSPParameter (XmakeKavrelBinding (1, 65534));
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2));
    control->XaddDSPParameter (XmakeKavrelBinding (1, 9, 77));   // not in the maps
    control->XaddDSPParameter (XmakeKavrelBinding (1, 0, 88));   // unbound

    const XDeviceIDMap physical { { 2, 102 }, { 4, 104 }, { 6, 106 } };
    control->XupdateDSPParameterPhysicalDeviceID (physical, physical, {}, {});

    // Device 2 maps straight to 102. Device 9 has no map entry, so its old address 77 is cleared
    // to 0 instead of going stale. Project ID 0 means unbound, and there the address 88 is left
    // untouched.
    const std::vector<juce::uint64> expected { 104, 106, 102, 0, 88 };

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (control->parameterIDs[(int) i]->XgetDevicePhysicalID(), expected[i]) << i;
}

TEST (XControlBinding, PlaceholderWithoutARoleResolvesThroughDeviceZero)
{
    XControlScope scope;
    XTestProject project;
    auto control = XmakeControl (&project);
    // No device in this project holds the scheduler role, so the placeholder becomes project ID 0
    // and the map entry for 0 supplies 900. The old address 55 plays no part.
    control->XaddDSPParameter (XmakeKavrelBinding (1, 65535, 55));

    control->XupdateDSPParameterPhysicalDeviceID ({ { 0, 900 } }, {}, {}, {});
    EXPECT_EQ (control->parameterIDs[0]->XgetDevicePhysicalID(), 900u);
    control->XupdateDSPParameterPhysicalDeviceID ({}, {}, {}, {});
    EXPECT_EQ (control->parameterIDs[0]->XgetDevicePhysicalID(), 0u);
}

TEST (XControlBinding, ToAllDevicesCompileRebuildsTheListInDeviceOrderAndExpandsOnce)
{
    XControlScope scope;
    auto control = XmakeBoundControl (1);
    control->toAllDevices = true;

    // An empty map keeps the bindings and empties the lists.
    control->allDeviceIDs = { 5 };
    control->allDSPTypes = { 1 };
    control->XupdateDSPParameterPhysicalDeviceID ({}, {}, {}, {});
    EXPECT_TRUE (control->allDeviceIDs.isEmpty());
    EXPECT_TRUE (control->allDSPTypes.isEmpty());
    EXPECT_EQ (control->parameterIDs.size(), 1);

    // The result follows the project IDs 3, 5 and 9, not the order written here. Device 5 is
    // absent from the type map and gets type 0, giving the types 1, 0, 1.
    const XDeviceIDMap all { { 9, 309 }, { 3, 303 }, { 5, 305 } };
    control->XupdateDSPParameterPhysicalDeviceID ({}, all, {}, { { 3, 1 }, { 9, 1 } });
    EXPECT_EQ (control->allDeviceIDs, juce::Array<juce::uint64> ({ 303, 305, 309 }));
    EXPECT_EQ (control->allDSPTypes, juce::Array<int> ({ 1, 0, 1 }));
    ASSERT_EQ (control->parameterIDs.size(), 3);
    EXPECT_EQ (control->parameterIDs[2]->XgetDevicePhysicalID(), 309u);
    EXPECT_EQ (control->parameterKeys.size(), 1);
}

//==============================================================================
TEST (XControlBinding, TooltipsFollowChannelAuxAndExpansion)
{
    XControlScope scope;
    XTestProject project;
    XaddBindingDevice (project, 2, "Dsp");

    // For tooltips, channel and aux count from 0 and appear in the text plus one; 255 means not
    // set.
    struct Case
    {
        unsigned char channel, aux;
        bool useAux, perFrequency;
        juce::String expected;
    };

    // With useAux the pair reads as input and output: 1 and 2 give In 2 Out 3. Without it, aux
    // becomes the band if perFrequency is set, so 3 gives Band 4, and is left out if the flag is
    // off.
    const std::vector<Case> cases = {
        { 1, 2, true, false, "In 2 Out 3 Param7.1" },
        { 255, 255, true, true, "Param7.1" },
        { 255, 3, false, false, "Param7.1" },
        { 255, 3, false, true, "Band 4 Param7.1" },
        { 4, 0, false, false, "Ch 5 Param7.1" },
    };

    for (const auto& c : cases)
    {
        auto control = XmakeControl (&project);
        control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 0, 0, c.channel, c.aux));
        control->useAux = c.useAux;
        control->perChFreq = c.perFrequency;
        control->xupdateToolTips();
        EXPECT_EQ (control->toolTipText, c.expected);
    }

    auto kept = XmakeControl (&project);
    kept->XaddDSPParameter (XmakeKavrelBinding (1));
    kept->toolTipText = "mine";
    kept->xupdateToolTips();
    EXPECT_EQ (kept->toolTipText, "mine");
}

TEST (XControlBinding, DescriptionNamesDeviceModuleChannelAndParameter)
{
    XControlScope scope;
    XTestProject project;
    XaddBindingDevice (project, 2, "Dsp");

    auto control = XmakeControl (&project);
    EXPECT_EQ (control->XgetFirstControlParamDescriptionName(), "Unknown");
    EXPECT_EQ (control->XgetDSPDeviceType(), 2);
    EXPECT_EQ (control->XgetDSPPelmorProcessType(), 3);

    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 0, 0, 255, 0));
    // The three lines are device name, module name and channel detail. Channel and aux are again
    // shown plus one, but 255 is not special in this text and comes out as 256.
    EXPECT_EQ (control->XgetFirstControlParamDescriptionName(), "Dsp\nModule7\nCh: 256 Aux: 1 - Param7.1");

    auto generic = XmakeControl (&project);
    generic->XcreateInitialGenericControlParameter();
    generic->parameterIDs[0]->XsetParameterDescriptionName ("Volume");
    EXPECT_EQ (generic->XgetFirstControlParamDescriptionName(), "Unknown\nVolume");
}

TEST (XControlBinding, QueriesWithoutTheirConditionsAnswerTheirDefaults)
{
    XControlScope scope;
    auto control = XmakeBoundControl (1);
    EXPECT_FALSE (control->XhasPresetDefined (200));
    EXPECT_FALSE (control->Xhas3rdPartyConfigDefined());
    juce::String name ("x");
    EXPECT_FALSE (control->Xget3rdPartyConfigName (name));
    EXPECT_TRUE (name.isEmpty());
    EXPECT_EQ (control->Xget3rdPartyPelmorControlPrecision(), "1 decimal place (value x 10)");
    EXPECT_FALSE (control->Xremove3rdPartyConfigRequest());
}

TEST (XControlBinding, LuaFollowUpKeepsTheDeviceRangeOrdered)
{
    XControlScope scope;

    struct Case
    {
        int uiMax, uiMin, dspMax, dspMin;
        int expectedMax, expectedMin;
    };

    // The UI range is copied to the binding unless its maximum lies below its minimum. The second
    // row has -5 under 0, so the binding keeps 50 and 0; the third narrows 0..50 to 2..10.
    const std::vector<Case> cases = {
        { 100, 0, 50, 0, 100, 0 },
        { -5, 0, 50, 0, 50, 0 },
        { 10, 2, 50, 0, 10, 2 },
    };

    for (const auto& c : cases)
    {
        auto control = XmakeControl();
        control->XcreateInitialLuaDriverControlParameter();
        auto* binding = control->genericParameterCache;
        ASSERT_NE (binding, nullptr);
        binding->dspMax = c.dspMax;
        binding->dspMin = c.dspMin;
        control->uiMax = c.uiMax;
        control->uiMin = c.uiMin;
        control->xupdateLuaControlParameterMaxMinFromUI();
        EXPECT_EQ (binding->dspMax, c.expectedMax);
        EXPECT_EQ (binding->dspMin, c.expectedMin);
    }
}

TEST (XControlBinding, HalvercottBindingsFindTheirDefinitionByHandle)
{
    XControlScope scope;
    auto control = XmakeControl();
    control->controlKind = 5;

    auto* binding = new XDSPHalvercottParameterID();
    binding->moduleDescription.moduleDefinitionName = "CtlwScaler";
    binding->handleName = "gain";
    ASSERT_TRUE (control->XaddDSPParameter (binding));
    ASSERT_NE (control->parameterDefinition, nullptr);
    EXPECT_EQ (control->displayRawValue, 7);
    EXPECT_EQ (control->displayString, control->parameterDefinition->XconvertRawValueToDisplayString (7) + "dB");

    XLogCapture log;
    // The control holds this same object, so the new handle counts at the next cache update. The
    // failed lookup must clear parameterDefinition; otherwise the control would go on converting
    // with the definition of the old handle.
    binding->handleName = "missing";
    control->XupdateDSPParameterCache();
    EXPECT_EQ (control->parameterDefinition, nullptr);
    EXPECT_TRUE (log.contains ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining Halvercott parameter cache"));
}

TEST (XControlBinding, CacheFailuresAreLogged)
{
    XControlScope scope;

    {
        XLogCapture log;
        auto control = XmakeControl();
        control->XupdateDSPParameterCache();
        EXPECT_TRUE (log.contains ("XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found"));
        control->xobtainDSPParameterCache (nullptr);
        EXPECT_TRUE (log.contains ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition"));
    }

    {
        XLogCapture log;
        auto control = XmakeControl();
        control->controlKind = 3;
        // wrongClass is declared after control and dies before it, so a cached pointer to it would
        // dangle. Kind 3 expects another binding class; the mismatch leaves the cache null and is
        // logged.
        XDSPKavrelParameterID wrongClass;
        control->xobtainDSPParameterCache (&wrongClass);
        EXPECT_EQ (control->genericParameterCache, nullptr);
        EXPECT_TRUE (log.contains ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache"));
    }
}

TEST (XControlBinding, BulkSettersReachEveryBinding)
{
    XControlScope scope;
    auto control = XmakeBoundControl (1);
    control->XaddDSPParameter (XmakeKavrelBinding (2));

    control->XsetDSPParameterDeviceProjectID (12);
    control->XsetDSPParameterModuleID (13);
    control->XupdateKavrelDSPParameterDSPDeviceType (1);

    for (auto* binding : control->parameterIDs)
    {
        EXPECT_EQ (binding->XgetDeviceProjectPermID(), 12);
        EXPECT_EQ (binding->XgetModulePermID(), 13);
        EXPECT_EQ (static_cast<XDSPKavrelParameterID*> (binding)->dspType, 1);
    }

    EXPECT_EQ (control->XgetDSPDeviceType(), 1);
    EXPECT_EQ (control->Xget3rdPartyPelmorControlTargetString(), "/DSP/CTLW_TEST/13/0/0/0/1");

    auto halvercott = XmakeControl();
    halvercott->controlKind = 5;
    auto* aw = new XDSPHalvercottParameterID();
    aw->awModuleName = "Gain1";
    aw->handleName = "gain";
    halvercott->parameterIDs.add (aw);
    // Changing the offset must also rebuild targetPath, since the offset is one of the parts the
    // path is generated from; a stale path would still name the previous offset.
    halvercott->XsetAWDSPParameterOffset (3);
    EXPECT_EQ (aw->offset, 3);
    EXPECT_EQ (aw->targetPath, XDSPHalvercottParameterID::XgenerateProtocolTargetString (0, "Gain1", "gain", 3));
}
