#pragma once

#include <XNetworkTestSupport.h>

#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <network/ostrevin/XOstrevinMessage.h>

#include <memory>
#include <vector>

//==============================================================================
using XBytes = std::vector<juce::uint8>;

/** The frame a message holds: its first L + 2 bytes (L32 + 2 when extended). */
inline XBytes XframeOf (const XOstrevinMessage& m)
{
    const juce::uint32 length = m.XgetLengthField() == XOstrevinMessage::C_extendedMarker ? m.XgetExtendedLengthField()
                                                                                          : m.XgetLengthField();
    return XBytes (m.XgetBuffer(), m.XgetBuffer() + length + 2);
}

/** An Ostrevin identity with the given MAC (and the ID formed from it) and IP. */
inline std::unique_ptr<XOstrevinDeviceID> XmakeOstrevinIdentity (std::initializer_list<juce::uint8> mac,
                                                                 std::initializer_list<juce::uint8> ip = { 127, 0, 0, 1 })
{
    auto identity = std::make_unique<XOstrevinDeviceID>();
    std::copy (mac.begin(), mac.end(), identity->deviceMAC);

    for (auto byte : identity->deviceMAC)
        identity->deviceID = (identity->deviceID << 8) | byte;

    const juce::uint8 mask[4] = { 255, 0, 0, 0 };
    std::copy (mask, mask + 4, identity->deviceSubnetMask);
    identity->XsetDeviceIP (XBytes (ip).data());
    return identity;
}

/** Makes identity the application's own for the codec, and forgets it again. */
class XScopedSystemDevice
{
public:
    explicit XScopedSystemDevice (const XDeviceID* identity)  { XOstrevinMessage::C_systemDevice = identity; }
    ~XScopedSystemDevice()                                   { XOstrevinMessage::C_systemDevice = nullptr; }
};

/** A DSP parameter address of the older line. */
inline std::unique_ptr<XDSPKavrelParameterID> XmakeParameter (const juce::String& name, juce::uint8 type, juce::uint16 module,
                                                               juce::uint8 channel, juce::uint8 aux, juce::uint8 param)
{
    auto id = std::make_unique<XDSPKavrelParameterID>();
    id->XsetModuleDefinitionName (name);
    id->XsetDSPModType (type);
    id->XsetModulePermID (module);
    id->XsetDSPChannelID (channel);
    id->XsetDSPAuxID (aux);
    id->XsetDSPParamID (param);
    return id;
}
