#pragma once

#include <juce_core/juce_core.h>

#include <string_view>
#include <vector>

//==============================================================================
/**
    The children of one kind of element, kept as rows of attributes instead of
    as elements of the tree: a design's module holds a few dozen value
    elements of a handful of attributes each, and building, searching and
    freeing them as framework elements was most of the cost of reading them.

    XXMLTreeBuilder fills it, for each element tagged parentTag whose every
    child is an element tagged childTag holding only attributes (white space
    and comments may stand between and inside them); such a parent is then
    built without children. Any other parent of that tag (text or CDATA, a
    child with a child of its own, another kind of child, rows of more than
    64 attribute names) is built as a whole tree, as without a store.

    A reader finds a parent's rows through XfindRows while a Scope of the
    store is alive on its thread; the rows belong to the tree they were read
    with, and are valid as long as both it and the store are. Before a tree
    outlives its scope, XrestoreInto gives its parents their children back.

    @code
    XXMLFlatChildren rows ("PRESET", "DSP_V");
    auto tree = XXMLReader::XparseData (text, size, source, nullptr, &rows);
    const XXMLFlatChildren::Scope scope (rows);
    // ... a loader of a PRESET element asks XXMLFlatChildren::XfindRows (*preset)
    @endcode

    One thread at a time.
*/
class XXMLFlatChildren
{
public:
    XXMLFlatChildren (const juce::Identifier& parentTag, const juce::Identifier& childTag);

    //==============================================================================
    /** The attributes of one child, in the order the file gives them. */
    class Row
    {
    public:
        /** The value of the attribute named exactly name; null when absent. */
        const juce::String* XfindValue (juce::StringRef name) const noexcept;

        /** The same, for a name given as its UTF-8 bytes. */
        const juce::String* XfindValueUTF8 (std::string_view name) const noexcept;

        int XgetNumAttributes() const noexcept     { return (int) (end - begin); }

    private:
        friend class XXMLFlatChildren;
        Row (const XXMLFlatChildren& s, size_t b, size_t e) noexcept : store (s), begin (b), end (e) {}

        const XXMLFlatChildren& store;
        size_t begin, end;
    };

    /** The rows of one parent, in file order. */
    class Rows
    {
    public:
        Rows() noexcept = default;

        int size() const noexcept                  { return (int) (end - begin); }
        Row operator[] (int index) const noexcept;

    private:
        friend class XXMLFlatChildren;
        Rows (const XXMLFlatChildren* s, size_t b, size_t e) noexcept : store (s), begin (b), end (e) {}

        const XXMLFlatChildren* store = nullptr;
        size_t begin = 0, end = 0;
    };

    /** True while a scope of some store holds parent's children as rows;
        rows then receives them. */
    static bool XfindRows (const juce::XmlElement& parent, Rows& rows) noexcept;

    /** Makes the rows of every parent read into this store its child elements
        again, for a tree kept past its scope, and empties the store. */
    void XrestoreInto();

    /** Forgets every row; the tree they were read with is gone or goes. */
    void Xclear() noexcept;

    //==============================================================================
    /** Makes store's rows found by XfindRows on this thread until it ends.
        Scopes nest; an inner one adds to the outer ones. */
    class Scope
    {
    public:
        explicit Scope (const XXMLFlatChildren& store) noexcept;
        ~Scope();

    private:
        const XXMLFlatChildren& store;
        const Scope* outer;

        friend class XXMLFlatChildren;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    //==============================================================================
    /** For the builder: true when element's children may be kept here. */
    bool XtakesChildrenOf (const juce::Identifier& tag) const noexcept    { return tag == parentTag; }
    bool XtakesChild (const juce::Identifier& tag) const noexcept         { return tag == childTag; }

    /** For the builder: where a parent's rows begin, to drop them again. */
    size_t XgetMark() const noexcept                                      { return rowStarts.size(); }

    /** For the builder: starts the next row of parent. */
    void XstartRow (juce::XmlElement& parent);

    /** For the builder: adds an attribute to the row started last; false
        when the rows already hold as many names as they may (the parent is
        then built as a tree). */
    bool XaddAttribute (const juce::Identifier& name, const juce::String& value);

    /** For the builder: drops every row from mark on (a parent that turned
        out to hold more than rows). */
    void XdropFrom (size_t mark) noexcept;

private:
    struct Parent
    {
        juce::XmlElement* element;
        size_t firstRow, endRow;
    };

    juce::Identifier parentTag, childTag;
    std::vector<Parent> parents;
    std::vector<size_t> rowStarts;              ///< each row's first attribute
    std::vector<juce::Identifier> distinctNames;
    std::vector<std::string_view> distinctTexts; ///< the bytes of each of distinctNames, which keeps them
    std::vector<juce::uint8> names;             ///< each attribute's, in distinctNames
    std::vector<juce::String> values;

    static constexpr size_t C_mostNames = 64;

    size_t rowEnd (size_t row) const noexcept   { return row + 1 < rowStarts.size() ? rowStarts[row + 1] : names.size(); }

    JUCE_DECLARE_NON_COPYABLE (XXMLFlatChildren)
};
