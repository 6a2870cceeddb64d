#include "XDevsimOstrevinFamily.h"
#include "../XDevsimText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <ctime>
#include <iostream>
#include <sstream>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using asio::ip::tcp;
using asio::ip::udp;
using Bytes = XDevsimOstrevinFamily::Bytes;

namespace
{
    //==============================================================================
    // The frame: 0x04, L (16 bits; 0xFFFF and L32 at 21 for an extended frame),
    // checksum over 1..L without itself, marker, source and destination MAC,
    // payload type, result, payload, 0x05 at L + 1. Big-endian throughout.

    void put16 (Bytes& b, std::size_t at, std::uint32_t v)  { b[at] = (std::uint8_t) (v >> 8); b[at + 1] = (std::uint8_t) v; }
    void put32 (Bytes& b, std::size_t at, std::uint32_t v)  { put16 (b, at, v >> 16); put16 (b, at + 2, v & 0xFFFF); }
    std::uint32_t get16 (const Bytes& b, std::size_t at)    { return (std::uint32_t) (b[at] << 8) | b[at + 1]; }
    std::uint32_t get32 (const Bytes& b, std::size_t at)    { return (get16 (b, at) << 16) | get16 (b, at + 2); }

    std::uint8_t checksum (const Bytes& f, std::uint32_t last)
    {
        std::uint8_t sum = 0;

        for (std::uint32_t i = 1; i <= last && i < f.size(); ++i)
            sum = (std::uint8_t) (sum + f[i]);

        return (std::uint8_t) (sum - f[3]);
    }

    Bytes frame (std::uint8_t type, const std::uint8_t* source, const Bytes& payload, std::uint8_t result, std::uint8_t marker)
    {
        const auto length = (std::uint32_t) (18 + payload.size());
        Bytes f (length + 2, 0);
        f[0] = 0x04;
        put16 (f, 1, length);
        f[4] = marker;
        std::copy (source, source + 6, f.begin() + 5);
        f[17] = type;
        f[18] = result;
        std::copy (payload.begin(), payload.end(), f.begin() + 19);
        f[length + 1] = 0x05;
        f[3] = checksum (f, length);
        return f;
    }

    Bytes cpu (std::uint16_t command, std::uint16_t parameter, std::uint16_t sequence, const Bytes& body = {})
    {
        Bytes p (6 + body.size(), 0);
        put16 (p, 0, command);
        put16 (p, 2, parameter);
        put16 (p, 4, sequence);
        std::copy (body.begin(), body.end(), p.begin() + 6);
        return p;
    }

    void devsimOstrevinFamilyText (Bytes& b, std::size_t at, std::size_t width, const std::string& t)
    {
        for (std::size_t i = 0; i < width && i < t.size(); ++i)
            b[at + i] = (std::uint8_t) t[i];
    }

    /** L of a whole frame held in bytes (L32 for an extended one); 0 while
        incomplete, -1 for bytes that start no frame. */
    long long frameLength (const Bytes& bytes)
    {
        if (bytes.empty())
            return 0;

        if (bytes[0] != 0x04)
            return -1;

        if (bytes.size() < 3)
            return 0;

        std::uint32_t length = get16 (bytes, 1);

        if (length == 0xFFFF)
        {
            if (bytes.size() < 25)
                return 0;

            length = get32 (bytes, 21);
        }

        if (length < 18 || length > 16u * 1024u * 1024u)
            return -1;

        if (bytes.size() < (std::size_t) length + 2)
            return 0;

        return bytes[length + 1] == 0x05 ? (long long) length : -1;
    }

    /** The load side of a transfer: its kind and step, or false. The
        firmware load ends with 37, the command that also ends its read. */
    bool receiveStep (std::uint16_t command, bool firmwareLoading, int& kind, int& action)
    {
        static const std::uint16_t rows[7][3] = { { 20, 22, 24 }, { 28, 30, 32 }, { 34, 36, 38 },
                                                  { 44, 46, 48 }, { 61, 63, 65 }, { 57, 51, 59 }, { 81, 83, 85 } };

        if (command == 37 && firmwareLoading)
        {
            kind = 2;
            action = 2;
            return true;
        }

        for (int k = 0; k < 7; ++k)
            for (int a = 0; a < 3; ++a)
                if (rows[k][a] == command)
                {
                    kind = k;
                    action = a;
                    return true;
                }

        return false;
    }

    constexpr int xDevsimOstrevinKinds = 7;
    const char* kindNames[xDevsimOstrevinKinds] = { "netlist", "schematic", "firmware", "preset", "file", "minipanel", "thirdparty" };

    constexpr std::size_t xDevsimOstrevinPresetSize = 20992;
    // A preset's values: 0x00 at 512 + i when it sets value i, the value at
    // 4608 + 4 i (4094 values).
    constexpr std::size_t xDevsimOstrevinValueMarks = 512, xDevsimOstrevinValues = 4608, xDevsimOstrevinValueCount = 4094;
    constexpr int xDevsimOstrevinCurrentValues = 70;

    // A netlist's parameter records, in columns behind its 4096-byte core with
    // one entry per parameter index: module number (16 bits, 0xFFFF: no
    // parameter), channel, aux and parameter number (16 bits, the number in the
    // low byte), module type (8 bits) and value (32 bits).
    constexpr std::size_t xDevsimOstrevinModules = 4096, xDevsimOstrevinChannels = 4096 + 0x2000,
                          xDevsimOstrevinAuxes = 4096 + 0x4000, xDevsimOstrevinParameters = 4096 + 0x6000,
                          xDevsimOstrevinTypes = 4096 + 0x8000, xDevsimOstrevinDefaults = 4096 + 0x9000;

    /** Whether the netlist, as the application loaded it, holds a parameter
        at index i: records past its end hold none. */
    bool devsimOstrevinHasParameter (const Bytes& netlist, std::size_t i)
    {
        return xDevsimOstrevinDefaults + 4 * i + 4 <= netlist.size() && get16 (netlist, xDevsimOstrevinModules + 2 * i) != 0xFFFF;
    }

    /** The index of the netlist's parameter at a parameter frame's 14-byte
        address (module number, type, channel, aux and parameter number; the
        module definition name is the module's and not compared), or -1. */
    int devsimOstrevinParameterIndex (const Bytes& netlist, const Bytes& address)
    {
        const auto module = get16 (address, 9) & 0x7FFFu;

        for (std::size_t i = 0; i < xDevsimOstrevinValueCount; ++i)
            if (devsimOstrevinHasParameter (netlist, i) && get16 (netlist, xDevsimOstrevinModules + 2 * i) == module
                && netlist[xDevsimOstrevinTypes + i] == address[8] && netlist[xDevsimOstrevinChannels + 2 * i + 1] == address[11]
                && netlist[xDevsimOstrevinAuxes + 2 * i + 1] == address[12] && netlist[xDevsimOstrevinParameters + 2 * i + 1] == address[13])
                return (int) i;

        return -1;
    }

    /** The current values of a netlist that starts running: the value each
        parameter record carries, set, and the indexes without a parameter
        unset. */
    Bytes devsimOstrevinNetlistValues (const Bytes& netlist)
    {
        // Present, with the head of the values a device runs before any netlist.
        Bytes current (xDevsimOstrevinPresetSize, 0xFF);
        std::fill (current.begin(), current.begin() + (std::ptrdiff_t) xDevsimOstrevinValueMarks, 0);

        for (std::size_t i = 0; i < xDevsimOstrevinValueCount; ++i)
        {
            if (devsimOstrevinHasParameter (netlist, i))
            {
                const auto value = xDevsimOstrevinDefaults + 4 * i;
                current[xDevsimOstrevinValueMarks + i] = 0x00;
                std::copy (netlist.begin() + (std::ptrdiff_t) value, netlist.begin() + (std::ptrdiff_t) value + 4,
                           current.begin() + (std::ptrdiff_t) (xDevsimOstrevinValues + 4 * i));
            }
        }

        return current;
    }

    /** The image an image read answers from, with its data bytes per reply;
        false for other commands. */
    bool devsimOstrevinReadSource (std::uint16_t command, std::uint16_t parameter, std::string& image, std::size_t& capacity)
    {
        switch (command)
        {
            case 21: image = "netlist";      capacity = 1024; return true;
            case 52: image = "minipanel";    capacity = 1024; return true;
            case 29: image = "schematic";    capacity = 512;  return true;
            case 84: image = "thirdparty";   capacity = 512;  return true;
            case 35: image = "firmware";     capacity = 0;    return true;   // the segment of its load
            case 45: image = XDevsimOstrevinState::presetName (parameter); capacity = 512; return true;
            default: return false;
        }
    }

    /** A fixed-width text field: up to its first zero byte, control
        characters made '_'. */
    std::string devsimOstrevinFamilyField (const Bytes& frame, std::size_t at, std::size_t width)
    {
        std::string text;

        for (std::size_t i = at; i < at + width && i < frame.size() && frame[i] != 0; ++i)
            text += frame[i] < 0x20 || frame[i] == 0x7F ? '_' : (char) frame[i];

        return text;
    }

    std::string devsimOstrevinFamilyAddress (const Bytes& frame, std::size_t at)
    {
        std::string text;

        for (int i = 0; i < 4; ++i)
            text += (i > 0 ? "." : "") + std::to_string (at + (std::size_t) i < frame.size() ? frame[at + (std::size_t) i] : 0);

        return text;
    }

    /** The device clock's text, "YYYY-MM-DD HH:MM:SS" in local time. */
    std::string devsimOstrevinFamilyClock (long long offsetSeconds)
    {
        const auto t = (std::time_t) (std::time (nullptr) + offsetSeconds);
        std::tm local {};
        localtime_r (&t, &local);
        char text[32];
        std::strftime (text, sizeof (text), "%Y-%m-%d %H:%M:%S", &local);
        return text;
    }

    /** Seconds from now to the local time text; false when it is none. */
    bool devsimOstrevinFamilyClockOffset (const std::string& text, long long& offset)
    {
        std::tm local {};
        local.tm_isdst = -1;

        if (std::sscanf (text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday,
                         &local.tm_hour, &local.tm_min, &local.tm_sec) != 6)
            return false;

        local.tm_year -= 1900;
        local.tm_mon -= 1;
        const auto t = std::mktime (&local);

        if (t == (std::time_t) -1)
            return false;

        offset = (long long) t - (long long) std::time (nullptr);
        return true;
    }
}

//==============================================================================
struct XDevsimOstrevinFamily::XDevice
{
    XDevice (int i, std::uint32_t a) : index (i), address (a)
    {
        const std::uint8_t m[6] = { 0x02, 0x4F, 0x53, 0x00, 0x00, (std::uint8_t) i };
        std::copy (m, m + 6, mac);
        state.name = defaultName();
        const auto* standard = XDevsimModels::defaultOf ("ostrevin");
        takeModel (standard != nullptr ? standard->model : std::string ("OSTREVIN-0808"));
    }

    struct XSlot
    {
        bool receiving = false;
        std::uint16_t expected = 0;
        std::string target, path, hash;     // the image it fills; a file's path and MD5
        Bytes data;
    };

    std::string defaultName() const  { return startName.empty() ? "Simulated " + std::to_string (index) : startName; }

    const int index;
    std::string startName;              // the name the rig gave it; empty: numbered within the family
    const std::uint32_t address;
    std::uint8_t mac[6] {};
    XDevsimOstrevinState state;
    int busy = 0, badChecksum = 0, shortReplies = 0, wrongSequenceAt = -1, closeAt = 0;
    int delayMs = 0, drop = 0;
    long long reportedSize = -1, clockSkew = 0;
    std::string flip;                   // the image whose reads come back with the last byte flipped
    std::chrono::steady_clock::time_point absentUntil;     // off the network until then: no heartbeat, no answer
    bool absent() const  { return std::chrono::steady_clock::now() < absentUntil; }

    std::string model;                  // the model its information reports
    std::string firmware;
    int bootID = 0;

    /** Reports that model from then on, with its boot id and firmware (the
        family default's for a model not in the table). */
    void takeModel (const std::string& name)
    {
        const auto* row = XDevsimModels::modelOrDefault ("ostrevin", name);
        model = row != nullptr && row->alias == name ? row->model : name;
        bootID = row != nullptr && row->bootID >= 0 ? row->bootID : 0;
        firmware = row != nullptr ? row->firmware : std::string();
    }

    bool emptyDesign = false;
    bool heartBeat = true;
    bool keepsFiles = true;             // off: a site manager's file loads are acknowledged and kept nowhere
    std::uint16_t status = 0;
    std::map<std::uint16_t, int> requests;

    /** Where each command's latest requests over TCP came, in the device's
        own order, so that the control channel can tell what followed what.
        Datagrams are left out: the application sends a reset on TCP and
        again by datagram on every interface, and that is one reset. */
    std::uint64_t arrivals = 0;
    std::map<std::uint16_t, std::deque<std::uint64_t>> arrivedAt;

    void receivedOnTCP (std::uint16_t command)
    {
        ++requests[command];
        auto& places = arrivedAt[command];
        places.push_back (++arrivals);

        // A command polled all day keeps only its recent places.
        if (places.size() > 64)
            places.pop_front();
    }

    /** How many requests of then came after the last one of first; -1 when
        first never came. */
    int countAfter (std::uint16_t first, std::uint16_t then) const
    {
        const auto before = arrivedAt.find (first);

        if (before == arrivedAt.end() || before->second.empty())
            return -1;

        const auto after = arrivedAt.find (then);

        if (after == arrivedAt.end())
            return 0;

        return (int) std::count_if (after->second.begin(), after->second.end(),
                                    [last = before->second.back()] (std::uint64_t place) { return place > last; });
    }
    XSlot slots[xDevsimOstrevinKinds];
    std::string lastLoaded[xDevsimOstrevinKinds];   // the image each kind's last load filled
    std::size_t firmwareSegment = 512;
    Bytes lastDSP;      // the payload of the last parameter frame (type 0) received
    std::map<Bytes, std::uint32_t> values;     // by address (write bit clear): the addresses no netlist parameter has

    /** The 0x800E payload: header and the 1024-byte body. */
    Bytes deviceInformation() const
    {
        Bytes body (1024, 0);
        body[0] = 3;
        body[1] = 1;
        devsimOstrevinFamilyText (body, 2, 32, model);
        devsimOstrevinFamilyText (body, 34, 16, firmware);
        devsimOstrevinFamilyText (body, 50, 8, state.password);
        std::copy (mac, mac + 6, body.begin() + 114);
        put32 (body, 120, address);
        put32 (body, 124, (address & 0xFFFFFF00u) | 1u);
        put32 (body, 128, 0xFFFFFF00u);
        devsimOstrevinFamilyText (body, 132, 32, state.name);
        body[165] = 2;
        put16 (body, 167, (std::uint32_t) bootID);
        body[200] = 255;
        return cpu (0x800E, 0, 0, body);
    }

    /** An image as the device holds it: the current values read as all
        zero and set until a netlist runs or a preset is recalled. */
    const Bytes* image (const std::string& name) const
    {
        static const Bytes currentValues = []
        {
            Bytes b (xDevsimOstrevinPresetSize, 0);
            return b;
        }();

        const auto found = state.images.find (name);

        if (found != state.images.end())
            return &found->second;

        return name == XDevsimOstrevinState::presetName (xDevsimOstrevinCurrentValues) ? &currentValues : nullptr;
    }

    /** The current values, to be changed in place and then saved with
        saveCurrentValues(); as image() reads them until a netlist runs or a
        preset is recalled. */
    Bytes& currentValues()
    {
        auto& current = state.images[XDevsimOstrevinState::presetName (xDevsimOstrevinCurrentValues)];
        current.resize (xDevsimOstrevinPresetSize, 0);
        return current;
    }

    void saveCurrentValues() const  { xsave (XDevsimOstrevinState::presetName (xDevsimOstrevinCurrentValues)); }

    /** The index among the current values of the parameter at a parameter
        frame's address (write bit clear), a parameter of the netlist the
        device holds; -1 for another address. */
    int currentValueIndex (const Bytes& parameterAddress) const
    {
        const auto* netlist = image ("netlist");
        return netlist != nullptr ? devsimOstrevinParameterIndex (*netlist, parameterAddress) : -1;
    }

    /** A parameter write. A parameter of the netlist lives in the current
        values, so that a later read of every value (preset 70) sees the write
        as a read of that one does; another address keeps its value apart. */
    void setValue (const Bytes& parameterAddress, std::uint32_t value)
    {
        const auto slot = currentValueIndex (parameterAddress);

        if (slot < 0)
        {
            values[parameterAddress] = value;
            return;
        }

        auto& current = currentValues();
        current[xDevsimOstrevinValueMarks + (std::size_t) slot] = 0x00;
        put32 (current, xDevsimOstrevinValues + 4 * (std::size_t) slot, value);
        saveCurrentValues();
    }

    /** The value a parameter read answers: what the device runs there, or 0
        at an address never written. */
    std::uint32_t valueAt (const Bytes& parameterAddress) const
    {
        const auto slot = currentValueIndex (parameterAddress);

        if (slot < 0)
        {
            const auto found = values.find (parameterAddress);
            return found != values.end() ? found->second : 0;
        }

        const auto& current = *image (XDevsimOstrevinState::presetName (xDevsimOstrevinCurrentValues));
        const auto at = xDevsimOstrevinValues + 4 * (std::size_t) slot;
        return at + 4 <= current.size() ? get32 (current, at) : 0;
    }

    void store (const std::string& name, Bytes bytes)
    {
        state.images[name] = std::move (bytes);
        xsave (name);
    }

    void xsave (const std::string& item) const
    {
        if (! state.save (item))
            std::cerr << "devsim: ostrevin device " << index << " cannot write " << item << " to " << state.directory << std::endl;
    }
};

//==============================================================================
class XDevsimOstrevinFamily::XSession : public std::enable_shared_from_this<XSession>
{
public:
    XSession (XDevsimOstrevinFamily& f, tcp::socket s, int device)
        : family (f), socket (std::move (s)), deviceIndex (device) {}

    void start()  { xread(); }

    int device() const noexcept  { return deviceIndex; }

    void close()
    {
        asio::error_code ignored;
        socket.close (ignored);
    }

private:
    void xread()
    {
        auto self = shared_from_this();

        socket.async_read_some (asio::buffer (chunk), [this, self] (asio::error_code error, std::size_t n)
        {
            if (error)
            {
                family.sessions.erase (self);
                return;
            }

            received.insert (received.end(), chunk.begin(), chunk.begin() + (std::ptrdiff_t) n);

            for (auto& answer : family.answerStream (deviceIndex, received))
            {
                // The knob "close": the connection ends where that answer was due.
                auto& device = *family.devices[(std::size_t) deviceIndex];

                if (device.closeAt > 0 && --device.closeAt == 0)
                {
                    family.sessions.erase (self);
                    close();
                    return;
                }

                // The knobs "drop" and "delay": a reply that never comes, or
                // comes late (the device reads on meanwhile, as a busy one does).
                if (device.drop > 0)
                {
                    --device.drop;
                    continue;
                }

                auto shared = std::make_shared<Bytes> (std::move (answer));

                if (device.delayMs <= 0)
                {
                    asio::async_write (socket, asio::buffer (*shared), [shared, self] (asio::error_code, std::size_t) {});
                    continue;
                }

                auto timer = std::make_shared<asio::steady_timer> (family.loop, std::chrono::milliseconds (device.delayMs));
                timer->async_wait ([this, timer, shared, self] (asio::error_code waited)
                {
                    if (! waited && socket.is_open())
                        asio::async_write (socket, asio::buffer (*shared), [shared, self] (asio::error_code, std::size_t) {});
                });
            }

            xread();
        });
    }

    XDevsimOstrevinFamily& family;
    tcp::socket socket;
    const int deviceIndex;
    std::array<std::uint8_t, 8192> chunk {};
    Bytes received;
};

//==============================================================================
XDevsimOstrevinFamily::XDevsimOstrevinFamily (asio::io_context& l) : loop (l), heartBeatTimer (l) {}

XDevsimOstrevinFamily::~XDevsimOstrevinFamily() = default;

bool XDevsimOstrevinFamily::start (const std::vector<asio::ip::address_v4>& addresses)
{
    try
    {
        for (auto& address : addresses)
        {
            const int index = addDevice (address.to_uint());

            if (auto error = xloadState (*devices[(std::size_t) index]); ! error.empty())
            {
                std::cerr << "devsim: ostrevin device " << index << " cannot read its state: " << error << std::endl;
                return false;
            }

            auto datagrams = std::make_unique<XDatagramSocket> (loop);
            datagrams->deviceIndex = index;
            datagrams->open (udp::endpoint (address, C_mainPort));
            deviceSockets.push_back (std::move (datagrams));
        }

        broadcastSocket = std::make_unique<XDatagramSocket> (loop);
        broadcastSocket->open (udp::endpoint (asio::ip::address_v4::any(), C_mainPort));

        acceptor = std::make_unique<tcp::acceptor> (loop);
        acceptor->open (tcp::v4());
        acceptor->set_option (asio::socket_base::reuse_address (true));
        acceptor->bind (tcp::endpoint (asio::ip::address_v4::any(), C_tcpPort));
        acceptor->listen();
    }
    catch (const std::exception& e)
    {
        std::cerr << "devsim: ostrevin devices cannot start: " << e.what() << std::endl;
        return false;
    }

    for (auto& datagrams : deviceSockets)
        xreceive (*datagrams);

    xreceive (*broadcastSocket);
    xaccept();
    xheartBeat();
    return true;
}

void XDevsimOstrevinFamily::stop()
{
    stopped = true;
    xendSiteServer();
    heartBeatTimer.cancel();
    asio::error_code ignored;

    if (acceptor != nullptr)
        acceptor->close (ignored);

    for (auto& datagrams : deviceSockets)
        datagrams->socket.close (ignored);

    if (broadcastSocket != nullptr)
        broadcastSocket->socket.close (ignored);

    for (auto& session : std::set<std::shared_ptr<XSession>> (sessions))
        session->close();

    sessions.clear();
}

std::string XDevsimOstrevinFamily::useStateDirectory (const std::string& directory)
{
    stateDirectory = directory;
    return {};
}

std::string XDevsimOstrevinFamily::xloadState (XDevice& device)
{
    for (auto& slot : device.slots)
        slot = {};

    device.firmwareSegment = 512;

    if (stateDirectory.empty())
    {
        device.state = {};
        device.state.name = device.defaultName();
        return {};
    }

    std::string error;
    const auto folder = stateDirectory + "/ostrevin-" + XDevsimText::hex (device.mac, 6);
    return device.state.load (folder, device.defaultName(), error) ? std::string() : error;
}

std::string XDevsimOstrevinFamily::xserve (XDevice& device)
{
    if (stateDirectory.empty())
        return "error serve needs a state directory";

    if (device.model.find ("-SM") == std::string::npos)
        return "error not a site manager";

    xendSiteServer();
    const auto mac = XDevsimText::hex (device.mac, 6);
    const auto folder = stateDirectory + "/ostrevin-" + mac;
    const auto root = stateDirectory + "/site-" + mac;
    const auto address = asio::ip::address_v4 (device.address).to_string();
    const std::string script = KAVREL_DEVSIM_SITE_SERVER, sitebox = KAVREL_DEVSIM_SITEBOX;

    const auto logPath = stateDirectory + "/site-" + mac + ".log";
    std::vector<std::string> words { script, folder, root, address, sitebox, std::to_string (getpid()) };
    std::vector<char*> argv;

    for (auto& word : words)
        argv.push_back (word.data());

    argv.push_back (nullptr);

    // Spawned, not forked: nothing of this process runs in the child. The
    // server heads a process group of its own, ended as one; its writer ends
    // it when devsim is gone. What it says goes to a log beside the folder.
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup (&attributes, 0);
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    pid_t child = -1;
    const int failed = posix_spawn (&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);

    if (failed != 0)
        return "error cannot start the web server";

    siteServer = child;
    return "ok http://" + address + "/";
}

void XDevsimOstrevinFamily::xendSiteServer()
{
    if (siteServer <= 0)
        return;

    kill (-siteServer, SIGTERM);
    waitpid (siteServer, nullptr, 0);

    // The workers leave the address free for the next server once they are gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (3);

    while (kill (-siteServer, 0) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    siteServer = -1;
}

void XDevsimOstrevinFamily::xdisconnect (int deviceIndex)
{
    for (auto& session : std::set<std::shared_ptr<XSession>> (sessions))
        if (session->device() == deviceIndex)
        {
            session->close();
            sessions.erase (session);
        }
}

int XDevsimOstrevinFamily::addDevice (std::uint32_t address)
{
    const int index = (int) devices.size();
    devices.push_back (std::make_unique<XDevice> (index, address));

    if ((std::size_t) index < startModels.size() && ! startModels[(std::size_t) index].empty())
        devices.back()->takeModel (startModels[(std::size_t) index]);

    if ((std::size_t) index < startNames.size())
    {
        devices.back()->startName = startNames[(std::size_t) index];
        devices.back()->state.name = devices.back()->defaultName();
    }

    deviceByAddress[address] = index;
    return index;
}

std::vector<Bytes> XDevsimOstrevinFamily::answerStream (int deviceIndex, Bytes& received)
{
    std::vector<Bytes> answers;

    for (;;)
    {
        const auto length = frameLength (received);

        if (length < 0)
        {
            received.clear();
            break;
        }

        if (length == 0)
            break;

        const Bytes request (received.begin(), received.begin() + length + 2);
        received.erase (received.begin(), received.begin() + length + 2);
        auto& device = *devices[(std::size_t) deviceIndex];

        if (device.absent())
            continue;

        auto answer = xanswer (device, request);

        if (! answer.empty())
            answers.push_back (xfinish (device, std::move (answer)));
    }

    return answers;
}

Bytes XDevsimOstrevinFamily::answerDatagram (int deviceIndex, const Bytes& request, std::uint32_t sender)
{
    const auto length = frameLength (request);

    // A device does not answer itself or its siblings.
    if (length <= 0 || checksum (request, (std::uint32_t) length) != request[3]
        || request.size() < 25 || request[17] != 1 || deviceByAddress.count (sender) > 0)
        return {};

    auto& device = *devices[(std::size_t) deviceIndex];

    if (device.absent())
        return {};

    const auto command = (std::uint16_t) get16 (request, 19);
    ++device.requests[command];

    if (command == 14)
        return frame (1, device.mac, device.deviceInformation(), 0, 2);

    if (command == 55)
        return frame (1, device.mac, cpu (0x8037, 0, 0), 0, 2);

    return {};
}

//==============================================================================
void XDevsimOstrevinFamily::xreceive (XDatagramSocket& datagrams)
{
    datagrams.socket.async_receive_from (asio::buffer (datagrams.buffer), datagrams.sender,
                                         [this, &datagrams] (asio::error_code error, std::size_t n)
    {
        if (error || stopped)
            return;

        const Bytes bytes (datagrams.buffer.begin(), datagrams.buffer.begin() + (std::ptrdiff_t) n);
        const auto sender = datagrams.sender.address().to_v4().to_uint();
        const udp::endpoint asker (datagrams.sender.address(), C_mainPort);

        for (auto& device : devices)
        {
            if (datagrams.deviceIndex >= 0 && device->index != datagrams.deviceIndex)
                continue;

            if (auto answer = answerDatagram (device->index, bytes, sender); ! answer.empty())
                xsend (device->index, std::move (answer), asker);
        }

        xreceive (datagrams);
    });
}

void XDevsimOstrevinFamily::xsend (int deviceIndex, Bytes datagram, const udp::endpoint& to)
{
    auto shared = std::make_shared<Bytes> (std::move (datagram));
    deviceSockets[(std::size_t) deviceIndex]->socket.async_send_to (asio::buffer (*shared), to,
                                                                    [shared] (asio::error_code, std::size_t) {});
}

void XDevsimOstrevinFamily::xannounce (int deviceIndex, std::uint16_t command)
{
    // Frames answered without sockets (the family's own tests) announce nothing.
    if (deviceIndex < 0 || (std::size_t) deviceIndex >= deviceSockets.size() || stopped)
        return;

    const auto& device = *devices[(std::size_t) deviceIndex];
    xsend (deviceIndex, frame (1, device.mac, cpu (command, 0, 0), 0, 2),
           udp::endpoint (asio::ip::address_v4::broadcast(), C_mainPort));
}

void XDevsimOstrevinFamily::xheartBeat()
{
    const udp::endpoint everyone (asio::ip::address_v4::broadcast(), C_mainPort);

    for (auto& device : devices)
        if (device->heartBeat && ! device->absent())
            xsend (device->index, frame (1, device->mac, cpu (0x8000, 0, device->status), 0, 2), everyone);

    heartBeatTimer.expires_after (std::chrono::seconds (1));
    heartBeatTimer.async_wait ([this] (asio::error_code error)
    {
        if (! error && ! stopped)
            xheartBeat();
    });
}

void XDevsimOstrevinFamily::xaccept()
{
    acceptor->async_accept ([this] (asio::error_code error, tcp::socket socket)
    {
        if (error || stopped)
            return;

        asio::error_code ignored;
        const auto local = socket.local_endpoint (ignored).address().to_v4().to_uint();
        const auto found = deviceByAddress.find (local);

        if (found != deviceByAddress.end())
        {
            auto session = std::make_shared<XSession> (*this, std::move (socket), found->second);
            sessions.insert (session);
            session->start();
        }

        xaccept();
    });
}

//==============================================================================
Bytes XDevsimOstrevinFamily::xanswer (XDevice& device, const Bytes& request)
{
    const std::uint8_t type = request[17];
    const auto command = (std::uint16_t) (request.size() > 20 ? get16 (request, 19) : 0xFFFF);
    const auto parameter = (std::uint16_t) (request.size() > 22 ? get16 (request, 21) : 0);
    const auto sequence = (std::uint16_t) (request.size() > 24 ? get16 (request, 23) : 0);
    const auto reply = (std::uint16_t) (command | 0x8000);
    device.receivedOnTCP (command);

    if (type == 3)      // computer-panel data: acknowledged by the next command
    {
        // Name (32) at 25, size at 57, the data from 61 (an extended frame).
        if (request.size() > 62)
        {
            const auto size = std::min<std::size_t> (get32 (request, 57), request.size() - 62);
            const auto name = "panel-" + XDevsimOstrevinState::safeName (devsimOstrevinFamilyField (request, 25, 32));
            device.store (name, Bytes (request.begin() + 61, request.begin() + 61 + (std::ptrdiff_t) size));
        }

        Bytes action = cpu ((std::uint16_t) (command + 1), 0, 0, Bytes (1, 0));
        return frame (1, device.mac, action, 0, 1);
    }

    // The echo of another payload type takes its first 14 bytes; a frame with
    // fewer is refused, as the application refuses a short frame.
    if (type != 1)
    {
        if (request.size() < 19 + 14 + 1)
            return {};

        if (type != 0)
            return frame (0, device.mac, Bytes (request.begin() + 19, request.begin() + 19 + 14), 0, 1);

        // A parameter frame: the 14-byte address (bit 15 of the module id set
        // in a write), a write's value behind it. A read is answered with the
        // address and the value the device holds there.
        device.lastDSP.assign (request.begin() + 19, request.end() - 1);
        Bytes address (request.begin() + 19, request.begin() + 19 + 14);
        const bool write = (address[9] & 0x80) != 0;
        address[9] &= 0x7F;

        if (write)
        {
            if (request.size() >= 19 + 18 + 1)
                device.setValue (address, get32 (request, 19 + 14));

            return frame (0, device.mac, Bytes (request.begin() + 19, request.begin() + 19 + 14), 0, 1);
        }

        Bytes answer = address;
        answer.resize (18, 0);
        put32 (answer, 14, device.valueAt (address));
        return frame (0, device.mac, answer, 0, 1);
    }

    auto& state = device.state;
    int kind = 0, action = 0;

    if (receiveStep (command, device.slots[2].receiving, kind, action))
    {
        auto& slot = device.slots[kind];
        std::uint8_t result = 0;

        if (action == 0)
        {
            if (slot.receiving)
                result = 133;
            else if (kindNames[kind] == std::string ("preset") && parameter >= xDevsimOstrevinCurrentValues)
                result = 134;
            else
                slot = { true, 0, kindNames[kind], {}, {}, {} };

            if (result == 0 && kindNames[kind] == std::string ("preset"))
                slot.target = XDevsimOstrevinState::presetName (parameter);

            // A file's begin names it: path (120), MD5 text (32), size.
            if (result == 0 && kindNames[kind] == std::string ("file"))
            {
                slot.path = devsimOstrevinFamilyField (request, 25, 120);
                slot.hash = devsimOstrevinFamilyField (request, 145, 32);
                slot.target = "file-" + XDevsimOstrevinState::safeName (slot.path);
            }
        }
        else if (! slot.receiving)
        {
            result = 134;
        }
        else if (action == 1)
        {
            // The chunk runs from 25 to the end marker, whatever L claims.
            const std::size_t size = request.size() > 26 ? request.size() - 26 : 0;

            if (sequence != slot.expected || size == 0 || slot.data.size() + size > (std::size_t) 64 * 1024 * 1024)
            {
                result = 136;
            }
            else
            {
                // An image goes in 512-byte segments, a zip package in 4096.
                if (slot.expected == 0 && kind == 2)
                    device.firmwareSegment = size > 512 ? 4096 : 512;

                slot.data.insert (slot.data.end(), request.begin() + 25, request.begin() + 25 + (std::ptrdiff_t) size);
                ++slot.expected;
            }
        }
        else
        {
            const bool file = kindNames[kind] == std::string ("file");

            if (file && device.keepsFiles)
            {
                state.files[slot.path] = { (std::uint32_t) slot.data.size(), slot.hash };
                device.xsave ("files.info");
            }

            device.lastLoaded[kind] = slot.target;

            if (! file || device.keepsFiles)
                device.store (slot.target, std::move (slot.data));
            slot = {};
        }

        return frame (1, device.mac, cpu (reply, parameter, sequence), result, 1);
    }

    std::string source;
    std::size_t capacity = 0;

    if (devsimOstrevinReadSource (command, parameter, source, capacity))
    {
        const auto* stored = device.image (source);
        const Bytes empty;
        const auto& image = stored != nullptr ? *stored : empty;
        const bool exact = capacity == 0 && device.firmwareSegment == 4096;

        if (capacity == 0)
            capacity = device.firmwareSegment;

        const std::size_t start = (std::size_t) sequence * capacity;
        const std::size_t left = start < image.size() ? image.size() - start : 0;
        Bytes data (exact ? std::min (capacity, left) : capacity, 0);

        for (std::size_t i = 0; i < data.size() && start + i < image.size(); ++i)
            data[i] = image[start + i];

        // The knob "flip": the image's last byte reads back changed.
        if (source == device.flip && ! image.empty() && start + data.size() >= image.size() && start < image.size())
            data[image.size() - 1 - start] ^= 0xFF;

        const bool wrong = (int) sequence == device.wrongSequenceAt;
        return frame (1, device.mac, cpu (reply, parameter, wrong ? 0 : sequence, data), 0, 1);
    }

    switch (command)
    {
        case 17: case 25:       // netlist and schematic information: size (4), hash (32)
        {
            const auto& info = command == 17 ? state.netlistInfo : state.schematicInfo;
            Bytes body (36, 0);
            put32 (body, 0, device.emptyDesign ? 0xFFFFFFFFu
                                               : device.reportedSize >= 0 ? (std::uint32_t) device.reportedSize : info.size);
            devsimOstrevinFamilyText (body, 4, 32, info.hash);
            return frame (1, device.mac, cpu (reply, 0, 0, body), 0, 1);
        }

        case 18: case 26:
        {
            auto& info = command == 18 ? state.netlistInfo : state.schematicInfo;
            info = { request.size() > 29 ? get32 (request, 25) : 0xFFFFFFFFu, devsimOstrevinFamilyField (request, 29, 32) };
            device.xsave (command == 18 ? "netlist.info" : "schematic.info");
            break;
        }

        case 15:                // ten presets from the parameter: state, name, hash text
        {
            Bytes body;

            for (int i = 0; i < 10; ++i)
            {
                const int number = parameter + i;
                const auto* preset = number < xDevsimOstrevinCurrentValues ? device.image (XDevsimOstrevinState::presetName (number)) : nullptr;
                const bool present = preset != nullptr && preset->size() > 65 && (*preset)[0] == 0x00;
                Bytes entry = cpu (reply, (std::uint16_t) number, 0, Bytes (65, 0));
                entry[6] = present ? 0x00 : 0xFF;

                if (present)
                    std::copy (preset->begin() + 1, preset->begin() + 65, entry.begin() + 7);

                body.insert (body.end(), entry.begin() + (i == 0 ? 6 : 0), entry.end());
            }

            return frame (1, device.mac, cpu (reply, parameter, 0, body), 0, 1);
        }

        case 16:                // the preset enable mask: 70 bytes
            state.presetMask.assign (request.begin() + (std::ptrdiff_t) std::min<std::size_t> (25, request.size() - 1),
                                     request.begin() + (std::ptrdiff_t) std::min<std::size_t> (25 + 70, request.size() - 1));
            device.xsave ("presetmask");
            break;

        case 49:                // a recall: the preset becomes the current values
            if (const auto* preset = parameter < xDevsimOstrevinCurrentValues ? device.image (XDevsimOstrevinState::presetName (parameter)) : nullptr)
            {
                // Only the values the preset sets change; the others keep running.
                auto& current = device.currentValues();

                for (std::size_t i = 0; i < xDevsimOstrevinValueCount; ++i)
                {
                    const auto at = xDevsimOstrevinValues + 4 * i;

                    if (xDevsimOstrevinValueMarks + i < preset->size() && (*preset)[xDevsimOstrevinValueMarks + i] == 0x00
                        && at + 4 <= preset->size())
                    {
                        current[xDevsimOstrevinValueMarks + i] = 0x00;
                        std::copy (preset->begin() + (std::ptrdiff_t) at, preset->begin() + (std::ptrdiff_t) at + 4,
                                   current.begin() + (std::ptrdiff_t) at);
                    }
                }

                device.saveCurrentValues();
                // The device tells everyone that its values changed, after it
                // acknowledged the recall; the application then reads them.
                asio::post (loop, [this, index = device.index] { xannounce (index, 0x8002); });
            }
            break;

        case 39:                // the loaded netlist runs, with the values its records carry
            if (const auto* netlist = device.image ("netlist"))
                device.store (XDevsimOstrevinState::presetName (xDevsimOstrevinCurrentValues), devsimOstrevinNetlistValues (*netlist));
            break;

        case 11:
            state.name = devsimOstrevinFamilyField (request, 25, 32);
            device.xsave ("name");
            break;

        case 3:
            state.password = devsimOstrevinFamilyField (request, 25, 8);
            device.xsave ("password");
            break;

        case 12:                // the device's own IPv4 settings lead the three interfaces
            state.address = devsimOstrevinFamilyAddress (request, 25) + " " + devsimOstrevinFamilyAddress (request, 29) + " "
                              + devsimOstrevinFamilyAddress (request, 33) + " " + std::to_string (request.size() > 38 ? request[37] : 0);
            device.xsave ("address");
            break;

        case 69:
            if (! devsimOstrevinFamilyClockOffset (devsimOstrevinFamilyField (request, 25, 19), state.clockOffset))
                return frame (1, device.mac, cpu (reply, parameter, sequence), 5, 1);

            device.xsave ("clock");
            break;

        case 70:
        {
            Bytes body (19, 0);
            devsimOstrevinFamilyText (body, 0, 19, devsimOstrevinFamilyClock (state.clockOffset + device.clockSkew));
            return frame (1, device.mac, cpu (reply, 0, 0, body), 0, 1);
        }

        case 67:                // file information by path: MD5 text (32), size
        {
            const auto found = state.files.find (devsimOstrevinFamilyField (request, 25, 120));
            Bytes body (36, 0);

            if (found != state.files.end())
            {
                devsimOstrevinFamilyText (body, 0, 32, found->second.hash);
                put32 (body, 32, found->second.size);
            }

            return frame (1, device.mac, cpu (reply, 0, 0, body), 0, 1);
        }

        case 79:                // network time off, no zone, no DNS server
            return frame (1, device.mac, cpu (reply, 0, 0, Bytes (1024, 0)), 0, 1);

        case 41:                // the firmware runs: the device restarts and says nothing
            return {};

        default:
            break;
    }

    return frame (1, device.mac, cpu (reply, parameter, sequence), 0, 1);
}

Bytes XDevsimOstrevinFamily::xfinish (XDevice& device, Bytes answer)
{
    const auto length = (std::uint32_t) get16 (answer, 1);

    if (device.busy > 0)
    {
        --device.busy;
        answer[18] = 20;
        answer[3] = checksum (answer, length);
    }

    if (device.badChecksum > 0)
    {
        --device.badChecksum;
        answer[3] = (std::uint8_t) (answer[3] + 1);
    }

    if (device.shortReplies > 0)
    {
        --device.shortReplies;
        answer.resize (answer.size() / 2);
    }

    return answer;
}

//==============================================================================
std::vector<XDevsimOstrevinFamily::XDevice*> XDevsimOstrevinFamily::xselect (const std::string& n)
{
    std::vector<XDevice*> chosen;
    long long number = 0;

    if (n == "all")
        for (auto& device : devices)
            chosen.push_back (device.get());
    else if (XDevsimText::number (n, number) && number >= 0 && number < (long long) devices.size())
        chosen.push_back (devices[(std::size_t) number].get());

    return chosen;
}

void XDevsimOstrevinFamily::control (const std::vector<std::string>& words, XAnswer answer)
{
    answer (xcommand (words));
}

std::string XDevsimOstrevinFamily::xcommand (const std::vector<std::string>& words)
{
    if (words.empty())
        return "error no command";

    const auto& what = words[0];

    if (what == "count")
        return "ok " + std::to_string (devices.size());

    if (what == "state" && words.size() == 2)
    {
        // "-": memory only, as without a directory. A server of the old
        // directory's pages ends with it.
        xendSiteServer();
        stateDirectory = words[1] == "-" ? std::string() : words[1];

        for (auto& device : devices)
            if (auto error = xloadState (*device); ! error.empty())
                return "error " + error;

        return "ok";
    }

    if (words.size() < 2)
        return "error " + what + " needs a device";

    const auto chosen = xselect (words[1]);

    if (chosen.empty())
        return "error no device " + words[1];

    auto& first = *chosen[0];
    long long a = 0, b = 0, c = 0;
    const bool hasA = words.size() > 2 && XDevsimText::number (words[2], a);
    const bool hasB = words.size() > 3 && XDevsimText::number (words[3], b);
    const bool hasC = words.size() > 4 && XDevsimText::number (words[4], c);

    if (what == "mac")
        return "ok " + XDevsimText::hex (first.mac, 6);

    if (what == "ip")
        return "ok " + asio::ip::address_v4 (first.address).to_string();

    // The site manager's web server: the pushed files laid out as the box
    // holds them, served on the device's own address (see sitebox/).
    if (what == "serve")
        return xserve (first);

    if (what == "requests" && hasA)
        return "ok " + std::to_string (first.requests[(std::uint16_t) a]);

    // A unit of another model of the line in the device's place, as a site
    // manager (OSTREVIN-SM), whose definition has the clock checked: the old
    // unit's connections end, and the new one tells its model, boot id and
    // firmware. A unit the application has talked to is off the network for a
    // while first (by default longer than the longest offline tolerance), so
    // that the application sees one device leave and another come.
    if (what == "model" && words.size() == 2)
        return "ok " + first.model;

    if (what == "model" && (words.size() == 3 || hasB) && ! words[2].empty() && words[2].size() <= 32)
    {
        for (auto* device : chosen)
        {
            xdisconnect (device->index);
            const auto seconds = hasB ? b : (device->requests.empty() ? 0 : C_swapSeconds);
            device->absentUntil = std::chrono::steady_clock::now() + std::chrono::seconds (std::max (0ll, seconds));
            device->takeModel (words[2]);
        }

        return "ok";
    }

    // The password the device reports ("none": a device without one), kept as
    // one the application set.
    if (what == "knob" && words.size() > 3 && words[2] == "password" && words[3].size() <= 8)
    {
        for (auto* device : chosen)
        {
            device->state.password = words[3] == "none" ? std::string() : words[3];
            device->xsave ("password");
        }

        return "ok";
    }

    if (what == "after" && hasA && hasB)
    {
        const auto count = first.countAfter ((std::uint16_t) a, (std::uint16_t) b);
        return count < 0 ? "error no request " + words[2] : "ok " + std::to_string (count);
    }

    if (what == "lastdsp")
        return "ok " + XDevsimText::hex (first.lastDSP);

    if (what == "received" && words.size() > 2)
    {
        for (int k = 0; k < xDevsimOstrevinKinds; ++k)
            if (words[2] == kindNames[k])
            {
                const auto* image = first.lastLoaded[k].empty() ? nullptr : first.image (first.lastLoaded[k]);
                const Bytes none;
                const auto& bytes = image != nullptr ? *image : none;
                return "ok " + std::to_string (bytes.size()) + " " + XDevsimText::fingerprintText (bytes);
            }

        return "error no kind " + words[2];
    }

    // An image as the device holds it now, or one of its settings.
    if (what == "stored" && words.size() > 2)
    {
        const auto& item = words[2];
        const auto& state = first.state;

        if (const auto* image = first.image (item))
            return "ok " + std::to_string (image->size()) + " " + XDevsimText::fingerprintText (*image);

        if (item == "netlist.info" || item == "schematic.info")
        {
            const auto& info = item == "netlist.info" ? state.netlistInfo : state.schematicInfo;
            return "ok " + std::to_string (info.size) + " " + info.hash;
        }

        // The site manager's files: how many it holds (each is the image
        // "file-PATH", its size and MD5 in the folder's files.info).
        if (item == "files.info")   return "ok " + std::to_string (state.files.size());
        if (item == "presetmask")   return "ok " + XDevsimText::hex (state.presetMask);
        if (item == "name")         return "ok " + state.name;
        if (item == "password")     return "ok " + state.password;
        if (item == "address")      return "ok " + state.address;
        if (item == "clock")        return "ok " + std::to_string (state.clockOffset);
        return "error nothing stored as " + item;
    }

    // A power cycle: what the device kept in its directory is all it has.
    if (what == "restart")
    {
        for (auto* device : chosen)
        {
            xdisconnect (device->index);

            if (auto error = xloadState (*device); ! error.empty())
                return "error " + error;
        }

        return "ok";
    }

    if (what == "knob" && words.size() > 3 && words[2] == "flip")
    {
        // netlist, schematic, firmware, thirdparty, minipanel, presetN; none
        long long preset = 0;
        auto image = words[3] == "none" ? std::string() : words[3];

        if (image.rfind ("preset", 0) == 0 && XDevsimText::number (image.substr (6), preset) && preset >= 0 && preset <= 70)
            image = XDevsimOstrevinState::presetName ((int) preset);

        for (auto* device : chosen)
            device->flip = image;

        return "ok";
    }

    // A counting image of a bytes (the netlist unless named), with its information.
    if (what == "image" && hasA && a >= 0 && a <= 16 * 1024 * 1024)
    {
        const auto kind = words.size() > 3 ? words[3] : std::string ("netlist");
        Bytes bytes ((std::size_t) a);

        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (std::uint8_t) (i * 7 + i / 256);

        auto hash = XDevsimText::fingerprintText (bytes);
        hash.insert (0, 32 - std::min<std::size_t> (32, hash.size()), '0');

        for (auto* device : chosen)
        {
            device->store (XDevsimOstrevinState::safeName (kind), bytes);

            if (kind == "netlist" || kind == "schematic")
            {
                (kind == "netlist" ? device->state.netlistInfo : device->state.schematicInfo) = { (std::uint32_t) a, hash };
                device->xsave (kind + ".info");
            }
        }

        return "ok " + XDevsimText::fingerprintText (bytes);
    }

    if (what == "knob" && words.size() > 3 && hasB)
    {
        const auto& knob = words[2];

        for (auto* device : chosen)
        {
            if (knob == "busy")                 device->busy = (int) b;
            else if (knob == "badchecksum")     device->badChecksum = (int) b;
            else if (knob == "wrongsequence")   device->wrongSequenceAt = (int) b;
            else if (knob == "short")           device->shortReplies = (int) b;
            else if (knob == "heartbeat")       device->heartBeat = b != 0;
            else if (knob == "status")          device->status = (std::uint16_t) b;
            else if (knob == "close")           device->closeAt = (int) b;
            else if (knob == "empty")           device->emptyDesign = b != 0;
            else if (knob == "delay")           device->delayMs = (int) std::max (0ll, std::min (b, 120000ll));
            else if (knob == "drop")            device->drop = (int) b;
            else if (knob == "size")            device->reportedSize = b < 0 ? -1 : (long long) (std::uint32_t) b;
            else if (knob == "clock")           device->clockSkew = b;
            else if (knob == "keepfiles")       device->keepsFiles = b != 0;
            else                                return "error no knob " + knob;
        }

        return "ok";
    }

    if (what == "notice" && words.size() > 2)
    {
        const std::uint16_t command = words[2] == "preset" ? 0x8002 : (words[2] == "netlist" ? 0x8035 : 0);

        if (command == 0)
            return "error no notice " + words[2];

        for (auto* device : chosen)
            xannounce (device->index, command);

        return "ok";
    }

    if ((what == "dsp" || what == "multi") && hasA && hasB && (what == "multi" || hasC))
    {
        const auto entries = what == "dsp" ? 1 : (int) b;

        if (entries < 0 || entries > 70)
            return "error at most 70 entries";

        for (auto* device : chosen)
        {
            Bytes payload = what == "dsp" ? Bytes() : Bytes (2, 0);

            if (what == "multi")
                put16 (payload, 0, (std::uint32_t) entries);

            for (int i = 0; i < entries; ++i)
            {
                Bytes entry (18, 0);
                devsimOstrevinFamilyText (entry, 0, 8, "GAIN");
                entry[8] = 2;
                put16 (entry, 9, 0x8000u | (std::uint32_t) ((what == "dsp" ? b : 0x100 + i) & 0x7FFF));
                entry[13] = (std::uint8_t) i;
                put32 (entry, 14, (std::uint32_t) (what == "dsp" ? c : i));
                payload.insert (payload.end(), entry.begin(), entry.end());

                // The device tells a change it made itself, so it holds the
                // value it tells, as after a write of it.
                Bytes address (entry.begin(), entry.begin() + 14);
                address[9] &= 0x7F;
                device->setValue (address, get32 (entry, 14));
            }

            xsend (device->index, frame (what == "dsp" ? 0 : 2, device->mac, payload, 0, 2),
                   udp::endpoint (asio::ip::address_v4::broadcast(), (unsigned short) a));
        }

        return "ok";
    }

    return "error unknown command " + what;
}
