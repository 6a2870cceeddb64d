#include "XDevsimDanteConmon.h"

#include <cstdio>
#include <cstring>

namespace
{
    enum : std::uint16_t
    {
        xDevsimDanteConmonHeadSize = 24,
        xDevsimDanteConmonBodyVersion = 0x0726,
        xDevsimDanteConmonMaxBody = 1448
    };

    const std::uint8_t xDevsimDanteConmonVendor[8] = { 'A', 'u', 'd', 'i', 'n', 'a', 't', 'e' };

    void xDevsimDanteConmonPut16 (std::vector<std::uint8_t>& m, std::size_t at, std::uint16_t v)
    {
        m[at] = (std::uint8_t) (v >> 8);
        m[at + 1] = (std::uint8_t) v;
    }

    void xDevsimDanteConmonPut32 (std::vector<std::uint8_t>& m, std::size_t at, std::uint32_t v)
    {
        xDevsimDanteConmonPut16 (m, at, (std::uint16_t) (v >> 16));
        xDevsimDanteConmonPut16 (m, at + 2, (std::uint16_t) v);
    }

    /** An address in host order, written in network order. */
    void xDevsimDanteConmonPutAddress (std::vector<std::uint8_t>& m, std::size_t at, std::uint32_t address)
    {
        xDevsimDanteConmonPut32 (m, at, address);
    }

    void xDevsimDanteConmonPutText (std::vector<std::uint8_t>& m, std::size_t at, const std::string& text, std::size_t field)
    {
        std::memcpy (m.data() + at, text.data(), std::min (text.size(), field - 1));
    }

    std::uint16_t xDevsimDanteConmonGet16 (const std::uint8_t* p) { return (std::uint16_t) ((p[0] << 8) | p[1]); }
    std::uint32_t xDevsimDanteConmonGet32 (const std::uint8_t* p)
    {
        return ((std::uint32_t) xDevsimDanteConmonGet16 (p) << 16) | xDevsimDanteConmonGet16 (p + 2);
    }

    /** "4.1.0" as major, minor and bugfix in one word. */
    std::uint32_t xDevsimDanteConmonVersion (const std::string& text)
    {
        unsigned a = 0, b = 0, c = 0;
        std::sscanf (text.c_str(), "%u.%u.%u", &a, &b, &c);
        return ((a & 0xFF) << 24) | ((b & 0xFF) << 16) | (c & 0xFFFF);
    }

    /** The status type a query or control type asks for. */
    std::uint16_t xDevsimDanteConmonStatusOf (std::uint16_t type)
    {
        switch (type)
        {
            case 0x00C0: case 0x00C1: return 0x00C0;
            case 0x0060: case 0x0061: return 0x0060;
            case 0x0011: case 0x0013: return 0x0011;
            case 0x0020: case 0x0021: return 0x0020;
            case 0x0040: case 0x0041: return 0x0040;
            case 0x0080: case 0x0081: return 0x0080;
            case 0x0082: case 0x0083: return 0x0082;
            default: return 0;
        }
    }

    const std::uint32_t xDevsimDanteConmonRates[] = { 44100, 48000, 88200, 96000 };
}

const std::uint16_t XDevsimDanteConmon::noticeTypes[XDevsimDanteRouter::changeKinds] = { 0x0101, 0x0102, 0x0103, 0x0105,
                                                                                        0x0106 };

XDevsimDanteConmon::XDevsimDanteConmon (const XDevsimDanteProfile& p, int i, std::uint32_t a, std::uint32_t n)
    : profile (p), index (i), address (a), netmask (n), sampleRate (p.rate),
      encoding (p.encodings.empty() ? 24 : p.encodings.front())
{
}

const std::vector<std::uint16_t>& XDevsimDanteConmon::pushedStatuses()
{
    static const std::vector<std::uint16_t> types { 0x0020, 0x0080 };
    return types;
}

std::vector<std::uint8_t> XDevsimDanteConmon::message (std::vector<std::uint8_t> b, bool audinate, std::uint16_t& counter)
{
    std::vector<std::uint8_t> m (xDevsimDanteConmonHeadSize, 0);
    xDevsimDanteConmonPut16 (m, 0, 0xFFFF);
    xDevsimDanteConmonPut16 (m, 2, (std::uint16_t) (xDevsimDanteConmonHeadSize + b.size()));
    counter = (std::uint16_t) (counter + 1);
    xDevsimDanteConmonPut16 (m, 4, counter);
    // The instance id of the device's "_netaudio-cmc" record: id 001dc1fffeNNNNNN, process 0.
    const std::uint8_t id[8] = { 0x00, 0x1d, 0xc1, 0xff, 0xfe, (std::uint8_t) (index >> 16), (std::uint8_t) (index >> 8),
                                 (std::uint8_t) index };
    std::memcpy (m.data() + 8, id, 8);

    if (audinate)
        std::memcpy (m.data() + 16, xDevsimDanteConmonVendor, 8);

    m.insert (m.end(), b.begin(), b.end());
    return m;
}

std::vector<std::uint8_t> XDevsimDanteConmon::keepAlive()
{
    return message ({}, false, keepAliveSeqnum);
}

std::vector<std::uint8_t> XDevsimDanteConmon::notice (std::uint16_t type)
{
    std::vector<std::uint8_t> b (8, 0);
    xDevsimDanteConmonPut16 (b, 0, xDevsimDanteConmonBodyVersion);
    xDevsimDanteConmonPut16 (b, 2, type);
    return message (b, true, seqnum);
}

std::vector<std::uint8_t> XDevsimDanteConmon::status (std::uint16_t type)
{
    return message (body (type), true, seqnum);
}

std::vector<std::uint8_t> XDevsimDanteConmon::body (std::uint16_t type) const
{
    const std::uint16_t interfaces = std::max<std::uint16_t> (1, std::min<std::uint16_t> (profile.interfaces, 2));
    std::vector<std::uint8_t> b;

    const auto start = [&b, type] (std::size_t size) {
        b.assign (size, 0);
        xDevsimDanteConmonPut16 (b, 0, xDevsimDanteConmonBodyVersion);
        xDevsimDanteConmonPut16 (b, 2, type);
    };

    switch (type)
    {
        case 0x00C0:    // manufacturer versions
        {
            start (312);
            const std::uint8_t manufacturer[8] = { 'K', 'A', 'V', 'R', 'E', 'L', 0, 1 };
            std::memcpy (b.data() + 8, manufacturer, 8);
            xDevsimDanteConmonPutText (b, 16, profile.model, 9);
            xDevsimDanteConmonPutText (b, 52, "Kavrel Simulated", 128);
            xDevsimDanteConmonPutText (b, 180, profile.model, 128);
            xDevsimDanteConmonPut32 (b, 308, 0x01020000);
            break;
        }

        case 0x0060:    // versions
        {
            start (64 + 32);
            xDevsimDanteConmonPut32 (b, 8, xDevsimDanteConmonVersion (profile.routerVersion));
            xDevsimDanteConmonPut32 (b, 12, xDevsimDanteConmonVersion (profile.routerVersion));
            xDevsimDanteConmonPut32 (b, 28, 0x00000001);
            xDevsimDanteConmonPut32 (b, 40, 1000u + (std::uint32_t) index);
            xDevsimDanteConmonPut32 (b, 44, 2000u + (std::uint32_t) index);
            xDevsimDanteConmonPutText (b, 64, profile.model, 32);
            break;
        }

        case 0x0011:    // interfaces: the first carries the device's address, a second has no link
        {
            start (12 + 28u * interfaces);

            for (std::uint16_t i = 0; i < interfaces; ++i)
            {
                const std::size_t r = 12 + 28u * i;
                unsigned mac[4] = {};
                std::sscanf (profile.macPrefix.c_str(), "%x:%x:%x:%x", &mac[0], &mac[1], &mac[2], &mac[3]);

                for (int k = 0; k < 4; ++k)
                    b[r + 6 + (std::size_t) k] = (std::uint8_t) mac[k];

                b[r + 10] = (std::uint8_t) i;
                b[r + 11] = (std::uint8_t) index;

                if (i == 0)
                {
                    xDevsimDanteConmonPut32 (b, r, 1000);
                    xDevsimDanteConmonPut16 (b, r + 4, 0x0001);
                    xDevsimDanteConmonPutAddress (b, r + 12, address);
                    xDevsimDanteConmonPutAddress (b, r + 16, netmask);
                }
            }

            xDevsimDanteConmonPut16 (b, 8, interfaces);
            break;
        }

        case 0x0020:    // clocking: device 1 is the clock master, the others follow it
        {
            const std::size_t ports = interfaces;
            const std::size_t extension = 48 + 4 * ports;
            start (extension + 8);
            xDevsimDanteConmonPut16 (b, 10, 3);
            b[14] = preferredMaster ? 1 : 0;
            xDevsimDanteConmonPut32 (b, 16, index == 1 ? 0 : 12u + (std::uint32_t) index);
            xDevsimDanteConmonPut16 (b, 44, (std::uint16_t) ports);
            xDevsimDanteConmonPut16 (b, 46, (std::uint16_t) extension);

            for (std::size_t p = 0; p < ports; ++p)
                xDevsimDanteConmonPut16 (b, 48 + 4 * p, p > 0 ? 3 : index == 1 ? 6 : 9);

            xDevsimDanteConmonPut16 (b, extension, 0x0003);
            xDevsimDanteConmonPut32 (b, extension + 4, 250);
            break;
        }

        case 0x0080:    // sample rate
        case 0x0082:    // encoding
        {
            const bool rates = type == 0x0080;
            std::vector<std::uint32_t> values;

            if (rates)
                values.assign (std::begin (xDevsimDanteConmonRates), std::end (xDevsimDanteConmonRates));
            else
                values.assign (profile.encodings.begin(), profile.encodings.end());

            start (16 + 4 * values.size());
            xDevsimDanteConmonPut16 (b, 8, 16);
            xDevsimDanteConmonPut16 (b, 10, (std::uint16_t) values.size());
            xDevsimDanteConmonPut32 (b, 12, rates ? sampleRate : encoding);

            for (std::size_t v = 0; v < values.size(); ++v)
                xDevsimDanteConmonPut32 (b, 16 + 4 * v, values[v]);

            break;
        }

        case 0x0040:    // interface statistics: a block per interface with one port
        {
            const std::size_t blocks = 12 + 2u * interfaces;
            start (blocks + 24u * interfaces);
            xDevsimDanteConmonPut16 (b, 8, interfaces);

            for (std::uint16_t i = 0; i < interfaces; ++i)
            {
                const std::size_t block = blocks + 24u * i;
                xDevsimDanteConmonPut16 (b, 10 + 2u * i, (std::uint16_t) block);
                xDevsimDanteConmonPut16 (b, block, 1);
                xDevsimDanteConmonPut16 (b, block + 2, (std::uint16_t) (block + 4));
                xDevsimDanteConmonPut32 (b, block + 4, i == 0 ? 120u + (std::uint32_t) index : 0);
                xDevsimDanteConmonPut32 (b, block + 8, i == 0 ? 80u + (std::uint32_t) index : 0);
                xDevsimDanteConmonPut32 (b, block + 12, i == 0 ? txErrors : 0);
                xDevsimDanteConmonPut32 (b, block + 16, i == 0 ? rxErrors : 0);
                xDevsimDanteConmonPut16 (b, block + 22, i == 0 ? 0x0001 : 0);
            }

            break;
        }

        default:
            break;
    }

    return b;
}

bool XDevsimDanteConmon::control (std::uint16_t type, const std::uint8_t* b, std::size_t size)
{
    switch (type)
    {
        case 0x0021:
            if (size >= 13 && (xDevsimDanteConmonGet16 (b + 8) & 0x0002) != 0)
                preferredMaster = b[12] != 0;
            if (size >= 36 && (xDevsimDanteConmonGet16 (b + 32) & 0x0004) != 0)
                slaveOnly = (xDevsimDanteConmonGet16 (b + 34) & 0x0004) != 0;
            return true;

        case 0x0081:
            if (size >= 16 && (xDevsimDanteConmonGet32 (b + 8) & 1) != 0)
            {
                const std::uint32_t wanted = xDevsimDanteConmonGet32 (b + 12);

                for (auto r : xDevsimDanteConmonRates)
                    if (r == wanted)
                        sampleRate = wanted;
            }
            return true;

        case 0x0083:
            if (size >= 16 && (xDevsimDanteConmonGet32 (b + 8) & 1) != 0)
                for (auto e : profile.encodings)
                    if (e == xDevsimDanteConmonGet32 (b + 12))
                        encoding = e;
            return true;

        case 0x0041:
            if (size >= 17 && (b[12] != 0 || b[16] != 0))
                txErrors = rxErrors = 0;
            return true;

        case 0x0013:
            return true;

        case 0x0090:    // reset: the flag says the mode is meant
            if (size >= 12 && (xDevsimDanteConmonGet16 (b + 8) & 1) != 0)
                ++resetCount;
            return true;

        default:
            return false;
    }
}

std::vector<std::vector<std::uint8_t>> XDevsimDanteConmon::respond (const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length < xDevsimDanteConmonHeadSize || length > xDevsimDanteConmonHeadSize + xDevsimDanteConmonMaxBody
        || xDevsimDanteConmonGet16 (data + 2) != length)
        return {};

    if (length == xDevsimDanteConmonHeadSize)
        return { keepAlive() };

    const std::uint8_t* b = data + xDevsimDanteConmonHeadSize;
    const std::size_t size = length - xDevsimDanteConmonHeadSize;

    if (std::memcmp (data + 16, xDevsimDanteConmonVendor, 8) != 0 || size < 8)
        return {};

    const std::uint16_t type = xDevsimDanteConmonGet16 (b + 2);
    auto& kept = bodies[type];
    ++kept.first;
    kept.second.assign (b, b + size);

    if (size == 8 && type == 0x0063)
    {
        ++identifyCount;
        return {};
    }

    if (size > 8 && ! control (type, b, size))
        return {};

    const std::uint16_t answer = xDevsimDanteConmonStatusOf (type);

    if (answer == 0)
        return {};

    return { status (answer) };
}

std::string XDevsimDanteConmon::state() const
{
    return "rate " + std::to_string (sampleRate) + " encoding " + std::to_string (encoding) + " preferred "
         + (preferredMaster ? "1" : "0") + " slaveonly " + (slaveOnly ? "1" : "0") + " txerrors " + std::to_string (txErrors)
         + " rxerrors " + std::to_string (rxErrors) + " resets " + std::to_string (resetCount) + " identified "
         + std::to_string (identifyCount);
}

std::string XDevsimDanteConmon::received (std::uint16_t type) const
{
    const auto found = bodies.find (type);

    if (found == bodies.end())
        return "0 -";

    static const char* const digits = "0123456789abcdef";
    std::string hex;

    for (auto byte : found->second.second)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }

    return std::to_string (found->second.first) + " " + hex;
}
