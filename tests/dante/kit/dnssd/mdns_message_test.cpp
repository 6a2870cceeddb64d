// The querier's multicast DNS messages: responses as the link carries them
// (compressed names, the cache-flush bit), names in text and wire form, and
// queries with their known answers.
#include <dante/kit/dnssd/XMdnsMessage.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
    // Takes ints because values above 127 in a braced list might not fit a char. The string keeps
    // zero bytes, which a plain literal would end at.
    std::string mdnsTestBytes (std::initializer_list<int> bytes)
    {
        std::string result;

        for (int b : bytes)
            result += (char) b;

        return result;
    }

    // Encodes a name for use as an expected value. A failure is reported with its text but does
    // not stop the test, since a function returning a value cannot use ASSERT.
    std::string mdnsTestWire (const char* text)
    {
        std::string wire;
        EXPECT_TRUE (XmdnsNameFromText (text, wire)) << text;
        return wire;
    }
}

// The pointers in the packet count from its first byte: c0 0c leads to the type at 12, c0 1f to
// "local" at 31, c0 30 to the instance at 48 and c0 4e to the host at 78. Adding or removing a
// byte shifts all pointers to what lies behind it.
TEST (MdnsMessage, ReadsAResponseWithCompressedNamesAndTheCacheFlushBit)
{
    // A device's answer to a browse: the PTR, and its SRV, TXT and address as additional records.
    const std::string packet = mdnsTestBytes ({
        0x00, 0x00, 0x84, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03,
        // 12: _netaudio-arc._udp.local PTR, TTL 4500
        0x0d, '_', 'n', 'e', 't', 'a', 'u', 'd', 'i', 'o', '-', 'a', 'r', 'c', 0x04, '_', 'u', 'd', 'p',
        0x05, 'l', 'o', 'c', 'a', 'l', 0x00, 0x00, 0x0c, 0x00, 0x01, 0x00, 0x00, 0x11, 0x94, 0x00, 0x0c,
        // 48: "Stage.Box" and a pointer to the type
        0x09, 'S', 't', 'a', 'g', 'e', '.', 'B', 'o', 'x', 0xc0, 0x0c,
        // SRV of the instance, cache-flush, TTL 120: port 4440, host dante-01 + pointer to "local"
        0xc0, 0x30, 0x00, 0x21, 0x80, 0x01, 0x00, 0x00, 0x00, 0x78, 0x00, 0x11,
        0x00, 0x00, 0x00, 0x00, 0x11, 0x58, 0x08, 'd', 'a', 'n', 't', 'e', '-', '0', '1', 0xc0, 0x1f,
        // TXT of the instance
        0xc0, 0x30, 0x00, 0x10, 0x80, 0x01, 0x00, 0x00, 0x11, 0x94, 0x00, 0x07,
        0x06, 'a', 'r', 'c', 'p', '=', '1',
        // 4-byte address of the host (pointer into the SRV's data)
        0xc0, 0x4e, 0x00, 0x01, 0x80, 0x01, 0x00, 0x00, 0x00, 0x78, 0x00, 0x04, 198, 18, 1, 1 });

    XMdnsMessage message;
    // The decoder returns null on success and otherwise a text with the reason.
    ASSERT_EQ (XmdnsDecode (packet.data(), packet.size(), message), nullptr);
    EXPECT_TRUE (message.isResponse());
    EXPECT_TRUE (message.questions.empty());
    // One answer and three additional records, put into one list in packet order.
    ASSERT_EQ (message.records.size(), 4u);

    const std::string type = mdnsTestWire ("_netaudio-arc._udp.local.");
    // The instance is a single label of nine bytes, dot included; in wire form a dot needs no
    // escape because the length byte marks the label's end.
    const std::string instance = std::string ("\x09Stage.Box") + type;
    const std::string host = mdnsTestWire ("dante-01.local");

    EXPECT_EQ (message.records[0].name, type);
    EXPECT_EQ (message.records[0].type, XMdnsTypePTR);
    EXPECT_FALSE (message.records[0].cacheFlush);
    EXPECT_EQ (message.records[0].ttl, 4500u);
    // The 12 bytes on the link, label and pointer, become 36: ten for the label and 26 for the
    // type.
    EXPECT_EQ (message.records[0].data, instance) << "the target written out";

    EXPECT_EQ (message.records[1].name, instance);
    EXPECT_EQ (message.records[1].type, XMdnsTypeSRV);
    // The link carries the class as 0x8001; the top bit is split off into cacheFlush and the class
    // itself is left.
    EXPECT_EQ (message.records[1].recordClass, XMdnsClassIN);
    EXPECT_TRUE (message.records[1].cacheFlush);
    // Priority, weight and port stay as six raw bytes, with 0x1158 being 4440, and only the host
    // name after them is expanded.
    EXPECT_EQ (message.records[1].data, mdnsTestBytes ({ 0, 0, 0, 0, 0x11, 0x58 }) + host);

    // Two literals, because the 'a' right after \x06 would be read as another hex digit.
    EXPECT_EQ (message.records[2].data, std::string ("\x06" "arcp=1"));
    EXPECT_EQ (message.records[3].name, host);
    EXPECT_EQ (message.records[3].data, mdnsTestBytes ({ 198, 18, 1, 1 }));

    // The text form escapes the dot inside the label, while the first label by itself is returned
    // raw.
    EXPECT_EQ (XmdnsNameText (instance), "Stage\\.Box._netaudio-arc._udp.local.");
    EXPECT_EQ (XmdnsFirstLabel (instance), "Stage.Box");
    EXPECT_EQ (XmdnsAfterFirstLabel (instance), type);
}

TEST (MdnsMessage, RefusesDatagramsThatCannotBeTrusted)
{
    // A response that announces one answer; each case then supplies that answer's bytes from
    // offset 12 on.
    const std::string header = mdnsTestBytes ({ 0, 0, 0x84, 0, 0, 0, 0, 1, 0, 0, 0, 0 });
    // The rest of a well formed address record, so that in the cases using it only the name is
    // wrong.
    const std::string tail = mdnsTestBytes ({ 0, 1, 0, 1, 0, 0, 0, 10, 0, 4, 1, 2, 3, 4 });
    // Type, class and TTL of a PTR. The data length is left to the case, which makes it disagree
    // with the name that follows.
    const std::string ptrTail = mdnsTestBytes ({ 0, 12, 0, 1, 0, 0, 0, 10 });

    // Offset 12 is where the first name starts, so c0 0c there would loop for ever and c0 0e
    // points ahead of itself. 0x3f claims 63 bytes where two are left, and 0x41 has the top bits
    // 01, which are neither a label nor a pointer. The SRV's six bytes are used up by priority,
    // weight and port.
    const struct { const char* what; std::string bytes; } cases[] = {
        { "shorter than a header", header.substr (0, 11) },
        { "counts beyond the datagram", mdnsTestBytes ({ 0, 0, 0x84, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0 }) },
        { "a pointer to itself", header + mdnsTestBytes ({ 0xc0, 0x0c }) + tail },
        { "a pointer forward", header + mdnsTestBytes ({ 0xc0, 0x0e, 0x00 }) + tail },
        { "a label past the end", header + mdnsTestBytes ({ 0x3f, 'a', 'b' }) },
        { "a label of the reserved kind", header + mdnsTestBytes ({ 0x41, 'a', 0 }) + tail },
        { "data past the end", header + mdnsTestBytes ({ 1, 'a', 0, 0, 1, 0, 1, 0, 0, 0, 10, 0, 9, 1, 2 }) },
        { "an SRV without a host", header + mdnsTestBytes ({ 1, 'a', 0, 0, 33, 0, 1, 0, 0, 0, 10, 0, 6, 0, 0, 0, 0, 0, 1 }) },
        { "a PTR's name beyond its data", header + mdnsTestBytes ({ 1, 'a', 0 }) + ptrTail + mdnsTestBytes ({ 0, 2, 1, 'b', 0 }) },
        { "a PTR's name short of its data", header + mdnsTestBytes ({ 1, 'a', 0 }) + ptrTail + mdnsTestBytes ({ 0, 3, 0, 9, 9 }) },
    };

    for (const auto& c : cases)
    {
        XMdnsMessage message;
        EXPECT_NE (XmdnsDecode (c.bytes.data(), c.bytes.size(), message), nullptr) << c.what;
    }

    // Names of 321 bytes: five 63-byte labels, and four more before a pointer to the first.
    const auto label = [] (char c) { return std::string (1, (char) 63) + std::string (63, c); };
    const std::string plain = header + label ('x') + label ('y') + label ('z') + label ('w') + label ('v')
                            + std::string (1, '\0') + tail;
    // The second name has four labels of 64 bytes with their length bytes, then a pointer that
    // adds the first name's 65: 256 + 65 = 321. What counts is the length written out, not the
    // bytes in the packet.
    const std::string pointed = mdnsTestBytes ({ 0, 0, 0x84, 0, 0, 0, 0, 2, 0, 0, 0, 0 }) + label ('x')
                              + std::string (1, '\0') + tail + label ('y') + label ('z') + label ('w') + label ('v')
                              + mdnsTestBytes ({ 0xc0, 0x0c }) + tail;

    for (const std::string* bytes : { &plain, &pointed })
    {
        XMdnsMessage message;
        // Compares the reason itself, to prove that the length was what refused them and not some
        // other check.
        EXPECT_STREQ (XmdnsDecode (bytes->data(), bytes->size(), message), "a name longer than 255 bytes");
    }
}

TEST (MdnsMessage, NamesBetweenTextAndWireForm)
{
    // The last column is the one form that comes back: with a closing dot, and with escapes only
    // where needed. \065 is decimal for 'A' and returns as a plain letter, while 1 and 127 cannot
    // be printed and stay as three digits. An empty text and "." both mean the root.
    const struct { const char* text; std::string wire; const char* back; } good[] = {
        { "local", mdnsTestBytes ({ 5, 'l', 'o', 'c', 'a', 'l', 0 }), "local." },
        { "local.", mdnsTestBytes ({ 5, 'l', 'o', 'c', 'a', 'l', 0 }), "local." },
        { ".", std::string (1, '\0'), "." },
        { "", std::string (1, '\0'), "." },
        { "a\\.b\\\\c.x.", mdnsTestBytes ({ 5, 'a', '.', 'b', '\\', 'c', 1, 'x', 0 }), "a\\.b\\\\c.x." },
        { "\\001\\127z.local", mdnsTestBytes ({ 3, 1, 127, 'z', 5, 'l', 'o', 'c', 'a', 'l', 0 }), "\\001\\127z.local." },
        { "\\065b.c", mdnsTestBytes ({ 2, 'A', 'b', 1, 'c', 0 }), "Ab.c." },
    };

    for (const auto& g : good)
    {
        std::string wire;
        ASSERT_TRUE (XmdnsNameFromText (g.text, wire)) << g.text;
        EXPECT_EQ (wire, g.wire) << g.text;
        EXPECT_EQ (XmdnsNameText (wire), g.back) << g.text;
    }

    // A label may have at most 63 bytes; this one has 64.
    const std::string label64 = std::string (64, 'a') + ".local";
    std::string name256;

    // Sixty-four labels of four bytes each, length included, and the final zero make 257 bytes on
    // the wire, over the limit of 255.
    for (int i = 0; i < 64; ++i)
        name256 += "abc.";

    // Also refused are empty labels, an escape with fewer than three digits, one above 255 and a
    // backslash with nothing after it.
    for (const char* bad : { "a..b", ".a", "a\\25", "a\\256.b", "a\\", label64.c_str(), name256.c_str() })
    {
        std::string wire;
        EXPECT_FALSE (XmdnsNameFromText (bad, wire)) << bad;
    }

    // Length bytes are at most 63 and so lie below 'A', which is 65; lowering the letters of a
    // wire name cannot change a length.
    EXPECT_EQ (XmdnsLowerName (mdnsTestWire ("Dante-01.LOCAL")), mdnsTestWire ("dante-01.local"));
}

TEST (MdnsMessage, WritesAQueryWithItsKnownAnswersCompressed)
{
    const std::string type = mdnsTestWire ("_netaudio-chan._udp.local");
    // The number is the largest size in bytes that a packet may have.
    XMdnsQueryWriter writer (1460);
    XMdnsRecord known;
    known.name = type;
    known.type = XMdnsTypePTR;
    known.recordClass = XMdnsClassIN;
    known.ttl = 4500;
    // The record holds its target written out in full; shortening it is the writer's work.
    known.data = std::string ("\x03" "ch1") + type;
    writer.Xadd ({ type, XMdnsTypePTR, XMdnsClassIN }, { known });
    const auto packets = writer.Xfinish();

    ASSERT_EQ (packets.size(), 1u);
    // The question's name stands at offset 12, so the answer's name becomes c0 0c. Its target
    // shrinks to six bytes: the label with its length byte and the same pointer.
    EXPECT_EQ (packets[0], mdnsTestBytes ({
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x0e, '_', 'n', 'e', 't', 'a', 'u', 'd', 'i', 'o', '-', 'c', 'h', 'a', 'n', 0x04, '_', 'u', 'd', 'p',
        0x05, 'l', 'o', 'c', 'a', 'l', 0x00, 0x00, 0x0c, 0x00, 0x01,
        0xc0, 0x0c, 0x00, 0x0c, 0x00, 0x01, 0x00, 0x00, 0x11, 0x94, 0x00, 0x06, 0x03, 'c', 'h', '1', 0xc0, 0x0c }));
}

TEST (MdnsMessage, KnownAnswersBeyondAPacketFollowWithTheTruncatedBit)
{
    // A browse of 6,400 channels asks again with all it knows; the next question starts a packet of its own.
    const std::string type = mdnsTestWire ("_netaudio-chan._udp.local");
    std::vector<XMdnsRecord> known;

    for (int i = 0; i < 6400; ++i)
    {
        XMdnsRecord r;
        r.name = type;
        r.type = XMdnsTypePTR;
        r.recordClass = XMdnsClassIN;
        r.ttl = 4000;
        // For example, 130 gives "01-Channel-130@Stagebox-2", 25 bytes long and thus within the 63
        // of a label, so its size fits the length byte put in front.
        const std::string label = "01-Channel-" + std::to_string (i) + "@Stagebox-" + std::to_string (i / 64);
        r.data = (char) label.size() + label + type;
        known.push_back (r);
    }

    XMdnsQueryWriter writer (1460);
    writer.Xadd ({ type, XMdnsTypePTR, XMdnsClassIN }, known);
    const std::string host = mdnsTestWire ("dante-01.local");
    writer.Xadd ({ host, XMdnsTypeA, XMdnsClassIN }, {});
    const auto packets = writer.Xfinish();
    // More than two packets are needed for the truncated bit to appear at all in the check below.
    ASSERT_GT (packets.size(), 2u);

    std::vector<std::string> answers;

    for (size_t i = 0; i < packets.size(); ++i)
    {
        ASSERT_LE (packets[i].size(), 1460u);
        XMdnsMessage message;
        ASSERT_EQ (XmdnsDecode (packets[i].data(), packets[i].size(), message), nullptr) << "packet " << i;
        const bool last = i + 1 == packets.size();
        const bool beforeLast = i + 2 == packets.size();
        // 0x0200 is the truncated bit, which says that more known answers follow. With five
        // packets it is set in 0, 1 and 2, clear in 3, where the answers end, and clear in 4,
        // which holds the second question alone.
        EXPECT_EQ ((message.flags & 0x0200) != 0, ! last && ! beforeLast) << "packet " << i;
        // Packets that only continue the answers carry no question.
        EXPECT_EQ (message.questions.size(), i == 0 || last ? 1u : 0u) << "packet " << i;

        for (const auto& r : message.records)
            answers.push_back (r.data);
    }

    ASSERT_EQ (answers.size(), known.size());

    // Same count and same order: no answer was lost, repeated or moved at a packet border.
    for (size_t i = 0; i < known.size(); ++i)
        EXPECT_EQ (answers[i], known[i].data);
}

TEST (MdnsMessage, QueriesOfManyQuestionsAndAnswersReadBackWhole)
{
    // Questions of resolves and browses as a busy querier asks them at once,
    // names sharing suffixes in every way, answers of every size.
    std::minstd_rand random (7);
    // The dot in "Box.1" is not escaped, so that word makes two labels.
    const char* words[] = { "dante-01", "Box.1", "_netaudio-chan", "_netaudio-arc", "_udp", "local", "01@dante-02", "A" };
    // Builds one to four random words and ends with "local", so that many names share their
    // endings and give the writer something to point to. About one word in five gets an "x" in
    // front, which makes a label that differs only at its start.
    const auto name = [&] {
        std::string text;

        for (int n = 1 + (int) (random() % 4); n > 0; --n)
            text += std::string (words[random() % 8]).replace (0, 0, random() % 5 == 0 ? "x" : "") + ".";

        return mdnsTestWire ((text + "local").c_str());
    };

    XMdnsQueryWriter writer (1460);
    std::vector<XMdnsQuestion> questions;
    std::vector<std::string> answers;

    for (int q = 0; q < 400; ++q)
    {
        const std::uint16_t types[] = { XMdnsTypePTR, XMdnsTypeSRV, XMdnsTypeTXT, XMdnsTypeA };
        questions.push_back ({ name(), types[random() % 4], XMdnsClassIN });
        std::vector<XMdnsRecord> known;

        // The start value lies between -40 and 19, so about two thirds of the questions have no
        // known answers and the rest have up to 19.
        for (int a = (int) (random() % 60) - 40; a > 0; --a)
        {
            XMdnsRecord r;
            r.name = questions.back().name;
            r.type = questions.back().type;
            r.recordClass = XMdnsClassIN;
            r.ttl = 100 + (std::uint32_t) a;
            // Record data that contains a name can be compressed and must come back written out.
            // The other types get up to 299 filler bytes, which must pass through unchanged.
            r.data = r.type == XMdnsTypePTR   ? name()
                   : r.type == XMdnsTypeSRV ? std::string (6, '\1') + name()
                                            : std::string ((size_t) (random() % 300), 'd');
            known.push_back (r);
            answers.push_back (r.data);
        }

        writer.Xadd (questions.back(), known);
    }

    std::vector<XMdnsQuestion> readQuestions;
    std::vector<std::string> readAnswers;

    for (const auto& packet : writer.Xfinish())
    {
        XMdnsMessage message;
        ASSERT_LE (packet.size(), 1460u);
        // Comparing as text makes a failure print the decoder's reason.
        ASSERT_STREQ (XmdnsDecode (packet.data(), packet.size(), message), nullptr);
        // Gathered over all packets in sending order, so that the lists can be compared without
        // regard to where one packet ends and the next begins.
        readQuestions.insert (readQuestions.end(), message.questions.begin(), message.questions.end());

        for (const auto& r : message.records)
            readAnswers.push_back (r.data);
    }

    ASSERT_EQ (readQuestions.size(), questions.size());

    for (size_t i = 0; i < questions.size(); ++i)
        EXPECT_EQ (readQuestions[i].name, questions[i].name) << i;

    EXPECT_EQ (readAnswers, answers);
}
