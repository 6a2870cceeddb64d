#include "dr_internal.h"

#include <dante/kit/dnssd/dante_txt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

void dr_device_socket_address_changed (dr_device* device);

namespace
{
    aud_logger* drAddressesLog (const dr_device* device)  { return dr_device_logger (device); }
    const char* drAddressesName (const dr_device* device) { return dr_device_log_name (device); }

    std::uint32_t drAddressesLoopbackIndex (const dr_device* device)
    {
        const aud_interface* loopback = dr_devices_get_localhost (device->devices);
        return loopback != nullptr ? loopback->index : 0;
    }

    void drAddressesClose (dr_device_address* entry)
    {
        dr_device* device = entry->owner->device;

        if (entry->socket >= 0)
            dr_devices_update_socket (device->devices, entry->socket, nullptr, nullptr);

        XDnsSdAdapter::Xdeallocate (entry->ref);
        entry->ref = nullptr;
        entry->socket = -1;
        entry->flags &= ~(std::uint32_t) (DR_ADDRESS_RESOLVING | DR_ADDRESS_QUERYING);
    }

    /** Accepts a result from the entry's interface (fixed by the first one)
        or the loopback interface. */
    bool drAddressesInterfaceAccepted (dr_device_address* entry, std::uint32_t interfaceIndex)
    {
        if (entry->interface_index == 0)
            entry->interface_index = interfaceIndex;

        return interfaceIndex == entry->interface_index
               || interfaceIndex == drAddressesLoopbackIndex (entry->owner->device);
    }

    bool drAddressesParseVersion (const std::uint8_t* value, std::uint8_t length, unsigned parts[3], int* parsed)
    {
        char text[64];

        if (value == nullptr || length == 0 || length > 63)
            return false;

        std::memcpy (text, value, length);
        text[length] = 0;
        parts[0] = parts[1] = parts[2] = 0;
        *parsed = std::sscanf (text, "%u.%u.%u", &parts[0], &parts[1], &parts[2]);
        return true;
    }

    void drAddressesQueryReply (XDnsSdRef, std::uint32_t, std::uint32_t interfaceIndex, std::int32_t error,
                                const char*, std::uint16_t, std::uint16_t, std::uint16_t dataLength, const void* data,
                                std::uint32_t, void* context)
    {
        auto* entry = static_cast<dr_device_address*> (context);
        dr_device* device = entry->owner->device;

        if (entry->port == 0)
            return;

        if (error != XDnsSdNoError)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: dnssd error querying device %s: %d\n",
                     "dr_device_addresses_query_cb", drAddressesName (device), (int) error);
            entry->owner->resolve_error = AUD_ERR_DNSSDFAIL;
            return;
        }

        if (! drAddressesInterfaceAccepted (entry, interfaceIndex))
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: Query result for %s on invalid interface %u\n",
                     "dr_device_addresses_query_cb", drAddressesName (device), interfaceIndex);
            return;
        }

        if (dataLength != 4 || data == nullptr)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: invalid rdlen querying device %s: %d\n",
                     "dr_device_addresses_query_cb", drAddressesName (device), (int) dataLength);
            entry->owner->resolve_error = AUD_ERR_INVALIDDATA;
            return;
        }

        const auto* bytes = static_cast<const std::uint8_t*> (data);
        std::uint32_t address;
        std::memcpy (&address, bytes, 4);
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG,
                 "%s: queried device %s on interface %u using socket %d (flags=0x%08x host=%s) %u.%u.%u.%u\n",
                 "dr_device_addresses_query_cb", drAddressesName (device), interfaceIndex, entry->socket, entry->flags,
                 entry->host, bytes[0], bytes[1], bytes[2], bytes[3]);
        aud_sockaddr_init_inet (&entry->address, address, entry->port);
        entry->host[0] = 0;
        entry->port = 0;
        entry->flags |= DR_ADDRESS_VALID;
    }

    void drAddressesResolveReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                  const char* fullName, const char* hostTarget, std::uint16_t port,
                                  std::uint16_t txtLength, const unsigned char* txt, void* context)
    {
        auto* entry = static_cast<dr_device_address*> (context);
        dr_device* device = entry->owner->device;

        if (error != XDnsSdNoError)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: dnssd error resolving record '%s': %d\n",
                     "dr_device_addresses_resolve_cb", drAddressesName (device), (int) error);
            entry->owner->resolve_error = AUD_ERR_DNSSDFAIL;
            return;
        }

        if (! drAddressesInterfaceAccepted (entry, interfaceIndex))
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG,
                     "%s: Resolved device '%s' on invalid interface index %u using socket %d\n",
                     "dr_device_addresses_resolve_cb", drAddressesName (device), interfaceIndex, entry->socket);
            return;
        }

        if (entry->port != 0 || (entry->flags & DR_ADDRESS_VALID) != 0)
            return;

        const std::uint16_t hostPort = dgcp_u16_from_stored (port);
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: Resolved device '%s' using socket %d\n",
                 "dr_device_addresses_resolve_cb", drAddressesName (device), entry->socket);
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG,
                 "%s: interface_index=%u flags=0x%08x fullname=%s hosttarget=%s port=%u)\n",
                 "dr_device_addresses_resolve_cb", interfaceIndex, flags, fullName != nullptr ? fullName : "",
                 hostTarget != nullptr ? hostTarget : "", (unsigned) hostPort);

        const aud_interface* loopback = dr_devices_get_localhost (device->devices);

        if (loopback != nullptr && interfaceIndex == loopback->index)
        {
            aud_sockaddr_init_inet (&entry->address, loopback->address.address, hostPort);
            entry->flags |= DR_ADDRESS_VALID;
        }
        else if (hostTarget != nullptr && hostTarget[0] != 0 && hostPort != 0)
        {
            std::snprintf (entry->host, sizeof (entry->host), "%s", hostTarget);
            entry->port = hostPort;
        }

        if (dt_dnssd_txt_contains_key (txt, txtLength, "safe"))
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR,
                     "%s: txt record has 'safe' key, marking as being in safe mode\n", "dr_device_addresses_resolve_cb");
            return;
        }

        if (dr_device_extract_arcp_info (device, txt, txtLength) != AUD_SUCCESS)
            entry->owner->resolve_error = AUD_ERR_DNSSDFAIL;
    }

    aud_error_t drAddressesStartQuery (dr_device_address* entry)
    {
        dr_device* device = entry->owner->device;

        // The query opens before the resolve closes, so its socket cannot take
        // the number whose watch is still being removed.
        XDnsSdRef query = nullptr;
        const std::int32_t error = XDnsSdAdapter::XqueryRecord (&query, XDnsSdFlagLongLivedQuery | XDnsSdFlagForceMulticast,
                                                                0, entry->host, XDnsSdTypeA, XDnsSdClassIN,
                                                                drAddressesQueryReply, entry);
        drAddressesClose (entry);

        if (error != XDnsSdNoError)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: Error querying device %s: %d\n",
                     "dr_device_addresses_socket_fired", drAddressesName (device), (int) error);
            XDnsSdAdapter::Xdeallocate (query);
            return AUD_ERR_DNSSDFAIL;
        }

        entry->ref = query;
        entry->flags |= DR_ADDRESS_QUERYING;
        entry->socket = XDnsSdAdapter::XsocketOf (entry->ref);
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: Querying device %s using socket %d\n",
                 "dr_device_addresses_socket_fired", drAddressesName (device), entry->socket);
        return AUD_SUCCESS;
    }

    void drAddressesSocketFired (std::uint32_t reason, int socket, std::uint32_t, void* context);

    aud_error_t drAddressesWatch (dr_device_address* entry)
    {
        return dr_devices_update_socket (entry->owner->device->devices, entry->socket, drAddressesSocketFired, entry);
    }

    aud_error_t drAddressesProcess (dr_device_address* entry, int socket)
    {
        dr_device* device = entry->owner->device;
        const char* fn = "dr_device_addresses_socket_fired";

        // poll, not select: the socket may be numbered beyond select's sets.
        pollfd readable { socket, POLLIN, 0 };
        const int ready = ::poll (&readable, 1, 0);

        if (ready == 0)
        {
            std::fprintf (stderr, "%s(device=%s state=%d sdref=%p socket=%d): ERROR, about to read blocked mDNS socket (select returned %d)\n",
                          fn, drAddressesName (device), (int) device->state, (void*) entry->ref, socket, ready);
            return AUD_ERR_INVALIDSTATE;
        }

        if (ready < 0)
            std::fprintf (stderr, "%s(device=%s state=%d sdref=%p socket=%d): ERROR, about to read blocked mDNS socket (select returned %d) errno=%d\n",
                          fn, drAddressesName (device), (int) device->state, (void*) entry->ref, socket, ready, errno);

        aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result starting!\n", fn);
        const std::int32_t error = XDnsSdAdapter::XprocessResult (entry->ref);

        if (error != XDnsSdNoError)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result finished, dns error=%d!\n",
                     fn, (int) error);
            drAddressesClose (entry);
            return AUD_ERR_DNSSDFAIL;
        }

        if (entry->owner->resolve_error != AUD_SUCCESS)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG,
                     "%s: dt_dns_sd_process_result finished, audinate error=%d!\n", fn, (int) entry->owner->resolve_error);
            drAddressesClose (entry);
            return entry->owner->resolve_error;
        }

        const bool valid = (entry->flags & DR_ADDRESS_VALID) != 0;

        if ((entry->flags & DR_ADDRESS_QUERYING) != 0)
        {
            if (! valid)
            {
                aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result finished, query still pending\n", fn);
                return AUD_SUCCESS;
            }

            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result finished, queried an address\n", fn);
            drAddressesClose (entry);
            dr_device_socket_address_changed (device);
            return AUD_SUCCESS;
        }

        if ((entry->flags & DR_ADDRESS_RESOLVING) == 0)
            return AUD_ERR_INVALIDSTATE;

        if (valid)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result finished, resolved an address\n", fn);
            drAddressesClose (entry);
            dr_device_socket_address_changed (device);
            return AUD_SUCCESS;
        }

        if (entry->host[0] == 0)
        {
            aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result finished, resolve still pending\n", fn);
            return AUD_SUCCESS;
        }

        aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: dt_dns_sd_process_result finished, resolve finished, time to query\n", fn);
        const aud_error_t result = drAddressesStartQuery (entry);
        return result == AUD_SUCCESS ? drAddressesWatch (entry) : result;
    }

    void drAddressesSocketFired (std::uint32_t reason, int socket, std::uint32_t, void* context)
    {
        if (reason == AUD_CALLBACK_REASON_NORMAL)
            drAddressesProcess (static_cast<dr_device_address*> (context), socket);
    }
}

//==============================================================================
aud_error_t dr_device_addresses_new (dr_device* device, std::uint32_t count, dr_device_addresses** out)
{
    auto* addresses = static_cast<dr_device_addresses*> (std::calloc (1, sizeof (dr_device_addresses)));

    if (addresses == nullptr)
        return AUD_ERR_NOMEMORY;

    addresses->device = device;
    addresses->count = count > 2 ? 2 : count;

    for (auto& entry : addresses->entries)
    {
        entry.owner = addresses;
        entry.socket = -1;
    }

    *out = addresses;
    return AUD_SUCCESS;
}

void dr_device_addresses_delete (dr_device_addresses* addresses)
{
    if (addresses == nullptr)
        return;

    for (auto& entry : addresses->entries)
        if (entry.ref != nullptr)
            drAddressesClose (&entry);

    std::free (addresses);
}

aud_error_t dr_device_addresses_resolve_address_at_index (dr_device_addresses* addresses, unsigned index,
                                                          std::uint32_t interfaceIndex)
{
    if (addresses == nullptr || index >= addresses->count)
        return AUD_ERR_INVALIDPARAMETER;

    dr_device_address* entry = &addresses->entries[index];
    dr_device* device = addresses->device;

    if (entry->ref != nullptr)
        drAddressesClose (entry);

    entry->flags &= ~(std::uint32_t) (DR_ADDRESS_VALID | DR_ADDRESS_RESOLVING | DR_ADDRESS_QUERYING);
    entry->host[0] = 0;
    entry->port = 0;
    entry->interface_index = interfaceIndex;

    const std::int32_t error = XDnsSdAdapter::Xresolve (&entry->ref, 0, interfaceIndex, device->requested_name,
                                                        "_netaudio-arc._udp.", "local", drAddressesResolveReply, entry);

    if (error != XDnsSdNoError)
    {
        entry->ref = nullptr;
        return AUD_ERR_DNSSDFAIL;
    }

    entry->socket = XDnsSdAdapter::XsocketOf (entry->ref);
    aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: Resolving device '%s' on interface %d using socket %d\n",
             "dr_device_addresses_resolve_address_at_index", device->requested_name, (int) interfaceIndex, entry->socket);
    entry->flags |= DR_ADDRESS_RESOLVING;
    const aud_error_t result = drAddressesWatch (entry);

    if (result != AUD_SUCCESS)
    {
        entry->socket = -1;
        drAddressesClose (entry);
    }

    return result;
}

aud_error_t dr_device_extract_arcp_info (dr_device* device, const void* txt, std::uint16_t length)
{
    const char* fn = "dr_device_extract_arcp_info";
    std::uint8_t valueLength = 0;
    const std::uint8_t* value = dt_dnssd_txt_get_value (txt, length, "arcp_vers", &valueLength);
    unsigned parts[3];
    int parsed = 0;

    if (! drAddressesParseVersion (value, valueLength, parts, &parsed))
    {
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: txt record has missing or empty field 'arcp_vers'\n", fn);
        return AUD_ERR_NOTFOUND;
    }

    if (parsed != 3)
    {
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: error parsing txt record field 'arcp_vers'\n", fn);
        return AUD_ERR_NOTFOUND;
    }

    const std::uint16_t arcpVersion = arcp_version_make (parts[0], parts[1], parts[2]);
    device->arcp_version = arcpVersion;
    aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: device %s has arcp version %u.%u.%u (0x%04x)\n", fn,
             drAddressesName (device), parts[0], parts[1], parts[2], (unsigned) arcpVersion);

    value = dt_dnssd_txt_get_value (txt, length, "router_vers", &valueLength);

    if (! drAddressesParseVersion (value, valueLength, parts, &parsed))
    {
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: txt record has missing or empty field 'router_vers'\n", fn);
        return AUD_ERR_NOTFOUND;
    }

    if (parsed < 1 || parts[0] == 0)
    {
        aud_log (drAddressesLog (device), AUD_LOGLEVEL_ERROR, "%s: error parsing txt record field 'router_vers'\n", fn);
        return AUD_ERR_NOTFOUND;
    }

    device->router_major = (std::uint8_t) parts[0];
    device->router_minor = (std::uint8_t) parts[1];
    device->router_patch = (std::uint16_t) parts[2];
    aud_log (drAddressesLog (device), AUD_LOGLEVEL_DEBUG, "%s: device %s has apec version %u.%u.%u\n", fn,
             drAddressesName (device), parts[0], parts[1], parts[2]);
    return AUD_SUCCESS;
}

aud_error_t dr_device_create_lookup (dr_device* device)
{
    return routing_domain_lookup_device_with_name (dr_devices_get_routing_domain (device->devices), device,
                                                   device->requested_name, &device->lookup_id);
}

void dr_device_cancel_lookup (dr_device* device)
{
    if (device->lookup_id == 0)
        return;

    const std::uint32_t id = device->lookup_id;
    device->lookup_id = 0;
    routing_domain_cancel_lookup (dr_devices_get_routing_domain (device->devices), id);
}
