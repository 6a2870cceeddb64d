#pragma once

#include <asio.hpp>

/** Whether a datagram came from this machine's loopback network (127.0.0.0/8):
    the only senders the stand-in serves. */
inline bool XisDanteLocalLoopback (const asio::ip::udp::endpoint& sender)
{
    return sender.address().is_v4() && (sender.address().to_v4().to_uint() >> 24) == 127;
}
