#pragma once

#include "XPelmorDeviceProxy.h"

//==============================================================================
/**
    A wall controller of the Dravo line: online it checks for its runtime log
    and shows ready; command 19 loads a control-panel configuration
    (an XOstrevinPanelConfig) with its generic-protocol definition and Lua
    drivers, names the device and starts the panel (ready 1, or 2 on failure).

    Threads: commands run on "Proxy_Processor" pool threads and block them for
    their TCP exchanges.
*/
class XDravoDeviceProxy : public XPelmorDeviceProxy
{
public:
    explicit XDravoDeviceProxy (XDeviceID* identity);

    using XPelmorDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3) override;

    /** The runtime-log flag from the device's file information. */
    void xcheckDravoDeviceOnlineAction();

    /** The panel load of command 19. */
    bool xloadDevicePanelConfig (const juce::var& config, const juce::String& driverList, const juce::String& deviceName);

    static const char* const C_panelConfigFileName;       ///< "/./ControlPanelConfig.xml"
    static const char* const C_genericProtocolFileName;   ///< "/root/data/CustomGenericProtocolConf.xml"
};

//==============================================================================
/**
    The Quilo wall plate: a wall controller with firmware loaders of its own.
    The network load writes the CPU image and, when the plate's main-board
    version differs from the image's, the main-board image, checks each
    against its read-back and selects the upgrade; the USB load gives a
    generic recovery image the Quilo boot ID and runs the wall-plate procedure.
    Both run on a pool thread.
*/
class XZNBQuiloDeviceProxy : public XDravoDeviceProxy
{
public:
    explicit XZNBQuiloDeviceProxy (XDeviceID* identity);

    bool xloadDeviceFirmware (XKavrelFirmware* firmware) override;
    bool xloadDeviceUSBFirmware (XKavrelFirmware* firmware) override;

    static constexpr juce::uint16 C_quiloBootID = 0x6120;
};

//==============================================================================
/** A Pelmor device on another network, named by its IP address: the
    remote-device dialog makes one (id 99) for its probes. */
class XPelmorWanDeviceProxy : public XPelmorDeviceProxy
{
public:
    using XPelmorDeviceProxy::XPelmorDeviceProxy;
};
