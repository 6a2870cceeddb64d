#pragma once

#include <atomic>

#include <proxy/core/XDeviceProxy.h>

#include <base/firmware/XKavrelFirmware.h>

#include <juce_core/juce_core.h>

class XObjectDefinition;
class XDeviceModelDefinition;
class XKavrelNetworkConfig;
class XOstrevinDeviceID;
class XOstrevinService;

//==============================================================================
/**
    The live counterpart of one device of the older processor line, and the
    base of the line's processor, panel and site-manager proxies and of the
    Pelmor line's device proxies.

    It keeps its picture of the device current (identity from discovery,
    firmware status flags, the login against the password the device reports)
    and carries out the line's settings and maintenance commands through
    XOstrevinService: name, password, Ethernet, front-panel flash, mute, reset,
    clearing the user data, TCP and UDP tests, clock, DNS and time zone, and
    firmware over the network.

    @code
    proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_NAME, juce::var ("Hall"));
    @endcode

    Threads: commands run on "Proxy_Processor" threads and block them for the
    whole exchange; the manager calls XcheckAndUpdateDeviceID and
    XsetDeviceOnlineStatus on the service's threads; XtimerCallback runs on the
    message thread. The identity is changed only under the device mutex; the
    test and USB state are atomics, read by the network setup and upgrade
    views through their getters. One long operation (online check, design
    push, firmware load) holds the device at a time (XtryClaimDevice).
*/
class XOstrevinDeviceProxy : public XDeviceProxy
{
public:
    /** Takes ownership of identity; the exchanges go through the process's
        XOstrevinService. */
    explicit XOstrevinDeviceProxy (XDeviceID* identity);

    /** Takes ownership of identity; the exchanges go through service, which
        must outlive the proxy. */
    XOstrevinDeviceProxy (XDeviceID* identity, XOstrevinService& service);
    ~XOstrevinDeviceProxy() override;

    /** Every test and USB member back to idle, then the device proxy's reset. */
    void XobjectInitialize() override;

    //==============================================================================
    using XDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;

    /** Counted while a command is queued or runs, or a caller holds the proxy
        (XDeviceProxyManager::XfindAndHoldDeviceProxy): a manager deletes a
        proxy only once nothing holds it. Any thread. */
    void XpreppareProxyObjectForAsyncProcessing() override   { ++useCount; }
    void XfinishProxyObjectForAsyncProcessing() override     { --useCount; }
    int XgetUseCount() const noexcept                        { return useCount.load(); }

    /** Sets the ready status, posting "b" when it changes. */
    void XchangeReadyStatus (int status);

    /** Posts "c" when the flag changes; true exactly then. */
    bool XsetProxyOnlineStatus (bool online) override;

    /** The device proxy's behaviour, then command 6 (now online) or 7 (now
        offline) on a pool thread at each real transition. */
    void XsetDeviceOnlineStatus (bool online) override;

    /** Takes over a changed identity whole, under the device mutex: "a" for a
        new id, "d" for a new name, the firmware status again; "j" when the
        upgrading flag changed. True when anything was taken over. */
    bool XcheckAndUpdateDeviceID (XDeviceID* received) override;

    /** The definition's description, else the identity's model name. */
    juce::String XgetDeviceModelDescription() const override;
    int XgetNetworkViewGUIObjectID() const override;
    juce::String XgetDeviceImageName() const override;

    /** "Digital(v) Analog(a:b) Panel(c:d)"; empty without an identity of this line. */
    juce::String XgetDeviceFullVersionString() const override;

    /** A count of the definition: kind 4 audio, 2 network, 5 logic; direction
        0 input, 1 output; 0 for anything else or without definition. */
    juce::uint16 XgetNumIOPoints (int kind, int direction) const;

    /** The UDP-test timing after the online countdown. Message thread. */
    void XtimerCallback() override;

    //==============================================================================
    /** Sets the outdated (0x04) and incompatible (0x08) status bits from the
        model's reference firmware, posting "f" after each. */
    virtual void XupdateDeviceFirmwareStatus();

    /** The password the device reports, the one last entered here, and what
        follows from them, read from either line's identity. */
    juce::String XgetDevicePassword() const;
    juce::String XgetDeviceLocalPassword() const;
    bool XisDeviceHasPassword() const;
    bool XisDevicePasswordValid() const;

    /** Stores password as the local password; true when forced, when the
        device has no password, or when password equals the device's exactly.
        No message goes to the device. */
    virtual bool XloginToDevice (const juce::String& password, bool force);

    /** Takes saved, the password last entered on this computer for the
        device (the device list keeps it), as the local password unless one
        is held already; true when taken, and the identity's change is sent
        on. A device's own reports never carry it. Any thread. */
    bool XtakeSavedLocalPassword (const juce::String& saved);

    bool XisFirmwareUpgrading() const;
    bool XgetDeviceDante1DHCPEnableFlag() const;
    bool XgetDeviceDante2DHCPEnableFlag() const;
    bool XgetDeviceNTPEnabled() const;
    juce::String XgetDeviceTimeZone() const;

    /** A copy of the held identity of this line, or null. */
    std::unique_ptr<XOstrevinDeviceID> XgetOstrevinIdentityCopy() const;

    /** The definition the proxy's device is built on; not owned. Recomputes
        the firmware status. */
    virtual void XsetDeviceDefinitionCache (XObjectDefinition* definition);
    XObjectDefinition* XgetDeviceDefinitionCache() const noexcept             { return definitionCache; }

    /** The model definition the device definition's boot id selects, or null. */
    XDeviceModelDefinition* XgetDeviceModelDefinition() const noexcept      { return XmodelOf (definitionCache); }

    /** The model definition of a device definition of either family; null
        for a definition of another kind or none. */
    static XDeviceModelDefinition* XmodelOf (XObjectDefinition* definition) noexcept;

    //==============================================================================
    // Settings (pool thread).
    virtual bool xsetDeviceName (const juce::String& name);

    /** Gives the device name, and once it took it, asks the devices to
        describe themselves again: the proxy, its tile, the lists and the
        device list take the name from the device's report, as the device
        holds it. False (logged by the service) when the device did not take
        it. The rename from Device Setup and every push of the line name the
        device this way. Pool thread. */
    bool xnameDevice (const juce::String& name);

    /** Passwords longer than C_maxPasswordLength are refused (logged, nothing
        sent): the device would keep a cut one that no entry matches again. */
    virtual bool xsetDevicePassword (const juce::String& password);
    virtual bool xsetDeviceEthernet (XKavrelNetworkConfig* config);
    virtual bool xflashDeviceFrontPanel (bool on);
    virtual bool xmuteDevice (bool on);

    // Maintenance (pool thread, the timer for the repeated UDP test).
    virtual bool xremoteResetDevice();
    virtual bool xperformClearAllUserData();
    virtual bool xperformTCPTest();
    virtual bool xperformUDPTest();
    virtual bool xperformUDPTestOnInterface (const juce::String& localInterface);
    virtual bool xsendUDPTestResponse();
    virtual bool xsyncDeviceRealTimeClock();
    virtual bool xsetDNSIP (unsigned int address);
    virtual bool xsetTimeZone (bool networkTime, const juce::String& zone);
    virtual bool xcheckDNSTimeZoneFromDevice();

    /** Starts the repeated UDP test on localInterface: counters cleared. */
    bool XstartRepeatedUDPTest (const juce::String& localInterface);

    /** Takes a UDP test answer (the manager, service thread): the single test
        passes, or the repeated test counts the reply time. False when no
        reply was awaited. */
    bool XtakeUDPTestReply (juce::int64 nowMs);

    /** The histogram counter of a reply time in milliseconds. */
    static int XgetUDPReplyTimeSlot (juce::int64 milliseconds) noexcept;

    //==============================================================================
    /** Queues command 23 with firmware on a pool thread; false with error set
        (message row 214) when it could not be queued. The outcome arrives as
        action letters and in the identity. */
    bool XloadFirmwareFile (XKavrelFirmware* firmware, juce::String& error);

    /** An image (kind 1, 512-byte segments) or zip package (kind 2, 4096):
        loaded between commands 34 and 37, read back, compared, then run
        without reply. Pool thread. */
    virtual bool xloadDeviceFirmware (XKavrelFirmware* firmware);

    /** A touch panel's application package (kind 3, 14 to 40000000 bytes) in
        one extended message. Pool thread. */
    virtual bool xloadAndroidDeviceFirmware (XKavrelFirmware* firmware);

    /** The text of a message-table row in the current language, installed by
        the application (the tables live above this layer). */
    static std::atomic<juce::String (*) (int row)> C_literalText;

    /** Queues command 24 with an image of this line (kind 1), bound to its
        serial port, on a pool thread; false with errorText set (message row
        214) when it could not be queued. Other kinds of firmware have no USB
        recovery here: false with C_usbLoadNotAvailable. The outcome arrives
        as "l", "m" and "n" with the USB text and fraction. */
    virtual bool XloadUSBFirmwareFile (XKavrelFirmware::Ptr firmware, juce::String& errorText);

    /** Checks the image (its records must lie within the file), writes the
        model name into it and runs the boot loader's dialogue; one at a time.
        Pool thread. */
    virtual bool xloadDeviceUSBFirmware (XKavrelFirmware* firmware);

    /** The boot loader's dialogue on port at 115200 8N1: prompt, start
        command, then one acknowledged record at a time. Pool thread. */
    bool xprocessOstrevinUSBFirmwareUpgrade (const juce::String& port, unsigned char* image, unsigned recordCount,
                                             unsigned recordLength, unsigned startByte1, unsigned startByte2);

    /** The text of the USB recovery's last step. */
    juce::String XgetUSBUpgradeText() const;

    /** The error text of a USB load of firmware that has no USB recovery. */
    static const char* const C_usbLoadNotAvailable;

    //==============================================================================
    /** Claims the device for one long operation; false (logged with what)
        while another thread holds it. The claiming thread may claim again. */
    bool XtryClaimDevice (const char* what);
    void XreleaseDevice();

    //==============================================================================
    /** @name Test state

        Read by the network setup screen (message thread); the test commands
        (pool thread) and the manager's reply handler (service thread) write
        it. Any thread. */

    /** 0 idle, 1 running, 2 passed, 3 failed. */
    int XgetTCPTestState() const noexcept                           { return tcpTestState.load(); }
    void XsetTCPTestState (int state) noexcept                      { tcpTestState = state; }

    /** 0 idle, 1 running, 2 answered, 3 failed. */
    int XgetUDPTestState() const noexcept                           { return udpTestState.load(); }
    void XsetUDPTestState (int state) noexcept                      { udpTestState = state; }

    /** Seconds since the UDP test request went out; -1 when no reply is awaited. */
    int XgetUDPReplyWait() const noexcept                           { return udpReplyWait.load(); }
    void XsetUDPReplyWait (int seconds) noexcept                    { udpReplyWait = seconds; }

    bool XisRepeatedUDPTestRunning() const noexcept                 { return repeatedUDPTestRunning.load(); }

    /** Wall-clock ms of the last UDP test request. */
    juce::int64 XgetUDPRequestSendTime() const noexcept             { return udpRequestSendTime.load(); }

    int XgetUDPRequestsSent() const noexcept                        { return udpRequestsSent.load(); }
    void XsetUDPRequestsSent (int count) noexcept                   { udpRequestsSent = count; }
    int XgetUDPRepliesReceived() const noexcept                     { return udpRepliesReceived.load(); }
    int XgetUDPRequestsLost() const noexcept                        { return udpRequestsLost.load(); }
    void XsetUDPRequestsLost (int count) noexcept                   { udpRequestsLost = count; }

    /** The reply-time histogram of the repeated test: the slot of
        XgetUDPReplyTimeSlot, the last one counting lost requests. 0 for a
        slot outside the histogram. */
    int XgetUDPReplyHistogramCount (int slot) const noexcept;
    void XsetUDPReplyHistogramCount (int slot, int count) noexcept;
    static constexpr int C_udpReplySlots = 13;

    //==============================================================================
    /** @name USB recovery state

        Read by the upgrade dialog (message thread), which also asks for the
        abort; the recovery's pool thread writes the rest. Any thread. */

    /** 0.0 to 1.0. */
    double XgetUSBUpgradeFraction() const noexcept                  { return usbUpgradeFraction.load(); }
    bool XisUSBUpgradeRunning() const noexcept                      { return usbUpgradeRunning.load(); }
    void XsetUSBUpgradeRunning (bool running) noexcept              { usbUpgradeRunning = running; }
    bool XisUSBUpgradeAbortRequested() const noexcept               { return usbUpgradeAbortRequest.load(); }

    /** Asks the running recovery to stop at its next step. */
    void XrequestUSBUpgradeAbort() noexcept                         { usbUpgradeAbortRequest = true; }

    /** Wall-clock ms of the last full information read that a heartbeat of
        the newer line's service asked for: its manager's 10001 ms rule
        compares and swaps it (the control device of that line runs on this
        class). Any thread. */
    std::atomic<juce::int64>& XgetLastRefreshTime() noexcept       { return lastRefreshTime; }

    /** The local interface of the repeated UDP test. */
    juce::String XgetUDPTestInterface() const;

    static constexpr int C_maxPasswordLength = 8;
    static constexpr int C_udpSingleTestTicks = 61;
    static constexpr int C_udpRepeatedTestTicks = 4;

protected:
    /** The service this line's exchanges go through, given when the proxy
        was built. */
    XOstrevinService& ostrevinService;

    /** The held identity of this line, or null; change it only under the device mutex. */
    XOstrevinDeviceID* xostrevinIdentity() const noexcept;

    /** Sends a body-less CPU request over TCP and waits for the acknowledgement. */
    bool xsendSimpleCommand (juce::uint16 command, juce::uint16 parameter = 0);

    /** Sets or clears bits of the identity's local status flags; posts "f". */
    void xsetLocalStatusBit (unsigned int bit, bool on);

    /** Compares the device's clock text with the computer's: the
        not-synchronised bit (0x02) outside 30 s either way, the ahead bit
        (0x10) when later; "f" after each. */
    void xapplyDeviceClock (const juce::String& deviceClock);

    /** Clears the plan of local-progress steps and its owner flag. */
    void xreleaseStepPlan();

    static juce::String xusbText (int row, const char* english);
    void xsetUSBProgress (int row, const char* english, double fraction, int action);

    /** Replaces the USB status text (unless text is empty) and progress, then
        sends action unless it is negative. Any thread. */
    void xsetUSBStatus (const juce::String& text, double fraction, int action);

    /** Marks a USB recovery as running; false when one already runs. */
    bool xclaimUSBUpgrade() noexcept;
    void xclearUSBUpgradeAbortRequest() noexcept                    { usbUpgradeAbortRequest = false; }

private:
    bool xsendFirmwareRunCommand();

    std::atomic<int> tcpTestState { 0 };
    std::atomic<int> udpTestState { 0 };
    std::atomic<int> udpReplyWait { -1 };
    std::atomic<bool> repeatedUDPTestRunning { false };
    std::atomic<juce::int64> udpRequestSendTime { 0 };
    std::atomic<int> udpRequestsSent { 0 }, udpRepliesReceived { 0 }, udpRequestsLost { 0 };
    std::atomic<int> udpReplyHistogram[C_udpReplySlots] {};

    std::atomic<double> usbUpgradeFraction { 0.0 };
    std::atomic<bool> usbUpgradeRunning { false }, usbUpgradeAbortRequest { false };

    std::atomic<juce::int64> lastRefreshTime { 0 };

    XObjectDefinition* definitionCache = nullptr;

    mutable juce::CriticalSection textLock;
    juce::String udpTestInterface;               // guarded by textLock
    juce::String usbUpgradeText;                 // guarded by textLock

    std::atomic<juce::uint64> claimOwner { 0 };  // thread id + 1 of the claimer, 0 free
    int claimDepth = 0;                          // claimer's thread only
    std::atomic<int> useCount { 0 };
};
