/*
 * Checks how the trigger channels of the processor control module end up in the action trigger
 * table of a netlist. Helpers build a module with chosen enable flags and values, build a netlist
 * with placed sections, and cut single entries out of its buffer for a byte comparison.
 * XwriteActionTriggerTable returns true also when there is nothing to write; false is kept for a
 * trigger that has no entry and for a netlist without a table.
 */
#include "XDSPTestSupport.h"

#include <model/dsp/XDSPActionTriggerCompilableComponent.h>

#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>

namespace
{
    constexpr KavrelObjectID processorControl = 65517;

    /** A CPU module of kind id with the given trigger channels; channel c is
        enabled when enabled[c] is 1 and carries value[c] (-1: no value). */
    std::unique_ptr<XDSPCompilableComponent> makeCPUModule (KavrelObjectID id, int channels,
                                                            const std::vector<int>& enabled,
                                                            const std::vector<int>& value)
    {
        // The cast is checked while the first pointer still owns the object, so an object of
        // another class is freed on the early return. Ownership moves only after that.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
        EXPECT_NE (module, nullptr) << id;

        if (module == nullptr)
            return {};

        object.release();
        std::unique_ptr<XDSPCompilableComponent> owned (module);
        module->dspDeviceType = 1;
        module->numInGroups = channels;

        // A module can come without a value list, and the loop below needs one to write to.
        if (module->XgetCurrentValues() == nullptr)
            module->currentValues = std::make_unique<XModulePreset>();

        auto* values = module->XgetCurrentValues();
        using T = XDSPActionTriggerCompilableComponent;

        // Runs over the flags, not over the channel count, so a test can give values to channels
        // the module does not have. The value vector must be at least as long as the flags.
        for (size_t c = 0; c < enabled.size(); ++c)
        {
            values->XsetValue (T::C_triggerModuleType, (juce::uint8) c, 0, T::C_triggerEnableParameter, enabled[c] == 1);

            if (value[c] >= 0)
                values->XsetValue (T::C_triggerModuleType, (juce::uint8) c, 0, T::C_triggerValueParameter, value[c]);
            else
                values->XremoveValue (XModuleValue::XmakeKey (T::C_triggerModuleType, (juce::uint8) c, 0,
                                                              T::C_triggerValueParameter));
        }

        return owned;
    }

    XDSPPelmorNetlist::Ptr makeNetlist()
    {
        XDSPPelmorNetlist::Ptr netlist (new XDSPPelmorNetlist());
        // Places the sections; a netlist that skips this call has no trigger table, as the last
        // test shows.
        netlist->XinitializeNetlistHeader (1, 1);
        return netlist;
    }

    /** The 256 bytes of entry channel of a one-core netlist. */
    juce::MemoryBlock entryOf (const XDSPPelmorNetlist& netlist, int channel)
    {
        // The table lies one core size plus the table offset into the buffer, with the entries
        // packed one after the other by channel number. The returned block is a copy, so it does
        // not follow later writes.
        const auto start = XDSPPelmorNetlist::C_coreSize + XDSPPelmorNetlist::C_actionTriggerOffset
                         + (juce::uint32) channel * XDSPPelmorNetlist::C_actionTriggerBlockSize;
        return { netlist.XgetBuffer() + start, XDSPPelmorNetlist::C_actionTriggerBlockSize };
    }

    // The expected bytes: a 1, the value with its high byte first, and 0xFF up to the end of the
    // block. The value 0x1234 becomes 01 12 34 FF and so on.
    juce::MemoryBlock triggerEntry (juce::uint8 high, juce::uint8 low)
    {
        juce::MemoryBlock entry (XDSPPelmorNetlist::C_actionTriggerBlockSize);
        entry.fillWith (0xFF);
        entry[0] = 1;
        entry[1] = (char) high;
        entry[2] = (char) low;
        return entry;
    }

    juce::MemoryBlock untouchedEntry()
    {
        juce::MemoryBlock entry (XDSPPelmorNetlist::C_actionTriggerBlockSize);
        entry.fillWith (0xFF);
        return entry;
    }
}

TEST (XDSPActionTrigger, FactoryMakesTheProcessorControlModule)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (processorControl, nullptr, nullptr));
    auto* module = dynamic_cast<XDSPActionTriggerCompilableComponent*> (object.get());
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->guiObjectID, 500000u);
    EXPECT_NE (module->moduleDefinition, nullptr);
    EXPECT_EQ (module->XgetPhysicalInputConnection(), -1);
}

TEST (XDSPActionTrigger, EnabledChannelsFillTheirEntries)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    // Channel 1 is off although it has a value, channel 4 needs both bytes, and channel 5 is on
    // without a value. Entry 6 lies past the module's six channels.
    auto module = makeCPUModule (processorControl, 6, { 1, 0, 1, 1, 1, 1 }, { 5, 6, 7, 8, 0x1234, -1 });
    auto netlist = makeNetlist();

    // Entry 1 holds something already; a channel that is not enabled leaves it.
    const juce::uint8 earlier[] = { 0xAB, 0xCD };
    // Two bytes at the start of entry 1 show that the writer neither clears the table first nor
    // touches the entry of a channel that is off.
    ASSERT_TRUE (netlist->XwriteActionTrigger (1, 0, earlier, 2));
    auto before = untouchedEntry();
    before[0] = (char) 0xAB;
    before[1] = (char) 0xCD;

    EXPECT_TRUE (XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (module.get(), 1, netlist.get()));

    EXPECT_EQ (entryOf (*netlist, 0), triggerEntry (0x00, 0x05));
    EXPECT_EQ (entryOf (*netlist, 1), before);
    EXPECT_EQ (entryOf (*netlist, 2), triggerEntry (0x00, 0x07));
    EXPECT_EQ (entryOf (*netlist, 3), triggerEntry (0x00, 0x08));
    EXPECT_EQ (entryOf (*netlist, 4), triggerEntry (0x12, 0x34));
    EXPECT_EQ (entryOf (*netlist, 5), untouchedEntry());       // enabled but without a value
    EXPECT_EQ (entryOf (*netlist, 6), untouchedEntry());
}

TEST (XDSPActionTrigger, OnlyTheMainFamilysTriggerModuleWrites)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    auto trigger = makeCPUModule (processorControl, 2, { 1, 1 }, { 5, 6 });
    auto ordinary = makeCPUModule (5, 2, { 1, 1 }, { 5, 6 });
    // The flag and value are there, but the channel count is zero, so it is the count that limits
    // what gets written.
    auto withoutChannels = makeCPUModule (processorControl, 0, { 1 }, { 5 });
    auto withoutValues = makeCPUModule (processorControl, 2, {}, {});
    // Dropped after the helper has run, since the helper makes sure that a list exists.
    withoutValues->currentValues.reset();

    struct Case { const char* name; XDSPCompilableComponent* module; int dspType; bool pelmor; };

    const Case cases[] = {
        { "an ordinary module in the CPU slot", ordinary.get(),        1, true  },
        { "a second-family schematic",          trigger.get(),         0, true  },
        { "a second-family netlist",            trigger.get(),         1, false },
        { "no channels",                        withoutChannels.get(), 1, true  },
        { "no current values",                  withoutValues.get(),   1, true  },
        { "no CPU module",                      nullptr,               1, true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto pelmor = makeNetlist();
        XDSPOstrevinNetlist::Ptr ostrevin (new XDSPOstrevinNetlist());
        ostrevin->XinitializeNetlistHeader (1, 1);
        XDSPKavrelNetlist* netlist = c.pelmor ? static_cast<XDSPKavrelNetlist*> (pelmor.get()) : ostrevin.get();

        // In these cases there is no trigger to write, which counts as success and must not fail
        // the netlist.
        EXPECT_TRUE (XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (c.module, c.dspType, netlist));

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (entryOf (*pelmor, channel), untouchedEntry()) << channel;
    }
}

TEST (XDSPActionTrigger, ATriggerWithoutAnEntryFailsTheNetlist)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    // One element more than the table has entries, all with value 9, so the flags alone decide
    // which channel is a trigger.
    std::vector<int> enabled (65, 0), values (65, 9);

    // Channel 63 is the last entry; channel 64 has none.
    enabled[63] = 1;
    // The flags are copied into the module's values here, so the later changes to the vector do
    // not reach this module, and it can be used again at the end.
    auto lastEntry = makeCPUModule (processorControl, 64, enabled, values);
    auto netlist = makeNetlist();
    EXPECT_TRUE (XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (lastEntry.get(), 1, netlist.get()));
    EXPECT_EQ (entryOf (*netlist, 63), triggerEntry (0x00, 0x09));

    enabled[64] = 1;
    auto beyond = makeCPUModule (processorControl, 65, enabled, values);
    // The flag for channel 64 makes this fail as a whole instead of being passed over. The
    // temporary netlist lives until the call has returned.
    EXPECT_FALSE (XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (beyond.get(), 1, makeNetlist().get()));

    // A channel 64 that is not enabled is no trigger.
    enabled[64] = 0;
    auto quiet = makeCPUModule (processorControl, 65, enabled, values);
    EXPECT_TRUE (XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (quiet.get(), 1, makeNetlist().get()));

    // A netlist whose sections are not placed has no table to write.
    XDSPPelmorNetlist::Ptr unplaced (new XDSPPelmorNetlist());
    // The same module succeeded above, so the failure comes from the netlist, whose header was not
    // initialized.
    EXPECT_FALSE (XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (lastEntry.get(), 1, unplaced.get()));
}
