#pragma once

#include "XDSPKavrelTransport.h"

#include <array>
#include <functional>
#include <memory>

class XOstrevinService;
class XPelmorService;

//==============================================================================
/**
    The transports of the maker's two product lines, made once with the DSP
    proxy manager that owns them: the one place that reads a parameter's DSP
    type as a line.

    Devices are looked up in the Ostrevin line first, then in the Pelmor line,
    whatever the parameter's line: a box of either line may carry the other
    line's parameters.

    Any thread: the set never changes after construction.
*/
class XDSPKavrelLines
{
public:
    /** Makes both lines' transports, each with its line's service (which
        outlives the transports' users). */
    XDSPKavrelLines (XOstrevinService& ostrevin, XPelmorService& pelmor);

    /** The same on the process's services. */
    XDSPKavrelLines();
    ~XDSPKavrelLines();

    /** The transport of parameter's line; null for a DSP type of neither line
        (its proxy then sends nothing). Shared: a queued send keeps it alive. */
    std::shared_ptr<XDSPKavrelTransport> XgetTransport (const XDSPKavrelParameterID& parameter) const;

    /** The first device proxy kept under deviceId, in lookup order, or null. */
    XDeviceProxy* XfindDeviceProxy (juce::uint64 deviceId) const;

    /** The identity to talk to for deviceId: the first proxy, in lookup
        order, that has one; null when none has. */
    XDeviceID* XfindDeviceID (juce::uint64 deviceId) const;

    /** Calls visit for each line's transport, in lookup order. */
    void XforEachLine (const std::function<void (XDSPKavrelTransport&)>& visit) const;

private:
    std::array<std::shared_ptr<XDSPKavrelTransport>, 2> lines;   ///< in lookup order

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrelLines)
};
