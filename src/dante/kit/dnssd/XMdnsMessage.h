#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/**
    Multicast DNS messages as a querier reads and writes them.

    Names are held in their wire form, uncompressed: each label as a length
    byte and its bytes, ending in a zero byte ("\x05local\x00"). Record data
    holds names the same way (a PTR's target, an SRV's host), so that it can
    be compared and handed on as it is; other data is kept as it came.
*/
struct XMdnsQuestion
{
    std::string name;
    std::uint16_t type = 0;
    std::uint16_t recordClass = 0;
};

struct XMdnsRecord
{
    std::string name;
    std::uint16_t type = 0;
    std::uint16_t recordClass = 0;     // without the cache-flush bit
    bool cacheFlush = false;
    std::uint32_t ttl = 0;
    std::string data;
};

struct XMdnsMessage
{
    std::uint16_t id = 0;
    std::uint16_t flags = 0;
    std::vector<XMdnsQuestion> questions;
    std::vector<XMdnsRecord> records;   // answers, authority and additional records, in order

    bool isResponse() const { return (flags & 0x8000) != 0; }
};

enum : std::uint16_t
{
    XMdnsTypeA     = 1,
    XMdnsTypeNS    = 2,
    XMdnsTypeCNAME = 5,
    XMdnsTypePTR   = 12,
    XMdnsTypeTXT   = 16,
    XMdnsTypeSRV   = 33,
    XMdnsClassIN   = 1,
    XMdnsPort      = 5353
};

/** Reads a datagram; null when it is whole and well formed, otherwise why not
    (the message is then incomplete). Compression pointers must point back. */
const char* XmdnsDecode (const void* bytes, std::size_t size, XMdnsMessage& out);

/** "name.type.domain." (dots and backslashes inside a label escaped, other
    bytes below 0x20 and 0x7F as \DDD) into wire form; false when a label is
    empty or longer than 63 bytes or the name longer than 255. A last dot is
    optional. */
bool XmdnsNameFromText (const char* text, std::string& wire);

/** The wire form's text, escaped as above, with the last dot; "." for the root. */
std::string XmdnsNameText (const std::string& wire);

/** Appends one label in wire form; false when it is empty or longer than 63 bytes. */
bool XmdnsAppendLabel (std::string& wire, const char* label, std::size_t length);

/** The wire form with ASCII letters in lower case: names compare without regard to case. */
std::string XmdnsLowerName (const std::string& wire);

/** Whether two wire forms are one name, ASCII letters compared without regard to case. */
bool XmdnsSameName (const std::string& a, const std::string& b);

/** The first label's bytes, and the name after it (empty for the root). */
std::string XmdnsFirstLabel (const std::string& wire);
std::string XmdnsAfterFirstLabel (const std::string& wire);

//==============================================================================
/**
    Writes queries: questions, each with the answers already known for it.
    A packet holds its questions and then their answers, and stays within
    the size given; known answers that do not fit with their question follow
    in packets of their own, those before them carrying the truncated bit, as
    a responder expects them.
*/
class XMdnsQueryWriter
{
public:
    explicit XMdnsQueryWriter (std::size_t packetLimit);

    /** Adds a question and the answers known for it (records of its name). */
    void Xadd (const XMdnsQuestion& question, const std::vector<XMdnsRecord>& knownAnswers);

    /** The packets written, the last one finished. */
    std::vector<std::string> Xfinish();

private:
    std::size_t limit;
    std::vector<std::string> packets;
    std::string packet;
    std::uint16_t counts[2] {};          // questions, answers of the packet being written
    bool continuation = false;           // the packet carries known answers of the one before
    std::vector<std::pair<std::string, std::uint16_t>> written;   // lower-case name suffixes and their offsets
    std::vector<XMdnsQuestion> questions;      // of the packet being written, for writing it again
    std::vector<XMdnsRecord> answers;

    // Where an item began: the packet goes back there when the item does not fit.
    struct Mark
    {
        std::size_t packetSize;
        std::size_t names;
    };

    Mark begin();
    bool keep (const Mark& mark, std::size_t dataLength);
    bool put (const XMdnsQuestion& question);
    bool rebuild();
    bool put (const XMdnsRecord& answer);
    void putName (std::string& into, const std::string& wire);
    void close (bool truncated);
};
