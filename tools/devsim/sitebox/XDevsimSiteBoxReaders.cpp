/*
 * Turns text and Pelmor frames into checked strings and small structs. parseParameterLines and
 * parseWriteArguments fill the same XParameterLine through the same checks, so targetOf and
 * dspLine can paste its fields together without escaping. On the frame side, takeFrames cuts a
 * byte stream into whole frames, which the readers below it parse one at a time. Those readers
 * first interpret the frame and then walk its segments. The functions keep nothing between calls;
 * the one carried state is the caller's pending buffer.
 */
#include "XDevsimSiteBoxReaders.h"

#include <network/pelmor/XPelmorMessage.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
    /** Reads frame into message; false when it is no frame of command. */
    bool readsAs (XPelmorMessage& message, const std::vector<unsigned char>& frame, KavrelPelmorCommandID command)
    {
        // The order matters: the command id is asked for only once the buffer has been
        // interpreted.
        return ! frame.empty() && message.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size())
            && message.XgetCommandID() == command;
    }

    /** The data of the first segment of a read message at path wanted
        (null data for a segment without any); false when none is there. */
    bool segmentAt (XPelmorMessage& message, const std::string& wanted, const unsigned char*& data, juce::uint32& dataLength)
    {
        const unsigned char* path = nullptr;
        juce::uint32 pathLength = 0;

        // The walk goes forward from where the message stands, so a second search on the same
        // message would not see segments already passed. Lengths are compared first, which keeps
        // memcmp inside both buffers.
        while (message.XinterpretNextSegment (path, pathLength, data, dataLength))
            if (pathLength == wanted.size() && std::memcmp (path, wanted.data(), pathLength) == 0)
                return true;

        return false;
    }
}

namespace XDevsimSiteBox
{
    bool isNumber (const std::string& text, std::size_t maxDigits)
    {
        // The length cap also bounds the value: parseParameterLines relies on it to call std::stoi
        // without overflow.
        if (text.empty() || text.size() > maxDigits)
            return false;

        for (char c : text)
            if (c < '0' || c > '9')
                return false;

        return true;
    }

    bool isSignedNumber (const std::string& text)
    {
        // "-12" is tested as "12", while a lone "-" is passed on whole and fails the digit test.
        // Ten digits can exceed a 32-bit int, so check the range before converting.
        return ! text.empty() && isNumber (text[0] == '-' && text.size() > 1 ? text.substr (1) : text, 10);
    }

    std::string deviceID (std::string text)
    {
        // A bare "0x" keeps its prefix and is then refused at the 'x'.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
            text = text.substr (2);

        if (text.empty() || text.size() > 16)
            return {};

        for (auto& c : text)
        {
            // The cast is needed because std::isxdigit is undefined for negative char values.
            if (! std::isxdigit ((unsigned char) c))
                return {};

            c = (char) std::toupper ((unsigned char) c);
        }

        // A device id has at least twelve digits; the last twelve are its MAC.
        text = std::string (text.size() < 12 ? 12 - text.size() : 0, '0') + text;
        // "0x1A2B" gives "000000001A2B"; sixteen digits such as "0011223344556677" lose the first
        // four and give "223344556677".
        return text.substr (text.size() - 12);
    }

    bool isModuleName (const std::string& text)
    {
        if (text.empty() || text.size() > 64)
            return false;

        for (char each : text)
        {
            // Unsigned, so that bytes from 0x80 up fail the upper bound instead of comparing as
            // negative. A '/' would add a level to targetOf's path, and a quote would end the NAME
            // attribute in dspLine early.
            const auto c = (unsigned char) each;

            if (c < 0x20 || c > 0x7E || c == '/' || c == ':' || c == ';' || c == '"' || c == '<' || c == '>' || c == '&')
                return false;
        }

        return true;
    }

    std::string targetOf (const XParameterLine& p)
    {
        // MOD comes before MT here, the reverse of dspLine. Name "Gain", mod 1, mt 2, ch 3, aux 0,
        // param 5 gives "/DSP/Gain/1/2/3/0/5".
        return "/DSP/" + p.name + "/" + p.mod + "/" + p.mt + "/" + p.ch + "/" + p.aux + "/" + p.param;
    }

    std::string dspLine (const XParameterLine& p, const std::string& value)
    {
        // Nothing is escaped, so the fields and the value must already have passed the checks in
        // this namespace.
        return "<DSP DEV=\"0x" + p.id + "\" NAME=\"" + p.name + "\" MT=\"" + p.mt + "\" MOD=\"" + p.mod + "\" CH=\"" + p.ch
             + "\" AUX=\"" + p.aux + "\" PARAM=\"" + p.param + "\" V=\"" + value + "\"/>";
    }

    bool attribute (const std::string& line, const std::string& name, std::string& value)
    {
        // A key is looked for only between values: a module named "Gain V="
        // holds what reads as another attribute up to its closing quote.
        const auto key = " " + name + "=\"";
        bool quoted = false;

        for (std::size_t at = 0; at < line.size(); ++at)
        {
            if (line[at] == '"')
                quoted = ! quoted;

            // The key starts with a space, so a name that merely ends in the wanted one does not
            // match. Near the end of the line compare sees a shorter piece, which is unequal.
            if (quoted || line.compare (at, key.size(), key) != 0)
                continue;

            const auto start = at + key.size();
            const auto end = line.find ('"', start);

            // Without a closing quote, value is left untouched.
            if (end == std::string::npos)
                return false;

            value = line.substr (start, end - start);
            return true;
        }

        return false;
    }

    //==============================================================================
    std::vector<XParameterLine> parseParameterLines (std::istream& in)
    {
        std::vector<XParameterLine> lines;
        std::string line;

        while (std::getline (in, line))
        {
            // With position 0, rfind tests only the start of the line, so an indented element is
            // skipped.
            if (line.rfind ("<DSP ", 0) != 0)
                continue;

            XParameterLine p;
            std::string dev, pages;

            // A line lacking one of these attributes is skipped silently; the note below is for
            // attributes that are present but malformed.
            if (! attribute (line, "DEV", dev) || ! attribute (line, "NAME", p.name) || ! attribute (line, "MT", p.mt)
                 || ! attribute (line, "MOD", p.mod) || ! attribute (line, "CH", p.ch) || ! attribute (line, "AUX", p.aux)
                 || ! attribute (line, "PARAM", p.param) || ! attribute (line, "PAGE", pages))
                continue;

            p.id = deviceID (dev);

            if (p.id.empty() || ! isModuleName (p.name) || ! isNumber (p.mt) || ! isNumber (p.mod) || ! isNumber (p.ch)
                 || ! isNumber (p.aux) || ! isNumber (p.param))
            {
                std::fprintf (stderr, "devsim-sitebox: a parameter line of webserver.conf is not understood, passed over\n");
                continue;
            }

            std::stringstream list (pages);
            std::string page;

            while (std::getline (list, page, ','))
            {
                // For an all-blank entry find_first_not_of gives npos, which erases the whole
                // string. "1, 2,x" yields pages 1 and 2, and a line with no usable page is still
                // kept.
                page.erase (0, page.find_first_not_of (' '));

                if (isNumber (page, 6))
                    p.pages.push_back (std::stoi (page));
            }

            lines.push_back (std::move (p));
        }

        return lines;
    }

    std::map<std::string, XProcessor> parseProcessors (std::istream& in)
    {
        std::map<std::string, XProcessor> found;
        std::string id, address;
        int port = 0;

        // A later line with the same id replaces the earlier one.
        while (in >> id >> address >> port)
            found[id] = { address, port };

        return found;
    }

    bool parseWriteArguments (const std::vector<std::string>& args, XParameterLine& p, std::string& value)
    {
        // The count is tested first, which makes the fixed indexes below valid.
        if (args.size() != 10 || args[1] != "0" || args[4] != "W")
            return false;

        // Both outputs are written before the checks, so they mean something only when the result
        // is true.
        p = { deviceID (args[0]), args[2], args[3], args[5], args[6], args[7], args[8], {} };
        value = args[9];

        // deviceID would pad a short id such as "1A2B", so the raw length is tested as well.
        return args[0].size() == 12 && ! p.id.empty() && isModuleName (p.name) && isNumber (p.mt) && isNumber (p.mod)
            && isNumber (p.ch) && isNumber (p.aux) && isNumber (p.param) && isSignedNumber (value);
    }

    //==============================================================================
    std::vector<std::vector<unsigned char>> takeFrames (std::vector<unsigned char>& pending, const unsigned char* chunk, std::size_t size)
    {
        std::vector<std::vector<unsigned char>> frames;

        for (std::size_t i = 0; i < size; ++i)
        {
            // Bytes are skipped only while no frame is open; inside one, another start byte is
            // stored like any other.
            if (pending.empty() && chunk[i] != XPelmorMessage::C_frameStart)
                continue;

            pending.push_back (chunk[i]);

            if (chunk[i] == XPelmorMessage::C_frameEnd)
            {
                frames.push_back (std::move (pending));
                // A moved-from vector has no guaranteed content, and the test above needs it
                // empty.
                pending.clear();
            }
            else if (pending.size() > 65536)
            {
                // The rest of the oversized frame is then skipped up to the next start byte.
                pending.clear();
            }
        }

        return frames;
    }

    std::string heartBeatField (const std::vector<unsigned char>& frame, const std::string& wanted)
    {
        XPelmorStringMessage message;
        const unsigned char* data = nullptr;
        juce::uint32 dataLength = 0;

        if (! readsAs (message, frame, PELMOR_COMMAND_HEART_BEAT) || ! segmentAt (message, wanted, data, dataLength) || data == nullptr)
            return {};

        // strnlen stops at the first NUL but never reads past the segment, so a terminator is
        // optional.
        return std::string (reinterpret_cast<const char*> (data), strnlen (reinterpret_cast<const char*> (data), dataLength));
    }

    std::string heartBeatDeviceID (const std::vector<unsigned char>& frame)
    {
        auto mac = heartBeatField (frame, "/Int/SrcMac");

        // Six digit pairs and five separators: "00-1A-2B-3C-4D-5E" becomes "001A2B3C4D5E". With
        // other separators, the 17 characters remain and deviceID refuses them.
        if (mac.size() != 17)
            return {};

        mac.erase (std::remove (mac.begin(), mac.end(), '-'), mac.end());
        return deviceID (mac);
    }

    std::vector<std::pair<std::string, std::string>> updatedValues (const std::vector<unsigned char>& frame)
    {
        std::vector<std::pair<std::string, std::string>> values;
        XPelmorNumericMessage message;

        if (XPelmorMessage::XobtainValidateCommandID (frame.data(), (juce::uint32) frame.size()) != PELMOR_COMMAND_UPDATE
             || ! message.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()))
            return values;

        const unsigned char *path = nullptr, *data = nullptr;
        juce::uint32 pathLength = 0, dataLength = 0;

        // Pairs keep the frame's order, repeated targets included; a segment without data gives an
        // empty value.
        while (message.XinterpretNextSegment (path, pathLength, data, dataLength))
            values.emplace_back (std::string (reinterpret_cast<const char*> (path), pathLength),
                                 data != nullptr ? std::string (reinterpret_cast<const char*> (data), dataLength) : std::string());

        return values;
    }

    bool isOkReply (const std::vector<unsigned char>& reply)
    {
        XPelmorNumericMessage answer;
        return readsAs (answer, reply, PELMOR_COMMAND_OK);
    }

    bool replyValue (const std::vector<unsigned char>& reply, const std::string& target, std::string& value)
    {
        XPelmorNumericMessage answer;
        const unsigned char* data = nullptr;
        juce::uint32 dataLength = 0;

        if (! readsAs (answer, reply, PELMOR_COMMAND_OK) || ! segmentAt (answer, target, data, dataLength))
            return false;

        // value is overwritten even when the text proves to be no number; missing data becomes an
        // empty string, which fails the test.
        value = data != nullptr ? std::string (reinterpret_cast<const char*> (data), dataLength) : std::string();
        return isSignedNumber (value);
    }

    std::string keepAliveUpdatePort (const std::vector<unsigned char>& reply)
    {
        XPelmorNumericMessage answer;
        const unsigned char* data = nullptr;
        juce::uint32 dataLength = 0;

        if (! readsAs (answer, reply, PELMOR_COMMAND_KEEP_ALIVE) || ! segmentAt (answer, "/Sys/UpdatePort", data, dataLength)
             || data == nullptr)
            return {};

        // The port is returned as text, without a digit check.
        return std::string (reinterpret_cast<const char*> (data), dataLength);
    }
}
