#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

/** The UDP datagrams the kernel dropped for a full receive buffer in this
    network namespace: RcvbufErrors of the "Udp:" lines of /proc/net/snmp
    (names, then values); -1 when unreadable. */
inline long long XudpReceiveDrops()
{
    std::ifstream snmp ("/proc/net/snmp");
    std::string names;
    std::string line;

    while (std::getline (snmp, line))
    {
        if (line.rfind ("Udp: ", 0) != 0)
            continue;

        if (names.empty())
        {
            names = line;
            continue;
        }

        std::istringstream nameWords (names);
        std::istringstream valueWords (line);
        std::string name;
        std::string value;

        while (nameWords >> name && valueWords >> value)
            if (name == "RcvbufErrors")
                return std::atoll (value.c_str());

        return -1;
    }

    return -1;
}
