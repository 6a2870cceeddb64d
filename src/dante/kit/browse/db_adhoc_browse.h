#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_event_loop.h>
#include "db_browse_network.h"
#include "db_browse_sap.h"
#include "db_browse_types.h"

#include <cstdint>

//==============================================================================
/**
    Ad-hoc browsing: Dante devices found by multicast DNS service discovery.
    One DNS-SD browse per selected service type ("_netaudio-arc._udp" and the
    rest, in the "local" domain); every advertised instance is resolved, at
    most DB_ADHOC_BROWSE_MAX_RESOLVES at a time with a time-out, in the order
    the instances came but those of a device none of whose instances is being
    resolved first (a channel's device is the name after its "@"), its TXT
    record read, and the device, channel or label added to or removed from
    the network model. The AES67 type runs the SAP listener instead.

    Every operation has a socket of its own (see XDnsSdAdapter), watched by the
    environment's event loop: a readable socket schedules one processing pass
    as post-processing work, and a timer fires at the earliest resolve
    deadline. A resolve that times out is asked again after the ones waiting;
    one that the service refuses to start or answers with an error is asked
    again after a back-off (1 s, doubling to at most 30 s), for as long as
    the instance stays advertised: the service reports an instance only
    once. A browse that the service ends with an error starts again after
    the same back-off. Advertisements waiting for a resolve are bounded too
    (DB_ADHOC_BROWSE_MAX_PENDING); names from the network are escaped before
    they are logged.

    Kit thread only; every callback runs inside the event loop's processing.
*/
struct db_adhoc_browse;

enum : std::uint32_t
{
    DB_ADHOC_BROWSE_NUM_TYPES    = 7,
    DB_ADHOC_BROWSE_MAX_RESOLVES = 16,
    // The service reports an instance once: one dropped here is never found.
    // A site of 240 devices of 64 channels has 15,360 channel instances, all
    // of them waiting while the first resolves run; this bounds a flood of
    // made-up ones (some 10 MB), not a site.
    DB_ADHOC_BROWSE_MAX_PENDING  = 65536
};

typedef void (*db_adhoc_browse_node_changed_fn) (db_browse* context, const db_node_t* node, db_node_change_t change);
typedef void (*db_adhoc_browse_sockets_changed_fn) (db_adhoc_browse* browser);

/** The kit's descriptor set: highest descriptor + 1, then the read bits. */
struct db_browse_fdset
{
    std::int32_t count;
    fd_set fds;
};

//==============================================================================
/** INVALIDPARAMETER when no type bit 0-6 is set; NOMEMORY; or the timer's
    or the SAP listener's creation error. */
aud_error_t db_adhoc_browse_new (aud_env* env, std::uint32_t types, db_browse_network* network, db_adhoc_browse** out);

/** Stops (reporting every device removed when notify) and frees; null ignored. */
void db_adhoc_browse_delete (db_adhoc_browse* browser, int notify);

/** Starts every browse of the types. INVALIDSTATE when started; SERVICE (12) when
    DNS-SD refuses a browse (nothing is left running). With the AES67 type:
    the SAP listener opens on the configuration's first interface index; when
    that index is 0 the AES67 type is skipped and the start succeeds. */
aud_error_t db_adhoc_browse_start_config (db_adhoc_browse* browser, const db_browse_config* config);

void db_adhoc_browse_stop (db_adhoc_browse* browser, int notify);

std::uint32_t db_adhoc_browse_num_browses_for_types (std::uint32_t types);

/** NOTSUPPORTED: the event loop owns the sockets (the only way this kit runs);
    INVALIDPARAMETER for null arguments. */
aud_error_t db_adhoc_browse_get_sockets (db_adhoc_browse* browser, db_browse_fdset* set);

/** Sets the total of sockets (browses + resolves): INVALIDPARAMETER below
    types + 1; INVALIDSTATE while started with another total; resolves are capped
    at DB_ADHOC_BROWSE_MAX_RESOLVES. */
aud_error_t db_adhoc_browse_set_max_sockets (db_adhoc_browse* browser, std::uint32_t n);

/** Browses only the subtype of this device id (null: every device). */
aud_error_t db_adhoc_browse_set_id64_filter (db_adhoc_browse* browser, const dante_id64* id);

db_browse* db_adhoc_browse_get_context (const db_adhoc_browse* browser);
void db_adhoc_browse_set_context (db_adhoc_browse* browser, db_browse* context);
void db_adhoc_browse_set_node_changed_callback (db_adhoc_browse* browser, db_adhoc_browse_node_changed_fn callback);
void db_adhoc_browse_set_sockets_changed_callback (db_adhoc_browse* browser, db_adhoc_browse_sockets_changed_fn callback);
void db_adhoc_browse_set_discover_port_zero (db_adhoc_browse* browser, int on);

/** One processing pass over the ready sockets (and the resolve deadlines);
    next, when given, receives the earliest deadline or zero. */
aud_error_t db_adhoc_browse_process_fdset (db_adhoc_browse* browser, const db_browse_fdset* ready, aud_utime* next);

/** Resolves running and waiting now; for tests and the probe. */
std::uint32_t db_adhoc_browse_num_active_resolves (const db_adhoc_browse* browser);
std::uint32_t db_adhoc_browse_num_pending_resolves (const db_adhoc_browse* browser);
db_browse_sap* db_adhoc_browse_get_sap (const db_adhoc_browse* browser);

/** The registration type of a type index (0-5: "_netaudio-arc._udp." ...), null otherwise. */
const char* db_adhoc_browse_registration_type (std::uint32_t typeIndex);

/** Copies name for a log line, with bytes outside printable ASCII (and the
    backslash and quote) written as \xHH; returns out. */
const char* db_browse_escape_name (const char* name, char* out, std::size_t size);
