#include "XDevsimHalvercottFamily.h"

#include "../XDevsimModels.h"

#include <algorithm>
#include <iostream>

namespace
{
    std::string devsimHalvercottStatusText (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 400: return "Bad Request";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default:  return "Status";
        }
    }

    /** The number between "[" and "]" of a one-element JSON array, or empty. */
    std::string devsimHalvercottArrayValue (const std::string& body)
    {
        const auto open = body.find ('['), close = body.rfind (']');

        if (open == std::string::npos || close == std::string::npos || close <= open + 1)
            return {};

        auto value = body.substr (open + 1, close - open - 1);
        value.erase (0, value.find_first_not_of (" \t\r\n"));
        value.erase (value.find_last_not_of (" \t\r\n") + 1);
        return value;
    }
}

// A layout of Audio Weaver modules the application's library knows (the
// class ids carry the module kinds in their low 16 bits: 0x814 the scaler,
// 0x809 the tone), so the network view can draw it and open its modules.
const char* const XDevsimHalvercottFamily::C_defaultControlList =
    "[{\"mod_name\":\"Scaler1\",\"classID\":\"0xBEEF0814\",\"ID\":1,\"ctrlList\":["
    "{\"ctrl_name\":\"trimGain\",\"handle\":\"0x00010001\",\"mask\":0,\"size\":\"2\"}]},"
    "{\"mod_name\":\"Tone1\",\"classID\":\"0xBEEF0809\",\"ID\":2,\"ctrlList\":["
    "{\"ctrl_name\":\"freq\",\"handle\":\"0x00020001\",\"mask\":0,\"size\":\"1\"},"
    "{\"ctrl_name\":\"amp\",\"handle\":\"0x00020002\",\"mask\":0,\"size\":1}]}]";

//==============================================================================
/** One HTTP exchange: reads the request (headers, then Content-Length bytes),
    answers after the device's delay and closes. */
class XDevsimHalvercottFamily::XSession : public std::enable_shared_from_this<XSession>
{
public:
    XSession (XDevsimHalvercottFamily& f, XDevice& d, asio::ip::tcp::socket s)
        : family (f), device (d), socket (std::move (s)), timer (f.loop) {}

    void start()  { read(); }
    void close()  { asio::error_code ignored; socket.close (ignored); timer.cancel(); }

private:
    void read()
    {
        auto self = shared_from_this();
        socket.async_read_some (asio::buffer (chunk), [this, self] (asio::error_code error, std::size_t n)
        {
            if (error)
                return finish();

            received.append (chunk.data(), n);

            // A request larger than any this device takes is refused unread.
            if (received.size() > 1u << 20)
                return finish();

            const auto end = received.find ("\r\n\r\n");

            if (end == std::string::npos)
                return read();

            size_t length = 0;
            auto lower = received.substr (0, end);

            for (auto& c : lower)
                c = (char) std::tolower ((unsigned char) c);

            const auto header = lower.find ("content-length:");

            if (header != std::string::npos)
                length = (size_t) std::strtoul (lower.c_str() + header + 15, nullptr, 10);

            if (received.size() < end + 4 + length)
                return read();

            const auto line = received.substr (0, received.find ("\r\n"));
            const auto firstSpace = line.find (' '), secondSpace = line.find (' ', firstSpace + 1);
            const auto method = line.substr (0, firstSpace);
            const auto path = firstSpace == std::string::npos ? std::string() : line.substr (firstSpace + 1, secondSpace - firstSpace - 1);
            const auto body = received.substr (end + 4, length);
            device.requests.push_back (method + " " + path + (body.empty() ? std::string() : "|" + body));

            const auto answer = XanswerRequest (device, method, path, body);
            reply = "HTTP/1.1 " + std::to_string (answer.first) + " " + devsimHalvercottStatusText (answer.first)
                  + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string (answer.second.size())
                  + "\r\nConnection: close\r\n\r\n" + answer.second;

            timer.expires_after (std::chrono::milliseconds (device.delayMs));
            timer.async_wait ([this, self] (asio::error_code waitError)
            {
                if (waitError)
                    return finish();

                asio::async_write (socket, asio::buffer (reply), [this, self] (asio::error_code, std::size_t) { finish(); });
            });
        });
    }

    void finish()
    {
        close();
        family.sessions.erase (shared_from_this());
    }

    XDevsimHalvercottFamily& family;
    XDevice& device;
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::array<char, 4096> chunk {};
    std::string received, reply;
};

//==============================================================================
/** A connection to a device's control or update port of the maker's
    protocol: frames in, the identity's answers out. */
class XDevsimHalvercottFamily::XIdentitySession : public std::enable_shared_from_this<XIdentitySession>
{
public:
    XIdentitySession (XDevsimHalvercottFamily& f, XDevice& d, asio::ip::tcp::socket s, bool isUpdate)
        : family (f), device (d), socket (std::move (s)), update (isUpdate) {}

    void start()  { read(); }
    void close()  { asio::error_code ignored; socket.close (ignored); }

private:
    void read()
    {
        auto self = shared_from_this();
        socket.async_read_some (asio::buffer (chunk), [this, self] (asio::error_code error, std::size_t n)
        {
            if (error)
            {
                family.identitySessions.erase (self);
                return;
            }

            received.insert (received.end(), chunk.begin(), chunk.begin() + (std::ptrdiff_t) n);

            // Frames run from ESC to CR; bytes before an ESC are no frame.
            for (;;)
            {
                const auto start = std::find (received.begin(), received.end(), (std::uint8_t) 0x1B);
                received.erase (received.begin(), start);
                const auto end = std::find (received.begin(), received.end(), (std::uint8_t) 0x0D);

                if (received.empty() || end == received.end())
                    break;

                const std::vector<std::uint8_t> frame (received.begin(), end + 1);
                received.erase (received.begin(), end + 1);

                for (auto& answer : device.identity->answer (frame.data(), frame.size(), update))
                {
                    auto shared = std::make_shared<std::vector<std::uint8_t>> (std::move (answer));
                    asio::async_write (socket, asio::buffer (*shared), [shared, self] (asio::error_code, std::size_t) {});
                }
            }

            // A peer that sends no frame end is not waited for forever.
            if (received.size() > 1u << 20)
                received.clear();

            read();
        });
    }

    XDevsimHalvercottFamily& family;
    XDevice& device;
    asio::ip::tcp::socket socket;
    const bool update;
    std::array<std::uint8_t, 4096> chunk {};
    std::vector<std::uint8_t> received;
};

//==============================================================================
XDevsimHalvercottFamily::XDevsimHalvercottFamily (asio::io_context& l) : loop (l), heartBeatTimer (l) {}
XDevsimHalvercottFamily::~XDevsimHalvercottFamily() = default;

std::pair<int, std::string> XDevsimHalvercottFamily::XanswerRequest (XDevice& device, const std::string& method,
                                                                     const std::string& path, const std::string& body)
{
    if (device.forcedStatus != 0)
        return { device.forcedStatus, "{\"error\":" + std::to_string (device.forcedStatus) + "}" };

    if (device.nonJson)
        return { 200, "<html>not json</html>" };

    if (method == "GET" && path == "/dspmodctrllist/0")
        return { 200, device.controlList };

    if (path.rfind ("/dspcName/", 0) != 0)
        return { 404, "{}" };

    if (method == "GET")
    {
        auto found = device.values.find (path);
        return { 200, "[" + (found != device.values.end() ? found->second : std::string ("0")) + "]" };
    }

    if (method == "PUT")
    {
        const auto value = devsimHalvercottArrayValue (body);

        if (value.empty())
            return { 400, "{}" };

        device.values[path] = value;
        return { 200, "[" + value + "]" };
    }

    return { 400, "{}" };
}

bool XDevsimHalvercottFamily::start (const std::vector<asio::ip::address_v4>& addresses)
{
    const auto* model = XDevsimModels::defaultOf ("halvercott");

    for (auto& address : addresses)
    {
        auto device = std::make_unique<XDevice>();
        device->controlList = C_defaultControlList;

        const int index = (int) devices.size();
        device->identity = std::make_unique<XDevsimPelmorDevice> (index, address.to_uint());
        const std::uint8_t mac[6] = { 0x02, 0x48, 0x43, 0x00, (std::uint8_t) (index >> 8), (std::uint8_t) index };
        device->identity->useMac (mac);
        device->identity->modelFamily = "halvercott";
        device->identity->takeModel (model != nullptr ? model->model : std::string ("HALVERCOTT_DSP"));

        if ((size_t) index < startNames.size())
            device->identity->name = startNames[(size_t) index];
        device->identity->controlPort = C_controlPort;
        device->identity->updatePort = C_updatePort;
        device->identity->slotCards.clear();

        auto listen = [&] (unsigned short port)
        {
            auto acceptor = std::make_unique<asio::ip::tcp::acceptor> (loop);
            const asio::ip::tcp::endpoint endpoint (address, port);
            acceptor->open (endpoint.protocol());
            acceptor->set_option (asio::socket_base::reuse_address (true));
            acceptor->bind (endpoint);
            acceptor->listen();
            return acceptor;
        };

        try
        {
            device->acceptor = listen (C_httpPort);
            device->controlAcceptor = listen (C_controlPort);
            device->updateAcceptor = listen (C_updatePort);
            device->announcer = std::make_unique<XDevsimDatagramSocket> (loop);
            device->announcer->open (asio::ip::udp::endpoint (address, 0));
        }
        catch (const std::exception& e)
        {
            std::cerr << "devsim halvercott: cannot listen on " << address.to_string() << ": " << e.what() << "\n";
            return false;
        }

        devices.push_back (std::move (device));
        xaccept (*devices.back());
        xacceptIdentity (*devices.back(), *devices.back()->controlAcceptor, false);
        xacceptIdentity (*devices.back(), *devices.back()->updateAcceptor, true);
    }

    xheartBeat();
    return true;
}

void XDevsimHalvercottFamily::xacceptIdentity (XDevice& device, asio::ip::tcp::acceptor& acceptor, bool update)
{
    acceptor.async_accept ([this, &device, &acceptor, update] (asio::error_code error, asio::ip::tcp::socket socket)
    {
        if (error || stopped)
            return;

        auto session = std::make_shared<XIdentitySession> (*this, device, std::move (socket), update);
        identitySessions.insert (session);
        session->start();
        xacceptIdentity (device, acceptor, update);
    });
}

void XDevsimHalvercottFamily::xheartBeat()
{
    const asio::ip::udp::endpoint everyone (asio::ip::address_v4::broadcast(), C_heartBeatPort);

    for (auto& device : devices)
    {
        auto beat = std::make_shared<std::vector<std::uint8_t>> (device->identity->heartBeat());

        if (! beat->empty())
            device->announcer->socket.async_send_to (asio::buffer (*beat), everyone, [beat] (asio::error_code, std::size_t) {});
    }

    heartBeatTimer.expires_after (std::chrono::seconds (1));
    heartBeatTimer.async_wait ([this] (asio::error_code error)
    {
        if (! error && ! stopped)
            xheartBeat();
    });
}

void XDevsimHalvercottFamily::xaccept (XDevice& device)
{
    device.acceptor->async_accept ([this, &device] (asio::error_code error, asio::ip::tcp::socket socket)
    {
        if (error || stopped)
            return;

        auto session = std::make_shared<XSession> (*this, device, std::move (socket));
        sessions.insert (session);
        session->start();
        xaccept (device);
    });
}

void XDevsimHalvercottFamily::stop()
{
    stopped = true;
    heartBeatTimer.cancel();

    for (auto& device : devices)
    {
        asio::error_code ignored;
        device->acceptor->close (ignored);
        device->controlAcceptor->close (ignored);
        device->updateAcceptor->close (ignored);
        device->announcer->socket.close (ignored);
    }

    for (auto& session : std::set<std::shared_ptr<XSession>> (sessions))
        session->close();

    for (auto& session : std::set<std::shared_ptr<XIdentitySession>> (identitySessions))
        session->close();

    sessions.clear();
    identitySessions.clear();
}

void XDevsimHalvercottFamily::control (const std::vector<std::string>& words, XAnswer answer)
{
    answer (xcommand (words));
}

std::string XDevsimHalvercottFamily::xcommand (const std::vector<std::string>& words)
{
    if (words.empty())
        return "error command";

    const auto& command = words[0];
    auto arg = [&] (size_t i) { return i < words.size() ? words[i] : std::string(); };

    if (command == "reset")
    {
        for (auto& device : devices)
        {
            device->controlList = C_defaultControlList;
            device->values.clear();
            device->requests.clear();
            device->forcedStatus = 0;
            device->nonJson = false;
            device->delayMs = 0;
            device->identity->reset();
            device->identity->controlPort = C_controlPort;
        }

        return "ok";
    }

    std::vector<XDevice*> selected;

    if (arg (1) == "all")
        for (auto& device : devices)
            selected.push_back (device.get());
    else if (! arg (1).empty() && arg (1).find_first_not_of ("0123456789") == std::string::npos
             && std::stoul (arg (1)) < devices.size())
        selected.push_back (devices[std::stoul (arg (1))].get());

    if (command == "count")
        return "ok " + std::to_string (devices.size());

    if (selected.empty())
        return "error device";

    auto& device = *selected.front();

    if (command == "ip")     return "ok " + device.identity->ipText();
    if (command == "mac")    return "ok " + device.identity->macText();
    if (command == "model")  return "ok " + device.identity->model;

    if (command == "knob")
    {
        const auto number = std::atoi (arg (3).c_str());

        for (auto* each : selected)
        {
            if (arg (2) == "status")        each->forcedStatus = number;
            else if (arg (2) == "nonjson")  each->nonJson = arg (3) == "on" || number != 0;
            else if (arg (2) == "delay")    each->delayMs = number;
            else                            return "error knob";
        }

        return "ok";
    }

    if (command == "setvalue")
    {
        device.values[arg (2)] = arg (3);
        return "ok";
    }

    if (command == "value")
    {
        auto found = device.values.find (arg (2));
        return found != device.values.end() ? "ok " + found->second : "error none";
    }

    if (command == "controllist")
    {
        std::string json;

        for (size_t i = 2; i < words.size(); ++i)
            json += (i > 2 ? " " : "") + words[i];

        device.controlList = json;
        return "ok";
    }

    if (command == "requests")
    {
        std::string result = "ok ";

        for (auto& request : device.requests)
            result += request + ";";

        return result;
    }

    return "error command";
}
