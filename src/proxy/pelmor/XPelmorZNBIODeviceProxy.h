#pragma once

#include "XPelmorDSPDeviceProxy.h"

//==============================================================================
/**
    The live counterpart of a wall-plate I/O device or amplifier of the Pelmor
    line ("ZNB-IO-XLR", "ZNB-IO-USB", "ZNB-IO-BT", "TARPA-AMP"). Each runs one
    fixed design per model: the proxy builds it from the embedded resources
    when the definition is cached, reloads it into a device it finds empty,
    keeps local status bit 0x80 set while the device runs another design, and
    pushes a project's netlist and third-party configuration (no schematic,
    no presets). It also reads the Bluetooth, USB and amplifier state of the
    models that have them (commands 41, 42, 44, and in each online check)
    into the identity, announced with "e". Everything else is the DSP proxy's.

    Threads: as the DSP proxy. The readers write the identity's fields in one
    stretch after both replies; views read them after "e" reaches them.
*/
class XPelmorZNBIODeviceProxy : public XPelmorDSPDeviceProxy
{
public:
    /** Takes ownership of identity. The default design stays empty until a
        definition is cached. */
    explicit XPelmorZNBIODeviceProxy (XDeviceID* identity);
    ~XPelmorZNBIODeviceProxy() override;

    //==============================================================================
    using XPelmorDSPDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;

    /** The DSP proxy's caching, then the model's flags and default design. */
    void XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition) override;
    using XPelmorDSPDeviceProxy::XsetDeviceDefinitionCache;

    /** Reads the netlist summary (and the netlist when it changed), the
        wall-plate state of the model, keeps bit 0x80 and reloads the default
        design into an empty device. False on failure (ready status 2 for an
        unreadable summary, 3 for a device still empty); true at once while
        another check runs. */
    bool xcheckDSPDeviceOnlineAction (bool forceNetlistRead, bool readCurrentValues, bool writeCache) override;

    /** Loads netlist (unless the device runs it already and force is clear)
        and, on a device with third-party control, config; verifies both by
        reading them back, records the netlist, names the device, starts the
        netlist and reads the values. The preset must be given but is not
        loaded; the schematic only lends its hash, size and project id. */
    bool xloadDeviceNetlistPresetSchematic (const XPelmorDesignPushRequest& request) override;

    /** A ".xfw" package (kind 4): the CPU image, and the main-board and
        front-panel images whose versions differ from the device's, each
        uploaded and read back; then the upgrade type (1, 2, 4 or 6) is
        selected. Other kinds: false, nothing logged. Pool thread. */
    bool xloadDeviceFirmware (XKavrelFirmware* firmware) override;

    /** Recovery kinds 10 to 13: the board's boot ID (0x6117 + kind) goes into
        the image, then the wall-plate procedure runs. Pool thread. */
    bool xloadDeviceUSBFirmware (XKavrelFirmware* firmware) override;

    static const char* const C_frontPanelFirmwarePath;   ///< "/root/tmp/board/frontpanel.bin"

    //==============================================================================
    /** @name Wall-plate state: two exchanges each ("Get" for flags and
        numbers, "GetStr" for texts); true and "e" when both were answered
        "Ok", and only then is anything stored. */
    bool xreadDeviceBluetoothInfo();
    bool xreadDeviceUSBInfo();
    bool xreadDeviceAmpInfo();

    /** Uploads an amplifier test command, its bytes as given, to the
        amplifier's "PowerTest" target; false without a Pelmor identity or
        when the upload fails. Caller's thread; blocks for the exchange. */
    bool XsendAmpTestCommand (const juce::MemoryBlock& command);

    /** @name How the device's value texts read: a flag is exactly "1"; a
        number is the leading decimal digits with an optional sign (0 without
        digits, clamped to 32 bits); a mute or standby is any non-zero number. */
    static bool XdecodeStateFlag (const juce::String& value);
    static int32_t XdecodeStateNumber (const juce::String& value);
    static bool XdecodeStateNonZero (const juce::String& value);

    //==============================================================================
    const XDSPPelmorNetlist& XgetDefaultNetlist() const noexcept        { return defaultNetlist; }
    const XDSPKavrelSchematic& XgetDefaultSchematic() const noexcept    { return defaultSchematic; }
    const juce::String& XgetDefaultNetlistHash() const noexcept         { return defaultNetlistHash; }
    const juce::String& XgetDefaultSchematicHash() const noexcept       { return defaultSchematicHash; }
    juce::uint32 XgetDefaultNetlistSize() const noexcept                { return defaultNetlistSize; }
    juce::uint32 XgetDefaultSchematicSize() const noexcept              { return defaultSchematicSize; }
    bool XhasBluetooth() const noexcept                                 { return hasBluetooth.load(); }
    bool XhasUSB() const noexcept                                       { return hasUSB.load(); }
    bool XhasAmplifier() const noexcept                                 { return hasAmplifier.load(); }

    /** Set while the device runs a design other than its model's. */
    static constexpr juce::uint32 C_designDiffersBit = 0x80;

private:
    bool xonlineCheck (bool forceNetlistRead, bool readCurrentValues, bool writeCache, bool& changed);
    bool xreloadDefaultNetlistSchematic();

    /** NetlistInit, a blank summary, the netlist, then the summary naming it. */
    bool xwriteNetlist (const juce::uint8* data, juce::uint32 size, const juce::String& netlistHash,
                        const juce::String& projectID, const juce::String& schematicHash, juce::uint32 schematicSize);
    bool xpush (XDSPKavrelNetlist* netlist, XDSPKavrelSchematic* schematic, XDSPKavrel3rdPartyControlConfig* config,
                const juce::String& deviceName, bool force);

    XDSPPelmorNetlist defaultNetlist;
    XDSPKavrelSchematic defaultSchematic;
    juce::String defaultNetlistHash, defaultSchematicHash;
    juce::uint32 defaultNetlistSize = 0, defaultSchematicSize = 0;
    std::atomic<bool> hasBluetooth { false }, hasUSB { false }, hasAmplifier { false };

    /** Set once the missing default design was reported: the online check
        retries every few seconds, and the model stays what it is. */
    std::atomic<bool> missingDefaultReported { false };
};
