/*
 * Accepts control clients on the event loop and gives each one an XConnection that reads a line,
 * has it handled and writes the answer. The server's connections set owns the clients, and their
 * pending handlers hold them too, so a connection taken out of the set lives until its last
 * handler or answer callback is gone. Only a finished write starts the next read, so a connection
 * has one command in progress at a time. The families are borrowed pointers, which must outlive
 * the server.
 */
#include "XDevsimControlServer.h"
#include "XDevsimText.h"

#include <iostream>

using asio::ip::tcp;

class XDevsimControlServer::XConnection : public std::enable_shared_from_this<XConnection>
{
public:
    XConnection (XDevsimControlServer& s, tcp::socket so) : server (s), socket (std::move (so)) {}

    void start()  { xread(); }

    void close()
    {
        asio::error_code ignored;
        socket.close (ignored);
    }

private:
    void xread()
    {
        auto self = shared_from_this();

        asio::async_read_until (socket, input, '\n', [this, self] (asio::error_code error, std::size_t)
        {
            if (error)
            {
                server.connections.erase (self);
                return;
            }

            std::istream in (&input);
            std::string line;
            // A read may bring in more than one line; getline takes the first and the rest stays
            // in input, where the next xread() finds it.
            std::getline (in, line);
            xhandle (line);
        });
    }

    // Each path must lead to exactly one reply: without it the connection never reads again, and a
    // second would start overlapping writes and reads.
    void xhandle (const std::string& line)
    {
        auto self = shared_from_this();
        auto words = XDevsimText::words (line);

        // The next command is read once this one has been answered, so the
        // answers keep the order of the commands.
        auto reply = [this, self] (const std::string& answer)
        {
            // The write refers to the text's memory, so the handler shares ownership of it until
            // the write has ended.
            auto text = std::make_shared<std::string> (answer + "\n");
            asio::async_write (socket, asio::buffer (*text), [this, self, text] (asio::error_code error, std::size_t)
            {
                if (error)
                    server.connections.erase (self);
                else
                    xread();
            });
        };

        if (words.empty())
        {
            reply ("error empty");
            return;
        }

        if (words[0] == "ping")
        {
            reply ("ok pong");
            return;
        }

        if (words[0] == "families")
        {
            std::string names = "ok";

            // The map is sorted, so the names come in alphabetical order, not in start order: "ok
            // dante pelmor" even if pelmor started first.
            for (auto& [name, family] : server.families)
                names += " " + name;

            reply (names);
            return;
        }

        if (words[0] == "quit")
        {
            reply ("ok");
            server.onQuit();
            return;
        }

        auto found = server.families.find (words[0]);

        if (found == server.families.end())
        {
            reply ("error family " + words[0]);
            return;
        }

        // "pelmor knob 0 password none" reaches the family as "knob", "0", "password", "none". The
        // family may keep reply for later, as it holds the connection alive.
        found->second->control (std::vector<std::string> (words.begin() + 1, words.end()), reply);
    }

    XDevsimControlServer& server;
    tcp::socket socket;
    asio::streambuf input;
};

XDevsimControlServer::XDevsimControlServer (asio::io_context& loop, std::map<std::string, XDevsimFamily*> f,
                                            std::function<void()> quit)
    : acceptor (loop), families (std::move (f)), onQuit (std::move (quit))
{
}

bool XDevsimControlServer::start (const tcp::endpoint& endpoint)
{
    try
    {
        acceptor.open (endpoint.protocol());
        acceptor.set_option (asio::socket_base::reuse_address (true));
        acceptor.bind (endpoint);
        acceptor.listen();
    }
    catch (const std::exception& e)
    {
        std::cerr << "devsim: control channel cannot listen: " << e.what() << std::endl;
        return false;
    }

    xaccept();
    return true;
}

void XDevsimControlServer::stop()
{
    stopped = true;
    asio::error_code ignored;
    acceptor.close (ignored);

    for (auto& connection : std::set<std::shared_ptr<XConnection>> (connections))
        connection->close();

    connections.clear();
}

void XDevsimControlServer::xaccept()
{
    acceptor.async_accept ([this] (asio::error_code error, tcp::socket socket)
    {
        if (error)
        {
            if (! stopped && error != asio::error::operation_aborted)
                xaccept();

            return;
        }

        auto connection = std::make_shared<XConnection> (*this, std::move (socket));
        connections.insert (connection);
        connection->start();
        xaccept();
    });
}
