/*
 * Opens a TCP connection of its own for each command, sends the line, reads one answer and closes,
 * so nothing is kept between calls; a missing variable, a failed connection and any other answer
 * all give false.
 */
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

/** Sends one command line to the control port of the rig's devsim
    (KAVREL_DEVSIM_CONTROL, "IP:port") and tells whether it answered "ok". */
inline bool XsendDevsimControl (const std::string& command)
{
    const char* control = std::getenv ("KAVREL_DEVSIM_CONTROL");

    if (control == nullptr)
        return false;

    const std::string text = control;
    const auto colon = text.rfind (':');
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((std::uint16_t) std::atoi (text.c_str() + colon + 1));
    inet_pton (AF_INET, text.substr (0, colon).c_str(), &address.sin_addr);
    const int s = socket (AF_INET, SOCK_STREAM, 0);
    bool ok = connect (s, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    const std::string line = command + "\n";
    ok = ok && write (s, line.data(), line.size()) == (ssize_t) line.size();
    char answer[64] {};
    /* Tests the beginning only, so "ok 64" passes too; the last byte stays zero to end the text. */
    ok = ok && read (s, answer, sizeof (answer) - 1) > 0 && std::string (answer).rfind ("ok", 0) == 0;
    close (s);
    return ok;
}
