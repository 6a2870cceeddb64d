#pragma once

#include "aud_env.h"
#include "aud_sockaddr.h"

#include <cstdint>

//==============================================================================
/**
    The machine's network interfaces as the kit sees them: Ethernet, loopback,
    VLAN, link aggregate and bridge interfaces, at most 32, in the system's
    order, each with its media kind, link speed, hardware address and first
    IPv4 address.

    On this system the kind comes from the interface's type, sysfs (bridge,
    bonding, wireless) and /proc/net/vlan; the speed from sysfs; the link from
    the carrier; "usable" means up, running and with its link up.
*/
struct aud_interface
{
    char name[64];
    std::uint32_t index;
    std::uint32_t kind;             ///< AUD_INTERFACE_KIND_...
    std::uint8_t mac[6];
    aud_sockaddr address;           ///< family unspecified when the interface has no IPv4 address
    aud_sockaddr netmask;
    std::uint32_t speed;            ///< Mbit/s, 0 when unknown
    std::uint32_t usable;           ///< 0 or 1
    std::uint32_t loopback;         ///< 0 or 1
    std::uint32_t multicast;        ///< 0 or 1
};

enum : std::uint32_t
{
    AUD_INTERFACE_KIND_UNKNOWN  = 0,   ///< unsupported, or a wireless interface kept for the system's own use
    AUD_INTERFACE_KIND_ETHERNET = 1,
    AUD_INTERFACE_KIND_LOOPBACK = 2,
    AUD_INTERFACE_KIND_WIRELESS = 3,
    AUD_INTERFACE_KIND_OTHER    = 4    ///< VLAN, link aggregate or bridge
};

/** The most interfaces listed. */
enum { AUD_INTERFACE_LIST_MAX = 32 };

/** Builds the list (free it with aud_interface_list_free); env (may be null)
    supplies the logger for an interface that cannot be queried, which is left
    out. A machine without qualifying interfaces gives a null list and 0.
    Never a partial list together with an error. */
aud_error_t aud_interface_list_with_env (aud_env* env, aud_interface** list, std::uint32_t* count);
aud_error_t aud_interface_list (aud_interface** list, std::uint32_t* count);
void aud_interface_list_free (aud_interface* list);

/** The first listed interface with that index, copied to out when not null. */
aud_error_t aud_interface_get_by_index (aud_interface* out, std::uint32_t index);

/** The first listed loopback interface. */
aud_error_t aud_interface_get_loopback (aud_interface* out);

/** Asks for an interface by name, by index or both. */
struct aud_interface_identifier
{
    std::uint32_t flags;            ///< in: AUD_INTERFACE_IDENTIFIER_NAME / _INDEX; out: both when resolved, 0 when not
    char name[64];
    std::uint32_t index;
};

enum : std::uint32_t
{
    AUD_INTERFACE_IDENTIFIER_NAME  = 1,
    AUD_INTERFACE_IDENTIFIER_INDEX = 2
};

/** Resolves each identifier in place: a given index supplies the name, else a
    given name the index. NOTFOUND when the machine lists no interface; SUCCESS
    even when nothing resolved. env is not used. */
aud_error_t aud_interface_get_identifiers (aud_env* env, aud_interface_identifier* identifiers, std::uint32_t count);
