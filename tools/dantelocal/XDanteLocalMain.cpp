// dantelocal: a stand-in for the local Dante services (conmon server and
// configuration service) on 127.0.0.1, for tests and simulated sessions.
//
//   dantelocal [--conmon-port N] [--config-port N] [--control-port N]
//              [--server-version 0x1300] [--name NAME] [--silent] [--devices]
//
// Ports default to 8900, 8850 and 0; 0 asks for a free port. With --devices
// it also follows the devices' conmon advertisements through DNS-SD and
// serves them over its link toward devices (XDanteLocalDevices). Once bound it
// prints "conmon PORT", "config PORT" and "control PORT", one a line, and
// serves until it is stopped. The control socket (127.0.0.1, one text command
// per datagram) is how what devices send reaches the conmon server:
//
//   message TYPE SELECTOR NAME|- HEX   a conmon message (head and body, hex)
//   subscription TYPE NAME RXSTATUS    a subscription's new receive status
//   silent 0|1                         stop or resume answering (both services)
//   name NAME                          the computer's Dante device name changes
//   linkdown                           the Dante networks go down

#include "XDanteLocalConfig.h"
#include "XDanteLocalConmon.h"
#include "XDanteLocalLoopback.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace
{
    std::vector<std::uint8_t> xDanteLocalMainHex (const std::string& text)
    {
        std::vector<std::uint8_t> bytes;

        for (std::size_t i = 0; i + 1 < text.size(); i += 2)
            bytes.push_back ((std::uint8_t) std::strtoul (text.substr (i, 2).c_str(), nullptr, 16));

        return bytes;
    }

    /** Serves the control socket: one command per datagram. */
    class XDanteLocalControl
    {
    public:
        XDanteLocalControl (asio::io_context& loop, std::uint16_t port, XDanteLocalConmon& c, XDanteLocalConfig& s)
            : socket (loop, asio::ip::udp::endpoint (asio::ip::make_address_v4 ("127.0.0.1"), port)), conmon (c), config (s)
        {
            receive();
        }

        std::uint16_t port() const { return socket.local_endpoint().port(); }

    private:
        void receive()
        {
            socket.async_receive_from (asio::buffer (buffer), sender, [this] (const asio::error_code& error, std::size_t length)
            {
                if (error == asio::error::operation_aborted)
                    return;

                if (! error && XisDanteLocalLoopback (sender))
                    command (std::string (buffer.data(), length));

                receive();
            });
        }

        void command (const std::string& text)
        {
            std::istringstream in (text);
            std::string verb;
            in >> verb;

            if (verb == "message")
            {
                unsigned type = 0, selector = 0;
                std::string name, hex;
                in >> type >> selector >> name >> hex;
                conmon.relayMessage ((conmon_channel_type) type, (std::uint16_t) selector, name == "-" ? "" : name,
                                     xDanteLocalMainHex (hex));
            }
            else if (verb == "subscription")
            {
                unsigned type = 0, rx = 0;
                std::string name;
                in >> type >> name >> rx;
                conmon.relaySubscription ((conmon_channel_type) type, name, (std::uint16_t) rx);
            }
            else if (verb == "silent")
            {
                int on = 0;
                in >> on;
                conmon.setSilent (on != 0);
                config.setSilent (on != 0);
            }
            else if (verb == "name")
            {
                std::string name;
                in >> name;
                conmon.renameDevice (name);
            }
            else if (verb == "linkdown")
            {
                conmon.linkDown();
            }
            else
            {
                std::cerr << "dantelocal: unknown command " << verb << std::endl;
            }
        }

        asio::ip::udp::socket socket;
        asio::ip::udp::endpoint sender;
        std::array<char, 8192> buffer {};
        XDanteLocalConmon& conmon;
        XDanteLocalConfig& config;
    };
}

int main (int argc, char** argv)
{
    XDanteLocalConmon::Settings conmonSettings;
    XDanteLocalConfig::Settings configSettings;
    std::uint16_t controlPort = 0;
    bool silent = false;
    bool withDevices = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;

        if (arg == "--silent")
            silent = true;
        else if (arg == "--devices")
            withDevices = true;
        else if (value == nullptr)
            return std::cerr << "dantelocal: " << arg << " needs a value\n", 2;
        else if (arg == "--conmon-port")
            conmonSettings.port = (std::uint16_t) std::strtoul (argv[++i], nullptr, 0);
        else if (arg == "--config-port")
            configSettings.port = (std::uint16_t) std::strtoul (argv[++i], nullptr, 0);
        else if (arg == "--control-port")
            controlPort = (std::uint16_t) std::strtoul (argv[++i], nullptr, 0);
        else if (arg == "--server-version")
            conmonSettings.serverVersion = (std::uint16_t) std::strtoul (argv[++i], nullptr, 0);
        else if (arg == "--name")
            conmonSettings.deviceName = configSettings.deviceName = argv[++i];
        else
            return std::cerr << "dantelocal: unknown option " << arg << "\n", 2;
    }

    try
    {
        asio::io_context loop;
        XDanteLocalConmon conmon (loop, conmonSettings);
        XDanteLocalConfig config (loop, configSettings);
        XDanteLocalControl control (loop, controlPort, conmon, config);
        XDanteLocalDevices devices (loop);

        if (withDevices && devices.start())
            conmon.attach (devices);
        conmon.setSilent (silent);
        config.setSilent (silent);

        asio::signal_set signals (loop, SIGINT, SIGTERM);
        signals.async_wait ([&loop] (const asio::error_code&, int) { loop.stop(); });

        std::cout << "conmon " << conmon.port() << "\nconfig " << config.port() << "\ncontrol " << control.port()
                  << std::endl;
        loop.run();
    }
    catch (const std::exception& e)
    {
        std::cerr << "dantelocal: " << e.what() << std::endl;
        return 1;
    }

    return 0;
}
