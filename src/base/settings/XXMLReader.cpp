/*
 * Screens the raw bytes of an XML text before a parser gets them. Each parse entry hands its bytes
 * to parseChecked, which skips a byte order mark, runs examine, and tries XXMLTreeBuilder when no
 * reference needs replacing. What the builder declines is measured for nesting and only then given
 * to juce::XmlDocument. A Verdict carries the outcome between these steps: a reason stops the
 * parse, while a list of spans leads to a rewritten copy. Offsets in the reasons count from the
 * byte after the mark.
 */
#include "XXMLReader.h"
#include "XXMLReferences.h"
#include "XXMLFlatChildren.h"
#include "XXMLTreeBuilder.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUTF8Text.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

const juce::String XXMLReader::C_malformedUTF8 ("the text is not UTF-8: malformed byte at offset ");
const juce::String XXMLReader::C_zeroByte ("the text holds a zero byte at offset ");
const juce::String XXMLReader::C_instructionInRoot ("processing instruction inside the root element at offset ");
const juce::String XXMLReader::C_documentType ("document type declarations are not accepted");
const juce::String XXMLReader::C_malformedReference ("malformed character reference at offset ");
const juce::String XXMLReader::C_unknownEntity ("reference to no predefined entity at offset ");
const juce::String XXMLReader::C_nestedTooDeep ("elements nested more than 1000 deep at offset ");
const juce::String XXMLReader::C_unreadableFile ("the file cannot be read");

namespace
{
    const juce::String tooLarge ("the text is too large to parse");

    // Offsets from the first byte after a byte order mark, [begin, end).
    using Span = std::pair<size_t, size_t>;

    // An empty reason lets the bytes go on to a parser. The spans are gathered in ascending order
    // without overlap, which withReplacements relies on. They count only when reason is empty,
    // since a later check can still refuse the text after some were gathered.
    struct Verdict
    {
        juce::String reason;
        std::vector<Span> impossibleReferences;
    };

    // Gives null when c is not there, unlike findText, which gives end. The from < end test lets a
    // loop step past a match that was the final byte.
    const char* find (const char* from, const char* end, char c) noexcept
    {
        return from < end ? static_cast<const char*> (std::memchr (from, c, (size_t) (end - from))) : nullptr;
    }

    /** The first occurrence of text in [from, end), or end. */
    const char* findText (const char* from, const char* end, const char* text) noexcept
    {
        return std::search (from, end, text, text + std::strlen (text));
    }

    // p stands just after "<!". Letter case is ignored, so "<!doctype" counts too; a text that
    // ends within the word is no match.
    bool isDocumentType (const char* p, const char* end) noexcept
    {
        static const char word[] = "DOCTYPE";

        for (int i = 0; i < 7; ++i, ++p)
            if (p >= end || juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) (unsigned char) *p) != word[i])
                return false;

        return true;
    }

    // The checks run in a fixed order and the first failure returns, so the reason need not name
    // the earliest bad byte: with a malformed byte at 5 and a zero byte at 90, the zero byte is
    // reported.
    Verdict examine (const char* text, size_t size)
    {
        Verdict verdict;

        // parseChecked passes the size to juce::String::fromUTF8 as an int, so a larger text has
        // to stop here.
        if (size > (size_t) INT_MAX)
        {
            verdict.reason = tooLarge;
            return verdict;
        }

        if (const auto* zero = find (text, text + size, 0))
        {
            verdict.reason = XXMLReader::C_zeroByte + juce::String ((juce::int64) (zero - text));
            return verdict;
        }

        const auto malformed = XUTF8Text::XfindMalformedByte (text, size);

        if (malformed < size)
        {
            verdict.reason = XXMLReader::C_malformedUTF8 + juce::String ((juce::int64) malformed);
            return verdict;
        }

        const char* const end = text + size;
        const char* rootStart = nullptr;

        // The root begins at the first "<" that opens neither an instruction
        // nor a "<!" construct; before it, only a document type is refused.
        for (auto* lt = find (text, end, '<'); lt != nullptr; lt = find (lt + 1, end, '<'))
        {
            // A "<" that is the last byte gets 0 here and so counts as the start of the root.
            const char next = lt + 1 < end ? lt[1] : 0;

            if (next == '!' && isDocumentType (lt + 2, end))
            {
                verdict.reason = XXMLReader::C_documentType;
                return verdict;
            }

            if (next != '?' && next != '!')
            {
                rootStart = lt;
                break;
            }

            // The parser skips an instruction or a comment whole, so a "<" inside
            // one opens nothing; one left open ends the document for it too.
            const bool comment = next == '!' && end - lt >= 4 && std::memcmp (lt, "<!--", 4) == 0;

            // Any other "<!" construct is not skipped whole: the search goes on at the next "<",
            // even one inside it.
            if (next == '?' || comment)
            {
                const char* const close = comment ? "-->" : "?>";
                const auto* closing = findText (lt + (comment ? 4 : 2), end, close);

                if (closing == end)
                    break;

                lt = closing;
            }
        }

        // Before the root the parser reads no references either.
        if (rootStart == nullptr)
            return verdict;

        // From the root on, "<?" counts wherever it stands: comments and quoted
        // values are not skipped, so no construct can hide one. "?" and "#" are
        // rare in these files, so they are what is searched for.
        for (auto* mark = find (rootStart + 1, end, '?'); mark != nullptr; mark = find (mark + 1, end, '?'))
        {
            // The search began one byte after the root's "<", so mark[-1] lies within the text
            // even at the first hit.
            if (mark[-1] == '<')
            {
                verdict.reason = XXMLReader::C_instructionInRoot + juce::String ((juce::int64) (mark - 1 - text));
                return verdict;
            }
        }

        // Numeric references come before named ones, so that the next loop can pass over every
        // "&#" as already settled.
        for (auto* hash = find (rootStart + 1, end, '#'); hash != nullptr; hash = find (hash + 1, end, '#'))
        {
            if (hash[-1] != '&')
                continue;

            const auto* amp = hash - 1;
            size_t length = 0;
            juce::uint64 value = 0;

            if (! XXMLReferences::XreadCharacter (amp, end, length, value))
            {
                verdict.reason = XXMLReader::C_malformedReference + juce::String ((juce::int64) (amp - text));
                return verdict;
            }

            // Such a reference is noted, not refused. In "<a>&#xD800;</a>" it starts at 3 and is 8
            // bytes long, which gives the span 3 to 11, its end just after the ";".
            if (XXMLReferences::XisImpossible (value))
                verdict.impossibleReferences.push_back ({ (size_t) (amp - text), (size_t) (amp - text) + length });

            // Leaves hash on the closing ";", so the loop's step resumes right behind the
            // reference.
            hash = amp + length - 1;
        }

        for (auto* amp = find (rootStart + 1, end, '&'); amp != nullptr; amp = find (amp + 1, end, '&'))
        {
            if (amp + 1 < end && amp[1] == '#')
                continue;

            size_t length = 0;

            // An "&" at the very end of the text also lands here: no bytes remain to match a name,
            // so it is refused.
            if (XXMLReferences::XreadPredefined (amp + 1, end, length) == 0)
            {
                verdict.reason = XXMLReader::C_unknownEntity + juce::String ((juce::int64) (amp - text));
                return verdict;
            }
        }

        return verdict;
    }

    /** The offset of the first start tag nested deeper than deepest, or size
        when there is none. Tags are told apart as the parser reads them: a
        start tag runs to the first ">" outside its quoted values and comments
        (a "/>" closes it at once), an end tag to its first ">"; comments,
        CDATA sections and instructions nest nothing. */
    size_t findNestingBeyond (const char* text, size_t size, int deepest) noexcept
    {
        const char* const end = text + size;
        // Counts the elements open at this point. With deepest 2, "<a><b><c/><d>" raises it to 1
        // and 2, leaves it alone for "<c/>" and reaches 3 at "<d>", whose offset 10 is returned.
        int depth = 0;

        auto skipPast = [end] (const char* from, const char* closing) -> const char*
        {
            const auto* found = findText (from, end, closing);
            return found == end ? end : found + std::strlen (closing);
        };

        // Each branch leaves lt on the construct's last ">" or beyond it, so the step may search
        // from lt itself.
        for (const char* lt = find (text, end, '<'); lt != nullptr; lt = find (lt, end, '<'))
        {
            const char* p = lt + 1;

            if (p < end && *p == '/')
            {
                --depth;
                lt = find (p, end, '>');
            }
            else if (end - lt >= 4 && std::memcmp (lt, "<!--", 4) == 0)
            {
                lt = skipPast (lt + 4, "-->");
            }
            else if (end - lt >= 9 && std::memcmp (lt, "<![CDATA[", 9) == 0)
            {
                lt = skipPast (lt + 9, "]]>");
            }
            else if (p < end && (*p == '?' || *p == '!'))
            {
                lt = skipPast (p, *p == '?' ? "?>" : ">");
            }
            else
            {
                bool opens = false;

                for (; p < end; ++p)
                {
                    if (*p == '"' || *p == '\'')
                    {
                        // Moves to the matching quote, so a ">" or "/>" inside the value does not
                        // end the tag. A value left open returns size, which reports no excess
                        // depth and leaves the error to the parser.
                        p = find (p + 1, end, *p);

                        if (p == nullptr)
                            return size;
                    }
                    else if (end - p >= 4 && std::memcmp (p, "<!--", 4) == 0)
                    {
                        // One back, because the loop's ++p follows; with no "-->" this makes p end
                        // exactly at end.
                        p = skipPast (p + 4, "-->") - 1;
                    }
                    else if (*p == '/' && p + 1 < end && p[1] == '>')
                    {
                        ++p;
                        break;
                    }
                    else if (*p == '>')
                    {
                        opens = true;
                        break;
                    }
                }

                // The order matters: depth grows only when opens is true, so an empty element or a
                // tag cut short adds no level.
                if (opens && ++depth > deepest)
                    return (size_t) (lt - text);

                lt = p;
            }

            // An end tag without ">" left lt null, which must not reach the next find.
            if (lt == nullptr || lt >= end)
                break;
        }

        return size;
    }

    /** The refusal of a text nested deeper than the reader accepts; empty when it is not. */
    juce::String nestingRefusal (const char* text, size_t size)
    {
        // size itself means "none", and a real offset is always below it. The 1000th level passes,
        // the 1001st is refused.
        const auto deep = findNestingBeyond (text, size, XXMLReader::C_deepest);
        return deep < size ? XXMLReader::C_nestedTooDeep + juce::String ((juce::int64) deep) : juce::String();
    }

    // Copies the text between the spans and puts the replacement where each span stood. For
    // "<a>&#0;</a>" with the span 3 to 7 it joins 3 bytes, the 8 of the replacement and the last
    // 4, giving 15.
    std::string withReplacements (const char* text, size_t size, const std::vector<Span>& spans)
    {
        static const char replacement[] = "&#xFFFD;";

        std::string result;
        // The replacement is 8 bytes long, so this bounds the result and the appends need no
        // further allocation.
        result.reserve (size + spans.size() * 8);
        size_t copied = 0;

        for (const auto& span : spans)
        {
            result.append (text + copied, span.first - copied);
            result.append (replacement);
            copied = span.second;
        }

        result.append (text + copied, size - copied);
        return result;
    }

    // Moves text and size together, so that text + size still marks the same end.
    void skipByteOrderMark (const char*& text, size_t& size) noexcept
    {
        if (size >= 3 && (unsigned char) text[0] == 0xEF && (unsigned char) text[1] == 0xBB && (unsigned char) text[2] == 0xBF)
        {
            text += 3;
            size -= 3;
        }
    }

    /** Checks and parses; held is the text as a string when the caller has one,
        so that a document that passes as it is is not copied again. */
    std::unique_ptr<juce::XmlElement> parseChecked (const char* text, size_t size, const juce::String* held,
                                                    const char* method, const juce::String& source,
                                                    juce::String* error, XXMLFlatChildren* rows = nullptr)
    {
        // Comes before every check, so that a refused text leaves no rows of an earlier tree in
        // the store.
        if (rows != nullptr)
            rows->Xclear();

        const auto* start = text;
        skipByteOrderMark (start, size);

        const auto verdict = examine (start, size);
        const auto context = juce::String ("XXMLReader::") + method + ": " + source + ": ";

        // The log line gets the method and source in front; the caller's error gets the bare
        // reason.
        const auto refuse = [&context, error] (const juce::String& reason)
        {
            XLogger::Xlog (XLOG_ERROR, context + reason);

            if (error != nullptr)
                *error = reason;
        };

        if (verdict.reason.isNotEmpty())
        {
            refuse (verdict.reason);
            return {};
        }

        // The ordinary file is built without the framework's parser; every
        // other form goes to it, so its results and errors stand.
        if (verdict.impossibleReferences.empty())
            if (auto root = XXMLTreeBuilder::Xbuild (start, size, rows))
                return root;

        // The builder nests no deeper than it may; the framework's parser is
        // first shown how deep the text goes.
        if (const auto reason = nestingRefusal (start, size); reason.isNotEmpty())
        {
            refuse (reason);
            return {};
        }

        juce::String document;

        if (! verdict.impossibleReferences.empty())
        {
            XLogger::Xlog (XLOG_WARNING, context + juce::String ((int) verdict.impossibleReferences.size())
                                           + " character reference(s) to no possible character replaced by U+FFFD");
            // The spans are offsets from start, not from text, so start has to be the base here as
            // well.
            const auto replaced = withReplacements (start, size, verdict.impossibleReferences);
            document = juce::String::fromUTF8 (replaced.data(), (int) replaced.size());
        }
        else if (held != nullptr && start == text)
        {
            // Only when no byte order mark was skipped does the caller's string equal the bytes
            // examined; juce::String shares its text on assignment.
            document = *held;
        }
        else
        {
            document = juce::String::fromUTF8 (start, (int) size);
        }

        juce::XmlDocument parser (document);
        auto root = parser.getDocumentElement();

        // The parser's message goes to error alone and is not logged here. On success error keeps
        // whatever it held before.
        if (root == nullptr && error != nullptr)
            *error = parser.getLastParseError();

        return root;
    }
}

//==============================================================================
std::unique_ptr<juce::XmlElement> XXMLReader::XparseFile (const juce::File& file, juce::String* error)
{
    // A file that cannot be read is reported through error only, with no log entry from here.
    juce::MemoryBlock bytes;

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        if (error != nullptr)
            *error = C_unreadableFile;

        return {};
    }

    return parseChecked (static_cast<const char*> (bytes.getData()), bytes.getSize(), nullptr,
                         "XparseFile", file.getFullPathName(), error);
}

std::unique_ptr<juce::XmlElement> XXMLReader::XparseData (const void* data, size_t size,
                                                          const juce::String& source, juce::String* error,
                                                          XXMLFlatChildren* rows)
{
    // Null data is treated as an empty text whatever size says, so it still runs through the
    // checks and the parsers.
    if (data == nullptr)
        size = 0;

    return parseChecked (data != nullptr ? static_cast<const char*> (data) : "", size, nullptr,
                         "XparseData", source, error, rows);
}

// Forwards without a row store, so every parent is built with its children in the tree.
std::unique_ptr<juce::XmlElement> XXMLReader::XparseData (const juce::MemoryBlock& data,
                                                          const juce::String& source, juce::String* error)
{
    return XparseData (data.getData(), data.getSize(), source, error);
}

// Passes the string along as held, which spares converting its bytes back into a string when the
// framework's parser is needed.
std::unique_ptr<juce::XmlElement> XXMLReader::XparseText (const juce::String& text,
                                                          const juce::String& source, juce::String* error)
{
    return parseChecked (text.toRawUTF8(), XUTF8Text::XgetStoredByteCount (text), &text,
                         "XparseText", source, error);
}

// Runs the same two checks as parseChecked, in the same order, but parses nothing: an empty result
// does not promise that the syntax is right. Null data gives the empty text too.
juce::String XXMLReader::XcheckData (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    const auto* start = static_cast<const char*> (data);
    skipByteOrderMark (start, size);
    if (auto reason = examine (start, size).reason; reason.isNotEmpty())
        return reason;

    return nestingRefusal (start, size);
}
