// What an Ostrevin processor sends back during a sync: its netlist image
// (read into the device's netlist copy) and its current values (preset 70),
// walked for every parameter the netlist names. Checked: the walk stays
// inside the value buffer, visits at most 4094 parameters and only runs on an
// enabled current-value preset of a netlist with modules.
//
// Input: a 16-bit big-endian length of the value buffer, then the netlist
// bytes up to the separator byte 0xA5, then the value bytes.

#include "XFuzzTarget.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>

KAVREL_FUZZ_TARGET (OstrevinCurrentValues)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);
    const auto valueSize = (juce::uint32) input.takeUint16();
    const auto netlistBytes = input.takeUntil (0xA5);
    const auto valueBytes = input.takeRest();

    juce::ReferenceCountedObjectPtr<XDSPOstrevinNetlist> netlist (new XDSPOstrevinNetlist());
    netlist->XinitializeNetlistHeader (1, 1);

    if (! netlist->XloadFromMemoryBuffer (netlistBytes.getData(), (juce::uint32) netlistBytes.getSize()))
        netlist->XinitializeNetlistHeader (1, 1);

    // The buffer the values arrive in is never longer than what was read.
    const auto size32 = juce::jmin (valueSize, (juce::uint32) valueBytes.getSize());
    int visited = 0;

    XOstrevinDSPDeviceProxy::XreadCurrentValues (*netlist, static_cast<const juce::uint8*> (valueBytes.getData()), size32,
                                                 [&] (XDSPKavrelParameterID&, juce::int32) { ++visited; });

    XfuzzCheck (visited <= (int) XDSPOstrevinNetlist::C_maxParameters, "more values than parameters");
    XfuzzCheck (visited == 0 || static_cast<const juce::uint8*> (valueBytes.getData())[0] == 0x00, "values of a disabled preset were taken");
    XfuzzCheck ((juce::uint32) visited * 4 + XOstrevinDSPDeviceProxy::C_currentValueOffset <= juce::jmax (size32, XOstrevinDSPDeviceProxy::C_currentValueOffset),
                "a value was read beyond the buffer");
    return 0;
}
