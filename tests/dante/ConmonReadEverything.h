/*
 * Feeds received bytes through the conmon readers and reports through the caller's check whenever
 * a returned pointer, count or name breaks its bounds. message and ipc are the two entry points:
 * each refuses input whose framing is wrong, then hands the conmon body to body, which calls the
 * Audinate accessors in turn. inside and text are the pointer tests that body relies on. Many
 * results are dropped, because the reads made by the call are what is being exercised. A false
 * return means refused input; a broken promise shows only through check.
 */
#pragma once

#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_ipc.h>
#include <dante/kit/conmon/conmon_message.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

//==============================================================================
/**
    Walks every reader of a received conmon message, as the fuzz target and
    the corruption tests do: the head, then each Audinate accessor on the body
    whatever its type says. check (condition, what) reports a broken promise:
    a record or text handed out that does not lie inside the body.
*/
namespace conmon_read_everything
{
    // A null p passes, because an accessor returns null when it has nothing to hand out. Otherwise
    // the whole record must fit, and it may end exactly at the body's end: with size 20 and length
    // 8, offset 12 passes (20 <= 20) and offset 13 fails (21 > 20).
    template <typename Check>
    void inside (Check&& check, const void* p, std::size_t length, const conmon_message_body_t* body, std::size_t size,
                 const char* what)
    {
        if (p == nullptr)
            return;

        const auto* b = reinterpret_cast<const std::uint8_t*> (body);
        const auto* q = static_cast<const std::uint8_t*> (p);
        check (q >= b && q + length <= b + size, what);
    }

    // Null passes here too. The start must lie strictly before the end, since even an empty text
    // needs its terminator inside the body: in a body of 10 bytes, a text at offset 6 needs a zero
    // among bytes 6 to 9.
    template <typename Check>
    void text (Check&& check, const char* t, const conmon_message_body_t* body, std::size_t size, const char* what)
    {
        if (t == nullptr)
            return;

        const auto* b = reinterpret_cast<const char*> (body);
        // The range tests must stay in front of memchr: they ensure that the remaining length b +
        // size - t is positive and stays within the body.
        check (t >= b && t < b + size && std::memchr (t, 0, (std::size_t) (b + size - t)) != nullptr, what);
    }

    /** A body of size bytes (the caller's allocation of exactly that size). */
    template <typename Check>
    void body (Check&& check, const conmon_message_body_t* b, std::uint16_t size)
    {
        conmon_audinate_message_get_version (b, size);
        conmon_audinate_message_get_type (b, size);

        conmon_audinate_clocking_status_get_servo_state (b, size);
        conmon_audinate_clocking_status_is_clock_preferred (b, size);
        conmon_audinate_clocking_status_get_drift (b, size);
        conmon_audinate_clocking_status_get_max_drift (b, size);
        conmon_audinate_clocking_status_get_capabilities (b, size);
        const auto ports = conmon_audinate_clocking_status_num_ports (b, size);

        for (std::uint16_t i = 0; i < ports; ++i)
        {
            const auto* port = conmon_audinate_clocking_status_port_at_index (b, size, i);
            // Below the count a null is a failure, which inside alone would let pass. check need
            // not stop the run, so the record is still tested for null before it is read.
            check (port != nullptr, "every port below the count exists");
            inside (check, port, sizeof (*port), b, size, "clock port record");

            if (port != nullptr)
                conmon_audinate_port_status_get_port_state (port);
        }

        // The count itself is the first index that must be refused. With no ports at all this asks
        // for index 0, so the empty case is covered as well.
        check (conmon_audinate_clocking_status_port_at_index (b, size, ports) == nullptr, "no port at the count");

        const auto interfaces = conmon_audinate_ifstats_status_num_interfaces (b, size);

        // The limits of 64 interfaces and 8 ports bound the work, however large a count the body
        // claims. A null here just means no record for that pair, unlike the clock ports, where it
        // is a failure.
        for (std::uint16_t i = 0; i < interfaces && i < 64; ++i)
            for (std::uint16_t p = 0; p < 8; ++p)
                if (const auto* r = conmon_audinate_ifstats_status_interface_port_at_index (b, size, i, p))
                {
                    inside (check, r, sizeof (*r), b, size, "interface statistics record");
                    conmon_audinate_ifstats_get_tx_util (r);
                    conmon_audinate_ifstats_get_rx_util (r);
                    conmon_audinate_ifstats_get_tx_errors (r);
                    conmon_audinate_ifstats_get_rx_errors (r);
                    conmon_audinate_ifstats_get_flags (r);
                }

        const auto records = conmon_audinate_interface_status_num_interfaces (b, size);

        // These records follow the clock ports' rule: each index below the count must give a
        // record, and a count of zero skips the loop.
        for (std::uint16_t i = 0; i < records; ++i)
        {
            const auto* r = conmon_audinate_interface_status_interface_at_index (b, size, i);
            check (r != nullptr, "every interface below the count exists");
            inside (check, r, sizeof (*r), b, size, "interface record");

            if (r != nullptr)
            {
                conmon_audinate_interface_get_link_speed (r);
                conmon_audinate_interface_get_flags (r);
                conmon_audinate_interface_get_mac_address (r);
                conmon_audinate_interface_get_ip_address (r);
                conmon_audinate_interface_get_netmask (r);
                conmon_audinate_interface_get_dns_server (r);
                conmon_audinate_interface_get_gateway (r);
            }
        }

        // Both calls below write to the same two variables and nothing reads them afterwards, so
        // they need no initial values.
        conmon_audinate_version version;
        std::uint32_t build;
        conmon_audinate_versions_status_get_dante_software_version_build (b, size, &version, &build);
        conmon_audinate_versions_status_get_dante_firmware_version_build (b, size, &version, &build);
        conmon_audinate_versions_status_get_capability_flags (b, size);
        text (check, conmon_audinate_versions_status_get_dante_model_name (b, size), b, size, "model name");

        // The two ids are checked as fixed runs of 8 bytes, not with text, so they need no
        // terminator.
        inside (check, conmon_audinate_manf_versions_status_get_manufacturer (b, size), 8, b, size, "manufacturer id");
        inside (check, conmon_audinate_manf_versions_status_get_model_id (b, size), 8, b, size, "model id");
        text (check, conmon_audinate_manf_versions_status_get_manufacturer_name (b, size), b, size, "manufacturer name");
        text (check, conmon_audinate_manf_versions_status_get_model_name (b, size), b, size, "model name");
        conmon_audinate_manf_versions_status_get_model_version (b, size);

        conmon_audinate_srate_get_current (b, size);
        conmon_audinate_enc_get_current (b, size);

        // The loop goes one past the last entry on purpose, to try an index that is out of range:
        // a count of 3 asks for 0 to 3, and a count of 0 still asks for index 0.
        for (std::uint16_t i = 0; i <= conmon_audinate_srate_get_available_count (b, size); ++i)
            conmon_audinate_srate_get_available (b, size, i);

        for (std::uint16_t i = 0; i <= conmon_audinate_enc_get_available_count (b, size); ++i)
            conmon_audinate_enc_get_available (b, size, i);
    }

    /** A whole message as a receive channel takes it: refused unless its
        head's total size matches the bytes that arrived. */
    template <typename Check>
    bool message (Check&& check, const std::uint8_t* data, std::size_t length)
    {
        // The length is tested first because the head's fields may be read only once a whole head
        // is there.
        if (length < CONMON_MESSAGE_HEAD_SIZE || length > CONMON_MESSAGE_HEAD_SIZE + CONMON_MESSAGE_MAX_BODY_SIZE)
            return false;

        const auto* head = reinterpret_cast<const conmon_message_head*> (data);

        // Shorter and longer deliveries are both refused: a head that declares a body of 100 bytes
        // passes only if exactly 100 bytes follow it. From here on, length less the head is the
        // declared body size, and that is what body receives.
        if ((std::size_t) conmon_message_head_get_body_size (head) + CONMON_MESSAGE_HEAD_SIZE != length)
            return false;

        conmon_instance_id id;
        conmon_message_head_get_instance_id (head, &id);
        conmon_message_head_get_seqnum (head);
        body (check, reinterpret_cast<const conmon_message_body_t*> (data + CONMON_MESSAGE_HEAD_SIZE),
              (std::uint16_t) (length - CONMON_MESSAGE_HEAD_SIZE));
        return true;
    }

    /** An IPC message from the local server (length bytes of an allocation
        of exactly that size): validated, then read the way the client does,
        carried conmon messages included. False when the validator refused it. */
    template <typename Check>
    bool ipc (Check&& check, const std::uint8_t* m, std::size_t length)
    {
        // This must come before the other reads, as the getters below take only m and cannot check
        // its length themselves.
        if (conmon_ipc_validate (m, length) != 0)
            return false;

        const auto status = conmon_ipc_get_status (m);

        // A status above EVENT is accepted without reading any payload, so the result is still
        // true.
        if (status > CONMON_IPC_STATUS_EVENT)
            return true;

        switch (conmon_ipc_get_opcode (m))
        {
            case CONMON_IPC_OPCODE_CONNECT:
                if (status == CONMON_IPC_STATUS_RESPONSE)
                {
                    conmon_ipc_connect_response_data data;
                    conmon_ipc_read_connect_response_data (m, &data);
                    check (data.networks.count <= CONMON_MAX_NETWORKS, "at most two networks");
                    // A zero at index 31 limits the device name to 31 characters, and one at index
                    // 255 limits the domain name to 255.
                    check (data.device_name[31] == 0 && data.dns_domain_name[255] == 0, "names are terminated");
                }
                break;

            case CONMON_IPC_OPCODE_NETWORKS_CHANGED:
            {
                conmon_networks networks;
                conmon_ipc_read_networks_changed (m, &networks);
                check (networks.count <= CONMON_MAX_NETWORKS, "at most two networks");
                break;
            }

            case CONMON_IPC_OPCODE_SUBSCRIBE:
            case CONMON_IPC_OPCODE_SUBSCRIPTIONS_CHANGED:
            {
                std::uint16_t flag = 0, count = 0;

                // count is used only after the first read succeeds. The loop also tries the index
                // at the count, where a success trips the check below: a count of 5 tries 0 to 5.
                // The cap of 200 bounds the work, so a count of 1000 stops after index 199.
                if (length >= 11 && conmon_ipc_read_subscription_changes (m, &flag, &count) == AUD_SUCCESS)
                    for (std::uint32_t i = 0; i <= count && i < 200; ++i)
                    {
                        conmon_client_subscription s;

                        if (conmon_ipc_read_subscription_change (m, (std::uint16_t) i, &s) == AUD_SUCCESS)
                        {
                            check (i < count, "no record at the count");
                            check (s.device_name[31] == 0, "the name is terminated");
                            check (s.addresses.count <= CONMON_MAX_NETWORKS, "at most two addresses");
                            conmon_client_subscription_update_sockaddrs (&s);
                        }
                    }
                break;
            }

            case CONMON_IPC_OPCODE_MESSAGE_RECEIVED:
            case CONMON_IPC_OPCODE_NAMED_MESSAGE:
            {
                // Both opcodes carry a complete conmon message and differ here only in the offset
                // where it starts.
                const std::size_t at = conmon_ipc_get_opcode (m) == CONMON_IPC_OPCODE_MESSAGE_RECEIVED
                                           ? CONMON_IPC_MESSAGE_RECEIVED_OFFSET : CONMON_IPC_NAMED_MESSAGE_OFFSET;
                const auto* head = reinterpret_cast<const conmon_message_head*> (m + at);
                const std::size_t total = conmon_message_head_get_total_size (head);
                check (at + total <= length, "the carried message lies inside");

                // The lower bound keeps the subtraction below from wrapping when the carried head
                // declares less than its own size. A total outside the range skips the body, but
                // the IPC message still counts as accepted.
                if (total >= CONMON_MESSAGE_HEAD_SIZE && total <= CONMON_MESSAGE_HEAD_SIZE + CONMON_MESSAGE_MAX_BODY_SIZE)
                    body (check, reinterpret_cast<const conmon_message_body_t*> (m + at + CONMON_MESSAGE_HEAD_SIZE),
                          (std::uint16_t) (total - CONMON_MESSAGE_HEAD_SIZE));
                break;
            }

            default:
                break;
        }

        // True means that the validator accepted the message, even when its opcode has no reader
        // above.
        return true;
    }
}
