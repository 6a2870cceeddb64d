#pragma once

#include "XOstrevinDeviceProxy.h"

#include <base/identities/XKavrelNetworkConfig.h>
#include <base/identities/XPelmorDeviceID.h>

#include <array>
#include <atomic>

class XPelmorDeviceDefinition;

//==============================================================================
/**
    The live counterpart of one device of the Pelmor processor family: its
    identity (an XPelmorDeviceID, owned through XDeviceProxy), the definition
    the proxy manager matched to it, the IO point counts of the cards it
    reports, and the family's remote commands, carried out through the
    XPelmorService.

    Commands arrive through XprocessRemoteCommand (XBaseProxy): 0 reset, 1 name,
    2 front-panel flash, 3 mute, 4 password, 5 Ethernet (an XKavrelNetworkConfig),
    6 online action, 9 TCP test, 10 UDP test, 11 UDP test on one interface,
    12 stop UDP test, 16 clear user data, 25 clock sync, 26 DNS server (int),
    27 time zone (bool, text), 39 remote-device information query (a probe,
    id 99, sends a change message after it), 40 read the device clock, 43 and 45 copy the
    runtime log or the diagnostic archive to a local file; the others go to
    the base, which logs them as unknown.

    Texts that travel as Pelmor values (names, passwords, time zones) are
    refused, logged and not sent when they hold ";", ":", CR, LF or NUL: the
    device reads those as segment and frame breaks.

    Threads: commands run on the caller's thread or a "Proxy_Processor" pool
    thread and block it for their TCP exchanges; the identity update and the
    status flags come from the Pelmor service's threads through the proxy
    manager. A queued or running command holds a use count (XgetUseCount) so
    the manager never deletes a proxy under it. Action letters reach the
    physical device on the message thread.
*/
class XPelmorDeviceProxy : public XOstrevinDeviceProxy
{
public:
    /** Takes ownership of identity (normally an XPelmorDeviceID; may be null). */
    explicit XPelmorDeviceProxy (XDeviceID* identity);
    ~XPelmorDeviceProxy() override;

    //==============================================================================
    /** @name Commands */
    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;

    /** Counted while a command is queued or runs. */
    void XpreppareProxyObjectForAsyncProcessing() override   { ++useCount; }
    void XfinishProxyObjectForAsyncProcessing() override     { --useCount; }
    int XgetUseCount() const noexcept                        { return useCount.load(); }

    //==============================================================================
    /** @name State */
    // The online flag, its "c" and commands 6 and 7 on a change come from the
    // line's common proxy.

    /** Card comparison, the base update, then the card ids re-derived from the
        device model and the IO counts rebuilt; "k" when the cards changed. */
    bool XcheckAndUpdateDeviceID (XDeviceID* fresh) override;

    /** Stores the heartbeat's status word: "e"; bit 0x40 drives the upgrading
        flag; a clearing of bit 0x100 asks the device for its information. */
    bool XsetDeviceIDStatusFlag (unsigned int flags) override;

    bool XisWanBasedDevice() const override;
    void XsetDeviceAsWanBased (bool wan);

    /** "CPU (<version>) Main Board (<main-board version>)"; empty without a
        Pelmor identity. */
    juce::String XgetDeviceFullVersionString() const;

    int XgetNumIOPoints (int kind, int behaviour) const noexcept;

    /** Keeps definition, then rebuilds the IO counts. */
    virtual void XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition);
    using XOstrevinDeviceProxy::XsetDeviceDefinitionCache;

    /** Recounts the IO points from the cards the identity reports. */
    void XreconstructCachedIOPoints();

    //==============================================================================
    /** @name Passwords and identity getters (empty, null or false without a
        Pelmor identity) */
    juce::String XgetDevicePassword() const;
    juce::String XgetDeviceLocalPassword() const;
    bool XisDeviceHasPassword() const;
    bool XisDevicePasswordValid() const;

    /** Stores password as the local password; true when force, or when the
        device has none or it matches. */
    bool XloginToDevice (const juce::String& password, bool force) override;

    bool XisFirmwareUpgrading() const;
    const juce::uint8* XgetDeviceDanteMacAddress (int interface) const;
    const juce::uint8* XgetDeviceDanteIPAddress (int interface) const;
    const juce::uint8* XgetDeviceDanteSubnetMaskAddress (int interface) const;
    const juce::uint8* XgetDeviceDanteGatewayAddress (int interface) const;
    bool XgetDeviceDanteDHCPEnableFlag (int interface) const;
    const juce::uint8* XgetDeviceDante1MacAddress() const        { return XgetDeviceDanteMacAddress (0); }
    const juce::uint8* XgetDeviceDNSIP() const;
    bool XgetDeviceNTPEnabled() const;
    juce::String XgetDeviceTimeZone() const;

    XPelmorDeviceID* XgetPelmorDeviceID() const noexcept;

    //==============================================================================
    /** @name Device operations (caller's thread; false after one log line) */
    bool xremoteResetDevice() override;
    bool xperformClearAllUserData() override;
    bool xperformTCPTest() override;
    bool xperformUDPTest() override;
    bool xperformUDPTestOnInterface (const juce::String& interfaceAddress) override;
    bool xsetDeviceName (const juce::String& name) override;
    bool xsetDevicePassword (const juce::String& password) override;
    bool xsetDeviceEthernet (XKavrelNetworkConfig* config) override;
    bool xflashDeviceFrontPanel (bool on) override;
    bool xmuteDevice (bool on) override;
    bool xsyncDeviceRealTimeClock() override;
    bool xsetDNSIP (unsigned int address) override;
    bool xsetTimeZone (bool ntpEnabled, const juce::String& zone) override;

    /** Copies devicePath on the device to localPath (absolute): written to a
        temporary file beside it and moved over it only once complete. */
    bool xreadDeviceFileToLocalFile (const juce::String& devicePath, const juce::String& localPath, bool unzip);

    //==============================================================================
    /** @name Pure helpers */
    static constexpr int C_networkConfigRecordSize = 17;

    /** The record "/Sys/NetworkConfig" takes: IP, gateway, subnet mask (first
        octet first), DHCP byte, DNS server. */
    static std::array<juce::uint8, C_networkConfigRecordSize> XbuildNetworkConfigRecord (const XKavrelNetworkConfig& config);

    /** True when text may travel as a Pelmor value: no ";", ":", CR, LF or NUL. */
    static bool XisSafePelmorValue (const juce::String& text);

    /** Dotted text of an IPv4 address held first octet most significant. */
    static juce::String XaddressToText (unsigned int address);

    //==============================================================================
    /** @name UDP test fields, shared with the manager's reply handler (the
        test states are the line's common ones) */
    std::atomic<int> udpTestResult { 0 };       ///< 0 when a test starts, -1 when it cannot
    std::atomic<juce::int64> udpTestSendTime { 0 };   ///< ms since 1970
    std::atomic<int> udpTestRequestsSent { 0 };
    std::atomic<int> udpTestReplies { 0 };
    std::atomic<int> udpTestLost { 0 };
    std::atomic<int> udpTestProbeAge { -1 };    ///< -1: no probe outstanding
    std::atomic<bool> udpTestContinuous { false };
    std::atomic<bool> udpTestRunning { false };
    juce::String udpTestInterface;
    static constexpr int C_udpDelayBuckets = 13;
    std::atomic<int> udpTestDelayCounts[C_udpDelayBuckets] {};

    /** The bucket of a reply delay in ms: <=1, 2, 3, 4-5, 6-10, 11-20, 21-30,
        31-50, 51-100, 101-500, 501-1000, 1001-2000, above. */
    static int XgetUDPDelayBucket (juce::int64 delayMs) noexcept;


    /** Wall-clock ms of the last full refresh (the manager's 10001 ms rule). */
    std::atomic<juce::int64> lastRefreshTime { 0 };

    /** Countdown base in seconds: 10 for a device behind a wide-area link. */
    void XsetOnlineToleranceExtra (int seconds) noexcept          { onlineToleranceExtra = seconds; }

    /** Boots the device on portPath into recovery or diagnostic mode kind.
        False (logged): the serial boot dialogue is not part of this build. */
    bool XbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind);

    /** Network firmware loads are not part of this build: false, logged. */
    bool xloadDeviceFirmware (XKavrelFirmware* firmware) override;

    //==============================================================================
    juce::String deviceFirmwarePath { "/root/tmp/Firmware.zip" };
    bool runtimeLogPresent = false;

    static const char* const C_logfileFileName;         ///< "/root/tmp/kavrel_runtime.log"
    static const char* const C_diagnosticZipFileName;   ///< "/root/tmp/kavrel_log.tar.gz"

    /** Largest device file xreadDeviceFileToLocalFile accepts. */
    static constexpr unsigned int C_maxDeviceFileSize = 256u * 1024u * 1024u;

    /** 1: the network side runs (set by the start-up). */
    static std::atomic<juce::uint8> C_pelmorDeviceProxyMode;

    static constexpr int C_cardIdNone = 9999999;

    /** The device id of the remote-device dialog's probes. */
    static constexpr juce::uint64 C_probeDeviceID = 99;
    static constexpr int C_ioKinds = 21;
    static constexpr int C_ioBehaviours = 3;

private:
    bool xsendValue (const char* operation, const juce::String& target, const juce::String& value, bool text);
    bool xudpBroadcast (const char* operation, int command, const juce::StringArray& pathsAndValues, bool toUniverse);
    void xsetReadyStatusAndAnnounce (int status);

    XPelmorDeviceDefinition* pelmorDefinition = nullptr;
    juce::uint32 ioPoints[C_ioKinds][C_ioBehaviours] {};
    std::atomic<int> useCount { 0 };
};

//==============================================================================
/** Registers the Pelmor proxy classes with the object factory. */
struct XPelmorProxyRegistration
{
    static void XregisterClasses();
};
