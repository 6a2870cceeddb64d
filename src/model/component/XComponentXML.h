#pragma once

#include <base/settings/XXMLFlatChildren.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The attribute mechanics every class of the component model shares, so a
    class lists only its own fields.

    A class names each attribute once, as a tag: a blank, the name, an equals
    sign and a double quote (" NAME=\""). Writers emit tag, value and closing
    quote as one write; readers find the attribute by the bare name inside the
    tag, exactly (case-sensitive), the first of that name winning.

    @code
    const juce::String XFoo::C_sizeTag (XComponentXML::XmakeTag ("SIZE"));

    ok = ok && (size == 0 || XComponentXML::XwriteInt (stream, C_sizeTag, size));
    size = XComponentXML::XreadInt (element, C_sizeTag, 0);
    @endcode

    Static functions only; any thread.
*/
struct XComponentXML
{
    /** " " + name + "=\"". */
    static juce::String XmakeTag (const char* name);

    /** The bare attribute name a tag holds. */
    static juce::String XnameOfTag (const juce::String& tag);

    //==============================================================================
    /** Writes tag, text escaped for XML and the closing quote; false when the
        write failed. */
    static bool XwriteText (juce::OutputStream* stream, const juce::String& tag, const juce::String& text);

    /** Writes tag, the number in signed decimal and the closing quote. */
    static bool XwriteInt (juce::OutputStream* stream, const juce::String& tag, int value);

    /** Writes tag, "TRUE" and the closing quote. */
    static bool XwriteFlag (juce::OutputStream* stream, const juce::String& tag);

    /** Writes tag, value as it is (a number already formatted) and the quote. */
    static bool XwriteRaw (juce::OutputStream* stream, const juce::String& tag, const juce::String& value);

    //==============================================================================
    /** The value of the first attribute named by tag, or null when the element
        (which may be null) has none. */
    static const juce::String* XfindValue (const juce::XmlElement* element, const juce::String& tag);

    /** The same for a child kept as a row (XXMLFlatChildren). */
    static const juce::String* XfindValue (const XXMLFlatChildren::Row& row, const juce::String& tag);

    /** The value read as the C library's atoi reads it (saturating); absent when
        there is no such attribute. */
    static int XreadInt (const juce::XmlElement* element, const juce::String& tag, int absent);
    static int XreadInt (const XXMLFlatChildren::Row& row, const juce::String& tag, int absent);

    /** The value read as XUtility::XparseDouble reads it; absent when there
        is no such attribute. */
    static double XreadDouble (const juce::XmlElement* element, const juce::String& tag, double absent);

    /** A whole decimal number (white space around it and a plus allowed),
        over the unsigned 32-bit range of a saved count; absent when there is
        no such attribute. False, with value unchanged, when the text names a
        number outside that range (a negative one would be saved as its
        unsigned twin, which no longer reads back), carries a minus ("-0"
        too: the sign is refused, whatever the digits) or is no whole number
        at all: "1e3" would read as 1 and "" as 0. */
    static bool XreadUnsigned32 (const juce::XmlElement* element, const juce::String& tag, juce::uint32 absent,
                                 juce::uint32& value);

    /** True only for the exact text "TRUE". */
    static bool XreadFlag (const juce::XmlElement* element, const juce::String& tag);

    /** The (unescaped) text, or absent. */
    static juce::String XreadText (const juce::XmlElement* element, const juce::String& tag,
                                   const juce::String& absent);

    /** "TRUE". */
    static const juce::String C_true;

    //==============================================================================
    /**
        Makes the lookups in one element, on this thread and while it lives,
        read from a single pass over the element's attributes. A reader asks
        an element for a few dozen names, most of them absent; the element's
        own lookup compares every attribute's name as a string for each, and
        a large project's open spent more time there than in any other single
        place. Answers are the same as without a scope: the first attribute
        of the name, the element's own text.

        The element must neither change nor go while the scope lives. Scopes
        nest: one made for a child while its parent's lives serves the child.
        An element of more than C_mostAttributes attributes is read as
        without a scope.

        @code
        const XComponentXML::Scope scope (*child);
        ok = point->XloadXML (child);
        @endcode
    */
    class Scope
    {
    public:
        explicit Scope (const juce::XmlElement& element) noexcept;
        ~Scope();

        /** The first attribute named by the bytes of name; null when absent. */
        const juce::String* XfindValue (const char* name, size_t length) const noexcept;

        /** The innermost scope of this thread serving element; null if none. */
        static const Scope* XfindScope (const juce::XmlElement* element) noexcept;

        static constexpr int C_mostAttributes = 64;

    private:
        struct Attribute
        {
            const char* name;
            size_t length;
            const juce::String* value;
        };

        const juce::XmlElement* element = nullptr;  ///< null when the element has too many attributes
        const Scope* outer;
        int numAttributes = 0;
        juce::uint64 present = 0;                   ///< one bit for each name, chosen by its length and ends

        Attribute attributes[C_mostAttributes];

        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    XComponentXML() = delete;
};
