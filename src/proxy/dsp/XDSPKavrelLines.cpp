/*
 * Holds one transport per product line and answers lookups by walking them in a fixed order. A
 * parameter's DSP type picks the transport its proxy will use, while a device id is tried on both
 * lines whatever the parameter.
 */
#include "XDSPKavrelLines.h"

#include <proxy/core/XDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDSPTransport.h>
#include <proxy/pelmor/XPelmorDSPTransport.h>

#include <network/ostrevin/XOstrevinService.h>
#include <network/pelmor/service/XPelmorService.h>

#include <base/parameters/XDSPKavrelParameterID.h>

// The order of this initialiser is the lookup order: swapping the two changes which line wins when
// both know a device id.
XDSPKavrelLines::XDSPKavrelLines (XOstrevinService& ostrevin, XPelmorService& pelmor)
    : lines { std::make_shared<XOstrevinDSPTransport> (ostrevin), std::make_shared<XPelmorDSPTransport> (pelmor) }
{
}

XDSPKavrelLines::XDSPKavrelLines()
    : XDSPKavrelLines (*XOstrevinService::XgetInstance(), *XPelmorService::XgetInstance())
{
}

XDSPKavrelLines::~XDSPKavrelLines() = default;

std::shared_ptr<XDSPKavrelTransport> XDSPKavrelLines::XgetTransport (const XDSPKavrelParameterID& parameter) const
{
    for (auto& line : lines)
        if ((int) line->XgetLine() == parameter.dspType)
            return line;

    return nullptr;
}

XDeviceProxy* XDSPKavrelLines::XfindDeviceProxy (juce::uint64 deviceId) const
{
    for (auto& line : lines)
        if (auto* proxy = line->XfindDeviceProxy (deviceId))
            return proxy;

    return nullptr;
}

XDeviceID* XDSPKavrelLines::XfindDeviceID (juce::uint64 deviceId) const
{
    // A proxy without an identity does not end the search. If the first line's proxy has none and
    // the second line's has one, this returns the second's identity, while XfindDeviceProxy still
    // returns the first proxy.
    for (auto& line : lines)
        if (auto* proxy = line->XfindDeviceProxy (deviceId))
            if (auto* identity = proxy->XgetDeviceID())
                return identity;

    return nullptr;
}

void XDSPKavrelLines::XforEachLine (const std::function<void (XDSPKavrelTransport&)>& visit) const
{
    for (auto& line : lines)
        visit (*line);
}
