#pragma once

#include "XOstrevinCPUMessage.h"

class XOstrevinDeviceID;

//==============================================================================
/**
    The device information a device answers the discovery request (14) with,
    command 0x800E: 1030 payload bytes, L = 1048. Body offsets (payload offset
    minus 6):

    @code
    0 analog board ID        1 analog board version   2 model name (32)
    34 firmware version (16) 50 eight password slots of 8 (slot 0 the password)
    114 MAC (6)              120 IP (4)     124 gateway (4)   128 subnet mask (4)
    132 device name (32)     164 DHCP       165 last recalled preset
    166 uninitialised        167 boot ID (2)          169 panel ID   170 panel version
    171, 172 two identification bytes
    173 Dante 1: IP, gateway, mask (4 each), DHCP (1)
    186 Dante 2: the same    199 console application type
    200 firmware upgrade pending (1 = yes)            201 reserved (823)
    @endcode
*/
class XOstrevinCPUDeviceInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUDeviceInfoPayload() : XOstrevinCPUPayload (C_bodySize) {}

    XOstrevinNumberField<juce::uint8> analogID, analogVersion;
    XOstrevinByteField modelName, version, passwords, mac, ip, gateway, subnetMask, deviceName;
    XOstrevinNumberField<juce::uint8> dhcp, lastRecalledPreset, uninitialised;
    XOstrevinNumberField<juce::uint16> bootID;
    XOstrevinNumberField<juce::uint8> panelID, panelVersion, infoByte1, infoByte2;
    XOstrevinByteField dante1IP, dante1Gateway, dante1SubnetMask;
    XOstrevinNumberField<juce::uint8> dante1DHCP;
    XOstrevinByteField dante2IP, dante2Gateway, dante2SubnetMask;
    XOstrevinNumberField<juce::uint8> dante2DHCP, consoleApp, firmwareUpgrade;

    static constexpr juce::uint32 C_bodySize = 1024;

    /** Frame offset and size of the eight password slots, which captures mask. */
    static constexpr juce::uint32 C_passwordFrameOffset = 75;
    static constexpr juce::uint32 C_passwordSize = 64;

protected:
    void xbindBody (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 bodyStart) override;
};

//==============================================================================
/** The device-information message, with the conversions to and from a device
    identity. */
class XOstrevinCPUDeviceInfoMessage : public XOstrevinCPUPayloadMessage<XOstrevinCPUDeviceInfoPayload>
{
public:
    /** Fills identity from the bound frame: every field of the layout, the ID
        from the MAC (most significant byte first), the IP through its setter
        after the mask, so the derived broadcast address is IP OR NOT mask. */
    void XreadDeviceID (XOstrevinDeviceID& identity) const;

    /** Fills the frame from identity (the inverse of XreadDeviceID), with the
        version from its getter and a pending upgrade of false written as 255.
        The password slots stay zero: the application never announces one. */
    void XloadDeviceID (const XOstrevinDeviceID& identity) const;

    /** The frame's L when it carries the whole device information. */
    static constexpr juce::uint32 C_frameLength = 18 + XOstrevinCPUPayload::C_headerSize + XOstrevinCPUDeviceInfoPayload::C_bodySize;

    /** For captures: overwrites the password slots of a device-information
        frame (a CPU frame of command 0x800E that holds them) with '*'. Other
        frames are left alone. */
    static void XmaskPasswords (juce::uint8* frame, juce::uint32 size) noexcept;
};
