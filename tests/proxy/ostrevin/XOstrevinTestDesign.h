#pragma once

#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>

//==============================================================================
// A small design of the older processor line, pushed by the proxy tests and by
// the rig's tests against devsim.

using XTestNetlist = juce::ReferenceCountedObjectPtr<XDSPOstrevinNetlist>;
using XTestSchematic = juce::ReferenceCountedObjectPtr<XDSPKavrelSchematic>;
using XTestPreset = juce::ReferenceCountedObjectPtr<XDSPOstrevinPreset>;
using XTestConfig = juce::ReferenceCountedObjectPtr<XDSPOstrevin3rdPartyControlConfig>;

constexpr int xDSPTestParameters = 3;

/** Where the parameters of a test design sit: parameter number i of channel
    0, aux 0 of module firstModule + moduleStep x i, a module of moduleType. */
struct XTestLayout
{
    juce::uint16 firstModule = 5, moduleStep = 0;
    juce::uint8 moduleType = 1;
};

/** A design of three parameters (of one module by default), a schematic and
    presets 0 and 5. Parameter i carries designValueOf (designValue, i) in the
    netlist, preset 0 sets presetValue + i and preset 5 presetValue + 1 + i. */
struct XTestDesign
{
    explicit XTestDesign (juce::uint64 device, int presetValue = 11, int designValue = 0, XTestLayout layout = {})
    {
        netlist->XinitializeNetlistHeader (device, 1);
        netlist->XsetHeaderNumOfModule (0, 1);

        for (int p = 0; p < xDSPTestParameters; ++p)
        {
            netlist->XwriteNextModuleNumber ((juce::uint16) (layout.firstModule + layout.moduleStep * p));
            netlist->XwriteNextChannel (0);
            netlist->XwriteNextAux (0);
            netlist->XwriteNextParameterNumber ((juce::uint8) p);
            netlist->XwriteNextModType (layout.moduleType);
            netlist->XwriteNextDefaultValue (designValueOf (designValue, p));
        }

        netlist->XgenerateHash();

        schematic->XsetDeviceID (device, "project", 1000);
        auto* bytes = schematic->XcreateSchematicBuffer (3000);

        for (int i = 0; i < 3000; ++i)
            bytes[i] = (juce::uint8) (i * 7);

        schematic->XgenerateHash();

        presets->XinitializePresetHeader (device);
        setPreset (*presets, 0, presetValue);
        setPreset (*presets, 5, presetValue + 1);

        config->XinitializeBuffer();
    }

    /** The value parameter i carries in a design made with designValue: of
        both signs from the second on, all zero for a designValue of 0. */
    static int designValueOf (int designValue, int i)  { return designValue * (1 - 2 * i); }

    static void setPreset (XDSPOstrevinPreset& p, juce::uint16 slot, int value)
    {
        p.XclearPreset (slot);
        p.XenablePreset (slot, "P" + juce::String (slot), false);

        for (int i = 0; i < xDSPTestParameters; ++i)
            p.XwriteNextPresetValue (slot, value + i);

        p.XgenerateHash (slot);
    }

    bool push (XOstrevinDSPDeviceProxy& proxy, bool force = false)
    {
        return proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, force ? XPROXY_FORCE_LOAD_DSP_DESIGN : XPROXY_LOAD_DSP_DESIGN,
                                            juce::var (netlist.get()), juce::var (schematic.get()), juce::var (presets.get()),
                                            juce::var (config.get()), juce::var ("Hall"));
    }

    XTestNetlist netlist { new XDSPOstrevinNetlist() };
    XTestSchematic schematic { new XDSPKavrelSchematic() };
    XTestPreset presets { new XDSPOstrevinPreset() };
    XTestConfig config { new XDSPOstrevin3rdPartyControlConfig() };
};
