#pragma once

#include <base/core/XLiveInstance.h>
#include "XOstrevinCPUCommand.h"
#include "XOstrevinCPUDeviceInfo.h"
#include "XOstrevinDeviceResponder.h"
#include "XOstrevinFrameReceiver.h"
#include "XOstrevinServiceListeners.h"
#include "XOstrevinServiceStatus.h"

#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>
#include <network/core/XNetworkListeners.h>

#include <atomic>
#include <memory>

template <typename> class XSingletonHolder;
class XDeviceID;
class XOstrevinCPUDataLoadMessage;
class XTCPClient;
class XTCPServer;
class XUDPClient;
class XUDPOstrevinServer;

//==============================================================================
/** The label rows a transfer shows as its progress text. */
enum XOstrevinProgressLabel : int
{
    XOSTREVIN_LABEL_LOADING_SCHEMATIC     = 259,
    XOSTREVIN_LABEL_READING_NETLIST       = 258,
    XOSTREVIN_LABEL_READING_SCHEMATIC     = 260,
    XOSTREVIN_LABEL_READING_PRESET        = 262,
    XOSTREVIN_LABEL_READING_MINI_PANEL    = 280,
    XOSTREVIN_LABEL_LOADING_FILE          = 281,
    XOSTREVIN_LABEL_READING_3RD_PARTY     = 488,
    XOSTREVIN_LABEL_LOADING_FIRMWARE      = 623
};

//==============================================================================
/**
    The one service of the older processor line (the Ostrevin protocol). It
    owns the protocol's endpoints: UDP servers on 10002, 10006 (passing only
    devices of the interested set) and 10003, a UDP client that sends every
    datagram to port 10002, and the TCP client of the request and reply
    exchanges on port 10001. It interprets every received UDP frame and hands
    device events and DSP values to its two listener lists, answers discovery
    and test requests, runs the exchanges, transfers and device operations the
    proxies call, and can play the device role for a TCP server of this
    protocol (XtcpMessageHandler).

    Lifecycle: XstartService (the start-up's steps), XstopService, and at
    shut-down XstopClients. The thread ("Ostrevin Network Service") announces
    the application itself only while both the device-server and the
    answer-requests flags are set; the start-up leaves the first clear.

    The service owns two collaborators and forwards to them: the frame
    receiver (XOstrevinFrameReceiver: every received UDP frame, to the
    listener lists) and the device responder (XOstrevinDeviceResponder: the
    device role, with its XOstrevinBulkReceiver). Its own files hold the
    endpoints, the thread and sends (XOstrevinService.cpp), the TCP exchanges
    and transfers (XOstrevinServiceExchange.cpp) and the device operations
    (XOstrevinServiceOperations.cpp).

    Threads: the service thread; the UDP processor threads of the servers
    (XudpMessageHandler, several at once) and the filter on the 10006 server's
    thread; the callers' threads for sends, exchanges and operations (proxy
    command threads, the message thread); TCP connection threads in the device
    role. Only the interested set, the shared messages, the clients and each
    receive slot are locked. Listeners are called without a lock.
*/
class XOstrevinService : public juce::Thread,
                         public XServerListener,
                         public XMessageFilterListener,
                         private XOstrevinFrameReceiver::XOwner,
                         public XHeldSingleton<XOstrevinService>
{
public:
    ~XOstrevinService() override;

    /** The service while it exists; null before its first use and after
        its end (objects destroyed at exit leave it through this). */
    static XOstrevinService* XgetExistingInstance() noexcept   { return XLiveInstance<XOstrevinService>::Xget(); }

    //==============================================================================
    /** The start-up's part of the service, in order: new TCP and UDP clients
        (the previous ones stopped), XstopService, the heartbeat and
        device-information messages filled from the system device, the flags,
        the three UDP servers (each started when its port was bound), the
        system device, the announce flag, the thread. unboundPorts receives the
        ports that could not be bound, for the caller to show. False when any
        was not bound. Message thread. */
    bool XstartService (juce::Array<int>& unboundPorts);

    /** Stops and deletes the servers and ends the thread's loop (within one
        second). The clients stay. */
    static void XstopService();

    /** Stops and deletes the two clients; the shut-down's last step here.
        Every exchange and send fails afterwards. */
    static void XstopClients();

    /** True while the service thread runs. */
    bool XisServiceRunning() const  { return isThreadRunning(); }

    //==============================================================================
    /** Broadcasts the discovery request (command 14) out of every selected
        interface. */
    static void XsendDeviceInfoRequest();

    /** The interested set of the 10006 filter. */
    static void XaddInterestedDSPBroadcastDeviceID (long long id);
    static void XremoveInterestedDSPBroadcastDeviceID (long long id);

    /** Stamps m for UDP (destination: target's MAC or six 0xFF bytes) and sends
        it to port 10002 of target, or broadcast, once from any interface. */
    bool xudpSendCommand (XDeviceID* target, XOstrevinMessage* m);

    /** The same out of every selected local interface; for a broadcast also
        once from any interface first. */
    bool xudpSendCommandToAllInterfaces (XDeviceID* target, XOstrevinMessage* m);

    /** Sends the UDP test response (0x8037); false without a UDP client or
        when the send failed. */
    bool XsendDeviceUDPTestResponse (XDeviceID* target);

    //==============================================================================
    // XServerListener and XMessageFilterListener
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}

    /** The device role: answers one request frame (length is its L, or L32).
        TCP connection thread. */
    void XtcpMessageHandler (int connection, juce::MemoryBlock& request, unsigned int length,
                             juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status) override;

    /** One received frame (size bytes, L + 2). UDP processor thread. */
    void XudpMessageHandler (juce::MemoryBlock& frame, unsigned int size, unsigned char* status) override;

    /** Drops frames of other protocols and of devices outside the interested
        set. The 10006 server's thread. */
    void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int size, bool* drop) override;

    //==============================================================================
    // Exchanges and transfers on TCP port 10001; the caller's thread.

    /** Sends request and reads reply (its buffer length is the reply's size).
        True when a reply arrived whole, with a valid checksum and result 0; a
        busy device (20) gets one more try after a pause. */
    static bool xtcpSendCommandAndGetReply (XDeviceID* target, XOstrevinMessage* request, XOstrevinMessage* reply);

    /** The same with a 26-byte acknowledgement as the reply. */
    static bool xtcpSendCommand (XDeviceID* target, XOstrevinMessage* request);

    /** The same for a request that travels as an extended frame. */
    static bool xtcpSendExtendedMessageCommandAndGetReply (XDeviceID* target, XOstrevinMessage* request, XOstrevinMessage* reply);

    /** A transfer: begin, one exchange per segment of segmentSize bytes, end,
        with progress after each segment. dataMessage (bound, its command and
        parameter loaded) is the reply container of a download and the carrier
        of an upload. Images of 0 bytes or of more than 65535 segments are
        refused before the begin. */
    static bool xtcpSendCommandSequenceAndGetReply (XDeviceID* target, XOstrevinCommandSequenceType direction,
                                                    juce::uint16 beginCommand, juce::uint16 endCommand,
                                                    juce::uint16 segmentSize, XOstrevinCPUDataLoadMessage* dataMessage,
                                                    juce::uint8* image, juce::uint32 totalSize,
                                                    bool exactReplySize, int label);

    //==============================================================================
    // Device operations; the caller's thread (a proxy's command thread).

    static bool XsendNetlistInfoRequest (XDeviceID* target, unsigned int* size, juce::String& hash);
    static bool XsendSchematicInfoRequest (XDeviceID* target, unsigned int* size, juce::String& hash);
    static bool XloadNetlistInfoToDevice (XDeviceID* target, unsigned int size, const juce::String& hash);
    static bool XloadSchematicInfoToDevice (XDeviceID* target, unsigned int size, const juce::String& hash);
    static bool XreadDeviceRTClock (XDeviceID* target, juce::String& clock);
    static bool XreadFileInfoFromDevice (XDeviceID* target, juce::String& fileName, juce::String& hash, unsigned int* size);
    static bool XsendDeviceNameChangeRequest (XDeviceID* target, const juce::String& name);
    static bool XsendDeviceNetlistRunRequest (XDeviceID* target);
    static bool xtcpSendSimpleCPUActionCommandMessage (XDeviceID* target, juce::uint16 command, unsigned char value);
    static bool XloadPCPanelConfigToDevice (XDeviceID* target, const juce::String& name, unsigned char* data, unsigned int size);
    static bool XloadPCImageFileToDevice (XDeviceID* target, const juce::String& name, unsigned char* data, unsigned int size);

    /** Presets 0 to 69 in seven exchanges; the arrays hold 70 entries. Entries
        of the exchanges before a failure stay filled. */
    static bool XsendPresetInfoRequest (XDeviceID* target, unsigned char* state, juce::String* names, juce::String* hashes);

    /** Command 1 over TCP, and with alsoByUDP also out of every interface. */
    static bool XsendRemoteResetRequest (XDeviceID* target, bool alsoByUDP);

    static bool XreadNetlistFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size);
    static bool XreadSchematicFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size);
    static bool Xread3rdPartyConfigFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size);
    static bool XreadMiniPanelConfigFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size);
    static bool XreadPresetDataFromDevice (XDeviceID* target, unsigned short preset, unsigned char* buffer, unsigned int size);
    static bool XreadFirmwareFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size, unsigned int segmentSize);
    static bool XreadZipFirmwareFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size, unsigned int segmentSize);
    static bool XloadSchematicToDevice (XDeviceID* target, unsigned char* buffer, unsigned int size);

    /** The file-load sequence: begin 61 with name, size and hash, segments of
        4096 bytes with 63, end 65. */
    static bool XloadFileToDevice (XDeviceID* target, juce::String& fileName, juce::String& hash, unsigned char* data, unsigned int size);

    //==============================================================================
    /** The device role's receive of one image kind; data is the received data
        message for XOSTREVIN_BULK_DATA and null otherwise. Returns the status. */
    unsigned char xhandleBulkDataLoadMessage (XOstrevinBulkLoadType kind, XOstrevinBulkLoadAction action,
                                              XOstrevinCPUDataLoadMessage* data);

    /** The receive files, in the application data folder. */
    static const juce::String C_receivingBulkLoadFileName[XOSTREVIN_BULK_KIND_COUNT];

    //==============================================================================
    XListenerList<XOstrevinDeviceServiceListener> deviceListeners;
    XListenerList<XOstrevinDSPServiceListener> dspListeners;

    /** The text of a progress label row in the current language, installed by
        the application (the tables live above this layer); without it the
        label is empty. */
    static std::atomic<juce::String (*) (int labelRow)> C_labelText;

    /** Milliseconds a busy device is given before the one retry. */
    static std::atomic<int> C_busyRetryPauseMs;

    static constexpr int C_portMain = 10002;
    static constexpr int C_portFiltered = 10006;
    static constexpr int C_portNotices = 10003;
    static constexpr int C_portTCP = 10001;
    static constexpr juce::uint8 C_busyResult = 20;

    /** The shared clients, held by the caller for one exchange or send; null
        before the start and after XstopClients. Any thread. */
    std::shared_ptr<XTCPClient> xgetTCPClient() const;
    std::shared_ptr<XUDPClient> xgetUDPClient() const;

private:
    friend class XSingletonHolder<XOstrevinService>;
    XOstrevinService();

    void run() override;

    bool xsendSystemDeviceInfo();
    void xsendSystemHeartBeat();

    // XOstrevinFrameReceiver::XOwner; UDP processor threads.
    const XDeviceID* XgetOwnIdentity() const override   { return systemDevice.load(); }
    void XanswerDeviceInfoRequest() override;
    void XanswerUDPTest() override;

    //==============================================================================
    std::atomic<XDeviceID*> systemDevice { nullptr };
    std::atomic<bool> announce { false }, stopRequested { false }, deviceServer { false }, answerRequests { false };

    std::unique_ptr<XTCPServer> tcpServer;
    std::unique_ptr<XUDPOstrevinServer> udpServers[3];

    mutable juce::CriticalSection clientLock;
    std::shared_ptr<XTCPClient> tcpClient;        // guarded by clientLock
    std::shared_ptr<XUDPClient> udpClient;        // guarded by clientLock

    juce::CriticalSection filterLock;
    juce::HashMap<juce::int64, juce::int64> interestedSet { 101 };   // guarded by filterLock

    juce::CriticalSection sharedMessageLock;
    XOstrevinCPUCommandMessage heartBeatMessage;                 // guarded by sharedMessageLock
    XOstrevinCPUDeviceInfoMessage deviceInfoMessage;             // guarded by sharedMessageLock
    int lastHeartBeatValue = 0;                                  // service thread only

    XOstrevinFrameReceiver frameReceiver { *this, deviceListeners, dspListeners };
    XOstrevinDeviceResponder deviceResponder { frameReceiver, deviceListeners };

    XLiveInstance<XOstrevinService> liveInstance { this };     ///< last: cleared first

    JUCE_DECLARE_NON_COPYABLE (XOstrevinService)
};
