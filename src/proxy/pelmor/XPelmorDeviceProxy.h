#pragma once

#include <proxy/ostrevin/XOstrevinDeviceProxy.h>

#include <base/identities/XKavrelNetworkConfig.h>
#include <base/identities/XPelmorDeviceID.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class XPelmorDeviceDefinition;
class XPelmorSerialDialogue;
class XPelmorFirmware;
class XPelmorRecoveryFirmware;
class XPelmorService;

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
    /** Takes ownership of identity (normally an XPelmorDeviceID; may be null);
        the exchanges go through the process's XPelmorService. */
    explicit XPelmorDeviceProxy (XDeviceID* identity);

    /** Takes ownership of identity; the exchanges go through service, which
        must outlive the proxy and every request it hands out. */
    XPelmorDeviceProxy (XDeviceID* identity, XPelmorService& service);
    ~XPelmorDeviceProxy() override;

    //==============================================================================
    /** @name Commands */
    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;

    //==============================================================================
    /** @name State */
    // The online flag, its "c" and commands 6 and 7 on a change come from the
    // line's common proxy.

    /** Works out fresh's card ids from its card types (in place), compares the
        cards, runs the base update, then re-derives the held card ids and
        rebuilds the IO counts; "k" when the cards changed. */
    bool XcheckAndUpdateDeviceID (XDeviceID* fresh) override;

    /** Sets the Dante card id and the 24 card ids of pelmor from its card types
        through the card table of its model's definition; C_cardIdNone for all
        when the definition has no device model, nothing when the model name
        names no Pelmor definition. */
    static void XworkOutCardIDs (XPelmorDeviceID& pelmor);

    /** Stores the heartbeat's status word: "e"; bit 0x40 drives the upgrading
        flag; a clearing of bit 0x100 asks the device for its information. */
    bool XsetDeviceIDStatusFlag (unsigned int flags) override;

    bool XisWanBasedDevice() const override;
    void XsetDeviceAsWanBased (bool wan);

    /** "CPU (<version>) Main Board (<main-board version>)"; empty without a
        Pelmor identity. */
    juce::String XgetDeviceFullVersionString() const override;

    int XgetNumIOPoints (int kind, int behaviour) const noexcept;

    /** Keeps definition, then rebuilds the IO counts. */
    virtual void XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition);

    /** A Pelmor definition takes the Pelmor path above (the subclass's, when it
        has one), whatever the caller's pointer types; any other the base's. */
    void XsetDeviceDefinitionCache (XObjectDefinition* definition) override;

    /** Recounts the IO points from the cards the identity reports. */
    void XreconstructCachedIOPoints();

    //==============================================================================
    /** @name Identity getters (empty, null or false without a Pelmor
        identity); the passwords are the older line's, which read either
        identity */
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

    /** The clock text of the last read (command 40), copied under the lock a
        pool thread writes it under; empty before any read. Any thread. */
    juce::String XgetDeviceRealTimeClock() const;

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

    /** Closes the service's connections to the device, its control connection
        included; false without a Pelmor identity. Caller's thread. */
    bool XdisconnectRemoteDevice();

    //==============================================================================
    /** @name Requests a worker makes for a view

        Each is bound to the service and never to the proxy, so a worker may
        run it after the proxy has gone; each blocks the thread that runs it
        for a TCP exchange. Built on any thread. */

    /** Asks the device named by its argument to boot into recovery (the
        upgrade set request of kind 8); true when it took the request. */
    using XRecoveryBootRequest = std::function<bool (XDeviceID& identity)>;
    XRecoveryBootRequest XgetRecoveryBootRequest() const;

    /** Asks the device (a copy of the identity held now) to prepare its
        diagnostic archive ("/CPU/Log/Prepare" set to 1); true on "Ok". */
    std::function<bool()> XgetLogPrepareRequest() const;

    /** Asks the device (a copy of the identity held now) whether its
        diagnostic archive (C_diagnosticZipFileName) is there; true when it
        is, with a size other than 0. */
    std::function<bool()> XgetDiagnosticArchiveQuery() const;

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
    /** @name UDP test state of this family

        The test states are the line's common ones; the commands (pool
        thread) start a test, the manager's reply handler (service thread)
        counts its answers. Any thread. */

    /** 0 when a test starts, -1 when it cannot. */
    int XgetUDPTestResult() const noexcept                          { return udpTestResult.load(); }

    /** Wall-clock ms of the last probe. */
    juce::int64 XgetUDPTestSendTime() const noexcept                { return udpTestSendTime.load(); }
    void XsetUDPTestSendTime (juce::int64 ms) noexcept              { udpTestSendTime = ms; }

    /** Seconds since the outstanding probe went out; -1 when none is. */
    int XgetUDPTestProbeAge() const noexcept                        { return udpTestProbeAge.load(); }
    void XsetUDPTestProbeAge (int seconds) noexcept                 { udpTestProbeAge = seconds; }

    bool XisUDPTestContinuous() const noexcept                      { return udpTestContinuous.load(); }
    void XsetUDPTestContinuous (bool continuous) noexcept           { udpTestContinuous = continuous; }

    int XgetUDPTestReplies() const noexcept                         { return udpTestReplies.load(); }

    /** The count of replies in a bucket of XgetUDPDelayBucket; 0 outside. */
    int XgetUDPTestDelayCount (int bucket) const noexcept;

    /** Takes the device's answer to a UDP test at nowMs (wall clock): a
        single test is answered (state 2); a continuous one counts the reply
        and its delay when a probe is outstanding. False when nothing was
        counted (a continuous test without a probe outstanding), so no "h"
        is due. Service thread. */
    bool XtakeUDPProbeReply (juce::int64 nowMs);

    static constexpr int C_udpDelayBuckets = 13;

    /** The bucket of a reply delay in ms: <=1, 2, 3, 4-5, 6-10, 11-20, 21-30,
        31-50, 51-100, 101-500, 501-1000, 1001-2000, above. */
    static int XgetUDPDelayBucket (juce::int64 delayMs) noexcept;

    //==============================================================================
    /** @name Firmware: network loads, the serial boot console, USB recovery */

    /** Queues command 30 (boot into recovery mode 6 or diagnostic mode 7, 8 on
        the device behind portPath) on a pool thread; true when a thread took
        it. The outcome arrives as "l", "m" and "n". Any thread. */
    bool XbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind);

    /** Queues command 24 with a Pelmor recovery image (kind 4) bound to its
        port; other kinds have no USB recovery here (false, errorText set). */
    bool XloadUSBFirmwareFile (XKavrelFirmware::Ptr firmware, juce::String& errorText) override;

    /** Command 23: uploads the image (kind 3 or 4) to deviceFirmwarePath, reads
        it back, compares byte for byte and then asks the device to run it.
        Pool thread. */
    bool xloadDeviceFirmware (XKavrelFirmware* firmware) override;

    /** Command 24: a recovery image's procedure by its recovery kind (2, 4, 5
        main board and I/O; 3 CPU board), one at a time. Pool thread. */
    bool xloadDeviceUSBFirmware (XKavrelFirmware* firmware) override;

    /** Command 30's dialogue: waits without limit for the boot loader's prompt
        and answers it. Pool thread. */
    bool xbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind);

    /** The CPU board procedure: the recovery program in 4-byte words, the
        erase, then 2048 framed blocks of the 33554432-byte flash image. */
    bool xprocessPelmorUSBDSPFirmwareUpgrade (const juce::String& serialPort, unsigned char* program, unsigned int programLength,
                                              unsigned char* flashImage, unsigned int flashImageLength, unsigned char, unsigned char);

    /** The main-board and I/O procedure (kinds 2, 4, 5): 4098-byte blocks the
        device asks for one by one. */
    bool xprocessPelmorUSBMainIOFirmwareUpgrade (int kind, const juce::String& serialPort, unsigned char* image,
                                                 unsigned int imageLength, unsigned char bootIdHigh, unsigned char bootIdLow);

    /** The wall-plate procedure: the erase, then 4096 framed blocks of the
        33554432-byte image. */
    bool xprocessQuiloUSBFirmwareUpgrade (const juce::String& serialPort, unsigned char* image, unsigned int imageLength,
                                          bool, bool);

    /** The pause of one console poll in milliseconds; time-outs count 20 ms a
        poll whatever it is, so tests run the dialogues faster with 1. */
    int XgetSerialPollPauseMs() const noexcept                      { return serialPollPauseMs.load(); }
    void XsetSerialPollPauseMs (int milliseconds) noexcept          { serialPollPauseMs = milliseconds; }

    //==============================================================================
    /** The file on the device that network firmware images are uploaded to. */
    const juce::String& XgetDeviceFirmwarePath() const noexcept     { return deviceFirmwarePath; }

    /** Whether the device held its runtime log at the last online check. */
    bool XisRuntimeLogPresent() const noexcept                      { return runtimeLogPresent.load(); }

    static const char* const C_logfileFileName;         ///< "/root/tmp/kavrel_runtime.log"
    static const char* const C_diagnosticZipFileName;   ///< "/root/tmp/kavrel_log.tar.gz"

    /** Largest device file xreadDeviceFileToLocalFile accepts. */
    static constexpr unsigned int C_maxDeviceFileSize = 256u * 1024u * 1024u;

    /** Largest file xreadDeviceFileToLocalFile unpacks from a zipped device
        file: the one zipped file asked for is the project backup, a design
        file, which stays far below this. */
    static constexpr juce::int64 C_maxUnpackedDeviceFileSize = 64 * 1024 * 1024;

    /** 1: the network side runs (set by the start-up). */
    static std::atomic<juce::uint8> C_pelmorDeviceProxyMode;

    static constexpr int C_cardIdNone = 9999999;

    /** The device id of the remote-device dialog's probes. */
    static constexpr juce::uint64 C_probeDeviceID = 99;
    static constexpr int C_ioKinds = 21;
    static constexpr int C_ioBehaviours = 3;

protected:
    /** The service this family's exchanges go through, given when the proxy
        was built. */
    XPelmorService& pelmorService;

    /** Set by a subclass's constructor, before any load can run. */
    void xsetDeviceFirmwarePath (const juce::String& path)          { deviceFirmwarePath = path; }
    void xsetRuntimeLogPresent (bool present) noexcept              { runtimeLogPresent = present; }

    /** Ends a USB procedure or boot before its line is open: the log line,
        status row, progress 0 and "n"; false. */
    bool xrefuseUSBDialogue (const juce::String& logLine, int row);

    /** The text of a message-table row. */
    static juce::String xmessageText (int row);

    /** Sets or clears the identity's upgrading flag. */
    void xsetUpgradingFlag (bool on);

    /** One image of a network firmware load and the device file it goes to. */
    struct XDeviceImage
    {
        juce::String devicePath;
        const juce::uint8* bytes = nullptr;
        juce::uint32 length = 0;
        juce::String validationText;   ///< the log line's start when its read-back differs
    };

    /** Plans two progress steps per image and marks the load as running;
        uploads every image to its file and reads each back, in order, then
        compares them byte for byte in the same order. A failed request logs
        loadFailure; the first difference logs the image's validation text, the
        zero-based position, " value:", the image's byte and " device value:",
        the device's. False at the first failure, with the load marked as
        ended. Pool thread. */
    bool xloadAndVerifyDeviceImages (const std::vector<XDeviceImage>& images, const juce::String& loadFailure);

    /** Tells the device which upgrade follows; on failure logs caller + "error
        sending upgrade SETSTR command!" and marks the load as ended. */
    bool xsendUpgradeType (const juce::String& caller, XPelmorDeviceID* device, int upgradeType);

    /** What a board's firmware load knows of the device as it starts. */
    struct XBoardLoad
    {
        XPelmorDeviceID* device = nullptr;      ///< null when the load cannot start
        juce::uint16 bootID = 0;                ///< the cached definition's
        juce::String version, mainVersion, frontVersion;
        std::vector<XDeviceImage> images;
    };

    /** The identity a board's firmware load needs: a Pelmor identity and a
        cached definition with a boot ID; otherwise caller + "Invalid Device ID
        object" is logged and the device left null. The version texts are read
        under the device mutex; images stays empty. */
    XBoardLoad xfirmwareLoadIdentity (const juce::String& caller);

    /** The start every board's network load shares: the identity (as
        xfirmwareLoadIdentity gives it), the progress steps cleared and the
        CPU image as the first of images. The device is null when the identity
        is missing or the image is empty (caller + "Invalid CPU firmware
        buffer size!"). */
    XBoardLoad xstartBoardFirmwareLoad (const juce::String& caller, XPelmorFirmware& image);

    /** Adds image's main-board part to images, for C_mainBoardFirmwarePath.
        False, with caller + "Invalid main board firmware buffer size!"
        logged, when the package carries none. */
    bool xaddMainBoardImage (const juce::String& caller, XPelmorFirmware& image, std::vector<XDeviceImage>& images);

    /** Where every board's main-board image goes on the device. */
    static const char* const C_mainBoardFirmwarePath;   ///< "/root/tmp/board/mainboard.xfw"

    /** The USB load of a wall plate: the image must reach past the boot-ID
        field at 0x42000 and carry the generic boot ID (or bootID already); it
        gets bootID, then the wall-plate procedure runs with the USB loading and
        upgrading flags set. caller starts the log lines. Pool thread. */
    bool xloadWallPlateUSBFirmware (XPelmorRecoveryFirmware& image, juce::uint16 bootID, const juce::String& caller);

    /** The boot ID of a recovery image made for no model in particular. */
    static constexpr juce::uint16 C_genericRecoveryBootID = 0x4040;

    /** A console dialogue on port whose status, letters and abort are this proxy's. */
    std::unique_ptr<XPelmorSerialDialogue> xmakeSerialDialogue (const juce::String& port);

private:
    bool xsendValue (const char* operation, const juce::String& target, const juce::String& value, bool text);
    bool xudpBroadcast (const char* operation, int command, const juce::StringArray& pathsAndValues, bool toUniverse);
    void xsetReadyStatusAndAnnounce (int status);

    // The clock text is written by the read on a pool thread while a setup page
    // paints it.
    mutable juce::CriticalSection clockLock;

    std::atomic<int> udpTestResult { 0 };
    std::atomic<juce::int64> udpTestSendTime { 0 };
    std::atomic<int> udpTestRequestsSent { 0 };
    std::atomic<int> udpTestReplies { 0 };
    std::atomic<int> udpTestLost { 0 };
    std::atomic<int> udpTestProbeAge { -1 };
    std::atomic<bool> udpTestContinuous { false };
    std::atomic<bool> udpTestRunning { false };
    juce::String udpTestInterface;      // the command's thread only
    std::atomic<int> udpTestDelayCounts[C_udpDelayBuckets] {};

    std::atomic<int> serialPollPauseMs { 20 };
    juce::String deviceFirmwarePath { "/root/tmp/Firmware.zip" };
    std::atomic<bool> runtimeLogPresent { false };

    XPelmorDeviceDefinition* pelmorDefinition = nullptr;
    juce::uint32 ioPoints[C_ioKinds][C_ioBehaviours] {};
};

//==============================================================================
/** Registers the device proxy classes the factory makes by kind (the Pelmor
    family and the Dante device proxy) with the object factory. */
struct XPelmorProxyRegistration
{
    static void XregisterClasses();
};
