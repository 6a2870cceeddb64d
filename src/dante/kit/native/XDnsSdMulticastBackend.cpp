// The platform's DNS-SD service as a multicast DNS querier of the process's
// own: one socket on the mDNS port beside the system's daemon, one thread that
// reads the link's answers into a cache and sends the questions the open
// operations ask, and replies queued for the kit's thread (XDnsSdQueuedBackend).
//
// Browsing through the system's daemon (avahi) does not scale to a real Dante
// site: the daemon keeps every record of a name in one list and compares each
// announcement it hears with all of them, so with thousands of channel
// advertisements it spends longer on each datagram than the devices take to
// send the next, and the kernel drops what it has no room for. Here a cache
// entry is found by its name and type in one step.
//
// Only asking is done here (RFC 6762, 6763): questions go out 20-120 ms after
// an operation starts (with those started meanwhile) and again at doubling
// intervals up to an hour while a browse runs (a browse's repeat waiting, at
// most one interval more, while the answers to it are still coming in), or
// until a record is answered;
// known answers go with them, the shortest lists first, a bounded number and
// a bounded share of each sender's, by count and by what they cost, what all
// of them cost bounded a question and over time;
// records are asked again at 80-95 % of their lifetime while somebody watches
// them, and leave at its end or a second after a goodbye or a cache flush;
// entries and names wait in the order they come due, so that a review looks
// only at what ends or is asked for.
//
// Any host on the link can send: a record is found by a keyed hash of its
// name, type and data, whatever the cache holds; each sender's datagrams are
// read up to a number of records a second (with what it did not send saved
// for a burst), and all senders' up to another, past which they are dropped
// unread; queries, the querier's own among them, are not read; no sender
// holds more than a share of the cache; and the thread leaves between two
// datagrams when told to stop.
#include "XDnsSdQueuedBackend.h"

#include "../dnssd/XMdnsDueQueue.h"
#include "../dnssd/XMdnsMessage.h"
#include "../dnssd/XMdnsRecordSet.h"

#include <base/core/XLogOncePerSecond.h>
#include <base/core/XLogger.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace
{
    using XMdnsClock = std::chrono::steady_clock;
    using XMdnsTime = XMdnsClock::time_point;

    enum
    {
        C_packetLimit = 1460,          // an Ethernet frame's payload without IP and UDP headers
        C_receiveLimit = 9000,         // the largest datagram mDNS allows
        C_mostEntries = 200000,        // records of nobody's interest are not kept beyond this
        C_mostWatchedEntries = 250000,     // nor any beyond this, however many a browse is told of
        C_mostEntriesPerSender = 20000,    // nor more of one sender's: a device has hundreds
        C_recordsPerSenderPerSecond = 4000,    // read of one sender in a second, the rest dropped unread,
        C_recordsPerSenderSaved = 20000,       // but what it did not send is saved for a burst up to this
        C_recordsPerSecond = 100000,           // of all senders
        C_mostSendersCounted = 4096,           // senders beyond these share one budget
        C_mostKnownAnswers = 16384,            // listed with one question (some 600 KB): a site of 240 devices of 64 channels
        C_mostKnownAnswerBytes = 1048576,      // and what they cost, all senders' together: those 16,384 at 64 bytes each
        C_mostKnownAnswersPerSender = 2048,    // of one sender's records: a device has 64-512 channels,
        C_mostKnownAnswerBytesPerSender = 32768,   // and what they cost, a device's 512 at 64 bytes each
        C_datagramsPerWake = 512,
        C_receiveBuffer = 4 << 20
    };

    // What the known answers of all questions together may cost over time:
    // a question's full list every 16 seconds, and four of them at once
    // (a browse's first repeats, 1, 3, 7 and 15 seconds after it starts).
    // A name is asked for once a second at most, but a host that sends a
    // record of two seconds' life each second has it asked that often: 57
    // questions a minute of a megabyte each.
    constexpr double C_knownAnswerBytesPerSecond = (double) C_mostKnownAnswerBytes / 16.0;
    constexpr double C_knownAnswerBytesAtOnce = 4.0 * (double) C_mostKnownAnswerBytes;

    constexpr auto C_firstInterval = std::chrono::seconds (1);
    constexpr auto C_shortestFirstDelay = std::chrono::milliseconds (20);
    constexpr auto C_longestInterval = std::chrono::hours (1);
    constexpr auto C_goodbyeDelay = std::chrono::seconds (1);
    constexpr auto C_reconfirmWait = std::chrono::seconds (10);
    constexpr auto C_interfaceCheck = std::chrono::seconds (5);

    // A review takes only the entries and names that are due, but a flood of
    // records that end at scattered times would still wake it after every
    // datagram: what comes due within this gap waits for one review.
    constexpr auto C_reviewGap = std::chrono::milliseconds (50);

    // A browse's question is not asked again while its answers are still
    // coming in: see review().
    constexpr auto C_answersPause = std::chrono::milliseconds (250);

    struct XMdnsOperation;
    struct XMdnsKey;

    constexpr std::size_t C_notDue = (std::size_t) -1;

    struct XMdnsEntry
    {
        XMdnsKey* owner = nullptr;     // the name and type it is a record of
        std::size_t dueSlot = C_notDue;    // its place among the entries by the time they are next looked at
        std::string data;
        std::uint32_t ttl = 0;
        std::uint32_t interfaceIndex = 0;
        std::uint32_t sender = 0;      // the address that first told of it, in network order
        XMdnsTime received;
        XMdnsTime expires;
        int refreshes = 0;             // of the four asked again before the end
        int jitter = 0;                // percent of the lifetime added to each, 0-2
        bool reconfirming = false;     // asked for again on a reconfirmation; goes unless answered
        int reconfirmQuestions = 0;
        XMdnsTime nextReconfirmQuestion = XMdnsTime::max();
    };

    // A name and type: the records the link told of, and who watches them.
    struct XMdnsKey
    {
        std::string name;
        std::uint16_t type = 0;
        XMdnsRecordSet<XMdnsEntry> entries;
        std::vector<std::pair<std::uint32_t, XMdnsTime>> flushes;     // interface, when a unique set last came by it
        std::vector<XMdnsOperation*> watchers;
        bool asking = false;
        XMdnsTime lastQuestion;
        XMdnsTime nextQuestion;
        XMdnsTime lastNewAnswer;       // of a browse: when the link last told of an instance it did not know
        bool waited = false;           // its repeat waits for those answers to pause
        XMdnsClock::duration interval {};
        std::size_t dueSlot = C_notDue;    // its place among the names by their next question or flush
        bool reviewed = false;         // taken by the review under way
        bool refreshDue = false;       // an entry's refresh came due in it
        bool reconfirmDue = false;     // an entry's reconfirmation question came due in it
    };

    struct XMdnsOperation : XDnsSdQueuedOperation
    {
        std::uint32_t interfaceIndex = 0;      // 0: any
        std::vector<XMdnsKey*> keys;           // browse and query: one; resolve: SRV, TXT
        std::string browseType;                // as replies report it, with the trailing dot
        std::string domain;                    // the browse's, with the trailing dot
        std::string fullName;                  // resolve and query
    };

    std::string xMdnsKeyOf (const std::string& wire, std::uint16_t type)
    {
        std::string key = XmdnsLowerName (wire);
        key += (char) (type >> 8);
        key += (char) (type & 0xFF);
        return key;
    }

    // The name's labels, from a text with or without its last dot.
    bool xMdnsLabelsOf (const char* text, std::string& wire)
    {
        if (! XmdnsNameFromText (text, wire))
            return false;

        wire.pop_back();
        return true;
    }

    // A service type's labels and its domain's name ("local" when none is given).
    bool xMdnsServiceType (const char* type, const char* domain, std::string& typeWire, std::string& domainWire)
    {
        return xMdnsLabelsOf (type, typeWire) && ! typeWire.empty()
            && XmdnsNameFromText (domain != nullptr && *domain != '\0' ? domain : "local", domainWire);
    }

    // Whether two records' data are one: names compare without regard to case.
    bool xMdnsSameData (std::uint16_t type, const std::string& a, const std::string& b)
    {
        const bool named = type == XMdnsTypePTR || type == XMdnsTypeCNAME || type == XMdnsTypeNS;
        return named ? XmdnsSameName (a, b) : a == b;
    }

    // What a known answer costs the question that lists it, its data as held
    // and the fields around it; the name goes as a pointer to the question's.
    std::size_t xMdnsKnownAnswerCost (const std::string& data)
    {
        return 12 + data.size();
    }

    // The most of what each sender has (known answers, or what they cost)
    // that a question lists, given how much of it each sender has and what
    // the question may list of all of them: each sender's all when they fit
    // within most together, otherwise an even share, what the senders of
    // less leave going to those of more. No sender gets more than ofOne.
    std::size_t xMdnsKnownAnswerShare (const std::unordered_map<std::uint32_t, std::size_t>& ofSender,
                                       std::size_t most, std::size_t ofOne)
    {
        std::vector<std::size_t> amounts;

        for (const auto& sender : ofSender)
            amounts.push_back (std::min (sender.second, ofOne));

        std::sort (amounts.begin(), amounts.end());
        std::size_t room = most;

        for (std::size_t i = 0; i < amounts.size(); ++i)
        {
            const std::size_t even = room / (amounts.size() - i);

            if (amounts[i] > even)
                return even;

            room -= amounts[i];
        }

        return ofOne;
    }

    std::uint32_t xMdnsRequestedInterface (std::uint32_t interfaceIndex)
    {
        return interfaceIndex > 0x7FFFFFFFu ? 0u : interfaceIndex;
    }

    class XDnsSdMulticastBackend : public XDnsSdQueuedBackend
    {
    public:
        ~XDnsSdMulticastBackend() override
        {
            if (thread.joinable())
            {
                // Seen between two datagrams, however many wait.
                stopping = true;
                wakeUp();
                thread.join();
            }

            if (sock >= 0)
                ::close (sock);

            if (wake >= 0)
                ::close (wake);
        }

        // The socket and the thread, once; false when the mDNS port cannot be shared.
        bool Xstart()
        {
            std::lock_guard<std::mutex> locked (startLock);

            if (started || failed)
                return started;

            failed = ! open();

            if (failed)
            {
                XLogger::Xlog (XLOG_ERROR, juce::String ("XDnsSdMulticastBackend: the mDNS port cannot be opened (")
                                               + juce::String (std::strerror (errno)) + ")");
                return false;
            }

            started = true;
            thread = std::thread ([this] { run(); });
            return true;
        }

        std::int32_t XcreateConnection (void** out) override
        {
            auto* op = newOperation (XDnsSdQueuedKind::connection, nullptr, nullptr, 0);

            if (op == nullptr)
                return XDnsSdNoMemory;

            *out = op;
            return XDnsSdNoError;
        }

        std::int32_t Xbrowse (void** out, void* connection, std::uint32_t interfaceIndex, const char* type,
                              const char* domain, XDnsSdBrowseReply reply, void* context) override
        {
            // "type,subtype" browses the subtype, as dns_sd has it; replies name the type.
            std::string base = type != nullptr ? type : "";
            std::string sub;
            const auto comma = base.find (',');

            if (comma != std::string::npos)
            {
                sub = base.substr (comma + 1);
                base.resize (comma);

                if (sub.empty() || sub.find (',') != std::string::npos)
                    return XDnsSdBadParam;
            }

            std::string typeWire, domainWire, browsed;

            if (! xMdnsServiceType (base.c_str(), domain, typeWire, domainWire))
                return XDnsSdBadParam;

            if (! sub.empty() && ! (xMdnsLabelsOf (sub.c_str(), browsed) && XmdnsAppendLabel (browsed, "_sub", 4)))
                return XDnsSdBadParam;

            browsed += typeWire + domainWire;

            if (browsed.size() > 255)
                return XDnsSdBadParam;

            return start (out, XDnsSdQueuedKind::browse, connection, context, interfaceIndex, { { browsed, XMdnsTypePTR } },
                          [&] (XMdnsOperation& op)
                          {
                              op.browse = reply;
                              op.browseType = XmdnsNameText (typeWire + '\0');
                              op.domain = XmdnsNameText (domainWire);
                          });
        }

        std::int32_t Xresolve (void** out, void* connection, std::uint32_t interfaceIndex, const char* name,
                               const char* type, const char* domain, XDnsSdResolveReply reply, void* context) override
        {
            std::string wire, typeWire, domainWire;

            if (name == nullptr || ! XmdnsAppendLabel (wire, name, std::strlen (name))
                || ! xMdnsServiceType (type, domain, typeWire, domainWire))
                return XDnsSdBadParam;

            wire += typeWire + domainWire;

            if (wire.size() > 255)
                return XDnsSdBadParam;

            return start (out, XDnsSdQueuedKind::resolve, connection, context, interfaceIndex,
                          { { wire, XMdnsTypeSRV }, { wire, XMdnsTypeTXT } },
                          [&] (XMdnsOperation& op)
                          {
                              op.resolve = reply;
                              op.fullName = XmdnsNameText (wire);
                          });
        }

        std::int32_t XqueryRecord (void** out, void* connection, std::uint32_t interfaceIndex, const char* fullName,
                                   std::uint16_t type, std::uint16_t recordClass, XDnsSdQueryReply reply,
                                   void* context) override
        {
            std::string wire;

            if (! XmdnsNameFromText (fullName, wire) || wire.size() < 2 || recordClass != XMdnsClassIN)
                return XDnsSdBadParam;

            return start (out, XDnsSdQueuedKind::query, connection, context, interfaceIndex, { { wire, type } },
                          [&] (XMdnsOperation& op)
                          {
                              op.query = reply;
                              op.fullName = XmdnsNameText (wire);
                          });
        }

        // A record some peer found silent: asked for twice, a second apart,
        // without it among the known answers, and gone ten seconds on unless
        // an answer renews it. The browser names a service instance that did
        // not resolve as a pointer with no data: that stands for every
        // pointer to the instance (its browse's, its subtypes').
        std::int32_t XreconfirmRecord (std::uint32_t interfaceIndex, const char* fullName, std::uint16_t type,
                                       std::uint16_t recordClass, std::uint16_t dataLength, const void* data) override
        {
            std::string wire;

            if (! XmdnsNameFromText (fullName, wire) || wire.size() < 2 || recordClass != XMdnsClassIN)
                return XDnsSdBadParam;

            const std::string record (static_cast<const char*> (data), dataLength);
            const bool pointersToName = type == XMdnsTypePTR && dataLength == 0;
            const auto requested = xMdnsRequestedInterface (interfaceIndex);

            {
                std::lock_guard<std::mutex> locked (lock);
                const XMdnsTime now = XMdnsClock::now();

                const auto reconfirmIn = [&] (XMdnsKey& key, const std::string& wanted)
                {
                    for (auto& entry : key.entries)
                        if ((requested == 0 || entry.interfaceIndex == requested) && ! entry.reconfirming
                            && xMdnsSameData (key.type, entry.data, wanted))
                            reconfirm (entry, now);
                };

                if (pointersToName)
                {
                    for (auto& pair : keys)
                        if (pair.second.type == XMdnsTypePTR)
                            reconfirmIn (pair.second, wire);
                }
                else if (const auto found = keys.find (xMdnsKeyOf (wire, type)); found != keys.end())
                {
                    reconfirmIn (found->second, record);
                }
            }

            wakeUp();
            return XDnsSdNoError;
        }

    protected:
        void lockService() override { lock.lock(); }
        void unlockService() override { lock.unlock(); }

        void endOperation (XDnsSdQueuedOperation* base) override
        {
            auto* op = static_cast<XMdnsOperation*> (base);

            for (auto* key : op->keys)
            {
                key->watchers.erase (std::remove (key->watchers.begin(), key->watchers.end(), op), key->watchers.end());

                if (key->watchers.empty())
                {
                    // The next review lets it go when it holds nothing.
                    key->asking = false;
                    scheduleKey (*key, XMdnsClock::now());
                }
            }

            op->keys.clear();
        }

    private:
        std::mutex startLock;
        bool started = false;
        bool failed = false;
        int sock = -1;
        int wake = -1;
        std::thread thread;
        std::atomic<bool> stopping { false };

        // Under the lock from here on.
        std::mutex lock;
        std::unordered_map<std::string, XMdnsKey, XMdnsKeyedHash> keys;
        XMdnsDueQueue<XMdnsEntry, XMdnsTime> dueEntries;     // by refresh, end or reconfirmation question
        XMdnsDueQueue<XMdnsKey, XMdnsTime> dueKeys;          // by question, flush or a look at one left empty
        std::size_t entryCount = 0;
        std::unordered_map<std::uint32_t, std::size_t> entriesOfSender;
        XMdnsTime nextDue = XMdnsTime::max();
        std::minstd_rand random { std::random_device() () };
        double knownAnswerBytesLeft = C_knownAnswerBytesAtOnce;     // what known answers may still cost, as of
        XMdnsTime knownAnswerBytesCounted = XMdnsClock::now();

        // The engine thread's own.
        std::set<unsigned> joined;
        std::vector<unsigned> interfaces;
        XMdnsTime nextInterfaceCheck;
        std::vector<char> datagram = std::vector<char> (C_receiveLimit);
        XLogOncePerSecond warnings;
        XMdnsTime lastReview;
        XMdnsTime firstQuestions;        // when the first questions of the series started last go
        XMdnsTime countedSince;                                  // the second recordsOfAll is of
        std::uint32_t recordsOfAll = 0;

        // What a sender may still have read: C_recordsPerSenderPerSecond
        // more each second, up to C_recordsPerSenderSaved, as of a time.
        struct XMdnsSenderBudget
        {
            double records = 0;
            XMdnsTime at;
        };

        std::unordered_map<std::uint32_t, XMdnsSenderBudget> budgets;
        XMdnsTime budgetsPruned;

        XMdnsOperation* newOperation (XDnsSdQueuedKind kind, void* connection, void* context, std::uint32_t interfaceIndex)
        {
            if (! Xstart())
                return nullptr;

            auto* op = new (std::nothrow) XMdnsOperation();

            if (op == nullptr || ! attach (op, kind, connection, context))
                return nullptr;

            op->interfaceIndex = xMdnsRequestedInterface (interfaceIndex);
            return op;
        }

        // An operation set up by setup, then watching its keys.
        template <typename Setup>
        std::int32_t start (void** out, XDnsSdQueuedKind kind, void* connection, void* context, std::uint32_t interfaceIndex,
                            std::vector<std::pair<std::string, std::uint16_t>> wanted, Setup&& setup)
        {
            auto* op = newOperation (kind, connection, context, interfaceIndex);

            if (op == nullptr)
                return XDnsSdNoMemory;

            setup (*op);
            watch (op, std::move (wanted));
            *out = op;
            return XDnsSdNoError;
        }

        bool open()
        {
            sock = ::socket (AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            wake = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

            if (sock < 0 || wake < 0)
                return false;

            // Beside the system's mDNS daemon, which shares the port the same way.
            const int one = 1;
            const unsigned char ttl = 255;
            const int buffer = C_receiveBuffer;

            if (::setsockopt (sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one)) != 0
                || ::setsockopt (sock, IPPROTO_IP, IP_PKTINFO, &one, sizeof (one)) != 0
                || ::setsockopt (sock, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof (ttl)) != 0)
                return false;

            // A burst of a hundred devices' answers must wait somewhere while the thread reads.
            if (::setsockopt (sock, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof (buffer)) != 0)
                (void) ::setsockopt (sock, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof (buffer));

            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons (XMdnsPort);
            address.sin_addr.s_addr = htonl (INADDR_ANY);
            return ::bind (sock, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
        }

        void wakeUp()
        {
            const std::uint64_t one = 1;
            (void) ::write (wake, &one, sizeof (one));
        }

        //==============================================================================
        // Kit thread: an operation starts watching its keys, and hears at once what is known.
        void watch (XMdnsOperation* op, std::vector<std::pair<std::string, std::uint16_t>> wanted)
        {
            {
                std::lock_guard<std::mutex> locked (lock);
                const XMdnsTime now = XMdnsClock::now();

                for (auto& w : wanted)
                {
                    XMdnsKey& key = keyOf (w.first, w.second);

                    key.watchers.push_back (op);
                    op->keys.push_back (&key);

                    // Watched, its records are refreshed before they end.
                    if (key.watchers.size() == 1)
                        for (auto& entry : key.entries)
                            schedule (entry);

                    if (! key.asking && (key.type == XMdnsTypePTR || key.entries.empty()))
                        startAsking (key, now);
                }

                if (op->kind == XDnsSdQueuedKind::resolve)
                    resolved (op, 0);
                else
                    for (const auto& entry : op->keys[0]->entries)
                        tell (op, entry, true);
            }

            wakeUp();
        }

        // The first question of a series waits 20-120 ms, so that hosts
        // starting together do not ask together; the questions this host
        // starts meanwhile join it in one packet (a browse's types, the
        // records of the instances one pass resolves), and each responder
        // answers them at once.
        void startAsking (XMdnsKey& key, XMdnsTime now)
        {
            key.asking = true;
            key.waited = false;
            key.interval = C_firstInterval;

            if (firstQuestions < now + C_shortestFirstDelay)
                firstQuestions = now + std::chrono::milliseconds (20 + (int) (random() % 101));

            key.nextQuestion = firstQuestions;
            scheduleKey (key, key.nextQuestion);
        }

        //==============================================================================
        // With the lock held: replies for an entry that came or went.
        void tell (XMdnsOperation* op, const XMdnsEntry& entry, bool added)
        {
            if (op->interfaceIndex != 0 && op->interfaceIndex != entry.interfaceIndex)
                return;

            if (op->kind == XDnsSdQueuedKind::resolve)
            {
                if (added)
                    resolved (op, entry.interfaceIndex);

                return;
            }

            XDnsSdQueuedReply reply;
            reply.flags = added ? XDnsSdFlagAdd : 0u;
            reply.interfaceIndex = entry.interfaceIndex;

            if (op->kind == XDnsSdQueuedKind::browse)
            {
                reply.name = XmdnsFirstLabel (entry.data);
                reply.type = op->browseType;
                reply.domain = op->domain;
            }
            else
            {
                const XMdnsKey& key = *op->keys[0];
                reply.name = op->fullName;
                reply.recordType = key.type;
                reply.recordClass = XMdnsClassIN;
                reply.ttl = added ? entry.ttl : 0u;
                reply.data = entry.data;
            }

            push (op, std::move (reply));
        }

        // A resolve answers when its service's SRV and TXT records are both
        // known on one interface (any, when 0 is given), and again when either
        // changes; the newest of each counts (a flushed one lingers a second).
        void resolved (XMdnsOperation* op, std::uint32_t interfaceIndex)
        {
            const auto& srvs = op->keys[0]->entries;
            const auto& txts = op->keys[1]->entries;

            for (auto s = srvs.rbegin(); s != srvs.rend(); ++s)
            {
                const XMdnsEntry& srv = *s;

                if ((interfaceIndex != 0 && srv.interfaceIndex != interfaceIndex)
                    || (op->interfaceIndex != 0 && srv.interfaceIndex != op->interfaceIndex) || srv.data.size() < 7)
                    continue;

                for (auto t = txts.rbegin(); t != txts.rend(); ++t)
                {
                    const XMdnsEntry& txt = *t;

                    if (txt.interfaceIndex != srv.interfaceIndex)
                        continue;

                    XDnsSdQueuedReply reply;
                    reply.interfaceIndex = srv.interfaceIndex;
                    reply.name = op->fullName;
                    reply.type = XmdnsNameText (srv.data.substr (6));
                    std::memcpy (&reply.port, srv.data.data() + 4, 2);
                    // dns_sd's TXT form: one zero byte when empty.
                    reply.data = txt.data.empty() ? std::string (1, '\0') : txt.data;
                    push (op, std::move (reply));
                    return;
                }
            }
        }

        //==============================================================================
        // The engine thread.
        void run()
        {
            std::vector<std::string> outgoing;

            for (;;)
            {
                XMdnsTime due;
                {
                    std::lock_guard<std::mutex> locked (lock);

                    if (stopping)
                        return;

                    due = std::min (std::max (nextDue, lastReview + C_reviewGap), nextInterfaceCheck);
                }

                const auto now = XMdnsClock::now();
                int timeout = 0;

                if (due > now)
                    timeout = (int) std::min<long long> (1000, std::chrono::duration_cast<std::chrono::milliseconds> (due - now).count() + 1);

                pollfd watched[2] = { { sock, POLLIN, 0 }, { wake, POLLIN, 0 } };
                (void) ::poll (watched, 2, timeout);

                if ((watched[1].revents & POLLIN) != 0)
                {
                    std::uint64_t count = 0;
                    (void) ::read (wake, &count, sizeof (count));
                }

                if (XMdnsClock::now() >= nextInterfaceCheck)
                    checkInterfaces();

                if ((watched[0].revents & POLLIN) != 0)
                    receive();

                if (stopping)
                    return;

                {
                    std::lock_guard<std::mutex> locked (lock);
                    const auto reviewed = XMdnsClock::now();

                    if (reviewed >= nextDue && reviewed - lastReview >= C_reviewGap)
                    {
                        lastReview = reviewed;
                        outgoing = review (reviewed);
                    }
                }

                for (const auto& packet : outgoing)
                    send (packet);

                outgoing.clear();
            }
        }

        // The interfaces that can carry mDNS, each joined to its group once.
        void checkInterfaces()
        {
            nextInterfaceCheck = XMdnsClock::now() + C_interfaceCheck;
            std::set<unsigned> found;
            ifaddrs* list = nullptr;

            if (::getifaddrs (&list) != 0)
                return;

            for (ifaddrs* i = list; i != nullptr; i = i->ifa_next)
            {
                if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_UP) == 0
                    || (i->ifa_flags & IFF_MULTICAST) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0)
                    continue;

                if (const unsigned index = ::if_nametoindex (i->ifa_name))
                    found.insert (index);
            }

            ::freeifaddrs (list);

            for (const unsigned index : found)
            {
                if (joined.count (index) != 0)
                    continue;

                ip_mreqn group {};
                group.imr_multiaddr.s_addr = inet_addr ("224.0.0.251");
                group.imr_ifindex = (int) index;

                if (::setsockopt (sock, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof (group)) == 0 || errno == EADDRINUSE)
                    joined.insert (index);
            }

            // A membership of an interface that went away went with it.
            for (auto it = joined.begin(); it != joined.end();)
                it = found.count (*it) == 0 ? joined.erase (it) : std::next (it);

            interfaces.assign (joined.begin(), joined.end());
        }

        void send (const std::string& packet)
        {
            sockaddr_in group {};
            group.sin_family = AF_INET;
            group.sin_port = htons (XMdnsPort);
            group.sin_addr.s_addr = inet_addr ("224.0.0.251");

            for (const unsigned index : interfaces)
            {
                ip_mreqn through {};
                through.imr_ifindex = (int) index;

                if (::setsockopt (sock, IPPROTO_IP, IP_MULTICAST_IF, &through, sizeof (through)) != 0)
                    continue;

                (void) ::sendto (sock, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*> (&group), sizeof (group));
            }
        }

        void receive()
        {
            XMdnsMessage message;
            in_addr group {};
            group.s_addr = inet_addr ("224.0.0.251");

            for (int n = 0; n < C_datagramsPerWake && ! stopping; ++n)
            {
                sockaddr_in from {};
                char control[128];
                iovec part { datagram.data(), datagram.size() };
                msghdr header {};
                header.msg_name = &from;
                header.msg_namelen = sizeof (from);
                header.msg_iov = &part;
                header.msg_iovlen = 1;
                header.msg_control = control;
                header.msg_controllen = sizeof (control);
                const ssize_t size = ::recvmsg (sock, &header, 0);

                if (size < 0)
                    return;

                std::uint32_t interfaceIndex = 0;
                in_addr to {};

                for (cmsghdr* c = CMSG_FIRSTHDR (&header); c != nullptr; c = CMSG_NXTHDR (&header, c))
                    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                    {
                        in_pktinfo info {};
                        std::memcpy (&info, CMSG_DATA (c), sizeof (info));
                        interfaceIndex = (std::uint32_t) info.ipi_ifindex;
                        to = info.ipi_addr;
                    }

                // Answers come from the mDNS port to the group, which no
                // router forwards: nothing beyond the link can be taken for
                // a device on it (the querier never asks for a unicast
                // answer). A datagram cut short is not read either.
                if (ntohs (from.sin_port) != XMdnsPort || to.s_addr != group.s_addr || (header.msg_flags & MSG_TRUNC) != 0
                    || interfaceIndex == 0)
                    continue;

                // Queries are not read, nor counted against their sender: the
                // querier answers none, and its own come back to it through
                // the loop and the link with their known answers, thousands
                // of records that took its host's share of the limits below
                // from the responder beside it.
                if (size < 3 || (datagram[2] & 0x80) == 0)
                    continue;

                const auto now = XMdnsClock::now();
                double& ofSender = budgetOf (from.sin_addr.s_addr, now);

                const bool senderSpent = ofSender <= 0;

                if (senderSpent || recordsOfAll >= C_recordsPerSecond)
                {
                    warn ("mDNS datagrams from " + juce::String (inet_ntoa (from.sin_addr)) + " dropped unread: more than "
                          + (senderSpent ? juce::String ((int) C_recordsPerSenderPerSecond) + " records of it"
                                         : juce::String ((int) C_recordsPerSecond) + " records of all senders")
                          + " within a second");
                    continue;
                }

                // What reading cost: the records and questions read, or for
                // one that could not be read, as many as it could have held.
                const char* error = XmdnsDecode (datagram.data(), (std::size_t) size, message);
                const auto cost = (std::uint32_t) (error != nullptr ? (std::size_t) size / 11 + 1
                                                                    : message.records.size() + message.questions.size() + 1);
                ofSender -= cost;
                recordsOfAll += cost;

                if (error != nullptr)
                {
                    warn ("an mDNS datagram from " + juce::String (inet_ntoa (from.sin_addr)) + " refused: " + error);
                    continue;
                }

                // A response of the standard kind without an error.
                if (! message.isResponse() || (message.flags & 0x780F) != 0)
                    continue;

                std::lock_guard<std::mutex> locked (lock);
                take (message, interfaceIndex, from.sin_addr.s_addr, now);
            }
        }

        // What the sender may still have read now. A responder for a rack of
        // devices answers a browse with thousands of records at once, more
        // than a second's share: what it did not send before is saved for
        // that, up to a limit, and a flood past it is read at the rate of a
        // second's share. Senders beyond those counted share one budget, and
        // one with all it may save is forgotten, so that spoofed addresses
        // cannot grow the table.
        double& budgetOf (std::uint32_t sender, XMdnsTime now)
        {
            if (now - countedSince >= std::chrono::seconds (1))
            {
                countedSince = now;
                recordsOfAll = 0;
            }

            const auto refill = [&] (XMdnsSenderBudget& budget)
            {
                const double seconds = std::chrono::duration<double> (now - budget.at).count();
                budget.records = std::min<double> (C_recordsPerSenderSaved, budget.records + seconds * C_recordsPerSenderPerSecond);
                budget.at = now;
            };

            if (now - budgetsPruned >= std::chrono::seconds (1))
            {
                budgetsPruned = now;

                for (auto it = budgets.begin(); it != budgets.end();)
                {
                    refill (it->second);
                    it = it->second.records >= C_recordsPerSenderSaved ? budgets.erase (it) : std::next (it);
                }
            }

            if (budgets.size() >= C_mostSendersCounted && budgets.count (sender) == 0)
                sender = INADDR_NONE;

            const auto made = budgets.try_emplace (sender, XMdnsSenderBudget { (double) C_recordsPerSenderSaved, now });
            refill (made.first->second);
            return made.first->second.records;
        }

        // One line a second at most, however many a broken or hostile sender sends.
        void warn (const juce::String& text)
        {
            warnings.Xlog (XLOG_WARNING, "XDnsSdMulticastBackend: " + text);
        }

        //==============================================================================
        // With the lock held: the key of a name and type, made empty if new.
        XMdnsKey& keyOf (const std::string& name, std::uint16_t type)
        {
            const auto made = keys.try_emplace (xMdnsKeyOf (name, type));
            XMdnsKey& key = made.first->second;

            if (made.second)
            {
                key.name = name;
                key.type = type;
                key.entries.XsetType (type);
            }

            return key;
        }

        // With the lock held: a response's records into the cache.
        void take (const XMdnsMessage& message, std::uint32_t interfaceIndex, std::uint32_t sender, XMdnsTime now)
        {
            for (const auto& record : message.records)
            {
                if (record.recordClass != XMdnsClassIN || record.name.size() < 2)
                    continue;

                const auto found = keys.find (xMdnsKeyOf (record.name, record.type));

                // No key is made for a record the cache would not keep.
                if (found == keys.end()
                    && (record.ttl == 0 || entryCount >= C_mostEntries || heldBy (sender) >= C_mostEntriesPerSender))
                    continue;

                XMdnsKey& key = found != keys.end() ? found->second : keyOf (record.name, record.type);
                store (key, record, interfaceIndex, sender, now);

                if (key.entries.empty() && key.watchers.empty())
                {
                    dueKeys.Xremove (key);
                    keys.erase (xMdnsKeyOf (record.name, record.type));
                    continue;
                }

                // A unique record's set (cache-flush bit) replaces what came
                // by its interface more than a second before it; the review
                // applies it, once for all of a packet's and a flood's.
                if (record.cacheFlush)
                {
                    const auto flush = std::find_if (key.flushes.begin(), key.flushes.end(),
                                                     [&] (const auto& f) { return f.first == interfaceIndex; });

                    if (flush != key.flushes.end())
                        flush->second = now;
                    else
                        key.flushes.emplace_back (interfaceIndex, now);

                    scheduleKey (key, now);
                }
            }
        }

        void store (XMdnsKey& key, const XMdnsRecord& record, std::uint32_t interfaceIndex, std::uint32_t sender, XMdnsTime now)
        {
            if (XMdnsEntry* known = key.entries.Xfind (interfaceIndex, record.data))
            {
                if (record.ttl == 0)
                {
                    expireSoon (*known, now);
                    return;
                }

                renew (*known, record.ttl, now);
                schedule (*known);
                return;
            }

            if (record.ttl == 0 || (entryCount >= C_mostEntries && key.watchers.empty())
                || entryCount >= C_mostWatchedEntries)
                return;

            if (heldBy (sender) >= C_mostEntriesPerSender)
                return;

            XMdnsEntry entry;
            entry.owner = &key;
            entry.data = record.data;
            entry.interfaceIndex = interfaceIndex;
            entry.sender = sender;
            entry.jitter = (int) (random() % 3);
            renew (entry, record.ttl, now);
            XMdnsEntry& added = key.entries.Xadd (std::move (entry));
            ++entryCount;
            ++entriesOfSender[sender];
            schedule (added);

            // A unique record answered stops its question; a browse asks on.
            if (key.type != XMdnsTypePTR)
                key.asking = false;
            else
                key.lastNewAnswer = now;

            for (auto* op : key.watchers)
                tell (op, added, true);
        }

        std::size_t heldBy (std::uint32_t sender) const
        {
            const auto held = entriesOfSender.find (sender);
            return held != entriesOfSender.end() ? held->second : 0;
        }

        // With the lock held: an entry leaves the cache.
        void forget (XMdnsEntry& entry)
        {
            const auto held = entriesOfSender.find (entry.sender);

            if (held != entriesOfSender.end() && --held->second == 0)
                entriesOfSender.erase (held);

            dueEntries.Xremove (entry);
            entry.owner->entries.XeraseEntry (entry);
            --entryCount;
        }

        // With the lock held: the entry is next looked at for its refresh, its
        // end or its reconfirmation question, whichever comes first. Its time
        // is never later than that: one looked at early is only put back.
        void schedule (XMdnsEntry& entry)
        {
            const XMdnsTime due = std::min (nextLook (*entry.owner, entry), entry.nextReconfirmQuestion);
            dueEntries.Xset (entry, due);
            nextDue = std::min (nextDue, due);
        }

        void scheduleKey (XMdnsKey& key, XMdnsTime due)
        {
            dueKeys.XsetSooner (key, due);
            nextDue = std::min (nextDue, due);
        }

        void reconfirm (XMdnsEntry& entry, XMdnsTime now)
        {
            entry.reconfirming = true;
            entry.reconfirmQuestions = 0;
            entry.nextReconfirmQuestion = now + std::chrono::milliseconds (20 + (int) (random() % 101));
            entry.expires = std::min (entry.expires, now + C_reconfirmWait);
            entry.refreshes = 4;
            schedule (entry);
        }

        static void renew (XMdnsEntry& entry, std::uint32_t ttl, XMdnsTime now)
        {
            entry.ttl = ttl;
            entry.received = now;
            entry.expires = now + std::chrono::seconds (ttl);
            entry.refreshes = 0;
            entry.reconfirming = false;
            entry.nextReconfirmQuestion = XMdnsTime::max();
        }

        void expireSoon (XMdnsEntry& entry, XMdnsTime now)
        {
            entry.expires = std::min (entry.expires, now + C_goodbyeDelay);
            entry.refreshes = 4;
            schedule (entry);
        }

        // The next of the questions asked at 80, 85, 90 and 95 % of a record's
        // lifetime, with up to 2 % more so that many queriers do not ask at once.
        static XMdnsTime refreshTime (const XMdnsEntry& entry)
        {
            if (entry.refreshes >= 4)
                return entry.expires;

            const auto life = entry.expires - entry.received;
            return entry.received + life * (80 + 5 * entry.refreshes + entry.jitter) / 100;
        }

        // When a record is next looked at: its refresh, but no sooner than a
        // second after its name was last asked for, or its end.
        static XMdnsTime nextLook (const XMdnsKey& key, const XMdnsEntry& entry)
        {
            if (key.watchers.empty() || entry.refreshes >= 4)
                return entry.expires;

            return std::min (entry.expires, std::max (refreshTime (entry), key.lastQuestion + C_firstInterval));
        }

        // With the lock held: what has ended goes, and the questions now due
        // are written with their known answers. Only the entries and names
        // whose time came are looked at: a cache of a flood's records that
        // end at scattered times costs a review what ends, not what is held.
        std::vector<std::string> review (XMdnsTime now)
        {
            std::vector<XMdnsKey*> taken;
            std::vector<XMdnsEntry*> looked;

            const auto take = [&] (XMdnsKey& key)
            {
                if (! key.reviewed)
                {
                    key.reviewed = true;
                    taken.push_back (&key);
                }
            };

            while (XMdnsEntry* entry = dueEntries.XpopDue (now))
            {
                XMdnsKey& key = *entry->owner;
                take (key);

                if (entry->expires <= now)
                {
                    for (auto* op : key.watchers)
                        if (op->kind != XDnsSdQueuedKind::resolve)
                            tell (op, *entry, false);

                    forget (*entry);
                    continue;
                }

                key.refreshDue = key.refreshDue || (! key.watchers.empty() && entry->refreshes < 4 && refreshTime (*entry) <= now);

                if (entry->nextReconfirmQuestion <= now)
                {
                    key.reconfirmDue = true;
                    entry->nextReconfirmQuestion = ++entry->reconfirmQuestions < 2 ? now + C_firstInterval : XMdnsTime::max();
                }

                looked.push_back (entry);
            }

            while (XMdnsKey* key = dueKeys.XpopDue (now))
                take (*key);

            std::vector<std::pair<XMdnsQuestion, std::vector<XMdnsRecord>>> questions;

            for (XMdnsKey* key : taken)
                reviewKey (*key, now, questions);

            // After the questions: one asked moves its entries' refreshes on.
            for (XMdnsEntry* entry : looked)
                schedule (*entry);

            for (XMdnsKey* key : taken)
            {
                key->reviewed = false;

                // Nothing known and nobody asking: the key goes.
                if (key->entries.empty() && key->watchers.empty())
                {
                    dueKeys.Xremove (*key);
                    keys.erase (xMdnsKeyOf (key->name, key->type));
                }
                else if (key->asking)
                {
                    dueKeys.Xset (*key, key->nextQuestion);
                }
                else
                {
                    dueKeys.Xremove (*key);
                }
            }

            nextDue = std::min (dueEntries.XfirstDue (XMdnsTime::max()), dueKeys.XfirstDue (XMdnsTime::max()));

            // The questions with the fewest known answers go first, the
            // longest lists of them last: a responder too busy to read its
            // socket in time keeps the datagrams that came first, and a
            // question sent behind a hundred packets of known answers to
            // another would be dropped there with them each time it is
            // asked (a browse whose answer was lost would never end).
            std::stable_sort (questions.begin(), questions.end(),
                              [] (const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
            XMdnsQueryWriter writer (C_packetLimit);

            for (const auto& question : questions)
                writer.Xadd (question.first, question.second);

            return writer.Xfinish();
        }

        // With the lock held: whether a name whose time came, or one of whose
        // entries' time came, is asked for now; its flushes applied.
        void reviewKey (XMdnsKey& key, XMdnsTime now, std::vector<std::pair<XMdnsQuestion, std::vector<XMdnsRecord>>>& questions)
        {
            bool ask = key.asking && key.nextQuestion <= now;

            // A browse asked again while the responders are still sending
            // what it asked for would have each of them read every answer
            // known so far (a hundred packets for a site of thousands of
            // channels) before it sends the rest: the repeat waits until
            // the answers pause, but no longer than its interval once more.
            if (ask && key.type == XMdnsTypePTR && key.interval > C_firstInterval
                && now - key.lastNewAnswer < C_answersPause && now - key.lastQuestion < key.interval)
            {
                key.nextQuestion = std::min (key.lastNewAnswer + C_answersPause, key.lastQuestion + key.interval);
                key.waited = true;
                ask = false;
            }

            for (const auto& flush : key.flushes)
                for (auto& entry : key.entries)
                    if (entry.interfaceIndex == flush.first && flush.second - entry.received > C_goodbyeDelay)
                        expireSoon (entry, now);

            key.flushes.clear();

            // A name is asked for once a second at most: the records of a
            // browse came together and come due together, and one question
            // (without them among its known answers, as their lives are
            // more than half gone) asks for all of them.
            ask = ask || key.reconfirmDue || (key.refreshDue && now - key.lastQuestion >= C_firstInterval);
            key.refreshDue = false;
            key.reconfirmDue = false;

            // A record watched and gone is asked for again.
            if (! key.watchers.empty() && key.entries.empty() && ! key.asking)
            {
                startAsking (key, now);
                ask = false;
            }

            if (! ask)
                return;

            const auto sinceLast = now - key.lastQuestion;
            const auto seconds = std::chrono::duration<double> (now - knownAnswerBytesCounted).count();
            knownAnswerBytesCounted = now;
            knownAnswerBytesLeft = std::min (C_knownAnswerBytesAtOnce,
                                             knownAnswerBytesLeft + std::max (0.0, seconds) * C_knownAnswerBytesPerSecond);
            std::size_t cost = 0;
            questions.emplace_back (XMdnsQuestion { key.name, key.type, XMdnsClassIN },
                                    knownAnswers (key, now, (std::size_t) knownAnswerBytesLeft, cost));
            knownAnswerBytesLeft -= (double) cost;
            key.lastQuestion = now;

            // This question stands for every refresh due within a twentieth of its record's life.
            for (auto& entry : key.entries)
                while (! key.watchers.empty() && entry.refreshes < 4
                       && refreshTime (entry) <= now + (entry.expires - entry.received) / 20)
                    ++entry.refreshes;

            if (key.asking && key.nextQuestion <= now)
            {
                // After a repeat that waited, the next gap is still twice the one just kept.
                const auto gap = key.waited ? std::max<XMdnsClock::duration> (key.interval, sinceLast * 2) : key.interval;
                key.waited = false;
                key.nextQuestion = now + gap;
                key.interval = std::min<XMdnsClock::duration> (gap * 2, C_longestInterval);
            }
        }

        // Answers the responders need not repeat: those with more than half
        // their life left, each once however many interfaces it came by, and
        // none that is being reconfirmed (its holder must answer for it). A
        // list of tens of thousands, as a flood of made-up instances leaves,
        // would go out in megabytes with each question: at most
        // C_mostKnownAnswers go with one, costing at most
        // C_mostKnownAnswerBytes, and no sender's records take more than
        // C_mostKnownAnswersPerSender of them or more than
        // C_mostKnownAnswerBytesPerSender of the question, nor more than an
        // even share, by count and by cost, when their senders together have
        // more; nor more than room, what all questions' lists may still cost
        // (RFC 6762 7.1 lets a querier list fewer: the responders then
        // answer the rest again). cost: what the list costs. Ten hosts' flood of long made-up names took
        // the whole count sized for a site's 240 devices, 0.7 MB a question;
        // a hundred hosts, each within its own bounds, 3.3 MB, where a site
        // of 100 devices of 64 channels lists at most 659,200 bytes (6,400
        // channels of 103, names as long as Dante gives them).
        static std::vector<XMdnsRecord> knownAnswers (const XMdnsKey& key, XMdnsTime now, std::size_t room, std::size_t& cost)
        {
            std::unordered_set<std::string> listed;

            // A record reconfirmed on one interface is no known answer from any.
            for (const auto& entry : key.entries)
                if (entry.reconfirming)
                    listed.insert (entry.data);

            std::vector<const XMdnsEntry*> candidates;
            std::unordered_map<std::uint32_t, std::size_t> ofSender;
            std::unordered_map<std::uint32_t, std::size_t> costOfSender;

            // Each sender's first ones within what they may cost.
            for (const auto& entry : key.entries)
            {
                const auto left = std::chrono::duration_cast<std::chrono::seconds> (entry.expires - now).count();

                if (left <= 0 || (std::uint32_t) left <= entry.ttl / 2)
                    continue;

                auto& cost = costOfSender[entry.sender];
                const auto itsCost = xMdnsKnownAnswerCost (entry.data);

                if (cost + itsCost <= C_mostKnownAnswerBytesPerSender && listed.insert (entry.data).second)
                {
                    cost += itsCost;
                    candidates.push_back (&entry);
                    ++ofSender[entry.sender];
                }
            }

            const std::size_t share = xMdnsKnownAnswerShare (ofSender, C_mostKnownAnswers, C_mostKnownAnswersPerSender);

            // What each sender's first ones up to that share cost, and the
            // share of what all may cost that each of them gets.
            for (auto& count : ofSender)
                count.second = 0;

            for (auto& sender : costOfSender)
                sender.second = 0;

            for (const XMdnsEntry* entry : candidates)
                if (ofSender[entry->sender]++ < share)
                    costOfSender[entry->sender] += xMdnsKnownAnswerCost (entry->data);

            const std::size_t costShare = xMdnsKnownAnswerShare (costOfSender, std::min<std::size_t> (C_mostKnownAnswerBytes, room),
                                                                 C_mostKnownAnswerBytesPerSender);
            std::vector<XMdnsRecord> known;

            // Each sender's first ones, up to both shares.
            for (auto& count : ofSender)
                count.second = 0;

            for (auto& sender : costOfSender)
                sender.second = 0;

            cost = 0;

            for (const XMdnsEntry* entry : candidates)
            {
                auto& ofItsSender = costOfSender[entry->sender];
                const auto itsCost = xMdnsKnownAnswerCost (entry->data);

                if (ofSender[entry->sender]++ >= share || ofItsSender + itsCost > costShare)
                    continue;

                ofItsSender += itsCost;
                cost += itsCost;

                XMdnsRecord record;
                record.name = key.name;
                record.type = key.type;
                record.recordClass = XMdnsClassIN;
                record.ttl = (std::uint32_t) std::chrono::duration_cast<std::chrono::seconds> (entry->expires - now).count();
                record.data = entry->data;
                known.push_back (std::move (record));
            }

            return known;
        }
    };
}

std::unique_ptr<XDnsSdBackend> XDnsSdAdapterNewMulticastBackend()
{
    auto backend = std::make_unique<XDnsSdMulticastBackend>();

    if (! backend->Xstart())
        return nullptr;

    return backend;
}

XDnsSdBackend* XDnsSdAdapterMulticastBackend()
{
    static XDnsSdMulticastBackend backend;
    return backend.Xstart() ? &backend : nullptr;
}

XDnsSdBackend* XDnsSdAdapterPlatformBackend()
{
    // Where the mDNS port cannot be shared, the system's daemon serves instead.
    static XDnsSdBackend* const chosen = []
    {
        if (XDnsSdBackend* own = XDnsSdAdapterMulticastBackend())
            return own;

        XLogger::Xlog (XLOG_WARNING, "XDnsSdMulticastBackend: DNS-SD goes through the system's mDNS daemon instead");
        return XDnsSdAdapterAvahiBackend();
    }();

    return chosen;
}
