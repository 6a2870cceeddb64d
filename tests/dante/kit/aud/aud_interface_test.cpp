#include <dante/kit/aud/aud_interface.h>

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdio>
#include <net/if.h>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
    juce::var runJson (const char* command)
    {
        std::string output;

        if (FILE* pipe = popen (command, "r"))
        {
            char chunk[4096];

            while (size_t n = fread (chunk, 1, sizeof (chunk), pipe))
                output.append (chunk, n);

            pclose (pipe);
        }

        return juce::JSON::parse (juce::String (output));
    }

    juce::String macText (const std::uint8_t* mac)
    {
        return juce::String::toHexString (mac, 6, 1).replaceCharacter (' ', ':');
    }

    bool hasFlag (const juce::var& link, const char* flag)
    {
        if (auto* flags = link["flags"].getArray())
            return flags->contains (juce::var (flag));

        return false;
    }

    std::uint32_t expectedKind (const juce::var& link)
    {
        const juce::String kind = link["linkinfo"]["info_kind"].toString();

        if (link["link_type"].toString() == "loopback")    return AUD_INTERFACE_KIND_LOOPBACK;
        if (kind == "bridge" || kind == "bond" || kind == "vlan")  return AUD_INTERFACE_KIND_OTHER;
        return AUD_INTERFACE_KIND_ETHERNET;
    }

    long sysfsNumber (const char* name, const char* attribute)
    {
        std::ifstream file (std::string ("/sys/class/net/") + name + "/" + attribute);
        long value = 0;
        return file >> value ? value : 0;
    }
}

TEST (AudInterface, ListMatchesTheSystemsView)
{
    aud_interface* list = nullptr;
    std::uint32_t count = 0;
    ASSERT_EQ (aud_interface_list (&list, &count), AUD_SUCCESS);

    const juce::var links = runJson ("ip -j -d link show");
    const juce::var addresses = runJson ("ip -j -4 addr show");
    ASSERT_TRUE (links.isArray());
    ASSERT_EQ ((int) count, links.size());

    for (const auto& link : *links.getArray())
    {
        const juce::String name = link["ifname"].toString();
        SCOPED_TRACE (name);
        const aud_interface* record = nullptr;

        for (std::uint32_t i = 0; i < count; ++i)
            if (name == list[i].name)
                record = &list[i];

        ASSERT_NE (record, nullptr);
        EXPECT_EQ ((int) record->index, (int) link["ifindex"]);
        EXPECT_EQ (macText (record->mac), link["address"].toString());
        EXPECT_EQ (record->kind, expectedKind (link));
        EXPECT_EQ (record->loopback, hasFlag (link, "LOOPBACK") ? 1u : 0u);
        EXPECT_EQ (record->multicast, hasFlag (link, "MULTICAST") ? 1u : 0u);

        const bool usable = hasFlag (link, "UP") && hasFlag (link, "LOWER_UP");
        EXPECT_EQ (record->usable, usable ? 1u : 0u);

        const std::uint32_t speed = record->kind == AUD_INTERFACE_KIND_ETHERNET
                                      ? (std::uint32_t) std::max (0L, sysfsNumber (record->name, "speed")) : 0u;
        EXPECT_EQ (record->speed, speed);

        juce::String address;

        for (const auto& a : *addresses.getArray())
            if (a["ifname"] == link["ifname"] && a["addr_info"].size() > 0)
                address = a["addr_info"][0]["local"].toString();

        char text[16] = {};

        if (address.isEmpty())
        {
            EXPECT_EQ (record->address.family, AUD_AF_UNSPEC);
        }
        else
        {
            ASSERT_EQ (record->address.family, AUD_AF_INET);
            EXPECT_EQ (juce::String (aud_inet_ntoa (record->address.address, text, sizeof (text))), address);
        }
    }

    // The namespace's own shape, spelled out.
    auto find = [&] (const char* name) -> const aud_interface&
    {
        for (std::uint32_t i = 0; i < count; ++i)
            if (std::strcmp (list[i].name, name) == 0)
                return list[i];

        static aud_interface none {};
        ADD_FAILURE() << name << " is not listed";
        return none;
    };

    char text[16];
    EXPECT_EQ (find ("lo").kind, AUD_INTERFACE_KIND_LOOPBACK);
    EXPECT_EQ (find ("dkv0").kind, AUD_INTERFACE_KIND_ETHERNET);
    EXPECT_EQ (find ("dkv0").usable, 1u);
    EXPECT_STREQ (aud_inet_ntoa (find ("dkv0").netmask.address, text, sizeof (text)), "255.255.255.0");
    EXPECT_EQ (find ("dkbr0").kind, AUD_INTERFACE_KIND_OTHER);
    EXPECT_EQ (find ("dkbr0").usable, 1u);
    EXPECT_EQ (find ("dkv2").usable, 0u) << "up, but its peer is down";
    EXPECT_EQ (find ("dkv3").usable, 0u);

    aud_interface_list_free (list);
}

TEST (AudInterface, LookupsByIndexNameAndLoopback)
{
    aud_interface loopback {};
    ASSERT_EQ (aud_interface_get_loopback (&loopback), AUD_SUCCESS);
    EXPECT_STREQ (loopback.name, "lo");
    EXPECT_EQ (aud_interface_get_loopback (nullptr), AUD_ERR_INVALIDPARAMETER);

    aud_interface byIndex {};
    ASSERT_EQ (aud_interface_get_by_index (&byIndex, loopback.index), AUD_SUCCESS);
    EXPECT_STREQ (byIndex.name, "lo");
    EXPECT_EQ (aud_interface_get_by_index (nullptr, 9999), AUD_ERR_NOTFOUND);

    aud_interface_identifier ids[4] {};
    ids[0].flags = AUD_INTERFACE_IDENTIFIER_NAME;
    std::strcpy (ids[0].name, "dkbr0");
    ids[1].flags = AUD_INTERFACE_IDENTIFIER_INDEX;
    ids[1].index = loopback.index;
    ids[2].flags = AUD_INTERFACE_IDENTIFIER_NAME | AUD_INTERFACE_IDENTIFIER_INDEX;
    std::strcpy (ids[2].name, "dkbr0");
    ids[2].index = loopback.index;
    ids[3].flags = AUD_INTERFACE_IDENTIFIER_NAME;
    std::strcpy (ids[3].name, "dkbr");

    ASSERT_EQ (aud_interface_get_identifiers (nullptr, ids, 4), AUD_SUCCESS);
    EXPECT_EQ (ids[0].flags, 3u);
    EXPECT_EQ (ids[0].index, if_nametoindex ("dkbr0"));
    EXPECT_EQ (ids[1].flags, 3u);
    EXPECT_STREQ (ids[1].name, "lo");
    EXPECT_EQ (ids[2].flags, 3u);
    EXPECT_STREQ (ids[2].name, "lo") << "with both given, the index decides";
    EXPECT_EQ (ids[3].flags, 0u) << "names match exactly";

    EXPECT_EQ (aud_interface_get_identifiers (nullptr, nullptr, 1), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_interface_get_identifiers (nullptr, ids, 0), AUD_ERR_INVALIDPARAMETER);
}
