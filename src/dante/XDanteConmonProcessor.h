#pragma once

#include "XDanteProcessorListener.h"
#include "XDanteRequestSlots.h"

#include <base/core/XListenerList.h>

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/conmon/conmon_client.h>

struct dapi;
struct cmm_client;
struct cmm_client_event_info_t;

//==============================================================================
/**
    The conmon side of the layer: the conmon client's connection and
    registrations, keep-alive subscriptions, queries and control messages to
    devices (each through one of its 100 slots), the status messages and
    change notices devices send, and the host configuration client's events.

    Dante thread only (other threads post to it through XDanteBase).
*/
class XDanteConmonProcessor
{
public:
    XDanteConmonProcessor();
    ~XDanteConmonProcessor();

    static XDanteConmonProcessor* XgetInstance();
    static XDanteConmonProcessor* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    XListenerList<XDanteProcessorListener> listeners;
    XDanteRequestSlots slots;

    dapi* api = nullptr;
    conmon_client* client = nullptr;
    cmm_client* cmmClient = nullptr;
    juce::StringArray availableInterfaces;
    juce::String primaryInterface;

    /** True while the conmon link is up and registered; without it the layer
        works from browse and routing alone. */
    bool XisConnected() const noexcept   { return connected; }

    //==============================================================================
    void XsendQueryMessage (XDanteProcessDevice& record, juce::uint16 type);
    void XregisterDeviceKeepAliveMessage (XDanteProcessDevice& record);
    void XunRegisterDeviceMessage (XDanteProcessDevice& record);
    void XsendDeviceSoftReset (XDanteProcessDevice& record);
    void XsendIfstatQuery (XDanteProcessDevice& record);

    /** One of the controls asked after a channel refresh, in this order:
        0 sample rate, 1 encoding, 2 clocking. */
    void XsendFormatQuery (XDanteProcessDevice& record, int which);

    enum { C_numFormatQueries = 3 };

    /** The control commands of the proxies: clear the statistics errors,
        clocking (a flag below 0 is left as it is), sample rate (low 32 bits),
        encoding (low 16 bits), and an interface address, dynamic or static
        (addresses with the first octet in the most significant byte), which
        a soft reset follows once the device accepted it. */
    void XsendIfstatClearError (XDanteProcessDevice& record);
    void XconfigClocking (XDanteProcessDevice& record, int preferred, int slaveOnly);
    void XconfigSamplingRate (XDanteProcessDevice& record, juce::uint64 rate);
    void XconfigEncodingFormat (XDanteProcessDevice& record, juce::uint64 encoding);
    void XconfigInterface (XDanteProcessDevice& record, int interfaceIndex, bool dynamic, juce::uint32 address = 0,
                           juce::uint32 mask = 0, juce::uint32 dns = 0, juce::uint32 gateway = 0);

    /** Sends body to the record's device through a slot of kind 1; outcome,
        when given, hears whether the device took it. False when it could not
        be sent. */
    bool xsendConMonControlMessage (XDanteProcessDevice& record, const conmon_message_body_t& body, juce::uint16 size,
                                    XDanteRequestSlots::Outcome outcome = {});

    void XexpireRequests();

    /** Makes the interface named name the primary Dante interface of the
        computer, through the configuration service (with an empty secondary
        when the service runs two Dante networks). The service answers later
        through the client's events; the change takes effect when the
        application starts again.

        False, with failure set to the logged line, when there is no client,
        name is not among the available interfaces or the service does not
        offer it, name already is the primary interface, or the request could
        not be sent. Dante thread (or any thread while it is not running). */
    bool XsetConmonManagerInterface (const juce::String& name, juce::String& failure);

    //==============================================================================
    /** One Audinate message for record, read only through the kit's accessors
        within size bytes. */
    static void XhandleMessage (XDanteProcessDevice* record, const conmon_message_body_t* body, juce::uint16 size);

    static void xhandleINTERFACE_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleCLOCKING_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleIFSTATS_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleVERSION_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleSRATE_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleENC_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleMANF_VERSIONS_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record);
    static void xhandleTX_CHANNEL_CHANGE (XDanteProcessDevice* record);
    static void xhandleRX_CHANNEL_CHANGE (XDanteProcessDevice* record);
    static void xhandleTX_LABEL_CHANGE (XDanteProcessDevice* record);
    static void xhandleRX_FLOW_CHANGE (XDanteProcessDevice* record);
    static void xhandleTX_PROPERTY_CHANGE (XDanteProcessDevice* record);

    //==============================================================================
    /** Counts the sequence number of a status message of the device. A
        number skipped since the last means statuses were lost between the
        device and this client (a full socket on a busy computer): the
        device is asked again for its clocking, sample rate and encoding
        (the statuses it pushes when they change). At most one recovery per
        device every
        C_statusRecoveryMs; a loss seen sooner is recovered at the first
        status after that. A repeated number, or one overtaken on the way,
        counts nothing. Whether a recovery ran. Dante thread. */
    bool XnoteStatusSequence (XDanteProcessDevice& record, juce::uint16 seqnum);

    static constexpr juce::int64 C_statusRecoveryMs = 5000;

    /** True for the kit's results that mean the local monitoring service
        is not there to answer (refused, reset, not connected): a computer
        without it, or one whose service stopped. */
    static bool XisServiceMissing (aud_error_t result) noexcept;

    /** What the one warning line of a missing monitoring service says is
        missing and what still works. */
    static const char* const C_serviceMissingText;

    //==============================================================================
    static void XdanteConmonConnectHandler (conmon_client* client, conmon_client_request_id_t id, aud_error_t result);
    static void XdanteConmonStatusRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result);
    static void XdanteConmonBroadcastRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result);
    static void XdanteConmonKeepaliveRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result);
    static void XdanteConmonGlobalRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result);
    static void XdanteConmonNetworkChangedHandler (conmon_client*);
    static void XdanteConmonDeviceNameChangedHandler (conmon_client*);
    static void XdanteConmonDnsDomainNameChangedHandler (conmon_client*);
    static void XdanteConmonKeepAliveHandler (conmon_client*, juce::uint32 count, const conmon_client_subscription* const* changed);
    static void XdanteConmonMonitoringHandler (conmon_client* client, conmon_channel_type type, juce::uint16 direction,
                                               const conmon_message_head* head, const conmon_message_body_t* body);
    static void XdanteConmonSendMessageResultHandler (conmon_client*, conmon_client_request_id_t id, aud_error_t result);
    static void XdanteConmonKeepAliveResultHandler (conmon_client*, conmon_client_request_id_t id, aud_error_t result);
    static void XdanteCMMCallback (cmm_client* client, const cmm_client_event_info_t* event);

private:
    void xconnectionLost (const juce::String& text);
    void xrecoverLostStatus (XDanteProcessDevice& record);

    bool connected = false;

    JUCE_DECLARE_NON_COPYABLE (XDanteConmonProcessor)
};
