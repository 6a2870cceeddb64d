#include "XDevsimDanteFamily.h"

#include "XDevsimDanteRouting.h"

#include "XDevsimText.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>
#include <mutex>
#include <thread>
#include <sstream>
#include <unistd.h>

// Not in the anonymous namespace: the family's Impl, which has linkage, holds
// a list of them.
struct XDevsimDanteDevice
{
    int index = 0;                 // from 1
    std::string name;
    std::string host;              // "dante-NN.local"
    asio::ip::address_v4 address;
    std::string arcpVersion = "2.7.41";
    bool safe = false;
    bool upgrade = false;
    bool published = true;
    size_t publisher = 0;          // which daemon announces it
    AvahiEntryGroup* group = nullptr;
    bool inFlight = false;         // committed, not yet established, or to be tried again
    int failures = 0;              // publications refused in a row
};

namespace
{
    std::string xDevsimDanteNumber (int n)
    {
        char text[16];
        std::snprintf (text, sizeof (text), "%02d", n);
        return text;
    }

    /** The bus sockets of the daemons that publish the devices, from
        KAVREL_DEVSIM_AVAHI_BUSES (paths, comma-separated); empty: the system bus. */
    std::vector<std::string> xDevsimDanteBuses()
    {
        std::vector<std::string> buses;
        const char* text = std::getenv ("KAVREL_DEVSIM_AVAHI_BUSES");
        std::istringstream list (text != nullptr ? text : "");
        std::string path;

        while (std::getline (list, path, ','))
            if (! path.empty())
                buses.push_back (path);

        return buses;
    }
}


struct XDevsimDanteFamily::Impl
{
    explicit Impl (asio::io_context& l) : loop (l), routing (l, KAVREL_DEVSIM_DANTE_PROFILES) {}

    // One avahi client, connected to one daemon's bus, on a thread of its
    // own: a device's group is touched only with its publisher's poll locked.
    struct Publisher
    {
        Impl* impl = nullptr;
        size_t index = 0;
        AvahiThreadedPoll* poll = nullptr;
        AvahiClient* client = nullptr;
        bool running = false;
    };

    asio::io_context& loop;
    std::list<asio::steady_timer> timers;      // renames and publications tried again
    std::vector<XDevsimDanteDevice> devices;
    int channels = 8;
    int flood = 0;
    AvahiEntryGroup* floodGroup = nullptr;
    // Devices are spread over the publishers in blocks; the first also
    // publishes the flood.
    std::vector<std::unique_ptr<Publisher>> publishers;
    XDevsimDanteRouting routing;

    // Groups committed and not yet established (probed), and the answers
    // that wait for none to be left; under settling.
    std::mutex settling;
    int inFlight = 0;
    std::vector<XAnswer> waitingForSettled;

    static void clientChanged (AvahiClient* c, AvahiClientState state, void* context)
    {
        auto* publisher = static_cast<Publisher*> (context);
        Impl* self = publisher->impl;
        publisher->client = c;

        if (state == AVAHI_CLIENT_S_RUNNING && ! publisher->running)
        {
            publisher->running = true;

            for (auto& d : self->devices)
                if (d.publisher == publisher->index)
                    self->schedule (d);

            if (publisher->index == 0)
                self->publishFlood();
        }
        else if (state == AVAHI_CLIENT_FAILURE)
            std::cerr << "devsim dante: avahi: " << avahi_strerror (avahi_client_errno (c)) << "\n";
    }

    static void groupChanged (AvahiEntryGroup* group, AvahiEntryGroupState state, void* context)
    {
        auto* publisher = static_cast<Publisher*> (context);
        Impl* self = publisher->impl;

        if (state == AVAHI_ENTRY_GROUP_COLLISION || state == AVAHI_ENTRY_GROUP_FAILURE)
            std::cerr << "devsim dante: a publication failed (" << (int) state << ")\n";

        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED || state == AVAHI_ENTRY_GROUP_COLLISION
            || state == AVAHI_ENTRY_GROUP_FAILURE)
            for (auto& d : self->devices)
                if (d.publisher == publisher->index && d.group == group && d.inFlight)
                {
                    d.inFlight = false;
                    const std::lock_guard<std::mutex> lock (self->settling);
                    --self->inFlight;
                    self->answerSettled();
                }
    }

    // (Re)publishes a device and counts its group until it is established;
    // with its publisher's poll locked. A reset group in flight stays counted
    // until its new commit is established; one withdrawn (nothing committed)
    // is done.
    //
    // A daemon too busy to answer its bus in time refuses a publication (an
    // unexpected D-Bus error): the device would be missing from the link for
    // good, so it is tried again a second later, and stays unsettled until
    // it is established or has been refused C_mostRefusals times in a row.
    void schedule (XDevsimDanteDevice& d)
    {
        const bool published = publish (d);
        d.failures = published ? 0 : d.failures + 1;
        const bool again = ! published && d.published && d.failures < C_mostRefusals;
        const bool committed = published && d.published && d.group != nullptr;
        {
            const std::lock_guard<std::mutex> lock (settling);

            if ((committed || again) != d.inFlight)
            {
                d.inFlight = committed || again;
                inFlight += d.inFlight ? 1 : -1;
            }

            answerSettled();
        }

        if (again)
            publishLater (d.index);
        else if (! published)
            std::cerr << "devsim dante: " << d.name << " is not published: its daemon refused it " << d.failures
                      << " times\n";
    }

    static constexpr int C_mostRefusals = 30;

    // From any thread: the device is published anew a second from now, on
    // the loop's thread with its publisher's poll locked.
    void publishLater (int index)
    {
        asio::post (loop, [this, index] {
            timers.emplace_back (loop, std::chrono::seconds (1));
            auto timer = std::prev (timers.end());
            timer->async_wait ([this, index, timer] (asio::error_code error) {
                if (! error && ! publishers.empty())
                {
                    XDevsimDanteDevice& d = lockDevice (index);

                    // A refused commit may still have reached the daemon: its
                    // group then reports established (which ends the wait) and
                    // is reset by the client library a moment later, leaving
                    // the device off the link. Whatever the group said since,
                    // a device still owed a publication is published again.
                    if (d.published && d.failures > 0)
                        schedule (d);

                    unlockDevice (d);
                }

                timers.erase (timer);
            });
        });
    }

    // Under settling.
    void answerSettled()
    {
        if (inFlight == 0 && ! waitingForSettled.empty())
        {
            auto answers = std::move (waitingForSettled);
            waitingForSettled.clear();
            asio::post (loop, [answers] {
                for (const auto& answer : answers)
                    answer ("ok");
            });
        }
    }

    void lockAll()
    {
        for (auto& publisher : publishers)
            avahi_threaded_poll_lock (publisher->poll);
    }

    void unlockAll()
    {
        for (auto it = publishers.rbegin(); it != publishers.rend(); ++it)
            avahi_threaded_poll_unlock ((*it)->poll);
    }

    XDevsimDanteDevice& lockDevice (int index)
    {
        XDevsimDanteDevice& d = devices[(size_t) index - 1];
        avahi_threaded_poll_lock (publishers[d.publisher]->poll);
        return d;
    }

    void unlockDevice (const XDevsimDanteDevice& d) { avahi_threaded_poll_unlock (publishers[d.publisher]->poll); }

    std::vector<std::string> arcTxt (const XDevsimDanteDevice& d) const
    {
        return { "arcp_vers=" + d.arcpVersion, "arcp_min=2.7.0", "router_vers=4.1.0", "router_info=Kavrel Simulated" };
    }

    std::vector<std::string> cmcTxt (const XDevsimDanteDevice& d) const
    {
        char id[17];
        std::snprintf (id, sizeof (id), "001dc1fffe%06x", (unsigned) d.index);
        char count[16];
        std::snprintf (count, sizeof (count), "%x", (unsigned) channels);
        // Maker and model ids as the device's conmon identity carries them:
        // the maker's eight bytes in hex, the model id's eight characters.
        return { std::string ("id=") + id, "process=0", "cmcp_vers=1.0.0", "cmcp_min=1.0.0", "server_vers=4.1.0",
                 std::string ("channels=") + count, "mf=_4b415652454c0001", "model=" + routing.model (d.index).substr (0, 8) };
    }

    static AvahiStringList* list (const std::vector<std::string>& entries)
    {
        AvahiStringList* result = nullptr;

        // The daemon puts its list on the link last entry first: the device's order on the link.
        for (const auto& entry : entries)
            result = avahi_string_list_add (result, entry.c_str());

        return result;
    }

    int addService (AvahiEntryGroup* group, const std::string& instance, const char* type, const std::string& host,
                    std::uint16_t port, const std::vector<std::string>& txt)
    {
        AvahiStringList* strings = list (txt);
        const int result = avahi_entry_group_add_service_strlst (group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, (AvahiPublishFlags) 0,
                                                                 instance.c_str(), type, nullptr, host.c_str(), port, strings);
        avahi_string_list_free (strings);
        return result;
    }

    Publisher* runningPublisher (size_t index) const
    {
        if (index >= publishers.size() || publishers[index]->client == nullptr || ! publishers[index]->running)
            return nullptr;

        return publishers[index].get();
    }

    bool publish (XDevsimDanteDevice& d)
    {
        Publisher* publisher = runningPublisher (d.publisher);

        if (publisher == nullptr)
            return true;

        if (d.group == nullptr)
            d.group = avahi_entry_group_new (publisher->client, groupChanged, publisher);
        else
            avahi_entry_group_reset (d.group);

        if (d.group == nullptr)
            return false;

        if (! d.published)
            return true;

        AvahiAddress address {};
        address.proto = AVAHI_PROTO_INET;
        address.data.ipv4.address = htonl (d.address.to_uint());
        int result = avahi_entry_group_add_address (d.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AVAHI_PUBLISH_NO_REVERSE,
                                                    d.host.c_str(), &address);
        result = result < 0 ? result : addService (d.group, d.name, "_netaudio-arc._udp", d.host, 4440, arcTxt (d));
        result = result < 0 ? result : addService (d.group, d.name, "_netaudio-cmc._udp", d.host, 8800, cmcTxt (d));

        for (int c = 1; c <= channels && result >= 0; ++c)
            result = addService (d.group, xDevsimDanteNumber (c) + "@" + d.name, "_netaudio-chan._udp", d.host, 4455,
                                 { "id=" + std::to_string (c), "rate=48000", "enc=24 32", "default" });

        if (d.safe && result >= 0)
            result = addService (d.group, d.name, "_dante-safe._udp", d.host, 8700, { "safe=1", cmcTxt (d)[0], "process=0" });

        if (d.upgrade && result >= 0)
            result = addService (d.group, d.name, "_dante-upgr._udp", d.host, 8701, { "upgr=1", cmcTxt (d)[0], "process=0" });

        result = result < 0 ? result : avahi_entry_group_commit (d.group);

        if (result < 0)
            std::cerr << "devsim dante: cannot publish " << d.name << ": " << avahi_strerror (result) << "\n";

        return result >= 0;
    }

    bool publishFlood()
    {
        Publisher* publisher = runningPublisher (0);

        if (publisher == nullptr)
            return true;

        if (floodGroup == nullptr)
            floodGroup = avahi_entry_group_new (publisher->client, groupChanged, publisher);
        else
            avahi_entry_group_reset (floodGroup);

        int result = floodGroup != nullptr ? 0 : -1;

        for (int i = 0; i < flood && result >= 0; ++i)
        {
            char name[32];
            std::snprintf (name, sizeof (name), "flood-%05d", i);
            result = addService (floodGroup, name, "_netaudio-arc._udp", devices.empty() ? "" : devices[0].host, 4440,
                                 { "arcp_vers=2.7.41" });
        }

        if (flood > 0 && result >= 0)
            result = avahi_entry_group_commit (floodGroup);

        return result >= 0;
    }

    // Each daemon takes its devices' groups on a thread of its own: every
    // record added is a bus round trip to a daemon, so the daemons work side
    // by side. With no poll locked.
    void publishAll()
    {
        std::vector<std::thread> threads;

        for (auto& p : publishers)
        {
            Publisher* publisher = p.get();
            threads.emplace_back ([this, publisher] {
                avahi_threaded_poll_lock (publisher->poll);

                for (auto& d : devices)
                    if (d.publisher == publisher->index)
                        schedule (d);

                if (publisher->index == 0)
                    publishFlood();

                avahi_threaded_poll_unlock (publisher->poll);
            });
        }

        for (auto& thread : threads)
            thread.join();
    }

    XDevsimDanteDevice* device (const std::string& text)
    {
        long long index = 0;

        if (! XDevsimText::number (text, index) || index < 1 || index > (long long) devices.size())
            return nullptr;

        return &devices[(size_t) index - 1];
    }

    std::string command (const std::vector<std::string>& words)
    {
        if (words.empty())
            return "error no command";

        const std::string& verb = words[0];
        long long n = 0;

        if (verb == "list")
        {
            std::string line = "ok";

            for (auto& d : devices)
                line += " " + d.name;

            return line;
        }

        if (verb == "settled" && words.size() == 1)
            return {};

        if (verb == "flood" && words.size() == 2 && XDevsimText::number (words[1], n) && n >= 0 && n <= 100000)
        {
            flood = (int) n;
            return publishFlood() ? "ok" : "error publishing";
        }

        const std::string routed = routing.control (words);

        if (! routed.empty())
            return routed;

        XDevsimDanteDevice* d = words.size() == 3 ? device (words[1]) : nullptr;

        if (words.size() == 2 && (verb == "goodbye" || verb == "hello"))
            d = device (words[1]);

        if (d == nullptr)
            return "error bad command";

        if (verb == "rename")
        {
            // As a device does: a goodbye under the old name first; the new
            // name is announced once the goodbye has reached the browsers.
            d->published = false;
            schedule (*d);
            const std::string newName = words[2];
            const int index = d->index;
            routing.setName (index, newName);
            timers.emplace_back (loop, std::chrono::milliseconds (2000));
            auto timer = std::prev (timers.end());
            timer->async_wait ([this, newName, index, timer] (asio::error_code error) {
                if (! error && ! publishers.empty())
                {
                    XDevsimDanteDevice& renamed = lockDevice (index);
                    renamed.name = newName;
                    renamed.published = true;
                    schedule (renamed);
                    unlockDevice (renamed);
                }

                timers.erase (timer);
            });
            return "ok";
        }
        else if (verb == "name" && XDevsimText::number (words[2], n) && n >= 1 && n <= 63)
        {
            d->name = "dev" + xDevsimDanteNumber (d->index);
            d->name.resize ((size_t) n, 'x');
            routing.setName (d->index, d->name);
        }
        else if (verb == "goodbye")
            d->published = false;
        else if (verb == "hello")
            d->published = true;
        else if (verb == "txt")
        {
            d->arcpVersion = words[2];
            routing.setArcpVersion (d->index, d->arcpVersion);

            if (runningPublisher (d->publisher) != nullptr && d->group != nullptr && d->published)
            {
                AvahiStringList* strings = list (arcTxt (*d));
                const int result = avahi_entry_group_update_service_txt_strlst (d->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                                                (AvahiPublishFlags) 0, d->name.c_str(),
                                                                                "_netaudio-arc._udp", nullptr, strings);
                avahi_string_list_free (strings);
                return result >= 0 ? "ok" : std::string ("error ") + avahi_strerror (result);
            }

            return "ok";
        }
        else if (verb == "mode" && (words[2] == "safe" || words[2] == "upgrade"))
            (words[2] == "safe" ? d->safe : d->upgrade) = true;
        else
            return "error bad command";

        schedule (*d);
        return "ok";
    }
};

XDevsimDanteFamily::XDevsimDanteFamily (asio::io_context& loop) : impl (std::make_unique<Impl> (loop)) {}

XDevsimDanteFamily::~XDevsimDanteFamily()
{
    stop();
}

bool XDevsimDanteFamily::start (const std::vector<asio::ip::address_v4>& addresses)
{
    int index = 0;

    for (const auto& address : addresses)
    {
        XDevsimDanteDevice d;
        d.index = ++index;
        d.name = "dante-" + xDevsimDanteNumber (index);
        d.host = d.name + ".local";
        d.address = address;
        impl->devices.push_back (d);
    }

    std::vector<std::string> names;

    for (const auto& d : impl->devices)
        names.push_back (d.name);

    // A rename asked for over ARCP takes the same way as one from the control channel.
    const bool routed = impl->routing.start (addresses, names, impl->channels, "2.7.41",
        [this] (int index, const std::string& name) {
            if (impl->publishers.empty())
                return;

            impl->lockAll();
            impl->command ({ "rename", std::to_string (index), name });
            impl->unlockAll();
        },
        [this] (int index) { return index >= 1 && index <= (int) impl->devices.size() ? impl->devices[(size_t) index - 1].name : std::string(); });

    if (! routed)
        return false;

    const std::vector<std::string> buses = xDevsimDanteBuses();
    const size_t count = std::max<size_t> (1, buses.size());

    for (auto& d : impl->devices)
        d.publisher = (size_t) (d.index - 1) * count / impl->devices.size();

    // libdbus reads the system bus's address once per process, so each
    // daemon's bus is reached through one symbolic link, pointed at it just
    // before its client connects.
    std::string folder, link;

    if (! buses.empty())
    {
        char pattern[] = "/tmp/devsim-buses-XXXXXX";

        if (mkdtemp (pattern) == nullptr)
        {
            std::cerr << "devsim dante: no folder for the bus link\n";
            stop();
            return false;
        }

        folder = pattern;
        link = folder + "/bus";
        setenv ("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + link).c_str(), 1);
    }

    bool connected = true;

    for (size_t i = 0; i < count && connected; ++i)
    {
        impl->publishers.push_back (std::make_unique<Impl::Publisher>());
        Impl::Publisher& publisher = *impl->publishers.back();
        publisher.impl = impl.get();
        publisher.index = i;
        publisher.poll = avahi_threaded_poll_new();

        if (publisher.poll == nullptr)
        {
            std::cerr << "devsim dante: no avahi poll\n";
            connected = false;
            break;
        }

        if (! link.empty())
        {
            unlink (link.c_str());

            if (symlink (buses[i].c_str(), link.c_str()) != 0)
            {
                std::cerr << "devsim dante: cannot link to the bus " << buses[i] << "\n";
                connected = false;
                break;
            }
        }

        int error = 0;
        avahi_threaded_poll_lock (publisher.poll);
        publisher.client = avahi_client_new (avahi_threaded_poll_get (publisher.poll), (AvahiClientFlags) 0,
                                             Impl::clientChanged, &publisher, &error);
        avahi_threaded_poll_unlock (publisher.poll);

        if (publisher.client == nullptr)
        {
            std::cerr << "devsim dante: the avahi daemon does not answer"
                      << (buses.empty() ? std::string() : " on " + buses[i]) << ": " << avahi_strerror (error) << "\n";
            connected = false;
        }
    }

    if (! folder.empty())
    {
        unlink (link.c_str());
        rmdir (folder.c_str());
    }

    for (auto& publisher : impl->publishers)
        connected = connected && avahi_threaded_poll_start (publisher->poll) == 0;

    if (! connected)
        stop();

    return connected;
}

void XDevsimDanteFamily::control (const std::vector<std::string>& words, XAnswer answer)
{
    if (impl->publishers.empty())
    {
        answer ("error not started");
        return;
    }

    long long n = 0;
    std::string line;

    // Answered once every device is published anew.
    if (words.size() == 2 && words[0] == "channels" && XDevsimText::number (words[1], n) && n >= 1 && n <= 512)
    {
        impl->lockAll();
        impl->channels = (int) n;
        impl->routing.setChannels (impl->channels);
        impl->unlockAll();
        impl->publishAll();
    }
    else
    {
        impl->lockAll();
        line = impl->command (words);
        impl->unlockAll();
    }

    // An empty line: the answer waits until every queued publication is established.
    if (line.empty())
    {
        const std::lock_guard<std::mutex> lock (impl->settling);

        if (impl->inFlight == 0)
            line = "ok";
        else
            impl->waitingForSettled.push_back (answer);
    }

    if (! line.empty())
        answer (line);
}

void XDevsimDanteFamily::stop()
{
    for (auto& timer : impl->timers)
        timer.cancel();

    impl->routing.stop();

    for (auto& publisher : impl->publishers)
        if (publisher->poll != nullptr)
            avahi_threaded_poll_stop (publisher->poll);

    // Freeing a client frees its entry groups, one call to its daemon each:
    // the daemons say goodbye for them side by side.
    std::vector<std::thread> threads;

    for (auto& p : impl->publishers)
    {
        Impl::Publisher* publisher = p.get();
        threads.emplace_back ([publisher] {
            if (publisher->client != nullptr)
                avahi_client_free (publisher->client);

            if (publisher->poll != nullptr)
                avahi_threaded_poll_free (publisher->poll);
        });
    }

    for (auto& thread : threads)
        thread.join();

    impl->publishers.clear();

    for (auto& d : impl->devices)
        d.group = nullptr;

    impl->floodGroup = nullptr;
}
