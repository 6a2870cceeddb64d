#include "XXMLStreamReader.h"
#include "XXMLFlatChildren.h"

#include "XXMLReader.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUTF8Text.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

const juce::String XXMLStreamReader::C_truncated ("the file ends inside markup at offset ");
const juce::String XXMLStreamReader::C_malformedMarkup ("malformed markup at offset ");
const juce::String XXMLStreamReader::C_unmatchedEndTag ("end tag does not close its element at offset ");
const juce::String XXMLStreamReader::C_strayText ("character data outside an element at offset ");
const juce::String XXMLStreamReader::C_noRoot ("the file holds no root element");
const juce::String XXMLStreamReader::C_elementNotFound ("the root holds no element named ");
const juce::String XXMLStreamReader::C_tooLarge ("element too large to parse at offset ");

namespace
{
    // Large enough that a read is cheap, small beside the elements it gathers.
    constexpr size_t blockSize = 256 * 1024;

    bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool endsName (char c) noexcept
    {
        return isSpace (c) || c == '>' || c == '/';
    }

    bool startsName (char c) noexcept
    {
        return ! endsName (c) && c != '<' && c != '=' && c != '"' && c != '\'' && c != '!' && c != '?';
    }
}

//==============================================================================
XXMLStreamReader::XXMLStreamReader (const juce::File& source)
    : file (source)
{
    input = std::make_unique<juce::FileInputStream> (file);

    if (! input->openedOk())
    {
        input.reset();
        refuse ("XXMLStreamReader", XXMLReader::C_unreadableFile);
    }
}

XXMLStreamReader::~XXMLStreamReader() = default;

//==============================================================================
bool XXMLStreamReader::readUpTo (size_t index)
{
    while (index >= used && ! endOfFile)
    {
        if (window.size() - used < blockSize)
            window.resize (juce::jmax (window.size() * 2, used + blockSize));

        const auto read = input != nullptr ? input->read (window.data() + used, (int) blockSize) : -1;

        if (read <= 0)
            endOfFile = true;
        else
            used += (size_t) read;
    }

    return index < used;
}

bool XXMLStreamReader::findByte (size_t& index, char c)
{
    while (available (index))
    {
        if (auto* found = static_cast<const char*> (std::memchr (window.data() + index, c, used - index)))
        {
            index = (size_t) (found - window.data());
            return true;
        }

        index = used;
    }

    return false;
}

bool XXMLStreamReader::startsWith (size_t index, const char* text, size_t length)
{
    return available (index + length - 1) && std::memcmp (window.data() + index, text, length) == 0;
}

bool XXMLStreamReader::findText (size_t& index, const char* text, size_t length)
{
    while (findByte (index, text[0]))
    {
        if (startsWith (index, text, length))
            return true;

        if (! available (index + length - 1))
            return false;

        ++index;
    }

    return false;
}

//==============================================================================
bool XXMLStreamReader::nextItem (Item& item, int depth)
{
    static const char* const method = "nextItem";
    const auto begin = position;
    item = {};
    item.begin = begin;

    if (! available (begin))
    {
        item.kind = Markup::end;
        item.end = begin;
        return true;
    }

    auto finish = [&] (Markup kind, size_t end)
    {
        // The parser's strings end at a zero byte, so a tag holding one would
        // read as a shorter name or value than the markup shows.
        if (kind == Markup::startTag || kind == Markup::emptyTag || kind == Markup::endTag)
            if (auto* zero = static_cast<const char*> (std::memchr (window.data() + begin, 0, end - begin)))
                return refuseAt (method, XXMLReader::C_zeroByte, begin + (size_t) (zero - (window.data() + begin)));

        item.kind = kind;
        item.end = end;
        position = end;
        return true;
    };

    if (window[begin] != '<')
    {
        auto end = begin;

        if (! findByte (end, '<'))
            end = used;

        return finish (Markup::text, end);
    }

    if (! available (begin + 1))
        return refuseAt (method, C_truncated, begin);

    const char second = window[begin + 1];

    if (second == '!')
    {
        if (startsWith (begin, "<!--", 4))
        {
            auto end = begin + 4;
            return findText (end, "-->", 3) ? finish (Markup::comment, end + 3) : refuseAt (method, C_truncated, begin);
        }

        if (depth > 1 && startsWith (begin, "<![CDATA[", 9))
        {
            auto end = begin + 9;
            return findText (end, "]]>", 3) ? finish (Markup::cdata, end + 3) : refuseAt (method, C_truncated, begin);
        }

        static const char word[] = "DOCTYPE";
        bool documentType = available (begin + 8);

        for (size_t i = 0; documentType && i < 7; ++i)
            documentType = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) (unsigned char) window[begin + 2 + i]) == word[i];

        return documentType ? refuse (method, XXMLReader::C_documentType) : refuseAt (method, C_malformedMarkup, begin);
    }

    if (second == '?')
    {
        if (rootStarted)
            return refuseAt (method, XXMLReader::C_instructionInRoot, begin);

        auto end = begin + 2;
        return findText (end, "?>", 2) ? finish (Markup::instruction, end + 2) : refuseAt (method, C_truncated, begin);
    }

    const bool endTag = second == '/';
    auto index = begin + (endTag ? 2 : 1);

    if (! available (index))
        return refuseAt (method, C_truncated, begin);

    if (! startsName (window[index]))
        return refuseAt (method, C_malformedMarkup, begin);

    item.nameBegin = index;

    while (available (index) && ! endsName (window[index]))
    {
        if (window[index] == '<')
            return refuseAt (method, C_malformedMarkup, index);

        ++index;
    }

    item.nameEnd = index;

    if (endTag)
    {
        while (available (index) && isSpace (window[index]))
            ++index;

        if (! available (index))
            return refuseAt (method, C_truncated, begin);

        return window[index] == '>' ? finish (Markup::endTag, index + 1) : refuseAt (method, C_malformedMarkup, index);
    }

    // The attributes, each name = "value": JUCE's parser stops reading a tag without
    // a word at "=" followed by anything but a quote, and then reads what follows
    // as content, so that shape is refused here; the rest of the syntax is the
    // parser's to judge. A ">" inside a value does not end the tag.
    // True when a byte follows the white space at index, index then on it.
    const auto skipSpace = [this] (size_t& at)
    {
        while (available (at) && isSpace (window[at]))
            ++at;

        return available (at);
    };

    while (available (index))
    {
        const char c = window[index];

        if (isSpace (c))
        {
            ++index;
        }
        else if (c == '>')
        {
            return finish (Markup::startTag, index + 1);
        }
        else if (c == '/')
        {
            if (! available (index + 1))
                break;

            if (window[index + 1] != '>')
                return refuseAt (method, C_malformedMarkup, index);

            return finish (Markup::emptyTag, index + 2);
        }
        else if (! startsName (c))
        {
            return refuseAt (method, C_malformedMarkup, index);
        }
        else
        {
            while (available (index) && ! endsName (window[index]) && window[index] != '=')
            {
                if (! startsName (window[index]))
                    return refuseAt (method, C_malformedMarkup, index);

                ++index;
            }

            if (! skipSpace (index))
                break;

            if (window[index] != '=')
                return refuseAt (method, C_malformedMarkup, index);

            ++index;

            if (! skipSpace (index))
                break;

            const char quote = window[index];

            if (quote != '"' && quote != '\'')
                return refuseAt (method, C_malformedMarkup, index);

            auto close = index + 1;

            if (! findByte (close, quote))
                return refuseAt (method, C_truncated, begin);

            index = close + 1;
        }
    }

    return refuseAt (method, C_truncated, begin);
}

bool XXMLStreamReader::checkOutsideText (const Item& item)
{
    static const char* const method = "checkOutsideText";

    if (item.kind == Markup::text)
    {
        for (auto i = item.begin; i < item.end; ++i)
        {
            if (window[i] == 0)
                return refuseAt (method, XXMLReader::C_zeroByte, i);

            if (! isSpace (window[i]))
                return refuseAt (method, C_strayText, i);
        }

        return true;
    }

    const auto size = item.end - item.begin;
    const auto* bytes = window.data() + item.begin;

    // Once the root has begun, comments and the root's start tag answer to
    // what XXMLReader checks in a whole document from there on (an
    // instruction or a reference may not hide in them); a lone element
    // stands in for the root around them.
    if (rootStarted)
    {
        std::string framed ("<x>");
        framed.append (bytes, size);
        const auto reason = XXMLReader::XcheckData (framed.data(), framed.size());

        if (reason.isNotEmpty())
            return refuse (method, reason + " (in the markup at offset " + juce::String (windowOffset + (juce::int64) item.begin) + ")");

        return true;
    }

    // Before the root only their bytes matter.
    const auto malformed = XUTF8Text::XfindMalformedByte (bytes, size);

    if (malformed < size)
        return refuseAt (method, XXMLReader::C_malformedUTF8, item.begin + malformed);

    if (auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size)))
        return refuseAt (method, XXMLReader::C_zeroByte, item.begin + (size_t) (zero - bytes));

    return true;
}

bool XXMLStreamReader::readElement (const Item& start, size_t& end, std::vector<Deferred>* found)
{
    if (start.kind == Markup::emptyTag)
    {
        end = start.end;
        return true;
    }

    // The names of the open elements, as window indexes: nothing is dropped
    // from the window while an element is gathered. The framework's parser
    // takes any end tag for the open element's, so the names are held here.
    std::vector<std::pair<size_t, size_t>> open { { start.nameBegin, start.nameEnd } };
    bool leavingOut = false;    // the open child of start is one whose children are left out
    int childIndex = 0;         // of the next child of start among its element children
    Item item;

    while (nextItem (item, (int) open.size() + 2))
    {
        if (item.kind == Markup::startTag || item.kind == Markup::emptyTag)
        {
            if (found != nullptr && open.size() == 1 && nameIs (item, deferredTag))
            {
                found->emplace_back();
                found->back().position = childIndex;
                leavingOut = item.kind == Markup::startTag;
            }
            else if (leavingOut && open.size() == 2)
            {
                found->back().children.emplace_back (item.begin, item.end);
            }

            if (open.size() == 1)
                ++childIndex;

            if (item.kind == Markup::startTag)
                open.emplace_back (item.nameBegin, item.nameEnd);
        }
        else if (item.kind == Markup::endTag)
        {
            const auto [nameBegin, nameEnd] = open.back();
            const auto length = nameEnd - nameBegin;

            if (item.nameEnd - item.nameBegin != length
                || std::memcmp (window.data() + item.nameBegin, window.data() + nameBegin, length) != 0)
                return refuseAt ("readElement", C_unmatchedEndTag, item.begin);

            open.pop_back();

            if (leavingOut && open.size() == 2)
                found->back().children.back().second = item.end;
            else if (open.size() == 1)
                leavingOut = false;

            if (open.empty())
            {
                end = item.end;
                return true;
            }
        }
        else if (item.kind == Markup::end)
        {
            return refuseAt ("readElement", C_truncated, start.begin);
        }
    }

    return false;
}

bool XXMLStreamReader::checkBytes (size_t begin, size_t end, const char* method)
{
    // The text is made only from well-formed bytes: the framework's string
    // reads past the end of a sequence cut short.
    const auto* bytes = window.data() + begin;
    const auto size = end - begin;

    if (size > (size_t) std::numeric_limits<int>::max())
        return refuseAt (method, C_tooLarge, begin);

    const auto malformed = XUTF8Text::XfindMalformedByte (bytes, size);

    if (malformed < size)
        return refuseAt (method, XXMLReader::C_malformedUTF8, begin + malformed);

    if (auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size)))
        return refuseAt (method, XXMLReader::C_zeroByte, begin + (size_t) (zero - bytes));

    return true;
}

std::unique_ptr<juce::XmlElement> XXMLStreamReader::parseText (const char* text, size_t size, size_t begin, const char* method,
                                                               std::unique_ptr<juce::XmlElement> previous,
                                                               XXMLFlatChildren* rows)
{
    previous.reset();

    juce::String reason;
    auto element = XXMLReader::XparseData (text, size, file.getFullPathName(), &reason, rows);

    if (element == nullptr)
        refuse (method, (reason.isNotEmpty() ? reason : juce::String ("the element does not parse"))
                            + " (in the element at offset " + juce::String (windowOffset + (juce::int64) begin) + ")");

    return element;
}

std::unique_ptr<juce::XmlElement> XXMLStreamReader::parse (size_t begin, size_t end, const char* method,
                                                           std::unique_ptr<juce::XmlElement> previous)
{
    if (! checkBytes (begin, end, method))
        return {};

    return parseText (window.data() + begin, end - begin, begin, method, std::move (previous));
}

std::unique_ptr<juce::XmlElement> XXMLStreamReader::parseLeavingOut (size_t begin, size_t end, const char* method,
                                                                     std::unique_ptr<juce::XmlElement> previous)
{
    if (! checkBytes (begin, end, method))
        return {};

    // The children left out are whole elements, cut at their "<" and after
    // their ">": the text around them (white space, comments, character
    // data) stays and is parsed and checked as it would be in place. Each
    // leaves an empty element in its place, taken out after the parse: the
    // parser joins the text on both sides of a child into one text element
    // when nothing stands between them, and the text must read as in place.
    static constexpr char placeholder[] = "<_/>";
    std::string kept;
    auto from = begin;

    for (auto& entry : deferred)
        entry.handedOut.assign (entry.children.size(), false);

    for (const auto& entry : deferred)
        for (const auto& [childBegin, childEnd] : entry.children)
        {
            kept.append (window.data() + from, childBegin - from);
            kept.append (placeholder);
            from = childEnd;
        }

    kept.append (window.data() + from, end - from);
    auto element = parseText (kept.data(), kept.size(), begin, method, std::move (previous));

    if (element == nullptr)
        return {};

    // Each tag of the markup made one element of the tree, in order; the
    // parser may read a name otherwise than the markup shows, so the elements
    // are found by their place, not by name.
    int childIndex = 0;
    auto entry = deferred.begin();

    for (auto* child : element->getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (entry != deferred.end() && entry->position == childIndex)
        {
            // Every element child of it is a placeholder of a child left out.
            size_t placeholders = 0;

            for (auto* inner = child->getFirstChildElement(); inner != nullptr;)
            {
                auto* next = inner->getNextElement();

                if (! inner->isTextElement())
                {
                    child->removeChildElement (inner, true);
                    ++placeholders;
                }

                inner = next;
            }

            if (placeholders != entry->children.size())
                break;

            (entry++)->element = child;
        }

        ++childIndex;
    }

    if (entry != deferred.end())
    {
        refuseAt (method, C_malformedMarkup, begin);
        return {};
    }

    return element;
}

bool XXMLStreamReader::checkDeferredChildren()
{
    // A child nobody read is parsed all the same: the file is accepted only
    // when every element in it parses, whatever its reader looked at.
    for (auto& entry : deferred)
        for (size_t i = 0; i < entry.children.size(); ++i)
            if (! entry.handedOut[i] && parse (entry.children[i].first, entry.children[i].second, "XreadNextChild") == nullptr)
                return false;

    deferred.clear();
    return true;
}

bool XXMLStreamReader::nameIs (const Item& item, const juce::String& name) const
{
    const auto* raw = name.toRawUTF8();
    const auto length = name.getNumBytesAsUTF8();
    return length > 0 && item.nameEnd - item.nameBegin == length
        && std::memcmp (window.data() + item.nameBegin, raw, length) == 0;
}

void XXMLStreamReader::compact (size_t index)
{
    // Only what follows index is still needed: the window keeps its size,
    // so a file of many small elements is read without new allocations.
    if (index == 0)
        return;

    std::memmove (window.data(), window.data() + index, used - index);
    used -= index;
    position -= index;
    windowOffset += (juce::int64) index;
}

juce::String XXMLStreamReader::nameOf (const Item& item) const
{
    // JUCE's conversion drops broken UTF-8 silently, so "</K\xf0>" would close "<K>":
    // a malformed name is returned empty, which no element's name equals.
    const auto* bytes = window.data() + item.nameBegin;
    const auto size = item.nameEnd - item.nameBegin;

    if (! XUTF8Text::XisWellFormed (bytes, size))
        return {};

    return juce::String::fromUTF8 (bytes, (int) size);
}

bool XXMLStreamReader::refuse (const char* method, const juce::String& reason)
{
    if (error.isEmpty())
    {
        error = reason;
        XLogger::Xlog (XLOG_ERROR, juce::String ("XXMLStreamReader::") + method + ": " + file.getFullPathName() + ": " + reason);
    }

    return false;
}

bool XXMLStreamReader::refuseAt (const char* method, const juce::String& reason, size_t index)
{
    return refuse (method, reason + juce::String (windowOffset + (juce::int64) index));
}

//==============================================================================
std::unique_ptr<juce::XmlElement> XXMLStreamReader::XopenElement (const juce::String& name)
{
    static const char* const method = "XopenElement";

    if (input == nullptr || opened || rootStarted || error.isNotEmpty())
        return {};

    if (startsWith (0, "\xEF\xBB\xBF", 3))
        position = 3;

    Item item;

    // The prolog: white space, comments and instructions up to the root.
    while (! rootStarted)
    {
        compact (position);

        if (! nextItem (item, 0))
            return {};

        switch (item.kind)
        {
            case Markup::text:
            case Markup::comment:
            case Markup::instruction:
                if (! checkOutsideText (item))
                    return {};
                break;

            case Markup::startTag:
                rootStarted = true;

                if (! checkOutsideText (item))
                    return {};

                rootName = nameOf (item);
                break;

            case Markup::end:
            case Markup::emptyTag:
                refuse (method, C_noRoot);
                return {};

            case Markup::endTag:
            case Markup::cdata:
                refuseAt (method, C_malformedMarkup, item.begin);
                return {};
        }
    }

    // The root's children up to the one asked for, each checked and dropped.
    for (;;)
    {
        compact (position);

        if (! nextItem (item, 1))
            return {};

        if (item.kind == Markup::text || item.kind == Markup::comment)
        {
            if (! checkOutsideText (item))
                return {};

            continue;
        }

        if (item.kind == Markup::end)
        {
            refuseAt (method, C_truncated, item.begin);
            return {};
        }

        if (item.kind == Markup::endTag)
        {
            if (nameOf (item) != rootName)
                refuseAt (method, C_unmatchedEndTag, item.begin);
            else
                refuse (method, C_elementNotFound + name);

            return {};
        }

        if (item.kind != Markup::startTag && item.kind != Markup::emptyTag)
        {
            refuseAt (method, C_malformedMarkup, item.begin);
            return {};
        }

        if (nameOf (item).equalsIgnoreCase (name))
            break;

        size_t end = 0;

        if (! readElement (item, end) || parse (item.begin, end, method) == nullptr)
            return {};
    }

    // The start tag alone, closed on the spot, gives the attributes.
    opened = true;
    openedName = nameOf (item);

    juce::MemoryBlock tag (window.data() + item.begin, item.end - item.begin);

    if (item.kind == Markup::startTag)
    {
        tag.setSize (tag.getSize() - 1);
        tag.append ("/>", 2);
    }
    else
    {
        // No children: the element is read already, and so is its end.
        openedName.clear();
    }

    juce::String reason;
    auto attributes = XXMLReader::XparseData (tag, file.getFullPathName(), &reason);

    if (attributes == nullptr)
    {
        refuse (method, (reason.isNotEmpty() ? reason : C_malformedMarkup + juce::String (windowOffset + (juce::int64) item.begin))
                            + " (in the element at offset " + juce::String (windowOffset + (juce::int64) item.begin) + ")");
        return {};
    }

    if (openedName.isEmpty() && ! finishDocument())
        return {};

    return attributes;
}

std::unique_ptr<juce::XmlElement> XXMLStreamReader::XreadNextChild (std::unique_ptr<juce::XmlElement> previous)
{
    static const char* const method = "XreadNextChild";

    if (! opened || finished || error.isNotEmpty())
        return {};

    if (! checkDeferredChildren())
        return {};

    Item item;

    for (;;)
    {
        compact (position);

        if (! nextItem (item, 2))
            return {};

        switch (item.kind)
        {
            case Markup::text:
            case Markup::comment:
                if (! checkOutsideText (item))
                    return {};
                break;

            case Markup::startTag:
            case Markup::emptyTag:
            {
                size_t end = 0;

                if (deferredTag.isEmpty())
                    return readElement (item, end) ? parse (item.begin, end, method, std::move (previous)) : nullptr;

                if (! readElement (item, end, &deferred))
                    return {};

                return parseLeavingOut (item.begin, end, method, std::move (previous));
            }

            case Markup::endTag:
                if (nameOf (item) != openedName)
                    refuseAt (method, C_unmatchedEndTag, item.begin);
                else
                    finishDocument();

                return {};

            case Markup::end:
                refuseAt (method, C_truncated, item.begin);
                return {};

            case Markup::instruction:
            case Markup::cdata:
                refuseAt (method, C_strayText, item.begin);
                return {};
        }
    }
}

bool XXMLStreamReader::finishDocument()
{
    static const char* const method = "finishDocument";
    Item item;
    bool rootClosed = false;

    for (;;)
    {
        compact (position);

        if (! nextItem (item, rootClosed ? 0 : 1))
            return false;

        switch (item.kind)
        {
            case Markup::text:
            case Markup::comment:
                if (! checkOutsideText (item))
                    return false;
                break;

            case Markup::startTag:
            case Markup::emptyTag:
            {
                if (rootClosed)
                    return refuseAt (method, C_malformedMarkup, item.begin);

                size_t end = 0;

                if (! readElement (item, end) || parse (item.begin, end, method) == nullptr)
                    return false;

                break;
            }

            case Markup::endTag:
                if (rootClosed || nameOf (item) != rootName)
                    return refuseAt (method, C_unmatchedEndTag, item.begin);

                rootClosed = true;
                break;

            case Markup::end:
                if (! rootClosed)
                    return refuseAt (method, C_truncated, item.begin);

                finished = true;
                window = {};
                used = position = 0;
                return true;

            case Markup::instruction:
            case Markup::cdata:
                return refuseAt (method, C_malformedMarkup, item.begin);
        }
    }
}

//==============================================================================
void XXMLStreamReader::XdeferChildrenOf (const juce::String& tag)
{
    deferredTag = tag;
}

int XXMLStreamReader::XgetNumDeferredChildren (const juce::XmlElement& element) const noexcept
{
    for (const auto& entry : deferred)
        if (entry.element == &element)
            return (int) entry.children.size();

    return -1;
}

std::unique_ptr<juce::XmlElement> XXMLStreamReader::XreadDeferredChild (const juce::XmlElement& element, int index,
                                                                        std::unique_ptr<juce::XmlElement> previous,
                                                                        bool* firstTime, XXMLFlatChildren* rows)
{
    if (rows != nullptr)
        rows->Xclear();

    if (error.isNotEmpty())
        return {};

    for (auto& entry : deferred)
    {
        if (entry.element != &element)
            continue;

        if (index < 0 || (size_t) index >= entry.children.size())
            break;

        if (firstTime != nullptr)
            *firstTime = ! entry.handedOut[(size_t) index];

        entry.handedOut[(size_t) index] = true;
        // Its bytes were checked with those of the child it was left out of.
        const auto [begin, end] = entry.children[(size_t) index];
        return parseText (window.data() + begin, end - begin, begin,
                          "XreadDeferredChild", std::move (previous), rows);
    }

    XLogger::Xlog (XLOG_ERROR, "XXMLStreamReader::XreadDeferredChild: " + file.getFullPathName()
                                   + ": no child " + juce::String (index) + " was left out of <" + element.getTagName() + ">");
    return {};
}
