#pragma once

#include <juce_core/juce_core.h>

class XDeviceID;
class XDSPKavrelParameterID;

//==============================================================================
/**
    What the Ostrevin service tells the device proxy manager of the older
    processor line: heartbeats, device information, device notices, transfer
    progress, and what arrives while the service plays the device role.

    Called on the UDP processor threads of the service's servers, on the
    thread that runs a transfer and on TCP connection threads, several at
    once, without a lock of the service. Implementations guard their own
    state and reach models and views only through messages to the message
    thread.
*/
class XOstrevinDeviceServiceListener
{
public:
    virtual ~XOstrevinDeviceServiceListener() = default;

    /** A heartbeat (0x8000); status is the frame's sequence field. */
    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceID, unsigned short status) = 0;

    /** After each segment of a transfer: first and last segment flags, the
        localised label and the fraction done: 0 after the first segment, 1
        after the last (and after a single one). */
    virtual void XDeviceLocalProgressUpdate (juce::uint64 deviceID, bool first, bool last,
                                             const juce::String& label, double fraction) = 0;

    /** A valid device-information reply; identity lives only for the call, so
        keep a copy. The service passes online true. */
    virtual void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool online) = 0;

    /** 0x8002: the device recalled a preset. */
    virtual void XDevicePresetRecalled (juce::uint64 deviceID) = 0;

    /** 0x8035: the device runs a new netlist. */
    virtual void XDeviceNetlistRenewed (juce::uint64 deviceID) = 0;

    /** Device role: a computer-panel configuration or image arrived. */
    virtual void XConfigReLoadReceived() = 0;

    /** Device role: tablet firmware arrived and was kept. */
    virtual void XAndroidFirmwareLoadReceived() = 0;

    /** Device role: a controller asked to flash the front panel. */
    virtual void XDeviceFlashActionReceived (bool on) = 0;

    /** 0x8037: the device answered a UDP test. */
    virtual void XDeviceUDPTestResultReceived (juce::uint64 deviceID) = 0;
};

//==============================================================================
/**
    What the Ostrevin service tells the DSP proxy manager: the parameter values
    that devices report in DSP write and multi-write frames.

    Called on UDP processor threads (and TCP connection threads in the device
    role), several at once, without a lock of the service.
*/
class XOstrevinDSPServiceListener
{
public:
    virtual ~XOstrevinDSPServiceListener() = default;

    /** One value; parameter lives only for the call. */
    virtual void XDSPOstrevinDataUpdated (juce::uint64 deviceID, XDSPKavrelParameterID* parameter, int value) = 0;

    /** Before a multi-write frame is decoded: set interested to have it
        decoded (it starts false). */
    virtual void XDSPQueryInterestedInDevice (juce::uint64 deviceID, bool& interested) = 0;
};
