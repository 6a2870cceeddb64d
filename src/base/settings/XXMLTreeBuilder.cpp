#include "XXMLTreeBuilder.h"
#include "XXMLReferences.h"
#include "XXMLFlatChildren.h"

#include <algorithm>
#include <array>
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

            // A file names a few dozen tags and attributes millions of times:
            // a slot chosen by the name's length and a few of its bytes
            // answers nearly all of them, without hashing the whole name.
            auto& slot = recent[slotOf (key)];

            if (slot.name != nullptr && slot.key == key)
                return *slot.name;

            auto found = names.find (key);

            if (found == names.end())
            {
                if (names.size() >= mostNames)
                {
                    names.clear();
                    recent.fill ({});
                }

                juce::Identifier name (stringOf (begin, end));
                const std::string_view stored (name.getCharPointer().getAddress(), key.size());
                found = names.emplace (stored, std::move (name)).first;
            }

            // The map's entries stay where they are until it is cleared.
            slot = { found->first, &found->second };
            return found->second;
        }

    private:
        struct Slot
        {
            std::string_view key;
            const juce::Identifier* name = nullptr;
        };

        static size_t slotOf (std::string_view key) noexcept
        {
            if (key.empty())
                return 0;

            const auto n = key.size();
            const auto h = n * 31u + (unsigned char) key[0] * 7u + (unsigned char) key[n / 2] * 131u
                         + (unsigned char) key[n - 1] * 1031u;
            return (h ^ (h >> 7)) % slots;
        }

        static constexpr size_t mostNames = 16384, slots = 256;
        std::unordered_map<std::string_view, juce::Identifier> names;
        std::array<Slot, slots> recent {};
    };

    /** Short attribute values met lately on this thread. A design repeats a
        few values (a zero, a channel's number, a definition's id) across
        millions of attributes; the framework's strings share their text, so
        one held here costs each further attribute a count instead of a
        block of the heap to take, fill and give back. One slot per hash, the
        newest value taking it: bounded, and never a search. */
    class XValueCache
    {
    public:
        static constexpr size_t C_longest = 16;

        const juce::String& get (const char* begin, const char* end)
        {
            const auto size = (size_t) (end - begin);
            juce::uint32 hash = 2166136261u;

            for (auto* q = begin; q < end; ++q)
                hash = (hash ^ (unsigned char) *q) * 16777619u;

            auto& slot = slots[(hash ^ (hash >> 15)) & (C_numSlots - 1)];

            if (slot.size != size || std::memcmp (slot.bytes, begin, size) != 0)
            {
                slot.value = stringOf (begin, end);
                slot.size = size;
                std::memcpy (slot.bytes, begin, size);
            }

            return slot.value;
        }

    private:
        static constexpr size_t C_numSlots = 1024;

        struct Slot
        {
            juce::String value;
            size_t size = C_longest + 1;    ///< no value's: an empty slot matches nothing
            char bytes[C_longest];
        };

        std::vector<Slot> slots = std::vector<Slot> (C_numSlots);
    };

    /** One pass over the text. Every member that finds a form it does not take
        on returns false (or null), and the whole build is dropped. */
    class XBuilder
    {
    public:
        XBuilder (const char* text, size_t size, XNameCache& cache, XValueCache& valueCache, XXMLFlatChildren* rowStore)
            : p (text), end (text + size), names (cache), values (valueCache), flat (rowStore)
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
        XValueCache& values;
        XXMLFlatChildren* const flat;
        std::vector<std::unique_ptr<juce::XmlElement>> pending;   ///< children read, not yet given to their parent
        std::vector<const char*> attributeNames;                 ///< of the element whose start tag is read
        std::string scratch;
        juce::String ownValue;                                   ///< the last value read, when not shared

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
            for its references; valid until the next value is read. */
        const juce::String* readQuoted()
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
                    return nullptr;

                if (*q == quote)
                {
                    const char* from = p;
                    p = q + 1;

                    if (decoded)
                    {
                        scratch.append (from, q);
                        ownValue = juce::String::fromUTF8 (scratch.data(), (int) scratch.size());
                        return &ownValue;
                    }

                    // A shared text is handed on as the cache holds it: each
                    // copy of a string is a locked count.
                    if ((size_t) (q - from) <= XValueCache::C_longest)
                        return &values.get (from, q);

                    ownValue = stringOf (from, q);
                    return &ownValue;
                }

                scratch.append (p, q);
                decoded = true;
                p = q;

                if (! readReference (scratch, nullptr))
                    return nullptr;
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

        /** Moves past the end tag at p ("</"), whose name the framework does
            not compare with the start tag's; false when it never closes. */
        bool skipEndTag() noexcept
        {
            const auto* close = static_cast<const char*> (std::memchr (p, '>', (size_t) (end - p)));

            if (close == nullptr)
                return false;

            p = close + 1;
            return true;
        }

        /** The attributes of a start tag, from p up to its closing ">" or
            "/>"; add takes each name and value. False at anything but an
            attribute, or when add refuses one; closed tells which ending was
            met. */
        template <typename Add>
        bool readAttributes (bool& closed, Add&& add)
        {
            attributeNames.clear();

            for (;;)
            {
                if (! skipSpace())
                    return false;

                if (*p == '/')
                {
                    if (at (1) != '>')
                        return false;

                    p += 2;
                    closed = true;
                    return true;
                }

                if (*p == '>')
                {
                    ++p;
                    closed = false;
                    return true;
                }

                const char* attributeEnd = nullptr;

                if (! readName (attributeEnd))
                    return false;

                const auto& name = names.get (p, attributeEnd);
                p = attributeEnd;

                if (! skipSpace() || *p != '=')
                    return false;

                ++p;

                if (! skipSpace() || (*p != '"' && *p != '\''))
                    return false;

                // The framework keeps a repeated attribute twice; setAttribute
                // would keep one.
                const char* key = name.getCharPointer().getAddress();

                if (std::find (attributeNames.begin(), attributeNames.end(), key) != attributeNames.end())
                    return false;

                attributeNames.push_back (key);
                const auto* text = readQuoted();

                if (text == nullptr || ! add (name, *text))
                    return false;
            }
        }

        /** The children of parent as rows of the store, when every one of them
            is an element of the store's kind holding nothing (white space and
            comments between them); false, with p and the store as they were,
            otherwise. */
        bool readRows (juce::XmlElement& parent, int depth)
        {
            if (depth + 1 > XXMLTreeBuilder::C_deepest)
                return false;

            const char* const start = p;
            const auto mark = flat->XgetMark();

            const auto giveUp = [&]
            {
                flat->XdropFrom (mark);
                p = start;
                return false;
            };

            for (;;)
            {
                if (! skipSpace() || *p != '<')
                    return giveUp();

                if (at (1) == '/')
                    return skipEndTag() || giveUp();

                ++p;
                const char* nameEnd = nullptr;

                if (! readName (nameEnd) || ! flat->XtakesChild (names.get (p, nameEnd)))
                    return giveUp();

                p = nameEnd;
                flat->XstartRow (parent);
                bool closed = false;

                if (! readAttributes (closed, [this] (const juce::Identifier& name, const juce::String& text)
                                              { return flat->XaddAttribute (name, text); }))
                    return giveUp();

                if (closed)
                    continue;

                // An empty element: its end tag next, nothing but space before.
                if (! skipSpace() || *p != '<' || at (1) != '/' || ! skipEndTag())
                    return giveUp();
            }
        }

        /** The children of parent up to its end tag, which the framework does
            not compare with the start tag's name. */
        bool readChildren (juce::XmlElement& parent, const juce::Identifier& tag, int depth)
        {
            if (flat != nullptr && flat->XtakesChildrenOf (tag) && readRows (parent, depth))
                return true;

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
                    if (! skipEndTag())
                        return false;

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

            // A copy: the cache may be emptied by the names that follow.
            const auto tag = names.get (p, nameEnd);
            auto element = std::make_unique<juce::XmlElement> (tag);
            p = nameEnd;
            bool closed = false;

            if (! readAttributes (closed, [&element] (const juce::Identifier& name, const juce::String& text)
                                          { element->setAttribute (name, text); return true; }))
                return {};

            if (! closed && ! readChildren (*element, tag, depth))
                return {};

            return element;
        }
    };
}

std::unique_ptr<juce::XmlElement> XXMLTreeBuilder::Xbuild (const char* text, size_t size, XXMLFlatChildren* rows)
{
    if (rows != nullptr)
        rows->Xclear();

    if (text == nullptr || size == 0)
        return {};

    thread_local XNameCache names;
    thread_local XValueCache values;
    auto root = XBuilder (text, size, names, values, rows).build();

    // Rows of a tree dropped half-built would name its freed elements.
    if (root == nullptr && rows != nullptr)
        rows->Xclear();

    return root;
}
