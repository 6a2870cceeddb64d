#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class XXMLFlatChildren;

//==============================================================================
/**
    Reads one element of a large XML file a child at a time, so that a reader
    never holds the whole document: the project file of a large design runs to
    tens of megabytes, and its parsed tree to six times that.

    The file is read in blocks. The reader walks the markup itself only to find
    where each element ends (start and end tags, attribute values in either
    quote, comments, CDATA sections); every element it hands out, and every
    other element of the root it passes over, goes through XXMLReader with its
    checks (UTF-8, zero bytes, processing instructions, references) and
    juce::XmlDocument's parse on its own bytes. It refuses, with a logged
    reason:

    - a file that ends inside an element, a tag, a comment or a CDATA section;
    - a document type declaration, and a processing instruction once the root
      element has begun (as XXMLReader does);
    - an end tag that does not close the element it ends by name (the
      framework's parser does not look at the name);
    - a "<" that starts no markup, and character data other than white space
      between the elements of the root or the opened element, or after the
      root;
    - bytes that are no UTF-8, and zero bytes, anywhere.

    A UTF-8 byte order mark is skipped. Refusals are logged as
    "XXMLStreamReader::<method>: <file>: <reason>".

    @code
    XXMLStreamReader reader (file);
    auto attributes = reader.XopenElement ("PROJECT");     // its start tag only

    std::unique_ptr<juce::XmlElement> child;

    while ((child = reader.XreadNextChild (std::move (child))) != nullptr)
        readChild (*child);                                // freed with the next

    bool ok = attributes != nullptr && reader.XfinishedCleanly();
    @endcode

    One reader per file, one thread at a time.
*/
class XXMLStreamReader
{
public:
    explicit XXMLStreamReader (const juce::File& file);
    ~XXMLStreamReader();

    /** Reads up to the start tag of the first child of the root whose name is
        name (any letter case); each child of the root before it is checked
        and dropped. Returns that start tag as an element with its attributes
        and no children, or null (refused, or no such child: XgetError says
        which). Call once. */
    std::unique_ptr<juce::XmlElement> XopenElement (const juce::String& name);

    /** The next child element of the opened element, parsed on its own; null
        once the opened element's end tag was read (the rest of the file is
        then checked up to its end) or on a refusal.

        Hand back the child read before as previous: it is freed once the next
        child's text is gathered, just before that text is parsed, so the
        parse takes the memory the old tree leaves instead of the allocator
        sorting it out under a new large text. */
    std::unique_ptr<juce::XmlElement> XreadNextChild (std::unique_ptr<juce::XmlElement> previous = {});

    //==============================================================================
    /** Leaves the children of each element named tag (exactly) among the
        children of a child XreadNextChild hands out out of that child's tree:
        the element stands there with its attributes and any text, and its
        children are parsed one at a time through XreadDeferredChild, so the
        bulk of a large child never stands as one tree. Children nobody asked
        for are parsed all the same, and refused when bad, before the next
        child is read. An empty tag (the default) leaves nothing out.

        @code
        reader.XdeferChildrenOf ("SCHEMATIC");
        auto device = reader.XreadNextChild();
        auto* schematic = device->getChildByName ("SCHEMATIC");
        std::unique_ptr<juce::XmlElement> module;

        for (int i = 0; i < reader.XgetNumDeferredChildren (*schematic); ++i)
            if ((module = reader.XreadDeferredChild (*schematic, i, std::move (module))) != nullptr)
                readModule (*module);
        @endcode
    */
    void XdeferChildrenOf (const juce::String& tag);

    /** How many children were left out of element, an element of the child
        read last; -1 when none were left out of it. */
    int XgetNumDeferredChildren (const juce::XmlElement& element) const noexcept;

    /** The index-th child left out of element, parsed on its own. Null on a
        refusal, and (logged) when no children were left out of element or
        index is out of range; the elements of a child read before the last
        one are no longer answered for. previous is freed as in
        XreadNextChild. firstTime, when given, is set to whether this child
        is handed out for the first time. With rows, the children of its kind
        of parent are kept there wherever they can be (see XXMLFlatChildren);
        rows is emptied first, as their tree goes. */
    std::unique_ptr<juce::XmlElement> XreadDeferredChild (const juce::XmlElement& element, int index,
                                                          std::unique_ptr<juce::XmlElement> previous = {},
                                                          bool* firstTime = nullptr,
                                                          XXMLFlatChildren* rows = nullptr);

    /** True once every byte of the file was read and accepted. */
    bool XfinishedCleanly() const noexcept     { return finished && error.isEmpty(); }

    /** How far into the file the reader has come, in bytes. */
    juce::int64 XgetReadPosition() const noexcept     { return windowOffset + (juce::int64) position; }

    /** The name of the root element as its start tag writes it; empty until
        XopenElement has read that tag. */
    const juce::String& XgetRootName() const noexcept  { return rootName; }

    /** The reason of the refusal; empty while there is none. */
    const juce::String& XgetError() const noexcept    { return error; }

    //==============================================================================
    /** Texts of the refusals, the file offset appended where there is one. */
    static const juce::String C_truncated;        ///< "the file ends inside markup at offset "
    static const juce::String C_malformedMarkup;  ///< "malformed markup at offset "
    static const juce::String C_unmatchedEndTag;  ///< "end tag does not close its element at offset "
    static const juce::String C_strayText;        ///< "character data outside an element at offset "
    static const juce::String C_noRoot;           ///< "the file holds no root element"
    static const juce::String C_elementNotFound;  ///< "the root holds no element named "
    static const juce::String C_tooLarge;         ///< "element too large to parse at offset "

private:
    enum class Markup { text, startTag, emptyTag, endTag, comment, instruction, cdata, end };

    struct Item
    {
        Markup kind = Markup::end;
        size_t begin = 0, end = 0;          ///< window indexes of the whole item
        size_t nameBegin = 0, nameEnd = 0;  ///< tags: the element name
    };

    /** An element whose children were left out of the tree, and their window ranges. */
    struct Deferred
    {
        const juce::XmlElement* element = nullptr;
        int position = 0;                   ///< among the element children of the child read
        std::vector<std::pair<size_t, size_t>> children;
        std::vector<bool> handedOut;
    };

    /** True when window[index] holds a byte of the file, reading on as needed;
        inline, as the markup is walked a byte at a time. */
    bool available (size_t index)      { return index < used || readUpTo (index); }
    bool readUpTo (size_t index);
    bool findByte (size_t& index, char c);
    bool findText (size_t& index, const char* text, size_t length);
    bool startsWith (size_t index, const char* text, size_t length);
    bool nextItem (Item& item, int depth);
    bool checkOutsideText (const Item& item);
    bool readElement (const Item& start, size_t& end, std::vector<Deferred>* found = nullptr);
    bool checkBytes (size_t begin, size_t end, const char* method);
    std::unique_ptr<juce::XmlElement> parse (size_t begin, size_t end, const char* method,
                                             std::unique_ptr<juce::XmlElement> previous = {});
    std::unique_ptr<juce::XmlElement> parseText (const char* text, size_t size, size_t begin, const char* method,
                                                 std::unique_ptr<juce::XmlElement> previous,
                                                 XXMLFlatChildren* rows = nullptr);
    std::unique_ptr<juce::XmlElement> parseLeavingOut (size_t begin, size_t end, const char* method,
                                                       std::unique_ptr<juce::XmlElement> previous);
    bool checkDeferredChildren();
    bool nameIs (const Item& item, const juce::String& name) const;
    bool finishDocument();
    void compact (size_t index);
    juce::String nameOf (const Item& item) const;
    bool refuse (const char* method, const juce::String& reason);
    bool refuseAt (const char* method, const juce::String& reason, size_t index);

    juce::File file;
    std::unique_ptr<juce::FileInputStream> input;
    std::vector<char> window;           ///< unread bytes of the file from windowOffset on
    size_t used = 0;                    ///< bytes of window that hold file bytes
    size_t position = 0;                ///< next unread index in window
    juce::int64 windowOffset = 0;       ///< file offset of window[0]
    bool endOfFile = false, rootStarted = false, opened = false, finished = false;
    juce::String rootName, openedName, error;
    juce::String deferredTag;
    std::vector<Deferred> deferred;     ///< of the child read last
};
