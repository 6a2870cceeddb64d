/*
 * Drives the Dante layer's singletons without starting their thread, so that each step happens
 * when a test calls for it. Browse events and status bodies are handed straight to the static
 * handlers; the processors tell XDanteBase, which updates the device list, queues work and informs
 * the recorder. Queued work moves when a test calls XrunBackgroundStep or XrunTurn. Most tests put
 * in a clock of their own first, so that pacing, due times and the once-a-second log lines can be
 * checked to the millisecond. The singletons are shared state, deleted after each test.
 */
#include "XDanteLayerTestSupport.h"

#include <base/core/XLogger.h>
#include <dante/XDanteBrowseProcessor.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/XDanteRouteProcessor.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** The layer's singletons, unstarted, with XDanteBase listening to the
        processors and a recorder to XDanteBase; all gone afterwards. */
    class XDanteLayerUnitTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The layer is not started here, so the links from the processors to XDanteBase are
            // made by hand; without them no event would get from a handler to the recorder.
            base = XDanteBase::XgetInstance();
            XDanteBrowseProcessor::XgetInstance()->listeners.XaddListener (base);
            XDanteConmonProcessor::XgetInstance()->listeners.XaddListener (base);
            XDanteRouteProcessor::XgetInstance()->listeners.XaddListener (base);
            base->XaddNetworkListener (&recorder);
        }

        void TearDown() override
        {
            // Deletes the singletons, so that records, queues, slots and listeners of one test do
            // not reach the next.
            XDanteBase::XdeleteInstance();
        }

        XDanteProcessDeviceList& list()   { return *XDanteProcessDeviceList::XgetInstance(); }

        XDanteProcessDevice& device (const juce::String& name)
        {
            // Makes the record if the name is new and finds the existing one otherwise, whatever
            // its letter case. A new record also brings a keep-alive and a query into the browse
            // queues, which tests that count queue entries have to allow for.
            XDanteBase::xcheckForNewModifiedDevice (name);
            auto* record = list().XfindByName (name);
            EXPECT_NE (record, nullptr);
            return *record;
        }

        static void deliver (XDanteProcessDevice& record, const XDanteStatusBody& b)
        {
            // Skips the message head and the sockets: the handler runs on this thread, and its
            // effects are there when the call returns.
            XDanteConmonProcessor::XhandleMessage (&record, &b.body, b.size);
        }

        XDanteBase* base = nullptr;
        XDanteNetworkRecorder recorder;
    };

    /** A made-up device's name for i: "made-up-a", "made-up-b", ... Names
        that differ in their letters are lines of kinds of their own to the
        log's repeat limit, which lets them all through. */
    juce::String xDanteLayerMadeUpName (int i)
    {
        juce::String name ("made-up-");

        // Writes i in base 26 with the lowest digit first: 0 gives "a", 25 gives "z" and 26 gives
        // "ab". The prefix has 8 characters, so the length test makes sure that 0 gets a letter
        // too.
        for (int n = i; n > 0 || name.length() == 8; n /= 26)
            name << juce::String::charToString ((juce::juce_wchar) ('a' + n % 26));

        return name;
    }
}

//==============================================================================
TEST_F (XDanteLayerUnitTest, NameHashIdsAndKeys)
{
    // The hash multiplies by 101 and adds the next character: "ab" gives 97 * 101 + 98 = 9895.
    // "Ae" gives 65 * 101 + 101 = 6666, and "@" with U+00CA gives 64 * 101 + 202 = 6666, a real
    // collision. Capitals keep their own codes.
    struct { const char* name; juce::uint64 hash; } cases[] = {
        { "", 0 }, { "a", 97 }, { "ab", 97 * 101 + 98 }, { "Ae", 6666 }, { "@\xc3\x8a", 6666 },
    };

    for (auto& c : cases)
        EXPECT_EQ (XDanteProcessDeviceList::XnameHash (juce::String::fromUTF8 (c.name)), c.hash) << c.name;

    XLogCapture log;
    auto& first = device ("Stage-Left");
    // Provisional ids start at 2 to the power of 48, one above the largest 48-bit MAC address, so
    // the two kinds of id cannot meet.
    EXPECT_EQ (first.id, 281474976710656LL);
    EXPECT_TRUE (log.contains ("**** Creating Process Device name:Stage-Left ID:281474976710656"));
    EXPECT_EQ (device ("stage-left").id, first.id) << "one record whatever the letter case";

    // Equal hashes are still two devices.
    auto& ae = device ("Ae");
    // Has the same hash as "Ae", so a lookup that trusted the hash alone would return the wrong
    // record.
    auto& other = device (juce::String::fromUTF8 ("@\xc3\x8a"));
    EXPECT_NE (&ae, &other);
    EXPECT_EQ (list().Xsize(), 3);

    // A provisional id goes back to the pool; a MAC-based one does not.
    EXPECT_TRUE (list().XdestroyProcessDevice ("Ae"));
    // "Stage-Left", "Ae" and the third device took the ids ending in 656, 657 and 658. Destroying
    // "Ae" freed 657, which the next new device gets before a fresh one.
    EXPECT_EQ (device ("Next").id, 281474976710657LL);
    // Re-keying has to keep both ways of finding the record in step: the new id and the name lead
    // to it, and the old id leads nowhere.
    list().XchangeProcessDeviceID ("Next", 0x020000123456LL);
    EXPECT_EQ (list().XfindById (0x020000123456LL), list().XfindByName ("next"));
    EXPECT_EQ (list().XfindById (281474976710657LL), nullptr);
    EXPECT_EQ (device ("Later").id, 281474976710657LL) << "the re-keyed record's provisional id came back";

    EXPECT_FALSE (list().XdestroyProcessDevice ("nobody"));
    EXPECT_TRUE (log.contains ("XDanteProcessDeviceList->XdestroyProcessDevice: Device Name not found :nobody"));
}

TEST_F (XDanteLayerUnitTest, RecordSettersRefuseOutOfRange)
{
    XLogCapture log;
    auto& r = device ("amp");

    EXPECT_TRUE (r.XupdateTransmitChannelName (127, "Out128", "L"));
    // The setters return whether something changed, which is false for a repeated value as well as
    // for a refused one; the log tells the two apart.
    EXPECT_FALSE (r.XupdateTransmitChannelName (127, "Out128", "L")) << "unchanged";
    EXPECT_TRUE (r.XupdateTransmitChannelName (127, "Out128", "R")) << "a label change alone is a change";
    // Channels run from 0 to 127, so 128 is the first one refused.
    EXPECT_FALSE (r.XupdateTransmitChannelName (128, "x", ""));
    EXPECT_TRUE (log.contains ("XDanteProcessDevice->XupdateTransmitChannelName: Invalid Out Channel 128"));
    EXPECT_FALSE (r.XudpateReceiveChannelInfo (-1, 48000, false));
    EXPECT_TRUE (log.contains ("XDanteProcessDevice->XudpateReceiveChannelInfo: Invalid Input Channel -1"));

    // A record keeps two interfaces, 0 and 1.
    EXPECT_TRUE (r.XsetDanteDeviceInterfaceIP (1, 5));
    EXPECT_FALSE (r.XsetDanteDeviceInterfaceIP (2, 5));
    EXPECT_TRUE (log.contains ("XDanteProcessDevice->XsetDanteDeviceInterfaceIP: Invalid interface Number 2"));

    // Names are the index plus one, padded to two digits, so they grow to three from index 99 on.
    EXPECT_EQ (XDanteBase::C_defaultChannelName[0], "01");
    EXPECT_EQ (XDanteBase::C_defaultChannelName[59], "60");
    EXPECT_EQ (XDanteBase::C_defaultChannelName[99], "100");
    EXPECT_EQ (XDanteBase::C_defaultChannelName[127], "128");
}

//==============================================================================
TEST_F (XDanteLayerUnitTest, SlotsPaceExpireAndRunOut)
{
    XDanteTestClock clock;
    XLogCapture log;
    XDanteRequestSlots slots ("NOT FOUND ID:", 0);
    // Slots name their record by name and generation instead of by pointer, so a request can
    // outlast the record it was made for.
    const XDanteRecordRef ref { "dev", 1 };

    // A hundred in a row: 50 ms apart, then the table is full.
    const auto start = clock.now.load();

    for (int i = 0; i < 100; ++i)
    {
        // Slots are handed out in order while none has been freed. The id written into the slot's
        // place is what a later result is matched by.
        ASSERT_EQ (slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 10), i);
        *slots.XidPlace (i) = reinterpret_cast<void*> ((juce::pointer_sized_int) (0x1000 + i));
    }

    // The first request goes at once and the other 99 wait 50 ms each, 4950 ms together.
    EXPECT_EQ (clock.now - start, 99 * 50) << "pacing of at least 50 ms";
    const auto full = clock.now.load();
    EXPECT_EQ (slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 10), -1);
    EXPECT_EQ (clock.now - full, 10000) << "ten searches a second apart";

    // Clearing the top slot lowers the high-water mark; a lower one does not.
    bool found = false;
    // 0x1000 + 99 is the id put into the last slot. Clearing it returns the record it belonged to
    // and brings the high-water mark from 100 to 99.
    EXPECT_EQ (slots.XclearOutstandingRequest (reinterpret_cast<void*> (0x1000 + 99), found), ref);
    EXPECT_TRUE (found);
    EXPECT_EQ (slots.XgetHighWater(), 99);
    slots.XclearOutstandingRequest (reinterpret_cast<void*> (0x1000 + 10), found);
    EXPECT_EQ (slots.XgetHighWater(), 99);
    // Taking slot 99 puts the mark back at 100. Slot 10, freed as well, has its turn once there is
    // no room above the mark.
    EXPECT_EQ (slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 10), 99) << "the slot at the high-water mark first";
    *slots.XidPlace (99) = reinterpret_cast<void*> (0x2000);
    EXPECT_EQ (slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_PING, 2), 10) << "then the first free slot";

    // A ping (limit 2) times out on the third pass.
    EXPECT_TRUE (slots.Xexpire().empty());
    // The limit counts passes over the table, not milliseconds: with limit 2 the slot survives two
    // passes and goes in the third. The others have limit 10 and stay.
    EXPECT_TRUE (slots.Xexpire().empty());
    const auto third = slots.Xexpire();
    ASSERT_EQ (third.size(), 1u);
    EXPECT_EQ (third[0].kind, KAVREL_DANTE_REQUEST_PING);
    // The slot that expired was number 10, so the mark set by slot 99 does not move.
    EXPECT_EQ (slots.XgetHighWater(), 100);

    // A result after its slot went is unknown.
    slots.XclearOutstandingRequest (reinterpret_cast<void*> (0x1000 + 99), found);
    // Slot 99 was reused with the id 0x2000, so the old id 0x1000 + 99 = 0x1063 matches nothing,
    // and the reused slot is left alone.
    EXPECT_FALSE (found);
    EXPECT_TRUE (log.contains ("NOT FOUND ID:0x1063"));

    // Purge frees a record's slots silently.
    slots.Xpurge (ref);
    EXPECT_EQ (slots.XcountTaken(), 0);
    EXPECT_EQ (slots.XgetHighWater(), 0);
}

TEST_F (XDanteLayerUnitTest, RoutingTimeOutsReportEachRecordOnceWithItsFirstKind)
{
    XDanteTestClock clock;
    auto& r = device ("desk");
    auto* route = XDanteRouteProcessor::XgetInstance();
    const auto ref = XDanteProcessDeviceList::XrefOf (r);

    // Listens beside XDanteBase and notes the kind of each time-out it is told of, in order.
    struct Probe : XDanteProcessorListener
    {
        std::vector<int> kinds;
        void XdanteDeviceRequestTimeOutHandler (XDanteProcessDevice*, int kind) override { kinds.push_back (kind); }
    } probe;

    route->listeners.XaddListener (&probe);
    // A limit of 0 lets the slot expire in the first pass.
    route->slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 0);
    route->slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 0);
    route->XexpireRequests();
    EXPECT_EQ (probe.kinds, std::vector<int> { KAVREL_DANTE_REQUEST_CHANNEL_OPERATION });

    // A ping timing out beside them is not hidden: its retries depend on it.
    probe.kinds.clear();
    route->slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 0);
    route->slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_PING, 0);
    route->slots.XtakeSlot (ref, KAVREL_DANTE_REQUEST_PING, 0);
    route->XexpireRequests();
    // Three slots expire but two reports go out: the update as the record's first kind, and the
    // two pings together as one.
    EXPECT_EQ (probe.kinds, (std::vector<int> { KAVREL_DANTE_REQUEST_ROUTING_UPDATE, KAVREL_DANTE_REQUEST_PING }));
    // The probe is a local and the processor lives until TearDown, so it must leave the list
    // before it goes out of scope.
    route->listeners.XremoveListener (&probe);
}

TEST_F (XDanteLayerUnitTest, ARoutingUpdateDroppedForWantOfARequestOrAnAnswerReadsTheChannelsAgain)
{
    XDanteTestClock clock;
    XLogCapture log;
    auto& r = device ("desk");
    auto* route = XDanteRouteProcessor::XgetInstance();

    // Open as far as this layer looks: no kit call is reached on these paths.
    r.routingHandle = reinterpret_cast<dr_device*> (&r);
    // The slots are filled in the name of another record, so that desk finds no room although it
    // has no request of its own.
    const XDanteRecordRef others { "others", 1 };

    // Takes each slot of the table and gives it a distinct id. The limit of 10 keeps them from
    // expiring here.
    for (int i = 0; i < XDanteRequestSlots::C_numSlots; ++i)
        *route->slots.XidPlace (route->slots.XtakeSlot (others, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 10))
            = reinterpret_cast<void*> ((juce::pointer_sized_int) (0x1000 + i));

    // A burst of change notices finds every request taken.
    base->XdanteConmonReceiveChannelChangedHandler (&r);
    EXPECT_TRUE (log.contains ("XDanteRouteProcessor->XupdateReceiveChannelInfo: Too many outstanding requests! Abort!"));
    EXPECT_EQ (route->XgetUpdateQueueSize(), 1) << "the device's channels are walked again";

    // An update that went unanswered: the same walk, asked again from its start.
    base->XdanteDeviceRequestTimeOutHandler (&r, KAVREL_DANTE_REQUEST_ROUTING_UPDATE);
    // Still 1: a record that is already waiting is started over, not queued a second time.
    EXPECT_EQ (route->XgetUpdateQueueSize(), 1);
    EXPECT_TRUE (log.contains ("XDanteRouteProcessor->XreadAgainAfterDrop: a routing update went unanswered; the channels of desk are read again"));

    route->slots.Xpurge (others);
    route->XpurgeRecord (XDanteProcessDeviceList::XrefOf (r));
    // The handle is a placeholder that points at the record itself. It is reset before teardown so
    // that nothing treats the device as open.
    r.routingHandle = nullptr;
}

TEST_F (XDanteLayerUnitTest, PingTimeOutsRetryThenEndTheRecord)
{
    XDanteTestClock clock;
    XLogCapture log;
    auto& r = device ("rack");
    // Sets the state a sent ping would leave, so that the handler can be called without waiting
    // for slots to expire.
    r.pingOutstanding = true;
    r.pingRetriesLeft = 3;
    base->XdanteDeviceRequestTimeOutHandler (&r, KAVREL_DANTE_REQUEST_PING);
    EXPECT_EQ (r.pingRetriesLeft, 2);

    // A late report for a ping that has been answered meanwhile must not use up a retry.
    r.pingOutstanding = false;
    base->XdanteDeviceRequestTimeOutHandler (&r, KAVREL_DANTE_REQUEST_PING);
    EXPECT_EQ (r.pingRetriesLeft, 2) << "no ping outstanding: nothing";

    r.pingOutstanding = true;
    r.pingRetriesLeft = 0;
    // With no retry left this call destroys the record, so r may not be used after it; the checks
    // below go by name.
    base->XdanteDeviceRequestTimeOutHandler (&r, KAVREL_DANTE_REQUEST_PING);
    EXPECT_TRUE (log.contains ("XDanteBase::XdanteDeviceRequestTimeOutHandler: ping fail after retry!!!!"));
    EXPECT_EQ (list().XfindByName ("rack"), nullptr);
    EXPECT_TRUE (recorder.has ("online rack 0"));
    EXPECT_EQ (XDanteRouteProcessor::XgetInstance()->slots.XcountTaken(), 0) << "its ping slot went with it";
}

//==============================================================================
TEST_F (XDanteLayerUnitTest, InterfaceStatisticsKeepTwoInterfacesAndConvertUtilisation)
{
    XLogCapture log;
    auto& r = device ("stats");
    // The third entry is one more than a record keeps. The second is chosen so that its value
    // times 8 goes past 32 bits.
    const auto three = XDanteStatusBody::ifstats ({ { 1000, 2048, 3, 4 }, { (1u << 29) + 1024, 0, 0, 0 }, { 9, 9, 9, 9 } });
    deliver (r, three);

    // 1000 * 8 / 1024 is 7.8 and is cut to 7; 2048 * 8 / 1024 is 16.
    EXPECT_EQ (r.txUtil[0], 7u);
    EXPECT_EQ (r.rxUtil[0], 16u);
    EXPECT_EQ (r.rxErrors[0], 4u);
    // ((1 << 29) + 1024) * 8 is 2 to the power of 32 plus 8192. In 32 bits 8192 remains, and 8192
    // / 1024 = 8.
    EXPECT_EQ (r.txUtil[1], 8u) << "the product wraps before the division";
    // One line for each interface kept; the third entry of the message brings none.
    EXPECT_EQ (recorder.count ("ifstat stats"), 2);

    // The third entry is offered to five setters, and each refuses it with a line of its own.
    for (auto* op : { "XsetDanteDevieIfTxUtil", "XsetDanteDevieIfRxUtil", "XsetDanteDevieIfTxError", "XsetDanteDevieIfRxError",
                      "XsetDanteDevieIfFlags" })
        EXPECT_TRUE (log.contains (juce::String ("XDanteProcessDevice->") + op + ": Invalid interface Number 2")) << op;

    deliver (r, three);
    EXPECT_EQ (recorder.count ("ifstat stats"), 2) << "an unchanged message tells nobody";
}

TEST_F (XDanteLayerUnitTest, IdentityVersionsFormatAndClocking)
{
    XLogCapture log;
    auto& r = device ("id");
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    // The new record has queued a query already, so the count before the message is the base for
    // the comparison below.
    const int queries = browse->XgetQueueSizes().query;

    deliver (r, XDanteStatusBody::manufacturer ("Kavrel", "KV-8", 0x01020003));
    EXPECT_TRUE (recorder.has ("identity id Kavrel KV-8 1.2.3 " + juce::String::toHexString ((juce::int64) *reinterpret_cast<const juce::uint64*> ("KAVRELMF"))));
    EXPECT_TRUE (r.identityKnown);
    EXPECT_EQ (r.nextIdentityQueryTime, 0);
    EXPECT_EQ (browse->XgetQueueSizes().query, queries + 2) << "queries 97 and 19";

    // The null pointers leave both text fields empty, which is logged for each of them.
    deliver (r, XDanteStatusBody::manufacturer (nullptr, nullptr, 0));
    EXPECT_TRUE (log.contains ("Null Manufacturer detected for Device:id"));
    EXPECT_TRUE (log.contains ("Null Product Type detected for Device:id"));

    // Malformed UTF-8 keeps its ASCII; JUCE's own reader would run past its buffer.
    deliver (r, XDanteStatusBody::manufacturer ("Kav\xc3(rel\xff", "KV-8", 0x01020003));
    // The byte c3 would need a continuation byte, but "(" follows, and ff is not valid in UTF-8 at
    // all. Both turn into "?", while the "(" between them is kept.
    EXPECT_EQ (r.manufacturerName, "Kav?(rel?");

    deliver (r, XDanteStatusBody::versions (0x030A0002, 15, "Brooklyn"));
    // 0x030A0002 splits into 3, 0x0A = 10 and 2, and build 15 is added as the fourth number.
    EXPECT_TRUE (recorder.has ("versions id Brooklyn 3.10.2.15 1.2.3.7"));

    deliver (r, XDanteStatusBody::list (0x0080, 48000, { 44100, 48000 }));
    deliver (r, XDanteStatusBody::list (0x0080, 48000, { 48000, 44100 }));
    // The lists are compared in order, so swapping two rates is reported although the set and the
    // current rate are the same.
    EXPECT_EQ (recorder.count ("srate id 48000 2"), 2) << "the same rates in another order are a change";
    deliver (r, XDanteStatusBody::list (0x0082, 24, { 16, 24, 32 }));
    EXPECT_TRUE (recorder.has ("encoding id 24 3"));

    deliver (r, XDanteStatusBody::clocking (3, { 9, 6, 4 }));
    EXPECT_TRUE (recorder.has ("clocking id 3"));
    EXPECT_TRUE (recorder.has ("clockport id 0 9"));
    EXPECT_TRUE (recorder.has ("clockport id 1 6"));
    // A record keeps the clock state of two ports; the third is refused and logged, and the first
    // two are reported all the same.
    EXPECT_TRUE (log.contains ("XDanteProcessDevice->XsetDanteDeviceClockState: Invalid interface Number 2"));
}

TEST_F (XDanteLayerUnitTest, FirstInterfaceStatusReKeysAndQueuesTheRoutingOpen)
{
    XDanteTestClock clock;
    XLogCapture log;
    auto& r = device ("amp-1");
    const auto provisional = r.id;
    auto* browse = XDanteBrowseProcessor::XgetInstance();

    deliver (r, XDanteStatusBody::interfaces ({ { 0x02, 0, 0, 0x12, 0x34, 0x56 }, { 0x02, 0, 0, 0x12, 0x34, 0x57 } }, 1));
    // The first interface's MAC becomes the id. The record stays the same object under its new
    // key, so references to it remain good.
    EXPECT_EQ (r.id, 0x020000123456LL);
    EXPECT_EQ (list().XfindById (0x020000123456LL), &r);
    EXPECT_EQ (r.numInterfaces, 2);
    EXPECT_TRUE (recorder.has ("interface amp-1 " + juce::String (0x020000123456LL) + " 2 0 a000001"));
    EXPECT_TRUE (recorder.has ("link amp-1 1 1"));
    EXPECT_TRUE (recorder.has ("detail amp-1 0 dhcp 1")) << "flags 1: DHCP on";
    // The first interface status is what queues the opening of the device's routing.
    EXPECT_EQ (browse->XgetQueueSizes().routing, 1);

    // The second interface has a MAC of its own: no complaint, in this status or the next.
    deliver (r, XDanteStatusBody::interfaces ({ { 0x02, 0, 0, 0x12, 0x34, 0x56 }, { 0x02, 0, 0, 0x12, 0x34, 0x57 } }, 1));
    EXPECT_FALSE (log.contains ("Already has a different Mac address"));

    deliver (r, XDanteStatusBody::interfaces ({ { 0x02, 0, 0, 0x12, 0x34, 0x56 } }, 3));
    EXPECT_TRUE (recorder.has ("detail amp-1 0 dhcp 0")) << "flags 3: DHCP off";

    // Another device claiming a known MAC keeps its own.
    deliver (r, XDanteStatusBody::interfaces ({ { 0x02, 0, 0, 0, 0, 1 } }));
    // The id is taken from a MAC one time; a later status with a different MAC is logged and does
    // not re-key the record.
    EXPECT_TRUE (log.contains ("XDanteConmonProcessor->xhandleINTERFACE_STATUS: Already has a different Mac address for device:amp-1"));
    // The re-keying freed the provisional id, so the next new device gets the very same one.
    EXPECT_EQ (device ("amp-2").id, provisional) << "the provisional id was given back";

    // Three interfaces: the third is refused by each of its setters.
    deliver (r, XDanteStatusBody::interfaces ({ { 2, 0, 0, 0x12, 0x34, 0x56 }, { 2, 0, 0, 0, 0, 2 }, { 2, 0, 0, 0, 0, 3 } }));
    EXPECT_TRUE (log.contains ("XDanteProcessDevice->XsetDanteDeviceInterfaceDHCP: Invalid interface Number 2"));
}

TEST_F (XDanteLayerUnitTest, ChangeNoticesNeedARoutingHandle)
{
    XLogCapture log;
    auto& r = device ("tx");

    // Counts the label changes that are passed on, to show that the notice stops in the handler.
    struct Probe : XDanteProcessorListener
    {
        int labels = 0;
        void XdanteConmonTransmitLabelChangedHandler (XDanteProcessDevice*) override { ++labels; }
    } probe;

    XDanteConmonProcessor::XgetInstance()->listeners.XaddListener (&probe);
    // The device's routing was not opened, so there is nothing to read the labels through; the
    // handler logs this and tells no listener.
    deliver (r, XDanteStatusBody::change (0x0103));
    EXPECT_EQ (probe.labels, 0);
    EXPECT_TRUE (log.contains ("XDanteConmonProcessor->xhandleTX_LABEL_CHANGE: Route Device Not Connected :tx"));
    XDanteConmonProcessor::XgetInstance()->listeners.XremoveListener (&probe);
}

// A computer without the local monitoring service: one warning that says what
// is missing and what still works, no error, and the console told once.
TEST_F (XDanteLayerUnitTest, AMissingMonitoringServiceIsOneWarning)
{
    struct Errors : XDanteSystemErrorListener
    {
        void XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text) override { seen.add (juce::String ((int) type) + " " + text); }
        juce::StringArray seen;
    } errors;

    base->XaddSystemErrorListener (&errors);
    XLogCapture log;

    // The same refusal twice, as if a second attempt to connect had failed like the first.
    XDanteConmonProcessor::XdanteConmonConnectHandler (nullptr, 0, AUD_ERR_CONNREFUSED);
    XDanteConmonProcessor::XdanteConmonConnectHandler (nullptr, 0, AUD_ERR_CONNREFUSED);

    const auto lines = juce::StringArray::fromLines (log.text().trimEnd());
    // The two calls may log two lines together, the first of them the warning checked below, and
    // neither an error.
    EXPECT_EQ (lines.size(), 2) << log.text();
    EXPECT_FALSE (log.contains ("*ERROR")) << log.text();
    EXPECT_TRUE (lines[0].contains ("*WARNING") && lines[0].contains ("Dante monitoring service of this computer is not running")
                 && lines[0].contains ("still found and routed") && lines[0].contains ("CONNREFUSED")) << lines[0];
    EXPECT_EQ (errors.seen.size(), 1) << "the console hears of it once";

    // Any other failure to connect is an error.
    XDanteConmonProcessor::XdanteConmonConnectHandler (nullptr, 0, AUD_ERR_NOMEMORY);
    EXPECT_TRUE (log.contains ("*ERROR")) << log.text();
    // The listener is a local of this test, so it is taken off before XDanteBase could report to
    // it again.
    base->XremoveSystemErrorListener (&errors);
}

TEST_F (XDanteLayerUnitTest, KeepAliveStatuses)
{
    XLogCapture log;
    auto& r = device ("ka");
    base->XdanteDeviceKeepAliveMessageDetectedHandler (&r, 16);
    EXPECT_FALSE (log.contains ("NODE UNKNOWN STATUS"));
    // Known codes are logged by name and unknown ones with a general text. The strings are
    // compared literally, including their spelling.
    base->XdanteDeviceKeepAliveMessageDetectedHandler (&r, 259);
    EXPECT_TRUE (log.contains ("--> NODE UNKNOWN STATUS Detected name:\"ka\" Status:\"RX STATUS INVALID REPLY\""));
    base->XdanteDeviceKeepAliveMessageDetectedHandler (&r, 3);
    EXPECT_TRUE (log.contains ("Status:\"Unknow RX Status\""));
}

//==============================================================================
TEST_F (XDanteLayerUnitTest, BrowseEventsCreateRecordsAndQueueWork)
{
    XDanteTestClock clock;
    XLogCapture log;
    auto* browse = XDanteBrowseProcessor::XgetInstance();

    // The mask has 0x01 for a media device and 0x04 for a conmon device; 0x05 further down is
    // both. An addition without the media bit makes no record.
    XDanteBrowseProcessor::XdeviceNodeChanged ("plain", 0x04, DB_NODE_CHANGE_ADDED);
    EXPECT_EQ (list().XfindByName ("plain"), nullptr) << "not a media device and no record";

    XDanteBrowseProcessor::XdeviceNodeChanged ("media", 0x01, DB_NODE_CHANGE_ADDED);
    EXPECT_NE (list().XfindByName ("media"), nullptr);
    EXPECT_EQ (browse->XgetQueueSizes().keepAlive, 1);
    EXPECT_EQ (browse->XgetQueueSizes().query, 1);

    // A changed node is queried again when 3000 ms have passed: at 2999 ms the event is ignored,
    // one millisecond later it queues a second query.
    clock.now += 2999;
    XDanteBrowseProcessor::XdeviceNodeChanged ("media", 0x01, DB_NODE_CHANGE_MODIFIED);
    EXPECT_EQ (browse->XgetQueueSizes().query, 1) << "within 3000 ms";
    clock.now += 1;
    XDanteBrowseProcessor::XdeviceNodeChanged ("media", 0x01, DB_NODE_CHANGE_MODIFIED);
    EXPECT_EQ (browse->XgetQueueSizes().query, 2);
    EXPECT_EQ (browse->XgetQueueSizes().keepAlive, 1) << "one record, one registration";

    // Without a conmon link a media and conmon device opens its own routing,
    // its identity from the conmon TXT record.
    juce::uint64 maker = 0, model = 0;
    // The ids are eight characters copied as they lie in memory, the shorter one filled up with
    // zeros.
    std::memcpy (&maker, "Audinate", 8);
    std::memcpy (&model, "DIOUSB\0\0", 8);
    XDanteBrowseProcessor::XdeviceNodeChanged ("both", 0x05, DB_NODE_CHANGE_ADDED, maker, model);
    EXPECT_EQ (browse->XgetQueueSizes().routing, 1);
    // The TXT record gives no version, so two spaces stand before the maker's id.
    EXPECT_TRUE (recorder.has ("identity both Audinate DIOUSB  " + juce::String::toHexString ((juce::int64) maker)));

    XDanteBrowseProcessor::XdeviceNodeChanged ("media", 0x00, DB_NODE_CHANGE_REMOVED);
    EXPECT_EQ (list().XfindByName ("media"), nullptr) << "a known device is removed whatever its mask";
    // "media" had two queries waiting and "both" has one, so one remains; of the two keep-alives
    // one remains as well.
    EXPECT_EQ (browse->XgetQueueSizes().query, 1) << "its queued queries went with it; the other device's stay";
    EXPECT_EQ (browse->XgetQueueSizes().keepAlive, 1);
}

TEST_F (XDanteLayerUnitTest, DevicesAdvertisedPastTheFullListAreLoggedOnceASecondWithACount)
{
    XDanteTestClock clock;
    XLogCapture log (XLOG_ERROR);

    // Fills the list to its limit, so that each further new device is refused.
    for (int i = 0; i < XDanteProcessDeviceList::C_maxRecords; ++i)
        XDanteBrowseProcessor::XdeviceNodeChanged ("site-" + juce::String (i), 0x01, DB_NODE_CHANGE_ADDED);

    ASSERT_EQ (list().Xsize(), (int) XDanteProcessDeviceList::C_maxRecords);

    // A flood of made-up devices, each advertised and changed, then one more
    // a second later.
    for (int i = 0; i < 5000; ++i)
        for (const auto change : { DB_NODE_CHANGE_ADDED, DB_NODE_CHANGE_MODIFIED })
            XDanteBrowseProcessor::XdeviceNodeChanged (xDanteLayerMadeUpName (i), 0x01, change);

    // The 5000 names were refused twice each, 10,000 times at one moment: the first was logged and
    // 9999 were held back. After a second the next refusal may be logged and carries that number.
    clock.now += 1000;
    XDanteBrowseProcessor::XdeviceNodeChanged ("late", 0x01, DB_NODE_CHANGE_ADDED);
    EXPECT_EQ (list().Xsize(), (int) XDanteProcessDeviceList::C_maxRecords);

    juce::StringArray lines, told;
    lines.addLines (log.text());

    // The log may contain other lines, so the refusals are picked out by their text.
    for (const auto& line : lines)
        if (line.contains ("Too many devices, not recording"))
            told.add (line);

    ASSERT_EQ (told.size(), 2) << told.joinIntoString ("\n").substring (0, 2000);
    EXPECT_TRUE (told[0].endsWith ("Too many devices, not recording made-up-a")) << told[0];
    EXPECT_TRUE (told[1].endsWith ("Too many devices, not recording late (and 9999 more since the last of these lines)")) << told[1];
}

TEST_F (XDanteLayerUnitTest, EntriesDroppedFromAFullQueueAreWarnedOfOnceASecondWithACount)
{
    XDanteTestClock clock;
    XLogCapture log (XLOG_WARNING);
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto* route = XDanteRouteProcessor::XgetInstance();
    auto& r = device ("desk");

    // The walk queues hold one entry a record: a flood of records, outside
    // the list (the queues keep references by name and generation). The
    // processors, and their full queues, go with the test.
    std::vector<std::unique_ptr<XDanteProcessDevice>> flood;

    // Calls back with record i and first makes the records up to it. Name, id and generation all
    // come from n, so each record counts as a device of its own in the queues.
    auto each = [&flood] (int i, const std::function<void (XDanteProcessDevice&)>& call)
    {
        while ((int) flood.size() <= i)
        {
            const auto n = flood.size() + 1;
            flood.push_back (std::make_unique<XDanteProcessDevice> (xDanteLayerMadeUpName ((int) n), (juce::int64) n, (juce::uint64) n));

            // Open as far as this layer looks: no kit call is reached here.
            flood.back()->routingHandle = reinterpret_cast<dr_device*> (flood.back().get());
        }

        call (*flood[(size_t) i]);
    };

    // One queue that can overflow: the start of its warning, its limit, how to read its length and
    // how to add an entry.
    struct Site
    {
        const char* line;
        int limit;
        std::function<int()> size;
        std::function<void (int)> drop;
    };

    // The first two queues take the same record again and again. The last two hold a record once,
    // so they need a new one from each() for every entry.
    const Site sites[] =
    {
        { "XDanteBrowseProcessor->XaddBackgroundRoutingQueryList: queue full, dropping ", XDanteBrowseProcessor::C_maxQueue,
          [&] { return browse->XgetQueueSizes().routing; }, [&] (int) { browse->XaddBackgroundRoutingQueryList (r, 1); } },
        { "XDanteBrowseProcessor->XaddBackgroundQueryList: queue full, dropping ", XDanteBrowseProcessor::C_maxQueue,
          [&] { return browse->XgetQueueSizes().query; }, [&] (int) { browse->XaddBackgroundQueryList (r, 193); } },
        { "XDanteBrowseProcessor->XqueueFormatQueries: queue full, dropping ", XDanteBrowseProcessor::C_maxQueue,
          [&] { return browse->XgetQueueSizes().format; },
          [&] (int i) { each (i, [&] (XDanteProcessDevice& d) { browse->XqueueFormatQueries (d); }); } },
        { "XDanteRouteProcessor->XreadAgainAfterDrop: update queue full, dropping ", XDanteRouteProcessor::C_maxUpdateQueue,
          [&] { return route->XgetUpdateQueueSize(); },
          [&] (int i) { each (i, [&] (XDanteProcessDevice& d) { route->XreadAgainAfterDrop (d, "a routing update went unanswered"); }); } },
    };

    for (const auto& site : sites)
    {
        SCOPED_TRACE (site.line);

        // Filled (what filling it tells is not looked at), then 1000 more in
        // the same moment, and one a second later.
        XLogger::C_CurrentLogLevel = XLOG_ERROR;
        // Goes on counting through the filling, the burst and the last entry, so that records
        // already in a queue are not offered to it again.
        int i = 0;

        // Stops as soon as the queue is full, so nothing has been dropped when the burst begins.
        while (site.size() < site.limit)
            site.drop (i++);

        XLogger::C_CurrentLogLevel = XLOG_WARNING;

        // All 1000 fall into one moment of the test clock: the first is warned of and 999 are held
        // back.
        for (const int end = i + 1000; i < end;)
            site.drop (i++);

        // After a second the next dropped entry brings a warning again, which reports the 999 in
        // its ending and starts the count afresh.
        clock.now += 1000;
        site.drop (i);

        juce::StringArray lines, told;
        lines.addLines (log.text());

        // The log is shared by the four rounds, so the lines are picked by the text of the queue
        // in question.
        for (const auto& line : lines)
            if (line.contains (site.line))
                told.add (line);

        ASSERT_EQ (told.size(), 2) << told.joinIntoString ("\n").substring (0, 2000);

        for (const auto& line : told)
            EXPECT_TRUE (line.contains ("WARNING")) << line;

        EXPECT_FALSE (told[0].contains ("more since")) << told[0];
        EXPECT_TRUE (told[1].endsWith (" (and 999 more since the last of these lines)")) << told[1];
    }
}

TEST_F (XDanteLayerUnitTest, BackgroundStepTakesOneItemPerTurnInOrder)
{
    XDanteTestClock clock;
    XLogCapture log;
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto& r = device ("order");   // keep-alive and query queued
    browse->XaddPing (r);
    // Queued last but with a due time 100 ms ahead. Once that has passed, it goes before the ping
    // and the query that are still waiting.
    browse->XaddBackgroundRoutingQueryList (r, KAVREL_DANTE_ROUTING_OPEN);

    EXPECT_TRUE (browse->XrunBackgroundStep());
    EXPECT_EQ (browse->XgetQueueSizes().routing, 1) << "not before its due time";
    // An item that is not yet due does not hold up the others: the step moves on to the next
    // queue.
    EXPECT_EQ (browse->XgetQueueSizes().keepAlive, 0) << "the keep-alive went first instead";

    clock.now += 100;
    EXPECT_TRUE (browse->XrunBackgroundStep());
    EXPECT_EQ (browse->XgetQueueSizes().routing, 0);
    // No interface or address is known for this device, so opening fails, but the item is used up
    // all the same.
    EXPECT_TRUE (log.contains ("XDanteRouteProcessor->XopenDevice: Cannot Open device:\"order\""));

    EXPECT_TRUE (browse->XrunBackgroundStep());
    EXPECT_EQ (browse->XgetQueueSizes().ping, 0);
    // Sending a ping empties its queue and occupies a request slot instead, where it stays without
    // an answer.
    EXPECT_EQ (XDanteRouteProcessor::XgetInstance()->slots.XcountTaken(), 1) << "the ping's slot waits for its time-out";

    EXPECT_TRUE (browse->XrunBackgroundStep());
    EXPECT_EQ (browse->XgetQueueSizes().query, 0);
    // The return value tells whether there was anything to do; with the queues empty it is false.
    EXPECT_FALSE (browse->XrunBackgroundStep());
}

// The three format queries after a channel refresh are background items of
// their own: sent inline, the second and third would sleep out the device's
// pacing on the Dante thread, 100 ms for each of a site's devices.
TEST_F (XDanteLayerUnitTest, FormatQueriesGoOneABackgroundStepTakingTheDevicesInTurn)
{
    XDanteTestClock clock;
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto& a = device ("format-a");
    auto& b = device ("format-b");
    auto& c = device ("format-c");

    // Works off what creating the three records queued, so that the steps counted below are format
    // queries alone. The bound keeps a queue that refills itself from looping for ever.
    for (int i = 0; i < 20 && browse->XrunBackgroundStep(); ++i) {}

    browse->XqueueFormatQueries (a);
    browse->XqueueFormatQueries (b);
    browse->XqueueFormatQueries (c);
    browse->XqueueFormatQueries (a);
    EXPECT_EQ (browse->XgetQueueSizes().format, 3) << "a device waiting already is not queued twice";

    // Purging by reference takes out the waiting c and leaves a and b in their places.
    browse->XpurgeRecord (XDanteProcessDeviceList::XrefOf (c));
    EXPECT_EQ (browse->XgetQueueSizes().format, 2);

    // a and b, each three times, in turn: the queue holds both until the last round.
    const int sizes[] = { 2, 2, 2, 2, 1, 0 };

    // Six steps for two devices with three queries each. A device goes back to the end after its
    // first and second query, so the length stays 2 until a's third in step five, and b's third
    // empties the queue.
    for (int expected : sizes)
    {
        EXPECT_TRUE (browse->XrunBackgroundStep());
        EXPECT_EQ (browse->XgetQueueSizes().format, expected);
    }

    EXPECT_FALSE (browse->XrunBackgroundStep());
    // The clock stood still through all six steps, so a query sent with a pacing sleep would have
    // left an entry here.
    EXPECT_TRUE (clock.sleeps.empty());
}

TEST_F (XDanteLayerUnitTest, TurnsWaitOutThePacingOnTheSocketsInsteadOfSleeping)
{
    XDanteTestClock clock;
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto* route = XDanteRouteProcessor::XgetInstance();
    std::vector<XDanteProcessDevice*> records;

    for (auto name : { "pace-1", "pace-2", "pace-3", "pace-4" })
    {
        records.push_back (&device (name));
        browse->XaddPing (*records.back());
    }

    // Two more for the first device: the pacing holds its requests apart.
    browse->XaddPing (*records.front());
    browse->XaddPing (*records.front());

    // Turns 20 ms apart: different devices are asked in consecutive turns;
    // one device's pings go once 50 ms have passed since its last, and no
    // turn sleeps for it (a sleeping turn leaves the sockets, and the status
    // messages waiting in them, unread).
    std::vector<juce::int64> sentAt;
    const auto start = clock.now.load();

    for (int turn = 0; turn < 30 && (int) sentAt.size() < 6; ++turn)
    {
        // A ping that goes out takes a slot, so a growing count marks the turn in which one was
        // sent.
        const int before = route->slots.XcountTaken();
        browse->XrunTurn();

        if (route->slots.XcountTaken() > before)
            sentAt.push_back (clock.now - start);

        // Stands for the time one turn takes; the test clock does not move by itself, and a turn
        // that slept would push it further.
        clock.now += 20;
    }

    EXPECT_TRUE (clock.sleeps.empty()) << clock.sleeps.size() << " pacing sleeps, the first " << clock.sleeps.front() << " ms";
    ASSERT_EQ (sentAt.size(), 6u);
    // The four different devices do not hold each other up: sent at turns 20 ms apart, the fourth
    // follows the first after 60 ms.
    EXPECT_EQ (sentAt[3] - sentAt[0], 3 * 20) << "four devices, four turns";

    // The first device again: in the next turn (its pacing has passed by
    // then), and once more 50 ms later at the earliest and no later than the
    // turn after that.
    EXPECT_EQ (sentAt[4] - sentAt[3], 20);
    // At 20 ms a turn, 50 ms are not over after two turns but are after the third, so the last
    // ping goes 60 ms after the one before.
    EXPECT_GE (sentAt[5] - sentAt[4], (juce::int64) XDanteRequestSlots::C_pacingMs);
    EXPECT_LE (sentAt[5] - sentAt[4], (juce::int64) XDanteRequestSlots::C_pacingMs + 20);
}

TEST_F (XDanteLayerUnitTest, CommandsFromOtherThreadsRunOnTheDanteThread)
{
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    browse->XmarkStarting();   // as if the thread ran: other threads queue

    std::atomic<int> ran { 0 };
    std::thread other ([&] { EXPECT_TRUE (browse->XpostCommand ([&] { ++ran; })); });
    other.join();
    // No turn is run in this test, so the command has been accepted and waits in the queue;
    // posting it does not run it on the calling thread.
    EXPECT_EQ (ran, 0);
    EXPECT_EQ (browse->XgetQueueSizes().commands, 1);
}

TEST_F (XDanteLayerUnitTest, AnIdleTurnWaitsUntilWorkIsQueuedOrThePeriodicPassIsDue)
{
    XDanteTestClock clock;
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto* route = XDanteRouteProcessor::XgetInstance();
    auto& record = device ("idle-1");

    // Measures with the real clock while the test clock stands still, because the wait itself is a
    // real one.
    const auto timedTurn = [browse]
    {
        const auto began = juce::Time::getMillisecondCounterHiRes();
        browse->XrunTurn();
        return juce::Time::getMillisecondCounterHiRes() - began;
    };

    // Queued work goes first, and the wake it left is taken.
    const auto settle = [&]
    {
        // A second is added after each step, so that items with a due time and paced requests
        // become ready and the loop reaches the end of the queues.
        while (browse->XrunBackgroundStep())
            clock.now += 1000;

        // Work queued earlier may have left a wake behind. Setting one and running a turn uses it
        // up, so that the next turn really waits.
        browse->Xwake();
        browse->XrunTurn();
    };

    settle();

    // Nothing queued: the turn outlasts the busy turn's 50 ms until another
    // thread queues a ping, which goes out in the turn it woke.
    std::thread other ([&] { juce::Thread::sleep (150); browse->XaddPing (record); });
    const int before = route->slots.XcountTaken();
    const auto woken = timedTurn();
    other.join();
    // The other thread begins its 150 ms before the measuring starts, so the lower limit leaves
    // some room; the upper one shows that the ping woke the turn.
    EXPECT_GE (woken, 120.0);
    EXPECT_LT (woken, 700.0) << "the ping ended the wait";
    EXPECT_EQ (route->slots.XcountTaken(), before + 1);

    // A command posted from another thread ends the wait the same way.
    settle();
    // Makes a command from another thread go into the queue instead of being run by the thread
    // that posts it.
    browse->XmarkStarting();
    std::atomic<int> ran { 0 };
    std::thread poster ([&] { juce::Thread::sleep (150); browse->XpostCommand ([&] { ++ran; }); });
    const auto commanded = timedTurn();
    poster.join();
    EXPECT_GE (commanded, 120.0);
    EXPECT_LT (commanded, 700.0);
    // The turn that was woken also ran the command, so it does not have to wait for another one.
    EXPECT_EQ (ran, 1);

    // With nothing queued and the periodic pass 200 ms away, the turn waits
    // for the pass.
    settle();
    // Shifting down and up clears the low 32 bits, which are what XcounterMs returns. The counter
    // then reads C_periodMs - 199, and 200 ms later it would be C_periodMs + 1, just past the
    // period.
    clock.now = ((clock.now.load() >> 32) << 32) + XDanteBrowseProcessor::C_periodMs + 1 - 200;
    const auto untilPass = timedTurn();
    // The turn works out the 200 ms from the test clock but waits them in real time, hence limits
    // a little below and well above.
    EXPECT_GE (untilPass, 170.0);
    EXPECT_LT (untilPass, 700.0);
}
