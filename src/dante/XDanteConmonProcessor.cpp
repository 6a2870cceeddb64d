/*
 * Sends control messages, queries and subscriptions to Dante devices through the kit's conmon
 * client, and turns the statuses that come back into fields of the device records. An outgoing
 * request first takes a slot, whose id place goes to the kit; the result callback finds the slot
 * again by that id, and XexpireRequests deals with slots that got no result. Incoming messages go
 * from XdanteConmonMonitoringHandler, which finds the record by device name, through
 * XhandleMessage to one handler for each message type, which stores the values and tells the
 * listeners. A successful connect registers the channels and sets connected before queued work for
 * known devices is started again. The cmm client's events keep the computer's own interface names,
 * and XsetConmonManagerInterface checks a requested name against them.
 */
#include "XDanteConmonProcessor.h"

#include "XDanteBrowseProcessor.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/utilities/XStoreIfChanged.h>

#include <dante/kit/dgcp/cmm_client.h>
#include <dante/kit/conmon/conmon_audinate.h>

#include <cstring>

namespace
{
    XSingletonHolder<XDanteConmonProcessor> xDanteConmonProcessorSingleton;

    // The kit may write the message into the local buffer, so the text is copied into a String
    // before the buffer goes out of scope.
    juce::String xDanteConmonProcessorErrorText (aud_error_t code)
    {
        char buffer[AUD_ERROR_MESSAGE_SIZE] {};
        return juce::String (aud_error_message (code, buffer));
    }

    XDanteProcessDeviceList* xDanteConmonProcessorList()
    {
        return XDanteProcessDeviceList::XgetInstance();
    }

    // Most kit callbacks here are static and have no object at hand, so the listener list is
    // reached through the singleton.
    template <typename Call>
    void xDanteConmonProcessorTell (Call&& call)
    {
        XdanteTellListeners (XDanteConmonProcessor::XgetInstance()->listeners, call);
    }

    /** Keeps a format status, the sample rate's or the encoding's, read with
        the kit's current, count and available readers: the value in use in
        kept, the values offered in keptAvailable. True when either changed. */
    template <typename Current, typename Count, typename Available>
    bool xDanteConmonProcessorKeepFormat (const conmon_message_body_t* body, juce::uint16 size, Current current,
                                          Count count, Available available, juce::uint64& kept,
                                          juce::Array<juce::uint64>& keptAvailable)
    {
        const juce::uint64 reported = current (body, size);
        juce::Array<juce::uint64> offered;

        for (std::uint16_t i = 0; i < count (body, size); ++i)
            offered.add (available (body, size, i));

        // The first result is kept in a variable and the second store stands left of the ||, so
        // both stores run. With the operands the other way round, a changed current value would
        // skip storing the offered list, and the record would keep the old choices.
        const bool changed = XstoreIfChanged (kept, reported);
        return XstoreIfChanged (keptAvailable, offered) || changed;
    }

    /** The slot's id place as the conmon client writes it. */
    conmon_client_request_id_t* xDanteConmonProcessorPlace (XDanteRequestSlots& slots, int index)
    {
        // The slots hold one kind of id place for requests of different kit parts. The cast below
        // holds only while the conmon id has the size of a pointer, so a kit where this differs
        // must fail to build.
        static_assert (sizeof (void*) == sizeof (conmon_client_request_id_t), "one id place for both kinds");
        return (conmon_client_request_id_t*) slots.XidPlace (index);
    }

    // The send time-out as the local service accepts it: 4 s, normalised.
    const aud_utime xDanteConmonProcessorTimeout { 4, 0 };

    juce::String xDanteConmonProcessorVersionText (const conmon_audinate_version& v, std::uint32_t build)
    {
        return juce::String ((unsigned) v.major) + "." + juce::String ((unsigned) v.minor) + "."
             + juce::String ((unsigned) v.bugfix) + "." + juce::String ((juce::uint64) build);
    }

    // Copies the eight bytes as they lie in memory, without turning the byte order. On a
    // little-endian computer the bytes 01 00 00 00 00 00 00 00 therefore give 1. A missing id
    // gives 0, the same value as an id of zero bytes.
    juce::uint64 xDanteConmonProcessorId64 (const dante_id64* id)
    {
        if (id == nullptr)
            return 0;

        juce::uint64 value = 0;
        std::memcpy (&value, id->data, 8);
        return value;
    }

    // Reads at most 64 characters and stops at the first 0, so a name without an end mark cannot
    // run on. A null pointer gives an empty text.
    juce::String xDanteConmonProcessorWide (const std::uint32_t* name)
    {
        juce::String text;

        for (int i = 0; name != nullptr && i < 64 && name[i] != 0; ++i)
        {
            // A surrogate half or a value above 0x10FFFF is no Unicode character and becomes a
            // question mark: 0xD800 is replaced, 0xE000 is kept.
            const bool valid = name[i] < 0x110000 && (name[i] < 0xD800 || name[i] > 0xDFFF);
            text << juce::String::charToString (valid ? (juce::juce_wchar) name[i] : (juce::juce_wchar) '?');
        }

        return text;
    }

    // Shared end of the channel registrations. A refused registration reaches the listeners
    // through the same call as a failed connection, but connected is left as it is, because the
    // link itself may still be up.
    void xDanteConmonProcessorRegisterResult (aud_error_t result, const char* success, const char* failure)
    {
        if (result == AUD_SUCCESS)
        {
            XLogger::Xlog (XLOG_DEBUG, success);
            return;
        }

        const auto text = xDanteConmonProcessorErrorText (result);
        XLogger::Xlog (XLOG_ERROR, juce::String (failure) + text + " Result code:" + juce::String ((juce::uint64) result));
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdanteConMonInitConnectionFailedHandler (text); });
    }
}

XDanteConmonProcessor::XDanteConmonProcessor()
    : slots ("XDanteConmonProcessor::xclearOutstandingRequest: **** NOT FOUND ID:", 10)
{
}

XDanteConmonProcessor::~XDanteConmonProcessor() = default;

XDanteConmonProcessor* XDanteConmonProcessor::XgetInstance()                    { return xDanteConmonProcessorSingleton.XgetInstance(); }
XDanteConmonProcessor* XDanteConmonProcessor::XgetExistingInstance() noexcept   { return xDanteConmonProcessorSingleton.XgetExistingInstance(); }
void XDanteConmonProcessor::XdeleteInstance()                                    { xDanteConmonProcessorSingleton.XdeleteInstance(); }

//==============================================================================
bool XDanteConmonProcessor::xsendConMonControlMessage (XDanteProcessDevice& record, const conmon_message_body_t& body,
                                                       juce::uint16 size, XDanteRequestSlots::Outcome outcome)
{
    // The slot must be taken before the send, because the kit is given the address of its id place
    // and the result callback later finds the request by that id.
    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), KAVREL_DANTE_REQUEST_CONMON, 10);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteConmonProcessor->xsendConMonControlMessage: Too many outstanding requests! Abort!");

        // The outcome is told of the refusal at once. No slot holds it, so neither a result nor
        // the expiry could tell it later.
        if (outcome)
            outcome (false);

        return false;
    }

    // The outcome is moved into the slot on the next line, so a copy is kept for the case that the
    // kit refuses the send straight away.
    const auto follower = outcome;
    slots.XsetOutcome (index, std::move (outcome));

    // The text must live in a variable until the call below returns, since c_str() points into it.
    const auto name = record.name.toStdString();
    const auto result = conmon_client_send_control_message (client, XdanteConmonSendMessageResultHandler,
                                                            xDanteConmonProcessorPlace (slots, index),
                                                            name.c_str(), CONMON_HEAD_CODE_DEFAULT, CONMON_VENDOR_ID_AUDINATE, &body, size,
                                                            &xDanteConmonProcessorTimeout);

    // A follower must hear of a message that never left; the others keep the
    // slot until it expires, as before.
    if (result != AUD_SUCCESS && follower)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteConmonProcessor->xsendConMonControlMessage: Error:" + xDanteConmonProcessorErrorText (result));
        // The slot is given up before the follower is told, so this request is finished with by
        // the time the follower reacts, for instance by sending another message.
        slots.XfreeSlot (index);
        follower (false);
        return false;
    }

    // True says that a slot was taken, not that the message went out: a refused send without an
    // outcome also ends here. A caller that must know the result has to pass an outcome.
    return true;
}

// This is the message of XsendIfstatQuery with the clear mark added. Without that one call it
// would merely ask for the counters.
void XDanteConmonProcessor::XsendIfstatClearError (XDanteProcessDevice& record)
{
    conmon_message_body_t body {};
    conmon_audinate_init_ifstats_control (&body, 0);
    conmon_audinate_ifstats_control_set_clear_errors (&body);
    xsendConMonControlMessage (record, body, conmon_audinate_ifstats_control_get_size (&body));
}

// Each setting has three states: negative leaves it out of the message, 0 switches it off and a
// positive value switches it on. With preferred 1 and slaveOnly -1 the message carries the
// preferred setting alone. With both negative nothing is set, and the message is the same as the
// clocking query of XsendFormatQuery.
void XDanteConmonProcessor::XconfigClocking (XDanteProcessDevice& record, int preferred, int slaveOnly)
{
    conmon_message_body_t body {};
    conmon_audinate_init_clocking_control (&body, 0);

    if (preferred >= 0)
        conmon_audinate_clocking_control_set_preferred (&body, (std::uint8_t) (preferred != 0 ? 1 : 0));

    if (slaveOnly >= 0)
        conmon_audinate_clocking_control_set_slave_only_enabled (&body, slaveOnly != 0 ? 1 : 0);

    xsendConMonControlMessage (record, body, conmon_audinate_clocking_control_get_size (&body));
}

void XDanteConmonProcessor::XconfigSamplingRate (XDanteProcessDevice& record, juce::uint64 rate)
{
    conmon_message_body_t body {};
    conmon_audinate_init_srate_control (&body, 0);
    // The record keeps rates in 64 bits while the message carries 32, so the upper half is
    // dropped; 48000 passes unchanged.
    conmon_audinate_srate_control_set_rate (&body, (std::uint32_t) (rate & 0xFFFFFFFFu));
    xsendConMonControlMessage (record, body, conmon_audinate_srate_control_get_size());
}

void XDanteConmonProcessor::XconfigEncodingFormat (XDanteProcessDevice& record, juce::uint64 encoding)
{
    conmon_message_body_t body {};
    conmon_audinate_init_enc_control (&body, 0);
    // Only the low 16 bits are sent, though the setter takes 32: 24 stays 24, while 0x10018 would
    // go out as 0x18.
    conmon_audinate_enc_control_set_encoding (&body, (std::uint32_t) (encoding & 0xFFFFu));
    xsendConMonControlMessage (record, body, conmon_audinate_enc_control_get_size (&body));
}

void XDanteConmonProcessor::XconfigInterface (XDanteProcessDevice& record, int interfaceIndex, bool dynamic,
                                              juce::uint32 address, juce::uint32 mask, juce::uint32 dns, juce::uint32 gateway)
{
    // The four address values are expected in the computer's own byte order and are turned to
    // network order below. The value 0x01020304 then lies in memory as 01 02 03 04 on either kind
    // of processor. With dynamic set, all four are ignored.
    conmon_message_body_t body {};
    conmon_audinate_init_interface_control (&body, 0);

    if (dynamic)
        conmon_audinate_interface_control_set_interface_address_dynamic (&body, (std::uint16_t) (interfaceIndex & 0xFFFF));
    else
        conmon_audinate_interface_control_set_interface_address_static (&body, (std::uint16_t) (interfaceIndex & 0xFFFF),
                                                                        juce::ByteOrder::swapIfLittleEndian (address),
                                                                        juce::ByteOrder::swapIfLittleEndian (mask),
                                                                        juce::ByteOrder::swapIfLittleEndian (dns),
                                                                        juce::ByteOrder::swapIfLittleEndian (gateway));

    // The reset that makes the device take its new address follows only an
    // accepted message: after a refusal it would only cut the audio.
    const auto ref = XDanteProcessDeviceList::XrefOf (record);
    // The answer comes in a later callback, when the device may have been removed. The lambda
    // therefore captures a reference to be resolved again, not the record's address.
    xsendConMonControlMessage (record, body, conmon_audinate_interface_control_get_size (&body), [ref] (bool accepted)
    {
        if (! accepted)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteConmonProcessor->XconfigInterface: Interface message not accepted; no reset sent");
            return;
        }

        // The lookups that return just existing instances are used here because an outcome can
        // also be called late, and it must not bring the processor or the list back to life. If
        // either is gone, or the reference no longer resolves, no reset is sent.
        auto* self = XgetExistingInstance();
        auto* list = XDanteProcessDeviceList::XgetExistingInstance();

        if (self != nullptr && list != nullptr)
            if (auto* target = list->Xresolve (ref))
                self->XsendDeviceSoftReset (*target);
    });
}

void XDanteConmonProcessor::XsendQueryMessage (XDanteProcessDevice& record, juce::uint16 type)
{
    conmon_message_body_t body {};
    conmon_audinate_init_query_message (&body, type, 1000000);
    // The size is asked of the finished body, so the message must be filled in before this line.
    // The answer does not come back through the request's result but as a status message to
    // XdanteConmonMonitoringHandler.
    xsendConMonControlMessage (record, body, conmon_audinate_query_message_get_size (&body));
}

void XDanteConmonProcessor::XsendDeviceSoftReset (XDanteProcessDevice& record)
{
    conmon_message_body_t body {};
    conmon_audinate_init_sys_reset_control (&body, 1000000);
    conmon_audinate_sys_reset_control_set_mode (&body, 0);
    xsendConMonControlMessage (record, body, conmon_audinate_sys_reset_control_get_size (&body));
}

void XDanteConmonProcessor::XsendIfstatQuery (XDanteProcessDevice& record)
{
    conmon_message_body_t body {};
    conmon_audinate_init_ifstats_control (&body, 0);
    xsendConMonControlMessage (record, body, conmon_audinate_ifstats_control_get_size (&body));
}

// Asks for one status: 0 is the sample rate, 1 the encoding, 2 the clocking, and any other number
// does nothing. The query is the ordinary control message with no setting filled in, so a setter
// call added here would turn the question into a change on the device. xrecoverLostStatus relies
// on the same numbers.
void XDanteConmonProcessor::XsendFormatQuery (XDanteProcessDevice& record, int which)
{
    // Without a link no slot is taken, since it would stay occupied until it expired.
    if (! connected)
        return;

    conmon_message_body_t body {};

    switch (which)
    {
        case 0:
            conmon_audinate_init_srate_control (&body, 0);
            xsendConMonControlMessage (record, body, conmon_audinate_srate_control_get_size());
            break;

        case 1:
            conmon_audinate_init_enc_control (&body, 0);
            xsendConMonControlMessage (record, body, conmon_audinate_enc_control_get_size (&body));
            break;

        case 2:
            conmon_audinate_init_clocking_control (&body, 0);
            xsendConMonControlMessage (record, body, conmon_audinate_clocking_control_get_size (&body));
            break;

        default:
            break;
    }
}

void XDanteConmonProcessor::XregisterDeviceKeepAliveMessage (XDanteProcessDevice& record)
{
    XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor->XregisterDeviceKeepAliveMessage: +++++++ Subscribing to remote dante host \""
                                   + XdanteEscapeForLog (record.name) + "\"");

    // This slot names the record, so that XdanteConmonKeepAliveResultHandler can tell the
    // listeners which device the result belongs to.
    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), KAVREL_DANTE_REQUEST_CONMON_KEEPALIVE, 10);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteConmonProcessor->XregisterDeviceKeepAliveMessage: Too many outstanding requests! Abort!");
        return;
    }

    const auto name = record.name.toStdString();

    // After an immediate refusal no result is waited for, so the slot is returned here and not
    // left to expire.
    if (conmon_client_subscribe (client, XdanteConmonKeepAliveResultHandler,
                                 xDanteConmonProcessorPlace (slots, index),
                                 CONMON_CHANNEL_TYPE_KEEPALIVE, name.c_str()) != AUD_SUCCESS)
        slots.XfreeSlot (index);
}

void XDanteConmonProcessor::XunRegisterDeviceMessage (XDanteProcessDevice& record)
{
    XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor->XunRegisterDeviceMessage: ------ Unsubscribe remote dante host \""
                                   + XdanteEscapeForLog (record.name) + "\"");

    // The result goes to the same handler as that of a subscription. There the empty reference
    // resolves to no record while the id is still found, and the handler ends without a log line
    // or a word to the listeners.
    const int index = slots.XtakeSlot ({}, KAVREL_DANTE_REQUEST_CONMON_KEEPALIVE, 10);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteConmonProcessor->XunRegisterDeviceMessage: Too many outstanding requests! Abort!");
        return;
    }

    // The slot names no record: the record ends in the same step, and the
    // unsubscription's result must not reach it.
    const auto name = record.name.toStdString();

    if (conmon_client_unsubscribe (client, XdanteConmonKeepAliveResultHandler,
                                   xDanteConmonProcessorPlace (slots, index),
                                   CONMON_CHANNEL_TYPE_KEEPALIVE, name.c_str()) != AUD_SUCCESS)
        slots.XfreeSlot (index);
}

void XDanteConmonProcessor::XexpireRequests()
{
    // A request whose device has gone resolves to null, and then the listeners are not told. The
    // outcome is called regardless, because whoever sent the request may still wait for an end. A
    // slot taken for an unsubscription takes the same path.
    for (auto& slot : slots.Xexpire())
    {
        auto* record = xDanteConmonProcessorList()->Xresolve (slot.record);

        if (record != nullptr)
            XdanteTellListeners (listeners, [&] (XDanteProcessorListener& l) { l.XdanteDeviceRequestTimeOutHandler (record, slot.kind); });

        if (slot.outcome)
            slot.outcome (false);
    }
}

//==============================================================================
void XDanteConmonProcessor::XdanteConmonSendMessageResultHandler (conmon_client*, conmon_client_request_id_t id, aud_error_t result)
{
    bool found = false;
    XDanteRequestSlots::Outcome outcome;

    // A null id leaves found false and outcome empty, so it ends in the log line for unknown
    // requests.
    if (id != nullptr)
        XgetInstance()->slots.XclearOutstandingRequest (id, found, &outcome);

    // The outcome is called after the slot lookup has returned. It may send the next message
    // itself, as the one from XconfigInterface does with its reset, and that takes a slot of its
    // own.
    if (outcome)
        outcome (result == AUD_SUCCESS);

    if (! found)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteCommonProcessor->XdanteConmonSendMessageResultHandler: Unknown request ID. Not handled! ID:"
                                       + juce::String ((juce::uint64) (juce::pointer_sized_uint) id));
        return;
    }

    if (result == AUD_SUCCESS)
        XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor->XdanteConmonSendMessageResultHandler: Conmon message sending successful.");
    else
        XLogger::Xlog (XLOG_ERROR, "XDanteCommonProcessor->XdanteConmonSendMessageResultHandler: Failed to send message to ConMon channel: "
                                       + xDanteConmonProcessorErrorText (result) + " Result code:" + juce::String ((juce::uint64) result));
}

void XDanteConmonProcessor::XdanteConmonKeepAliveResultHandler (conmon_client*, conmon_client_request_id_t id, aud_error_t result)
{
    bool found = false;
    XDanteProcessDevice* record = nullptr;

    // The slot yields a reference, which may no longer resolve if the device was removed between
    // the request and its result. Such a result is dropped below, quietly if its id was known.
    if (id != nullptr)
        record = xDanteConmonProcessorList()->Xresolve (XgetInstance()->slots.XclearOutstandingRequest (id, found));

    if (record == nullptr)
    {
        // An unsubscription's slot names no record; only a lost id is worth a line.
        if (! found)
            XLogger::Xlog (XLOG_ERROR, "XDanteCommonProcessor->XdanteConmonKeepAliveResultHandler: Unknown request ID. Not handled!");
        return;
    }

    const bool ok = result == AUD_SUCCESS;

    if (! ok)
        XLogger::Xlog (XLOG_ERROR, "XDanteCommonProcessor->XdanteConmonKeepAliveResultHandler: Failed to subscribe to Device:"
                                       + XdanteEscapeForLog (record->name) + " ConMon Keep Alive channel error: "
                                       + xDanteConmonProcessorErrorText (result) + juce::String ((juce::uint64) result));

    // The listeners hear of a failed subscription as well as a successful one; ok is the only
    // difference.
    xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdanteConMonKeepAliveRegistrationStatusHandler (record, ok); });
}

//==============================================================================
const char* const XDanteConmonProcessor::C_serviceMissingText
    = "The Dante monitoring service of this computer is not running. Dante devices are still found and routed; "
      "their clock and network status are not read until the service runs.";

// Tells a computer without the service from a real connection error. The connect handler uses it
// to choose between a warning and an error in the log; the listeners are told of the failure in
// both cases.
bool XDanteConmonProcessor::XisServiceMissing (aud_error_t result) noexcept
{
    return result == AUD_ERR_CONNREFUSED || result == AUD_ERR_CONNRESET || result == AUD_ERR_NOTCONN;
}

void XDanteConmonProcessor::xconnectionLost (const juce::String& text)
{
    // The flag falls before the listeners are told, so a listener that reacts by asking for a
    // format finds the link down and XsendFormatQuery returns at once.
    connected = false;
    xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdanteConMonInitConnectionFailedHandler (text); });
}

void XDanteConmonProcessor::XdanteConmonConnectHandler (conmon_client* c, conmon_client_request_id_t, aud_error_t result)
{
    auto* self = XgetInstance();
    const char* deviceName = c != nullptr ? conmon_client_get_dante_device_name (c) : nullptr;
    const auto quoted = "\"" + XdanteEscapeForLog (XdanteTextFromNetwork (deviceName)) + "\"";

    // After a failure nothing below is done: no channel is registered and no work is queued again.
    // That happens only when this handler is called with success.
    if (result != AUD_SUCCESS)
    {
        const auto text = xDanteConmonProcessorErrorText (result);

        // A computer without the Dante monitoring service refuses the local
        // connection: the README expects such a computer, and everything but
        // the monitoring goes on, so this is a warning. The client has no
        // name before it is connected, so none is written.
        if (XisServiceMissing (result))
            XLogger::Xlog (XLOG_WARNING, "XDanteCommonProcessor->XdanteConmonConnectHandler: " + juce::String (C_serviceMissingText)
                                             + " (" + text + ")");
        else
            XLogger::Xlog (XLOG_ERROR, "XDanteCommonProcessor->XdanteConmonConnectHandler Connection failed :" + text);

        self->xconnectionLost (text);
        return;
    }

    XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor: Connected to Client " + quoted);
    XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor: Local Dante Server Name " + quoted);

    conmon_client_set_networks_changed_callback (c, XdanteConmonNetworkChangedHandler);
    conmon_client_set_dante_device_name_changed_callback (c, XdanteConmonDeviceNameChangedHandler);
    conmon_client_set_dns_domain_name_changed_callback (c, XdanteConmonDnsDomainNameChangedHandler);
    // The six registrations cover three channels, each for messages from this computer and from
    // the network; the third pair is the local channel here and the keep-alive channel there,
    // sharing one result handler. Everything received goes to the same monitoring handler. No id
    // place is passed because these requests use no slot, and their result handlers do not look at
    // the id.
    conmon_client_register_monitoring_messages (c, XdanteConmonStatusRegisterResultHandler, nullptr, CONMON_CHANNEL_TYPE_STATUS, CONMON_HANDLER_LOCAL, XdanteConmonMonitoringHandler);
    conmon_client_register_monitoring_messages (c, XdanteConmonBroadcastRegisterResultHandler, nullptr, CONMON_CHANNEL_TYPE_BROADCAST, CONMON_HANDLER_LOCAL, XdanteConmonMonitoringHandler);
    conmon_client_register_monitoring_messages (c, XdanteConmonKeepaliveRegisterResultHandler, nullptr, CONMON_CHANNEL_TYPE_LOCAL, CONMON_HANDLER_LOCAL, XdanteConmonMonitoringHandler);
    conmon_client_register_monitoring_messages (c, XdanteConmonStatusRegisterResultHandler, nullptr, CONMON_CHANNEL_TYPE_STATUS, CONMON_HANDLER_REMOTE, XdanteConmonMonitoringHandler);
    conmon_client_register_monitoring_messages (c, XdanteConmonBroadcastRegisterResultHandler, nullptr, CONMON_CHANNEL_TYPE_BROADCAST, CONMON_HANDLER_REMOTE, XdanteConmonMonitoringHandler);
    conmon_client_register_monitoring_messages (c, XdanteConmonKeepaliveRegisterResultHandler, nullptr, CONMON_CHANNEL_TYPE_KEEPALIVE, CONMON_HANDLER_REMOTE, XdanteConmonMonitoringHandler);
    conmon_client_request_id_t globalId = nullptr;
    // The id is given a place but is not kept, since the result handler reads nothing but the
    // result.
    conmon_client_subscribe_global (c, XdanteConmonGlobalRegisterResultHandler, &globalId, CONMON_CHANNEL_TYPE_STATUS);
    conmon_client_set_subscriptions_changed_callback (c, XdanteConmonKeepAliveHandler);

    // Set before the devices are queued again, because XsendFormatQuery drops its request while
    // this is false. Records found earlier would otherwise lose that work a second time.
    self->connected = true;

    // Devices found while the link was down get their subscription and
    // identity query now.
    if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
        for (auto* record : xDanteConmonProcessorList()->XgetRecords())
            browse->XrequeueConmonWork (*record);
}

// This handler and the next three differ in their log texts alone. The status and broadcast ones
// each serve two registrations, local and remote, so their lines can appear twice for one connect.
void XDanteConmonProcessor::XdanteConmonStatusRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result)
{
    xDanteConmonProcessorRegisterResult (result, "XDanteCommonProcessor->XdanteConmonStatusRegisterResultHandler: Conmon status channel registration successful.",
                                         "XDanteCommonProcessor->XdanteConmonStatusRegisterResultHandler: Failed to subscribe to ConMon status channel: ");
}

void XDanteConmonProcessor::XdanteConmonBroadcastRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result)
{
    xDanteConmonProcessorRegisterResult (result, "XDanteCommonProcessor->XdanteConmonBroadcastRegisterResultHandler: Conmon broadcast channel registration successful.",
                                         "XDanteCommonProcessor->XdanteConmonBroadcastRegisterResultHandler: Failed to subscribe to ConMon broadcast channel: ");
}

void XDanteConmonProcessor::XdanteConmonKeepaliveRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result)
{
    xDanteConmonProcessorRegisterResult (result, "XDanteCommonProcessor->XdanteConmonKeepaliveRegisterResultHandler: Conmon keepalive channel registration successful.",
                                         "XDanteCommonProcessor->XdanteConmonKeepaliveRegisterResultHandler: Failed to subscribe to ConMon keepalive channel: ");
}

void XDanteConmonProcessor::XdanteConmonGlobalRegisterResultHandler (conmon_client*, conmon_client_request_id_t, aud_error_t result)
{
    xDanteConmonProcessorRegisterResult (result, "XDanteCommonProcessor->XdanteConmonGlobalRegisterResultHandler: Conmon Global status registration successful.",
                                         "XDanteCommonProcessor->XdanteConmonGlobalRegisterResultHandler: Failed to subscribe to ConMon Global channel: ");
}

// These three changes of the computer's own state are noted in the log and change nothing here.
// The interface names this class keeps come from XdanteCMMCallback.
void XDanteConmonProcessor::XdanteConmonNetworkChangedHandler (conmon_client*)        { XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor->XdanteConmonNetworkChangedHandler:"); }
void XDanteConmonProcessor::XdanteConmonDeviceNameChangedHandler (conmon_client*)     { XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor->XdanteConmonDeviceNameChangedHandler:"); }
void XDanteConmonProcessor::XdanteConmonDnsDomainNameChangedHandler (conmon_client*)  { XLogger::Xlog (XLOG_DEBUG, "XDanteCommonProcessor->XdanteConmonDnsDomainNameChangedHandler:"); }

void XDanteConmonProcessor::XdanteConmonKeepAliveHandler (conmon_client*, juce::uint32 count,
                                                          const conmon_client_subscription* const* changed)
{
    XLogger::Xlog (XLOG_DEBUG, "XDanteConmonProcessor->KeepAliveHandler: --> Number of Changes:" + juce::String ((juce::uint64) count));

    for (juce::uint32 i = 0; changed != nullptr && i < count; ++i)
    {
        // A null entry is passed over, and the rest of the changes are still handled.
        if (changed[i] == nullptr)
            continue;

        const auto status = conmon_client_subscription_get_rxstatus (changed[i]);
        const char* name = conmon_client_subscription_get_device_name (changed[i]);
        // The subscription carries no reference to a record, so the device name is the link
        // between the two. A name without a record is ignored, which can happen when a device was
        // removed while its subscription was still ending.
        auto* record = xDanteConmonProcessorList()->XfindByName (XdanteTextFromNetwork (name));

        if (record != nullptr)
            xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdanteDeviceKeepAliveMessageDetectedHandler (record, status); });
    }
}

void XDanteConmonProcessor::XdanteCMMCallback (cmm_client* c, const cmm_client_event_info_t* event)
{
    // The first state after connecting also sets the own process's flag:
    // passing over that event would leave the primary interface untold.
    if (event == nullptr || (event->flags & (CMM_CLIENT_EVENT_REQUEST_DONE | CMM_CLIENT_EVENT_CONNECTION)) != 0)
        return;

    auto* self = XgetInstance();

    if ((event->flags & 0x8) != 0)
    {
        const auto* options = cmm_client_get_system_options (c);
        // The list is built anew each time. If the kit returns no options it stays empty, and the
        // listeners are told of an empty list, so names that are no longer valid are not offered.
        self->availableInterfaces.clear();

        for (std::uint16_t i = 0; options != nullptr && i < cmm_options_num_interfaces (options); ++i)
            self->availableInterfaces.add (xDanteConmonProcessorWide (cmm_interface_get_name (cmm_options_interface_at_index (options, i))));

        // The listeners get a copy, so a later event that refills the member does not change the
        // list while they are being told.
        const auto names = self->availableInterfaces;
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdanteCMMAvailableNetworkInterfaceUpdated (names); });
        return;
    }

    if ((event->flags & 0x10) != 0)
    {
        const auto* state = cmm_client_get_system_state (c);
        const auto* config = state != nullptr ? cmm_state_get_current_config (state) : nullptr;

        // Without a current configuration, or with one that holds no interface, the last known
        // primary name stays and nobody is told.
        if (config == nullptr || cmm_config_num_interfaces (config) == 0)
            return;

        // The first interface of the configuration counts as the primary one.
        // XsetConmonManagerInterface compares against this name to refuse a change to the
        // interface already in use.
        self->primaryInterface = xDanteConmonProcessorWide (cmm_interface_get_name (cmm_config_interface_at_index (config, 0)));
        const auto name = self->primaryInterface;
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdanteCMMCurrentPrimaryInterfaceUpdated (name); });
    }
}

//==============================================================================
void XDanteConmonProcessor::XdanteConmonMonitoringHandler (conmon_client* c, conmon_channel_type type, juce::uint16,
                                                           const conmon_message_head* head, const conmon_message_body_t* body)
{
    if (head == nullptr || body == nullptr)
        return;

    conmon_instance_id instance {};
    conmon_message_head_get_instance_id (head, &instance);
    const char* name = c != nullptr ? conmon_client_device_name_for_instance_id (c, &instance) : nullptr;
    // The head identifies the sender by an instance id, which the client translates into a device
    // name. A message from a device without a record is dropped here, so its sequence number is
    // not noted either.
    auto* record = xDanteConmonProcessorList()->XfindByName (XdanteTextFromNetwork (name));

    if (record == nullptr)
        return;

    const auto bodySize = conmon_message_head_get_body_size (head);
    // The size comes from the message, so it is limited to the largest body the kit defines before
    // any reader uses it as its bound.
    XhandleMessage (record, body, (juce::uint16) juce::jmin<int> (bodySize, CONMON_MESSAGE_MAX_BODY_SIZE));

    // After the message itself: a recovery's answers then come after it.
    if (type == CONMON_CHANNEL_TYPE_STATUS)
        XgetInstance()->XnoteStatusSequence (*record, conmon_message_head_get_seqnum (head));
}

bool XDanteConmonProcessor::XnoteStatusSequence (XDanteProcessDevice& record, juce::uint16 seqnum)
{
    // The subtraction wraps at 16 bits, so the step stays right when the numbers start over: from
    // 65535 to 0 gives 1. From 10 to 13 gives 3, which means two messages were lost.
    const auto step = (juce::uint16) (seqnum - record.statusSequence);

    // A step of 0 is a repeat, and one from 0x8000 up is a message that came late: from 10 to 9
    // gives 65535. Both are passed over and leave the last number as it is. For the first message
    // of a device there is nothing to compare with, so the step is not looked at.
    if (record.statusSequenceKnown && (step == 0 || step >= 0x8000))
        return false;

    const bool skipped = record.statusSequenceKnown && step != 1;
    record.statusSequenceKnown = true;
    record.statusSequence = seqnum;

    if (skipped)
        XLogger::Xlog (XLOG_INFO, "XDanteConmonProcessor: " + juce::String ((int) step - 1) + " status message(s) of "
                                      + XdanteEscapeForLog (record.name) + " lost on the way; asking the device again");

    // A message in proper order normally ends here. It goes on when an earlier loss is still
    // waiting for its recovery, so the waiting one needs no timer: the next new status message
    // after the pause sets it off.
    if (! skipped && ! record.statusRecoveryPending)
        return false;

    const auto now = XDanteClock::Xget().XnowMs();

    // Recoveries of one device keep a least distance, so that a poor network does not get a burst
    // of queries for every gap. The loss is remembered instead. A time of 0 means there was no
    // recovery yet, and the first one goes out at once.
    if (record.lastStatusRecoveryMs != 0 && now - record.lastStatusRecoveryMs < C_statusRecoveryMs)
    {
        record.statusRecoveryPending = true;
        return false;
    }

    record.statusRecoveryPending = false;
    record.lastStatusRecoveryMs = now;
    xrecoverLostStatus (record);
    return true;
}

void XDanteConmonProcessor::xrecoverLostStatus (XDanteProcessDevice& record)
{
    // The statuses a device pushes when they change: its clock and formats.
    for (int which : { 2, 0, 1 })
        XsendFormatQuery (record, which);
}

void XDanteConmonProcessor::XhandleMessage (XDanteProcessDevice* record, const conmon_message_body_t* body, juce::uint16 size)
{
    if (record == nullptr || body == nullptr)
        return;

    // The change messages further down get no body, since the fact that they arrived is all that
    // is used of them. Types not listed are ignored, so a device may send others without harm.
    switch (conmon_audinate_message_get_type (body, size))
    {
        case CONMON_AUDINATE_MESSAGE_TYPE_INTERFACE_STATUS:     xhandleINTERFACE_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_STATUS:      xhandleCLOCKING_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_IFSTATS_STATUS:       xhandleIFSTATS_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_VERSIONS_STATUS:      xhandleVERSION_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_SRATE_STATUS:         xhandleSRATE_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_ENC_STATUS:           xhandleENC_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_MANF_VERSIONS_STATUS: xhandleMANF_VERSIONS_STATUS (body, size, record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_TX_CHANNEL_CHANGE:    xhandleTX_CHANNEL_CHANGE (record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_RX_CHANNEL_CHANGE:    xhandleRX_CHANNEL_CHANGE (record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_TX_LABEL_CHANGE:      xhandleTX_LABEL_CHANGE (record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_RX_FLOW_CHANGE:       xhandleRX_FLOW_CHANGE (record); break;
        case CONMON_AUDINATE_MESSAGE_TYPE_PROPERTY_CHANGE:      xhandleTX_PROPERTY_CHANGE (record); break;
        default: break;
    }
}

void XDanteConmonProcessor::xhandleIFSTATS_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    const auto count = conmon_audinate_ifstats_status_num_interfaces (body, size);

    for (std::uint16_t i = 0; i < count; ++i)
    {
        // Only port 0 of an interface is read; an interface without statistics for it is skipped
        // and the others still count.
        const auto* stats = conmon_audinate_ifstats_status_interface_port_at_index (body, size, i, 0);

        if (stats == nullptr)
            continue;

        // Integer arithmetic: a reading of 128000 becomes 1000, and one below 128 becomes 0. The
        // product is formed before the division, since dividing first would lose the remainder.
        const auto txUtil = (juce::uint32) (conmon_audinate_ifstats_get_tx_util (stats) * 8u) / 1024u;
        const auto rxUtil = (juce::uint32) (conmon_audinate_ifstats_get_rx_util (stats) * 8u) / 1024u;
        bool changed = record->XsetDanteDevieIfTxUtil (i, txUtil);
        // From here on each setter stands left of the ||, so it runs even when an earlier value
        // has changed. Put the other way round, the first change would keep the remaining values
        // from being stored. The listeners get one call for an interface however many values
        // differ.
        changed = record->XsetDanteDevieIfRxUtil (i, rxUtil) || changed;
        changed = record->XsetDanteDevieIfTxError (i, conmon_audinate_ifstats_get_tx_errors (stats)) || changed;
        changed = record->XsetDanteDevieIfRxError (i, conmon_audinate_ifstats_get_rx_errors (stats)) || changed;
        changed = record->XsetDanteDevieIfFlags (i, conmon_audinate_ifstats_get_flags (stats)) || changed;

        if (changed)
            xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceIfstatUpdateHandler (record, i); });
    }
}

void XDanteConmonProcessor::xhandleMANF_VERSIONS_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    const char* manufacturer = conmon_audinate_manf_versions_status_get_manufacturer_name (body, size);
    const char* model = conmon_audinate_manf_versions_status_get_model_name (body, size);
    const auto version = conmon_audinate_manf_versions_status_get_model_version (body, size);
    // The version packs three parts into one number: the top 8 bits, the next 8 and the low 16.
    // The value 0x01020003 becomes "1.2.3".
    const auto versionText = juce::String (version >> 24) + "." + juce::String ((version >> 16) & 0xFF) + "."
                           + juce::String (version & 0xFFFF);
    const auto manufacturerId = xDanteConmonProcessorId64 (conmon_audinate_manf_versions_status_get_manufacturer (body, size));
    const auto modelId = xDanteConmonProcessorId64 (conmon_audinate_manf_versions_status_get_model_id (body, size));

    bool changed = false;
    // Stores a value only when it differs and remembers that something did. A repeated status thus
    // causes no call to the listeners, and one with several new values causes a single call after
    // all of them are in the record.
    auto store = [&changed] (auto& field, const auto& value)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }
    };

    store (record->manufacturerName, XdanteTextFromNetwork (manufacturer));
    store (record->modelName, XdanteTextFromNetwork (model));
    store (record->modelVersion, versionText);
    store (record->manufacturerId, manufacturerId);
    store (record->modelId, modelId);

    if (changed)
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceIdentityUpdateHandler (record); });

    if (manufacturer == nullptr)
        XLogger::Xlog (XLOG_WARNING, "Null Manufacturer detected for Device:" + XdanteEscapeForLog (record->name));

    if (model == nullptr)
        XLogger::Xlog (XLOG_WARNING, "Null Product Type detected for Device:" + XdanteEscapeForLog (record->name));

    // The identity counts as known once the device has answered, even if the maker or model name
    // was missing; the warnings above are all that follows from a missing name.
    record->identityKnown = true;
    record->nextIdentityQueryTime = 0;

    // The two follow-up queries go through the background queue and are not sent from this
    // callback, so they wait for the device's pacing. They are queued after every such status,
    // whether or not a value changed.
    if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
    {
        browse->XaddBackgroundQueryList (*record, 97);
        browse->XaddBackgroundQueryList (*record, 19);
    }
}

void XDanteConmonProcessor::xhandleCLOCKING_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    const auto ports = conmon_audinate_clocking_status_num_ports (body, size);
    bool changed = false;
    auto store = [&changed] (auto& field, const auto& value)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }
    };

    store (record->clockServoState, (juce::uint32) conmon_audinate_clocking_status_get_servo_state (body, size));
    // The kit's answer is turned into a bool first, so that two different nonzero values do not
    // look like a change.
    store (record->clockPreferred, conmon_audinate_clocking_status_is_clock_preferred (body, size) != 0);
    store (record->clockDrift, (juce::int32) conmon_audinate_clocking_status_get_drift (body, size));
    store (record->clockMaxDrift, (juce::int32) conmon_audinate_clocking_status_get_max_drift (body, size));
    store (record->clockCapabilities, conmon_audinate_clocking_status_get_capabilities (body, size));

    if (changed)
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceClockingDetailUpdateHandler (record); });

    // The clock state of each port is told separately from the values above, with the port's
    // index. A change of state in one port therefore does not announce the whole clocking detail
    // again.
    for (std::uint16_t i = 0; i < ports; ++i)
    {
        const auto* port = conmon_audinate_clocking_status_port_at_index (body, size, i);

        if (port == nullptr)
            continue;

        if (record->XsetDanteDeviceClockState (i, conmon_audinate_port_status_get_port_state (port)))
            xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceClockingStateUpdateHandler (record, i); });
    }
}

void XDanteConmonProcessor::xhandleINTERFACE_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    const auto n = conmon_audinate_interface_status_num_interfaces (body, size);
    auto* list = xDanteConmonProcessorList();

    for (std::uint16_t i = 0; i < n; ++i)
    {
        const auto* iface = conmon_audinate_interface_status_interface_at_index (body, size, i);

        if (iface == nullptr)
            continue;

        const auto flags = conmon_audinate_interface_get_flags (iface);
        const auto* mac = conmon_audinate_interface_get_mac_address (iface);
        juce::int64 macId = 0;

        // The six bytes are joined with the first one highest, so 00 00 00 00 01 02 gives 258. A
        // missing address leaves 0.
        for (int b = 0; mac != nullptr && b < 6; ++b)
            macId = (macId << 8) | mac[b];

        if (i == 0)
            XLogger::Xlog (XLOG_DEBUG, "Interface Update - Device Name: \"" + XdanteEscapeForLog (record->name) + "\" ID: \""
                                           + juce::String (macId) + "\" Number of Interfaces: \"" + juce::String (n) + "\"");

        // A record starts with a provisional id from a range of its own until a MAC address is
        // known. A MAC of 0 is not taken as an id; the record then stays provisional, and a later
        // status can still settle it.
        if (record->id >= XDanteProcessDeviceList::C_firstProvisionalId)
        {
            if (macId != 0)
                list->XchangeProcessDeviceID (record->name, macId);
        }
        else if (i == 0 && record->id != macId)
        {
            // The device id is its first interface's MAC: the second
            // interface of an ordinary redundant device has a MAC of its own.
            XLogger::Xlog (XLOG_ERROR, "XDanteConmonProcessor->xhandleINTERFACE_STATUS: Already has a different Mac address for device:"
                                           + XdanteEscapeForLog (record->name));
        }

        bool changed = false;

        // The count belongs to the whole device but is compared within the loop. A new count
        // therefore shows up as a change of the first interface handled, and the later ones find
        // it already stored.
        if (record->numInterfaces != (int) n)
        {
            record->numInterfaces = n;
            changed = true;
        }

        changed = record->XsetDanteDeviceInterfaceMac (i, mac) || changed;
        changed = record->XsetDanteDeviceInterfaceIP (i, conmon_audinate_interface_get_ip_address (iface)) || changed;

        if (changed)
        {
            xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceInterfaceUpdateHandler (record, i); });

            // A new address on the first interface is the moment to open routing. The two flags
            // keep a second request from being queued while one is under way or routing is already
            // usable.
            if (i == 0 && ! record->routingReady && ! record->routingOpenRequested)
                if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
                    browse->XaddBackgroundRoutingQueryList (*record, KAVREL_DANTE_ROUTING_OPEN);
        }

        // Bit 0 of the flags is the link and a clear bit 1 stands for DHCP, read further down.
        // Flags of 1 mean link up with DHCP, flags of 3 link up with a fixed address.
        const bool linkUp = (flags & 1) != 0;
        const auto speed = conmon_audinate_interface_get_link_speed (iface);
        // Unlike the other calls in this loop, this one is made for every status without
        // comparing, so listeners must expect the same link state repeatedly.
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceInterfaceOnlineStatusUpdateHandler (record, i, linkUp, speed); });

        bool detail = record->XsetDanteDeviceInterfaceSubnet (i, conmon_audinate_interface_get_netmask (iface));
        detail = record->XsetDanteDeviceInterfaceGateway (i, conmon_audinate_interface_get_gateway (iface)) || detail;
        detail = record->XsetDanteDeviceInterfaceDNS (i, conmon_audinate_interface_get_dns_server (iface)) || detail;
        detail = record->XsetDanteDeviceInterfaceDHCP (i, (flags & 2) == 0) || detail;

        if (detail)
            xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceInterfaceDetailUpdateHandler (record, i); });
    }
}

void XDanteConmonProcessor::xhandleVERSION_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    conmon_audinate_version software {}, firmware {};
    std::uint32_t softwareBuild = 0, firmwareBuild = 0;
    conmon_audinate_versions_status_get_dante_software_version_build (body, size, &software, &softwareBuild);
    conmon_audinate_versions_status_get_dante_firmware_version_build (body, size, &firmware, &firmwareBuild);
    const char* model = conmon_audinate_versions_status_get_dante_model_name (body, size);

    bool changed = false;
    auto store = [&changed] (auto& field, const auto& value)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }
    };

    store (record->danteModelName, XdanteTextFromNetwork (model));
    store (record->danteSoftwareVersion, xDanteConmonProcessorVersionText (software, softwareBuild));
    store (record->danteFirmwareVersion, xDanteConmonProcessorVersionText (firmware, firmwareBuild));
    store (record->capabilityFlags, conmon_audinate_versions_status_get_capability_flags (body, size));

    if (changed)
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceVersionUpdateHandler (record); });
}

void XDanteConmonProcessor::xhandleSRATE_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    // The shared helper is given the kit's sample rate readers and the record's two fields. The
    // encoding handler below does the same with its own set, so a change to the helper affects
    // both.
    if (xDanteConmonProcessorKeepFormat (body, size, conmon_audinate_srate_get_current, conmon_audinate_srate_get_available_count,
                                         conmon_audinate_srate_get_available, record->sampleRate, record->availableSampleRates))
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceSamplingRateUpdateHandler (record); });
}

void XDanteConmonProcessor::xhandleENC_STATUS (const conmon_message_body_t* body, juce::uint16 size, XDanteProcessDevice* record)
{
    if (xDanteConmonProcessorKeepFormat (body, size, conmon_audinate_enc_get_current, conmon_audinate_enc_get_available_count,
                                         conmon_audinate_enc_get_available, record->encoding, record->availableEncodings))
        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { l.XdeviceEncodingUpdateHandler (record); });
}

//==============================================================================
namespace
{
    // Passes a device's change notice on only while the record has a routing handle. Without one
    // the notice is dropped with a log line made of text and the device name. The given call is
    // made once for each listener.
    template <typename Call>
    void xDanteConmonProcessorChange (XDanteProcessDevice* record, const char* text, Call&& call)
    {
        if (record->routingHandle == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (text) + XdanteEscapeForLog (record->name));
            return;
        }

        xDanteConmonProcessorTell ([&] (XDanteProcessorListener& l) { call (l); });
    }
}

// Like the four handlers after it, this stores nothing in the record: the notice says that
// something changed, not what, and the listeners have to see to the new values.
void XDanteConmonProcessor::xhandleRX_CHANNEL_CHANGE (XDanteProcessDevice* r)
{
    xDanteConmonProcessorChange (r, "XDanteConmonProcessor->xhandleRX_CHANNEL_CHANGE: Route Device Not Connected :",
                                 [r] (XDanteProcessorListener& l) { l.XdanteConmonReceiveChannelChangedHandler (r); });
}

void XDanteConmonProcessor::xhandleRX_FLOW_CHANGE (XDanteProcessDevice* r)
{
    xDanteConmonProcessorChange (r, "XDanteConmonProcessor->xhandleRX_FLOW_CHANGE: Route Device Not Connected :",
                                 [r] (XDanteProcessorListener& l) { l.XdanteConmonReceiveFlowChangedHandler (r); });
}

void XDanteConmonProcessor::xhandleTX_CHANNEL_CHANGE (XDanteProcessDevice* r)
{
    xDanteConmonProcessorChange (r, "XDanteConmonProcessor->xhandleTX_CHANNEL_CHANGE: Route Device Not Connected :",
                                 [r] (XDanteProcessorListener& l) { l.XdanteConmonTransmitChannelChangedHandler (r); });
}

void XDanteConmonProcessor::xhandleTX_LABEL_CHANGE (XDanteProcessDevice* r)
{
    xDanteConmonProcessorChange (r, "XDanteConmonProcessor->xhandleTX_LABEL_CHANGE: Route Device Not Connected :",
                                 [r] (XDanteProcessorListener& l) { l.XdanteConmonTransmitLabelChangedHandler (r); });
}

void XDanteConmonProcessor::xhandleTX_PROPERTY_CHANGE (XDanteProcessDevice* r)
{
    xDanteConmonProcessorChange (r, "XDanteConmonProcessor->xhandleTX_PROPERTY_CHANGE: Route Device Not Connected :",
                                 [r] (XDanteProcessorListener& l) { l.XdanteConmonPropertyChangedHandler (r); });
}

//==============================================================================
bool XDanteConmonProcessor::XsetConmonManagerInterface (const juce::String& name, juce::String& failure)
{
    const juce::String where ("XDanteConmonProcessor::XsetConmonManagerInterface: ");
    // Fills in failure, logs the same text and returns false, so that a check can end the method
    // with a single return statement. The caller can show failure to the user as it stands.
    auto fail = [&] (const juce::String& text)
    {
        failure = where + text;
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    };

    if (cmmClient == nullptr)
        return fail ("cmm not initialize yet. Aborted!");

    // The name must be one that the last options event reported, spelled exactly the same. Before
    // the first such event the list is empty and every name is refused.
    const int index = availableInterfaces.indexOf (name);

    if (index < 0)
    {
        fail ("invalid interface index : " + juce::String (index));
        const auto reason = failure;

        // The names that would have been accepted are written to the log, to make a misspelt or
        // outdated name easy to spot.
        for (int j = 0; j < availableInterfaces.size(); ++j)
            XLogger::Xlog (XLOG_ERROR, where + "interface index : " + juce::String (j) + " - name : " + availableInterfaces[j]);

        failure = reason;
        return false;
    }

    // Asking for the interface already in use is refused with false and a text, not treated as a
    // success, so that no needless change is sent to the service.
    if (name == primaryInterface)
        return fail ("interface name : " + name + " is already active. No need to set interface!");

    const auto* options = cmm_client_get_system_options (cmmClient);
    auto* config = cmm_client_get_temp_config (cmmClient);

    if (config == nullptr)
        return fail ("cmm not initialize yet. Aborted!");

    // The client lends the same working configuration for each change, so it is emptied first; an
    // interface added in an earlier attempt would otherwise remain in it.
    cmm_config_reset (config);

    // The service names interfaces in 32-bit characters, terminated by 0.
    const auto wide = name.toUTF32();
    const auto* entry = options != nullptr ? cmm_options_interface_with_name (options, reinterpret_cast<const std::uint32_t*> (wide.getAddress()))
                                           : nullptr;

    if (entry == nullptr)
        return fail ("Invalid Interface : " + name);

    if (cmm_config_add_interface (config, options, cmm_interface_get_mac_address (entry)) != AUD_SUCCESS)
        return fail ("Invalid Interface : " + name);

    // Where the service can handle two Dante networks, the second place is filled with an empty
    // interface, so the configuration names one real interface and explicitly none for the other
    // network.
    if (cmm_info_max_dante_networks (cmm_client_get_system_info (cmmClient)) >= 2)
        cmm_config_add_null_interface (config);

    const cmm_system_config record { CMM_SYSTEM_CONFIG_FLAG_CONFIG, config, 0 };
    const auto result = cmm_client_set_system_config (cmmClient, &record);

    if (result != AUD_SUCCESS)
        return fail ("request not sent for " + name + " (" + juce::String (aud_error_get_name (result)) + ")");

    // True means that the request was sent, not that the interface is in use. primaryInterface is
    // left alone here; it changes, and the listeners are told, when XdanteCMMCallback receives the
    // new state.
    return true;
}
