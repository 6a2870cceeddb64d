#pragma once

#include <model/devices/XDeviceSeam.h>


//==============================================================================
/**
    The project devices' way to the network: the physical devices of
    XPhysicalDeviceManager (found by 64-bit id; a device tells its status
    listeners before it goes) and the Lua driver host.

    A generic protocol lays out a device's attributes from its device
    parameter-ID descriptions, and its devices are registered with the
    generic DSP service; Lua registrations go to the driver host with the
    driver's definition.

    Message thread only.
*/
class XProxyDeviceSeam : public XDeviceSeam
{
public:
    XProxyDeviceSeam() = default;
    ~XProxyDeviceSeam() override;

    XPhysicalDevice* XfindPhysicalDevice (juce::int64 id) override;

    /** The device attributes of protocol protocolID, with their defaults;
        false when no generic protocol has that id or it describes none. */
    bool XinitializeGenericProtocolParameter (int protocolID, XDeviceGenericParameterID& parameter) override;
    bool XregisterGenericProtocolProcessing (const juce::String& address, int protocolID,
                                             XDeviceGenericParameterID* parameter, juce::String& message) override;
    bool XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                             XDeviceGenericParameterID* parameter, juce::String& message) override;

    /** Installs the one instance as the model's device seam. Message thread,
        at start-up; calling it again is harmless. */
    static void XinstallSeam();

    /** The start of the message when no generic protocol has the id. */
    static const char* const C_noGenericProtocol;

    /** The start of the message when no Lua driver definition has the id. */
    static const char* const C_noLuaDriver;
};
