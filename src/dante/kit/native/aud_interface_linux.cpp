/*
 * Builds an array of network interface records from getifaddrs, sysfs and /proc. Link-layer
 * entries decide which interfaces are listed, the sysfs helpers classify each one and find its
 * link state, and a second walk over the same getifaddrs list adds the IPv4 address. The collected
 * entries point into that list, so it is freed only after the last record is filled.
 */
#include <dante/kit/aud/aud_interface.h>

#include "aud_socket_native.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <string>
#include <sys/stat.h>

namespace
{
    // The name becomes a path component, so an empty name, a leading dot (which covers "." and
    // "..") and a slash are refused. The length limit leaves room for the terminator within
    // IF_NAMESIZE.
    bool audInterfaceNameIsSafe (const char* name)
    {
        return name != nullptr && name[0] != '\0' && name[0] != '.' && std::strchr (name, '/') == nullptr
            && std::strlen (name) < IF_NAMESIZE;
    }

    // Name "eth0" with attribute "speed" gives /sys/class/net/eth0/speed; without an attribute the
    // result is the interface's own directory. The name must not be null.
    std::string audInterfaceSysfs (const char* name, const char* attribute = nullptr)
    {
        std::string path = std::string ("/sys/class/net/") + name;

        if (attribute != nullptr)
            path += std::string ("/") + attribute;

        return path;
    }

    bool audInterfacePathExists (const std::string& path)
    {
        struct stat info {};
        return stat (path.c_str(), &info) == 0;
    }

    /** The number in a sysfs attribute; false when it cannot be read (an
        interface that is down refuses to tell its speed and carrier). */
    bool audInterfaceReadNumber (const char* name, const char* attribute, long& value)
    {
        std::ifstream file (audInterfaceSysfs (name, attribute));
        return static_cast<bool> (file >> value);
    }

    struct audInterfaceMedia
    {
        std::uint32_t kind;
        std::uint32_t speed;
        bool linkUp;
    };

    /** The media of an Ethernet-type interface; false when the system no
        longer knows it. */
    bool audInterfaceQueryMedia (const char* name, audInterfaceMedia& media)
    {
        if (! audInterfaceNameIsSafe (name) || ! audInterfacePathExists (audInterfaceSysfs (name)))
            return false;

        // These virtual interfaces are also Ethernet-type, so they are sorted out before the
        // Ethernet fallback below. Their link counts as up here, which leaves the interface flags
        // to decide whether the record is usable.
        if (audInterfacePathExists (audInterfaceSysfs (name, "bridge"))
            || audInterfacePathExists (audInterfaceSysfs (name, "bonding"))
            || audInterfacePathExists (std::string ("/proc/net/vlan/") + name))
        {
            media = { AUD_INTERFACE_KIND_OTHER, 0, true };
            return true;
        }

        if (audInterfacePathExists (audInterfaceSysfs (name, "wireless"))
            || audInterfacePathExists (audInterfaceSysfs (name, "phy80211")))
        {
            // Peer-to-peer and wireless-direct links are the system's own business.
            const bool systemOwned = std::strncmp (name, "awd", 3) == 0 || std::strncmp (name, "p2p", 3) == 0;
            // "wlan0" becomes wireless with its link up, while "p2p0" becomes unknown with its
            // link down and so ends up not usable. Neither reports a speed.
            media = { systemOwned ? AUD_INTERFACE_KIND_UNKNOWN : AUD_INTERFACE_KIND_WIRELESS, 0, ! systemOwned };
            return true;
        }

        long speed = 0, carrier = 0;
        media.kind = AUD_INTERFACE_KIND_ETHERNET;
        // An unreadable, zero or negative speed is stored as 0, so a reading of -1 never turns
        // into a huge unsigned value.
        media.speed = audInterfaceReadNumber (name, "speed", speed) && speed > 0 ? (std::uint32_t) speed : 0;

        // Carrier decides when it can be read; otherwise a known speed stands in as the sign of a
        // link.
        if (audInterfaceReadNumber (name, "carrier", carrier))
            media.linkUp = carrier == 1;
        else
            media.linkUp = media.speed != 0;

        return true;
    }

    // Takes the first IPv4 entry with the record's name and stops, so further addresses of that
    // interface are not reported. Without a match, address and netmask keep the zeros set by the
    // caller.
    void audInterfaceFillAddress (const ifaddrs* all, aud_interface& record)
    {
        for (const ifaddrs* entry = all; entry != nullptr; entry = entry->ifa_next)
        {
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET
                || std::strncmp (entry->ifa_name, record.name, sizeof (record.name) - 1) != 0)
                continue;

            aud_sockaddr_from_system (entry->ifa_addr, sizeof (sockaddr_in), &record.address);

            if (entry->ifa_netmask != nullptr && entry->ifa_netmask->sa_family == AF_INET)
                aud_sockaddr_from_system (entry->ifa_netmask, sizeof (sockaddr_in), &record.netmask);

            return;
        }
    }
}

aud_error_t aud_interface_list_with_env (aud_env* env, aud_interface** list, std::uint32_t* count)
{
    if (list == nullptr || count == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    ifaddrs* all = nullptr;

    if (getifaddrs (&all) != 0)
        return aud_socket_last_error();

    // Holds pointers into the getifaddrs list, not copies. Interfaces beyond
    // AUD_INTERFACE_LIST_MAX are left out.
    const ifaddrs* collected[AUD_INTERFACE_LIST_MAX];
    std::uint32_t numCollected = 0;

    for (const ifaddrs* entry = all; entry != nullptr && numCollected < AUD_INTERFACE_LIST_MAX; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;

        const auto* link = reinterpret_cast<const sockaddr_ll*> (entry->ifa_addr);

        // VLAN, bonding and bridge interfaces are Ethernet-type here too.
        if (link->sll_hatype == ARPHRD_ETHER || link->sll_hatype == ARPHRD_LOOPBACK)
            collected[numCollected++] = entry;
    }

    *list = nullptr;
    *count = 0;

    // Finding no interface counts as success, with a null list and a count of 0.
    if (numCollected == 0)
    {
        freeifaddrs (all);
        return AUD_SUCCESS;
    }

    auto* records = static_cast<aud_interface*> (std::calloc (numCollected, sizeof (aud_interface)));

    if (records == nullptr)
    {
        freeifaddrs (all);
        return AUD_ERR_NOMEMORY;
    }

    std::uint32_t kept = 0;

    for (std::uint32_t i = 0; i < numCollected; ++i)
    {
        const ifaddrs* entry = collected[i];
        const auto* link = reinterpret_cast<const sockaddr_ll*> (entry->ifa_addr);
        // Loopback keeps these preset values, since the condition below skips the media query for
        // it.
        audInterfaceMedia media { AUD_INTERFACE_KIND_LOOPBACK, 0, true };

        if (link->sll_hatype != ARPHRD_LOOPBACK && ! audInterfaceQueryMedia (entry->ifa_name, media))
        {
            aud_log (env != nullptr ? env->logger : nullptr, AUD_LOGLEVEL_WARNING,
                     "%s: couldn't get media interface properties for '%s': %s (%d)",
                     "aud_interface_list_with_env", entry->ifa_name, aud_error_get_description (AUD_ERR_NODEV),
                     (int) AUD_ERR_NODEV);
            continue;
        }

        // kept advances only for interfaces that pass, so the records stay contiguous: if the
        // second of four fails, the others fill slots 0 to 2.
        aud_interface& record = records[kept++];
        std::memset (&record, 0, sizeof (record));
        // Copying one byte less than the field holds leaves the last zero from memset as
        // terminator.
        std::strncpy (record.name, entry->ifa_name, sizeof (record.name) - 1);
        record.kind = media.kind;
        record.speed = media.speed;
        record.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0 ? 1 : 0;
        record.multicast = (entry->ifa_flags & IFF_MULTICAST) != 0 ? 1 : 0;
        // The smaller of the two lengths is copied, so a long hardware address cannot overrun mac
        // and a short one leaves zeros behind it.
        std::memcpy (record.mac, link->sll_addr, std::min<size_t> (link->sll_halen, sizeof (record.mac)));
        record.index = link->sll_ifindex != 0 ? (std::uint32_t) link->sll_ifindex : if_nametoindex (record.name);
        // Needs all three: administratively up, running, and a link according to the media query.
        // An interface that is up with its cable unplugged gets 0.
        record.usable = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0 && media.linkUp ? 1 : 0;
        audInterfaceFillAddress (all, record);
    }

    freeifaddrs (all);

    // The caller receives a block only together with a count above 0, so an array without records
    // is released here.
    if (kept == 0)
    {
        std::free (records);
        return AUD_SUCCESS;
    }

    *list = records;
    *count = kept;
    // Ownership of the calloc'ed array has now passed to the caller.
    return AUD_SUCCESS;
}
