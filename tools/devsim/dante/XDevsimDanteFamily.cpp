#include "XDevsimDanteFamily.h"

#include "XDevsimDanteRouting.h"

#include "XDevsimText.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <cstdio>
#include <iostream>
#include <list>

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
    AvahiEntryGroup* group = nullptr;
    bool inFlight = false;         // committed, not yet established
};

namespace
{
    std::string xDevsimDanteNumber (int n)
    {
        char text[16];
        std::snprintf (text, sizeof (text), "%02d", n);
        return text;
    }
}

struct XDevsimDanteFamily::Impl
{
    explicit Impl (asio::io_context& l) : loop (l), routing (l, KAVREL_DEVSIM_DANTE_PROFILES) {}

    asio::io_context& loop;
    std::list<asio::steady_timer> renames;
    std::vector<XDevsimDanteDevice> devices;
    int channels = 8;
    int flood = 0;
    AvahiEntryGroup* floodGroup = nullptr;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    bool running = false;
    XDevsimDanteRouting routing;

    // Groups committed and not yet established (probed), and the answers
    // that wait for none to be left.
    int inFlight = 0;
    std::vector<XAnswer> waitingForSettled;

    static void clientChanged (AvahiClient* c, AvahiClientState state, void* context)
    {
        auto* self = static_cast<Impl*> (context);
        self->client = c;

        if (state == AVAHI_CLIENT_S_RUNNING && ! self->running)
        {
            self->running = true;
            self->publishAll();
        }
        else if (state == AVAHI_CLIENT_FAILURE)
            std::cerr << "devsim dante: avahi: " << avahi_strerror (avahi_client_errno (c)) << "\n";
    }

    static void groupChanged (AvahiEntryGroup* group, AvahiEntryGroupState state, void* context)
    {
        auto* self = static_cast<Impl*> (context);

        if (state == AVAHI_ENTRY_GROUP_COLLISION || state == AVAHI_ENTRY_GROUP_FAILURE)
            std::cerr << "devsim dante: a publication failed (" << (int) state << ")\n";

        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED || state == AVAHI_ENTRY_GROUP_COLLISION
            || state == AVAHI_ENTRY_GROUP_FAILURE)
            for (auto& d : self->devices)
                if (d.group == group && d.inFlight)
                {
                    d.inFlight = false;
                    --self->inFlight;
                    self->answerSettled();
                }
    }

    // (Re)publishes a device and counts its group until it is established;
    // with the poll locked. A reset group in flight stays counted until its
    // new commit is established; one withdrawn (nothing committed) is done.
    void schedule (XDevsimDanteDevice& d)
    {
        const bool committed = publish (d) && d.published && d.group != nullptr;

        if (committed != d.inFlight)
        {
            d.inFlight = committed;
            inFlight += committed ? 1 : -1;
        }

        answerSettled();
    }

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

    bool settled() const { return inFlight == 0; }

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
        return { std::string ("id=") + id, "process=0", "cmcp_vers=1.0.0", "cmcp_min=1.0.0", "server_vers=4.1.0",
                 std::string ("channels=") + count };
    }

    static AvahiStringList* list (const std::vector<std::string>& entries)
    {
        AvahiStringList* result = nullptr;

        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            result = avahi_string_list_add (result, it->c_str());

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

    bool publish (XDevsimDanteDevice& d)
    {
        if (client == nullptr || ! running)
            return true;

        if (d.group == nullptr)
            d.group = avahi_entry_group_new (client, groupChanged, this);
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
        if (client == nullptr || ! running)
            return true;

        if (floodGroup == nullptr)
            floodGroup = avahi_entry_group_new (client, groupChanged, this);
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

    void publishAll()
    {
        for (auto& d : devices)
            schedule (d);

        publishFlood();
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

        // Answered once every device is published anew (control() waits).
        if (verb == "channels" && words.size() == 2 && XDevsimText::number (words[1], n) && n >= 1 && n <= 512)
        {
            channels = (int) n;
            routing.setChannels (channels);
            publishAll();
            return {};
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
            renames.emplace_back (loop, std::chrono::milliseconds (2000));
            auto timer = std::prev (renames.end());
            timer->async_wait ([this, newName, index, timer] (asio::error_code error) {
                if (! error && poll != nullptr)
                {
                    avahi_threaded_poll_lock (poll);
                    devices[(size_t) index - 1].name = newName;
                    devices[(size_t) index - 1].published = true;
                    schedule (devices[(size_t) index - 1]);
                    avahi_threaded_poll_unlock (poll);
                }

                renames.erase (timer);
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

            if (client != nullptr && running && d->group != nullptr && d->published)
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
            if (impl->poll == nullptr)
                return;

            avahi_threaded_poll_lock (impl->poll);
            impl->command ({ "rename", std::to_string (index), name });
            avahi_threaded_poll_unlock (impl->poll);
        },
        [this] (int index) { return index >= 1 && index <= (int) impl->devices.size() ? impl->devices[(size_t) index - 1].name : std::string(); });

    if (! routed)
        return false;

    impl->poll = avahi_threaded_poll_new();

    if (impl->poll == nullptr)
    {
        std::cerr << "devsim dante: no avahi poll\n";
        return false;
    }

    int error = 0;
    avahi_threaded_poll_lock (impl->poll);
    impl->client = avahi_client_new (avahi_threaded_poll_get (impl->poll), (AvahiClientFlags) 0, Impl::clientChanged,
                                     impl.get(), &error);
    avahi_threaded_poll_unlock (impl->poll);

    if (impl->client == nullptr)
    {
        std::cerr << "devsim dante: the avahi daemon does not answer: " << avahi_strerror (error) << "\n";
        avahi_threaded_poll_free (impl->poll);
        impl->poll = nullptr;
        return false;
    }

    return avahi_threaded_poll_start (impl->poll) == 0;
}

void XDevsimDanteFamily::control (const std::vector<std::string>& words, XAnswer answer)
{
    if (impl->poll == nullptr)
    {
        answer ("error not started");
        return;
    }

    avahi_threaded_poll_lock (impl->poll);
    std::string line = impl->command (words);

    // An empty line: the answer waits until every queued publication is established.
    if (line.empty())
    {
        if (impl->settled())
            line = "ok";
        else
            impl->waitingForSettled.push_back (answer);
    }

    avahi_threaded_poll_unlock (impl->poll);

    if (! line.empty())
        answer (line);
}

void XDevsimDanteFamily::stop()
{
    for (auto& timer : impl->renames)
        timer.cancel();

    impl->routing.stop();

    if (impl->poll == nullptr)
        return;

    avahi_threaded_poll_stop (impl->poll);

    // Freeing the client frees its entry groups: the daemon says goodbye for them.
    if (impl->client != nullptr)
        avahi_client_free (impl->client);

    avahi_threaded_poll_free (impl->poll);
    impl->poll = nullptr;
    impl->client = nullptr;

    for (auto& d : impl->devices)
        d.group = nullptr;

    impl->floodGroup = nullptr;
}
