#pragma once

#include <proxy/dsp/XHeldDSPProxies.h>
#include "XOstrevinDeviceProxy.h"

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>

#include <functional>

class XDSPProxy;
class XDSPKavrelParameterID;

//==============================================================================
/**
    The live counterpart of one DSP processor of the older line. Besides what
    every device of the line does, it keeps a copy of the design the processor
    holds (netlist, schematic, presets, third-party control configuration) in
    per-device cache files, learns on each online check whether that design
    changed (comparing sizes and MD5 texts, reading only what differs), brings
    the processor's current values into the DSP proxies, re-reads them
    periodically (DSP_PERIODIC_READ seconds) and pushes new designs.

    @code
    proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_LOAD_DSP_DESIGN,
                                  netlist, schematic, presets, config, juce::var ("Hall"));
    @endcode

    Threads: commands run on pool threads and block them for each exchange;
    the timer runs on the message thread. One online check, push or firmware
    load holds the processor at a time; one value read at a time (a second
    returns at once). The DSP list lock guards the owned DSP proxies.
*/
class XOstrevinDSPDeviceProxy : public XOstrevinDeviceProxy
{
public:
    /** Takes ownership of identity. */
    explicit XOstrevinDSPDeviceProxy (XDeviceID* identity);

    /** Gives back the uses it holds on its DSP proxies. */
    ~XOstrevinDSPDeviceProxy() override;

    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3,
                                juce::var a4, juce::var a5) override;

    /** Stores the definition, then prepares the images from the cache files,
        clearing identity hashes that the files do not match. */
    void XsetDeviceDefinitionCache (XObjectDefinition* definition) override;

    /** The periodic re-read (command 15 every DSP_PERIODIC_READ + 2 ticks
        while online). Message thread. */
    void XtimerCallback() override;

    //==============================================================================
    /** Reads what the processor holds and differs from the images (all of it
        with forceFullRead), optionally the current values, optionally keeping
        the result in the identity and the cache files. False on any failure;
        true at once when another check of this processor runs. */
    bool xcheckDSPDeviceOnlineAction (bool forceFullRead, bool readCurrentValues, bool updateCache);

    /** Reads the processor's current values (preset 70) into the DSP proxies;
        true at once when another read runs. */
    bool XupdateAllDSPValueFromNetwork();

    /** Loads what differs of a design, verifies it, names, initialises and
        (after a new netlist) starts the processor, then reads its values.
        Ready status 1 on success. */
    bool xloadDeviceNetlistPresetSchematic (XDSPKavrelNetlist* netlist, XDSPKavrelPreset* presets,
                                            XDSPKavrelSchematic* schematic, XDSPKavrel3rdPartyControlConfig* config,
                                            const juce::String& name, bool force);

    /** Walks the current values in buffer (size bytes of preset 70) for the
        parameters the netlist names, at most 4094, each value the big-endian
        word at C_currentValueOffset + 4 i. False (logged) for a netlist
        without modules or a current-value preset that is not enabled. */
    static bool XreadCurrentValues (XDSPOstrevinNetlist& netlist, const juce::uint8* buffer, juce::uint32 size,
                                    const std::function<void (XDSPKavrelParameterID&, juce::int32)>& take);

    //==============================================================================
    const XDSPOstrevinNetlist& XgetDeviceNetlist() const noexcept     { return deviceNetlist; }
    XDSPOstrevinPreset& XgetDevicePresets() noexcept                  { return devicePresets; }
    const XDSPKavrelSchematic& XgetDeviceSchematic() const noexcept   { return deviceSchematic; }
    int XgetSyncCountdown() const noexcept                            { return syncCountdown.load(); }
    int XgetNumOwnedDSPProxies() const;

    /** Seconds between the online check attempts of command 6. */
    static std::atomic<int> C_onlineRetryPauseMs;

    static constexpr int C_currentValuePreset = 70;
    static constexpr juce::uint32 C_currentValueOffset = 4608;

private:
    bool xreadDesignInfo (unsigned int& netlistSize, juce::String& netlistHash,
                          unsigned int& schematicSize, juce::String& schematicHash);
    bool xcheckPresets (bool updateCache, bool& changed);
    bool xapplyCurrentValues (const juce::uint8* buffer, juce::uint32 size);
    bool xloadPresetBulk (juce::uint16 preset, juce::uint8* data, juce::uint32 size);
    bool xverifyPush (XDSPKavrelNetlist* netlist, XDSPKavrelPreset* presets, XDSPKavrelSchematic* schematic,
                      XDSPKavrel3rdPartyControlConfig* config, bool netlistLoaded);
    void xrestartSyncCountdown (int period);

    XDSPOstrevinNetlist deviceNetlist;
    XDSPKavrelSchematic deviceSchematic;
    XDSPOstrevin3rdPartyControlConfig deviceConfig;
    XDSPOstrevinPreset devicePresets;
    XHeldDSPProxies ownedDSPProxies;
    std::atomic<int> syncCountdown { 0 };
    std::atomic<bool> valueReadBusy { false };
    std::atomic<bool> designAbsent { false };   // the last check found a device without a design ("No Data")
};
