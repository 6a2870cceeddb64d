/*
 * Checks the queue of deferred calls and the release paths of the dt_dnssd code. The queue test
 * lets callbacks log their arguments in a global list and compares the order after each run. The
 * release test builds handles, queries and lookups by hand from zeroed heap memory and hands them
 * to the functions that dispose of them. The fake's and the adapter's counts then show whether the
 * operation inside was ended at the right moment.
 */
#include "../../DanteDnsSdFake.h"

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/dnssd/dt_dnssd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // Global because a deferred call receives nothing but its argument. The test clears it before
    // use.
    std::vector<std::string> dtDnssdTestCalls;

    void dtDnssdTestRecord (void* argument)
    {
        // The queue passes the address of the stored argument and not the argument itself, hence
        // the extra dereference.
        dtDnssdTestCalls.push_back (*static_cast<const char* const*> (argument));
    }

    dt_dnssd_deferred_queue* dtDnssdTestNestedQueue = nullptr;

    // Tries to run the queue from within a run. If that worked, "other" would be logged inside
    // this call; instead it follows when the outer run gets to it, and "later" waits for the next
    // run.
    void dtDnssdTestNested (void* argument)
    {
        dtDnssdTestRecord (argument);
        dt_dnssd_postprocess (dtDnssdTestNestedQueue);   // returns at once
        dt_dnssd_postprocess_add (dtDnssdTestNestedQueue, dtDnssdTestRecord, (void*) "later", nullptr);
    }

    void dtDnssdTestNoReply (XDnsSdRef, std::uint32_t, std::uint32_t, std::int32_t, const char*, const char*,
                             const char*, void*)
    {
    }
}

TEST (DtDnssd, DeferredCallsRunOnceInOrderAndNeverNest)
{
    dt_dnssd_deferred_queue queue {};
    dtDnssdTestNestedQueue = &queue;
    dtDnssdTestCalls.clear();
    // The services are used only as owners: their addresses mark which calls a removal takes out.
    dt_dnssd_service mine {};
    dt_dnssd_service other {};

    ASSERT_EQ (dt_dnssd_postprocess_add (&queue, dtDnssdTestNested, (void*) "first", &other), AUD_SUCCESS);

    // These twenty calls lie between "first" and "other", so removing them also shows that the
    // calls on both sides keep their order.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ (dt_dnssd_postprocess_add (&queue, dtDnssdTestRecord, (void*) "mine", &mine), AUD_SUCCESS);

    ASSERT_EQ (dt_dnssd_postprocess_add (&queue, dtDnssdTestRecord, (void*) "other", &other), AUD_SUCCESS);

    // Releasing an operation clears its calls; the others still run.
    EXPECT_EQ (dt_dnssd_postprocess_remove_service (&queue, &mine), 0);
    // A null owner gets the same -246 as the last check below, where the queue is already empty.
    EXPECT_EQ (dt_dnssd_postprocess_remove_service (&queue, nullptr), -246);
    dt_dnssd_postprocess (&queue);
    EXPECT_EQ (dtDnssdTestCalls, (std::vector<std::string> { "first", "other" }));

    dt_dnssd_postprocess (&queue);
    EXPECT_EQ (dtDnssdTestCalls.back(), "later") << "queued during the run: the next run";
    EXPECT_EQ (queue.pending, nullptr);
    EXPECT_EQ (dt_dnssd_postprocess_remove_service (&queue, &mine), -246);
}

TEST (DtDnssd, ReleaseLeavesNothingBehind)
{
    EXPECT_EQ (dt_dnssd_stop_processing (nullptr), AUD_ERR_INVALIDPARAMETER);

    DanteDnsSdFake dns;
    aud_env* env = nullptr;
    ASSERT_EQ (aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &env), AUD_SUCCESS);

    // A handle that never started processing: untouched.
    auto* handle = static_cast<dt_dnssd*> (std::calloc (1, sizeof (dt_dnssd)));
    // Zeroed memory leaves all other fields null or 0. The test does not free the handle or the
    // query; it gives them up to the release functions.
    handle->loop = env->eventLoop;
    EXPECT_EQ (dt_dnssd_stop_processing (handle), AUD_SUCCESS);

    // An operation with its own watched socket.
    auto* query = static_cast<dt_dnssd_query*> (std::calloc (1, sizeof (dt_dnssd_query)));
    // "dante-01.local." has 15 characters, so 16 bytes hold it with its terminator.
    query->name = static_cast<char*> (std::malloc (16));
    std::strcpy (query->name, "dante-01.local.");
    query->operations[0].handle = handle;
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&query->operations[0].ref, 0, 0, "_netaudio-arc._udp.", "local",
                                       dtDnssdTestNoReply, nullptr),
               XDnsSdNoError);
    // Puts the browse's socket on the loop the handle points to, so that the deletion meets an
    // operation that is being watched.
    ASSERT_EQ (aud_event_loop_socket_update (env->eventLoop, XDnsSdAdapter::XsocketOf (query->operations[0].ref),
                                             AUD_EVENT_LOOP_READ,
                                             [] (std::uint32_t, int, std::uint32_t, void*) {}, nullptr,
                                             AUD_SOCKET_UPDATE_NEW),
               AUD_SUCCESS);
    query->rdata[0].count = 2;
    query->rdata[0].items = static_cast<void**> (std::calloc (2, sizeof (void*)));
    query->rdata[0].items[0] = std::malloc (4);
    query->rdata[0].items[1] = std::malloc (4);

    // While a reply runs, deletion waits and the callback is cut off.
    query->flags = DT_DNSSD_QUERY_DEFER_DELETE;
    query->callback = (void*) &dtDnssdTestNoReply;
    query->context = query;
    dt_dnssd_query_delete (query);
    // The request is only noted: the query's memory remains valid and its browse stays open until
    // a later deletion.
    EXPECT_EQ (query->flags, DT_DNSSD_QUERY_DEFER_DELETE | DT_DNSSD_QUERY_DELETE_REQUESTED);
    EXPECT_EQ (query->callback, nullptr);
    EXPECT_EQ (query->context, nullptr);
    EXPECT_EQ (dns.openOperations(), 1);

    // Stands for the end of the reply. The same call now deletes for real, and query must not be
    // used after it.
    query->flags = 0;
    dt_dnssd_query_delete (query);
    EXPECT_EQ (dns.openOperations(), 0);
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 0u);

    dt_dnssd_release (handle);

    // A name lookup: the answer of a finished query is never delivered.
    auto* lookup = static_cast<dt_nslookup*> (std::calloc (1, sizeof (dt_nslookup)));
    lookup->loop = env->eventLoop;
    // Marks that there is no socket; the 0 left by calloc would be a valid descriptor number.
    lookup->socket = -1;
    lookup->count = 2;
    lookup->entries = static_cast<dt_nslookup_entry*> (std::calloc (2, sizeof (dt_nslookup_entry)));
    // Two plain ints serve as queries, since the lookup finds an entry by comparing addresses.
    int a = 0;
    int b = 0;
    lookup->entries[0].query = &a;
    lookup->entries[1].query = &b;
    dt_nslookup_query_done (lookup, &dns);
    EXPECT_EQ (lookup->entries[0].query, &a) << "a query not in the table changes nothing";
    dt_nslookup_query_done (lookup, &b);
    EXPECT_EQ (lookup->entries[1].query, nullptr);
    dt_nslookup_free (lookup);

    // Last, because the handle and the lookup pointed to its event loop.
    aud_env_delete (env);
}
