#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

/** One line to the rig's devsim control channel (KAVREL_DEVSIM_CONTROL,
    "IP:port"); its answer line, empty when there is no rig or no answer. */
inline std::string XdanteRigAskDevsim (const std::string& command)
{
    const char* control = std::getenv ("KAVREL_DEVSIM_CONTROL");

    if (control == nullptr)
        return {};

    const std::string text = control;
    const auto colon = text.rfind (':');
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((std::uint16_t) std::atoi (text.c_str() + colon + 1));
    inet_pton (AF_INET, text.substr (0, colon).c_str(), &address.sin_addr);
    const int s = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string answer;

    if (connect (s, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
    {
        const std::string line = command + "\n";

        if (write (s, line.data(), line.size()) == (ssize_t) line.size())
        {
            char c = 0;

            while (read (s, &c, 1) == 1 && c != '\n')
                answer += c;
        }
    }

    close (s);
    return answer;
}
