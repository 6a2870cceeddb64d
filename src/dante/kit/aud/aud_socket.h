#pragma once

#include "aud_sockaddr.h"

#include <cstddef>
#include <cstdint>

struct aud_interface;

//==============================================================================
/**
    The kit's datagram sockets: plain descriptors (-1 means none) with the
    options the kit needs. Every failing system call comes back as the mapped
    system error; a socket opened by bind, connect or auto-bind is closed again
    before an error is returned. Sockets are opened close-on-exec.

    Kit thread only.
*/
bool aud_socket_is_valid (int socket);

/** Opens a datagram socket of family into *socket (UDP for IPv4).
    INVALIDPARAMETER when socket is null or already holds a descriptor. */
aud_error_t aud_socket_init_datagram (int* socket, std::uint8_t family);

/** Opens a datagram socket of addr's family and binds it (a local path is
    deleted first). */
aud_error_t aud_socket_bind_datagram (int* socket, const aud_sockaddr* addr);

/** Opens a datagram socket of addr's family and connects it. */
aud_error_t aud_socket_connect_datagram (int* socket, const aud_sockaddr* addr);

/** Binds a new local datagram socket to a fresh path in the kit's private
    runtime folder, written to addr when given. NOTSUPPORTED unless family is
    local. */
aud_error_t aud_socket_bind_auto_datagram (int* socket, std::uint8_t family, aud_sockaddr* addr);

/** Binds an open socket (a local path is deleted first). */
aud_error_t aud_socket_bind (int socket, const aud_sockaddr* addr);

/** Connects an open socket: a datagram socket then takes datagrams from addr only. */
aud_error_t aud_socket_connect (int socket, const aud_sockaddr* addr);

/** The socket's local address. */
aud_error_t aud_socket_get_name (int socket, aud_sockaddr* addr);

/** Closes *socket (deleting the file of a local socket) and stores -1; a
    negative descriptor is left alone. */
aud_error_t aud_socket_close (int* socket);

aud_error_t aud_socket_set_blocking (int socket, bool blocking);

/** Switched on only when on is exactly 1. */
aud_error_t aud_socket_set_reuse_address (int socket, int on);

/** Asks for a receive buffer of bytes: beyond the system's limit where the
    process may raise it, else as far as the limit lets. */
aud_error_t aud_socket_set_receive_buffer (int socket, int bytes);
aud_error_t aud_socket_set_reuse_port (int socket, int on);
aud_error_t aud_socket_set_multicast_loopback (int socket, int on);

/** Sends multicast through the interface's IPv4 address (any-address for null). */
aud_error_t aud_socket_set_multicast_interface (int socket, const aud_interface* iface);

/** Joins group (network order) on the interface's IPv4 address (any-address
    for null). INVALIDPARAMETER unless group is multicast. */
aud_error_t aud_socket_add_membership (int socket, std::uint32_t group, const aud_interface* iface);

/** On success *size becomes the number of bytes received or sent. recvfrom
    stores the sender when addr is not null; sendto sends to addr. */
aud_error_t aud_socket_recv (int socket, void* buffer, size_t* size);
aud_error_t aud_socket_recvfrom (int socket, void* buffer, size_t* size, aud_sockaddr* addr);
aud_error_t aud_socket_send (int socket, const void* data, size_t* size);
aud_error_t aud_socket_sendto (int socket, const void* data, size_t* size, const aud_sockaddr* addr);

//==============================================================================
/** What aud_socket_recv_destination should find (flags on input) and found
    (flags on output). */
enum : std::uint32_t
{
    AUD_RECV_DEST_SOURCE      = 1,
    AUD_RECV_DEST_DESTINATION = 2,
    AUD_RECV_DEST_IFNAME      = 4,
    AUD_RECV_DEST_IFINDEX     = 8,
    AUD_RECV_DEST_TTL         = 16
};

struct aud_recv_destination
{
    std::uint32_t flags;
    aud_sockaddr source;
    aud_sockaddr destination;       ///< port 0
    char* ifname;                   ///< the caller's buffer for the arrival interface's name
    std::int32_t ifnameSize;
    std::uint8_t ifindex;           ///< the low 8 bits of the arrival interface's index
    std::uint8_t ttl;
};

/** Switches the delivery of each datagram's TTL and packet information
    (destination address, arrival interface) on or off. */
aud_error_t aud_socket_set_recv_destination (int socket, bool on);

/** Receives one datagram of at most *size bytes with what destination->flags
    asks for, as far as the socket delivers it; *size becomes its length. */
aud_error_t aud_socket_recv_destination (int socket, void* buffer, size_t* size, aud_recv_destination* destination);
