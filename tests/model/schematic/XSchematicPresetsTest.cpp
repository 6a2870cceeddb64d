/*
 * Checks how a schematic spreads preset and third-party configuration work over its modules. A
 * call goes first to the four fixed modules and then to the children, and a component id is
 * resolved in the same order. The tests store, copy, apply and remove presets by slot number, then
 * look into the single modules to see who was reached. The configuration tests carry a name
 * checker and a running count from call to call, since both belong to the device and not to one
 * schematic. Listeners record what they are told, so that silence can be checked as well as calls.
 */
#include "XSchematicTestSupport.h"

#include <base/parameters/XUniqueName.h>

#include <map>

namespace
{
    constexpr KavrelObjectID highPass = 9;      // four CHANNEL parameters 0-3: frequency 80, slope 1, type 0, bypass 0

    /** Records what a module tells its listeners. */
    struct XValueListener : public XModuleComponentListener
    {
        // Key and flag are kept together because a refresh of the whole module arrives as key 0
        // with all set, and key 0 alone is also a valid parameter key.
        void XcurrentValueUpdatedHandler (unsigned int key, bool all) override  { calls.push_back ({ key, all }); }
        void XnumOfFrequencyBandUpdatedHandler (unsigned int) override          {}
        void XmoduleResourceUpdateRequestHandler (XBaseObject*) override        {}

        std::vector<std::pair<unsigned int, bool>> calls;
    };

    /** The four fixed modules, each a module with values, under their ids. */
    struct XFixedModules
    {
        // The struct holds no data. Its constructor fills the four members of the schematic, which
        // own the modules from then on, so the variable in a test exists only for this effect.
        explicit XFixedModules (XSchematicContainer& schematic)
        {
            schematic.hardwareModule = make (schematic, XSchematicContainer::C_hardwareModuleID, "Hardware");
            schematic.systemModule = make (schematic, XSchematicContainer::C_systemModuleID, "System");
            schematic.secondCoreSystemModule = make (schematic, XSchematicContainer::C_secondCoreSystemModuleID, "Core 2");
            schematic.cpuModule = make (schematic, XSchematicContainer::C_cpuModuleID, "CPU");
        }

        static std::unique_ptr<XDSPCompilableComponent> make (XSchematicContainer& schematic, juce::uint16 id,
                                                              const juce::String& name)
        {
            // The unique_ptr owns the object until the cast is known to have worked. If it fails,
            // the early return destroys the object and the schematic's member stays empty.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (highPass, &schematic, nullptr));
            auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
            // The fatal ASSERT form returns without a value and can't be used in a function with a
            // result, so the null check below does the leaving.
            EXPECT_NE (module, nullptr);

            if (module == nullptr)
                return {};

            object.release();
            module->dspDeviceType = schematic.dspType;
            module->numInGroups = 1;
            module->XreConstructIOPointsFromDefinition();
            // The fixed id is written directly and the module is never passed to XaddChild. It
            // therefore stays out of the children and is reached only through its own member of
            // the schematic.
            module->componentID = id;
            module->compName = name;
            return std::unique_ptr<XDSPCompilableComponent> (module);
        }
    };

    // The parameter sits in the lowest bits and the channel starts at bit 16: type 0, channel 1,
    // aux 0, parameter 2 gives 0x00010002, a key used further down.
    constexpr juce::int32 frequencyKey = 0x00000000;    // type 0, channel 0, aux 0, parameter 0
    constexpr juce::int32 slopeKey = 0x00000001;

    // Answers an empty var when the module has no values or lacks the key. Cast to int that is 0,
    // so a missing value can't pass for the non-zero figures the tests expect.
    juce::var currentValue (XCompilableComponent& module, juce::int32 key)
    {
        auto* value = module.XgetCurrentValues() != nullptr ? module.XgetCurrentValues()->XgetValue (key) : nullptr;
        return value != nullptr ? value->value : juce::var();
    }
}

//==============================================================================
TEST (XSchematicPresets, AnEmptySchematicAnswersNoAndLeavesWhatItIsHanded)
{
    // Declared before the schematic in each test, so it is destroyed after it.
    XSchematicScope scope;
    auto schematic = XmakeSchematic();

    XUniqueName names;
    names.XaddName ("Kept");
    // The count starts at 7 and the position below at 3, because starting from 0 would hide a call
    // that resets them.
    unsigned int count = 7;
    juce::Array<XDSP3rdPartyConfigData*> configs;
    juce::Array<XModuleValue*> values;
    int position = 3;

    EXPECT_FALSE (schematic->XhasPresetDefined (0));
    EXPECT_FALSE (schematic->Xhas3rdPartyConfigDefined());
    // With no module to fail, storing and copying count as successful, whereas the two questions
    // above answer false.
    EXPECT_TRUE (schematic->XsetCurrentValueToPreset (4));
    EXPECT_TRUE (schematic->XcopyPresetValues (4, 5));

    schematic->Xcheck3rdPartyControlConfigCount (count);
    schematic->Xregenerate3rdPartyControlNameChecker (names);
    schematic->XfillSchematic3rdPartyControlConfigList (configs, position, 9, "Device");
    schematic->XfillSchematicPresetList (values, 0, "Device");

    EXPECT_EQ (count, 7u);
    EXPECT_TRUE (names.XisNameUsed ("Kept"));
    EXPECT_EQ (position, 3);
    EXPECT_TRUE (configs.isEmpty());
    EXPECT_TRUE (values.isEmpty());

    // Component 5 matches no module, so nothing is stored and neither the count nor the names
    // change.
    EXPECT_FALSE (schematic->Xset3rdPartyControlConfig (0x01, 5, "A", names, count));
    EXPECT_FALSE (schematic->Xremove3rdPartyControlConfig (-1, 5, names, count));
    // Component 0 with key -1 means everything in the schematic. That succeeds even when there is
    // nothing to remove, while key -1 for the unknown component 5 fails.
    EXPECT_TRUE (schematic->Xremove3rdPartyControlConfig (-1, 0, names, count));
    EXPECT_EQ (count, 7u);
}

TEST (XSchematicPresets, SystemModulesComeBeforeChildrenInTheirFixedOrder)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    // The child is created before the fixed modules, so creation order can't produce the expected
    // listing either.
    auto& child = XaddModule (*schematic, highPass, 1, 0, "Child");
    XFixedModules fixed (*schematic);

    XUniqueName names;
    unsigned int count = 0;

    // Given child first, then the fixed modules from last to first: the list
    // still comes out hardware, system, second core, CPU, child.
    ASSERT_TRUE (schematic->Xset3rdPartyControlConfig (0x02, child.componentID, "child", names, count));

    // All five modules use the same key 0x02. Keys only need to be unique within a module, but
    // names must differ because one checker serves them all.
    for (auto id : { XSchematicContainer::C_cpuModuleID, XSchematicContainer::C_secondCoreSystemModuleID,
                     XSchematicContainer::C_systemModuleID, XSchematicContainer::C_hardwareModuleID })
        ASSERT_TRUE (schematic->Xset3rdPartyControlConfig (0x02, id, "fixed " + juce::String (id), names, count));

    EXPECT_EQ (count, 5u);

    // The listing keeps pointers to the device's name, which outlives it.
    const juce::String deviceName ("Processor");
    juce::Array<XDSP3rdPartyConfigData*> configs;
    // Passed by reference and raised before each use: starting at 10, the five configurations get
    // 11 to 15 and the variable ends on the last number given.
    int position = 10;
    schematic->XfillSchematic3rdPartyControlConfigList (configs, position, 42, deviceName);

    // The list keeps itself sorted; the running number tells the visiting order.
    std::map<juce::String, int> positions;

    for (auto* config : configs)
        positions[config->name] = config->listPosition;

    // The digit in each name is the component id: hardware 2, system 3, second core 4, CPU 1. The
    // visiting order is thus neither the order of the ids nor that of the names.
    EXPECT_EQ (positions, (std::map<juce::String, int> { { "fixed 2", 11 }, { "fixed 3", 12 }, { "fixed 4", 13 },
                                                         { "fixed 1", 14 }, { "child", 15 } }));
    EXPECT_EQ (position, 15);

    for (auto* config : configs)
    {
        EXPECT_EQ (config->deviceProjectID, 42);
        // Compares addresses, not text: each entry must point at the caller's own string.
        EXPECT_EQ (config->deviceName, &deviceName);
    }

    // Every module holding the preset lists its values (the list keeps itself
    // sorted by module name).
    schematic->hardwareModule->XsetCurrentValueToPreset (3);
    child.XsetCurrentValueToPreset (3);
    schematic->cpuModule->XsetCurrentValueToPreset (3);

    juce::Array<XModuleValue*> values;
    schematic->XfillSchematicPresetList (values, 3, deviceName);
    juce::StringArray owners;

    for (auto* value : values)
    {
        ASSERT_NE (value->listing, nullptr);
        // Adding each name only once keeps the order of first appearance, so the array shows how
        // the list sorted its modules.
        owners.addIfNotAlreadyThere (*value->listing->moduleName);
        EXPECT_EQ (*value->listing->ownerName, "Processor");
    }

    // Three modules hold preset 3 with four parameters each, which makes 12. The system and second
    // core modules don't hold it and add nothing.
    EXPECT_EQ (values.size(), 12);
    // CPU ahead of Child shows a case-sensitive sort: capital P comes before small h, while
    // ignoring case would put Child first.
    EXPECT_EQ (owners, juce::StringArray ("CPU", "Child", "Hardware"));
}

TEST (XSchematicPresets, AComponentIdIsLookedUpAmongTheFixedModulesFirst)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    XFixedModules fixed (*schematic);

    // A child of an old file that kept the second core's id.
    auto element = juce::parseXML ("<SCHEMATIC><COMPONENT DEF_ID=\"9\" COMP_ID=\"4\" NAME=\"Old\" NUM_IN=\"1\"/></SCHEMATIC>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));
    auto* old = dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast());
    ASSERT_NE (old, nullptr);
    // The clash has to be real for this test: loading must keep the id 4 from the XML although the
    // second core module already has it.
    ASSERT_EQ (old->componentID, 4);

    XUniqueName names;
    unsigned int count = 0;
    ASSERT_TRUE (schematic->Xset3rdPartyControlConfig (0x03, 4, "Where", names, count));
    ASSERT_NE (schematic->secondCoreSystemModule->thirdPartyList, nullptr);
    EXPECT_NE (schematic->secondCoreSystemModule->thirdPartyList->XgetConfig (0x03), nullptr);
    // The child may have no list or an empty one; either way the configuration didn't land there.
    EXPECT_TRUE (old->thirdPartyList == nullptr || old->thirdPartyList->configurations.empty());

    // The arguments after the component are type, channel, aux, parameter and value, so this
    // stores slope 3 in preset 6.
    schematic->XsetDataValueToPreset (6, 4, 0, 0, 0, 1, 3);
    ASSERT_NE (schematic->secondCoreSystemModule->XgetPreset (6), nullptr);
    EXPECT_EQ (old->XgetPreset (6), nullptr);
    EXPECT_EQ (schematic->XfindModuleByComponentID (4), schematic->secondCoreSystemModule.get());
    EXPECT_EQ (schematic->XfindModuleByComponentID (99), nullptr);
}

TEST (XSchematicPresets, PresetsAreAskedForCopiedAndRemovedAcrossModules)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    auto& first = XaddModule (*schematic, highPass, 1, 0, "First");
    auto& second = XaddModule (*schematic, highPass, 1, 0, "Second");
    // Different frequencies in the two modules reveal a preset that was taken from the wrong one.
    first.XsetCurrentValue (0, 0, 0, 0, 120);
    second.XsetCurrentValue (0, 0, 0, 0, 240);

    EXPECT_FALSE (schematic->XhasPresetDefined (5));
    ASSERT_TRUE (schematic->XsetCurrentValueToPreset (5));
    EXPECT_TRUE (schematic->XhasPresetDefined (5));
    EXPECT_EQ ((int) first.XgetPreset (5)->XgetValue (frequencyKey)->value, 120);
    EXPECT_EQ ((int) second.XgetPreset (5)->XgetValue (frequencyKey)->value, 240);

    // A preset only in the second module still counts; 200 and above never do.
    schematic->XremovePresetValues (5);
    EXPECT_FALSE (schematic->XhasPresetDefined (5));
    // 199 is the last valid slot, and only the second module fills it.
    second.XsetCurrentValueToPreset (199);
    EXPECT_TRUE (schematic->XhasPresetDefined (199));
    EXPECT_FALSE (schematic->XhasPresetDefined (200));
    schematic->XremovePresetValues (200);
    // Removing the out-of-range 200 must not touch its neighbour 199.
    EXPECT_NE (second.XgetPreset (199), nullptr);

    // The copy reports success although the first module has no preset 199: an empty source is not
    // a failure.
    ASSERT_TRUE (schematic->XcopyPresetValues (199, 0));
    EXPECT_EQ (first.XgetPreset (0), nullptr);      // an empty source empties the destination
    ASSERT_NE (second.XgetPreset (0), nullptr);
    EXPECT_EQ ((int) second.XgetPreset (0)->XgetValue (frequencyKey)->value, 240);
    // The source, preset 0, exists in the second module, so the refusal comes from the destination
    // 200 alone.
    EXPECT_FALSE (schematic->XcopyPresetValues (0, 200));
}

TEST (XSchematicPresets, StoringStopsAtTheFirstModuleThatFails)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    auto& first = XaddModule (*schematic, highPass, 1);
    auto& broken = XaddModule (*schematic, highPass, 1);
    auto& last = XaddModule (*schematic, highPass, 1);
    // Without current values this module has nothing to store, which makes it the failing one in
    // the middle of three.
    broken.currentValues.reset();

    XLogCapture log;
    EXPECT_FALSE (schematic->XsetCurrentValueToPreset (8));
    EXPECT_TRUE (log.contains ("Current value does not exists!")) << log.text();
    // There is no rollback: modules ahead of the failing one keep the new preset, so after a false
    // result the slot may be filled in part of the schematic.
    EXPECT_NE (first.XgetPreset (8), nullptr);
    EXPECT_EQ (broken.XgetPreset (8), nullptr);
    EXPECT_EQ (last.XgetPreset (8), nullptr);
}

TEST (XSchematicPresets, AnOfflinePresetTellsOnlyItsModulesListeners)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    auto& holder = XaddModule (*schematic, highPass, 1, 0, "Holder");
    auto& other = XaddModule (*schematic, highPass, 1, 0, "Other");

    holder.XsetCurrentValue (0, 0, 0, 0, 500);
    holder.XsetCurrentValue (0, 0, 0, 1, 3);
    ASSERT_TRUE (holder.XsetCurrentValueToPreset (2));
    // The current values are moved away from those in preset 2, so 500 and 3 can only come back by
    // applying it.
    holder.XsetCurrentValue (0, 0, 0, 0, 90);
    holder.XsetCurrentValue (0, 0, 0, 1, 0);
    other.XsetCurrentValue (0, 0, 0, 0, 70);

    XValueListener first, last, bystander;
    holder.XaddModuleListener (&first);
    holder.XaddModuleListener (&last);
    other.XaddModuleListener (&bystander);
    // Cleared after the setup, so that the flags show only what applying the preset does.
    holder.modified = other.modified = false;

    // The listeners are told last registered first: record the order.
    std::vector<XValueListener*> order;
    struct XOrderListener : public XValueListener
    {
        std::vector<XValueListener*>* order = nullptr;
        void XcurrentValueUpdatedHandler (unsigned int key, bool all) override
        {
            // The base handler still records the call; this override only adds itself to the
            // shared order.
            XValueListener::XcurrentValueUpdatedHandler (key, all);
            order->push_back (this);
        }
    } early, late;
    // Must be set before the listeners are registered, because the handler uses the pointer
    // without a check.
    early.order = late.order = &order;
    holder.XaddModuleListener (&early);
    holder.XaddModuleListener (&late);

    schematic->XapplyOfflinePreset (2);

    EXPECT_EQ ((int) currentValue (holder, frequencyKey), 500);
    EXPECT_EQ ((int) currentValue (holder, slopeKey), 3);
    EXPECT_EQ ((int) currentValue (other, frequencyKey), 70);

    using Calls = std::vector<std::pair<unsigned int, bool>>;
    // One call per listener, although the preset carries several parameters: the module reports a
    // full refresh instead of single keys.
    EXPECT_EQ (first.calls, (Calls { { 0u, true } }));
    EXPECT_EQ (last.calls, (Calls { { 0u, true } }));
    EXPECT_TRUE (bystander.calls.empty());
    EXPECT_EQ (order, (std::vector<XValueListener*> { &late, &early }));
    EXPECT_TRUE (holder.modified);
    // The other module doesn't hold preset 2, so it is neither changed nor marked.
    EXPECT_FALSE (other.modified);

    // A preset nobody holds changes nothing and tells no one.
    first.calls.clear();
    // Slot 3 is valid but empty, and 250 lies beyond the slots; both are ignored silently.
    schematic->XapplyOfflinePreset (3);
    schematic->XapplyOfflinePreset (250);
    EXPECT_TRUE (first.calls.empty());

    // The listeners are locals declared after the schematic and are destroyed before it. Taking
    // them off keeps the modules from holding pointers to dead objects.
    holder.XremoveModuleListener (&first);
    holder.XremoveModuleListener (&last);
    holder.XremoveModuleListener (&early);
    holder.XremoveModuleListener (&late);
    other.XremoveModuleListener (&bystander);
}

TEST (XSchematicPresets, ADeviceValueGoesIntoThePresetOfItsModule)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    auto& module = XaddModule (*schematic, highPass, 2);

    struct Case { juce::uint16 preset; juce::uint16 component; bool stored; };
    const Case cases[] = {
        { 0, module.componentID, true },
        { 199, module.componentID, true },
        { 200, module.componentID, false },      // beyond the slots: nowhere to keep it
        { 0xFFFF, module.componentID, false },
        { 4, 77, false },                         // no module of that id
    };

    for (const auto& c : cases)
    {
        schematic->XsetDataValueToPreset (c.preset, c.component, 0, 1, 0, 2, 2);
        // Asked for the rejected slots 200 and 0xFFFF too, where the answer must be null.
        auto* preset = module.XgetPreset (c.preset);
        EXPECT_EQ (preset != nullptr, c.stored) << c.preset << " " << c.component;

        if (preset != nullptr)
        {
            EXPECT_EQ (preset->XgetNumValues(), 1);
            EXPECT_EQ ((int) preset->XgetValue (0x00010002)->value, 2);
        }
    }

    // A second value joins the preset; the same key is replaced.
    schematic->XsetDataValueToPreset (0, module.componentID, 0, 1, 0, 3, true);
    schematic->XsetDataValueToPreset (0, module.componentID, 0, 1, 0, 2, 1);
    // The first case left parameter 2 in preset 0. Parameter 3 joined it, and the last call
    // replaced the 2 by 1 without adding an entry.
    EXPECT_EQ (module.XgetPreset (0)->XgetNumValues(), 2);
    EXPECT_EQ ((int) module.XgetPreset (0)->XgetValue (0x00010002)->value, 1);
}

TEST (XSchematicPresets, ConfigurationsAreCountedNamedAndRemovedAcrossTheDevice)
{
    XSchematicScope scope;
    auto first = XmakeSchematic();
    auto second = XmakeSchematic();
    auto& a = XaddModule (*first, highPass, 1);
    auto& b = XaddModule (*first, highPass, 1);
    // A module without any configuration, which the counting and listing of names must pass over.
    XaddModule (*first, highPass, 1);
    auto& c = XaddModule (*second, highPass, 1);
    XFixedModules fixed (*first);

    XUniqueName names;
    unsigned int count = 0;
    ASSERT_TRUE (first->Xset3rdPartyControlConfig (0x00000000, a.componentID, "a0", names, count));
    ASSERT_TRUE (first->Xset3rdPartyControlConfig (0x00000001, a.componentID, "a1", names, count));
    ASSERT_TRUE (first->Xset3rdPartyControlConfig (0x00000000, b.componentID, "b0", names, count));
    ASSERT_TRUE (first->Xset3rdPartyControlConfig (0x00000000, XSchematicContainer::C_cpuModuleID, "cpu", names, count));
    ASSERT_TRUE (second->Xset3rdPartyControlConfig (0x00000000, c.componentID, "c0", names, count));
    // The name c0 is held by the second schematic. It is refused here because both schematics
    // share one checker, and the count stays at 5.
    EXPECT_FALSE (first->Xset3rdPartyControlConfig (0x00000002, b.componentID, "c0", names, count));   // name taken
    ASSERT_EQ (count, 5u);
    EXPECT_TRUE (first->Xhas3rdPartyConfigDefined());

    // The device's total over its schematics, from 0.
    unsigned int total = 0;
    // The call adds to the total instead of setting it: 4 from the first schematic, then 1 from
    // the second.
    first->Xcheck3rdPartyControlConfigCount (total);
    second->Xcheck3rdPartyControlConfigCount (total);
    EXPECT_EQ (total, 5u);

    XUniqueName rebuilt;
    first->Xregenerate3rdPartyControlNameChecker (rebuilt);
    // The second call must add to the checker without clearing it, or the names of the first
    // schematic would be lost.
    second->Xregenerate3rdPartyControlNameChecker (rebuilt);

    for (auto* name : { "a0", "a1", "b0", "cpu", "c0" })
        EXPECT_TRUE (rebuilt.XisNameUsed (name)) << name;

    // One configuration by module, then all of the schematic.
    EXPECT_FALSE (first->Xremove3rdPartyControlConfig (0x00000001, 77, names, count));
    EXPECT_TRUE (first->Xremove3rdPartyControlConfig (0x00000001, a.componentID, names, count));
    EXPECT_EQ (count, 4u);
    EXPECT_FALSE (names.XisNameUsed ("a1"));

    // Takes a0, b0 and the CPU module's configuration away, so the count falls from 4 to 1. Only
    // c0 in the other schematic is left.
    EXPECT_TRUE (first->Xremove3rdPartyControlConfig (-1, 0, names, count));
    EXPECT_EQ (count, 1u);
    EXPECT_FALSE (first->Xhas3rdPartyConfigDefined());
    EXPECT_TRUE (second->Xhas3rdPartyConfigDefined());

    for (auto* name : { "a0", "b0", "cpu" })
        EXPECT_FALSE (names.XisNameUsed (name)) << name;

    EXPECT_TRUE (names.XisNameUsed ("c0"));
    unsigned int after = 0;
    // A fresh count must agree with the running one: nothing is left in this schematic.
    first->Xcheck3rdPartyControlConfigCount (after);
    EXPECT_EQ (after, 0u);
}
