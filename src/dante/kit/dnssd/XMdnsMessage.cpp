#include "XMdnsMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
    enum
    {
        C_headerSize = 12,
        C_longestName = 255,
        C_longestLabel = 63,
        C_mostPointers = 128,
        C_questionTail = 4,       // type and class
        C_recordTail = 10         // type, class, time to live and data length
    };

    std::uint16_t xMdnsRead16 (const std::uint8_t* at)
    {
        return (std::uint16_t) ((at[0] << 8) | at[1]);
    }

    std::uint32_t xMdnsRead32 (const std::uint8_t* at)
    {
        return ((std::uint32_t) at[0] << 24) | ((std::uint32_t) at[1] << 16) | ((std::uint32_t) at[2] << 8) | at[3];
    }

    void xMdnsPut16 (std::string& into, std::uint16_t value)
    {
        into += (char) (value >> 8);
        into += (char) (value & 0xFF);
    }

    void xMdnsSet16 (std::string& into, std::size_t at, std::uint16_t value)
    {
        into[at] = (char) (value >> 8);
        into[at + 1] = (char) (value & 0xFF);
    }

    // A name at *offset, compression followed, into wire form; *offset moves
    // past the name where it stands (a pointer is two bytes). Each pointer
    // must point before the label that holds it, so that no chain can loop.
    const char* xMdnsReadName (const std::uint8_t* bytes, std::size_t size, std::size_t& offset, std::string& wire)
    {
        wire.clear();
        std::size_t at = offset;
        std::size_t floor = offset;    // a pointer must point below this
        bool jumped = false;
        int pointers = 0;

        for (;;)
        {
            if (at >= size)
                return "a name runs past the end";

            const std::uint8_t length = bytes[at];

            if ((length & 0xC0) == 0xC0)
            {
                if (at + 1 >= size)
                    return "a name's pointer runs past the end";

                const std::size_t target = ((std::size_t) (length & 0x3F) << 8) | bytes[at + 1];

                if (target >= floor || ++pointers > C_mostPointers)
                    return "a name's pointer does not point back";

                if (! jumped)
                    offset = at + 2;

                jumped = true;
                floor = target;
                at = target;
                continue;
            }

            if ((length & 0xC0) != 0)
                return "a label of an unknown kind";

            if (at + 1 + length > size)
                return "a label runs past the end";

            if (wire.size() + 1 + length > C_longestName)
                return "a name longer than 255 bytes";

            wire.append (reinterpret_cast<const char*> (bytes + at), 1 + (std::size_t) length);
            at += 1 + length;

            if (length == 0)
                break;
        }

        if (! jumped)
            offset = at;

        return nullptr;
    }

    // Record data with the names of the types that hold them written out.
    const char* xMdnsReadData (const std::uint8_t* bytes, std::size_t end, std::size_t start, std::uint16_t type,
                               std::string& data)
    {
        std::size_t offset = start;
        std::string name;

        if (type == XMdnsTypeSRV)
        {
            if (end - start < 7)
                return "an SRV record too short";

            data.assign (reinterpret_cast<const char*> (bytes + start), 6);
            offset += 6;
        }
        else if (type == XMdnsTypePTR || type == XMdnsTypeCNAME || type == XMdnsTypeNS)
            data.clear();
        else
        {
            data.assign (reinterpret_cast<const char*> (bytes + start), end - start);
            return nullptr;
        }

        // Compression may point anywhere before; the name must end with the data.
        if (const char* error = xMdnsReadName (bytes, end, offset, name))
            return error;

        if (offset != end)
            return "a record's name does not fill its data";

        data += name;
        return nullptr;
    }
}

//==============================================================================
const char* XmdnsDecode (const void* from, std::size_t size, XMdnsMessage& out)
{
    const auto* bytes = static_cast<const std::uint8_t*> (from);
    out = XMdnsMessage();

    if (size < C_headerSize)
        return "shorter than a header";

    out.id = xMdnsRead16 (bytes);
    out.flags = xMdnsRead16 (bytes + 2);
    const std::size_t questions = xMdnsRead16 (bytes + 4);
    const std::size_t records = (std::size_t) xMdnsRead16 (bytes + 6) + xMdnsRead16 (bytes + 8) + xMdnsRead16 (bytes + 10);

    // Each question takes at least five bytes and each record eleven.
    if (questions * (1 + C_questionTail) + records * (1 + C_recordTail) > size - C_headerSize)
        return "counts beyond what the datagram can hold";

    out.questions.reserve (questions);
    out.records.reserve (records);
    std::size_t offset = C_headerSize;

    for (std::size_t i = 0; i < questions; ++i)
    {
        XMdnsQuestion q;

        if (const char* error = xMdnsReadName (bytes, size, offset, q.name))
            return error;

        if (size - offset < C_questionTail)
            return "a question runs past the end";

        q.type = xMdnsRead16 (bytes + offset);
        q.recordClass = (std::uint16_t) (xMdnsRead16 (bytes + offset + 2) & 0x7FFF);
        offset += C_questionTail;
        out.questions.push_back (std::move (q));
    }

    for (std::size_t i = 0; i < records; ++i)
    {
        XMdnsRecord r;

        if (const char* error = xMdnsReadName (bytes, size, offset, r.name))
            return error;

        if (size - offset < C_recordTail)
            return "a record runs past the end";

        r.type = xMdnsRead16 (bytes + offset);
        const std::uint16_t recordClass = xMdnsRead16 (bytes + offset + 2);
        r.recordClass = (std::uint16_t) (recordClass & 0x7FFF);
        r.cacheFlush = (recordClass & 0x8000) != 0;
        r.ttl = xMdnsRead32 (bytes + offset + 4);
        const std::size_t length = xMdnsRead16 (bytes + offset + 8);
        offset += C_recordTail;

        if (size - offset < length)
            return "a record's data runs past the end";

        if (const char* error = xMdnsReadData (bytes, offset + length, offset, r.type, r.data))
            return error;

        offset += length;
        out.records.push_back (std::move (r));
    }

    return nullptr;
}

//==============================================================================
bool XmdnsAppendLabel (std::string& wire, const char* label, std::size_t length)
{
    if (length == 0 || length > C_longestLabel || wire.size() + 1 + length + 1 > C_longestName)
        return false;

    wire += (char) length;
    wire.append (label, length);
    return true;
}

bool XmdnsNameFromText (const char* text, std::string& wire)
{
    wire.clear();

    if (text == nullptr)
        return false;

    if (text[0] == '\0' || (text[0] == '.' && text[1] == '\0'))
    {
        wire.assign (1, '\0');
        return true;
    }

    std::string label;

    for (const char* c = text;; ++c)
    {
        if (*c == '\0' || *c == '.')
        {
            // The end after a last dot.
            if (*c == '\0' && label.empty() && ! wire.empty())
                break;

            if (! XmdnsAppendLabel (wire, label.data(), label.size()))
                return false;

            label.clear();

            if (*c == '\0')
                break;

            continue;
        }

        if (*c != '\\')
        {
            label += *c;
            continue;
        }

        ++c;

        if (*c >= '0' && *c <= '9')
        {
            if (! (c[1] >= '0' && c[1] <= '9' && c[2] >= '0' && c[2] <= '9'))
                return false;

            const int value = (c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0');

            if (value > 255)
                return false;

            label += (char) value;
            c += 2;
        }
        else if (*c != '\0')
            label += *c;
        else
            return false;
    }

    wire += '\0';
    return true;
}

std::string XmdnsNameText (const std::string& wire)
{
    std::string text;

    for (std::size_t at = 0; at < wire.size() && wire[at] != '\0';)
    {
        const auto length = (std::size_t) (std::uint8_t) wire[at];

        for (std::size_t i = at + 1; i <= at + length && i < wire.size(); ++i)
        {
            const auto byte = (std::uint8_t) wire[i];

            if (byte == '.' || byte == '\\')
            {
                text += '\\';
                text += (char) byte;
            }
            else if (byte < 0x20 || byte == 0x7F)
            {
                char escaped[5];
                std::snprintf (escaped, sizeof (escaped), "\\%03u", (unsigned) byte);
                text += escaped;
            }
            else
                text += (char) byte;
        }

        text += '.';
        at += 1 + length;
    }

    return text.empty() ? std::string (".") : text;
}

static char xMdnsLower (char c)
{
    return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
}

std::string XmdnsLowerName (const std::string& wire)
{
    std::string lower = wire;
    std::transform (lower.begin(), lower.end(), lower.begin(), xMdnsLower);
    return lower;
}

bool XmdnsSameName (const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) { return xMdnsLower (x) == xMdnsLower (y); });
}

std::string XmdnsFirstLabel (const std::string& wire)
{
    if (wire.empty())
        return {};

    const auto length = std::min ((std::size_t) (std::uint8_t) wire[0], wire.size() - 1);
    return wire.substr (1, length);
}

std::string XmdnsAfterFirstLabel (const std::string& wire)
{
    if (wire.empty() || wire[0] == '\0')
        return {};

    const auto skip = 1 + (std::size_t) (std::uint8_t) wire[0];
    return skip < wire.size() ? wire.substr (skip) : std::string();
}

//==============================================================================
XMdnsQueryWriter::XMdnsQueryWriter (std::size_t packetLimit)
    : limit (std::max<std::size_t> (packetLimit, 512))
{
}

void XMdnsQueryWriter::Xadd (const XMdnsQuestion& question, const std::vector<XMdnsRecord>& knownAnswers)
{
    // A question never goes into a packet that only carries the answers of another.
    if (continuation)
        close (false);

    // With the packet's other questions if the whole group fits; the
    // questions come first, so one added after answers moves them all.
    if (counts[0] + counts[1] > 0)
    {
        const Mark mark { packet.size(), written.size() };
        const std::uint16_t questionCount = counts[0];
        const bool afterAnswers = counts[1] > 0;
        questions.push_back (question);
        bool fits = afterAnswers ? rebuild() : put (question);

        for (auto answer = knownAnswers.begin(); fits && answer != knownAnswers.end(); ++answer)
            fits = put (*answer);

        if (fits)
        {
            answers.insert (answers.end(), knownAnswers.begin(), knownAnswers.end());
            return;
        }

        questions.pop_back();

        if (afterAnswers)
            rebuild();
        else
        {
            packet.resize (mark.packetSize);
            written.resize (mark.names);
            counts[0] = questionCount;
            counts[1] = 0;
        }

        close (false);
    }

    put (question);
    questions.push_back (question);

    for (const auto& answer : knownAnswers)
    {
        if (put (answer))
        {
            answers.push_back (answer);
            continue;
        }

        close (true);
        continuation = true;

        if (put (answer))    // an answer too long for a packet of its own is left out
            answers.push_back (answer);
    }
}

std::vector<std::string> XMdnsQueryWriter::Xfinish()
{
    close (false);
    return std::move (packets);
}

bool XMdnsQueryWriter::rebuild()
{
    packet.clear();
    written.clear();
    counts[0] = counts[1] = 0;
    bool fits = true;

    for (const auto& q : questions)
        fits = fits && put (q);

    for (const auto& a : answers)
        fits = fits && put (a);

    return fits;
}

bool XMdnsQueryWriter::put (const XMdnsQuestion& question)
{
    const Mark mark = begin();
    putName (packet, question.name);
    xMdnsPut16 (packet, question.type);
    xMdnsPut16 (packet, question.recordClass);

    if (! keep (mark, 0))
        return false;

    ++counts[0];
    return true;
}

XMdnsQueryWriter::Mark XMdnsQueryWriter::begin()
{
    if (packet.empty())
        packet.assign (C_headerSize, '\0');

    return { packet.size(), written.size() };
}

bool XMdnsQueryWriter::keep (const Mark& mark, std::size_t dataLength)
{
    if (packet.size() <= limit && dataLength <= 0xFFFF)
        return true;

    packet.resize (mark.packetSize);
    written.resize (mark.names);
    return false;
}

bool XMdnsQueryWriter::put (const XMdnsRecord& answer)
{
    const Mark mark = begin();
    putName (packet, answer.name);
    xMdnsPut16 (packet, answer.type);
    xMdnsPut16 (packet, answer.recordClass);
    xMdnsPut16 (packet, (std::uint16_t) (answer.ttl >> 16));
    xMdnsPut16 (packet, (std::uint16_t) (answer.ttl & 0xFFFF));
    const std::size_t lengthAt = packet.size();
    xMdnsPut16 (packet, 0);

    // A PTR's target shares the question's name: written as a pointer to it.
    if (answer.type == XMdnsTypePTR)
        putName (packet, answer.data);
    else
        packet += answer.data;

    const std::size_t length = packet.size() - lengthAt - 2;

    if (! keep (mark, length))
        return false;

    xMdnsSet16 (packet, lengthAt, (std::uint16_t) length);
    ++counts[1];
    return true;
}

void XMdnsQueryWriter::putName (std::string& into, const std::string& wire)
{
    const std::string lower = XmdnsLowerName (wire);

    for (std::size_t at = 0; at < wire.size() && wire[at] != '\0';)
    {
        const std::string suffix = lower.substr (at);
        const auto found = std::find_if (written.begin(), written.end(),
                                         [&suffix] (const auto& w) { return w.first == suffix; });

        if (found != written.end())
        {
            xMdnsPut16 (into, (std::uint16_t) (0xC000 | found->second));
            return;
        }

        if (into.size() < 0x3FFF)
            written.emplace_back (suffix, (std::uint16_t) into.size());

        const auto length = (std::size_t) (std::uint8_t) wire[at];
        into.append (wire, at, 1 + length);
        at += 1 + length;
    }

    into += '\0';
}

void XMdnsQueryWriter::close (bool truncated)
{
    if (counts[0] > 0 || counts[1] > 0)
    {
        // Header: id 0, a standard query, the truncated bit when answers follow.
        xMdnsSet16 (packet, 2, truncated ? 0x0200 : 0);
        xMdnsSet16 (packet, 4, counts[0]);
        xMdnsSet16 (packet, 6, counts[1]);
        packets.push_back (std::move (packet));
    }

    packet.clear();
    written.clear();
    questions.clear();
    answers.clear();
    counts[0] = counts[1] = 0;
    continuation = false;
}
