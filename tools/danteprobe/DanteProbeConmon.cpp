/*
 * Asks one Dante device for its status, or listens to the status channels of all devices, through
 * a conmon client connected to a local conmon server. Both commands follow the same path: a
 * session is opened, the connection awaited, the monitoring handler registered and a status
 * channel subscribed, and then the kit's loop is turned until enough has arrived or the deadline
 * passes. The loop runs on the calling thread and only inside the session's pump, so the handler
 * and the waiting code share the session without locks. With a device name set, the handler stores
 * message bodies for printing at the end; without one, it prints a line per message straight away.
 */
#include "DanteProbeConmon.h"

#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_client.h>
#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/dapi/dapi.h>

#include <arpa/inet.h>
#include <poll.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
    /** The queries "status" sends, and the status type that answers each. */
    struct DanteProbeConmonQuery
    {
        // Message type sent to the device on its control channel.
        std::uint16_t query;
        // Message type under which the reply is stored in the session's statuses; its presence
        // there is what marks the query as answered.
        std::uint16_t answer;
    };

    // A row added here is both sent and waited for by danteProbeStatus, but its answer is shown
    // only if danteProbeConmonPrint also has a branch for that status type.
    const DanteProbeConmonQuery danteProbeConmonQueries[] = {
        { 193, CONMON_AUDINATE_MESSAGE_TYPE_MANF_VERSIONS_STATUS },
        { 97, CONMON_AUDINATE_MESSAGE_TYPE_VERSIONS_STATUS },
        { 19, CONMON_AUDINATE_MESSAGE_TYPE_INTERFACE_STATUS },
        { CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_CONTROL, CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_STATUS },
        { CONMON_AUDINATE_MESSAGE_TYPE_SRATE_CONTROL, CONMON_AUDINATE_MESSAGE_TYPE_SRATE_STATUS }
    };

    // Everything one command needs from the conmon client: the kit objects, the outcome of
    // connecting and what the monitoring handler has gathered. The client holds a pointer to this
    // object as its context, so the session must stay at one address while the client exists.
    struct DanteProbeConmonSession
    {
        dapi* api = nullptr;
        conmon_client* client = nullptr;
        // Starts as an error, so that a connection attempt nobody answers before the deadline is
        // reported as a failure.
        aud_error_t connected = AUD_ERR_INVALIDSTATE;
        // Kept apart from connected because a refusal must end the wait just as a success does.
        bool answered = false;
        std::string device;                               ///< the one device "status" asks
        std::map<std::uint16_t, std::string> statuses;    ///< type: body bytes
        // Change notices seen so far; plain statuses are printed but not counted.
        int notices = 0;

        // The client was made on the API object, so it goes first.
        ~DanteProbeConmonSession()
        {
            conmon_client_delete (client);
            dapi_delete (api);
        }

        // Finds the session from inside a kit callback. It relies on open() having set the
        // context, and dereferences it unchecked.
        static DanteProbeConmonSession& of (conmon_client* c)
        {
            return *static_cast<DanteProbeConmonSession*> (conmon_client_get_context (c));
        }

        // Creates the API object and the client, then starts connecting. True means only that the
        // attempt is under way: its result arrives through the callback and is judged by
        // connect(). After a failure the destructor releases whatever was made.
        bool open (std::uint16_t port)
        {
            if (dapi_new (&api) != AUD_SUCCESS)
                return false;

            // The configuration is needed only to create the client, so it is released before the
            // result is looked at and neither path leaks it.
            conmon_client_config* config = conmon_client_config_new ("danteprobe");
            conmon_client_config_set_server_port (config, port);
            const aud_error_t made = conmon_client_new_dapi (api, config, &client);
            conmon_client_config_delete (config);

            if (made != AUD_SUCCESS)
                return false;

            // Must come before the connect call, whose callback reaches the session through this
            // context.
            conmon_client_set_context (client, this);
            conmon_client_connect (client, [] (conmon_client* c, conmon_client_request_id_t, aud_error_t result) {
                of (c).connected = result;
                of (c).answered = true;
            }, nullptr);
            return true;
        }

        /** Turns of the kit's loop until done() or the deadline. */
        template <typename Done>
        bool pump (std::chrono::steady_clock::time_point until, Done done)
        {
            dante_runtime* runtime = dapi_get_runtime (api);

            while (! done() && std::chrono::steady_clock::now() < until)
            {
                std::vector<pollfd> fds;
                dante_runtime_get_pollfds_and_timeout (runtime, &fds, nullptr);
                // The wait is capped at 20 ms so that done() and the deadline are looked at again
                // even when no descriptor becomes ready.
                poll (fds.data(), fds.size(), 20);
                dante_runtime_process_with_pollfds (runtime, &fds);
            }

            // Asked once more, so a condition met in the very last turn still counts as success.
            return done();
        }

        // Waits for the answer to the attempt begun by open(). On a timeout, connected still has
        // its initial error, and that is the name printed.
        bool connect (std::chrono::steady_clock::time_point until)
        {
            pump (until, [this] { return answered; });

            if (connected != AUD_SUCCESS)
            {
                std::fprintf (stderr, "danteprobe: the local conmon server did not answer: %s\n",
                              aud_error_get_name (connected));
                return false;
            }

            return true;
        }

        static void monitored (conmon_client* c, conmon_channel_type, std::uint16_t, const conmon_message_head* head,
                               const conmon_message_body_t* body);
    };

    std::string danteProbeConmonText (const char* text)
    {
        return text != nullptr ? text : "-";
    }

    std::string danteProbeConmonAddress (std::uint32_t address)
    {
        char text[INET_ADDRSTRLEN] = "-";
        in_addr a {};
        a.s_addr = address;
        inet_ntop (AF_INET, &a, text, sizeof (text));
        return text;
    }

    std::string danteProbeConmonVersion (const conmon_audinate_version& v)
    {
        return std::to_string (v.major) + "." + std::to_string (v.minor) + "." + std::to_string (v.bugfix);
    }

    // Receives the status messages of both commands. The sender's name is looked up from its
    // instance id and can be null, in which case a message is dropped when one device is asked for
    // and printed with "?" otherwise.
    void DanteProbeConmonSession::monitored (conmon_client* c, conmon_channel_type, std::uint16_t,
                                             const conmon_message_head* head, const conmon_message_body_t* body)
    {
        DanteProbeConmonSession& self = of (c);
        conmon_instance_id sender;
        conmon_message_head_get_instance_id (head, &sender);
        const char* from = conmon_client_device_name_for_instance_id (c, &sender);
        const std::uint16_t size = conmon_message_head_get_body_size (head);

        // Message types are read below as Audinate's, so bodies with another vendor id are
        // dropped, as are sizes beyond the body's maximum, before the body is touched.
        if (size > CONMON_MESSAGE_MAX_BODY_SIZE || std::memcmp (head->vendor_id, CONMON_VENDOR_ID_AUDINATE, 8) != 0)
            return;

        const std::uint16_t type = conmon_audinate_message_get_type (body, size);

        // A set device name selects the "status" command: nothing is printed here, and other
        // devices' messages are ignored.
        if (! self.device.empty())
        {
            // Names are compared without regard to case. The bytes are copied into the session,
            // and a later status of the same type replaces the earlier one.
            if (from != nullptr && strcasecmp (from, self.device.c_str()) == 0)
                self.statuses[type].assign (reinterpret_cast<const char*> (body->data), size);

            return;
        }

        // Change notices are recognised by their type number lying in this range, both ends
        // included; everything else is labelled a status.
        const bool notice = type >= CONMON_AUDINATE_MESSAGE_TYPE_TX_CHANNEL_CHANGE
                            && type <= CONMON_AUDINATE_MESSAGE_TYPE_PROPERTY_CHANGE;
        self.notices += notice ? 1 : 0;
        std::printf ("%s %s 0x%04x\n", notice ? "notice" : "status", from != nullptr ? from : "?", (unsigned) type);
        // Flushed per line, since output to a pipe would otherwise sit in the buffer while the
        // reader waits for it.
        std::fflush (stdout);
    }

    // Prints one group of lines for each status that was received and leaves out the others, so a
    // partial set of answers still gives useful output.
    void danteProbeConmonPrint (const std::string& name, const std::map<std::uint16_t, std::string>& statuses)
    {
        // Looks up a stored body and sets size only when it is found. The returned pointer refers
        // to the bytes inside the map, which must not change while it is in use.
        const auto body = [&statuses] (std::uint16_t type, conmon_audinate_body_size& size) -> const conmon_message_body_t* {
            const auto found = statuses.find (type);

            if (found == statuses.end())
                return nullptr;

            size = (conmon_audinate_body_size) found->second.size();
            return reinterpret_cast<const conmon_message_body_t*> (found->second.data());
        };

        conmon_audinate_body_size size = 0;
        std::printf ("device %s\n", name.c_str());

        if (const auto* b = body (CONMON_AUDINATE_MESSAGE_TYPE_MANF_VERSIONS_STATUS, size))
            std::printf ("identity manufacturer=\"%s\" model=\"%s\" model_version=0x%08x\n",
                         danteProbeConmonText (conmon_audinate_manf_versions_status_get_manufacturer_name (b, size)).c_str(),
                         danteProbeConmonText (conmon_audinate_manf_versions_status_get_model_name (b, size)).c_str(),
                         (unsigned) conmon_audinate_manf_versions_status_get_model_version (b, size));

        if (const auto* b = body (CONMON_AUDINATE_MESSAGE_TYPE_VERSIONS_STATUS, size))
        {
            conmon_audinate_version software {}, firmware {};
            std::uint32_t softwareBuild = 0, firmwareBuild = 0;
            conmon_audinate_versions_status_get_dante_software_version_build (b, size, &software, &softwareBuild);
            conmon_audinate_versions_status_get_dante_firmware_version_build (b, size, &firmware, &firmwareBuild);
            std::printf ("versions software=%s build=%u firmware=%s build=%u model=\"%s\"\n",
                         danteProbeConmonVersion (software).c_str(), (unsigned) softwareBuild,
                         danteProbeConmonVersion (firmware).c_str(), (unsigned) firmwareBuild,
                         danteProbeConmonText (conmon_audinate_versions_status_get_dante_model_name (b, size)).c_str());
        }

        if (const auto* b = body (CONMON_AUDINATE_MESSAGE_TYPE_INTERFACE_STATUS, size))
            for (std::uint16_t i = 0; i < conmon_audinate_interface_status_num_interfaces (b, size); ++i)
            {
                const conmon_audinate_interface* record = conmon_audinate_interface_status_interface_at_index (b, size, i);

                if (record == nullptr)
                    break;

                const std::uint8_t* mac = conmon_audinate_interface_get_mac_address (record);
                // Interfaces are numbered from 1 in the output, while the kit's index starts at 0.
                std::printf ("interface %u address=%s netmask=%s mac=%02x:%02x:%02x:%02x:%02x:%02x speed=%u flags=0x%04x\n",
                             (unsigned) i + 1, danteProbeConmonAddress (conmon_audinate_interface_get_ip_address (record)).c_str(),
                             danteProbeConmonAddress (conmon_audinate_interface_get_netmask (record)).c_str(), mac[0], mac[1],
                             mac[2], mac[3], mac[4], mac[5], (unsigned) conmon_audinate_interface_get_link_speed (record),
                             (unsigned) conmon_audinate_interface_get_flags (record));
            }

        if (const auto* b = body (CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_STATUS, size))
        {
            // Port states in index order, joined with commas; a clock without ports prints "-".
            std::string ports;

            for (std::uint16_t p = 0; p < conmon_audinate_clocking_status_num_ports (b, size); ++p)
                if (const auto* port = conmon_audinate_clocking_status_port_at_index (b, size, p))
                    ports += (ports.empty() ? "" : ",")
                             + std::string (conmon_audinate_port_state_string (conmon_audinate_port_status_get_port_state (port)));

            std::printf ("clocking servo=%s preferred=%d drift=%u max_drift=%u ports=%s\n",
                         conmon_audinate_servo_state_string (conmon_audinate_clocking_status_get_servo_state (b, size)),
                         conmon_audinate_clocking_status_is_clock_preferred (b, size),
                         (unsigned) conmon_audinate_clocking_status_get_drift (b, size),
                         (unsigned) conmon_audinate_clocking_status_get_max_drift (b, size), ports.empty() ? "-" : ports.c_str());
        }

        if (const auto* b = body (CONMON_AUDINATE_MESSAGE_TYPE_SRATE_STATUS, size))
        {
            std::string available;

            for (std::uint16_t r = 0; r < conmon_audinate_srate_get_available_count (b, size); ++r)
                available += (available.empty() ? "" : ",") + std::to_string (conmon_audinate_srate_get_available (b, size, r));

            std::printf ("srate current=%u available=%s\n", (unsigned) conmon_audinate_srate_get_current (b, size),
                         available.empty() ? "-" : available.c_str());
        }
    }
}

int danteProbeStatus (const char* name, double seconds, std::uint16_t port)
{
    // The seconds may be fractional, so they are converted to the clock's own tick type; 0.5
    // becomes half a second. Connecting and querying share this one deadline.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                                                               std::chrono::duration<double> (seconds));
    DanteProbeConmonSession session;
    session.device = name;

    if (! session.open (port) || ! session.connect (until))
        return 1;

    // The handler is registered before the subscription and the first query, so that no early
    // answer goes by unseen.
    conmon_client_register_monitoring_messages (session.client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS,
                                                CONMON_HANDLER_REMOTE, DanteProbeConmonSession::monitored);
    conmon_client_subscribe (session.client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS, name);

    // True once a status of each answer type is stored, no matter which query or spontaneous
    // message brought it.
    const auto complete = [&session] {
        for (const auto& q : danteProbeConmonQueries)
            if (session.statuses.count (q.answer) == 0)
                return false;

        return true;
    };

    // Queries go out again each second until every answer is in: the device
    // may not be known to the server yet, and datagrams may be lost.
    while (! complete() && std::chrono::steady_clock::now() < until)
    {
        for (const auto& q : danteProbeConmonQueries)
        {
            // Only what is still missing is asked again: if four of the five answers came in the
            // first round, the second sends a single query.
            if (session.statuses.count (q.answer) > 0)
                continue;

            conmon_message_body_t body;
            conmon_audinate_init_query_message (&body, q.query, 1000000);
            const aud_utime timeout { 1, 0 };
            conmon_client_send_control_message (session.client, [] (conmon_client*, conmon_client_request_id_t, aud_error_t) {},
                                                nullptr, name, CONMON_HEAD_CODE_DEFAULT, CONMON_VENDOR_ID_AUDINATE, &body,
                                                conmon_audinate_query_message_get_size (&body), &timeout);
        }

        // Waits up to a second for this round's answers, less when the deadline is nearer, and
        // returns as soon as the set is complete.
        session.pump (std::min (until, std::chrono::steady_clock::now() + std::chrono::seconds (1)), complete);
    }

    // Printed before completeness is checked, so the answers that did arrive are shown even when
    // the exit status is 1.
    danteProbeConmonPrint (name, session.statuses);

    if (! complete())
    {
        std::fprintf (stderr, "danteprobe: %s did not answer every query\n", name);
        return 1;
    }

    return 0;
}

int danteProbeNotices (double seconds, int count, std::uint16_t port)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                                                               std::chrono::duration<double> (seconds));
    DanteProbeConmonSession session;

    if (! session.open (port) || ! session.connect (until))
        return 1;

    conmon_client_register_monitoring_messages (session.client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS,
                                                CONMON_HANDLER_REMOTE, DanteProbeConmonSession::monitored);
    conmon_client_subscribe_global (session.client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS);
    // The condition is never true, so this turns the loop for a full half second, or up to the
    // deadline, giving the subscription time to take effect before "ready" is printed. Notices
    // arriving meanwhile already count.
    session.pump (std::min (until, std::chrono::steady_clock::now() + std::chrono::milliseconds (500)), [] { return false; });
    std::printf ("ready\n");
    std::fflush (stdout);
    // With a count of 0 the condition cannot be met and the loop runs to the deadline; with 3 it
    // ends on the turn that brings the third notice.
    session.pump (until, [&session, count] { return count > 0 && session.notices >= count; });
    return count == 0 || session.notices >= count ? 0 : 1;
}
