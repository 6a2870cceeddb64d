#pragma once

#include <juce_core/juce_core.h>

class XDSPKavrelNetlist;
class XIO;
class XProjectContainer;

//==============================================================================
/**
    The parts of a Pelmor processor's netlist that only the project knows when
    it is pushed: which device ports feed the processor's network inputs, and,
    for the project's controller, the generic protocols and Lua drivers its
    control logic uses.

    Holds nothing: each call fills the netlist from what it is handed and
    leaves any netlist of another family alone. Message thread only.
*/
struct XPelmorNetlistCompletion
{
    /** The 64 network-logic and 64 network-control entries of netlist, in the
        order of the network inputs among inputPoints: the device id and port
        index of the port that feeds each through its network cable (0, 0 when
        none does); the entries past the inputs are zero. */
    static void XfillNetworkConfiguration (const juce::Array<XIO*>& inputPoints, XDSPKavrelNetlist& netlist);

    /** The generic protocols the project's control blocks use, written through
        protocolFile (created readable by the user only and removed once its
        bytes are in the netlist; logged when that fails), and the installed
        Lua drivers as a blank-separated list. Nothing without a control
        schematic. */
    static void XfillControllerProtocols (const XProjectContainer& project, const juce::File& protocolFile,
                                          XDSPKavrelNetlist& netlist);

    /** The generic-protocol file of a push for the device mapped as
        mappedDeviceID: the data folder, "/", the id and
        "temp_ControlGenericProtocol.xml". */
    static juce::File XprotocolFile (juce::int64 mappedDeviceID);
};
