#include "XXMLTreeBuilder.h"
#include "XXMLReferences.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
    /** The framework's own table for the first 128 characters. */
    bool isNameByte (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    /** True when the character starting at q is white space as the framework
        judges it: it asks the C library for every character, whose answer
        for anything but the printable ASCII range may depend on the locale,
        so the same question is asked here. */
    bool isSpaceAt (const char* q) noexcept
    {
        if (juce::CharacterFunctions::isWhitespace (*q))
            return true;

        if (*q > ' ' && *q < 0x7F)
            return false;

        return juce::CharacterFunctions::isWhitespace (*juce::CharPointer_UTF8 (q));
    }

    juce::String stringOf (const char* begin, const char* end)
    {
        return juce::String (juce::CharPointer_UTF8 (begin), juce::CharPointer_UTF8 (end));
    }

    /** The names met so far on this thread. The framework interns every name
        in its global pool; kept here, a name is found by a hash of its bytes.
        The key views the identifier's own pooled text, which lives as long as
        the identifier does. Bounded, so that a file of made-up names cannot
        grow it without end. */
    class XNameCache
    {
    public:
        const juce::Identifier& get (const char* begin, const char* end)
        {
            const std::string_view key (begin, (size_t) (end - begin));

            if (auto found = names.find (key); found != names.end())
                return found->second;

            if (names.size() >= mostNames)
                names.clear();

            juce::Identifier name (stringOf (begin, end));
            const std::string_view stored (name.getCharPointer().getAddress(), key.size());
            return names.emplace (stored, std::move (name)).first->second;
        }

    private:
        static constexpr size_t mostNames = 16384;
        std::unordered_map<std::string_view, juce::Identifier> names;
    };

    /** One pass over the text. Every member that finds a form it does not take
        on returns false (or null), and the whole build is dropped. */
    class XBuilder
    {
    public:
        XBuilder (const char* text, size_t size, XNameCache& cache)
            : p (text), end (text + size), names (cache)
        {
        }

        std::unique_ptr<juce::XmlElement> build()
        {
            // Before the root, as before any element: white space, comments and
            // instructions (the declaration among them). A "<!" that is no
            // comment (a document type) is the framework's.
            if (! skipSpace() || *p != '<' || at (1) == '!')
                return {};

            return readElement (0);
        }

    private:
        const char* p;
        const char* const end;
        XNameCache& names;
        std::vector<std::unique_ptr<juce::XmlElement>> pending;   ///< children read, not yet given to their parent
        std::vector<const char*> attributeNames;                 ///< of the element whose start tag is read
        std::string scratch;

        char at (size_t offset) const noexcept
        {
            return (size_t) (end - p) > offset ? p[offset] : 0;
        }

        bool startsWith (const char* from, const char* text, size_t length) const noexcept
        {
            return (size_t) (end - from) >= length && std::memcmp (from, text, length) == 0;
        }

        /** Moves past the first closing after from; false when there is none. */
        bool skipPast (const char* from, const char* closing, size_t length) noexcept
        {
            const auto* found = static_cast<const char*> (memmem (from, (size_t) (end - from), closing, length));

            if (found == nullptr)
                return false;

            p = found + length;
            return true;
        }

        /** White space, comments and instructions, as the framework skips them
            wherever it expects markup. False at the end of the text (where the
            framework either fails or ends an element early) and at white space
            outside ASCII. */
        bool skipSpace() noexcept
        {
            for (;;)
            {
                while (p < end && juce::CharacterFunctions::isWhitespace (*p))
                    ++p;

                if (p == end || isSpaceAt (p))
                    return false;

                if (*p == '<' && startsWith (p, "<!--", 4))
                {
                    if (! skipPast (p + 4, "-->", 3))
                        return false;

                    continue;
                }

                if (*p == '<' && at (1) == '?')
                {
                    if (! skipPast (p + 2, "?>", 2))
                        return false;

                    continue;
                }

                return true;
            }
        }

        bool readName (const char*& nameEnd) noexcept
        {
            nameEnd = p;

            while (nameEnd < end && isNameByte (*nameEnd))
                ++nameEnd;

            // A name running into a character outside ASCII may go on in it.
            return nameEnd != p && (nameEnd == end || (unsigned char) *nameEnd < 0x80);
        }

        /** A reference at p ("&"), appended to out as the framework decodes it;
            nonSpace, when given, is set once it gives other than white space. */
        bool readReference (std::string& out, bool* nonSpace)
        {
            size_t length = 0;

            if (const char c = XXMLReferences::XreadPredefined (p + 1, end, length))
            {
                out += c;
                p += 1 + length;

                if (nonSpace != nullptr)
                    *nonSpace = true;

                return true;
            }

            juce::uint64 value = 0;

            if (at (1) != '#' || ! XXMLReferences::XreadCharacter (p, end, length, value) || XXMLReferences::XisImpossible (value))
                return false;

            p += length;
            char bytes[4];
            juce::CharPointer_UTF8 writer (bytes);
            writer.write ((juce::juce_wchar) value);
            out.append (bytes, (size_t) (writer.getAddress() - bytes));

            if (nonSpace != nullptr && ! *nonSpace)
                *nonSpace = ! juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) value);

            return true;
        }

        /** An attribute value at p (its opening quote), kept as written but
            for its references. */
        bool readQuoted (juce::String& value)
        {
            const char quote = *p++;
            bool decoded = false;
            scratch.clear();

            for (;;)
            {
                const char* q = p;

                while (q < end && *q != quote && *q != '&')
                    ++q;

                if (q == end)
                    return false;

                if (*q == quote)
                {
                    if (decoded)
                    {
                        scratch.append (p, q);
                        value = juce::String::fromUTF8 (scratch.data(), (int) scratch.size());
                    }
                    else
                    {
                        value = stringOf (p, q);
                    }

                    p = q + 1;
                    return true;
                }

                scratch.append (p, q);
                decoded = true;
                p = q;

                if (! readReference (scratch, nullptr))
                    return false;
            }
        }

        /** Character data from p: comments dropped, line ends made "\n" as the
            framework makes them; kept only when it holds more than white space. */
        bool readText()
        {
            scratch.clear();
            bool used = false;

            for (;;)
            {
                if (p == end)
                    return false;

                if (*p == '<')
                {
                    if (startsWith (p, "<!--", 4))
                    {
                        if (! skipPast (p + 4, "-->", 3))
                            return false;

                        continue;
                    }

                    // An instruction here is read apart by the framework.
                    if (at (1) == '?')
                        return false;

                    break;
                }

                if (*p == '&')
                {
                    if (! readReference (scratch, &used))
                        return false;

                    continue;
                }

                const char* q = p;

                for (; q < end && *q != '<' && *q != '&'; ++q)
                {
                    const auto c = (unsigned char) *q;

                    if (c == '\r')
                    {
                        scratch.append (p, q);
                        p = q + 1;

                        if (q + 1 == end || q[1] != '\n')
                            scratch += '\n';

                        continue;
                    }

                    // Only the first byte of a character says what it is.
                    if (! used && (c < 0x80 || c >= 0xC0))
                        used = ! isSpaceAt (q);
                }

                if (q == end)
                    return false;

                scratch.append (p, q);
                p = q;
            }

            if (used)
                pending.emplace_back (juce::XmlElement::createTextElement (juce::String::fromUTF8 (scratch.data(), (int) scratch.size())));

            return true;
        }

        /** The children of parent up to its end tag, which the framework does
            not compare with the start tag's name. */
        bool readChildren (juce::XmlElement& parent, int depth)
        {
            const auto mark = pending.size();

            for (;;)
            {
                const char* before = p;

                if (! skipSpace())
                    return false;

                if (*p != '<')
                {
                    // The text starts with the white space and comments skipped.
                    p = before;

                    if (! readText())
                        return false;

                    continue;
                }

                const char next = at (1);

                if (next == '/')
                {
                    const auto* close = static_cast<const char*> (std::memchr (p, '>', (size_t) (end - p)));

                    if (close == nullptr)
                        return false;

                    p = close + 1;
                    break;
                }

                if (next == '!')
                {
                    if (! startsWith (p + 2, "[CDATA[", 7))
                        return false;

                    const char* begin = p + 9;
                    const auto* close = static_cast<const char*> (memmem (begin, (size_t) (end - begin), "]]>", 3));

                    if (close == nullptr)
                        return false;

                    pending.emplace_back (juce::XmlElement::createTextElement (stringOf (begin, close)));
                    p = close + 3;
                    continue;
                }

                auto child = readElement (depth + 1);

                if (child == nullptr)
                    return false;

                pending.push_back (std::move (child));
            }

            // Given to the parent from the last, each at the front: the
            // element's own adding walks its whole list every time.
            for (auto i = pending.size(); i > mark; --i)
                parent.prependChildElement (pending[i - 1].release());

            pending.resize (mark);
            return true;
        }

        /** The element whose start tag begins at p ("<"). */
        std::unique_ptr<juce::XmlElement> readElement (int depth)
        {
            if (depth > XXMLTreeBuilder::C_deepest)
                return {};

            ++p;
            const char* nameEnd = nullptr;

            if (! readName (nameEnd))
                return {};

            auto element = std::make_unique<juce::XmlElement> (names.get (p, nameEnd));
            p = nameEnd;
            attributeNames.clear();

            for (;;)
            {
                if (! skipSpace())
                    return {};

                if (*p == '/')
                {
                    if (at (1) != '>')
                        return {};

                    p += 2;
                    return element;
                }

                if (*p == '>')
                {
                    ++p;

                    if (! readChildren (*element, depth))
                        return {};

                    return element;
                }

                const char* attributeEnd = nullptr;

                if (! readName (attributeEnd))
                    return {};

                const auto& name = names.get (p, attributeEnd);
                p = attributeEnd;

                if (! skipSpace() || *p != '=')
                    return {};

                ++p;

                if (! skipSpace() || (*p != '"' && *p != '\''))
                    return {};

                // The framework keeps a repeated attribute twice; setAttribute
                // would keep one.
                const char* key = name.getCharPointer().getAddress();

                if (std::find (attributeNames.begin(), attributeNames.end(), key) != attributeNames.end())
                    return {};

                attributeNames.push_back (key);
                juce::String value;

                if (! readQuoted (value))
                    return {};

                element->setAttribute (name, value);
            }
        }
    };
}

std::unique_ptr<juce::XmlElement> XXMLTreeBuilder::Xbuild (const char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return {};

    thread_local XNameCache names;
    return XBuilder (text, size, names).build();
}
