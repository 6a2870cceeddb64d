#pragma once

#include <cstdint>

// danteprobe's commands on the conmon client, through the local conmon server
// (the stand-in tools/dantelocal where the vendor's services are absent).

/** "status NAME": queries the device's identity, versions, interfaces,
    clocking and sample rate and prints them; 0 when all arrived in time. */
int danteProbeStatus (const char* name, double seconds, std::uint16_t port);

/** "notices": subscribes to every device's status channel and prints each
    change notice and status as it arrives, "ready" first; 0 when count
    notices (0: none needed) arrived in time. */
int danteProbeNotices (double seconds, int count, std::uint16_t port);
