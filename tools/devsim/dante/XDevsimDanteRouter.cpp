/*
 * Answers binary request datagrams the way a networked audio device would, from state kept in
 * memory. respond() filters a datagram and hands it to answer(), which reads it through a
 * bounds-checking reader, dispatches on the opcode, reads or changes the tx, rx, label and latency
 * state, and builds the reply with a writer. A profile row loaded from a tab-separated file sets
 * the limits and defaults that the replies report. List replies are built by a fitting helper that
 * may run its builder several times, so those builders must not change state. The counters in
 * knobs let a caller make the device stay silent, refuse or shorten its replies.
 */
#include "XDevsimDanteRouter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>

//==============================================================================
// The device's own writer and reader of ARCP messages: big-endian u16 and u32
// fields, data blocks reached through message-relative offsets.
struct XDevsimDanteRouterWriter
{
    // The whole message so far. Positions are passed around as offsets and not as pointers,
    // because each growth may move the storage.
    std::vector<std::uint8_t> m;

    // The ten header bytes are version, size, sequence number, opcode and status, two bytes each.
    // The size at offset 2 stays zero until done() is called.
    XDevsimDanteRouterWriter (std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode, std::uint16_t status)
    {
        m.assign (10, 0);
        put16 (0, version);
        put16 (4, seqnum);
        put16 (6, opcode);
        put16 (8, status);
    }

    // Overwrites bytes that already exist, so the space has to be reserved with grow(), array() or
    // block() first.
    void put16 (std::size_t at, std::uint16_t v)  { m[at] = (std::uint8_t) (v >> 8); m[at + 1] = (std::uint8_t) v; }
    void put32 (std::size_t at, std::uint32_t v)  { put16 (at, (std::uint16_t) (v >> 16)); put16 (at + 2, (std::uint16_t) v); }
    void grow (std::size_t bytes)                 { m.resize (m.size() + bytes, 0); }

    /** An array body: capacity byte, count byte and count × stride zeroed bytes. */
    void array (std::size_t count, std::size_t stride)
    {
        // Must be the first growth after construction, since the capacity and count bytes are
        // written at the fixed offsets 10 and 11. Entries therefore start at offset 12, which the
        // callers' index arithmetic relies on.
        grow (2 + count * stride);
        m[10] = 0;
        m[11] = (std::uint8_t) count;
    }

    std::size_t block (std::size_t bytes, std::size_t align)
    {
        // Pads from the start of the message, so alignment holds for the offset and not for the
        // memory address. With 45 bytes and an alignment of 4, three zeros are added and the block
        // starts at 48.
        while (m.size() % align != 0)
            m.push_back (0);

        const std::size_t at = m.size();
        grow (bytes);
        return at;
    }

    std::uint16_t text (const std::string& s)
    {
        // Copies the terminating zero too, because the receiver finds the end of a string by it.
        // Strings need no alignment.
        const std::size_t at = block (s.size() + 1, 1);
        std::memcpy (m.data() + at, s.c_str(), s.size() + 1);
        return (std::uint16_t) at;
    }

    std::uint16_t u32 (std::uint32_t v)
    {
        // The four-byte alignment matches what the 0x1101 handler demands of the value offsets it
        // receives.
        const std::size_t at = block (4, 4);
        put32 (at, v);
        return (std::uint16_t) at;
    }

    std::vector<std::uint8_t> done()
    {
        // The size is known once all blocks have been appended, so this has to be the last call on
        // a message.
        put16 (2, (std::uint16_t) m.size());
        return m;
    }
};

namespace
{
    struct XDevsimDanteRouterReader
    {
        // Borrowed pointer to the request; the datagram has to outlive the reader.
        const std::uint8_t* d;
        std::size_t n;

        // A field that does not fit in the message reads as 0, so handlers may read fields first
        // and check counts or ids afterwards. An id cut off by the end of the datagram becomes 0
        // and fails the "id < 1" tests.
        std::uint16_t u16 (std::size_t at) const  { return at + 2 <= n ? (std::uint16_t) ((d[at] << 8) | d[at + 1]) : 0; }
        std::uint32_t u32 (std::size_t at) const  { return ((std::uint32_t) u16 (at) << 16) | u16 (at + 2); }
        std::uint8_t byte (std::size_t at) const  { return at < n ? d[at] : 0; }

        /** A string at offset, at or after lower and terminated inside; false otherwise. */
        bool text (std::uint16_t offset, std::size_t lower, std::string& out) const
        {
            // Offset 0 means that no string was given, and offsets below 10 would point into the
            // header. The callers pass as lower the first byte after the entry area, so a string
            // cannot overlap the entries.
            if (offset == 0 || offset < lower || offset < 10 || offset >= n)
                return false;

            // The search is limited to the bytes left in the message, which guarantees that the
            // assign below stops inside it.
            const void* end = std::memchr (d + offset, 0, n - offset);

            if (end == nullptr)
                return false;

            out.assign (reinterpret_cast<const char*> (d + offset));
            return true;
        }

        /** The ids of the range list, by the receiver's range rule. */
        std::vector<int> ranges (int table) const
        {
            std::vector<int> ids;

            // A count larger than the datagram can hold ends at the last complete four-byte entry
            // instead of failing.
            for (std::size_t i = 0, count = byte (11); i < count && 12 + 4 * i + 4 <= n; ++i)
            {
                int start = u16 (12 + 4 * i), end = u16 (14 + 4 * i);

                // With a table of 8, the pair (3, 0) gives 3 to 8, (6, 20) gives 6 to 8, (0, 5)
                // gives just 5, and (0, 0) gives nothing. A start above the end also yields
                // nothing. Each id returned lies between 1 and table, so callers index their
                // vectors with id - 1 unchecked. Overlapping ranges repeat ids.
                if (start != 0)
                {
                    if (end > table || end == 0)
                        end = table;
                }
                else if (end >= 1 && end <= table)
                    start = end;
                else
                    continue;

                for (int id = start; id <= end; ++id)
                    ids.push_back (id);
            }

            return ids;
        }
    };

    bool xDevsimDanteValidLabel (const std::string& s)
    {
        // The 31-character limit excludes the terminating zero. Barring '@' also keeps the
        // "channel@device" text from subscription() unambiguous.
        return ! s.empty() && s.size() <= 31 && s.find_first_of (".=@") == std::string::npos;
    }

    bool xDevsimDanteValidDeviceName (const std::string& s)
    {
        // A hyphen is allowed inside the name but not at either end. The casts to unsigned char
        // are needed because isalnum is undefined for negative values.
        if (s.empty() || s.size() > 31 || ! std::isalnum ((unsigned char) s.front()) || ! std::isalnum ((unsigned char) s.back()))
            return false;

        return std::all_of (s.begin(), s.end(), [] (char c) { return std::isalnum ((unsigned char) c) || c == '-'; });
    }

    std::uint16_t xDevsimDanteVersion (const std::string& text)
    {
        // Packs major, minor and patch into 4, 4 and 8 bits: "2.8.5" becomes 0x2805. Parts missing
        // from the text stay 0, so "2.6" becomes 0x2600. The packed values compare in version
        // order, which the version checks in answer() use.
        unsigned a = 0, b = 0, c = 0;
        std::sscanf (text.c_str(), "%u.%u.%u", &a, &b, &c);
        return (std::uint16_t) ((a << 12) | ((b & 0xF) << 8) | (c & 0xFF));
    }

    std::string xDevsimDanteChannelName (int c)
    {
        char text[16];
        // At least two digits: 1 becomes "01", while 100 stays "100".
        std::snprintf (text, sizeof (text), "%02d", c);
        return text;
    }

    enum : std::uint16_t
    {
        // Status codes for the reply header. The "more" code marks a list reply that leaves out
        // some of the matching entries.
        xDevsimStatusOk      = 0x0001,
        xDevsimStatusMore    = 0x8112,
        xDevsimStatusVersion = 0x0011,
        xDevsimStatusUnsupported = 0x0031,
        xDevsimStatusInvalid = 0x0101,
        // Not a status but the largest list reply in bytes that the fitting helper aims for.
        xDevsimMaxMessage    = 1400
    };

    /** Builds with n entries, fewer while the message would not fit. */
    template <typename Build>
    std::pair<std::vector<std::uint8_t>, std::size_t> xDevsimDanteFit (std::size_t n, std::size_t split, Build build)
    {
        // A split of 0 means no cap on the number of entries.
        if (split != 0)
            n = std::min (n, split);

        for (;;)
        {
            auto message = build (n);

            if (message.size() <= xDevsimMaxMessage || n <= 1)
                return { message, n };

            // Scales the count by the overshoot. If 100 entries take 2800 bytes, the next try is
            // 100 * 1400 / 2800 = 50. Since the size is above the limit here, the count shrinks in
            // each round and the loop ends.
            n = std::max<std::size_t> (1, n * xDevsimMaxMessage / message.size());

            // Entries differ in length because of their strings, so the estimate can still be
            // slightly too large. One entry is dropped then, and the loop measures again.
            if (build (n).size() > xDevsimMaxMessage)
                --n;
        }
    }
}

//==============================================================================
std::vector<XDevsimDanteProfile> XDevsimDanteProfile::load (const std::string& path)
{
    std::vector<XDevsimDanteProfile> profiles;
    // A file that cannot be opened gives an empty list, the same as a file without usable rows.
    std::ifstream in (path);

    for (std::string line; std::getline (in, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;

        std::vector<std::string> f;
        std::stringstream cells (line);

        for (std::string cell; std::getline (cells, cell, '\t');)
            f.push_back (cell);

        // Columns beyond the nineteenth are ignored. A row that ends in a tab has no final cell,
        // since getline does not report an empty one at the end of the line, so an empty last
        // column makes the row too short.
        if (f.size() < 19)
            continue;

        // Base 0 lets a cell be decimal or hex with a 0x prefix, and a leading 0 means octal:
        // "0x10" is 16 and "010" is 8. stoul throws on an empty or non-numeric cell, which the
        // catch below turns into a skipped row.
        const auto number = [] (const std::string& s) { return (std::uint32_t) std::stoul (s, nullptr, 0); };
        XDevsimDanteProfile p;

        try
        {
            p.model = f[0];
            p.nodeFlags = (std::uint16_t) number (f[1]);
            p.maxTx = (std::uint16_t) number (f[2]);
            p.maxRx = (std::uint16_t) number (f[3]);
            p.txSlots = (std::uint16_t) number (f[4]);
            p.rxSlots = (std::uint16_t) number (f[5]);
            p.maxTxFlows = (std::uint16_t) number (f[6]);
            p.maxRxFlows = (std::uint16_t) number (f[7]);
            p.maxLabels = (std::uint16_t) number (f[8]);
            p.interfaces = (std::uint16_t) number (f[9]);
            p.rate = number (f[10]);
            // Cleared so that the encodings from the row replace whatever the profile starts with.
            p.encodings.clear();
            std::stringstream encodings (f[11]);

            // The cell holds numbers separated by spaces. Reading stops at the first one that does
            // not parse, which shortens the list but keeps the row.
            for (std::uint32_t e; encodings >> e;)
                p.encodings.push_back ((std::uint16_t) e);

            p.rxNamePattern = f[12];
            p.routerVersion = f[13];
            p.txLatencyNs = number (f[14]);
            p.rxLatencyNs = number (f[15]);
            p.fpp = (std::uint16_t) number (f[16]);
            p.writable = number (f[17]);
            p.macPrefix = f[18];
        }
        catch (const std::exception&)
        {
            // One bad number drops its row and leaves the other rows unaffected.
            continue;
        }

        profiles.push_back (p);
    }

    return profiles;
}

//==============================================================================
XDevsimDanteRouter::XDevsimDanteRouter (const XDevsimDanteProfile& p, int i, const std::string& name, int channels,
                                        const std::string& arcpVersionText)
    : profile (p), index (i), deviceName (name), defaultDeviceName (name),
      txLatency (p.txLatencyNs), rxLatency (p.rxLatencyNs), fpp (p.fpp), fppRx (p.fpp)
{
    // Keeps the name the device started with. A rename through 0x1001 leaves it alone, and 0x1000
    // raises a flag while the two names differ.
    advertisedName = name;
    setArcpVersion (arcpVersionText);
    setChannels (channels);
}

void XDevsimDanteRouter::setArcpVersion (const std::string& text)
{
    // Decides which requests are accepted and which optional parts some replies carry, besides
    // being sent in each reply header.
    version = xDevsimDanteVersion (text);
}

void XDevsimDanteRouter::setChannels (int count)
{
    // Both counts are capped by the profile. The extra rx channel is added after the cap, so rx
    // may exceed maxRx by one.
    const int txCount = std::min<int> (count, profile.maxTx);
    const int rxCount = std::min<int> (count, profile.maxRx) + rxExtra;
    tx.resize ((std::size_t) txCount);
    rx.resize ((std::size_t) std::max (0, rxCount));

    // Tx names are reset to their numbers on every call.
    for (int c = 1; c <= txCount; ++c)
        tx[(std::size_t) c - 1].name = xDevsimDanteChannelName (c);

    for (int c = 1; c <= (int) rx.size(); ++c)
    {
        char text[64];
        std::snprintf (text, sizeof (text), profile.rxNamePattern.c_str(), c);
        Rx& r = rx[(std::size_t) c - 1];

        // A name still equal to its old default follows the new default, while a name that was
        // changed survives. The test has to come before defaultName is overwritten below.
        if (r.name.empty() || r.name == r.defaultName)
            r.name = text;

        r.defaultName = text;
    }

    // Drops labels whose tx channel has gone, so that no label points past the end of tx. They do
    // not come back when the count grows again.
    labels.erase (std::remove_if (labels.begin(), labels.end(), [txCount] (const Label& l) { return l.channel > txCount; }),
                  labels.end());
}

void XDevsimDanteRouter::changeCapabilities()
{
    // Each call toggles between adding one rx channel and removing it again. The flag is flipped
    // first, so the resize below reads the new state.
    rxExtra = rxExtra == 0 ? 1 : 0;
    rx.resize (rxExtra != 0 ? rx.size() + 1 : rx.size() - 1);

    // Both names are set, so that resetting the name through 0x3001 gives "Extra" again.
    if (rxExtra != 0)
        rx.back().name = rx.back().defaultName = "Extra";
}

std::string XDevsimDanteRouter::subscription (int id) const
{
    // The range is tested before the element is read. An empty channel name is the mark of an
    // unsubscribed rx channel throughout this code.
    if (id < 1 || id > (int) rx.size() || rx[(std::size_t) id - 1].subChannel.empty())
        return "-";

    return rx[(std::size_t) id - 1].subChannel + "@" + rx[(std::size_t) id - 1].subDevice;
}

// Ids count from 1. These four lookups accept an unknown id and answer "-" or false.
std::string XDevsimDanteRouter::rxName (int id) const    { return id >= 1 && id <= (int) rx.size() ? rx[(std::size_t) id - 1].name : "-"; }
bool XDevsimDanteRouter::rxMuted (int id) const          { return id >= 1 && id <= (int) rx.size() && rx[(std::size_t) id - 1].muted; }
bool XDevsimDanteRouter::txMuted (int id) const          { return id >= 1 && id <= (int) tx.size() && tx[(std::size_t) id - 1].muted; }
bool XDevsimDanteRouter::txEnabled (int id) const        { return id >= 1 && id <= (int) tx.size() && tx[(std::size_t) id - 1].enabled; }

std::string XDevsimDanteRouter::txLabels (int id) const
{
    std::string text;

    // Several labels may sit on one channel; they are joined with commas in the order they are
    // stored.
    for (const auto& l : labels)
        if (l.channel == id)
            text += (text.empty() ? "" : ",") + l.text;

    return text.empty() ? "-" : text;
}

std::array<std::string, XDevsimDanteRouter::changeKinds> XDevsimDanteRouter::changeState() const
{
    // One text per kind of change, so that comparing two snapshots tells which kinds differ. Slot
    // 0 covers tx, 1 covers rx, 2 labels, 3 the devices subscribed to, and 4 the device name,
    // latencies and fpp values.
    std::array<std::ostringstream, changeKinds> s;

    for (const auto& t : tx)
        s[0] << t.name << '/' << t.enabled << t.muted << ';';

    for (const auto& r : rx)
    {
        // Subscribing to another device changes slots 1 and 3. Muting, renaming or choosing
        // another channel of the same device changes slot 1 alone.
        s[1] << r.name << '/' << r.subChannel << '@' << r.subDevice << '/' << r.muted << ';';
        s[3] << r.subDevice << ';';
    }

    for (const auto& l : labels)
        s[2] << l.id << '/' << l.channel << '/' << l.text << ';';

    s[4] << deviceName << '/' << txLatency << '/' << rxLatency << '/' << fpp << '/' << fppRx;
    std::array<std::string, changeKinds> state;

    for (std::size_t i = 0; i < changeKinds; ++i)
        state[i] = s[i].str();

    return state;
}

std::string XDevsimDanteRouter::summary() const
{
    std::ostringstream s;
    // The stream is switched back to decimal after the version, otherwise the label count would
    // print in hex.
    s << "name=" << deviceName << " model=" << profile.model << " tx=" << tx.size() << " rx=" << rx.size()
      << " arcp=0x" << std::hex << version << std::dec << " labels=" << labels.size();
    return s.str();
}

//==============================================================================
std::vector<std::vector<std::uint8_t>> XDevsimDanteRouter::respond (const std::uint8_t* data, std::size_t length)
{
    // An empty result means that nothing is sent back. Ten bytes is the size of the header.
    if (data == nullptr || length < 10)
        return {};

    const XDevsimDanteRouterReader r { data, length };

    // Only requests: a size that matches the datagram and a zero status.
    if (r.u16 (2) != length || r.u16 (8) != 0)
        return {};

    // Counted after the checks above, so malformed datagrams do not use up a drop. A dropped
    // request has no effect on the device state, because answer() is not reached.
    if (knobs.drop > 0)
    {
        --knobs.drop;
        return {};
    }

    return { answer (data, length) };
}

std::vector<std::uint8_t> XDevsimDanteRouter::answer (const std::uint8_t* data, std::size_t length)
{
    const XDevsimDanteRouterReader r { data, length };
    // The sequence number and opcode are echoed in every reply, which lets the requester match it
    // to its request.
    const std::uint16_t seqnum = r.u16 (4);
    const std::uint16_t opcode = r.u16 (6);
    const auto status = [&] (std::uint16_t code) { return XDevsimDanteRouterWriter (version, seqnum, opcode, code).done(); };

    // A request with a newer version than the device's own is refused before any state is touched.
    // The reply header carries the device's version.
    if (r.u16 (0) > version)
        return status (xDevsimStatusVersion);

    const int txCount = (int) tx.size();
    const int rxCount = (int) rx.size();

    switch (opcode)
    {
        case 0x2011: case 0x2020: case 0x2021: case 0x2030: case 0x2031:
        case 0x3001: case 0x3010: case 0x3014: case 0x3030: case 0x3031:
            // The refusal happens before the handler runs, so a refused change leaves the state as
            // it was. Opcodes outside this list do not use up the counter.
            if (knobs.refuse > 0)
            {
                --knobs.refuse;
                return status (xDevsimStatusInvalid);
            }
            break;

        default:
            break;
    }
    // A negative setting counts as 0, which means no cap.
    const std::size_t split = (std::size_t) std::max (0, knobs.split);
    // The order matters: the position of a key is its bit in profile.writable. 0x8205 is at
    // position 1, so mask 0x2 makes it writable. Inserting or moving a key would change the
    // meaning of the masks in the profile file.
    const std::vector<std::uint16_t> propertyKeys { 0x8204, 0x8205, 0x0210, 0x0211, 0x8301, 0x8302, 0x8306, 0x8304,
                                                    0x0310, 0x0311, 0x0303, 0x8021, 0x00F0, 0x0022, 0x0201, 0x8060 };

    // 0x0210 and 0x0211 both report fpp. 0x8306 reports the latency from the profile, so it stays
    // the same when 0x8301 is changed.
    const auto propertyValue = [&] (std::uint16_t key) -> std::uint32_t
    {
        switch (key)
        {
            case 0x8205: return txLatency;
            case 0x0210: return fpp;
            case 0x0211: return fpp;
            case 0x8301: return rxLatency;
            case 0x8306: return profile.rxLatencyNs;
            case 0x0310: return fppRx;
            default:     return 0;
        }
    };

    const auto propertyList = [&] (const std::vector<std::uint16_t>& keys)
    {
        XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
        w.array (keys.size(), 4);

        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const std::uint16_t key = keys[i];
            std::uint16_t value = (std::uint16_t) propertyValue (key);

            // Keys with the top bit set carry an offset to a value stored behind the list; the
            // others hold their 16-bit value in the entry itself. 0x8021 also has the top bit but
            // points to a string, so it has to be tested first.
            if (key == 0x8021)
                value = w.text (profile.model.substr (0, 15));
            else if ((key & 0x8000) != 0)
                value = w.u32 (propertyValue (key));

            w.put16 (12 + 4 * i, key);
            w.put16 (14 + 4 * i, value);
        }

        return w.done();
    };

    const auto formatBlock = [&] (XDevsimDanteRouterWriter& w)
    {
        // The block has a six-byte head and two bytes per encoding, with a minimum of 8 bytes. One
        // encoding gives 8 bytes and three give 12.
        const std::size_t at = w.block (std::max<std::size_t> (8, 6 + 2 * profile.encodings.size()), 4);
        w.put32 (at, profile.rate);
        w.m[at + 5] = (std::uint8_t) profile.encodings.size();

        for (std::size_t e = 0; e < profile.encodings.size(); ++e)
            w.put16 (at + 6 + 2 * e, profile.encodings[e]);

        return (std::uint16_t) at;
    };

    const auto rangeIds = [&] (int table) { return r.ranges (table); };

    switch (opcode)
    {
        case 0x0000:
        case 0x1F11:
        case 0x3210:
            return status (xDevsimStatusOk);

        case 0x1000:
        {
            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            // Fixed reply of 40 bytes; the offsets not written below stay zero.
            w.grow (30);
            w.put16 (10, profile.nodeFlags);
            w.put16 (12, (std::uint16_t) txCount);
            w.put16 (14, (std::uint16_t) rxCount);
            w.put16 (18, profile.txSlots);
            w.put16 (20, profile.rxSlots);
            w.put16 (22, profile.maxTxFlows);
            w.put16 (24, profile.maxRxFlows);
            w.put16 (26, profile.maxLabels);
            w.put16 (30, profile.interfaces);
            // The flag clears by itself once the device is renamed back to the advertised name.
            w.put32 (32, deviceName != advertisedName ? 0x20000u : 0u);
            return w.done();
        }

        case 0x1001:
        {
            std::string name;

            // The string sits directly at offset 10 here, with no offset field in front of it. A
            // missing terminator makes the request invalid.
            if (! r.text (10, 10, name))
                return status (xDevsimStatusInvalid);

            // An empty name asks for the default, so a request whose body is a single zero byte
            // resets the device name.
            if (name.empty())
                name = defaultDeviceName;

            if (! xDevsimDanteValidDeviceName (name))
                return status (xDevsimStatusInvalid);

            deviceName = name;

            // Called after the new name is stored and before the reply is built. The callback is
            // optional.
            if (onRename)
                onRename (name);

            return status (xDevsimStatusOk);
        }

        case 0x1002:
        {
            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            w.text (deviceName);
            return w.done();
        }

        case 0x1003:
        {
            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            // The fixed part ends at 20, which puts the names block at 20 and the versions block
            // at 30. The strings follow from 46.
            w.grow (10);
            const std::size_t names = w.block (10, 2);
            const std::size_t versions = w.block (16, 2);
            w.put16 (12, (std::uint16_t) names);
            w.put16 (14, (std::uint16_t) versions);
            // The string is appended before put16 runs, since arguments are evaluated first, and
            // put16 then indexes the grown buffer.
            w.put16 (names + 2, w.text (deviceName));
            w.put16 (names + 4, w.text (defaultDeviceName));
            w.put16 (names + 6, w.text (advertisedName));
            unsigned a = 0, b = 0, c = 0;
            std::sscanf (profile.routerVersion.c_str(), "%u.%u.%u", &a, &b, &c);
            // One byte each for major, minor and patch, with the lowest byte zero: "4.2.1" becomes
            // 0x04020100.
            w.put32 (versions + 4, (a << 24) | ((b & 0xFF) << 16) | ((c & 0xFF) << 8));
            w.put16 (versions + 8, version);
            return w.done();
        }

        case 0x1100:
        {
            std::vector<std::uint16_t> keys;

            // Unknown keys are left out without an error, so the reply can list fewer keys than
            // were asked for. Repeated keys are answered repeatedly.
            for (int i = 0, count = r.byte (11); i < count && 12 + 2 * i + 2 <= (int) length; ++i)
                if (std::find (propertyKeys.begin(), propertyKeys.end(), r.u16 (12 + 2 * (std::size_t) i)) != propertyKeys.end())
                    keys.push_back (r.u16 (12 + 2 * (std::size_t) i));

            return propertyList (keys);
        }

        case 0x1101:
        {
            std::vector<std::uint16_t> keys;
            // Values may start after the room reserved by the capacity byte, not after the entries
            // in use. A capacity of 2 puts the lower bound at 20.
            const std::size_t lower = 12 + 4 * (std::size_t) r.byte (10);

            for (int i = 0, count = r.byte (11); i < count; ++i)
            {
                const std::uint16_t key = r.u16 (12 + 4 * (std::size_t) i);
                const std::uint16_t field = r.u16 (14 + 4 * (std::size_t) i);
                const auto bit = std::find (propertyKeys.begin(), propertyKeys.end(), key) - propertyKeys.begin();

                // Unknown and read-only keys are skipped and missing from the reply, which is how
                // the requester can tell that they were not accepted.
                if (bit >= (long) propertyKeys.size() || (profile.writable & (1u << bit)) == 0)
                    continue;

                std::uint32_t value = field;

                if ((key & 0x8000) != 0)
                {
                    // The offset must lie behind the entry list, be a multiple of four, and leave
                    // room for all four bytes.
                    if (field < lower || field % 4 != 0 || field + 4u > length)
                        return status (xDevsimStatusInvalid);

                    value = r.u32 (field);
                }

                if (key == 0x8205) txLatency = value;
                if (key == 0x8301) rxLatency = value;
                if (key == 0x0211) fpp = (std::uint16_t) value;
                if (key == 0x0310) fppRx = (std::uint16_t) value;
                keys.push_back (key);
            }

            // The values are read back from the current state after the loop, and not copied from
            // the request.
            return propertyList (keys);
        }

        case 0x1102:
        {
            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            w.array (propertyKeys.size(), 4);

            for (std::size_t i = 0; i < propertyKeys.size(); ++i)
            {
                w.put16 (12 + 4 * i, propertyKeys[i]);
                // Bit 0 is set for each key and bit 1 for writable ones, giving 3 or 1. The shift
                // binds tighter than the OR.
                w.put16 (14 + 4 * i, (std::uint16_t) (1u | ((profile.writable >> i) & 1u) << 1));
            }

            return w.done();
        }

        case 0x3300:
        {
            // Offered from version 2.6.0 on; older versions answer as if the opcode were unknown.
            if (version < 0x2600)
                return status (xDevsimStatusUnsupported);

            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            w.grow (8);
            w.put16 (14, 14336);
            w.put16 (16, 14600);
            return w.done();
        }

        case 0x2000:
        {
            const std::vector<int> ids = rangeIds (txCount);
            const auto built = xDevsimDanteFit (ids.size(), split, [&] (std::size_t n)
            {
                // The status depends on the count being tried, so it is chosen inside the builder.
                // The requester has to ask again for the entries left out.
                XDevsimDanteRouterWriter w (version, seqnum, opcode, n < ids.size() ? xDevsimStatusMore : xDevsimStatusOk);
                w.array (n, 8);
                // One format block serves all entries, which keeps the message small. An empty
                // reply has none.
                const std::uint16_t format = n > 0 ? formatBlock (w) : 0;

                for (std::size_t i = 0; i < n; ++i)
                {
                    const Tx& t = tx[(std::size_t) ids[i] - 1];
                    w.put16 (12 + 8 * i, (std::uint16_t) ids[i]);
                    // An enabled and muted channel gives 0x000A, a plain enabled one 0x0002.
                    w.put16 (14 + 8 * i, (std::uint16_t) ((t.enabled ? 0x0002 : 0) | (t.muted ? 0x0008 : 0)));
                    w.put16 (16 + 8 * i, format);
                    w.put16 (18 + 8 * i, w.text (t.name));
                }

                return w.done();
            });
            return built.first;
        }

        case 0x3000:
        {
            const std::vector<int> ids = rangeIds (rxCount);
            const auto built = xDevsimDanteFit (ids.size(), split, [&] (std::size_t n)
            {
                XDevsimDanteRouterWriter w (version, seqnum, opcode, n < ids.size() ? xDevsimStatusMore : xDevsimStatusOk);
                w.array (n, 20);
                const std::uint16_t format = n > 0 ? formatBlock (w) : 0;

                for (std::size_t i = 0; i < n; ++i)
                {
                    const Rx& c = rx[(std::size_t) ids[i] - 1];
                    const std::size_t e = 12 + 20 * i;
                    const bool subscribed = ! c.subChannel.empty();
                    w.put16 (e, (std::uint16_t) ids[i]);
                    w.put16 (e + 2, (std::uint16_t) (0x0008 | (c.muted ? 0x0010 : 0)));
                    w.put16 (e + 4, format);

                    // Both offsets stay zero without a subscription, which this protocol's string
                    // rule treats as absent.
                    if (subscribed)
                    {
                        w.put16 (e + 6, w.text (c.subChannel));
                        w.put16 (e + 8, w.text (c.subDevice));
                    }

                    w.put16 (e + 10, w.text (c.name));
                    w.m[e + 12] = 1;
                    w.m[e + 13] = subscribed ? 1 : 0;
                    w.m[e + 15] = subscribed ? 9 : 0;
                }

                return w.done();
            });
            return built.first;
        }

        case 0x2010:
        {
            std::vector<const Label*> found;
            std::vector<int> ids = rangeIds (profile.maxLabels);
            // Labels are reported in ascending id, whatever the order of the ranges or of the
            // stored list.
            std::sort (ids.begin(), ids.end());

            for (int id : ids)
                for (const auto& l : labels)
                    if (l.id == id)
                        found.push_back (&l);

            // The pointers in found stay valid because nothing in this case changes labels.
            const auto built = xDevsimDanteFit (found.size(), split, [&] (std::size_t n)
            {
                XDevsimDanteRouterWriter w (version, seqnum, opcode, n < found.size() ? xDevsimStatusMore : xDevsimStatusOk);
                w.array (n, 6);

                for (std::size_t i = 0; i < n; ++i)
                {
                    w.put16 (12 + 6 * i, found[i]->id);
                    w.put16 (14 + 6 * i, found[i]->channel);
                    w.put16 (16 + 6 * i, w.text (found[i]->text));
                }

                return w.done();
            });
            return built.first;
        }

        case 0x2011:
        {
            const std::size_t lower = 12 + 6 * (std::size_t) r.byte (10);

            // Exactly one entry per request; 18 is the 12 bytes before it plus its six.
            if (r.byte (11) != 1 || length < 18)
                return status (xDevsimStatusInvalid);

            const std::uint16_t id = r.u16 (12), channel = r.u16 (14), offset = r.u16 (16);
            std::string text;
            std::uint16_t used = id;

            // Channel 0 together with offset 0 deletes the label with this id. An unknown id is an
            // error.
            if (channel == 0 && offset == 0)
            {
                const auto it = std::find_if (labels.begin(), labels.end(), [id] (const Label& l) { return l.id == id; });

                if (it == labels.end())
                    return status (xDevsimStatusInvalid);

                labels.erase (it);
            }
            else
            {
                if (channel < 1 || channel > txCount || ! r.text (offset, lower, text) || ! xDevsimDanteValidLabel (text))
                    return status (xDevsimStatusInvalid);

                // A label may not equal any tx channel name, ignoring case, so a name stands for
                // one thing on the device.
                for (const auto& t : tx)
                    if (strcasecmp (t.name.c_str(), text.c_str()) == 0)
                        return status (xDevsimStatusInvalid);

                auto same = std::find_if (labels.begin(), labels.end(),
                                          [&] (const Label& l) { return strcasecmp (l.text.c_str(), text.c_str()) == 0; });

                // Label texts are unique, ignoring case. A new label comes with id 0, which no
                // stored label has, so an existing text is refused there as well.
                if (same != labels.end() && same->id != id)
                    return status (xDevsimStatusInvalid);

                if (id == 0)
                {
                    // Takes the lowest free id: with 1, 2 and 4 in use it picks 3. If none is
                    // free, used ends at maxLabels + 1.
                    for (used = 1; used <= profile.maxLabels; ++used)
                        if (std::none_of (labels.begin(), labels.end(), [used] (const Label& l) { return l.id == used; }))
                            break;

                    if (used > profile.maxLabels)
                        return status (xDevsimStatusInvalid);

                    labels.push_back ({ used, channel, text });
                }
                else if (same != labels.end())
                {
                    // With an id given, the text has to match that label already, ignoring case.
                    // This moves the label to another channel or changes its letter case; a
                    // different text ends in the error below.
                    same->channel = channel;
                    same->text = text;
                }
                else
                    return status (xDevsimStatusInvalid);
            }

            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            w.array (1, 4);
            // Reports the id that was assigned, changed or deleted, so that a request with id 0
            // learns its new id.
            w.put16 (14, used);
            return w.done();
        }

        case 0x2020: case 0x2021: case 0x2030: case 0x2031:
        {
            // Ids outside the table are dropped by the range rule, so the request succeeds even if
            // it matches no channel.
            for (int id : rangeIds (txCount))
            {
                Tx& t = tx[(std::size_t) id - 1];

                if (opcode == 0x2020 || opcode == 0x2021)
                    t.enabled = opcode == 0x2020;
                else
                    t.muted = opcode == 0x2031;
            }

            return status (xDevsimStatusOk);
        }

        case 0x3030: case 0x3031: case 0x3014:
        {
            for (int id : rangeIds (rxCount))
            {
                Rx& c = rx[(std::size_t) id - 1];

                // Both strings are cleared together, keeping the rule that a channel without
                // subscription has neither.
                if (opcode == 0x3014)
                    c.subChannel.clear(), c.subDevice.clear();
                else
                    c.muted = opcode == 0x3031;
            }

            return status (xDevsimStatusOk);
        }

        case 0x3001:
        {
            const std::size_t lower = 12 + 4 * (std::size_t) r.byte (10);
            const std::uint16_t id = r.u16 (12), offset = r.u16 (14);
            std::string text;

            // The fields above were read before this check; in a short request they are 0 and the
            // id test rejects it.
            if (r.byte (11) != 1 || id < 1 || id > rxCount)
                return status (xDevsimStatusInvalid);

            // Offset 0 restores the default name. It is not checked as a label, since it comes
            // from the profile pattern and not from the request.
            if (offset == 0)
                text = rx[(std::size_t) id - 1].defaultName;
            else if (! r.text (offset, lower, text) || ! xDevsimDanteValidLabel (text))
                return status (xDevsimStatusInvalid);

            rx[(std::size_t) id - 1].name = text;
            return status (xDevsimStatusOk);
        }

        case 0x3010:
        {
            // All entries are checked before any is applied.
            const std::size_t lower = 12 + 20 * (std::size_t) r.byte (10);
            std::vector<std::pair<int, std::pair<std::string, std::string>>> changes;

            for (int i = 0, count = r.byte (11); i < count; ++i)
            {
                const std::size_t e = 12 + 6 * (std::size_t) i;
                const int id = r.u16 (e);
                const std::uint16_t ch = r.u16 (e + 2), dev = r.u16 (e + 4);
                std::string channel, device;

                // Returning here drops the changes collected so far, so one bad entry leaves all
                // subscriptions untouched.
                if (e + 6 > length || id < 1 || id > rxCount)
                    return status (xDevsimStatusInvalid);

                // Both offsets zero means unsubscribe: the strings stay empty and overwrite the
                // old ones below. If just one is zero, the string check fails and the request is
                // invalid.
                if (ch != 0 || dev != 0)
                {
                    // The device name "." is accepted as a special case, because the label rule
                    // bars dots.
                    if (! r.text (ch, lower, channel) || ! r.text (dev, lower, device) || ! xDevsimDanteValidLabel (channel)
                        || (device != "." && ! xDevsimDanteValidLabel (device)))
                        return status (xDevsimStatusInvalid);
                }

                changes.push_back ({ id, { channel, device } });
            }

            // Applied in request order, so the last entry wins when an id appears twice.
            for (const auto& c : changes)
            {
                rx[(std::size_t) c.first - 1].subChannel = c.second.first;
                rx[(std::size_t) c.first - 1].subDevice = c.second.second;
            }

            return status (xDevsimStatusOk);
        }

        case 0x2200:
        {
            const std::vector<int> ids = rangeIds (std::max<int> (1, profile.maxTxFlows));
            // There is a single tx flow, with id 1. It is reported if the first requested id is 1
            // and the device has tx channels and flows.
            const bool hasFlow = txCount > 0 && profile.maxTxFlows > 0 && ! ids.empty() && ids.front() <= 1;
            const std::uint16_t slots = (std::uint16_t) std::min<int> (txCount, profile.txSlots);
            XDevsimDanteRouterWriter w (version, seqnum, opcode, xDevsimStatusOk);
            w.array (hasFlow ? 1 : 0, 2);

            if (hasFlow)
            {
                const bool withStatus = version >= 0x2601;
                // Holds 16 fixed bytes, the address offset, one channel number per slot and, on
                // newer versions, the status offset. Four slots with status take 16 + 2 + 8 + 2 =
                // 28 bytes.
                const std::size_t record = w.block (16 + 2 + 2u * slots + (withStatus ? 2 : 0), 4);
                w.put16 (12, (std::uint16_t) record);
                w.put16 (record, 1);
                w.put32 (record + 4, profile.rate);
                w.m[record + 9] = 1;
                w.put16 (record + 10, profile.encodings.empty() ? 24 : profile.encodings[0]);
                w.put16 (record + 12, 1);
                w.put16 (record + 14, slots);

                // Slot n carries tx channel n, up to the slot limit of the profile.
                for (std::uint16_t s = 0; s < slots; ++s)
                    w.put16 (record + 18 + 2u * s, (std::uint16_t) (s + 1));

                const std::size_t address = w.block (8, 4);
                w.put16 (record + 16, (std::uint16_t) address);
                w.m[address + 1] = 2;
                w.put16 (address + 2, 4321);
                // Builds a multicast address from the low byte of the device index, so that
                // devices differ: index 3 gives 0xEFFF0301, which is 239.255.3.1. Indexes 256
                // apart share an address.
                w.put32 (address + 4, 0xEFFF0000u | ((std::uint32_t) (index & 0xFF) << 8) | 1u);

                if (withStatus)
                {
                    const std::size_t block = w.block (20, 4);
                    w.put16 (record + 18 + 2u * slots, (std::uint16_t) block);
                    w.m[block] = 10;
                    w.put16 (block + 10, w.text ("tx-flow-1"));
                }
            }

            return w.done();
        }

        case 0x3200:
        {
            // One flow per source device, a slot per source channel (as many as fit).
            std::map<std::string, std::map<std::string, std::vector<int>>> sources;

            // Groups rx ids by source device and then by source channel. With rx 1 on 01@B, rx 2
            // on 01@A and rx 3 on 02@B, device A has one channel and B has two.
            for (int id = 1; id <= rxCount; ++id)
                if (! rx[(std::size_t) id - 1].subChannel.empty())
                    sources[rx[(std::size_t) id - 1].subDevice][rx[(std::size_t) id - 1].subChannel].push_back (id);

            const std::vector<int> ids = rangeIds (std::max<int> (1, profile.maxRxFlows));
            std::vector<std::pair<int, const std::map<std::string, std::vector<int>>*>> flows;
            int flowId = 0;

            // The map is sorted, so flows are numbered by device name: A is 1 and B is 2 in that
            // case. The counter advances for flows that were not asked for too, so an id does not
            // depend on the requested range. A new subscription can renumber later flows.
            for (const auto& source : sources)
                if (++flowId <= profile.maxRxFlows && std::find (ids.begin(), ids.end(), flowId) != ids.end())
                    flows.push_back ({ flowId, &source.second });

            const auto built = xDevsimDanteFit (flows.size(), split, [&] (std::size_t n)
            {
                XDevsimDanteRouterWriter w (version, seqnum, opcode, n < flows.size() ? xDevsimStatusMore : xDevsimStatusOk);
                w.array (n, 2);
                // One bit per rx channel, rounded up to whole 16-bit words: 20 channels need 4
                // bytes.
                const std::uint16_t mapSize = (std::uint16_t) (((rxCount + 15) / 16) * 2);
                const bool withStatus = version >= 0x2600;

                for (std::size_t f = 0; f < n; ++f)
                {
                    const auto& channels = *flows[f].second;
                    // Source channels beyond the slot limit are left out of the flow.
                    const std::uint16_t slots = (std::uint16_t) std::min<std::size_t> (channels.size(), profile.rxSlots);
                    const std::size_t record = w.block (18 + 2 + 2u * slots + (withStatus ? 2 : 0), 4);
                    w.put16 (12 + 2 * f, (std::uint16_t) record);
                    w.put16 (record, (std::uint16_t) flows[f].first);
                    w.put32 (record + 4, profile.rate);
                    w.m[record + 9] = 1;
                    w.put16 (record + 10, profile.encodings.empty() ? 24 : profile.encodings[0]);
                    w.put16 (record + 12, 1);
                    w.put16 (record + 14, slots);
                    w.put16 (record + 16, mapSize);
                    const std::size_t address = w.block (8, 4);
                    w.put16 (record + 18, (std::uint16_t) address);
                    w.m[address + 1] = 2;
                    // Each flow gets its own port, counted up from the base that 0x3300 also
                    // reports.
                    w.put16 (address + 2, (std::uint16_t) (14336 + flows[f].first));
                    std::size_t s = 0;

                    for (auto it = channels.begin(); it != channels.end() && s < slots; ++it, ++s)
                    {
                        // Each slot has its own bitmap, because several rx channels may take the
                        // same source channel.
                        const std::size_t map = w.block (mapSize, 2);
                        w.put16 (record + 20 + 2 * s, (std::uint16_t) map);

                        for (int id : it->second)
                            w.m[map + 2 * (std::size_t) ((id - 1) >> 4) + (((id - 1) & 15) < 8 ? 1 : 0)]
                                |= (std::uint8_t) (1u << ((id - 1) & 7));
                    }

                    if (withStatus)
                    {
                        const std::size_t block = w.block (16, 4);
                        // The offset goes right after the slot offsets, in the two bytes that the
                        // record size reserved for it.
                        w.put16 (record + 20 + 2u * slots, (std::uint16_t) block);
                        w.m[block + 1] = 9;
                        w.put16 (block + 2, 1);
                        w.m[block + 4] = 8;
                        w.put16 (block + 12, 1);
                    }
                }

                return w.done();
            });
            return built.first;
        }

        default:
            // An unknown opcode still gets a reply, so the requester can tell it from a lost
            // datagram.
            return status (xDevsimStatusUnsupported);
    }
}
