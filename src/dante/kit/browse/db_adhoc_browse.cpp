/*
 * Watches DNS-SD and SAP for devices and channels and enters what it finds in a db_browse_network.
 * A browse reply puts an instance on the pending list, a pass moves it to the active list by
 * starting a resolve, and the resolve reply hands host, port and TXT data to the handler of its
 * type before the record is released. The passes (dbAdhocProcess) come from the event loop's timer
 * and post-process when there is a loop, otherwise from the caller through
 * db_adhoc_browse_process_fdset. The DNS-SD requests share one connection, so db_adhoc_browse_stop
 * has to end the resolves before it closes that connection. The calls go in the order new,
 * start_config, passes, stop and delete; a stopped browser can be started again.
 */
#include "db_adhoc_browse.h"

#include <dante/kit/aud/aud_interface.h>
#include <dante/kit/aud/aud_list.h>
#include <dante/kit/aud/aud_log.h>
#include <dante/kit/dnssd/dante_txt.h>
#include <dante/kit/dnssd/dt_dnssd.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <base/core/XLogOncePerSecond.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace
{
    struct DbAdhocResolve;

    // The instances that wait for a resolve or are being resolved, by network,
    // type and name: each advertisement asks whether its instance is known
    // already, and a flood of a hundred thousand made-up ones had each of
    // them compared with the tens of thousands waiting (a minute and a half
    // of the kit's thread, which routing and every view waited for).
    using DbAdhocIndex = std::unordered_map<std::string, DbAdhocResolve*>;
}

// The state of one browser, allocated with calloc: no constructor runs, so a new member must be
// valid as zero bytes or be set in db_adhoc_browse_new. This is also why the map is held through a
// pointer and made with new.
struct db_adhoc_browse
{
    aud_env* env;
    aud_event_loop* loop;
    // All zero when the loopback lookup failed; dbAdhocChooseNetwork then matches no advertisement
    // to the loopback slot, as it tests for index 0.
    aud_interface loopback;
    // A copy of the caller's settings, but not a constant one: dbAdhocChooseNetwork fills in an
    // interface index that was left at 0.
    db_browse_config config;
    // Becomes 1 as the last step of a successful start and 0 in db_adhoc_browse_stop. While it is
    // 0 a pass does not restart browses.
    std::uint32_t started;
    // Bit n selects row n of dbAdhocTypes and slot n of the arrays below.
    std::uint32_t types;
    db_browse_network* network;
    // Empty means no filter. dbAdhocStartBrowse appends the text to the registration type, so a
    // change reaches a browse when that browse is next started.
    char subtype[32];
    XDnsSdRef connection;
    std::uint32_t dnssd_flags;
    int shared_socket;
    // Null while the browse is not running, which is how a pass finds the ones to start again. The
    // last slot belongs to the SAP type and holds no DNS-SD reference.
    XDnsSdRef browses[DB_ADHOC_BROWSE_NUM_TYPES];
    // Copies of the shared socket, or of the SAP socket in slot 6; -1 when the type is not
    // running. The DNS-SD slots own nothing: the descriptor belongs to the connection.
    int sockets[DB_ADHOC_BROWSE_NUM_TYPES];
    aud_utime browse_retry[DB_ADHOC_BROWSE_NUM_TYPES];    // when a browse the service ended starts again
    std::uint32_t browse_failures[DB_ADHOC_BROWSE_NUM_TYPES];
    aud_timer_event* timer;
    // Not 0 while a post-process is queued, so that several readable sockets lead to a single
    // pass.
    std::uint32_t postproc_id;
    // Reported readable since the last pass; any descriptor number, as the
    // loop watches them through poll.
    bool shared_ready;
    bool sap_ready;
    db_browse_sap* sap;
    std::uint32_t num_types;
    // The most resolves that may be active at once; dbAdhocStartResolves stops at this number.
    std::uint32_t max_resolves;
    // In the order the resolves were started. As they share one time-out, the head has the
    // earliest deadline while the clock runs forward, and the pass relies on this to find its next
    // wake-up.
    aud_list active;
    aud_list pending;
    DbAdhocIndex* known;    // every record of active and pending
    // Released records, kept until dbAdhocFreeList so that a release inside a service callback
    // does not free memory still in use. A new advertisement takes its record from here first.
    aud_list free_list;
    std::uint32_t discover_port_zero;
    db_browse* context;
    db_adhoc_browse_node_changed_fn node_changed;
    db_adhoc_browse_sockets_changed_fn sockets_changed;
    // Read once at the start of a pass. Deadlines and back-offs are counted from it, so that the
    // steps of one pass agree on what is due.
    aud_utime pass_time;
    int sockets_changed_flag;
    int network_changed_flag;
    XLogOncePerSecond drop_warnings;    // of the advertisements dropped while too many wait
};

namespace
{
    // One past the last row of dbAdhocTypes (0 to 6): marks a released record as having no type.
    enum : std::uint32_t { dbAdhocNoType = 7 };

    // One advertised instance on its way to being resolved. A record in use is on either the
    // pending or the active list and in the known index; a released one is on the free list and
    // has no key there.
    struct DbAdhocResolve
    {
        db_adhoc_browse* browser;
        // 1 exactly while ref is a running request of this record's own, and so tells
        // dbAdhocEndResolve whether there is something to deallocate.
        std::uint32_t resolving;
        std::uint32_t network_index;
        std::uint32_t type_index;
        // Holds the longest name the browse reply lets through: 63 characters, for a channel, and
        // the terminator.
        char name[64];
        XDnsSdRef ref;
        int socket;
        aud_list_node node;
        aud_utime deadline;
        aud_utime not_before;       // a failed resolve waits until then
        std::uint32_t failures;
    };

    // A question the service failed waits a second before it is asked again,
    // twice as long after each further failure, at most half a minute: a
    // daemon that is struggling is not pressed harder, and one that restarted
    // is asked again soon.
    aud_utime dbAdhocBackOff (std::uint32_t failures)
    {
        // The wait doubles from the second failure on: 1, 2, 4, 8 and 16 seconds for one to five
        // failures. The sixth reaches 32, which the minimum below cuts to 30. The loop ends once
        // 30 is passed, so a large count cannot overflow the value.
        std::int64_t seconds = 1;

        for (std::uint32_t i = 1; i < failures && seconds < 30; ++i)
            seconds *= 2;

        return aud_utime { std::min<std::int64_t> (seconds, 30), 0 };
    }

    typedef void (*DbAdhocResolvedFn) (DbAdhocResolve* record, const char* host, std::uint16_t port,
                                       std::uint16_t txtLength, const unsigned char* txt);
    typedef void (*DbAdhocLostFn) (db_adhoc_browse* browser, std::uint32_t net, const char* name);

    // What differs between the service types. The row number doubles as the type's bit number, so
    // rows cannot be reordered without changing the bits.
    struct DbAdhocTypeInfo
    {
        const char* name;
        const char* registration_type;
        DbAdhocResolvedFn resolved;
        DbAdhocLostFn lost;
        // An exclusive limit: with 32 the longest accepted name has 31 characters.
        std::uint32_t name_limit;
    };

    aud_logger* dbAdhocLog (const db_adhoc_browse* browser)
    {
        return browser->env != nullptr ? browser->env->logger : nullptr;
    }

    // Holds the printable form of a name for one log call. As a temporary it lives until the end
    // of the full expression, so its text can be passed straight to aud_log. A 63-character name
    // needs at most 63 * 4 + 1 = 253 bytes and fits; longer text is cut.
    struct DbAdhocEscaped
    {
        explicit DbAdhocEscaped (const char* name) { db_browse_escape_name (name, text, sizeof (text)); }
        char text[300];
    };

    void dbAdhocSocketsReady (std::uint32_t reason, int socket, std::uint32_t list, void* context);

    // Without a loop this does nothing: the caller then collects the descriptors through
    // db_adhoc_browse_get_sockets and waits for them itself.
    void dbAdhocWatch (db_adhoc_browse* browser, int socket)
    {
        if (browser->loop != nullptr && socket >= 0)
            aud_event_loop_socket_update (browser->loop, socket, AUD_EVENT_LOOP_READ, dbAdhocSocketsReady, browser,
                                          AUD_SOCKET_UPDATE_ANY);
    }

    // Stops watching a descriptor and forgets that it was readable. The system may give the same
    // number to a later socket, which must not inherit the old readiness. The comparisons need the
    // old numbers, so this has to run before shared_socket is set to -1 or the SAP socket is
    // closed.
    void dbAdhocUnwatch (db_adhoc_browse* browser, int socket)
    {
        if (browser->loop != nullptr && socket >= 0)
            aud_event_loop_socket_update (browser->loop, socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                          AUD_SOCKET_UPDATE_ANY);

        if (socket >= 0 && socket == browser->shared_socket)
            browser->shared_ready = false;

        if (socket >= 0 && socket == db_browse_sap_get_socket (browser->sap))
            browser->sap_ready = false;
    }

    DbAdhocResolve* dbAdhocItem (aud_list_node* node)
    {
        return static_cast<DbAdhocResolve*> (node->item);
    }

    // Builds the key of the known index: one character for the network, one for the type, then the
    // name. Network 0, type 1 and "left@stage" give "01left@stage". As the prefix has a fixed
    // length, different triples cannot run together into one key. Letter case counts.
    std::string dbAdhocKeyOf (std::uint32_t net, std::uint32_t type, const char* name)
    {
        std::string key;
        key += (char) ('0' + net);
        key += (char) ('0' + type);
        key += name;
        return key;
    }

    DbAdhocResolve* dbAdhocFind (const db_adhoc_browse* browser, std::uint32_t net, std::uint32_t type, const char* name)
    {
        const auto found = browser->known->find (dbAdhocKeyOf (net, type, name));
        return found != browser->known->end() ? found->second : nullptr;
    }

    // Ends the request of a record that has one and leaves a waiting record as it is, so callers
    // need not know which list the record is on. The socket number is only forgotten, not closed,
    // because the other requests use it too.
    void dbAdhocEndResolve (DbAdhocResolve* record)
    {
        if (record->resolving != 0)
        {
            XDnsSdAdapter::Xdeallocate (record->ref);
            record->ref = nullptr;
            record->socket = -1;
            record->resolving = 0;
        }
    }

    // Takes a record out of use: ends its resolve, removes its key and moves it to the free list.
    // The memory stays valid until dbAdhocFreeList. Here and elsewhere the code relies on
    // aud_list_insert_tail taking the node out of the list it was on.
    void dbAdhocRelease (DbAdhocResolve* record)
    {
        db_adhoc_browse* browser = record->browser;
        dbAdhocEndResolve (record);
        // The key is rebuilt from the record's network, type and name, so it has to be erased
        // before these are reset below.
        browser->known->erase (dbAdhocKeyOf (record->network_index, record->type_index, record->name));
        record->network_index = 0;
        record->type_index = dbAdhocNoType;
        record->name[0] = '\0';
        record->failures = 0;
        record->not_before = AUD_UTIME_ZERO;
        aud_list_insert_tail (&browser->free_list, &record->node);
    }

    // Ends a resolve that did not answer and puts its instance back at the
    // end of the waiting list. The service reports an instance only once
    // while it stays advertised: released here, it would never be resolved.
    void dbAdhocRequeue (DbAdhocResolve* record)
    {
        dbAdhocEndResolve (record);
        // The key stays in the known index, so a repeated advertisement still finds this record
        // and does not queue a second one.
        aud_list_insert_tail (&record->browser->pending, &record->node);
    }

    // A resolve the service failed, or refused to start, waits out its
    // back-off in the waiting list.
    void dbAdhocBackOffResolve (DbAdhocResolve* record)
    {
        // Counted before the wait is worked out, so the first failure waits one second. On a third
        // failure in a pass at 100 s, not_before becomes 104 s. A resolve that merely timed out
        // does not come through here: its count and not_before stay as they were.
        ++record->failures;
        record->not_before = aud_utime_add (record->browser->pass_time, dbAdhocBackOff (record->failures));
        dbAdhocRequeue (record);
    }

    // A browse the service ended, or refused to start again, waits out its
    // back-off; gives when it may start again.
    aud_utime dbAdhocBackOffBrowse (db_adhoc_browse* browser, std::uint32_t bit)
    {
        // The count goes up first, as for a resolve, and returns to 0 when the browse reports
        // something without an error. The slot in browses has to be null by then, or the pass
        // would not look at the retry time.
        browser->browse_retry[bit] = aud_utime_add (browser->pass_time, dbAdhocBackOff (++browser->browse_failures[bit]));
        return browser->browse_retry[bit];
    }

    void dbAdhocFreeList (db_adhoc_browse* browser)
    {
        // The node is unlinked before its memory is freed, because the list head points into the
        // record. The pass calls this after the replies are handled and the resolves started, when
        // it holds no pointer to a released record.
        while (browser->free_list.head != nullptr)
        {
            auto* record = dbAdhocItem (browser->free_list.head);
            aud_list_remove (&record->node);
            std::free (record);
        }
    }

    // Ends because releasing the head moves it to the free list, which makes the next record the
    // head.
    void dbAdhocReleaseAll (aud_list& list)
    {
        while (list.head != nullptr)
            dbAdhocRelease (dbAdhocItem (list.head));
    }

    // The interface index of a network; the loopback slot uses the entry that
    // follows the configured ones (0, every interface, by default).
    std::uint32_t dbAdhocInterfaceOf (const db_adhoc_browse* browser, std::uint32_t net)
    {
        // The loopback slot's number equals num_interface_indexes. With a full table that is one
        // past the last entry, so the range has to be tested before the array is read.
        if (net < DB_BROWSE_MAX_INTERFACE_INDEXES)
            return browser->config.interface_indexes[net];

        return 0;
    }

    // True means that the caller must leave the instance out. A zero port is let through when
    // discover_port_zero is set. The warning format needs two %s, for the function name and then
    // the instance name.
    bool dbAdhocPortZero (DbAdhocResolve* record, std::uint16_t port, const char* warning)
    {
        if (port != 0 || record->browser->discover_port_zero != 0)
            return false;

        aud_log (dbAdhocLog (record->browser), AUD_LOGLEVEL_WARNING, warning, "db_adhoc_browse",
                 DbAdhocEscaped (record->name).text);
        return true;
    }

    //==========================================================================
    void dbAdhocMediaDeviceResolved (DbAdhocResolve* record, const char* host, std::uint16_t port,
                                     std::uint16_t txtLength, const unsigned char* txt)
    {
        db_adhoc_browse* browser = record->browser;
        // The escaped copy serves the log. The network receives record->name itself, since a
        // removal later looks the device up by the unescaped name.
        const DbAdhocEscaped name (record->name);
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Resolved media device \"%s port %u\"\n",
                 "db_adhoc_browse_media_device_resolved", name.text, (unsigned) port);

        if (dbAdhocPortZero (record, port, "%s: Warning: NOT adding media device %s with target port of zero\n"))
            return;

        dante_txt_arcp arcp {};

        // An unreadable TXT record is logged but does not keep the device out: it is added with
        // whatever arcp holds, starting from zeros. The conmon and via handlers return in that
        // case instead.
        if (dante_txt_arcp_read (&arcp, txt, txtLength) != AUD_SUCCESS)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error parsing txt_record for media device \"%s\"\n",
                     "db_adhoc_browse_media_device_resolved", name.text);

        // The flag gathers changes over the whole pass, so that many instances resolved together
        // cause one notification at its end.
        if (db_browse_network_add_media_device_on_network (browser->network, record->network_index, record->name, host,
                                                           port, &arcp, &browser->network_changed_flag)
            != AUD_SUCCESS)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error adding media device \"%s\" to tree\n",
                     "db_adhoc_browse_media_device_resolved", name.text);
    }

    // "channel@device": false (logged) without "@".
    bool dbAdhocSplitChannel (db_adhoc_browse* browser, const char* instance, char (&channel)[DANTE_NAME_LENGTH],
                              char (&device)[DANTE_NAME_LENGTH])
    {
        // The first "@" divides the name, so "left@stage@2" is channel "left" of device "stage@2".
        const char* at = std::strchr (instance, '@');

        if (at == nullptr)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Browse error:... no '@' in name \"%s\"\n",
                     "db_adhoc_browse", DbAdhocEscaped (instance).text);
            return false;
        }

        // The channel part has no terminator of its own inside instance, so its length is limited
        // first and the terminator is added after the copy. An overlong part is cut to
        // DANTE_NAME_LENGTH - 1 characters, as snprintf does for the device.
        const size_t channelLength = std::min<size_t> ((size_t) (at - instance), DANTE_NAME_LENGTH - 1);
        std::memcpy (channel, instance, channelLength);
        channel[channelLength] = '\0';
        std::snprintf (device, sizeof (device), "%s", at + 1);
        return true;
    }

    // Enters a channel or a label under the device named after the "@". The resolved host is not
    // used: the device is known by the instance name alone. Without an "@", or with a TXT record
    // that lacks a required field, nothing is added.
    void dbAdhocMediaChannelResolved (DbAdhocResolve* record, const char*, std::uint16_t port, std::uint16_t txtLength,
                                      const unsigned char* txt)
    {
        db_adhoc_browse* browser = record->browser;

        if (dbAdhocPortZero (record, port, "%s: Warning: NOT adding media channel %s with target port of zero\n"))
            return;

        const DbAdhocEscaped name (record->name);
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: starting(channel=\"%s\")\n",
                 "db_adhoc_browse_media_channel_resolved", name.text);

        char channel[DANTE_NAME_LENGTH];
        char device[DANTE_NAME_LENGTH];

        if (! dbAdhocSplitChannel (browser, record->name, channel, device))
            return;

        dante_txt_channel parsed {};
        // Indexed by the result of dante_txt_channel_read, so the order of the messages has to
        // follow the order of its problem codes. Entry 0 stands for success and is not printed.
        static const char* const problems[] = {
            nullptr,
            "%s: Resolve error: txt record 'id' field missing or empty for channel \"%s\"\n",
            "%s: Resolve Error: txt record 'rate' field missing or empty for channel \"%s\"\n",
            "%s: Resolve Error: txt record 'enc' field missing or empty for channel \"%s\"\n",
            "%s: Resolve error: out of memory while allocating encodings for channel \"%s\"\n"
        };
        const std::uint32_t problem = dante_txt_channel_read (&parsed, txt, txtLength);

        if (problem != DANTE_TXT_CHANNEL_OK)
        {
            // A code of 5 or more has no message here and falls back to entry 1, which keeps the
            // index inside the table and the format from being null.
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, problems[problem < 5 ? problem : 1],
                     "db_adhoc_browse_media_channel_resolved", name.text);
            return;
        }

        // The same instance type carries two kinds of entry, and the parsed is_default field
        // chooses: non-zero adds a channel, zero adds a label.
        const aud_error_t result = parsed.is_default != 0
            ? db_browse_network_add_media_channel_on_network (browser->network, record->network_index, device, channel,
                                                              parsed.id, &parsed.formats, &browser->network_changed_flag)
            : db_browse_network_add_media_label_on_network (browser->network, record->network_index, device, channel,
                                                            parsed.id, &parsed.formats, &browser->network_changed_flag);

        if (result != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Resolve error: failed to add network channel \"%s\": %s\n",
                     "db_adhoc_browse_media_channel_resolved", name.text, aud_error_message (result, text));
        }

        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: finished\n", "db_adhoc_browse_media_channel_resolved");
    }

    void dbAdhocConmonDeviceResolved (DbAdhocResolve* record, const char* host, std::uint16_t port,
                                      std::uint16_t txtLength, const unsigned char* txt)
    {
        db_adhoc_browse* browser = record->browser;

        if (dbAdhocPortZero (record, port, "%s: Warning: NOT adding conmon device %s with target port of zero\n"))
            return;

        dante_txt_cmcp cmcp {};

        // Nothing is added without a readable TXT record. The record is still released afterwards
        // by dbAdhocResolveReply, so the instance is not tried again until it is advertised anew.
        if (dante_txt_cmcp_read (&cmcp, txt, txtLength) != AUD_SUCCESS)
            return;

        const DbAdhocEscaped name (record->name);
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Adding conmon device \"%s\" (target_name='%s')\n",
                 "db_adhoc_browse_conmon_device_resolved", name.text, DbAdhocEscaped (host).text);

        if (db_browse_network_add_conmon_device_on_network (browser->network, record->network_index, record->name, host,
                                                            port, &cmcp, &browser->network_changed_flag)
            != AUD_SUCCESS)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error adding conmon device \"%s\" to tree\n",
                     "db_adhoc_browse_conmon_device_resolved", name.text);
    }

    // Common handler for devices in safe mode and in upgrade mode; safe chooses the messages, the
    // TXT prefix and the network call. It is more lenient than the other handlers: a zero port
    // gives at most a warning, and missing TXT fields are logged while the device is still added,
    // with id and value starting from zero.
    void dbAdhocModeResolved (DbAdhocResolve* record, const char* host, std::uint16_t port, std::uint16_t txtLength,
                              const unsigned char* txt, bool safe)
    {
        db_adhoc_browse* browser = record->browser;
        const DbAdhocEscaped name (record->name);
        const char* function = safe ? "db_adhoc_browse_safe_mode_device_resolved"
                                    : "db_adhoc_browse_upgrade_mode_device_resolved";

        if (port == 0 && browser->discover_port_zero == 0)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING,
                     safe ? "%s: Warning: safe mode advert %s has port zero, discovering anyway\n"
                          : "%s: Warning: upgrade mode advert %s has port zero, discovering anyway\n",
                     function, name.text);

        dante_instance_id id {};
        std::uint16_t value = 0;
        // The result is a set of bits, so one TXT record can lead to several of the messages
        // below.
        const std::uint32_t problems = dante_txt_mode_read (txt, txtLength, safe ? "safe" : "upgr", &id, &value);

        if ((problems & DANTE_TXT_MODE_ID_MISSING) != 0)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR,
                     safe ? "%s: Resolve Error: txt record 'id' field missing or empty for safe mode conmon device \"%s\"\n"
                          : "%s: Resolve Error: txt record 'id' field missing or empty for upgrade mode conmon device \"%s\"\n",
                     function, name.text);

        if ((problems & DANTE_TXT_MODE_ID_SHORT) != 0)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR,
                     "%s: Resolve Error: txt record 'id' field has insufficient data for conmon device \"%s\"\n",
                     function, name.text);

        if ((problems & DANTE_TXT_MODE_PROCESS_MISSING) != 0)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR,
                     "%s: Resolve Error: txt record 'process' field missing or empty for conmon device \"%s\"\n",
                     function, name.text);

        const aud_error_t result = safe
            ? db_browse_network_add_safe_mode_device_on_network (browser->network, record->network_index, record->name,
                                                                 host, &id, value, &browser->network_changed_flag)
            : db_browse_network_add_upgrade_mode_device_on_network (browser->network, record->network_index, record->name,
                                                                    host, &id, value, &browser->network_changed_flag);

        if (result != AUD_SUCCESS)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR,
                     safe ? "%s: Error adding safe mode device \"%s\" on network %u to tree\n"
                          : "%s: Error adding upgrade mode device \"%s\" on network %u to tree\n",
                     function, name.text, (unsigned) record->network_index);
    }

    // This and the upgrade variant give dbAdhocModeResolved the signature that the type table
    // needs, with the mode fixed.
    void dbAdhocSafeModeResolved (DbAdhocResolve* record, const char* host, std::uint16_t port, std::uint16_t txtLength,
                                  const unsigned char* txt)
    {
        dbAdhocModeResolved (record, host, port, txtLength, txt, true);
    }

    void dbAdhocUpgradeModeResolved (DbAdhocResolve* record, const char* host, std::uint16_t port,
                                     std::uint16_t txtLength, const unsigned char* txt)
    {
        dbAdhocModeResolved (record, host, port, txtLength, txt, false);
    }

    void dbAdhocViaDeviceResolved (DbAdhocResolve* record, const char* host, std::uint16_t port, std::uint16_t txtLength,
                                   const unsigned char* txt)
    {
        db_adhoc_browse* browser = record->browser;

        if (dbAdhocPortZero (record, port, "%s: Warning: NOT adding via device %s with target port of zero\n"))
            return;

        dante_instance_id id {};
        dante_version minimum {};
        dante_version current {};

        // The network call below takes the id and both versions from this parse, so a failure
        // leaves the device out. It is given the raw instance name, not the escaped one.
        if (parse_via_txt_record (browser->env, record->name, txt, txtLength, &id, &minimum, &current) != AUD_SUCCESS)
            return;

        const DbAdhocEscaped name (record->name);
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Adding via device \"%s\" (target_name='%s' target_port=%d)\n",
                 "db_adhoc_browse_via_device_resolved", name.text, DbAdhocEscaped (host).text, (int) port);

        if (db_browse_network_add_via_device_on_network (browser->network, record->network_index, record->name, host,
                                                         port, &id, &minimum, &current, &browser->network_changed_flag)
            != AUD_SUCCESS)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error adding via device \"%s\" to tree\n",
                     "db_adhoc_browse_via_device_resolved", name.text);
    }

    //==========================================================================
    void dbAdhocMediaDeviceLost (db_adhoc_browse* browser, std::uint32_t net, const char* name)
    {
        db_browse_network_remove_media_device_on_network (browser->network, net, name, &browser->network_changed_flag);
    }

    void dbAdhocMediaChannelLost (db_adhoc_browse* browser, std::uint32_t net, const char* name)
    {
        char channel[DANTE_NAME_LENGTH];
        char device[DANTE_NAME_LENGTH];

        // A removal brings only the name and no TXT record, so it cannot be told whether a channel
        // or a label was meant; the call covers both. A name without "@" could not have been added
        // and is passed over.
        if (dbAdhocSplitChannel (browser, name, channel, device))
            db_browse_network_remove_media_channel_or_label_on_network (browser->network, net, device, channel,
                                                                        &browser->network_changed_flag);
    }

    // Logs and carries out a removal for the types that differ only in message and network
    // function. The message needs two %s and a %u, in that order. The result of remove is not
    // looked at; the changed flag passes on what happened.
    void dbAdhocKindLost (db_adhoc_browse* browser, std::uint32_t net, const char* name, const char* message,
                          aud_error_t (*remove) (db_browse_network*, std::uint32_t, const char*, int*))
    {
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, message, "db_adhoc_browse", DbAdhocEscaped (name).text,
                 (unsigned) net);
        remove (browser->network, net, name, &browser->network_changed_flag);
    }

    void dbAdhocConmonDeviceLost (db_adhoc_browse* browser, std::uint32_t net, const char* name)
    {
        dbAdhocKindLost (browser, net, name, "%s: Removing conmon device \"%s\" from network %u\n",
                         db_browse_network_remove_conmon_device_on_network);
    }

    void dbAdhocSafeModeLost (db_adhoc_browse* browser, std::uint32_t net, const char* name)
    {
        dbAdhocKindLost (browser, net, name, "%s: Removing safe mode device \"%s\" from network %u\n",
                         db_browse_network_remove_safe_mode_device_on_network);
    }

    void dbAdhocUpgradeModeLost (db_adhoc_browse* browser, std::uint32_t net, const char* name)
    {
        dbAdhocKindLost (browser, net, name, "%s: Removing upgrade mode device \"%s\" from network %u\n",
                         db_browse_network_remove_upgrade_mode_device_on_network);
    }

    void dbAdhocViaDeviceLost (db_adhoc_browse* browser, std::uint32_t net, const char* name)
    {
        dbAdhocKindLost (browser, net, name, "%s: Removing via device \"%s\" from network %u\n",
                         db_browse_network_remove_via_device_on_network);
    }

    // The order is fixed by the type bits, and dbAdhocDeviceOf also counts on row 1 being the
    // channels. The last row has no registration type or handlers because SAP serves it, so loops
    // over the DNS-SD types must end before it. The strings are compared exactly with what the
    // service reports, final dot included.
    const DbAdhocTypeInfo dbAdhocTypes[DB_ADHOC_BROWSE_NUM_TYPES] = {
        { "media device", "_netaudio-arc._udp.", dbAdhocMediaDeviceResolved, dbAdhocMediaDeviceLost, 32 },
        { "media channel", "_netaudio-chan._udp.", dbAdhocMediaChannelResolved, dbAdhocMediaChannelLost, 64 },
        { "conmon device", "_netaudio-cmc._udp.", dbAdhocConmonDeviceResolved, dbAdhocConmonDeviceLost, 32 },
        { "safe mode", "_dante-safe._udp.", dbAdhocSafeModeResolved, dbAdhocSafeModeLost, 32 },
        { "upgrade mode", "_dante-upgr._udp.", dbAdhocUpgradeModeResolved, dbAdhocUpgradeModeLost, 32 },
        { "via device", "_netaudio-via._tcp.", dbAdhocViaDeviceResolved, dbAdhocViaDeviceLost, 32 },
        { "aes67 device", nullptr, nullptr, nullptr, 0 }
    };

    //==========================================================================
    void dbAdhocResolveReply (XDnsSdRef, std::uint32_t, std::uint32_t interfaceIndex, std::int32_t error,
                              const char* fullName, const char* hostTarget, std::uint16_t port, std::uint16_t txtLength,
                              const unsigned char* txt, void* context)
    {
        // The record itself is the context of its request, so it may not be freed while that
        // request runs; dbAdhocRelease ends the request first.
        auto* record = static_cast<DbAdhocResolve*> (context);
        db_adhoc_browse* browser = record->browser;

        // The service reports an instance only once while it stays
        // advertised: released here, it would never be listed.
        if (error != XDnsSdNoError)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error resolving '%s' using socket %d (dns error=%d)\n",
                     "db_dnssd_resolve", DbAdhocEscaped (record->name).text, record->socket, (int) error);
            dbAdhocBackOffResolve (record);
            return;
        }

        const std::uint32_t count = browser->config.num_interface_indexes;

        // With two configured interfaces, network indexes 0 and 1 are the configured networks and
        // 2 is the loopback slot. The answer must have come in on the interface that belongs to
        // the record's network.
        if (record->network_index < count)
        {
            const std::uint32_t expected = browser->config.interface_indexes[record->network_index];

            // The request goes on after an answer from another interface: the record stays active
            // until a fitting answer arrives or its deadline passes.
            if (interfaceIndex != expected)
            {
                aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING, "%s: ignoring resolve for %s on interface %u (not %u)",
                         "db_dnssd_resolve", DbAdhocEscaped (fullName).text, (unsigned) interfaceIndex,
                         (unsigned) expected);
                return;
            }
        }
        else if (interfaceIndex != browser->loopback.index)
            return;

        char host[DANTE_NAME_LENGTH] {};
        const char* target = hostTarget != nullptr ? hostTarget : "";
        // Only the first label of the host name is kept, so "dev-1.local." becomes "dev-1". The
        // array starts as zeros and at most DANTE_NAME_LENGTH - 1 characters are copied, which
        // leaves the terminator in place. A null target gives an empty host.
        const size_t hostLength = std::min<size_t> (std::strcspn (target, "."), DANTE_NAME_LENGTH - 1);
        std::memcpy (host, target, hostLength);

        // The port arrives in network byte order. Port 4440 (0x1158) would read as 22545 (0x5811)
        // on a little-endian machine without the conversion.
        const std::uint16_t hostPort = ntohs (port);
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG,
                 "%s: Resolved '%s' on network %u using socket %d (hosttarget=%s port=%d)\n", "db_dnssd_resolve",
                 DbAdhocEscaped (record->name).text, (unsigned) record->network_index, record->socket,
                 DbAdhocEscaped (target).text, (int) hostPort);

        // The handlers are given a valid pointer even when there is no TXT data, with a length of
        // 0.
        dbAdhocTypes[record->type_index].resolved (record, host, hostPort, txt != nullptr ? txtLength : 0,
                                                   txt != nullptr ? txt : reinterpret_cast<const unsigned char*> (""));
        // Comes after the handler, which reads the name and network index that the release clears.
        // The record is released even if the handler added nothing.
        dbAdhocRelease (record);
    }

    // Finds the network for an interface, trying the networks enabled in network_mask in ascending
    // order. False means that the advertisement belongs to none of them; with an empty mask or no
    // configured interfaces that is the answer for each advertisement.
    bool dbAdhocChooseNetwork (db_adhoc_browse* browser, std::uint32_t interfaceIndex, std::uint32_t& net)
    {
        db_browse_config& config = browser->config;

        for (std::uint32_t i = 0; i < config.num_interface_indexes && i < DB_BROWSE_MAX_INTERFACE_INDEXES; ++i)
        {
            if ((config.network_mask & (1u << i)) == 0)
                continue;

            // An enabled network without an index adopts the interface that reaches it first, and
            // keeps it for later calls. With two such networks, an advertisement on interface 4
            // makes network 0 use 4, and a later one on interface 7 passes network 0 and makes
            // network 1 use 7.
            if (config.interface_indexes[i] == 0)
            {
                aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING,
                         "%s: No interface index filter defined for network %u, setting interface index to %d\n",
                         "db_dnssd_browse", (unsigned) i, (int) interfaceIndex);
                config.interface_indexes[i] = interfaceIndex;
                net = i;
                return true;
            }

            if (config.interface_indexes[i] == interfaceIndex)
            {
                net = i;
                return true;
            }

            // The loopback counts as a network of its own, numbered one past the configured ones.
            // The test for 0 keeps an unknown loopback, whose index was zeroed, from matching. As
            // the test stands inside the loop, it needs at least one enabled network.
            if (config.loopback_allowed != 0 && interfaceIndex == browser->loopback.index && browser->loopback.index != 0)
            {
                net = config.num_interface_indexes;
                return true;
            }
        }

        return false;
    }

    void dbAdhocBrowseReply (XDnsSdRef ref, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                             const char* name, const char* type, const char* domain, void* context)
    {
        auto* browser = static_cast<db_adhoc_browse*> (context);
        const char* safeName = name != nullptr ? name : "";
        const char* safeType = type != nullptr ? type : "";
        std::uint32_t bit = 0;

        // Finds which browse is reporting. bit ends at DB_ADHOC_BROWSE_NUM_TYPES - 1 when ref is
        // none of the running ones, and the tests below take that to mean no browse.
        while (bit < DB_ADHOC_BROWSE_NUM_TYPES - 1 && browser->browses[bit] != ref)
            ++bit;

        if (error != XDnsSdNoError)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING, "%s: browse %s.%s.%s failed: %d\n", "db_dnssd_browse",
                     DbAdhocEscaped (safeName).text, DbAdhocEscaped (safeType).text,
                     DbAdhocEscaped (domain != nullptr ? domain : "").text, (int) error);

            // The service ended the browse (its daemon went away or lost its
            // bus): nothing more would ever be reported, so it starts again
            // after a back-off, and the service reports again what it holds.
            if (bit < DB_ADHOC_BROWSE_NUM_TYPES - 1 && ref != nullptr)
            {
                // The slot must become null once its reference is gone: a pass starts again only
                // what is null, and a kept reference would match later replies.
                XDnsSdAdapter::Xdeallocate (ref);
                browser->browses[bit] = nullptr;
                dbAdhocBackOffBrowse (browser, bit);
            }

            return;
        }

        // A reply without an error shows that the browse works, so the next failure starts again
        // with a wait of one second.
        if (bit < DB_ADHOC_BROWSE_NUM_TYPES - 1)
            browser->browse_failures[bit] = 0;

        std::uint32_t net = 0;

        if (! dbAdhocChooseNetwork (browser, interfaceIndex, net))
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG,
                     "%s: Ignoring advertisement %s.%s.%s flags=0x%08x on invalid interface index %d", "db_dnssd_browse",
                     DbAdhocEscaped (safeName).text, DbAdhocEscaped (safeType).text,
                     DbAdhocEscaped (domain != nullptr ? domain : "").text, (unsigned) flags, (int) interfaceIndex);
            return;
        }

        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG,
                 "%s: name=\"%s\" type=\"%s\" domain=\"%s\" flags=0x%08x intf=%u (net=%u)\n", "db_dnssd_browse",
                 DbAdhocEscaped (safeName).text, DbAdhocEscaped (safeType).text,
                 DbAdhocEscaped (domain != nullptr ? domain : "").text, (unsigned) flags, (unsigned) interfaceIndex,
                 (unsigned) net);

        std::uint32_t typeIndex = 0;

        // The last row has a null registration type, which strcmp cannot take, so the search ends
        // before it and that index stands for not found.
        while (typeIndex < DB_ADHOC_BROWSE_NUM_TYPES - 1
               && std::strcmp (dbAdhocTypes[typeIndex].registration_type, safeType) != 0)
            ++typeIndex;

        if (typeIndex == DB_ADHOC_BROWSE_NUM_TYPES - 1)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: unknown service type %s\n", "db_dnssd_browse",
                     DbAdhocEscaped (safeType).text);
            return;
        }

        const size_t length = std::strlen (safeName);

        // The limit depends on the type: 31 characters at most for a device, 63 for a channel.
        // This test is also what makes the later copy into the record's 64-byte name fit,
        // terminator included.
        if (length == 0 || length >= dbAdhocTypes[typeIndex].name_limit)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Ignoring invalid name \"%s\" for service type %s\n",
                     "db_dnssd_browse", DbAdhocEscaped (safeName).text, safeType);
            return;
        }

        // Without the add flag the instance has gone. The network entry is removed whether or not
        // a record exists, because an instance that was resolved earlier no longer has one.
        if ((flags & XDnsSdFlagAdd) == 0)
        {
            dbAdhocTypes[typeIndex].lost (browser, net, safeName);

            // The record may be waiting or being resolved; the release handles both. Left in
            // place, it would go on asking for an instance that is gone.
            if (DbAdhocResolve* waiting = dbAdhocFind (browser, net, typeIndex, safeName))
                dbAdhocRelease (waiting);

            return;
        }

        // The service reports an instance again for each address it learns:
        // one resolve per instance is enough.
        if (dbAdhocFind (browser, net, typeIndex, safeName) != nullptr)
            return;

        // A flood drops advertisement after advertisement: one line a second
        // (by the kit's clock) tells of them, with how many it stands for.
        if ((std::uint32_t) browser->pending.count >= DB_ADHOC_BROWSE_MAX_PENDING)
        {
            aud_utime now {};
            aud_utime_get (&now);
            juce::uint64 leftOut = 0;

            // The time is given in milliseconds, so 5 s 250000 µs becomes 5250. As a 32-bit number
            // it wraps after about 49.7 days.
            if (browser->drop_warnings.XadmitLine ((juce::uint32) (now.seconds * 1000 + now.microseconds / 1000), leftOut))
                aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING, "%s: dropping advertisement \"%s\": %u are waiting%s\n",
                         "db_dnssd_browse", DbAdhocEscaped (safeName).text, (unsigned) DB_ADHOC_BROWSE_MAX_PENDING,
                         XLogOncePerSecond::XleftOutText (leftOut).toRawUTF8());

            // Nothing is stored for a dropped advertisement, so it is not in the known index: if
            // the service reports it again when there is room, it is treated as new.
            return;
        }

        DbAdhocResolve* record = nullptr;

        // The free record is not unlinked here; inserting it into the pending list below moves it.
        // When there is neither a free record nor memory the advertisement is passed over, with
        // the lists and index unchanged.
        if (browser->free_list.head != nullptr)
            record = dbAdhocItem (browser->free_list.head);
        else if ((record = static_cast<DbAdhocResolve*> (std::calloc (1, sizeof (DbAdhocResolve)))) == nullptr)
            return;

        // A reused record still holds what its last use left, so the fields that matter before a
        // resolve starts are set again; deadline is set by dbAdhocStartResolve.
        record->node.item = record;
        record->browser = browser;
        record->resolving = 0;
        record->network_index = net;
        record->type_index = typeIndex;
        std::memcpy (record->name, safeName, length + 1);
        record->ref = nullptr;
        record->socket = -1;
        record->failures = 0;
        record->not_before = AUD_UTIME_ZERO;
        // The list and the index have to change together, since dbAdhocFind sees only the index
        // and dbAdhocStartResolves only the list. The resolve does not start inside this callback
        // but later in the pass, once the service's replies have been taken.
        aud_list_insert_tail (&browser->pending, &record->node);
        (*browser->known)[dbAdhocKeyOf (net, typeIndex, record->name)] = record;
    }

    //==========================================================================
    void dbAdhocProcessNow (std::uint32_t reason, aud_event_loop*, std::uint32_t, void* context);
    aud_error_t dbAdhocProcess (db_adhoc_browse* browser, bool sharedReady, bool sapReady, aud_utime* next);

    // Notes which socket is readable and leaves the reading to a post-process, so that one pass
    // serves both sockets.
    void dbAdhocSocketsReady (std::uint32_t reason, int socket, std::uint32_t list, void* context)
    {
        auto* browser = static_cast<db_adhoc_browse*> (context);

        if (reason != AUD_CALLBACK_REASON_NORMAL || list != AUD_EVENT_LOOP_READ || socket < 0)
            return;

        // The flags are only ever raised here: a report about one socket must not wipe out an
        // earlier one about the other.
        browser->shared_ready = browser->shared_ready || socket == browser->shared_socket;
        browser->sap_ready = browser->sap_ready || socket == db_browse_sap_get_socket (browser->sap);

        if (browser->postproc_id == 0 && browser->loop != nullptr)
            aud_event_loop_postproc_add (browser->loop, &browser->postproc_id, dbAdhocProcessNow, browser);
    }

    void dbAdhocRunPass (db_adhoc_browse* browser)
    {
        // The flags are taken and lowered together. If the timer runs a pass before the queued
        // post-process does, that pass reads the sockets and the later one does not try to read
        // them again.
        const bool sharedReady = browser->shared_ready, sapReady = browser->sap_ready;
        browser->shared_ready = browser->sap_ready = false;
        const aud_error_t result = dbAdhocProcess (browser, sharedReady, sapReady, nullptr);

        // The loop's callbacks have no caller to return an error to, so it ends in the log.
        if (result != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "Error processing fdset: %s\n", aud_error_message (result, text));
        }
    }

    void dbAdhocProcessNow (std::uint32_t reason, aud_event_loop*, std::uint32_t, void* context)
    {
        if (reason != AUD_CALLBACK_REASON_NORMAL)
            return;

        auto* browser = static_cast<db_adhoc_browse*> (context);
        // Cleared before the pass, so that a socket reported readable from here on can queue
        // another post-process.
        browser->postproc_id = 0;
        dbAdhocRunPass (browser);
    }

    // Runs a pass when a deadline or back-off ends although no socket was reported. Readiness
    // noted in the meantime is taken along.
    void dbAdhocTimer (std::uint32_t reason, aud_timer_event* timer)
    {
        if (reason == AUD_CALLBACK_REASON_NORMAL)
            dbAdhocRunPass (static_cast<db_adhoc_browse*> (aud_timer_event_user (timer)));
    }

    // Moves a record from pending to active by starting its request. False means that the service
    // refused; the record is then at the end of the pending list with a back-off, so callers may
    // go on using their pointer to it.
    bool dbAdhocStartResolve (db_adhoc_browse* browser, DbAdhocResolve* record)
    {
        // With the share flag the call expects the shared connection in ref and replaces it with a
        // reference for this request alone. Ending that reference later leaves the connection
        // open.
        record->ref = browser->connection;
        const std::int32_t error = XDnsSdAdapter::Xresolve (&record->ref, browser->dnssd_flags,
                                                            dbAdhocInterfaceOf (browser, record->network_index),
                                                            record->name, dbAdhocTypes[record->type_index].registration_type,
                                                            "local", dbAdhocResolveReply, record);

        if (error != XDnsSdNoError || record->ref == nullptr)
        {
            // A service too busy to take the request (its bus timed out)
            // refuses it for a while: the instance waits out its back-off.
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "Error resolving %s: %d\n",
                     DbAdhocEscaped (record->name).text, (int) error);
            // After a refusal ref may still be the shared connection, which a record must not
            // keep. resolving is still 0 here, so the requeue below deallocates nothing.
            record->ref = nullptr;
            dbAdhocBackOffResolve (record);
            return false;
        }

        record->socket = browser->shared_socket;
        // Added at the tail with the same time-out as the others, which keeps the active list in
        // the order of its deadlines.
        record->deadline = aud_utime_add (browser->pass_time, browser->config.resolve_timeout);
        record->resolving = 1;
        aud_list_insert_tail (&browser->active, &record->node);
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: resolve '%s' initiated using socket %d\n",
                 "db_resolve_resolve", DbAdhocEscaped (record->name).text, record->socket);
        return true;
    }

    // The device an instance tells of: a channel's after its "@", any other
    // instance's its name.
    const char* dbAdhocDeviceOf (const DbAdhocResolve* record)
    {
        // Type 1 is the media channel row of dbAdhocTypes.
        if (record->type_index == 1)
            if (const char* at = std::strchr (record->name, '@'))
                return at + 1;

        return record->name;
    }

    // Compares without regard to letter case, unlike the known index. A linear search is enough,
    // as the list holds one entry for each active resolve and so stays within max_resolves.
    bool dbAdhocAmong (const std::vector<const char*>& devices, const char* device)
    {
        return std::any_of (devices.begin(), devices.end(), [device] (const char* d) { return strcasecmp (d, device) == 0; });
    }

    // Resolves start in the order the instances came, those of a device with
    // none being resolved first. A flood of made-up instances of a few names,
    // which nobody answers, holds every resolve until it times out: a device
    // behind 65,536 of them waited for all of them (hours at 16 each 30 s),
    // now for the first resolve that ends. Instances still backing off keep
    // their places; the first refusal ends the pass, as the service refuses
    // the rest too.
    void dbAdhocStartResolves (db_adhoc_browse* browser)
    {
        const auto full = [browser] { return (std::uint32_t) browser->active.count >= browser->max_resolves; };

        if (full())
            return;

        std::vector<const char*> resolving;

        // The pointers lead into the names of the records. They stay valid throughout, because
        // starting or requeuing a record moves its node but neither frees it nor changes its name.
        for (auto* node = browser->active.head; node != nullptr; node = node->next)
            resolving.push_back (dbAdhocDeviceOf (dbAdhocItem (node)));

        std::vector<DbAdhocResolve*> later;

        // The first walk starts at most one resolve for each device without one. With room for two
        // more and A1, A2 and B1 waiting, where A and B are devices, it starts A1, sets A2 aside
        // and starts B1. It is then full, and A2 waits for a later pass.
        for (auto* node = browser->pending.head; node != nullptr && ! full();)
        {
            auto* record = dbAdhocItem (node);
            // The next node is read first, since starting the resolve moves this one to another
            // list.
            node = node->next;

            if (aud_utime_compare (record->not_before, browser->pass_time) > 0)
                continue;

            if (dbAdhocAmong (resolving, dbAdhocDeviceOf (record)))
            {
                // More than max_resolves of them could not start in this pass, so the rest need
                // not be remembered, however long the pending list is.
                if (later.size() < browser->max_resolves)
                    later.push_back (record);

                continue;
            }

            if (! dbAdhocStartResolve (browser, record))
                return;

            resolving.push_back (dbAdhocDeviceOf (record));
        }

        // Places still left go to further instances of devices that already have a resolve, in the
        // order they came.
        for (auto* record : later)
            if (full() || ! dbAdhocStartResolve (browser, record))
                return;
    }

    // Starts the browse of one type; used for the first start and for restarts by a pass. False
    // leaves the slot null, and the caller decides: db_adhoc_browse_start_config gives up, while a
    // pass sets a back-off.
    bool dbAdhocStartBrowse (db_adhoc_browse* browser, std::uint32_t bit)
    {
        const DbAdhocTypeInfo& info = dbAdhocTypes[bit];
        char registration[64];

        // A subtype follows the type after a comma, so the subtype "abc" turns
        // "_netaudio-arc._udp." into "_netaudio-arc._udp.,abc".
        if (browser->subtype[0] != '\0')
            std::snprintf (registration, 50, "%s,%s", info.registration_type, browser->subtype);
        else
            std::snprintf (registration, sizeof (registration), "%s", info.registration_type);

        // The slot passes in the shared connection and receives the browse's own reference, as
        // with a resolve. Interface 0 asks on all interfaces; dbAdhocChooseNetwork sorts out the
        // replies afterwards.
        browser->browses[bit] = browser->connection;
        const std::int32_t error = XDnsSdAdapter::Xbrowse (&browser->browses[bit], browser->dnssd_flags, 0, registration,
                                                           "local", dbAdhocBrowseReply, browser);

        if (error != XDnsSdNoError || browser->browses[bit] == nullptr)
        {
            // The slot may still hold the shared connection. Null keeps it from passing for a
            // running browse.
            browser->browses[bit] = nullptr;
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "Error starting %s (%s) browse (dnssd err=%d)\n",
                     info.name, registration, (int) error);
            return false;
        }

        browser->sockets[bit] = browser->shared_socket;
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Started browsing for type %s (%s) using socket %d\n",
                 "db_adhoc_browse_start_config", info.name, registration, browser->sockets[bit]);
        return true;
    }
}

//==============================================================================
const char* db_browse_escape_name (const char* name, char* out, std::size_t size)
{
    // With no room even for a terminator the result is a constant empty text and not out, so
    // callers should use the returned pointer.
    if (out == nullptr || size == 0)
        return "";

    std::size_t used = 0;

    for (const char* c = name != nullptr ? name : ""; *c != '\0'; ++c)
    {
        // Where char is signed, a byte such as 0xC3 would be negative and print as more than two
        // digits; shown has room for exactly four characters and a terminator.
        const auto byte = (unsigned char) *c;
        char shown[5];
        // Backslash and quote are escaped as well, so that a name cannot imitate an escape or
        // close the quotes around it in a log line: a"b becomes a\x22b.
        const bool plain = byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"';

        if (plain)
        {
            shown[0] = (char) byte;
            shown[1] = '\0';
        }
        else
            std::snprintf (shown, sizeof (shown), "\\x%02X", (unsigned) byte);

        const std::size_t length = std::strlen (shown);

        // Stops before a character that does not fit whole, so an escape is not cut in half. With
        // size 6, "ab" and a line feed give "ab": 2 + 4 is not below 6, as one byte is kept for
        // the terminator.
        if (used + length >= size)
            break;

        std::memcpy (out + used, shown, length);
        used += length;
    }

    out[used] = '\0';
    return out;
}

// Null for an index outside the table and also for the AES67 row, which has no DNS-SD type.
const char* db_adhoc_browse_registration_type (std::uint32_t typeIndex)
{
    return typeIndex < DB_ADHOC_BROWSE_NUM_TYPES ? dbAdhocTypes[typeIndex].registration_type : nullptr;
}

std::uint32_t db_adhoc_browse_num_browses_for_types (std::uint32_t types)
{
    std::uint32_t count = 0;

    // Counts the selected types: 0x45 has bits 0, 2 and 6 set and gives 3. Bits above the table do
    // not count.
    for (std::uint32_t bit = 0; bit < DB_ADHOC_BROWSE_NUM_TYPES; ++bit)
        count += (types >> bit) & 1u;

    return count;
}

// Builds a stopped browser; no socket is watched until db_adhoc_browse_start_config. On failure
// the parts made so far are undone and *out stays null. Without an env, or with one that has no
// event loop, the browser gets no timer and the caller has to run the passes.
aud_error_t db_adhoc_browse_new (aud_env* env, std::uint32_t types, db_browse_network* network, db_adhoc_browse** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    aud_log (env != nullptr ? env->logger : nullptr, AUD_LOGLEVEL_DEBUG, "%s: creating new browse (types=0x%08x)\n",
             "db_adhoc_browse_new", (unsigned) types);

    // Refuses a request that names no known type; unknown bits beside known ones are masked off
    // below.
    if ((types & DB_BROWSE_TYPES_ALL) == 0)
        return AUD_ERR_INVALIDPARAMETER;

    auto* browser = static_cast<db_adhoc_browse*> (std::calloc (1, sizeof (db_adhoc_browse)));

    if (browser == nullptr)
        return AUD_ERR_NOMEMORY;

    browser->known = new (std::nothrow) DbAdhocIndex();

    if (browser->known == nullptr)
    {
        std::free (browser);
        return AUD_ERR_NOMEMORY;
    }

    browser->env = env;
    browser->loop = env != nullptr ? env->eventLoop : nullptr;
    browser->types = types & DB_BROWSE_TYPES_ALL;
    browser->num_types = db_adhoc_browse_num_browses_for_types (types);
    browser->max_resolves = DB_ADHOC_BROWSE_MAX_RESOLVES;
    browser->network = network;
    // calloc left 0 here, which is a valid descriptor number; -1 marks that there is no socket.
    // The same goes for the sockets array.
    browser->shared_socket = -1;

    for (std::uint32_t i = 0; i < DB_ADHOC_BROWSE_NUM_TYPES; ++i)
        browser->sockets[i] = -1;

    db_browse_config_init_defaults (&browser->config);

    if (browser->loop != nullptr)
    {
        const aud_error_t result = aud_event_loop_timer_alloc (browser->loop, dbAdhocTimer, browser, &browser->timer);

        if (result != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error initialising timer : %s (%d)",
                     "db_adhoc_browse_new", aud_error_message (result, text), (int) result);
            delete browser->known;
            std::free (browser);
            return result;
        }
    }

    const aud_error_t sapResult = db_browse_sap_new (env, &browser->sap);

    if (sapResult != AUD_SUCCESS)
    {
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING, "%s: Error getting AES67 SAP structure : %d\n",
                 "db_adhoc_browse_new", (int) sapResult);

        if (browser->timer != nullptr)
            aud_timer_event_remove (browser->timer);

        delete browser->known;
        std::free (browser);
        return sapResult;
    }

    // A missing loopback interface is not an error. Its index becomes 0, and local advertisements
    // are then not matched to the loopback slot.
    if (aud_interface_get_loopback (&browser->loopback) != AUD_SUCCESS)
    {
        std::memset (&browser->loopback, 0, sizeof (browser->loopback));
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING, "%s: Error getting localhost interface index: %d\n",
                 "db_adhoc_browse_new", 0);
    }
    else
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Found localhost interface with index %d\n",
                 "db_adhoc_browse_new", (int) browser->loopback.index);

    *out = browser;
    return AUD_SUCCESS;
}

// Copies the settings, opens the connection and starts the selected types. It is all or nothing
// for the requests it makes: when one is refused, db_adhoc_browse_stop undoes the others and a new
// start is possible. The network's old contents are cleared first, without notification.
aud_error_t db_adhoc_browse_start_config (db_adhoc_browse* browser, const db_browse_config* config)
{
    if (browser == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (browser->started != 0)
        return AUD_ERR_INVALIDSTATE;

    db_browse_network_clear (browser->network, 0);

    if (config != nullptr)
        browser->config = *config;
    else
        db_browse_config_init_defaults (&browser->config);

    // Keeps later loops over the configured networks inside the interface_indexes array.
    if (browser->config.num_interface_indexes > DB_BROWSE_MAX_INTERFACE_INDEXES)
        browser->config.num_interface_indexes = DB_BROWSE_MAX_INTERFACE_INDEXES;

    char indexes[128] {};

    for (std::uint32_t i = 0; i < browser->config.num_interface_indexes; ++i)
    {
        const size_t used = std::strlen (indexes);
        // Appends at the end of the text so far, giving "2,5" for the indexes 2 and 5. used stays
        // at 127 or less, so the remaining size is at least 1 and a long list is cut off in the
        // log line.
        std::snprintf (indexes + used, sizeof (indexes) - used, i == 0 ? "%u" : ",%u",
                       (unsigned) browser->config.interface_indexes[i]);
    }

    aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: starting browse on %d interfaces: %s\n",
             "db_adhoc_browse_start_config", (int) browser->config.num_interface_indexes, indexes);

    // One connection and one socket serve every browse and resolve.
    if (browser->connection == nullptr)
    {
        const std::int32_t error = XDnsSdAdapter::XcreateConnection (&browser->connection);

        if (error != XDnsSdNoError || browser->connection == nullptr)
        {
            browser->connection = nullptr;
            db_adhoc_browse_stop (browser, 0);
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "Error connecting to DNS-SD service (dnssd err=%d)\n",
                     (int) error);
            return AUD_ERR_DNSSDFAIL;
        }

        browser->shared_socket = XDnsSdAdapter::XsocketOf (browser->connection);
        // Has to be set before the first browse, since the browses and resolves pass these flags
        // with the shared connection.
        browser->dnssd_flags |= XDnsSdFlagShareConnection;
        dbAdhocWatch (browser, browser->shared_socket);
    }

    for (std::uint32_t bit = 0; bit < DB_ADHOC_BROWSE_NUM_TYPES - 1; ++bit)
    {
        if ((browser->types & (1u << bit)) == 0)
            continue;

        browser->browse_failures[bit] = 0;

        // A refusal during the start ends the whole start, unlike one during a pass, which is
        // tried again after a back-off.
        if (! dbAdhocStartBrowse (browser, bit))
        {
            db_adhoc_browse_stop (browser, 0);
            return AUD_ERR_DNSSDFAIL;
        }
    }

    if ((browser->types & DB_BROWSE_TYPE_AES67_DEVICE) != 0)
    {
        // SAP listens on the first configured interface only.
        const std::uint32_t index = browser->config.interface_indexes[0];

        // Without an interface there is no group to join: the other types run.
        if (index == 0)
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_WARNING, "%s: Interface index number must be provided for browsing %s\n",
                     "db_adhoc_browse_start_config", "aes67 device");
        else
        {
            const aud_error_t result = db_browse_sap_open (browser->sap, index, "239.255.255.255");

            if (result != AUD_SUCCESS)
            {
                aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: Error creating socket for type %s, err=%d)\n",
                         "db_adhoc_browse_start_config", "aes67 device", (int) result);
                db_adhoc_browse_stop (browser, 0);
                // A missing device is reported as such; other failures to open the socket become
                // AUD_ERR_NOTSOCK.
                return result == AUD_ERR_NODEV ? AUD_ERR_NODEV : AUD_ERR_NOTSOCK;
            }

            browser->sockets[6] = db_browse_sap_get_socket (browser->sap);
            dbAdhocWatch (browser, browser->sockets[6]);
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Started browsing for type %s (%s) using socket %d\n",
                     "db_adhoc_browse_start_config", "aes67 device", "SAP", browser->sockets[6]);
        }
    }

    // Set last, so a start that failed on the way leaves the browser stopped.
    browser->started = 1;
    return AUD_SUCCESS;
}

// Returns the browser to the state before a start. It also cleans up after a start that failed
// half-way, so each step allows for things that were not opened. The timer and the SAP object are
// kept for the next start; db_adhoc_browse_delete removes them.
void db_adhoc_browse_stop (db_adhoc_browse* browser, int notify)
{
    if (browser == nullptr)
        return;

    for (std::uint32_t bit = 0; bit < DB_ADHOC_BROWSE_NUM_TYPES; ++bit)
    {
        if ((browser->types & (1u << bit)) == 0)
            continue;

        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Stopping browsing for type %s using socket %d\n",
                 "db_adhoc_browse_stop", bit == 6 ? "AES67" : dbAdhocTypes[bit].name, browser->sockets[bit]);
        // Comes before the SAP socket is closed, because the loop and the readiness flags are
        // addressed by its number. For the DNS-SD types this is the shared socket, and repeating
        // the call for it does no harm.
        dbAdhocUnwatch (browser, browser->sockets[bit]);

        // A browse ends with the shared connection below.
        if (bit == 6)
        {
            if (db_browse_sap_get_socket (browser->sap) >= 0)
                db_browse_sap_stop (browser->sap);
        }
        else
            browser->browses[bit] = nullptr;

        browser->sockets[bit] = -1;
    }

    // The resolves are ended while the shared connection is still open: closing it first would
    // leave their references invalid before dbAdhocEndResolve uses them. The releases only fill
    // the free list, which is why it is emptied last.
    dbAdhocReleaseAll (browser->active);
    dbAdhocReleaseAll (browser->pending);
    dbAdhocFreeList (browser);

    if (db_browse_get_aes67_node_count (browser->sap) > 0)
        db_browse_aes67_delete_all (browser->sap, notify);

    if (browser->connection != nullptr)
    {
        // The descriptor has to leave the loop before the connection that owns it is closed.
        dbAdhocUnwatch (browser, browser->shared_socket);
        browser->shared_socket = -1;
        XDnsSdAdapter::Xdeallocate (browser->connection);
        browser->connection = nullptr;
        browser->dnssd_flags &= ~(std::uint32_t) XDnsSdFlagShareConnection;
    }

    if (browser->timer != nullptr)
        aud_timer_event_stop (browser->timer);

    // Clears what was found, telling listeners or not as notify says.
    db_browse_network_clear (browser->network, notify);
    browser->started = 0;
}

void db_adhoc_browse_delete (db_adhoc_browse* browser, int notify)
{
    if (browser == nullptr)
        return;

    // Stopping uses the SAP object, the timer and the lists, so it has to come before they are
    // removed.
    db_adhoc_browse_stop (browser, notify);
    db_browse_sap_delete (browser->sap);

    if (browser->timer != nullptr)
        aud_timer_event_remove (browser->timer);

    // A queued post-process holds the browser as its context and must not run once the memory is
    // freed.
    if (browser->postproc_id != 0 && browser->loop != nullptr)
        aud_event_loop_postproc_remove (browser->loop, browser->postproc_id, dbAdhocProcessNow, browser);

    delete browser->known;
    std::free (browser);
}

// Adds the descriptors to the caller's set for select, for a browser without an event loop. The
// set is not cleared first, so other descriptors in it remain.
aud_error_t db_adhoc_browse_get_sockets (db_adhoc_browse* browser, db_browse_fdset* set)
{
    if (browser == nullptr || set == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // The event loop owns the sockets when there is one.
    if (browser->loop != nullptr)
        return AUD_ERR_NOTSUPPORTED;

    if (browser->started == 0)
        return AUD_ERR_INVALIDSTATE;

    if (browser->connection == nullptr)
    {
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "Shared DNS-SD socket has not been initialised");
        return AUD_ERR_INVALIDSTATE;
    }

    // FD_SET is defined only for numbers below FD_SETSIZE; a higher one would write outside the
    // set.
    if (browser->shared_socket < 0 || browser->shared_socket >= FD_SETSIZE)
    {
        aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "Shared DNS-SD socket is invalid");
        return AUD_ERR_DNSSDFAIL;
    }

    const int sap = db_browse_sap_get_socket (browser->sap);

    // The shared socket was checked above; the SAP socket may be -1 and is then passed over. count
    // follows select's rule of the highest number plus one: sockets 5 and 9 give 10, unless it was
    // higher already.
    for (const int socket : { browser->shared_socket, sap })
        if (socket >= 0 && socket < FD_SETSIZE)
        {
            FD_SET (socket, &set->fds);

            if (socket + 1 > set->count)
                set->count = socket + 1;
        }

    return AUD_SUCCESS;
}

// n covers the browses and the resolves together: with 6 types, 16 leaves 10 resolves. The least
// accepted is one more than the number of types, so that a resolve can run, and the result is
// capped at DB_ADHOC_BROWSE_MAX_RESOLVES.
aud_error_t db_adhoc_browse_set_max_sockets (db_adhoc_browse* browser, std::uint32_t n)
{
    if (browser == nullptr || n < browser->num_types + 1)
        return AUD_ERR_INVALIDPARAMETER;

    // While the browser runs the limit cannot change; repeating the present total is accepted.
    if (browser->started != 0 && n != browser->num_types + browser->max_resolves)
        return AUD_ERR_INVALIDSTATE;

    browser->max_resolves = std::min<std::uint32_t> (n - browser->num_types, DB_ADHOC_BROWSE_MAX_RESOLVES);
    return AUD_SUCCESS;
}

aud_error_t db_adhoc_browse_set_id64_filter (db_adhoc_browse* browser, const dante_id64* id)
{
    if (browser == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Takes effect when a browse is next started, not on those running. The conversion is given no
    // size, so its text has to fit the 32 bytes of subtype.
    if (id == nullptr)
        browser->subtype[0] = '\0';
    else
        dante_id64_to_dnssd_text (id, browser->subtype);

    return AUD_SUCCESS;
}

db_browse* db_adhoc_browse_get_context (const db_adhoc_browse* browser)
{
    return browser != nullptr ? browser->context : nullptr;
}

void db_adhoc_browse_set_context (db_adhoc_browse* browser, db_browse* context)
{
    browser->context = context;
    // The SAP side keeps its own context, so the two are set together. browser must not be null
    // here, unlike in db_adhoc_browse_get_context.
    db_browse_aes67_set_context (browser->sap, context);
}

void db_adhoc_browse_set_node_changed_callback (db_adhoc_browse* browser, db_adhoc_browse_node_changed_fn callback)
{
    browser->node_changed = callback;
    // Passed on because the AES67 nodes are kept by the SAP object, which has its own callback.
    db_browse_aes67_set_node_changed_callback (browser->sap, callback);
}

void db_adhoc_browse_set_sockets_changed_callback (db_adhoc_browse* browser, db_adhoc_browse_sockets_changed_fn callback)
{
    browser->sockets_changed = callback;
}

void db_adhoc_browse_set_discover_port_zero (db_adhoc_browse* browser, int on)
{
    browser->discover_port_zero = on != 0 ? 1 : 0;
}

std::uint32_t db_adhoc_browse_num_active_resolves (const db_adhoc_browse* browser)
{
    return (std::uint32_t) browser->active.count;
}

std::uint32_t db_adhoc_browse_num_pending_resolves (const db_adhoc_browse* browser)
{
    return (std::uint32_t) browser->pending.count;
}

db_browse_sap* db_adhoc_browse_get_sap (const db_adhoc_browse* browser)
{
    return browser->sap;
}

// Runs a pass for a caller that waits with select. next receives the time of the next needed pass,
// or zero when there is none, and may be null.
aud_error_t db_adhoc_browse_process_fdset (db_adhoc_browse* browser, const db_browse_fdset* ready, aud_utime* next)
{
    if (browser == nullptr || ready == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const auto isReady = [ready] (int socket) {
        // Checks the range before FD_ISSET, which may not be given -1 or a number from FD_SETSIZE
        // up. Numbers from count up were not part of the caller's wait.
        return socket >= 0 && socket < FD_SETSIZE && socket < ready->count && FD_ISSET (socket, &ready->fds);
    };

    return dbAdhocProcess (browser, isReady (browser->shared_socket), isReady (db_browse_sap_get_socket (browser->sap)), next);
}

namespace
{
    // A pass: the shared DNS-SD socket and the SAP socket when they were
    // found readable, the resolves' time-outs and the next wake-up.
    aud_error_t dbAdhocProcess (db_adhoc_browse* browser, bool sharedReady, bool sapReady, aud_utime* next)
    {
        // Comes first because the reply callbacks, deadlines and back-offs of this pass count from
        // it.
        aud_utime_get (&browser->pass_time);
        browser->sockets_changed_flag = 0;
        browser->network_changed_flag = 0;

        // A post-process queued before db_adhoc_browse_stop can still run after it. The socket is
        // -1 then, and the pass ends before it uses the closed connection.
        if (browser->shared_socket < 0)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_ERROR, "%s: shared DNS-SD socket is invalid",
                     "db_adhoc_browse_process_fdset");
            return AUD_ERR_DNSSDFAIL;
        }

        if (sharedReady)
        {
            const int socket = browser->shared_socket;
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: processing shared socket %d\n",
                     "db_adhoc_browse_process_fdset", socket);
            // The browse and resolve replies run inside this call. They add, move and release
            // records, so the walks over the lists start only after it.
            const std::int32_t error = dt_dns_sd_process_result (socket, browser->connection);
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: processed shared socket %d with err %d\n",
                     "db_adhoc_browse_process_fdset", socket, (int) error);
            browser->shared_ready = false;

            if (error != XDnsSdNoError)
                return AUD_ERR_DNSSDFAIL;
        }

        const int sapSocket = db_browse_sap_get_socket (browser->sap);

        if (sapSocket >= 0 && sapReady)
        {
            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: processing AES67 socket %d\n",
                     "db_adhoc_browse_process_fdset", sapSocket);
            db_browse_sap_process (sapSocket, browser->sap);
            browser->sap_ready = false;
        }

        // Time-outs: asked again after the instances that wait, with a
        // reconfirmation that lets the service drop an instance that is gone
        // (its removal then releases the record).
        for (auto* node = browser->active.head; node != nullptr;)
        {
            auto* record = dbAdhocItem (node);
            // Read before the record moves to the pending list, which changes its links.
            node = node->next;

            // A deadline equal to the pass time counts as passed, so a timer that fires exactly on
            // time finds the resolve due.
            if (aud_utime_compare (record->deadline, browser->pass_time) > 0)
                continue;

            char fullName[XDnsSdMaxFullName];
            const char* registration = dbAdhocTypes[record->type_index].registration_type;

            if (XDnsSdAdapter::XconstructFullName (fullName, record->name, registration, "local") != XDnsSdNoError)
                fullName[0] = '\0';

            aud_log (dbAdhocLog (browser), AUD_LOGLEVEL_DEBUG, "%s: Resolve %s/%s (%s) timed out, retrying and reconfirming\n",
                     "db_adhoc_browse_process_fdset", dbAdhocTypes[record->type_index].name, DbAdhocEscaped (record->name).text,
                     DbAdhocEscaped (fullName).text);
            const std::uint32_t interfaceIndex = dbAdhocInterfaceOf (browser, record->network_index);
            // The failure count and not_before stay unchanged, so the record may start again in
            // this same pass if places remain after those ahead of it.
            dbAdhocRequeue (record);
            XDnsSdAdapter::XreconfirmRecord (0, interfaceIndex, fullName, XDnsSdTypePTR, XDnsSdClassIN, 0, nullptr);
        }

        aud_utime wake = AUD_UTIME_ZERO;
        // Keeps the earliest time offered; zero means none so far. Offering 105 s and then 103 s
        // leaves 103 s.
        const auto wakeBy = [&wake] (const aud_utime& when) {
            if (aud_utime_compare (wake, AUD_UTIME_ZERO) == 0 || aud_utime_compare (when, wake) < 0)
                wake = when;
        };

        for (std::uint32_t bit = 0; bit < DB_ADHOC_BROWSE_NUM_TYPES - 1; ++bit)
        {
            // Looks for selected types whose browse has ended. The AES67 slot lies outside the
            // loop, as its entry in browses stays null.
            if ((browser->types & (1u << bit)) == 0 || browser->browses[bit] != nullptr || browser->started == 0)
                continue;

            // A retry still ahead only sets the wake-up. One that is due is tried now, and a
            // refusal gives a longer wait, which sets the wake-up in turn.
            if (aud_utime_compare (browser->browse_retry[bit], browser->pass_time) > 0)
                wakeBy (browser->browse_retry[bit]);
            else if (! dbAdhocStartBrowse (browser, bit))
                wakeBy (dbAdhocBackOffBrowse (browser, bit));
        }

        // Placed after the replies and the time-outs, so that places they freed are filled at once
        // and new instances need not wait for another pass.
        dbAdhocStartResolves (browser);

        dbAdhocFreeList (browser);

        // One notification for all changes of the pass, sent once the record lists are settled.
        if (browser->network_changed_flag != 0)
            db_browse_network_fire_network_changed (browser->network);

        if (browser->sockets_changed_flag != 0 && browser->sockets_changed != nullptr)
            browser->sockets_changed (browser);

        // The earliest resolve deadline, and the earliest end of a back-off of
        // an instance that waits: nothing else may come to run a pass then.
        if (browser->active.head != nullptr)
            wakeBy (dbAdhocItem (browser->active.head)->deadline);

        // The whole list is searched because back-offs differ in length and their ends are in no
        // order. Instances without a back-off need no wake-up of their own: they wait for a place,
        // which a reply or the deadline above brings.
        for (auto* node = browser->pending.head; node != nullptr; node = node->next)
            if (aud_utime_compare (dbAdhocItem (node)->not_before, browser->pass_time) > 0)
                wakeBy (dbAdhocItem (node)->not_before);

        if (next != nullptr)
            *next = wake;

        if (browser->timer != nullptr && aud_utime_compare (wake, AUD_UTIME_ZERO) != 0)
        {
            // The timer takes a delay and not a time: a pass at 100 s with a wake-up at 101.5 s
            // gives 1 s 500000 µs. A time already past would give negative seconds and is turned
            // into no delay.
            aud_utime delay = aud_utime_sub (wake, browser->pass_time);

            if (delay.seconds < 0)
                delay = AUD_UTIME_ZERO;

            aud_timer_event_update_single (browser->timer, &browser->pass_time, &delay);
        }

        // AES67 nodes are checked for time-outs in each pass that gets this far, whether or not
        // the SAP socket was readable.
        if (db_browse_get_aes67_node_count (browser->sap) > 0)
            db_browse_aes67_node_timeout_process (browser->sap);

        return AUD_SUCCESS;
    }
}
