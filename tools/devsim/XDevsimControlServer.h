#pragma once

#include "XDevsimFamily.h"

#include <map>
#include <memory>
#include <set>

//==============================================================================
/**
    The simulator's control channel: a TCP listener that reads command lines
    and answers each with one line. "ping" answers "ok pong", "families" the
    family names, "quit" stops the simulator; every other line goes to the
    family its first word names.

    Tests and the rig reach it from the application's side of the rig.
*/
class XDevsimControlServer
{
public:
    XDevsimControlServer (asio::io_context& loop, std::map<std::string, XDevsimFamily*> families,
                          std::function<void()> onQuit);

    /** Listens on the endpoint; false with the reason on stderr. */
    bool start (const asio::ip::tcp::endpoint& endpoint);

    void stop();

private:
    class XConnection;
    void xaccept();

    asio::ip::tcp::acceptor acceptor;
    std::map<std::string, XDevsimFamily*> families;
    std::function<void()> onQuit;
    std::set<std::shared_ptr<XConnection>> connections;
    bool stopped = false;
};
