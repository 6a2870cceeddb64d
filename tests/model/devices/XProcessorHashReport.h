#pragma once

#include "XDeviceTestSupport.h"

#include <base/images/XDSPKavrelPreset.h>

#include <functional>
#include <vector>

//==============================================================================
/** What the second family's processor compile compares with an online box:
    the box reports the hashes of netlist, design and preset slots, and the
    compile answers modified 1 only when all of them match. Shared by the
    devices that build those images (the processor and the console). */
struct XProcessorHashCase
{
    const char* what;
    std::function<void (XFakePhysicalDevice&)> change;     ///< applied to the box's report
    KavrelDSPNetlistModifiedType expected;
};

/** One change a row: none, the netlist, the design, presets 0 and 69 (both
    compared) and 70 (not compared). */
inline std::vector<XProcessorHashCase> XprocessorHashCases()
{
    return {
        { "nothing",   [] (XFakePhysicalDevice&) {},                                  XNETLIST_SAME },
        { "netlist",   [] (XFakePhysicalDevice& b) { b.netlistHash = "00"; },          XNETLIST_DIFFERENT },
        { "design",    [] (XFakePhysicalDevice& b) { b.schematicHash = "00"; },        XNETLIST_DIFFERENT },
        { "preset 0",  [] (XFakePhysicalDevice& b) { b.presetHashes.set (0, "00"); },  XNETLIST_DIFFERENT },
        { "preset 69", [] (XFakePhysicalDevice& b) { b.presetHashes.set (69, "00"); }, XNETLIST_DIFFERENT },
        { "preset 70", [] (XFakePhysicalDevice& b) { b.presetHashes.set (70, "00"); }, XNETLIST_SAME },
    };
}

/** Compiles device, bound to the online box, has box report the hashes of
    the images that compile made, applies change to the report and compiles
    again: the second compile's verdict (XNETLIST_NOT_COMPARED when the first
    compile made no images). */
template <class Device>
KavrelDSPNetlistModifiedType XcompileAgainstReport (Device& device, XFakePhysicalDevice& box,
                                                    const std::function<void (XFakePhysicalDevice&)>& change)
{
    XDeviceCompileRun first;
    EXPECT_TRUE (first.run (device)) << first.message;

    if (device.netlistImage == nullptr || device.schematicImage == nullptr || device.presetImage == nullptr)
        return XNETLIST_NOT_COMPARED;

    box.netlistHash = device.netlistImage->XgetHash();
    box.schematicHash = device.schematicImage->XgetHash();
    box.presetHashes.clear();
    device.presetImage->XgenerateAllHash();

    for (juce::uint16 n = 0; n < XDSPKavrelPreset::C_maxPresetCount; ++n)
        box.presetHashes.add (device.presetImage->XgetHash (n));

    change (box);
    XDeviceCompileRun second;
    second.modified = XNETLIST_NOT_COMPARED;
    EXPECT_TRUE (second.run (device)) << second.message;
    EXPECT_TRUE (second.targetOnline);
    EXPECT_EQ (second.targetName, "Box");
    return second.modified;
}
